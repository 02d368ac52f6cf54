#include "AddOnLoader.h"

#include <NS_Utilities.h>

#include <QDir>
#include <QFileInfo>
#include <QLibrary>

namespace AddOnLoader {

QString librarySuffix()
{
    return QStringLiteral(".so");
}

QList<TAddOnDescriptor*> loadFolder(const QString& folder)
{
    QList<TAddOnDescriptor*> addOns;
    QDir dir(folder);
    if (folder.isEmpty() || !dir.exists())
        return addOns;
    dir.setSorting(QDir::Name | QDir::IgnoreCase);
    QStringList files;
    NS_Utilities::enumDirectory(dir, files, true);

    const QString suffix = librarySuffix();
    for (const QString& path : files) {
        if (!path.right(suffix.size()).toLower().endsWith(suffix))
            continue;
        auto* lib = new QLibrary(path);
        auto factory = reinterpret_cast<CorlissAddOnFactory>(lib->resolve(CORLISS_ADDON_FACTORY_NAME));
        IGenericEditorPluginInterface* plugin = factory ? factory() : nullptr;
        if (!plugin) {
            lib->unload();
            delete lib;
            continue;
        }
        addOns.append(new TAddOnDescriptor(lib, plugin, QDir(QFileInfo(path).absolutePath())));
    }
    return addOns;
}

} // namespace AddOnLoader
