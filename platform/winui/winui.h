#pragma once

// The few window-system services the libraries need, each with a hook so
// tests can stand in for the desktop.

#include <corliss_export.h>

#include <QMessageBox>
#include <QString>

#include <functional>

class QWidget;

namespace WinUI {

// Modifier bits as the libraries test them.
enum ModifierBits : int { ShiftBit = 0x100, ControlBit = 0x200, AltBit = 0x400 };

// The number of window handles of the process: every widget of the
// application (each one is a window of its own on the platform the limits
// come from). A hook replaces the count in tests.
CORLISS_EXPORT int windowHandleCount();
CORLISS_EXPORT void setWindowHandleCountHook(std::function<int()> hook);

// The keyboard's modifier state as the bits above.
CORLISS_EXPORT int keyboardModifierBits();
CORLISS_EXPORT void setKeyboardModifierHook(std::function<int()> hook);

// Opens a document with the desktop's handler; true on success. A path that
// is not a file fails without asking the handler (the hook stands in for it).
CORLISS_EXPORT bool shellOpen(const QString& path);
CORLISS_EXPORT void setShellOpenHook(std::function<bool(const QString&)> hook);

// The file of the shared object that contains `address`, or of the program
// when it is null. Empty when it cannot be told.
CORLISS_EXPORT QString moduleFileOf(const void* address);

// Message boxes the libraries show: the hook lets tests answer them.
// Answers the button pressed.
using MessageBoxHook = std::function<QMessageBox::StandardButton(
    QWidget* parent, QMessageBox::Icon icon, const QString& caption, const QString& text,
    QMessageBox::StandardButtons buttons)>;
// `defaultButton` is also the answer to Escape when it is one of `buttons`.
CORLISS_EXPORT QMessageBox::StandardButton messageBox(QWidget* parent, QMessageBox::Icon icon,
                                                      const QString& caption, const QString& text,
                                                      QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                                                      QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);
CORLISS_EXPORT void setMessageBoxHook(MessageBoxHook hook);

// The modal file dialogs the libraries show: the hook lets tests choose the
// file. Answers the chosen path, empty when the dialog was cancelled.
struct FileDialogRequest {
    bool save = false;
    QWidget* parent = nullptr;
    QString caption;
    QString directory;   // start folder, or a file to start on
    QString filter;      // ";;"-separated, empty for all files
    QString objectName;  // the dialog's object name; not shown
};
using FileDialogHook = std::function<QString(const FileDialogRequest& request)>;
CORLISS_EXPORT QString fileDialog(const FileDialogRequest& request);
CORLISS_EXPORT void setFileDialogHook(FileDialogHook hook);

// The folder the editor's file dialogs start in: the folder of the last
// file chosen or imported, at first (and after an empty folder is set, or
// when it is gone) the working folder. The working folder itself is the
// host's and stays where the host put it.
CORLISS_EXPORT QString fileFolder();
CORLISS_EXPORT void setFileFolder(const QString& folder);

} // namespace WinUI
