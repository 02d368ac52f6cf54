/*
 * Builds the controller-set and common LFO window and keeps its element switches in step with bit
 * masks in the voice. The constructor creates the controls from the form table and sorts the
 * switches into two grids; connectMemAPI, called later, attaches a notifier per element to each
 * kind of mask. A change in the voice runs an update slot into showSwitches, a click runs a
 * buttonPressed slot into writeSwitches, and buttonsLive stops the first path from setting off the
 * second. The tempo sync has its own notifier, which OnEditBufferLoaded uses to refresh what
 * depends on it.
 */
#include "CtrlSet_ComLFO.h"

#include "LFOForms.h"
#include "LFOTables.h"

#include <AddOnSupport.h>
#include <CCommonLFO.h>
#include <CDial.h>
#include <COnOffButton.h>
#include <CPopup.h>
#include <CPopupItem.h>
#include <CRadioButton.h>
#include <CSimpleNotifier.h>
#include <CTextSlider.h>
#include <FormBuilder.h>
#include <FormLook.h>
#include <IHalvarVoiceData.h>
#include <IMemAPI.h>
#include <MidiSuppressGuard.h>

#include <QCoreApplication>
#include <QFrame>

#include <cstring>

using FormTable::Item;
using FormTable::Kind;

namespace {

const char* const kCtrlBoxSw = "FEkNormalElement/kNrmElmCtrlBoxSw";
const char* const kLFOBoxSw = "FEkNormalElement/kNrmElmLFOBoxSw";
const char* const kTempoSync = "FEkNormalCommonLFO/kNrmComLFOTempoSync";

// The fixed part is 15 characters long, so name[15] can be read once the prefix matches, and
// name[16] only after a digit was found there. cPullDownMenu1_4 passes, cPullDownMenu1_7 fails on
// the digit range, and a longer name such as cPullDownMenu1_2_2 fails on the end test.
bool isSetDestination(const char* name)
{
    // cPullDownMenu1 and cPullDownMenu1_2 .. cPullDownMenu1_6.
    if (std::strcmp(name, "cPullDownMenu1") == 0)
        return true;
    return std::strncmp(name, "cPullDownMenu1_", 15) == 0 && name[15] >= '2' && name[15] <= '6' && name[16] == 0;
}

// The static casts rely on item.kind matching the real class of the widget.
void classDefaults(const Item& item, QWidget* w)
{
    const QColor black(0, 0, 0);
    switch (item.kind) {
    case Kind::Dial: {
        auto* d = static_cast<CDial*>(w);
        d->setFocusColor(FormLook::kFocus);
        d->setTransparent(true);
        break;
    }
    case Kind::TextSlider:
        NS_LFO::styleValueField(static_cast<CTextSlider*>(w), false);
        break;
    case Kind::Popup:
        // The controller sets' destinations take strong focus from the
        // focus colour alone.
        if (!isSetDestination(item.name))
            w->setFocusPolicy(Qt::StrongFocus);
        FormLook::styleValuePopup(static_cast<CPopup*>(w), black);
        break;
    case Kind::OnOffButton:
        if (std::strcmp(item.name, "cOnOffButton1") != 0)
            static_cast<COnOffButton*>(w)->setFocusColor(QColor(212, 255, 254));
        break;
    case Kind::ButtonGroup: {
        auto* f = static_cast<QFrame*>(w);
        const bool fourth = std::strcmp(item.name, "buttonGroupCSet4") == 0;
        f->setPalette(NS_LFO::groupPalette(fourth ? QColor(167, 165, 191) : QColor(158, 164, 191), false));
        f->setAutoFillBackground(true);
        f->setLineWidth(0);
        break;
    }
    case Kind::RadioButton:
        w->setPalette(NS_LFO::sourceButtonPalette());
        w->setFocusPolicy(Qt::StrongFocus);
        break;
    default:
        break;
    }
}

// Row 1 has no suffix: CSetEl with element 2 gives CSetEl2 for row 1 and CSetEl2_3 for row 3. The
// result must match the names in the control list, since the constructor looks the switches up by
// it.
QString switchName(const char* stem, int element, int row)
{
    QString name = QString::fromLatin1(stem) + QString::number(element);
    if (row > 1)
        name += QLatin1Char('_') + QString::number(row);
    return name;
}

} // namespace

// Nothing is connected to the voice here: a virtual call from a constructor reaches this class's
// own memAPI, which returns null, so that work waits for connectMemAPI.
CtrlSet_ComLFO::CtrlSet_ComLFO(QWidget* parent, const char* name, Qt::WindowFlags flags) : QWidget(parent, flags)
{
    const QSize size(LFOTables::kComLFOWidth, LFOTables::kComLFOHeight);
    NS_LFO::prepareWindow(this, name, "CtrlSet_ComLFO", size, "halvar_HLV_NormalController.png");

    FormBuilder b(this, QString::fromLatin1(NS_LFO::kImagePrefix));
    b.setClassDefaults(classDefaults);
    b.build(LFOTables::kComLFO);
#define TAKE(Class, name) b.take(name, #name);
    CORLISS_COMLFO_CONTROLS(TAKE)
#undef TAKE
    NS_LFO::numberSourceButtons(this);
    // Names count from 1 and the arrays from 0, so CSetEl3_2 lands in m_ctrlSetSwitches[2][1].
    for (int e = 1; e <= kElements; ++e) {
        for (int n = 1; n <= kCtrlSets; ++n)
            m_ctrlSetSwitches[e - 1][n - 1] = b.get<COnOffButton>(switchName("CSetEl", e, n));
        for (int d = 1; d <= kLFODestinations; ++d)
            m_lfoSwitches[e - 1][d - 1] = b.get<COnOffButton>(switchName("CLFOEl", e, d));
    }

    languageChange();
    resize(size.expandedTo(minimumSizeHint()));
    connect(cOnOffButton1, SIGNAL(clicked()), this, SLOT(cOnOffButtonUserLFO_clicked()));
    NS_AddOn::chainFocus(this, LFOTables::kComLFOTabs);
    init();
}

CtrlSet_ComLFO::~CtrlSet_ComLFO() = default;

// With no notifiers and buttonsLive false, a switch or update slot that fires before connectMemAPI
// changes nothing.
void CtrlSet_ComLFO::init()
{
    commonLFOGraph = new CCommonLFO(this);
    commonLFOGraph->setGeometry(104, 300, 145, 80);
    commonLFOGraph->show();
    for (int e = 0; e < kElements; ++e) {
        ctrlSetSwitchObservers[e] = nullptr;
        lfoSwitchObservers[e] = nullptr;
    }
    tempoSyncObserver = nullptr;
    buttonsLive = false;
}

IMemAPI* CtrlSet_ComLFO::memAPI()
{
    return nullptr;
}

void CtrlSet_ComLFO::openUserLFOEditor() {}

COnOffButton* CtrlSet_ComLFO::ctrlSetSwitch(int element, int set) const
{
    if (element < 1 || element > kElements || set < 1 || set > kCtrlSets)
        return nullptr;
    return m_ctrlSetSwitches[element - 1][set - 1];
}

COnOffButton* CtrlSet_ComLFO::lfoSwitch(int element, int destination) const
{
    if (element < 1 || element > kElements || destination < 1 || destination > kLFODestinations)
        return nullptr;
    return m_lfoSwitches[element - 1][destination - 1];
}

IHalvarVoiceData* CtrlSet_ComLFO::document()
{
    return NS_AddOn::voiceData(memAPI());
}

// Does nothing without a memory API. It is meant to run once per window, as each run makes new
// notifiers and connects every switch again.
void CtrlSet_ComLFO::connectMemAPI()
{
    IMemAPI* api = memAPI();
    if (!api)
        return;
    commonLFOGraph->connectMemAPI();
    // The element index goes along with the parameter name, so each element gets its own notifier.
    // The 1 before the slot's signature is what Qt's SLOT macro puts there; the 2 in the signal
    // texts below is that of SIGNAL.
    for (int e = 0; e < kElements; ++e) {
        ctrlSetSwitchObservers[e] = new CSimpleNotifier(this, nullptr);
        CSimpleNotifier::Create(*api, this, QString::fromLatin1(kCtrlBoxSw), e, "1updateCtrlSetButtons( int )",
                                ctrlSetSwitchObservers[e], nullptr);
    }
    for (int e = 0; e < kElements; ++e) {
        lfoSwitchObservers[e] = new CSimpleNotifier(this, nullptr);
        CSimpleNotifier::Create(*api, this, QString::fromLatin1(kLFOBoxSw), e, "1updateCommonLFOButtons( int )",
                                lfoSwitchObservers[e], nullptr);
    }
    // The masks are shown before the switches are connected, so this first pass of setChecked is
    // not taken for clicks.
    updateCommonLFOButtons(0);
    updateCtrlSetButtons(0);
    for (int e = 0; e < kElements; ++e)
        for (int n = 0; n < kCtrlSets; ++n)
            connect(m_ctrlSetSwitches[e][n], SIGNAL(stateChanged(int)), this, SLOT(buttonPressedCtrlSet(int)));
    for (int e = 0; e < kElements; ++e)
        for (int d = 0; d < kLFODestinations; ++d)
            connect(m_lfoSwitches[e][d], SIGNAL(stateChanged(int)), this, SLOT(buttonPressedLFO(int)));

    tempoSyncObserver = new CSimpleNotifier(this, nullptr);
    CSimpleNotifier::Create(*api, this, QString::fromLatin1(kTempoSync), 0, "1slotEmpty(int)", tempoSyncObserver,
                            nullptr);
    initComboBoxesFromMemAPI();

    api->MAPI_signalSlot("2enterCompareMode(bool)", this, "1OnEnterCompareMode(bool)", true);
    api->MAPI_signalSlot("2editVoiceNameChanged(const QString&, int)", this,
                         "1OnEditVoiceNameChanged(const QString&, int)", true);
    api->MAPI_signalSlot("2onDirty(bool)", this, "1OnDirty(bool)", true);
    api->MAPI_signalSlot("2voiceStored(int,int)", this, "1OnVoiceStored(int,int)", true);
    api->MAPI_signalSlot("2editBufferLoaded(short, short)", this, "1OnEditBufferLoaded(short, short)", true);

    // Brings the window to the voice's present state without waiting for the first signal.
    if (IHalvarVoiceData* voices = document()) {
        voices->ObserveEditVoiceName();
        OnEditBufferLoaded(-1, -1);
        OnEnterCompareMode(voices->compareMode());
    }
    buttonsLive = true;
    updateCaption();
}

// Bit b of an element's value belongs to column b: 5, binary 101, checks the first and third
// switches and clears the second. All four notifiers must exist before anything is shown, so a
// call made while they are still being created leaves the switches alone.
void CtrlSet_ComLFO::showSwitches(CSimpleNotifier* const* observers, COnOffButton* const (*buttons)[kCtrlSets],
                                  int bits)
{
    for (int e = 0; e < kElements; ++e)
        if (!observers[e])
            return;
    // A changed switch emits stateChanged, which leads to writeSwitches. With the flag down that
    // call returns at once; otherwise it would read a half-updated grid and write it back over the
    // voice's values.
    buttonsLive = false;
    for (int e = 0; e < kElements; ++e) {
        const int v = observers[e]->getValue();
        for (int b = 0; b < bits; ++b)
            if (COnOffButton* button = buttons[e][b])
                button->setChecked((v >> b) & 1);
    }
    buttonsLive = true;
}

// It need not know which switch changed, as it works out every element's mask again from its row.
// Bits from number `bits` upwards pass through: with three LFO bits, an old value of 9 and only
// the first two switches checked, the result is 11, because bit 3 is kept.
void CtrlSet_ComLFO::writeSwitches(CSimpleNotifier* const* observers, COnOffButton* const (*buttons)[kCtrlSets],
                                   int bits)
{
    if (!buttonsLive)
        return;
    for (int e = 0; e < kElements; ++e) {
        CSimpleNotifier* observer = observers[e];
        if (!observer)
            continue;
        const int old = observer->getValue();
        int now = old;
        for (int b = 0; b < bits; ++b) {
            COnOffButton* button = buttons[e][b];
            if (!button)
                continue;
            // Anything but off counts as set.
            if (button->isChecked())
                now |= 1 << b;
            else
                now &= ~(1 << b);
        }
        if (now != old)
            observer->setValue(now);
    }
}

void CtrlSet_ComLFO::updateCtrlSetButtons(int)
{
    showSwitches(ctrlSetSwitchObservers, m_ctrlSetSwitches, kCtrlSets);
}

void CtrlSet_ComLFO::updateCommonLFOButtons(int)
{
    showSwitches(lfoSwitchObservers, m_lfoSwitches, kLFODestinations);
}

void CtrlSet_ComLFO::buttonPressedCtrlSet(int)
{
    writeSwitches(ctrlSetSwitchObservers, m_ctrlSetSwitches, kCtrlSets);
}

void CtrlSet_ComLFO::buttonPressedLFO(int)
{
    writeSwitches(lfoSwitchObservers, m_lfoSwitches, kLFODestinations);
}

void CtrlSet_ComLFO::OnDirty(bool)
{
    updateCaption();
}

void CtrlSet_ComLFO::OnVoiceStored(int, int)
{
    updateCaption();
}

void CtrlSet_ComLFO::OnEditVoiceNameChanged(const QString&, int)
{
    updateCaption();
}

// The exceptions must come after the general call, which covers cOnOffButton1 as well and would
// disable it again.
void CtrlSet_ComLFO::OnEnterCompareMode(bool on)
{
    NS_AddOn::setChildrenEnabled(this, memAPI(), QStringLiteral("COnOffButton"), !on);
    // The user LFO window can be opened to compare it too.
    cOnOffButton1->setEnabled(true);
    commonLFOGraph->setEnabled(true);
    commonLFOGraph->update();
}

void CtrlSet_ComLFO::initComboBoxesFromMemAPI()
{
    NS_LFO::fillPopups(this, memAPI());
}

void CtrlSet_ComLFO::cOnOffButtonUserLFO_clicked()
{
    openUserLFOEditor();
}

void CtrlSet_ComLFO::OnEditBufferLoaded(short, short)
{
    IHalvarVoiceData* voices = document();
    if (!voices || !tempoSyncObserver)
        return;
    // Every observer of the tempo sync takes its value again; nothing goes
    // to the instrument and the edit buffer stays as clean or dirty as it was.
    voices->suppressMIDI(true);
    MidiSuppressGuard guard(voices);
    // Read before the two writes below and put back after them, so that they leave no trace in the
    // dirty state.
    const bool dirty = voices->isEditBufferDirty();
    const int v = tempoSyncObserver->getValue();
    // The first write differs from the current value whatever it is, and the second restores it: 0
    // goes to 1 and back to 0, 3 goes to 0 and back to 3. Writing v alone would be no change.
    tempoSyncObserver->setValue(v == 0 ? 1 : 0);
    tempoSyncObserver->setValue(v);
    voices->setEditBufferDirty(dirty);
    guard.disarm();
    voices->suppressMIDI(false);
}

// This is the slot given to the tempo sync notifier; the three sliders process again without being
// handed a new value.
void CtrlSet_ComLFO::slotEmpty(int)
{
    for (CTextSlider* s : {CCtrlDepth_7_4_2, CCtrlDepth_7_4, CCtrlDepth_LFORandomSpeedDepth})
        s->process(nullptr, 0, 0);
    CCtrlDepth_7_4_2->forceUpdate();
}

void CtrlSet_ComLFO::languageChange()
{
    setWindowTitle(tr("Voice Editor for Halvar Nimbus - Normal -Init Voice - CtrlSet/Common LFO"));
    FormBuilder::applyTexts(this, LFOTables::kComLFO, "CtrlSet_ComLFO");
}

// With a type text of Normal and a shown name of Piano, the untranslated title is "Normal - Piano
// - CtrlSet/ComLFO", followed by * while the edit buffer is dirty. Without voice data the present
// title stays.
void CtrlSet_ComLFO::updateCaption()
{
    IHalvarVoiceData* voices = document();
    if (!voices)
        return;
    int type = 0;
    QString typeText;
    voices->getEditVoiceType(type, typeText);
    QString caption = typeText + QStringLiteral(" - ") + NS_AddOn::shownVoiceName(voices->getEditVoiceName()) +
                      QStringLiteral(" - ") +
                      QCoreApplication::translate("@default", "CtrlSet/ComLFO");
    if (voices->isEditBufferDirty())
        caption += QCoreApplication::translate("@default", "*");
    setWindowTitle(caption);
}
