/*
 * Lets the user pick a drum key's voice by bank or by category, writing each highlighted voice
 * into the document at once. execute() notes the voice set at opening, builds tables of all banks
 * and voices, fills the view for the stored search mode and runs modally. Either view turns its
 * current row back into a program number and a bank position, and the position gives the bank's
 * LSB and MSB. OK writes the choice again and stores the search mode, while Cancel writes the
 * opening voice back. The tables must be built before a view is filled.
 */
#include "VoiceList.h"

#include "ListParameter.h"
#include "VListBox.h"

#include <AddOnSupport.h>
#include <IHalvarVoiceData.h>
#include <IMemAPI.h>
#include <SharedSettings.h>

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace {

const char* const kVoiceAddress = "FEkDrumKey/kDrmKeyVoiceNumber";

struct Category {
    const char* name;
    const char* code;
};
// The index is the position in the category combo box. The code is what the document's category
// strings are compared with, so name and code must stay paired.
const Category kCategories[VoiceList::kCategoryCount] = {
    {"-------", "--"},       {"A.Piano", "Ap"},       {"Keyboard", "Kb"},       {"Organ", "Or"},
    {"Guitar/Plucked", "Gt"}, {"Bass", "Ba"},         {"Strings", "St"},        {"Brass", "Br"},
    {"Reed/Pipe", "Rp"},     {"Syn.Lead", "Ld"},      {"Syn.Pad/Choir", "Pd"}, {"Syn.Comp", "Sc"},
    {"Chromatic Perc", "Cp"}, {"Drum/Perc", "Dr"},    {"Sound Effect", "Se"},   {"Musical FX", "Me"},
    {"Combination", "Co"},
};

// A QSettings cannot be copied; returning it by value relies on C++17 building it directly in the
// caller. Each call makes a short-lived object, which writes its changes when destroyed.
QSettings settings()
{
    return QSettings(QSettings::UserScope, kSettingsOrganisation, kSettingsApplication);
}

// An empty result, which a null api also gives, is read by the callers as no voice at this number.
QString voiceText(IMemAPI* api, int channel, int program, int lsb, int msb)
{
    QString text;
    if (api)
        api->MAPI_valueText(static_cast<short>(channel), 7, &text, nullptr, program, 0, static_cast<short>(lsb),
                            static_cast<short>(msb));
    return text;
}

} // namespace

QString VoiceList::categoryName(int index)
{
    return index >= 0 && index < kCategoryCount ? QString::fromLatin1(kCategories[index].name) : QString();
}

QString VoiceList::categoryCode(int index)
{
    // Index 17 (and any other) stands for the empty code.
    return index >= 0 && index < kCategoryCount ? QString::fromLatin1(kCategories[index].code) : QString();
}

VoiceList::VoiceList(QWidget* parent, const char* name, bool modal, Qt::WindowFlags f) : QDialog(parent, f)
{
    setObjectName(QString::fromLatin1(name ? name : "VoiceList"));
    setModal(modal);
    setMaximumWidth(300);

    auto* layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("VoiceListLayout"));
    layout->setContentsMargins(11, 11, 11, 11);
    layout->setSpacing(6);

    auto* combos = new QHBoxLayout;
    SearchModeComboBox = new QComboBox(this);
    SearchModeComboBox->setObjectName(QStringLiteral("SearchModeComboBox"));
    SearchModeComboBox->setCursor(Qt::ArrowCursor);
    BankComboBox = new QComboBox(this);
    BankComboBox->setObjectName(QStringLiteral("BankComboBox"));
    BankComboBox->setCursor(Qt::ArrowCursor);
    combos->addWidget(SearchModeComboBox);
    combos->addWidget(BankComboBox, 1);
    layout->addLayout(combos);

    VoiceListBox = new VListBox(this, "VoiceListBox");
    VoiceListBox->setMinimumHeight(200);
    layout->addWidget(VoiceListBox);

    auto* buttons = new QHBoxLayout;
    AuditionCheckBox = new QCheckBox(this);
    AuditionCheckBox->setObjectName(QStringLiteral("AuditionCheckBox"));
    OKButton = new QPushButton(this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    OKButton->setDefault(true);
    CancelButton = new QPushButton(this);
    CancelButton->setObjectName(QStringLiteral("CancelButton"));
    buttons->addWidget(AuditionCheckBox);
    buttons->addItem(new QSpacerItem(20, 10, QSizePolicy::Expanding, QSizePolicy::Minimum));
    buttons->addWidget(OKButton);
    buttons->addWidget(CancelButton);
    layout->addLayout(buttons);

    // Needs the check box and the buttons to exist already.
    languageChange();
    resize(QSize(273, 313).expandedTo(minimumSizeHint()));

    connect(OKButton, &QPushButton::clicked, this, &VoiceList::accept);
    connect(CancelButton, &QPushButton::clicked, this, &VoiceList::reject);
    // activated() fires only on the user's choice, so filling the combo box or setting its index
    // in code does not run selectBank().
    connect(BankComboBox, qOverload<int>(&QComboBox::activated), this, &VoiceList::selectBank);
    // This one also fires when code sets the current row, so merely showing a bank or category
    // writes its selected voice to the document.
    connect(VoiceListBox, &VListBox::highlighted, this, &VoiceList::selectVoice);
    connect(AuditionCheckBox, &QCheckBox::stateChanged, this, &VoiceList::selectVoice);
    connect(SearchModeComboBox, qOverload<int>(&QComboBox::activated), this, &VoiceList::selectSearchMode);
}

VoiceList::~VoiceList() = default;

void VoiceList::languageChange()
{
    setWindowTitle(tr("Voice List"));
    AuditionCheckBox->setText(tr("Monitor"));
    OKButton->setText(tr("OK"));
    CancelButton->setText(tr("Cancel"));
}

// To be called before execute(), because the voice names are asked for this channel when the
// tables are built.
void VoiceList::setChannel(int channel)
{
    m_channel = channel;
}

int VoiceList::searchMode()
{
    return SearchModeComboBox->currentIndex();
}

// Links and unlinks the same three pairs, so a run must call it once with true and once with
// false.
void VoiceList::connectDocument(bool on)
{
    IMemAPI* api = memAPI();
    if (!api)
        return;
    const int c = on ? 1 : 0;
    api->MAPI_slotSignal("1getVoiceParameterData()", this, "2getVoiceParameterData()", c);
    api->MAPI_slotSignal("1resetVoiceParameterData()", this, "2resetVoiceParameterData()", c);
    api->MAPI_slotSignal("1deleteVoiceParameterData()", this, "2deleteVoiceParameterData()", c);
}

void VoiceList::execute()
{
    QPointer<VoiceList> self(this);
    // Stays -1 when the parameter cannot be read; reject() then has nothing to write back.
    m_openVoice = m_openLsb = m_openMsb = -1;
    getMemAPI(m_openVoice, m_openLsb, m_openMsb);

    SearchModeComboBox->clear();
    SearchModeComboBox->addItem(QStringLiteral("Bank"));
    SearchModeComboBox->addItem(QStringLiteral("Category"));
    m_mode = settings().value(kSettingsVoiceSeachMode, kDefaultVoiceSeachMode).toInt();
    // A stored mode outside the two entries selects Bank: 5 gives index 0.
    SearchModeComboBox->setCurrentIndex(m_mode >= 0 && m_mode < SearchModeComboBox->count() ? m_mode : 0);

    if (!memAPI()) {
        deleteLater();
        return;
    }
    connectDocument(true);
    // Emitted only after linking, otherwise the document would not receive it.
    emit getVoiceParameterData();

    buildVoiceTables();
    if (searchMode() != 0) {
        fillCategoryCombo();
        showVoiceInCategory(m_openVoice, m_openLsb, m_openMsb);
    } else {
        fillBankCombo();
        showBank(m_openVoice, m_openLsb, m_openMsb);
    }
    AuditionCheckBox->hide();
    exec();
    // The dialog may have been destroyed during exec(), and its members are then out of reach.
    if (self) {
        connectDocument(false);
        deleteLater();
    }
}

// On failure the arguments keep the caller's values, which is why execute() presets them.
void VoiceList::getMemAPI(int& voice, int& lsb, int& msb)
{
    IMemAPI* api = memAPI();
    IHalvarVoiceData* doc = NS_AddOn::voiceData(api);
    const ListParameter p = ListParameter::resolve(api, QString::fromLatin1(kVoiceAddress));
    if (!doc || !p.valid)
        return;
    // One byte each for MSB, LSB and program, from high to low: 0x010205 gives msb 1, lsb 2 and
    // voice 5.
    const int packed = p.value(api, doc->getCurrDrumKeyChannel());
    msb = (packed >> 16) & 0xFF;
    lsb = (packed >> 8) & 0xFF;
    voice = packed & 0xFF;
}

// The unnamed last argument has no effect, so a highlighted voice and a confirmed one are written
// alike.
void VoiceList::setMemAPI(int voice, int lsb, int msb, bool)
{
    IMemAPI* api = memAPI();
    IHalvarVoiceData* doc = NS_AddOn::voiceData(api);
    const ListParameter p = ListParameter::resolve(api, QString::fromLatin1(kVoiceAddress));
    if (!doc || !p.valid)
        return;
    // The reverse of getMemAPI(). The masks keep a value above 255 from spilling into its
    // neighbour's byte.
    const int packed = ((msb & 0xFF) << 16) | ((lsb & 0xFF) << 8) | (voice & 0xFF);
    p.setValue(api, doc->getCurrDrumKeyChannel(), packed);
}

// Two numberings are set up here: a bank's position p, which indexes m_lsb and m_msb, and a row
// key that runs on through all banks. m_rowVoice leads from a row key to the program and the
// position.
void VoiceList::buildVoiceTables()
{
    m_lsb.clear();
    m_msb.clear();
    m_bankOf.clear();
    m_bankName.clear();
    m_rowVoice.clear();
    m_rowText.clear();
    m_rowCategory.clear();
    IMemAPI* api = memAPI();
    IHalvarVoiceData* doc = NS_AddOn::voiceData(api);
    if (!doc)
        return;
    int row = 0;
    for (short p = 0;; ++p) {
        short bank = 0, msb = 0, lsb = 0;
        const QString name = doc->nthDisplayBank(p, bank, msb, lsb);
        // The first display bank without a name ends the list.
        if (name.isEmpty())
            break;
        m_lsb.append(lsb);
        m_msb.append(msb);
        m_bankOf.insert(p, bank);
        m_bankName.insert(p, name);
        const QString shortName = doc->shortBankName(msb, lsb);
        for (int i = 0; i <= 127; ++i) {
            QString category;
            doc->voiceNameCategory(bank, static_cast<short>(i), category);
            const QString text = voiceText(api, m_channel, i, lsb, msb);
            // Gaps use no row key. If the first bank has voices 0 and 2 only, key 0 holds {0, 0}
            // and key 1 holds {2, 0}, so a key is not a program number.
            if (text.isEmpty())
                continue;
            m_rowVoice.insert(row, {i, p});
            m_rowText.insert(row, shortName + QLatin1Char('-') + text);
            m_rowCategory.insert(row, category);
            ++row;
        }
    }
}

// Filled in position order, so the combo index can be used directly with positionLsb() and
// positionMsb().
void VoiceList::fillBankCombo()
{
    BankComboBox->clear();
    for (int p = 0; p < m_lsb.size(); ++p)
        BankComboBox->addItem(m_bankName.value(p));
}

void VoiceList::fillCategoryCombo()
{
    BankComboBox->clear();
    for (int i = 0; i < kCategoryCount; ++i)
        BankComboBox->addItem(categoryName(i));
}

void VoiceList::showBank(int voiceNo, int lsb, int msb)
{
    showBankOnce(voiceNo, lsb, msb, true);
}

// Shows one bank with one voice selected. An unknown bank or voice falls back to voice 0 of the
// first bank; the retry passes false, so it cannot recurse further.
void VoiceList::showBankOnce(int voiceNo, int lsb, int msb, bool fallback)
{
    IMemAPI* api = memAPI();
    if (api) {
        int position = -1;
        for (int p = 0; p < m_lsb.size(); ++p)
            if (m_lsb.at(p) == lsb && m_msb.at(p) == msb) {
                position = p;
                break;
            }
        if (position < 0) {
            if (fallback && !m_lsb.isEmpty()) {
                showBankOnce(0, positionLsb(0), positionMsb(0), false);
                // Makes the document hold the substitute voice that is now shown.
                setupAudition();
            }
            return;
        }
        // Set before a row is selected: selecting one runs setupAudition(), which reads the bank
        // from this combo box.
        BankComboBox->setCurrentIndex(position);
        VoiceListBox->clear();
        for (int j = 0; j <= 127; ++j) {
            const QString text = voiceText(api, m_channel, j, lsb, msb);
            // Stops at the first gap, where the table builder skips it. List rows therefore equal
            // program numbers, and setupAudition() and accept() count on that.
            if (text.isEmpty())
                break;
            VoiceListBox->addItem(text);
        }
        // Voice 90 in a bank listing 60 voices fails this test and leads to the fallback.
        if (voiceNo >= 0 && voiceNo < VoiceListBox->count()) {
            VoiceListBox->setCurrentRow(voiceNo);
        } else {
            if (fallback && !m_lsb.isEmpty()) {
                showBankOnce(0, positionLsb(0), positionMsb(0), false);
                setupAudition();
            }
            return;
        }
    }
    OKButton->setEnabled(VoiceListBox->count() > 0);
}

// Lists all voices with the category's code, from every bank. m_shownRows runs parallel to the
// list box and holds the row key behind each line.
void VoiceList::showCategory(int rowKey, int category)
{
    m_shownRows.clear();
    VoiceListBox->clear();
    // The index for no category lies past the last entry, so the combo box then keeps its
    // selection.
    if (category < BankComboBox->count())
        BankComboBox->setCurrentIndex(category);
    const QString code = categoryCode(category);
    int current = -1;
    for (auto it = m_rowCategory.cbegin(); it != m_rowCategory.cend(); ++it) {
        if (it.value() != code)
            continue;
        if (it.key() == rowKey)
            current = static_cast<int>(m_shownRows.size());
        // Both appends belong together; an entry added to only one of them would shift every later
        // row to the wrong voice.
        m_shownRows.append(it.key());
        VoiceListBox->addItem(m_rowText.value(it.key()));
    }
    if (!m_shownRows.isEmpty())
        VoiceListBox->setCurrentRow(current >= 0 ? current : 0);
    OKButton->setEnabled(VoiceListBox->count() > 0);
}

int VoiceList::findCategoryRow(int voice, int lsb, int msb)
{
    for (int p = 0; p < m_lsb.size(); ++p) {
        // The search goes on after a matching bank without the voice, since another position may
        // carry the same LSB and MSB.
        if (m_lsb.at(p) != lsb || m_msb.at(p) != msb)
            continue;
        for (auto it = m_rowVoice.cbegin(); it != m_rowVoice.cend(); ++it)
            if (it.value().first == voice && it.value().second == p)
                return it.key();
    }
    // Not found gives the same key as the very first voice, so the category view then opens at
    // that one.
    return 0;
}

void VoiceList::showVoiceInCategory(int voice, int lsb, int msb)
{
    const int rowKey = findCategoryRow(voice, lsb, msb);
    const QString code = m_rowCategory.value(rowKey);
    // Remains past the end when no code matches. categoryCode() then returns an empty string, and
    // the rows without a category are listed. The code "Ba" gives index 5.
    int index = kCategoryCount;
    for (int i = 0; i < kCategoryCount; ++i)
        if (categoryCode(i) == code) {
            index = i;
            break;
        }
    showCategory(rowKey, index);
}

// Goes from list row to row key to program and position. On false the arguments are unchanged.
bool VoiceList::currentCategoryRow(int& voice, int& position)
{
    const int row = VoiceListBox->currentRow();
    if (row < 0 || row >= m_shownRows.size())
        return false;
    const QPair<int, int> v = m_rowVoice.value(m_shownRows.at(row));
    voice = v.first;
    position = v.second;
    return true;
}

// One combo box serves both views, so the number is a category index in one and a bank position in
// the other.
void VoiceList::selectBank(int bankNo)
{
    if (searchMode() != 0)
        showCategory(0, bankNo);
    else if (bankNo >= 0 && bankNo < m_lsb.size())
        showBank(0, positionLsb(bankNo), positionMsb(bankNo));
}

// The argument is a row or a check state, depending on the sender; the selection is read afresh
// instead.
void VoiceList::selectVoice(int)
{
    setupAudition();
}

void VoiceList::setupAudition()
{
    int voice = 0, position = 0;
    if (searchMode() != 0) {
        if (!currentCategoryRow(voice, position))
            return;
    } else {
        position = BankComboBox->currentIndex();
        voice = VoiceListBox->currentRow();
        // An empty list or combo box reports -1, and nothing is written.
        if (position < 0 || position >= m_lsb.size() || voice < 0)
            return;
    }
    setMemAPI(voice, positionLsb(position), positionMsb(position), false);
}

void VoiceList::selectSearchMode(int mode)
{
    // Choosing the mode already in use would rebuild the list for nothing.
    if (mode == m_mode)
        return;
    m_mode = mode;
    int voice = 0, position = 0;
    if (mode == 0) {
        // Read while the category rows are still listed, because showBank() replaces them. Without
        // a selection the switch goes to the first voice of the first bank.
        if (!currentCategoryRow(voice, position))
            voice = position = 0;
        fillBankCombo();
        showBank(voice, positionLsb(position), positionMsb(position));
    } else {
        voice = VoiceListBox->currentRow();
        // Taken before fillCategoryCombo() empties this combo box and loses the bank.
        position = BankComboBox->currentIndex();
        fillCategoryCombo();
        showVoiceInCategory(voice, positionLsb(position), positionMsb(position));
    }
}

void VoiceList::accept()
{
    int voice = 0, position = 0;
    if (searchMode() != 0) {
        // With no voice selected in the category view, OK does nothing and the dialog stays open.
        if (!currentCategoryRow(voice, position))
            return;
    } else {
        position = BankComboBox->currentIndex();
        voice = VoiceListBox->currentRow();
    }
    setMemAPI(voice, positionLsb(position), positionMsb(position), true);
    // Stored only on OK, so a search mode tried out and then cancelled is not kept.
    settings().setValue(kSettingsVoiceSeachMode, searchMode());
    emit deleteVoiceParameterData();
    QDialog::accept();
}

void VoiceList::reject()
{
    // Highlighting has already changed the document, so Cancel has to write the opening voice
    // back.
    if (m_openVoice >= 0)
        setMemAPI(m_openVoice, m_openLsb, m_openMsb, true);
    emit resetVoiceParameterData();
    QDialog::reject();
}
