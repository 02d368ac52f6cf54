// The binding base and the invisible observer as controls and dialogs use
// them, and the framework's own bookkeeping of the memory API.

#include "FakeMemAPI.h"

#include <CSimpleNotifier.h>
#include <TObserverProxy.h>

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDataStream>
#include <QPointer>
#include <QWidget>

#include <thread>

namespace {

const QString kLevel = QStringLiteral("FEkNormalElementAmplitude/kNrmElmLevel");

// Entry i of both lists belongs to the same slot call. Nothing locks them, so a test whose worker
// runs the slot reads them after joining that worker.
class Receiver : public QObject {
    Q_OBJECT
public:
    QList<int> values;
    QList<QThread*> threads;

public slots:
    void onValue(int value)
    {
        values.append(value);
        threads.append(QThread::currentThread());
    }
};

class Document : public QObject {
    Q_OBJECT
signals:
    void changed(int value);

public slots:
    void take(int value) { taken.append(value); }

public:
    QList<int> taken;
};

class BoundWidget : public QWidget, public TMemProxy {
public:
    bool keepShown = false;
    // Unbinds while the object is still a complete BoundWidget; after this body the overrides are
    // gone and the bases are torn down.
    ~BoundWidget() override { disconnectMemAPI(); }
    void process(const quint8*, int, quint32) override {}
    bool disableAutoHide() override { return keepShown; }
};

void addLevel(FakeMemAPI& api)
{
    // 65 and 32 come back as the first two arguments of observerKey; the third is the channel a
    // proxy is bound on.
    api.names[kLevel] = {65, -2, 32, 0, 16};
}

} // namespace

TEST(SimpleNotifier, BindsReportsChangesFromWorkersAndWrites)
{
    FakeMemAPI api;
    addLevel(api);
    const quint32 key = IMemAPI::observerKey(65, 32, 2);
    // Stored before binding, so getValue can answer 10 while the slot has not run: binding reads
    // the value but reports nothing.
    api.values[key] = 10;
    Receiver receiver;
    int tag = 0;

    // The null in sixth place makes Create build a notifier of its own, a child of the receiver;
    // the next test passes an existing one there.
    CSimpleNotifier* notifier =
        CSimpleNotifier::Create(api, &receiver, kLevel, 2, SLOT(onValue(int)), nullptr, &tag);
    ASSERT_NE(notifier, nullptr);
    EXPECT_EQ(notifier->parent(), &receiver);
    EXPECT_EQ(notifier->userData(), &tag);
    EXPECT_EQ(notifier->namedAddress(), kLevel);
    EXPECT_EQ(notifier->middle(), 2);
    EXPECT_EQ(notifier->getValue(), 10);
    ASSERT_NE(api.MAPI_findObserver(key), nullptr);
    EXPECT_TRUE(api.MAPI_findObserver(key)->contains(notifier));
    EXPECT_TRUE(receiver.values.isEmpty());

    // A change reported on a worker thread reaches the slot on the GUI thread.
    std::thread worker([&] {
        api.MAPI_setValue(65, 32, 2, 20, 0, 1);
        api.notifyObservers(key, IMemAPI::kInternalChange);
    });
    worker.join();
    // The join holds up the GUI thread, so the call meant for it has to be waited for, not checked
    // at once.
    ASSERT_TRUE(waitUntil([&] { return receiver.values.size() == 1; }));
    EXPECT_EQ(receiver.values, QList<int>{20});
    EXPECT_EQ(receiver.threads.front(), qApp->thread());

    // An unchanged value is not reported again, unless always-update is on.
    api.notifyObservers(key, IMemAPI::kInternalChange);
    EXPECT_EQ(receiver.values.size(), 1);
    notifier->setAlwaysUpdate(true);
    api.notifyObservers(key, IMemAPI::kInternalChange);
    EXPECT_EQ(receiver.values, (QList<int>{20, 20}));
    notifier->setAlwaysUpdate(false);

    // Writing the value it already has still runs the slot.
    notifier->setValue(20);
    // Compared without waiting: the slot has run by the time setValue returns. Always-update was
    // switched off first, so the extra 20 comes from setValue alone.
    EXPECT_EQ(receiver.values, (QList<int>{20, 20, 20}));
    notifier->setValue(33);
    EXPECT_EQ(api.values.value(key), 33);
    EXPECT_EQ(receiver.values.back(), 33);

    delete notifier;
    EXPECT_EQ(api.MAPI_findObserver(key), nullptr);
}

TEST(SimpleNotifier, RebindingMovesItsRegistrationAndBlockedSignalsDeferTheReport)
{
    FakeMemAPI api;
    addLevel(api);
    Receiver receiver;
    // Declared after the receiver so that it dies first and leaves its parent's child list; a
    // parent dying first would delete this stack object.
    CSimpleNotifier notifier(&receiver);
    CSimpleNotifier::Create(api, &receiver, kLevel, 2, SLOT(onValue(int)), &notifier, nullptr);
    const quint32 oldKey = IMemAPI::observerKey(65, 32, 2);
    const quint32 newKey = IMemAPI::observerKey(65, 32, 5);

    // Binding the parent window again on another channel.
    api.MAPI_connectProxy(&notifier, 5);
    EXPECT_EQ(api.MAPI_findObserver(oldKey), nullptr);
    ASSERT_NE(api.MAPI_findObserver(newKey), nullptr);
    EXPECT_EQ(api.MAPI_findObserver(newKey)->count(), 1);

    // A blocked 7 must not be remembered as reported: the second notification, again with 7, would
    // then be dropped as unchanged and the slot would miss the value.
    notifier.blockSignals(true);
    api.values[newKey] = 7;
    api.notifyObservers(newKey, 1);
    EXPECT_TRUE(receiver.values.isEmpty());
    notifier.blockSignals(false);
    api.notifyObservers(newKey, 1);
    EXPECT_EQ(receiver.values, QList<int>{7});
}

TEST(MemProxy, InformationAddressAndStreamRecords)
{
    FakeMemAPI api;
    addLevel(api);
    BoundWidget control;
    double value = -1, minimum = -1, maximum = -1;
    bool range = true;
    // The -1 lies outside 0 to 127, so it shows that a query on the unbound control left its
    // output alone.
    EXPECT_FALSE(control.getInformation(value, minimum, maximum, range));
    EXPECT_EQ(value, -1);

    control.setNamedAddress(kLevel);
    api.values[IMemAPI::observerKey(65, 32, 3)] = 64;
    api.MAPI_connectProxy(&control, 3);
    EXPECT_TRUE(control.isConnected());
    EXPECT_TRUE(control.getInformation(value, minimum, maximum, range));
    EXPECT_EQ(value, 64);
    EXPECT_EQ(minimum, 0);
    EXPECT_EQ(maximum, 127);

    // A new address drops the list resolved for the old one.
    control.addressList().records = IMemAPI::allocAddressRecords(2);
    control.addressList().count = 2;
    // The address it already has is no change, so the count of 2 survives; the different name
    // after it empties the list.
    control.setNamedAddress(kLevel);
    EXPECT_EQ(control.addressList().count, 2);
    control.setNamedAddress(QStringLiteral("00kNormalCommon/kNrmComVolume"));
    EXPECT_EQ(control.addressList().count, 0);
    EXPECT_EQ(control.addressList().records, nullptr);

    // A parameter record in a stream: middle part, then value.
    QByteArray bytes;
    {
        QDataStream out(&bytes, QIODevice::WriteOnly);
        // The last argument picks the middle part: -1 takes the 3 the control is bound with, while
        // the 7 of the next record is written as given.
        EXPECT_TRUE(TParamInfoWriter(control, 99, &out, -1).ok());
        EXPECT_TRUE(TParamInfoWriter(control, -5, &out, 7).ok());
    }
    EXPECT_EQ(bytes.size(), 12);
    QDataStream in(bytes);
    TParamInfoReader first(&in);
    EXPECT_TRUE(first.ok());
    EXPECT_EQ(first.middle(), 3);
    EXPECT_EQ(first.value(), 99);
    TParamInfoReader second(&in);
    EXPECT_EQ(second.middle(), 7);
    EXPECT_EQ(second.value(), -5);
    TParamInfoReader past(&in); // nothing left
    EXPECT_FALSE(past.ok());
    EXPECT_EQ(past.value(), 0);

    // Both helpers count on the control's own counter through this reference: 2 inside the block,
    // 0 after it. A plain flag would be cleared by the inner helper while the outer one still
    // stands.
    quint8& silent = control.silentCounter();
    {
        TMemSilentHelper outer(silent, 0);
        TMemSilentHelper inner(silent, 0);
        EXPECT_EQ(control.silentCount(), 2);
    }
    EXPECT_EQ(control.silentCount(), 0);
}

TEST(MemProxy, WidgetShownOnlyWhileItsParameterIsAvailable)
{
    FakeMemAPI api;
    addLevel(api);
    QWidget window;
    // Owned by window, which is declared after api and so dies first: the destructor's disconnect
    // finds the memory API still there.
    auto* control = new BoundWidget;
    control->setParent(&window);
    window.show();

    control->setWidgetShowState(control); // no memory API: left alone
    EXPECT_FALSE(control->isHidden());
    api.MAPI_connectProxy(control, 0); // no address: it stands for no parameter
    control->setWidgetShowState(control);
    EXPECT_FALSE(control->isHidden());

    control->setNamedAddress(QStringLiteral("00kNoSuchGroup/kNothing"));
    // The fake's table lacks this name, so the control has an address that leads nowhere and gets
    // hidden, unlike the control without an address above.
    api.MAPI_connectProxy(control, 0);
    EXPECT_FALSE(control->isConnected());
    control->setWidgetShowState(control);
    EXPECT_TRUE(control->isHidden());

    control->setNamedAddress(kLevel);
    api.MAPI_connectProxy(control, 0);
    control->setWidgetShowState(control);
    EXPECT_FALSE(control->isHidden());

    api.available = false;
    control->setWidgetShowState(control);
    EXPECT_TRUE(control->isHidden());
    // disableAutoHide outranks availability, and it brings back a control already hidden instead
    // of merely preventing the next hide.
    control->keepShown = true;
    control->setWidgetShowState(control);
    EXPECT_FALSE(control->isHidden());
}

TEST(StdMemApi, DocumentConnectionsByNameAreDirect)
{
    FakeMemAPI api;
    Document document;
    Receiver receiver;
    // Without a document there is nothing to connect from, so the call fails at once.
    EXPECT_EQ(api.MAPI_signalSlot(SIGNAL(changed(int)), &receiver, SLOT(onValue(int)), 1), E_FAIL);
    api.setDocument(&document);
    EXPECT_EQ(api.MAPI_qself(), &document);

    EXPECT_EQ(api.MAPI_signalSlot(SIGNAL(changed(int)), &receiver, SLOT(onValue(int)), 1), S_OK);
    EXPECT_EQ(api.MAPI_slotSignal(SLOT(take(int)), &receiver, SIGNAL(dummy(int)), 1), E_FAIL);
    Document sender;
    EXPECT_EQ(api.MAPI_slotSignal(SLOT(take(int)), &sender, SIGNAL(changed(int)), 1), S_OK);

    // Emitted on a worker thread, the slots run there at once.
    std::thread worker([&] {
        emit document.changed(4);
        emit sender.changed(5);
    });
    worker.join();
    // Checked right after the join, with no event processing: the receiver lives on the GUI
    // thread, where a queued call would still be pending.
    ASSERT_EQ(receiver.values, QList<int>{4});
    EXPECT_NE(receiver.threads.front(), qApp->thread());
    EXPECT_EQ(document.taken, QList<int>{5});

    // A last argument of 0 undoes what 1 connected, so 6 and 7 reach nobody and both counts stay
    // at 1.
    EXPECT_EQ(api.MAPI_signalSlot(SIGNAL(changed(int)), &receiver, SLOT(onValue(int)), 0), S_OK);
    EXPECT_EQ(api.MAPI_slotSignal(SLOT(take(int)), &sender, SIGNAL(changed(int)), 0), S_OK);
    emit document.changed(6);
    emit sender.changed(7);
    EXPECT_EQ(receiver.values.size(), 1);
    EXPECT_EQ(document.taken.size(), 1);

    // The document going away is noticed.
    auto* shortLived = new Document;
    api.setDocument(shortLived);
    delete shortLived;
    EXPECT_EQ(api.MAPI_qself(), nullptr);
}

TEST(StdMemApi, LifecyclePortsAndStateKeptByTheFramework)
{
    // Lives by its reference count, which starts at 1: the successful query raises it to 2, the
    // refused one leaves it alone, and Release returns 1. The test's own reference goes in the
    // last line.
    auto* api = new FakeMemAPI;
    void* out = nullptr;
    EXPECT_EQ(api->QueryInterface(IID_IMemAPI, &out), S_OK);
    EXPECT_EQ(out, static_cast<IMemAPI*>(api));
    EXPECT_EQ(api->QueryInterface(IID_IClassFactory, &out), E_NOINTERFACE);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(api->Release(), 1u);

    // Closing down: asked with 0, S_OK only once announced.
    EXPECT_EQ(api->MAPI_closingDown(0), E_FAIL);
    BoundWidget control;
    control.setMemAPI(api);
    EXPECT_TRUE(control.memAPIReady());

    // Addresses to compare, not to follow: the memory API may keep them and hand them back, but
    // must not read through them.
    auto* port = reinterpret_cast<TMIDIProxyInOut*>(0x10);
    auto* prefs = reinterpret_cast<IPrefsQuery*>(0x20);
    auto* services = reinterpret_cast<IClientServices*>(0x30);
    EXPECT_EQ(api->MAPI_attachMIDIPorts(port, prefs, 0, services), S_OK);
    EXPECT_EQ(api->MAPI_midiPort(0), port);
    EXPECT_EQ(api->MAPI_midiPort(1), nullptr);
    EXPECT_EQ(api->MAPI_prefs(), prefs);
    EXPECT_EQ(api->MAPI_cs(), services);
    // The refused call carries nulls, so port and services still being there shows that it stored
    // nothing before failing.
    EXPECT_EQ(api->MAPI_attachMIDIPorts(nullptr, nullptr, 2, nullptr), E_INVALIDARG);
    EXPECT_EQ(api->MAPI_midiPort(0), port);
    EXPECT_EQ(api->MAPI_cs(), services);

    QWidget notAWorkspace;
    api->MAPI_setWorkspace(&notAWorkspace);
    EXPECT_EQ(api->MAPI_workspace(0), nullptr);

    const GUID addOn = {1, 2, 3, {4, 5, 6, 7, 8, 9, 10, 11}};
    EXPECT_EQ(api->MAPI_registerWindowControl("VOICE", &addOn, 7), S_OK);
    EXPECT_EQ(api->MAPI_registerWindowControl(nullptr, &addOn, 8), E_INVALIDARG);
    ASSERT_EQ(api->windowControls().size(), 1);
    EXPECT_EQ(api->windowControls().front().name, QStringLiteral("VOICE"));
    EXPECT_EQ(api->windowControls().front().addOnId, addOn);

    // An undo step keeps the parameter and the value it had.
    addLevel(*api);
    control.setNamedAddress(kLevel);
    api->values[IMemAPI::observerKey(65, 32, 1)] = 42;
    EXPECT_EQ(api->MAPI_save4undo(&control), E_INVALIDARG); // not bound yet
    api->MAPI_connectProxy(&control, 1);
    EXPECT_EQ(api->MAPI_save4undo(&control), S_OK);
    ASSERT_EQ(api->undoSteps().size(), 1);
    EXPECT_EQ(api->undoSteps().front().key, IMemAPI::observerKey(65, 32, 1));
    EXPECT_EQ(api->undoSteps().front().value, 42);

    EXPECT_EQ(api->MAPI_closingDown(1), S_OK);
    EXPECT_EQ(api->MAPI_closingDown(0), S_OK);
    EXPECT_FALSE(control.memAPIReady());

    // Has to precede the last Release: it clears the control's pointer, and the control, which
    // dies at the end of the test after the memory API, still disconnects in its destructor.
    EXPECT_EQ(api->terminate(), S_OK);
    EXPECT_EQ(api->MAPI_midiPort(0), nullptr);
    EXPECT_EQ(api->MAPI_findObserver(control.observerKey()), nullptr);
    EXPECT_EQ(control.memAPI(), nullptr); // it outlives the memory API
    EXPECT_EQ(api->Release(), 0u);
}

#include "test_proxy.moc"
