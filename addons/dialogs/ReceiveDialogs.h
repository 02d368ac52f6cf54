#pragma once

// Receiving dumps from the instrument. ReceiveDialog lets the musician
// choose a kind of dump and run or stop it; ReceivingDialog fetches the
// multi without asking and goes when done; PresetReceiveDialog fetches the
// preset voices while the document has no copy of them. None holds the
// document: the memory API wires them to it by signal and slot names, and
// progress and errors can arrive from the MIDI thread.

#include "BulkDialogSupport.h"

#include <QDialog>
#include <QPointer>

class IMemAPI;
class QCloseEvent;
class QComboBox;
class QGroupBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;

class ReceiveDialog : public QDialog {
    Q_OBJECT
public:
    explicit ReceiveDialog(QWidget* parent = nullptr, const char* name = nullptr, bool modal = false,
                           Qt::WindowFlags flags = {});
    ~ReceiveDialog() override;

    // The memory API of the running editor; none for the bare form.
    virtual IMemAPI* memAPI() { return nullptr; }

    static constexpr int kStartTimeoutMs = 8000;
    static constexpr int kStallTimeoutMs = 4000;

public slots:
    void execute();
    virtual void StartTransfer();
    virtual void stopTransfer();
    virtual void setProgress(int value);
    virtual void getBulkRcvError(int code);
    virtual void timeout();
    void closeEvent(QCloseEvent* event) override;

signals:
    void startBulkTransfer(int kind);
    void stopBulkTransfer();
    void startPresetTransfer();
    void timeoutBulkReceive();

protected slots:
    virtual void languageChange();
    void reject() override;

protected:
    // The gate the MIDI thread's values pass, which outlives the dialog.
    const NS_BulkDialogs::SharedProgressGate& progressGate() const { return m_gate; }

private:
    void becomeIdle();
    void unlink();

    NS_BulkDialogs::KindPicker m_form;
    QTimer* m_timer = nullptr;
    NS_BulkDialogs::SharedProgressGate m_gate;
    IMemAPI* m_linked = nullptr; // the memory API the links were made through, while they stand
};

class ReceivingDialog : public QDialog {
    Q_OBJECT
public:
    explicit ReceivingDialog(QWidget* parent = nullptr, const char* name = nullptr, bool modal = false,
                             Qt::WindowFlags flags = {});
    ~ReceivingDialog() override;

    virtual IMemAPI* memAPI() { return nullptr; }

    static constexpr int kStartTimeoutMs = 8000;
    static constexpr int kStallTimeoutMs = 4000;
    static constexpr int kCloseDelayMs = 100;

    bool closeAllowed() const { return m_closeAllowed; }

public slots:
    void execute();
    virtual void setProgress(int value);
    virtual void getBulkRcvError(int code);
    virtual void timeout();
    void closeEvent(QCloseEvent* event) override;

signals:
    void startBulkTransfer();
    void stopBulkTransfer();

protected slots:
    virtual void languageChange();
    void reject() override;

protected:
    // The gate the MIDI thread's values pass, which outlives the dialog.
    const NS_BulkDialogs::SharedProgressGate& progressGate() const { return m_gate; }

private:
    void finish();
    void unlink();

    QGroupBox* m_group;
    QProgressBar* m_progress;
    QTimer* m_timer = nullptr;
    bool m_closeAllowed = false;
    NS_BulkDialogs::SharedProgressGate m_gate;
    IMemAPI* m_linked = nullptr;
};

class PresetReceiveDialog : public QDialog {
    Q_OBJECT
public:
    explicit PresetReceiveDialog(QWidget* parent = nullptr, const char* name = nullptr, bool modal = false,
                                 Qt::WindowFlags flags = {});
    ~PresetReceiveDialog() override;

    virtual IMemAPI* memAPI() { return nullptr; }

    static constexpr int kTimeoutMs = 8000;

public slots:
    void execute();
    virtual void StartTransfer();
    virtual void stopTransfer();
    virtual void setProgress(int value);
    virtual void getBulkRcvError(int code);
    virtual void timeout();
    // Opens the setup dialog in the running editor; nothing in the form.
    virtual void setupDialog() {}
    virtual void launchSetup();

signals:
    void startBulkTransfer();
    void stopBulkTransfer();

protected slots:
    virtual void languageChange();

private:
    void unlink();

    QWidget* m_top;
    QLabel* m_message;
    QPushButton* m_close;
    QPushButton* m_setup;
    QProgressBar* m_progress;
    QLabel* m_status;
    QPushButton* m_start;
    QPushButton* m_stop;
    QTimer* m_timer = nullptr;
    // Every value is posted; the gate only keeps posts off a dialog that is
    // going.
    NS_BulkDialogs::SharedProgressGate m_gate = std::make_shared<NS_BulkDialogs::ProgressGate>();
    IMemAPI* m_linked = nullptr;
};
