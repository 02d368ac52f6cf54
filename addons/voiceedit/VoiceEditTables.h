/*
 * Describes the window as constant rows: small helpers fill in the size, font and picture that
 * controls of one sort share, so the page tables list only what differs. Rows nest by name, from
 * the stack to a page, from the page to its frame and from there to the controls, with each parent
 * listed before its children. Frames sit at 0,0 of their page, so a position in a frame is also a
 * position in the window. An address ties a control to a parameter, and two rows may carry the
 * same one, as the arpeggio tempo slider and dial do.
 */
#pragma once

// The voice edit window as data: the stack of three pages and one table per
// page (normal, drum, plug-in voice). The form is built from these tables
// and the image generator letters each page's background from the same
// rows, so every caption sits beside its control. Rows stand in the order
// of the keyboard focus chain; "nostop" marks a control outside it.

#include <FormTable.h>

namespace VoiceEditTables {

using FormTable::CaptionAt;
using FormTable::Item;
using FormTable::Kind;

// Width in pixels of the stack, the three pages and their frames, which lie exactly over one
// another. The controls that reach furthest right are the controller set buttons: x 612 plus a
// width of 32 ends at 644 and leaves 9 pixels. A row added at the right edge must keep x plus
// width within 653, because a Qt child widget is clipped to its parent.
constexpr int kWidth = 653;
// Height shared by the same stack, pages and frames. The lowest controls are the two tuning popups
// of the normal page: y 334 plus a height of 16 ends at 350, which leaves 66 pixels below them. On
// the drum and plug-in pages the lowest edge belongs to the larger knobs, at 312 + 29 = 341. A row
// can move down until y plus height reaches 416; beyond that its frame would cut it off.
constexpr int kHeight = 416;

// Dial captions are small: the knobs stand 38 pixels apart.
constexpr int kSmall = 6;

// Takes the place and the parameter of a standard knob; the size is no argument because the rows
// built here share it. A null caption suits a knob that something else labels: the arpeggio tempo
// slider covers x 400 to 440 and carries the caption, and its knob follows at 444 without one. The
// pitch bend knobs pass CaptionAt::Below, since they start at y 16 while their section title fills
// y 2 to 15, and a caption above would run into that title.
constexpr Item dial(const char* name, const char* parent, int x, int y, const char* address, const char* caption,
                    const char* props = nullptr, CaptionAt at = CaptionAt::Above)
{
    // Values are matched to Item's fields by position, so a field added in the middle of Item
    // would shift them here, in the other helpers and in the rows written out in braces. The
    // picture is null here, while bigDial() names one. With a width of 26, knobs 38 pixels apart
    // leave 12 between them: the attack knob covers 44 to 70 and the decay knob starts at 82. The
    // reverb and chorus knobs at 546, 580 and 614 step by 34, which leaves 8.
    return {Kind::Dial, name, parent, x, y, 26, 26, address, nullptr, caption, props, at, kSmall};
}
// The larger knob of the master EQ and controller-assign row.
constexpr Item bigDial(const char* name, const char* parent, int x, int y, const char* address, const char* caption)
{
    // Unlike dial(), this helper names the picture itself and takes neither properties nor a
    // caption side, so a row that needs one of those has to be written as a braced Item or the
    // helper extended. Neighbouring knobs step by 36 pixels, so a width of 27 leaves 9 between
    // them: 180 to 207, then 216. Their section titles end at y 295 and the knobs start at 312,
    // which gives the captions 17 pixels. Moving the row up would eat into that space.
    return {Kind::Dial, name, parent, x, y, 27, 29, address, "halvar_knob3states.png", caption, nullptr,
            CaptionAt::Above, kSmall};
}
// The width is an argument because it varies a lot, from 30 for the portamento mode to 128 for the
// plug-in voice. The arpeggio bank popup starts at the same 400,14 and has the same width of 82 as
// the arpeggio hotspot label, so the two overlap and have to be moved together. That popup is
// marked nostop and the label is not, which leaves one focus stop for the pair. Several properties
// go into one string, separated by semicolons, as in columnsCount=7;grid.
constexpr Item popup(const char* name, const char* parent, int x, int y, int w, const char* address,
                     const char* caption, const char* props = nullptr, CaptionAt at = CaptionAt::Above)
{
    // The fixed height of 16 decides how closely rows can stand. The popup for insertion A starts
    // at y 205 and ends at 221, and the detail button of insertion B starts at 230, so 9 pixels
    // stay free. The key assign popup ends at 306 and the tuning root popup below it starts at
    // 334; the 28 pixels between them also have to hold the lower popup's caption. Positions are
    // plain numbers, so a taller popup would not push the rows below it down.
    return {Kind::Popup, name, parent, x, y, w, 16, address, nullptr, caption, props, at, kSmall};
}
// Serves onOff() and detail(), and is used directly for buttons with a size of their own, such as
// the 33 by 11 element buttons and the 32 by 52 controller set buttons. The picture is required,
// while the address may be null: such a button is tied to no parameter, and its click has to be
// handled in code. Picture and address are both plain strings, so swapping them in a row would
// still compile and only show up when the form is built.
constexpr Item button(const char* name, const char* parent, int x, int y, int w, int h, const char* image,
                      const char* address = nullptr, const char* caption = nullptr, const char* props = nullptr,
                      CaptionAt at = CaptionAt::Above)
{
    // Address and picture change places here, because Item takes the address first and this helper
    // takes the picture first. The edit button of the first element passes only its picture and
    // the caption EDIT, so Item receives a null address followed by halvar_EL1Link.png. The
    // buttons of elements two to four pass no caption, since they stand in the same column below
    // the first. Their rows step by 28 pixels while the level knobs are 26 high, so just 2 pixels
    // remain between knobs.
    return {Kind::OnOffButton, name, parent, x, y, w, h, address, image, caption, props, at, kSmall};
}
// A bound on/off switch.
constexpr Item onOff(const char* name, const char* parent, int x, int y, const char* address, const char* caption)
{
    // A switch is 22 by 11 pixels and has its caption above. Next to a standard knob it starts 7
    // pixels lower, which brings the middle of both to nearly the same line: the portamento knob
    // at y 104 has its middle at 117, and its switch at 111 has it at 116.5. The first element's
    // knob at 164 and switch at 171 follow the same rule. The addresses of elements one to four
    // start with 00 to 03, one less than the element's number, so a copied row needs a new prefix.
    return button(name, parent, x, y, 22, 11, "halvar_HLV_OFF.png", address, caption);
}
// A button that opens a detail dialog; it starts on.
constexpr Item detail(const char* name, const char* parent, int x, int y, const char* caption = nullptr,
                      const char* props = "on", CaptionAt at = CaptionAt::Right)
{
    // The address is null because the button opens a dialog and holds no parameter value. Passing
    // props replaces the default completely, so rows with properties of their own repeat the word
    // on, as in on;cursor=arrow; without it they would lose their start state. The caption goes to
    // the right because there is little room below: the INS A button ends at y 203 and its popup
    // starts at 205. The reverb and chorus buttons need no caption, as their section title ends
    // one pixel above them.
    return button(name, parent, x, y, 40, 11, "halvar_HLV_DETAIL.png", nullptr, caption, props, at);
}
// Takes a width but no caption side, so a caption goes above and null leaves it out. The audition
// sliders have none: they start at y 38, right under the name editor that ends at 36, so a caption
// would not fit. With a width of 40 at x 202 and 262, their outer edges line up with the editor,
// which covers 202 to 302. A slider paired with a dial repeats the dial's address, so a change of
// parameter has to be made in both rows.
constexpr Item slider(const char* name, const char* parent, int x, int y, int w, const char* address,
                      const char* caption, const char* props = nullptr)
{
    // Beside a knob of 26 pixels, a slider of 16 starts 5 or 6 pixels lower to sit near the
    // middle: the LFO speed slider is at y 203 and its dial at 198, the arpeggio tempo slider at
    // 66 and its dial at 60. The widths leave 4 pixels between the two: 8 + 44 = 52 with the dial
    // at 56, or 400 + 40 = 440 with the dial at 444. A wider slider therefore needs its dial moved
    // to the right.
    return {Kind::TextSlider, name, parent, x, y, w, 16, address, nullptr, caption, props, CaptionAt::Above, kSmall};
}
// Only x is passed, because the parent is a button group and positions count from the group's
// corner, not from the frame's. The three radios of a group share one address and differ in
// onValue: 1 for the efA radio, 2 for efB and 0 for thru. Their order on screen is thus not the
// order of their values, so a copied row needs both x and onValue checked. The address prefix also
// has to match the element, as in 02 for the third group.
constexpr Item radio(const char* name, const char* parent, int x, const char* address, const char* image,
                     const char* props)
{
    // Three radios of 35 pixels at x 0, 35 and 70 fill the group's width of 105 exactly, and their
    // height of 13 is the group's own, hence y 0. The groups start at x 106 in the frame, so a
    // thru radio covers 176 to 211 there. A fourth radio would need a wider group first, or it
    // would be clipped. The caption is null, so the caption side and font size are left to the
    // defaults of Item.
    return {Kind::RadioButton, name, parent, x, 0, 35, 13, address, image, nullptr, props};
}
// Only y places a lamp: the eight lamps form one column with a step of 14 pixels, first the A
// lamps of the four elements and then their B lamps. For element n the A lamp is at 160 + 14 * (n
// - 1) and the B lamp 56 pixels lower, so element 3 gives 188 and 244. The column does not follow
// the 28 pixel step of the element rows, so captions such as A3 are what ties a lamp to its
// element.
constexpr Item lamp(const char* name, const char* parent, int y, const char* image, const char* caption)
{
    // At x 228 the column stands between the radios, which end at 211, and the insertion controls,
    // which start at 270. A lamp ends at 238, so its caption has 32 pixels to the right. The step
    // of 14 leaves 4 pixels between two lamps, too little for captions above them. The address is
    // null, so the row itself ties the lamp to no parameter; VoiceEdit declares lampClicked(),
    // which takes a radio and a lamp together.
    return {Kind::OnOffButton, name, parent, 228, y, 10, 10, nullptr, image, caption, "focus=none;nostop",
            CaptionAt::Right, kSmall};
}
// A section title lettered on the background.
constexpr Item title(const char* id, const char* parent, int x, int y, int w, const char* text)
{
    // Titles use font size 7, one more than kSmall, and take their width from the row so that they
    // stop short of the controls: AMP starts at 4 and ends at 42, and the first knob is at 44. On
    // the drum and plug-in pages FILTER stands at 196 instead of 4 and ends at 234, exactly where
    // their first filter knob begins. Address and picture are null, as the row describes text and
    // not a bound control. The prefixes tNrm, tDrm and tPlg keep equal titles of the three pages
    // apart.
    return {Kind::Caption, id, parent, x, y, w, 13, nullptr, nullptr, text, nullptr, CaptionAt::Inside, 7};
}

// The stack that holds the three pages (page ids 0 normal, 1 drum, 2 plug-in).
inline constexpr Item kStack[] = {
    {Kind::Custom, "widgetStack", "", 0, 0, kWidth, kHeight},
};

// ---------------------------------------------------------------- normal
inline constexpr Item kNormalPage[] = {
    {Kind::Page, "NormalVoice", "widgetStack", 0, 0, kWidth, kHeight},
    {Kind::Frame, "frame0", "NormalVoice", 0, 0, kWidth, kHeight, nullptr, "halvar_HLV-Nimbus_NomalTop.png", nullptr,
     "frame=styled"},
    title("tNrmAmp", "frame0", 4, 66, 38, "AMP"),
    title("tNrmFilter", "frame0", 4, 110, 38, "FILTER"),
    title("tNrmPitch", "frame0", 314, 2, 70, "PITCH BEND"),
    title("tNrmPorta", "frame0", 314, 76, 80, "PORTAMENTO"),
    title("tNrmArp", "frame0", 400, 0, 80, "ARPEGGIO"),
    title("tNrmElements", "frame0", 8, 136, 80, "ELEMENTS"),
    title("tNrmIns", "frame0", 270, 136, 80, "INSERTION"),
    title("tNrmReverb", "frame0", 442, 146, 60, "REVERB"),
    title("tNrmChorus", "frame0", 442, 198, 60, "CHORUS"),
    title("tNrmEQ", "frame0", 180, 282, 100, "MASTER EQ"),
    title("tNrmAssign", "frame0", 340, 282, 70, "ASSIGN"),
    title("tNrmMode", "frame0", 470, 262, 100, "VOICE MODE"),

    // Voice header.
    popup("CPullDownMenuNormalCat", "frame0", 8, 18, 62, "00kNormalCommonExtra/kNrmComVoiceMainCategory", "CATEGORY",
          "font=Arial,8"),
    {Kind::PixmapSwitcher, "cVoiceCategoryPixmapNormal", "frame0", 74, 10, 32, 32, nullptr,
     "halvar_VoiceCategories.png", nullptr, "nSubImages=17;nostop"},
    popup("CPullDownMenuNormalSubCat", "frame0", 110, 18, 86, "00kNormalCommonExtra/kNrmComVoiceSubCategory",
          "SUB CATEGORY", "font=Arial,8"),
    {Kind::NameEditor, "cNameEditorNormal", "frame0", 202, 16, 100, 20, nullptr, nullptr, "VOICE NAME", nullptr,
     CaptionAt::Above, kSmall},
    {Kind::HotspotLabel, "cHotspotLabelAuditionPhraseNormal", "frame0", 202, 2, 100, 13},
    slider("cTextSliderAuditionNoteShiftNormal", "frame0", 202, 38, 40, "00kNormalAudition/kNrmAudNoteShift", nullptr),
    slider("cTextSliderAuditionVelShiftNormal", "frame0", 262, 38, 40, "00kNormalAudition/kNrmAudVeloShift", nullptr),

    // Amplitude envelope.
    dial("AmpAttNormal", "frame0", 44, 60, "00kNormalCommonExtra/kNrmComAttackTime", "ATK"),
    dial("AmpDecayNormal", "frame0", 82, 60, "00kNormalCommonExtra/kNrmComQEDDecayTime", "DCY", "focus=wheel"),
    dial("AmpSustainNormal", "frame0", 120, 60, "00kNormalCommonExtra/kNrmComQEDSustainLevel", "SUS", "focus=wheel"),
    dial("AmpReleaseNormal", "frame0", 158, 60, "00kNormalCommonExtra/kNrmComReleaseTime", "REL", "focus=wheel"),
    dial("AmpVolumeNormal", "frame0", 234, 60, "00kNormalCommon/kNrmComVolume", "VOLUME", "focus=wheel"),
    dial("AmpPanNormal", "frame0", 272, 60, "00kNormalCommonExtra/kNrmComPan", "PAN", "focus=wheel"),

    // Filter.
    dial("FilterAttackNormal", "frame0", 44, 104, "00kNormalCommonExtra/kNrmComQEDFEGAtkTime", "ATK", "focus=wheel"),
    dial("FilterDecayNormal", "frame0", 82, 104, "00kNormalCommonExtra/kNrmComQEDFEGDecayTime", "DCY", "focus=wheel"),
    dial("FilterReleaseNormal", "frame0", 158, 104, "00kNormalCommonExtra/kNrmComQEDFEGReleaseTime", "REL",
         "focus=wheel"),
    dial("FilterDepthNormal", "frame0", 196, 104, "00kNormalCommonExtra/kNrmComQEDFEGDepth", "DEPTH", "focus=wheel"),
    dial("FilterCutoffNormal", "frame0", 234, 104, "00kNormalCommonExtra/kNrmComCutoffFreq", "CUTOFF", "focus=wheel"),
    dial("FilterResolutionNormal", "frame0", 272, 104, "00kNormalCommonExtra/kNrmComResonance", "RESO", "focus=wheel"),

    // Pitch bend.
    dial("PitchBendLowerNormal", "frame0", 318, 16, "00kNormalCommon/kNrmComQEDPitchBendLower", "LOWER", nullptr,
         CaptionAt::Below),
    dial("PitchBendUpperNormal", "frame0", 356, 16, "00kNormalCommon/kNrmComQEDPitchBendUpper", "UPPER", nullptr,
         CaptionAt::Below),

    // Portamento.
    dial("PortaTimeNormal", "frame0", 316, 104, "00kNormalCommon/kNrmComQEDPortamentoTime", "TIME"),
    onOff("PortaSwitchNormal", "frame0", 350, 111, "00kNormalCommon/kNrmComQEDPortamentoSw", "SW"),
    popup("PortaPullDownNormal", "frame0", 378, 108, 60, "00kNormalCommon/kNrmComPortamentoMode", "MODE",
          "tip=Time Mode"),
    detail("cOnOffButtonPortaDetailNormal", "frame0", 378, 128, nullptr, "on;tip=Open Portamento Detail"),
    popup("cPullDownMenuNrmComQEDPortamentoMode", "frame0", 316, 134, 30, "00kNormalCommon/kNrmComQEDPortamentoMode",
          nullptr, "tip=Portamento Mode;nostop"),

    // Arpeggio.
    {Kind::HotspotLabel, "cHotspotLabelArpeggioBankTypeNormal", "frame0", 400, 14, 82, 34, nullptr, nullptr, nullptr,
     "font=Arial"},
    popup("cPullDownMenuNrmComARPBank", "frame0", 400, 14, 82, "00kNormalCommonExtra/kNrmComARPTypeBank", nullptr,
          "nostop"),
    slider("cTextSliderArpTempoNormal", "frame0", 400, 66, 40, "00kNormalCommonExtra/kNrmComARPTempo", "TEMPO"),
    dial("cArpTempoNormal", "frame0", 444, 60, "00kNormalCommonExtra/kNrmComARPTempo", nullptr, "numberToolTip=0"),
    onOff("cOnOffButtonArpeggioSwitchNormal", "frame0", 476, 67, "00kNormalCommonExtra/kNrmComARPSw", "SW"),
    popup("CPullDownMenuArpTypeNormal", "frame0", 504, 66, 48, "00kNormalCommonExtra/kNrmComARPHold", "HOLD",
          "tip=Hold"),
    detail("cOnOffButtonArpDetailNormal", "frame0", 560, 68),

    // Controller set and LFO.
    button("cOnOffButtonCtrlNormal", "frame0", 612, 12, 32, 52, "halvar_HLV_CTRLSETLFO.png", nullptr, nullptr, "on"),

    // Elements: one row per element, 28 pixels apart.
    button("butt_normal_elt_1", "frame0", 8, 171, 33, 11, "halvar_EL1Link.png", nullptr, "EDIT"),
    onOff("cOnOffButtonEl1SwNormal", "frame0", 46, 171, "00kNormalElement/kNrmElmAssign", "SW"),
    dial("El1LevelNormal", "frame0", 74, 164, "00kNormalElementAmplitude/kNrmElmLevel", "LEVEL"),
    {Kind::ButtonGroup, "buttonGroupInsEfSwElm1", "frame0", 106, 170, 105, 13, nullptr, nullptr, "INSERTION SWITCH",
     "frame=none", CaptionAt::Above, kSmall},
    radio("el1_efA_btnNormal", "buttonGroupInsEfSwElm1", 0, "00kNormalElement/kNrmElmInsEffSwitch",
          "halvar_HLV_EF1.png", "onValue=1"),
    radio("el1_efB_btnNormal", "buttonGroupInsEfSwElm1", 35, "00kNormalElement/kNrmElmInsEffSwitch",
          "halvar_HLV_EF2.png", "onValue=2"),
    radio("el1_thru_btnNormal", "buttonGroupInsEfSwElm1", 70, "00kNormalElement/kNrmElmInsEffSwitch",
          "halvar_HLV_THRU.png", "onValue=0"),
    lamp("el1_efa_lightNormal", "frame0", 160, "halvar_HLV_Ins1LED.png", "A1"),
    lamp("el1_efb_lightNormal", "frame0", 216, "halvar_HLV_Ins2LED.png", "B1"),

    button("butt_normal_elt_2", "frame0", 8, 199, 33, 11, "halvar_EL2Link.png"),
    onOff("cOnOffButtonEl2SwNormal", "frame0", 46, 199, "01kNormalElement/kNrmElmAssign", nullptr),
    dial("El2LevelNormal", "frame0", 74, 192, "01kNormalElementAmplitude/kNrmElmLevel", nullptr, "defaultFont"),
    {Kind::ButtonGroup, "buttonGroupInsEfSwElm2", "frame0", 106, 198, 105, 13, nullptr, nullptr, nullptr,
     "frame=none"},
    radio("el2_efA_btnNormal", "buttonGroupInsEfSwElm2", 0, "01kNormalElement/kNrmElmInsEffSwitch",
          "halvar_HLV_EF1.png", "onValue=1"),
    radio("el2_efB_btnNormal", "buttonGroupInsEfSwElm2", 35, "01kNormalElement/kNrmElmInsEffSwitch",
          "halvar_HLV_EF2.png", "onValue=2"),
    radio("el2_thru_btnNormal", "buttonGroupInsEfSwElm2", 70, "01kNormalElement/kNrmElmInsEffSwitch",
          "halvar_HLV_THRU.png", "onValue=0"),
    lamp("el2_efa_lightNormal", "frame0", 174, "halvar_HLV_Ins1LED.png", "A2"),
    lamp("el2_efb_lightNormal", "frame0", 230, "halvar_HLV_Ins2LED.png", "B2"),

    button("butt_normal_elt_3", "frame0", 8, 227, 33, 11, "halvar_EL3Link.png"),
    onOff("cOnOffButtonEl3SwNormal", "frame0", 46, 227, "02kNormalElement/kNrmElmAssign", nullptr),
    dial("El3LevelNormal", "frame0", 74, 220, "02kNormalElementAmplitude/kNrmElmLevel", nullptr),
    {Kind::ButtonGroup, "buttonGroupInsEfSwElm3", "frame0", 106, 226, 105, 13, nullptr, nullptr, nullptr,
     "frame=none"},
    radio("el3_efA_btnNormal", "buttonGroupInsEfSwElm3", 0, "02kNormalElement/kNrmElmInsEffSwitch",
          "halvar_HLV_EF1.png", "onValue=1"),
    radio("el3_efB_btnNormal", "buttonGroupInsEfSwElm3", 35, "02kNormalElement/kNrmElmInsEffSwitch",
          "halvar_HLV_EF2.png", "onValue=2"),
    radio("el3_thru_btnNormal", "buttonGroupInsEfSwElm3", 70, "02kNormalElement/kNrmElmInsEffSwitch",
          "halvar_HLV_THRU.png", "onValue=0"),
    lamp("el3_efa_lightNormal", "frame0", 188, "halvar_HLV_Ins1LED.png", "A3"),
    lamp("el3_efb_lightNormal", "frame0", 244, "halvar_HLV_Ins2LED.png", "B3"),

    button("butt_normal_elt_4", "frame0", 8, 255, 33, 11, "halvar_EL4Link.png"),
    onOff("cOnOffButtonEl4SwNormal", "frame0", 46, 255, "03kNormalElement/kNrmElmAssign", nullptr),
    dial("El4LevelNormal", "frame0", 74, 248, "03kNormalElementAmplitude/kNrmElmLevel", nullptr),
    {Kind::ButtonGroup, "buttonGroupInsEfSwElm4", "frame0", 106, 254, 105, 13, nullptr, nullptr, nullptr,
     "frame=none"},
    radio("el4_efA_btnNormal", "buttonGroupInsEfSwElm4", 0, "03kNormalElement/kNrmElmInsEffSwitch",
          "halvar_HLV_EF1.png", "onValue=1"),
    radio("el4_efB_btnNormal", "buttonGroupInsEfSwElm4", 35, "03kNormalElement/kNrmElmInsEffSwitch",
          "halvar_HLV_EF2.png", "onValue=2"),
    radio("el4_thru_btnNormal", "buttonGroupInsEfSwElm4", 70, "03kNormalElement/kNrmElmInsEffSwitch",
          "halvar_HLV_THRU.png", "onValue=0"),
    lamp("el4_efa_lightNormal", "frame0", 202, "halvar_HLV_Ins1LED.png", "A4"),
    lamp("el4_efb_lightNormal", "frame0", 258, "halvar_HLV_Ins2LED.png", "B4"),

    // Insertion effects.
    popup("routingSelectNormal", "frame0", 270, 164, 90, "00kNormalCommon/kNrmComInsertionConnectType", "CONNECT"),
    {Kind::PixmapSwitcher, "routingDisplayNormal", "frame0", 366, 168, 33, 86, nullptr,
     "halvar_HLV_InsConnectNorm.png", nullptr, "nSubImages=3;nostop"},
    detail("cOnOffButtonInsEffADetailNormal", "frame0", 270, 192, "INS A"),
    popup("CPullDownMenuInsEffTypeANormal", "frame0", 270, 205, 90, "00kNormalCommonInsA/kNrmInsAType", nullptr,
          "columnsCount=7;grid"),
    detail("cOnOffButtonInsEffBDetailNormal", "frame0", 270, 230, "INS B"),
    popup("CPullDownMenuInsEffTypeBNormal", "frame0", 270, 243, 90, "00kNormalCommonInsB/kNrmInsBType", nullptr,
          "columnsCount=7;grid"),

    // Reverb and chorus.
    dial("ReverbSendNormal", "frame0", 410, 164, "01kNormalCommon/kNrmComReverbSend", "SEND"),
    dial("ChorusSendNormal", "frame0", 410, 216, "01kNormalCommon/kNrmComChorusSend", "SEND"),
    detail("cOnOffButtonReverbDetailNormal", "frame0", 442, 160, nullptr, "on;cursor=arrow"),
    popup("CPullDownMenuRevTypeNormal", "frame0", 442, 174, 96, "00kNormalCommonReverb/kNrmRevType", nullptr,
          "columnsCount=7;grid"),
    detail("cOnOffButtonChorusDetailNormal", "frame0", 442, 212, nullptr, "on;cursor=arrow"),
    popup("CPullDownMenuChorusTypeNormal", "frame0", 442, 226, 96, "00kNormalCommonChorus/kNrmChoType", nullptr,
          "columnsCount=7;grid"),
    dial("RevPanNormal", "frame0", 580, 164, "00kNormalCommonReverb/kNrmRevPan", "PAN"),
    dial("RevReturnNormal", "frame0", 614, 164, "00kNormalCommonReverb/kNrmRevReturn", "RETURN"),
    dial("ChoToRevNormal", "frame0", 546, 216, "00kNormalCommonChorus/kNrmChoChoToRev", "TO REV"),
    dial("ChoPanNormal", "frame0", 580, 216, "00kNormalCommonChorus/kNrmChoPan", "PAN"),
    dial("ChoReturnNormal", "frame0", 614, 216, "00kNormalCommonChorus/kNrmChoReturn", "RETURN"),

    // Master EQ and controller assign.
    bigDial("MEQLowNormal", "frame0", 180, 312, "00kNormalCommonExtra/kNrmComEQLowGain", "LOW"),
    bigDial("MEQLowMidNormal", "frame0", 216, 312, "00kNormalCommonExtra/kNrmComEQLowMidGain", "LO MID"),
    bigDial("MEQHighMidNormal", "frame0", 252, 312, "00kNormalCommonExtra/kNrmComEQHighMidGain", "HI MID"),
    bigDial("MEQHighNormal", "frame0", 288, 312, "00kNormalCommonExtra/kNrmComEQHighGain", "HIGH"),
    bigDial("CtrlAssign1Normal", "frame0", 340, 312, "00kNormalCommonExtra/kNrmComAssign1", "AS 1"),
    bigDial("CtrlAssign2Normal", "frame0", 376, 312, "00kNormalCommonExtra/kNrmComAssign2", "AS 2"),

    // Voice mode and tuning.
    popup("CPullDownMenuKeyOnAssignNormal", "frame0", 470, 290, 80, "00kNormalCommon/kNrmComKeyOnAssign", "KEY ASSIGN"),
    popup("CPullDownMenuMonoPolyNormal", "frame0", 560, 290, 80, "00kNormalCommon/kNrmComQEDMonoPoly", "MONO/POLY"),
    popup("cPullDownMenuMicroTuningRootNormal", "frame0", 470, 334, 80, "00kNormalCommon/kNrmComMicroTuningRoot",
          "TUNING ROOT"),
    popup("CPullDownMenuTuningScaleNormal", "frame0", 560, 334, 80, "00kNormalCommon/kNrmComMicroTuningScale",
          "TUNING SCALE", "columnsCount=2;undoEnable=0"),
};

// ------------------------------------------------------------------ drum
inline constexpr Item kDrumPage[] = {
    {Kind::Page, "DrumVoice", "widgetStack", 0, 0, kWidth, kHeight},
    {Kind::Frame, "frame1", "DrumVoice", 0, 0, kWidth, kHeight, nullptr, "halvar_HLV-Nimbus_DrumlTop.png", nullptr,
     "frame=styled"},
    title("tDrmAmp", "frame1", 4, 66, 38, "AMP"),
    title("tDrmFilter", "frame1", 196, 110, 38, "FILTER"),
    title("tDrmPitch", "frame1", 314, 2, 70, "PITCH BEND"),
    title("tDrmArp", "frame1", 400, 0, 80, "ARPEGGIO"),
    title("tDrmKeys", "frame1", 8, 136, 80, "DRUM KEYS"),
    title("tDrmIns", "frame1", 100, 136, 80, "INSERTION"),
    title("tDrmReverb", "frame1", 442, 146, 60, "REVERB"),
    title("tDrmChorus", "frame1", 442, 198, 60, "CHORUS"),
    title("tDrmEQ", "frame1", 180, 282, 100, "MASTER EQ"),
    title("tDrmAssign", "frame1", 340, 282, 70, "ASSIGN"),

    // Voice header.
    popup("CPullDownMenuDrumCat", "frame1", 8, 18, 62, "00kDrumCommonExtra/kDrmComVoiceMainCategory", "CATEGORY",
          "font=Arial,8"),
    {Kind::PixmapSwitcher, "cVoiceCategoryPixmapDrum", "frame1", 74, 10, 32, 32, nullptr,
     "halvar_VoiceCategories.png", nullptr, "nSubImages=17;nostop"},
    popup("CPullDownMenuDrumSubCat", "frame1", 110, 18, 86, "00kDrumCommonExtra/kDrmComVoiceSubCategory",
          "SUB CATEGORY", "font=Arial,8"),
    {Kind::NameEditor, "cNameEditorDrum", "frame1", 202, 16, 100, 20, nullptr, nullptr, "VOICE NAME", nullptr,
     CaptionAt::Above, kSmall},
    {Kind::HotspotLabel, "cHotspotLabelAuditionPhraseDrum", "frame1", 202, 2, 100, 13},
    slider("cTextSliderAuditionNoteShiftDrum", "frame1", 202, 38, 40, "00kDrumAudition/kDrmAudNoteShift", nullptr),
    slider("cTextSliderAuditionVelShiftDrum", "frame1", 262, 38, 40, "00kDrumAudition/kDrmAudVeloShift", nullptr),

    // Amplitude envelope.
    dial("AmpAttDrum", "frame1", 44, 60, "00kDrumCommonExtra/kDrmComAttackTime", "ATK"),
    dial("AmpDecayDrum", "frame1", 82, 60, "00kDrumCommonExtra/kDrmComQEDDecayTime", "DCY", "focus=wheel"),
    dial("AmpVolumeDrum", "frame1", 234, 60, "00kDrumCommon/kDrmComVolume", "VOLUME", "focus=wheel"),
    dial("AmpPanDrum", "frame1", 272, 60, "00kDrumCommonExtra/kDrmComPan", "PAN", "focus=wheel"),

    // Filter.
    dial("FilterCutoffDrum", "frame1", 234, 104, "00kDrumCommonExtra/kDrmComCutoffFreq", "CUTOFF", "focus=wheel"),
    dial("FilterResolutionDrum", "frame1", 272, 104, "00kDrumCommonExtra/kDrmComResonance", "RESO", "focus=wheel"),

    // Pitch bend.
    dial("PitchBendLowerDrum", "frame1", 318, 16, "00kDrumCommon/kDrmComQEDPitchBendLower", "LOWER", nullptr,
         CaptionAt::Below),
    dial("PitchBendUpperDrum", "frame1", 356, 16, "00kDrumCommon/kDrmComQEDPitchBendUpper", "UPPER", nullptr,
         CaptionAt::Below),

    // Arpeggio.
    {Kind::HotspotLabel, "cHotspotLabelArpeggioBankTypeDrum", "frame1", 400, 14, 82, 34, nullptr, nullptr, nullptr,
     "font=Arial"},
    popup("cPullDownMenuDrmComARPBank", "frame1", 400, 14, 82, "00kDrumCommonExtra/kDrmComARPTypeBank", nullptr,
          "nostop"),
    slider("cTextSliderArpTempoDrum", "frame1", 400, 66, 40, "00kDrumCommonExtra/kDrmComARPTempo", "TEMPO"),
    dial("cArpTempoDrum", "frame1", 444, 60, "00kDrumCommonExtra/kDrmComARPTempo", nullptr, "numberToolTip=0"),
    onOff("cOnOffButtonArpeggioSwitchDrum", "frame1", 476, 67, "00kDrumCommonExtra/kDrmComARPSw", "SW"),
    popup("CPullDownMenuArpTypeDrum", "frame1", 504, 66, 48, "00kDrumCommonExtra/kDrmComARPHold", "HOLD", "tip=Hold"),
    detail("cOnOffButtonArpDetailDrum", "frame1", 560, 68),

    // Controller set and drum keys.
    button("cOnOffButtonCtrlDrum", "frame1", 612, 12, 32, 52, "halvar_HLV_CTRLSET.png", nullptr, nullptr, "on"),
    button("cOnOffButtonKeyDrum", "frame1", 30, 170, 32, 52, "halvar_HLV_KEY.png", nullptr, nullptr, "on"),

    // Insertion effects.
    popup("routingSelectDrum", "frame1", 100, 164, 90, "00kDrumCommon/kDrmComInsertionConnectType", "CONNECT"),
    {Kind::PixmapSwitcher, "routingDisplayDrum", "frame1", 196, 168, 40, 85, nullptr, "halvar_HLV_InsConnectDrum.png",
     nullptr, "nSubImages=3;nostop"},
    detail("cOnOffButtonInsEffADetailDrum", "frame1", 100, 192, "INS A"),
    popup("CPullDownMenuInsEffTypeADrum", "frame1", 100, 205, 90, "00kDrumCommonInsA/kDrmInsAType", nullptr,
          "columnsCount=7;grid"),
    detail("cOnOffButtonInsEffBDetailDrum", "frame1", 100, 230, "INS B"),
    popup("CPullDownMenuInsEffTypeBDrum", "frame1", 100, 243, 90, "00kDrumCommonInsB/kDrmInsBType", nullptr,
          "columnsCount=7;grid"),
    dial("InsEffReverbSendDrum", "frame1", 248, 176, "00kDrumCommon/kDrmComInsEffReverbSendLevel", "TO REV"),
    dial("InsEffChorusSendDrum", "frame1", 248, 224, "00kDrumCommon/kDrmComInsEffChorusSendLevel", "TO CHO"),

    // Reverb and chorus.
    dial("ReverbSendDrum", "frame1", 410, 164, "00kDrumCommon/kDrmComReverbSend", "SEND"),
    dial("ChorusSendDrum", "frame1", 410, 216, "00kDrumCommon/kDrmComChorusSend", "SEND"),
    detail("cOnOffButtonReverbDetailDrum", "frame1", 442, 160, nullptr, "on;cursor=arrow"),
    popup("CPullDownMenuRevTypeDrum", "frame1", 442, 174, 96, "00kDrumCommonReverb/kDrmRevType", nullptr,
          "columnsCount=7;grid"),
    detail("cOnOffButtonChorusDetailDrum", "frame1", 442, 212, nullptr, "on;cursor=arrow"),
    popup("CPullDownMenuChorusTypeDrum", "frame1", 442, 226, 96, "00kDrumCommonChorus/kDrmChoType", nullptr,
          "columnsCount=7;grid"),
    dial("RevPanDrum", "frame1", 580, 164, "00kDrumCommonReverb/kDrmRevPan", "PAN"),
    dial("RevReturnDrum", "frame1", 614, 164, "00kDrumCommonReverb/kDrmRevReturn", "RETURN"),
    dial("ChoToRevDrum", "frame1", 546, 216, "00kDrumCommonChorus/kDrmChoChoToRev", "TO REV"),
    dial("ChoPanDrum", "frame1", 580, 216, "00kDrumCommonChorus/kDrmChoPan", "PAN"),
    dial("ChoReturnDrum", "frame1", 614, 216, "00kDrumCommonChorus/kDrmChoReturn", "RETURN"),

    // Master EQ and controller assign.
    bigDial("MEQLowDrum", "frame1", 180, 312, "00kDrumCommonExtra/kDrmComEQLowGain", "LOW"),
    bigDial("MEQLowMidDrum", "frame1", 216, 312, "00kDrumCommonExtra/kDrmComEQLowMidGain", "LO MID"),
    bigDial("MEQHighMidDrum", "frame1", 252, 312, "00kDrumCommonExtra/kDrmComEQHighMidGain", "HI MID"),
    bigDial("MEQHighDrum", "frame1", 288, 312, "00kDrumCommonExtra/kDrmComEQHighGain", "HIGH"),
    bigDial("CtrlAssign1Drum", "frame1", 340, 312, "00kDrumCommonExtra/kDrmComAssign1", "AS 1"),
    bigDial("CtrlAssign2Drum", "frame1", 376, 312, "00kDrumCommonExtra/kDrmComAssign2", "AS 2"),
};

// --------------------------------------------------------------- plug-in
inline constexpr Item kPluginPage[] = {
    {Kind::Page, "PluginVoice", "widgetStack", 0, 0, kWidth, kHeight},
    {Kind::Frame, "frame2", "PluginVoice", 0, 0, kWidth, kHeight, nullptr, "halvar_HLV-Nimbus_PluginTop.png", nullptr,
     "frame=styled"},
    title("tPlgAmp", "frame2", 4, 66, 38, "AMP"),
    title("tPlgFilter", "frame2", 196, 110, 38, "FILTER"),
    title("tPlgPitch", "frame2", 314, 2, 70, "PITCH BEND"),
    title("tPlgPorta", "frame2", 314, 76, 80, "PORTAMENTO"),
    title("tPlgArp", "frame2", 400, 0, 80, "ARPEGGIO"),
    title("tPlgElement", "frame2", 8, 136, 110, "PLUG-IN ELEMENT"),
    title("tPlgIns", "frame2", 270, 136, 80, "INSERTION"),
    title("tPlgReverb", "frame2", 442, 146, 60, "REVERB"),
    title("tPlgChorus", "frame2", 442, 198, 60, "CHORUS"),
    title("tPlgEQ", "frame2", 180, 282, 100, "MASTER EQ"),
    title("tPlgAssign", "frame2", 340, 282, 70, "ASSIGN"),
    title("tPlgMode", "frame2", 470, 262, 100, "VOICE MODE"),

    // Voice header.
    popup("CPullDownMenuPluginCat", "frame2", 8, 18, 62, "00kPluginCommonExtra/kPlgComVoiceMainCategory", "CATEGORY",
          "font=Arial,8"),
    {Kind::PixmapSwitcher, "cVoiceCategoryPixmapPlugin", "frame2", 74, 10, 32, 32, nullptr,
     "halvar_VoiceCategories.png", nullptr, "nSubImages=17;nostop"},
    popup("CPullDownMenuPluginSubCat", "frame2", 110, 18, 86, "00kPluginCommonExtra/kPlgComVoiceSubCategory",
          "SUB CATEGORY", "font=Arial,8"),
    {Kind::NameEditor, "cNameEditorPlugin", "frame2", 202, 16, 100, 20, nullptr, nullptr, "VOICE NAME", nullptr,
     CaptionAt::Above, kSmall},
    {Kind::HotspotLabel, "cHotspotLabelAuditionPhrasePlugin", "frame2", 202, 2, 100, 13},
    slider("cTextSliderAuditionNoteShiftPlugin", "frame2", 202, 38, 40, "00kPluginAudition/kPlgAudNoteShift", nullptr),
    slider("cTextSliderAuditionVelShiftPlugin", "frame2", 262, 38, 40, "00kPluginAudition/kPlgAudVeloShift", nullptr),

    // Amplitude envelope.
    dial("AmpAttPlugin", "frame2", 44, 60, "00kPluginCommonExtra/kPlgComAttackTime", "ATK"),
    dial("AmpDecayPlugin", "frame2", 82, 60, "00kPluginCommonExtra/kPlgComQEDDecayTime", "DCY", "focus=wheel"),
    dial("AmpReleasePlugin", "frame2", 158, 60, "00kPluginCommonExtra/kPlgComReleaseTime", "REL", "focus=wheel"),
    dial("AmpVolumePlugin", "frame2", 234, 60, "00kPluginCommon/kPlgComVolume", "VOLUME", "focus=wheel"),
    dial("AmpPanPlugin", "frame2", 272, 60, "00kPluginCommonExtra/kPlgComPan", "PAN", "focus=wheel"),

    // Filter.
    dial("FilterCutoffPlugin", "frame2", 234, 104, "00kPluginCommonExtra/kPlgComCutoffFreq", "CUTOFF", "focus=wheel"),
    dial("FilterResolutionPlugin", "frame2", 272, 104, "00kPluginCommonExtra/kPlgComResonance", "RESO",
         "focus=wheel"),

    // Pitch bend: one range dial between the normal page's two.
    dial("PitchBendPlugin", "frame2", 337, 16, "00kPluginCommon/kPlgComQEDPitchBendRange", "RANGE", nullptr,
         CaptionAt::Below),

    // Portamento.
    dial("PortaTimePlugin", "frame2", 316, 104, "00kPluginCommon/kPlgComQEDPortamentoTime", "TIME"),
    onOff("PortaSwitchPlugin", "frame2", 350, 111, "00kPluginCommon/kPlgComQEDPortamentoSw", "SW"),

    // Arpeggio.
    {Kind::HotspotLabel, "cHotspotLabelArpeggioBankTypePlugin", "frame2", 400, 14, 82, 34, nullptr, nullptr, nullptr,
     "font=Arial"},
    popup("cPullDownMenuPlgComARPBank", "frame2", 400, 14, 82, "00kPluginCommonExtra/kPlgComARPTypeBank", nullptr,
          "nostop"),
    slider("cTextSliderArpTempoPlugin", "frame2", 400, 66, 40, "00kPluginCommonExtra/kPlgComARPTempo", "TEMPO"),
    dial("cArpTempoPlugin", "frame2", 444, 60, "00kPluginCommonExtra/kPlgComARPTempo", nullptr, "numberToolTip=0"),
    onOff("cOnOffButtonArpeggioSwitchPlugin", "frame2", 476, 67, "00kPluginCommonExtra/kPlgComARPSw", "SW"),
    popup("CPullDownMenuArpTypePlugin", "frame2", 504, 66, 48, "00kPluginCommonExtra/kPlgComARPHold", "HOLD",
          "tip=Hold"),
    detail("cOnOffButtonArpDetailPlugin", "frame2", 560, 68),

    // Controller set.
    button("cOnOffButtonCtrlPlugin", "frame2", 612, 12, 32, 52, "halvar_HLV_CTRLSET.png", nullptr, nullptr, "on"),

    // Plug-in element: the board voice, four slider-and-dial pairs, the
    // element detail and the native parameters.
    popup("cPlugMSB", "frame2", 8, 164, 56, "00kPluginElement/kPlgElmBankMSB", "BANK MSB", "tableId=0;cursor=arrow"),
    popup("cPlugLSB", "frame2", 70, 164, 56, "00kPluginElement/kPlgElmBankLSB", "BANK LSB", "tableId=0;cursor=arrow"),
    popup("cPlugVoice", "frame2", 132, 164, 128, "00kPluginElement/kPlgElmVoiceNumber", "VOICE",
          "columnsCount=5;tableId=0;cursor=arrow"),
    slider("cTextSliderElmLFOSpeedPlugin", "frame2", 8, 203, 44, "00kPluginElement/kPlgElmLFOSpeed", "LFO SPEED"),
    dial("EltLFOSpeedPlugin", "frame2", 56, 198, "00kPluginElement/kPlgElmLFOSpeed", nullptr, "numberToolTip=0"),
    slider("cTextSliderElmLFOPitchDepthPlugin", "frame2", 132, 203, 44, "00kPluginElement/kPlgElmLFOPitchDepth",
           "LFO PITCH"),
    dial("EltLFOPitchDepthPlugin", "frame2", 180, 198, "00kPluginElement/kPlgElmLFOPitchDepth", nullptr,
         "numberToolTip=0"),
    slider("cTextSliderElmLFODelayPlugin", "frame2", 8, 245, 44, "00kPluginElement/kPlgElmLFODelay", "LFO DELAY"),
    dial("EltLFODelayPlugin", "frame2", 56, 240, "00kPluginElement/kPlgElmLFODelay", nullptr, "numberToolTip=0"),
    slider("cTextSliderElmNoteShiftPlugin_2", "frame2", 132, 245, 44, "00kPluginElement/kPlgElmNoteShift",
           "NOTE SHIFT"),
    dial("EltNoteshiftPlugin", "frame2", 180, 240, "00kPluginElement/kPlgElmNoteShift", nullptr, "numberToolTip=0"),
    detail("cOnOffButtonElmDetailPlugin", "frame2", 8, 278, nullptr),
    button("cOnOffButtonNativeParamPlugin", "frame2", 56, 277, 73, 13, "halvar_HLV_NativeParam.png", nullptr, nullptr,
           "on"),

    // Insertion effects.
    popup("routingSelectPlugin", "frame2", 270, 164, 90, "00kPluginCommon/kPlgComInsertionConnectType", "CONNECT"),
    {Kind::PixmapSwitcher, "routingDisplayPlugin", "frame2", 366, 168, 33, 86, nullptr,
     "halvar_HLV_InsConnectPlugin.png", nullptr, "nSubImages=2;nostop"},
    detail("cOnOffButtonInsEffADetailPlugin", "frame2", 270, 192, "INS A"),
    popup("CPullDownMenuInsEffTypeAPlugin", "frame2", 270, 205, 90, "00kPluginCommonInsA/kPlgInsAType", nullptr,
          "columnsCount=7;grid"),
    detail("cOnOffButtonInsEffBDetailPlugin", "frame2", 270, 230, "INS B"),
    popup("CPullDownMenuInsEffTypeBPlugin", "frame2", 270, 243, 90, "00kPluginCommonInsB/kPlgInsBType", nullptr,
          "columnsCount=7;grid"),

    // Reverb and chorus.
    dial("ReverbSendPlugin", "frame2", 410, 164, "01kPluginCommon/kPlgComReverbSend", "SEND"),
    dial("ChorusSendPlugin", "frame2", 410, 216, "01kPluginCommon/kPlgComChorusSend", "SEND"),
    detail("cOnOffButtonReverbDetailPlugin", "frame2", 442, 160, nullptr, "on;cursor=arrow"),
    popup("CPullDownMenuRevTypePlugin", "frame2", 442, 174, 96, "00kPluginCommonReverb/kPlgRevType", nullptr,
          "columnsCount=7;grid"),
    detail("cOnOffButtonChorusDetailPlugin", "frame2", 442, 212, nullptr, "on;cursor=arrow"),
    popup("CPullDownMenuChorusTypePlugin", "frame2", 442, 226, 96, "00kPluginCommonChorus/kPlgChoType", nullptr,
          "columnsCount=7;grid"),
    dial("RevPanPlugin", "frame2", 580, 164, "00kPluginCommonReverb/kPlgRevPan", "PAN"),
    dial("RevReturnPlugin", "frame2", 614, 164, "00kPluginCommonReverb/kPlgRevReturn", "RETURN"),
    dial("ChoToRevPlugin", "frame2", 546, 216, "00kPluginCommonChorus/kPlgChoChoToRev", "TO REV"),
    dial("ChoPanPlugin", "frame2", 580, 216, "00kPluginCommonChorus/kPlgChoPan", "PAN"),
    dial("ChoReturnPlugin", "frame2", 614, 216, "00kPluginCommonChorus/kPlgChoReturn", "RETURN"),

    // Plug-in board.
    popup("cPluginBoardName", "frame2", 8, 318, 110, "00kPluginNative/kPlgNtvPluginBoardType", "PLUG-IN BOARD"),

    // Master EQ and controller assign.
    bigDial("MEQLowPlugin", "frame2", 180, 312, "00kPluginCommonExtra/kPlgComEQLowGain", "LOW"),
    bigDial("MEQLowMidPlugin", "frame2", 216, 312, "00kPluginCommonExtra/kPlgComEQLowMidGain", "LO MID"),
    bigDial("MEQHighMidPlugin", "frame2", 252, 312, "00kPluginCommonExtra/kPlgComEQHighMidGain", "HI MID"),
    bigDial("MEQHighPlugin", "frame2", 288, 312, "00kPluginCommonExtra/kPlgComEQHighGain", "HIGH"),
    bigDial("CtrlAssign1Plugin", "frame2", 340, 312, "00kPluginCommonExtra/kPlgComAssign1", "AS 1"),
    bigDial("CtrlAssign2Plugin", "frame2", 376, 312, "00kPluginCommonExtra/kPlgComAssign2", "AS 2"),

    // Voice mode.
    popup("CPullDownMenuKeyOnAssignPlugin", "frame2", 470, 290, 80, "00kPluginCommon/kPlgComKeyOnAssign", "KEY ASSIGN"),
    popup("CPullDownMenuMonoPolyPlugin", "frame2", 560, 290, 80, "00kPluginCommon/kPlgComQEDMonoPoly", "MONO/POLY"),
};

} // namespace VoiceEditTables
