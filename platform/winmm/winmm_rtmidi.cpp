// The real MIDI system behind the device list: JACK or the ALSA sequencer,
// both through RtMidi.

#include "winmm_internal.h"

#include <rtmidi/RtMidi.h>

#ifdef CORLISS_HAVE_JACK
#include <jack/jack.h>
#include <jack/midiport.h>
#endif

#include <QRegularExpression>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace corliss::winmm {

namespace {

// The longest message a JACK output of ours carries: one event of a port
// buffer, which holds far more than a cycle's share of a 31,250 baud wire.
constexpr size_t kJackMessageLimit = 16384 - 1 - sizeof(int);
// What a JACK output keeps for its cycles without a header to hold the
// sender back (short messages): beyond this the sender waits for the
// cycles to take some.
constexpr size_t kJackUnheldBytes = 16384;
// The bytes one cycle carries at most (a single longer message goes alone):
// 16 a frame, so about 768 KB a second whatever the cycle's length, and at
// most 16 KB, well within a port buffer (32 KB with JACK 2); a modest load
// for the receiving client's cycle, while a transfer still runs far ahead of
// a 31,250 baud wire.
constexpr size_t kJackBytesPerFrame = 16;
constexpr size_t kJackMaxCycleShare = 16384;
size_t cycleShare(uint32_t frames)
{
    return std::clamp<size_t>(size_t(frames) * kJackBytesPerFrame, 1024, kJackMaxCycleShare);
}

struct BackendState {
    std::mutex mutex;
    MidiBackend choice = MidiBackend::Auto;
    bool choiceRead = false;
    QString clientName = QStringLiteral("Corliss Editor");
    // The enumerating clients (they own no ports) of the system last listed.
    MidiBackend listed = MidiBackend::None;
    std::unique_ptr<RtMidiIn> lister;
    std::unique_ptr<RtMidiOut> outLister;
#ifdef CORLISS_HAVE_JACK
    // A client of our own without ports that tells a JACK port from one that
    // had its name before (RtMidi's clients do not show their handle).
    jack_client_t* probe = nullptr;
#endif
};

BackendState& state()
{
    static BackendState* s = new BackendState;
    return *s;
}

MidiBackend choiceFromEnvironment()
{
    const QByteArray v = qgetenv("CORLISS_MIDI_BACKEND").trimmed().toLower();
    if (v == "jack")
        return MidiBackend::Jack;
    if (v == "alsa")
        return MidiBackend::Alsa;
    if (v == "none")
        return MidiBackend::None;
    return MidiBackend::Auto;
}

bool compiled(RtMidi::Api api)
{
    std::vector<RtMidi::Api> apis;
    RtMidi::getCompiledApi(apis);
    return std::find(apis.begin(), apis.end(), api) != apis.end();
}

bool alsaSequencerPresent()
{
    const int fd = ::open("/dev/snd/seq", O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

#ifdef CORLISS_HAVE_JACK
void jackQuiet(const char* text)
{
    qCDebug(lcWinmm) << "jack:" << text;
}

// JACK's messages go to the debug log, not to standard error.
void quietJack()
{
    static std::once_flag quiet;
    std::call_once(quiet, [] {
        jack_set_error_function(jackQuiet);
        jack_set_info_function(jackQuiet);
    });
}
#endif

RtMidi::Api rtApi(MidiBackend b)
{
    return b == MidiBackend::Jack ? RtMidi::UNIX_JACK : RtMidi::LINUX_ALSA;
}

// Our own clients' ports are not devices: JACK names a second client of one
// name "name-01", ALSA keeps the name.
bool ownPort(const std::string& raw, const QString& clientName)
{
    const QString text = QString::fromStdString(raw);
    const qsizetype colon = text.indexOf(QLatin1Char(':'));
    if (colon < 0)
        return false;
    const QString client = text.left(colon);
    if (client == clientName)
        return true;
    static const QRegularExpression suffix(QStringLiteral("^-\\d+$"));
    return client.startsWith(clientName) && suffix.match(client.mid(clientName.size())).hasMatch();
}

// ALSA port names end in the client and port numbers ("... 24:0"), which
// change between runs; the name without them identifies the port.
QString stableName(MidiBackend b, const std::string& raw)
{
    QString text = QString::fromStdString(raw);
    if (b == MidiBackend::Alsa) {
        static const QRegularExpression numbers(QStringLiteral("\\s+\\d+:\\d+$"));
        text.remove(numbers);
    }
    return text;
}

struct ErrorSink {
    bool failed = false;
    std::string text;
};

void onRtError(RtMidiError::Type type, const std::string& text, void* user)
{
    auto* sink = static_cast<ErrorSink*>(user);
    qCDebug(lcWinmm) << "RtMidi:" << text.c_str();
    if (sink && type != RtMidiError::DEBUG_WARNING) {
        sink->failed = true;
        sink->text = text;
    }
}

// The listing clients for a system; the state's mutex is held.
bool ensureListers(BackendState& s, MidiBackend b)
{
    if (s.listed == b && s.lister && s.outLister)
        return true;
    s.lister.reset();
    s.outLister.reset();
    s.listed = MidiBackend::None;
    if (b == MidiBackend::None || !compiled(rtApi(b)))
        return false;
    try {
        const std::string name = s.clientName.toStdString();
        auto in = std::make_unique<RtMidiIn>(rtApi(b), name);
        in->setErrorCallback(onRtError, nullptr);
        auto out = std::make_unique<RtMidiOut>(rtApi(b), name);
        out->setErrorCallback(onRtError, nullptr);
        s.lister = std::move(in);
        s.outLister = std::move(out);
        s.listed = b;
        return true;
    } catch (const RtMidiError& e) {
        qCWarning(lcWinmm) << "MIDI system" << winmmBackendName(b) << "is not available:" << e.what();
    } catch (...) {
        qCWarning(lcWinmm) << "MIDI system" << winmmBackendName(b) << "is not available";
    }
    return false;
}

std::vector<std::string> rawPorts(RtMidi& api)
{
    std::vector<std::string> names;
    try {
        const unsigned int n = api.getPortCount();
        for (unsigned int i = 0; i < n; ++i)
            names.push_back(api.getPortName(i));
    } catch (...) {
        names.clear();
    }
    return names;
}

// Position of the port that the entry names, in the system's numbering now
// (its full name in *raw); -1 when it is gone.
int findPort(RtMidi& api, const DeviceEntry& e, const QString& clientName, std::string* raw = nullptr)
{
    const std::vector<std::string> names = rawPorts(api);
    int occurrence = 0;
    for (size_t i = 0; i < names.size(); ++i) {
        if (ownPort(names[i], clientName) || stableName(e.backend, names[i]) != e.name)
            continue;
        if (occurrence++ == e.occurrence) {
            if (raw)
                *raw = names[i];
            return static_cast<int>(i);
        }
    }
    return -1;
}

#ifdef CORLISS_HAVE_JACK
jack_port_t* probePort(BackendState& s, const std::string& raw)
{
    quietJack();
    if (!s.probe)
        s.probe = jack_client_open(s.clientName.toStdString().c_str(), JackNoStartServer, nullptr);
    return s.probe ? jack_port_by_name(s.probe, raw.c_str()) : nullptr;
}
#endif

// What tells the port of that full name now from a port that had the name
// before it: with JACK, its client's id (a client that comes back under its
// name gets a new one; a port's own id may be handed out again). Empty
// where the system offers none (the ALSA sequencer), or when the port is
// not there. The state's mutex is held.
std::string portIdentity(BackendState& s, MidiBackend b, const std::string& raw)
{
#ifdef CORLISS_HAVE_JACK
    if (b != MidiBackend::Jack)
        return {};
    jack_port_t* port = probePort(s, raw);
    if (!port && s.probe) {
        // The probe may have outlived its server: once more with a new one.
        jack_client_close(s.probe);
        s.probe = nullptr;
        port = probePort(s, raw);
    }
    if (!port)
        return {};
    const std::string client = raw.substr(0, raw.find(':'));
    char* id = jack_get_uuid_for_client_name(s.probe, client.c_str());
    if (!id)
        return {};
    std::string identity = std::string(id) + '/' + std::to_string(jack_port_uuid(port));
    jack_free(id);
    return identity;
#else
    Q_UNUSED(s);
    Q_UNUSED(b);
    Q_UNUSED(raw);
    return {};
#endif
}

// Whether the port that the entry names is still the one whose identity
// was taken when it was opened.
bool portStillThere(const DeviceEntry& e, bool output, const std::string& identity)
{
    BackendState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (!ensureListers(s, e.backend))
        return false;
    RtMidi& lister = output ? static_cast<RtMidi&>(*s.outLister) : static_cast<RtMidi&>(*s.lister);
    std::string raw;
    if (findPort(lister, e, s.clientName, &raw) < 0)
        return false;
    return identity.empty() || portIdentity(s, e.backend, raw) == identity;
}

// The port an open client of ours is connected to.
struct Target {
    DeviceEntry entry;
    bool output = false;
    std::string identity;
    bool reached() const { return portStillThere(entry, output, identity); }
};

// What the input callback of one open port needs.
struct RtInFeed {
    InHandle* handle;
    // A system-exclusive message has begun and not yet ended: a MIDI system
    // may hand a long dump over in pieces, of which only the first starts
    // with F0. The pieces go into input buffers as they come; the transport
    // joins them.
    bool sysexOpen = false;
};

class RtInPort : public PortIn {
public:
    RtInPort(std::unique_ptr<RtMidiIn> in, std::unique_ptr<ErrorSink> errors, std::unique_ptr<RtInFeed> feed,
             Target target)
        : m_in(std::move(in)), m_errors(std::move(errors)), m_feed(std::move(feed)), m_target(std::move(target))
    {
    }
    ~RtInPort() override
    {
        try {
            m_in->closePort();
        } catch (...) {
        }
        m_in.reset(); // closes the client: no callback runs after this
    }

    static void onMessage(double, std::vector<unsigned char>* message, void* user)
    {
        if (!message || message->empty())
            return;
        auto* feed = static_cast<RtInFeed*>(user);
        const uint8_t first = message->front();
        bool piece = false;
        if (first == 0xF0 || (feed->sysexOpen && first < 0x80)) {
            piece = true;
            feed->sysexOpen = message->back() != 0xF7;
        } else if (first < 0xF8) {
            feed->sysexOpen = false; // any status but real time ends it
        }
        feed->handle->feed(message->data(), message->size(), piece);
    }
    bool reachesDevice() const override { return m_target.reached(); }

private:
    std::unique_ptr<RtMidiIn> m_in;
    std::unique_ptr<ErrorSink> m_errors;
    std::unique_ptr<RtInFeed> m_feed;
    const Target m_target;
};

class RtOutPort : public PortOut {
public:
    RtOutPort(std::unique_ptr<RtMidiOut> out, std::unique_ptr<ErrorSink> errors, size_t limit,
              std::weak_ptr<OutHandle> owner, Target target)
        : m_out(std::move(out)), m_errors(std::move(errors)), m_limit(limit), m_owner(std::move(owner)),
          m_target(std::move(target))
    {
    }
    ~RtOutPort() override
    {
        try {
            m_out->closePort();
        } catch (...) {
        }
    }

    MMRESULT send(std::vector<uint8_t>&& bytes, MIDIHDR* hdr) override
    {
        m_errors->failed = false;
        try {
            m_out->sendMessage(bytes.data(), bytes.size());
        } catch (const RtMidiError& e) {
            m_errors->failed = true;
            m_errors->text = e.what();
        } catch (...) {
            m_errors->failed = true;
            m_errors->text = "sending failed";
        }
        if (m_errors->failed) {
            setLastError(m_errors->text);
            return MMSYSERR_ERROR;
        }
        // RtMidi has taken its own copy: the header is free again at once.
        if (hdr)
            if (auto owner = m_owner.lock())
                owner->completed(hdr);
        return MMSYSERR_NOERROR;
    }
    // Checked by the handle before anything is sent.
    size_t limit() const override { return m_limit; }
    void cancelPending() override {}
    bool reachesDevice() const override { return m_target.reached(); }

private:
    std::unique_ptr<RtMidiOut> m_out;
    std::unique_ptr<ErrorSink> m_errors;
    size_t m_limit;
    std::weak_ptr<OutHandle> m_owner;
    const Target m_target;
};

#ifdef CORLISS_HAVE_JACK
// A JACK output client of our own. RtMidi's hands every header back at
// once, spins without a time limit while its ring is full, and drops in its
// cycle, without a word, what the port buffer does not take. Here a message
// is taken only into the share of the next cycle (see cycleShare: what a
// port buffer holds whole) or, when that share is full, waits with
// its header held: the sender's few headers are its flow control, so a busy
// machine makes a transfer slower, never shorter, and a JACK that stops
// taking bytes shows as headers that do not come back.
class JackOutPort : public PortOut {
public:
    // Null (with the reason in *why) when the client or its connection to
    // `raw` cannot be made.
    static std::unique_ptr<JackOutPort> open(const std::string& clientName, const std::string& raw,
                                             std::weak_ptr<OutHandle> owner, Target target, std::string* why)
    {
        quietJack();
        std::unique_ptr<JackOutPort> port(new JackOutPort(std::move(owner), std::move(target)));
        port->m_client = jack_client_open(clientName.c_str(), JackNoStartServer, nullptr);
        if (!port->m_client) {
            *why = "no JACK server answers";
            return nullptr;
        }
        port->m_share = cycleShare(jack_get_buffer_size(port->m_client));
        port->m_port = jack_port_register(port->m_client, "MIDI Out", JACK_DEFAULT_MIDI_TYPE, JackPortIsOutput, 0);
        if (!port->m_port) {
            *why = "the JACK port could not be made";
            return nullptr;
        }
        jack_set_process_callback(port->m_client, &JackOutPort::process, port.get());
        jack_on_shutdown(port->m_client, &JackOutPort::serverGone, port.get());
        if (jack_activate(port->m_client) != 0) {
            *why = "the JACK client could not be started";
            return nullptr;
        }
        port->m_active = true;
        if (jack_connect(port->m_client, jack_port_name(port->m_port), raw.c_str()) != 0) {
            *why = "the JACK port \"" + raw + "\" would not connect";
            return nullptr;
        }
        return port;
    }
    ~JackOutPort() override
    {
        if (m_client) {
            if (m_active)
                jack_deactivate(m_client); // no cycle runs after this
            jack_client_close(m_client);
        }
        cancelPending();
    }

    MMRESULT send(std::vector<uint8_t>&& bytes, MIDIHDR* hdr) override
    {
        if (m_gone.load()) {
            cancelPending();
            setLastError("the JACK server has gone");
            return MIDIERR_NODEVICE;
        }
        std::unique_lock<std::mutex> lock(m_mutex);
        if (const size_t lost = m_dropped.exchange(0)) {
            // A message that no cycle could carry was given up after its
            // sender had gone on: the next sender hears of it.
            setLastError(std::to_string(lost) + " bytes could not be carried by the JACK port");
            return MMSYSERR_ERROR;
        }
        if (!hdr) {
            // Without a header nothing else holds the sender back.
            const auto deadline = std::chrono::steady_clock::now() + kDriverWait;
            if (!m_room.wait_until(lock, deadline, [&] { return m_unheld < kJackUnheldBytes || m_gone.load(); })) {
                setLastError("the JACK port took nothing for " + std::to_string(kDriverWait.count()) + " ms");
                return MIDIERR_NOTREADY;
            }
            m_unheld += bytes.size();
        }
        // Taken in order only: not while an earlier message still waits.
        const bool taken = (m_queue.empty() || m_queue.back().taken) &&
            (m_shared == 0 || m_shared + bytes.size() <= m_share);
        if (taken)
            m_shared += bytes.size();
        m_queue.push_back(Item{std::move(bytes), hdr, taken});
        lock.unlock();
        if (taken && hdr)
            if (std::shared_ptr<OutHandle> owner = m_owner.lock())
                owner->completed(hdr);
        return MMSYSERR_NOERROR;
    }
    size_t limit() const override { return kJackMessageLimit; }
    void cancelPending() override
    {
        std::deque<Item> dropped;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            dropped.swap(m_queue);
            m_unheld = 0;
            m_shared = 0;
            m_room.notify_all();
        }
        complete(dropped);
    }
    bool reachesDevice() const override { return !m_gone.load() && m_target.reached(); }

private:
    struct Item {
        std::vector<uint8_t> bytes;
        MIDIHDR* hdr;
        bool taken; // in the next cycle's share: its header is back
    };
    JackOutPort(std::weak_ptr<OutHandle> owner, Target target) : m_owner(std::move(owner)), m_target(std::move(target))
    {
        m_done.reserve(256); // no allocation in the cycles
    }

    void complete(std::deque<Item>& items)
    {
        std::shared_ptr<OutHandle> owner = m_owner.lock();
        for (Item& item : items)
            if (item.hdr && !item.taken && owner)
                owner->completed(item.hdr);
    }

    static int process(jack_nframes_t frames, void* arg)
    {
        auto* self = static_cast<JackOutPort*>(arg);
        void* buffer = jack_port_get_buffer(self->m_port, frames);
        if (!buffer)
            return 0;
        jack_midi_clear_buffer(buffer);
        std::vector<MIDIHDR*>& done = self->m_done;
        {
            // A sender holds the lock only to queue: this cycle then goes
            // empty and the next carries what waits.
            std::unique_lock<std::mutex> lock(self->m_mutex, std::try_to_lock);
            if (!lock.owns_lock())
                return 0;
            std::deque<Item>& queue = self->m_queue;
            size_t carried = 0;
            bool first = true;
            const size_t share = cycleShare(frames);
            self->m_share = share;
            while (!queue.empty() && (carried + queue.front().bytes.size() <= share || first)) {
                Item& item = queue.front();
                const size_t size = item.bytes.size();
                jack_midi_data_t* room =
                    size <= jack_midi_max_event_size(buffer) ? jack_midi_event_reserve(buffer, 0, size) : nullptr;
                if (!room) {
                    if (!first)
                        break; // the rest goes in the next cycle
                    // Not even an empty buffer takes it: it can never go.
                    self->m_dropped += size;
                } else {
                    std::memcpy(room, item.bytes.data(), size);
                }
                first = false;
                carried += size;
                if (!item.hdr)
                    self->m_unheld -= std::min(self->m_unheld, size);
                else if (!item.taken)
                    done.push_back(item.hdr);
                queue.pop_front();
                if (done.size() == done.capacity())
                    break;
            }
            // What waits now takes the next cycle's share, in order.
            size_t shared = 0;
            for (Item& item : queue) {
                if (!item.taken) {
                    if (shared + item.bytes.size() > share && shared > 0)
                        break;
                    if (done.size() == done.capacity())
                        break;
                    item.taken = true;
                    if (item.hdr)
                        done.push_back(item.hdr);
                }
                shared += item.bytes.size();
            }
            self->m_shared = shared;
            self->m_room.notify_all();
        }
        // Outside the lock: the owner's callback may wake a sender.
        if (!done.empty()) {
            if (std::shared_ptr<OutHandle> owner = self->m_owner.lock())
                for (MIDIHDR* hdr : done)
                    owner->completed(hdr);
            done.clear();
        }
        return 0;
    }
    static void serverGone(void* arg)
    {
        auto* self = static_cast<JackOutPort*>(arg);
        self->m_gone = true;
        std::lock_guard<std::mutex> lock(self->m_mutex);
        self->m_room.notify_all();
    }

    jack_client_t* m_client = nullptr;
    jack_port_t* m_port = nullptr;
    bool m_active = false;
    std::weak_ptr<OutHandle> m_owner;
    const Target m_target;
    std::atomic<bool> m_gone{false};
    std::mutex m_mutex; // the queue, between senders and the cycles
    std::condition_variable m_room;
    std::deque<Item> m_queue;
    size_t m_unheld = 0; // bytes queued without a header
    size_t m_shared = 0; // bytes of the queue's front taken for the next cycle
    size_t m_share = cycleShare(256); // what a cycle carries; set by the cycles
    std::atomic<size_t> m_dropped{0};
    std::vector<MIDIHDR*> m_done; // the process thread's own
};
#endif

} // namespace

std::vector<BackendPort> backendPorts(MidiBackend backend, bool output)
{
    std::vector<BackendPort> ports;
    BackendState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (!ensureListers(s, backend))
        return ports;
    // An input device reads from a port that sends, so the input list is
    // what an RtMidiIn can connect to.
    RtMidi& api = output ? static_cast<RtMidi&>(*s.outLister) : static_cast<RtMidi&>(*s.lister);
    for (const std::string& raw : rawPorts(api)) {
        if (!ownPort(raw, s.clientName))
            ports.push_back(BackendPort{stableName(backend, raw)});
    }
    return ports;
}

namespace {

// Opens a client of our own connected to the port that the entry names,
// and says which port that is in *target. The state's mutex is held.
template <class Rt, class Configure>
std::unique_ptr<Rt> openRt(BackendState& s, const DeviceEntry& e, bool output, ErrorSink* errors,
                           Configure configure, Target* target, MMRESULT* error)
{
    *error = MIDIERR_NODEVICE;
    if (!ensureListers(s, e.backend))
        return nullptr;
    RtMidi& lister = output ? static_cast<RtMidi&>(*s.outLister) : static_cast<RtMidi&>(*s.lister);
    std::string raw;
    const int index = findPort(lister, e, s.clientName, &raw);
    if (index < 0) {
        setLastError("the MIDI port \"" + e.name.toStdString() + "\" is gone");
        return nullptr;
    }
    *target = Target{e, output, portIdentity(s, e.backend, raw)};
    try {
        auto rt = std::make_unique<Rt>(rtApi(e.backend), s.clientName.toStdString());
        rt->setErrorCallback(onRtError, errors);
        configure(*rt);
        rt->openPort(static_cast<unsigned int>(index), output ? "MIDI Out" : "MIDI In");
        if (!errors->failed && rt->isPortOpen()) {
            *error = MMSYSERR_NOERROR;
            return rt;
        }
        setLastError(errors->text.empty() ? "the MIDI port could not be opened" : errors->text);
        *error = MMSYSERR_ALLOCATED;
        return nullptr;
    } catch (const RtMidiError& ex) {
        setLastError(ex.what());
    } catch (...) {
        setLastError("the MIDI port could not be opened");
    }
    *error = MMSYSERR_ERROR;
    return nullptr;
}

} // namespace

std::unique_ptr<PortIn> openBackendIn(const DeviceEntry& e, InHandle* feed, MMRESULT* error)
{
    BackendState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    auto errors = std::make_unique<ErrorSink>();
    auto inFeed = std::make_unique<RtInFeed>();
    inFeed->handle = feed;
    Target target;
    auto in = openRt<RtMidiIn>(s, e, false, errors.get(),
                               [&](RtMidiIn& rt) {
                                   rt.ignoreTypes(false, false, false);
                                   rt.setCallback(&RtInPort::onMessage, inFeed.get());
                               },
                               &target, error);
    if (!in)
        return nullptr;
    return std::make_unique<RtInPort>(std::move(in), std::move(errors), std::move(inFeed), std::move(target));
}

std::unique_ptr<PortOut> openBackendOut(const DeviceEntry& e, const std::shared_ptr<OutHandle>& out,
                                        MMRESULT* error)
{
    BackendState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
#ifdef CORLISS_HAVE_JACK
    if (e.backend == MidiBackend::Jack) {
        *error = MIDIERR_NODEVICE;
        if (!ensureListers(s, e.backend))
            return nullptr;
        std::string raw;
        if (findPort(*s.outLister, e, s.clientName, &raw) < 0) {
            setLastError("the MIDI port \"" + e.name.toStdString() + "\" is gone");
            return nullptr;
        }
        Target target{e, true, portIdentity(s, e.backend, raw)};
        std::string why;
        auto port = JackOutPort::open(s.clientName.toStdString(), raw, out, std::move(target), &why);
        if (!port) {
            setLastError(why);
            *error = MMSYSERR_ALLOCATED;
            return nullptr;
        }
        *error = MMSYSERR_NOERROR;
        return port;
    }
#endif
    auto errors = std::make_unique<ErrorSink>();
    Target target;
    auto port = openRt<RtMidiOut>(s, e, true, errors.get(), [](RtMidiOut&) {}, &target, error);
    if (!port)
        return nullptr;
    return std::make_unique<RtOutPort>(std::move(port), std::move(errors), winmmBackendMessageLimit(e.backend), out,
                                       std::move(target));
}

void shutdownBackend()
{
    BackendState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.lister.reset();
    s.outLister.reset();
    s.listed = MidiBackend::None;
#ifdef CORLISS_HAVE_JACK
    if (s.probe)
        jack_client_close(s.probe);
    s.probe = nullptr;
#endif
}

} // namespace corliss::winmm

using namespace corliss::winmm;

void winmmSetBackend(MidiBackend choice)
{
    BackendState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.choice = choice;
    s.choiceRead = true;
}

MidiBackend winmmBackend()
{
    MidiBackend choice;
    {
        BackendState& s = state();
        std::lock_guard<std::mutex> lock(s.mutex);
        if (!s.choiceRead) {
            s.choice = choiceFromEnvironment();
            s.choiceRead = true;
        }
        choice = s.choice;
    }
    if (choice != MidiBackend::Auto)
        return choice;
    // Looked at on every listing: a JACK server may start or stop meanwhile.
    if (compiled(RtMidi::UNIX_JACK) && winmmJackServerRunning())
        return MidiBackend::Jack;
    if (compiled(RtMidi::LINUX_ALSA) && alsaSequencerPresent())
        return MidiBackend::Alsa;
    return MidiBackend::None;
}

QString winmmBackendName(MidiBackend backend)
{
    switch (backend) {
    case MidiBackend::Auto:
        return QStringLiteral("auto");
    case MidiBackend::None:
        return QStringLiteral("none");
    case MidiBackend::Alsa:
        return QStringLiteral("alsa");
    case MidiBackend::Jack:
        return QStringLiteral("jack");
    }
    return QString();
}

bool winmmJackServerRunning()
{
#ifdef CORLISS_HAVE_JACK
    quietJack();
    jack_status_t status;
    jack_client_t* client = jack_client_open("corliss-probe", JackNoStartServer, &status);
    if (!client)
        return false;
    jack_client_close(client);
    return true;
#else
    return false;
#endif
}

void winmmSetClientName(const QString& name)
{
    BackendState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (name.isEmpty() || name == s.clientName)
        return;
    s.clientName = name;
    s.lister.reset();
    s.outLister.reset();
    s.listed = MidiBackend::None;
}

QString winmmClientName()
{
    BackendState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.clientName;
}

size_t winmmBackendMessageLimit(MidiBackend backend)
{
    return backend == MidiBackend::Jack ? kJackMessageLimit : 0;
}

void winmmShutdown()
{
    shutdownBackend();
}
