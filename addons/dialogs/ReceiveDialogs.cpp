/*
 * Runs three modal dialogs that fetch bulk data from the instrument: one with a choice of kinds,
 * one that starts and closes by itself, and one for the preset voices. In each, execute() links
 * the dialog to the document through a table of signatures, may enter the modal loop, then unlinks
 * and schedules the dialog's deletion. The document reports back through setProgress() and
 * getBulkRcvError(); calls from another thread are passed on by the NS_BulkDialogs helpers
 * together with a shared gate that can outlive the dialog. A single-shot timer limits the wait for
 * the next report.
 */
#include "ReceiveDialogs.h"

#include <IHalvarVoiceData.h>
#include <IMemAPI.h>
#include <IPrefsQuery.h>
#include <NS_Utilities.h>
#include <winui/winui.h>

#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

using NS_BulkDialogs::DocumentLink;
using NS_BulkDialogs::ProgressGate;

namespace {

// Each row gives the document's member first and the dialog's second. DocumentSlot rows carry a
// dialog signal to the document, DocumentSignal rows bring a document signal back. These are Qt
// signature strings, with 1 for a slot and 2 for a signal, so they must match the declarations; a
// mismatch shows up at run time, not when compiling.
const DocumentLink kReceiveLinks[] = {
    {DocumentLink::DocumentSlot, "1requestUserVoiceBulk(int)", "2startBulkTransfer(int)"},
    {DocumentLink::DocumentSignal, "2bulkProgressChanged(int)", "1setProgress(int)"},
    {DocumentLink::DocumentSignal, "2bulkRcvErrorOccurred(int)", "1getBulkRcvError(int)"},
    {DocumentLink::DocumentSlot, "1cancelBulkReceive()", "2stopBulkTransfer()"},
    {DocumentLink::DocumentSlot, "1requestPresetVoiceBulk()", "2startPresetTransfer()"},
    {DocumentLink::DocumentSlot, "1stopBulkRequest()", "2timeoutBulkReceive()"},
};
// Names the document side of each of the six rows above once, in the order of unlinking. Keep it
// in step with the table when a row is added or removed.
const char* const kReceiveUnlinkOrder[] = {"1cancelBulkReceive()",        "1requestUserVoiceBulk(int)",
                                           "2bulkProgressChanged(int)",   "2bulkRcvErrorOccurred(int)",
                                           "1requestPresetVoiceBulk()",   "1stopBulkRequest()"};

// The dialogs reuse signal names for different document slots: here stopBulkTransfer() reaches
// stopBulkRequest(), whereas in the table for ReceiveDialog it reaches cancelBulkReceive().
const DocumentLink kReceivingLinks[] = {
    {DocumentLink::DocumentSlot, "1requestMultiBulk()", "2startBulkTransfer()"},
    {DocumentLink::DocumentSignal, "2bulkProgressChanged(int)", "1setProgress(int)"},
    {DocumentLink::DocumentSignal, "2bulkRcvErrorOccurred(int)", "1getBulkRcvError(int)"},
    {DocumentLink::DocumentSlot, "1stopBulkRequest()", "2stopBulkTransfer()"},
};
const char* const kReceivingUnlinkOrder[] = {"1stopBulkRequest()", "1requestMultiBulk()", "2bulkProgressChanged(int)",
                                             "2bulkRcvErrorOccurred(int)"};

// This table has no separate unlink order; unlink() passes the same rows again with false.
const DocumentLink kPresetLinks[] = {
    {DocumentLink::DocumentSlot, "1requestPresetVoiceBulk()", "2startBulkTransfer()"},
    {DocumentLink::DocumentSignal, "2bulkProgressChanged(int)", "1setProgress(int)"},
    {DocumentLink::DocumentSignal, "2bulkRcvErrorOccurred(int)", "1getBulkRcvError(int)"},
    {DocumentLink::DocumentSlot, "1stopBulkRequest()", "2stopBulkTransfer()"},
};

// Takes the array by reference so that sizeof sees the whole table: kReceiveLinks gives 6. A
// pointer would compile too but give a wrong count.
constexpr int kCount(const auto& table) { return int(sizeof table / sizeof table[0]); }

// The preference that tells whether the instrument's preset voices are in
// the document.
constexpr int kPrefPresetsLoaded = 518;

// Starting a timer that is already running restarts it, so each call moves the deadline on from
// now.
void startSingleShot(QTimer* timer, int ms)
{
    if (!timer)
        return;
    timer->setSingleShot(true);
    timer->start(ms);
}

void stopTimer(QTimer* timer)
{
    if (timer)
        timer->stop();
}

// The dialog owns the timer, which therefore goes with it.
QTimer* makeTimer(QObject* owner)
{
    auto* timer = new QTimer(owner);
    timer->setSingleShot(true);
    return timer;
}

} // namespace

// ---- ReceiveDialog --------------------------------------------------------------

ReceiveDialog::ReceiveDialog(QWidget* parent, const char* name, bool modal, Qt::WindowFlags flags)
    : QDialog(parent, flags), m_gate(std::make_shared<ProgressGate>())
{
    setObjectName(name ? QString::fromLatin1(name) : QStringLiteral("ReceiveDialog"));
    setModal(modal);

    // The form has to exist before languageChange() writes its texts, and the texts must be in
    // place before the size hint is read. The larger figure wins in each direction: a hint of 280
    // by 230 gives 313 by 230.
    m_form = NS_BulkDialogs::buildKindPicker(this, "ReceiveTypeLabel", "ReceiveTypeComboBox", "ReceiveProgressBar");
    languageChange();
    resize(minimumSizeHint().expandedTo(QSize(313, 212)));
}

ReceiveDialog::~ReceiveDialog()
{
    // No document signal may reach a dialog on its way out; a MIDI thread
    // waiting to hand over its completion is let go.
    unlink();
    m_gate->close();
}

// m_linked holds the API that was linked and doubles as the flag for it. Clearing it lets
// execute() and the destructor both call this while the links are undone once.
void ReceiveDialog::unlink()
{
    if (!m_linked)
        return;
    NS_BulkDialogs::unlinkDocument(m_linked, this, kReceiveLinks, kCount(kReceiveLinks), kReceiveUnlinkOrder,
                                   kCount(kReceiveUnlinkOrder));
    m_linked = nullptr;
}

void ReceiveDialog::languageChange()
{
    setWindowTitle(tr("Receive"));
    m_form.label->setText(tr("ReceiveType"));
    m_form.group->setTitle(tr("Receive"));
    m_form.start->setText(tr("Start"));
    m_form.start->setToolTip(QString());
    m_form.stop->setText(tr("Stop"));
    m_form.stop->setToolTip(QString());
    m_form.close->setText(tr("Close"));
    m_form.close->setToolTip(QString());
    m_form.close->setWhatsThis(QString());
}

void ReceiveDialog::execute()
{
    // Turns null if the dialog is destroyed while exec() runs, for instance along with its parent;
    // no member may be touched after that.
    QPointer<ReceiveDialog> self(this);
    NS_BulkDialogs::fixSize(this);
    m_timer = makeTimer(this);
    // Made ready before the links exist, since progress can arrive as soon as they do.
    m_gate->reset();
    connect(m_timer, SIGNAL(timeout()), this, SLOT(timeout()));

    if (IMemAPI* api = memAPI()) {
        m_form.bar->setTextVisible(true);
        NS_BulkDialogs::linkDocument(api, this, kReceiveLinks, kCount(kReceiveLinks), true);
        m_linked = api;
        m_form.combo->clear();
        // The first value without a text ends the list. The loop index becomes the combo index,
        // which StartTransfer() sends as the kind to request.
        for (int i = 0;; ++i) {
            QString text;
            api->MAPI_valueText(0, 3, &text, nullptr, i, 0, 0, 0);
            if (text.isEmpty())
                break;
            m_form.combo->addItem(text);
        }
        // Has to stay the last entry, because StartTransfer() recognises it by position. With five
        // kinds before it, indexes 0 to 4 request a kind and index 5 requests the presets.
        m_form.combo->addItem(tr("Preset Voices"));
        m_form.combo->setCurrentIndex(0);
        m_form.stop->hide();
        exec();
        if (self) {
            unlink();
            // Whatever is still on its way finds nobody waiting for it.
            m_gate->close();
        }
    }
    // Also reached without a memory API, when no dialog was shown; the caller must not keep the
    // pointer.
    if (self)
        deleteLater();
}

void ReceiveDialog::StartTransfer()
{
    if (!NS_Utilities::mainThreadRunning())
        return;
    m_form.start->hide();
    m_form.stop->show();
    // More than a visual hint: closeEvent() refuses to close the window for as long as this button
    // is disabled.
    m_form.close->setEnabled(false);
    m_form.combo->setEnabled(false);
    m_form.group->setTitle(tr("Receiving..."));
    // A new transfer starts from nothing: the bar of the last one would
    // show its 100% meanwhile, and Stop would take the new transfer for one
    // that has received something.
    m_form.bar->setValue(0);
    // Armed before the request goes out. The answer may arrive inside the emission, and
    // setProgress() then stops or restarts the timer; arming it afterwards would leave it running
    // after a finished transfer and report a timeout.
    startSingleShot(m_timer, kStartTimeoutMs);
    if (m_form.combo->currentIndex() == m_form.combo->count() - 1)
        emit startPresetTransfer();
    else
        emit startBulkTransfer(m_form.combo->currentIndex());
}

// Leaves the group title alone, so a success or error text set by the caller stays readable.
void ReceiveDialog::becomeIdle()
{
    m_form.close->setEnabled(true);
    m_form.combo->setEnabled(true);
    m_form.start->show();
    m_form.stop->hide();
}

// The bar's value decides which signal goes out, so it is reset only afterwards. At 0
// timeoutBulkReceive() leads to the document's stopBulkRequest(); at 40 stopBulkTransfer() leads
// to cancelBulkReceive().
void ReceiveDialog::stopTransfer()
{
    if (!NS_Utilities::mainThreadRunning())
        return;
    // Nothing received yet: the request is withdrawn; else what came stays.
    if (m_form.bar->value() <= 0)
        emit timeoutBulkReceive();
    else
        emit stopBulkTransfer();
    stopTimer(m_timer);
    m_form.bar->setValue(0);
    becomeIdle();
}

void ReceiveDialog::setProgress(int value)
{
    if (!NS_Utilities::mainThreadRunning()) {
        // The dialog may go while this thread waits: the gate stays.
        NS_BulkDialogs::postProgress(this, m_gate, value, true);
        return;
    }
    // Every report ends the current wait. A value of 40 starts the stall limit for the next one;
    // 100 starts none and gives the controls back.
    stopTimer(m_timer);
    m_form.bar->setValue(value);
    if (value < 100) {
        startSingleShot(m_timer, kStallTimeoutMs);
    } else {
        m_form.group->setTitle(tr("Receive completed successfully"));
        becomeIdle();
    }
    // Comes last, so that the gate hears of the value once the bar, the title and the timer
    // reflect it.
    m_gate->applied();
}

// Code 0 means no error and changes nothing. Otherwise the transfer is stopped and the dialog
// stays open for another try; a code without a text leaves the title as it is.
void ReceiveDialog::getBulkRcvError(int code)
{
    if (code == 0)
        return;
    if (!NS_Utilities::mainThreadRunning()) {
        NS_BulkDialogs::postError(this, m_gate, code);
        return;
    }
    stopTimer(m_timer);
    emit stopBulkTransfer();
    const QString text = NS_BulkDialogs::receiveErrorText(code);
    if (!text.isEmpty())
        m_form.group->setTitle(text);
    becomeIdle();
}

// Serves both limits: no first answer after the start, and no further progress after an earlier
// report.
void ReceiveDialog::timeout()
{
    if (!NS_Utilities::mainThreadRunning())
        return;
    emit timeoutBulkReceive();
    m_form.group->setTitle(NS_BulkDialogs::timeoutErrorText());
    becomeIdle();
}

void ReceiveDialog::closeEvent(QCloseEvent* event)
{
    // The state of the Close button stands for "no transfer running": StartTransfer() disables it
    // and becomeIdle() enables it.
    if (!m_form.close->isEnabled()) {
        event->ignore();
        return;
    }
    event->accept();
    // done() is what ends exec(). reject() would not do here, as it is overridden to call close()
    // and would lead back to this event.
    if (isVisible())
        done(QDialog::Rejected);
}

// Escape arrives here. Going through close() puts it under the same check as the window's own
// close button, so it cannot end a running transfer.
void ReceiveDialog::reject()
{
    if (NS_Utilities::mainThreadRunning())
        close();
}

// ---- ReceivingDialog ------------------------------------------------------------

ReceivingDialog::ReceivingDialog(QWidget* parent, const char* name, bool modal, Qt::WindowFlags flags)
    : QDialog(parent, flags), m_gate(std::make_shared<ProgressGate>())
{
    setObjectName(name ? QString::fromLatin1(name) : QStringLiteral("ReceivingDialog"));
    setModal(modal);
    setAcceptDrops(false);
    // The window holds a progress bar and no buttons: execute() starts the transfer and finish()
    // ends it.
    m_group = new QGroupBox(this);
    m_group->setObjectName(QStringLiteral("groupBox6"));
    m_group->setAlignment(Qt::AlignHCenter);
    m_progress = new QProgressBar(m_group);
    m_progress->setObjectName(QStringLiteral("ReceiveProgressBar"));
    m_progress->setRange(0, 100);
    m_progress->setValue(0);
    auto* inGroup = new QVBoxLayout(m_group);
    inGroup->setContentsMargins(11, 18, 11, 11);
    inGroup->addWidget(m_progress);
    auto* main = new QVBoxLayout(this);
    main->setContentsMargins(11, 11, 11, 11);
    main->addWidget(m_group);
    languageChange();
    resize(minimumSizeHint().expandedTo(QSize(332, 108)));
}

ReceivingDialog::~ReceivingDialog()
{
    unlink();
    // Needed as well as the call in execute(), which is skipped when the dialog is destroyed
    // during the modal run.
    m_gate->close();
}

void ReceivingDialog::unlink()
{
    if (!m_linked)
        return;
    NS_BulkDialogs::unlinkDocument(m_linked, this, kReceivingLinks, kCount(kReceivingLinks), kReceivingUnlinkOrder,
                                   kCount(kReceivingUnlinkOrder));
    m_linked = nullptr;
}

void ReceivingDialog::languageChange()
{
    setWindowTitle(tr("Receiving Bulk Data"));
    m_group->setTitle(tr("Receive"));
}

void ReceivingDialog::execute()
{
    QPointer<ReceivingDialog> self(this);
    NS_BulkDialogs::fixSize(this);
    m_timer = makeTimer(this);
    m_gate->reset();
    connect(m_timer, SIGNAL(timeout()), this, SLOT(timeout()));
    if (IMemAPI* api = memAPI()) {
        NS_BulkDialogs::linkDocument(api, this, kReceivingLinks, kCount(kReceivingLinks), true);
        m_linked = api;
        m_progress->setValue(0);
        // Must be cleared before the request is emitted, since finish() may set it during that
        // emission and execute() reads it right after.
        m_closeAllowed = false;
        emit startBulkTransfer();
        // An error reported inside the emission opens a message box with its own event loop,
        // during which the dialog can be destroyed.
        if (!self)
            return;
        // A transfer that ended inside the request (an answer at once, or
        // an error) has already allowed the close: no modal run to wait in.
        if (!m_closeAllowed) {
            startSingleShot(m_timer, kStartTimeoutMs);
            exec();
        }
        if (!self)
            return;
        unlink();
        m_gate->close();
    }
    if (self)
        deleteLater();
}

// The flag comes first, because closeEvent() turns the close down while it is false. If this runs
// before exec(), the flag is also what keeps execute() from entering a modal loop that nothing
// would end.
void ReceivingDialog::finish()
{
    m_closeAllowed = true;
    close();
}

void ReceivingDialog::setProgress(int value)
{
    if (!NS_Utilities::mainThreadRunning()) {
        NS_BulkDialogs::postProgress(this, m_gate, value, true);
        return;
    }
    // Below 100 the wait is renewed with the stall limit; from 100 on no timer is left running and
    // the dialog closes itself.
    stopTimer(m_timer);
    m_progress->setValue(value);
    if (value < 100) {
        startSingleShot(m_timer, kStallTimeoutMs);
    } else {
        // The bar shows 100 for a moment before the window goes.
        QThread::msleep(kCloseDelayMs);
        finish();
    }
    m_gate->applied();
}

void ReceivingDialog::getBulkRcvError(int code)
{
    if (code == 0)
        return;
    if (!NS_Utilities::mainThreadRunning()) {
        NS_BulkDialogs::postError(this, m_gate, code);
        return;
    }
    // The message box runs an event loop of its own, so the dialog may be gone by the time it
    // returns.
    QPointer<ReceivingDialog> self(this);
    // Stopped before the message opens; otherwise the limit could run out behind it and timeout()
    // would put up a second one.
    stopTimer(m_timer);
    emit stopBulkTransfer();
    const QString text = NS_BulkDialogs::receiveErrorText(code);
    // A code without a text closes the dialog without a message.
    if (!text.isEmpty())
        WinUI::messageBox(this, QMessageBox::Information,
                          tr(QCoreApplication::translate("@default", "Corliss Editor").toUtf8().constData()), text,
                          QMessageBox::Ok);
    if (self)
        finish();
}

// Unlike the other two dialogs, which stay open for another attempt, this one reports the timeout
// in a message box and then closes.
void ReceivingDialog::timeout()
{
    if (!NS_Utilities::mainThreadRunning())
        return;
    QPointer<ReceivingDialog> self(this);
    WinUI::messageBox(this, QMessageBox::Information,
                      tr(QCoreApplication::translate("@default", "Corliss Editor").toUtf8().constData()),
                      NS_BulkDialogs::timeoutErrorText(), QMessageBox::Ok);
    if (!self)
        return;
    emit stopBulkTransfer();
    // Checked again because a slot reached by the emission may have led to the dialog's
    // destruction.
    if (self)
        finish();
}

void ReceivingDialog::closeEvent(QCloseEvent* event)
{
    // Closing is refused until finish() allows it, so neither Escape nor the window's close button
    // can break off the transfer.
    if (!NS_Utilities::mainThreadRunning() || !m_closeAllowed) {
        event->ignore();
        return;
    }
    event->accept();
    if (isVisible())
        done(QDialog::Rejected);
}

void ReceivingDialog::reject()
{
    if (NS_Utilities::mainThreadRunning())
        close();
}

// ---- PresetReceiveDialog --------------------------------------------------------

PresetReceiveDialog::PresetReceiveDialog(QWidget* parent, const char* name, bool modal, Qt::WindowFlags flags)
    : QDialog(parent, flags)
{
    setObjectName(name ? QString::fromLatin1(name) : QStringLiteral("PresetReceiveDialog"));
    setModal(modal);
    setCursor(Qt::ArrowCursor);

    m_top = new QWidget(this);
    m_top->setObjectName(QStringLiteral("layout9"));
    m_message = new QLabel(m_top);
    m_message->setObjectName(QStringLiteral("textLabel1"));
    m_message->setWordWrap(true);
    m_message->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_close = new QPushButton(m_top);
    m_close->setObjectName(QStringLiteral("CloseButton"));
    // Keeps Close, and Setup below, from becoming the dialog's default button; Enter is left to
    // Start and Stop, which keep the auto-default that push buttons have inside a QDialog.
    m_close->setAutoDefault(false);
    m_setup = new QPushButton(m_top);
    m_setup->setObjectName(QStringLiteral("SetupButton"));
    m_setup->setAutoDefault(false);
    auto* side = new QVBoxLayout;
    side->setObjectName(QStringLiteral("layout8"));
    side->addWidget(m_close);
    side->addStretch();
    side->addWidget(m_setup);
    side->addStretch();
    auto* topLayout = new QHBoxLayout(m_top);
    topLayout->setContentsMargins(11, 11, 11, 11);
    topLayout->setSpacing(6);
    topLayout->addWidget(m_message, 1);
    topLayout->addSpacing(6);
    topLayout->addLayout(side);

    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("ReceiveProgressBar"));
    m_progress->setRange(0, 100);
    m_progress->setValue(0);
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("Status"));
    m_status->setText(QStringLiteral("textLabel1"));
    m_status->setAlignment(Qt::AlignCenter);
    QPalette red = m_status->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    m_status->setPalette(red);
    m_start = new QPushButton(this);
    m_start->setObjectName(QStringLiteral("StartButton"));
    m_stop = new QPushButton(this);
    m_stop->setObjectName(QStringLiteral("StopButton"));

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_start);
    buttons->addWidget(m_stop);
    buttons->addStretch();
    auto* main = new QVBoxLayout(this);
    main->setContentsMargins(0, 0, 0, 11);
    main->setSpacing(6);
    main->addWidget(m_top, 1);
    auto* bar = new QVBoxLayout;
    bar->setContentsMargins(11, 0, 11, 0);
    bar->addWidget(m_progress); // the status label takes the bar's place when it shows
    bar->addWidget(m_status);
    main->addLayout(bar);
    main->addLayout(buttons);

    languageChange();
    resize(minimumSizeHint().expandedTo(QSize(303, 237)));

    // The buttons are wired for the dialog's whole life, while the links to the document exist
    // only during execute().
    connect(m_start, SIGNAL(clicked()), this, SLOT(StartTransfer()));
    connect(m_stop, SIGNAL(clicked()), this, SLOT(stopTransfer()));
    connect(m_close, SIGNAL(clicked()), this, SLOT(close()));
    connect(m_setup, SIGNAL(clicked()), this, SLOT(launchSetup()));
    // The bar and the status label share one place: errors and timeouts swap the label in, and
    // StartTransfer() brings the bar back.
    m_status->hide();
}

PresetReceiveDialog::~PresetReceiveDialog()
{
    unlink();
    m_gate->close();
}

void PresetReceiveDialog::unlink()
{
    if (!m_linked)
        return;
    NS_BulkDialogs::linkDocument(m_linked, this, kPresetLinks, kCount(kPresetLinks), false);
    m_linked = nullptr;
}

void PresetReceiveDialog::languageChange()
{
    setWindowTitle(tr("Receive Preset Voices"));
    m_message->setText(tr("Preset Voice data must be loaded.\nIn order to load Preset Voice data appropriate ports "
                          "must be selected. \nPress the \"Setup\" button and select the ports, then press the "
                          "\"Start\" button."));
    m_close->setText(tr("&Close"));
    // Has to follow setText(), which replaces a button's shortcut with the one from the text's
    // ampersand.
    m_close->setShortcut(QKeySequence(tr("Alt+C")));
    m_setup->setText(tr("&Setup"));
    m_setup->setShortcut(QKeySequence(tr("Alt+S")));
    m_start->setText(tr("Start"));
    m_stop->setText(tr("Stop"));
}

void PresetReceiveDialog::execute()
{
    QPointer<PresetReceiveDialog> self(this);
    NS_BulkDialogs::fixSize(this);
    m_timer = makeTimer(this);
    connect(m_timer, SIGNAL(timeout()), this, SLOT(timeout()));
    if (IMemAPI* api = memAPI()) {
        NS_BulkDialogs::linkDocument(api, this, kPresetLinks, kCount(kPresetLinks), true);
        m_linked = api;
        m_stop->hide();
        IPrefsQuery* prefs = api->MAPI_prefs();
        // The dialog is shown only while the preference reads 0; a value that does not convert to
        // a number counts as 0 too. With 1, or without preferences, execute() goes straight on to
        // unlinking and deletion.
        if (prefs && prefs->value(kPrefPresetsLoaded).toInt() == 0)
            exec();
        if (!self)
            return;
        unlink();
    }
    if (self)
        deleteLater();
}

void PresetReceiveDialog::StartTransfer()
{
    if (!NS_Utilities::mainThreadRunning())
        return;
    m_close->setEnabled(false);
    m_setup->setEnabled(false);
    m_stop->show();
    m_start->hide();
    // Clears what an earlier attempt left behind, be it a full bar or an error text in the bar's
    // place.
    m_progress->setValue(0);
    m_progress->show();
    m_status->hide();
    // Set before the emission for the same reason as in ReceiveDialog. One limit serves both the
    // first answer and the gaps between reports.
    startSingleShot(m_timer, kTimeoutMs);
    emit startBulkTransfer();
}

// Also used by getBulkRcvError() and timeout() to give the buttons back and tell the document to
// stop.
void PresetReceiveDialog::stopTransfer()
{
    if (!NS_Utilities::mainThreadRunning())
        return;
    m_setup->setEnabled(true);
    m_close->setEnabled(true);
    m_stop->hide();
    m_start->show();
    emit stopBulkTransfer();
}

void PresetReceiveDialog::setProgress(int value)
{
    if (!NS_Utilities::mainThreadRunning()) {
        // Passes false where the other two dialogs pass true, and this method does not call
        // applied() on the gate at its end as theirs do. Consider both together when changing
        // either.
        NS_BulkDialogs::postProgress(this, m_gate, value, false);
        return;
    }
    stopTimer(m_timer);
    m_progress->setValue(value);
    // Exactly 100 counts as complete; any other value renews the wait.
    if (value == 100) {
        m_setup->setEnabled(true);
        m_close->setEnabled(true);
        m_start->show();
        m_stop->hide();
    } else {
        startSingleShot(m_timer, kTimeoutMs);
    }
}

void PresetReceiveDialog::getBulkRcvError(int code)
{
    if (code == 0)
        return;
    if (!NS_Utilities::mainThreadRunning()) {
        NS_BulkDialogs::postError(this, m_gate, code);
        return;
    }
    stopTimer(m_timer);
    // Restores the buttons and stops the document's transfer before the status label takes the
    // place of the bar.
    stopTransfer();
    m_progress->hide();
    const QString text = NS_BulkDialogs::receiveErrorText(code);
    if (!text.isEmpty())
        m_status->setText(text);
    m_status->show();
}

// The dialog stays open with Start and Setup available again, so the ports can be changed before
// another attempt.
void PresetReceiveDialog::timeout()
{
    if (!NS_Utilities::mainThreadRunning())
        return;
    stopTransfer();
    m_progress->hide();
    m_status->setText(NS_BulkDialogs::timeoutErrorText());
    m_status->show();
}

// Reached from the Setup button, which StartTransfer() disables for the length of a transfer.
void PresetReceiveDialog::launchSetup()
{
    setupDialog();
}
