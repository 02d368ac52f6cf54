/*
 * Draws an image fader and keeps it in step with one parameter of the memory API. process takes
 * the parameter's range and value into the slider, and valueChange writes the slider's value back
 * while the silent count is 0. Both share m_outside, which marks a parameter value the range
 * cannot hold and leaves its text empty. The geometry methods turn values into thumb positions and
 * back, asking the API first and falling back on CRangeControl.
 */
#include "CFader.h"

#include "CValueTip.h"
#include "WidgetSupport.h"

#include <NS_Utilities.h>

#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

#include <cstdlib>

CFader::CFader(QWidget* parent, const char*) : CSlider(0, 1023, 10, 0, Qt::Vertical, parent, nullptr)
{
    setFocusPolicy(Qt::WheelFocus);
}

CFader::~CFader()
{
    disconnectMemAPI();
    delete m_tip;
}

// --- binding ---

bool CFader::canAskMemAPI() const
{
    return memAPI() && isConnected() && memAPIReady();
}

void CFader::connectMemAPI()
{
    if (!memAPIReady() || !isConnected())
        return;
    TMemSilentHelper silent(silentCounter(), 0);
    memAPI()->MAPI_registerObserver(this, observerKey(), nullptr);
}

void CFader::process(const quint8* data, int operation, quint32)
{
    IMemAPI* api = memAPI();
    if (!isConnected() || !api)
        return;
    // Widgets may be touched on the GUI thread only, so another thread just posts an event for
    // this observer and leaves; data and operation are not passed along.
    if (!NS_Utilities::mainThreadRunning()) {
        MAPI_postObserverEvent(api, this);
        return;
    }

    setWidgetShowState(this);
    // A new range can clamp the value; with the count raised, valueChange does not write the
    // clamped value over the parameter. Going from 900 to a range of 0 to 127 would otherwise send
    // 127.
    ++silentCounter();
    setRange(api->MAPI_minValue(high(), low(), middle(), nullptr), api->MAPI_maxValue(high(), low(), middle(), nullptr));
    --silentCounter();

    const int v = NS_WidgetSupport::valueForOperation(*this, data, operation);

    TMemSilentHelper silent(silentCounter(), operation);
    // m_outside has to be set before setValue, because the text sent from valueChange depends on
    // it. With a range of 0 to 100, a slider at 100 and a parameter at 120, the flag turns true
    // while the value stays, so the text is sent from here.
    const bool wasOutside = m_outside;
    m_outside = NS_WidgetSupport::outsideRange(v, minValue(), maxValue());
    const int before = value();
    setValue(v);
    // A clamped value may stand while its text must change.
    if (m_outside != wasOutside && value() == before)
        emit_textualValueChange();
}

void CFader::valueChange()
{
    CSlider::valueChange();
    if (memAPIReady()) {
        // Only a fader bound to its parameter writes: an unbound one's
        // address parts name no parameter of its own.
        if (isBound() && silentCount() == 0) {
            IMemAPI* api = memAPI();
            api->MAPI_setValue(high(), low(), middle(), value(), api->MAPI_undoFlags(nullptr), 1);
            m_outside = false;
        }
        // While signals are blocked the text would be dropped, so one more attempt follows after
        // 50 ms; if they are still blocked then, it is dropped.
        if (signalsBlocked())
            QTimer::singleShot(50, this, SLOT(emit_textualValueChange()));
        else
            emit_textualValueChange();
    }
    updateErasePixmap();
}

void CFader::emit_textualValueChange()
{
    if (signalsBlocked())
        return;
    QString text;
    if (m_outside) {
        // No text for a value the fader cannot take.
    } else if (isBound()) {
        memAPI()->MAPI_valueText(static_cast<short>(NS_WidgetSupport::valueTextChannel(*this)), m_tableId, &text,
                                 nullptr, value(), false, 0, 0);
    } else {
        text = QString::number(value());
    }
    if (m_tip)
        m_tip->setTipText(text);
    emit textualValueChange(text);
}

void CFader::acceptNum(double number)
{
    int v = 0;
    if (NS_WidgetSupport::typedValue(*this, m_tableId, number, &v))
        setValue(v);
}

// --- setters ---

void CFader::setnSubImages(int n)
{
    // Keeps the low five bits: 31 stays 31, while 32 becomes 0. frameCount reads 0 as one frame,
    // which keeps thumbRect from dividing by zero.
    n &= 0x1F;
    if (n != m_nSubImages)
        m_nSubImages = n;
}

void CFader::setFlipValues(bool on)
{
    if (on != m_flipValues)
        m_flipValues = on;
}

void CFader::useDisabledImage(bool on)
{
    if (on == m_useDisabledImage)
        return;
    m_useDisabledImage = on;
    update();
}

void CFader::setTableId(int id)
{
    m_tableId = id;
}

void CFader::setThumbImage(const QPixmap& image)
{
    m_thumb = image;
}

void CFader::setFocusColor(const QColor& colour)
{
    m_focusColor = colour;
}

void CFader::setPixmap(const QPixmap& pixmap)
{
    m_groove = pixmap;
    update();
}

void CFader::setNumberToolTip(bool on)
{
    m_numberToolTip = on;
    if (!on) {
        delete m_tip;
        m_tip = nullptr;
    } else if (!m_tip) {
        m_tip = new CFaderTip(this);
        emit_textualValueChange();
    }
}

// --- geometry ---

int CFader::applyFlipedTransformation(int v, int mn, int mx) const
{
    if (!m_flipValues)
        return v;
    // A range from 0 up is mirrored: with 0 to 127, 100 becomes 27. Applied again it gives 100
    // back, so both directions of the position mapping can share it.
    if (mx > 0 && mn >= 0)
        return mx - v;
    // A range across zero changes sign: with -64 to 64, 20 becomes -20.
    if (mx > 0)
        return -v;
    // With -100 to 0, -100 becomes 100 - 100 = 0, and 0 becomes -100.
    return -v - std::abs(mx - mn);
}

QRect CFader::thumbRect() const
{
    return QRect(0, 0, m_thumb.width(), m_thumb.height() / frameCount());
}

QRect CFader::sliderRect() const
{
    if (m_thumb.width() == 0)
        return CSlider::sliderRect();
    QRect r = thumbRect();
    if (orientation() == Qt::Horizontal)
        r.translate(m_sliderPos, 0);
    else
        r.translate(0, m_sliderPos);
    return r;
}

int CFader::getSlideLength() const
{
    if (m_thumb.width() == 0)
        return CSlider::getSlideLength();
    const QRect r = thumbRect();
    return orientation() == Qt::Horizontal ? r.width() : r.height();
}

int CFader::getSlideThickness() const
{
    if (m_thumb.width() == 0)
        return CSlider::getSlideThickness();
    const QRect r = thumbRect();
    return orientation() == Qt::Horizontal ? r.height() : r.width();
}

int CFader::available() const
{
    return (orientation() == Qt::Horizontal ? width() : height()) - getSlideLength();
}

QSize CFader::sizeHint() const
{
    const QRect r = sliderRect();
    if (orientation() == Qt::Horizontal)
        return {r.width() * 4, r.height()};
    return {r.width(), r.height() * 4};
}

int CFader::positionFromValue(int v) const
{
    const int a = available();
    // An answer of 0 means the API supplied the position. That is already in pixels, so the flip
    // runs over the travel, 0 to a; the fallback below flips the value instead, before it is
    // scaled.
    if (canAskMemAPI()) {
        int position = 0;
        if (memAPI()->MAPI_reserved67(&position, high(), low(), v) == 0)
            return applyFlipedTransformation(position, 0, a);
    }
    const int p = CRangeControl::positionFromValue(applyFlipedTransformation(v, minValue(), maxValue()), a);
    if (orientation() == Qt::Horizontal && layoutDirection() == Qt::RightToLeft)
        return a - p;
    return p;
}

int CFader::valueFromPosition(int p) const
{
    const int a = available();
    if (canAskMemAPI()) {
        int v = 0;
        if (memAPI()->MAPI_reserved66(&v, high(), low(), applyFlipedTransformation(p, 0, a)) == 0)
            return v;
    }
    int v = CRangeControl::valueFromPosition(p, a);
    // Undoes the right-to-left mirror before the flip, the reverse of the order in
    // positionFromValue: with 10 to 20, 12 becomes 18.
    if (orientation() == Qt::Horizontal && layoutDirection() == Qt::RightToLeft)
        v = maxValue() - v + minValue();
    return applyFlipedTransformation(v, minValue(), maxValue());
}

// --- pictures ---

void CFader::repaintScreenPrimitive(QPainter& p)
{
    if (!m_groove.isNull()) {
        p.drawPixmap(0, 0, m_groove);
    } else {
        // Let the parent's picture show through where the fader lies.
        const QWidget* parent = parentWidget();
        // The texture starts at the parent's corner, so it is drawn shifted back by the fader's
        // own place: a fader at (40, 10) draws it at (-40, -10).
        const QPixmap parentPicture = parent ? parent->palette().brush(parent->backgroundRole()).texture() : QPixmap();
        if (!parentPicture.isNull())
            p.drawPixmap(-pos(), parentPicture);
        else
            p.fillRect(rect(), palette().color(backgroundRole()));
    }
    const QPoint origin = orientation() == Qt::Horizontal ? QPoint(m_sliderPos, 0) : QPoint(0, m_sliderPos);
    const int rows = frameCount();
    if (m_focusColor.isValid() && hasFocus()) {
        // Only the thumb's first frame: the whole column would cover the
        // groove below the thumb.
        const QPixmap frame = NS_WidgetSupport::cutFrame(m_thumb, 1, rows, 0);
        if (!frame.isNull())
            p.drawImage(origin, NS_Utilities::applyFocusHilite(m_focusColor, frame));
        return;
    }
    // The last frame is the disabled look; with a single frame this is row 0 as well.
    const int row = (isEnabled() && !m_useDisabledImage) ? 0 : m_nSubImages - 1;
    NS_Utilities::drawPartialPixmap(p, QPoint(0, row), m_thumb, QSize(1, m_nSubImages), &origin);
}

// Renews the picture that backgroundPicture hands out; paintEvent does not read it but draws
// afresh.
void CFader::updateErasePixmap(const QPixmap* picture)
{
    if (picture) {
        m_background = *picture;
    } else {
        m_background = NS_WidgetSupport::paintedPicture(this, [this](QPainter& p) { repaintScreenPrimitive(p); });
    }
    update();
}

void CFader::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    repaintScreenPrimitive(p);
}

bool CFader::event(QEvent* e)
{
    const bool result = CSlider::event(e);
    if (e->type() == QEvent::Polish)
        polish();
    return result;
}

void CFader::polish()
{
    updateErasePixmap();
    emit_textualValueChange();
}

void CFader::mouseDoubleClickEvent(QMouseEvent* e)
{
    e->accept();
}

void CFader::focusInEvent(QFocusEvent* e)
{
    if (m_focusColor.isValid())
        updateErasePixmap();
    CSlider::focusInEvent(e);
}

void CFader::focusOutEvent(QFocusEvent* e)
{
    if (m_focusColor.isValid())
        updateErasePixmap();
    CSlider::focusOutEvent(e);
}
