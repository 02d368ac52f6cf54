#pragma once

// The registry as the component's registration and the host read it, kept in
// an INI file. Keys are spelled as on the platform
// ("HKEY_CLASSES_ROOT\\CLSID\\{...}\\InprocServer32"); an empty value name is
// the key's default value. The file is CORLISS_REGISTRY_FILE when that is set
// (tests use a temporary one), otherwise "registry.ini" in the user's
// configuration folder.

#include <corliss_export.h>

#include <QString>
#include <QStringList>
#include <QVariant>

namespace Registry {

CORLISS_EXPORT QString filePath();
// Overrides the file for this process (empty: back to the default rule).
CORLISS_EXPORT void setFilePath(const QString& path);

CORLISS_EXPORT bool setValue(const QString& key, const QString& name, const QVariant& value);
inline bool setDefault(const QString& key, const QVariant& value) { return setValue(key, QString(), value); }
CORLISS_EXPORT QVariant value(const QString& key, const QString& name = QString(),
                              const QVariant& fallback = QVariant());
CORLISS_EXPORT bool keyExists(const QString& key);
// Removes the key with all its values and subkeys; true when it is gone.
CORLISS_EXPORT bool removeKey(const QString& key);
CORLISS_EXPORT QStringList subKeys(const QString& key);
CORLISS_EXPORT QStringList valueNames(const QString& key);

} // namespace Registry
