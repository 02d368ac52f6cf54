// The bulk engine's send side: every message of a transfer is prepared in
// the queue first, and the caller's timer sends one per step.

#include "CBulk.h"

#include "CMidiCtrl.h"
#include "CPrmCtrl.h"

#include <QPointer>

#include <cstring>
#include <vector>

namespace {

// A report kept back until the outermost ReportScope of its thread ends. The QPointer turns null
// if the CBulk is destroyed in the meantime, and the report is then dropped.
struct HeldReport {
    QPointer<CBulk> bulk;
    int percent;
    int segment;
    int lost; // above 0: an error report
};

// Both are per thread, so a scope on one thread neither delays nor emits the reports of another.
thread_local int t_reportScopes = 0;
thread_local std::vector<HeldReport> t_heldReports;

} // namespace

// Methods that hold m_lock while they report declare a scope before their QMutexLocker. Locals are
// destroyed in reverse order, so that lock is released before the scope emits.
CBulk::ReportScope::ReportScope()
{
    ++t_reportScopes;
}

CBulk::ReportScope::~ReportScope()
{
    // A nested scope, such as the one of sendVoiceBulk inside sendMultiBulk, only counts down; its
    // reports wait until the outer call is done.
    if (--t_reportScopes > 0)
        return;
    // Taken out first: a receiver may start the next transfer from here.
    std::vector<HeldReport> held;
    held.swap(t_heldReports);
    for (const HeldReport& r : held) {
        if (r.bulk && r.lost > 0)
            emit r.bulk->bulkSendErrorOccurred(r.lost);
        else if (r.bulk)
            emit r.bulk->bulkSendProgressChanged(r.percent, r.segment);
    }
}

void CBulk::reportSendProgress(int percent, int segment)
{
    // Stored at once even when the signal is held, so a receiver that asks sendProgress() gets the
    // latest value, which can be newer than the one its signal carries.
    m_sendProgress = percent;
    if (t_reportScopes > 0)
        t_heldReports.push_back({this, percent, segment, 0});
    else
        emit bulkSendProgressChanged(percent, segment);
}

// A held report with lost at 0 goes out as progress, so lostMessages must be above 0 to reach
// receivers as an error.
void CBulk::reportSendError(int lostMessages)
{
    m_sendProgress = 0;
    if (t_reportScopes > 0)
        t_heldReports.push_back({this, 0, 0, lostMessages});
    else
        emit bulkSendErrorOccurred(lostMessages);
}

// Finds losses by comparing the owner's failure counter with the value startSending kept: 41 at
// the start and 43 now means 2 lost messages. Without an owner the counter reads as 0. On a loss
// the whole transfer is dropped, so a caller that gets true must not go on with the queue.
bool CBulk::sendFailed()
{
    const uint64_t now = m_owner ? m_owner->sendFailures(0) : 0;
    if (now == m_failuresAtStart)
        return false;
    const uint64_t lost = now - m_failuresAtStart;
    qWarning("CBulk: the send is stopped: the MIDI output did not take %llu of its messages",
             static_cast<unsigned long long>(lost));
    clearQueue();
    m_sendPos = 0;
    m_state = kIdle;
    // The signal carries an int, so a larger count is capped instead of wrapping to a negative
    // number.
    reportSendError(lost > uint64_t(INT32_MAX) ? INT32_MAX : static_cast<int>(lost));
    return true;
}

// Steps each byte whose rangeLow is below its rangeHigh, last byte first, one byte after the other
// and not as nested loops. With adrs and low 00 00 and high 01 02, fn sees 00 00, 00 01, 00 02, 00
// 02, 01 02. The first false from fn ends the walk and is returned.
bool CBulk::forEachAddress(const BULK_ADRS& entry, const std::function<bool(const uint8_t*)>& fn)
{
    const std::size_t len = entry.adrs.size();
    // An entry without complete ranges stands for its single address. The size check also keeps
    // the indexing below inside both range vectors.
    if (len == 0 || entry.rangeLow.size() < len || entry.rangeHigh.size() < len)
        return fn(entry.adrs.data());
    if (std::equal(entry.rangeLow.begin(), entry.rangeLow.begin() + static_cast<long>(len), entry.rangeHigh.begin()))
        return fn(entry.adrs.data());
    // One copy: a stepped byte keeps its last value while earlier bytes step.
    BulkBytes a = entry.adrs;
    for (std::size_t k = len; k-- > 0;) {
        if (entry.rangeLow[k] >= entry.rangeHigh[k])
            continue;
        // The counter is an int because a uint8_t would wrap from 255 to 0 and never pass a
        // rangeHigh of 255.
        for (int v = entry.rangeLow[k]; v <= entry.rangeHigh[k]; ++v) {
            a[k] = static_cast<uint8_t>(v);
            if (!fn(a.data()))
                return false;
        }
    }
    return true;
}

// Takes ownership of bytes, which must come from new[]: QByteArray makes its own copy and the
// buffer is freed on both paths. A null or empty message adds nothing to the queue.
void CBulk::appendMessage(unsigned char* bytes, int length)
{
    if (!bytes || length <= 0) {
        delete[] bytes;
        return;
    }
    MidiMessage m;
    m.length = static_cast<uint32_t>(length);
    m.bytes = QByteArray(reinterpret_cast<const char*>(bytes), length);
    delete[] bytes;
    m_queue.append(m);
}

// The message is built from the address bytes alone, with type 0 and no data. An empty address
// means there is nothing to queue, which is not an error.
void CBulk::queueControlMessage(uint16_t /*midiType*/, const BulkBytes& adrs)
{
    if (adrs.empty())
        return;
    CMidiCtrl midi(m_owner);
    int n = 0;
    unsigned char* m = midi.buildMessage(0, adrs.data(), nullptr, 0, &n);
    // Once set, the flag stays set until clearQueue, so a single refused message makes
    // startSending turn down the whole transfer.
    m_builderRefused = m_builderRefused || midi.refused();
    appendMessage(m, n);
}

// An index outside m_editSel queues nothing. An overrideValue of 65535 or more keeps the stored
// data; a lower one replaces the data of program messages only.
void CBulk::queueEditBufferSelection(int index, unsigned int overrideValue)
{
    if (index < 0 || index >= static_cast<int>(m_editSel.size()))
        return;
    for (const EDITBUFFSEL_DATA& d : m_editSel[static_cast<std::size_t>(index)].data) {
        QByteArray data(reinterpret_cast<const char*>(d.data.data()), static_cast<int>(d.data.size()));
        const MIDI_TYPE* t = m_formats ? m_formats->typeAt(d.midiType) : nullptr;
        const MIDI_FRMT* f = t ? m_formats->formatAt(static_cast<int8_t>(t->param)) : nullptr;
        if (f && f->kind == kMidiKindProgram && overrideValue < 65535) {
            // The override is the voice number, 16 bits low byte first.
            data = QByteArray(d.dataLength, '\0');
            // Voice 300 is 0x012C, so the data become 2C 01; with a dataLength of 1 only 2C is
            // sent.
            if (d.dataLength > 0)
                data[0] = static_cast<char>(overrideValue & 0xFF);
            if (d.dataLength > 1)
                data[1] = static_cast<char>((overrideValue >> 8) & 0xFF);
        }
        CMidiCtrl midi(m_owner);
        midi.startCollecting();
        midi.sendParam(static_cast<int16_t>(d.midiType), d.adrs.data(),
                       reinterpret_cast<const unsigned char*>(data.constData()),
                       static_cast<uint16_t>(data.size()), d.valueIndex);
        int n = 0;
        unsigned char* m = midi.collected(&n);
        m_builderRefused = m_builderRefused || midi.refused();
        appendMessage(m, n);
    }
}

// m_editSelMode decides which number indexes the selection table: the item in mode 0, the category
// in mode 1. Other modes queue no selection.
void CBulk::queueSelectionFor(int item, int category, unsigned int overrideValue)
{
    if (m_editSelMode == 0)
        queueEditBufferSelection(item, overrideValue);
    else if (m_editSelMode == 1)
        queueEditBufferSelection(category, overrideValue);
}

bool CBulk::queueDump(uint16_t midiType, const uint8_t* adrs, const uint8_t* data, int dataLen)
{
    // The length is handed on as 16 bits, so a larger one is refused here before the cast could
    // cut it.
    if (dataLen < 0 || dataLen > 0xFFFF)
        return false;
    CMidiCtrl midi(m_owner);
    int n = 0;
    unsigned char* m = midi.buildMessage(static_cast<int16_t>(midiType), adrs, data, static_cast<uint16_t>(dataLen), &n);
    m_builderRefused = m_builderRefused || midi.refused();
    if (!m)
        return false;
    appendMessage(m, n);
    return true;
}

// Callers such as sendVoiceBulk already hold m_lock here, so the mutex has to be recursive. The
// refusal flag is reset too, so this must run before the first message of a transfer is built, not
// after.
void CBulk::clearQueue()
{
    QMutexLocker lock(&m_lock);
    m_queue.clear();
    m_sendPos = 0;
    m_builderRefused = false;
}

// Call this once the queue is complete. It sends the first message itself and leaves the rest to
// later steps. True means the transfer was begun, even when an empty queue or a lost first message
// has already ended it.
bool CBulk::startSending()
{
    if (m_builderRefused) {
        qWarning("CBulk: a dump was not sent: the builder refused one of its messages");
        refuseSend();
        return false;
    }
    m_state = kSending;
    m_sendPos = 0;
    // Read before the first send, so that sendFailed counts only losses that come after this
    // point.
    m_failuresAtStart = m_owner ? m_owner->sendFailures(0) : 0;
    sendQueuedMessages();
    return true;
}

void CBulk::refuseSend()
{
    clearQueue();
    m_state = kIdle;
    reportSendProgress(0, 0);
}

bool CBulk::sendVoiceBulk(int category, int voice)
{
    ReportScope reports;
    QMutexLocker lock(&m_lock);
    // This exit comes before clearQueue, so a transfer already under way is left as it is.
    if (!m_blocks || !m_voices)
        return false;
    clearQueue();
    const int t = templateOf(category);
    // The selection goes to the front of the queue, before it is known whether the item exists;
    // refuseSend removes it again if not.
    queueSelectionFor(t, category, static_cast<unsigned int>(voice));
    const BULKOUTITEM* item = currentItem(t);
    if (!item || !m_voices->category(category)) {
        refuseSend();
        return false;
    }
    if (item->controlMessages)
        queueControlMessage(item->header.midiType, item->header.adrs);
    // The voice's blocks, then its parameter changes: a voice goes whole or
    // not at all, so the first failed lookup cancels the transfer.
    const auto dumpOf = [&](const BULK_ADRS& e, bool asChange) {
        const int len = m_formats ? m_formats->adrsLen(e.midiType) : 0;
        return forEachAddress(e, [&](const uint8_t* a) {
            BLK* blk = nullptr;
            BLKPRM* prm = nullptr;
            uint8_t* data = nullptr;
            int size = 0;
            if (!m_blocks->findParam(e.midiType, a, &blk, &prm)
                || !m_voices->findVoiceAddress(category, voice, a, &data, &size, nullptr, true, len))
                return false;
            if (!asChange)
                return queueDump(blk->midiFormat, a, data, size);
            // A parameter change carries just the parameter's own prm->size bytes, while a dump
            // takes all the bytes that findVoiceAddress offers.
            CMidiCtrl midi(m_owner);
            midi.startCollecting();
            midi.sendParam(static_cast<int16_t>(blk->midiFormat), a, data, prm->size);
            int n = 0;
            unsigned char* m = midi.collected(&n);
            m_builderRefused = m_builderRefused || midi.refused();
            if (!m)
                return false;
            appendMessage(m, n);
            return true;
        });
    };
    for (const BULK_ADRS& e : item->entries) {
        if (!dumpOf(e, false)) {
            refuseSend();
            return false;
        }
    }
    // The closing message comes before the parameter changes, so those follow the framed dump
    // instead of being part of it.
    if (item->controlMessages)
        queueControlMessage(item->hooter.midiType, item->hooter.adrs);
    for (const BULK_ADRS& e : item->paramChanges) {
        if (!dumpOf(e, true)) {
            refuseSend();
            return false;
        }
    }
    return startSending();
}

bool CBulk::sendMultiBulk()
{
    ReportScope reports;
    QMutexLocker lock(&m_lock);
    const bool sent = sendVoiceBulk(0, 0);
    // startSending may already have ended the transfer and left the state idle. Only a running one
    // is marked as multi, which makes its last step set the mutes and solos of the parts again.
    if (sent && m_state == kSending)
        m_state = kSendingMulti;
    return sent;
}

// Works like sendVoiceBulk but takes the data from the curImage of the blocks, not from a stored
// voice, and has no parameter changes.
bool CBulk::sendEditBufferBulk(int item, int category)
{
    ReportScope reports;
    QMutexLocker lock(&m_lock);
    if (!m_blocks)
        return false;
    clearQueue();
    m_segmentEnds.clear();
    m_editItem = item;
    queueSelectionFor(item, category, m_editVoice);
    const BULKOUTITEM* it = currentItem(item);
    if (!it) {
        refuseSend();
        return false;
    }
    if (it->controlMessages)
        queueControlMessage(it->header.midiType, it->header.adrs);
    for (const BULK_ADRS& e : it->entries) {
        const bool ranged = e.rangeLow != e.rangeHigh;
        const int len = static_cast<int>(e.adrs.size());
        const bool ok = forEachAddress(e, [&](const uint8_t* a) {
            BLK* blk = nullptr;
            BLKPRM* prm = nullptr;
            if (!m_blocks->findParam(e.midiType, a, &blk, &prm) || prm->rangeIndex >= blk->ranges.size())
                return false;
            // A ranged entry adds one step per index: offset 4, step 32 and index 2 give 68. An
            // entry without a range reads at the parameter's offset alone.
            long at = prm->offset;
            if (ranged)
                at += static_cast<long>(blk->ranges[prm->rangeIndex].step)
                    * CEditorBlk::adrsIndex(a, len, blk->ranges[prm->rangeIndex]);
            // The whole line must lie inside the image: from 68 in an image of 100 bytes, 32 bytes
            // just fit and 33 are refused.
            if (blk->lineCount < 0 || at < 0 || at + blk->lineCount > static_cast<long>(blk->curImage.size()))
                return false;
            return queueDump(blk->midiFormat, a, blk->curImage.data() + at, blk->lineCount);
        });
        if (!ok) {
            refuseSend();
            return false;
        }
    }
    if (it->controlMessages)
        queueControlMessage(it->hooter.midiType, it->hooter.adrs);
    return startSending();
}

// First of three steps: this one clears and opens the queue, queueImportDump adds the dumps, and
// finishImportVoice closes the queue and starts sending. count is written only on success.
bool CBulk::beginImportVoice(const uint8_t* data, int category, unsigned int table, int* count)
{
    clearQueue();
    m_segmentEnds.clear();
    const int t = templateOf(category);
    const BULKOUTITEM* it = currentItem(t);
    if (!data || !m_owner || !m_blocks || !it) {
        refuseSend();
        return false;
    }
    *count = m_owner->blkAdrs().adrsCount(table);
    // 65535 means no override, so the selection goes out with its stored data.
    queueSelectionFor(t, category, 65535);
    if (it->controlMessages)
        queueControlMessage(it->header.midiType, it->header.adrs);
    return true;
}

// Reads at *data and moves it past what was used: with an offset of 2 and a lineCount of 8 the
// dump starts 2 bytes on and the pointer ends 10 bytes on.
bool CBulk::queueImportDump(uint16_t midiType, const uint8_t* adrs, const uint8_t** data)
{
    const int len = m_formats ? m_formats->adrsLen(midiType) : 0;
    if (!adrs || len <= 0 || len > 128)
        return false;
    uint8_t a[128];
    // mapDuplicateAddress rewrites the address in place, so it gets a copy and the caller's bytes
    // stay as they are.
    std::memcpy(a, adrs, static_cast<std::size_t>(len));
    if (m_voices)
        m_voices->mapDuplicateAddress(midiType, a, len, true);
    BLK* blk = nullptr;
    BLKPRM* prm = nullptr;
    if (!m_blocks->findParam(midiType, a, &blk, &prm) || blk->lineCount < 0)
        return false;
    *data += prm->offset;
    if (!queueDump(static_cast<uint16_t>(blk->midiType), a, *data, blk->lineCount))
        return false;
    *data += blk->lineCount;
    return true;
}

bool CBulk::finishImportVoice(int category)
{
    const BULKOUTITEM* it = currentItem(templateOf(category));
    if (it && it->controlMessages)
        queueControlMessage(it->hooter.midiType, it->hooter.adrs);
    return startSending();
}

// Outside multiple mode one call is a complete transfer. Between sendMultipleHeader and
// sendMultipleFooter it only appends its bank to the queue and notes where the bank ends.
void CBulk::sendUserVoiceBulk(int bank)
{
    ReportScope reports;
    QMutexLocker lock(&m_lock);
    if (bank < 0 || bank >= bulkOutListSize() || !m_blocks || !m_voices)
        return;
    if (!m_multipleMode) {
        clearQueue();
        if (hasMultipleHeader(bank))
            queueControlMessage(m_multipleHeaders[static_cast<std::size_t>(bank)].midiType,
                                m_multipleHeaders[static_cast<std::size_t>(bank)].adrs);
    }
    for (uint8_t number : m_outList[static_cast<std::size_t>(bank)].items) {
        if (number >= m_outItems.size())
            continue;
        const BULKOUTITEM& item = m_outItems[number];
        int voice = 0;
        BulkBytes a = item.header.adrs;
        BulkBytes b = item.hooter.adrs;
        const BulkBytes& low = item.header.rangeLow;
        const BulkBytes& high = item.header.rangeHigh;
        const std::size_t len = a.size();
        if (len == 0 || low.size() < len || high.size() < len || b.size() < len)
            continue;
        const auto oneVoice = [&]() {
            if (item.controlMessages)
                queueControlMessage(item.header.midiType, a);
            for (const BULK_ADRS& e : item.entries) {
                const int elen = m_formats ? m_formats->adrsLen(e.midiType) : 0;
                forEachAddress(e, [&](const uint8_t* adrs) {
                    BLK* blk = nullptr;
                    BLKPRM* prm = nullptr;
                    uint8_t* data = nullptr;
                    int size = 0;
                    // A bank goes on past an address it cannot dump.
                    if (m_blocks->findParam(e.midiType, adrs, &blk, &prm)
                        && m_voices->findVoiceAddress(item.libCategory, voice, adrs, &data, &size, nullptr, false,
                                                      elen))
                        queueDump(blk->midiFormat, adrs, data, size);
                    return true;
                });
            }
            if (item.controlMessages)
                queueControlMessage(item.hooter.midiType, b);
            // Counts on even when some addresses gave no dump, so the voice number stays in line
            // with the stepped header address.
            ++voice;
        };
        if (low == high) {
            a[len - 1] = low[len - 1];
            b[len - 1] = low[len - 1];
            oneVoice();
            continue;
        }
        for (std::size_t k = len; k-- > 0;) {
            if (low[k] >= high[k])
                continue;
            for (int v = low[k]; v <= high[k]; ++v) {
                // Header and footer step together: a last byte from 00 to 1F gives 32 voices,
                // numbered 0 to 31.
                a[k] = static_cast<uint8_t>(v);
                b[k] = static_cast<uint8_t>(v);
                oneVoice();
            }
        }
    }
    if (m_multipleMode) {
        // An end is the queue length after the bank: a header and 10 messages, then a bank of 20,
        // give 11 and 31.
        m_segmentEnds.push_back(static_cast<int>(m_queue.size()));
        return;
    }
    if (hasMultipleFooter(bank))
        queueControlMessage(m_multipleFooters[static_cast<std::size_t>(bank)].midiType,
                            m_multipleFooters[static_cast<std::size_t>(bank)].adrs);
    m_segmentEnds.clear();
    startSending();
}

void CBulk::sendMultipleHeader()
{
    QMutexLocker lock(&m_lock);
    clearQueue();
    m_segmentEnds.clear();
    m_multipleMode = true;
    // Without a multiple header 0 the banks go unframed.
    if (hasMultipleHeader(0))
        queueControlMessage(m_multipleHeaders[0].midiType, m_multipleHeaders[0].adrs);
}

void CBulk::sendMultipleFooter()
{
    ReportScope reports;
    QMutexLocker lock(&m_lock);
    if (hasMultipleFooter(0))
        queueControlMessage(m_multipleFooters[0].midiType, m_multipleFooters[0].adrs);
    m_multipleMode = false;
    startSending();
}

// Sends one message per call and returns true while it did so; false means the transfer ended, was
// stopped or was not running. Sent messages stay in the queue, and m_sendPos marks the next one.
bool CBulk::sendQueuedMessages()
{
    ReportScope reports;
    QMutexLocker lock(&m_lock);
    const int n = static_cast<int>(m_queue.size());
    if ((m_state == kSendingMulti || m_state == kSending) && m_sendPos < n) {
        const MidiMessage& m = m_queue[m_sendPos];
        CMidiCtrl midi(m_owner);
        midi.send(reinterpret_cast<const unsigned char*>(m.bytes.constData()), static_cast<int>(m.length));
        ++m_sendPos;
        if (sendFailed())
            return false;
        if (!m_multipleMode || m_segmentEnds.empty()) {
            // Of three messages the first reports 33 and the second 66. The third comes to 100 and
            // is left out, because 100 is reported by the later step that finds the queue used up.
            const int p = static_cast<int>(static_cast<double>(m_sendPos) / n * 100.0);
            if (p < 100)
                reportSendProgress(p, 0);
        } else if (m_sendPos < n) {
            // Messages past the last segment end (the footer) report nothing.
            for (std::size_t s = 0; s < m_segmentEnds.size(); ++s) {
                if (m_segmentEnds[s] <= m_sendPos)
                    continue;
                const int lower = s == 0 ? 0 : m_segmentEnds[s - 1];
                const int p =
                    static_cast<int>(static_cast<double>(m_sendPos - lower) / (m_segmentEnds[s] - lower) * 100.0);
                if (p < 100)
                    reportSendProgress(p, static_cast<int>(s));
                break;
            }
        }
        return true;
    }
    // A refusal of a message that went on another thread shows only now.
    if ((m_state == kSendingMulti || m_state == kSending) && sendFailed())
        return false;
    m_queue.clear();
    m_sendPos = 0;
    if (m_state == kSendingMulti && m_owner) {
        for (unsigned int part = 0; part < 16; ++part) {
            m_owner->setPartMute(part, m_owner->isPartMuted(static_cast<int>(part)), true);
            m_owner->setPartSolo(part, m_owner->isPartSoloed(static_cast<int>(part)), true);
        }
    }
    if (m_state != kSendingMulti && m_state != kSending) {
        reportSendProgress(0, 0);
        return false;
    }
    // The state is idle before the held 100 goes out, so a receiver finds the engine free for the
    // next transfer.
    m_state = kIdle;
    reportSendProgress(100, static_cast<int>(m_segmentEnds.size()));
    return false;
}

int CBulk::sendProgress() const
{
    QMutexLocker lock(&m_lock);
    return m_sendProgress;
}

int CBulk::queueLength() const
{
    QMutexLocker lock(&m_lock);
    return static_cast<int>(m_queue.size());
}

// Returns the messages by value, so the caller can go through them without the lock while the
// queue changes.
QVector<CBulk::MidiMessage> CBulk::queuedMessages() const
{
    QMutexLocker lock(&m_lock);
    return m_queue;
}

int CBulk::segmentCount() const
{
    QMutexLocker lock(&m_lock);
    return static_cast<int>(m_segmentEnds.size());
}
