// The rig add-on tests stand on: a real core reached the way an add-on
// reaches it, and an add-on library that is not there reported, not crashed.

#include <AddOnRig.h>
#include <AddOnSupport.h>

#include <gtest/gtest.h>

TEST(AddOnRig, AddOnsReachTheDocumentThroughTheMemoryApi)
{
    testsupport::CoreRig core;
    ASSERT_TRUE(core.ready());
    EXPECT_EQ(NS_AddOn::voiceData(core.memAPI()), core.voiceData());
    EXPECT_NE(core.voiceData(), nullptr);
}

TEST(AddOnRig, AMissingLibraryIsAnError)
{
    testsupport::AddOnLibrary lib(QStringLiteral("no_such_addon"));
    EXPECT_EQ(lib.plugin(), nullptr);
    EXPECT_FALSE(lib.error().isEmpty());
}
