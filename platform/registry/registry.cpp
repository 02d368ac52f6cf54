#include "registry.h"

#include <QDir>
#include <QMutex>
#include <QMutexLocker>
#include <QSettings>
#include <QStandardPaths>
#include <QUrl>

namespace {

QMutex& lock()
{
    static QMutex m;
    return m;
}

QString& overridePath()
{
    static QString p;
    return p;
}

const QString kDefaultName = QStringLiteral("@Default");

// QSettings separates groups with '/', the registry with '\'. Characters
// QSettings treats specially inside a name are escaped, so any key text
// survives the round trip.
QString group(const QString& key)
{
    QStringList parts;
    for (const QString& p : key.split(QLatin1Char('\\'), Qt::SkipEmptyParts))
        parts << QString::fromLatin1(QUrl::toPercentEncoding(p));
    return parts.join(QLatin1Char('/'));
}

QString valueKey(const QString& key, const QString& name)
{
    const QString n = name.isEmpty() ? kDefaultName : QString::fromLatin1(QUrl::toPercentEncoding(name));
    const QString g = group(key);
    return g.isEmpty() ? n : g + QLatin1Char('/') + n;
}

} // namespace


namespace Registry {

QString filePath()
{
    QMutexLocker guard(&lock());
    if (!overridePath().isEmpty())
        return overridePath();
    const QByteArray env = qgetenv("CORLISS_REGISTRY_FILE");
    if (!env.isEmpty())
        return QString::fromLocal8Bit(env);
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
        .filePath(QStringLiteral("corliss/registry.ini"));
}

void setFilePath(const QString& path)
{
    QMutexLocker guard(&lock());
    overridePath() = path;
}

bool setValue(const QString& key, const QString& name, const QVariant& value)
{
    QSettings s(filePath(), QSettings::IniFormat);
    QMutexLocker guard(&lock());
    s.setValue(valueKey(key, name), value);
    s.sync();
    return s.status() == QSettings::NoError;
}

QVariant value(const QString& key, const QString& name, const QVariant& fallback)
{
    QSettings s(filePath(), QSettings::IniFormat);
    QMutexLocker guard(&lock());
    return s.value(valueKey(key, name), fallback);
}

bool keyExists(const QString& key)
{
    QSettings s(filePath(), QSettings::IniFormat);
    QMutexLocker guard(&lock());
    s.beginGroup(group(key));
    return !s.allKeys().isEmpty();
}

bool removeKey(const QString& key)
{
    QSettings s(filePath(), QSettings::IniFormat);
    QMutexLocker guard(&lock());
    s.remove(group(key));
    s.sync();
    return s.status() == QSettings::NoError;
}

static QStringList decoded(const QStringList& names)
{
    QStringList out;
    for (const QString& n : names)
        out << (n == kDefaultName ? QString() : QUrl::fromPercentEncoding(n.toLatin1()));
    return out;
}

QStringList subKeys(const QString& key)
{
    QSettings s(filePath(), QSettings::IniFormat);
    QMutexLocker guard(&lock());
    s.beginGroup(group(key));
    return decoded(s.childGroups());
}

QStringList valueNames(const QString& key)
{
    QSettings s(filePath(), QSettings::IniFormat);
    QMutexLocker guard(&lock());
    s.beginGroup(group(key));
    return decoded(s.childKeys());
}

} // namespace Registry
