/*
 * Packs the stored voices of the controller into one contiguous image and copies such an image
 * back. fileSize and eachVoice select categories by the same test, so the size from one fits the
 * offsets from the other. Loading fills only the caller's buffer; applyToMemory is the separate
 * step that changes the voices.
 */
#include "SessionImage.h"

#if !CORLISS_HAS_LIBRARY_FILE

#include "CPrmCtrl.h"

#include <cstring>
#include <vector>

namespace {
bool stored(const VCEMEM_INFO* c)
{
    return c && c->edit && !c->current;
}

// Calls visit(voice bytes, place in the image) for every stored voice, in
// image order.
template <class Visit>
void eachVoice(CPrmCtrl* ctrl, Visit visit)
{
    std::size_t at = 0;
    for (int i = 0; i < ctrl->categoryCount(); ++i) {
        const VCEMEM_INFO* c = ctrl->categoryRecord(i);
        if (!stored(c))
            continue;
        // The offset advances even past a skipped voice, so later ones keep their places: with a
        // voiceSize of 100, voice 2 of the first stored category is at 200 whether or not voice 1
        // had data.
        for (int v = 0; v < c->voiceCount; ++v, at += c->voiceSize) {
            uint32_t n = 0;
            uint8_t* data = ctrl->voiceData(i, v, &n);
            if (data && n == c->voiceSize)
                visit(data, at, n);
        }
    }
}
} // namespace

SessionImage::SessionImage(CPrmCtrl* controller, const QString&)
    : m_ctrl(controller)
{
}

int SessionImage::fileSize() const
{
    long total = 0;
    for (int i = 0; m_ctrl && i < m_ctrl->categoryCount(); ++i) {
        const VCEMEM_INFO* c = m_ctrl->categoryRecord(i);
        if (stored(c))
            total += static_cast<long>(c->voiceSize) * c->voiceCount;
    }
    return static_cast<int>(total);
}

bool SessionImage::saveToStream(QDataStream& s)
{
    const int size = fileSize();
    // The vector starts zeroed, so a voice that eachVoice skips is written as zeros.
    std::vector<char> image(static_cast<std::size_t>(size));
    eachVoice(m_ctrl, [&](const uint8_t* voice, std::size_t at, uint32_t n) { std::memcpy(image.data() + at, voice, n); });
    s << static_cast<quint32>(size);
    return s.writeRawData(image.data(), size) == size && s.status() == QDataStream::Ok;
}

bool SessionImage::loadFromStream(QDataStream& s, uint8_t* out)
{
    quint32 length = 0;
    s >> length;
    const int size = fileSize();
    if (s.status() != QDataStream::Ok || length != static_cast<quint32>(size))
        return false;
    return s.readRawData(reinterpret_cast<char*>(out), size) == size;
}

bool SessionImage::applyToMemory(const uint8_t* data)
{
    // Offsets come from the categories as they are now, so data must hold fileSize() bytes laid
    // out for the same categories.
    eachVoice(m_ctrl, [&](uint8_t* voice, std::size_t at, uint32_t n) { std::memcpy(voice, data + at, n); });
    return true;
}

#endif
