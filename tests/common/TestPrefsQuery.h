#pragma once

// A preference store for tests: numbered values in a map, written into and
// read back from the session payload; no host settings object unless one is
// handed over.

#include <IPrefsQuery.h>
#include <PrefsMapStream.h>

#include <QDataStream>
#include <QMap>
#include <QMutex>
#include <QMutexLocker>

class TestPrefsQuery : public IPrefsQuery {
public:
    QVariant value(int key) override
    {
        QMutexLocker lock(&m_mutex);
        return m_values.value(key);
    }
    QUuid portGuid(bool output) override { return QUuid(value(output ? 9 : 8).toString()); }
    HRESULT setValue(int key, const QVariant& v) override
    {
        QMutexLocker lock(&m_mutex);
        m_values.insert(key, v);
        return S_OK;
    }
    HRESULT hostPreferences(void** out) override
    {
        if (!out)
            return E_POINTER;
        *out = m_host;
        if (!m_host)
            return E_FAIL;
        m_host->AddRef();
        return S_OK;
    }
    HRESULT save(QDataStream& s) override
    {
        QMutexLocker lock(&m_mutex);
        s << static_cast<qint32>(m_values.size());
        for (auto it = m_values.cbegin(); it != m_values.cend(); ++it)
            s << static_cast<qint32>(it.key()) << it.value();
        return s.status() == QDataStream::Ok ? S_OK : E_FAIL;
    }
    HRESULT load(QDataStream& s) override
    {
        // The same bounded reader as the component's preferences.
        QMap<int, QVariant> values;
        if (!PrefsMapStream::readMap(s, &values))
            return E_FAIL;
        QMutexLocker lock(&m_mutex);
        m_values = values;
        return S_OK;
    }
    HRESULT saveEditorWindows(QDataStream&) override { return S_OK; }
    HRESULT restoreEditorWindows(QDataStream&) override { return S_OK; }

    void setHost(IUnknown* host) { m_host = host; }

private:
    QMutex m_mutex;
    QMap<int, QVariant> m_values;
    IUnknown* m_host = nullptr;
};
