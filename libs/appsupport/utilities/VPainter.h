#pragma once

// A painter for flicker-free control painting: everything is drawn into an
// off-screen pixmap of the widget's size, which goes onto the widget in one
// step when the painter is destroyed. Used as a local in paint handlers.

#include <corliss_export.h>

#include <QPainter>
#include <QPixmap>

class QWidget;

namespace NS_Utilities {

class CORLISS_EXPORT VPainter : public QPainter
{
public:
    explicit VPainter(QWidget* target);
    virtual ~VPainter();

    VPainter(const VPainter&) = delete;
    VPainter& operator=(const VPainter&) = delete;

private:
    QWidget* m_target;
    QPixmap m_buffer;
};

} // namespace NS_Utilities
