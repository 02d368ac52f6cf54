#pragma once

// A stand-in for the core's memory API: the framework's base with a small
// document (one text and a dirty flag), a session payload made of the
// preference map, the document text and the window state, and a record of
// the MIDI the component hands in.

#include <IPrefsQuery.h>
#include <ServerModule.h>
#include <StdIMemAPI.h>
#include <TDocuSaveLoad.h>
#include <TMIDIProxyInOut.h>

#include <QByteArray>
#include <QDataStream>
#include <QList>
#include <QMutex>
#include <QObject>
#include <QString>

#include <atomic>

class TestDocument : public QObject, public NS_Utilities::TDocuSaveLoad {
public:
    QString text;

    QString DSL_moduleName() const override { return QStringLiteral("test"); }
    void DSL_newSession() override {}
    long DSL_saveViaStream(QDataStream&, int) override { return 0; }
    long DSL_loadViaStream(QDataStream&, int) override { return 0; }
    void DSL_eraseCurrentDocument(int) override {}
    void DSL_updateDocumentStatus(QString&) override {}
    const char* DSL_hostAppName() const override { return "test"; }
};

struct ReceivedMIDI {
    int port;
    QByteArray bytes;
    bool addF0;
    bool remote;
};

class TestCore : public StdIMemAPI {
public:
    TestCore() { setDocument(&document); }

    TestDocument document;
    std::atomic<int> ports{1};
    // What the session payload carries besides the document text.
    bool failSave = false;
    HRESULT comStream = E_NOTIMPL;
    std::atomic<int> loads{0};

    int MAPI_numMIDIPorts() override { return ports; }

    // As the real core: a state written whole marks the document clean.
    HRESULT MAPI_saveToIStream(IStream*) override
    {
        if (SUCCEEDED(comStream))
            document.DSL_setDocumentDirty(false);
        return comStream;
    }
    HRESULT MAPI_loadFromIStream(IStream*) override { return comStream; }

    HRESULT MAPI_saveViaStream(QDataStream& s) override
    {
        if (failSave)
            return E_FAIL;
        IPrefsQuery* prefs = MAPI_prefs();
        if (prefs)
            prefs->save(s);
        s << document.text;
        if (prefs)
            prefs->saveEditorWindows(s);
        return s.status() == QDataStream::Ok ? S_OK : E_FAIL;
    }
    HRESULT MAPI_loadViaStream(QDataStream& s) override
    {
        ++loads;
        IPrefsQuery* prefs = MAPI_prefs();
        if (prefs && FAILED(prefs->load(s)))
            return E_FAIL;
        QString text;
        s >> text;
        if (s.status() != QDataStream::Ok)
            return E_FAIL;
        document.text = text;
        if (prefs && FAILED(prefs->restoreEditorWindows(s)))
            return E_FAIL;
        return S_OK;
    }

    HRESULT MAPI_receivePortMIDI(int port, const quint8* data, quint32 length, quint8 addF0, bool remote) override
    {
        QMutexLocker guard(&m_midiLock);
        m_received.append({port, QByteArray(reinterpret_cast<const char*>(data), qsizetype(length)), addF0 != 0,
                           remote});
        return S_OK;
    }
    QList<ReceivedMIDI> received()
    {
        QMutexLocker guard(&m_midiLock);
        return m_received;
    }

    std::atomic<int> windowControls{0};
    HRESULT MAPI_registerWindowControl(const char* name, const GUID* addOnId, int id) override
    {
        ++windowControls;
        return StdIMemAPI::MAPI_registerWindowControl(name, addOnId, id);
    }

private:
    QMutex m_midiLock;
    QList<ReceivedMIDI> m_received;
};

// The core's factory as the component sees it; each query hands out the
// current core with one more reference.
class TestCoreFactory final : public IUnknown {
public:
    HRESULT QueryInterface(REFIID iid, void** out) override
    {
        if (iid == IID_IMemAPI && core) {
            core->AddRef();
            *out = static_cast<IMemAPI*>(core);
            return S_OK;
        }
        if (iid == IID_IUnknown) {
            AddRef();
            *out = this;
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG AddRef() override { return ++refs; }
    ULONG Release() override { return --refs; }

    static TestCoreFactory& instance()
    {
        static TestCoreFactory f;
        return f;
    }
    static IUnknown* make()
    {
        instance().AddRef();
        return &instance();
    }

    std::atomic<ULONG> refs{0};
    TestCore* core = nullptr;
};
