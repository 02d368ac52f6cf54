#pragma once

// The detail dialog of one element of a normal voice: seven pages of the
// element's parameters, every control addressed to the current element
// (index byte FE), which the dialog makes its own by binding on the
// element's channel (element - 1). It shows the element's wave by name and
// asks for the element's wave list when the name is clicked.

#include "DetailForm.h"

#include <CSimpleNotifier.h>

#include <QPointer>

class CLabelDisplay;


class ELDetail : public DetailForm {
    Q_OBJECT
    Q_PROPERTY(int element READ element)
public:
    ELDetail(QWidget* parent = nullptr, const char* name = nullptr, bool modal = false, Qt::WindowFlags flags = {});
    ~ELDetail() override;

    int element() const { return m_element; }
    CSimpleNotifier* waveNotifier() const { return m_waveNotifier; }

    // Elements 1 to 4: only these get a wave notifier, a caption of their
    // own and the rebinding in connectMemAPI.
    static bool validElement(int element) { return element >= 1 && element <= 4; }
    // The wave name of a user wave (8192 to 8447: "User 1" to "User 256");
    // empty for any other number.
    static QString userWaveName(int wave);

public slots:
    void connectMemAPI() override;
    void setElement(const int element);
    void waveChangedNormal(int value);
    void slotWaveTypeClicked();

signals:
    void signalRegisterNotifier(QString address, bool canFlush);
    void signalInitialise();
    void signalUpdateTabs();
    void signalWaveTypeSelect(int element);
    void signalSetEditChannel(int channel);

protected slots:
    void languageChange() override;

protected:
    // The constructor's last step: the placeholder labels' addresses, the
    // wave name's hot buttons and the final places of "AMP EG".
    virtual void finishLayout();
    // Shows the wave name of the notifier's value in the display.
    virtual void updateWaveName(CSimpleNotifier* notifier, CLabelDisplay* display);

private:
    void setTabChain();

    int m_element = 0;
    QPointer<CSimpleNotifier> m_waveNotifier;
};
