#include "ShcOptimiserSupport.h"

#include "tools/shcoptimiser/context/Context.h"
#include "tools/shcoptimiser/records/ShcRecord.h"
#include "tools/threadoptimiser/ThOptiDLL.h"

#include <gtest/gtest.h>

namespace corvantia::shcopt {
namespace {

TEST(ShcOptimiserContext, OneContextIsHandedOutAtATimeWithItsDefaults)
{
    ShcOptContext* context = nullptr;
    ASSERT_EQ(shcOptGetDefaultContext(&context), 0);
    ASSERT_NE(context, nullptr);
    EXPECT_EQ(context->options, 0);
    EXPECT_FLOAT_EQ(context->groupSplitTurn, 2 * 3.141592654f / 5);
    EXPECT_EQ(context->bstiRunLength, 6);
    EXPECT_EQ(context->tie1, 8u);
    EXPECT_EQ(context->suspMaxStitches, 4);
    ThOptiParams thread{};
    GetParamter(&thread);
    EXPECT_EQ(context->thValue, thread.thValue);
    EXPECT_EQ(context->enableRange, thread.enableRange);

    ShcOptContext* second = context;
    EXPECT_EQ(static_cast<std::uint16_t>(shcOptGetDefaultContext(&second)), 65535);
    EXPECT_EQ(second, nullptr);

    context->ruleBLength = 99;
    context->options = SHCOPT_MINIMUM;
    shcOptReleaseContext(context);
    EXPECT_EQ(context->options, 0);
    EXPECT_EQ(context->ruleBLength, 99) << "the other fields keep their values until the next context";
    ASSERT_EQ(shcOptGetDefaultContext(&second), 0);
    EXPECT_EQ(second->ruleBLength, 10);
    shcOptReleaseContext(second);
}

TEST(ShcOptimiserContext, TheVersionComesFromTheLibrarysFileName)
{
    struct Case {
        const char* name;
        std::uint16_t version;
    };
    for (const Case& c :
        {Case{"libbrvoShcOpti.so.2.20.285", 220}, Case{"libbrvoShcOpti.so", 0}, Case{"libbrvoShcOpti.so.656.1.0", 0},
            Case{"libbrvoShcOpti.so.3.100.0", 0}, Case{"libbrvoShcOpti.so.6.5", 605}}) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(VersionFromFileName(c.name), c.version);
    }
    EXPECT_EQ(shcOptGetVersion(), 220);
}

TEST(ShcRecords, HoldTheirValuesBigEndianAndAreLabelled)
{
    const ShcRecord stitch(1, 0x0012, 0xFFF6);
    EXPECT_EQ(stitch.Bytes(), (std::array<std::uint8_t, 5>{0x01, 0x00, 0x12, 0xFF, 0xF6}));
    EXPECT_EQ(stitch.Dx(), 18);
    EXPECT_EQ(stitch.Dy(), -10);
    ShcRecord unit;
    const std::uint8_t bytes[5] = {253, 0, 0, 0, 1};
    unit.CopyFrom(bytes);
    EXPECT_EQ(unit.Value(), 1u);
    EXPECT_EQ(CodeName(0), "MOV");
    EXPECT_EQ(CodeName(257), "GEFL");
    EXPECT_EQ(CodeName(200), "200");
    EXPECT_FALSE(IsBufferableFunction(130));
    EXPECT_TRUE(IsAllowedInDesignBlock(254));
}

} // namespace
} // namespace corvantia::shcopt
