#pragma once

// Voice memory: the editor's copy of the instrument's voice storage. The
// definition file describes the voice categories (user banks, presets, the
// current voices); every stored voice has a buffer holding the blocks of one
// voice. Voices move between their buffers and the parameter memory, keep
// their names, and the preset categories are saved in and loaded from the
// factory preset file.

#include <corliss_export.h>

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

class CEditorBlk;
struct BLK;
struct BLKPRM;
class CMidiFormat;
class CPrmCtrl;

using VceBytes = std::vector<uint8_t>;

// One block of a voice: where it lies in the voice's buffer.
struct VCEMEM_ADRS {
    VceBytes adrs;
    uint32_t offset = 0;
    uint32_t size = 0; // the block's memory size when the category was read
    uint16_t midiType = 0;
};

// One voice category.
struct VCEMEM_INFO {
    uint32_t edit = 0;
    int32_t current = 0;
    std::string name;
    uint8_t cateType = 0;
    VceBytes cateAdrs;
    uint8_t cateValue1 = 0;
    uint16_t cateValue2 = 0;
    uint8_t nameType = 0;
    VceBytes nameAdrs;
    uint8_t nameLength = 0;
    uint16_t nameValue2 = 0;
    int32_t nameDuplicate = 1; // 0: names must be unique
    uint16_t voiceDefNo = 0;
    uint16_t voiceNameDefLen = 65535;
    int32_t presetVoice = 0;
    uint16_t bulkOutList = 65535;
    uint8_t voiceCount = 0;
    uint8_t templ = 0;
    uint32_t voiceSize = 0;
    std::vector<VCEMEM_ADRS> blocks;
    // One buffer per voice; empty buffers when current is non-zero.
    std::vector<VceBytes> voices;
};

struct VCEMEM_DUPLICATE_ADRS {
    VceBytes adrs;
    VceBytes dupAdrs;
    uint32_t total = 0;
    uint16_t midiType = 0;
};

struct VCEMEM_MEM_INFO {
    uint32_t maxSize = 0;
    VceBytes adrs;
    uint16_t midiType = 0;
};

struct VCEMEM_INIT_INFO {
    uint32_t category = 0;
    QByteArray data;
};

struct PARAM_BLKADRINFO {
    uint16_t number = 0;
    VceBytes adrs[4];
    uint32_t value = 0;
};

// Where voiceDataLocation finds an address in every voice of a category:
// offset from the start of a voice's buffer, what is left of its block from
// there, the parameter's range index, and the parameter record and instance
// index the place was worked out from (the place moves with the record's
// size unless the index is 0).
struct VoiceBlockPlace {
    long offset = 0;
    int size = 0;
    uint8_t range = 0;
    const BLKPRM* prm = nullptr;
    int index = 0;
};

// What categoryInfo answers.
struct VCEMEM_CATEGORY {
    char name[64] = {};
    uint8_t templ = 0;
    uint8_t voiceCount = 0;
    uint32_t edit = 0;
    uint32_t nameLength = 0;
};

class CORLISS_EXPORT CVceMem {
public:
    CVceMem() = default;
    virtual ~CVceMem();
    CVceMem(const CVceMem&) = delete;
    CVceMem& operator=(const CVceMem&) = delete;

    void init(CEditorBlk* blocks, const CMidiFormat* formats, CPrmCtrl* ctrl);
    bool load(const QString& path);
    void clear();

    int categoryCount() const { return static_cast<int>(m_categories.size()); }
    // A category out of range answers an empty summary.
    VCEMEM_CATEGORY categoryInfo(int category) const;
    const VCEMEM_INFO* category(int category) const;
    uint8_t* voicePointer(int category, int voice, uint32_t* size);
    const QByteArray* initialData(int category) const;

    // Where the bytes of the block holding adrs lie in a stored voice: out
    // points at the parameter's place, size is what is left of its block
    // from there, byte the parameter's range index.
    bool voiceDataLocation(int category, int voice, const uint8_t* adrs, uint8_t** out, int* size,
                           uint8_t* byte);
    // The same place for any voice of the category, whether or not the
    // voice holds a buffer. The record and index are set also when the
    // place falls outside its block.
    bool blockPlace(int category, const uint8_t* adrs, VoiceBlockPlace* out);
    // Copy the located bytes from bytes; a caller whose buffer may be
    // shorter (a received dump) gives its length, and no more is copied.
    bool writeVoiceBytes(int category, int voice, const uint8_t* adrs, const uint8_t* bytes, int length = -1);
    bool storeVoiceBytes(int category, int voice, const uint8_t* adrs, const uint8_t* bytes, bool* changed,
                         int length = -1);
    bool findVoiceAddress(int category, int voice, const uint8_t* adrs, uint8_t** out, int* size, uint8_t* byte,
                          bool tryDuplicates, int len);
    void mapDuplicateAddress(uint16_t midiType, uint8_t* adrs, int len, bool reverse) const;

    bool storeImageToVoice(int category, int voice);
    bool refreshVoice(int category, int voice, bool allImages);
    bool getVoiceData(int category, QByteArray& out) const;
    bool setVoiceData(int category, const QByteArray& in);

    void saveEditBuffer(QByteArray* target, bool withBoards);
    bool restoreEditBuffer(const QByteArray* source, bool withBoards);
    const QByteArray& editBufferBackup() const { return m_backup; }

    void moveVoices(int category, int from, int to, int count);

    QString voiceName(int category, int voice);
    bool setVoiceName(int category, int voice, const QString& name);
    bool findVoiceByName(int category, const QString& name, int skip);
    bool uniqueVoiceName(int category, QString& name, int maxLength);
    bool copyVoiceNamed(int sourceCategory, const uint8_t* data, int category, int voice);
    bool initVoice(int category, int voice);

    bool isMemoryAreaAddress(int category, const uint8_t* adrs, int len) const;

    int duplicateCount() const { return static_cast<int>(m_duplicates.size()); }
    int templateCount() const { return static_cast<int>(m_templates.size()); }
    const std::vector<PARAM_BLKADRINFO>* templateList(int i) const;
    const QString& path() const { return m_path; }

    // The categories whose preset_voice is set, in category order. False
    // when the file could not be written whole; an old file then stays.
    bool savePresets(const QString& path) const;
    // All records are checked before any voice changes: a file that fails
    // part-way leaves every voice as it was.
    bool loadPresets(const QString& path);

private:
    bool validVoice(int category, int voice) const;
    bool readCategory(class CIniFileJob& ini, const char* section, VCEMEM_INFO* out, VCEMEM_MEM_INFO* mem);
    bool nameField(int category, int voice, uint8_t** field);
    bool gatherImage(const VCEMEM_INFO& c, uint8_t* out) const;
    void scatterImage(const VCEMEM_INFO& c, const uint8_t* in, bool allImages);
    bool makeUniqueIfTaken(int category, int voice);

    std::vector<VCEMEM_INFO> m_categories;
    std::vector<VCEMEM_INIT_INFO> m_initial;
    std::vector<VCEMEM_DUPLICATE_ADRS> m_duplicates;
    std::vector<std::string> m_templateNames;
    QString m_path;
    CEditorBlk* m_blocks = nullptr;
    const CMidiFormat* m_formats = nullptr;
    CPrmCtrl* m_ctrl = nullptr;
    std::vector<std::vector<PARAM_BLKADRINFO>> m_templates;
    std::vector<VCEMEM_MEM_INFO> m_memory;
    QByteArray m_backup;

    // The map's record of each category block (null where it has none), as
    // the map answers under the board selected when they were worked out:
    // the map is fixed after its load, and only a board selection changes
    // what it answers. Worked out again when the selection changes.
    const std::vector<BLK*>& resolvedBlocks(int category);
    std::mutex m_resolvedMutex;
    bool m_resolvedValid = false;
    int m_resolvedBoard = -2; // the board index, -2 without board substitution
    std::vector<std::vector<BLK*>> m_resolved;
    std::vector<std::vector<int>> m_resolvedLen; // address length of each block's MIDI type
};
