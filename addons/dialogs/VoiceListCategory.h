#pragma once

// The fixed "Voice List" form of sample entries: it only closes on OK or
// Cancel.

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class VListBox;

class VoiceListCategory : public QDialog {
    Q_OBJECT
public:
    VoiceListCategory(QWidget* parent = nullptr, const char* name = nullptr, bool modal = true,
                      Qt::WindowFlags f = {});

    QComboBox* CategoryComboBox;
    QLabel* textLabel1;
    VListBox* listBox2;
    QLabel* textLabel2;
    VListBox* listBox3;
    QLabel* textLabel3;
    VListBox* listBox4;
    QCheckBox* MonitorCheckBox;
    QPushButton* OKButton;
    QPushButton* CancelButton;

public slots:
    void execute();

protected slots:
    virtual void languageChange();
};
