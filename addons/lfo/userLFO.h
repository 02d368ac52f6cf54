#pragma once

// The user LFO window: the step count, the slope and the sixteen step
// levels of the common LFO's user wave, drawn in a step graph, with a
// template chooser and a reset to the middle level.

#include <FormTable.h>

#include <QWidget>

class CDial;
class COnOffButton;
class CPopup;
class CSimpleNotifier;
class CTextSlider;
class CUserLFO;
class IMemAPI;

// The window's controls in creation order.
#define CORLISS_USERLFO_CONTROLS(X)                                                                                   \
    X(CTextSlider, TotSteps) X(CPopup, SlopeComboBox) X(CDial, m_Step2) X(CDial, m_Step3) X(CDial, m_Step4)           \
    X(CDial, m_Step5) X(CDial, m_Step6) X(CDial, m_Step7) X(CDial, m_Step8) X(CDial, m_Step9) X(CDial, m_Step10)      \
    X(CDial, m_Step11) X(CDial, m_Step12) X(CDial, m_Step13) X(CDial, m_Step14) X(CDial, m_Step15)                    \
    X(CDial, m_Step16) X(CDial, m_Step1) X(CTextSlider, stepVal_9) X(CTextSlider, stepVal)                            \
    X(CTextSlider, stepVal_10) X(CTextSlider, stepVal_2) X(CTextSlider, stepVal_3) X(CTextSlider, stepVal_11)         \
    X(CTextSlider, stepVal_4) X(CTextSlider, stepVal_12) X(CTextSlider, stepVal_5) X(CTextSlider, stepVal_13)         \
    X(CTextSlider, stepVal_6) X(CTextSlider, stepVal_14) X(CTextSlider, stepVal_7) X(CTextSlider, stepVal_15)         \
    X(CTextSlider, stepVal_8) X(CTextSlider, stepVal_16) X(CPopup, templateComboBox) X(COnOffButton, ResetButton)

class userLFO : public QWidget {
    Q_OBJECT
public:
    explicit userLFO(QWidget* parent = nullptr, const char* name = nullptr, Qt::WindowFlags flags = {});
    ~userLFO() override;

    // The memory API the window works with; none in the bare form.
    virtual IMemAPI* memAPI();

    CUserLFO* graph() const { return userLFOGraph; }
    CPopup* templates() const { return templateComboBox; }

    // One pointer per control, under its object name.
    CORLISS_USERLFO_CONTROLS(CORLISS_FORM_MEMBER)

public slots:
    virtual void connectMemAPI();
    virtual void onEnterCompareMode(bool compare);
    virtual void initComboBoxesFromMemAPI();
    virtual void resetDefaults();
    virtual void slotTemplateChange(int index);
    virtual void stepsChanged(int index);

protected slots:
    virtual void languageChange();

private:
    CUserLFO* userLFOGraph = nullptr;
    CSimpleNotifier* m_stepCount = nullptr;
};
