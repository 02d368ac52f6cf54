/*
 * Keeps the host's ports and moves messages between handles and peers. Input goes from a peer
 * through the sender set in listen to the input handler; output goes from send to the peer's
 * deliver. One mutex guards the entries, handles, generation and handler, and is released before
 * the handler or deliver runs, so either may call back into the list.
 */
#include "HostPorts.h"

#include <QMutexLocker>

namespace {
// Namespace of the host's port identities.
const QUuid kPortNamespace(0x3C1F7A52, 0x8E24, 0x4B6D, 0x9A, 0x31, 0x5D, 0x0E, 0x7B, 0x62, 0xC4, 0x18);
} // namespace

HostPortList::HostPortList() = default;

QUuid HostPortList::identityOf(const QString& name, bool output)
{
    // The id depends only on direction and name, so it is the same in every run, and the prefix
    // keeps an input and an output of one name apart.
    return QUuid::createUuidV5(kPortNamespace, (output ? QStringLiteral("out:") : QStringLiteral("in:")) + name);
}

uint64_t HostPortList::handleFor(const QUuid& id)
{
    // Handles outlive their ports: a port removed and added again gets its old handle back. Called
    // with m_lock held.
    auto it = m_handles.constFind(id);
    if (it != m_handles.constEnd())
        return *it;
    const uint64_t handle = m_nextHandle++;
    m_handles.insert(id, handle);
    return handle;
}

void HostPortList::listen(uint64_t inputHandle, HostMidiPeer* peer)
{
    // The handler is looked up for each message, so one set later also serves ports added earlier.
    // The lambda keeps a plain `this`: the list must outlive any peer that still sends.
    peer->setSender([this, inputHandle](const QByteArray& message) {
        std::function<void(uint64_t, const QByteArray&)> handler;
        {
            QMutexLocker g(&m_lock);
            handler = m_inputHandler;
        }
        if (handler)
            handler(inputHandle, message);
    });
}

std::pair<uint64_t, uint64_t> HostPortList::addPair(const QString& name, std::shared_ptr<HostMidiPeer> peer)
{
    const uint64_t in = addPort(name, false, peer);
    const uint64_t out = addPort(name, true, peer);
    return {in, out};
}

uint64_t HostPortList::addPort(const QString& name, bool output, std::shared_ptr<HostMidiPeer> peer)
{
    QMutexLocker guard(&m_lock);
    const QUuid id = identityOf(name, output);
    for (const Entry& e : std::as_const(m_entries)) {
        // An identity already listed keeps its peer; the one passed in is not used and the
        // generation stays.
        if (e.port.id == id)
            return e.port.handle;
    }
    Entry e;
    e.port = {handleFor(id), id, name, output};
    e.peer = std::move(peer);
    if (e.peer && !output)
        listen(e.port.handle, e.peer.get());
    m_entries.append(e);
    // Removing and adding the same port raises this by two, so a reopened device counts as a
    // change although the names look the same.
    ++m_generation;
    return e.port.handle;
}

void HostPortList::removePort(const QUuid& id)
{
    std::shared_ptr<HostMidiPeer> gone;
    {
        QMutexLocker guard(&m_lock);
        for (qsizetype i = 0; i < m_entries.size(); ++i) {
            if (m_entries[i].port.id == id) {
                // This copy keeps the peer alive past removeAt. A peer shared by addPair lives on
                // while its other port is listed.
                gone = m_entries[i].peer;
                m_entries.removeAt(i);
                ++m_generation;
                break;
            }
        }
    }
    // The peer may close a device: not under the lock its input takes.
    gone.reset();
}

QList<HostPort> HostPortList::ports(bool output) const
{
    QMutexLocker guard(&m_lock);
    QList<HostPort> out;
    for (const Entry& e : m_entries)
        if (e.port.output == output)
            out.append(e.port);
    return out;
}

QStringList HostPortList::names(bool output) const
{
    QMutexLocker guard(&m_lock);
    QStringList out;
    for (const Entry& e : m_entries)
        if (e.port.output == output)
            out << e.port.name;
    return out;
}

std::shared_ptr<HostMidiPeer> HostPortList::peerOf(const QUuid& id) const
{
    QMutexLocker guard(&m_lock);
    for (const Entry& e : m_entries)
        if (e.port.id == id)
            return e.peer;
    // Null also comes back for a listed port that has no peer.
    return nullptr;
}

quint64 HostPortList::generation() const
{
    QMutexLocker guard(&m_lock);
    return m_generation;
}

bool HostPortList::find(uint64_t handle, HostPort* out) const
{
    QMutexLocker guard(&m_lock);
    for (const Entry& e : m_entries) {
        if (e.port.handle == handle) {
            if (out)
                *out = e.port;
            return true;
        }
    }
    return false;
}

bool HostPortList::find(const QUuid& id, HostPort* out) const
{
    QMutexLocker guard(&m_lock);
    for (const Entry& e : m_entries) {
        if (e.port.id == id) {
            if (out)
                *out = e.port;
            return true;
        }
    }
    return false;
}

bool HostPortList::send(uint64_t handle, const QByteArray& message)
{
    std::shared_ptr<HostMidiPeer> peer;
    {
        QMutexLocker guard(&m_lock);
        bool found = false;
        for (const Entry& e : std::as_const(m_entries)) {
            // Handles of input ports are refused like unknown ones.
            if (e.port.output && e.port.handle == handle) {
                peer = e.peer;
                found = true;
                break;
            }
        }
        if (!found)
            return false;
    }
    // A port without a peer swallows the message and counts as success. The local shared_ptr keeps
    // the peer alive if the port is removed meanwhile.
    return !peer || peer->deliver(message);
}

void HostPortList::setInputHandler(std::function<void(uint64_t, const QByteArray&)> handler)
{
    QMutexLocker guard(&m_lock);
    // A message already being handled finishes with the copy of the old handler; an empty handler
    // drops input.
    m_inputHandler = std::move(handler);
}
