#include "ELDetail.h"

#include "ELDetailTables.h"

#include <AddOnSupport.h>
#include <CHotspotLabel.h>
#include <CLabelDisplay.h>
#include <CPopup.h>
#include <CPopupItem.h>
#include <CSimpleNotifier.h>
#include <FormBuilder.h>
#include <IMemAPI.h>

#include <QFrame>
#include <QLabel>
#include <QTabWidget>

#include <algorithm>
#include <vector>

using namespace DetailTables;

namespace {

const char* const kWaveAddress = "FEkNormalElement/kNrmElmWaveNumber";

// The parameters whose change re-lays the pages, and whether the helper
// keeps its watch.
struct Watch {
    const char* address;
    bool keep;
};
constexpr Watch kWatched[] = {
    {"FEkNormalElementEQ/kNrmElmEQType", false},
    {"FEkNormalElementFilter/kNrmElmFilterType", false},
    {"FEkNormalElement/kNrmElmKeyOnDelayTempoSync", true},
    {"FEkNormalElement/kNrmElmWaveNumber", true},
    {"FEkNormalElement/kNrmElmHalfDamperSw", true},
};

// The number at the end of an object name ("cFader457" -> 457).
int objectNumber(const char* name)
{
    const QString s = QString::fromLatin1(name);
    int i = int(s.size());
    while (i > 0 && s.at(i - 1).isDigit())
        --i;
    return s.mid(i).toInt();
}

} // namespace

ELDetail::ELDetail(QWidget* parent, const char* name, bool modal, Qt::WindowFlags flags)
    : DetailForm(parent, name, modal, flags, "ELDetail")
{
    fixSize(kElDetailWidth, kElDetailHeight);
    std::vector<FormPart> parts{{kElDetailFrame, FormTable::count(kElDetailFrame)}};
    for (const ElTablePart& page : kElDetailPages)
        parts.push_back({page.items, page.count});
    // Its pull-downs are black on black; their button text is cyan.
    buildForm(parts, 1, Qt::black);
    finishForm(kElDetailWidth, kElDetailHeight);
    if (auto* wave = findChild<CHotspotLabel*>(QStringLiteral("cWaveLabel453")))
        connect(wave, SIGNAL(hotspotClicked()), this, SLOT(slotWaveTypeClicked()));
    setTabChain();
    finishLayout();
}

ELDetail::~ELDetail()
{
    labelAddressMap.clear();
}

QString ELDetail::userWaveName(int wave)
{
    return DetailWaves::userWaveName(wave);
}

void ELDetail::languageChange()
{
    setWindowTitle(tr("Element Detail"));
    for (const ElTablePart& page : kElDetailPages)
        FormBuilder::applyTexts(this, page.items, page.count, "ELDetail");
}

void ELDetail::setTabChain()
{
    // The tab widget, the wave, the EQ type, then every control of the
    // pages by its number; the four late controls of "AMP EG" wait for the
    // finishing step.
    std::vector<std::pair<int, const char*>> controls;
    for (const ElTablePart& page : kElDetailPages)
        for (std::size_t i = 0; i < page.count; ++i) {
            const FormTable::Item& item = page.items[i];
            const int number = objectNumber(item.name);
            const bool pair = item.kind == FormTable::Kind::TextSlider || item.kind == FormTable::Kind::Fader;
            const bool filterType = QLatin1String(item.name) == QLatin1String("cPullDownMenu592");
            if ((pair && (number < 800 || number > 803)) || filterType)
                controls.push_back({number, item.name});
        }
    std::stable_sort(controls.begin(), controls.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    QStringList chain{QStringLiteral("tabWidget2"), QStringLiteral("waveSelect"), QStringLiteral("cWaveLabel453"),
                      QStringLiteral("cPullDownMenu455")};
    for (const auto& [number, name] : controls)
        chain << QString::fromLatin1(name);
    QList<QWidget*> widgets;
    for (const QString& name : chain)
        widgets << (name == QLatin1String("tabWidget2") ? findChild<QTabWidget*>(name) : findChild<QWidget*>(name));
    NS_AddOn::chainFocus(widgets);
}

void ELDetail::finishLayout()
{
    for (const ElLabelAddress& entry : kElPlaceholderLabels) {
        const QString key = QString::fromLatin1(entry.label);
        if (!labelAddressMap.contains(key))
            labelAddressMap.insert(key, QString::fromLatin1(entry.address));
    }
    if (auto* wave = findChild<CHotspotLabel*>(QStringLiteral("cWaveLabel453")))
        wave->setHotButtons(Qt::LeftButton | Qt::RightButton);

    const FormTable::Item& frame = kAmpEgFrameMoved;
    if (auto* f = findChild<QFrame*>(QString::fromLatin1(frame.name)))
        f->setGeometry(frame.x, frame.y, frame.w, frame.h);
    for (const ElMove& move : kAmpEgMoves) {
        const int c = move.column - 1;
        const int labelX = kElColumnLabelX[c];
        if (auto* label = findChild<QLabel*>(QString::fromLatin1(move.label)))
            label->move(labelX, elLabelY(move.row));
        if (auto* slider = findChild<QWidget*>(QString::fromLatin1(move.slider)))
            slider->move(labelX + 5, elControlY(move.row));
        if (auto* fader = findChild<QWidget*>(QString::fromLatin1(move.fader)))
            fader->move(labelX + 75, elControlY(move.row));
    }
    NS_AddOn::chainFocus(this, kAmpEgFocusOrder);
}

void ELDetail::setElement(const int element)
{
    m_element = element;
    // Just the controls: the add-on names the element before any memory
    // API arrives, and connectMemAPI then sets up everything else for it.
    if (IMemAPI* api = memAPI())
        api->MAPI_connectEditor(this, element - 1);
}

void ELDetail::connectMemAPI()
{
    IMemAPI* api = memAPI();
    if (!api)
        return;
    const int channel = m_element - 1;
    if (validElement(m_element)) {
        // Each memory API gets a notifier of its own. The one made for the
        // last would be bound again with the dialog and report every wave
        // change a second time.
        delete m_waveNotifier;
        m_waveNotifier = new CSimpleNotifier(this, nullptr);
        CSimpleNotifier::Create(*api, this, QString::fromLatin1(kWaveAddress), channel, "1waveChangedNormal(int)",
                                m_waveNotifier, nullptr);
        // The wave shows by its name alone.
        if (auto* select = findChild<CPopup*>(QStringLiteral("waveSelect"))) {
            select->setNamedAddress(QString());
            select->hide();
        }
        if (auto* type = findChild<QLabel*>(QStringLiteral("textLabel495_2")))
            type->hide();
        setWindowTitle(tr("Element") + QStringLiteral(" %1 ").arg(m_element) + tr("Detail"));
        // The adapter bound everything on channel 0; now the element's own.
        api->MAPI_connectEditor(this, channel);
        // A notifier reports changes only: the wave of the element as it is.
        updateWaveName(m_waveNotifier, findChild<CLabelDisplay*>(QStringLiteral("cWaveLabel453")));
    }
    // A number that names no element still gets its pages set up; the
    // memory API binds nothing on a channel that does not exist.
    emit signalSetEditChannel(channel);
    for (const Watch& watch : kWatched)
        emit signalRegisterNotifier(QString::fromLatin1(watch.address), watch.keep);
    emit signalInitialise();
    emit signalUpdateTabs();
}

void ELDetail::waveChangedNormal(int)
{
    updateWaveName(m_waveNotifier, findChild<CLabelDisplay*>(QStringLiteral("cWaveLabel453")));
    emit signalUpdateTabs();
}

void ELDetail::slotWaveTypeClicked()
{
    emit signalWaveTypeSelect(m_element);
}

void ELDetail::updateWaveName(CSimpleNotifier* notifier, CLabelDisplay* display)
{
    IMemAPI* api = memAPI();
    if (!api || !notifier || !display)
        return;
    display->setText(DetailWaves::waveName(api, notifier));
}
