/*
 * Declares the window so that one list of controls serves twice: here it expands to a member per
 * control, and in the constructor to the calls that fill those members. The class works as a bare
 * form by itself; a subclass overrides memAPI and openUserLFOEditor to tie it to a voice.
 * connectMemAPI then makes the notifiers, and the slots move values between them and the two
 * switch grids. Elements, sets and destinations count from 1 in the public calls and from 0 in the
 * arrays.
 */
#pragma once

// The window of a normal voice's six controller sets and its common LFO:
// sources, destinations and depths of the sets, the LFO's wave, speeds,
// destinations and per-element depths, the element switches of both, the
// LFO's envelope graph and the button that opens the user LFO window.

#include <FormTable.h>

#include <QWidget>

// Forward declarations are enough, as the header uses these types only through pointers.
class CCommonLFO;
class CDial;
class COnOffButton;
class CPopup;
class CRadioButton;
class CSimpleNotifier;
class CTextSlider;
class IHalvarVoiceData;
class IMemAPI;
class QFrame;

// The window's controls in creation order; a source group is the frame
// that holds its row's buttons.
#define CORLISS_COMLFO_CONTROLS(X)                                                                                    \
    X(CDial, cDial1_2_2_2_2) X(CTextSlider, CCtrlDepth_3) X(CDial, cDial1_2_2_2_2_2) X(CTextSlider, CCtrlDepth_6)     \
    X(CTextSlider, CCtrlDepth_2) X(CDial, cDial1_2_2) X(CDial, cDial1_2_2_2) X(CDial, cDial1_2)                       \
    X(CTextSlider, CCtrlDepth_4) X(CTextSlider, CCtrlDepth_5) X(CDial, cDial1) X(CDial, cDial1_4) X(CDial, cDial1_5)  \
    X(CTextSlider, CCtrlDepth) X(CDial, cDial1_3) X(CTextSlider, CCtrlDepth_7_2) X(CTextSlider, CCtrlDepth_7_2_2)     \
    X(CPopup, cPullDownMenu1_2) X(CPopup, cPullDownMenu1_3) X(CPopup, cPullDownMenu1_4) X(CPopup, cPullDownMenu1_5)   \
    X(CPopup, cPullDownMenu1_6) X(CPopup, cPullDownMenu1) X(CPopup, cPullDownMenu1_7_2)                               \
    X(CPopup, cPullDownMenu1_7_3) X(CPopup, cPullDownMenu1_7_4) X(CPopup, cPullDownMenu1_7_4_2_2)                     \
    X(CPopup, cPullDownMenu1_7_4_2_3) X(CPopup, cPullDownMenu1_7_4_2_4) X(CTextSlider, CCtrlDepth_7_4)                \
    X(CTextSlider, CCtrlDepth_LFORandomSpeedDepth) X(CTextSlider, CCtrlDepth_7_4_2) X(CTextSlider, CCtrlDepth_7)      \
    X(CTextSlider, CCtrlDepth_LFODepth1_2) X(CTextSlider, CCtrlDepth_LFODepth1_3)                                     \
    X(CTextSlider, CCtrlDepth_LFODepth1_4) X(CTextSlider, CCtrlDepth_LFODepth2_1)                                     \
    X(CTextSlider, CCtrlDepth_LFODepth2_2) X(CTextSlider, CCtrlDepth_LFODepth2_3)                                     \
    X(CTextSlider, CCtrlDepth_LFODepth2_4) X(CTextSlider, CCtrlDepth_LFODepth3_1)                                     \
    X(CTextSlider, CCtrlDepth_LFODepth3_2) X(CTextSlider, CCtrlDepth_LFODepth3_3)                                     \
    X(CTextSlider, CCtrlDepth_LFODepth3_4) X(CTextSlider, CCtrlDepth_LFODepth1_1) X(CPopup, cPullDownMenu1_7)         \
    X(CPopup, cPullDownMenu_LFOPhaseOffset_1) X(CPopup, cPullDownMenu_LFOPhaseOffset_2)                               \
    X(CPopup, cPullDownMenu_LFOPhaseOffset_3) X(CPopup, cPullDownMenu_LFOPhaseOffset_4)                               \
    X(COnOffButton, cOnOffButton1) X(COnOffButton, CSetEl1) X(COnOffButton, CSetEl2) X(COnOffButton, CSetEl3)         \
    X(COnOffButton, CSetEl4) X(COnOffButton, CSetEl2_2) X(COnOffButton, CSetEl3_2) X(COnOffButton, CSetEl4_2)         \
    X(COnOffButton, CSetEl2_3) X(COnOffButton, CSetEl3_3) X(COnOffButton, CSetEl4_3) X(COnOffButton, CSetEl2_4)       \
    X(COnOffButton, CSetEl3_4) X(COnOffButton, CSetEl4_4) X(COnOffButton, CSetEl2_5) X(COnOffButton, CSetEl3_5)       \
    X(COnOffButton, CSetEl4_5) X(COnOffButton, CSetEl2_6) X(COnOffButton, CSetEl3_6) X(COnOffButton, CSetEl4_6)       \
    X(COnOffButton, CLFOEl1) X(COnOffButton, CLFOEl2) X(COnOffButton, CLFOEl3) X(COnOffButton, CLFOEl4)               \
    X(COnOffButton, CLFOEl1_2) X(COnOffButton, CLFOEl2_2) X(COnOffButton, CLFOEl3_2) X(COnOffButton, CLFOEl4_2)       \
    X(COnOffButton, CLFOEl1_3) X(COnOffButton, CLFOEl2_3) X(COnOffButton, CLFOEl3_3) X(COnOffButton, CLFOEl4_3)       \
    X(QFrame, buttonGroupCSet1) X(CRadioButton, CSetFS_1) X(CRadioButton, CSetFC1_1) X(CRadioButton, CSetFC2_1)       \
    X(CRadioButton, CSetBC_1) X(CRadioButton, CSetAT_1) X(CRadioButton, CSetPB_1) X(CRadioButton, CSetMW_1)           \
    X(CRadioButton, CSetRB_1) X(CRadioButton, CSetAS1_1) X(CRadioButton, CSetAS2_1) X(COnOffButton, CSetEl1_2)        \
    X(QFrame, buttonGroupCSet2) X(CRadioButton, CSetFS_2) X(CRadioButton, CSetFC1_2) X(CRadioButton, CSetFC2_2)       \
    X(CRadioButton, CSetBC_2) X(CRadioButton, CSetAT_2) X(CRadioButton, CSetPB_2) X(CRadioButton, CSetMW_2)           \
    X(CRadioButton, CSetRB_2) X(CRadioButton, CSetAS1_2) X(CRadioButton, CSetAS2_2) X(QFrame, buttonGroupCSet3)       \
    X(CRadioButton, CSetFS_3) X(CRadioButton, CSetFC1_3) X(CRadioButton, CSetFC2_3) X(CRadioButton, CSetBC_3)         \
    X(CRadioButton, CSetAT_3) X(CRadioButton, CSetPB_3) X(CRadioButton, CSetMW_3) X(CRadioButton, CSetRB_3)           \
    X(CRadioButton, CSetAS1_3) X(CRadioButton, CSetAS2_3) X(COnOffButton, CSetEl1_3) X(COnOffButton, CSetEl1_4)       \
    X(QFrame, buttonGroupCSet4) X(CRadioButton, CSetFS_4) X(CRadioButton, CSetFC1_4) X(CRadioButton, CSetFC2_4)       \
    X(CRadioButton, CSetBC_4) X(CRadioButton, CSetAT_4) X(CRadioButton, CSetPB_4) X(CRadioButton, CSetMW_4)           \
    X(CRadioButton, CSetRB_4) X(CRadioButton, CSetAS1_4) X(CRadioButton, CSetAS2_4) X(COnOffButton, CSetEl1_5)        \
    X(QFrame, buttonGroupCSet5) X(CRadioButton, CSetFS_5) X(CRadioButton, CSetFC1_5) X(CRadioButton, CSetFC2_5)       \
    X(CRadioButton, CSetBC_5) X(CRadioButton, CSetAT_5) X(CRadioButton, CSetPB_5) X(CRadioButton, CSetMW_5)           \
    X(CRadioButton, CSetRB_5) X(CRadioButton, CSetAS1_5) X(CRadioButton, CSetAS2_5) X(COnOffButton, CSetEl1_6)        \
    X(QFrame, buttonGroupCSet6) X(CRadioButton, CSetFS_6) X(CRadioButton, CSetFC1_6) X(CRadioButton, CSetFC2_6)       \
    X(CRadioButton, CSetBC_6) X(CRadioButton, CSetAT_6) X(CRadioButton, CSetPB_6) X(CRadioButton, CSetMW_6)           \
    X(CRadioButton, CSetRB_6) X(CRadioButton, CSetAS1_6) X(CRadioButton, CSetAS2_6)

// Construct the window first and call connectMemAPI afterwards, so that the call reaches a
// subclass's memAPI.
class CtrlSet_ComLFO : public QWidget {
    Q_OBJECT
public:
    // The number of rows in both switch grids, and of notifiers for each kind of mask.
    static constexpr int kElements = 4;
    // Also the row length of both grids, so it must not fall below kLFODestinations.
    static constexpr int kCtrlSets = 6;
    // These are bits 0 to 2 of an element's LFO mask; writeSwitches leaves the bits above them as
    // they were.
    static constexpr int kLFODestinations = 3;

    // With a null name the object is called CtrlSet_ComLFO.
    explicit CtrlSet_ComLFO(QWidget* parent = nullptr, const char* name = nullptr, Qt::WindowFlags flags = {});
    ~CtrlSet_ComLFO() override;

    // The memory API the window works with; none in the bare form.
    virtual IMemAPI* memAPI();
    // Opens the user LFO window; nothing in the bare form.
    virtual void openUserLFOEditor();

    // Made in the constructor, so unlike the notifiers it is there before connectMemAPI runs.
    CCommonLFO* commonLFO() const { return commonLFOGraph; }
    // The switch of element e (1-4) for controller set n (1-6) or LFO
    // destination d (1-3).
    COnOffButton* ctrlSetSwitch(int element, int set) const;
    // Both getters return null when a number is out of range: lfoSwitch(4, 3) gives CLFOEl4_3,
    // lfoSwitch(4, 4) gives null.
    COnOffButton* lfoSwitch(int element, int destination) const;
    // Null until connectMemAPI has run with a memory API.
    CSimpleNotifier* tempoSyncNotifier() const { return tempoSyncObserver; }

    // One pointer per control, under its object name.
    CORLISS_COMLFO_CONTROLS(CORLISS_FORM_MEMBER)

public slots:
    // Several slots below are connected by text, so a new name or signature has to be changed in
    // those texts too; the compiler does not check them.
    virtual void connectMemAPI();
    virtual void OnDirty(bool dirty);
    virtual void OnVoiceStored(int bank, int number);
    virtual void OnEnterCompareMode(bool on);
    // The value is ignored: the slot reads the masks of all four elements again, so it does not
    // matter which notifier called.
    virtual void updateCtrlSetButtons(int value);
    // The state is ignored as well; the whole grid is compared with the notifiers' values, and
    // only elements that differ are written.
    virtual void buttonPressedCtrlSet(int state);
    virtual void buttonPressedLFO(int state);
    virtual void updateCommonLFOButtons(int value);
    virtual void initComboBoxesFromMemAPI();
    virtual void cOnOffButtonUserLFO_clicked();
    virtual void OnEditVoiceNameChanged(const QString& name, int iVoiceType);
    // Neither argument is used, which is why connectMemAPI can pass -1 for both.
    virtual void OnEditBufferLoaded(short bank, short number);
    virtual void slotEmpty(int value);
    virtual void languageChange();

protected:
    virtual void updateCaption();

private:
    // Runs last in the constructor, once the controls are built.
    void init();
    // Asked for anew at each use and not stored, so every caller has to check it for null.
    IHalvarVoiceData* document();
    // Shows the bits of each element's observer on its row of switches.
    void showSwitches(CSimpleNotifier* const* observers, COnOffButton* const (*buttons)[kCtrlSets], int bits);
    // Writes each element whose switches no longer match its bits.
    void writeSwitches(CSimpleNotifier* const* observers, COnOffButton* const (*buttons)[kCtrlSets], int bits);

    // The row is the element less 1 and the column the set less 1, which is also the bit number:
    // element 2, set 3 is [1][2] and bit 2 of that element's mask.
    COnOffButton* m_ctrlSetSwitches[kElements][kCtrlSets] = {};
    // As wide as the grid above because showSwitches and writeSwitches take rows of kCtrlSets. The
    // spare places stay null and are not reached, as the callers pass kLFODestinations for bits.
    COnOffButton* m_lfoSwitches[kElements][kCtrlSets] = {}; // only the first three of a row

    // One per element, each giving a mask with a bit for each controller set.
    CSimpleNotifier* ctrlSetSwitchObservers[kElements] = {};
    // The same arrangement for the LFO destinations, with three bits in use.
    CSimpleNotifier* lfoSwitchObservers[kElements] = {};
    // Leads to slotEmpty when the tempo sync changes. OnEditBufferLoaded writes through it and
    // returns early while it is null.
    CSimpleNotifier* tempoSyncObserver = nullptr;
    CCommonLFO* commonLFOGraph = nullptr;
    // False before connecting and while showSwitches sets the buttons; writeSwitches then returns
    // at once, so values being shown are not written back.
    bool buttonsLive = false;
};
