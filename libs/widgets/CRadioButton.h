/*
 * Joins Qt's radio button with the parameter binding of TMemProxy in one object. The pictures, the
 * value and the delay are plain fields set through properties; parameter data comes in through
 * process, and user input through the overridden event handlers and check-state hooks. The outside
 * hears of the state through stateChanged, which carries the numbers of Qt 3 and not a bool.
 */
#pragma once

// One choice of a parameter as a radio button: checked while the parameter
// holds this button's onValue, and checking it writes that value. Buttons
// on the same address form the whole set of choices.

#include <TMemProxy.h>
#include <corliss_export.h>

#include <QPixmap>
#include <QRadioButton>

class QTimer;

// QRadioButton has to stay first in the base list, since moc expects the QObject branch there.
class CORLISS_EXPORT CRadioButton : public QRadioButton, public TMemProxy {
    Q_OBJECT
    Q_PROPERTY(QPixmap offState READ offStateValue WRITE setOffState)
    Q_PROPERTY(QPixmap trackingState READ trackingStateValue WRITE setTrackingState)
    Q_PROPERTY(QPixmap onState READ onStateValue WRITE setOnState)
    Q_PROPERTY(int onValue READ onValue WRITE setOnValue)
    Q_PROPERTY(int clickDelay READ clickDelay WRITE setClickDelay)
    Q_PROPERTY(QPixmap combinedImage READ combinedImageValue WRITE setCombinedImage)
    Q_PROPERTY(int nSubImages READ nSubImages WRITE setnSubImages)
    Q_PROPERTY(QString namedAddress READ namedAddress WRITE setNamedAddress)
    Q_PROPERTY(bool undoEnable READ isUndoEnable WRITE setUndoEnable)
    Q_PROPERTY(int numDefaultKind READ numDefaultKind WRITE setNumDefaultKind)

public:
    explicit CRadioButton(QWidget* parent = nullptr, const char* name = nullptr);
    ~CRadioButton() override;

    QObject* qObject() { return this; }

    // These getters point into the button itself: they are never null, stay valid while the button
    // lives and show whatever a later setter stores. An unset picture is a null QPixmap behind a
    // valid pointer. The Value getters below return implicitly shared copies and serve the
    // properties.
    const QPixmap* offState() const { return &m_off; }
    const QPixmap* trackingState() const { return &m_tracking; }
    const QPixmap* onState() const { return &m_on; }
    const QPixmap* combinedImage() const { return &m_combined; }
    QPixmap offStateValue() const { return m_off; }
    QPixmap trackingStateValue() const { return m_tracking; }
    QPixmap onStateValue() const { return m_on; }
    QPixmap combinedImageValue() const { return m_combined; }
    int onValue() const { return m_onValue; }
    int clickDelay() const { return m_clickDelay; }
    int nSubImages() const { return m_nSubImages; }
    bool trackingMark() const { return m_mark; }

    void process(const quint8* data, int operation, quint32 extra) override;
    void connectMemAPI() override;

public slots:
    // Restated as slots of this class so that signals can be connected to them; the binding itself
    // stays in TMemProxy.
    void setNamedAddress(const QString& address) override { TMemProxy::setNamedAddress(address); }
    void setUndoEnable(bool enable) override { TMemProxy::setUndoEnable(enable); }
    void setNumDefaultKind(int kind) override { TMemProxy::setNumDefaultKind(kind); }
    void setOffState(const QPixmap& image);
    // The inline setters only store: they ask for no repaint and do not compare the button with
    // the parameter again.
    void setTrackingState(const QPixmap& image) { m_tracking = image; }
    void setOnState(const QPixmap& image) { m_on = image; }
    void setOnValue(int value) { m_onValue = value; }
    void setClickDelay(int ms) { m_clickDelay = ms; }
    void setCombinedImage(const QPixmap& image) { m_combined = image; }
    void setnSubImages(int n) { m_nSubImages = n; }
    void handleStateChanged(int state);
    void clickDelayDone();

signals:
    // Qt 3 button states: 0 off, 1 no change, 2 on.
    void stateChanged(int state);

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    bool hitButton(const QPoint& pos) const override;
    // Qt calls checkStateSet when code runs setChecked and nextCheckState on a click, so a change
    // to the state handling has to consider both.
    void checkStateSet() override;
    void nextCheckState() override;
    void paintEvent(QPaintEvent* e) override;

private:
    void reportState(bool on);
    // Unchecks the button, also as the checked one of an exclusive group.
    void switchOff();

    QPixmap m_off;
    QPixmap m_tracking;
    QPixmap m_on;
    QPixmap m_combined;
    int m_nSubImages = 0;
    int m_onValue = 0;
    // Milliseconds, stored by the setter without a range check.
    int m_clickDelay = 100;
    bool m_mark = false;
    bool m_lastChecked = false;
    QTimer* m_clickTimer = nullptr;
};
