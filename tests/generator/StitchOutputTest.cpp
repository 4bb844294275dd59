/*
 * Feeds single moves to a generator and checks the stitches that come out, without going through
 * any object's own geometry. Each case wraps a record's parameters in a context, hands the context
 * to a generator or a splitter, and reads the results from the record's stitch list. The record
 * and context must therefore outlive the generator.
 */
#include "generator/core/GeneratorContext.h"
#include "generator/core/ObjectGenerator.h"
#include "generator/core/StitchSplitter.h"
#include "generator/params/FillOutlineParams.h"
#include "generator/support/StitchFixtures.h"

#include <gtest/gtest.h>

namespace corvantia::test {
namespace {

/// A generator with a plain splitter, driven by hand.
class HandGenerator : public CObjectGenerator {
public:
    // The splitter is configured first and then moved into the generator, which owns it from there
    // on.
    explicit HandGenerator(CGeneratorContext& context, double stitchLength = 10.0) : CObjectGenerator(context)
    {
        auto splitter = std::make_unique<CPlainSplitter>(context);
        splitter->SetMode(CStitchSplitter::kPlainMoves);
        splitter->SetStitchLength(stitchLength);
        SetSplitter(std::move(splitter));
    }
};

TEST(StitchOutput, AppendRunCutsMovesIntoEqualStitches)
{
    ObjectRecord record(ObjectTypeCode::kWalk);
    CGeneratorContext context(record.param);
    {
        // The inner scope ends the generator and its splitter before the capacity is checked
        // below.
        HandGenerator generator(context);
        generator.AppendRun({5, 5}, StitchCode::kPlainEnd);
        EXPECT_EQ(record.stitches.size(), 1u) << "the first move places one stitch at its target";
        generator.AppendRun({30, 5}, StitchCode::kPlainEnd);
        ASSERT_EQ(record.stitches.size(), 4u);
        // A length of 10 is an upper limit: 25 / 10 is rounded up to 3 stitches of 8.33 each.
        EXPECT_NEAR(record.stitches[1].GetX2D(), 5.0 + 25.0 / 3.0, 1e-9);
        generator.AppendRun({30, 5}, StitchCode::kPlainEnd);
        EXPECT_EQ(record.stitches.size(), 4u) << "a move to the current point places nothing";
        generator.AppendRun({30, 5}, StitchCode::kForcedEndAlt);
        EXPECT_EQ(record.stitches.size(), 5u) << "unless its end code asks for a stitch";
        // Code 18 comes out as the sequin function with attribute 2. The 20-unit move is cut in
        // two, and only its last stitch carries the code.
        generator.AppendRun({50, 5}, 18);
        EXPECT_EQ(record.stitches.back().GetFunction(), StitchCode::kSequin);
        EXPECT_EQ(record.stitches.back().GetAttribute(), 2);
        EXPECT_EQ(record.stitches[record.stitches.size() - 2].GetFunction(), StitchCode::kStitch);
    }
    EXPECT_EQ(record.stitches.capacity(), record.stitches.size()) << "the splitter gives back spare room";
}

TEST(StitchOutput, ASecondStitchOnTopOfTheFirstIsDropped)
{
    // The limit of 3 units is itself kept; only a shorter distance drops the stitch.
    for (const auto& [distance, kept] : {std::pair{2.9, 1u}, std::pair{3.0, 2u}}) {
        ObjectRecord record(ObjectTypeCode::kWalk);
        CGeneratorContext context(record.param);
        HandGenerator generator(context);
        generator.StartRun({0, 0});
        generator.EmitStitch({distance, 0}, StitchCode::kStitch);
        EXPECT_EQ(record.stitches.size(), kept) << distance;
    }
}

TEST(StitchSplitter, TruncatesStitchLengthsToWholeUnitsAboveTheMinimum)
{
    ObjectRecord record(ObjectTypeCode::kWalk);
    // 3.9 would truncate to 3 and is raised to the minimum of 4, while 25.7 just loses its
    // fraction.
    for (const auto& [length, scaled] : {std::pair{3.9, 4.0}, std::pair{25.7, 25.0}}) {
        record.param.m_dStitchLength = length;
        CGeneratorContext context(record.param);
        EXPECT_EQ(CPlainSplitter(context).ScaledStitchLength(), scaled);
    }
    // The record still holds 25.7 from the last turn of the loop above.
    record.param.m_nStitchKind = 209;
    CGeneratorContext pattern(record.param);
    EXPECT_EQ(CPatternSplitter(pattern).ScaledStitchLength(), 25.7) << "pattern walks keep their length";

    CFillOutlineParams area;
    area.m_dStitchLength = 42.0;
    // An area passed to the context takes precedence, so its 42 is used and not the record's 25.7.
    CGeneratorContext overridden(record.param, &area);
    EXPECT_EQ(CPlainSplitter(overridden).StitchLength(), 42.0);
}

TEST(StitchOutput, ManualAndOverLongMovesJumpBetweenTheirEnds)
{
    ObjectRecord record(ObjectTypeCode::kWalk);
    record.param.m_nValue7 = 40;
    CGeneratorContext context(record.param);
    HandGenerator generator(context, 60.0);
    generator.StartRun({0, 0});
    // The move of 70 is longer than the 40 in m_nValue7, so the point between its ends is a jump
    // and only the landing is a stitch.
    generator.AppendRun({70, 0}, StitchCode::kPlainEnd);
    ASSERT_EQ(record.stitches.size(), 3u);
    EXPECT_EQ(record.stitches[1].GetFunction(), StitchCode::kJump);
    EXPECT_EQ(record.stitches[2].GetFunction(), StitchCode::kStitch);
}

} // namespace
} // namespace corvantia::test
