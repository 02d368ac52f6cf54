/*
 * Joins three parts in one widget: CRangeControl holds the number, its limits and steps, TMemProxy
 * holds the binding to a parameter, and this class holds the text, the drag state and a background
 * pixmap. Properties go through small forwarding methods, so a form can set by name what code sets
 * by call. Input arrives in the protected event handlers. The displayed string is kept in m_text
 * apart from the number, so whoever changes one has to see to the other.
 */
#pragma once

// A parameter shown as text, changed by a drag, the wheel, the keys, a click
// above or below the middle, or a typed number.

#include "CRangeControl.h"

#include <TMemProxy.h>
#include <corliss_export.h>

#include <QPixmap>
#include <QString>
#include <QWidget>

#include <memory>

namespace NS_Utilities {
class CNumEdit;
}

// QWidget has to stay the first base: Qt's moc expects the QObject-derived class there, and the
// other bases must not derive from QObject. The READ and WRITE methods named in each Q_PROPERTY
// must keep those names, or the moc-generated code stops compiling.
class CORLISS_EXPORT CTextSlider : public QWidget, public CRangeControl, public TMemProxy {
    Q_OBJECT
    Q_PROPERTY(bool tracking READ tracking WRITE setTracking)
    Q_PROPERTY(int minValue READ minValue WRITE setMinValue)
    Q_PROPERTY(int maxValue READ maxValue WRITE setMaxValue)
    Q_PROPERTY(int lineStep READ lineStep WRITE setLineStep)
    Q_PROPERTY(int pageStep READ pageStep WRITE setPageStep)
    Q_PROPERTY(int value READ value WRITE setValue)
    Q_PROPERTY(QString valueLabel READ valueLabel WRITE setValueLabel)
    Q_PROPERTY(int rangeDiv READ rangeDiv WRITE setRangeDiv)
    Q_PROPERTY(QString formatLabel READ formatLabel WRITE setFormatLabel)
    Q_PROPERTY(int tableId READ tableId WRITE setTableId)
    Q_PROPERTY(bool useTableId READ useTableId WRITE setUseTableId)
    Q_PROPERTY(bool editable READ editable WRITE setEditable)
    Q_PROPERTY(QString editFormat READ editFormat WRITE setEditFormat)
    Q_PROPERTY(bool clickStepping READ clickStepping WRITE setClickStepping)
    Q_PROPERTY(int matchValue READ matchValue WRITE setMatchValue)
    Q_PROPERTY(QString matchLabel READ matchLabel WRITE setMatchLabel)
    Q_PROPERTY(bool enableFocusRect READ focusRectEnabled WRITE setEnableFocusRect)
    Q_PROPERTY(bool greyOnDisable READ isGreyOnDisable WRITE setGreyOnDisable)
    Q_PROPERTY(QString namedAddress READ namedAddress WRITE setNamedAddress)
    Q_PROPERTY(bool undoEnable READ isUndoEnable WRITE setUndoEnable)
    Q_PROPERTY(int numDefaultKind READ numDefaultKind WRITE setNumDefaultKind)

public:
    using LookupFunc = bool (*)(QString& text, int value);

    // The forms' constructor: the name is not passed on.
    explicit CTextSlider(QWidget* parent = nullptr, const char* name = nullptr, Qt::WindowFlags f = {});
    // Four ints in a row, with the page step before the value, so a swapped pair still compiles.
    // For a range of 0 to 100 in pages of 10, starting at 50, pass 0, 100, 10, 50. The line step
    // has no argument here.
    CTextSlider(int minValue, int maxValue, int pageStep, int value, QWidget* parent = nullptr,
                const char* name = nullptr);
    ~CTextSlider() override;

    QObject* qObject() { return this; }

    // The CRangeControl:: prefix is needed in this group: the methods have the same names as the
    // base ones, so an unqualified call would call itself without end.
    int value() const { return CRangeControl::value(); }
    int minValue() const { return CRangeControl::minValue(); }
    int maxValue() const { return CRangeControl::maxValue(); }
    void setMinValue(int v) { CRangeControl::setMinValue(v); }
    void setMaxValue(int v) { CRangeControl::setMaxValue(v); }
    int lineStep() const { return CRangeControl::lineStep(); }
    // setSteps() takes both steps at once, so the page step is read back and passed along
    // unchanged; setPageStep() does the same with the line step.
    void setLineStep(int v) { setSteps(v, pageStep()); }
    int pageStep() const { return CRangeControl::pageStep(); }
    void setPageStep(int v) { setSteps(lineStep(), v); }

    QString valueLabel() const { return m_valueLabel; }
    QString formatLabel() const { return m_formatLabel; }
    int rangeDiv() const { return m_rangeDiv; }
    int tableId() const { return m_tableId; }
    bool useTableId() const { return m_useTableId; }
    int matchValue() const { return m_matchValue; }
    QString matchLabel() const { return m_matchLabel; }
    bool editable() const { return m_editable; }
    QString editFormat() const { return m_editFormat; }
    bool focusRectEnabled() const { return m_focusRect; }
    bool isGreyOnDisable() const { return m_greyOnDisable; }
    bool clickStepping() const { return m_clickStepping; }
    bool tracking() const { return m_tracking; }
    void setClickStepping(bool on);
    // A plain function pointer carries no state: a static function or a lambda without captures
    // fits. It stays null until one is set, so test it before a call.
    void setLookupFunc(LookupFunc func) { m_lookup = func; }

    // The text the control shows now.
    QString valueText() const { return m_text; }
    const QPixmap& erasePixmap() const { return m_background; }

    void forceUpdate();
    void repaintScreenPrimitive(QPainter& painter);
    void updateErasePixmap(QPixmap* image = nullptr);

    QSize sizeHint() const override { return QSize(33, 14); }
    QSize minimumSizeHint() const override { return QSize(33, 14); }

    void process(const quint8* data, int operation, quint32 extra) override;
    void connectMemAPI() override;

    // The cursors shown while click stepping.
    static QPixmap arrowImage(bool up);

public slots:
    void setNamedAddress(const QString& address) override { TMemProxy::setNamedAddress(address); }
    void setUndoEnable(bool enable) override { TMemProxy::setUndoEnable(enable); }
    void setNumDefaultKind(int kind) override { TMemProxy::setNumDefaultKind(kind); }
    // Like the other one-line setters for text settings, it stores the value and neither rebuilds
    // m_text nor asks for a repaint. Set these before the text is built, or have it rebuilt
    // afterwards.
    void setTableId(int id) { m_tableId = id; }
    void setUseTableId(bool on) { m_useTableId = on; }
    void setEditable(bool on) { m_editable = on; }
    void setEditFormat(const QString& format);
    void setMatchValue(int value) { m_matchValue = value; }
    void setGreyOnDisable(bool on) { m_greyOnDisable = on; }
    virtual void setValue(int value) { CRangeControl::setValue(value); }
    void addLine() { CRangeControl::addLine(); }
    void subtractLine() { CRangeControl::subtractLine(); }
    void addPage() { CRangeControl::addPage(); }
    void subtractPage() { CRangeControl::subtractPage(); }
    void setValueText(QString text) { m_text = text; }
    virtual void setTracking(bool on) { m_tracking = on; }
    void setValueLabel(const QString& label);
    void setFormatLabel(const QString& label);
    void setMatchLabel(const QString& label);
    void setRangeDiv(int div);
    void acceptNum(double number);
    void setEnableFocusRect(bool on) { m_focusRect = on; }

signals:
    void valueChanged(int value);
    void dialPressed();
    void dialMoved(int value);
    void dialReleased();

protected:
    void stringForValue(int value, QString& text);
    virtual void repaintScreen(const QRect* rect = nullptr);
    void render(bool repaintNow);

    // QWidget::event() hands events on to the handlers below, so whatever this override does not
    // consume has to reach the base, or painting and input stop.
    bool event(QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    // Qt sends press, release, double click, release: the second press arrives here. The QWidget
    // version would pass it to mousePressEvent(); this override takes its place.
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void changeEvent(QEvent* e) override;

    void valueChange() override;
    void rangeChange() override;

private:
    void init();
    // Const, so it works out a value from a y position without changing the control; applying the
    // result is left to the caller.
    int valueAt(int y) const;

    // Text settings.
    QString m_valueLabel;
    QString m_formatLabel = QStringLiteral("%0.1f");
    int m_rangeDiv = 10;
    int m_tableId = 5;
    // The parameter's value lies outside the control's range.
    bool m_outside = false;
    bool m_useTableId = false;
    int m_matchValue = 0;
    QString m_matchLabel;
    bool m_editable = false;
    QString m_editFormat;
    bool m_focusRect = false;
    bool m_greyOnDisable = false;
    NS_Utilities::CNumEdit* m_numEdit = nullptr;
    int m_lastY = 0;

    // Drag settings and state.
    bool m_clickStepping = false;
    bool m_tracking = true;
    bool m_moving = false;
    bool m_pressed = false;
    int m_baseValue = 0;
    int m_pressOffset = 0;
    int m_pixelsPerStep = 2;
    int m_pressModifiers = 0;

    QString m_text;
    LookupFunc m_lookup = nullptr;
    QPixmap m_background;
};
