#pragma once

// A private JACK server for the tests (`jackd -d dummy` under a server name
// of this process, through JACK_DEFAULT_SERVER) and a JACK client that plays
// the instrument: it records what reaches its input port, plays queued
// events on its output port, or loops input to output.

#include <MidiBackend.h>

#include <QByteArray>
#include <QList>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <jack/jack.h>
#include <jack/midiport.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <mutex>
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

class JackPeer {
public:
    ~JackPeer() { close(); }

    bool open(const char* name) { return m_jack.open(name, &JackPeer::process, this); }
    void close() { m_jack.close(); }

    void setLoopback(bool on)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_loopback = on;
    }
    // Each piece goes as one JACK event, all in the next cycle.
    void play(const QList<QByteArray>& events)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (const QByteArray& e : events)
            m_queue.push_back(e);
    }
    QList<QByteArray> received() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_received;
    }
    bool waitForReceived(qsizetype n, int timeoutMs)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return m_received.size() >= n; });
    }

private:
    static int process(jack_nframes_t frames, void* arg)
    {
        auto* self = static_cast<JackPeer*>(arg);
        void* in = jack_port_get_buffer(self->m_jack.in(), frames);
        void* out = jack_port_get_buffer(self->m_jack.out(), frames);
        jack_midi_clear_buffer(out);
        // A test peer on a server without real-time scheduling may lock.
        std::lock_guard<std::mutex> lock(self->m_mutex);
        const uint32_t n = jack_midi_get_event_count(in);
        for (uint32_t i = 0; i < n; ++i) {
            jack_midi_event_t e;
            if (jack_midi_event_get(&e, in, i) != 0)
                continue;
            if (self->m_loopback)
                jack_midi_event_write(out, e.time, e.buffer, e.size);
            else
                self->m_received.append(QByteArray(reinterpret_cast<const char*>(e.buffer), qsizetype(e.size)));
        }
        while (!self->m_queue.empty()) {
            const QByteArray& e = self->m_queue.front();
            if (jack_midi_event_write(out, frames - 1, reinterpret_cast<const jack_midi_data_t*>(e.constData()),
                                      size_t(e.size())) != 0)
                break; // the rest goes next cycle
            self->m_queue.pop_front();
        }
        self->m_changed.notify_all();
        return 0;
    }

    JackTestClient m_jack;
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_loopback = false;
    std::deque<QByteArray> m_queue;
    QList<QByteArray> m_received;
};

// A test suite whose tests share one private server (cycles of Period
// frames, synchronous or not), with the MIDI devices on its JACK backend; a
// test's SetUp skips when no server started.
template <class Base = ::testing::Test, int Period = 1024, bool Synchronous = false>
class JackSuite : public Base {
protected:
    static void SetUpTestSuite()
    {
        s_server = new JackServer;
        s_running = s_server->start(&s_why, Period, Synchronous);
        winmmSetBackend(MidiBackend::Jack);
    }
    static void TearDownTestSuite()
    {
        winmmShutdown();
        s_server->stop();
        delete s_server;
        s_server = nullptr;
    }

    inline static JackServer* s_server = nullptr;
    inline static bool s_running = false;
    inline static std::string s_why;
};
