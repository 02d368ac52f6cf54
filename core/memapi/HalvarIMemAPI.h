#pragma once

// The memory-API object of one document: the road from every control,
// editor and the component server into the parameter model. It maps the
// framework's (block, param, channel) onto the instrument's (high, low,
// middle), resolves named addresses, binds controls, carries MIDI traffic
// through the two port pairs, keeps the component's state in the host's
// project and runs the host's recalls.

#include <StdIMemAPI.h>

#include <corliss_export.h>

#include <QPointer>
#include <QString>
#include <QUuid>

#include <atomic>

class CSynthMemory;
class HalvarIMemAPIQObject;
namespace NS_Utilities {
class TDocuSaveLoad;
}
class QObject;
class QTranslator;
class RecallLogic;
class TMIDIProxyInOut;

// The host event of a changed remote port assignment.
// {A7229B22-F1A1-11D6-92D6-00B0D0D2CEA4}
constexpr GUID GUID_RemotePortsChanged = {0xA7229B22, 0xF1A1, 0x11D6, {0x92, 0xD6, 0x00, 0xB0, 0xD0, 0xD2, 0xCE, 0xA4}};
// The host's remote port assignment. {A7229B21-F1A1-11D6-92D6-00B0D0D2CEA4}
constexpr GUID GUID_RemotePortAssignment = {0xA7229B21, 0xF1A1, 0x11D6, {0x92, 0xD6, 0x00, 0xB0, 0xD0, 0xD2, 0xCE, 0xA4}};
// The host's remote enable. {974AA6F3-A2A0-4CCD-B834-DCC13D13F975}
constexpr GUID GUID_RemoteEnable = {0x974AA6F3, 0xA2A0, 0x4CCD, {0xB8, 0x34, 0xDC, 0xC1, 0x3D, 0x13, 0xF9, 0x75}};

class CORLISS_EXPORT HalvarIMemAPI : public StdIMemAPI {
public:
    // Preference numbers of the host's preference store.
    enum Pref {
        kPrefDevice = 0,
        kPrefInGuid = 8,
        kPrefOutGuid = 9,
        kPrefInName = 11,
        kPrefOutName = 12,
        kPrefRemoteInGuid = 512,
        kPrefRemoteOutGuid = 513,
        kPrefRemoteInName = 514,
        kPrefRemoteOutName = 515,
        kPrefTransmitInterval = 516,
        kPrefPresetsLoaded = 518,
        kPrefMidiChannel = 519
    };

    HalvarIMemAPI();

    // Builds the parts: translator, framework, facade (from the module
    // folder, or below dataFolder when given), document, recall sequencer.
    void createCore(const QString& dataFolder = QString());

    // 0 QueryInterface, 1 AddRef and 2 Release are the framework's: IUnknown
    // and IMemAPI, an atomic count, and the last Release frees the object.
    /* 14 */ HRESULT MAPI_startRecall(int ignored, quint8 mode, quint32 item, void* callback) override;
    /* 15 */ HRESULT MAPI_recallItems(int* first, BSTR* items, quint32* a, quint8* b, quint32* portCount) override;
    /* 16 */ HRESULT MAPI_cancelRecall() override;
    /* 23 */ HRESULT MAPI_reserved23() override;
    /* 24 */ HRESULT MAPI_reserved24() override;
    /* 25 */ short MAPI_numBlocks(int* err) override;
    /* 26 */ int MAPI_blockParamCount(short block, int* err) override;
    /* 27 */ short MAPI_blockLimit(short block, int* err) override;
    /* 28 */ HRESULT MAPI_reserved28() override;
    /* 29 */ HRESULT MAPI_reserved29() override;
    /* 30 */ HRESULT MAPI_reserved30() override;
    /* 34 */ int MAPI_defaultValue(int block, int param, int channel, int kind, int* err) override;
    /* 35 */ int MAPI_minValue(int block, int param, int channel, int* err) override;
    /* 36 */ int MAPI_maxValue(int block, int param, int channel, int* err) override;
    /* 37 */ int MAPI_getValue(int block, int param, int channel, int ignored, int* err) override;
    /* 38 */ HRESULT MAPI_setValue(int block, int param, int channel, int value, quint32 flags, int notify) override;
    /* 39 */ quint32 MAPI_undoFlags(int* err) override;
    /* 40 */ quint32 MAPI_remoteChangeFlag(int* err) override;
    /* 41 */ quint32 MAPI_internalChangeFlag(int* err) override;
    /* 42 */ HRESULT MAPI_resolveNamedAddress(TAddressList* list, const QString& namedAddress) override;
    /* 43 */ HRESULT MAPI_connectProxy(TMemProxy* proxy, int channel) override;
    /* 44 */ HRESULT MAPI_connectEditor(QObject* editor, int channel) override;
    /* 48 */ HRESULT MAPI_reserved48() override;
    /* 51 */ HRESULT MAPI_sendMIDI(const quint8* data, quint32 length) override;
    /* 52 */ HRESULT MAPI_receiveMIDI(const quint8* data, quint32 length, quint8 addF0, bool remote) override;
    /* 53 */ HRESULT MAPI_attachMIDIPorts(TMIDIProxyInOut* port, IPrefsQuery* prefs, quint32 pair,
                                          IClientServices* services) override;
    /* 56 */ TMIDIProxyInOut* MAPI_midiPort(int pair) override;
    /* 57 */ int MAPI_numMIDIPorts() override;
    /* 60 */ HRESULT MAPI_reserved60() override;
    /* 61 */ HRESULT MAPI_reserved61() override;
    /* 62 */ HRESULT MAPI_testBlockFlag(short block, short index, int ignored, quint32 mask) override;
    /* 63 */ int MAPI_reserved63(int tableId, float number, int* err) override;
    /* 64 */ HRESULT MAPI_valueText(short channel, int table, QString* text, QPixmap* image, int value, int flag,
                                   short block, short param) override;
    /* 65 */ int MAPI_sampleRate(int* err) override;
    /* 66 */ HRESULT MAPI_reserved66(int* value, int block, int param, int position) override;
    /* 67 */ HRESULT MAPI_reserved67(int* position, int block, int param, int value) override;
    /* 68 */ HRESULT MAPI_reserved68() override;
    /* 69 */ HRESULT MAPI_lookupNamedAddress(TNamedAddressEntry* entries) override;
    /* 70 */ HRESULT MAPI_reserved70() override;
    /* 72 */ HRESULT MAPI_reserved72() override;
    /* 73 */ bool MAPI_paramInfo(int block, int param, int channel, void* info) override;
    /* 77 */ HRESULT MAPI_notify(const GUID& event) override;
    /* 78 */ HRESULT MAPI_saveViaStream(QDataStream& stream) override;
    /* 79 */ HRESULT MAPI_loadViaStream(QDataStream& stream) override;
    /* 80 */ HRESULT MAPI_parameterState(int block, int param, int channel, bool* available, bool* editable) override;
    /* 81 */ HRESULT MAPI_saveToIStream(IStream* stream) override;
    /* 82 */ HRESULT MAPI_loadFromIStream(IStream* stream) override;
    /* 83 */ HRESULT MAPI_receivePortMIDI(int port, const quint8* data, quint32 length, quint8 addF0,
                                          bool remote) override;
    /* 84 */ HRESULT MAPI_readSettings() override;
    /* 91 */ HRESULT MAPI_runInGuiThread(quint32 code) override;
    /* 92 */ ~HalvarIMemAPI() override;
    /* 96 */ int MAPI_mapPart(int ignored, short part, int* err) override;
    /* 97 */ quint32 MAPI_blockInfo(int block, quint8* flags, const quint8** flagList) override;
    /* 98 */ quint32 MAPI_byteAt(int index, const quint8* bytes) override;
    /* 99 */ HRESULT MAPI_blockParamAddress(int block, int n, quint8 address[3]) override;

    // --- the core's own operations ---

    CSynthMemory* synth() const { return m_synth; }
    RecallLogic* recall() const { return m_recall; }
    HalvarIMemAPIQObject* document() const { return m_document; }
    TMIDIProxyInOut* remotePort() const { return m_remotePort; }

    // A new document: the memory map again and both port pairs re-attached.
    void resetDocument();
    // Every registered observer re-reads its value; only on the GUI thread.
    void notifyAllObservers();
    void updateRemotePorts();
    // The host event's GUI-thread half: remote available, ports again.
    void remotePortsChanged();
    // The name of the port with that identity in the transport's list of
    // the direction, or a null string.
    QString portName(const QUuid& id, bool output, TMIDIProxyInOut* port);

protected:
    MemAPITask* createTask() override;

private:
    enum ConnectKind { kBlockSignals = 0, kUnblockAndProcess = 1, kConnect = 2, kProcess = 3 };
    void connectObject(int kind, QObject* object, int channel);
    // Stops the task, then frees every part; run by the destructor.
    void shutdown();
    bool closing();

    IUnknown* m_outer = nullptr; // aggregation is not offered; stays null
    CSynthMemory* m_synth = nullptr;
    TMIDIProxyInOut* m_remotePort = nullptr;
    IPrefsQuery* m_prefs = nullptr;
    RecallLogic* m_recall = nullptr;
    QTranslator* m_translator = nullptr;
    HalvarIMemAPIQObject* m_document = nullptr;
    bool m_namedMapHeld = false;
    // The save-load side of the document object, found once per object: a
    // knob write marks it dirty without a cast each time.
    NS_Utilities::TDocuSaveLoad* saveLoadDocument();
    // A window is putting the loaded voice's values back (see the .cpp).
    bool windowRereadingVoice() const;
    QPointer<QObject> m_saveLoadOwner;
    NS_Utilities::TDocuSaveLoad* m_saveLoad = nullptr;
};
