// The real MIDI system behind the device list: JACK or the ALSA sequencer,
// both through RtMidi.

#include "winmm_internal.h"

#include <rtmidi/RtMidi.h>

#ifdef CORLISS_HAVE_JACK
#include <jack/jack.h>
#endif

#include <QRegularExpression>

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

namespace corliss::winmm {

namespace {

// RtMidi's JACK output hands messages to its process callback through a
// ring of 16384 bytes, one message with its 4-byte length at a time, and
// silently drops a message that does not fit the empty ring.
constexpr size_t kJackMessageLimit = 16384 - 1 - sizeof(int);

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
