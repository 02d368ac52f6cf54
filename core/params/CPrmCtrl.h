#pragma once

// The parameter controller. So far the class holds the two output ports and
// the transmission values that the message builder reads, the MIDI formats,
// the parameter memory, the plug-in boards and the display and assign
// styles, with the value operations on them; the other table classes and
// the rest of the load order join it as they are built.

#include "AssignRule.h"
#include "CAsgnStyle.h"
#include "CCopyBlkInfo.h"
#include "CCopyPrmInfo.h"
#include "CDispStyle.h"
#include "CEditorBlk.h"
#include "CMidiFormat.h"
#include "CPlugInBoardBlk.h"
#include "CSpecialPrmInfo.h"
#include "CVceMem.h"

#include <corliss_export.h>

#include <QString>

#include <cstdint>
#include <memory>
#include <map>
#include <mutex>

class CRemoteCtrlMng;
class HalvarIMemAPI;
class IRemotePrmAccess;
class TMIDIProxyInOut;

// An address put into the pending set: the observers of a pending address
// are notified by the memory task.
struct PENDING_ADRS {
    uint32_t high;
    uint32_t middle;
    uint32_t low;
};

class CORLISS_EXPORT CPrmCtrl {
public:
    explicit CPrmCtrl(HalvarIMemAPI* owner = nullptr);
    virtual ~CPrmCtrl();
    CPrmCtrl(const CPrmCtrl&) = delete;
    CPrmCtrl& operator=(const CPrmCtrl&) = delete;

    // Port 0 is the main pair, 1 the remote pair; other indices are ignored.
    void setPort(TMIDIProxyInOut* port, unsigned int i);
    // Null while MIDI is suppressed and for i > 1.
    TMIDIProxyInOut* port(unsigned int i) const;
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

    HalvarIMemAPI* owner() const { return m_owner; }

    // The steps of the load order built so far, each reading the definition
    // file at path: MIDI formats, parameter memory, voice memory, the
    // plug-in boards of the folder's "PlugIn" (their place in the memory
    // lookups set), display styles, assign styles, copy rules and special
    // functions, then the presets file of the folder, which may be absent.
    // 1 on success, 0 at the first step that fails; what was read stays.
    int load(const QString& path);

    CEditorBlk& editorBlk() { return m_editorBlk; }
    const CEditorBlk& editorBlk() const { return m_editorBlk; }
    CPlugInBoardBlk& boards() { return m_boards; }
    const CPlugInBoardBlk& boards() const { return m_boards; }
    CVceMem& vceMem() { return m_vceMem; }
    const CCopyBlkInfo& copyBlocks() const { return m_copyBlk; }
    const CCopyPrmInfo& copyParams() const { return m_copyPrm; }
    const CSpecialPrmInfo& specialFunctions() const { return m_special; }

    // The factory presets file beside the definition file.
    const QString& presetsPath() const { return m_presetsPath; }
    void savePresets();
    int loadPresets();
    bool presetsLoaded() const { return m_presetsLoaded != 0; }

    // Where the edit buffer's voice came from, as a bulk transfer recorded
    // it: a category id, a bank and a voice (bank 0xFFFF: the id alone).
    void setEditBufferSource(unsigned short id, unsigned short bank, unsigned short voice);
    // 0 with the recorded three; 1 with bank := the first category whose id
    // (its template) is the id and voice 0; 0xFFFFFFFF with all three 0
    // when nothing is recorded.
    int getEditBufferVoice(unsigned short* id, unsigned short* bank, unsigned short* voice) const;

    // Stores check; with check 0 and flag set, copies the main blocks'
    // first images into the board's blocks of the same name; then makes
    // the board current (-1 or a board that does not exist: none).
    void selectPluginBoard(int board, unsigned int check, bool flag = false);
    unsigned int boardCheck() const { return m_boardCheck; }
    const CDispStyle& dispStyles() const { return m_dispStyle; }
    const CAsgnStyle& asgnStyles() const { return m_asgnStyle; }

    // Value operations on the parameter at an address: value text by its
    // display style; data to value, value to data, and its minimum and
    // maximum as value bytes by its assign style. 0 when the parameter
    // memory lacks the parameter or the style cannot convert; the outputs
    // are then left alone.
    int valueText(int16_t midiType, const uint8_t* adrs, const uint8_t* value, QString& out) const;
    int decodeValue(uint16_t midiType, const uint8_t* adrs, const uint8_t* data, uint8_t* value) const;
    int encodeValue(uint16_t midiType, const uint8_t* adrs, const uint8_t* value, uint8_t* data) const;
    int minValue(uint16_t midiType, const uint8_t* adrs, uint8_t* value) const;
    int maxValue(uint16_t midiType, const uint8_t* adrs, uint8_t* value) const;

    // Forwarded to the parameter memory; a stored value then runs the
    // special functions of its address.
    bool setParamData(uint16_t midiType, const uint8_t* adrs, const uint8_t* data,
                      unsigned int* linked, int applyLinks, int transmit);
    uint8_t readParamData(uint16_t midiType, const uint8_t* adrs, uint8_t* out) const;
    bool paramInfo(uint16_t midiType, const uint8_t* adrs, PRM_INFO* out) const;
    bool applyInitLinks(uint16_t midiType, const uint8_t* adrs, const uint8_t* data, uint8_t size,
                        uint16_t link);
    void applyAllInitLinks();
    bool isPartMuted(int part) const { return m_editorBlk.isMute(part); }
    bool isPartSoloed(int part) const { return m_editorBlk.isSolo(part); }

    // ---- Remote control -------------------------------------------------
    // The manager of the remote-control surface, built and destroyed with
    // the controller.
    CRemoteCtrlMng& remoteCtrl() { return *m_remoteCtrl; }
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
    // ---------------------------------------------------------------------

    // The pending set: keys (high << 20) | (low << 8) | middle, taken in
    // ascending order behind the last key taken, wrapping at the end. A key
    // already pending is not added again.
    void addPending(const PENDING_ADRS& adrs);
    bool takePending(uint32_t* high, uint32_t* middle, uint32_t* low);
    int pendingCount() const;

    // The parameter's bytes in the current image and their count.
    bool paramData(uint16_t midiType, const unsigned char* adrs, unsigned char** data, unsigned char* size);

private:
    HalvarIMemAPI* m_owner;
    CMidiFormat m_midiFormat;
    unsigned int m_deviceNumber = 0;
    uint8_t m_midiChannel = 0;
    uint8_t m_patchA = 0;
    uint8_t m_patchB = 0;
    uint16_t m_patchC = 0;
    const ASSIGN_RULE_DATA* m_assignRules = nullptr;
    int m_assignRuleCount = 0;
    TMIDIProxyInOut* m_ports[2] = {nullptr, nullptr};
    uint8_t m_suppressMIDI = 0;
    CEditorBlk m_editorBlk;
    CPlugInBoardBlk m_boards;
    CDispStyle m_dispStyle;
    CAsgnStyle m_asgnStyle;
    CVceMem m_vceMem;
    CCopyBlkInfo m_copyBlk;
    CCopyPrmInfo m_copyPrm;
    CSpecialPrmInfo m_special;
    QString m_presetsPath;
    unsigned int m_presetsLoaded = 0;
    unsigned int m_boardCheck = 0;
    unsigned short m_editSourceId = 0xFFFF;
    unsigned short m_editSourceBank = 0xFFFF;
    unsigned short m_editSourceVoice = 0;

    // Remote control.
    unsigned int m_remoteAvailable = 0;
    unsigned int m_remoteEnable = 0;
    IRemotePrmAccess* m_remotePrmAccess = nullptr;
    std::unique_ptr<IRemotePrmAccess> m_ownRemoteAccess;
    std::unique_ptr<CRemoteCtrlMng> m_remoteCtrl;
    mutable std::recursive_mutex m_pendingMutex;
    std::map<uint32_t, uint8_t> m_pending;
    uint32_t m_pendingCount = 0;
    uint32_t m_pendingCursor = 0; // the first key the next take may give
};
