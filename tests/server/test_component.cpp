// The editor component with the host's real objects and a stand-in core:
// creation through the registry, initialisation, routing, notifications,
// services, preferences and shutdown.

#include "HostObject.h"
#include "HostPorts.h"

#include <CAppServer.h>
#include <CUserInterfaceServer.h>
#include <CompIMPEventFilter.h>
#include <CompIMPInitialise.h>
#include <EditorIPrefsQuery.h>
#include <ServerIds.h>
#include <ServerModule.h>
#include <StdIMemAPI.h>
#include <TInputOutput.h>

#include <com/ole.h>
#include <com/stream.h>
#include <registry/registry.h>

#include <QCoreApplication>
#include <QDataStream>
#include <QDeadlineTimer>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLibrary>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <future>
#include <memory>
#include <thread>

namespace {

// What the component asks of the core, recorded.
class RecordingCore : public StdIMemAPI {
public:
    // One record per attach call, in call order; a null port is how the component detaches a pair.
    // The pointers are kept without a reference, so compare them, but do not call through them
    // once the component has let its ports go.
    struct Attach {
        TMIDIProxyInOut* port;
        IPrefsQuery* prefs;
        quint32 pair;
        IClientServices* services;
    };
    std::vector<Attach> attaches;
    std::vector<GUID> notices;
    // Atomic because the notice may arrive on a worker thread; the test compares it with that
    // worker's own id. The notices vector has no such guard, so it is read only after the worker
    // has been joined.
    std::atomic<Qt::HANDLE> noticeThread{nullptr};
    std::vector<quint32> guiEvents;
    int closingDown = 0;
    int ports = 1;
    // Negative by default, so the core refuses its recall list and the component has to answer
    // from its own.
    HRESULT recallResult = -1;
    bool online = false;
    // Set when the component gives back the reference it asked for.
    std::atomic<bool> handedBack{false};
    // Set by the factory when it hands out the core. Without it, any drop of the count to 1 would
    // look like the component giving its reference back.
    std::atomic<bool> queried{false};

    ULONG Release() override
    {
        // Read before the base call: once the count may have reached zero, only the locals are
        // used.
        const bool mine = queried.load();
        const ULONG n = StdIMemAPI::Release();
        // One remaining reference is taken to be the fixture's own. With fixture and component
        // both holding the core the count is 2, and the component's release brings it to 1.
        if (n == 1 && mine)
            handedBack = true;
        return n;
    }
    int MAPI_numMIDIPorts() override { return ports; }
    HRESULT MAPI_attachMIDIPorts(TMIDIProxyInOut* port, IPrefsQuery* prefs, quint32 pair,
                                 IClientServices* services) override
    {
        if (lockingAttach) {
            // As the core does: under the memory API's lock, here taken with
            // a time limit so that a lock-order fault ends instead of hanging.
            QDeadlineTimer deadline(5000);
            // MAPI_tryLock answers 0 when the lock was obtained, so any other value means another
            // thread holds it and the loop tries again.
            while (MAPI_tryLock() != 0) {
                if (deadline.hasExpired()) {
                    // After five seconds the call gives up without recording an attach; the flag
                    // tells the test that the two threads blocked each other.
                    attachTimedOut = true;
                    return E_FAIL;
                }
                QThread::yieldCurrentThread();
            }
            attaches.push_back({port, prefs, pair, services});
            MAPI_lock(false);
            return S_OK;
        }
        attaches.push_back({port, prefs, pair, services});
        return S_OK;
    }
    std::atomic<bool> lockingAttach{false};
    std::atomic<bool> attachTimedOut{false};
    HRESULT MAPI_notify(const GUID& event) override
    {
        notices.push_back(event);
        noticeThread = QThread::currentThreadId();
        return S_OK;
    }
    // Only records the code and dispatches nothing, so tests see the component's request and not
    // an effect on the GUI thread.
    HRESULT MAPI_runInGuiThread(quint32 code) override
    {
        guiEvents.push_back(code);
        return S_OK;
    }
    // Only an announcement with the value 1 is counted; other values succeed without leaving a
    // trace.
    HRESULT MAPI_closingDown(int announce) override
    {
        if (announce == 1)
            ++closingDown;
        return S_OK;
    }
    HRESULT MAPI_recallItems(int* first, BSTR* items, quint32* a, quint8* b, quint32* portCount) override
    {
        // A failing core leaves all five outputs untouched, so the caller cannot rely on anything
        // in them. On success the caller owns the new item string and has to free it.
        if (recallResult < 0)
            return recallResult;
        *first = -1;
        *items = bstrFromQString(QStringLiteral("All;Current;Normal User 1"));
        *a = 0;
        *b = 0;
        *portCount = 1;
        return S_OK;
    }
    bool MAPI_online() override { return online; }
};

// The core's factory as the component sees it.
class CoreFactory final : public IUnknown {
public:
    // Answers for the core only while a fixture has set one. With core null, a request for
    // IID_IMemAPI falls through to the end, which clears the output and refuses.
    HRESULT QueryInterface(REFIID iid, void** out) override
    {
        if (iid == IID_IMemAPI && core) {
            core->AddRef();
            core->queried = true;
            *out = static_cast<IMemAPI*>(core);
            return S_OK;
        }
        if (iid == IID_IUnknown) {
            AddRef();
            *out = this;
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG AddRef() override { return ++refs; }
    ULONG Release() override { return --refs; }

    // A plain tally: the factory is a static object, so reaching zero destroys nothing.
    std::atomic<ULONG> refs{0};
    RecordingCore* core = nullptr;
};

CoreFactory g_factory;

// The reference is added here on the caller's behalf, so the caller has one to release.
IUnknown* standInFactory()
{
    g_factory.AddRef();
    return &g_factory;
}

// Stands for a process in which no core can be had; the component must cope with the null.
IUnknown* noFactory()
{
    return nullptr;
}

// Uses of the application server, without counting this look.
long appServerUses()
{
    // Instance() counts as a use of its own, hence the minus one and the release. With two other
    // users the count reads 3, and 2 is returned.
    CAppServer& s = CAppServer::Instance();
    const long n = s.usageCount() - 1;
    s.release();
    return n;
}

// Keeps the GUI thread's events moving while it waits, since the component posts work to that
// thread and a plain sleep would hold it up. It returns silently on a timeout, so callers must
// check the condition again. A condition that already holds returns at once, without processing
// any event.
void waitUntil(const std::function<bool()>& done, int ms = 3000)
{
    QDeadlineTimer deadline(ms);
    while (!done() && !deadline.hasExpired()) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
}

// Gives each test its own registry file, add-on folder, core and host. The registry path, add-on
// folder and core factory are process-wide settings, so they are set before a component is made
// and reset afterwards. Baselines of the use and object counts are taken first, so what earlier
// tests left behind does not disturb the comparisons.
class ComponentTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_registry.isValid() && m_addOns.isValid());
        Registry::setFilePath(m_registry.filePath(QStringLiteral("registry.ini")));
        ASSERT_TRUE(QFile::copy(QDir(qEnvironmentVariable("CORLISS_SERVER_FIXTURES")).filePath("libfixture_alpha.so"),
                                m_addOns.filePath(QStringLiteral("alpha.so"))));
        ServerModule::setAddOnFolder(m_addOns.path());
        // Taken before any component exists: disposed() compares against this number, so a later
        // baseline would count the component itself.
        m_baseUses = appServerUses();
        m_baseObjects = ServerModule::objectCount();
        m_core = new RecordingCore;
        g_factory.core = m_core;
        ServerModule::setMemAPIFactory(standInFactory);

        // Host and MIDI object share one list, so a pair added to it in mid-test is seen by both,
        // as the port-change test needs.
        m_ports = std::make_shared<HostPortList>();
        m_ports->addPair(QStringLiteral("Port A"), nullptr);
        m_host = CHostObject::create(m_ports);
        m_midi = CHostMidi::create(m_ports);
    }
    void TearDown() override
    {
        // The component goes first and its disposal is waited for, because it still uses the host,
        // the MIDI object and the core released below. A test that ends its component itself
        // leaves this pointer null.
        if (m_component)
            release(m_component);
        m_host->Release();
        m_midi->Release();
        m_core->Release();
        g_factory.core = nullptr;
        ServerModule::setMemAPIFactory(nullptr);
        ServerModule::setAddOnFolder(QString());
        Registry::setFilePath(QString());
    }

    // A component made the way the host makes it: registration, then the
    // registry's InprocServer32 entry and DllGetClassObject.
    CompIMPInitialise* create()
    {
        EXPECT_EQ(DllRegisterServer(), S_OK);
        void* p = nullptr;
        EXPECT_EQ(CoCreateInstance(CLSID_GenericEditor, nullptr, CLSCTX_INPROC_SERVER, IID_IMPInitialise, &p), S_OK);
        // The void pointer must first become the very interface that was asked for; only then can
        // dynamic_cast find the concrete class. If creation failed, null passes through and the
        // caller gets null. The one reference belongs to the caller.
        return dynamic_cast<CompIMPInitialise*>(static_cast<IMPInitialise*>(p));
    }

    HRESULT initialise(CompIMPInitialise* c, CHostObject* host)
    {
        int flags = 0x41;
        // The host object implements several interfaces, each with its own IUnknown base, so the
        // cast names the one to pass.
        return c->Initialise(static_cast<IConnectionPointContainer*>(host), m_midi, nullptr, nullptr, &flags);
    }

    // Ends the component as the host does: Uninitialise (the host's
    // connection point holds the component while it is advised), then the
    // last release, and lets the GUI thread finish the shutdown.
    void release(CompIMPInitialise* c)
    {
        c->Uninitialise();
        c->Release();
        // Only the pointer's value is compared, as the object may be gone by now. Clearing it
        // keeps TearDown from releasing a second time.
        if (c == m_component)
            m_component = nullptr;
        waitForDisposal();
    }
    // The component is gone once it has given back its use of the
    // application server, its last step.
    bool disposed() { return appServerUses() == m_baseUses; }
    // Gives up silently after the default three seconds, which is why tests check disposed()
    // afterwards.
    void waitForDisposal() { waitUntil([&] { return disposed(); }); }

    QTemporaryDir m_registry;
    QTemporaryDir m_addOns;
    RecordingCore* m_core = nullptr;
    long m_baseUses = 0;
    long m_baseObjects = 0;
    std::shared_ptr<HostPortList> m_ports;
    CHostObject* m_host = nullptr;
    CHostMidi* m_midi = nullptr;
    CompIMPInitialise* m_component = nullptr;
};

} // namespace

TEST_F(ComponentTest, InitialiseAttachesOnePortPerPairAndAdvises)
{
    // Set before Initialise, which asks for this number. The host has just one pair, so the two
    // port objects checked below follow the core's count and not the size of the host's tables.
    m_core->ports = 2;
    m_component = create();
    ASSERT_NE(m_component, nullptr);
    ASSERT_EQ(m_component->addOns().size(), 1);

    int flags = 0x41;
    // A missing host and a missing flags pointer are both refused, and neither attempt leaves an
    // attach behind: the count of two further down comes from the good call alone.
    EXPECT_EQ(m_component->Initialise(nullptr, m_midi, nullptr, nullptr, &flags), E_INVALIDARG);
    EXPECT_EQ(m_component->Initialise(static_cast<IConnectionPointContainer*>(m_host), m_midi, nullptr, nullptr,
                                      nullptr),
              E_INVALIDARG);

    ASSERT_EQ(initialise(m_component, m_host), S_OK);
    // The component was given 0x41 and keeps 0x40, so the lowest bit is dropped.
    EXPECT_EQ(m_component->keptFlags(), 0x40);
    EXPECT_EQ(m_host->adviseCount(), 1u);
    EXPECT_NE(m_component->adviseCookie(), 0u);
    EXPECT_TRUE(m_component->eventFilter()->enabled());

    ASSERT_EQ(m_core->attaches.size(), 2u);
    for (quint32 i = 0; i < 2; ++i) {
        const auto& a = m_core->attaches[i];
        EXPECT_EQ(a.pair, i);
        EXPECT_EQ(a.port, m_component->portAt(int(i)));
        EXPECT_EQ(a.prefs, m_component->prefs());
        EXPECT_EQ(a.services, m_component->userInterfaceServer());
    }
    EXPECT_EQ(m_component->portAt(2), nullptr);

    // Each port object read the host's tables, with handles that are not 0.
    const MPPortTable& in = m_component->portAt(0)->table(false);
    ASSERT_EQ(in.count, 1);
    EXPECT_NE(in.entries[0].handle, 0u);
    EXPECT_EQ(qstringFromOle(in.entries[0].name), "Port A");

    // The add-on was initialised once, with the memory API and the services.
    QLibrary alpha(m_addOns.filePath("alpha.so"));
    // Opening a library file that is already loaded gives the same instance, so these functions
    // read the counters of the very plugin the component uses, not those of a second copy.
    auto count = reinterpret_cast<int (*)(IGenericEditorPluginInterface*)>(alpha.resolve("fixture_initialise_count"));
    ASSERT_NE(count, nullptr);
    EXPECT_EQ(count(m_component->addOns().first()->plugin), 1);

    // Notices go to every add-on, then to the core for the GUI thread.
    m_component->notifyAddOns(2);
    auto last = reinterpret_cast<int (*)(IGenericEditorPluginInterface*)>(alpha.resolve("fixture_last_event"));
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last(m_component->addOns().first()->plugin), 2);
    EXPECT_EQ(m_core->guiEvents, std::vector<quint32>({2}));

    EXPECT_EQ(m_component->Uninitialise(), S_OK);
    EXPECT_EQ(m_host->adviseCount(), 0u);
    EXPECT_EQ(m_component->portAt(0), nullptr);
    EXPECT_FALSE(m_component->eventFilter()->enabled());
    // Detached at the core too.
    ASSERT_EQ(m_core->attaches.size(), 4u);
    // Uninitialise repeats the attach for each pair with a null port: records 0 and 1 are the
    // attaches, 2 and 3 the detaches of pairs 0 and 1.
    EXPECT_EQ(m_core->attaches[2].port, nullptr);
    EXPECT_EQ(m_core->attaches[3].pair, 1u);
}

TEST_F(ComponentTest, InitialiseWithAnotherHostUnadvisesTheFirst)
{
    m_component = create();
    ASSERT_EQ(initialise(m_component, m_host), S_OK);
    TInputOutput* first = m_component->portAt(0);
    ASSERT_NE(first, nullptr);
    // Input first, then output: the port object reads the pair of ids in this order, and false and
    // true mean input and output throughout.
    const QUuid ids[2] = {HostPortList::identityOf("Port A", false), HostPortList::identityOf("Port A", true)};
    first->setPortDescriptors(ids, 0);
    EXPECT_TRUE(m_host->isConnected(ids[0]));
    EXPECT_TRUE(m_host->isConnected(ids[1]));

    auto otherPorts = std::make_shared<HostPortList>();
    otherPorts->addPair(QStringLiteral("Port B"), nullptr);
    CHostObject* other = CHostObject::create(otherPorts);
    // There is no Uninitialise in between, so the component itself has to leave the first host
    // before it takes up the second.
    ASSERT_EQ(initialise(m_component, other), S_OK);
    EXPECT_EQ(m_host->adviseCount(), 0u);
    EXPECT_EQ(other->adviseCount(), 1u);
    // The old port objects gave their ports back to the first host.
    EXPECT_FALSE(m_host->isConnected(ids[0]));
    EXPECT_FALSE(m_host->isConnected(ids[1]));

    // The new host gets port objects of its own; the memory API was asked
    // for once, and the add-ons were initialised once.
    TInputOutput* second = m_component->portAt(0);
    // Comparing the address with the first port object would prove nothing, since freed memory can
    // be used again; the port name in the table tells the two apart.
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(qstringFromOle(second->table(false).entries[0].name), "Port B");
    EXPECT_EQ(m_core->attaches.back().port, second);
    QLibrary alpha(m_addOns.filePath("alpha.so"));
    auto count = reinterpret_cast<int (*)(IGenericEditorPluginInterface*)>(alpha.resolve("fixture_initialise_count"));
    EXPECT_EQ(count(m_component->addOns().first()->plugin), 1);

    // TearDown knows only the fixture's host, so this local one must be unadvised and released
    // here.
    m_component->Uninitialise();
    EXPECT_EQ(other->adviseCount(), 0u);
    other->Release();
}

TEST_F(ComponentTest, WithoutTheCoreInitialiseFailsButStillAdvises)
{
    // Replaces the factory from SetUp before the component is made, so no step of it can obtain a
    // core.
    ServerModule::setMemAPIFactory(noFactory);
    m_component = create();
    ASSERT_NE(m_component, nullptr);
    // Even a failed Initialise leaves the host's connection point holding the component, so
    // Uninitialise is still needed before the last release can end it.
    EXPECT_EQ(initialise(m_component, m_host), E_UNEXPECTED);
    EXPECT_EQ(m_component->portAt(0), nullptr);
    EXPECT_FALSE(m_component->eventFilter()->enabled());
    EXPECT_EQ(m_host->adviseCount(), 1u);
    release(m_component);
    EXPECT_TRUE(disposed());
}

TEST_F(ComponentTest, OneIdentityForEverySubObject)
{
    m_component = create();
    IUnknown* self = nullptr;
    ASSERT_EQ(m_component->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&self)), S_OK);
    for (const IID& iid : {IID_IMPInitialise, IID_IMPServices, IID_IMPEventFilter, IID_IPersistStream,
                           IID_IMPNotificationSink, IID_ISpecifyPropertyPages}) {
        // Any COM interface begins with the three IUnknown methods, so the sub-object can be
        // called through this type whichever interface was asked for.
        IUnknown* sub = nullptr;
        ASSERT_EQ(m_component->QueryInterface(iid, reinterpret_cast<void**>(&sub)), S_OK);
        IUnknown* back = nullptr;
        ASSERT_EQ(sub->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&back)), S_OK);
        // Asking any sub-object for IUnknown must give the same pointer, as callers compare that
        // pointer to tell whether two interfaces belong to one object.
        EXPECT_EQ(back, self);
        back->Release();
        sub->Release();
    }
    // Starts at a non-null value, so the null seen after the refusal proves that the component
    // cleared the output.
    void* none = reinterpret_cast<void*>(0x1);
    EXPECT_EQ(m_component->QueryInterface(IID_IPropertyPage, &none), E_NOINTERFACE);
    EXPECT_EQ(none, nullptr);
    // All of them counted on the component: one reference left besides ours.
    EXPECT_EQ(self->Release(), 1u);

    ISpecifyPropertyPages* pages = nullptr;
    ASSERT_EQ(m_component->QueryInterface(IID_ISpecifyPropertyPages, reinterpret_cast<void**>(&pages)), S_OK);
    CAUUID list{0, nullptr};
    EXPECT_EQ(pages->GetPages(nullptr), E_OUTOFMEMORY);
    ASSERT_EQ(pages->GetPages(&list), S_OK);
    ASSERT_EQ(list.cElems, 1u);
    EXPECT_EQ(list.pElems[0], GUID(CLSID_GenericEditorPropertyPage));
    // GetPages allocates the array and hands it over, so the caller frees it with the COM
    // allocator.
    CoTaskMemFree(list.pElems);
    pages->Release();

    IPersistStream* persist = nullptr;
    ASSERT_EQ(m_component->QueryInterface(IID_IPersistStream, reinterpret_cast<void**>(&persist)), S_OK);
    CLSID clsid = GUID_NULL;
    EXPECT_EQ(persist->GetClassID(&clsid), S_OK);
    EXPECT_EQ(clsid, GUID(CLSID_GenericEditor));
    uint64_t max = 0;
    EXPECT_EQ(persist->GetSizeMax(&max), S_OK);
    EXPECT_EQ(max, 0x1000000u);
    EXPECT_EQ(persist->IsDirty(), E_FAIL);
    persist->Release();
}

TEST_F(ComponentTest, PortChangeFromAWorkerThreadReconnectsOnTheGuiThread)
{
    m_component = create();
    ASSERT_EQ(initialise(m_component, m_host), S_OK);
    TInputOutput* port = m_component->portAt(0);
    const QUuid in = HostPortList::identityOf("Port B", false);
    const QUuid out = HostPortList::identityOf("Port B", true);
    // The port the component wants is not there yet.
    const QUuid ids[2] = {in, out};
    port->setPortDescriptors(ids, 0);
    // The unknown ids are not an error: the port object keeps them as its wish and connects when a
    // later table contains them.
    EXPECT_FALSE(port->connected(false));

    m_ports->addPair(QStringLiteral("Port B"), nullptr);
    IMPNotificationSink* sink = nullptr;
    ASSERT_EQ(m_component->QueryInterface(IID_IMPNotificationSink, reinterpret_cast<void**>(&sink)), S_OK);
    HRESULT fromWorker = S_OK;
    std::thread worker([&] { fromWorker = sink->notify(&GUID_MPEventPortsChanged); });
    // The GUI thread is blocked here and processes no events, so the reconnection posted by the
    // worker cannot have run before the next checks. The S_FALSE answer stands for that postponed
    // work.
    worker.join();
    EXPECT_EQ(fromWorker, S_FALSE);
    // Nothing happened on the worker's thread.
    EXPECT_FALSE(port->connected(false));

    waitUntil([&] { return port->connected(false) && port->connected(true); });
    EXPECT_TRUE(port->connected(false));
    EXPECT_TRUE(port->connected(true));
    // Port A from SetUp and the new Port B: the table was read again, not just searched again.
    EXPECT_EQ(port->table(false).count, 2);
    EXPECT_NE(port->handle(false), 0u);
    EXPECT_TRUE(m_host->isConnected(in));
    EXPECT_TRUE(m_host->isConnected(out));
    EXPECT_TRUE(m_core->notices.empty());

    // Any other event goes to the core, on the caller's thread.
    const GUID other = {0xA7229B22, 0xF1A1, 0x11D6, {0x92, 0xD6, 0x00, 0xB0, 0xD0, 0xD2, 0xCE, 0xA4}};
    Qt::HANDLE workerId = nullptr;
    std::thread second([&] {
        workerId = QThread::currentThreadId();
        fromWorker = sink->notify(&other);
    });
    second.join();
    EXPECT_EQ(fromWorker, S_OK);
    ASSERT_EQ(m_core->notices.size(), 1u);
    EXPECT_EQ(m_core->notices[0], other);
    EXPECT_EQ(m_core->noticeThread.load(), workerId);

    // On the GUI thread the reconnection runs at once.
    EXPECT_EQ(sink->notify(&GUID_MPEventPortsChanged), S_OK);
    // This reference also holds the component; if it were kept, the release in TearDown would not
    // be the last one.
    sink->Release();
}

TEST_F(ComponentTest, ServicesAnswerWithAndWithoutTheCoresRecallList)
{
    m_component = create();
    IMPServices* services = nullptr;
    ASSERT_EQ(m_component->QueryInterface(IID_IMPServices, reinterpret_cast<void**>(&services)), S_OK);
    BSTR name = nullptr;
    // Before Initialise there is no memory API.
    EXPECT_EQ(services->recallItemName(3, &name), E_UNEXPECTED);
    EXPECT_EQ(services->cancelRecall(), E_UNEXPECTED);

    ASSERT_EQ(initialise(m_component, m_host), S_OK);
    EXPECT_EQ(services->recallItemName(3, nullptr), E_UNEXPECTED);
    // With a valid memory API the name is simply the number written as text, 12 giving "12", in a
    // string the caller frees.
    ASSERT_EQ(services->recallItemName(12, &name), S_OK);
    EXPECT_EQ(qstringFromOle(name), "12");
    SysFreeString(name);
    EXPECT_EQ(services->cancelRecall(), E_ABORT);

    // In the first two cases the core refuses, so the component supplies its own two names with
    // count 1, and offline is the opposite of the core's online state. In the third the core's
    // list and its -1 pass through, and offline is false although online is false too.
    struct Case {
        HRESULT core;
        bool online;
        const char* names;
        int count;
        bool offline;
    } cases[] = {
        {-1, false, "All;Current", 1, true},
        {-1, true, "All;Current", 1, false},
        {S_OK, false, "All;Current;Normal User 1", -1, false},
    };
    for (const Case& c : cases) {
        m_core->recallResult = c.core;
        m_core->online = c.online;
        // The outputs start with values that differ from the expected ones, a at 7 and offline
        // inverted, so one left unwritten is noticed.
        int count = 0, a = 7, b = 7;
        bool offline = !c.offline;
        BSTR names = nullptr;
        EXPECT_EQ(services->recallItems(&count, &names, &a, &offline, &b), S_OK);
        EXPECT_EQ(qstringFromOle(names), c.names);
        EXPECT_EQ(count, c.count);
        EXPECT_EQ(offline, c.offline);
        EXPECT_EQ(a, 0);
        SysFreeString(names);
    }

    BSTR off = nullptr, on = nullptr;
    EXPECT_EQ(services->statusIcons(&off, &on), S_OK);
    EXPECT_TRUE(qstringFromOle(off).endsWith("/image_off.png"));
    EXPECT_TRUE(qstringFromOle(on).startsWith("file://"));
    SysFreeString(off);
    SysFreeString(on);
    services->Release();
}

TEST_F(ComponentTest, PreferencesKeepTheirDefaultsAndSurviveADamagedStream)
{
    m_component = create();
    ASSERT_EQ(initialise(m_component, m_host), S_OK);
    EditorIPrefsQuery* prefs = m_component->prefs();
    for (int key : {1, 2, 3, 4, 10})
        EXPECT_EQ(prefs->value(key).toInt(), 1) << key;
    EXPECT_EQ(prefs->value(0).toInt(), 0);
    // An unset key gives an invalid value instead of a made-up default.
    EXPECT_FALSE(prefs->value(5).isValid());
    EXPECT_TRUE(prefs->portGuid(true).isNull());
    EXPECT_EQ(prefs->value(8).toString(), QUuid().toString());

    const QUuid out = HostPortList::identityOf("Port A", true);
    prefs->setValue(9, out.toString());
    // The port identity is stored as text under key 9 and turned back into a GUID on reading.
    EXPECT_EQ(prefs->portGuid(true), out);

    QByteArray bytes;
    {
        QDataStream s(&bytes, QIODevice::WriteOnly);
        ASSERT_EQ(prefs->save(s), S_OK);
    }
    // The map layout: count, then key and value in key order.
    {
        QDataStream s(bytes);
        quint32 n = 0;
        qint32 firstKey = -1;
        s >> n >> firstKey;
        // The eight entries are the keys 0 to 4, 8, 9 and 10.
        EXPECT_EQ(n, 8u);
        EXPECT_EQ(firstKey, 0);
    }
    // Cleared so that the loads below show by themselves whether they put the saved port back.
    prefs->setValue(9, QUuid().toString());
    {
        // The cut falls in the last entry, key 10. Key 9 comes before it and is still complete in
        // the stream, so a port that stays null shows that load stores nothing until the whole map
        // has been read.
        QDataStream s(bytes.left(bytes.size() - 3));
        EXPECT_EQ(prefs->load(s), E_FAIL);
        EXPECT_TRUE(prefs->portGuid(true).isNull());
    }
    {
        QDataStream s(bytes);
        EXPECT_EQ(prefs->load(s), S_OK);
        EXPECT_EQ(prefs->portGuid(true), out);
    }

    IMPPreferences* hostPrefs = nullptr;
    ASSERT_EQ(prefs->hostPreferences(reinterpret_cast<void**>(&hostPrefs)), S_OK);
    // The host is cast to the same interface before comparing, since its interface bases lie at
    // different addresses.
    EXPECT_EQ(static_cast<IMPPreferences*>(m_host), hostPrefs);
    hostPrefs->Release();
    EXPECT_EQ(prefs->hostPreferences(nullptr), E_FAIL);

    // The window state travels through the window manager.
    QByteArray windows;
    {
        QDataStream s(&windows, QIODevice::WriteOnly);
        EXPECT_EQ(prefs->saveEditorWindows(s), S_OK);
    }
    QDataStream s(windows);
    EXPECT_EQ(prefs->restoreEditorWindows(s), S_OK);
    // Restoring must consume exactly what saving wrote, or data following it in a larger stream
    // would be read from the wrong place.
    EXPECT_TRUE(s.atEnd());
    m_component->Uninitialise();
    // The preferences object outlives Uninitialise, but its way to the host is cut by it.
    EXPECT_EQ(prefs->hostPreferences(reinterpret_cast<void**>(&hostPrefs)), E_FAIL);
}

TEST_F(ComponentTest, PreferencesOfAnyButPlainTypesAreRefusedAndLeaveTheStore)
{
    m_component = create();
    ASSERT_EQ(initialise(m_component, m_host), S_OK);
    EditorIPrefsQuery* prefs = m_component->prefs();
    // A marker value: each refused stream carries something else for key 516, so finding 30
    // afterwards proves the store was not touched.
    prefs->setValue(516, 30);
    auto mapOf = [](int version, const QVariant& v) {
        QByteArray bytes;
        QDataStream s(&bytes, QIODevice::WriteOnly);
        // The version decides how a QVariant is laid out, so it must be set before anything is
        // written, and the reader below must use the same one. Key 0 precedes key 516 in the map,
        // so each refused stream begins with a perfectly good entry.
        s.setVersion(version);
        s << QMap<int, QVariant>{{0, 5}, {516, v}};
        return bytes;
    };
    // Each turn wraps the list so far as the only element of a new one, 200 levels on top of the
    // first, which would draw a recursive reader deep into the stack.
    QVariantList nested{1};
    for (int i = 0; i < 200; ++i)
        nested = QVariantList{nested};
    QByteArray pixmap;
    {
        // A picture type, as a crafted project carries it: refused by its
        // type before any of it is read, so no picture is made without a GUI.
        QDataStream s(&pixmap, QIODevice::WriteOnly);
        // Written by hand in the layout of a map of variants: entry count, key, type id, null
        // flag, then the start of the value.
        s << quint32(1) << qint32(516) << quint32(QMetaType::QPixmap) << qint8(0) << quint32(0xFFFFFFFF);
    }
    QByteArray longText;
    {
        QDataStream s(&longText, QIODevice::WriteOnly);
        // The length field announces 0x7FFFFFF0 bytes, close to 2 GiB, and none follow; a reader
        // that reserved memory on its word would ask for all of it.
        s << quint32(1) << qint32(516) << quint32(QMetaType::QString) << qint8(0) << quint32(0x7FFFFFF0);
    }
    const struct {
        const char* what;
        QByteArray bytes;
        int version;
    } refused[] = {
        {"nested lists", mapOf(QDataStream::Qt_6_0, nested), QDataStream::Qt_6_0},
        {"a string list", mapOf(QDataStream::Qt_6_0, QStringList{"a", "b"}), QDataStream::Qt_6_0},
        {"a map", mapOf(QDataStream::Qt_6_0, QVariantMap{{"k", 1}}), QDataStream::Qt_6_0},
        {"nested lists, oldest layout", mapOf(QDataStream::Qt_3_3, nested), QDataStream::Qt_3_3},
        {"a picture", pixmap, QDataStream::Qt_6_0},
        {"a text longer than the stream", longText, QDataStream::Qt_6_0},
    };
    for (const auto& c : refused) {
        QDataStream s(c.bytes);
        s.setVersion(c.version);
        EXPECT_EQ(prefs->load(s), E_FAIL) << c.what;
        EXPECT_EQ(prefs->value(516).toInt(), 30) << c.what;
    }
    // Plain values load in both layouts the payload has used.
    for (int version : {int(QDataStream::Qt_3_3), int(QDataStream::Qt_6_0)}) {
        const QByteArray bytes = mapOf(version, QStringLiteral("{00000000-0000-0000-0000-000000000001}"));
        QDataStream s(bytes);
        s.setVersion(version);
        EXPECT_EQ(prefs->load(s), S_OK) << version;
        EXPECT_EQ(prefs->value(516).toString(), QStringLiteral("{00000000-0000-0000-0000-000000000001}"));
        EXPECT_EQ(prefs->value(0).toInt(), 5);
        // Puts the marker back, so the second layout cannot pass on what the first one loaded.
        prefs->setValue(516, 30);
    }
}

TEST_F(ComponentTest, UninitialiseOnAHostThreadMeetsAGuiThreadHoldingTheMemoryApiLock)
{
    m_component = create();
    ASSERT_EQ(initialise(m_component, m_host), S_OK);
    // Switched on only after Initialise, so the attach that has to take the lock is the detaching
    // one made by Uninitialise.
    m_core->lockingAttach = true;
    // The GUI thread holds the memory API's lock as it does while it
    // reopens saved windows, and asks for an add-on meanwhile.
    m_core->MAPI_lock(true);
    std::thread host([&] { m_component->Uninitialise(); });
    // The host thread is inside the server mutex once it waits for the lock.
    QDeadlineTimer deadline(3000);
    // A failed tryLock means the host thread owns the server mutex. A successful one is undone at
    // once, so the probe itself does not keep the host thread out. After three seconds the test
    // goes on regardless.
    while (!deadline.hasExpired()) {
        if (!m_component->mutex()->tryLock())
            break;
        m_component->mutex()->unlock();
        QThread::yieldCurrentThread();
    }
    IGenericEditorPluginInterface* plugin = nullptr;
    const QUuid id = m_component->addOns().first()->id;
    QString folder;
    // Both calls run while this thread holds the memory API's lock and the host thread holds the
    // server mutex. If they waited for that mutex, neither thread could move until the five-second
    // limit in the attach ran out.
    m_component->userInterfaceServer()->findAddOn(&id, &plugin);
    m_component->userInterfaceServer()->addOnDirectory(m_component->addOns().first()->plugin, &folder);
    // Read before the lock is given up: true would mean these lookups returned only because the
    // host thread had stopped waiting.
    const bool timedOutMeanwhile = m_core->attachTimedOut;
    m_core->MAPI_lock(false);
    host.join();
    EXPECT_FALSE(timedOutMeanwhile);
    EXPECT_FALSE(m_core->attachTimedOut);
    EXPECT_FALSE(folder.isEmpty());
    m_core->lockingAttach = false;
}

namespace {

// The host, with a hook into its port-table answers.
class HookedHost final : public IMPPortTable {
public:
    explicit HookedHost(CHostObject* inner) : m_inner(inner) { m_inner->AddRef(); }
    ~HookedHost() { m_inner->Release(); }
    // Only the port table is answered by the wrapper; every other interface, IUnknown included,
    // comes from the real host, so advising and preferences bypass the hook.
    HRESULT QueryInterface(REFIID iid, void** out) override
    {
        if (iid == IID_IMPPortTable) {
            AddRef();
            *out = static_cast<IMPPortTable*>(this);
            return S_OK;
        }
        return static_cast<IConnectionPointContainer*>(m_inner)->QueryInterface(iid, out);
    }
    // Counts without deleting, since the test keeps this object on its stack. The component must
    // therefore let go of it before the test body ends.
    ULONG AddRef() override { return ++m_refs; }
    ULONG Release() override { return --m_refs; }
    HRESULT portTable(bool output, MPPortTable* table) override
    {
        if (onTable)
            onTable();
        return m_inner->portTable(output, table);
    }
    std::function<void()> onTable;

private:
    CHostObject* m_inner;
    std::atomic<ULONG> m_refs{1};
};

} // namespace

TEST_F(ComponentTest, RereadingThePortTablesLeavesThePortObjectFreeMeanwhile)
{
    HookedHost hooked(m_host);
    m_component = create();
    int flags = 0x41;
    ASSERT_EQ(m_component->Initialise(&hooked, m_midi, nullptr, nullptr, &flags), S_OK);
    TInputOutput* port = m_component->portAt(0);
    ASSERT_NE(port, nullptr);
    // While the host is asked (and in the pauses before), another thread
    // (MIDI input, delivery) gets through to the port object.
    std::vector<std::future<int>> asks;
    std::atomic<int> stalled{0};
    // Installed after Initialise, so the table reads made there are not counted.
    hooked.onTable = [&] {
        // The future is stored in the outer vector because the destructor of a std::async future
        // waits for its task. A local one would block inside the hook for good if the port object
        // were locked, where now only the stall is counted.
        asks.push_back(std::async(std::launch::async, [port] { return port->numberOfPlugs(false); }));
        if (asks.back().wait_for(std::chrono::seconds(2)) != std::future_status::ready)
            ++stalled;
    };
    port->refreshPortTables();
    hooked.onTable = nullptr;
    for (auto& f : asks)
        f.wait();
    // The refresh asks the host twice, once for the inputs and once for the outputs.
    EXPECT_EQ(asks.size(), 2u);
    EXPECT_EQ(stalled.load(), 0);
    EXPECT_EQ(port->numberOfPlugs(false), 1);
    // The wrapper lives on this stack while the component lasts until TearDown, so the host has to
    // be dropped here.
    m_component->Uninitialise();
}

TEST_F(ComponentTest, LastReleaseFromAHostThreadWaitsForTheGuiThread)
{
    // Kept in a local and not in m_component, because the test makes the last release itself and
    // TearDown must not repeat it.
    CompIMPInitialise* c = create();
    ASSERT_EQ(initialise(c, m_host), S_OK);
    std::atomic<bool> returned{false};
    QElapsedTimer t;
    t.start();
    std::thread host([&] {
        c->Uninitialise();
        c->Release();
        returned = true;
    });
    // The releasing thread waits for work on the GUI thread, so events have to be processed before
    // the join; joining straight away would leave both threads waiting for each other.
    waitUntil([&] { return returned.load(); }, 5000);
    host.join();
    // Below the five-second limit of the wait, so a release that returned only through that limit
    // fails here.
    EXPECT_LT(t.elapsed(), 4000);
    EXPECT_TRUE(disposed());
    EXPECT_EQ(m_host->adviseCount(), 0u);
    EXPECT_GE(m_core->closingDown, 1);
    EXPECT_TRUE(m_core->handedBack.load());
    // The object counts until the application object goes.
    EXPECT_EQ(ServerModule::objectCount(), m_baseObjects + 1);
}

TEST_F(ComponentTest, LastReleaseWithAModalDialogClosesItFirst)
{
    CompIMPInitialise* c = create();
    ASSERT_EQ(initialise(c, m_host), S_OK);
    QDialog dialog;
    c->Uninitialise();
    // Fires once exec() runs its event loop, so the last release happens inside the modal loop and
    // not before it.
    QTimer::singleShot(0, &dialog, [c] { c->Release(); });
    QTimer::singleShot(3000, &dialog, &QDialog::accept); // only if the component never closes it
    QElapsedTimer t;
    t.start();
    // Tells the two ways out apart: the fallback timer accepts the dialog, so Rejected means it
    // was closed by the shutdown.
    EXPECT_EQ(dialog.exec(), QDialog::Rejected);
    EXPECT_LT(t.elapsed(), 3000);
    waitForDisposal();
    EXPECT_TRUE(disposed());
    EXPECT_TRUE(m_core->handedBack.load());
}

TEST_F(ComponentTest, ShutdownLeavesAServerMutexHeldElsewhereAlone)
{
    CompIMPInitialise* c = create();
    ASSERT_EQ(initialise(c, m_host), S_OK);
    // Fetched now, because the component may not be touched after its last release.
    QRecursiveMutex* mutex = c->mutex();
    // Passes the turn between the threads: 1 once the holder owns the mutex, 2 when the test lets
    // it go on, 3 when it has finished.
    std::atomic<int> stage{0};
    bool stillOwned = false;
    c->Uninitialise();
    c->Release(); // the GUI-thread part runs now; the rest on a posted call
    std::thread holder([&] {
        mutex->lock();
        stage = 1;
        while (stage.load() != 2)
            std::this_thread::yield();
        // Still ours: the shutdown neither unlocked nor destroyed it.
        stillOwned = mutex->tryLock();
        // The mutex is recursive, so a successful tryLock adds a second level for its owner; that
        // level is undone here and the original one just after.
        if (stillOwned)
            mutex->unlock();
        mutex->unlock();
        stage = 3;
    });
    // Spins without processing events, so the posted rest of the shutdown cannot run until the
    // mutex is really held.
    while (stage.load() != 1)
        std::this_thread::yield();
    waitForDisposal();
    // The component is gone while the other thread still held its mutex.
    EXPECT_TRUE(disposed());
    stage = 2;
    holder.join();
    EXPECT_TRUE(stillOwned);
    // Left to whoever held it last: here, the test.
    delete mutex;
}
