// MIDI formats and the message builder: the bytes of every kind of message,
// built from the shipped formats and from small formats made for the edges.

#include "ParamsTestSupport.h"

#include <CMidiCtrl.h>
#include <CMidiFormat.h>
#include <CPrmCtrl.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace {

// A format section with the keys every format needs.
QByteArray formatSection(const char* name, int kind, const char* tmpl, int dev, int count, int adrs, int checksum,
                         int adrsLen, const char* extra = "")
{
    // The template is hex text, so its byte length is half its character count: "F07D104F" has
    // eight digits and is written as "4,F07D104F". Nine arguments fill nine markers in order, so a
    // new key must keep its marker number and its place in the chain in step. Extra text goes last
    // and therefore still belongs to this section. The tests pass 65535 for a position the format
    // does not have.
    return QStringLiteral("[%1]\r\nmidi_type=%2\r\nmidi_format=%3,%4\r\ndevice_num_pos=%5\r\nbyte_count_pos=%6\r\n"
                          "adrs_pos=%7\r\nchecksum=%8,0\r\nheader=0\r\nadrsLen=%9\r\nmodify_flag=0\r\n")
               .arg(name)
               .arg(kind)
               .arg(std::strlen(tmpl) / 2)
               .arg(tmpl)
               .arg(dev)
               .arg(count)
               .arg(adrs)
               .arg(checksum)
               .arg(adrsLen)
               .toLatin1() +
           extra;
}

class MidiCtrlTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The controller keeps using these two objects, so the tests read what was transmitted
        // from them. Index 0 is where a builder sends when no port index is given, and index 1 is
        // reached by asking for it.
        ctrl.setPort(&port, 0);
        ctrl.setPort(&remote, 1);
    }

    // Loads formats; every format j becomes MIDI type j with j as all four of
    // its format indices.
    void loadFormats(const std::vector<std::pair<const char*, QByteArray>>& formats)
    {
        // The file is built as three runs of text in parallel: the type table, the list of format
        // names, and the sections those names refer to. Both tables state their size up front,
        // which must match the number of rows the loop writes.
        QByteArray file = "[midi_format]\r\nsize=" + QByteArray::number(int(formats.size())) + "\r\n";
        QByteArray list = "[midi_format_list]\r\nsize=" + QByteArray::number(int(formats.size())) + "\r\n";
        QByteArray sections;
        for (size_t j = 0; j < formats.size(); ++j) {
            // One call to arg replaces every occurrence of %1, so j = 2 gives the row "2=2,2,2,2".
            // A test can then use the position of a format in its list as the type for sending,
            // requesting and dumping alike.
            file += QStringLiteral("%1=%1,%1,%1,%1\r\n").arg(j).toLatin1();
            list += QByteArray::number(int(j)) + "=" + formats[j].first + "\r\n";
            sections += formats[j].second;
        }
        // A failing ASSERT leaves this helper but not the test that called it, so the checks after
        // a failed load still run and may fail as a consequence.
        ASSERT_EQ(ctrl.midiFormat().load(files.write(file + list + sections)), 1);
    }

    TempFiles files;
    CPrmCtrl ctrl;
    CapturePort port;
    CapturePort remote;
};

class ShippedFormatsTest : public MidiCtrlTest {
protected:
    void SetUp() override
    {
        // The base set-up connects the ports and has to be called by hand, because this override
        // replaces it. Without it nothing would be captured.
        MidiCtrlTest::SetUp();
        ASSERT_EQ(ctrl.midiFormat().load(shippedDefinitionFile()), 1);
        // A builder takes the device number when it is constructed, so this must be set before a
        // test creates one. With 3, the third byte of the shipped messages reads 13, 23 or 03,
        // depending on the format.
        ctrl.setDeviceNumber(3);
    }
};

TEST_F(ShippedFormatsTest, FormatsAreReadAsWritten)
{
    const CMidiFormat& f = ctrl.midiFormat();
    ASSERT_EQ(f.typeCount(), 1);
    MIDI_TYPE t{};
    f.type(&t, 0);
    // These four numbers are indices into the format list, not message bytes. Parameter changes
    // use format 0, and so does the second entry; requests use format 2 and dumps format 1.
    EXPECT_EQ((Bytes{t.param, t.second, t.request, t.dump}), (Bytes{0, 0, 2, 1}));
    EXPECT_EQ(f.adrsLen(0), 3);
    EXPECT_EQ(f.adrsLen(1), 0) << "no such type";

    MIDI_FRMT dump{};
    // Lookup goes in two steps: the type gives a format index, and that index gives the layout.
    // adrsLen above takes a type instead, so the two kinds of index must not be mixed up.
    f.format(&dump, t.dump);
    EXPECT_EQ(dump.kind, kMidiKindSysEx);
    // The layout continues behind these four header bytes: two count bytes at 4 and 5, then three
    // address bytes from 6. The checksum start of 4 puts the count inside the sum.
    EXPECT_EQ(Bytes(dump.header, dump.header + dump.headerLen), (Bytes{0xF0, 0x7D, 0x00, 0x4F}));
    EXPECT_EQ(dump.deviceNumPos, 2);
    EXPECT_EQ(dump.byteCountPos, 4);
    EXPECT_EQ(dump.adrsPos, 6);
    EXPECT_EQ(dump.checksumStart, 4);
    EXPECT_EQ(dump.adrsLen, 3);
    EXPECT_EQ(dump.dataPos, 0) << "optional keys default to 0";

    MIDI_FRMT param{};
    f.format(&param, t.param);
    EXPECT_EQ(param.byteCountPos, kMidiNoPosition);
    EXPECT_EQ(param.checksumStart, kMidiNoPosition);
}

// The bytes below are worked out by hand from the message layouts.
TEST_F(ShippedFormatsTest, MessagesEqualTheirHandWorkedBytes)
{
    const unsigned char elementLevel[] = {0x41, 0x02, 0x20};
    const unsigned char level = 0x7F;
    // Three calls choose three formats of the same type: sendParam the parameter format,
    // sendMessage the request format and buildMessage the dump format. A new builder for each call
    // keeps state from one message out of the next.
    CMidiCtrl(&ctrl).sendParam(0, elementLevel, &level, 1);

    const unsigned char voice5[] = {0x0E, 0x00, 0x05};
    CMidiCtrl(&ctrl).sendMessage(0, voice5, nullptr, 0);
    // The alternate request form: first byte 12, the interval as data.
    const unsigned char voice5Alt[] = {0x12, 0x00, 0x05};
    const unsigned char interval = 5;
    CMidiCtrl(&ctrl).sendMessage(0, voice5Alt, &interval, 1);

    CMidiCtrl(&ctrl).sendIdentityRequest(3);

    // The count is asserted first because the lines below index into the list; with fewer messages
    // they would read past its end.
    ASSERT_EQ(port.sent.size(), 4u);
    // Reading the bytes: four header bytes with device 3 in the third, the address 41 02 20, the
    // data byte 7F and the closing F7. This format has no count or checksum, so nothing stands
    // between the data and the end.
    EXPECT_EQ(port.sent[0], (Bytes{0xF0, 0x7D, 0x13, 0x4F, 0x41, 0x02, 0x20, 0x7F, 0xF7}));
    EXPECT_EQ(port.sent[1], (Bytes{0xF0, 0x7D, 0x23, 0x4F, 0x0E, 0x00, 0x05, 0xF7}));
    EXPECT_EQ(port.sent[2], (Bytes{0xF0, 0x7D, 0x23, 0x4F, 0x12, 0x00, 0x05, 0x05, 0xF7}));
    EXPECT_EQ(port.sent[3], (Bytes{0xF0, 0x7E, 0x03, 0x06, 0x01, 0xF7}));
    EXPECT_TRUE(remote.sent.empty());

    // A dump: count 00 03, checksum over count, address and data:
    // 00+03+40+00+00+01+02+03 = 0x49, and 0x49 + 0x37 = 0x80.
    const unsigned char common[] = {0x40, 0x00, 0x00};
    const unsigned char data[] = {0x01, 0x02, 0x03};
    int len = 0;
    // The caller owns the returned array and must free it with delete[], hence the array form of
    // unique_ptr. The length written to len includes the closing F7.
    std::unique_ptr<unsigned char[]> dump(CMidiCtrl(&ctrl).buildMessage(0, common, data, 3, &len));
    ASSERT_TRUE(dump);
    EXPECT_EQ(Bytes(dump.get(), dump.get() + len),
              (Bytes{0xF0, 0x7D, 0x03, 0x4F, 0x00, 0x03, 0x40, 0x00, 0x00, 0x01, 0x02, 0x03, 0x37, 0xF7}));
    EXPECT_EQ(port.sent.size(), 4u) << "a built dump is not sent";

    // A header (no data) and the largest block the data holds, 82 bytes.
    const unsigned char header[] = {0x0E, 0x00, 0x05};
    // With no data the count is 00 00, but the checksum is still written: 0E + 00 + 05 = 13, and
    // 80 - 13 = 6D, all in hex.
    dump.reset(CMidiCtrl(&ctrl).buildMessage(0, header, nullptr, 0, &len));
    ASSERT_TRUE(dump);
    EXPECT_EQ(Bytes(dump.get(), dump.get() + len),
              (Bytes{0xF0, 0x7D, 0x03, 0x4F, 0x00, 0x00, 0x0E, 0x00, 0x05, 0x6D, 0xF7}));
    const Bytes extra(82, 0x7F);
    const unsigned char comExtra[] = {0x40, 0x70, 0x00};
    dump.reset(CMidiCtrl(&ctrl).buildMessage(0, comExtra, extra.data(), 82, &len));
    ASSERT_TRUE(dump);
    // Four header bytes, two count bytes, three address bytes, 82 data bytes, then the checksum
    // and F7 make 93.
    ASSERT_EQ(len, 4 + 2 + 3 + 82 + 2);
    EXPECT_EQ(dump[4], 0x00);
    EXPECT_EQ(dump[5], 82);
    // Leaving out the four header bytes in front and the checksum and F7 behind gives len - 6 = 87
    // bytes, which is the count, address and data: 2 + 3 + 82.
    EXPECT_EQ(CMidiCtrl::checksum(dump.get() + 4, len - 6), dump[len - 2]);
    // The same rule checked without calling checksum(). The sum before the checksum is 82 + 64 +
    // 112 + 10414 = 10672, which leaves 48 modulo 128, so the checksum byte has to be 80 (0x50).
    EXPECT_EQ((0x00 + 82 + 0x40 + 0x70 + 82 * 0x7F + dump[len - 2]) & 0x7F, 0);
}

TEST_F(ShippedFormatsTest, ChecksumMakesTheSevenLowBitsZero)
{
    const unsigned char bytes[] = {0x00, 0x03, 0x40, 0x00, 0x00, 0x01, 0x02, 0x03};
    EXPECT_EQ(CMidiCtrl::checksum(bytes, 8), 0x37);
    // A length of zero or below sums nothing and yields 0, so a caller need not test for an empty
    // range first.
    EXPECT_EQ(CMidiCtrl::checksum(bytes, 0), 0);
    EXPECT_EQ(CMidiCtrl::checksum(bytes, -1), 0);
    // A sum whose low seven bits are already zero must give 0 and not 0x80, which would itself be
    // illegal inside the message.
    const unsigned char zero[] = {0x00, 0x00};
    EXPECT_EQ(CMidiCtrl::checksum(zero, 2), 0);
}

// The sum is taken several bytes at a time; it must equal the plain sum for
// every length and every byte value, wherever the bytes start.
TEST_F(ShippedFormatsTest, ChecksumEqualsThePlainSumForEveryLength)
{
    std::vector<unsigned char> bytes(700);
    // A fixed seed gives the same bytes on each run, so a failing start and length can be
    // reproduced. The byte is taken from bits 16 to 23 because the lowest bits of such a generator
    // repeat after short periods.
    uint32_t x = 12345;
    for (unsigned char& b : bytes) {
        x = x * 1103515245u + 12345u;
        b = static_cast<unsigned char>(x >> 16);
    }
    // This run of 300 bytes of 0xFF adds up to 76500, more than 16 bits can hold. Sums kept in
    // lanes that are too narrow would overflow here, while the random bytes alone might not show
    // it.
    std::fill(bytes.begin() + 300, bytes.begin() + 600, 0xFF);
    // Starts 0 to 8 shift the range through each position within an eight-byte word and one
    // beyond, so unaligned beginnings are covered.
    for (int start = 0; start < 9; ++start) {
        // Lengths up to 80 are tried one by one, since leftover bytes after the wide steps matter
        // most there. Beyond that the step of 37 is odd, so the remainders keep changing while the
        // test stays quick.
        for (int n = 1; n + start <= static_cast<int>(bytes.size()); n += (n < 80 ? 1 : 37)) {
            unsigned int sum = 0;
            for (int i = 0; i < n; ++i)
                sum += bytes[static_cast<std::size_t>(start + i)];
            // The reference works on the plain sum: 0x49 gives 0x100 - 0x49 = 0xB7, and masking to
            // seven bits leaves 0x37.
            const auto plain = static_cast<unsigned char>((0x100 - (sum & 0xFF)) & 0x7F);
            ASSERT_EQ(CMidiCtrl::checksum(bytes.data() + start, static_cast<int16_t>(n)), plain)
                << "start " << start << ", " << n << " bytes";
        }
    }
}

// A byte of 0x80 or more ends a system-exclusive message on the wire; the
// builder sends nothing and says why.
TEST_F(ShippedFormatsTest, RefusesMessagesThatAreNotSevenBitClean)
{
    const unsigned char adrs[] = {0x40, 0x00, 0x01};
    // 0x80 is the smallest value with the high bit set, so it tests the exact boundary; 0x7F is
    // accepted by the tests above.
    const unsigned char high = 0x80;
    const unsigned char badAdrs[] = {0x40, 0x80, 0x01};
    struct Case {
        const char* what;
        std::function<void(CMidiCtrl&)> send;
    } cases[] = {
        {"data byte", [&](CMidiCtrl& m) { m.sendParam(0, adrs, &high, 1); }},
        {"address byte", [&](CMidiCtrl& m) { m.sendMessage(0, badAdrs, nullptr, 0); }},
        {"identity request device", [&](CMidiCtrl& m) { m.sendIdentityRequest(0x80); }},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets its own builder, so the error read afterwards cannot be left over from
        // the case before.
        CMidiCtrl m(&ctrl);
        c.send(m);
        EXPECT_EQ(m.lastError(), CMidiCtrl::NotSevenBit);
    }
    EXPECT_TRUE(port.sent.empty());

    CMidiCtrl collecting(&ctrl);
    collecting.startCollecting();
    collecting.sendParam(0, adrs, &high, 1);
    // Starting from -1 shows that collected() writes the length even when it has nothing to hand
    // over.
    int kept = -1;
    EXPECT_EQ(collecting.collected(&kept), nullptr) << "a refused message is not kept either";
    EXPECT_EQ(kept, 0);

    // 200 data bytes give the count byte 0xC8.
    const Bytes big(200, 0x01);
    int len = -1;
    CMidiCtrl m(&ctrl);
    EXPECT_EQ(m.buildMessage(0, adrs, big.data(), 200, &len), nullptr) << "a dump of 200 bytes";
    EXPECT_EQ(m.lastError(), CMidiCtrl::NotSevenBit);
    EXPECT_EQ(len, 0);

    ctrl.setDeviceNumber(0x90);
    // A data length of 0 keeps the illegal value in high out of the message, and the address is
    // legal. What remains to be refused is the device byte.
    CMidiCtrl(&ctrl).sendParam(0, adrs, &high, 0);
    EXPECT_TRUE(port.sent.empty()) << "a device number that reaches the high bit";
}

TEST_F(ShippedFormatsTest, CollectingKeepsOneMessageAndPortsAreHonoured)
{
    const unsigned char adrs[] = {0x40, 0x00, 0x01};
    const unsigned char v = 0x10;
    CMidiCtrl m(&ctrl);
    m.startCollecting();
    m.sendParam(0, adrs, &v, 1);
    EXPECT_TRUE(port.sent.empty()) << "nothing reaches the port while collecting";
    int len = 0;
    std::unique_ptr<unsigned char[]> kept(m.collected(&len));
    ASSERT_TRUE(kept);
    EXPECT_EQ(Bytes(kept.get(), kept.get() + len), (Bytes{0xF0, 0x7D, 0x13, 0x4F, 0x40, 0x00, 0x01, 0x10, 0xF7}));
    EXPECT_EQ(m.collected(&len), nullptr) << "taken over by the caller";
    // The same builder is used again on purpose: without another startCollecting() its next
    // message goes to the port.
    m.sendParam(0, adrs, &v, 1);
    EXPECT_EQ(port.sent.size(), 1u) << "the flag clears after one message";

    CMidiCtrl(&ctrl, 1).sendIdentityRequest(0x7F);
    EXPECT_EQ(remote.sent.size(), 1u) << "port index 1 is the remote pair";

    ctrl.suppressMIDI(true);
    CMidiCtrl(&ctrl).sendParam(0, adrs, &v, 1);
    // Suppression is lifted again before the later steps, which rely on the port receiving
    // messages.
    ctrl.suppressMIDI(false);
    EXPECT_EQ(port.sent.size(), 1u) << "MIDI suppressed";

    // Three types without a definition are tried: 1, the first past the end, then -1 and 7. The
    // error checked is that of buildMessage, the last call made.
    CMidiCtrl unknown(&ctrl);
    unknown.sendParam(1, adrs, &v, 1);
    unknown.sendMessage(-1, adrs, nullptr, 0);
    EXPECT_EQ(unknown.buildMessage(7, adrs, &v, 1, &len), nullptr);
    EXPECT_EQ(unknown.lastError(), CMidiCtrl::UnknownType);
    EXPECT_EQ(port.sent.size(), 1u) << "types out of range send nothing";

    ctrl.setDeviceNumber(5);
    // This builder is made while the device number is 5, before it changes to 6. The parameter
    // message must therefore carry 15 in its third byte and not 16.
    CMidiCtrl snapshot(&ctrl);
    ctrl.setDeviceNumber(6);
    snapshot.sendIdentityRequest(0);
    snapshot.sendParam(0, adrs, &v, 1);
    EXPECT_EQ(port.sent.back()[2], 0x15) << "the device number of the construction";
}

// The formats become types 0 to 4 in the order listed. The first two are checked through
// buildMessage, the three patched ones through sendParam, which works because each type uses one
// format for everything.
TEST_F(MidiCtrlTest, LayoutPositionsOfAFormat)
{
    // Checksum from byte 5, three address bytes at 5, three data bytes.
    // Byte count at 3, patched byte at 2 (whole byte, high or low nibble).
    loadFormats({
        {"Sum5", formatSection("Sum5", 0, "F07D00004F", 2, 65535, 5, 5, 3)},
        {"Count", formatSection("Count", 0, "F07D0000", 2, 3, 5, 65535, 3)},
        {"PatchWhole", formatSection("PatchWhole", 0, "F07D1A4F", 2, 65535, 4, 65535, 3,
                                     "data_pos=3\r\ndata_offset=5\r\n")},
        {"PatchHigh", formatSection("PatchHigh", 0, "F07D1A4F", 2, 65535, 4, 65535, 3,
                                    "data_pos=3\r\ndata_len_status=1\r\ndata_offset=5\r\n")},
        {"PatchLow", formatSection("PatchLow", 0, "F07D1A4F", 2, 65535, 4, 65535, 3,
                                   "data_pos=2\r\ndata_len_status=2\r\ndata_status=1\r\ndata_offset=5\r\n")},
    });
    const unsigned char adrs[] = {0x01, 0x02, 0x03};
    const unsigned char data[] = {0x04, 0x05, 0x06};
    int len = 0;
    // The five template bytes lie before the checksum start and stay out of the sum, so 7D and 4F
    // do not count. The result is 0x80 - 0x15 = 0x6B.
    std::unique_ptr<unsigned char[]> m(CMidiCtrl(&ctrl).buildMessage(0, adrs, data, 3, &len));
    ASSERT_TRUE(m);
    // 1+2+3+4+5+6 = 0x15, checksum 0x6B at index 11.
    EXPECT_EQ(Bytes(m.get(), m.get() + len),
              (Bytes{0xF0, 0x7D, 0x00, 0x00, 0x4F, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x6B, 0xF7}));

    // 300 is 0x012C, so the count takes two bytes, 01 at index 3 and 2C at index 4. Both are below
    // 0x80, which is why this block passes although one of 200 bytes is refused. No checksum is
    // configured, so F7 follows the data directly.
    const Bytes data300(300, 0x01);
    m.reset(CMidiCtrl(&ctrl).buildMessage(1, adrs, data300.data(), 300, &len));
    ASSERT_TRUE(m);
    EXPECT_EQ(len, 5 + 3 + 300 + 1);
    EXPECT_EQ(m[3], 0x01);
    EXPECT_EQ(m[4], 0x2C);

    CMidiCtrl(&ctrl).sendParam(2, adrs, data, 1);
    CMidiCtrl(&ctrl).sendParam(3, adrs, data, 1);
    CMidiCtrl(&ctrl).sendParam(4, adrs, data, 1);
    ASSERT_EQ(port.sent.size(), 3u);
    // The patched value is 5 in all three messages. As a whole byte it replaces 4F with 05, as a
    // high nibble it turns 4F into 5F, and as a low nibble it turns 1A into 15. Address and data
    // stay as they were.
    EXPECT_EQ(port.sent[0], (Bytes{0xF0, 0x7D, 0x1A, 0x05, 0x01, 0x02, 0x03, 0x04, 0xF7}));
    EXPECT_EQ(port.sent[1], (Bytes{0xF0, 0x7D, 0x1A, 0x5F, 0x01, 0x02, 0x03, 0x04, 0xF7}));
    EXPECT_EQ(port.sent[2], (Bytes{0xF0, 0x7D, 0x15, 0x4F, 0x01, 0x02, 0x03, 0x04, 0xF7}));
}

TEST_F(MidiCtrlTest, ChannelAndProgramMessages)
{
    loadFormats({
        {"Ctl1", formatSection("Ctl1", 1, "B0", 0, 65535, 0, 65535, 1)},
        {"Ctl2", formatSection("Ctl2", 2, "B0", 0, 65535, 0, 65535, 2)},
        {"Prog", formatSection("Prog", 3, "C0", 0, 65535, 0, 65535, 1)},
        {"ProgNoAdrs", formatSection("ProgNoAdrs", 3, "C0", 0, 65535, 0, 65535, 0)},
    });
    // 0x15 leaves channel 5, which is merged into the status byte: B0 becomes B5 and C0 becomes
    // C5.
    ctrl.setMidiChannel(0x15); // only the low nibble counts
    const unsigned char a1[] = {0x0A};
    const unsigned char a2[] = {0xB0, 0x07};
    // An address can itself be a status byte. E0 replaces the B0 of the template and leaves no
    // controller number, so both data bytes follow directly. The two-byte address in a2 holds the
    // status first and the controller number second.
    const unsigned char pitch[] = {0xE0};
    const unsigned char d1[] = {0x40};
    const unsigned char d2[] = {0x10, 0x20};
    const unsigned char big[] = {0x85};
    CMidiCtrl(&ctrl).sendParam(0, a1, d1, 1);
    CMidiCtrl(&ctrl).sendParam(0, pitch, d2, 2);
    CMidiCtrl(&ctrl).sendParam(1, a2, d1, 1);
    CMidiCtrl(&ctrl).sendParam(0, a1, d2, 3); // no layout for three bytes
    CMidiCtrl(&ctrl).sendParam(2, a1, d1, 1);
    CMidiCtrl(&ctrl).sendParam(2, a1, big, 1);
    CMidiCtrl(&ctrl).sendParam(3, a1, big, 1);
    // Seven calls give six messages, because the fourth call has no layout. From index 3 on, an
    // entry therefore belongs to the call one place later.
    ASSERT_EQ(port.sent.size(), 6u);
    EXPECT_EQ(port.sent[0], (Bytes{0xB5, 0x0A, 0x40}));
    EXPECT_EQ(port.sent[1], (Bytes{0xE5, 0x10, 0x20}));
    EXPECT_EQ(port.sent[2], (Bytes{0xB5, 0x07, 0x40}));
    // Program messages are still handed over as three bytes, with the unused last one set to 0.
    EXPECT_EQ(port.sent[3], (Bytes{0xC5, 0x40, 0x00}));
    EXPECT_EQ(port.sent[4], (Bytes{0xC5, 0x0A, 0x00})) << "a value above 0x7F gives way to the address";
    EXPECT_EQ(port.sent[5], (Bytes{0xC5, 0x85, 0x00})) << "without an address the value stays";
}

TEST_F(MidiCtrlTest, AssignRulesPatchTheLaidOutMessage)
{
    loadFormats({{"Rule", formatSection("Rule", 4, "F07D104F", 2, 65535, 4, 65535, 3)}});
    ctrl.setMidiChannel(9);
    // Positions count after the four template bytes: 1 is the second
    // address byte, 5 lies beyond the message.
    const ASSIGN_RULE_DATA rules[] = {
        {QStringLiteral("channel"), {{1, kAssignSourceChannel}, {5, kAssignSourceChannel}, {2, 99}}},
        {QStringLiteral("patch"), {{0, kAssignSourcePatchA}, {2, kAssignSourcePatchB}, {3, kAssignSourcePatchC}}},
    };
    ctrl.setAssignRules(rules, 2);
    const unsigned char adrs[] = {0x30, 0x31, 0x32};
    const unsigned char v = 0x44;
    // Five calls differ in the rule argument alone: none, the two defined rules, an index past the
    // end, and 65535, which as a signed 16-bit number is -1 and so equals the first call.
    CMidiCtrl(&ctrl).sendParam(0, adrs, &v, 1, -1);
    CMidiCtrl(&ctrl).sendParam(0, adrs, &v, 1, 0);
    CMidiCtrl(&ctrl).sendParam(0, adrs, &v, 1, 1);
    CMidiCtrl(&ctrl).sendParam(0, adrs, &v, 1, 7);
    CMidiCtrl(&ctrl).sendParam(0, adrs, &v, 1, static_cast<int16_t>(65535));
    ASSERT_EQ(port.sent.size(), 5u);
    const Bytes plain{0xF0, 0x7D, 0x10, 0x4F, 0x30, 0x31, 0x32, 0x44, 0xF7};
    EXPECT_EQ(port.sent[0], plain);
    // Position 1 is index 4 + 1 = 5, where 31 becomes channel 09. Position 5 would be index 9 in a
    // message of nine bytes and is skipped. Source 99 is not a known source, so index 6 keeps its
    // 32.
    EXPECT_EQ(port.sent[1], (Bytes{0xF0, 0x7D, 0x10, 0x4F, 0x30, 0x09, 0x32, 0x44, 0xF7}));
    // Positions 0, 2 and 3 are indices 4, 6 and 7, so a rule can reach the data byte as well as
    // the address. No patch is set in this test and the three sources give 0; index 5 is in no
    // entry and stays 31.
    EXPECT_EQ(port.sent[2], (Bytes{0xF0, 0x7D, 0x10, 0x4F, 0x00, 0x31, 0x00, 0x00, 0xF7}));
    EXPECT_EQ(port.sent[3], plain) << "an unknown rule leaves the layout";
    EXPECT_EQ(port.sent[4], plain) << "65535 is no rule";
}

TEST_F(MidiCtrlTest, LoadStopsAtTheFirstMissingPiece)
{
    // The case list starts from one complete file and spoils a single piece at a time, so a result
    // of 0 can be traced to that piece. The copies made with QByteArray(good) matter because
    // replace() changes the object it is called on.
    const QByteArray good = formatSection("F", 0, "F07D104F", 2, 65535, 4, 65535, 3);
    const QByteArray types = crlf({"[midi_format]", "size=1", "0=0,0,0,0"});
    const QByteArray list = crlf({"[midi_format_list]", "size=1", "0=F"});
    const struct {
        const char* what;
        QByteArray file;
        int result;
    } cases[] = {
        {"complete", types + list + good, 1},
        {"no type section", list + good, 0},
        {"type row missing", crlf({"[midi_format]", "size=2", "0=0,0,0,0"}) + list + good, 0},
        {"format section missing", types + list, 0},
        {"required key missing", types + list + QByteArray(good).replace("adrsLen=3\r\n", ""), 0},
        {"template shorter than its length", types + list + QByteArray(good).replace("4,F07D104F", "5,F07D104F"),
         0},
        {"name too long for its slot", types + crlf({"[midi_format_list]", "size=1"}) + "0=" + QByteArray(80, 'N') +
                                           "\r\n",
         0},
    };
    for (const auto& c : cases) {
        // A new object for each file keeps a successful load from hiding a later failure.
        CMidiFormat f;
        EXPECT_EQ(f.load(files.write(c.file)), c.result) << c.what;
    }
    CMidiFormat missing;
    EXPECT_EQ(missing.load(files.unusedPath()), 0);
}

// A format whose positions lie outside the message it lays out sends
// nothing instead of writing past the buffer.
TEST_F(MidiCtrlTest, BrokenFormatSendsNothing)
{
    // With the address at 4, three address bytes, one data byte and F7, the message is nine bytes
    // long. Device position 40 and count position 30 lie past it, and the template of twelve bytes
    // is longer than the whole message.
    loadFormats({
        {"DevOut", formatSection("DevOut", 0, "F07D104F", 40, 65535, 4, 65535, 3)},
        {"TooLong", formatSection("TooLong", 0, "F07D104F0000000000000000", 2, 65535, 4, 65535, 3)},
        {"CountOut", formatSection("CountOut", 0, "F07D104F", 2, 30, 4, 65535, 3)},
    });
    const unsigned char adrs[] = {1, 2, 3};
    const unsigned char v = 1;
    for (int16_t type = 0; type < 3; ++type) {
        CMidiCtrl m(&ctrl);
        m.sendParam(type, adrs, &v, 1);
        // The error is checked as well as the silence, since a message refused for another reason
        // would also leave the port empty.
        EXPECT_EQ(m.lastError(), CMidiCtrl::BadLayout) << type;
    }
    EXPECT_TRUE(port.sent.empty());
}

} // namespace
