#include "CDial.h"

#include "CValueTip.h"
#include "TCacheServer.h"
#include "WidgetSupport.h"

#include <CAppServer.h>
#include <NS_Utilities.h>
#include <TMarshallEvent.h>

#include <QApplication>
#include <QBitmap>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmapCache>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

bool CDial::s_VerticalMode = false;

namespace {

const double kPi = std::acos(-1.0);
// The knob's travel, in degrees either side of straight up.
constexpr double kTravel = 135.0;

// The point at distance r and angle a (radians, clockwise from up) from c.
QPointF pointAt(const QPointF& c, double r, double a)
{
    return {c.x() + r * std::sin(a), c.y() - r * std::cos(a)};
}

// Where segment p1-p2 crosses segment p3-p4, if it does.
bool crossing(const QPointF& p1, const QPointF& p2, const QPointF& p3, const QPointF& p4, QPointF* at)
{
    const double d3 = (p3.x() - p1.x()) * (p1.y() - p2.y()) + (p3.y() - p1.y()) * (p2.x() - p1.x());
    const double d4 = (p4.x() - p1.x()) * (p1.y() - p2.y()) + (p4.y() - p1.y()) * (p2.x() - p1.x());
    const double e1 = (p1.x() - p3.x()) * (p3.y() - p4.y()) + (p1.y() - p3.y()) * (p4.x() - p3.x());
    const double e2 = (p2.x() - p3.x()) * (p3.y() - p4.y()) + (p2.y() - p3.y()) * (p4.x() - p3.x());
    if (d3 * d4 > 1e-6 || e1 * e2 > 1e-6)
        return false;
    // Collinear segments have no single crossing point.
    if (e1 == e2)
        return false;
    const double t = e1 / (e1 - e2);
    *at = p1 + t * (p2 - p1);
    return true;
}

// Which side of the line a-c the point m lies on: negative for a move from
// a to m that turns clockwise around c.
double side(const QPointF& m, const QPointF& a, const QPointF& c)
{
    return (m.y() - a.y()) * (c.x() - a.x()) - (c.y() - a.y()) * (m.x() - a.x());
}

} // namespace

CDial::CDial(QWidget* parent, const char* name) : QDial(parent)
{
    if (name)
        setObjectName(QString::fromLatin1(name));
    setRange(static_cast<int>(0xDEADBEAFu), 0x7EADBEEF);
    setPageStep(10);
    setValue(minimum());
    setFocusPolicy(Qt::WheelFocus);
    setWrapping(false);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

CDial::~CDial()
{
    // Unregister before the widget goes, so no notification reaches it.
    disconnectMemAPI();
    delete m_tip;
}

void CDial::setVerticalMode(bool vertical)
{
    s_VerticalMode = vertical;
}

// --- binding ---

void CDial::connectMemAPI()
{
    if (!isBound())
        return;
    ++silentCounter();
    memAPI()->MAPI_registerObserver(this, observerKey(), nullptr);
    process(nullptr, 0, 0);
    --silentCounter();
}

void CDial::disconnectMemAPI()
{
    if (isConnected() && memAPIReady())
        memAPI()->MAPI_unregisterObserver(this, observerKey());
    setConnected(false);
}

void CDial::process(const quint8* data, int operation, quint32 extra)
{
    if (!memAPIReady())
        return;
    IMemAPI* api = memAPI();
    if (!NS_Utilities::mainThreadRunning()) {
        if (extra == 1 && operation == 0)
            m_pendingRefresh.fetchAndAddOrdered(1);
        MAPI_postObserverEvent(api, this);
        return;
    }

    setWidgetShowState(this);
    // An unbound dial keeps its own range and value.
    if (!isConnected())
        return;
    ++silentCounter();
    setRange(api->MAPI_minValue(high(), low(), middle(), nullptr), api->MAPI_maxValue(high(), low(), middle(), nullptr));
    --silentCounter();

    const int v = NS_WidgetSupport::valueForOperation(*this, data, operation);

    TMemSilentHelper silent(silentCounter(), operation);
    const bool wasOutside = m_outside;
    m_outside = NS_WidgetSupport::outsideRange(v, minimum(), maximum());
    const int before = value();
    if (value() == v && (m_altModePending || m_fxTransform)) {
        m_altModePending = false;
        valueChange();
    } else {
        setValue(v);
    }
    // A clamped value may stand while its text must change.
    const bool textChanged = m_outside != wasOutside && value() == before;
    if (extra == 1 || m_pendingRefresh.loadAcquire() > 0 || textChanged) {
        emitValueChanges(false);
        // Increments made by other threads meanwhile survive.
        const int seen = m_pendingRefresh.loadAcquire();
        m_pendingRefresh.fetchAndSubOrdered(seen);
    }
}

void CDial::sliderChange(SliderChange change)
{
    if (change == SliderValueChange) {
        valueChange();
        return;
    }
    QDial::sliderChange(change);
}

void CDial::valueChange()
{
    if (!NS_Utilities::mainThreadRunning())
        return;
    emitValueChanges(true);
    QDial::sliderChange(SliderValueChange);
}

int CDial::changeMemApiValue()
{
    IMemAPI* api = memAPI();
    api->MAPI_setValue(high(), low(), middle(), value(), api->MAPI_undoFlags(nullptr), 1);
    return api->MAPI_getValue(high(), low(), middle(), 0, nullptr);
}

void CDial::deferredEmit(QObject* target)
{
    if (auto* dial = dynamic_cast<CDial*>(target))
        dial->emitValueChanges(false);
}

void CDial::triggerEmitValueChanged(bool fromUser)
{
    if (NS_Utilities::mainThreadRunning())
        emitValueChanges(fromUser);
}

void CDial::emitValueChanges(bool fromUser)
{
    if (!isBound())
        return;
    IMemAPI* api = memAPI();
    int v = value();
    if (silentCount() == 0 && fromUser) {
        v = changeMemApiValue();
        m_outside = false;
    }

    if (signalsBlocked()) {
        if (QObject* dispatcher = CAppServer::MS())
            QCoreApplication::postEvent(dispatcher, new TMarshallEvent(this, &CDial::deferredEmit));
        return;
    }

    emit memoryAPIValueChange(v);
    QString text;
    QPixmap image;
    if (m_outside) {
        // No text for a value the dial cannot take.
    } else if (m_altAddressMode) {
        text = v == minimum() ? QStringLiteral("OFF") : QStringLiteral("ON");
    } else {
        const int shown = (m_tableId >= 0 && minimum() < 0) ? v - minimum() : v;
        const bool flag = m_tableId == -3 && maximum() == 5;
        api->MAPI_valueText(static_cast<short>(NS_WidgetSupport::valueTextChannel(*this)), m_tableId, &text, &image,
                            shown, flag, static_cast<short>(high()), static_cast<short>(low()));
    }
    if (image.isNull())
        emit textualValueChange(text);
    else
        emit pixmapValueChange(image);
    if (m_tip)
        m_tip->setTipText(text);
    emit altAddressMode(v == minimum());
    updateErasePixmap();
    update();
}

// --- setters ---

void CDial::setInverted(bool on)
{
    m_inverted = on;
}

void CDial::setTableId(int id)
{
    m_tableId = id;
}

void CDial::setfxValueTransform(bool on)
{
    m_fxTransform = on;
}

void CDial::setDisableAutoHide(bool on)
{
    m_disableAutoHide = on;
}

void CDial::setdisabledImageIndex(int index)
{
    m_disabledImageIndex = index;
}

void CDial::setFocusColor(const QColor& colour)
{
    m_focusColor = colour;
}

void CDial::setnSubImages(int n)
{
    m_nSubImages = n;
    // A form may give the count after the dial was polished with the
    // whole strip as one frame.
    if (testAttribute(Qt::WA_WState_Polished))
        fitToFrame();
    if (isVisible())
        repaintScreen();
    updateMask();
}

void CDial::setCombinedImage(const QPixmap& image)
{
    m_image = image;
    if (testAttribute(Qt::WA_WState_Polished))
        fitToFrame();
    if (isVisible())
        repaintScreen();
    updateMask();
}

void CDial::setnImageCategories(int n)
{
    m_nImageCategories = n & 7;
    if (testAttribute(Qt::WA_WState_Polished))
        fitToFrame();
    if (isVisible())
        repaintScreen();
}

void CDial::setTransparent(bool on)
{
    m_transparent = on;
    updateMask();
}

void CDial::setCurrentImage(int category)
{
    if (category < 0 || category >= m_nImageCategories)
        return;
    m_category = category;
    updateErasePixmap();
    repaintScreen();
}

void CDial::setNumberToolTip(bool on)
{
    m_numberToolTip = on;
    if (on) {
        if (!m_tip)
            m_tip = new CDialTip(this);
        emitValueChanges(false);
    } else {
        delete m_tip;
        m_tip = nullptr;
    }
}

void CDial::changeAltAddressMode(bool on)
{
    if (on == m_altAddressMode)
        return;
    m_altAddressMode = on;
    m_altModePending = true;
}

void CDial::handle_changeAltNamedValue(int)
{
    emitValueChanges(false);
    repaintScreen();
}

void CDial::acceptNum(double number)
{
    int v = 0;
    if (NS_WidgetSupport::typedValue(*this, m_tableId, number, &v))
        setValue(v);
}

// --- steps ---

void CDial::stepBy(int step)
{
    if (m_tableId != -7) {
        setValue(static_cast<int>(std::clamp<long long>(static_cast<long long>(value()) + step, minimum(), maximum())));
        return;
    }
    // Tenths of the memory API's rate.
    if (!memAPI())
        return;
    const int rate = memAPI()->MAPI_sampleRate(nullptr);
    const long long unit = static_cast<long long>(std::trunc(rate * -10.0));
    if (unit == 0)
        return;
    const long long q = static_cast<long long>(value()) * 10000 / unit;
    const long long k = (50 - q) / 100;
    const long long v = (k + step) * static_cast<long long>(std::trunc(rate * 1000.0)) / 10000;
    setValue(static_cast<int>(std::clamp<long long>(v, minimum(), maximum())));
}

void CDial::addLine()
{
    stepBy(singleStep());
}

void CDial::subtractLine()
{
    stepBy(-singleStep());
}

void CDial::addPage()
{
    stepBy(pageStep());
}

void CDial::subtractPage()
{
    stepBy(-pageStep());
}

// --- frames and pictures ---

int CDial::currentIndex() const
{
    const int d = m_disabledImageIndex >= 0 ? 1 : 0;
    const int n = m_nSubImages - d;
    const float range = static_cast<float>(static_cast<long long>(maximum()) - minimum());
    const float offset = static_cast<float>(static_cast<long long>(value()) - minimum());
    const float q = offset / (range / static_cast<float>(n));
    int i = std::isfinite(q) ? static_cast<int>(q) : 0;
    i = std::max(std::min(i, n - 1), 0);
    if (m_disabledImageIndex == 0)
        ++i;
    if (m_inverted) {
        // The value frames in reverse order, within the same rows.
        const int first = m_disabledImageIndex == 0 ? 1 : 0;
        i = first + (n - 1) - (i - first);
    }
    return i;
}

int CDial::getAttKnobIndex(int v) const
{
    const int mn = minimum();
    const int mx = maximum();
    if (v < -300)
        return static_cast<int>(static_cast<float>(v - mn) / (static_cast<float>(-300 - mn) * 0.0625f));
    if (v == -300)
        return 15;
    if (v < 0)
        return static_cast<int>(static_cast<float>(v - mn - 660) / 30.0f) + 15;
    if (v == 0)
        return 24;
    if (v < mx) {
        const int sixth = mx / 6;
        return sixth != 0 ? v / sixth + 24 : 30;
    }
    return 30;
}

QPixmap CDial::frameOfFirstColumn(int row) const
{
    return NS_WidgetSupport::cutFrame(m_image, m_nImageCategories, m_nSubImages, row);
}

void CDial::repaintScreenPrimitive(QPainter& p)
{
    const QSize grid(m_nImageCategories, m_nSubImages);
    if (!isEnabled() && m_disabledImageIndex >= 0) {
        NS_Utilities::drawPartialPixmap(p, QPoint(m_category, m_disabledImageIndex), m_image, grid, nullptr);
        return;
    }
    const int i = currentIndex();
    if (i < 0 || i >= m_nSubImages || m_image.isNull())
        return;
    if (isEnabled()) {
        if (m_focusColor.isValid() && hasFocus()) {
            const QPixmap frame = frameOfFirstColumn(i);
            if (!frame.isNull())
                p.drawImage(0, 0, NS_Utilities::applyFocusHilite(m_focusColor, frame));
        } else {
            NS_Utilities::drawPartialPixmap(p, QPoint(m_category, i), m_image, grid, nullptr);
        }
        return;
    }
    const QPixmap frame = frameOfFirstColumn(i);
    if (!frame.isNull())
        p.drawImage(0, 0, NS_Utilities::applyGreyTransformation(frame));
}

void CDial::repaintScreen()
{
    update();
}

QString CDial::cacheKey() const
{
    QWidget* serverWidget = nullptr;
    if (!TCacheServer::nearest(this, &serverWidget))
        return QString();
    const QString caption = serverWidget->windowTitle();
    if (caption.isEmpty())
        return QString();
    return caption + QStringLiteral("ferrow_tlm21-CDial-%1").arg(currentIndex());
}

void CDial::updateErasePixmap()
{
    if (!testAttribute(Qt::WA_WState_Polished))
        return;
    const QString key = cacheKey();
    // Only the plain picture is shared: the key names the frame alone, so
    // a highlighted or greyed picture would reach dials in another state.
    const bool plain = isEnabled() && !(m_focusColor.isValid() && hasFocus());
    const bool useCache = !key.isEmpty() && plain;
    QPixmap picture;
    if (!useCache || !QPixmapCache::find(key, &picture)) {
        picture = NS_WidgetSupport::paintedPicture(this, [this](QPainter& p) { repaintScreenPrimitive(p); });
        if (useCache && m_nSubImages >= 1 && m_nImageCategories >= 1)
            QPixmapCache::insert(key, picture);
    }
    m_background = picture;
    m_backgroundState = pictureState();
}

void CDial::updateMask()
{
    if (m_transparent && !m_image.isNull() && m_nSubImages > 0) {
        const QPixmap firstRow = m_image.copy(0, 0, m_image.width(), m_image.height() / m_nSubImages);
        setMask(firstRow.createHeuristicMask(true));
    } else {
        clearMask();
    }
}

QString CDial::pictureState() const
{
    const bool hilite = isEnabled() && m_focusColor.isValid() && hasFocus();
    return QStringLiteral("%1/%2/%3/%4/%5/%6")
        .arg(currentIndex())
        .arg(m_category)
        .arg(isEnabled())
        .arg(hilite)
        .arg(m_image.cacheKey())
        .arg(QString::number(size().width()) + QLatin1Char('x') + QString::number(size().height()));
}

void CDial::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // The background picture while it still shows the current state;
    // otherwise the picture is drawn afresh.
    if (!m_background.isNull() && m_backgroundState == pictureState()) {
        p.drawPixmap(0, 0, m_background);
        return;
    }
    p.fillRect(rect(), palette().color(backgroundRole()));
    repaintScreenPrimitive(p);
}

QSize CDial::sizeHint() const
{
    if (m_image.width() >= 1 && m_image.height() >= 1)
        return m_image.size();
    return {40, 30};
}

QSize CDial::minimumSizeHint() const
{
    return sizeHint();
}

bool CDial::event(QEvent* e)
{
    const bool result = QDial::event(e);
    if (e->type() == QEvent::Polish)
        polish();
    return result;
}

void CDial::polish()
{
    fitToFrame();
}

void CDial::fitToFrame()
{
    if (m_nSubImages > 0 && m_nImageCategories > 0 && !m_image.isNull()) {
        setFixedSize(m_image.width() / m_nImageCategories, m_image.height() / m_nSubImages);
        if (m_nImageCategories == 1)
            m_category = 0;
    }
    updateErasePixmap();
}

void CDial::showEvent(QShowEvent* e)
{
    {
        TMemSilentHelper silent(silentCounter(), 0);
        emitValueChanges(false);
    }
    QDial::showEvent(e);
}

void CDial::changeEvent(QEvent* e)
{
    if (e->type() == QEvent::EnabledChange) {
        updateErasePixmap();
        repaintScreen();
    }
    QDial::changeEvent(e);
}

void CDial::focusInEvent(QFocusEvent* e)
{
    if (m_focusColor.isValid()) {
        updateErasePixmap();
        repaintScreen();
    }
    QDial::focusInEvent(e);
}

void CDial::focusOutEvent(QFocusEvent* e)
{
    if (m_focusColor.isValid()) {
        updateErasePixmap();
        repaintScreen();
    }
    QDial::focusOutEvent(e);
}

// --- angles ---

double CDial::Radian(double degrees)
{
    return degrees * kPi / 180.0;
}

double CDial::Degree(double radians)
{
    return radians * 180.0 / kPi;
}

double CDial::CnvAngle(double a)
{
    return kPi / 2.0 - a;
}

double CDial::CalcVectorAngle(double x1, double y1, double x2, double y2)
{
    double s = std::fabs(std::atan2(y2, x2) - std::atan2(y1, x1));
    if (s >= kPi)
        s = 2.0 * kPi - s;
    return s;
}

bool CDial::CalcAngle(double x, double y, double* angle) const
{
    const double dx = x - m_centre.x();
    const double dy = y - m_centre.y();
    if (dx == 0.0 && dy == 0.0)
        return false;
    if (angle)
        *angle = std::atan2(dx, -dy);
    return true;
}

double CDial::GetAngle() const
{
    return Degree(m_angle);
}

int CDial::valueAtAngle(double degrees) const
{
    const double range = static_cast<double>(static_cast<long long>(maximum()) - minimum());
    const long long v = static_cast<long long>(std::trunc(range * (degrees + kTravel) / (2 * kTravel) + 0.5)) + minimum();
    return static_cast<int>(std::clamp<long long>(v, minimum(), maximum()));
}

void CDial::startTrace(const QPointF& globalPos)
{
    const QPoint origin = mapToGlobal(QPoint(0, 0));
    m_centre = QPointF(origin.x() + width() / 2, origin.y() + height() / 2);
    m_minAngle = Radian(-kTravel);
    m_maxAngle = Radian(kTravel);
    const double range = static_cast<double>(static_cast<long long>(maximum()) - minimum());
    const double offset = static_cast<double>(static_cast<long long>(value()) - minimum());
    m_angle = range > 0 ? Radian(offset * 2 * kTravel / range - kTravel) : m_minAngle;
    m_tipPoint = pointAt(m_centre, 1.0, m_angle);
    m_lastMouse = globalPos;
}

double CDial::traceStep(const QPointF& m)
{
    const QPointF& c = m_centre;
    const QPointF l = m_lastMouse;
    const double s = CalcVectorAngle(l.x() - c.x(), l.y() - c.y(), m.x() - c.x(), m.y() - c.y());
    const double fL = side(m, l, c);
    const double fP = side(m, m_tipPoint, c);
    const bool clockwise = fL < 0;
    if (fL * fP >= 0) {
        m_lastMouse = m;
        // A jump of more than 135 degrees is not a turn the hand made.
        if (s <= 3.0 * kPi / 4.0) {
            double step = clockwise ? s : -s;
            if (m_angle + step > m_maxAngle)
                step = m_maxAngle - m_angle;
            if (m_angle + step < m_minAngle)
                step = m_minAngle - m_angle;
            m_angle += step;
            m_tipPoint = pointAt(c, 1.0, m_angle);
        }
    } else {
        const QPointF far = pointAt(c, 999.9, (clockwise ? m_maxAngle : m_minAngle) + kPi);
        QPointF at;
        m_lastMouse = crossing(c, far, l, m, &at) ? at : m;
    }
    return Degree(m_angle);
}

// --- mouse, wheel, keys ---

void CDial::mousePressEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton || (e->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier))
        || m_pressPending) {
        e->ignore();
        return;
    }
    m_pressPending = true;
    startTrace(e->globalPosition());
    emit dialPressed();
    e->accept();
}

void CDial::mouseMoveEvent(QMouseEvent* e)
{
    const bool left = e->buttons() & Qt::LeftButton;
    if (m_pressPending) {
        m_pressPending = false;
        if (left) {
            m_dragging = true;
            if (s_VerticalMode) {
                m_lastVertical = e->position();
                setValue(value());
            } else {
                setValue(valueAtAngle(traceStep(e->globalPosition())));
            }
            emit dialPressed();
        }
    }
    if (m_dragging && left) {
        if (s_VerticalMode) {
            const QPointF pos = e->position();
            long long delta = static_cast<long long>(pos.x() - m_lastVertical.x())
                + static_cast<long long>(m_lastVertical.y() - pos.y());
            const long long range = static_cast<long long>(maximum()) - minimum();
            if (range > 128)
                delta = range * delta / 128;
            const long long v = std::clamp<long long>(value() + delta, minimum(), maximum());
            m_lastVertical = pos;
            setValue(static_cast<int>(v));
        } else {
            setValue(valueAtAngle(traceStep(e->globalPosition())));
        }
        emit dialMoved(value());
    }
    e->accept();
}

void CDial::mouseReleaseEvent(QMouseEvent* e)
{
    if (m_pressPending) {
        m_pressPending = false;
        emit dialReleased();
    } else if (e->button() == Qt::LeftButton) {
        m_dragging = false;
        emit dialReleased();
    }
    e->accept();
}

void CDial::wheelEvent(QWheelEvent* e)
{
    if (!rect().contains(e->position().toPoint())) {
        e->ignore();
        return;
    }
    const int steps = e->angleDelta().y() / 120;
    setValue(static_cast<int>(std::clamp<long long>(static_cast<long long>(value()) + steps, minimum(), maximum())));
    e->accept();
    NS_WidgetSupport::focusEditorWindow(this);
}

void CDial::keyPressEvent(QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_Left:
    case Qt::Key_Down:
        subtractLine();
        break;
    case Qt::Key_Right:
    case Qt::Key_Up:
        addLine();
        break;
    case Qt::Key_PageUp:
        addPage();
        break;
    case Qt::Key_PageDown:
        subtractPage();
        break;
    default:
        QDial::keyPressEvent(e);
        return;
    }
    e->accept();
}
