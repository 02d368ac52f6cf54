// A musician's session with the editor, end to end, driven through the
// windows as a person drives them: menus, buttons, keys and the mouse. The
// editor runs in our host with every add-on and the real core; its MIDI
// peer is the simulated instrument, whose memory is compared with the
// editor's after each step. Every window opened is kept as a picture.

#include "MusicianRig.h"

TEST_F(MusicianSteps, FromTheFirstStartToTheProjectLoadedAgain)
{
    ASSERT_NO_FATAL_FAILURE(startHost());
    ASSERT_NO_FATAL_FAILURE(setupAndReceivePresets());

    // Receive "All": the editor's user banks become the instrument's.
    for (int c : userBanks())
        ASSERT_NE(editorBank(c), simBank(c));
    ASSERT_NO_FATAL_FAILURE(runBulk(QStringLiteral("Receive Voice Bulk"), "ReceiveDialog", "ReceiveTypeComboBox",
                                    QStringLiteral("All"), QStringLiteral("Receive completed successfully"),
                                    QStringLiteral("receive-all")));
    for (int c : userBanks())
        EXPECT_EQ(editorBank(c), simBank(c)) << session->doc()->bankName(c).toStdString();
    keepPicture(session->window, QStringLiteral("library"));

    // A normal voice from the library in the voice edit window.
    ASSERT_NO_FATAL_FAILURE(openFromLibrary(0, 2));
    QWidget* voiceEdit = waitWindow("VoiceEdit");
    ASSERT_NE(voiceEdit, nullptr);
    expectEditBuffersAgree(0, "normal voice loaded", true);
    // What the library sent is the stored voice.
    EXPECT_EQ(editBuffer(0, true), editorVoice(0, 2));
    ASSERT_NO_FATAL_FAILURE(turnKnob(voiceEdit, "AmpVolumeNormal", 0, "normal page"));
    keepPicture(voiceEdit->window(), QStringLiteral("voiceedit-normal"));
    keepPicture(session->window, QStringLiteral("host-voiceedit"));

    // An element's window, from the element's button.
    ASSERT_NO_FATAL_FAILURE(clickControl(voiceEdit, "butt_normal_elt_1"));
    QWidget* element = waitWindow("NormalElement");
    ASSERT_NE(element, nullptr) << "no element window";
    ASSERT_NO_FATAL_FAILURE(turnKnob(element, nullptr, 0, "element window"));
    keepPicture(element->window(), QStringLiteral("element"));

    // The reverb's detail window.
    ASSERT_NO_FATAL_FAILURE(clickControl(voiceEdit, "cOnOffButtonReverbDetailNormal"));
    QWidget* reverb = nullptr;
    ASSERT_TRUE(waitFor([&] {
        for (QMdiSubWindow* w : workspace()->subWindowList())
            if (w->isVisible() && w->widget() && w->widget()->objectName().contains(QLatin1String("Reverb")))
                reverb = w->widget();
        return reverb != nullptr;
    })) << "no reverb window";
    EXPECT_TRUE(QTest::qWaitForWindowExposed(reverb->window()));
    ASSERT_NO_FATAL_FAILURE(turnKnob(reverb, nullptr, 0, "reverb detail window"));
    keepPicture(reverb->window(), QStringLiteral("reverb-detail"));
    // Ctrl+W is the Windows menu's Close: it closes the active window, and
    // no other window claims the key.
    {
        static QStringList ambiguous;
        ambiguous.clear();
        const QtMessageHandler before = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& m) {
            if (m.contains(QLatin1String("Ambiguous shortcut")))
                ambiguous << m;
        });
        auto* frame = qobject_cast<QMdiSubWindow*>(reverb->parentWidget());
        ASSERT_NE(frame, nullptr);
        session->window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(session->window));
        workspace()->setActiveSubWindow(frame);
        QTest::keyClick(reverb, Qt::Key_W, Qt::ControlModifier);
        EXPECT_TRUE(waitFor([&] { return !reverb->isVisible(); }, 3000)) << "Ctrl+W did not close the reverb window";
        qInstallMessageHandler(before);
        EXPECT_TRUE(ambiguous.isEmpty()) << ambiguous.join(QLatin1Char(' ')).toStdString();
        EXPECT_NE(windowOf("VoiceEdit"), nullptr);
    }

    // Renamed in the voice edit window and stored into the library.
    ASSERT_NO_FATAL_FAILURE(renameEditVoice(voiceEdit, QStringLiteral("Musician")));
    expectEditBuffersAgree(0, "voice renamed");
    constexpr int kStoreSlot = 5;
    {
        WhenModal store(QStringLiteral("StoreDialog"), [&](QDialog* d) {
            EXPECT_TRUE(pick(child<QComboBox>(d, "MemBankComboBox"), session->doc()->bankName(0)));
            auto* list = child<QTreeWidget>(d, "cVoiceList");
            QTreeWidgetItem* row = list ? list->topLevelItem(kStoreSlot) : nullptr;
            EXPECT_NE(row, nullptr);
            if (row)
                QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(row).center());
            keepPicture(d, QStringLiteral("store"));
            click(child<QPushButton>(d, "StoreButton"));
        });
        choose(QStringLiteral("&Edit"), QStringLiteral("Store"));
        ASSERT_TRUE(waitFor([&] { return store.ran; }));
    }
    ASSERT_TRUE(waitFor([&] { return session->doc()->voiceName(0, kStoreSlot).endsWith(QLatin1String("Musician ")); }))
        << session->doc()->voiceName(0, kStoreSlot).toStdString();
    EXPECT_EQ(editorVoice(0, kStoreSlot), editBuffer(0, false));
    // Storing keeps the voice in the library; the instrument gets it with
    // the bank.
    EXPECT_NE(instrument.sim.voice(0, kStoreSlot), editorVoice(0, kStoreSlot));

    const QByteArray voiceBefore0 = editorVoice(0, 0);
    const QString nameBefore0 = session->doc()->voiceName(0, 0).mid(6);
    // A drum voice: its page, then a drum key's window.
    ASSERT_NO_FATAL_FAILURE(openFromLibrary(2, 1));
    expectEditBuffersAgree(2, "drum voice loaded", true);
    ASSERT_NO_FATAL_FAILURE(turnKnob(voiceEdit, nullptr, 2, "drum page"));
    keepPicture(voiceEdit->window(), QStringLiteral("voiceedit-drum"));
    ASSERT_NO_FATAL_FAILURE(clickControl(voiceEdit, "cOnOffButtonKeyDrum"));
    QWidget* drumKey = waitWindow("DrumKey");
    ASSERT_NE(drumKey, nullptr) << "no drum key window";
    ASSERT_NO_FATAL_FAILURE(turnKnob(drumKey, nullptr, 2, "drum key window"));
    keepPicture(drumKey->window(), QStringLiteral("drumkey"));

    // A plug-in voice: its page.
    ASSERT_NO_FATAL_FAILURE(openFromLibrary(3, 0));
    expectEditBuffersAgree(3, "plug-in voice loaded", true);
    ASSERT_NO_FATAL_FAILURE(turnKnob(voiceEdit, nullptr, 3, "plug-in page"));
    keepPicture(voiceEdit->window(), QStringLiteral("voiceedit-plugin"));

    // Save the library under a name of its own; opened again, it is the
    // same library.
    // A voice dragged with the mouse to another slot of its bank.
    ASSERT_NO_FATAL_FAILURE(dragVoice(0, 0, 4));
    EXPECT_EQ(editorVoice(0, 3), voiceBefore0) << "the dragged voice is not where it was dropped";
    EXPECT_TRUE(session->doc()->voiceName(0, 3).endsWith(nameBefore0)) << session->doc()->voiceName(0, 3).toStdString();
    keepPicture(windowOf("VoiceLibrary")->window(), QStringLiteral("library-dragged"));

    const QByteArray library0 = editorBank(0);
    fileAnswers << file("session.hq1");
    choose(QStringLiteral("&File"), QStringLiteral("Save Library &As..."));
    ASSERT_TRUE(waitFor([&] { return QFileInfo(file("session.hq1")).size() > 0; }));
    const QByteArray saved = fileBytes(file("session.hq1"));
    choose(QStringLiteral("&File"), QStringLiteral("&New"));
    ASSERT_TRUE(waitFor([&] { return editorBank(0) != library0; }));
    fileAnswers << file("session.hq1");
    choose(QStringLiteral("&File"), QStringLiteral("&Open Library..."));
    ASSERT_TRUE(waitFor([&] { return editorBank(0) == library0; })) << "the saved library did not load back";
    for (int c : userBanks())
        if (c != 0) {
            EXPECT_EQ(editorBank(c), simBank(c)) << "bank " << c << " after the library was opened again";
        }
    EXPECT_EQ(fileBytes(file("session.hq1")), saved);

    // Ctrl+S is the File menu's Save Library: a library with changes goes to
    // its file again, without a question, and the host's project is not
    // touched. The host's keys are none of the editor's.
    EXPECT_TRUE(keysOf(session->editorWindow()->menuBar()->actions()).contains(QStringLiteral("Ctrl+S")));
    EXPECT_TRUE((keysOf(session->window->menuBar()->actions()) &
                 keysOf(session->editorWindow()->menuBar()->actions())).isEmpty());
    // The File menu, as the musician looks at it: "Save Library Ctrl+S",
    // greyed while the library is as saved.
    {
        QMenuBar* bar = session->editorWindow()->menuBar();
        QMenu* fileMenu = menu(QStringLiteral("&File"));
        ASSERT_NE(fileMenu, nullptr);
        QAction* saveLibrary = nullptr;
        for (QAction* a : fileMenu->actions())
            if (a->text() == QLatin1String("&Save Library"))
                saveLibrary = a;
        ASSERT_NE(saveLibrary, nullptr);
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(fileMenu->menuAction()).center());
        ASSERT_TRUE(waitFor([&] { return fileMenu->isVisible(); }));
        EXPECT_FALSE(saveLibrary->isEnabled());
        EXPECT_EQ(saveLibrary->shortcut(), QKeySequence(QStringLiteral("Ctrl+S")));
        keepPicture(fileMenu, QStringLiteral("file-menu"));
        QTest::keyClick(fileMenu, Qt::Key_Escape);
        ASSERT_TRUE(waitFor([&] { return !fileMenu->isVisible(); }));
    }
    // A change made after the menu was last open: Ctrl+S finds Save Library
    // as the menu would show it now.
    ASSERT_NO_FATAL_FAILURE(dragVoice(0, 0, 4));
    const QByteArray library1 = editorBank(0);
    ASSERT_NE(library1, library0);
    const int dialogsBefore = fileDialogs;
    QWidget* libraryWindow = windowOf("VoiceLibrary");
    ASSERT_NE(libraryWindow, nullptr);
    session->window->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(session->window));
    workspace()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(libraryWindow->parentWidget()));
    QTest::keyClick(libraryWindow, Qt::Key_S, Qt::ControlModifier);
    ASSERT_TRUE(waitFor([&] { return fileBytes(file("session.hq1")) != saved; }, 5000)) << "Ctrl+S did not save the library";
    EXPECT_EQ(fileDialogs, dialogsBefore);
    EXPECT_FALSE(QFileInfo::exists(file("project.corliss")));
    choose(QStringLiteral("&File"), QStringLiteral("&New"));
    ASSERT_TRUE(waitFor([&] { return editorBank(0) != library1; }));
    fileAnswers << file("session.hq1");
    choose(QStringLiteral("&File"), QStringLiteral("&Open Library..."));
    ASSERT_TRUE(waitFor([&] { return editorBank(0) == library1; })) << "the library saved with Ctrl+S did not load back";

    // Transmit the bank that holds the stored voice.
    ASSERT_NE(simBank(0), editorBank(0));
    ASSERT_NO_FATAL_FAILURE(runBulk(QStringLiteral("Transmit Voice Bulk..."), "TransmitDialog", "TransmitTypeComboBox",
                                    session->doc()->bankName(0), QStringLiteral("Transmit completed successfully"),
                                    QStringLiteral("transmit-bank")));
    ASSERT_TRUE(instrument.idle());
    EXPECT_EQ(simBank(0), editorBank(0));
    EXPECT_EQ(instrument.sim.voice(0, kStoreSlot), editorVoice(0, kStoreSlot));

    // Save the project from the host's menu and quit: nothing is left to
    // ask about.
    // The normal voice again, with its element window, as the project keeps
    // them.
    ASSERT_NO_FATAL_FAILURE(openFromLibrary(0, 2));
    ASSERT_NO_FATAL_FAILURE(clickControl(waitWindow("VoiceEdit"), "butt_normal_elt_1"));
    ASSERT_NE(waitWindow("NormalElement"), nullptr);
    keepPicture(session->window, QStringLiteral("host-end"));
    const QStringList forms = {QStringLiteral("VoiceLibrary"), QStringLiteral("VoiceEdit"),
                               QStringLiteral("NormalElement")};
    const QMap<QString, QRect> places = placesOf(forms);
    ASSERT_EQ(places.size(), forms.size()) << QStringList(places.keys()).join(QLatin1Char(' ')).toStdString();
    const QString savedVoiceName = session->doc()->getEditVoiceName();
    chooseInHost("saveProjectAction");
    ASSERT_TRUE(waitFor([&] { return QFileInfo(file("project.corliss")).size() > 0; }));
    const int boxesBeforeQuit = int(boxes.size());
    chooseInHost("quitAction");
    ASSERT_TRUE(waitFor([&] { return session->closed; })) << "Quit did not end the session";
    EXPECT_EQ(boxes.size(), boxesBeforeQuit);
    session->quit();
    session.reset();

    // Started again, the project brings the library and every window back
    // where it was.
    ASSERT_NO_FATAL_FAILURE(startHost());
    EXPECT_TRUE(session->projectLoaded) << session->project->lastMessage().toStdString();
    ASSERT_TRUE(waitFor([&] { return placesOf(forms).size() == forms.size(); }))
        << "the windows did not come back: " << QStringList(placesOf(forms).keys()).join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(placesOf(forms), places);
    EXPECT_EQ(session->doc()->getEditVoiceName(), savedVoiceName);
    keepPicture(session->window, QStringLiteral("host-reopened"));
    // The windows put back the loaded voice as they open, and a voice opened
    // from the library goes into the open voice edit window: neither is a
    // change the project has to save.
    EXPECT_FALSE(session->project->changed());
    ASSERT_NO_FATAL_FAILURE(openFromLibrary(0, 3));
    EXPECT_FALSE(session->project->changed());
    ASSERT_NE(windowOf("VoiceLibrary"), nullptr) << "the library window did not come back";
    EXPECT_EQ(editorBank(0), library1) << "the library did not come back with the project";
    for (int c : userBanks())
        EXPECT_EQ(editorBank(c), simBank(c)) << "bank " << c << " after the restart";
    // The ports chosen in Setup are still the instrument's: no question at
    // start, and the instrument answers a receive.
    TInputOutput* port = session->component()->portAt(0);
    ASSERT_NE(port, nullptr);
    EXPECT_EQ(port->portDescriptor(0), HostPortList::identityOf(QStringLiteral("Corliss Simulator"), false));
    EXPECT_EQ(port->portDescriptor(1), HostPortList::identityOf(QStringLiteral("Corliss Simulator"), true));
    const int answered = instrument.sim.requestsAnswered();
    ASSERT_NO_FATAL_FAILURE(runBulk(QStringLiteral("Receive Voice Bulk"), "ReceiveDialog", "ReceiveTypeComboBox",
                                    session->doc()->bankName(0), QStringLiteral("Receive completed successfully"),
                                    QStringLiteral("receive-after-restart")));
    EXPECT_GT(instrument.sim.requestsAnswered(), answered);
    EXPECT_EQ(editorBank(0), simBank(0));
    EXPECT_EQ(boxes.size(), boxesBeforeQuit) << boxes.join(QLatin1Char('\n')).toStdString();
    keepPicture(session->window, QStringLiteral("host-again"));

    // A rename, then Quit: the host asks. Cancel stays in the session,
    // Discard ends it without the rename.
    ASSERT_NO_FATAL_FAILURE(renameEditVoice(windowOf("VoiceEdit"), QStringLiteral("Changed")));
    const QByteArray projectBefore = fileBytes(file("project.corliss"));
    boxAnswers << QMessageBox::Cancel;
    chooseInHost("quitAction");
    ASSERT_TRUE(waitFor([&] { return int(boxes.size()) == boxesBeforeQuit + 1; })) << "Quit did not ask about the changes";
    EXPECT_TRUE(boxes.last().contains(QLatin1String("Save changes to the project"))) << boxes.last().toStdString();
    EXPECT_TRUE(boxes.last().contains(file("project.corliss"))) << boxes.last().toStdString();
    waitFor([] { return false; }, 300);
    EXPECT_FALSE(session->closed);
    EXPECT_TRUE(session->window->isVisible());
    boxAnswers << QMessageBox::Discard;
    chooseInHost("quitAction");
    ASSERT_TRUE(waitFor([&] { return session->closed; })) << "Discard did not end the session";
    EXPECT_EQ(fileBytes(file("project.corliss")), projectBefore);
    session->quit();
    session.reset();
    ASSERT_NO_FATAL_FAILURE(startHost());
    ASSERT_TRUE(waitFor([&] { return windowOf("VoiceEdit") != nullptr; }));
    EXPECT_EQ(session->doc()->getEditVoiceName(), savedVoiceName) << "the discarded rename came back";

    // A rename, then closing the window and Save: the project keeps it.
    ASSERT_NO_FATAL_FAILURE(renameEditVoice(windowOf("VoiceEdit"), QStringLiteral("Kept")));
    const QString keptName = session->doc()->getEditVoiceName();
    const int boxesBeforeSave = int(boxes.size());
    boxAnswers << QMessageBox::Save;
    session->window->close();
    ASSERT_TRUE(waitFor([&] { return session->closed; })) << "Save did not end the session";
    EXPECT_EQ(boxes.size(), boxesBeforeSave + 1);
    EXPECT_NE(fileBytes(file("project.corliss")), projectBefore);
    session->quit();
    session.reset();
    ASSERT_NO_FATAL_FAILURE(startHost());
    ASSERT_TRUE(waitFor([&] { return placesOf(forms).size() == forms.size(); }));
    EXPECT_EQ(session->doc()->getEditVoiceName(), keptName) << "the saved rename did not come back";

    // Save Project As..., then Open Project...: a file that is not a project
    // is refused and the session stays; the saved copy opens with its
    // windows in the editor started anew.
    fileAnswers << file("copy");
    chooseInHost("saveProjectAsAction");
    ASSERT_TRUE(waitFor([&] { return QFileInfo(file("copy.corliss")).size() > 0; }));
    EXPECT_EQ(session->project->path(), file("copy.corliss"));
    QFile letter(file("letter.txt"));
    ASSERT_TRUE(letter.open(QIODevice::WriteOnly));
    letter.write("Dear band, the rehearsal moves to Friday.\n");
    letter.close();
    IMemAPI* before = session->memAPI();
    const int boxesBeforeOpen = int(boxes.size());
    fileAnswers << file("letter.txt");
    chooseInHost("openProjectAction");
    ASSERT_TRUE(waitFor([&] { return boxes.size() == boxesBeforeOpen + 1; })) << "the letter was not refused";
    EXPECT_TRUE(boxes.last().contains(file("letter.txt"))) << boxes.last().toStdString();
    EXPECT_EQ(session->memAPI(), before);
    EXPECT_EQ(session->project->path(), file("copy.corliss"));
    fileAnswers << file("project.corliss");
    QSignalSpy opened(session->window, &HostWindow::projectOpened);
    chooseInHost("openProjectAction");
    ASSERT_TRUE(waitFor([&] { return opened.size() == 1; }, 20000)) << "the project did not open";
    EXPECT_EQ(session->project->path(), file("project.corliss"));
    ASSERT_TRUE(waitFor([&] { return placesOf(forms).size() == forms.size(); }))
        << "the opened project's windows did not come back";
    EXPECT_EQ(session->doc()->getEditVoiceName(), keptName);
    EXPECT_EQ(boxes.size(), boxesBeforeOpen + 1) << boxes.join(QLatin1Char('\n')).toStdString();
    keepPicture(session->window, QStringLiteral("host-opened"));
}

// The instrument on a port of its own (as on a USB cable) goes away and
// comes back under the same name: the status line follows, the editor's
// chosen ports are connected again by themselves, and when it went and came
// back before the host looked, choosing the ports again in Setup connects
// them.
TEST_F(MusicianSteps, TheInstrumentGoesAwayAndComesBack)
{
    ASSERT_NO_FATAL_FAILURE(startHost());
    ASSERT_NO_FATAL_FAILURE(setupAndReceivePresets());
    const QString stageName = QStringLiteral("Corliss Stage");
    const QUuid outId = HostPortList::identityOf(stageName, true);
    auto status = [&] { return session->window->statusText(); };
    instrument.port.reset();
    auto stage = std::make_unique<CSimMidiPort>(&instrument.sim, stageName);
    ASSERT_TRUE(waitFor([&] { return status().contains(stageName); }, 5000)) << status().toStdString();

    auto setup = [&](const QString& picture) {
        WhenModal script(QStringLiteral("SetupDialog"), [&](QDialog* d) {
            EXPECT_TRUE(pick(child<QComboBox>(d, "MIDIInComboBox"), stageName));
            EXPECT_TRUE(pick(child<QComboBox>(d, "MIDIOutComboBox"), stageName));
            keepPicture(d, picture);
            click(child<QPushButton>(d, "OKButton"));
        });
        choose(QStringLiteral("&Setup"), QStringLiteral("Set&up..."));
        ASSERT_TRUE(waitFor([&] { return script.ran; }));
    };
    auto receiveBank = [&](const QString& picture) {
        const int answered = instrument.sim.requestsAnswered();
        ASSERT_NO_FATAL_FAILURE(runBulk(QStringLiteral("Receive Voice Bulk"), "ReceiveDialog", "ReceiveTypeComboBox",
                                        session->doc()->bankName(0), QStringLiteral("Receive completed successfully"),
                                        picture));
        EXPECT_GT(instrument.sim.requestsAnswered(), answered);
        EXPECT_EQ(editorBank(0), simBank(0));
    };
    ASSERT_NO_FATAL_FAILURE(setup(QStringLiteral("setup-stage")));
    TInputOutput* port = session->component()->portAt(0);
    ASSERT_NE(port, nullptr);
    EXPECT_EQ(port->portDescriptor(1), outId);
    ASSERT_NO_FATAL_FAILURE(receiveBank(QStringLiteral("receive-stage")));

    // Gone: off the status line, let go, and Setup says it is not there.
    stage.reset();
    ASSERT_TRUE(waitFor([&] { return !status().contains(stageName); }, 5000)) << status().toStdString();
    EXPECT_FALSE(port->connected(true));
    EXPECT_FALSE(session->host->isConnected(outId));
    keepPicture(session->window, QStringLiteral("instrument-gone"));
    {
        QString shown;
        WhenModal script(QStringLiteral("SetupDialog"), [&](QDialog* d) {
            shown = child<QComboBox>(d, "MIDIOutComboBox")->currentText();
            keepPicture(d, QStringLiteral("setup-instrument-gone"));
            click(child<QPushButton>(d, "CancelButton"));
        });
        choose(QStringLiteral("&Setup"), QStringLiteral("Set&up..."));
        ASSERT_TRUE(waitFor([&] { return script.ran; }));
        EXPECT_EQ(shown, QStringLiteral("N/A - ") + stageName);
    }

    // Back: listed and connected again without Setup; a receive works.
    stage = std::make_unique<CSimMidiPort>(&instrument.sim, stageName);
    ASSERT_TRUE(waitFor([&] { return status().contains(stageName) && port->connected(true); }, 5000))
        << status().toStdString();
    EXPECT_TRUE(session->host->isConnected(outId));
    ASSERT_NO_FATAL_FAILURE(receiveBank(QStringLiteral("receive-instrument-back")));
    keepPicture(session->window, QStringLiteral("instrument-back"));

    // Away and back while the host does not look: Setup lists the ports
    // again and its OK connects the one that came back.
    session->watch->stop();
    stage.reset();
    stage = std::make_unique<CSimMidiPort>(&instrument.sim, stageName);
    ASSERT_NO_FATAL_FAILURE(setup(QStringLiteral("setup-instrument-back")));
    ASSERT_NO_FATAL_FAILURE(receiveBank(QStringLiteral("receive-after-setup")));
    session->watch->start();
}

int main(int argc, char** argv)
{
    return e2e::runAll(argc, argv);
}
