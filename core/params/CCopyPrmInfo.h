#pragma once

// Parameter copy rules (section "PrmCopyInfo" and one section "Info" + bank
// name per rule): a parameter set repeated at a fixed step, each repetition
// selecting a voice through a bank MSB, a bank LSB and a trigger parameter,
// and per bank a list of source and destination address pairs.

#include "PrmAddress.h"

#include <corliss_export.h>

#include <QString>

#include <cstdint>
#include <string>
#include <vector>

class CIniFileJob;
class CMidiFormat;
class CPrmCtrl;

struct BANK_INFO {
    uint8_t msb = 0;
    uint8_t lsb = 0;
    int number = 0;
    std::string name;
};

struct COPY_PRM_DATA {
    std::string name;
    AdrsBytes srcOffset;
    AdrsBytes dstOffset;
    std::vector<PRM_ADDRESS> src;
    std::vector<PRM_ADDRESS> dst;
};

class CORLISS_EXPORT CCopyPrmInfo {
public:
    CCopyPrmInfo() = default;
    virtual ~CCopyPrmInfo();
    CCopyPrmInfo(const CCopyPrmInfo&) = delete;
    CCopyPrmInfo& operator=(const CCopyPrmInfo&) = delete;

    void setContext(const CMidiFormat* formats, CPrmCtrl* ctrl);
    // False only when the file cannot be opened; a malformed rule set is
    // left empty (or without rules) and the load succeeds.
    bool load(const QString& path);

    // -1 unless type is the rule set's type and a trigger address starts
    // with the first len bytes of adrs; else the first such repetition.
    int triggerIndex(int type, const unsigned char* adrs, int len) const;
    // Null when k is not below the number of repetitions.
    const AdrsBytes* bankMsbAddress(int k) const;
    const AdrsBytes* bankLsbAddress(int k) const;
    int bankNumber(uint8_t msb, uint8_t lsb) const;
    int ruleIndex(uint8_t msb, uint8_t lsb) const;
    // Appends the pairs of the rule advanced k times by its offsets, over
    // len bytes; false for a rule that does not exist.
    bool expandRule(int rule, int k, int len, std::vector<PRM_ADDRESS>* srcOut,
                    std::vector<PRM_ADDRESS>* dstOut) const;

    uint16_t type() const { return m_type; }
    int adrsLen() const { return m_adrsLen; }
    const std::vector<AdrsBytes>& triggers() const { return m_triggers; }
    const std::vector<BANK_INFO>& banks() const { return m_banks; }
    int ruleCount() const { return static_cast<int>(m_rules.size()); }
    const COPY_PRM_DATA* rule(int i) const;

private:
    void clearRules();
    bool readRule(CIniFileJob& ini, const std::string& name, COPY_PRM_DATA* out) const;

    const CMidiFormat* m_formats = nullptr;
    CPrmCtrl* m_ctrl = nullptr;
    QString m_path;
    uint16_t m_type = 0;
    int m_adrsLen = 0;
    std::vector<AdrsBytes> m_bankMsb;
    std::vector<AdrsBytes> m_bankLsb;
    std::vector<AdrsBytes> m_triggers;
    std::vector<BANK_INFO> m_banks;
    std::vector<COPY_PRM_DATA> m_rules;
};
