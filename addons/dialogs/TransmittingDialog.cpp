/*
 * Shows a modal progress bar during a bulk transmission and closes it at 100. execute() starts the
 * send with a signal linked to the document, while transmit() leaves the start to a virtual hook.
 * Both link before starting, wait only if the transmission is still open, then unlink and delete
 * the dialog. Progress reported on another thread is carried to the GUI thread by an event.
 */
#include "TransmittingDialog.h"

#include <CAppServer.h>
#include <IMemAPI.h>
#include <NS_Utilities.h>
#include <TMarshallEvent.h>

#include <QApplication>
#include <QCloseEvent>
#include <QPointer>
#include <QProgressBar>

namespace {

const char* const kProgressSignal = "2bulkProgressChanged(int)";
const char* const kProgressSlot = "1setProgress(int)";

// Runs when the posted event is handled. The cast turns down a null target or one of another
// class.
void progressOnGuiThread(QObject* target, int value)
{
    if (auto* dialog = qobject_cast<TransmittingDialog*>(target))
        dialog->setProgress(value);
}

} // namespace

TransmittingDialog::TransmittingDialog(QWidget* parent, const char* name, bool modal, Qt::WindowFlags flags)
    : QDialog(parent, flags)
{
    setObjectName(QLatin1String(name ? name : "TransmittingDialog"));
    setModal(modal);
    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("TransmitProgressBar"));
    m_progress->setGeometry(20, 24, 300, 26);
    m_progress->setRange(0, 100);
    m_progress->setValue(20);
    languageChange();
    resize(minimumSizeHint().expandedTo(QSize(340, 77)));
}

void TransmittingDialog::languageChange()
{
    setWindowTitle(tr("Transmitting bulk data....."));
}

void TransmittingDialog::runUnlessDone()
{
    // A 100 that arrives inside the start call has already closed the window; a modal loop begun
    // after it would have nothing to end it.
    if (!m_completed && !m_notStarted)
        exec();
}

// The dialog must be created with new, as every path that leaves it alive ends in deleteLater().
void TransmittingDialog::execute()
{
    QPointer<TransmittingDialog> self(this);
    setFixedSize(size());
    IMemAPI* api = memAPI();
    if (api) {
        api->MAPI_slotSignal("1sendMultiBulk()", this, "2startBulkTransfer()", true);
        api->MAPI_signalSlot(kProgressSignal, this, kProgressSlot, true);
        m_progress->setValue(0);
        m_closeAllowed = false;
        m_completed = false;
        // The links are in place and the flags reset by now, so a completion inside this call is
        // not lost.
        emit startBulkTransfer();
        if (self)
            runUnlessDone();
        // Destroyed during the modal run: neither members nor links may be touched through this
        // any more.
        if (!self)
            return;
        api->MAPI_slotSignal("1sendMultiBulk()", this, "2startBulkTransfer()", false);
        api->MAPI_signalSlot(kProgressSignal, this, kProgressSlot, false);
    }
    if (self)
        deleteLater();
}

void TransmittingDialog::transmit()
{
    if (!NS_Utilities::mainThreadRunning())
        return;
    QPointer<TransmittingDialog> self(this);
    IMemAPI* api = memAPI();
    if (api) {
        api->MAPI_signalSlot(kProgressSignal, this, kProgressSlot, true);
        m_progress->setValue(0);
        m_closeAllowed = false;
        m_completed = false;
        m_notStarted = false;
        startTransmit();
        if (self)
            runUnlessDone();
        if (!self)
            return;
        api->MAPI_signalSlot(kProgressSignal, this, kProgressSlot, false);
    }
    if (self)
        deleteLater();
}

void TransmittingDialog::setProgress(int value)
{
    if (!NS_Utilities::mainThreadRunning()) {
        // Without a dispatcher the value is dropped. Otherwise the event belongs to Qt's queue,
        // which deletes it after delivery.
        if (QObject* dispatcher = CAppServer::MS())
            QApplication::postEvent(dispatcher, new TMarshallEvent(this, progressOnGuiThread, value));
        return;
    }
    m_progress->setValue(value);
    if (value == 100) {
        // Set before close(), since closeEvent() ignores the request while it is false.
        m_closeAllowed = true;
        m_completed = true;
        close();
    }
}

void TransmittingDialog::closeEvent(QCloseEvent* e)
{
    if (!NS_Utilities::mainThreadRunning() || isHidden())
        return;
    if (m_closeAllowed)
        QDialog::closeEvent(e);
    else
        e->ignore();
}
