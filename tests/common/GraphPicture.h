#pragma once

// What a graph editor's picture must show, read back from a grabbed image:
// the grey frame 4 pixels in from every edge, the black margin outside it,
// and, for an editable graph, its curve in cyan inside the frame.

#include <QColor>
#include <QImage>
#include <QRect>
#include <QWidget>

#include <gtest/gtest.h>

namespace graphpicture {

inline const QColor kFrame(128, 128, 128);
inline const QColor kMargin(0, 0, 0);
inline const QColor kLine(0, 255, 255);

inline QColor at(const QImage& image, QPoint p)
{
    return QColor(image.pixel(p));
}

// Counts the pixels of `colour` strictly inside the frame of a graph that
// occupies `area` of `image`.
inline int insideFrame(const QImage& image, const QRect& area, const QColor& colour)
{
    int found = 0;
    for (int y = area.top() + 5; y <= area.bottom() - 5; ++y)
        for (int x = area.left() + 5; x <= area.right() - 5; ++x)
            if (at(image, QPoint(x, y)) == colour)
                ++found;
    return found;
}

// The frame: every pixel of its four edges, 4 pixels in from the widget's
// edges, is grey or, where a curve or a point square is drawn over it, cyan;
// none of the row above it and the column left of it is grey; the margin's
// four corners are black.
inline void expectFrame(const QImage& image, const QRect& area, const std::string& what)
{
    const int l = area.left() + 4;
    const int t = area.top() + 4;
    const int r = area.right() - 4;
    const int b = area.bottom() - 4;
    auto count = [&](QPoint from, QPoint step, int length, auto&& wanted) {
        int found = 0;
        for (int i = 0; i < length; ++i)
            if (wanted(at(image, from + step * i)))
                ++found;
        return found;
    };
    auto framed = [](const QColor& c) { return c == kFrame || c == kLine; };
    auto grey = [](const QColor& c) { return c == kFrame; };
    const int width = r - l + 1;
    const int height = b - t + 1;
    EXPECT_EQ(count({l, t}, {1, 0}, width, framed), width) << what << " top edge";
    EXPECT_EQ(count({l, b}, {1, 0}, width, framed), width) << what << " bottom edge";
    EXPECT_EQ(count({l, t}, {0, 1}, height, framed), height) << what << " left edge";
    EXPECT_EQ(count({r, t}, {0, 1}, height, framed), height) << what << " right edge";
    EXPECT_EQ(count({l, t - 1}, {1, 0}, width, grey), 0) << what << " row above the frame";
    EXPECT_EQ(count({l - 1, t}, {0, 1}, height, grey), 0) << what << " column left of the frame";
    for (QPoint p : {area.topLeft(), area.topRight(), area.bottomLeft(), area.bottomRight()})
        EXPECT_EQ(at(image, p), kMargin) << what << " margin at " << p.x() - area.left() << "," << p.y() - area.top();
}

// Every shown graph editor among `window`'s children, in `shot` (a grab of
// the window): its frame, and a cyan curve inside it.
inline void expectEditableGraphs(QWidget* window, const QImage& shot, int atLeast)
{
    int graphs = 0;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (!w->inherits("CGraphEdit") || !w->isVisibleTo(window))
            continue;
        ++graphs;
        const QRect area(w->mapTo(window, QPoint(0, 0)), w->size());
        const std::string what = std::string(w->metaObject()->className()) + " at " +
                                 std::to_string(area.x()) + "," + std::to_string(area.y());
        expectFrame(shot, area, what);
        EXPECT_GT(insideFrame(shot, area, kLine), 0) << what << " shows no editable curve";
    }
    EXPECT_GE(graphs, atLeast);
}

} // namespace graphpicture
