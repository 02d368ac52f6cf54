#include "CMidiFormat.h"

#include "CByteAlloc.h"
#include "CIniFileJob.h"

#include <array>
#include <cstring>
#include <string>

namespace {

constexpr const char* kDelims = "\t,";
constexpr int kNameSize = 64;
constexpr int kLineSize = 512;

bool readRequired(CIniFileJob& ini, const char* key, int* out)
{
    return ini.readInt(key, out, -1);
}

int readOptional(CIniFileJob& ini, const char* key)
{
    int v = 0;
    if (!ini.readInt(key, &v, -1))
        v = 0;
    return v;
}

} // namespace

CMidiFormat::~CMidiFormat()
{
    clear();
}

void CMidiFormat::clear()
{
    for (MIDI_FRMT& f : m_formats)
        CByteAlloc::release(f.header);
    m_formats.clear();
    m_types.clear();
}

int CMidiFormat::load(const QString& path)
{
    clear();
    m_path = path;
    CIniFileJob ini(path);
    if (!ini.isOpen())
        return 0;

    char line[kLineSize];
    int count = 0;
    if (!ini.findSection("midi_format") || !ini.readInt("size", &count) || count < 0)
        return 0;
    m_types.reserve(count);
    for (int i = 0; i < count; ++i) {
        if (!ini.readString(std::to_string(i).c_str(), line))
            return 0;
        MIDI_TYPE t;
        t.param = static_cast<uint8_t>(ini.firstInt(line, kDelims));
        t.second = static_cast<uint8_t>(ini.nextInt());
        t.request = static_cast<uint8_t>(ini.nextInt());
        t.dump = static_cast<uint8_t>(ini.nextInt());
        m_types.push_back(t);
    }

    if (!ini.findSection("midi_format_list") || !ini.readInt("size", &count) || count < 0)
        return 0;
    std::vector<std::array<char, kNameSize>> names(count);
    for (int i = 0; i < count; ++i) {
        if (!ini.readString(std::to_string(i).c_str(), names[i].data(), -1, kNameSize))
            return 0;
    }

    m_formats.reserve(count);
    for (int i = 0; i < count; ++i) {
        if (!ini.findSection(names[i].data()))
            return 0;
        MIDI_FRMT f{};
        int v = 0;
        if (!readRequired(ini, "midi_type", &v))
            return 0;
        f.kind = static_cast<uint8_t>(v);

        if (!ini.readString("midi_format", line))
            return 0;
        const int headerLen = ini.firstInt(line, kDelims);
        char hex[kLineSize];
        ini.nextToken(hex);
        if (headerLen < 0 || headerLen > INT16_MAX || !CByteAlloc::allocHex(hex, &f.header, headerLen))
            return 0;
        f.headerLen = static_cast<int16_t>(headerLen);
        // From here on the format owns its template, also when a later key
        // is missing.
        m_formats.push_back(f);
        MIDI_FRMT& g = m_formats.back();

        if (!readRequired(ini, "device_num_pos", &v))
            return 0;
        g.deviceNumPos = static_cast<uint16_t>(v);
        if (!readRequired(ini, "byte_count_pos", &v))
            return 0;
        g.byteCountPos = static_cast<uint16_t>(v);
        if (!readRequired(ini, "adrs_pos", &v))
            return 0;
        g.adrsPos = static_cast<uint16_t>(v);
        if (!ini.readString("checksum", line))
            return 0;
        g.checksumStart = static_cast<uint16_t>(ini.firstInt(line, kDelims));
        g.checksumSecond = static_cast<uint8_t>(ini.nextInt());
        if (!readRequired(ini, "header", &v))
            return 0;
        g.headerValue = static_cast<uint32_t>(v);
        if (!readRequired(ini, "adrsLen", &v))
            return 0;
        g.adrsLen = static_cast<int16_t>(v);
        if (!readRequired(ini, "modify_flag", &v))
            return 0;
        g.modifyFlag = static_cast<uint32_t>(v);
        g.dataPos = static_cast<uint16_t>(readOptional(ini, "data_pos"));
        g.dataLenStatus = static_cast<uint16_t>(readOptional(ini, "data_len_status"));
        g.dataStatus = static_cast<uint16_t>(readOptional(ini, "data_status"));
        g.dataOffset = static_cast<uint16_t>(readOptional(ini, "data_offset"));
    }
    return 1;
}

void CMidiFormat::type(MIDI_TYPE* out, int index) const
{
    if (const MIDI_TYPE* t = typeAt(index))
        *out = *t;
}

void CMidiFormat::format(MIDI_FRMT* out, int index) const
{
    if (const MIDI_FRMT* f = formatAt(index))
        *out = *f;
}

const MIDI_TYPE* CMidiFormat::typeAt(int index) const
{
    if (index < 0 || index >= typeCount())
        return nullptr;
    return &m_types[index];
}

const MIDI_FRMT* CMidiFormat::formatAt(int index) const
{
    if (index < 0 || index >= formatCount())
        return nullptr;
    return &m_formats[index];
}

int CMidiFormat::adrsLen(int midiType) const
{
    const MIDI_TYPE* t = typeAt(midiType);
    if (!t)
        return 0;
    const MIDI_FRMT* f = formatAt(static_cast<int8_t>(t->param));
    return f ? f->adrsLen : 0;
}
