/*
 * Reads numbered sections of copy rules into records and answers lookups by section number.
 * setContext has to come before load, since without formats load reads nothing and still answers
 * true. Each section is parsed into a fresh record, which is kept only if the whole section is
 * accepted.
 */
#include "CCopyBlkInfo.h"

#include "CMidiFormat.h"
#include "IniTables.h"

#include <string>

namespace {

// An optional line of four addresses of len bytes and a number. False only
// for a line that is present but malformed.
bool readAdrsInfo(CIniFileJob& ini, const char* key, int len, COPY_BLKADRINFO* out)
{
    char line[kRowSize];
    // An absent key leaves out->set false, which tells it apart from an address line that was
    // read.
    if (!ini.readString(key, line))
        return true;
    char hex[kRowSize];
    for (int i = 0; i < 4; ++i) {
        // firstToken starts on the line and nextToken carries on from there, so the four addresses
        // and the number have to be read in this order.
        if (i == 0)
            ini.firstToken(line, kValueDelims, hex);
        else
            ini.nextToken(hex);
        if (!parseAddress(hex, len, &out->adrs[i]))
            return false;
    }
    out->value = ini.nextInt();
    out->set = true;
    return true;
}

} // namespace

CCopyBlkInfo::~CCopyBlkInfo() = default;

void CCopyBlkInfo::setContext(const CMidiFormat* formats, CPrmCtrl* ctrl)
{
    m_formats = formats;
    m_ctrl = ctrl;
}

bool CCopyBlkInfo::load(const QString& path)
{
    m_records.clear();
    m_path = path;
    if (!m_formats)
        return true;
    CIniFileJob ini(path);
    // Sections are tried from 0 without gaps, so a record's index equals its section number. If
    // PrmCopyInfo2 is missing, PrmCopyInfo3 is not tried.
    for (int n = 0;; ++n) {
        COPY_BLK_INFO record;
        if (!readSection(ini, n, &record))
            break;
        m_records.push_back(std::move(record));
    }
    return true;
}

bool CCopyBlkInfo::readSection(CIniFileJob& ini, int n, COPY_BLK_INFO* out) const
{
    const std::string name = "PrmCopyInfo" + std::to_string(n);
    if (!ini.findSection(name.c_str()))
        return false;
    // The lines of four addresses use the address length of type 0, while the block rows below use
    // the length of their own type.
    const int l0 = m_formats->adrsLen(0);
    if (l0 <= 0)
        return false;

    char line[kRowSize];
    if (ini.readString("EmptyVoice", line)) {
        out->hasEmptyVoice = true;
        out->emptyVoice[0] = static_cast<uint8_t>(ini.firstInt(line, kValueDelims));
        out->emptyVoice[1] = static_cast<uint8_t>(ini.nextInt());
        out->emptyVoice[2] = static_cast<uint8_t>(ini.nextInt());
    }
    if (!readAdrsInfo(ini, "VoiceMSB", l0, &out->voiceMsb) || !readAdrsInfo(ini, "VoiceLSB", l0, &out->voiceLsb)
        || !readAdrsInfo(ini, "VoicePC", l0, &out->voicePc) || !readAdrsInfo(ini, "Trigger", l0, &out->trigger))
        return false;

    int triggers = 0;
    int blocks = 0;
    // A negative count reads no entries; a huge one fails at its first
    // missing key.
    if (!ini.readInt("trigger_size", &triggers) || !ini.readInt("blk_size", &blocks))
        return false;
    char hex[kRowSize];
    for (int i = 0; i < triggers; ++i) {
        COPY_BLK_ADRS t;
        if (!ini.readInt(("trigger" + std::to_string(i)).c_str(), &t.trigger))
            return false;
        // Every trigger has the same number of blocks, and the row numbers start again at 0 for
        // each.
        for (int b = 0; b < blocks; ++b) {
            if (!readRow(ini, b, line))
                return false;
            PRM_ADDRESS a;
            // The type has to be read before the address, because it decides how many bytes
            // parseAddress expects.
            a.type = ini.firstInt(line, kValueDelims);
            ini.nextToken(hex);
            if (!parseAddress(hex, m_formats->adrsLen(a.type), &a.adrs))
                return false;
            t.blocks.push_back(std::move(a));
        }
        out->triggers.push_back(std::move(t));
    }

    // MemoryMaxSize decides whether the other memory keys are looked at. Without it the memory
    // addresses stay unset and memoryOffsetSize stays 0.
    if (ini.readInt("MemoryMaxSize", &out->memoryMaxSize)) {
        ini.readInt("MemoryOffsetSize", &out->memoryOffsetSize);
        if (!readAdrsInfo(ini, "MemoryCheckAddress", l0, &out->memoryCheckAddress)
            || !readAdrsInfo(ini, "MemoryAddress", l0, &out->memoryAddress))
            return false;
        if (ini.readString("MemoryBlock", line)) {
            const int type = ini.firstInt(line, kValueDelims);
            ini.nextToken(hex);
            out->memoryBlockType = static_cast<uint16_t>(type);
            if (!parseAddress(hex, m_formats->adrsLen(type), &out->memoryBlock))
                return false;
        }
    }
    ini.readInt("param_update", &out->paramUpdate);
    return true;
}

const COPY_BLK_INFO* CCopyBlkInfo::record(int n) const
{
    if (n < 0 || n >= count())
        return nullptr;
    return &m_records[static_cast<std::size_t>(n)];
}

int CCopyBlkInfo::memoryOffsetSize(int n) const
{
    const COPY_BLK_INFO* r = record(n);
    return r ? r->memoryOffsetSize : 0;
}
