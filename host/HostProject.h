#pragma once

// The project the host keeps for its component: which file it is, whether
// that file was loaded, and what the host asks before it writes over a file
// that it could not load (the file may be the user's work that this
// version failed to read).

#include <QString>

#include <functional>

class ComponentSite;

class HostProject {
public:
    HostProject(ComponentSite* site, const QString& path);

    // Asked before a file that failed to load is written over; true lets
    // the save go on. Unset: the file is never written over.
    void setConfirm(std::function<bool(const QString& question)> confirm) { m_confirm = std::move(confirm); }
    // Every failure, in words, as it happens.
    void setReport(std::function<void(const QString& message)> report) { m_report = std::move(report); }

    // Loads the file at start; a missing file starts a new project. False
    // when the file was there and was not loaded.
    bool load();
    // Saves into the file; true when it was written.
    bool save();
    // Saves when the editor's state changed since it was loaded or saved.
    bool saveIfChanged();

    const QString& path() const { return m_path; }
    bool loadFailed() const { return m_loadFailed; }
    // The last thing said about the project (a failure or a success).
    const QString& lastMessage() const { return m_lastMessage; }

private:
    void say(const QString& message, bool failure);

    ComponentSite* m_site;
    QString m_path;
    bool m_loadFailed = false;
    QString m_loadFailure;
    QString m_lastMessage;
    std::function<bool(const QString&)> m_confirm;
    std::function<void(const QString&)> m_report;
};
