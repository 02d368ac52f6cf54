#pragma once

// Stores the voice of the edit buffer, under a name the user may change,
// into a voice of a user bank of the same kind.

#include <QDialog>
#include <QList>
#include <QString>

class IMemAPI;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;

class StoreDialog : public QDialog {
    Q_OBJECT
public:
    StoreDialog(QWidget* parent = nullptr, const char* name = nullptr, bool modal = true, Qt::WindowFlags f = {});

    virtual void init();
    // The memory API of the window; the editor adapter answers it.
    virtual IMemAPI* memAPI() { return nullptr; }
    virtual void updateVoiceList();

    // The document bank of each combo row.
    const QList<int>& bankNumbers() const { return m_banks; }
    const QString& openingName() const { return m_openingName; }

    QGroupBox* groupBox1;
    QLabel* VoiceNameLabel;
    QLineEdit* cVoiceNameEdit;
    QLabel* MemoryBankLabel;
    QComboBox* MemBankComboBox;
    QTreeWidget* cVoiceList;
    QPushButton* StoreButton;
    QPushButton* CancelButton;

public slots:
    void execute();
    virtual void CancelButton_clicked();
    virtual void StoreButton_clicked();
    virtual void MemBankComboBox_activated(int);
    virtual void OnEditVoiceNameChanged(const QString& name, int iVoiceType);
    virtual void checkInputVoiceName(const QString& name);

protected slots:
    virtual void languageChange();

private:
    void buildBanks();

    QList<int> m_banks;
    QString m_openingName;
};
