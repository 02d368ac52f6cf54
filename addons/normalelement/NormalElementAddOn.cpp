/*
 * Makes the element window available as an editor plug-in. The add-on object describes its
 * editors, creates a window for a requested number and hands out that window's extension
 * interface. Each window then receives its memory API through setMemAPI(), which starts the
 * binding, and opens the detail and wave-list editors through the client services it got from the
 * add-on. For that reason initialise() has to run before a window is created.
 */
#include "NormalElementAddOn.h"

#include <AddOnSupport.h>
#include <CDial.h>
#include <IClientServices.h>
#include <SharedSettings.h>
#include <corliss_export.h>

#include <QSettings>
#include <QString>

#include <new>

NormalElementIEditorExtensions::NormalElementIEditorExtensions(IClientServices* s, NormalElementAddOn* a,
                                                               QWidget* parent, const char* name,
                                                               Qt::WindowFlags flags)
    : NormalElement(parent, name, flags), services(s), addOn(a)
{
    // The override of detailButtonClicked() opens an editor and doesn't emit detailClick(), so
    // this connection can't call itself in a loop.
    connect(this, SIGNAL(detailClick()), this, SLOT(detailButtonClicked()));
    connect(this, SIGNAL(openWaveSelect(int)), this, SLOT(OnOpenWaveSelect(int)));
}

HRESULT NormalElementIEditorExtensions::getPrivateData(QVariant*)
{
    return 0;
}

HRESULT NormalElementIEditorExtensions::setPrivateData(const QVariant&)
{
    return 0;
}

HRESULT NormalElementIEditorExtensions::setMemAPI(IMemAPI* api)
{
    // Being given the same memory API again changes nothing and still reports success; only a
    // different one starts a new binding.
    if (api != memAPI()) {
        memoryAPI = api;
        connectMemAPI();
    }
    return 0;
}

HRESULT NormalElementIEditorExtensions::plugin(IGenericEditorPluginInterface** out)
{
    if (!out)
        return E_FAIL;
    *out = addOn;
    return addOn ? 0 : E_FAIL;
}

void NormalElementIEditorExtensions::detailButtonClicked()
{
    // The detail dialog of element n is editor n of its add-on.
    NS_AddOn::openEditor(services, GUID_DetailDialogsAddOn.toQUuid(), element());
}

void NormalElementIEditorExtensions::OnOpenWaveSelect(int element)
{
    // The wave lists of elements 1 to 4 are editors 42 to 45.
    NS_AddOn::openEditor(services, GUID_DialogsAddOn.toQUuid(), 41 + element);
}

NormalElementAddOn::NormalElementAddOn() = default;
NormalElementAddOn::~NormalElementAddOn() = default;

HRESULT NormalElementAddOn::initialise(IMemAPI*, IClientServices* s)
{
    services = s;
    QSettings settings(QSettings::UserScope, kSettingsOrganisation, kSettingsApplication);
    // The mode is set on the class, not on one dial. Only a stored 1 turns it on; 0, 2 or text
    // that is no number leaves it off.
    CDial::setVerticalMode(settings.value(kSettingsVerticalDials, kDefaultVerticalDials).toInt() == 1);
    return 0;
}

int NormalElementAddOn::editorCount(HRESULT* out)
{
    if (out)
        *out = 0;
    return kEditorCount;
}

TEditorDescriptor* NormalElementAddOn::editorDescriptor(int number, HRESULT* out)
{
    TEditorDescriptor* d = nullptr;
    // Numbers start at 1, so 0 and anything above the count give a null descriptor and E_FAIL.
    if (number >= 1 && number <= editorCount(nullptr)) {
        d = newEditorDescriptor(GUID_NormalElementAddOn);
        if (d) {
            d->title = new (std::nothrow) QString(QStringLiteral("Normal Element Editor"));
            d->order = TEditorDescriptor::kDefaultOrder;
            d->subOrder = TEditorDescriptor::kDefaultOrder;
            // A descriptor without its title is not handed out: it is freed and the request fails
            // as a whole.
            if (!d->title) {
                freeEditorDescriptor(d);
                d = nullptr;
            }
        }
    }
    if (out)
        *out = d ? 0 : E_FAIL;
    return d;
}

NormalElementIEditorExtensions* NormalElementAddOn::makeWindow()
{
    try {
        auto* w = new NormalElementIEditorExtensions(services, this);
        // Qt deletes the window when it is closed, so a pointer to it must not be used after that.
        w->setAttribute(Qt::WA_DeleteOnClose);
        return w;
    } catch (const std::bad_alloc&) {
        // Building the window makes many allocations; if one of them fails, the caller gets null
        // instead of an exception.
        return nullptr;
    }
}

QWidget* NormalElementAddOn::createEditor(int number, HRESULT* out)
{
    // The server reads the window, not this code: a null one ends its request.
    if (out)
        *out = 0;
    // The number is not checked: the server asks only for numbers the
    // descriptor accepted, and setElement ignores any other.
    NormalElementIEditorExtensions* w = makeWindow();
    if (w)
        w->setElement(number);
    return w;
}

IEditorExtensions* NormalElementAddOn::editorExtensions(QWidget* window, HRESULT* out)
{
    if (out)
        *out = 0;
    // A null window, or one of another class, gives a null result while the code in out stays 0,
    // so the caller has to test the pointer.
    auto* w = dynamic_cast<NormalElementIEditorExtensions*>(window);
    return w ? static_cast<IEditorExtensions*>(w) : nullptr;
}

CORLISS_EXTERN_C IGenericEditorPluginInterface* corliss_tlm_factory()
{
    // Running out of memory gives null here, so no bad_alloc from this allocation leaves through
    // the C interface.
    return new (std::nothrow) NormalElementAddOn;
}
