/*
 * Runs one transmission behind a progress bar: connects the document's progress and error signals,
 * starts the send, waits in exec() and then takes the connections down. The document drives the
 * end through setProgress or setSendError, which set m_finished and close the window, and this may
 * happen before exec() is reached. A run finishes by scheduling the window's deletion, so an
 * instance serves for one run only.
 */
#include "TransmittingDialog.h"

#include <AddOnSupport.h>
#include <IMemAPI.h>

#include <QCloseEvent>
#include <QPointer>
#include <QProgressBar>

TransmittingDialog::TransmittingDialog(QWidget* parent, const char* name, bool modal, Qt::WindowFlags flags)
    : QDialog(parent, flags)
{
    setObjectName(name ? QString::fromLatin1(name) : QStringLiteral("TransmittingDialog"));
    setModal(modal);
    TransmitProgressBar = new QProgressBar(this);
    TransmitProgressBar->setObjectName(QStringLiteral("TransmitProgressBar"));
    TransmitProgressBar->setGeometry(30, 30, 300, 31);
    TransmitProgressBar->setRange(0, 100);
    TransmitProgressBar->setValue(20);
    languageChange();
    resize(QSize(340, 77).expandedTo(minimumSizeHint()));
}

void TransmittingDialog::languageChange()
{
    setWindowTitle(tr("Transmitting bulk data....."));
}

void TransmittingDialog::transmit()
{
    IMemAPI* api = memAPI();
    if (!api)
        return;
    // Events run inside exec(), so the document or this window may be gone afterwards; both are
    // guarded before either is used again.
    QPointer<QObject> document(api->MAPI_qself());
    QPointer<TransmittingDialog> self(this);
    // The leading 2 and 1 are the codes Qt's SIGNAL and SLOT macros put before a signature.
    // Connecting comes before the start, since progress or an error can already arrive inside it.
    api->MAPI_signalSlot("2bulkProgressChanged(int)", this, "1setProgress(int)", true);
    api->MAPI_signalSlot("2bulkSendErrorOccurred(int)", this, "1setSendError(int)", true);
    TransmitProgressBar->setValue(0);
    m_refusedNumber = 0;
    m_refusedName.clear();
    m_transmission.begin();
    m_finished = false;
    if (startTransmission()) {
        // Not when it ended inside the start (a refusal of its first message).
        if (self && !m_finished)
            exec();
    } else if (self) {
        // A refusal number above 0 means that startTransmission called refuse(); with 0 there was
        // simply nothing to send, and no message is shown.
        m_transmission.end();
        if (m_refusedNumber > 0)
            NS_AddOn::warnVoiceNotSent(parentWidget(), m_refusedNumber, m_refusedName);
    }
    if (!self)
        return;
    // A destroyed document has taken its connections along, and api would point to nothing valid.
    if (document) {
        api->MAPI_signalSlot("2bulkProgressChanged(int)", this, "1setProgress(int)", false);
        api->MAPI_signalSlot("2bulkSendErrorOccurred(int)", this, "1setSendError(int)", false);
    }
    m_transmission.reportStop(parentWidget());
    if (self)
        deleteLater();
}

void TransmittingDialog::runMultiBulk()
{
    QPointer<TransmittingDialog> self(this);
    m_finished = false;
    if (IMemAPI* api = memAPI()) {
        QPointer<QObject> document(api->MAPI_qself());
        api->MAPI_slotSignal("1sendMultiBulk()", this, "2startBulkTransfer()", true);
        api->MAPI_signalSlot("2bulkProgressChanged(int)", this, "1setProgress(int)", true);
        api->MAPI_signalSlot("2bulkSendErrorOccurred(int)", this, "1setSendError(int)", true);
        TransmitProgressBar->setValue(0);
        m_transmission.begin();
        // The signal reaches the document's sendMultiBulk through the connection made above, so
        // the transfer starts here. It can finish before emit returns, hence the test of
        // m_finished before exec().
        emit startBulkTransfer();
        if (self && !m_finished)
            exec();
        if (self && document) {
            api->MAPI_slotSignal("1sendMultiBulk()", this, "2startBulkTransfer()", false);
            api->MAPI_signalSlot("2bulkProgressChanged(int)", this, "1setProgress(int)", false);
            api->MAPI_signalSlot("2bulkSendErrorOccurred(int)", this, "1setSendError(int)", false);
        }
        if (self)
            m_transmission.reportStop(parentWidget());
    }
    if (self)
        deleteLater();
}

// Only records the voice; transmit() shows the message once startTransmission has returned false.
void TransmittingDialog::refuse(int number, const QString& name)
{
    m_refusedNumber = number;
    m_refusedName = name;
}

void TransmittingDialog::setProgress(int percent)
{
    // The bar is held within 0 to 100 while m_transmission gets the raw value: 120 shows as 100
    // and also ends the run.
    TransmitProgressBar->setValue(qBound(0, percent, 100));
    m_transmission.progress(percent);
    if (percent >= 100) {
        // Set before close(), because closeEvent refuses a visible window that is not finished.
        // The run is ended first too, since closing a visible QDialog calls reject(), which stops
        // the transmission.
        m_finished = true;
        m_transmission.end();
        close();
    }
}

void TransmittingDialog::setSendError(int lostMessages)
{
    TransmitProgressBar->setValue(0);
    m_finished = true;
    m_transmission.failed(lostMessages);
    close();
}

void TransmittingDialog::reject()
{
    // The voice's dump was built when it started: left to go on without
    // its window, its older values would overwrite in the instrument what
    // the musician edits next.
    m_transmission.stop(memAPI());
    QDialog::reject();
}

void TransmittingDialog::closeEvent(QCloseEvent* e)
{
    // The window closes itself at 100 percent; until then the title bar's
    // close is refused.
    if (!isHidden() && !m_finished) {
        e->ignore();
        return;
    }
    QDialog::closeEvent(e);
}
