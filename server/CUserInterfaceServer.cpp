/*
 * Opens the add-ons' editors as windows in a shared QMdiArea, builds the menus that open them, and
 * saves and reopens the set of open windows. A chosen menu item goes through its TSlotRouter to
 * editor_helper and openEditorWindow. m_windows finds a window by a key of editor number and
 * add-on id, and m_numbers holds each created window's number; eventFilter and
 * createdEditorsDestroyedHandler keep both in step as windows close and die. The event loop and
 * add-on code can destroy the server during a call, so long methods test a QPointer to it before
 * they go on.
 */
#include "CUserInterfaceServer.h"

#include "CompIMPInitialise.h"
#include "EditorIPrefsQuery.h"
#include "ServerIds.h"
#include "ServerModule.h"
#include "TInputOutput.h"

#include <CAppServer.h>
#include <IMemAPI.h>
#include <NS_Utilities.h>
#include <TAddOnDescriptor.h>
#include <TEditorDescriptor.h>
#include <TMarshallEvent.h>
#include <TModalDialogObserver.h>
#include <winui/winui.h>

#include <QAbstractScrollArea>
#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QDataStream>
#include <QEvent>
#include <QIODevice>
#include <QMetaType>
#include <QKeySequence>
#include <QLayout>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMutexLocker>
#include <QPointer>
#include <QSettings>
#include <QShortcut>
#include <QUuid>
#include <QWidget>

#include <algorithm>

namespace {

// Taken for a quota that the settings do not hold.
constexpr int kDefaultQuota = 5000;
// Head room kept below the process's handle quotas.
constexpr int kGdiReserve = 2500;
constexpr int kUserReserve = 1000;
// The same value as WinUI::ControlBit. Reopening passes it without any key held, to get the
// alternate descriptors.
constexpr unsigned kControlBit = 0x200;
// Every number an editor key may carry when a descriptor names none.
constexpr unsigned kNumberModulo = 16384;

const char* const kQuotaText =
    "No more editor windows can be opened at this time.\n\nPlease try closing other windows, and try again.";

// The memory API's lock for the length of a scope, when there is one.
class MemAPILock {
public:
    // With a null API or take false, m_api stays null and neither end of the scope touches the
    // lock. The pointer is plain: this class takes no reference, MemAPIRef does.
    MemAPILock(IMemAPI* api, bool take = true) : m_api(take ? api : nullptr)
    {
        if (m_api)
            m_api->MAPI_lock(true);
    }
    ~MemAPILock()
    {
        if (m_api)
            m_api->MAPI_lock(false);
    }
    MemAPILock(const MemAPILock&) = delete;
    MemAPILock& operator=(const MemAPILock&) = delete;

private:
    IMemAPI* m_api;
};

// Keeps the memory API alive while the event loop runs inside a call: the
// component may be torn down meanwhile, and the lock taken must still be
// given back.
class MemAPIRef {
public:
    explicit MemAPIRef(IMemAPI* api) : m_api(api)
    {
        if (m_api)
            m_api->AddRef();
    }
    ~MemAPIRef()
    {
        if (m_api)
            m_api->Release();
    }
    MemAPIRef(const MemAPIRef&) = delete;
    MemAPIRef& operator=(const MemAPIRef&) = delete;

private:
    IMemAPI* m_api;
};

// Called when the event posted by scheduleReopen is delivered. A target that is null or of another
// class is ignored.
void runReopen(QObject* target)
{
    if (auto* ui = qobject_cast<CUserInterfaceServer*>(target))
        ui->UI_reopenSavedEditorWindows();
}

// A descriptor the add-on frees when the scope ends.
class Descriptor {
public:
    // The plug-in given here must be the one that made the record, since it gets the record back.
    // After an early reset the destructor finds null, so the record is freed once.
    Descriptor(IGenericEditorPluginInterface* plugin, TEditorDescriptor* d) : m_plugin(plugin), m_d(d) {}
    ~Descriptor() { reset(); }
    void reset()
    {
        if (m_d && m_plugin)
            m_plugin->freeEditorDescriptor(m_d);
        m_d = nullptr;
    }
    // The add-on went away meanwhile: its record can no longer be handed back.
    void abandon() { m_d = nullptr; }
    TEditorDescriptor* operator->() const { return m_d; }
    TEditorDescriptor* get() const { return m_d; }
    explicit operator bool() const { return m_d != nullptr; }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

private:
    IGenericEditorPluginInterface* m_plugin;
    TEditorDescriptor* m_d;
};

// The type a stored value names, in this Qt's numbering; -1 for a type
// that has no plain form. Streams in the layout of Qt 3 (the core writes the
// project's state so) number the types otherwise.
int storedType(quint32 id, int version)
{
    // Ids from Qt 4 streams on pass through unchanged. In an older stream 3 gives QString and 16
    // gives Int, while a number outside the table gives -1, which readRecordValue refuses.
    if (version >= QDataStream::Qt_4_0)
        return int(id);
    switch (id) {
    case 0:
        return QMetaType::UnknownType;
    case 3:
        return QMetaType::QString;
    case 8:
        return QMetaType::QRect;
    case 9:
        return QMetaType::QSize;
    case 14:
        return QMetaType::QPoint;
    case 16:
        return QMetaType::Int;
    case 17:
        return QMetaType::UInt;
    case 18:
        return QMetaType::Bool;
    case 19:
        return QMetaType::Double;
    case 20: // a C string then, a byte array since
    case 29:
        return QMetaType::QByteArray;
    case 33:
        return QMetaType::LongLong;
    case 34:
        return QMetaType::ULongLong;
    default:
        return -1;
    }
}

// Reads one value of a window-state record. The bytes come from a project
// file, so only values of plain types are taken: a container or a type the
// reader must look up by name could ask for any amount of memory before a
// single element is read.
bool readRecordValue(QDataStream& stream, QVariant& value)
{
    QIODevice* device = stream.device();
    if (!device)
        return false;
    // peek leaves the four bytes of the type id in the device, so that the stream can still read
    // the whole value once the type is accepted.
    const QByteArray head = device->peek(4);
    if (head.size() < 4) {
        stream.setStatus(QDataStream::ReadPastEnd);
        return false;
    }
    quint32 id = 0;
    // Puts the id together by hand in the stream's byte order. The bytes 00 00 00 03 in a
    // big-endian stream and 03 00 00 00 in a little-endian one both give 3.
    for (int i = 0; i < 4; ++i) {
        const int at = stream.byteOrder() == QDataStream::BigEndian ? i : 3 - i;
        id = (id << 8) | quint8(head[at]);
    }
    switch (storedType(id, stream.version())) {
    case QMetaType::UnknownType:
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::QChar:
    case QMetaType::QString:
    case QMetaType::QByteArray:
    case QMetaType::QRect:
    case QMetaType::QRectF:
    case QMetaType::QSize:
    case QMetaType::QSizeF:
    case QMetaType::QPoint:
    case QMetaType::QPointF:
    case QMetaType::QUuid:
        stream >> value;
        return stream.status() == QDataStream::Ok;
    default:
        // The bad status also ends the reading loop in streamEditorWindows, which then fails and
        // leaves its earlier list as it was.
        stream.setStatus(QDataStream::ReadCorruptData);
        return false;
    }
}

// Control selects the alternate descriptor of the same number. The answer may be null; otherwise
// it belongs to the plug-in and must go back through freeEditorDescriptor, which the Descriptor
// class sees to.
TEditorDescriptor* describe(IGenericEditorPluginInterface* plugin, int number, unsigned modifierFlags)
{
    return (modifierFlags & kControlBit) ? plugin->alternateEditorDescriptor(number, nullptr)
                                         : plugin->editorDescriptor(number, nullptr);
}

} // namespace

const char* const CUserInterfaceServer::kWindowsMenuTitle = "&Windows";

CUserInterfaceServer::CUserInterfaceServer(CompIMPInitialise* owner)
    : m_owner(owner), m_modalObserver(new TModalDialogObserver(this))
{
    // The system's window-handle quotas.
    QSettings quotas(QSettings::UserScope, QStringLiteral("Microsoft"), QStringLiteral("Windows NT"));
    m_gdiQuota = quotas.value(QStringLiteral("CurrentVersion/Windows/GDIProcessHandleQuota"), kDefaultQuota).toInt();
    m_userQuota =
        quotas.value(QStringLiteral("CurrentVersion/Windows/USERProcessHandleQuota"), kDefaultQuota).toInt();
}

CUserInterfaceServer::~CUserInterfaceServer()
{
    m_destroying = true;
    setWorkspace(nullptr, nullptr);
    delete m_stateBuffer;
    m_stateBuffer = nullptr;
    // A workspace that createWorkspace parked is a child of this widget and is deleted with it.
    delete m_parking.data();
}

QMdiArea* CUserInterfaceServer::mdiArea() const
{
    return m_workspace.data();
}

// --- lookups ---

HRESULT CUserInterfaceServer::workspace(QWidget** out)
{
    if (!out)
        return E_FAIL;
    *out = m_workspace.data();
    return S_OK;
}

HRESULT CUserInterfaceServer::addOnDirectory(IGenericEditorPluginInterface* plugin, QString* out)
{
    if (!plugin || !out || !m_owner)
        return E_FAIL;
    // Off the GUI thread under the server mutex; on it without (lock order).
    std::optional<QMutexLocker<QRecursiveMutex>> guard;
    if (!NS_Utilities::mainThreadRunning())
        guard.emplace(m_owner->mutex());
    for (TAddOnDescriptor* a : m_owner->addOns()) {
        if (a->plugin == plugin) {
            *out = a->directory.path();
            return S_OK;
        }
    }
    return E_FAIL;
}

HRESULT CUserInterfaceServer::findAddOn(const QUuid* id, IGenericEditorPluginInterface** out)
{
    if (!out)
        return E_FAIL;
    *out = nullptr;
    if (!id || !m_owner)
        return E_FAIL;
    // The optional takes the lock in one case only and still gives it back on every return.
    std::optional<QMutexLocker<QRecursiveMutex>> guard;
    if (!NS_Utilities::mainThreadRunning())
        guard.emplace(m_owner->mutex());
    for (TAddOnDescriptor* a : m_owner->addOns()) {
        if (a->id == *id) {
            *out = a->plugin;
            return S_OK;
        }
    }
    return E_FAIL;
}

// S_OK only says that the arguments were usable: when no window is open under the key, the result
// is still S_OK and *out is null. Callers have to test the window, as the Exclusive step of
// openEditorWindow does.
HRESULT CUserInterfaceServer::findEditorWindow(const QUuid* id, int number, QWidget** out)
{
    if (out)
        *out = nullptr;
    if (!out || !id || number < 1)
        return E_FAIL;
    *out = qobject_cast<QWidget*>(m_windows.value(editorKey(number, *id)));
    return S_OK;
}

// Compares addresses and never looks into the object, so it also works for one whose destructor is
// running. A further window of a kind that already has an entry is not in the map and gives an
// empty string.
QString CUserInterfaceServer::keyOf(QObject* window) const
{
    for (auto it = m_windows.cbegin(); it != m_windows.cend(); ++it) {
        if (it.value() == window)
            return it.key();
    }
    return QString();
}

// A window in the workspace has its QMdiSubWindow as parent widget. Null comes back for a null
// window, a top-level one and one embedded in another parent.
QMdiSubWindow* CUserInterfaceServer::frameOf(QWidget* window)
{
    return window ? qobject_cast<QMdiSubWindow*>(window->parentWidget()) : nullptr;
}

// isHidden is true for a widget hidden by itself, not for one that is invisible because its parent
// is. An open editor in a hidden main window therefore does not count as hidden. A framed window
// is judged by its frame, which is what closing hides.
bool CUserInterfaceServer::isForceHidden(QWidget* window) const
{
    if (!window)
        return false;
    QMdiSubWindow* frame = frameOf(window);
    return frame ? frame->isHidden() : window->isHidden();
}

HRESULT CUserInterfaceServer::activeEditorWindow(QWidget** out)
{
    if (!out)
        return E_FAIL;
    // currentSubWindow still names a window while the application is in the background, when
    // activeSubWindow may be null.
    QMdiSubWindow* sub = m_workspace ? m_workspace->currentSubWindow() : nullptr;
    *out = sub && !sub->isHidden() ? sub->widget() : nullptr;
    return S_OK;
}

HRESULT CUserInterfaceServer::refreshMIDIPorts()
{
    if (!m_owner)
        return E_FAIL;
    m_owner->refreshMIDIPorts();
    return S_OK;
}

HRESULT CUserInterfaceServer::closeMainWindow()
{
    QWidget* w = m_workspace.data();
    if (!w)
        return E_FAIL;
    // window() climbs to the top-level widget around the workspace. It may refuse to close; the
    // result is S_OK all the same.
    w->window()->close();
    return S_OK;
}

// The name comes without its ending: "Mixer" asks for "Mixer.pdf". S_OK does not tell whether the
// document was shown.
HRESULT CUserInterfaceServer::showHelp(const QString& name)
{
    NS_Utilities::ShowHelpDocumentation(QString::fromLatin1(kProductName), m_workspace.data(),
                                        QStringLiteral("%1.pdf").arg(name), ServerModule::instance());
    return S_OK;
}

void* CUserInterfaceServer::server()
{
    return m_owner;
}

// An editor may implement the interface itself or sit inside a scroll area. In the second case the
// first widget child of the viewport decides: if it lacks the interface the answer is null, and
// later children are not tried.
IEditorExtensions* CUserInterfaceServer::extensionsOf(QWidget* window)
{
    if (!window)
        return nullptr;
    if (auto* ext = dynamic_cast<IEditorExtensions*>(window))
        return ext;
    if (auto* area = qobject_cast<QAbstractScrollArea*>(window)) {
        const QObjectList children = area->viewport()->children();
        for (QObject* child : children) {
            if (auto* w = qobject_cast<QWidget*>(child))
                return dynamic_cast<IEditorExtensions*>(w);
        }
    }
    return nullptr;
}

// The window's own private data comes before that of its extensions, which can also be those of a
// widget in its scroll area. Null is a valid argument and gives null.
IPersistPrivateData* CUserInterfaceServer::privateDataOf(QWidget* window)
{
    if (auto* data = dynamic_cast<IPersistPrivateData*>(window))
        return data;
    return extensionsOf(window);
}

// --- opening ---

HRESULT CUserInterfaceServer::openEditor(const QUuid* id, int number, QWidget** out, const QRect* geometry, bool show)
{
    if (!out)
        return E_FAIL;
    *out = nullptr;
    // Number 0 is accepted and opens all of the add-on's editors flagged OpenWithAll; *out then
    // holds the last window opened. A call from another thread than the GUI's fails.
    if (!NS_Utilities::mainThreadRunning() || number < 0)
        return E_FAIL;
    openEditors(0, show, id, unsigned(number), out, geometry);
    return *out ? S_OK : E_FAIL;
}

// Opens editors of the add-ons with the given id, or of all add-ons when the id is null. Numbers
// count within one add-on, so without an id the number is set to 0, which stands for the editors
// flagged OpenWithAll. The list is copied first, so the mutex is not held while windows are
// created.
void CUserInterfaceServer::openEditors(unsigned modifierFlags, bool show, const QUuid* addOnId, unsigned number,
                                       QWidget** out, const QRect* geometry)
{
    if (!m_owner)
        return;
    QList<TAddOnDescriptor*> addOns;
    {
        // Reopening calls this holding the memory API's lock: on the GUI
        // thread the records are read without the server mutex.
        std::optional<QMutexLocker<QRecursiveMutex>> guard;
        if (!NS_Utilities::mainThreadRunning())
            guard.emplace(m_owner->mutex());
        addOns = m_owner->addOns();
    }
    if (!addOnId)
        number = 0;
    QPointer<CUserInterfaceServer> self(this);
    for (TAddOnDescriptor* a : std::as_const(addOns)) {
        if (addOnId && a->id != *addOnId)
            continue;
        openEditorWindow(show, number, a, out, geometry, modifierFlags);
        // Opening runs add-on code that may have destroyed this object, so self is asked before
        // m_destroying is read.
        if (!self || m_destroying)
            return;
    }
}

void CUserInterfaceServer::editor_helper(quint32 number, TAddOnDescriptor* addOn, quint32 modifierFlags)
{
    openEditorWindow(true, number, addOn, nullptr, nullptr, modifierFlags);
}

// One window count is checked against both quotas. With 5000 for each, the first test is true from
// 2500 windows on (2500 + 2500) and the second from 4000 (4000 + 1000), so the first decides.
bool CUserInterfaceServer::quotaExhausted() const
{
    const int handles = WinUI::windowHandleCount();
    return handles + kGdiReserve >= m_gdiQuota || handles + kUserReserve >= m_userQuota;
}

QMdiSubWindow* CUserInterfaceServer::addFrame(QWidget* window, Qt::WindowFlags flags)
{
    QMdiSubWindow* frame = m_workspace->addSubWindow(window, flags);
    // Each frame's own menu would claim the Windows menu's Close key too:
    // the key would be ambiguous and close nothing. The frame's items stay,
    // without keys.
    if (QMenu* own = frame ? frame->systemMenu() : nullptr) {
        for (QAction* a : own->actions())
            a->setShortcuts({});
    }
    return frame;
}

// Gives the window a frame if it has neither frame nor other parent, then applies the geometry if
// there is one. A geometry holds the position of the frame but the size of the window inside it,
// the same form that streamEditorWindows saves.
void CUserInterfaceServer::placeInWorkspace(QWidget* window, const QRect* geometry)
{
    QMdiSubWindow* frame = frameOf(window);
    if (!frame && !window->parentWidget() && m_workspace) {
        // The frame takes the size the add-on gave its window.
        const QSize wanted = window->size();
        Qt::WindowFlags flags = window->windowFlags();
        frame = addFrame(window, flags & (Qt::Tool | Qt::WindowStaysOnTopHint));
        // The area makes every frame delete itself on close; a kept window's
        // frame only hides.
        frame->setAttribute(Qt::WA_DeleteOnClose, window->testAttribute(Qt::WA_DeleteOnClose));
        // A window of fixed size could not fill a maximized frame, so its frame gets no maximize
        // button.
        if (window->minimumSize() == window->maximumSize())
            frame->setWindowFlags(frame->windowFlags() & ~Qt::WindowMaximizeButtonHint);
        frame->move(0, 0);
        frame->show();
        // Settles the sizes of frame and window now, since their difference is taken as the border
        // just below.
        if (QLayout* layout = frame->layout())
            layout->activate();
        // While another window is maximized the area shows this one
        // maximized too; sizing it then would leave it neither maximized
        // nor framed, its title bar gone.
        if (!frame->isMaximized())
            frame->resize(wanted + (frame->size() - window->size()));
    }
    if (!frame || !geometry)
        return;
    frame->move(geometry->topLeft());
    // If the frame is 408 x 330 around a window of 400 x 300, the border is 8 x 30, and a stored
    // size of 600 x 400 makes the frame 608 x 430.
    const QSize border = frame->size() - window->size();
    // Maximizing is recognised from the numbers: with a viewport of 1000 x 700 and a border of 8 x
    // 30, a geometry at (0, 0) of 992 x 670 fills the area, so the frame is maximized rather than
    // just resized.
    if (geometry->topLeft() == QPoint(0, 0) && m_workspace &&
        geometry->size() == m_workspace->viewport()->size() - border) {
        frame->showMaximized();
    } else {
        frame->resize(geometry->size() + border);
    }
}

// Opens one editor of an add-on, or with number 0 all those flagged OpenWithAll. For each number
// it reads the descriptor, closes rivals of an Exclusive editor, reuses or creates the window,
// places it and shows it. Without an add-on, its plug-in or a memory API it does nothing but clear
// *out. The lock a number takes must be given back on each way out, so a new return in the loop
// needs its own release.
void CUserInterfaceServer::openEditorWindow(bool show, unsigned number, TAddOnDescriptor* addOn, QWidget** out,
                                            const QRect* geometry, unsigned modifierFlags)
{
    if (out)
        *out = nullptr;
    IMemAPI* memAPI = m_owner ? m_owner->memAPI() : nullptr;
    if (!addOn || !addOn->plugin || !memAPI)
        return;
    IGenericEditorPluginInterface* plugin = addOn->plugin;
    MemAPIRef keep(memAPI);

    QList<unsigned> numbers;
    if (number == 0) {
        // Editors are numbered from 1, so a count of 3 gives the numbers 1, 2 and 3.
        const int count = plugin->editorCount(nullptr);
        for (int i = 1; i <= count; ++i)
            numbers << unsigned(i);
    } else {
        numbers << number;
    }

    QPointer<CUserInterfaceServer> self(this);
    for (unsigned current : std::as_const(numbers)) {
        Descriptor d(plugin, describe(plugin, int(current), modifierFlags));
        if (!d)
            continue;
        // A descriptor may name another plug-in object to create and serve the window; otherwise
        // the add-on's own does it.
        IGenericEditorPluginInterface* handler = d->handler ? d->handler : plugin;
        if (number == 0 && !(d->flags & TEditorDescriptor::OpenWithAll))
            continue;

        // What is needed later is copied out of the descriptor here, because the record goes back
        // to the add-on before the window is created.
        const uint16_t flags = d->flags;
        const bool lock = !(flags & TEditorDescriptor::NoMemAPILock);
        if (lock)
            memAPI->MAPI_lock(true);
        // A number named by the descriptor wins. Otherwise the requested one is used modulo 16384:
        // 5 stays 5, and 16385 becomes 1. The key must be formed the same way each time, or an
        // open window would not be found again.
        const int keyNumber = d->editorNumber >= 1 ? d->editorNumber : int(current % kNumberModulo);
        const QString key = editorKey(keyNumber, guidToQUuid(d->addOnId));
        const QString title = d->title ? *d->title : QString::fromLatin1(kProductName);
        const int creationNumber = d->editorNumber >= 1 ? d->editorNumber : int(current % kNumberModulo);
        const unsigned userData = d->userData ? d->userData : current % kNumberModulo;

        // An Exclusive editor closes the handler's other editors first. closeEditorWindow lets the
        // event loop run, so this object may be gone afterwards; the records are then abandoned
        // instead of freed, and the lock is given back before returning.
        if (flags & TEditorDescriptor::Exclusive) {
            const int count = handler->editorCount(nullptr);
            for (int i = 1; i <= count; ++i) {
                if (unsigned(i) == current)
                    continue;
                Descriptor other(handler, describe(handler, i, modifierFlags));
                if (!other)
                    continue;
                QWidget* open = nullptr;
                const QUuid otherId = guidToQUuid(other->addOnId);
                findEditorWindow(&otherId, i, &open);
                if (open)
                    closeEditorWindow(open);
                if (!self || m_destroying) {
                    if (!self)
                        other.abandon();
                    break;
                }
            }
            if (!self || m_destroying) {
                if (!self)
                    d.abandon();
                if (lock)
                    memAPI->MAPI_lock(false);
                return;
            }
        }
        d.reset();
        // Looked up only after the rivals were closed, as that runs the event loop and can change
        // the map.
        QPointer<QWidget> existing = qobject_cast<QWidget*>(m_windows.value(key));

        const bool inWorkspace = !(flags & TEditorDescriptor::NotInWorkspace);
        if (inWorkspace && lock)
            CAppServer::PrepareForBusyAction();

        QWidget* window = nullptr;
        bool created = false;
        // A SingleInstance editor that is already open is used again; any other kind gets a new
        // window on each call.
        if (!(flags & TEditorDescriptor::SingleInstance) || !existing) {
            if (m_workspace) {
                // Over the quota no window is created: window stays null and the steps below are
                // skipped for this number.
                if (quotaExhausted()) {
                    destroyHiddenWindows();
                    WinUI::messageBox(m_workspace->parentWidget(), QMessageBox::Warning, title,
                                      QString::fromLatin1(kQuotaText), QMessageBox::Ok);
                } else if ((window = handler->createEditor(creationNumber, nullptr))) {
                    created = true;
                    if ((flags & TEditorDescriptor::ToolWindow) && inWorkspace)
                        window->setWindowFlags(window->windowFlags() | Qt::Tool | Qt::WindowStaysOnTopHint);
                    window->setFont(QFont(QStringLiteral("Arial"), 8));
                    // Only the first window under a key goes into the map, so a second one is not
                    // found by key and its geometry is not remembered. KeepOnClose also applies to
                    // the first alone, as reopening relies on finding it in the map.
                    if (!m_windows.contains(key)) {
                        if (flags & TEditorDescriptor::KeepOnClose)
                            window->setAttribute(Qt::WA_DeleteOnClose, false);
                        m_windows.insert(key, window);
                    }
                    // Every created window gets a number, including those without a map entry.
                    // Saving and the locking around deletion both go by this table.
                    m_numbers.insert(window, keyNumber);
                    // The signal and the event filter belong together: the filter takes the memory
                    // API's lock before a deferred deletion, and the handler gives it back once
                    // the window is destroyed.
                    connect(window, &QObject::destroyed, this, &CUserInterfaceServer::createdEditorsDestroyedHandler);
                    window->installEventFilter(this);
                }
            }
        } else {
            window = existing;
        }

        // A reused SingleInstance window was set up when it was created and skips this part.
        if (window && (created || !(flags & TEditorDescriptor::SingleInstance))) {
            if (IEditorExtensions* ext = handler->editorExtensions(window, nullptr))
                ext->setMemAPI(memAPI);
            // An editor outside the workspace is kept as a window only if it is flagged
            // ReturnHidden and the caller asked for it through out. Otherwise its window exists
            // just to run execute().
            if (!inWorkspace && (!(flags & TEditorDescriptor::ReturnHidden) || !out)) {
                // A command: it runs and goes.
                if (lock)
                    memAPI->MAPI_lock(false);
                if (created) {
                    if (IEditorExtensions* ext = handler->editorExtensions(window, nullptr))
                        ext->execute();
                    // Deleted through the event loop, so the window outlives the add-on code that
                    // is running in it.
                    window->deleteLater();
                }
                return;
            }
            if (inWorkspace) {
                placeInWorkspace(window, geometry);
                if (QMdiSubWindow* frame = frameOf(window))
                    frame->installEventFilter(this);
            }
        }

        // Released before editorOpened and before showing, so neither runs under the lock taken
        // for this number.
        if (lock)
            memAPI->MAPI_lock(false);
        if (window) {
            if (out)
                *out = window;
            handler->editorOpened(window, userData);
            if (!self || m_destroying)
                return;
            if (show) {
                QMdiSubWindow* frame = frameOf(window);
                // A window kept on close returns to the place and size it had when it was closed.
                // One that is still open is only brought to the front and not moved.
                const QRect kept = m_keptGeometry.value(key);
                if (isForceHidden(window) && !kept.isEmpty()) {
                    if (frame) {
                        frame->move(kept.topLeft());
                        frame->resize(kept.size() + (frame->size() - window->size()));
                    } else {
                        window->resize(kept.size());
                    }
                }
                window->show();
                if (frame) {
                    frame->show();
                    if (m_workspace)
                        m_workspace->setActiveSubWindow(frame);
                    frame->raise();
                } else {
                    window->raise();
                    window->activateWindow();
                }
            }
        }
    }
}

// --- closing ---

void CUserInterfaceServer::runWindowAction(Action action)
{
    // All the Windows menu commands come through here. The work is done under the memory API's
    // lock and only if cancelPopupWidgets agrees; when it answers false the command is dropped
    // without a message.
    if (!NS_Utilities::mainThreadRunning())
        return;
    IMemAPI* memAPI = m_owner ? m_owner->memAPI() : nullptr;
    QPointer<CUserInterfaceServer> self(this);
    {
        MemAPILock lock(memAPI);
        if (m_workspace && NS_Utilities::cancelPopupWidgets()) {
            CAppServer::PrepareForBusyAction();
            switch (action) {
            case Action::CloseActive: {
                QWidget* active = nullptr;
                activeEditorWindow(&active);
                if (active) {
                    // The frame is closed rather than the window inside it, so that no empty frame
                    // stays behind.
                    if (QMdiSubWindow* frame = frameOf(active))
                        frame->close();
                    else
                        active->close();
                }
                break;
            }
            case Action::CloseAll:
                m_workspace->closeAllSubWindows();
                break;
            case Action::Cascade:
                m_workspace->cascadeSubWindows();
                break;
            case Action::Tile:
                m_workspace->tileSubWindows();
                break;
            }
        }
    }
    // Events run only after the scope above has given the lock back. User input stays out, so no
    // second command can start in between.
    if (action == Action::CloseActive && self)
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void CUserInterfaceServer::doCloseWindow()
{
    runWindowAction(Action::CloseActive);
}

void CUserInterfaceServer::window_close(int)
{
    runWindowAction(Action::CloseActive);
}

void CUserInterfaceServer::doCloseAllWindows()
{
    runWindowAction(Action::CloseAll);
}

void CUserInterfaceServer::window_closeAll(int)
{
    runWindowAction(Action::CloseAll);
}

void CUserInterfaceServer::doCascadeWindows()
{
    runWindowAction(Action::Cascade);
}

void CUserInterfaceServer::doTileWindows()
{
    runWindowAction(Action::Tile);
}

void CUserInterfaceServer::layerMenuAboutToShow() {}

// Closes one window, or all of them when window is null. S_OK does not prove that the window is
// gone: the popups may have refused, the window may have ignored the close, or it may only be
// hidden.
HRESULT CUserInterfaceServer::closeEditorWindow(QWidget* window)
{
    if (!NS_Utilities::mainThreadRunning())
        return E_FAIL;
    IMemAPI* memAPI = m_owner ? m_owner->memAPI() : nullptr;
    QPointer<CUserInterfaceServer> self(this);
    if (window) {
        QPointer<QWidget> guarded(window);
        {
            MemAPILock lock(memAPI);
            if (NS_Utilities::cancelPopupWidgets()) {
                CAppServer::PrepareForBusyAction();
                if (QMdiSubWindow* frame = frameOf(window))
                    frame->close();
                else
                    window->close();
            }
        }
        // Outside the lock's scope, so code run by these events does not find the lock held by
        // this call.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        return S_OK;
    }
    runWindowAction(Action::CloseAll);
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    if (self)
        destroyHiddenWindows();
    return S_OK;
}

void CUserInterfaceServer::destroyHiddenWindows()
{
    if (!NS_Utilities::mainThreadRunning() || !m_destroying)
        return;
    IMemAPI* memAPI = m_owner ? m_owner->memAPI() : nullptr;
    MemAPILock lock(memAPI);
    bool again = true;
    while (again) {
        again = false;
        for (auto it = m_windows.cbegin(); it != m_windows.cend(); ++it) {
            auto* w = qobject_cast<QWidget*>(it.value());
            if (w && isForceHidden(w)) {
                QMdiSubWindow* frame = frameOf(w);
                // Deleting the frame deletes the window in it as its child. The destroyed signal
                // then reaches createdEditorsDestroyedHandler, which removes the map entry.
                if (frame)
                    delete frame;
                else
                    delete w;
                // The map changed under the iterator: scan again.
                again = true;
                break;
            }
        }
    }
}

void CUserInterfaceServer::activateNextWindow()
{
    if (!m_workspace || !m_workspace->isVisible() || m_destroying)
        return;
    QMdiSubWindow* active = m_workspace->activeSubWindow();
    if (active && active->isVisible())
        return;
    // The history lists the most recently activated window last, so going backwards finds the last
    // one used that is visible and not minimized.
    const QList<QMdiSubWindow*> used = m_workspace->subWindowList(QMdiArea::ActivationHistoryOrder);
    for (auto it = used.crbegin(); it != used.crend(); ++it) {
        if ((*it)->isVisible() && !(*it)->isMinimized()) {
            m_workspace->setActiveSubWindow(*it);
            return;
        }
    }
}

// Watches the editor windows and their frames for three events: Hide hands the activation on,
// Close records the geometry, and DeferredDelete takes the memory API's lock. The event itself is
// always passed on.
bool CUserInterfaceServer::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Hide) {
        // A frame hidden by itself (closed), not with the workspace: once
        // the workspace is done with it, the next window takes its place.
        auto* frame = qobject_cast<QMdiSubWindow*>(watched);
        if (frame && frame->isHidden() && frame->mdiArea() == m_workspace)
            QMetaObject::invokeMethod(this, &CUserInterfaceServer::activateNextWindow, Qt::QueuedConnection);
    } else if (event->type() == QEvent::Close) {
        auto* w = qobject_cast<QWidget*>(watched);
        // A frame is not in the map, so only the editor window's own Close counts. The filter sees
        // it before the window does, while position and size are still those the user left.
        const QString key = keyOf(watched);
        if (w && !key.isEmpty()) {
            QMdiSubWindow* frame = frameOf(w);
            m_keptGeometry.insert(key, QRect(frame ? frame->pos() : w->pos(), w->size()));
        }
    } else if (event->type() == QEvent::DeferredDelete) {
        // The window (or the frame holding it) goes: the memory API's lock
        // brackets its destruction, released once it is destroyed.
        QObject* window = watched;
        if (auto* frame = qobject_cast<QMdiSubWindow*>(watched))
            window = frame->widget();
        // Frame and window may each get a deferred delete for the same editor; the set lets only
        // the first take the lock. The cast serves as a lookup key only.
        if (window && m_numbers.contains(static_cast<QWidget*>(window)) && !m_lockedForDelete.contains(window)) {
            if (IMemAPI* memAPI = m_owner ? m_owner->memAPI() : nullptr) {
                memAPI->MAPI_lock(true);
                m_lockedForDelete.insert(window);
            }
        }
    }
    return QObject::eventFilter(watched, event);
}

// Runs from the QObject destructor of an editor window and removes it from the tables.
// Notifications of the memory API are suspended meanwhile. A window deleted directly never got a
// DeferredDelete event, so it has no lock to give back.
void CUserInterfaceServer::createdEditorsDestroyedHandler(QObject* object)
{
    IMemAPI* memAPI = m_owner ? m_owner->memAPI() : nullptr;
    if (memAPI)
        memAPI->MAPI_suspendNotifications(true);
    const QString key = keyOf(object);
    if (!key.isEmpty())
        m_windows.remove(key);
    // The widget part is already destroyed, so qobject_cast would give null. The static cast
    // yields an address for the lookup and must not be used for anything else.
    auto* w = static_cast<QWidget*>(object);
    const int number = m_numbers.value(w, 0);
    m_numbers.remove(w);
    // Only a lock this window's deletion took is given back, so the
    // memory API's lock stays balanced whatever the window's number.
    Q_UNUSED(number);
    if (m_lockedForDelete.remove(object) && memAPI)
        memAPI->MAPI_lock(false);
    if (memAPI)
        memAPI->MAPI_suspendNotifications(false);
    // When the last window is gone, the keyboard focus goes to the workspace instead of staying
    // nowhere.
    if (m_workspace && !m_workspace->activeSubWindow())
        m_workspace->setFocus();
}

// Moves an editor into another parent, or back into the workspace when parent is null. Without a
// workspace it then becomes a window of its own.
HRESULT CUserInterfaceServer::reparentEditor(QWidget* window, QWidget* parent, const QPoint* position, bool show)
{
    if (!window)
        return E_FAIL;
    QMdiSubWindow* frame = frameOf(window);
    if (parent) {
        if (frame && m_workspace) {
            // Takes the window out before the frame is deleted, as the frame would delete its
            // child along with itself. The emptied frame holds no widget, so eventFilter takes no
            // lock for it.
            m_workspace->removeSubWindow(window);
            frame->deleteLater();
        }
        window->setParent(parent);
    } else if (m_workspace) {
        window->setParent(nullptr);
        addFrame(window, {});
    } else {
        window->setParent(nullptr);
    }
    if (position) {
        if (QMdiSubWindow* f = frameOf(window))
            f->move(*position);
        else
            window->move(*position);
    }
    // The sign records where the editor lives: number 3 is stored as -3 while embedded and as 3
    // again once back. Readers that need the editor number use the absolute value.
    if (m_numbers.contains(window)) {
        const int n = qAbs(m_numbers.value(window));
        m_numbers.insert(window, parent ? -n : n);
    }
    if (show) {
        window->show();
        if (QMdiSubWindow* f = frameOf(window))
            f->show();
    }
    return S_OK;
}

// --- window state ---

HRESULT CUserInterfaceServer::saveEditorWindows(QDataStream& stream)
{
    return streamEditorWindows(false, stream);
}

HRESULT CUserInterfaceServer::restoreEditorWindows(QDataStream& stream)
{
    return streamEditorWindows(true, stream);
}

// Each window is stored as four values: key, geometry, private data and window state. Four empty
// values close the list. Reading only fills m_savedList; the windows are opened later by
// UI_reopenSavedEditorWindows.
HRESULT CUserInterfaceServer::streamEditorWindows(bool read, QDataStream& stream)
{
    IMemAPI* memAPI = m_owner ? m_owner->memAPI() : nullptr;
    if (!read) {
        MemAPILock lock(memAPI);
        // Stacking order lists the topmost window last. Each reopened window is raised in turn, so
        // the old order comes back.
        const QList<QMdiSubWindow*> frames =
            m_workspace ? m_workspace->subWindowList(QMdiArea::StackingOrder) : QList<QMdiSubWindow*>();
        for (QMdiSubWindow* frame : frames) {
            QWidget* w = frame->widget();
            IEditorExtensions* ext = extensionsOf(w);
            // Left out are windows without extensions, those closed but kept hidden, and those
            // that openEditorWindow did not create.
            if (!ext || frame->isHidden() || !m_numbers.contains(w))
                continue;
            IGenericEditorPluginInterface* plugin = nullptr;
            if (FAILED(ext->plugin(&plugin)) || !plugin)
                continue;
            const int number = qAbs(m_numbers.value(w));
            Descriptor d(plugin, plugin->editorDescriptor(number, nullptr));
            if (!d || (d->flags & TEditorDescriptor::NotInWorkspace))
                continue;
            // The key is written with the alternate descriptor's id because reopening asks for the
            // alternate descriptors; a key made from the other one might name a different add-on
            // id.
            Descriptor alt(plugin, plugin->alternateEditorDescriptor(number, nullptr));
            if (!alt)
                continue;
            QVariant data;
            if (IPersistPrivateData* p = privateDataOf(w))
                p->getPrivateData(&data);
            stream << QVariant(editorKey(number, guidToQUuid(alt->addOnId)))
                   << QVariant(QRect(frame->pos(), w->size())) << data
                   << QVariant(quint32(frame->windowState().toInt()));
        }
        // The end mark is as long as a record, so the reader can always take four values at a
        // time. An empty first value then tells it that the list is over.
        for (int i = 0; i < 4; ++i)
            stream << QVariant();
        return stream.status() == QDataStream::Ok ? S_OK : E_FAIL;
    }

    QList<QVariant> list;
    bool ended = false;
    // Records are collected in a local list. Two windows followed by the end mark give eight
    // entries; a stream that breaks off earlier leaves ended false.
    while (stream.status() == QDataStream::Ok) {
        QVariant v[4];
        bool complete = true;
        for (QVariant& x : v)
            complete = complete && readRecordValue(stream, x);
        if (!complete)
            break;
        if (!v[0].isValid() || v[0].isNull()) {
            ended = true;
            break;
        }
        for (const QVariant& x : v)
            list << x;
    }
    if (!ended) {
        // A damaged or cut record list: keep the windows already saved.
        return E_FAIL;
    }
    // Only a complete list gets this far, so damaged data changes neither the port nor
    // m_savedList.
    if (TInputOutput* port = m_owner ? m_owner->portAt(0) : nullptr) {
        if (EditorIPrefsQuery* prefs = m_owner->prefs()) {
            const QUuid ids[2] = {prefs->portGuid(false), prefs->portGuid(true)};
            port->setPortDescriptors(ids, 0);
        }
    }
    MemAPILock lock(memAPI);
    m_savedList = list;
    return S_OK;
}

// The old buffer goes first, whatever follows, so an outdated state cannot be restored. Nothing is
// saved during a reopening, when only part of the windows would be there to record.
void CUserInterfaceServer::saveWindowStateToBuffer()
{
    delete m_stateBuffer;
    m_stateBuffer = nullptr;
    IMemAPI* memAPI = m_owner ? m_owner->memAPI() : nullptr;
    if (m_reopening || !QCoreApplication::instance() || !memAPI)
        return;
    MemAPILock lock(memAPI);
    if (!m_workspace)
        return;
    m_stateBuffer = new QBuffer;
    m_stateBuffer->open(QIODevice::WriteOnly);
    QDataStream stream(m_stateBuffer);
    streamEditorWindows(false, stream);
    m_stateBuffer->close();
}

// Reads the buffer into m_savedList, discards it and asks for a reopening. The buffer serves once:
// a second call finds none and only passes the request on to scheduleReopen.
void CUserInterfaceServer::restoreWindowStateFromBuffer()
{
    if (!NS_Utilities::mainThreadRunning())
        return;
    if (m_stateBuffer && !m_stateBuffer->data().isEmpty()) {
        m_stateBuffer->open(QIODevice::ReadOnly);
        QDataStream stream(m_stateBuffer);
        streamEditorWindows(true, stream);
        m_stateBuffer->close();
    }
    delete m_stateBuffer;
    m_stateBuffer = nullptr;
    scheduleReopen(false);
}

// With now set, the windows open within the call and S_FALSE means that no saved record was there
// to open. Otherwise the work is posted, and S_OK says only that it was requested.
HRESULT CUserInterfaceServer::reopenSavedEditorWindows(bool now)
{
    if (now)
        return UI_reopenSavedEditorWindows() ? S_OK : S_FALSE;
    scheduleReopen(true);
    return S_OK;
}

// Posts the reopening when there are saved records, when the owner's flag asks for it, or when
// forced. The answer tells whether records are waiting, not whether an event was posted.
bool CUserInterfaceServer::scheduleReopen(bool force)
{
    const bool pending = !m_savedList.isEmpty();
    const bool ownerWants = m_owner && m_owner->reopenFlag() != 0;
    if (!pending && !(force || ownerWants))
        return pending;
    // Only the request that finds the counter at 0 posts an event; three requests in a row give
    // one event and a counter of 3. UI_reopenSavedEditorWindows sets it back to 0 at its end.
    if (m_reopenPending.fetch_add(1) != 0)
        return pending;
    QCoreApplication::postEvent(CAppServer::MS(), new TMarshallEvent(this, runReopen));
    return pending;
}

// Opens the windows in m_savedList one by one, on the GUI thread only, and returns whether there
// was a record to take. The lock is held throughout except in breathe, and each way out after it
// was taken must release it once. The extra reference keeps the memory API alive for that release
// even if the server is destroyed meanwhile.
bool CUserInterfaceServer::UI_reopenSavedEditorWindows()
{
    if (!NS_Utilities::mainThreadRunning())
        return false;
    m_reopening = true;
    IMemAPI* memAPI = m_owner ? m_owner->memAPI() : nullptr;
    bool taken = false;
    QPointer<CUserInterfaceServer> self(this);
    MemAPIRef keep(memAPI);
    if (m_workspace && memAPI) {
        CAppServer::PrepareForBusyAction();
        m_owner->reopenFlag() = 0;
        const int count = int(m_savedList.size());
        memAPI->MAPI_lock(true);
        // Lets pending events run between windows with the lock released, then takes it again.
        // Afterwards the lock is held even if this object is gone, so callers test self and still
        // have to unlock.
        auto breathe = [&] {
            memAPI->MAPI_lock(false);
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            memAPI->MAPI_lock(true);
        };
        // Takes the record off the list before opening anything, so an event that runs meanwhile
        // does not find it again.
        while (m_savedList.size() >= 4) {
            taken = true;
            const QString key = m_savedList.takeFirst().toString();
            QRect geometry = m_savedList.takeFirst().toRect();
            const QVariant data = m_savedList.takeFirst();
            m_savedList.takeFirst(); // the frame's window state is not applied
            // A stored height of 1 is widened to 100, so a geometry of 400 x 1 opens as 400 x 100.
            if (geometry.height() == 1)
                geometry.setHeight(100);
            breathe();
            if (!self) {
                memAPI->MAPI_lock(false);
                return taken;
            }
            // A key such as "3;" followed by an id splits into editor number 3 and the add-on's
            // id. A key without exactly two parts, or whose first part is no number, opens
            // nothing, and the loop goes on with the next record.
            const QStringList parts = key.split(QLatin1Char(';'));
            if (parts.size() == 2) {
                const QUuid id(parts[1]);
                bool ok = false;
                const unsigned number = parts[0].toUInt(&ok);
                QWidget* window = nullptr;
                // A geometry that is no rectangle (a damaged or foreign
                // project) would size the window to nothing: it keeps its own.
                if (ok)
                    openEditors(kControlBit, true, &id, number, &window, geometry.isValid() ? &geometry : nullptr);
                breathe();
                if (!self || m_destroying)
                    break;
                // The private data is set after the window has been opened and events have run, so
                // the editor is already built when it gets its state.
                if (window) {
                    if (IPersistPrivateData* p = privateDataOf(window))
                        p->setPrivateData(data);
                }
                breathe();
            }
            if (!self || m_destroying)
                break;
        }
        // The loop may have stopped because the object is gone. Only local variables may be used
        // in that case, and memAPI is one of them.
        if (!self) {
            memAPI->MAPI_lock(false);
            return taken;
        }
        m_savedList.clear();
        if (count == 0 && !m_destroying) {
            // Nothing saved: every add-on's editors that open with all.
            openEditors(kControlBit, true, nullptr, 0, nullptr, nullptr);
        }
        if (!self) {
            memAPI->MAPI_lock(false);
            return taken;
        }
        destroyHiddenWindows();
        memAPI->MAPI_lock(false);
    }
    // Reached only while the object still exists. From here on saveWindowStateToBuffer works again
    // and a new reopening can be posted.
    m_reopening = false;
    m_reopenPending = 0;
    if (m_owner)
        m_owner->notifyAddOns(2);
    return taken;
}

// --- workspace and menus ---

QMdiArea* CUserInterfaceServer::createWorkspace(QWidget* parent)
{
    // Makes the workspace on the first call and moves the existing one on later calls, so the open
    // editors survive a change of host window. The pointer lives in the owner, which must exist.
    // Other threads only get the present area.
    QPointer<QWidget>& ws = m_owner->workspace();
    auto* area = qobject_cast<QMdiArea*>(ws.data());
    if (!NS_Utilities::mainThreadRunning())
        return area;
    IMemAPI* memAPI = m_owner->memAPI();
    if (area) {
        // Without a new parent the area would become a top-level window of its own. It goes under
        // an unshown parking widget instead, unless the memory API answers that it is closing
        // down.
        if (!parent && (!memAPI || memAPI->MAPI_closingDown(0) == E_FAIL)) {
            if (!m_parking) {
                m_parking = new QWidget;
                m_parking->setObjectName(QStringLiteral("parking"));
            }
            parent = m_parking;
        }
        // takeCentralWidget makes the main window give the area up without deleting it; it must
        // happen before the area gets its new parent.
        if (auto* main = qobject_cast<QMainWindow*>(area->parentWidget())) {
            if (main->centralWidget() == area)
                main->takeCentralWidget();
        }
        area->setParent(parent);
        area->move(0, 0);
        return area;
    }
    area = new QMdiArea(parent);
    area->setObjectName(QString::fromLatin1(kProductName));
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    ws = area;
    if (memAPI)
        memAPI->MAPI_setWorkspace(area);
    return area;
}

// Sets the menu bar and workspace that buildMenus and openEditorWindow use, so it has to run
// before them. Both may be null, as the destructor passes them.
void CUserInterfaceServer::setWorkspace(QMenuBar* menuBar, QMdiArea* workspace)
{
    m_menuBar = menuBar;
    m_workspace = workspace;
    // The popups die with their old parent.
    m_popups.clear();
    if (!NS_Utilities::mainThreadRunning())
        return;
    IMemAPI* memAPI = m_owner ? m_owner->memAPI() : nullptr;
    if (!memAPI || memAPI->MAPI_closingDown(0) == S_OK)
        destroyHiddenWindows();
}

CUserInterfaceServer::PopupRecord* CUserInterfaceServer::menu(const QString& title)
{
    return menu(title, -1);
}

// Finds a popup by its title alone, so menu paths that share a title share the popup. A popup that
// died with its parent is made again and marked as not yet inserted in a menu. The id is
// overwritten on every call.
CUserInterfaceServer::PopupRecord* CUserInterfaceServer::menu(const QString& title, int id)
{
    PopupRecord& r = m_popups[title];
    if (!r.popup) {
        r.popup = new QMenu(title, m_workspace.data());
        r.inserted = false;
    }
    r.id = id;
    return &r;
}

HRESULT CUserInterfaceServer::menuByName(const QString& title, QMenu** out)
{
    if (!out)
        return E_FAIL;
    *out = menu(title)->popup.data();
    return *out ? S_OK : E_FAIL;
}

HRESULT CUserInterfaceServer::menuById(int id, QMenu** out)
{
    if (!out)
        return E_FAIL;
    *out = nullptr;
    // Only popups that are still alive count; a record can outlast its popup.
    for (const PopupRecord& r : std::as_const(m_popups)) {
        if (r.id == id && r.popup) {
            *out = r.popup;
            return S_OK;
        }
    }
    return E_FAIL;
}

namespace {

// Chooses a menu item by its key as the menu would: every menu above it
// sets itself up first (the add-ons enable and check their items as their
// menu opens), and the item is chosen only if it is then enabled.
void chooseByKey(QAction* item)
{
    // Climbs from the item to the menu that holds it, then to the menu holding that one, until a
    // step is in no menu. For an item in Export under File the chain is File, Export. The contains
    // test stops a menu that leads back to itself.
    QList<QPointer<QMenu>> chain; // outermost first
    for (QAction* step = item; step;) {
        QMenu* menu = nullptr;
        for (QObject* o : step->associatedObjects())
            if ((menu = qobject_cast<QMenu*>(o)))
                break;
        if (!menu || chain.contains(menu))
            break;
        chain.prepend(menu);
        step = menu->menuAction();
    }
    // The slots of aboutToShow belong to the add-ons and may rebuild the menu, so the item and the
    // menus are held by pointers that turn null when they die.
    QPointer<QAction> chosen(item);
    for (const QPointer<QMenu>& m : std::as_const(chain)) {
        if (m)
            emit m->aboutToShow();
        if (!chosen)
            return;
    }
    // Checked only after all the menus have set themselves up, because one of them may have
    // enabled or disabled another. An item under a disabled menu could not be reached with the
    // mouse either.
    for (const QPointer<QMenu>& m : std::as_const(chain))
        if (m && !m->menuAction()->isEnabled())
            return;
    if (chosen->isEnabled() && chosen->isVisible())
        chosen->trigger();
}

// While the menu bar has the keyboard (after Alt, or a menu closed from the
// keyboard) an item's own key is live beside the window's key for it: the
// toolkit then calls the key ambiguous and hands it to one of the two, which
// did nothing. Whichever of the two is handed the key, the item is chosen.
class ItemKeyFilter : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (e->type() != QEvent::Shortcut)
            return false;
        if (auto* item = qobject_cast<QAction*>(watched))
            chooseByKey(item);
        // Returning true keeps the event from the action, which would otherwise trigger itself a
        // second time and without the checks in chooseByKey.
        return true;
    }
};

// An item's key would do nothing while the item is disabled, and an item is
// set up only when its menu opens: after a change a key would find it as it
// was the last time the menu was open (Ctrl+S finding Save Library still
// disabled). The item keeps its key for the menu to show; a key of the
// window chooses it the way the menu would.
void bindMenuKey(QAction* item, QWidget* window)
{
    const QList<QKeySequence> keys = item->shortcuts();
    if (keys.isEmpty() || !window)
        return;
    // With the widget context the item's own key no longer answers for the whole window, which
    // leaves it to the QShortcut made below. Without keys or a window the item is left as it is.
    item->setShortcutContext(Qt::WidgetShortcut);
    item->installEventFilter(new ItemKeyFilter(item));
    for (const QKeySequence& k : keys) {
        auto* key = new QShortcut(k, window);
        key->setContext(Qt::WindowShortcut);
        // The shortcut is a child of the window and could outlive the item; it goes when the item
        // does, which frees the key again.
        QObject::connect(item, &QObject::destroyed, key, &QObject::deleteLater);
        QObject::connect(key, &QShortcut::activated, item, [item] { chooseByKey(item); });
        QObject::connect(key, &QShortcut::activatedAmbiguously, item, [item] { chooseByKey(item); });
    }
}

} // namespace

void CUserInterfaceServer::createWindowsMenu()
{
    PopupRecord* r = menu(QCoreApplication::translate("CUserInterfaceServer", kWindowsMenuTitle), kWindowsMenuId);
    QMenu* popup = r->popup;
    if (!popup)
        return;
    // Each insertion goes in front of the one before, which gives Close, Close All, separator and
    // then the earlier items. In an empty menu first is null and insertAction appends the
    // separator.
    QAction* first = popup->actions().value(0);
    QAction* separator = new QAction(popup);
    separator->setSeparator(true);
    popup->insertAction(first, separator);
    m_closeAllAction = new QAction(QCoreApplication::translate("CUserInterfaceServer", "Close All"), popup);
    m_closeAllAction->setShortcut(QKeySequence(Qt::ALT | Qt::CTRL | Qt::Key_W));
    m_closeAllAction->setData(kCloseAllItemId);
    connect(m_closeAllAction, &QAction::triggered, this, &CUserInterfaceServer::doCloseAllWindows);
    popup->insertAction(separator, m_closeAllAction);
    m_closeAction = new QAction(QCoreApplication::translate("CUserInterfaceServer", "Close"), popup);
    m_closeAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_W));
    m_closeAction->setData(kCloseItemId);
    connect(m_closeAction, &QAction::triggered, this, &CUserInterfaceServer::doCloseWindow);
    popup->insertAction(m_closeAllAction, m_closeAction);
    bindMenuKey(m_closeAction, m_menuBar.data());
    bindMenuKey(m_closeAllAction, m_menuBar.data());
    connect(popup, &QMenu::aboutToShow, this, &CUserInterfaceServer::windowsMenuAboutToShow);
}

void CUserInterfaceServer::windowsMenuAboutToShow()
{
    bool any = false;
    if (m_workspace) {
        // Counts frames that are not hidden themselves, so windows kept after closing do not
        // enable the items. chooseByKey emits aboutToShow as well, so the keys find the same state
        // as the open menu.
        for (QMdiSubWindow* frame : m_workspace->subWindowList()) {
            if (!frame->isHidden()) {
                any = true;
                break;
            }
        }
    }
    if (m_closeAction)
        m_closeAction->setEnabled(any);
    if (m_closeAllAction)
        m_closeAllAction->setEnabled(any);
}

// Collects the descriptors of all the add-ons, sorts them and turns each into a menu item, all
// under the owner's mutex. It also stores the add-on ids that openEditors and findAddOn compare
// with. A descriptor in entries is held until its item exists and is freed in the second loop, so
// an early return in between would leave the rest unfreed.
void CUserInterfaceServer::buildMenus()
{
    if (!m_owner)
        return;
    QMutexLocker guard(m_owner->mutex());
    m_owner->initialiseAddOnsOnce();
    IMemAPI* memAPI = m_owner->memAPI();

    struct Entry {
        TEditorDescriptor* d;
        TAddOnDescriptor* addOn;
        unsigned number;
    };
    QList<Entry> entries;
    for (TAddOnDescriptor* a : m_owner->addOns()) {
        IGenericEditorPluginInterface* plugin = a->plugin;
        const int count = plugin ? plugin->editorCount(nullptr) : 0;
        for (int n = 1; n <= count; ++n) {
            TEditorDescriptor* d = plugin->alternateEditorDescriptor(n, nullptr);
            if (!d)
                continue;
            if (d->windowControlName[0] && memAPI) {
                // The name may fill its array without a terminating zero, so it is copied into a
                // buffer one character longer that starts out as zeros.
                char name[sizeof d->windowControlName + 1] = {};
                std::copy(std::begin(d->windowControlName), std::end(d->windowControlName), name);
                memAPI->MAPI_registerWindowControl(name, &d->addOnId, d->windowControlId);
            }
            // An editor without a menu path gets no item, but its add-on still gets its id here.
            if (!d->menuPath) {
                a->id = guidToQUuid(d->addOnId);
                plugin->freeEditorDescriptor(d);
                continue;
            }
            entries << Entry{d, a, unsigned(n)};
        }
    }
    // Order comes first, then suborder, then the path: (1, 5) stands before (2, 0). Entries equal
    // in all three keep the order of add-ons and editor numbers.
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& x, const Entry& y) {
        if (x.d->order != y.d->order)
            return x.d->order < y.d->order;
        if (x.d->subOrder != y.d->subOrder)
            return x.d->subOrder < y.d->subOrder;
        return QString::compare(*x.d->menuPath, *y.d->menuPath, Qt::CaseSensitive) < 0;
    });

    for (const Entry& e : std::as_const(entries)) {
        const QStringList parts = e.d->menuPath->split(QStringLiteral("[/]"), Qt::SkipEmptyParts);
        // "Tools[/]Mixer" gives an item Mixer in the popup Tools; each further part in between
        // adds a submenu. A path of a single part names no menu to hold it and gets no item.
        if (parts.size() >= 2) {
            QWidget* parent = m_menuBar.data();
            QMenu* popup = nullptr;
            for (int i = 0; i + 1 < parts.size(); ++i) {
                PopupRecord* r = menu(parts[i], e.d->menuId);
                // Several items share a popup, but it is added to its bar or parent menu only for
                // the first of them. Without a menu bar the outermost popup stays uninserted.
                if (parent && r->popup && !r->inserted) {
                    r->inserted = true;
                    r->popup->setTitle(parts[i]);
                    if (auto* bar = qobject_cast<QMenuBar*>(parent))
                        bar->addMenu(r->popup);
                    else if (auto* m = qobject_cast<QMenu*>(parent))
                        m->addMenu(r->popup);
                }
                popup = r->popup;
                parent = popup;
            }
            if (popup) {
                // Nothing is added in an empty popup, which would otherwise begin with a
                // separator.
                if ((e.d->flags & TEditorDescriptor::SeparatorBefore) && !popup->actions().isEmpty())
                    popup->addSeparator();
                // The triggered signal does not say which editor is meant, so each item has a
                // router of its own that carries the add-on and the number.
                auto* router = new TSlotRouter(this, e.addOn, e.number);
                connect(router, &TSlotRouter::trigger_editor_helper, this, &CUserInterfaceServer::editor_helper);
                QAction* item = popup->addAction(parts.last());
                item->setShortcut(e.d->accelerator ? *e.d->accelerator : QKeySequence());
                item->setData(e.d->itemId);
                connect(item, &QAction::triggered, router, &TSlotRouter::menuActionRouter);
                bindMenuKey(item, m_menuBar.data());
            }
        }
        e.addOn->id = guidToQUuid(e.d->addOnId);
        e.addOn->plugin->freeEditorDescriptor(e.d);
    }
    // Comes after the items, so that Close and Close All land on top of whatever the add-ons put
    // into the same popup.
    createWindowsMenu();
    m_owner->notifyAddOns(0);
}

// --- router ---

TSlotRouter::TSlotRouter(CUserInterfaceServer* parent, TAddOnDescriptor* addOn, unsigned number)
    : QObject(parent), m_addOn(addOn), m_number(number)
{
}

// The modifier keys are read at the moment of the choice; the Control bit makes openEditorWindow
// take the alternate descriptor.
void TSlotRouter::menuActionRouter()
{
    emit trigger_editor_helper(m_number, m_addOn, quint32(NS_Utilities::modifierState()));
}
