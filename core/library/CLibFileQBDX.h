#pragma once

// The chunked container form of the voice library file. A container is a
// copy of the template container file named by the definition file, with
// the voices' names and data written into the records the template already
// has: a fixed header, the chunk information (four-character IDs and
// offsets), and chunks of 32-byte records. The library file object hands
// every operation to this class when its description asks for the form.

#include <corliss_export.h>

#include "CBlkAdrs.h"

#include <QDataStream>
#include <QString>

#include <cstdint>
#include <vector>

class CHalvarFileConverter;
class CPrmCtrl;

// One chunk pair: the chunk that holds a bank's names and the chunk whose
// records locate its voice data.
struct QBDX_CHUNK {
    QString nameId;
    QString dataId;
};

// One bank: its chunk pair (also the bank block address list of its voices)
// and its first record in both chunks of the pair. Entry k is category k.
struct QBDX_DATA {
    int32_t pair = 0;
    int32_t firstRecord = 0;
};

class CORLISS_EXPORT CLibFileQBDX {
public:
    static constexpr int kRecordSize = 32;
    static constexpr int kChunkHeadSize = 32;
    static constexpr int kNameField = 16;

    CLibFileQBDX(CPrmCtrl* controller, const QString& fileName);
    virtual ~CLibFileQBDX();
    CLibFileQBDX(const CLibFileQBDX&) = delete;
    CLibFileQBDX& operator=(const CLibFileQBDX&) = delete;

    virtual bool applyToMemory(const uint8_t* data);
    // Reads one length-prefixed block of exactly imageSize() bytes; a block
    // of another length is passed over and refused.
    virtual bool loadFromStream(QDataStream& s, uint8_t* out);
    virtual bool saveToStream(QDataStream& s);

    // 1 when the description was read in full and the template opened.
    int readDescription();
    int imageSize() const { return m_imageSize; }
    // Body position of the chunk with that ID, -1 when it is not listed, is
    // absent or lies outside the image.
    int findChunk(const QString& id) const;
    void readTemplate();

    bool checkHeader() const { return checkHeaderAt(m_image); }
    bool checkHeaderAt(const uint8_t* data) const;

    bool allocImage();
    void freeImage();
    const uint8_t* image() const { return m_image; }

    bool saveFile();
    bool openFile();
    bool openImportFile();
    bool readAndImport();
    bool writeFile(const char* data, const QString& path, uint32_t length);
    bool readFile(char* out, uint32_t length);
    int imported() const { return m_imported; }
    CHalvarFileConverter* converterUsed() const { return m_converterUsed; }
    // As CLibraryFile::contentType.
    int contentType() const { return m_contentType; }

    // --- the import-file object's accessors ---
    int bankVoiceCount(short bank) const;
    void importVoiceName(QString* out, short bank, short voice) const;
    uint8_t* voiceDataPointer(short bank, short voice, uint32_t* list);
    LIBVCEDATA_ADRS* blockAddress(LIBVCEDATA_ADRS* out, uint32_t list, uint32_t i) const;
    void copyVoiceToMemory(short srcBank, short srcVoice, unsigned short dstCategory, unsigned short dstVoice);

    // --- building and applying the image ---
    void writeVoiceList();
    void writeBankNames(int bank);
    void writeBankData(int bank);
    void writeAllBankNames();
    void writeAllBankData();
    void applyBank(int bank);
    void applyAllBanks();

    // --- the description as read ---
    const QString& dataFile() const { return m_dataFile; }
    int headerSize() const { return m_headerSize; }
    int chunkInfoSize() const { return m_chunkInfoSize; }
    const QString& rootListId() const { return m_rootListId; }
    uint32_t rootValuePosition() const { return m_rootValuePosition; }
    const std::vector<QBDX_CHUNK>& chunkPairs() const { return m_chunkPairs; }
    const std::vector<QBDX_DATA>& bankEntries() const { return m_bankEntries; }
    bool hasTemplateHead() const { return m_templateHead != nullptr; }

private:
    // Image position of record r of the chunk whose body starts at body;
    // -1 when the record does not lie wholly inside the image.
    int64_t recordAt(int body, int64_t r) const;
    // Where voice v of a bank's data chunk keeps its blocks (-1: nowhere).
    int64_t voiceDataAt(int bank, int voice, uint32_t* list) const;
    const QBDX_CHUNK* pairOf(int bank) const;
    int voiceCount(int bank) const;
    int nameLength(int bank) const;
    QString voiceName(int bank, int voice) const;
    // The name, cut to the 16-byte field, padded with blanks to the
    // category's name length (at most the field).
    void putName(uint8_t* field, int bank, int voice) const;
    // One block of a voice: its size in the container, where it lies in a
    // voice's buffer of the category (-1: voice memory does not hold it)
    // and how many bytes move.
    struct BlockCopy {
        int size;
        int64_t bufferOffset;
        int bytes;
    };
    // The blocks of address list list for voices of category; false when
    // an address is unknown to the parameter model (the plan ends there).
    bool planVoice(uint32_t list, int category, std::vector<BlockCopy>* plan) const;
    // Copies one voice between the image at position start and voice
    // memory; ends at a block that would leave the image.
    void copyVoice(int64_t start, const std::vector<BlockCopy>& plan, int category, int voice, bool toImage);
    void moveBank(int bank, bool toImage);
    void buildImage();

    uint8_t* m_image = nullptr;
    QString m_fileName;
    QString m_descriptionPath;
    CPrmCtrl* m_ctrl = nullptr;
    QString m_dataFile;
    QString m_duplicateFile;
    int m_headerSize = 0;
    int m_chunkInfoSize = 0;
    QString m_rootName;
    QString m_rootListId;
    uint32_t m_rootValuePosition = 0;
    std::vector<QBDX_CHUNK> m_chunkPairs;
    std::vector<QBDX_DATA> m_bankEntries;
    uint8_t* m_templateHead = nullptr;
    int m_imageSize = 0;
    QString m_extension;
    QString m_writeFilter;
    QString m_readFilter;
    const CBlkAdrs* m_blkAdrs = nullptr;
    int m_imported = 0;
    CHalvarFileConverter* m_converterUsed = nullptr;
    int m_contentType = -1;
};
