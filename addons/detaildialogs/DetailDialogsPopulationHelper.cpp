/*
 * Works on a dialog's pages in two stages. setVoiceKind renames the addresses of the controls;
 * slotInitialise then paints the pages, records their labels in one map and ties controls to
 * labels in a second, both keyed by page and child. Later changes arrive at slotUpdateTabs, which
 * rewrites the label texts and shows or hides controls from those maps and refills the value lists
 * from the pages themselves. memAPI has to be set before either stage, since both return at once
 * without it. The maps hold bare widget pointers, so recorded widgets must outlive the refreshes.
 */
#include "DetailDialogsPopulationHelper.h"

#include "DetailForm.h"

#include <AddOnSupport.h>
#include <CDial.h>
#include <CFader.h>
#include <CHotspotLabel.h>
#include <CPopup.h>
#include <CPopupItem.h>
#include <CPullDownMenu.h>
#include <CSimpleNotifier.h>
#include <CTabWidget.h>
#include <CTextSlider.h>
#include <FillValueLabels.h>
#include <IHalvarVoiceData.h>
#include <IMemAPI.h>
#include <TMemProxy.h>

#include <QLabel>
#include <QRegularExpression>
#include <QTabBar>
#include <QTabWidget>

#include <cmath>

namespace {

// A label text that is a named address.
const QRegularExpression& namedAddressPattern()
{
    // Two hex digits, a k, and later a "/k": "FEkNormal/kVolume" matches, "Volume" does not. Only
    // the start is anchored, so text may follow. Being static, the pattern is built once.
    static const QRegularExpression re(QStringLiteral("^[0-9a-fA-F][0-9a-fA-F]k.*\\/k"));
    return re;
}

TMemProxy* proxyOf(QObject* o)
{
    // The cast is checked at run time, so a null object or a widget without a proxy part gives
    // null. Callers use that as their test for a control with an address.
    return dynamic_cast<TMemProxy*>(o);
}

// Resolves an address; the records are freed with the object.
struct Resolved {
    IMemAPI::TAddressList list;
    Resolved(IMemAPI* memAPI, const QString& address) { memAPI->MAPI_resolveNamedAddress(&list, address); }
    // The list is released here and nowhere else, which is why copying is deleted: two copies
    // would free the same records. Check ok() before first(), which reads element 0 without
    // looking at the count.
    ~Resolved() { IMemAPI::freeAddressRecords(list.records); }
    Resolved(const Resolved&) = delete;
    Resolved& operator=(const Resolved&) = delete;
    bool ok() const { return list.records && list.count > 0; }
    const IMemAPI::TSingleAddress& first() const { return list.records[0]; }
};

// The widget library's look of a disabled or compared text.
void setTextColour(QWidget* w, const QColor& c)
{
    DetailLook::setForeground(w, c);
}

} // namespace

DetailDialogsPopulationHelper::DetailDialogsPopulationHelper(QWidget* dialog)
    : m_dialog(dialog), m_faderPixmap(DetailLook::image("halvar_horzfader.png"))
{
}

DetailDialogsPopulationHelper::~DetailDialogsPopulationHelper()
{
    m_labelRecords.clear();
    m_labelOfControl.clear();
}

// --- walking the dialog

QList<QWidget*> DetailDialogsPopulationHelper::childrenLastToFirst(QWidget* parent)
{
    // Takes direct children only, so a control nested in a frame on a page is not found. A null
    // parent gives an empty list, and callers that pass a dialog already destroyed simply have
    // nothing to loop over.
    QList<QWidget*> out;
    if (!parent)
        return out;
    const QObjectList& kids = parent->children();
    for (int i = kids.size() - 1; i >= 0; --i)
        if (auto* w = qobject_cast<QWidget*>(kids.at(i)))
            out.append(w);
    return out;
}

QList<QTabWidget*> DetailDialogsPopulationHelper::tabWidgets() const
{
    QList<QTabWidget*> out;
    for (QWidget* w : childrenLastToFirst(m_dialog))
        if (auto* tabs = qobject_cast<QTabWidget*>(w))
            out.append(tabs);
    return out;
}

// Tab widgets come last to first, but the pages inside each keep their tab order.
QList<QWidget*> DetailDialogsPopulationHelper::pages() const
{
    QList<QWidget*> out;
    for (QTabWidget* tabs : tabWidgets())
        for (int i = 0; i < tabs->count(); ++i)
            if (QWidget* page = tabs->widget(i))
                out.append(page);
    return out;
}

// --- addresses

QString DetailDialogsPopulationHelper::rewriteAddress(const QString& address) const
{
    QString out = address;
    // Replaces every occurrence, with case respected: for a drum voice "FEkNormal/kNrmLevel"
    // becomes "FEkDrum/kDrmLevel". Normal and native voices keep the address as it is. A renamed
    // address has no "Normal" or "Nrm" left, so a second pass changes nothing.
    switch (m_voiceKind) {
    case kVoiceKindPlugin:
        out.replace(QStringLiteral("Normal"), QStringLiteral("Plugin"));
        out.replace(QStringLiteral("Nrm"), QStringLiteral("Plg"));
        break;
    case kVoiceKindDrum:
        out.replace(QStringLiteral("Normal"), QStringLiteral("Drum"));
        out.replace(QStringLiteral("Nrm"), QStringLiteral("Drm"));
        break;
    default: break;
    }
    return out;
}

void DetailDialogsPopulationHelper::rewriteChildAddresses(QWidget* parent)
{
    if (!parent || m_voiceKind == kVoiceKindNone || !memAPI)
        return;
    for (QWidget* w : childrenLastToFirst(parent))
        if (TMemProxy* proxy = proxyOf(w)) {
            const QString address = proxy->namedAddress();
            if (!address.isEmpty())
                proxy->setNamedAddress(rewriteAddress(address));
        }
}

void DetailDialogsPopulationHelper::setVoiceKind(int kind)
{
    if (kind == kVoiceKindNone || !m_dialog || !memAPI)
        return;
    // Stored before the loops, because rewriteAddress reads the kind from the member. The dialog's
    // own children and those of each page are renamed separately, as each walk goes one level
    // deep.
    m_voiceKind = kind;
    rewriteChildAddresses(m_dialog);
    for (QWidget* page : pages())
        rewriteChildAddresses(page);
}

int DetailDialogsPopulationHelper::channelFor(const QString& address, int resolvedIndex) const
{
    // Tested before the index, since a drum key address with a negative index would otherwise get
    // the edit channel. Without voice data the index is returned unchanged. For other addresses,
    // index -1 with edit channel 2 gives 2, while index 3 stays 3.
    if (address.contains(QLatin1String("FEkDrumKey"), Qt::CaseInsensitive)) {
        if (IHalvarVoiceData* data = NS_AddOn::voiceData(memAPI))
            return data->getCurrDrumKeyChannel();
        return resolvedIndex;
    }
    return resolvedIndex < 0 ? m_editChannel : resolvedIndex;
}

// --- value lists

QString DetailDialogsPopulationHelper::valueTextList(IMemAPI* memAPI, QWidget* control)
{
    TMemProxy* proxy = proxyOf(control);
    if (!memAPI || !proxy)
        return {};
    double value = 0, lowest = 0, highest = -1;
    bool range = true;
    QString list;
    if (!proxy->getInformation(value, lowest, highest, range))
        return list;
    // The limits are cut towards zero and both ends are included: a range of 0.0 to 3.9 gives the
    // four values 0, 1, 2 and 3.
    const int lo = int(std::trunc(lowest));
    const int hi = int(std::trunc(highest));
    for (int v = lo; v <= hi; ++v) {
        QString text;
        memAPI->MAPI_valueText(short(proxy->middle() + proxy->channelBase()), 0, &text, nullptr, v, 0,
                               short(proxy->high()), short(proxy->low()));
        list += text;
        // Added even when the text is empty, so that the entry at position n always belongs to the
        // value lo + n.
        list += QLatin1Char(';');
    }
    return list;
}

void DetailDialogsPopulationHelper::fillValueLists(QWidget* page)
{
    if (!page || !memAPI)
        return;
    for (QWidget* w : childrenLastToFirst(page)) {
        if (auto* menu = qobject_cast<CPullDownMenu*>(w)) {
            menu->setMenuItemList(valueTextList(memAPI, menu));
            menu->process(nullptr, 0, 0);
        } else if (auto* popup = qobject_cast<CPopup*>(w)) {
            fillValueLabels(memAPI, popup, &CPopup::setLabels);
        }
    }
}

// --- labels

bool DetailDialogsPopulationHelper::lookupLabelAddress(const QString& name, QString& address) const
{
    // Cleared first, so a failed lookup never leaves the caller with an old address. The map
    // belongs to someone else and may be absent, which counts as not found.
    address.clear();
    if (!m_labelAddresses)
        return false;
    auto it = m_labelAddresses->constFind(name);
    if (it == m_labelAddresses->constEnd())
        return false;
    address = it.value();
    return true;
}

// Must read the texts before refreshLabelTexts first replaces them. Afterwards a label no longer
// shows its address, and would be filed as a fixed one.
void DetailDialogsPopulationHelper::collectLabels(QWidget* page)
{
    if (!page || !memAPI)
        return;
    QList<QLabel*> named, fixed;
    for (QWidget* w : childrenLastToFirst(page))
        if (auto* label = qobject_cast<QLabel*>(w)) {
            const QString text = label->text();
            if (namedAddressPattern().match(text).hasMatch() || text == QLatin1String("StaticText"))
                named.append(label);
            else
                fixed.append(label);
        }
    for (QLabel* label : named) {
        QString address;
        // A placeholder missing from the map gets no record: its text stays untouched and no
        // control can be paired with it.
        if (!lookupLabelAddress(label->objectName(), address))
            continue;
        // Looked up as the form wrote it; each refresh renames it for the
        // voice kind.
        Resolved resolved(memAPI, address);
        if (resolved.ok())
            m_labelRecords[keyOf(page, label)] = {page, label, address, true};
    }
    // Fixed labels are recorded without an address. They are never rewritten but can still be
    // paired with a control.
    for (QLabel* label : fixed)
        m_labelRecords[keyOf(page, label)] = {page, label, QString(), false};
}

// Needs the records of collectLabels for the same page. A label is entered as its own pair, so
// that refreshVisibility also runs the proxy of a label that has one.
void DetailDialogsPopulationHelper::pairControlsWithLabels(QWidget* page)
{
    if (!page)
        return;
    for (QWidget* w : childrenLastToFirst(page)) {
        const bool isLabel = qobject_cast<QLabel*>(w) != nullptr;
        const bool isControl = qobject_cast<CDial*>(w) || qobject_cast<CTextSlider*>(w) || qobject_cast<CFader*>(w);
        if (!isLabel && !isControl)
            continue;
        if (isLabel) {
            m_labelOfControl[keyOf(page, w)] = {page, w, w};
            continue;
        }
        const QPoint c = w->pos();
        QWidget* best = nullptr;
        int bestDistance = 0;
        for (const auto& [key, record] : m_labelRecords) {
            if (record.page != page || qobject_cast<CPullDownMenu*>(record.label)
                || qobject_cast<CHotspotLabel*>(record.label))
                continue;
            const QPoint l = record.label->pos();
            const int dy = c.y() - l.y();
            // The control's top left corner must lie 0 to 24 pixels below the label's, and from 10
            // pixels left of it to 200 right. For a control at (20, 56), a label at (20, 40)
            // qualifies with dy 16, while one at (20, 20) fails with dy 36.
            if (dy < 0 || dy > 24 || c.x() < l.x() - 10 || c.x() > l.x() + 200)
                continue;
            // Horizontal and vertical offsets are added as absolute values, so a control 5 pixels
            // left and 16 below scores 21. The strict comparison below keeps the earlier label on
            // a tie.
            const int distance = QPoint(c.x() - l.x(), dy).manhattanLength();
            if (!best || distance < bestDistance) {
                best = record.label;
                bestDistance = distance;
            }
        }
        // Without a label in reach the control gets no entry, and refreshVisibility, which walks
        // this map, does not visit it.
        if (best)
            m_labelOfControl[keyOf(page, w)] = {page, w, best};
    }
}

void DetailDialogsPopulationHelper::refreshLabelTexts(QWidget* page)
{
    if (!memAPI)
        return;
    for (const auto& [key, record] : m_labelRecords) {
        if (record.page != page || !record.fromMemory)
            continue;
        // Only this copy is renamed; the record keeps the form's spelling, so each refresh starts
        // from the same address.
        const QString address = rewriteAddress(record.address);
        Resolved resolved(memAPI, address);
        if (!resolved.ok())
            continue;
        // Refers into the list owned by resolved, so it is valid only until the end of this loop
        // pass.
        const IMemAPI::TSingleAddress& a = resolved.first();
        const int index = channelFor(address, a.index);
        QString text;
        memAPI->MAPI_valueText(short(index), 1, &text, nullptr, 0, 0, a.block, a.param);
        record.label->setText(text);
        record.label->setToolTip(text);
    }
}

void DetailDialogsPopulationHelper::refreshVisibility(QWidget* page)
{
    for (const auto& [key, pair] : m_labelOfControl) {
        if (pair.page != page)
            continue;
        QWidget* w = pair.control;
        if (TMemProxy* proxy = proxyOf(w)) {
            // Runs before the hidden state is read below, so the label follows the control's state
            // after processing.
            proxy->process(nullptr, 0, 0);
            // isHidden() is used because isVisible() is also false for widgets on a tab page that
            // is not in front, which would hide their labels too.
            if (pair.label && pair.label != w)
                pair.label->setVisible(!w->isHidden());
        }
        if (auto* slider = qobject_cast<CTextSlider*>(w)) {
            slider->forceUpdate();
        } else if (auto* fader = qobject_cast<CFader*>(w)) {
            QPalette pal = fader->palette();
            pal.setBrush(fader->backgroundRole(), QBrush(m_faderPixmap));
            fader->setPalette(pal);
            fader->setHorDir(true);
        }
    }
}

QWidget* DetailDialogsPopulationHelper::labelOf(QWidget* control) const
{
    // Searches the whole map because the key needs the page as well, and the caller gives only the
    // control.
    for (const auto& [key, pair] : m_labelOfControl)
        if (pair.control == control)
            return pair.label;
    return nullptr;
}

// --- slots

void DetailDialogsPopulationHelper::slotInitialise()
{
    // Runs its body once. A call made too early, without memAPI, leaves m_initialised false, so a
    // later call can still do the work.
    if (!m_dialog || !memAPI || m_initialised)
        return;
    for (QTabWidget* tabs : tabWidgets()) {
        DetailLook::setBackground(tabs, DetailLook::page());
        tabs->setAutoFillBackground(true);
        for (int i = 0; i < tabs->count(); ++i) {
            QWidget* page = tabs->widget(i);
            if (!page)
                continue;
            DetailLook::paintPage(page);
            fillValueLists(page);
            collectLabels(page);
            pairControlsWithLabels(page);
        }
        if (auto* ctabs = qobject_cast<CTabWidget*>(tabs))
            if (QTabBar* bar = ctabs->getTabBar())
                DetailLook::setBackground(bar, DetailLook::page());
    }
    // The leading 2 and 1 are the codes Qt's SIGNAL and SLOT macros put before a signature. The
    // names are matched as text at run time, so renaming the slot means changing this string too.
    memAPI->MAPI_signalSlot("2enterCompareMode(bool)", this, "1slotEnterCompareMode(bool)", 1);
    IHalvarVoiceData* data = NS_AddOn::voiceData(memAPI);
    // Set before the updates, as slotUpdateTabs returns at once while it is false. Both calls
    // below run a full pass, because the first puts the depth back to 0.
    m_initialised = true;
    slotUpdateTabs();
    slotUpdateTabs();
    // The document announces its compare mode once more, which reaches this
    // dialog through the connection above (and refreshes the other windows).
    if (data)
        data->setCompareMode(data->compareMode());
}

void DetailDialogsPopulationHelper::updatePages()
{
    if (!m_dialog || !memAPI)
        return;
    for (QWidget* page : pages()) {
        refreshLabelTexts(page);
        fillValueLists(page);
        refreshVisibility(page);
    }
}

void DetailDialogsPopulationHelper::slotUpdateTabs()
{
    if (!m_initialised)
        return;
    if (m_updateDepth != 0) {
        // Re-entered from within an update: the pass under way re-reads
        // every control anyway, so this call is dropped.
        ++m_updateDepth;
        return;
    }
    m_updateDepth = 1;
    updatePages();
    // Reset rather than counted down, since dropped calls have raised it: two of them leave 3
    // here, and a decrement would block all later updates.
    m_updateDepth = 0;
}

void DetailDialogsPopulationHelper::slotRegisterNotifier(QString sAddr, bool)
{
    sAddr = rewriteAddress(sAddr);
    if (!memAPI || !m_dialog)
        return;
    // The channel is read once, when the watch is created: the current drum key's for a drum key
    // address, otherwise the edit channel of that moment.
    int channel = m_editChannel;
    if (sAddr.contains(QLatin1String("FEkDrumKey"), Qt::CaseInsensitive))
        if (IHalvarVoiceData* data = NS_AddOn::voiceData(memAPI))
            channel = data->getCurrDrumKeyChannel();
    // A new watch every time, the dialog's child: it lives as long as the
    // dialog.
    auto* notifier = new CSimpleNotifier(m_dialog, nullptr);
    CSimpleNotifier::Create(*memAPI, this, sAddr, channel, "1slotUpdateTabs()", notifier, nullptr);
    // Held as guarded pointers, because the dialog deletes the notifiers. An entry then turns null
    // but still counts in notifierCount().
    m_notifiers.append(notifier);
}

void DetailDialogsPopulationHelper::slotEnterCompareMode(bool bCompare)
{
    if (memAPI) {
        const QColor colour = bCompare ? DetailLook::compareText() : DetailLook::valueText();
        for (QWidget* page : pages())
            for (QWidget* w : childrenLastToFirst(page)) {
                if (qobject_cast<CTextSlider*>(w))
                    setTextColour(w, colour);
                // Disables every direct child, labels included, which brings out the disabled text
                // colour that paintPage set on the page.
                w->setEnabled(!bCompare);
            }
    }
    slotUpdateTabs();
}

void DetailDialogsPopulationHelper::slotSetEditChannel(int channel)
{
    // Only stores the number. Label texts use it at the next update, and slotRegisterNotifier for
    // watches made from now on.
    m_editChannel = channel;
}

void DetailDialogsPopulationHelper::slotOnEditBufferLoaded(short, short)
{
    // Bank and voice are ignored: whatever was loaded, all pages are read again.
    slotUpdateTabs();
}
