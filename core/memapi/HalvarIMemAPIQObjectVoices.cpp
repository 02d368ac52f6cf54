// The voice clipboard image and import files of the document: copying a
// range of voices to the clipboard and back (also across editor instances),
// reading the voices of files written by sibling editors, and opening such
// a file as the library.

#include "HalvarIMemAPIQObject.h"

#include "CLibraryFile.h"
#include "CSynthMemory.h"
#include "CVceMem.h"
#include "HalvarIMemAPI.h"

#include <winui/winui.h>

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMimeData>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <vector>

namespace {

const QString kMimeType = QStringLiteral("application/x-velmor-halvar-editor-2");

constexpr int kSlots = 7;
// Voices per bank slot: one row per sibling file type, then this model.
constexpr int kSlotVoices[6][kSlots] = {
    {128, 0, 0, 16, 64, 64, 64},    // type 0
    {128, 0, 0, 16, 64, 64, 64},    // type 1
    {128, 128, 0, 32, 64, 64, 0},   // type 2
    {128, 128, 0, 32, 64, 64, 64},  // type 3
    {128, 128, 128, 32, 64, 64, 0}, // type 4
    {128, 128, 0, 32, 64, 64, 64},  // this model
};
constexpr int kThisModel = 5;
// Sibling kinds whose long wave, level and time tables are known only in
// part: their conversion is approximate.
constexpr int kHq6Type = 0;
constexpr int kHq5Type = 1;
constexpr int kHq4Type = 2;

QClipboard* clipboard()
{
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? QGuiApplication::clipboard() : nullptr;
}

CLibraryFile* libraryFile(IHalvarVoiceData::ImportFile file)
{
    return static_cast<CLibraryFile*>(file);
}

} // namespace

void HalvarIMemAPIQObject::errorBox(const QString& text)
{
    WinUI::messageBox(topLevelWidget(), QMessageBox::Information,
                      QCoreApplication::translate("@default", "Corliss Editor"), text, QMessageBox::Ok);
}

// ---- the image ------------------------------------------------------------------

bool HalvarIMemAPIQObject::getVoiceData(short bank, short first, short last, QByteArray& out)
{
    CSynthMemory* synth = memory();
    return synth && synth->copyVoices(bank, first, last, out);
}

bool HalvarIMemAPIQObject::setVoiceData(short bank, short voice, const QByteArray& in)
{
    CSynthMemory* synth = memory();
    return synth && synth->pasteVoices(static_cast<unsigned short>(bank), static_cast<unsigned short>(voice), in);
}

// ---- the clipboard --------------------------------------------------------------

bool HalvarIMemAPIQObject::clipboardCopy(short bank, short first, short last)
{
    QClipboard* board = clipboard();
    CSynthMemory* synth = memory();
    if (!board || first < 0 || last < 0 || !synth)
        return false;
    QByteArray image;
    if (!synth->copyVoices(bank, first, last, image))
        return false;
    auto* data = new QMimeData;
    data->setData(kMimeType, image);
    board->setMimeData(data, QClipboard::Clipboard);
    return true;
}

bool HalvarIMemAPIQObject::copyToClipboard(short bank, short first, short last, ImportFile file)
{
    CSynthMemory* synth = memory();
    if (!synth || first < 0 || last < 0)
        return false;
    if (!file) {
        clipboardCopy(bank, first, last);
        return true;
    }
    // The import file's voices go through the library's own slots, which
    // get their voices back afterwards.
    CPrmCtrl* ctrl = synth->controller();
    std::vector<QByteArray> saved;
    for (int v = first; v <= last; ++v) {
        uint32_t size = 0;
        const uint8_t* p = ctrl->voiceData(bank, v, &size);
        saved.push_back(p ? QByteArray(reinterpret_cast<const char*>(p), static_cast<int>(size)) : QByteArray());
        copyToMainVoices(file, bank, static_cast<short>(v), bank, static_cast<short>(v), true);
    }
    clipboardCopy(bank, first, last);
    for (int v = first; v <= last; ++v) {
        const QByteArray& copy = saved[static_cast<std::size_t>(v - first)];
        uint32_t size = 0;
        if (uint8_t* p = ctrl->voiceData(bank, v, &size); p && !copy.isEmpty())
            std::memcpy(p, copy.constData(), std::min<std::size_t>(size, static_cast<std::size_t>(copy.size())));
    }
    return true;
}

bool HalvarIMemAPIQObject::canPasteFromClipboard(short bank, short)
{
    if (!isBankEditable(bank))
        return false;
    QClipboard* board = clipboard();
    const QMimeData* data = board ? board->mimeData(QClipboard::Clipboard) : nullptr;
    if (!data || !data->hasFormat(kMimeType))
        return false;
    const QByteArray image = data->data(kMimeType);
    if (image.size() <= 1)
        return false;
    return bankType(static_cast<uint8_t>(image.at(1))) == bankType(bank);
}

bool HalvarIMemAPIQObject::pasteFromClipboard(short bank, short voice)
{
    QClipboard* board = clipboard();
    CSynthMemory* synth = memory();
    if (!board || !synth || !isBankEditable(bank))
        return false;
    const QMimeData* data = board->mimeData(QClipboard::Clipboard);
    if (!data || !data->hasFormat(kMimeType))
        return false;
    return synth->pasteVoices(static_cast<unsigned short>(bank), static_cast<unsigned short>(voice),
                              data->data(kMimeType));
}

// ---- import files ---------------------------------------------------------------

IHalvarVoiceData::ImportFile HalvarIMemAPIQObject::loadImportFile(QString path)
{
    const int type = CLibraryFile::fileTypeOfName(path);
    if (type < 0 || type > 5) {
        errorBox(QCoreApplication::translate("@default", "Error opening file"));
        return nullptr;
    }
    CSynthMemory* synth = memory();
    if (!synth)
        return nullptr;
    CLibraryFile* file = synth->openImportFile(path);
    if (!file) {
        errorBox(QCoreApplication::translate("@default", "Error opening file"));
        return nullptr;
    }
    // The kind is the one its bytes were converted from: a file's name can
    // claim another, and its banks would then be filled over.
    const int kind = file->contentType();
    if (kind >= 0 && kind < kThisModel)
        fillMissingImportVoices(file, kind);
    return file;
}

bool HalvarIMemAPIQObject::importIsApproximate(ImportFile file)
{
    const CLibraryFile* f = libraryFile(file);
    const int kind = f ? f->contentType() : -1;
    return kind == kHq6Type || kind == kHq5Type || kind == kHq4Type;
}

void HalvarIMemAPIQObject::fillMissingImportVoices(CLibraryFile* file, int type)
{
    CSynthMemory* synth = memory();
    if (!synth || !file)
        return;
    int bank = 0;
    for (int slot = 0; slot < kSlots; ++slot) {
        const int count = kSlotVoices[kThisModel][slot];
        if (count == 0)
            continue;
        unsigned int size = 0;
        const uint8_t* templ = synth->bankVoiceData(static_cast<unsigned short>(bank), &size);
        const QByteArray name = templateDirectoryRecord(file, bank, templ, size);
        for (int v = kSlotVoices[type][slot]; templ && v < count; ++v) {
            file->setVoiceData(static_cast<short>(bank), static_cast<short>(v), templ, size);
            // The directory holds the names the library window shows.
            if (!name.isEmpty())
                file->setDirectoryRecord(static_cast<short>(bank), static_cast<short>(v),
                                         reinterpret_cast<const uint8_t*>(name.constData()));
        }
        ++bank;
    }
}

QByteArray HalvarIMemAPIQObject::templateDirectoryRecord(CLibraryFile* file, int bank, const uint8_t* templ,
                                                         unsigned int size)
{
    CSynthMemory* synth = memory();
    const int recordSize = file ? file->directoryRecordSize() : 0;
    if (!synth || !templ || recordSize <= 0)
        return QByteArray();
    // The template has the layout of a voice of the bank: its name lies
    // where voice 0's does.
    CVceMem& vm = synth->controller()->vceMem();
    const VCEMEM_INFO* c = vm.category(bank);
    uint32_t voiceSize = 0;
    uint8_t* first = vm.voicePointer(bank, 0, &voiceSize);
    uint8_t* name = nullptr;
    int nameSize = 0;
    if (!c || c->nameAdrs.empty() || !first
        || !vm.voiceDataLocation(bank, 0, c->nameAdrs.data(), &name, &nameSize, nullptr) || !name)
        return QByteArray();
    const std::ptrdiff_t at = name - first;
    if (at < 0 || static_cast<std::size_t>(at) >= size)
        return QByteArray();
    // As the directory is written from voice memory: the name data, and
    // zeros where the record is longer.
    QByteArray record(recordSize, '\0');
    const std::size_t n = std::min<std::size_t>({static_cast<std::size_t>(recordSize),
                                                 static_cast<std::size_t>(nameSize), size - static_cast<std::size_t>(at)});
    std::memcpy(record.data(), templ + at, n);
    return record;
}

void HalvarIMemAPIQObject::closeImportFile(ImportFile file)
{
    delete libraryFile(file);
}

QString HalvarIMemAPIQObject::importVoiceName(ImportFile file, short bank, short voice)
{
    CLibraryFile* f = libraryFile(file);
    if (!f || bank < 0 || voice < 0 || f->bankVoiceCount(static_cast<unsigned short>(bank)) <= voice)
        return QString();
    QString name;
    f->importVoiceName(&name, static_cast<unsigned short>(bank), static_cast<unsigned short>(voice));
    // The file's names are padded as the voice memory's: read as the voice
    // memory reads its own, a zero ends a name only when zeros pad it. A
    // voice of the bank answers a name, empty when it has none or it cannot
    // be read: only past the bank's end is the name null, so a caller can
    // list every voice of the bank.
    if (const qsizetype end = name.indexOf(QChar(0)); end >= 0 && !namesBlankPadded())
        name.truncate(end);
    if (name.isNull())
        name = QStringLiteral("");
    return name;
}

bool HalvarIMemAPIQObject::copyToMainVoices(ImportFile file, short srcBank, short srcVoice, short dstBank,
                                            short dstVoice, bool notify)
{
    CSynthMemory* synth = memory();
    CLibraryFile* f = libraryFile(file);
    if (!synth || !f || srcBank < 0 || srcVoice < 0
        || f->bankVoiceCount(static_cast<unsigned short>(srcBank)) <= srcVoice)
        return false;
    CPrmCtrl* previous = f->setParamController(synth->controller());
    f->copyVoiceToMemory(srcBank, srcVoice, dstBank, dstVoice, 0);
    f->setParamController(previous);
    if (notify)
        NotifyAll();
    return true;
}

bool HalvarIMemAPIQObject::convertImportFile(const QString& path, bool* approximate)
{
    CSynthMemory* synth = memory();
    CLibraryFile* file = synth ? synth->openImportFile(path) : nullptr;
    const int type = file ? file->contentType() : -1;
    if (approximate)
        *approximate = importIsApproximate(file);
    if (type < 0 || type > kThisModel) {
        closeImportFile(file);
        errorBox(QCoreApplication::translate("@default", "Error opening file"));
        return false;
    }
    int bank = 0;
    for (int slot = 0; slot < kSlots; ++slot) {
        const int count = kSlotVoices[kThisModel][slot];
        if (count == 0)
            continue;
        // Voices beyond the file's count keep what the library had.
        for (int v = 0; kSlotVoices[type][slot] != 0 && v < kSlotVoices[type][slot]; ++v)
            copyToMainVoices(file, static_cast<short>(bank), static_cast<short>(v), static_cast<short>(bank),
                             static_cast<short>(v), false);
        ++bank;
    }
    closeImportFile(file);
    return true;
}
