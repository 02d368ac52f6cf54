#pragma once

// Bulk transfers of one parameter controller: what makes up a voice, a
// bank or the multi, and how dumps are framed and requested, all read from
// the definition file when the controller loads. Incoming dumps are checked
// and a voice is stored only when complete; outgoing ones wait in a locked
// queue that the caller's timer drains one message at a time. The receive
// side needs no lock because its callers never overlap.

#include <corliss_export.h>

#include <QByteArray>
#include <QObject>
#include <QRecursiveMutex>
#include <QString>
#include <QVector>

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class CEditorBlk;
struct MIDI_FRMT;
class CIniFileJob;
class CMidiFormat;
class CPrmCtrl;
class CVceMem;

using BulkBytes = std::vector<uint8_t>;

// Recognises a header or footer, single or multiple. A multiple-bulk entry
// without its key gets no base address.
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

// One group of dumps: the voices of a bank, or one kind's edit buffer.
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

class CORLISS_EXPORT CBulk : public QObject {
    Q_OBJECT
public:
    // Engine states.
    enum State {
        kSendingMulti = 0,
        kSending = 1,
        kRequestingBank = 2,
        kRequestingMulti = 3,
        kRequestingPresets = 4,
        kRequestingCurrent = 5,
        kIdle = 6,
    };
    // Receive errors, as bulkRcvErrorOccurred reports them.
    // kRequestRefused: a request could not be built safely and was not sent.
    enum RcvError { kChecksumError = 1, kByteCountError = 2, kNumberError = 3, kRequestRefused = 4 };
    static constexpr uint16_t kNone = 65535;
    // The instrument's identity as its identity reply carries it.
    static constexpr uint8_t kIdentity[9] = {0x7D, 0x4F, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x00};
    // Requests carry the interval in one 7-bit data byte.
    static constexpr int kMaxRequestInterval = 127;

    // One prepared message of the send queue.
    struct MidiMessage {
        uint32_t length = 0;
        QByteArray bytes;
    };

    CBulk();
    ~CBulk() override;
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

    // --- requests and receive ---

    void sendIdentityRequest();
    bool checkIdentityReply(const unsigned char* message, int length) const;
    void requestUserVoiceBulk(int list, int interval);
    void requestMultiBulk(int interval);
    bool requestPresetVoiceBulk(int list, int interval);
    void requestCurrentVoiceBulk(int interval);
    void requestNext(int interval, bool setInterval);
    int requestCount(int list) const;
    int presetRequestCount(int list) const;
    // Every system-exclusive message of the main input, F0 to F7; every
    // read stays inside length.
    void receiveMIDI(const unsigned char* message, int length);
    void storeReceivedBulk(const unsigned char* message, int length);
    void stopBulkRequest();

    int state() const { return m_state; }
    // Shared by every engine of the process; -1: the plain request form.
    static int requestInterval();
    int editBufferItem() const { return m_editItem; }
    uint16_t editBufferBank() const { return m_editBank; }
    uint16_t editBufferVoice() const { return m_editVoice; }
    void setEditBufferVoice(uint16_t bank, uint16_t voice);
    int requestsSent() const { return m_requestsSent; }
    int requestsExpected() const { return m_requestsExpected; }

    // --- dump sending ---

    // Send progress reported on a thread while one of these lives there
    // reaches its receivers when the outermost one ends: in order, on that
    // thread, once every lock taken inside it is let go. The receivers call
    // into the memory API and the host, whose locks come before the
    // engine's and the facade's; so every send opens one before it takes
    // its lock, and so does a caller that holds a lock of its own around a
    // send step.
    class CORLISS_EXPORT ReportScope {
    public:
        ReportScope();
        ~ReportScope();
        ReportScope(const ReportScope&) = delete;
        ReportScope& operator=(const ReportScope&) = delete;
    };

    bool sendQueuedMessages();
    int sendProgress() const;
    // The voice sends answer false when nothing goes out: a lookup failed
    // or the message builder refused one of the voice's messages.
    bool sendVoiceBulk(int category, int voice);
    bool sendMultiBulk();
    bool sendEditBufferBulk(int item, int category);
    // The import file is a library file opened for import (voiceDataPointer
    // and importVoiceData of the library-file object).
    template <typename ImportFile>
    bool sendImportVoiceBulk(ImportFile* file, int category, int voice)
    {
        ReportScope reports;
        QMutexLocker lock(&m_lock);
        unsigned int table = 0;
        const uint8_t* data =
            file ? file->voiceDataPointer(static_cast<short>(category), static_cast<short>(voice), &table) : nullptr;
        int count = 0;
        if (!beginImportVoice(data, category, table, &count))
            return false;
        for (int k = 0; k < count; ++k) {
            // A copy: the import file may answer the entry by value, and a
            // reference to that temporary would dangle past this line.
            const auto entry = importEntry(file->importVoiceData(table, static_cast<unsigned int>(k)));
            if (!queueImportDump(static_cast<uint16_t>(entry.midiType), entry.adrs, &data)) {
                refuseSend();
                return false;
            }
        }
        return finishImportVoice(category);
    }
    void sendUserVoiceBulk(int bank);
    void sendMultipleHeader();
    void sendMultipleFooter();
    int queueLength() const;
    // A copy of the prepared messages, for inspection.
    QVector<MidiMessage> queuedMessages() const;
    int segmentCount() const;
    // Calls fn (address) for each address of a dump entry's series; false
    // when fn stopped it.
    static bool forEachAddress(const BULK_ADRS& entry, const std::function<bool(const uint8_t*)>& fn);

signals:
    void bulkRcvProgressChanged(int percent);
    void bulkSendProgressChanged(int percent, int segment);
    // A send ended because the output refused messages (how many so far):
    // the instrument does not hold what was sent, and no 100 follows.
    void bulkSendErrorOccurred(int lostMessages);
    void bulkRcvErrorOccurred(int error);
    void identityReplyRecieved();
    void bulkRecieved();

private:
    // --- receive ---
    void clearReceiveState();
    void startList(const BULKREQ& list, int state);
    bool sendRequest(uint16_t midiType, const uint8_t* adrs, int len, int interval);
    void completeTransfer();
    bool headerMatches(const unsigned char* message, int length) const;
    const HEADERCTR* matchRecogniser(const std::vector<HEADERCTR>& table, const std::array<bool, 256>& firstBytes,
                                     const uint8_t* adrs, int len) const;
    // Stores a dump's data as a whole block image; false when the data do
    // not fill the block exactly.
    bool storeBlockImage(uint16_t midiType, const uint8_t* adrs, const uint8_t* data, int dataLen);
    bool storeVoiceDump(int category, int voice, const uint8_t* adrs, const uint8_t* data, int dataLen,
                        bool* noBlock);
    bool locateVoiceBlock(int category, int voice, const uint8_t* adrs, uint8_t** out, int* size);
    void latchError(uint8_t* flag);
    // A voice is stored only whole: the bytes it overwrites are kept until
    // its footer completes it, and put back when it fails or is stopped.
    void keepForUndo(uint8_t* at, int length);
    void commitVoice();
    void rollbackVoice();
    void loadVoiceToEditBuffer(int category, int voice);

    // --- sending ---
    void appendMessage(unsigned char* bytes, int length); // takes bytes (delete[])
    void queueControlMessage(uint16_t midiType, const BulkBytes& adrs);
    void queueEditBufferSelection(int index, unsigned int overrideValue);
    void queueSelectionFor(int item, int category, unsigned int overrideValue);
    bool queueDump(uint16_t midiType, const uint8_t* adrs, const uint8_t* data, int dataLen);
    // False, with the queue dropped, when the builder refused a message of it.
    bool startSending();
    void clearQueue();
    int templateOf(int category) const;
    bool beginImportVoice(const uint8_t* data, int category, unsigned int table, int* count);
    bool queueImportDump(uint16_t midiType, const uint8_t* adrs, const uint8_t** data);
    bool finishImportVoice(int category);
    template <typename Entry>
    static const Entry& importEntry(const Entry& e) { return e; }
    template <typename Entry>
    static const Entry& importEntry(const Entry* e) { return *e; }
    // A voice is sent whole or not at all: its queue is emptied and the
    // transfer reports what a stopped one does.
    void refuseSend();
    // Stores the send progress (under m_lock) and reports it, held back
    // while a ReportScope is open on this thread.
    void reportSendProgress(int percent, int segment);
    void reportSendError(int lostMessages);
    // Whether the output refused a message since the transfer started; if
    // so the transfer ends here with an error.
    bool sendFailed();
    const MIDI_FRMT* lastDumpFormat() const;

    void clear();
    // Takes count entries from what one definition file may describe in
    // all; false, with a warning, once that is spent.
    bool spendEntries(int count);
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

    // What the definition file being read may still describe.
    int m_entryBudget = 0;

    // Read and kept; nothing uses them.
    int m_timeOut = 0;
    int m_reqWaitTime = 0;
    int m_multipleWaitTime = 0;
    int m_presetTimeOut = 0;
    int m_presetReqWaitTime = 0;
    QString m_presetFile;
    int m_explanationNo = 0;

    // Request and receive state.
    int m_state = kIdle;
    int16_t m_entryCount = 0;
    const BULKREQ_ENTRY* m_entries = nullptr;
    int m_entryIndex = 0;
    int m_bytePos = 0;
    int m_curValue = -1;
    int m_ready = 0;
    int m_framed = 0;
    int m_requestsSent = 0;
    int m_requestsExpected = 0;
    int64_t m_progressSince = 0; // ms of the last progress report (or the start)
    BulkBytes m_workAdrs;
    int16_t m_lastType = 0;
    int16_t m_lastLen = 0;
    uint8_t m_lastAdrs[128] = {};
    uint8_t m_phase = 0;
    uint16_t m_rcvCategory = kNone;
    uint16_t m_rcvVoice = kNone;
    int m_dumpCount = 0;
    uint16_t m_doneCategory = kNone;
    uint16_t m_doneVoice = kNone;
    int m_repeat = 0;
    int m_errorLatch = 0;
    uint8_t m_checksumError = 0;
    uint8_t m_countError = 0;
    uint8_t m_numberError = 0;
    int m_editItem = -1;
    uint16_t m_editBank = kNone;
    uint16_t m_editVoice = kNone;
    // The bytes a voice in progress overwrote, in the order first seen;
    // the storage is kept from voice to voice.
    struct UndoEntry {
        uint8_t* at;
        std::size_t offset; // into m_undoBytes
        std::size_t length;
    };
    std::vector<UndoEntry> m_undo;
    std::vector<uint8_t> m_undoBytes;
    // Where each block of a category lies in its voices, found once a transfer.
    static constexpr long kUnknownPlace = -2;
    static constexpr long kNoPlace = -1;
    struct CategoryPlaces {
        std::vector<long> places;
        // The block's address is of its type's length.
        std::vector<uint8_t> valid;
        // ... and no earlier valid block's address agrees with it over
        // their common length.
        std::vector<uint8_t> alone;
        // Dumps come in list order: the block after the last one found is
        // looked at first.
        std::size_t next = 0;
    };
    std::vector<CategoryPlaces> m_placeCache; // by category
    // Recognisers can only match addresses whose first byte is marked here.
    std::array<bool, 256> m_headerFirst{};
    std::array<bool, 256> m_hooterFirst{};
    void indexRecognisers();

    // Send state, under m_lock.
    mutable QRecursiveMutex m_lock;
    QVector<MidiMessage> m_queue;
    int m_sendPos = 0;
    int m_sendProgress = 0;
    uint64_t m_failuresAtStart = 0; // the port's refusals when the send began
    bool m_multipleMode = false;
    // The builder refused a message of the queue: the transfer must not go
    // out with a gap in it.
    bool m_builderRefused = false;
    std::vector<int> m_segmentEnds;
};

