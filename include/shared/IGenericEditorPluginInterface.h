#pragma once

// The contract between the component server and an add-on library: its
// exported corliss_tlm_factory hands over a new plug-in object whose one
// reference the server keeps. Each `out` is an optional HRESULT; the server
// passes null.

#include "IClientServices.h"
#include "IEditorExtensions.h"
#include "TEditorDescriptor.h"

#include <com/com.h>
#include <corliss_export.h>

class IMemAPI;
class QWidget;

// {6E5CB24E-A0BB-400D-9B75-042334A0C76A}
constexpr IID IID_IGenericEditorPluginInterface = {
    0x6E5CB24E, 0xA0BB, 0x400D, {0x9B, 0x75, 0x04, 0x23, 0x34, 0xA0, 0xC7, 0x6A}};

class CORLISS_EXPORT IGenericEditorPluginInterfaceBase : public IUnknown {
protected:
    ~IGenericEditorPluginInterfaceBase() = default;
};

class CORLISS_EXPORT IGenericEditorPluginInterface : public IGenericEditorPluginInterfaceBase {
public:
    // Once per add-on, after the server has its memory API.
    virtual HRESULT initialise(IMemAPI* memAPI, IClientServices* services) = 0;
    // Never called; answers 0.
    virtual HRESULT reserved() = 0;
    // 0: menus built; 1: the server's window left the host; 2: saved
    // windows reopened.
    virtual HRESULT notify(int event) = 0;
    // Editors are numbered 1 to this count.
    virtual int editorCount(HRESULT* out) = 0;
    virtual TEditorDescriptor* editorDescriptor(int number, HRESULT* out) = 0;
    // For menus, the saved window state and requests with Control held.
    virtual TEditorDescriptor* alternateEditorDescriptor(int number, HRESULT* out) = 0;
    virtual HRESULT freeEditorDescriptor(TEditorDescriptor* descriptor) = 0;
    // A new top-level window that implements IEditorExtensions, or null.
    virtual QWidget* createEditor(int number, HRESULT* out) = 0;
    virtual IEditorExtensions* editorExtensions(QWidget* window, HRESULT* out) = 0;
    virtual HRESULT editorOpened(QWidget* window, unsigned int userData) = 0;
    virtual ~IGenericEditorPluginInterface() = default;
};

// The export every add-on has, with C linkage.
#define CORLISS_ADDON_FACTORY_NAME "corliss_tlm_factory"
typedef IGenericEditorPluginInterface* (*CorlissAddOnFactory)();

// Notification events of IGenericEditorPluginInterface::notify.
enum TAddOnEvent : int { AddOnMenusBuilt = 0, AddOnWindowRemoved = 1, AddOnWindowsReopened = 2 };
