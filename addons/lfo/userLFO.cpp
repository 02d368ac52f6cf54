/*
 * Builds the fixed-size user LFO window from its control table and lays a step graph over it. The
 * constructor makes controls, texts and graph but binds nothing; a derived class that overrides
 * memAPI() needs connectMemAPI() called once the object is complete. From then on the step-count
 * notifier drives stepsChanged() and the compare-mode signal drives onEnterCompareMode(). The
 * template chooser and the reset button work on the graph through their own slots, without asking
 * for a memory API.
 */
#include "userLFO.h"

#include "LFOForms.h"
#include "LFOTables.h"

#include <AddOnSupport.h>
#include <CDial.h>
#include <COnOffButton.h>
#include <CPopup.h>
#include <CPopupItem.h>
#include <CSimpleNotifier.h>
#include <CTextSlider.h>
#include <CUserLFO.h>
#include <FormBuilder.h>
#include <FormLook.h>
#include <IHalvarVoiceData.h>
#include <IMemAPI.h>
#include <TMemProxy.h>

using FormTable::Item;
using FormTable::Kind;

namespace {

void classDefaults(const Item& item, QWidget* w)
{
    // The casts below are unchecked, so a table item's kind has to match the class of the widget
    // made for it.
    switch (item.kind) {
    case Kind::TextSlider:
        w->setFocusPolicy(Qt::StrongFocus);
        NS_LFO::styleValueField(static_cast<CTextSlider*>(w), true);
        break;
    case Kind::Dial: {
        auto* d = static_cast<CDial*>(w);
        d->setFocusPolicy(Qt::StrongFocus);
        d->setRange(0, 127);
        d->setValue(75);
        d->setFocusColor(FormLook::kFocus);
        d->setNumberToolTip(false);
        d->setTransparent(true);
        break;
    }
    case Kind::Popup:
        // The slope draws its value's text in cyan on black; the template
        // chooser shows its face and keeps the palette it inherits.
        w->setFocusPolicy(Qt::StrongFocus);
        if (item.address)
            FormLook::styleValuePopup(static_cast<CPopup*>(w), FormLook::kValueText);
        else
            FormLook::stylePopup(static_cast<CPopup*>(w));
        break;
    default:
        break;
    }
}

} // namespace

userLFO::userLFO(QWidget* parent, const char* name, Qt::WindowFlags flags) : QWidget(parent, flags)
{
    const QSize size(LFOTables::kUserLFOWidth, LFOTables::kUserLFOHeight);
    NS_LFO::prepareWindow(this, name, "userLFO", size, "halvar_HLV_UserLFO.png");

    FormBuilder b(this, QString::fromLatin1(NS_LFO::kImagePrefix));
    b.setClassDefaults(classDefaults);
    b.build(LFOTables::kUserLFO);
// Each control goes to the builder as a member and its spelling: X(CDial, m_Step2) becomes
// b.take(m_Step2, "m_Step2"), so renaming a member also changes the object name asked for.
#define TAKE(Class, name) b.take(name, #name);
    CORLISS_USERLFO_CONTROLS(TAKE)
#undef TAKE

    languageChange();
    resize(size.expandedTo(minimumSizeHint()));
    connect(templateComboBox, SIGNAL(selectionChanged(int)), this, SLOT(slotTemplateChange(int)));
    connect(ResetButton, SIGNAL(clicked()), this, SLOT(resetDefaults()));
    NS_AddOn::chainFocus(this, LFOTables::kUserLFOTabs);

    userLFOGraph = new CUserLFO(this);
    userLFOGraph->setGeometry(119, 32, 241, 256);
    userLFOGraph->show();
}

userLFO::~userLFO() = default;

IMemAPI* userLFO::memAPI()
{
    return nullptr;
}

void userLFO::languageChange()
{
    setWindowTitle(tr("Halvar ... User LFO"));
    FormBuilder::applyTexts(this, LFOTables::kUserLFO, "userLFO");
    // The order carries meaning: resetDefaults() picks index 2, which counted from 0 is "All 64",
    // so a translation must keep the seven parts in their places.
    templateComboBox->setLabels(tr("Random;All 0;All 64;All 127;Saw Up;Saw Down;Even Step;Odd Step"));
    ResetButton->setText(QString());
}

void userLFO::connectMemAPI()
{
    IMemAPI* api = memAPI();
    if (!api)
        return;
    initComboBoxesFromMemAPI();
    userLFOGraph->connectNotifiers();
    // The leading 2 and 1 are the codes that Qt's SIGNAL and SLOT macros put before a signature.
    api->MAPI_signalSlot("2enterCompareMode(bool)", this, "1onEnterCompareMode(bool)", true);
    if (IHalvarVoiceData* voices = NS_AddOn::voiceData(api))
        onEnterCompareMode(voices->compareMode());
    // One total-step notifier, on the memory API the window has now: the
    // last one would be bound again with the window and count every change
    // twice.
    delete m_stepCount;
    m_stepCount = CSimpleNotifier::Create(*api, this, QStringLiteral("FEkNormalCommonLFO/kNrmComUserWaveTotalStep"), 0,
                                          "1stepsChanged(int)", nullptr, nullptr);
}

void userLFO::onEnterCompareMode(bool compare)
{
    for (const char* cls : {"CTextSlider", "CPullDownMenu", "COnOffButton", "CPopup"})
        NS_AddOn::setChildrenEnabled(this, memAPI(), QString::fromLatin1(cls), !compare);
    userLFOGraph->setEnabled(true);
}

void userLFO::stepsChanged(int)
{
    const QObjectList kids = children();
    for (int i = static_cast<int>(kids.size()) - 1; i >= 0; --i) {
        auto* w = qobject_cast<QWidget*>(kids.at(i));
        if (!w)
            continue;
        // The cast is decided at run time; a child widget that is no TMemProxy gives null and is
        // passed over.
        if (auto* proxy = dynamic_cast<TMemProxy*>(w))
            proxy->setWidgetShowState(w);
    }
    userLFOGraph->setEnabled(true);
}

void userLFO::initComboBoxesFromMemAPI()
{
    if (!memAPI())
        return;
    // The template chooser is skipped because its labels are the fixed texts from
    // languageChange(), not a parameter's values.
    NS_LFO::fillPopups(this, memAPI(), "templateComboBox");
}

void userLFO::slotTemplateChange(int index)
{
    userLFOGraph->setFromTemplate(index);
}

void userLFO::resetDefaults()
{
    userLFOGraph->setFromTemplate(2);
    templateComboBox->setSelection(2);
}
