/*
 * Shows a value as text and changes it by vertical drags, clicks, wheel, keys or a typed number.
 * Input ends in setValue of the range model; a changed value reaches valueChange, which writes it
 * to the bound parameter, rebuilds m_text and redraws. Drawing goes into m_background, and
 * paintEvent only copies that pixmap, so whatever alters the look has to call render. Values from
 * the parameter come in through process, which holds a TMemSilentHelper, while valueChange writes
 * only at a silent count of 0.
 */
#include "CTextSlider.h"

#include "CNumEdit.h"
#include "CheckedFormat.h"
#include "BoundControl.h"
#include "NS_Utilities.h"
#include "TextFit.h"
#include "WidgetSupport.h"

#include <QBitmap>
#include <QCursor>
#include <QDataStream>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <QWheelEvent>

#include <cmath>

namespace {
QCursor arrowCursor(bool up)
{
    // The hot spot is the middle of the 16 by 16 picture.
    return QCursor(CTextSlider::arrowImage(up), 8, 8);
}
} // namespace

CTextSlider::CTextSlider(QWidget* parent, const char*, Qt::WindowFlags f)
    : QWidget(parent, f)
    , CRangeControl(0, 99, 1, 10, 0)
{
    init();
}

CTextSlider::CTextSlider(int minValue, int maxValue, int pageStep, int value, QWidget* parent, const char* name)
    : QWidget(parent)
    , CRangeControl(minValue, maxValue, 1, pageStep, value)
{
    if (name)
        setObjectName(QString::fromLatin1(name));
    init();
}

void CTextSlider::init()
{
    // The control paints its whole rectangle from its background image.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::WheelFocus);
}

CTextSlider::~CTextSlider()
{
    // Done here because the members and bases still exist at this point; they are destroyed after
    // this body.
    disconnectMemAPI();
}

QPixmap CTextSlider::arrowImage(bool up)
{
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    // Rows 3 (tip, 2 pixels) to 7 (base, 10 pixels) for the up arrow.
    for (int step = 0; step <= 4; ++step) {
        // The down arrow is the mirror image, with its tip in row 12 and its base in row 8.
        const int row = up ? 3 + step : 12 - step;
        const int left = 7 - step;
        const int right = 8 + step;
        const bool base = step == 4;
        for (int x = left; x <= right; ++x) {
            // A black edge around a white inside: in the second row, pixels 6 and 9 are black, 7
            // and 8 white.
            const bool outline = base || step == 0 || x == left || x == right;
            image.setPixel(x, row, outline ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
        }
    }
    return QPixmap::fromImage(image);
}

// ---- settings

void CTextSlider::setClickStepping(bool on)
{
    m_clickStepping = on;
    // Qt sends moves without a pressed button only under mouse tracking, and the hover arrow in
    // mouseMoveEvent needs them.
    if (on)
        setMouseTracking(true);
}

void CTextSlider::setEditFormat(const QString& format)
{
    // QString treats null and empty as equal, but here they differ: mouseDoubleClickEvent falls
    // back to its default format only for null. Hence the second comparison.
    if (format != m_editFormat || format.isNull() != m_editFormat.isNull())
        m_editFormat = format;
}

void CTextSlider::setValueLabel(const QString& label)
{
    if (label != m_valueLabel || label.isNull() != m_valueLabel.isNull())
        m_valueLabel = label;
}

void CTextSlider::setFormatLabel(const QString& label)
{
    if (label != m_formatLabel || label.isNull() != m_formatLabel.isNull())
        m_formatLabel = label;
}

void CTextSlider::setMatchLabel(const QString& label)
{
    // Nullness matters here too: a null label switches the match off in stringForValue, while an
    // empty one shows a blank text for the matching value.
    if (label != m_matchLabel || label.isNull() != m_matchLabel.isNull())
        m_matchLabel = label;
}

void CTextSlider::setRangeDiv(int div)
{
    if (div != m_rangeDiv)
        m_rangeDiv = div;
}

// ---- text

void CTextSlider::stringForValue(int value, QString& text)
{
    // The order of the cases is the rule: a parameter outside the range shows nothing, then a
    // lookup function wins, then the match label, then the table or the division. An unbound
    // control leaves the text as the caller passed it.
    if (m_outside) {
        text.clear();
        return;
    }
    if (m_lookup) {
        QString looked;
        m_lookup(looked, value);
        text = looked;
        return;
    }
    IMemAPI* api = memAPI();
    // Unbound, the control has no parameter to ask about.
    if (!api || !isConnected())
        return;
    const bool matched = !m_matchLabel.isNull() && value == m_matchValue;
    if (m_useTableId) {
        QString fromApi;
        api->MAPI_valueText(static_cast<short>(NS_WidgetSupport::valueTextChannel(*this)), m_tableId, &fromApi, nullptr, value, 0,
                            static_cast<short>(high()), static_cast<short>(low()));
        text = matched ? m_matchLabel : fromApi;
        return;
    }
    if (matched) {
        text = m_matchLabel;
        return;
    }
    // A divisor below 1 stands for the sample rate: at 44100 a value of 22050 becomes 0.5.
    float divisor = m_rangeDiv < 1 ? static_cast<float>(api->MAPI_sampleRate(nullptr)) : static_cast<float>(m_rangeDiv);
    // A memory API without a sample rate must not divide by zero.
    if (divisor <= 0.0f)
        divisor = 1.0f;
    const float quotient = static_cast<float>(value) / divisor;
    // The format comes from a label text: a checked formatter, never printf.
    text = NS_Widgets::formatChecked(m_formatLabel + m_valueLabel, static_cast<double>(quotient));
}

// ---- rendering

void CTextSlider::repaintScreenPrimitive(QPainter& painter)
{
    // The whole rectangle has to be filled, because the widget is declared opaque and Qt clears
    // nothing beneath it.
    painter.fillRect(rect(), palette().color(backgroundRole()));
    QColor pen = palette().color(foregroundRole());
    if (!isEnabled() && m_greyOnDisable)
        pen = QColor(128, 128, 128);
    painter.setPen(pen);
    painter.setFont(NS_TextFit::fitted(font(), m_text, width(), painter.device()));
    painter.drawText(rect(), Qt::AlignCenter, m_text);
    // The focus frame is part of the stored picture, which is why both focus handlers redraw it.
    if (hasFocus() && m_focusRect) {
        QStyleOptionFocusRect option;
        option.initFrom(this);
        option.rect = rect();
        option.backgroundColor = palette().color(QPalette::Window);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
    }
}

void CTextSlider::updateErasePixmap(QPixmap* image)
{
    // A given picture is taken as it is and stays until the next render builds one from the text.
    if (image) {
        m_background = *image;
        return;
    }
    // At least one pixel, since QPainter cannot paint on a null pixmap.
    QPixmap pm(size().expandedTo(QSize(1, 1)));
    QPainter painter(&pm);
    repaintScreenPrimitive(painter);
    painter.end();
    m_background = pm;
}

void CTextSlider::render(bool repaintNow)
{
    updateErasePixmap();
    if (repaintNow)
        update();
}

void CTextSlider::repaintScreen(const QRect*)
{
    render(true);
}

void CTextSlider::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // Catches a resize: a picture of the old size is rebuilt before it is copied.
    if (m_background.size() != size())
        updateErasePixmap();
    painter.drawPixmap(0, 0, m_background);
}

bool CTextSlider::event(QEvent* e)
{
    const bool result = QWidget::event(e);
    // The first text is made at polish and not in the constructor, when font and palette are
    // settled and overrides can be reached. No update is asked for, as the first paint is still to
    // come.
    if (e->type() == QEvent::Polish) {
        stringForValue(value(), m_text);
        render(false);
    }
    return result;
}

void CTextSlider::changeEvent(QEvent* e)
{
    QWidget::changeEvent(e);
    // The text may turn grey when disabled, so the stored picture is out of date.
    if (e->type() == QEvent::EnabledChange)
        render(true);
}

void CTextSlider::focusInEvent(QFocusEvent*)
{
    repaintScreen();
}

void CTextSlider::focusOutEvent(QFocusEvent*)
{
    repaintScreen();
}

void CTextSlider::rangeChange()
{
    repaintScreen();
}

// ---- value

void CTextSlider::valueChange()
{
    int emitted = value();
    IMemAPI* api = memAPI();
    // The silent count stops an echo: a value that has just come from the parameter is not written
    // back to it.
    if (api && silentCount() == 0 && isBound()) {
        const quint32 flags = api->MAPI_undoFlags(nullptr);
        api->MAPI_setValue(high(), low(), middle(), value(), flags, 1);
        // Read back because the parameter may hold something other than what was written. The
        // signal carries the value read; the control keeps its own.
        emitted = api->MAPI_getValue(high(), low(), middle(), 0, nullptr);
        // Cleared before the text is built, or stringForValue would leave it blank.
        m_outside = false;
    }
    stringForValue(value(), m_text);
    render(true);
    if (!(m_moving && !m_tracking))
        emit valueChanged(emitted);
}

void CTextSlider::forceUpdate()
{
    if (!memAPI())
        return;
    process(nullptr, 0, 0);
    // Repeated here because process rebuilds the text only under its own conditions.
    stringForValue(value(), m_text);
    render(true);
}

void CTextSlider::acceptNum(double number)
{
    IMemAPI* api = memAPI();
    if (!api)
        return;
    int v = 0;
    if (m_useTableId) {
        // NaN is no number to look up in a table, so the value stays.
        if (std::isnan(number))
            return;
        v = api->MAPI_reserved63(m_tableId, static_cast<float>(number), nullptr);
    } else {
        const double factor = m_rangeDiv < 1 ? api->MAPI_sampleRate(nullptr) / 1000.0 : m_rangeDiv;
        const float f = static_cast<float>(factor);
        // A refused number changes nothing, not even the focus.
        if (!NS_WidgetSupport::typedInRange(number, static_cast<double>(f), minValue(), maxValue(), &v))
            return;
    }
    setFocus();
    setValue(v);
    // Drawn even if the number equals the current value, in which case valueChange does not run.
    render(true);
}

// ---- binding

void CTextSlider::connectMemAPI()
{
    NS_WidgetSupport::registerSilently(*this);
}

void CTextSlider::process(const quint8* data, int operation, quint32)
{
    int v = 0;
    // Passed on for processedValue to call when the range is to be read again. It needs a silent
    // helper of its own, as setRange can bound the old value and so run valueChange.
    auto takeRange = [this, operation] {
        IMemAPI* api = memAPI();
        TMemSilentHelper silent(silentCounter(), operation);
        setRange(api->MAPI_minValue(high(), low(), middle(), nullptr),
                 api->MAPI_maxValue(high(), low(), middle(), nullptr));
    };
    if (!NS_WidgetSupport::processedValue(*this, this, data, operation, &v, takeRange))
        return;
    TMemSilentHelper silent(silentCounter(), operation);
    // Has to precede setValue, whose valueChange reads it for the text. With a range of 0..99 and
    // a parameter at 120, the control holds 99 but shows no text.
    m_outside = NS_WidgetSupport::outsideRange(v, minValue(), maxValue());
    const int before = value();
    setValue(v);
    // A changed value has already rebuilt text and picture through valueChange.
    if (value() != before)
        return;
    // The value stands, but its text may not: the field may never have had
    // one (its value was the one it started with), or the parameter's
    // value texts changed with another parameter.
    QString text = m_text;
    stringForValue(before, text);
    if (text != m_text) {
        m_text = text;
        render(true);
    }
}

// ---- input

int CTextSlider::valueAt(int y) const
{
    const int half = height() / 2;
    // Steps count upwards from the press, as the offset cancels its height. With a height of 20
    // and a press at 4 the offset is 6, so y 4 gives 0 steps; at y -6 the 10 pixels make 5 steps
    // if one step takes 2.
    int steps = (half - m_pressOffset - y) / m_pixelsPerStep;
    // Wide ranges move faster: a span of 127 takes 10 per step, one of 1000 takes 100. Shift held
    // at the press keeps single steps for the whole drag.
    if (!(m_pressModifiers & NS_Utilities::ShiftButton)) {
        const int span = maxValue() - minValue();
        if (span >= 1000)
            steps *= 100;
        else if (span >= 127)
            steps *= 10;
    }
    return bound(m_baseValue + steps);
}

void CTextSlider::mousePressEvent(QMouseEvent* e)
{
    const int y = static_cast<int>(e->position().y());
    // A second button during a drag must not replace the base value and offset of the first.
    if (!m_pressed) {
        m_pressModifiers = NS_Utilities::modifierState();
        m_pressed = true;
        m_baseValue = value();
        // Positive above the middle, negative below; mouseReleaseEvent reads the sign to pick the
        // direction of a click.
        m_pressOffset = height() / 2 - y;
        setValue(valueAt(y));
        emit dialPressed();
    }
    m_lastY = y;
}

void CTextSlider::mouseMoveEvent(QMouseEvent* e)
{
    const int y = static_cast<int>(e->position().y());
    if (e->buttons() == Qt::NoButton) {
        if (m_clickStepping)
            setCursor(arrowCursor(y <= height() / 2));
        return;
    }
    // With tracking off the moves are passed over, and the release sets the value from its own
    // position.
    if (!m_tracking || !(e->buttons() & Qt::LeftButton))
        return;
    if (m_clickStepping) {
        if (m_lastY != 0)
            setCursor(arrowCursor(!(y < m_lastY)));
        m_lastY = y;
    }
    m_moving = true;
    setValue(valueAt(y));
    emit dialMoved(value());
    m_moving = false;
}

void CTextSlider::mouseReleaseEvent(QMouseEvent* e)
{
    const int y = static_cast<int>(e->position().y());
    if (m_pressed) {
        m_pressed = false;
        setValue(valueAt(y));
        emit dialReleased();
        // Equal offsets mean a release at the height of the press, so a click and not a drag. At a
        // height of 20, a click at 4 gives 6 and steps up; one at 15 gives -5 and steps down.
        if (m_clickStepping && m_pressOffset == height() / 2 - y) {
            if (m_pressOffset < 0)
                subtractLine();
            else
                addLine();
        }
    }
    // Zero stands for no earlier position, which mouseMoveEvent checks before it compares.
    m_lastY = 0;
}

void CTextSlider::mouseDoubleClickEvent(QMouseEvent*)
{
    if (!m_editable)
        return;
    if (!m_numEdit) {
        // Made on the first double click and kept; as a child it is deleted with the control.
        m_numEdit = new NS_Utilities::CNumEdit(this);
        connect(m_numEdit, SIGNAL(numberProposed(double)), this, SLOT(acceptNum(double)));
    }
    // Held in a named variable so that the pointer from constData stays valid during the call.
    const QByteArray format = (m_editFormat.isNull() ? QStringLiteral("%.1f") : m_editFormat).toLatin1();
    m_numEdit->doEdit(m_text, format.constData());
}

void CTextSlider::wheelEvent(QWheelEvent* e)
{
    // A notch is 120 units and moves by 1, a delta of 240 by 2; setValue keeps the sum in range.
    setValue(value() + e->angleDelta().y() / 120);
    NS_WidgetSupport::focusEditorWindow(this);
    e->accept();
}

void CTextSlider::keyPressEvent(QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_Home:
        setValue(minValue());
        break;
    case Qt::Key_End:
        setValue(maxValue());
        break;
    case Qt::Key_Up:
        addLine();
        break;
    case Qt::Key_Down:
        subtractLine();
        break;
    case Qt::Key_PageUp:
        addPage();
        break;
    case Qt::Key_PageDown:
        subtractPage();
        break;
    default:
        // Left to the parent widget; the keys above stay accepted, as key events arrive that way.
        e->ignore();
        return;
    }
}
