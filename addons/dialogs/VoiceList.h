#pragma once

// The voice list of a drum key: every voice of the document's display banks,
// bank by bank or by voice category. Each voice the user moves to is written
// into the key's voice parameter at once, so the instrument plays it; OK
// keeps the last one, Cancel puts the opening voice back.

#include <QDialog>
#include <QList>
#include <QMap>
#include <QPair>
#include <QString>

class IMemAPI;
class QCheckBox;
class QComboBox;
class QPushButton;
class VListBox;

class VoiceList : public QDialog {
    Q_OBJECT
public:
    VoiceList(QWidget* parent = nullptr, const char* name = nullptr, bool modal = true, Qt::WindowFlags f = {});
    ~VoiceList() override;

    // The memory API of the window; the editor adapter answers it.
    virtual IMemAPI* memAPI() { return nullptr; }

    // The 17 categories of the category view (name, code), in combo order.
    static QString categoryName(int index);
    static QString categoryCode(int index);
    static constexpr int kCategoryCount = 17;

    QComboBox* SearchModeComboBox;
    QComboBox* BankComboBox;
    VListBox* VoiceListBox;
    QCheckBox* AuditionCheckBox;
    QPushButton* OKButton;
    QPushButton* CancelButton;

signals:
    void getVoiceParameterData();
    void resetVoiceParameterData();
    void deleteVoiceParameterData();

public slots:
    void execute();
    virtual void setChannel(int channel);
    virtual void selectBank(int bankNo);
    virtual void selectVoice(int voiceNo);
    virtual void setupAudition();
    virtual void setMemAPI(int voice, int lsb, int msb, bool bForceUpdate);
    virtual void setMemAPI(int voice, int lsb, int msb) { setMemAPI(voice, lsb, msb, false); }
    virtual void getMemAPI(int& voice, int& lsb, int& msb);
    virtual void selectSearchMode(int mode);
    void accept() override;
    void reject() override;

protected slots:
    virtual void languageChange();

public:
    virtual void buildVoiceTables();
    virtual int findCategoryRow(int voice, int lsb, int msb);
    virtual int searchMode();
    virtual void fillBankCombo();
    virtual void showBank(int voiceNo, int lsb, int msb);
    virtual void fillCategoryCombo();
    virtual void showCategory(int rowKey, int category);
    virtual void showVoiceInCategory(int voice, int lsb, int msb);
    virtual bool currentCategoryRow(int& voice, int& position);

    int channel() const { return m_channel; }
    int displayBankCount() const { return static_cast<int>(m_lsb.size()); }

private:
    void showBankOnce(int voiceNo, int lsb, int msb, bool fallback);
    void connectDocument(bool on);
    int positionLsb(int p) const { return p >= 0 && p < m_lsb.size() ? m_lsb.at(p) : 0; }
    int positionMsb(int p) const { return p >= 0 && p < m_msb.size() ? m_msb.at(p) : 0; }

    int m_channel = 0;
    int m_openVoice = -1;
    int m_openLsb = -1;
    int m_openMsb = -1;
    int m_mode = 0;
    // Set while the list is refilled, so the rows it passes write nothing.

    QList<int> m_lsb;
    QList<int> m_msb;
    QMap<int, int> m_bankOf;
    QMap<int, QString> m_bankName;
    QMap<int, QPair<int, int>> m_rowVoice; // row key -> (program, position)
    QMap<int, QString> m_rowText;
    QMap<int, QString> m_rowCategory;
    QList<int> m_shownRows;
};
