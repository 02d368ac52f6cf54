#include "Arpeggio.h"

#include "ArpeggioTable.h"

#include <AddOnSupport.h>
#include <CHotspotLabel.h>
#include <CPopup.h>
#include <CPopupItem.h>
#include <CSimpleNotifier.h>
#include <FormBuilder.h>
#include <IHalvarVoiceData.h>
#include <IMemAPI.h>

#include <QLabel>

namespace {

constexpr int kWidth = 327;
constexpr int kHeight = 350;

// Block and parameter spelling of the three voice kinds, in notifier order.
struct KindNames {
    const char* kind;  // as the document names the edit voice's kind
    const char* block; // block of the type and SF parameters
    const char* param; // parameter prefix
    const char* slot;  // slot suffix
};
constexpr KindNames kKinds[3] = {
    {"Normal", "00kNormalCommonExtra/", "kNrmComARP", "Normal"},
    {"Drum", "00kDrumCommonExtra/", "kDrmComARP", "Drum"},
    {"Plugin", "00kPluginCommonExtra/", "kPlgComARP", "Plugin"},
};

} // namespace

Arpeggio::Arpeggio(QWidget* parent, const char* name, bool modal, Qt::WindowFlags flags)
    : DetailForm(parent, name, modal, flags, "Arpeggio")
{
    fixSize(kWidth, kHeight);
    buildForm(DetailTables::kArpeggio, FormTable::count(DetailTables::kArpeggio), 1);
    if (auto* bank = findChild<CPopup*>(QStringLiteral("cPullDownMenuARPBank"))) {
        bank->setCursor(Qt::PointingHandCursor);
    }
    finishForm(kWidth, kHeight);

    auto* type = findChild<CHotspotLabel*>(QStringLiteral("cWaveLabel2442"));
    connect(type, &CHotspotLabel::hotspotClicked, this, &Arpeggio::slotArpTypeClicked);
    static constexpr void (Arpeggio::*kClicked[5])() = {&Arpeggio::slotSFAssign1Clicked, &Arpeggio::slotSFAssign2Clicked,
                                                        &Arpeggio::slotSFAssign3Clicked, &Arpeggio::slotSFAssign4Clicked,
                                                        &Arpeggio::slotSFAssign5Clicked};
    for (int n = 1; n <= 5; ++n)
        if (auto* sf = findChild<CHotspotLabel*>(QStringLiteral("cWaveLabel%1").arg(2447 + n)))
            connect(sf, &CHotspotLabel::hotspotClicked, this, kClicked[n - 1]);

    // Focus: the type label, the parameter pairs in number order, the SF labels.
    QList<QWidget*> chain{findChild<QWidget*>(QStringLiteral("tabWidget2")), type};
    for (int n = 2393; n <= 2424; ++n)
        chain.append(findChild<QWidget*>((n % 2 ? QStringLiteral("cTextSlider%1") : QStringLiteral("cFader%1")).arg(n)));
    for (int n = 2448; n <= 2452; ++n)
        chain.append(findChild<QWidget*>(QStringLiteral("cWaveLabel%1").arg(n)));
    for (int i = 1; i < chain.size(); ++i)
        if (chain[i - 1] && chain[i])
            setTabOrder(chain[i - 1], chain[i]);
    init();
}

void Arpeggio::init()
{
    for (auto& kind : m_notifiers)
        kind[0] = nullptr;
    const int both = Qt::LeftButton | Qt::RightButton;
    for (int n = 2442; n <= 2452; ++n)
        if (auto* label = findChild<CHotspotLabel*>(QStringLiteral("cWaveLabel%1").arg(n)))
            label->setHotButtons(both);
    if (auto* label = findChild<QLabel*>(QStringLiteral("textLabelARPBank")))
        label->hide();
    if (auto* bank = findChild<CPopup*>(QStringLiteral("cPullDownMenuARPBank"))) {
        bank->hide();
        bank->setNamedAddress(QString());
    }
}

void Arpeggio::languageChange()
{
    setWindowTitle(tr("Arpeggio"));
    FormBuilder::applyTexts(this, DetailTables::kArpeggio, "Arpeggio");
}

QLabel* Arpeggio::labelOf(int sf) const
{
    return findChild<QLabel*>(QStringLiteral("cWaveLabel%1").arg(sf == 0 ? 2442 : 2447 + sf));
}

void Arpeggio::connectMemAPI()
{
    IMemAPI* m = memAPI();
    if (!m)
        return;
    if (auto* type = findChild<CHotspotLabel*>(QStringLiteral("cWaveLabel2442"))) {
        type->resize(91, 32);
        type->setHotSpot(QRect(0, 0, 91, 32));
    }
    if (auto* caption = findChild<QLabel*>(QStringLiteral("textLabel2425")))
        caption->move(40, 24);
    // Type notifiers of the three kinds, then SF 1 to 5 of each kind. Every
    // call makes a new set on the memory API it has now; an earlier set
    // stays with the dialog, and as the slots read the newest set, its
    // reports show the current document all the same.
    auto make = [&](int kind, int sf) {
        const KindNames& k = kKinds[kind];
        const QString address = QString::fromLatin1(k.block) + QString::fromLatin1(k.param)
            + (sf == 0 ? QStringLiteral("Type") : QStringLiteral("SF%1").arg(sf));
        const QByteArray slot = sf == 0 ? QByteArray("1arpChanged") + k.slot + "(int)"
                                        : QByteArray("1sf") + QByteArray::number(sf) + "AssignChanged" + k.slot + "(int)";
        auto* n = new CSimpleNotifier(this, nullptr);
        m_notifiers[kind][sf] = n;
        CSimpleNotifier::Create(*m, this, address, 0, slot.constData(), n, nullptr);
    };
    for (int kind = 0; kind < 3; ++kind)
        make(kind, 0);
    for (int kind = 0; kind < 3; ++kind)
        for (int sf = 1; sf <= 5; ++sf)
            make(kind, sf);
    // The notifiers report changes only: the labels take the values the
    // voice has now at once.
    for (int kind = 0; kind < 3; ++kind)
        for (int sf = 0; sf <= 5; ++sf)
            updateArpTypeLabel(m_notifiers[kind][sf], m_notifiers[kind][0], labelOf(sf));
    emit signalRegisterNotifier(QStringLiteral("00kNormalCommonExtra/kNrmComARPType"), false);
    emit signalInitialise();
    emit signalUpdateTabs();
}

void Arpeggio::slotArpTypeClicked()
{
    emit signalArpTypeSelect();
}

void Arpeggio::changed(int kind, int sf, bool refreshPages)
{
    updateArpTypeLabel(m_notifiers[kind][sf], m_notifiers[kind][0], labelOf(sf));
    if (refreshPages)
        emit signalUpdateTabs();
}

QString Arpeggio::typeText(IMemAPI* m, unsigned value, CSimpleNotifier* type)
{
    if (value <= 1786) {
        QString text;
        if (m && type)
            m->MAPI_valueText(short(type->middle() + type->channelBase()), 0, &text, nullptr, int(value), 0,
                              short(type->high()), short(type->low()));
        return QStringLiteral("Preset\n") + text;
    }
    if (value - 8192u <= 255u)
        return QStringLiteral("User\nUser ") + QString::number(value - 8191u);
    return tr("No Type");
}

void Arpeggio::updateArpTypeLabel(CSimpleNotifier* source, CSimpleNotifier* type, QLabel* label)
{
    IMemAPI* m = memAPI();
    if (!m || !source || !label)
        return;
    const QString text = typeText(m, unsigned(source->getValue()), type);
    // The labels show the edit buffer's voice, whatever kind the dialog was
    // opened for: a click opens the selection of the edit buffer's kind, so
    // label and selection name the same parameter.
    IHalvarVoiceData* data = NS_AddOn::voiceData(m);
    if (!data)
        return;
    int number = 0;
    QString kind;
    data->getEditVoiceType(number, kind);
    if (source->namedAddress().contains(kind))
        label->setText(text);
}

void Arpeggio::arpChangedNormal(int)
{
    changed(0, 0, true);
}

// The drum and plug-in types refresh no pages themselves: the population
// helper watches the type of the dialog's own kind.
void Arpeggio::arpChangedDrum(int)
{
    changed(1, 0, false);
}

void Arpeggio::arpChangedPlugin(int)
{
    changed(2, 0, false);
}

void Arpeggio::slotSFAssign1Clicked()
{
    emit signalArpSFAssignTypeSelect(1);
}

void Arpeggio::slotSFAssign2Clicked()
{
    emit signalArpSFAssignTypeSelect(2);
}

void Arpeggio::slotSFAssign3Clicked()
{
    emit signalArpSFAssignTypeSelect(3);
}

void Arpeggio::slotSFAssign4Clicked()
{
    emit signalArpSFAssignTypeSelect(4);
}

void Arpeggio::slotSFAssign5Clicked()
{
    emit signalArpSFAssignTypeSelect(5);
}

void Arpeggio::sf1AssignChangedNormal(int)
{
    changed(0, 1, true);
}

void Arpeggio::sf2AssignChangedNormal(int)
{
    changed(0, 2, true);
}

void Arpeggio::sf3AssignChangedNormal(int)
{
    changed(0, 3, true);
}

void Arpeggio::sf4AssignChangedNormal(int)
{
    changed(0, 4, true);
}

void Arpeggio::sf5AssignChangedNormal(int)
{
    changed(0, 5, true);
}

void Arpeggio::sf1AssignChangedDrum(int)
{
    changed(1, 1, true);
}

void Arpeggio::sf2AssignChangedDrum(int)
{
    changed(1, 2, true);
}

void Arpeggio::sf3AssignChangedDrum(int)
{
    changed(1, 3, true);
}

void Arpeggio::sf4AssignChangedDrum(int)
{
    changed(1, 4, true);
}

void Arpeggio::sf5AssignChangedDrum(int)
{
    changed(1, 5, true);
}

void Arpeggio::sf1AssignChangedPlugin(int)
{
    changed(2, 1, true);
}

void Arpeggio::sf2AssignChangedPlugin(int)
{
    changed(2, 2, true);
}

void Arpeggio::sf3AssignChangedPlugin(int)
{
    changed(2, 3, true);
}

void Arpeggio::sf4AssignChangedPlugin(int)
{
    changed(2, 4, true);
}

void Arpeggio::sf5AssignChangedPlugin(int)
{
    changed(2, 5, true);
}
