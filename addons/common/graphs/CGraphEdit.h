#pragma once

// Base of the graph editors: a few draggable points, each tied to at most
// two parameters (x and y), written through the memory API as they move.
// Subclasses choose the parameters, turn values into pixels
// (`UpdatePoints`) and draw the curve (`DrawLines`).
//
// Pixels are integers: multiply first, then divide, truncating toward zero.
// The frame spans (4, 4) to (w - 5, h - 5).

#include <CSimpleNotifier.h>
#include <TMemProxy.h>

#include <QCursor>
#include <QList>
#include <QRect>
#include <QString>
#include <QWidget>

class QFontMetrics;
class QPainter;

struct GraphPoint {
    GraphPoint(const QString& xAddress = QString(), const QString& yAddress = QString(), int xTextTable = 0,
               int yTextTable = 0);

    QString xAddress;
    QString yAddress;
    int xTextTable;
    int yTextTable;
    // Owned by the graph while bound; copying a point copies the pointers.
    CSimpleNotifier* xNotifier = nullptr;
    CSimpleNotifier* yNotifier = nullptr;
    int xMin = 0;
    int xMax = 0;
    int yMin = 0;
    int yMax = 0;
    int px = 0;
    int py = 0;
    int xValue = 0;
    int yValue = 0;
    // Change of xValue per pixel of horizontal mouse movement.
    int xScale = 1;
};

using PointList = QList<GraphPoint>;

class CGraphEdit : public QWidget, public TMemProxy {
    Q_OBJECT
    Q_PROPERTY(QString namedAddress READ namedAddress WRITE setNamedAddress)
    Q_PROPERTY(bool undoEnable READ isUndoEnable WRITE setUndoEnable)
    Q_PROPERTY(int numDefaultKind READ numDefaultKind WRITE setNumDefaultKind)
public:
    // Drag kinds of `dragKind`.
    enum { kDragBoth = 1, kDragHorizontal = 2, kDragVertical = 3 };

    explicit CGraphEdit(QWidget* parent = nullptr, const char* name = nullptr);
    ~CGraphEdit() override;

    // Base: px = xValue, py = h - yValue.
    virtual void UpdatePoints(PointList& list);
    // Base: nothing. The pen is already the line colour.
    virtual void DrawLines(QPainter& painter, PointList& list);
    // 3 with an empty x range, else 2 with an empty y range, else 1.
    virtual int dragKind(const GraphPoint& point, int x, int y);

    // Rebuilds the points' notifiers; nothing without a memory API.
    void connectMemAPI() override;
    bool isEditable() const;
    // The point within 2 pixels of (x, y); of two overlapping points the
    // second in list order; -1 for none.
    int pointAt(int x, int y) const;

    // Where a point's label goes: beside the point, toward the middle.
    // The row of a point's y value when its range spans the frame from
    // the bottom edge (h - 5) to the top edge (4); the bottom for an empty
    // range.
    static int levelRow(const GraphPoint& point, int h);

    static QRect labelRect(const QFontMetrics& metrics, const QString& text, int px, int py, int w, int h);

    const PointList& pointList() const { return points; }
    int selected() const { return selectedPoint; }
    int hovered() const { return hoverPoint; }
    bool isDragging() const { return dragging; }
    int connectionNumber() const { return connection; }
    QString currentLabelText() const { return labelText; }
    bool centreLine() const { return drawCentreLine; }

public slots:
    // Only refreshes the widget's shown state.
    void process(const quint8* data, int operation, quint32 extra) override;
    void setNamedAddress(const QString& address) override;
    void reloadMemoryAPIValues();
    void setUndoEnable(bool enable) override;
    void setNumDefaultKind(int kind) override;
    // A new number rebinds the points (when there are any).
    void applyConnection(int number) override;

protected slots:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    // Every notifier's slot: reloads every point and repaints at once.
    virtual void memapiChangeEvent(int value);

protected:
    void addPoint(const GraphPoint& point);
    // Releases the notifiers and removes every point.
    void clearPoints();
    void setLabelText(const QString& text);
    void releaseNotifiers();
    void createNotifiers();
    // The line colour: foreground while editable, grey otherwise.
    QColor lineColour() const;
    QString valueText(CSimpleNotifier* notifier, int table, int value) const;
    // The label of a hovered or dragged point: `labelText`, else its value
    // texts.
    QString labelFor(const GraphPoint& point) const;

    PointList points;
    int selectedPoint = -1;
    int hoverPoint = -1;
    int lastX = 0;
    int lastY = 0;
    bool dragging = false;
    QString labelText;
    QCursor dragCursor;
    bool drawCentreLine = false;
    int connection = -1;

private:
    void applyCursorShape(int kind);
    void reloadPoints();
};

// Unbinds one notifier from the memory API it is bound to and deletes it;
// the pointer becomes null.
void releaseNotifier(CSimpleNotifier*& notifier);
