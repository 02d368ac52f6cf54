#pragma once

// A toggle push button drawn entirely from pictures cut out of a combined
// image and bound to one parameter: on while the parameter holds the
// button's on-value, and toggling writes the on-value or 0. Equally named
// buttons of one window may share their pictures through the image cache.

#include <TMemProxy.h>
#include <corliss_export.h>

#include <QColor>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>

#include "TCacheServer.h"

class CSimpleNotifier;

class CORLISS_EXPORT COnOffButton : public QPushButton, public TMemProxy {
    Q_OBJECT
public:
    enum TOnOffStateTrigger { buttonRelease = 0, buttonPush = 1 };
    Q_ENUM(TOnOffStateTrigger)

private:
    Q_PROPERTY(bool invertedLogic READ invertedLogic WRITE setInvertedLogic)
    Q_PROPERTY(int boolClipValue READ boolClipValue WRITE setBoolClipValue)
    Q_PROPERTY(bool hasOffState READ hasOffState WRITE setHasOffState)
    Q_PROPERTY(bool disabledUI READ disabledUI WRITE setDisabledUI)
    Q_PROPERTY(bool disableAutoHide READ disableAutoHide WRITE setDisableAutoHide)
    Q_PROPERTY(bool hasDisableImage READ hasDisableImage WRITE setHasDisableImage)
    Q_PROPERTY(bool useTrackingImage READ useTrackingImage WRITE setUseTrackingImage)
    Q_PROPERTY(TOnOffStateTrigger offStateTrigger READ offStateTrigger WRITE setOffStateTrigger)
    Q_PROPERTY(TOnOffStateTrigger onStateTrigger READ onStateTrigger WRITE setOnStateTrigger)
    Q_PROPERTY(QString namedAddress READ namedAddress WRITE setNamedAddress)
    Q_PROPERTY(bool undoEnable READ isUndoEnable WRITE setUndoEnable)
    Q_PROPERTY(int numDefaultKind READ numDefaultKind WRITE setNumDefaultKind)
    Q_PROPERTY(QPixmap combinedImage READ combinedImageValue WRITE setCombinedImage)
    Q_PROPERTY(int nSubImages READ nSubImages WRITE setnSubImages)
    Q_PROPERTY(int nImageCategories READ nImageCategories WRITE setnImageCategories)
    Q_PROPERTY(QColor focusColor READ focusColor WRITE setFocusColor)
    Q_PROPERTY(QPixmap pixmap READ pixmap WRITE setPixmap)
    Q_PROPERTY(bool imagesSwapped READ imagesSwapped WRITE setimagesSwapped)

public:
    // The images and settings of one button; shareable between buttons.
    class CORLISS_EXPORT COnOffButton_PD : public TCachedData {
    public:
        TOnOffStateTrigger onStateTrigger = buttonRelease;
        TOnOffStateTrigger offStateTrigger = buttonRelease;
        int boolClipValue = 0;
        QPixmap combinedImage;
        QPixmap onPicture;       // row 0
        QPixmap offPicture;      // row 1
        QPixmap trackingPicture; // row 2
        QPixmap disabledPicture; // last row
        QColor focusColor;
        quint16 flags = kUseTrackingImage;
        quint8 nSubImages = 0;
        quint8 nImageCategories = 1;

        static constexpr quint16 kInvertedLogic = 1u << 0;
        static constexpr quint16 kDisableAutoHide = 1u << 1;
        static constexpr quint16 kHasDisableImage = 1u << 2;
        static constexpr quint16 kUseTrackingImage = 1u << 3;
        static constexpr quint16 kImagesSwapped = 1u << 4;
        static constexpr quint16 kHasOffState = 1u << 5;

        bool flag(quint16 bit) const { return (flags & bit) != 0; }
        void setFlag(quint16 bit, bool on) { flags = on ? quint16(flags | bit) : quint16(flags & ~bit); }
    };

    explicit COnOffButton(QWidget* parent = nullptr, const char* name = nullptr);
    ~COnOffButton() override;

    QObject* qObject() { return this; }

    // The parameter value that means "on".
    int onValue() const;

    bool invertedLogic() const { return d->flag(COnOffButton_PD::kInvertedLogic); }
    int boolClipValue() const { return d->boolClipValue; }
    bool hasOffState() const { return d->flag(COnOffButton_PD::kHasOffState); }
    bool disableAutoHide() override { return d->flag(COnOffButton_PD::kDisableAutoHide); }
    bool hasDisableImage() const { return d->flag(COnOffButton_PD::kHasDisableImage); }
    bool useTrackingImage() const { return d->flag(COnOffButton_PD::kUseTrackingImage); }
    bool imagesSwapped() const { return d->flag(COnOffButton_PD::kImagesSwapped); }
    TOnOffStateTrigger offStateTrigger() const { return d->offStateTrigger; }
    TOnOffStateTrigger onStateTrigger() const { return d->onStateTrigger; }
    const QPixmap* combinedImage() const { return &d->combinedImage; }
    QPixmap combinedImageValue() const { return d->combinedImage; }
    int nSubImages() const { return d->nSubImages; }
    int nImageCategories() const { return d->nImageCategories; }
    QColor focusColor() const { return d->focusColor; }
    QPixmap pixmap() const { return m_ownPixmap; }
    void setPixmap(const QPixmap& pixmap) { m_ownPixmap = pixmap; }
    int currentImage() const { return m_currentImage; }
    bool isShared() const { return (m_flags & kShared) != 0; }
    const COnOffButton_PD* privateData() const { return d; }

    // Sets needs repaint and the clicked flag; answers the flag as it was.
    bool setClicked(bool clicked);

    // The picture that shows the button's present state.
    virtual QPixmap& staticPixmap();
    virtual bool blinkingMode();
    virtual void repaintScreenPrimitive(QPainter& painter);
    // With a pixmap it becomes the background; without, it is rebuilt.
    virtual void updateErasePixmap(QPixmap* pixmap = nullptr);
    const QPixmap& erasePixmap() const { return m_erasePixmap; }

    void process(const quint8* data, int operation, quint32 extra) override;
    void connectMemAPI() override;
    void disconnectMemAPI() override;

public slots:
    void setNamedAddress(const QString& address) override { TMemProxy::setNamedAddress(address); }
    void setUndoEnable(bool enable) override { TMemProxy::setUndoEnable(enable); }
    void setNumDefaultKind(int kind) override { TMemProxy::setNumDefaultKind(kind); }
    virtual void handleStateChanged(int state);
    void setInvertedLogic(bool on);
    void setBoolClipValue(int value);
    void setHasOffState(bool on);
    void setDisabledUI(bool disabled) override;
    void updateErasePixmapSlot();
    void setDisableAutoHide(bool on);
    void setOnStateTrigger(const COnOffButton::TOnOffStateTrigger trigger);
    void setOffStateTrigger(const COnOffButton::TOnOffStateTrigger trigger);
    void setCombinedImage(const QPixmap& image);
    void setnSubImages(int n);
    void setnImageCategories(int n);
    void setFocusColor(const QColor& colour);
    void setHasDisableImage(bool on);
    void setUseTrackingImage(bool on);
    void setimagesSwapped(bool on);
    void reloadImage();
    void setNonBoolValue(int value);
    void setSelectionObject(CSimpleNotifier* notifier);
    void setCurrentImage(int image);
    void clickDelayDone();

signals:
    // Qt 3 button states: 0 off, 2 on.
    void stateChanged(int state);
    void valueChanged(int value);

protected:
    virtual void polish();
    bool event(QEvent* e) override;
    void changeEvent(QEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    bool hitButton(const QPoint& pos) const override;
    void paintEvent(QPaintEvent* e) override;
    // The button's own painting after the background picture.
    virtual void drawButton(QPainter& painter);
    virtual void enabledChange(bool wasEnabled);

    // A picture of the button's size painted by repaintScreenPrimitive.
    QPixmap paintedPicture();
    // The picture becomes the background the button shows.
    void setErasePicture(const QPixmap& picture);

    void handleProcessChange(int operation, bool state, bool refresh);
    void disconnectAutomaticObserver();
    // The value the button's parameter (or its selection object) holds now.
    int currentValue() const;
    // Cuts the pictures again when a frame count arrives after polish.
    void recutAfterPolish();

    static constexpr quint16 kShared = 1u << 0;
    static constexpr quint16 kClicked = 1u << 1;
    static constexpr quint16 kNeedsRepaint = 1u << 2;
    bool hasFlag(quint16 bit) const { return (m_flags & bit) != 0; }
    void setFlag(quint16 bit, bool on) { m_flags = on ? quint16(m_flags | bit) : quint16(m_flags & ~bit); }

    COnOffButton_PD* d;
    quint16 m_flags = 0;
    qint16 m_currentImage = 0;
    QPointer<CSimpleNotifier> m_selection;
    QPixmap m_ownPixmap;
    QPixmap m_erasePixmap;
    bool m_hasErasePixmap = false;
};
