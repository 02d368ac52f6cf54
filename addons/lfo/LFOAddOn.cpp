/*
 * Serves the host with the add-on's four editor windows, numbered from 1. initialise has to come
 * before createEditor, because the client services it stores are handed to each new window.
 * editorDescriptor describes an editor without creating it, and editorExtensions leads from a
 * finished window back to its extension interface. Created windows are remembered through
 * QPointer, which turns null once a window is deleted.
 */
#include "LFOAddOn.h"

#include "CommonLFOIEditorExtensions.h"
#include "CtrlSetForms.h"
#include "CtrlSet_ComLFO.h"
#include "userLFO.h"

#include <SharedSettings.h>
#include <TEditorDescriptor.h>
#include <corliss_export.h>

#include <QCoreApplication>
#include <QScrollArea>

#include <climits>
#include <new>

namespace {

// Indexed by editor number less 1, so the order has to follow TLFOEditorId: kUserLFO is 4 and
// reads entry 3.
const char* const kTitles[LFOAddOn::kEditorCount] = {"Common LFO", "Drum Control Set", "Plugin Control Set",
                                                     "User LFO"};

} // namespace

LFOAddOn::LFOAddOn()
{
    for (QPoint& p : windowPositions)
        p = QPoint(INT_MIN, INT_MIN);
}

LFOAddOn::~LFOAddOn() = default;

HRESULT LFOAddOn::initialise(IMemAPI*, IClientServices* clientServices)
{
    services = clientServices;
    return S_OK;
}

int LFOAddOn::editorCount(HRESULT* out)
{
    if (out)
        *out = S_OK;
    return kEditorCount;
}

TEditorDescriptor* LFOAddOn::editorDescriptor(int number, HRESULT* out)
{
    // The result pointer may be null, so each write to it is checked; success is set first and
    // replaced on failure.
    if (out)
        *out = S_OK;
    if (number < 1 || number > kEditorCount) {
        if (out)
            *out = E_FAIL;
        return nullptr;
    }
    TEditorDescriptor* d = newEditorDescriptor(GUID_LFOAddOn);
    if (!d) {
        if (out)
            *out = E_FAIL;
        return nullptr;
    }
    d->flags |= TEditorDescriptor::KeepOnClose;
    d->title = new QString(QCoreApplication::translate("@default", kTitles[number - 1]));
    // An empty path: the server makes no menu item.
    d->menuPath = new QString;
    d->order = 0;
    d->subOrder = 0;
    return d;
}

QWidget* LFOAddOn::createEditor(int number, HRESULT* out)
{
    if (out)
        *out = S_OK;
    const Qt::WindowFlags flags = Qt::Window;
    QWidget* w = nullptr;
    switch (number) {
    case kCommonLFO:
        w = new (std::nothrow) CommonLFOIEditorExtensions<CtrlSet_ComLFO>(this, nullptr, nullptr, flags, services);
        break;
    case kDrumControlSet:
        w = new (std::nothrow) CommonLFOIEditorExtensions<Drum_CtrlSet>(this, nullptr, nullptr, flags, services);
        break;
    case kPluginControlSet:
        w = new (std::nothrow) CommonLFOIEditorExtensions<Plugin_CtrlSet>(this, nullptr, nullptr, flags, services);
        break;
    case kUserLFO:
        w = new (std::nothrow) CommonLFOIEditorExtensions<userLFO>(this, nullptr, nullptr, flags, services);
        break;
    default:
        break;
    }
    // The code stays 0 either way: the server reads the window, and a null
    // one ends its request.
    if (!w)
        return nullptr;
    // Closed by the user it goes, unless the server keeps it (it does).
    w->setAttribute(Qt::WA_DeleteOnClose);
    // A second window for the same number takes the place of the first here, and editorWindow then
    // returns the newer one.
    editorWindows[number - 1] = w;
    return w;
}

IEditorExtensions* LFOAddOn::editorExtensions(QWidget* window, HRESULT* out)
{
    if (out)
        *out = S_OK;
    if (!window)
        return nullptr;
    // A scroll area holds its content as a child of its viewport, so the interface is looked for
    // on the first child; an empty viewport gives null.
    if (auto* scroll = qobject_cast<QAbstractScrollArea*>(window)) {
        QWidget* viewport = scroll->viewport();
        const QObjectList kids = viewport ? viewport->children() : QObjectList();
        return kids.isEmpty() ? nullptr : dynamic_cast<IEditorExtensions*>(kids.first());
    }
    // A window that does not implement the interface gives null.
    return dynamic_cast<IEditorExtensions*>(window);
}

QWidget* LFOAddOn::editorWindow(int number) const
{
    if (number < 1 || number > kEditorCount)
        return nullptr;
    return editorWindows[number - 1].data();
}

CORLISS_EXTERN_C IGenericEditorPluginInterface* corliss_tlm_factory()
{
    // Each call makes a new object, or returns null if memory runs out; nothing here keeps the
    // pointer.
    return new (std::nothrow) LFOAddOn;
}
