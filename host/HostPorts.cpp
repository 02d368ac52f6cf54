#include "HostPorts.h"

#include <QMutexLocker>

namespace {
// Namespace of the host's port identities.
const QUuid kPortNamespace(0x3C1F7A52, 0x8E24, 0x4B6D, 0x9A, 0x31, 0x5D, 0x0E, 0x7B, 0x62, 0xC4, 0x18);
} // namespace

HostPortList::HostPortList() = default;

QUuid HostPortList::identityOf(const QString& name, bool output)
{
    return QUuid::createUuidV5(kPortNamespace, (output ? QStringLiteral("out:") : QStringLiteral("in:")) + name);
}

std::pair<uint64_t, uint64_t> HostPortList::addPair(const QString& name, std::shared_ptr<HostMidiPeer> peer)
{
    QMutexLocker guard(&m_lock);
    Pair p;
    p.in = {m_nextHandle++, identityOf(name, false), name, false};
    p.out = {m_nextHandle++, identityOf(name, true), name, true};
    p.peer = std::move(peer);
    const uint64_t inHandle = p.in.handle;
    if (p.peer) {
        p.peer->setSender([this, inHandle](const QByteArray& message) {
            std::function<void(uint64_t, const QByteArray&)> handler;
            {
                QMutexLocker g(&m_lock);
                handler = m_inputHandler;
            }
            if (handler)
                handler(inHandle, message);
        });
    }
    m_pairs.append(p);
    return {p.in.handle, p.out.handle};
}

QList<HostPort> HostPortList::ports(bool output) const
{
    QMutexLocker guard(&m_lock);
    QList<HostPort> out;
    for (const Pair& p : m_pairs)
        out.append(output ? p.out : p.in);
    return out;
}

bool HostPortList::find(uint64_t handle, HostPort* out) const
{
    QMutexLocker guard(&m_lock);
    for (const Pair& p : m_pairs) {
        for (const HostPort* port : {&p.in, &p.out}) {
            if (port->handle == handle) {
                if (out)
                    *out = *port;
                return true;
            }
        }
    }
    return false;
}

bool HostPortList::find(const QUuid& id, HostPort* out) const
{
    QMutexLocker guard(&m_lock);
    for (const Pair& p : m_pairs) {
        for (const HostPort* port : {&p.in, &p.out}) {
            if (port->id == id) {
                if (out)
                    *out = *port;
                return true;
            }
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
        for (const Pair& p : m_pairs) {
            if (p.out.handle == handle) {
                peer = p.peer;
                found = true;
                break;
            }
        }
        if (!found)
            return false;
    }
    if (peer)
        peer->receive(message);
    return true;
}

void HostPortList::setInputHandler(std::function<void(uint64_t, const QByteArray&)> handler)
{
    QMutexLocker guard(&m_lock);
    m_inputHandler = std::move(handler);
}
