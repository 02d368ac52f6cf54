// The session stream: a saved document comes back byte for byte in a fresh
// facade, an image alone loads, and a damaged stream changes nothing.

#include "FacadeTestSupport.h"

#include <gtest/gtest.h>

#include "SessionImage.h"

#include <com/stream.h>

#include <QBuffer>
#include <QDataStream>
#include <QIODevice>

namespace {

// The suite edits one source facade, saves it once and keeps both the facade and the bytes for its
// tests. Tests load the bytes, or damaged copies of them, into fresh facades and compare memories
// with the source, so neither s_source nor s_stream may be changed by a test. The stream holds a
// four-byte length, the library image, a four-byte tag length, 13 tag bytes, the edit buffer's
// kind and the edit buffer as a QByteArray.
class SessionStreamTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_source = new CSynthMemory(nullptr);
        CSynthMemory& a = *s_source;
        ASSERT_TRUE(a.isReady());
        // An edited document: voices renamed, copied and moved, and an edit
        // buffer that came from a stored voice and was changed.
        a.setVoiceName(0, 3, QStringLiteral("Session"));
        QByteArray image;
        // First and last voice are both included, so 3 to 3 copies one voice.
        ASSERT_TRUE(a.copyVoices(0, 3, 3, image));
        ASSERT_TRUE(a.pasteVoices(1, 10, image));
        ASSERT_TRUE(a.moveVoices(2, 0, 1, 5));
        // Loading a voice is what gives the edit buffer a kind; a facade that never loaded one
        // saves -1 instead.
        ASSERT_TRUE(a.loadToEditBuffer(0, 3));
        uint8_t p[3];
        ASSERT_TRUE(editableParam(a, 0x40, p));
        // Minimum + 1 is in range, because editableParam accepts a parameter only if its maximum
        // is above that.
        ASSERT_TRUE(a.setParamValue(p[0], p[1], p[2], static_cast<unsigned int>(a.paramMin(p[0], p[1], p[2]) + 1), 0));
        QDataStream out(&s_stream, QIODevice::WriteOnly);
        ASSERT_TRUE(a.saveViaStream(out));
    }
    static void TearDownTestSuite()
    {
        delete s_source;
        s_source = nullptr;
    }
    // Offset of the first byte after the image: the four-byte length plus the image itself. It
    // asks the source facade, so it works only between suite set-up and tear-down.
    static int imageBytes() { return 4 + SessionImage(s_source->controller(), QString()).fileSize(); }

    static CSynthMemory* s_source;
    static QByteArray s_stream;
};
CSynthMemory* SessionStreamTest::s_source = nullptr;
QByteArray SessionStreamTest::s_stream;

TEST_F(SessionStreamTest, AFreshFacadeGetsTheSameParameterAndVoiceMemory)
{
    CSynthMemory b(nullptr);
    // Without a difference beforehand, the equality after loading would prove nothing.
    ASSERT_NE(parameterMemory(b), parameterMemory(*s_source));
    QDataStream in(s_stream);
    ASSERT_TRUE(b.loadViaStream(in));
    EXPECT_EQ(parameterMemory(b), parameterMemory(*s_source));
    EXPECT_EQ(voiceMemory(b), voiceMemory(*s_source));
    EXPECT_EQ(b.rememberedEditKind, 0);
    EXPECT_EQ(b.controller()->editBufferKind(), 0);
    QString name;
    EXPECT_TRUE(b.voiceNameCategory(0, 3, name, name));
    EXPECT_EQ(name.trimmed().isEmpty(), false);
}

TEST_F(SessionStreamTest, TheEditBufferPartIsLaidOutAsWritten)
{
    QDataStream in(s_stream);
    in.skipRawData(imageBytes());
    quint32 tagLength = 0;
    in >> tagLength;
    // Twelve letters and the terminating zero byte.
    EXPECT_EQ(tagLength, 13u);
    QByteArray tag(13, '\0');
    in.readRawData(tag.data(), 13);
    EXPECT_EQ(tag, QByteArray("TLM_EDIT_BUF", 13));
    qint32 kind = -2;
    QByteArray edit;
    in >> kind >> edit;
    EXPECT_EQ(kind, 0);
    // The edit buffer is as long as a stored voice of bank 0, the bank it was loaded from.
    uint32_t s = 0;
    s_source->controller()->voiceData(0, 0, &s);
    EXPECT_EQ(edit.size(), static_cast<int>(s));
    // Nothing may follow the edit buffer.
    EXPECT_TRUE(in.atEnd());
}

TEST_F(SessionStreamTest, AnEditBufferWithoutKindIsWrittenAsMinusOne)
{
    CSynthMemory b(nullptr);
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    ASSERT_TRUE(b.saveViaStream(out));
    QDataStream in(bytes);
    // Past the image, 4 bytes of tag length and 13 of tag, which leaves the reader at the kind.
    in.skipRawData(imageBytes() + 4 + 13);
    qint32 kind = 0;
    // Not empty at first, so the emptiness checked below has to come from the stream.
    QByteArray edit("x");
    in >> kind >> edit;
    EXPECT_EQ(kind, -1);
    EXPECT_TRUE(edit.isEmpty());
    CSynthMemory c(nullptr);
    QDataStream back(bytes);
    ASSERT_TRUE(c.loadViaStream(back));
    EXPECT_EQ(c.rememberedEditKind, -1);
    // The controller's sign for "no kind" is 0xFFFF, which is -1 cut to 16 bits.
    EXPECT_EQ(c.controller()->editBufferKind(), 0xFFFF);
}

TEST_F(SessionStreamTest, AStreamOfTheImageAloneLoadsAndLeavesTheEditBuffer)
{
    CSynthMemory b(nullptr);
    const QByteArray editBefore = parameterMemory(b);
    // The cut falls exactly where the tag length would begin.
    QDataStream in(s_stream.left(imageBytes()));
    ASSERT_TRUE(b.loadViaStream(in));
    EXPECT_EQ(voiceMemory(b), voiceMemory(*s_source));
    EXPECT_EQ(parameterMemory(b), editBefore);
    EXPECT_EQ(b.rememberedEditKind, -1);
}

TEST_F(SessionStreamTest, AnotherTagEndsTheStreamAfterTheImage)
{
    QByteArray bytes = s_stream;
    // Skips the tag length and changes the letter at index 11, the final F. The length stays 13,
    // so the difference lies in the tag's text alone.
    bytes[imageBytes() + 4 + 11] = 'X'; // "TLM_EDIT_BUX"
    CSynthMemory b(nullptr);
    const QByteArray editBefore = parameterMemory(b);
    QDataStream in(bytes);
    EXPECT_TRUE(b.loadViaStream(in));
    EXPECT_EQ(voiceMemory(b), voiceMemory(*s_source));
    EXPECT_EQ(parameterMemory(b), editBefore);
    EXPECT_EQ(b.rememberedEditKind, -1);
}

TEST_F(SessionStreamTest, ADamagedStreamChangesNothingButAnImageItCouldRead)
{
    const int image = imageBytes();
    QByteArray wrongLength = s_stream;
    // Byte 3 is the last of the four length bytes; flipping its lowest bit leaves the image itself
    // intact.
    wrongLength[3] = static_cast<char>(wrongLength[3] ^ 1);
    // Kept are the image, the tag length, the tag and the kind (4 + 13 + 4 bytes). The 7 bytes
    // appended next form a well-formed QByteArray, so its size is the one thing wrong.
    QByteArray wrongEditSize = s_stream.left(image + 4 + 13 + 4);
    {
        QDataStream out(&wrongEditSize, QIODevice::Append);
        out << QByteArray(7, '\x01');
    }
    // A stream whose library image was read takes that image, whatever
    // follows it; the edit buffer changes only with a whole edit-buffer part.
    const struct {
        const char* what;
        QByteArray bytes;
        bool imageRead;
    } cases[] = {
        {"empty", QByteArray(), false},
        {"cut inside the image", s_stream.left(image / 2), false},
        {"wrong image length", wrongLength, false},
        {"cut inside the tag", s_stream.left(image + 8), true},
        {"cut inside the edit buffer", s_stream.left(s_stream.size() - 5), true},
        {"edit buffer of the wrong size", wrongEditSize, true},
    };
    // Cutting at image + 8 leaves the tag length and four letters of the tag. Dropping the last 5
    // bytes shortens the edit buffer, the final item of the stream.
    for (const auto& c : cases) {
        CSynthMemory b(nullptr);
        // Makes the voice memory differ from a fresh facade's, so a refused load that reset the
        // voices would be noticed.
        b.setVoiceName(0, 1, QStringLiteral("Kept"));
        const QByteArray params = parameterMemory(b);
        const QByteArray voices = voiceMemory(b);
        QDataStream in(c.bytes);
        // The result follows the image alone: a broken edit buffer part still gives true.
        EXPECT_EQ(b.loadViaStream(in), c.imageRead) << c.what;
        EXPECT_EQ(parameterMemory(b), params) << c.what;
        EXPECT_EQ(voiceMemory(b), c.imageRead ? voiceMemory(*s_source) : voices) << c.what;
        EXPECT_EQ(b.rememberedEditKind, -1) << c.what;
        EXPECT_EQ(b.controller()->editBufferKind(), 0xFFFF) << c.what;
    }
}

TEST_F(SessionStreamTest, AnEditBufferOfAnotherKindThanTheCurrentOriginIsRestoredByItsKind)
{
    // A drum voice in the edit buffer of the saved document; the component
    // it is loaded into last loaded a normal voice.
    CSynthMemory a(nullptr);
    int drum = -1;
    // Takes the first category that has voices and a template other than category 0's. If there is
    // none, drum stays -1 and the assertion below stops the test.
    for (int i = 0; i < a.controller()->categoryCount() && drum < 0; ++i)
        if (a.controller()->vceMemInfo(i).templ != a.controller()->vceMemInfo(0).templ
            && a.controller()->vceMemInfo(i).voiceCount > 0)
            drum = i;
    ASSERT_GE(drum, 0);
    a.setVoiceName(static_cast<unsigned short>(drum), 2, QStringLiteral("Kit"));
    ASSERT_TRUE(a.loadToEditBuffer(static_cast<unsigned short>(drum), 2));
    QByteArray bytes;
    {
        QDataStream out(&bytes, QIODevice::WriteOnly);
        ASSERT_TRUE(a.saveViaStream(out));
    }
    CSynthMemory b(nullptr);
    // Gives the target an edit buffer of the other kind, which the load has to replace.
    ASSERT_TRUE(b.loadToEditBuffer(0, 3));
    QDataStream in(bytes);
    EXPECT_TRUE(b.loadViaStream(in));
    EXPECT_EQ(voiceMemory(b), voiceMemory(a));
    EXPECT_EQ(parameterMemory(b), parameterMemory(a));
    EXPECT_EQ(b.controller()->editBufferKind(), a.controller()->editBufferKind());
    EXPECT_EQ(b.rememberedEditKind, a.controller()->vceMemInfo(drum).templ);
    unsigned short id = 0, bank = 0, voice = 0;
    b.controller()->getEditBufferVoice(&id, &bank, &voice);
    // The edit buffer part carries a kind but no bank number, so the banks are compared by
    // template and not by index.
    EXPECT_EQ(b.controller()->vceMemInfo(bank).templ, a.controller()->vceMemInfo(drum).templ);
}

} // namespace

namespace {

TEST_F(SessionStreamTest, AComStreamImageLoadsAndTheEditBufferIsVoiceZero)
{
    // A COM stream holds the bare image, without the four length bytes in front of it.
    const int size = imageBytes() - 4;
    const struct {
        const char* what;
        QByteArray bytes;
        bool ok;
    } cases[] = {
        {"whole image", s_stream.mid(4, size), true},
        {"short image", s_stream.mid(4, size - 1), false},
    };
    for (const auto& c : cases) {
        CSynthMemory b(nullptr);
        const QByteArray voices = voiceMemory(b);
        // Set before the load, because the part must come out unmuted after a refused image too.
        b.controller()->setPartMute(3, 1, false);
        IStream* s = CreateMemoryStream(c.bytes);
        EXPECT_EQ(b.loadFromIStream(s), c.ok) << c.what;
        // The test holds its own reference to the stream and gives it up once the load is done.
        s->Release();
        EXPECT_EQ(voiceMemory(b), c.ok ? voiceMemory(*s_source) : voices) << c.what;
        EXPECT_FALSE(b.controller()->isPartMuted(3)) << c.what;
        // The edit buffer holds voice 0 of bank 0 either way.
        uint32_t n = 0;
        QByteArray edit;
        // Read after the load, as is the stored voice it is compared with: for the whole image
        // that is the newly loaded voice 0, for the short one the voice that was there before.
        b.controller()->vceMem().getVoiceData(0, edit);
        const char* voice = reinterpret_cast<const char*>(b.controller()->voiceData(0, 0, &n));
        const QByteArray stored(voice, static_cast<int>(n));
        EXPECT_EQ(edit, stored) << c.what;
    }
}

} // namespace
