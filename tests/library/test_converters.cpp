/*
 * Runs the converters on generated source files and compares bytes at known places of the result.
 * Most tests plant values at offsets of the source layout, convert into a buffer filled with a
 * marker byte, and look the values up at offsets of the target layout. The hq2, hq4 and hq6
 * converters called directly produce the hq3 layout, while the hq3 and hq5 ones produce the
 * library image, so the offset helper must fit the converter under test. The acceptance and repeat
 * tests go through tryConvert, which picks the converter itself.
 */
#include "CHQ3ToHQ1Converter.h"
#include "CHQ56Converters.h"
#include "converter_fixture.h"

#include <gtest/gtest.h>

using namespace fixture;

namespace {

constexpr uint32_t kImage = CHalvarFileConverter::kImageSize;

// The fill 0xAB marks bytes that no converter has written; zero would not do, as converters write
// zeros of their own.
std::vector<uint8_t> blankImage(uint8_t fill = 0xAB)
{
    return std::vector<uint8_t>(kImage, fill);
}

// Calls convert on the given converter, past the choice tryConvert makes. The check is EXPECT
// because the ASSERT macros need a void function, so after a failure the buffer is still returned
// and compared.
std::vector<uint8_t> convertWith(CHalvarFileConverter& c, const std::vector<uint8_t>& src, uint8_t fill = 0xAB)
{
    auto dst = blankImage(fill);
    EXPECT_TRUE(c.convert(src.data(), uint32_t(src.size()), dst.data(), kImage));
    return dst;
}

// Source offsets of the older layouts.
constexpr size_t hq2Normal(size_t n) { return 8192 + 952 * n; }
constexpr size_t hq2Drum(size_t n) { return 373760 + 4138 * n; }
constexpr size_t hq2Plugin(size_t n) { return 506176 + 353 * n; }
constexpr size_t hq4Normal(size_t n) { return 5632 + 918 * n; }
constexpr size_t hq4Element(size_t n, size_t e) { return hq4Normal(n) + 298 + 155 * e; }
constexpr size_t hq4DrumKey(size_t n, size_t k) { return 240640 + 3903 * n + 253 + 50 * k; }
constexpr size_t hq56Normal(size_t n) { return 26400 + 880 * n; }
constexpr size_t hq56Element(size_t n, size_t e) { return hq56Normal(n) + 257 + 152 * e; }
constexpr size_t hq56DrumKey(size_t n, size_t k) { return 139584 + 5024 * n + 213 + 50 * k; }
constexpr size_t hq56Plugin(size_t n) { return 226144 + 304 * n; }

} // namespace

// Each case takes a valid file and changes at most one thing: its length, one header byte or the
// announced size of the destination.
TEST(Converters, AcceptOnlyTheirSizeAndHeader)
{
    CHalvarFileConverter::registerConverters();
    struct Case {
        const char* what;
        Kind kind;
        int sizeDelta;
        int headerByte; // -1: leave the header
        // Only the announced size varies; the buffer itself has kImage bytes, so in the kImage + 1
        // case the converter must refuse before it writes.
        uint32_t dstSize;
        bool accepted;
    } cases[] = {
        {"hq2", Kind::Hq2, 0, -1, kImage, true},
        {"hq3", Kind::Hq3, 0, -1, kImage, true},
        {"hq4", Kind::Hq4, 0, -1, kImage, true},
        {"hq5", Kind::Hq5, 0, -1, kImage, true},
        {"hq6", Kind::Hq6, 0, -1, kImage, true},
        {"hq3 one byte short", Kind::Hq3, -1, -1, kImage, false},
        {"hq6 one byte long", Kind::Hq6, 1, -1, kImage, false},
        {"hq3 header byte 40 changed", Kind::Hq3, 0, 40, kImage, false},
        {"hq5 header byte 100 changed", Kind::Hq5, 0, 100, kImage, false},
        {"hq4 product code changed", Kind::Hq4, 0, 4, kImage, false},
        {"hq2 byte behind the zero changed", Kind::Hq2, 0, 20, kImage, true},
        {"hq6 into a short destination", Kind::Hq6, 0, -1, kImage - 1, false},
        {"hq3 into a long destination", Kind::Hq3, 0, -1, kImage + 1, false},
    };
    for (const Case& c : cases) {
        auto src = makeFile(c.kind);
        src.resize(size_t(int(src.size()) + c.sizeDelta), 0x11);
        if (c.headerByte >= 0)
            src[size_t(c.headerByte)] ^= 0x01;
        auto dst = blankImage();
        const auto before = dst;
        CHalvarFileConverter* used = nullptr;
        const bool ok = CHalvarFileConverter::tryConvert(src.data(), uint32_t(src.size()), dst.data(), c.dstSize, &used);
        EXPECT_EQ(ok, c.accepted) << c.what;
        EXPECT_EQ(used != nullptr, c.accepted) << c.what;
        if (!c.accepted) {
            EXPECT_EQ(dst, before) << c.what;
        }
    }
}

// The body stays that of an hq3 file; only its first 128 bytes are replaced by the header that
// editorHeader builds, and this must be enough for the file to be declined.
TEST(Converters, LibraryImageHeaderIsNotAnHq3File)
{
    auto src = makeFile(Kind::Hq3);
    uint8_t own[128];
    CHalvarFileConverter::editorHeader("Q7300", own);
    std::memcpy(src.data(), own, 128);
    auto dst = blankImage();
    CHalvarFileConverter* used = nullptr;
    EXPECT_FALSE(CHalvarFileConverter::tryConvert(src.data(), kImage, dst.data(), kImage, &used));
    EXPECT_EQ(used, nullptr);
}

// Byte 1 of an element steers the recoding: with 1 in it, bytes 0, 1, 3 and 4 turn from 9, 1, 7, 9
// into 0, 0, 0, 1, while with 2 they stay as they are.
TEST(Converters, Hq3ElementsAreWidenedAndRecoded)
{
    auto src = makeFile(Kind::Hq3);
    uint8_t* e0 = &src[hq3Element(0, 0)];
    e0[0] = 9, e0[1] = 1, e0[2] = 5, e0[3] = 7, e0[4] = 9, e0[5] = 33;
    uint8_t* e1 = &src[hq3Element(0, 1)];
    e1[0] = 9, e1[1] = 2, e1[3] = 7, e1[4] = 9;
    const std::vector<uint8_t> hq3(src);

    auto dst = convertWith(CHQ3ToHQ1Converter::instance(), src);
    const uint8_t* L0 = &dst[libElement(0, 0)];
    EXPECT_EQ(std::vector<int>({L0[0], L0[1], L0[2], L0[3], L0[4], L0[5]}), std::vector<int>({0, 0, 5, 0, 1, 33}));
    const uint8_t* L1 = &dst[libElement(0, 1)];
    EXPECT_EQ(std::vector<int>({L1[0], L1[1], L1[3], L1[4]}), std::vector<int>({9, 2, 7, 9}));
    for (size_t e = 0; e < 4; ++e) {
        const uint8_t* L = &dst[libElement(3, e)];
        const uint8_t* E = &hq3[hq3Element(3, e)];
        EXPECT_EQ(L[29], 0);
        EXPECT_EQ(L[60], 127);
        // The 159 source bytes become 161, with 0 put in at 29 and 127 at 60: source byte 28
        // stays, 29 goes to 30 and 59 to 61. The loop starts at 5 because bytes before it can be
        // recoded.
        for (size_t k = 5; k < 159; ++k)
            ASSERT_EQ(L[widened(k)], E[k]) << "element " << e << " byte " << k;
    }
    // The shared head of a normal voice is copied as it is.
    EXPECT_TRUE(std::equal(&dst[normalVoice(7)], &dst[normalVoice(7)] + 312, &hq3[normalVoice(7)]));
}

// The cases frame one rule: byte 9 of a key is cleared where byte 1 is 1, byte 8 is 63 and byte 9
// lies in 4 to 7. The values 3 and 8 stand just outside that range and are kept.
TEST(Converters, Hq3DrumKeysAreRecoded)
{
    struct Case {
        int k1, k8, k9;
        int expectK9;
    } cases[] = {
        {1, 63, 5, 0}, {1, 63, 4, 0}, {1, 63, 7, 0}, {1, 63, 3, 3}, {1, 63, 8, 8}, {1, 62, 5, 5}, {0, 63, 5, 5},
    };
    auto src = makeFile(Kind::Hq3);
    for (size_t i = 0; i < std::size(cases); ++i) {
        uint8_t* K = &src[drumKey(1, i)];
        K[1] = uint8_t(cases[i].k1), K[8] = uint8_t(cases[i].k8), K[9] = uint8_t(cases[i].k9);
    }
    uint8_t* two = &src[drumKey(2, 10)];
    // In drum keys it is the value 2 in byte 1 that is recoded, unlike in elements, where 2 is
    // kept.
    two[1] = 2;
    const std::vector<uint8_t> hq3(src);
    auto dst = convertWith(CHQ3ToHQ1Converter::instance(), src);
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(dst[drumKey(1, i) + 9], cases[i].expectK9) << "case " << i;
    const uint8_t* K = &dst[drumKey(2, 10)];
    EXPECT_EQ(std::vector<int>({K[0], K[1], K[6], K[7]}), std::vector<int>({0, 0, 7, 76}));
    EXPECT_TRUE(std::equal(K + 8, K + 50, &hq3[drumKey(2, 10) + 8]));
    EXPECT_EQ(K[2], hq3[drumKey(2, 10) + 2]);
}

TEST(Converters, Hq3MapTouchesOnlyItsAreas)
{
    auto src = makeFile(Kind::Hq3);
    auto dst = convertWith(CHQ3ToHQ1Converter::instance(), src);
    // The library's own areas between the voice areas keep what was there.
    const std::pair<size_t, size_t> gaps[] = {{128, 607},       {8800, 8831},     {9856, 9887},
                                              {16032, 39711},   {285472, 286527}, {448832, 455007},
                                              {522592, 522623}};
    // The gaps start where an area ends, for example at 608 + 256 * 32 = 8800 behind the normal
    // directory and at 39712 + 256 * 960 = 285472 behind the normal voices.
    for (auto [from, to] : gaps)
        for (size_t i = from; i <= to; ++i)
            ASSERT_EQ(dst[i], 0xAB) << i;
    for (size_t n = 0; n < 256; ++n) {
        // A directory entry of 32 bytes gets ten name bytes and four zeros; the other 18 are left.
        // A record holds 312 + 4 * 161 = 956 bytes, so the last four of its 960 are left too.
        const uint8_t* d = &dst[normalDirectory(n)];
        ASSERT_TRUE(std::equal(d, d + 10, &src[normalVoice(n)]));
        ASSERT_EQ(std::vector<int>(d + 10, d + 14), std::vector<int>(4, 0));
        ASSERT_EQ(std::vector<int>(d + 14, d + 32), std::vector<int>(18, 0xAB));
        ASSERT_EQ(std::vector<int>(&dst[normalVoice(n) + 956], &dst[normalVoice(n) + 960]), std::vector<int>(4, 0xAB));
    }
    EXPECT_EQ(dst[drumVoice(3) + 3915], 0xAB);
    EXPECT_EQ(dst[pluginVoice(191) + 349], 0xAB);

    // Bytes the map does not read have no effect.
    auto other = src;
    // In the hq3 layout an element has 159 bytes, so the voice data ends at 312 + 4 * 159 = 948
    // and the rest of the 960 is not read.
    for (size_t i = 948; i < 960; ++i)
        other[normalVoice(9) + i] ^= 0x55;
    for (size_t i = 3915; i < 5072; ++i)
        other[drumVoice(9) + i] ^= 0x55;
    EXPECT_EQ(convertWith(CHQ3ToHQ1Converter::instance(), other), dst);
}

TEST(Converters, Hq2DropsItsExtraBytesAndFixesFields)
{
    auto src = makeFile(Kind::Hq2);
    uint8_t* key = &src[hq2Drum(0) + 269];
    // Keys 0, 1 and 2 hold (0, 0), (0, 5) and (7, 0) in bytes 8 and 9. Only the pair with both
    // zero is replaced, by (63, 16).
    key[8] = 0, key[9] = 0;
    key[50 + 8] = 0, key[50 + 9] = 5;
    key[100 + 8] = 7, key[100 + 9] = 0;
    auto dst = convertWith(CHQ2ToHQ3Converter::instance(), src);

    for (size_t e = 0; e < 4; ++e) {
        const uint8_t* E = &dst[hq3Element(5, e)];
        const uint8_t* s = &src[hq2Normal(5) + 316 + 159 * e];
        EXPECT_EQ(E[0], s[0]); // four bytes dropped before the elements
        EXPECT_EQ(std::vector<int>({E[1], E[2], E[5], E[6], E[7], E[19], E[20], E[23]}),
                  std::vector<int>({0, int(e), 1, 1, 0, 127, 127, 0}));
        EXPECT_EQ(E[158], s[158]);
    }
    EXPECT_EQ(dst[normalVoice(5) + 52], 2);
    EXPECT_EQ(dst[normalVoice(5) + 51], src[hq2Normal(5) + 51]);
    const size_t k0 = drumKey(0, 0);
    EXPECT_EQ(std::vector<int>({dst[k0 + 8], dst[k0 + 9]}), std::vector<int>({63, 16}));
    EXPECT_EQ(std::vector<int>({dst[k0 + 58], dst[k0 + 59]}), std::vector<int>({0, 5}));
    EXPECT_EQ(std::vector<int>({dst[k0 + 108], dst[k0 + 109]}), std::vector<int>({7, 0}));
    EXPECT_EQ(dst[drumKey(0, 3)], src[hq2Drum(0) + 269 + 150]);
    EXPECT_EQ(dst[pluginVoice(2) + 246], src[hq2Plugin(2) + 250]);
    EXPECT_EQ(dst[pluginVoice(2) + 348], src[hq2Plugin(2) + 352]);
    EXPECT_EQ(dst[pluginVoice(128)], 0xAB); // bank 5 of the hq3 layout is not written

    // The third normal-voice bank has no place in the hq3 layout.
    auto other = src;
    // 8192 + 952 * 256 = 251904 is the first byte of that bank and 373759 the last before the drum
    // voices; changing them all must leave the result equal.
    for (size_t i = 251904; i <= 373759; ++i)
        other[i] ^= 0x21;
    EXPECT_EQ(convertWith(CHQ2ToHQ3Converter::instance(), other), dst);
}

TEST(Converters, Hq4SelectionsEffectsAndElements)
{
    auto src = makeFile(Kind::Hq4);
    auto setSelection = [&](size_t voice, int a, int c) {
        src[hq4Normal(voice) + 19] = uint8_t(a);
        src[hq4Normal(voice) + 20] = uint8_t(c);
    };
    // (2, 130) becomes (0, 65, 2): the 130 is split into 128, which turns 64 into 65, and a rest
    // of 2. (2, 5) gives (0, 64, 5).
    setSelection(0, 2, 130);
    setSelection(1, 2, 5);
    setSelection(2, 0, 10);
    // Effect (2, 64) in voice 3: hq3 D+139/140 come from S+121/122.
    uint8_t* P = &src[hq4Normal(3) + 122];
    P[-1] = 2, P[0] = 64;
    // Numbering the parameters 1 to 20 makes their way readable: in the expected list 1 and 2
    // appear four times, 11 to 18 move to the end, and 3, 4, 9 and 10 are gone.
    for (int k = 1; k <= 20; ++k)
        P[k] = uint8_t(k);
    uint8_t* Q = &src[hq4Normal(4) + 122];
    Q[-1] = 2, Q[0] = 72;
    for (int k = 1; k <= 20; ++k)
        Q[k] = uint8_t(k);
    // Elements of voice 5: default, level and wave rules.
    uint8_t* s0 = &src[hq4Element(5, 0)];
    s0[38] = 0, s0[33] = 0, s0[1] = 1, s0[3] = 0, s0[4] = 80, s0[59] = 105;
    uint8_t* s1 = &src[hq4Element(5, 1)];
    // s1 differs from s0 in byte 1: 0 lets the wave rule act, 1 switches it off, although both
    // name wave 80 and start from 105 in byte 59.
    s1[38] = 5, s1[33] = 40, s1[37] = 126, s1[1] = 0, s1[3] = 0, s1[4] = 80, s1[59] = 105;
    uint8_t* s2 = &src[hq4Element(5, 2)];
    s2[1] = 0, s2[3] = 0, s2[4] = 92, s2[59] = 30;
    // A drum key whose wave maps to 0.
    uint8_t* K = &src[hq4DrumKey(0, 0)];
    K[0] = 1, K[1] = 0, K[6] = 0, K[7] = 0;

    auto dst = convertWith(CHQ4ToHQ3Converter::instance(), src);
    auto sel = [&](size_t voice) {
        const uint8_t* D = &dst[normalVoice(voice)];
        return std::vector<int>({D[19], D[20], D[21]});
    };
    EXPECT_EQ(sel(0), std::vector<int>({0, 65, 2}));
    EXPECT_EQ(sel(1), std::vector<int>({0, 64, 5}));
    EXPECT_EQ(sel(2), std::vector<int>({0, 0, 10}));

    const uint8_t* R = &dst[normalVoice(3) + 140];
    EXPECT_EQ(R[-1], 2);
    EXPECT_EQ(R[0], 16);
    EXPECT_EQ(std::vector<int>(R + 1, R + 33),
              std::vector<int>({1, 2, 1, 2, 1, 2, 1, 2, 5, 6, 7, 8, 0, 0, 0, 0, 0, 0, 19, 20, 0, 0, 0, 0,
                                11, 12, 13, 14, 15, 16, 17, 18}));
    const uint8_t* R2 = &dst[normalVoice(4) + 140];
    EXPECT_EQ(R2[0], 32);
    EXPECT_EQ(std::vector<int>(R2 + 3, R2 + 15), std::vector<int>({5, 6, 1, 2, 5, 6, 7, 8, 1, 1, 1, 1}));

    const uint8_t* E0 = &dst[hq3Element(5, 0)];
    EXPECT_EQ(E0[38], 127);
    EXPECT_EQ(E0[33], 0);
    EXPECT_EQ(std::vector<int>({E0[3], E0[4], E0[59]}), std::vector<int>({0, 80, 105})); // E[1] = 1: no wave rule
    const uint8_t* E1 = &dst[hq3Element(5, 1)];
    EXPECT_EQ(E1[38], 5);
    EXPECT_EQ(E1[33], 40); // scale factor 0: level kept
    EXPECT_EQ(E1[59], 112); // 105 + 12 passes 112
    const uint8_t* E2 = &dst[hq3Element(5, 2)];
    EXPECT_EQ(E2[59], 16); // 30 - 24 falls below 16
    EXPECT_EQ(std::vector<int>({E2[155], E2[156], E2[157], E2[158]}), std::vector<int>({0, 127, 127, 127}));

    const uint8_t* DK = &dst[drumKey(0, 0)];
    EXPECT_EQ(std::vector<int>({DK[0], DK[6], DK[7]}), std::vector<int>({0, 0, 1}));
    EXPECT_EQ(dst[pluginVoice(128)], 0xAB);
}

TEST(Converters, Hq56DrumKeysAndElements)
{
    auto src = makeFile(Kind::Hq6);
    // A zero in byte 8, or in byte 9 before any change, gives the default pair (63, 16). Otherwise
    // byte 9 drops by one from 1 and 5, to 0 and 4, while 8 stays. The look for zero must come
    // before the drop, or (20, 1) would end as the default too.
    struct KeyCase {
        int k8, k9, e8, e9;
    } keys[] = {{20, 8, 20, 8}, {20, 5, 20, 4}, {20, 0, 63, 16}, {20, 1, 20, 0}, {0, 1, 63, 16}};
    for (size_t i = 0; i < std::size(keys); ++i) {
        uint8_t* K = &src[hq56DrumKey(0, i)];
        K[1] = 1, K[8] = uint8_t(keys[i].k8), K[9] = uint8_t(keys[i].k9), K[38] = 60;
    }
    src[hq56Element(0, 0) + 92] = 60;
    src[hq56Element(0, 1) + 92] = 127;
    uint8_t* plug = &src[hq56Plugin(0)];
    plug[184] = 4, plug[189] = 6;

    auto dst = convertWith(CHQ6ToHQ3Converter::instance(), src);
    for (size_t i = 0; i < std::size(keys); ++i) {
        const uint8_t* K = &dst[drumKey(0, i)];
        EXPECT_EQ(std::vector<int>({K[8], K[9]}), std::vector<int>({keys[i].e8, keys[i].e9})) << "key " << i;
        EXPECT_EQ(K[38], 128);
    }
    EXPECT_EQ(dst[hq3Element(0, 0) + 94], 128);
    EXPECT_EQ(dst[hq3Element(0, 1) + 94], 6);
    EXPECT_EQ(dst[hq3Element(0, 3) + 2], 3);
    EXPECT_EQ(dst[hq3Element(0, 3) + 28], 11);
    EXPECT_EQ(dst[hq3Element(0, 3) + 88], 64);
    EXPECT_EQ(dst[pluginVoice(0) + 236], 12);
    EXPECT_EQ(dst[pluginVoice(0) + 241], 4);
    // The hq6 file has no second normal bank and only 16 drum voices.
    EXPECT_EQ(dst[normalVoice(128)], 0xAB);
    EXPECT_EQ(dst[drumVoice(16)], 0xAB);
}

TEST(Converters, Hq56EffectBlocks)
{
    auto src = makeFile(Kind::Hq6);
    // Writes an effect type as high and low byte, 0x140 as 1 and 0x40, and behind it the
    // parameters as two bytes each. With an empty list the generated parameters stay.
    auto block = [&](size_t voice, size_t typeAt, int type, std::initializer_list<int> params) {
        uint8_t* T = &src[hq56Normal(voice) + typeAt];
        T[0] = uint8_t(type >> 8), T[1] = uint8_t(type & 0xFF);
        int i = 0;
        for (int p : params)
            put14(T + 2 + 2 * i++, p);
    };
    block(0, 85, 0x140, {100, 101, 102, 103, 104, 105, 106, 107, 108, 109});
    block(1, 85, 0x7F7, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10});          // not an effect type
    block(1, 156, 0x7F7, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16});
    // Type 0x210 becomes 0x218, and its first parameters are converted, not copied: 5, 6, 7, 8
    // come out as 20, 30, 40, 50.
    block(2, 109, 0x210, {5, 6, 7, 8, 9, 10, 11, 12, 13, 14});
    block(3, 134, 0x900, {});
    block(3, 156, 0x000, {});
    src[hq56Normal(3) + 192] = 13; // destination j = 0: block-3 parameter 9
    // Destinations count block 3's parameters from 4, so 13 is its parameter 9, and 14 is already
    // the first of block 4. It is renumbered to 20, the value hq6DestinationRenumber has for 14.
    src[hq56Normal(3) + 197] = 14; // j = 1: block 4, parameter 0 of the source
    block(4, 134, 0x930, {});
    src[hq56Normal(4) + 192] = 10; // row 5 drops parameter 6

    auto dst = convertWith(CHQ6ToHQ3Converter::instance(), src);
    auto params = [&](size_t voice, size_t at) {
        std::vector<int> out;
        for (int i = 0; i < 16; ++i)
            out.push_back(get14(&dst[normalVoice(voice) + at + 2 + 2 * size_t(i)]));
        return out;
    };
    EXPECT_EQ(params(0, 103), std::vector<int>({100, 101, 102, 103, 104, 105, 106, 107, 108, 0, 109, 4, 64, 7, 64, 0}));
    EXPECT_EQ(dst[normalVoice(1) + 103], 0);
    EXPECT_EQ(dst[normalVoice(1) + 104], 0);
    EXPECT_EQ(params(1, 103), std::vector<int>(16, 0));
    EXPECT_EQ(params(1, 210), std::vector<int>(16, 0));
    EXPECT_EQ(dst[normalVoice(2) + 139], 0x02);
    EXPECT_EQ(dst[normalVoice(2) + 140], 0x18);
    const auto b2 = params(2, 139);
    EXPECT_EQ(std::vector<int>(b2.begin(), b2.begin() + 4), std::vector<int>({20, 30, 40, 50}));
    EXPECT_EQ(dst[normalVoice(2) + 141], 0);
    EXPECT_EQ(dst[normalVoice(2) + 142], 20);
    EXPECT_EQ(dst[normalVoice(3) + 246], 13);
    EXPECT_EQ(dst[normalVoice(3) + 251], 20);
    EXPECT_EQ(dst[normalVoice(4) + 246], 0);
}

TEST(Converters, Hq5WritesTheLibraryImageDirectly)
{
    auto src = makeFile(Kind::Hq5);
    uint8_t* s = &src[hq56Element(0, 0)];
    // An hq3 element with 1 in byte 1 would come out as 0, 0, 0, 1 in these places, so the
    // unchanged 9, 1, 7, 9 show that no hq3 image lies in between.
    s[0] = 9, s[1] = 1, s[3] = 7, s[4] = 9;
    auto dst = convertWith(CHQ5ToHQ1Converter::instance(), src);
    const uint8_t* L = &dst[libElement(0, 0)];
    EXPECT_EQ(std::vector<int>({L[0], L[1], L[3], L[4]}), std::vector<int>({9, 1, 7, 9})); // no hq3 recoding
    EXPECT_EQ(L[29], 0);
    EXPECT_EQ(L[60], 127);
    EXPECT_EQ(dst[normalVoice(128)], 0xAB);
    EXPECT_EQ(dst[normalVoice(255) + 955], 0xAB);
    EXPECT_EQ(dst[drumVoice(16)], 0xAB);
    EXPECT_TRUE(std::equal(&dst[normalDirectory(3)], &dst[normalDirectory(3)] + 10, &src[hq56Normal(3)]));

    // Through the hq6 chain the same places come from the zeroed temporary image.
    auto hq6 = makeFile(Kind::Hq6);
    auto chained = convertWith(CHQ3ToHQ1Converter::instance(), hq6);
    EXPECT_EQ(chained[normalVoice(128)], 0);
    EXPECT_EQ(chained[drumVoice(16)], 0);
}

// Conversions go src, other, src: a converter that kept anything in its tables or temporary image
// from the file before would make b differ from a.
TEST(Converters, RepeatedImportsGiveIdenticalImages)
{
    CHalvarFileConverter::registerConverters();
    for (Kind k : {Kind::Hq2, Kind::Hq3, Kind::Hq4, Kind::Hq5, Kind::Hq6}) {
        const auto src = makeFile(k, 7);
        auto a = blankImage(), b = blankImage();
        CHalvarFileConverter* used = nullptr;
        ASSERT_TRUE(CHalvarFileConverter::tryConvert(src.data(), uint32_t(src.size()), a.data(), kImage, &used));
        // Another file in between must leave no trace in the next result.
        const auto other = makeFile(k, 8);
        auto c = blankImage();
        ASSERT_TRUE(CHalvarFileConverter::tryConvert(other.data(), uint32_t(other.size()), c.data(), kImage, &used));
        ASSERT_TRUE(CHalvarFileConverter::tryConvert(src.data(), uint32_t(src.size()), b.data(), kImage, &used));
        EXPECT_EQ(a, b);
        // If both seeds gave the same result, the comparison above would prove nothing.
        EXPECT_NE(a, c);
    }
}
