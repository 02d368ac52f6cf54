#pragma once

// Two list dialogs that set one parameter by picking its value from the
// list of the value's texts: arpeggio types (and audition phrases) and wave
// numbers. Each value the user moves to is written at once, so the
// instrument plays it; OK keeps it, Cancel writes the opening value back.
// The rows keep the value each stands for: values without a text are not
// listed, so a row's place does not tell its value.

#include <QDialog>
#include <QList>
#include <QString>

class IMemAPI;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class VListBox;

class ArpSelectDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int kNoType = 0x3FFF;

    ArpSelectDialog(QWidget* parent = nullptr, const char* name = nullptr, bool modal = true, Qt::WindowFlags f = {});

    virtual IMemAPI* memAPI() { return nullptr; }
    virtual QString listAddress() { return QString(); }
    virtual bool rangeFromParameter() { return false; }
    virtual int userMinimum();
    virtual int userMaximum();
    virtual int presetMinimum();
    virtual int presetMaximum();
    virtual QString listCaption() { return QString(); }

    // The value row `row` of the list stands for (-1: none).
    int rowValue(int row) const { return row >= 0 && row < m_values.size() ? m_values.at(row) : -1; }
    int openingValue() const { return m_opening; }

    QLabel* textLabel1;
    QComboBox* BankCombo;
    VListBox* ArpListBox;
    QCheckBox* MonitorCheck;
    QPushButton* OKButton;
    QPushButton* CancelButton;

public slots:
    void execute();
    virtual void selectBank(int bankNo);
    virtual void updateList(int arpType);
    virtual void selectVoice(int voiceNo);
    virtual void setArpValue(int value);
    virtual void getArpValue(int& value, int& minVal, int& maxVal);
    virtual void updateFromList();
    void accept() override;
    void reject() override;

protected slots:
    virtual void languageChange();

private:
    int rangeEnd(bool maximum, int fixed);

    int m_opening = 0;
    QList<int> m_values;
};

class WaveSelectDialog : public QDialog {
    Q_OBJECT
public:
    WaveSelectDialog(QWidget* parent = nullptr, const char* name = nullptr, bool modal = true,
                     Qt::WindowFlags f = {});

    virtual IMemAPI* memAPI() { return nullptr; }
    virtual QString listAddress() { return QString(); }
    // 1 to 4: the element whose wave the dialog sets; other values change nothing.
    virtual void setElement(int n);

    int element() const { return m_element; }
    int instance() const { return m_instance; }
    int minimum() const { return m_min; }
    int maximum() const { return m_max; }
    int openingValue() const { return m_opening; }
    int rowValue(int row) const { return row >= 0 && row < m_values.size() ? m_values.at(row) : -1; }

    QLabel* textLabel1;
    QComboBox* BankCombo;
    VListBox* WaveListBox;
    QCheckBox* MonitorCheck;
    QPushButton* OKButton;
    QPushButton* CancelButton;

public slots:
    void execute();
    virtual void updateList(int waveType);
    virtual void selectVoice(int voiceNo);
    virtual void setWaveValue(int value);
    virtual void getWaveValue(int& value, int& minVal, int& maxVal);
    virtual void updateFromList();
    void accept() override;
    void reject() override;

protected slots:
    virtual void languageChange();
    virtual void init();

private:
    int m_opening = 0;
    int m_min = 0;
    int m_max = 0;
    int m_instance = 0;
    int m_element = 0;
    QList<int> m_values;
};
