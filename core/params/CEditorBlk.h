#pragma once

// The memory map: the instrument's parameter memory as the main definition
// file describes it. Every block has the address ranges it answers to, three
// byte images (initial, current, second) and its parameters with their
// place in the images, ranges, styles and names. All value reads and writes,
// block dumps and voice copies go through the images kept here.

#include "AssignRule.h"
#include "CStrArray.h"
#include "CinitLink.h"

#include <corliss_export.h>

#include <QString>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class CIniFileJob;
class CMidiFormat;
class CPlugInBoardBlk;
class CPrmCtrl;

using AdrsBytes = std::vector<uint8_t>;

constexpr uint16_t kNoLink = 65535;

// One address range of a block. Where repeat low and repeat high differ at a
// byte, that byte numbers the instances of a repeated parameter set.
struct BLKADRINFO {
    AdrsBytes lowest;
    AdrsBytes highest;
    AdrsBytes repeatLow;
    AdrsBytes repeatHigh;
    uint8_t step = 0;   // image distance between one instance and the next
    int instances = 1;  // product of the repeat spans
};

// One parameter. Minimum, maximum, names and styles hold one entry per
// instance of its range.
struct BLKPRM {
    AdrsBytes adrs; // canonical address
    uint8_t rangeIndex = 0;
    int16_t offset = 0;
    uint8_t size = 0;
    uint16_t link = kNoLink;
    std::vector<uint8_t> minimum; // size bytes per instance
    std::vector<uint8_t> maximum;
    CStrArray names;
    std::vector<int16_t> assignStyles;
    std::vector<int16_t> dispStyles;
    // The size of its definition line, for which its room in the images and
    // in the range arrays was laid out; a link may lower size, never raise it.
    uint8_t layoutSize = 0;
};

struct BLK {
    int32_t memSize = 0;
    int16_t midiType = 0;
    uint16_t midiFormat = 0; // MIDI type used to transmit its parameters
    int16_t lineCount = 0;
    std::vector<BLKADRINFO> ranges;
    std::string name;
    std::vector<uint8_t> initImage;
    std::vector<uint8_t> curImage;
    std::vector<uint8_t> secondImage;
    std::vector<BLKPRM> params;
    // The parameters by canonical address, built when the block is loaded:
    // (address packed big-endian, place of the first parameter with it),
    // sorted by address. Used only while it covers every parameter and the
    // lookup's address length is the one it was built for.
    std::vector<std::pair<uint64_t, int>> paramIndex;
    std::size_t indexedParams = 0;
    int indexedLen = 0;
};

// A parameter's description for one address (one instance).
struct PRM_INFO {
    uint8_t size = 0;
    uint16_t link = kNoLink;
    int16_t assignStyle = 0;
    int16_t dispStyle = 0;
    QString name;
    const uint8_t* minimum = nullptr; // size data bytes
    const uint8_t* maximum = nullptr;
};

struct PARTASSIGN_DATA {
    uint16_t number = 65535;
    int16_t midiType = 0;
    AdrsBytes adrs;
    uint8_t dataLen = 0;
    std::vector<uint8_t> data;
};

// Section "common_info".
struct EDITBLK_COMMON_INFO {
    int editMode = 0;
    int voiceMode = 0;
    int partMode = 0;
    int libMode[2] = {0, 0};
    int initialEdit[2] = {-1, -1};
    int storeMode = 0;
    QString initFile;
};

// Section "voice_mode".
struct EDITBLK_VOICE_MODE {
    int dataPos = 0;
    uint8_t modeOn = 0;
    uint8_t modeOff = 0;
    std::vector<uint8_t> message;
};

// Section "part_mode".
struct EDITBLK_PART_MODE {
    uint8_t partMax = 0;
    uint8_t boardMax = 0;
    int automaticMidiCh = 0;
    int dataPos = 0;
    int dataStatus = 0;
    int waitTime = 0;
    std::vector<PARTASSIGN_DATA> assignments;
};

class CORLISS_EXPORT CEditorBlk {
public:
    CEditorBlk();
    virtual ~CEditorBlk();
    CEditorBlk(const CEditorBlk&) = delete;
    CEditorBlk& operator=(const CEditorBlk&) = delete;

    void setup(CPrmCtrl* owner, const CMidiFormat* formats);
    // Reads the map from the main definition file; false at the first
    // missing required section or key and for a description that does not
    // fit together (what was read so far stays).
    bool load(const QString& path);
    // Reads section "block_list" and its block sections into blocks (the
    // board loader reads its boards' blocks the same way); keepNames builds
    // the name lists of the blocks.
    bool loadBlocks(CIniFileJob& ini, std::vector<BLK>& blocks,
                    std::vector<CStrArray>* nameLists = nullptr) const;

    // The plug-in board definitions whose current board's blocks take the
    // place of main blocks of the same name; null for none.
    void setBoardSubstitution(CPlugInBoardBlk* boards) { m_boards = boards; }
    CPlugInBoardBlk* boardSubstitution() const { return m_boards; }

    int blockCount() const { return static_cast<int>(m_blocks.size()); }
    BLK* block(int i);
    const BLK* block(int i) const;
    // The names of block i's parameters (edit mode only), or null.
    const CStrArray* blockNames(int i) const;

    uint8_t voiceNameTerminator() const { return m_nameTerminator; }
    const std::vector<uint8_t>& invalidNameChars() const { return m_invalidChars; }
    const std::vector<uint8_t>& invalidHeadChars() const { return m_invalidHeadChars; }
    const ASSIGN_RULE_DATA* assignRule(int n) const;
    int assignRuleCount() const { return static_cast<int>(m_assignRules.size()); }
    const EDITBLK_COMMON_INFO& commonInfo() const { return m_common; }
    const EDITBLK_VOICE_MODE& voiceModeInfo() const { return m_voiceMode; }
    const EDITBLK_PART_MODE& partModeInfo() const { return m_partMode; }
    const std::vector<unsigned int>& disabledCommands() const { return m_disabledCommands; }
    bool customMode() const { return m_customMode; }
    int saveMode() const { return m_saveMode; }
    const QString& path() const { return m_path; }

    // Address arithmetic.
    static int instanceCount(const uint8_t* repeatLow, const uint8_t* repeatHigh, int len);
    static int adrsIndex(const uint8_t* adrs, int len, const BLKADRINFO& range);
    // Decodes n bytes of hex into target and repeats them count - 1 times
    // at target + stride * k; false when the hex text is short or damaged.
    static bool fillRepeated(const char* hex, uint8_t* target, int n, int stride, int count);
    // Builds a block's parameter index for addresses of len bytes (none for
    // more than 8); loadBlocks does it for every block it reads.
    static void indexParams(BLK& blk, int len);

    // Lookups go through the indexes built at load; off, they search the
    // lists in order as the indexes stand for (for comparing the two).
    void setIndexedLookups(bool on) { m_indexed = on; }

    // Lookups. Block and parameter records are the map's own (or the
    // current board's); they stay valid for the life of the map.
    bool adrsInBlock(const uint8_t* adrs, const BLK& blk, uint8_t* canonical) const;
    bool findBlockOf(uint16_t midiType, const uint8_t* adrs, uint8_t* canonical, BLK** out) const;
    bool findBlock(uint16_t midiType, const uint8_t* adrs, BLK** out) const;
    bool findParam(uint16_t midiType, const uint8_t* adrs, BLK** blk, BLKPRM** prm) const;
    bool paramExists(uint16_t midiType, const uint8_t* adrs) const;
    bool paramInfo(uint16_t midiType, const uint8_t* adrs, PRM_INFO* out) const;
    bool matchBlock(const BLK& key, BLK** out) const;
    bool nthParamAddress(uint16_t midiType, const uint8_t* adrs, int n, AdrsBytes* out) const;
    bool blockParamAddress(int block, int n, uint8_t out[3]) const;

    // Values.
    bool paramData(uint16_t midiType, const uint8_t* adrs, uint8_t** data, uint8_t* size);
    bool paramInitData(uint16_t midiType, const uint8_t* adrs, uint8_t** data, uint8_t* size);
    uint8_t readParamData(uint16_t midiType, const uint8_t* adrs, uint8_t* out) const;
    bool readParamBytes(uint16_t midiType, const uint8_t* adrs, uint8_t* out, int delta) const;
    // The one write path of single values: stores into the current image,
    // sends the parameter change when transmit is set and solo and mute allow
    // it, and applies the parameter's link when applyLinks is set.
    bool setParamData(uint16_t midiType, const uint8_t* adrs, const uint8_t* data,
                      unsigned int* linked, int applyLinks, int transmit);
    // Writes a whole block image from its first byte; a dump of fewer bytes
    // than the block holds is refused and leaves the image as it was.
    bool setBlockData(uint16_t midiType, const uint8_t* adrs, const uint8_t* data, int length);
    bool replaceParam(uint16_t midiType, const uint8_t* adrs, const BLKPRM& prm);

    // Part solo and mute.
    bool setSolo(int part, bool on);
    bool setMute(int part, bool on);
    bool isSolo(int part) const;
    bool isMute(int part) const;
    bool anySolo() const;
    bool anyMute() const;
    bool soloMuteAllows(uint16_t midiType, const uint8_t* adrs, int len) const;
    void sendPartState(int part, bool silence);
    int partAddressCount() const { return static_cast<int>(m_partAddresses.size()); }
    const AdrsBytes& partAddress(int part) const { return m_partAddresses[part]; }
    bool soloMode() const { return m_soloMode; }
    bool muteMode() const { return m_muteMode; }
    int partFlagCount() const { return static_cast<int>(m_soloFlags.size()); }

    // Initial-data links.
    const CinitLink& initLinks() const { return m_links; }
    bool applyLinkValues(uint16_t midiType, const uint8_t* adrs, const uint8_t* data, int size,
                         uint16_t link);
    bool applyLinkItem(uint16_t midiType, const uint8_t* target, const INITDATAITEM& item,
                       int transmit);
    bool applyInitLinks(uint16_t midiType, const uint8_t* adrs, const uint8_t* data, int size,
                        uint16_t link);
    void applyAllInitLinks();

private:
    // A parameter found for an address: its block and record, the instance
    // index of the address and the place of its data in the images.
    struct Located {
        BLK* blk = nullptr;
        BLKPRM* prm = nullptr;
        int index = 0;
        int place = 0;
    };
    bool locate(uint16_t midiType, const uint8_t* adrs, Located* out) const;
    // The first parameter of blk whose address is the canonical one; null
    // for none.
    BLKPRM* paramOf(BLK& blk, const uint8_t* canonical, int len) const;
    void indexBlocks();
    bool imageBytes(uint16_t midiType, const uint8_t* adrs, bool initial, uint8_t** data, uint8_t* size);
    // Calls apply (target MIDI type, target address, item, transmit flag)
    // for each target of the data set that the source's data select; false
    // for no link, true otherwise.
    template <typename Apply>
    bool forEachLinkTarget(uint16_t midiType, const uint8_t* adrs, const uint8_t* data, int size,
                           uint16_t link, Apply apply);
    int adrsLen(uint16_t midiType) const;
    // False when the builder refused the message.
    bool transmit(uint16_t midiFormat, const uint8_t* adrs, const uint8_t* data, int size) const;
    bool applyItemDefinition(const Located& at, const INITDATAITEM& item);
    bool loadBlock(CIniFileJob& ini, BLK& blk, CStrArray* names) const;
    bool loadCommonInfo(CIniFileJob& ini);
    bool loadVoiceMode(CIniFileJob& ini);
    void loadVoiceNameInfo(CIniFileJob& ini);
    bool loadPartMode(CIniFileJob& ini);
    bool loadDisabledCommands(CIniFileJob& ini);
    bool loadAssignRules(CIniFileJob& ini);
    bool loadSaveInfo(CIniFileJob& ini);
    bool loadSoloMuteInfo(CIniFileJob& ini);

    QString m_path;
    CinitLink m_links;
    CPrmCtrl* m_owner = nullptr;
    EDITBLK_COMMON_INFO m_common;
    bool m_customMode = false;
    int m_saveMode = 0;
    std::vector<BLK> m_blocks;
    std::vector<CStrArray> m_blockNames;
    const CMidiFormat* m_formats = nullptr;
    CPlugInBoardBlk* m_boards = nullptr;
    EDITBLK_VOICE_MODE m_voiceMode;
    std::vector<unsigned int> m_disabledCommands;
    std::vector<ASSIGN_RULE_DATA> m_assignRules;
    EDITBLK_PART_MODE m_partMode;
    uint8_t m_nameTerminator = 32;
    std::vector<uint8_t> m_invalidChars;
    std::vector<uint8_t> m_invalidHeadChars;
    bool m_soloMode = false;
    bool m_muteMode = false;
    int m_soloMuteType = 0;
    std::vector<uint8_t> m_soloFlags;
    std::vector<uint8_t> m_muteFlags;
    std::vector<AdrsBytes> m_partAddresses;
    // Blocks by MIDI type and first two address bytes: for each type and
    // each value of those bytes, the blocks (in list order) with a range
    // whose bounds of those bytes hold them. Only those can hold such an
    // address. The lists lie one after the other in `blocks`; the list of
    // key k runs from start[k] to start[k + 1].
    struct BlockIndex {
        uint16_t midiType = 0;
        std::vector<uint32_t> start; // 65536 + 1
        std::vector<uint16_t> blocks;
    };
    std::vector<BlockIndex> m_blockIndex;
    // Address lengths of MIDI types 0 to 255 as the formats gave them at
    // load (-1: not worked out); the formats are fixed from then on.
    int8_t m_lenOfType[256];
    bool m_lenKnown = false;
    std::size_t m_indexedBlocks = 0;
    bool m_indexed = true;
};
