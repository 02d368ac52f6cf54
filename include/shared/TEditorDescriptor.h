#pragma once

// What an add-on tells the component server about one of its editors. The
// add-on that made a record frees it (freeEditorDescriptor), with the
// objects its pointers own; the server never frees one itself.

#include <com/com.h>

#include <cstdint>

class IGenericEditorPluginInterface;
class QKeySequence;
class QString;

struct TEditorDescriptor {
    enum Flags : uint16_t {
        // An open window with the same key is activated instead of a second one.
        SingleInstance = 0x001,
        // A separator precedes the menu item when its popup already has items.
        SeparatorBefore = 0x002,
        // Outside the workspace and the saved window state; without
        // ReturnHidden the window is a command: executed, then deleted.
        NotInWorkspace = 0x008,
        // No memory-API lock and no busy cursor around the opening.
        NoMemAPILock = 0x010,
        // With NotInWorkspace: handed back to the caller, not destroyed.
        ReturnHidden = 0x020,
        // Opened when all editors of an add-on are asked for (number 0).
        OpenWithAll = 0x040,
        // Tool window that stays on top (in the workspace only).
        ToolWindow = 0x080,
        // Closing hides the window instead of destroying it.
        KeepOnClose = 0x100,
        // The handler's other open editors are closed first.
        Exclusive = 0x200,
    };

    // Sort key an add-on uses when it has no reason for another.
    static constexpr uint16_t kDefaultOrder = 2100;

    GUID addOnId = GUID_NULL;
    // The add-on that creates this editor; null: the one that described it.
    IGenericEditorPluginInterface* handler = nullptr;
    // Handed to editorOpened; 0 stands for the editor number.
    uint32_t userData = 0;
    // Title of the window's message boxes; null: "Corliss (Voice)".
    QString* title = nullptr;
    QKeySequence* accelerator = nullptr;
    // Menu titles and the item text joined by "[/]"; null: no menu item.
    QString* menuPath = nullptr;
    uint16_t order = kDefaultOrder;
    uint16_t subOrder = kDefaultOrder;
    uint16_t flags = SingleInstance;
    char windowControlName[10] = {};
    int32_t windowControlId = 0;
    // Number passed to createEditor; below 1: the number asked for.
    int32_t editorNumber = 0;
    int32_t menuId = -1;
    int32_t itemId = -1;
};
