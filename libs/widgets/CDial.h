#pragma once

// The knob of the editor windows: one image frame per value, bound to one
// parameter. It turns with a drag round its centre (or a straight drag when
// the process is in vertical mode), with the wheel, and with the arrow and
// page keys.

#include <TMemProxy.h>
#include <corliss_export.h>

#include <QAtomicInt>
#include <QColor>
#include <QDial>
#include <QPixmap>
#include <QPointF>

class CDialTip;

class CORLISS_EXPORT CDial : public QDial, public TMemProxy {
    Q_OBJECT
    Q_PROPERTY(QPixmap combinedImage READ combinedImage WRITE setCombinedImage)
    Q_PROPERTY(int tableId READ tableId WRITE setTableId)
    Q_PROPERTY(int nSubImages READ nSubImages WRITE setnSubImages)
    Q_PROPERTY(int nImageCategories READ nImageCategories WRITE setnImageCategories)
    Q_PROPERTY(bool disableAutoHide READ disableAutoHide WRITE setDisableAutoHide)
    Q_PROPERTY(QColor focusColor READ focusColor WRITE setFocusColor)
    Q_PROPERTY(bool numberToolTip READ numberToolTip WRITE setNumberToolTip)
    Q_PROPERTY(int disabledImageIndex READ disabledImageIndex WRITE setdisabledImageIndex)
    Q_PROPERTY(bool transparent READ transparent WRITE setTransparent)
    Q_PROPERTY(bool inverted READ inverted WRITE setInverted)
    Q_PROPERTY(QString namedAddress READ namedAddress WRITE setNamedAddress)
    Q_PROPERTY(bool undoEnable READ isUndoEnable WRITE setUndoEnable)
    Q_PROPERTY(int numDefaultKind READ numDefaultKind WRITE setNumDefaultKind)

public:
    explicit CDial(QWidget* parent = nullptr, const char* name = nullptr);
    ~CDial() override;

    QObject* qObject() { return this; }

    // Class-wide: dials are dragged up and down instead of in a circle.
    static void setVerticalMode(bool vertical);
    static bool verticalMode() { return s_VerticalMode; }

    QPixmap combinedImage() const { return m_image; }
    int tableId() const { return m_tableId; }
    int nSubImages() const { return m_nSubImages; }
    int nImageCategories() const { return m_nImageCategories; }
    QColor focusColor() const { return m_focusColor; }
    bool numberToolTip() const { return m_numberToolTip; }
    int disabledImageIndex() const { return m_disabledImageIndex; }
    bool transparent() const { return m_transparent; }
    bool inverted() const { return m_inverted; }
    bool altAddressModeOn() const { return m_altAddressMode; }
    int currentCategory() const { return m_category; }
    bool isDragging() const { return m_dragging; }
    CDialTip* tip() const { return m_tip; }

    // The frame the value selects.
    int currentIndex() const;
    // The knob's angle in degrees while it is dragged in a circle.
    double GetAngle() const;
    // The picture that is the dial's fixed background.
    QPixmap backgroundPicture() const { return m_background; }
    // The process-wide cache key of the background picture; empty when the
    // dial has no cache server around it.
    QString cacheKey() const;

    bool disableAutoHide() override { return m_disableAutoHide; }
    void connectMemAPI() override;
    void disconnectMemAPI() override;

    // Runs `emitValueChanges` on the GUI thread only.
    void triggerEmitValueChanged(bool fromUser);
    // Writes the widget's value and answers the value read back.
    int changeMemApiValue();
    // Emits the value, its text or image and repaints; with fromUser set
    // the value is first written to the memory API.
    void emitValueChanges(bool fromUser);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // 31-frame attenuation knob: the frame of value v within the range.
    int getAttKnobIndex(int v) const;

    // Angle helpers; angles are measured clockwise from straight up.
    bool CalcAngle(double x, double y, double* angle) const;
    static double CalcVectorAngle(double x1, double y1, double x2, double y2);
    static double CnvAngle(double a);
    static double Radian(double degrees);
    static double Degree(double radians);

public slots:
    void setInverted(bool on);
    void addLine();
    void subtractLine();
    void addPage();
    void subtractPage();
    void process(const quint8* data, int operation, quint32 extra) override;
    void setNamedAddress(const QString& address) override { TMemProxy::setNamedAddress(address); }
    void setUndoEnable(bool enable) override { TMemProxy::setUndoEnable(enable); }
    void setNumDefaultKind(int kind) override { TMemProxy::setNumDefaultKind(kind); }
    void handle_changeAltNamedValue(int);
    void setCombinedImage(const QPixmap& image);
    void setTableId(int id);
    void setnSubImages(int n);
    void setnImageCategories(int n);
    void setFocusColor(const QColor& colour);
    void setNumberToolTip(bool on);
    void changeAltAddressMode(bool on);
    void setDisableAutoHide(bool on);
    void setdisabledImageIndex(int index);
    void setTransparent(bool on);
    void acceptNum(double number);
    void setfxValueTransform(bool on);
    void setCurrentImage(int category);

signals:
    void altAddressMode(bool atMinimum);
    void memoryAPIValueChange(int value);
    void textualValueChange(const QString& text);
    void pixmapValueChange(const QPixmap& image);
    void dialPressed();
    void dialMoved(int value);
    void dialReleased();

protected:
    bool event(QEvent* e) override;
    void sliderChange(SliderChange change) override;
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void changeEvent(QEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

    virtual void polish();
    virtual void valueChange();
    // Paints the current picture with `painter` onto the dial's own area.
    void repaintScreenPrimitive(QPainter& painter);
    void repaintScreen();
    void updateErasePixmap();
    void updateMask();

private:
    // Takes one frame's size; `polish` and, once polished, every change of
    // the image or its frame counts.
    void fitToFrame();
    static void deferredEmit(QObject* target);
    void stepBy(int step);
    void startTrace(const QPointF& globalPos);
    double traceStep(const QPointF& globalPos);
    int valueAtAngle(double degrees) const;
    QPixmap frameOfFirstColumn(int row) const;
    // What the picture depends on.
    QString pictureState() const;

    static bool s_VerticalMode;

    int m_category = -1;
    int m_tableId = 0;
    // The parameter's value lies outside the control's range.
    bool m_outside = false;
    bool m_altAddressMode = false;
    bool m_altModePending = false;
    bool m_fxTransform = false;
    bool m_pressPending = false;
    bool m_disableAutoHide = false;
    int m_nImageCategories = 1; // 3 bits
    bool m_dragging = false;
    bool m_inverted = false;
    bool m_transparent = false;
    bool m_numberToolTip = false;
    int m_nSubImages = 1;
    int m_disabledImageIndex = -1;

    // Drag geometry in screen coordinates; angles in radians.
    QPointF m_centre;
    double m_minAngle = 0.0;
    double m_maxAngle = 0.0;
    double m_angle = 0.0;
    QPointF m_lastVertical;
    QPointF m_tipPoint;
    QPointF m_lastMouse;

    CDialTip* m_tip = nullptr;
    QPixmap m_image;
    QPixmap m_background;
    QString m_backgroundState;
    QColor m_focusColor;
    // Off-thread updates that asked for a text refresh.
    QAtomicInt m_pendingRefresh;
};
