#pragma once

// What the bulk dialogs share: their connections to the document made and
// cut from one table, the texts of the document's receive error codes, the
// post of a value to the GUI thread, and the gate that lets one progress
// value at a time travel from the MIDI thread to a receive dialog.

#include <QMutex>
#include <QString>
#include <QWaitCondition>

#include <functional>
#include <memory>

class IMemAPI;
class QComboBox;
class QDialog;
class QGroupBox;
class QLabel;
class QObject;
class QProgressBar;
class QPushButton;

namespace NS_BulkDialogs {

// One connection to the document: one of its slots reached by a signal of
// the dialog, or one of its signals reaching a slot of the dialog.
struct DocumentLink {
    enum Kind { DocumentSlot, DocumentSignal };
    Kind kind;
    const char* document; // "1slot(...)" or "2signal(...)"
    const char* dialog;   // "2signal(...)" or "1slot(...)"
};

// Makes (connect true) or cuts the links, in the order given.
void linkDocument(IMemAPI* memAPI, QObject* dialog, const DocumentLink* links, int count, bool connect);
// The same for links named by their document side, in the order of `order`.
void unlinkDocument(IMemAPI* memAPI, QObject* dialog, const DocumentLink* links, int count,
                    const char* const* order, int orderCount);

// The text for an error code of the document's receive: empty for codes
// without one. Translated in the default context.
QString receiveErrorText(int code);
// "Bulk Data Timeout Error!", translated in the default context.
QString timeoutErrorText();

// Calls callback(target, value) on the GUI thread, or nothing when the
// target is gone by then.
void postToGuiThread(QObject* target, void (*callback)(QObject*, int), int value);

// Fixes the dialog to its current size, and its layout to a fixed size.
void fixSize(QDialog* dialog);

// The form the receive and transmit dialogs share: the kind of data on top,
// a group box holding the progress bar with Start and Stop in one place
// (one of them hidden), Close below. Its buttons reach the dialog's slots
// StartTransfer(), stopTransfer() and close().
struct KindPicker {
    QLabel* label;
    QComboBox* combo;
    QGroupBox* group;
    QProgressBar* bar;
    QPushButton* start;
    QPushButton* stop;
    QPushButton* close;
};
KindPicker buildKindPicker(QDialog* dialog, const char* labelName, const char* comboName, const char* barName);

// The callback of a value posted to the GUI thread: the dialog's own slot,
// when the dialog is still there.
template <class Dialog, void (Dialog::*Slot)(int)>
void callOnGuiThread(QObject* target, int value)
{
    if (auto* d = qobject_cast<Dialog*>(target))
        (d->*Slot)(value);
}

// One progress value in flight from another thread to the GUI thread. The
// dialog keeps it by shared pointer and so does every caller while it
// waits, so a dialog deleted meanwhile leaves a live gate that is closed
// and lets its waiters go.
class ProgressGate {
public:
    enum Admit { Post, Drop, Gone };
    // A completion value waits at most this long for the value before it to
    // be applied on the GUI thread; then it is posted all the same.
    static constexpr int kCompletionWaitMs = 3000;
    static constexpr int kWaitStepMs = 100;

    // Off the GUI thread: whether `value` goes out now (`post` runs, and the
    // gate then holds it as pending), is dropped (another is pending and it
    // is no completion), or nobody is there any more. `post` runs under the
    // gate's lock, so a dialog on its way out (which closes the gate first)
    // is either still whole or never reached.
    Admit admit(int value, const std::function<void()>& post, int completionWaitMs = kCompletionWaitMs);
    // Runs `post` under the gate's lock unless the gate is closed, without
    // any throttling; false when closed.
    bool always(const std::function<void()>& post);
    // On the GUI thread, after a value was applied.
    void applied();
    // The dialog is gone or no longer listens: waiters leave, nothing more
    // is admitted.
    void close();
    // A new run: nothing pending, open again.
    void reset();
    bool pending() const;
    // How many completions wait for the value before them to be applied.
    int waiting() const;

private:
    mutable QMutex m_mutex; // not recursive: held only for the test, the mark and the wait
    QWaitCondition m_changed;
    bool m_pending = false;
    int m_waiting = 0;
    bool m_closed = false;
};

using SharedProgressGate = std::shared_ptr<ProgressGate>;

// A dialog's progress value or error code, posted to its own slot on the
// GUI thread through the dialog's gate: throttled (progress of a receive),
// or every one (errors, and the dialogs that post every value). The gate is
// taken by value, so it lives for the length of the call whatever becomes
// of the dialog.
template <class Dialog>
void postProgress(Dialog* dialog, SharedProgressGate gate, int value, bool throttled)
{
    auto post = [dialog, value] { postToGuiThread(dialog, &callOnGuiThread<Dialog, &Dialog::setProgress>, value); };
    if (throttled)
        gate->admit(value, post);
    else
        gate->always(post);
}
template <class Dialog>
void postError(Dialog* dialog, SharedProgressGate gate, int code)
{
    gate->always([dialog, code] { postToGuiThread(dialog, &callOnGuiThread<Dialog, &Dialog::getBulkRcvError>, code); });
}

} // namespace NS_BulkDialogs
