/*
 * Lets a test drive a CGraphEdit without a screen or a real voice document and read the outcome as
 * plain lists. GraphAPI ties a MapMemAPI to a fake document, numbers the parameters as they are
 * added and binds a window to them. Layout and curve are then taken from the graph itself: its
 * points go through UpdatePoints, and for a curve on through DrawLines into a paint engine that
 * stores the primitives. Mouse helpers deliver their events synchronously, so effects on values,
 * document flags and call logs can be checked right after the call.
 */
#pragma once

// Helpers of the graph tests: a voice document that answers compare mode,
// MIDI suppression and the dirty flag; a paint device that records what is
// drawn on it as whole-pixel lines, rectangles and polygons; a memory API
// with the graphs' parameters by named address; mouse events.

#include "MapMemAPI.h"

#include <CGraphEdit.h>
#include <IHalvarVoiceData.h>
#include <TObserverProxy.h>

#include <QApplication>
#include <QLine>
#include <QList>
#include <QMouseEvent>
#include <QObject>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPolygon>
#include <QRect>
#include <QStringList>

#include <memory>

namespace graphtest {

// Only what the graphs ask of the document is more than a stub.
class FakeVoiceDocument : public QObject, public IHalvarVoiceData {
    Q_OBJECT
    Q_INTERFACES(IHalvarVoiceData)
public:
    bool compare = false;
    bool dirty = false;
    // Returns to 0 when every on is matched by an off, and goes below 0 on a surplus off.
    int suppressDepth = 0;
    // Keeps what the depth cannot show: after on and off the depth is 0 again, but this list reads
    // true, false.
    QList<bool> suppressCalls;
    QList<bool> dirtyWrites;

    void suppressMIDI(bool on) override
    {
        suppressCalls << on;
        suppressDepth += on ? 1 : -1;
    }
    bool compareMode() override { return compare; }
    bool isEditBufferDirty() const override { return dirty; }
    void setEditBufferDirty(bool d) override
    {
        dirtyWrites << d;
        dirty = d;
    }

    // From here on the answers are fixed: null, false, 0 or empty, with setCompareMode alone
    // changing state. Reference parameters are not written, so a caller keeps the values it passed
    // in.
    ImportFile loadImportFile(QString) override { return nullptr; }
    void closeImportFile(ImportFile) override {}
    bool copyToMainVoices(ImportFile, short, short, short, short, bool) override { return false; }
    QString importBankName(ImportFile, short) override { return {}; }
    int importBankType(ImportFile, short) override { return 0; }
    QString importVoiceName(ImportFile, short, short) override { return {}; }
    QString bankName(short) override { return {}; }
    int bankType(short) override { return 0; }
    QString shortBankName(int, int) override { return {}; }
    bool isBankEditable(short) override { return false; }
    QString nthDisplayBank(short, short&, short&, short&) override { return {}; }
    QString voiceName(short, short) override { return {}; }
    QString voiceNameCategory(short, short, QString&) override { return {}; }
    void setVoiceName(short, short, const QString&) override {}
    bool initVoice(short, short) override { return false; }
    bool loadToEditBuffer(short, short, bool) override { return false; }
    bool storeEditBuffer(short, short) override { return false; }
    void setCompareMode(bool on) override { compare = on; }
    void setMonitorMode(bool) override {}
    bool monitorMode() const override { return false; }
    bool copyToClipboard(short, short, short, ImportFile) override { return false; }
    bool pasteFromClipboard(short, short) override { return false; }
    bool moveVoices(short, short, short, short) override { return false; }
    bool monitorImportVoice(ImportFile, short, short) override { return false; }
    bool monitorVoice(short, short) override { return false; }
    bool monitorEditBuffVoice(short, short) override { return false; }
    void getEditBufferVoice(short&, short&, bool&) override {}
    void setCurrDrumKeyChannel(int) override {}
    int getCurrDrumKeyChannel() const override { return 0; }
    bool isVoiceLibraryDirty() const override { return false; }
    void setVoiceLibraryDirty(bool) override {}
    bool isDocDirty() const override { return false; }
    void setDocDirty(bool) override {}
    bool canPasteFromClipboard(short, short) override { return false; }
    QString getEditVoiceName() override { return {}; }
    void setEditVoiceName(const QString&, int) override {}
    void getEditVoiceType(int&, QString&) override {}
    void ObserveEditVoiceName() override {}
    void setCurrentFileName(const QString&) override {}
    const QString& getCurrentFileName() const override { return m_fileName; }
    bool getVoiceData(short, short, short, QByteArray&) override { return false; }
    bool setVoiceData(short, short, const QByteArray&) override { return false; }
    void selectPluginBoard(int, bool) override {}
    void initPluginBoardData() override {}
    void setPluginBoardCheck(bool) override {}
    void NP_editorClosing(const QString&) override {}
    void NP_setCurrentNativeParamsEditor(const QString&, QWidget*) override {}
    bool NP_anyPluginNativeParamsDialogsOpen() override { return false; }
    QWidget* NP_closeAllButOneNativeParamsDialog(const QString&, bool, IClientServices*) override { return nullptr; }
    bool setMonitorVoice(int, int, ImportFile, bool) override { return false; }
    void getMonitorVoice(int&, int&, ImportFile&) override {}
    void flush(bool) override {}
    void stopBulkRequest() override {}
    QString voiceNameAndCategory(short, short, short, QString&) override { return {}; }
    bool importIsApproximate(ImportFile) override { return false; }

private:
    // Needed because getCurrentFileName returns a reference, which must outlive the call. It stays
    // empty, as setCurrentFileName drops its argument.
    QString m_fileName;
};

// What a painter drew, in order, with the pen or brush colour of each.
struct Drawn {
    // Entry i of lines goes with entry i of lineColours, and rects pairs with rectColours the same
    // way, so code that appends to one must append to the other. Polygons are kept without a
    // colour.
    QList<QLine> lines;
    QList<QColor> lineColours;
    QList<QRect> rects;
    QList<QColor> rectColours;
    QList<QPolygon> polygons;
};

class RecordingEngine : public QPaintEngine {
public:
    // Claiming all features keeps QPainter from emulating any. Coordinates therefore arrive as the
    // caller gave them: a translation or scale set on the painter does not show in the record.
    RecordingEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    // Reads just what is flagged dirty, so a colour holds until the painter changes it. Qt::NoPen
    // is kept as an invalid QColor, which tells an undrawn outline from a black one. The brush
    // style is not looked at.
    void updateState(const QPaintEngineState& state) override
    {
        if (state.state() & QPaintEngine::DirtyPen)
            m_pen = state.pen().style() == Qt::NoPen ? QColor() : state.pen().color();
        if (state.state() & QPaintEngine::DirtyBrush)
            m_brush = state.brush().color();
    }
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    Type type() const override { return QPaintEngine::User; }
    void drawLines(const QLine* lines, int count) override
    {
        for (int i = 0; i < count; ++i) {
            drawn.lines << lines[i];
            drawn.lineColours << m_pen;
        }
    }
    // Rounds each end to the nearest pixel: (10.6, 3.2) is recorded as (11, 3).
    void drawLines(const QLineF* lines, int count) override
    {
        for (int i = 0; i < count; ++i) {
            drawn.lines << lines[i].toLine();
            drawn.lineColours << m_pen;
        }
    }
    void drawRects(const QRect* rects, int count) override
    {
        for (int i = 0; i < count; ++i) {
            drawn.rects << rects[i];
            drawn.rectColours << m_brush;
        }
    }
    void drawRects(const QRectF* rects, int count) override
    {
        for (int i = 0; i < count; ++i) {
            drawn.rects << rects[i].toRect();
            drawn.rectColours << m_brush;
        }
    }
    // QPainter sends polylines here as well, told apart by the mode, which is ignored: a curve
    // drawn with drawPolyline lands in polygons, not in lines.
    void drawPolygon(const QPoint* points, int count, PolygonDrawMode) override
    {
        drawn.polygons << QPolygon(QList<QPoint>(points, points + count));
    }
    void drawPolygon(const QPointF* points, int count, PolygonDrawMode) override
    {
        QPolygon p;
        for (int i = 0; i < count; ++i)
            p << points[i].toPoint();
        drawn.polygons << p;
    }
    // Paths leave no trace, and neither do ellipses, which QPaintEngine turns into paths by
    // default.
    void drawPath(const QPainterPath&) override {}
    void drawTextItem(const QPointF&, const QTextItem&) override {}

    Drawn drawn;

private:
    QColor m_pen;
    QColor m_brush;
};

class RecordingDevice : public QPaintDevice {
public:
    QPaintEngine* paintEngine() const override { return &m_engine; }
    Drawn& drawn() { return m_engine.drawn; }

protected:
    int metric(PaintDeviceMetric m) const override
    {
        switch (m) {
        case PdmWidth:
        case PdmHeight:
            return 400;
        case PdmWidthMM:
        case PdmHeightMM:
            return 100;
        case PdmNumColors:
            return 0x7FFFFFFF;
        case PdmDepth:
            return 32;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 96;
        case PdmDevicePixelRatio:
            return 1;
        // Qt divides this metric by the same scale to get the fractional ratio, so a ratio of 1
        // has to be returned as the scale itself; a bare 1 would come out near zero.
        case PdmDevicePixelRatioScaled:
            return static_cast<int>(QPaintDevice::devicePixelRatioFScale());
        default:
            return 0;
        }
    }

private:
    // Mutable because paintEngine is const but has to hand out a pointer through which the painter
    // changes the engine.
    mutable RecordingEngine m_engine;
};

// Lays the graph's points out and draws its curve in its line colour, as
// its paint does, onto a recorder.
inline Drawn curveOf(CGraphEdit& graph)
{
    RecordingDevice device;
    PointList points = graph.pointList();
    {
        // The inner block ends the painter before the record is read and before the device it
        // paints on goes away.
        QPainter painter(&device);
        painter.setPen(QColor(0, 255, 255));
        graph.UpdatePoints(points);
        graph.DrawLines(painter, points);
    }
    return device.drawn();
}

// The points as the graph's next paint places them.
inline PointList layoutOf(CGraphEdit& graph)
{
    PointList points = graph.pointList();
    graph.UpdatePoints(points);
    return points;
}

// button is the one that caused the event, buttons those held after it: left and left for a press,
// none and left for a drag, left and none for a release. sendEvent returns once the event is
// handled, so the event can live on the stack.
inline void mouse(QWidget* w, QEvent::Type type, QPoint pos, Qt::MouseButton button, Qt::MouseButtons buttons)
{
    QMouseEvent e(type, QPointF(pos), QPointF(w->mapToGlobal(pos)), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}
inline void press(QWidget* w, QPoint pos) { mouse(w, QEvent::MouseButtonPress, pos, Qt::LeftButton, Qt::LeftButton); }
// With held false this is a hover, which Qt passes on only to a widget that has mouse tracking
// switched on.
inline void moveTo(QWidget* w, QPoint pos, bool held = true)
{
    mouse(w, QEvent::MouseMove, pos, Qt::NoButton, held ? Qt::LeftButton : Qt::NoButton);
}
inline void release(QWidget* w, QPoint pos)
{
    mouse(w, QEvent::MouseButtonRelease, pos, Qt::LeftButton, Qt::NoButton);
}

// A memory API with a voice document, parameters added by named address in
// the order given (each its own low address byte), bound to a window the
// way the core binds one.
class GraphAPI {
public:
    GraphAPI() : api(new MapMemAPI) { api->setDocument(&document); }
    // Runs before the members are destroyed, so the document is still alive while the memory API
    // lets go.
    ~GraphAPI() { api->Release(); }
    // A copy would release the same memory API a second time.
    GraphAPI(const GraphAPI&) = delete;
    GraphAPI& operator=(const GraphAPI&) = delete;

    void add(const QString& name, int min, int max, int value)
    {
        // Appended first, so that the size is already the 1-based low byte: the first name gets 1,
        // the second 2.
        m_names << name;
        api->addParameter(name, 0x41, 0, static_cast<int>(m_names.size()), min, max, value);
    }
    // Gives the number add assigned. An unknown name yields -1 + 1 = 0, which no parameter has;
    // for a name added twice the first one counts.
    int lowOf(const QString& name) const { return static_cast<int>(m_names.indexOf(name)) + 1; }
    // stored takes the low byte last, after the middle 0, whereas observerKey and MAPI_setValue
    // take it second.
    int value(const QString& name) const { return api->stored(0x41, 0, lowOf(name)); }
    quint32 keyOf(const QString& name) const { return IMemAPI::observerKey(0x41, lowOf(name), 0); }
    // A change made elsewhere (a knob), reported to the observers.
    void set(const QString& name, int v) { api->MAPI_setValue(0x41, lowOf(name), 0, v, 0, 1); }
    void bind(QWidget* window)
    {
        api->MAPI_connectEditor(window, 0);
        // Delivers what binding has posted, so that a test starts from a settled window.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }

    FakeVoiceDocument document;
    MapMemAPI* api;

private:
    // Position plus one is the parameter's low address byte, so names must not be removed or
    // reordered.
    QStringList m_names;
};

} // namespace graphtest
