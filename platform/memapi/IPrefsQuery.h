#pragma once

// The preference store the component server hands to the memory API with
// the port pairs. Numbered preferences, the host's own settings object and
// the session-stream hooks. Not an IUnknown: the server owns it.

#include <com/com.h>
#include <corliss_export.h>

#include <QUuid>
#include <QVariant>

class QDataStream;

class CORLISS_EXPORT IPrefsQuery {
public:
    // The preference stored under key, or an invalid QVariant.
    virtual QVariant value(int key) = 0;
    // The port identity stored under key 9 (output) or 8 (input).
    virtual QUuid portGuid(bool output) = 0;
    virtual HRESULT setValue(int key, const QVariant& value) = 0;
    // The host's settings object (reference counted; the caller releases
    // it), or E_FAIL. The core asks for it under the memory API's lock, so
    // it must not wait for any lock that is held while that one is taken.
    virtual HRESULT hostPreferences(void** out) = 0;
    // Session payload: the preference map, then (after the core's own data)
    // the editor windows' state.
    virtual HRESULT save(QDataStream& stream) = 0;
    virtual HRESULT load(QDataStream& stream) = 0;
    virtual HRESULT saveEditorWindows(QDataStream& stream) = 0;
    virtual HRESULT restoreEditorWindows(QDataStream& stream) = 0;
    virtual ~IPrefsQuery();
};
