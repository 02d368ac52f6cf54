/*
 * Runs the editor component inside this process against a simulated instrument and drives its
 * windows, so that pictures can be taken of real, received data. Starting a session redirects the
 * settings, loads the simulator and opens its port, then hands the port list and a page widget to
 * the rig, which loads the component with its add-ons. After that a bank can be received and
 * compared with the simulator, a voice loaded and an editor opened. The remaining helpers answer
 * dialogs, press controls and grab a widget once it has stopped changing. Teardown runs in the
 * opposite direction, and its order matters because the parts hold plain pointers to each other.
 */
#include "ReceivedSession.h"

#include <CPrmCtrl.h>
#include <CSynthMemory.h>
#include <CUserInterfaceServer.h>
#include <CVceMem.h>
#include <CompIMPInitialise.h>
#include <ComponentSite.h>
#include <HalvarIMemAPI.h>
#include <HalvarIMemAPIQObject.h>
#include <HostDevicePorts.h>
#include <HostObject.h>
#include <HostStart.h>
#include <HostWindow.h>
#include <IHalvarVoiceData.h>
#include <IMemAPI.h>
#include <ServerIds.h>
#include <ServerModule.h>
#include <SharedSettings.h>
#include <registry/registry.h>
#include <winui/winui.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QSettings>
#include <QTest>
#include <QTimer>

namespace pictures {

// One name serves three uses: the simulator's port is opened under it, the port identities in the
// settings are derived from it, and choosePort looks for it in the combo box.
const QString kSimulatorPorts = QStringLiteral("Corliss Simulator");

const QStringList kFormAddOns = {
    QStringLiteral("libcorliss_tlm21_editor_voicedit_addon.so"),
    QStringLiteral("libcorliss_tlm21_editor_normal_element_addon.so"),
    QStringLiteral("libcorliss_tlm21_editor_voicedrumkey_addon.so"),
    QStringLiteral("libcorliss_tlm21_editor_voicelfo_addon.so"),
    QStringLiteral("libcorliss_tlm21_editor_detail_dialogs_addon.so"),
};

// Built from kFormAddOns when the program starts, so it has to stay below that list in the same
// source file. It holds 5 + 2 = 7 libraries.
const QStringList kAllAddOns = kFormAddOns + QStringList{
    QStringLiteral("libcorliss_tlm21_editor_dialogs_addon.so"),
    QStringLiteral("libcorliss_tlm21_editor_VoiceLibrary_addon.so"),
};

namespace {

// The host program's instrument starts with the voices of this seed.
constexpr uint32_t kHostSeed = 1;

QString binFolder()
{
    // The component's folder: beside the core and the data.
    return QFileInfo(ServerModule::filePath()).absolutePath();
}

// Handling an event can post further ones; a later round delivers what an earlier one left behind.
void pumpEvents(int rounds)
{
    for (int i = 0; i < rounds; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

} // namespace

// Tests the condition before the deadline, so a condition that already holds succeeds even with 0
// ms, and one that comes true during the last round of events still counts. Events keep running
// meanwhile, so done() must cope with whatever they change.
bool waitFor(const std::function<bool()>& done, int ms)
{
    QDeadlineTimer deadline(ms);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

// --- ComponentRig ---

ComponentRig::ComponentRig() = default;

ComponentRig::~ComponentRig()
{
    stop();
}

// Returns false so that a caller can store the reason and leave in one statement.
bool ComponentRig::fail(const QString& why)
{
    m_error = why;
    return false;
}

// Expects a page that outlives the rig's run. After false, error() holds the reason and whatever
// was set up so far stays until stop().
bool ComponentRig::start(std::shared_ptr<HostPortList> ports, QWidget* page, const QStringList& addOns)
{
    if (!m_registry.isValid() || !m_addOns.isValid())
        return fail(QStringLiteral("no temporary folder"));
    // The hook keeps the text of each box and answers Ok itself. It captures this rig, so stop()
    // has to take it out again.
    WinUI::setMessageBoxHook([this](QWidget*, QMessageBox::Icon, const QString&, const QString& text,
                                    QMessageBox::StandardButtons) {
        m_boxes << text;
        return QMessageBox::Ok;
    });
    Registry::setFilePath(m_registry.filePath(QStringLiteral("registry.ini")));
    const QDir bin(binFolder());
    for (const QString& lib : addOns) {
        // An absolute path is taken as it is; a bare file name is looked up beside the component.
        const QFileInfo from(QDir::isAbsolutePath(lib) ? lib : bin.filePath(lib));
        if (!QFile::copy(from.filePath(), m_addOns.filePath(from.fileName())))
            return fail(QStringLiteral("add-on %1 not found").arg(from.filePath()));
    }
    // The add-on folder holds just the copies made above, so the list passed in decides what can
    // be loaded. It must be set before the component starts.
    ServerModule::setAddOnFolder(m_addOns.path());

    m_ports = std::move(ports);
    m_host = CHostObject::create(m_ports);
    m_midi = CHostMidi::create(m_ports);
    CHostObject* host = m_host;
    // The handler holds a plain pointer to the host object, which is why stop() clears it before
    // releasing the host.
    m_ports->setInputHandler([host](uint64_t handle, const QByteArray& m) { host->deliverInput(handle, m); });
    m_site = new ComponentSite(m_host, m_midi);
    if (!m_site->registerLibrary(bin.filePath(QStringLiteral("libcorliss_tlm21_genericeditor.so"))))
        return fail(m_site->log().join(QLatin1Char('\n')));
    if (m_site->start(CLSID_GenericEditor) != S_OK)
        return fail(m_site->log().join(QLatin1Char('\n')));
    // Gives null when the started component is of another class, which the next check turns into
    // an error.
    m_component = dynamic_cast<CompIMPInitialise*>(static_cast<IMPInitialise*>(m_site->component()));
    if (!m_component)
        return fail(QStringLiteral("the component is not the editor's"));
    // Catches an add-on that was copied but did not load: with five passed and four loaded the
    // error reads "4 of 5 add-ons loaded".
    if (m_component->addOns().size() != addOns.size())
        return fail(QStringLiteral("%1 of %2 add-ons loaded").arg(m_component->addOns().size()).arg(addOns.size()));
    // The ports the settings name are the editor's.
    m_component->memAPI()->MAPI_readSettings();
    // Only a top-level page is shown here. The page area of a host window is part of a window that
    // the session has already shown.
    if (page->isWindow()) {
        page->show();
        if (!QTest::qWaitForWindowExposed(page))
            return fail(QStringLiteral("the page's window was not shown"));
    }
    if (m_site->showPage(page) != S_OK)
        return fail(QStringLiteral("the page was not shown: ") + m_site->log().join(QLatin1Char('\n')));
    if (!controller() || !data())
        return fail(QStringLiteral("the component has no core"));
    return true;
}

// Each pointer is tested before use and cleared afterwards, so this also serves after a start that
// failed halfway, and a second call finds nothing left to release.
void ComponentRig::stop()
{
    // Naming the event type matters: a plain sendPostedEvents() leaves deletions that were posted
    // at the current event loop level waiting.
    if (m_site) {
        // Windows handed to deleteLater go while their add-ons are loaded.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_site->stop();
        delete m_site;
        m_site = nullptr;
    }
    // Borrowed from the site, which is gone by now, so it is cleared and not released.
    m_component = nullptr;
    // Delivers what the teardown posted while the host objects and the ports still exist.
    pumpEvents(10);
    if (m_ports)
        m_ports->setInputHandler(nullptr);
    if (m_host)
        m_host->Release();
    if (m_midi)
        m_midi->Release();
    m_host = nullptr;
    m_midi = nullptr;
    m_ports.reset();
    ServerModule::setAddOnFolder(QString());
    Registry::setFilePath(QString());
    WinUI::setMessageBoxHook(nullptr);
}

IHalvarVoiceData* ComponentRig::data() const
{
    return m_component ? qobject_cast<IHalvarVoiceData*>(m_component->memAPI()->MAPI_qself()) : nullptr;
}

HalvarIMemAPIQObject* ComponentRig::document() const
{
    return m_component ? qobject_cast<HalvarIMemAPIQObject*>(m_component->memAPI()->MAPI_qself()) : nullptr;
}

// Null when there is no component, when its memory object is of another class, or when that has no
// synth yet; start() relies on this to detect a missing core.
CPrmCtrl* ComponentRig::controller() const
{
    auto* core = m_component ? dynamic_cast<HalvarIMemAPI*>(m_component->memAPI()) : nullptr;
    return core && core->synth() ? core->synth()->controller() : nullptr;
}

// Gives null both without a component and when the server reports anything but S_OK.
QWidget* ComponentRig::open(const V_GUID& addOn, int number)
{
    if (!m_component)
        return nullptr;
    QWidget* w = nullptr;
    const QUuid id = addOn.toQUuid();
    return m_component->userInterfaceServer()->openEditor(&id, number, &w, nullptr, true) == S_OK ? w : nullptr;
}

// --- ReceivedSession ---

ReceivedSession::ReceivedSession() : ReceivedSession(Options{}) {}

ReceivedSession::ReceivedSession(const Options& options) : m_options(options) {}

ReceivedSession::~ReceivedSession()
{
    stop();
}

// The session's own message goes first. When only the rig's start failed, m_error is still empty
// and the rig's reason shows through.
QString ReceivedSession::error() const
{
    return m_error.isEmpty() ? m_rig.error() : m_error;
}

bool ReceivedSession::start()
{
    if (!m_settings.isValid()) {
        m_error = QStringLiteral("no temporary folder for the settings");
        return false;
    }
    // Affects only QSettings objects created later, so it comes before the component starts. Both
    // formats are redirected because either may be asked for.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_settings.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_settings.path());
    if (m_options.portsChosen) {
        // The inner scope matters: the destructor writes the values out before the component reads
        // its settings. The identity made with true is the output's, the one made with false the
        // input's.
        QSettings settings(QSettings::UserScope, kSettingsOrganisation, kSettingsApplication);
        settings.setValue(kSettingsOutGuid, HostPortList::identityOf(kSimulatorPorts, true).toString());
        settings.setValue(kSettingsInGuid, HostPortList::identityOf(kSimulatorPorts, false).toString());
    }
    const QString definition = QDir(binFolder()).filePath(QStringLiteral("HTEDITOR/CORLISS/TLMCORLISS.tpm"));
    if (!m_sim.load(definition)) {
        m_error = QStringLiteral("the instrument cannot read %1").arg(definition);
        return false;
    }
    m_sim.fillVoices(kHostSeed);
    // Has to be open before the scan below, which is expected to find it and offer it in the port
    // list.
    m_device = std::make_unique<CSimMidiPort>(&m_sim, kSimulatorPorts);
    auto ports = std::make_shared<HostPortList>();
    const HostDevicePorts::Scan scan = HostDevicePorts::update(*ports, &m_known);
    if (!ports->find(HostPortList::identityOf(kSimulatorPorts, true), nullptr)) {
        m_error = QStringLiteral("the instrument's ports are not offered");
        return false;
    }
    QWidget* page = &m_plainPage;
    if (m_options.hostWindow) {
        m_window = std::make_unique<HostWindow>(m_settings.filePath(QStringLiteral("project.corliss")));
        m_window->resize(1260, 1000);
        m_window->show();
        if (!QTest::qWaitForWindowExposed(m_window.get())) {
            m_error = QStringLiteral("the host's window was not shown");
            return false;
        }
        page = m_window->pageArea();
    } else {
        m_plainPage.resize(1280, 1000);
    }
    // Set before the rig starts, so that stop() also clears up after a rig that failed halfway.
    // The earlier failures return before the rig was touched.
    m_started = true;
    if (!m_rig.start(ports, page, m_options.addOns))
        return false;
    // The site exists only once the rig has started, so the window gets it afterwards.
    if (m_window) {
        m_window->setSite(m_rig.site());
        m_window->yieldShortcuts();
        m_window->showStatus(HostStart::statusText(true, {}, scan.inputs, scan.outputs, kSimulatorPorts));
    }
    return true;
}

// The window lets go of the site before the rig deletes it, the rig goes before the window whose
// page area it uses, and the simulator's port is closed last.
void ReceivedSession::stop()
{
    if (!m_started)
        return;
    m_started = false;
    if (m_window)
        m_window->setSite(nullptr);
    m_rig.stop();
    m_window.reset();
    m_device.reset();
}

QWidget* ReceivedSession::pageArea() const
{
    return m_window ? m_window->pageArea() : const_cast<QWidget*>(&m_plainPage);
}

// The qualified name is needed, since the method would otherwise hide the free function of the
// same name.
QAction* ReceivedSession::menuItem(const QString& menu, const QString& item) const
{
    return pictures::menuItem(pageArea()->findChild<QMainWindow*>(), menu, item);
}

// Returns a copy of the bytes, which stays valid when the editor's memory changes later. An empty
// array means no controller or no such voice.
QByteArray ReceivedSession::editorVoice(int bank, int voice) const
{
    uint32_t size = 0;
    const uint8_t* p = controller() ? controller()->vceMem().voicePointer(bank, voice, &size) : nullptr;
    return p ? QByteArray(reinterpret_cast<const char*>(p), int(size)) : QByteArray();
}

// Succeeds only when the bank arrived without an error and every voice equals the simulator's byte
// for byte.
bool ReceivedSession::receiveBank(int bank, int ms)
{
    HalvarIMemAPIQObject* doc = document();
    if (!doc) {
        m_error = QStringLiteral("no document");
        return false;
    }
    // The receive has ended when the document has taken the bank in (it
    // tells the library it changed); only then may the next one start.
    bool modified = false;
    QList<int> errors;
    // Owns both connections. It is declared after the variables the lambdas write to, so it is
    // destroyed first and no late signal can reach them.
    QObject watch;
    QObject::connect(doc, &HalvarIMemAPIQObject::voiceLibraryModified, &watch, [&] { modified = true; });
    QObject::connect(doc, &HalvarIMemAPIQObject::bulkRcvErrorOccurred, &watch, [&](int e) { errors << e; });
    // Requested after connecting, so that a signal sent during the call itself is not missed.
    doc->requestUserVoiceBulk(bank);
    if (!waitFor([&] { return modified || !errors.isEmpty(); }, ms)) {
        m_error = QStringLiteral("bank %1 did not arrive").arg(bank);
        return false;
    }
    // An error wins even if the library was reported as changed too.
    if (!errors.isEmpty()) {
        m_error = QStringLiteral("bank %1: receive error %2").arg(bank).arg(errors.first());
        return false;
    }
    const int voices = int(controller()->vceMem().category(bank)->voices.size());
    for (int v = 0; v < voices; ++v) {
        if (editorVoice(bank, v) != m_sim.voice(bank, v)) {
            m_error = QStringLiteral("bank %1 voice %2 differs from the instrument's").arg(bank).arg(v);
            return false;
        }
    }
    return true;
}

bool ReceivedSession::loadVoice(int bank, int voice)
{
    if (!data() || !data()->loadToEditBuffer(static_cast<short>(bank), static_cast<short>(voice), false)) {
        m_error = QStringLiteral("voice %1 of bank %2 was not loaded").arg(voice).arg(bank);
        return false;
    }
    // Runs the event loop for 300 ms instead of sleeping, so work posted by the load can go on.
    QTest::qWait(300);
    return true;
}

// --- DialogScripts ---

DialogScripts::DialogScripts()
{
    // On the application object the filter sees the events of all widgets, so dialogs need not be
    // known beforehand. It requires an existing QApplication.
    qApp->installEventFilter(this);
}

DialogScripts::~DialogScripts()
{
    qApp->removeEventFilter(this);
}

void DialogScripts::on(const QString& objectName, std::function<void(QDialog*)> script)
{
    // A second script for the same name replaces the first.
    m_scripts[objectName] = std::move(script);
}

bool DialogScripts::eventFilter(QObject* watched, QEvent* e)
{
    auto* d = qobject_cast<QDialog*>(watched);
    // A name without a script yields an empty function, which tests as false, so such dialogs are
    // left alone.
    if (e->type() == QEvent::Show && d && m_scripts.value(d->objectName())) {
        // The dialog may be destroyed before the timer fires; the guarded pointer then reads null.
        QPointer<QDialog> dialog(d);
        // Runs later, from the event loop, because a modal dialog enters its own loop only after
        // it is shown. With this object as context, the call is dropped if the object goes first.
        QTimer::singleShot(50, this, [this, dialog] {
            if (!dialog)
                return;
            // A script may still answer a dialog the display never showed.
            (void)QTest::qWaitForWindowExposed(dialog);
            const auto script = m_scripts.value(dialog->objectName());
            m_answered << dialog->objectName();
            if (script)
                script(dialog);
        });
    }
    // Never swallows the event, so the dialog is shown as usual.
    return false;
}

// Compares the full action texts, mnemonic marks included: "File" does not find "&File". Searches
// the direct items of a top menu, not its submenus, and gives null without a window.
QAction* menuItem(QMainWindow* window, const QString& menu, const QString& item)
{
    for (QAction* top : window ? window->menuBar()->actions() : QList<QAction*>())
        if (top->text() == menu && top->menu())
            for (QAction* a : top->menu()->actions())
                if (a->text() == item)
                    return a;
    return nullptr;
}

// Sends a real mouse click to the button's centre, so the button reacts as it does to a user. A
// missing or disabled button gives false.
bool press(QWidget* in, const QString& objectName)
{
    auto* b = in ? in->findChild<QAbstractButton*>(objectName) : nullptr;
    if (!b || !b->isEnabled())
        return false;
    QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center());
    return true;
}

// False when the combo box is missing or does not list the simulator's port.
bool choosePort(QWidget* setup, const QString& comboName)
{
    auto* c = setup ? setup->findChild<QComboBox*>(comboName) : nullptr;
    const int at = c ? c->findText(kSimulatorPorts) : -1;
    if (at < 0)
        return false;
    c->setCurrentIndex(at);
    return true;
}

// An empty part means the whole widget. The first grab is compared with a null image, so a picture
// normally needs at least two grabs.
QImage settledPicture(QWidget* w, const QRect& part)
{
    // Values reach the controls from the memory task and the posted events
    // it leaves; two equal pictures a moment apart mean all have arrived.
    QImage last;
    QDeadlineTimer deadline(5000);
    for (;;) {
        // The condition never holds, so this simply runs events for 60 ms between grabs.
        waitFor([] { return false; }, 60);
        const QImage now = (part.isEmpty() ? w->grab() : w->grab(part)).toImage();
        // After five seconds the latest picture is returned even if it is still changing.
        if (now == last || deadline.hasExpired())
            return now;
        last = now;
    }
}

// --- PrivateFolders and PresetsAside ---

PrivateFolders::PrivateFolders()
{
    // These variables are read when Qt looks up the user's folders, so the object has to be
    // created before anything asks for them.
    qputenv("XDG_CONFIG_HOME", m_home.filePath(QStringLiteral("config")).toLocal8Bit());
    qputenv("XDG_DATA_HOME", m_home.filePath(QStringLiteral("data")).toLocal8Bit());
}

// Takes the presets file away for the object's lifetime. An empty argument means the component's
// folder; the function is qualified because the parameter hides it.
PresetsAside::PresetsAside(const QString& binFolder)
    : m_path(QDir(binFolder.isEmpty() ? pictures::binFolder() : binFolder)
                 .filePath(QStringLiteral("HTEDITOR/CORLISS/CORLISSPRESETS")))
{
    QFile presets(m_path);
    if (presets.open(QIODevice::ReadOnly)) {
        m_before = presets.readAll();
        // Tells an empty presets file, which is put back, from none at all.
        m_had = true;
        presets.close();
        presets.remove();
    }
}

// Drops whatever was written in the meantime, then restores the earlier contents if there were
// any.
PresetsAside::~PresetsAside()
{
    QFile::remove(m_path);
    QFile presets(m_path);
    if (m_had && presets.open(QIODevice::WriteOnly))
        presets.write(m_before);
}

} // namespace pictures
