#pragma once

// A memory API for control tests: parameters by named address in a map,
// parameter changes recorded by a capturing port, and binding done the way
// the core does it (signals of the window's proxies blocked while they are
// connected, then each one refreshed with the internal-change flag).
// Header only; derives from the framework's StdIMemAPI so registration,
// notification and the GUI hand-over are the framework's own.

#include <StdIMemAPI.h>
#include <TMemProxy.h>

#include <QDeadlineTimer>
#include <QList>
#include <QMap>
#include <QMutex>
#include <QObject>
#include <QPixmap>
#include <QString>
#include <QStringList>
#include <QWaitCondition>

#include <algorithm>
#include <atomic>
#include <functional>

// What would go to the instrument: one record per parameter change.
class CapturingPort {
public:
    struct Change {
        int high;
        int middle;
        int low;
        int value;
    };

    void send(const Change& change)
    {
        QMutexLocker lock(&m_mutex);
        m_changes.append(change);
        m_arrived.wakeAll();
    }
    QList<Change> changes() const
    {
        QMutexLocker lock(&m_mutex);
        return m_changes;
    }
    int count() const
    {
        QMutexLocker lock(&m_mutex);
        return m_changes.size();
    }
    void clear()
    {
        QMutexLocker lock(&m_mutex);
        m_changes.clear();
    }
    // true once at least n changes arrived, false after timeoutMs.
    bool waitForCount(int n, int timeoutMs)
    {
        QDeadlineTimer deadline(timeoutMs);
        QMutexLocker lock(&m_mutex);
        while (m_changes.size() < n) {
            if (!m_arrived.wait(&m_mutex, deadline))
                return m_changes.size() >= n;
        }
        return true;
    }

private:
    mutable QMutex m_mutex;
    QWaitCondition m_arrived;
    QList<Change> m_changes;
};

class MapMemAPI : public StdIMemAPI {
public:
    struct Param {
        int high = 0;
        int middle = 0;
        int low = 0;
        int min = 0;
        int max = 127;
        int value = 0;
        int defaultValue = 0;
    };
    // (channel, table, value) -> text; the image is left empty unless set.
    using TextFunction = std::function<QString(int channel, int table, int value, QPixmap* image)>;

    MapMemAPI() = default;

    void addParameter(const QString& name, int high, int middle, int low, int min, int max, int value)
    {
        Locker lock(this);
        Param p;
        p.high = high;
        p.middle = middle;
        p.low = low;
        p.min = min;
        p.max = max;
        p.value = value;
        m_names.insert(name, IMemAPI::observerKey(high, low, middle));
        m_params.insert(IMemAPI::observerKey(high, low, middle), p);
    }
    void setDefault(int high, int middle, int low, int value)
    {
        Locker lock(this);
        m_params[IMemAPI::observerKey(high, low, middle)].defaultValue = value;
    }
    int stored(int high, int middle, int low)
    {
        Locker lock(this);
        return m_params.value(IMemAPI::observerKey(high, low, middle)).value;
    }
    // Stores a value as a damaged voice may hold it, outside the range
    // too, and tells no one.
    void storeUnchecked(int high, int middle, int low, int value)
    {
        Locker lock(this);
        m_params[IMemAPI::observerKey(high, low, middle)].value = value;
    }
    void setTextFunction(TextFunction f)
    {
        Locker lock(this);
        m_text = std::move(f);
    }
    void setSampleRate(int rate) { m_rate = rate; }
    CapturingPort& port() { return m_port; }
    // Number of value operations asked (range, read, write, text).
    int valueCalls() const { return m_valueCalls.load(); }
    int setValueCalls() const { return m_setValueCalls.load(); }

    // Tells the observers of a parameter that it changed, on the calling
    // thread, as the memory task does.
    void reportChange(int high, int middle, int low, quint32 extra)
    {
        notifyObservers(IMemAPI::observerKey(high, low, middle), extra);
    }

    HRESULT MAPI_connectProxy(TMemProxy* proxy, int channel) override
    {
        if (!proxy || channel < 0)
            return E_FAIL;
        handOverProxy(proxy, this);
        Locker lock(this);
        adoptProxy(proxy);
        if (proxy->isConnected())
            proxy->disconnectMemAPI();
        auto it = m_names.constFind(proxy->namedAddress());
        if (it != m_names.constEnd()) {
            const Param& p = m_params[it.value()];
            IMemAPI::TSingleAddress a;
            a.block = static_cast<qint16>(p.high);
            a.index = static_cast<qint16>(p.middle);
            a.param = static_cast<qint16>(p.low);
            a.firstChannel = 0;
            a.channelCount = 1;
            proxy->setCurrentAddress(a);
            proxy->setConnected(true);
        }
        proxy->applyConnection(channel);
        return S_OK;
    }

    HRESULT MAPI_connectEditor(QObject* editor, int channel) override
    {
        if (!editor)
            return E_FAIL;
        handOverEditor(editor, this);
        Locker lock(this);
        QList<QObject*> objects = editor->findChildren<QObject*>();
        objects.prepend(editor);
        QList<QPair<QObject*, TMemProxy*>> proxies;
        for (QObject* o : objects)
            if (auto* p = dynamic_cast<TMemProxy*>(o))
                proxies.append({o, p});
        for (auto& [o, p] : proxies)
            o->blockSignals(true);
        for (auto& [o, p] : proxies) {
            TMemSilentHelper silent(p->silentCounter(), 0);
            MAPI_connectProxy(p, channel);
        }
        for (auto& [o, p] : proxies) {
            o->blockSignals(false);
            TMemSilentHelper silent(p->silentCounter(), 0);
            p->process(nullptr, 0, 1);
        }
        return S_OK;
    }

    int MAPI_minValue(int block, int param, int channel, int* err) override
    {
        ++m_valueCalls;
        setErr(err);
        Locker lock(this);
        return m_params.value(IMemAPI::observerKey(block, param, channel)).min;
    }
    int MAPI_maxValue(int block, int param, int channel, int* err) override
    {
        ++m_valueCalls;
        setErr(err);
        Locker lock(this);
        return m_params.value(IMemAPI::observerKey(block, param, channel)).max;
    }
    int MAPI_getValue(int block, int param, int channel, int, int* err) override
    {
        ++m_valueCalls;
        setErr(err);
        Locker lock(this);
        return m_params.value(IMemAPI::observerKey(block, param, channel)).value;
    }
    int MAPI_defaultValue(int block, int param, int channel, int, int* err) override
    {
        ++m_valueCalls;
        setErr(err);
        Locker lock(this);
        return m_params.value(IMemAPI::observerKey(block, param, channel)).defaultValue;
    }
    // Stores a changed value (bounded to the range), sends it, and with
    // notify 1 tells the observers with the flags plus the internal bit.
    HRESULT MAPI_setValue(int block, int param, int channel, int value, quint32 flags, int notify) override
    {
        ++m_valueCalls;
        ++m_setValueCalls;
        const quint32 key = IMemAPI::observerKey(block, param, channel);
        {
            Locker lock(this);
            auto it = m_params.find(key);
            if (it == m_params.end())
                return E_FAIL;
            const int bounded = std::clamp(value, it->min, it->max);
            if (bounded == it->value)
                return S_OK;
            it->value = bounded;
            m_port.send({block, channel, param, bounded});
        }
        if (notify == 1)
            notifyObservers(key, flags | IMemAPI::kInternalChange);
        return S_OK;
    }
    quint32 MAPI_undoFlags(int* err) override
    {
        setErr(err);
        return 0xFFFFFFFFu;
    }
    HRESULT MAPI_valueText(short channel, int table, QString* text, QPixmap* image, int value, int, short,
                           short) override
    {
        ++m_valueCalls;
        TextFunction f;
        {
            Locker lock(this);
            f = m_text;
        }
        QPixmap dummy;
        const QString t = f ? f(channel, table, value, image ? image : &dummy) : QString::number(value);
        if (text)
            *text = t;
        return S_OK;
    }
    HRESULT MAPI_parameterState(int, int, int, bool* available, bool* editable) override
    {
        if (available)
            *available = true;
        if (editable)
            *editable = true;
        return S_OK;
    }
    int MAPI_sampleRate(int* err) override
    {
        setErr(err);
        return m_rate;
    }
    int MAPI_reserved63(int, float number, int* err) override
    {
        setErr(err);
        return static_cast<int>(number);
    }

private:
    static void setErr(int* err)
    {
        if (err)
            *err = 0;
    }

    QMap<QString, quint32> m_names;
    QMap<quint32, Param> m_params;
    TextFunction m_text;
    std::atomic<int> m_rate{48000};
    std::atomic<int> m_valueCalls{0};
    std::atomic<int> m_setValueCalls{0};
    CapturingPort m_port;
};
