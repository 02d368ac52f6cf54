/*
 * Loads the addresses of bank MSB, bank LSB and trigger for each repetition, and the source and
 * destination addresses of each bank's copy rule. A caller can match an address with triggerIndex,
 * find the rule for the bank bytes with ruleIndex and get its address lists for that repetition
 * from expandRule. The addresses are parsed with one length, m_adrsLen, which follows from the
 * type in repeat_address. setContext must precede load.
 */
#include "CCopyPrmInfo.h"

#include "CMidiFormat.h"
#include "DefRows.h"
#include "IniTables.h"

#include <algorithm>

CCopyPrmInfo::~CCopyPrmInfo() = default;

void CCopyPrmInfo::setContext(const CMidiFormat* formats, CPrmCtrl* ctrl)
{
    m_formats = formats;
    m_ctrl = ctrl;
}

// m_banks is left out, so bankNumber still answers from the bank rows read before a failure, while
// triggerIndex and ruleIndex find nothing.
void CCopyPrmInfo::clearRules()
{
    m_bankMsb.clear();
    m_bankLsb.clear();
    m_triggers.clear();
    m_rules.clear();
}

bool CCopyPrmInfo::load(const QString& path)
{
    clearRules();
    m_banks.clear();
    m_adrsLen = 0;
    m_path = path;
    CIniFileJob ini(path);
    // Only a file that cannot be opened gives false. Missing formats, a missing section or a
    // damaged rule set gives true with no rules.
    if (!ini.isOpen())
        return false;
    if (!m_formats || !ini.findSection("PrmCopyInfo"))
        return true;

    int repeats = 0;
    char line[kRowSize];
    char hex[kRowSize];
    // A damaged repetition count is taken as a missing one: its address
    // lists would be as long as the count.
    if (!ini.readInt("repeat_cnt", &repeats) || repeats > DefRows::kMaxRows
        || !ini.readString("repeat_address", line))
        return true;
    const int type = ini.firstInt(line, kValueDelims);
    const int len = m_formats->adrsLen(type);
    AdrsBytes step;
    ini.nextToken(hex);
    if (!parseAddress(hex, len, &step))
        return true;
    m_type = static_cast<uint16_t>(type);
    m_adrsLen = len;

    // A missing address key fails the whole rule set, like the other keys.
    const struct {
        const char* key;
        std::vector<AdrsBytes>* list;
    } lists[] = {{"BankMSB", &m_bankMsb}, {"BankLSB", &m_bankLsb}, {"Trigger", &m_triggers}};
    for (const auto& l : lists) {
        AdrsBytes a;
        if (!ini.readString(l.key, line))
            return clearRules(), true;
        ini.firstToken(line, kValueDelims, hex); // a number nobody uses
        ini.nextToken(hex);
        if (!parseAddress(hex, len, &a))
            return clearRules(), true;
        // The address is stored before it is advanced: with a repeat_cnt of 3, entry 0 is the
        // address from the file and entry 2 is that address advanced twice by step. The three
        // lists get the same length, so one index k serves them all.
        for (int r = 0; r < repeats; ++r) {
            l.list->push_back(a);
            advanceAddress(a, step);
        }
    }

    int banks = 0;
    // A negative count reads no entries, like 0.
    if (!ini.readInt("bank_size", &banks))
        return clearRules(), true;
    std::vector<std::string> names;
    for (int i = 0; i < banks; ++i) {
        if (!readRow(ini, i, line))
            return clearRules(), true;
        BANK_INFO b;
        b.msb = static_cast<uint8_t>(ini.firstHex(line, kValueDelims));
        b.lsb = static_cast<uint8_t>(ini.nextHex());
        b.number = ini.nextInt();
        ini.nextToken(hex);
        b.name = hex;
        // Banks can share a rule: the names A, B, A give two rules, and the third bank uses the
        // first.
        if (std::find(names.begin(), names.end(), b.name) == names.end())
            names.push_back(b.name);
        m_banks.push_back(std::move(b));
    }
    // The rules wait until the bank rows are done, because readRule moves ini to another section.
    for (const std::string& name : names) {
        COPY_PRM_DATA rule;
        if (!readRule(ini, name, &rule))
            return clearRules(), true;
        m_rules.push_back(std::move(rule));
    }
    return true;
}

bool CCopyPrmInfo::readRule(CIniFileJob& ini, const std::string& name, COPY_PRM_DATA* out) const
{
    char line[kRowSize];
    char hex[kRowSize];
    int pairs = 0;
    if (!ini.findSection(("Info" + name).c_str()) || !ini.readString("repeat_address", line))
        return false;
    ini.firstToken(line, kValueDelims, hex);
    if (!parseAddress(hex, m_adrsLen, &out->srcOffset))
        return false;
    ini.nextToken(hex);
    if (!parseAddress(hex, m_adrsLen, &out->dstOffset))
        return false;
    if (!ini.readInt("copy_param_size", &pairs)) // a negative count: no pairs
        return false;
    out->name = name;
    for (int j = 0; j < pairs; ++j) {
        PRM_ADDRESS s, d;
        if (!readAddressPair(ini, j, m_adrsLen, &s, &d))
            return false;
        // Both lists grow together, so src[j] pairs with dst[j], which expandRule relies on.
        out->src.push_back(std::move(s));
        out->dst.push_back(std::move(d));
    }
    return true;
}

int CCopyPrmInfo::triggerIndex(int type, const unsigned char* adrs, int len) const
{
    // The type is compared in 16 bits because load stored it that way.
    if (static_cast<uint16_t>(type) != m_type || !adrs)
        return -1;
    for (std::size_t k = 0; k < m_triggers.size(); ++k) {
        if (addressStartsWith(m_triggers[k], adrs, len))
            return static_cast<int>(k);
    }
    return -1;
}

const AdrsBytes* CCopyPrmInfo::bankMsbAddress(int k) const
{
    return k >= 0 && static_cast<std::size_t>(k) < m_bankMsb.size() ? &m_bankMsb[static_cast<std::size_t>(k)]
                                                                     : nullptr;
}

const AdrsBytes* CCopyPrmInfo::bankLsbAddress(int k) const
{
    return k >= 0 && static_cast<std::size_t>(k) < m_bankLsb.size() ? &m_bankLsb[static_cast<std::size_t>(k)]
                                                                     : nullptr;
}

int CCopyPrmInfo::bankNumber(uint8_t msb, uint8_t lsb) const
{
    // The first row with both bytes wins when the file lists a pair twice.
    for (const BANK_INFO& b : m_banks) {
        if (b.msb == msb && b.lsb == lsb)
            return b.number;
    }
    return -1;
}

int CCopyPrmInfo::ruleIndex(uint8_t msb, uint8_t lsb) const
{
    for (const BANK_INFO& b : m_banks) {
        if (b.msb != msb || b.lsb != lsb)
            continue;
        // A row whose name has no rule does not end the search; a later row with the same bytes
        // can still supply one.
        for (std::size_t r = 0; r < m_rules.size(); ++r) {
            if (m_rules[r].name == b.name)
                return static_cast<int>(r);
        }
    }
    return -1;
}

const COPY_PRM_DATA* CCopyPrmInfo::rule(int i) const
{
    return i >= 0 && i < ruleCount() ? &m_rules[static_cast<std::size_t>(i)] : nullptr;
}

bool CCopyPrmInfo::expandRule(int rule, int k, int len, std::vector<PRM_ADDRESS>* srcOut,
                              std::vector<PRM_ADDRESS>* dstOut) const
{
    const COPY_PRM_DATA* r = this->rule(rule);
    // len may be shorter than m_adrsLen, which cuts the addresses, but not longer, as the copy
    // below takes len bytes from addresses parsed with m_adrsLen.
    if (!r || !srcOut || !dstOut || k < 0 || len < 0 || len > m_adrsLen)
        return false;
    const auto advanced = [&](const PRM_ADDRESS& p, const AdrsBytes& offset) {
        PRM_ADDRESS out;
        out.type = p.type;
        out.adrs.assign(p.adrs.begin(), p.adrs.begin() + len);
        // The offset is applied k times: k of 0 gives the rule's own address, and k of 2 advances
        // it twice. Source and destination each use their own offset.
        for (int i = 0; i < k; ++i)
            advanceAddress(out.adrs, offset);
        return out;
    };
    // The results are appended, so whatever the two lists already held stays in front.
    for (std::size_t j = 0; j < r->src.size(); ++j) {
        srcOut->push_back(advanced(r->src[j], r->srcOffset));
        dstOut->push_back(advanced(r->dst[j], r->dstOffset));
    }
    return true;
}
