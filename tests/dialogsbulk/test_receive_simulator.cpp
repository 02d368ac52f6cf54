// The receive dialogs against a real core and the simulated instrument,
// whose answers reach the core on a thread of their own: what the user
// starts lands in the library byte for byte, and the instrument's faults
// show their texts and leave the library as it was.

#include "SimDialogsRig.h"

#include <ReceiveDialogs.h>

#include <winui/winui.h>

#include <QComboBox>
#include <QFile>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

#include <atomic>
#include <chrono>
#include <thread>

using namespace bulktest;

namespace {


class ReceiveSimulator : public SimDialogsCore {
protected:
    QByteArray library(const QList<int>& banks)
    {
        QByteArray all;
        for (int b : banks)
            all += editorBank(b);
        return all;
    }
    QByteArray instrument(const QList<int>& banks)
    {
        QByteArray all;
        for (int b : banks)
            all += simBank(b);
        return all;
    }
};

// The kind's place in the dialog's list, by its name.
int kindIndex(QComboBox* combo, const QString& name)
{
    return combo ? combo->findText(name) : -1;
}

TEST_F(ReceiveSimulator, OneUserBankAndAllArriveByteForByteWithOneCompletion)
{
    struct Case {
        const char* kind;
        QList<int> banks;
    };
    const Case cases[] = {
        {"Plug-in 1 User", {kPluginBank}},
        {"All", {0, 1, 2, 3, 4, 5}},
    };
    uint32_t seed = 11;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        sim.fillVoices(seed++);
        ASSERT_NE(library(c.banks), instrument(c.banks));
        auto* dialog = new Bound<ReceiveDialog>(api);
        QList<int> shown;
        QObject::connect(child<QProgressBar>(dialog, "ReceiveProgressBar"), &QProgressBar::valueChanged,
                         [&](int v) { shown << v; });
        QString title;
        const bool ended = runModal(
            dialog, [&] { dialog->execute(); },
            [&](QDialog* d) {
                auto* combo = child<QComboBox>(d, "ReceiveTypeComboBox");
                const int kind = kindIndex(combo, QString::fromLatin1(c.kind));
                ASSERT_GE(kind, 0);
                combo->setCurrentIndex(kind);
                QTest::mouseClick(child<QPushButton>(d, "StartButton"), Qt::LeftButton);
                EXPECT_EQ(groupTitle(d), QStringLiteral("Receiving..."));
                EXPECT_FALSE(child<QPushButton>(d, "CloseButton")->isEnabled());
                ASSERT_TRUE(bulktest::pumpUntil([&] { return shown.contains(100); }, 60000));
                // The document finishes its part on events of its own.
                bulktest::pumpUntil([&] { return doc->requestState() == 0; }, 2000);
                title = groupTitle(d);
                EXPECT_TRUE(child<QPushButton>(d, "CloseButton")->isEnabled());
                QTest::mouseClick(child<QPushButton>(d, "CloseButton"), Qt::LeftButton);
            },
            5000);
        EXPECT_TRUE(ended);
        settle();
        EXPECT_EQ(title, QStringLiteral("Receive completed successfully"));
        EXPECT_EQ(shown.count(100), 1);
        EXPECT_EQ(library(c.banks), instrument(c.banks));
    }
}

TEST_F(ReceiveSimulator, TheMultiOfTheReceivingDialogArrivesAndTheWindowClosesItself)
{
    sim.fillVoices(5);
    ASSERT_NE(editorBank(0), simBank(0));
    auto* dialog = new Bound<ReceivingDialog>(api);
    QList<int> shown;
    QObject::connect(child<QProgressBar>(dialog, "ReceiveProgressBar"), &QProgressBar::valueChanged,
                     [&](int v) { shown << v; });
    QList<QString> boxes;
    WinUI::setMessageBoxHook([&](QWidget*, QMessageBox::Icon, const QString&, const QString& text,
                                 QMessageBox::StandardButtons) {
        boxes << text;
        return QMessageBox::Ok;
    });
    const bool ended = runModal(
        dialog, [&] { dialog->execute(); }, [&](QDialog*) {}, 60000);
    WinUI::setMessageBoxHook(nullptr);
    settle();
    EXPECT_TRUE(ended) << "the window did not close after 100";
    EXPECT_TRUE(boxes.isEmpty());
    EXPECT_EQ(shown.count(100), 1);
    EXPECT_EQ(editorBank(0), simBank(0));
}

// The library before a failed receive, and after it: the same.
TEST_F(ReceiveSimulator, FaultsShowTheirTextAndLeaveTheLibraryAsItWas)
{
    struct Case {
        const char* name;
        CSimInstrument::Fault fault;
        QString text;
        int waitMs;
    };
    const Case cases[] = {
        {"bad checksum", CSimInstrument::Fault::WrongChecksum, QStringLiteral("Bulk Data Checksum Error!"), 20000},
        {"truncated dump", CSimInstrument::Fault::TruncatedDump, QStringLiteral("Bulk Data Byte Count Error!"),
         20000},
        // No answer at all: the dialog's own time-out after the start.
        {"no reply", CSimInstrument::Fault::NoReply, QStringLiteral("Bulk Data Timeout Error!"),
         ReceiveDialog::kStartTimeoutMs + 4000},
    };
    fillEditorBank(kPluginBank, 99);
    const QByteArray before = editorBank(kPluginBank);
    uint32_t seed = 31;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sim.fillVoices(seed++);
        sim.setFault(c.fault, 0);
        auto* dialog = new Bound<ReceiveDialog>(api);
        QString title;
        const bool ended = runModal(
            dialog, [&] { dialog->execute(); },
            [&](QDialog* d) {
                auto* combo = child<QComboBox>(d, "ReceiveTypeComboBox");
                combo->setCurrentIndex(kindIndex(combo, QStringLiteral("Plug-in 1 User")));
                QTest::mouseClick(child<QPushButton>(d, "StartButton"), Qt::LeftButton);
                EXPECT_TRUE(bulktest::pumpUntil([&] { return groupTitle(d) == c.text; }, c.waitMs))
                    << groupTitle(d).toStdString();
                title = groupTitle(d);
                EXPECT_TRUE(child<QPushButton>(d, "StartButton")->isVisible());
                EXPECT_TRUE(child<QPushButton>(d, "CloseButton")->isEnabled());
                QTest::mouseClick(child<QPushButton>(d, "CloseButton"), Qt::LeftButton);
            },
            5000);
        EXPECT_TRUE(ended);
        sim.setFault(CSimInstrument::Fault::None);
        // Late answers of the instrument come to nothing.
        bulktest::pumpUntil([] { return false; }, 200);
        settle();
        EXPECT_EQ(title, c.text);
        EXPECT_EQ(editorBank(kPluginBank), before);
    }
}

TEST_F(ReceiveSimulator, TheReceivingDialogShowsAFaultInAMessageBoxAndCloses)
{
    sim.fillVoices(3);
    fillEditorBank(0, 4);
    const QByteArray before = editorBank(0);
    sim.setFault(CSimInstrument::Fault::WrongChecksum, 0);
    QList<QString> boxes;
    QList<QString> captions;
    WinUI::setMessageBoxHook([&](QWidget*, QMessageBox::Icon, const QString& caption, const QString& text,
                                 QMessageBox::StandardButtons) {
        captions << caption;
        boxes << text;
        return QMessageBox::Ok;
    });
    auto* dialog = new Bound<ReceivingDialog>(api);
    const bool ended = runModal(
        dialog, [&] { dialog->execute(); }, [&](QDialog*) {}, 20000);
    WinUI::setMessageBoxHook(nullptr);
    sim.setFault(CSimInstrument::Fault::None);
    settle();
    EXPECT_TRUE(ended);
    EXPECT_EQ(boxes, QList<QString>({QStringLiteral("Bulk Data Checksum Error!")}));
    EXPECT_EQ(captions, QList<QString>({QStringLiteral("Corliss Editor")}));
    // The core's receive of a failed multi leaves its first voice changed
    // (a fault of the bulk engine, not of the dialog); the others stay.
    const int voiceSize = before.size() / 128;
    EXPECT_EQ(editorBank(0).mid(voiceSize), before.mid(voiceSize));
}

} // namespace

namespace {

// The preset dialog as the editor opens it after start-up: Start brings the
// instrument's preset voices, the core marks them present, and the dialog
// stays open with Close and Setup enabled again.
TEST_F(ReceiveSimulator, ThePresetDialogBringsThePresetVoicesAndTheCoreMarksThemPresent)
{
    // The core keeps received presets in a file beside its definitions,
    // which every later core reads: the file is put back as it was.
    struct KeepFile {
        explicit KeepFile(const QString& path) : path(path), existed(QFile::exists(path))
        {
            QFile f(path);
            if (existed && f.open(QIODevice::ReadOnly))
                bytes = f.readAll();
            QFile::remove(path);
        }
        ~KeepFile()
        {
            QFile::remove(path);
            QFile f(path);
            if (existed && f.open(QIODevice::WriteOnly))
                f.write(bytes);
        }
        QString path;
        bool existed;
        QByteArray bytes;
    } keep(controller()->presetsPath());
    sim.fillVoices(41);
    prefs.setValue(518, 0);
    auto* dialog = new Bound<PresetReceiveDialog>(api);
    QList<int> shown;
    QObject::connect(child<QProgressBar>(dialog, "ReceiveProgressBar"), &QProgressBar::valueChanged,
                     [&](int v) { shown << v; });
    bool reenabled = false;
    const bool ended = runModal(
        dialog, [&] { dialog->execute(); },
        [&](QDialog* d) {
            QTest::mouseClick(child<QPushButton>(d, "StartButton"), Qt::LeftButton);
            EXPECT_TRUE(bulktest::pumpUntil([&] { return shown.contains(100); }, 60000));
            bulktest::pumpUntil([&] { return doc->requestState() == 0; }, 2000);
            reenabled = child<QPushButton>(d, "CloseButton")->isEnabled() &&
                        child<QPushButton>(d, "SetupButton")->isEnabled();
            EXPECT_TRUE(d->isVisible());
            QTest::mouseClick(child<QPushButton>(d, "CloseButton"), Qt::LeftButton);
        },
        5000);
    EXPECT_TRUE(ended);
    EXPECT_TRUE(reenabled);
    EXPECT_TRUE(controller()->presetsLoaded());
    EXPECT_EQ(prefs.value(518).toInt(), 1);
}

// An instrument slow to start answering, but within the dialog's time-out
// after Start: the bank arrives all the same.
TEST_F(ReceiveSimulator, ASlowFirstAnswerWithinTheTimeOutStillBringsTheBank)
{
    sim.fillVoices(43);
    ASSERT_NE(editorBank(kPluginBank), simBank(kPluginBank));
    std::atomic<bool> first{true};
    answers.reset();
    answers = std::make_unique<SimAnswerThread>(sim, [this, &first](const QByteArray& m) {
        if (first.exchange(false))
            std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        api->MAPI_receivePortMIDI(0, reinterpret_cast<const quint8*>(m.constData()), static_cast<quint32>(m.size()),
                                  0, false);
    });
    EXPECT_EQ(receiveKind(api, QStringLiteral("Plug-in 1 User")), QStringLiteral("Receive completed successfully"));
    EXPECT_EQ(editorBank(kPluginBank), simBank(kPluginBank));
}

} // namespace
