// The detail dialogs opened the way the editor opens them: the component
// server, created and initialised by our host's objects with the real core,
// loads the add-on from its folder and opens editor 21 in its workspace.

#include "HostObject.h"
#include "HostPorts.h"

#include <CFader.h>
#include <CKeyboard.h>
#include <CPopup.h>
#include <CPopupItem.h>
#include <CTextSlider.h>
#include <CUserInterfaceServer.h>
#include <CompIMPInitialise.h>
#include <CompIPropertyPage.h>
#include <IHalvarVoiceData.h>
#include <IMemAPI.h>
#include <ServerIds.h>
#include <ServerModule.h>
#include <SharedSettings.h>

#include <com/ole.h>
#include <registry/registry.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMutex>
#include <QPointer>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include "VoiceBanks.h"

#include <gtest/gtest.h>

namespace {

using detailtest::bankOfKind;

// What the component sends out of the host's port.
class CapturingPeer : public HostMidiPeer {
public:
    // The lock lets a message arrive on a thread other than the test's while the test is polling.
    void receive(const QByteArray& message) override
    {
        QMutexLocker lock(&m_mutex);
        m_messages.append(message);
    }
    // Hands back a copy taken under the lock, so the caller can walk the list while further
    // messages are appended.
    QList<QByteArray> messages() const
    {
        QMutexLocker lock(&m_mutex);
        return m_messages;
    }
    // The tests call this just before they move a control, so that what sentOut() finds afterwards
    // was sent by that move and not by loading a voice or opening a window.
    void clear()
    {
        QMutexLocker lock(&m_mutex);
        m_messages.clear();
    }

private:
    // Mutable because messages() is const and still has to lock it.
    mutable QMutex m_mutex;
    QList<QByteArray> m_messages;
};

// Goes through the class factory and returns the object with the one reference CreateInstance
// gave, which the caller must release. The pointer passes through void*, so nothing checks that T
// is the interface iid names; the two must be chosen together. The checks are EXPECT because
// ASSERT cannot be used in a function that returns a value.
template <class T>
T* create(const GUID& clsid, const IID& iid)
{
    IClassFactory* factory = nullptr;
    EXPECT_EQ(DllGetClassObject(clsid, IID_IClassFactory, reinterpret_cast<void**>(&factory)), S_OK);
    void* p = nullptr;
    EXPECT_EQ(factory->CreateInstance(nullptr, iid, &p), S_OK);
    factory->Release();
    return static_cast<T*>(p);
}


// Each test gets a fresh component, registry file, settings folder and add-on folder. SetUp()
// builds the chain from host ports to component to property page, and TearDown() takes it down
// from the other end. A derived fixture changes only addOns() to run with more libraries.
class ThroughServer : public ::testing::Test {
protected:
    // The add-on libraries the server finds in its folder.
    virtual QStringList addOns() const { return {QStringLiteral("libcorliss_tlm21_editor_detail_dialogs_addon.so")}; }
    // The order matters: registry file, add-on folder and settings are in place before the
    // component is created and initialised, and the component is initialised before the page that
    // shows its workspace is given it.
    void SetUp() override
    {
        ASSERT_TRUE(m_registry.isValid() && m_addOns.isValid());
        // Set before DllRegisterServer() below, so the registration goes to the temporary file and
        // CoCreateInstance() looks it up there.
        Registry::setFilePath(m_registry.filePath(QStringLiteral("registry.ini")));
        // Only the listed libraries are copied, so the number of add-ons the component reports can
        // be compared with this list.
        for (const QString& addOn : addOns())
            ASSERT_TRUE(QFile::copy(QDir(qEnvironmentVariable("CORLISS_BIN_DIR")).filePath(addOn),
                                    m_addOns.filePath(addOn)))
                << addOn.toStdString();
        ServerModule::setAddOnFolder(m_addOns.path());
        ServerModule::setMemAPIFactory(nullptr); // the real core beside the server
        // Settings of our own, choosing the host's port as the editor's.
        ASSERT_TRUE(m_settings.isValid());
        // setPath() affects only QSettings objects made after it, so it has to come before the
        // block below. The constructor used there takes the native format; the INI path is moved
        // too, so that neither format reaches the user's own settings.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_settings.path());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_settings.path());
        {
            // The inner scope ends the QSettings object, whose destructor writes the values out
            // before MAPI_readSettings() is called further down.
            QSettings settings(QSettings::UserScope, kSettingsOrganisation, kSettingsApplication);
            // The second argument tells the directions apart: the one port name gives an identity
            // for output with true and another for input with false.
            settings.setValue(kSettingsOutGuid, HostPortList::identityOf(QStringLiteral("Port A"), true).toString());
            settings.setValue(kSettingsInGuid, HostPortList::identityOf(QStringLiteral("Port A"), false).toString());
        }
        // The port list shares this peer, and the fixture keeps its own pointer to read back what
        // was sent.
        m_peer = std::make_shared<CapturingPeer>();
        m_ports = std::make_shared<HostPortList>();
        m_ports->addPair(QStringLiteral("Port A"), m_peer);
        // Both host objects get the same port list, so a port found through one is the port the
        // other uses.
        m_host = CHostObject::create(m_ports);
        m_midi = CHostMidi::create(m_ports);

        ASSERT_EQ(DllRegisterServer(), S_OK);
        void* p = nullptr;
        ASSERT_EQ(CoCreateInstance(CLSID_GenericEditor, nullptr, CLSCTX_INPROC_SERVER, IID_IMPInitialise, &p), S_OK);
        // The void pointer is an IMPInitialise, so it is cast back to exactly that type before
        // dynamic_cast moves to the class. A direct cast to the class could give a wrong address.
        // No reference is added: m_component holds the one CoCreateInstance() returned.
        m_component = dynamic_cast<CompIMPInitialise*>(static_cast<IMPInitialise*>(p));
        ASSERT_NE(m_component, nullptr);
        int flags = 0x41;
        ASSERT_EQ(m_component->Initialise(static_cast<IConnectionPointContainer*>(m_host), m_midi, nullptr, nullptr,
                                          &flags),
                  S_OK);
        ASSERT_NE(m_component->memAPI(), nullptr) << "the real core";
        // As the setup dialog leaves it: the host's port is the editor's.
        m_component->memAPI()->MAPI_readSettings();

        // The workspace lives in the property page, in a host window.
        m_page = create<IPropertyPage>(CLSID_GenericEditorPropertyPage, IID_IPropertyPage);
        ASSERT_NE(m_page, nullptr);
        m_hostWindow.resize(900, 700);
        m_hostWindow.show();
        // The cast through IMPInitialise names the one base whose IUnknown is handed over.
        IUnknown* objects[1] = {static_cast<IMPInitialise*>(m_component)};
        // The page is given its component before it is activated, so the component is known by the
        // time its window is made.
        ASSERT_EQ(m_page->SetObjects(1, objects), S_OK);
        const RECT rect{0, 0, 900, 700};
        // winId() makes the native handle if there is none yet. The rectangle matches the size
        // given to the host window above, 900 by 700.
        ASSERT_EQ(m_page->Activate(reinterpret_cast<HWND>(m_hostWindow.winId()), &rect, FALSE), S_OK);
        ASSERT_EQ(m_page->Show(SW_SHOW), S_OK);
    }
    // GoogleTest runs this even when an ASSERT in SetUp() failed, so any of these pointers may
    // still be null. The page goes first because it was given the component, and the component
    // goes before the host objects it was initialised with.
    void TearDown() override
    {
        if (m_page) {
            m_page->Deactivate();
            m_page->Release();
        }
        if (m_component) {
            m_component->Uninitialise();
            m_component->Release();
        }
        // Delivers events still queued by the closing windows while the host objects exist.
        for (int i = 0; i < 10; ++i)
            QCoreApplication::processEvents();
        if (m_host)
            m_host->Release();
        if (m_midi)
            m_midi->Release();
        // The folder and the registry path are static settings that outlive the fixture, so they
        // are cleared for the next test.
        ServerModule::setAddOnFolder(QString());
        Registry::setFilePath(QString());
    }

    // The core is reached as a QObject and cast to the voice data interface; the result is null if
    // the core does not implement it.
    IHalvarVoiceData* data() const
    {
        return qobject_cast<IHalvarVoiceData*>(m_component->memAPI()->MAPI_qself());
    }
    // Waits until a parameter change carrying the address has left the
    // host's port.
    bool sentOut(const QByteArray& address)
    {
        // qWaitFor() keeps the event loop running between polls and gives up after three seconds
        // with false, so a message sent later than the setValue() call is still found.
        return QTest::qWaitFor(
            [&] {
                // 0xF0 opens a MIDI system exclusive message, so other messages are passed over.
                // The address may stand anywhere in the message, which keeps the check free of the
                // header's length.
                for (const QByteArray& m : m_peer->messages())
                    if (m.startsWith('\xF0') && m.contains(address))
                        return true;
                return false;
            },
            3000);
    }
    // The pointer stays null unless the server sets it, so callers test it before use.
    QWidget* open(int number)
    {
        QWidget* w = nullptr;
        const QUuid id = GUID_DetailDialogsAddOn.toQUuid();
        EXPECT_EQ(m_component->userInterfaceServer()->openEditor(&id, number, &w, nullptr, true), S_OK);
        return w;
    }

    // The folders are removed with the fixture. Declared first, they are destroyed after the other
    // members.
    QTemporaryDir m_registry;
    QTemporaryDir m_addOns;
    QTemporaryDir m_settings;
    std::shared_ptr<CapturingPeer> m_peer;
    std::shared_ptr<HostPortList> m_ports;
    // Each of these four raw pointers holds one reference, given back in TearDown().
    CHostObject* m_host = nullptr;
    CHostMidi* m_midi = nullptr;
    CompIMPInitialise* m_component = nullptr;
    IPropertyPage* m_page = nullptr;
    QWidget m_hostWindow;
};

} // namespace

TEST_F(ThroughServer, DrumInsertionEffectInTheWorkspace)
{
    ASSERT_EQ(m_component->addOns().size(), 1);
    const short drums = bankOfKind(data(), "Drum");
    ASSERT_GE(drums, 0);
    ASSERT_TRUE(data()->loadToEditBuffer(drums, 0, false));

    // A QPointer becomes null when the widget is destroyed, which is how the end of this test
    // tells a hidden window from a deleted one.
    QPointer<QWidget> w = open(21);
    ASSERT_FALSE(w.isNull());
    EXPECT_STREQ(w->metaObject()->className(), "InsertionEFA");
    EXPECT_FALSE(w->testAttribute(Qt::WA_DeleteOnClose)) << "KeepOnClose";
    EXPECT_NE(qobject_cast<QMdiSubWindow*>(w->parentWidget()), nullptr) << "a window of the workspace";
    EXPECT_TRUE(w->isVisible());

    auto* slider = w->findChild<CTextSlider*>(QStringLiteral("cTextSlider2496"));
    auto* fader = w->findChild<CFader*>(QStringLiteral("cFader2497"));
    ASSERT_TRUE(slider && fader);
    EXPECT_EQ(slider->namedAddress(), QStringLiteral("00kDrumCommonInsA/kDrmInsAParam1"));
    EXPECT_TRUE(fader->isConnected());
    EXPECT_EQ(w->findChild<QLabel*>(QStringLiteral("textLabel2545"))->text(), QStringLiteral("Drive"));

    // Moving fader 1 sends the drum voice's parameter out of the host's port.
    m_peer->clear();
    // Picks a value the fader does not have, so the call is a real change: 10 becomes 11, and
    // anything else becomes 10.
    fader->setValue(fader->value() == 10 ? 11 : 10);
    // Each part is padded to two hex digits because fromHex() reads them in pairs: high 0x42,
    // middle 2 and low 0 give "420200", while unpadded they would give "4220" and the wrong bytes.
    const QByteArray address = QByteArray::fromHex(QByteArray::number(fader->high(), 16).rightJustified(2, '0')
                                                   + QByteArray::number(fader->middle(), 16).rightJustified(2, '0')
                                                   + QByteArray::number(fader->low(), 16).rightJustified(2, '0'));
    EXPECT_TRUE(sentOut(address))
        << m_peer->messages().size() << " messages";

    // The same number again is the same window; closing hides it.
    EXPECT_EQ(open(21), w.data());
    // The close goes to the workspace's sub-window, the dialog's parent, and the dialog is hidden
    // along with it.
    w->parentWidget()->close();
    QCoreApplication::processEvents();
    ASSERT_FALSE(w.isNull()) << "kept on close";
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(open(21), w.data());
}

// A session opening every common detail dialog of the three voice kinds:
// each is bound to the block of its own kind.
TEST_F(ThroughServer, EveryCommonDialogBindsItsKindsBlock)
{
    struct Case {
        int number;
        const char* bank;
        const char* className;
        const char* control;
        const char* address;
    };
    // Where a dialog exists for all three kinds, its numbers lie 8 apart: Reverb is 7 for Norm, 15
    // for Plug and 23 for Drum. The class is the same, so the address is what shows which block
    // was bound.
    const Case cases[] = {
        {7, "Norm", "Reverb", "cTextSlider2628", "00kNormalCommonReverb/kNrmRevParam1"},
        {15, "Plug", "Reverb", "cTextSlider2628", "00kPluginCommonReverb/kPlgRevParam1"},
        {23, "Drum", "Reverb", "cTextSlider2628", "00kDrumCommonReverb/kDrmRevParam1"},
        {9, "Norm", "Chorus", "cTextSlider2769", "00kNormalCommonChorus/kNrmChoChoToRev"},
        {17, "Plug", "Chorus", "cTextSlider2769", "00kPluginCommonChorus/kPlgChoChoToRev"},
        {25, "Drum", "Chorus", "cTextSlider2769", "00kDrumCommonChorus/kDrmChoChoToRev"},
        {8, "Norm", "Arpeggio", "cTextSlider2409", "00kNormalCommonExtra/kNrmComARPTempo"},
        {16, "Plug", "Arpeggio", "cTextSlider2409", "00kPluginCommonExtra/kPlgComARPTempo"},
        {24, "Drum", "Arpeggio", "cTextSlider2409", "00kDrumCommonExtra/kDrmComARPTempo"},
        {12, "Norm", "PortamentoDetail", "cTextSlider1866", "00kNormalCommon/kNrmComPortamentoMode"},
        {10, "Norm", "CtrlSet", "cTextSlider2375", "00kNormalCommonController/kNrmComCtrlDepth1"},
        {18, "Plug", "CtrlSet", "cTextSlider2380", "00kPluginElement/kPlgElmMWPM"},
        {26, "Drum", "CtrlSet", "cTextSlider2377", "00kDrumCommonController/kDrmComCtrlDepth2"},
        {11, "Norm", "CtrlSetComLFO", "cTextSlider118", "00kNormalCommonLFO/kNrmComLFOSpeed"},
        {19, "Plug", "CtrlSetComLFO", "cTextSlider107", "00kPluginCommonController/kPlgComCtrlDepth2"},
        {27, "Drum", "CtrlSetComLFO", "cTextSlider115", "00kDrumCommonController/kDrmComCtrlDepth6"},
    };
    for (const Case& c : cases) {
        const short bank = bankOfKind(data(), c.bank);
        ASSERT_GE(bank, 0);
        // The voice is loaded before the dialog opens, so the edit buffer already holds the kind
        // the row expects. Dialogs from earlier rows stay open while the voice kind changes.
        ASSERT_TRUE(data()->loadToEditBuffer(bank, 0, false));
        QWidget* w = open(c.number);
        ASSERT_NE(w, nullptr) << c.number;
        EXPECT_STREQ(w->metaObject()->className(), c.className);
        EXPECT_TRUE(w->isVisible()) << c.number;
        auto* control = w->findChild<CTextSlider*>(QString::fromLatin1(c.control));
        ASSERT_NE(control, nullptr) << c.number;
        EXPECT_EQ(control->namedAddress(), QString::fromLatin1(c.address)) << c.number;
        EXPECT_TRUE(control->isConnected()) << c.number;
        // isHidden() is true only for a widget hidden itself, so a control on a tab page that is
        // not in front still passes.
        EXPECT_FALSE(control->isHidden()) << c.number << ": its parameter is there";
        bool available = false, editable = false;
        // The argument order is high, low, middle, unlike the high, middle, low order of the
        // address bytes in a message.
        EXPECT_EQ(m_component->memAPI()->MAPI_parameterState(control->high(), control->low(), control->middle(),
                                                             &available, &editable),
                  S_OK);
        EXPECT_TRUE(available) << c.number;
    }
}

// The element detail dialog of element 3 in the workspace: its caption, its
// wave by name, and a coarse tune that leaves the host's port under element
// 3's address.
TEST_F(ThroughServer, ElementThreeDetailInTheWorkspace)
{
    const short normal = bankOfKind(data(), "Norm");
    ASSERT_GE(normal, 0);
    ASSERT_TRUE(data()->loadToEditBuffer(normal, 0, false));
    QPointer<QWidget> w = open(3);
    ASSERT_FALSE(w.isNull());
    EXPECT_STREQ(w->metaObject()->className(), "ELDetail");
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Element 3 Detail"));
    EXPECT_NE(qobject_cast<QMdiSubWindow*>(w->parentWidget()), nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_FALSE(w->findChild<QLabel*>(QStringLiteral("cWaveLabel453"))->text().isEmpty());

    auto* fader = w->findChild<CFader*>(QStringLiteral("cFader519"));
    ASSERT_NE(fader, nullptr);
    ASSERT_TRUE(fader->isConnected());
    // Elements count from 0 in the address, so element 3 has middle byte 2.
    EXPECT_EQ(fader->middle(), 2);
    m_peer->clear();
    fader->setValue(fader->value() == 40 ? 41 : 40);
    // High 42, middle 02 for element 3, low 00.
    EXPECT_TRUE(sentOut(QByteArray::fromHex("420200")))
        << m_peer->messages().size() << " messages";
    EXPECT_EQ(open(3), w.data());
}

// The drum key detail in the workspace: bound to the document's current
// key, it follows a new one, and its pan leaves the host's port under the
// new key's address.
TEST_F(ThroughServer, DrumKeyDetailFollowsTheCurrentKey)
{
    const short drums = bankOfKind(data(), "Drum");
    ASSERT_GE(drums, 0);
    ASSERT_TRUE(data()->loadToEditBuffer(drums, 0, false));
    // Set before the dialog opens, so the first check shows that it picks up the current key by
    // itself.
    data()->setCurrDrumKeyChannel(2);
    QPointer<QWidget> w = open(28);
    ASSERT_FALSE(w.isNull());
    EXPECT_STREQ(w->metaObject()->className(), "DrumKeyDetail");
    EXPECT_EQ(w->windowTitle(), QStringLiteral("DrumKey Detail"));
    EXPECT_NE(qobject_cast<QMdiSubWindow*>(w->parentWidget()), nullptr);
    EXPECT_TRUE(w->isVisible());
    auto* fader = w->findChild<CFader*>(QStringLiteral("cFader2271"));
    ASSERT_NE(fader, nullptr);
    EXPECT_EQ(fader->middle(), 2);

    // Changed while the window is open: the same fader must move to the new address without being
    // reopened.
    data()->setCurrDrumKeyChannel(5);
    EXPECT_EQ(fader->middle(), 5);
    m_peer->clear();
    fader->setValue(fader->value() == 70 ? 71 : 70);
    // The middle byte is the new key, 05; a fader still bound to the first key would send 02
    // there.
    EXPECT_TRUE(sentOut(QByteArray::fromHex("47050B")))
        << m_peer->messages().size() << " messages";
    EXPECT_EQ(open(28), w.data());
}

// The plug-in element detail in the workspace: its LFO delay leaves the
// host's port as the plug-in element's parameter.
TEST_F(ThroughServer, PluginElementDetailWritesThePluginElement)
{
    const short plugin = bankOfKind(data(), "Plug");
    ASSERT_GE(plugin, 0);
    ASSERT_TRUE(data()->loadToEditBuffer(plugin, 0, false));
    QPointer<QWidget> w = open(20);
    ASSERT_FALSE(w.isNull());
    EXPECT_STREQ(w->metaObject()->className(), "PluginElementDetail");
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Plugin Element Detail"));
    EXPECT_TRUE(w->isVisible());
    auto* fader = w->findChild<CFader*>(QStringLiteral("cFader2472"));
    ASSERT_NE(fader, nullptr);
    EXPECT_EQ(fader->namedAddress(), QStringLiteral("00kPluginElement/kPlgElmLFODelay"));
    ASSERT_TRUE(fader->isConnected());
    m_peer->clear();
    // The namedAddress() check above covers the binding by name; this covers the bytes that
    // binding sends.
    fader->setValue(fader->value() == 30 ? 31 : 30);
    EXPECT_TRUE(sentOut(QByteArray::fromHex("4C1008")))
        << m_peer->messages().size() << " messages";
}

// With the drum key window beside it, as the editor runs them: the window's
// detail button opens the drum key detail, and a key played on the window's
// keyboard moves both.
class ThroughServerWithDrumKey : public ThroughServer {
protected:
    // SetUp() calls this virtual method, so both libraries are copied before the component is
    // initialised.
    QStringList addOns() const override
    {
        return ThroughServer::addOns() << QStringLiteral("libcorliss_tlm21_editor_voicedrumkey_addon.so");
    }
};

TEST_F(ThroughServerWithDrumKey, TheDrumKeyWindowOpensTheDetailThatFollowsItsKeyboard)
{
    ASSERT_EQ(m_component->addOns().size(), 2);
    const short drums = bankOfKind(data(), "Drum");
    ASSERT_GE(drums, 0);
    ASSERT_TRUE(data()->loadToEditBuffer(drums, 0, false));
    // Starts on key 0, so that the later move to key 5 is a change.
    data()->setCurrDrumKeyChannel(0);
    QWidget* window = nullptr;
    const QUuid drumKeyId = GUID_DrumKeyAddOn.toQUuid();
    ASSERT_EQ(m_component->userInterfaceServer()->openEditor(&drumKeyId, 1, &window, nullptr, true), S_OK);
    ASSERT_NE(window, nullptr);
    // The mouse events below go to widgets of this window, so it has to be on screen first.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));

    auto* detailButton = window->findChild<QWidget*>(QStringLiteral("cOnOffButtonDrumKeyDetail"));
    ASSERT_NE(detailButton, nullptr);
    QTest::mouseClick(detailButton, Qt::LeftButton, {}, detailButton->rect().center());
    QPointer<QWidget> detail;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            // The button gives no pointer back, so the dialog is looked up by class name among all
            // widgets. That list includes hidden ones, hence the separate visibility check.
            for (QWidget* w : QApplication::allWidgets())
                if (QLatin1String(w->metaObject()->className()) == QLatin1String("DrumKeyDetail"))
                    detail = w;
            return !detail.isNull() && detail->isVisible();
        },
        3000));
    EXPECT_EQ(open(28), detail.data()) << "the window the button opened";
    auto* pan = detail->findChild<CFader*>(QStringLiteral("cFader2271"));
    ASSERT_NE(pan, nullptr);
    EXPECT_EQ(pan->middle(), 0);

    // Note 29 is key 5.
    auto* keyboard = window->findChild<CKeyboard*>();
    ASSERT_NE(keyboard, nullptr);
    // The rectangle is in the keyboard's own coordinates, which is what the mouse calls expect.
    const QPoint key = CKeyboard::keyRects(29).first.center();
    QTest::mousePress(keyboard, Qt::LeftButton, {}, key);
    QTest::mouseRelease(keyboard, Qt::LeftButton, {}, key);
    // Checked before the fader, so a failure shows whether the keyboard did not set the key or the
    // dialog did not follow it.
    ASSERT_EQ(data()->getCurrDrumKeyChannel(), 5);
    EXPECT_EQ(pan->middle(), 5);
    // Cleared after the key was played, so that nothing sent by the mouse press counts as the pan
    // change.
    m_peer->clear();
    pan->setValue(pan->value() == 70 ? 71 : 70);
    EXPECT_TRUE(sentOut(QByteArray::fromHex("47050B"))) << m_peer->messages().size() << " messages";
}
