#include "ShcOptimiserSupport.h"

#include "platform/host/Host.h"
#include "platform/settings/SettingsProfile.h"
#include "support/TempFolder.h"
#include "tools/threadoptimiser/ThOptiDLL.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace corvantia::shcopt {
namespace {

using corvantia::testing::TempFolder;
using testing::Header;
using testing::Mark;
using testing::Move;
using testing::Optimise;
using testing::Records;
using testing::Stitch;

/// A block of 31 stitches before a move, and the arrangement after it.
Records LongRun()
{
    Records records = Header();
    records.push_back(Mark(code::kDesign, 0, 1));
    for (int i = 0; i < 31; ++i)
        records.push_back(Stitch(10, i % 2 ? 20 : -20));
    records.push_back(Move(300, 0));
    records.push_back(Stitch(10, 0));
    records.push_back(Mark(code::kEnd));
    records.push_back(Mark(code::kArrangement, 0, 1));
    records.push_back(Mark(code::kEnd));
    return records;
}

TEST(ShcOptimiserDriver, RunsTheChosenPassesAndTellsTheirProgress)
{
    const testing::Run none = Optimise(LongRun(), 0);
    EXPECT_EQ(none.result, 0);
    EXPECT_EQ(none.written, LongRun()) << "no pass leaves the records as they are";
    EXPECT_EQ(none.progress, std::vector<int>{0});

    const testing::Run minimum = Optimise(LongRun(), SHCOPT_MINIMUM | SHCOPT_SUSPENSION, [](ShcOptContext& c) {
        c.ruleAOn = 1;
        c.ruleBOn = 1;
    });
    EXPECT_EQ(minimum.result, 0);
    EXPECT_EQ(minimum.progress, (std::vector<int>{0, 1, 1, 1}));
    EXPECT_EQ(minimum.written, LongRun()) << "nothing here to clean up";

    // The thread pass with range 3 sets and restores thread feed and speed around the move.
    const testing::Run thread = Optimise(LongRun(), SHCOPT_THREAD, [](ShcOptContext& c) {
        c.thRange = 3;
        c.thValue = 120;
        c.psValue = 80;
        c.enableTh = 1;
        c.enablePs = 1;
        c.enableStitchType = 0;
        c.enablePragma = 0;
        c.enableRange = 30;
    });
    ASSERT_EQ(thread.result, 0);
    ASSERT_EQ(thread.written.size(), LongRun().size() + 4);
    const Records& out = thread.written;
    std::size_t move = 0;
    while (out[move] != Move(300, 0))
        ++move;
    EXPECT_EQ(out[move - 2], Mark(code::kThreadFeed, 100, 0));
    EXPECT_EQ(out[move - 1], Mark(code::kSpeed, 10000, 0));
    EXPECT_EQ(out[move - 6], Mark(code::kSpeed, 8000, 0));
    EXPECT_EQ(out[move - 7], Mark(code::kThreadFeed, 120, 0));
}

TEST(ShcOptimiserDriver, TheContextsThreadSettingsAreKeptForTheThreadOptimiser)
{
    ShcOptContext* context = nullptr;
    ASSERT_EQ(shcOptGetDefaultContext(&context), 0);
    context->thValue = 123;
    context->enableRange = 40;
    EXPECT_TRUE(SaveThOptiParams(context));
    shcOptReleaseContext(context);
    ThOptiParams params{};
    GetParamter(&params);
    EXPECT_EQ(params.thValue, 123);
    SettingsProfile& profile = CurrentHost().Profile();
    EXPECT_EQ(profile.GetInt("TH-Optimizer", "TH-Value", -1), 123);
    EXPECT_EQ(profile.GetInt("TH-Optimizer", "Optimization enable range", -1), 40);
    for (const char* key : {"Optimization enable range", "Range of optimation", "TH-Value", "PS-Value", "Stitch type",
             "Enable TH-Value", "Enable PS-Value", "Enable Stitch type", "Enable Pragma"})
        profile.RemoveKey("TH-Optimizer", key);
    params.thValue = 100;
    params.enableRange = 30;
    SetParamter(&params, false);
}

TEST(ShcOptimiserDriver, AFailedPassHandsBackWhatEnteredIt)
{
    // The thread optimiser refuses four records.
    const Records four = {Header()[0], Header()[1], Stitch(1, 1), Move(2, 2)};
    const testing::Run refused = Optimise(four, SHCOPT_THREAD);
    EXPECT_EQ(refused.result, -1);
    EXPECT_EQ(refused.written, four);
    EXPECT_EQ(refused.progress, (std::vector<int>{0, 0}));

    // A header the minimum optimiser refuses.
    const Records headless = {Stitch(1, 1), Stitch(1, 1), Stitch(1, 1), Stitch(1, 1), Stitch(1, 1)};
    const testing::Run bad = Optimise(headless, SHCOPT_SUSPENSION | SHCOPT_THREAD);
    EXPECT_EQ(bad.result, -1);
    EXPECT_EQ(bad.written, headless);

    EXPECT_EQ(Optimise({}, SHCOPT_MINIMUM).result, -1) << "no records";
    ShcOptContext* context = nullptr;
    shcOptGetDefaultContext(&context);
    EXPECT_EQ(shcOpt(context), -1) << "no callbacks";
    EXPECT_EQ(shcOptStitchBore(context), -1);
    shcOptReleaseContext(context);

    const testing::Run stopped
        = Optimise(LongRun(), SHCOPT_SUSPENSION, [](ShcOptContext&) { testing::Callbacks().refuseAfter = 3; });
    EXPECT_EQ(stopped.result, -1);
    EXPECT_EQ(stopped.written.size(), 3u) << "no record is offered after a refused one";
}

TEST(ShcOptimiserDriver, TheFileWrappersRunOverPatternFiles)
{
    TempFolder folder;
    const auto in = folder / "IN.SHC";
    const auto out = folder / "OUT.SHC";
    const auto table = folder / "BORER.TAB";
    testing::WriteRecords(in, LongRun());
    std::ofstream(table, std::ios::binary).write(std::string(256, '\1').data(), 256);

    EXPECT_EQ(CutDessOptMin(in.c_str(), out.c_str(), nullptr), 0);
    EXPECT_TRUE(std::filesystem::exists(out));
    EXPECT_EQ(testing::ReadRecords(out), LongRun()) << "both minimum rules are off by default";
    EXPECT_EQ(CutDessOptSusp(in.c_str(), out.c_str(), nullptr), 0);
    EXPECT_EQ(testing::ReadRecords(out), LongRun());

    // Empty input: every wrapper fails and leaves an older output as it was.
    const auto empty = folder / "EMPTY.SHC";
    std::ofstream(empty, std::ios::binary).close();
    for (auto wrapper : {CutDessOptAll, CutDessOptCut, CutDessOptSusp, CutDessOptMin}) {
        EXPECT_EQ(wrapper(empty.c_str(), out.c_str(), nullptr), -1);
        EXPECT_EQ(testing::ReadRecords(out), LongRun());
    }
    const auto fresh = folder / "FRESH.SHC";
    for (auto wrapper : {shcOptBoreAndStitch, shcOptBohrStich, shcOptSticken}) {
        EXPECT_EQ(wrapper(empty.c_str(), fresh.c_str(), table.c_str(), nullptr), -1);
        EXPECT_FALSE(std::filesystem::exists(fresh)) << "the first read fails before the output is made";
    }

    // A first record of code 0 with values 0, 0 is no pattern head; a borer table path must fit.
    const auto headless = folder / "HEADLESS.SHC";
    testing::WriteRecords(headless, {Move(0, 0), Stitch(1, 1)});
    EXPECT_EQ(shcOptBoreAndStitch(headless.c_str(), fresh.c_str(), table.c_str(), nullptr), -1);
    EXPECT_FALSE(std::filesystem::exists(fresh));
    const std::string longTable(260, 'x');
    EXPECT_EQ(shcOptBoreAndStitch(in.c_str(), fresh.c_str(), longTable.c_str(), nullptr), -1);
}

} // namespace
} // namespace corvantia::shcopt
