/*
 * Turns a parameter value into a shown label and a picked label back into a value. A press runs
 * dynamicPopup, which loads the labels and opens a CPopupItem; setSelection stores a new choice,
 * writes its value and emits the signals. In the other direction process finds the position of the
 * incoming value and hands it to setSelection under a silent helper. Changes of choice, text
 * colour and enabled state end in updateErasePixmap, which paints the button anew into its
 * background picture.
 */
#include "CPopup.h"

#include "CPopupItem.h"
#include "BoundControl.h"
#include "NS_Utilities.h"
#include "TextFit.h"
#include "WidgetSupport.h"

#include <QDataStream>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionFocusRect>

#include <algorithm>

const QSize CPopup::smallBorder(6, 4);

namespace {
QStringList splitLabels(const QString& text)
{
    return text.split(QLatin1Char(';'), Qt::SkipEmptyParts);
}
} // namespace

CPopup::CPopup(QWidget* parent, const char*)
    : COnOffButton(parent, nullptr)
    , p(new Private)
{
    // A popup writes through its selection, not through its toggle state.
    disconnectAutomaticObserver();
    connect(this, SIGNAL(released()), this, SLOT(updateErasePixmapBridge()));
    connect(this, SIGNAL(pressed()), this, SLOT(dynamicPopup()));
    setFocusPolicy(Qt::NoFocus);
    TMemProxy::setNumDefaultKind(0);
}

CPopup::~CPopup()
{
    // Disconnect while p still exists: process works on p, which is gone by the time the base
    // destructor runs.
    disconnectMemAPI();
    delete p->window.data();
}

QString CPopup::labels() const
{
    return p->labels.join(QLatin1Char(';'));
}

void CPopup::polish()
{
    COnOffButton::polish();
}

void CPopup::setFocusColor(const QColor& colour)
{
    p->focusColor = colour;
    setFocusPolicy(Qt::StrongFocus);
}

void CPopup::setEnableFocusRect(bool on)
{
    setFocusPolicy(Qt::StrongFocus);
    p->focusRect = on;
}

void CPopup::setButtonTextColor(const QColor& colour)
{
    if (colour == p->buttonTextColor)
        return;
    p->buttonTextColor = colour;
    updateErasePixmap();
}

void CPopup::setLabelSizeToContents(bool on)
{
    p->labelSizeToContents = on;
    updateLabelSize();
}

void CPopup::showLabel(int index)
{
    if (!isImagePopup() && index >= 0 && index < p->labels.size())
        setText(p->labels.at(index));
}

// In sorted mode the labels are ordered as numbers and a map keeps what each stood for: "30;10;20"
// becomes 10, 20, 30 with the map 1, 2, 0, so picking 10 at position 0 still yields 1. Empty
// entries are dropped.
void CPopup::setLabels(const QString& text)
{
    if (!p->sorted) {
        if (text == labels())
            return;
        p->labels = splitLabels(text);
    } else {
        const QStringList split = splitLabels(text);
        QList<int> numbers;
        numbers.reserve(split.size());
        for (const QString& s : split)
            numbers.append(s.toInt()); // not a number gives 0
        std::sort(numbers.begin(), numbers.end());
        QStringList sortedLabels;
        for (int n : numbers)
            sortedLabels.append(QString::number(n));
        if (sortedLabels.join(QLatin1Char(';')) == labels())
            return;
        p->labels = sortedLabels;
        p->mapping = std::make_unique<QList<int>>();
        for (const QString& label : std::as_const(sortedLabels))
            p->mapping->append(static_cast<int>(split.indexOf(label)));
    }
    updateLabelSize();
    if (p->selection >= 0 && p->selection < p->labels.size() && canSelect())
        showLabel(p->selection);
}

// The union of the labels' bounding boxes decides: 30 by 12 becomes 36 by 16 with smallBorder. An
// empty list leaves labelSize alone.
void CPopup::updateLabelSize()
{
    if (!p->labelSizeToContents)
        return;
    const QFontMetrics fm(font());
    QRect united;
    for (const QString& label : std::as_const(p->labels))
        united = united.united(fm.boundingRect(label));
    if (united.width() >= 1 && united.height() >= 1)
        p->labelSize = QSize(united.width() + smallBorder.width(), united.height() + smallBorder.height());
}

// The result lacks valueOffset, which setSelection adds. A position past the labels counts as 0,
// and a negative one gives the map's first entry, or 0.
int CPopup::calculateValueFromIndex(int index) const
{
    if (index < 0)
        return p->mapping && !p->mapping->isEmpty() ? p->mapping->at(0) : 0;
    const int i = index < p->labels.size() ? index : 0;
    if (p->mapping)
        return i < p->mapping->size() ? p->mapping->at(i) : 0;
    return i;
}

// Takes off the offset first and then searches the map, the reverse of the write in setSelection.
// With offset 10 and the map 1, 2, 0, the value 12 becomes 2 and so position 1. A value not in the
// map gives -1.
int CPopup::positionOfValue(int value) const
{
    const int position = value - p->valueOffset;
    if (p->mapping)
        return static_cast<int>(p->mapping->indexOf(position));
    return position;
}

void CPopup::createDynamicStringList()
{
    emit updateTableId(p->tableId);
    if (p->tableId > 0) {
        p->mapping.reset();
        if (memAPI()) {
            memAPI()->MAPI_stringList(p->tableId, &p->labels);
            // The complement of a positive id is negative, 5 becoming -6, so later calls skip the
            // load. Without a memory API the id stays positive and the load is tried again.
            p->tableId = ~p->tableId; // marks the list as loaded
        }
        emit dynamicListCreated(this);
    }
}

void CPopup::setSelection(int index)
{
    // The range test below needs the labels, so a string table has to be loaded first.
    createDynamicStringList();
    if (index >= 0 && index < p->labels.size() && index != p->selection && canSelect()) {
        // Stored before the write and the signals, so that whatever they call back sees the new
        // choice and a repeated call with this index stops at the test above.
        p->selection = index;
        showLabel(index);
        // A value that process has just received from the parameter must not be written back to
        // it.
        if (silentCount() == 0 && isBound()) {
            IMemAPI* api = memAPI();
            api->MAPI_setValue(high(), low(), middle(), calculateValueFromIndex(index) + p->valueOffset,
                               api->MAPI_undoFlags(nullptr), 1);
        }
        emit selectionChanged(index);
        emit selectionChanged(index, this);
    }
    updateErasePixmap();
}

void CPopup::clearSelection()
{
    p->selection = -1;
    if (canSelect() && !isImagePopup())
        setText(QString());
    updateErasePixmap();
}

// Shows a choice without writing a value or emitting selectionChanged. With a map and useMapping,
// index is a mapped value: for the map 1, 2, 0, the index 2 selects position 1. An index that fits
// no label shows the first one.
void CPopup::setSelectText(int index, bool useMapping)
{
    if (canSelect()) {
        if (p->mapping && useMapping)
            index = static_cast<int>(p->mapping->indexOf(index));
        p->selection = index;
        createDynamicStringList();
        if (!isImagePopup() && !p->labels.isEmpty()) {
            const int shown = index >= 0 && index < p->labels.size() ? index : 0;
            setText(p->labels.at(shown));
        }
    }
    updateErasePixmap();
}

void CPopup::setSelectionConfirm(int index)
{
    if (index == p->selection)
        return;
    if (!p->confirm) {
        setSelection(index);
        return;
    }
    auto indexAt = [this](int position) {
        if (!p->mapping)
            return position;
        return position >= 0 && position < p->mapping->size() ? p->mapping->at(position) : -1;
    };
    const int oldIndex = indexAt(p->selection);
    const int newIndex = indexAt(index);
    if (oldIndex != -1 && newIndex != -1) {
        // The confirm object's code could delete this popup, so self is tested before the popup is
        // used again.
        QPointer<CPopup> self(this);
        if (p->confirm->confirmChange(this, oldIndex, newIndex) == 0 && self)
            setSelection(index);
    }
}

void CPopup::process(const quint8* data, int operation, quint32)
{
    int value = 0;
    if (!NS_WidgetSupport::processedValue(*this, this, data, operation, &value))
        return;
    TMemSilentHelper silent(silentCounter(), operation);
    double v = 0.0, minimum = 0.0, maximum = 0.0;
    bool range = true;
    getInformation(v, minimum, maximum, range);
    // The parameter's minimum stands for position 0 and must be known before positionOfValue runs:
    // with a minimum of 10, the value 13 is position 3.
    p->valueOffset = static_cast<int>(minimum);
    const int position = positionOfValue(value);
    setSelection(position);
    // setSelection ignores a position outside the labels, which would leave the former choice on
    // show.
    if (NS_WidgetSupport::outsideRange(position, 0, static_cast<int>(p->labels.size()) - 1))
        clearSelection();
    if (p->window)
        p->window->updateSelected(position);
}

void CPopup::dynamicPopup()
{
    // An earlier window goes first, and the labels are loaded before the new window takes them.
    delete p->window.data();
    createDynamicStringList();
    auto* window = new CPopupItem(this, p->labels);
    p->window = window;
    window->setSelectedItem(p->selection);
    window->popup();
}

bool CPopup::cancel()
{
    if (!p->window)
        return false;
    if (NS_Utilities::mainThreadRunning())
        p->window->close();
    p->window->deleteLater();
    return true;
}

void CPopup::forceDynamicListRecreation(int)
{
    if (p->window) {
        if (NS_Utilities::mainThreadRunning())
            p->window->close();
        p->window->deleteLater();
        p->window = nullptr;
    }
    // Turns the loaded mark back into the id, -6 into 5, so that the table is read again.
    if (p->tableId < 0)
        p->tableId = ~p->tableId;
    createDynamicStringList();
    const int old = p->selection;
    // setSelection skips an unchanged index; one less, say 2 for 3, makes it show the label and
    // write the value again.
    p->selection -= 1;
    setSelection(old);
    updateErasePixmap();
}

void CPopup::removeMenuRange(int first, int last)
{
    // Runs from the end, since a removal moves the later entries down by one.
    for (int i = last; i >= first; --i)
        removeMenuEntry(i);
    process(nullptr, 0, 1);
}

void CPopup::removeMenuEntry(int index)
{
    createDynamicStringList();
    if (index < 0 || index >= p->labels.size())
        return;
    // The map keeps the values of the entries that stay: removing position 1 from A, B, C leaves
    // the map 0, 2, so C at position 1 still writes 2 plus the offset.
    if (!p->mapping) {
        p->mapping = std::make_unique<QList<int>>();
        for (int i = 0; i < p->labels.size(); ++i)
            p->mapping->append(i);
    }
    if (p->mapping->contains(index) && index < p->mapping->size()) {
        p->mapping->removeAt(index);
        p->labels.removeAt(index);
    }
}

void CPopup::setGroupOverride(const QString& text)
{
    if (text == p->groupOverrideText)
        return;
    p->groupOverrideText = text;
    p->groupSizes.clear();
    for (const QString& entry : splitLabels(text))
        p->groupSizes.append(static_cast<ushort>(entry.toInt()));
    p->groupOverrideText = QStringLiteral("");
}

// ---- drawing

void CPopup::drawAll(QPainter* painter)
{
    if (!painter)
        return;
    QColor background = palette().color(backgroundRole());
    QColor textColour = p->buttonTextColor;
    if (!isEnabled() && p->greyOnDisable) {
        textColour = QColor(128, 128, 128);
    } else if (p->focusColor.isValid() && hasFocus()) {
        int hf, sf, vf;
        p->focusColor.getHsv(&hf, &sf, &vf);
        // Takes the focus hue, keeps the colour's brightness and raises the focus saturation by
        // the colour's own: sf 100 and s 51 give 100 + 155 * 51 / 255 = 131. The sum cannot pass
        // 255.
        auto tint = [&](const QColor& c) {
            int h, s, v;
            c.getHsv(&h, &s, &v);
            return QColor::fromHsv(hf, sf + ((255 - sf) * s) / 255, v);
        };
        background = tint(background);
        textColour = tint(textColour);
    }
    painter->fillRect(rect(), background);
    if (!isEnabled() && !p->greyOnDisable)
        return;
    painter->setPen(textColour);
    // In the popup's own font, also on the picture it keeps as background.
    painter->setFont(NS_TextFit::fitted(font(), text(), width(), painter->device()));
    painter->drawText(rect(), p->alignment, text());
    if (hasFocus() && p->focusRect) {
        painter->setPen(QPen(palette().color(QPalette::WindowText), 1, Qt::DotLine));
        painter->drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

void CPopup::repaintScreenPrimitive(QPainter& painter)
{
    if (isImagePopup())
        COnOffButton::repaintScreenPrimitive(painter);
    else
        drawAll(&painter);
}

void CPopup::drawButton(QPainter& painter)
{
    if (isImagePopup())
        COnOffButton::repaintScreenPrimitive(painter);
    else
        drawAll(&painter);
}

// Without a pixmap, paintedPicture goes back through repaintScreenPrimitive, so text and colours
// must be set before this call.
void CPopup::updateErasePixmap(QPixmap* pixmap)
{
    setErasePicture(pixmap ? *pixmap : paintedPicture());
}

void CPopup::updateErasePixmapBridge()
{
    updateErasePixmap();
    update();
}

void CPopup::mouseReleaseEvent(QMouseEvent* e)
{
    if (isEnabled())
        emit closePopup();
    COnOffButton::mouseReleaseEvent(e);
}

void CPopup::focusInEvent(QFocusEvent* e)
{
    // drawAll tints by hasFocus, so the kept picture is out of date once the focus moves.
    if (p->focusColor.isValid())
        updateErasePixmap();
    COnOffButton::focusInEvent(e);
}

void CPopup::focusOutEvent(QFocusEvent* e)
{
    if (p->focusColor.isValid())
        updateErasePixmap();
    COnOffButton::focusOutEvent(e);
}

// The text is settled before the picture is rebuilt, as the picture contains it. With
// greyOnDisable the label stays and drawAll greys it. Otherwise disabling puts dashes in its
// place, and enabling brings back the chosen label or, with no valid choice, an empty text when
// connected and the first label when not.
void CPopup::enabledChange(bool wasEnabled)
{
    if (!isImagePopup()) {
        const bool enabledNow = isEnabled();
        if (p->greyOnDisable || (enabledNow && !wasEnabled)) {
            if (p->selection >= 0 && p->selection < p->labels.size())
                setText(p->labels.at(p->selection));
            else if (isConnected())
                setText(QString()); // its parameter's value names no label
            else if (!p->labels.isEmpty())
                setText(p->labels.at(0));
        } else if (!enabledNow && wasEnabled) {
            setText(QStringLiteral("---"));
        }
    }
    updateErasePixmap();
    update();
}
