#pragma once

// The project the host keeps for its component: which file it is, whether
// that file was loaded, what the host asks before it writes over a file
// that it could not load (the file may be the user's work that this
// version failed to read), and what it asks before changes that are not
// saved are given up.

#include <QString>

#include <functional>
#include <optional>

class ComponentSite;

// Which project the host used last, kept between runs in the host's
// settings file: the file last loaded or saved. A plain start opens it.
class ProjectHistory {
public:
    explicit ProjectHistory(const QString& settingsFile) : m_file(settingsFile) {}
    // Empty when no project was used yet.
    QString last() const;
    void remember(const QString& path);

    // The project a start opens: the one given on the command line, else
    // the one used last, else `fallback`. `lastUsed` tells the second case.
    struct Start {
        QString path;
        bool lastUsed = false;
    };
    Start atStart(const QString& given, const QString& fallback) const;

private:
    QString m_file;
};

class HostProject {
public:
    HostProject(ComponentSite* site, const QString& path);
    // The project a start opens, remembered in `history` whenever it, or
    // another one later, is loaded or saved.
    HostProject(ComponentSite* site, const ProjectHistory& history, const ProjectHistory::Start& start);

    // Asked before a file that failed to load is written over; true lets
    // the save go on. Unset: the file is never written over.
    void setConfirm(std::function<bool(const QString& question)> confirm) { m_confirm = std::move(confirm); }
    // Every failure, in words, as it happens.
    void setReport(std::function<void(const QString& message)> report) { m_report = std::move(report); }
    enum class Answer { Save, Discard, Cancel };
    // Asked before changes that are not saved are given up. Unset: they
    // are never given up.
    void setAskToSave(std::function<Answer(const QString& question)> ask) { m_askToSave = std::move(ask); }

    // Loads the file at start; a missing file starts a new project. False
    // when the file was there and was not loaded, or when the project used
    // last is not there any more (lastMessage() says so).
    bool load();
    // Saves into the file; true when it was written.
    bool save();
    // Saves into another file, which is the project's from then on.
    bool saveAs(const QString& path);
    // Saves when the editor's state changed since it was loaded or saved;
    // without `ask`, a file that failed to load is not written over.
    bool saveIfChanged(bool ask = true);
    // Whether the editor reports changes since the project was loaded or
    // saved.
    bool changed() const;
    // Before the session is given up (quit, another project): with
    // changes, asks whether to save them. True when the session may go
    // (nothing changed, the changes were saved or the user discarded them);
    // false when the user cancelled or the save failed.
    bool settle();
    // Another file becomes the project, to be loaded by load().
    void setPath(const QString& path);

    const QString& path() const { return m_path; }
    bool loadFailed() const { return m_loadFailed; }
    // The last thing said about the project (a failure or a success).
    const QString& lastMessage() const { return m_lastMessage; }

private:
    void say(const QString& message, bool failure);
    bool saveTo(const QString& path, bool ask);

    ComponentSite* m_site;
    QString m_path;
    std::optional<ProjectHistory> m_history;
    // The file is the one used last: at load its absence is told as well,
    // for the musician expects that project back.
    bool m_lastUsed = false;
    bool m_loadFailed = false;
    QString m_loadFailure;
    QString m_lastMessage;
    std::function<bool(const QString&)> m_confirm;
    std::function<void(const QString&)> m_report;
    std::function<Answer(const QString&)> m_askToSave;
};
