#pragma once

// Turns a detail dialog's selection requests into editors of the
// application dialogs add-on, opened through the component server.

#include <QObject>

class IClientServices;

class DetailDialogsSlotHelper : public QObject {
    Q_OBJECT
public:
    explicit DetailDialogsSlotHelper(IClientServices* services) : m_services(services) {}

public slots:
    void slotArpTypeSelect();
    // Elements 1 to 4 open the wave selections 42 to 45.
    void slotWaveTypeSelect(int nElement);
    void slotDrumWaveTypeSelect();
    void slotDrumVoiceSelect();
    // SF assignments 1 to 5 open the arpeggio selections 46 to 50.
    void slotArpSFAssignTypeSelect(int nSFAssign);

private:
    void open(int number);

    IClientServices* m_services;
};
