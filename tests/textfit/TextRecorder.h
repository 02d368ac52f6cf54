#pragma once

// A paint device that keeps every text drawn on it, with the box the text
// takes in the device's pixels, so a test can tell whether a control's text
// lies inside the control. It measures what the control really draws: its
// own font, alignment and any fitting it does, at the dots per inch of the
// widget it stands in for.

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QRectF>
#include <QString>
#include <QTextItem>
#include <QWidget>

#include <vector>

namespace textfit {

struct DrawnText {
    QString text;
    QRectF box; // left at the pen, as wide as the text's advance
};

class TextRecorder : public QPaintDevice {
public:
    explicit TextRecorder(const QWidget* like)
        : m_size(like->size()), m_dpiX(like->logicalDpiX()), m_dpiY(like->logicalDpiY()), m_engine(this)
    {
    }
    ~TextRecorder() override = default;

    QPaintEngine* paintEngine() const override { return &m_engine; }
    const std::vector<DrawnText>& texts() const { return m_texts; }
    void clear() { m_texts.clear(); }
    QSize size() const { return m_size; }

protected:
    int metric(PaintDeviceMetric m) const override
    {
        switch (m) {
        case PdmWidth: return m_size.width();
        case PdmHeight: return m_size.height();
        case PdmWidthMM: return m_size.width() * 254 / (10 * m_dpiX);
        case PdmHeightMM: return m_size.height() * 254 / (10 * m_dpiY);
        case PdmNumColors: return 0x7FFFFFFF;
        case PdmDepth: return 32;
        case PdmDpiX:
        case PdmPhysicalDpiX: return m_dpiX;
        case PdmDpiY:
        case PdmPhysicalDpiY: return m_dpiY;
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return int(QPaintDevice::devicePixelRatioFScale());
        default: return 0;
        }
    }

private:
    class Engine : public QPaintEngine {
    public:
        explicit Engine(TextRecorder* owner) : QPaintEngine(AllFeatures), m_owner(owner) {}
        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState& state) override
        {
            if (state.state() & DirtyTransform)
                m_transform = state.transform();
        }
        void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
        void drawImage(const QRectF&, const QImage&, const QRectF&, Qt::ImageConversionFlags) override {}
        void drawTiledPixmap(const QRectF&, const QPixmap&, const QPointF&) override {}
        void drawPath(const QPainterPath&) override {}
        void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
        void drawPolygon(const QPoint*, int, PolygonDrawMode) override {}
        void drawRects(const QRectF*, int) override {}
        void drawRects(const QRect*, int) override {}
        void drawLines(const QLineF*, int) override {}
        void drawLines(const QLine*, int) override {}
        void drawEllipse(const QRectF&) override {}
        void drawPoints(const QPointF*, int) override {}
        void drawTextItem(const QPointF& p, const QTextItem& item) override
        {
            const QFontMetricsF metrics(item.font(), m_owner);
            const QPointF at = m_transform.map(p);
            m_owner->m_texts.push_back(
                {item.text(), QRectF(at.x(), at.y() - metrics.ascent(), item.width(), metrics.height())});
        }
        Type type() const override { return User; }

    private:
        TextRecorder* m_owner;
        QTransform m_transform;
    };

    QSize m_size;
    int m_dpiX;
    int m_dpiY;
    std::vector<DrawnText> m_texts;
    mutable Engine m_engine;
};

} // namespace textfit
