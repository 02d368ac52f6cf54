#pragma once

// The add-on's pictures, compiled in under its own resource prefix.

#include <QPixmap>
#include <QString>

inline QPixmap dialogsImage(const char* name)
{
    return QPixmap(QStringLiteral(":/corliss_dialogs/") + QLatin1String(name));
}
