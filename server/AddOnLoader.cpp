#include "AddOnLoader.h"

#include <NS_Utilities.h>

#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <QMutex>
#include <QSet>

namespace {

// The add-on files that a component of this process took. They are never
// unloaded (see TAddOnDescriptor), and a later look at the same file must
// not unload it either: Qt shares one handle per file, so unloading through
// any QLibrary takes the code from under every component that uses it.
QMutex g_takenLock;
QSet<QString> g_taken;

QString keyOf(const QLibrary& lib)
{
    const QString canonical = QFileInfo(lib.fileName()).canonicalFilePath();
    return canonical.isEmpty() ? lib.fileName() : canonical;
}

void take(const QLibrary& lib)
{
    QMutexLocker guard(&g_takenLock);
    g_taken.insert(keyOf(lib));
}

// A library that is no add-on goes again, unless it is one after all for
// another component.
void refuse(QLibrary* lib)
{
    {
        QMutexLocker guard(&g_takenLock);
        if (!g_taken.contains(keyOf(*lib)))
            lib->unload();
    }
    delete lib;
}

} // namespace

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
        // Loaded through this handle, so that refusing the file unloads what
        // this look loaded.
        auto factory = lib->load()
            ? reinterpret_cast<CorlissAddOnFactory>(lib->resolve(CORLISS_ADDON_FACTORY_NAME))
            : nullptr;
        IGenericEditorPluginInterface* plugin = factory ? factory() : nullptr;
        if (!plugin) {
            refuse(lib);
            continue;
        }
        take(*lib);
        addOns.append(new TAddOnDescriptor(lib, plugin, QDir(QFileInfo(path).absolutePath())));
    }
    return addOns;
}

} // namespace AddOnLoader
