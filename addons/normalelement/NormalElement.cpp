/*
 * Builds an element window from a control table, adds six graphs and binds all of it to one
 * element's parameters. The constructor creates the controls, sets their texts and tab order, and
 * ends in init(), which makes the graphs and gives the controls their addresses. setElement() then
 * chooses the element, and connectMemAPI() binds controls and notifiers to it, so the number has
 * to be set first. After that the notifiers call the change slots, which pass the new filter, EQ
 * and envelope types to the graphs and refresh the wave name.
 */
#include "NormalElement.h"

#include "NormalElementTables.h"

#include <AddOnSupport.h>
#include <FillValueLabels.h>
#include <FormBuilder.h>
#include <FormLook.h>

#include <CDial.h>
#include <CEQEdit.h>
#include <CEnvelopeEdit.h>
#include <CFilterEdit.h>
#include <CGraphEdit.h>
#include <CHotspotLabel.h>
#include <CNoteVeloLimit.h>
#include <COnOffButton.h>
#include <CPopup.h>
#include <CPopupItem.h>
#include <CPullDownMenu.h>
#include <CSimpleNotifier.h>
#include <CTextSlider.h>
#include <IHalvarVoiceData.h>
#include <IMemAPI.h>
#include <StateDisplayWidget.h>

#include <QCoreApplication>
#include <QFrame>
#include <QPalette>

using FormTable::Item;
using FormTable::Kind;
using namespace NormalElementForm;

namespace {

// The design settings every control of a class shares.
void classDefaults(const Item& item, QWidget* w)
{
    // The casts in each case are unchecked: an item's kind must agree with the class of the widget
    // passed in with it.
    switch (item.kind) {
    case Kind::Dial: {
        auto* dial = static_cast<CDial*>(w);
        // Equal minimum and maximum sizes fix every dial at 26 by 26, so a layout or a later
        // resize can't stretch it.
        dial->setMinimumSize(26, 26);
        dial->setMaximumSize(26, 26);
        dial->setCursor(Qt::PointingHandCursor);
        dial->setRange(0, 127);
        dial->setCombinedImage(FormBuilder::image(QString::fromLatin1(kImagePrefix),
                                                  QStringLiteral("halvar_knob1states.png")));
        dial->setnSubImages(29);
        dial->setFocusColor(FormLook::kFocus);
        dial->setTransparent(true);
        break;
    }
    case Kind::TextSlider: {
        auto* slider = static_cast<CTextSlider*>(w);
        FormLook::styleValueField(slider);
        // The pitch display keeps the background it inherits.
        if (qstrcmp(item.name, "pitchDisplay") != 0)
            FormLook::setBackground(slider, FormLook::kFace);
        slider->setCursor(Qt::PointingHandCursor);
        slider->setRangeDiv(1);
        break;
    }
    case Kind::Popup: {
        auto* popup = static_cast<CPopup*>(w);
        FormLook::styleValuePopup(popup, Qt::black);
        popup->setCursor(Qt::PointingHandCursor);
        popup->setFocusPolicy(Qt::StrongFocus);
        break;
    }
    case Kind::HotspotLabel:
        // The rectangle starts at 0, 0 rather than at the item's position, because it is in the
        // label's own coordinates; with the item's width and height it covers the whole label.
        FormLook::styleNameLabel(static_cast<CHotspotLabel*>(w), QRect(0, 0, item.w, item.h));
        break;
    case Kind::OnOffButton: {
        auto* button = static_cast<COnOffButton*>(w);
        // The frames are cut when the image arrives, by the count then set.
        button->setnSubImages(3);
        button->setCombinedImage(FormBuilder::image(QString::fromLatin1(kImagePrefix),
                                                    QStringLiteral("halvar_HLV_DETAIL.png")));
        button->setFocusColor(FormLook::kValueText);
        break;
    }
    case Kind::Frame: {
        auto* frame = static_cast<QFrame*>(w);
        frame->setMinimumSize(item.w, item.h);
        frame->setMaximumSize(item.w, item.h);
        frame->setFrameShape(QFrame::NoFrame);
        frame->setFrameShadow(QFrame::Raised);
        break;
    }
    default: break;
    }
}

template <class T>
T* child(QWidget* root, const char* name)
{
    return root->findChild<T*>(QString::fromLatin1(name));
}

} // namespace

NormalElement::NormalElement(QWidget* parent, const char* name, Qt::WindowFlags flags) : QWidget(parent, flags)
{
    // An empty name counts like a null one, so the window always has an object name to be found
    // by.
    setObjectName(QString::fromLatin1(name && *name ? name : "NormalElement"));
    setMinimumSize(kWidth, kHeight);
    setMaximumSize(kWidth, kHeight);
    setBaseSize(0, 0);
    setMouseTracking(false);

    FormBuilder builder(this, QString::fromLatin1(kImagePrefix));
    // The defaults have to be registered before build(), which is where the controls are made.
    builder.setClassDefaults(classDefaults);
    builder.build(kItems);
    // The controls are fetched by object name, so these strings must match the names in kItems.
    // init() uses most of the pointers without a null check, which makes a missing control fatal
    // there.
    MainFrame = builder.get<QFrame>(QStringLiteral("MainFrame"));
    filterDial = builder.get<CDial>(QStringLiteral("filterDial"));
    amplitudeDial = builder.get<CDial>(QStringLiteral("amplitudeDial"));
    detailButton = builder.get<COnOffButton>(QStringLiteral("detailButton"));
    stateDisplayWidget1 = builder.get<StateDisplayWidget>(QStringLiteral("stateDisplayWidget1"));
    eqTypePulldown = builder.get<CPopup>(QStringLiteral("eqTypePulldown"));
    pitchDial = builder.get<CDial>(QStringLiteral("pitchDial"));
    pitchDisplay = builder.get<CTextSlider>(QStringLiteral("pitchDisplay"));
    filterDisplay = builder.get<CTextSlider>(QStringLiteral("filterDisplay"));
    amplitudeDisplay = builder.get<CTextSlider>(QStringLiteral("amplitudeDisplay"));
    keyOnDelaySlider = builder.get<CTextSlider>(QStringLiteral("keyOnDelaySlider"));
    lfoSpeedSlider = builder.get<CTextSlider>(QStringLiteral("lfoSpeedSlider"));
    keysyncPulldown = builder.get<CPopup>(QStringLiteral("keysyncPulldown"));
    waveTypePulldown = builder.get<CPopup>(QStringLiteral("waveTypePulldown"));
    filterTypePulldown = builder.get<CPopup>(QStringLiteral("filterTypePulldown"));
    waveSelectorHotspot = builder.get<CHotspotLabel>(QStringLiteral("waveSelectorHotspot"));
    waveSelectPresetUserPulldown = builder.get<CPopup>(QStringLiteral("waveSelectPresetUserPulldown"));

    // The form's own version, whatever a derived window makes of it.
    NormalElement::languageChange();
    resize(QSize(kWidth, kHeight).expandedTo(minimumSizeHint()));

    // The tab order follows kTabOrder, not the order in which the controls were created.
    QList<QWidget*> chain;
    for (const char* name : kTabOrder)
        chain << builder.widget(QString::fromLatin1(name));
    NS_AddOn::chainFocus(chain);
    // This comes last because init() needs the control pointers fetched above. Called from a
    // constructor, it runs this class's version even when a derived class overrides it.
    init();
}

NormalElement::~NormalElement() = default;

IMemAPI* NormalElement::memAPI() const
{
    // With this null result connectMemAPI() returns at once, so a derived class has to override
    // the method to bind anything.
    return nullptr;
}

void NormalElement::languageChange()
{
    setWindowTitle(QCoreApplication::translate("NormalElement", "Normal Element"));
    // The list holds plain QWidget pointers so that the button and the pop-ups fit in one loop;
    // the cast then passes over null entries and those that are no COnOffButton.
    for (QWidget* w : {static_cast<QWidget*>(detailButton), static_cast<QWidget*>(eqTypePulldown),
                       static_cast<QWidget*>(keysyncPulldown), static_cast<QWidget*>(waveTypePulldown),
                       static_cast<QWidget*>(filterTypePulldown),
                       static_cast<QWidget*>(waveSelectPresetUserPulldown)})
        if (auto* button = qobject_cast<COnOffButton*>(w))
            button->setText(QCoreApplication::translate("NormalElement", ""));
    // In printf terms this format prints no decimals: 64.0 appears as 64.
    for (CTextSlider* s : {pitchDisplay, filterDisplay, amplitudeDisplay, keyOnDelaySlider, lfoSpeedSlider})
        if (s)
            s->setFormatLabel(QCoreApplication::translate("NormalElement", "%0.0f"));
    if (keyOnDelaySlider)
        keyOnDelaySlider->setNamedAddress(QStringLiteral("FEkNormalElementLFO/kNrmElmLFOKeyOnDelayTime"));
    if (lfoSpeedSlider)
        lfoSpeedSlider->setNamedAddress(QStringLiteral("FEkNormalElementLFO/kNrmElmLFOSpeed"));
    if (waveSelectPresetUserPulldown)
        waveSelectPresetUserPulldown->setNamedAddress(QStringLiteral("FEkNormalElement/kNrmElmWaveSelect"));
}

void NormalElement::setBackground(const QString& fileName)
{
    backgroundPixmap = FormBuilder::image(QString::fromLatin1(kImagePrefix), fileName);
    // When the image can't be loaded the frame keeps the picture it had, though backgroundPixmap
    // is already the null one.
    if (!MainFrame || backgroundPixmap.isNull())
        return;
    QPalette pal = MainFrame->palette();
    pal.setBrush(MainFrame->backgroundRole(), QBrush(backgroundPixmap));
    MainFrame->setPalette(pal);
    // A child widget doesn't paint its palette background by itself, so without this the new brush
    // would not be seen.
    MainFrame->setAutoFillBackground(true);
}

void NormalElement::init()
{
    // Null means "not bound yet": releaseBinding() and waveNamesChanged() test for it before they
    // use a notifier.
    halfDamperSwNotifier = waveSelectNotifier = filterTypeNotifier = eqTypeNotifier = waveNumberNotifier = nullptr;
    // A starting picture, shown until setElement() puts the chosen element's own in its place.
    setBackground(QStringLiteral("halvar_normelt_bg_elt1.png"));

    // Names and places a graph from its table row. Graphs and rows are paired by index alone, so
    // reordering kGraphs would give the graphs each other's names and positions.
    auto place = [](QWidget* g, const GraphRect& r) {
        g->setObjectName(QString::fromLatin1(r.name));
        g->setGeometry(r.x, r.y, r.w, r.h);
    };
    auto* zone = new CNoteVeloLimit(this);
    place(zone, kGraphs[0]);
    place(new CEnvelopeEdit(0, this), kGraphs[1]);
    place(new CEnvelopeEdit(3, this), kGraphs[2]);
    // This envelope graph is kept in a member, unlike the two before it, because
    // halfDamperSwChanged() changes its type later.
    amplitudeEnvelopeGraph = new CEnvelopeEdit(1, this);
    place(amplitudeEnvelopeGraph, kGraphs[3]);
    filterGraph = new CFilterEdit(this);
    place(filterGraph, kGraphs[4]);
    eqGraph = new CEQEdit(0, this);
    place(eqGraph, kGraphs[5]);
    // The graph and eqTypePulldown carry the same address, so both stand for one parameter.
    eqGraph->setNamedAddress(QStringLiteral("FEkNormalElementEQ/kNrmElmEQType"));
    // Above the frame, which was made first.
    for (QWidget* g : findChildren<CGraphEdit*>(QString(), Qt::FindDirectChildrenOnly))
        g->raise();

    // The addresses are the same in every element window; the element comes in only when
    // connectMemAPI() binds them with its instance number. They must therefore be in place before
    // that call.
    keysyncPulldown->setNamedAddress(QStringLiteral("FEkNormalElementLFO/kNrmElmLFOKeyOnSync"));
    waveTypePulldown->setNamedAddress(QStringLiteral("FEkNormalElementLFO/kNrmElmLFOWave"));
    filterTypePulldown->setNamedAddress(QStringLiteral("FEkNormalElementFilter/kNrmElmFilterType"));
    eqTypePulldown->setNamedAddress(QStringLiteral("FEkNormalElementEQ/kNrmElmEQType"));
    // A dial and its number display share one address, so both work on the same value.
    pitchDial->setNamedAddress(QStringLiteral("FEkNormalElementLFO/kNrmElmLFOPModDepth"));
    pitchDisplay->setNamedAddress(QStringLiteral("FEkNormalElementLFO/kNrmElmLFOPModDepth"));
    filterDial->setNamedAddress(QStringLiteral("FEkNormalElementLFO/kNrmElmLFOFModDepth"));
    filterDisplay->setNamedAddress(QStringLiteral("FEkNormalElementLFO/kNrmElmLFOFModDepth"));
    amplitudeDial->setNamedAddress(QStringLiteral("FEkNormalElementLFO/kNrmElmLFOAModDepth"));
    amplitudeDisplay->setNamedAddress(QStringLiteral("FEkNormalElementLFO/kNrmElmLFOAModDepth"));

    // Both slots are virtual, so a derived window's override is what a click reaches, although the
    // connection is made here.
    connect(waveSelectorHotspot, SIGNAL(hotspotClicked()), this, SLOT(waveSelectorClicked()));
    connect(detailButton, SIGNAL(clicked()), this, SLOT(detailButtonClicked()));

    waveSelectPresetUserPulldown->setNamedAddress(QString());
    waveSelectPresetUserPulldown->hide();
    waveSelectorHotspot->setHotButtons(3);
}

void NormalElement::setElement(int n)
{
    if (n < 1 || n > 4)
        return;
    // Storing the number binds nothing. connectMemAPI() reads it for the controls and notifiers,
    // so a number set after binding reaches them only at the next binding.
    elementNumber = static_cast<quint16>(n);
    setBackground(QString::fromLatin1(kBackgroundPattern).arg(n));
    setWindowTitle(QCoreApplication::translate("NormalElement", "Normal Element") + QStringLiteral(" %1").arg(n));
}

int NormalElement::element() const
{
    return elementNumber;
}

CSimpleNotifier* NormalElement::watch(IMemAPI* api, const char* address, const char* slot)
{
    // Instances count from 0 and elements from 1, so element 3 is watched as instance 2. The
    // notifier is made here and handed to Create(), whose result is not used; the caller therefore
    // gets a non-null pointer whatever Create() returns.
    auto* n = new CSimpleNotifier(this, nullptr);
    CSimpleNotifier::Create(*api, this, QString::fromLatin1(address), elementNumber - 1, slot, n, nullptr);
    return n;
}

void NormalElement::releaseBinding()
{
    // The loop runs over the addresses of the members, not their values, so that each member can
    // be set to null after its notifier is deleted.
    for (CSimpleNotifier** n :
         {&waveSelectNotifier, &halfDamperSwNotifier, &waveNumberNotifier, &eqTypeNotifier, &filterTypeNotifier}) {
        if (*n) {
            // The destructor unregisters it from its memory API.
            delete *n;
            *n = nullptr;
        }
    }
    // m_document is a QPointer and turns null by itself when the document is destroyed, so no
    // disconnect is tried on a dead object.
    if (m_document) {
        disconnect(m_document, SIGNAL(enterCompareMode(bool)), this, SLOT(OnEnterCompareMode(bool)));
        disconnect(m_document, SIGNAL(editBufferLoaded(short, short)), this, SLOT(OnEditBufferLoaded(short, short)));
    }
    m_document = nullptr;
}

void NormalElement::connectMemAPI()
{
    IMemAPI* api = memAPI();
    if (!api)
        return;
    // The old notifiers and connections go first. Otherwise the members would be overwritten while
    // the old notifiers still lived, and each change would arrive twice.
    releaseBinding();
    // A window of no element binds no control; its notifiers are still made
    // and the memory API leaves them unbound (there is no instance -1).
    const bool element = elementNumber >= 1 && elementNumber <= 4;
    if (element)
        api->MAPI_connectEditor(this, elementNumber - 1);

    // waveNamesChanged() takes no argument because it reads the wave number itself; Qt lets a slot
    // take fewer arguments than its signal sends.
    waveSelectNotifier = watch(api, "FEkNormalElement/kNrmElmWaveSelect", SLOT(waveNamesChanged()));
    halfDamperSwNotifier = watch(api, "FEkNormalElement/kNrmElmHalfDamperSw", SLOT(halfDamperSwChanged(int)));
    waveNumberNotifier = watch(api, "FEkNormalElement/kNrmElmWaveNumber", SLOT(waveNamesChanged()));
    eqTypeNotifier = watch(api, "FEkNormalElementEQ/kNrmElmEQType", SLOT(eqTypeChanged(int)));
    filterTypeNotifier = watch(api, "FEkNormalElementFilter/kNrmElmFilterType", SLOT(filterTypeChanged(int)));

    initComboBoxesFromMemAPI();

    // Remembered so that releaseBinding() can later disconnect the two signals connected below
    // from the same object.
    m_document = api->MAPI_qself();
    api->MAPI_signalSlot("2enterCompareMode(bool)", this, "1OnEnterCompareMode(bool)", 1);
    api->MAPI_signalSlot("2editBufferLoaded(short, short)", this, "1OnEditBufferLoaded(short, short)", 1);
    // The version in this class is empty; the call lets an override act on binding as it does on a
    // load, with -1 and -1 in place of a bank and number.
    OnEditBufferLoaded(-1, -1);

    // The notifiers report changes only: what the voice holds now is read
    // here, so a window opened on a loaded voice shows it at once. Unbound
    // notifiers hold nothing worth showing.
    if (element) {
        filterTypeChanged(filterTypeNotifier->getValue());
        eqTypeChanged(eqTypeNotifier->getValue());
        halfDamperSwChanged(halfDamperSwNotifier->getValue());
        waveNamesChanged();
    }

    // The signal tells only of later switches, so the mode in force now is asked for once.
    if (IHalvarVoiceData* voices = NS_AddOn::voiceData(api))
        OnEnterCompareMode(voices->compareMode());
}

void NormalElement::initComboBoxesFromMemAPI()
{
    fillAllValueLabels(this, memAPI());
}

void NormalElement::OnEnterCompareMode(bool on)
{
    IMemAPI* api = memAPI();
    if (!api)
        return;
    // Entering compare mode disables the hotspot label and enables the graphs. Leaving it enables
    // the label again and doesn't touch the graphs.
    NS_AddOn::setChildrenEnabled(this, api, QStringLiteral("CHotspotLabel"), !on);
    if (on)
        NS_AddOn::setChildrenEnabled(this, api, QStringLiteral("CGraphEdit"), true);
}

void NormalElement::filterTypeChanged(int type)
{
    // The value is cast without a range check, so it has to be a number that
    // CFilterEdit::FilterType knows.
    if (filterGraph)
        filterGraph->setFilterType(static_cast<CFilterEdit::FilterType>(type));
}

void NormalElement::eqTypeChanged(int type)
{
    if (!eqGraph)
        return;
    eqGraph->setEQType(type);
    eqGraph->repaint();
}

void NormalElement::userOrPresetWaveSelected(int)
{
    waveNamesChanged();
}

void NormalElement::waveSelectorClicked()
{
    emit openWaveSelect(elementNumber);
}

void NormalElement::waveNamesChanged()
{
    IMemAPI* api = memAPI();
    // Before the first binding there is no notifier to read from, and the label keeps its text.
    if (!api || !waveNumberNotifier)
        return;
    const int value = waveNumberNotifier->getValue();
    QString text;
    CSimpleNotifier* n = waveNumberNotifier;
    // The text is asked for at the notifier's own address, with channelBase() added to the middle
    // part only. The result comes back through the pointer to text; if nothing is written there,
    // the label is set blank.
    api->MAPI_valueText(static_cast<short>(n->middle() + n->channelBase()), 0, &text, nullptr, value, 0,
                        static_cast<short>(n->high()), static_cast<short>(n->low()));
    waveSelectorHotspot->setText(text);
}

void NormalElement::detailButtonClicked()
{
    emit detailClick();
}

void NormalElement::OnEditBufferLoaded(short, short) {}

void NormalElement::halfDamperSwChanged(int on)
{
    // An off switch (0) gives envelope type 1, and any other value gives type 2.
    if (amplitudeEnvelopeGraph)
        amplitudeEnvelopeGraph->setEnvType(on != 0 ? 2 : 1);
}
