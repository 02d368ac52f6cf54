#pragma once

// Special parameter functions (section "param_special_func"). Type 100 is
// an exclusive flag over parameter pairs: several pairs may carry the flag
// only while their values agree. The rules change the memory image and mark
// the changed flags pending; nothing is sent to the instrument.

#include "PrmAddress.h"

#include <corliss_export.h>

#include <QString>

#include <vector>

class CIniFileJob;
class CMidiFormat;
class CPrmCtrl;

struct SPECIAL_PRM_DATA {
    int func_type = 0;
    std::vector<PRM_ADDRESS> flags;  // pair i: flags[i] and values[i]
    std::vector<PRM_ADDRESS> values;
};

class CORLISS_EXPORT CSpecialPrmInfo {
public:
    enum { kExclusiveFlag = 100 };

    CSpecialPrmInfo() = default;
    virtual ~CSpecialPrmInfo();
    CSpecialPrmInfo(const CSpecialPrmInfo&) = delete;
    CSpecialPrmInfo& operator=(const CSpecialPrmInfo&) = delete;

    void setContext(const CMidiFormat* formats, CPrmCtrl* ctrl);
    // False only when the file cannot be opened; malformed function
    // sections are skipped.
    bool load(const QString& path);
    // Runs the rule of the written parameter; true when another parameter
    // changed.
    bool onParamChanged(int type, const unsigned char* adrs, int len);

    int functionCount() const { return static_cast<int>(m_functions.size()); }
    const SPECIAL_PRM_DATA* function(int i) const;

private:
    bool readFunction(CIniFileJob& ini, const char* name, SPECIAL_PRM_DATA* out) const;
    // The first data byte of a parameter, or false.
    bool firstByte(const PRM_ADDRESS& p, unsigned char** byte) const;
    void queue(const PRM_ADDRESS& p) const;

    const CMidiFormat* m_formats = nullptr;
    CPrmCtrl* m_ctrl = nullptr;
    std::vector<SPECIAL_PRM_DATA> m_functions;
};
