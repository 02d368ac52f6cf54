#pragma once

// The host's main window: a menu, the area in which the editor component
// shows its page, and a status line that says how the component started.

#include <QMainWindow>

class ComponentSite;
class HostProject;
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

signals:
    // The user closed the window: the host shuts the component down.
    void closing();

protected:
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private slots:
    void saveProject();

private:
    QWidget* m_pageArea;
    QLabel* m_status;
    ComponentSite* m_site = nullptr;
    HostProject* m_project = nullptr;
    QString m_projectPath;
    bool m_closing = false;
};
