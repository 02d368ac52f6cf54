/*
 * Reads a MIDI definition file into two tables, one of message types and one of message formats,
 * and answers lookups on them by index. A load empties the tables first, then reads the type rows,
 * the list of format section names, and each named section in turn. The two tables are joined by
 * number: a type holds indices into the format table, which adrsLen follows to get an address
 * length. Header templates are raw arrays owned by the format table and are released together with
 * it.
 */
#include "CMidiFormat.h"

#include "CByteAlloc.h"
#include "DefRows.h"
#include "IniTables.h"

namespace {

// A required whole-number key into a field of its width.
template <typename T>
bool readRequired(CIniFileJob& ini, const char* key, T* field)
{
    int v = 0;
    if (!ini.readInt(key, &v, -1))
        return false;
    *field = static_cast<T>(v);
    return true;
}

// An optional one: 0 when absent.
template <typename T>
void readOptional(CIniFileJob& ini, const char* key, T* field)
{
    if (!readRequired(ini, key, field))
        *field = 0;
}

} // namespace

CMidiFormat::~CMidiFormat()
{
    clear();
}

// MIDI_FRMT is a plain struct with no destructor, so the header arrays have to be released before
// the vector drops its entries. Copies handed out by format() share the same header pointer and
// must not be used after this.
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
    // Set before the file is opened, so path() names the last file tried even when the load fails.
    m_path = path;
    CIniFileJob ini(path);
    if (!ini.isOpen())
        return 0;

    char line[kRowSize];
    int count = 0;
    // A damaged count must fail the load, not size the table by it.
    if (!DefRows::findList(ini, "midi_format", &count))
        return 0;
    m_types.reserve(count);
    for (int i = 0; i < count; ++i) {
        if (!readRow(ini, i, line))
            return 0;
        MIDI_TYPE t;
        // firstInt starts on the row and each nextInt goes on from there, so these four calls must
        // keep the order of the columns.
        t.param = static_cast<uint8_t>(ini.firstInt(line, kValueDelims));
        t.second = static_cast<uint8_t>(ini.nextInt());
        t.request = static_cast<uint8_t>(ini.nextInt());
        t.dump = static_cast<uint8_t>(ini.nextInt());
        m_types.push_back(t);
    }

    // The names are gathered before any section is visited, because findSection below moves the
    // reader away from the list.
    std::vector<std::string> names;
    if (!readSectionNames(ini, "midi_format_list", &names))
        return 0;

    m_formats.reserve(names.size());
    for (const std::string& name : names) {
        if (!ini.findSection(name.c_str()))
            return 0;
        MIDI_FRMT f{};
        if (!readRequired(ini, "midi_type", &f.kind) || !ini.readString("midi_format", line))
            return 0;
        const int headerLen = ini.firstInt(line, kValueDelims);
        char hex[kRowSize];
        ini.nextToken(hex);
        // The bound keeps the length within int16_t, so the cast below loses nothing.
        if (headerLen < 0 || headerLen > INT16_MAX || !CByteAlloc::allocHex(hex, &f.header, headerLen))
            return 0;
        f.headerLen = static_cast<int16_t>(headerLen);
        // From here on the format owns its template, also when a later key
        // is missing.
        m_formats.push_back(f);
        // Taken after push_back, since the table now holds the copy that counts; the reference
        // stays good because nothing is added until the next round.
        MIDI_FRMT& g = m_formats.back();

        if (!readRequired(ini, "device_num_pos", &g.deviceNumPos) ||
            !readRequired(ini, "byte_count_pos", &g.byteCountPos) || !readRequired(ini, "adrs_pos", &g.adrsPos) ||
            !ini.readString("checksum", line))
            return 0;
        g.checksumStart = static_cast<uint16_t>(ini.firstInt(line, kValueDelims));
        g.checksumSecond = static_cast<uint8_t>(ini.nextInt());
        if (!readRequired(ini, "header", &g.headerValue) || !readRequired(ini, "adrsLen", &g.adrsLen) ||
            !readRequired(ini, "modify_flag", &g.modifyFlag))
            return 0;
        readOptional(ini, "data_pos", &g.dataPos);
        readOptional(ini, "data_len_status", &g.dataLenStatus);
        readOptional(ini, "data_status", &g.dataStatus);
        readOptional(ini, "data_offset", &g.dataOffset);
    }
    return 1;
}

void CMidiFormat::type(MIDI_TYPE* out, int index) const
{
    if (const MIDI_TYPE* t = typeAt(index))
        *out = *t;
}

// Leaves out untouched when the index does not exist.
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
    // The index is taken as signed: a param byte of 255 becomes -1, which formatAt answers with
    // null, so the length is 0. The same goes for any byte from 128 up.
    const MIDI_FRMT* f = formatAt(static_cast<int8_t>(t->param));
    return f ? f->adrsLen : 0;
}
