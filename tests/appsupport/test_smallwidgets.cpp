/*
 * Exercises a number entry laid over a widget, a grid that places items made by a subclass, a
 * painter that draws into its widget, and an observer that cancels modal dialogs. Results are read
 * from real Qt objects: the entry's line edit, the frame the grid returns, the pixels of a grabbed
 * widget and the visibility of dialogs. The grid works by calling back into createItem and
 * announcing what it got through a signal. The entry and dialog tests also depend on window
 * activation and on when events are processed.
 */
#include "CGridLayout.h"
#include "CNumEdit.h"
#include "TModalDialogObserver.h"
#include "VPainter.h"

#include <QApplication>
#include <QDialog>
#include <QFrame>
#include <QLineEdit>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <thread>

using namespace NS_Utilities;

namespace {

// Searches by the fixed object name and not by the name given to the CNumEdit constructor. The
// result is null until the entry has been opened once.
QLineEdit* editOf(QWidget& w)
{
    return w.findChild<QLineEdit*>(QString::fromLatin1(CNumEdit::kEditName));
}

TEST(NumEdit, ShowsTheNumberOfTheValueTextInTheFormat)
{
    struct Case {
        const char* text;
        const char* format;
        QString shown;
    };
    // The leading number is cut from the text and printed in the format, so "7" with "%.2f"
    // becomes "7.00" and the unit is dropped. Text without a number counts as zero.
    const Case cases[] = {
        {"-3.0 semitones", "%.1f", QStringLiteral("-3.0")},
        {"12.5dB", "%.1f", QStringLiteral("12.5")},
        {"7", "%.2f", QStringLiteral("7.00")},
        {"Off", "%.0f", QStringLiteral("0")},
        {"1.5\u20ac", "%.2f", QStringLiteral("1.5\u20ac")}, // money is shown as it is
    };
    QWidget dial;
    dial.resize(40, 20);
    CNumEdit entry(&dial, "entry");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        entry.doEdit(QString::fromUtf8(c.text), c.format);
        QLineEdit* edit = editOf(dial);
        ASSERT_NE(edit, nullptr);
        EXPECT_EQ(edit->text(), c.shown);
        // The whole text is selected on opening, so the first key typed replaces it.
        EXPECT_EQ(edit->selectedText(), c.shown);
        EXPECT_FALSE(edit->isHidden());
    }
    // One entry per widget, however often it is opened.
    EXPECT_EQ(dial.findChildren<QLineEdit*>().size(), 1);
    QLineEdit* edit = editOf(dial);
    EXPECT_EQ(edit->geometry(), dial.rect());
    EXPECT_EQ(edit->maxLength(), 5);
    EXPECT_FALSE(edit->hasFrame());
    EXPECT_EQ(edit->alignment(), Qt::AlignCenter);
}

TEST(NumEdit, ReturnProposesTheNumberAndLeavingAbandonsIt)
{
    QWidget window;
    window.resize(100, 100);
    QWidget dial(&window);
    dial.resize(40, 20);
    QWidget other(&window);
    other.setFocusPolicy(Qt::StrongFocus);
    window.show();
    window.activateWindow();
    // A widget has the keyboard focus only while its window is active, so the focus checks below
    // need this wait.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    CNumEdit entry(&dial, "entry");
    QSignalSpy proposed(&entry, &CNumEdit::numberProposed);

    entry.doEdit(QStringLiteral("-3.0 semitones"), "%.1f");
    QLineEdit* edit = editOf(dial);
    // Replaces the selected "-3.0". With its five characters the new text just fits the maximum
    // length of 5.
    QTest::keyClicks(edit, QStringLiteral("-12.5"));
    QTest::keyClick(edit, Qt::Key_Return);
    ASSERT_EQ(proposed.size(), 1);
    EXPECT_DOUBLE_EQ(proposed.at(0).at(0).toDouble(), -12.5);
    EXPECT_TRUE(edit->isHidden());

    entry.doEdit(QStringLiteral("4dB"), "%.1f");
    EXPECT_TRUE(edit->hasFocus());
    other.setFocus();
    EXPECT_TRUE(edit->isHidden());
    // Still the one proposal made by Return: losing the focus hides the edit without sending 4.
    EXPECT_EQ(proposed.size(), 1);
}

// Items of 10 x 20 made by a subclass, as the controls of a bank would be.
class Grid : public CGridLayout
{
public:
    using CGridLayout::CGridLayout;
    QList<QPoint> positions;
    QList<int> values;
    // The index for which createItem returns null; -1 matches none.
    int nullAt = -1;
    // Notes the position before deciding on null, so a refused item is still listed. The 10 x 20
    // size set here is what the expected positions and frame sizes are worked out from.
    QWidget* createItem(QFrame* frame, const QPoint& pos, int index, int value) override
    {
        positions << pos;
        values << value;
        if (index == nullAt)
            return nullptr;
        auto* w = new QWidget(frame);
        w->setGeometry(QRect(pos, QSize(10, 20)));
        return w;
    }
};

TEST(GridLayout, AcrossFirstFillsLinesLeftToRight)
{
    QWidget parent;
    // Six items, three to a line, with gaps of 2 across and 3 down, starting at (1, 1). Columns
    // fall at 1, 1+10+2 = 13 and 25, the second line at 1+20+3 = 24. The frame ends with the last
    // item: 25+10 = 35 wide, 24+20 = 44 high.
    Grid grid(&parent, QPoint(5, 6), 42, 6, 3, 2, 3, true, QPoint(1, 1));
    QList<QWidget*> created;
    QObject::connect(&grid, &CGridLayout::widgetCreated, [&](QWidget* w) { created << w; });
    // With null, the frame goes to the parent given to the constructor.
    QWidget* frame = grid.createGroup(nullptr);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->parentWidget(), &parent);
    ASSERT_EQ(created.size(), 6);
    EXPECT_EQ(created.at(5)->parentWidget(), frame);
    const QList<QPoint> expected{{1, 1}, {13, 1}, {25, 1}, {1, 24}, {13, 24}, {25, 24}};
    EXPECT_EQ(grid.positions, expected);
    EXPECT_EQ(grid.values, QList<int>(6, 42));
    EXPECT_EQ(frame->geometry(), QRect(5, 6, 35, 44));
}

TEST(GridLayout, FrameSizeOfUnfinishedLinesAndEmptyGroups)
{
    QWidget parent;
    {
        // Down first, five items three to a line: the second line stops short.
        Grid grid(&parent, QPoint(0, 0), 0, 5, 3, 2, 3, false, QPoint(1, 1));
        QWidget* frame = grid.createGroup(&parent);
        const QList<QPoint> expected{{1, 1}, {1, 24}, {1, 47}, {13, 1}, {13, 24}};
        EXPECT_EQ(grid.positions, expected);
        // The height comes from the full first line, 47+20 = 67, and not from the shorter second
        // one, which ends at 44. The width is 13+10 = 23.
        EXPECT_EQ(frame->size(), QSize(23, 67));
    }
    {
        // The first line never completes: its extent is that of the last item.
        Grid grid(&parent, QPoint(0, 0), 0, 2, 3, 2, 3, true, QPoint(1, 1));
        EXPECT_EQ(grid.createGroup(&parent)->size(), QSize(23, 21));
    }
    {
        // A missing item is announced and takes no place.
        Grid grid(&parent, QPoint(0, 0), 0, 3, 3, 2, 3, true, QPoint(1, 1));
        // Indexes count from 1, so this refuses the second item. Its place (13, 1) is then offered
        // again to the third.
        grid.nullAt = 2;
        QList<QWidget*> created;
        QObject::connect(&grid, &CGridLayout::widgetCreated, [&](QWidget* w) { created << w; });
        grid.createGroup(&parent);
        ASSERT_EQ(created.size(), 3);
        EXPECT_NE(created.at(0), nullptr);
        EXPECT_EQ(created.at(1), nullptr);
        EXPECT_EQ(grid.positions, (QList<QPoint>{{1, 1}, {13, 1}, {13, 1}}));
    }
    {
        Grid grid(&parent, QPoint(0, 0), 0, 0, 3, 2, 3, true, QPoint(4, 5));
        // Without items the size is one less than the start point each way: (4, 5) gives 3 x 4.
        EXPECT_EQ(grid.createGroup(&parent)->size(), QSize(3, 4));
    }
}

// Paints through the double buffer; the widget's own colours are the pen.
class BufferedWidget : public QWidget
{
public:
    void paintEvent(QPaintEvent*) override
    {
        VPainter p(this);
        p.fillRect(0, 0, 10, 10, Qt::red);
        // No pen is set before this, so the line shows which colour the painter took from the
        // widget.
        p.drawLine(20, 5, 30, 5);
    }
};

TEST(VPainter, DrawingReachesTheWidgetWithItsColours)
{
    BufferedWidget w;
    w.resize(40, 20);
    QPalette pal = w.palette();
    pal.setColor(QPalette::WindowText, Qt::blue);
    pal.setColor(QPalette::Window, Qt::green);
    w.setPalette(pal);
    const QImage shot = w.grab().toImage();
    EXPECT_EQ(shot.pixelColor(5, 5), QColor(Qt::red));
    EXPECT_EQ(shot.pixelColor(25, 5), QColor(Qt::blue));
    // Neither the rectangle nor the line touches this pixel, so the background must come through
    // the buffer unharmed.
    EXPECT_EQ(shot.pixelColor(35, 15), QColor(Qt::green));
}

TEST(ModalDialogObserver, CancelsOnlyTheTopDialogPerCall)
{
    TModalDialogObserver observer;
    EXPECT_EQ(observer.qObject(), &observer);
    EXPECT_FALSE(observer.moreProcessingNeeded());

    QDialog lower;
    lower.setModal(true);
    lower.show();
    QDialog upper(&lower);
    upper.setModal(true);
    upper.show();
    ASSERT_EQ(QApplication::activeModalWidget(), &upper);
    EXPECT_TRUE(observer.moreProcessingNeeded());

    // Nothing happens from another thread, nor before the event loop runs.
    std::thread([&] { observer.cancelAllDialogs(); }).join();
    // Two calls have now been made, one of them from the other thread, yet lower is still open
    // after the events are processed: together they cancel a single dialog.
    observer.cancelAllDialogs();
    EXPECT_TRUE(upper.isVisible());
    QCoreApplication::processEvents();
    EXPECT_FALSE(upper.isVisible());
    EXPECT_EQ(upper.result(), QDialog::Rejected);
    EXPECT_TRUE(lower.isVisible());
    EXPECT_TRUE(observer.moreProcessingNeeded());

    // With upper gone, lower is the active modal dialog, and it takes a call of its own to cancel
    // it.
    observer.cancelAllDialogs();
    QCoreApplication::processEvents();
    EXPECT_FALSE(lower.isVisible());
    EXPECT_FALSE(observer.moreProcessingNeeded());
}

} // namespace
