/*
 * Builds and runs the voice editor window: a stack of three pages, indexed by voice type (0
 * normal, 1 drum, 2 plug-in), made from the form tables and then wired by control name. The
 * constructor makes the form and its connections, and connectMemAPI later binds it to the memory
 * API and the voice document, so that method needs both to be there. From then on
 * OnEditBufferLoaded brings page, names, labels and caption in line with the document. User
 * actions go the other way, either as signals that ask for another editor or as a voice name
 * written to the document. The flags m_nameBusy and m_pluginNaming decide whether a name change
 * may be written.
 */
#include "VoiceEdit.h"

#include "VoiceEditTables.h"

#include <AddOnSupport.h>
#include <CDial.h>
#include <CHotspotLabel.h>
#include <CKeyboard.h>
#include <CNameEditor.h>
#include <COnOffButton.h>
#include <CPixmapSwitcher.h>
#include <CPopup.h>
#include <CPopupItem.h>
#include <CPullDownMenu.h>
#include <CRadioButton.h>
#include <CSimpleNotifier.h>
#include <CTextSlider.h>
#include <FillValueLabels.h>
#include <FormBuilder.h>
#include <IHalvarVoiceData.h>
#include <IMemAPI.h>
#include <IPrefsQuery.h>
#include <NS_Utilities.h>

#include <QCoreApplication>
#include <QFrame>
#include <QPalette>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QToolBar>
#include <QToolButton>

#include <cstring>

using FormTable::Item;
using FormTable::Kind;

namespace {

const char* const kImagePrefix = "/corliss_voiceedit";
const char* const kKeyboardImage = ":/corliss_voiceedit/halvar_keybd.png";
const char* const kNoBoard = "----------";

const QColor kCyan(0, 255, 255);
const QColor kFocus(155, 255, 255);

// Tells whether the item's property string holds the mark as a whole entry between semicolons. In
// "focus=strong;hidden" the mark "hidden" is found, but "focus" is not, because the entry is
// "focus=strong". An item without properties has no marks.
bool hasMark(const Item& item, const char* mark)
{
    if (!item.props)
        return false;
    const QString all = QString::fromLatin1(item.props);
    for (const QString& p : all.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        if (p.trimmed() == QLatin1String(mark))
            return true;
    return false;
}

// Dark control faces with cyan text: pop-ups, text sliders, labels and
// name editors.
void darkFace(QWidget* w)
{
    QPalette pal = w->palette();
    for (auto role : {QPalette::Window, QPalette::Base, QPalette::Button})
        pal.setColor(role, Qt::black);
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        pal.setColor(role, kCyan);
    w->setPalette(pal);
}

void arialFont(QWidget* w)
{
    QFont f = w->font();
    f.setFamily(QStringLiteral("Arial"));
    w->setFont(f);
}

// The design properties every control of a class gets before its own.
void classDefaults(const Item& item, QWidget* w)
{
    const QPixmap knob = FormBuilder::image(QString::fromLatin1(kImagePrefix), QStringLiteral("halvar_knob1states.png"));
    switch (item.kind) {
    case Kind::Dial: {
        auto* d = static_cast<CDial*>(w);
        d->setRange(0, 127);
        d->setPageStep(10);
        d->setTableId(0);
        d->setnSubImages(29);
        d->setCombinedImage(knob);
        d->setFocusColor(kFocus);
        d->setTransparent(true);
        d->setNumberToolTip(true);
        d->setFocusPolicy(Qt::StrongFocus);
        d->setCursor(Qt::PointingHandCursor);
        // The mark lets a single dial opt out of Arial from its table entry. The other classes
        // here have no such exception.
        if (!hasMark(item, "defaultFont"))
            arialFont(d);
        break;
    }
    case Kind::OnOffButton: {
        auto* b = static_cast<COnOffButton*>(w);
        b->setnSubImages(3);
        b->setFocusColor(kCyan);
        b->setCursor(Qt::PointingHandCursor);
        break;
    }
    case Kind::Popup: {
        auto* p = static_cast<CPopup*>(w);
        p->setFocusPolicy(Qt::StrongFocus);
        p->setFocusColor(kFocus);
        p->setButtonTextColor(kCyan);
        p->setGrouping(false);
        p->setEnableFocusRect(true);
        p->setGreyOnDisable(true);
        p->setColumnsCount(1);
        p->setLabelSizeToContents(true);
        p->setCursor(Qt::PointingHandCursor);
        darkFace(p);
        arialFont(p);
        break;
    }
    case Kind::TextSlider: {
        auto* s = static_cast<CTextSlider*>(w);
        s->setFocusPolicy(Qt::StrongFocus);
        s->setRangeDiv(1);
        s->setTableId(0);
        s->setUseTableId(true);
        s->setClickStepping(true);
        s->setEnableFocusRect(true);
        s->setGreyOnDisable(true);
        darkFace(s);
        arialFont(s);
        break;
    }
    case Kind::RadioButton: {
        auto* r = static_cast<CRadioButton*>(w);
        r->setFocusPolicy(Qt::StrongFocus);
        r->setnSubImages(3);
        r->setCursor(Qt::PointingHandCursor);
        break;
    }
    case Kind::HotspotLabel: {
        auto* h = static_cast<CHotspotLabel*>(w);
        h->setHotSpot(QRect(0, 0, 82, 34));
        h->setFocusColor(kFocus);
        h->setInverseColorOnFocus(true);
        h->setGreyOnDisable(true);
        h->setCursor(Qt::PointingHandCursor);
        darkFace(h);
        break;
    }
    case Kind::NameEditor: {
        auto* n = static_cast<CNameEditor*>(w);
        n->setMaxLength(NS_AddOn::kVoiceNameLength);
        n->setFrame(false);
        n->setCursor(Qt::PointingHandCursor);
        darkFace(n);
        arialFont(n);
        break;
    }
    default: break;
    }
}

// Lets callers pass the result of child() straight in: a control missing from the form is skipped.
// Control must have a setLabels member, which is why fillPageLabels treats CPullDownMenu on its
// own.
template <class Control>
void fillLabelsOf(IMemAPI* memAPI, Control* control)
{
    if (control)
        fillValueLabels(memAPI, control, &Control::setLabels);
}

} // namespace

// The order matters. buildForm creates the builder that child() looks controls up in,
// languageChange puts texts on controls that must already exist, and init comes last because it
// adds keyboards to finished pages. Equal minimum and maximum sizes keep the window from being
// resized.
VoiceEdit::VoiceEdit(QWidget* parent, const char* name, Qt::WindowFlags flags) : QWidget(parent, flags)
{
    setObjectName(QString::fromLatin1(name ? name : "VoiceEdit"));
    setMinimumSize(VoiceEditTables::kWidth, VoiceEditTables::kHeight);
    setMaximumSize(VoiceEditTables::kWidth, VoiceEditTables::kHeight);
    buildForm();
    languageChange();
    resize(QSize(VoiceEditTables::kWidth, VoiceEditTables::kHeight).expandedTo(minimumSizeHint()));

    // Pairs a routing radio button with the lamp that mirrors it. The radio drives the lamp
    // through toggled, and a click on the lamp goes back through lampClicked. A pair with either
    // half missing from the form is left unconnected.
    auto lamps = [this](int element, char side) {
        const QString radio = QStringLiteral("el%1_ef%2_btnNormal").arg(element).arg(QChar::fromLatin1(side));
        // Radio names carry the side as a capital and lamp names as a small letter. Setting bit
        // 0x20 turns 'A' (0x41) into 'a' (0x61), so element 2 side A pairs el2_efA_btnNormal with
        // el2_efa_lightNormal.
        const QString lamp =
            QStringLiteral("el%1_ef%2_lightNormal").arg(element).arg(QChar::fromLatin1(char(side | 0x20)));
        auto* r = m_builder->get<CRadioButton>(radio);
        auto* l = m_builder->get<COnOffButton>(lamp);
        if (!r || !l)
            return;
        connect(r, &QAbstractButton::toggled, l, &QAbstractButton::setChecked);
        connect(l, &QAbstractButton::clicked, this, [this, r, l] { lampClicked(r, l); });
    };
    lamps(1, 'A');
    // The slot name is put together at run time, so the leading "1" that the SLOT macro would add
    // is written by hand. Without it Qt does not take the string for a slot. The four slots must
    // keep the numbered names, since a wrong one shows up only as a warning at run time.
    for (int e = 1; e <= 4; ++e)
        connect(child<COnOffButton>(qPrintable(QStringLiteral("butt_normal_elt_%1").arg(e))), SIGNAL(clicked()), this,
                qPrintable(QStringLiteral("1butt_normal_elt_%1_clicked()").arg(e)));
    connect(child<COnOffButton>("cOnOffButtonElmDetailPlugin"), SIGNAL(clicked()), this,
            SLOT(butt_plugin_details_clicked()));
    connect(child<COnOffButton>("cOnOffButtonNativeParamPlugin"), SIGNAL(clicked()), this,
            SLOT(butt_native_param_clicked()));
    lamps(1, 'B');
    for (int e = 2; e <= 4; ++e) {
        lamps(e, 'A');
        lamps(e, 'B');
    }
    connect(child<CPopup>("routingSelectNormal"), SIGNAL(selectionChanged(int)), this,
            SLOT(routingSelectNormal_valueChanged(int)));
    connect(child<CPopup>("routingSelectDrum"), SIGNAL(selectionChanged(int)), this,
            SLOT(routingSelectDrum_valueChanged(int)));
    connect(child<CPopup>("routingSelectPlugin"), SIGNAL(selectionChanged(int)), this,
            SLOT(routingSelectPlugin_valueChanged(int)));
    // Array positions match the voice types used by nameEditor. Typing fires textChanged, which
    // does no more than swap yen signs; the name is checked and written to the document when
    // acceptEdit arrives, and abortEdit puts the document's name back.
    const char* editors[3] = {"cNameEditorNormal", "cNameEditorDrum", "cNameEditorPlugin"};
    for (const char* e : editors)
        connect(child<CNameEditor>(e), SIGNAL(acceptEdit()), this, SLOT(cNameEditor_textChanged()));
    connect(child<CNameEditor>(editors[0]), SIGNAL(textChanged(QString)), this,
            SLOT(OnNameEditorNormalTextChanged(QString)));
    connect(child<CNameEditor>(editors[1]), SIGNAL(textChanged(QString)), this,
            SLOT(OnNameEditorDrumTextChanged(QString)));
    connect(child<CNameEditor>(editors[2]), SIGNAL(textChanged(QString)), this,
            SLOT(OnNameEditorPluginTextChanged(QString)));
    for (const char* e : editors)
        connect(child<CNameEditor>(e), SIGNAL(abortEdit()), this, SLOT(cNameEditor_abortChanged()));
    for (const char* h : {"cHotspotLabelArpeggioBankTypeNormal", "cHotspotLabelArpeggioBankTypeDrum",
                          "cHotspotLabelArpeggioBankTypePlugin"})
        connect(child<CHotspotLabel>(h), SIGNAL(hotspotClicked()), this,
                SLOT(cHotspotLabelArpeggioBankType_hotspotClicked()));
    connect(child<CHotspotLabel>("cHotspotLabelAuditionPhraseNormal"), SIGNAL(hotspotClicked()), this,
            SLOT(cHotspotLabelAuditionPhraseNormal_hotspotClicked()));
    connect(child<CHotspotLabel>("cHotspotLabelAuditionPhraseDrum"), SIGNAL(hotspotClicked()), this,
            SLOT(cHotspotLabelAuditionPhraseDrum_hotspotClicked()));
    connect(child<CHotspotLabel>("cHotspotLabelAuditionPhrasePlugin"), SIGNAL(hotspotClicked()), this,
            SLOT(cHotspotLabelAuditionPhrasePlugin_hotspotClicked()));
    connect(child<CPopup>("cPluginBoardName"), SIGNAL(selectionChanged(int)), this, SLOT(PlugBoardChanged(int)));
    connect(child<CPopup>("cPlugVoice"), SIGNAL(selectionChanged(int)), this, SLOT(PlugVoiceChanged(int)));
    connect(child<CPopup>("cPlugLSB"), SIGNAL(selectionChanged(int)), this, SLOT(PlugLSBChanged(int)));
    connect(child<CPopup>("cPlugMSB"), SIGNAL(selectionChanged(int)), this, SLOT(PlugMSBChanged(int)));
    connect(child<COnOffButton>("cOnOffButtonKeyDrum"), SIGNAL(clicked()), this, SLOT(cOnOffButtonKeyDrum_clicked()));
    connect(child<COnOffButton>("cOnOffButtonCtrlDrum"), SIGNAL(clicked()), this,
            SLOT(cOnOffButtonCtrlDrum_clicked()));
    connect(child<COnOffButton>("cOnOffButtonCtrlPlugin"), SIGNAL(clicked()), this,
            SLOT(cOnOffButtonCtrlPlugin_clicked()));

    init();
}

VoiceEdit::~VoiceEdit()
{
    destroy();
}

// Builds the stack first and then the three pages. The class defaults and the custom factory must
// be set before the first build call, since the stack itself comes from the factory.
void VoiceEdit::buildForm()
{
    m_builder = std::make_unique<FormBuilder>(this, QString::fromLatin1(kImagePrefix));
    m_builder->setClassDefaults(classDefaults);
    // Catches the one item named "widgetStack" and keeps its pointer in m_stack, which page
    // switching, keyboards and label filling rely on. If that name changes in the table, m_stack
    // is not set here.
    m_builder->setCustomFactory([this](const Item& item, QWidget* parent) -> QWidget* {
        if (std::strcmp(item.name, "widgetStack") != 0)
            return nullptr;
        m_stack = new QStackedWidget(parent);
        return m_stack;
    });
    m_builder->build(VoiceEditTables::kStack);
    for (const auto* table : {&VoiceEditTables::kNormalPage[0], &VoiceEditTables::kDrumPage[0],
                              &VoiceEditTables::kPluginPage[0]}) {
        // The loop holds plain pointers, which have lost the array lengths, so the length is found
        // again by comparing the pointer with each table. A fourth table would need its own branch
        // here, or it would be given the plug-in page's length.
        const std::size_t n = table == VoiceEditTables::kNormalPage ? std::size(VoiceEditTables::kNormalPage)
                              : table == VoiceEditTables::kDrumPage ? std::size(VoiceEditTables::kDrumPage)
                                                                    : std::size(VoiceEditTables::kPluginPage);
        m_builder->build(table, n);
        for (std::size_t i = 0; i < n; ++i) {
            const Item& item = table[i];
            // The wide effect-type lists: seven columns of fixed labels.
            if (item.kind == Kind::Popup && hasMark(item, "grid")) {
                if (auto* p = m_builder->get<CPopup>(QString::fromLatin1(item.name))) {
                    p->setLabelSizeToContents(false);
                    p->setLabelSize(QSize(77, 18));
                }
            }
        }
    }
}

// Looks a control up by its table name and type; callers must be ready for null. It goes through
// m_builder, so it can be used only after buildForm has created it. As the body stands in this
// source file, other source files cannot instantiate it for new types.
template <class T>
T* VoiceEdit::child(const char* name) const
{
    return m_builder->get<T>(QString::fromLatin1(name));
}

// Fetched anew on each call rather than stored, so a change of memory API needs no update here.
// Callers test for null, which is what they meet before the window is bound.
IHalvarVoiceData* VoiceEdit::document()
{
    return NS_AddOn::voiceData(memAPI());
}

CNameEditor* VoiceEdit::nameEditor(int type) const
{
    switch (type) {
    case 0: return child<CNameEditor>("cNameEditorNormal");
    case 1: return child<CNameEditor>("cNameEditorDrum");
    case 2: return child<CNameEditor>("cNameEditorPlugin");
    default: return nullptr;
    }
}

// Asks the memory API how a value reads for the parameter a control or notifier is bound to. The
// address comes from the TMemProxy side of the object, reached by a cross cast; a null object, one
// without that base or a missing API gives an empty string. The value is passed in, so it need not
// be the current one.
QString VoiceEdit::valueTextOf(const QObject* control, int value)
{
    const auto* proxy = dynamic_cast<const TMemProxy*>(control);
    IMemAPI* api = memAPI();
    QString text;
    if (!proxy || !api)
        return text;
    api->MAPI_valueText(static_cast<short>(proxy->middle() + proxy->channelBase()), 0, &text, nullptr, value, 0,
                        static_cast<short>(proxy->high()), static_cast<short>(proxy->low()));
    return text;
}

// The title set here is a placeholder: updateCaption replaces it when the window is shown. The
// three tables are walked again so that each page's texts are translated in the same "VoiceEdit"
// context.
void VoiceEdit::languageChange()
{
    setWindowTitle(QCoreApplication::translate("VoiceEdit", "Form1"));
    FormBuilder::applyTexts(this, VoiceEditTables::kNormalPage, "VoiceEdit");
    FormBuilder::applyTexts(this, VoiceEditTables::kDrumPage, "VoiceEdit");
    FormBuilder::applyTexts(this, VoiceEditTables::kPluginPage, "VoiceEdit");
}

// Sets the starting state and finishes what the tables cannot express: keyboards, controls taken
// out of view, detail signals and the focus chain. Type 0 matches the first page of a new stack,
// so OnEditBufferLoaded can skip the switch for a normal voice.
void VoiceEdit::init()
{
    m_voiceType = 0;
    m_boardSelectionStale = true;
    m_boardSelection = -1;
    m_pluginNaming = true;
    m_nameBusy = false;
    for (QString& n : m_acceptedNames)
        n.clear();
    if (auto* p = child<CPopup>("cPlugMSB"))
        p->setSorted(true);
    if (auto* p = child<CPopup>("cPlugLSB"))
        p->setSorted(true);

    // One keyboard per page, on the page's frame.
    for (int page = 0; page < 3; ++page) {
        QWidget* w = m_stack ? m_stack->widget(page) : nullptr;
        QFrame* frame = nullptr;
        // The frame is found by position: it must be the first child created on its page. A page
        // that breaks this ends init here, and everything below, from the hidden controls to the
        // detail signals and the focus chain, is then not set up.
        if (w && !w->children().isEmpty())
            frame = qobject_cast<QFrame*>(w->children().first());
        if (!frame)
            return;
        auto* keyboard = new CKeyboard(frame, kKeyboardImage, nullptr);
        keyboard->setGeometry(8, 375, 520, 46);
        keyboard->show();
        connect(keyboard, &CKeyboard::keyOn, this, &VoiceEdit::kbdOn);
        connect(keyboard, &CKeyboard::keyOff, this, &VoiceEdit::kbdOff);
    }

    for (const char* name : {"cTextSliderAuditionNoteShiftNormal", "cTextSliderAuditionVelShiftNormal",
                             "cTextSliderAuditionNoteShiftDrum", "cTextSliderAuditionVelShiftDrum",
                             "cTextSliderAuditionNoteShiftPlugin", "cTextSliderAuditionVelShiftPlugin"}) {
        // These sliders are still built from the tables, so they have to be hidden here and have
        // their parameter address replaced by an empty one. The pop-ups further down get the same
        // treatment.
        if (auto* s = child<CTextSlider>(name)) {
            s->setNamedAddress(QString());
            s->hide();
        }
    }
    for (const char* name : {"cHotspotLabelAuditionPhraseNormal", "cHotspotLabelAuditionPhraseDrum",
                             "cHotspotLabelAuditionPhrasePlugin"})
        if (auto* h = child<CHotspotLabel>(name))
            h->hide();
    for (const char* name : {"cPullDownMenuNrmComARPBank", "cPullDownMenuDrmComARPBank", "cPullDownMenuPlgComARPBank",
                             "cPullDownMenuNrmComQEDPortamentoMode"}) {
        if (auto* p = child<CPopup>(name)) {
            p->hide();
            p->setNamedAddress(QString());
        }
    }

    // Each button's click is passed on as a signal of this window, signal to signal, with no slot
    // between. The two Ctrl buttons of the drum and plug-in pages also have a slot connected in
    // the constructor, so one click there emits both signals, the constructor's first.
    const struct {
        const char* button;
        const char* signal;
    } details[] = {
        {"cOnOffButtonPortaDetailNormal", SIGNAL(normalDetailPortaClick())},
        {"cOnOffButtonArpDetailNormal", SIGNAL(normalDetailArpegClick())},
        {"cOnOffButtonInsEffADetailNormal", SIGNAL(normalDetailInsEffAClick())},
        {"cOnOffButtonInsEffBDetailNormal", SIGNAL(normalDetailInsEffBClick())},
        {"cOnOffButtonReverbDetailNormal", SIGNAL(normalDetailReverbClick())},
        {"cOnOffButtonChorusDetailNormal", SIGNAL(normalDetailChorusClick())},
        {"cOnOffButtonCtrlNormal", SIGNAL(normalDetailCtrlSetClick())},
        {"cOnOffButtonArpDetailPlugin", SIGNAL(pluginDetailArpegClick())},
        {"cOnOffButtonInsEffADetailPlugin", SIGNAL(pluginDetailInsEffAClick())},
        {"cOnOffButtonInsEffBDetailPlugin", SIGNAL(pluginDetailInsEffBClick())},
        {"cOnOffButtonReverbDetailPlugin", SIGNAL(pluginDetailReverbClick())},
        {"cOnOffButtonChorusDetailPlugin", SIGNAL(pluginDetailChorusClick())},
        {"cOnOffButtonCtrlPlugin", SIGNAL(pluginDetailCtrlSetClick())},
        {"cOnOffButtonArpDetailDrum", SIGNAL(drumDetailArpegClick())},
        {"cOnOffButtonInsEffADetailDrum", SIGNAL(drumDetailInsEffAClick())},
        {"cOnOffButtonInsEffBDetailDrum", SIGNAL(drumDetailInsEffBClick())},
        {"cOnOffButtonReverbDetailDrum", SIGNAL(drumDetailReverbClick())},
        {"cOnOffButtonChorusDetailDrum", SIGNAL(drumDetailChorusClick())},
        {"cOnOffButtonCtrlDrum", SIGNAL(drumDetailCtrlSetClick())},
    };
    for (const auto& d : details)
        if (auto* b = child<COnOffButton>(d.button))
            connect(b, SIGNAL(clicked()), this, d.signal);

    for (int e = 1; e <= 4; ++e)
        for (char side : {'a', 'b'})
            if (auto* lamp = child<COnOffButton>(
                    qPrintable(QStringLiteral("el%1_ef%2_lightNormal").arg(e).arg(QChar::fromLatin1(side)))))
                lamp->setFocusPolicy(Qt::NoFocus);

    // The focus chain runs through the pages in table order.
    QList<QWidget*> chain;
    for (const auto& [table, n] :
         {std::pair{&VoiceEditTables::kNormalPage[0], std::size(VoiceEditTables::kNormalPage)},
          std::pair{&VoiceEditTables::kDrumPage[0], std::size(VoiceEditTables::kDrumPage)},
          std::pair{&VoiceEditTables::kPluginPage[0], std::size(VoiceEditTables::kPluginPage)}}) {
        for (std::size_t i = 0; i < n; ++i) {
            const Item& item = table[i];
            // Captions, pages, frames and groups are not places to stop with the Tab key. The
            // continue inside the switch moves on to the next table item, while break only leaves
            // the switch. Moving an item in its table therefore moves it in the tab order too.
            switch (item.kind) {
            case Kind::Caption:
            case Kind::Page:
            case Kind::Frame:
            case Kind::ButtonGroup: continue;
            default: break;
            }
            if (hasMark(item, "nostop"))
                continue;
            chain << m_builder->widget(QString::fromLatin1(item.name));
        }
    }
    NS_AddOn::chainFocus(chain);

    for (const char* name : {"cHotspotLabelArpeggioBankTypeNormal", "cHotspotLabelAuditionPhraseNormal",
                             "cHotspotLabelArpeggioBankTypeDrum", "cHotspotLabelAuditionPhraseDrum",
                             "cHotspotLabelArpeggioBankTypePlugin", "cHotspotLabelAuditionPhrasePlugin"})
        if (auto* h = child<CHotspotLabel>(name))
            h->setHotButtons(0x01 | 0x02);
}

// The click has already flipped the lamp by the time this runs. With radio and lamp both on, the
// lamp goes off, the radio's group refuses to let it go off, and no toggled signal follows to
// correct the lamp.
void VoiceEdit::lampClicked(CRadioButton* radio, COnOffButton* lamp)
{
    radio->toggle();
    // An exclusive group keeps its button on, so a lit lamp clicked must
    // light again rather than fall out of step with it.
    lamp->setChecked(radio->isChecked());
}

// Binds the window to the memory API and the voice document, and does nothing while either is
// missing. The notifiers have to exist before the direct calls at the end, which read them to fill
// the window for the first time.
void VoiceEdit::connectMemAPI()
{
    IMemAPI* api = memAPI();
    IHalvarVoiceData* doc = document();
    if (!api || !doc)
        return;

    // Creates a notifier that calls the given slot when the parameter at the address changes.
    // Those given slotEmpty are there for their value: OnEditBufferLoaded reads the plug-in board
    // type and the subcategories through them.
    auto make = [this, api](const char* address, const char* slot) {
        auto* n = new CSimpleNotifier(this, nullptr);
        return CSimpleNotifier::Create(*api, this, QString::fromLatin1(address), 0, slot, n, nullptr);
    };
    m_microTuningRoot = make("00kNormalCommon/kNrmComMicroTuningRoot", SLOT(slotEmpty(int)));
    m_subCategory[0] = make("00kNormalCommonExtra/kNrmComVoiceSubCategory", SLOT(slotEmpty(int)));
    m_subCategory[1] = make("00kDrumCommonExtra/kDrmComVoiceSubCategory", SLOT(slotEmpty(int)));
    m_subCategory[2] = make("00kPluginCommonExtra/kPlgComVoiceSubCategory", SLOT(slotEmpty(int)));
    m_mainCategory[0] = make("00kNormalCommonExtra/kNrmComVoiceMainCategory", SLOT(voiceCategoryChangedNormal(int)));
    m_mainCategory[1] = make("00kDrumCommonExtra/kDrmComVoiceMainCategory", SLOT(voiceCategoryChangedDrum(int)));
    m_mainCategory[2] = make("00kPluginCommonExtra/kPlgComVoiceMainCategory", SLOT(voiceCategoryChangedPlugin(int)));
    m_arpType[0] = make("00kNormalCommonExtra/kNrmComARPType", SLOT(arpChangedNormal(int)));
    m_arpType[1] = make("00kDrumCommonExtra/kDrmComARPType", SLOT(arpChangedDrum(int)));
    m_arpType[2] = make("00kPluginCommonExtra/kPlgComARPType", SLOT(arpChangedPlugin(int)));
    m_microTuningScale = make("00kNormalCommon/kNrmComMicroTuningScale", SLOT(microTuningScaleChanged(int)));
    m_boardType = CSimpleNotifier::Create(*api, this, QStringLiteral("00kPluginNative/kPlgNtvPluginBoardType"), 0,
                                          SLOT(slotEmpty(int)), nullptr, nullptr);

    api->MAPI_signalSlot(SIGNAL(enterCompareMode(bool)), this, SLOT(OnEnterCompareMode(bool)), true);
    api->MAPI_signalSlot(SIGNAL(onDirty(bool)), this, SLOT(OnDirty(bool)), true);
    api->MAPI_signalSlot(SIGNAL(voiceStored(int, int)), this, SLOT(OnVoiceStored(int, int)), true);
    api->MAPI_signalSlot(SIGNAL(editBufferLoaded(short, short)), this, SLOT(OnEditBufferLoaded(short, short)), true);
    doc->ObserveEditVoiceName();
    api->MAPI_signalSlot(SIGNAL(editVoiceNameChanged(const QString&, int)), this,
                         SLOT(OnEditVoiceNameChanged(const QString&, int)), true);

    // With no validator the fields take any character. The ASCII rule is applied when the edit is
    // accepted, in cNameEditor_textChanged, where the user can be told about it.
    for (int type = 0; type < 3; ++type)
        if (CNameEditor* e = nameEditor(type))
            e->setValidator(nullptr);

    // Notifiers report changes only: the arpeggio labels show the bound
    // voice's types at once.
    arpChangedNormal(0);
    arpChangedDrum(0);
    arpChangedPlugin(0);

    // Neither argument is -2, so this first load also sets up the plug-in board data.
    OnEditBufferLoaded(-1, -1);
    // Must follow the load above, which turns m_pluginNaming off. This call sets it again from the
    // compare mode; in the reverse order the plug-in voice pop-up could not rename the voice.
    OnEnterCompareMode(doc->compareMode());
}

// Brings the whole window in line with a newly loaded edit buffer. The steps write parameter
// values, so MIDI output is held back from start to end and the dirty flag is saved first and put
// back last. A return added between the two suppressMIDI calls would leave MIDI output held back.
void VoiceEdit::OnEditBufferLoaded(short bank, short number)
{
    IHalvarVoiceData* doc = document();
    if (!memAPI() || !doc)
        return;
    int type = 0;
    QString typeText;
    doc->getEditVoiceType(type, typeText);
    doc->suppressMIDI(true);
    if (type != m_voiceType) {
        m_voiceType = type;
        if (m_stack)
            m_stack->setCurrentIndex(type);
    }
    const bool dirty = doc->isEditBufferDirty();
    // A bank or number of -2 marks a load that keeps the plug-in board data as it is; any other
    // pair reads it anew.
    if (bank != -2 && number != -2)
        doc->initPluginBoardData();
    // The parameter counts boards from 1 and uses 0 for none, while the document counts from 0. A
    // value of 1 selects board 0, and a value of 0, or a missing notifier, gives -1.
    doc->selectPluginBoard((m_boardType ? m_boardType->getValue() : 0) - 1, false);

    if (CNameEditor* editor = nameEditor(m_voiceType)) {
        const QString name = doc->getEditVoiceName();
        editor->setText(NS_AddOn::shownVoiceName(name));
        // Keeps the name as the document holds it, not the form shown in the field. This is what
        // cNameEditor_textChanged goes back to when it turns an entry down.
        m_acceptedNames[m_voiceType] = name;
    }

    // Notifiers report changes only, so writing the same value again would not run their slots. A
    // different value goes first: 5 is written as 0 and then 5, and 0 as 1 and then 0. The slots
    // then refresh the subcategory labels, the category picture and the micro tuning root labels,
    // and the parameter ends where it began.
    auto retrigger = [](CSimpleNotifier* n, int value) {
        if (!n)
            return;
        n->setValue(value == 0 ? 1 : 0);
        n->setValue(value);
    };
    if (m_voiceType >= 0 && m_voiceType < 3) {
        CSimpleNotifier* main = m_mainCategory[m_voiceType];
        CSimpleNotifier* sub = m_subCategory[m_voiceType];
        // Both values are read before either is written. Should writing the main category disturb
        // the subcategory, the second retrigger still ends on the value that the buffer was loaded
        // with.
        const int mainValue = main ? main->getValue() : 0;
        const int subValue = sub ? sub->getValue() : 0;
        retrigger(main, mainValue);
        retrigger(sub, subValue);
    }
    if (m_microTuningScale)
        retrigger(m_microTuningScale, m_microTuningScale->getValue());

    // From here PlugVoiceChanged leaves the voice name alone, until OnEnterCompareMode(false)
    // allows it again. A loaded voice thus keeps its stored name while its plug-in labels are
    // refreshed.
    m_pluginNaming = false;
    fillPageLabels(m_voiceType);
    doc->setEditBufferDirty(dirty);
    updateWindowState();
    doc->suppressMIDI(false);
}

// While comparing, names are read-only and grey, and the hotspot labels and lamps are disabled.
// m_pluginNaming follows the same switch, so a change of plug-in voice does not rename anything
// during a comparison.
void VoiceEdit::OnEnterCompareMode(bool on)
{
    NS_AddOn::setChildrenEnabled(this, memAPI(), QStringLiteral("CHotspotLabel"), !on);
    for (int type = 0; type < 3; ++type) {
        CNameEditor* e = nameEditor(type);
        if (!e)
            continue;
        e->setReadOnly(on);
        QPalette pal = e->palette();
        pal.setColor(QPalette::Text, on ? QColor(128, 128, 128) : kCyan);
        e->setPalette(pal);
    }
    for (int e = 1; e <= 4; ++e)
        for (char side : {'a', 'b'})
            if (auto* lamp = child<COnOffButton>(
                    qPrintable(QStringLiteral("el%1_ef%2_lightNormal").arg(e).arg(QChar::fromLatin1(side)))))
                lamp->setEnabled(!on);
    m_pluginNaming = !on;
}

// Puts the title together from the document's state, for example "Normal - Piano - Common", with
// "*" at the end while the edit buffer has unsaved changes. Type and name are read from the
// document, so the title does not depend on what is being typed in the field.
void VoiceEdit::updateCaption()
{
    IHalvarVoiceData* doc = document();
    if (!doc)
        return;
    int type = 0;
    QString typeText;
    doc->getEditVoiceType(type, typeText);
    const QString name = NS_AddOn::shownVoiceName(doc->getEditVoiceName());
    QString caption = typeText + QStringLiteral(" - ") + name + QStringLiteral(" - ") +
                      QCoreApplication::translate("VoiceEdit", "Common");
    if (doc->isEditBufferDirty())
        caption += QCoreApplication::translate("VoiceEdit", "*");
    setWindowTitle(caption);
}

void VoiceEdit::updateWindowState()
{
    updateCaption();
    if (QToolBar* bar = toolbar()) {
        for (const char* name : {"StoreButton", "CompareButton"})
            if (auto* b = bar->findChild<QToolButton*>(QString::fromLatin1(name)))
                b->show();
    }
}

void VoiceEdit::showEvent(QShowEvent* e)
{
    updateWindowState();
    QWidget::showEvent(e);
}

// Fills the labels of one page only. The other pages wait until OnEditBufferLoaded switches to
// them and calls this with their type. The search goes through all levels below the page, so
// controls inside its frame are found as well.
void VoiceEdit::fillPageLabels(int page)
{
    IMemAPI* api = memAPI();
    QWidget* w = m_stack ? m_stack->widget(page) : nullptr;
    if (!api || !w)
        return;
    for (CPopup* p : w->findChildren<CPopup*>())
        fillLabelsOf(api, p);
    for (CPullDownMenu* m : w->findChildren<CPullDownMenu*>())
        fillValueLabels(api, m, &CPullDownMenu::setMenuItemList);
}

// Applies the name of the plug-in voice now in the buffer. It is called after a board or bank
// change, when the same voice number can stand for another voice and the voice pop-up itself need
// not report a change.
void VoiceEdit::refreshPluginVoiceName()
{
    auto* voice = child<CPopup>("cPlugVoice");
    IMemAPI* api = memAPI();
    if (!voice || !api)
        return;
    const int value = api->MAPI_getValue(voice->high(), voice->low(), voice->middle(), 0, nullptr);
    if (m_pluginNaming)
        PlugVoiceChanged(value);
}

// Replaces each yen sign (U+00A5), which is not ASCII, with a backslash, which is, so the name is
// not refused for it later. Setting the text fires textChanged once more; that second pass finds
// no yen sign and returns, which ends the loop.
void VoiceEdit::replaceYenSign(CNameEditor* editor, const QString& text)
{
    if (!editor || !text.contains(QChar(0x00A5)))
        return;
    QString replaced = text;
    replaced.replace(QChar(0x00A5), QLatin1Char('\\'));
    editor->setText(replaced);
}

void VoiceEdit::updateArpTypeLabel(CSimpleNotifier* notifier, CHotspotLabel* label)
{
    if (!memAPI() || !notifier || !label)
        return;
    // Two value ranges have a label. 0 to 1786 are presets, named by the memory API; 8192 to 8447
    // are user types, numbered from 1, so 8192 shows "User 1" and 8447 shows "User 256". Any other
    // value clears the label.
    const int v = notifier->getValue();
    QString text;
    if (v >= 0 && v <= 1786)
        text = QStringLiteral("Preset\n") + valueTextOf(notifier, v);
    else if (v >= 8192 && v <= 8447)
        text = QStringLiteral("User\n") + QStringLiteral("User ") + QString::number(v - 8191);
    label->setText(text);
}

void VoiceEdit::slotEmpty(int) {}

// The subcategory names belong to the main category, so a new main category needs the list filled
// again. The value also serves directly as the index of the category picture. The drum and plug-in
// versions work alike on their own pages.
void VoiceEdit::voiceCategoryChangedNormal(int value)
{
    fillLabelsOf(memAPI(), child<CPopup>("CPullDownMenuNormalSubCat"));
    if (auto* p = child<CPixmapSwitcher>("cVoiceCategoryPixmapNormal"))
        p->setCurrentImage(value);
}

void VoiceEdit::voiceCategoryChangedDrum(int value)
{
    fillLabelsOf(memAPI(), child<CPopup>("CPullDownMenuDrumSubCat"));
    if (auto* p = child<CPixmapSwitcher>("cVoiceCategoryPixmapDrum"))
        p->setCurrentImage(value);
}

void VoiceEdit::voiceCategoryChangedPlugin(int value)
{
    fillLabelsOf(memAPI(), child<CPopup>("CPullDownMenuPluginSubCat"));
    if (auto* p = child<CPixmapSwitcher>("cVoiceCategoryPixmapPlugin"))
        p->setCurrentImage(value);
}

void VoiceEdit::microTuningScaleChanged(int)
{
    fillLabelsOf(memAPI(), child<CPopup>("cPullDownMenuMicroTuningRootNormal"));
}

// The type comes with the signal and picks the field, so a name can be updated on a page that is
// not showing. The caption is read back from the document and always describes the voice being
// edited.
void VoiceEdit::OnEditVoiceNameChanged(const QString& name, int type)
{
    if (CNameEditor* e = nameEditor(type))
        e->setText(NS_AddOn::shownVoiceName(name));
    updateCaption();
}

void VoiceEdit::arpChangedNormal(int)
{
    updateArpTypeLabel(m_arpType[0], child<CHotspotLabel>("cHotspotLabelArpeggioBankTypeNormal"));
}

void VoiceEdit::arpChangedDrum(int)
{
    updateArpTypeLabel(m_arpType[1], child<CHotspotLabel>("cHotspotLabelArpeggioBankTypeDrum"));
}

void VoiceEdit::arpChangedPlugin(int)
{
    updateArpTypeLabel(m_arpType[2], child<CHotspotLabel>("cHotspotLabelArpeggioBankTypePlugin"));
}

// Throws away what was typed by showing the document's name again. Nothing is written to the
// document.
void VoiceEdit::cNameEditor_abortChanged()
{
    IHalvarVoiceData* doc = document();
    if (!doc)
        return;
    QString typeText;
    doc->getEditVoiceType(m_voiceType, typeText);
    if (CNameEditor* e = nameEditor(m_voiceType))
        e->setText(NS_AddOn::shownVoiceName(doc->getEditVoiceName()));
}

// Runs when an edit is accepted, and also from PlugVoiceChanged after it has filled the field. An
// unchanged name is only remembered, a name with characters outside ASCII is refused with a
// warning, and any other is stored in the document.
void VoiceEdit::cNameEditor_textChanged()
{
    if (!NS_Utilities::mainThreadRunning() || m_nameBusy)
        return;
    IHalvarVoiceData* doc = document();
    if (!doc)
        return;
    CNameEditor* editor = nameEditor(m_voiceType);
    if (!editor)
        return;
    // Blocks a second run while this one is busy, for instance when the warning or the setText
    // below leads to another accepted edit. Each way out must clear it again, except when the
    // window itself is gone.
    m_nameBusy = true;
    // The window may be destroyed while the warning is up, so members must not be touched
    // afterwards without checking this pointer. The type is copied for a similar reason:
    // m_voiceType could change in the meantime, and the name belongs to the voice that was edited.
    const QPointer<VoiceEdit> self(this);
    const int type = m_voiceType;
    // The field shows the document's name: what the musician left as it
    // was keeps its bytes, and a name left alone is not written again.
    const QString current = doc->getEditVoiceName();
    const NS_AddOn::EditedVoiceName edit = NS_AddOn::editedVoiceName(editor->text(), current);
    if (edit.unchanged) {
        m_acceptedNames[type] = current;
    } else if (!edit.ascii) {
        NS_AddOn::warnAsciiOnly(this);
        if (!self)
            return;
        editor->setText(NS_AddOn::shownVoiceName(m_acceptedNames[type]));
    } else {
        // Remembered before the document is told, so a notification coming back from the document
        // already meets the new accepted name.
        m_acceptedNames[type] = edit.name;
        doc->setEditVoiceName(edit.name, type);
    }
    if (self)
        m_nameBusy = false;
}

void VoiceEdit::OnNameEditorNormalTextChanged(const QString& text)
{
    replaceYenSign(nameEditor(0), text);
}

void VoiceEdit::OnNameEditorDrumTextChanged(const QString& text)
{
    replaceYenSign(nameEditor(1), text);
}

void VoiceEdit::OnNameEditorPluginTextChanged(const QString& text)
{
    replaceYenSign(nameEditor(2), text);
}

void VoiceEdit::routingSelectNormal_valueChanged(int v)
{
    if (auto* p = child<CPixmapSwitcher>("routingDisplayNormal"))
        p->setCurrentImage(v);
}

void VoiceEdit::routingSelectDrum_valueChanged(int v)
{
    if (auto* p = child<CPixmapSwitcher>("routingDisplayDrum"))
        p->setCurrentImage(v);
}

void VoiceEdit::routingSelectPlugin_valueChanged(int v)
{
    if (auto* p = child<CPixmapSwitcher>("routingDisplayPlugin"))
        p->setCurrentImage(v);
}

void VoiceEdit::cHotspotLabelArpeggioBankType_hotspotClicked()
{
    emit openArpeggioSelect();
}

void VoiceEdit::cHotspotLabelAuditionPhraseNormal_hotspotClicked()
{
    emit openPhraseListNormal();
}

void VoiceEdit::cHotspotLabelAuditionPhraseDrum_hotspotClicked()
{
    emit openPhraseListDrum();
}

void VoiceEdit::cHotspotLabelAuditionPhrasePlugin_hotspotClicked()
{
    emit openPhraseListPlugin();
}

void VoiceEdit::butt_normal_elt_1_clicked()
{
    emit detailClick(1);
}

void VoiceEdit::butt_normal_elt_2_clicked()
{
    emit detailClick(2);
}

void VoiceEdit::butt_normal_elt_3_clicked()
{
    emit detailClick(3);
}

void VoiceEdit::butt_normal_elt_4_clicked()
{
    emit detailClick(4);
}

void VoiceEdit::butt_plugin_details_clicked()
{
    emit pluginDetailClick();
}

// Opens the native parameters of the chosen board, but only if its name is the fixed prefix
// followed by exactly two characters. The placeholder for an empty slot does not match. The board
// index sent is the pop-up value less one, so selection 1 is board 0.
void VoiceEdit::butt_native_param_clicked()
{
    auto* board = child<CPopup>("cPluginBoardName");
    // The selection is read from the pop-up once and then reused until PlugBoardChanged marks it
    // stale. A missing pop-up gives -1, which ends the click without a signal.
    if (m_boardSelectionStale) {
        m_boardSelection = board ? board->currentSelection() : -1;
        m_boardSelectionStale = false;
    }
    if (m_boardSelection == -1)
        return;
    const QString name = valueTextOf(board, m_boardSelection);
    static const QRegularExpression boardName(QStringLiteral("^Fenwick-..$"));
    if (boardName.match(name).hasMatch())
        emit pluginNativeParamClick(name, m_boardSelection - 1);
}

// Starts the chain of dependent lists: the board decides the MSB, LSB and voice labels, the MSB
// those of LSB and voice, and the LSB those of the voice. The labels are filled before
// refreshPluginVoiceName takes a name for the voice. As elsewhere, value 3 means board index 2.
void VoiceEdit::PlugBoardChanged(int value)
{
    IMemAPI* api = memAPI();
    fillLabelsOf(api, child<CPopup>("cPlugMSB"));
    fillLabelsOf(api, child<CPopup>("cPlugLSB"));
    fillLabelsOf(api, child<CPopup>("cPlugVoice"));
    const QString name = valueTextOf(child<CPopup>("cPluginBoardName"), value);
    m_boardSelectionStale = true;
    emit pluginBoardChanged(name, value - 1);
    refreshPluginVoiceName();
    if (IHalvarVoiceData* doc = document())
        doc->selectPluginBoard(value - 1, false);
}

// Names the edited voice after the chosen plug-in voice. It does nothing while m_pluginNaming is
// off or the document is in compare mode, so loading or comparing a voice does not rename it.
void VoiceEdit::PlugVoiceChanged(int value)
{
    IHalvarVoiceData* doc = document();
    if (!memAPI() || !doc || !m_pluginNaming || doc->compareMode())
        return;
    QString text = valueTextOf(child<CPopup>("cPlugVoice"), value);
    // Drops the prefix up to the first ": ". In "001: Piano" the separator is at 3, so the text
    // from 5 on, "Piano", is kept; a text without a separator is used whole.
    const int sep = text.indexOf(QStringLiteral(": "));
    if (sep >= 0)
        text = text.mid(sep + 2);
    if (CNameEditor* e = nameEditor(2))
        e->setText(text);
    // Sends the new text through the same checks as a typed name. That method reads the field of
    // the current voice type, so the text set above reaches the document when the plug-in page is
    // the one being edited.
    cNameEditor_textChanged();
}

void VoiceEdit::PlugMSBChanged(int)
{
    fillLabelsOf(memAPI(), child<CPopup>("cPlugLSB"));
    fillLabelsOf(memAPI(), child<CPopup>("cPlugVoice"));
    refreshPluginVoiceName();
}

void VoiceEdit::PlugLSBChanged(int)
{
    fillLabelsOf(memAPI(), child<CPopup>("cPlugVoice"));
    refreshPluginVoiceName();
}

void VoiceEdit::cOnOffButtonKeyDrum_clicked()
{
    emit openDrumKeyEditor();
}

void VoiceEdit::cOnOffButtonCtrlDrum_clicked()
{
    emit clickDrumCtrlSet();
}

void VoiceEdit::cOnOffButtonCtrlPlugin_clicked()
{
    emit clickPluginCtrlSet();
}

// Sends a three-byte MIDI message on the channel held in preference 519. Only its low four bits
// count, so a stored 18 gives channel nibble 2 and status 0x90 becomes 0x92. The note is cut to
// the seven bits a data byte allows, and the velocity is fixed at 100.
void VoiceEdit::sendNote(int status, int note)
{
    IMemAPI* api = memAPI();
    IPrefsQuery* prefs = api ? api->MAPI_prefs() : nullptr;
    if (!prefs)
        return;
    const int channel = prefs->value(519).toInt() & 0x0F;
    const quint8 bytes[3] = {static_cast<quint8>(status | channel), static_cast<quint8>(note & 0x7F), 100};
    api->MAPI_sendMIDI(bytes, 3);
}

void VoiceEdit::kbdOn(int note)
{
    sendNote(0x90, note);
}

// Sends a real note-off (0x80) rather than a note-on with velocity 0, which sendNote could not
// produce because its velocity is fixed.
void VoiceEdit::kbdOff(int note)
{
    sendNote(0x80, note);
}

// The argument can be ignored because updateCaption asks the document itself whether the buffer is
// dirty. OnVoiceStored relies on the same, which is how the "*" goes away after storing.
void VoiceEdit::OnDirty(bool)
{
    updateWindowState();
}

void VoiceEdit::OnVoiceStored(int, int)
{
    updateWindowState();
}
