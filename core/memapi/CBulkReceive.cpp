// The bulk engine's request and receive side: request lists stepped one
// request at a time, the identity reply, and the dumps that come back,
// checked and stored into the voice memory or the parameter memory.

#include "CBulk.h"

#include "CMidiCtrl.h"
#include "CPrmCtrl.h"
#include "CRemoteCtrlMng.h"

#include <winui/TickCount.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstdint>
#include <cstring>

namespace {

// Shared by every engine of the process.
std::atomic<int> s_requestInterval{-1};

// The F7 is looked for within this length only, so the positions worked out from it fit the
// int16_t that the checksum call takes.
constexpr int kMaxF7Scan = 32767;
// A multi transfer must bring exactly this many dumps between its header and its footer.
constexpr int kMultiDumpCount = 32;
// Requests go out with second bytes 0F, 1F, 2F, but the table below numbers the replies 0F, 2F,
// 1F. A reply with 1F is therefore item 2, not item 1, and the two tables must not be merged.
constexpr uint8_t kCurrentRequests[3][3] = {{0x0E, 0x0F, 0x00}, {0x0E, 0x1F, 0x00}, {0x0E, 0x2F, 0x00}};
// The order in which a current-voice header names its edit-buffer item.
constexpr uint8_t kCurrentItems[3][3] = {{0x0E, 0x0F, 0x00}, {0x0E, 0x2F, 0x00}, {0x0E, 0x1F, 0x00}};

// A crafted definition can name more requests than an int holds: the
// counts are made in 64 bits and saturate at the int range.
int64_t saturated(int64_t n)
{
    return std::clamp<int64_t>(n, INT_MIN, INT_MAX);
}

// Multiplies the width of each byte's range, so bounds 0E..0E and 00..7F give 1 * 128 = 128. An
// entry without range bytes counts as 1.
int64_t requestProduct(const BULKREQ_ENTRY& e)
{
    int64_t product = 1;
    for (std::size_t i = 0; i < e.rangeLow.size() && i < e.rangeHigh.size(); ++i)
        product = saturated(product * (int64_t(e.rangeHigh[i]) - e.rangeLow[i] + 1));
    // Saturating after every factor keeps the next multiplication inside 64 bits.
    return product;
}

int listRequestCount(const std::vector<BULKREQ>& lists, int list)
{
    if (list < 0 || list >= static_cast<int>(lists.size()))
        return 0;
    int64_t n = 0;
    for (const BULKREQ_ENTRY& e : lists[static_cast<std::size_t>(list)].entries)
        n = saturated(n + requestProduct(e));
    // The cast loses nothing, because the sum was held within the int range at every step.
    return static_cast<int>(n);
}

} // namespace

CBulk::CBulk()
{
    setObjectName(QStringLiteral("CBulk"));
}

// The value is -1 until some engine sets one, and a negative interval is never put into a request.
int CBulk::requestInterval()
{
    return s_requestInterval.load();
}

void CBulk::setEditBufferVoice(uint16_t bank, uint16_t voice)
{
    m_editBank = bank;
    m_editVoice = voice;
}

void CBulk::clearReceiveState()
{
    // The rollback comes first: a voice left half stored by an earlier transfer gets its old bytes
    // back before the new one begins. A new transfer must therefore call this before it keeps any
    // bytes of its own for undo.
    rollbackVoice();
    m_placeCache.clear();
    m_errorLatch = 0;
    m_phase = 0;
    m_repeat = 0;
    m_checksumError = m_countError = m_numberError = 0;
}

void CBulk::sendIdentityRequest()
{
    clearReceiveState();
    CMidiCtrl midi(m_owner);
    midi.sendIdentityRequest(static_cast<uint8_t>(m_owner ? m_owner->deviceNumber() & 0x7F : 0));
}

bool CBulk::checkIdentityReply(const unsigned char* m, int length) const
{
    // The length test comes first so that the F7 at position 14 can be read. The identity bytes
    // start at position 5, after the device number and the two sub-IDs.
    if (!m || length < 15 || m[0] != 0xF0 || m[1] != 0x7E || m[3] != 0x06 || m[4] != 0x02 || m[14] != 0xF7)
        return false;
    if (std::memcmp(m + 5, kIdentity, sizeof kIdentity) != 0)
        return false;
    // Device number 7F is accepted whatever the owner's number is, and even when there is no
    // owner.
    return m[2] == 0x7F || (m_owner && m[2] == m_owner->deviceNumber());
}

int CBulk::requestCount(int list) const
{
    return listRequestCount(m_reqLists, list);
}

int CBulk::presetRequestCount(int list) const
{
    return listRequestCount(m_presetReqLists, list);
}

void CBulk::startList(const BULKREQ& list, int state)
{
    clearReceiveState();
    // The entries are not copied: the transfer steps through the caller's list by pointer, so that
    // list must neither change nor go away until the transfer has ended.
    m_entries = list.entries.data();
    // The declared count is held between zero and the real number of entries: a count of 40 over
    // 12 entries steps 12, and a negative count steps none.
    m_entryCount = static_cast<int16_t>(
        std::min<std::size_t>(static_cast<std::size_t>(list.count < 0 ? 0 : list.count), list.entries.size()));
    m_entryIndex = 0;
    m_bytePos = 0;
    m_requestsSent = 0;
    // -1 means that the byte being stepped has not taken its low bound yet.
    m_curValue = -1;
    m_state = state;
    // No answer is due before the first request, so the first call of requestNext may send at
    // once.
    m_ready = 1;
    m_progressSince = WinUI::tickCountMs();
}

void CBulk::requestUserVoiceBulk(int list, int interval)
{
    if (list < 0 || list >= bulkReqListSize())
        return;
    startList(m_reqLists[static_cast<std::size_t>(list)], kRequestingBank);
    m_requestsExpected = requestCount(list);
    // While no header has named a voice, dumps that come without a frame are stored into the block
    // images instead of the voice memory.
    m_rcvCategory = m_rcvVoice = kNone;
    m_doneCategory = m_doneVoice = kNone;
    requestNext(interval, true);
}

void CBulk::requestMultiBulk(int interval)
{
    if (bulkReqListSize() < 1)
        return;
    startList(m_reqLists[0], kRequestingMulti);
    m_requestsExpected = requestCount(0);
    m_rcvCategory = m_rcvVoice = kNone;
    m_doneCategory = m_doneVoice = kNone;
    // The edit buffer stands in voice 0 until the instrument's multi
    // replaces it; a transfer that fails or stops before then puts the
    // voice back as it was.
    uint32_t size = 0;
    if (uint8_t* voice = m_voices ? m_voices->voicePointer(0, 0, &size) : nullptr) {
        // The copy must be taken before the edit buffer is written over voice 0, otherwise a
        // rollback would put back the new bytes.
        keepForUndo(voice, static_cast<int>(size));
        m_voices->storeImageToVoice(0, 0);
    }
    requestNext(interval, true);
}

bool CBulk::requestPresetVoiceBulk(int list, int interval)
{
    if (list < 0 || list >= static_cast<int>(m_presetReqLists.size()))
        return true;
    startList(m_presetReqLists[static_cast<std::size_t>(list)], kRequestingPresets);
    m_requestsExpected = presetRequestCount(list);
    requestNext(interval, true);
    return true;
}

// Uses no request list: with a count of 0 and an index of 1 the stepping loop of requestNext never
// runs, and control falls through to its footer check, which ends the transfer once the voice is
// complete.
void CBulk::requestCurrentVoiceBulk(int interval)
{
    clearReceiveState();
    m_entryCount = 0;
    m_entries = nullptr;
    m_entryIndex = 1; // the first completed voice ends the transfer
    m_state = kRequestingCurrent;
    m_requestsExpected = 1;
    m_ready = 0;
    m_editItem = -1;
    // Marks the answer as framed, so that requestNext waits for the footer instead of completing
    // on the first dump.
    m_framed = 1;
    m_progressSince = WinUI::tickCountMs();
    // The three requests go out back to back without waiting for answers. When one is refused,
    // sendRequest has already ended the transfer and reported it.
    for (const auto& adrs : kCurrentRequests)
        if (!sendRequest(0, adrs, 3, interval))
            return;
    // sendRequest counted three, but together they stand for the one voice expected.
    m_requestsSent = 1;
}

// Besides sending, this records the type and address of the request. Received dumps are read with
// the format of that type, and outside a current-voice transfer a header must repeat that address
// to open a voice.
bool CBulk::sendRequest(uint16_t midiType, const uint8_t* adrs, int len, int interval)
{
    ++m_requestsSent;
    if (len < 0 || len > static_cast<int>(sizeof m_lastAdrs))
        return true;
    m_lastType = static_cast<int16_t>(midiType);
    m_lastLen = static_cast<int16_t>(len);
    std::memcpy(m_lastAdrs, adrs, static_cast<std::size_t>(len));
    uint8_t message[sizeof m_lastAdrs];
    std::memcpy(message, adrs, static_cast<std::size_t>(len));
    uint8_t data = 0;
    uint16_t dataLen = 0;
    const bool named = len >= 3 && (adrs[0] | adrs[1] | adrs[2]) != 0;
    // The interval travels only with an address of at least three bytes whose first three are not
    // all zero. A negative interval sends the request as listed, without a data byte.
    if (interval >= 0 && named) {
        // Only the outgoing copy gets the new first byte. m_lastAdrs keeps the listed one, which
        // the header of the answer is compared with.
        message[0] = 0x12;
        // One 7-bit data byte: a longer interval is sent as the longest.
        data = static_cast<uint8_t>(interval > kMaxRequestInterval ? kMaxRequestInterval : interval);
        dataLen = 1;
    }
    CMidiCtrl midi(m_owner);
    midi.sendMessage(static_cast<int16_t>(midiType), message, dataLen ? &data : nullptr, dataLen);
    if (!midi.refused())
        return true;
    // No answer can come to a request that never went out: the transfer
    // ends here and says why, instead of waiting for its time-out.
    qWarning("CBulk: a dump request was not sent: the builder refused it");
    // The state is idle before the signal goes out, so a slot that calls back into the engine
    // finds the transfer already ended.
    m_state = kIdle;
    m_ready = 0;
    emit bulkRcvErrorOccurred(kRequestRefused);
    return false;
}

// Runs once to start a transfer and again after every stored dump, and sends at most one request
// per call. With setInterval false the interval argument is ignored and the last one set stays in
// use.
void CBulk::requestNext(int interval, bool setInterval)
{
    if (setInterval)
        s_requestInterval = interval;
    const int useInterval = s_requestInterval.load();
    if (m_state < kRequestingBank || m_state > kRequestingCurrent)
        return;
    // Errors latched while storing are reported here, one per call. Only the flag is cleared: the
    // latch stays set, so receiveMIDI drops whatever else arrives until the receive state is
    // reset.
    if (m_checksumError) {
        m_checksumError = 0;
        emit bulkRcvErrorOccurred(kChecksumError);
        return;
    }
    if (m_countError) {
        m_countError = 0;
        emit bulkRcvErrorOccurred(kByteCountError);
        return;
    }
    if (m_numberError) {
        m_numberError = 0;
        emit bulkRcvErrorOccurred(kNumberError);
        return;
    }
    while (m_entryIndex < m_entryCount) {
        const int64_t now = WinUI::tickCountMs();
        // Progress is signalled at most about twice a second and stops at 99, since 100 is left to
        // completeTransfer. With 45 of 60 requests sent it is 75.
        if (now - m_progressSince > 500) {
            const int64_t p = m_requestsExpected > 0 ? int64_t(m_requestsSent) * 100 / m_requestsExpected : 0;
            emit bulkRcvProgressChanged(p > 99 ? 99 : static_cast<int>(p));
            m_progressSince = now;
        }
        // The last request has not been fully answered. storeReceivedBulk sets the flag again
        // after an unframed dump or a matching footer.
        if (!m_ready)
            return;
        m_ready = 0;
        const BULKREQ_ENTRY& e = m_entries[m_entryIndex];
        const int len = static_cast<int>(e.adrs.size());
        // Each request starts again from the listed address, so a byte varied earlier is back at
        // its listed value when another byte is stepped.
        m_workAdrs = e.adrs;
        m_framed = e.framed;
        // Both ranges must cover the whole address, because the code below indexes them by address
        // position.
        if (len == 0 || e.rangeLow.size() < e.adrs.size() || e.rangeHigh.size() < e.adrs.size()) {
            ++m_entryIndex; // nothing to request from it
            m_bytePos = 0;
            m_curValue = -1;
            m_ready = 1;
            continue;
        }
        // Equal bounds in every byte mean a single request. The bounds are OR-ed into the address,
        // so a listed 40 with bound 05 asks for 45.
        if (e.rangeLow == e.rangeHigh) {
            for (int i = 0; i < len; ++i)
                m_workAdrs[static_cast<std::size_t>(i)] |= e.rangeLow[static_cast<std::size_t>(i)];
            if (!sendRequest(e.midiType, m_workAdrs.data(), len, useInterval))
                return;
            // The entry counts as used before its answer has come; m_ready stays 0, which holds
            // back the next one.
            ++m_entryIndex;
            m_bytePos = 0;
            m_curValue = -1;
            return;
        }
        bool sent = false;
        // Bytes are stepped from the last to the first. With three bytes of which only the last
        // ranges over 0..2, position 2 sends three requests, positions 1 and 0 send none, and the
        // pass with p = -1 brings m_bytePos to 4, which ends the entry.
        const int p = len - 1 - m_bytePos;
        if (p < 0) {
            m_curValue = -1;
            m_ready = 1;
            ++m_bytePos;
        } else {
            const uint8_t low = e.rangeLow[static_cast<std::size_t>(p)];
            const uint8_t high = e.rangeHigh[static_cast<std::size_t>(p)];
            if (m_curValue == -1)
                m_curValue = low;
            // A byte with equal bounds sends nothing and is passed over in the same call, without
            // waiting for an answer.
            if (low != high) {
                m_workAdrs[static_cast<std::size_t>(p)] = static_cast<uint8_t>(m_curValue);
                if (!sendRequest(e.midiType, m_workAdrs.data(), len, useInterval))
                    return;
                sent = true;
            }
            ++m_curValue;
            if (m_curValue > high) {
                ++m_bytePos;
                m_curValue = -1;
                // After the byte's last request the answer is still to come:
                // the next request waits for it like every other one, or the
                // next entry's first answer would be taken for a stray one.
                m_ready = sent ? 0 : 1;
            }
        }
        if (m_bytePos > len) {
            ++m_entryIndex;
            m_bytePos = 0;
            m_curValue = -1;
            m_ready = 1;
        }
        if (sent)
            return;
    }
    // Once the last request is out, its header and data dumps also come through here with the loop
    // already finished, and only phase 2 lets a framed transfer complete. An unframed last dump
    // needs no footer.
    if (m_framed && m_phase != 2)
        return; // the last voice's footer has not come
    completeTransfer();
}

// Committing comes before everything else here, because undo copies still held would be written
// back by the next rollback, and starting a new transfer does one.
void CBulk::completeTransfer()
{
    // A completed transfer keeps what it stored.
    commitVoice();
    if (m_owner && m_state == kRequestingMulti) {
        loadVoiceToEditBuffer(0, 0);
        m_owner->applyReceivedCopyRules();
        m_owner->applyAllInitLinks();
        m_owner->remoteCtrl().update(15);
        m_owner->clearSoloMute();
    } else if (m_owner && m_state == kRequestingPresets) {
        if (!m_owner->savePresets())
            qWarning("CBulk: the received presets could not be saved to the preset file");
    }
    m_state = kIdle;
    // Forgetting the last finished voice lets the next transfer receive that same voice again
    // without taking it for a repeat.
    m_doneCategory = m_doneVoice = kNone;
    m_entryIndex = 0;
    m_errorLatch = 0;
    m_phase = 0;
    m_repeat = 0;
    m_checksumError = 0;
    // Signalled last, so that a slot which starts another transfer does not have its fresh state
    // overwritten by the resets above.
    emit bulkRcvProgressChanged(100);
}

void CBulk::loadVoiceToEditBuffer(int category, int voice)
{
    if (!m_voices || !m_voices->refreshVoice(category, voice, false))
        return;
    m_editBank = static_cast<uint16_t>(category);
    m_editVoice = static_cast<uint16_t>(voice);
    if (m_owner)
        m_owner->setEditBufferSource(static_cast<unsigned short>(templateOf(category)), m_editBank, m_editVoice);
}

int CBulk::templateOf(int category) const
{
    const VCEMEM_INFO* c = m_voices ? m_voices->category(category) : nullptr;
    return c ? c->templ : 0;
}

// A dump is read by the format belonging to the type of the last request sent. An unknown type
// gives null, and the callers then ignore the message.
const MIDI_FRMT* CBulk::lastDumpFormat() const
{
    const MIDI_TYPE* t = m_formats ? m_formats->typeAt(m_lastType) : nullptr;
    return t ? m_formats->formatAt(static_cast<int8_t>(t->dump)) : nullptr;
}

bool CBulk::headerMatches(const unsigned char* m, int length) const
{
    const MIDI_FRMT* f = lastDumpFormat();
    if (!f || !m_owner || f->headerLen <= 0 || length < f->headerLen)
        return false;
    for (int i = 0; i < f->headerLen; ++i) {
        if (i == f->deviceNumPos) {
            // The device byte must be the owner's number or 7F, and its high four bits must also
            // equal the header's byte. With header byte 10 and own number 12, a 12 passes: 12 & F0
            // = 10.
            const unsigned int b = m[i];
            if ((b != m_owner->deviceNumber() && b != 0x7F) || (b & 0xF0) != f->header[i])
                return false;
        } else if (m[i] != f->header[i]) {
            return false;
        }
    }
    return true;
}

void CBulk::receiveMIDI(const unsigned char* message, int length)
{
    if (!message || length < 2)
        return;
    // Identity replies are answered before the latch is looked at, so they get through even after
    // a failed transfer.
    if (checkIdentityReply(message, length)) {
        emit identityReplyRecieved();
        return;
    }
    if (m_errorLatch || !headerMatches(message, length))
        return;
    emit bulkRecieved();
    storeReceivedBulk(message, length);
    // This call also follows a dump that failed, since requestNext is what reports the latched
    // error.
    requestNext(0, false);
}

// Records which error to report, shuts out further messages and puts back the bytes of the voice
// in progress.
void CBulk::latchError(uint8_t* flag)
{
    *flag = 1;
    m_errorLatch = 1;
    rollbackVoice();
}

// The pointer itself is kept, so the memory behind it must not move or be freed until the voice is
// committed or rolled back.
void CBulk::keepForUndo(uint8_t* at, int length)
{
    for (const UndoEntry& kept : m_undo) {
        if (kept.at == at)
            return; // the bytes first seen are the ones to put back
    }
    const std::size_t n = length > 0 ? static_cast<std::size_t>(length) : 0;
    const std::size_t offset = m_undoBytes.size();
    // All copies share one buffer. An entry holds an offset rather than a pointer because the
    // buffer may move as it grows.
    m_undoBytes.insert(m_undoBytes.end(), at, at + n);
    m_undo.push_back(UndoEntry{at, offset, n});
}

void CBulk::commitVoice()
{
    m_undo.clear();
    m_undoBytes.clear();
}

void CBulk::rollbackVoice()
{
    // The newest copy goes back first, so where kept ranges overlap the oldest bytes are written
    // last and win. Emptying the list afterwards makes a second rollback do nothing.
    for (auto it = m_undo.rbegin(); it != m_undo.rend(); ++it)
        std::memcpy(it->at, m_undoBytes.data() + it->offset, it->length);
    commitVoice();
}

bool CBulk::storeBlockImage(uint16_t midiType, const uint8_t* adrs, const uint8_t* data, int dataLen)
{
    BLK* blk = nullptr;
    if (!m_blocks || !m_blocks->findBlock(midiType, adrs, &blk))
        return true; // no block of ours: nothing to store
    // A dump fills a block image exactly; any other length is refused.
    if (dataLen != blk->memSize || static_cast<int>(blk->curImage.size()) < dataLen)
        return false;
    // Old bytes are kept only while a voice is open between header and footer; in other phases the
    // dump is final as soon as it is stored.
    if (m_phase == 1)
        keepForUndo(blk->curImage.data(), dataLen);
    m_blocks->setBlockData(midiType, adrs, data, dataLen);
    return true;
}

bool CBulk::storeVoiceDump(int category, int voice, const uint8_t* adrs, const uint8_t* data, int dataLen,
                           bool* noBlock)
{
    *noBlock = false;
    uint8_t* at = nullptr;
    int size = 0;
    // noBlock tells an address that finds no place in the voice from a dump of the wrong length.
    // The caller may try elsewhere or ignore the first, but the second is an error.
    if (!locateVoiceBlock(category, voice, adrs, &at, &size)) {
        *noBlock = true;
        return false;
    }
    // The dump must hold exactly the voice block's bytes.
    if (size != dataLen)
        return false;
    if (m_phase == 1)
        keepForUndo(at, size);
    std::memcpy(at, data, static_cast<std::size_t>(size));
    return true;
}

// Gives the place where the dump's bytes belong and the number of bytes from there to the end of
// the block.
bool CBulk::locateVoiceBlock(int category, int voice, const uint8_t* adrs, uint8_t** out, int* size)
{
    if (!m_voices || !m_blocks || !m_formats)
        return false;
    // A dump names its block by the block's own address in the voice's
    // list: one parameter lookup finds its place. Any other address takes
    // the voice memory's full search.
    const VCEMEM_INFO* c = m_voices->category(category);
    uint32_t voiceSize = 0;
    uint8_t* buffer = m_voices->voicePointer(category, voice, &voiceSize);
    if (!c || !buffer)
        return false;
    // The places are kept for the transfer (a transfer starts afresh).
    if (m_placeCache.size() <= static_cast<std::size_t>(category))
        m_placeCache.resize(static_cast<std::size_t>(category) + 1);
    CategoryPlaces& cache = m_placeCache[static_cast<std::size_t>(category)];
    const std::size_t count = c->blocks.size();
    // The tables are built when a category is first used in a transfer, and again if its number of
    // blocks differs.
    if (cache.places.size() != count) {
        cache.places.assign(count, kUnknownPlace);
        cache.valid.assign(count, 0);
        cache.alone.assign(count, 0);
        cache.next = 0;
        for (std::size_t i = 0; i < count; ++i) {
            const VCEMEM_ADRS& b = c->blocks[i];
            const std::size_t len = b.adrs.size();
            if (len == 0 || static_cast<int>(len) != m_formats->adrsLen(b.midiType))
                continue;
            cache.valid[i] = 1;
            bool alone = true;
            // Addresses are compared over their shorter length, because a shorter one names every
            // dump that begins with it. After an earlier 10 00, a block 10 00 05 is not alone.
            for (std::size_t j = 0; j < i && alone; ++j) {
                const BulkBytes& e = c->blocks[j].adrs;
                alone = !cache.valid[j] || std::memcmp(e.data(), b.adrs.data(), std::min(len, e.size())) != 0;
            }
            cache.alone[i] = alone ? 1 : 0;
        }
    }
    // The block of the dump is the first in list order whose address it
    // names. A block whose address no earlier one shares can be tried out
    // of order: when it names the dump, no earlier block does.
    const auto names = [&](std::size_t i) {
        if (!cache.valid[i])
            return false;
        const BulkBytes& a = c->blocks[i].adrs;
        for (std::size_t k = 0; k < a.size(); ++k) {
            if (a[k] != adrs[k])
                return false;
        }
        return true;
    };
    std::size_t found = count;
    // The first guess is the block after the one found last, so dumps arriving in list order need
    // one comparison instead of a search.
    if (cache.next < count && cache.alone[cache.next] && names(cache.next)) {
        found = cache.next;
    } else {
        for (std::size_t i = 0; i < count; ++i) {
            if (names(i)) {
                found = i;
                break;
            }
        }
    }
    if (found < count) {
        cache.next = found + 1;
        const VCEMEM_ADRS& b = c->blocks[found];
        long& place = cache.places[found];
        // The parameter lookup is made once per block, and kNoPlace remembers that it found
        // nothing. A parameter at offset 4 with size 2 and address index 3 gives place 4 + 2 * 3 =
        // 10.
        if (place == kUnknownPlace) {
            BLK* blk = nullptr;
            BLKPRM* prm = nullptr;
            const int len = static_cast<int>(b.adrs.size());
            place = kNoPlace;
            if (m_blocks->findParam(b.midiType, adrs, &blk, &prm) && prm->rangeIndex < blk->ranges.size())
                place = prm->offset
                    + static_cast<long>(prm->size) * CEditorBlk::adrsIndex(adrs, len, blk->ranges[prm->rangeIndex]);
        }
        if (place != kNoPlace) {
            // The place must lie inside the block and the block inside the voice before a pointer
            // is made from them.
            if (place < 0 || place >= static_cast<long>(b.size) || b.offset + b.size > voiceSize)
                return false;
            *out = buffer + b.offset + place;
            *size = static_cast<int>(b.size - place);
            return true;
        }
    }
    return m_voices->voiceDataLocation(category, voice, adrs, out, size, nullptr);
}

// Marks the first address bytes a recogniser can accept. It must run again after either table
// changes, since matchRecogniser rejects by these marks before it looks at the table.
void CBulk::indexRecognisers()
{
    const auto index = [](const std::vector<HEADERCTR>& table, std::array<bool, 256>* first) {
        first->fill(false);
        for (const HEADERCTR& h : table) {
            // Malformed entries are left out by the same tests that matchRecogniser skips them
            // with.
            if (h.adrs.empty() || h.rangeLow.size() != h.adrs.size() || h.rangeHigh.size() != h.adrs.size()
                || h.numberPos >= h.adrs.size())
                continue;
            // With equal bounds the matcher compares with the address byte and not with the bound,
            // so the address byte is the one marked.
            if (h.rangeLow[0] == h.rangeHigh[0]) {
                (*first)[h.adrs[0]] = true;
            } else {
                for (int b = h.rangeLow[0]; b <= h.rangeHigh[0]; ++b)
                    (*first)[static_cast<std::size_t>(b)] = true;
            }
        }
    };
    index(m_headers, &m_headerFirst);
    index(m_hooters, &m_hooterFirst);
}

const HEADERCTR* CBulk::matchRecogniser(const std::vector<HEADERCTR>& table, const std::array<bool, 256>& firstBytes,
                                         const uint8_t* adrs, int len) const
{
    // Most dumps are data dumps that no recogniser can take.
    if (len < 1 || !firstBytes[adrs[0]])
        return nullptr;
    // The first entry in table order that fits wins, so the order of overlapping entries matters.
    for (const HEADERCTR& h : table) {
        if (static_cast<int>(h.adrs.size()) != len || h.rangeLow.size() != h.adrs.size()
            || h.rangeHigh.size() != h.adrs.size() || h.numberPos >= len)
            continue;
        bool match = true;
        for (int i = 0; match && i < len; ++i) {
            const std::size_t k = static_cast<std::size_t>(i);
            if (h.rangeLow[k] == h.rangeHigh[k])
                match = adrs[i] == h.adrs[k];
            else
                match = adrs[i] >= h.rangeLow[k] && adrs[i] <= h.rangeHigh[k];
        }
        if (match)
            return &h;
    }
    return nullptr;
}

// Checks the frame first, then sorts the dump: unframed data, a header that opens a voice, a
// footer that closes it, or data in between. Nothing is stored until checksum and lengths have
// passed.
void CBulk::storeReceivedBulk(const unsigned char* m, int length)
{
    if (m_state == kIdle || m_state == kSending || m_state == kSendingMulti || !m || length < 2)
        return;
    const MIDI_FRMT* f = lastDumpFormat();
    if (!f)
        return;
    // Every position below is checked against the first F7.
    int f7 = -1;
    const int scan = length < kMaxF7Scan ? length : kMaxF7Scan;
    if (scan > 1) {
        if (const void* at = std::memchr(m + 1, 0xF7, static_cast<std::size_t>(scan - 1)))
            f7 = static_cast<int>(static_cast<const unsigned char*>(at) - m);
    }
    if (f7 < 0) {
        latchError(&m_checksumError);
        return;
    }
    const bool hasChecksum = f->checksumStart != kMidiNoPosition;
    if (hasChecksum) {
        // The checksum byte stands just before the F7 and must cover at least one byte. With the
        // F7 at 20 and a start of 5, bytes 5 to 18 are summed and compared with byte 19.
        const int cs = f7 - 1;
        if (cs - static_cast<int>(f->checksumStart) < 1
            || CMidiCtrl::checksum(m + f->checksumStart, static_cast<int16_t>(cs - f->checksumStart)) != m[cs]) {
            latchError(&m_checksumError);
            return;
        }
    }
    const int len = f->adrsLen;
    const int dataStart = f->adrsPos + len;
    // With the address at 5, three bytes long, data starts at 8; an F7 at 20 and a checksum leave
    // 20 - 8 - 1 = 11 data bytes. A negative result means that the address itself runs into the
    // end.
    const int dataLen = f7 - dataStart - (hasChecksum ? 1 : 0);
    if (len <= 0 || dataLen < 0) {
        latchError(&m_countError);
        return;
    }
    // The count is two bytes, high byte first, and both must lie before the F7. Bytes 01 02 stand
    // for 258.
    if (f->byteCountPos != kMidiNoPosition
        && (f->byteCountPos + 1 >= f7 || dataLen != m[f->byteCountPos] * 256 + m[f->byteCountPos + 1])) {
        latchError(&m_countError);
        return;
    }
    const uint8_t* adrs = m + f->adrsPos;
    const uint8_t* data = m + dataStart;
    const uint16_t type = static_cast<uint16_t>(m_lastType);

    if (!m_framed) {
        bool stored = false;
        if (m_rcvCategory == 1 || m_rcvVoice == kNone) {
            stored = storeBlockImage(type, adrs, data, dataLen);
        } else {
            bool noBlock = false;
            // An address the voice has no place for is passed over and counts as handled; only a
            // wrong length is an error.
            stored = storeVoiceDump(m_rcvCategory, m_rcvVoice, adrs, data, dataLen, &noBlock) || noBlock;
        }
        if (!stored) {
            latchError(&m_countError);
            return;
        }
        m_phase = 3;
        m_ready = 1;
        return;
    }

    if (const HEADERCTR* h = matchRecogniser(m_headers, m_headerFirst, adrs, len)) {
        const uint16_t c = h->category;
        // The voice number is the distance from the range's low bound: address byte 45 with low
        // bound 40 is voice 5.
        const uint16_t v = static_cast<uint16_t>(adrs[h->numberPos] - h->rangeLow[h->numberPos]);
        // A voice whose footer never came is not kept half stored.
        if (m_phase == 1)
            rollbackVoice();
        // A second header for the voice just finished is a repeat and does not open that voice
        // again.
        m_repeat = c == m_doneCategory && v == m_doneVoice;
        m_dumpCount = 0;
        if (m_state == kRequestingCurrent) {
            m_editItem = -1;
            int item = -1;
            for (int i = 0; i < 3 && item < 0; ++i) {
                if (len >= 3 && std::memcmp(adrs, kCurrentItems[i], 3) == 0)
                    item = i;
            }
            if (item >= 0 && !m_repeat) {
                m_phase = 1;
                m_ready = 0;
                m_rcvCategory = c;
                m_rcvVoice = v;
                m_repeat = 0;
                m_editItem = item;
                // The instrument's current voice belongs to no stored bank or voice, so the edit
                // buffer's source is set to none.
                m_editBank = m_editVoice = kNone;
                if (m_owner)
                    m_owner->setEditBufferSource(static_cast<unsigned short>(item), kNone, kNone);
            } else if (item < 0) {
                m_phase = 0;
                m_ready = 0;
            }
        } else if (len == m_lastLen && std::memcmp(adrs, m_lastAdrs, static_cast<std::size_t>(len)) == 0
                   && !m_repeat) {
            m_phase = 1;
            m_ready = 0;
            m_rcvCategory = c;
            m_rcvVoice = v;
            m_repeat = 0;
        } else {
            // In phase 0 the following data dumps are counted but not stored, and with m_ready at
            // 0 no further request goes out.
            m_phase = 0;
            m_ready = 0;
        }
        return;
    }

    if (const HEADERCTR* h = matchRecogniser(m_hooters, m_hooterFirst, adrs, len)) {
        const uint16_t c = h->category;
        const uint16_t v = static_cast<uint16_t>(adrs[h->numberPos] - h->rangeLow[h->numberPos]);
        const int expected = m_state == kRequestingMulti
            ? kMultiDumpCount
            : (m_owner ? m_owner->blkAdrs().adrsCount(static_cast<unsigned int>(templateOf(c))) : 0);
        // A voice is accepted only with its full number of dumps. Too many fail just as too few
        // do, and the voice is rolled back.
        if (m_dumpCount != expected) {
            latchError(&m_numberError);
            return;
        }
        // The footer must name the voice its header opened. Only then are the stored bytes
        // committed and the next request released.
        if (m_phase == 1 && c == m_rcvCategory && v == m_rcvVoice && !m_repeat) {
            m_phase = 2;
            m_doneCategory = c;
            m_doneVoice = v;
            m_ready = 1;
            commitVoice();
            if (c > 12)
                loadVoiceToEditBuffer(c, v);
        } else {
            m_ready = 0;
        }
        return;
    }

    if (m_phase == 1) {
        bool noBlock = false;
        bool stored = storeVoiceDump(m_rcvCategory, m_rcvVoice, adrs, data, dataLen, &noBlock);
        // A dump that has no place in the voice is tried as a parameter block; one that fits
        // neither counts as stored.
        if (noBlock)
            stored = storeBlockImage(type, adrs, data, dataLen);
        if (!stored) {
            latchError(&m_countError);
            return;
        }
    }
    // Every data dump after a header counts, stored or not, because the footer compares the total.
    ++m_dumpCount;
}

void CBulk::stopBulkRequest()
{
    {
        QMutexLocker lock(&m_lock);
        m_state = kIdle;
        clearQueue();
        m_multipleMode = false;
    }
    // Only the voice still open is put back; voices whose footer has come were committed and stay
    // stored.
    rollbackVoice();
    disconnect();
}
