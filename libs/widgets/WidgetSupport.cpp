/*
 * Serves the controls with stateless steps: finding the editor window to focus, cutting and
 * painting pictures, and working out values. For a bound control the proxy's address parts go to
 * its memory API, which answers with the value. Typed numbers take one of two routes, the memory
 * API's table or plain scaling with a clamp, and both leave the output untouched when they return
 * false.
 */
#include "WidgetSupport.h"

#include <IEditorExtensions.h>
#include <TMemProxy.h>

#include <QDataStream>
#include <QPainter>
#include <QWidget>

#include <cmath>

namespace NS_WidgetSupport {

void focusEditorWindow(QWidget* widget)
{
    // The search starts at the parent, so a widget that is itself an editor window passes the
    // focus to an enclosing one.
    for (QWidget* w = widget ? widget->parentWidget() : nullptr; w; w = w->parentWidget()) {
        if (dynamic_cast<IEditorExtensions*>(w)) {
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
    // Integer division drops leftover pixels: 65 x 310 in 2 columns and 31 rows gives frames of 32
    // x 10, and row 3 starts at y = 30.
    const int w = image.width() / columns;
    const int h = image.height() / rows;
    return image.copy(0, row * h, w, h);
}

int valueForOperation(TMemProxy& proxy, const quint8* data, int operation)
{
    IMemAPI* api = proxy.memAPI();
    const int h = proxy.high();
    const int l = proxy.low();
    const int m = proxy.middle();
    int v = api->MAPI_getValue(h, l, m, 0, nullptr);
    // The stream operations hand their stream over as the data pointer.
    auto* stream = reinterpret_cast<QDataStream*>(const_cast<quint8*>(data));
    switch (operation) {
    case 1:
        v = api->MAPI_defaultValue(h, l, m, false, nullptr);
        break;
    case 2:
        if (stream) {
            TParamInfoReader reader(stream);
            if (api->MAPI_paramInfo(h, l, reader.middle(), nullptr))
                v = reader.value();
        }
        break;
    case 3:
        TParamInfoWriter(proxy, v, stream, -1);
        break;
    case 4: {
        int status = 0;
        v = api->MAPI_defaultValue(h, l, m, true, &status);
        // The alternative default counts only while the status stays 0.
        if (status != 0)
            v = api->MAPI_defaultValue(h, l, m, false, nullptr);
        break;
    }
    default:
        break;
    }
    return v;
}

bool typedValue(TMemProxy& proxy, int tableId, double number, int* value)
{
    if (!proxy.isBound() || std::isnan(number))
        return false;
    IMemAPI* api = proxy.memAPI();
    *value = api->MAPI_reserved63(tableId, static_cast<float>(number), nullptr);
    if (proxy.isUndoEnable())
        api->MAPI_save4undo(&proxy);
    return true;
}

bool typedInRange(double number, double factor, int minimum, int maximum, int* value)
{
    const double scaled = factor * number;
    if (std::isnan(scaled))
        return false;
    // The ends are tested before the cast, since converting a double outside int's range is
    // undefined. With factor 10 and range 0 to 127, 2.57 becomes 25 and 20 becomes 127.
    if (scaled <= minimum)
        *value = minimum;
    else if (scaled >= maximum)
        *value = maximum;
    else
        *value = static_cast<int>(std::trunc(scaled));
    return true;
}

QPixmap paintedPicture(const QWidget* widget, const std::function<void(QPainter&)>& paint)
{
    QPixmap picture(widget->size());
    picture.fill(widget->palette().color(widget->backgroundRole()));
    QPainter p(&picture);
    paint(p);
    return picture;
}

} // namespace NS_WidgetSupport
