/*
 * Lets the user open a voice file and browse its banks and voices, publishing the chosen voice to
 * the add-on as the current voice list. Control runs from openFile through openPath, which closes
 * the previous file and loads the new one, to updateLists, which fills the bank box, and
 * bankChanged, which fills the voice list and selects its first voice; that selection lands in
 * voiceChanged. The file handle and the document that loaded it are kept as a pair, because
 * closing and conversion queries must go to that document.
 */
#include "ImportDialog.h"

#include "VoiceLibraryAddOn.h"
#include "VoiceViews.h"

#include <AddOnSupport.h>
#include <IMemAPI.h>
#include <winui/winui.h>

#include <climits>

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Entries are separated by ";;", each with its pattern in parentheses. The whole literal is also
// the source text that openFile passes to translate, so changing a character here detaches
// existing translations.
const char* const kFilter =
    "Corliss Voice Editor Files (*.hq1);;HALVAR-RACK Nimbus Voice Editor Files (*.hq2);;HALVAR Nimbus & "
    "Ruskin/Tolliver Voice Editor Files (*.hq3);;HALVAR-RACK Voice Editor Files (*.hq4);;Brenna Voice Editor Files "
    "(*.hq5);;HALVAR Voice Editor Files (*.hq6);;Corliss Multi Part Editor Files(*.hq7);;All Files (*.*)";

} // namespace

// Rows appear in the order they are added. languageChange can run before init because it doesn't
// touch the voice list, which init creates; resize comes last so that the minimum size hint
// already counts that list. A null name falls back to "ImportDialog".
ImportDialog::ImportDialog(QWidget* parent, const char* name, Qt::WindowFlags flags) : QWidget(parent, flags)
{
    setObjectName(name ? QString::fromLatin1(name) : QStringLiteral("ImportDialog"));
    ImportDialogLayout = new QVBoxLayout(this);
    ImportDialogLayout->setObjectName(QStringLiteral("ImportDialogLayout"));
    ImportDialogLayout->setContentsMargins(11, 11, 11, 11);
    ImportDialogLayout->setSpacing(6);

    // Created without a parent; addLayout below hands ownership to the outer layout.
    layout23 = new QHBoxLayout;
    layout23->setObjectName(QStringLiteral("layout23"));
    layout23->setSpacing(6);
    textLabel1 = new QLabel(this);
    textLabel1->setObjectName(QStringLiteral("textLabel1"));
    textLabel1->setFixedWidth(60);
    textLabel1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    layout23->addWidget(textLabel1);
    FilenameLabel = new QLabel(this);
    FilenameLabel->setObjectName(QStringLiteral("FilenameLabel"));
    FilenameLabel->setMinimumWidth(128);
    FilenameLabel->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    FilenameLabel->setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
    FilenameLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    layout23->addWidget(FilenameLabel);
    OpenButton = new QPushButton(this);
    OpenButton->setObjectName(QStringLiteral("OpenButton"));
    OpenButton->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    layout23->addWidget(OpenButton);
    ImportDialogLayout->addLayout(layout23);

    layout12 = new QHBoxLayout;
    layout12->setObjectName(QStringLiteral("layout12"));
    layout12->setSpacing(6);
    textLabel2 = new QLabel(this);
    textLabel2->setObjectName(QStringLiteral("textLabel2"));
    textLabel2->setFixedWidth(60);
    textLabel2->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    layout12->addWidget(textLabel2);
    ImportBankList = new QComboBox(this);
    ImportBankList->setObjectName(QStringLiteral("ImportBankList"));
    ImportBankList->setEditable(false);
    ImportBankList->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    layout12->addWidget(ImportBankList);
    ImportDialogLayout->addLayout(layout12);

    ConversionNoteLabel = new QLabel(this);
    ConversionNoteLabel->setObjectName(QStringLiteral("ConversionNoteLabel"));
    ConversionNoteLabel->setWordWrap(true);
    // Stays hidden until openPath loads a file whose conversion is reported as approximate.
    ConversionNoteLabel->hide();
    ImportDialogLayout->addWidget(ConversionNoteLabel);

    layout3 = new QHBoxLayout;
    layout3->setObjectName(QStringLiteral("layout3"));
    layout3->setSpacing(6);
    MonitorCheck = new QCheckBox(this);
    MonitorCheck->setObjectName(QStringLiteral("MonitorCheck"));
    layout3->addWidget(MonitorCheck);
    CloseButton = new QPushButton(this);
    CloseButton->setObjectName(QStringLiteral("CloseButton"));
    CloseButton->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    layout3->addWidget(CloseButton);
    ImportDialogLayout->addLayout(layout3);

    languageChange();
    connect(MonitorCheck, &QCheckBox::stateChanged, this, &ImportDialog::monitorChanged);
    connect(CloseButton, &QPushButton::clicked, this, &ImportDialog::closeWindow);
    connect(OpenButton, &QPushButton::clicked, this, &ImportDialog::openFile);
    // The activated signal fires for a user's pick, not for setCurrentIndex, so code that changes
    // the bank itself has to call bankChanged, as updateLists does.
    connect(ImportBankList, qOverload<int>(&QComboBox::activated), this, &ImportDialog::bankChanged);
    init();
    resize(QSize(304, 310).expandedTo(minimumSizeHint()));
}

// This body runs before QWidget's destructor deletes the child widgets, so closeFile can still
// reset the voice list.
ImportDialog::~ImportDialog()
{
    // The file is the document's object: closed here, not leaked.
    closeFile();
}

void ImportDialog::init()
{
    m_importFile = nullptr;
    ImportVoicesList = new VListView(this, "ImportVoicesList");
    ImportVoicesList->setHeaderLabels({QCoreApplication::translate("@default", "No."),
                                       QCoreApplication::translate("@default", "Voice Name")});
    ImportVoicesList->header()->setSectionsClickable(false);
    // Index 0 is the file row and 1 the bank row, so the list goes in at 2 and pushes the
    // conversion note and the button row down.
    ImportDialogLayout->insertWidget(2, ImportVoicesList);
    ImportVoicesList->sortItems(0, Qt::AscendingOrder);
    connect(ImportVoicesList, &QTreeWidget::itemSelectionChanged, this, &ImportDialog::voiceChanged);
}

void ImportDialog::languageChange()
{
    setWindowTitle(tr("Import"));
    textLabel1->setText(tr("File Name:"));
    FilenameLabel->setText(QString());
    OpenButton->setText(tr("&Open File"));
    OpenButton->setShortcut(QKeySequence(tr("Alt+O")));
    textLabel2->setText(tr("Memory:"));
    MonitorCheck->setText(tr("&Monitor"));
    MonitorCheck->setShortcut(QKeySequence(tr("Alt+M")));
    CloseButton->setText(tr("&Close"));
    CloseButton->setShortcut(QKeySequence(tr("Alt+C")));
    ConversionNoteLabel->setText(tr("Waves and envelope times converted approximately."));
}

IHalvarVoiceData* ImportDialog::voiceData()
{
    return NS_AddOn::voiceData(memAPI());
}

bool ImportDialog::conversionIsApproximate()
{
    // Only the document that opened the file can tell how it was converted.
    auto* vd = qobject_cast<IHalvarVoiceData*>(m_fileDocument.data());
    return vd && m_importFile && vd->importIsApproximate(m_importFile);
}

// Does nothing when no file is open, so repeated calls are harmless. If the document is already
// gone, the handle is just forgotten, and the list is reset either way.
void ImportDialog::closeFile()
{
    if (!m_importFile)
        return;
    // Only the document that opened the file may close it, and only while
    // it lives.
    if (auto* vd = qobject_cast<IHalvarVoiceData*>(m_fileDocument.data())) {
        // A monitor voice of the file would name a closed handle.
        int bank = 0;
        int number = 0;
        IHalvarVoiceData::ImportFile monitored = nullptr;
        vd->getMonitorVoice(bank, number, monitored);
        // The monitor is released only if it plays from this file; one set from elsewhere is left
        // alone. This must come before closeImportFile.
        if (monitored == m_importFile)
            vd->setMonitorVoice(-2, 0, nullptr, true);
        vd->closeImportFile(m_importFile);
    }
    m_importFile = nullptr;
    m_fileDocument = nullptr;
    if (ImportVoicesList) {
        // The list keeps its own copy of the handle and document, which must be dropped together
        // with the members.
        ImportVoicesList->setImportFile(nullptr);
        ImportVoicesList->importDocument = nullptr;
    }
}

void ImportDialog::openFile()
{
    // The file dialog runs its own event loop, during which this form can be deleted. The guard is
    // tested before any member is used again.
    QPointer<ImportDialog> self(this);
    // Every file dialog of the editor starts in one folder; a file opened
    // here moves it to the file's folder.
    WinUI::FileDialogRequest request;
    request.parent = this;
    request.caption = QCoreApplication::translate("@default", "Choose a File to Open");
    request.directory = WinUI::fileFolder();
    request.filter = QCoreApplication::translate("@default", kFilter);
    request.objectName = QCoreApplication::translate("@default", "Import Voice File");
    const QString path = WinUI::fileDialog(request);
    if (!self)
        return;
    // A cancelled dialog gives an empty path: the open file stays, and its lists are refilled
    // starting from the first bank.
    if (!path.isEmpty())
        openPath(path);
    else
        updateLists();
}

void ImportDialog::openPath(const QString& path)
{
    IHalvarVoiceData* vd = voiceData();
    if (!path.isEmpty() && vd) {
        // The old file is closed before loading, so a failed load leaves no file open rather than
        // the previous one.
        closeFile();
        m_importFile = vd->loadImportFile(path);
        if (m_importFile) {
            // Remembered so that closeFile later returns the handle to the document that issued
            // it.
            m_fileDocument = memAPI()->MAPI_qself();
            // Cuts after the last slash, then after the last backslash, so mixed separators work:
            // "C:/a\b.hq1" becomes "a\b.hq1", then "b.hq1". With no separator, lastIndexOf gives
            // -1 and mid(0) keeps the whole text.
            QString shown = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
            shown = shown.mid(shown.lastIndexOf(QLatin1Char('\\')) + 1);
            FilenameLabel->setText(shown);
            ImportVoicesList->setImportFile(m_importFile);
            ImportVoicesList->importDocument = m_fileDocument;
            WinUI::setFileFolder(QFileInfo(path).absolutePath());
        } else {
            FilenameLabel->setText(QString());
            ImportBankList->clear();
            ImportVoicesList->clear();
        }
        ConversionNoteLabel->setVisible(conversionIsApproximate());
    }
    updateLists();
}

void ImportDialog::updateLists()
{
    IHalvarVoiceData* vd = voiceData();
    if (!vd || !m_importFile)
        return;
    ImportBankList->clear();
    // The document names the banks a file brings; they lead its bank table,
    // so the first bank without a name ends the list.
    for (short bank = 0; bank >= 0; ++bank) {
        const QString name = vd->importBankName(m_importFile, bank);
        if (name.isEmpty())
            break;
        // The bank number travels as item data, which bankChanged reads back.
        ImportBankList->addItem(name, int(bank));
    }
    ImportBankList->setCurrentIndex(0);
    // Called even when no bank was named: the box is then empty, itemData(0) is invalid, and
    // bankChanged falls back to the index, listing bank 0.
    bankChanged(0);
}

void ImportDialog::bankChanged(int index)
{
    IHalvarVoiceData* vd = voiceData();
    if (!vd || !m_importFile)
        return;
    const QVariant data = ImportBankList->itemData(index);
    const short bank = short(data.isValid() ? data.toInt() : index);
    // While set, voiceChanged ignores selection signals from clearing and filling. It is reset
    // before setCurrentItem, so the first voice is announced once the list is complete.
    m_filling = true;
    ImportVoicesList->clear();
    VListViewItem* first = nullptr;
    // A voice without a name is listed as any other: the document answers
    // the null name only past the bank's last voice.
    for (int n = 0; n <= SHRT_MAX; ++n) {
        // The counter is an int so that it can step past SHRT_MAX and end the loop; a short could
        // never exceed that limit.
        const QString name = vd->importVoiceName(m_importFile, bank, short(n));
        if (name.isNull())
            break;
        // Numbers are shown from 1 and padded to three places, while the item keeps the zero-based
        // one: n = 11 shows as " 12" and stores 11.
        auto* item = new VListViewItem(ImportVoicesList, QString::asprintf("%3d", n + 1),
                                       NS_AddOn::shownVoiceName(name), quint16(bank), quint16(n));
        if (!first)
            first = item;
        ImportVoicesList->setBank(bank);
    }
    m_filling = false;
    if (first)
        ImportVoicesList->setCurrentItem(first);
}

void ImportDialog::voiceChanged()
{
    // The cast yields null when there is no current item, for instance in an empty bank.
    auto* item = dynamic_cast<VListViewItem*>(ImportVoicesList->currentItem());
    if (m_filling || !item || !m_importFile)
        return;
    if (VoiceLibraryAddOn* a = addOn())
        a->setCurrentVoiceList(item->voiceList());
    if (MonitorCheck->isChecked())
        setMonitorVoice(item->bank, item->number, m_importFile);
}

// The new state is not needed, since voiceChanged reads the check box itself.
void ImportDialog::monitorChanged(int)
{
    voiceChanged();
}

void ImportDialog::setMonitorVoice(int, int, IHalvarVoiceData::ImportFile) {}

void ImportDialog::closeWindow()
{
    // In the workspace the form sits in a frame, which would otherwise stay
    // behind, empty; the frame closes the form in turn.
    if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget()))
        frame->close();
    else
        close();
}

// Gaining focus makes this form's selection the current voice list again, or clears it if no voice
// is selected here.
void ImportDialog::focusInEvent(QFocusEvent* e)
{
    QWidget::focusInEvent(e);
    if (VoiceLibraryAddOn* a = addOn()) {
        auto* item = dynamic_cast<VListViewItem*>(ImportVoicesList->currentItem());
        a->setCurrentVoiceList(item ? item->voiceList() : nullptr);
    }
}

// Withdraws the current voice list only if it is still this form's, so a list published by another
// view survives. The file itself is not closed here; the destructor does that.
void ImportDialog::closeEvent(QCloseEvent* e)
{
    if (VoiceLibraryAddOn* a = addOn())
        if (a->currentVoiceList() == static_cast<IVoiceList*>(ImportVoicesList))
            a->setCurrentVoiceList(nullptr);
    e->accept();
}
