// One run of a program that lists its MIDI ports: creates virtual devices of
// the names given, prints every port text with its identity, and ends the
// accessor (which stores new identities). The identity test runs it twice.

#include <UniIMIDIPortAccessor.h>
#include <VirtualMidiDevice.h>

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>
#include <memory>
#include <vector>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    std::vector<std::unique_ptr<VirtualMidiDevice>> devices;
    for (int i = 1; i < argc; ++i)
        devices.push_back(std::make_unique<VirtualMidiDevice>(QString::fromLocal8Bit(argv[i])));
    IMIDIPortAccessor* accessor =
        MIDIPortAccessor(QStringLiteral("Corliss Test"), QStringLiteral("CORLISS_TLM Halvar Editor"));
    if (!accessor)
        return 1;
    QStringList lines;
    for (bool output : {false, true}) {
        const TSystemMIDIMap table = accessor->plugs(output);
        for (auto it = table.constBegin(); it != table.constEnd(); ++it)
            lines.append(it.value() + QLatin1Char('=') + it.key().toString());
    }
    lines.sort();
    for (const QString& line : lines)
        std::printf("%s\n", qPrintable(line));
    accessor->Release();
    return 0;
}
