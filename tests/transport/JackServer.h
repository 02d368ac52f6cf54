#pragma once

// A private JACK server (`jackd -d dummy` under a server name of this
// process, through JACK_DEFAULT_SERVER) and the small clients of our own
// that the tests and the benchmarks put on it. No test framework here.

#include <MidiBackend.h>

#include <QByteArray>
#include <QStandardPaths>

#include <jack/jack.h>
#include <jack/midiport.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

class JackServer {
public:
    // Starts the server with cycles of `period` frames at 48 kHz; false
    // (with the reason) when jackd is not there or does not come up. A
    // synchronous server waits for every client to finish its cycle (up to
    // its time-out) before the next begins, so a starved client runs late
    // instead of missing cycles.
    bool start(std::string* why, int period = 1024, bool synchronous = false)
    {
        const QString jackd = QStandardPaths::findExecutable(QStringLiteral("jackd"));
        if (jackd.isEmpty()) {
            *why = "jackd is not installed";
            return false;
        }
        m_name = "corliss-test-" + std::to_string(::getpid());
        ::setenv("JACK_DEFAULT_SERVER", m_name.c_str(), 1);
        ::setenv("JACK_NO_AUDIO_RESERVATION", "1", 1);
        const std::string path = jackd.toStdString();
        const std::string frames = std::to_string(period);
        std::vector<const char*> argv = {path.c_str(), "--no-realtime", "--timeout", "5000", "--name", m_name.c_str()};
        if (synchronous)
            argv.push_back("--sync");
        for (const char* a : {"-d", "dummy", "-r", "48000", "-p"})
            argv.push_back(a);
        argv.push_back(frames.c_str());
        argv.push_back(nullptr);
        const pid_t parent = ::getpid();
        m_pid = ::fork();
        if (m_pid == 0) {
            // The server goes with this process even when a test crashes.
            ::prctl(PR_SET_PDEATHSIG, SIGTERM);
            if (::getppid() != parent)
                ::_exit(1);
            const int null = ::open("/dev/null", O_WRONLY);
            ::dup2(null, 1);
            ::dup2(null, 2);
            ::execv(path.c_str(), const_cast<char**>(argv.data()));
            ::_exit(127);
        }
        if (m_pid < 0) {
            m_pid = 0;
            *why = "jackd does not start";
            return false;
        }
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < deadline) {
            int status = 0;
            if (::waitpid(m_pid, &status, WNOHANG) == m_pid) {
                m_pid = 0;
                *why = "jackd exited at start";
                return false;
            }
            if (winmmJackServerRunning())
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        stop();
        *why = "jackd does not answer";
        return false;
    }

    // Freezes the server (no cycle runs) and lets it go on.
    void freeze() { signal(SIGSTOP); }
    void thaw() { signal(SIGCONT); }

    void stop()
    {
        if (m_pid <= 0)
            return;
        thaw();
        ::kill(m_pid, SIGTERM);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        int status = 0;
        while (::waitpid(m_pid, &status, WNOHANG) != m_pid) {
            if (std::chrono::steady_clock::now() > deadline) {
                ::kill(m_pid, SIGKILL);
                ::waitpid(m_pid, &status, 0);
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        m_pid = 0;
    }

private:
    void signal(int sig)
    {
        if (m_pid > 0)
            ::kill(m_pid, sig);
    }

    pid_t m_pid = 0;
    std::string m_name;
};

// A client of the test's own with a MIDI input "in" and output "out",
// whose cycles run `process`; closed when it goes.
class JackTestClient {
public:
    ~JackTestClient() { close(); }

    bool open(const char* name, JackProcessCallback process, void* arg)
    {
        // A server that has just come up may turn the first clients away.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!(m_client = jack_client_open(name, jack_options_t(JackNoStartServer | JackUseExactName), nullptr))) {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        m_in = jack_port_register(m_client, "in", JACK_DEFAULT_MIDI_TYPE, JackPortIsInput, 0);
        m_out = jack_port_register(m_client, "out", JACK_DEFAULT_MIDI_TYPE, JackPortIsOutput, 0);
        jack_set_process_callback(m_client, process, arg);
        return m_in && m_out && jack_activate(m_client) == 0;
    }
    void close()
    {
        if (m_client) {
            jack_deactivate(m_client);
            jack_client_close(m_client);
            m_client = nullptr;
        }
    }
    jack_client_t* client() const { return m_client; }
    jack_port_t* in() const { return m_in; }
    jack_port_t* out() const { return m_out; }

private:
    jack_client_t* m_client = nullptr;
    jack_port_t* m_in = nullptr;
    jack_port_t* m_out = nullptr;
};

// A client that only copies what reaches its input into room made before
// the transfer: nothing in its cycle waits or allocates, so it misses none
// of the cycles it is given.
class JackCounter {
public:
    bool open(const char* name, size_t room)
    {
        m_bytes.assign(room, 0);
        m_size = 0;
        return m_jack.open(name, &JackCounter::process, this);
    }
    void close() { m_jack.close(); }
    // Forgets what arrived (between transfers, while nothing is sent).
    void clear() { m_size.store(0, std::memory_order_release); }
    size_t size() const { return m_size.load(std::memory_order_acquire); }
    QByteArray bytes() const { return QByteArray(reinterpret_cast<const char*>(m_bytes.data()), qsizetype(size())); }
    bool overflowed() const { return m_overflow.load(); }
    bool waitFor(size_t bytes, std::chrono::milliseconds limit) const
    {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (size() < bytes && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        return size() >= bytes;
    }

private:
    static int process(jack_nframes_t frames, void* arg)
    {
        auto* self = static_cast<JackCounter*>(arg);
        jack_midi_clear_buffer(jack_port_get_buffer(self->m_jack.out(), frames));
        void* in = jack_port_get_buffer(self->m_jack.in(), frames);
        size_t at = self->m_size.load(std::memory_order_relaxed);
        const uint32_t n = jack_midi_get_event_count(in);
        for (uint32_t i = 0; i < n; ++i) {
            jack_midi_event_t e;
            if (jack_midi_event_get(&e, in, i) != 0)
                continue;
            if (at + e.size > self->m_bytes.size()) {
                self->m_overflow = true;
                break;
            }
            std::memcpy(self->m_bytes.data() + at, e.buffer, e.size);
            at += e.size;
        }
        self->m_size.store(at, std::memory_order_release);
        return 0;
    }

    JackTestClient m_jack;
    std::vector<uint8_t> m_bytes;
    std::atomic<size_t> m_size{0};
    std::atomic<bool> m_overflow{false};
};

// One busy thread per core, each sweeping a buffer larger than its cache,
// until stopped or until its time is up.
class BusyMachine {
public:
    explicit BusyMachine(std::chrono::seconds limit)
    {
        const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
        const auto deadline = std::chrono::steady_clock::now() + limit;
        for (unsigned i = 0; i < cores; ++i) {
            m_threads.emplace_back([this, deadline, i] {
                std::vector<uint32_t> room(1 << 21, i);
                uint32_t x = i + 1;
                while (!m_stop.load(std::memory_order_relaxed) && std::chrono::steady_clock::now() < deadline) {
                    for (size_t k = 0; k < room.size(); k += 16) {
                        x = x * 1664525u + 1013904223u;
                        room[(k + x) % room.size()] += x;
                    }
                }
                m_sink += room[x % room.size()];
            });
        }
    }
    ~BusyMachine() { stop(); }
    BusyMachine(const BusyMachine&) = delete;
    BusyMachine& operator=(const BusyMachine&) = delete;
    void stop()
    {
        m_stop = true;
        for (std::thread& t : m_threads)
            if (t.joinable())
                t.join();
    }

private:
    std::atomic<bool> m_stop{false};
    std::atomic<uint32_t> m_sink{0};
    std::vector<std::thread> m_threads;
};
