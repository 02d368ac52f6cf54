// The voice edit window as a musician reaches it: our host starts the
// component with the real core and only this add-on beside it, lends it a
// port pair whose far end is the simulated instrument, and opens the
// window through the server. A knob turned there is stored by the
// instrument at once.

#include <CAppServer.h>
#include <CDial.h>
#include <CPrmCtrl.h>
#include <CSimInstrument.h>
#include <CUserInterfaceServer.h>
#include <CompIMPInitialise.h>
#include <ComponentSite.h>
#include <HostObject.h>
#include <HostPorts.h>
#include <ServerIds.h>
#include <ServerModule.h>
#include <SharedSettings.h>
#include <TInputOutput.h>

#include <registry/registry.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The condition is tested before any events run, so one that already holds returns at once.
// Running out of time is not reported: callers check the outcome themselves afterwards.
void pumpUntil(const std::function<bool()>& done, int ms = 5000)
{
    QDeadlineTimer deadline(ms);
    while (!done() && !deadline.hasExpired()) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
}

// The far end of the host's port pair: the simulated instrument.
class InstrumentPeer : public HostMidiPeer {
public:
    // A failed load does not stop construction. It is only kept in `loaded`, which the test
    // asserts before the peer joins a port pair.
    InstrumentPeer()
    {
        const QString definition =
            QDir(qEnvironmentVariable("CORLISS_BIN_DIR")).filePath(QStringLiteral("HTEDITOR/CORLISS/TLMCORLISS.tpm"));
        loaded = instrument.load(definition);
        // The callback holds this object's address, so the peer must stay where it was built; the
        // test keeps it in a shared pointer.
        instrument.setOutput([this](const QByteArray& m) { send(m); });
    }
    void receive(const QByteArray& message) override
    {
        instrument.receive(reinterpret_cast<const unsigned char*>(message.constData()), int(message.size()));
    }
    // The instrument's stored value of a one-byte parameter, -1 when none.
    int stored(const QByteArray& address)
    {
        // -1 lies outside the range of a byte, so a failed lookup can't be mistaken for a stored
        // 0. The byte is copied out within the callback, and no pointer into the instrument's
        // memory is kept.
        int value = -1;
        instrument.withMemory([&](CPrmCtrl& m) {
            uint8_t* at = nullptr;
            uint8_t size = 0;
            if (m.editorBlk().paramData(0, reinterpret_cast<const uint8_t*>(address.constData()), &at, &size) &&
                size >= 1)
                value = at[size - 1];
        });
        return value;
    }

    CSimInstrument instrument;
    bool loaded = false;
};

} // namespace

TEST(VoiceEditThroughTheHost, AKnobTurnedReachesTheInstrument)
{
    // Declared first and so destroyed last: both folders are still there while the component runs
    // and shuts down.
    QTemporaryDir registry, addOns;
    ASSERT_TRUE(registry.isValid() && addOns.isValid());
    Registry::setFilePath(registry.filePath(QStringLiteral("registry.ini")));
    const QDir bin(qEnvironmentVariable("CORLISS_BIN_DIR"));
    // The add-on is copied alone into an empty folder, which is what lets the test expect exactly
    // one loaded add-on below.
    ASSERT_TRUE(QFile::copy(bin.filePath(QStringLiteral("libcorliss_tlm21_editor_voicedit_addon.so")),
                            addOns.filePath(QStringLiteral("libcorliss_tlm21_editor_voicedit_addon.so"))));
    ServerModule::setAddOnFolder(addOns.path());

    auto peer = std::make_shared<InstrumentPeer>();
    ASSERT_TRUE(peer->loaded);
    auto ports = std::make_shared<HostPortList>();
    ports->addPair(QStringLiteral("Sim"), peer);
    CHostObject* host = CHostObject::create(ports);
    CHostMidi* midi = CHostMidi::create(ports);
    // The handler keeps a plain pointer to the host, so it is taken out again before the host is
    // released.
    ports->setInputHandler([host](uint64_t handle, const QByteArray& m) { host->deliverInput(handle, m); });
    {
        auto* site = new ComponentSite(host, midi);
        ASSERT_TRUE(site->registerLibrary(bin.filePath(QStringLiteral("libcorliss_tlm21_genericeditor.so"))));
        ASSERT_EQ(site->start(CLSID_GenericEditor), S_OK) << site->log().join(QLatin1Char('\n')).toStdString();
        auto* component = dynamic_cast<CompIMPInitialise*>(static_cast<IMPInitialise*>(site->component()));
        ASSERT_NE(component, nullptr);
        QWidget pageArea;
        pageArea.resize(900, 600);
        pageArea.show();
        ASSERT_EQ(site->showPage(&pageArea), S_OK);
        TInputOutput* port = component->portAt(0);
        ASSERT_NE(port, nullptr);
        // Both identities come from the name given to addPair, one for each value of the flag; a
        // different spelling here would not name that pair.
        const QUuid ids[2] = {HostPortList::identityOf(QStringLiteral("Sim"), false),
                              HostPortList::identityOf(QStringLiteral("Sim"), true)};
        port->setPortDescriptors(ids, 0);
        ASSERT_TRUE(port->connected(true));

        ASSERT_EQ(component->addOns().size(), 1) << "the add-on was not loaded";
        CUserInterfaceServer* ui = component->userInterfaceServer();
        ASSERT_NE(ui, nullptr);
        QWidget* window = nullptr;
        const QUuid voiceEdit = GUID_VoiceEditAddOn.toQUuid();
        ASSERT_EQ(ui->openEditor(&voiceEdit, 1, &window, nullptr, true), S_OK)
            << site->log().join(QLatin1Char('\n')).toStdString();
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        // The condition never holds, so this simply runs events for 100 ms and lets work left over
        // from opening settle before the dial is examined.
        pumpUntil([] { return false; }, 100);

        auto* dial = window->findChild<CDial*>(QStringLiteral("AmpVolumeNormal"));
        ASSERT_NE(dial, nullptr);
        ASSERT_TRUE(dial->isConnected());
        // findChild also finds controls on hidden pages, so finding the dial does not show that
        // its page is the one raised.
        ASSERT_EQ(window->findChild<QStackedWidget*>(QStringLiteral("widgetStack"))->currentIndex(), 0);
        const QByteArray volume = QByteArray::fromHex("400001");
        // Counted just before the key press, so that changes made while connecting and opening are
        // left out.
        const int changes = peer->instrument.parameterChanges();
        dial->setFocus();
        // The step goes down only when the dial is at its top: with a maximum of 127, 100 aims for
        // 101 but 127 aims for 126. The key below is chosen by the same test, before the value
        // moves.
        const int target = dial->value() < dial->maximum() ? dial->value() + 1 : dial->value() - 1;
        QTest::keyClick(dial, dial->value() < dial->maximum() ? Qt::Key_Up : Qt::Key_Down);
        EXPECT_EQ(dial->value(), target);
        pumpUntil([&] { return peer->instrument.parameterChanges() > changes; });
        // Fails both when the wait ran out with no change and when one key press was stored more
        // than once.
        EXPECT_EQ(peer->instrument.parameterChanges(), changes + 1);
        EXPECT_EQ(peer->stored(volume), target);
        EXPECT_EQ(peer->instrument.rejectedMessages(), 0);

        // The site goes first, while the page area it shows in and the host and MIDI objects it
        // was built on still exist.
        site->stop();
        delete site;
    }
    ports->setInputHandler(nullptr);
    host->Release();
    midi->Release();
    // These two settings outlive the test, so they are emptied rather than left pointing at
    // folders about to be removed.
    ServerModule::setAddOnFolder(QString());
    Registry::setFilePath(QString());
}
