#pragma once

// How a voice name's bytes are drawn. A name keeps every byte the
// instrument sent, control bytes included; on screen each byte without a
// glyph shows as one stand-in, so the name stays on one line and keeps its
// length. The core's value texts and the add-ons' name helper both draw
// names through this, and so look alike.

#include <QString>

namespace NS_VoiceNameGlyphs {

// What stands in for a byte of a name that has no glyph.
inline constexpr char16_t kStandIn = 0x00B7;

inline bool hasNoGlyph(QChar c)
{
    const char16_t u = c.unicode();
    return u < 0x20 || (u >= 0x7F && u < 0xA0);
}

// `text` with each character that has no glyph drawn as kStandIn.
inline QString withStandIns(QString text)
{
    for (QChar& c : text)
        if (hasNoGlyph(c))
            c = QChar(kStandIn);
    return text;
}

} // namespace NS_VoiceNameGlyphs
