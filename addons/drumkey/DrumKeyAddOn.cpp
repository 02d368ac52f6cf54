/*
 * Publishes one editor to the server and makes its window on request. The services pointer stored
 * by initialise is handed to each window at construction, so initialise has to run before
 * createEditor. The memory API comes later through setMemAPI, which binds the form. The form's
 * three requests are signals that come back to slots of the same object, and each slot opens an
 * editor of another add-on by GUID and number.
 */
#include "DrumKeyAddOn.h"

#include <AddOnSupport.h>
#include <SharedSettings.h>
#include <corliss_export.h>

#include <QString>
#include <QUuid>

#include <new>

// The editors the window opens.
namespace {
constexpr int kDrumKeyWaveList = 38;
constexpr int kPartVoiceList = 17;
constexpr int kDrumKeyDetail = 28;
} // namespace

DrumKeyIEditorExtensions::DrumKeyIEditorExtensions(IClientServices* s, DrumKeyAddOn* a, QWidget* parent,
                                                   const char* name, Qt::WindowFlags flags)
    : DrumKey(parent, name, flags), services(s), addOn(a)
{
    // Signals of the base form are joined to slots of this class by text, looked up at run time: a
    // renamed slot still compiles, but its request then goes nowhere.
    connect(this, SIGNAL(openWaveSelect()), this, SLOT(OnOpenWaveSelect()));
    connect(this, SIGNAL(openVoiceSelect()), this, SLOT(OnOpenVoiceSelect()));
    connect(this, SIGNAL(detailClick()), this, SLOT(OnDetailButtonClicked()));
}

HRESULT DrumKeyIEditorExtensions::getPrivateData(QVariant*)
{
    return 0;
}

HRESULT DrumKeyIEditorExtensions::setPrivateData(const QVariant&)
{
    return 0;
}

HRESULT DrumKeyIEditorExtensions::setMemAPI(IMemAPI* api)
{
    // The same pointer again changes nothing, so a window is not bound twice. The new one is
    // stored before the two calls because the form reaches it through memAPI().
    if (api != memAPI()) {
        memoryAPI = api;
        connectMemAPI();
        initComboBoxesFromMemAPI();
    }
    return 0;
}

HRESULT DrumKeyIEditorExtensions::plugin(IGenericEditorPluginInterface** out)
{
    if (!out)
        return E_FAIL;
    *out = addOn;
    // Without an add-on the caller gets both a null pointer and E_FAIL.
    return addOn ? 0 : E_FAIL;
}

void DrumKeyIEditorExtensions::open(const QUuid& id, int number)
{
    NS_AddOn::openEditor(services, id, number);
}

void DrumKeyIEditorExtensions::OnOpenWaveSelect()
{
    open(GUID_DialogsAddOn.toQUuid(), kDrumKeyWaveList);
}

void DrumKeyIEditorExtensions::OnOpenVoiceSelect()
{
    open(GUID_DialogsAddOn.toQUuid(), kPartVoiceList);
}

void DrumKeyIEditorExtensions::OnDetailButtonClicked()
{
    open(GUID_DetailDialogsAddOn.toQUuid(), kDrumKeyDetail);
}

HRESULT DrumKeyAddOn::initialise(IMemAPI*, IClientServices* s)
{
    services = s;
    return 0;
}

int DrumKeyAddOn::editorCount(HRESULT* out)
{
    if (out)
        *out = 0;
    return 1;
}

TEditorDescriptor* DrumKeyAddOn::editorDescriptor(int number, HRESULT* out)
{
    TEditorDescriptor* d = nullptr;
    // Editors count from 1, matching editorCount: 1 yields a descriptor, while 0 or 2 leaves d
    // null and reports E_FAIL.
    if (number == 1) {
        d = newEditorDescriptor(GUID_DrumKeyAddOn);
        if (d) {
            d->title = new (std::nothrow) QString(QStringLiteral("Drum Key Editor"));
            d->order = TEditorDescriptor::kDefaultOrder;
            d->subOrder = TEditorDescriptor::kDefaultOrder;
            d->flags |= TEditorDescriptor::KeepOnClose;
            // A descriptor without its title is given back whole, so the caller receives a
            // complete one or null.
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

DrumKeyIEditorExtensions* DrumKeyAddOn::makeWindow()
{
    // Running out of memory becomes a null window here; other exceptions pass through.
    try {
        auto* w = new DrumKeyIEditorExtensions(services, this);
        w->setAttribute(Qt::WA_DeleteOnClose);
        return w;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

QWidget* DrumKeyAddOn::createEditor(int, HRESULT* out)
{
    // The server reads the window, not this code: a null one ends its request.
    if (out)
        *out = 0;
    return makeWindow();
}

IEditorExtensions* DrumKeyAddOn::editorExtensions(QWidget* window, HRESULT* out)
{
    if (out)
        *out = 0;
    // Null or a window of another class gives null. The static_cast matters because
    // IEditorExtensions is the second base, at another address than the widget.
    auto* editor = dynamic_cast<DrumKeyIEditorExtensions*>(window);
    return editor ? static_cast<IEditorExtensions*>(editor) : nullptr;
}

CORLISS_EXTERN_C IGenericEditorPluginInterface* corliss_tlm_factory()
{
    return new (std::nothrow) DrumKeyAddOn;
}
