#pragma once

// The host's main window: a menu, the area in which the editor component
// shows its page, and a status line that says how the component started.

#include <QKeySequence>
#include <QMainWindow>

class ComponentSite;
class HostProject;
class QAction;
class QLabel;

class HostWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit HostWindow(const QString& projectPath);

    // The widget the component's page lives in.
    QWidget* pageArea() const { return m_pageArea; }
    void setSite(ComponentSite* site) { m_site = site; }
    // The project that Save writes; its failures and questions go to
    // message boxes of this window.
    void setProject(HostProject* project);
    // The status line keeps its text until the next call (a menu's hints
    // do not erase it).
    void showStatus(const QString& text);
    QString statusText() const;
    // A failure the user must see, in a message box; it stays in the
    // status line too.
    void showProblem(const QString& text);

    // Gives up every shortcut of the Project menu that the component's
    // menus use: the component's own commands keep their keys.
    void yieldShortcuts();
    // Closes without a question, as a run that nobody attends ends: the
    // changes are saved, but never over a file that failed to load.
    void closeUnattended();

    // Opens another project: asks about the changes first, then lets the
    // user choose the file; a file that is not a project is refused and the
    // open project stays.
    void openProject();

signals:
    // The window closes for good: the host shuts the component down.
    void closing();
    // Another project was opened (the component was started anew on it).
    void projectOpened();

protected:
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private slots:
    void saveProject();
    void saveProjectAs();

private:
    QAction* addProjectAction(const char* objectName, const QString& text, const QKeySequence& keys);
    void reopenOn(const QString& path);

    QWidget* m_pageArea;
    QLabel* m_status;
    ComponentSite* m_site = nullptr;
    HostProject* m_project = nullptr;
    QString m_projectPath;
    QList<QAction*> m_projectActions;
    bool m_closing = false;
    bool m_unattended = false;
};
