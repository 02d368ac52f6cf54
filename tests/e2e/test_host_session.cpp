// Our host as a musician uses it between the editor's windows and its
// projects: Ctrl+W pressed on the window system's keyboard closes one
// window after another, and a plain start opens the project used last.

#include "MusicianRig.h"

class HostSteps : public MusicianSteps {
protected:
    // The first start asks for the instrument's presets; this musician
    // declines.
    void startDeclining(const QString& project)
    {
        WhenModal decline(QStringLiteral("PresetReceiveDialog"), [](QDialog* d) { d->reject(); });
        session = std::make_unique<HostSession>(project, file("host.ini"));
        ASSERT_TRUE(session->start()) << session->site->log().join(QLatin1Char('\n')).toStdString();
        ASSERT_TRUE(waitFor([&] { return decline.ran; }, 20000)) << "the preset question did not come";
        ASSERT_TRUE(waitFor([&] { return !QApplication::activeModalWidget(); }));
    }
    QList<QMdiSubWindow*> shownWindows() const
    {
        QList<QMdiSubWindow*> out;
        for (QMdiSubWindow* w : workspace()->subWindowList())
            if (w->isVisible())
                out << w;
        return out;
    }
};

// Four windows open; Ctrl+W typed on the keyboard twice in a row, without
// a click between, closes two of them, and twice more the other two: the
// workspace makes the next window the active one when one closes.
TEST_F(HostSteps, CtrlWClosesOneWindowAfterAnother)
{
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty() ||
        QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "the window system's keys need xdotool and an X display";
    ASSERT_NO_FATAL_FAILURE(startDeclining(file("project.corliss")));
    ASSERT_NO_FATAL_FAILURE(openFromLibrary(0, 1));
    QWidget* voiceEdit = waitWindow("VoiceEdit");
    ASSERT_NE(voiceEdit, nullptr);
    ASSERT_NO_FATAL_FAILURE(clickControl(voiceEdit, "butt_normal_elt_1"));
    ASSERT_NE(waitWindow("NormalElement"), nullptr);
    ASSERT_NO_FATAL_FAILURE(clickControl(voiceEdit, "cOnOffButtonCtrlNormal"));
    ASSERT_NE(waitWindow("CtrlSet_ComLFO"), nullptr);
    ASSERT_EQ(shownWindows().size(), 4);
    session->window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(session->window));
    keepPicture(session->window, QStringLiteral("ctrlw-before"));

    for (int left : {3, 2, 1, 0}) {
        ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("--clearmodifiers"), QStringLiteral("ctrl+w")}));
        EXPECT_TRUE(waitFor([&] { return shownWindows().size() == left; }, 3000))
            << "Ctrl+W closed nothing with " << left + 1 << " windows open";
        if (shownWindows().size() != left)
            break;
        if (left > 0) {
            // The next window is the active one, shown as such.
            QMdiSubWindow* active = workspace()->activeSubWindow();
            EXPECT_TRUE(active && active->isVisible()) << "no window is active with " << left << " open";
            if (left == 3)
                keepPicture(session->window, QStringLiteral("ctrlw-next-active"));
        }
    }
    keepPicture(session->window, QStringLiteral("ctrlw-after"));
}

// Saved, then saved again under another name with Save Project As...: the
// next plain start opens that one; after Open Project... the next plain
// start opens the project opened. A project used last that has gone, or is
// damaged, is named at start, the editor starts empty, and no file is
// written over.
TEST_F(HostSteps, APlainStartOpensTheProjectUsedLast)
{
    auto editName = [&] { return session->doc()->getEditVoiceName().trimmed(); };
    auto rename = [&](const QString& name) {
        QWidget* voiceEdit = windowOf("VoiceEdit");
        if (!voiceEdit) {
            ASSERT_NO_FATAL_FAILURE(openFromLibrary(0, 1));
            voiceEdit = waitWindow("VoiceEdit");
        }
        ASSERT_NE(voiceEdit, nullptr);
        ASSERT_NO_FATAL_FAILURE(renameEditVoice(voiceEdit, name));
    };
    // A plain start, its project's windows back.
    auto plainStart = [&] {
        session.reset();
        ASSERT_NO_FATAL_FAILURE(startDeclining(QString()));
    };
    auto reopened = [&](const QString& name) {
        return waitFor([&] { return windowOf("VoiceEdit") && editName() == name; });
    };

    ASSERT_NO_FATAL_FAILURE(startDeclining(QString()));
    EXPECT_EQ(session->project->path().toStdString(), file("project.corliss").toStdString());
    ASSERT_NO_FATAL_FAILURE(rename(QStringLiteral("First")));
    chooseInHost("saveProjectAction");
    ASSERT_TRUE(waitFor([&] { return QFileInfo(file("project.corliss")).size() > 0; }));
    ASSERT_NO_FATAL_FAILURE(rename(QStringLiteral("Second")));
    ASSERT_TRUE(QDir(files.path()).mkdir(QStringLiteral("songs")));
    fileAnswers << file("songs/evening");
    chooseInHost("saveProjectAsAction");
    ASSERT_TRUE(waitFor([&] { return QFileInfo(file("songs/evening.corliss")).size() > 0; }));

    ASSERT_NO_FATAL_FAILURE(plainStart());
    EXPECT_TRUE(session->projectLoaded);
    EXPECT_EQ(session->project->path().toStdString(), file("songs/evening.corliss").toStdString());
    EXPECT_TRUE(reopened(QStringLiteral("Second"))) << editName().toStdString();
    keepPicture(session->window, QStringLiteral("project-last-used"));

    QSignalSpy opened(session->window, &HostWindow::projectOpened);
    fileAnswers << file("project.corliss");
    // Should the session count as changed, its changes are given up.
    boxAnswers << QMessageBox::Discard;
    chooseInHost("openProjectAction");
    ASSERT_TRUE(waitFor([&] { return opened.size() == 1; }, 20000)) << "the project did not open";
    boxAnswers.clear();
    EXPECT_TRUE(reopened(QStringLiteral("First"))) << editName().toStdString();
    ASSERT_NO_FATAL_FAILURE(plainStart());
    EXPECT_EQ(session->project->path().toStdString(), file("project.corliss").toStdString());
    EXPECT_TRUE(reopened(QStringLiteral("First"))) << editName().toStdString();

    // Gone: said, with its name; the editor starts empty, and the other
    // project stays as it was.
    const QByteArray evening = fileBytes(file("songs/evening.corliss"));
    const QByteArray first = fileBytes(file("project.corliss"));
    session.reset();
    ASSERT_TRUE(QFile::rename(file("project.corliss"), file("project.moved")));
    ASSERT_NO_FATAL_FAILURE(startDeclining(QString()));
    EXPECT_FALSE(session->projectLoaded);
    EXPECT_TRUE(session->project->lastMessage().contains(file("project.corliss")))
        << session->project->lastMessage().toStdString();
    EXPECT_TRUE(session->project->lastMessage().contains(QLatin1String("not there any more")))
        << session->project->lastMessage().toStdString();
    QTest::qWait(300);
    EXPECT_EQ(windowOf("VoiceEdit"), nullptr) << "the editor did not start empty";
    keepPicture(session->window, QStringLiteral("project-last-used-gone"));

    // Damaged: said, and the file is not written over when the editor ends.
    session.reset();
    EXPECT_EQ(fileBytes(file("songs/evening.corliss")), evening);
    QFile::remove(file("project.corliss"));
    QByteArray damaged = first;
    damaged[damaged.size() / 2] = char(damaged[damaged.size() / 2] ^ 0x5A);
    {
        QFile f(file("project.corliss"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(damaged);
    }
    ASSERT_NO_FATAL_FAILURE(startDeclining(QString()));
    EXPECT_FALSE(session->projectLoaded);
    EXPECT_TRUE(session->project->loadFailed());
    EXPECT_TRUE(session->project->lastMessage().contains(file("project.corliss")))
        << session->project->lastMessage().toStdString();
    QTest::qWait(300);
    EXPECT_EQ(windowOf("VoiceEdit"), nullptr) << "the editor did not start empty";
    session.reset();
    EXPECT_EQ(fileBytes(file("project.corliss")), damaged);
    EXPECT_EQ(fileBytes(file("songs/evening.corliss")), evening);
}

int main(int argc, char** argv)
{
    return e2e::runAll(argc, argv);
}

namespace {

// Every item with a key in the host's and the editor's menu bars, by key.
void itemsByKey(const QString& where, const QList<QAction*>& actions, QMap<QString, QStringList>& out)
{
    for (QAction* a : actions) {
        const QString name = where + QString(a->text()).remove(QLatin1Char('&'));
        for (const QKeySequence& k : a->shortcuts())
            out[k.toString(QKeySequence::PortableText)] << name;
        if (a->menu())
            itemsByKey(name + QStringLiteral(" > "), a->menu()->actions(), out);
    }
}

QStringList g_warnings;
void keepWarning(QtMsgType type, const QMessageLogContext&, const QString& text)
{
    if (type == QtWarningMsg)
        g_warnings << text;
}

} // namespace

// No two items of the running host and editor share a key, and a key
// chooses its item wherever the keyboard is, the menu bar included (after
// Alt): there the toolkit saw two owners of the key and did nothing.
TEST_F(HostSteps, EachKeyHasOneItemAndChoosesItFromTheMenuBarToo)
{
    ASSERT_NO_FATAL_FAILURE(startDeclining(file("project.corliss")));
    QMap<QString, QStringList> byKey;
    itemsByKey(QString(), session->window->menuBar()->actions(), byKey);
    itemsByKey(QString(), session->editorWindow()->menuBar()->actions(), byKey);
    ASSERT_TRUE(byKey.contains(QStringLiteral("Ctrl+1")));
    for (auto it = byKey.cbegin(); it != byKey.cend(); ++it)
        EXPECT_EQ(it.value().size(), 1) << it.key().toStdString() << ": " << it.value().join(", ").toStdString();

    QWidget* library = waitWindow("VoiceLibrary");
    ASSERT_NE(library, nullptr);
    QMdiSubWindow* frame = qobject_cast<QMdiSubWindow*>(library->parentWidget());
    ASSERT_NE(frame, nullptr);
    session->window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(session->window));
    struct Case {
        const char* keyboardOn;
        QWidget* widget;
    };
    const Case cases[] = {{"the menu bar", session->editorWindow()->menuBar()}, {"the workspace", workspace()}};
    for (const Case& c : cases) {
        for (int press = 0; press < 2; ++press) {
            frame->close();
            ASSERT_TRUE(waitFor([&] { return !frame->isVisible(); }));
            c.widget->setFocus(Qt::MenuBarFocusReason);
            ASSERT_TRUE(waitFor([&] { return QApplication::focusWidget() == c.widget; })) << c.keyboardOn;
            g_warnings.clear();
            const QtMessageHandler before = qInstallMessageHandler(keepWarning);
            QTest::keyClick(c.widget, Qt::Key_1, Qt::ControlModifier);
            const bool shown = waitFor([&] { return frame->isVisible(); }, 3000);
            qInstallMessageHandler(before);
            EXPECT_TRUE(shown) << "Ctrl+1 on " << c.keyboardOn << " did not bring the library back, press "
                               << press + 1;
            EXPECT_TRUE(g_warnings.filter(QStringLiteral("mbiguous")).isEmpty())
                << g_warnings.join('\n').toStdString();
        }
    }
}
