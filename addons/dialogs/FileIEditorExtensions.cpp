/*
 * Carries out one File command per object: execute() branches on the mode given at construction,
 * gathers a path where one is needed and passes the request on. The handover goes through the
 * memory API, which links this object's signal to a slot for a single emission and unlinks it
 * again, so setMemAPI() has to come before execute(). Saving funnels into saveTo(), which both the
 * plain save and the save-as path use. An empty path means "nothing to do" all along the way,
 * whether it comes from a cancelled dialog or an unusable name.
 */
#include "FileIEditorExtensions.h"

#include <AddOnSupport.h>
#include <IHalvarVoiceData.h>
#include <IMemAPI.h>
#include <winui/winui.h>

#include <QCoreApplication>
#include <QFileInfo>
#include <QWidget>

namespace {

const char* const kOpenFilter =
    "Corliss Voice Editor Files (*.hq1);;HALVAR-RACK Nimbus Voice Editor Files (*.hq2);;HALVAR Nimbus & "
    "Ruskin/Tolliver Voice Editor Files (*.hq3);;HALVAR-RACK Voice Editor Files (*.hq4);;Brenna Voice Editor "
    "Files (*.hq5);;HALVAR Voice Editor Files (*.hq6);;Corliss Multi Part Editor Files(*.hq7);;All Files (*.*)";
const char* const kSaveFilter = "Corliss Voice Editor Files (*.hq1)";
// Kept in lower case, because saveFileName() compares it with the lower-cased suffix.
const QString kLibraryExtension = QStringLiteral(".hq1");

QString trDefault(const char* text)
{
    return QCoreApplication::translate("@default", text);
}

// Every file dialog of the editor starts in one folder, which a chosen
// file moves to its own folder (the import window moves it too). It stands
// in for the working folder, which stays the host's.
QString chooseFile(const WinUI::FileDialogRequest& request)
{
    // A cancelled dialog gives an empty path and leaves the shared folder as it was.
    const QString path = WinUI::fileDialog(request);
    if (!path.isEmpty())
        WinUI::setFileFolder(QFileInfo(path).absolutePath());
    return path;
}

} // namespace

FileIEditorExtensions::FileIEditorExtensions(TFileCommandMode mode, IGenericEditorPluginInterface* addOn,
                                             QObject* parent)
    : QObject(parent), m_addOn(addOn), m_mode(mode)
{
}

// A null add-on is still written to *out, but the result is then E_FAIL, so callers can go by the
// return value.
HRESULT FileIEditorExtensions::plugin(IGenericEditorPluginInterface** out)
{
    if (!out)
        return E_FAIL;
    *out = m_addOn;
    return m_addOn ? S_OK : E_FAIL;
}

// Returns S_OK even when the user cancels or no memory API was set; the result does not tell
// whether a file was touched. The object deletes itself on every path, so a caller must not hold
// on to it.
HRESULT FileIEditorExtensions::execute()
{
    if (m_memAPI) {
        switch (m_mode) {
        case ModeOpenLibrary:
            openFile(false);
            break;
        case ModeOpenVoiceFile:
            openFile(true);
            break;
        case ModeSave:
            save();
            break;
        case ModeSaveAs:
            saveAs();
            break;
        case ModeNew:
            // The leading 1 and 2 are the codes Qt's SLOT and SIGNAL macros put before a
            // signature. The last argument links with true and unlinks with false; without the
            // second call a later command object's request would not be the only link left.
            m_memAPI->MAPI_slotSignal("1fileNew()", this, "2fileNew()", true);
            emit fileNew();
            m_memAPI->MAPI_slotSignal("1fileNew()", this, "2fileNew()", false);
            break;
        }
    }
    deleteLater();
    return S_OK;
}

QWidget* FileIEditorExtensions::parentWindow() const
{
    return qobject_cast<QWidget*>(parent());
}

// The flag travels with the path to the receiving slot, and here it also picks the dialog's title
// and drops the file filter for voice files.
void FileIEditorExtensions::openFile(bool voiceFile)
{
    WinUI::FileDialogRequest request;
    request.parent = parentWindow();
    request.caption = trDefault("Choose a File to Open");
    request.directory = WinUI::fileFolder();
    request.filter = voiceFile ? QString() : QString::fromLatin1(kOpenFilter);
    request.objectName = voiceFile ? trDefault("Open Voice Editor File") : trDefault("Open Multi Part Editor File");
    const QString path = chooseFile(request);
    if (path.isEmpty())
        return;
    const char* slot = "1fileOpen(const QString&, const bool)";
    const char* signal = "2fileOpen(const QString&, const bool)";
    m_memAPI->MAPI_slotSignal(slot, this, signal, true);
    emit fileOpen(path, voiceFile);
    m_memAPI->MAPI_slotSignal(slot, this, signal, false);
}

// A document that already has a file name is written there without a question; one without a name
// goes through save-as.
void FileIEditorExtensions::save()
{
    IHalvarVoiceData* data = NS_AddOn::voiceData(m_memAPI);
    if (!data)
        return;
    const QString current = data->getCurrentFileName();
    if (current.isEmpty())
        saveAs();
    else
        saveTo(current, false);
}

void FileIEditorExtensions::saveAs()
{
    saveTo(askSaveFileName(), true);
}

// Examples: "/a/song" becomes "/a/song.hq1"; "/a/song.hq3" keeps its first 11 - 3 - 1 = 7
// characters and becomes "/a/song.hq1"; "/a/song." has an empty suffix and also becomes
// "/a/song.hq1". A name such as ".hq1" has nothing before its first dot and gives a null string.
QString FileIEditorExtensions::saveFileName(const QString& chosen)
{
    const QFileInfo info(chosen);
    const QString fileName = info.fileName();
    if (fileName.section(QLatin1Char('.'), 0, 0).isEmpty())
        return QString();
    // Tested on the file name alone, so a dot in a folder name does not count as an extension.
    if (!fileName.contains(QLatin1Char('.')))
        return chosen + kLibraryExtension;
    // The document names every library it holds ".hq1" and opens files by
    // their extension: a library written under another one would be shown
    // and saved next time under a name other than the file's. The name is
    // therefore given the library's extension in place of the typed one.
    const QString suffix = info.suffix();
    // The comparison ignores case, so "Song.HQ1" is kept exactly as typed.
    if (QLatin1Char('.') + suffix.toLower() == kLibraryExtension)
        return chosen;
    return chosen.left(chosen.size() - suffix.size() - 1) + kLibraryExtension;
}

QString FileIEditorExtensions::askSaveFileName()
{
    IHalvarVoiceData* data = NS_AddOn::voiceData(m_memAPI);
    if (!data)
        return QString();
    const QString current = data->getCurrentFileName();
    WinUI::FileDialogRequest request;
    request.save = true;
    request.parent = parentWindow();
    request.caption = trDefault("Choose a filename to save under");
    request.directory = current.isEmpty() ? WinUI::fileFolder() : current;
    request.filter = QString::fromLatin1(kSaveFilter);
    request.objectName = trDefault("Save Multi Part Editor Information");
    return saveFileName(chooseFile(request));
}

void FileIEditorExtensions::saveTo(const QString& path, bool askOverwrite)
{
    if (path.isEmpty())
        return;
    // The test uses the final name: if "a.hq3" was typed, it is "a.hq1" that would be overwritten
    // and that the question names. Anything but Yes, including closing the box, abandons the save.
    if (askOverwrite && QFileInfo::exists(path)) {
        const QMessageBox::StandardButton answer = WinUI::messageBox(
            parentWindow(), QMessageBox::Warning, trDefault("Corliss Editor"),
            trDefault("Overwrite \n'%1'?").arg(QFileInfo(path).absoluteFilePath()), QMessageBox::Yes | QMessageBox::No,
            QMessageBox::No);
        if (answer != QMessageBox::Yes)
            return;
    }
    m_memAPI->MAPI_slotSignal("1fileSave(const QString&)", this, "2fileSave(const QString&)", true);
    emit fileSave(path);
    m_memAPI->MAPI_slotSignal("1fileSave(const QString&)", this, "2fileSave(const QString&)", false);
}
