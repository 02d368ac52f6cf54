#include "CForeignWindowWrapper.h"

#include "ForeignX11Link.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMap>
#include <QMdiSubWindow>
#include <QMutex>
#include <QWindow>

namespace {

// Which wrapper a watched window reports to: the last one that took it.
QMap<QObject*, CForeignWindowWrapper*>& windowMap()
{
    static QMap<QObject*, CForeignWindowWrapper*> map;
    return map;
}

Qt::WindowFlags wrapperFlags()
{
    return Qt::Window | Qt::FramelessWindowHint | Qt::CustomizeWindowHint;
}

bool isArrowKey(int key)
{
    return key == Qt::Key_Left || key == Qt::Key_Up || key == Qt::Key_Right || key == Qt::Key_Down;
}

} // namespace

CForeignWindowWrapper::CForeignWindowWrapper(HWND parent, const QPoint* position, const QSize* size,
                                             ActivationCallback callback)
    : QMainWindow(nullptr, wrapperFlags())
{
    QMutexLocker guard(&m_lock);
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_StaticContents);
    setAttribute(Qt::WA_NoSystemBackground);
    setContextMenuPolicy(Qt::PreventContextMenu); // no menu of dock windows
    m_callback = callback;
    mySetParent(parent, position, size, true);
}

CForeignWindowWrapper::~CForeignWindowWrapper()
{
    QMutexLocker guard(&m_lock);
    stopWatching();
    dropForeignWindow();
}

void CForeignWindowWrapper::mySetParent(HWND parent, const QPoint* position, const QSize* size, bool setStyle)
{
    QMutexLocker guard(&m_lock);
    QWidget* host = parent ? QWidget::find(reinterpret_cast<WId>(parent)) : nullptr;
    if (host == this || (host && isAncestorOf(host)))
        return; // a window cannot hold itself

    // Whatever held the wrapper before, it is watched no more.
    stopWatching();
    if (host) {
        dropForeignWindow();
        m_foreignParent = nullptr;
        m_quietHide = true;
        setParent(host);
        QMainWindow::setVisible(false); // until the owner shows it, not with the host
        m_quietHide = false;
        move(0, 0);
        m_hostWidget = host;
        watchHostWindow(host);
        return;
    }

    if (!parent && m_foreignParent)
        hideQuietly();
    if (m_hostWidget) {
        // Leaving a Qt parent: the wrapper is a window of its own again.
        m_hostWidget = nullptr;
        m_quietHide = true;
        setParent(nullptr, wrapperFlags());
        m_quietHide = false;
    }
    if (parent != m_foreignParent)
        dropForeignWindow();
    m_foreignParent = parent;
    if (m_foreignParent && !m_foreignWindow) {
        m_foreignWindow = QWindow::fromWinId(reinterpret_cast<WId>(m_foreignParent));
        if (!m_foreignWindow)
            qWarning("CForeignWindowWrapper: this window system cannot hold us in a foreign window");
    }
    if (m_foreignParent) {
        winId(); // the native window that goes into the foreign one
        m_x11 = ForeignX11Link::attach(reinterpret_cast<quintptr>(m_foreignParent),
                                       [this](bool active) { report(active); });
    }
    if (setStyle && windowHandle()) {
        if (m_foreignParent)
            attachNativeParent();
        else
            detachNativeParent();
    }
    if (m_foreignParent) {
        setGeometry(position ? position->x() : 0, position ? position->y() : 0, size ? size->width() : 0,
                    size ? size->height() : 0);
        raise();
    }
}

void CForeignWindowWrapper::myRemoveParent()
{
    QMutexLocker guard(&m_lock);
    if (!m_foreignParent)
        return;
    if (windowHandle())
        hideQuietly();
    stopWatching();
    detachNativeParent();
}

void CForeignWindowWrapper::setVisible(bool visible)
{
    if (!visible && !m_quietHide)
        emit aboutToHide();
    QMainWindow::setVisible(visible);
}

void CForeignWindowWrapper::keyPressEvent(QKeyEvent* e)
{
    forwardKey(e);
}

void CForeignWindowWrapper::keyReleaseEvent(QKeyEvent* e)
{
    // The host moves its own selection with the arrows on their release.
    if (isArrowKey(e->key()))
        return;
    forwardKey(e);
}

void CForeignWindowWrapper::forwardKey(QKeyEvent* e)
{
    // So that the host's own keys keep working while the user types in here.
    if (m_hostWidget)
        QCoreApplication::postEvent(m_hostWidget, e->clone());
    else if (m_x11)
        m_x11->sendKey(*e);
}

void CForeignWindowWrapper::watchHostWindow(QWidget* host)
{
    // The window whose activation counts: the MDI subwindow that holds the
    // host's widget, else its top-level window.
    QWidget* w = host;
    m_mdi = false;
    if (w->parentWidget()) {
        for (;;) {
            if (qobject_cast<QMdiSubWindow*>(w)) {
                m_mdi = true;
                break;
            }
            if (w->isWindow() || !w->parentWidget())
                break;
            w = w->parentWidget();
        }
    }
    m_subclassed = w;
    windowMap().insert(w, this);
    w->installEventFilter(this);
    if (m_mdi) {
        auto* sub = static_cast<QMdiSubWindow*>(w);
        m_mdiActivation = connect(sub, &QMdiSubWindow::windowStateChanged, this,
                                  [this, sub](Qt::WindowStates before, Qt::WindowStates now) {
                                      const bool was = before.testFlag(Qt::WindowActive);
                                      const bool is = now.testFlag(Qt::WindowActive);
                                      if (was != is && windowMap().value(sub) == this)
                                          report(is);
                                  });
    }
}

void CForeignWindowWrapper::stopWatching()
{
    m_x11.reset();
    if (m_mdiActivation)
        disconnect(m_mdiActivation);
    m_mdiActivation = {};
    if (m_subclassed) {
        m_subclassed->removeEventFilter(this);
        auto it = windowMap().find(m_subclassed.data());
        if (it != windowMap().end() && it.value() == this)
            windowMap().erase(it);
    }
    m_subclassed = nullptr;
    m_mdi = false;
}

bool CForeignWindowWrapper::eventFilter(QObject* watched, QEvent* e)
{
    if (watched != m_subclassed || windowMap().value(watched) != this)
        return QMainWindow::eventFilter(watched, e);
    switch (e->type()) {
    case QEvent::WindowActivate:
        // A subwindow of an MDI area sees its top-level's activation too;
        // its own comes through its window state.
        if (!m_mdi)
            report(true);
        break;
    case QEvent::WindowDeactivate:
        if (!m_mdi)
            report(false);
        break;
    case QEvent::FocusIn:
    case QEvent::MouseButtonPress:
        report(true);
        break;
    default:
        break;
    }
    return QMainWindow::eventFilter(watched, e);
}

void CForeignWindowWrapper::report(bool active)
{
    if (m_callback)
        m_callback(this, active ? 1 : 0);
}

void CForeignWindowWrapper::attachNativeParent()
{
    if (QWindow* own = windowHandle()) {
        if (m_foreignWindow)
            own->setParent(m_foreignWindow);
    }
}

void CForeignWindowWrapper::detachNativeParent()
{
    QWindow* own = windowHandle();
    if (own && m_foreignWindow && own->parent() == m_foreignWindow)
        own->setParent(nullptr);
}

void CForeignWindowWrapper::dropForeignWindow()
{
    // Our window leaves the foreign one first: deleting our handle on it
    // would take its child windows along.
    detachNativeParent();
    delete m_foreignWindow;
    m_foreignWindow = nullptr;
}

void CForeignWindowWrapper::hideQuietly()
{
    m_quietHide = true;
    QMainWindow::setVisible(false);
    m_quietHide = false;
}
