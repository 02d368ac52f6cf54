#pragma once

// The binding steps that the pull-down menu, the radio button, the text
// slider and the popup share; not exported.

#include <functional>

class QWidget;
class TMemProxy;

namespace NS_WidgetSupport {

// Registers the proxy as the observer of its parameter, its silent counter
// raised meanwhile; nothing unless it is bound.
void registerSilently(TMemProxy& proxy);

// The first steps of `process` for a control that knows no alternative
// default: false when the memory API is not attached and ready, or when
// the call came off the GUI thread (it is then handed over to it);
// otherwise the widget is shown or hidden for its parameter, and, unless
// the control is unbound (false), `value` receives the value for the
// operation (operation 4 keeps the value). `beforeRead`, when given, runs
// just before the value is read (the text slider takes its range there).
bool processedValue(TMemProxy& proxy, QWidget* widget, const unsigned char* data, int operation, int* value,
                    const std::function<void()>& beforeRead = {});

} // namespace NS_WidgetSupport
