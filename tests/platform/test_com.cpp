/*
 * Checks GUID conversion to and from text and QUuid, the length kept by a BSTR, and the memory and
 * file streams. One scenario, exercise, runs on both kinds of stream and leaves the bytes aXY
 * behind. Each result is then read by a way other than the stream's own Read, and streams are
 * given back with Release.
 */
#include <com/com.h>
#include <com/stream.h>

#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(Com, GuidTextRoundTrip)
{
    const GUID g = {0x276D36C7, 0xA738, 0x442A, {0xA2, 0xE4, 0xA5, 0x4D, 0x6C, 0x41, 0xE3, 0x04}};
    EXPECT_EQ(guidToString(g), "{276D36C7-A738-442A-A2E4-A54D6C41E304}");
    struct Case {
        const char* text;
        bool ok;
    } cases[] = {
        {"{276D36C7-A738-442A-A2E4-A54D6C41E304}", true},
        {"276d36c7-a738-442a-a2e4-a54d6c41e304", true},
        {"{00000000-0000-0000-0000-000000000000}", true},
        {"{276D36C7-A738-442A-A2E4-A54D6C41E30}", false},
        {"not a guid at all, not a guid at all!!", false},
        {"", false},
    };
    for (const Case& c : cases) {
        GUID out = GUID_NULL;
        EXPECT_EQ(guidFromString(c.text, &out), c.ok) << c.text;
        // Only accepted texts are compared. The all-zero row is excluded by its first digit, as it
        // parses correctly but to a different GUID than g.
        if (c.ok && c.text[1] != '0') {
            EXPECT_EQ(out, g) << c.text;
        }
    }
    EXPECT_EQ(guidFromQUuid(guidToQUuid(g)), g);
    EXPECT_EQ(guidToQUuid(g), QUuid("{276D36C7-A738-442A-A2E4-A54D6C41E304}"));
}

TEST(Com, BstrKeepsItsLength)
{
    const QString s = QStringLiteral("Strings \u00fc");
    BSTR b = bstrFromQString(s);
    // Both lengths count UTF-16 code units, so the accented letter adds one on each side.
    EXPECT_EQ(SysStringLen(b), static_cast<unsigned>(s.size()));
    EXPECT_EQ(qstringFromOle(b), s);
    SysFreeString(b);
    EXPECT_EQ(SysStringLen(nullptr), 0u);
    EXPECT_EQ(SysAllocString(nullptr), nullptr);
}

namespace {

// The same scenario on any stream: write, seek, read back, size.
void exercise(IStream* s)
{
    ULONG n = 0;
    ASSERT_EQ(s->Write("abcdef", 6, &n), S_OK);
    EXPECT_EQ(n, 6u);
    uint64_t pos = 99;
    // Four back from the end of six bytes is position 2, which leaves exactly cdef to read.
    ASSERT_EQ(s->Seek(-4, STREAM_SEEK_END, &pos), S_OK);
    EXPECT_EQ(pos, 2u);
    char buf[8] = {};
    EXPECT_EQ(s->Read(buf, 8, &n), S_FALSE); // short read at the end
    EXPECT_EQ(n, 4u);
    EXPECT_EQ(std::string(buf, 4), "cdef");
    // A seek to before the start must fail. The next seek is absolute, so the scenario does not
    // depend on where the failed one left the position.
    EXPECT_NE(s->Seek(-1, STREAM_SEEK_SET, nullptr), S_OK);
    ASSERT_EQ(s->Seek(1, STREAM_SEEK_SET, nullptr), S_OK);
    ASSERT_EQ(s->Write("XY", 2, nullptr), S_OK);
    ASSERT_EQ(s->Seek(0, STREAM_SEEK_SET, nullptr), S_OK);
    // Asking for exactly the bytes that are left gives S_OK; only a short read gives S_FALSE.
    EXPECT_EQ(s->Read(buf, 6, &n), S_OK);
    EXPECT_EQ(std::string(buf, 6), "aXYdef");
    // Truncation leaves aXY, which the caller checks.
    ASSERT_EQ(s->SetSize(3), S_OK);
    STATSTG st{};
    ASSERT_EQ(s->Stat(&st, 0), S_OK);
    EXPECT_EQ(st.cbSize, 3u);
}

} // namespace

TEST(Com, MemoryAndFileStreamsBehaveAlike)
{
    IStream* mem = CreateMemoryStream();
    exercise(mem);
    // The bytes must be fetched before Release, whose result of 0 means the last reference is
    // gone.
    EXPECT_EQ(MemoryStreamBytes(mem), QByteArray("aXY"));
    EXPECT_EQ(mem->Release(), 0u);

    QTemporaryDir tmp;
    const QString path = tmp.filePath("stream.bin");
    IStream* file = CreateFileStream(path, FileStreamMode::Create);
    ASSERT_NE(file, nullptr);
    exercise(file);
    // Released before the file is opened again, so that the check sees what the stream finally
    // left on disk.
    file->Release();
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("aXY"));

    EXPECT_EQ(CreateFileStream(tmp.filePath("missing.bin"), FileStreamMode::Read), nullptr);
}
