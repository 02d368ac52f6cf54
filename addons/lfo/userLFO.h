#pragma once

// The user LFO window: the step count, the slope and the sixteen step
// levels of the common LFO's user wave, drawn in a step graph, with a
// template chooser and a reset to the middle level.

#include <QWidget>

class CPopup;
class CSimpleNotifier;
class CUserLFO;
class IMemAPI;

class userLFO : public QWidget {
    Q_OBJECT
public:
    explicit userLFO(QWidget* parent = nullptr, const char* name = nullptr, Qt::WindowFlags flags = {});
    ~userLFO() override;

    // The memory API the window works with; none in the bare form.
    virtual IMemAPI* memAPI();

    CUserLFO* graph() const { return userLFOGraph; }
    CPopup* templates() const { return templateComboBox; }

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
    CPopup* templateComboBox = nullptr;
    CUserLFO* userLFOGraph = nullptr;
    CSimpleNotifier* m_stepCount = nullptr;
    // Until bound, a template choice has nothing to write to.
    bool m_bound = false;
};
