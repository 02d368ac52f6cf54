/*
 * Plays the voice document for the window tests with no file or instrument behind it. Bank and
 * voice queries are answered from public lists that a test may replace before it drives a window.
 * Loading hands out made-up handles and notes them in opened, and closing notes them in closed, so
 * a test can compare the two. The monitor place given to setMonitorVoice is what getMonitorVoice
 * reads back, while the editing operations do nothing or report failure. StandInMemAPI carries the
 * document to a window through setMemAPI.
 */
#pragma once

// A voice document of a bank layout the test chooses, behind a memory API
// of its own: what the import window lists, which import files it closes,
// and what the monitor window asks of the document.

#include <IHalvarVoiceData.h>
#include <MapMemAPI.h>

#include <QList>
#include <QObject>
#include <QStringList>

// QObject has to be the first base for moc, and Q_INTERFACES lets qobject_cast find the voice
// interface from the plain QObject pointer that StandInMemAPI passes on.
class StandInDocument : public QObject, public IHalvarVoiceData {
    Q_OBJECT
    Q_INTERFACES(IHalvarVoiceData)
public:
    // Bank names; banks marked editable are the file's banks.
    QStringList banks{QStringLiteral("User A"), QStringLiteral("User B"), QStringLiteral("Preset A")};
    // Runs parallel to banks: the bank number is checked against banks.size() only, so a test that
    // lengthens banks must lengthen this list as well.
    QList<bool> editable{true, true, false};
    QList<ImportFile> opened;
    QList<ImportFile> closed;
    // Handles are counted up and not dereferenced here: the first file gets 0x1000, the second
    // 0x1001. Starting above zero keeps them apart from the null of a failed load.
    quintptr nextHandle = 0x1000;
    // The next file loaded was converted approximately.
    bool nextApproximate = false;
    // Kept per handle at load time, so a later change of nextApproximate leaves files already
    // loaded as they were.
    QList<ImportFile> approximate;
    // Whether a library voice asked for monitoring goes out, and how often
    // the document was asked to stop its bulk transfer.
    bool monitorSends = false;
    int stops = 0;

    ImportFile loadImportFile(QString path) override
    {
        // A path with "missing" in it fails before a handle is taken, so neither opened nor
        // approximate gets an entry.
        if (path.contains(QLatin1String("missing")))
            return nullptr;
        auto* f = reinterpret_cast<ImportFile>(nextHandle++);
        opened << f;
        if (nextApproximate)
            approximate << f;
        return f;
    }
    // The handle stays in opened, and closing it twice would show as two entries here.
    void closeImportFile(ImportFile file) override { closed << file; }
    bool copyToMainVoices(ImportFile, short, short, short, short, bool) override { return false; }
    QString importBankName(ImportFile, short bank) override
    {
        // A bank out of range and a bank that is not editable both give an empty name. With the
        // default lists bank 2 is nameless here, while bankName(2) still says "Preset A".
        return bank >= 0 && bank < banks.size() && editable[bank] ? banks[bank] : QString();
    }
    int importBankType(ImportFile, short bank) override { return bank >= 0 && bank < banks.size() ? 0 : -1; }
    QString importVoiceName(ImportFile file, short bank, short voice) override
    {
        // Each bank has voices 0 to 2, whatever the file; voice 3 or a null file gives an empty
        // name. Bank 1, voice 0 reads "B1 V0".
        return file && voice < 3 ? QStringLiteral("B%1 V%2").arg(bank).arg(voice) : QString();
    }
    QString bankName(short bank) override { return bank >= 0 && bank < banks.size() ? banks[bank] : QString(); }
    int bankType(short) override { return 0; }
    QString shortBankName(int, int) override { return {}; }
    bool isBankEditable(short bank) override { return bank >= 0 && bank < banks.size() && editable[bank]; }
    QString nthDisplayBank(short, short&, short&, short&) override { return {}; }
    QString voiceName(short, short) override { return {}; }
    QString voiceNameCategory(short, short, QString&) override { return {}; }
    void setVoiceName(short, short, const QString&) override {}
    bool initVoice(short, short) override { return false; }
    bool loadToEditBuffer(short, short, bool) override { return false; }
    bool storeEditBuffer(short, short) override { return false; }
    void setCompareMode(bool) override {}
    bool compareMode() override { return false; }
    void setMonitorMode(bool) override {}
    bool monitorMode() const override { return false; }
    bool copyToClipboard(short, short, short, ImportFile) override { return false; }
    bool pasteFromClipboard(short, short) override { return false; }
    bool moveVoices(short, short, short, short) override { return false; }
    bool monitorImportVoice(ImportFile, short, short) override { return false; }
    // Nothing is transferred, so a test that sets monitorSends has to emit bulkProgressChanged
    // itself.
    bool monitorVoice(short, short) override { return monitorSends; }
    bool monitorEditBuffVoice(short, short) override { return false; }
    void getEditBufferVoice(short& bank, short& voice, bool& notStored) override
    {
        bank = 0;
        voice = 0;
        // Says that the edit buffer came from no library place, so the zeros above name no real
        // voice.
        notStored = true;
    }
    void setCurrDrumKeyChannel(int) override {}
    int getCurrDrumKeyChannel() const override { return 0; }
    bool isEditBufferDirty() const override { return false; }
    void setEditBufferDirty(bool) override {}
    bool isVoiceLibraryDirty() const override { return false; }
    void setVoiceLibraryDirty(bool) override {}
    bool isDocDirty() const override { return false; }
    void setDocDirty(bool) override {}
    bool canPasteFromClipboard(short, short) override { return false; }
    QString getEditVoiceName() override { return {}; }
    void setEditVoiceName(const QString&, int) override {}
    void getEditVoiceType(int& kind, QString& kindName) override
    {
        kind = 0;
        kindName = QStringLiteral("Normal");
    }
    void ObserveEditVoiceName() override {}
    void setCurrentFileName(const QString& name) override { m_fileName = name; }
    const QString& getCurrentFileName() const override { return m_fileName; }
    bool getVoiceData(short, short, short, QByteArray&) override { return false; }
    bool setVoiceData(short, short, const QByteArray&) override { return false; }
    void selectPluginBoard(int, bool) override {}
    void initPluginBoardData() override {}
    void setPluginBoardCheck(bool) override {}
    void NP_editorClosing(const QString&) override {}
    void NP_setCurrentNativeParamsEditor(const QString&, QWidget*) override {}
    bool NP_anyPluginNativeParamsDialogsOpen() override { return false; }
    QWidget* NP_closeAllButOneNativeParamsDialog(const QString&, bool, IClientServices*) override { return nullptr; }
    bool setMonitorVoice(int bank, int voice, ImportFile file, bool) override
    {
        m_monitor = {bank, voice, file};
        // Bank -2 is answered with false but has been stored all the same, so getMonitorVoice
        // gives -2 back afterwards.
        return bank != -2;
    }
    void getMonitorVoice(int& bank, int& voice, ImportFile& file) override
    {
        bank = m_monitor.bank;
        voice = m_monitor.voice;
        file = m_monitor.file;
    }
    void flush(bool) override {}
    void suppressMIDI(bool) override {}
    void stopBulkRequest() override { ++stops; }
    QString voiceNameAndCategory(short, short, short, QString&) override { return {}; }
    bool importIsApproximate(ImportFile file) override { return approximate.contains(file); }

signals:
    // No method of this class emits it; a test does, to play the course of a transfer.
    void bulkProgressChanged(int percent);

private:
    // Until setMonitorVoice is first called the place reads as bank -1, voice 0 and no file.
    struct Monitor {
        int bank = -1;
        int voice = 0;
        ImportFile file = nullptr;
    } m_monitor;
    QString m_fileName;
};

// A memory API whose document is the stand-in.
class StandInMemAPI : public MapMemAPI {
public:
    // The tests hold the document as a member or a local variable and let go of this object with
    // Release(), so the document has to outlive it.
    explicit StandInMemAPI(QObject* document) { setDocument(document); }
};
