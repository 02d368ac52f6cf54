#pragma once

// A main window that lives inside a window of the host: the host's property
// page. Lent a Qt widget (the host's window is one of ours), the wrapper
// becomes its ordinary child, watches the window that holds it for
// activation and forwards the keys typed in it to the host's widget; lent a
// native window of another toolkit, it makes its own native window a child of
// that window as far as the window system lets us, and under X watches the
// host's top-level window for activation and sends it the keys typed here.

#include <com/com.h>
#include <corliss_export.h>

#include <QMainWindow>
#include <QMetaObject>
#include <QPointer>
#include <QRecursiveMutex>

#include <memory>

class ForeignX11Link;
class QWindow;

class CORLISS_EXPORT CForeignWindowWrapper : public QMainWindow
{
    Q_OBJECT
public:
    // Called with (wrapper, active) when the host's window is activated or
    // deactivated.
    typedef void (*ActivationCallback)(QObject* wrapper, int active);

    CForeignWindowWrapper(HWND parent, const QPoint* position, const QSize* size, ActivationCallback callback);
    ~CForeignWindowWrapper() override;

    // Attaches the wrapper to `parent` (a Qt widget's window, a foreign
    // window, or none to detach and hide it).
    void mySetParent(HWND parent, const QPoint* position, const QSize* size, bool setStyle);
    // Takes the wrapper out of its foreign window, keeping the parent
    // recorded so that it can be attached again.
    void myRemoveParent();

    // Hiding tells the owner first.
    void setVisible(bool visible) override;

signals:
    void aboutToHide();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void watchHostWindow(QWidget* host);
    void stopWatching();
    void report(bool active);
    void forwardKey(QKeyEvent* e);
    void attachNativeParent();
    void detachNativeParent();
    void dropForeignWindow();
    void hideQuietly();

    HWND m_foreignParent = nullptr;         // a window of another toolkit
    QWindow* m_foreignWindow = nullptr;     // our handle on it, when the platform offers one
    std::unique_ptr<ForeignX11Link> m_x11;  // its top-level watched, under X
    QPointer<QWidget> m_hostWidget;          // the lent Qt widget
    QPointer<QWidget> m_subclassed;          // the window watched for activation
    bool m_mdi = false;                      // m_subclassed is a subwindow of an MDI area
    QMetaObject::Connection m_mdiActivation;
    ActivationCallback m_callback = nullptr;
    bool m_quietHide = false;                // hides of our own reparenting do not tell the owner
    QRecursiveMutex m_lock;
};
