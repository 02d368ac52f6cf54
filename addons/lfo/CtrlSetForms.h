#pragma once

// The controller-set windows of drum and plug-in voices. Each set is one
// row (a choice of source, a depth shown twice, a destination); the plug-in
// window adds a grid of its element's controller depths. Both windows do
// the same little at run time, so it lives once in their base: label the
// pop-ups from the data and grey the buttons while comparing.

#include <FormTable.h>

#include <QWidget>

#include <cstddef>
#include <functional>

class CDial;
class CPopup;
class CRadioButton;
class CTextSlider;
class FormBuilder;
class IMemAPI;
class QFrame;

// The controls of each window in creation order; a source group is the
// frame that holds its row's buttons.
#define CORLISS_DRUM_CTRLSET_CONTROLS(X)                                                                              \
    X(CPopup, cPullDownMenu1_6) X(CPopup, cPullDownMenu1_5) X(CPopup, cPullDownMenu1_4) X(CPopup, cPullDownMenu1_3)   \
    X(CPopup, cPullDownMenu1_2) X(CPopup, cPullDownMenu1) X(CDial, cDial1) X(CDial, cDial1_2) X(CDial, cDial1_2_2)    \
    X(CDial, cDial1_2_2_2) X(CDial, cDial1_2_2_2_2) X(CDial, cDial1_2_2_2_2_2) X(CTextSlider, CCtrlDepth)             \
    X(QFrame, buttonGroupCSet1) X(CRadioButton, CSetFS_1) X(CRadioButton, CSetFC1_1) X(CRadioButton, CSetFC2_1)       \
    X(CRadioButton, CSetBC_1) X(CRadioButton, CSetAT_1) X(CRadioButton, CSetPB_1) X(CRadioButton, CSetMW_1)           \
    X(CRadioButton, CSetRB_1) X(CRadioButton, CSetAS1_1) X(CRadioButton, CSetAS2_1) X(CTextSlider, CCtrlDepth_2)      \
    X(QFrame, buttonGroupCSet2) X(CRadioButton, CSetFS_2) X(CRadioButton, CSetFC1_2) X(CRadioButton, CSetFC2_2)       \
    X(CRadioButton, CSetBC_2) X(CRadioButton, CSetAT_2) X(CRadioButton, CSetPB_2) X(CRadioButton, CSetMW_2)           \
    X(CRadioButton, CSetRB_2) X(CRadioButton, CSetAS1_2) X(CRadioButton, CSetAS2_2) X(CTextSlider, CCtrlDepth_3)      \
    X(QFrame, buttonGroupCSet3) X(CRadioButton, CSetFS_3) X(CRadioButton, CSetFC1_3) X(CRadioButton, CSetFC2_3)       \
    X(CRadioButton, CSetBC_3) X(CRadioButton, CSetAT_3) X(CRadioButton, CSetPB_3) X(CRadioButton, CSetMW_3)           \
    X(CRadioButton, CSetRB_3) X(CRadioButton, CSetAS1_3) X(CRadioButton, CSetAS2_3) X(CTextSlider, CCtrlDepth_5)      \
    X(QFrame, buttonGroupCSet5) X(CRadioButton, CSetFS_5) X(CRadioButton, CSetFC1_5) X(CRadioButton, CSetFC2_5)       \
    X(CRadioButton, CSetBC_5) X(CRadioButton, CSetAT_5) X(CRadioButton, CSetPB_5) X(CRadioButton, CSetMW_5)           \
    X(CRadioButton, CSetRB_5) X(CRadioButton, CSetAS1_5) X(CRadioButton, CSetAS2_5) X(CTextSlider, CCtrlDepth_6)      \
    X(QFrame, buttonGroupCSet6) X(CRadioButton, CSetFS_6) X(CRadioButton, CSetFC1_6) X(CRadioButton, CSetFC2_6)       \
    X(CRadioButton, CSetBC_6) X(CRadioButton, CSetAT_6) X(CRadioButton, CSetPB_6) X(CRadioButton, CSetMW_6)           \
    X(CRadioButton, CSetRB_6) X(CRadioButton, CSetAS1_6) X(CRadioButton, CSetAS2_6) X(CTextSlider, CCtrlDepth_4)      \
    X(QFrame, buttonGroupCSet4) X(CRadioButton, CSetFS_4) X(CRadioButton, CSetFC1_4) X(CRadioButton, CSetFC2_4)       \
    X(CRadioButton, CSetBC_4) X(CRadioButton, CSetAT_4) X(CRadioButton, CSetPB_4) X(CRadioButton, CSetMW_4)           \
    X(CRadioButton, CSetRB_4) X(CRadioButton, CSetAS1_4) X(CRadioButton, CSetAS2_4)

#define CORLISS_PLUGIN_CTRLSET_CONTROLS(X)                                                                            \
    X(CDial, cDial1) X(CPopup, cPullDownMenu1_1) X(CDial, cDial1_2) X(CTextSlider, CCtrlDepth_2)                      \
    X(CDial, cDial1_3_5_3) X(CDial, cDial1_3) X(CDial, cDial1_3_5) X(CDial, cDial1_3_5_2) X(CDial, cDial1_3_2)        \
    X(CDial, cDial1_3_2_2) X(CDial, cDial1_3_2_2_2) X(CDial, cDial1_3_3) X(CDial, cDial1_3_3_2)                       \
    X(CDial, cDial1_3_3_2_2) X(CDial, cDial1_3_4) X(CDial, cDial1_3_4_2) X(CDial, cDial1_3_4_2_2)                     \
    X(CTextSlider, CCtrlDepth_2_2_3_3) X(CPopup, cPullDownMenu1_3) X(CTextSlider, CCtrlDepth_2_2_3)                   \
    X(CTextSlider, CCtrlDepth_2_2_3_2) X(CTextSlider, CCtrlDepth_2_2) X(CTextSlider, CCtrlDepth_2_2_2_3_2)            \
    X(CTextSlider, CCtrlDepth_2_2_2_3) X(CTextSlider, CCtrlDepth_2_2_2) X(CTextSlider, CCtrlDepth_2_2_2_2)            \
    X(CTextSlider, CCtrlDepth_2_2_2_2_3) X(CTextSlider, CCtrlDepth_2_2_2_2_3_2) X(CTextSlider, CCtrlDepth_2_2_2_2_2)  \
    X(CTextSlider, CCtrlDepth_2_2_2_2_2_2) X(CTextSlider, CCtrlDepth_2_2_2_2_2_2_2) X(CTextSlider, CCtrlDepth_1)      \
    X(QFrame, buttonGroupCSet1) X(CRadioButton, CSetFS_1) X(CRadioButton, CSetFC1_1) X(CRadioButton, CSetFC2_1)       \
    X(CRadioButton, CSetBC_1) X(CRadioButton, CSetAT_1) X(CRadioButton, CSetPB_1) X(CRadioButton, CSetMW_1)           \
    X(CRadioButton, CSetRB_1) X(CRadioButton, CSetAS1_1) X(CRadioButton, CSetAS2_1) X(CPopup, cPullDownMenu1_2)       \
    X(QFrame, buttonGroupCSet2) X(CRadioButton, CSetFS_2) X(CRadioButton, CSetFC1_2) X(CRadioButton, CSetFC2_2)       \
    X(CRadioButton, CSetBC_2) X(CRadioButton, CSetAT_2) X(CRadioButton, CSetPB_2) X(CRadioButton, CSetMW_2)           \
    X(CRadioButton, CSetRB_2) X(CRadioButton, CSetAS1_2) X(CRadioButton, CSetAS2_2)

// The behaviour both windows share.
class CtrlSetWindow : public QWidget {
    Q_OBJECT
public:
    // The memory API the window works with; none in the bare form.
    virtual IMemAPI* memAPI();

protected:
    CtrlSetWindow(QWidget* parent, const char* name, Qt::WindowFlags flags, const char* defaultName, QSize size,
                  const char* background);
    // Builds the table with the rows' style (and the window's exceptions);
    // `take` then fills the window's member pointers from the builder.
    void build(const FormTable::Item* items, std::size_t count,
               void (*exceptions)(const FormTable::Item&, QWidget*),
               const std::function<void(const FormBuilder&)>& take);
    void applyTexts(const FormTable::Item* items, std::size_t count, const char* context);

    void enterCompareMode(bool on);
    void fillPopups();
    void connectToDocument();
};

class Drum_CtrlSet : public CtrlSetWindow {
    Q_OBJECT
public:
    explicit Drum_CtrlSet(QWidget* parent = nullptr, const char* name = nullptr, Qt::WindowFlags flags = {});
    ~Drum_CtrlSet() override;

    // One pointer per control, under its object name.
    CORLISS_DRUM_CTRLSET_CONTROLS(CORLISS_FORM_MEMBER)

public slots:
    virtual void OnEnterCompareMode(bool on);
    virtual void connectMemAPI();
    virtual void initComboBoxesFromMemAPI();
    virtual void languageChange();
};

class Plugin_CtrlSet : public CtrlSetWindow {
    Q_OBJECT
public:
    explicit Plugin_CtrlSet(QWidget* parent = nullptr, const char* name = nullptr, Qt::WindowFlags flags = {});
    ~Plugin_CtrlSet() override;

    // One pointer per control, under its object name.
    CORLISS_PLUGIN_CTRLSET_CONTROLS(CORLISS_FORM_MEMBER)

public slots:
    virtual void connectMemAPI();
    virtual void OnEnterCompareMode(bool on);
    virtual void initComboBoxesFromMemAPI();
    virtual void languageChange();
};
