#pragma once

// The instrument's banks as "parts.ini" lists them: for a bank-select MSB
// and LSB the bank's name, short name and the texts of its voices. A user
// bank's voices live in a voice-memory category; a bank of fixed voices is
// named through a display-style table of the definition file.

#include <corliss_export.h>

#include <QList>
#include <QString>

class CPrmCtrl;

class CORLISS_EXPORT CVoiceBanks {
public:
    struct BankInfo {
        QString shortName;
        QString name;
        int type = 0; // 1: a user bank of the voice memory
        int msb = 0;
        int lsb = 0;
        int table = 0; // category for type 1, else display table (style - 100)
    };

    // Reads moduleFolder()/HTEDITOR/CORLISS/parts.ini.
    bool load(CPrmCtrl* controller);
    // The same from another file (tests, other folders).
    bool load(CPrmCtrl* controller, const QString& path);

    bool voiceNumberText(int msb, int lsb, int voice, QString& out) const;
    bool voiceName(int msb, int lsb, int voice, QString& out) const;
    int count(int msb, int lsb) const;
    bool shortName(int msb, int lsb, QString& out, unsigned int* position) const;
    bool displayEntry(int n, int* type, int* msb, int* lsb, QString& shortName, QString& name, int* table) const;
    bool tableId(int msb, int lsb, unsigned int* table) const;

    int bankCount() const { return static_cast<int>(m_banks.size()); }

private:
    // The first bank with these bank-select numbers, or null; position
    // counts the banks before it (all of them when none matches).
    const BankInfo* find(int msb, int lsb, unsigned int* position = nullptr) const;
    int categoryVoices(int category) const;

    QList<BankInfo> m_banks;
    CPrmCtrl* m_ctrl = nullptr;
};
