#pragma once

// The window of a normal voice's six controller sets and its common LFO:
// sources, destinations and depths of the sets, the LFO's wave, speeds,
// destinations and per-element depths, the element switches of both, the
// LFO's envelope graph and the button that opens the user LFO window.

#include <QWidget>

class CCommonLFO;
class COnOffButton;
class CSimpleNotifier;
class IHalvarVoiceData;
class IMemAPI;

class CtrlSet_ComLFO : public QWidget {
    Q_OBJECT
public:
    static constexpr int kElements = 4;
    static constexpr int kCtrlSets = 6;
    static constexpr int kLFODestinations = 3;

    explicit CtrlSet_ComLFO(QWidget* parent = nullptr, const char* name = nullptr, Qt::WindowFlags flags = {});
    ~CtrlSet_ComLFO() override;

    // The memory API the window works with; none in the bare form.
    virtual IMemAPI* memAPI();
    // Opens the user LFO window; nothing in the bare form.
    virtual void openUserLFOEditor();

    CCommonLFO* commonLFO() const { return commonLFOGraph; }
    // The switch of element e (1-4) for controller set n (1-6) or LFO
    // destination d (1-3).
    COnOffButton* ctrlSetSwitch(int element, int set) const;
    COnOffButton* lfoSwitch(int element, int destination) const;
    CSimpleNotifier* tempoSyncNotifier() const { return tempoSyncObserver; }

public slots:
    virtual void connectMemAPI();
    virtual void OnDirty(bool dirty);
    virtual void OnVoiceStored(int bank, int number);
    virtual void OnEnterCompareMode(bool on);
    virtual void updateCtrlSetButtons(int value);
    virtual void buttonPressedCtrlSet(int state);
    virtual void buttonPressedLFO(int state);
    virtual void updateCommonLFOButtons(int value);
    virtual void initComboBoxesFromMemAPI();
    virtual void cOnOffButtonUserLFO_clicked();
    virtual void OnEditVoiceNameChanged(const QString& name, int iVoiceType);
    virtual void OnEditBufferLoaded(short bank, short number);
    virtual void slotEmpty(int value);
    virtual void languageChange();

protected:
    virtual void updateCaption();

private:
    void init();
    IHalvarVoiceData* document();
    // Shows the bits of each element's observer on its row of switches.
    void showSwitches(CSimpleNotifier* const* observers, COnOffButton* const (*buttons)[kCtrlSets], int bits);
    // Writes each element whose switches no longer match its bits.
    void writeSwitches(CSimpleNotifier* const* observers, COnOffButton* const (*buttons)[kCtrlSets], int bits);

    COnOffButton* m_ctrlSetSwitches[kElements][kCtrlSets] = {};
    COnOffButton* m_lfoSwitches[kElements][kCtrlSets] = {}; // only the first three of a row
    COnOffButton* cOnOffButton1 = nullptr;

    CSimpleNotifier* ctrlSetSwitchObservers[kElements] = {};
    CSimpleNotifier* lfoSwitchObservers[kElements] = {};
    CSimpleNotifier* tempoSyncObserver = nullptr;
    CCommonLFO* commonLFOGraph = nullptr;
    bool buttonsLive = false;
};
