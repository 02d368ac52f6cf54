#pragma once

// An invisible observer of one parameter: bound like a control, it calls a
// slot of its receiver with the new value on the GUI thread whenever the
// parameter's value changes.

#include "TMemProxy.h"

#include <corliss_export.h>

#include <QObject>
#include <QString>

#include <atomic>

class CORLISS_EXPORT CSimpleNotifier : public QObject, public TMemProxy {
    Q_OBJECT
public:
    explicit CSimpleNotifier(QObject* parent = nullptr, const char* name = nullptr);
    ~CSimpleNotifier() override;

    // Binds `notifier` (a new one owned by receiver when null) to the
    // parameter at namedAddress for channel, connects its value reports to
    // `slot` of receiver ("1..." signature taking one int or none) and
    // answers the notifier. The current value is not reported at once.
    static CSimpleNotifier* Create(IMemAPI& memAPI, QObject* receiver, const QString& namedAddress, int channel,
                                   const char* slot, CSimpleNotifier* notifier, void* data);

    // The value the memory API now holds; 0 while unbound.
    int getValue() const;
    // Writes the value through the memory API; the receiver's slot is then
    // called with the value read back, also when it did not change.
    void setValue(int value);
    // Off (default): the slot runs only when the value differs from the one
    // last reported. On: at every report.
    void setAlwaysUpdate(bool always) { m_alwaysUpdate.store(always); }
    bool alwaysUpdate() const { return m_alwaysUpdate.load(); }
    void* userData() const { return m_userData; }

    void process(const quint8* data, int operation, quint32 extra) override;
    void connectMemAPI() override;

signals:
    void valueChanged(int value);

private:
    void report(bool force);

    void* m_userData = nullptr;
    std::atomic<bool> m_alwaysUpdate{false};
    std::atomic<bool> m_forceReport{false};
    std::atomic<bool> m_hasLast{false};
    std::atomic<int> m_last{0};
};
