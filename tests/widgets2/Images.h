#pragma once

// Combined images for the tests: frames of distinct plain colours, so a
// test can tell by one pixel which frame a control shows.

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPixmap>

inline QColor frameColour(int column, int row)
{
    return QColor(40 + 50 * row, 30 + 60 * column, 200 - 30 * row);
}

inline QPixmap combinedImage(int columns, int rows, int fw, int fh)
{
    QPixmap pm(columns * fw, rows * fh);
    QPainter p(&pm);
    for (int c = 0; c < columns; ++c)
        for (int r = 0; r < rows; ++r)
            p.fillRect(c * fw, r * fh, fw, fh, frameColour(c, r));
    return pm;
}

inline QColor pixelAt(const QPixmap& pm, int x, int y)
{
    return pm.toImage().pixelColor(x, y);
}
