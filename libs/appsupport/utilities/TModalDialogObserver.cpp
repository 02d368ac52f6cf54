/*
 * Reports whether a modal dialog is open and rejects the topmost one through a call queued on the
 * event loop.
 */
#include "TModalDialogObserver.h"

#include "NS_Utilities.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>

TModalDialogObserver::TModalDialogObserver(QObject* parent)
    : QObject(parent)
{
}

QObject* TModalDialogObserver::qObject()
{
    return this;
}

bool TModalDialogObserver::moreProcessingNeeded() const
{
    return qobject_cast<QApplication*>(QCoreApplication::instance()) && QApplication::activeModalWidget();
}

void TModalDialogObserver::cancelAllDialogs()
{
    if (!NS_Utilities::mainThreadRunning() || !qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;
    // The dialog is also the timer's context, so the queued reject is dropped if the dialog is
    // destroyed first.
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal)
        return;
    // Not from inside whatever called us: the dialog may be mid-event.
    QTimer::singleShot(0, modal, [modal] { QMetaObject::invokeMethod(modal, "reject"); });
}
