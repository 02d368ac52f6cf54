/*
 * Describes the whole drum key form as constant data, which DrumKeyDetail passes to buildForm as
 * frame, oscillator page and parameter page, in that order. Rows refer to each other by object
 * name: a page names the tab widget as its parent, and a control names its page. The dialog code
 * finds several widgets by the same names, such as "cWaveLabel2252" and "textLabel2288", so a name
 * changed here must change there too. The page tables are read again on a language change to renew
 * the texts.
 */
#pragma once

// The form of the drum key detail dialog: the frame, then one table per
// page. A page's table holds its boxes, its controls in creation order and
// then its labels. A label whose text is a named address shows that
// parameter's name once the dialog is bound.

#include <FormTable.h>

namespace DrumKeyDetailTables {

using FormTable::Kind;

// Used for the tab widget as well as for the dialog's fixed size, so the two stay equally wide.
// The box reaching furthest right is "line2311", at 160 + 306 = 466, which leaves 21 of the 487.
// Within a column, a parameter's slider stands 5 to the right of its label and its fader 75: for
// the reverb send the label is at 325, the slider at 330 and the fader at 400. A new column has to
// fit the same limit.
inline constexpr int kWidth = 487;
// Covers the tab bar too, while the rows' y values count from the top of their page. The lowest
// box, "line2254", ends at 105 + 195 = 300, so 39 remain for the bar and the margins. Parameters
// in a column are 32 apart: the EQ sliders stand at 142, 174, 206, 238 and 270, and the label of
// the first is 16 above it, at 126. A group title is 20 high and starts 10 above its box, so "EQ"
// at 95 is centred on the line at 105.
inline constexpr int kHeight = 339;

// A group's title stands on its box's top line, which it covers.
inline constexpr const char* kGroupTitle = "autoFillBackground=1";

// Each row gives kind, object name, parent's object name, x, y, width, height, and then a text or
// a parameter address. The tab widget has no parent name because it is the outermost item. Page
// rows carry zeros for their geometry, since a tab widget sizes its own pages, and their text is
// the tab's title. A slider and a fader with the same address are two controls for one parameter.
// The two hotspot labels have no address, as the dialog writes their text itself. Labels follow
// the boxes because Qt stacks later siblings on top, which lets a title cover the line.
inline constexpr FormTable::Item kFrame[] = {
    {Kind::TabWidget, "tabWidget2", nullptr, 0, 0, kWidth, kHeight, nullptr},
};

// The wave or voice the key plays, its switch, EQ, level, pan, output,
// sends and alternate group.
inline constexpr FormTable::Item kOscillatorPage[] = {
    {Kind::Page, "tab0", "tabWidget2", 0, 0, 0, 0, "OSCILLATOR"},
    {Kind::Frame, "line2254", "tab0", 8, 105, 147, 195},
    {Kind::Popup, "cPullDownMenu2250", "tab0", 44, 15, 72, 16, "FEkDrumKey/kDrmKeyWaveType"},
    {Kind::TextSlider, "cTextSlider2251", "tab0", 120, 15, 32, 16, "FEkDrumKey/kDrmKeyAssign"},
    {Kind::HotspotLabel, "cWaveLabel2252", "tab0", 44, 42, 108, 16},
    {Kind::HotspotLabel, "cDrumVoiceSelect2253", "tab0", 44, 65, 108, 32},
    {Kind::Popup, "cPullDownMenu2255", "tab0", 85, 110, 60, 16, "FEkDrumKeyEQ/kDrmKeyEQType"},
    {Kind::TextSlider, "cTextSlider2256", "tab0", 20, 142, 60, 16, "FEkDrumKeyEQ/kDrmKeyEQ1Freq"},
    {Kind::Fader, "cFader2257", "tab0", 90, 142, 55, 16, "FEkDrumKeyEQ/kDrmKeyEQ1Freq"},
    {Kind::TextSlider, "cTextSlider2258", "tab0", 20, 174, 60, 16, "FEkDrumKeyEQ/kDrmKeyEQ1Gain"},
    {Kind::Fader, "cFader2259", "tab0", 90, 174, 55, 16, "FEkDrumKeyEQ/kDrmKeyEQ1Gain"},
    {Kind::TextSlider, "cTextSlider2260", "tab0", 20, 206, 60, 16, "FEkDrumKeyEQ/kDrmKeyEQ2Freq"},
    {Kind::Fader, "cFader2261", "tab0", 90, 206, 55, 16, "FEkDrumKeyEQ/kDrmKeyEQ2Freq"},
    {Kind::TextSlider, "cTextSlider2262", "tab0", 20, 238, 60, 16, "FEkDrumKeyEQ/kDrmKeyEQ2Gain"},
    {Kind::Fader, "cFader2263", "tab0", 90, 237, 55, 16, "FEkDrumKeyEQ/kDrmKeyEQ2Gain"},
    {Kind::TextSlider, "cTextSlider2264", "tab0", 20, 270, 60, 16, "FEkDrumKeyEQ/kDrmKeyEQResonance"},
    {Kind::Fader, "cFader2265", "tab0", 90, 270, 55, 16, "FEkDrumKeyEQ/kDrmKeyEQResonance"},
    {Kind::TextSlider, "cTextSlider2266", "tab0", 175, 36, 60, 16, "FEkDrumKeyAmplitude/kDrmKeyLevel"},
    {Kind::Fader, "cFader2267", "tab0", 245, 36, 55, 16, "FEkDrumKeyAmplitude/kDrmKeyLevel"},
    {Kind::TextSlider, "cTextSlider2268", "tab0", 175, 68, 60, 16, "FEkDrumKey/kDrmKeyInsEffSwitch"},
    {Kind::Fader, "cFader2269", "tab0", 245, 68, 55, 16, "FEkDrumKey/kDrmKeyInsEffSwitch"},
    {Kind::TextSlider, "cTextSlider2270", "tab0", 175, 174, 60, 16, "FEkDrumKey/kDrmKeyPan"},
    {Kind::Fader, "cFader2271", "tab0", 245, 174, 55, 16, "FEkDrumKey/kDrmKeyPan"},
    {Kind::TextSlider, "cTextSlider2272", "tab0", 175, 206, 60, 16, "FEkDrumKey/kDrmKeyAlternatePan"},
    {Kind::Fader, "cFader2273", "tab0", 245, 206, 55, 16, "FEkDrumKey/kDrmKeyAlternatePan"},
    {Kind::TextSlider, "cTextSlider2274", "tab0", 175, 238, 60, 16, "FEkDrumKey/kDrmKeyRandomPan"},
    {Kind::Fader, "cFader2275", "tab0", 245, 238, 55, 16, "FEkDrumKey/kDrmKeyRandomPan"},
    {Kind::TextSlider, "cTextSlider2276", "tab0", 175, 270, 60, 16, "FEkDrumKey/kDrmKeyOutputSelect"},
    {Kind::Fader, "cFader2277", "tab0", 245, 270, 55, 16, "FEkDrumKey/kDrmKeyOutputSelect"},
    {Kind::TextSlider, "cTextSlider2278", "tab0", 330, 36, 60, 16, "FEkDrumKey/kDrmKeyReverbSend"},
    {Kind::Fader, "cFader2279", "tab0", 400, 36, 55, 16, "FEkDrumKey/kDrmKeyReverbSend"},
    {Kind::TextSlider, "cTextSlider2280", "tab0", 330, 68, 60, 16, "FEkDrumKey/kDrmKeyChorusSend"},
    {Kind::Fader, "cFader2281", "tab0", 400, 68, 55, 16, "FEkDrumKey/kDrmKeyChorusSend"},
    {Kind::TextSlider, "cTextSlider2282", "tab0", 329, 174, 60, 16, "FEkDrumKey/kDrmKeyAssignMode"},
    {Kind::Fader, "cFader2283", "tab0", 400, 174, 55, 16, "FEkDrumKey/kDrmKeyAssignMode"},
    {Kind::TextSlider, "cTextSlider2284", "tab0", 329, 206, 60, 16, "FEkDrumKey/kDrmKeyRcvNoteOff"},
    {Kind::Fader, "cFader2285", "tab0", 400, 206, 55, 16, "FEkDrumKey/kDrmKeyRcvNoteOff"},
    {Kind::TextSlider, "cTextSlider2286", "tab0", 329, 238, 60, 16, "FEkDrumKey/kDrmKeyAlternateGroup"},
    {Kind::Fader, "cFader2287", "tab0", 400, 238, 55, 16, "FEkDrumKey/kDrmKeyAlternateGroup"},
    {Kind::Label, "textLabel2308", "tab0", 11, 15, 25, 16, "Type"},
    {Kind::Label, "textLabel2288", "tab0", 11, 42, 30, 16, "Wave"},
    {Kind::Label, "textLabel2289", "tab0", 11, 71, 30, 16, "Voice"},
    {Kind::Label, "textLabel2290", "tab0", 18, 95, 23, 20, "EQ", nullptr, nullptr, kGroupTitle},
    {Kind::Label, "textLabel2292", "tab0", 15, 126, 130, 16, "FEkDrumKeyEQ/kDrmKeyEQ1Freq"},
    {Kind::Label, "textLabel2293", "tab0", 15, 158, 130, 16, "FEkDrumKeyEQ/kDrmKeyEQ1Gain"},
    {Kind::Label, "textLabel2294", "tab0", 15, 190, 130, 16, "FEkDrumKeyEQ/kDrmKeyEQ2Freq"},
    {Kind::Label, "textLabel2295", "tab0", 15, 222, 130, 16, "FEkDrumKeyEQ/kDrmKeyEQ2Gain"},
    {Kind::Label, "textLabel2296", "tab0", 15, 254, 130, 16, "FEkDrumKeyEQ/kDrmKeyEQResonance"},
    {Kind::Label, "textLabel2301", "tab0", 170, 20, 130, 16, "Level"},
    {Kind::Label, "textLabel2302", "tab0", 170, 52, 130, 16, "Insertion Effect"},
    {Kind::Label, "textLabel2297", "tab0", 170, 158, 130, 16, "FEkDrumKey/kDrmKeyPan"},
    {Kind::Label, "textLabel2298", "tab0", 170, 190, 130, 16, "FEkDrumKey/kDrmKeyAlternatePan"},
    {Kind::Label, "textLabel2299", "tab0", 170, 222, 130, 16, "FEkDrumKey/kDrmKeyRandomPan"},
    {Kind::Label, "textLabel2300", "tab0", 170, 254, 130, 16, "FEkDrumKey/kDrmKeyOutputSelect"},
    {Kind::Label, "textLabel2303", "tab0", 325, 20, 130, 16, "FEkDrumKey/kDrmKeyReverbSend"},
    {Kind::Label, "textLabel2304", "tab0", 325, 52, 130, 16, "FEkDrumKey/kDrmKeyChorusSend"},
    {Kind::Label, "textLabel2305", "tab0", 325, 157, 130, 16, "FEkDrumKey/kDrmKeyAssignMode"},
    {Kind::Label, "textLabel2306", "tab0", 325, 190, 130, 16, "FEkDrumKey/kDrmKeyRcvNoteOff"},
    {Kind::Label, "textLabel2307", "tab0", 325, 222, 130, 16, "FEkDrumKey/kDrmKeyAlternateGroup"},
};

// Pitch, filter, amplitude and the amplitude envelope.
inline constexpr FormTable::Item kParameterPage[] = {
    {Kind::Page, "tab0_2", "tabWidget2", 0, 0, 0, 0, "PARAMETER"},
    {Kind::Frame, "line2310", "tab0_2", 8, 17, 147, 120},
    {Kind::Frame, "line2311", "tab0_2", 160, 17, 306, 120},
    {Kind::Frame, "line2312", "tab0_2", 8, 177, 147, 120},
    {Kind::Frame, "line2313", "tab0_2", 160, 177, 306, 120},
    {Kind::TextSlider, "cTextSlider2314", "tab0_2", 20, 46, 60, 16, "FEkDrumKeyPitch/kDrmKeyCoarseTune"},
    {Kind::Fader, "cFader2315", "tab0_2", 90, 46, 55, 16, "FEkDrumKeyPitch/kDrmKeyCoarseTune"},
    {Kind::TextSlider, "cTextSlider2316", "tab0_2", 20, 78, 60, 16, "FEkDrumKeyPitch/kDrmKeyFineTune"},
    {Kind::Fader, "cFader2317", "tab0_2", 90, 78, 55, 16, "FEkDrumKeyPitch/kDrmKeyFineTune"},
    {Kind::TextSlider, "cTextSlider2318", "tab0_2", 20, 110, 60, 16, "FEkDrumKeyPitch/kDrmKeyVeloPitchSens"},
    {Kind::Fader, "cFader2319", "tab0_2", 90, 110, 55, 16, "FEkDrumKeyPitch/kDrmKeyVeloPitchSens"},
    {Kind::TextSlider, "cTextSlider2320", "tab0_2", 20, 206, 60, 16, "FEkDrumKeyAmplitude/kDrmKeyLevelVeloSens"},
    {Kind::Fader, "cFader2321", "tab0_2", 90, 205, 55, 16, "FEkDrumKeyAmplitude/kDrmKeyLevelVeloSens"},
    {Kind::TextSlider, "cTextSlider2322", "tab0_2", 175, 46, 60, 16, "FEkDrumKeyFilter/kDrmKeyFilterCutoffFreq"},
    {Kind::Fader, "cFader2323", "tab0_2", 245, 46, 55, 16, "FEkDrumKeyFilter/kDrmKeyFilterCutoffFreq"},
    {Kind::TextSlider, "cTextSlider2324", "tab0_2", 175, 78, 60, 16, "FEkDrumKeyFilter/kDrmKeyFilterCutoffVeloSens"},
    {Kind::Fader, "cFader2325", "tab0_2", 245, 78, 55, 16, "FEkDrumKeyFilter/kDrmKeyFilterCutoffVeloSens"},
    {Kind::TextSlider, "cTextSlider2326", "tab0_2", 175, 110, 60, 16, "FEkDrumKeyFilter/kDrmKeyFilterResonance"},
    {Kind::Fader, "cFader2327", "tab0_2", 245, 110, 55, 16, "FEkDrumKeyFilter/kDrmKeyFilterResonance"},
    {Kind::TextSlider, "cTextSlider2328", "tab0_2", 330, 46, 60, 16, "FEkDrumKeyFilter/kDrmKeyHPFCutoffFreq"},
    {Kind::Fader, "cFader2329", "tab0_2", 400, 46, 55, 16, "FEkDrumKeyFilter/kDrmKeyHPFCutoffFreq"},
    {Kind::TextSlider, "cTextSlider2330", "tab0_2", 175, 206, 60, 16, "FEkDrumKeyAmplitude/kDrmKeyAEGAttackTime"},
    {Kind::Fader, "cFader2331", "tab0_2", 245, 206, 55, 16, "FEkDrumKeyAmplitude/kDrmKeyAEGAttackTime"},
    {Kind::TextSlider, "cTextSlider2332", "tab0_2", 175, 238, 60, 16, "FEkDrumKeyAmplitude/kDrmKeyAEGDecay1Time"},
    {Kind::Fader, "cFader2333", "tab0_2", 245, 238, 55, 16, "FEkDrumKeyAmplitude/kDrmKeyAEGDecay1Time"},
    {Kind::TextSlider, "cTextSlider2334", "tab0_2", 175, 270, 60, 16, "FEkDrumKeyAmplitude/kDrmKeyAEGDecay2Time"},
    {Kind::Fader, "cFader2335", "tab0_2", 245, 270, 55, 16, "FEkDrumKeyAmplitude/kDrmKeyAEGDecay2Time"},
    {Kind::TextSlider, "cTextSlider2336", "tab0_2", 330, 238, 60, 16, "FEkDrumKeyAmplitude/kDrmKeyAEGDecay1Level"},
    {Kind::Fader, "cFader2337", "tab0_2", 400, 238, 55, 16, "FEkDrumKeyAmplitude/kDrmKeyAEGDecay1Level"},
    {Kind::Label, "textLabel2338", "tab0_2", 18, 7, 31, 20, "Pitch", nullptr, nullptr, kGroupTitle},
    {Kind::Label, "textLabel2339", "tab0_2", 170, 7, 32, 20, "Filter", nullptr, nullptr, kGroupTitle},
    {Kind::Label, "textLabel2340", "tab0_2", 18, 167, 55, 20, "Amplitude", nullptr, nullptr, kGroupTitle},
    {Kind::Label, "textLabel2341", "tab0_2", 170, 167, 71, 20, "AmplitudeEG", nullptr, nullptr, kGroupTitle},
    {Kind::Label, "textLabel2342", "tab0_2", 15, 30, 130, 16, "Coarse Tune"},
    {Kind::Label, "textLabel2343", "tab0_2", 15, 62, 130, 16, "Fine Tune"},
    {Kind::Label, "textLabel2344", "tab0_2", 15, 94, 130, 16, "FEkDrumKeyPitch/kDrmKeyVeloPitchSens"},
    {Kind::Label, "textLabel2345", "tab0_2", 15, 190, 130, 16, "FEkDrumKeyAmplitude/kDrmKeyLevelVeloSens"},
    {Kind::Label, "textLabel2346", "tab0_2", 170, 30, 130, 16, "FEkDrumKeyFilter/kDrmKeyFilterCutoffFreq"},
    {Kind::Label, "textLabel2347", "tab0_2", 170, 62, 130, 16, "FEkDrumKeyFilter/kDrmKeyFilterCutoffVeloSens"},
    {Kind::Label, "textLabel2348", "tab0_2", 170, 94, 130, 16, "FEkDrumKeyFilter/kDrmKeyFilterResonance"},
    {Kind::Label, "textLabel2352", "tab0_2", 325, 30, 130, 16, "FEkDrumKeyFilter/kDrmKeyHPFCutoffFreq"},
    {Kind::Label, "textLabel2349", "tab0_2", 170, 190, 130, 16, "FEkDrumKeyAmplitude/kDrmKeyAEGAttackTime"},
    {Kind::Label, "textLabel2350", "tab0_2", 170, 222, 130, 16, "FEkDrumKeyAmplitude/kDrmKeyAEGDecay1Time"},
    {Kind::Label, "textLabel2351", "tab0_2", 170, 254, 130, 16, "FEkDrumKeyAmplitude/kDrmKeyAEGDecay2Time"},
    {Kind::Label, "textLabel2353", "tab0_2", 325, 222, 130, 16, "FEkDrumKeyAmplitude/kDrmKeyAEGDecay1Level"},
};

} // namespace DrumKeyDetailTables
