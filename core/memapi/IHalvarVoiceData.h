#pragma once

// What the editor add-ons ask of the voice document beside the memory API's
// parameter-by-parameter operations: banks and voices of the library, the
// edit buffer, compare and monitor modes, the clipboard, import files, the
// edit voice name, plug-in boards and their native-parameter dialogs.
// Reached from the memory API's document object by a checked cast. Bank and
// voice numbers count from 0. The order of the operations is fixed: add-ons
// built apart from the core call them through this table.

#include <QByteArray>
#include <QObject>
#include <QString>

class IClientServices;
class QWidget;

class IHalvarVoiceData {
public:
    // An opened import file; the caller closes it with closeImportFile.
    using ImportFile = void*;

    /* 0 */ virtual ImportFile loadImportFile(QString path) = 0;
    /* 1 */ virtual void closeImportFile(ImportFile file) = 0;
    /* 2 */ virtual bool copyToMainVoices(ImportFile file, short srcBank, short srcVoice, short dstBank,
                                          short dstVoice, bool notify) = 0;
    /* 3 */ virtual QString importBankName(ImportFile file, short bank) = 0;
    /* 4 */ virtual int importBankType(ImportFile file, short bank) = 0;
    // Empty for a voice without a name; null only past the bank's end.
    /* 5 */ virtual QString importVoiceName(ImportFile file, short bank, short voice) = 0;
    /* 6 */ virtual QString bankName(short bank) = 0;
    /* 7 */ virtual int bankType(short bank) = 0;
    /* 8 */ virtual QString shortBankName(int msb, int lsb) = 0;
    /* 9 */ virtual bool isBankEditable(short bank) = 0;
    /* 10 */ virtual QString nthDisplayBank(short n, short& bank, short& msb, short& lsb) = 0;
    /* 11 */ virtual QString voiceName(short bank, short voice) = 0;
    /* 12 */ virtual QString voiceNameCategory(short bank, short voice, QString& category) = 0;
    /* 13 */ virtual void setVoiceName(short bank, short voice, const QString& name) = 0;
    /* 14 */ virtual bool initVoice(short bank, short voice) = 0;
    /* 15 */ virtual bool loadToEditBuffer(short bank, short voice, bool transmit) = 0;
    /* 16 */ virtual bool storeEditBuffer(short bank, short voice) = 0;
    /* 17 */ virtual void setCompareMode(bool on) = 0;
    /* 18 */ virtual bool compareMode() = 0;
    /* 19 */ virtual void setMonitorMode(bool on) = 0;
    /* 20 */ virtual bool monitorMode() const = 0;
    /* 21 */ virtual bool copyToClipboard(short bank, short first, short last, ImportFile file) = 0;
    /* 22 */ virtual bool pasteFromClipboard(short bank, short voice) = 0;
    /* 23 */ virtual bool moveVoices(short bank, short first, short last, short dest) = 0;
    // The auditions answer false when the voice does not go out (its data
    // cannot be sent as a dump, or there is nothing to send): no progress
    // will come.
    /* 24 */ virtual bool monitorImportVoice(ImportFile file, short bank, short voice) = 0;
    /* 25 */ virtual bool monitorVoice(short bank, short voice) = 0;
    /* 26 */ virtual bool monitorEditBuffVoice(short bank, short voice) = 0;
    /* 27 */ virtual void getEditBufferVoice(short& bank, short& voice, bool& notStored) = 0;
    /* 28 */ virtual void setCurrDrumKeyChannel(int channel) = 0;
    /* 29 */ virtual int getCurrDrumKeyChannel() const = 0;
    /* 30 */ virtual bool isEditBufferDirty() const = 0;
    /* 31 */ virtual void setEditBufferDirty(bool dirty) = 0;
    /* 32 */ virtual bool isVoiceLibraryDirty() const = 0;
    /* 33 */ virtual void setVoiceLibraryDirty(bool dirty) = 0;
    /* 34 */ virtual bool isDocDirty() const = 0;
    /* 35 */ virtual void setDocDirty(bool dirty) = 0;
    /* 36 */ virtual bool canPasteFromClipboard(short bank, short voice) = 0;
    /* 37 */ virtual QString getEditVoiceName() = 0;
    /* 38 */ virtual void setEditVoiceName(const QString& name, int kind) = 0;
    /* 39 */ virtual void getEditVoiceType(int& kind, QString& kindName) = 0;
    /* 40 */ virtual void ObserveEditVoiceName() = 0;
    /* 41 */ virtual void setCurrentFileName(const QString& name) = 0;
    /* 42 */ virtual const QString& getCurrentFileName() const = 0;
    /* 43 */ virtual bool getVoiceData(short bank, short first, short last, QByteArray& out) = 0;
    // False when the document took none of the image.
    /* 44 */ virtual bool setVoiceData(short bank, short voice, const QByteArray& in) = 0;
    /* 45 */ virtual void selectPluginBoard(int board, bool check) = 0;
    /* 46 */ virtual void initPluginBoardData() = 0;
    /* 47 */ virtual void setPluginBoardCheck(bool check) = 0;
    /* 48 */ virtual void NP_editorClosing(const QString& board) = 0;
    /* 49 */ virtual void NP_setCurrentNativeParamsEditor(const QString& board, QWidget* editor) = 0;
    /* 50 */ virtual bool NP_anyPluginNativeParamsDialogsOpen() = 0;
    /* 51 */ virtual QWidget* NP_closeAllButOneNativeParamsDialog(const QString& board, bool all,
                                                                  IClientServices* services) = 0;
    /* 52 */ virtual bool setMonitorVoice(int bank, int voice, ImportFile file, bool force) = 0;
    /* 53 */ virtual void getMonitorVoice(int& bank, int& voice, ImportFile& file) = 0;
    /* 54 */ virtual void flush(bool full) = 0;
    /* 55 */ virtual void suppressMIDI(bool on) = 0;
    /* 56 */ virtual void stopBulkRequest() = 0;
    /* 57 */ virtual QString voiceNameAndCategory(short msb, short lsb, short voice, QString& category) = 0;
    // True when the opened file's bytes are of a sibling kind whose waves,
    // levels and envelope times are converted by approximate tables (hq4,
    // hq5, hq6 by content); false for other files and for null.
    /* 58 */ virtual bool importIsApproximate(ImportFile file) = 0;

protected:
    ~IHalvarVoiceData() = default;
};

Q_DECLARE_INTERFACE(IHalvarVoiceData, "Corliss.IHalvarVoiceData/1.0")
