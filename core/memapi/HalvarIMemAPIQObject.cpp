/*
 * Puts a Qt face on the synth memory: calls about banks, voices, the edit buffer, plug-in boards
 * and MIDI suppression are passed down to it, and changes come back as signals and observer
 * refreshes. Most methods fetch the memory anew through server() and memory(), and answer with an
 * empty or neutral value when it is absent or not ready. Calls that arrive on worker threads are
 * handed to the GUI thread by posted events or queued calls, with counters that merge bursts.
 * Opening editors or emitting signals can run foreign code that ends this object, so the longer
 * sequences hold a QPointer to themselves and check it after such steps. detachServer() cuts the
 * link to the server, after which the object lives on without data.
 */
#include "HalvarIMemAPIQObject.h"

#include "CRemoteCtrlMng.h"
#include "CSynthMemory.h"
#include "HalvarIMemAPI.h"
#include "NS_Utilities.h"
#include "SharedSettings.h"

#include <CSimpleNotifier.h>
#include <IClientServices.h>
#include <V_GUID.h>

#include <QCoreApplication>
#include <QMdiArea>
#include <QMetaObject>
#include <QMutexLocker>
#include <QPointer>
#include <QReadLocker>
#include <QTimer>
#include <QUuid>
#include <QWidget>

namespace {

constexpr int kBoardSlots = 8; // the size of m_nativeDialogs
// Reading and writing the edit voice name both cover exactly this many characters, and the
// parameter addresses built from kNamePrefix end in 1 to 10.
constexpr int kNameChars = 10;

// The name characters of each voice kind: normal, drum, plug-in.
const char* const kNamePrefix[3] = {"00kNormalCommonExtra/kNrmComVoiceName", "00kDrumCommonExtra/kDrmComVoiceName",
                                    "00kPluginCommonExtra/kPlgComVoiceName"};
// Must stay in the order of kNamePrefix, since both are indexed by the same kind. SLOT() makes
// plain strings that are looked up at run time, so renaming one of these slots without changing
// the string still compiles but the notifier no longer reaches it.
const char* const kNameSlot[3] = {SLOT(voiceNameChangedNormal(int)), SLOT(voiceNameChangedDrum(int)),
                                  SLOT(voiceNameChangedPlugin(int))};

// Maps a kind to an array index that is in range for the three-element tables: 1 and 2 stay as
// they are, while anything else, such as -1 or 7, becomes 0.
int kindIndex(int kind)
{
    return kind == 1 || kind == 2 ? kind : 0;
}

} // namespace

// ---- the document ---------------------------------------------------------------

HalvarIMemAPIQObject::HalvarIMemAPIQObject(HalvarIMemAPI* server) : m_server(server)
{
    // Timers and posted events of the document run on the GUI thread, so a
    // host thread that creates the memory API must not keep it.
    if (QCoreApplication* app = QCoreApplication::instance())
        if (thread() != app->thread())
            moveToThread(app->thread());

    m_bulkTimer = new QTimer(this);
    m_bulkTimer->setSingleShot(true);
    connect(m_bulkTimer, &QTimer::timeout, this, &HalvarIMemAPIQObject::bulkTimer);
    m_requestTimer = new QTimer(this);
    m_requestTimer->setSingleShot(true);
    m_identityTimer = new QTimer(this);
    m_identityTimer->setSingleShot(true);
    connect(m_identityTimer, &QTimer::timeout, this, &HalvarIMemAPIQObject::identityReplyTimeOut);
    m_sendThread = new CustomBulkTimerThread(this);
    if (CSynthMemory* synth = memory())
        synth->connectOpenGuiWindow(this, SLOT(internalOpenGuiWindow(int,int,int)));
}

// Of the name notifiers, only the arrays of pointers are released here; the notifier objects they
// point to are not deleted by this loop.
HalvarIMemAPIQObject::~HalvarIMemAPIQObject()
{
    // The thread calls back into the document; it ends before anything goes.
    delete m_sendThread;
    m_sendThread = nullptr;
    for (auto& notifiers : m_nameNotifiers) {
        delete[] notifiers;
        notifiers = nullptr;
    }
}

// The mutex covers the copying of the pointer, not its later use. During a refresh it is
// m_refreshLock that keeps detachServer() from clearing the pointer halfway through.
HalvarIMemAPI* HalvarIMemAPIQObject::server() const
{
    QMutexLocker lock(&m_serverLock);
    return m_server;
}

// Must not be called from an observer during a refresh: that thread already holds m_refreshLock
// for reading and would wait for itself.
void HalvarIMemAPIQObject::detachServer()
{
    // The thread is stopped and waited for before either lock is taken. It calls back into the
    // document, so waiting for it with m_serverLock held could block both sides for good.
    if (m_sendThread) {
        m_sendThread->setStop();
        m_sendThread->wait();
    }
    // Taking the write side waits until a refresh under way in notifyAllNow() has ended. Both
    // methods take m_refreshLock first and m_serverLock second; reversing that order in one of
    // them could deadlock.
    QWriteLocker refresh(&m_refreshLock);
    QMutexLocker lock(&m_serverLock);
    m_server = nullptr;
}

// Returns null when the server is detached, when it has no synth, or when the synth is not ready
// yet, so one null check by the caller covers all three. Fetch the pointer again after anything
// that may run an event loop instead of keeping an older one.
CSynthMemory* HalvarIMemAPIQObject::memory() const
{
    HalvarIMemAPI* s = server();
    CSynthMemory* synth = s ? s->synth() : nullptr;
    return synth && synth->isReady() ? synth : nullptr;
}

IClientServices* HalvarIMemAPIQObject::clientServices() const
{
    HalvarIMemAPI* s = server();
    return s ? s->MAPI_cs() : nullptr;
}

unsigned int HalvarIMemAPIQObject::bankTableID(int part)
{
    CSynthMemory* synth = memory();
    if (!synth)
        return 0;
    unsigned int id = 0;
    synth->partBankTableID(static_cast<uint8_t>(part), &id);
    return id;
}

// Widgets may be touched on the GUI thread only, so a call from another thread gets null even
// while a workspace exists.
QWidget* HalvarIMemAPIQObject::mainWidget() const
{
    HalvarIMemAPI* s = server();
    if (!s || !NS_Utilities::mainThreadRunning())
        return nullptr;
    return s->MAPI_workspace(0);
}

QWidget* HalvarIMemAPIQObject::topLevelWidget() const
{
    QWidget* w = mainWidget();
    return w ? w->window() : nullptr;
}

// ---- refreshing observers -------------------------------------------------------

void HalvarIMemAPIQObject::NotifyAll()
{
    if (NS_Utilities::mainThreadRunning()) {
        notifyAllNow();
        return;
    }
    // A flood of worker-thread calls becomes one refresh on the GUI thread.
    if (m_notifyPending.fetchAndAddOrdered(1) + 1 > 0) {
        m_notifyPending.fetchAndAddOrdered(-1);
        return;
    }
    QCoreApplication::postEvent(this, new QEvent(QEvent::Type(kNotifyAllEvent)));
}

void HalvarIMemAPIQObject::notifyAllNow()
{
    // Held for reading only, so that MIDI and timer threads asking for the
    // server meanwhile never wait for the refresh.
    QReadLocker refresh(&m_refreshLock);
    if (HalvarIMemAPI* s = server())
        s->notifyAllObservers();
}

void HalvarIMemAPIQObject::uiEvent(unsigned int code)
{
    // The check of the kind of voice is put off until this event code arrives, and is skipped when
    // CloseUnwantedEditorWindows() has already run and cleared the flag.
    if (code == 2 && m_closePending)
        CloseUnwantedEditorWindows();
}

// ---- banks and voices -----------------------------------------------------------

QString HalvarIMemAPIQObject::importBankName(ImportFile, short bank)
{
    return isBankEditable(bank) ? bankName(bank) : QString();
}

int HalvarIMemAPIQObject::importBankType(ImportFile, short bank)
{
    return isBankEditable(bank) ? bankType(bank) : -1;
}

QString HalvarIMemAPIQObject::bankName(short bank)
{
    CSynthMemory* synth = memory();
    QString name;
    if (!synth || bank < 0 || !synth->bankName(bank, name))
        return QString();
    return name;
}

int HalvarIMemAPIQObject::bankType(short bank)
{
    CSynthMemory* synth = memory();
    return synth && bank >= 0 ? synth->bankType(bank) : -1;
}

QString HalvarIMemAPIQObject::shortBankName(int msb, int lsb)
{
    CSynthMemory* synth = memory();
    QString name;
    if (!synth || !synth->shortBankName(msb, lsb, name))
        return QString();
    return name;
}

bool HalvarIMemAPIQObject::isBankEditable(short bank)
{
    CSynthMemory* synth = memory();
    return synth && synth->isBankEditable(bank);
}

QString HalvarIMemAPIQObject::nthDisplayBank(short n, short& bank, short& msb, short& lsb)
{
    // Cleared first, so that a failed lookup leaves zeros in all three outputs and not the
    // caller's earlier values.
    bank = msb = lsb = 0;
    CSynthMemory* synth = memory();
    if (!synth)
        return QString();
    QString text;
    unsigned int type = 0, m = 0, l = 0, table = 0;
    if (!synth->nthDisplayBank(n, text, type, m, l, table))
        return QString();
    bank = static_cast<short>(table);
    msb = static_cast<short>(m);
    lsb = static_cast<short>(l);
    // For an entry of type 1 the table number is a bank number and the name is looked up from it;
    // for other types the text delivered with the entry is used.
    return type == 1 ? bankName(bank) : text;
}

QString HalvarIMemAPIQObject::voiceName(short bank, short voice)
{
    CSynthMemory* synth = memory();
    QString name;
    if (!synth || !synth->voiceName(bank, voice, name))
        return QString();
    return name;
}

QString HalvarIMemAPIQObject::voiceNameCategory(short bank, short voice, QString& category)
{
    CSynthMemory* synth = memory();
    QString name;
    if (!synth || !synth->voiceNameCategory(bank, voice, name, category)) {
        // The memory may have written to category before it failed, so it is emptied along with
        // the name.
        category = QString();
        return QString();
    }
    return name;
}

void HalvarIMemAPIQObject::setVoiceName(short bank, short voice, const QString& name)
{
    if (CSynthMemory* synth = memory())
        synth->setVoiceName(static_cast<unsigned short>(bank), static_cast<unsigned short>(voice), name);
}

bool HalvarIMemAPIQObject::initVoice(short bank, short voice)
{
    CSynthMemory* synth = memory();
    return synth && synth->initVoice(static_cast<unsigned short>(bank), static_cast<unsigned short>(voice));
}

bool HalvarIMemAPIQObject::moveVoices(short bank, short first, short last, short dest)
{
    CSynthMemory* synth = memory();
    if (!synth || !synth->moveVoices(bank, first, last, dest))
        return false;
    // Observers are refreshed only after a move that succeeded; a refused one returns early
    // without a refresh.
    NotifyAll();
    return true;
}

QString HalvarIMemAPIQObject::voiceNameAndCategory(short msb, short lsb, short voice, QString& category)
{
    CSynthMemory* synth = memory();
    if (!synth)
        return QString();
    // Walks the display list from its start until the memory reports no further entry, which is
    // the only way out without a match. The first entry with the wanted msb and lsb wins, so a
    // later duplicate is never reached.
    for (short n = 0;; ++n) {
        QString text;
        unsigned int type = 0, m = 0, l = 0, table = 0;
        if (!synth->nthDisplayBank(n, text, type, m, l, table))
            return QString();
        if (static_cast<int>(m) != msb || static_cast<int>(l) != lsb)
            continue;
        if (type == 1)
            return voiceNameCategory(static_cast<short>(table), voice, category);
        // Entries of other types have no category here: it is emptied, and the name comes from the
        // controller's style text, with the table number and voice as its key.
        category = QString();
        QString out;
        synth->controller()->styleText(out, table, static_cast<unsigned int>(voice));
        return out;
    }
}

// ---- the edit buffer ------------------------------------------------------------

bool HalvarIMemAPIQObject::loadToEditBuffer(short bank, short voice, bool transmit)
{
    CSynthMemory* synth = memory();
    IClientServices* services = clientServices();
    if (!synth || !services)
        return false;
    // Opening the transmitting dialog can run an event loop that ends the
    // document; nothing touches it after that.
    QPointer<HalvarIMemAPIQObject> self(this);
    // Loading comes first because it can fail: a refused load returns before the dialog opens, the
    // dirty flag is cleared or compare mode is left.
    if (!synth->loadToEditBuffer(static_cast<unsigned short>(bank), static_cast<unsigned short>(voice)))
        return false;
    if (transmit) {
        // The forced call overwrites the remembered monitor selection with -1, so the next
        // setMonitorVoice() for the voice monitored before counts as a change.
        setMonitorVoice(-1, 0, nullptr, true);
        const QUuid id = GUID_VoiceLibraryAddOn.toQUuid();
        QWidget* w = nullptr;
        services->openEditor(&id, 3, &w, nullptr, true);
        if (!self)
            return false;
    }
    dirty(false);
    // Slots connected to onDirty may have ended the document or detached the server. The object is
    // checked first, because memory() itself needs a living one, and synth is then fetched again.
    if (!self || !(synth = memory()))
        return false;
    synth->compareMode = false;
    CloseUnwantedEditorWindows();
    if (!self || !(synth = memory()))
        return false;
    synth->controller()->applyAllInitLinks();
    // Sends the marker pair -1, -1 through editBufferLoaded before the signal below carries the
    // real bank and voice, so listeners receive two signals for one load.
    flush(false);
    if (!self)
        return false;
    emit editBufferLoaded(bank, voice);
    if (!self)
        return false;
    emit enterCompareMode(false);
    if (!self)
        return false;
    NotifyAll();
    return true;
}

bool HalvarIMemAPIQObject::storeEditBuffer(short bank, short voice)
{
    CSynthMemory* synth = memory();
    if (!synth || !synth->storeEditBuffer(static_cast<unsigned short>(bank), static_cast<unsigned short>(voice)))
        return false;
    NotifyAll();
    {
        QMutexLocker lock(&m_mutex);
        m_editBufferDirty = false;
    }
    markLibraryChanged();
    emit voiceStored(bank, voice);
    return true;
}

void HalvarIMemAPIQObject::getEditBufferVoice(short& bank, short& voice, bool& notStored)
{
    // These defaults stand unless the controller reports a voice. Result 0 with bank 2 and voice 5
    // gives 2, 5 and notStored false; result 1 with bank 2 gives bank 2, voice 0 and notStored
    // still true. 0xFFFF in either number means there is no stored voice.
    bank = 0;
    voice = 0;
    notStored = true;
    CSynthMemory* synth = memory();
    if (!synth)
        return;
    unsigned short id = 0, b = 0, v = 0;
    const int r = synth->controller()->getEditBufferVoice(&id, &b, &v);
    if (r == 0 && b != 0xFFFF && v != 0xFFFF) {
        bank = static_cast<short>(b);
        voice = static_cast<short>(v);
        notStored = false;
    } else if (r == 1) {
        bank = static_cast<short>(b);
    }
}

// Asking for the mode already in force changes no data and opens no window; only enterCompareMode
// goes out again, which lets a button fall back in line with the state.
void HalvarIMemAPIQObject::setCompareMode(bool on)
{
    CSynthMemory* synth = memory();
    IClientServices* services = clientServices();
    if (!synth || !services)
        return;
    QPointer<HalvarIMemAPIQObject> self(this);
    if (on != synth->compareMode) {
        // While this is set, setEditVoiceName() does nothing, so name fields that react to the
        // swapped buffer cannot write their text into it.
        m_compareSwitching = true;
        synth->compareMode = on;
        CPrmCtrl* ctrl = synth->controller();
        unsigned short id = 0, bank = 0xFFFF, voice = 0xFFFF;
        // When the controller reports no stored voice, both numbers are put back to 0xFFFF. Then
        // stored is false and the switch opens its dialog without saving, loading or restoring a
        // buffer.
        if (ctrl->getEditBufferVoice(&id, &bank, &voice) != 0)
            bank = voice = 0xFFFF;
        const bool stored = bank < 0xFFFF && voice < 0xFFFF;
        const QUuid dialogs = GUID_DialogsAddOn.toQUuid();
        QWidget* w = nullptr;
        if (on) {
            services->openEditor(&dialogs, 36, &w, nullptr, true);
            if (!self || !(synth = memory()))
                return;
            if (stored) {
                // The edited data must be put aside before the stored voice is loaded over it;
                // restoreEditBuffer() brings it back when the mode is switched off.
                synth->controller()->vceMem().saveEditBuffer(nullptr, true);
                // This is the memory's own load. The method of the same name in this class would
                // also clear the dirty flag and switch compare mode off again.
                if (synth->loadToEditBuffer(bank, voice))
                    synth->controller()->applyAllInitLinks();
            }
        } else {
            // The edits are back in the buffer before the dialog opens, so what it reads while
            // opening is the musician's version and not the stored voice.
            if (stored)
                synth->controller()->vceMem().restoreEditBuffer(nullptr, true);
            services->openEditor(&dialogs, 34, &w, nullptr, true);
            if (!self || !(synth = memory()))
                return;
            synth->controller()->applyAllInitLinks();
        }
        m_compareSwitching = false;
        NotifyAll();
        emit editBufferLoaded(-2, -2);
        if (!self)
            return;
    }
    emit enterCompareMode(on);
}

bool HalvarIMemAPIQObject::compareMode()
{
    CSynthMemory* synth = memory();
    return synth && synth->compareMode;
}

void HalvarIMemAPIQObject::setMonitorMode(bool on)
{
    m_monitorMode = on;
}

bool HalvarIMemAPIQObject::monitorMode() const
{
    return m_monitorMode;
}

// The channel is kept as well as signalled: flush() uses it as the second address byte of its last
// block, so it decides which drum key is re-linked there.
void HalvarIMemAPIQObject::setCurrDrumKeyChannel(int channel)
{
    m_drumKeyChannel = channel;
    emit signalDrumKeyNoteChange(channel);
}

int HalvarIMemAPIQObject::getCurrDrumKeyChannel() const
{
    return m_drumKeyChannel;
}

// ---- dirty flags ----------------------------------------------------------------

bool HalvarIMemAPIQObject::isEditBufferDirty() const
{
    QMutexLocker lock(&m_mutex);
    return m_editBufferDirty;
}

void HalvarIMemAPIQObject::setEditBufferDirty(bool dirty)
{
    this->dirty(dirty);
}

// Setting the value already held is silent, so onDirty marks real changes only. The lock ends
// before the signal goes out, so a slot can ask isEditBufferDirty() without meeting a held mutex.
void HalvarIMemAPIQObject::dirty(bool bDirty)
{
    {
        QMutexLocker lock(&m_mutex);
        if (m_editBufferDirty == bDirty)
            return;
        m_editBufferDirty = bDirty;
    }
    if (NS_Utilities::mainThreadRunning()) {
        emit onDirty(bDirty);
        return;
    }
    // A change from a worker thread (an edit from the host, a remote
    // control) still reaches the toolbar, on the GUI thread.
    QPointer<HalvarIMemAPIQObject> self(this);
    QMetaObject::invokeMethod(
        this,
        [self, bDirty] {
            if (self)
                emit self->onDirty(bDirty);
        },
        Qt::QueuedConnection);
}

bool HalvarIMemAPIQObject::isVoiceLibraryDirty() const
{
    return m_libraryDirty;
}

// Setting goes on to the host's document, clearing does not: false resets only the library's own
// flag.
void HalvarIMemAPIQObject::setVoiceLibraryDirty(bool dirty)
{
    if (dirty)
        markLibraryChanged();
    else
        m_libraryDirty = false;
}

void HalvarIMemAPIQObject::markLibraryChanged()
{
    m_libraryDirty = true;
    // The host's project holds the library too: a change the project has
    // not saved would be lost when the host closes without asking.
    DSL_setDocumentDirty(true);
}

bool HalvarIMemAPIQObject::isDocDirty() const
{
    return isVoiceLibraryDirty();
}

void HalvarIMemAPIQObject::setDocDirty(bool dirty)
{
    setVoiceLibraryDirty(dirty);
}

// ---- the edit voice name --------------------------------------------------------

void HalvarIMemAPIQObject::ObserveEditVoiceName()
{
    // Once all three kinds have their arrays, further calls do nothing, so this may be called each
    // time a view needs the name.
    if (m_nameNotifiers[0] && m_nameNotifiers[1] && m_nameNotifiers[2])
        return;
    HalvarIMemAPI* s = server();
    if (!s)
        return;
    for (int kind = 0; kind < 3; ++kind) {
        if (m_nameNotifiers[kind])
            continue;
        // The trailing parentheses fill the array with null pointers, so an element is null until
        // its notifier has been created.
        m_nameNotifiers[kind] = new CSimpleNotifier*[kNameChars]();
        for (int i = 0; i < kNameChars; ++i) {
            // Addresses count from 1 while the array counts from 0: element 0 of the normal kind
            // gets "00kNormalCommonExtra/kNrmComVoiceName1" and element 9 ends in 10.
            const QString address = QString::fromLatin1(kNamePrefix[kind]) + QString::number(i + 1);
            auto* notifier = new CSimpleNotifier(this);
            m_nameNotifiers[kind][i] =
                CSimpleNotifier::Create(*s, this, address, 0, kNameSlot[kind], notifier, nullptr);
        }
    }
    m_closePending = false;
}

// Without a memory the answer is false, and a 0 then ends the name in readEditVoiceName().
bool HalvarIMemAPIQObject::namesBlankPadded() const
{
    CSynthMemory* synth = memory();
    return synth && synth->controller()->editorBlk().voiceNameTerminator() == ' ';
}

QString HalvarIMemAPIQObject::readEditVoiceName(int kind) const
{
    CSimpleNotifier* const* notifiers = m_nameNotifiers[kindIndex(kind)];
    // As the stored voices' names read it.
    const bool blankPadded = namesBlankPadded();
    QString name;
    for (int i = 0; notifiers && i < kNameChars; ++i) {
        // One missing notifier gives an empty name, not one with a gap or a cut end.
        if (!notifiers[i])
            return QString();
        const int c = notifiers[i]->getValue();
        // With the values P, a, d, 0 the name is "Pad" when names end in 0. With blank padding a 0
        // is an ordinary character and all ten positions are read, trailing blanks included.
        if (c == 0 && !blankPadded)
            break;
        name.append(QChar::fromLatin1(static_cast<char>(c & 0xFF)));
    }
    return name;
}

void HalvarIMemAPIQObject::voiceNameChangedNormal(int)
{
    if (m_nameNotifiers[0])
        emit editVoiceNameChanged(readEditVoiceName(0), 0);
}

void HalvarIMemAPIQObject::voiceNameChangedDrum(int)
{
    if (m_nameNotifiers[1])
        emit editVoiceNameChanged(readEditVoiceName(1), 1);
}

void HalvarIMemAPIQObject::voiceNameChangedPlugin(int)
{
    if (m_nameNotifiers[2])
        emit editVoiceNameChanged(readEditVoiceName(2), 2);
}

// The kind is read from the name of the bank the edit buffer came from. Everything without "Norm"
// or "Drum" in it counts as plug-in, including the empty name that results when there is no
// memory.
void HalvarIMemAPIQObject::getEditVoiceType(int& kind, QString& kindName)
{
    short bank = 0, voice = 0;
    bool notStored = true;
    getEditBufferVoice(bank, voice, notStored);
    const QString name = bankName(bank);
    if (name.contains(QLatin1String("Norm"))) {
        kind = 0;
        kindName = QStringLiteral("Normal");
    } else if (name.contains(QLatin1String("Drum"))) {
        kind = 1;
        kindName = QStringLiteral("Drum");
    } else {
        kind = 2;
        kindName = QStringLiteral("Plugin");
    }
}

QString HalvarIMemAPIQObject::getEditVoiceName()
{
    // All three arrays are required, not just the one for the current kind, so the name stays
    // empty until ObserveEditVoiceName() has run.
    if (!m_nameNotifiers[0] || !m_nameNotifiers[1] || !m_nameNotifiers[2])
        return QString();
    int kind = 0;
    QString kindName;
    getEditVoiceType(kind, kindName);
    return readEditVoiceName(kind);
}

void HalvarIMemAPIQObject::setEditVoiceName(const QString& name, int kind)
{
    CSimpleNotifier* const* notifiers = m_nameNotifiers[kindIndex(kind)];
    if (m_compareSwitching || !notifiers)
        return;
    // Past the name's end the characters take the memory model's name
    // padding, as the stored voices' names do: with the blank of this
    // instrument's data a 0 would lie outside the characters' range and
    // reach the instrument as such.
    CSynthMemory* synth = memory();
    const uint8_t padding = synth ? synth->controller()->editorBlk().voiceNameTerminator() : 0;
    const QByteArray latin = name.toLatin1();
    // All ten positions are written, so that a shorter name leaves nothing of a longer one behind:
    // "Pad" sets three characters and seven paddings. Characters after the tenth are dropped.
    for (int i = 0; i < kNameChars; ++i)
        if (notifiers[i])
            notifiers[i]->setValue(i < latin.size() ? static_cast<uint8_t>(latin.at(i)) : padding);
}

// ---- plug-in boards and their native-parameter dialogs --------------------------

void HalvarIMemAPIQObject::selectPluginBoard(int board, bool check)
{
    CSynthMemory* synth = memory();
    if (!synth)
        return;
    CPrmCtrl* ctrl = synth->controller();
    // A voice loaded while no board is current leaves its board settings in
    // the main block; the board that becomes current takes them from there
    // (without them it would show, send and store its initial data). The
    // board already current keeps its own block: the musician's edits, or
    // the bytes of the voice compare mode loaded into it.
    const bool takeVoiceSettings = ctrl->boards().currentBoard() != board;
    ctrl->selectPluginBoard(board, check ? 1u : 0u, takeVoiceSettings);
}

void HalvarIMemAPIQObject::initPluginBoardData()
{
    if (CSynthMemory* synth = memory()) {
        synth->controller()->initPluginBoardData();
        selectPluginBoard(-1, true);
    }
}

void HalvarIMemAPIQObject::setPluginBoardCheck(bool check)
{
    if (CSynthMemory* synth = memory())
        synth->controller()->setBoardCheck(check ? 1u : 0u);
}

// Matches the full name with its case and returns 0 to 6, or -1 for an unknown board. Callers must
// test for -1 before using the result as an index; the last of the eight dialog slots has no name
// here.
int HalvarIMemAPIQObject::boardIndex(const QString& board)
{
    static const char* const names[] = {"Fenwick-QM", "Fenwick-RK", "Fenwick-SW", "Fenwick-TZ",
                                        "Fenwick-UV", "Fenwick-WB", "Fenwick-XJ"};
    for (int i = 0; i < 7; ++i)
        if (board == QLatin1String(names[i]))
            return i;
    return -1;
}

void HalvarIMemAPIQObject::NP_editorClosing(const QString& board)
{
    const int i = boardIndex(board);
    if (i >= 0)
        m_nativeDialogs[i] = nullptr;
}

void HalvarIMemAPIQObject::NP_setCurrentNativeParamsEditor(const QString& board, QWidget* editor)
{
    const int i = boardIndex(board);
    if (i >= 0)
        m_nativeDialogs[i] = editor;
}

bool HalvarIMemAPIQObject::NP_anyPluginNativeParamsDialogsOpen()
{
    for (int i = 0; i < kBoardSlots; ++i)
        if (m_nativeDialogs[i])
            return true;
    return false;
}

QWidget* HalvarIMemAPIQObject::NP_closeAllButOneNativeParamsDialog(const QString& board, bool all,
                                                                    IClientServices* services)
{
    const int keep = boardIndex(board);
    QWidget* kept = nullptr;
    for (int i = 0; i < kBoardSlots; ++i) {
        QWidget* w = m_nativeDialogs[i].data();
        if (!w)
            continue;
        if (!all && i == keep) {
            kept = w;
            continue;
        }
        m_nativeDialogs[i] = nullptr;
        if (services)
            services->closeEditorWindow(w);
        break;
    }
    return kept;
}

// ---- monitor selection, flush, MIDI suppression ---------------------------------

bool HalvarIMemAPIQObject::setMonitorVoice(int bank, int voice, ImportFile file, bool force)
{
    if (!force && bank == m_monitorBank && voice == m_monitorVoice && file == m_monitorFile)
        return false;
    m_monitorBank = bank;
    m_monitorVoice = voice;
    m_monitorFile = file;
    return bank != -2;
}

void HalvarIMemAPIQObject::getMonitorVoice(int& bank, int& voice, ImportFile& file)
{
    bank = m_monitorBank;
    voice = m_monitorVoice;
    file = m_monitorFile;
}

// Reads each block out of the controller and applies its init links to those same bytes, so linked
// state follows the current data.
void HalvarIMemAPIQObject::flush(bool full)
{
    if (CSynthMemory* synth = memory()) {
        CPrmCtrl* ctrl = synth->controller();
        const uint8_t blocks[5][3] = {{0x44, 0, 0},
                                      {0x44, 1, 0},
                                      {0x44, 2, 0},
                                      {0x44, 3, 0},
                                      {0x4A, static_cast<uint8_t>(m_drumKeyChannel), 0}};
        for (const auto& adrs : blocks) {
            PRM_INFO info;
            // The layout depends on the address, so a block that the controller does not know, or
            // that is empty, is passed over and the others are still handled.
            if (!ctrl->paramInfo(0, adrs, &info) || info.size == 0)
                continue;
            uint8_t data[256] = {};
            ctrl->readParamData(0, adrs, data);
            ctrl->applyInitLinks(0, adrs, data, info.size, info.link);
        }
        // The same blocks are handled either way; full only selects which marker pair the
        // listeners get in place of a bank and voice.
        if (full)
            emit editBufferLoaded(-2, -2);
        else
            emit editBufferLoaded(-1, -1);
        NotifyAll();
    }
}

void HalvarIMemAPIQObject::suppressMIDI(bool on)
{
    CSynthMemory* synth = memory();
    if (!synth)
        return;
    // A surplus "off" is ignored, so the count never goes below zero and the
    // next "on" really suppresses.
    if (!on && m_suppressCount == 0)
        return;
    // Calls nest: on, on, off leaves the count at 1 and MIDI still suppressed, and only the second
    // off releases it. Each on therefore needs its own off.
    m_suppressCount += on ? 1 : -1;
    synth->controller()->suppressMIDI(m_suppressCount > 0);
}

// ---- editor windows -------------------------------------------------------------

void HalvarIMemAPIQObject::CloseUnwantedEditorWindows()
{
    IClientServices* services = clientServices();
    CSynthMemory* synth = memory();
    if (!services || !synth)
        return;
    m_closePending = false;
    const int kind = synth->controller()->editBufferKind();
    // The kind is kept in the memory, with -1 for not known yet. The first call only records it,
    // as there is no earlier kind whose windows could be out of place.
    if (synth->rememberedEditKind == -1) {
        synth->rememberedEditKind = kind;
        return;
    }
    if (synth->rememberedEditKind == kind)
        return;
    // Recorded before any window is closed, so a nested call made during the closing finds the
    // kinds equal and returns.
    synth->rememberedEditKind = kind;
    // Editor windows of one voice kind make no sense for another.
    const struct {
        const V_GUID* id;
        int last;
    } editors[] = {{&GUID_NormalElementAddOn, 4}, {&GUID_DetailDialogsAddOn, 35}, {&GUID_DrumKeyAddOn, 1},
                   {&GUID_LFOAddOn, 4}};
    for (const auto& e : editors) {
        const QUuid id = e.id->toQUuid();
        // Window numbers start at 1 and run up to and including last, which makes 4 + 35 + 1 + 4 =
        // 44 lookups for one change of kind. Numbers with no open window are skipped.
        for (int n = 1; n <= e.last; ++n) {
            QWidget* w = nullptr;
            if (services->findEditorWindow(&id, n, &w) >= 0 && w)
                services->closeEditorWindow(w);
        }
    }
}

// ---- voice-parameter data and remote control ------------------------------------

void HalvarIMemAPIQObject::getVoiceParameterData()
{
    if (CSynthMemory* synth = memory())
        synth->getVoiceParameterData();
}

void HalvarIMemAPIQObject::resetVoiceParameterData()
{
    if (CSynthMemory* synth = memory()) {
        synth->resetVoiceParameterData();
        NotifyAll();
    }
}

void HalvarIMemAPIQObject::deleteVoiceParameterData()
{
    if (CSynthMemory* synth = memory())
        synth->deleteVoiceParameterData();
}

void HalvarIMemAPIQObject::updateRemote()
{
    if (CSynthMemory* synth = memory())
        synth->controller()->remoteCtrl().update(15);
}

// On the GUI thread the signal goes out at once. From other threads only the latest triple is
// kept, so of several quick changes the listeners may see just the last.
void HalvarIMemAPIQObject::internalRemoteControlFocus(int element, int channel, int index)
{
    if (NS_Utilities::mainThreadRunning()) {
        emit remoteControlFocus(element, channel, index);
        return;
    }
    {
        QMutexLocker lock(&m_mutex);
        m_remoteFocus[0] = element;
        m_remoteFocus[1] = channel;
        m_remoteFocus[2] = index;
    }
    // A pending event takes the newest triple with it.
    if (m_remoteFocusPending.fetchAndAddOrdered(1) + 1 > 0) {
        m_remoteFocusPending.fetchAndAddOrdered(-1);
        return;
    }
    QCoreApplication::postEvent(this, new QEvent(QEvent::Type(kRemoteFocusEvent)));
}

void HalvarIMemAPIQObject::internalRemoteControlFocusSlot()
{
    int t[3];
    {
        QMutexLocker lock(&m_mutex);
        t[0] = m_remoteFocus[0];
        t[1] = m_remoteFocus[1];
        t[2] = m_remoteFocus[2];
        // Lowered under the same lock as the read. If this came later, a triple stored in between
        // would find an event still counted as pending and would not be sent.
        m_remoteFocusPending.fetchAndAddOrdered(-1);
    }
    // A triple with -1 in any place is read and its event used up, but no signal follows.
    if (t[0] != -1 && t[1] != -1 && t[2] != -1)
        emit remoteControlFocus(t[0], t[1], t[2]);
}

// ---- the save/load protocol -----------------------------------------------------

QString HalvarIMemAPIQObject::DSL_moduleName() const
{
    return QStringLiteral("Halvar Editor");
}

void HalvarIMemAPIQObject::DSL_newSession()
{
    if (server())
        DSL_discardCurrentDocument(nullptr, 0);
}

// The stream is left untouched here and in the load below, so its position does not move and both
// report 0.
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

// Adds nothing of its own: the QObject version returns false, so the watched object still receives
// the event.
bool HalvarIMemAPIQObject::eventFilter(QObject* watched, QEvent* event)
{
    return QObject::eventFilter(watched, event);
}
