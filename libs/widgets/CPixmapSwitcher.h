#pragma once

// Shows one row of a combined image. The row is set from code, stepped, or
// in tabbed mode picked by a click on one of equal-width tab areas, one per
// row. It has no parameter of its own.

#include <corliss_export.h>

#include <QLabel>
#include <QPixmap>
#include <QRect>

class CORLISS_EXPORT CPixmapSwitcher : public QLabel {
    Q_OBJECT
    Q_PROPERTY(QPixmap combinedImage READ combinedImageValue WRITE setCombinedImage)
    Q_PROPERTY(int nSubImages READ nSubImages WRITE setnSubImages)
    Q_PROPERTY(int nImageCategories READ nImageCategories WRITE setnImageCategories)
    Q_PROPERTY(bool usesPalleteBitmap READ usesPalleteBitmap WRITE setUsesPalleteBitmap)
    Q_PROPERTY(bool tabbed READ tabbed WRITE setTabbed)
    Q_PROPERTY(QRect tabArea READ tabArea WRITE setTabArea)

public:
    explicit CPixmapSwitcher(QWidget* parent = nullptr, const char* name = nullptr);

    QObject* qObject() { return this; }

    const QPixmap* combinedImage() const { return &m_image; }
    QPixmap combinedImageValue() const { return m_image; }
    int nSubImages() const { return m_nSubImages; }
    int nImageCategories() const { return m_nCategories; }
    bool usesPalleteBitmap() const { return m_palette; }
    bool tabbed() const { return m_tabbed; }
    QRect tabArea() const { return m_tabArea; }
    int getCurrentImageID() const { return m_current; }

public slots:
    void setCombinedImage(const QPixmap& image);
    void setnSubImages(int n);
    void setnImageCategories(int n);
    void setUsesPalleteBitmap(bool on);
    void setTabArea(const QRect& area) { m_tabArea = area; }
    void setTabbed(bool on) { m_tabbed = on; }
    int setCurrentImage(int index);
    void toggleImage();
    void toggleVisible();
    void updateDimensions();

signals:
    void indexChanged(int index);

protected:
    void adjustParams() { updateDimensions(); }
    bool event(QEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    // Frame counts below 1 are taken as 1 wherever they divide.
    int rows() const { return m_nSubImages < 1 ? 1 : m_nSubImages; }
    int columns() const { return m_nCategories < 1 ? 1 : m_nCategories; }

    QPixmap m_image;
    int m_current = 0;
    int m_nSubImages = 1;
    int m_nCategories = 1;
    bool m_palette = false;
    bool m_tabbed = false;
    QRect m_tabArea;
};
