/*
 * Builds the setup dialog, fills it from the stored values and the live port, and writes the
 * choices back when it is accepted. The constructor lays out the widgets and the fixed item lists;
 * execute() then loads the selections, runs the dialog modally and calls storeSettings() after OK.
 * SetupMidiComboBox and StoreMidiComboBox are a pair: the first attaches each port's identity and
 * raw name to its combo item, the second reads them back from the selected item. The helpers at
 * the top handle the fallback between stores, the range check on selections and the memory of the
 * port list.
 */
#include "SetupDialog.h"

#include <CDial.h>
#include <IClientServices.h>
#include <IMIDIPortAccessor.h>
#include <IMemAPI.h>
#include <IPrefsQuery.h>
#include <SharedSettings.h>
#include <TDocuSaveLoad.h>
#include <TMIDIProxyInOut.h>
#include <TMIDITransport.h>
#include <com/com.h>

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <QSpacerItem>
#include <QVBoxLayout>

#include <memory>

namespace {

// Host preference keys.
constexpr int kPrefDevice = 0;
constexpr int kPrefInGuid = 8;
constexpr int kPrefOutGuid = 9;
constexpr int kPrefInName = 11;
constexpr int kPrefOutName = 12;
constexpr int kPrefInterval = 516;
constexpr int kPrefChannel = 519;

// What a port item of a combo box stands for: the port's identity and its
// name as the transport gave it. Items without an identity (Not Assigned,
// and the entry of a remembered port that is not there) store none.
constexpr int kIdentityRole = Qt::UserRole;
constexpr int kPortNameRole = Qt::UserRole + 1;

// The host preference, or the setting when the preference holds 0 or
// nothing: the core reads the two the same way, so the dialog shows what it
// uses.
int preferredValue(IPrefsQuery* prefs, int key, QSettings& settings, const QString& settingsKey)
{
    // toInt() gives 0 for a missing or non-numeric value as well as for a real 0. With a
    // preference of 3 and a setting of 5 the result is 3; with a preference of 0 it is 5.
    // storeSettings() writes the same number to both stores, so a chosen 0 still reads back as 0
    // from there.
    const int n = prefs->value(key).toInt();
    return n != 0 ? n : settings.value(settingsKey, 0).toInt();
}

// Selects item `index`; a value no item stands for leaves the first item
// selected rather than a blank box.
void selectItem(QComboBox* combo, int index)
{
    // A combo of 16 items accepts 0 to 15; a stored 16 or -1 selects item 0.
    combo->setCurrentIndex(index >= 0 && index < combo->count() ? index : 0);
}

// The port list of one direction, freed with the object.
class PortList {
public:
    PortList(TMIDIProxyInOut* port, bool output)
    {
        // The cast gives null for a null port and for one that does not implement
        // IMIDIPortAccessor; the query is then skipped.
        if (auto* accessor = dynamic_cast<IMIDIPortAccessor*>(port))
            TMIDITransport::MIDIPorts(accessor, output, &m_list);
    }
    ~PortList()
    {
        // The names are reached through the array, so they have to be freed before it. The test on
        // entries keeps a null array from being indexed even if the count is not 0.
        for (int i = 0; i < m_list.count && m_list.entries; ++i)
            CoTaskMemFree(m_list.entries[i].name);
        CoTaskMemFree(m_list.entries);
    }
    // A copy would hold the same pointers and free them a second time.
    PortList(const PortList&) = delete;
    PortList& operator=(const PortList&) = delete;

    // Callers must stay below this count, since identity() and name() index the array unchecked. A
    // null array counts as empty.
    int count() const { return m_list.entries ? m_list.count : 0; }
    QUuid identity(int i) const { return guidToQUuid(m_list.entries[i].id); }
    QString name(int i) const { return qstringFromOle(m_list.entries[i].name); }

private:
    TMIDIPortList m_list;
};

// The label comes without text; languageChange() or the constructor sets it. The parent owns the
// widget.
QLabel* makeLabel(QWidget* parent, const char* name)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

QComboBox* makeCombo(QWidget* parent, const char* name)
{
    auto* combo = new QComboBox(parent);
    combo->setObjectName(QString::fromLatin1(name));
    combo->setEditable(false);
    return combo;
}

// A combo box beside a stretching spacer, as the short value rows hold them.
QHBoxLayout* comboRow(QComboBox* combo, const char* name)
{
    // Created without a parent: the grid takes ownership when the row is passed to addLayout().
    auto* row = new QHBoxLayout;
    row->setObjectName(QString::fromLatin1(name));
    row->setSpacing(6);
    row->addWidget(combo);
    // The stretch takes up the spare width, so the combo keeps its own size at the left edge.
    row->addStretch();
    return row;
}

} // namespace

// Works in two passes: all rows are first placed in the designed grid and given their texts, then
// the upper rows are taken out and laid again with the channel row among them. Nothing is read
// from the host here; that waits for execute(), because a virtual memAPI() call made during
// construction would not reach an override in a derived class.
SetupDialog::SetupDialog(QWidget* parent, const char* name, bool modal, Qt::WindowFlags flags) : QDialog(parent, flags)
{
    setObjectName(name ? QString::fromLatin1(name) : QStringLiteral("SetupDialog"));
    setModal(modal);

    m_group = new QGroupBox(this);
    m_group->setObjectName(QStringLiteral("GroupBox"));
    m_inRemoteLabel = makeLabel(m_group, "MIDIInRemotePortLabel");
    m_inRemoteCombo = makeCombo(m_group, "MIDIInRemoteComboBox");
    m_outRemoteLabel = makeLabel(m_group, "MIDIOutRemoteLabel");
    m_outRemoteCombo = makeCombo(m_group, "MIDIOutRemoteComboBox");
    m_inLabel = makeLabel(m_group, "MIDIInLabel");
    m_inCombo = makeCombo(m_group, "MIDIInComboBox");
    m_outLabel = makeLabel(m_group, "MIDIOutLabel");
    m_outCombo = makeCombo(m_group, "MIDIOutComboBox");
    m_deviceLabel = makeLabel(m_group, "DeviceNoLabel");
    m_deviceCombo = makeCombo(m_group, "DeviceNoComboBox");
    m_intervalLabel = makeLabel(m_group, "DumpIntervalLabel");
    m_intervalCombo = makeCombo(m_group, "DumpIntervalComboBox");
    m_dialLabel = makeLabel(m_group, "DialMovementLabel");
    m_dialCombo = makeCombo(m_group, "DialMovementComboBox");
    // Port names are shown whole: the dialog grows with the longest.
    for (QComboBox* c : {m_inCombo, m_outCombo}) {
        c->setMinimumWidth(200);
        c->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    }

    // As designed: the remote rows on top, then the ports and the values.
    auto* groupLayout = new QVBoxLayout(m_group);
    groupLayout->setContentsMargins(11, 11, 11, 11);
    groupLayout->setSpacing(6);
    m_grid = new QGridLayout;
    m_grid->setObjectName(QStringLiteral("layout9"));
    m_grid->setSpacing(6);
    groupLayout->addLayout(m_grid);
    m_grid->addWidget(m_inRemoteLabel, 0, 0);
    m_grid->addWidget(m_inRemoteCombo, 0, 1);
    m_grid->addWidget(m_outRemoteLabel, 1, 0);
    m_grid->addWidget(m_outRemoteCombo, 1, 1);
    m_grid->addWidget(m_inLabel, 2, 0);
    m_grid->addWidget(m_inCombo, 2, 1);
    m_grid->addWidget(m_outLabel, 3, 0);
    m_grid->addWidget(m_outCombo, 3, 1);
    m_grid->addWidget(m_deviceLabel, 4, 0);
    m_grid->addLayout(comboRow(m_deviceCombo, "layout5"), 4, 1);
    m_grid->addWidget(m_intervalLabel, 5, 0);
    m_grid->addLayout(comboRow(m_intervalCombo, "layout6"), 5, 1);
    m_grid->addWidget(m_dialLabel, 6, 0);
    m_grid->addLayout(comboRow(m_dialCombo, "layout22"), 6, 1);

    m_ok = new QPushButton(this);
    m_ok->setObjectName(QStringLiteral("OKButton"));
    m_ok->setDefault(true);
    m_cancel = new QPushButton(this);
    m_cancel->setObjectName(QStringLiteral("CancelButton"));
    auto* buttons = new QHBoxLayout;
    buttons->setObjectName(QStringLiteral("layout27"));
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addStretch();
    buttons->addWidget(m_cancel);
    buttons->addStretch();
    auto* inner = new QVBoxLayout;
    inner->setObjectName(QStringLiteral("layout28"));
    inner->setSpacing(6);
    inner->addWidget(m_group);
    inner->addLayout(buttons);
    auto* main = new QVBoxLayout(this);
    main->setObjectName(QStringLiteral("SetupDialogLayout"));
    main->setContentsMargins(11, 11, 11, 11);
    main->setSpacing(6);
    main->addLayout(inner);

    connect(m_ok, SIGNAL(clicked()), this, SLOT(accept()));
    connect(m_cancel, SIGNAL(clicked()), this, SLOT(reject()));
    // Has to follow the creation of all widgets it sets texts on. It also fills the dial and
    // device combos. As a virtual call inside a constructor it runs this class's version, not an
    // override.
    languageChange();

    // The remote pair is not offered: its rows go, the MIDI channel row
    // comes in below the two port rows.
    for (QWidget* w : {static_cast<QWidget*>(m_inRemoteLabel), static_cast<QWidget*>(m_outRemoteLabel),
                       static_cast<QWidget*>(m_inRemoteCombo), static_cast<QWidget*>(m_outRemoteCombo)})
        w->hide();
    // Created after languageChange() has run and not touched by it, so its text is set here.
    m_channelLabel = makeLabel(m_group, "MidiChannelLabel");
    m_channelLabel->setText(tr("MIDI Ch:"));
    m_channelCombo = makeCombo(m_group, "MIDIChannelComboBox");
    // The shown number is one above the item index: channel 1 is item 0. The index is what gets
    // stored, so the saved channel runs from 0 to 15.
    for (int i = 1; i <= 16; ++i)
        m_channelCombo->addItem(tr(QByteArray::number(i).constData()));
    // Clears grid rows 0 to 3 without deleting the widgets, which still belong to the group box.
    // The device, interval and dial rows stay at 4 to 6, so the two port rows can move up to 1 and
    // 2 and leave row 3 for the channel.
    for (QWidget* w : {static_cast<QWidget*>(m_inRemoteLabel), static_cast<QWidget*>(m_outRemoteLabel),
                       static_cast<QWidget*>(m_inRemoteCombo), static_cast<QWidget*>(m_outRemoteCombo),
                       static_cast<QWidget*>(m_inLabel), static_cast<QWidget*>(m_inCombo),
                       static_cast<QWidget*>(m_outLabel), static_cast<QWidget*>(m_outCombo)})
        m_grid->removeWidget(w);
    m_grid->addWidget(m_inLabel, 1, 0);
    m_grid->addWidget(m_inCombo, 1, 1);
    m_grid->addWidget(m_outLabel, 2, 0);
    m_grid->addWidget(m_outCombo, 2, 1);
    m_grid->addWidget(m_channelLabel, 3, 0);
    m_grid->addLayout(comboRow(m_channelCombo, "midichannellayout"), 3, 1);

    // Each call puts its second widget right after its first, so the chain has to be built from
    // front to back.
    setTabOrder(m_inRemoteCombo, m_outRemoteCombo);
    setTabOrder(m_outRemoteCombo, m_inCombo);
    setTabOrder(m_inCombo, m_outCombo);
    setTabOrder(m_outCombo, m_channelCombo);
    setTabOrder(m_channelCombo, m_deviceCombo);
    setTabOrder(m_deviceCombo, m_intervalCombo);
    setTabOrder(m_intervalCombo, m_dialCombo);
    setTabOrder(m_dialCombo, m_ok);
    setTabOrder(m_ok, m_cancel);

    // Items are added in the order of kIntervals, so an item index is also an index into that
    // array. execute() and storeSettings() both rely on this.
    for (int ms : kIntervals)
        m_intervalCombo->addItem(QString::asprintf("%d ms", ms));

    // Done last, so that the size hint takes in the final rows and items; 397 by 255 is the lower
    // bound.
    resize(minimumSizeHint().expandedTo(QSize(397, 255)));
}

SetupDialog::~SetupDialog() = default;

// Can run again after the dialog is filled: the two combos with translated items are rebuilt and
// get their selection back.
void SetupDialog::languageChange()
{
    setWindowTitle(tr("Setup"));
    m_group->setTitle(QString());
    m_inRemoteLabel->setText(tr("MIDI In Remote Port :"));
    m_outRemoteLabel->setText(tr("MIDI Out Remote Port :"));
    m_inLabel->setText(tr("MIDI In Port :"));
    m_outLabel->setText(tr("MIDI Out Port :"));
    m_deviceLabel->setText(tr("Device No. :"));
    m_intervalLabel->setText(tr("Bulk Interval :"));
    m_dialLabel->setText(tr("Dial Mouse Control:"));
    // clear() drops the selection, so the index is saved first. On the first call the combo is
    // empty and the index is -1, which becomes item 0.
    const int dial = m_dialCombo->currentIndex();
    m_dialCombo->clear();
    m_dialCombo->addItem(tr("Rotate"));
    m_dialCombo->addItem(tr("Up/Down or Left/Right"));
    m_dialCombo->setCurrentIndex(dial < 0 ? 0 : dial);
    const int device = m_deviceCombo->currentIndex();
    m_deviceCombo->clear();
    for (int i = 1; i <= 16; ++i)
        m_deviceCombo->addItem(tr(QByteArray::number(i).constData()));
    m_deviceCombo->setCurrentIndex(device < 0 ? 0 : device);
    m_ok->setText(tr("OK"));
    m_cancel->setText(tr("Cancel"));
}

// Runs the whole life of the dialog: load, show, store, delete. Without a memory API, preferences
// or a port the dialog is not shown and goes straight to its deletion. It must be created with new
// and not be used after this call.
void SetupDialog::execute()
{
    // exec() runs a nested event loop in which the dialog can be destroyed, for instance along
    // with its parent. The guarded pointer turns null then, and no member may be touched.
    QPointer<SetupDialog> self(this);
    std::unique_ptr<QSettings> settings;
    if (IMemAPI* api = memAPI()) {
        // Requested before the port lists are read for the combos further down.
        if (IClientServices* services = api->MAPI_cs())
            services->refreshMIDIPorts();
        settings = std::make_unique<QSettings>(QSettings::UserScope, kSettingsOrganisation, kSettingsApplication);
        IPrefsQuery* prefs = api->MAPI_prefs();
        // A port is asked for only when there are preferences, so a non-null port below also means
        // a non-null prefs.
        TMIDIProxyInOut* port = prefs ? api->MAPI_midiPort(0) : nullptr;
        if (prefs) {
            selectItem(m_channelCombo, preferredValue(prefs, kPrefChannel, *settings, kSettingsMidiCh));
            selectItem(m_dialCombo, settings->value(kSettingsVerticalDials, 0).toInt());
            selectItem(m_deviceCombo, preferredValue(prefs, kPrefDevice, *settings, kSettingsConsoleID));
            const int interval = preferredValue(prefs, kPrefInterval, *settings, kSettingsDumpTransmitInterval);
            // An interval that is not offered keeps the first item: a stored 20 matches index 4,
            // while a stored 25 matches nothing and shows 0 ms.
            m_intervalCombo->setCurrentIndex(0);
            for (int i = 0; i < int(std::size(kIntervals)); ++i) {
                if (kIntervals[i] == interval)
                    m_intervalCombo->setCurrentIndex(i);
            }
        }
        if (port) {
            SetupMidiComboBox(prefs, *settings, port, false, kPrefInName, kPrefInGuid, kSettingsInPort,
                              kSettingsInGuid, m_inCombo);
            SetupMidiComboBox(prefs, *settings, port, true, kPrefOutName, kPrefOutGuid, kSettingsOutPort,
                              kSettingsOutGuid, m_outCombo);
            // Index 0 is the input and index 1 the output, the same order as in storeSettings().
            // The port is given its own current identities back before the dialog opens.
            const QUuid ids[2] = {port->portDescriptor(0), port->portDescriptor(1)};
            port->setPortDescriptors(ids, 0);
            // The result is tested together with self, because storeSettings() reads the combos of
            // this object.
            if (exec() == QDialog::Accepted && self)
                storeSettings(api, prefs, *settings, port);
        }
    }
    // Destroying the QSettings object writes its pending changes to permanent storage.
    settings.reset();
    // Deletion is deferred to the event loop, so this method can still return normally.
    if (self)
        deleteLater();
}

// Reads all combos and writes their values out. It expects prefs and port to be non-null, which
// execute() ensures, and does not check them itself.
void SetupDialog::storeSettings(IMemAPI* api, IPrefsQuery* prefs, QSettings& settings, TMIDIProxyInOut* port)
{
    // The project keeps the preferences: the host is told it has changed.
    // The voice library itself is untouched.
    if (auto* doc = dynamic_cast<NS_Utilities::TDocuSaveLoad*>(api->MAPI_qself()))
        doc->DSL_setDocumentDirty(true);

    // The dial mode goes to the application settings only, not to the host preferences, and is
    // applied to CDial right away.
    const int dial = m_dialCombo->currentIndex() == 1 ? 1 : 0;
    settings.setValue(kSettingsVerticalDials, dial);
    CDial::setVerticalMode(dial == 1);

    // A combo without a selection reports -1, which is stored as 0. The same guard is used for the
    // interval and the device.
    const int channel = std::max(m_channelCombo->currentIndex(), 0);
    prefs->setValue(kPrefChannel, channel);
    settings.setValue(kSettingsMidiCh, channel);

    // The milliseconds are stored, not the item index: item 3 is saved as 15.
    const int interval = kIntervals[std::max(m_intervalCombo->currentIndex(), 0)];
    prefs->setValue(kPrefInterval, interval);
    settings.setValue(kSettingsDumpTransmitInterval, interval);

    const int device = std::max(m_deviceCombo->currentIndex(), 0);
    prefs->setValue(kPrefDevice, device);
    settings.setValue(kSettingsConsoleID, device);

    // A braced list is evaluated from left to right, so the input is stored first and its identity
    // lands at index 0, where setPortDescriptors() gets it.
    const QUuid ids[2] = {
        StoreMidiComboBox(prefs, settings, port, false, kPrefInName, kPrefInGuid, kSettingsInPort, kSettingsInGuid,
                          m_inCombo),
        StoreMidiComboBox(prefs, settings, port, true, kPrefOutName, kPrefOutGuid, kSettingsOutPort,
                          kSettingsOutGuid, m_outCombo)};
    // The port receives the new identities before it is passed on to be attached.
    port->setPortDescriptors(ids, 0);
    api->MAPI_attachMIDIPorts(port, prefs, 0, nullptr);
}

// Fills one port combo and selects the port in use. The wanted identity is taken from the port
// itself, then from the preference, then from the setting; the first one that is not null wins.
// The list is matched by identity, so a renamed port is still found.
void SetupDialog::SetupMidiComboBox(IPrefsQuery* prefs, QSettings& settings, TMIDIProxyInOut* port, bool output,
                                    int nameKey, int idKey, const QString& nameSettingsKey,
                                    const QString& idSettingsKey, QComboBox* combo)
{
    if (!prefs || !port || !combo)
        return;
    const PortList ports(port, output);

    QUuid wanted = port->portDescriptor(output ? 1 : 0);
    // fromString() answers a null id for empty or malformed text, so an unusable entry falls
    // through to the next source.
    if (wanted.isNull())
        wanted = QUuid::fromString(prefs->value(idKey).toString());
    if (wanted.isNull())
        wanted = QUuid::fromString(settings.value(idSettingsKey).toString());

    // The remembered name serves only to label a port that is not in the list. A null value falls
    // back to the setting; an empty but non-null string does not.
    const QVariant storedName = prefs->value(nameKey);
    const QString name = storedName.isNull() || storedName.toString().isNull()
                             ? settings.value(nameSettingsKey).toString()
                             : storedName.toString();

    combo->clear();
    // This item carries no identity, so picking it stores a null one. It also shifts the ports by
    // one: port 0 becomes item 1.
    combo->addItem(tr("Not Assigned"));
    combo->setCurrentIndex(0);
    bool selected = false;
    const QString marker = output ? QStringLiteral("<[Out]>") : QStringLiteral("<[Inp]>");
    for (int i = 0; i < ports.count(); ++i) {
        QString shown = ports.name(i);
        // The direction marker is removed from the shown text only: "Synth<[Out]>" is listed as
        // "Synth", while kPortNameRole keeps the full name for storing.
        shown.remove(marker);
        // A name with nothing left after the marker is removed ends the list; later entries are
        // not added.
        if (shown.isEmpty())
            break;
        combo->addItem(shown);
        const int item = combo->count() - 1;
        combo->setItemData(item, ports.identity(i), kIdentityRole);
        combo->setItemData(item, ports.name(i), kPortNameRole);
        // If two entries share an identity, the first one stays selected.
        if (!selected && !wanted.isNull() && ports.identity(i) == wanted) {
            combo->setCurrentIndex(item);
            selected = true;
        }
    }
    // The wanted port is not in the list. It gets an entry of its own so the user can see what is
    // missing, labelled with the remembered name or, failing that, with the identity as text.
    if (!selected && !wanted.isNull()) {
        combo->addItem(tr("N/A - ") + (name.isEmpty() ? wanted.toString() : name));
        combo->setCurrentIndex(combo->count() - 1);
    }
}

// Counterpart of SetupMidiComboBox: takes the identity and full name from the item's data, not
// from its text or position. With a null prefs, port or combo nothing is written and a null id is
// returned.
QUuid SetupDialog::StoreMidiComboBox(IPrefsQuery* prefs, QSettings& settings, TMIDIProxyInOut* port, bool output,
                                     int nameKey, int idKey, const QString& nameSettingsKey,
                                     const QString& idSettingsKey, QComboBox* combo)
{
    Q_UNUSED(output);
    if (!prefs || !port || !combo)
        return QUuid();
    // The port is the one the item was made for, kept by identity: a port
    // list that changed since the dialog was filled does not shift the
    // choice onto another port, and the entry of a port that is not there
    // stands for none.
    const int item = combo->currentIndex();
    // An invalid variant covers both no selection and an item without an identity; id and name are
    // then both empty.
    const QVariant idData = item >= 0 ? combo->itemData(item, kIdentityRole) : QVariant();
    const QUuid id = idData.isValid() ? idData.toUuid() : QUuid();
    const QString name = idData.isValid() ? combo->itemData(item, kPortNameRole).toString() : QString();

    // A null id is written as a string of zeros in braces, which fromString() reads back as null.
    prefs->setValue(idKey, id.toString());
    // An empty name is stored as a null variant, the form in which SetupMidiComboBox turns to the
    // setting for the name.
    prefs->setValue(nameKey, name.isEmpty() ? QVariant() : QVariant(name));
    settings.setValue(nameSettingsKey, name);
    settings.setValue(idSettingsKey, id.toString());
    return id;
}
