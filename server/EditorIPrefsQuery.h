#pragma once

// The preferences the component lends to the core with each port pair:
// numbered values (keys 8 and 9 hold the input and output port identities),
// the host's settings object, and the session-stream hooks that carry the
// preference map and the editor windows' state.

#include <IPrefsQuery.h>
#include <corliss_export.h>

#include <QMap>
#include <QVariant>

class CompIMPInitialise;

class CORLISS_EXPORT EditorIPrefsQuery : public IPrefsQuery {
public:
    explicit EditorIPrefsQuery(CompIMPInitialise* owner);
    ~EditorIPrefsQuery() override;

    QVariant value(int key) override;
    QUuid portGuid(bool output) override;
    HRESULT setValue(int key, const QVariant& value) override;
    HRESULT hostPreferences(void** out) override;
    HRESULT save(QDataStream& stream) override;
    // A stream that cannot be read leaves the stored values as they were.
    HRESULT load(QDataStream& stream) override;
    HRESULT saveEditorWindows(QDataStream& stream) override;
    HRESULT restoreEditorWindows(QDataStream& stream) override;

    static constexpr int kInputPortKey = 8;
    static constexpr int kOutputPortKey = 9;

private:
    QMap<int, QVariant> m_values;
    CompIMPInitialise* m_owner;
};
