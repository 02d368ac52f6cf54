#pragma once

// The memory-API interface every control, editor and the component server
// talks to. One hundred operations in a fixed slot order (the order is part
// of the contract between libraries: never insert, reorder or remove one).
//
// A parameter is named by (block, param, channel) = the instrument's (high,
// low, middle) address bytes. Where a parameter is a map or set key, it is
// packed by `IMemAPI::observerKey` and by nothing else.

#include <com/com.h>
#include <com/stream.h>
#include <corliss_export.h>

#include <QStringList>
#include <QtGlobal>

class QDataStream;
class QMdiArea;
class QObject;
class QPixmap;
class QString;
class QWidget;

class IClientServices;
class IPrefsQuery;
class MemAPITask;
class TMemProxy;
class TMemProxyBasic;
class TMIDIProxyInOut;
class TObserverProxy;

// {276D36C7-A738-442A-A2E4-A54D6C41E304}
constexpr IID IID_IMemAPI = {0x276D36C7, 0xA738, 0x442A, {0xA2, 0xE4, 0xA5, 0x4D, 0x6C, 0x41, 0xE3, 0x04}};

class CORLISS_EXPORT IMemAPI : public IUnknown {
public:
    // One resolved address record: five signed 16-bit fields, in this order.
    // After a proxy is connected, its current record holds the concrete
    // address: block = high byte, index = middle byte (the instance),
    // param = low byte, firstChannel = the channel base of the record.
    struct TSingleAddress {
        qint16 block = 0;
        qint16 index = 0;
        qint16 param = 0;
        qint16 firstChannel = 0;
        qint16 channelCount = 0;
    };

    // What a named address resolves to. The array is allocated with
    // `allocAddressRecords` and owned by whoever holds the list (a proxy
    // frees it with `freeAddressRecords`).
    struct TAddressList {
        qint32 count = 0;
        TSingleAddress* records = nullptr;
    };

    // One entry of a `MAPI_lookupNamedAddress` list; a null name ends it.
    struct TNamedAddressEntry {
        const char* name;
        quint16 value;
        quint16 low;
    };

    // The bit a write notification carries to its observers.
    static constexpr quint32 kInternalChange = 1;

    // The one packing of a parameter address into a 32-bit key:
    // (block << 20) | (param << 8) | channel, param taking up to 12 bits.
    static constexpr quint32 observerKey(int block, int param, int channel)
    {
        return (static_cast<quint32>(block) << 20) | ((static_cast<quint32>(param) & 0xFFFu) << 8)
            | (static_cast<quint32>(channel) & 0xFFu);
    }
    static constexpr int keyBlock(quint32 key) { return static_cast<int>(key >> 20); }
    static constexpr int keyParam(quint32 key) { return static_cast<int>((key >> 8) & 0xFFFu); }
    static constexpr int keyChannel(quint32 key) { return static_cast<int>(key & 0xFFu); }

    // Record arrays of an address list: a plain allocation of ten bytes per
    // record, freed with the matching call (null is accepted).
    static TSingleAddress* allocAddressRecords(int count);
    static void freeAddressRecords(TSingleAddress* records);

    // 0..2 are IUnknown's QueryInterface, AddRef, Release.
    /* 3 */ virtual HRESULT MAPI_stringList(int tableId, QStringList* labels) = 0;
    /* 4 */ virtual HRESULT MAPI_translateErrorCode(HRESULT code, QString* text) = 0;
    /* 5 */ virtual HRESULT MAPI_forceRecursiveUpdate(QObject* object) = 0;
    /* 6 */ virtual HRESULT MAPI_associateEditor(QObject* editor, int kind) = 0;
    /* 7 */ virtual QObject* MAPI_getAssociatedEditor(int kind) = 0;
    /* 8 */ virtual HRESULT MAPI_registerWindowControl(const char* name, const GUID* addOnId, int id) = 0;
    /* 9 */ virtual HRESULT MAPI_sendWindowControl(const char* name, int command) = 0;
    /* 10 */ virtual HRESULT MAPI_performUndoRedo(bool redo) = 0;
    /* 11 */ virtual HRESULT MAPI_save4undo(TMemProxy* proxy) = 0;
    /* 12 */ virtual HRESULT MAPI_pushUndoObject(void* object) = 0;
    /* 13 */ virtual HRESULT MAPI_flushUndoBuffers() = 0;
    /* 14 */ virtual HRESULT MAPI_startRecall(int ignored, quint8 mode, quint32 item, void* callback) = 0;
    /* 15 */ virtual HRESULT MAPI_recallItems(int* first, BSTR* items, quint32* a, quint8* b, quint32* portCount) = 0;
    /* 16 */ virtual HRESULT MAPI_cancelRecall() = 0;
    /* 17 */ virtual bool MAPI_ignoreIntermediateChanges() = 0;
    /* 18 */ virtual HRESULT MAPI_setIgnoreIntermediateChanges(bool ignore) = 0;
    // Non-zero announces the shutdown (S_OK). Zero asks: S_OK while closing
    // down, E_FAIL otherwise.
    /* 19 */ virtual HRESULT MAPI_closingDown(int announce) = 0;
    /* 20 */ virtual QObject* MAPI_qself() = 0;
    /* 21 */ virtual bool MAPI_online() = 0;
    /* 22 */ virtual HRESULT MAPI_setOnline(bool online) = 0;
    /* 23 */ virtual HRESULT MAPI_reserved23() = 0;
    /* 24 */ virtual HRESULT MAPI_reserved24() = 0;
    /* 25 */ virtual short MAPI_numBlocks(int* err) = 0;
    /* 26 */ virtual int MAPI_blockParamCount(short block, int* err) = 0;
    /* 27 */ virtual short MAPI_blockLimit(short block, int* err) = 0;
    /* 28 */ virtual HRESULT MAPI_reserved28() = 0;
    /* 29 */ virtual HRESULT MAPI_reserved29() = 0;
    /* 30 */ virtual HRESULT MAPI_reserved30() = 0;
    // `record`, when given, receives the observer list of the key.
    /* 31 */ virtual HRESULT MAPI_registerObserver(TMemProxyBasic* observer, quint32 key, TObserverProxy** record) = 0;
    /* 32 */ virtual HRESULT MAPI_unregisterObserver(TMemProxyBasic* observer, quint32 key) = 0;
    /* 33 */ virtual TObserverProxy* MAPI_findObserver(quint32 key) = 0;
    /* 34 */ virtual int MAPI_defaultValue(int block, int param, int channel, int kind, int* err) = 0;
    /* 35 */ virtual int MAPI_minValue(int block, int param, int channel, int* err) = 0;
    /* 36 */ virtual int MAPI_maxValue(int block, int param, int channel, int* err) = 0;
    /* 37 */ virtual int MAPI_getValue(int block, int param, int channel, int ignored, int* err) = 0;
    /* 38 */ virtual HRESULT MAPI_setValue(int block, int param, int channel, int value, quint32 flags, int notify) = 0;
    /* 39 */ virtual quint32 MAPI_undoFlags(int* err) = 0;
    /* 40 */ virtual quint32 MAPI_remoteChangeFlag(int* err) = 0;
    /* 41 */ virtual quint32 MAPI_internalChangeFlag(int* err) = 0;
    /* 42 */ virtual HRESULT MAPI_resolveNamedAddress(TAddressList* list, const QString& namedAddress) = 0;
    /* 43 */ virtual HRESULT MAPI_connectProxy(TMemProxy* proxy, int channel) = 0;
    /* 44 */ virtual HRESULT MAPI_connectEditor(QObject* editor, int channel) = 0;
    // true locks, false unlocks the recursive memory-API mutex.
    /* 45 */ virtual HRESULT MAPI_lock(bool lock) = 0;
    // S_OK (0) when the mutex was taken, S_FALSE when another thread holds it.
    /* 46 */ virtual HRESULT MAPI_tryLock() = 0;
    /* 47 */ virtual HRESULT MAPI_suspendNotifications(bool suspend) = 0;
    /* 48 */ virtual HRESULT MAPI_reserved48() = 0;
    /* 49 */ virtual MemAPITask* MAPI_task(int* err) = 0;
    /* 50 */ virtual int MAPI_blocked() = 0;
    /* 51 */ virtual HRESULT MAPI_sendMIDI(const quint8* data, quint32 length) = 0;
    /* 52 */ virtual HRESULT MAPI_receiveMIDI(const quint8* data, quint32 length, quint8 addF0, bool remote) = 0;
    /* 53 */ virtual HRESULT MAPI_attachMIDIPorts(TMIDIProxyInOut* port, IPrefsQuery* prefs, quint32 pair,
                                                  IClientServices* services) = 0;
    /* 54 */ virtual HRESULT MAPI_setWorkspace(QWidget* workspace) = 0;
    /* 55 */ virtual QMdiArea* MAPI_workspace(int which) = 0;
    /* 56 */ virtual TMIDIProxyInOut* MAPI_midiPort(int pair) = 0;
    /* 57 */ virtual int MAPI_numMIDIPorts() = 0;
    /* 58 */ virtual IClientServices* MAPI_cs() = 0;
    /* 59 */ virtual IPrefsQuery* MAPI_prefs() = 0;
    /* 60 */ virtual HRESULT MAPI_reserved60() = 0;
    /* 61 */ virtual HRESULT MAPI_reserved61() = 0;
    /* 62 */ virtual HRESULT MAPI_testBlockFlag(short block, short index, int ignored, quint32 mask) = 0;
    /* 63 */ virtual int MAPI_reserved63(int tableId, float number, int* err) = 0;
    /* 64 */ virtual HRESULT MAPI_valueText(short channel, int table, QString* text, QPixmap* image, int value, int flag,
                                           short block, short param) = 0;
    /* 65 */ virtual int MAPI_sampleRate(int* err) = 0;
    /* 66 */ virtual HRESULT MAPI_reserved66(int* value, int block, int param, int position) = 0;
    /* 67 */ virtual HRESULT MAPI_reserved67(int* position, int block, int param, int value) = 0;
    /* 68 */ virtual HRESULT MAPI_reserved68() = 0;
    /* 69 */ virtual HRESULT MAPI_lookupNamedAddress(TNamedAddressEntry* entries) = 0;
    /* 70 */ virtual HRESULT MAPI_reserved70() = 0;
    /* 71 */ virtual HRESULT MAPI_blinkingTimer(bool* phase, int which) = 0;
    /* 72 */ virtual HRESULT MAPI_reserved72() = 0;
    /* 73 */ virtual bool MAPI_paramInfo(int block, int param, int channel, void* info) = 0;
    // Signal of the document object to `slot` of receiver ("2..." / "1..."
    // signatures); connect 1 connects, 0 undoes exactly that connection.
    /* 74 */ virtual HRESULT MAPI_signalSlot(const char* signal, QObject* receiver, const char* slot, int connect) = 0;
    // Signal of `sender` to a slot of the document object.
    /* 75 */ virtual HRESULT MAPI_slotSignal(const char* slot, QObject* sender, const char* signal, int connect) = 0;
    /* 76 */ virtual HRESULT MAPI_serviceFrequentTasks() = 0;
    /* 77 */ virtual HRESULT MAPI_notify(const GUID& event) = 0;
    /* 78 */ virtual HRESULT MAPI_saveViaStream(QDataStream& stream) = 0;
    /* 79 */ virtual HRESULT MAPI_loadViaStream(QDataStream& stream) = 0;
    /* 80 */ virtual HRESULT MAPI_parameterState(int block, int param, int channel, bool* available, bool* editable) = 0;
    /* 81 */ virtual HRESULT MAPI_saveToIStream(IStream* stream) = 0;
    /* 82 */ virtual HRESULT MAPI_loadFromIStream(IStream* stream) = 0;
    /* 83 */ virtual HRESULT MAPI_receivePortMIDI(int port, const quint8* data, quint32 length, quint8 addF0,
                                                  bool remote) = 0;
    /* 84 */ virtual HRESULT MAPI_readSettings() = 0;
    /* 85 */ virtual HRESULT MAPI_getConverterFromInpatch(void** converter) = 0;
    /* 86 */ virtual HRESULT MAPI_setConverterFromInpatch(void* converter) = 0;
    /* 87 */ virtual HRESULT MAPI_reqMeterData(int kind) = 0;
    /* 88 */ virtual HRESULT MAPI_meterTable(int kind, const void** table) = 0;
    /* 89 */ virtual HRESULT MAPI_reqTimeCodeCounter() = 0;
    /* 90 */ virtual HRESULT MAPI_fsNotifier(QObject** notifier) = 0;
    /* 91 */ virtual HRESULT MAPI_runInGuiThread(quint32 code) = 0;
    /* 92 */ virtual ~IMemAPI();
    /* 93 */ virtual bool MAPI_suspended() = 0;
    /* 94 */ virtual HRESULT initialize() = 0;
    /* 95 */ virtual HRESULT terminate() = 0;
    /* 96 */ virtual int MAPI_mapPart(int ignored, short part, int* err) = 0;
    /* 97 */ virtual quint32 MAPI_blockInfo(int block, quint8* flags, const quint8** flagList) = 0;
    /* 98 */ virtual quint32 MAPI_byteAt(int index, const quint8* bytes) = 0;
    /* 99 */ virtual HRESULT MAPI_blockParamAddress(int block, int n, quint8 address[3]) = 0;
};

static_assert(sizeof(IMemAPI::TSingleAddress) == 10, "an address record is five 16-bit fields");
