#pragma once

// The component server's record of one loaded add-on. Deleting it releases
// the plug-in object once; the library that holds its code stays loaded.

#include "IGenericEditorPluginInterface.h"

#include <QDir>
#include <QLibrary>
#include <QString>
#include <QUuid>

struct TAddOnDescriptor {
    // Null after loading; the add-on's descriptors set it while the menus
    // are built.
    QUuid id;
    QLibrary* library = nullptr;
    IGenericEditorPluginInterface* plugin = nullptr;
    // The folder that holds the add-on's file.
    QDir directory;

    TAddOnDescriptor(QLibrary* lib, IGenericEditorPluginInterface* p, const QDir& dir)
        : library(lib), plugin(p), directory(dir)
    {
    }
    ~TAddOnDescriptor()
    {
        if (plugin)
            plugin->Release();
        // The handle goes, the file stays mapped for the rest of the
        // process: Qt's caches keep strings and data of the add-on's (the
        // font cache the families its windows set), and Qt shares one
        // handle per file among all components of the process.
        delete library;
    }
    TAddOnDescriptor(const TAddOnDescriptor&) = delete;
    TAddOnDescriptor& operator=(const TAddOnDescriptor&) = delete;
};

// The key under which the server keeps an editor's window: "%1;%2" of the
// editor number and the add-on id as QUuid spells it (braced).
inline QString editorKey(int number, const QUuid& addOnId)
{
    return QStringLiteral("%1;%2").arg(number).arg(addOnId.toString());
}
