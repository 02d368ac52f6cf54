/*
 * Carries bulk transfer values from other threads to the dialogs and ties the dialogs to the
 * document. Link tables drive connecting and cutting through the memory API, and values travel as
 * queued calls that end in a dialog's slot. ProgressGate marks an admitted value as pending until
 * applied() clears it. close() has to come before the dialog's destruction, because the posts made
 * under the gate's lock use the dialog's pointer.
 */
#include "BulkDialogSupport.h"

#include <CAppServer.h>
#include <IMemAPI.h>
#include <TMarshallEvent.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QMetaObject>
#include <QMutexLocker>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <cstring>

namespace NS_BulkDialogs {

namespace {

void link(IMemAPI* memAPI, QObject* dialog, const DocumentLink& l, bool connect)
{
    if (l.kind == DocumentLink::DocumentSlot)
        memAPI->MAPI_slotSignal(l.document, dialog, l.dialog, connect ? 1 : 0);
    else
        memAPI->MAPI_signalSlot(l.document, dialog, l.dialog, connect ? 1 : 0);
}

} // namespace

void linkDocument(IMemAPI* memAPI, QObject* dialog, const DocumentLink* links, int count, bool connect)
{
    if (!memAPI || !dialog)
        return;
    for (int i = 0; i < count; ++i)
        link(memAPI, dialog, links[i], connect);
}

// Links sharing a document name are all cut on that name's turn, and links whose name is not
// listed stay connected. With links A, B, A and the order B, A, the cuts are B, the first A, then
// the second A.
void unlinkDocument(IMemAPI* memAPI, QObject* dialog, const DocumentLink* links, int count,
                    const char* const* order, int orderCount)
{
    if (!memAPI || !dialog)
        return;
    for (int o = 0; o < orderCount; ++o) {
        for (int i = 0; i < count; ++i) {
            if (std::strcmp(links[i].document, order[o]) == 0)
                link(memAPI, dialog, links[i], false);
        }
    }
}

QString receiveErrorText(int code)
{
    switch (code) {
    case 1:
        return QCoreApplication::translate("@default", "Bulk Data Checksum Error!");
    case 2:
        return QCoreApplication::translate("@default", "Bulk Data Byte Count Error!");
    case 3:
        return QCoreApplication::translate("@default", "Bulk Data Number Error!");
    default:
        return QString();
    }
}

QString timeoutErrorText()
{
    return QCoreApplication::translate("@default", "Bulk Data Timeout Error!");
}

void postToGuiThread(QObject* target, void (*callback)(QObject*, int), int value)
{
    if (QObject* ms = CAppServer::MS()) {
        QCoreApplication::postEvent(ms, new TMarshallEvent(target, callback, value));
        return;
    }
    // No application server in this process: the application object carries
    // the call instead, with the same guard.
    if (QCoreApplication* app = QCoreApplication::instance()) {
        // The guard is taken at posting time, so the target must still be alive here. If it dies
        // before the queued call runs, the callback receives null, which callOnGuiThread() ignores
        // through its cast.
        QPointer<QObject> guard(target);
        QMetaObject::invokeMethod(
            app, [guard, callback, value] { callback(guard.data(), value); }, Qt::QueuedConnection);
    }
}

void fixSize(QDialog* dialog)
{
    dialog->setFixedSize(dialog->size());
    if (QLayout* layout = dialog->layout())
        layout->setSizeConstraint(QLayout::SetFixedSize);
}

KindPicker buildKindPicker(QDialog* dialog, const char* labelName, const char* comboName, const char* barName)
{
    KindPicker f{};
    f.label = new QLabel(dialog);
    f.label->setObjectName(QString::fromLatin1(labelName));
    f.combo = new QComboBox(dialog);
    f.combo->setObjectName(QString::fromLatin1(comboName));
    f.combo->setEditable(false);
    f.combo->setMinimumWidth(150);
    f.group = new QGroupBox(dialog);
    f.group->setObjectName(QStringLiteral("GroupBox"));
    f.group->setAlignment(Qt::AlignHCenter);
    f.bar = new QProgressBar(f.group);
    f.bar->setObjectName(QString::fromLatin1(barName));
    f.bar->setRange(0, 100);
    f.bar->setValue(0);
    f.start = new QPushButton(f.group);
    f.start->setObjectName(QStringLiteral("StartButton"));
    f.stop = new QPushButton(f.group);
    f.stop->setObjectName(QStringLiteral("StopButton"));
    f.close = new QPushButton(dialog);
    f.close->setObjectName(QStringLiteral("CloseButton"));
    // Push buttons in a QDialog are auto-default unless told otherwise, so without this Enter
    // could press Close.
    f.close->setAutoDefault(false);

    auto* top = new QHBoxLayout;
    top->addWidget(f.label);
    top->addStretch();
    top->addWidget(f.combo);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(f.start);
    buttons->addWidget(f.stop);
    buttons->addStretch();
    auto* inGroup = new QVBoxLayout(f.group);
    inGroup->setContentsMargins(11, 18, 11, 11);
    inGroup->setSpacing(12);
    inGroup->addWidget(f.bar);
    inGroup->addLayout(buttons);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(f.close);
    auto* main = new QVBoxLayout(dialog);
    main->setContentsMargins(11, 11, 11, 11);
    main->setSpacing(6);
    main->addLayout(top);
    main->addWidget(f.group);
    main->addLayout(bottom);

    QObject::connect(f.close, SIGNAL(clicked()), dialog, SLOT(close()));
    // The slots are found by name at run time because QDialog declares no StartTransfer() or
    // stopTransfer(). A dialog lacking one still compiles, but its button does nothing.
    QObject::connect(f.start, SIGNAL(clicked()), dialog, SLOT(StartTransfer()));
    QObject::connect(f.stop, SIGNAL(clicked()), dialog, SLOT(stopTransfer()));
    QWidget::setTabOrder(f.combo, f.stop);
    // Tab skips hidden widgets, so the chain names both Stop and Start and holds whichever of them
    // is showing.
    QWidget::setTabOrder(f.stop, f.start);
    QWidget::setTabOrder(f.start, f.close);
    return f;
}

// With nothing pending, 40 is posted and marked; 41 arriving before applied() is dropped; 100
// waits for applied() or the time limit and is then posted. The wait blocks the calling thread, so
// the GUI thread, which has to run applied(), must not be the caller.
ProgressGate::Admit ProgressGate::admit(int value, const std::function<void()>& post, int completionWaitMs)
{
    QMutexLocker lock(&m_mutex);
    if (m_closed)
        return Gone;
    if (m_pending && value < 100)
        return Drop;
    if (m_pending) {
        // A completion is never dropped, but neither does it wait for ever:
        // a GUI thread that cannot take the earlier value (it may itself be
        // waiting for the lock this thread holds) gets the completion after
        // the bound all the same.
        const QDeadlineTimer deadline(completionWaitMs);
        ++m_waiting;
        // Waiting releases the mutex, which lets applied() and close() in. The conditions are
        // tested again after each wake, since a wait also ends when its step of at most 100 ms
        // runs out.
        while (m_pending && !m_closed && !deadline.hasExpired())
            m_changed.wait(&m_mutex, QDeadlineTimer(std::min<qint64>(kWaitStepMs, deadline.remainingTime())));
        --m_waiting;
        if (m_closed)
            return Gone;
    }
    // The post and the mark share one lock: even if the GUI thread handles the value at once,
    // applied() cannot clear the mark before it is set.
    post();
    m_pending = true;
    return Post;
}

// Leaves m_pending alone, so an error passes while a progress value is in flight and does not hold
// back the next one.
bool ProgressGate::always(const std::function<void()>& post)
{
    QMutexLocker lock(&m_mutex);
    if (m_closed)
        return false;
    post();
    return true;
}

void ProgressGate::applied()
{
    QMutexLocker lock(&m_mutex);
    m_pending = false;
    m_changed.wakeAll();
}

// Taking the lock waits out a post that is already running. Completions still waiting wake up, see
// m_closed and return Gone.
void ProgressGate::close()
{
    QMutexLocker lock(&m_mutex);
    m_closed = true;
    m_pending = false;
    m_changed.wakeAll();
}

void ProgressGate::reset()
{
    QMutexLocker lock(&m_mutex);
    m_closed = false;
    m_pending = false;
    m_changed.wakeAll();
}

bool ProgressGate::pending() const
{
    QMutexLocker lock(&m_mutex);
    return m_pending;
}

int ProgressGate::waiting() const
{
    QMutexLocker lock(&m_mutex);
    return m_waiting;
}

} // namespace NS_BulkDialogs
