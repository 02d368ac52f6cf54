#pragma once

// Keeps the host's device ports in step with the machine's MIDI devices: it
// lists the devices again every second (and whenever a component reads the
// port tables) and, when the ports changed, tells the components (which
// connect again a port they had chosen once it is back) and whoever shows
// the ports.

#include "HostDevicePorts.h"
#include "HostPorts.h"

#include <QMutex>
#include <QObject>
#include <QSet>
#include <QStringList>
#include <QTimer>
#include <QUuid>

#include <memory>

class CHostObject;

class HostPortWatch : public QObject {
    Q_OBJECT
public:
    static constexpr int kIntervalMs = 1000;

    // `host` (not referenced) hears of every change; it may be null.
    HostPortWatch(std::shared_ptr<HostPortList> ports, CHostObject* host, QObject* parent = nullptr);

    // Lists the devices again: adds the new ones, takes off the gone ones,
    // opens again the ones that came back. Any thread; the host's port
    // scanner.
    HostDevicePorts::Scan scan();
    // Scans, and tells the host and portsChanged() when the ports differ
    // from what was told last (or shown at start).
    void look();
    // The ports listed now are the ones shown; from now on a look every
    // `ms` milliseconds (none for 0: only when asked).
    void start(int ms = kIntervalMs);
    void stop();

    // The names of the ports listed now.
    QStringList inputs() const;
    QStringList outputs() const;

signals:
    void portsChanged();

private:
    std::shared_ptr<HostPortList> m_ports;
    CHostObject* m_host;
    QMutex m_scanLock;
    QSet<QUuid> m_known;
    quint64 m_told = 0;
    bool m_looking = false;
    QTimer m_timer;
};
