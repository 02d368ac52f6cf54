/*
 * Lays out the portamento page as constant rows: a tab widget, a page inside it, then controls and
 * labels that name their parent in the third field. Each parameter has a text slider and a fader
 * on the same address, so a changed address has to change in both rows.
 */
#pragma once

// The form of the portamento detail dialog: five parameter rows.

#include <FormTable.h>

namespace DetailTables {

using FormTable::Kind;

// A parent's row stands before the rows that name it. Parameters step down by 32, with each label
// 16 above its pair: the third has its label at y 72 and its slider and fader at 88.
inline constexpr FormTable::Item kPortamento[] = {
    {Kind::TabWidget, "tabWidget2", nullptr, 0, 0, 327, 244, nullptr},
    {Kind::Page, "tab0", "tabWidget2", 0, 0, 0, 0, "PORTAMENTO"},
    {Kind::TextSlider, "cTextSlider1862", "tab0", 20, 24, 60, 16, "00kNormalCommon/kNrmComQEDPortamentoSw"},
    {Kind::Fader, "cFader1863", "tab0", 90, 24, 55, 16, "00kNormalCommon/kNrmComQEDPortamentoSw"},
    {Kind::TextSlider, "cTextSlider1864", "tab0", 20, 56, 60, 16, "00kNormalCommon/kNrmComQEDPortamentoTime"},
    {Kind::Fader, "cFader1865", "tab0", 90, 56, 55, 16, "00kNormalCommon/kNrmComQEDPortamentoTime"},
    {Kind::TextSlider, "cTextSlider1866", "tab0", 20, 88, 60, 16, "00kNormalCommon/kNrmComPortamentoMode"},
    {Kind::Fader, "cFader1867", "tab0", 90, 88, 55, 16, "00kNormalCommon/kNrmComPortamentoMode"},
    {Kind::TextSlider, "cTextSlider1868", "tab0", 20, 120, 60, 16, "00kNormalCommon/kNrmComQEDPortamentoMode"},
    {Kind::Fader, "cFader1869", "tab0", 90, 120, 55, 16, "00kNormalCommon/kNrmComQEDPortamentoMode"},
    {Kind::TextSlider, "cTextSlider1870", "tab0", 20, 152, 60, 16, "00kNormalCommon/kNrmComLegatoSlope"},
    {Kind::Fader, "cFader1871", "tab0", 90, 152, 55, 16, "00kNormalCommon/kNrmComLegatoSlope"},
    {Kind::Label, "textLabel1872", "tab0", 15, 8, 80, 16, "Switch"},
    {Kind::Label, "textLabel1873", "tab0", 15, 40, 80, 16, "Time"},
    {Kind::Label, "textLabel1874", "tab0", 15, 72, 80, 16, "Time Mode"},
    {Kind::Label, "textLabel1875", "tab0", 15, 104, 80, 16, "Mode"},
    {Kind::Label, "textLabel1876", "tab0", 15, 136, 80, 16, "Legato Slope"},
};

} // namespace DetailTables
