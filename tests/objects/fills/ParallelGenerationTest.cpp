#include "fillengine/parallel/ParallelObjects.h"
#include "objects/core/design/Design.h"
#include "objects/fills/FillClasses.h"
#include "objects/fills/OutlineGroup.h"
#include "objects/runs/Walk.h"
#include "platform/host/Prompts.h"
#include "styles/StyleDefaults.h"

#include <gtest/gtest.h>

#include <sched.h>

#include <bit>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace corvantia {
namespace {

constexpr int kFills = 200;

std::vector<CPoint2D> Ring(double cx, double cy, double r, int n)
{
    std::vector<CPoint2D> points;
    for (int k = 0; k < n; ++k) {
        const double a = 2.0 * std::numbers::pi * k / n;
        points.emplace_back(cx + r * std::cos(a), cy + r * std::sin(a));
    }
    return points;
}

/// Fills of 20 mm or so in rows: squares, rings of 24 to 60 points, a round hole in every third, a straight
/// direction line that becomes records in every fifth, and in every fiftieth a spacing no fill can be sewn with.
std::unique_ptr<CDesign> TwoHundredFills()
{
    auto design = std::make_unique<CDesign>(0);
    for (int i = 0; i < kFills; ++i) {
        auto fill = std::make_unique<COutlineGroup>(nullptr);
        const double x = 260.0 * (i % 20);
        const double y = 260.0 * (i / 20);
        if (i % 2 == 0)
            fill->AddFillOutline({{x, y}, {x + 200, y}, {x + 200, y + 200}, {x, y + 200}});
        else
            fill->AddFillOutline(Ring(x + 100, y + 100, 100, 24 + i % 37));
        if (i % 3 == 0)
            fill->AddFillOutline(Ring(x + 100, y + 100, 40, 18));
        if (i % 5 == 0)
            fill->AddDirectionLine({x, y + 30}, {x + 170, y + 200});
        if (i % 50 == 7)
            fill->Style().Params.MainFill.Density = 0.0;
        fill->CalcWireframeAt({}, 4);
        design->AddChild(std::move(fill));
    }
    // An object that does not generate alone is generated after the others, on the caller's thread.
    auto walk = std::make_unique<CWalk>();
    design->AddChild(std::move(walk));
    return design;
}

/// Sets the fill to the kind of stitching `kind` names, one of `kKinds`: each stitch type, trapunto, each underlay
/// pair, the type chosen by width, the underlays chosen by width, and automatic density with short stitches.
constexpr int kKinds = 13;
void SetKind(CSGStitchParams& params, int kind)
{
    static constexpr int kTypes[] = {CSGFillParams::kFill, CSGFillParams::kSatin, CSGFillParams::kZigZag,
        CSGFillParams::kEStitch, CSGFillParams::kEdgeFill, CSGFillParams::kTackle};
    CSGFillParams& fill = params.MainFill;
    if (kind < static_cast<int>(std::size(kTypes))) {
        fill.StitchType = kTypes[kind];
        return;
    }
    switch (kind) {
    case 6:
        fill.Trapunto = 1;
        fill.TraceTrapuntoBorder = 1;
        break;
    case 7:
        params.PrimaryUnderlay.Type = CSGUnderlayParams::kZigZag;
        params.SecondaryUnderlay.Type = CSGUnderlayParams::kCenterWalk;
        break;
    case 8:
        params.PrimaryUnderlay.Type = CSGUnderlayParams::kEdgeWalk;
        params.SecondaryUnderlay.Type = CSGUnderlayParams::kDoubleZigZag;
        break;
    case 9:
        params.PrimaryUnderlay.Type = CSGUnderlayParams::kFillUnderlay;
        break;
    case 10:
        params.AutoStitchType = 1;
        params.AutoFill1.StitchType = CSGFillParams::kSatin;
        params.AutoFill2.StitchType = CSGFillParams::kFill;
        params.AutoStitchTypeThreshold = 150.0;
        break;
    case 11:
        params.AutoUnderlay = 1;
        for (std::size_t band = 0; band < params.AutoPrimaryUnderlays.size(); ++band) {
            params.AutoPrimaryUnderlays[band].Type
                = static_cast<int>(band % 2) == 0 ? CSGUnderlayParams::kEdgeWalk : CSGUnderlayParams::kZigZag;
            params.AutoSecondaryUnderlays[band].Type = CSGUnderlayParams::kCenterWalk;
        }
        break;
    default:
        fill.AutoDensity = 1;
        fill.ShortStitch = 1;
        break;
    }
}

/// Every stitch's position and function of every object, and each fill's direction records, bit for bit.
std::vector<std::uint64_t> Record(const CDesign& design)
{
    std::vector<std::uint64_t> words;
    for (const auto& child : design.Children()) {
        words.push_back(child->Stitches().size());
        for (const CExpandedPoint& stitch : child->Stitches()) {
            words.push_back(std::bit_cast<std::uint64_t>(stitch.GetPoint2D().x));
            words.push_back(std::bit_cast<std::uint64_t>(stitch.GetPoint2D().y));
            words.push_back(static_cast<std::uint64_t>(stitch.GetFunctionCode()));
        }
        if (const auto* fill = dynamic_cast<const COutlineGroup*>(child.get()))
            words.push_back(fill->m_directionPoints.size());
    }
    return words;
}

/// Fills of every kind that generates alone, a few of each: squares and rings with holes and direction lines.
std::unique_ptr<CDesign> FillsOfEveryKind()
{
    auto design = std::make_unique<CDesign>(0);
    for (int i = 0; i < 4 * kKinds; ++i) {
        auto fill = std::make_unique<COutlineGroup>(nullptr);
        const double x = 300.0 * (i % kKinds);
        const double y = 300.0 * (i / kKinds);
        if (i / kKinds % 2 == 0)
            fill->AddFillOutline({{x, y}, {x + 240, y}, {x + 240, y + 160}, {x, y + 160}});
        else
            fill->AddFillOutline(Ring(x + 110, y + 110, 110, 30 + i % 17));
        if (i / kKinds == 1)
            fill->AddFillOutline(Ring(x + 110, y + 110, 45, 20));
        if (i / kKinds == 2)
            fill->AddDirectionLine({x, y + 20}, {x + 200, y + 150});
        SetKind(fill->Style().Params, i % kKinds);
        fill->CalcWireframeAt({}, 4);
        EXPECT_TRUE(fill->GeneratesAlone());
        design->AddChild(std::move(fill));
    }
    return design;
}

struct Generated {
    std::vector<std::uint64_t> record;
    std::vector<std::string> messages;
    std::vector<std::size_t> stitchCounts;
};

/// Generates the design with the process held to its first processor, or on every processor it may use.
Generated Generate(bool oneProcessor, std::unique_ptr<CDesign> (*make)() = TwoHundredFills)
{
    auto design = make();
    RecordingPrompts prompts;
    SetCurrentPrompts(&prompts);
    cpu_set_t mask;
    CPU_ZERO(&mask);
    sched_getaffinity(0, sizeof mask, &mask);
    if (oneProcessor) {
        cpu_set_t one;
        CPU_ZERO(&one);
        for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
            if (CPU_ISSET(cpu, &mask)) {
                CPU_SET(cpu, &one);
                break;
            }
        sched_setaffinity(0, sizeof one, &one);
    }
    design->GenerateStitches(1);
    sched_setaffinity(0, sizeof mask, &mask);
    SetCurrentPrompts(nullptr);
    Generated out{Record(*design), {}};
    for (const PromptMessage& message : prompts.Messages())
        out.messages.push_back(message.text);
    for (const auto& child : design->Children())
        out.stitchCounts.push_back(child->Stitches().size());
    return out;
}

TEST(ParallelGeneration, TwoHundredFillsGiveOnManyThreadsWhatTheyGiveOnOne)
{
    if (AvailableProcessors() < 2)
        GTEST_SKIP() << "one processor: the fills are generated one by one";
    RegisterFillClasses();
    const Generated one = Generate(true);
    ASSERT_EQ(one.messages.size(), 4u) << "the fills that cannot be sewn say so";
    for (int run = 0; run < 3; ++run) {
        SCOPED_TRACE(run);
        const Generated many = Generate(false);
        EXPECT_EQ(many.messages, one.messages);
        ASSERT_EQ(many.record.size(), one.record.size());
        EXPECT_TRUE(many.record == one.record);
    }
}

TEST(ParallelGeneration, FillsOfEveryKindGiveOnManyThreadsWhatTheyGiveOnOne)
{
    if (AvailableProcessors() < 2)
        GTEST_SKIP() << "one processor: the fills are generated one by one";
    RegisterFillClasses();
    const Generated one = Generate(true, FillsOfEveryKind);
    EXPECT_TRUE(one.messages.empty());
    for (std::size_t i = 0; i < one.stitchCounts.size(); ++i)
        EXPECT_GT(one.stitchCounts[i], 0u) << "kind " << i % kKinds;
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        const Generated many = Generate(false, FillsOfEveryKind);
        EXPECT_EQ(many.messages, one.messages);
        ASSERT_EQ(many.record.size(), one.record.size());
        EXPECT_TRUE(many.record == one.record);
    }
}

} // namespace
} // namespace corvantia
