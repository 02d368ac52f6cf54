// The controller's pending set, part mute and solo, the switch bits and the
// copy-rule driver.

#include "CPrmCtrl.h"

#include "CMidiCtrl.h"

#include <IMemAPI.h>
#include <MemAPITask.h>
#include <StdIMemAPI.h>

#include <QMutexLocker>

#include <cstring>
#include <vector>

namespace {

constexpr unsigned int kSpecialMode = 3;
constexpr int kMaxValueBytes = 4;

// The arguments go in as high, low, middle, and takePending reads them back with keyBlock,
// keyParam and keyChannel. A change of order here has to be made there too, or observers are told
// of the wrong address.
uint32_t pendingKey(const PENDING_ADRS& a)
{
    return IMemAPI::observerKey(static_cast<int>(a.high), static_cast<int>(a.low), static_cast<int>(a.middle));
}

// Value bytes that a packing fills: the nibble packings keep two (or one)
// value bytes in four (or two) data bytes; the others keep the data size.
int valueBytes(int16_t assignStyle, int dataSize)
{
    switch (assignStyle) {
    case 1:
        return 2;
    case 2:
        return 1;
    default:
        return dataSize;
    }
}

// Each pass clears the lowest set bit, so the loop runs once per set bit: 1100 becomes 1000, then
// 0, and n is 2.
int popCount(uint32_t v)
{
    int n = 0;
    for (; v; v &= v - 1)
        ++n;
    return n;
}

} // namespace

// ---- pending set -------------------------------------------------------------

void CPrmCtrl::addPending(const PENDING_ADRS& adrs)
{
    const uint32_t key = pendingKey(adrs);
    QMutexLocker lock(&m_pendingMutex);
    // An address seen for the first time gets an entry with flag 0. takePending sets a flag back
    // to 0 instead of erasing the entry, so m_pendingCursor is not left on a removed element.
    uint8_t& flag = m_pending[key];
    if (flag)
        return;
    // The flag and the count change together under the mutex: m_pendingCount is the number of
    // entries whose flag is 1, and takePending stops early when it is 0.
    flag = 1;
    ++m_pendingCount;
    if (!m_owner)
        return;
    // Woken under the memory-API mutex, the task would only wait for it:
    // the writer wakes it once the mutex is released (releaseWork).
    if (holdBack()) {
        m_alertDue.store(true, std::memory_order_release);
        return;
    }
    // The task lookup takes no lock once the task exists, and creating it
    // takes only a guard of its own, so asking for it here (under the
    // pending mutex) cannot wait on a thread that holds the memory-API
    // mutex and waits for this one.
    if (MemAPITask* task = m_owner->MAPI_task(nullptr))
        task->alert();
}

// Hands out one pending address and clears its mark; false when none is pending. The search goes
// on from where the last take stopped, so an address that is marked again and again cannot keep
// the others waiting: with A, B and C pending and the cursor at B, the order is B, C, A, even if B
// is marked again at once.
bool CPrmCtrl::takePending(uint32_t* high, uint32_t* middle, uint32_t* low)
{
    QMutexLocker lock(&m_pendingMutex);
    if (m_pendingCursor == m_pending.end())
        m_pendingCursor = m_pending.begin();
    bool taken = false;
    // A take passes over every key at most once.
    std::size_t steps = m_pending.size();
    while (m_pendingCount > 0 && steps-- > 0) {
        if (m_pendingCursor == m_pending.end()) {
            m_pendingCursor = m_pending.begin();
            if (m_pendingCursor == m_pending.end())
                break;
        }
        // The cursor moves on before the entry is looked at, so the next take starts behind this
        // one whether or not it was pending.
        const auto it = m_pendingCursor++;
        if (it->second != 1)
            continue;
        it->second = 0;
        --m_pendingCount;
        // Each part of the address is optional: a null pointer leaves that part out, but the mark
        // is taken all the same.
        if (high)
            *high = static_cast<uint32_t>(IMemAPI::keyBlock(it->first));
        if (low)
            *low = static_cast<uint32_t>(IMemAPI::keyParam(it->first));
        if (middle)
            *middle = static_cast<uint32_t>(IMemAPI::keyChannel(it->first));
        taken = true;
        break;
    }
    return taken;
}

int CPrmCtrl::pendingCount() const
{
    QMutexLocker lock(&m_pendingMutex);
    return static_cast<int>(m_pendingCount);
}

// ---- part mute and solo --------------------------------------------------------

bool CPrmCtrl::anyPartSoloed() const
{
    return m_editorBlk.anySolo();
}

// Stores the mute flag and marks the part's mute address pending whatever setMute returns. While a
// part is soloed the flag is stored but not sent, because solo decides then what sounds;
// setPartSolo sends the stored mutes when the last solo goes off.
void CPrmCtrl::setPartMute(unsigned int part, unsigned int on, bool send)
{
    addPending({kPseudoHigh, part & 0xFF, kMuteLow});
    if (m_editorBlk.setMute(static_cast<int>(part), on != 0) && !anyPartSoloed() && send)
        m_editorBlk.sendPartState(static_cast<int>(part), on != 0);
}

// Sends the fewest part states that bring the instrument in line with the solo flags, where true
// silences a part. With parts 0 to 3 and part 1 muted, solo on 2 silences 0, 1 and 3 and opens 2;
// solo on 3 then opens just 3; solo off 3 silences just 3; solo off 2 sends each part its own
// mute, so 1 stays silent.
void CPrmCtrl::setPartSolo(unsigned int part, unsigned int on, bool send)
{
    // Read before setSolo: afterwards the new flag itself would count, and the first solo would
    // look like one that joins others.
    const bool soloedBefore = anyPartSoloed();
    const int p = static_cast<int>(part);
    if (m_editorBlk.setSolo(p, on != 0) && send) {
        const int parts = m_editorBlk.partFlagCount();
        if (!on) {
            if (anyPartSoloed()) {
                // Another part is still soloed, so this one falls silent even if its mute flag is
                // off.
                m_editorBlk.sendPartState(p, true);
            } else {
                for (int i = 0; i < parts; ++i)
                    m_editorBlk.sendPartState(i, m_editorBlk.isMute(i));
            }
        } else if (soloedBefore) {
            // The parts without solo were silenced by the first solo, so opening this part is
            // enough.
            m_editorBlk.sendPartState(p, false);
        } else {
            for (int i = 0; i < parts; ++i)
                m_editorBlk.sendPartState(i, !m_editorBlk.isSolo(i));
        }
    }
    addPending({kPseudoHigh, part & 0xFF, kSoloLow});
}

void CPrmCtrl::clearSoloMute()
{
    const int parts = m_editorBlk.partFlagCount();
    // Read before the flags are cleared; it keeps a call with nothing set from sending a state for
    // each part.
    const bool wasSet = m_editorBlk.anySolo() || m_editorBlk.anyMute();
    for (int i = 0; i < parts; ++i) {
        m_editorBlk.setSolo(i, false);
        m_editorBlk.setMute(i, false);
    }
    if (wasSet) {
        for (int i = 0; i < parts; ++i)
            m_editorBlk.sendPartState(i, false);
    }
}

// ---- switch bits -----------------------------------------------------------------

bool CPrmCtrl::readSwitchWord(uint32_t* word, uint8_t** data, uint8_t* size)
{
    // While a copy refresh is due, the rule is run before the word is looked up, so the caller
    // gets the word as it stands after the rule.
    if (m_copyRefresh) {
        uint8_t* d = nullptr;
        uint8_t n = 0;
        if (m_editorBlk.paramData(0, kSwitchWord, &d, &n) && d)
            applyCopyRule(0, kSwitchWord, kSpecialMode, n, d);
    }
    PRM_INFO info;
    if (!m_editorBlk.paramData(0, kSwitchWord, data, size) || !*data || !m_editorBlk.paramInfo(0, kSwitchWord, &info))
        return false;
    // The data size is a uint8_t, at most 255, so 256 bytes hold a value as long as the data.
    uint8_t value[256] = {};
    if (!m_asgnStyle.decode(info.assignStyle, *data, value, *size))
        return false;
    *word = bytesToValue(std::min(valueBytes(info.assignStyle, *size), kMaxValueBytes), value);
    return true;
}

// Returns 0 for a clear bit, for a number from 32 up and for a word that cannot be read. The range
// test also keeps the shift below the width of the word.
int CPrmCtrl::switchBit(unsigned int bit)
{
    uint32_t word = 0;
    uint8_t* data = nullptr;
    uint8_t size = 0;
    if (bit >= 32 || !readSwitchWord(&word, &data, &size))
        return 0;
    return (word >> bit) & 1u;
}

void CPrmCtrl::setSwitchBit(unsigned int bit, unsigned int on)
{
    uint32_t word = 0;
    uint8_t* data = nullptr;
    uint8_t size = 0;
    PRM_INFO info;
    if (!readSwitchWord(&word, &data, &size) || !m_editorBlk.paramInfo(0, kSwitchWord, &info))
        return;
    // A bit number from 32 up gives an empty mask: the word keeps its value, and the shift, which
    // would be undefined, is not made.
    const uint32_t mask = bit < 32 ? 1u << bit : 0u;
    // Clearing a bit is possible at any count, while setting one needs fewer than kMaxSwitchBits
    // set bits. At the limit the word stays as it is, and the pending mark at the end still makes
    // the observers read the bit again.
    if (!on)
        word &= ~mask;
    else if (popCount(word) < kMaxSwitchBits)
        word |= mask;
    uint8_t value[256] = {};
    const int n = std::min(valueBytes(info.assignStyle, size), kMaxValueBytes);
    // Fills the value from its last byte, high byte first, as bytesToValue reads it: 0x1234 in two
    // bytes becomes 12 34. The shift is made unsigned so that a set top bit does not spread into
    // the bytes above.
    for (int i = n - 1, v = static_cast<int>(word); i >= 0; --i, v = static_cast<int>(static_cast<uint32_t>(v) >> 8))
        value[i] = static_cast<uint8_t>(v);
    uint8_t encoded[256] = {};
    // Encoding starts from the present data bytes, so what encode does not write keeps its value.
    std::memcpy(encoded, data, size);
    if (!m_asgnStyle.encode(info.assignStyle, value, encoded, size))
        return;
    // A refused store leaves the word as it was; the bit's observers are
    // still told, so they show the value the instrument has.
    const bool stored = setParamData(0, kSwitchWord, encoded, nullptr, 0, 1);
    const bool changed = stored && std::memcmp(encoded, data, size) != 0;
    if (changed && info.link != kNoLink && !m_editorBlk.applyInitLinks(0, kSwitchWord, encoded, size, info.link))
        return;
    addPending({kPseudoHigh, bit & 0xFF, kSwitchLow});
}

// ---- copy rules --------------------------------------------------------------------

bool CPrmCtrl::sendParamChange(uint16_t midiType, const uint8_t* adrs, const uint8_t* data, int size)
{
    CMidiCtrl ctrl(this, 0);
    ctrl.sendParam(static_cast<int16_t>(midiType), adrs, data, static_cast<uint16_t>(size), -1);
    return !ctrl.refused();
}

// Carries out one address pair of a rule, in one of two ways. While m_copyRefresh is set, the
// value already in memory at dst is sent to the instrument and memory is not written; otherwise
// dst gets the bytes that the voice holds at src. Without a copy source neither happens.
void CPrmCtrl::copyRuleStep(uint16_t pairType, const uint8_t* dst, const uint8_t* src, int bank, int voice)
{
    if (!m_copySource)
        return;
    addPending({dst[0], dst[1], dst[2]});
    uint8_t* data = nullptr;
    uint8_t size = 0;
    if (m_copyRefresh) {
        if (m_editorBlk.paramData(pairType, dst, &data, &size) && data)
            sendParamChange(pairType, dst, data, size);
        return;
    }
    uint8_t* voiceBytes = nullptr;
    int left = 0;
    uint8_t range = 0;
    if (m_copySource->m_vceMem.voiceDataLocation(bank, voice, src, &voiceBytes, &left, &range) && voiceBytes)
        setParamData(pairType, dst, voiceBytes, nullptr, 0, 1);
}

// Finds the repetition that the trigger address belongs to, then the bank select addresses and
// data of that repetition. The pointers put into out belong to the rule tables and the memory
// blocks, so they must not be kept past a reload. On false, out may be partly filled.
bool CPrmCtrl::locateCopyRule(uint16_t midiType, const uint8_t* adrs, CopyRuleSite* out)
{
    out->repetition = m_copyPrm.triggerIndex(midiType, adrs, m_copyPrm.adrsLen());
    if (out->repetition < 0)
        return false;
    const AdrsBytes* msb = m_copyPrm.bankMsbAddress(out->repetition);
    const AdrsBytes* lsb = m_copyPrm.bankLsbAddress(out->repetition);
    if (!msb || !lsb)
        return false;
    out->msbAdrs = msb->data();
    out->lsbAdrs = lsb->data();
    const uint16_t type = m_copyPrm.type();
    // Sizes above 0 are part of the contract: receivedRuleStep indexes the last byte with size -
    // 1.
    return m_editorBlk.paramData(type, out->msbAdrs, &out->msbData, &out->msbSize) && out->msbData
        && out->msbSize > 0 && m_editorBlk.paramData(type, out->lsbAdrs, &out->lsbData, &out->lsbSize)
        && out->lsbData && out->lsbSize > 0;
}

bool CPrmCtrl::applyCopyRule(uint16_t midiType, const uint8_t* adrs, unsigned int mode, unsigned int size,
                             const uint8_t* data)
{
    (void)mode; // every rule of the set applies in every mode
    CopyRuleSite site;
    // An address that triggers no rule ends here, so callers can pass any parameter they have just
    // written and take false as no error.
    if (!data || !locateCopyRule(midiType, adrs, &site))
        return false;
    const int n = static_cast<int>(std::min<unsigned int>(size, kMaxValueBytes));
    const auto msb = static_cast<uint8_t>(bytesToValue(std::min<int>(n, site.msbSize), site.msbData));
    const auto lsb = static_cast<uint8_t>(bytesToValue(std::min<int>(n, site.lsbSize), site.lsbData));
    // The trigger's own value is the voice number, high byte first: 01 05 is voice 261.
    const unsigned int voice = bytesToValue(n, data);
    const int bank = m_copyPrm.bankNumber(msb, lsb);
    const int rule = m_copyPrm.ruleIndex(msb, lsb);
    if (bank < 0 || rule < 0)
        return false;
    std::vector<PRM_ADDRESS> src, dst;
    if (!m_copyPrm.expandRule(rule, site.repetition, m_copyPrm.adrsLen(), &src, &dst))
        return false;
    // Sources and destinations pair up by index, and the shorter list ends the loop. An address
    // under three bytes is passed over, because copyRuleStep reads three bytes of the destination.
    for (std::size_t j = 0; j < dst.size() && j < src.size(); ++j) {
        if (dst[j].adrs.size() >= 3 && src[j].adrs.size() >= 3)
            copyRuleStep(static_cast<uint16_t>(dst[j].type), dst[j].adrs.data(), src[j].adrs.data(), bank,
                         static_cast<int>(voice));
    }
    // The refresh ends once a rule has been applied. The early returns leave the flag set, so it
    // waits for the next trigger that is read.
    m_copyRefresh = 0;
    return true;
}

bool CPrmCtrl::paramData(uint16_t midiType, const uint8_t* adrs, uint8_t** data, uint8_t* size)
{
    if (!m_editorBlk.paramData(midiType, adrs, data, size))
        return false;
    // Reading can have an effect: while a refresh is due, reading a trigger address runs its rule.
    // resetVoiceParameterData relies on this.
    if (m_copyRefresh && data && *data)
        applyCopyRule(midiType, adrs, kSpecialMode, size ? *size : 0, *data);
    return true;
}

// Handles a trigger whose stored bank is unknown: the bank bytes are set to the first bank of the
// table and the voice to 0, the three changes are sent, and the rule is run for that voice.
// Returns false when the bank is known or there is nothing to reset.
bool CPrmCtrl::receivedRuleStep(uint16_t midiType, const uint8_t* adrs)
{
    CopyRuleSite site;
    uint8_t* adrsData = nullptr;
    uint8_t adrsSize = 0;
    if (!locateCopyRule(midiType, adrs, &site) || !m_editorBlk.paramData(midiType, adrs, &adrsData, &adrsSize)
        || !adrsData)
        return false;
    if (m_copyPrm.bankNumber(site.msbData[site.msbSize - 1], site.lsbData[site.lsbSize - 1]) >= 0)
        return false; // the bank has its rule
    if (m_copyPrm.banks().empty())
        return false;
    const BANK_INFO& first = m_copyPrm.banks().front();
    // The code goes into the last byte with zeros before it, so a code of 3F in two bytes is
    // stored as 00 3F. The writes go straight into parameter memory, where applyCopyRule reads the
    // new bank afterwards.
    std::memset(site.msbData, 0, site.msbSize);
    site.msbData[site.msbSize - 1] = first.msb;
    std::memset(site.lsbData, 0, site.lsbSize);
    site.lsbData[site.lsbSize - 1] = first.lsb;
    std::memset(adrsData, 0, adrsSize);
    const uint16_t type = m_copyPrm.type();
    // The step has applied once the trigger is reset, whatever the output
    // took of the three changes.
    sendParamChange(type, site.msbAdrs, site.msbData, site.msbSize);
    sendParamChange(type, site.lsbAdrs, site.lsbData, site.lsbSize);
    sendParamChange(midiType, adrs, adrsData, adrsSize);
    applyCopyRule(midiType, adrs, kSpecialMode, adrsSize, adrsData);
    return true;
}

bool CPrmCtrl::applyReceivedCopyRules()
{
    bool any = false;
    const uint16_t type = m_copyPrm.type();
    for (const AdrsBytes& trigger : m_copyPrm.triggers()) {
        uint8_t* data = nullptr;
        uint8_t size = 0;
        // The first trigger that has no data in memory ends the pass, and those after it are not
        // tried.
        if (!m_editorBlk.paramData(type, trigger.data(), &data, &size) || !data)
            break;
        // The call stands left of the || so that it is made for each trigger, even after an
        // earlier one has returned true.
        any = receivedRuleStep(type, trigger.data()) || any;
    }
    return any;
}
