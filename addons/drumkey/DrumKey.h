#pragma once

// The drum key window's form: the parameters of the drum voice's current
// drum key, with a keyboard on which the key is chosen and sounded. Every
// bound control names its parameter with the index byte FE, which the
// binding turns into the current key; a key played rebinds the window to
// it. The window adapter derives from it and answers memAPI().

#include <CKeyboard.h>

#include <QPointer>
#include <QWidget>

class CDial;
class CEQEdit;
class CEnvelopeEdit;
class CFilterEdit;
class CHotspotLabel;
class COnOffButton;
class CPixmapSwitcher;
class CPopup;
class CRadioButton;
class CSimpleNotifier;
class CTextSlider;
class IHalvarVoiceData;
class IMemAPI;
class QFrame;
class QLabel;

class DrumKey : public QWidget {
    Q_OBJECT
public:
    DrumKey(QWidget* parent = nullptr, const char* name = nullptr, Qt::WindowFlags flags = {});
    ~DrumKey() override;

    // Fills every pull-down's value texts; nothing without a memory API.
    virtual void initComboBoxesFromMemAPI();
    // None in the form itself: a bare form never binds.
    virtual IMemAPI* memAPI() { return nullptr; }

    CKeyboard* keyboard() const { return m_keyboard; }
    // The note whose note-on went out and whose note-off has not, or -1.
    int soundingNote() const { return m_soundingNote; }

signals:
    void openWaveSelect();
    void openVoiceSelect();
    void detailClick();

public slots:
    virtual void connectMemAPI();
    virtual void waveTypeChanged(int);
    virtual void waveChanged(int);
    virtual void voiceChanged(int);
    virtual void eqTypeChanged(int);
    virtual void outputChanged(int);
    virtual void cHotspotLabelDrumKeyWave_hotspotClicked();
    virtual void cHotspotLabelDrumKeyVoiceType_hotspotClicked();
    virtual void CPullDownMenuDrumKeyWaveType_valueChanged(int type);
    virtual void CPullDownMenuDrumKeyKeyOutput_valueChanged(int) {}
    virtual void kbdOn(int note);
    virtual void kbdOff(int note);
    virtual void slotDetailButtonClicked();
    virtual void OnEnterCompareMode(bool on);
    virtual void OnEditBufferLoaded(short, short) {}
    virtual void alternateGroupChanged(int) {}
    virtual void languageChange();

protected:
    virtual void init();
    // A key still sounding when the window goes away is stopped.
    void hideEvent(QHideEvent* event) override;

    IHalvarVoiceData* voiceData();
    int currentKey();
    // What the notifiers would report at a change, read now: after a
    // binding the notifiers only report later changes.
    void showKeyState();
    void sendNote(int status, int note);
    void releaseNotifiers();

    QFrame* frame = nullptr;
    CDial* DrumKeyPitchVelocity = nullptr;
    CDial* DrumKeyPitchFine = nullptr;
    CDial* DrumKeyPitchCoarse = nullptr;
    CDial* DrumKeyFilterHPF = nullptr;
    CDial* DrumKeyFilterCutOff = nullptr;
    CDial* DrumKeyFilterReso = nullptr;
    CDial* DrumKeyFilterVelocity = nullptr;
    CDial* DrumKeyAlterPan = nullptr;
    CDial* DrumKeyPan = nullptr;
    CDial* DrumKeyRandomPan = nullptr;
    CDial* DrumKeyReverb = nullptr;
    CDial* DrumKeyChorus = nullptr;
    CDial* DrumKeyAmplitudeVelocity = nullptr;
    CDial* DrumKeyLevel = nullptr;
    COnOffButton* cOnOffButtonDrumKeyDetail = nullptr;
    CPopup* CPullDownMenuDrumKeyWaveType = nullptr;
    CHotspotLabel* cHotspotLabelDrumKeyVoiceType = nullptr;
    CPopup* CPullDownMenuDrumKeyRcvNote = nullptr;
    CPopup* CPullDownMenuDrumEQType = nullptr;
    QLabel* DrumKeyNoteLabel = nullptr;
    COnOffButton* cOnOffButtonDrumKeySw = nullptr;
    CHotspotLabel* cHotspotLabelDrumKeyWave = nullptr;
    CPopup* CPullDownMenuDrumKeyKeyAssign = nullptr;
    CTextSlider* cTextSliderDrumKeyAlternateGroup = nullptr;
    QFrame* buttonGroupInsEfSw = nullptr;
    CRadioButton* InsEffA = nullptr;
    CRadioButton* InsEffB = nullptr;
    CRadioButton* InsEffThru = nullptr;
    CPopup* CPullDownMenuDrumKeyOutput = nullptr;
    CPixmapSwitcher* cPixmapSwitcherOutput = nullptr;

    CFilterEdit* filterGraph = nullptr;
    CEQEdit* eqGraph = nullptr;
    CEnvelopeEdit* amplitudeEnvelopeGraph = nullptr;
    CSimpleNotifier* waveNumberNotifier = nullptr;
    CSimpleNotifier* waveTypeNotifier = nullptr;
    CSimpleNotifier* voiceNumberNotifier = nullptr;
    CSimpleNotifier* eqTypeNotifier = nullptr;
    CSimpleNotifier* outputSelectNotifier = nullptr;
    CSimpleNotifier* insEffSwitchNotifier = nullptr;
    CSimpleNotifier* alternateGroupNotifier = nullptr;

private:
    QPointer<CKeyboard> m_keyboard;
    QPointer<QObject> m_document;
    int m_soundingNote = -1;
};
