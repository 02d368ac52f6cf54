#include "HalvarIMemAPIQObject.h"

#include "HalvarIMemAPI.h"
#include "NS_Utilities.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QMutexLocker>
#include <QThread>

HalvarIMemAPIQObject::HalvarIMemAPIQObject(HalvarIMemAPI* server) : m_server(server)
{
    // Timers and posted events of the document run on the GUI thread, so a
    // host thread that creates the memory API must not keep it.
    if (QCoreApplication* app = QCoreApplication::instance())
        if (thread() != app->thread())
            moveToThread(app->thread());
}

HalvarIMemAPIQObject::~HalvarIMemAPIQObject() = default;

HalvarIMemAPI* HalvarIMemAPIQObject::server() const
{
    QMutexLocker lock(&m_serverLock);
    return m_server;
}

void HalvarIMemAPIQObject::detachServer()
{
    QMutexLocker lock(&m_serverLock);
    m_server = nullptr;
}

CSynthMemory* HalvarIMemAPIQObject::memory() const
{
    HalvarIMemAPI* s = server();
    return s ? s->synth() : nullptr;
}

void HalvarIMemAPIQObject::NotifyAll()
{
    if (NS_Utilities::mainThreadRunning()) {
        notifyAllNow();
        return;
    }
    // A flood of worker-thread calls becomes one refresh on the GUI thread.
    if (m_notifyPending.fetchAndAddOrdered(1) == -1)
        QMetaObject::invokeMethod(this, [this] { notifyAllNow(); }, Qt::QueuedConnection);
}

void HalvarIMemAPIQObject::notifyAllNow()
{
    m_notifyPending.storeRelease(-1);
    QMutexLocker lock(&m_serverLock);
    if (m_server)
        m_server->notifyAllObservers();
}

void HalvarIMemAPIQObject::uiEvent(unsigned int) {}

bool HalvarIMemAPIQObject::isEditBufferDirty() const
{
    QMutexLocker lock(&m_mutex);
    return m_editBufferDirty;
}

void HalvarIMemAPIQObject::dirty(bool bDirty)
{
    {
        QMutexLocker lock(&m_mutex);
        if (m_editBufferDirty == bDirty)
            return;
        m_editBufferDirty = bDirty;
    }
    if (NS_Utilities::mainThreadRunning())
        emit onDirty(bDirty);
}

void HalvarIMemAPIQObject::internalRemoteControlFocus(int element, int channel, int index)
{
    QMutexLocker lock(&m_mutex);
    m_remoteFocus[0] = element;
    m_remoteFocus[1] = channel;
    m_remoteFocus[2] = index;
}

void HalvarIMemAPIQObject::OnRecallComplete(bool, bool bDocDirty, bool bEditBufferDirty)
{
    if (bDocDirty || bEditBufferDirty)
        DSL_setDocumentDirty(true);
    if (bDocDirty) {
        m_libraryDirty = true;
        if (NS_Utilities::mainThreadRunning())
            emit voiceLibraryModified();
    }
    if (bEditBufferDirty)
        dirty(true);
    NotifyAll();
}

QString HalvarIMemAPIQObject::DSL_moduleName() const
{
    return QStringLiteral("Halvar Editor");
}

void HalvarIMemAPIQObject::DSL_newSession() {}

long HalvarIMemAPIQObject::DSL_saveViaStream(QDataStream&, int)
{
    return 0;
}

long HalvarIMemAPIQObject::DSL_loadViaStream(QDataStream&, int)
{
    return 0;
}

void HalvarIMemAPIQObject::DSL_eraseCurrentDocument(int) {}

void HalvarIMemAPIQObject::DSL_updateDocumentStatus(QString&) {}

const char* HalvarIMemAPIQObject::DSL_hostAppName() const
{
    return "Halvar Editor Application Name";
}

bool HalvarIMemAPIQObject::eventFilter(QObject* watched, QEvent* event)
{
    return QObject::eventFilter(watched, event);
}
