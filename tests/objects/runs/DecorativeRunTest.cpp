/*
 * Checks runs of type CWalk that repeat a decorative pattern along their path. Motif supplies the
 * pattern and DecorativeRun puts it into a run, adds the path and generates the stitches. The
 * tests then change percentages, names or stored text and generate or read again, comparing
 * measures, scales and stitches. Patterns are handed to the run directly, except where a run
 * written for an older version has to fetch its own from a library.
 */
#include "objects/runs/Walk.h"

#include "generator/params/ObjectTypeCodes.h"
#include "objects/ArchiveHelpers.h"
#include "objects/FakePatternLibrary.h"
#include "objects/core/KindRegistry.h"
#include "objects/core/OutlineDrawParams.h"
#include "objects/fills/FillOutline.h"
#include "objects/runs/Manual.h"
#include "platform/graphics/Picture.h"
#include "platform/graphics/PictureSurface.h"
#include "platform/graphics/PngFile.h"
#include "stitches/points/PointKinds.h"
#include "styles/DecorativeParams.h"
#include "styles/StyleDefaults.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

namespace corvantia {
namespace {

/// A zigzag motif 40 long and 20 high, made of manual stitches.
PatternObjectList Motif()
{
    // Builds new objects on each call because the list owns them and is handed over to the record.
    // The first stitch lies at (10, 0), off the origin, so the move to the origin can be seen.
    PatternObjectList motif;
    auto zigzag = std::make_unique<CManual>();
    for (const CPoint2D& p : {CPoint2D(10, 0), CPoint2D(20, 20), CPoint2D(30, 0), CPoint2D(40, 20), CPoint2D(50, 0)})
        zigzag->CalcWireframeAt(p, 2);
    motif.push_back(std::move(zigzag));
    return motif;
}

std::unique_ptr<CWalk> DecorativeRun(std::initializer_list<std::pair<CPoint2D, short>> points)
{
    RegisterDesignCoreClasses();
    auto walk = std::make_unique<CWalk>();
    walk->SetWalkType(WalkKind::kDecorative);
    walk->ValidateStitchType();
    // The pattern goes in before the path points and the generation, which lays out its copies
    // from the record filled here.
    walk->m_decorative.CalcDecorativeSpacing(walk->PatternRecord(), Motif());
    walk->Style().GetWalkDecorativeParams()->m_nAutoAdjust = DecorationLayout::kSpace;
    for (const auto& [p, kind] : points)
        walk->m_mainPoints.Append(p, kind);
    walk->CalcWireframeAt({}, 4);
    walk->GenerateStitches(1);
    return walk;
}

TEST(DecorativeRun, ThePatternIsMeasuredFromItsFirstStitch)
{
    RegisterDesignCoreClasses();
    CDecorativePattern pattern;
    CDecorativeParams record;
    // The height is the return value and the width lands in layout.patternWidth. Both come out 2
    // below the zigzag's extent of 40 by 20, and later expectations use 38 and 18.
    EXPECT_DOUBLE_EQ(pattern.CalcDecorativeSpacing(record, Motif()), 18.0);
    EXPECT_DOUBLE_EQ(pattern.layout.patternWidth, 38.0);
    const PatternView objects = OutlinesOf(record.m_pattern);
    ASSERT_EQ(objects.size(), 1u);
    EXPECT_EQ(objects.front()->Stitches().front().GetPoint2D(), CPoint2D(0, 0));
    // Newly taken objects still have to be laid out, so the record does not count as current after
    // measuring.
    EXPECT_FALSE(record.IsPatternCurrent());
    // An empty list replaces the pattern instead of leaving the old one in place.
    EXPECT_EQ(pattern.CalcDecorativeSpacing(record, {}), 0.0);
    EXPECT_TRUE(record.m_pattern.empty());
}

TEST(DecorativeRun, CopiesOfThePatternFollowThePath)
{
    // The path length is a whole multiple of the pattern width: 380 / 38 gives 10 copies.
    auto walk = DecorativeRun({{{0, 0}, 2}, {{380, 0}, 2}});
    EXPECT_EQ(walk->m_decorations.m_copies.size(), 10u);
    ASSERT_FALSE(walk->Stitches().empty());
    EXPECT_EQ(walk->Stitches().front().GetPoint2D(), CPoint2D(0, 0));
    // The path lies on the x axis, so each stitch must stay within the zigzag's own height of 0 to
    // 20; the small tolerance absorbs rounding.
    for (const CExpandedPoint& stitch : walk->Stitches()) {
        EXPECT_GE(stitch.GetY2D(), -1e-9);
        EXPECT_LE(stitch.GetY2D(), 20.0 + 1e-9);
    }
}

TEST(DecorativeRun, ScalingFollowsTheWidthAndHeightPercentages)
{
    auto walk = DecorativeRun({{{0, 0}, 2}, {{380, 0}, 2}});
    // A deviation of 0.4 percent does not rescale the pattern: the factor stays exactly 1.0 and
    // does not become 1.004.
    walk->m_patternWidthPercent = 100.4;
    walk->GenerateStitches(1);
    EXPECT_EQ(walk->PatternRecord().m_dSpacingX, 1.0);
    walk->m_patternHeightPercent = 150.0;
    walk->GenerateStitches(1);
    EXPECT_EQ(walk->PatternRecord().m_dSpacingY, 1.5);
    // The zigzag's peak at 20 must rise to 30 with a factor of 1.5, which shows that the stitches
    // follow the scale and not just the record.
    double highest = 0.0;
    for (const CExpandedPoint& stitch : walk->Stitches())
        highest = std::max(highest, stitch.GetY2D());
    EXPECT_NEAR(highest, 30.0, 1e-6);
}

TEST(DecorativeRun, BothArchivesKeepThePatternAndItsCopies)
{
    auto walk = DecorativeRun({{{0, 0}, 2}, {{200, 100}, 2}, {{400, 0}, 2}});
    auto copy = testing::RoundTrip(*walk);
    ASSERT_TRUE(copy);
    EXPECT_TRUE(copy->Equals(*walk));
    EXPECT_EQ(copy->PatternRecord().m_pattern.size(), 1u);
    // Generating again from the restored data shows that the pattern itself came through, not only
    // the finished stitches.
    copy->GenerateStitches(1);
    EXPECT_EQ(copy->Stitches().size(), walk->Stitches().size());

    for (testing::KeyedForm form : {testing::KeyedForm::Xml, testing::KeyedForm::Binary}) {
        CWalk keyed;
        testing::KeyedRoundTrip(*walk, keyed, form);
        EXPECT_TRUE(keyed.Equals(*walk));
        // The keyed forms must also bring back the measures, since a run read from them has not
        // been through CalcDecorativeSpacing in this test.
        EXPECT_DOUBLE_EQ(keyed.m_decorative.layout.patternWidth, 38.0);
        EXPECT_DOUBLE_EQ(keyed.m_decorative.originalWidth, 38.0);
        EXPECT_DOUBLE_EQ(keyed.m_decorative.patternHeight, 18.0);
        keyed.GenerateStitches(1);
        EXPECT_EQ(keyed.Stitches().size(), walk->Stitches().size());
    }
}

TEST(DecorativeRun, AKeyedFileWithoutThePatternsMeasuresHasItMeasuredAgain)
{
    auto walk = DecorativeRun({{{0, 0}, 2}, {{400, 0}, 2}});
    // 99 cannot result from measuring this motif, so it tells a stored measure (99) from a fresh
    // one (38 or 18).
    walk->m_decorative.patternHeight = 99.0;
    walk->m_decorative.originalWidth = 99.0;
    std::string text = testing::KeyedXml(*walk);
    // Each name is removed on its own, because the absence of one measure is enough to have both
    // taken anew.
    for (const std::string name : {"DecOriginalHorSpace", "DecOriginalVerSpace"}) {
        ASSERT_NE(text.find(name), std::string::npos);
        CWalk stored;
        testing::ReadKeyedXml(text, stored);
        EXPECT_DOUBLE_EQ(stored.m_decorative.patternHeight, 99.0);

        // Without either measure the stored pattern is measured again.
        std::string older = text;
        // "Unknown" has seven letters and replaces the first seven of the name, so the text keeps
        // its length: "DecOriginalHorSpace" becomes "UnknowninalHorSpace". The result no longer
        // contains the name, which lets the loop end after the last occurrence.
        for (std::size_t at = older.find(name); at != std::string::npos; at = older.find(name))
            older.replace(at, name.size(), "Unknown" + name.substr(7));
        CWalk reread;
        testing::ReadKeyedXml(older, reread);
        EXPECT_DOUBLE_EQ(reread.m_decorative.patternHeight, 18.0) << name;
        EXPECT_DOUBLE_EQ(reread.m_decorative.originalWidth, 38.0) << name;
    }
}

TEST(DecorativeRun, ARunFromAnOlderFileTakesItsPatternFromTheLibraryScaledByItsStitchLength)
{
    RegisterDesignCoreClasses();
    testing::FakePatternLibrary library;
    // The library gets a function and not a finished list, so each request can build objects of
    // its own.
    library.Add(2, "Leaf", [] { return Motif(); });
    auto walk = std::make_unique<CWalk>();
    walk->SetWalkType(WalkKind::kDecorative);
    walk->ValidateStitchType();
    walk->SetStitchLength(57.0);
    // The run carries only the pattern's name and no objects, so the pattern found after reading
    // has to come from the library.
    walk->m_pPatternId = std::make_unique<CCustomID>();
    walk->m_pPatternId->m_strName = "Leaf";
    for (const CPoint2D& p : {CPoint2D(0, 0), CPoint2D(300, 0)})
        walk->m_mainPoints.Append(p, PointKind::Corner);
    walk->CalcWireframeAt({}, 4);

    // The older versions write no decorative record: the run's stitch length was the repeat length.
    auto older = testing::RoundTrip(*walk, 6);
    ASSERT_TRUE(older);
    EXPECT_EQ(older->GetWalkType(), WalkKind::kDecorative);
    const CDecorativeParams& record = *older->Style().GetWalkDecorativeParams();
    EXPECT_EQ(record.m_strDecorativePattern, "Leaf") << "found by its own name where no imported copy exists";
    EXPECT_EQ(older->Style().Params.StitchLine.Type, WalkKind::kDecorative);
    ASSERT_EQ(older->PatternRecord().m_pattern.size(), 1u);
    EXPECT_DOUBLE_EQ(older->m_decorative.originalWidth, 38.0);
    // The stitch length of 57 over the pattern width of 38 gives 1.5. The height takes the same
    // 150 percent, while the record's m_nScalePercent stays at 100.
    EXPECT_DOUBLE_EQ(older->m_patternWidthPercent, 150.0) << "57 of a 38-unit pattern";
    EXPECT_DOUBLE_EQ(older->m_patternHeightPercent, 150.0);
    EXPECT_DOUBLE_EQ(record.m_dTargetX, 150.0);
    EXPECT_EQ(record.m_nScalePercent, 100);
    older->GenerateStitches(1);
    EXPECT_FALSE(older->Stitches().empty());

    // An imported copy of the pattern is preferred.
    library.Add(2, "*Leaf", [] { return Motif(); });
    auto imported = testing::RoundTrip(*walk, 6);
    ASSERT_TRUE(imported);
    EXPECT_EQ(imported->Style().GetWalkDecorativeParams()->m_strDecorativePattern, "*Leaf");
}

TEST(DecorativeRun, APictureOfAPatternAlongACurve)
{
    auto walk = DecorativeRun({{{20, 40}, 2}, {{150, 250}, 3}, {{300, 60}, 3}, {{480, 220}, 2}});
    PictureSurface surface(520, 300);
    // Turns the y axis over, because the design's y grows upward and the picture's downward. The
    // start at (20, 40) lands on (30, 250).
    surface.SetTransform(SurfaceMatrix{1, 0, 0, -1, 10, 290});
    const ColorRef red = MakeColorRef(200, 0, 0);
    COutlineDrawParams params(surface, 100, std::vector<ColorRef>{red});
    params.SetColor(red);
    EXPECT_EQ(walk->Draw(params), 1);
    walk->m_bShowWireframeLines = 1;
    walk->DrawEntryExitMarks(params, 0, nullptr);
    const auto path = std::filesystem::path(::testing::TempDir()) / "runs-decorative-curve.png";
    // WritePng reports failure as text, so an empty string means that the file was written.
    EXPECT_EQ(WritePng(surface.GetPicture(), path), "");
    std::printf("picture: %s\n", path.c_str());
}

} // namespace
} // namespace corvantia

namespace corvantia {
namespace {

TEST(DecorativeRun, AMissingPatternLaysTheCarriedObjectsOutAgainAtTheirOwnSizeOnce)
{
    auto run = DecorativeRun({{CPoint2D(0, 0), PointKind::Corner}, {CPoint2D(400, 0), PointKind::Corner}});
    run->m_patternWidthPercent = 150.0;
    run->GenerateStitches(1);
    ASSERT_DOUBLE_EQ(run->PatternRecord().m_dSpacingX, 1.5);
    // Captures the run by reference and looks the object up on each call, so it measures the
    // current pattern even after the list has been rebuilt.
    const auto widthOf = [&] {
        CRect2D rect;
        OutlinesOf(run->PatternRecord().m_pattern).front()->GetBoundingRect(rect, 0);
        return rect.right - rect.left;
    };
    const double scaled = widthOf();
    // Without the frame, and with a name that cannot be looked up, the next generation has only
    // the objects carried in the record to lay out from.
    run->m_pRootFillOutline.reset();
    run->Style().GetWalkDecorativeParams()->m_strDecorativePattern = "Not in the library";
    run->GenerateStitches(1);
    EXPECT_NE(run->m_pRootFillOutline, nullptr) << "the pattern's frame is laid out again";
    EXPECT_DOUBLE_EQ(run->PatternRecord().m_dSpacingX, 1.5);
    // Applying the factor to objects already scaled would give 1.5 * 1.5 = 2.25 times their own
    // size, so the width must equal the one measured before.
    EXPECT_NEAR(widthOf(), scaled, 1e-9) << "scaled to the asked size once";
    run->GenerateStitches(1);
    EXPECT_NEAR(widthOf(), scaled, 1e-9) << "and not again at the next generation";
}

} // namespace
} // namespace corvantia
