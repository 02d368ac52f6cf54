#pragma once

// The voice library file: every user voice of the voice memory in one
// fixed-size image. The main definition file describes the layout (header
// texts, the name directory, the voice records of each bank); an object reads
// that description when it is made, for one operation (open, save, a data
// stream, an import) on one file name. Foreign voice files are turned into
// the image by the sibling-file converters.

#include <corliss_export.h>

#include "CBlkAdrs.h"
#include "LibraryLayoutCache.h"
#include "LibraryShortfall.h"

#include <QDataStream>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

class CHalvarFileConverter;
class CLibFileQBDX;
class CPrmCtrl;

// One directory entry: the category whose names it holds, its voice count
// and where its records start (relative to the directory offset).
struct _DIRCTORY_INFO {
    uint16_t category = 0;
    uint16_t voiceCount = 0;
    uint32_t offset = 0;
};

// One voice-data entry; entry k describes voice-memory category k.
struct VOICEDATA_DATA {
    uint16_t id = 0;
    uint16_t voiceCount = 0;
    uint32_t offset = 0; // relative to the voice-data offset
    uint32_t stride = 0;
    uint32_t adrsList = 0; // the bank block address list of one voice
};

class CORLISS_EXPORT CLibraryFile {
public:
    CLibraryFile(CPrmCtrl* controller, const QString& fileName);
    virtual ~CLibraryFile();
    CLibraryFile(const CLibraryFile&) = delete;
    CLibraryFile& operator=(const CLibraryFile&) = delete;

    // Uses fileSize() bytes of data as the file image; they reach the voice
    // memory only when they start with the library header.
    virtual bool applyToMemory(const uint8_t* data);
    // Reads one length-prefixed block; out (fileSize() bytes, may be null)
    // receives the image. A block of another length is skipped and refused.
    virtual bool loadFromStream(QDataStream& s, uint8_t* out);
    virtual bool saveToStream(QDataStream& s);

    // 1 when the description was read in full and every region it places
    // lies inside the image.
    int readDescription();
    bool isUsable() const;
    int fileSize() const;
    const QString& fileName() const { return m_fileName; }

    static int fileTypeOfName(const QString& path);
    // fileTypeOfName's number of the library file's own kind.
    static constexpr int kOwnType = 5;
    // The text of a blank-padded field of at most 1024 bytes; a longer
    // length gives a null string.
    static QString fieldText(const char* field, int length);

    bool checkHeader() const { return checkHeaderAt(m_image); }
    bool checkHeaderAt(const uint8_t* data) const;

    bool allocImage();
    void freeImage();
    const uint8_t* image() const { return m_image; }

    // --- open, save ---
    bool saveFile();
    bool openFile();
    // How many image bytes the last openFile took into voice memory: 0
    // after a failed open, which leaves voice memory as it was.
    int memorySize() const { return m_memorySize; }
    // The banks the last opened library file was too short to hold whole.
    const LibraryShortfall& shortfall() const;
    // Whether the last opened file held the parts' solo and mute states;
    // no library file of this instrument does.
    bool carriesSoloMute() const { return false; }
    bool writeFile(const char* data, const QString& path, uint32_t length);
    bool readFile(char* out, uint32_t length);

    // --- building and applying the image ---
    void putHeaderText();
    void putVoiceHeaderText();
    void writeDirectory();
    int writeVoiceData();
    void voiceToImage(int category, int voice, int entryIndex, int slot);
    void applyAllVoices();
    void copyVoiceToMemory(int srcBank, int srcVoice, int dstCategory, int dstVoice, int makeUnique);
    void makeVoiceNameUnique(int category, int voice);

    // --- import and the import-file object ---
    bool import(const uint8_t* data, uint32_t size);
    bool readAndImport();
    bool openImportFile();
    int imported() const;
    CHalvarFileConverter* converterUsed() const;
    // The kind the last open found in the file's bytes, numbered as
    // fileTypeOfName numbers kinds: 5 for a library image, 0 to 4 for the
    // sibling kind a converter took it as; -1 before an open or after a
    // failed one. The name's extension plays no part.
    int contentType() const;

    int bankVoiceCount(unsigned short bank) const;
    void importVoiceName(QString* out, unsigned short bank, unsigned short voice) const;
    uint8_t* voiceDataPointer(short bank, short voice, uint32_t* list);
    LIBVCEDATA_ADRS* blockAddress(LIBVCEDATA_ADRS* out, uint32_t list, uint32_t i) const;
    // Entry k of a voice layout by value (null address past its end).
    LIBVCEDATA_ADRS importVoiceData(uint32_t list, uint32_t k) const
    {
        LIBVCEDATA_ADRS out{nullptr, 0};
        blockAddress(&out, list, k);
        return out;
    }
    void setDirectoryRecord(short bank, short voice, const uint8_t* src);
    // Copies one voice record into the image at that bank and voice: at
    // most the file's record size, and no more than length bytes of src.
    bool setVoiceData(short bank, short voice, const uint8_t* src, uint32_t length);
    CPrmCtrl* setParamController(CPrmCtrl* controller);

    // --- the description as read ---
    int directoryOffset() const { return m_dirOffset; }
    int directoryRecordSize() const { return m_dirRecordSize; }
    const std::vector<_DIRCTORY_INFO>& directoryEntries() const { return m_dirEntries; }
    int voiceDataOffset() const { return m_vdOffset; }
    const std::vector<VOICEDATA_DATA>& voiceDataEntries() const { return m_vdEntries; }
    int headerOffset() const { return m_headerOffset; }
    const QString& headerText() const { return m_headerText; }
    const std::vector<QString>& extraHeaders() const { return m_extraHeaders; }
    int voiceHeaderOffset() const { return m_voiceHeaderOffset; }
    const QString& voiceHeaderText() const { return m_voiceHeaderText; }
    // The description asked for the container format: every operation is
    // the container's.
    bool wantsContainer() const { return m_wantsContainer; }
    CLibFileQBDX* container() const { return m_container; }

private:
    // The flat form's image of fileSize bytes, zero-filled or not.
    bool allocImage(bool zeroed);
    bool findDirectoryEntry(int category, _DIRCTORY_INFO* out, uint8_t** records) const;
    // Walks the blocks of one voice record starting at image position
    // start. visit(address record, position, block size) is called for each
    // block that ends at or below limit; false when an address is unknown
    // or a block would pass the limit (the rest is not visited).
    template <class Visit>
    bool walkRecord(uint32_t list, int64_t start, int64_t limit, Visit&& visit) const;
    // Where the blocks of a voice record of the list lie for the category,
    // as the controller's cache holds it (worked out again when it does not
    // hold it or it no longer answers for the map).
    std::shared_ptr<const LibraryRecordPlan> recordPlan(uint32_t list, int category) const;
    void buildPlan(uint32_t list, int category, LibraryRecordPlan* plan) const;
    bool keepsLayout() const;
    LibraryLayoutCache::Key layoutKey() const;
    void copyRecord(const LibraryRecordPlan& plan, int64_t start, int category, int voice, bool toImage);
    int64_t recordStart(const VOICEDATA_DATA& e, int slot) const;
    // Bytes of one voice record as its address list lays it out.
    int64_t recordExtent(uint32_t list) const;
    bool layoutInside() const;
    bool inside(int64_t position, int64_t length) const;
    void buildImage();
    // The byte count of the named file, -1 when it cannot be read.
    qint64 readWhole(const QString& path, std::vector<uint8_t>* out, qint64 limit) const;

    uint8_t* m_image = nullptr;
    QString m_fileName;
    QString m_descriptionPath;
    CPrmCtrl* m_ctrl = nullptr;
    bool m_wantsContainer = false;
    CLibFileQBDX* m_container = nullptr;
    bool m_usable = false;
    int m_dirOffset = 0;
    int m_dirSize = 0;
    int m_dirRecordSize = 0;
    std::vector<_DIRCTORY_INFO> m_dirEntries;
    int m_fileSize = 0;
    QString m_extension;
    QString m_writeFilter;
    QString m_readFilter;
    std::vector<QString> m_extensions;
    int m_vdOffset = 0;
    int m_vdSize = 0;
    std::vector<VOICEDATA_DATA> m_vdEntries;
    int m_headerSize = 0;
    int m_headerOffset = 0;
    QString m_headerText;
    std::vector<QString> m_extraHeaders;
    int m_voiceHeaderSize = 0;
    int m_voiceHeaderOffset = 0;
    QString m_voiceHeaderText;
    const CBlkAdrs* m_blkAdrs = nullptr;
    int m_imported = 0;
    CHalvarFileConverter* m_converterUsed = nullptr;
    int m_contentType = -1;
    int m_memorySize = 0;
    LibraryShortfall m_shortfall;
};
