// The registry is process-wide: this executable sees it from its empty start.
#include "CHQ3ToHQ1Converter.h"
#include "CHQ56Converters.h"
#include "converter_fixture.h"

#include <gtest/gtest.h>

using namespace fixture;

// One test holds all steps because the registry keeps what earlier calls added: the sizes 2, 3, 4
// and 5 and the positions hold only for this order of files, so a new conversion put in between
// would upset the checks after it.
TEST(ConverterRegistry, GrowsAsTheChainReachesEachConverter)
{
    EXPECT_TRUE(CHalvarFileConverter::registry().empty());
    CHalvarFileConverter::registerConverters();
    // Registering twice must not list a converter twice, so the size stays 2.
    CHalvarFileConverter::registerConverters();
    ASSERT_EQ(CHalvarFileConverter::registry().size(), 2u);
    EXPECT_EQ(CHalvarFileConverter::registry()[0], &CHQ5ToHQ1Converter::instance());
    EXPECT_EQ(CHalvarFileConverter::registry()[1], &CHQ3ToHQ1Converter::instance());

    std::vector<uint8_t> image(CHalvarFileConverter::kImageSize, 0);
    CHalvarFileConverter* used = nullptr;

    // hq5 goes to its own converter although the hq3 converter would try its chain.
    auto hq5 = makeFile(Kind::Hq5);
    ASSERT_TRUE(CHalvarFileConverter::tryConvert(hq5.data(), uint32_t(hq5.size()), image.data(),
                                                 uint32_t(image.size()), &used));
    EXPECT_EQ(used, &CHQ5ToHQ1Converter::instance());
    // The kinds are numbered 0 for hq6, 1 for hq5, 2 for hq4, 3 for hq3 and 4 for hq2; -1 is the
    // answer when no converter was used.
    EXPECT_EQ(CHalvarFileConverter::sourceType(used), 1);
    EXPECT_EQ(CHalvarFileConverter::registry().size(), 2u);

    // hq6 is converted through the chain: the hq3 converter is the one used.
    auto hq6 = makeFile(Kind::Hq6);
    ASSERT_TRUE(CHalvarFileConverter::tryConvert(hq6.data(), uint32_t(hq6.size()), image.data(),
                                                 uint32_t(image.size()), &used));
    EXPECT_EQ(used, &CHQ3ToHQ1Converter::instance());
    // ... but the kind read is the one the chain went through.
    EXPECT_EQ(CHalvarFileConverter::sourceType(used), 0);
    // Converting the first hq6 file adds its converter as the third entry; hq4 and hq2 add theirs
    // in the same way below.
    EXPECT_EQ(CHalvarFileConverter::registry().size(), 3u);

    auto hq4 = makeFile(Kind::Hq4);
    ASSERT_TRUE(CHalvarFileConverter::tryConvert(hq4.data(), uint32_t(hq4.size()), image.data(),
                                                 uint32_t(image.size()), &used));
    EXPECT_EQ(used, &CHQ3ToHQ1Converter::instance());
    EXPECT_EQ(CHalvarFileConverter::sourceType(used), 2);
    EXPECT_EQ(CHalvarFileConverter::registry().size(), 4u);

    auto hq2 = makeFile(Kind::Hq2);
    ASSERT_TRUE(CHalvarFileConverter::tryConvert(hq2.data(), uint32_t(hq2.size()), image.data(),
                                                 uint32_t(image.size()), &used));
    EXPECT_EQ(used, &CHQ3ToHQ1Converter::instance());
    EXPECT_EQ(CHalvarFileConverter::sourceType(used), 4);
    ASSERT_EQ(CHalvarFileConverter::registry().size(), 5u);
    // Entries 2 to 4 stand in the order in which the files above first needed them: hq6, hq4, hq2.
    EXPECT_EQ(CHalvarFileConverter::registry()[2], &CHQ6ToHQ3Converter::instance());
    EXPECT_EQ(CHalvarFileConverter::registry()[3], &CHQ4ToHQ3Converter::instance());
    EXPECT_EQ(CHalvarFileConverter::registry()[4], &CHQ2ToHQ3Converter::instance());

    auto hq3 = makeFile(Kind::Hq3);
    ASSERT_TRUE(CHalvarFileConverter::tryConvert(hq3.data(), uint32_t(hq3.size()), image.data(),
                                                 uint32_t(image.size()), &used));
    // The hq3 converter was also the one used for hq6, hq4 and hq2, so the answer 3 must come from
    // the latest conversion and not from the converter's address alone.
    EXPECT_EQ(CHalvarFileConverter::sourceType(used), 3);

    // Nothing matches: used is null and the image is untouched.
    std::vector<uint8_t> before = image;
    std::vector<uint8_t> junk(CHalvarFileConverter::kImageSize, 0x41);
    // used starts as non-null so that the null below must have been written by the failing call.
    used = &CHQ3ToHQ1Converter::instance();
    EXPECT_FALSE(CHalvarFileConverter::tryConvert(junk.data(), uint32_t(junk.size()), image.data(),
                                                  uint32_t(image.size()), &used));
    EXPECT_EQ(used, nullptr);
    EXPECT_EQ(CHalvarFileConverter::sourceType(used), -1);
    EXPECT_EQ(image, before);
}
