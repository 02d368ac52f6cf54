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
    std::vector<char> image(static_cast<std::size_t>(size));
    char* at = image.data();
    for (int i = 0; i < m_ctrl->categoryCount(); ++i) {
        const VCEMEM_INFO* c = m_ctrl->categoryRecord(i);
        if (!stored(c))
            continue;
        for (int v = 0; v < c->voiceCount; ++v, at += c->voiceSize) {
            uint32_t n = 0;
            const uint8_t* data = m_ctrl->voiceData(i, v, &n);
            if (data && n == c->voiceSize)
                std::memcpy(at, data, n);
        }
    }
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
    for (int i = 0; i < m_ctrl->categoryCount(); ++i) {
        const VCEMEM_INFO* c = m_ctrl->categoryRecord(i);
        if (!stored(c))
            continue;
        for (int v = 0; v < c->voiceCount; ++v, data += c->voiceSize) {
            uint32_t n = 0;
            uint8_t* voice = m_ctrl->voiceData(i, v, &n);
            if (voice && n == c->voiceSize)
                std::memcpy(voice, data, n);
        }
    }
    return true;
}

#endif
