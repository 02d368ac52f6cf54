#pragma once

// The form of the plug-in element detail dialog: the frame and its one page,
// the fourteen value pairs in creation order and then their labels. The
// addresses name the normal element; the dialog's voice kind turns them
// into the plug-in element's when it is bound.

#include <FormTable.h>

namespace PluginElementDetailTables {

using FormTable::Kind;

inline constexpr int kWidth = 487;
inline constexpr int kHeight = 339;

inline constexpr FormTable::Item kFrame[] = {
    {Kind::TabWidget, "tabWidget2", nullptr, 0, 0, kWidth, kHeight, nullptr},
};

// Velocity, high-pass filter, pitch envelope, LFO and EQ of the element, in
// three columns of rows 32 pixels apart.
inline constexpr FormTable::Item kElementPage[] = {
    {Kind::Page, "tab0", "tabWidget2", 0, 0, 0, 0, "ELEMENT"},
    {Kind::TextSlider, "cTextSlider2453", "tab0", 20, 46, 60, 16, "00kNormalElement/kNrmElmVeloSensDepth"},
    {Kind::Fader, "cFader2454", "tab0", 90, 46, 55, 16, "00kNormalElement/kNrmElmVeloSensDepth"},
    {Kind::TextSlider, "cTextSlider2455", "tab0", 20, 78, 60, 16, "00kNormalElement/kNrmElmVeloSensOffset"},
    {Kind::Fader, "cFader2456", "tab0", 90, 78, 55, 16, "00kNormalElement/kNrmElmVeloSensOffset"},
    {Kind::TextSlider, "cTextSlider2457", "tab0", 20, 142, 60, 16, "00kNormalElement/kNrmElmHPFCutoffFreq"},
    {Kind::Fader, "cFader2458", "tab0", 90, 142, 55, 16, "00kNormalElement/kNrmElmHPFCutoffFreq"},
    {Kind::TextSlider, "cTextSlider2459", "tab0", 175, 46, 60, 16, "00kNormalElement/kNrmElmPitchEGInitialLevel"},
    {Kind::Fader, "cFader2460", "tab0", 245, 46, 55, 16, "00kNormalElement/kNrmElmPitchEGInitialLevel"},
    {Kind::TextSlider, "cTextSlider2461", "tab0", 175, 78, 60, 16, "00kNormalElement/kNrmElmPitchEGAttackTime"},
    {Kind::Fader, "cFader2462", "tab0", 245, 78, 55, 16, "00kNormalElement/kNrmElmPitchEGAttackTime"},
    {Kind::TextSlider, "cTextSlider2463", "tab0", 175, 110, 60, 16, "00kNormalElement/kNrmElmPitchEGReleaseLevel"},
    {Kind::Fader, "cFader2464", "tab0", 245, 110, 55, 16, "00kNormalElement/kNrmElmPitchEGReleaseLevel"},
    {Kind::TextSlider, "cTextSlider2465", "tab0", 175, 142, 60, 16, "00kNormalElement/kNrmElmPitchEGReleaseTime"},
    {Kind::Fader, "cFader2466", "tab0", 245, 142, 55, 16, "00kNormalElement/kNrmElmPitchEGReleaseTime"},
    {Kind::TextSlider, "cTextSlider2467", "tab0", 175, 206, 60, 16, "00kNormalElement/kNrmElmLFOSpeed"},
    {Kind::Fader, "cFader2468", "tab0", 245, 206, 55, 16, "00kNormalElement/kNrmElmLFOSpeed"},
    {Kind::TextSlider, "cTextSlider2469", "tab0", 175, 238, 60, 16, "00kNormalElement/kNrmElmLFOPitchDepth"},
    {Kind::Fader, "cFader2470", "tab0", 245, 238, 55, 16, "00kNormalElement/kNrmElmLFOPitchDepth"},
    {Kind::TextSlider, "cTextSlider2471", "tab0", 175, 270, 60, 16, "00kNormalElement/kNrmElmLFODelay"},
    {Kind::Fader, "cFader2472", "tab0", 245, 271, 55, 16, "00kNormalElement/kNrmElmLFODelay"},
    {Kind::TextSlider, "cTextSlider2473", "tab0", 330, 46, 60, 16, "00kNormalElement/kNrmElmEQLowFreq"},
    {Kind::Fader, "cFader2474", "tab0", 400, 46, 55, 16, "00kNormalElement/kNrmElmEQLowFreq"},
    {Kind::TextSlider, "cTextSlider2475", "tab0", 330, 78, 60, 16, "00kNormalElement/kNrmElmEQLowGain"},
    {Kind::Fader, "cFader2476", "tab0", 400, 78, 55, 16, "00kNormalElement/kNrmElmEQLowGain"},
    {Kind::TextSlider, "cTextSlider2477", "tab0", 330, 110, 60, 16, "00kNormalElement/kNrmElmEQHighFreq"},
    {Kind::Fader, "cFader2478", "tab0", 400, 110, 55, 16, "00kNormalElement/kNrmElmEQHighFreq"},
    {Kind::TextSlider, "cTextSlider2479", "tab0", 330, 142, 60, 16, "00kNormalElement/kNrmElmEQHighGain"},
    {Kind::Fader, "cFader2480", "tab0", 400, 142, 55, 16, "00kNormalElement/kNrmElmEQHighGain"},
    {Kind::Label, "textLabel2481", "tab0", 15, 30, 130, 16, "Velocity Sense Depth"},
    {Kind::Label, "textLabel2482", "tab0", 15, 62, 130, 16, "Velocity Sense Offset"},
    {Kind::Label, "textLabel2483", "tab0", 15, 126, 130, 16, "HPF Cutoff Frequency"},
    {Kind::Label, "textLabel2484", "tab0", 170, 30, 130, 16, "Pitch EG Initial Level"},
    {Kind::Label, "textLabel2485", "tab0", 170, 62, 130, 16, "Pitch EG Attack Time"},
    {Kind::Label, "textLabel2486", "tab0", 170, 94, 130, 16, "Pitch EG Release Level"},
    {Kind::Label, "textLabel2487", "tab0", 170, 126, 130, 16, "Pitch EG Release Time"},
    {Kind::Label, "textLabel2488", "tab0", 170, 190, 130, 16, "LFO Speed"},
    {Kind::Label, "textLabel2489", "tab0", 170, 222, 130, 16, "LFO Pitch Depth"},
    {Kind::Label, "textLabel2490", "tab0", 170, 254, 130, 16, "LFO Delay"},
    {Kind::Label, "textLabel2491", "tab0", 325, 30, 130, 16, "EQ Low Frequency (kHz)"},
    {Kind::Label, "textLabel2492", "tab0", 325, 62, 130, 16, "EQ Low Gain"},
    {Kind::Label, "textLabel2493", "tab0", 325, 94, 130, 16, "EQ High Frequency (kHz)"},
    {Kind::Label, "textLabel2494", "tab0", 325, 126, 130, 16, "EQ High Gain"},
};

} // namespace PluginElementDetailTables
