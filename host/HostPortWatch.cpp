/*
 * Rescans the devices on a timer and compares the port list's generation with the last one told,
 * so unchanged scans stay silent.
 */
#include "HostPortWatch.h"

#include "HostObject.h"

#include <QMutexLocker>

HostPortWatch::HostPortWatch(std::shared_ptr<HostPortList> ports, CHostObject* host, QObject* parent)
    : QObject(parent), m_ports(std::move(ports)), m_host(host)
{
    connect(&m_timer, &QTimer::timeout, this, &HostPortWatch::look);
}

HostDevicePorts::Scan HostPortWatch::scan()
{
    // Timer looks and component table reads can scan from different threads, and both change
    // m_known.
    QMutexLocker guard(&m_scanLock);
    return HostDevicePorts::update(*m_ports, &m_known);
}

void HostPortWatch::look()
{
    // Telling a component makes it read the tables, which scans again: the
    // look that is under way covers that.
    if (m_looking)
        return;
    m_looking = true;
    scan();
    const quint64 now = m_ports->generation();
    if (now != m_told) {
        // Recorded before anyone is told, so a change found by a scan during the notification is
        // announced at the next look.
        m_told = now;
        if (m_host)
            m_host->notifyPortsChanged();
        emit portsChanged();
    }
    m_looking = false;
}

void HostPortWatch::start(int ms)
{
    m_told = m_ports->generation();
    if (ms > 0)
        m_timer.start(ms);
}

void HostPortWatch::stop()
{
    m_timer.stop();
}

QStringList HostPortWatch::inputs() const
{
    return m_ports->names(false);
}

QStringList HostPortWatch::outputs() const
{
    return m_ports->names(true);
}
