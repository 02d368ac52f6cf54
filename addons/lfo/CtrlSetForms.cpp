/*
 * Builds both windows from the rows in LFOTables and connects them to the document. Each
 * constructor creates the controls, fills the member pointers, sets the texts, sizes the window
 * and only then chains the focus. Binding comes later through connectMemAPI, once memAPI() has
 * something to return. The base does the shared work but reaches the windows' compare slot by
 * name, since it declares none itself.
 */
#include "CtrlSetForms.h"

#include "LFOForms.h"
#include "LFOTables.h"

#include <AddOnSupport.h>
#include <CDial.h>
#include <CPopup.h>
#include <CPopupItem.h>
#include <CRadioButton.h>
#include <CTextSlider.h>
#include <FormBuilder.h>
#include <IHalvarVoiceData.h>
#include <IMemAPI.h>

#include <QCoreApplication>
#include <QFrame>

#include <cstring>

using FormTable::Item;
using FormTable::Kind;

CtrlSetWindow::CtrlSetWindow(QWidget* parent, const char* name, Qt::WindowFlags flags, const char* defaultName,
                             QSize size, const char* background)
    : QWidget(parent, flags)
{
    NS_LFO::prepareWindow(this, name, defaultName, size, background);
}

IMemAPI* CtrlSetWindow::memAPI()
{
    return nullptr;
}

// Called from the derived constructor's body, not from the base constructor, because `take` writes
// to members of the derived window, which must exist by then.
void CtrlSetWindow::build(const Item* items, std::size_t count, void (*exceptions)(const Item&, QWidget*),
                          const std::function<void(const FormBuilder&)>& take)
{
    FormBuilder b(this, QString::fromLatin1(NS_LFO::kImagePrefix));
    // Set before the rows are built, since it is applied to them. The exceptions run after the
    // common style and so override it.
    b.setClassDefaults([exceptions](const Item& item, QWidget* w) {
        NS_LFO::applyCtrlSetRowStyle(item, w);
        if (exceptions)
            exceptions(item, w);
    });
    b.build(items, count);
    // The builder lives only until this function returns, so `take` must not keep the reference.
    take(b);
    NS_LFO::numberSourceButtons(this);
}

// Turns a control list into statements: X(CDial, cDial1) becomes b.take(cDial1, "cDial1"); so a
// member must be spelled exactly like its row's object name, and the lambda's parameter must be
// called b.
#define TAKE(Class, name) b.take(name, #name);

// The context is the class name, so the two windows can translate the same words separately.
void CtrlSetWindow::applyTexts(const Item* items, std::size_t count, const char* context)
{
    setWindowTitle(QCoreApplication::translate(context, "Control Set"));
    FormBuilder::applyTexts(this, items, count, context);
}

void CtrlSetWindow::enterCompareMode(bool on)
{
    // Pop-ups are on/off buttons too: they grey out; knobs, fields and the
    // source buttons stay usable.
    NS_AddOn::setChildrenEnabled(this, memAPI(), QStringLiteral("COnOffButton"), !on);
}

void CtrlSetWindow::fillPopups()
{
    NS_LFO::fillPopups(this, memAPI());
}

void CtrlSetWindow::connectToDocument()
{
    IMemAPI* api = memAPI();
    if (!api)
        return;
    // The leading 2 and 1 are what Qt's SIGNAL and SLOT macros put before a signature. The signal
    // reports later changes only, hence the direct call below that applies the present state at
    // once.
    api->MAPI_signalSlot("2enterCompareMode(bool)", this, "1OnEnterCompareMode(bool)", 1);
    // A document of another kind has no compare mode to show.
    if (IHalvarVoiceData* voices = NS_AddOn::voiceData(api))
        QMetaObject::invokeMethod(this, "OnEnterCompareMode", Qt::DirectConnection, Q_ARG(bool, voices->compareMode()));
}

// ---- drum

namespace {

void drumExceptions(const Item& item, QWidget* w)
{
    // The one source button that draws with its group's palette.
    if (std::strcmp(item.name, "CSetFS_2") == 0)
        w->setPalette(QPalette());
}

} // namespace

Drum_CtrlSet::Drum_CtrlSet(QWidget* parent, const char* name, Qt::WindowFlags flags)
    : CtrlSetWindow(parent, name, flags, "Drum_CtrlSet", QSize(LFOTables::kDrumWidth, LFOTables::kDrumHeight),
                    "halvar_HLV_DrumController.png")
{
    build(LFOTables::kDrumCtrlSet, FormTable::count(LFOTables::kDrumCtrlSet), drumExceptions,
          [this](const FormBuilder& b) { CORLISS_DRUM_CTRLSET_CONTROLS(TAKE) });
    // Runs this class's own version, as virtual calls in a constructor do. The controls must
    // exist, and the texts come before the resize so that the size hint is taken with them in
    // place.
    languageChange();
    resize(QSize(LFOTables::kDrumWidth, LFOTables::kDrumHeight).expandedTo(minimumSizeHint()));
    // Polished again at the first show, with its final parent.
    setAttribute(Qt::WA_WState_Polished, false);
    NS_AddOn::chainFocus(this, LFOTables::kDrumCtrlSetTabs);
}

Drum_CtrlSet::~Drum_CtrlSet() = default;

void Drum_CtrlSet::OnEnterCompareMode(bool on)
{
    enterCompareMode(on);
}

// Also usable without a memory API as far as the document goes: connectToDocument then returns
// without connecting.
void Drum_CtrlSet::connectMemAPI()
{
    initComboBoxesFromMemAPI();
    connectToDocument();
}

void Drum_CtrlSet::initComboBoxesFromMemAPI()
{
    fillPopups();
}

void Drum_CtrlSet::languageChange()
{
    applyTexts(LFOTables::kDrumCtrlSet, FormTable::count(LFOTables::kDrumCtrlSet), "Drum_CtrlSet");
}

// ---- plug-in

Plugin_CtrlSet::Plugin_CtrlSet(QWidget* parent, const char* name, Qt::WindowFlags flags)
    : CtrlSetWindow(parent, name, flags, "Plugin_CtrlSet", QSize(LFOTables::kPluginWidth, LFOTables::kPluginHeight),
                    "halvar_HLV_PluginController.png")
{
    // No exceptions here: the null leaves every row with the common style.
    build(LFOTables::kPluginCtrlSet, FormTable::count(LFOTables::kPluginCtrlSet), nullptr,
          [this](const FormBuilder& b) { CORLISS_PLUGIN_CTRLSET_CONTROLS(TAKE) });
    languageChange();
    resize(QSize(LFOTables::kPluginWidth, LFOTables::kPluginHeight).expandedTo(minimumSizeHint()));
    // Polished again at the first show, with its final parent.
    setAttribute(Qt::WA_WState_Polished, false);
    NS_AddOn::chainFocus(this, LFOTables::kPluginCtrlSetTabs);
}

Plugin_CtrlSet::~Plugin_CtrlSet() = default;

void Plugin_CtrlSet::connectMemAPI()
{
    initComboBoxesFromMemAPI();
    connectToDocument();
}

void Plugin_CtrlSet::OnEnterCompareMode(bool on)
{
    enterCompareMode(on);
}

void Plugin_CtrlSet::initComboBoxesFromMemAPI()
{
    fillPopups();
}

// Sets the texts on the existing controls, so it can run again after construction without
// rebuilding the window.
void Plugin_CtrlSet::languageChange()
{
    applyTexts(LFOTables::kPluginCtrlSet, FormTable::count(LFOTables::kPluginCtrlSet), "Plugin_CtrlSet");
}

#undef TAKE
