/*
 * Shows one row of a combined image, painted directly or laid into the widget's palette as its
 * background brush. The frame counts decide the fixed widget size, which is worked out again when
 * a count or the palette mode is set and at polish. Tab clicks and toggleImage go through
 * setCurrentImage, which checks the range, switches the picture and emits indexChanged.
 */
#include "CPixmapSwitcher.h"

#include "NS_Utilities.h"

#include <QMouseEvent>
#include <QPainter>

CPixmapSwitcher::CPixmapSwitcher(QWidget* parent, const char* name)
    : QLabel(parent)
{
    if (name)
        setObjectName(QString::fromLatin1(name));
    setScaledContents(false);
}

void CPixmapSwitcher::setCombinedImage(const QPixmap& image)
{
    m_image = image;
    if (isVisible())
        update();
}

void CPixmapSwitcher::setnSubImages(int n)
{
    if (n == m_nSubImages)
        return;
    m_nSubImages = n;
    updateDimensions();
}

void CPixmapSwitcher::setnImageCategories(int n)
{
    if (n == m_nCategories)
        return;
    m_nCategories = n;
    updateDimensions();
}

void CPixmapSwitcher::setUsesPalleteBitmap(bool on)
{
    m_palette = on;
    updateDimensions();
}

// An image of 200 by 90 with 2 categories and 3 rows gives a widget of 100 by 30. Without an image
// the size stays as it was.
void CPixmapSwitcher::updateDimensions()
{
    if (m_image.width() <= 0)
        return;
    setFixedSize(m_image.width() / columns(), m_image.height() / rows());
}

int CPixmapSwitcher::setCurrentImage(int index)
{
    if (index < 0 || index >= m_nSubImages || index == m_current)
        return -1;
    m_current = index;
    if (m_palette) {
        QPixmap row(m_image.width(), m_image.height() / rows());
        // QPainter cannot paint on a null pixmap, so an image without a full row leaves the
        // palette unchanged.
        if (row.width() > 0 && row.height() > 0) {
            row.fill(Qt::transparent);
            QPainter painter(&row);
            NS_Utilities::drawPartialPixmap(painter, QPoint(0, index), m_image, QSize(1, rows()), nullptr);
            painter.end();
            QPalette pal = palette();
            pal.setBrush(backgroundRole(), QBrush(row));
            setPalette(pal);
            setAutoFillBackground(true);
        }
    } else {
        update();
    }
    emit indexChanged(m_current);
    return -1;
}

void CPixmapSwitcher::toggleImage()
{
    const int next = m_current + 1;
    setCurrentImage(next >= m_nSubImages ? 0 : next);
}

void CPixmapSwitcher::toggleVisible()
{
    setVisible(isHidden());
}

bool CPixmapSwitcher::event(QEvent* e)
{
    const bool result = QLabel::event(e);
    if (e->type() == QEvent::Polish)
        updateDimensions();
    return result;
}

void CPixmapSwitcher::paintEvent(QPaintEvent* e)
{
    if (m_palette) {
        QLabel::paintEvent(e);
        return;
    }
    if (m_image.width() <= 0)
        return;
    QPainter painter(this);
    const int h = m_image.height() / rows();
    painter.drawPixmap(QPoint(0, 0), m_image, QRect(0, m_current * h, m_image.width(), h));
}

void CPixmapSwitcher::mousePressEvent(QMouseEvent* e)
{
    const QPoint at = e->position().toPoint();
    // Strictly inside: a press on the area's border selects nothing.
    const bool inside = at.x() > m_tabArea.left() && at.x() < m_tabArea.right() && at.y() > m_tabArea.top()
        && at.y() < m_tabArea.bottom();
    if (m_tabbed && inside && m_nSubImages != 0) {
        // With the area's left at 10, a width of 90 and 3 rows, each tab is 30 wide, and a press
        // at x 75 gives 65 / 30, row 2.
        float tabWidth = static_cast<float>(m_tabArea.width()) / static_cast<float>(m_nSubImages);
        // Keeps the divisor below away from zero.
        if (tabWidth < 0.1f)
            tabWidth = 0.1f;
        const int index = static_cast<int>(static_cast<float>(at.x() - m_tabArea.left()) / tabWidth);
        if (index >= 0)
            setCurrentImage(index);
    }
    QLabel::mousePressEvent(e);
}
