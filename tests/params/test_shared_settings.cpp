// The add-on identifiers of the shared settings header.

#include <SharedSettings.h>

#include <gtest/gtest.h>

namespace {

// Both sides are compared as QUuid, so the check covers field layout and byte order as well as the
// digits.
TEST(SharedSettingsTest, AddOnIdentifiersAreTheListedGuids)
{
    const struct {
        V_GUID id;
        const char* text;
    } ids[] = {
        {GUID_DialogsAddOn, "{1ACA2154-5EFA-4154-8CF4-10A8B1B8720F}"},
        {GUID_VoiceLibraryAddOn, "{C982C1C9-DF7D-456E-9147-E7B66A941757}"},
        {GUID_DrumKeyAddOn, "{E3D3AD7B-79EA-49DC-8D0F-5EA17650C19C}"},
        {GUID_NormalElementAddOn, "{2FF2DEBB-C7AD-4FFB-BADC-C349EC4078A9}"},
        {GUID_DetailDialogsAddOn, "{CD38DC80-836E-4644-93C8-61FC10C5F9C0}"},
        {GUID_LFOAddOn, "{6E9FAE4D-0CEE-41E7-9DAE-EB76550B2AA6}"},
        {GUID_VoiceEditAddOn, "{B40856E5-71F8-40A5-8B70-9191DD69D0DC}"},
        {GUID_MixerAddOn, "{FA5ACD17-920E-4385-B8A7-2AEBEE9FDD63}"},
    };
    // QUuid::fromString gives a null id for malformed text, so a typo in the table cannot match a
    // non-null constant. The streamed text names the failing row.
    for (const auto& i : ids)
        EXPECT_EQ(i.id.toQUuid(), QUuid::fromString(QLatin1String(i.text))) << i.text;
}

} // namespace
