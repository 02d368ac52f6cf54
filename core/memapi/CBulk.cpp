/*
 * Fills the bulk-transfer tables from the sections of one definition file and answers lookups into
 * them. A load empties the tables, then runs the section readers one after another. They share the
 * reader object, which keeps a current section and a position within the current row, so sections
 * must be opened before their keys are read and tokens taken in column order. Address lengths come
 * from the format table given to init, looked up by the type that leads each address. One entry
 * budget is drawn down across the whole load.
 */
#include "CBulk.h"

#include "CIniFileJob.h"
#include "CMidiFormat.h"
#include "IniTables.h"
#include "PrmAddress.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

using Row = char[kRowSize];

// Entries (recognisers, requests, dump and parameter-change addresses,
// edit-buffer selections) that one definition file may describe in all. A
// list may name one section many times, so a small file could otherwise
// describe millions; the instrument's file describes a few hundred.
constexpr int kMaxDefinitionEntries = 65536;

// A decimal token, blanks after it allowed; false for an empty or partly
// numeric one.
bool parseInt(const char* token, int* out)
{
    if (!token || !*token)
        return false;
    char* end = nullptr;
    const long v = std::strtol(token, &end, 10);
    // Needed for a token of blanks alone: the loop below would skip them and the token would pass
    // as 0.
    if (end == token)
        return false;
    while (*end == ' ' || *end == '\r' || *end == '\n')
        ++end;
    // Text left after the number, as in "12x", fails here. Where long is wider than int, the
    // bounds also keep the cast below from changing the value.
    if (*end != '\0' || v < -0x7FFFFFFFL || v > 0x7FFFFFFFL)
        return false;
    *out = static_cast<int>(v);
    return true;
}

// Goes on in the row last started with firstToken, so a row's first column must have been read
// before this is called.
bool nextInt(CIniFileJob& ini, int* out)
{
    Row token;
    ini.nextToken(token);
    return parseInt(token, out);
}

bool firstInt(CIniFileJob& ini, const char* row, int* out)
{
    Row token;
    ini.firstToken(row, kValueDelims, token);
    return parseInt(token, out);
}

// The first integer of a key's value.
bool readFirstInt(CIniFileJob& ini, const char* key, int* out)
{
    Row value;
    return ini.readString(key, value) && firstInt(ini, value, out);
}

std::string keyOf(int i)
{
    return std::to_string(i);
}

} // namespace

CBulk::~CBulk()
{
    clear();
}

void CBulk::clear()
{
    m_headers.clear();
    m_hooters.clear();
    m_reqLists.clear();
    m_outList.clear();
    m_outItems.clear();
    m_currentItems.clear();
    m_editSel.clear();
    m_multipleHeaders.clear();
    m_multipleFooters.clear();
    // The first-byte marks are derived from the recogniser tables, so they are rebuilt once those
    // are empty; otherwise they would still admit addresses of the old definitions.
    indexRecognisers();
    m_presetReqLists.clear();
    m_editSelMode = 0;
    m_presetMode = 0;
    m_presetFile.clear();
    m_explanationNo = 0;
}

void CBulk::init(CPrmCtrl* owner, CEditorBlk* blocks, CVceMem* voices, CMidiFormat* formats)
{
    m_owner = owner;
    m_blocks = blocks;
    m_voices = voices;
    m_formats = formats;
}

bool CBulk::loadDefinitions(const QString& path)
{
    clear();
    m_path = path;
    // Each load starts with the full budget, whatever an earlier file used up.
    m_entryBudget = kMaxDefinitionEntries;
    if (!m_formats)
        return false;
    CIniFileJob ini(path);
    if (!ini.isOpen())
        return false;
    // The result is held back rather than returned at once: when "hooter" fails, the headers
    // already read stay in their table, and the index must still be rebuilt to agree with it.
    const bool recognisers = readHeaderSection(ini, "header", &m_headers)
        && readHeaderSection(ini, "hooter", &m_hooters);
    indexRecognisers();
    if (!recognisers || !readRequestLists(ini, "bulk_req_list", &m_reqLists, &m_timeOut, &m_reqWaitTime)
        || !readBulkOutList(ini) || !readItemList(ini, "bulk_out_item_list", false, &m_outItems)
        || !readItemList(ini, "bulk_out_current_list", true, &m_currentItems)
        || !readEditBufferSelections(ini) || !readMultipleControl(ini))
        return false;
    // Comes after the required sections and has no result, so a file without presets still loads.
    readCommonInfo(ini);
    return true;
}

// Callers spend a table's size before they read its rows, so an oversized table is refused without
// storing one of them.
bool CBulk::spendEntries(int count)
{
    // A size of 0 or less costs nothing; a caller to whom a negative size matters tests for it
    // itself.
    if (count <= 0)
        return true;
    if (count <= m_entryBudget) {
        m_entryBudget -= count;
        return true;
    }
    if (m_entryBudget >= 0)
        qWarning("CBulk: the bulk tables of %s describe more than %d entries; they are not loaded",
                 qPrintable(m_path), kMaxDefinitionEntries);
    // The value -1 marks the budget as overdrawn. With 536 entries left, a table of 600 gives the
    // warning and sets -1; after that even a table of 1 is refused, without a second warning.
    m_entryBudget = -1;
    return false;
}

// The type decides how many bytes the text must give, so it has to be known before the address is
// read. A type whose length is 0 or less is refused.
bool CBulk::parseBytes(const char* hex, int midiType, BulkBytes* out) const
{
    const int len = m_formats->adrsLen(midiType);
    return len > 0 && parseAddress(hex, len, out);
}

// Expects the type column to have been taken already; the next three tokens are the base, the low
// end and the high end, all of the same length.
bool CBulk::readAddressTriple(CIniFileJob& ini, int midiType, BULK_ADRS* out)
{
    Row hex;
    // Tested before the cast to 16 bits, which would turn 65536 into type 0.
    if (midiType < 0 || midiType > 0xFFFF)
        return false;
    out->midiType = static_cast<uint16_t>(midiType);
    ini.nextToken(hex);
    if (!parseBytes(hex, midiType, &out->adrs))
        return false;
    ini.nextToken(hex);
    if (!parseBytes(hex, midiType, &out->rangeLow))
        return false;
    ini.nextToken(hex);
    return parseBytes(hex, midiType, &out->rangeHigh);
}

// Leaves the row's position just behind the high end, so a caller can take further columns with
// nextInt, as the recogniser rows do for position and category.
bool CBulk::readAddressTokens(CIniFileJob& ini, const char* row, BULK_ADRS* out)
{
    int type = 0;
    return firstInt(ini, row, &type) && readAddressTriple(ini, type, out);
}

bool CBulk::readHeaderSection(CIniFileJob& ini, const char* section, std::vector<HEADERCTR>* out)
{
    int size = 0;
    if (!findTable(ini, section, &size) || !spendEntries(size))
        return false;
    Row row;
    for (int i = 0; i < size; ++i) {
        // A row reads type, base, low, high, position, category. The position indexes the base
        // address, so a 4-byte address allows 0 to 3.
        BULK_ADRS a;
        int pos = 0, category = 0;
        // The voice number is read from the address byte at pos.
        if (!readRow(ini, i, row) || !readAddressTokens(ini, row, &a) || !nextInt(ini, &pos)
            || !nextInt(ini, &category) || pos < 0 || pos >= static_cast<int>(a.adrs.size()))
            return false;
        HEADERCTR h;
        h.numberPos = static_cast<uint8_t>(pos);
        h.category = static_cast<uint8_t>(category);
        h.adrs = std::move(a.adrs);
        h.rangeLow = std::move(a.rangeLow);
        h.rangeHigh = std::move(a.rangeHigh);
        h.midiType = a.midiType;
        // Appended row by row: when a later row fails, the ones before it stay in the table.
        out->push_back(std::move(h));
    }
    return true;
}

bool CBulk::readRequestLists(CIniFileJob& ini, const char* section, std::vector<BULKREQ>* out,
                             int* timeOut, int* reqWaitTime)
{
    if (!ini.findSection(section) || !ini.readInt("time_out", timeOut)
        || !ini.readInt("ReqWaitTime", reqWaitTime))
        return false;
    // The names are gathered in full before the loop opens the sections they name, because opening
    // one moves the reader away from this section.
    std::vector<std::string> names;
    if (!readSectionNames(ini, section, &names))
        return false;
    Row row;
    for (const std::string& name : names) {
        int size = 0;
        // The upper bound is the largest value the 16-bit count can hold. The table lookup also
        // makes the named section current, which the read of "name" relies on.
        if (!findTable(ini, name.c_str(), &size) || size < 0 || size > 0x7FFF || !spendEntries(size)
            || !ini.readString("name", row))
            return false;
        BULKREQ list;
        list.name = ini.firstTokenString(row, kValueDelims).toStdString();
        list.count = static_cast<int16_t>(size);
        for (int j = 0; j < size; ++j) {
            BULKREQ_ENTRY e;
            if (!readRow(ini, j, row) || !readAddressTokens(ini, row, &e) || !nextInt(ini, &e.framed))
                return false;
            list.entries.push_back(std::move(e));
        }
        // A list enters the table only when all its entries were read, so count and the number of
        // entries agree.
        out->push_back(std::move(list));
    }
    return true;
}

bool CBulk::readBulkOutList(CIniFileJob& ini)
{
    int size = 0;
    if (!findTable(ini, "bulk_out_list", &size))
        return false;
    Row row, name;
    for (int i = 0; i < size; ++i) {
        int count = 0;
        if (!readRow(ini, i, row))
            return false;
        // The row holds a name, a count and then that many item numbers: "A,2,0,1" gives bank A
        // the items 0 and 1. An item that is not a number fails the whole list.
        ini.firstToken(row, kValueDelims, name);
        if (!nextInt(ini, &count) || count < 0 || count > 0x7FFF)
            return false;
        BULKOUT entry;
        entry.name = name;
        entry.count = static_cast<int16_t>(count);
        for (int k = 0; k < count; ++k) {
            int item = 0;
            if (!nextInt(ini, &item))
                return false;
            entry.items.push_back(static_cast<uint8_t>(item));
        }
        m_outList.push_back(std::move(entry));
    }
    return true;
}

// Each name leads to a section of its own that describes one item; an item that fails is not
// added, while those before it are kept.
bool CBulk::readItemList(CIniFileJob& ini, const char* section, bool current, std::vector<BULKOUTITEM>* out)
{
    std::vector<std::string> names;
    if (!readSectionNames(ini, section, &names))
        return false;
    for (const std::string& name : names) {
        BULKOUTITEM item;
        if (!readItem(ini, name, current, &item))
            return false;
        out->push_back(std::move(item));
    }
    return true;
}

bool CBulk::readItem(CIniFileJob& ini, const std::string& section, bool current, BULKOUTITEM* out)
{
    Row row;
    int blkSize = 0, size = 0;
    if (!ini.findSection(section.c_str()) || !ini.readString("header", row)
        || !readAddressTokens(ini, row, &out->header) || !ini.readString("hooter", row)
        || !readAddressTokens(ini, row, &out->hooter) || !readFirstInt(ini, "blkSize", &blkSize))
        return false;
    out->blockSize = static_cast<uint16_t>(blkSize);
    // Only the bank items carry a library category; for a current item it stays 0.
    if (!current) {
        int category = 0;
        if (!readFirstInt(ini, "LibCateNo", &category))
            return false;
        out->libCategory = static_cast<uint16_t>(category);
    }
    // A missing key means that header and footer do frame the group.
    if (!ini.readInt("BulkControlSend", &out->controlMessages))
        out->controlMessages = 1;
    if (!readFirstInt(ini, "size", &size) || size < 0 || size > 0x7FFF || !spendEntries(size))
        return false;
    out->count = static_cast<int16_t>(size);
    for (int j = 0; j < size; ++j) {
        BULK_ADRS e;
        if (!readRow(ini, j, row) || !readAddressTokens(ini, row, &e))
            return false;
        out->entries.push_back(std::move(e));
    }
    // The second list is read for current items only, and a section without its size key simply
    // has none. With "size" 3 and two changes, the first key "0" is the first block and the second
    // key "0" the first change.
    int changes = 0;
    if (current && ini.readInt("ParameterChangeSize", &changes)) {
        // This count is unsigned, so its limit is 0xFFFF rather than the 0x7FFF used for the
        // entries; both lists draw on the same budget.
        if (changes < 0 || changes > 0xFFFF || !spendEntries(changes))
            return false;
        out->paramChangeCount = static_cast<uint16_t>(changes);
        // The parameter changes are the second occurrence of the numbered
        // keys; a key that occurs once serves both lists.
        for (int j = 0; j < changes; ++j) {
            BULK_ADRS e;
            if (!ini.readString(keyOf(j).c_str(), row, 1, sizeof row) || !readAddressTokens(ini, row, &e))
                return false;
            out->paramChanges.push_back(std::move(e));
        }
    }
    return true;
}

bool CBulk::readEditBufferSelections(CIniFileJob& ini)
{
    const char* list = "EditBuffSelPrmChngList";
    if (!ini.findSection(list))
        return false;
    // The mode is optional, but the list of section names after it is not.
    if (!ini.readInt("mode", &m_editSelMode))
        m_editSelMode = 0;
    std::vector<std::string> names;
    if (!readSectionNames(ini, list, &names))
        return false;
    Row row, hex;
    for (const std::string& name : names) {
        EDITBUFFSEL sel;
        int size = 0;
        // The section is opened for its wait time first and then looked up again as a table, which
        // gives the number of rows.
        if (!ini.findSection(name.c_str()) || !ini.readInt("waitTime", &sel.waitTime)
            || !findTable(ini, name.c_str(), &size) || !spendEntries(size))
            return false;
        for (int j = 0; j < size; ++j) {
            EDITBUFFSEL_DATA d;
            int type = 0;
            if (!readRow(ini, j, row) || !firstInt(ini, row, &type) || type < 0 || type > 0xFFFF)
                return false;
            d.midiType = static_cast<uint16_t>(type);
            ini.nextToken(hex);
            if (!parseBytes(hex, type, &d.adrs) || !nextInt(ini, &d.dataLength) || d.dataLength < 0
                || d.dataLength > kRowSize / 2)
                return false;
            // The data token is taken even when the length is 0, so that the next token is the
            // value index and not the data column.
            ini.nextToken(hex);
            if (d.dataLength > 0 && !parseAddress(hex, d.dataLength, &d.data))
                return false;
            ini.nextToken(hex);
            // An empty last column leaves -1, which stands for no value index; text that is not a
            // number fails the load.
            int index = -1;
            if (hex[0] && !parseInt(hex, &index))
                return false;
            d.valueIndex = static_cast<int16_t>(index);
            sel.data.push_back(std::move(d));
        }
        m_editSel.push_back(std::move(sel));
    }
    return true;
}

bool CBulk::readMultipleControl(CIniFileJob& ini)
{
    // Optional: without it no bank dump is framed by multiple-bulk messages.
    if (!ini.findSection("multiple_bulk_control") || !ini.readInt("WaitTime", &m_multipleWaitTime))
        return true;
    // One record per bank, so the bulk-out list must have been read before this runs.
    const int n = bulkOutListSize();
    // Filled with empty records first: an empty address is what marks a bank without a header or
    // footer, and a key that fails below leaves that mark in place.
    m_multipleHeaders.assign(n, HEADERCTR());
    m_multipleFooters.assign(n, HEADERCTR());
    Row row;
    char key[32];
    for (int i = 0; i < n; ++i) {
        for (int footer = 0; footer < 2; ++footer) {
            // The keys run header0, footer0, header1, footer1 and so on, numbered like the banks.
            std::snprintf(key, sizeof key, footer ? "footer%d" : "header%d", i);
            BULK_ADRS a;
            int pos = 0;
            if (!ini.readString(key, row) || !readAddressTokens(ini, row, &a) || !nextInt(ini, &pos) || pos < 0
                || pos >= static_cast<int>(a.adrs.size()))
                continue; // the record stays without a base address
            // The address is moved over only after the whole row, position included, has passed,
            // so a half-read row never looks like a usable record.
            HEADERCTR& h = footer ? m_multipleFooters[i] : m_multipleHeaders[i];
            h.numberPos = static_cast<uint8_t>(pos);
            h.category = 0;
            h.adrs = std::move(a.adrs);
            h.rangeLow = std::move(a.rangeLow);
            h.rangeHigh = std::move(a.rangeHigh);
            h.midiType = a.midiType;
        }
    }
    return true;
}

void CBulk::readCommonInfo(CIniFileJob& ini)
{
    // Optional throughout: whatever fails ends the step, what was read stays.
    if (!ini.findSection("common_info") || !ini.readInt("preset_mode", &m_presetMode) || m_presetMode == 0)
        return;
    Row value;
    if (!ini.findSection("preset_info") || !ini.readString("preset_file", value))
        return;
    m_presetFile = QString::fromLatin1(value);
    if (!ini.readInt("explanation_no", &m_explanationNo))
        m_explanationNo = 0;
    // Draws on what the earlier sections left of the entry budget; when a list fails, the preset
    // lists before it stay.
    readRequestLists(ini, "preset_bulk_req_list", &m_presetReqLists, &m_presetTimeOut, &m_presetReqWaitTime);
}

QString CBulk::listItemName(int i) const
{
    if (i < 0 || i >= bulkOutListSize())
        return QString();
    return QString::fromLatin1(m_outList[i].name.c_str());
}

// Checked against the table's own size, not the number of banks: without the optional section the
// table is empty and the answer is false for every bank.
bool CBulk::hasMultipleHeader(int i) const
{
    return i >= 0 && i < static_cast<int>(m_multipleHeaders.size()) && !m_multipleHeaders[i].adrs.empty();
}

// Asked apart from the header, since each key is read on its own and a bank may have one without
// the other.
bool CBulk::hasMultipleFooter(int i) const
{
    return i >= 0 && i < static_cast<int>(m_multipleFooters.size()) && !m_multipleFooters[i].adrs.empty();
}

HEADERCTR CBulk::multipleHeader(int i) const
{
    if (i < 0 || i >= static_cast<int>(m_multipleHeaders.size()))
        return HEADERCTR();
    return m_multipleHeaders[i];
}

HEADERCTR CBulk::multipleFooter(int i) const
{
    if (i < 0 || i >= static_cast<int>(m_multipleFooters.size()))
        return HEADERCTR();
    return m_multipleFooters[i];
}

// The pointer leads into the table itself, so it must not be kept across another loadDefinitions,
// which empties the table.
const BULKOUTITEM* CBulk::currentItem(int i) const
{
    if (i < 0 || i >= static_cast<int>(m_currentItems.size()))
        return nullptr;
    return &m_currentItems[i];
}
