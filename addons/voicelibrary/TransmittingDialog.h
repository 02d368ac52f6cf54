#pragma once

// The small progress window shown while a voice is sent to the instrument
// for monitoring; it closes itself when the document reports 100 percent
// and refuses to be closed from its title bar before that.

#include <AddOnSupport.h>

#include <QDialog>

class IMemAPI;
class QProgressBar;

class TransmittingDialog : public QDialog {
    Q_OBJECT
public:
    explicit TransmittingDialog(QWidget* parent = nullptr, const char* name = nullptr, bool modal = true,
                                Qt::WindowFlags flags = {});

    virtual bool startTransmission() { return false; }
    virtual IMemAPI* memAPI() { return nullptr; }
    bool finished() const { return m_finished; }

public slots:
    // Sends the document's multi bulk with this window as its progress
    // display (named apart from the editor interface's execute).
    virtual void runMultiBulk();
    virtual void transmit();
    virtual void setProgress(int percent);
    // The output did not take that many messages (the document tells it on
    // the GUI thread): the send has ended.
    void setSendError(int lostMessages);
    virtual void languageChange();

signals:
    void startBulkTransfer();

protected:
    void closeEvent(QCloseEvent* e) override;
    // Escape: the window ends, and the transmission it shows with it.
    void reject() override;
    // For startTransmission, when the document would not send the voice:
    // the window then closes with a message naming it, instead of waiting
    // for progress that never comes.
    void refuse(int number, const QString& name);

    QProgressBar* TransmitProgressBar;

private:
    bool m_finished = false;
    NS_AddOn::TransmissionRun m_transmission;
    // The voice refused during this transmission (number from 1, name).
    int m_refusedNumber = 0;
    QString m_refusedName;
};
