// The midiIn/midiOut functions over the device list and the open handles.

#include "winmm_internal.h"

#include <map>

Q_LOGGING_CATEGORY(lcWinmm, "corliss.winmm", QtWarningMsg)

namespace corliss::winmm {

namespace {

thread_local std::string t_lastError;

struct Registry {
    std::mutex mutex;
    std::vector<std::shared_ptr<VirtualDeviceCore>> virtualDevices;
    std::vector<DeviceEntry> inputs;
    std::vector<DeviceEntry> outputs;
    bool inputsListed = false;
    bool outputsListed = false;
    std::map<const void*, std::shared_ptr<InHandle>> inHandles;
    std::map<const void*, std::shared_ptr<OutHandle>> outHandles;
};

Registry& registry()
{
    // Never destroyed: handles may still be closed from static destructors.
    static Registry* r = new Registry;
    return *r;
}

std::vector<DeviceEntry> listDevices(bool output)
{
    std::vector<DeviceEntry> list;
    {
        Registry& r = registry();
        std::lock_guard<std::mutex> lock(r.mutex);
        for (const auto& device : r.virtualDevices) {
            DeviceEntry e;
            e.device = device;
            e.name = device->name();
            list.push_back(e);
        }
    }
    const MidiBackend backend = winmmBackend();
    std::map<QString, int> seen;
    for (const BackendPort& port : backendPorts(backend, output)) {
        DeviceEntry e;
        e.backend = backend;
        e.name = port.name;
        e.occurrence = seen[port.name]++;
        list.push_back(e);
    }
    return list;
}

UINT refresh(bool output)
{
    std::vector<DeviceEntry> list = listDevices(output);
    Registry& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    (output ? r.outputs : r.inputs) = std::move(list);
    (output ? r.outputsListed : r.inputsListed) = true;
    return static_cast<UINT>((output ? r.outputs : r.inputs).size());
}

bool entryAt(bool output, UINT_PTR id, DeviceEntry* out)
{
    Registry& r = registry();
    {
        std::lock_guard<std::mutex> lock(r.mutex);
        if (!(output ? r.outputsListed : r.inputsListed)) {
            // Listed on first use, as a count would have done.
        } else {
            const auto& list = output ? r.outputs : r.inputs;
            if (id >= list.size())
                return false;
            *out = list[id];
            return true;
        }
    }
    refresh(output);
    std::lock_guard<std::mutex> lock(r.mutex);
    const auto& list = output ? r.outputs : r.inputs;
    if (id >= list.size())
        return false;
    *out = list[id];
    return true;
}

void copyName(const QString& name, char16_t* dst)
{
    QString text = name.left(MAXPNAMELEN - 1);
    // ";" separates the fields of a port text; a name must not contain it.
    text.replace(QLatin1Char(';'), QLatin1Char(','));
    const int n = static_cast<int>(text.size());
    for (int i = 0; i < n; ++i)
        dst[i] = text.at(i).unicode();
    dst[n] = 0;
}

std::shared_ptr<InHandle> findIn(HMIDIIN h)
{
    Registry& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    auto it = r.inHandles.find(h);
    return it == r.inHandles.end() ? nullptr : it->second;
}

std::shared_ptr<OutHandle> findOut(HMIDIOUT h)
{
    Registry& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    auto it = r.outHandles.find(h);
    return it == r.outHandles.end() ? nullptr : it->second;
}

bool callbackFlagsValid(DWORD flags, DWORD_PTR callback)
{
    const DWORD kind = flags & 0x70000;
    if (kind == CALLBACK_NULL)
        return true;
    return kind == CALLBACK_FUNCTION && callback != 0;
}

} // namespace

void setLastError(const std::string& text)
{
    t_lastError = text;
    qCDebug(lcWinmm) << text.c_str();
}

void clearLastError()
{
    t_lastError.clear();
}

void registerVirtualDevice(const std::shared_ptr<VirtualDeviceCore>& device)
{
    Registry& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    r.virtualDevices.push_back(device);
}

void unregisterVirtualDevice(const VirtualDeviceCore* device)
{
    Registry& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    std::erase_if(r.virtualDevices, [&](const auto& d) { return d.get() == device; });
}

} // namespace corliss::winmm

using namespace corliss::winmm;

const char* midiLastErrorText()
{
    return t_lastError.c_str();
}

// ---------------------------------------------------------------- input

UINT midiInGetNumDevs()
{
    return refresh(false);
}

MMRESULT midiInGetDevCapsW(UINT_PTR deviceId, MIDIINCAPSW* caps, UINT size)
{
    if (!caps || size < sizeof(MIDIINCAPSW))
        return MMSYSERR_INVALPARAM;
    DeviceEntry e;
    if (!entryAt(false, deviceId, &e))
        return MMSYSERR_BADDEVICEID;
    *caps = MIDIINCAPSW{};
    copyName(e.name, caps->szPname);
    return MMSYSERR_NOERROR;
}

MMRESULT midiInOpen(HMIDIIN* out, UINT deviceId, DWORD_PTR callback, DWORD_PTR instance, DWORD flags)
{
    clearLastError();
    if (!out)
        return MMSYSERR_INVALPARAM;
    *out = nullptr;
    if (!callbackFlagsValid(flags, callback))
        return MMSYSERR_INVALFLAG;
    DeviceEntry e;
    if (!entryAt(false, deviceId, &e))
        return MMSYSERR_BADDEVICEID;
    auto handle = std::make_shared<InHandle>((flags & 0x70000) == CALLBACK_FUNCTION ? callback : 0, instance);
    MMRESULT result = MMSYSERR_NOERROR;
    std::unique_ptr<PortIn> port =
        e.device ? openVirtualIn(e.device, handle.get(), &result) : openBackendIn(e, handle.get(), &result);
    if (!port)
        return result != MMSYSERR_NOERROR ? result : MMSYSERR_ERROR;
    handle->setPort(std::move(port));
    Registry& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    r.inHandles[handle.get()] = handle;
    *out = reinterpret_cast<HMIDIIN>(handle.get());
    return MMSYSERR_NOERROR;
}

MMRESULT midiInClose(HMIDIIN h)
{
    auto handle = findIn(h);
    if (!handle)
        return MMSYSERR_INVALHANDLE;
    const MMRESULT result = handle->close();
    if (result != MMSYSERR_NOERROR)
        return result;
    Registry& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    r.inHandles.erase(h);
    return MMSYSERR_NOERROR;
}

MMRESULT midiInPrepareHeader(HMIDIIN h, MIDIHDR* hdr, UINT size)
{
    auto handle = findIn(h);
    if (!handle)
        return MMSYSERR_INVALHANDLE;
    if (size < sizeof(MIDIHDR))
        return MMSYSERR_INVALPARAM;
    return handle->prepare(hdr);
}

MMRESULT midiInUnprepareHeader(HMIDIIN h, MIDIHDR* hdr, UINT size)
{
    auto handle = findIn(h);
    if (!handle)
        return MMSYSERR_INVALHANDLE;
    if (size < sizeof(MIDIHDR))
        return MMSYSERR_INVALPARAM;
    return handle->unprepare(hdr);
}

MMRESULT midiInAddBuffer(HMIDIIN h, MIDIHDR* hdr, UINT size)
{
    auto handle = findIn(h);
    if (!handle)
        return MMSYSERR_INVALHANDLE;
    if (size < sizeof(MIDIHDR))
        return MMSYSERR_INVALPARAM;
    return handle->addBuffer(hdr);
}

MMRESULT midiInStart(HMIDIIN h)
{
    auto handle = findIn(h);
    return handle ? handle->start() : MMSYSERR_INVALHANDLE;
}

MMRESULT midiInStop(HMIDIIN h)
{
    auto handle = findIn(h);
    return handle ? handle->stop() : MMSYSERR_INVALHANDLE;
}

MMRESULT midiInReset(HMIDIIN h)
{
    auto handle = findIn(h);
    return handle ? handle->reset() : MMSYSERR_INVALHANDLE;
}

// ---------------------------------------------------------------- output

UINT midiOutGetNumDevs()
{
    return refresh(true);
}

MMRESULT midiOutGetDevCapsW(UINT_PTR deviceId, MIDIOUTCAPSW* caps, UINT size)
{
    if (!caps || size < sizeof(MIDIOUTCAPSW))
        return MMSYSERR_INVALPARAM;
    DeviceEntry e;
    if (!entryAt(true, deviceId, &e))
        return MMSYSERR_BADDEVICEID;
    *caps = MIDIOUTCAPSW{};
    copyName(e.name, caps->szPname);
    caps->wTechnology = MOD_MIDIPORT;
    caps->wChannelMask = 0xFFFF;
    return MMSYSERR_NOERROR;
}

MMRESULT midiOutOpen(HMIDIOUT* out, UINT deviceId, DWORD_PTR callback, DWORD_PTR instance, DWORD flags)
{
    clearLastError();
    if (!out)
        return MMSYSERR_INVALPARAM;
    *out = nullptr;
    if (!callbackFlagsValid(flags, callback))
        return MMSYSERR_INVALFLAG;
    DeviceEntry e;
    if (!entryAt(true, deviceId, &e))
        return MMSYSERR_BADDEVICEID;
    auto handle = std::make_shared<OutHandle>((flags & 0x70000) == CALLBACK_FUNCTION ? callback : 0, instance);
    MMRESULT result = MMSYSERR_NOERROR;
    std::unique_ptr<PortOut> port =
        e.device ? openVirtualOut(e.device, handle, &result) : openBackendOut(e, handle, &result);
    if (!port)
        return result != MMSYSERR_NOERROR ? result : MMSYSERR_ERROR;
    handle->setPort(std::move(port));
    Registry& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    r.outHandles[handle.get()] = handle;
    *out = reinterpret_cast<HMIDIOUT>(handle.get());
    return MMSYSERR_NOERROR;
}

MMRESULT midiOutClose(HMIDIOUT h)
{
    auto handle = findOut(h);
    if (!handle)
        return MMSYSERR_INVALHANDLE;
    const MMRESULT result = handle->close();
    if (result != MMSYSERR_NOERROR)
        return result;
    Registry& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    r.outHandles.erase(h);
    return MMSYSERR_NOERROR;
}

MMRESULT midiOutShortMsg(HMIDIOUT h, DWORD msg)
{
    clearLastError();
    auto handle = findOut(h);
    return handle ? handle->shortMsg(msg) : MMSYSERR_INVALHANDLE;
}

MMRESULT midiOutLongMsg(HMIDIOUT h, MIDIHDR* hdr, UINT size)
{
    clearLastError();
    auto handle = findOut(h);
    if (!handle)
        return MMSYSERR_INVALHANDLE;
    if (size < sizeof(MIDIHDR))
        return MMSYSERR_INVALPARAM;
    return handle->longMsg(hdr);
}

MMRESULT midiOutPrepareHeader(HMIDIOUT h, MIDIHDR* hdr, UINT size)
{
    auto handle = findOut(h);
    if (!handle)
        return MMSYSERR_INVALHANDLE;
    if (size < sizeof(MIDIHDR))
        return MMSYSERR_INVALPARAM;
    return handle->prepare(hdr);
}

MMRESULT midiOutUnprepareHeader(HMIDIOUT h, MIDIHDR* hdr, UINT size)
{
    auto handle = findOut(h);
    if (!handle)
        return MMSYSERR_INVALHANDLE;
    if (size < sizeof(MIDIHDR))
        return MMSYSERR_INVALPARAM;
    return handle->unprepare(hdr);
}

MMRESULT midiOutReset(HMIDIOUT h)
{
    auto handle = findOut(h);
    return handle ? handle->reset() : MMSYSERR_INVALHANDLE;
}
