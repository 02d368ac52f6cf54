#pragma once

// Builds sibling-editor files of each kind for the converter tests: the
// right size and header, records filled with a repeatable 7-bit pattern,
// and accessors for the bytes of a record in source and target layouts.

#include "CHalvarFileConverter.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace fixture {

enum class Kind { Hq2, Hq3, Hq4, Hq5, Hq6 };

inline uint32_t sizeOf(Kind k)
{
    switch (k) {
    case Kind::Hq2: return CHalvarFileConverter::kHq2Size;
    case Kind::Hq3: return CHalvarFileConverter::kImageSize;
    case Kind::Hq4: return CHalvarFileConverter::kHq4Size;
    default: return CHalvarFileConverter::kHq56Size;
    }
}

inline std::vector<uint8_t> makeFile(Kind k, uint32_t seed = 1)
{
    std::vector<uint8_t> f(sizeOf(k));
    uint32_t x = seed * 2654435761u + 1;
    for (auto& b : f) {
        x = x * 1664525u + 1013904223u;
        b = static_cast<uint8_t>((x >> 24) & 0x7F);
    }
    uint8_t header[128];
    switch (k) {
    case Kind::Hq2: CHalvarFileConverter::shortHeader("Q7304", header); break;
    case Kind::Hq3: CHalvarFileConverter::editorHeader("Q7305", header); break;
    case Kind::Hq4: CHalvarFileConverter::shortHeader("Q7303", header); break;
    case Kind::Hq5: CHalvarFileConverter::editorHeader("Q7302", header); break;
    case Kind::Hq6: CHalvarFileConverter::editorHeader("Q7301", header); break;
    }
    const size_t headerBytes = (k == Kind::Hq2 || k == Kind::Hq4) ? 16 : 128;
    std::memcpy(f.data(), header, headerBytes);
    return f;
}

// Offsets of records in the hq3 / library image.
constexpr size_t normalVoice(size_t n) { return 39712 + 960 * n; }
constexpr size_t drumVoice(size_t n) { return 286528 + 5072 * n; }
constexpr size_t pluginVoice(size_t n) { return 455008 + 352 * n; }
constexpr size_t normalDirectory(size_t n) { return 608 + 32 * n; }
// Element e of a normal voice: 159 bytes in hq3, 161 in the library image.
constexpr size_t hq3Element(size_t n, size_t e) { return normalVoice(n) + 312 + 159 * e; }
constexpr size_t libElement(size_t n, size_t e) { return normalVoice(n) + 312 + 161 * e; }
// Library position of hq3 element byte k (after the widening).
constexpr size_t widened(size_t k) { return k < 29 ? k : (k < 59 ? k + 1 : k + 2); }
constexpr size_t drumKey(size_t n, size_t k) { return drumVoice(n) + 265 + 50 * k; }

inline void put14(uint8_t* p, int v)
{
    p[0] = static_cast<uint8_t>((v >> 7) & 127);
    p[1] = static_cast<uint8_t>(v & 127);
}
inline int get14(const uint8_t* p) { return p[0] * 128 + p[1]; }

} // namespace fixture
