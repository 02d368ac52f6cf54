/*
 * Builds a dialog with a mode combo box, three titled list columns and a button row, all filled
 * with fixed sample entries. The constructor creates the widgets first, then has languageChange
 * supply the texts and list rows, and only then sizes the window and connects the buttons. execute
 * runs the dialog and disposes of it without handing back a choice.
 */
#include "VoiceListCategory.h"

#include "VListBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSpacerItem>

VoiceListCategory::VoiceListCategory(QWidget* parent, const char* name, bool modal, Qt::WindowFlags f)
    : QDialog(parent, f)
{
    setObjectName(QString::fromLatin1(name ? name : "VoiceListCategory"));
    setModal(modal);
    auto* grid = new QGridLayout(this);
    grid->setObjectName(QStringLiteral("VoiceListCategoryLayout"));
    grid->setContentsMargins(11, 11, 11, 11);
    grid->setSpacing(6);

    CategoryComboBox = new QComboBox(this);
    CategoryComboBox->setObjectName(QStringLiteral("CategoryComboBox"));
    grid->addWidget(CategoryComboBox, 0, 0, 1, 3);
    // The label and list pointers come in by reference, so one call sets two fields of the class.
    // The calls must come before languageChange, which uses those fields without a null test.
    auto column = [&](QLabel*& label, const char* labelName, VListBox*& list, const char* listName, int c) {
        label = new QLabel(this);
        label->setObjectName(QString::fromLatin1(labelName));
        label->setAlignment(Qt::AlignCenter);
        list = new VListBox(this, listName);
        grid->addWidget(label, 1, c);
        grid->addWidget(list, 2, c);
    };
    column(textLabel1, "textLabel1", listBox2, "listBox2", 0);
    column(textLabel2, "textLabel2", listBox3, "listBox3", 1);
    column(textLabel3, "textLabel3", listBox4, "listBox4", 2);

    auto* row = new QHBoxLayout;
    MonitorCheckBox = new QCheckBox(this);
    MonitorCheckBox->setObjectName(QStringLiteral("MonitorCheckBox"));
    OKButton = new QPushButton(this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    OKButton->setDefault(true);
    CancelButton = new QPushButton(this);
    CancelButton->setObjectName(QStringLiteral("CancelButton"));
    row->addItem(new QSpacerItem(20, 10, QSizePolicy::Expanding, QSizePolicy::Minimum));
    row->addWidget(MonitorCheckBox);
    row->addItem(new QSpacerItem(20, 10, QSizePolicy::Expanding, QSizePolicy::Minimum));
    row->addWidget(OKButton);
    row->addWidget(CancelButton);
    grid->addLayout(row, 3, 0, 1, 3);

    languageChange();
    // Sized after languageChange because the minimum size hint depends on the texts; a hint larger
    // than 492 by 352 wins.
    resize(QSize(492, 352).expandedTo(minimumSizeHint()));
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    setTabOrder(CategoryComboBox, listBox2);
    setTabOrder(listBox2, listBox3);
    setTabOrder(listBox3, listBox4);
    setTabOrder(listBox4, MonitorCheckBox);
    setTabOrder(MonitorCheckBox, OKButton);
    setTabOrder(OKButton, CancelButton);
}

void VoiceListCategory::languageChange()
{
    setWindowTitle(tr("Voice List"));
    // Each list is cleared before it is filled, so a repeated call does not double the rows. The
    // current selection is lost with them.
    CategoryComboBox->clear();
    CategoryComboBox->addItems({tr("Category"), tr("Bank")});
    textLabel1->setText(tr("Bank"));
    textLabel2->setText(tr("Sub Bank"));
    textLabel3->setText(tr("Program Change"));
    listBox2->clear();
    for (int i = 1; i <= 6; ++i)
        listBox2->addItem(tr("NORMAL PRESET%1").arg(i));
    // These follow the six presets in rows 0 to 5, so GM lands in row 8.
    listBox2->addItems({tr("NORMAL USER1"), tr("NORMAL USER2"), tr("GM"), tr("DRUM PRESET"), tr("DRUM USER")});
    listBox3->clear();
    for (char c = 'A'; c <= 'H'; ++c)
        listBox3->addItem(tr("BANK %1").arg(QLatin1Char(c)));
    listBox4->clear();
    listBox4->addItems({tr("PRE1 A01 FullGrand"), tr("PRE1 A02 Brite Grand"), tr("PRE1 A03 Dark Grand")});
    MonitorCheckBox->setText(tr("Monitor"));
    OKButton->setText(tr("OK"));
    CancelButton->setText(tr("Cancel"));
}

void VoiceListCategory::execute()
{
    // exec runs its own event loop, in which a closing parent may destroy the dialog. The guarded
    // pointer is then null and deleteLater is not called on a dead object. As the dialog deletes
    // itself, it must be created with new.
    QPointer<VoiceListCategory> self(this);
    exec();
    if (self)
        deleteLater();
}
