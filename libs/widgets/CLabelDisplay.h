#pragma once

// Value label of the editor windows. It draws the text its form sets
// (usually a control's value) over an image frame or a plain ground, shows
// focus in colour and greys out when disabled, shows a second text while a
// slider moves, and, when editable, takes a number after a double click.

#include <corliss_export.h>

#include <QColor>
#include <QLabel>
#include <QPixmap>

namespace NS_Utilities {
class CNumEdit;
}

class CORLISS_EXPORT CLabelDisplay : public QLabel {
    Q_OBJECT
    Q_PROPERTY(QColor focusColor READ focusColor WRITE setFocusColor)
    Q_PROPERTY(int nSubImages READ nSubImages WRITE setnSubImages)
    Q_PROPERTY(QPixmap combinedImage READ combinedImage WRITE setcombinedImage)
    Q_PROPERTY(bool inverseColorOnFocus READ inverseColorOnFocus WRITE setInverseColorOnFocus)
    Q_PROPERTY(bool editable READ editable WRITE setEditable)
    Q_PROPERTY(QString editFormat READ editFormat WRITE setEditFormat)
    Q_PROPERTY(bool greyOnDisable READ greyOnDisable WRITE setGreyOnDisable)

public:
    explicit CLabelDisplay(QWidget* parent = nullptr, const char* name = nullptr);
    ~CLabelDisplay() override;

    QObject* qObject() { return this; }

    QColor focusColor() const { return m_focusColor; }
    int nSubImages() const { return m_nSubImages; }
    QPixmap combinedImage() const { return m_combinedImage; }
    bool inverseColorOnFocus() const { return m_inverseColorOnFocus; }
    bool editable() const { return m_editable; }
    QString editFormat() const { return m_editFormat; }
    bool greyOnDisable() const { return m_greyOnDisable; }
    int altDisplayDepth() const { return m_altDepth; }
    QPixmap backgroundPicture() const { return m_background; }
    NS_Utilities::CNumEdit* numberEntry() const { return m_numEdit; }
    // Draws the label's picture into a painter.
    void repaintScreenPrimitive(QPainter& painter);

public slots:
    void setEditable(bool on);
    void setEditFormat(const QString& format);
    void setnSubImages(int n);
    void altDisplayBegin();
    void altDisplayEnd();
    void handle_altDisplayEnd();
    virtual void setText(const QString& text);
    void setTextNoUnit(const QString& text);
    void setFocusColor(const QColor& colour);
    void setcombinedImage(const QPixmap& image);
    void setInverseColorOnFocus(bool on);
    void setGreyOnDisable(bool on);
    void acceptNum(double number);

signals:
    void valueChanged(double number);

protected:
    bool event(QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void changeEvent(QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;

    // The given picture, or a new one of the label's size, becomes the
    // fixed background.
    void updateErasePixmap(const QPixmap* picture = nullptr);

private:
    void buildBackground(const QPixmap* picture);
    QString& currentSlot() { return m_altDepth > 0 ? m_altText : m_normalText; }
    void drawContents(QPainter& painter, const QColor& colour);

    int m_altDepth = 0;
    QString m_normalText;
    QString m_altText;
    bool m_textSet = false;
    QColor m_focusColor;
    QPixmap m_combinedImage;
    int m_nSubImages = 1;
    bool m_inverseColorOnFocus = false;
    bool m_editable = false;
    NS_Utilities::CNumEdit* m_numEdit = nullptr;
    QString m_editFormat;
    bool m_greyOnDisable = false;
    QPixmap m_background;
};
