#include "HalvarIMemAPI.h"

#include "CPrmCtrl.h"
#include "CSynthMemory.h"
#include "HalvarIMemAPIQObject.h"
#include "HalvarMemAPITask.h"
#include "NamedPrmMap.h"
#include "RecallLogic.h"

#include <NS_Utilities.h>
#include <TDocuSaveLoad.h>
#include <TMemProxy.h>
#include <VoiceNameGlyphs.h>

#include <QCoreApplication>
#include <QLocale>
#include <QThread>
#include <QTranslator>
#include <QWidget>

namespace {

void setErr(int* err, int code)
{
    if (err)
        *err = code;
}

// A character below "A" counts as a decimal digit.
int hexDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u < u'A')
        return static_cast<int>(u) - '0';
    return (QChar(u).toUpper().unicode() - u'A' + 10) & 0xF;
}

int hexByte(const QString& s, int pos)
{
    if (pos + 1 >= s.size())
        return 0;
    return ((hexDigit(s.at(pos)) << 4) | hexDigit(s.at(pos + 1))) & 0xFF;
}

bool isSeparator(QChar c)
{
    return c == u';' || c == u'/';
}

// One "group/param" item from pos on: the names, the marker after "/" (0
// none, '@' or '#'); pos ends behind a following ";" or "/" (and a marker
// after that "/").
void readItem(const QString& s, int& pos, QByteArray& group, QByteArray& prm, char& marker)
{
    marker = 0;
    const int n = s.size();
    int start = pos;
    while (pos < n && !isSeparator(s.at(pos)))
        ++pos;
    group = s.mid(start, pos - start).toLatin1();
    prm.clear();
    if (pos < n && s.at(pos) == u'/') {
        ++pos;
        if (pos < n && (s.at(pos) == u'@' || s.at(pos) == u'#'))
            marker = static_cast<char>(s.at(pos++).unicode());
        start = pos;
        while (pos < n && !isSeparator(s.at(pos)))
            ++pos;
        prm = s.mid(start, pos - start).toLatin1();
    }
    if (pos < n && isSeparator(s.at(pos))) {
        const bool slash = s.at(pos) == u'/';
        ++pos;
        if (slash && pos < n && (s.at(pos) == u'@' || s.at(pos) == u'#'))
            ++pos;
    }
}

void lookUp(const QByteArray& group, const QByteArray& prm, quint8 e[3])
{
    PRM_ADRS a{};
    if (findNamedPrm(&a, group.constData(), prm.isEmpty() ? nullptr : prm.constData())) {
        e[0] = a.adrs[0];
        e[1] = a.adrs[1];
        e[2] = a.adrs[2];
    } else {
        e[0] = e[1] = e[2] = 0;
    }
}

// Reads one item from pos on and looks it up: its entry bytes and marker.
char resolveItem(const QString& s, int& pos, quint8 e[3])
{
    QByteArray group;
    QByteArray prm;
    char marker = 0;
    readItem(s, pos, group, prm, marker);
    lookUp(group, prm, e);
    return marker;
}

} // namespace

HalvarIMemAPI::HalvarIMemAPI() = default;

// The framework's count (1 at creation) deletes the object at the last
// Release; the parts go first, the memory task before everything else.
HalvarIMemAPI::~HalvarIMemAPI()
{
    shutdown();
}

void HalvarIMemAPI::createCore(const QString& dataFolder)
{
    NamedPrmMap::addRef();
    m_namedMapHeld = true;

    if (QCoreApplication* app = QCoreApplication::instance()) {
        auto* translator = new QTranslator;
        const QString path = moduleFolder() + QStringLiteral("/halvar_") + QLocale::system().name() + QStringLiteral(".qm");
        if (translator->load(path)) {
            app->installTranslator(translator);
            m_translator = translator;
        } else {
            delete translator;
        }
    }

    initialize();
    m_synth = dataFolder.isEmpty() ? new CSynthMemory(this) : new CSynthMemory(this, dataFolder);
    // What a writer held back under the mutex (the task's wake-up, its
    // messages) goes as soon as it lets the mutex go.
    if (CPrmCtrl* ctrl = m_synth->controller()) {
        mutex().setReleaseHook([](void* c) { static_cast<CPrmCtrl*>(c)->releaseWork(); }, ctrl);
        ctrl->setReleaseWorkRun(true);
    }
    m_remotePort = nullptr;
    m_document = new HalvarIMemAPIQObject(this);
    setDocument(m_document);
    m_recall = new RecallLogic;
    m_recall->buildFeatures(m_synth);
}

void HalvarIMemAPI::shutdown()
{
    // The task first: it reads the facade while it drains the pending set.
    // The last Release has stopped it already; a task still running here
    // (the object deleted directly) keeps the facade it reads.
    const bool taskStopped = stopTask(10000);
    if (!taskStopped)
        qWarning("memory task did not end within 10 s; the facade is kept allocated");
    // The sequencer and the document live on the GUI thread: from another
    // thread they are cut off from this object here and deleted there.
    const bool guiThread = !QCoreApplication::instance()
        || QThread::currentThread() == QCoreApplication::instance()->thread();
    if (m_recall) {
        m_recall->detach();
        if (guiThread)
            delete m_recall;
        else
            m_recall->deleteLater();
        m_recall = nullptr;
    }
    if (m_document)
        m_document->detachServer();
    {
        Locker lock(this);
        mutex().setReleaseHook(nullptr, nullptr);
        // What is still held back goes now: nothing runs it any more.
        CPrmCtrl* ctrl = m_synth ? m_synth->controller() : nullptr;
        if (ctrl) {
            ctrl->setReleaseWorkRun(false);
            ctrl->releaseWork();
        }
        if (taskStopped)
            delete m_synth;
        m_synth = nullptr;
    }
    terminate();
    if (guiThread)
        delete m_document;
    else if (m_document)
        m_document->deleteLater();
    m_document = nullptr;
    if (m_namedMapHeld) {
        NamedPrmMap::release();
        m_namedMapHeld = false;
    }
    if (m_translator) {
        if (QCoreApplication* app = QCoreApplication::instance())
            app->removeTranslator(m_translator);
        delete m_translator;
        m_translator = nullptr;
    }
}

bool HalvarIMemAPI::closing()
{
    return MAPI_closingDown(0) == S_OK;
}

MemAPITask* HalvarIMemAPI::createTask()
{
    return new HalvarMemAPITask(this);
}

// --- reserved and constant slots ---

HRESULT HalvarIMemAPI::MAPI_reserved23() { return E_FAIL; }
HRESULT HalvarIMemAPI::MAPI_reserved24() { return E_FAIL; }
HRESULT HalvarIMemAPI::MAPI_reserved30() { return E_FAIL; }
HRESULT HalvarIMemAPI::MAPI_reserved28() { return 0; }
HRESULT HalvarIMemAPI::MAPI_reserved29() { return 0; }
HRESULT HalvarIMemAPI::MAPI_reserved48() { return 0; }
HRESULT HalvarIMemAPI::MAPI_reserved60() { return 0; }
int HalvarIMemAPI::MAPI_reserved63(int, float, int*) { return 0; }
HRESULT HalvarIMemAPI::MAPI_reserved68() { return 0; }
HRESULT HalvarIMemAPI::MAPI_reserved70() { return 0; }
HRESULT HalvarIMemAPI::MAPI_reserved72() { return 0; }
HRESULT HalvarIMemAPI::MAPI_reserved61() { return 1; }
int HalvarIMemAPI::MAPI_numMIDIPorts() { return 1; }
HRESULT HalvarIMemAPI::MAPI_reserved66(int*, int, int, int) { return E_NOTIMPL; }
HRESULT HalvarIMemAPI::MAPI_reserved67(int*, int, int, int) { return E_NOTIMPL; }
bool HalvarIMemAPI::MAPI_paramInfo(int, int, int, void*) { return false; }

int HalvarIMemAPI::MAPI_sampleRate(int* err)
{
    setErr(err, 0);
    return 48000;
}

quint32 HalvarIMemAPI::MAPI_undoFlags(int* err)
{
    setErr(err, 0);
    return 0xFFFFFFFFu;
}

quint32 HalvarIMemAPI::MAPI_remoteChangeFlag(int* err)
{
    setErr(err, E_FAIL);
    return 0;
}

quint32 HalvarIMemAPI::MAPI_internalChangeFlag(int* err)
{
    setErr(err, 0);
    return 1;
}

int HalvarIMemAPI::MAPI_mapPart(int, short part, int* err)
{
    setErr(err, 0);
    return part;
}

int HalvarIMemAPI::MAPI_defaultValue(int, int, int, int, int* err)
{
    setErr(err, 0);
    return 0;
}

// --- blocks ---

short HalvarIMemAPI::MAPI_numBlocks(int* err)
{
    Locker lock(this);
    setErr(err, 0);
    return m_synth ? static_cast<short>(m_synth->blockCount()) : 0;
}

int HalvarIMemAPI::MAPI_blockParamCount(short block, int* err)
{
    Locker lock(this);
    setErr(err, 0);
    return m_synth ? m_synth->blockParamCount(block) : 0;
}

short HalvarIMemAPI::MAPI_blockLimit(short block, int* err)
{
    Locker lock(this);
    setErr(err, 0);
    // The drum-key blocks serve one instance per key.
    return block >= 71 && block <= 74 ? 73 : 16;
}

HRESULT HalvarIMemAPI::MAPI_testBlockFlag(short block, short index, int, quint32 mask)
{
    MAPI_lock(true);
    const int flag = m_synth ? m_synth->blockParamFlags(block, index) : -1;
    MAPI_lock(false);
    return (static_cast<quint32>(flag) & mask) != 0 ? S_OK : E_FAIL;
}

quint32 HalvarIMemAPI::MAPI_blockInfo(int block, quint8* flags, const quint8** flagList)
{
    Locker lock(this);
    if (!m_synth || block < 0 || block >= m_synth->blockCount())
        return 0;
    unsigned int first = 0;
    const quint32 count = m_synth->blockInfo(block, &first, flagList);
    if (flags)
        *flags = static_cast<quint8>(first);
    return count;
}

quint32 HalvarIMemAPI::MAPI_byteAt(int index, const quint8* bytes)
{
    Locker lock(this);
    return bytes ? bytes[index] : 0;
}

HRESULT HalvarIMemAPI::MAPI_blockParamAddress(int block, int n, quint8 address[3])
{
    Locker lock(this);
    return m_synth && address && m_synth->blockParamAdrs(block, n, address) ? S_OK : S_FALSE;
}

// --- values ---

int HalvarIMemAPI::MAPI_minValue(int block, int param, int channel, int* err)
{
    Locker lock(this);
    setErr(err, 0);
    return m_synth ? m_synth->paramMin(block, channel, param) : 0;
}

int HalvarIMemAPI::MAPI_maxValue(int block, int param, int channel, int* err)
{
    Locker lock(this);
    setErr(err, 0);
    return m_synth ? m_synth->paramMax(block, channel, static_cast<unsigned int>(param)) : 0;
}

int HalvarIMemAPI::MAPI_getValue(int block, int param, int channel, int, int* err)
{
    Locker lock(this);
    setErr(err, 0);
    return m_synth ? m_synth->paramValue(block, static_cast<unsigned int>(channel), static_cast<unsigned int>(param))
                   : 0;
}

NS_Utilities::TDocuSaveLoad* HalvarIMemAPI::saveLoadDocument()
{
    QObject* document = MAPI_qself();
    // A deleted owner reads as null, so a new object is never taken for it.
    if (document != m_saveLoadOwner.data()) {
        m_saveLoadOwner = document;
        m_saveLoad = dynamic_cast<NS_Utilities::TDocuSaveLoad*>(document);
    }
    return document ? m_saveLoad : nullptr;
}

bool HalvarIMemAPI::windowRereadingVoice() const
{
    // A window that re-reads the voice just loaded sets its notifiers to
    // another value and back, with MIDI held back, on the GUI thread: when
    // it is done the voice is as it was loaded, so the project has nothing
    // new to save. Writes from other threads in the meantime still count.
    return NS_Utilities::mainThreadRunning() && m_document && m_document->suppressCount() > 0;
}

HRESULT HalvarIMemAPI::MAPI_setValue(int block, int param, int channel, int value, quint32 flags, int)
{
    const quint32 plainFlags = flags & ~MAPI_internalChangeFlag(nullptr);
    Locker lock(this);
    const int current = m_synth ? m_synth->paramValue(block, static_cast<unsigned int>(channel),
                                                      static_cast<unsigned int>(param))
                                : 0;
    // The first three parameters of block 55 are commands: always sent.
    if (current == value && !(block == 55 && param <= 2))
        return S_OK;

    HRESULT hr = S_OK;
    if (m_synth) {
        hr = m_synth->setParamValue(block, static_cast<unsigned int>(channel), static_cast<unsigned int>(param),
                                    static_cast<unsigned int>(value), plainFlags)
            ? S_OK
            : E_FAIL;
        // The written address is pending, so the memory task notifies its
        // observers; a key already pending stays one entry.
        if (hr == S_OK)
            if (CPrmCtrl* ctrl = m_synth->controller())
                ctrl->addPending({static_cast<uint32_t>(block) & 0xFFu, static_cast<uint32_t>(channel) & 0xFFu,
                                  static_cast<uint32_t>(param) & 0xFFu});
        // Only a value that landed changes the document: a refused write,
        // or a command sent again with its stored value, marks nothing.
        if (hr == S_OK && current != value) {
            if (!windowRereadingVoice())
                if (NS_Utilities::TDocuSaveLoad* dsl = saveLoadDocument())
                    dsl->DSL_setDocumentDirty(true);
            if (m_document)
                m_document->dirty(true);
        }
    }
    if (MAPI_blocked()) {
        if (MemAPITask* task = MAPI_task(nullptr)) {
            if (block >= 0)
                task->alertProxy(block, param, channel);
            task->alert();
        }
    }
    return hr;
}

HRESULT HalvarIMemAPI::MAPI_parameterState(int block, int param, int channel, bool* available, bool* editable)
{
    Locker lock(this);
    if (available)
        *available = true;
    if (editable)
        *editable = true;
    if (!m_synth)
        return E_FAIL;
    quint8 a = 1;
    quint8 b = 1;
    if (!m_synth->paramState(block, static_cast<unsigned int>(channel), param, &a, &b))
        return E_FAIL;
    if (available)
        *available = a != 0;
    if (editable)
        *editable = b == 0;
    return S_OK;
}

HRESULT HalvarIMemAPI::MAPI_valueText(short channel, int table, QString* text, QPixmap*, int value, int, short block,
                                      short param)
{
    Locker lock(this);
    if (!text || !m_synth)
        return 0;
    const auto part = static_cast<quint8>(channel);
    // Tables 2, 6 and 7 carry stored voice names, which may hold control
    // bytes: they are only ever shown, so they come drawn as every window
    // draws a name. The names themselves keep their bytes.
    switch (table) {
    case 1:
        m_synth->paramNameText(block, static_cast<quint8>(channel), param, *text);
        break;
    case 2:
        m_synth->partVoiceNumberText(part, static_cast<unsigned int>(value), *text);
        *text = NS_VoiceNameGlyphs::withStandIns(*text);
        break;
    case 3:
        m_synth->bulkRequestName(value, *text);
        break;
    case 4:
        m_synth->bulkOutItemName(value, *text);
        break;
    case 5:
        m_synth->partBankShortName(part, *text);
        break;
    case 6:
        m_synth->partVoiceNameText(part, static_cast<unsigned int>(value), *text);
        *text = NS_VoiceNameGlyphs::withStandIns(*text);
        break;
    case 7:
        // The bank's select bytes are the address's low (MSB) and high (LSB) parts.
        m_synth->voiceNumberText(0, static_cast<unsigned int>(value), static_cast<unsigned int>(param),
                                 static_cast<unsigned int>(block), *text);
        *text = NS_VoiceNameGlyphs::withStandIns(*text);
        break;
    default:
        if (!m_synth->paramValueText(block, channel, static_cast<unsigned int>(param), *text,
                                     static_cast<unsigned int>(value)))
            *text = QString::number(value);
        break;
    }
    return 0;
}

// --- named addresses and binding ---

HRESULT HalvarIMemAPI::MAPI_resolveNamedAddress(TAddressList* list, const QString& text)
{
    if (!list)
        return 0;
    list->count = 0;
    list->records = nullptr;
    if (text.size() < 2)
        return 0;

    QList<TSingleAddress> records;
    int pos = 2;
    quint8 e[3];
    const char marker = resolveItem(text, pos, e);

    TSingleAddress first;
    const auto blockValue = static_cast<qint16>(e[0] + 256 * e[1]);
    first.block = blockValue;
    first.index = static_cast<qint8>(hexByte(text, 0));
    first.param = marker == '@' ? static_cast<qint16>(-1 - e[2])
        : marker == '#'         ? static_cast<qint16>(-1001 - e[2])
                                : static_cast<qint16>(e[2]);
    first.firstChannel = 0;
    first.channelCount = MAPI_blockLimit(blockValue, nullptr);
    if (blockValue > 255) {
        first.index = e[0];
        first.block = e[1];
    }
    records.append(first);

    int nextChannel = first.channelCount;
    while (pos < text.size()) {
        const int count = hexByte(text, pos);
        const int index = hexByte(text, pos + 2);
        pos += 4;
        if (pos > text.size())
            break;
        resolveItem(text, pos, e); // a marker of a further item is not applied
        TSingleAddress r;
        r.block = static_cast<qint16>(e[0] + 256 * e[1]);
        r.index = static_cast<qint8>(index);
        r.param = e[2];
        r.firstChannel = static_cast<qint16>(nextChannel);
        r.channelCount = static_cast<qint16>(count);
        nextChannel += count;
        records.append(r);
    }

    list->records = allocAddressRecords(static_cast<int>(records.size()));
    if (!list->records)
        return 0;
    for (int i = 0; i < records.size(); ++i)
        list->records[i] = records.at(i);
    list->count = static_cast<qint32>(records.size());
    return 0;
}

HRESULT HalvarIMemAPI::MAPI_connectProxy(TMemProxy* proxy, int channel)
{
    if (!proxy || channel < 0)
        return E_FAIL;
    // Another memory API's notifications must be done with the proxy
    // before this one takes it; its lock is taken before ours, not inside.
    handOverProxy(proxy, this);
    Locker lock(this);
    adoptProxy(proxy);
    if (proxy->isConnected())
        proxy->disconnectMemAPI();
    if (!proxy->wasSeen()) {
        proxy->markSeen();
        if (auto* widget = dynamic_cast<QWidget*>(proxy))
            if (QObject* document = MAPI_qself())
                widget->installEventFilter(document);
    }
    TAddressList& list = proxy->addressList();
    if (list.count == 0 && m_synth) {
        const QString name = proxy->namedAddress();
        if (!name.isEmpty())
            MAPI_resolveNamedAddress(&list, name);
    }
    if (list.count > 0 && list.records) {
        const TSingleAddress* chosen = nullptr;
        const TSingleAddress& head = list.records[0];
        if (head.index >= -1 && head.param >= 0) {
            chosen = &head;
        } else {
            for (int i = 0; i < list.count; ++i) {
                const TSingleAddress& r = list.records[i];
                if ((channel >= r.firstChannel && channel < r.firstChannel + r.channelCount) || r.param < -1000) {
                    chosen = &r;
                    break;
                }
            }
        }
        if (chosen) {
            TSingleAddress a = *chosen;
            if (a.index == -3)
                a.index = static_cast<qint16>(channel - a.firstChannel + 1);
            else if (a.index == -2)
                a.index = static_cast<qint16>(channel - a.firstChannel);
            if (a.param < 0) {
                int p = -1 - a.param;
                if (p >= 1000)
                    p -= 1000;
                a.param = static_cast<qint16>(p + channel);
            }
            proxy->setCurrentAddress(a);
            proxy->setConnected(true);
        }
    }
    proxy->applyConnection(channel);
    return S_OK;
}

void HalvarIMemAPI::connectObject(int kind, QObject* object, int channel)
{
    if (!object)
        return;
    const QObjectList children = object->children();
    for (QObject* child : children)
        connectObject(kind, child, channel);
    auto* proxy = dynamic_cast<TMemProxy*>(object);
    if (!proxy)
        return;
    Locker lock(this);
    if (closing())
        return;
    ++proxy->silentCounter();
    switch (kind) {
    case kBlockSignals:
        object->blockSignals(true);
        break;
    case kUnblockAndProcess:
        object->blockSignals(false);
        proxy->process(nullptr, 0, 1);
        break;
    case kConnect:
        MAPI_connectProxy(proxy, channel);
        break;
    case kProcess:
        proxy->process(nullptr, 0, 1);
        break;
    default:
        break;
    }
    --proxy->silentCounter();
}

HRESULT HalvarIMemAPI::MAPI_connectEditor(QObject* editor, int channel)
{
    if (closing() || !editor)
        return 0;
    // The window's proxies leave another memory API before this one's lock
    // is taken, so the binding below never takes a second API's lock.
    handOverEditor(editor, this);
    Locker lock(this);
    QObject* document = MAPI_qself();
    const bool documentBlocked = document ? document->blockSignals(true) : false;
    connectObject(kBlockSignals, editor, channel);
    const QObjectList children = editor->children();
    for (QObject* child : children)
        connectObject(kConnect, child, channel);
    auto* self = dynamic_cast<TMemProxy*>(editor);
    if (self && !closing()) {
        ++self->silentCounter();
        MAPI_connectProxy(self, channel);
        --self->silentCounter();
    }
    if (document)
        document->blockSignals(documentBlocked);
    for (QObject* child : children)
        connectObject(kUnblockAndProcess, child, channel);
    if (self && !closing()) {
        ++self->silentCounter();
        editor->blockSignals(false);
        self->process(nullptr, 0, 1);
        --self->silentCounter();
    }
    return 0;
}

HRESULT HalvarIMemAPI::MAPI_lookupNamedAddress(TNamedAddressEntry* entries)
{
    if (!entries)
        return 0;
    for (TNamedAddressEntry* e = entries; e->name; ++e) {
        if (e->value != 0xFFFF)
            return 0;
        const QString text = QString::fromLatin1(e->name);
        int pos = 0;
        quint8 b[3];
        resolveItem(text, pos, b);
        e->value = static_cast<quint16>(MAPI_mapPart(0, static_cast<short>(b[0] + 256 * b[1]), nullptr));
        e->low = b[2];
        return E_FAIL;
    }
    return 0;
}
