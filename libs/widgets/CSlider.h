#pragma once

// The slider engine under the fader: a handle tracked along a groove over a
// range model, paging with an auto-repeating timer while the groove is held
// (for sliders not bound to a parameter), keys and the wheel. A subclass
// supplies the handle geometry, the value transformation and the table id;
// without a subclass that paints, the GUI style draws it.

#include "CRangeControl.h"

#include <corliss_export.h>

#include <QWidget>

class QStyleOptionSlider;
class QTimer;

class CORLISS_EXPORT CSlider : public QWidget, public CRangeControl {
    Q_OBJECT
    Q_PROPERTY(int minValue READ minValue WRITE setMinValue)
    Q_PROPERTY(int maxValue READ maxValue WRITE setMaxValue)
    Q_PROPERTY(int lineStep READ lineStep WRITE setLineStep)
    Q_PROPERTY(int pageStep READ pageStep WRITE setPageStep)
    Q_PROPERTY(int value READ value WRITE setValue)
    Q_PROPERTY(bool tracking READ tracking WRITE setTracking)
    Q_PROPERTY(Qt::Orientation orientation READ orientation WRITE setOrientation)
    Q_PROPERTY(TickSetting tickmarks READ tickmarks WRITE setTickmarks)
    Q_PROPERTY(int tickInterval READ tickInterval WRITE setTickInterval)
    Q_PROPERTY(bool horDir READ horDir WRITE setHorDir)

public:
    enum TickSetting { NoMarks = 0, Above = 1, Left = Above, Below = 2, Right = Below, Both = 3 };
    Q_ENUM(TickSetting)
    enum State { Idle = 0, Dragging = 1, TimingUp = 2, TimingDown = 3 };

    explicit CSlider(QWidget* parent = nullptr, const char* name = nullptr);
    CSlider(Qt::Orientation orientation, QWidget* parent = nullptr, const char* name = nullptr);
    CSlider(int minValue, int maxValue, int pageStep, int value, Qt::Orientation orientation,
            QWidget* parent = nullptr, const char* name = nullptr);
    ~CSlider() override;

    QObject* qObject() { return this; }

    virtual void setOrientation(Qt::Orientation orientation);
    Qt::Orientation orientation() const { return m_orientation; }
    virtual void setTracking(bool enable);
    bool tracking() const { return m_tracking; }
    virtual QRect sliderRect() const;
    virtual void setTickmarks(TickSetting ticks);
    TickSetting tickmarks() const { return m_ticks; }
    virtual void setTickInterval(int interval);
    int tickInterval() const { return m_tickInterval; }
    void setHorDir(bool on) { m_horDir = on; }
    bool horDir() const { return m_horDir; }

    // The value shown against the value stored (flipped faders).
    virtual int applyFlipedTransformation(int value, int minValue, int maxValue) const = 0;
    virtual int getSlideLength() const;
    virtual int getSlideThickness() const;
    // Pixels the handle can travel.
    virtual int available() const;
    virtual int tableId() const = 0;
    virtual int positionFromValue(int value) const;
    virtual int valueFromPosition(int position) const;

    int sliderStart() const { return m_sliderPos; }
    State tracking_state() const { return m_state; }
    int goodPart(const QPoint& p) const { return m_orientation == Qt::Horizontal ? p.x() : p.y(); }

    void setLineStep(int step) { setSteps(step, pageStep()); }
    void setPageStep(int step) { setSteps(lineStep(), step); }
    int value() const { return CRangeControl::value(); }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

public slots:
    virtual void setValue(int value);
    void addStep();
    void subtractStep();
    void addLine();
    void subtractLine();
    void repeatTimeout();

signals:
    void valueChanged(int value);
    void sliderPressed();
    void sliderMoved(int value);
    void sliderReleased();
    void alternativeDisplayBegin();
    void alternativeDisplayEnd();

protected:
    void valueChange() override;
    void rangeChange() override;

    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

    // The style's view of the slider, with the handle at the pixel
    // position the engine keeps.
    void initStyleOption(QStyleOptionSlider* option) const;

    void moveSlider(int position);
    void reallyMoveSlider(int position);
    void resetState();

    int m_sliderPos = 0;
    int m_sliderVal = 0;

private:
    void init();
    void startTimer(bool repeating, const char* slot, int ms);
    QTimer* timer();

    int m_pressValue = 0;
    QTimer* m_timer = nullptr;
    int m_clickOffset = 0;
    State m_state = Idle;
    bool m_tracking = true;
    int m_tickOffset = 0;
    TickSetting m_ticks = NoMarks;
    int m_tickInterval = 0;
    bool m_horDir = false;
    Qt::Orientation m_orientation = Qt::Vertical;
};
