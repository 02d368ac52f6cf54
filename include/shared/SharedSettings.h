#pragma once

// Settings names and add-on identifiers shared by every library. Each
// library that includes this gets its own, identical, copy of the constants.

#include <V_GUID.h>

#include <QString>

// The product identifier; it also prefixes the product's other identifiers.
const QString kProductId = QStringLiteral("CORLISS_TLM");

// Path of the one settings store that all libraries share.
const QString kSettingsOrganisation = QStringLiteral("corliss.example");
const QString kSettingsApplication = kProductId + QStringLiteral(" Halvar Editor");

// Keys (defaults in brackets).
const QString kSettingsConsoleID = QStringLiteral("ConsoleID");                       // int [0], device number
const QString kSettingsMidiCh = QStringLiteral("MidiCh");                             // int [0]
const QString kSettingsDumpTransmitInterval = QStringLiteral("DumpTransmitInterval"); // int [0], ms
const QString kSettingsInGuid = QStringLiteral("InGuid");                             // GUID text [null]
const QString kSettingsOutGuid = QStringLiteral("OutGuid");                           // GUID text [null]
const QString kSettingsInPort = QStringLiteral("InPort");                             // text
const QString kSettingsOutPort = QStringLiteral("OutPort");                           // text
const QString kSettingsInRGuid = QStringLiteral("InRGuid");                           // GUID text [null], remote
const QString kSettingsOutRGuid = QStringLiteral("OutRGuid");                         // GUID text [null], remote
const QString kSettingsInRPort = QStringLiteral("InRPort");                           // text, remote
const QString kSettingsOutRPort = QStringLiteral("OutRPort");                         // text, remote
const QString kSettingsVerticalDials = QStringLiteral("VerticalDials");               // int 0/1 [0]
const QString kSettingsVoiceSeachMode = QStringLiteral("VoiceSeachMode");             // int [1]

constexpr int kDefaultConsoleID = 0;
constexpr int kDefaultMidiCh = 0;
constexpr int kDefaultDumpTransmitInterval = 0;
constexpr int kDefaultVerticalDials = 0;
constexpr int kDefaultVoiceSeachMode = 1;

// Add-on identifiers: an editor opens another add-on's editor by its
// identifier and an editor number.
constexpr V_GUID GUID_DialogsAddOn(0x1ACA2154, 0x5EFA, 0x4154, 0x8C, 0xF4, 0x10, 0xA8, 0xB1, 0xB8, 0x72, 0x0F);
constexpr V_GUID GUID_VoiceLibraryAddOn(0xC982C1C9, 0xDF7D, 0x456E, 0x91, 0x47, 0xE7, 0xB6, 0x6A, 0x94, 0x17, 0x57);
constexpr V_GUID GUID_DrumKeyAddOn(0xE3D3AD7B, 0x79EA, 0x49DC, 0x8D, 0x0F, 0x5E, 0xA1, 0x76, 0x50, 0xC1, 0x9C);
constexpr V_GUID GUID_NormalElementAddOn(0x2FF2DEBB, 0xC7AD, 0x4FFB, 0xBA, 0xDC, 0xC3, 0x49, 0xEC, 0x40, 0x78, 0xA9);
constexpr V_GUID GUID_DetailDialogsAddOn(0xCD38DC80, 0x836E, 0x4644, 0x93, 0xC8, 0x61, 0xFC, 0x10, 0xC5, 0xF9, 0xC0);
constexpr V_GUID GUID_LFOAddOn(0x6E9FAE4D, 0x0CEE, 0x41E7, 0x9D, 0xAE, 0xEB, 0x76, 0x55, 0x0B, 0x2A, 0xA6);
constexpr V_GUID GUID_VoiceEditAddOn(0xB40856E5, 0x71F8, 0x40A5, 0x8B, 0x70, 0x91, 0x91, 0xDD, 0x69, 0xD0, 0xDC);
// A mixer add-on outside this system; the toolbar asks for its editor 1.
constexpr V_GUID GUID_MixerAddOn(0xFA5ACD17, 0x920E, 0x4385, 0xB8, 0xA7, 0x2A, 0xEB, 0xEE, 0x9F, 0xDD, 0x63);
