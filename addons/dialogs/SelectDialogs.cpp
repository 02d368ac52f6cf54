/*
 * Runs two list dialogs from opening to closing. A constructor lays out the widgets and connects
 * signals; execute() reads the parameter, fills the list, runs the event loop and schedules
 * deletion. A highlighted row goes through selectVoice() and updateFromList() to rowValue(), and
 * the value found is written through a ListParameter resolved anew for each access. m_values runs
 * parallel to the list rows, so both are emptied and filled in step. With the base memAPI(), which
 * is null, no list is filled.
 */
#include "SelectDialogs.h"

#include "ListParameter.h"
#include "VListBox.h"

#include <AddOnSupport.h>
#include <IHalvarVoiceData.h>
#include <IMemAPI.h>

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace {

// Bank ranges, both ends included, used while rangeFromParameter() is false: 0 to 0x6FA is 1787
// candidate values, 0x2000 to 0x20FF is 256.
constexpr int kPresetLast = 0x6FA;
constexpr int kUserFirst = 0x2000;
constexpr int kUserLast = 0x20FF;
// Wave lists stop at 1023: a range ending at 1024 is listed to 1023.
constexpr int kWaveListLimit = 1024;

// The rows every list dialog shares: label, bank combo, list, check box and
// the two buttons, in one vertical layout.
template <class Dialog>
void buildListForm(Dialog* d, const char* layoutName, const char* listName, VListBox*& list)
{
    auto* layout = new QVBoxLayout(d);
    layout->setObjectName(QString::fromLatin1(layoutName));
    layout->setContentsMargins(11, 11, 11, 11);
    layout->setSpacing(6);
    d->textLabel1 = new QLabel(d);
    d->textLabel1->setObjectName(QStringLiteral("textLabel1"));
    d->BankCombo = new QComboBox(d);
    d->BankCombo->setObjectName(QStringLiteral("BankCombo"));
    // Handed back by reference because each dialog keeps its list under a different member name;
    // the other widgets need members of exactly these names in Dialog.
    list = new VListBox(d, listName);
    layout->addWidget(d->textLabel1);
    layout->addWidget(d->BankCombo);
    layout->addWidget(list);
    auto* row = new QHBoxLayout;
    d->MonitorCheck = new QCheckBox(d);
    d->MonitorCheck->setObjectName(QStringLiteral("MonitorCheck"));
    d->OKButton = new QPushButton(d);
    d->OKButton->setObjectName(QStringLiteral("OKButton"));
    d->OKButton->setDefault(true);
    d->CancelButton = new QPushButton(d);
    d->CancelButton->setObjectName(QStringLiteral("CancelButton"));
    row->addWidget(d->MonitorCheck);
    row->addItem(new QSpacerItem(10, 10, QSizePolicy::Expanding, QSizePolicy::Minimum));
    row->addWidget(d->OKButton);
    row->addWidget(d->CancelButton);
    layout->addLayout(row);
}

// The texts come translated by the dialog that shows them, in its own
// context.
void setBankTexts(QComboBox* combo, const QString& preset, const QString& user)
{
    // The order matters: updateList() and selectBank() take index 0 as preset and 1 as user.
    combo->clear();
    combo->addItem(preset);
    combo->addItem(user);
}

} // namespace

// --- arpeggio types and audition phrases ---

ArpSelectDialog::ArpSelectDialog(QWidget* parent, const char* name, bool modal, Qt::WindowFlags f)
    : QDialog(parent, f)
{
    setObjectName(QString::fromLatin1(name ? name : "ArpSelectDialog"));
    setModal(modal);
    buildListForm(this, "ArpSelectDialogLayout", "ArpListBox", ArpListBox);
    // Needs the widgets made above. Virtual calls in a constructor stop at this class, so memAPI()
    // would give null here whatever a subclass returns; the parameter is first read in execute().
    languageChange();
    resize(QSize(274, 328).expandedTo(minimumSizeHint()));
    connect(ArpListBox, &VListBox::highlighted, this, &ArpSelectDialog::selectVoice);
    connect(OKButton, &QPushButton::clicked, this, &ArpSelectDialog::accept);
    connect(CancelButton, &QPushButton::clicked, this, &ArpSelectDialog::reject);
    connect(MonitorCheck, &QCheckBox::stateChanged, this, &ArpSelectDialog::selectVoice);
    connect(BankCombo, qOverload<int>(&QComboBox::activated), this, &ArpSelectDialog::selectBank);
}

void ArpSelectDialog::languageChange()
{
    setWindowTitle(tr("Arp Select"));
    textLabel1->setText(tr("Bank:"));
    setBankTexts(BankCombo, tr("Preset"), tr("User"));
    MonitorCheck->setText(tr("Monitor"));
    OKButton->setText(tr("OK"));
    CancelButton->setText(tr("Cancel"));
}

int ArpSelectDialog::rangeEnd(bool maximum, int fixed)
{
    // With the parameter's own range both banks get the same ends, so updateList(), which tests
    // preset first, puts each value of that range in bank 0 unless a subclass overrides the ends.
    if (!rangeFromParameter())
        return fixed;
    IMemAPI* api = memAPI();
    const ListParameter p = ListParameter::resolve(api, listAddress());
    // Without the parameter there is no range: an empty one, so nothing is
    // listed, read or written.
    if (!p.valid)
        return maximum ? -1 : 0;
    return maximum ? p.maximum(api, p.instance) : p.minimum(api, p.instance);
}

int ArpSelectDialog::presetMinimum()
{
    return rangeEnd(false, 0);
}
int ArpSelectDialog::presetMaximum()
{
    return rangeEnd(true, kPresetLast);
}
int ArpSelectDialog::userMinimum()
{
    return rangeEnd(false, kUserFirst);
}
int ArpSelectDialog::userMaximum()
{
    return rangeEnd(true, kUserLast);
}

void ArpSelectDialog::getArpValue(int& value, int& minVal, int& maxVal)
{
    // Leaves the arguments untouched when the parameter does not resolve, so callers must
    // initialise them.
    IMemAPI* api = memAPI();
    const ListParameter p = ListParameter::resolve(api, listAddress());
    if (!p.valid)
        return;
    value = p.value(api, p.instance);
    minVal = p.minimum(api, p.instance);
    maxVal = p.maximum(api, p.instance);
}

void ArpSelectDialog::setArpValue(int value)
{
    IMemAPI* api = memAPI();
    const ListParameter p = ListParameter::resolve(api, listAddress());
    p.setValue(api, p.instance, value);
}

void ArpSelectDialog::execute()
{
    QPointer<ArpSelectDialog> self(this);
    setWindowTitle(listCaption());
    int minimum = 0, maximum = 0;
    // Must come before updateList(), which may already write a value; reject() restores what is
    // read here.
    getArpValue(m_opening, minimum, maximum);
    // The extra entry lands at index 2, the bank number updateList() uses for kNoType.
    if (maximum == kNoType)
        BankCombo->addItem(tr("No Type"));
    updateList(m_opening);
    MonitorCheck->hide();
    exec();
    // exec() runs a nested event loop in which the dialog can be destroyed; the QPointer is then
    // null and no member may be touched. Otherwise the dialog deletes itself later, so callers
    // must not keep the pointer.
    if (self)
        deleteLater();
}

void ArpSelectDialog::updateList(int value)
{
    IMemAPI* api = memAPI();
    if (!api)
        return;
    ArpListBox->clear();
    m_values.clear();
    int bank = 0;
    // With the fixed ranges, 0x2005 fails the preset test and passes the user one, giving bank 1;
    // 0x1000 is in neither and falls back to value 0 in bank 0.
    if (value >= presetMinimum() && value <= presetMaximum()) {
        bank = 0;
    } else if (value >= userMinimum() && value <= userMaximum()) {
        bank = 1;
    } else if (value == kNoType) {
        bank = 2;
        value = 0;
    } else {
        value = 0;
    }
    // setCurrentIndex() does not emit activated(), so selectBank() is not called back. The count
    // check leaves the combo alone when bank 2 has no entry.
    if (BankCombo->currentIndex() != bank && bank < BankCombo->count())
        BankCombo->setCurrentIndex(bank);

    int current = -1;
    if (bank == 0) {
        const ListParameter p = ListParameter::resolve(api, listAddress());
        if (p.valid) {
            const int hi = presetMaximum();
            for (int v = presetMinimum(); v <= hi; ++v) {
                const QString text = p.text(api, p.instance, v);
                if (text.isEmpty())
                    continue;
                // Taken before the append, the size is the row this value will get: if 0 and 2
                // have texts and 1 has none, value 2 gets row 1.
                if (v == value)
                    current = static_cast<int>(m_values.size());
                m_values.append(v);
                ArpListBox->addItem(text);
            }
        }
    } else if (bank == 1) {
        const int lo = userMinimum();
        const int hi = userMaximum();
        for (int v = lo; v <= hi; ++v) {
            if (v == value)
                current = static_cast<int>(m_values.size());
            m_values.append(v);
            // Numbered from 1 within the bank: with lo at 0x2000, 0x2005 shows as "User 6".
            ArpListBox->addItem(QStringLiteral("User ") + QString::number(v - lo + 1));
        }
    } else {
        m_values.append(kNoType);
        ArpListBox->addItem(tr("No Type"));
        current = 0;
    }
    if (current >= 0)
        ArpListBox->setCurrentRow(current);
    // Writes the current row's value at once, so merely opening the dialog or changing bank can
    // set the parameter.
    updateFromList();
}

void ArpSelectDialog::selectBank(int bankNo)
{
    // Passes the bank's first value; updateList() works the bank out again from it.
    if (bankNo == 0)
        updateList(presetMinimum());
    else if (bankNo == 1)
        updateList(userMinimum());
    else
        updateList(kNoType);
}

// The argument is ignored: the check box passes its state here, not a row, so the list's current
// row decides.
void ArpSelectDialog::selectVoice(int)
{
    updateFromList();
}

void ArpSelectDialog::updateFromList()
{
    // No current row gives -1, and the parameter is then left as it is.
    const int value = rowValue(ArpListBox->currentRow());
    if (value >= 0)
        setArpValue(value);
}

void ArpSelectDialog::accept()
{
    updateFromList();
    QDialog::accept();
}

void ArpSelectDialog::reject()
{
    // QDialog also sends Escape and the window's close button here, so they undo the choice like
    // Cancel.
    setArpValue(m_opening);
    QDialog::reject();
}

// --- waves ---

WaveSelectDialog::WaveSelectDialog(QWidget* parent, const char* name, bool modal, Qt::WindowFlags f)
    : QDialog(parent, f)
{
    setObjectName(QString::fromLatin1(name ? name : "WaveSelectDialog"));
    setModal(modal);
    buildListForm(this, "WaveSelectDialogLayout", "WaveListBox", WaveListBox);
    languageChange();
    resize(QSize(263, 344).expandedTo(minimumSizeHint()));
    connect(WaveListBox, &VListBox::highlighted, this, &WaveSelectDialog::selectVoice);
    connect(OKButton, &QPushButton::clicked, this, &WaveSelectDialog::accept);
    connect(CancelButton, &QPushButton::clicked, this, &WaveSelectDialog::reject);
    connect(MonitorCheck, &QCheckBox::stateChanged, this, &WaveSelectDialog::selectVoice);
    init();
}

void WaveSelectDialog::init()
{
    m_element = 0;
}

void WaveSelectDialog::languageChange()
{
    setWindowTitle(tr("Wave Select"));
    textLabel1->setText(tr("Bank:"));
    setBankTexts(BankCombo, tr("Preset"), tr("User"));
    MonitorCheck->setText(tr("Monitor"));
    OKButton->setText(tr("OK"));
    CancelButton->setText(tr("Cancel"));
}

void WaveSelectDialog::setElement(int n)
{
    // Call before execute(), which derives the instance from the element. A number out of range
    // leaves an earlier choice standing.
    if (n >= 1 && n <= 4) {
        m_element = n;
        m_instance = n;
    }
}

void WaveSelectDialog::getWaveValue(int& value, int& minVal, int& maxVal)
{
    IMemAPI* api = memAPI();
    const ListParameter p = ListParameter::resolve(api, listAddress());
    if (!p.valid)
        return;
    // Reads at m_instance, not at the resolved parameter's own instance, so m_instance must be
    // settled first.
    value = p.value(api, m_instance);
    minVal = p.minimum(api, m_instance);
    maxVal = p.maximum(api, m_instance);
}

void WaveSelectDialog::setWaveValue(int value)
{
    IMemAPI* api = memAPI();
    const ListParameter p = ListParameter::resolve(api, listAddress());
    p.setValue(api, m_instance, value);
}

void WaveSelectDialog::execute()
{
    QPointer<WaveSelectDialog> self(this);
    if (IMemAPI* api = memAPI()) {
        if (m_element >= 1 && m_element <= 4) {
            // Elements count from 1 and instances from 0: element 3 edits instance 2. With neither
            // an element nor voice data, m_instance keeps its earlier value, initially 0.
            m_instance = m_element - 1;
            api->MAPI_connectEditor(this, m_instance);
        } else if (IHalvarVoiceData* doc = NS_AddOn::voiceData(api)) {
            m_instance = doc->getCurrDrumKeyChannel();
        }
        getWaveValue(m_opening, m_min, m_max);
        if (m_max == kWaveListLimit)
            m_max = kWaveListLimit - 1;
        updateList(m_opening);
        MonitorCheck->hide();
    }
    // The wave list has no bank choice.
    textLabel1->hide();
    BankCombo->hide();
    // Removal from the layout leaves both widgets children of the dialog, so languageChange() can
    // still set their texts.
    if (auto* box = qobject_cast<QBoxLayout*>(layout())) {
        box->removeWidget(textLabel1);
        box->removeWidget(BankCombo);
    }
    exec();
    if (self)
        deleteLater();
}

void WaveSelectDialog::updateList(int value)
{
    IMemAPI* api = memAPI();
    if (!api)
        return;
    WaveListBox->clear();
    m_values.clear();
    int current = -1;
    const ListParameter p = ListParameter::resolve(api, listAddress());
    if (p.valid) {
        // Uses the range execute() stored; before that both ends are 0.
        for (int v = m_min; v <= m_max; ++v) {
            const QString text = p.text(api, m_instance, v);
            if (text.isEmpty())
                continue;
            if (v == value)
                current = static_cast<int>(m_values.size());
            m_values.append(v);
            WaveListBox->addItem(text);
        }
    }
    if (current >= 0)
        WaveListBox->setCurrentRow(current);
    updateFromList();
}

void WaveSelectDialog::selectVoice(int)
{
    updateFromList();
}

void WaveSelectDialog::updateFromList()
{
    const int value = rowValue(WaveListBox->currentRow());
    if (value >= 0)
        setWaveValue(value);
}

void WaveSelectDialog::accept()
{
    updateFromList();
    QDialog::accept();
}

void WaveSelectDialog::reject()
{
    // Writes to the current m_instance, which must therefore stay unchanged while the dialog is
    // open for the opening value to return where it was read.
    setWaveValue(m_opening);
    QDialog::reject();
}
