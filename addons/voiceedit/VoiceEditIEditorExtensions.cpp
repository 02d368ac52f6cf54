/*
 * Connects the voice window to the server by turning its signals into requests to open numbered
 * editors of other add-ons. Most slots are one call to open() with a fixed add-on and number. The
 * native-parameter dialog takes a longer path: followBoard() closes dialogs of other boards
 * through the document, then openNativeParamsDialog() opens the new one and registers it there.
 * Both need the memory API from setMemAPI() and return early without it.
 */
#include "VoiceEditIEditorExtensions.h"

#include "VoiceEditAddOn.h"

#include <AddOnSupport.h>
#include <CTextSlider.h>
#include <IClientServices.h>
#include <IHalvarVoiceData.h>
#include <IMemAPI.h>
#include <SharedSettings.h>

#include <QToolBar>
#include <QUuid>

namespace {

// Board name that stands for an empty choice. followBoard() compares the whole string, so the
// number of dashes must stay the same as in the names it receives.
const QString kNoBoard = QStringLiteral("----------");

// The native-parameter dialogs of the detail dialogs add-on, by board.
int nativeEditorOf(const QString& board)
{
    // The position in this list sets the editor number: the first name gives 29, the third 31 and
    // the last 35. Inserting or sorting names would open the wrong dialogs.
    static const char* const boards[] = {"Fenwick-QM", "Fenwick-RK", "Fenwick-SW", "Fenwick-TZ",
                                         "Fenwick-UV", "Fenwick-WB", "Fenwick-XJ"};
    for (int i = 0; i < 7; ++i)
        if (board == QLatin1String(boards[i]))
            return 29 + i;
    // Zero means that the board has no dialog here; openNativeParamsDialog() then stops before it
    // touches the document.
    return 0;
}

} // namespace

VoiceEditIEditorExtensions::VoiceEditIEditorExtensions(VoiceEditAddOn* addOn, IClientServices* services,
                                                       QWidget* parent, const char* name, Qt::WindowFlags flags)
    : VoiceEdit(parent, name, flags), m_addOn(addOn), m_services(services)
{
    // These connections are made after the VoiceEdit constructor has finished, so a signal sent
    // during that constructor does not reach the slots below.
    connect(this, SIGNAL(openArpeggioSelect()), this, SLOT(OnOpenArpDialog()));
    connect(this, SIGNAL(openDrumKeyEditor()), this, SLOT(OnOpenDrumKeyEditor()));
    connect(this, SIGNAL(openPhraseListNormal()), this, SLOT(OnOpenPhraseListNormal()));
    connect(this, SIGNAL(openPhraseListDrum()), this, SLOT(OnOpenPhraseListDrum()));
    connect(this, SIGNAL(openPhraseListPlugin()), this, SLOT(OnOpenPhraseListPlugin()));
    connect(this, SIGNAL(detailClick(int)), this, SLOT(OnElementDetails(int)));
    connect(this, SIGNAL(pluginDetailClick()), this, SLOT(OnPluginElementDetails()));
    connect(this, SIGNAL(clickDrumCtrlSet()), this, SLOT(OnClickCtrlSetDrum()));
    connect(this, SIGNAL(clickPluginCtrlSet()), this, SLOT(OnClickCtrlSetPlugin()));
    connect(this, SIGNAL(normalDetailCtrlSetClick()), this, SLOT(OnCtrlSetNormalDetails()));
    connect(this, SIGNAL(launchStoreDialog()), this, SLOT(OnLaunchStoreDialog()));
    connect(this, SIGNAL(normalDetailInsEffAClick()), this, SLOT(OnInsEffANormalDetails()));
    connect(this, SIGNAL(normalDetailInsEffBClick()), this, SLOT(OnInsEffBNormalDetails()));
    connect(this, SIGNAL(normalDetailReverbClick()), this, SLOT(OnReverbNormalDetails()));
    connect(this, SIGNAL(normalDetailArpegClick()), this, SLOT(OnArpegNormalDetails()));
    connect(this, SIGNAL(normalDetailChorusClick()), this, SLOT(OnChorusNormalDetails()));
    connect(this, SIGNAL(normalDetailPortaClick()), this, SLOT(OnPortaNormalDetails()));
    connect(this, SIGNAL(pluginDetailInsEffAClick()), this, SLOT(OnInsEffAPluginDetails()));
    connect(this, SIGNAL(pluginDetailInsEffBClick()), this, SLOT(OnInsEffBPluginDetails()));
    connect(this, SIGNAL(pluginDetailReverbClick()), this, SLOT(OnReverbPluginDetails()));
    connect(this, SIGNAL(pluginDetailArpegClick()), this, SLOT(OnArpegPluginDetails()));
    connect(this, SIGNAL(pluginDetailChorusClick()), this, SLOT(OnChorusPluginDetails()));
    connect(this, SIGNAL(drumDetailInsEffAClick()), this, SLOT(OnInsEffADrumDetails()));
    connect(this, SIGNAL(drumDetailInsEffBClick()), this, SLOT(OnInsEffBDrumDetails()));
    connect(this, SIGNAL(drumDetailReverbClick()), this, SLOT(OnReverbDrumDetails()));
    connect(this, SIGNAL(drumDetailArpegClick()), this, SLOT(OnArpegDrumDetails()));
    connect(this, SIGNAL(drumDetailChorusClick()), this, SLOT(OnChorusDrumDetails()));
    // The board number travels along only to match the signal; both slots ignore it and work from
    // the name.
    connect(this, SIGNAL(pluginNativeParamClick(QString, int)), this, SLOT(OnPluginNativeParam(QString, int)));
    connect(this, SIGNAL(pluginBoardChanged(QString, int)), this, SLOT(OnPluginBoardChanged(QString, int)));
}

HRESULT VoiceEditIEditorExtensions::getPrivateData(QVariant*)
{
    return S_OK;
}

HRESULT VoiceEditIEditorExtensions::setPrivateData(const QVariant&)
{
    return S_OK;
}

HRESULT VoiceEditIEditorExtensions::setMemAPI(IMemAPI* memAPI)
{
    // The same pointer again is ignored, so the editor is not connected twice. A different pointer
    // is stored and, unless it is null, connected in turn.
    if (memAPI == m_memAPI)
        return S_OK;
    // Must be stored before the two calls below, because memAPI() returns this member and would
    // otherwise still give the old pointer.
    m_memAPI = memAPI;
    if (memAPI) {
        memAPI->MAPI_connectEditor(this, 0);
        connectMemAPI();
    }
    return S_OK;
}

HRESULT VoiceEditIEditorExtensions::execute()
{
    return E_NOTIMPL;
}

HRESULT VoiceEditIEditorExtensions::plugin(IGenericEditorPluginInterface** out)
{
    // Without a place for the result nothing can be returned. When there is a place but no add-on,
    // the caller gets null together with E_FAIL.
    if (!out)
        return E_FAIL;
    *out = m_addOn;
    return m_addOn ? S_OK : E_FAIL;
}

QToolBar* VoiceEditIEditorExtensions::toolbar()
{
    if (!m_services)
        return nullptr;
    // Starts as null because the result of findEditorWindow() is not checked. The cast below turns
    // both null and a window of another class into null, so callers must be ready for no toolbar.
    QWidget* window = nullptr;
    const QUuid id = GUID_DialogsAddOn;
    m_services->findEditorWindow(&id, 11, &window);
    return qobject_cast<QToolBar*>(window);
}

void VoiceEditIEditorExtensions::open(const QUuid& addOn, int number)
{
    // The returned window is not needed here; openNativeParamsDialog() calls openEditor() itself
    // because it has to register the window.
    NS_AddOn::openEditor(m_services, addOn, number);
}

// Numbers count within one add-on: 1 means one editor for the drum key add-on and another for the
// LFO add-on, so the pair must be kept together.
void VoiceEditIEditorExtensions::OnOpenArpDialog() { open(GUID_DialogsAddOn, 10); }
void VoiceEditIEditorExtensions::OnOpenDrumKeyEditor() { open(GUID_DrumKeyAddOn, 1); }
void VoiceEditIEditorExtensions::OnOpenPhraseListNormal() { open(GUID_DialogsAddOn, 39); }
void VoiceEditIEditorExtensions::OnOpenPhraseListDrum() { open(GUID_DialogsAddOn, 40); }
void VoiceEditIEditorExtensions::OnOpenPhraseListPlugin() { open(GUID_DialogsAddOn, 41); }
// The element number from the signal is used directly as the editor number.
void VoiceEditIEditorExtensions::OnElementDetails(int element) { open(GUID_NormalElementAddOn, element); }
void VoiceEditIEditorExtensions::OnPluginElementDetails() { open(GUID_DetailDialogsAddOn, 20); }
void VoiceEditIEditorExtensions::OnClickCtrlSetDrum() { open(GUID_LFOAddOn, 2); }
void VoiceEditIEditorExtensions::OnClickCtrlSetPlugin() { open(GUID_LFOAddOn, 3); }
void VoiceEditIEditorExtensions::OnCtrlSetNormalDetails() { open(GUID_LFOAddOn, 1); }
void VoiceEditIEditorExtensions::OnLaunchStoreDialog() { open(GUID_DialogsAddOn, 37); }
void VoiceEditIEditorExtensions::OnInsEffANormalDetails() { open(GUID_DetailDialogsAddOn, 5); }
void VoiceEditIEditorExtensions::OnInsEffBNormalDetails() { open(GUID_DetailDialogsAddOn, 6); }
void VoiceEditIEditorExtensions::OnReverbNormalDetails() { open(GUID_DetailDialogsAddOn, 7); }
void VoiceEditIEditorExtensions::OnArpegNormalDetails() { open(GUID_DetailDialogsAddOn, 8); }
void VoiceEditIEditorExtensions::OnChorusNormalDetails() { open(GUID_DetailDialogsAddOn, 9); }
void VoiceEditIEditorExtensions::OnPortaNormalDetails() { open(GUID_DetailDialogsAddOn, 12); }
void VoiceEditIEditorExtensions::OnInsEffAPluginDetails() { open(GUID_DetailDialogsAddOn, 13); }
void VoiceEditIEditorExtensions::OnInsEffBPluginDetails() { open(GUID_DetailDialogsAddOn, 14); }
void VoiceEditIEditorExtensions::OnReverbPluginDetails() { open(GUID_DetailDialogsAddOn, 15); }
void VoiceEditIEditorExtensions::OnArpegPluginDetails() { open(GUID_DetailDialogsAddOn, 16); }
void VoiceEditIEditorExtensions::OnChorusPluginDetails() { open(GUID_DetailDialogsAddOn, 17); }
void VoiceEditIEditorExtensions::OnInsEffADrumDetails() { open(GUID_DetailDialogsAddOn, 21); }
void VoiceEditIEditorExtensions::OnInsEffBDrumDetails() { open(GUID_DetailDialogsAddOn, 22); }
void VoiceEditIEditorExtensions::OnReverbDrumDetails() { open(GUID_DetailDialogsAddOn, 23); }
void VoiceEditIEditorExtensions::OnArpegDrumDetails() { open(GUID_DetailDialogsAddOn, 24); }
void VoiceEditIEditorExtensions::OnChorusDrumDetails() { open(GUID_DetailDialogsAddOn, 25); }

void VoiceEditIEditorExtensions::followBoard(const QString& name, bool onlyWhenOpen)
{
    IHalvarVoiceData* doc = NS_AddOn::voiceData(m_memAPI);
    if (!m_services || !m_memAPI || !doc)
        return;
    const bool noBoard = name == kNoBoard;
    // Read before the close call below, which can change the answer.
    const bool wasOpen = doc->NP_anyPluginNativeParamsDialogsOpen();
    doc->NP_closeAllButOneNativeParamsDialog(name, noBoard, m_services);
    // With a real board, a button click (onlyWhenOpen false) opens the dialog in either case. A
    // board change opens it only if one was open before, so changing boards with no dialog on
    // screen stays quiet. With no board, the close call above still runs and nothing opens.
    if (!noBoard && (!onlyWhenOpen || wasOpen))
        openNativeParamsDialog(name);
}

void VoiceEditIEditorExtensions::OnPluginNativeParam(QString name, int)
{
    followBoard(name, false);
}

void VoiceEditIEditorExtensions::OnPluginBoardChanged(QString name, int)
{
    followBoard(name, true);
}

void VoiceEditIEditorExtensions::openNativeParamsDialog(const QString& name)
{
    const int editor = nativeEditorOf(name);
    if (!editor)
        return;
    IHalvarVoiceData* doc = NS_AddOn::voiceData(m_memAPI);
    if (!m_memAPI || !doc)
        return;
    QWidget* window = NS_AddOn::openEditor(m_services, GUID_DetailDialogsAddOn, editor);
    // Registered even when opening gave null, so the document is told of the result for this board
    // in both cases.
    doc->NP_setCurrentNativeParamsEditor(name, window);
    // findChildren() searches nested children as well, so sliders inside frames and groups are
    // also refreshed.
    if (window)
        for (CTextSlider* s : window->findChildren<CTextSlider*>())
            s->forceUpdate();
}
