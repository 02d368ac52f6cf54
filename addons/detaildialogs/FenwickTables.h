/*
 * Holds one constant array of rows per board, which the dialog code reads both to create the
 * widgets and to reapply their texts. A row names its parent by object name: the tab widget has
 * none, a page names the tab widget, and a control or label names its page. Parents stand before
 * their children, and that order should be kept when rows are moved. The last field depends on the
 * kind: a parameter address for a display or fader, the visible text for a page or label. The
 * display and fader of one parameter must carry the same address.
 */
#pragma once

// The forms of the seven Fenwick boards' native-parameter dialogs. Every
// parameter is a value display and a fader on one address, with its label
// 5 pixels left of and 16 above the display; the creation order of the
// items is the order of the numbers in their object names.

#include <FormTable.h>

namespace FenwickTables {

using FormTable::Kind;

// Fenwick-QM: voice, oscillators and mixer; the two envelopes.
inline constexpr FormTable::Item kFenwickQM[] = {
    {Kind::TabWidget, "tabWidget2", nullptr, 0, 0, 487, 339, nullptr},
    {Kind::Page, "tab0", "tabWidget2", 0, 0, 0, 0, "Fenwick-QM NATIVE PARAMETER"},
    {Kind::TextSlider, "cTextSlider0", "tab0", 20, 46, 60, 16, "FEkPluginNativeQM/kPlgNtvQMUnisonSw"},
    {Kind::Fader, "cFader1", "tab0", 90, 46, 55, 16, "FEkPluginNativeQM/kPlgNtvQMUnisonSw"},
    {Kind::TextSlider, "cTextSlider2", "tab0", 20, 78, 60, 16, "FEkPluginNativeQM/kPlgNtvQMArpStepSw"},
    {Kind::Fader, "cFader3", "tab0", 90, 78, 55, 16, "FEkPluginNativeQM/kPlgNtvQMArpStepSw"},
    {Kind::TextSlider, "cTextSlider4", "tab0", 20, 142, 60, 16, "FEkPluginNativeQM/kPlgNtvQMTempo"},
    {Kind::Fader, "cFader5", "tab0", 90, 142, 55, 16, "FEkPluginNativeQM/kPlgNtvQMTempo"},
    {Kind::TextSlider, "cTextSlider6", "tab0", 20, 174, 60, 16, "FEkPluginNativeQM/kPlgNtvQMLFO2Speed"},
    {Kind::Fader, "cFader7", "tab0", 90, 174, 55, 16, "FEkPluginNativeQM/kPlgNtvQMLFO2Speed"},
    {Kind::TextSlider, "cTextSlider8", "tab0", 20, 206, 60, 16, "FEkPluginNativeQM/kPlgNtvQMSyncPitch"},
    {Kind::Fader, "cFader9", "tab0", 90, 206, 55, 16, "FEkPluginNativeQM/kPlgNtvQMSyncPitch"},
    {Kind::TextSlider, "cTextSlider10", "tab0", 20, 238, 60, 16, "FEkPluginNativeQM/kPlgNtvQMFMDepth"},
    {Kind::Fader, "cFader11", "tab0", 90, 238, 55, 16, "FEkPluginNativeQM/kPlgNtvQMFMDepth"},
    {Kind::TextSlider, "cTextSlider12", "tab0", 175, 46, 60, 16, "FEkPluginNativeQM/kPlgNtvQMVCODetune"},
    {Kind::Fader, "cFader13", "tab0", 245, 46, 55, 16, "FEkPluginNativeQM/kPlgNtvQMVCODetune"},
    {Kind::TextSlider, "cTextSlider14", "tab0", 175, 78, 60, 16, "FEkPluginNativeQM/kPlgNtvQMVCO1Edge"},
    {Kind::Fader, "cFader15", "tab0", 245, 78, 55, 16, "FEkPluginNativeQM/kPlgNtvQMVCO1Edge"},
    {Kind::TextSlider, "cTextSlider16", "tab0", 175, 110, 60, 16, "FEkPluginNativeQM/kPlgNtvQMVCO1PulseWidth"},
    {Kind::Fader, "cFader17", "tab0", 245, 110, 55, 16, "FEkPluginNativeQM/kPlgNtvQMVCO1PulseWidth"},
    {Kind::TextSlider, "cTextSlider18", "tab0", 175, 142, 60, 16, "FEkPluginNativeQM/kPlgNtvQMVCO1PWMDepth"},
    {Kind::Fader, "cFader19", "tab0", 245, 142, 55, 16, "FEkPluginNativeQM/kPlgNtvQMVCO1PWMDepth"},
    {Kind::TextSlider, "cTextSlider20", "tab0", 175, 174, 60, 16, "FEkPluginNativeQM/kPlgNtvQMVCO2Edge"},
    {Kind::Fader, "cFader21", "tab0", 245, 174, 55, 16, "FEkPluginNativeQM/kPlgNtvQMVCO2Edge"},
    {Kind::TextSlider, "cTextSlider22", "tab0", 175, 206, 60, 16, "FEkPluginNativeQM/kPlgNtvQMVCO2PulseWidth"},
    {Kind::Fader, "cFader23", "tab0", 245, 206, 55, 16, "FEkPluginNativeQM/kPlgNtvQMVCO2PulseWidth"},
    {Kind::TextSlider, "cTextSlider24", "tab0", 175, 238, 60, 16, "FEkPluginNativeQM/kPlgNtvQMVCO2PWMDepth"},
    {Kind::Fader, "cFader25", "tab0", 245, 238, 55, 16, "FEkPluginNativeQM/kPlgNtvQMVCO2PWMDepth"},
    {Kind::TextSlider, "cTextSlider26", "tab0", 330, 46, 60, 16, "FEkPluginNativeQM/kPlgNtvQMMixerVCO1Level"},
    {Kind::Fader, "cFader27", "tab0", 400, 46, 55, 16, "FEkPluginNativeQM/kPlgNtvQMMixerVCO1Level"},
    {Kind::TextSlider, "cTextSlider28", "tab0", 330, 78, 60, 16, "FEkPluginNativeQM/kPlgNtvQMMixerVCO2Level"},
    {Kind::Fader, "cFader29", "tab0", 400, 78, 55, 16, "FEkPluginNativeQM/kPlgNtvQMMixerVCO2Level"},
    {Kind::TextSlider, "cTextSlider30", "tab0", 330, 110, 60, 16, "FEkPluginNativeQM/kPlgNtvQMMixerRingMod"},
    {Kind::Fader, "cFader31", "tab0", 400, 110, 55, 16, "FEkPluginNativeQM/kPlgNtvQMMixerRingMod"},
    {Kind::TextSlider, "cTextSlider32", "tab0", 330, 142, 60, 16, "FEkPluginNativeQM/kPlgNtvQMMixerNoiseLevel"},
    {Kind::Fader, "cFader33", "tab0", 400, 142, 55, 16, "FEkPluginNativeQM/kPlgNtvQMMixerNoiseLevel"},
    {Kind::TextSlider, "cTextSlider34", "tab0", 330, 174, 60, 16, "FEkPluginNativeQM/kPlgNtvQMMixerFeedbackLevel"},
    {Kind::Fader, "cFader35", "tab0", 400, 174, 55, 16, "FEkPluginNativeQM/kPlgNtvQMMixerFeedbackLevel"},
    {Kind::TextSlider, "cTextSlider36", "tab0", 330, 206, 60, 16, "FEkPluginNativeQM/kPlgNtvQMDistortionDrive"},
    {Kind::Fader, "cFader37", "tab0", 400, 206, 55, 16, "FEkPluginNativeQM/kPlgNtvQMDistortionDrive"},
    {Kind::TextSlider, "cTextSlider38", "tab0", 330, 238, 60, 16, "FEkPluginNativeQM/kPlgNtvQMAC1Destination"},
    {Kind::Fader, "cFader39", "tab0", 400, 238, 55, 16, "FEkPluginNativeQM/kPlgNtvQMAC1Destination"},
    {Kind::TextSlider, "cTextSlider40", "tab0", 330, 270, 60, 16, "FEkPluginNativeQM/kPlgNtvQMAC1Depth"},
    {Kind::Fader, "cFader41", "tab0", 400, 270, 55, 16, "FEkPluginNativeQM/kPlgNtvQMAC1Depth"},
    {Kind::Label, "textLabel42", "tab0", 15, 30, 130, 16, "Unison Switch"},
    {Kind::Label, "textLabel43", "tab0", 15, 62, 130, 16, "Arpeggio/StepSEQ Switch"},
    {Kind::Label, "textLabel44", "tab0", 15, 126, 130, 16, "Tempo"},
    {Kind::Label, "textLabel45", "tab0", 15, 158, 130, 16, "LFO2 Speed"},
    {Kind::Label, "textLabel46", "tab0", 15, 190, 130, 16, "Sync Pitch"},
    {Kind::Label, "textLabel47", "tab0", 15, 222, 130, 16, "FM Depth"},
    {Kind::Label, "textLabel48", "tab0", 170, 30, 130, 16, "VCO Detune"},
    {Kind::Label, "textLabel49", "tab0", 170, 62, 130, 16, "VCO1 Edge"},
    {Kind::Label, "textLabel50", "tab0", 170, 94, 130, 16, "VCO1 Pulse Width"},
    {Kind::Label, "textLabel51", "tab0", 170, 126, 130, 16, "VCO1 PWM Depth"},
    {Kind::Label, "textLabel52", "tab0", 170, 158, 130, 16, "VCO2 Edge"},
    {Kind::Label, "textLabel53", "tab0", 170, 190, 130, 16, "VCO2 Pulse Width"},
    {Kind::Label, "textLabel54", "tab0", 170, 222, 130, 16, "VCO2 PWM Depth"},
    {Kind::Label, "textLabel55", "tab0", 325, 30, 130, 16, "Mixer VCO1 Level"},
    {Kind::Label, "textLabel56", "tab0", 325, 62, 130, 16, "Mixer VCO2 Level"},
    {Kind::Label, "textLabel57", "tab0", 325, 190, 130, 16, "Distortion Drive"},
    {Kind::Label, "textLabel58", "tab0", 325, 222, 150, 16, "AC1 Control Destination Param"},
    {Kind::Label, "textLabel59", "tab0", 325, 254, 130, 16, "AC1 Control Depth"},
    {Kind::Label, "textLabel60", "tab0", 325, 94, 130, 16, "Mixer Ring Modulator"},
    {Kind::Label, "textLabel61", "tab0", 325, 126, 130, 16, "Mixer Noise Level"},
    {Kind::Label, "textLabel62", "tab0", 325, 158, 130, 16, "Mixer Feedback Level"},
    {Kind::Page, "tab0_2", "tabWidget2", 0, 0, 0, 0, "EG"},
    {Kind::TextSlider, "cTextSlider63", "tab0_2", 20, 46, 60, 16, "FEkPluginNativeQM/kPlgNtvQMVCFFilterMod"},
    {Kind::Fader, "cFader64", "tab0_2", 90, 46, 55, 16, "FEkPluginNativeQM/kPlgNtvQMVCFFilterMod"},
    {Kind::TextSlider, "cTextSlider65", "tab0_2", 20, 142, 60, 16, "FEkPluginNativeQM/kPlgNtvQMFilterEGDepth"},
    {Kind::Fader, "cFader66", "tab0_2", 90, 142, 55, 16, "FEkPluginNativeQM/kPlgNtvQMFilterEGDepth"},
    {Kind::TextSlider, "cTextSlider67", "tab0_2", 20, 174, 60, 16, "FEkPluginNativeQM/kPlgNtvQMFilterEGAttackTime"},
    {Kind::Fader, "cFader68", "tab0_2", 90, 174, 55, 16, "FEkPluginNativeQM/kPlgNtvQMFilterEGAttackTime"},
    {Kind::TextSlider, "cTextSlider69", "tab0_2", 20, 206, 60, 16, "FEkPluginNativeQM/kPlgNtvQMFilterEGDecayTime"},
    {Kind::Fader, "cFader70", "tab0_2", 90, 206, 55, 16, "FEkPluginNativeQM/kPlgNtvQMFilterEGDecayTime"},
    {Kind::TextSlider, "cTextSlider71", "tab0_2", 20, 238, 60, 16, "FEkPluginNativeQM/kPlgNtvQMFilterEGSustainLevel"},
    {Kind::Fader, "cFader72", "tab0_2", 90, 238, 55, 16, "FEkPluginNativeQM/kPlgNtvQMFilterEGSustainLevel"},
    {Kind::TextSlider, "cTextSlider73", "tab0_2", 20, 270, 60, 16, "FEkPluginNativeQM/kPlgNtvQMFilterEGReleaseTime"},
    {Kind::Fader, "cFader74", "tab0_2", 90, 270, 55, 16, "FEkPluginNativeQM/kPlgNtvQMFilterEGReleaseTime"},
    {Kind::TextSlider, "cTextSlider75", "tab0_2", 175, 46, 60, 16, "FEkPluginNativeQM/kPlgNtvQMVCAAmpModDepth"},
    {Kind::Fader, "cFader76", "tab0_2", 245, 46, 55, 16, "FEkPluginNativeQM/kPlgNtvQMVCAAmpModDepth"},
    {Kind::TextSlider, "cTextSlider77", "tab0_2", 175, 174, 60, 16, "FEkPluginNativeQM/kPlgNtvQMAMPEGAttackTime"},
    {Kind::Fader, "cFader78", "tab0_2", 245, 174, 55, 16, "FEkPluginNativeQM/kPlgNtvQMAMPEGAttackTime"},
    {Kind::TextSlider, "cTextSlider79", "tab0_2", 175, 206, 60, 16, "FEkPluginNativeQM/kPlgNtvQMAMPEGDecayTime"},
    {Kind::Fader, "cFader80", "tab0_2", 245, 206, 55, 16, "FEkPluginNativeQM/kPlgNtvQMAMPEGDecayTime"},
    {Kind::TextSlider, "cTextSlider81", "tab0_2", 175, 238, 60, 16, "FEkPluginNativeQM/kPlgNtvQMAMPEGSustainLevel"},
    {Kind::Fader, "cFader82", "tab0_2", 245, 238, 55, 16, "FEkPluginNativeQM/kPlgNtvQMAMPEGSustainLevel"},
    {Kind::TextSlider, "cTextSlider83", "tab0_2", 175, 270, 60, 16, "FEkPluginNativeQM/kPlgNtvQMAMPEGReleaseTIme"},
    {Kind::Fader, "cFader84", "tab0_2", 245, 270, 55, 16, "FEkPluginNativeQM/kPlgNtvQMAMPEGReleaseTIme"},
    {Kind::Label, "textLabel85", "tab0_2", 15, 30, 130, 16, "VCF Filter  Mod Depth"},
    {Kind::Label, "textLabel86", "tab0_2", 15, 126, 130, 16, "Filter  EG Depth"},
    {Kind::Label, "textLabel87", "tab0_2", 15, 158, 130, 16, "Filter EG Attack Time"},
    {Kind::Label, "textLabel88", "tab0_2", 15, 190, 130, 16, "Filter EG Decay Time"},
    {Kind::Label, "textLabel89", "tab0_2", 15, 222, 130, 16, "Filter EG Sustain Level"},
    {Kind::Label, "textLabel90", "tab0_2", 15, 254, 130, 16, "Filter EG Release Time"},
    {Kind::Label, "textLabel91", "tab0_2", 170, 30, 130, 16, "VCA Amp Mod Depth"},
    {Kind::Label, "textLabel92", "tab0_2", 170, 158, 130, 16, "AMP EG Attack Time"},
    {Kind::Label, "textLabel93", "tab0_2", 170, 190, 130, 16, "AMP EG Decay Time"},
    {Kind::Label, "textLabel94", "tab0_2", 170, 222, 130, 16, "AMP EG Sustain Level"},
    {Kind::Label, "textLabel95", "tab0_2", 170, 254, 130, 16, "AMP EG Release Time"},
};

// Fenwick-RK: mode and curve, equaliser, sends and the insertion effect.
inline constexpr FormTable::Item kFenwickRK[] = {
    {Kind::TabWidget, "tabWidget2", nullptr, 0, 0, 487, 339, nullptr},
    {Kind::Page, "tab0", "tabWidget2", 0, 0, 0, 0, "Fenwick-RK NATIVE PARAMETER"},
    {Kind::TextSlider, "cTextSlider0", "tab0", 20, 46, 60, 16, "FEkPluginNativeRK/kPlgNtvRKWBMode"},
    {Kind::Fader, "cFader1", "tab0", 90, 46, 55, 16, "FEkPluginNativeRK/kPlgNtvRKWBMode"},
    {Kind::TextSlider, "cTextSlider2", "tab0", 20, 78, 60, 16, "FEkPluginNativeRK/kPlgNtvRKSustainCurve"},
    {Kind::Fader, "cFader3", "tab0", 90, 78, 55, 16, "FEkPluginNativeRK/kPlgNtvRKSustainCurve"},
    {Kind::TextSlider, "cTextSlider4", "tab0", 20, 142, 60, 16, "FEkPluginNativeRK/kPlgNtvRKEQLoFreq"},
    {Kind::Fader, "cFader5", "tab0", 90, 142, 55, 16, "FEkPluginNativeRK/kPlgNtvRKEQLoFreq"},
    {Kind::TextSlider, "cTextSlider6", "tab0", 20, 174, 60, 16, "FEkPluginNativeRK/kPlgNtvRKEQLoGain"},
    {Kind::Fader, "cFader7", "tab0", 90, 174, 55, 16, "FEkPluginNativeRK/kPlgNtvRKEQLoGain"},
    {Kind::TextSlider, "cTextSlider8", "tab0", 20, 206, 60, 16, "FEkPluginNativeRK/kPlgNtvRKEQHiFreq"},
    {Kind::Fader, "cFader9", "tab0", 90, 206, 55, 16, "FEkPluginNativeRK/kPlgNtvRKEQHiFreq"},
    {Kind::TextSlider, "cTextSlider10", "tab0", 20, 238, 60, 16, "FEkPluginNativeRK/kPlgNtvRKEQHiGain"},
    {Kind::Fader, "cFader11", "tab0", 90, 238, 55, 16, "FEkPluginNativeRK/kPlgNtvRKEQHiGain"},
    {Kind::Label, "textLabel12", "tab0", 15, 30, 130, 16, "WB Mode"},
    {Kind::Label, "textLabel13", "tab0", 15, 62, 130, 16, "Sustain Curve"},
    {Kind::Label, "textLabel14", "tab0", 15, 126, 130, 16, "EQ Lo Frequency"},
    {Kind::Label, "textLabel15", "tab0", 15, 158, 130, 16, "EQ Lo Gain"},
    {Kind::Label, "textLabel16", "tab0", 15, 190, 130, 16, "EQ Hi Frequency"},
    {Kind::Label, "textLabel17", "tab0", 15, 222, 130, 16, "EQ Hi Gain"},
    {Kind::Label, "textLabel18", "tab0", 170, 30, 130, 16, "Reverb Send"},
    {Kind::TextSlider, "cTextSlider19", "tab0", 175, 46, 60, 16, "FEkPluginNativeRK/kPlgNtvRKRevSend"},
    {Kind::Fader, "cFader20", "tab0", 245, 46, 55, 16, "FEkPluginNativeRK/kPlgNtvRKRevSend"},
    {Kind::Label, "textLabel21", "tab0", 170, 62, 130, 16, "Chorus Send"},
    {Kind::TextSlider, "cTextSlider22", "tab0", 175, 78, 60, 16, "FEkPluginNativeRK/kPlgNtvRKChoSend"},
    {Kind::Fader, "cFader23", "tab0", 245, 78, 55, 16, "FEkPluginNativeRK/kPlgNtvRKChoSend"},
    {Kind::Label, "textLabel24", "tab0", 325, 30, 130, 16, "INS LFO Frequency"},
    {Kind::TextSlider, "cTextSlider25", "tab0", 330, 46, 60, 16, "FEkPluginNativeRK/kPlgNtvRKInsLFOFreq"},
    {Kind::Fader, "cFader26", "tab0", 400, 46, 55, 16, "FEkPluginNativeRK/kPlgNtvRKInsLFOFreq"},
    {Kind::Label, "textLabel27", "tab0", 325, 62, 130, 16, "INS LFO Depth"},
    {Kind::TextSlider, "cTextSlider28", "tab0", 330, 78, 60, 16, "FEkPluginNativeRK/kPlgNtvRKInsLFODepth"},
    {Kind::Fader, "cFader29", "tab0", 400, 78, 55, 16, "FEkPluginNativeRK/kPlgNtvRKInsLFODepth"},
    {Kind::Label, "textLabel30", "tab0", 325, 94, 130, 16, "INS Feedback Level"},
    {Kind::TextSlider, "cTextSlider31", "tab0", 330, 110, 60, 16, "FEkPluginNativeRK/kPlgNtvRKInsFeedbackLevel"},
    {Kind::Fader, "cFader32", "tab0", 400, 110, 55, 16, "FEkPluginNativeRK/kPlgNtvRKInsFeedbackLevel"},
    {Kind::Label, "textLabel33", "tab0", 325, 126, 130, 16, "INS Dry Wet Level"},
    {Kind::TextSlider, "cTextSlider34", "tab0", 330, 142, 60, 16, "FEkPluginNativeRK/kPlgNtvRKInsDryWetLevel"},
    {Kind::Fader, "cFader35", "tab0", 400, 142, 55, 16, "FEkPluginNativeRK/kPlgNtvRKInsDryWetLevel"},
    {Kind::Label, "textLabel36", "tab0", 325, 158, 130, 16, "INS Offset"},
    {Kind::TextSlider, "cTextSlider37", "tab0", 330, 174, 60, 16, "FEkPluginNativeRK/kPlgNtvRKInsOffset"},
    {Kind::Fader, "cFader38", "tab0", 400, 174, 55, 16, "FEkPluginNativeRK/kPlgNtvRKInsOffset"},
    {Kind::Label, "textLabel39", "tab0", 325, 190, 130, 16, "INS Drive"},
    {Kind::TextSlider, "cTextSlider40", "tab0", 330, 206, 60, 16, "FEkPluginNativeRK/kPlgNtvRKInsDrive"},
    {Kind::Fader, "cFader41", "tab0", 400, 206, 55, 16, "FEkPluginNativeRK/kPlgNtvRKInsDrive"},
    {Kind::Label, "textLabel42", "tab0", 325, 222, 130, 16, "INS Clip Curve"},
    {Kind::TextSlider, "cTextSlider43", "tab0", 330, 238, 60, 16, "FEkPluginNativeRK/kPlgNtvRKInsClipCurve"},
    {Kind::Fader, "cFader44", "tab0", 400, 238, 55, 16, "FEkPluginNativeRK/kPlgNtvRKInsClipCurve"},
    {Kind::Label, "textLabel45", "tab0", 325, 254, 130, 16, "INS Delay Time"},
    {Kind::TextSlider, "cTextSlider46", "tab0", 330, 270, 60, 16, "FEkPluginNativeRK/kPlgNtvRKInsDelayTime"},
    {Kind::Fader, "cFader47", "tab0", 400, 270, 55, 16, "FEkPluginNativeRK/kPlgNtvRKInsDelayTime"},
};

// Fenwick-TZ: carrier and modulator levels, feedback, portamento, AC4 and SysEx.
inline constexpr FormTable::Item kFenwickTZ[] = {
    {Kind::TabWidget, "tabWidget2", nullptr, 0, 0, 487, 339, nullptr},
    {Kind::Page, "tab0", "tabWidget2", 0, 0, 0, 0, "Fenwick-TZ NATIVE PARAMETER"},
    {Kind::TextSlider, "cTextSlider0", "tab0", 20, 46, 60, 16, "FEkPluginNativeTZ/kPlgNtvTZCarrier1"},
    {Kind::Fader, "cFader1", "tab0", 90, 46, 55, 16, "FEkPluginNativeTZ/kPlgNtvTZCarrier1"},
    {Kind::TextSlider, "cTextSlider2", "tab0", 20, 78, 60, 16, "FEkPluginNativeTZ/kPlgNtvTZCarrier2"},
    {Kind::Fader, "cFader3", "tab0", 90, 78, 55, 16, "FEkPluginNativeTZ/kPlgNtvTZCarrier2"},
    {Kind::TextSlider, "cTextSlider4", "tab0", 20, 110, 60, 16, "FEkPluginNativeTZ/kPlgNtvTZCarrier3"},
    {Kind::Fader, "cFader5", "tab0", 90, 110, 55, 16, "FEkPluginNativeTZ/kPlgNtvTZCarrier3"},
    {Kind::TextSlider, "cTextSlider6", "tab0", 20, 142, 60, 16, "FEkPluginNativeTZ/kPlgNtvTZCarrier4"},
    {Kind::Fader, "cFader7", "tab0", 90, 142, 55, 16, "FEkPluginNativeTZ/kPlgNtvTZCarrier4"},
    {Kind::TextSlider, "cTextSlider8", "tab0", 20, 174, 60, 16, "FEkPluginNativeTZ/kPlgNtvTZCarrier5"},
    {Kind::Fader, "cFader9", "tab0", 90, 174, 55, 16, "FEkPluginNativeTZ/kPlgNtvTZCarrier5"},
    {Kind::TextSlider, "cTextSlider10", "tab0", 20, 206, 60, 16, "FEkPluginNativeTZ/kPlgNtvTZCarrier6"},
    {Kind::Fader, "cFader11", "tab0", 90, 206, 55, 16, "FEkPluginNativeTZ/kPlgNtvTZCarrier6"},
    {Kind::TextSlider, "cTextSlider12", "tab0", 175, 46, 60, 16, "FEkPluginNativeTZ/kPlgNtvTZMod1"},
    {Kind::Fader, "cFader13", "tab0", 245, 46, 55, 16, "FEkPluginNativeTZ/kPlgNtvTZMod1"},
    {Kind::TextSlider, "cTextSlider14", "tab0", 175, 78, 60, 16, "FEkPluginNativeTZ/kPlgNtvTZMod2"},
    {Kind::Fader, "cFader15", "tab0", 245, 78, 55, 16, "FEkPluginNativeTZ/kPlgNtvTZMod2"},
    {Kind::TextSlider, "cTextSlider16", "tab0", 175, 110, 60, 16, "FEkPluginNativeTZ/kPlgNtvTZMod3"},
    {Kind::Fader, "cFader17", "tab0", 245, 110, 55, 16, "FEkPluginNativeTZ/kPlgNtvTZMod3"},
    {Kind::TextSlider, "cTextSlider18", "tab0", 175, 142, 60, 16, "FEkPluginNativeTZ/kPlgNtvTZMod4"},
    {Kind::Fader, "cFader19", "tab0", 245, 142, 55, 16, "FEkPluginNativeTZ/kPlgNtvTZMod4"},
    {Kind::TextSlider, "cTextSlider20", "tab0", 175, 174, 60, 16, "FEkPluginNativeTZ/kPlgNtvTZMod5"},
    {Kind::Fader, "cFader21", "tab0", 245, 174, 55, 16, "FEkPluginNativeTZ/kPlgNtvTZMod5"},
    {Kind::TextSlider, "cTextSlider22", "tab0", 175, 206, 60, 16, "FEkPluginNativeTZ/kPlgNtvTZMod6"},
    {Kind::Fader, "cFader23", "tab0", 245, 206, 55, 16, "FEkPluginNativeTZ/kPlgNtvTZMod6"},
    {Kind::TextSlider, "cTextSlider24", "tab0", 330, 46, 60, 16, "FEkPluginNativeTZ/kPlgNtvTZFeedBack"},
    {Kind::Fader, "cFader25", "tab0", 400, 46, 55, 16, "FEkPluginNativeTZ/kPlgNtvTZFeedBack"},
    {Kind::TextSlider, "cTextSlider26", "tab0", 330, 78, 60, 16, "FEkPluginNativeTZ/kPlgNtvTZPortamentoMode"},
    {Kind::Fader, "cFader27", "tab0", 400, 78, 55, 16, "FEkPluginNativeTZ/kPlgNtvTZPortamentoMode"},
    {Kind::TextSlider, "cTextSlider28", "tab0", 330, 110, 60, 16, "FEkPluginNativeTZ/kPlgNtvTZPortamentoStep"},
    {Kind::Fader, "cFader29", "tab0", 400, 110, 55, 16, "FEkPluginNativeTZ/kPlgNtvTZPortamentoStep"},
    {Kind::TextSlider, "cTextSlider30", "tab0", 330, 142, 60, 16, "FEkPluginNativeTZ/kPlgNtvTZPitchBendStep"},
    {Kind::Fader, "cFader31", "tab0", 400, 142, 55, 16, "FEkPluginNativeTZ/kPlgNtvTZPitchBendStep"},
    {Kind::TextSlider, "cTextSlider32", "tab0", 330, 174, 60, 16, "FEkPluginNativeTZ/kPlgNtvTZAC4Controller"},
    {Kind::Fader, "cFader33", "tab0", 400, 174, 55, 16, "FEkPluginNativeTZ/kPlgNtvTZAC4Controller"},
    {Kind::TextSlider, "cTextSlider34", "tab0", 330, 206, 60, 16, "FEkPluginNativeTZ/kPlgNtvTZAC4ParamSelect"},
    {Kind::Fader, "cFader35", "tab0", 400, 206, 55, 16, "FEkPluginNativeTZ/kPlgNtvTZAC4ParamSelect"},
    {Kind::TextSlider, "cTextSlider36", "tab0", 330, 238, 60, 16, "FEkPluginNativeTZ/kPlgNtvTZAC4ParamDepth"},
    {Kind::Fader, "cFader37", "tab0", 400, 238, 55, 16, "FEkPluginNativeTZ/kPlgNtvTZAC4ParamDepth"},
    {Kind::TextSlider, "cTextSlider38", "tab0", 330, 270, 60, 16, "FEkPluginNativeTZ/kPlgNtvTZRcvTzSysEx"},
    {Kind::Fader, "cFader39", "tab0", 400, 270, 55, 16, "FEkPluginNativeTZ/kPlgNtvTZRcvTzSysEx"},
    {Kind::Label, "textLabel40", "tab0", 15, 30, 130, 16, "Carrier Level 1"},
    {Kind::Label, "textLabel41", "tab0", 15, 62, 130, 16, "Carrier Level 2"},
    {Kind::Label, "textLabel42", "tab0", 15, 94, 130, 16, "Carrier Level 3"},
    {Kind::Label, "textLabel43", "tab0", 15, 126, 130, 16, "Carrier Level 4"},
    {Kind::Label, "textLabel44", "tab0", 15, 158, 130, 16, "Carrier Level 5"},
    {Kind::Label, "textLabel45", "tab0", 15, 190, 130, 16, "Carrier Level 6"},
    {Kind::Label, "textLabel46", "tab0", 170, 30, 130, 16, "Modulator Level 1"},
    {Kind::Label, "textLabel47", "tab0", 170, 62, 130, 16, "Modulator Level 2"},
    {Kind::Label, "textLabel48", "tab0", 170, 94, 130, 16, "Modulator Level 3"},
    {Kind::Label, "textLabel49", "tab0", 170, 126, 130, 16, "Modulator Level 4"},
    {Kind::Label, "textLabel50", "tab0", 170, 158, 130, 16, "Modulator Level 5"},
    {Kind::Label, "textLabel51", "tab0", 170, 190, 130, 16, "Modulator Level 6"},
    {Kind::Label, "textLabel52", "tab0", 325, 30, 130, 16, "Feed Back Level"},
    {Kind::Label, "textLabel53", "tab0", 325, 62, 130, 16, "Portamento Mode"},
    {Kind::Label, "textLabel54", "tab0", 325, 94, 130, 16, "Portamento Step"},
    {Kind::Label, "textLabel55", "tab0", 325, 126, 130, 16, "Pitch Bend Step"},
    {Kind::Label, "textLabel56", "tab0", 325, 158, 130, 16, "AC4 Controller"},
    {Kind::Label, "textLabel57", "tab0", 325, 190, 130, 16, "AC4 Parameter Select"},
    {Kind::Label, "textLabel58", "tab0", 325, 222, 130, 16, "AC4  Parameter Depth"},
    {Kind::Label, "textLabel59", "tab0", 325, 254, 130, 16, "Rcv Tz Sys Ex"},
};

// Fenwick-WB: mode, curve, equaliser, element levels and their AC1 control; the effect.
inline constexpr FormTable::Item kFenwickWB[] = {
    {Kind::TabWidget, "tabWidget2", nullptr, 0, 0, 487, 339, nullptr},
    {Kind::Page, "tab0", "tabWidget2", 0, 0, 0, 0, "Fenwick-WB NATIVE PARAMETER"},
    {Kind::TextSlider, "cTextSlider0", "tab0", 20, 46, 60, 16, "FEkPluginNativeWB/kPlgNtvWBMode"},
    {Kind::Fader, "cFader1", "tab0", 90, 46, 55, 16, "FEkPluginNativeWB/kPlgNtvWBMode"},
    {Kind::TextSlider, "cTextSlider2", "tab0", 20, 78, 60, 16, "FEkPluginNativeWB/kPlgNtvWBSustainCurve"},
    {Kind::Fader, "cFader3", "tab0", 90, 78, 55, 16, "FEkPluginNativeWB/kPlgNtvWBSustainCurve"},
    {Kind::TextSlider, "cTextSlider4", "tab0", 20, 142, 60, 16, "FEkPluginNativeWB/kPlgNtvWBEQLoFreq"},
    {Kind::Fader, "cFader5", "tab0", 90, 142, 55, 16, "FEkPluginNativeWB/kPlgNtvWBEQLoFreq"},
    {Kind::TextSlider, "cTextSlider6", "tab0", 20, 174, 60, 16, "FEkPluginNativeWB/kPlgNtvWBEQLoGain"},
    {Kind::Fader, "cFader7", "tab0", 90, 174, 55, 16, "FEkPluginNativeWB/kPlgNtvWBEQLoGain"},
    {Kind::TextSlider, "cTextSlider8", "tab0", 20, 206, 60, 16, "FEkPluginNativeWB/kPlgNtvWBEQHiFreq"},
    {Kind::Fader, "cFader9", "tab0", 90, 206, 55, 16, "FEkPluginNativeWB/kPlgNtvWBEQHiFreq"},
    {Kind::TextSlider, "cTextSlider10", "tab0", 20, 238, 60, 16, "FEkPluginNativeWB/kPlgNtvWBEQHiGain"},
    {Kind::Fader, "cFader11", "tab0", 90, 238, 55, 16, "FEkPluginNativeWB/kPlgNtvWBEQHiGain"},
    {Kind::TextSlider, "cTextSlider12", "tab0", 175, 46, 60, 16, "FEkPluginNativeWB/kPlgNtvWBEL1Level"},
    {Kind::Fader, "cFader13", "tab0", 245, 46, 55, 16, "FEkPluginNativeWB/kPlgNtvWBEL1Level"},
    {Kind::TextSlider, "cTextSlider14", "tab0", 175, 78, 60, 16, "FEkPluginNativeWB/kPlgNtvWBEL2Level"},
    {Kind::Fader, "cFader15", "tab0", 245, 78, 55, 16, "FEkPluginNativeWB/kPlgNtvWBEL2Level"},
    {Kind::TextSlider, "cTextSlider16", "tab0", 175, 110, 60, 16, "FEkPluginNativeWB/kPlgNtvWBEL3Level"},
    {Kind::Fader, "cFader17", "tab0", 245, 110, 55, 16, "FEkPluginNativeWB/kPlgNtvWBEL3Level"},
    {Kind::TextSlider, "cTextSlider18", "tab0", 175, 142, 60, 16, "FEkPluginNativeWB/kPlgNtvWBEL4Level"},
    {Kind::Fader, "cFader19", "tab0", 245, 142, 55, 16, "FEkPluginNativeWB/kPlgNtvWBEL4Level"},
    {Kind::TextSlider, "cTextSlider20", "tab0", 330, 46, 60, 16, "FEkPluginNativeWB/kPlgNtvWBAC1EL1"},
    {Kind::Fader, "cFader21", "tab0", 400, 46, 55, 16, "FEkPluginNativeWB/kPlgNtvWBAC1EL1"},
    {Kind::TextSlider, "cTextSlider22", "tab0", 330, 78, 60, 16, "FEkPluginNativeWB/kPlgNtvWBAC2EL2"},
    {Kind::Fader, "cFader23", "tab0", 400, 78, 55, 16, "FEkPluginNativeWB/kPlgNtvWBAC2EL2"},
    {Kind::TextSlider, "cTextSlider24", "tab0", 330, 110, 60, 16, "FEkPluginNativeWB/kPlgNtvWBAC3EL3"},
    {Kind::Fader, "cFader25", "tab0", 400, 110, 55, 16, "FEkPluginNativeWB/kPlgNtvWBAC3EL3"},
    {Kind::TextSlider, "cTextSlider26", "tab0", 330, 142, 60, 16, "FEkPluginNativeWB/kPlgNtvWBAC4EL4"},
    {Kind::Fader, "cFader27", "tab0", 400, 142, 55, 16, "FEkPluginNativeWB/kPlgNtvWBAC4EL4"},
    {Kind::Label, "textLabel28", "tab0", 15, 30, 130, 16, "WB Mode"},
    {Kind::Label, "textLabel29", "tab0", 15, 62, 130, 16, "Sustain Curve"},
    {Kind::Label, "textLabel30", "tab0", 15, 126, 130, 16, "EQ Lo Frequency"},
    {Kind::Label, "textLabel31", "tab0", 15, 158, 130, 16, "EQ Lo Gain"},
    {Kind::Label, "textLabel32", "tab0", 15, 190, 130, 16, "EQ Hi Frequency"},
    {Kind::Label, "textLabel33", "tab0", 15, 222, 130, 16, "EQ Hi Gain"},
    {Kind::Label, "textLabel34", "tab0", 170, 30, 130, 16, "EL1 Level 1"},
    {Kind::Label, "textLabel35", "tab0", 170, 62, 130, 16, "EL2 Level 2"},
    {Kind::Label, "textLabel36", "tab0", 170, 94, 130, 16, "EL3 Level 3"},
    {Kind::Label, "textLabel37", "tab0", 170, 126, 130, 16, "EL4 Level 4"},
    {Kind::Label, "textLabel38", "tab0", 325, 30, 130, 16, "AC1 EL1 Level 1"},
    {Kind::Label, "textLabel39", "tab0", 325, 62, 130, 16, "AC1 EL2 Level 2"},
    {Kind::Label, "textLabel40", "tab0", 325, 94, 130, 16, "AC1 EL3 Level 3"},
    {Kind::Label, "textLabel41", "tab0", 325, 126, 130, 16, "AC1 EL4 Level 4"},
    {Kind::Page, "tab0_2", "tabWidget2", 0, 0, 0, 0, "EFFECT"},
    {Kind::Label, "textLabel42", "tab0_2", 15, 30, 130, 16, "Reverb Send"},
    {Kind::TextSlider, "cTextSlider43", "tab0_2", 20, 46, 60, 16, "FEkPluginNativeWB/kPlgNtvWBRevSend"},
    {Kind::Fader, "cFader44", "tab0_2", 90, 46, 55, 16, "FEkPluginNativeWB/kPlgNtvWBRevSend"},
    {Kind::Label, "textLabel45", "tab0_2", 15, 62, 130, 16, "Chorus Send"},
    {Kind::TextSlider, "cTextSlider46", "tab0_2", 20, 78, 60, 16, "FEkPluginNativeWB/kPlgNtvWBChoSend"},
    {Kind::Fader, "cFader47", "tab0_2", 90, 78, 55, 16, "FEkPluginNativeWB/kPlgNtvWBChoSend"},
    {Kind::Label, "textLabel48", "tab0_2", 170, 30, 130, 16, "INS LFO Frequency"},
    {Kind::TextSlider, "cTextSlider49", "tab0_2", 175, 46, 60, 16, "FEkPluginNativeWB/kPlgNtvWBInsLFOFreq"},
    {Kind::Fader, "cFader50", "tab0_2", 245, 46, 55, 16, "FEkPluginNativeWB/kPlgNtvWBInsLFOFreq"},
    {Kind::Label, "textLabel51", "tab0_2", 170, 62, 130, 16, "INS LFO Depth"},
    {Kind::TextSlider, "cTextSlider52", "tab0_2", 175, 78, 60, 16, "FEkPluginNativeWB/kPlgNtvWBInsLFODepth"},
    {Kind::Fader, "cFader53", "tab0_2", 245, 78, 55, 16, "FEkPluginNativeWB/kPlgNtvWBInsLFODepth"},
    {Kind::Label, "textLabel54", "tab0_2", 170, 94, 130, 16, "INS Feedback Level"},
    {Kind::TextSlider, "cTextSlider55", "tab0_2", 175, 110, 60, 16, "FEkPluginNativeWB/kPlgNtvWBInsFeedback"},
    {Kind::Fader, "cFader56", "tab0_2", 245, 110, 55, 16, "FEkPluginNativeWB/kPlgNtvWBInsFeedback"},
    {Kind::Label, "textLabel57", "tab0_2", 170, 126, 130, 16, "INS Dry Wet Level"},
    {Kind::TextSlider, "cTextSlider58", "tab0_2", 175, 142, 60, 16, "FEkPluginNativeWB/kPlgNtvWBInsDryWet"},
    {Kind::Fader, "cFader59", "tab0_2", 245, 142, 55, 16, "FEkPluginNativeWB/kPlgNtvWBInsDryWet"},
    {Kind::Label, "textLabel60", "tab0_2", 170, 158, 130, 16, "INS Offset"},
    {Kind::TextSlider, "cTextSlider61", "tab0_2", 175, 174, 60, 16, "FEkPluginNativeWB/kPlgNtvWBInsOffset"},
    {Kind::Fader, "cFader62", "tab0_2", 245, 174, 55, 16, "FEkPluginNativeWB/kPlgNtvWBInsOffset"},
    {Kind::Label, "textLabel63", "tab0_2", 170, 190, 130, 16, "INS Drive"},
    {Kind::TextSlider, "cTextSlider64", "tab0_2", 175, 206, 60, 16, "FEkPluginNativeWB/kPlgNtvWBInsDrive"},
    {Kind::Fader, "cFader65", "tab0_2", 245, 206, 55, 16, "FEkPluginNativeWB/kPlgNtvWBInsDrive"},
    {Kind::Label, "textLabel66", "tab0_2", 170, 222, 130, 16, "INS Clip Curve"},
    {Kind::TextSlider, "cTextSlider67", "tab0_2", 175, 238, 60, 16, "FEkPluginNativeWB/kPlgNtvWBInsClipCurve"},
    {Kind::Fader, "cFader68", "tab0_2", 245, 238, 55, 16, "FEkPluginNativeWB/kPlgNtvWBInsClipCurve"},
    {Kind::Label, "textLabel69", "tab0_2", 170, 254, 130, 16, "INS Delay Time"},
    {Kind::TextSlider, "cTextSlider70", "tab0_2", 175, 270, 60, 16, "FEkPluginNativeWB/kPlgNtvWBInsDelayTime"},
    {Kind::Fader, "cFader71", "tab0_2", 245, 270, 55, 16, "FEkPluginNativeWB/kPlgNtvWBInsDelayTime"},
};

// Fenwick-XJ: filter envelope depth, breath mode and ten control numbers with their depths.
inline constexpr FormTable::Item kFenwickXJ[] = {
    {Kind::TabWidget, "tabWidget2", nullptr, 0, 0, 487, 339, nullptr},
    {Kind::Page, "tab0", "tabWidget2", 0, 0, 0, 0, "Fenwick-XJ NATIVE PARAMETER"},
    {Kind::TextSlider, "cTextSlider0", "tab0", 20, 46, 60, 16, "FEkPluginNativeXJ/kPlgNtvXJFilterEQDepth"},
    {Kind::Fader, "cFader1", "tab0", 90, 46, 55, 16, "FEkPluginNativeXJ/kPlgNtvXJFilterEQDepth"},
    {Kind::TextSlider, "cTextSlider2", "tab0", 20, 110, 60, 16, "FEkPluginNativeXJ/kPlgNtvXJPressureNo"},
    {Kind::Fader, "cFader3", "tab0", 90, 110, 55, 16, "FEkPluginNativeXJ/kPlgNtvXJPressureNo"},
    {Kind::TextSlider, "cTextSlider4", "tab0", 20, 142, 60, 16, "FEkPluginNativeXJ/kPlgNtvXJPressureDepth"},
    {Kind::Fader, "cFader5", "tab0", 90, 142, 55, 16, "FEkPluginNativeXJ/kPlgNtvXJPressureDepth"},
    {Kind::TextSlider, "cTextSlider6", "tab0", 20, 174, 60, 16, "FEkPluginNativeXJ/kPlgNtvXJEmbouchureNo"},
    {Kind::Fader, "cFader7", "tab0", 90, 174, 55, 16, "FEkPluginNativeXJ/kPlgNtvXJEmbouchureNo"},
    {Kind::TextSlider, "cTextSlider8", "tab0", 20, 206, 60, 16, "FEkPluginNativeXJ/kPlgNtvXJEmbouchureDepth"},
    {Kind::Fader, "cFader9", "tab0", 90, 206, 55, 16, "FEkPluginNativeXJ/kPlgNtvXJEmbouchureDepth"},
    {Kind::TextSlider, "cTextSlider10", "tab0", 20, 238, 60, 16, "FEkPluginNativeXJ/kPlgNtvXJTonguingNo"},
    {Kind::Fader, "cFader11", "tab0", 90, 238, 55, 16, "FEkPluginNativeXJ/kPlgNtvXJTonguingNo"},
    {Kind::TextSlider, "cTextSlider12", "tab0", 20, 270, 60, 16, "FEkPluginNativeXJ/kPlgNtvXJTonguingDepth"},
    {Kind::Fader, "cFader13", "tab0", 90, 270, 55, 16, "FEkPluginNativeXJ/kPlgNtvXJTonguingDepth"},
    {Kind::TextSlider, "cTextSlider14", "tab0", 175, 46, 60, 16, "FEkPluginNativeXJ/kPlgNtvXJScreamNo"},
    {Kind::Fader, "cFader15", "tab0", 245, 46, 55, 16, "FEkPluginNativeXJ/kPlgNtvXJScreamNo"},
    {Kind::TextSlider, "cTextSlider16", "tab0", 175, 78, 60, 16, "FEkPluginNativeXJ/kPlgNtvXJScreamDepth"},
    {Kind::Fader, "cFader17", "tab0", 245, 78, 55, 16, "FEkPluginNativeXJ/kPlgNtvXJScreamDepth"},
    {Kind::TextSlider, "cTextSlider18", "tab0", 175, 110, 60, 16, "FEkPluginNativeXJ/kPlgNtvXJBreathNoiseNo"},
    {Kind::Fader, "cFader19", "tab0", 245, 110, 55, 16, "FEkPluginNativeXJ/kPlgNtvXJBreathNoiseNo"},
    {Kind::TextSlider, "cTextSlider20", "tab0", 175, 142, 60, 16, "FEkPluginNativeXJ/kPlgNtvXJBreathNoiseDepth"},
    {Kind::Fader, "cFader21", "tab0", 245, 142, 55, 16, "FEkPluginNativeXJ/kPlgNtvXJBreathNoiseDepth"},
    {Kind::TextSlider, "cTextSlider22", "tab0", 175, 174, 60, 16, "FEkPluginNativeXJ/kPlgNtvXJGrowlNo"},
    {Kind::Fader, "cFader23", "tab0", 245, 174, 55, 16, "FEkPluginNativeXJ/kPlgNtvXJGrowlNo"},
    {Kind::TextSlider, "cTextSlider24", "tab0", 175, 206, 60, 16, "FEkPluginNativeXJ/kPlgNtvXJGrowlDepth"},
    {Kind::Fader, "cFader25", "tab0", 245, 206, 55, 16, "FEkPluginNativeXJ/kPlgNtvXJGrowlDepth"},
    {Kind::TextSlider, "cTextSlider26", "tab0", 175, 238, 60, 16, "FEkPluginNativeXJ/kPlgNtvXJThroatNo"},
    {Kind::Fader, "cFader27", "tab0", 245, 238, 55, 16, "FEkPluginNativeXJ/kPlgNtvXJThroatNo"},
    {Kind::TextSlider, "cTextSlider28", "tab0", 175, 270, 60, 16, "FEkPluginNativeXJ/kPlgNtvXJThroutDepth"},
    {Kind::Fader, "cFader29", "tab0", 245, 270, 55, 16, "FEkPluginNativeXJ/kPlgNtvXJThroutDepth"},
    {Kind::TextSlider, "cTextSlider30", "tab0", 330, 46, 60, 16, "FEkPluginNativeXJ/kPlgNtvXJHarmonicNo"},
    {Kind::Fader, "cFader31", "tab0", 400, 46, 55, 16, "FEkPluginNativeXJ/kPlgNtvXJHarmonicNo"},
    {Kind::TextSlider, "cTextSlider32", "tab0", 330, 78, 60, 16, "FEkPluginNativeXJ/kPlgNtvXJHarmonicDepth"},
    {Kind::Fader, "cFader33", "tab0", 400, 78, 55, 16, "FEkPluginNativeXJ/kPlgNtvXJHarmonicDepth"},
    {Kind::TextSlider, "cTextSlider34", "tab0", 330, 110, 60, 16, "FEkPluginNativeXJ/kPlgNtvXJDampingNo"},
    {Kind::Fader, "cFader35", "tab0", 400, 110, 55, 16, "FEkPluginNativeXJ/kPlgNtvXJDampingNo"},
    {Kind::TextSlider, "cTextSlider36", "tab0", 330, 142, 60, 16, "FEkPluginNativeXJ/kPlgNtvXJDampingDepth"},
    {Kind::Fader, "cFader37", "tab0", 400, 142, 55, 16, "FEkPluginNativeXJ/kPlgNtvXJDampingDepth"},
    {Kind::TextSlider, "cTextSlider38", "tab0", 330, 174, 60, 16, "FEkPluginNativeXJ/kPlgNtvXJAbsorptionNo"},
    {Kind::Fader, "cFader39", "tab0", 400, 174, 55, 16, "FEkPluginNativeXJ/kPlgNtvXJAbsorptionNo"},
    {Kind::TextSlider, "cTextSlider40", "tab0", 330, 206, 60, 16, "FEkPluginNativeXJ/kPlgNtvXJAbsorptionDepth"},
    {Kind::Fader, "cFader41", "tab0", 400, 206, 55, 16, "FEkPluginNativeXJ/kPlgNtvXJAbsorptionDepth"},
    {Kind::TextSlider, "cTextSlider42", "tab0", 330, 270, 60, 16, "FEkPluginNativeXJ/kPlgNtvXJBreathMode"},
    {Kind::Fader, "cFader43", "tab0", 400, 270, 55, 16, "FEkPluginNativeXJ/kPlgNtvXJBreathMode"},
    {Kind::Label, "textLabel44", "tab0", 15, 30, 130, 16, "FILTER EG Depth"},
    {Kind::Label, "textLabel45", "tab0", 15, 94, 130, 16, "Pressure Control No."},
    {Kind::Label, "textLabel46", "tab0", 15, 126, 130, 16, "Pressure Control Depth"},
    {Kind::Label, "textLabel47", "tab0", 15, 158, 130, 16, "Embouchure Control No."},
    {Kind::Label, "textLabel48", "tab0", 15, 190, 130, 16, "Embouchure Control Depth"},
    {Kind::Label, "textLabel49", "tab0", 15, 222, 130, 16, "Tonguing Control No."},
    {Kind::Label, "textLabel50", "tab0", 15, 254, 130, 16, "Tonguing Control Depth"},
    {Kind::Label, "textLabel51", "tab0", 170, 30, 130, 16, "Scream Control No."},
    {Kind::Label, "textLabel52", "tab0", 170, 62, 130, 16, "Scream Control Depth"},
    {Kind::Label, "textLabel53", "tab0", 170, 94, 130, 16, "Breath Noise Control No."},
    {Kind::Label, "textLabel54", "tab0", 170, 126, 130, 16, "Breath Noise Control Depth"},
    {Kind::Label, "textLabel55", "tab0", 170, 158, 130, 16, "Growl Control No."},
    {Kind::Label, "textLabel56", "tab0", 170, 190, 130, 16, "Growl Control Depth"},
    {Kind::Label, "textLabel57", "tab0", 170, 222, 130, 16, "Throat Formant Control No."},
    {Kind::Label, "textLabel58", "tab0", 170, 254, 150, 16, "Throat Formant Control Depth"},
    {Kind::Label, "textLabel59", "tab0", 325, 30, 150, 16, "Harmonic Enhancer Control No."},
    {Kind::Label, "textLabel60", "tab0", 325, 62, 150, 16, "Harmonic Enhancer Ctrl Depth"},
    {Kind::Label, "textLabel61", "tab0", 325, 94, 130, 16, "Damping Control No."},
    {Kind::Label, "textLabel62", "tab0", 325, 126, 130, 16, "Damping Control Depth"},
    {Kind::Label, "textLabel63", "tab0", 325, 158, 130, 16, "Absorption Control No."},
    {Kind::Label, "textLabel64", "tab0", 325, 190, 130, 16, "Absorption Control Depth"},
    {Kind::Label, "textLabel65", "tab0", 325, 254, 130, 16, "Breath Mode"},
};

// The drum-kit boards SW and UV share one form: the same pages, places,
// object names and texts; only the board's two letters in the caption,
// the first page's title and every address differ.
#define CORLISS_FENWICK_DRUM_KIT(XX) \
    { \
    {Kind::TabWidget, "tabWidget2", nullptr, 0, 0, 647, 339, nullptr}, \
    {Kind::Page, "tab0", "tabWidget2", 0, 0, 0, 0, "Fenwick-" #XX " NATIVE PARAMETER"}, \
    {Kind::TextSlider, "cTextSlider0", "tab0", 20, 46, 60, 16, "FEkPluginNative" #XX "/kPlgNtv" #XX "NoteSel1"}, \
    {Kind::Fader, "cFader1", "tab0", 90, 46, 55, 16, "FEkPluginNative" #XX "/kPlgNtv" #XX "NoteSel1"}, \
    {Kind::TextSlider, "cTextSlider2", "tab0", 20, 110, 60, 16, "FEkPluginNative" #XX "/kPlgNtv" #XX "NoteSel1Tune"}, \
    {Kind::Fader, "cFader3", "tab0", 90, 110, 55, 16, "FEkPluginNative" #XX "/kPlgNtv" #XX "NoteSel1Tune"}, \
    {Kind::TextSlider, "cTextSlider4", "tab0", 20, 142, 60, 16, "FEkPluginNative" #XX "/kPlgNtv" #XX "NoteSel1Level"}, \
    {Kind::Fader, "cFader5", "tab0", 90, 142, 55, 16, "FEkPluginNative" #XX "/kPlgNtv" #XX "NoteSel1Level"}, \
    {Kind::TextSlider, "cTextSlider6", "tab0", 20, 174, 60, 16, "FEkPluginNative" #XX "/kPlgNtv" #XX "NoteSel1Pan"}, \
    {Kind::Fader, "cFader7", "tab0", 90, 174, 55, 16, "FEkPluginNative" #XX "/kPlgNtv" #XX "NoteSel1Pan"}, \
    {Kind::TextSlider, "cTextSlider8", "tab0", 20, 206, 60, 16, "FEkPluginNative" #XX "/kPlgNtv" #XX "NoteSel1Ins"}, \
    {Kind::Fader, "cFader9", "tab0", 90, 206, 55, 16, "FEkPluginNative" #XX "/kPlgNtv" #XX "NoteSel1Ins"}, \
    {Kind::TextSlider, "cTextSlider10", "tab0", 20, 238, 60, 16, "FEkPluginNative" #XX "/kPlgNtv" #XX "NoteSel1Rev"}, \
    {Kind::Fader, "cFader11", "tab0", 90, 238, 55, 16, "FEkPluginNative" #XX "/kPlgNtv" #XX "NoteSel1Rev"}, \
    {Kind::TextSlider, "cTextSlider12", "tab0", 175, 46, 60, 16, "FEkPluginNative" #XX "/kPlgNtv" #XX "NoteSel2"}, \
    {Kind::Fader, "cFader13", "tab0", 245, 46, 55, 16, "FEkPluginNative" #XX "/kPlgNtv" #XX "NoteSel2"}, \
    {Kind::TextSlider, "cTextSlider14", "tab0", 175, 110, 60, 16, "FEkPluginNative" #XX "/kPlgNtv" #XX "NoteSel2Tune"}, \
    {Kind::Fader, "cFader15", "tab0", 245, 110, 55, 16, "FEkPluginNative" #XX "/kPlgNtv" #XX "NoteSel2Tune"}, \
    {Kind::TextSlider, "cTextSlider16", "tab0", 175, 142, 60, 16, "FEkPluginNative" #XX "/kPlgNtv" #XX "NoteSel2Level"}, \
    {Kind::Fader, "cFader17", "tab0", 245, 142, 55, 16, "FEkPluginNative" #XX "/kPlgNtv" #XX "NoteSel2Level"}, \
    {Kind::TextSlider, "cTextSlider18", "tab0", 175, 174, 60, 16, "FEkPluginNative" #XX "/kPlgNtv" #XX "NoteSel2Pan"}, \
    {Kind::Fader, "cFader19", "tab0", 245, 174, 55, 16, "FEkPluginNative" #XX "/kPlgNtv" #XX "NoteSel2Pan"}, \
    {Kind::TextSlider, "cTextSlider20", "tab0", 175, 206, 60, 16, "FEkPluginNative" #XX "/kPlgNtv" #XX "NoteSel2Ins"}, \
    {Kind::Fader, "cFader21", "tab0", 245, 206, 55, 16, "FEkPluginNative" #XX "/kPlgNtv" #XX "NoteSel2Ins"}, \
    {Kind::TextSlider, "cTextSlider22", "tab0", 175, 238, 60, 16, "FEkPluginNative" #XX "/kPlgNtv" #XX "NoteSel2Rev"}, \
    {Kind::Fader, "cFader23", "tab0", 245, 238, 55, 16, "FEkPluginNative" #XX "/kPlgNtv" #XX "NoteSel2Rev"}, \
    {Kind::TextSlider, "cTextSlider24", "tab0", 330, 46, 60, 16, "FEkPluginNative" #XX "/kPlgNtv" #XX "NoteSel3"}, \
    {Kind::Fader, "cFader25", "tab0", 400, 46, 55, 16, "FEkPluginNative" #XX "/kPlgNtv" #XX "NoteSel3"}, \
    {Kind::TextSlider, "cTextSlider26", "tab0", 330, 110, 60, 16, "FEkPluginNative" #XX "/kPlgNtv" #XX "NoteSel3Tune"}, \
    {Kind::Fader, "cFader27", "tab0", 400, 110, 55, 16, "FEkPluginNative" #XX "/kPlgNtv" #XX "NoteSel3Tune"}, \
    {Kind::TextSlider, "cTextSlider28", "tab0", 330, 142, 60, 16, "FEkPluginNative" #XX "/kPlgNtv" #XX "NoteSel3Level"}, \
    {Kind::Fader, "cFader29", "tab0", 400, 142, 55, 16, "FEkPluginNative" #XX "/kPlgNtv" #XX "NoteSel3Level"}, \
    {Kind::TextSlider, "cTextSlider30", "tab0", 330, 174, 60, 16, "FEkPluginNative" #XX "/kPlgNtv" #XX "NoteSel3Pan"}, \
    {Kind::Fader, "cFader31", "tab0", 400, 174, 55, 16, "FEkPluginNative" #XX "/kPlgNtv" #XX "NoteSel3Pan"}, \
    {Kind::TextSlider, "cTextSlider32", "tab0", 330, 206, 60, 16, "FEkPluginNative" #XX "/kPlgNtv" #XX "NoteSel3Ins"}, \
    {Kind::Fader, "cFader33", "tab0", 400, 206, 55, 16, "FEkPluginNative" #XX "/kPlgNtv" #XX "NoteSel3Ins"}, \
    {Kind::TextSlider, "cTextSlider34", "tab0", 330, 238, 60, 16, "FEkPluginNative" #XX "/kPlgNtv" #XX "NoteSel3Rev"}, \
    {Kind::Fader, "cFader35", "tab0", 400, 238, 55, 16, "FEkPluginNative" #XX "/kPlgNtv" #XX "NoteSel3Rev"}, \
    {Kind::TextSlider, "cTextSlider36", "tab0", 485, 46, 60, 16, "FEkPluginNative" #XX "/kPlgNtv" #XX "NoteSel4"}, \
    {Kind::Fader, "cFader37", "tab0", 555, 46, 55, 16, "FEkPluginNative" #XX "/kPlgNtv" #XX "NoteSel4"}, \
    {Kind::TextSlider, "cTextSlider38", "tab0", 485, 110, 60, 16, "FEkPluginNative" #XX "/kPlgNtv" #XX "NoteSel4Tune"}, \
    {Kind::Fader, "cFader39", "tab0", 555, 110, 55, 16, "FEkPluginNative" #XX "/kPlgNtv" #XX "NoteSel4Tune"}, \
    {Kind::TextSlider, "cTextSlider40", "tab0", 485, 142, 60, 16, "FEkPluginNative" #XX "/kPlgNtv" #XX "NoteSel4Level"}, \
    {Kind::Fader, "cFader41", "tab0", 555, 142, 55, 16, "FEkPluginNative" #XX "/kPlgNtv" #XX "NoteSel4Level"}, \
    {Kind::TextSlider, "cTextSlider42", "tab0", 485, 174, 60, 16, "FEkPluginNative" #XX "/kPlgNtv" #XX "NoteSel4Pan"}, \
    {Kind::Fader, "cFader43", "tab0", 555, 174, 55, 16, "FEkPluginNative" #XX "/kPlgNtv" #XX "NoteSel4Pan"}, \
    {Kind::TextSlider, "cTextSlider44", "tab0", 485, 206, 60, 16, "FEkPluginNative" #XX "/kPlgNtv" #XX "NoteSel4Ins"}, \
    {Kind::Fader, "cFader45", "tab0", 555, 206, 55, 16, "FEkPluginNative" #XX "/kPlgNtv" #XX "NoteSel4Ins"}, \
    {Kind::TextSlider, "cTextSlider46", "tab0", 485, 238, 60, 16, "FEkPluginNative" #XX "/kPlgNtv" #XX "NoteSel4Rev"}, \
    {Kind::Fader, "cFader47", "tab0", 555, 238, 55, 16, "FEkPluginNative" #XX "/kPlgNtv" #XX "NoteSel4Rev"}, \
    {Kind::Label, "textLabel48", "tab0", 15, 30, 130, 16, "Note Select 1"}, \
    {Kind::Label, "textLabel49", "tab0", 15, 94, 130, 16, "Note Select 1 Tune"}, \
    {Kind::Label, "textLabel50", "tab0", 15, 126, 130, 16, "Note Select 1 Level"}, \
    {Kind::Label, "textLabel51", "tab0", 15, 158, 130, 16, "Note Select 1 Pan"}, \
    {Kind::Label, "textLabel52", "tab0", 15, 190, 150, 16, "Note Select 1 Insertion Effect"}, \
    {Kind::Label, "textLabel53", "tab0", 15, 222, 130, 16, "Note Select 1 Rev Send"}, \
    {Kind::Label, "textLabel54", "tab0", 170, 30, 130, 16, "Note Select 2"}, \
    {Kind::Label, "textLabel55", "tab0", 170, 94, 130, 16, "Note Select 2 Tune"}, \
    {Kind::Label, "textLabel56", "tab0", 170, 125, 130, 16, "Note Select 2 Level"}, \
    {Kind::Label, "textLabel57", "tab0", 170, 158, 130, 16, "Note Select 2 Pan"}, \
    {Kind::Label, "textLabel58", "tab0", 170, 190, 150, 16, "Note Select 2 Insertion Effect"}, \
    {Kind::Label, "textLabel59", "tab0", 170, 222, 130, 16, "Note Select 2 Rev Send"}, \
    {Kind::Label, "textLabel60", "tab0", 325, 30, 130, 16, "Note Select 3"}, \
    {Kind::Label, "textLabel61", "tab0", 325, 94, 130, 16, "Note Select 3 Tune"}, \
    {Kind::Label, "textLabel62", "tab0", 325, 126, 130, 16, "Note Select 3 Level"}, \
    {Kind::Label, "textLabel63", "tab0", 325, 158, 130, 16, "Note Select 3 Pan"}, \
    {Kind::Label, "textLabel64", "tab0", 325, 190, 150, 16, "Note Select 3 Insertion Effect"}, \
    {Kind::Label, "textLabel65", "tab0", 325, 222, 130, 16, "Note Select 3 Rev Send"}, \
    {Kind::Label, "textLabel66", "tab0", 480, 30, 130, 16, "Note Select 4"}, \
    {Kind::Label, "textLabel67", "tab0", 480, 94, 130, 16, "Note Select 4 Tune"}, \
    {Kind::Label, "textLabel68", "tab0", 480, 126, 130, 16, "Note Select 4 Level"}, \
    {Kind::Label, "textLabel69", "tab0", 480, 158, 150, 16, "Note Select 4 Pan"}, \
    {Kind::Label, "textLabel70", "tab0", 480, 190, 150, 16, "Note Select 4 Insertion Effect"}, \
    {Kind::Label, "textLabel71", "tab0", 480, 222, 130, 16, "Note Select 4  Rev Send"}, \
    {Kind::Page, "tab0_2", "tabWidget2", 0, 0, 0, 0, "INSERTION EFFECT"}, \
    {Kind::TextSlider, "cTextSlider72", "tab0_2", 20, 46, 60, 16, "FEkPluginNative" #XX "/kPlgNtv" #XX "InsLowEQFreq"}, \
    {Kind::Fader, "cFader73", "tab0_2", 90, 46, 55, 16, "FEkPluginNative" #XX "/kPlgNtv" #XX "InsLowEQFreq"}, \
    {Kind::TextSlider, "cTextSlider74", "tab0_2", 20, 78, 60, 16, "FEkPluginNative" #XX "/kPlgNtv" #XX "InsLowEQGain"}, \
    {Kind::Fader, "cFader75", "tab0_2", 90, 78, 55, 16, "FEkPluginNative" #XX "/kPlgNtv" #XX "InsLowEQGain"}, \
    {Kind::TextSlider, "cTextSlider76", "tab0_2", 20, 110, 60, 16, "FEkPluginNative" #XX "/kPlgNtv" #XX "InsHighEQFreq"}, \
    {Kind::Fader, "cFader77", "tab0_2", 90, 110, 55, 16, "FEkPluginNative" #XX "/kPlgNtv" #XX "InsHighEQFreq"}, \
    {Kind::TextSlider, "cTextSlider78", "tab0_2", 20, 142, 60, 16, "FEkPluginNative" #XX "/kPlgNtv" #XX "InsHighEQGain"}, \
    {Kind::Fader, "cFader79", "tab0_2", 90, 142, 55, 16, "FEkPluginNative" #XX "/kPlgNtv" #XX "InsHighEQGain"}, \
    {Kind::TextSlider, "cTextSlider80", "tab0_2", 20, 174, 60, 16, "FEkPluginNative" #XX "/kPlgNtv" #XX "InsLFOFreq"}, \
    {Kind::Fader, "cFader81", "tab0_2", 90, 174, 55, 16, "FEkPluginNative" #XX "/kPlgNtv" #XX "InsLFOFreq"}, \
    {Kind::TextSlider, "cTextSlider82", "tab0_2", 20, 206, 60, 16, "FEkPluginNative" #XX "/kPlgNtv" #XX "InsLFODepth"}, \
    {Kind::Fader, "cFader83", "tab0_2", 90, 206, 55, 16, "FEkPluginNative" #XX "/kPlgNtv" #XX "InsLFODepth"}, \
    {Kind::TextSlider, "cTextSlider84", "tab0_2", 20, 238, 60, 16, "FEkPluginNative" #XX "/kPlgNtv" #XX "InsDrive"}, \
    {Kind::Fader, "cFader85", "tab0_2", 90, 238, 55, 16, "FEkPluginNative" #XX "/kPlgNtv" #XX "InsDrive"}, \
    {Kind::TextSlider, "cTextSlider86", "tab0_2", 20, 270, 60, 16, "FEkPluginNative" #XX "/kPlgNtv" #XX "InsDryWet"}, \
    {Kind::Fader, "cFader87", "tab0_2", 90, 270, 55, 16, "FEkPluginNative" #XX "/kPlgNtv" #XX "InsDryWet"}, \
    {Kind::Label, "textLabel88", "tab0_2", 15, 30, 180, 16, "Insertion Effect Low EQ Frequency"}, \
    {Kind::Label, "textLabel89", "tab0_2", 15, 62, 180, 16, "Insertion Effect Low EQ Gain"}, \
    {Kind::Label, "textLabel90", "tab0_2", 15, 94, 180, 16, "Insertion Effect High EQ Frequency"}, \
    {Kind::Label, "textLabel91", "tab0_2", 15, 126, 180, 16, "Insertion Effect High EQ Gain"}, \
    {Kind::Label, "textLabel92", "tab0_2", 15, 158, 180, 16, "Insertion Effect LFO Frequency"}, \
    {Kind::Label, "textLabel93", "tab0_2", 15, 190, 180, 16, "Insertion Effect LFO Depth"}, \
    {Kind::Label, "textLabel94", "tab0_2", 15, 222, 180, 16, "Insertion Effect Drive"}, \
    {Kind::Label, "textLabel95", "tab0_2", 15, 254, 180, 16, "Insertion Effect Dry / Wet"}, \
    }

// The argument is turned into a string and joined with its neighbours, so the first display's
// address becomes "FEkPluginNativeSW/kPlgNtvSWNoteSel1". It must be the bare letters; quoted ones
// would put quote marks inside every address. The array has 99 rows: the tab widget, two pages,
// and a display, fader and label for each of 32 parameters. Columns on the first page are 155
// pixels apart, so note 4's displays start at 20 + 3 * 155 = 485 and its widest labels end at 630,
// which is why this form is 647 wide and not 487.
inline constexpr FormTable::Item kFenwickSW[] = CORLISS_FENWICK_DRUM_KIT(SW);
// A second expansion gives UV an array of its own, whose last address reads
// "FEkPluginNativeUV/kPlgNtvUVInsDryWet". Any edit to the macro reaches both dialogs, so a row
// meant for one board alone would need a separate table. Object names are the same in both arrays,
// for example "cFader87", so a lookup by name has to start from the right dialog. The numbers run
// on across the pages: 24 parameters with three items each take 0 to 71 on the first, and the
// second starts at 72. Both expansions have to come before the macro is undefined.
inline constexpr FormTable::Item kFenwickUV[] = CORLISS_FENWICK_DRUM_KIT(UV);
#undef CORLISS_FENWICK_DRUM_KIT

} // namespace FenwickTables
