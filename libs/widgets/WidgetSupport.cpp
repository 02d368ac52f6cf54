#include "WidgetSupport.h"

#if __has_include(<IEditorExtensions.h>)
#include <IEditorExtensions.h>
#define CORLISS_HAVE_EDITOR_EXTENSIONS 1
#endif
#include <TMemProxy.h>

#include <QWidget>

namespace NS_WidgetSupport {

void focusEditorWindow(QWidget* widget)
{
    for (QWidget* w = widget ? widget->parentWidget() : nullptr; w; w = w->parentWidget()) {
#ifdef CORLISS_HAVE_EDITOR_EXTENSIONS
        if (dynamic_cast<IEditorExtensions*>(w)) {
#else
        if (w->isWindow()) {
#endif
            w->setFocus();
            return;
        }
    }
}

int valueTextChannel(const TMemProxy& proxy)
{
    return proxy.middle() + proxy.channelBase();
}

QPixmap cutFrame(const QPixmap& image, int columns, int rows, int row)
{
    if (image.isNull() || columns <= 0 || rows <= 0 || row < 0 || row >= rows)
        return {};
    const int w = image.width() / columns;
    const int h = image.height() / rows;
    return image.copy(0, row * h, w, h);
}

} // namespace NS_WidgetSupport
