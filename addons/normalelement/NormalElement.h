#pragma once

// One element window of the normal voice being edited (four exist, one per
// element): its LFO, wave, filter and EQ settings and their six graphs. The
// four windows share one set of addresses, all on the "current" index FE;
// each becomes its element's by binding with the element's number less one.
// The bare form has no memory API and so binds nothing; its adapter brings
// one.

#include <QPixmap>
#include <QPointer>
#include <QString>
#include <QWidget>

class CDial;
class CEQEdit;
class CEnvelopeEdit;
class CFilterEdit;
class CHotspotLabel;
class CNoteVeloLimit;
class COnOffButton;
class CPopup;
class CSimpleNotifier;
class CTextSlider;
class IMemAPI;
class QFrame;
class StateDisplayWidget;

class NormalElement : public QWidget {
    Q_OBJECT
public:
    explicit NormalElement(QWidget* parent = nullptr, const char* name = nullptr, Qt::WindowFlags flags = {});
    ~NormalElement() override;

    virtual IMemAPI* memAPI() const;
    // 1 to 4: the element, its background and caption; anything else is
    // ignored.
    virtual void setElement(int n);
    virtual int element() const;
    virtual void initComboBoxesFromMemAPI();

    // The notifiers of the last binding (null before it).
    CSimpleNotifier* halfDamperSwitchNotifier() const { return halfDamperSwNotifier; }
    CSimpleNotifier* waveSelectionNotifier() const { return waveSelectNotifier; }
    CSimpleNotifier* filterTypeNotifierObject() const { return filterTypeNotifier; }
    CSimpleNotifier* eqTypeNotifierObject() const { return eqTypeNotifier; }
    CSimpleNotifier* waveNumberNotifierObject() const { return waveNumberNotifier; }

public slots:
    virtual void connectMemAPI();
    virtual void OnEnterCompareMode(bool on);
    virtual void filterTypeChanged(int type);
    virtual void eqTypeChanged(int type);
    virtual void userOrPresetWaveSelected(int value);
    virtual void waveSelectorClicked();
    virtual void waveNamesChanged();
    virtual void detailButtonClicked();
    virtual void OnEditBufferLoaded(short bank, short number);
    virtual void halfDamperSwChanged(int on);
    virtual void languageChange();

signals:
    void detailClick();
    void openWaveSelect(int element);

protected:
    virtual void init();

    // Controls, in construction order.
    QFrame* MainFrame = nullptr;
    CDial* filterDial = nullptr;
    CDial* amplitudeDial = nullptr;
    COnOffButton* detailButton = nullptr;
    StateDisplayWidget* stateDisplayWidget1 = nullptr;
    CPopup* eqTypePulldown = nullptr;
    CDial* pitchDial = nullptr;
    CTextSlider* pitchDisplay = nullptr;
    CTextSlider* filterDisplay = nullptr;
    CTextSlider* amplitudeDisplay = nullptr;
    CTextSlider* keyOnDelaySlider = nullptr;
    CTextSlider* lfoSpeedSlider = nullptr;
    CPopup* keysyncPulldown = nullptr;
    CPopup* waveTypePulldown = nullptr;
    CPopup* filterTypePulldown = nullptr;
    CHotspotLabel* waveSelectorHotspot = nullptr;
    CPopup* waveSelectPresetUserPulldown = nullptr;

    quint16 elementNumber = 0;
    CSimpleNotifier* halfDamperSwNotifier = nullptr;
    CSimpleNotifier* waveSelectNotifier = nullptr;
    CSimpleNotifier* filterTypeNotifier = nullptr;
    CSimpleNotifier* eqTypeNotifier = nullptr;
    CSimpleNotifier* waveNumberNotifier = nullptr;
    CEQEdit* eqGraph = nullptr;
    CFilterEdit* filterGraph = nullptr;
    QPixmap backgroundPixmap;
    CEnvelopeEdit* amplitudeEnvelopeGraph = nullptr;

private:
    void setBackground(const QString& fileName);
    // Undoes the previous binding's notifiers and document connections, so
    // a second binding does not double them.
    void releaseBinding();
    CSimpleNotifier* watch(IMemAPI* api, const char* address, const char* slot);

    QPointer<QObject> m_document;
};
