/*
 * Checks how a list of stitch objects becomes the point sequence of a pattern, how such a list is
 * mirrored, and how a CSpecialStitch hands out scaled sizes of its sequence. The first tests run
 * ExtractSequence and MakeMirroredSequence on small objects built in place, mostly through
 * WalkThrough. The SpecialStitchSizes fixture gives a pattern its outlines and marks it prepared;
 * its tests then request and release sizes and watch the number of variants. Two tests also draw
 * their results to PNG files, but only when CORVANTIA_RENDER_DIR is set.
 */
#include "DocumentFixtures.h"

#include "document/patterns/Custom.h"
#include "document/patterns/StitchSequence.h"
#include "objects/fills/OutlineGroup.h"
#include "objects/runs/Manual.h"
#include "objects/runs/Walk.h"
#include "platform/graphics/PictureSurface.h"
#include "platform/graphics/PngFile.h"
#include "stitches/points/PointKinds.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace corvantia::testing {
namespace {

// The order matters: the nodes come first, then the wireframe through them, then the stitches. A
// node appended after this returns would not be in the stitches the walk already holds.
std::unique_ptr<CWalk> WalkThrough(std::initializer_list<CPoint2D> points)
{
    auto walk = std::make_unique<CWalk>();
    for (const CPoint2D& p : points)
        walk->m_mainPoints.Append(p, PointKind::Corner);
    walk->CalcWireframeAt({}, 4);
    walk->GenerateStitches(1);
    return walk;
}

// Keeps only the locations, so that a sequence can be compared with a list of plain points in one
// EXPECT_EQ.
std::vector<CPoint2D> Positions(const SizedPoints::Points& points)
{
    std::vector<CPoint2D> out;
    for (const DigitizePt& p : points)
        out.push_back(p.GetPoint());
    return out;
}

TEST(StitchSequence, TheEndsOfASequenceAreBroughtOntoTheBaseline)
{
    RegisterDocumentFixtures();
    // In each case the first stitch lies at x 50 and the sequence starts at x 0, so 50, 150, 250
    // become 0, 100, 200. An end 4 units off the baseline is moved onto it, while one 6 units off
    // stays and gets an extra point at y 0, before it at the start and after it at the end. The
    // limit thus lies between 4 and 6; the cases do not pin it closer.
    const struct {
        const char* name;
        std::vector<CPoint2D> stitches;
        std::vector<CPoint2D> sequence;
    } cases[] = {
        {"4 below: moved onto it", {{50, -4}, {150, 30}, {250, 0}}, {{0, 0}, {100, 30}, {200, 0}}},
        {"6 below: a point on it first", {{50, -6}, {150, 30}, {250, 0}}, {{0, 0}, {0, -6}, {100, 30}, {200, 0}}},
        {"6 above at the end", {{50, 0}, {150, 30}, {250, 6}}, {{0, 0}, {100, 30}, {200, 6}, {200, 0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StitchObjectList objects;
        auto manual = std::make_unique<CManual>();
        for (const CPoint2D& p : c.stitches)
            manual->Stitches().emplace_back(ExpandedFunction::Stitch, p);
        objects.push_back(std::move(manual));
        SizedPoints entry;
        ExtractSequence(objects, entry);
        ASSERT_TRUE(entry.forward);
        EXPECT_EQ(Positions(*entry.forward), c.sequence);
        // The middle stitch keeps its height of 30 in each case. In the first one this also shows
        // that only the end point was moved: raising the whole sequence by 4 would have given 34.
        EXPECT_EQ(entry.highestY, 30);
    }
}

TEST(StitchSequence, OnlyPatternsOfRunsGetASequenceForTheWayBack)
{
    RegisterDocumentFixtures();
    StitchObjectList runs;
    runs.push_back(WalkThrough({{0, 0}, {150, 60}, {300, 0}}));
    SizedPoints entry;
    ExtractSequence(runs, entry);
    ASSERT_TRUE(entry.forward && entry.reversed);
    ASSERT_FALSE(entry.reversed->empty());
    EXPECT_EQ(entry.forward->front().GetPoint(), CPoint2D(0, 0));
    // The way back keeps the coordinates of the way forward: it runs from x 300 down to 0 and is
    // not shifted to start at 0.
    EXPECT_EQ(entry.reversed->front().GetPoint().x, 300) << "the way back starts at the far end";
    EXPECT_EQ(entry.reversed->back().GetPoint().x, 0);

    auto group = std::make_unique<COutlineGroup>();
    runs.push_back(std::move(group));
    // The same entry is filled a second time on purpose, since only an entry that already holds a
    // reversed sequence can show that the old one is cleared.
    ExtractSequence(runs, entry);
    EXPECT_FALSE(entry.reversed) << "a fill cannot run backwards: the old reversed sequence goes";
}

TEST(StitchSequence, ThePatternsObjectsAreTiedAsTheySewOneAfterTheOther)
{
    RegisterDocumentFixtures();
    StitchObjectList runs;
    runs.push_back(WalkThrough({{0, 0}, {100, 50}, {200, 0}}));
    runs.push_back(WalkThrough({{200, 0}, {300, 50}, {400, 0}}));
    for (const auto& run : runs) {
        // Both runs ask for a tie at both ends, so a tie missing after the extraction was left out
        // because of the run's place in the list, not because of its flags.
        run->m_nLockFlags = LockFlag::TieIn | LockFlag::TieOff;
        run->m_nWhenToTie = 0;
    }
    SizedPoints entry;
    ExtractSequence(runs, entry);
    // The ties are read from the runs themselves, so the extraction changes the objects it is
    // given as well as filling the entry.
    COutlines& first = *runs.front();
    COutlines& last = *runs.back();
    EXPECT_FALSE(first.TieInStitches().empty()) << "the first run starts with its tie-in";
    EXPECT_FALSE(first.TieOffStitches().empty()) << "runs that always tie tie off before the next";
    EXPECT_FALSE(last.TieInStitches().empty());
    EXPECT_TRUE(last.TieOffStitches().empty()) << "the pattern goes on where the last run ends";
    // Adds up tie-in, run and tie-off stitches over both runs. Equality with the forward sequence
    // means that no point is lost or added, not even at (200, 0), where the first run ends and the
    // second starts.
    std::size_t stitches = 0;
    for (const auto& run : runs)
        stitches += run->TieInStitches().size() + run->Stitches().size() + run->TieOffStitches().size();
    ASSERT_TRUE(entry.forward);
    EXPECT_EQ(entry.forward->size(), stitches) << "the sequence holds the ties with the runs";
}

// The x values are mirrored within the run's span and the order is reversed, while y stays. The
// source end (300, 100) becomes the new start (0, 100), and the source start (0, 0) becomes the
// new end (300, 0), so the copy still sews from left to right.
TEST(StitchSequence, MirroredCopiesRunBackwardsMirroredAboutTheirEnd)
{
    RegisterDocumentFixtures();
    StitchObjectList source;
    source.push_back(WalkThrough({{0, 0}, {300, 100}}));
    StitchObjectList target;
    ASSERT_TRUE(MakeMirroredSequence(source, target));
    ASSERT_EQ(target.size(), 1u);
    const StitchArray& stitches = target.front()->Stitches();
    ASSERT_FALSE(stitches.empty());
    EXPECT_NEAR(stitches.front().GetX2D(), 0, 1);
    EXPECT_NEAR(stitches.front().GetY2D(), 100, 1);
    EXPECT_NEAR(stitches.back().GetX2D(), 300, 1);
    EXPECT_NEAR(stitches.back().GetY2D(), 0, 1);

    // Success here means that the target holds a sequence, not that one was just made: the second
    // call neither appends nor replaces, and the size stays 1.
    EXPECT_TRUE(MakeMirroredSequence(source, target)) << "a filled target stays as it is";
    EXPECT_EQ(target.size(), 1u);
    source.push_back(std::make_unique<COutlineGroup>());
    StitchObjectList mixed;
    EXPECT_FALSE(MakeMirroredSequence(source, mixed)) << "runs and a fill";
    // An empty source is refused like a mixed one, so a false result does not tell the two apart.
    EXPECT_FALSE(MakeMirroredSequence({}, mixed));
}

/// The stitch of the array that lies highest.
CPoint2D Highest(const StitchArray& stitches)
{
    // The start value lies below the stitches used here, so the first stitch replaces it. An empty
    // array would return it unchanged, which is why a caller needs to know that there are
    // stitches. Of equally high stitches the first wins.
    CPoint2D top(0, -1e9);
    for (const CExpandedPoint& stitch : stitches)
        if (stitch.GetY2D() > top.y)
            top = stitch.GetPoint2D();
    return top;
}

TEST(StitchSequence, AMirroredCurvedRunKeepsItsCurveMirrored)
{
    RegisterDocumentFixtures();
    // A lopsided arch: the first node's handle pulls far up, the last node's only a little.
    auto walk = std::make_unique<CWalk>();
    walk->m_mainPoints.Append(CPoint2D(0, 0), PointKind::CuspBezier);
    walk->m_mainPoints.Append(CPoint2D(300, 0), PointKind::CuspBezier);
    // Handles are given as positions, not as offsets from their node: 240 above the node at x 0
    // and 40 above the node at x 300. AttachAtPoint takes the handle before the node second and
    // the one after it third, so an end node passes null for the side it lacks.
    const DigitizePoint pull(CPoint2D(0, 240), PointKind::BezierHandle);
    const DigitizePoint ease(CPoint2D(300, 40), PointKind::BezierHandle);
    walk->AttachAtPoint(walk->m_mainPoints[0], nullptr, &pull);
    walk->AttachAtPoint(walk->m_mainPoints[1], &ease, nullptr);
    walk->CalcWireframeAt({}, 4);
    walk->GenerateStitches(1);
    const CPoint2D peak = Highest(walk->Stitches());
    // A straight run between the two nodes would stay at y 0. A cubic curve with these handles
    // peaks at about y 116 near x 93, well above the limit of 80.
    ASSERT_GT(peak.y, 80) << "the run follows its curve";
    StitchObjectList source;
    source.push_back(std::move(walk));

    StitchObjectList target;
    ASSERT_TRUE(MakeMirroredSequence(source, target));
    ASSERT_EQ(target.size(), 1u);
    const StitchArray& mirrored = target.front()->Stitches();
    ASSERT_FALSE(mirrored.empty());
    EXPECT_NEAR(mirrored.front().GetX2D(), 0, 1);
    EXPECT_NEAR(mirrored.back().GetX2D(), 300, 1);
    const CPoint2D mirroredPeak = Highest(mirrored);
    EXPECT_NEAR(mirroredPeak.y, peak.y, 3);
    // A peak near x 93 has to turn up near 300 - 93 = 207. The tolerance is wider than for the
    // height because the curve is flat at its top, where the highest stitch can fall a little to
    // either side.
    EXPECT_NEAR(mirroredPeak.x, 300 - peak.x, 10) << "the steep side is mirrored to the other end";

    if (const char* folder = std::getenv("CORVANTIA_RENDER_DIR")) {
        PictureSurface surface(360, 340);
        const StitchArray* runs[] = {&source.front()->Stitches(), &mirrored};
        for (int row = 0; row < 2; ++row) {
            // The factor -1 turns y over, because design coordinates grow upwards and the
            // picture's grow downwards. The source is drawn with its baseline at 150 and the
            // mirrored run 160 lower, at 310.
            surface.SetTransform(SurfaceMatrix{1, 0, 0, -1, 30, 150.0 + 160 * row});
            std::vector<SurfacePoint> line;
            for (const CExpandedPoint& stitch : *runs[row])
                line.push_back({static_cast<int>(stitch.GetX2D()), static_cast<int>(stitch.GetY2D())});
            surface.Polyline(line);
        }
        WritePng(surface.GetPicture(), std::filesystem::path(folder) / "mirrored-curved-run.png");
    }
}

class SpecialStitchSizes : public ::testing::Test {
protected:
    SpecialStitchSizes()
    {
        RegisterDocumentFixtures();
        auto walk = WalkThrough({{0, 0}, {100, 80}, {200, 0}});
        // The walk is destroyed when the constructor ends while the pattern lives on, so the
        // pattern must not depend on this raw pointer afterwards.
        m_stitch.SetOutlines({walk.get()});
        m_stitch.m_bPrepared = true;
    }
    CSpecialStitch m_stitch{"", "Wave"};
    // Serves as an identity only: its address tells this user of a size from another one.
    const CObject m_user{};
};

TEST_F(SpecialStitchSizes, EqualRequestsShareOneSizeUntilTheirLastRelease)
{
    ASSERT_EQ(m_stitch.GetWidthInt(), 200) << "the natural length";
    EXPECT_EQ(m_stitch.GetHeightInt(), 80);
    CManual other;
    const auto* first = m_stitch.GetSizedPoints(&m_user, 400, 100.0, 100.0, false);
    const auto* second = m_stitch.GetSizedPoints(&other, 400, 100.0, 100.0, false);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, second);
    // Sizes are matched without any tolerance: a difference of 0.000001 percent already makes a
    // variant of its own.
    EXPECT_NE(m_stitch.GetSizedPoints(&m_user, 400, 100.0, 100.000001, false), first) << "another size";
    // The three are the natural size, the shared one and the one that differs in the last digit.
    EXPECT_EQ(m_stitch.Variants().size(), 3u);
    // The way back belongs to the same variant as the way forward; the count is still 3
    // afterwards.
    EXPECT_NE(m_stitch.GetSizedPoints(&m_user, 400, 100.0, 100.0, true), nullptr) << "a run can run back";

    // This user has asked for the size twice, once for each direction, and releases it twice. The
    // variant stays because the other user's request is still open.
    m_stitch.ReleaseSizedPoints(&m_user, first);
    m_stitch.ReleaseSizedPoints(&m_user, first);
    EXPECT_EQ(m_stitch.Variants().size(), 3u) << "the other user still holds it";
    m_stitch.ReleaseSizedPoints(&other, first);
    EXPECT_EQ(m_stitch.Variants().size(), 2u);
    // The variant is already gone, so from here on the pointer may be compared with what the
    // pattern holds but not followed. The same goes for the extent asked for below.
    m_stitch.ReleaseSizedPoints(&other, first);
    m_stitch.ReleaseSizedPoints(&m_user, nullptr);
    EXPECT_EQ(m_stitch.Variants().size(), 2u) << "unknown releases change nothing";

    int highest = 0, lowest = 0;
    EXPECT_FALSE(m_stitch.GetVariantExtent(first, &highest, &lowest));
    // A length of 0 and a negative percentage are both answered with null instead of an empty
    // list.
    EXPECT_EQ(m_stitch.GetSizedPoints(&m_user, 0, 100.0, 100.0, false), nullptr);
    EXPECT_EQ(m_stitch.GetSizedPoints(&m_user, 100, -1.0, 100.0, false), nullptr);
}

TEST_F(SpecialStitchSizes, AScaledSizeIsPaddedToItsLengthUnlessItKeepsItsWidth)
{
    const auto* doubled = m_stitch.GetSizedPoints(&m_user, 400, 100.0, 100.0, false);
    ASSERT_NE(doubled, nullptr);
    ASSERT_FALSE(doubled->empty());
    EXPECT_NEAR(doubled->back().GetPoint().x - doubled->front().GetPoint().x, 400, 2) << "twice as long";
    int highest = 0, lowest = 0;
    ASSERT_TRUE(m_stitch.GetVariantExtent(doubled, &highest, &lowest));
    // Height follows length: 400 over the natural 200 gives a factor of 2, and 2 * 80 = 160,
    // although the percentage passed is 100.
    EXPECT_NEAR(highest, 160, 2) << "and twice as high";

    const auto* narrow = m_stitch.GetSizedPoints(&m_user, 400, 100.0, 50.0, false);
    ASSERT_NE(narrow, nullptr);
    // The comparison is exact here, where the size above is allowed to be 2 off: padding brings
    // the last point to precisely the requested length.
    EXPECT_EQ(narrow->back().GetPoint().x - narrow->front().GetPoint().x, 400) << "padded to the length";

    if (const char* folder = std::getenv("CORVANTIA_RENDER_DIR")) {
        PictureSurface surface(460, 420);
        // The rows are the natural size, the doubled one, the narrow one and the doubled one run
        // backwards. Heights are halved below, so that the 160 of the doubled size takes 80 and
        // fits the row spacing of 100.
        const SizedPoints::Points* rows[] = {m_stitch.Variants().front().forward.get(), doubled, narrow,
            m_stitch.GetSizedPoints(&m_user, 400, 100.0, 100.0, true)};
        for (int row = 0; row < 4; ++row) {
            surface.SetTransform(SurfaceMatrix{1, 0, 0, -1, 30, 90.0 + 100 * row});
            std::vector<SurfacePoint> line;
            for (const DigitizePt& p : *rows[row])
                line.push_back({static_cast<int>(p.GetPoint().x), static_cast<int>(p.GetPoint().y / 2)});
            surface.Polyline(line);
        }
        WritePng(surface.GetPicture(), std::filesystem::path(folder) / "special-stitch-sizes.png");
    }
}

TEST(SpecialStitchSizesEmpty, APatternWithoutObjectsGivesNothingAndNeverGrows)
{
    RegisterDocumentFixtures();
    CSpecialStitch empty("", "Nothing");
    empty.m_bPrepared = true;
    const CObject user{};
    EXPECT_EQ(empty.GetSizedPoints(&user, 100, 100.0, 100.0, false), nullptr);
    // The one variant is the natural size, which exists even without objects. A refused request
    // must not add another, or repeated requests would make the list grow.
    EXPECT_EQ(empty.Variants().size(), 1u);
}

TEST(SpecialStitchSizesDegenerate, APatternWithoutLengthGivesNoScaledSize)
{
    RegisterDocumentFixtures();
    const struct {
        const char* name;
        std::initializer_list<CPoint2D> points;
    } cases[] = {
        {"ends where it starts", {{0, 0}, {0, 120}, {0, 0}}},
        {"ends left of its start", {{200, 0}, {100, 80}, {0, 0}}},
    };
    for (const auto& c : cases) {
        // Declared before the pattern and therefore destroyed after it, so the outline pointer
        // stays valid as long as the pattern exists.
        auto walk = WalkThrough(c.points);
        CSpecialStitch stitch("", "Degenerate");
        stitch.SetOutlines({walk.get()});
        stitch.m_bPrepared = true;
        EXPECT_LT(stitch.GetWidthInt(), 1) << c.name;
        const CObject user{};
        const auto* sized = stitch.GetSizedPoints(&user, 300, 100.0, 100.0, false);
        ASSERT_NE(sized, nullptr) << c.name;
        // The distance from first to last point is 0 in one case and -200 in the other, so there
        // is no factor that leads to 300. The result is an empty list and not null, unlike for a
        // pattern without objects, so callers have to expect both.
        EXPECT_TRUE(sized->empty()) << c.name << ": nothing to scale a length from";
    }
}

} // namespace
} // namespace corvantia::testing
