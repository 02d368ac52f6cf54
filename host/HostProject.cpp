/*
 * Loads and saves one project file through the component's site and keeps the path of the project
 * used last in an INI file. atStart() picks the path, load() reads it, and every save passes
 * through saveTo(), which guards a file that failed to load. load() sets the failure flag and its
 * reason; a successful save or setPath() clears them, so setPath() comes before load() when
 * projects are switched. Questions and failures go out through callbacks, and a question nobody
 * can answer counts as refused.
 */
#include "HostProject.h"

#include "ComponentSite.h"

#include <QFileInfo>
#include <QSettings>

namespace {

const QString kLastProjectKey = QStringLiteral("project/lastUsed");

} // namespace

QString ProjectHistory::last() const
{
    // An empty settings file name turns the history off: nothing is read here and remember()
    // writes nothing.
    if (m_file.isEmpty())
        return QString();
    return QSettings(m_file, QSettings::IniFormat).value(kLastProjectKey).toString();
}

void ProjectHistory::remember(const QString& path)
{
    if (m_file.isEmpty() || path.isEmpty())
        return;
    QSettings s(m_file, QSettings::IniFormat);
    // Stored as an absolute path, so that a run started from another working directory finds the
    // same file.
    s.setValue(kLastProjectKey, QFileInfo(path).absoluteFilePath());
    s.sync();
}

ProjectHistory::Start ProjectHistory::atStart(const QString& given, const QString& fallback) const
{
    if (!given.isEmpty())
        return {given, false};
    const QString used = last();
    // The path is not checked on disk here; load() finds out, and lastUsed makes it tell the user
    // when the file is gone.
    if (!used.isEmpty())
        return {used, true};
    return {fallback, false};
}

HostProject::HostProject(ComponentSite* site, const QString& path) : m_site(site), m_path(path) {}

HostProject::HostProject(ComponentSite* site, const ProjectHistory& history, const ProjectHistory::Start& start)
    : m_site(site), m_path(start.path), m_history(history), m_lastUsed(start.lastUsed)
{
}

void HostProject::say(const QString& message, bool failure)
{
    m_lastMessage = message;
    if (failure && m_report)
        m_report(message);
}

bool HostProject::load()
{
    QString why;
    const HRESULT hr = m_site->loadProject(m_path, &why);
    // S_FALSE is a success code that FAILED() lets through, so the missing file must be caught
    // before the lines that remember the path.
    if (hr == S_FALSE && m_lastUsed) {
        // Nothing is written until the musician saves: no other file is
        // touched, and the name stays theirs to keep or change.
        say(QStringLiteral("The project used last, \"%1\", is not there any more: it was moved or deleted.\n\n"
                           "The editor starts with a new, empty project; Save Project writes it to that name, "
                           "Save Project As... to another.")
                .arg(m_path),
            true);
        return false;
    }
    if (hr == S_FALSE) {
        say(QStringLiteral("New project; it will be saved to \"%1\".").arg(m_path), false);
        // The path enters the history only once a save has made the file.
        return true;
    }
    if (FAILED(hr)) {
        // From here on saveTo() asks before it replaces this file.
        m_loadFailed = true;
        m_loadFailure = why;
        say(QStringLiteral("The project file \"%1\" was not loaded: %2.\n\nThe editor starts with its own "
                           "settings; the file is left as it is.")
                .arg(m_path, why),
            true);
        return false;
    }
    if (m_history)
        m_history->remember(m_path);
    say(QStringLiteral("Project loaded from \"%1\".").arg(m_path), false);
    return true;
}

bool HostProject::save()
{
    return saveTo(m_path, true);
}

bool HostProject::saveAs(const QString& path)
{
    return saveTo(path, true);
}

bool HostProject::saveTo(const QString& path, bool ask)
{
    // Only the file that failed to load may hold work this version could
    // not read; another one the user chose to save over.
    if (path == m_path && m_loadFailed && QFileInfo::exists(m_path)) {
        const QString question =
            QStringLiteral("The project file \"%1\" could not be loaded when the editor started (%2).\n\n"
                           "Saving now replaces what that file holds with the editor's current state.\n\n"
                           "Save over it?")
                .arg(m_path, m_loadFailure);
        // An unattended save, an unset callback and a refusal all end here. It is not told as a
        // failure, so m_report stays silent.
        if (!ask || !m_confirm || !m_confirm(question)) {
            say(QStringLiteral("The project was not saved; \"%1\" is left as it was.").arg(m_path), false);
            return false;
        }
    }
    QString why;
    if (FAILED(m_site->saveProject(path, &why))) {
        say(QStringLiteral("The project was not saved to \"%1\": %2.").arg(path, why), true);
        return false;
    }
    // Changed only after the write succeeded: a failed Save As leaves the project on its old file
    // with its old flags.
    m_path = path;
    m_loadFailed = false;
    m_loadFailure.clear();
    m_lastUsed = false;
    if (m_history)
        m_history->remember(m_path);
    say(QStringLiteral("Project saved to \"%1\".").arg(m_path), false);
    return true;
}

bool HostProject::saveIfChanged(bool ask)
{
    // False also means that there was nothing to save, so callers cannot read it as a failure.
    return changed() && saveTo(m_path, ask);
}

bool HostProject::changed() const
{
    IUnknown* component = m_site->component();
    IPersistStream* persist = nullptr;
    if (!component ||
        FAILED(component->QueryInterface(IID_IPersistStream, reinterpret_cast<void**>(&persist))) || !persist)
        return false;
    // IsDirty() answers S_FALSE for unchanged, which SUCCEEDED() would accept too; hence the
    // comparison with S_OK.
    const bool dirty = persist->IsDirty() == S_OK;
    persist->Release();
    return dirty;
}

bool HostProject::settle()
{
    if (!changed())
        return true;
    if (!m_askToSave)
        return false;
    const QString question =
        QStringLiteral("Save changes to the project \"%1\"?\n\nThe editor's work since the project was last saved "
                       "is lost unless it is saved.")
            .arg(m_path);
    switch (m_askToSave(question)) {
    case Answer::Save:
        // A save that fails or is refused answers false, which keeps the session open.
        return save();
    case Answer::Discard:
        return true;
    case Answer::Cancel:
        break;
    }
    return false;
}

void HostProject::setPath(const QString& path)
{
    m_path = path;
    // With the flag cleared, a missing file is treated by load() as a new project, not as a lost
    // one.
    m_lastUsed = false;
    m_loadFailed = false;
    m_loadFailure.clear();
}
