#pragma once

// The arpeggio dialog: faders for the arpeggio parameters, a two-line label
// naming the chosen arpeggio type and five naming the types the SF buttons
// call up; clicking one asks for its selection window. The labels listen
// to all three voice kinds and take the values of the voice that is in the
// edit buffer.

#include "DetailForm.h"

class CSimpleNotifier;
class QLabel;

class Arpeggio : public DetailForm {
    Q_OBJECT
public:
    Arpeggio(QWidget* parent = nullptr, const char* name = nullptr, bool modal = false, Qt::WindowFlags flags = {});

    // The text of an arpeggio type value: "Preset\n" and the type's value
    // text, "User\nUser n", or "No Type".
    static QString typeText(IMemAPI* memAPI, unsigned value, CSimpleNotifier* type);
    // The notifiers: kind 0 normal, 1 drum, 2 plug-in; sf 0 the type, 1 to 5
    // the SF assignments.
    CSimpleNotifier* notifier(int kind, int sf) const { return m_notifiers[kind][sf]; }

public slots:
    void connectMemAPI() override;
    void slotArpTypeClicked();
    void arpChangedNormal(int value);
    void arpChangedDrum(int value);
    void arpChangedPlugin(int value);
    void slotSFAssign1Clicked();
    void slotSFAssign2Clicked();
    void slotSFAssign3Clicked();
    void slotSFAssign4Clicked();
    void slotSFAssign5Clicked();
    void sf1AssignChangedNormal(int value);
    void sf2AssignChangedNormal(int value);
    void sf3AssignChangedNormal(int value);
    void sf4AssignChangedNormal(int value);
    void sf5AssignChangedNormal(int value);
    void sf1AssignChangedDrum(int value);
    void sf2AssignChangedDrum(int value);
    void sf3AssignChangedDrum(int value);
    void sf4AssignChangedDrum(int value);
    void sf5AssignChangedDrum(int value);
    void sf1AssignChangedPlugin(int value);
    void sf2AssignChangedPlugin(int value);
    void sf3AssignChangedPlugin(int value);
    void sf4AssignChangedPlugin(int value);
    void sf5AssignChangedPlugin(int value);

signals:
    void signalRegisterNotifier(QString address, bool canFlush);
    void signalInitialise();
    void signalArpTypeSelect();
    void signalUpdateTabs();
    void signalArpSFAssignTypeSelect(int nSFAssign);

protected slots:
    void languageChange() override;

protected:
    virtual void init();
    virtual void updateArpTypeLabel(CSimpleNotifier* source, CSimpleNotifier* type, QLabel* label);

private:
    // A reported change of type (sf 0) or SF assignment of one voice kind;
    // `refreshPages` asks the population helper to update the pages.
    void changed(int kind, int sf, bool refreshPages);
    QLabel* labelOf(int sf) const;

    CSimpleNotifier* m_notifiers[3][6] = {};
};
