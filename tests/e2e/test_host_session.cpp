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

int main(int argc, char** argv)
{
    return e2e::runAll(argc, argv);
}
