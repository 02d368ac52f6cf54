#pragma once

// The interface of every editor window an add-on creates. The server
// reaches the window's private data through IPersistPrivateData by a
// dynamic_cast of the window, across libraries: these classes are exported
// so their type information is one in the whole process.

#include <com/com.h>
#include <corliss_export.h>

class IGenericEditorPluginInterface;
class IMemAPI;
class QVariant;

class CORLISS_EXPORT IPersistPrivateData {
public:
    // The window's own data for the saved window state.
    virtual HRESULT getPrivateData(QVariant* out) = 0;
    // Given back after the window was reopened from that state.
    virtual HRESULT setPrivateData(const QVariant& data) = 0;

protected:
    ~IPersistPrivateData() = default;
};

class CORLISS_EXPORT IEditorExtensionsBase : public IPersistPrivateData {
public:
    // The window's chance, right after it is made, to bind its controls and
    // connect its signals.
    virtual HRESULT setMemAPI(IMemAPI* memAPI) = 0;
    // Runs a command window before it is deleted.
    virtual HRESULT execute() { return E_NOTIMPL; }

protected:
    ~IEditorExtensionsBase() = default;
};

class CORLISS_EXPORT IEditorExtensions : public IEditorExtensionsBase {
public:
    // The owning add-on, without a new reference; E_FAIL when none.
    virtual HRESULT plugin(IGenericEditorPluginInterface** out) = 0;

protected:
    ~IEditorExtensions() = default;
};
