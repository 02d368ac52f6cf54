// The document's file commands: new, open and save of the voice library,
// with the save question before a modified library is replaced, and the
// current file name the toolbar shows.

#include "HalvarIMemAPIQObject.h"

#include "CLibraryFile.h"
#include "CSynthMemory.h"
#include "HalvarIMemAPI.h"
#include "LibraryWaitCursor.h"
#include "SharedSettings.h"

#include <IClientServices.h>
#include <winui/winui.h>

#include <QCoreApplication>
#include <QFileInfo>
#include <QStringList>
#include <QUuid>

namespace {

const QString kLibraryExtension = QStringLiteral("hq1");

} // namespace

void HalvarIMemAPIQObject::setCurrentFileName(const QString& name)
{
    QString stored = name;
    if (!name.isEmpty()) {
        // The name is made absolute here instead of moving the process's
        // current folder, which belongs to the host.
        const QFileInfo info(name);
        // An extension of any case counts as the library's: where file
        // names tell cases apart, rewriting it would send the next save to
        // a file other than the one opened.
        if (info.suffix().compare(kLibraryExtension, Qt::CaseInsensitive) != 0) {
            QString folder = info.absolutePath();
            if (!folder.endsWith(QLatin1Char('/')))
                folder += QLatin1Char('/');
            stored = folder + info.baseName() + QLatin1Char('.') + kLibraryExtension;
        } else {
            stored = info.absoluteFilePath();
        }
    }
    m_currentFileName = stored;
    emit currentFileNameChanged(m_currentFileName);
}

const QString& HalvarIMemAPIQObject::getCurrentFileName() const
{
    return m_currentFileName;
}

void HalvarIMemAPIQObject::promptSaveChanges(TODO_ITEM todo)
{
    if (!m_libraryDirty)
        return;
    static const QString title = QCoreApplication::translate("@default", "Voice Library");
    static const QString question = QCoreApplication::translate("@default", "Save the modified Voice Library?");
    const QMessageBox::StandardButton answer =
        WinUI::messageBox(topLevelWidget(), QMessageBox::Warning, title, question,
                          QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    if (answer == QMessageBox::Yes) {
        // The save dialog calls fileSave, which then carries out the command.
        if (IClientServices* services = clientServices()) {
            m_todo = todo;
            const QUuid dialogs = GUID_DialogsAddOn.toQUuid();
            QWidget* w = nullptr;
            services->openEditor(&dialogs, 15, &w, nullptr, true);
        }
    } else if (answer == QMessageBox::No) {
        m_libraryDirty = false;
    }
}

void HalvarIMemAPIQObject::fileNew()
{
    promptSaveChanges(TODO_NEW);
    if (m_libraryDirty)
        return;
    {
        LibraryWaitCursor cursor;
        if (HalvarIMemAPI* s = server())
            s->resetDocument();
        NotifyAll();
    }
    m_libraryDirty = false;
    // Clean as a library, but no longer the one the project holds.
    DSL_setDocumentDirty(true);
    emit newDoc();
    setCurrentFileName(QString());
}

void HalvarIMemAPIQObject::fileOpen(const QString& name, const bool)
{
    CSynthMemory* synth = memory();
    if (!synth)
        return;
    m_fileToOpen = name;
    promptSaveChanges(TODO_OPEN);
    if (m_libraryDirty)
        return;
    m_todo = TODO_NOTHING;
    LibraryWaitCursor cursor;
    const QString openError = QCoreApplication::translate("@default", "Error opening file");
    const int type = CLibraryFile::fileTypeOfName(name);
    if (type < 0 || type > 5) {
        errorBox(openError);
        return;
    }
    if (type == 5) {
        if (synth->openLibraryFile(name)) {
            // Clean as a library, but no longer the one the project holds.
            DSL_setDocumentDirty(true);
            NotifyAll();
            setCurrentFileName(name);
            emit voiceLibraryOpened();
            reportShortLibrary(name, synth->openShortfall());
        } else {
            errorBox(openError);
        }
        flush(false);
        CloseUnwantedEditorWindows();
        emit editBufferLoaded(-1, -1);
        return;
    }
    bool approximate = false;
    if (!convertImportFile(name, &approximate))
        return;
    markLibraryChanged();
    NotifyAll();
    setCurrentFileName(name);
    loadToEditBuffer(0, 0, false);
    emit voiceLibraryOpened();
    if (approximate)
        reportApproximateConversion(name);
}

void HalvarIMemAPIQObject::reportApproximateConversion(const QString& name)
{
    // The import window says so beside the file's name; opened as the
    // library, the file has no window, so the same line comes as a message.
    const QString text = QFileInfo(name).fileName() + QLatin1Char('\n') +
                         QCoreApplication::translate("@default", "Waves and envelope times converted approximately.");
    WinUI::messageBox(topLevelWidget(), QMessageBox::Information,
                      QCoreApplication::translate("@default", "Corliss Editor"), text, QMessageBox::Ok);
}

void HalvarIMemAPIQObject::reportShortLibrary(const QString& name, const LibraryShortfall& shortfall)
{
    // A file cut short opens with what it holds; saving it would write the
    // empty banks, so the musician hears of them once, here.
    if (!shortfall.isShort())
        return;
    QStringList banks;
    for (const auto& [bank, voice] : shortfall.banks) {
        QString text = bankName(static_cast<short>(bank)).trimmed();
        if (text.isEmpty())
            text = QCoreApplication::translate("@default", "Bank %1").arg(bank + 1);
        if (voice > 0)
            text = QCoreApplication::translate("@default", "%1 from voice %2 on").arg(text).arg(voice + 1);
        banks << text;
    }
    const QString text = QCoreApplication::translate(
        "@default", "The file \"%1\" is shorter than a voice library: it holds %2 of %3 bytes.\n"
                    "These banks are not in it and were left empty: %4.")
                             .arg(QFileInfo(name).fileName())
                             .arg(shortfall.fileBytes)
                             .arg(shortfall.libraryBytes)
                             .arg(banks.join(QStringLiteral(", ")));
    WinUI::messageBox(topLevelWidget(), QMessageBox::Warning,
                      QCoreApplication::translate("@default", "Corliss Editor"), text, QMessageBox::Ok);
}

void HalvarIMemAPIQObject::fileSave(const QString& name)
{
    bool saved = false;
    {
        LibraryWaitCursor cursor;
        CSynthMemory* synth = memory();
        saved = synth && synth->saveLibraryFile(name);
    }
    if (saved) {
        m_libraryDirty = false;
        emit voiceLibrarySaved();
        setCurrentFileName(name);
    } else {
        errorBox(QCoreApplication::translate("@default", "Error saving file"));
    }
    const TODO_ITEM todo = m_todo;
    m_todo = TODO_NOTHING;
    if (todo == TODO_NEW)
        fileNew();
    else if (todo == TODO_OPEN)
        fileOpen(m_fileToOpen, false);
}
