#include "EditorIPrefsQuery.h"

#include "CUserInterfaceServer.h"
#include "CompIMPInitialise.h"

#include <MPHostInterfaces.h>
#include <PrefsMapStream.h>
#include <TCacheServer.h>

#include <QDataStream>
#include <QUuid>

namespace {
struct Default {
    int key;
    quint32 value;
};
constexpr quint32 kNoDefault = 0xDEADBEEF;
// Ends at key -1.
constexpr Default kDefaults[] = {{0, 0}, {1, 1}, {2, 1}, {3, 1}, {4, 1}, {10, 1}, {-1, kNoDefault}};
} // namespace

EditorIPrefsQuery::EditorIPrefsQuery(CompIMPInitialise* owner) : m_owner(owner)
{
    for (const Default* d = kDefaults; d->key != -1; ++d) {
        if (d->value != kNoDefault && !m_values.contains(d->key))
            m_values.insert(d->key, int(d->value));
    }
    const QString none = QUuid().toString();
    if (!m_values.contains(kInputPortKey))
        m_values.insert(kInputPortKey, none);
    if (!m_values.contains(kOutputPortKey))
        m_values.insert(kOutputPortKey, none);
    // Ties the server to the widget library, whose controls its windows use.
    delete new CDummy;
}

EditorIPrefsQuery::~EditorIPrefsQuery() = default;

QVariant EditorIPrefsQuery::value(int key)
{
    return m_values.value(key);
}

QUuid EditorIPrefsQuery::portGuid(bool output)
{
    return QUuid::fromString(value(output ? kOutputPortKey : kInputPortKey).toString());
}

HRESULT EditorIPrefsQuery::setValue(int key, const QVariant& v)
{
    m_values.insert(key, v);
    return S_OK;
}

HRESULT EditorIPrefsQuery::hostPreferences(void** out)
{
    if (!out)
        return E_FAIL;
    *out = nullptr;
    // The core asks this under its own lock: the server mutex, which is
    // held while that lock is taken, must not be waited for here.
    IUnknown* host = m_owner ? m_owner->hostReference() : nullptr;
    if (!host)
        return E_FAIL;
    const HRESULT hr = host->QueryInterface(IID_IMPPreferences, out);
    host->Release();
    return hr;
}

HRESULT EditorIPrefsQuery::save(QDataStream& stream)
{
    stream << m_values;
    return stream.status() == QDataStream::Ok ? S_OK : E_FAIL;
}

HRESULT EditorIPrefsQuery::load(QDataStream& stream)
{
    // Outside bytes: only the plain values preferences hold, within bounds.
    QMap<int, QVariant> read;
    if (!PrefsMapStream::readMap(stream, &read))
        return E_FAIL;
    m_values = read;
    return S_OK;
}

HRESULT EditorIPrefsQuery::saveEditorWindows(QDataStream& stream)
{
    CUserInterfaceServer* ui = m_owner ? m_owner->userInterfaceServer() : nullptr;
    return ui ? ui->saveEditorWindows(stream) : E_FAIL;
}

HRESULT EditorIPrefsQuery::restoreEditorWindows(QDataStream& stream)
{
    CUserInterfaceServer* ui = m_owner ? m_owner->userInterfaceServer() : nullptr;
    return ui ? ui->restoreEditorWindows(stream) : E_FAIL;
}
