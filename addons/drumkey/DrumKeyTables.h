/*
 * Lays the window out as compile-time rows, with small helpers supplying what rows of one kind
 * have in common. Parents and focus stops are given by object name, so a renamed control has to be
 * renamed in kItems, in kTabOrder and wherever else its name is looked up. A parent's row stands
 * before those of its children: the frame comes first, and the insertion effect group precedes its
 * three buttons.
 */
#pragma once

// The drum key window as data: every control of the form in creation order
// (parent "frame" unless given), the section titles lettered on the
// background, the three graphs that init adds and the keyboard focus chain.
// The form is built from these rows and the image generator letters the
// frame's background from the same rows.

#include <FormTable.h>

namespace DrumKeyTables {

using FormTable::CaptionAt;
using FormTable::Item;
using FormTable::Kind;

// The pixel space of the rows below. A control has to end inside it to be seen whole: the detail
// button ends at 586 + 40 = 626 across, the output switcher at 320 + 39 = 359 down.
constexpr int kWidth = 638;
constexpr int kHeight = 372;

// Knob captions are small: the knobs stand 46 pixels apart.
constexpr int kSmall = 6;

// The fields are filled by position. The null after the caption holds the place where other rows
// carry options such as "onValue=1"; without it the caption placement would land in the wrong
// field.
constexpr Item dial(const char* name, int x, int y, const char* address, const char* caption)
{
    return {Kind::Dial, name, "frame", x, y, 26, 26, address, "halvar_knob1states.png", caption, nullptr,
            CaptionAt::Above, kSmall};
}
// The caption goes to the left unless the row says otherwise; the wave type and output pop-ups ask
// for it above.
constexpr Item popup(const char* name, int x, int y, int w, int h, const char* address, const char* caption,
                     CaptionAt at = CaptionAt::Left)
{
    return {Kind::Popup, name, "frame", x, y, w, h, address, nullptr, caption, nullptr, at, kSmall};
}
// No address is given, so the table ties no parameter to a hotspot.
constexpr Item hotspot(const char* name, int x, int y, int w, int h)
{
    return {Kind::HotspotLabel, name, "frame", x, y, w, h};
}
// Here x counts from the left edge of the button group, not of the frame. Three buttons of 35
// pixels at 0, 35 and 70 fill the group's width of 105; InsEffB thus stands at 286 + 35 = 321 in
// the frame. All three share one address, and onValue tells which value of the parameter each
// button stands for.
constexpr Item radio(const char* name, int x, const char* image, const char* onValue)
{
    return {Kind::RadioButton, name, "buttonGroupInsEfSw", x, 0, 35, 13, "FEkDrumKey/kDrmKeyInsEffSwitch", image,
            nullptr, onValue};
}
// A section title with a rule under it, on the background.
constexpr Item title(const char* id, int x, int y, int w, const char* text)
{
    // The height of 13 is what the graph titles are placed by: they start at 186 and end at 199,
    // just above the graphs at 200.
    return {Kind::Caption, id, "frame", x, y, w, 13, nullptr, nullptr, text, nullptr, CaptionAt::Inside, 7};
}

// Row order is creation order, not focus order, which kTabOrder sets separately. In the insertion
// effect group the last button, InsEffThru, has the value 0, so a button's position must not be
// taken for its value.
inline constexpr Item kItems[] = {
    {Kind::Frame, "frame", "", 0, 0, kWidth, kHeight, nullptr, "halvar_HLV_DrumKey.png", nullptr, "frame=styled"},
    dial("DrumKeyPitchVelocity", 191, 88, "FEkDrumKeyPitch/kDrmKeyVeloPitchSens", "VELO"),
    dial("DrumKeyPitchFine", 237, 88, "FEkDrumKeyPitch/kDrmKeyFineTune", "FINE"),
    dial("DrumKeyPitchCoarse", 191, 125, "FEkDrumKeyPitch/kDrmKeyCoarseTune", "COARSE"),
    dial("DrumKeyFilterHPF", 357, 125, "FEkDrumKeyFilter/kDrmKeyHPFCutoffFreq", "HPF"),
    dial("DrumKeyFilterCutOff", 311, 125, "FEkDrumKeyFilter/kDrmKeyFilterCutoffFreq", "CUTOFF"),
    dial("DrumKeyFilterReso", 357, 88, "FEkDrumKeyFilter/kDrmKeyFilterResonance", "RESO"),
    dial("DrumKeyFilterVelocity", 311, 88, "FEkDrumKeyFilter/kDrmKeyFilterCutoffVeloSens", "VELO"),
    dial("DrumKeyAlterPan", 173, 318, "FEkDrumKey/kDrmKeyAlternatePan", "ALT PAN"),
    dial("DrumKeyPan", 83, 318, "FEkDrumKey/kDrmKeyPan", "PAN"),
    dial("DrumKeyRandomPan", 129, 318, "FEkDrumKey/kDrmKeyRandomPan", "RND PAN"),
    dial("DrumKeyReverb", 436, 318, "FEkDrumKey/kDrmKeyReverbSend", "REVERB"),
    dial("DrumKeyChorus", 482, 318, "FEkDrumKey/kDrmKeyChorusSend", "CHORUS"),
    dial("DrumKeyAmplitudeVelocity", 453, 88, "FEkDrumKeyAmplitude/kDrmKeyLevelVeloSens", "VELO"),
    dial("DrumKeyLevel", 37, 318, "FEkDrumKeyAmplitude/kDrmKeyLevel", "LEVEL"),
    {Kind::OnOffButton, "cOnOffButtonDrumKeyDetail", "frame", 586, 150, 40, 11, nullptr, "halvar_HLV_DETAIL.png",
     nullptr, "on;focus=strong"},
    popup("CPullDownMenuDrumKeyWaveType", 44, 96, 107, 15, "FEkDrumKey/kDrmKeyWaveType", "WAVE TYPE",
          CaptionAt::Above),
    hotspot("cHotspotLabelDrumKeyVoiceType", 44, 135, 107, 25),
    popup("CPullDownMenuDrumKeyRcvNote", 92, 203, 40, 14, "FEkDrumKey/kDrmKeyRcvNoteOff", "RCV NOTE OFF"),
    popup("CPullDownMenuDrumEQType", 562, 177, 60, 15, "FEkDrumKeyEQ/kDrmKeyEQType", "TYPE"),
    {Kind::Label, "DrumKeyNoteLabel", "frame", 32, 39, 28, 14, "C 0", nullptr, "NOTE", nullptr, CaptionAt::Above,
     kSmall},
    {Kind::OnOffButton, "cOnOffButtonDrumKeySw", "frame", 131, 80, 22, 11, "FEkDrumKey/kDrmKeyAssign",
     "halvar_HLV_OFF.png", "KEY SW", nullptr, CaptionAt::Above, kSmall},
    hotspot("cHotspotLabelDrumKeyWave", 44, 115, 107, 15),
    popup("CPullDownMenuDrumKeyKeyAssign", 92, 226, 40, 14, "FEkDrumKey/kDrmKeyAssignMode", "ASSIGN MODE"),
    {Kind::TextSlider, "cTextSliderDrumKeyAlternateGroup", "frame", 95, 248, 33, 15,
     "FEkDrumKey/kDrmKeyAlternateGroup", nullptr, "ALT GROUP", nullptr, CaptionAt::Left, kSmall},
    {Kind::ButtonGroup, "buttonGroupInsEfSw", "frame", 286, 324, 105, 13, nullptr, nullptr, "INSERTION EFFECT",
     nullptr, CaptionAt::Above, kSmall},
    radio("InsEffA", 0, "halvar_HLV_EF1.png", "onValue=1"),
    radio("InsEffB", 35, "halvar_HLV_EF2.png", "onValue=2"),
    radio("InsEffThru", 70, "halvar_HLV_THRU.png", "onValue=0"),
    popup("CPullDownMenuDrumKeyOutput", 213, 324, 42, 14, "FEkDrumKey/kDrmKeyOutputSelect", "OUTPUT",
          CaptionAt::Above),
    {Kind::PixmapSwitcher, "cPixmapSwitcherOutput", "frame", 260, 320, 26, 39, nullptr, "halvar_drumkey_inseff.png"},

    title("titleWave", 40, 64, 80, "WAVE"),
    title("titlePitch", 185, 64, 90, "PITCH"),
    title("titleFilter", 305, 64, 90, "FILTER"),
    title("titleAmplitude", 447, 64, 90, "AMPLITUDE"),
    title("titleKey", 20, 183, 120, "KEY"),
    title("titleFilterGraph", 164, 186, 142, "FILTER"),
    title("titleEnvelope", 324, 186, 142, "AMPLITUDE EG"),
    title("titleEQ", 484, 186, 28, "EQ"),
    title("titleLevel", 30, 290, 175, "LEVEL / PAN"),
    title("titleOutput", 210, 290, 185, "OUTPUT"),
    title("titleSend", 430, 290, 85, "EFFECT SEND"),
};

// The graphs init adds on the form itself, above the frame.
struct GraphRect {
    // The rectangles are relative to the form, yet compare directly with the rows above because
    // the frame sits at 0, 0.
    const char* name;
    int x, y, w, h;
};
// The graphs are 142 wide and start 160 apart, which leaves 18 pixels between them: the filter
// graph ends at 164 + 142 = 306 and the envelope starts at 324. The EQ title is only 28 wide,
// ending at 512, to leave room for the type pop-up at 562 and the caption on its left.
inline constexpr GraphRect kEQGraph{"drumkey_eq_edit", 484, 200, 142, 74};
inline constexpr GraphRect kEnvelopeGraph{"drumkey_amplitudeEG_edit", 324, 200, 142, 74};
inline constexpr GraphRect kFilterGraph{"drumkey_filter_graph", 164, 200, 142, 74};

// Focus runs through the sections and, within one, row by row from the left. The filter knobs show
// it: VELO at 311, 88, then RESO at 357, 88, then CUTOFF and HPF on the row at 125. Titles, the
// note label, the output switcher, the graphs and the group frame are no stops.
inline constexpr const char* kTabOrder[] = {
    "cOnOffButtonDrumKeySw",
    "CPullDownMenuDrumKeyWaveType",
    "cHotspotLabelDrumKeyWave",
    "cHotspotLabelDrumKeyVoiceType",
    "DrumKeyPitchVelocity",
    "DrumKeyPitchFine",
    "DrumKeyPitchCoarse",
    "DrumKeyFilterVelocity",
    "DrumKeyFilterReso",
    "DrumKeyFilterCutOff",
    "DrumKeyFilterHPF",
    "DrumKeyAmplitudeVelocity",
    "cOnOffButtonDrumKeyDetail",
    "CPullDownMenuDrumKeyRcvNote",
    "CPullDownMenuDrumKeyKeyAssign",
    "cTextSliderDrumKeyAlternateGroup",
    "CPullDownMenuDrumEQType",
    "DrumKeyLevel",
    "DrumKeyPan",
    "DrumKeyRandomPan",
    "DrumKeyAlterPan",
    "CPullDownMenuDrumKeyOutput",
    "InsEffA",
    "InsEffB",
    "InsEffThru",
    "DrumKeyReverb",
    "DrumKeyChorus",
};

} // namespace DrumKeyTables
