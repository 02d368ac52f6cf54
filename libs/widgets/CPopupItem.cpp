/*
 * Builds a window of buttons in rows and tracks one highlighted and one selected position through
 * mouse and keys. groupSizes cuts the label list into runs, layoutGrid turns the runs into rows of
 * positions, and the constructor creates a cell for each position. Cells hand hover and clicks up
 * to their window, while keyPressEvent uses the same palette switches and the same customClose. A
 * choice goes through chooseCell to the popup before the window closes, and closing sends the
 * popup a mouse release. Cells must be polished before they are coloured, because polishing resets
 * their palette.
 */
#include "CPopupItem.h"

#include "CPopup.h"
#include "NS_Utilities.h"
#include "TextFit.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScreen>

// ---- cell

CPopupLabel::CPopupLabel(const QString& text, CPopupItem* parent, int position)
    : QPushButton(text, parent)
    , m_position(position)
{
    setAutoFillBackground(false);
    connect(this, SIGNAL(clicked()), this, SLOT(customPressed()));
}

bool CPopupLabel::event(QEvent* e)
{
    // The base class goes first, so palette() already carries the style's changes when the other
    // palettes are derived from it.
    const bool result = QPushButton::event(e);
    if (e->type() == QEvent::Polish)
        polishPalettes();
    return result;
}

// Only the Active colour group is changed, and painting reads only that group, so a cell looks the
// same in an inactive window. m_current returns to the normal palette here, which drops any
// highlight or selection set before.
void CPopupLabel::polishPalettes()
{
    m_normal = palette();
    m_current = &m_normal;
    m_highlight = m_normal;
    m_highlight.setColor(QPalette::Active, QPalette::Button, m_normal.color(QPalette::Active, QPalette::Highlight));
    m_highlight.setColor(QPalette::Active, QPalette::ButtonText,
                         m_normal.color(QPalette::Active, QPalette::HighlightedText));
    m_selected = m_normal;
    // darker(200) halves the brightness: a highlight colour of value 240 gives a selected
    // background of value 120.
    m_selected.setColor(QPalette::Active, QPalette::Button,
                        m_normal.color(QPalette::Active, QPalette::Highlight).darker(200));
    m_selected.setColor(QPalette::Active, QPalette::ButtonText,
                        m_normal.color(QPalette::Active, QPalette::BrightText));
}

void CPopupLabel::setNormalPalette()
{
    m_current = &m_normal;
    update();
}

void CPopupLabel::setHighlightPalette()
{
    m_current = &m_highlight;
    update();
}

void CPopupLabel::setSelectedPalette()
{
    m_current = &m_selected;
    update();
}

// Needs a restoreSaved before the next call. Two calls in a row would save the highlight palette
// itself, and the cell could not get back to its former look.
void CPopupLabel::saveAndHighlight()
{
    m_saved = m_current;
    setHighlightPalette();
}

// A cell that was never highlighted has nothing saved and keeps its palette.
void CPopupLabel::restoreSaved()
{
    if (m_saved)
        m_current = m_saved;
    update();
}

QColor CPopupLabel::currentButtonColour() const
{
    return m_current->color(QPalette::Active, QPalette::Button);
}

void CPopupLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), m_current->color(QPalette::Active, QPalette::Button));
    painter.setPen(m_current->color(QPalette::Active, QPalette::ButtonText));
    painter.setFont(NS_TextFit::fitted(font(), text(), width(), this));
    painter.drawText(rect(), Qt::AlignVCenter | Qt::AlignLeft, text());
}

void CPopupLabel::enterEvent(QEnterEvent* e)
{
    // Hover goes through the window because the window knows which other cell has to lose its
    // highlight.
    if (auto* window = qobject_cast<CPopupItem*>(parentWidget()))
        window->highlightCell(this);
    QPushButton::enterEvent(e);
}

void CPopupLabel::customPressed()
{
    if (auto* window = qobject_cast<CPopupItem*>(parentWidget()))
        window->customClose(this, true);
}

// ---- window

QVector<int> CPopupItem::groupSizes(const QStringList& labels, bool grouping, int matchCount,
                                    const QVector<ushort>& overrides)
{
    QVector<int> groups;
    const int count = static_cast<int>(labels.size());
    if (count == 0)
        return groups;
    if (!grouping) {
        groups.append(count);
        return groups;
    }
    int position = 0;
    int overrideSize = 0;
    for (int n = 0; position < count; ++n) {
        // Past the end of the overrides the last one stays in force: {2, 3} on 10 labels gives
        // groups of 2, 3, 3 and 2. An override of 0 leaves its group to the prefix rule.
        if (n < overrides.size())
            overrideSize = overrides.at(n);
        int size = 0;
        if (overrideSize >= 1) {
            // An override claiming more labels than remain is cut to them.
            size = std::min(overrideSize, count - position);
        } else {
            // Only neighbours are compared: A1, A2, B1, A3 with a match count of 1 give groups of
            // 2, 1 and 1. A count below 1 is raised to 1, since an empty prefix would match every
            // label.
            const QString prefix = labels.at(position).left(std::max(1, matchCount));
            while (position + size < count && labels.at(position + size).startsWith(prefix))
                ++size;
            // At least one label is taken on each pass, so position advances and the loop ends.
            size = std::max(size, 1);
        }
        groups.append(size);
        position += size;
    }
    return groups;
}

CPopupItem::Grid CPopupItem::layoutGrid(const QVector<int>& groups, int columns)
{
    // No column to divide by: laid out as one column.
    columns = std::max(columns, 1);
    Grid grid;
    int position = 0;
    for (int size : groups) {
        const int rows = size / columns + (size % columns ? 1 : 0);
        int left = size;
        for (int r = 0; r < rows; ++r) {
            const int rowsLeft = rows - r;
            // Rounding up over the rows still to fill spreads a group evenly: 7 labels in 3
            // columns need 3 rows and get 3, 2 and 2 cells. Unused cells at the end of a row stay
            // -1, and the next group starts on a new row.
            const int cells = (left + rowsLeft - 1) / rowsLeft;
            QVector<int> row(columns, -1);
            for (int c = 0; c < cells; ++c)
                row[c] = position++;
            left -= cells;
            grid.append(row);
        }
    }
    return grid;
}

// popup must not be null, since grouping, sizes and font are read from it. It is also the Qt
// parent, so it owns the window.
CPopupItem::CPopupItem(CPopup* popup, const QStringList& labels)
    : QLabel(popup, Qt::Popup | Qt::CustomizeWindowHint | Qt::WindowStaysOnTopHint)
    , m_labels(labels)
    , m_popup(popup)
{
    setFrameStyle(QFrame::WinPanel | QFrame::Raised);
    setAlignment(Qt::AlignCenter);
    setMouseTracking(true);

    const QVector<int> groups = groupSizes(labels, popup->grouping(), popup->groupMatchCnt(),
                                           popup->getGroupOverride());
    const int columns = std::max(popup->columnsCount(), 1);
    m_grid = layoutGrid(groups, columns);

    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(popup->cellMargin(), popup->cellMargin(), popup->cellMargin(), popup->cellMargin());
    layout->setSpacing(popup->cellSpacing());
    m_cells.resize(labels.size());
    QFont cellFont(popup->font().family(), popup->font().pointSize(), popup->font().weight(),
                   popup->font().italic());
    for (int r = 0; r < m_grid.size(); ++r) {
        for (int c = 0; c < m_grid.at(r).size(); ++c) {
            const int position = m_grid.at(r).at(c);
            if (position < 0)
                continue;
            auto* cell = new CPopupLabel(labels.at(position), this, position);
            // Polishing now builds the palettes. Left until the first show, it would put the cell
            // back to normal and lose the selected colour.
            cell->ensurePolished();
            cell->setFixedSize(popup->labelSize());
            cell->setFont(cellFont);
            layout->addWidget(cell, r, c);
            cell->show();
            m_cells[position] = cell;
        }
    }
    m_selected = popup->currentSelection();
    // If the popup has a current selection, this reports it back through setSelectionConfirm while
    // the constructor is still running; without one, cell gives null and nothing happens.
    chooseCell(cell(m_selected));
}

// Gives null for a position out of range, -1 included, so m_selected and m_highlighted can be
// passed unchecked.
CPopupLabel* CPopupItem::cell(int position) const
{
    return position >= 0 && position < m_cells.size() ? m_cells.at(position) : nullptr;
}

void CPopupItem::chooseCell(CPopupLabel* chosen)
{
    if (!chosen)
        return;
    chosen->setSelectedPalette();
    m_selected = static_cast<int>(m_labels.indexOf(chosen->text()));
    if (m_popup)
        m_popup->setSelectionConfirm(m_selected);
}

void CPopupItem::highlightCell(CPopupLabel* entered)
{
    // The old cell is restored before the new one saves its palette. This also keeps the saved
    // palette right when the same cell is entered twice.
    if (CPopupLabel* old = cell(m_highlighted))
        old->restoreSaved();
    entered->saveAndHighlight();
    m_highlighted = entered->position();
}

// Moves the mark without telling the popup, unlike chooseCell. An index that has no cell clears
// the old mark and is stored all the same.
void CPopupItem::updateSelected(int index)
{
    if (CPopupLabel* old = cell(m_selected))
        old->setNormalPalette();
    if (CPopupLabel* now = cell(index))
        now->setSelectedPalette();
    m_selected = index;
}

void CPopupItem::closeAndDelete()
{
    if (NS_Utilities::mainThreadRunning())
        close();
    // Deletion waits for the event loop, so the click or key handler that led here can still
    // finish on a live object.
    deleteLater();
}

void CPopupItem::customClose(CPopupLabel* chosen, bool choose)
{
    // chooseCell calls into the popup, which may delete this window; the guarded pointer then
    // turns null and the close is skipped.
    QPointer<CPopupItem> self(this);
    if (choose)
        chooseCell(chosen);
    if (self)
        closeAndDelete();
}

void CPopupItem::cancelClose()
{
    closeAndDelete();
}

void CPopupItem::popup()
{
    if (m_popup)
        move(m_popup->mapToGlobal(QPoint(0, m_popup->height())));
    for (CPopupLabel* c : std::as_const(m_cells)) {
        if (c)
            c->setNormalPalette();
    }
    if (CPopupLabel* selected = cell(m_selected))
        selected->setSelectedPalette();
    adjustPositionToRect();
}

void CPopupItem::adjustPositionToRect()
{
    ensurePolished();
    if (layout()) {
        layout()->activate();
        resize(layout()->totalMinimumSize().expandedTo(minimumSize()));
    }
    // The window frame is known only once the window exists.
    if (!testAttribute(Qt::WA_WState_Created))
        create();
    QScreen* screen = QGuiApplication::primaryScreen();
    if (screen) {
        const QRect avail = screen->availableGeometry();
        const QRect r = frameGeometry();
        if (!avail.contains(r)) {
            int dx = 0, dy = 0;
            // Right and bottom are corrected before left and top, so a window larger than the
            // screen keeps its top left corner visible. With a right edge of 1919, a window
            // spanning 1900 to 2099 moves by -180.
            if (r.right() > avail.right())
                dx = avail.right() - r.right();
            if (r.left() + dx < avail.left())
                dx = avail.left() - r.left();
            if (r.bottom() > avail.bottom())
                dy = avail.bottom() - r.bottom();
            if (r.top() + dy < avail.top())
                dy = avail.top() - r.top();
            move(pos() + QPoint(dx, dy));
        }
    }
    show();
}

// row and column are written only when the result is true.
bool CPopupItem::cellPosition(int position, int* row, int* column) const
{
    for (int r = 0; r < m_grid.size(); ++r) {
        const int c = static_cast<int>(m_grid.at(r).indexOf(position));
        if (c >= 0) {
            *row = r;
            *column = c;
            return true;
        }
    }
    return false;
}

// Walks up or down a column, skipping empty cells, and moves to the neighbouring column at either
// end. With rows {0,1,2}, {3,4,-1}, {5,6,-1}, down from 5 gives 1, and up from 0 passes two empty
// cells and gives 2. After as many steps as there are rows it gives up with -1.
int CPopupItem::stepVertical(int position, int direction) const
{
    const int rows = static_cast<int>(m_grid.size());
    if (rows == 0)
        return -1;
    const int columns = static_cast<int>(m_grid.at(0).size());
    int r = 0, c = 0;
    if (!cellPosition(position, &r, &c)) {
        r = 0;
        c = 0;
    }
    for (int tried = 0; tried < rows; ++tried) {
        r += direction;
        if (r >= rows) {
            r = 0;
            c = c + 1 >= columns ? 0 : c + 1;
        } else if (r < 0) {
            r = rows - 1;
            c = c - 1 < 0 ? columns - 1 : c - 1;
        }
        const int found = m_grid.at(r).at(c);
        if (found >= 0)
            return found;
    }
    return -1;
}

void CPopupItem::keyPressEvent(QKeyEvent* e)
{
    const int count = static_cast<int>(m_labels.size());
    // Keys carry on from the last highlighted cell, whether mouse or key put it there, and start
    // from the selected one before that.
    int position = m_highlighted >= 0 ? m_highlighted : m_selected;
    bool choose = false;
    bool known = true;
    switch (e->key()) {
    case Qt::Key_Right:
        position = position + 1 >= count ? 0 : position + 1;
        break;
    case Qt::Key_Left:
        position = position - 1 < 0 ? count - 1 : position - 1;
        break;
    case Qt::Key_Down:
        position = stepVertical(position, 1);
        break;
    case Qt::Key_Up:
        position = stepVertical(position, -1);
        break;
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        choose = true;
        break;
    default:
        known = false;
        break;
    }
    // Keeps out the -1 of stepVertical, and any position when there are no labels.
    if (known && position >= 0 && position < count) {
        if (CPopupLabel* old = cell(m_highlighted))
            old->restoreSaved();
        m_highlighted = position;
        CPopupLabel* now = cell(position);
        if (now)
            now->saveAndHighlight();
        if (choose && now) {
            QPointer<CPopupItem> self(this);
            customClose(now, true);
            // Once the window is gone, even the base class call below would touch a dead object.
            if (!self)
                return;
        }
    }
    QLabel::keyPressEvent(e);
}

void CPopupItem::closeEvent(QCloseEvent* e)
{
    e->accept();
    if (m_popup) {
        // sendEvent runs the popup's handler before it returns and takes no ownership, so the
        // event can live on the stack.
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(0, 0), QPointF(0, 0), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(m_popup, &release);
    }
}
