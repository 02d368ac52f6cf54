/*
 * Plays the far end of a MIDI link: receive() takes one complete system exclusive message and
 * answers it from, or writes it into, the parameter memory of a CPrmCtrl, and replies leave
 * through the output callback. A message is matched against the request, dump and parameter
 * formats in that order, then handed to answerRequest(), storeDump() or storeParameterChange().
 * load() has to succeed first, since receive() drops what arrives before that. A chosen fault
 * spoils a dump or leaves out part of a reply, and counters record what was answered, stored or
 * rejected. VoiceComposer fills the memory with repeatable voices drawn from a seed. One recursive
 * mutex guards the shared state.
 */
#include "CSimInstrument.h"

#include <CMidiCtrl.h>
#include <CPrmCtrl.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <vector>

namespace {

constexpr uint8_t kMidiType = 0;
// A request 12 01 05 is looked up as 0E 01 05, because the header table is searched after this
// byte has been replaced. The header frame of the answer then carries 0E as well.
constexpr uint8_t kAlternateRequestHigh = 0x12;
constexpr uint8_t kRequestHigh = 0x0E;

} // namespace

// The helpers that answer and store take no lock of their own: they rely on receive() holding the
// mutex. It is recursive because the output callback and the function given to withMemory() run
// while it is held, and may call back into this object on the same thread.
struct CSimInstrument::Data {
    mutable std::recursive_mutex mutex;
    // Null until the first load(), but kept when a load fails. That is why withMemory() and the
    // fill methods test this pointer while receive() tests `loaded`.
    std::unique_ptr<CPrmCtrl> ctrl;
    bool loaded = false;
    Output output;
    uint8_t device = 0;
    Fault fault = Fault::None;
    // The position, counted from 0, of the data dump that a dump fault spoils. Voice headers and
    // footers are not counted.
    int faultAt = 0;
    int dumpIndex = 0;
    // Nothing here sleeps on this value; it is reported through replyDelayMs() for whoever
    // delivers the replies.
    int replyDelay = 0;
    // The voice a received header opened, until its footer.
    int frameCategory = -1;
    // Both frame fields are -1 while no voice is open. A frame stays open across messages, so the
    // dumps between header and footer can find their voice.
    int frameVoice = -1;
    // The counters run on through setFault() and load(), so a caller interested in one exchange
    // compares the values before and after it.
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

// Builds a fresh CPrmCtrl, so the voices and edit buffer of an earlier load are gone even if this
// one fails. The device number is kept outside the controller and handed to the new one before the
// definition is read.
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

// Keeps the low four bits, so the range is 0 to 15 and 0x13 becomes 3. It may be called before
// load(), which passes the stored number on.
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

// Restarts the dump count, so `at` is relative to this call: 0 spoils the next data dump, 2 the
// third one from here.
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

// Answers the delay while SlowReply is the fault and 0 otherwise. The stored delay survives a
// change of fault and applies again when SlowReply returns.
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

// Runs f with the mutex held, so messages from other threads wait until it returns. The reference
// must not be kept, as the next load() destroys the object behind it. Before the first load() f is
// not called at all.
void CSimInstrument::withMemory(const std::function<void(CPrmCtrl&)>& f)
{
    std::lock_guard<std::recursive_mutex> lock(d->mutex);
    if (d->ctrl)
        f(*d->ctrl);
}

// Returns a copy, which stays valid when the memory changes later. An empty array means that there
// is no memory yet or that voicePointer() found no such voice.
QByteArray CSimInstrument::voice(int category, int voice)
{
    std::lock_guard<std::recursive_mutex> lock(d->mutex);
    uint32_t size = 0;
    uint8_t* p = d->ctrl ? d->ctrl->vceMem().voicePointer(category, voice, &size) : nullptr;
    return p ? QByteArray(reinterpret_cast<const char*>(p), static_cast<int>(size)) : QByteArray();
}

namespace {

// A seeded sequence: the same seed gives the same memory on every run.
class Sequence {
public:
    // Shifts and exclusive ors turn zero into zero forever, so a zero seed is replaced. Seeds 0
    // and 1 therefore give the same sequence.
    explicit Sequence(uint32_t seed) : m_x(seed ? seed : 1) {}
    // A 32-bit xorshift step; the order of the three shifts is part of the sequence. From 1 it
    // goes to 8193, stays there in the second shift, and ends at 270369.
    uint32_t next()
    {
        m_x ^= m_x << 13;
        m_x ^= m_x >> 17;
        m_x ^= m_x << 5;
        return m_x;
    }
    // One of lo to hi, both included.
    uint32_t between(uint32_t lo, uint32_t hi) { return hi <= lo ? lo : lo + next() % (hi - lo + 1); }

private:
    uint32_t m_x;
};

// Reads the most significant byte first: 01 02 gives 258. Four bytes fill the result, and more
// would push the first ones out.
uint32_t bytesToNumber(const uint8_t* b, int n)
{
    uint32_t v = 0;
    for (int i = 0; i < n; ++i)
        v = v << 8 | b[i];
    return v;
}

// The reverse of bytesToNumber(), filled from the last byte backwards. Bits that do not fit in n
// bytes are dropped: 0x1234 in one byte leaves 34.
void numberToBytes(uint32_t v, uint8_t* b, int n)
{
    for (int i = n - 1; i >= 0; --i, v >>= 8)
        b[i] = static_cast<uint8_t>(v & 0xFF);
}

// The main categories' codes are fixed (--, Ap, Kb, Or, Gt, Ba, St, Br, Rp,
// Ld, Pd, Sc, Cp, Dr, Se, Me, Co); a voice of one is named after a sound
// of its kind.
constexpr int kDrumCategory = 13;
// The row is the main category's code, the same number that compose() stores in the voice.
// Reordering the rows would give voices names that disagree with their category.
const char* const kNameStems[17][4] = {
    {"Init", "Init", "Init", "Init"},          {"Grand", "Bright", "Stage", "Upright"},
    {"Tines", "Clavi", "Reed EP", "Keys"},     {"Drawbar", "Jazz Org", "Pipe", "Combo"},
    {"Nylon", "Steel", "Clean", "Crunch"},     {"Finger", "Pick", "Slap", "Syn Bass"},
    {"Strings", "Pizz", "Ensemble", "Slow St"}, {"Brass", "Horns", "Trumpet", "Syn Brs"},
    {"Sax", "Flute", "Oboe", "Clarinet"},      {"Saw Lead", "Sq Lead", "Sync", "Solo"},
    {"Warm Pad", "Choir", "Sweep", "Glass"},   {"Poly", "Pluck", "Stab", "Seq"},
    {"Bells", "Marimba", "Vibes", "Mallet"},   {"Kit", "Room Kit", "Perc", "Beat"},
    {"Rain", "Wind", "Hit", "Noise"},          {"Groove", "Pulse", "Motion", "Drift"},
    {"Split", "Layer", "Orch", "Tutti"},
};

// A stem and a number in a name field of `length` bytes, blank padded. The
// number always stays whole, so two voices never share a name: a long stem
// first loses its blank before the number, then its last letters.
QByteArray voiceName(const char* stem, int number, int length)
{
    const QByteArray digits = QByteArray::number(number);
    QByteArray name = QByteArray(stem) + ' ' + digits;
    // With 10 bytes, "Warm Pad" and 12 make 11 characters, so the blank goes and "Warm Pad12"
    // remains. "Syn Bass" and 128 make 12, so the stem is cut to 7 letters: "Syn Bas128".
    if (name.size() > length)
        name = QByteArray(stem).left(std::max<qsizetype>(0, length - digits.size())) + digits;
    return name.left(length).leftJustified(length, ' ');
}

// Composes voices in the blocks' current images, parameter by parameter in
// the blocks' order, so that a selector (an effect type, a filter type, a
// wave bank) is chosen before the parameters it redefines, whose ranges and
// texts then come from its link.
class VoiceComposer {
public:
    // The controller is held by reference and must outlive the composer. One sequence runs through
    // all the voices composed with it, so a voice's values depend on the seed and on what was
    // composed before it.
    VoiceComposer(CPrmCtrl& ctrl, uint32_t seed) : m_ctrl(ctrl), m_seq(seed) {}

    // Fills one stored voice of a category, or with voice < 0 the edit
    // buffer's blocks of the category's kind.
    void compose(int category, int voice)
    {
        // First collects in m_fixed the values that must not be left to chance, then composes each
        // block in the editor's current image and copies it into the stored voice. The images
        // serve as a workbench, so composing a stored voice overwrites the edit buffer's blocks.
        CVceMem& mem = m_ctrl.vceMem();
        const VCEMEM_INFO* info = mem.category(category);
        if (!info || info->blocks.empty())
            return;
        // Template 1 is the drum kind and takes code 13; the other kinds draw a code that is not
        // 13. The code picks the row of names and also becomes the voice's category value.
        const int main = info->templ == 1 ? kDrumCategory : pickCategory();
        m_fixed.clear();
        m_board = 0;
        // A normal voice's first element sounds (its switch, 41 00 00).
        if (info->templ == 0)
            m_fixed[0x410000] = 1;
        // A plug-in voice plays a voice of a board it holds: the board's
        // code at 4C 20 40, the board voice's bank and number at 4C 10 00 to
        // 02.
        if (info->templ == 2 && m_ctrl.boardCount() > 0) {
            // The count was tested above, so count - 1 cannot wrap round here. The size tests on
            // the nested lists below guard their own draws in the same way.
            const PLUGIN_BOARD_DATA* board = m_ctrl.boardRecord(int(m_seq.between(0, uint32_t(m_ctrl.boardCount() - 1))));
            if (board) {
                m_fixed[0x4C2040] = uint32_t(board->code());
                if (!board->voices.empty()) {
                    const PLUG_VOICE_MSB& msb = board->voices[m_seq.between(0, uint32_t(board->voices.size() - 1))];
                    if (!msb.banks.empty()) {
                        const PLUG_VOICE_LSB& lsb = msb.banks[m_seq.between(0, uint32_t(msb.banks.size() - 1))];
                        m_fixed[0x4C1000] = uint32_t(msb.msb);
                        m_fixed[0x4C1001] = uint32_t(lsb.lsb);
                        // The voice number is an index into the bank's names: five names allow 0
                        // to 4, and a bank without names gives 0.
                        m_fixed[0x4C1002] = lsb.names.empty() ? 0 : m_seq.between(0, uint32_t(lsb.names.size() - 1));
                    }
                }
            }
        }
        if (info->cateAdrs.size() == 3)
            m_fixed[key(info->cateAdrs.data())] = uint32_t(main);
        if (info->nameAdrs.size() == 3 && info->nameLength > 0) {
            // Names count from 1 while voices count from 0, so voice 0 may become "Grand 1". The
            // edit buffer, asked for with -1, is also numbered 1.
            const QByteArray name = voiceName(kNameStems[main][m_seq.between(0, 3)], voice < 0 ? 1 : voice + 1,
                                              info->nameLength);
            // Each character is a parameter of its own, at an address whose last byte counts up
            // from the start of the name. It goes through choose() like other fixed values, and
            // one outside the parameter's range is refused there.
            for (int i = 0; i < info->nameLength; ++i) {
                uint8_t at[3] = {info->nameAdrs[0], info->nameAdrs[1], uint8_t(info->nameAdrs[2] + i)};
                m_fixed[key(at)] = uint8_t(name[i]);
            }
        }
        uint32_t size = 0;
        // For the edit buffer the pointer stays null, which skips the copy at the end of the loop
        // and leaves the result in the block images.
        uint8_t* bytes = voice < 0 ? nullptr : mem.voicePointer(category, voice, &size);
        for (const VCEMEM_ADRS& b : info->blocks) {
            BLK* blk = nullptr;
            if (!m_ctrl.editorBlk().findBlock(b.midiType, b.adrs.data(), &blk))
                continue;
            // The order matters: definitionsOf() looks at the board chosen by the blocks composed
            // so far, and the limits are put in order before the copy below takes the image as it
            // stands.
            composeBlock(*blk, definitionsOf(*blk));
            orderLimits(*blk);
            // A block that would reach past the end of the voice, or that is larger than its
            // image, is left out of the copy.
            if (bytes && b.offset + b.size <= size && b.size <= blk->curImage.size())
                std::memcpy(bytes + b.offset, blk->curImage.data(), b.size);
        }
    }

private:
    // Packs an address into one number for the map: 4C 20 40 becomes 0x4C2040.
    static uint32_t key(const uint8_t* a) { return uint32_t(a[0]) << 16 | uint32_t(a[1]) << 8 | a[2]; }

    // Draws again when the drum code comes up, which leaves 1 to 12 and 14 to 16. Code 0 lies
    // outside the draw.
    int pickCategory()
    {
        int c = 0;
        do
            c = int(m_seq.between(1, 16));
        while (c == kDrumCategory);
        return c;
    }

    // The block whose parameters describe this one's bytes: the block
    // itself, or for the plug-in boards' native bytes the board that the
    // voice just chose.
    const BLK& definitionsOf(const BLK& blk) const
    {
        // A board code of 0 means that none has been chosen, and the loop is then skipped. A
        // board's block has to agree in name and in size, since its offsets are applied to this
        // block's image; without such a match the block describes itself.
        for (int i = 0; m_board && i < m_ctrl.boardCount(); ++i) {
            const PLUGIN_BOARD_DATA* board = m_ctrl.boardRecord(i);
            if (!board || board->code() != int(m_board))
                continue;
            for (const BLK& b : board->blocks)
                if (b.name == blk.name && b.memSize == blk.memSize)
                    return b;
        }
        return blk;
    }

    // The values a table display names within lo to hi; placeholders such
    // as "--" only when nothing else is named.
    std::vector<uint32_t> namedValues(int16_t style, uint32_t lo, uint32_t hi)
    {
        // Each table is parsed once per composer and cached with its full set of values. The
        // limits are applied on every call, because parameters that share a table may have
        // different ranges.
        auto known = m_tables.find(style);
        if (known == m_tables.end()) {
            std::vector<std::pair<uint32_t, bool>> values;
            // Display styles from 100 up refer to tables: style 137 is entry 37.
            if (const DSOBJ* table = m_ctrl.dispStyles().entry(style - 100)) {
                for (const auto& [k, text] : table->texts) {
                    bool ok = false;
                    // The table's keys are hexadecimal text, so "1F" is the value 31. Keys that do
                    // not parse are passed over.
                    const uint32_t v = QByteArray::fromStdString(k).toUInt(&ok, 16);
                    // A placeholder is a text made up of dashes alone. An empty text does not
                    // count as one.
                    if (ok)
                        values.emplace_back(v, !text.isEmpty() && text.count(QLatin1Char('-')) == text.size());
                }
            }
            known = m_tables.emplace(style, std::move(values)).first;
        }
        std::vector<uint32_t> named, placeholders;
        for (const auto& [v, placeholder] : known->second)
            if (v >= lo && v <= hi)
                (placeholder ? placeholders : named).push_back(v);
        return named.empty() ? placeholders : named;
    }

    // A value for instance x of a parameter as data bytes; false to keep
    // what the block starts with.
    bool choose(const BLKPRM& p, int x, uint32_t fixed, bool isFixed, uint8_t* data)
    {
        // Four bytes is what the local buffers and a 32-bit number can hold. The limits are stored
        // as n bytes per instance, so a two-byte parameter's instance 3 uses bytes 6 and 7 and
        // needs a table of at least 8.
        const int n = p.size;
        if (n < 1 || n > 4 || size_t(x) >= p.assignStyles.size() || size_t(x) >= p.dispStyles.size()
            || size_t(n * (x + 1)) > p.minimum.size() || size_t(n * (x + 1)) > p.maximum.size())
            return false;
        const int16_t asgn = p.assignStyles[size_t(x)];
        const int16_t disp = p.dispStyles[size_t(x)];
        // Bytes no control shows keep their starting value.
        if (disp == -1 && !isFixed)
            return false;
        const CAsgnStyle& styles = m_ctrl.asgnStyles();
        uint8_t lo[4] = {}, hi[4] = {}, value[4] = {};
        // The assign style turns the stored limits into plain values. The draw and the range test
        // below work on those, and encode() makes the data bytes from the result afterwards.
        if (!styles.minValue(asgn, p.minimum.data() + n * x, lo, n) || !styles.maxValue(asgn, p.maximum.data() + n * x, hi, n))
            return false;
        const uint32_t low = bytesToNumber(lo, n), high = bytesToNumber(hi, n);
        uint32_t v = 0;
        if (isFixed) {
            v = fixed;
        } else if (disp >= 100 && disp - 100 < m_ctrl.dispStyles().count()) {
            // A value that the display can name is preferred over one that is merely in range. If
            // the table names nothing between the limits, the draw falls back to the whole range.
            const std::vector<uint32_t> named = namedValues(disp, low, high);
            v = named.empty() ? m_seq.between(low, high) : named[m_seq.between(0, uint32_t(named.size() - 1))];
        } else {
            v = m_seq.between(low, high);
        }
        // Refuses a fixed value outside the limits, and also a reversed range: with low 5 and high
        // 3 between() answers 5, which is above high.
        if (v < low || v > high)
            return false;
        numberToBytes(v, value, n);
        if (!styles.encode(asgn, value, data, n))
            return false;
        // What the instrument sends is 7-bit: a packing that leaves a byte
        // above 0x7F (a three-byte voice number, say) takes the bytes' low
        // seven bits, if that is still a value of the range.
        bool wide = false;
        for (int i = 0; i < n; ++i)
            wide = wide || data[i] > 0x7F;
        if (wide) {
            for (int i = 0; i < n; ++i)
                data[i] &= 0x7F;
            // Dropping the top bit changes the value, as 0x80 becomes 0x00, so the bytes are
            // decoded again and the range is tested a second time.
            uint8_t back[4] = {};
            if (!styles.decode(asgn, data, back, n))
                return false;
            const uint32_t b = bytesToNumber(back, n);
            if (b < low || b > high)
                return false;
        }
        return true;
    }

    // An instrument keeps a zone's limits in order: a lower limit above its
    // upper one would leave the zone silent. The element's note and velocity
    // limits (41 e 0C to 0F) and the arpeggio's (x 70 19 to 1C).
    void orderLimits(BLK& blk)
    {
        if (blk.ranges.empty() || blk.ranges[0].lowest.size() != 3)
            return;
        // The first two address bytes come from the block's own lowest address. A block at 41 02
        // 00 compares 41 02 0C with 41 02 0D, and 41 02 0E with 41 02 0F.
        const uint8_t high = blk.ranges[0].lowest[0], middle = blk.ranges[0].lowest[1];
        std::vector<std::pair<uint8_t, uint8_t>> limits;
        if (high == 0x41 && blk.ranges[0].lowest[2] == 0x00)
            limits = {{0x0C, 0x0D}, {0x0E, 0x0F}};
        else if (middle == 0x70)
            limits = {{0x19, 0x1A}, {0x1B, 0x1C}};
        // Limits of 60 and 36 are exchanged and become 36 and 60, so both drawn values are kept.
        // Pairs that are not single bytes, or that cannot be found, stay as they are.
        for (const auto& [low, up] : limits) {
            const uint8_t a[3] = {high, middle, low}, b[3] = {high, middle, up};
            uint8_t *pa = nullptr, *pb = nullptr;
            uint8_t na = 0, nb = 0;
            if (m_ctrl.editorBlk().paramData(uint16_t(blk.midiType), a, &pa, &na)
                && m_ctrl.editorBlk().paramData(uint16_t(blk.midiType), b, &pb, &nb) && na == 1 && nb == 1 && *pa > *pb)
                std::swap(*pa, *pb);
        }
    }

    // Writes into blk but takes parameters and ranges from defs, which may be a board's block of
    // the same size. Fixed values are looked up by the full address of each instance.
    void composeBlock(BLK& blk, const BLK& defs)
    {
        const int len = m_ctrl.midiFormat().adrsLen(blk.midiType);
        if (len != 3 || blk.ranges.empty())
            return;
        for (const BLKPRM& p : defs.params) {
            if (p.rangeIndex >= defs.ranges.size() || p.adrs.size() != 3)
                continue;
            const BLKADRINFO& r = defs.ranges[p.rangeIndex];
            if (r.lowest.size() != 3 || r.repeatLow.size() != 3 || r.repeatHigh.size() != 3)
                continue;
            for (int x = 0; x < r.instances; ++x) {
                uint8_t adrs[3] = {p.adrs[0], p.adrs[1], p.adrs[2]};
                // The one byte that numbers the instances.
                for (int i = 0; i < 3; ++i)
                    if (r.repeatLow[size_t(i)] != r.repeatHigh[size_t(i)])
                        adrs[i] = uint8_t(r.lowest[size_t(i)] + x);
                // Instances lie `step` bytes apart in the image: offset 10 and step 4 put instance
                // 2 at 18. Both images are tested, because either may be the source or the target
                // below.
                const size_t place = size_t(p.offset + r.step * x);
                if (place + p.size > blk.curImage.size() || place + p.size > blk.initImage.size())
                    continue;
                const auto f = m_fixed.find(key(adrs));
                uint8_t data[4] = {};
                // The blocks are reused from voice to voice. When no value is chosen the initial
                // bytes are put back, or those of the voice composed before would remain.
                if (!choose(p, x, f == m_fixed.end() ? 0 : f->second, f != m_fixed.end(), data)) {
                    std::memcpy(blk.curImage.data() + place, blk.initImage.data() + place, p.size);
                    continue;
                }
                // The bytes are stored and the link applied before the next parameter is drawn,
                // since a link can change that parameter's range.
                std::memcpy(blk.curImage.data() + place, data, p.size);
                if (p.link != kNoLink)
                    m_ctrl.editorBlk().applyLinkValues(uint16_t(blk.midiType), adrs, data, p.size, p.link);
                // The board-name table names the board the voice holds.
                if (p.dispStyles[size_t(x)] - 100 == m_ctrl.dispStyles().boardStyleIndex())
                    m_board = bytesToNumber(data, p.size);
            }
        }
    }

    CPrmCtrl& m_ctrl;
    Sequence m_seq;
    // Address -> value of the name's characters and the main category.
    std::map<uint32_t, uint32_t> m_fixed;
    // The board code the plug-in voice being composed holds.
    uint32_t m_board = 0;
    // Each display table's values, and whether the value's text only holds
    // a place ("--").
    std::map<int16_t, std::vector<std::pair<uint32_t, bool>>> m_tables;
};

} // namespace

// Overwrites the stored voices and then the edit buffer, and does nothing before the first load().
// The same seed with the same definition gives the same result, as one composer visits categories
// and voices in a fixed order.
void CSimInstrument::fillVoices(uint32_t seed)
{
    std::lock_guard<std::recursive_mutex> lock(d->mutex);
    if (!d->ctrl)
        return;
    CVceMem& mem = d->ctrl->vceMem();
    VoiceComposer composer(*d->ctrl, seed);
    for (int c = 0; c < mem.categoryCount(); ++c) {
        const VCEMEM_INFO* info = mem.category(c);
        for (int v = 0; info && !info->current && v < static_cast<int>(info->voices.size()); ++v)
            composer.compose(c, v);
    }
    // The edit buffer of each kind last: its blocks' images and the
    // definitions their selectors imply are what the memory is left with.
    std::vector<int> kinds;
    // The first category of each template that has blocks stands for its kind. answerRequest()
    // looks for a block layout by template in a similar way.
    for (int c = 0; c < mem.categoryCount(); ++c) {
        const VCEMEM_INFO* info = mem.category(c);
        if (info && !info->current && !info->blocks.empty()
            && std::find(kinds.begin(), kinds.end(), info->templ) == kinds.end()) {
            kinds.push_back(info->templ);
            composer.compose(c, -1);
        }
    }
    d->ctrl->applyAllInitLinks();
}

// Fills voices and block images with arbitrary data bytes, without regard to a parameter's range
// or meaning; fillVoices() is the one that keeps to the definitions. Categories marked as current
// are included wherever voicePointer() yields memory for them.
void CSimInstrument::fillVoicesWithNoise(uint32_t seed)
{
    std::lock_guard<std::recursive_mutex> lock(d->mutex);
    if (!d->ctrl)
        return;
    Sequence seq(seed);
    // Data bytes inside a system exclusive message must stay below 0x80, so the top bit is
    // cleared.
    const auto next = [&seq]() { return static_cast<uint8_t>(seq.next() & 0x7F); };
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

// Calls the output directly, on the calling thread and with the mutex still held, so a slow
// callback holds up the other users of this object. An empty message is dropped, which covers one
// that could not be built.
void CSimInstrument::emitMessage(const QByteArray& m)
{
    if (d->output && !m.isEmpty())
        d->output(m);
}

// Without data and with length 0 this makes the empty message that opens or closes a voice. The
// array from buildMessage() belongs to the caller, so it is copied and then freed here.
QByteArray CSimInstrument::dumpMessage(const uint8_t* adrs, const uint8_t* data, int dataLen)
{
    CMidiCtrl midi(d->ctrl.get());
    int n = 0;
    unsigned char* m = midi.buildMessage(kMidiType, adrs, data, static_cast<uint16_t>(dataLen), &n);
    QByteArray out = m ? QByteArray(reinterpret_cast<const char*>(m), n) : QByteArray();
    delete[] m;
    return out;
}

// Carries all block data that is sent, so dump faults are applied here and the framing messages
// stay intact. A dump that is held back still uses up its number, and the ones after it go out
// normally.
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
        // The checksum is the last byte before F7. Adding 1 within seven bits always gives a
        // different value that is still a legal data byte: 7F becomes 00.
        m[m.size() - 2] = static_cast<char>((static_cast<uint8_t>(m[m.size() - 2]) + 1) & 0x7F);
    } else if (hit && d->fault == Fault::TruncatedDump && m.size() >= 3 && f) {
        // One data byte fewer than the count says; the checksum still fits.
        m.remove(m.size() - 3, 1);
        // The position is taken after the removal: a message of 20 bytes now has 19, and its
        // checksum is at 17. The sum covers the bytes from checksumStart up to that position.
        const int cs = static_cast<int>(m.size()) - 2;
        m[cs] = static_cast<char>(CMidiCtrl::checksum(reinterpret_cast<const unsigned char*>(m.constData())
                                                          + f->checksumStart,
                                                      static_cast<int16_t>(cs - f->checksumStart)));
    }
    emitMessage(m);
}

// Expects a whole message from F0 to F7. Anything else is ignored without being counted, while a
// framed message that fits none of the formats adds to the rejected count.
void CSimInstrument::receive(const unsigned char* m, int length)
{
    std::lock_guard<std::recursive_mutex> lock(d->mutex);
    if (!d->loaded || !m || length < 2 || m[0] != 0xF0 || m[length - 1] != 0xF7)
        return;
    // Identity request: F0 7E dd 06 01 F7.
    if (length == 6 && m[1] == 0x7E && m[3] == 0x06 && m[4] == 0x01) {
        // Device 7F addresses every device, so it is answered whatever the own number is.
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
    // The place in this array selects the handler below, so the two must keep the same order. The
    // first format whose header agrees takes the message.
    const MIDI_FRMT* kinds[3] = {formats.formatAt(t->request), formats.formatAt(t->dump), formats.formatAt(t->param)};
    for (int k = 0; k < 3; ++k) {
        const MIDI_FRMT* f = kinds[k];
        if (!f || f->headerLen <= 0 || length < f->headerLen + f->adrsLen + 1)
            continue;
        bool same = true;
        // The byte with the device number is compared in halves, the upper one with the header and
        // the lower one with the own number: a header byte 20 and device 3 require 23. A message
        // for another device therefore ends up among the rejected ones.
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

// Answers with a header, the voice's blocks and a footer if the address names a voice, or with a
// single dump if it names a block. Other addresses get no reply and are not counted.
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
        // Where both limits of a byte are equal it must be exactly the header's; where they
        // differ, any value between them fits. The first entry that matches wins.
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
    // The voice number is the distance from the lowest address: with a low limit of 20 hex, 25 hex
    // means voice 5.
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
    // Sent through emitMessage() rather than emitDataDump(), so the header does not take a number
    // in the fault's count.
    emitMessage(dumpMessage(adrs, nullptr, 0));
    uint32_t size = 0;
    const uint8_t* voiceBytes = info->current ? nullptr : mem.voicePointer(c, v, &size);
    for (const VCEMEM_ADRS& b : layout->blocks) {
        // A stored voice is sent in slices of its own memory, whereas a current one is read from
        // the live block images.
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
            // The footer has an address range of its own, so the voice number is added to the
            // footer's low limit instead of copying the requested byte.
            footer[h.numberPos] = static_cast<uint8_t>(h.rangeLow[h.numberPos] + v);
            emitMessage(dumpMessage(footer, nullptr, 0));
            break;
        }
    }
}

// Checks the length and the checksum before anything is stored, so a damaged dump changes no
// memory. An empty dump opens or closes a voice; one with data goes to the open voice if its
// address lies there, and otherwise to the edit buffer.
void CSimInstrument::storeDump(const unsigned char* m, int length)
{
    const CMidiFormat& formats = d->ctrl->midiFormat();
    const MIDI_FRMT* f = formats.formatAt(formats.typeAt(kMidiType)->dump);
    // The last two bytes are the checksum and F7: in a message of 20 bytes the checksum is at 18,
    // and the data ends just before it.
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
        // A voice counts when the footer names the one the header opened. Either way the frame is
        // closed, so later dumps are no longer directed to that voice.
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
        // The size has to agree exactly; a shorter dump is refused rather than stored in part.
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

// There is no checksum in this format, so the data is everything between the address and F7: with
// 9 bytes and data from position 7, one byte. Its length must equal the parameter's size, and an
// unknown address or missing data is counted as rejected.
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
