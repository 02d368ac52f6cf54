#pragma once

// The one way from the memory API, the document and the recall sequencer
// into the parameter model. It owns the parameter controller (and through
// it the memory blocks, voice memory, bulk engine and plug-in boards) and
// the bank table, and translates: integer values to and from the
// instrument's raw bytes, voice and bank numbers to texts, document actions
// to controller, voice-memory and bulk-engine calls. The four plug-in board
// selection parameters are mapped inside the value operations. Until the
// memory map has loaded once, every operation answers its failure value.

#include "CPrmCtrl.h"
#include "CVoiceBanks.h"
#include "LibraryShortfall.h"

#include <com/com.h>
#include <corliss_export.h>

#include <QByteArray>
#include <QDataStream>
#include <QMutex>
#include <QRecursiveMutex>
#include <QString>

#include <cstdint>
#include <memory>

class CLibraryFile;
class IMemAPI;
class IRemoteVoiceBanks;
class IStream;
class QObject;

// Where the core library lies; every data path starts there.
CORLISS_EXPORT QString moduleFolder();
CORLISS_EXPORT void trimTrailingSpaces(QString& s);

class CORLISS_EXPORT CSynthMemory {
public:
    // Creates the memory map at once from the module folder's data.
    explicit CSynthMemory(IMemAPI* owner);
    // The same with the data looked for below another folder.
    CSynthMemory(IMemAPI* owner, const QString& folder);
    virtual ~CSynthMemory();
    CSynthMemory(const CSynthMemory&) = delete;
    CSynthMemory& operator=(const CSynthMemory&) = delete;

    int rememberedEditKind = -1;
    CVoiceBanks voiceBanks;
    bool compareMode = false;

    bool isReady() const { return m_ready; }
    CPrmCtrl* controller() const { return m_ctrl.get(); }
    CPrmCtrl* transferController() const { return m_transferCtrl; }

    // --- life cycle, session stream and library files ---

    void createMemoryMap();
    bool saveViaStream(QDataStream& s);
    bool loadViaStream(QDataStream& s);
    bool loadFromIStream(IStream* s);
    bool openLibraryFile(const QString& path);
    // What the last opened library file was too short to hold.
    const LibraryShortfall& openShortfall() const { return m_openShortfall; }
    bool saveLibraryFile(const QString& path);
    CLibraryFile* openImportFile(const QString& path);

    // --- blocks and addresses ---

    static unsigned int bytesToValue(int n, const uint8_t* bytes);
    bool isValidAddress(unsigned int high, uint8_t middle, uint8_t low, uint8_t size) const;
    int blockCount() const;
    int blockParamCount(int block) const;
    int blockParamFlags(int block, int index) const;
    unsigned int blockInfo(int block, unsigned int* firstByte, const uint8_t** flagList) const;
    bool blockParamAdrs(int block, int n, uint8_t adrs[3]) const;
    static unsigned int byteAt(int i, const uint8_t* bytes) { return bytes[i]; }

    // --- values ---

    unsigned int readValue(uint8_t high, uint8_t middle, uint8_t low) const;
    int paramValue(int high, unsigned int middle, unsigned int low) const;
    int paramMin(int high, int middle, int low) const;
    int paramMax(int high, int middle, unsigned int low) const;
    bool paramValueText(int high, int middle, unsigned int low, QString& out, unsigned int value) const;
    bool setParamValue(int high, unsigned int middle, unsigned int low, unsigned int value, unsigned int flags);
    bool writeRawValue(uint8_t high, uint8_t middle, uint8_t low, unsigned int value, unsigned int flags);
    bool paramNameText(int high, uint8_t middle, int low, QString& out) const;
    bool paramState(int high, unsigned int middle, int low, uint8_t* available, uint8_t* compare) const;

    // --- texts ---

    void voiceNumberText(int unused, unsigned int number, unsigned int msb, unsigned int lsb, QString& out) const;
    void partVoiceNumberText(uint8_t part, unsigned int number, QString& out) const;
    void partVoiceNameText(uint8_t part, unsigned int number, QString& out) const;
    void partBankShortName(uint8_t part, QString& out) const;
    void partBankTableID(uint8_t part, unsigned int* id) const;
    bool bulkRequestName(int i, QString& out) const;
    bool bulkOutItemName(int i, QString& out) const;
    bool voiceName(int bank, int voice, QString& out) const;
    bool voiceNameCategory(int bank, int voice, QString& name, QString& category) const;
    bool shortBankName(int msb, int lsb, QString& out) const;
    bool nthDisplayBank(short n, QString& text, unsigned int& type, unsigned int& msb, unsigned int& lsb,
                        unsigned int& table) const;
    bool bankName(int bank, QString& out) const;
    int bankType(int bank) const;
    bool isBankEditable(int bank) const;

    // --- voices ---

    void setVoiceName(unsigned short bank, unsigned short voice, const QString& name);
    bool loadToEditBuffer(unsigned short bank, unsigned short voice);
    bool storeEditBuffer(unsigned short bank, unsigned short voice);
    bool moveVoices(short bank, short first, short last, short dest);
    bool copyVoices(short bank, short first, short last, QByteArray& out) const;
    bool pasteVoices(unsigned short bank, unsigned short voice, const QByteArray& in);
    bool initVoice(unsigned short bank, unsigned short voice);
    uint8_t* bankVoiceData(unsigned short bank, unsigned int* voiceSize);
    void getVoiceParameterData();
    void resetVoiceParameterData();
    void deleteVoiceParameterData();

    // --- bulk transfers ---

    int requestPresetVoiceBulk(QObject* receiver, int arg);
    void requestMultiBulk(QObject* receiver, int arg);
    void requestCurrentVoiceBulk(QObject* receiver, int arg);
    void requestUserVoiceBulk(int bank, QObject* receiver, int arg);
    void stopBulkRequest();
    void receiveSysEx(const uint8_t* data, unsigned int len, bool addF0);
    int sendMultiBulk(QObject* receiver);
    void sendUserVoiceBulk(int bank, QObject* receiver);
    void sendBulkHeader();
    void sendBulkFooter(QObject* receiver);
    void requestIdentity(QObject* receiver);
    bool bulkSendStep();
    void sendCurrentVoice(QObject* receiver);
    // Sends a voice of an import file (anything with the library file's
    // voice-layout queries) for audition. The three auditions answer false
    // when nothing goes out.
    template <class ImportFile>
    bool monitorImportVoice(ImportFile* file, unsigned short bank, unsigned short voice, QObject* receiver);
    bool monitorVoice(unsigned short bank, unsigned short voice, QObject* receiver);
    bool monitorEditBuffVoice(QObject* receiver, short bank);
    int sendProgress() const;

    // --- MIDI, host and remote control ---

    void setMidiChannel(uint8_t ch);
    bool setThruPort(IUnknown* host, bool suppress);
    // Remote-control input, behind the controller's remote-control gate:
    // the address (high, middle, low) of the parameter the message changed,
    // or null (always null while the gate is shut).
    const uint8_t* receiveRemoteMessage(const uint8_t* data, int len, void* context);
    void connectOpenGuiWindow(QObject* receiver, const char* member);

    // The host's MIDI-thru setting.
    static const GUID kThruSetting;

private:
    // The edit-buffer part of the session stream, restored by its kind.
    bool restoreEditBufferOfKind(qint32 kind, const QByteArray& edit);
    // The board number (1-based) the stored board code names, 0 for none.
    int selectedBoard() const;
    int boardParamValue(int low, int middle) const;
    bool isBoardParam(int high, int middle, int low) const;
    // Sends the current board's native block as one dump.
    void sendBoardNativeBlock();
    bool prmInfo(uint8_t high, uint8_t middle, uint8_t low, PRM_INFO* out) const;
    void connectReceive(QObject* receiver);
    void connectSendProgress(QObject* receiver);
    void startTransfer(QObject* receiver);

    std::unique_ptr<CPrmCtrl> m_ctrl;
    LibraryShortfall m_openShortfall;
    CPrmCtrl* m_transferCtrl = nullptr;
    IMemAPI* m_owner;
    QString m_folder; // empty: the module folder
    bool m_ready = false;
    // Recursive: the send step's progress signal reaches the document, whose
    // stop at 100 percent takes this lock again on the same thread.
    QRecursiveMutex m_mutex;
    bool m_thruSuppressed = false;
    // The remote control's view of the bank table, linked at memory-map
    // creation while the remote-control gate is open.
    std::unique_ptr<IRemoteVoiceBanks> m_remoteBanks;
    uint8_t m_savedThruSetting[12] = {};
};

template <class ImportFile>
bool CSynthMemory::monitorImportVoice(ImportFile* file, unsigned short bank, unsigned short voice,
                                      QObject* receiver)
{
    if (!m_ready)
        return false;
    startTransfer(receiver);
    return m_ctrl->bulk().sendImportVoiceBulk(file, bank, voice);
}
