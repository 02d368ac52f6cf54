/*
 * Packs the component's state behind a 24-byte header and takes such bytes apart again, answering
 * with a worded reason when it turns them down. read settles what the file system can tell and
 * hands the whole file to unwrap, which tests from the front: signature, layout, length, then
 * check sum. wrap and unwrap rely on the same field offsets, so a change to one needs the same
 * change in the other.
 */
#include "ProjectFile.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <array>

namespace ProjectFile {

namespace {

// The first byte is not text and the line ends follow, so a file that was
// passed through a text conversion does not pass as a project.
const QByteArray kSignature("\x89" "CORLISS\r\n\x1a\n", 12);
constexpr quint32 kLayout = 1;
constexpr qsizetype kHeaderSize = 12 + 4 + 4 + 4;

// Projects saved before the envelope were the component's stream alone:
// its tag, its layout and the length of its payload.
const QByteArray kBareStreamTag("BRKS2000");

// The common reflected CRC-32, taken a byte at a time from a table that is built on the first
// call. Starting from all ones and inverting at the end gives 0 for an empty state.
quint32 crc32(const QByteArray& bytes)
{
    static const std::array<quint32, 256> table = [] {
        std::array<quint32, 256> t{};
        for (quint32 i = 0; i < 256; ++i) {
            quint32 c = i;
            // One step per bit of the index: 0x80 is shifted down to 1 in seven steps, and the
            // eighth makes entry 128 the polynomial itself.
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    quint32 c = 0xFFFFFFFFu;
    for (const char b : bytes)
        c = table[(c ^ quint8(b)) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

void putBig(QByteArray& out, quint32 v)
{
    out.append(char(v >> 24)).append(char(v >> 16)).append(char(v >> 8)).append(char(v));
}

// The caller makes sure that at + 3 lies inside the array. The quint8 casts matter where char is
// signed: a byte such as 0x89 would otherwise spread ones over the higher bytes.
quint32 getBig(const QByteArray& in, qsizetype at)
{
    return (quint32(quint8(in[at])) << 24) | (quint32(quint8(in[at + 1])) << 16) |
           (quint32(quint8(in[at + 2])) << 8) | quint32(quint8(in[at + 3]));
}

// Whether the bytes read as text: valid UTF-8 without control characters
// other than tabs and line ends.
bool looksLikeText(const QByteArray& bytes)
{
    const QByteArray sample = bytes.left(4096);
    for (const char c : sample) {
        const auto b = quint8(c);
        if (b < 0x20 && b != '\t' && b != '\n' && b != '\r' && b != '\f')
            return false;
        if (b == 0x7F)
            return false;
    }
    QStringDecoder utf8(QStringDecoder::Utf8);
    (void)utf8.decode(sample);
    // A sample may end inside a character: only a full file must end clean.
    return !utf8.hasError() || sample.size() < bytes.size();
}

Contents refused(const QString& reason)
{
    Contents c;
    c.outcome = Outcome::Refused;
    c.reason = reason;
    return c;
}

Contents loaded(const QByteArray& state)
{
    Contents c;
    c.outcome = Outcome::Loaded;
    c.state = state;
    return c;
}

} // namespace

// Offsets: signature 0, layout 12, length 16, check sum 20, state 24; a 5-byte state gives 29
// bytes. The state must not exceed kMaxState, or unwrap refuses the result.
QByteArray wrap(const QByteArray& state)
{
    QByteArray out = kSignature;
    putBig(out, kLayout);
    putBig(out, quint32(state.size()));
    putBig(out, crc32(state));
    return out + state;
}

Contents unwrap(const QByteArray& bytes)
{
    // Must come first: an empty array is a prefix of the signature and would be reported below as
    // cut short.
    if (bytes.isEmpty())
        return refused(QStringLiteral("the file is empty"));
    if (bytes.startsWith(kBareStreamTag) && bytes.size() >= 12) {
        const quint32 n = getBig(bytes, 8);
        if (qint64(n) == bytes.size() - 12)
            return loaded(bytes);
        if (qint64(n) > bytes.size() - 12)
            return refused(QStringLiteral("the file is cut short: %1 bytes of the editor's state are missing")
                               .arg(qint64(n) - (bytes.size() - 12)));
        return refused(QStringLiteral("the file has bytes after the end of the editor's state; it may be damaged"));
    }
    if (!bytes.startsWith(kSignature)) {
        // The operands are swapped on purpose: this asks whether the file is a beginning of the
        // signature.
        if (kSignature.startsWith(bytes))
            return refused(QStringLiteral("the file is cut short: it ends inside its header"));
        if (looksLikeText(bytes))
            return refused(QStringLiteral("the file holds text, not a Corliss project"));
        return refused(QStringLiteral("the file is not a Corliss project (it does not begin as a project does)"));
    }
    // Guards the fixed-offset reads at 12, 16 and 20.
    if (bytes.size() < kHeaderSize)
        return refused(QStringLiteral("the file is cut short: it ends inside its header"));
    const quint32 layout = getBig(bytes, 12);
    if (layout != kLayout)
        return refused(QStringLiteral("the file was written by another version of the editor (layout %1, this "
                                      "version reads layout %2)")
                           .arg(layout)
                           .arg(kLayout));
    // Held in 64 bits so that the differences below are signed and cannot wrap. With a length of
    // 100 in an 84-byte file, present is 60 and 40 bytes are missing.
    const qint64 length = getBig(bytes, 16);
    const qint64 present = bytes.size() - kHeaderSize;
    if (length > kMaxState)
        return refused(QStringLiteral("the file claims more editor state than a project can hold; it is damaged"));
    if (length > present)
        return refused(QStringLiteral("the file is cut short: %1 of its %2 bytes of editor state are missing")
                           .arg(length - present)
                           .arg(length));
    if (length < present)
        return refused(QStringLiteral("the file has %1 bytes after the end of the project; it may be damaged")
                           .arg(present - length));
    // The length equals present by now, so the rest of the file is exactly the state.
    const QByteArray state = bytes.mid(kHeaderSize);
    if (crc32(state) != getBig(bytes, 20))
        return refused(QStringLiteral("the file is damaged: its contents do not match their check sum"));
    return loaded(state);
}

Contents read(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists()) {
        Contents c = refused(QStringLiteral("the file does not exist"));
        // The reason stays set, so a missing file also has words to show.
        c.outcome = Outcome::Missing;
        return c;
    }
    if (info.isDir())
        return refused(QStringLiteral("it is a folder, not a file"));
    // Tested before readAll so that an oversized file is never brought into memory.
    if (info.size() > kHeaderSize + kMaxState)
        return refused(QStringLiteral("the file is too large to be a project (%1 bytes)").arg(info.size()));
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return refused(QStringLiteral("the file cannot be read: %1").arg(f.errorString()));
    const QByteArray bytes = f.readAll();
    // readAll returns what it got even when it fails, so only error() tells a failed read from a
    // short file.
    if (f.error() != QFileDevice::NoError)
        return refused(QStringLiteral("the file cannot be read: %1").arg(f.errorString()));
    return unwrap(bytes);
}

} // namespace ProjectFile
