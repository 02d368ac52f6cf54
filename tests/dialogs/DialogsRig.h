/*
 * Runs the add-on against a working core while the questions it would put to a user are answered
 * from lists that the test fills beforehand. The desktop hooks record what was asked and hand out
 * the next queued answer, so a test queues answers, triggers the code, then reads the records. The
 * hooks capture the script's address, so its destructor takes them back. Script, core and library
 * are built in that order and destroyed in reverse, which keeps the hooks in place until the other
 * two are gone.
 */
#pragma once

// The dialogs add-on's real library on a real core, with the desktop's
// file dialogs and message boxes answered by the test.

#include "Wait.h"

#include <AddOnRig.h>

#include <IMemAPI.h>
#include <winui/winui.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>

namespace dialogstest {

// What the file dialogs and message boxes were asked, and how they answer.
struct DesktopScript {
    DesktopScript()
    {
        WinUI::setFileDialogHook([this](const WinUI::FileDialogRequest& r) {
            fileRequests.append(r);
            // With no answer queued the empty path stands for a cancelled dialog.
            return fileAnswers.isEmpty() ? QString() : fileAnswers.takeFirst();
        });
        WinUI::setMessageBoxHook([this](QWidget*, QMessageBox::Icon, const QString& caption, const QString& text,
                                        QMessageBox::StandardButtons) {
            boxes.append(caption + QLatin1Char('|') + text);
            return boxAnswers.isEmpty() ? QMessageBox::No : boxAnswers.takeFirst();
        });
        WinUI::setShellOpenHook([this](const QString& path) {
            opened.append(path);
            return true;
        });
    }
    ~DesktopScript()
    {
        WinUI::setFileDialogHook(nullptr);
        WinUI::setMessageBoxHook(nullptr);
        WinUI::setShellOpenHook(nullptr);
    }

    QList<WinUI::FileDialogRequest> fileRequests;
    QStringList fileAnswers;
    QStringList boxes;
    QList<QMessageBox::StandardButton> boxAnswers;
    QStringList opened;
};

inline const char* const kDialogsLibrary = "corliss_tlm21_editor_dialogs_addon";

class DialogsFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(core.ready());
        ASSERT_NE(lib.plugin(), nullptr) << lib.error().toStdString();
        ASSERT_EQ(lib->initialise(core.memAPI(), &core.services), S_OK);
        m_before = QApplication::topLevelWidgets();
    }
    void TearDown() override
    {
        // Windows the test left go before the core does.
        QList<QPointer<QWidget>> left;
        // Deleting one window can take another in the list with it; its QPointer is then null and
        // the delete does nothing.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (!m_before.contains(w))
                left.append(w);
        for (const QPointer<QWidget>& w : left)
            delete w.data();
        // Windows that called deleteLater() go now as well, while the core still exists.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // createEditor through the interface, with its answer.
    QWidget* create(int number, HRESULT* hr = nullptr)
    {
        // A value no call returns on purpose, so a code left unwritten shows up in the checks.
        HRESULT out = 12345;
        QWidget* w = lib->createEditor(number, &out);
        if (hr)
            *hr = out;
        if (w)
            if (IEditorExtensions* ext = lib->editorExtensions(w, nullptr))
                ext->setMemAPI(core.memAPI());
        return w;
    }

    DesktopScript desktop;
    testsupport::CoreRig core;
    testsupport::AddOnLibrary lib{QString::fromLatin1(kDialogsLibrary)};

private:
    QList<QWidget*> m_before;
};

} // namespace dialogstest
