#include "PrefsMapStream.h"

#include <QBuffer>
#include <QDataStream>
#include <QIODevice>
#include <QString>

#include <array>

namespace PrefsMapStream {
namespace {

// The plain values a preference may hold.
const std::array<QVariant, 8>& plainSamples()
{
    static const std::array<QVariant, 8> samples = {
        QVariant(), QVariant(int(0)), QVariant(uint(0)), QVariant(false),
        QVariant(double(0)), QVariant(qlonglong(0)), QVariant(qulonglong(0)), QVariant(QString()),
    };
    return samples;
}

// The type word each plain value starts with at the stream's version and
// byte order: the same for every value of a type, so one sample tells it.
quint32 wireType(const QVariant& sample, const QDataStream& like)
{
    QByteArray bytes;
    QDataStream s(&bytes, QIODevice::WriteOnly);
    s.setVersion(like.version());
    s.setByteOrder(like.byteOrder());
    s << sample;
    QDataStream r(bytes);
    r.setByteOrder(like.byteOrder());
    quint32 type = 0;
    r >> type;
    return type;
}

bool fail(QDataStream& stream)
{
    stream.setStatus(QDataStream::ReadCorruptData);
    return false;
}

quint32 peekWord(const QByteArray& bytes, int at, QDataStream::ByteOrder order)
{
    const auto* p = reinterpret_cast<const uchar*>(bytes.constData() + at);
    if (order == QDataStream::BigEndian)
        return (quint32(p[0]) << 24) | (quint32(p[1]) << 16) | (quint32(p[2]) << 8) | p[3];
    return (quint32(p[3]) << 24) | (quint32(p[2]) << 16) | (quint32(p[1]) << 8) | p[0];
}

} // namespace

bool readPlainValue(QDataStream& stream, QVariant* out)
{
    QIODevice* device = stream.device();
    if (!device || !out || stream.status() != QDataStream::Ok)
        return fail(stream);
    // Type word, the null flag of later versions and a text's length.
    const int flag = stream.version() >= QDataStream::Qt_4_2 ? 1 : 0;
    const QByteArray head = device->peek(4 + flag + 4);
    if (head.size() < 4)
        return fail(stream);
    const quint32 type = peekWord(head, 0, stream.byteOrder());
    const std::array<QVariant, 8>& samples = plainSamples();
    int kind = -1;
    for (int k = 0; k < static_cast<int>(samples.size()); ++k) {
        if (wireType(samples[static_cast<std::size_t>(k)], stream) == type) {
            kind = k;
            break;
        }
    }
    if (kind < 0)
        return fail(stream);
    // The oldest layout writes an empty text after an invalid value.
    const bool text = samples[static_cast<std::size_t>(kind)].typeId() == QMetaType::QString
        || (kind == 0 && stream.version() < QDataStream::Qt_4_0);
    if (text) {
        if (head.size() < 4 + flag + 4)
            return fail(stream);
        const quint32 bytes = peekWord(head, 4 + flag, stream.byteOrder());
        // 0xFFFFFFFF is the null text; any other length must be there.
        if (bytes != 0xFFFFFFFFu
            && (bytes > 2 * kMaxTextChars || bytes > static_cast<quint64>(device->bytesAvailable())))
            return fail(stream);
    }
    QVariant v;
    stream >> v;
    if (stream.status() != QDataStream::Ok)
        return false;
    *out = v;
    return true;
}

bool readMap(QDataStream& stream, QMap<int, QVariant>* out)
{
    quint32 count = 0;
    stream >> count;
    if (stream.status() != QDataStream::Ok || !out)
        return false;
    if (count > kMaxEntries)
        return fail(stream);
    QMap<int, QVariant> read;
    for (quint32 i = 0; i < count; ++i) {
        qint32 key = 0;
        stream >> key;
        QVariant value;
        if (stream.status() != QDataStream::Ok || !readPlainValue(stream, &value))
            return fail(stream);
        read.insert(key, value);
    }
    *out = read;
    return true;
}

} // namespace PrefsMapStream
