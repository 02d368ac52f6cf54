#pragma once

// The host's main window: a menu, the area in which the editor component
// shows its page, and a status line that says how the component started.

#include <QMainWindow>

class ComponentSite;

class HostWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit HostWindow(const QString& projectPath);

    // The widget the component's page lives in.
    QWidget* pageArea() const { return m_pageArea; }
    void setSite(ComponentSite* site) { m_site = site; }
    void showStatus(const QString& text);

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
    ComponentSite* m_site = nullptr;
    QString m_projectPath;
    bool m_closing = false;
};
