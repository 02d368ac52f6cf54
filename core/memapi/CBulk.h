#pragma once

// The bulk engine's tables: which block addresses make up a voice, a voice
// bank or the whole multi, the header and footer messages that frame them,
// how their requests are addressed and which parameter changes select the
// edit buffer before a dump. They stand in the main definition file and are
// read once when the controller loads; the engine keeps them for the life
// of the controller. Every byte string here is an address (or data) of the
// length its MIDI type gives; the engine owns them all.

#include <corliss_export.h>

#include <QString>

#include <cstdint>
#include <string>
#include <vector>

class CEditorBlk;
class CIniFileJob;
class CMidiFormat;
class CPrmCtrl;
class CVceMem;

using BulkBytes = std::vector<uint8_t>;

// A header or footer recogniser (also a multiple-bulk header or footer).
// A multiple-bulk record whose key was missing has no base address.
struct HEADERCTR {
    uint8_t numberPos = 0; // address byte that counts the voice from rangeLow
    uint8_t category = 0;  // voice-memory category of the framed dump
    BulkBytes adrs;
    BulkBytes rangeLow;
    BulkBytes rangeHigh;
    uint16_t midiType = 0;
};

// One address entry: a base address alone (low equals high in every byte)
// or a series of addresses over the range.
struct BULK_ADRS {
    BulkBytes adrs;
    BulkBytes rangeLow;
    BulkBytes rangeHigh;
    uint16_t midiType = 0;
};

struct BULKREQ_ENTRY : BULK_ADRS {
    // Non-zero: each request is answered by a header, data dumps and a
    // footer; zero: by one dump that is stored as it comes.
    int framed = 0;
};

struct BULKREQ {
    std::string name;
    int16_t count = 0;
    std::vector<BULKREQ_ENTRY> entries;
};

// One voice bank as the user sees it: indices into the bulk-out items.
struct BULKOUT {
    std::string name;
    int16_t count = 0;
    std::vector<uint8_t> items;
};

// One dump group: a bank's voices or the edit buffer of one voice kind.
struct BULKOUTITEM {
    uint16_t libCategory = 0; // item list only
    uint16_t blockSize = 0;   // read and kept
    int16_t count = 0;
    int controlMessages = 1;  // non-zero: header and footer frame the group
    BULK_ADRS header;
    BULK_ADRS hooter;
    std::vector<BULK_ADRS> entries; // the blocks of one voice
    uint16_t paramChangeCount = 0;  // current list only
    std::vector<BULK_ADRS> paramChanges;
};

struct EDITBUFFSEL_DATA {
    int16_t valueIndex = -1; // -1: none
    uint16_t midiType = 0;
    BulkBytes adrs;
    int dataLength = 0;
    BulkBytes data;
};

// The messages that switch the instrument to the right edit buffer.
struct EDITBUFFSEL {
    int waitTime = 0; // read and kept
    std::vector<EDITBUFFSEL_DATA> data;
};

class CORLISS_EXPORT CBulk {
public:
    CBulk() = default;
    virtual ~CBulk();
    CBulk(const CBulk&) = delete;
    CBulk& operator=(const CBulk&) = delete;

    // The collaborators, borrowed; set before the definitions are read.
    void init(CPrmCtrl* owner, CEditorBlk* blocks, CVceMem* voices, CMidiFormat* formats);
    // Reads the bulk sections of the definition file at path in their fixed
    // order; false at the first required section that fails, the tables
    // read before it staying filled.
    bool loadDefinitions(const QString& path);

    int bulkOutListSize() const { return static_cast<int>(m_outList.size()); }
    int bulkReqListSize() const { return static_cast<int>(m_reqLists.size()); }
    // The callers check i against bulkOutListSize first; outside it the
    // answer is an empty name.
    QString listItemName(int i) const;
    bool hasMultipleHeader(int i) const;
    bool hasMultipleFooter(int i) const;
    // Copies of record i; an empty record outside the tables.
    HEADERCTR multipleHeader(int i) const;
    HEADERCTR multipleFooter(int i) const;

    // The tables, read-only.
    const std::vector<HEADERCTR>& headers() const { return m_headers; }
    const std::vector<HEADERCTR>& hooters() const { return m_hooters; }
    const std::vector<BULKREQ>& requestLists() const { return m_reqLists; }
    const std::vector<BULKOUT>& bulkOutList() const { return m_outList; }
    const std::vector<BULKOUTITEM>& bulkOutItems() const { return m_outItems; }
    const std::vector<BULKOUTITEM>& currentItems() const { return m_currentItems; }
    // Item i of the current-voice list, null past its end.
    const BULKOUTITEM* currentItem(int i) const;
    const std::vector<EDITBUFFSEL>& editBufferSelections() const { return m_editSel; }
    const std::vector<BULKREQ>& presetRequestLists() const { return m_presetReqLists; }
    int editBufferSelectionMode() const { return m_editSelMode; }
    int presetMode() const { return m_presetMode; }
    const QString& presetFile() const { return m_presetFile; }
    const QString& path() const { return m_path; }

private:
    void clear();
    bool readHeaderSection(CIniFileJob& ini, const char* section, std::vector<HEADERCTR>* out);
    bool readRequestLists(CIniFileJob& ini, const char* section, std::vector<BULKREQ>* out,
                          int* timeOut, int* reqWaitTime);
    bool readBulkOutList(CIniFileJob& ini);
    bool readItemList(CIniFileJob& ini, const char* section, bool current, std::vector<BULKOUTITEM>* out);
    bool readItem(CIniFileJob& ini, const std::string& section, bool current, BULKOUTITEM* out);
    bool readEditBufferSelections(CIniFileJob& ini);
    bool readMultipleControl(CIniFileJob& ini);
    void readCommonInfo(CIniFileJob& ini);
    // Type, then base, range low and range high out of the row's tokens.
    bool readAddressTokens(CIniFileJob& ini, const char* row, BULK_ADRS* out);
    bool readAddressTriple(CIniFileJob& ini, int midiType, BULK_ADRS* out);
    bool parseBytes(const char* hex, int midiType, BulkBytes* out) const;

    CPrmCtrl* m_owner = nullptr;
    CEditorBlk* m_blocks = nullptr;
    CVceMem* m_voices = nullptr;
    CMidiFormat* m_formats = nullptr;
    QString m_path;

    std::vector<HEADERCTR> m_headers;
    std::vector<HEADERCTR> m_hooters;
    std::vector<BULKREQ> m_reqLists;
    std::vector<BULKOUT> m_outList;
    std::vector<BULKOUTITEM> m_outItems;
    std::vector<BULKOUTITEM> m_currentItems;
    std::vector<EDITBUFFSEL> m_editSel;
    std::vector<HEADERCTR> m_multipleHeaders;
    std::vector<HEADERCTR> m_multipleFooters;
    std::vector<BULKREQ> m_presetReqLists;
    int m_editSelMode = 0;
    int m_presetMode = 0;

    // Read and kept; nothing uses them.
    int m_timeOut = 0;
    int m_reqWaitTime = 0;
    int m_multipleWaitTime = 0;
    int m_presetTimeOut = 0;
    int m_presetReqWaitTime = 0;
    QString m_presetFile;
    int m_explanationNo = 0;
};
