// The element detail dialogs of the add-on's real library on the real core,
// made, bound and shown as the component server does it: the element's
// channel everywhere, values reaching the port, wave names, compare mode,
// what the filter type and half damper show, and the wave list request.

#include "DetailRig.h"

#include <CFader.h>
#include <CHotspotLabel.h>
#include <CSimpleNotifier.h>
#include <CTextSlider.h>
#include <TMemProxy.h>

#include <QTabWidget>

#include <gtest/gtest.h>

using namespace detailtest;

namespace {

// Addresses have three parts: high, channel, low. kElementHigh and kFilterHigh are high parts;
// kWaveSelect, kWave and kHalfDamper are low parts used under kElementHigh. The channel is the
// element number less one, so element 3 is channel 2.
constexpr int kElementHigh = 0x41;
constexpr int kWaveSelect = 0x01;
constexpr int kWave = 0x03;
constexpr int kHalfDamper = 0x1D;
constexpr int kFilterHigh = 0x43;

// googletest builds a new fixture for each test, so each has its own rig and no test sees
// another's edits.
class ElementDialogs : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so the tests can use the rig
        // without checking it again.
        ASSERT_TRUE(rig.ready());
        ASSERT_TRUE(rig.loadVoiceOfKind("Norm"));
        // Compare mode disables the value controls, so the tests start with it off.
        rig.data()->setCompareMode(false);
    }
    IMemAPI* api() const { return rig.core.memAPI(); }
    // Writes through the memory API and not through a control, so a dialog shows the new value
    // only if it follows the data.
    void write(int high, int low, int channel, int value) { api()->MAPI_setValue(high, low, channel, value, 0, 1); }
    // Asks for the text of the value passed in, not of the one stored, so a name can be checked
    // without writing its number first. The address goes last here, while MAPI_setValue takes it
    // first.
    QString valueText(int high, int low, int channel, int value)
    {
        QString text;
        api()->MAPI_valueText(short(channel), 0, &text, nullptr, value, 0, short(high), short(low));
        return text;
    }
    QString waveName(QWidget* w) { return child<CHotspotLabel>(w, QStringLiteral("cWaveLabel453"))->text(); }

    Rig rig;
};

} // namespace

TEST_F(ElementDialogs, EditorThreeIsElementThreeOnChannelTwo)
{
    QWidget* w = rig.open(3);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Element 3 Detail"));
    EXPECT_EQ(w->metaObject()->className(), QByteArray("ELDetail"));
    int controls = 0, notifiers = 0;
    for (TMemProxy* p : proxies(w)) {
        if (p->namedAddress().isEmpty())
            continue; // the wave pop-up, given up for the wave name
        EXPECT_TRUE(p->isConnected()) << p->namedAddress().toStdString();
        EXPECT_EQ(p->middle(), 2) << p->namedAddress().toStdString();
        // Notifiers are proxies as well, but show nothing themselves, so they are counted apart
        // from the controls.
        if (dynamic_cast<CSimpleNotifier*>(p))
            ++notifiers;
        else
            ++controls;
    }
    // 110 pairs of a text slider and a fader, and the two pull-downs: 222 controls.
    EXPECT_EQ(controls, 110 + 110 + 2);
    EXPECT_EQ(notifiers, 1 + 5) << "the wave notifier and the five watches";
    // The expected name comes from the wave the loaded voice holds, so the test does not depend on
    // which voice that is.
    const int wave = api()->MAPI_getValue(kElementHigh, kWave, 2, 0, nullptr);
    EXPECT_EQ(waveName(w), valueText(kElementHigh, kWave, 2, wave));
    // Two empty texts would pass the comparison above.
    EXPECT_FALSE(waveName(w).isEmpty());
}

TEST_F(ElementDialogs, CoarseTuneOfElementThreeGoesOutUnderItsAddress)
{
    QWidget* w = rig.open(3);
    Rig::settle();
    child<QTabWidget>(w, QStringLiteral("tabWidget2"))->setCurrentIndex(1);
    auto* fader = child<CFader>(w, QStringLiteral("cFader519"));
    auto* slider = child<CTextSlider>(w, QStringLiteral("cTextSlider518"));
    ASSERT_TRUE(fader && slider);
    ASSERT_TRUE(fader->isConnected());
    EXPECT_EQ(fader->high(), 0x42);
    EXPECT_EQ(fader->low(), 0x00);
    // Drops what opening the dialog may have sent, so the last message below comes from the fader.
    rig.core.port.clear();
    // A value that differs from the present one, so that the move is a change: a fader at 40 goes
    // to 41, one at any other value goes to 40.
    const int v = fader->value() == 40 ? 41 : 40;
    fader->setValue(v);
    // Nothing is waited for: the message has to be out when setValue returns. The assertion also
    // guards last(), which must not be called on an empty list.
    ASSERT_FALSE(rig.core.port.sent().isEmpty());
    const QByteArray msg = rig.core.port.sent().last();
    // 0xF0 opens a MIDI system exclusive message. The cast is needed because a plain char may be
    // signed and would then compare as -16.
    EXPECT_EQ(quint8(msg.at(0)), 0xF0);
    // High 0x42, channel 2 for element 3, low 0x00, in the order they are sent.
    EXPECT_TRUE(msg.contains(QByteArray::fromHex("420200"))) << msg.toHex(' ').toStdString();
    EXPECT_EQ(api()->MAPI_getValue(0x42, 0x00, 2, 0, nullptr), v);
    EXPECT_EQ(api()->MAPI_getValue(0x42, 0x00, 0, 0, nullptr) == v && v == 40, false)
        << "element 1 keeps its own tune";
    const QString text = valueText(0x42, 0x00, 2, v);
    // The display may follow later through the event loop, so it is given up to three seconds.
    EXPECT_TRUE(QTest::qWaitFor([&] { return slider->valueText() == text; }, 3000))
        << slider->valueText().toStdString() << " / " << text.toStdString();
}

TEST_F(ElementDialogs, UserWavesShowTheirNumber)
{
    QWidget* w = rig.open(3);
    Rig::settle();
    // The user bank first: its waves are 8192 to 8447. (The bank switch
    // moves the wave number into the bank by itself, without a report, so
    // the name follows the next write.)
    write(kElementHigh, kWaveSelect, 2, 1);
    // User names count from 1 at 8192: 8447 - 8192 + 1 = 256. The two writes cover both ends of
    // the bank.
    write(kElementHigh, kWave, 2, 8447);
    EXPECT_TRUE(QTest::qWaitFor([&] { return waveName(w) == QStringLiteral("User 256"); }, 3000));
    write(kElementHigh, kWave, 2, 8192);
    EXPECT_TRUE(QTest::qWaitFor([&] { return waveName(w) == QStringLiteral("User 1"); }, 3000));
    // The data names them alike, for every other display of the number.
    EXPECT_EQ(valueText(kElementHigh, kWave, 2, 8192), QStringLiteral("User 1"));
    EXPECT_EQ(valueText(kElementHigh, kWave, 2, 8447), QStringLiteral("User 256"));
    // Back to the presets: the last one is named by the data.
    write(kElementHigh, kWaveSelect, 2, 0);
    write(kElementHigh, kWave, 2, 1935);
    EXPECT_TRUE(QTest::qWaitFor([&] { return waveName(w) == QStringLiteral("Fx 50"); }, 3000))
        << waveName(w).toStdString();
    // Number 0 is the empty choice, so preset names start at 1. Both are asked for by value; the
    // element's wave stays as written above.
    EXPECT_EQ(valueText(kElementHigh, kWave, 2, 0), QStringLiteral("No Wave"));
    EXPECT_EQ(valueText(kElementHigh, kWave, 2, 1), QStringLiteral("Pf Grand 1"));
}

TEST_F(ElementDialogs, CompareModeGreysEveryValueDisplay)
{
    QWidget* w = rig.open(2);
    Rig::settle();
    const auto sliders = w->findChildren<CTextSlider*>();
    // Must hold before the loops, which would pass without checking anything on an empty list.
    ASSERT_EQ(sliders.size(), 110);
    rig.data()->setCompareMode(true);
    for (CTextSlider* s : sliders) {
        // A widget's palette answers for its present state: here the disabled colour, after
        // compare mode ends the enabled one.
        EXPECT_EQ(s->palette().color(s->foregroundRole()), QColor(128, 128, 128)) << s->objectName().toStdString();
        EXPECT_FALSE(s->isEnabled());
    }
    EXPECT_FALSE(child<QWidget>(w, QStringLiteral("cFader519"))->isEnabled());
    rig.data()->setCompareMode(false);
    for (CTextSlider* s : sliders) {
        EXPECT_EQ(s->palette().color(s->foregroundRole()), QColor(0, 255, 255)) << s->objectName().toStdString();
        EXPECT_TRUE(s->isEnabled());
    }
}

TEST_F(ElementDialogs, TheFourDialogsDifferOnlyInChannel)
{
    // What has to be equal in all four dialogs. The address is the named one, which carries no
    // channel; the channel is checked separately through middle().
    struct Look {
        QByteArray className;
        QRect geometry;
        QString address;
    };
    // Keyed by object name, so unnamed children are left out, and so are Qt's own internal ones,
    // whose names start with qt_. A QMap keeps its keys sorted, so two key lists compare directly.
    auto lookOf = [](QWidget* w) {
        QMap<QString, Look> out;
        for (QWidget* c : w->findChildren<QWidget*>())
            if (!c->objectName().isEmpty() && !c->objectName().startsWith(QLatin1String("qt_")))
                out.insert(c->objectName(), {c->metaObject()->className(), c->geometry(),
                                             dynamic_cast<TMemProxy*>(c) ? dynamic_cast<TMemProxy*>(c)->namedAddress()
                                                                         : QString()});
        return out;
    };
    QWidget* first = rig.open(1);
    const QMap<QString, Look> base = lookOf(first);
    ASSERT_GT(base.size(), 350);
    for (int n = 1; n <= 4; ++n) {
        QWidget* w = n == 1 ? first : rig.open(n);
        const QMap<QString, Look> look = lookOf(w);
        // Fatal because the lookups below rely on it: a missing key would give an empty Look
        // instead of an error.
        ASSERT_EQ(look.keys(), base.keys()) << n;
        for (auto it = base.cbegin(); it != base.cend(); ++it) {
            const Look& l = look[it.key()];
            EXPECT_EQ(l.className, it->className) << it.key().toStdString();
            EXPECT_EQ(l.geometry, it->geometry) << it.key().toStdString();
            EXPECT_EQ(l.address, it->address) << it.key().toStdString();
        }
        for (TMemProxy* p : proxies(w)) {
            if (p->isConnected()) {
                EXPECT_EQ(p->middle(), n - 1) << n << " " << p->namedAddress().toStdString();
            }
        }
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Element %1 Detail").arg(n));
    }
}

TEST_F(ElementDialogs, EveryAddressResolvesAndEveryParameterLabelIsNamed)
{
    QWidget* w = rig.open(1);
    Rig::settle();
    // A set, because the slider and fader of a pair share one address: the 220 paired controls
    // leave 110 entries. The five watches add none, as the total below shows.
    QSet<QString> addresses;
    for (TMemProxy* p : proxies(w))
        if (!p->namedAddress().isEmpty())
            addresses.insert(p->namedAddress());
    // The label addresses: the eight placeholders and the eight labels
    // that show an address until named.
    const char* const labels[] = {"textLabel499", "textLabel500", "textLabel501", "textLabel504", "textLabel505",
                                  "textLabel506", "textLabel507", "textLabel508", "textLabel638", "textLabel639",
                                  "textLabel640", "textLabel641", "textLabel642", "textLabel643", "textLabel660",
                                  "textLabel689"};
    for (const QString& a : addresses) {
        IMemAPI::TAddressList list;
        api()->MAPI_resolveNamedAddress(&list, a);
        EXPECT_GT(list.count, 0) << a.toStdString();
        // The records belong to the caller after the call. The check above is not fatal, so they
        // are freed even when it fails.
        IMemAPI::freeAddressRecords(list.records);
    }
    EXPECT_EQ(addresses.size(), 110 + 2 + 1) << "one per pair, two pull-downs and the wave number";
    for (const char* name : labels) {
        const QString shown = text(w, QString::fromLatin1(name));
        // A label still showing its placeholder text or a raw address was never named.
        EXPECT_NE(shown, QStringLiteral("StaticText")) << name;
        EXPECT_FALSE(shown.contains(QLatin1String("/k"))) << name << " " << shown.toStdString();
        EXPECT_EQ(child<QLabel>(w, QString::fromLatin1(name))->toolTip(), shown) << name;
    }
}

// Which controls show follows the data: the filter type and the half damper.
TEST_F(ElementDialogs, FilterTypeAndHalfDamperShowTheControlsTheyUse)
{
    QWidget* w = rig.open(1);
    Rig::settle();
    // isHidden() tells whether the control itself was hidden. isVisible() would also be false for
    // a control on a tab page that is not in front.
    auto shown = [&](const char* slider, const char* label) {
        return !child<QWidget>(w, QString::fromLatin1(slider))->isHidden()
            && !child<QWidget>(w, QString::fromLatin1(label))->isHidden();
    };
    // Not the opposite of shown: if only one of slider and label is hidden, both answer false and
    // either check fails.
    auto hidden = [&](const char* slider, const char* label) {
        return child<QWidget>(w, QString::fromLatin1(slider))->isHidden()
            && child<QWidget>(w, QString::fromLatin1(label))->isHidden();
    };
    // A single low-pass: no distance.
    write(kFilterHigh, 0x00, 0, 0);
    // Only the first check of a step waits; the others read the state right after it, so the
    // controls must change together.
    EXPECT_TRUE(QTest::qWaitFor([&] { return hidden("cTextSlider595", "textLabel660"); }, 3000));
    EXPECT_TRUE(shown("cTextSlider597", "textLabel639"));
    EXPECT_TRUE(shown("cTextSlider601", "textLabel641"));
    EXPECT_TRUE(shown("cTextSlider593", "textLabel638"));
    // A dual filter: the distance too.
    write(kFilterHigh, 0x00, 0, 13);
    EXPECT_TRUE(QTest::qWaitFor([&] { return shown("cTextSlider595", "textLabel660"); }, 3000));
    EXPECT_FALSE(child<QWidget>(w, QStringLiteral("cFader596"))->isHidden());
    // Through: only the gain and the high-pass stay.
    write(kFilterHigh, 0x00, 0, 18);
    EXPECT_TRUE(QTest::qWaitFor([&] { return hidden("cTextSlider597", "textLabel639"); }, 3000));
    EXPECT_TRUE(hidden("cTextSlider599", "textLabel640"));
    EXPECT_TRUE(hidden("cTextSlider601", "textLabel641"));
    EXPECT_TRUE(hidden("cTextSlider603", "textLabel642"));
    EXPECT_TRUE(hidden("cTextSlider595", "textLabel660"));
    EXPECT_TRUE(shown("cTextSlider593", "textLabel638"));
    EXPECT_TRUE(shown("cTextSlider605", "textLabel643"));
    // The 6 dB low-pass has no resonance.
    write(kFilterHigh, 0x00, 0, 5);
    // Through had hidden this pair, so its return shows that the new type has arrived. The
    // resonance was hidden already and could not show that.
    EXPECT_TRUE(QTest::qWaitFor([&] { return shown("cTextSlider597", "textLabel639"); }, 3000));
    EXPECT_TRUE(hidden("cTextSlider601", "textLabel641"));

    // The sustain time belongs to the half damper.
    write(kElementHigh, kHalfDamper, 0, 0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return hidden("cTextSlider800", "textLabel804"); }, 3000));
    EXPECT_FALSE(child<QWidget>(w, QStringLiteral("cTextSlider802"))->isHidden());
    write(kElementHigh, kHalfDamper, 0, 1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return shown("cTextSlider800", "textLabel804"); }, 3000));
    EXPECT_FALSE(child<QWidget>(w, QStringLiteral("cFader801"))->isHidden());
}

TEST_F(ElementDialogs, AClickOnTheWaveNameOpensTheElementsWaveList)
{
    QWidget* w = rig.open(4);
    Rig::settle();
    rig.core.services.opened.clear();
    auto* label = child<CHotspotLabel>(w, QStringLiteral("cWaveLabel453"));
    QTest::mouseClick(label, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseClick(label, Qt::RightButton, {}, QPoint(5, 5));
    QTest::mouseClick(label, Qt::MiddleButton, {}, QPoint(5, 5));
    // Three clicks, but two equal requests: one of the buttons must open nothing.
    const QList<testsupport::RecordingServices::Opened> expected{{GUID_DialogsAddOn.toQUuid(), 45, true},
                                                                  {GUID_DialogsAddOn.toQUuid(), 45, true}};
    EXPECT_EQ(rig.core.services.opened, expected);
}

// A plain TEST without the fixture: the library is loaded with no core behind it, so the dialog
// finds no memory API.
TEST(ElementDialogsBare, ExecuteWithoutAMemoryApiNeverShowsAndDeletes)
{
    testsupport::AddOnLibrary lib(QString::fromLatin1(kAddOn));
    ASSERT_NE(lib.plugin(), nullptr);
    // The dialog deletes itself, and a QPointer turns null when that happens, where a plain
    // pointer would dangle.
    QPointer<QWidget> w = lib->createEditor(2, nullptr);
    ASSERT_FALSE(w.isNull());
    IEditorExtensions* ext = lib->editorExtensions(w, nullptr);
    ASSERT_NE(ext, nullptr);
    EXPECT_EQ(ext->execute(), 0);
    // The dialog must still exist here: execute() may only schedule the deletion, which the event
    // loop carries out during the wait below.
    EXPECT_FALSE(w->isVisible());
    EXPECT_TRUE(QTest::qWaitFor([&] { return w.isNull(); }, 3000));
}
