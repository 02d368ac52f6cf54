#pragma once

// The voice document behind one memory API. The synthesizer-memory facade
// holds the data; this class holds the state around it (edit buffer and its
// origin, compare and monitor, file and dirty marks, board, drum key, open
// native dialogs) and the policy: which signals go out in which order,
// which windows open or close, what moves to the GUI thread. The bulk
// transfers the dialogs start and the file commands run here too.

#include "IHalvarVoiceData.h"
#include "TDocuSaveLoad.h"

#include <corliss_export.h>

#include <QAtomicInt>
#include <QEvent>
#include <QMutex>
#include <QObject>
#include <QPointer>
#include <QReadWriteLock>
#include <QString>
#include <QThread>

class CLibraryFile;
class CSimpleNotifier;
class CSynthMemory;
struct LibraryShortfall;
class HalvarIMemAPI;
class HalvarIMemAPIQObject;
class QTimer;
class QWidget;

Q_DECLARE_INTERFACE(NS_Utilities::TDocuSaveLoad, "Corliss.NS_Utilities.TDocuSaveLoad/1.0")

// Paces outgoing dumps below 20 ms: one message per interval from a thread
// of its own, which ends by itself once nothing is left to send.
class CORLISS_EXPORT CustomBulkTimerThread : public QThread {
    Q_OBJECT
public:
    explicit CustomBulkTimerThread(HalvarIMemAPIQObject* document);
    ~CustomBulkTimerThread() override;

    void setInterval(int ms);
    int interval() const;
    void setStop();
    bool stopRequested() const;
    // Starts the thread with the interval, or, while it runs, keeps it
    // running with the new interval (a run about to end is waited for and
    // started again, so a dump queued meanwhile is not left behind).
    void kick(int ms);

protected:
    void run() override;

private:
    HalvarIMemAPIQObject* m_document;
    mutable QMutex m_mutex;
    int m_interval = 0;
    short m_stop = 0;
    bool m_active = false;
};

class CORLISS_EXPORT HalvarIMemAPIQObject : public QObject, public NS_Utilities::TDocuSaveLoad, public IHalvarVoiceData {
    Q_OBJECT
    Q_INTERFACES(NS_Utilities::TDocuSaveLoad IHalvarVoiceData)
public:
    // What to do once the user saved on request.
    enum TODO_ITEM { TODO_NOTHING = 0, TODO_NEW = 1, TODO_OPEN = 2 };

    // The document's own event types, posted to itself from other threads.
    enum EventType {
        kWindowOpenEvent = 1234,
        kRemoteFocusEvent = 1235,
        kNotifyAllEvent = 1236,
        kReceiveCompletedEvent = 3284,
        kRecallCompletedEvent = 3285,
        kProgressChangeEvent = 5002,
        kTimerStartEvent = 5003,
        kTimerStopEvent = 5005
    };

    static constexpr int kRequestTimeoutMs = 4000;
    static constexpr int kIdentityTimeoutMs = 4000;
    // From this interval on the GUI timer paces sends; below it the thread.
    static constexpr int kThreadIntervalLimitMs = 20;

    // Never owns the server. Lives on the GUI thread from construction on.
    explicit HalvarIMemAPIQObject(HalvarIMemAPI* server);
    ~HalvarIMemAPIQObject() override;

    HalvarIMemAPI* server() const;
    // The server is going away: nothing reaches it from here on (a refresh
    // running on the GUI thread is waited for).
    void detachServer();
    CSynthMemory* memory() const;

    // Bank table id that the facade gives the part's bank (0 when there is no
    // facade).
    virtual unsigned int bankTableID(int part);
    // Every observer re-reads its value: at once on the GUI thread, else
    // one posted refresh however many callers ask meanwhile.
    virtual void NotifyAll();
    // A user-interface notification, delivered on the GUI thread.
    virtual void uiEvent(unsigned int code);

    // The workspace's top-level widget and the workspace itself; null off
    // the GUI thread or without workspace.
    QWidget* topLevelWidget() const;
    QWidget* mainWidget() const;
    void CloseUnwantedEditorWindows();

    // --- the voice-data interface ---
    ImportFile loadImportFile(QString path) override;
    void closeImportFile(ImportFile file) override;
    bool copyToMainVoices(ImportFile file, short srcBank, short srcVoice, short dstBank, short dstVoice,
                          bool notify) override;
    QString importBankName(ImportFile file, short bank) override;
    int importBankType(ImportFile file, short bank) override;
    QString importVoiceName(ImportFile file, short bank, short voice) override;
    QString bankName(short bank) override;
    int bankType(short bank) override;
    QString shortBankName(int msb, int lsb) override;
    bool isBankEditable(short bank) override;
    QString nthDisplayBank(short n, short& bank, short& msb, short& lsb) override;
    QString voiceName(short bank, short voice) override;
    QString voiceNameCategory(short bank, short voice, QString& category) override;
    void setVoiceName(short bank, short voice, const QString& name) override;
    bool initVoice(short bank, short voice) override;
    bool loadToEditBuffer(short bank, short voice, bool transmit) override;
    bool storeEditBuffer(short bank, short voice) override;
    void setCompareMode(bool on) override;
    bool compareMode() override;
    void setMonitorMode(bool on) override;
    bool monitorMode() const override;
    bool copyToClipboard(short bank, short first, short last, ImportFile file) override;
    bool pasteFromClipboard(short bank, short voice) override;
    bool moveVoices(short bank, short first, short last, short dest) override;
    bool monitorImportVoice(ImportFile file, short bank, short voice) override;
    bool monitorVoice(short bank, short voice) override;
    bool monitorEditBuffVoice(short bank, short voice) override;
    void getEditBufferVoice(short& bank, short& voice, bool& notStored) override;
    void setCurrDrumKeyChannel(int channel) override;
    int getCurrDrumKeyChannel() const override;
    bool isEditBufferDirty() const override;
    void setEditBufferDirty(bool dirty) override;
    bool isVoiceLibraryDirty() const override;
    void setVoiceLibraryDirty(bool dirty) override;
    bool isDocDirty() const override;
    void setDocDirty(bool dirty) override;
    bool canPasteFromClipboard(short bank, short voice) override;
    QString getEditVoiceName() override;
    void setEditVoiceName(const QString& name, int kind) override;
    void getEditVoiceType(int& kind, QString& kindName) override;
    void ObserveEditVoiceName() override;
    void setCurrentFileName(const QString& name) override;
    const QString& getCurrentFileName() const override;
    bool getVoiceData(short bank, short first, short last, QByteArray& out) override;
    bool setVoiceData(short bank, short voice, const QByteArray& in) override;
    void selectPluginBoard(int board, bool check) override;
    void initPluginBoardData() override;
    void setPluginBoardCheck(bool check) override;
    void NP_editorClosing(const QString& board) override;
    void NP_setCurrentNativeParamsEditor(const QString& board, QWidget* editor) override;
    bool NP_anyPluginNativeParamsDialogsOpen() override;
    QWidget* NP_closeAllButOneNativeParamsDialog(const QString& board, bool all, IClientServices* services) override;
    bool setMonitorVoice(int bank, int voice, ImportFile file, bool force) override;
    void getMonitorVoice(int& bank, int& voice, ImportFile& file) override;
    void flush(bool full) override;
    void suppressMIDI(bool on) override;
    QString voiceNameAndCategory(short msb, short lsb, short voice, QString& category) override;
    bool importIsApproximate(ImportFile file) override;

    // --- bulk pacing helpers, callable from any thread ---
    void startTimer(QTimer* timer, int ms);
    void stopTimer(QTimer* timer);
    // The bulk transmit interval of the preferences in ms (30 without them).
    int getTransmitInterval();
    // Switches the host's MIDI thru off (true) or back (false).
    void TurnOffThruPort(bool off);
    void RequestBulkSendTimer();

    // --- the save/load protocol ---
    QString DSL_moduleName() const override;
    void DSL_newSession() override;
    long DSL_saveViaStream(QDataStream& stream, int format) override;
    long DSL_loadViaStream(QDataStream& stream, int format) override;
    void DSL_eraseCurrentDocument(int format) override;
    void DSL_updateDocumentStatus(QString& fileName) override;
    const char* DSL_hostAppName() const override;

    // State the tests and the bulk dialogs look at.
    int requestState() const;
    int identityState() const;
    bool sendThreadInUse() const { return m_threadInUse.loadAcquire() != 0; }
    int bulkSendInterval() const { return m_bulkSendInterval.loadAcquire(); }
    int suppressCount() const { return m_suppressCount; }
    TODO_ITEM todoItem() const { return m_todo; }
    void setTodoItem(TODO_ITEM item) { m_todo = item; }
    const QString& fileToOpen() const { return m_fileToOpen; }
    void setFileToOpen(const QString& name) { m_fileToOpen = name; }
    QTimer* bulkTimerObject() const { return m_bulkTimer; }
    QTimer* requestTimer() const { return m_requestTimer; }
    QTimer* identityTimer() const { return m_identityTimer; }
    CustomBulkTimerThread* sendThread() const { return m_sendThread; }

public slots:
    void requestPresetVoiceBulk();
    void requestMultiBulk();
    void requestUserVoiceBulk(int bank);
    void sendMultiBulk();
    void sendUserVoiceBulk(int bank);
    void bulkTimer();
    void stopBulkRequest() override;
    void cancelBulkReceive();
    void onRcvIdentityReply();
    void identityReplyTimeOut();
    void specialBulkRequestTimeOuted();
    void onRcvProgressChanged(int percent);
    void onSendProgressChanged(int percent, int segment);
    // The output did not take lostMessages of a send: it ends without 100.
    void onSendErrorOccurred(int lostMessages);
    void OnRcvErrorOccured(int error);
    void onRcvBulk();
    void getVoiceParameterData();
    void resetVoiceParameterData();
    void deleteVoiceParameterData();
    void fileOpen(const QString& name, const bool flag);
    void fileSave(const QString& name);
    void fileNew();
    void internalOpenGuiWindow(int a, int b, int c);
    void internalRemoteControlFocus(int element, int channel, int index);
    void dirty(bool bDirty);
    void voiceNameChangedNormal(int);
    void voiceNameChangedDrum(int);
    void voiceNameChangedPlugin(int);
    void updateRemote();
    void OnRecallComplete(bool bUploading, bool bDocDirty, bool bEditBufferDirty);
    void internalRemoteControlFocusSlot();

signals:
    void bulkRcvErrorOccurred(int);
    void bulkProgressChanged(int);
    // A send ended because the output did not take that many messages; on
    // the GUI thread.
    void bulkSendErrorOccurred(int lostMessages);
    void openGuiWindow(int, int, int);
    void remoteControlFocus(int, int, int);
    void voiceStored(int bank, int voice);
    void voiceLibraryModified();
    void newDoc();
    void voiceLibraryOpened();
    void enterCompareMode(bool bEntering);
    void onDirty(bool bDirty);
    void voiceLibrarySaved();
    void editVoiceNameChanged(const QString&, int);
    void currentFileNameChanged(const QString&);
    void editBufferLoaded(short bank, short voice);
    void signalDrumKeyNoteChange(int channel);
    void identityReplyChecked(int bankNum);

protected:
    void customEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Asks whether to save a modified library; the caller goes on only
    // when the library is clean afterwards.
    void promptSaveChanges(TODO_ITEM todo);

private:
    friend class CustomBulkTimerThread;
    // One send step from the thread; answers whether a message went out.
    bool threadSendStep();
    void notifyAllNow();
    // Ends the receive numbered `transfer`; a transfer started since keeps
    // running.
    void onReceiveCompleted(int transfer);
    // Numbers the transfer the document is about to start.
    void transferStarting();
    // The three request slots' toggling state machine.
    void runRequest(int kind, int bank);
    void disconnectRequestTimer();
    QString readEditVoiceName(int kind) const;
    // Whether this instrument's names are padded with blanks: a zero byte
    // is then one of the name's bytes, not its end.
    bool namesBlankPadded() const;
    static int boardIndex(const QString& board);
    void errorBox(const QString& text);
    // The library changed: unsaved as a library and as part of the project.
    void markLibraryChanged();
    // Names the banks a library file just opened was too short to hold.
    void reportShortLibrary(const QString& name, const LibraryShortfall& shortfall);
    IClientServices* clientServices() const;
    bool clipboardCopy(short bank, short first, short last);
    // Fills the voices a sibling file of kind `type` lacks with the bank's
    // template voice.
    void fillMissingImportVoices(CLibraryFile* file, int type);
    // A directory record naming the bank's template voice, empty when unknown.
    QByteArray templateDirectoryRecord(CLibraryFile* file, int bank, const uint8_t* templ, unsigned int size);
    // A sibling file opened as library: the voices its kind has (as its
    // bytes show it, whatever its name) into the voice memory. `approximate`
    // learns whether its kind converts by approximate tables.
    bool convertImportFile(const QString& path, bool* approximate);
    // Once such a file is opened as the library, the musician is told that
    // its waves and envelope times are approximations.
    void reportApproximateConversion(const QString& name);

    int m_remoteFocus[3] = {-1, -1, -1};
    mutable QMutex m_serverLock;
    QReadWriteLock m_refreshLock;
    HalvarIMemAPI* m_server;
    QTimer* m_bulkTimer = nullptr;
    bool m_monitorMode = false;
    int m_drumKeyChannel = 0;
    bool m_editBufferDirty = false;
    bool m_libraryDirty = false;
    CSimpleNotifier** m_nameNotifiers[3] = {nullptr, nullptr, nullptr};
    QString m_currentFileName;
    int m_monitorBank = -2;
    int m_monitorVoice = -1;
    ImportFile m_monitorFile = nullptr;
    QAtomicInt m_remoteFocusPending{-1};
    QAtomicInt m_notifyPending{-1};
    // Open native-parameter dialogs by board; guarded, since a dialog may be
    // deleted without a close event telling the document.
    QPointer<QWidget> m_nativeDialogs[8];
    mutable QMutex m_mutex;
    int m_suppressCount = 0;
    QAtomicInt m_bulkSendInterval{0};
    CustomBulkTimerThread* m_sendThread = nullptr;
    QAtomicInt m_threadInUse{0};
    TODO_ITEM m_todo = TODO_NOTHING;
    QString m_fileToOpen;
    bool m_compareSwitching = false;
    bool m_closePending = false;
    QTimer* m_requestTimer = nullptr;
    QTimer* m_identityTimer = nullptr;
    int m_identityState = 0;
    int m_requestState = 0;
    int m_bankAwaitingIdentity = 0;
    QAtomicInt m_lastSendProgress{0};
    // The number of the document's latest transfer start; a completion that
    // reaches the GUI thread late compares it with its own.
    QAtomicInt m_transfer{0};
};
