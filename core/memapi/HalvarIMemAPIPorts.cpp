// The memory API's outside connections: port pairs and MIDI traffic,
// settings into the host's preferences, recalls, the state streams, host
// events and GUI-thread requests.

#include "HalvarIMemAPI.h"

#include "CPrmCtrl.h"
#include "CSynthMemory.h"
#include "HalvarIMemAPIQObject.h"
#include "IRecallProgress.h"
#include "RecallLogic.h"

#include <CAppServer.h>
#include <MPHostInterfaces.h>
#include <NS_Utilities.h>
#include <SharedSettings.h>
#include <TDocuSaveLoad.h>
#include <TMIDIProxyInOut.h>
#include <TMIDITransport.h>
#include <TMarshallEvent.h>
#include <IPrefsQuery.h>
#include <MemAPITask.h>

#include <QBuffer>
#include <QCoreApplication>
#include <QDataStream>
#include <QSettings>

#include <cstring>
#include <vector>

namespace {

// The data stream of the session payload: Qt 3's format, big-endian.
constexpr QDataStream::Version kPayloadVersion = QDataStream::Qt_3_3;
// A session payload beyond this is not ours: refused before allocating.
constexpr quint32 kMaxPayload = 64u * 1024u * 1024u;
// The older layout's MIDI channel and device number, 0-based: the
// instrument has 16 of each.
constexpr quint8 kMaxOlderChannel = 15;
constexpr quint8 kMaxOlderDevice = 15;

// The host's answer to a settings query.
struct THostSetting {
    // updateRemotePorts takes the record as a port assignment only when this is 2.
    qint32 kind;
    // Non-zero when the host handed over the block behind data. updateRemotePorts then releases it
    // with CoTaskMemFree.
    qint32 allocated;
    void* data;
};
// readSetting is given the literal size 16, so a 64-bit build must lay the record out as 4 + 4 + 8
// bytes with no padding.
static_assert(sizeof(void*) != 8 || sizeof(THostSetting) == 16, "a host setting record is 16 bytes");

// Gives null for missing preferences, a failed query or an empty result, so callers need one test.
// A non-null result must be handed back with Release, as updateRemotePorts and MAPI_receiveMIDI
// do.
IMPPreferences* hostPreferences(IPrefsQuery* prefs)
{
    void* p = nullptr;
    if (!prefs || FAILED(prefs->hostPreferences(&p)) || !p)
        return nullptr;
    return static_cast<IMPPreferences*>(p);
}

// The names and the array are separate COM allocations, so the names go first, while the array can
// still be read. Clearing the fields afterwards makes a second call, or a call on an empty list,
// do nothing.
void freePortList(TMIDIPortList& list)
{
    for (int i = 0; i < list.count; ++i)
        CoTaskMemFree(list.entries[i].name);
    CoTaskMemFree(list.entries);
    list.entries = nullptr;
    list.count = 0;
}

// The accessor is a second interface of the port object itself, found by a run-time cast. A null
// port, or one without that interface, gives null, and callers then skip the port lists. The
// result lives as long as the port.
IMIDIPortAccessor* portAccessor(TMIDIProxyInOut* port, IClientServices* services)
{
    if (auto* a = dynamic_cast<IMIDIPortAccessor*>(port))
        return a;
    Q_UNUSED(services);
    return nullptr;
}

// A stream may report success and still deliver fewer bytes at its end, so the count is compared
// too and a short read becomes E_FAIL. The stream's position has moved on by then and is not put
// back.
HRESULT readExactly(IStream* s, void* buffer, ULONG bytes)
{
    ULONG got = 0;
    const HRESULT hr = s->Read(buffer, bytes, &got);
    if (FAILED(hr))
        return hr;
    return got == bytes ? S_OK : E_FAIL;
}

// The counterpart of readExactly: a partial write that the stream reports as success is turned
// into E_FAIL.
HRESULT writeAll(IStream* s, const void* buffer, ULONG bytes)
{
    ULONG put = 0;
    const HRESULT hr = s->Write(buffer, bytes, &put);
    if (FAILED(hr))
        return hr;
    return put == bytes ? S_OK : E_FAIL;
}

// Bytes left behind the stream's position; -1 when the stream cannot tell.
qint64 bytesLeft(IStream* s)
{
    STATSTG st{};
    // Seeking by 0 from the current place reports the position without moving it. A stream of 300
    // bytes at position 12 gives 288, and a position past the end gives 0, not a wrapped unsigned
    // difference.
    uint64_t pos = 0;
    if (FAILED(s->Stat(&st, 0)) || FAILED(s->Seek(0, STREAM_SEEK_CUR, &pos)))
        return -1;
    return st.cbSize >= pos ? static_cast<qint64>(st.cbSize - pos) : 0;
}

// Runs when the event posted by MAPI_notify is delivered. The way back to the API object leads
// through the document, and either link may be null, in which case the event is dropped.
void remotePortsChangedCall(QObject* target)
{
    if (auto* doc = qobject_cast<HalvarIMemAPIQObject*>(target))
        if (HalvarIMemAPI* api = doc->server())
            api->remotePortsChanged();
}

void uiEventCall(QObject* target, unsigned int code)
{
    if (auto* doc = qobject_cast<HalvarIMemAPIQObject*>(target))
        doc->uiEvent(code);
}

} // namespace

// --- ports ---

HRESULT HalvarIMemAPI::MAPI_attachMIDIPorts(TMIDIProxyInOut* port, IPrefsQuery* prefs, quint32 pair,
                                            IClientServices* services)
{
    // resetDocument comes here with the lock already held, so this code relies on a lock that the
    // same thread may take again.
    Locker lock(this);
    if (pair == 0) {
        StdIMemAPI::MAPI_attachMIDIPorts(port, prefs, 0, services);
        m_prefs = prefs;
        if (m_synth) {
            if (CPrmCtrl* c = m_synth->controller())
                c->setPort(port, 0);
            if (CPrmCtrl* t = m_synth->transferController())
                t->setPort(port, 0);
            if (prefs) {
                // The transfer controller is preferred for the presets-loaded flag, and the main
                // one stands in when there is none. With neither, 0 is stored.
                CPrmCtrl* t = m_synth->transferController() ? m_synth->transferController() : m_synth->controller();
                prefs->setValue(kPrefPresetsLoaded, t && t->presetsLoaded() ? 1 : 0);
                // Device number and MIDI channel travel from the preferences into the model on
                // each attach of pair 0, so whoever changes them there must attach again or call
                // MAPI_readSettings.
                const unsigned int device = prefs->value(kPrefDevice).toUInt();
                if (CPrmCtrl* c = m_synth->controller())
                    c->setDeviceNumber(device);
                if (CPrmCtrl* t2 = m_synth->transferController())
                    t2->setDeviceNumber(device);
                m_synth->setMidiChannel(static_cast<uint8_t>(prefs->value(kPrefMidiChannel).toInt()));
            }
        }
        return S_OK;
    }
    if (pair == 1) {
        // Noted before the member is overwritten: the host is asked for its port assignment only
        // when no remote port was there before. Re-attaching an existing one, as resetDocument
        // does, skips that query.
        const bool hadRemote = m_remotePort != nullptr;
        m_remotePort = port;
        if (port)
            port->setPortFlag(1);
        StdIMemAPI::MAPI_attachMIDIPorts(port, prefs, 1, services);
        // Must be set before updateRemotePorts below, which returns early without preferences.
        m_prefs = prefs;
        if (m_synth) {
            if (CPrmCtrl* c = m_synth->controller())
                c->setPort(port, 1);
            if (CPrmCtrl* t = m_synth->transferController())
                t->setPort(port, 1);
        }
        if (!hadRemote)
            updateRemotePorts();
        return S_OK;
    }
    return StdIMemAPI::MAPI_attachMIDIPorts(port, prefs, pair, services);
}

TMIDIProxyInOut* HalvarIMemAPI::MAPI_midiPort(int pair)
{
    Locker lock(this);
    if (pair == 0)
        return StdIMemAPI::MAPI_midiPort(0);
    return pair == 1 ? m_remotePort : nullptr;
}

HRESULT HalvarIMemAPI::MAPI_sendMIDI(const quint8* data, quint32 length)
{
    Locker lock(this);
    TMIDIProxyInOut* port = StdIMemAPI::MAPI_midiPort(0);
    if (!port || !data || !length)
        return 0;
    // In line with the core's own messages, and sent once the lock is let go.
    CPrmCtrl* ctrl = m_synth ? m_synth->controller() : nullptr;
    // The controller sends the data only if it already holds this same port for pair 0. Otherwise
    // the bytes go straight to the port, so traffic still leaves before a controller exists or has
    // been given the port.
    if (ctrl && ctrl->port(0) == port)
        ctrl->sendOut(0, data, static_cast<int>(length));
    else
        port->outputData(static_cast<int>(length), data);
    return 0;
}

// Availability is cleared first and raised again only for a setting of kind 2, so each early
// return and each failed query leaves the remote unavailable.
void HalvarIMemAPI::updateRemotePorts()
{
    Locker lock(this);
    CPrmCtrl* ctrl = m_synth ? m_synth->controller() : nullptr;
    if (ctrl)
        ctrl->setRemoteAvailable(0);
    if (!m_remotePort || !m_prefs)
        return;
    IMPPreferences* host = hostPreferences(m_prefs);
    if (!host)
        return;
    THostSetting setting{};
    const HRESULT hr = host->readSetting(&GUID_RemotePortAssignment, 0, 0, 16, &setting);
    if (hr >= 0 && setting.kind == 2) {
        if (ctrl)
            ctrl->setRemoteAvailable(1);
        // The block is read as 32-bit words: word 0 is the index of the input port and word 4, at
        // byte offset 16, that of the output port. Both are matched against the index field of the
        // entries, not their place in the list.
        const auto* words = static_cast<const qint32*>(setting.data);
        IMIDIPortAccessor* accessor = portAccessor(m_remotePort, MAPI_cs());
        if (words && accessor) {
            TMIDIPortList in;
            TMIDIPortList out;
            TMIDITransport::MIDIPorts(accessor, false, &in);
            TMIDITransport::MIDIPorts(accessor, true, &out);
            const TMIDIPortEntry* inEntry = nullptr;
            const TMIDIPortEntry* outEntry = nullptr;
            for (int i = 0; i < in.count && !inEntry; ++i)
                if (in.entries[i].index == words[0])
                    inEntry = &in.entries[i];
            for (int i = 0; i < out.count && !outEntry; ++i)
                if (out.entries[i].index == words[4])
                    outEntry = &out.entries[i];
            // Both directions must be found. With only one, the port keeps its present descriptors
            // and no half-changed pair is set.
            if (inEntry && outEntry) {
                // Input first, output second; the port object takes the output first.
                const QUuid ids[2] = {guidToQUuid(inEntry->id), guidToQUuid(outEntry->id)};
                m_remotePort->setPortDescriptors(ids, 1);
            }
            // inEntry and outEntry point into these lists, so the lists may be freed only after
            // the identities have been copied into ids.
            freePortList(in);
            freePortList(out);
        }
    }
    // Released whatever the kind was, since the host may hand over a block this method does not
    // use.
    if (hr >= 0 && setting.allocated && setting.data)
        CoTaskMemFree(setting.data);
    host->Release();
}

void HalvarIMemAPI::remotePortsChanged()
{
    MAPI_lock(true);
    if (m_synth && m_synth->controller())
        m_synth->controller()->setRemoteAvailable(1);
    updateRemotePorts();
    MAPI_lock(false);
}

// Searches the transport's list for the first entry with this identity. A null string means not
// found, which MAPI_readSettings tests with isNull before it accepts a port.
QString HalvarIMemAPI::portName(const QUuid& id, bool output, TMIDIProxyInOut* port)
{
    IMIDIPortAccessor* accessor = portAccessor(port, MAPI_cs());
    if (!accessor)
        return QString();
    TMIDIPortList list;
    TMIDITransport::MIDIPorts(accessor, output, &list);
    QString name;
    for (int i = 0; i < list.count; ++i) {
        if (guidToQUuid(list.entries[i].id) == id) {
            // fromUtf16 makes its own copy, so the name outlives the list freed below.
            name = QString::fromUtf16(list.entries[i].name);
            break;
        }
    }
    freePortList(list);
    return name;
}

// --- MIDI input ---

HRESULT HalvarIMemAPI::MAPI_receiveMIDI(const quint8* data, quint32 length, quint8 addF0, bool remote)
{
    Locker lock(this);
    if (!m_synth || !data || !length)
        return S_OK;
    if (!remote) {
        m_synth->receiveSysEx(data, length, addF0 != 0);
        return S_OK;
    }
    CPrmCtrl* ctrl = m_synth->controller();
    if (ctrl && ctrl->remoteAvailable() && m_remotePort && m_prefs) {
        // The host's switch is asked again for each remote message. It starts at 0 and a failed
        // read puts it back to 0, and only the exact value 1 enables: 2 counts as off.
        quint32 enable = 0;
        if (IMPPreferences* host = hostPreferences(m_prefs)) {
            if (host->readSetting(&GUID_RemoteEnable, 0, 0, 4, &enable) < 0)
                enable = 0;
            host->Release();
        }
        ctrl->setRemoteEnable(enable == 1 ? 1 : 0);
    }
    // Behind the remote-control gate (shut in this system) the facade
    // reports the parameter the surface changed: its observers re-read it
    // and the windows are told of the remote focus.
    const uint8_t* focus = m_synth->receiveRemoteMessage(data, static_cast<int>(length), nullptr);
    if (focus) {
        // The focus bytes come as high, middle, low, but alertProxy takes high, low, middle. Bytes
        // 1, 2, 3 give alertProxy(1, 3, 2) and internalRemoteControlFocus(1, 2, 3).
        const int high = focus[0], middle = focus[1], low = focus[2];
        if (MemAPITask* task = MAPI_task(nullptr)) {
            task->alertProxy(high, low, middle);
            task->alert();
        }
        if (m_document)
            m_document->internalRemoteControlFocus(high, middle, low);
    }
    return S_OK;
}

// Port 0 carries local traffic and the other ports remote traffic. A message whose port and remote
// flag disagree, such as port 0 with remote set, is dropped and still answered with S_OK.
HRESULT HalvarIMemAPI::MAPI_receivePortMIDI(int port, const quint8* data, quint32 length, quint8 addF0, bool remote)
{
    Locker lock(this);
    if (!m_synth)
        return E_FAIL;
    if (port == 0 && !remote)
        return MAPI_receiveMIDI(data, length, addF0, false);
    if (port != 0 && remote)
        return MAPI_receiveMIDI(data, length, addF0, true);
    return S_OK;
}

// --- settings ---

HRESULT HalvarIMemAPI::MAPI_readSettings()
{
    Locker lock(this);
    IPrefsQuery* prefs = m_prefs;
    if (!prefs)
        return 0;
    QSettings settings(QSettings::UserScope, kSettingsOrganisation, kSettingsApplication);

    const struct {
        int key;
        const QString& name;
    } guids[] = {{kPrefInGuid, kSettingsInGuid},
                 {kPrefOutGuid, kSettingsOutGuid},
                 {kPrefRemoteInGuid, kSettingsInRGuid},
                 {kPrefRemoteOutGuid, kSettingsOutRGuid}};
    // An identity already in the host's preferences wins; the user's settings fill in only one
    // that is null or does not parse. If the settings have none either, the null identity is
    // written back as text.
    for (const auto& g : guids) {
        if (QUuid(prefs->value(g.key).toString()).isNull()) {
            const QUuid stored(settings.value(g.name, QString()).toString());
            prefs->setValue(g.key, stored.toString());
        }
    }
    const struct {
        int key;
        const QString& name;
    } numbers[] = {{kPrefDevice, kSettingsConsoleID},
                   {kPrefTransmitInterval, kSettingsDumpTransmitInterval},
                   {kPrefMidiChannel, kSettingsMidiCh}};
    // 0 counts as not set here. With device 0 in the preferences and 3 in the user's settings the
    // result is 3, while a device 5 in the preferences stays 5.
    for (const auto& n : numbers)
        if (prefs->value(n.key).toInt() == 0)
            prefs->setValue(n.key, settings.value(n.name, 0).toInt());

    TMIDIProxyInOut* ports[2] = {StdIMemAPI::MAPI_midiPort(0), m_remotePort};
    const int inKeys[2] = {kPrefInGuid, kPrefRemoteInGuid};
    const int outKeys[2] = {kPrefOutGuid, kPrefRemoteOutGuid};
    const int inNames[2] = {kPrefInName, kPrefRemoteInName};
    const int outNames[2] = {kPrefOutName, kPrefRemoteOutName};
    for (unsigned int pair = 0; pair < 2; ++pair) {
        TMIDIProxyInOut* port = ports[pair];
        if (!port)
            continue;
        const QUuid in(prefs->value(inKeys[pair]).toString());
        const QUuid out(prefs->value(outKeys[pair]).toString());
        const QString inName = portName(in, false, port);
        const QString outName = portName(out, true, port);
        // Starts from what the port has now and replaces a side only if its identity is in the
        // transport's list. A device that is not connected therefore leaves the current descriptor
        // and stored name as they were.
        QUuid ids[2] = {port->portDescriptor(0), port->portDescriptor(1)};
        if (!inName.isNull()) {
            prefs->setValue(inNames[pair], inName);
            ids[0] = in;
        }
        if (!outName.isNull()) {
            prefs->setValue(outNames[pair], outName);
            ids[1] = out;
        }
        port->setPortDescriptors(ids, pair);
    }

    // Has to follow the filling-in above, so that the controllers get the final device number and
    // channel and not the zeros that stood for unset.
    if (m_synth) {
        const unsigned int device = prefs->value(kPrefDevice).toUInt();
        if (CPrmCtrl* c = m_synth->controller())
            c->setDeviceNumber(device);
        if (CPrmCtrl* t = m_synth->transferController())
            t->setDeviceNumber(device);
        m_synth->setMidiChannel(static_cast<uint8_t>(prefs->value(kPrefMidiChannel).toInt()));
    }
    return 0;
}

// --- recalls ---

HRESULT HalvarIMemAPI::MAPI_startRecall(int, quint8 mode, quint32 item, void* callback)
{
    // The cast from void* cannot check or adjust the pointer, so the caller must pass exactly an
    // IRecallProgress pointer, or null for no progress reports.
    auto* progress = static_cast<IRecallProgress*>(callback);
    bool portsSet = false;
    // Used only when there are no preferences. Otherwise the stored value replaces it, even when
    // that is 0.
    int interval = 5;
    {
        Locker lock(this);
        auto bothSet = [this] {
            TMIDIProxyInOut* port = StdIMemAPI::MAPI_midiPort(0);
            return port && !port->portDescriptor(0).isNull() && !port->portDescriptor(1).isNull();
        };
        portsSet = bothSet();
        // Ports may be unset merely because the settings have not been read yet, so they are read
        // once and the test is repeated before giving up.
        if (!portsSet) {
            MAPI_readSettings();
            portsSet = bothSet();
        }
        if (m_prefs)
            interval = m_prefs->value(kPrefTransmitInterval).toInt();
    }
    if (!portsSet) {
        const QString text = QCoreApplication::translate("@default", "Corliss Editor")
            + QCoreApplication::translate("HalvarIMemAPI", " ports are not setup!");
        if (progress)
            progress->progress(0, 0, 100, reinterpret_cast<const char16_t*>(text.utf16()));
        return E_FAIL;
    }
    if (!m_recall)
        return E_FAIL;
    return m_recall->startRecall(item, this, mode != 0, progress, interval) ? S_OK : E_FAIL;
}

HRESULT HalvarIMemAPI::MAPI_recallItems(int* first, BSTR* items, quint32* a, quint8* b, quint32* portCount)
{
    // The string is a new BSTR, which by COM convention the caller frees with SysFreeString. Each
    // output is optional, and a null pointer skips it.
    if (items) {
        const QString list = QString::fromLatin1(m_recall ? m_recall->recallItems() : "");
        *items = SysAllocString(reinterpret_cast<const OLECHAR*>(list.utf16()));
    }
    if (first)
        *first = -1;
    if (a)
        *a = 0;
    if (b)
        *b = 0;
    if (portCount)
        *portCount = 1;
    return 0;
}

HRESULT HalvarIMemAPI::MAPI_cancelRecall()
{
    if (m_recall)
        m_recall->cancelRecall();
    return S_OK;
}

// --- state in a data stream ---

HRESULT HalvarIMemAPI::MAPI_saveViaStream(QDataStream& stream)
{
    // The order in the stream is preferences, model, editor windows. Nothing marks the parts, so
    // MAPI_loadViaStream must read them in the same order.
    IPrefsQuery* prefs = MAPI_prefs();
    if (!prefs || !m_synth)
        return E_UNEXPECTED;
    const HRESULT hr = prefs->save(stream);
    if (FAILED(hr))
        return hr;
    if (!m_synth->saveViaStream(stream))
        return E_FAIL;
    prefs->saveEditorWindows(stream);
    return S_OK;
}

HRESULT HalvarIMemAPI::MAPI_loadViaStream(QDataStream& stream)
{
    IPrefsQuery* prefs = MAPI_prefs();
    if (!prefs || !m_synth)
        return E_UNEXPECTED;
    const HRESULT hr = prefs->load(stream);
    // Runs even if the load failed, so that gaps are filled and ports, device and channel follow
    // whatever the preferences now hold. It also precedes the model's load, which thus starts with
    // those settings in place.
    MAPI_readSettings();
    if (FAILED(hr))
        return hr;
    if (!m_synth->loadViaStream(stream))
        return E_FAIL;
    prefs->restoreEditorWindows(stream);
    // Observers are told last, once model and windows are both restored, so they do not read a
    // half-loaded state.
    if (m_document)
        m_document->NotifyAll();
    return S_OK;
}

// --- state in a COM stream ---

HRESULT HalvarIMemAPI::MAPI_saveToIStream(IStream* stream)
{
    if (!stream)
        return E_POINTER;
    // Layout: the tag BRKS, the version 2000, a four-byte length with the high byte first, then
    // the payload. MAPI_loadFromIStream tells this from the older layout by the tag alone.
    HRESULT hr = writeAll(stream, "BRKS", 4);
    if (FAILED(hr))
        return hr;
    hr = writeAll(stream, "2000", 4);
    if (FAILED(hr))
        return hr;
    // The length stands before the payload, so the payload is built in memory first. The inner
    // block ends the data stream and buffer before the bytes are used.
    QByteArray payload;
    {
        QBuffer buffer(&payload);
        buffer.open(QIODevice::WriteOnly);
        QDataStream ds(&buffer);
        // Version and byte order are fixed here and again when loading. Changing one side alone
        // would make saved projects unreadable.
        ds.setVersion(kPayloadVersion);
        ds.setByteOrder(QDataStream::BigEndian);
        hr = MAPI_saveViaStream(ds);
        if (FAILED(hr))
            return hr;
    }
    const auto n = static_cast<quint32>(payload.size());
    // A payload of 300 bytes gives 0, 0, 1, 44, since 300 = 1 * 256 + 44.
    const quint8 length[4] = {static_cast<quint8>(n >> 24), static_cast<quint8>(n >> 16), static_cast<quint8>(n >> 8),
                              static_cast<quint8>(n)};
    writeAll(stream, length, 4);
    hr = payload.isEmpty() ? S_OK : writeAll(stream, payload.constData(), n);
    // The document counts as saved only after the payload was written; a failure leaves it dirty.
    if (SUCCEEDED(hr))
        if (auto* dsl = dynamic_cast<NS_Utilities::TDocuSaveLoad*>(MAPI_qself()))
            dsl->DSL_setDocumentDirty(false);
    return hr;
}

HRESULT HalvarIMemAPI::MAPI_loadFromIStream(IStream* stream)
{
    if (!stream)
        return E_POINTER;
    char tag[4];
    HRESULT hr = readExactly(stream, tag, 4);
    if (FAILED(hr))
        return hr;
    if (std::memcmp(tag, "BRKS", 4) == 0) {
        char version[4];
        hr = readExactly(stream, version, 4);
        if (FAILED(hr))
            return hr;
        if (std::memcmp(version, "2000", 4) != 0)
            return E_FAIL;
        quint8 length[4];
        hr = readExactly(stream, length, 4);
        if (FAILED(hr))
            return hr;
        // Each byte is widened to unsigned before the shift. As a plain int, a first byte of 128
        // or more would be shifted into the sign bit.
        const quint32 n = (quint32(length[0]) << 24) | (quint32(length[1]) << 16) | (quint32(length[2]) << 8) | length[3];
        // The length is checked against what the stream still holds before
        // anything is allocated or read.
        const qint64 left = bytesLeft(stream);
        // When the stream cannot tell its size, left is -1 and only the upper limit applies. A
        // length that is too large for the stream then still fails in readExactly.
        if (n > kMaxPayload || (left >= 0 && n > left))
            return E_FAIL;
        QByteArray payload(static_cast<qsizetype>(n), Qt::Uninitialized);
        hr = readExactly(stream, payload.data(), n);
        if (FAILED(hr))
            return hr;
        QDataStream ds(payload);
        ds.setVersion(kPayloadVersion);
        ds.setByteOrder(QDataStream::BigEndian);
        return MAPI_loadViaStream(ds);
    }

    // The older layout: channel and device, the two port identities and the
    // flag of a library image. All of it is read, and must read as that
    // layout, before a setting changes: any other bytes (a damaged project,
    // another component's state) are refused and leave the settings alone.
    quint8 head[284];
    // The four bytes read as the tag are the start of this layout, so they are copied in and only
    // the other 280 are read. The stream need not be able to seek back.
    std::memcpy(head, tag, 4);
    hr = readExactly(stream, head + 4, sizeof(head) - 4);
    if (FAILED(hr))
        return hr;
    quint32 flag = 0;
    std::memcpy(&flag, head + 280, 4);
    if (head[0] > kMaxOlderChannel || head[1] > kMaxOlderDevice || flag > 1)
        return E_FAIL;
    GUID out;
    GUID in;
    // The output identity comes first, at bytes 244 to 259, and the input identity at 264 to 279.
    // The flag fills the last four bytes, 280 to 283.
    std::memcpy(&out, head + 244, 16);
    std::memcpy(&in, head + 264, 16);
    if (IPrefsQuery* prefs = MAPI_prefs()) {
        prefs->setValue(kPrefInGuid, guidToQUuid(in).toString());
        prefs->setValue(kPrefOutGuid, guidToQUuid(out).toString());
        prefs->setValue(kPrefMidiChannel, static_cast<int>(head[0]));
        prefs->setValue(kPrefDevice, static_cast<int>(head[1]));
    }
    // Carries the values just stored on to the ports and controllers. A null identity or a 0 from
    // the old state is filled from the user's settings here.
    MAPI_readSettings();
    // With flag 1 the library image follows directly at byte 284, and the model reads it from the
    // stream itself. The settings above have already been applied, so they stay changed if this
    // part fails.
    if (flag == 1 && (!m_synth || !m_synth->loadFromIStream(stream)))
        return E_FAIL;
    return hr;
}

// --- host events and GUI-thread requests ---

HRESULT HalvarIMemAPI::MAPI_notify(const GUID& event)
{
    // 1 is S_FALSE, a success code: the host learns that the event was not handled, not that an
    // error occurred.
    if (!(event == GUID_RemotePortsChanged))
        return 1;
    QObject* dispatcher = CAppServer::MS();
    // Posted rather than called, so the host's thread returns at once and the ports are updated
    // when the dispatcher's event loop delivers the event. Without a dispatcher or document the
    // event is dropped.
    if (dispatcher && m_document)
        QCoreApplication::postEvent(dispatcher, new TMarshallEvent(m_document, &remotePortsChangedCall));
    return S_OK;
}

// Takes the same road as MAPI_notify, with the code carried in the event and passed unchanged to
// the document's uiEvent. The result is 0 even if nothing could be posted.
HRESULT HalvarIMemAPI::MAPI_runInGuiThread(quint32 code)
{
    QObject* dispatcher = CAppServer::MS();
    if (dispatcher && m_document)
        QCoreApplication::postEvent(dispatcher, new TMarshallEvent(m_document, &uiEventCall, code));
    return 0;
}

void HalvarIMemAPI::notifyAllObservers()
{
    // Tested before the lock is taken. A call from another thread does nothing and is not queued
    // for later, so such callers must go through a posted event.
    if (!NS_Utilities::mainThreadRunning())
        return;
    Locker lock(this);
    refreshAllObservers(0);
}

void HalvarIMemAPI::resetDocument()
{
    Locker lock(this);
    if (!m_synth)
        return;
    // The map is rebuilt before the ports are attached, because attaching pair 0 also writes the
    // device number and MIDI channel into the model. Passing the current ports and preferences
    // back in keeps the members unchanged.
    m_synth->createMemoryMap();
    MAPI_attachMIDIPorts(StdIMemAPI::MAPI_midiPort(0), m_prefs, 0, nullptr);
    MAPI_attachMIDIPorts(m_remotePort, m_prefs, 1, nullptr);
}
