// The drum key add-on as the component server loads it from its folder, on
// the real core, as our host runs the component: the window opened by its
// number is bound to the current drum key, a key played sounds on the
// host's port, a second request and a request after closing show the same
// window, and a click on the wave name opens the dialogs add-on's wave list
// of the drum key.

#include "HostRig.h"

#include <CHotspotLabel.h>
#include <CKeyboard.h>
#include <CUserInterfaceServer.h>
#include <IMemAPI.h>
#include <IPrefsQuery.h>
#include <TInputOutput.h>
#include <SharedSettings.h>
#include <TMemProxy.h>

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QTimer>
#include <QLabel>
#include <QMutex>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

bool copyAddOn(HostRig& rig, const char* base)
{
    const QString file = QStringLiteral("lib") + QString::fromLatin1(base) + QStringLiteral(".so");
    return QFile::copy(QDir(qEnvironmentVariable("CORLISS_BIN_DIR")).filePath(file), rig.m_addOns.filePath(file));
}

// The far end of the host's port pair: it keeps what the component sent.
class RecordingPeer : public HostMidiPeer {
public:
    void receive(const QByteArray& message) override
    {
        QMutexLocker lock(&mutex);
        messages.append(message);
    }
    bool has(const QByteArray& message)
    {
        QMutexLocker lock(&mutex);
        return messages.contains(message);
    }
    QMutex mutex;
    QList<QByteArray> messages;
};

} // namespace

TEST(DrumKeyOnTheHost, OneWindowSoundingItsKeysKeptAndShownAgain)
{
    HostRig rig;
    auto peer = std::make_shared<RecordingPeer>();
    rig.ports->addPair(QStringLiteral("Drums"), peer);
    ASSERT_TRUE(copyAddOn(rig, "corliss_tlm21_editor_voicedrumkey_addon"));
    ASSERT_TRUE(copyAddOn(rig, "corliss_tlm21_editor_dialogs_addon"));
    ASSERT_TRUE(rig.start());
    IMemAPI* api = rig.component()->memAPI();
    ASSERT_TRUE(api && api->MAPI_prefs());
    // The instrument's preset voices count as received: else the dialogs
    // add-on offers to receive them, a modal dialog a moment after the page
    // is shown that nothing here would close.
    api->MAPI_prefs()->setValue(518, 1);
    QWidget hostWidget;
    hostWidget.resize(900, 700);
    hostWidget.show();
    ASSERT_EQ(rig.site->showPage(&hostWidget), S_OK);
    TInputOutput* port = rig.component()->portAt(0);
    ASSERT_NE(port, nullptr);
    const QUuid ids[2] = {HostPortList::identityOf(QStringLiteral("Drums"), false),
                          HostPortList::identityOf(QStringLiteral("Drums"), true)};
    port->setPortDescriptors(ids, 0);
    ASSERT_TRUE(port->connected(true));
    // The instrument's channel, as the setup dialog leaves it.
    api->MAPI_prefs()->setValue(519, 9);
    pump(10);
    CUserInterfaceServer* ui = rig.component()->userInterfaceServer();
    ASSERT_NE(ui, nullptr);

    const QUuid id = GUID_DrumKeyAddOn.toQUuid();
    QWidget* w = nullptr;
    ASSERT_EQ(ui->openEditor(&id, 1, &w, nullptr, true), 0);
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Drum Key Editor"));
    auto* dial = dynamic_cast<TMemProxy*>(w->findChild<QWidget*>(QStringLiteral("DrumKeyLevel")));
    ASSERT_NE(dial, nullptr);
    EXPECT_TRUE(dial->isConnected());
    CKeyboard* keyboard = w->findChild<CKeyboard*>();
    ASSERT_NE(keyboard, nullptr);
    EXPECT_TRUE(keyboard->isVisible());
    EXPECT_EQ(keyboard->pressedKey(), 24);
    EXPECT_EQ(w->findChild<QLabel*>(QStringLiteral("DrumKeyNoteLabel"))->text(), QStringLiteral("C 0"));

    QWidget* again = nullptr;
    ASSERT_EQ(ui->openEditor(&id, 1, &again, nullptr, true), 0);
    EXPECT_EQ(again, w);

    // Note 60 played sounds on the host's port on channel 9.
    const QPoint at = CKeyboard::keyRects(60).first.center();
    QTest::mousePress(keyboard, Qt::LeftButton, {}, at);
    const QByteArray on = QByteArray::fromHex("993c64");
    pumpUntil([&] { return peer->has(on); });
    EXPECT_TRUE(peer->has(on));
    QTest::mouseRelease(keyboard, Qt::LeftButton, {}, at);
    const QByteArray off = QByteArray::fromHex("893c64");
    pumpUntil([&] { return peer->has(off); });
    EXPECT_TRUE(peer->has(off));

    // Closing hides it; the next request shows the same window, still
    // bound and on its key.
    const QPointer<QWidget> guard(w);
    w->close();
    pump(10);
    ASSERT_TRUE(guard);
    EXPECT_FALSE(w->isVisible());
    QWidget* reopened = nullptr;
    ASSERT_EQ(ui->openEditor(&id, 1, &reopened, nullptr, true), 0);
    EXPECT_EQ(reopened, w);
    pump(10);
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(dial->isConnected());
    EXPECT_EQ(w->findChild<QLabel*>(QStringLiteral("DrumKeyNoteLabel"))->text(), QStringLiteral("C 3"));
    EXPECT_EQ(keyboard->pressedKey(), 60);

    // The wave name opens the wave list of the drum key (the dialogs
    // add-on's editor 38), a modal dialog; it is photographed and closed.
    auto* wave = w->findChild<CHotspotLabel*>(QStringLiteral("cHotspotLabelDrumKeyWave"));
    ASSERT_NE(wave, nullptr);
    ASSERT_TRUE(wave->isVisible());
    QString listName;
    QTimer closer;
    closer.setInterval(20);
    QObject::connect(&closer, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        listName = dialog->objectName() + QLatin1Char('|') + dialog->windowTitle();
        dialog->grab().save(
            QDir(qEnvironmentVariable("CORLISS_BIN_DIR")).filePath(QStringLiteral("../drumkey-wave-list.png")));
        dialog->reject();
    });
    closer.start();
    QTest::mouseClick(wave, Qt::LeftButton, {}, QPoint(5, 5));
    closer.stop();
    EXPECT_FALSE(listName.isEmpty()) << "no wave list was shown";

    pump(10);
    hostWidget.grab().save(
        QDir(qEnvironmentVariable("CORLISS_BIN_DIR")).filePath(QStringLiteral("../drumkey-in-host.png")));
    rig.stop();
}
