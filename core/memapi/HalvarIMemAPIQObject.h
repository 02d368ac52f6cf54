#pragma once

// The document object of one memory API: the voice library document with
// its edit buffer. This is the start of the class: what the memory API and
// the recall sequencer need of it (the save/load protocol's dirty flag, the
// edit-buffer dirty slot, refreshing every observer, GUI-thread requests,
// the recall completion and the remote focus). The voice-data interface,
// compare and monitor modes, bulk control and file commands come with the
// rest of the class.

#include "TDocuSaveLoad.h"

#include <corliss_export.h>

#include <QAtomicInt>
#include <QMutex>
#include <QObject>

class CSynthMemory;
class HalvarIMemAPI;

class CORLISS_EXPORT HalvarIMemAPIQObject : public QObject, public NS_Utilities::TDocuSaveLoad {
    Q_OBJECT
public:
    // Never owns the server. Lives on the GUI thread from construction on.
    explicit HalvarIMemAPIQObject(HalvarIMemAPI* server);
    ~HalvarIMemAPIQObject() override;

    HalvarIMemAPI* server() const;
    // The server is going away: nothing reaches it from here on (a refresh
    // running on the GUI thread is waited for).
    void detachServer();
    CSynthMemory* memory() const;

    // Every observer re-reads its value: at once on the GUI thread, else
    // one posted refresh however many callers ask meanwhile.
    virtual void NotifyAll();
    // A user-interface notification delivered on the GUI thread.
    virtual void uiEvent(unsigned int code);

    bool isEditBufferDirty() const;
    bool isVoiceLibraryDirty() const { return m_libraryDirty; }
    void setVoiceLibraryDirty(bool dirty) { m_libraryDirty = dirty; }

    // --- the save/load protocol ---
    QString DSL_moduleName() const override;
    void DSL_newSession() override;
    long DSL_saveViaStream(QDataStream& stream, int format) override;
    long DSL_loadViaStream(QDataStream& stream, int format) override;
    void DSL_eraseCurrentDocument(int format) override;
    void DSL_updateDocumentStatus(QString& fileName) override;
    const char* DSL_hostAppName() const override;

public slots:
    void internalRemoteControlFocus(int element, int channel, int index);
    void dirty(bool bDirty);
    void OnRecallComplete(bool bUploading, bool bDocDirty, bool bEditBufferDirty);

signals:
    void onDirty(bool);
    void editBufferLoaded(short, short);
    void enterCompareMode(bool);
    void voiceLibraryModified();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void notifyAllNow();

    mutable QMutex m_serverLock;
    HalvarIMemAPI* m_server;
    mutable QMutex m_mutex;
    bool m_editBufferDirty = false;
    bool m_libraryDirty = false;
    // -1 while no refresh is posted; the first caller off the GUI thread posts.
    QAtomicInt m_notifyPending{-1};
    int m_remoteFocus[3] = {-1, -1, -1};
};
