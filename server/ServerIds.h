#pragma once

// The class ids the component server serves and the names it registers.

#include <V_GUID.h>

// {28EFD41C-40C0-48C4-AF8C-30B827B509EB}
inline const V_GUID CLSID_GenericEditor(0x28EFD41C, 0x40C0, 0x48C4, 0xAF, 0x8C, 0x30, 0xB8, 0x27, 0xB5, 0x09, 0xEB);
// {CBFB06C1-9CBA-4A9F-9452-CE0A5D239737}
inline const V_GUID CLSID_GenericEditorPropertyPage(0xCBFB06C1, 0x9CBA, 0x4A9F, 0x94, 0x52, 0xCE, 0x0A, 0x5D, 0x23,
                                                    0x97, 0x37);

// The product name the component shows and registers.
inline constexpr const char* kProductName = "Corliss (Voice)";

// The host's list of plug-ins, one subkey per class id.
inline constexpr const char* kHostPluginsKey = "HKEY_LOCAL_MACHINE\\Software\\Velmor\\KIVO\\Plugins";
inline constexpr const char* kHostPluginTypeValue = "KIVO_KEY_TYPE";
inline constexpr const char* kHostPluginNameValue = "KIVO_KEY_PLUGIN_NAME";
inline constexpr unsigned kHostPluginType = 10818; // 0x2A42
