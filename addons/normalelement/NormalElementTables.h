#pragma once

// The element window's form as one table: its controls in construction
// order, and the lettering of its background beside them. The graphs are
// made by the form itself (NormalElement::init) at the positions of the
// kGraph* rectangles; their titles are Caption items here. The image
// generator letters the four backgrounds from this table.

#include <FormTable.h>

namespace NormalElementForm {

using FormTable::CaptionAt;
using FormTable::Item;
using FormTable::Kind;

constexpr int kWidth = 487;
constexpr int kHeight = 359;

// Resource prefix of the add-on's images.
inline constexpr const char* kImagePrefix = "/corliss_normalelement";
// Background of element n: "%1" is the element number.
inline constexpr const char* kBackgroundPattern = "halvar_normelt_bg_elt%1.png";

struct GraphRect {
    const char* name;
    int x, y, w, h;
};

// The graphs, children of the form above the frame.
inline constexpr GraphRect kGraphs[] = {
    {"note_vel_limit", 39, 177, 112, 51},  {"pitch_env_edit", 11, 272, 142, 74},
    {"filter_env_edit", 171, 272, 142, 74}, {"amp_env_edit", 332, 272, 142, 74},
    {"filter_edit", 171, 152, 142, 74},    {"eq_edit", 332, 152, 142, 74},
};

inline constexpr Item kItems[] = {
    {Kind::Frame, "MainFrame", nullptr, 0, 0, kWidth, kHeight, nullptr, "halvar_normelt_bg_elt1.png"},
    {Kind::Dial, "filterDial", "MainFrame", 258, 63, 26, 26, "FEkNormalElementLFO/kNrmElmLFOFModDepth", nullptr,
     "Filter", nullptr, CaptionAt::Above},
    {Kind::Dial, "amplitudeDial", "MainFrame", 341, 63, 26, 26, "FEkNormalElementLFO/kNrmElmLFOAModDepth", nullptr,
     "Amplitude", nullptr, CaptionAt::Above},
    // Its image "halvar_HLV_DETAIL.png" (3 frames) is given by the form:
    // the frame count must come first.
    {Kind::OnOffButton, "detailButton", "MainFrame", 436, 106, 40, 11, nullptr, nullptr, nullptr, "on"},
    {Kind::StateDisplay, "stateDisplayWidget1", "MainFrame", 381, 0, 2, 2},
    {Kind::Popup, "eqTypePulldown", "MainFrame", 409, 132, 65, 14, "FEkNormalElementEQ/kNrmElmEQType", nullptr, "Type",
     nullptr, CaptionAt::Left},
    {Kind::Dial, "pitchDial", "MainFrame", 176, 63, 26, 26, "FEkNormalElementLFO/kNrmElmLFOPModDepth", nullptr,
     "Pitch", nullptr, CaptionAt::Above},
    {Kind::TextSlider, "pitchDisplay", "MainFrame", 150, 69, 24, 13, "FEkNormalElementLFO/kNrmElmLFOPModDepth",
     nullptr, nullptr, "maxValue=127"},
    {Kind::TextSlider, "filterDisplay", "MainFrame", 232, 69, 24, 13, "FEkNormalElementLFO/kNrmElmLFOFModDepth",
     nullptr, nullptr, "maxValue=127"},
    {Kind::TextSlider, "amplitudeDisplay", "MainFrame", 314, 69, 24, 13, "FEkNormalElementLFO/kNrmElmLFOAModDepth",
     nullptr, nullptr, "maxValue=127"},
    {Kind::TextSlider, "keyOnDelaySlider", "MainFrame", 92, 101, 38, 14,
     "FEkNormalElementLFO/kNrmElmLFOKeyOnDelayTime", nullptr, "Delay", "focus=strong;maxValue=127", CaptionAt::Left},
    {Kind::TextSlider, "lfoSpeedSlider", "MainFrame", 93, 65, 38, 14, "FEkNormalElementLFO/kNrmElmLFOSpeed", nullptr,
     "Speed", "focus=strong;maxValue=63", CaptionAt::Left},
    {Kind::Popup, "keysyncPulldown", "MainFrame", 92, 83, 38, 14, "FEkNormalElementLFO/kNrmElmLFOKeyOnSync", nullptr,
     "Key Sync", nullptr, CaptionAt::Left},
    {Kind::Popup, "waveTypePulldown", "MainFrame", 92, 47, 38, 14, "FEkNormalElementLFO/kNrmElmLFOWave", nullptr,
     "Wave", nullptr, CaptionAt::Left},
    {Kind::Popup, "filterTypePulldown", "MainFrame", 247, 132, 65, 14, "FEkNormalElementFilter/kNrmElmFilterType",
     nullptr, "Type", nullptr, CaptionAt::Left},
    {Kind::HotspotLabel, "waveSelectorHotspot", "MainFrame", 38, 151, 114, 19, nullptr, nullptr, nullptr,
     "cursor=hand"},
    {Kind::Popup, "waveSelectPresetUserPulldown", "MainFrame", 90, 131, 65, 14, "", nullptr, nullptr, "hidden"},

    // Lettering only.
    {Kind::Caption, "lfoTitle", "MainFrame", 14, 28, 118, 13, nullptr, nullptr, "Element LFO"},
    {Kind::Caption, "depthTitle", "MainFrame", 150, 28, 220, 13, nullptr, nullptr, "LFO Depth"},
    {Kind::Caption, "waveTitle", "MainFrame", 14, 133, 60, 13, nullptr, nullptr, "Wave"},
    {Kind::Caption, "zoneTitle", "MainFrame", 4, 196, 30, 13, nullptr, nullptr, "Zone"},
    {Kind::Caption, "filterTitle", "MainFrame", 171, 133, 40, 13, nullptr, nullptr, "Filter"},
    {Kind::Caption, "eqTitle", "MainFrame", 332, 133, 30, 13, nullptr, nullptr, "EQ"},
    {Kind::Caption, "pitchEgTitle", "MainFrame", 11, 254, 142, 13, nullptr, nullptr, "Pitch EG"},
    {Kind::Caption, "filterEgTitle", "MainFrame", 171, 254, 142, 13, nullptr, nullptr, "Filter EG"},
    {Kind::Caption, "ampEgTitle", "MainFrame", 332, 254, 142, 13, nullptr, nullptr, "Amplitude EG"},
};

// The tab order, one chain.
inline constexpr const char* kTabOrder[] = {
    "waveTypePulldown", "lfoSpeedSlider",   "keysyncPulldown", "keyOnDelaySlider",
    "pitchDisplay",     "pitchDial",        "filterDisplay",   "filterDial",
    "amplitudeDisplay", "amplitudeDial",    "detailButton",    "waveSelectPresetUserPulldown",
    "waveSelectorHotspot", "filterTypePulldown", "eqTypePulldown", "stateDisplayWidget1",
};

} // namespace NormalElementForm
