/*
 * Reads parameter pairs from a definition file and, after a parameter was written, keeps flagged
 * pairs of one function from holding different values. load turns each readable section into two
 * lists of equal length, so one index names a flag and its value. onParamChanged looks the written
 * address up in those lists, reads the bytes through the controller and clears flag bits in place.
 * setContext has to supply the controller first; without it no rule runs.
 */
#include "CSpecialPrmInfo.h"

#include "CPrmCtrl.h"
#include "DefRows.h"
#include "IniTables.h"

#include <string>

CSpecialPrmInfo::~CSpecialPrmInfo() = default;

// Both pointers are borrowed: this class does not delete them, and the controller has to stay
// alive while onParamChanged can be called.
void CSpecialPrmInfo::setContext(const CMidiFormat* formats, CPrmCtrl* ctrl)
{
    m_formats = formats;
    m_ctrl = ctrl;
}

bool CSpecialPrmInfo::load(const QString& path)
{
    // Cleared before the file is opened, so a failed load leaves no functions of an earlier file.
    m_functions.clear();
    CIniFileJob ini(path);
    if (!ini.isOpen())
        return false;
    int count = 0;
    // A file without the table is accepted and simply gives no functions.
    if (!findTable(ini, "param_special_func", &count))
        return true;
    // Missing name keys are skipped, so a damaged count would have every
    // number up to it looked up: such a file fails.
    if (count > DefRows::kMaxRows)
        return false;
    // The names are gathered before a function is read, because readFunction moves the reader to
    // another section and the numbered keys could then no longer be looked up.
    std::vector<std::string> names;
    char name[kSectionNameSize];
    for (int i = 0; i < count; ++i) {
        if (ini.readString(std::to_string(i).c_str(), name))
            names.emplace_back(name);
    }
    for (const std::string& n : names) {
        SPECIAL_PRM_DATA f;
        if (readFunction(ini, n.c_str(), &f))
            m_functions.push_back(std::move(f));
    }
    return true;
}

bool CSpecialPrmInfo::readFunction(CIniFileJob& ini, const char* name, SPECIAL_PRM_DATA* out) const
{
    if (!ini.findSection(name))
        return false;
    int repeats = 0;
    int entries = 0;
    char line[kRowSize];
    char hex[kRowSize];
    if (!ini.readInt("func_type", &out->func_type) || !ini.readInt("repeat_cnt", &repeats)
        || !ini.readString("repeat_address", line) || !ini.readInt("param_size", &entries))
        return false;
    // The step comes first; the second value's length is the address length.
    ini.firstToken(line, kValueDelims, hex);
    // Copied out because nextToken writes the second value into the same buffer.
    const std::string stepHex = hex;
    ini.nextToken(hex);
    // Two hex digits make one byte: a second value of six digits gives an address length of 3.
    const int len = static_cast<int>(std::string(hex).size() / 2);
    AdrsBytes step;
    if (!parseAddress(stepHex.c_str(), len, &step))
        return false; // also a step shorter than the address length
    if (entries < 1)
        return false;

    // Each entry adds its pair and that pair's repetitions to the function.
    for (int e = 0; e < entries; ++e) {
        PRM_ADDRESS flag, value;
        if (!readAddressPair(ini, e, len, &flag, &value))
            return false;
        const int pairs = repeats > 1 ? repeats : 1;
        // A damaged repetition count, or entries that together repeat past
        // the table bound, drop the function before its lists are grown.
        if (pairs > DefRows::kMaxRows - static_cast<int>(out->flags.size()))
            return false;
        // The first round stores the pair as read, and each further round moves both addresses on
        // by the step. With three repetitions and a step of 00 01 00, a flag at 40 00 05 also
        // yields 40 01 05 and 40 02 05.
        for (int r = 0; r < pairs; ++r) {
            if (r > 0) {
                advanceAddress(flag.adrs, step);
                advanceAddress(value.adrs, step);
            }
            out->flags.push_back(flag);
            out->values.push_back(value);
        }
    }
    return true;
}

const SPECIAL_PRM_DATA* CSpecialPrmInfo::function(int i) const
{
    return i >= 0 && i < functionCount() ? &m_functions[static_cast<std::size_t>(i)] : nullptr;
}

// Gives a pointer into the parameter's live data, so a write through it changes memory at once.
// The read goes through the controller's paramData and can therefore run a copy rule that is due.
bool CSpecialPrmInfo::firstByte(const PRM_ADDRESS& p, unsigned char** byte) const
{
    unsigned char* data = nullptr;
    unsigned char size = 0;
    if (!m_ctrl || p.adrs.empty()
        || !m_ctrl->paramData(static_cast<uint16_t>(p.type), p.adrs.data(), &data, &size) || !data || size < 1)
        return false;
    *byte = data;
    return true;
}

// Address bytes that are not there count as 0. The controller is used without a test, so callers
// must have checked it, as onParamChanged does.
void CSpecialPrmInfo::queue(const PRM_ADDRESS& p) const
{
    PENDING_ADRS a{0, 0, 0};
    a.high = p.adrs.size() > 0 ? p.adrs[0] : 0;
    a.middle = p.adrs.size() > 1 ? p.adrs[1] : 0;
    a.low = p.adrs.size() > 2 ? p.adrs[2] : 0;
    m_ctrl->addPending(a);
}

bool CSpecialPrmInfo::onParamChanged(int type, const unsigned char* adrs, int len)
{
    if (!adrs || len < 1 || !m_ctrl)
        return false;
    const SPECIAL_PRM_DATA* found = nullptr;
    std::size_t index = 0;
    bool inFlags = false;
    const auto match = [&](const std::vector<PRM_ADDRESS>& list) {
        for (std::size_t i = 0; i < list.size(); ++i) {
            if (list[i].type == type && addressStartsWith(list[i].adrs, adrs, len)) {
                index = i;
                return true;
            }
        }
        return false;
    };
    // The first function that holds the address decides, with its flags searched before its
    // values. Later functions are not looked at, even if they name the same address.
    for (const SPECIAL_PRM_DATA& f : m_functions) {
        if (match(f.flags)) {
            found = &f;
            inFlags = true;
            break;
        }
        if (match(f.values)) {
            found = &f;
            break;
        }
    }
    if (!found || found->func_type != kExclusiveFlag)
        return false;

    // The rule needs the written pair to carry the flag bit 0x02 itself; a pair without it may
    // hold any value.
    unsigned char* flag = nullptr;
    if (!firstByte(found->flags[index], &flag) || !(*flag & 0x02))
        return false;
    std::vector<std::size_t> flagged;
    for (std::size_t j = 0; j < found->flags.size(); ++j) {
        unsigned char* other = nullptr;
        if (j != index && firstByte(found->flags[j], &other) && (*other & 0x02))
            flagged.push_back(j);
    }
    if (flagged.empty())
        return false;
    unsigned char* value = nullptr;
    if (!firstByte(found->values[index], &value))
        return false;
    const unsigned char v = *value;

    bool changed = false;
    for (std::size_t j : flagged) {
        unsigned char* otherValue = nullptr;
        if (!firstByte(found->values[j], &otherValue))
            return false; // flags cleared so far stay cleared
        if (*otherValue == v)
            continue;
        // When the flag was written, the other pairs that disagree lose theirs: with value 5 here,
        // a flagged pair with 5 stays and one with 7 is cleared. When the value was written, the
        // written pair gives up its own flag, and one disagreeing pair is enough to settle that.
        if (inFlags) {
            // The mask 0x7D clears bits 1 and 7 and keeps the rest, so 0x03 becomes 0x01.
            unsigned char* otherFlag = nullptr;
            if (!firstByte(found->flags[j], &otherFlag))
                return false;
            *otherFlag &= 0x7D;
            queue(found->flags[j]);
            changed = true;
        } else {
            *flag &= 0x7D;
            queue(found->flags[index]);
            return true;
        }
    }
    return changed;
}
