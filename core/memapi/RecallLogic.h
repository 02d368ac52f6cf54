#pragma once

// The recall sequencer: turns the host's request for a whole transfer
// (upload or download of a mask of recall items) into a queue of steps,
// runs them one after another through the facade and the bulk engine,
// paces the sending, watches for replies with time-outs and reports to the
// host's progress callback. It lives on the GUI thread; its timers are
// started and stopped only there.

#include <com/com.h>
#include <corliss_export.h>

#include <QByteArray>
#include <QEvent>
#include <QMutex>
#include <QObject>
#include <QQueue>
#include <QString>
#include <QThread>
#include <QVector>
#include <QWaitCondition>

#include <atomic>

class CSynthMemory;
class HalvarIMemAPI;
class IRecallProgress;
class QTimer;
class RecallLogic;

// One step of a recall.
struct CORLISS_EXPORT recall_feature {
    explicit recall_feature(const QString& n) : m_name(n) {}
    virtual ~recall_feature();
    virtual bool execute(CSynthMemory* synth, bool uploading, QObject* receiver, int interval) = 0;
    virtual QString name() const { return m_name; }
    // The name the step was made with; steps are looked up by it.
    const QString& featureName() const { return m_name; }
    virtual bool isIncludable() const { return true; }
    virtual bool setSubIndex(unsigned int) { return false; }
    virtual bool hasMoreSubItems() const { return false; }
    virtual bool isComposite() const { return false; }

    // The interval a request is given: the recall's while the special
    // request mode is on, -1 otherwise.
    static int requestArgument(int interval);

protected:
    QString m_name;
};

struct CORLISS_EXPORT recall_multi : recall_feature {
    recall_multi() : recall_feature(QStringLiteral("Multi")) {}
    bool execute(CSynthMemory* synth, bool uploading, QObject* receiver, int interval) override;
    bool isIncludable() const override { return false; }
};

struct CORLISS_EXPORT recall_current_voice : recall_feature {
    recall_current_voice() : recall_feature(QStringLiteral("Current")) {}
    bool execute(CSynthMemory* synth, bool uploading, QObject* receiver, int interval) override;
    bool isIncludable() const override { return false; }
};

struct CORLISS_EXPORT recall_voice_bank : recall_feature {
    recall_voice_bank(const QString& n, unsigned int bank) : recall_feature(n), m_bank(bank) {}
    bool execute(CSynthMemory* synth, bool uploading, QObject* receiver, int interval) override;
    unsigned int m_bank;
};

struct CORLISS_EXPORT recall_header : recall_feature {
    recall_header() : recall_feature(QStringLiteral("multiple_header")) {}
    bool execute(CSynthMemory* synth, bool uploading, QObject* receiver, int interval) override;
};

struct CORLISS_EXPORT recall_footer : recall_feature {
    recall_footer() : recall_feature(QStringLiteral("multiple_footer")) {}
    bool execute(CSynthMemory* synth, bool uploading, QObject* receiver, int interval) override;
};

// The banks of an upload as one step framed by the header and the footer.
struct CORLISS_EXPORT recall_includefeature : recall_feature {
    recall_includefeature(recall_feature* header, recall_feature* footer)
        : recall_feature(QStringLiteral("multiple_includefeature")), m_header(header), m_footer(footer)
    {
    }
    bool execute(CSynthMemory* synth, bool uploading, QObject* receiver, int interval) override;
    QString name() const override;
    bool setSubIndex(unsigned int index) override;
    bool hasMoreSubItems() const override { return m_subIndex < m_itemCount; }
    bool isComposite() const override { return true; }
    void setItems(const QList<recall_feature*>& items);

    unsigned int m_subIndex = 0;
    unsigned int m_itemCount = 0;
    QQueue<recall_feature*> m_queue; // not owning
    recall_feature* m_header;
    recall_feature* m_footer;
    QStringList m_names;
};

// The pacing thread of uploads below 20 ms per message.
class CORLISS_EXPORT CustomRecallTimerThread : public QThread {
    Q_OBJECT
public:
    explicit CustomRecallTimerThread(RecallLogic* owner) : m_owner(owner) {}
    ~CustomRecallTimerThread() override;
    void setInterval(unsigned int ms);
    void setStop();
    // Starts the ticks with the interval, or keeps a running thread going.
    void startTicks(unsigned int ms);
    // Stops and waits at most timeoutMs for the thread to end.
    bool stopAndWait(int timeoutMs);

protected:
    void run() override;

private:
    RecallLogic* m_owner;
    QMutex m_mutex;
    unsigned int m_interval = 5;
    bool m_stop = true;
    bool m_active = false;
};

class CORLISS_EXPORT RecallLogic : public QObject {
    Q_OBJECT
public:
    enum EventType {
        TimerStartEvent = 2345,
        GuiUpdateEvent = 3456,
        IdentityRequestEvent = 4567,
        SpecialBulkRequestTimerStartEvent = 4568,
        TotalRecallTimerStopEvent = 5004
    };
    static constexpr int kReceiveTimeoutMs = 8000;
    static constexpr int kIdentityTimeoutMs = 4000;
    static constexpr int kSpecialRequestTimeoutMs = 4000;
    static constexpr HRESULT kReceiveTimeoutCode = 1460;

    RecallLogic();
    ~RecallLogic() override;

    const char* recallItems();
    void buildFeatures(CSynthMemory* synth);
    bool startRecall(unsigned int itemMask, HalvarIMemAPI* memApi, bool uploading, IRecallProgress* callback,
                     int interval);
    void cancelRecall();
    // The memory API is going away: ends a running recall and forgets it (a
    // refresh running on the GUI thread is waited for).
    void detach();

    // --- state, for the host's view and the tests ---
    bool isRunning() const { return m_synth != nullptr; }
    int totalSteps() const { return m_totalSteps; }
    int interval() const { return m_interval; }
    QString completionLabel() const;
    static bool specialRequestMode();

public slots:
    void onRcvProgressChanged(int percent);
    void onSendProgressChanged(int percent, int subIndex);
    void timeOut();
    void onRcvIdentityReply();
    void identityReplyTimeOut();
    void onRcvBulk();
    void OnRcvErrorOccured(int errorcode);
    // The output refused messages of a step: the recall ends with that
    // failure at once instead of waiting for progress that cannot come.
    void onSendErrorOccurred(int lostMessages);
    void specialBulkRequestTimeouted();

signals:
    void recallComplete(bool bUploading, bool bDocDirty, bool bCurrentBufferDirty);
    void identityReplyChecked();

protected:
    void customEvent(QEvent* event) override;

private:
    void runNextFeature(int interval);
    void setStepLabel(const QString& name);
    void resetState();
    // The common ending of cancel and the failure paths.
    void endRecall();
    void stopTimer(QTimer* timer);
    void startRequestTimer(int ms);
    void report(int done, const QVector<char16_t>& label);
    void reportText(int done, const QString& text);

    QVector<recall_feature*> m_features;
    QByteArray m_itemList;
    QQueue<recall_feature*> m_queue;
    QMutex m_queueLock;
    IRecallProgress* m_callback = nullptr;
    std::atomic<CSynthMemory*> m_synth{nullptr};
    HalvarIMemAPI* m_memApi = nullptr;
    QMutex m_apiLock; // guards m_memApi against detach
    bool m_uploading = false;
    bool m_docDirty = false;
    bool m_currentBufferDirty = false;
    std::atomic<bool> m_stepDone{false};
    QVector<char16_t> m_stepLabel;
    QVector<char16_t> m_completionLabel;
    QTimer* m_requestTimer;
    int m_interval = 5;
    int m_configuredInterval = 5;
    int m_totalSteps = 0;
    int m_startedSteps = 0;
    recall_feature* m_currentStep = nullptr;
    QMutex m_doneMutex;
    QWaitCondition m_done;
    quint64 m_endCount = 0;
    CustomRecallTimerThread* m_timerThread;
    QTimer* m_specialTimer;
    QTimer* m_identityTimer;
    int m_identityPending = 0;
    QMutex m_identityLock;
    bool m_identitySettled = false;
    int m_lastPercent = 0;
};
