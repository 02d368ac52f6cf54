// Port identities over virtual devices: port texts, the stored identities,
// the port list and port naming.

#include "TransportTestSupport.h"

#include <TWinMIDI.h>
#include <UniIMIDIPortAccessor.h>
#include <VirtualMidiDevice.h>

#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

class PortAccessor : public ::testing::Test {
protected:
    void plug(std::initializer_list<const char*> names)
    {
        // The old devices go first: a second plug() replaces the set and its numbering starts at 1
        // again, instead of adding to what was there.
        devices.clear();
        for (const char* n : names)
            devices.push_back(std::make_unique<VirtualMidiDevice>(QString::fromUtf8(n)));
    }
    // Each test releases the accessor it gets here; the fixture keeps no pointer to it.
    IMIDIPortAccessor* open() { return MIDIPortAccessor(kOrganisation, kApplication); }

    // Built before a test body runs, so the QSettings that a test opens itself land in the
    // temporary folder too.
    IsolatedSettings settings;
    std::vector<std::unique_ptr<VirtualMidiDevice>> devices;
};

// The map is keyed by identity, so the texts come in the order of their identities, not of the
// devices. Callers sort them before comparing.
QStringList texts(IMIDIPortAccessor* a, bool output)
{
    return a->plugs(output).values();
}

TEST_F(PortAccessor, PortTextsCarryDeviceNumberAndDirection)
{
    plug({"Alpha", "Beta"});
    IMIDIPortAccessor* a = open();
    ASSERT_NE(a, nullptr);
    QStringList in = texts(a, false), out = texts(a, true);
    in.sort();
    out.sort();
    EXPECT_EQ(in, (QStringList{"1;Alpha<[Inp]>", "2;Beta<[Inp]>"}));
    EXPECT_EQ(out, (QStringList{"1;Alpha<[Out]>", "2;Beta<[Out]>"}));
    EXPECT_EQ(a->numberOfPlugs(false), 2);
    a->Release();
}

// The number in front is what tells the two texts apart. The map is keyed by identity, so a shared
// identity would leave one entry instead of two.
TEST_F(PortAccessor, TwoDevicesOfOneNameGetDistinctIdentities)
{
    plug({"USB MIDI", "USB MIDI"});
    IMIDIPortAccessor* a = open();
    const TSystemMIDIMap in = a->plugs(false);
    ASSERT_EQ(in.size(), 2);
    EXPECT_NE(in.firstKey(), in.lastKey());
    QStringList names = in.values();
    names.sort();
    EXPECT_EQ(names, (QStringList{"1;USB MIDI<[Inp]>", "2;USB MIDI<[Inp]>"}));
    // The name alone finds one of them; without the suffix it finds none.
    EXPECT_TRUE(in.contains(a->portIdentity("USB MIDI<[Inp]>", false)));
    EXPECT_TRUE(a->portIdentity("USB MIDI", false).isNull());
    a->Release();
}

// One device has a separate identity for each direction. portIdentity() takes the text without its
// number, while portName() gives it back with the number in front.
TEST_F(PortAccessor, PortNameAndIdentityLookups)
{
    plug({"Alpha"});
    IMIDIPortAccessor* a = open();
    const QUuid in = a->portIdentity("Alpha<[Inp]>", false);
    const QUuid out = a->portIdentity("Alpha<[Out]>", true);
    EXPECT_FALSE(in.isNull());
    EXPECT_FALSE(out.isNull());
    EXPECT_NE(in, out);
    EXPECT_EQ(a->portName(in), "1;Alpha<[Inp]>");
    EXPECT_EQ(a->portName(out), "1;Alpha<[Out]>");
    // An identity that belongs to no port yields this fixed text, not an empty string.
    EXPECT_EQ(a->portName(QUuid::createUuid()), "<unknown port name>");
    a->Release();
}

// Two real runs of a program, sharing only the settings file.
TEST_F(PortAccessor, IdentitiesPersistAcrossTwoRuns)
{
    // Declared outside the lambda, so that the second run finds the settings the first one left.
    QTemporaryDir config;
    auto run = [&] {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The paths set by IsolatedSettings hold for this process alone; the child program is led
        // to its own temporary folder through its environment.
        env.insert("XDG_CONFIG_HOME", config.path());
        env.insert("CORLISS_MIDI_BACKEND", "none");
        p.setProcessEnvironment(env);
        // CORLISS_BIN_DIR must name the folder of the probe program. Without it the path starts at
        // the root, the program does not start and waitForFinished() answers false.
        p.start(qEnvironmentVariable("CORLISS_BIN_DIR") + "/transport_port_ids_probe",
                {"Corliss Synth", "Corliss Synth", "Keyboard"});
        EXPECT_TRUE(p.waitForFinished(20000));
        EXPECT_EQ(p.exitCode(), 0);
        return QString::fromUtf8(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    };
    const QStringList first = run();
    // Three devices, each listed once as input and once as output, make six lines. The probe sorts
    // them, so the two runs can be compared line by line.
    ASSERT_EQ(first.size(), 6);
    EXPECT_EQ(run(), first);
    for (const QString& line : first)
        EXPECT_FALSE(QUuid::fromString(line.section('=', 1)).isNull()) << qPrintable(line);
}

// An identity belongs to number and name together: "1;Beta" is a different port from "2;Beta", and
// each gets its own identity back when its text returns.
TEST_F(PortAccessor, RenumberedDeviceGetsNewIdentityAndOldOnesStay)
{
    plug({"Alpha", "Beta"});
    IMIDIPortAccessor* a = open();
    const QUuid alpha = a->portIdentity("Alpha<[Inp]>", false);
    const QUuid beta = a->portIdentity("Beta<[Inp]>", false);
    // Ending the accessor stores its new identities, so it comes before the next open() that has
    // to find them.
    a->Release();

    plug({"Beta"}); // Alpha unplugged: Beta is number 1 now
    a = open();
    const QUuid betaAt1 = a->portIdentity("Beta<[Inp]>", false);
    EXPECT_NE(betaAt1, beta);
    a->Release();

    plug({"Alpha", "Beta"});
    a = open();
    EXPECT_EQ(a->portIdentity("Alpha<[Inp]>", false), alpha);
    EXPECT_EQ(a->portIdentity("Beta<[Inp]>", false), beta);
    a->Release();

    QSettings s(QSettings::UserScope, kOrganisation, kApplication);
    const QStringList names = s.value("/preferences/SystemPorts/Input/portNames").toStringList();
    const QStringList ids = s.value("/preferences/SystemPorts/Input/portIds").toStringList();
    // Three input texts have been seen by now: "1;Alpha", "2;Beta" and "1;Beta". Entries stay when
    // their device is gone, which is how alpha and beta were found again above.
    EXPECT_EQ(names.size(), 3);
    EXPECT_EQ(ids.size(), 3);
    EXPECT_TRUE(ids.contains(betaAt1.toString()));
    // The two lists run in parallel: the name and the identity of a port stand at the same index.
    EXPECT_EQ(names.at(ids.indexOf(betaAt1.toString())), "1;Beta<[Inp]>");
}

TEST_F(PortAccessor, DamagedStoredIdentitiesAreMadeAnew)
{
    {
        // The inner scope ends this QSettings object, which writes the values out before the
        // accessor reads them.
        QSettings s(QSettings::UserScope, kOrganisation, kApplication);
        s.setValue("/preferences/SystemPorts/Input/portNames", QStringList{"1;Alpha<[Inp]>", "2;Beta<[Inp]>"});
        // One entry for two names: the identity for Alpha cannot be parsed and the one for Beta is
        // absent. Both ports must still be listed with an identity that is not null.
        s.setValue("/preferences/SystemPorts/Input/portIds", QStringList{"not a guid"});
    }
    plug({"Alpha", "Beta"});
    IMIDIPortAccessor* a = open();
    const TSystemMIDIMap in = a->plugs(false);
    EXPECT_EQ(in.size(), 2);
    for (auto it = in.constBegin(); it != in.constEnd(); ++it)
        EXPECT_FALSE(it.key().isNull());
    a->Release();
}

// The nameless device still uses up its number: Gamma is 3, not 2, so numbers in the list may have
// gaps.
TEST_F(PortAccessor, DeviceWithEmptyNameIsLeftOutAndTheRestListed)
{
    plug({"Alpha", "", "Gamma"});
    IMIDIPortAccessor* a = open();
    QStringList in = texts(a, false);
    in.sort();
    EXPECT_EQ(in, (QStringList{"1;Alpha<[Inp]>", "3;Gamma<[Inp]>"}));
    a->Release();
}

TEST_F(PortAccessor, PortListIsSortedAsTextAndFilledOnce)
{
    std::vector<std::unique_ptr<VirtualMidiDevice>> many;
    // Eleven ports, because text order and number order differ only once a number has two digits.
    for (int i = 1; i <= 11; ++i)
        many.push_back(std::make_unique<VirtualMidiDevice>(QStringLiteral("Port %1").arg(i)));
    IMIDIPortAccessor* a = open();

    TMIDIPortList list;
    TMIDITransport::MIDIPorts(a, true, &list);
    ASSERT_EQ(list.count, 11);
    std::vector<int> order;
    for (int i = 0; i < list.count; ++i) {
        const TMIDIPortEntry& e = list.entries[i];
        order.push_back(e.index);
        EXPECT_EQ(qstringFromOle(e.name), QStringLiteral("Port %1<[Out]>").arg(e.index));
        // The entry's index is the device number, and its name is the port text without that
        // number, so both lead back to the same identity.
        EXPECT_EQ(guidToQUuid(e.id), a->portIdentity(QStringLiteral("Port %1<[Out]>").arg(e.index), true));
    }
    // Plain text order: "10;" comes before "1;P" ('0' < ';') and before "2;".
    EXPECT_EQ(order, (std::vector<int>{10, 11, 1, 2, 3, 4, 5, 6, 7, 8, 9}));

    // A list that already has entries is left alone, even when the other direction is asked for:
    // the same array and count must remain.
    TMIDIPortEntry* before = list.entries;
    TMIDITransport::MIDIPorts(a, false, &list);
    EXPECT_EQ(list.entries, before);
    EXPECT_EQ(list.count, 11);

    // The caller owns the names and the array. The names go first, as the pointers to them are
    // inside the array.
    for (int i = 0; i < list.count; ++i)
        CoTaskMemFree(list.entries[i].name);
    CoTaskMemFree(list.entries);

    // A null accessor is accepted and leaves the list empty.
    TMIDIPortList none;
    TMIDITransport::MIDIPorts(nullptr, true, &none);
    EXPECT_EQ(none.count, 0);
    a->Release();
}

TEST_F(PortAccessor, TransportNamesPortsThroughItsAccessor)
{
    plug({"Alpha", "Beta"});
    IMIDIPortAccessor* a = open();
    TMIDITransport* t = MIDITransportInstance(a);
    ASSERT_NE(t, nullptr);
    const QUuid betaIn = a->portIdentity("Beta<[Inp]>", false);
    const QUuid betaOut = a->portIdentity("Beta<[Out]>", true);

    EXPECT_EQ(t->numberOfInputs(), 2);
    EXPECT_EQ(t->numberOfOutputs(), 2);
    // The friendly name drops both the number and the direction suffix: "2;Beta<[Inp]>" becomes
    // "Beta". An unknown identity comes back as its own text.
    EXPECT_EQ(t->friendlyName(betaIn), "Beta");
    EXPECT_EQ(t->friendlyName(betaOut), "Beta");
    const QUuid unknown = QUuid::createUuid();
    EXPECT_EQ(t->friendlyName(unknown), unknown.toString());
    EXPECT_EQ(t->getInpDescriptorPort(betaIn), 2);
    EXPECT_EQ(t->getOutDescriptorPort(betaOut), 2);
    // Lookups keep to their direction: the output identity is not found among the inputs. Device
    // numbers start at 1, so 0 stands for no port.
    EXPECT_EQ(t->getInpDescriptorPort(betaOut), 0);
    EXPECT_EQ(t->getInpPortDescriptor(2), betaIn);
    EXPECT_EQ(t->getOutPortDescriptor(2), betaOut);
    EXPECT_TRUE(t->getInpPortDescriptor(3).isNull());

    EXPECT_EQ(t->Release(), 0);
    a->Release();
}

} // namespace
