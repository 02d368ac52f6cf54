#include "UniIMIDIPortAccessor.h"

#include <winmm_midi.h>

#include <QSettings>

#include <new>

namespace {

const char* const kInputNames = "/preferences/SystemPorts/Input/portNames";
const char* const kInputIds = "/preferences/SystemPorts/Input/portIds";
const char* const kOutputNames = "/preferences/SystemPorts/Output/portNames";
const char* const kOutputIds = "/preferences/SystemPorts/Output/portIds";

// A guard against a device source that never stops answering empty names.
constexpr int kMaxDevices = 1024;

QString nameField(const QString& portText)
{
    return portText.section(QLatin1Char(';'), 1, 1);
}

} // namespace

UniIMIDIPortAccessor::UniIMIDIPortAccessor(const QString& organisation, const QString& application)
    : m_organisation(organisation), m_application(application)
{
}

UniIMIDIPortAccessor::~UniIMIDIPortAccessor() = default;

void UniIMIDIPortAccessor::init()
{
    initDirection(false);
    initDirection(true);
}

void UniIMIDIPortAccessor::initDirection(bool output)
{
    QSettings settings(QSettings::UserScope, m_organisation, m_application);
    const QStringList names = settings.value(QLatin1String(output ? kOutputNames : kInputNames)).toStringList();
    const QStringList ids = settings.value(QLatin1String(output ? kOutputIds : kInputIds)).toStringList();
    TSystemMIDIMap& table = output ? m_outputs : m_inputs;

    // A device with an empty name is left out; the walk goes on past it so
    // that the devices after it are still listed.
    const int count = deviceCount(output);
    int skipped = 0;
    for (int d = 0; d < count + skipped && d < kMaxDevices; ++d) {
        const QString name = deviceName(d, output);
        if (name.isEmpty()) {
            if (d > 0)
                ++skipped;
            continue;
        }
        const QString text = QStringLiteral("%1%2%3").arg(d + 1).arg(QLatin1Char(';')).arg(name);
        QUuid id;
        const qsizetype k = names.indexOf(text);
        if (k >= 0 && k < ids.size())
            id = QUuid::fromString(ids.at(k));
        // A damaged or missing stored identity is made anew.
        if (id.isNull())
            id = QUuid::createUuid();
        table.insert(id, text);
    }
}

void UniIMIDIPortAccessor::storeDirection(bool output)
{
    QSettings settings(QSettings::UserScope, m_organisation, m_application);
    const QLatin1String namesKey(output ? kOutputNames : kInputNames);
    const QLatin1String idsKey(output ? kOutputIds : kInputIds);
    QStringList names = settings.value(namesKey).toStringList();
    QStringList ids = settings.value(idsKey).toStringList();
    const TSystemMIDIMap& table = output ? m_outputs : m_inputs;
    bool changed = false;
    for (auto it = table.constBegin(); it != table.constEnd(); ++it) {
        const QString idText = it.key().toString();
        if (ids.contains(idText, Qt::CaseInsensitive))
            continue;
        names.append(it.value());
        ids.append(idText);
        changed = true;
    }
    if (changed) {
        settings.setValue(namesKey, names);
        settings.setValue(idsKey, ids);
    }
}

void UniIMIDIPortAccessor::Release()
{
    storeDirection(false);
    storeDirection(true);
    delete this;
}

QUuid UniIMIDIPortAccessor::portIdentity(const QString& name, bool)
{
    for (const TSystemMIDIMap* table : {&m_inputs, &m_outputs}) {
        for (auto it = table->constBegin(); it != table->constEnd(); ++it)
            if (nameField(it.value()) == name)
                return it.key();
    }
    return QUuid();
}

QString UniIMIDIPortAccessor::portName(const QUuid& id)
{
    auto in = m_inputs.constFind(id);
    if (in != m_inputs.constEnd())
        return in.value();
    auto out = m_outputs.constFind(id);
    if (out != m_outputs.constEnd())
        return out.value();
    return QStringLiteral("<unknown port name>");
}

int UniIMIDIPortAccessor::numberOfPlugs(bool output)
{
    return static_cast<int>((output ? m_outputs : m_inputs).size());
}

TSystemMIDIMap UniIMIDIPortAccessor::plugs(bool output)
{
    return output ? m_outputs : m_inputs;
}

QString WinIMIDIPortAccessor::deviceName(int device, bool output)
{
    if (device < 0)
        return QString();
    QString name;
    if (output) {
        MIDIOUTCAPSW caps{};
        if (midiOutGetDevCapsW(static_cast<UINT_PTR>(device), &caps, sizeof(caps)) != MMSYSERR_NOERROR)
            return QString();
        name = QString::fromUtf16(caps.szPname);
    } else {
        MIDIINCAPSW caps{};
        if (midiInGetDevCapsW(static_cast<UINT_PTR>(device), &caps, sizeof(caps)) != MMSYSERR_NOERROR)
            return QString();
        name = QString::fromUtf16(caps.szPname);
    }
    if (!name.isEmpty())
        name += QLatin1String(output ? "<[Out]>" : "<[Inp]>");
    return name;
}

int WinIMIDIPortAccessor::deviceCount(bool output)
{
    const int n = static_cast<int>(output ? midiOutGetNumDevs() : midiInGetNumDevs());
    int empty = 0;
    for (int d = 1; d < n; ++d)
        if (deviceName(d, output).isEmpty())
            ++empty;
    return n - empty;
}

IMIDIPortAccessor* MIDIPortAccessor(const QString& organisation, const QString& application)
{
    auto* accessor = new (std::nothrow) WinIMIDIPortAccessor(organisation, application);
    if (accessor)
        accessor->init();
    return accessor;
}
