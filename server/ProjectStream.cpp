// The component's state in the host's project: CompIPersistStream's Save
// and Load.

#include "CUserInterfaceServer.h"
#include "CompIMPInitialise.h"
#include "CompSubObjects.h"
#include "TSimpleMarshaller.h"

#include <IMemAPI.h>
#include <NS_Utilities.h>
#include <TDocuSaveLoad.h>

#include <QByteArray>
#include <QDataStream>
#include <QMutexLocker>

namespace {

// The session payload's data-stream version: fixed with the framed layout.
constexpr QDataStream::Version kPayloadVersion = QDataStream::Qt_6_0;

void putBigEndian32(quint32 n, unsigned char out[4])
{
    out[0] = static_cast<unsigned char>(n >> 24);
    out[1] = static_cast<unsigned char>(n >> 16);
    out[2] = static_cast<unsigned char>(n >> 8);
    out[3] = static_cast<unsigned char>(n);
}

quint32 getBigEndian32(const unsigned char in[4])
{
    return (quint32(in[0]) << 24) | (quint32(in[1]) << 16) | (quint32(in[2]) << 8) | quint32(in[3]);
}

// Reads exactly `size` bytes; a short read is a failure, never a success.
HRESULT readExactly(IStream* stream, void* buffer, ULONG size)
{
    ULONG got = 0;
    const HRESULT hr = stream->Read(buffer, size, &got);
    if (FAILED(hr))
        return hr;
    return got == size ? S_OK : E_FAIL;
}

NS_Utilities::TDocuSaveLoad* documentOf(IMemAPI* memAPI)
{
    return memAPI ? dynamic_cast<NS_Utilities::TDocuSaveLoad*>(memAPI->MAPI_qself()) : nullptr;
}

} // namespace

HRESULT CompIPersistStream::Save(IStream* stream, BOOL clearDirty)
{
    if (!m_owner || !stream)
        return E_FAIL;
    IMemAPI* memAPI = m_owner->memAPI();
    if (!memAPI || !m_owner->userInterfaceServer())
        return E_FAIL;

    // The core marks its document clean once it has written the state; a
    // host that saves a copy asks for the mark to stay, so it is put back.
    bool wasDirty = false;
    if (!clearDirty) {
        QMutexLocker guard(m_owner->mutex());
        if (NS_Utilities::TDocuSaveLoad* doc = documentOf(memAPI))
            wasDirty = doc->DSL_documentDirty();
    }
    HRESULT result = memAPI->MAPI_saveToIStream(stream);
    if (result != E_NOTIMPL) {
        if (wasDirty) {
            QMutexLocker guard(m_owner->mutex());
            if (NS_Utilities::TDocuSaveLoad* doc = documentOf(memAPI))
                doc->DSL_setDocumentDirty(true);
        }
        return result;
    }

    QByteArray payload;
    {
        QDataStream data(&payload, QIODevice::WriteOnly);
        data.setVersion(kPayloadVersion);
        result = memAPI->MAPI_saveViaStream(data);
    }
    if (FAILED(result))
        return result;
    if (uint64_t(payload.size()) > kSizeMax)
        return E_FAIL;

    unsigned char length[4];
    putBigEndian32(quint32(payload.size()), length);
    ULONG written = 0;
    result = stream->Write(length, 4, &written);
    if (FAILED(result))
        return result;
    result = stream->Write(payload.constData(), ULONG(payload.size()), &written);
    if (FAILED(result))
        return result;
    // Clean only once the host has the whole state: a failed write leaves
    // the document dirty, so the changes are not taken for saved.
    if (clearDirty) {
        QMutexLocker guard(m_owner->mutex());
        if (NS_Utilities::TDocuSaveLoad* doc = documentOf(memAPI))
            doc->DSL_setDocumentDirty(false);
    }
    return result;
}

HRESULT CompIPersistStream::readFrame(IStream* stream, QByteArray* payload)
{
    if (!stream || !payload)
        return E_FAIL;
    unsigned char length[4];
    HRESULT result = readExactly(stream, length, 4);
    if (FAILED(result))
        return result;
    const quint32 size = getBigEndian32(length);
    // The length comes from the project file: never trust it beyond what
    // the component ever writes.
    if (size > kSizeMax)
        return E_FAIL;
    QByteArray bytes(qsizetype(size), Qt::Uninitialized);
    result = readExactly(stream, bytes.data(), size);
    if (FAILED(result))
        return result;
    *payload = bytes;
    return S_OK;
}

HRESULT CompIPersistStream::Load(IStream* stream)
{
    if (!m_owner || !m_owner->userInterfaceServer())
        return E_FAIL;
    IMemAPI* memAPI = m_owner->memAPI();
    if (!memAPI) {
        if (NS_Utilities::mainThreadRunning())
            return E_FAIL;
        // Repeated on the GUI thread; the host hears the real outcome, not a
        // success that may turn into a failure later.
        auto* call = new IPersistStream_Load_params(this, stream);
        return call->marshal(true);
    }

    HRESULT result = memAPI->MAPI_loadFromIStream(stream);
    if (result != E_NOTIMPL)
        return result;
    if (!stream)
        return E_FAIL;

    QByteArray payload;
    result = readFrame(stream, &payload);
    if (FAILED(result))
        return result;
    QDataStream data(payload);
    data.setVersion(kPayloadVersion);
    return memAPI->MAPI_loadViaStream(data);
}
