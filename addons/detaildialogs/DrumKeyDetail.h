#pragma once

// The detail dialog of the document's current drum key: its oscillator
// (wave or voice, switch, EQ, level, pan, output, sends, alternate group)
// and its pitch, filter and amplitude. Every control names the current key
// (index byte FE) and is bound on the key's channel; when another key
// becomes current (played in the drum key window, say) the whole dialog
// follows it. The key plays a voice at wave type 1 and a wave otherwise:
// the dialog shows the voice or the wave by name, and a click on the name
// asks for the voice list or the drum key's wave list.

#include "DetailForm.h"

#include <QPointer>

class CHotspotLabel;
class CSimpleNotifier;
class IHalvarVoiceData;
class QMouseEvent;

class DrumKeyDetail : public DetailForm {
    Q_OBJECT
public:
    DrumKeyDetail(QWidget* parent = nullptr, const char* name = nullptr, bool modal = false,
                  Qt::WindowFlags flags = {});
    ~DrumKeyDetail() override;

    CSimpleNotifier* waveNumberNotifier() const { return m_waveNumber; }
    CSimpleNotifier* waveTypeNotifier() const { return m_waveType; }
    CSimpleNotifier* voiceNumberNotifier() const { return m_voiceNumber; }
    CSimpleNotifier* eqTypeNotifier() const { return m_eqType; }

    // The voice text of a packed voice number (bank MSB in bits 16 to 23,
    // LSB in bits 8 to 15, voice from 0 in bits 0 to 7): short bank name,
    // the voice counted from 1 in three digits, the category, and the name
    // on a second line.
    static QString voiceText(IHalvarVoiceData* data, int packedVoice);

public slots:
    void connectMemAPI() override;
    void slotNoteChanged(int key);
    void slotWaveSelectClicked();
    void slotVoiceSelectClicked();
    void slotWaveChanged(int);
    void slotVoiceChanged(int);
    void slotWaveTypeChanged(int type);
    void cPullDownMenu2250_slotWaveTypeChanged(int);
    void OnEnterCompareMode(bool on);
    void slotEQTypeChanged(int);

signals:
    void signalRegisterNotifier(QString address, bool canFlush);
    void signalInitialise();
    void signalUpdateTabs();
    void signalDrumWaveTypeSelect();
    void signalDrumVoiceSelect();

protected slots:
    void languageChange() override;

protected:
    // Shows the wave name of the observer's value on the label.
    virtual void showValueText(CSimpleNotifier* notifier, CHotspotLabel* label);
    // The constructor's last step: no observers yet, both names answer
    // the left and the right button.
    virtual void initForm();
    // A press on the dialog itself, between the controls, goes no further.
    void mousePressEvent(QMouseEvent* event) override;

private:
    IHalvarVoiceData* voiceData();
    // Binding tells the observers nothing: what follows the key's values
    // (wave or voice side, the names) is shown from them now.
    void showKeyState();
    // A new observer of the key's parameter, replacing `last`.
    CSimpleNotifier* observe(CSimpleNotifier* last, const char* address, int key, const char* slot);

    CHotspotLabel* m_waveLabel = nullptr;
    CHotspotLabel* m_voiceSelect = nullptr;
    QPointer<CSimpleNotifier> m_waveNumber;
    QPointer<CSimpleNotifier> m_waveType;
    QPointer<CSimpleNotifier> m_voiceNumber;
    QPointer<CSimpleNotifier> m_eqType;
    // The document whose key and compare mode the dialog follows.
    QPointer<QObject> m_document;
};
