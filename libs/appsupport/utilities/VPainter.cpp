/*
 * Collects all painting in an off-screen pixmap and copies it to the widget in the destructor, so
 * the widget must outlive the painter.
 */
#include "VPainter.h"

#include <QWidget>

namespace NS_Utilities {

VPainter::VPainter(QWidget* target)
    : m_target(target)
{
    if (!m_target)
        return;
    // At ratio 2 a 100x50 widget gets a 200x100 buffer, still painted in widget coordinates.
    const qreal ratio = m_target->devicePixelRatioF();
    m_buffer = QPixmap(m_target->size() * ratio);
    m_buffer.setDevicePixelRatio(ratio);
    // The buffer starts as the widget's background, as an erased widget would.
    m_buffer.fill(m_target->palette().color(m_target->backgroundRole()));
    begin(&m_buffer);
    setFont(m_target->font());
    setPen(m_target->palette().color(m_target->foregroundRole()));
    setBackground(m_target->palette().brush(m_target->backgroundRole()));
}

VPainter::~VPainter()
{
    if (isActive())
        end();
    if (!m_target || m_buffer.isNull())
        return;
    QPainter onto(m_target);
    onto.drawPixmap(0, 0, m_buffer);
}

} // namespace NS_Utilities
