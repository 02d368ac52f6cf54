// The drum key and plug-in element detail dialogs of the add-on's real
// library on the real core, made, bound and shown as the component server
// does it: the current drum key everywhere and a new one followed (set by
// the document or played in the drum key window beside it), values
// reaching the port under the key's address, the wave or voice by name and
// their lists asked for, compare mode; the plug-in element's controls on
// the plug-in element's parameters.

#include "DetailRig.h"

#include <CFader.h>
#include <CHotspotLabel.h>
#include <CKeyboard.h>
#include <CPopup.h>
#include <CPopupItem.h>
#include <CSimpleNotifier.h>
#include <CTextSlider.h>
#include <TMemProxy.h>

#include <QSignalSpy>
#include <QTabWidget>

#include <gtest/gtest.h>

#include <memory>

using namespace detailtest;

namespace {

// The drum key block and the places of the parameters the tests write.
constexpr int kDrumKeyHigh = 0x47;
constexpr int kWaveType = 0x01;
constexpr int kWaveNumber = 0x06;
constexpr int kVoiceNumber = 0x08;
constexpr int kPan = 0x0B;
constexpr int kEqHigh = 0x4A;
constexpr int kEqType = 0x00;

constexpr int kControls = 29 + 28 + 2; // value displays, faders, pop-ups
constexpr int kObservers = 4 + 4;      // the form's and the helper's watches

QByteArray hexBytes(const char* hex)
{
    return QByteArray::fromHex(hex);
}

class DrumKeyDialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(rig.ready());
        ASSERT_TRUE(rig.loadVoiceOfKind("Drum"));
        rig.data()->setCompareMode(false);
        rig.data()->setCurrDrumKeyChannel(3);
    }
    IMemAPI* api() const { return rig.core.memAPI(); }
    void write(int high, int low, int key, int value) { api()->MAPI_setValue(high, low, key, value, 0, 1); }
    int read(int high, int low, int key) { return api()->MAPI_getValue(high, low, key, 0, nullptr); }
    CHotspotLabel* waveName(QWidget* w) { return child<CHotspotLabel>(w, QStringLiteral("cWaveLabel2252")); }
    CHotspotLabel* voiceSelect(QWidget* w) { return child<CHotspotLabel>(w, QStringLiteral("cDrumVoiceSelect2253")); }
    QWidget* label(QWidget* w, const char* name) { return child<QWidget>(w, QString::fromLatin1(name)); }

    // Every control and observer of the dialog bound to the key; the
    // numbers of each found.
    void expectOnKey(QWidget* w, int key, int* controls = nullptr, int* observers = nullptr)
    {
        int c = 0, o = 0;
        for (TMemProxy* p : proxies(w)) {
            ASSERT_FALSE(p->namedAddress().isEmpty());
            EXPECT_TRUE(p->namedAddress().startsWith(QLatin1String("FEkDrumKey"))) << p->namedAddress().toStdString();
            EXPECT_TRUE(p->isConnected()) << p->namedAddress().toStdString();
            EXPECT_EQ(p->middle(), key) << p->namedAddress().toStdString();
            (dynamic_cast<CSimpleNotifier*>(p) ? o : c)++;
        }
        if (controls)
            *controls = c;
        if (observers)
            *observers = o;
    }
    // The last parameter change sent carries the address.
    bool sentAddress(const QByteArray& address)
    {
        for (const QByteArray& m : rig.core.port.sent())
            if (m.startsWith('\xF0') && m.contains(address))
                return true;
        return false;
    }

    Rig rig;
};

} // namespace

TEST_F(DrumKeyDialog, EditorTwentyEightIsBoundToTheCurrentKey)
{
    QWidget* w = rig.open(28);
    ASSERT_NE(w, nullptr);
    EXPECT_STREQ(w->metaObject()->className(), "DrumKeyDetail");
    EXPECT_EQ(w->objectName(), QStringLiteral("Drum Key"));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("DrumKey Detail"));
    int controls = 0, observers = 0;
    expectOnKey(w, 3, &controls, &observers);
    EXPECT_EQ(controls, kControls);
    EXPECT_EQ(observers, kObservers);
    // Parameter labels are named by their parameter, on the page and in
    // the tool tip; fixed labels keep their texts.
    for (const char* name : {"textLabel2292", "textLabel2297", "textLabel2307", "textLabel2344", "textLabel2353"}) {
        const QString shown = text(w, QString::fromLatin1(name));
        EXPECT_FALSE(shown.isEmpty()) << name;
        EXPECT_FALSE(shown.contains(QLatin1String("/k"))) << name << " " << shown.toStdString();
        EXPECT_EQ(child<QLabel>(w, QString::fromLatin1(name))->toolTip(), shown) << name;
    }
    EXPECT_EQ(text(w, QStringLiteral("textLabel2301")), QStringLiteral("Level"));
    EXPECT_EQ(text(w, QStringLiteral("textLabel2342")), QStringLiteral("Coarse Tune"));
    auto* tabs = child<QTabWidget>(w, QStringLiteral("tabWidget2"));
    ASSERT_NE(tabs, nullptr);
    EXPECT_EQ(tabs->tabText(0), QStringLiteral("OSCILLATOR"));
    EXPECT_EQ(tabs->tabText(1), QStringLiteral("PARAMETER"));
    // The wave type pop-up lists the key's two kinds.
    EXPECT_EQ(child<CPopup>(w, QStringLiteral("cPullDownMenu2250"))->labels(), QStringLiteral("Wave;Voice"));
}

TEST_F(DrumKeyDialog, AnotherCurrentKeyRebindsEverythingAndTheFaderSendsItsAddress)
{
    QWidget* w = rig.open(28);
    ASSERT_NE(w, nullptr);
    rig.data()->setCurrDrumKeyChannel(5);
    int controls = 0, observers = 0;
    expectOnKey(w, 5, &controls, &observers);
    EXPECT_EQ(controls, kControls);
    EXPECT_EQ(observers, kObservers);

    auto* fader = child<CFader>(w, QStringLiteral("cFader2271"));
    auto* slider = child<CTextSlider>(w, QStringLiteral("cTextSlider2270"));
    ASSERT_TRUE(fader && slider);
    EXPECT_EQ(fader->namedAddress(), QStringLiteral("FEkDrumKey/kDrmKeyPan"));
    const int before3 = read(kDrumKeyHigh, kPan, 3);
    rig.core.port.clear();
    const int v = fader->value() == 70 ? 71 : 70;
    fader->setValue(v);
    ASSERT_FALSE(rig.core.port.sent().isEmpty());
    // Pan of key 5: block 47, key 05, parameter 0B.
    EXPECT_TRUE(rig.core.port.sent().last().contains(hexBytes("47050B")))
        << rig.core.port.sent().last().toHex(' ').toStdString();
    EXPECT_EQ(read(kDrumKeyHigh, kPan, 5), v);
    EXPECT_EQ(read(kDrumKeyHigh, kPan, 3), before3) << "key 3 keeps its pan";
    EXPECT_TRUE(QTest::qWaitFor([&] { return slider->value() == v; }, 3000));

    // A parameter of another block of the key: the EQ's.
    auto* eqFader = child<CFader>(w, QStringLiteral("cFader2265"));
    rig.core.port.clear();
    eqFader->setValue(eqFader->value() == 10 ? 11 : 10);
    EXPECT_TRUE(sentAddress(hexBytes("4A0501"))) << rig.core.port.sent().size();
}

// The key played on the drum key window's keyboard becomes the document's
// current key, and the detail dialog follows it at once: the new key's
// values, and its voice where it plays one.
TEST_F(DrumKeyDialog, AKeyPlayedInTheDrumKeyWindowMovesTheDialog)
{
    testsupport::AddOnLibrary drumKey(QStringLiteral("corliss_tlm21_editor_voicedrumkey_addon"));
    ASSERT_NE(drumKey.plugin(), nullptr) << drumKey.error().toStdString();
    ASSERT_EQ(drumKey->initialise(api(), &rig.core.services), S_OK);
    std::unique_ptr<QWidget> window(drumKey->createEditor(1, nullptr));
    ASSERT_NE(window, nullptr);
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    drumKey->editorExtensions(window.get(), nullptr)->setMemAPI(api());
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));

    write(kDrumKeyHigh, kWaveType, 3, 0);
    write(kDrumKeyHigh, kWaveType, 5, 1);
    write(kDrumKeyHigh, kVoiceNumber, 5, (63 << 16) | (0 << 8) | 10);
    QWidget* w = rig.open(28);
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(waveName(w)->isHidden());
    EXPECT_TRUE(voiceSelect(w)->isHidden());

    // Note 29 is key 5.
    auto* keyboard = window->findChild<CKeyboard*>();
    ASSERT_NE(keyboard, nullptr);
    QTest::mousePress(keyboard, Qt::LeftButton, {}, CKeyboard::keyRects(29).first.center());
    QTest::mouseRelease(keyboard, Qt::LeftButton, {}, CKeyboard::keyRects(29).first.center());
    ASSERT_EQ(rig.data()->getCurrDrumKeyChannel(), 5);
    expectOnKey(w, 5);
    EXPECT_TRUE(waveName(w)->isHidden());
    EXPECT_FALSE(voiceSelect(w)->isHidden());
    EXPECT_TRUE(voiceSelect(w)->text().startsWith(QStringLiteral("PRE1 011 "))) << voiceSelect(w)->text().toStdString();
    auto* pan = child<CTextSlider>(w, QStringLiteral("cTextSlider2270"));
    EXPECT_EQ(pan->value(), read(kDrumKeyHigh, kPan, 5));
    window->close();
}

TEST_F(DrumKeyDialog, WaveTypeOneShowsTheVoiceAndAClickAsksForTheVoiceList)
{
    write(kDrumKeyHigh, kWaveType, 3, 0);
    QWidget* w = rig.open(28);
    ASSERT_NE(w, nullptr);
    // MSB 1, LSB 2 (a bank the instrument does not have), voice 10.
    write(kDrumKeyHigh, kVoiceNumber, 3, (1 << 16) | (2 << 8) | 10);
    write(kDrumKeyHigh, kWaveType, 3, 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !voiceSelect(w)->isHidden(); }, 3000));
    EXPECT_TRUE(waveName(w)->isHidden());
    EXPECT_TRUE(label(w, "textLabel2288")->isHidden()) << "Wave";
    EXPECT_FALSE(label(w, "textLabel2289")->isHidden()) << "Voice";
    EXPECT_FALSE(label(w, "textLabel2308")->isHidden()) << "Type";
    EXPECT_TRUE(QTest::qWaitFor([&] { return voiceSelect(w)->text().contains(QStringLiteral(" 011 ")); }, 3000))
        << voiceSelect(w)->text().toStdString();
    EXPECT_EQ(voiceSelect(w)->text(), QStringLiteral(" 011 \n")) << "no such bank: no bank, category or name";

    // A bank the instrument has: its short name, category and voice name.
    write(kDrumKeyHigh, kVoiceNumber, 3, (63 << 16) | (0 << 8) | 10);
    QString category;
    const QString name = rig.data()->voiceNameAndCategory(63, 0, 10, category);
    ASSERT_FALSE(name.isEmpty());
    const QString expected = QStringLiteral("PRE1 011 ") + category + QLatin1Char('\n') + name;
    EXPECT_TRUE(QTest::qWaitFor([&] { return voiceSelect(w)->text() == expected; }, 3000))
        << voiceSelect(w)->text().toStdString();

    rig.core.services.opened.clear();
    QTest::mouseClick(voiceSelect(w), Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseClick(voiceSelect(w), Qt::RightButton, {}, QPoint(5, 5));
    QTest::mouseClick(voiceSelect(w), Qt::MiddleButton, {}, QPoint(5, 5));
    const QList<testsupport::RecordingServices::Opened> voiceList{{GUID_DialogsAddOn.toQUuid(), 17, true},
                                                                   {GUID_DialogsAddOn.toQUuid(), 17, true}};
    EXPECT_EQ(rig.core.services.opened, voiceList);
}

TEST_F(DrumKeyDialog, OtherWaveTypesShowTheWaveAndAClickAsksForTheWaveList)
{
    write(kDrumKeyHigh, kWaveType, 3, 1);
    write(kDrumKeyHigh, kWaveNumber, 3, 1);
    QWidget* w = rig.open(28);
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(voiceSelect(w)->isHidden()) << "shown at once on opening";
    // 2 lies outside the type's range; the dialog takes it for a wave all
    // the same (the data gives no wave names for it).
    for (int type : {0, 2, 0}) {
        write(kDrumKeyHigh, kWaveNumber, 3, 1935);
        write(kDrumKeyHigh, kWaveType, 3, type);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !waveName(w)->isHidden(); }, 3000)) << type;
        EXPECT_TRUE(voiceSelect(w)->isHidden()) << type;
        EXPECT_FALSE(label(w, "textLabel2288")->isHidden()) << type;
        EXPECT_TRUE(label(w, "textLabel2289")->isHidden()) << type;
        EXPECT_FALSE(label(w, "textLabel2308")->isHidden()) << type;
        if (type == 0) {
            EXPECT_TRUE(QTest::qWaitFor([&] { return waveName(w)->text() == QStringLiteral("Fx 50"); }, 3000))
                << waveName(w)->text().toStdString();
            write(kDrumKeyHigh, kWaveNumber, 3, 24);
            EXPECT_TRUE(QTest::qWaitFor([&] { return waveName(w)->text() == QStringLiteral("Pf Grand 24"); }, 3000))
                << waveName(w)->text().toStdString();
        }
        write(kDrumKeyHigh, kWaveType, 3, 1);
        ASSERT_TRUE(QTest::qWaitFor([&] { return waveName(w)->isHidden(); }, 3000));
    }
    write(kDrumKeyHigh, kWaveType, 3, 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !waveName(w)->isHidden(); }, 3000));
    rig.core.services.opened.clear();
    QTest::mouseClick(waveName(w), Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseClick(waveName(w), Qt::RightButton, {}, QPoint(5, 5));
    QTest::mouseClick(waveName(w), Qt::MiddleButton, {}, QPoint(5, 5));
    const QList<testsupport::RecordingServices::Opened> waveList{{GUID_DialogsAddOn.toQUuid(), 38, true},
                                                                  {GUID_DialogsAddOn.toQUuid(), 38, true}};
    EXPECT_EQ(rig.core.services.opened, waveList);
}

// The dialog shows the memory API's text of whatever number the key's wave
// holds: no number is left without a name.
TEST_F(DrumKeyDialog, EveryWaveNumberIsNamedByTheMemoryApi)
{
    write(kDrumKeyHigh, kWaveType, 3, 0);
    write(kDrumKeyHigh, kWaveNumber, 3, 2);
    QWidget* w = rig.open(28);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(waveName(w)->text(), QStringLiteral("Pf Grand 2")) << "shown at once on opening";
    for (const int wave : {8192, 0, 8447, 1, 8448, 1935, 1936, 8300, 8191, 65535}) {
        waveName(w)->setText(QStringLiteral("unnamed"));
        write(kDrumKeyHigh, kWaveNumber, 3, wave);
        EXPECT_TRUE(QTest::qWaitFor([&] { return waveName(w)->text() != QStringLiteral("unnamed"); }, 3000))
            << wave;
        QString expected;
        api()->MAPI_valueText(3, 0, &expected, nullptr, read(kDrumKeyHigh, kWaveNumber, 3), 0, kDrumKeyHigh,
                              kWaveNumber);
        EXPECT_FALSE(expected.isEmpty()) << wave;
        EXPECT_EQ(waveName(w)->text(), expected) << wave;
    }
}

TEST_F(DrumKeyDialog, CompareModeDisablesTheNamesAndLeavingItEnablesThem)
{
    write(kDrumKeyHigh, kWaveType, 3, 0);
    QWidget* w = rig.open(28);
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(waveName(w)->isEnabled());
    rig.data()->setCompareMode(true);
    EXPECT_FALSE(waveName(w)->isEnabled());
    EXPECT_FALSE(voiceSelect(w)->isEnabled());
    EXPECT_FALSE(child<QWidget>(w, QStringLiteral("cTextSlider2270"))->isEnabled()) << "the helper's part";
    rig.core.services.opened.clear();
    QTest::mouseClick(waveName(w), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(rig.core.services.opened.isEmpty()) << "no wave list while comparing";
    // Switching to the voice side keeps the name disabled; so does a key
    // change.
    write(kDrumKeyHigh, kWaveType, 3, 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !voiceSelect(w)->isHidden(); }, 3000));
    EXPECT_FALSE(voiceSelect(w)->isEnabled());
    rig.data()->setCurrDrumKeyChannel(4);
    EXPECT_FALSE(voiceSelect(w)->isEnabled());
    EXPECT_FALSE(waveName(w)->isEnabled());

    rig.data()->setCompareMode(false);
    EXPECT_TRUE(waveName(w)->isEnabled());
    EXPECT_TRUE(voiceSelect(w)->isEnabled());
    EXPECT_TRUE(child<QWidget>(w, QStringLiteral("cTextSlider2270"))->isEnabled());

    // Opened while the document compares: disabled from the start.
    rig.data()->setCompareMode(true);
    QWidget* second = rig.open(28);
    ASSERT_NE(second, nullptr);
    EXPECT_FALSE(waveName(second)->isEnabled());
    EXPECT_FALSE(voiceSelect(second)->isEnabled());
    rig.data()->setCompareMode(false);
}

// The EQ controls show by the EQ type of the current key, through the
// helper's watch, which follows the key too.
TEST_F(DrumKeyDialog, TheEqControlsFollowTheEqTypeOfTheCurrentKey)
{
    write(kEqHigh, kEqType, 3, 1);
    write(kEqHigh, kEqType, 5, 2);
    QWidget* w = rig.open(28);
    ASSERT_NE(w, nullptr);
    auto shown = [&](const char* slider, const char* label) {
        return !child<QWidget>(w, QString::fromLatin1(slider))->isHidden()
            && !child<QWidget>(w, QString::fromLatin1(label))->isHidden();
    };
    EXPECT_TRUE(shown("cTextSlider2256", "textLabel2292"));
    rig.data()->setCurrDrumKeyChannel(5);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !shown("cTextSlider2256", "textLabel2292"); }, 3000));
    EXPECT_TRUE(child<QWidget>(w, QStringLiteral("cFader2257"))->isHidden());
    write(kEqHigh, kEqType, 5, 1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return shown("cTextSlider2256", "textLabel2292"); }, 3000));
    // Key 3 is no longer watched.
    write(kEqHigh, kEqType, 3, 2);
    QTest::qWait(0);
    EXPECT_TRUE(shown("cTextSlider2256", "textLabel2292"));
}

TEST(DrumKeyDialogBare, ExecuteWithoutAMemoryApiNeverShowsAndDeletes)
{
    testsupport::AddOnLibrary lib(QString::fromLatin1(kAddOn));
    ASSERT_NE(lib.plugin(), nullptr);
    for (int number : {20, 28}) {
        QPointer<QWidget> w = lib->createEditor(number, nullptr);
        ASSERT_FALSE(w.isNull()) << number;
        IEditorExtensions* ext = lib->editorExtensions(w, nullptr);
        ASSERT_NE(ext, nullptr);
        EXPECT_EQ(ext->execute(), 0);
        EXPECT_FALSE(w->isVisible()) << number;
        EXPECT_TRUE(QTest::qWaitFor([&] { return w.isNull(); }, 3000)) << number;
    }
}

namespace {

// The fourteen parameters of the plug-in element, in the form's order,
// with their value displays (the fader is the next number).
struct PluginRow {
    int slider;
    const char* parameter;
};
constexpr PluginRow kPluginRows[] = {
    {2453, "VeloSensDepth"},       {2455, "VeloSensOffset"},      {2457, "HPFCutoffFreq"},
    {2459, "PitchEGInitialLevel"}, {2461, "PitchEGAttackTime"},   {2463, "PitchEGReleaseLevel"},
    {2465, "PitchEGReleaseTime"},  {2467, "LFOSpeed"},            {2469, "LFOPitchDepth"},
    {2471, "LFODelay"},            {2473, "EQLowFreq"},           {2475, "EQLowGain"},
    {2477, "EQHighFreq"},          {2479, "EQHighGain"},
};

} // namespace

TEST(PluginElementDialog, BoundToThePluginElementOnceAttached)
{
    Rig rig;
    ASSERT_TRUE(rig.ready());
    ASSERT_TRUE(rig.loadVoiceOfKind("Plug"));
    std::unique_ptr<QWidget> w(rig.lib->createEditor(20, nullptr));
    ASSERT_NE(w, nullptr);
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    EXPECT_STREQ(w->metaObject()->className(), "PluginElementDetail");
    EXPECT_EQ(w->objectName(), QStringLiteral("Plugin Element"));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Plugin Element Detail"));
    // Before: the normal element's names at index 00.
    for (const PluginRow& row : kPluginRows) {
        const QString address = QStringLiteral("00kNormalElement/kNrmElm") + QLatin1String(row.parameter);
        EXPECT_EQ(child<CTextSlider>(w.get(), QStringLiteral("cTextSlider%1").arg(row.slider))->namedAddress(), address);
        EXPECT_EQ(child<CFader>(w.get(), QStringLiteral("cFader%1").arg(row.slider + 1))->namedAddress(), address);
    }
    QSignalSpy registered(w.get(), SIGNAL(signalRegisterNotifier(QString,bool)));
    QSignalSpy initialised(w.get(), SIGNAL(signalInitialise()));
    QSignalSpy updated(w.get(), SIGNAL(signalUpdateTabs()));
    ASSERT_TRUE(registered.isValid() && initialised.isValid() && updated.isValid());

    rig.lib->editorExtensions(w.get(), nullptr)->setMemAPI(rig.core.memAPI());
    w->show();
    // After: the same names of the plug-in element, bound on instance 0.
    for (const PluginRow& row : kPluginRows) {
        const QString address = QStringLiteral("00kPluginElement/kPlgElm") + QLatin1String(row.parameter);
        for (TMemProxy* p : {static_cast<TMemProxy*>(child<CTextSlider>(w.get(), QStringLiteral("cTextSlider%1").arg(row.slider))),
                             static_cast<TMemProxy*>(child<CFader>(w.get(), QStringLiteral("cFader%1").arg(row.slider + 1)))}) {
            EXPECT_EQ(p->namedAddress(), address);
            EXPECT_TRUE(p->isConnected()) << row.parameter;
            EXPECT_EQ(p->high(), 0x4C) << row.parameter;
            EXPECT_EQ(p->middle(), 0x10) << row.parameter;
        }
    }
    EXPECT_EQ(registered.count(), 0);
    EXPECT_EQ(initialised.count(), 1);
    EXPECT_EQ(updated.count(), 1);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Plugin Element Detail"));
    EXPECT_EQ(child<QTabWidget>(w.get(), QStringLiteral("tabWidget2"))->tabText(0), QStringLiteral("ELEMENT"));
    EXPECT_EQ(text(w.get(), QStringLiteral("textLabel2490")), QStringLiteral("LFO Delay"));
    EXPECT_FALSE(child<QWidget>(w.get(), QStringLiteral("textLabel2490"))->isHidden());
    EXPECT_EQ(w->palette().color(QPalette::Window), QColor(192, 192, 192));

    // The LFO delay goes out under the plug-in element's address.
    auto* fader = child<CFader>(w.get(), QStringLiteral("cFader2472"));
    auto* slider = child<CTextSlider>(w.get(), QStringLiteral("cTextSlider2471"));
    rig.core.port.clear();
    const int v = fader->value() == 30 ? 31 : 30;
    fader->setValue(v);
    ASSERT_FALSE(rig.core.port.sent().isEmpty());
    EXPECT_TRUE(rig.core.port.sent().last().contains(hexBytes("4C1008")))
        << rig.core.port.sent().last().toHex(' ').toStdString();
    EXPECT_EQ(rig.core.memAPI()->MAPI_getValue(fader->high(), fader->low(), fader->middle(), 0, nullptr), v);
    EXPECT_TRUE(QTest::qWaitFor([&] { return slider->value() == v; }, 3000));
    EXPECT_EQ(registered.count(), 0) << "never, also not on a change";
}
