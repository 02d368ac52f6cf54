#pragma once

// Image fader of the plug-in board dialogs, bound to one parameter; it
// draws its own groove and thumb. The minimum sits at the top (vertical) or
// the left (horizontal), the other way round when the values are flipped.

#include "CSlider.h"

#include <TMemProxy.h>
#include <corliss_export.h>

#include <QColor>
#include <QPixmap>

class CFaderTip;

class CORLISS_EXPORT CFader : public CSlider, public TMemProxy {
    Q_OBJECT
    Q_PROPERTY(int nSubImages READ nSubImages WRITE setnSubImages)
    Q_PROPERTY(QPixmap thumbImage READ thumbImage WRITE setThumbImage)
    Q_PROPERTY(bool flipValues READ flipValues WRITE setFlipValues)
    Q_PROPERTY(int tableId READ tableId WRITE setTableId)
    Q_PROPERTY(QString namedAddress READ namedAddress WRITE setNamedAddress)
    Q_PROPERTY(bool undoEnable READ isUndoEnable WRITE setUndoEnable)
    Q_PROPERTY(int numDefaultKind READ numDefaultKind WRITE setNumDefaultKind)
    Q_PROPERTY(QColor focusColor READ focusColor WRITE setFocusColor)
    Q_PROPERTY(bool numberToolTip READ numberToolTip WRITE setNumberToolTip)
    Q_PROPERTY(QPixmap pixmap READ pixmap WRITE setPixmap)

public:
    // The name is not passed on: faders are found by class, not by name.
    explicit CFader(QWidget* parent = nullptr, const char* name = nullptr);
    ~CFader() override;

    QObject* qObject() { return this; }

    int nSubImages() const { return m_nSubImages; }
    QPixmap thumbImage() const { return m_thumb; }
    bool flipValues() const { return m_flipValues; }
    int tableId() const override { return m_tableId; }
    QColor focusColor() const { return m_focusColor; }
    bool numberToolTip() const { return m_numberToolTip; }
    QPixmap pixmap() const { return m_groove; }
    bool usesDisabledImage() const { return m_useDisabledImage; }
    CFaderTip* tip() const { return m_tip; }
    QPixmap backgroundPicture() const { return m_background; }

    int applyFlipedTransformation(int value, int minValue, int maxValue) const override;
    QRect sliderRect() const override;
    int getSlideLength() const override;
    int getSlideThickness() const override;
    int available() const override;
    int positionFromValue(int value) const override;
    int valueFromPosition(int position) const override;
    QSize sizeHint() const override;

    void connectMemAPI() override;
    void valueChange_bridge() { valueChange(); }

public slots:
    void process(const quint8* data, int operation, quint32 extra) override;
    void setNamedAddress(const QString& address) override { TMemProxy::setNamedAddress(address); }
    void setUndoEnable(bool enable) override { TMemProxy::setUndoEnable(enable); }
    void setNumDefaultKind(int kind) override { TMemProxy::setNumDefaultKind(kind); }
    void setThumbImage(const QPixmap& image);
    void setFlipValues(bool on);
    void setTableId(int id);
    void setFocusColor(const QColor& colour);
    void setNumberToolTip(bool on);
    void setnSubImages(int n);
    void useDisabledImage(bool on);
    void emit_textualValueChange();
    void acceptNum(double number);
    void setPixmap(const QPixmap& pixmap);

signals:
    void textualValueChange(const QString& text);

protected:
    void valueChange() override;
    bool event(QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

    virtual void polish();
    void repaintScreenPrimitive(QPainter& painter);
    // The given picture, or a new one of the fader's size, becomes the
    // fixed background.
    void updateErasePixmap(const QPixmap* picture = nullptr);

private:
    bool canAskMemAPI() const;
    QRect thumbRect() const;
    int frameCount() const { return m_nSubImages > 0 ? m_nSubImages : 1; }

    int m_nSubImages = 1; // 5 bits
    bool m_flipValues = false;
    bool m_useDisabledImage = false;
    bool m_numberToolTip = false;
    int m_tableId = 5;
    // The parameter's value lies outside the control's range.
    bool m_outside = false;
    QPixmap m_thumb;
    QPixmap m_groove;
    QPixmap m_background;
    QColor m_focusColor;
    CFaderTip* m_tip = nullptr;
};
