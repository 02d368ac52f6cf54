/*
 * Shows a piano keyboard as a fixed picture, marks held keys on top and turns mouse input into
 * keyOn and keyOff. press and release keep three things in step: the pressed key, its hold count,
 * which painting reads, and whether it sounds. Without a range, letting the mouse go releases the
 * key; with rangeEnabled the key stays marked and only its sound ends.
 */
#include "CKeyboard.h"

#include "KeyboardGeometry.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <QPixmap>


namespace {

constexpr int kWidth = 520;
constexpr int kHeight = 33;

// Both corners belong to the key: x1 = 0 and x2 = 9 give a width of 10.
QRect toRect(const KeyboardGeometry::Box& b)
{
    return QRect(QPoint(b.x1, b.y1), QPoint(b.x2, b.y2));
}

} // namespace

CKeyboard::CKeyboard(QWidget* parent, const char* imageName, const char* name) : QWidget(parent)
{
    if (name)
        setObjectName(QString::fromLatin1(name));
    setFixedSize(kWidth, kHeight);
    const QPixmap picture(imageName ? QString::fromLatin1(imageName) : QString());
    if (!picture.isNull()) {
        QPalette pal = palette();
        pal.setBrush(backgroundRole(), QBrush(picture));
        setPalette(pal);
        setAutoFillBackground(true);
    }
}

CKeyboard::KeyShape CKeyboard::keyRects(int n)
{
    const KeyboardGeometry::Key k = KeyboardGeometry::key(n);
    KeyShape shape;
    shape.valid = k.valid;
    shape.black = k.black;
    if (k.valid) {
        shape.first = toRect(k.first);
        if (!k.black)
            shape.second = toRect(k.second);
    }
    return shape;
}

int CKeyboard::keyAt(int x, int y) const
{
    // A held mouse reports rows below the widget too; a white key's lower
    // part reaches row 33.
    if (y < 2 || y > 34 || x < 0)
        return -1;
    // Picks the twelve notes to search, at 10 pixels per white key. The 5 leaves two white keys in
    // the first group: x 19 gives (1 + 5) / 7 = 0 and starts at 12, x 20 gives 7 / 7 = 1 and
    // starts at 24.
    const int start = ((x / 10 + 5) / 7) * 12 + 12;
    const QPoint at(x, y);
    for (int n = start; n < start + 12; ++n) {
        const KeyShape shape = keyRects(n);
        if (!shape.valid)
            continue;
        if (shape.first.contains(at) || (!shape.black && shape.second.contains(at)))
            return n;
    }
    return -1;
}

void CKeyboard::setCurrentKey(int note)
{
    if (!inRange(note) || note < 0 || note > 127)
        return;
    // Marks the key without a keyOn, hence m_sounding is false and a mouse release in range mode
    // sends no keyOff for it.
    ++m_holdCount[note];
    m_pressedKey = note;
    m_sounding = false;
    update();
}

QString CKeyboard::noteName(int note)
{
    static const QString names[12] = {
        QStringLiteral("C"),  QStringLiteral("C#"), QStringLiteral("D"),  QStringLiteral("D#"),
        QStringLiteral("E"),  QStringLiteral("F"),  QStringLiteral("F#"), QStringLiteral("G"),
        QStringLiteral("G#"), QStringLiteral("A"),  QStringLiteral("A#"), QStringLiteral("B"),
    };
    if (note < 24)
        return QString();
    // Note 61 gives 37 % 12 = 1 and 37 / 12 = 3, so "C# 3".
    return names[(note - 24) % 12] + QLatin1Char(' ') + QString::number((note - 24) / 12);
}

void CKeyboard::release()
{
    if (m_pressedKey == -1)
        return;
    // The copy makes sure the count drops for the key that was reported, even if a slot on keyOff
    // changes m_pressedKey.
    const int key = m_pressedKey;
    emit keyOff(key);
    --m_holdCount[key];
    m_pressedKey = -1;
    m_sounding = false;
    update();
}

void CKeyboard::press(int note)
{
    release();
    emit keyOn(note);
    ++m_holdCount[note];
    m_pressedKey = note;
    m_sounding = true;
    update();
}

void CKeyboard::mousePressEvent(QMouseEvent* e)
{
    const QPoint pos = e->position().toPoint();
    const int k = keyAt(pos.x(), pos.y());
    if (k < 0)
        return;
    if (rangeEnabled && !inRange(k))
        return;
    press(k);
}

void CKeyboard::mouseMoveEvent(QMouseEvent* e)
{
    if (!(e->buttons() & Qt::LeftButton))
        return;
    const QPoint pos = e->position().toPoint();
    const int k = keyAt(pos.x(), pos.y());
    if (k >= 0) {
        // Moving within the same key must not strike it again.
        if (k == m_pressedKey || (rangeEnabled && !inRange(k)))
            return;
        press(k);
        return;
    }
    if (m_pressedKey == -1)
        return;
    // With a range set, leaving the keys releases only if inRange accepts -1; otherwise the key
    // stays pressed until the button is let go.
    if (rangeEnabled && !inRange(-1))
        return;
    release();
}

void CKeyboard::mouseReleaseEvent(QMouseEvent*)
{
    if (!rangeEnabled) {
        release();
        return;
    }
    // The current key stays marked; only its sound ends, wherever the
    // mouse is let go, so no note is left hanging.
    if (m_pressedKey != -1 && m_sounding) {
        m_sounding = false;
        emit keyOff(m_pressedKey);
    }
}

void CKeyboard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // Without a pen drawRect fills exactly the key's rectangle; an outline would reach a pixel
    // beyond it.
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 255, 255));
    for (int n = 0; n < 128; ++n) {
        if (m_holdCount[n] <= 0)
            continue;
        const KeyShape shape = keyRects(n);
        if (!shape.valid)
            continue;
        painter.drawRect(shape.first);
        if (!shape.black)
            painter.drawRect(shape.second);
    }
}
