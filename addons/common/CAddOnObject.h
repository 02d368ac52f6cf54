#pragma once

// The plug-in object every editor add-on returns from its factory. The
// reference counting, interface query and descriptor release are the same
// in every add-on; an add-on derives from this class and implements the
// editor operations. Compiled into each add-on, never exported.

#include <IGenericEditorPluginInterface.h>

#include <QString>

#include <atomic>

class IClientServices;

class CAddOnObject : public IGenericEditorPluginInterface {
public:
    // The object's own identity test, which never forwards to an outer
    // object: an aggregating object would call it to reach this interface.
    using QueryFunction = HRESULT (*)(CAddOnObject* self, const IID& iid, void** out);

    CAddOnObject();
    ~CAddOnObject() override;

    HRESULT QueryInterface(const IID& iid, void** out) override;
    ULONG AddRef() override;
    ULONG Release() override;

    HRESULT reserved() override { return 0; }
    TEditorDescriptor* alternateEditorDescriptor(int number, HRESULT* out) override
    {
        return editorDescriptor(number, out);
    }
    HRESULT freeEditorDescriptor(TEditorDescriptor* descriptor) override;
    // The window's IEditorExtensions found at run time; null for a window
    // of another kind.
    IEditorExtensions* editorExtensions(QWidget* window, HRESULT* out) override;
    HRESULT editorOpened(QWidget* window, unsigned int userData) override { return E_NOTIMPL; }

    // Aggregation is not used by any component; the hook is kept so an
    // outer object with the same layout (interface, then a 32-bit count)
    // could be set.
    void setOuter(IUnknown* outer) { m_outer = outer; }
    IUnknown* outer() const { return m_outer; }
    ULONG referenceCount() const { return m_refCount.load(); }

    static HRESULT ownQuery(CAddOnObject* self, const IID& iid, void** out);

protected:
    std::atomic<ULONG> m_refCount{1};
    IUnknown* m_outer = nullptr;
    QueryFunction m_query = &CAddOnObject::ownQuery;
};

// A descriptor record with every field at the value add-ons start from.
TEditorDescriptor* newEditorDescriptor(const GUID& addOnId);
