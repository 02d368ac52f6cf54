#pragma once

// A detail dialog's buttons for wave, voice and arpeggio type ask for a
// selection window of the dialogs add-on by its number; this object makes
// the request of the server.

#include <QObject>

class IClientServices;

class DetailDialogsSlotHelper : public QObject {
    Q_OBJECT
public:
    explicit DetailDialogsSlotHelper(IClientServices* services) : m_services(services) {}

public slots:
    void slotArpTypeSelect();
    // Elements 1 to 4 open the wave selections 42 to 45; 0 to 4 pass.
    void slotWaveTypeSelect(int nElement);
    void slotDrumWaveTypeSelect();
    void slotDrumVoiceSelect();
    // SF assignments 1 to 5 open the arpeggio selections 46 to 50; any
    // value is passed on as 45 + n.
    void slotArpSFAssignTypeSelect(int nSFAssign);

private:
    void open(int number);

    IClientServices* m_services;
};
