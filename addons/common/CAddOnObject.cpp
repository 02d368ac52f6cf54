#include "CAddOnObject.h"

#include <QKeySequence>
#include <QWidget>

#include <new>

namespace {

// The count that follows an outer object's interface pointer: the layout
// every object of this family shares.
ULONG outerCount(IUnknown* outer)
{
    const auto* words = reinterpret_cast<const unsigned char*>(outer) + sizeof(void*);
    return *reinterpret_cast<const uint32_t*>(words);
}

} // namespace

CAddOnObject::CAddOnObject() = default;
CAddOnObject::~CAddOnObject() = default;

HRESULT CAddOnObject::ownQuery(CAddOnObject* self, const IID& iid, void** out)
{
    if (!out)
        return E_POINTER;
    if (iid == IID_IUnknown || iid == IID_IGenericEditorPluginInterface) {
        self->AddRef();
        *out = static_cast<IGenericEditorPluginInterface*>(self);
        return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
}

HRESULT CAddOnObject::QueryInterface(const IID& iid, void** out)
{
    if (m_outer)
        return m_outer->QueryInterface(iid, out);
    return m_query(this, iid, out);
}

ULONG CAddOnObject::AddRef()
{
    if (m_outer)
        return m_outer->AddRef();
    return ++m_refCount;
}

ULONG CAddOnObject::Release()
{
    if (m_outer && outerCount(m_outer) > 0)
        return m_outer->Release();
    const ULONG count = --m_refCount;
    if (count == 0)
        delete this;
    return count;
}

HRESULT CAddOnObject::freeEditorDescriptor(TEditorDescriptor* d)
{
    if (!d)
        return E_FAIL;
    delete d->title;
    d->title = nullptr;
    delete d->accelerator;
    d->accelerator = nullptr;
    delete d->menuPath;
    d->menuPath = nullptr;
    delete d;
    return S_OK;
}

IEditorExtensions* CAddOnObject::editorExtensions(QWidget* window, HRESULT* out)
{
    if (out)
        *out = S_OK;
    return dynamic_cast<IEditorExtensions*>(window);
}

TEditorDescriptor* newEditorDescriptor(const GUID& addOnId)
{
    auto* d = new (std::nothrow) TEditorDescriptor;
    if (d)
        d->addOnId = addOnId;
    return d;
}
