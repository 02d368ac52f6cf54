#pragma once

// The parameter model of one instrument memory, loaded from the definition
// file beside the core, with the value operations, MIDI outputs, presets
// file and board selection that the rest of the core builds on. Every
// changed address lands in its pending set, which the memory task drains
// round-robin; part mute, solo and the switch bits ride along as addresses
// with high byte 1.

#include "AssignRule.h"
#include "CAsgnStyle.h"
#include "CBlkAdrs.h"
#include "CBulk.h"
#include "CCopyBlkInfo.h"
#include "CCopyPrmInfo.h"
#include "CDispStyle.h"
#include "CEditorBlk.h"
#include "CHdr.h"
#include "CMidiFormat.h"
#include "CPlugInBoardBlk.h"
#include "CPortOutbox.h"
#include "CSpecialPrmInfo.h"
#include "CVceMem.h"
#include "LibraryLayoutCache.h"

#include <corliss_export.h>

#include <QByteArray>
#include <QRecursiveMutex>
#include <QString>

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>

class CRemoteCtrlMng;
class IMemAPI;
class IRemotePrmAccess;
class TMIDIProxyInOut;
class TMemAPIMutex;

// An address put into the pending set: the observers of a pending address
// are notified by the memory task.
struct PENDING_ADRS {
    uint32_t high;
    uint32_t middle;
    uint32_t low;
};

class CORLISS_EXPORT CPrmCtrl {
public:
    // Pseudo-addresses of the pending set (high byte 1).
    static constexpr uint32_t kPseudoHigh = 1;
    static constexpr uint32_t kMuteLow = 0;
    static constexpr uint32_t kSoloLow = 1;
    static constexpr uint32_t kSwitchLow = 2;
    // The switch word (MIDI type 0).
    static constexpr uint8_t kSwitchWord[3] = {0x36, 0x00, 0x60};
    // At most this many switch bits are ever set.
    static constexpr int kMaxSwitchBits = 8;

    // The owner's memory task is alerted whenever an address becomes
    // pending; without an owner nothing is alerted.
    explicit CPrmCtrl(IMemAPI* owner = nullptr);
    virtual ~CPrmCtrl();
    CPrmCtrl(const CPrmCtrl&) = delete;
    CPrmCtrl& operator=(const CPrmCtrl&) = delete;

    // --- paths and loading ---

    // Clears the flags, sets the paths from the folder of the core's module
    // file and loads. 1 on success, 0 when a table failed.
    int init(unsigned int mode);
    // Module folder F; data folder F + "/HTEDITOR/CORLISS/", the definition
    // file "TLMCORLISS.tpm" and the presets file "CORLISSPRESETS" in it.
    void setModuleFolder(const QString& folder);
    // Every table in the fixed order, each from the definition path (the
    // plug-in boards from the data folder); 1 on success, 0 at the first
    // table that fails, the tables before it staying loaded.
    int load();
    // Loads a definition file that lies elsewhere: its folder takes the
    // data folder's place for the boards and the presets.
    int load(const QString& definitionPath);

    unsigned int loadMode() const { return m_loadMode; }
    const QString& moduleFolder() const { return m_moduleFolder; }
    const QString& dataFolder() const { return m_dataFolder; }
    const QString& baseName() const { return m_baseName; }
    const QString& definitionPath() const { return m_definitionPath; }
    const QString& presetsPath() const { return m_presetsPath; }

    // --- ports and transmission values ---

    // Port 0 is the main pair, 1 the remote pair; other indices are ignored.
    void setPort(TMIDIProxyInOut* port, unsigned int i);
    // Null while MIDI is suppressed and for i > 1.
    TMIDIProxyInOut* port(unsigned int i) const;
    // Sends a message out of port i (nothing while there is none). While
    // the calling thread holds the owner's memory-API mutex the message
    // waits until that mutex is released (releaseWork); messages leave in
    // the order sent.
    void sendOut(unsigned int i, const uint8_t* bytes, int length);
    // How many messages port i has refused so far (counted on whichever
    // thread sent them): a transfer that sees it grow has lost bytes.
    uint64_t sendFailures(unsigned int i) const
    {
        return i < 2 ? m_sendFailures[i].load(std::memory_order_acquire) : 0;
    }
    // The work held back while the memory-API mutex was held: the memory
    // task's wake-up and the messages waiting to go. Run by the owner right
    // after each outermost release, and by anyone who wants it done now.
    void releaseWork();
    // Set by the owner that runs releaseWork after each release of its
    // mutex; without it nothing is held back.
    void setReleaseWorkRun(bool on) { m_releaseWorkRun = on; }
    void suppressMIDI(bool suppress) { m_suppressMIDI = suppress ? 1 : 0; }

    unsigned int deviceNumber() const { return m_deviceNumber; }
    void setDeviceNumber(unsigned int device) { m_deviceNumber = device; }
    uint8_t midiChannel() const { return m_midiChannel; }
    void setMidiChannel(uint8_t channel) { m_midiChannel = channel; }
    // The patch values of the formats; they start at 0 and stay there.
    uint8_t patchValueA() const { return m_patchA; }
    uint8_t patchValueB() const { return m_patchB; }
    uint16_t patchValueC() const { return m_patchC; }

    CMidiFormat& midiFormat() { return m_midiFormat; }
    const CMidiFormat& midiFormat() const { return m_midiFormat; }

    // Assign rule i of the memory blocks, or null. A list handed over here
    // takes their place (the message builder's tests run without a map).
    const ASSIGN_RULE_DATA* assignRule(int index) const;
    void setAssignRules(const ASSIGN_RULE_DATA* rules, int count);

    IMemAPI* owner() const { return m_owner; }
    CPrmCtrl* baseController() const { return m_baseCtrl; }

    // --- the tables ---

    CEditorBlk& editorBlk() { return m_editorBlk; }
    const CEditorBlk& editorBlk() const { return m_editorBlk; }
    CBulk& bulk() { return m_bulk; }
    const CBulk& bulk() const { return m_bulk; }
    CVceMem& vceMem() { return m_vceMem; }
    const CVceMem& vceMem() const { return m_vceMem; }
    const CBlkAdrs& blkAdrs() const { return m_blkAdrs; }
    const CHdr& headerTemplates() const { return m_hdr; }
    CPlugInBoardBlk& boards() { return m_boards; }
    const CPlugInBoardBlk& boards() const { return m_boards; }
    // What the library files worked out from this map; emptied on every load.
    LibraryLayoutCache& libraryLayoutCache() const { return m_libraryLayout; }
    const CCopyBlkInfo& copyBlocks() const { return m_copyBlk; }
    const CCopyPrmInfo& copyParams() const { return m_copyPrm; }
    const CSpecialPrmInfo& specialFunctions() const { return m_special; }
    const CDispStyle& dispStyles() const { return m_dispStyle; }
    const CAsgnStyle& asgnStyles() const { return m_asgnStyle; }
    CRemoteCtrlMng& remoteCtrl() { return *m_remoteCtrl; }

    // --- presets and boards ---

    // False when the preset file could not be written.
    bool savePresets();
    int loadPresets();
    bool presetsLoaded() const { return m_presetsLoaded != 0; }

    // Where the edit buffer's voice came from, as a bulk transfer recorded
    // it: a category id, a bank and a voice (bank 0xFFFF: the id alone).
    void setEditBufferSource(unsigned short id, unsigned short bank, unsigned short voice);
    // 0 with the recorded three; 1 with bank := the first category whose id
    // (its template) is the id and voice 0; 0xFFFFFFFF with all three 0
    // when nothing is recorded.
    int getEditBufferVoice(unsigned short* id, unsigned short* bank, unsigned short* voice) const;
    // The kind (category id) of the edit buffer alone, 0xFFFF for none.
    unsigned short editBufferKind() const { return m_editSourceId; }
    void setEditBufferKind(unsigned short id) { m_editSourceId = id; }

    // Every block of every board gets its initial data in both images.
    void initPluginBoardData();
    // Stores check; with check 0 and flag set, copies the main blocks'
    // first images into the board's blocks of the same name; then makes
    // the board current (-1 or a board that does not exist: none).
    void selectPluginBoard(int board, unsigned int check, bool flag = false);
    unsigned int boardCheck() const { return m_boardCheck; }
    void setBoardCheck(unsigned int check) { m_boardCheck = check; }
    // Board 0: "----------"; board n > 0: the name of board n - 1.
    bool boardNameText(unsigned int board, QString& out) const;
    int boardCount() const { return m_boards.boardCount(); }
    PLUGIN_BOARD_DATA* boardRecord(int i) const { return m_boards.boardData(i); }

    // --- values ---

    // Value operations on the parameter at an address: value text by its
    // display style (the base controller's styles when this one has none
    // for it); data to value, value to data, and its minimum and maximum as
    // value bytes by its assign style. 0 when the parameter memory lacks
    // the parameter or the style cannot convert; the outputs are then left
    // alone. The text form copies the text, NUL-terminated, into out, which
    // holds at least outSize bytes.
    int valueText(int16_t midiType, const uint8_t* adrs, const uint8_t* value, QString& out) const;
    int valueText(int16_t midiType, const uint8_t* adrs, const uint8_t* value, char* out,
                  std::size_t outSize) const;
    int decodeValue(uint16_t midiType, const uint8_t* adrs, const uint8_t* data, uint8_t* value) const;
    int encodeValue(uint16_t midiType, const uint8_t* adrs, const uint8_t* value, uint8_t* data) const;
    int minValue(uint16_t midiType, const uint8_t* adrs, uint8_t* value) const;
    int maxValue(uint16_t midiType, const uint8_t* adrs, uint8_t* value) const;

    // The header item's text of a voice of a category (empty when the item
    // does not exist or its data cannot be found).
    void voiceHeaderText(QString& out, unsigned int type, unsigned short bank, int item, unsigned int voice);
    // The item's value bytes; false past the template's items and for text
    // items.
    bool voiceHeaderValue(unsigned int type, unsigned short bank, int item, unsigned long voice, uint8_t* out);
    // The value shown through display style style + 100; empty past the
    // tables.
    void styleText(QString& out, unsigned int style, unsigned int value) const;
    // n bytes, most significant first.
    static unsigned int bytesToValue(int n, const uint8_t* bytes);

    // --- block queries ---

    int blockParamCount(int block) const;
    // The memory blocks keep no per-parameter flag lists: every flag byte
    // reads 0, and the block information gives the count with no flags.
    int blockFlag(int block, int index) const;
    unsigned int blockInfo(int block, uint8_t* firstFlag, const uint8_t** flagList) const;
    int dispStyleTableCount() const { return m_dispStyle.count(); }
    int assignStyleCount() const { return m_asgnStyle.infoCount(); }
    int categoryCount() const { return m_vceMem.categoryCount(); }
    const VCEMEM_INFO* categoryRecord(int i) const { return m_vceMem.category(i); }

    // --- forwarded to the tables ---

    bool findBlock(uint16_t midiType, const uint8_t* adrs, BLK** out) const;
    // Stores and sends the parameter change through the parameter memory,
    // then runs the special functions of the address.
    bool setParamData(uint16_t midiType, const uint8_t* adrs, const uint8_t* data,
                      unsigned int* linked, int applyLinks, int transmit);
    bool paramExists(uint16_t midiType, const uint8_t* adrs) const;
    uint8_t readParamData(uint16_t midiType, const uint8_t* adrs, uint8_t* out) const;
    bool readParamBytes(uint16_t midiType, const uint8_t* adrs, uint8_t* out, int delta) const;
    bool paramInfo(uint16_t midiType, const uint8_t* adrs, PRM_INFO* out) const;
    int blockCount() const { return m_editorBlk.blockCount(); }
    bool blockParamAddress(int block, int n, uint8_t out[3]) const;
    bool applyInitLinks(uint16_t midiType, const uint8_t* adrs, const uint8_t* data, uint8_t size,
                        uint16_t link);
    void applyAllInitLinks();
    bool isPartMuted(int part) const { return m_editorBlk.isMute(part); }
    bool isPartSoloed(int part) const { return m_editorBlk.isSolo(part); }
    VCEMEM_CATEGORY vceMemInfo(int category) const { return m_vceMem.categoryInfo(category); }
    uint8_t* voiceData(int category, int voice, uint32_t* size) { return m_vceMem.voicePointer(category, voice, size); }
    bool initVoice(int category, int voice) { return m_vceMem.initVoice(category, voice); }
    bool renameVoice(int category, int voice, const QString& name) { return m_vceMem.setVoiceName(category, voice, name); }
    void moveVoices(int category, int from, int to, int count) { m_vceMem.moveVoices(category, from, to, count); }
    const BULKOUTITEM* bulkOutCurrentItem(int i) const { return m_bulk.currentItem(i); }

    // --- the edit buffer's saved data and remote control ---

    QByteArray& savedParamData() { return m_savedParamData; }
    // The gate of all remote-control work; it answers false.
    bool remoteControlAvailable() const;
    // Remote port present (set from the host's port assignment) and remote
    // mode requested (set from the host's remote-enable setting).
    unsigned int remoteAvailable() const { return m_remoteAvailable; }
    void setRemoteAvailable(unsigned int on) { m_remoteAvailable = on; }
    unsigned int remoteEnable() const { return m_remoteEnable; }
    void setRemoteEnable(unsigned int on) { m_remoteEnable = on; }
    // The parameter memory as the remote control reads and writes it: the
    // controller's own unless another is handed over (null: the own again).
    IRemotePrmAccess* remotePrmAccess() const;
    void setRemotePrmAccess(IRemotePrmAccess* access) { m_remotePrmAccess = access; }

    // --- pending set ---

    // Keys (high << 20) | (low << 8) | middle. A key that is already pending
    // changes nothing; a key that becomes pending alerts the owner's memory
    // task (created on first use).
    void addPending(const PENDING_ADRS& adrs);
    // Takes the next pending key in ascending order behind the last key
    // taken, wrapping at the end; false when none is pending.
    bool takePending(uint32_t* high, uint32_t* middle, uint32_t* low);
    int pendingCount() const;

    // --- part mute and solo, switch bits ---

    void setPartMute(unsigned int part, unsigned int on, bool send);
    void setPartSolo(unsigned int part, unsigned int on, bool send);
    void clearSoloMute();
    int switchBit(unsigned int bit);
    void setSwitchBit(unsigned int bit, unsigned int on);

    // --- copy rules ---

    // The copy rule of a written trigger parameter: true when the rule,
    // its bank and its pairs were found. Clears the copy-refresh flag.
    bool applyCopyRule(uint16_t midiType, const uint8_t* adrs, unsigned int mode, unsigned int size,
                       const uint8_t* data);
    // The parameter's bytes in the current image and their count; runs the
    // copy rule of the address first while the copy-refresh flag is set.
    bool paramData(uint16_t midiType, const uint8_t* adrs, uint8_t** data, uint8_t* size);
    // After a bulk receive: resets every trigger whose bank has no rule to
    // the first bank entry; true when any was reset.
    bool applyReceivedCopyRules();
    bool copyRefresh() const { return m_copyRefresh != 0; }
    void setCopyRefresh(bool on) { m_copyRefresh = on ? 1 : 0; }
    CPrmCtrl* copySource() const { return m_copySource; }

private:
    // Where a copy rule's trigger finds its repetition and that
    // repetition's bank parameters.
    struct CopyRuleSite {
        int repetition = -1;
        const uint8_t* msbAdrs = nullptr;
        const uint8_t* lsbAdrs = nullptr;
        uint8_t* msbData = nullptr;
        uint8_t* lsbData = nullptr;
        uint8_t msbSize = 0;
        uint8_t lsbSize = 0;
    };
    bool locateCopyRule(uint16_t midiType, const uint8_t* adrs, CopyRuleSite* out);
    bool anyPartSoloed() const;
    // Reads the switch word as a number; false when it or its style is
    // missing.
    bool readSwitchWord(uint32_t* word, uint8_t** data, uint8_t* size);
    void copyRuleStep(uint16_t pairType, const uint8_t* dst, const uint8_t* src, int bank, int voice);
    bool receivedRuleStep(uint16_t midiType, const uint8_t* adrs);
    bool sendParamChange(uint16_t midiType, const uint8_t* adrs, const uint8_t* data, int size);

    unsigned int m_loadMode = 0;
    CPrmCtrl* m_baseCtrl;
    unsigned int m_boardsFlag = 1;
    CEditorBlk m_editorBlk;
    CBulk m_bulk;
    CMidiFormat m_midiFormat;
    CVceMem m_vceMem;
    QString m_definitionPath;
    CBlkAdrs m_blkAdrs;
    QString m_baseName;
    QString m_dataFolder;
    CCopyBlkInfo m_copyBlk;
    CCopyPrmInfo m_copyPrm;
    CSpecialPrmInfo m_special;
    CPlugInBoardBlk m_boards;
    mutable LibraryLayoutCache m_libraryLayout;
    unsigned int m_boardCheck = 0;

    mutable QRecursiveMutex m_pendingMutex;
    std::map<uint32_t, uint8_t> m_pending;
    uint32_t m_pendingCount = 0;
    std::map<uint32_t, uint8_t>::iterator m_pendingCursor;

    IMemAPI* m_owner;
    // Whether work of the calling thread waits for the release of the
    // owner's memory-API mutex.
    bool holdBack() const;
    // The owner's memory-API mutex, when the owner has one.
    TMemAPIMutex* m_ownerMutex = nullptr;
    CPortOutbox m_outbox;
    std::atomic<uint64_t> m_sendFailures[2] = {};
    // An address became pending while the memory-API mutex was held.
    std::atomic<bool> m_alertDue{false};
    std::atomic<bool> m_releaseWorkRun{false};
    CPrmCtrl* m_copySource = nullptr;
    IRemotePrmAccess* m_remotePrmAccess = nullptr;
    std::unique_ptr<IRemotePrmAccess> m_ownRemoteAccess;
    std::unique_ptr<CRemoteCtrlMng> m_remoteCtrl;
    CDispStyle m_dispStyle;
    CAsgnStyle m_asgnStyle;
    CHdr m_hdr;
    QString m_moduleFolder;
    unsigned int m_deviceNumber = 0;
    QByteArray m_savedParamData;
    unsigned int m_copyRefresh = 0;
    unsigned int m_presetsLoaded = 0;
    unsigned int m_remoteAvailable = 0;
    unsigned int m_remoteEnable = 0;
    TMIDIProxyInOut* m_ports[2] = {nullptr, nullptr};
    uint8_t m_suppressMIDI = 0;

    QString m_presetsPath;
    uint8_t m_midiChannel = 0;
    uint8_t m_patchA = 0;
    uint8_t m_patchB = 0;
    uint16_t m_patchC = 0;
    const ASSIGN_RULE_DATA* m_assignRules = nullptr;
    int m_assignRuleCount = 0;
    unsigned short m_editSourceId = 0xFFFF;
    unsigned short m_editSourceBank = 0xFFFF;
    unsigned short m_editSourceVoice = 0;
};
