/*
 * Offers window counts, modifier keys, message boxes, file dialogs and document opening through
 * Qt, each with a replaceable hook. A service first copies its hook under one shared mutex; a hook
 * that is set answers instead of Qt, and otherwise the real call runs. The same mutex guards the
 * remembered folder for file dialogs, which falls back to the working folder.
 */
#include "winui.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMutex>
#include <QMutexLocker>
#include <QUrl>
#include <QWidget>

#include <dlfcn.h>
#include <unistd.h>

namespace WinUI {

namespace {

// The lock, the hooks and the folder are statics inside functions, built on first use, so other
// static objects can call in here whatever the order of initialisation.
QMutex& hookLock()
{
    static QMutex m;
    return m;
}

std::function<int()>& countHook()
{
    static std::function<int()> h;
    return h;
}

std::function<int()>& modifierHook()
{
    static std::function<int()> h;
    return h;
}

std::function<bool(const QString&)>& openHook()
{
    static std::function<bool(const QString&)> h;
    return h;
}

MessageBoxHook& boxHook()
{
    static MessageBoxHook h;
    return h;
}

FileDialogHook& fileHook()
{
    static FileDialogHook h;
    return h;
}

// The copy lets the hook run with the mutex released. The mutex is not recursive, so a hook that
// sets a hook, or calls another service here, would otherwise block itself.
template <class F>
F copyOf(F& f)
{
    QMutexLocker guard(&hookLock());
    return f;
}

} // namespace

int windowHandleCount()
{
    if (auto h = copyOf(countHook()))
        return h();
    // Without a QApplication there are no widgets to count, as in a console process, and the
    // answer is 0.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return 0;
    return static_cast<int>(QApplication::allWidgets().size());
}

void setWindowHandleCountHook(std::function<int()> hook)
{
    QMutexLocker guard(&hookLock());
    countHook() = std::move(hook);
}

int keyboardModifierBits()
{
    if (auto h = copyOf(modifierHook()))
        return h();
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return 0;
    // Asks the window system for the keys held now, not for the state as of the last event Qt
    // handled. Shift and Alt together give 0x100 + 0x400 = 0x500.
    const Qt::KeyboardModifiers m = QGuiApplication::queryKeyboardModifiers();
    int bits = 0;
    if (m & Qt::ShiftModifier)
        bits |= ShiftBit;
    if (m & Qt::ControlModifier)
        bits |= ControlBit;
    if (m & Qt::AltModifier)
        bits |= AltBit;
    return bits;
}

void setKeyboardModifierHook(std::function<int()> hook)
{
    QMutexLocker guard(&hookLock());
    modifierHook() = std::move(hook);
}

bool shellOpen(const QString& path)
{
    // The desktop's handler starts for any path, and only its own window
    // would say the file is missing; a document that is not there fails
    // here, so the caller's message tells the musician.
    if (!QFileInfo(path).isFile())
        return false;
    if (auto h = copyOf(openHook()))
        return h(path);
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

void setShellOpenHook(std::function<bool(const QString&)> hook)
{
    QMutexLocker guard(&hookLock());
    openHook() = std::move(hook);
}

QString moduleFileOf(const void* address)
{
    if (!address) {
        char buf[4096];
        // readlink writes no terminating zero, so the length it returns is what bounds the string.
        const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
        if (n <= 0)
            return QString();
        return QString::fromLocal8Bit(buf, static_cast<int>(n));
    }
    Dl_info info{};
    if (!::dladdr(address, &info) || !info.dli_fname)
        return QString();
    return QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absoluteFilePath();
}

QMessageBox::StandardButton messageBox(QWidget* parent, QMessageBox::Icon icon, const QString& caption,
                                       const QString& text, QMessageBox::StandardButtons buttons,
                                       QMessageBox::StandardButton defaultButton)
{
    if (auto h = copyOf(boxHook()))
        return h(parent, icon, caption, text, buttons);
    QMessageBox box(icon, caption, text, buttons, parent);
    // A default that is not among the buttons is ignored. The hook is not told about the default,
    // so it has to choose an answer by itself.
    if (defaultButton != QMessageBox::NoButton && (buttons & defaultButton)) {
        box.setDefaultButton(defaultButton);
        box.setEscapeButton(defaultButton);
    }
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

void setMessageBoxHook(MessageBoxHook hook)
{
    QMutexLocker guard(&hookLock());
    boxHook() = std::move(hook);
}

QString fileDialog(const FileDialogRequest& request)
{
    if (auto h = copyOf(fileHook()))
        return h(request);
    QFileDialog dialog(request.parent, request.caption, request.directory, request.filter);
    dialog.setObjectName(request.objectName);
    dialog.setAcceptMode(request.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(request.save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    // The callers ask about overwriting themselves.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    // value(0) gives an empty string if the list is empty, the same answer as for a cancelled
    // dialog.
    return dialog.selectedFiles().value(0);
}

void setFileDialogHook(FileDialogHook hook)
{
    QMutexLocker guard(&hookLock());
    fileHook() = std::move(hook);
}

namespace {

QString& folderOfFiles()
{
    static QString folder;
    return folder;
}

} // namespace

QString fileFolder()
{
    QString folder;
    {
        QMutexLocker guard(&hookLock());
        folder = folderOfFiles();
    }
    // Only the copy of the folder is made under the mutex; the disk is asked afterwards, so a slow
    // drive does not hold up the hooks.
    return !folder.isEmpty() && QFileInfo(folder).isDir() ? folder : QDir::currentPath();
}

void setFileFolder(const QString& folder)
{
    QMutexLocker guard(&hookLock());
    folderOfFiles() = folder;
}

} // namespace WinUI
