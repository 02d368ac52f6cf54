#pragma once

// Combined images whose frames can be told apart by colour, from the
// widget tests' support.

#include "widget_test_support.h"

using widget_test::frameColour;

inline QPixmap combinedImage(int columns, int rows, int frameWidth, int frameHeight)
{
    return widget_test::combinedImage(columns, rows, QSize(frameWidth, frameHeight));
}

inline QColor pixelAt(const QPixmap& pm, int x, int y)
{
    return pm.toImage().pixelColor(x, y);
}
