/*
 * Runs the modal windows that have the document send bulk data, show its progress and let go of it
 * afterwards. Each run links dialog and document through tables of signal and slot names, enters a
 * nested event loop and unlinks when that loop ends. TransmitDialog sends when Start is pressed
 * and stays open for more, while TransmittingDialog starts at once and closes when the send ends.
 * Progress and errors may arrive on another thread and are then posted to the GUI thread through a
 * gate that the destructor closes. The dialogs delete themselves after a run and may also be
 * destroyed during it, so the runs check a guarded pointer before touching members again.
 */
#include "TransmitDialogs.h"

#include "BulkDialogSupport.h"

#include <AddOnSupport.h>
#include <IHalvarVoiceData.h>
#include <IMemAPI.h>
#include <NS_Utilities.h>

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

using NS_BulkDialogs::DocumentLink;

namespace {

// The leading digit is the one Qt's SLOT() and SIGNAL() macros add: 1 for a slot, 2 for a signal.
// Each row pairs the document's member with the dialog's. The same table links and unlinks, so a
// row added here is also taken down.
const DocumentLink kTransmitLinks[] = {
    {DocumentLink::DocumentSlot, "1sendUserVoiceBulk(int)", "2startBulkTransfer(int)"},
    {DocumentLink::DocumentSignal, "2bulkProgressChanged(int)", "1setProgress(int)"},
    {DocumentLink::DocumentSlot, "1stopBulkRequest()", "2stopBulkTransfer()"},
    {DocumentLink::DocumentSignal, "2bulkSendErrorOccurred(int)", "1setSendError(int)"},
};
const DocumentLink kTransmittingLinks[] = {
    {DocumentLink::DocumentSlot, "1sendMultiBulk()", "2startBulkTransfer()"},
    {DocumentLink::DocumentSignal, "2bulkProgressChanged(int)", "1setProgress(int)"},
    {DocumentLink::DocumentSignal, "2bulkSendErrorOccurred(int)", "1setSendError(int)"},
};
// For transmit(): the send is started by startTransmit(), so no start signal is linked.
const DocumentLink kProgressLink[] = {
    {DocumentLink::DocumentSignal, "2bulkProgressChanged(int)", "1setProgress(int)"},
    {DocumentLink::DocumentSignal, "2bulkSendErrorOccurred(int)", "1setSendError(int)"},
};

// Every error is posted, as the receive dialogs post theirs.
template <class Dialog>
void postSendError(Dialog* dialog, const NS_BulkDialogs::SharedProgressGate& gate, int lost)
{
    // The dialog is captured as a plain pointer, so posts have to go through the gate, which is
    // closed when the dialog is destroyed.
    gate->always([dialog, lost] {
        NS_BulkDialogs::postToGuiThread(dialog, &NS_BulkDialogs::callOnGuiThread<Dialog, &Dialog::setSendError>,
                                        lost);
    });
}

// The table comes by reference, so sizeof sees the whole array: four rows in kTransmitLinks give
// 4.
constexpr int kCount(const auto& table) { return int(sizeof table / sizeof table[0]); }

// Stops whatever bulk transfer the document runs.
void stopDocumentTransfer(IMemAPI* memAPI)
{
    if (IHalvarVoiceData* data = NS_AddOn::voiceData(memAPI))
        data->stopBulkRequest();
}

} // namespace

// ---- TransmitDialog -------------------------------------------------------------

TransmitDialog::TransmitDialog(QWidget* parent, const char* name, bool modal, Qt::WindowFlags flags)
    : QDialog(parent, flags)
{
    setObjectName(name ? QString::fromLatin1(name) : QStringLiteral("TransmitDialog"));
    setModal(modal);

    m_form = NS_BulkDialogs::buildKindPicker(this, "TransmitTypeLabel", "TransmitTypeComboBox", "TransmitProgressBar");
    m_form.combo->setMaxVisibleItems(kMaxKinds);
    // The cap matches the loop in execute(), which asks for at most this many kinds.
    m_form.combo->setMaxCount(kMaxKinds);
    languageChange();
    resize(minimumSizeHint().expandedTo(QSize(313, 214)));
}

TransmitDialog::~TransmitDialog()
{
    // Unlinking first stops new values from the document; closing the gate then turns away posts.
    // After a normal run the link is already gone and unlink() does nothing.
    unlink();
    m_gate->close();
}

// Works with the stored pointer, not memAPI(): in the destructor the virtual call would reach this
// class's version, which returns null. Clearing the pointer makes a second call harmless.
void TransmitDialog::unlink()
{
    if (!m_linked)
        return;
    NS_BulkDialogs::linkDocument(m_linked, this, kTransmitLinks, kCount(kTransmitLinks), false);
    m_linked = nullptr;
}

void TransmitDialog::languageChange()
{
    setWindowTitle(tr("Transmit"));
    setToolTip(QString());
    m_form.label->setText(tr("TransmitType"));
    m_form.group->setTitle(tr("Transmit"));
    m_form.start->setText(tr("Start"));
    m_form.start->setToolTip(QString());
    m_form.stop->setText(tr("Stop"));
    m_form.stop->setToolTip(QString());
    m_form.close->setText(tr("Close"));
    m_form.close->setToolTip(QString());
    m_form.close->setWhatsThis(QString());
}

// The enabled state of Close is the only record of a running send. closeEvent() reads it too, so
// enabling the button elsewhere would let the window close in mid-send.
bool TransmitDialog::sending() const
{
    return !m_form.close->isEnabled();
}

// Ends in deleteLater(), so the dialog must be created with new. Without a memory API it is never
// shown and is only deleted.
void TransmitDialog::execute()
{
    QPointer<TransmitDialog> self(this);
    NS_BulkDialogs::fixSize(this);
    IMemAPI* api = memAPI();
    if (api) {
        m_form.bar->setTextVisible(true);
        NS_BulkDialogs::linkDocument(api, this, kTransmitLinks, kCount(kTransmitLinks), true);
        // Noted before the modal run, so that the destructor can unlink if the dialog is destroyed
        // during it.
        m_linked = api;
        m_form.combo->clear();
        for (int i = 0; i < kMaxKinds; ++i) {
            QString text;
            api->MAPI_valueText(0, 4, &text, nullptr, i, 0, 0, 0);
            // The first empty text ends the list, so combo indexes equal kind numbers: texts for 0
            // to 4 give five entries, and choosing the third sends kind 2.
            if (text.isEmpty())
                break;
            m_form.combo->addItem(text);
        }
        m_form.combo->setCurrentIndex(0);
        m_form.stop->hide();
        exec();
        // exec() may return after the dialog has been destroyed. The members are then gone, and
        // only the local api pointer is used.
        if (self)
            unlink();
        else
            // Closed from outside: the transmission does not go on without
            // its window.
            stopDocumentTransfer(api);
    }
    if (self)
        deleteLater();
}

void TransmitDialog::StartTransfer()
{
    if (!NS_Utilities::mainThreadRunning())
        return;
    m_form.bar->setValue(0);
    // The sending state comes before the start: a document that completes
    // inside the call (its 100 arrives before the emit returns) leaves the
    // dialog idle again, not stuck sending.
    m_form.start->hide();
    m_form.stop->show();
    m_form.close->setEnabled(false);
    m_form.combo->setEnabled(false);
    m_form.group->setTitle(tr("Transmitting..."));
    // The wait cursor covers just the start call; progress that arrives later is shown with the
    // normal cursor.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    emit startBulkTransfer(m_form.combo->currentIndex());
    QApplication::restoreOverrideCursor();
}

// Shared by completion, stop and error. The title and the bar are left to the callers, which set
// them differently.
void TransmitDialog::becomeIdle()
{
    m_form.close->setEnabled(true);
    m_form.combo->setEnabled(true);
    m_form.start->show();
    m_form.stop->hide();
}

void TransmitDialog::stopTransfer()
{
    if (!NS_Utilities::mainThreadRunning())
        return;
    m_form.group->setTitle(tr("Transmit"));
    // The dialog is idle again before the document is told, so Close works whatever the stop call
    // does.
    becomeIdle();
    m_form.bar->setValue(0);
    emit stopBulkTransfer();
}

void TransmitDialog::setProgress(int value)
{
    if (!NS_Utilities::mainThreadRunning()) {
        NS_BulkDialogs::postProgress(this, m_gate, value, false);
        return;
    }
    m_form.bar->setValue(value);
    // Only exactly 100 ends the sending state. The bar stays full and the window stays open for
    // another send.
    if (value == 100) {
        m_form.group->setTitle(tr("Transmit completed successfully"));
        becomeIdle();
    }
}

void TransmitDialog::setSendError(int lostMessages)
{
    if (!NS_Utilities::mainThreadRunning()) {
        postSendError(this, m_gate, lostMessages);
        return;
    }
    // Unlike a completed send, a failed one empties the bar; the reason stands in the group title
    // and Start is offered again.
    m_form.bar->setValue(0);
    m_form.group->setTitle(NS_AddOn::TransmissionRun::failureText(lostMessages));
    becomeIdle();
}

void TransmitDialog::closeEvent(QCloseEvent* event)
{
    if (!NS_Utilities::mainThreadRunning())
        return;
    if (!m_form.close->isEnabled()) {
        event->ignore();
        return;
    }
    event->accept();
    // done() hides the window and ends exec(); a dialog that is already hidden is left alone.
    if (isVisible())
        done(QDialog::Rejected);
}

// Escape arrives here. Going through close() makes it obey closeEvent(), so it cannot end the
// dialog while sending.
void TransmitDialog::reject()
{
    if (NS_Utilities::mainThreadRunning())
        close();
}

// ---- TransmittingDialog ---------------------------------------------------------

TransmittingDialog::TransmittingDialog(QWidget* parent, const char* name, bool modal, Qt::WindowFlags flags)
    : QDialog(parent, flags)
{
    setObjectName(name ? QString::fromLatin1(name) : QStringLiteral("TransmittingDialog"));
    setModal(modal);
    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("TransmitProgressBar"));
    m_progress->setRange(0, 100);
    m_progress->setValue(20);
    m_progress->setGeometry(20, 24, 300, 26);
    languageChange();
    // No layout manages the bar, so the size hint is invalid and the window comes out at 340 by
    // 77.
    resize(minimumSizeHint().expandedTo(QSize(340, 77)));
}

TransmittingDialog::~TransmittingDialog()
{
    unlink();
    m_gate->close();
}

void TransmittingDialog::unlink()
{
    if (!m_linked)
        return;
    // The table must be the one used for linking, and m_linkedForTransmit remembers which that
    // was.
    if (m_linkedForTransmit)
        NS_BulkDialogs::linkDocument(m_linked, this, kProgressLink, kCount(kProgressLink), false);
    else
        NS_BulkDialogs::linkDocument(m_linked, this, kTransmittingLinks, kCount(kTransmittingLinks), false);
    m_linked = nullptr;
}

void TransmittingDialog::languageChange()
{
    setWindowTitle(tr("Transmitting bulk data....."));
}

void TransmittingDialog::execute()
{
    run(false);
}

void TransmittingDialog::transmit()
{
    if (NS_Utilities::mainThreadRunning())
        run(true);
}

// Both ways of sending share this sequence: link, reset, start, wait, unlink, report, delete. They
// differ in the link table and in who starts the send.
void TransmittingDialog::run(bool byAction)
{
    QPointer<TransmittingDialog> self(this);
    if (!byAction)
        NS_BulkDialogs::fixSize(this);
    if (IMemAPI* api = memAPI()) {
        if (byAction)
            NS_BulkDialogs::linkDocument(api, this, kProgressLink, kCount(kProgressLink), true);
        else
            NS_BulkDialogs::linkDocument(api, this, kTransmittingLinks, kCount(kTransmittingLinks), true);
        m_linked = api;
        m_linkedForTransmit = byAction;
        m_progress->setValue(0);
        // Cleared before the start: a completion inside the call keeps its
        // mark, and there is then no modal run to wait for one.
        m_closeAllowed = false;
        // Opened before the start, because progress and the end of the run may be reported from
        // inside the start call.
        m_transmission.begin();
        if (byAction)
            startTransmit();
        else
            emit startBulkTransfer();
        // If 100, an error or transmissionNotStarted() came during the start, the flag is already
        // set. exec() would then wait for a close that has already happened.
        if (self && !m_closeAllowed)
            exec();
        if (!self)
            return;
        unlink();
        // The report gets the parent, since this window has closed by now. The guard is tested
        // once more afterwards, before the deletion.
        m_transmission.reportStop(parentWidget());
        if (!self)
            return;
    }
    if (self)
        deleteLater();
}

void TransmittingDialog::setProgress(int value)
{
    if (!NS_Utilities::mainThreadRunning()) {
        NS_BulkDialogs::postProgress(this, m_gate, value, false);
        return;
    }
    m_progress->setValue(value);
    m_transmission.progress(value);
    if (value == 100) {
        // Must precede close(), as closeEvent() refuses while the flag is false.
        m_closeAllowed = true;
        m_transmission.end();
        close();
    }
}

void TransmittingDialog::setSendError(int lostMessages)
{
    if (!NS_Utilities::mainThreadRunning()) {
        postSendError(this, m_gate, lostMessages);
        return;
    }
    // The window goes; the run then tells what the instrument lacks.
    m_progress->setValue(0);
    m_closeAllowed = true;
    // Records the loss for reportStop(), which run() calls once the window has closed.
    m_transmission.failed(lostMessages);
    close();
}

void TransmittingDialog::closeEvent(QCloseEvent* event)
{
    // close() can come from inside the start call, before the window was shown. There is no modal
    // loop to end then, and run() skips exec().
    if (!NS_Utilities::mainThreadRunning() || isHidden())
        return;
    if (!m_closeAllowed) {
        event->ignore();
        return;
    }
    event->accept();
    done(QDialog::Rejected);
}

void TransmittingDialog::reject()
{
    if (!NS_Utilities::mainThreadRunning())
        return;
    // Escape ends the window at any time, and the transmission with it: its
    // dump was built when it started, so edits made once the window is gone
    // would be overwritten in the instrument by the older values still
    // queued.
    m_transmission.stop(memAPI());
    // The base version is called instead of close(), which closeEvent() would refuse while
    // m_closeAllowed is false. It ends exec(), and run() goes on to unlink.
    QDialog::reject();
}
