/*
 * Keeps a handle position in pixels (m_sliderPos) and the value it stands for (m_sliderVal) beside
 * the value of the range model. Drags go through moveSlider, which moves the handle first and
 * hands the value on when tracking is on; keys, wheel and paging set the value first, and
 * valueChange moves the handle after it. A press opens a gesture by setting m_state, and
 * resetState closes it, stopping the timer and committing a drag. The geometry comes from the
 * style, asked through the option that initStyleOption fills.
 */
#include "CSlider.h"

#include "WidgetSupport.h"

#include <TMemProxy.h>

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QPainter>
#include <QStyle>
#include <QSlider>
#include <QStyleOptionSlider>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

CSlider::CSlider(QWidget* parent, const char* name) : QWidget(parent)
{
    if (name)
        setObjectName(QString::fromLatin1(name));
    m_orientation = Qt::Vertical;
    init();
}

CSlider::CSlider(Qt::Orientation orientation, QWidget* parent, const char* name) : QWidget(parent)
{
    if (name)
        setObjectName(QString::fromLatin1(name));
    m_orientation = orientation;
    init();
}

CSlider::CSlider(int minValue, int maxValue, int pageStep, int value, Qt::Orientation orientation, QWidget* parent,
                 const char* name)
    : QWidget(parent), CRangeControl(minValue, maxValue, 1, pageStep, value)
{
    if (name)
        setObjectName(QString::fromLatin1(name));
    m_orientation = orientation;
    // The constructor may have bounded the value, so the bounded one is copied. The handle stays
    // at pixel 0 until resizeEvent places it, as the subclass geometry cannot be reached from
    // here.
    m_sliderVal = CRangeControl::value();
    init();
}

CSlider::~CSlider() = default;

void CSlider::init()
{
    m_timer = nullptr;
    m_sliderPos = 0;
    m_clickOffset = 0;
    m_state = Idle;
    m_tracking = true;
    m_ticks = NoMarks;
    m_tickInterval = 0;
    m_horDir = false;
    setFocusPolicy(Qt::ClickFocus);
    QStyleOptionSlider opt;
    initStyleOption(&opt);
    m_tickOffset = style()->pixelMetric(QStyle::PM_SliderTickmarkOffset, &opt, this);
    QSizePolicy sp(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The policy is written for a horizontal slider, expanding along the groove and fixed across
    // it, so a vertical one swaps the two.
    if (m_orientation == Qt::Vertical)
        sp.transpose();
    // setSizePolicy itself marks the policy as the widget's own, so the mark is cleared after it.
    // Left set, it would keep setOrientation from transposing the policy.
    setSizePolicy(sp);
    // The policy is the engine's default, not one the user chose.
    setAttribute(Qt::WA_WState_OwnSizePolicy, false);
}

void CSlider::initStyleOption(QStyleOptionSlider* opt) const
{
    opt->initFrom(this);
    opt->subControls = QStyle::SC_None;
    opt->activeSubControls = QStyle::SC_None;
    opt->orientation = m_orientation;
    // The handle is placed in pixels: a range of one value per pixel of
    // travel makes the style put it where the engine keeps it.
    opt->tickInterval = m_tickInterval;
    opt->tickPosition = static_cast<QSlider::TickPosition>(m_ticks);
    // Asked only after orientation and ticks are filled in, as a style may read both. The style is
    // asked directly because available() calls this method and would recurse without end. A slider
    // shorter than its handle can give a negative length, which becomes 0.
    const int span = std::max(0, style()->pixelMetric(QStyle::PM_SliderSpaceAvailable, opt, this));
    opt->minimum = 0;
    opt->maximum = span;
    opt->sliderPosition = std::clamp(m_sliderPos, 0, span);
    opt->sliderValue = opt->sliderPosition;
    opt->singleStep = lineStep();
    opt->pageStep = pageStep();
    opt->upsideDown = false;
    // positionFromValue has already mirrored the position for right-to-left layouts; passing that
    // direction on would make the style mirror it a second time.
    opt->direction = Qt::LeftToRight;
    if (m_state == Dragging) {
        opt->activeSubControls = QStyle::SC_SliderHandle;
        opt->state |= QStyle::State_Sunken;
    }
}

// --- geometry ---

int CSlider::getSlideLength() const
{
    QStyleOptionSlider opt;
    initStyleOption(&opt);
    return style()->pixelMetric(QStyle::PM_SliderLength, &opt, this);
}

int CSlider::getSlideThickness() const
{
    QStyleOptionSlider opt;
    initStyleOption(&opt);
    return style()->pixelMetric(QStyle::PM_SliderThickness, &opt, this);
}

int CSlider::available() const
{
    QStyleOptionSlider opt;
    initStyleOption(&opt);
    return style()->pixelMetric(QStyle::PM_SliderSpaceAvailable, &opt, this);
}

QRect CSlider::sliderRect() const
{
    QStyleOptionSlider opt;
    initStyleOption(&opt);
    return style()->subControlRect(QStyle::CC_Slider, &opt, QStyle::SC_SliderHandle, this);
}

int CSlider::positionFromValue(int v) const
{
    const int a = available();
    const int p = CRangeControl::positionFromValue(v, a);
    // Pixels count from the left in both layouts, so a right-to-left slider mirrors the position:
    // 30 of 100 becomes 70.
    if (m_orientation == Qt::Horizontal && layoutDirection() == Qt::RightToLeft)
        return a - p;
    return p;
}

int CSlider::valueFromPosition(int p) const
{
    const int v = CRangeControl::valueFromPosition(p, available());
    // The inverse mirror, made on the value: on 10..50 a plain result of 20 becomes 40.
    if (m_orientation == Qt::Horizontal && layoutDirection() == Qt::RightToLeft)
        return maxValue() + minValue() - v;
    return v;
}

// --- settings ---

void CSlider::setOrientation(Qt::Orientation orientation)
{
    if (orientation == m_orientation)
        return;
    // Only the default policy follows the orientation; one set from outside is left alone. Since
    // setSizePolicy sets the mark again, it is cleared again as well.
    if (!testAttribute(Qt::WA_WState_OwnSizePolicy)) {
        QSizePolicy sp = sizePolicy();
        sp.transpose();
        setSizePolicy(sp);
        setAttribute(Qt::WA_WState_OwnSizePolicy, false);
    }
    m_orientation = orientation;
    // The travel differs along the new axis, so the handle position is worked out anew for the
    // same value. This has to follow the change of m_orientation, which the geometry reads.
    rangeChange();
    update();
}

void CSlider::setTracking(bool enable)
{
    m_tracking = enable;
}

void CSlider::setTickmarks(TickSetting ticks)
{
    m_ticks = ticks;
    QStyleOptionSlider opt;
    initStyleOption(&opt);
    m_tickOffset = style()->pixelMetric(QStyle::PM_SliderTickmarkOffset, &opt, this);
    update();
}

void CSlider::setTickInterval(int interval)
{
    m_tickInterval = std::max(0, interval);
    update();
}

void CSlider::setValue(int value)
{
    // The qualified name is needed: a plain setValue would call this method again.
    CRangeControl::setValue(value);
}

void CSlider::addStep()
{
    // A step here is a page, not a line. repeatTimeout names this slot and its counterpart for the
    // timer.
    addPage();
}

void CSlider::subtractStep()
{
    subtractPage();
}

void CSlider::addLine()
{
    CRangeControl::addLine();
}

void CSlider::subtractLine()
{
    CRangeControl::subtractLine();
}

QSize CSlider::sizeHint() const
{
    ensurePolished();
    int thickness = getSlideThickness();
    // Each side with marks adds 5 pixels across the groove; Both has the two bits set and adds 10.
    if (m_ticks & Above)
        thickness += 5;
    if (m_ticks & Below)
        thickness += 5;
    const QSize contents = m_orientation == Qt::Vertical ? QSize(thickness, 84) : QSize(84, thickness);
    QStyleOptionSlider opt;
    initStyleOption(&opt);
    return style()->sizeFromContents(QStyle::CT_Slider, &opt, contents, this);
}

QSize CSlider::minimumSizeHint() const
{
    // Only the length along the groove may shrink, down to that of the handle; the thickness stays
    // as hinted.
    QSize s = sizeHint();
    if (m_orientation == Qt::Horizontal)
        s.setWidth(getSlideLength());
    else
        s.setHeight(getSlideLength());
    return s;
}

// --- value and handle ---

void CSlider::rangeChange()
{
    const int p = positionFromValue(value());
    if (p != m_sliderPos)
        reallyMoveSlider(p);
}

void CSlider::valueChange()
{
    // During a drag moveSlider has already set m_sliderVal, so the handle is left where the mouse
    // put it and not pulled to the exact pixel of the value. The signal goes out in either case,
    // also when mousePressEvent calls this without a change.
    if (m_sliderVal != value()) {
        m_sliderVal = value();
        reallyMoveSlider(positionFromValue(value()));
    }
    emit valueChanged(value());
}

void CSlider::resizeEvent(QResizeEvent* e)
{
    rangeChange();
    QStyleOptionSlider opt;
    initStyleOption(&opt);
    m_tickOffset = style()->pixelMetric(QStyle::PM_SliderTickmarkOffset, &opt, this);
    QWidget::resizeEvent(e);
}

void CSlider::reallyMoveSlider(int position)
{
    // sliderRect depends on m_sliderPos, so the old place has to be read before the assignment.
    // Repainting both places erases the handle from the first.
    const QRect before = sliderRect();
    m_sliderPos = position;
    const QRect after = sliderRect();
    update(before.united(after));
}

void CSlider::moveSlider(int position)
{
    // The inner max keeps the upper limit from falling below 0, for which std::clamp is undefined.
    int p = std::clamp(position, 0, std::max(0, available()));
    const int v = valueFromPosition(p);
    QStyleOptionSlider opt;
    initStyleOption(&opt);
    // With a snapping style the handle jumps to the pixel of the nearest value: on 0..10 over 100
    // pixels, position 47 means value 5 and moves to 50.
    if (style()->styleHint(QStyle::SH_Slider_SnapToValue, &opt, this))
        p = positionFromValue(v);
    if (p != m_sliderPos)
        reallyMoveSlider(p);
    if (v != m_sliderVal) {
        // Stored before setValue runs, so that valueChange finds it equal and does not move the
        // handle again. Listeners therefore get sliderMoved before valueChanged.
        m_sliderVal = v;
        emit sliderMoved(v);
    }
    // With tracking off the value waits for resetState, which sets it on release.
    if (m_tracking && m_sliderVal != value())
        setValue(m_sliderVal);
}

QTimer* CSlider::timer()
{
    if (!m_timer)
        m_timer = new QTimer(this);
    return m_timer;
}

void CSlider::startTimer(bool repeating, const char* slot, int ms)
{
    QTimer* t = timer();
    t->stop();
    // One timer serves different slots in turn. Without the disconnect, repeatTimeout would go on
    // firing beside the paging slot it has just installed.
    t->disconnect();
    if (slot)
        connect(t, SIGNAL(timeout()), this, slot);
    t->setSingleShot(!repeating);
    t->start(ms);
}

void CSlider::resetState()
{
    if (m_timer) {
        m_timer->stop();
        m_timer->disconnect();
    }
    switch (m_state) {
    case Dragging:
        // Commits the place of the handle; with tracking off this is where the value follows the
        // drag. m_state is still Dragging while the slots of these signals run.
        setValue(valueFromPosition(m_sliderPos));
        emit sliderReleased();
        break;
    case Idle:
    case TimingUp:
    case TimingDown:
        break;
    default:
        qWarning("CSlider: (%s) in wrong state", objectName().isEmpty() ? "unnamed" : qPrintable(objectName()));
    }
    m_state = Idle;
}

void CSlider::repeatTimeout()
{
    // Ends the first delay of a held groove: the single shot of 300 ms set by the press is
    // replaced by paging every 100 ms, in the direction m_state holds.
    const char* slot = nullptr;
    if (m_state == TimingDown)
        slot = SLOT(subtractStep());
    else if (m_state == TimingUp)
        slot = SLOT(addStep());
    startTimer(true, slot, 100);
}

// --- mouse ---

void CSlider::mousePressEvent(QMouseEvent* e)
{
    // Closes a gesture that is still open, for instance when a second button goes down during a
    // drag.
    resetState();
    // Remembered so that mouseMoveEvent can go back to it when the mouse strays too far.
    m_pressValue = m_sliderVal;
    const QRect r = sliderRect();
    if (e->button() == Qt::RightButton)
        return;
    emit alternativeDisplayBegin();
    valueChange();

    const QPoint pos = e->position().toPoint();
    const bool rtl = m_orientation == Qt::Horizontal && layoutDirection() == Qt::RightToLeft;
    if (r.contains(pos)) {
        m_state = Dragging;
        // Keeps the grabbed point under the mouse: pressing at 57 with the handle at 50 gives 7,
        // and moving to 60 then puts the handle at 53.
        m_clickOffset = goodPart(pos) - m_sliderPos;
        emit sliderPressed();
    } else if (e->button() == Qt::MiddleButton) {
        // The middle button brings the centre of the handle to the mouse and goes on as a drag:
        // with a length of 20, a press at 80 puts the handle at 70.
        const int length = getSlideLength();
        moveSlider(goodPart(pos) - length / 2);
        m_state = Dragging;
        m_clickOffset = length / 2;
    } else if (e->button() == Qt::LeftButton && !dynamic_cast<TMemProxy*>(this)) {
        const bool before = m_orientation == Qt::Horizontal ? pos.x() < r.left() : pos.y() < r.top();
        // Before the handle lie the lower values, except in a right-to-left layout. A press on the
        // left gives true != false and pages down, or true != true and pages up when mirrored.
        if (before != rtl) {
            m_state = TimingDown;
            subtractStep();
        } else {
            m_state = TimingUp;
            addStep();
        }
        startTimer(false, SLOT(repeatTimeout()), 300);
    }
    update(r);
}

void CSlider::mouseMoveEvent(QMouseEvent* e)
{
    if (m_state != Dragging)
        return;
    const QPoint pos = e->position().toPoint();
    if (!dynamic_cast<TMemProxy*>(this)) {
        QStyleOptionSlider opt;
        initStyleOption(&opt);
        const int m = style()->pixelMetric(QStyle::PM_MaximumDragDistance, &opt, this);
        // A negative distance means that the style sets no limit.
        if (m >= 0) {
            QRect r = rect();
            if (m_orientation == Qt::Vertical)
                r.setRect(r.x() - 2 * m / 3, r.y() - m, r.width() + 3 * m, r.height() + 2 * m);
            else
                r.setRect(r.x() - m, r.y() - 2 * m / 3, r.width() + 2 * m, r.height() + 3 * m);
            if (!r.contains(pos)) {
                // Outside the allowed area the value of the press comes back, but the drag stays
                // open: moving back inside takes it up again.
                moveSlider(positionFromValue(m_pressValue));
                return;
            }
        }
    }
    moveSlider(goodPart(pos) - m_clickOffset);
}

void CSlider::mouseReleaseEvent(QMouseEvent*)
{
    resetState();
    emit alternativeDisplayEnd();
    update(sliderRect());
}

// --- wheel and keys ---

void CSlider::wheelEvent(QWheelEvent* e)
{
    if (!rect().contains(e->position().toPoint())) {
        e->ignore();
        return;
    }
    // One accumulator for the process; a guarded owner, so that a new
    // slider at a dead one's address starts afresh.
    static float s_offset = 0.0f;
    static QPointer<CSlider> s_owner;
    if (s_owner != this) {
        s_owner = this;
        s_offset = 0.0f;
    }
    // Fractions of a step are kept, so that fine wheels and touch pads
    // move the slider every few events instead of never.
    float steps = static_cast<float>(e->angleDelta().y()) * static_cast<float>(std::max(lineStep(), pageStep())) / 120.0f;
    // A notch of 120 with a page step of 10 gives 10 steps, and -10 without horDir. A touch pad
    // sending 6 gives 0.5, so two such events make one step.
    if (!m_horDir)
        steps = -steps;
    s_offset += steps;
    if (std::fabs(s_offset) < 1.0f) {
        e->ignore();
        return;
    }
    e->accept();
    // The cast cuts towards zero and the rest is kept: -1.5 moves by -1 and leaves -0.5 for the
    // next event.
    const int whole = static_cast<int>(s_offset);
    // The step is added on the scale the user sees and then turned back, which needs a
    // transformation that is its own inverse. If it mirrors 0..100, a stored 20 shows as 80; 3
    // steps make 83, stored as 17.
    const int shown = applyFlipedTransformation(value(), minValue(), maxValue());
    setValue(applyFlipedTransformation(whole + shown, minValue(), maxValue()));
    s_offset -= static_cast<float>(whole);
    NS_WidgetSupport::focusEditorWindow(this);
}

void CSlider::keyPressEvent(QKeyEvent* e)
{
    QStyleOptionSlider opt;
    initStyleOption(&opt);
    // Such a style lets all four arrows work in either orientation; otherwise only the pair along
    // the groove does.
    const bool sloppy = style()->styleHint(QStyle::SH_Slider_SloppyKeyEvents, &opt, this);
    const bool horizontal = m_orientation == Qt::Horizontal;
    const State saved = m_state;
    // Slots called during the key handling see Dragging in tracking_state(). The saved state is
    // put back so that a mouse gesture under way is not lost.
    m_state = Dragging;
    bool handled = true;
    // An arrow across the groove changes nothing but still counts as handled, so the parent does
    // not get it.
    switch (e->key()) {
    case Qt::Key_Left:
        if (sloppy || horizontal)
            subtractLine();
        break;
    case Qt::Key_Right:
        if (sloppy || horizontal)
            addLine();
        break;
    case Qt::Key_Up:
        if (sloppy || !horizontal)
            addLine();
        break;
    case Qt::Key_Down:
        if (sloppy || !horizontal)
            subtractLine();
        break;
    case Qt::Key_PageUp:
        addStep();
        break;
    case Qt::Key_PageDown:
        subtractStep();
        break;
    case Qt::Key_Home:
        // Home and End swap ends with horDir; without it Home goes to the maximum.
        setValue(m_horDir ? minValue() : maxValue());
        break;
    case Qt::Key_End:
        setValue(m_horDir ? maxValue() : minValue());
        break;
    default:
        handled = false;
        break;
    }
    m_state = saved;
    if (handled)
        e->accept();
    else
        e->ignore();
}

// --- painting ---

void CSlider::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    QStyleOptionSlider opt;
    initStyleOption(&opt);
    // initStyleOption leaves the parts empty, so they are named here; marks are added only when
    // set, or the style would be asked to draw them regardless.
    opt.subControls = QStyle::SC_SliderGroove | QStyle::SC_SliderHandle;
    if (m_ticks != NoMarks)
        opt.subControls |= QStyle::SC_SliderTickmarks;
    style()->drawComplexControl(QStyle::CC_Slider, &opt, &p, this);
}
