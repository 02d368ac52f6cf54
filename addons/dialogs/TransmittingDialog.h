#pragma once

// A bare progress window for a bulk transmission to the instrument: it
// follows the document's progress and closes itself at 100.

#include <QDialog>

class IMemAPI;
class QCloseEvent;
class QProgressBar;

class TransmittingDialog : public QDialog {
    Q_OBJECT
public:
    TransmittingDialog(QWidget* parent = nullptr, const char* name = nullptr, bool modal = false,
                       Qt::WindowFlags flags = {});

    // The adapter's memory API; the form alone has none.
    virtual IMemAPI* memAPI() { return nullptr; }
    bool closeAllowed() const { return m_closeAllowed; }
    QProgressBar* progressBar() const { return m_progress; }

public slots:
    // Sends the document's multi bulk and shows its progress.
    void execute();
    // Shows the progress of a transmission that startTransmit() starts.
    void transmit();
    virtual void startTransmit() {}
    void setProgress(int value);

signals:
    void startBulkTransfer();

protected:
    void closeEvent(QCloseEvent* e) override;
    // Called from startTransmit() when nothing was sent: the run ends at
    // once instead of waiting for progress that never comes.
    void transmissionNotStarted() { m_notStarted = true; }

protected slots:
    virtual void languageChange();

private:
    // The modal run, unless the transmission already ended or never began.
    void runUnlessDone();

    QProgressBar* m_progress;
    bool m_closeAllowed = false;
    bool m_completed = false;
    bool m_notStarted = false;
};
