#include "CGridLayout.h"

#include <QFrame>
#include <QWidget>

namespace NS_Utilities {

CGridLayout::CGridLayout(QWidget* parent, const QPoint& origin, int value, int count, int perLine, int hSpacing,
                         int vSpacing, bool across, const QPoint& start)
    : QObject(parent)
    , m_origin(origin)
    , m_value(value)
    , m_count(count)
    , m_perLine(perLine)
    , m_hSpacing(hSpacing)
    , m_vSpacing(vSpacing)
    , m_across(across)
    , m_start(start)
{
}

QWidget* CGridLayout::createGroup(QWidget* parent)
{
    if (!parent)
        parent = qobject_cast<QWidget*>(this->parent());
    return createGroup(parent, m_origin, m_value, m_count, m_perLine, m_hSpacing, m_vSpacing, m_across, m_start);
}

QWidget* CGridLayout::createGroup(QWidget* parent, const QPoint& origin, int value, int count, int perLine,
                                  int hSpacing, int vSpacing, bool across, const QPoint& start)
{
    auto* frame = new QFrame(parent);
    // The parent's background shows through the frame.
    frame->setAutoFillBackground(false);
    frame->setFrameShape(QFrame::NoFrame);
    frame->setFrameShadow(QFrame::Plain);
    frame->setLineWidth(0);

    QPoint pos = start;
    QPoint lastPos;
    QSize lastSize;
    bool anyItem = false;
    int lineExtent = 0;
    bool lineDone = false;
    for (int index = 1; index <= count; ++index) {
        QWidget* item = createItem(frame, pos, index, value);
        emit widgetCreated(item);
        if (!item)
            continue;
        const int w = item->width();
        const int h = item->height();
        anyItem = true;
        lastPos = pos;
        lastSize = QSize(w, h);
        const bool endOfLine = perLine > 0 && index % perLine == 0;
        if (!endOfLine) {
            if (across)
                pos.rx() += w + hSpacing;
            else
                pos.ry() += h + vSpacing;
            continue;
        }
        if (!lineDone) {
            lineExtent = across ? pos.x() + w : pos.y() + h;
            lineDone = true;
        }
        if (index != count) {
            if (across)
                pos = QPoint(start.x(), pos.y() + h + vSpacing);
            else
                pos = QPoint(pos.x() + w + hSpacing, start.y());
        }
    }

    QSize size(start.x() - 1, start.y() - 1);
    if (anyItem) {
        if (!lineDone)
            lineExtent = across ? lastPos.x() + lastSize.width() : lastPos.y() + lastSize.height();
        if (across)
            size = QSize(lineExtent, lastPos.y() + lastSize.height());
        else
            size = QSize(lastPos.x() + lastSize.width(), lineExtent);
    }
    frame->setGeometry(QRect(origin, size));
    return frame;
}

} // namespace NS_Utilities
