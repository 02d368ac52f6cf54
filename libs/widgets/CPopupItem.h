#pragma once

// The grid window a CPopup opens under itself, moved to stay on the screen,
// its labels grouped by shared prefix. Picking a cell with the mouse or the
// keys reports it to the popup and closes the window.

#include <corliss_export.h>

#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QStringList>
#include <QVector>

class CPopup;
class CPopupItem;

class CORLISS_EXPORT CPopupLabel : public QPushButton {
    Q_OBJECT
public:
    CPopupLabel(const QString& text, CPopupItem* parent, int position);

    int position() const { return m_position; }
    void setNormalPalette();
    void setHighlightPalette();
    void setSelectedPalette();
    // Saves the current palette and shows the highlight one.
    void saveAndHighlight();
    // Back to the palette saved by the last highlight.
    void restoreSaved();
    QColor currentButtonColour() const;
    QSize sizeHint() const override { return maximumSize(); }

public slots:
    void customPressed();

signals:
    void customClose(CPopupLabel* cell);

protected:
    bool event(QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void enterEvent(QEnterEvent* e) override;

private:
    void polishPalettes();

    QPalette m_normal;
    QPalette m_highlight;
    QPalette m_selected;
    const QPalette* m_saved = nullptr;
    const QPalette* m_current = &m_normal;
    int m_position;
};

class CORLISS_EXPORT CPopupItem : public QLabel {
    Q_OBJECT
public:
    using Grid = QVector<QVector<int>>;

    CPopupItem(CPopup* popup, const QStringList& labels);

    // The group sizes of the labels (grouping, prefix length, override).
    static QVector<int> groupSizes(const QStringList& labels, bool grouping, int matchCount,
                                   const QVector<ushort>& overrides);
    // The grid of label positions (-1 for an empty cell), `columns` wide.
    static Grid layoutGrid(const QVector<int>& groups, int columns);

    const Grid& grid() const { return m_grid; }
    int selectedIndex() const { return m_selected; }
    int highlightedIndex() const { return m_highlighted; }
    CPopupLabel* cell(int position) const;
    // Chooses a cell: it becomes the selected one and goes to the popup.
    void chooseCell(CPopupLabel* cell);
    void highlightCell(CPopupLabel* cell);

public slots:
    void popup();
    void customClose(CPopupLabel* cell, bool choose);
    void cancelClose();
    void adjustPositionToRect();
    void setPopupParent(CPopup* popup) { m_popup = popup; }
    CPopup* getPopupParent() const { return m_popup; }
    void setSelectedItem(int index) { m_selected = index; }
    void updateSelected(int index);

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    bool cellPosition(int position, int* row, int* column) const;
    int stepVertical(int position, int direction) const;
    void closeAndDelete();

    int m_selected = -1;
    int m_highlighted = -1;
    QStringList m_labels;
    CPopup* m_popup = nullptr;
    Grid m_grid;
    QVector<CPopupLabel*> m_cells;
};
