#include "CSimInstrument.h"

#include <CMidiCtrl.h>
#include <CPrmCtrl.h>

#include <cstring>

namespace {

constexpr uint8_t kMidiType = 0;
constexpr uint8_t kAlternateRequestHigh = 0x12;
constexpr uint8_t kRequestHigh = 0x0E;

} // namespace

struct CSimInstrument::Data {
    mutable std::recursive_mutex mutex;
    std::unique_ptr<CPrmCtrl> ctrl;
    bool loaded = false;
    Output output;
    uint8_t device = 0;
    Fault fault = Fault::None;
    int faultAt = 0;
    int dumpIndex = 0;
    int replyDelay = 0;
    // The voice a received header opened, until its footer.
    int frameCategory = -1;
    int frameVoice = -1;
    int requests = 0;
    int dumps = 0;
    int voices = 0;
    int changes = 0;
    int rejected = 0;
};

CSimInstrument::CSimInstrument()
    : d(std::make_unique<Data>())
{
}

CSimInstrument::~CSimInstrument() = default;

bool CSimInstrument::load(const QString& definitionPath)
{
    std::lock_guard<std::recursive_mutex> lock(d->mutex);
    d->ctrl = std::make_unique<CPrmCtrl>(nullptr);
    d->ctrl->setDeviceNumber(d->device);
    d->loaded = d->ctrl->load(definitionPath) != 0;
    return d->loaded;
}

bool CSimInstrument::loaded() const
{
    std::lock_guard<std::recursive_mutex> lock(d->mutex);
    return d->loaded;
}

void CSimInstrument::setOutput(Output output)
{
    std::lock_guard<std::recursive_mutex> lock(d->mutex);
    d->output = std::move(output);
}

void CSimInstrument::setDeviceNumber(uint8_t device)
{
    std::lock_guard<std::recursive_mutex> lock(d->mutex);
    d->device = device & 0x0F;
    if (d->ctrl)
        d->ctrl->setDeviceNumber(d->device);
}

uint8_t CSimInstrument::deviceNumber() const
{
    std::lock_guard<std::recursive_mutex> lock(d->mutex);
    return d->device;
}

void CSimInstrument::setFault(Fault fault, int at)
{
    std::lock_guard<std::recursive_mutex> lock(d->mutex);
    d->fault = fault;
    d->faultAt = at;
    d->dumpIndex = 0;
}

CSimInstrument::Fault CSimInstrument::fault() const
{
    std::lock_guard<std::recursive_mutex> lock(d->mutex);
    return d->fault;
}

void CSimInstrument::setReplyDelayMs(int ms)
{
    std::lock_guard<std::recursive_mutex> lock(d->mutex);
    d->replyDelay = ms < 0 ? 0 : ms;
}

int CSimInstrument::replyDelayMs() const
{
    std::lock_guard<std::recursive_mutex> lock(d->mutex);
    return d->fault == Fault::SlowReply ? d->replyDelay : 0;
}

int CSimInstrument::requestsAnswered() const
{
    std::lock_guard<std::recursive_mutex> lock(d->mutex);
    return d->requests;
}

int CSimInstrument::dumpsStored() const
{
    std::lock_guard<std::recursive_mutex> lock(d->mutex);
    return d->dumps;
}

int CSimInstrument::voicesStored() const
{
    std::lock_guard<std::recursive_mutex> lock(d->mutex);
    return d->voices;
}

int CSimInstrument::parameterChanges() const
{
    std::lock_guard<std::recursive_mutex> lock(d->mutex);
    return d->changes;
}

int CSimInstrument::rejectedMessages() const
{
    std::lock_guard<std::recursive_mutex> lock(d->mutex);
    return d->rejected;
}

void CSimInstrument::withMemory(const std::function<void(CPrmCtrl&)>& f)
{
    std::lock_guard<std::recursive_mutex> lock(d->mutex);
    if (d->ctrl)
        f(*d->ctrl);
}

QByteArray CSimInstrument::voice(int category, int voice)
{
    std::lock_guard<std::recursive_mutex> lock(d->mutex);
    uint32_t size = 0;
    uint8_t* p = d->ctrl ? d->ctrl->vceMem().voicePointer(category, voice, &size) : nullptr;
    return p ? QByteArray(reinterpret_cast<const char*>(p), static_cast<int>(size)) : QByteArray();
}

void CSimInstrument::fillVoices(uint32_t seed)
{
    std::lock_guard<std::recursive_mutex> lock(d->mutex);
    if (!d->ctrl)
        return;
    uint32_t x = seed ? seed : 1;
    const auto next = [&x]() {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        return static_cast<uint8_t>(x & 0x7F);
    };
    CVceMem& mem = d->ctrl->vceMem();
    for (int c = 0; c < mem.categoryCount(); ++c) {
        const VCEMEM_INFO* info = mem.category(c);
        for (int v = 0; info && v < static_cast<int>(info->voices.size()); ++v) {
            uint32_t size = 0;
            if (uint8_t* p = mem.voicePointer(c, v, &size)) {
                for (uint32_t i = 0; i < size; ++i)
                    p[i] = next();
            }
        }
    }
    CEditorBlk& blocks = d->ctrl->editorBlk();
    for (int b = 0; b < blocks.blockCount(); ++b) {
        for (uint8_t& byte : blocks.block(b)->curImage)
            byte = next();
    }
}

void CSimInstrument::emitMessage(const QByteArray& m)
{
    if (d->output && !m.isEmpty())
        d->output(m);
}

QByteArray CSimInstrument::dumpMessage(const uint8_t* adrs, const uint8_t* data, int dataLen)
{
    CMidiCtrl midi(d->ctrl.get());
    int n = 0;
    unsigned char* m = midi.buildMessage(kMidiType, adrs, data, static_cast<uint16_t>(dataLen), &n);
    QByteArray out = m ? QByteArray(reinterpret_cast<const char*>(m), n) : QByteArray();
    delete[] m;
    return out;
}

void CSimInstrument::emitDataDump(const uint8_t* adrs, const uint8_t* data, int dataLen)
{
    const int index = d->dumpIndex++;
    const bool hit = index == d->faultAt;
    if (hit && d->fault == Fault::MissingDump)
        return;
    QByteArray m;
    if (hit && d->fault == Fault::ShortDump && dataLen > 0)
        m = dumpMessage(adrs, data, dataLen - 1); // count and checksum agree with the short data
    else
        m = dumpMessage(adrs, data, dataLen);
    const MIDI_FRMT* f = d->ctrl->midiFormat().formatAt(d->ctrl->midiFormat().typeAt(kMidiType)->dump);
    if (hit && d->fault == Fault::WrongChecksum && m.size() >= 2) {
        m[m.size() - 2] = static_cast<char>((static_cast<uint8_t>(m[m.size() - 2]) + 1) & 0x7F);
    } else if (hit && d->fault == Fault::TruncatedDump && m.size() >= 3 && f) {
        // One data byte fewer than the count says; the checksum still fits.
        m.remove(m.size() - 3, 1);
        const int cs = static_cast<int>(m.size()) - 2;
        m[cs] = static_cast<char>(CMidiCtrl::checksum(reinterpret_cast<const unsigned char*>(m.constData())
                                                          + f->checksumStart,
                                                      static_cast<int16_t>(cs - f->checksumStart)));
    }
    emitMessage(m);
}

void CSimInstrument::receive(const unsigned char* m, int length)
{
    std::lock_guard<std::recursive_mutex> lock(d->mutex);
    if (!d->loaded || !m || length < 2 || m[0] != 0xF0 || m[length - 1] != 0xF7)
        return;
    // Identity request: F0 7E dd 06 01 F7.
    if (length == 6 && m[1] == 0x7E && m[3] == 0x06 && m[4] == 0x01) {
        if ((m[2] != 0x7F && m[2] != d->device) || d->fault == Fault::NoReply)
            return;
        QByteArray reply;
        reply.append(char(0xF0)).append(char(0x7E)).append(char(d->device)).append(char(0x06)).append(char(0x02));
        reply.append(reinterpret_cast<const char*>(CBulk::kIdentity), sizeof CBulk::kIdentity);
        reply.append(char(0xF7));
        emitMessage(reply);
        return;
    }
    const CMidiFormat& formats = d->ctrl->midiFormat();
    const MIDI_TYPE* t = formats.typeAt(kMidiType);
    if (!t)
        return;
    const MIDI_FRMT* kinds[3] = {formats.formatAt(t->request), formats.formatAt(t->dump), formats.formatAt(t->param)};
    for (int k = 0; k < 3; ++k) {
        const MIDI_FRMT* f = kinds[k];
        if (!f || f->headerLen <= 0 || length < f->headerLen + f->adrsLen + 1)
            continue;
        bool same = true;
        for (int i = 0; same && i < f->headerLen; ++i) {
            if (i == f->deviceNumPos)
                same = (m[i] & 0xF0) == (f->header[i] & 0xF0) && (m[i] & 0x0F) == d->device;
            else
                same = m[i] == f->header[i];
        }
        if (!same)
            continue;
        if (k == 0)
            answerRequest(m + f->adrsPos, f->adrsLen);
        else if (k == 1)
            storeDump(m, length);
        else
            storeParameterChange(m, length);
        return;
    }
    ++d->rejected;
}

void CSimInstrument::answerRequest(const unsigned char* requested, int len)
{
    if (d->fault == Fault::NoReply || len != 3)
        return;
    uint8_t adrs[3] = {requested[0], requested[1], requested[2]};
    // The alternate form names the request's high byte 12 and carries the
    // interval after the address.
    if (adrs[0] == kAlternateRequestHigh)
        adrs[0] = kRequestHigh;
    CBulk& bulk = d->ctrl->bulk();
    CVceMem& mem = d->ctrl->vceMem();
    const HEADERCTR* header = nullptr;
    for (const HEADERCTR& h : bulk.headers()) {
        bool match = h.adrs.size() == 3 && h.rangeLow.size() == 3 && h.rangeHigh.size() == 3;
        for (int i = 0; match && i < 3; ++i)
            match = h.rangeLow[i] == h.rangeHigh[i] ? adrs[i] == h.adrs[i]
                                                    : adrs[i] >= h.rangeLow[i] && adrs[i] <= h.rangeHigh[i];
        if (match) {
            header = &h;
            break;
        }
    }
    if (!header) {
        // A request for one block: its image as it is now.
        BLK* blk = nullptr;
        if (d->ctrl->editorBlk().findBlock(kMidiType, adrs, &blk)) {
            ++d->requests;
            emitDataDump(adrs, blk->curImage.data(), blk->memSize);
        }
        return;
    }
    const int c = header->category;
    const int v = adrs[header->numberPos] - header->rangeLow[header->numberPos];
    const VCEMEM_INFO* info = mem.category(c);
    if (!info)
        return;
    // A current voice is the edit buffer; its blocks are those of the
    // first bank of its kind.
    const VCEMEM_INFO* layout = info;
    for (int i = 0; info->current && i < mem.categoryCount(); ++i) {
        if (mem.category(i)->templ == info->templ && !mem.category(i)->blocks.empty()) {
            layout = mem.category(i);
            break;
        }
    }
    ++d->requests;
    emitMessage(dumpMessage(adrs, nullptr, 0));
    uint32_t size = 0;
    const uint8_t* voiceBytes = info->current ? nullptr : mem.voicePointer(c, v, &size);
    for (const VCEMEM_ADRS& b : layout->blocks) {
        if (voiceBytes) {
            if (b.offset + b.size <= size)
                emitDataDump(b.adrs.data(), voiceBytes + b.offset, static_cast<int>(b.size));
            continue;
        }
        BLK* blk = nullptr;
        if (d->ctrl->editorBlk().findBlock(b.midiType, b.adrs.data(), &blk))
            emitDataDump(b.adrs.data(), blk->curImage.data(), blk->memSize);
    }
    if (d->fault == Fault::MissingFooter)
        return;
    for (const HEADERCTR& h : bulk.hooters()) {
        if (h.category == c && h.adrs.size() == 3 && h.rangeLow.size() == 3) {
            uint8_t footer[3] = {h.adrs[0], h.adrs[1], h.adrs[2]};
            footer[h.numberPos] = static_cast<uint8_t>(h.rangeLow[h.numberPos] + v);
            emitMessage(dumpMessage(footer, nullptr, 0));
            break;
        }
    }
}

void CSimInstrument::storeDump(const unsigned char* m, int length)
{
    const CMidiFormat& formats = d->ctrl->midiFormat();
    const MIDI_FRMT* f = formats.formatAt(formats.typeAt(kMidiType)->dump);
    const int cs = length - 2;
    const int dataStart = f->adrsPos + f->adrsLen;
    const int dataLen = cs - dataStart;
    if (dataLen < 0 || f->byteCountPos + 1 >= cs || m[f->byteCountPos] * 256 + m[f->byteCountPos + 1] != dataLen
        || CMidiCtrl::checksum(m + f->checksumStart, static_cast<int16_t>(cs - f->checksumStart)) != m[cs]) {
        ++d->rejected;
        return;
    }
    const uint8_t* adrs = m + f->adrsPos;
    const uint8_t* data = m + dataStart;
    CBulk& bulk = d->ctrl->bulk();
    const auto match = [&](const std::vector<HEADERCTR>& table, int* c, int* v) {
        for (const HEADERCTR& h : table) {
            bool ok = h.adrs.size() == 3 && h.rangeLow.size() == 3 && h.rangeHigh.size() == 3;
            for (int i = 0; ok && i < 3; ++i)
                ok = h.rangeLow[i] == h.rangeHigh[i] ? adrs[i] == h.adrs[i]
                                                     : adrs[i] >= h.rangeLow[i] && adrs[i] <= h.rangeHigh[i];
            if (ok) {
                *c = h.category;
                *v = adrs[h.numberPos] - h.rangeLow[h.numberPos];
                return true;
            }
        }
        return false;
    };
    int c = 0, v = 0;
    if (dataLen == 0 && match(bulk.headers(), &c, &v)) {
        d->frameCategory = c;
        d->frameVoice = v;
        return;
    }
    if (dataLen == 0 && match(bulk.hooters(), &c, &v)) {
        if (c == d->frameCategory && v == d->frameVoice)
            ++d->voices;
        d->frameCategory = d->frameVoice = -1;
        return;
    }
    if (dataLen == 0)
        return; // a multiple-bulk frame
    CVceMem& mem = d->ctrl->vceMem();
    uint8_t* at = nullptr;
    int size = 0;
    if (d->frameCategory >= 0 && mem.voiceDataLocation(d->frameCategory, d->frameVoice, adrs, &at, &size, nullptr)) {
        if (size != dataLen) {
            ++d->rejected;
            return;
        }
        std::memcpy(at, data, static_cast<std::size_t>(size));
        ++d->dumps;
        return;
    }
    BLK* blk = nullptr;
    if (!d->ctrl->editorBlk().findBlock(kMidiType, adrs, &blk) || blk->memSize != dataLen) {
        ++d->rejected;
        return;
    }
    d->ctrl->editorBlk().setBlockData(kMidiType, adrs, data, dataLen);
    ++d->dumps;
}

void CSimInstrument::storeParameterChange(const unsigned char* m, int length)
{
    const CMidiFormat& formats = d->ctrl->midiFormat();
    const MIDI_FRMT* f = formats.formatAt(formats.typeAt(kMidiType)->param);
    const int dataStart = f->adrsPos + f->adrsLen;
    const int dataLen = length - 1 - dataStart;
    uint8_t* at = nullptr;
    uint8_t size = 0;
    if (dataLen <= 0 || !d->ctrl->editorBlk().paramData(kMidiType, m + f->adrsPos, &at, &size) || size != dataLen) {
        ++d->rejected;
        return;
    }
    std::memcpy(at, m + dataStart, size);
    ++d->changes;
}
