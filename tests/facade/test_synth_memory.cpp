// The facade's life cycle and its answers: a missing data folder, the
// value and text operations on the shipped data, the bulk connections and
// the system-exclusive input.

#include "FacadeTestSupport.h"

#include <MPHostInterfaces.h>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <functional>
#include <thread>
#include <utility>
#include <vector>

namespace {

// Compared as a whole with the box shown when no map can be made. The SynthMemoryTest cases that
// need a damaged or missing data folder build their own facade on a temporary one; the
// ShippedFacade cases share one facade for the suite, so what they change, such as the device
// number, is visible to later cases unless they put it back.
constexpr char kFailure[] = "Failed creating memory map!\n - Check your HTEditor folder is installed correctly";

// Needs CORLISS_BIN_DIR in the environment, the same variable copyShippedData takes its source
// folder from.
TEST(SynthMemoryTest, ModuleFolderIsTheCoreLibrarysFolder)
{
    EXPECT_EQ(moduleFolder(), QDir(qEnvironmentVariable("CORLISS_BIN_DIR")).absolutePath());
}

TEST(SynthMemoryTest, TrailingWhiteSpaceIsTrimmed)
{
    // White space at the front and inside stays; a text of nothing but spaces becomes empty.
    for (const auto& [in, out] : {std::pair{" a b \t\r\n", " a b"}, {"   ", ""}, {"x", "x"}}) {
        QString s = QString::fromLatin1(in);
        trimTrailingSpaces(s);
        EXPECT_EQ(s, QString::fromLatin1(out));
    }
}

// A copy of the shipped data folder below `module`, for damaging.
bool copyShippedData(const QString& module)
{
    const QDir from(qEnvironmentVariable("CORLISS_BIN_DIR") + QStringLiteral("/HTEDITOR/CORLISS"));
    const QString to = module + QStringLiteral("/HTEDITOR/CORLISS");
    // Creates the parent folders as well. They have to exist first, because QFile::copy makes no
    // folders.
    if (!QDir().mkpath(to + QStringLiteral("/PlugIn")))
        return false;
    // The listing does not go into subfolders, so the data folder itself (the empty name) and
    // PlugIn are copied in two passes.
    for (const QString& sub : {QString(), QStringLiteral("PlugIn")}) {
        const QDir dir(from.filePath(sub));
        for (const QString& f : dir.entryList(QDir::Files))
            if (!QFile::copy(dir.filePath(f), to + QLatin1Char('/') + sub + QLatin1Char('/') + f))
                return false;
    }
    return true;
}

// Damage that leaves the memory map whole but a feature unusable is told to
// the user, as a failed map is; the map itself is still made.
TEST(SynthMemoryTest, DamagedLibraryLayoutBoardOrBankFileIsToldAndTheMapStillWorks)
{
    const QString data = QStringLiteral("/HTEDITOR/CORLISS/");
    // Overwrites the value of the fileSize entry in a copied definition file. An unreadable file,
    // a missing entry or a short write gives false, which the ASSERT on the damage turns into a
    // test failure instead of a case that tests nothing.
    auto setFileSize = [data](const QString& module, const QByteArray& value) {
        QFile f(module + data + QStringLiteral("TLMCORLISS.tpm"));
        if (!f.open(QIODevice::ReadOnly))
            return false;
        QByteArray bytes = f.readAll();
        f.close();
        // The newline in the pattern ties the match to the start of a line, so a longer key that
        // merely ends in fileSize is not taken.
        const qsizetype at = bytes.indexOf("\nfileSize=");
        if (at < 0)
            return false;
        // The pattern is 10 characters long, so the value runs from at + 10 up to the carriage
        // return: with at = 100 and end = 115, five characters from 110 are replaced.
        const qsizetype end = bytes.indexOf('\r', at + 1);
        bytes.replace(at + 10, end - at - 10, value);
        // The count is compared because a partial write would leave some other damage than the one
        // intended.
        return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
    };
    struct Case {
        const char* what;
        // Gets the temporary module folder and returns whether the damage was really done.
        std::function<bool(const QString&)> damage;
        const char* expected; // a line of the box, or none
    };
    // Some entries hold setFileSize by reference, so the table must not outlive this test body.
    const Case cases[] = {
        {"nothing damaged", [](const QString&) { return true; }, nullptr},
        {"negative library size", [&](const QString& m) { return setFileSize(m, "-5"); },
         "the voice library file layout: library files cannot be opened or saved"},
        {"absurd library size", [&](const QString& m) { return setFileSize(m, "2000000000"); },
         "the voice library file layout: library files cannot be opened or saved"},
        {"damaged board file",
         [data](const QString& m) {
             // The file stays present and readable; its contents are what is wrong, unlike the
             // bank file below, which is removed.
             QFile f(m + data + QStringLiteral("PlugIn/FenwickQM.tpm"));
             return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write("[PlugInBorad]\r\nName=x\r\n") > 0;
         },
         "the plug-in board file FenwickQM.tpm: the board is left out"},
        {"missing bank file", [data](const QString& m) { return QFile::remove(m + data + QStringLiteral("parts.ini")); },
         "the voice bank file parts.ini: bank and voice names are missing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new copy for each case, so damages do not add up and the shipped files stay as they
        // are.
        QTemporaryDir module;
        ASSERT_TRUE(copyShippedData(module.path()));
        ASSERT_TRUE(c.damage(module.path()));
        // Must exist before the facade, whose constructor already shows the box. Being declared
        // first, it is also destroyed after the facade.
        BoxRecorder boxes;
        CSynthMemory m(nullptr, module.path());
        EXPECT_TRUE(m.isReady());
        EXPECT_GT(m.blockCount(), 0);
        // The undamaged copy must raise no box at all; otherwise the boxes of the other cases
        // could come from the copying.
        if (!c.expected) {
            EXPECT_TRUE(boxes.texts.isEmpty()) << qPrintable(boxes.texts.join(QLatin1Char('|')));
            continue;
        }
        // One damage leads to one box; the details are lines within it.
        ASSERT_EQ(boxes.texts.size(), 1);
        EXPECT_EQ(boxes.titles[0], QStringLiteral("Corliss Voice Editor"));
        EXPECT_TRUE(boxes.texts[0].startsWith(QStringLiteral("Some of the instrument's definition files are damaged:")));
        EXPECT_TRUE(boxes.texts[0].contains(QStringLiteral("\n - ") + QString::fromLatin1(c.expected)))
            << qPrintable(boxes.texts[0]);
    }
}

TEST(SynthMemoryTest, MissingDataFolderShowsTheBoxOnTheGuiThreadAndFailsEveryRequest)
{
    // The hook has to be in place before the worker starts, or a real box could open and wait for
    // a user.
    BoxRecorder boxes;
    QTemporaryDir empty;
    std::unique_ptr<CSynthMemory> m;
    // Created on a worker thread, as a host thread would create it.
    std::thread worker([&] { m = std::make_unique<CSynthMemory>(nullptr, empty.path()); });
    // No events are handled during the join. A constructor that waited for the GUI thread to
    // answer the box would hang here, so the box has to be handed over without waiting.
    worker.join();
    QElapsedTimer t;
    t.start();
    // The box arrives through this thread's event loop, so events are run until it is recorded,
    // for at most five seconds.
    while (boxes.texts.isEmpty() && t.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    ASSERT_EQ(boxes.texts.size(), 1);
    EXPECT_EQ(boxes.texts[0], QString::fromLatin1(kFailure));
    EXPECT_EQ(boxes.titles[0], QStringLiteral("Corliss Voice Editor"));
    EXPECT_TRUE(boxes.onGuiThread[0]);

    ASSERT_FALSE(m->isReady());
    QString text;
    QByteArray image;
    // id starts at 7, so that a call which leaves it alone can be told from one that writes 0.
    unsigned int type = 0, msb = 0, lsb = 0, table = 0, id = 7;
    // Both start at 9, a value neither flag takes, to show which one the failed call writes.
    uint8_t available = 9, compare = 9;
    EXPECT_EQ(m->paramValue(0x40, 0, 0), 0);
    EXPECT_EQ(m->paramMax(0x4C, 0x20, 0x40), 0);
    EXPECT_FALSE(m->setParamValue(0x4C, 0x20, 0x40, 1, 0));
    EXPECT_FALSE(m->paramValueText(0x40, 0, 0, text, 0));
    EXPECT_FALSE(m->paramState(0x40, 0, 0, &available, &compare));
    EXPECT_EQ(compare, 0); // the compare flag is reported all the same
    EXPECT_FALSE(m->isValidAddress(0x40, 0, 0, 1));
    // High byte 1 is accepted even without a map, while the same address under 0x40 is not.
    EXPECT_TRUE(m->isValidAddress(1, 0, 0, 1));
    EXPECT_EQ(m->blockCount(), 0);
    EXPECT_FALSE(m->voiceName(0, 0, text));
    EXPECT_FALSE(m->nthDisplayBank(0, text, type, msb, lsb, table));
    EXPECT_EQ(m->bankType(0), -1);
    EXPECT_FALSE(m->isBankEditable(0));
    EXPECT_FALSE(m->loadToEditBuffer(0, 0));
    EXPECT_FALSE(m->copyVoices(0, 0, 0, image));
    m->partBankTableID(0, &id);
    // Without a map the output is left untouched.
    EXPECT_EQ(id, 7u);
    QDataStream out(&image, QIODevice::WriteOnly);
    EXPECT_FALSE(m->saveViaStream(out));
    QDataStream in(image);
    EXPECT_FALSE(m->loadViaStream(in));
    // There is no result to check; the call just has to return when there is no map behind it.
    m->receiveSysEx(reinterpret_cast<const uint8_t*>("\x7E\x7F"), 2, true);
    EXPECT_FALSE(m->bulkSendStep());
    EXPECT_EQ(m->sendProgress(), 0);
    // A rebuild does not pretend to have succeeded.
    m->createMemoryMap();
    // The data folder is still empty, so the second attempt has to end like the first.
    EXPECT_FALSE(m->isReady());
}

using ShippedFacade = ShippedFacadeSuite;

TEST_F(ShippedFacade, BlockQueriesAndPseudoAddresses)
{
    ASSERT_TRUE(s_m->isReady());
    for (int index : {0, 5, 255}) {
        // High bytes 1 and 2 name no real block, so the answer is -1 whatever the index.
        EXPECT_EQ(s_m->blockParamFlags(1, index), -1);
        EXPECT_EQ(s_m->blockParamFlags(2, index), -1);
    }
    EXPECT_TRUE(s_m->isValidAddress(2, 0x7F, 0x7F, 0));
    // An index equal to the block count is one past the end and gives 0. Both calls also show that
    // null output pointers are accepted.
    EXPECT_EQ(s_m->blockInfo(s_m->blockCount(), nullptr, nullptr), 0u);
    EXPECT_EQ(s_m->blockInfo(0, nullptr, nullptr), static_cast<unsigned int>(s_m->blockParamCount(0)));
    const uint8_t bytes[] = {0x01, 0x02, 0x03, 0x04, 0x05};
    EXPECT_EQ(CSynthMemory::bytesToValue(2, bytes), 0x0102u);
    // Five bytes are more than 32 bits hold. The first byte would be shifted by 32, which wraps to
    // 0, so its 0x01 is added at the bottom: 0x02030405 + 1 = 0x02030406.
    EXPECT_EQ(CSynthMemory::bytesToValue(5, bytes), 0x02030405u + 0x01u); // shifts wrap at 32
}

TEST_F(ShippedFacade, ValuesRoundTripThroughTheirAssignStyle)
{
    uint8_t a[3];
    ASSERT_TRUE(editableParam(*s_m, 0x40, a));
    const int lo = s_m->paramMin(a[0], a[1], a[2]);
    const int hi = s_m->paramMax(a[0], a[1], a[2]);
    // Three different values, since editableParam asks for a maximum above minimum + 1: both ends
    // of the range and one inside it.
    for (int v : {lo, lo + 1, hi}) {
        ASSERT_TRUE(s_m->setParamValue(a[0], a[1], a[2], static_cast<unsigned int>(v), 0));
        EXPECT_EQ(s_m->paramValue(a[0], a[1], a[2]), v);
        QString text;
        EXPECT_TRUE(s_m->paramValueText(a[0], a[1], a[2], text, static_cast<unsigned int>(v)));
    }
    EXPECT_FALSE(s_m->setParamValue(0x7E, 0x7E, 0x7E, 0, 0)); // no such parameter
    uint8_t available = 0, compare = 1;
    // With compare mode off the flag must come back as 0, although it enters the call as 1.
    s_m->compareMode = false;
    EXPECT_TRUE(s_m->paramState(a[0], a[1], a[2], &available, &compare));
    EXPECT_EQ(available, 1);
    EXPECT_EQ(compare, 0);
}

TEST_F(ShippedFacade, AMessageTheBuilderRefusesIsReportedAndNothingIsTaken)
{
    uint8_t a[3];
    ASSERT_TRUE(editableParam(*s_m, 0x40, a));
    const int lo = s_m->paramMin(a[0], a[1], a[2]);
    // Sets a known value first, so that the refused lo + 1 can be told from what was there.
    ASSERT_TRUE(s_m->setParamValue(a[0], a[1], a[2], static_cast<unsigned int>(lo), 0));
    CPrmCtrl* c = s_m->controller();
    // Kept for the end of the test: the facade is shared, and with 0x80 left in place later tests
    // could not set values.
    const unsigned int device = c->deviceNumber();
    // A device number of 0x80 or more makes every message unsafe on the wire.
    c->setDeviceNumber(0x80);
    EXPECT_FALSE(s_m->setParamValue(a[0], a[1], a[2], static_cast<unsigned int>(lo + 1), 0));
    EXPECT_EQ(s_m->paramValue(a[0], a[1], a[2]), lo) << "a value that cannot be sent is not taken";

    std::vector<std::pair<int, int>> progress;
    std::vector<int> errors;
    // The connections are kept because the lambdas write to local variables while the bulk object
    // lives on; they must be gone before this function returns.
    const QMetaObject::Connection sends = QObject::connect(
        &c->bulk(), &CBulk::bulkSendProgressChanged, [&](int p, int seg) { progress.push_back({p, seg}); });
    const QMetaObject::Connection receives =
        QObject::connect(&c->bulk(), &CBulk::bulkRcvErrorOccurred, [&](int e) { errors.push_back(e); });
    EXPECT_EQ(s_m->sendMultiBulk(nullptr), 0);
    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(progress.back(), std::make_pair(0, 0)) << "the send is refused, as one that cannot start";
    s_m->requestUserVoiceBulk(0, nullptr, 0);
    // Exactly one error, reported during the call itself, as no events are run in between.
    EXPECT_EQ(errors, std::vector<int>{CBulk::kRequestRefused});
    s_m->stopBulkRequest();
    QObject::disconnect(sends);
    QObject::disconnect(receives);

    c->setDeviceNumber(device);
    // The same write succeeds once the old number is back, which pins the refusal on the device
    // number and not on the value.
    EXPECT_TRUE(s_m->setParamValue(a[0], a[1], a[2], static_cast<unsigned int>(lo + 1), 0));
    EXPECT_EQ(s_m->paramValue(a[0], a[1], a[2]), lo + 1);
}

TEST_F(ShippedFacade, VoiceAndBankTexts)
{
    QString name, category, text;
    ASSERT_TRUE(s_m->voiceNameCategory(0, 0, name, category));
    ASSERT_TRUE(s_m->voiceName(0, 0, text));
    QString number;
    s_m->controller()->voiceHeaderText(number, 0, 0, 1, 0);
    // The full text is the number, the category and the name, with one space after each, the last
    // included.
    EXPECT_EQ(text, number + ' ' + category + ' ' + name + ' ');
    // Voices run from 0 to 127.
    EXPECT_FALSE(s_m->voiceName(0, 128, text));

    const int banks = s_m->controller()->categoryCount();
    // Starts as text, so the null string below shows that the call cleared it. A bank past the end
    // still answers true here, unlike bankType and isBankEditable.
    QString bank = QStringLiteral("x");
    EXPECT_TRUE(s_m->bankName(banks, bank));
    EXPECT_TRUE(bank.isNull());
    EXPECT_EQ(s_m->bankType(banks), -1);
    EXPECT_FALSE(s_m->isBankEditable(banks));
    EXPECT_TRUE(s_m->bankName(0, bank));
    EXPECT_EQ(bank, QStringLiteral("Normal User 1"));
    EXPECT_TRUE(s_m->isBankEditable(0));
    EXPECT_FALSE(s_m->isBankEditable(6)); // a preset bank

    unsigned int type = 9, msb = 0, lsb = 0, table = 0;
    ASSERT_TRUE(s_m->nthDisplayBank(0, text, type, msb, lsb, table));
    EXPECT_EQ(text, QStringLiteral("USR1"));
    EXPECT_EQ(type, 1u);
    EXPECT_EQ(table, 0u);
    EXPECT_FALSE(s_m->nthDisplayBank(13, text, type, msb, lsb, table));

    // Part 0 plays the bank its bank-select numbers name.
    ASSERT_TRUE(s_m->setParamValue(0x37, 0, 0, msb, 0));
    // msb and lsb come from nthDisplayBank above, so part 0 now points at display bank 0 and must
    // report that bank's short name and table.
    ASSERT_TRUE(s_m->setParamValue(0x37, 0, 1, lsb, 0));
    s_m->partBankShortName(0, text);
    EXPECT_EQ(text, QStringLiteral("USR1"));
    unsigned int id = 99;
    s_m->partBankTableID(0, &id);
    EXPECT_EQ(id, 0u);
    s_m->partVoiceNameText(0, 0, text);
    EXPECT_EQ(text, name);
}

TEST_F(ShippedFacade, VoiceImagesCopyAndPaste)
{
    QByteArray image;
    // The first voice lies behind the last, so there is nothing to copy.
    EXPECT_FALSE(s_m->copyVoices(0, 5, 3, image));
    ASSERT_TRUE(s_m->copyVoices(0, 0, 1, image));
    uint32_t s = 0;
    s_m->controller()->voiceData(0, 0, &s);
    // Four bytes precede the voice records. With s bytes per voice the first record starts at 4
    // and the second at 4 + s, and the whole image takes 2 * s + 4.
    EXPECT_EQ(image.size(), static_cast<int>(2 * s + 4));
    EXPECT_EQ(image.at(0), 'u');
    // Two voices pasted at the last voice: one is stored.
    EXPECT_TRUE(s_m->pasteVoices(1, 127, image));
    uint32_t n = 0;
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(s_m->controller()->voiceData(1, 127, &n)), 16),
              image.mid(4, 16));
    // One byte too few is refused as a whole; the complete first voice in it is not stored.
    EXPECT_FALSE(s_m->pasteVoices(1, 0, image.left(image.size() - 1)));
    // The right length with a wrong first byte is refused too.
    EXPECT_FALSE(s_m->pasteVoices(1, 0, QByteArray("x") + image.mid(1)));
    // The bank the image came from plays no part in storing it: a bank
    // number no layout has is stored all the same.
    QByteArray foreign = image;
    // Byte 1 carries the number of the bank the voices were copied from.
    foreign[1] = char(100);
    // This is the last byte of the second record: with s = 100 it is byte 203 of 204. Flipping one
    // bit makes the check below fail if the paste stored nothing.
    foreign[4 + 2 * int(s) - 1] = char(foreign.at(4 + 2 * int(s) - 1) ^ 0x01); // a record no voice holds yet
    EXPECT_TRUE(s_m->pasteVoices(1, 5, foreign));
    // The paste starts at voice 5, so the second record lands at voice 6.
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(s_m->controller()->voiceData(1, 6, &n)), int(s)),
              foreign.mid(4 + int(s)));
    // Two voices starting at 127 would need a voice 128.
    EXPECT_FALSE(s_m->moveVoices(0, 126, 127, 127)); // the destination runs past the bank
}

// Counts the notices it gets from the bulk object, one counter per slot. Q_OBJECT in a source file
// needs the generated moc file included, which is why this file ends with that include.
class Receiver : public QObject {
    Q_OBJECT
public:
    int received = 0, progress = 0, errors = 0, sent = 0, identity = 0;
public slots:
    void onRcvProgressChanged(int) { ++progress; }
    void OnRcvErrorOccured(int) { ++errors; }
    void onRcvBulk() { ++received; }
    void onSendProgressChanged(int, int) { ++sent; }
    void onRcvIdentityReply() { ++identity; }
};

TEST_F(ShippedFacade, AReceiverAskedTwiceIsToldOnce)
{
    Receiver r;
    // The second request must not connect the receiver again; a doubled connection would count
    // every signal twice.
    s_m->requestCurrentVoiceBulk(&r, 0);
    s_m->requestCurrentVoiceBulk(&r, 0);
    s_m->monitorVoice(0, 0, &r);
    s_m->monitorVoice(0, 0, &r);
    CBulk& bulk = s_m->controller()->bulk();
    // Taken after the requests, since these may report something themselves; from here on only the
    // differences count.
    const int received = r.received, errors = r.errors, sent = r.sent;
    // The signals are emitted by hand, so no instrument has to answer.
    emit bulk.bulkRecieved();
    emit bulk.bulkRcvErrorOccurred(1);
    emit bulk.bulkSendProgressChanged(1, 1);
    EXPECT_EQ(r.received - received, 1);
    EXPECT_EQ(r.errors - errors, 1);
    EXPECT_EQ(r.sent - sent, 1);
    // Progress reported on another thread reaches the receiver there, at once.
    const int progress = r.progress;
    std::thread reporter([&] { emit bulk.bulkRcvProgressChanged(50); });
    // This thread waits in join and runs no events, so a queued delivery would leave the counter
    // as it was. The join also makes the other thread's count visible before it is read.
    reporter.join();
    EXPECT_EQ(r.progress - progress, 1);
    // Stopping ends the transfer and its connections.
    s_m->stopBulkRequest();
    emit bulk.bulkRecieved();
    // Still 1: the signal emitted after the stop no longer arrives.
    EXPECT_EQ(r.received - received, 1);
}

TEST_F(ShippedFacade, SysExInputGetsItsF0AndItsLength)
{
    Receiver r;
    s_m->requestIdentity(&r);
    s_m->requestIdentity(&r);
    // An identity reply without its F0, as the host hands it over.
    uint8_t reply[14] = {0x7E, 0x7F, 0x06, 0x02};
    // Four header bytes, then the identity from index 4 on, and F7 at index 13 as the last byte.
    std::memcpy(reply + 4, CBulk::kIdentity, sizeof CBulk::kIdentity);
    reply[13] = 0xF7;
    // The missing F0 has to be added elsewhere, not in the caller's buffer; this copy is there to
    // prove it.
    const QByteArray kept(reinterpret_cast<const char*>(reply), sizeof reply);
    s_m->receiveSysEx(reply, sizeof reply, true);
    // Two requests, but one reply counted once.
    EXPECT_EQ(r.identity, 1);
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(reply), sizeof reply), kept);
    // Cut before its F7: refused, and nothing past the given bytes is read.
    s_m->receiveSysEx(reply, sizeof reply - 1, true);
    // The F7 still lies in memory right behind the 13 bytes passed. A reader that went past the
    // length would find a whole message and could count a second reply.
    EXPECT_EQ(r.identity, 1);
}

// A host whose MIDI-thru setting is a plain 12-byte value.
class ThruHost : public IMPPreferences {
public:
    // The first byte is the one that suppression sets to 0. The others are mostly distinct and
    // nonzero, so a lost or shifted byte would show.
    uint8_t value[12] = {1, 0, 0, 0, 5, 6, 7, 8, 9, 10, 11, 12};
    int reads = 0;
    // Makes writeSetting fail while reading goes on working.
    bool failWrites = false;
    HRESULT QueryInterface(REFIID iid, void** out) override
    {
        // Answers for its own interface and for IUnknown; for others it clears the output and
        // reports E_NOINTERFACE, as COM demands.
        if (iid != IID_IMPPreferences && iid != IID_IUnknown) {
            *out = nullptr;
            return E_NOINTERFACE;
        }
        *out = this;
        return S_OK;
    }
    // Fixed numbers instead of a count: the host lives on the test's stack, so no Release may
    // delete it.
    ULONG AddRef() override { return 2; }
    ULONG Release() override { return 1; }
    HRESULT unused3() override { return E_NOTIMPL; }
    HRESULT unused4() override { return E_NOTIMPL; }
    HRESULT readSetting(const GUID* g, int, int, unsigned int size, void* out) override
    {
        // A wrong setting or size fails before anything is copied, so the 12 bytes written always
        // fit the size the caller named.
        if (*g != CSynthMemory::kThruSetting || size != 12)
            return E_FAIL;
        // Counts successful reads only.
        ++reads;
        std::memcpy(out, value, 12);
        return S_OK;
    }
    HRESULT writeSetting(const GUID* g, int, unsigned int size, const void* in) override
    {
        if (failWrites || *g != CSynthMemory::kThruSetting || size != 12)
            return E_FAIL;
        std::memcpy(value, in, 12);
        return S_OK;
    }
};

TEST_F(ShippedFacade, ThruIsSuppressedOnceAndRestored)
{
    ThruHost host;
    const QByteArray original(reinterpret_cast<const char*>(host.value), 12);
    host.failWrites = true;
    // The setting is read but cannot be written back, so thru must not be taken as suppressed. The
    // accepted call after it depends on that.
    EXPECT_FALSE(s_m->setThruPort(&host, true));
    host.failWrites = false;
    ASSERT_TRUE(s_m->setThruPort(&host, true));
    EXPECT_EQ(host.value[0], 0);
    // The bytes after the first are written back as they were read.
    EXPECT_EQ(host.value[4], 5);
    // Already suppressed, so a second request is refused. Reading again here would take the
    // suppressed value for the original.
    EXPECT_FALSE(s_m->setThruPort(&host, true));
    // One read for the failed attempt and one for the successful one; the repeated request ended
    // before reading.
    EXPECT_EQ(host.reads, 2);
    // No host, nothing restored; the saved setting has to survive this call, because the next one
    // restores from it.
    EXPECT_FALSE(s_m->setThruPort(nullptr, false));
    ASSERT_TRUE(s_m->setThruPort(&host, false));
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(host.value), 12), original);
}

} // namespace

#include "test_synth_memory.moc"
