// The real dialogs on the real core, opened as the component server opens
// them: bound to the block of their voice kind, labels named by the
// effect type, refreshes, compare mode, and values reaching the port.

#include "DetailRig.h"

#include <CFader.h>
#include <CPopup.h>
#include <CPopupItem.h>
#include <CTextSlider.h>

#include <QImage>
#include <QSignalSpy>
#include <QTabWidget>

#include <algorithm>
#include <cstdlib>

#include <memory>

#include <gtest/gtest.h>

using namespace detailtest;

namespace {

QString nameLabel(int k, bool b = false)
{
    return QStringLiteral("textLabel%1").arg(2545 + (b ? 66 : 0) + k - 1);
}
QString sliderName(int k, bool b = false)
{
    return QStringLiteral("cTextSlider%1").arg(2496 + (b ? 66 : 0) + 2 * (k - 1));
}
QString faderName(int k, bool b = false)
{
    return QStringLiteral("cFader%1").arg(2497 + (b ? 66 : 0) + 2 * (k - 1));
}

// The place of an effect type (MSB, LSB) in the type list: the type
// pop-up's value.
int typeValue(CPopup* popup, const QString& name)
{
    const QStringList labels = popup->labels().split(QLatin1Char(';'));
    return int(labels.indexOf(name));
}

void setTypeByName(QWidget* w, const QString& popupName, const QString& type)
{
    auto* popup = child<CPopup>(w, popupName);
    ASSERT_NE(popup, nullptr);
    const int v = typeValue(popup, type);
    ASSERT_GE(v, 0) << type.toStdString();
    popup->setSelection(v);
}

QString hex(const QByteArray& b)
{
    return QString::fromLatin1(b.toHex(' '));
}

class DrumInsertion : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(rig.ready());
        ASSERT_TRUE(rig.loadVoiceOfKind("Drum"));
        rig.core.voiceData()->setCompareMode(false);
    }
    Rig rig;
};

} // namespace

TEST_F(DrumInsertion, BindsToTheDrumBlockAndNamesTheRowsByType)
{
    QWidget* w = rig.open(21);
    ASSERT_NE(w, nullptr);
    Rig::settle();
    auto* popup = child<CPopup>(w, QStringLiteral("cPullDownMenu2495"));
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->namedAddress(), QStringLiteral("00kDrumCommonInsA/kDrmInsAType"));
    EXPECT_TRUE(popup->labels().startsWith(QStringLiteral("No Effect;Hall;")));
    for (int k = 1; k <= 16; ++k) {
        const QString address = QStringLiteral("00kDrumCommonInsA/kDrmInsAParam%1").arg(k);
        EXPECT_EQ(child<CTextSlider>(w, sliderName(k))->namedAddress(), address);
        EXPECT_EQ(child<CFader>(w, faderName(k))->namedAddress(), address);
    }
    // The drum voice starts on a distortion: six named rows, the rest hidden.
    const QStringList names{"Drive", "EQ Low Gain", "EQ High Gain", "Output Level", "Edge", "Dry/Wet"};
    for (int k = 1; k <= 16; ++k) {
        auto* label = child<QLabel>(w, nameLabel(k));
        if (k <= names.size()) {
            EXPECT_EQ(label->text(), names[k - 1]) << k;
            EXPECT_EQ(label->toolTip(), names[k - 1]) << k;
            EXPECT_FALSE(label->isHidden()) << k;
            EXPECT_FALSE(child<CTextSlider>(w, sliderName(k))->isHidden()) << k;
        } else {
            EXPECT_TRUE(label->isHidden()) << k;
            EXPECT_TRUE(child<CTextSlider>(w, sliderName(k))->isHidden()) << k;
            EXPECT_TRUE(child<CFader>(w, faderName(k))->isHidden()) << k;
        }
    }

    // A reverb type names eleven rows differently and shows them.
    setTypeByName(w, QStringLiteral("cPullDownMenu2495"), QStringLiteral("Hall"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return text(w, nameLabel(1)) == QStringLiteral("Reverb Time"); }, 3000))
        << text(w, nameLabel(1)).toStdString();
    EXPECT_EQ(text(w, nameLabel(11)), QStringLiteral("Dry/Wet"));
    EXPECT_FALSE(child<QLabel>(w, nameLabel(11))->isHidden());
    EXPECT_FALSE(child<CFader>(w, faderName(11))->isHidden());
    EXPECT_TRUE(child<QLabel>(w, nameLabel(12))->isHidden());

    // Back to fewer rows: the rows past the new type's parameters go again.
    setTypeByName(w, QStringLiteral("cPullDownMenu2495"), QStringLiteral("Symphonic"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return text(w, nameLabel(1)) == QStringLiteral("LFO Frequency"); }, 3000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return child<QLabel>(w, nameLabel(5))->isHidden(); }, 3000));
    EXPECT_TRUE(child<CTextSlider>(w, sliderName(5))->isHidden());
    EXPECT_FALSE(child<QLabel>(w, nameLabel(4))->isHidden());
}

TEST_F(DrumInsertion, EachDialogRefreshesOnItsOwnTypeOnly)
{
    QWidget* a = rig.open(21);
    QWidget* b = rig.open(22);
    ASSERT_TRUE(a && b);
    Rig::settle();
    // Marks that only a refresh overwrites.
    child<QLabel>(a, nameLabel(1))->setText(QStringLiteral("unrefreshed"));
    child<QLabel>(b, nameLabel(1, true))->setText(QStringLiteral("unrefreshed"));

    setTypeByName(a, QStringLiteral("cPullDownMenu2495"), QStringLiteral("Hall"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return text(a, nameLabel(1)) == QStringLiteral("Reverb Time"); }, 3000));
    Rig::settle();
    EXPECT_EQ(text(b, nameLabel(1, true)), QStringLiteral("unrefreshed"));

    setTypeByName(b, QStringLiteral("cPullDownMenu2561"), QStringLiteral("Delay LCR"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return text(b, nameLabel(1, true)) == QStringLiteral("Delay Time L"); }, 3000));
    EXPECT_EQ(child<CTextSlider>(b, sliderName(1, true))->namedAddress(),
              QStringLiteral("00kDrumCommonInsB/kDrmInsBParam1"));
}

TEST_F(DrumInsertion, CompareModeDisablesThePage)
{
    QWidget* w = rig.open(21);
    ASSERT_NE(w, nullptr);
    Rig::settle();
    auto* slider = child<CTextSlider>(w, sliderName(1));
    auto* popup = child<CPopup>(w, QStringLiteral("cPullDownMenu2495"));
    EXPECT_TRUE(slider->isEnabled());
    rig.data()->setCompareMode(true);
    ASSERT_TRUE(rig.data()->compareMode());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !slider->isEnabled(); }, 3000));
    EXPECT_FALSE(popup->isEnabled());
    EXPECT_FALSE(child<QLabel>(w, nameLabel(1))->isEnabled());
    EXPECT_EQ(slider->palette().color(slider->foregroundRole()), QColor(128, 128, 128));
    // The page itself stays enabled: its controls are greyed.
    EXPECT_TRUE(child<QWidget>(w, QStringLiteral("tab0"))->isEnabled());

    rig.data()->setCompareMode(false);
    EXPECT_TRUE(QTest::qWaitFor([&] { return slider->isEnabled(); }, 3000));
    EXPECT_EQ(slider->palette().color(slider->foregroundRole()), QColor(0, 255, 255));

    // A dialog opened while the document compares starts disabled.
    rig.data()->setCompareMode(true);
    QWidget* b = rig.open(22);
    EXPECT_FALSE(child<CTextSlider>(b, sliderName(1, true))->isEnabled());
    rig.data()->setCompareMode(false);
}

TEST_F(DrumInsertion, Fader1PutsTheDrumAddressOnThePort)
{
    QWidget* w = rig.open(21);
    ASSERT_NE(w, nullptr);
    Rig::settle();
    auto* fader = child<CFader>(w, faderName(1));
    ASSERT_NE(fader, nullptr);
    ASSERT_TRUE(fader->isConnected());
    rig.core.port.clear();
    const int v = fader->value() == fader->minValue() ? fader->minValue() + 1 : fader->minValue();
    fader->setValue(v);
    ASSERT_FALSE(rig.core.port.sent().isEmpty());
    const QByteArray msg = rig.core.port.sent().last();
    // Parameter change of the drum voice's insertion effect A, parameter 1:
    // its block's high byte and the parameter's low byte, then the value.
    EXPECT_EQ(quint8(msg.at(0)), 0xF0) << hex(msg).toStdString();
    EXPECT_EQ(quint8(msg.at(msg.size() - 1)), 0xF7);
    EXPECT_TRUE(msg.contains(QByteArray::fromHex(QByteArray::number(fader->high(), 16).rightJustified(2, '0')
                                                 + QByteArray::number(fader->middle(), 16).rightJustified(2, '0')
                                                 + QByteArray::number(fader->low(), 16).rightJustified(2, '0'))))
        << hex(msg).toStdString();
    EXPECT_EQ(fader->high(), 0x46);
    EXPECT_EQ(fader->low(), 0x02);
    EXPECT_EQ(rig.core.memAPI()->MAPI_getValue(fader->high(), fader->low(), fader->middle(), 0, nullptr), v);
    // The text slider of the same row follows.
    auto* slider = child<CTextSlider>(w, sliderName(1));
    EXPECT_TRUE(QTest::qWaitFor([&] { return slider->value() == v; }, 3000));
}

// Opening a dialog has the document announce its compare mode as it is,
// once per dialog; the mode itself does not change.
TEST_F(DrumInsertion, OpeningADialogHasTheDocumentAnnounceItsCompareMode)
{
    QSignalSpy announced(rig.core.document(), SIGNAL(enterCompareMode(bool)));
    ASSERT_TRUE(announced.isValid());
    ASSERT_NE(rig.open(21), nullptr);
    ASSERT_NE(rig.open(22), nullptr);
    ASSERT_NE(rig.open(7), nullptr);
    ASSERT_EQ(announced.count(), 3);
    for (const QList<QVariant>& args : announced)
        EXPECT_FALSE(args.at(0).toBool());
    EXPECT_FALSE(rig.data()->compareMode());
}

// The insertion effect of a normal and a plug-in voice: their own blocks.
TEST(InsertionOnCore, NormalAndPluginDialogsBindTheirBlocks)
{
    Rig rig;
    ASSERT_TRUE(rig.ready());
    struct Case {
        int number;
        const char* kind;
        const char* address;
    };
    for (const Case& c : {Case{5, "Norm", "00kNormalCommonInsA/kNrmInsAParam1"},
                          Case{13, "Plug", "00kPluginCommonInsA/kPlgInsAParam1"},
                          Case{6, "Norm", "00kNormalCommonInsB/kNrmInsBParam1"},
                          Case{14, "Plug", "00kPluginCommonInsB/kPlgInsBParam1"}}) {
        ASSERT_TRUE(rig.loadVoiceOfKind(c.kind)) << c.kind;
        QWidget* w = rig.open(c.number);
        ASSERT_NE(w, nullptr);
        const bool b = c.number == 6 || c.number == 14;
        auto* s = child<CTextSlider>(w, sliderName(1, b));
        EXPECT_EQ(s->namedAddress(), QString::fromLatin1(c.address)) << c.number;
        EXPECT_TRUE(s->isConnected()) << c.number;
        EXPECT_NE(text(w, nameLabel(1, b)), QStringLiteral("StaticText")) << c.number;
        EXPECT_EQ(w->palette().color(QPalette::Window), QColor(192, 192, 192));
    }
}

// The parameters of an effect type show their own value texts: a choice
// by its name, a time with its unit.
TEST_F(DrumInsertion, ParametersShowTheirValueTexts)
{
    QWidget* w = rig.open(21);
    ASSERT_NE(w, nullptr);
    Rig::settle();
    struct Case {
        const char* type;
        int row;
        const char* name;
        const char* value;
    };
    for (const Case& c : {Case{"Compressor", 4, "Ratio", "3.0"}, Case{"Compressor", 1, "Attack", "5 ms"},
                          Case{"Cross Delay", 4, "Input Select", "L"}, Case{"Auto Pan", 4, "Pan Direction", "L<->R"},
                          Case{"Lo-Fi", 5, "Filter Type", "Thru"}, Case{"Hall", 7, "Density", "Dense"}}) {
        setTypeByName(w, QStringLiteral("cPullDownMenu2495"), QString::fromLatin1(c.type));
        EXPECT_TRUE(QTest::qWaitFor([&] { return text(w, nameLabel(c.row)) == QString::fromLatin1(c.name); }, 3000))
            << c.type << ": " << text(w, nameLabel(c.row)).toStdString();
        auto* slider = child<CTextSlider>(w, sliderName(c.row));
        EXPECT_TRUE(QTest::qWaitFor([&] { return slider->valueText() == QString::fromLatin1(c.value); }, 3000))
            << c.type << " " << c.name << ": " << slider->valueText().toStdString();
    }
}

// Closing a board's dialog tells the document, which forgets the board's
// open dialog; an insertion effect dialog's close only closes.
TEST(NativeOnCore, ClosingABoardDialogReportsItsBoard)
{
    Rig rig;
    ASSERT_TRUE(rig.ready());
    QWidget* sw = rig.open(31);
    ASSERT_NE(sw, nullptr);
    rig.data()->NP_setCurrentNativeParamsEditor(QStringLiteral("Fenwick-SW"), sw);
    ASSERT_TRUE(rig.data()->NP_anyPluginNativeParamsDialogsOpen());
    EXPECT_TRUE(sw->close());
    EXPECT_FALSE(rig.data()->NP_anyPluginNativeParamsDialogsOpen());

    QWidget* ins = rig.open(21);
    rig.data()->NP_setCurrentNativeParamsEditor(QStringLiteral("Fenwick-QM"), sw);
    EXPECT_TRUE(ins->close());
    EXPECT_FALSE(ins->isVisible());
    EXPECT_TRUE(rig.data()->NP_anyPluginNativeParamsDialogsOpen()) << "no board reported";
    rig.data()->NP_editorClosing(QStringLiteral("Fenwick-QM"));

    // Without a memory API the close only closes.
    testsupport::AddOnLibrary lib(QString::fromLatin1(kAddOn));
    std::unique_ptr<QWidget> bare(lib->createEditor(29, nullptr));
    bare->setAttribute(Qt::WA_DeleteOnClose, false);
    bare->show();
    EXPECT_TRUE(bare->close());
}

namespace {

// The pixels of a page's picture within a label that stand out from the
// page's grey: 48 or more apart in a colour.
int inkOf(const QImage& page, const QColor& grey, const QRect& label)
{
    int ink = 0;
    const QRect r = label.intersected(page.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            const QColor c = page.pixelColor(x, y);
            if (std::max({std::abs(c.red() - grey.red()), std::abs(c.green() - grey.green()),
                          std::abs(c.blue() - grey.blue())})
                >= 48)
                ++ink;
        }
    return ink;
}

} // namespace

// Compare mode disables what stands on a page, labels too; every label of
// every detail dialog still reads on its grey page.
TEST(CompareModeOnCore, EveryDialogsLabelsReadOnTheirPage)
{
    struct Group {
        const char* kind;
        int first;
        int last;
    };
    for (const Group& g : {Group{"Norm", 1, 12}, Group{"Plug", 13, 20}, Group{"Drum", 21, 28}, Group{"Plug", 29, 35}}) {
        Rig rig;
        ASSERT_TRUE(rig.ready());
        ASSERT_TRUE(rig.loadVoiceOfKind(g.kind)) << g.kind;
        rig.data()->setCompareMode(true);
        for (int n = g.first; n <= g.last; ++n) {
            // A board dialog shows its parameters with its board in the voice.
            if (n >= 29)
                rig.data()->selectPluginBoard(n - 29, false);
            QWidget* w = rig.open(n);
            ASSERT_NE(w, nullptr) << n;
            Rig::settle();
            int labels = 0;
            int disabled = 0;
            for (QTabWidget* tabs : w->findChildren<QTabWidget*>(QString(), Qt::FindDirectChildrenOnly))
                for (int i = 0; i < tabs->count(); ++i) {
                    tabs->setCurrentIndex(i);
                    QWidget* page = tabs->widget(i);
                    const QImage picture = page->grab().toImage();
                    const QColor grey = page->palette().color(QPalette::Window);
                    for (QLabel* l : page->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly)) {
                        if (QLatin1String(l->metaObject()->className()) != QLatin1String("QLabel") || l->isHidden()
                            || l->text().trimmed().isEmpty())
                            continue;
                        ++labels;
                        disabled += l->isEnabled() ? 0 : 1;
                        EXPECT_GT(inkOf(picture, grey, l->geometry()), 0)
                            << w->objectName().toStdString() << ": " << l->objectName().toStdString() << " \""
                            << l->text().toStdString() << "\"";
                    }
                }
            // The controller sets have no labels of their own.
            const bool controllerSet = n == 10 || n == 11 || n == 18 || n == 19 || n == 26 || n == 27;
            EXPECT_EQ(labels > 0, !controllerSet) << n;
            EXPECT_EQ(disabled, labels) << n;
            delete w;
        }
        rig.data()->setCompareMode(false);
    }
}

// The element detail dialog is made for the element of its number.
TEST(ElementOnCore, ElementNumberGoesToTheDialog)
{
    Rig rig;
    ASSERT_TRUE(rig.ready());
    for (int n = 1; n <= 4; ++n) {
        QWidget* w = rig.open(n);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->objectName(), QStringLiteral("Element %1 detail").arg(n));
        EXPECT_EQ(w->property("detailVoiceKind").toInt(), 1);
        EXPECT_EQ(w->property("element").toInt(), n);
    }
}
