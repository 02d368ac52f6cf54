/*
 * Renders the label into a stored picture, and painting only copies that picture to the screen. A
 * new text, and changes of font, palette, enabled state, size or coloured focus, rebuild it
 * through updateErasePixmap(), which runs repaintScreenPrimitive() into a fresh pixmap. setText()
 * works on one of two text slots; the depth counter moved by the altDisplay calls decides which. A
 * double click opens a number entry whose result leaves as valueChanged(), without changing the
 * shown text.
 */
#include "CLabelDisplay.h"

#include "TextFit.h"
#include "WidgetSupport.h"

#include <CNumEdit.h>
#include <NS_Utilities.h>

#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QTimer>

CLabelDisplay::CLabelDisplay(QWidget* parent, const char* name) : QLabel(parent)
{
    if (name)
        setObjectName(QString::fromLatin1(name));
    setAlignment(alignment() | Qt::AlignHCenter);
    setFocusPolicy(Qt::ClickFocus);
    setTextFormat(Qt::PlainText);
}

CLabelDisplay::~CLabelDisplay() = default;

// --- texts ---

void CLabelDisplay::setText(const QString& text)
{
    QString& slot = currentSlot();
    // m_textSet lets the very first call through even if the text is empty like the new slot, so
    // the picture is built at least once for it.
    if (m_textSet && slot == text)
        return;
    m_textSet = true;
    slot = text;
    QLabel::setText(text);
    updateErasePixmap();
}

// Cuts the last two characters, so "12dB" becomes "12". A text of exactly two characters becomes
// empty; a shorter one is kept.
void CLabelDisplay::setTextNoUnit(const QString& text)
{
    setText(text.size() < 2 ? text : text.left(text.size() - 2));
}

void CLabelDisplay::altDisplayBegin()
{
    if (!NS_Utilities::mainThreadRunning())
        return;
    // From here on setText() fills the alternative slot and the normal text waits untouched.
    // Begins nest, so each one needs its own end.
    ++m_altDepth;
    setText(currentSlot());
}

void CLabelDisplay::altDisplayEnd()
{
    if (!NS_Utilities::mainThreadRunning() || m_altDepth < 1)
        return;
    // The depth drops only after 700 ms, which keeps the second text readable. A begin within that
    // time raises the depth to 2, so the earlier timer leaves it at 1 and the alternative slot
    // stays in use.
    QTimer::singleShot(700, this, SLOT(handle_altDisplayEnd()));
}

void CLabelDisplay::handle_altDisplayEnd()
{
    --m_altDepth;
    QString& slot = currentSlot();
    const QString taken = slot;
    // Emptied so that a non-empty text differs from its slot; otherwise the equality test in
    // setText() would return before redrawing it.
    slot.clear();
    setText(taken);
}

// --- settings ---

void CLabelDisplay::setFocusColor(const QColor& colour)
{
    m_focusColor = colour;
    setFocusPolicy(Qt::StrongFocus);
}

void CLabelDisplay::setcombinedImage(const QPixmap& image)
{
    // Only stored; the next rebuild of the picture, such as the one on Polish, takes it up.
    m_combinedImage = image;
}

void CLabelDisplay::setnSubImages(int n)
{
    m_nSubImages = n;
}

void CLabelDisplay::setInverseColorOnFocus(bool on)
{
    m_inverseColorOnFocus = on;
}

void CLabelDisplay::setEditable(bool on)
{
    m_editable = on;
}

void CLabelDisplay::setEditFormat(const QString& format)
{
    m_editFormat = format;
}

void CLabelDisplay::setGreyOnDisable(bool on)
{
    m_greyOnDisable = on;
}

// --- number entry ---

void CLabelDisplay::mouseDoubleClickEvent(QMouseEvent* e)
{
    if (!m_editable) {
        QLabel::mouseDoubleClickEvent(e);
        return;
    }
    // Built on the first double click and kept, so acceptNum() is connected once. The label is its
    // parent and destroys it.
    if (!m_numEdit) {
        m_numEdit = new NS_Utilities::CNumEdit(this);
        connect(m_numEdit, SIGNAL(numberProposed(double)), this, SLOT(acceptNum(double)));
    }
    const QByteArray format = m_editFormat.isNull() ? QByteArray("%.1f") : m_editFormat.toLatin1();
    m_numEdit->doEdit(text(), format.constData());
    e->accept();
}

void CLabelDisplay::acceptNum(double number)
{
    setFocus();
    emit valueChanged(number);
}

// --- pictures ---

void CLabelDisplay::drawContents(QPainter& p, const QColor& colour)
{
    const QRect r = contentsRect();
    // Swaps left and right for right-to-left layouts, which drawing through a painter does not do
    // by itself.
    const int align = QStyle::visualAlignment(layoutDirection(), alignment());
    const QPixmap own = pixmap();
    if (!own.isNull()) {
        style()->drawItemPixmap(&p, r, align, own);
        return;
    }
    p.save();
    p.setFont(NS_TextFit::fitted(font(), text(), r.width(), p.device()));
    p.setPen(colour);
    p.drawText(r, align, text());
    p.restore();
}

void CLabelDisplay::repaintScreenPrimitive(QPainter& p)
{
    const QColor background = palette().color(backgroundRole());
    const QColor foreground = palette().color(foregroundRole());

    if (m_focusColor.isValid() && hasFocus()) {
        QColor b = background;
        QColor t = foreground;
        if (m_inverseColorOnFocus) {
            t = b;
            b = m_focusColor;
        } else {
            int hf, sf, vf;
            m_focusColor.getHsv(&hf, &sf, &vf);
            // Takes the hue of the focus colour and keeps the value of the old colour, so light
            // and dark stay apart. Saturation runs from sf to 255: with sf 200 and an old
            // saturation of 51 it is 200 + 55 * 51 / 255 = 211.
            b = QColor::fromHsv(hf, sf + (255 - sf) * b.hsvSaturation() / 255, b.value());
            t = QColor::fromHsv(hf, sf + (255 - sf) * t.hsvSaturation() / 255, t.value());
        }
        const QPixmap own = pixmap();
        if (!own.isNull())
            p.drawImage(0, 0, NS_Utilities::applyFocusHilite(m_focusColor, own));
        else
            p.fillRect(rect(), b);
        drawContents(p, t);
        return;
    }

    // The last row is the disabled look: with 3 sub-images, row 2. A single image has no such row,
    // so a disabled label falls back to the plain fill.
    if (!m_combinedImage.isNull() && (m_nSubImages >= 2 || isEnabled())) {
        const int row = isEnabled() ? 0 : m_nSubImages - 1;
        NS_Utilities::drawPartialPixmap(p, QPoint(0, row), m_combinedImage, QSize(1, m_nSubImages), nullptr);
    } else {
        p.fillRect(rect(), isEnabled() ? background : QColor(52, 54, 63));
    }

    // A disabled label without greyOnDisable shows its ground only, with no text or pixmap.
    if (isEnabled())
        drawContents(p, foreground);
    else if (m_greyOnDisable)
        drawContents(p, QColor(128, 128, 128));
}

void CLabelDisplay::updateErasePixmap(const QPixmap* picture)
{
    buildBackground(picture);
    update();
}

void CLabelDisplay::buildBackground(const QPixmap* picture)
{
    if (picture) {
        m_background = *picture;
    } else {
        m_background = NS_WidgetSupport::paintedPicture(this, [this](QPainter& p) { repaintScreenPrimitive(p); });
    }
}

void CLabelDisplay::paintEvent(QPaintEvent*)
{
    // All that shows is the background picture.
    QPainter p(this);
    // Also replaces a picture handed in with another size. update() is not called here, since that
    // would schedule a further paint from within painting.
    if (m_background.size() != size())
        buildBackground(nullptr);
    p.drawPixmap(0, 0, m_background);
}

bool CLabelDisplay::event(QEvent* e)
{
    const bool result = QLabel::event(e);
    // By now the style has polished the widget, so the first picture uses its font and palette.
    if (e->type() == QEvent::Polish)
        updateErasePixmap();
    return result;
}

void CLabelDisplay::changeEvent(QEvent* e)
{
    if (e->type() == QEvent::FontChange || e->type() == QEvent::EnabledChange
        || e->type() == QEvent::PaletteChange)
        updateErasePixmap();
    QLabel::changeEvent(e);
}

void CLabelDisplay::resizeEvent(QResizeEvent* e)
{
    QLabel::resizeEvent(e);
    updateErasePixmap();
}

void CLabelDisplay::focusInEvent(QFocusEvent* e)
{
    // Without a focus colour the picture does not depend on focus, so no rebuild is needed.
    if (m_focusColor.isValid())
        updateErasePixmap();
    QLabel::focusInEvent(e);
}

void CLabelDisplay::focusOutEvent(QFocusEvent* e)
{
    if (m_focusColor.isValid())
        updateErasePixmap();
    QLabel::focusOutEvent(e);
}
