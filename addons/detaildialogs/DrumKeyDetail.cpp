/*
 * Builds the drum key dialog from its tables, then binds it to a memory API and keeps it on the
 * document's current key. The constructor finds the two name labels and wires the clicks.
 * connectMemAPI binds controls and observers and starts following the document, and
 * slotNoteChanged moves the same bindings to another key. The display slots ignore their arguments
 * and read the observers, so both paths refresh the dialog through showKeyState once the binding
 * is done.
 */
#include "DrumKeyDetail.h"

#include "DrumKeyDetailTables.h"

#include <AddOnSupport.h>
#include <CHotspotLabel.h>
#include <CPopup.h>
#include <CPopupItem.h>
#include <CSimpleNotifier.h>
#include <FormBuilder.h>
#include <IHalvarVoiceData.h>
#include <IMemAPI.h>

#include <QLabel>
#include <QMouseEvent>

using namespace DrumKeyDetailTables;

namespace {

// The wave and voice numbers have no control of their own in the tables. They appear only as text
// on the two hotspot labels, which is why each needs an observer here.
const char* const kWaveNumber = "FEkDrumKey/kDrmKeyWaveNumber";
const char* const kWaveType = "FEkDrumKey/kDrmKeyWaveType";
const char* const kVoiceNumber = "FEkDrumKey/kDrmKeyVoiceNumber";
const char* const kEqType = "FEkDrumKeyEQ/kDrmKeyEQType";

// The wave type at which the key plays a voice.
constexpr int kPlaysVoice = 1;

// The parameters whose change re-lays the pages, and whether the helper
// keeps its watch.
struct Watch {
    const char* address;
    // Handed on unchanged as the second argument of signalRegisterNotifier.
    bool keep;
};
constexpr Watch kWatched[] = {
    {"FEkDrumKey/kDrmKeyInsEffSwitch", true},
    {"FEkDrumKey/kDrmKeyAlternateGroup", true},
    {kWaveType, true},
    {kEqType, false},
};

} // namespace

DrumKeyDetail::DrumKeyDetail(QWidget* parent, const char* name, bool modal, Qt::WindowFlags flags)
    : DetailForm(parent, name, modal, flags, "DrumKeyDetail")
{
    fixSize(kWidth, kHeight);
    // The frame comes first because both pages name its tab widget as their parent.
    buildForm({{kFrame, FormTable::count(kFrame)},
               {kOscillatorPage, FormTable::count(kOscillatorPage)},
               {kParameterPage, FormTable::count(kParameterPage)}},
              1);
    finishForm(kWidth, kHeight);
    // These names must match the table rows. A label that isn't found stays null, and the code
    // that uses it skips it.
    m_waveLabel = findChild<CHotspotLabel*>(QStringLiteral("cWaveLabel2252"));
    m_voiceSelect = findChild<CHotspotLabel*>(QStringLiteral("cDrumVoiceSelect2253"));
    if (m_waveLabel)
        connect(m_waveLabel, SIGNAL(hotspotClicked()), this, SLOT(slotWaveSelectClicked()));
    if (m_voiceSelect)
        connect(m_voiceSelect, SIGNAL(hotspotClicked()), this, SLOT(slotVoiceSelectClicked()));
    // The popup sends an index, but the slot takes the type from the observer, so before
    // connectMemAPI a choice changes nothing here.
    if (auto* type = findChild<CPopup*>(QStringLiteral("cPullDownMenu2250")))
        connect(type, SIGNAL(selectionChanged(int)), this, SLOT(cPullDownMenu2250_slotWaveTypeChanged(int)));
    // Runs after the lookups because it sets up the labels they found. Called from a constructor,
    // it runs this class's version even if a subclass overrides it.
    initForm();
}

DrumKeyDetail::~DrumKeyDetail()
{
    labelAddressMap.clear();
}

void DrumKeyDetail::initForm()
{
    // Clearing a QPointer doesn't delete its notifier; observe does that when it replaces one.
    m_waveNumber = nullptr;
    m_waveType = nullptr;
    m_voiceNumber = nullptr;
    m_eqType = nullptr;
    for (CHotspotLabel* label : {m_waveLabel, m_voiceSelect})
        if (label)
            label->setHotButtons(Qt::LeftButton | Qt::RightButton);
}

void DrumKeyDetail::languageChange()
{
    setWindowTitle(tr("DrumKey Detail"));
    // The frame table holds no text, so only the pages are translated again.
    FormBuilder::applyTexts(this, kOscillatorPage, "DrumKeyDetail");
    FormBuilder::applyTexts(this, kParameterPage, "DrumKeyDetail");
}

// Asked for anew on each call, so the answer belongs to the present memory API. Callers check it
// for null.
IHalvarVoiceData* DrumKeyDetail::voiceData()
{
    return NS_AddOn::voiceData(memAPI());
}

// Needs a memory API, which connectMemAPI has checked. The slot string starts with "1", the prefix
// Qt's SLOT macro adds.
CSimpleNotifier* DrumKeyDetail::observe(CSimpleNotifier* last, const char* address, int key, const char* slot)
{
    // The one made for an earlier memory API would be bound again with the
    // dialog and call its slot a second time on every change.
    delete last;
    auto* n = new CSimpleNotifier(this, nullptr);
    CSimpleNotifier::Create(*memAPI(), this, QString::fromLatin1(address), key, slot, n, nullptr);
    return n;
}

void DrumKeyDetail::connectMemAPI()
{
    IMemAPI* api = memAPI();
    IHalvarVoiceData* data = voiceData();
    if (!api || !data)
        return;
    api->MAPI_connectEditor(this, data->getCurrDrumKeyChannel());
    for (const Watch& watch : kWatched)
        emit signalRegisterNotifier(QString::fromLatin1(watch.address), watch.keep);
    emit signalInitialise();
    // Each observer on the key the document has now.
    m_waveNumber = observe(m_waveNumber, kWaveNumber, data->getCurrDrumKeyChannel(), "1slotWaveChanged(int)");
    // The wave type and EQ type are both watched and observed: the watch re-lays the pages, the
    // observer calls a slot of this dialog.
    m_waveType = observe(m_waveType, kWaveType, data->getCurrDrumKeyChannel(), "1slotWaveTypeChanged(int)");
    m_voiceNumber = observe(m_voiceNumber, kVoiceNumber, data->getCurrDrumKeyChannel(), "1slotVoiceChanged(int)");
    m_eqType = observe(m_eqType, kEqType, data->getCurrDrumKeyChannel(), "1slotEQTypeChanged(int)");
    // The dialog follows one document: the key an earlier one makes current
    // would rebind it to a key this one never chose, and that one's compare
    // mode would enable or disable the names.
    if (m_document)
        QObject::disconnect(m_document, nullptr, this, nullptr);
    // Kept so that the next call can drop these connections, even for the same document; otherwise
    // one key change would call slotNoteChanged twice. A document destroyed meanwhile reads as
    // null here.
    m_document = api->MAPI_qself();
    api->MAPI_signalSlot("2signalDrumKeyNoteChange(int)", this, "1slotNoteChanged(int)", 1);
    api->MAPI_signalSlot("2enterCompareMode(bool)", this, "1OnEnterCompareMode(bool)", 1);
    // Reads the observers, so it has to follow their creation and binding.
    showKeyState();
    OnEnterCompareMode(data->compareMode());
}

// The key number serves directly as the channel. The observers are kept and rebound, not made
// again as in connectMemAPI.
void DrumKeyDetail::slotNoteChanged(int key)
{
    IMemAPI* api = memAPI();
    if (!api)
        return;
    // Controls, observers and the helper's watches: all on the new key.
    api->MAPI_connectEditor(this, key);
    showKeyState();
    emit signalUpdateTabs();
    if (IHalvarVoiceData* data = voiceData())
        OnEnterCompareMode(data->compareMode());
}

void DrumKeyDetail::showKeyState()
{
    // The zeros are placeholders. This call also refreshes the wave name, which leaves only the
    // voice text for the next one.
    cPullDownMenu2250_slotWaveTypeChanged(0);
    slotVoiceChanged(0);
}

void DrumKeyDetail::slotWaveSelectClicked()
{
    // Only asks for the list. The label changes when the wave number does, through
    // slotWaveChanged.
    emit signalDrumWaveTypeSelect();
}

void DrumKeyDetail::slotVoiceSelectClicked()
{
    emit signalDrumVoiceSelect();
}

void DrumKeyDetail::slotWaveChanged(int)
{
    showValueText(m_waveNumber, m_waveLabel);
}

void DrumKeyDetail::showValueText(CSimpleNotifier* notifier, CHotspotLabel* label)
{
    IMemAPI* api = memAPI();
    if (!api || !notifier || !label)
        return;
    // The memory API names every number of the observer's parameter, so a
    // drum key's wave is never left without a name.
    QString text;
    QPixmap image;
    // The label takes the text alone; the image is passed along and dropped.
    api->MAPI_valueText(short(notifier->middle()), 0, &text, &image, notifier->getValue(), 0, short(notifier->high()),
                        short(notifier->low()));
    label->setText(text);
}

QString DrumKeyDetail::voiceText(IHalvarVoiceData* data, int packedVoice)
{
    if (!data)
        return {};
    // For example, 0x3F0107 gives MSB 63, LSB 1 and number 7, which is shown as "008".
    const int msb = (packedVoice >> 16) & 0xFF;
    const int lsb = (packedVoice >> 8) & 0xFF;
    const int number = packedVoice & 0xFF;
    QString category;
    // Also fills category, so it has to run before the text is put together.
    const QString name = data->voiceNameAndCategory(short(msb), short(lsb), short(number), category);
    return data->shortBankName(msb, lsb) + QLatin1Char(' ') + QString::asprintf("%03d", number + 1)
        + QLatin1Char(' ') + category + QLatin1Char('\n') + NS_AddOn::shownVoiceName(name);
}

void DrumKeyDetail::slotVoiceChanged(int)
{
    if (!memAPI() || !m_voiceNumber || !m_voiceSelect)
        return;
    // Set even while the label is hidden, so the text is already right when the key switches to a
    // voice.
    if (IHalvarVoiceData* data = voiceData())
        m_voiceSelect->setText(voiceText(data, m_voiceNumber->getValue()));
}

void DrumKeyDetail::slotWaveTypeChanged(int type)
{
    cPullDownMenu2250_slotWaveTypeChanged(type);
}

void DrumKeyDetail::cPullDownMenu2250_slotWaveTypeChanged(int)
{
    IHalvarVoiceData* data = voiceData();
    if (!m_waveType || !memAPI() || !data)
        return;
    // Type 1 shows the "Voice" caption and voice name and hides the wave pair; any other value
    // does the reverse.
    const bool playsVoice = m_waveType->getValue() == kPlaysVoice;
    const bool compare = data->compareMode();
    if (auto* wave = findChild<QLabel*>(QStringLiteral("textLabel2288")))
        wave->setVisible(!playsVoice);
    if (auto* voice = findChild<QLabel*>(QStringLiteral("textLabel2289")))
        voice->setVisible(playsVoice);
    if (playsVoice)
        if (auto* type = findChild<QLabel*>(QStringLiteral("textLabel2308")))
            type->show();
    if (m_waveLabel) {
        m_waveLabel->setVisible(!playsVoice);
        // Only the side being shown is enabled or disabled here, so a name that appears during
        // compare mode can't be clicked.
        if (!playsVoice)
            m_waveLabel->setEnabled(!compare);
    }
    if (m_voiceSelect) {
        m_voiceSelect->setVisible(playsVoice);
        if (playsVoice)
            m_voiceSelect->setEnabled(!compare);
    }
    slotWaveChanged(0);
}

void DrumKeyDetail::OnEnterCompareMode(bool on)
{
    // Picks the children by class name, so another CHotspotLabel added to the form would follow
    // compare mode too.
    NS_AddOn::setChildrenEnabled(this, memAPI(), QStringLiteral("CHotspotLabel"), !on);
}

// connectMemAPI names this slot in a string, so renaming it means changing that string as well.
void DrumKeyDetail::slotEQTypeChanged(int)
{
    // The EQ controls follow their type through the helper's watch.
}

void DrumKeyDetail::mousePressEvent(QMouseEvent* event)
{
    // QWidget's own handler would ignore the press, and Qt would then offer it to the parent
    // widget.
    event->accept();
}
