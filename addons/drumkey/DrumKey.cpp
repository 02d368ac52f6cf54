/*
 * Edits one drum key of a voice: a form built from a table, three graphs and a keyboard that picks
 * the key. The constructor makes the form and graphs, but nothing follows a document until
 * connectMemAPI binds the window, creates the keyboard and sets up the notifiers. A notifier
 * reports a changed parameter to its slot, which updates labels, graphs or visibility. Pressing a
 * key sounds the note, rebinds the window to that key and refreshes the same displays through
 * showKeyState, because rebinding does not trigger the notifiers. The slots read the notifiers, so
 * they return early or use a default while those are null.
 */
#include "DrumKey.h"

#include "DrumKeyTables.h"

#include <AddOnSupport.h>
#include <FillValueLabels.h>
#include <FormBuilder.h>
#include <FormLook.h>

#include <CDial.h>
#include <CEQEdit.h>
#include <CEnvelopeEdit.h>
#include <CFilterEdit.h>
#include <CHotspotLabel.h>
#include <CKeyboard.h>
#include <COnOffButton.h>
#include <CPixmapSwitcher.h>
#include <CPopup.h>
#include <CPopupItem.h>
#include <CPullDownMenu.h>
#include <CRadioButton.h>
#include <CSimpleNotifier.h>
#include <CTextSlider.h>
#include <IHalvarVoiceData.h>
#include <IMemAPI.h>
#include <IPrefsQuery.h>

#include <QCoreApplication>
#include <QFrame>
#include <QHideEvent>
#include <QLabel>
#include <QPalette>

using FormTable::Item;
using FormTable::Kind;
using namespace DrumKeyTables;

namespace {

const char* const kImagePrefix = "/corliss_drumkey";
const char* const kKeyboardImage = ":/corliss_drumkey/halvar_keybd_drumkey.png";
// The keys a drum voice has: notes 24 to 96, drum keys 0 to 72.
constexpr int kLowKey = 24;
constexpr int kHighKey = 96;
// The instrument's MIDI channel in the memory API's preferences.
constexpr int kMidiChannelPref = 519;
constexpr int kVelocity = 100;

// Only the family changes; the size stays the server's.
void helvetica(QWidget* w)
{
    QFont f = w->font();
    f.setFamily(QStringLiteral("Helvetica"));
    w->setFont(f);
}

// Passed to the form builder before build. The casts are unchecked, so item.kind must match the
// class of the widget that comes with it.
void classDefaults(const Item& item, QWidget* w)
{
    switch (item.kind) {
    case Kind::Dial: {
        auto* d = static_cast<CDial*>(w);
        FormLook::setColours(d, Qt::black, Qt::black);
        helvetica(d);
        d->setCursor(Qt::PointingHandCursor);
        d->setFocusPolicy(Qt::StrongFocus);
        d->setRange(0, 127);
        d->setPageStep(10);
        d->setTableId(0);
        d->setnSubImages(29);
        d->setFocusColor(FormLook::kFocus);
        d->setNumberToolTip(true);
        d->setTransparent(true);
        break;
    }
    case Kind::Popup: {
        auto* p = static_cast<CPopup*>(w);
        FormLook::styleValuePopup(p, Qt::black);
        helvetica(p);
        p->setCursor(Qt::PointingHandCursor);
        p->setFocusPolicy(Qt::StrongFocus);
        break;
    }
    case Kind::HotspotLabel: {
        auto* h = static_cast<CHotspotLabel*>(w);
        FormLook::styleNameLabel(h, QRect(0, 0, 82, 34));
        h->setCursor(Qt::PointingHandCursor);
        break;
    }
    case Kind::OnOffButton: {
        auto* b = static_cast<COnOffButton*>(w);
        // The frames are cut when the image arrives, by the count set now.
        b->setnSubImages(3);
        b->setCursor(Qt::PointingHandCursor);
        // Only a button whose table entry has no address gets this focus colour.
        if (!item.address)
            b->setFocusColor(FormLook::kValueText);
        break;
    }
    case Kind::RadioButton: {
        auto* r = static_cast<CRadioButton*>(w);
        r->setCursor(Qt::PointingHandCursor);
        r->setFocusPolicy(Qt::StrongFocus);
        r->setnSubImages(3);
        break;
    }
    case Kind::TextSlider: {
        auto* s = static_cast<CTextSlider*>(w);
        // Its face is the frame's, which it inherits.
        FormLook::styleValueField(s);
        helvetica(s);
        s->setFocusPolicy(Qt::StrongFocus);
        s->setRangeDiv(1);
        s->setTableId(0);
        s->setUseTableId(true);
        break;
    }
    case Kind::Label: {
        FormLook::setColours(w, QColor(155, 255, 255), FormLook::kFace);
        // A plain child widget does not paint its own background unless this is on.
        w->setAutoFillBackground(true);
        break;
    }
    case Kind::PixmapSwitcher: static_cast<CPixmapSwitcher*>(w)->setnSubImages(2); break;
    case Kind::Frame: {
        // Equal minimum and maximum sizes pin the frame to the size in the table.
        w->setMinimumSize(item.w, item.h);
        w->setMaximumSize(item.w, item.h);
        break;
    }
    default: break;
    }
}

// Asks the memory API for the display text of a value and returns an empty string if the API or
// the proxy is missing. The proxy's channel base is added to the middle part of the address:
// middle 32 with base 5 asks for 37, while the high and low parts go in unchanged.
QString valueText(IMemAPI* api, const TMemProxy* proxy, int value)
{
    QString text;
    if (api && proxy)
        api->MAPI_valueText(static_cast<short>(proxy->middle() + proxy->channelBase()), 0, &text, nullptr, value, 0,
                            static_cast<short>(proxy->high()), static_cast<short>(proxy->low()));
    return text;
}

// Positions a widget that was made outside the form table. It is raised because the form's own
// widgets share the same parent and could otherwise cover it.
void place(QWidget* w, const GraphRect& r)
{
    w->setObjectName(QString::fromLatin1(r.name));
    w->setGeometry(r.x, r.y, r.w, r.h);
    w->show();
    w->raise();
}

} // namespace

DrumKey::DrumKey(QWidget* parent, const char* name, Qt::WindowFlags flags) : QWidget(parent, flags)
{
    setObjectName(QString::fromLatin1(name && *name ? name : "DrumKey"));
    setMinimumSize(kWidth, kHeight);
    setMaximumSize(kWidth, kHeight);
    setBaseSize(0, 0);
    setMouseTracking(false);

    FormBuilder b(this, QString::fromLatin1(kImagePrefix));
    b.setClassDefaults(classDefaults);
    b.build(kItems);
    // The widget class is deduced from the field, so the field's declared type decides what is
    // asked of the builder under that name.
    auto get = [&b]<class T>(T*& field, const char* n) { field = b.get<T>(QString::fromLatin1(n)); };
    frame = qobject_cast<QFrame*>(b.widget(QStringLiteral("frame")));
    get(DrumKeyPitchVelocity, "DrumKeyPitchVelocity");
    get(DrumKeyPitchFine, "DrumKeyPitchFine");
    get(DrumKeyPitchCoarse, "DrumKeyPitchCoarse");
    get(DrumKeyFilterHPF, "DrumKeyFilterHPF");
    get(DrumKeyFilterCutOff, "DrumKeyFilterCutOff");
    get(DrumKeyFilterReso, "DrumKeyFilterReso");
    get(DrumKeyFilterVelocity, "DrumKeyFilterVelocity");
    get(DrumKeyAlterPan, "DrumKeyAlterPan");
    get(DrumKeyPan, "DrumKeyPan");
    get(DrumKeyRandomPan, "DrumKeyRandomPan");
    get(DrumKeyReverb, "DrumKeyReverb");
    get(DrumKeyChorus, "DrumKeyChorus");
    get(DrumKeyAmplitudeVelocity, "DrumKeyAmplitudeVelocity");
    get(DrumKeyLevel, "DrumKeyLevel");
    get(cOnOffButtonDrumKeyDetail, "cOnOffButtonDrumKeyDetail");
    get(CPullDownMenuDrumKeyWaveType, "CPullDownMenuDrumKeyWaveType");
    get(cHotspotLabelDrumKeyVoiceType, "cHotspotLabelDrumKeyVoiceType");
    get(CPullDownMenuDrumKeyRcvNote, "CPullDownMenuDrumKeyRcvNote");
    get(CPullDownMenuDrumEQType, "CPullDownMenuDrumEQType");
    get(DrumKeyNoteLabel, "DrumKeyNoteLabel");
    get(cOnOffButtonDrumKeySw, "cOnOffButtonDrumKeySw");
    get(cHotspotLabelDrumKeyWave, "cHotspotLabelDrumKeyWave");
    get(CPullDownMenuDrumKeyKeyAssign, "CPullDownMenuDrumKeyKeyAssign");
    get(cTextSliderDrumKeyAlternateGroup, "cTextSliderDrumKeyAlternateGroup");
    buttonGroupInsEfSw = qobject_cast<QFrame*>(b.widget(QStringLiteral("buttonGroupInsEfSw")));
    get(InsEffA, "InsEffA");
    get(InsEffB, "InsEffB");
    get(InsEffThru, "InsEffThru");
    get(CPullDownMenuDrumKeyOutput, "CPullDownMenuDrumKeyOutput");
    get(cPixmapSwitcherOutput, "cPixmapSwitcherOutput");

    // The form's own version, whatever a derived window makes of it.
    DrumKey::languageChange();
    // The fixed minimum and maximum set above still limit this, so a larger hint cannot stretch
    // the window.
    resize(QSize(kWidth, kHeight).expandedTo(minimumSizeHint()));

    // These connections are made by text and looked up at run time. Renaming a signal or slot
    // still compiles, but the connection then fails with no more than a warning.
    connect(cHotspotLabelDrumKeyWave, SIGNAL(hotspotClicked()), this, SLOT(cHotspotLabelDrumKeyWave_hotspotClicked()));
    connect(cHotspotLabelDrumKeyVoiceType, SIGNAL(hotspotClicked()), this,
            SLOT(cHotspotLabelDrumKeyVoiceType_hotspotClicked()));
    connect(CPullDownMenuDrumKeyWaveType, SIGNAL(selectionChanged(int)), this,
            SLOT(CPullDownMenuDrumKeyWaveType_valueChanged(int)));
    connect(CPullDownMenuDrumKeyOutput, SIGNAL(selectionChanged(int)), this,
            SLOT(CPullDownMenuDrumKeyKeyOutput_valueChanged(int)));

    // The keyboard is missing from this chain because it does not exist yet; connectMemAPI inserts
    // it before the key switch.
    QList<QWidget*> chain;
    for (const char* n : kTabOrder)
        chain << b.widget(QString::fromLatin1(n));
    NS_AddOn::chainFocus(chain);
    init();
}

DrumKey::~DrumKey() = default;

void DrumKey::languageChange()
{
    setWindowTitle(QCoreApplication::translate("DrumKey", "Drum Key Editor"));
    for (COnOffButton* button : findChildren<COnOffButton*>())
        button->setText(QString());
    // Left empty here; waveChanged and voiceChanged write the real captions once the window is
    // bound.
    for (CHotspotLabel* label : {cHotspotLabelDrumKeyWave, cHotspotLabelDrumKeyVoiceType})
        if (label)
            label->setText(QString());
    buttonGroupInsEfSw->setWindowTitle(QCoreApplication::translate("DrumKey", "buttonGroup1"));
    // The note label's text and every named address, from the table.
    FormBuilder::applyTexts(this, kItems, "DrumKey");
}

// Runs at the end of the constructor, since it uses the two hotspot labels fetched from the form.
// The notifiers start as null because releaseNotifiers deletes whatever they hold, and the slots
// take null to mean that no document is bound.
void DrumKey::init()
{
    waveNumberNotifier = waveTypeNotifier = voiceNumberNotifier = eqTypeNotifier = outputSelectNotifier =
        insEffSwitchNotifier = alternateGroupNotifier = nullptr;

    eqGraph = new CEQEdit(1, this);
    place(eqGraph, kEQGraph);
    eqGraph->setNamedAddress(QStringLiteral("FEkDrumKeyEQ/kDrmKeyEQType"));
    amplitudeEnvelopeGraph = new CEnvelopeEdit(4, this);
    place(amplitudeEnvelopeGraph, kEnvelopeGraph);
    filterGraph = new CFilterEdit(this);
    place(filterGraph, kFilterGraph);
    filterGraph->setFilterType(CFilterEdit::DrumKey);

    cHotspotLabelDrumKeyWave->setHotButtons(Qt::LeftButton | Qt::RightButton);
    cHotspotLabelDrumKeyVoiceType->setHotButtons(Qt::LeftButton | Qt::RightButton);
}

IHalvarVoiceData* DrumKey::voiceData()
{
    return NS_AddOn::voiceData(memAPI());
}

// Returns the drum key counted from 0, not the MIDI note; add kLowKey for the note. Without voice
// data it falls back to key 0, which is note 24.
int DrumKey::currentKey()
{
    IHalvarVoiceData* voice = voiceData();
    return voice ? voice->getCurrDrumKeyChannel() : 0;
}

// Undoes the notifier and document connections of connectMemAPI, and does nothing harmful when
// there are none. The loop takes the addresses of the fields so that each can be set to null after
// its delete.
void DrumKey::releaseNotifiers()
{
    for (CSimpleNotifier** n : {&waveNumberNotifier, &waveTypeNotifier, &voiceNumberNotifier, &eqTypeNotifier,
                                &insEffSwitchNotifier, &outputSelectNotifier, &alternateGroupNotifier}) {
        // The destructor unregisters it from its memory API.
        delete *n;
        *n = nullptr;
    }
    if (m_document) {
        disconnect(m_document, nullptr, this, SLOT(OnEditBufferLoaded(short, short)));
        disconnect(m_document, nullptr, this, SLOT(OnEnterCompareMode(bool)));
    }
    m_document = nullptr;
}

// Binds the window to its memory API and may be called again for another one. Without an API it
// returns before touching the existing binding. The notifiers must exist before showKeyState,
// which reads its values from them.
void DrumKey::connectMemAPI()
{
    IMemAPI* api = memAPI();
    if (!api)
        return;
    // A window given another memory API drops what the first one made.
    releaseNotifiers();
    const int key = currentKey();
    api->MAPI_connectEditor(this, key);

    // A keyboard of an earlier binding marks that document's key.
    delete m_keyboard;
    m_soundingNote = -1;
    m_keyboard = new CKeyboard(this, kKeyboardImage, nullptr);
    m_keyboard->setGeometry(76, 30, 522, 46);
    m_keyboard->setCursor(Qt::PointingHandCursor);
    m_keyboard->rangeEnabled = true;
    m_keyboard->lowKey = kLowKey;
    m_keyboard->highKey = kHighKey;
    connect(m_keyboard, SIGNAL(keyOn(int)), this, SLOT(kbdOn(int)));
    connect(m_keyboard, SIGNAL(keyOff(int)), this, SLOT(kbdOff(int)));
    // The keyboard counts in MIDI notes, so drum key 36 is marked as note 60.
    m_keyboard->setCurrentKey(key + kLowKey);
    m_keyboard->setFocusPolicy(Qt::StrongFocus);
    // In the focus chain right before the key switch.
    if (QWidget* before = cOnOffButtonDrumKeySw->previousInFocusChain(); before && before != m_keyboard)
        setTabOrder(before, m_keyboard);
    setTabOrder(m_keyboard, cOnOffButtonDrumKeySw);
    m_keyboard->show();
    m_keyboard->raise();
    DrumKeyNoteLabel->setText(CKeyboard::noteName(key + kLowKey));

    // Creates a notifier for one address of the key that is current now. kbdOn makes no new ones:
    // it rebinds the window and then reads these same notifiers.
    auto watch = [this, api](const char* address, const char* slot) {
        auto* n = new CSimpleNotifier(this, nullptr);
        CSimpleNotifier::Create(*api, this, QString::fromLatin1(address), currentKey(), slot, n, nullptr);
        return n;
    };
    waveNumberNotifier = watch("FEkDrumKey/kDrmKeyWaveNumber", SLOT(waveChanged(int)));
    waveTypeNotifier = watch("FEkDrumKey/kDrmKeyWaveType", SLOT(waveTypeChanged(int)));
    voiceNumberNotifier = watch("FEkDrumKey/kDrmKeyVoiceNumber", SLOT(voiceChanged(int)));
    eqTypeNotifier = watch("FEkDrumKeyEQ/kDrmKeyEQType", SLOT(eqTypeChanged(int)));
    // The insertion switch and the output select share a slot, because the output picture depends
    // on both values.
    insEffSwitchNotifier = watch("FEkDrumKey/kDrmKeyInsEffSwitch", SLOT(outputChanged(int)));
    outputSelectNotifier = watch("FEkDrumKey/kDrmKeyOutputSelect", SLOT(outputChanged(int)));
    alternateGroupNotifier = watch("FEkDrumKey/kDrmKeyAlternateGroup", SLOT(alternateGroupChanged(int)));

    // The button outlives a rebinding, so without the unique flag a second call would make one
    // click emit detailClick twice.
    connect(cOnOffButtonDrumKeyDetail, SIGNAL(clicked()), this, SLOT(slotDetailButtonClicked()), Qt::UniqueConnection);

    // Kept so that releaseNotifiers can disconnect from this document later.
    m_document = api->MAPI_qself();
    // The leading 2 and 1 are the codes that Qt's SIGNAL and SLOT macros put before a signature.
    // The slot signatures must stay the same as those in releaseNotifiers, or the disconnect there
    // finds nothing.
    api->MAPI_signalSlot("2editBufferLoaded(short, short)", this, "1OnEditBufferLoaded(short, short)", true);
    api->MAPI_signalSlot("2enterCompareMode(bool)", this, "1OnEnterCompareMode(bool)", true);

    showKeyState();
    IHalvarVoiceData* voice = voiceData();
    // The signal connected above cannot report a compare mode entered earlier, so the present
    // state is applied by hand.
    OnEnterCompareMode(voice && voice->compareMode());
}

// Calls the slots directly, as if the parameters had changed. Those given 0 ignore their argument
// and read the notifiers; the wave type slot does use its argument, so it gets the real value.
void DrumKey::showKeyState()
{
    if (waveTypeNotifier)
        CPullDownMenuDrumKeyWaveType_valueChanged(waveTypeNotifier->getValue());
    waveChanged(0);
    voiceChanged(0);
    eqTypeChanged(0);
    outputChanged(0);
}

void DrumKey::initComboBoxesFromMemAPI()
{
    fillAllValueLabels(this, memAPI());
}

void DrumKey::waveChanged(int)
{
    IMemAPI* api = memAPI();
    if (!api || !waveNumberNotifier)
        return;
    cHotspotLabelDrumKeyWave->setText(valueText(api, waveNumberNotifier, waveNumberNotifier->getValue()));
}

void DrumKey::waveTypeChanged(int)
{
    IMemAPI* api = memAPI();
    if (!api)
        return;
    // Binds the same key again after its type has changed. Without voice data this step is
    // skipped, but the labels and displays are still refreshed.
    if (IHalvarVoiceData* voice = voiceData()) {
        api->MAPI_connectEditor(this, currentKey());
        voice->flush(false);
    }
    initComboBoxesFromMemAPI();
    // The binding showed every bound control again and told the notifiers
    // nothing: what follows the key's values is set once more.
    showKeyState();
}

void DrumKey::voiceChanged(int)
{
    if (!memAPI() || !voiceNumberNotifier)
        return;
    // The value packs bank MSB, bank LSB and program into one byte each, from high to low. For
    // example, 0x7F0005 gives MSB 127, LSB 0 and program 5.
    const int v = voiceNumberNotifier->getValue();
    const int msb = (v >> 16) & 0xFF;
    const int lsb = (v >> 8) & 0xFF;
    const int number = v & 0xFF;
    QString bank, name, category;
    if (IHalvarVoiceData* voice = voiceData()) {
        bank = voice->shortBankName(msb, lsb);
        name = voice->voiceNameAndCategory(static_cast<short>(msb), static_cast<short>(lsb),
                                           static_cast<short>(number), category);
    }
    // Programs count from 0 but are shown from 1 with three digits, so program 5 reads 006.
    // Without voice data the bank, category and name stay empty and the number still appears.
    cHotspotLabelDrumKeyVoiceType->setText(bank + QLatin1Char(' ') + QString::asprintf("%03d", number + 1) +
                                           QLatin1Char(' ') + category + QLatin1Char('\n') +
                                           NS_AddOn::shownVoiceName(name));
}

void DrumKey::eqTypeChanged(int)
{
    if (!memAPI() || !eqTypeNotifier || !eqGraph)
        return;
    eqGraph->setEQType(eqTypeNotifier->getValue());
}

void DrumKey::outputChanged(int)
{
    IMemAPI* api = memAPI();
    if (!api || !outputSelectNotifier || !insEffSwitchNotifier)
        return;
    const int insertion = insEffSwitchNotifier->getValue();
    const int output = outputSelectNotifier->getValue();
    // Image 0 needs both conditions: insertion 0 with output 2 shows it, while insertion 0 with
    // output 0, or any other insertion value, shows image 1.
    cPixmapSwitcherOutput->setCurrentImage(insertion == 0 && output > 0 ? 0 : 1);
    fillValueLabels(api, CPullDownMenuDrumKeyOutput, &CPopup::setLabels);
    // The sends only act on a key that goes through no insertion effect.
    DrumKeyReverb->setVisible(insertion == 0);
    DrumKeyChorus->setVisible(insertion == 0);
}

void DrumKey::cHotspotLabelDrumKeyWave_hotspotClicked()
{
    emit openWaveSelect();
}

void DrumKey::cHotspotLabelDrumKeyVoiceType_hotspotClicked()
{
    emit openVoiceSelect();
}

// Reached from the menu's signal and from showKeyState. One of the two labels is shown at a time:
// type 1 shows the voice label, types 0 and 2 the wave label. The shown label is enabled only
// outside compare mode.
void DrumKey::CPullDownMenuDrumKeyWaveType_valueChanged(int type)
{
    IHalvarVoiceData* voice = voiceData();
    const bool compare = voice && voice->compareMode();
    // Only type 1 stands for a voice; every other type is a wave.
    const bool playsVoice = type == 1;
    cHotspotLabelDrumKeyWave->setVisible(!playsVoice);
    cHotspotLabelDrumKeyVoiceType->setVisible(playsVoice);
    (playsVoice ? cHotspotLabelDrumKeyVoiceType : cHotspotLabelDrumKeyWave)->setEnabled(!compare);
}

// Sends a three-byte note message, or nothing if there are no preferences. The status must have
// its low four bits clear, since the channel is merged into them: 0x90 on channel value 9 becomes
// 0x99. Note-offs carry the same velocity as note-ons.
void DrumKey::sendNote(int status, int note)
{
    IMemAPI* api = memAPI();
    IPrefsQuery* prefs = api ? api->MAPI_prefs() : nullptr;
    if (!prefs)
        return;
    const int channel = prefs->value(kMidiChannelPref).toInt() & 0x0F;
    const unsigned char bytes[3] = {static_cast<unsigned char>(status | channel), static_cast<unsigned char>(note & 0x7F),
                                    kVelocity};
    api->MAPI_sendMIDI(bytes, 3);
}

void DrumKey::kbdOn(int note)
{
    IMemAPI* api = memAPI();
    IHalvarVoiceData* voice = voiceData();
    if (!api || !voice)
        return;
    sendNote(0x90, note);
    // Only the latest note is remembered, for hideEvent to end.
    m_soundingNote = note;
    const int key = note - kLowKey;
    // Stored before the rebinding, so that currentKey already names the new key for code that runs
    // from here on. Note 60 gives key 36.
    voice->setCurrDrumKeyChannel(key);
    DrumKeyNoteLabel->setText(CKeyboard::noteName(note));
    api->MAPI_connectEditor(this, key);
    voice->flush(false);
    // The rebinding told the notifiers nothing: the new key's names,
    // graphs, output picture and sends are shown now.
    showKeyState();
    OnEnterCompareMode(voice->compareMode());
}

void DrumKey::kbdOff(int note)
{
    sendNote(0x80, note);
    // Releasing an older key must not forget a newer one: after 60 and then 62 are pressed,
    // letting go of 60 ends that note and keeps 62 on record.
    if (note == m_soundingNote)
        m_soundingNote = -1;
}

void DrumKey::hideEvent(QHideEvent* event)
{
    // The keyboard never sees the release of a key held while its window
    // closes: the note would sound on.
    if (m_soundingNote >= 0) {
        // The record is cleared before sending, so a second hide event sends no further note-off.
        const int note = m_soundingNote;
        m_soundingNote = -1;
        sendNote(0x80, note);
    }
    QWidget::hideEvent(event);
}

void DrumKey::slotDetailButtonClicked()
{
    emit detailClick();
}

// Called by the document's signal, by connectMemAPI and by kbdOn, as the result depends on the
// key's wave type as well as on the mode.
void DrumKey::OnEnterCompareMode(bool on)
{
    IMemAPI* api = memAPI();
    if (api)
        NS_AddOn::setChildrenEnabled(this, api, QStringLiteral("CHotspotLabel"), !on);
    // In compare mode the graphs stay usable only for a key that plays a
    // wave; leaving compare mode gives every graph back.
    const bool wave = !waveTypeNotifier || waveTypeNotifier->getValue() == 0;
    // Done after setChildrenEnabled because the graphs are children too and the last setting
    // counts. In compare mode type 0 keeps them enabled and type 1 disables them; a missing
    // notifier counts as type 0.
    for (QWidget* graph : {static_cast<QWidget*>(filterGraph), static_cast<QWidget*>(eqGraph),
                           static_cast<QWidget*>(amplitudeEnvelopeGraph)})
        if (graph)
            graph->setEnabled(!on || wave);
}
