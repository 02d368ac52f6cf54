#pragma once

// Sending dumps to the instrument. TransmitDialog lets the musician choose
// what goes and run or stop it; TransmittingDialog is only a progress bar,
// for the multi or for a send some other action starts (monitoring). The
// memory API wires both to the document by signal and slot names.

#include "BulkDialogSupport.h"

#include <AddOnSupport.h>

#include <QDialog>

class IMemAPI;
class QCloseEvent;
class QComboBox;
class QGroupBox;
class QLabel;
class QProgressBar;
class QPushButton;

class TransmitDialog : public QDialog {
    Q_OBJECT
public:
    explicit TransmitDialog(QWidget* parent = nullptr, const char* name = nullptr, bool modal = false,
                            Qt::WindowFlags flags = {});
    ~TransmitDialog() override;

    virtual IMemAPI* memAPI() { return nullptr; }

    static constexpr int kMaxKinds = 20;

    // Sending: Stop shown, Close and the kinds disabled.
    bool sending() const;

public slots:
    void execute();
    virtual void stopTransfer();
    virtual void StartTransfer();
    virtual void setProgress(int value);
    // The output did not take that many messages: the send has ended.
    void setSendError(int lostMessages);

signals:
    void startBulkTransfer(int kind);
    void stopBulkTransfer();

protected slots:
    virtual void languageChange();
    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void becomeIdle();
    void unlink();

    NS_BulkDialogs::KindPicker m_form;
    // Every value is posted; the gate only keeps posts off a dialog that is
    // going.
    NS_BulkDialogs::SharedProgressGate m_gate = std::make_shared<NS_BulkDialogs::ProgressGate>();
    IMemAPI* m_linked = nullptr;
};

class TransmittingDialog : public QDialog {
    Q_OBJECT
public:
    explicit TransmittingDialog(QWidget* parent = nullptr, const char* name = nullptr, bool modal = false,
                                Qt::WindowFlags flags = {});
    ~TransmittingDialog() override;

    virtual IMemAPI* memAPI() { return nullptr; }

    bool closeAllowed() const { return m_closeAllowed; }

public slots:
    void execute();
    virtual void transmit();
    // Starts the transmission that transmit() shows; nothing in the form.
    virtual void startTransmit() {}
    virtual void setProgress(int value);
    // The output did not take that many messages: the send has ended.
    void setSendError(int lostMessages);
    void closeEvent(QCloseEvent* event) override;

signals:
    void startBulkTransfer();

protected:
    // Called from startTransmit() when nothing was sent: the run ends at
    // once instead of waiting for progress that never comes.
    void transmissionNotStarted()
    {
        m_closeAllowed = true;
        m_transmission.end();
    }

protected slots:
    virtual void languageChange();
    void reject() override;

private:
    // One transmission: started by the document's multi send, or by the
    // startTransmit() hook.
    void run(bool byAction);
    void unlink();

    QProgressBar* m_progress;
    bool m_closeAllowed = false;
    NS_AddOn::TransmissionRun m_transmission;
    IMemAPI* m_linked = nullptr;
    bool m_linkedForTransmit = false;
    NS_BulkDialogs::SharedProgressGate m_gate = std::make_shared<NS_BulkDialogs::ProgressGate>();
};
