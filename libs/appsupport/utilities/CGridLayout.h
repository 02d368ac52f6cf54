#pragma once

// Builds a frame holding a grid of generated widgets: a subclass makes each
// item, the layout places them line by line, down first or across first.

#include <corliss_export.h>

#include <QObject>
#include <QPoint>

class QFrame;
class QWidget;

namespace NS_Utilities {

class CORLISS_EXPORT CGridLayout : public QObject
{
    Q_OBJECT
public:
    CGridLayout(QWidget* parent, const QPoint& origin, int value, int count, int perLine, int hSpacing,
                int vSpacing, bool across, const QPoint& start);

    // A new frame with all items, placed at the origin inside `parent`
    // (the layout's own parent when null).
    QWidget* createGroup(QWidget* parent);

    // Item `index` (from 1) at `pos` inside `frame`; `value` is passed through.
    virtual QWidget* createItem(QFrame* frame, const QPoint& pos, int index, int value) = 0;

signals:
    void widgetCreated(QWidget* item);

protected:
    QWidget* createGroup(QWidget* parent, const QPoint& origin, int value, int count, int perLine, int hSpacing,
                         int vSpacing, bool across, const QPoint& start);

private:
    QPoint m_origin;
    int m_value;
    int m_count;
    int m_perLine;
    int m_hSpacing;
    int m_vSpacing;
    bool m_across;
    QPoint m_start;
};

} // namespace NS_Utilities
