/*
 * Serves this add-on's dialogs and commands to the server by number. editorDescriptor() takes
 * title, menu, shortcut and flags from kCommands; createEditor() looks the number up in kMakers
 * and runs the maker, which makes a window or carries out a command and leaves the window null.
 * Makers work with the memory API and services stored by initialise(), so that has to run first.
 * notify() opens the toolbar once the menus are built and, shortly after windows are reopened, the
 * preset receive dialog.
 */
#include "DialogsAddOn.h"

#include "AboutDialog.h"
#include "DialogsAdapters.h"
#include "FileIEditorExtensions.h"
#include "SelectDialogs.h"
#include "StoreDialog.h"
#include "Toolbar.h"
#include "ReceiveDialogs.h"
#include "SetupDialog.h"
#include "TransmitDialogs.h"
#include "VoiceList.h"
#include "VoiceListCategory.h"

#include <AddOnSupport.h>
#include <CDial.h>
#include <IHalvarVoiceData.h>
#include <IMemAPI.h>
#include <NS_Utilities.h>
#include <SharedSettings.h>
#include <corliss_export.h>

#include <QCoreApplication>
#include <QKeySequence>
#include <QMainWindow>
#include <QMdiArea>
#include <QSettings>
#include <QTimer>
#include <QToolButton>

#include <new>

namespace {

// --- the command table ---

struct Menu {
    const char* text;
    uint16_t order;
    int32_t id;
};
// Rows refer to these by pointer, so the items of one menu share its text, order and id.
const Menu kFileMenu{"&File", 1, 1040};
const Menu kSetupMenu{"&Setup", 3, 1020};
const Menu kHelpMenu{"&Help", 100, 1050};

// Also the flags editorDescriptor() gives to a number without a row.
constexpr uint16_t kCommon = TEditorDescriptor::SingleInstance | TEditorDescriptor::NotInWorkspace;
constexpr uint16_t kUnlocked = kCommon | TEditorDescriptor::NoMemAPILock;

// One row per editor number or range of numbers. A row without a menu
// has no menu item; subOrder 0 there keeps the default.
struct Command {
    // Both ends belong to the range; a single number has first equal to last.
    int first;
    int last;
    const char* title;
    const Menu* menu;
    const char* item;
    const char* shortcut;  // null: no accelerator; "": an empty one
    // Beside a menu 0 is a real position: Manual has 0 and About 1. Without a menu a value other
    // than 0 still counts, as the 100 of kClose does.
    uint16_t subOrder;
    int32_t itemId;
    uint16_t flags;
};

// Searched from the top with the first match winning, so ranges must not overlap. A row with null
// texts, subOrder 0 and kCommon yields the same descriptor as having no row.
const Command kCommands[] = {
    {kManual, kManual, "Manual", &kHelpMenu, "&Manual...", "F1", 0, 1150, kCommon},
    {kAbout, kAbout, "About", &kHelpMenu, "&About...", "", 1, 1151, kCommon | TEditorDescriptor::SeparatorBefore},
    {kReceive, kReceive, "ReceiveVoice", &kSetupMenu, "Receive Voice Bulk", "Ctrl+R", 2, 1109, kCommon},
    {kReceiving, kReceiving, nullptr, nullptr, nullptr, nullptr, 0, -1, kCommon},
    {kSetup, kSetup, "Setup", &kSetupMenu, "Set&up...", "", 0, 1107, kCommon},
    {kTransmit, kTransmit, "TransmitVoice", &kSetupMenu, "Transmit Voice Bulk...", "Ctrl+T", 1, 1108, kCommon},
    {kTransmitting, kTransmitting, nullptr, nullptr, nullptr, nullptr, 0, -1, kCommon},
    {kVoiceListCategory, kVoiceListCategory, "Voice List", nullptr, nullptr, nullptr, 0, -1, kCommon},
    {kPresetReceive, kPresetReceive, "Receive Preset Voices", nullptr, nullptr, nullptr, 0, -1, kCommon},
    {kArpSelect, kArpSelect, "Arp Select", nullptr, nullptr, nullptr, 0, -1, kCommon},
    {kToolbar, kToolbar, "Toolbar", nullptr, nullptr, nullptr, 0, -1, TEditorDescriptor::SingleInstance},
    {kFileNew, kFileNew, "New", &kFileMenu, "&New", "Ctrl+N", 0, 1113, kUnlocked},
    {kFileOpen, kFileOpen, "Open", &kFileMenu, "&Open Library...", "Ctrl+O", 1, 1114, kUnlocked},
    {kFileOpenVoice, kFileOpenVoice, nullptr, nullptr, nullptr, nullptr, 0, -1, kCommon},
    {kFileSave, kFileSave, "Save", &kFileMenu, "&Save Library", "Ctrl+S", 2, 1115, kUnlocked},
    {kClose, kClose, "Close", nullptr, nullptr, nullptr, 100, -1, kUnlocked | TEditorDescriptor::SeparatorBefore},
    {kPartVoiceList, kPartVoiceList + 15, "Part Voice", nullptr, nullptr, "", 0, -1, kCommon},
    {kFileSaveAs, kFileSaveAs, "SaveAs", &kFileMenu, "Save Library &As...", "", 3, 1116, kUnlocked},
    {kMonitorEditVoice, kMonitorEditVoice, nullptr, nullptr, nullptr, nullptr, 0, -1, kCommon},
    {35, 35, nullptr, nullptr, nullptr, nullptr, 0, -1, kCommon},
    {kMonitorVoice, kMonitorVoice, nullptr, nullptr, nullptr, nullptr, 0, -1, kCommon},
    {kStore, kStore, nullptr, nullptr, nullptr, nullptr, 0, -1, kCommon},
    {kDrumKeyWaveList, kDrumKeyWaveList, "Wave Select", nullptr, nullptr, nullptr, 0, -1, kCommon},
    {kPhraseListNormal, kPhraseListPlugin, "Phrase Select", nullptr, nullptr, nullptr, 0, -1, kCommon},
    {kElementWaveList, kElementWaveList + 3, "Wave Select", nullptr, nullptr, nullptr, 0, -1, kCommon},
    {kArpSFSelect, kArpSFSelect + 4, nullptr, nullptr, nullptr, nullptr, 0, -1, kCommon},
};

const Command* commandOf(int number)
{
    for (const Command& c : kCommands)
        if (number >= c.first && number <= c.last)
            return &c;
    return nullptr;
}

// Shortcuts pass through here as well as menu texts, so a translation can change the key and not
// just the wording.
QString trDefault(const char* text)
{
    return QCoreApplication::translate("@default", text);
}

} // namespace

// --- what createEditor makes ---

// Everything a maker needs of the add-on for one request.
struct EditorRequest {
    DialogsAddOn* addOn;
    int number;
    // Null without a memory API or a workspace; windows made then have no parent.
    QWidget* main;
};

namespace {

// A maker answers the new window (null for commands) and whether the
// request was carried out.
using Maker = HRESULT (*)(const EditorRequest& r, QWidget** window);

// The adapter starts with a null memory API, and while the form's constructor runs the adapter's
// memAPI() is not yet in effect. Whatever needs the document has to wait until setMemAPI() was
// called.
template <class Form>
HRESULT makeDialog(const EditorRequest& r, QWidget** window, const char* name = nullptr)
{
    *window = new (std::nothrow) DialogsIEditorExtensions<Form>(r.addOn, r.addOn->services(), r.main, name);
    return *window ? S_OK : E_FAIL;
}

HRESULT makeManual(const EditorRequest& r, QWidget**)
{
    // The call shows the document itself, so no window is answered. The address of this function,
    // which lies inside this module, is passed in place of a module handle.
    NS_Utilities::ShowHelpDocumentation(trDefault("Corliss Multi Part Editor"), r.main, trDefault("Manual.pdf"),
                                        reinterpret_cast<HINSTANCE>(&makeManual));
    return S_OK;
}

HRESULT makeAbout(const EditorRequest& r, QWidget** window)
{
    return makeDialog<AboutDialog>(r, window, "About box");
}

HRESULT makeTransmitting(const EditorRequest& r, QWidget** window)
{
    return makeDialog<TransmittingDialog>(r, window);
}

HRESULT makeReceive(const EditorRequest& r, QWidget** window)
{
    return makeDialog<ReceiveDialog>(r, window);
}

HRESULT makeReceiving(const EditorRequest& r, QWidget** window)
{
    return makeDialog<ReceivingDialog>(r, window);
}

HRESULT makeSetup(const EditorRequest& r, QWidget** window)
{
    return makeDialog<SetupDialog>(r, window);
}

HRESULT makeTransmit(const EditorRequest& r, QWidget** window)
{
    return makeDialog<TransmitDialog>(r, window);
}

HRESULT makePresetReceive(const EditorRequest& r, QWidget** window)
{
    return makeDialog<PresetReceiveDialog>(r, window);
}

HRESULT makeMonitor(const EditorRequest& r, QWidget** window)
{
    // The cast gives the two branches a common type; pointers to two different derived classes
    // would not compile here. Numbers other than kMonitorVoice take the edit buffer action.
    ITransmitAction* action = r.number == kMonitorVoice ? static_cast<ITransmitAction*>(new (std::nothrow) MonitorVoiceAction)
                                                        : new (std::nothrow) MonitorEditVoiceAction;
    if (!action)
        return E_FAIL;
    *window = new (std::nothrow) TransmitProgressIEditorExtensions(r.addOn, r.addOn->services(), action, r.main, nullptr);
    if (!*window) {
        // Once constructed, the adapter owns the action through its unique_ptr. When the
        // allocation failed no constructor ran, so the action still belongs to this function.
        delete action;
        return E_FAIL;
    }
    return S_OK;
}

// Declared ahead because kMakers takes its address, while the definition has to follow
// ToolbarMaking.
HRESULT makeToolbar(const EditorRequest& r, QWidget** window);

// The named address of the edit voice's kind: normal, drum or plug-in.
// Without a document, or for a kind of another number, no address: a list
// on the normal voice's parameter would write every row it moves to into
// a voice that is not being edited.
QString byEditVoiceKind(const EditorRequest& r, const char* normal, const char* drum, const char* plugin)
{
    IHalvarVoiceData* data = NS_AddOn::voiceData(r.addOn->memAPI());
    if (!data)
        return QString();
    // Starting at -1 makes the range test below fail if getEditVoiceType() leaves the value
    // untouched, and the address then stays empty.
    int kind = -1;
    QString kindName;
    data->getEditVoiceType(kind, kindName);
    // The order is that of the document's kind numbers: 0 normal, 1 drum, 2 plug-in.
    const char* const byKind[] = {normal, drum, plugin};
    return kind >= 0 && kind < 3 ? QString::fromLatin1(byKind[kind]) : QString();
}

// One maker for three groups of numbers. After kArpSelect and the numbers from kArpSFSelect up,
// the phrase lists are what remains, so their numbers must lie below kArpSFSelect. The arpeggio
// addresses follow the kind of the edit voice, whereas a phrase list's kind is fixed by its
// number.
HRESULT makeArpSelect(const EditorRequest& r, QWidget** window)
{
    QString address;
    bool fromParameter = false;
    QString caption = QStringLiteral("Arp Select Dialog");
    if (r.number == kArpSelect) {
        address = byEditVoiceKind(r, "00kNormalCommonExtra/kNrmComARPType", "00kDrumCommonExtra/kDrmComARPType",
                                  "00kPluginCommonExtra/kPlgComARPType");
    } else if (r.number >= kArpSFSelect) {
        address = byEditVoiceKind(r, "00kNormalCommonExtra/kNrmComARPSF%1", "00kDrumCommonExtra/kDrmComARPSF%1",
                                  "00kPluginCommonExtra/kPlgComARPSF%1");
        // The marker becomes 1 to 5: kArpSFSelect gives 1 and kArpSFSelect + 4 gives 5. An empty
        // address has no marker to replace and is passed on as it is.
        if (!address.isEmpty())
            address = address.arg(r.number - (kArpSFSelect - 1));
    } else {
        static const char* const phrases[] = {"00kNormalAudition/kNrmAudPhraseNumber",
                                              "00kDrumAudition/kDrmAudPhraseNumber",
                                              "00kPluginAudition/kPlgAudPhraseNumber"};
        // The index has no check of its own. It stays within 0 to 2 because kMakers sends just
        // kPhraseListNormal to kPhraseListPlugin here, so these must remain three consecutive
        // numbers in the order of the array.
        address = QString::fromLatin1(phrases[r.number - kPhraseListNormal]);
        fromParameter = true;
        caption = QStringLiteral("Audition Phrase List");
    }
    *window = new (std::nothrow)
        ListSelectIEditorExtensions(r.addOn, r.addOn->services(), address, fromParameter, r.main, nullptr, caption);
    return *window ? S_OK : E_FAIL;
}

HRESULT makeWaveList(const EditorRequest& r, QWidget** window)
{
    // Tells the two wave list rows apart, which needs kDrumKeyWaveList to be below
    // kElementWaveList.
    const bool element = r.number >= kElementWaveList;
    auto* list = new (std::nothrow) WaveListIEditorExtensions(
        r.addOn, r.addOn->services(),
        QString::fromLatin1(element ? "FEkNormalElement/kNrmElmWaveNumber" : "FEkDrumKey/kDrmKeyWaveNumber"), r.main,
        nullptr);
    // Elements count from 1: kElementWaveList gives 1 and kElementWaveList + 3 gives 4. The drum
    // key list has no element to set.
    if (list && element)
        list->setElement(r.number - (kElementWaveList - 1));
    *window = list;
    return *window ? S_OK : E_FAIL;
}

HRESULT makeVoiceList(const EditorRequest& r, QWidget** window)
{
    auto* list = new (std::nothrow) DialogsIEditorExtensions<VoiceList>(r.addOn, r.addOn->services(), r.main, nullptr);
    // Channels count from 0, unlike the elements above: kPartVoiceList gives 0 and kPartVoiceList
    // + 15 gives 15.
    if (list)
        list->setChannel(r.number - kPartVoiceList);
    *window = list;
    return *window ? S_OK : E_FAIL;
}

HRESULT makeVoiceListCategory(const EditorRequest& r, QWidget** window)
{
    return makeDialog<VoiceListCategory>(r, window);
}

HRESULT makeStore(const EditorRequest& r, QWidget** window)
{
    return makeDialog<StoreDialog>(r, window);
}

HRESULT makeFileCommand(const EditorRequest& r, QWidget**)
{
    // kFileNew has no case below and keeps this mode.
    TFileCommandMode mode = ModeNew;
    switch (r.number) {
    case kFileOpen:
        mode = ModeOpenLibrary;
        break;
    case kFileOpenVoice:
        mode = ModeOpenVoiceFile;
        break;
    case kFileSave:
        mode = ModeSave;
        break;
    case kFileSaveAs:
        mode = ModeSaveAs;
        break;
    default:
        break;
    }
    auto* command = new (std::nothrow) FileIEditorExtensions(mode, r.addOn, r.main);
    if (!command)
        return E_FAIL;
    // No window is answered for a file command, so the server has nothing to hand the memory API
    // to; it has to be set here, before the command runs.
    command->setMemAPI(r.addOn->memAPI());
    // The command runs from the event loop, after createEditor() has returned. If the command
    // object is destroyed within the 50 ms, the timer has no receiver and the call is dropped.
    QTimer::singleShot(50, command, SLOT(EX_execute()));
    return S_OK;
}

HRESULT makeClose(const EditorRequest& r, QWidget**)
{
    IClientServices* services = r.addOn->services();
    if (!services)
        return E_FAIL;
    services->closeMainWindow();
    return S_OK;
}

// Number to maker. A number without a row (35, and every number outside 1
// to 50) makes nothing.
struct MakerRow {
    int first;
    int last;
    Maker make;
};

// As in kCommands the first match wins. The row from kFileNew to kFileSave serves several
// commands, which makeFileCommand() tells apart by number, so a number put between them would also
// land there unless its row came first.
const MakerRow kMakers[] = {
    {kManual, kManual, &makeManual},
    {kAbout, kAbout, &makeAbout},
    {kReceive, kReceive, &makeReceive},
    {kReceiving, kReceiving, &makeReceiving},
    {kSetup, kSetup, &makeSetup},
    {kTransmit, kTransmit, &makeTransmit},
    {kTransmitting, kTransmitting, &makeTransmitting},
    {kVoiceListCategory, kVoiceListCategory, &makeVoiceListCategory},
    {kPresetReceive, kPresetReceive, &makePresetReceive},
    {kArpSelect, kArpSelect, &makeArpSelect},
    {kToolbar, kToolbar, &makeToolbar},
    {kFileNew, kFileSave, &makeFileCommand},
    {kClose, kClose, &makeClose},
    {kPartVoiceList, kPartVoiceList + 15, &makeVoiceList},
    {kFileSaveAs, kFileSaveAs, &makeFileCommand},
    {kMonitorEditVoice, kMonitorEditVoice, &makeMonitor},
    {kMonitorVoice, kMonitorVoice, &makeMonitor},
    {kStore, kStore, &makeStore},
    {kDrumKeyWaveList, kDrumKeyWaveList, &makeWaveList},
    {kPhraseListNormal, kPhraseListPlugin, &makeArpSelect},
    {kElementWaveList, kElementWaveList + 3, &makeWaveList},
    {kArpSFSelect, kArpSFSelect + 4, &makeArpSelect},
};

Maker makerOf(int number)
{
    for (const MakerRow& m : kMakers)
        if (number >= m.first && number <= m.last)
            return m.make;
    return nullptr;
}

// A name without a tool button is passed over silently. setChecked() does not emit clicked(), so
// setting the initial state does not act like a press of the button.
void setButton(QWidget* toolbar, const char* name, bool on)
{
    if (auto* b = toolbar->findChild<QToolButton*>(QLatin1String(name)))
        b->setChecked(on);
}

} // namespace

// Makes the toolbar, connects it to the document and then copies the document's present state into
// its buttons.
struct ToolbarMaking {
    static HRESULT make(const EditorRequest& r, QWidget** window)
    {
        DialogsAddOn* addOn = r.addOn;
        // While m_toolbar is set a further request makes nothing, and createEditor() answers null
        // for it.
        if (addOn->m_toolbar)
            return E_FAIL;
        auto* toolbar = new (std::nothrow)
            ToolbarIEditorExtensions(addOn, addOn->services(), qobject_cast<QMainWindow*>(r.main));
        if (!toolbar)
            return E_FAIL;
        addOn->m_toolbar = toolbar;
        // Without a memory API the toolbar is still made, but without connections and with its
        // buttons as constructed.
        if (IMemAPI* api = addOn->memAPI()) {
            api->MAPI_signalSlot("2currentFileNameChanged(const QString&)", toolbar, "1SetDisplayString(const QString&)",
                                 true);
            api->MAPI_signalSlot("2onDirty(bool)", toolbar, "1OnDirty(bool)", true);
            api->MAPI_signalSlot("2enterCompareMode(bool)", toolbar, "1OnEnterCompareMode(bool)", true);
            // The library's own changes do not touch the edit buffer's flag,
            // yet they change the title's "*".
            for (const char* signal : {"2voiceStored(int,int)", "2voiceLibraryModified()", "2voiceLibrarySaved()",
                                       "2voiceLibraryOpened()", "2newDoc()"})
                api->MAPI_signalSlot(signal, toolbar, "1OnLibraryChanged()", true);
            // The signals above tell of later changes, so the present state has to be read once.
            // Otherwise a toolbar made during compare mode would show it as off until the mode
            // next changed.
            if (IHalvarVoiceData* data = NS_AddOn::voiceData(api)) {
                setButton(toolbar, "MonitorButton", data->monitorMode());
                setButton(toolbar, "CompareButton", data->compareMode());
                // Storing is enabled just outside compare mode, so this has to agree with the
                // CompareButton state set above.
                if (auto* store = toolbar->findChild<QToolButton*>(QStringLiteral("StoreButton")))
                    store->setEnabled(!data->compareMode());
            }
        }
        *window = toolbar;
        return S_OK;
    }
};

namespace {
HRESULT makeToolbar(const EditorRequest& r, QWidget** window)
{
    return ToolbarMaking::make(r, window);
}
} // namespace

// --- the plug-in object ---

DialogsAddOn::DialogsAddOn() = default;

// The list holds guarded pointers: a helper that has already deleted itself reads null, and
// deleting null does nothing.
DialogsAddOn::~DialogsAddOn()
{
    // A pending request must not reach an add-on that is gone.
    for (const QPointer<QObject>& helper : std::as_const(m_presetHelpers))
        delete helper.data();
}

HRESULT DialogsAddOn::initialise(IMemAPI* memAPI, IClientServices* services)
{
    m_memAPI = memAPI;
    m_services = services;
    QSettings settings(QSettings::UserScope, kSettingsOrganisation, kSettingsApplication);
    // The stored value has to read as 1 to turn vertical mode on; other numbers, and text that is
    // no number and so reads as 0, turn it off. kDefaultVerticalDials decides when nothing is
    // stored.
    CDial::setVerticalMode(settings.value(kSettingsVerticalDials, kDefaultVerticalDials).toInt() == 1);
    // This step needs both pointers. With either of them null it is skipped and initialise() still
    // answers S_OK.
    if (memAPI && services) {
        services->refreshMIDIPorts();
        memAPI->MAPI_readSettings();
    }
    return S_OK;
}

// The main window is not stored but found anew as the parent of the document's workspace, so a
// null memory API or workspace gives null.
QWidget* DialogsAddOn::mainWindow() const
{
    QMdiArea* workspace = m_memAPI ? m_memAPI->MAPI_workspace(0) : nullptr;
    return workspace ? workspace->parentWidget() : nullptr;
}

HRESULT DialogsAddOn::notify(int event)
{
    switch (event) {
    case AddOnMenusBuilt:
        // Opened by number with the add-on's own id, not constructed here, so the toolbar goes
        // through the server like another editor.
        NS_AddOn::openEditor(m_services, GUID_DialogsAddOn.toQUuid(), kToolbar);
        break;
    case AddOnWindowRemoved:
        if (m_memAPI && m_services) {
            QWidget* toolbar = nullptr;
            const QUuid id = GUID_DialogsAddOn.toQUuid();
            m_services->findEditorWindow(&id, kToolbar, &toolbar);
            // The pointer stays null when no toolbar window is found. Qt ignores the removal of a
            // filter that was not installed.
            if (QWidget* main = mainWindow())
                main->removeEventFilter(toolbar);
        }
        break;
    case AddOnWindowsReopened:
    {
        // Helpers that have run delete themselves and leave null entries; sweeping them here keeps
        // the list from growing with each reopening.
        m_presetHelpers.removeAll(QPointer<QObject>());
        auto* helper = new DialogsAddOnHelper(this);
        m_presetHelpers.append(helper);
        // The delay lets this notification return before the dialog opens. If the add-on goes away
        // within the 250 ms, its destructor deletes the helper and the call is dropped.
        QTimer::singleShot(250, helper, SLOT(performAction()));
        break;
    }
    default:
        break;
    }
    return S_OK;
}

int DialogsAddOn::editorCount(HRESULT* out)
{
    if (out)
        *out = S_OK;
    return kDialogsEditorCount;
}

// Fills a fresh descriptor for the number. Title, menu path and shortcut are separate heap objects
// that go out with it; what the row leaves out keeps the value newEditorDescriptor() gave it,
// apart from the flags.
TEditorDescriptor* DialogsAddOn::editorDescriptor(int number, HRESULT* out)
{
    TEditorDescriptor* d = newEditorDescriptor(GUID_DialogsAddOn);
    if (!d) {
        if (out)
            *out = E_FAIL;
        return nullptr;
    }
    d->flags = kCommon;
    if (const Command* c = commandOf(number)) {
        d->flags = c->flags;
        // Unlike menu texts and shortcuts, the title is taken as written in the table, without
        // translation.
        if (c->title)
            d->title = new QString(QString::fromLatin1(c->title));
        if (c->shortcut)
            d->accelerator = new QKeySequence(trDefault(c->shortcut));
        if (c->menu) {
            // Menu and item are translated separately and then joined, as in "&File[/]&New".
            d->menuPath = new QString(trDefault(c->menu->text) + QStringLiteral("[/]") + trDefault(c->item));
            d->order = c->menu->order;
            d->menuId = c->menu->id;
            d->itemId = c->itemId;
        }
        // Tests the menu as well as the number, since 0 means the first place in a menu but "not
        // given" without one.
        if (c->menu || c->subOrder)
            d->subOrder = c->subOrder;
    }
    if (out)
        *out = S_OK;
    return d;
}

QWidget* DialogsAddOn::createEditor(int number, HRESULT* out)
{
    // Commands and numbers without an editor answer no window; the server
    // reads the window, so the code is 0 in every case.
    if (out)
        *out = S_OK;
    QWidget* window = nullptr;
    // The maker's own result is not passed on: a failed allocation shows to the caller as a null
    // window, just as a command does.
    if (const Maker make = makerOf(number))
        make(EditorRequest{this, number, mainWindow()}, &window);
    return window;
}

void DialogsAddOnHelper::performAction()
{
    if (m_addOn)
        NS_AddOn::openEditor(m_addOn->services(), GUID_DialogsAddOn.toQUuid(), kPresetReceive);
    // The helper serves a single call. It is still inside its own slot here, so it leaves its
    // deletion to the event loop, after which its entry in the add-on's list reads null.
    deleteLater();
}

// Each call makes a new add-on that has no memory API or services until initialise() is called.
// The answer is null when the allocation fails.
CORLISS_EXTERN_C IGenericEditorPluginInterface* corliss_tlm_factory()
{
    return new (std::nothrow) DialogsAddOn;
}
