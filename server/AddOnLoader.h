#pragma once

// Finds the editor add-ons: every shared library in a folder and its
// subfolders that exports the add-on factory and whose factory returns a
// plug-in object. Libraries without the export, or whose factory returns
// null, are unloaded again.

#include <TAddOnDescriptor.h>
#include <corliss_export.h>

#include <QList>
#include <QString>

namespace AddOnLoader {

// The file-name ending of a loadable library on this platform.
CORLISS_EXPORT QString librarySuffix();

// The add-ons of `folder`, in listing order (names ignoring case, a
// subfolder's entries where the subfolder falls). The caller owns the
// records.
CORLISS_EXPORT QList<TAddOnDescriptor*> loadFolder(const QString& folder);

} // namespace AddOnLoader
