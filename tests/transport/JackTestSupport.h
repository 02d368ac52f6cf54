#pragma once

// A private JACK server for the tests (`jackd -d dummy` under a server name
// of this process, through JACK_DEFAULT_SERVER) and a JACK client that plays
// the instrument: it records what reaches its input port, plays queued
// events on its output port, or loops input to output.

#include "JackServer.h"

#include <QByteArray>
#include <QList>

#include <gtest/gtest.h>

#include <condition_variable>
#include <deque>
#include <mutex>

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
