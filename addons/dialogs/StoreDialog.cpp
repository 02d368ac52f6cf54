/*
 * Lets the user name the edit voice and pick a bank and a voice position to store it in. execute()
 * reads the edit voice from the document, fills the bank combo through buildBanks() and the voice
 * list through updateVoiceList(), then runs the dialog modally. Two positions carry meaning: a
 * combo row indexes m_banks, and a list row is the voice number in that bank, so neither may be
 * reordered on its own. StoreButton_clicked() renames the edit voice, stores it and closes the
 * dialog only if the store succeeded.
 */
#include "StoreDialog.h"

#include <AddOnSupport.h>
#include <IHalvarVoiceData.h>
#include <IMemAPI.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <winui/winui.h>

#include <algorithm>

namespace {

// Limits the combo and the loop in buildBanks() alike. A combo ignores items beyond its maximum
// count, so a higher limit in the loop alone would leave m_banks with more rows than the combo.
constexpr int kMaxBanks = 20;

// Looks the text up in the "@default" translation context, not in that of the class as tr() would.
QString atDefault(const char* text)
{
    return QCoreApplication::translate("@default", text);
}

// The name column is wider than the dialog: bringing a clicked or selected
// row into view would slide the list sideways until the numbers were out of
// sight. Rows come into view up and down only; sideways stays the user's.
class VoiceRows : public QTreeWidget {
public:
    using QTreeWidget::QTreeWidget;
    void scrollTo(const QModelIndex& index, ScrollHint hint) override
    {
        // The base call may move both scroll bars, so the horizontal position is saved before it
        // and put back after it.
        const int across = horizontalScrollBar()->value();
        QTreeWidget::scrollTo(index, hint);
        horizontalScrollBar()->setValue(across);
    }
};

} // namespace

StoreDialog::StoreDialog(QWidget* parent, const char* name, bool modal, Qt::WindowFlags f) : QDialog(parent, f)
{
    setObjectName(QString::fromLatin1(name ? name : "StoreDialog"));
    setModal(modal);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(11, 11, 11, 11);
    layout->setSpacing(6);
    groupBox1 = new QGroupBox(this);
    groupBox1->setObjectName(QStringLiteral("groupBox1"));
    auto* grid = new QGridLayout(groupBox1);
    VoiceNameLabel = new QLabel(groupBox1);
    VoiceNameLabel->setObjectName(QStringLiteral("VoiceNameLabel"));
    cVoiceNameEdit = new QLineEdit(groupBox1);
    cVoiceNameEdit->setObjectName(QStringLiteral("cVoiceNameEdit"));
    // Text set by the program is cut to this length too, not just typed text.
    cVoiceNameEdit->setMaxLength(NS_AddOn::kVoiceNameLength);
    MemoryBankLabel = new QLabel(groupBox1);
    MemoryBankLabel->setObjectName(QStringLiteral("MemoryBankLabel"));
    MemBankComboBox = new QComboBox(groupBox1);
    MemBankComboBox->setObjectName(QStringLiteral("MemBankComboBox"));
    MemBankComboBox->setEditable(false);
    MemBankComboBox->setMaxVisibleItems(kMaxBanks);
    MemBankComboBox->setMaxCount(kMaxBanks);
    grid->addWidget(VoiceNameLabel, 0, 0);
    grid->addWidget(cVoiceNameEdit, 0, 1);
    grid->addWidget(MemoryBankLabel, 1, 0);
    grid->addWidget(MemBankComboBox, 1, 1);
    layout->addWidget(groupBox1);

    cVoiceList = new VoiceRows(this);
    cVoiceList->setObjectName(QStringLiteral("cVoiceList"));
    cVoiceList->setRootIsDecorated(false);
    cVoiceList->setAllColumnsShowFocus(true);
    cVoiceList->setSelectionMode(QAbstractItemView::SingleSelection);
    layout->addWidget(cVoiceList);

    auto* buttons = new QHBoxLayout;
    StoreButton = new QPushButton(this);
    StoreButton->setObjectName(QStringLiteral("StoreButton"));
    StoreButton->setDefault(true);
    CancelButton = new QPushButton(this);
    CancelButton->setObjectName(QStringLiteral("CancelButton"));
    buttons->addWidget(StoreButton);
    buttons->addWidget(CancelButton);
    layout->addLayout(buttons);

    languageChange();
    resize(QSize(294, 373).expandedTo(minimumSizeHint()));

    connect(CancelButton, &QPushButton::clicked, this, &StoreDialog::CancelButton_clicked);
    connect(StoreButton, &QPushButton::clicked, this, &StoreDialog::StoreButton_clicked);
    connect(MemBankComboBox, qOverload<int>(&QComboBox::activated), this, &StoreDialog::MemBankComboBox_activated);
    connect(cVoiceNameEdit, &QLineEdit::textChanged, this, &StoreDialog::checkInputVoiceName);
    setTabOrder(MemBankComboBox, StoreButton);
    setTabOrder(StoreButton, CancelButton);
    // Needs the list to exist already. Called from the constructor, it runs this class's version
    // even if a derived class overrides it.
    init();
}

void StoreDialog::init()
{
    m_openingName.clear();
    cVoiceList->setColumnCount(2);
    cVoiceList->setHeaderLabels({tr("No."), tr("Voice Name")});
    cVoiceList->setColumnWidth(1, 300);
    // Rows are sorted as text on the number column, which works because updateVoiceList() pads the
    // numbers. The row order has to equal the voice order, since StoreButton_clicked() takes the
    // row as the voice number.
    cVoiceList->setSortingEnabled(true);
    cVoiceList->sortByColumn(0, Qt::AscendingOrder);
    // Keeps a click on the header from changing the sort order and with it the meaning of the
    // rows.
    cVoiceList->header()->setSectionsClickable(false);
}

void StoreDialog::languageChange()
{
    setWindowTitle(tr("Store Voice"));
    VoiceNameLabel->setText(tr("Voice Name:"));
    MemoryBankLabel->setText(tr("Memory Bank:"));
    StoreButton->setText(tr("Store"));
    StoreButton->setShortcut(QKeySequence(tr("Return")));
    CancelButton->setText(tr("Cancel"));
    CancelButton->setShortcut(QKeySequence(tr("Esc")));
}

// Fills the combo and m_banks in step, so that row r of the combo is document bank m_banks[r].
// Without a document both stay empty.
void StoreDialog::buildBanks()
{
    m_banks.clear();
    MemBankComboBox->clear();
    IHalvarVoiceData* doc = NS_AddOn::voiceData(memAPI());
    if (!doc)
        return;
    short editBank = 0, editVoice = 0;
    bool notStored = false;
    doc->getEditBufferVoice(editBank, editVoice, notStored);
    // The first four characters of the edit voice's bank name act as the mark of its kind; only
    // banks whose name contains them are offered.
    const QString prefix = doc->bankName(editBank).left(4);
    // The limit counts the banks accepted, not those looked at. The scan ends at the first bank
    // without a name.
    for (short i = 0; m_banks.size() < kMaxBanks; ++i) {
        const QString name = doc->bankName(i);
        if (name.isEmpty())
            break;
        if (doc->isBankEditable(i) && name.contains(prefix) && !name.contains(QLatin1String("Current"))) {
            MemBankComboBox->addItem(name);
            m_banks.append(i);
        }
    }
}

void StoreDialog::execute()
{
    // The dialog can be destroyed while exec() runs its event loop; the guarded pointer is null
    // then and the deletion below is skipped.
    QPointer<StoreDialog> self(this);
    IMemAPI* api = memAPI();
    IHalvarVoiceData* doc = NS_AddOn::voiceData(api);
    if (doc) {
        short editBank = 0, editVoice = 0;
        bool notStored = false;
        doc->getEditBufferVoice(editBank, editVoice, notStored);
        doc->ObserveEditVoiceName();
        cVoiceNameEdit->setText(NS_AddOn::shownVoiceName(doc->getEditVoiceName()));
        // The leading 2 and 1 are the codes that Qt's SIGNAL and SLOT macros put before a
        // signature.
        api->MAPI_signalSlot("2editVoiceNameChanged(const QString&, int)", this,
                             "1OnEditVoiceNameChanged(const QString&, int)", 1);
        buildBanks();
        // Read back from the field, not from the document, so it holds the text after the length
        // limit and checkInputVoiceName() have been applied.
        m_openingName = cVoiceNameEdit->text();
        // Gives -1 if the edit voice's bank is not among those offered; the combo then stays on
        // its first row.
        const int row = static_cast<int>(m_banks.indexOf(editBank));
        if (row >= 0)
            MemBankComboBox->setCurrentIndex(row);
    }
    // Needed here because setCurrentIndex() does not emit activated(), the signal that otherwise
    // refreshes the list.
    updateVoiceList();
    exec();
    if (self)
        deleteLater();
}

// Rebuilds the list for the bank chosen in the combo. With no document or no valid row the list is
// left empty, and Store then does nothing.
void StoreDialog::updateVoiceList()
{
    cVoiceList->clear();
    IHalvarVoiceData* doc = NS_AddOn::voiceData(memAPI());
    const int row = MemBankComboBox->currentIndex();
    if (!doc || row < 0 || row >= m_banks.size())
        return;
    short editBank = 0, editVoice = 0;
    bool notStored = false;
    doc->getEditBufferVoice(editBank, editVoice, notStored);
    const short bank = static_cast<short>(m_banks.at(row));
    QTreeWidgetItem* selected = nullptr;
    // Every voice the bank holds is a place to store to, also one whose
    // name is empty; the document answers null past the bank's last voice.
    for (short n = 0;; ++n) {
        QString category;
        const QString name = doc->voiceNameCategory(bank, n, category);
        if (name.isNull())
            break;
        // The number is padded to three places so that text order matches number order: "  2"
        // sorts before " 10", whereas "10" would sort before "2".
        auto* item = new QTreeWidgetItem(cVoiceList, {QString::asprintf("%3d", n + 1), NS_AddOn::shownVoiceName(name)});
        // The edit voice's number is preselected whichever bank is shown. If the bank has no such
        // voice, nothing is selected here.
        if (n == editVoice)
            selected = item;
    }
    if (selected) {
        cVoiceList->setCurrentItem(selected);
        selected->setSelected(true);
    }
}

void StoreDialog::MemBankComboBox_activated(int)
{
    updateVoiceList();
}

void StoreDialog::CancelButton_clicked()
{
    QDialog::reject();
}

// Replaces whatever the field holds, including text the user has typed.
void StoreDialog::OnEditVoiceNameChanged(const QString& name, int)
{
    cVoiceNameEdit->setText(NS_AddOn::shownVoiceName(name));
}

void StoreDialog::checkInputVoiceName(const QString& name)
{
    // Turns the yen sign into a backslash. setText() emits textChanged and so calls this slot
    // again, but the second pass finds no yen sign and ends there.
    if (name.contains(QChar(0x00A5))) {
        QString fixed = name;
        fixed.replace(QChar(0x00A5), QLatin1Char('\\'));
        cVoiceNameEdit->setText(fixed);
    }
}

// The new name is set on the edit voice before storing, because storeEditBuffer() is given only a
// bank and a voice number. The old name is kept to undo this if the store fails.
void StoreDialog::StoreButton_clicked()
{
    IHalvarVoiceData* doc = NS_AddOn::voiceData(memAPI());
    QTreeWidgetItem* item = cVoiceList->currentItem();
    if (!doc || !item || !item->isSelected())
        return;
    // The field showed the edit voice's name: what the musician left as it
    // was keeps its bytes, and a name left alone is stored as it is.
    const QString before = doc->getEditVoiceName();
    const NS_AddOn::EditedVoiceName edit = NS_AddOn::editedVoiceName(cVoiceNameEdit->text(), before);
    const QString& name = edit.name;
    if (!edit.ascii) {
        NS_AddOn::warnAsciiOnly(this);
        cVoiceNameEdit->setText(m_openingName);
        return;
    }
    int type = 0;
    QString typeName;
    doc->getEditVoiceType(type, typeName);
    // all_of is true for an empty range, so an empty name counts as blank as well and becomes
    // "Untitled".
    const bool blanksOnly = std::all_of(name.cbegin(), name.cend(), [](QChar c) { return c == QLatin1Char(' '); });
    const bool renamed = blanksOnly || !edit.unchanged;
    if (blanksOnly)
        doc->setEditVoiceName(QStringLiteral("Untitled"), type);
    else if (renamed)
        doc->setEditVoiceName(name, type);
    // value() answers -1 when no bank row is selected, and the test below then skips the store and
    // reports the failure.
    const short bank = static_cast<short>(m_banks.value(MemBankComboBox->currentIndex(), -1));
    // The row is the voice number, counted from 0: the row shown as 5 is voice 4.
    const short number = static_cast<short>(cVoiceList->indexOfTopLevelItem(item));
    if (bank < 0 || !doc->storeEditBuffer(bank, number)) {
        // Nothing was stored: the edit voice keeps its old name and the
        // dialog stays open, so the user knows and can try elsewhere.
        if (renamed)
            doc->setEditVoiceName(before, type);
        WinUI::messageBox(this, QMessageBox::Warning, atDefault(NS_AddOn::kMessageTitle),
                          atDefault("The voice could not be stored."), QMessageBox::Ok);
        return;
    }
    QDialog::accept();
}
