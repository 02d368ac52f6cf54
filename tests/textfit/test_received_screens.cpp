// The windows a musician edits a received voice in: the component, started
// by our host's objects with the real core and the add-ons with forms,
// receives the user banks from the simulated instrument on the device pair
// the host offers it on (the session the manual's pictures are drawn in),
// loads one voice of each kind and opens its windows. Every value a shown
// control holds has a text, every graph has its points, and a picture of
// each window stays in this build folder (received_<window>.png) to be
// looked at.

#include "EventPump.h"
#include "ReceivedSession.h"

#include <CLabelDisplay.h>
#include <CPopup.h>
#include <CPopupItem.h>
#include <CTextSlider.h>
#include <IHalvarVoiceData.h>
#include <SharedSettings.h>
#include <TMemProxy.h>

#include <QDir>
#include <QImage>
#include <QMdiSubWindow>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdio>

namespace {

class ReceivedScreens : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_session.start()) << m_session.error().toStdString();
        m_data = m_session.data();
    }
    void TearDown() override
    {
        const QStringList boxes = m_session.rig().boxes();
        m_session.stop();
        EXPECT_TRUE(boxes.isEmpty()) << boxes.join(QLatin1Char('\n')).toStdString();
    }

    void receiveBank(int bank) { ASSERT_TRUE(m_session.receiveBank(bank)) << m_session.error().toStdString(); }

    // Opens an editor, checks what it shows and keeps its picture.
    // `named`: every value has a text (the instrument's voices hold bytes
    // in their ranges).
    QWidget* show(const V_GUID& addOn, int number, const QString& picture, int page = 0, bool named = true)
    {
        QWidget* w = m_session.open(addOn, number);
        if (!w)
            return nullptr;
        if (auto* tabs = w->findChild<QTabWidget*>(); tabs && page > 0)
            tabs->setCurrentIndex(page);
        QWidget* frame = qobject_cast<QMdiSubWindow*>(w->parentWidget()) ? w->parentWidget() : w;
        frame->move(10, 10);
        frame->raise();
        QTest::qWait(300);
        if (named)
            expectEverythingShown(w);
        const QString path = QDir(QStringLiteral(CORLISS_SCREENS_DIR)).filePath(QStringLiteral("received_") + picture
                                                                                  + QStringLiteral(".png"));
        EXPECT_TRUE(w->grab().save(path)) << qPrintable(path);
        std::printf("picture: %s\n", qPrintable(path));
        return w;
    }

    // The pixels of a graph in its curve's colour (cyan while editable).
    static int curvePixels(QWidget* graph)
    {
        const QImage image = graph->grab().toImage();
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                n += c.red() < 80 && c.green() > 200 && c.blue() > 200;
            }
        return n;
    }

    // On the screen: shown, and on the page its window shows of a stack of
    // pages (the voice edit window keeps one page per voice kind).
    static bool onScreen(QWidget* w, QWidget* window)
    {
        if (!w->isVisibleTo(window))
            return false;
        for (QWidget* a = w; a && a != window; a = a->parentWidget())
            if (auto* stack = qobject_cast<QStackedWidget*>(a->parentWidget()); stack && stack->currentWidget() != a)
                return false;
        return true;
    }

    // No shown control is blank and every graph draws its curve.
    static void expectEverythingShown(QWidget* window)
    {
        for (QWidget* w : window->findChildren<QWidget*>()) {
            if (!onScreen(w, window) || !w->isEnabled())
                continue;
            auto* proxy = dynamic_cast<TMemProxy*>(w);
            const bool bound = proxy && proxy->isConnected();
            const std::string where = window->windowTitle().toStdString() + "/" + w->objectName().toStdString();
            if (auto* slider = qobject_cast<CTextSlider*>(w); slider && bound) {
                EXPECT_FALSE(slider->valueText().trimmed().isEmpty()) << where;
            } else if (auto* popup = qobject_cast<CPopup*>(w); popup && bound && !popup->isImagePopup()) {
                EXPECT_FALSE(popup->text().trimmed().isEmpty()) << where;
            } else if (w->inherits("CGraphEdit")) {
                EXPECT_GT(curvePixels(w), 10) << where << ": no curve";
            }
        }
    }

    pictures::ReceivedSession m_session;
    IHalvarVoiceData* m_data = nullptr;
};

} // namespace

TEST_F(ReceivedScreens, WindowsOfReceivedVoices)
{
    // Normal User 1, Drum User and Plug-in 1 User.
    for (int bank : {0, 2, 3})
        ASSERT_NO_FATAL_FAILURE(receiveBank(bank));

    ASSERT_TRUE(m_data->loadToEditBuffer(0, 5, false));
    QTest::qWait(300);
    show(GUID_VoiceEditAddOn, 1, QStringLiteral("voiceedit_normal"));
    show(GUID_NormalElementAddOn, 1, QStringLiteral("normal_element"));
    show(GUID_DetailDialogsAddOn, 1, QStringLiteral("element_detail"));
    show(GUID_DetailDialogsAddOn, 1, QStringLiteral("element_detail_filter"), 2);
    show(GUID_DetailDialogsAddOn, 1, QStringLiteral("element_detail_amp_eg"), 4);
    show(GUID_LFOAddOn, 1, QStringLiteral("common_lfo"));
    show(GUID_DetailDialogsAddOn, 5, QStringLiteral("insertion_a"));
    // The controller-set dialogs, which no editor opens, as a caller asking
    // for them gets them.
    show(GUID_DetailDialogsAddOn, 10, QStringLiteral("ctrlset"));
    show(GUID_DetailDialogsAddOn, 11, QStringLiteral("ctrlset_comlfo"));
    if (QWidget* lfo = show(GUID_LFOAddOn, 4, QStringLiteral("user_lfo")))
        if (auto* templates = lfo->findChild<CPopup*>(QStringLiteral("templateComboBox"))) {
            // The choices it opens, a window of their own.
            templates->dynamicPopup();
            if (CPopupItem* choices = templates->PopupItem()) {
                QTest::qWait(100);
                const QString path =
                    QDir(QStringLiteral(CORLISS_SCREENS_DIR)).filePath(QStringLiteral("received_user_lfo_templates.png"));
                EXPECT_TRUE(choices->grab().save(path)) << qPrintable(path);
                std::printf("picture: %s\n", qPrintable(path));
            }
            templates->cancel();
        }
    // Compare mode disables the detail dialogs' pages; their labels read.
    m_data->setCompareMode(true);
    QTest::qWait(300);
    show(GUID_DetailDialogsAddOn, 1, QStringLiteral("element_detail_compare"));
    show(GUID_DetailDialogsAddOn, 5, QStringLiteral("insertion_a_compare"));
    show(GUID_DetailDialogsAddOn, 8, QStringLiteral("arpeggio_compare"));
    show(GUID_DetailDialogsAddOn, 12, QStringLiteral("portamento_compare"));
    show(GUID_DetailDialogsAddOn, 11, QStringLiteral("ctrlset_comlfo_compare"));
    m_data->setCompareMode(false);

    ASSERT_TRUE(m_data->loadToEditBuffer(2, 5, false));
    QTest::qWait(300);
    show(GUID_VoiceEditAddOn, 1, QStringLiteral("voiceedit_drum"));
    show(GUID_DrumKeyAddOn, 1, QStringLiteral("drum_key"));
    show(GUID_DetailDialogsAddOn, 28, QStringLiteral("drum_key_detail"));
    m_data->setCompareMode(true);
    QTest::qWait(300);
    show(GUID_DetailDialogsAddOn, 28, QStringLiteral("drum_key_detail_compare"));
    m_data->setCompareMode(false);

    ASSERT_TRUE(m_data->loadToEditBuffer(3, 5, false));
    QTest::qWait(300);
    QWidget* pluginVoice = show(GUID_VoiceEditAddOn, 1, QStringLiteral("voiceedit_plugin"));
    show(GUID_DetailDialogsAddOn, 18, QStringLiteral("ctrlset_plugin"));
    // Board dialogs, each with its board chosen in the voice window (board
    // n is entry n + 1 of its board pop-up): the labels in their drawn
    // widths.
    auto* boards = pluginVoice ? pluginVoice->findChild<CPopup*>(QStringLiteral("cPluginBoardName")) : nullptr;
    ASSERT_TRUE(boards);
    const auto choose = [&](int board) {
        boards->setSelection(board + 1);
        QTest::qWait(100);
    };
    choose(0);
    show(GUID_DetailDialogsAddOn, 29, QStringLiteral("fenwick_qm"));
    choose(2);
    show(GUID_DetailDialogsAddOn, 31, QStringLiteral("fenwick_sw"));
    choose(6);
    show(GUID_DetailDialogsAddOn, 35, QStringLiteral("fenwick_xj"));
    m_data->setCompareMode(true);
    QTest::qWait(300);
    show(GUID_DetailDialogsAddOn, 35, QStringLiteral("fenwick_xj_compare"));
    m_data->setCompareMode(false);
}

namespace {

// What a bound text control shows, and whether it is one.
bool shownText(QWidget* w, QString* shown)
{
    if (auto* popup = qobject_cast<CPopup*>(w); popup && !popup->isImagePopup()) {
        *shown = popup->text();
        return true;
    }
    if (auto* slider = qobject_cast<CTextSlider*>(w); slider && slider->useTableId() && slider->matchLabel().isNull()) {
        *shown = slider->valueText();
        return true;
    }
    return false;
}

// Every shown text popup and text slider of the window shows the memory
// API's text for its parameter's value, or nothing for a value outside the
// parameter's range; answers how many controls held such a value.
int expectValuesShownAlike(QWidget* window)
{
    int outside = 0;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        auto* proxy = dynamic_cast<TMemProxy*>(w);
        QString shown;
        if (!proxy || !proxy->isConnected() || !w->isVisibleTo(window) || !shownText(w, &shown))
            continue;
        IMemAPI* api = proxy->memAPI();
        const int value = api->MAPI_getValue(proxy->high(), proxy->low(), proxy->middle(), 0, nullptr);
        const int lo = api->MAPI_minValue(proxy->high(), proxy->low(), proxy->middle(), nullptr);
        const int hi = api->MAPI_maxValue(proxy->high(), proxy->low(), proxy->middle(), nullptr);
        QString expected;
        if (value < lo || value > hi)
            ++outside;
        else
            api->MAPI_valueText(static_cast<short>(proxy->middle() + proxy->channelBase()), 0, &expected, nullptr, value,
                                0, static_cast<short>(proxy->high()), static_cast<short>(proxy->low()));
        EXPECT_EQ(shown, expected) << window->windowTitle().toStdString() << "/" << w->objectName().toStdString()
                                   << ": value " << value << " in " << lo << ".." << hi;
    }
    return outside;
}

} // namespace

TEST_F(ReceivedScreens, BytesOutsideTheirRangesReadAlikeInEveryWindow)
{
    // An instrument whose voices hold bytes of 0 to 127 whatever their
    // parameters take: the voice edit window, the element window and the
    // detail dialogs show each byte the same way, also after a compare
    // mode round trip, which disables and enables their controls.
    m_session.instrument().fillVoicesWithNoise(5);
    for (int bank : {0, 2})
        ASSERT_NO_FATAL_FAILURE(receiveBank(bank));
    struct Window {
        V_GUID addOn;
        int number;
        const char* picture;
    };
    struct Voice {
        int bank;
        Window windows[3];
    };
    const Voice voices[] = {
        {0, {{GUID_VoiceEditAddOn, 1, "outside_voiceedit"}, {GUID_NormalElementAddOn, 1, "outside_element"},
             {GUID_DetailDialogsAddOn, 1, "outside_element_detail"}}},
        {2, {{GUID_VoiceEditAddOn, 1, "outside_voiceedit_drum"}, {GUID_DrumKeyAddOn, 1, "outside_drum_key"},
             {GUID_DetailDialogsAddOn, 28, "outside_drum_key_detail"}}},
    };
    for (const Voice& v : voices) {
        SCOPED_TRACE(v.bank);
        ASSERT_TRUE(m_data->loadToEditBuffer(v.bank, 5, false));
        QTest::qWait(300);
        int outside = 0;
        for (const Window& w : v.windows) {
            QWidget* window = show(w.addOn, w.number, QString::fromLatin1(w.picture), 0, false);
            ASSERT_TRUE(window) << w.picture;
            outside += expectValuesShownAlike(window);
        }
        EXPECT_GT(outside, 0); // the voice does hold such bytes
        m_data->setCompareMode(true);
        QTest::qWait(300);
        m_data->setCompareMode(false);
        QTest::qWait(300);
        for (const Window& w : v.windows)
            if (QWidget* window = m_session.open(w.addOn, w.number))
                expectValuesShownAlike(window);
    }
}
