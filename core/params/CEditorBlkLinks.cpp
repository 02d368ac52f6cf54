// The memory map's side of the initial-data links: applying a selector's
// data set to the parameters that depend on it.

#include "CEditorBlk.h"

#include "CMidiFormat.h"
#include "CPrmCtrl.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int kMaxAdrsLen = 16;

// A target's address for a source address: the mask keeps what the target
// takes from its source, the OR bits supply the rest.
bool targetAddress(const INITADRS_DATA& t, const uint8_t* source, int sourceLen, int targetLen,
                   uint8_t* out)
{
    if (targetLen <= 0 || targetLen > kMaxAdrsLen
        || t.andMask.size() < static_cast<std::size_t>(targetLen)
        || t.orBits.size() < static_cast<std::size_t>(targetLen))
        return false;
    for (int i = 0; i < targetLen; ++i) {
        const uint8_t s = i < sourceLen ? source[i] : 0;
        out[i] = static_cast<uint8_t>((s & t.andMask[i]) | t.orBits[i]);
    }
    return true;
}

} // namespace

bool CEditorBlk::applyItemDefinition(const Located& at, const INITDATAITEM& item)
{
    BLKPRM& prm = *at.prm;
    // An item may shrink a parameter, not grow it past the room its
    // definition line laid out.
    if (item.size == 0 || item.size > prm.layoutSize || item.minimum.size() < item.size
        || item.maximum.size() < item.size)
        return false;
    const std::size_t x = at.index;
    prm.size = item.size;
    std::memcpy(prm.minimum.data() + item.size * x, item.minimum.data(), item.size);
    std::memcpy(prm.maximum.data() + item.size * x, item.maximum.data(), item.size);
    prm.assignStyles[x] = static_cast<int16_t>(item.assignStyle);
    prm.dispStyles[x] = static_cast<int16_t>(item.dispStyle);
    prm.names.set(at.index, item.name);
    return true;
}

bool CEditorBlk::applyLinkItem(uint16_t midiType, const uint8_t* target, const INITDATAITEM& item,
                               int transmitIt)
{
    Located at;
    if (!locate(midiType, target, &at) || !applyItemDefinition(at, item))
        return false;
    // The target's range, texts and perhaps value change with its source:
    // its observers must read it again, as after a write of its own.
    if (m_owner && adrsLen(midiType) == 3)
        m_owner->addPending({target[0], target[1], target[2]});
    uint8_t* current = at.blk->curImage.data() + at.place;
    if (!item.value.empty() && item.value[0] != kKeepValue) {
        std::memcpy(current, item.value.data(), item.size);
        std::memcpy(at.blk->initImage.data() + at.place, item.value.data(), item.size);
        if (transmitIt)
            return transmit(at.blk->midiFormat, target, item.value.data(), item.size);
        return true;
    }
    if (item.size == 1) {
        const uint8_t clamped = std::min(std::max(current[0], item.minimum[0]), item.maximum[0]);
        if (clamped != current[0])
            current[0] = clamped;
    }
    // A kept drum-key wave number still reaches the instrument.
    if (transmitIt && adrsLen(midiType) >= 3 && target[0] == 0x47 && target[2] == 0x06)
        return transmit(at.blk->midiFormat, target, current, item.size);
    return true;
}

template <typename Apply>
bool CEditorBlk::forEachLinkTarget(uint16_t midiType, const uint8_t* adrs, const uint8_t* data, int size,
                                   uint16_t link, Apply apply)
{
    if (link == kNoLink)
        return false;
    const INITADRS* targets = nullptr;
    const INITDATA* set = nullptr;
    if (!m_links.lookup(*this, midiType, adrs, data, size, link, &targets, &set))
        return true;
    const int sourceLen = adrsLen(midiType);
    uint8_t target[kMaxAdrsLen];
    // A data set with fewer items than targets leaves the others alone.
    for (std::size_t k = 0; k < targets->targets.size() && k < set->items.size(); ++k) {
        const INITADRS_DATA& t = targets->targets[k];
        if (targetAddress(t, adrs, sourceLen, adrsLen(t.midiType), target))
            apply(t.midiType, target, set->items[k], set->transmit);
    }
    return true;
}

bool CEditorBlk::applyLinkValues(uint16_t midiType, const uint8_t* adrs, const uint8_t* data,
                                 int size, uint16_t link)
{
    return forEachLinkTarget(midiType, adrs, data, size, link,
                             [this](uint16_t type, const uint8_t* target, const INITDATAITEM& item, int transmit) {
                                 applyLinkItem(type, target, item, transmit);
                             });
}

bool CEditorBlk::applyInitLinks(uint16_t midiType, const uint8_t* adrs, const uint8_t* data,
                                int size, uint16_t link)
{
    return forEachLinkTarget(midiType, adrs, data, size, link,
                             [this](uint16_t type, const uint8_t* target, const INITDATAITEM& item, int) {
                                 Located at;
                                 if (locate(type, target, &at))
                                     applyItemDefinition(at, item);
                             });
}

void CEditorBlk::applyAllInitLinks()
{
    uint8_t data[256];
    for (BLK& blk : m_blocks) {
        const uint16_t type = static_cast<uint16_t>(blk.midiType);
        const int len = adrsLen(type);
        if (!len)
            continue;
        for (std::size_t p = 0; p < blk.params.size(); ++p) {
            if (blk.params[p].link == kNoLink || blk.params[p].rangeIndex >= blk.ranges.size())
                continue;
            // Copies: applying a link may rewrite this very record.
            const uint16_t link = blk.params[p].link;
            AdrsBytes a = blk.params[p].adrs;
            const BLKADRINFO& r = blk.ranges[blk.params[p].rangeIndex];
            auto applyAt = [&]() {
                const uint8_t size = readParamData(type, a.data(), data);
                if (size)
                    applyInitLinks(type, a.data(), data, size, link);
            };
            bool repeated = false;
            for (int i = len - 1; i >= 0; --i) {
                if (r.repeatLow[i] == r.repeatHigh[i])
                    continue;
                repeated = true;
                // The address keeps the last value of each swept byte.
                for (int v = r.repeatLow[i]; v <= r.repeatHigh[i]; ++v) {
                    a[i] = static_cast<uint8_t>(v);
                    applyAt();
                }
            }
            if (!repeated)
                applyAt();
        }
    }
}
