#pragma once

// The MIDI ports the host lends to its components. Each port has a handle
// that is never 0 and an identity that stays the same from run to run (made
// from its name and direction); a port that goes and comes back gets both
// again. An output port hands what the component sends to its peer; an
// input port passes what its peer sends to the host, which delivers it to
// the components that connected the port. Inputs and outputs are ports of
// their own: a MIDI system such as JACK names the two ends of one device
// differently, and any input may be paired with any output.

#include <com/com.h>

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QMutex>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <functional>
#include <memory>

// What sits at the other end of a port pair: an instrument, or the
// simulated one.
class HostMidiPeer {
public:
    virtual ~HostMidiPeer() = default;
    // One whole message the component sent.
    virtual void receive(const QByteArray& message) = 0;
    // The same, answering whether the peer took the message: a device
    // whose output refused it says so, and the sender hears of it.
    virtual bool deliver(const QByteArray& message)
    {
        receive(message);
        return true;
    }
    // Whether the peer still reaches what it was opened on: a device that
    // went and came back under its name is not reached by the connection
    // made to it before.
    virtual bool reachesDevice() const { return true; }
    // The peer calls this for every message it sends towards the host.
    void setSender(std::function<void(const QByteArray&)> sender) { m_sender = std::move(sender); }

protected:
    void send(const QByteArray& message)
    {
        if (m_sender)
            m_sender(message);
    }

private:
    std::function<void(const QByteArray&)> m_sender;
};

struct HostPort {
    uint64_t handle = 0;
    QUuid id;
    QString name;
    bool output = false;
};

class HostPortList {
public:
    HostPortList();

    // Adds an input and an output port named after `name`, talking to
    // `peer` (which may be null: what is sent then goes nowhere). Answers
    // the two handles.
    std::pair<uint64_t, uint64_t> addPair(const QString& name, std::shared_ptr<HostMidiPeer> peer);
    // Adds one port; answers its handle (the listed one when a port of that
    // name and direction is already there).
    uint64_t addPort(const QString& name, bool output, std::shared_ptr<HostMidiPeer> peer);
    // Takes a port off the list (it keeps its handle for when it returns).
    void removePort(const QUuid& id);

    QList<HostPort> ports(bool output) const;
    // The names of the ports of one direction, in the order listed.
    QStringList names(bool output) const;
    // The peer of a listed port; null when it is not listed or has none.
    std::shared_ptr<HostMidiPeer> peerOf(const QUuid& id) const;
    // Counts every port added or taken off: a change of the list changes it.
    quint64 generation() const;
    // Copies the port into *out when it is listed.
    bool find(uint64_t handle, HostPort* out) const;
    bool find(const QUuid& id, HostPort* out) const;

    // Hands a message to the peer of an output port; false for an unknown
    // handle, an input port, or a peer that did not take it.
    bool send(uint64_t handle, const QByteArray& message);

    // Called for every message arriving at an input port.
    void setInputHandler(std::function<void(uint64_t inputHandle, const QByteArray&)> handler);

    // The stable identity of a port of that name and direction.
    static QUuid identityOf(const QString& name, bool output);

private:
    struct Entry {
        HostPort port;
        std::shared_ptr<HostMidiPeer> peer;
    };
    // The lock is held.
    uint64_t handleFor(const QUuid& id);
    void listen(uint64_t inputHandle, HostMidiPeer* peer);

    mutable QMutex m_lock;
    QList<Entry> m_entries;
    // Every identity ever listed keeps its handle.
    QMap<QUuid, uint64_t> m_handles;
    uint64_t m_nextHandle = 0x1001;
    quint64 m_generation = 0;
    std::function<void(uint64_t, const QByteArray&)> m_inputHandler;
};
