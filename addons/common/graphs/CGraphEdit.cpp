/*
 * Keeps a list of draggable points in step with parameters behind the memory API and paints them
 * with the curve a subclass draws. Binding gives each axis that has an address a notifier, and a
 * report from one reloads values and ranges and repaints. Painting turns values into pixels
 * through UpdatePoints, and the mouse handlers hit-test against those stored pixels. A drag shifts
 * the values, clamps them, writes them and reads them back. The silent counter holds reloads back
 * while binding or writing is under way, and notifiers are released before their points go.
 */
#include "CGraphEdit.h"

#include <IHalvarVoiceData.h>
#include <IMemAPI.h>

#include <QDebug>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <QPixmap>

namespace {

const QColor kGrey(128, 128, 128);
const QColor kYellow(255, 255, 0);

} // namespace

GraphPoint::GraphPoint(const QString& x, const QString& y, int xTable, int yTable)
    : xAddress(x), yAddress(y), xTextTable(xTable), yTextTable(yTable)
{
}

void releaseNotifier(CSimpleNotifier*& notifier)
{
    if (!notifier)
        return;
    // The memory API may still call an observer it knows: it forgets this
    // one before the object goes.
    if (IMemAPI* api = notifier->memAPI(); api && notifier->isConnected())
        api->MAPI_unregisterObserver(notifier, notifier->observerKey());
    notifier->setConnected(false);
    delete notifier;
    notifier = nullptr;
}

CGraphEdit::CGraphEdit(QWidget* parent, const char* name) : QWidget(parent)
{
    if (name)
        setObjectName(QString::fromLatin1(name));
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0, 0, 0));
    pal.setColor(QPalette::WindowText, QColor(0, 255, 255));
    setPalette(pal);
    // Every pixel is painted from the off-screen picture: no erasing, no
    // flicker while a point is dragged.
    setAutoFillBackground(false);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    labelText = QString("");
}

CGraphEdit::~CGraphEdit()
{
    // Runs while the QWidget and TMemProxy bases are still whole: the notifiers report to this
    // object, so they have to go before it does.
    clearPoints();
}

void CGraphEdit::UpdatePoints(PointList& list)
{
    for (GraphPoint& p : list) {
        p.px = p.xValue;
        p.py = height() - p.yValue;
    }
}

void CGraphEdit::DrawLines(QPainter&, PointList&) {}

// The mouse position plays no part here, just the ranges. An axis without a notifier keeps its
// 0..0 range, so a point with only a y address drags vertically.
int CGraphEdit::dragKind(const GraphPoint& point, int, int)
{
    if (point.xMin == point.xMax)
        return kDragVertical;
    if (point.yMin == point.yMax)
        return kDragHorizontal;
    return kDragBoth;
}

void CGraphEdit::process(const quint8*, int, quint32)
{
    // Only a graph that its own address bound follows that parameter's
    // state. An envelope makes its points, and so names its address, in the
    // window's binding, after the binding has resolved the address it had
    // then (none): hidden by the show-state rule, the element and drum key
    // windows would lose their envelope graphs.
    if (isConnected())
        setWidgetShowState(this);
}

void CGraphEdit::setNamedAddress(const QString& address)
{
    TMemProxy::setNamedAddress(address);
}

void CGraphEdit::reloadMemoryAPIValues() {}

void CGraphEdit::setUndoEnable(bool enable)
{
    TMemProxy::setUndoEnable(enable);
}

void CGraphEdit::setNumDefaultKind(int kind)
{
    TMemProxy::setNumDefaultKind(kind);
}

void CGraphEdit::applyConnection(int number)
{
    // The same number leaves the bindings alone. Without points a new number is only stored, and
    // createNotifiers uses it once points are bound.
    if (number == connection)
        return;
    connection = number;
    if (!points.isEmpty())
        connectMemAPI();
}

void CGraphEdit::connectMemAPI()
{
    if (!memAPIReady())
        return;
    // Raised so that a report arriving while the list is half bound neither reloads nor repaints.
    // It comes down before memapiChangeEvent, which would otherwise return without reading the new
    // values.
    ++silentCounter();
    releaseNotifiers();
    createNotifiers();
    --silentCounter();
    memapiChangeEvent(0);
    // The graph is the context object of the queued call, so Qt drops the call if the graph is
    // destroyed first.
    if (silentCount() > 0) {
        // The window's binding is still running and holds the reload back;
        // the values are read as soon as it has ended.
        QMetaObject::invokeMethod(this, [this] { memapiChangeEvent(0); }, Qt::QueuedConnection);
    }
}

void CGraphEdit::releaseNotifiers()
{
    // The points keep their addresses, so createNotifiers can bind them again.
    for (GraphPoint& p : points) {
        releaseNotifier(p.xNotifier);
        releaseNotifier(p.yNotifier);
    }
}

void CGraphEdit::createNotifiers()
{
    IMemAPI* api = memAPI();
    if (!api)
        return;
    // New pointers overwrite the ones the points hold, so the old notifiers have to be released
    // first, as connectMemAPI does.
    for (GraphPoint& p : points) {
        if (!p.xAddress.isEmpty()) {
            auto* n = new CSimpleNotifier(this, nullptr);
            CSimpleNotifier::Create(*api, this, p.xAddress, connection, SLOT(memapiChangeEvent(int)), n, nullptr);
            p.xNotifier = n;
        }
        if (!p.yAddress.isEmpty()) {
            auto* n = new CSimpleNotifier(this, nullptr);
            CSimpleNotifier::Create(*api, this, p.yAddress, connection, SLOT(memapiChangeEvent(int)), n, nullptr);
            p.yNotifier = n;
            n->setAlwaysUpdate(true);
        }
    }
}

void CGraphEdit::memapiChangeEvent(int)
{
    if (silentCount() > 0)
        return;
    reloadPoints();
    repaint();
}

// Ranges are read along with the values, since a range may change too. An axis without a notifier
// keeps what it had. Truncation drops the fraction: 63.9 is stored as 63.
void CGraphEdit::reloadPoints()
{
    // What the notifier reports, truncated; all 0 where it reports nothing.
    auto read = [](CSimpleNotifier* n, int& value, int& minimum, int& maximum) {
        double v = 0;
        double lo = 0;
        double hi = 0;
        bool range = true;
        n->getInformation(v, lo, hi, range);
        value = static_cast<int>(v);
        minimum = static_cast<int>(lo);
        maximum = static_cast<int>(hi);
    };
    for (GraphPoint& p : points) {
        if (p.xNotifier)
            read(p.xNotifier, p.xValue, p.xMin, p.xMax);
        if (p.yNotifier)
            read(p.yNotifier, p.yValue, p.yMin, p.yMax);
    }
}

void CGraphEdit::addPoint(const GraphPoint& point)
{
    points.append(point);
}

void CGraphEdit::clearPoints()
{
    releaseNotifiers();
    points.clear();
    // No index may outlive the points it named.
    selectedPoint = -1;
    hoverPoint = -1;
    dragging = false;
}

void CGraphEdit::setLabelText(const QString& text)
{
    labelText = text;
}

// Without a memory API an enabled graph can be edited. With one, the document must be voice data
// outside compare mode, and a single bound parameter whose second state flag is false locks the
// whole graph. The result gates a mouse press and picks the line colour.
bool CGraphEdit::isEditable() const
{
    if (!isEnabled())
        return false;
    IMemAPI* api = memAPI();
    if (!api)
        return true;
    QObject* document = api->MAPI_qself();
    IHalvarVoiceData* voices = document ? qobject_cast<IHalvarVoiceData*>(document) : nullptr;
    if (!voices || voices->compareMode())
        return false;
    for (const GraphPoint& p : points) {
        for (CSimpleNotifier* n : {p.xNotifier, p.yNotifier}) {
            if (!n)
                continue;
            // Both start as true, so a flag the call leaves untouched does not lock the graph.
            bool first = true;
            bool second = true;
            api->MAPI_parameterState(n->high(), n->low(), n->middle(), &first, &second);
            if (!second)
                return false;
        }
    }
    return true;
}

int CGraphEdit::pointAt(int x, int y) const
{
    int first = -1;
    for (int i = 0; i < points.size(); ++i) {
        const GraphPoint& p = points.at(i);
        if (qAbs(p.px - x) <= 2 && qAbs(p.py - y) <= 2) {
            // A second hit wins at once, so of two corners on the same spot the later one can be
            // picked up.
            if (first != -1)
                return i;
            first = i;
        }
    }
    return first;
}

void CGraphEdit::applyCursorShape(int kind)
{
    switch (kind) {
    case kDragBoth:
        dragCursor.setShape(Qt::SizeAllCursor);
        break;
    case kDragHorizontal:
        dragCursor.setShape(Qt::SizeHorCursor);
        break;
    case kDragVertical:
        dragCursor.setShape(Qt::SizeVerCursor);
        break;
    default:
        break;
    }
}

void CGraphEdit::mousePressEvent(QMouseEvent* event)
{
    qDebug(" ~~~ Mouse PRESS Event ");
    if (!isEditable())
        return;
    const QPoint pos = event->position().toPoint();
    // A miss stores -1, which also drops an earlier selection.
    selectedPoint = pointAt(pos.x(), pos.y());
    if (selectedPoint != -1) {
        lastX = pos.x();
        lastY = pos.y();
        dragging = true;
        applyCursorShape(dragKind(points.at(selectedPoint), pos.x(), pos.y()));
    }
    setCursor(dragCursor);
}

void CGraphEdit::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    const int x = pos.x();
    const int y = pos.y();
    if (dragging && selectedPoint >= 0 && selectedPoint < points.size()) {
        GraphPoint& p = points[selectedPoint];
        const int kind = dragKind(p, x, y);
        // Returns before lastX and lastY move on, so the next accepted move covers the skipped
        // distance as well.
        if (kind < kDragBoth || kind > kDragVertical)
            return;
        applyCursorShape(kind);
        // With xScale 2, three pixels to the right add 6. On an axis with an empty range the clamp
        // below puts the value straight back.
        p.xValue += (x - lastX) * p.xScale;
        if (p.xValue > p.xMax)
            p.xValue = p.xMax;
        if (p.xValue < p.xMin)
            p.xValue = p.xMin;
        // Screen rows grow downward, so the difference is reversed: moving from row 50 to row 47
        // adds 3.
        p.yValue += lastY - y;
        if (p.yValue > p.yMax)
            p.yValue = p.yMax;
        if (p.yValue < p.yMin)
            p.yValue = p.yMin;
        // Distances count from the last event, not from the press. A pointer that overshoots the
        // maximum by 10 pixels lowers the value with its first pixel back.
        lastX = x;
        lastY = y;
        if (memAPI()) {
            // A write reports back at once; reloading then would take the
            // other axis from the memory before it is written.
            TMemSilentHelper quiet(silentCounter(), 0);
            // The value is read back after the write, so the point shows what the memory holds
            // rather than what was asked for.
            if (p.xNotifier) {
                p.xNotifier->setValue(p.xValue);
                p.xValue = p.xNotifier->getValue();
            }
            if (p.yNotifier) {
                p.yNotifier->setValue(p.yValue);
                p.yValue = p.yNotifier->getValue();
            }
        }
        // During a drag only the selected point carries a label.
        hoverPoint = -1;
        update();
        setCursor(dragCursor);
        update();
        return;
    }
    // Also reached when the selected index no longer fits the list; the drag then ends and the
    // move counts as hovering.
    dragging = false;
    const int i = pointAt(x, y);
    if (i == -1) {
        dragCursor.setShape(Qt::ArrowCursor);
        if (hoverPoint != -1) {
            hoverPoint = -1;
            update();
        }
    } else if (i != hoverPoint) {
        dragCursor.setShape(Qt::PointingHandCursor);
        hoverPoint = i;
        update();
    }
    setCursor(dragCursor);
    update();
}

void CGraphEdit::mouseReleaseEvent(QMouseEvent* event)
{
    if (dragging) {
        // Both are cleared before the call, so mouseMoveEvent takes its hover branch and sets
        // cursor and hover point for the place of release instead of moving the value again.
        dragging = false;
        selectedPoint = -1;
        mouseMoveEvent(event);
    }
    update();
}

QColor CGraphEdit::lineColour() const
{
    return isEditable() ? palette().color(QPalette::WindowText) : kGrey;
}

// Empty without an API or a notifier, which lets labelFor join the results without further checks.
QString CGraphEdit::valueText(CSimpleNotifier* notifier, int table, int value) const
{
    QString text;
    IMemAPI* api = memAPI();
    if (!api || !notifier)
        return text;
    api->MAPI_valueText(static_cast<short>(notifier->middle() + notifier->channelBase()), table, &text, nullptr,
                        value, 0, static_cast<short>(notifier->high()), static_cast<short>(notifier->low()));
    return text;
}

QString CGraphEdit::labelFor(const GraphPoint& pt) const
{
    // A fixed label wins over the value texts. Otherwise an axis with an empty range is left out
    // when x can move, and a point whose x cannot move shows its y text alone.
    if (!labelText.isEmpty() || !memAPI())
        return labelText;
    QString text;
    if (pt.xMin != pt.xMax && pt.xNotifier) {
        text = valueText(pt.xNotifier, pt.xTextTable, pt.xValue);
        if (pt.yMin != pt.yMax && pt.yNotifier)
            text += "," + valueText(pt.yNotifier, pt.yTextTable, pt.yValue);
    } else if (pt.yNotifier) {
        text = valueText(pt.yNotifier, pt.yTextTable, pt.yValue);
    }
    return text;
}

int CGraphEdit::levelRow(const GraphPoint& p, int h)
{
    // The empty range is caught first because it would divide by zero. With h = 109 and a range of
    // 0..127, value 64 gives 104 - 64 * 100 / 127 = 104 - 50 = 54, and 127 gives 4.
    return p.yMin == p.yMax ? h - 5 : (h - 5) - (p.yValue - p.yMin) * (h - 9) / (p.yMax - p.yMin);
}

QRect CGraphEdit::labelRect(const QFontMetrics& metrics, const QString& text, int px, int py, int w, int h)
{
    QRect r = metrics.boundingRect(text);
    r.setWidth(r.width() + 1);
    r.setHeight(r.height() + 1);
    // With w = 200, a point at 150 gets its label's right edge at 145 and one at 40 gets its left
    // edge at 45, so the text grows toward the middle.
    if (px > w / 2)
        r.moveRight(px - 5);
    else
        r.moveLeft(px + 5);
    if (py > h / 2)
        r.moveBottom(py - 5);
    else
        r.moveTop(py + 5);
    return r;
}

void CGraphEdit::paintEvent(QPaintEvent*)
{
    const int w = width();
    const int h = height();
    QPixmap picture(size());
    picture.fill(palette().color(QPalette::Window));
    {
        QPainter p(&picture);
        p.setFont(font());
        const QFontMetrics metrics(font());
        // Comes before any drawing: the curve, the handles, the labels and later hit tests all use
        // the pixels set here. A disabled graph still updates them but shows only its frame and
        // centre line.
        UpdatePoints(points);
        p.setPen(kGrey);
        // A one-pixel outline reaches one past the given size, so its right and bottom lines fall
        // on w - 5 and h - 5.
        p.drawRect(4, 4, w - 9, h - 9);
        if (drawCentreLine)
            p.drawLine(4, h / 2, w - 5, h / 2);
        if (isEnabled()) {
            const QColor line = lineColour();
            p.setPen(line);
            DrawLines(p, points);
            p.setPen(kYellow);
            for (const GraphPoint& pt : std::as_const(points))
                p.fillRect(pt.px - 2, pt.py - 2, 6, 6, line);
            for (int i = 0; i < points.size(); ++i) {
                if (i != hoverPoint && i != selectedPoint)
                    continue;
                const GraphPoint& pt = points.at(i);
                const QString text = labelFor(pt);
                p.drawText(labelRect(metrics, text, pt.px, pt.py, w, h), Qt::AlignLeft, text);
            }
        }
    }
    // The painter on the picture has ended with its block, so the pixmap is complete and free to
    // be drawn.
    QPainter onWidget(this);
    onWidget.drawPixmap(0, 0, picture);
}
