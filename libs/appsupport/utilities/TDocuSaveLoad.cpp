/*
 * Runs the file side of a document: choosing a name, asking before changes or files are lost, and
 * calling the subclass to stream the contents. Loading first passes through the discard question,
 * which may itself save, then tests the file, erases the document and streams the new one in. The
 * dirty and saved marks steer these paths: dirty brings up the question, saved lets a save skip
 * the file dialog. Index 0 in the extension list is the default format, and only that format gives
 * the document a file of its own.
 */
#include "TDocuSaveLoad.h"

#include "NS_Utilities.h"

#include <winui/winui.h>

#include <QApplication>
#include <QBuffer>
#include <QDataStream>
#include <QFile>
#include <QFileDialog>
#include <QSaveFile>
#include <QVariant>
#include <QWidget>

#include <cmath>
#include <cstdint>

namespace NS_Utilities {

namespace {

QString tr(const char* text)
{
    return QCoreApplication::translate("NS_Utilities::TDocuSaveLoad", text);
}

QString fileError(const QFileDevice& file)
{
    // The lookup uses Qt's own "QFile" context; text without a translation comes back unchanged.
    return QCoreApplication::translate("QFile", file.errorString().toUtf8().constData());
}

QStringList descriptorFields(const QVariant& descriptor)
{
    return descriptor.toString().split(QLatin1Char(';'), Qt::SkipEmptyParts);
}

// One instance, built on first use, serves every document that has no dialogs of its own set.
TDocuDialogs& builtInDialogs()
{
    static TDocuDialogs dialogs;
    return dialogs;
}

constexpr long kOk = 0;

} // namespace

TDocuDialogs::~TDocuDialogs() = default;

QString TDocuDialogs::getSaveFileName(QWidget* parent, const QString& startWith, const QString& filter,
                                      const QString& caption, QString* selectedFilter)
{
    return QFileDialog::getSaveFileName(parent, caption, startWith, filter, selectedFilter);
}

QString TDocuDialogs::getOpenFileName(QWidget* parent, const QString& directory, const QString& filter,
                                      const QString& caption, QString* selectedFilter)
{
    return QFileDialog::getOpenFileName(parent, caption, directory, filter, selectedFilter);
}

QMessageBox::StandardButton TDocuDialogs::question(QWidget* parent, const QString& caption, const QString& text,
                                                   QMessageBox::StandardButtons buttons)
{
    return WinUI::messageBox(parent, QMessageBox::Question, caption, text, buttons);
}

void TDocuDialogs::critical(QWidget* parent, const QString& caption, const QString& text)
{
    WinUI::messageBox(parent, QMessageBox::Critical, caption, text, QMessageBox::Ok);
}

TDocuSaveLoad::TDocuSaveLoad() = default;
TDocuSaveLoad::~TDocuSaveLoad() = default;

void TDocuSaveLoad::DSL_setDialogs(TDocuDialogs* dialogs)
{
    m_dialogs = dialogs;
}

TDocuDialogs& TDocuSaveLoad::dialogs()
{
    return m_dialogs ? *m_dialogs : builtInDialogs();
}

QWidget* TDocuSaveLoad::widgetOrSelf(QWidget* w)
{
    // This class is no widget, but a subclass may also inherit QWidget; the cross-cast finds that
    // part and gives null otherwise.
    return w ? w : dynamic_cast<QWidget*>(this);
}

QString TDocuSaveLoad::caption(QWidget* w, const QString& fallback) const
{
    const QString kind = DSL_documentKind();
    const QString base = w ? w->window()->windowTitle() : fallback;
    if (base.isEmpty())
        return kind;
    // A window titled "Main" and the kind "Song" give "Main - Song"; with no kind, the title
    // stands alone.
    return kind.isEmpty() ? base : base + QStringLiteral(" - %1").arg(kind);
}

bool TDocuSaveLoad::DSL_documentDirty() const
{
    return m_documentDirty;
}

void TDocuSaveLoad::DSL_setDocumentDirty(bool dirty)
{
    m_documentDirty = dirty;
}

bool TDocuSaveLoad::DSL_documentSaved() const
{
    return m_documentSaved;
}

void TDocuSaveLoad::DSL_setDocumentSaved(bool saved)
{
    m_documentSaved = saved;
}

long TDocuSaveLoad::DSL_loadTest(QDataStream&, int)
{
    return kOk;
}

QString TDocuSaveLoad::DSL_documentKind() const
{
    return QString();
}

QString TDocuSaveLoad::DSL_documentName() const
{
    // The name is made on the first request and kept, so the question and the file dialog show the
    // same one; the first is "Untitled 1".
    if (m_documentName.isEmpty())
        m_documentName = tr("Untitled %1").arg(m_untitledCounter++);
    return m_documentName;
}

void TDocuSaveLoad::DSL_registerExtension(const QString& ext, const QString& description)
{
    // Both lists grow together, so one index finds an extension and its description, and that
    // index is the format number handed to the stream methods. The first registration becomes the
    // default format.
    m_extensions.append(ext);
    m_descriptions.append(description);
}

void TDocuSaveLoad::DSL_replaceExtension(int i, const QString& ext)
{
    // An index outside the list is ignored; the description stays as registered.
    if (i >= 0 && i < m_extensions.size())
        m_extensions[i] = ext;
}

QString TDocuSaveLoad::DSL_prompt() const
{
    QStringList entries;
    // Extension ".abc" described as "Song" becomes "Song( *.abc)"; the ";;" between entries is the
    // separator Qt's file dialogs expect.
    for (int i = 0; i < m_extensions.size(); ++i)
        entries.append(m_descriptions.value(i) + QStringLiteral("( *") + m_extensions[i] + QStringLiteral(")"));
    return entries.join(QStringLiteral(";;"));
}

QString TDocuSaveLoad::DSL_defaultExt() const
{
    return m_extensions.value(0);
}

// Replaces the extension of the name by that of the chosen filter and returns its format number.
// An empty or unmatched filter means the default extension and 0.
int TDocuSaveLoad::DSL_appendExt(QString& name, const QString& selectedFilter) const
{
    // Without a registered format the name is taken as it is.
    if (m_extensions.isEmpty())
        return 0;
    // A dot counts only after the last slash: "/a.b/song" keeps its folder intact, while
    // "/a.b/song.x" is cut to "/a.b/song".
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot >= 0 && dot > name.lastIndexOf(QLatin1Char('/')))
        name.truncate(dot);
    if (!selectedFilter.isEmpty()) {
        for (int i = 0; i < m_extensions.size(); ++i) {
            if (selectedFilter.contains(m_extensions[i], Qt::CaseInsensitive)) {
                name += m_extensions[i];
                return i;
            }
        }
    }
    name += DSL_defaultExt();
    return 0;
}

void TDocuSaveLoad::rememberFile(const QString& fileName)
{
    m_documentFile = fileName;
}

// Gives kOk only when the document may be replaced: it was clean, was saved now, or its changes
// were given up. Callers must stop on any other result.
long TDocuSaveLoad::DSL_discardCurrentDocument(QWidget* w, int)
{
    if (!cancelPopupWidgets())
        return E_ABORT;
    w = widgetOrSelf(w);
    if (!m_documentDirty)
        return kOk;
    const QMessageBox::StandardButton answer =
        dialogs().question(w, caption(w, tr("Save Changes...")), tr("Save changes to ") + DSL_documentName() + QStringLiteral("?"),
                           QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    if (answer == QMessageBox::Yes)
        return DSL_save(w, 0);
    // Dropping the changes also drops the saved mark, so the next save asks for a name.
    if (answer == QMessageBox::No) {
        m_documentDirty = false;
        m_documentSaved = false;
        return kOk;
    }
    return E_ABORT;
}

// Returns E_ABORT when the file dialog is cancelled and E_FAIL when overwriting is refused or
// writing fails; otherwise the result of the subclass's streaming.
long TDocuSaveLoad::DSL_save(QWidget* w, int)
{
    long result = E_FAIL;
    w = widgetOrSelf(w);
    QString name = DSL_documentName();
    QString selectedFilter;

    if (!m_documentSaved) {
        name = dialogs().getSaveFileName(w, name, DSL_prompt(), tr("Choose a filename to save under"), &selectedFilter);
        if (name.isEmpty())
            return E_ABORT;
        // The extension is settled before the existence test, so the question concerns the file
        // that will really be written.
        DSL_appendExt(name, selectedFilter);
        if (QFile::exists(name)) {
            // The old file stays where it is until the new one is complete.
            const QMessageBox::StandardButton answer = dialogs().question(
                w, caption(w, tr("Overwrite File?")),
                tr("A file called %1 already exists. Do you want to overwrite it?").arg(name),
                QMessageBox::Yes | QMessageBox::No);
            if (answer != QMessageBox::Yes) {
                dialogs().critical(w, caption(w, DSL_moduleName()), tr("Document \"%1\" not saved.").arg(name));
                // An empty name ends the save below with the initial E_FAIL.
                name.clear();
            }
        }
    } else if (!m_documentFile.isEmpty()) {
        // A document with a file of its own goes back into that file.
        name = m_documentFile;
    }

    if (name.isEmpty())
        return result;

    // On a name from the dialog this repeats the same replacement and yields the format number;
    // for a remembered file the filter is empty, so the format is 0.
    const int format = DSL_appendExt(name, selectedFilter);
    // Written beside the target and put in its place only when complete, so
    // a failed save leaves the previous file as it was.
    QSaveFile file(name);
    if (!file.open(QIODevice::WriteOnly)) {
        dialogs().critical(w, caption(w, DSL_moduleName()),
                           tr("Could not open '%1' for writing: %2").arg(name, fileError(file)));
        return E_FAIL;
    }
    {
        QDataStream stream(&file);
        result = DSL_saveViaStream(stream, format);
    }
    // Commit runs only after the subclass reports success, and its own failure turns the result
    // into E_FAIL.
    if (result == kOk && !file.commit()) {
        dialogs().critical(w, caption(w, DSL_moduleName()), tr("Document \"%1\" not saved.").arg(name));
        result = E_FAIL;
    } else if (result != kOk) {
        file.cancelWriting();
    }

    if (result != kOk) {
        m_documentDirty = true;
        m_documentSaved = false;
    } else if (format == 0) {
        // A save in another format is an export: the remembered file and the status stay
        // untouched.
        rememberFile(name);
        DSL_updateDocumentStatus(name);
    }
    return result;
}

long TDocuSaveLoad::DSL_saveAs(QWidget* w, int n)
{
    // Without the saved mark, DSL_save shows the file dialog instead of reusing the remembered
    // file.
    m_documentSaved = false;
    return DSL_save(w, n);
}

long TDocuSaveLoad::DSL_okToLoad(QWidget* w, int, QFile& file)
{
    if (file.open(QIODevice::ReadOnly))
        return kOk;
    dialogs().critical(w, caption(w, DSL_moduleName()),
                       tr("Could not open '%1' for reading: %2").arg(file.fileName(), fileError(file)));
    return E_FAIL;
}

long TDocuSaveLoad::DSL_load(QWidget* w, int n)
{
    w = widgetOrSelf(w);
    const bool wasDirty = m_documentDirty;
    long result = DSL_discardCurrentDocument(w, n);
    if (result != kOk)
        return result;

    QString selectedFilter;
    QString name = dialogs().getOpenFileName(w, QString(), DSL_prompt(), tr("Choose a document to load"), &selectedFilter);
    if (name.isEmpty()) {
        // Answering No cleared both marks, so a dirty document becomes dirty again when no file is
        // chosen; one that was saved instead stays clean.
        m_documentDirty = wasDirty && !m_documentSaved;
        return E_ABORT;
    }

    const int format = DSL_appendExt(name, selectedFilter);
    QFile file(name);
    result = DSL_okToLoad(w, n, file);
    // Only negative results count as failure here, as E_FAIL is.
    if (result < 0) {
        m_documentDirty = wasDirty;
        return result;
    }

    long test;
    {
        QDataStream stream(&file);
        test = DSL_loadTest(stream, format);
    }
    // The test has consumed part of the file; loading must start again from the first byte.
    file.reset();
    if (test != kOk) {
        dialogs().critical(w, caption(w, DSL_moduleName()), tr("Different Kinds of Data!"));
        m_documentDirty = wasDirty;
        return E_FAIL;
    }

    // The document is kept until the new one has loaded: a copy of it in the
    // default format comes back when the load fails.
    const bool dirtyBefore = m_documentDirty;
    const bool savedBefore = m_documentSaved;
    QByteArray keep;
    bool kept = false;
    {
        QBuffer buffer(&keep);
        buffer.open(QIODevice::WriteOnly);
        QDataStream stream(&buffer);
        // The copy counts only if the subclass and the stream both report success; otherwise a
        // failed load has nothing to restore.
        kept = DSL_saveViaStream(stream, 0) == kOk && stream.status() == QDataStream::Ok;
    }

    // From here the old contents exist only in the copy. Events are then processed without user
    // input, so nobody can edit the emptied document.
    DSL_eraseCurrentDocument(format);
    if (mainThreadRunning())
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    {
        QDataStream stream(&file);
        result = DSL_loadViaStream(stream, format);
    }
    file.close();

    if (result != kOk) {
        bool restored = false;
        if (kept) {
            // Clears what the failed load left behind before the copy is read back.
            DSL_eraseCurrentDocument(0);
            QBuffer buffer(&keep);
            buffer.open(QIODevice::ReadOnly);
            QDataStream stream(&buffer);
            restored = DSL_loadViaStream(stream, 0) == kOk;
        }
        // A restored document gets its marks back; without one it counts as dirty and unsaved. The
        // load's error is returned either way.
        m_documentDirty = restored ? dirtyBefore : true;
        m_documentSaved = restored ? savedBefore : false;
        return result;
    }
    if (format == 0) {
        rememberFile(name);
        DSL_updateDocumentStatus(name);
    }
    return result;
}

bool TDocuSaveLoad::DSL_checkFileFormat(const QString& kind, const QVariant& descriptor) const
{
    const QStringList fields = descriptorFields(descriptor);
    // The kind is the fourth field, so "a;2.7;b;Song" matches "Song"; with fewer fields nothing
    // matches.
    return fields.size() >= 4 && fields.at(3) == kind;
}

bool TDocuSaveLoad::DSL_checkFileFormat(const float& version, const QVariant& descriptor) const
{
    const QStringList fields = descriptorFields(descriptor);
    if (fields.size() < 4)
        return false;
    bool ok = false;
    float fileVersion = fields.at(1).toFloat(&ok);
    if (!ok)
        fileVersion = 0.0f;
    // Only whole parts are compared: 2.7 in the file matches 2.1, but not 3.0. An unreadable
    // version counts as 0.
    return static_cast<long long>(std::trunc(fileVersion)) == static_cast<long long>(std::trunc(version));
}

} // namespace NS_Utilities
