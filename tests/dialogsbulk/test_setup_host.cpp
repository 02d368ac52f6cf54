// The setup dialog on the component as our host runs it: the real core
// behind the component server, the server's own port object, preferences
// and services, and the host's port pairs, one of them the simulated
// instrument. Choosing the instrument's ports and OK makes the next
// receive reach it.

#include "BulkDialogsRig.h"

#include <ReceiveDialogs.h>
#include <SetupDialog.h>

#include <CSimInstrument.h>
#include <ComponentSite.h>
#include <CompIMPInitialise.h>
#include <CPrmCtrl.h>
#include <CSynthMemory.h>
#include <HalvarIMemAPI.h>
#include <HostObject.h>
#include <HostPorts.h>
#include <ServerIds.h>
#include <ServerModule.h>
#include <TInputOutput.h>
#include <ThreadedSimSupport.h>

#include <registry/registry.h>

#include <QComboBox>
#include <QDir>
#include <QTest>

using namespace bulktest;

namespace {

// The tests look up combo box entries by these names and also pass them to
// HostPortList::identityOf to get the expected port ids, so the two names must stay distinct.
const QString kSimulator = QStringLiteral("Corliss Simulator");
const QString kOther = QStringLiteral("Other Synth");

// The instrument at the far end of a host port pair; its answers go back
// from a thread of their own.
class InstrumentPeer : public HostMidiPeer {
public:
    // Messages from the host go straight into the simulator in receive(). Answers take the other
    // way: m_answers calls the lambda, which hands each one to send() of this peer. The simulator
    // is held by reference and must outlive the peer.
    explicit InstrumentPeer(CSimInstrument& sim)
        : m_sim(sim), m_answers(sim, [this](const QByteArray& m) { send(m); })
    {
    }
    void receive(const QByteArray& message) override
    {
        m_sim.receive(reinterpret_cast<const unsigned char*>(message.constData()), int(message.size()));
    }

private:
    CSimInstrument& m_sim;
    SimAnswerThread m_answers;
};

class SetupOnHost : public ::testing::Test {
protected:
    // The registry path, the add-on folder and the instrument's memory are in place before the
    // site starts the component. The ports are listed before host and midi are created on them,
    // and the input handler is set before the component can open anything.
    void SetUp() override
    {
        ASSERT_TRUE(m_registry.isValid() && m_addOns.isValid());
        Registry::setFilePath(m_registry.filePath(QStringLiteral("registry.ini")));
        ServerModule::setAddOnFolder(m_addOns.path());
        ASSERT_TRUE(sim.load(QDir(qEnvironmentVariable("CORLISS_BIN_DIR"))
                                 .filePath(QStringLiteral("HTEDITOR/CORLISS/TLMCORLISS.tpm"))));
        ports = std::make_shared<HostPortList>();
        ports->addPair(kOther, nullptr);
        // Only this pair has a peer behind it. The other pair is added with a null peer, so
        // choosing it by mistake would leave the simulator without a single request.
        ports->addPair(kSimulator, std::make_shared<InstrumentPeer>(sim));
        host = CHostObject::create(ports);
        midi = CHostMidi::create(ports);
        CHostObject* h = host;
        // The handler keeps a plain pointer to the host and takes no reference, which is why
        // TearDown clears it before the host is released.
        ports->setInputHandler([h](uint64_t handle, const QByteArray& m) { h->deliverInput(handle, m); });
        site = new ComponentSite(host, midi);
        const QString lib = QDir(qEnvironmentVariable("CORLISS_BIN_DIR"))
                                .filePath(QStringLiteral("libcorliss_tlm21_genericeditor.so"));
        ASSERT_TRUE(site->registerLibrary(lib));
        ASSERT_EQ(site->start(CLSID_GenericEditor), S_OK);
        ASSERT_NE(component(), nullptr);
        ASSERT_NE(component()->memAPI(), nullptr);
    }
    // The order matters. A running bulk request is stopped and pending events are worked off while
    // the component still exists; then the site goes, as it was built on host and midi. The input
    // handler is cleared next, since the instrument answers from its own thread and could
    // otherwise reach a released host. Last, the global add-on folder and registry path are reset
    // for later tests.
    void TearDown() override
    {
        if (IMemAPI* api = component() ? component()->memAPI() : nullptr)
            QMetaObject::invokeMethod(api->MAPI_qself(), "stopBulkRequest", Qt::DirectConnection);
        settle();
        delete site;
        site = nullptr;
        settle();
        ports->setInputHandler(nullptr);
        host->Release();
        midi->Release();
        ServerModule::setAddOnFolder(QString());
        Registry::setFilePath(QString());
    }

    CompIMPInitialise* component() const
    {
        // The result is null when there is no site, when the site has no component, or when the
        // component is not a CompIMPInitialise. The static_cast names the interface first, so that
        // the dynamic_cast has a polymorphic type to start from.
        return site && site->component()
                   ? dynamic_cast<CompIMPInitialise*>(static_cast<IMPInitialise*>(site->component()))
                   : nullptr;
    }
    IMemAPI* memAPI() const { return component()->memAPI(); }
    CPrmCtrl* controller() const
    {
        auto* core = dynamic_cast<HalvarIMemAPI*>(memAPI());
        return core && core->synth() ? core->synth()->controller() : nullptr;
    }

    AppServerUse appServer;
    TestSettings settings;
    QTemporaryDir m_registry;
    QTemporaryDir m_addOns;
    // Declared before ports, so it is destroyed after the fixture's port list, whose peer holds a
    // reference to it.
    CSimInstrument sim;
    std::shared_ptr<HostPortList> ports;
    CHostObject* host = nullptr;
    CHostMidi* midi = nullptr;
    ComponentSite* site = nullptr;
};

QStringList itemsOf(QComboBox* c)
{
    QStringList out;
    for (int i = 0; i < c->count(); ++i)
        out << c->itemText(i);
    return out;
}

TEST_F(SetupOnHost, ChoosingTheInstrumentsPortsMakesTheNextReceiveReachItAndAGonePortShowsAsNotAvailable)
{
    constexpr int kBank = 3; // "Plug-in 1 User"
    sim.fillVoices(29);
    ASSERT_NE(controller(), nullptr);
    // Editor and instrument must differ at the start; otherwise the equality at the end would hold
    // even if no byte had been received.
    ASSERT_NE(editorBankBytes(*controller(), kBank), simBankBytes(sim, *controller(), kBank));
    TInputOutput* port = component()->portAt(0);
    ASSERT_NE(port, nullptr);

    // A port chosen in an earlier session that the host no longer has.
    const QUuid gone = QUuid::createUuid();
    memAPI()->MAPI_prefs()->setValue(8, gone.toString());
    memAPI()->MAPI_prefs()->setValue(11, QStringLiteral("Studio Patchbay"));
    // Null ids for both directions leave the port object without a selection, so the input shown
    // has to come from the preferences set above. The temporary array lives until the end of this
    // statement, which covers the call but nothing later.
    port->setPortDescriptors(std::array<QUuid, 2>{QUuid(), QUuid()}.data(), 0);

    QStringList inputs;
    QString inputShown;
    auto* setup = new Bound<SetupDialog>(memAPI());
    EXPECT_TRUE(runModal(setup, [&] { setup->execute(); }, [&](QDialog* d) {
        auto* in = child<QComboBox>(d, "MIDIInComboBox");
        auto* out = child<QComboBox>(d, "MIDIOutComboBox");
        inputs = itemsOf(in);
        // Read before the selection changes below, as this is the entry the dialog opened with.
        inputShown = in->currentText();
        in->setCurrentIndex(in->findText(kSimulator));
        out->setCurrentIndex(out->findText(kSimulator));
        QTest::mouseClick(child<QPushButton>(d, "OKButton"), Qt::LeftButton);
    }));
    settle();
    EXPECT_TRUE(inputs.contains(kSimulator) && inputs.contains(kOther)) << inputs.join(", ").toStdString();
    EXPECT_EQ(inputShown, QStringLiteral("N/A - Studio Patchbay"));
    // Index 0 of the port object is the input and index 1 the output, matching false and true in
    // identityOf and connected.
    EXPECT_EQ(port->portDescriptor(0), HostPortList::identityOf(kSimulator, false));
    EXPECT_EQ(port->portDescriptor(1), HostPortList::identityOf(kSimulator, true));
    EXPECT_TRUE(port->connected(false));
    EXPECT_TRUE(port->connected(true));
    EXPECT_EQ(QUuid(memAPI()->MAPI_prefs()->value(8).toString()), HostPortList::identityOf(kSimulator, false));

    const QString title = receiveKind(memAPI(), QStringLiteral("Plug-in 1 User"));
    EXPECT_EQ(title, QStringLiteral("Receive completed successfully"));
    // Shows that the success title came from traffic with the simulator, not from a transfer that
    // ended without asking it anything.
    EXPECT_GT(sim.requestsAnswered(), 0);
    EXPECT_EQ(editorBankBytes(*controller(), kBank), simBankBytes(sim, *controller(), kBank));
}

} // namespace

namespace {

TEST_F(SetupOnHost, CancelLeavesTheServersPortObjectAndPreferencesAsTheyWere)
{
    TInputOutput* port = component()->portAt(0);
    ASSERT_NE(port, nullptr);
    const QUuid ids[2] = {HostPortList::identityOf(kSimulator, false), HostPortList::identityOf(kSimulator, true)};
    // The simulator's ports are set on the port object directly, not through the dialog, so the
    // dialog must show what is in use even though the preferences were not written here.
    port->setPortDescriptors(ids, 0);
    IPrefsQuery* prefs = memAPI()->MAPI_prefs();
    const QVariant in = prefs->value(8);
    const QVariant channel = prefs->value(519);
    QString shown;
    auto* setup = new Bound<SetupDialog>(memAPI());
    EXPECT_TRUE(runModal(setup, [&] { setup->execute(); }, [&](QDialog* d) {
        auto* inCombo = child<QComboBox>(d, "MIDIInComboBox");
        shown = inCombo->currentText();
        // Both a port and the channel are changed before Cancel. Without real changes the
        // comparisons at the end would pass even if Cancel stored everything.
        inCombo->setCurrentIndex(inCombo->findText(kOther));
        child<QComboBox>(d, "MIDIChannelComboBox")->setCurrentIndex(7);
        QTest::mouseClick(child<QPushButton>(d, "CancelButton"), Qt::LeftButton);
    }));
    settle();
    EXPECT_EQ(shown, kSimulator) << "the port in use is the one shown";
    EXPECT_EQ(port->portDescriptor(0), ids[0]);
    EXPECT_EQ(port->portDescriptor(1), ids[1]);
    EXPECT_TRUE(port->connected(false));
    // Preferences 8 and 519 are compared with the values read before the dialog opened, so the
    // test does not depend on what the defaults are.
    EXPECT_EQ(prefs->value(8), in);
    EXPECT_EQ(prefs->value(519), channel);
}

} // namespace
