/*
 * Builds a complete remote-control surface in memory. configureTestSurface fills a CRemoteCtrlMng
 * with keys, knobs, windows and routes, and fillTestParams puts parameters into a FakePrmAccess at
 * the addresses those windows and faders name, so the two functions have to be changed together.
 * Writes that reach the fake change the raw value and are logged in order, as are pending
 * addresses, copy rules and part calls, which lets a test compare what happened. FakeVoiceBanks
 * answers bank and voice names from a plain list.
 */
#pragma once

// The remote-control test surface: a parameter memory and a voice-bank list
// that answer the manager, and a surface configuration (the instrument's
// surface has no configuration source of its own). Used by the tests and
// the fuzz target of the remote input.

#include "CPrmCtrl.h"
#include "CRemoteCtrlMng.h"
#include "RemoteGateSwitch.h"

#include <QString>

#include <map>
#include <memory>
#include <string>
#include <vector>

// Packs three address bytes into the key used by the params map and the logs: 40 00 10 becomes
// 0x400010. The pointer must lead to at least three bytes.
inline uint32_t adrsKey(const uint8_t* a)
{
    return uint32_t(a[0]) << 16 | uint32_t(a[1]) << 8 | a[2];
}

inline QByteArray adrs(uint8_t h, uint8_t m, uint8_t l)
{
    const char b[3] = {char(h), char(m), char(l)};
    // The length is passed explicitly because addresses contain zero bytes, as in 36 00 01, at
    // which a C string would end.
    return QByteArray(b, 3);
}

// One simulated parameter. Its limits and texts are in terms of the decoded value, while raw
// includes codeOffset: with an offset of 64, value 0 is held as raw 64.
struct FakeParam {
    QString name;
    uint8_t size = 1;
    uint16_t dispStyle = 0;
    uint32_t min = 0;
    uint32_t max = 127;
    uint32_t raw = 0;      // the value in the memory image (after encoding)
    uint32_t stored = 0;   // the stored value (mode 2)
    int codeOffset = 0;    // raw = value + codeOffset
    std::map<uint32_t, QString> texts;
};

// The equality operator lets a test compare the whole write log with an expected list.
struct WriteRecord {
    uint32_t address;
    uint32_t raw;
    bool operator==(const WriteRecord& o) const { return address == o.address && raw == o.raw; }
};

class FakePrmAccess : public IRemotePrmAccess {
public:
    // A std::map keeps its elements in place, so the reference that add returns stays valid while
    // more parameters are added.
    std::map<uint32_t, FakeParam> params;
    std::vector<WriteRecord> writes;
    std::vector<uint32_t> pending;
    std::vector<uint32_t> copyRules;
    std::vector<std::string> partCalls;  // "mute p on" / "solo p on"
    bool muted[16] = {};
    bool soloed[16] = {};
    uint32_t switchWord = 0;
    // Makes paramData alone fail for known addresses; the other calls go on answering.
    bool failParamData = false;

    // The value goes into raw and stored as given, without codeOffset, so a caller that sets an
    // offset afterwards will see value() return raw less that offset. Adding an address a second
    // time replaces name, values and style but keeps the size, limits and texts it had.
    FakeParam& add(uint8_t h, uint8_t m, uint8_t l, const QString& name, uint32_t value, uint16_t style = 0)
    {
        FakeParam& p = params[uint32_t(h) << 16 | uint32_t(m) << 8 | l];
        p.name = name;
        p.raw = value;
        p.stored = value;
        p.dispStyle = style;
        return p;
    }
    // Null for an unknown address, which most of the overrides turn into a false result.
    FakeParam* find(const uint8_t* a)
    {
        auto it = params.find(adrsKey(a));
        return it == params.end() ? nullptr : &it->second;
    }
    uint32_t value(uint8_t h, uint8_t m, uint8_t l)
    {
        // at() throws for an address that was never added, so a mistyped address does not pass as
        // a zero value.
        const FakeParam& p = params.at(uint32_t(h) << 16 | uint32_t(m) << 8 | l);
        return p.raw - uint32_t(p.codeOffset);
    }
    // Writes the value with its high byte first: 0x0102 in two bytes is 01 02. The size may be at
    // most 4, since a shift by 32 bits or more is undefined for this type.
    static void put(uint32_t v, unsigned size, uint8_t* out)
    {
        for (unsigned i = 0; i < size; ++i)
            out[i] = uint8_t(v >> (8 * (size - 1 - i)));
    }
    // Inverse of put. With more than four bytes, only the last four remain in the result.
    static uint32_t get(unsigned size, const uint8_t* in)
    {
        uint32_t v = 0;
        for (unsigned i = 0; i < size; ++i)
            v = v << 8 | in[i];
        return v;
    }

    bool paramInfo(uint16_t, const uint8_t* a, REMOTE_PRM_INFO* out) override
    {
        FakeParam* p = find(a);
        if (!p)
            return false;
        out->name = p->name;
        out->size = p->size;
        out->dispStyle = p->dispStyle;
        return true;
    }
    bool decodeValue(uint16_t, const uint8_t* a, const uint8_t* data, uint8_t* value) override
    {
        FakeParam* p = find(a);
        if (!p)
            return false;
        // The subtraction is unsigned and wraps, and put keeps the low bytes. In one byte, data 10
        // with an offset of 64 gives 0xCA, which encodeValue turns back into 10.
        put(get(p->size, data) - uint32_t(p->codeOffset), p->size, value);
        return true;
    }
    bool encodeValue(uint16_t, const uint8_t* a, const uint8_t* value, uint8_t* data) override
    {
        FakeParam* p = find(a);
        if (!p)
            return false;
        put(get(p->size, value) + uint32_t(p->codeOffset), p->size, data);
        return true;
    }
    bool readParamData(uint16_t, const uint8_t* a, uint8_t* out) override
    {
        FakeParam* p = find(a);
        if (!p)
            return false;
        put(p->raw, p->size, out);
        return true;
    }
    // Reads the parameter k places further on, but writes as many bytes as the base parameter has,
    // so both must exist. On the test surface, 40 00 30 with k = 2 reads SwC, which is 9. The low
    // address byte wraps without a carry.
    bool readParamBytes(uint16_t, const uint8_t* a, uint8_t* out, unsigned k) override
    {
        FakeParam* base = find(a);
        const uint8_t b[3] = {a[0], a[1], uint8_t(a[2] + k)};
        FakeParam* p = find(b);
        if (!base || !p)
            return false;
        put(p->raw, base->size, out);
        return true;
    }
    // Holds the answer of paramOffset. There is one buffer for every address, so the next call
    // overwrites what an earlier pointer shows.
    uint8_t storedBytes[16] = {};
    bool paramOffset(uint16_t, const uint8_t* a, const uint8_t** data, uint8_t* size) override
    {
        FakeParam* p = find(a);
        if (!p)
            return false;
        put(p->stored, p->size, storedBytes);
        *data = storedBytes;
        *size = p->size;
        return true;
    }
    bool applyInitLinks(uint16_t, const uint8_t*, const uint8_t*, uint8_t) override { return true; }
    bool paramBlockData(uint16_t, const uint8_t* a, unsigned k, uint8_t* out) override
    {
        out[0] = a[0];
        out[1] = a[1];
        out[2] = uint8_t(a[2] + k);
        // The address is written to out even when the result is false, which says only that no
        // parameter lives there.
        return find(out) != nullptr;
    }
    bool valueText(uint16_t, const uint8_t* a, const uint8_t* value, QString* out) override
    {
        FakeParam* p = find(a);
        if (!p)
            return false;
        // Texts are looked up by decoded value: Type shows Hall for 3 and has no text for 5.
        // Without a match the output string is left as it was.
        auto it = p->texts.find(get(p->size, value));
        if (it == p->texts.end())
            return false;
        *out = it->second;
        return true;
    }
    bool minValue(uint16_t, const uint8_t* a, uint8_t* value) override
    {
        FakeParam* p = find(a);
        if (!p)
            return false;
        put(p->min, p->size, value);
        return true;
    }
    bool maxValue(uint16_t, const uint8_t* a, uint8_t* value) override
    {
        FakeParam* p = find(a);
        if (!p)
            return false;
        put(p->max, p->size, value);
        return true;
    }
    // Scratch bytes behind paramData, shared by every address and not filled from raw. A write
    // through the returned pointer therefore neither changes a parameter nor appears in writes.
    uint8_t image[16] = {};
    bool paramData(uint16_t, const uint8_t* a, uint8_t** data, uint8_t* size) override
    {
        FakeParam* p = find(a);
        if (!p || failParamData)
            return false;
        *data = image;
        *size = p->size;
        return true;
    }
    bool setParamData(uint16_t, const uint8_t* a, const uint8_t* data, unsigned* changed, bool, bool, bool,
                      uint8_t) override
    {
        FakeParam* p = find(a);
        if (!p)
            return false;
        // Only raw changes; stored keeps the value given to add, so a test can tell the edited
        // value from the stored one.
        p->raw = get(p->size, data);
        writes.push_back({adrsKey(a), p->raw});
        // The count is optional, and it is 1 even when the new value equals the old.
        if (changed)
            *changed = 1;
        return true;
    }
    bool applyCopyRule(uint16_t, const uint8_t* a, unsigned, const uint8_t*) override
    {
        // Logged without looking the address up, so this succeeds for unknown parameters as well.
        copyRules.push_back(adrsKey(a));
        return true;
    }
    void styleText(QString* out, unsigned style, unsigned value) override
    {
        *out = QStringLiteral(" %1/%2").arg(style).arg(value);
    }
    void addPending(uint8_t h, uint8_t m, uint8_t l) override
    {
        pending.push_back(uint32_t(h) << 16 | uint32_t(m) << 8 | l);
    }
    // Bits 0 to 31 only: a larger shift is undefined for the 32-bit word.
    int switchBit(unsigned bit) override { return (switchWord >> bit) & 1; }
    void setSwitchBit(unsigned bit, unsigned on) override
    {
        switchWord = on ? switchWord | (1u << bit) : switchWord & ~(1u << bit);
    }
    bool isPartMuted(unsigned part) override { return part < 16 && muted[part]; }
    bool isPartSoloed(unsigned part) override { return part < 16 && soloed[part]; }
    void setPartMute(unsigned part, unsigned on, bool send) override
    {
        if (part < 16)
            muted[part] = on != 0;
        // The call is logged even for a part above 15, whose flag is not stored. A muting of part
        // 3 without sending reads "mute 3 1 nosend".
        partCalls.push_back("mute " + std::to_string(part) + " " + std::to_string(on) + (send ? "" : " nosend"));
    }
    void setPartSolo(unsigned part, unsigned on, bool send) override
    {
        if (part < 16)
            soloed[part] = on != 0;
        partCalls.push_back("solo " + std::to_string(part) + " " + std::to_string(on) + (send ? "" : " nosend"));
    }
};

struct FakeBank {
    unsigned a, b;
    QString shortName;
    std::vector<QString> voices;
};

class FakeVoiceBanks : public IRemoteVoiceBanks {
public:
    std::vector<FakeBank> banks;
    int size() const override { return int(banks.size()); }
    // The first bank whose two numbers match wins. Without a match the text is cleared and the
    // index is the number of banks, one past the last, so the outputs are set on both paths.
    bool shortName(unsigned a, unsigned b, QString* text, unsigned* index) const override
    {
        for (size_t i = 0; i < banks.size(); ++i) {
            if (banks[i].a == a && banks[i].b == b) {
                *text = banks[i].shortName;
                *index = unsigned(i);
                return true;
            }
        }
        text->clear();
        *index = unsigned(banks.size());
        return false;
    }
    bool categoryName(unsigned a, int b, int n, QString* text) const override
    {
        // Cleared first, so each failing path leaves an empty text. A voice number outside the
        // matching bank fails at once, without trying later entries.
        text->clear();
        for (const FakeBank& k : banks) {
            if (k.a == a && int(k.b) == b) {
                if (n >= 0 && n < int(k.voices.size())) {
                    *text = k.voices[size_t(n)];
                    return true;
                }
                return false;
            }
        }
        return false;
    }
    int count(unsigned a, int b) const override
    {
        for (const FakeBank& k : banks)
            if (k.a == a && int(k.b) == b)
                return int(k.voices.size());
        // An unknown bank counts as 0, the same as a known bank without voices.
        return 0;
    }
    bool displayEntry(unsigned i, unsigned* out1, unsigned* a, unsigned* b, QString* text,
                      QString* text2) const override
    {
        // The outputs are untouched when the index is past the list.
        if (i >= banks.size())
            return false;
        *out1 = i;
        *a = banks[i].a;
        *b = banks[i].b;
        *text = banks[i].shortName;
        *text2 = banks[i].shortName;
        return true;
    }
};

// ---- The test surface ------------------------------------------------------

constexpr uint8_t kMaker = 0x7D;
constexpr uint8_t kModel = 0x4F;

// The note of a button role.
inline uint8_t noteOf(int role)
{
    // Role 0 is note 0x10, and the 52 roles of the test surface run up to 0x43.
    return uint8_t(0x10 + role);
}

inline REMOTE_ROUTE route(std::initializer_list<int> entries)
{
    REMOTE_ROUTE r;
    // 0xFF marks the end of a route. Filling the array first means entries 1, 0, 0 are followed by
    // the marker, provided there are fewer entries than places.
    r.fill(0xFF);
    int i = 0;
    for (int e : entries)
        r[size_t(i++)] = uint8_t(e);
    return r;
}

// A route up to its end marker, for comparisons.
inline std::string routeText(const REMOTE_ROUTE& r)
{
    // Gives text such as "1,0,0". A route without an end marker gets a suffix, so it cannot
    // compare equal to a proper one.
    std::string s;
    for (uint8_t b : r) {
        if (b == 0xFF)
            return s;
        s += (s.empty() ? "" : ",") + std::to_string(b);
    }
    return s + " (no end)";
}

// Callers write special as a code in the upper 16 bits and an argument in the lower, as in 32 <<
// 16 | 5 for the field labelled Sw5. The defaults for mask and table are all ones, leaving 0
// usable as a real choice.
inline VARIA_STR_INFO varia(uint32_t knob, uint32_t slot, uint32_t width, QByteArray address, uint32_t special = 0,
                            int32_t mask = -1, uint32_t table = 0xFFFFFFFF)
{
    VARIA_STR_INFO v;
    v.knob = knob;
    v.slot = slot;
    v.width = width;
    v.address = address;
    v.special = special;
    v.bitMask = mask;
    v.dispStyle = table;
    return v;
}

inline CONST_STR_INFO constText(uint32_t slot, const char* text)
{
    CONST_STR_INFO c;
    c.slot = slot;
    c.text = QByteArray(text);
    // Taken from the text just set, so the two cannot disagree: "Pan" has length 3.
    c.length = int32_t(c.text.size());
    return c;
}

inline PARAM_STR_INFO listField(uint32_t knob, uint32_t slot, uint32_t width, QByteArray address)
{
    PARAM_STR_INFO p;
    p.knob = knob;
    p.slot = slot;
    p.width = width;
    p.address = address;
    return p;
}

inline PARAM_SELECT_CATEGORY_DATA category(const char* name, const char* shortName, int first, int last)
{
    PARAM_SELECT_CATEGORY_DATA c;
    // qstrncpy cuts a name that is too long and still ends it with a zero, so the fixed arrays are
    // not overrun.
    qstrncpy(c.name, name, sizeof c.name);
    qstrncpy(c.shortName, shortName, sizeof c.shortName);
    c.first = first;
    c.last = last;
    c.dispStyle = 2;
    return c;
}

// The numbers are positions in m_windowInfo, so the list built below must keep this order.
enum TestWindow { kWinCommon = 0, kWinEffect = 1, kWinVoice = 2, kWinMaster = 3, kWinShift = 4 };

// Two banks of eight parts, eight display slots of six characters, three
// top pages (master, part, shift) and five windows.
inline void configureTestSurface(CRemoteCtrlMng& m)
{
    m.m_cMakerId = kMaker;
    m.m_cModelId = kModel;
    m.m_keyInfo.resize(52);
    for (int i = 0; i < 52; ++i)
        m.m_keyInfo[i].note = noteOf(i);
    m.m_encoderInfo.resize(8);
    for (int i = 0; i < 8; ++i)
        m.m_encoderInfo[i].number = uint32_t(i);
    m.m_iBankCount = 2;
    m.m_partInfo.resize(16);
    m.m_lcdAddrList.resize(8);
    for (int i = 0; i < 8; ++i) {
        // Slots start seven cells apart, one more than their six characters. Slot 3 starts at 21
        // on the first line and at 0x55 on the second.
        m.m_lcdAddrList[i].addr1 = uint8_t(7 * i);
        m.m_lcdAddrList[i].addr2 = uint8_t(0x40 + 7 * i);
    }
    m.m_faderAddrInfo.resize(8);
    // Each fader has one address per bank: fader 2 works part 2 at 37 02 0B, then part 10 at 37 0A
    // 0B.
    for (int p = 0; p < 8; ++p)
        m.m_faderAddrInfo[p] = {adrs(0x37, uint8_t(p), 0x0B), adrs(0x37, uint8_t(p + 8), 0x0B)};
    m.m_pMasterFaderAdrs = adrs(0x36, 0x00, 0x01);
    for (int i = 0; i < 8; ++i)
        m.m_knobCombInfo.append({uint32_t(18 + i), uint32_t(i)});

    auto pan = std::make_shared<DISP_STYLE_INFO>();
    pan->name = QStringLiteral("PAN");
    pan->values = {{"0", "L64", 0}, {"64", "C", 0}, {"127", "R63", 0}};
    auto onOff = std::make_shared<DISP_STYLE_INFO>();
    onOff->name = QStringLiteral("ONOFF");
    onOff->values = {{"0", "OFF", 0}, {"1", "ON", 0}};
    // The order counts: the Pan field below asks for table 0, RevSw and Mono for table 1.
    m.m_dispStyleInfo = {pan, onOff};
    BIT_MASK mask;
    mask.mask = 0x04;
    m.m_bitMask = {mask};
    m.m_paramSelectCategory[0] = {category("Piano", "Pno", 0, 7), category("Organ", "Org", 8, 15),
                                  category("Bass", "Bas", 16, 23)};

    // Windows.
    auto common = std::make_shared<REMOTE_PARAM_PAGE>();
    // Messages are text: a byte count, a comma, then the bytes in hex. The count must be kept in
    // step with the bytes.
    common->enterMessages = {QStringLiteral("3,B0107F")};
    common->leaveMessages = {QStringLiteral("3,B01000")};
    common->setA.constStr = {constText(0, "Volume"), constText(1, "Pan"), constText(2, "Rev"), constText(3, "Mono")};
    common->setA.variaStr = {varia(0, 0, 1, adrs(0x40, 0, 0x10)), varia(1, 1, 1, adrs(0x40, 0, 0x11), 0, -1, 0),
                             varia(2, 2, 1, adrs(0x40, 0, 0x12), 0, 0, 1), varia(3, 3, 1, adrs(0x40, 0, 0x13), 0, -1, 1)};
    // A field with its own text and no address. It has width 2 from slot 4, and length must match
    // the five characters of the text.
    VARIA_STR_INFO fixed = varia(4, 4, 2, QByteArray());
    fixed.kind = 1;
    fixed.text = "FIXED";
    fixed.length = 5;
    common->setA.variaStr.append(fixed);
    common->setB.constStr = {constText(0, "Alt")};
    common->setB.variaStr = {varia(0, 0, 1, adrs(0x40, 0, 0x14))};

    auto effect = std::make_shared<REMOTE_LIST_PAGE>();
    effect->title = QStringLiteral("EFFECT");
    effect->titleSlot = 0;
    effect->params = {listField(0, 0, 1, adrs(0x40, 1, 0)), listField(1, 1, 2, adrs(0x40, 1, 1))};

    auto voice = std::make_shared<REMOTE_PARAM_PAGE>();
    voice->setA.constStr = {constText(0, "Bank"), constText(3, "Voice"), constText(6, "Cat")};
    // Widths 3, 3 and 2 from slots 0, 3 and 6 fill the eight slots without overlap.
    voice->setA.variaStr = {varia(0, 0, 3, adrs(0x37, 0, 0), 34u << 16), varia(1, 3, 3, adrs(0x37, 0, 0), 33u << 16),
                            varia(2, 6, 2, adrs(0x40, 0, 0x20), 17u << 16 | 0)};

    auto master = std::make_shared<REMOTE_PARAM_PAGE>();
    master->setA.constStr = {constText(0, "Master")};
    // The same address as the master fader, so the fader and this page work on one parameter.
    master->setA.variaStr = {varia(0, 0, 1, adrs(0x36, 0, 1))};

    auto shift = std::make_shared<REMOTE_PARAM_PAGE>();
    shift->setA.constStr = {constText(0, "Sw5"), constText(1, "Bit3"), constText(2, "Hide")};
    shift->setA.variaStr = {varia(0, 0, 1, adrs(0x40, 0, 0x30), 32u << 16 | 5),
                            varia(1, 1, 1, adrs(0x40, 0, 0x30), 37u << 16 | 3),
                            varia(2, 2, 1, adrs(0x37, 0, 0x26), 35u << 16)};

    // Kind 0 goes with a parameter page and kind 1 with a list page; the other pointer stays null.
    auto window = [](const char* name, uint32_t kind, std::shared_ptr<REMOTE_PARAM_PAGE> p,
                     std::shared_ptr<REMOTE_LIST_PAGE> l) {
        WINDOW_INFO w;
        w.name = QString::fromLatin1(name);
        w.kind = kind;
        w.paramPage = std::move(p);
        w.listPage = std::move(l);
        return w;
    };
    m.m_windowInfo = {window("COMMON", 0, common, nullptr), window("EFFECT", 1, nullptr, effect),
                      window("VOICE", 0, voice, nullptr), window("MASTER", 0, master, nullptr),
                      window("SHIFT", 0, shift, nullptr)};

    // Tree: 0 master (channel 8), 1 part (any channel) with two groups of
    // pages, 2 shift page.
    auto leaf = [](uint32_t w) {
        windowTreeStruct n;
        n.windowId = w;
        return n;
    };
    auto partRoot = std::make_shared<std::vector<windowTreeStruct>>();
    windowTreeStruct g0;
    // COMMON and EFFECT hang in both groups at different positions, so a window number alone does
    // not identify a place in the tree; a route does.
    g0.children = {leaf(kWinCommon), leaf(kWinEffect)};
    g0.displayId = 1;
    windowTreeStruct g1;
    g1.children = {leaf(kWinVoice), leaf(kWinCommon), leaf(kWinEffect)};
    g1.displayId = 2;
    // The groups are copied here, so their children and display numbers must be complete by now.
    partRoot->push_back(g0);
    partRoot->push_back(g1);

    TOP_WINDOW_TREE masterTop;
    masterTop.form = 1;
    masterTop.channel = 8;
    masterTop.bank = 0xFFFFFFFF;
    masterTop.windowId = kWinMaster;
    masterTop.name = QStringLiteral("MASTER");
    masterTop.guiWindow = 5;
    TOP_WINDOW_TREE partTop;
    // The part entry leads to a tree of groups through root, whereas the other two name a single
    // window.
    partTop.root = partRoot;
    partTop.form = 0;
    partTop.name = QStringLiteral("PART");
    partTop.guiWindow = 3;
    TOP_WINDOW_TREE shiftTop;
    shiftTop.form = 2;
    shiftTop.shift = 1;
    shiftTop.windowId = kWinShift;
    shiftTop.name = QStringLiteral("SHIFT");
    shiftTop.guiWindow = 7;
    // The first number of a route is a position in this list, so reordering it changes where every
    // route below leads.
    m.m_topWindowTree = {masterTop, partTop, shiftTop};

    m.m_windFormInfo.resize(3);
    // Indexed by form, not by list position. Form 0 is the part entry, which stands at position 1,
    // hence 1, 0, 0; form 1 is the master entry at position 0.
    m.m_windFormInfo[0].route = route({1, 0, 0});
    m.m_windFormInfo[1].route = route({0, 0, 0});
    m.m_windFormInfo[2].route = route({2, 0, 0});

    // One variable is reused and append copies it, so a field keeps its value until it is changed.
    // The jump that sets hold comes last for that reason; an entry appended after it would require
    // button 49 as well.
    KEY_ON_JUMP_INFO j;
    j.button = 30;
    // Part entry, second group, third page: EFFECT.
    j.target = route({1, 1, 2});
    m.m_keyOnJumpInfo.append(j);
    j.button = 31;  // two jumps, in table order
    j.target = route({1, 1, 0});
    m.m_keyOnJumpInfo.append(j);
    j.target = route({1, 0, 1});
    m.m_keyOnJumpInfo.append(j);
    j.button = 32;  // only while button 49 is held
    j.hold = 49;
    j.target = route({0, 0, 0});
    m.m_keyOnJumpInfo.append(j);

    // The second message carries kMaker and kModel as the bytes 7D and 4F, so it has to follow if
    // those constants change.
    m.m_startMessages = {QStringLiteral("3,B0007F"), QStringLiteral("6,F07D104F01F7")};
    m.m_iUpdateDelay = 250;
    m.m_bUseEmptyText = 1;
    m.m_cEmptyText = "---";
    m.m_cFillChar = '*';
    // Starts at the part entry's first group and first page, COMMON, the same place as form 0.
    m.m_cTopTreeRoute = route({1, 0, 0});
}

// The parameters the test surface shows.
inline void fillTestParams(FakePrmAccess& a)
{
    a.add(0x40, 0, 0x10, QStringLiteral("Volume"), 100);
    a.add(0x40, 0, 0x11, QStringLiteral("Pan"), 64);
    a.add(0x40, 0, 0x12, QStringLiteral("RevSw"), 0);
    // Narrows the default range of 0 to 127 to an on/off value.
    a.add(0x40, 0, 0x13, QStringLiteral("Mono"), 0).max = 1;
    a.add(0x40, 0, 0x14, QStringLiteral("Alt"), 5);
    FakeParam& type = a.add(0x40, 1, 0, QStringLiteral("Type"), 3);
    type.texts = {{3, QStringLiteral("Hall")}, {4, QStringLiteral("Room")}};
    a.add(0x40, 1, 1, QStringLiteral("Depth"), 10);
    // The two bank numbers and the program sit at consecutive addresses, so they can be reached
    // from 37 00 00 with offsets 0, 1 and 2.
    a.add(0x37, 0, 0, QStringLiteral("BankMSB"), 0);
    a.add(0x37, 0, 1, QStringLiteral("BankLSB"), 0);
    a.add(0x37, 0, 2, QStringLiteral("Program"), 0);
    a.add(0x37, 0, 0x26, QStringLiteral("Hidden"), 0);
    a.add(0x37, 0, 0x27, QStringLiteral("HiddenFlag"), 0, 0xFFFF);
    a.add(0x40, 0, 0x20, QStringLiteral("Category"), 7);
    // Four neighbours with different values, so a read at the wrong offset from 40 00 30 shows in
    // the result.
    a.add(0x40, 0, 0x30, QStringLiteral("SwA"), 1);
    a.add(0x40, 0, 0x31, QStringLiteral("SwB"), 5);
    a.add(0x40, 0, 0x32, QStringLiteral("SwC"), 9);
    a.add(0x40, 0, 0x33, QStringLiteral("SwD"), 11);
    // The levels 0, 8 and so on up to 120 differ for each part and fit the default maximum of 127,
    // so a fader wired to the wrong part is noticed.
    for (int p = 0; p < 16; ++p)
        a.add(0x37, uint8_t(p), 0x0B, QStringLiteral("Level%1").arg(p), uint32_t(8 * p));
    a.add(0x36, 0, 1, QStringLiteral("MasterVol"), 127);
}

