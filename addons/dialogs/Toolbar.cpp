/*
 * Builds the editor's toolbar, turns button clicks into editor windows or document switches, and
 * keeps the title label in step with the document. Construction goes in stages: each class adds
 * its buttons, then the clicks are connected by slot name to the toolbar itself. Attaching a
 * memory API supplies the document, which the title, monitor and compare code reach through a
 * guarded pointer that turns null when the document dies. The timer, the dirty notice and the
 * library notice all end in one title routine, which works from the document and ignores the
 * string passed to it.
 */
#include "Toolbar.h"

#include "DialogsAddOn.h"
#include "DialogsImages.h"

#include <AddOnSupport.h>
#include <IHalvarVoiceData.h>
#include <IMemAPI.h>
#include <NS_Utilities.h>
#include <SharedSettings.h>

#include <QCoreApplication>
#include <QLabel>
#include <QMainWindow>
#include <QTimer>
#include <QToolButton>

namespace {

// How often the title is compared with the document's state.
constexpr int kTitleRefreshMs = 500;

// findChild() returns null when no child has that class and name, so callers test the result.
QToolButton* button(QObject* parent, const char* name)
{
    return parent->findChild<QToolButton*>(QLatin1String(name));
}

} // namespace

CHalvarToolbar::CHalvarToolbar(QMainWindow* parent, const char* name) : QToolBar(parent)
{
    setObjectName(QLatin1String(name ? name : "CHalvarToolbar"));
    setMovable(false);
    // Without a main window the toolbar still exists, but nothing owns or places it.
    if (parent)
        parent->addToolBar(this);
}

void CHalvarToolbar::SetDisplayString(const QString& text)
{
    // The label is made only by CTLMToolbar::createButtons(), so a toolbar with just the five
    // common buttons has none.
    if (m_label)
        m_label->setText(text);
}

QToolButton* CHalvarToolbar::addButton(const char* name, const char* image, const char* tip)
{
    auto* b = new QToolButton(this);
    b->setObjectName(QLatin1String(name));
    const QPixmap picture = dialogsImage(image);
    b->setIcon(QIcon(picture));
    // The icon takes the picture's own size, so the style's default icon size does not scale it.
    b->setIconSize(picture.size());
    b->setAutoRaise(true);
    // The English tip is also the translation key; without a translation it is shown as it stands.
    b->setToolTip(QCoreApplication::translate("@tooltips", tip));
    addWidget(b);
    return b;
}

// Pure virtual in the class yet defined here: a derived class must override it and call this
// version itself. The order of the calls is the order on the bar.
void CHalvarToolbar::createButtons()
{
    m_open = addButton("OpenButton", "halvar_ToolbarOpen.png", "Open...");
    m_save = addButton("SaveButton", "halvar_ToolbarSave.png", "Save...");
    addSeparator();
    m_setup = addButton("SetupButton", "halvar_ToolbarSetup.png", "Setup...");
    addSeparator();
    m_transmit = addButton("TransmitButton", "halvar_ToolbarTransmitMulti.png", "Transmit Voice Bulk");
    m_receive = addButton("ReceiveButton", "halvar_ToolbarReceiveMulti.png", "Receive Voice Bulk");
}

// The slots are looked up by name at run time, because the receiver is known only as a QObject.
// Renaming a slot still compiles, but its button then does nothing. The buttons must exist before
// this runs.
void CHalvarToolbar::connectButtons(QObject* receiver)
{
    connect(m_open, SIGNAL(clicked()), receiver, SLOT(launchOpen()));
    connect(m_setup, SIGNAL(clicked()), receiver, SLOT(launchSetup()));
    connect(m_save, SIGNAL(clicked()), receiver, SLOT(launchSave()));
    connect(m_transmit, SIGNAL(clicked()), receiver, SLOT(launchTransmit()));
    connect(m_receive, SIGNAL(clicked()), receiver, SLOT(launchReceive()));
}

void CTLMToolbar::createButtons()
{
    CHalvarToolbar::createButtons();
    addSeparator();
    m_library = addButton("LibraryButton", "halvar_ToolbarLibrary.png", "Show Library Window");
    m_import = addButton("ImportButton", "halvar_ToolbarImport.png", "Import");
    m_monitor = addButton("MonitorButton", "halvar_ToolbarMonitor.png", "Monitor");
    m_monitor->setCheckable(true);
    m_edit = addButton("EditButton", "halvar_ToolbarEdit.png", "Edit the selected voice");
    m_edit->setEnabled(false);
    addSeparator();
    m_store = addButton("StoreButton", "halvar_ToolbarStore.png", "Store the current voice");
    m_compare = addButton("CompareButton", "halvar_ToolbarCompare.png", "Compare");
    // Being checkable, the button flips its own check on a click; OnEnterCompareMode() then sets
    // it to the state it is told.
    m_compare->setCheckable(true);
    m_label = new QLabel(this);
    m_label->setObjectName(QStringLiteral("DocumentNameLabel"));
    m_label->setContentsMargins(8, 0, 8, 0);
    addWidget(m_label);
    resize(minimumSizeHint().expandedTo(QSize(300, 34)));
}

void CTLMToolbar::connectButtons(QObject* receiver)
{
    CHalvarToolbar::connectButtons(receiver);
    connect(m_edit, SIGNAL(clicked()), receiver, SLOT(OnShowEditWindow()));
    connect(m_monitor, SIGNAL(clicked()), receiver, SLOT(OnMonitor()));
    connect(m_import, SIGNAL(clicked()), receiver, SLOT(OnImport()));
    connect(m_store, SIGNAL(clicked()), receiver, SLOT(OnStore()));
    connect(m_compare, SIGNAL(clicked()), receiver, SLOT(OnCompare()));
    connect(m_library, SIGNAL(clicked()), receiver, SLOT(OnShowLibraryWindow()));
}

ToolbarIEditorExtensions::ToolbarIEditorExtensions(IGenericEditorPluginInterface* addOn, IClientServices* services,
                                                   QMainWindow* main)
    : CTLMToolbar(main), m_addOn(addOn), m_services(services)
{
    // Virtual calls made in a constructor reach no further than this class, so a class derived
    // from it would not have its own createButtons() called here.
    createButtons();
    connectButtons(this);
    m_titleRefresh = new QTimer(this);
    m_titleRefresh->setInterval(kTitleRefreshMs);
    // The empty string is only a trigger, as the override works the title out itself.
    connect(m_titleRefresh, &QTimer::timeout, this, [this] { SetDisplayString(QString()); });
}

HRESULT ToolbarIEditorExtensions::setMemAPI(IMemAPI* memAPI)
{
    m_memAPI = memAPI;
    // The previous document's link goes first; otherwise its later destruction would stop the
    // timer and clear the memory API of the new one.
    disconnect(m_documentGone);
    m_document = memAPI ? memAPI->MAPI_qself() : nullptr;
    if (m_document) {
        m_documentGone = connect(m_document, &QObject::destroyed, this, [this] { documentGone(); });
        m_titleRefresh->start();
    }
    SetDisplayString(QString());
    return S_OK;
}

// Null both when the document is gone and when the object does not offer the interface. Callers
// fetch it anew for each use and test it.
IHalvarVoiceData* ToolbarIEditorExtensions::voiceData() const
{
    return qobject_cast<IHalvarVoiceData*>(m_document.data());
}

// The label is not touched here, so the last title stays visible.
void ToolbarIEditorExtensions::documentGone()
{
    // The memory API goes with its document: nothing may reach it any more.
    m_titleRefresh->stop();
    m_memAPI = nullptr;
}

// With no add-on the caller's pointer is set to null and the result is E_FAIL; only a null
// argument leaves nothing written.
HRESULT ToolbarIEditorExtensions::plugin(IGenericEditorPluginInterface** out)
{
    if (!out)
        return E_FAIL;
    *out = m_addOn;
    return m_addOn ? S_OK : E_FAIL;
}

// The launch slots differ just in the add-on's id and the number that selects one of its editors.
void ToolbarIEditorExtensions::open(const QUuid& addOn, int number)
{
    NS_AddOn::openEditor(m_services, addOn, number);
}

void ToolbarIEditorExtensions::launchSetup() { open(GUID_DialogsAddOn, kSetup); }
void ToolbarIEditorExtensions::launchSave() { open(GUID_DialogsAddOn, kFileSave); }
void ToolbarIEditorExtensions::launchOpen() { open(GUID_DialogsAddOn, kFileOpen); }
void ToolbarIEditorExtensions::launchTransmit() { open(GUID_DialogsAddOn, kTransmit); }
void ToolbarIEditorExtensions::launchReceive() { open(GUID_DialogsAddOn, kReceive); }
void ToolbarIEditorExtensions::launchMixer() { open(GUID_MixerAddOn, 1); }
void ToolbarIEditorExtensions::launchStore() { open(GUID_DialogsAddOn, kStore); }
void ToolbarIEditorExtensions::OnStore() { launchStore(); }
void ToolbarIEditorExtensions::OnShowEditWindow() { open(GUID_VoiceLibraryAddOn, 8); }
void ToolbarIEditorExtensions::OnImport() { open(GUID_VoiceLibraryAddOn, 2); }
void ToolbarIEditorExtensions::OnShowLibraryWindow() { open(GUID_VoiceLibraryAddOn, 1); }

// Only the document's mode is flipped here; the button has already toggled its own check. Without
// a document the click changes nothing else.
void ToolbarIEditorExtensions::OnMonitor()
{
    if (IHalvarVoiceData* data = voiceData())
        data->setMonitorMode(!data->monitorMode());
}

void ToolbarIEditorExtensions::OnCompare()
{
    if (IHalvarVoiceData* data = voiceData())
        data->setCompareMode(!data->compareMode());
}

// setChecked() does not emit clicked(), so following the document's state does not run OnCompare()
// and flip the mode back. With on true, Compare is checked and Store is disabled.
void ToolbarIEditorExtensions::OnEnterCompareMode(bool on)
{
    if (QToolButton* compare = button(this, "CompareButton"))
        compare->setChecked(on);
    if (QToolButton* store = button(this, "StoreButton"))
        store->setEnabled(!on);
}

// The flag is ignored because the title routine asks the document for its current state.
void ToolbarIEditorExtensions::OnDirty(bool)
{
    SetDisplayString(QString());
}

void ToolbarIEditorExtensions::OnLibraryChanged()
{
    // Some of these notices come from the MIDI input's thread.
    if (!NS_Utilities::mainThreadRunning()) {
        // Called again by name through the event loop of the toolbar's thread, so the label is not
        // touched from here. The function must stay a slot for the name to be found.
        QMetaObject::invokeMethod(this, "OnLibraryChanged", Qt::QueuedConnection);
        return;
    }
    SetDisplayString(QString());
}

// An unnamed document with changes gives "Untitled*"; a saved one gives just its file name.
// Without a document the label keeps its text.
void ToolbarIEditorExtensions::SetDisplayString(const QString&)
{
    IHalvarVoiceData* data = voiceData();
    if (!data)
        return;
    QString title = data->getCurrentFileName();
    if (title.isEmpty())
        title = QCoreApplication::translate("@default", "Untitled");
    if (data->isDocDirty())
        title += QLatin1Char('*');
    // The timer asks twice a second, so an unchanged title is left alone. The base version is
    // named outright, as a plain call would come back to this override.
    if (!m_label || m_label->text() != title)
        CHalvarToolbar::SetDisplayString(title);
}
