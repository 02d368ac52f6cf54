/*
 * Holds a strip of frames, a value and a cached picture of the frame for that value. The setters
 * for the image, frame count and boolean logic store their argument and nothing more; the cached
 * picture changes when updateErasePixmap() runs. Set them before the widget is first shown, as the
 * Polish event then fixes the size from the image and draws the picture.
 */
#pragma once

// A read-only picture of a parameter's state: the value picks the frame, or
// in boolean mode frame 1 means "equals the comparison value". A left click
// tells which parameter it shows, relative to its channel.

#include <TMemProxy.h>
#include <corliss_export.h>

#include <QFrame>
#include <QPixmap>

// QFrame must stay the first base, as Qt's moc requires the QObject-derived class there.
class CORLISS_EXPORT StateDisplayWidget : public QFrame, public TMemProxy {
    Q_OBJECT
    Q_PROPERTY(bool booleanLogic READ booleanLogic WRITE setBooleanLogic)
    Q_PROPERTY(int cmpValue READ cmpValue WRITE setCmpValue)
    Q_PROPERTY(QString namedAddress READ namedAddress WRITE setNamedAddress)
    Q_PROPERTY(bool undoEnable READ isUndoEnable WRITE setUndoEnable)
    Q_PROPERTY(int numDefaultKind READ numDefaultKind WRITE setNumDefaultKind)
    Q_PROPERTY(QPixmap combinedImage READ combinedImageValue WRITE setCombinedImage)
    Q_PROPERTY(int nSubImages READ nSubImages WRITE setnSubImages)

public:
    struct CORLISS_EXPORT StateDisplayWidget_PD {
        int cmpValue = 0;
        bool booleanLogic = false;
        quint8 nSubImages = 1;
        QPixmap combinedImage;
        // Below every real value until the first update.
        int value = -2147483647;
        bool pressed = false;
    };

    explicit StateDisplayWidget(QWidget* parent = nullptr, const char* name = nullptr);
    ~StateDisplayWidget() override;

    QObject* qObject() { return this; }

    int value() const { return d.value; }
    bool booleanLogic() const { return d.booleanLogic; }
    int cmpValue() const { return d.cmpValue; }
    int nSubImages() const { return d.nSubImages; }
    const QPixmap* combinedImage() const { return &d.combinedImage; }
    QPixmap combinedImageValue() const { return d.combinedImage; }
    const QPixmap& erasePixmap() const { return m_background; }

    void repaintScreenPrimitive(QPainter& painter);
    // Copies the given picture, or with null draws the current frame over the palette's background
    // colour.
    void updateErasePixmap(QPixmap* image = nullptr);

    void process(const quint8* data, int operation, quint32 extra) override;
    void connectMemAPI() override;

public slots:
    void setNamedAddress(const QString& address) override { TMemProxy::setNamedAddress(address); }
    void setUndoEnable(bool enable) override { TMemProxy::setUndoEnable(enable); }
    void setNumDefaultKind(int kind) override { TMemProxy::setNumDefaultKind(kind); }
    void setValue(int value);
    void setValueFromData(int value);
    void setBooleanLogic(bool on) { d.booleanLogic = on; }
    // Changing this does not redraw, and setValue() with an unchanged value returns early, so call
    // updateErasePixmap() and update() to show the effect.
    void setCmpValue(int value) { d.cmpValue = value; }
    void setCombinedImage(const QPixmap& image) { d.combinedImage = image; }
    // The count is kept in 8 bits: 255 is the largest, 256 becomes 0. At 0, pixmapId() returns -1
    // and the Polish event leaves the size alone.
    void setnSubImages(int n) { d.nSubImages = static_cast<quint8>(n & 0xFF); }

signals:
    void clicked(int channel);

protected:
    // The frame row for a value; -1 when there is no row.
    int pixmapId(int value) const;
    bool event(QEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    StateDisplayWidget_PD d;
    QPixmap m_background;
};
