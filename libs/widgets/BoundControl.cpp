#include "BoundControl.h"

#include "NS_Utilities.h"
#include "WidgetSupport.h"

#include <TMemProxy.h>

namespace NS_WidgetSupport {

void registerSilently(TMemProxy& proxy)
{
    if (!proxy.isBound())
        return;
    TMemSilentHelper silent(proxy.silentCounter(), 0);
    proxy.memAPI()->MAPI_registerObserver(&proxy, proxy.observerKey(), nullptr);
}

bool processedValue(TMemProxy& proxy, QWidget* widget, const unsigned char* data, int operation, int* value,
                    const std::function<void()>& beforeRead)
{
    IMemAPI* api = proxy.memAPI();
    if (!proxy.memAPIReady() || !api)
        return false;
    if (!NS_Utilities::mainThreadRunning()) {
        MAPI_postObserverEvent(api, &proxy);
        return false;
    }
    proxy.setWidgetShowState(widget);
    // An unbound control keeps its own value.
    if (!proxy.isConnected())
        return false;
    if (beforeRead)
        beforeRead();
    *value = valueForOperation(proxy, data, operation == 4 ? 0 : operation);
    return true;
}

} // namespace NS_WidgetSupport
