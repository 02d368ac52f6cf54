// The setup dialog bound to a real core, with a port object that lists
// ports: which value it shows, what OK stores and applies, and that Cancel
// stores nothing. Against the simulated instrument, the ports chosen are
// the ones the next receive goes through.

#include "SimDialogsRig.h"

#include <AddOnRig.h>
#include <CDial.h>
#include <ReceiveDialogs.h>
#include <SetupDialog.h>
#include <SharedSettings.h>

#include <CPrmCtrl.h>

#include <QComboBox>
#include <QSettings>
#include <QTest>

using namespace bulktest;

namespace {

// Each call opens a new QSettings on the same user-scope store, named by organisation and
// application. Objects on one store within a process share their values, so a temporary can clear
// or write what a later call reads. QSettings cannot be copied; the return works because the
// object is built directly in the caller.
QSettings appSettings()
{
    return QSettings(QSettings::UserScope, kSettingsOrganisation, kSettingsApplication);
}

// Every test gets a new core, new preferences and an empty port table. Tests change core.prefs and
// ports directly before opening the dialog, and read them again once run() has returned.
class Setup : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A failed ASSERT here makes googletest skip the test body, so no test runs on a core that
        // did not come up.
        ASSERT_TRUE(core.ready());
        // The settings store is found by name and does not belong to the fixture object, so values
        // an earlier test left there are cleared before a dialog can read them.
        appSettings().clear();
        // The core is given the addresses of these objects; the OK test later checks that it still
        // holds the same ports and services.
        ASSERT_EQ(core.memAPI()->MAPI_attachMIDIPorts(&ports, &core.prefs, 0, &core.services), S_OK);
    }
    void TearDown() override { settle(); }

    // Runs the dialog; `script` sees it shown and ends it (OK or Cancel).
    void run(const std::function<void(QDialog*)>& script)
    {
        // The dialog's widgets are read while the script runs. Tests copy what they need into
        // locals there and check the copies after run() has returned.
        auto* dialog = new Bound<SetupDialog>(core.memAPI());
        EXPECT_TRUE(runModal(dialog, [&] { dialog->execute(); }, script));
        settle();
    }
    static void ok(QDialog* d) { QTest::mouseClick(child<QPushButton>(d, "OKButton"), Qt::LeftButton); }
    // Returns the visible text and not the row, so expected values are what the user reads:
    // channel value 5 is expected as "6".
    static QString current(QDialog* d, const char* combo) { return child<QComboBox>(d, combo)->currentText(); }
    static QStringList items(QDialog* d, const char* combo)
    {
        QStringList out;
        auto* c = child<QComboBox>(d, combo);
        for (int i = 0; i < c->count(); ++i)
            out << c->itemText(i);
        return out;
    }

    TestSettings settings;
    testsupport::CoreRig core;
    TablePorts ports;
};

// A preference other than 0 wins over the settings; one that holds 0 or
// nothing falls back to them. A value no item stands for selects the first
// item, never a blank box.
TEST_F(Setup, APreferenceOtherThanZeroWinsOverTheSettings)
{
    struct Case {
        const char* name;
        QVariant preference; // invalid: absent
        QVariant setting;    // invalid: absent
        const char* shown;
    };
    struct Row {
        int key;
        const QString& settingsKey;
        const char* combo;
        std::vector<Case> cases;
    };
    // Channel and device values count from 0 and show one higher, so 5 reads "6" and 3 reads "4";
    // the interval is matched by its milliseconds, so 25 finds no item and gives "0 ms". The
    // preference -1 is not 0, so it wins over the setting 9, and only then fails to find an item:
    // the box shows "1" and not "10".
    const Row rows[] = {
        {519,
         kSettingsMidiCh,
         "MIDIChannelComboBox",
         {{"preference", 5, 9, "6"},
          {"preference 0 reads as unset", 0, 9, "10"},
          {"absent preference", {}, 9, "10"},
          {"nothing stored", {}, {}, "1"},
          {"no such channel", {}, 16, "1"},
          {"no such channel in the preference", -1, 9, "1"}}},
        {0,
         kSettingsConsoleID,
         "DeviceNoComboBox",
         {{"preference", 3, 7, "4"},
          {"preference 0 reads as unset", 0, 7, "8"},
          {"absent preference", {}, 7, "8"},
          {"no such device", 40, 7, "1"}}},
        {516,
         kSettingsDumpTransmitInterval,
         "DumpIntervalComboBox",
         {{"preference", 50, 30, "50 ms"},
          {"preference 0 reads as unset", 0, 30, "30 ms"},
          {"absent preference", {}, 30, "30 ms"},
          {"no such interval", {}, 25, "0 ms"}}},
        // No preference stands for the dial mode: a key nobody uses.
        {7000,
         kSettingsVerticalDials,
         "DialMovementComboBox",
         {{"rotate", {}, 0, "Rotate"},
          {"up/down", {}, 1, "Up/Down or Left/Right"},
          {"no such mode", {}, 2, "Rotate"}}},
    };
    for (const Row& r : rows) {
        for (const Case& c : r.cases) {
            SCOPED_TRACE(std::string(r.combo) + ": " + c.name);
            // The preferences object serves all cases, so it is loaded anew from this short stream
            // before each one. The "absent preference" cases follow one that stores 0 and count on
            // nothing being left under the key.
            QByteArray empty(4, 0);
            QDataStream none(empty);
            core.prefs.load(none);
            // An invalid variant means the key is not written at all, which keeps "absent" a
            // different case from a stored 0.
            if (c.preference.isValid())
                core.prefs.setValue(r.key, c.preference);
            QSettings s = appSettings();
            s.clear();
            if (c.setting.isValid())
                s.setValue(r.settingsKey, c.setting);
            // Writes the pending changes out before the dialog opens settings of its own.
            s.sync();
            QString shown;
            // If the script did not run, shown would stay empty and the comparison below would
            // fail, since no case expects an empty text.
            run([&](QDialog* d) {
                shown = current(d, r.combo);
                QTest::mouseClick(child<QPushButton>(d, "CancelButton"), Qt::LeftButton);
            });
            EXPECT_EQ(shown, QString::fromLatin1(c.shown));
        }
    }
}

TEST_F(Setup, PortsAreListedWithoutTheirMarkerAndARememberedPortThatIsGoneShowsAsNotAvailable)
{
    // The trailing blank is deliberate input: the expected lists hold "Alpha " with it, so taking
    // off the marker must not trim the name.
    ports.add(false, 1, QStringLiteral("Alpha "));
    const QUuid beta = ports.add(false, 2, QStringLiteral("Beta"));
    ports.add(true, 1, QStringLiteral("Alpha"));
    // A newly created id matches neither input port added above, so it stands for a port that is
    // no longer there.
    const QUuid gone = QUuid::createUuid();
    struct Case {
        const char* name;
        QUuid remembered;
        QVariant storedName;
        QStringList items;
        QString current;
    };
    // A remembered port that is found adds no entry. One that is gone adds an entry at the end and
    // selects it, labelled with the stored name or, without one, with the id as text. A null id
    // counts as nothing remembered and selects "Not Assigned".
    const Case cases[] = {
        {"connected", beta, QStringLiteral("Beta<[Inp]>"), {"Not Assigned", "Alpha ", "Beta"}, "Beta"},
        {"gone, with its name", gone, QStringLiteral("Old Synth"),
         {"Not Assigned", "Alpha ", "Beta", "N/A - Old Synth"}, "N/A - Old Synth"},
        // The name is shown as it was stored, the transport's marker and all.
        {"gone, with its name as the transport gave it", gone, QStringLiteral("Old Synth<[Inp]>"),
         {"Not Assigned", "Alpha ", "Beta", "N/A - Old Synth<[Inp]>"}, "N/A - Old Synth<[Inp]>"},
        {"gone, without a name", gone, {},
         {"Not Assigned", "Alpha ", "Beta", "N/A - " + gone.toString()}, "N/A - " + gone.toString()},
        {"none", QUuid(), {}, {"Not Assigned", "Alpha ", "Beta"}, "Not Assigned"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // With no port in use when the dialog opens, the selection has to come from the remembered
        // id and not from a current assignment.
        ports.assign(QUuid(), QUuid());
        core.prefs.setValue(8, c.remembered.toString());
        // Written in every case, even with an invalid variant, so that the name from the case
        // before cannot label this one.
        core.prefs.setValue(11, c.storedName);
        QStringList shown;
        QString selected;
        run([&](QDialog* d) {
            shown = items(d, "MIDIInComboBox");
            selected = current(d, "MIDIInComboBox");
            QTest::mouseClick(child<QPushButton>(d, "CancelButton"), Qt::LeftButton);
        });
        EXPECT_EQ(shown, c.items);
        EXPECT_EQ(selected, c.current);
    }
}

// Follows each choice to all the places OK writes it: the settings, the preferences, the port
// object, the core and the static dial mode.
TEST_F(Setup, OkStoresEveryChoiceAndHandsThePortsToTheCore)
{
    const QUuid in = ports.add(false, 1, QStringLiteral("Synth"));
    const QUuid out = ports.add(true, 1, QStringLiteral("Synth"));
    // The dial mode and its setting both start as vertical, so that picking "Rotate" below is a
    // real change in both.
    CDial::setVerticalMode(true);
    appSettings().setValue(kSettingsVerticalDials, 1);
    // The project must start clean, or the dirty flag checked at the end would prove nothing about
    // OK.
    ASSERT_FALSE(core.document()->DSL_documentDirty());
    int libraryModified = 0;
    // As the connection's context object, guard ends the connection when it is destroyed. It is
    // declared after the counter and so goes first, and the lambda cannot touch a counter that is
    // gone.
    QObject guard;
    QObject::connect(core.document(), &HalvarIMemAPIQObject::voiceLibraryModified, &guard,
                     [&] { ++libraryModified; });
    QString dialShown;
    run([&](QDialog* d) {
        dialShown = current(d, "DialMovementComboBox");
        // Row 0 is "Not Assigned", so row 1 is the one port each list has.
        child<QComboBox>(d, "MIDIInComboBox")->setCurrentIndex(1);
        child<QComboBox>(d, "MIDIOutComboBox")->setCurrentIndex(1);
        child<QComboBox>(d, "MIDIChannelComboBox")->setCurrentIndex(4);
        child<QComboBox>(d, "DeviceNoComboBox")->setCurrentIndex(2);
        child<QComboBox>(d, "DumpIntervalComboBox")->setCurrentIndex(5);
        child<QComboBox>(d, "DialMovementComboBox")->setCurrentIndex(0);
        ok(d);
    });
    EXPECT_EQ(dialShown, QStringLiteral("Up/Down or Left/Right"));
    EXPECT_FALSE(CDial::verticalMode());
    QSettings s = appSettings();
    EXPECT_EQ(s.value(kSettingsVerticalDials).toInt(), 0);
    EXPECT_EQ(s.value(kSettingsMidiCh).toInt(), 4);
    EXPECT_EQ(s.value(kSettingsConsoleID).toInt(), 2);
    // The interval is stored as milliseconds and not as a row: row 5 was picked and 30 is stored.
    // Channel and device store the row itself.
    EXPECT_EQ(s.value(kSettingsDumpTransmitInterval).toInt(), 30);
    // Compared as ids, so the way the text is written, such as its braces, does not matter.
    EXPECT_EQ(QUuid(s.value(kSettingsInGuid).toString()), in);
    EXPECT_EQ(QUuid(s.value(kSettingsOutGuid).toString()), out);
    // The stored name keeps the direction marker that the list leaves out.
    EXPECT_EQ(s.value(kSettingsInPort).toString(), QStringLiteral("Synth<[Inp]>"));
    EXPECT_EQ(s.value(kSettingsOutPort).toString(), QStringLiteral("Synth<[Out]>"));
    // The preferences receive the same values as the settings. Both are needed for a value of 0,
    // which reads as unset in the preferences and then falls back to the setting.
    EXPECT_EQ(core.prefs.value(519).toInt(), 4);
    EXPECT_EQ(core.prefs.value(0).toInt(), 2);
    EXPECT_EQ(core.prefs.value(516).toInt(), 30);
    EXPECT_EQ(QUuid(core.prefs.value(8).toString()), in);
    EXPECT_EQ(QUuid(core.prefs.value(9).toString()), out);
    EXPECT_EQ(core.prefs.value(11).toString(), QStringLiteral("Synth<[Inp]>"));
    // Slot 0 is the input and slot 1 the output.
    EXPECT_EQ(ports.portDescriptor(0), in);
    EXPECT_EQ(ports.portDescriptor(1), out);
    // The core took the ports and the device number over.
    EXPECT_EQ(core.memAPI()->MAPI_midiPort(0), &ports);
    EXPECT_EQ(core.memAPI()->MAPI_cs(), &core.services) << "the server's services stay";
    EXPECT_EQ(core.api()->synth()->controller()->deviceNumber(), 2u);
    // The project has changed; the voice library has not.
    EXPECT_TRUE(core.document()->DSL_documentDirty());
    EXPECT_FALSE(core.document()->isVoiceLibraryDirty());
    // The signal is counted besides the flag, since a flag that was set and cleared again would
    // leave no trace.
    EXPECT_EQ(libraryModified, 0);
}

TEST_F(Setup, CancelStoresNothingAndLeavesThePortsAsTheyWere)
{
    const QUuid in = ports.add(false, 1, QStringLiteral("Synth"));
    const QUuid other = ports.add(false, 2, QStringLiteral("Other"));
    const QUuid out = ports.add(true, 1, QStringLiteral("Synth"));
    // The ports are in use but not written to the preferences, so the check on key 8 below also
    // shows that Cancel does not save the current port.
    ports.assign(in, out);
    core.prefs.setValue(519, 3);
    QSettings before = appSettings();
    before.setValue(kSettingsMidiCh, 3);
    before.sync();
    // Comparing the whole key list later catches any setting that was added, not just a changed
    // channel.
    const QStringList keysBefore = before.allKeys();
    run([&](QDialog* d) {
        // Row 2 is "Other" and row 9 is another channel than the stored 3, so a wrongly stored
        // choice would show.
        child<QComboBox>(d, "MIDIInComboBox")->setCurrentIndex(2);
        child<QComboBox>(d, "MIDIChannelComboBox")->setCurrentIndex(9);
        // Escape rejects a QDialog, which tests leaving by the keyboard; other tests here press
        // the Cancel button.
        QTest::keyClick(d, Qt::Key_Escape);
    });
    Q_UNUSED(other);
    QSettings s = appSettings();
    EXPECT_EQ(s.allKeys(), keysBefore);
    EXPECT_EQ(s.value(kSettingsMidiCh).toInt(), 3);
    EXPECT_EQ(core.prefs.value(519).toInt(), 3);
    EXPECT_FALSE(core.prefs.value(8).isValid());
    EXPECT_EQ(ports.portDescriptor(0), in);
    EXPECT_EQ(ports.portDescriptor(1), out);
    EXPECT_FALSE(core.document()->DSL_documentDirty());
}

// Ports plugged in while the dialog is open move the chosen port's place in
// the list; OK keeps the port the user chose.
TEST_F(Setup, APortPluggedInWhileTheDialogIsOpenDoesNotShiftTheChoice)
{
    ports.add(false, 1, QStringLiteral("B Synth"));
    const QUuid chosen = ports.add(false, 2, QStringLiteral("C Synth"));
    // "C Synth" is chosen in row 2, after "Not Assigned" and "B Synth". Once "A Synth" is in
    // front, row 2 would mean "B Synth", so OK must go by the port's id and not by its row.
    run([&](QDialog* d) {
        child<QComboBox>(d, "MIDIInComboBox")->setCurrentText(QStringLiteral("C Synth"));
        ports.add(false, 0, QStringLiteral("A Synth")); // sorts first
        ok(d);
    });
    EXPECT_EQ(ports.portDescriptor(0), chosen);
    EXPECT_EQ(QUuid(core.prefs.value(8).toString()), chosen);
    EXPECT_EQ(core.prefs.value(11).toString(), QStringLiteral("C Synth<[Inp]>"));
}

// A port with an empty name ends the list; the ports after it are not
// shown, and the entry of a remembered port that is gone stands for none
// of them.
TEST_F(Setup, TheNotAvailableEntryStandsForNoPortEvenWhenPortsAreHidden)
{
    ports.add(false, 1, QStringLiteral("Alpha"));
    // The name is nothing but the marker, so it is empty once the marker is taken off.
    ports.addRaw(false, 2, QStringLiteral("<[Inp]>"));
    ports.add(false, 3, QStringLiteral("Gamma"));
    const QUuid gone = QUuid::createUuid();
    core.prefs.setValue(8, gone.toString());
    core.prefs.setValue(11, QStringLiteral("Old"));
    QStringList shown;
    // The "N/A - Old" entry stands in row 2, the place the unnamed second port would have. Taking
    // the row for a port number would assign that port; the test expects a null id and the
    // remembered name gone.
    run([&](QDialog* d) {
        shown = items(d, "MIDIInComboBox");
        ok(d);
    });
    EXPECT_EQ(shown, QStringList({"Not Assigned", "Alpha", "N/A - Old"}));
    EXPECT_TRUE(ports.portDescriptor(0).isNull());
    EXPECT_TRUE(QUuid(core.prefs.value(8).toString()).isNull());
    EXPECT_FALSE(core.prefs.value(11).isValid());
    EXPECT_EQ(appSettings().value(kSettingsInPort).toString(), QString());
}

TEST_F(Setup, TheRemoteRowsNeverShowAndTheRowsStandInTheirOrder)
{
    // Starts as true, so the test fails if the script never runs.
    bool remoteShown = true;
    QList<int> rows;
    run([&](QDialog* d) {
        // isVisible() is true only while the widget and its parents are shown, so it has to be
        // read with the dialog open.
        remoteShown = child<QWidget>(d, "MIDIInRemoteComboBox")->isVisible() ||
                      child<QWidget>(d, "MIDIOutRemoteComboBox")->isVisible() ||
                      child<QWidget>(d, "MIDIInRemotePortLabel")->isVisible();
        for (const char* combo : {"MIDIInComboBox", "MIDIOutComboBox", "MIDIChannelComboBox", "DeviceNoComboBox",
                                  "DumpIntervalComboBox", "DialMovementComboBox"})
            rows << child<QWidget>(d, combo)->mapTo(d, QPoint()).y();
        QTest::mouseClick(child<QPushButton>(d, "CancelButton"), Qt::LeftButton);
    });
    EXPECT_FALSE(remoteShown);
    ASSERT_EQ(rows.size(), 6);
    for (int i = 1; i < rows.size(); ++i)
        EXPECT_GT(rows[i], rows[i - 1]) << "row " << i;
}

// The simulated instrument behind one of two port pairs: after choosing
// its ports and OK, the next receive reaches it and its voices arrive.
class SetupWithInstrument : public SimDialogsCore {
protected:
    void SetUp() override
    {
        SimDialogsCore::SetUp();
        // A fatal failure inside the base SetUp returns from that function alone, so it has to be
        // asked for here before going on.
        if (HasFatalFailure())
            return;
        appSettings().clear();
        ports.add(false, 1, QStringLiteral("Other Synth"));
        ports.add(true, 1, QStringLiteral("Other Synth"));
        simIn = ports.add(false, 2, QStringLiteral("Corliss Simulator"));
        simOut = ports.add(true, 2, QStringLiteral("Corliss Simulator"));
        ports.liveOutput = simOut;
        // What the core sends through the port object ends in the simulator, which closes the loop
        // with the answers below.
        ports.send = [this](const unsigned char* b, int n) { sim.receive(b, n); };
        // Answers reach the core only through the simulator's input port.
        answers.reset();
        // The old answer thread is released before this one is built. A plain assignment would
        // build the new one first, and both would exist on the same simulator for a moment.
        answers = std::make_unique<SimAnswerThread>(sim, [this](const QByteArray& m) {
            // Checked for each answer, so the choice made in the dialog takes effect at once;
            // while another input or none is assigned, the answer is dropped.
            if (ports.portDescriptor(0) == simIn)
                api->MAPI_receivePortMIDI(0, reinterpret_cast<const quint8*>(m.constData()),
                                          static_cast<quint32>(m.size()), 0, false);
        });
        api->MAPI_attachMIDIPorts(&ports, &prefs, 0, nullptr);
    }

    TablePorts ports;
    QUuid simIn;
    QUuid simOut;
};

TEST_F(SetupWithInstrument, ChoosingTheInstrumentsPortsMakesTheNextReceiveReachIt)
{
    constexpr int kBank = 3;
    sim.fillVoices(17);
    // The banks must differ beforehand, or their being equal at the end would not show that
    // anything arrived.
    ASSERT_NE(editorBank(kBank), simBank(kBank));
    auto* setup = new Bound<SetupDialog>(api);
    runModal(setup, [&] { setup->execute(); },
             [&](QDialog* d) {
                 // "Other Synth" is listed as well, so the simulator's ports have to be picked by
                 // name.
                 child<QComboBox>(d, "MIDIInComboBox")->setCurrentText(QStringLiteral("Corliss Simulator"));
                 child<QComboBox>(d, "MIDIOutComboBox")->setCurrentText(QStringLiteral("Corliss Simulator"));
                 child<QComboBox>(d, "DeviceNoComboBox")->setCurrentIndex(0);
                 QTest::mouseClick(child<QPushButton>(d, "OKButton"), Qt::LeftButton);
             });
    settle();
    EXPECT_EQ(ports.portDescriptor(0), simIn);
    EXPECT_EQ(ports.portDescriptor(1), simOut);

    const QString title = receiveKind(api, QStringLiteral("Plug-in 1 User"));
    EXPECT_EQ(title, QStringLiteral("Receive completed successfully"));
    // Shows that the request really went out through the chosen output and was answered.
    EXPECT_GT(sim.requestsAnswered(), 0);
    EXPECT_EQ(editorBank(kBank), simBank(kBank));
}

} // namespace
