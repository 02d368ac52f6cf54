// The midiIn/midiOut functions over the device list and the open handles.

#include "winmm_internal.h"

#include <map>
#include <type_traits>

// The category starts at warning level, so the debug line written by setLastError stays silent
// until someone enables it.
Q_LOGGING_CATEGORY(lcWinmm, "corliss.winmm", QtWarningMsg)

namespace corliss::winmm {

namespace {

// Kept per thread: a failure on one thread neither overwrites nor shows up in the text another
// thread reads.
thread_local std::string t_lastError;

// One mutex guards every field. Device ids are indexes into inputs and outputs, which are
// snapshots replaced as a whole by refresh; the two maps own the open handles, keyed by the
// address the application holds.
struct Registry {
    std::mutex mutex;
    std::vector<std::shared_ptr<VirtualDeviceCore>> virtualDevices;
    std::vector<DeviceEntry> inputs;
    std::vector<DeviceEntry> outputs;
    // These tell a list that was never built from one that was built and came out empty.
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

// Virtual devices come first, so they take the lowest ids and system ports follow them.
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
    // The registry lock is released by now, so a slow enumeration does not hold up calls on open
    // handles.
    const MidiBackend backend = winmmBackend();
    std::map<QString, int> seen;
    for (const BackendPort& port : backendPorts(backend, output)) {
        DeviceEntry e;
        e.backend = backend;
        e.name = port.name;
        // Tells ports of equal name apart: ports A, B, A get occurrences 0, 0 and 1.
        e.occurrence = seen[port.name]++;
        list.push_back(e);
    }
    return list;
}

// The list is built before the lock is taken, because listDevices locks the same non-recursive
// mutex. A refresh may renumber devices, so an id from an earlier count can then mean another one.
UINT refresh(bool output)
{
    std::vector<DeviceEntry> list = listDevices(output);
    Registry& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    (output ? r.outputs : r.inputs) = std::move(list);
    (output ? r.outputsListed : r.inputsListed) = true;
    return static_cast<UINT>((output ? r.outputs : r.inputs).size());
}

// Looks the id up in the last snapshot instead of enumerating again, so ids keep the meaning they
// had at the last count. The entry is copied out and stays valid after a later refresh.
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
    // The lock had to be dropped for this call. Another thread may replace the list before it is
    // taken again, so the id is checked against whatever list is there then.
    refresh(output);
    std::lock_guard<std::mutex> lock(r.mutex);
    const auto& list = output ? r.outputs : r.inputs;
    if (id >= list.size())
        return false;
    *out = list[id];
    return true;
}

// dst needs room for MAXPNAMELEN units: the text is cut to one less, which leaves space for the
// terminating zero. The replacement swaps one character for one, so the length still fits.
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

// The choice has to be made at compile time, since the two maps have different types and the other
// return would not compile.
template <class Handle>
std::map<const void*, std::shared_ptr<Handle>>& handles(Registry& r)
{
    if constexpr (std::is_same_v<Handle, InHandle>)
        return r.inHandles;
    else
        return r.outHandles;
}

// The pointer is only compared with the keys and not dereferenced, so a null or stale handle
// simply gives null. The returned reference keeps the object alive even if another thread closes
// the handle meanwhile.
template <class Handle>
std::shared_ptr<Handle> find(const void* h)
{
    Registry& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    auto& map = handles<Handle>(r);
    auto it = map.find(h);
    return it == map.end() ? nullptr : it->second;
}

// Runs f on the open handle h; a handle that is not open is refused.
template <class Handle, class F>
MMRESULT withHandle(const void* h, F f)
{
    // f runs without the registry lock, so it may block, or run a callback that enters these
    // functions again.
    auto handle = find<Handle>(h);
    return handle ? f(*handle) : MMSYSERR_INVALHANDLE;
}

// The handle is checked before the size. A null header passes through here and is refused by the
// handle's own method.
template <class Handle, class F>
MMRESULT withHeader(const void* h, UINT size, F f)
{
    return withHandle<Handle>(h, [&](Handle& handle) { return size < sizeof(MIDIHDR) ? MMSYSERR_INVALPARAM : f(handle); });
}

std::unique_ptr<PortIn> openPort(const DeviceEntry& e, const std::shared_ptr<InHandle>& h, MMRESULT* result)
{
    return e.device ? openVirtualIn(e.device, h.get(), result) : openBackendIn(e, h.get(), result);
}

std::unique_ptr<PortOut> openPort(const DeviceEntry& e, const std::shared_ptr<OutHandle>& h, MMRESULT* result)
{
    return e.device ? openVirtualOut(e.device, h, result) : openBackendOut(e, h, result);
}

// Only no callback or a function is supported; window, thread and event callbacks are refused.
// Flag bits outside the mask are ignored.
bool callbackFlagsValid(DWORD flags, DWORD_PTR callback)
{
    const DWORD kind = flags & 0x70000;
    if (kind == CALLBACK_NULL)
        return true;
    return kind == CALLBACK_FUNCTION && callback != 0;
}


// The handle enters the registry last, once its port is open. On an earlier failure the local
// reference is the last one, so its destructor cleans up and the caller's handle stays null.
template <class Handle>
MMRESULT openHandle(void** out, UINT deviceId, DWORD_PTR callback, DWORD_PTR instance, DWORD flags)
{
    clearLastError();
    if (!out)
        return MMSYSERR_INVALPARAM;
    *out = nullptr;
    if (!callbackFlagsValid(flags, callback))
        return MMSYSERR_INVALFLAG;
    DeviceEntry e;
    if (!entryAt(std::is_same_v<Handle, OutHandle>, deviceId, &e))
        return MMSYSERR_BADDEVICEID;
    // With CALLBACK_NULL a callback value passed by mistake is replaced by 0, so it is never
    // called.
    auto handle = std::make_shared<Handle>((flags & 0x70000) == CALLBACK_FUNCTION ? callback : 0, instance);
    MMRESULT result = MMSYSERR_NOERROR;
    auto port = openPort(e, handle, &result);
    // A port that failed without giving a reason must not be reported as success with a null
    // handle.
    if (!port)
        return result != MMSYSERR_NOERROR ? result : MMSYSERR_ERROR;
    handle->setPort(std::move(port));
    Registry& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    handles<Handle>(r)[handle.get()] = handle;
    *out = handle.get();
    return MMSYSERR_NOERROR;
}

template <class Handle>
MMRESULT closeHandle(const void* h)
{
    const MMRESULT result = withHandle<Handle>(h, [](Handle& handle) { return handle.close(); });
    // A refused close keeps the handle registered, so after MIDIERR_STILLPLAYING the caller can
    // reset it and close again.
    if (result == MMSYSERR_NOERROR) {
        Registry& r = registry();
        std::lock_guard<std::mutex> lock(r.mutex);
        handles<Handle>(r).erase(h);
    }
    return result;
}

// Fields other than the name are left zero; midiOutGetDevCapsW fills in two more afterwards.
template <class Caps>
MMRESULT deviceCaps(bool output, UINT_PTR deviceId, Caps* caps, UINT size)
{
    if (!caps || size < sizeof(Caps))
        return MMSYSERR_INVALPARAM;
    DeviceEntry e;
    if (!entryAt(output, deviceId, &e))
        return MMSYSERR_BADDEVICEID;
    *caps = Caps{};
    copyName(e.name, caps->szPname);
    return MMSYSERR_NOERROR;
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

// The device gets an id at the next refresh; the current lists are not touched.
void registerVirtualDevice(const std::shared_ptr<VirtualDeviceCore>& device)
{
    Registry& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    r.virtualDevices.push_back(device);
}

// A snapshot may still hold the device, so ids do not shift and the object lives on at least until
// that list is refreshed.
void unregisterVirtualDevice(const VirtualDeviceCore* device)
{
    Registry& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    std::erase_if(r.virtualDevices, [&](const auto& d) { return d.get() == device; });
}

} // namespace corliss::winmm

using namespace corliss::winmm;

// The pointer goes into the calling thread's string and is good until that thread sets or clears
// its error text.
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
    return deviceCaps(false, deviceId, caps, size);
}

MMRESULT midiInOpen(HMIDIIN* out, UINT deviceId, DWORD_PTR callback, DWORD_PTR instance, DWORD flags)
{
    return openHandle<InHandle>(reinterpret_cast<void**>(out), deviceId, callback, instance, flags);
}

MMRESULT midiInClose(HMIDIIN h)
{
    return closeHandle<InHandle>(h);
}

MMRESULT midiInPrepareHeader(HMIDIIN h, MIDIHDR* hdr, UINT size)
{
    return withHeader<InHandle>(h, size, [hdr](InHandle& x) { return x.prepare(hdr); });
}

MMRESULT midiInUnprepareHeader(HMIDIIN h, MIDIHDR* hdr, UINT size)
{
    return withHeader<InHandle>(h, size, [hdr](InHandle& x) { return x.unprepare(hdr); });
}

MMRESULT midiInAddBuffer(HMIDIIN h, MIDIHDR* hdr, UINT size)
{
    return withHeader<InHandle>(h, size, [hdr](InHandle& x) { return x.addBuffer(hdr); });
}

MMRESULT midiInStart(HMIDIIN h)
{
    return withHandle<InHandle>(h, [](InHandle& x) { return x.start(); });
}

MMRESULT midiInStop(HMIDIIN h)
{
    return withHandle<InHandle>(h, [](InHandle& x) { return x.stop(); });
}

MMRESULT midiInReset(HMIDIIN h)
{
    return withHandle<InHandle>(h, [](InHandle& x) { return x.reset(); });
}

bool midiInReachesDevice(HMIDIIN h)
{
    auto handle = find<InHandle>(h);
    return handle && handle->reachesDevice();
}

// ---------------------------------------------------------------- output

UINT midiOutGetNumDevs()
{
    return refresh(true);
}

// The mask has one bit per MIDI channel, so 0xFFFF announces all 16.
MMRESULT midiOutGetDevCapsW(UINT_PTR deviceId, MIDIOUTCAPSW* caps, UINT size)
{
    const MMRESULT result = deviceCaps(true, deviceId, caps, size);
    if (result == MMSYSERR_NOERROR) {
        caps->wTechnology = MOD_MIDIPORT;
        caps->wChannelMask = 0xFFFF;
    }
    return result;
}

MMRESULT midiOutOpen(HMIDIOUT* out, UINT deviceId, DWORD_PTR callback, DWORD_PTR instance, DWORD flags)
{
    return openHandle<OutHandle>(reinterpret_cast<void**>(out), deviceId, callback, instance, flags);
}

MMRESULT midiOutClose(HMIDIOUT h)
{
    return closeHandle<OutHandle>(h);
}

MMRESULT midiOutShortMsg(HMIDIOUT h, DWORD msg)
{
    // Cleared first, so that a text found after the call belongs to this call.
    clearLastError();
    return withHandle<OutHandle>(h, [msg](OutHandle& x) { return x.shortMsg(msg); });
}

MMRESULT midiOutLongMsg(HMIDIOUT h, MIDIHDR* hdr, UINT size)
{
    clearLastError();
    return withHeader<OutHandle>(h, size, [hdr](OutHandle& x) { return x.longMsg(hdr); });
}

MMRESULT midiOutPrepareHeader(HMIDIOUT h, MIDIHDR* hdr, UINT size)
{
    return withHeader<OutHandle>(h, size, [hdr](OutHandle& x) { return x.prepare(hdr); });
}

MMRESULT midiOutUnprepareHeader(HMIDIOUT h, MIDIHDR* hdr, UINT size)
{
    return withHeader<OutHandle>(h, size, [hdr](OutHandle& x) { return x.unprepare(hdr); });
}

MMRESULT midiOutReset(HMIDIOUT h)
{
    return withHandle<OutHandle>(h, [](OutHandle& x) { return x.reset(); });
}

bool midiOutReachesDevice(HMIDIOUT h)
{
    auto handle = find<OutHandle>(h);
    return handle && handle->reachesDevice();
}
