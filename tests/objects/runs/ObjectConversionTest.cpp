/*
 * Converts runs, lines, fills and groups with ConvertOutlineObject and checks the kind, number,
 * points, colour and settings of the objects that come out. The results arrive in a vector that
 * owns them, while the source stays with the test. Sources are built from points, given their
 * colours, entry or closed state, and where needed their wireframe is computed before the
 * conversion. The design classes must be registered first, which the run helper does itself and
 * the other tests do on their own. Some results are also stitched and drawn into pictures in the
 * test folder.
 */
#include "objects/runs/ObjectConversion.h"

#include "objects/columns/Singleline.h"
#include "objects/core/KindRegistry.h"
#include "objects/core/OutlineDrawParams.h"
#include "objects/fills/OutlineGroup.h"
#include "objects/runs/Manual.h"
#include "objects/runs/Walk.h"
#include "objects/vectors/VectorFill.h"
#include "objects/vectors/VectorLine.h"
#include "platform/graphics/PictureSurface.h"
#include "platform/graphics/PngFile.h"
#include "stitches/points/PointKinds.h"
#include "styles/PrjDefaults.h"
#include "styles/StyleDefaults.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace corvantia {
namespace {

// The bit in a run's stitch flags that conversion to a walk sets, as the test of runs and manual
// stitches checks.
constexpr int kConvertedRunFlag = 0x40;

/// A fill-like source of three parts, each starting with a part start.
class ThreePartFill : public COutlines {
public:
    // Uses the plain outline base with the type code of a vector fill, so the conversion sees a
    // parted source without needing a real fill.
    ThreePartFill() : COutlines(ConversionTarget::kVectorFill)
    {
        // The parts begin at x = 0, 200 and 400 with three points each, nine in all. The start
        // kind on the first point of each is what lets the conversion tell them apart.
        for (double x : {0.0, 200.0, 400.0}) {
            m_mainPoints.Append(CPoint2D(x, 0), PointKind::OutlineStart);
            m_mainPoints.Append(CPoint2D(x + 100, 0), PointKind::Corner);
            m_mainPoints.Append(CPoint2D(x + 100, 100), PointKind::Corner);
        }
    }
};

// Makes an open run from pairs of position and point kind; 2 gives a corner and 3 a curve point.
// The wireframe is computed after the last point, so a caller that changes the shape or closes the
// run afterwards has to update what depends on it.
std::unique_ptr<CWalk> RunThrough(std::initializer_list<std::pair<CPoint2D, short>> points)
{
    RegisterDesignCoreClasses();
    auto walk = std::make_unique<CWalk>();
    walk->m_colorInfo.m_nColor = 0x123456;
    for (const auto& [p, kind] : points)
        walk->m_mainPoints.Append(p, kind);
    walk->CalcWireframeAt({}, 4);
    return walk;
}

std::string_view ClassOf(const COutlines& object)
{
    return object.GetRuntimeClass()->ClassName();
}

TEST(ObjectConversion, EveryTargetCodeBuildsItsKindsWithAndWithoutSplitting)
{
    RegisterDesignCoreClasses();
    ThreePartFill source;
    source.m_colorInfo.m_nColor = 0x123456;
    // One row per target code and split setting, with the number of objects, the type code and the
    // class expected. Run-like targets give three objects when split, one per part; area targets
    // give one object either way.
    struct Case {
        int target;
        int split;
        std::size_t objects;
        int objectType;
        std::string_view className;
    };
    constexpr int kGroup = 0x12000002;
    // The last two rows pass 0 and 0x10000004, which both come out as vector lines. A vector fill
    // target gives an outline group, although the source itself carries the vector fill code.
    const Case cases[] = {
        {ConversionTarget::kWalk, 1, 3, 0x10000001, "CWalk"},
        {ConversionTarget::kWalk, 0, 1, 0x10000001, "CWalk"},
        // A complex fill is replaced by the outline group of its legacy conversion.
        {ConversionTarget::kComplexFill, 1, 3, kGroup, "COutlineGroup"},
        {ConversionTarget::kComplexFill, 0, 1, kGroup, "COutlineGroup"},
        {ConversionTarget::kSingleLine, 1, 3, 0x10000008, "CSingleline"},
        {ConversionTarget::kSingleLine, 0, 1, 0x10000008, "CSingleline"},
        {ConversionTarget::kOutlineGroup, 1, 1, kGroup, "COutlineGroup"},
        {ConversionTarget::kOutlineGroup, 0, 1, kGroup, "COutlineGroup"},
        {ConversionTarget::kManual, 1, 3, 0x10000020, "CManual"},
        {ConversionTarget::kManual, 0, 1, 0x10000020, "CManual"},
        {ConversionTarget::kFillOutline, 1, 1, 0x10001000, "CCmplxFillOutline"},
        {ConversionTarget::kFillOutline, 0, 1, 0x10001000, "CCmplxFillOutline"},
        {ConversionTarget::kApplique, 1, 1, 0x10002000, "CApplique"},
        {ConversionTarget::kApplique, 0, 1, 0x10002000, "CApplique"},
        {ConversionTarget::kVectorFill, 1, 1, kGroup, "COutlineGroup"},
        {ConversionTarget::kVectorFill, 0, 1, kGroup, "COutlineGroup"},
        {ConversionTarget::kVectorLine, 1, 3, 0x11000002, "CVectorLine"},
        {ConversionTarget::kVectorLine, 0, 1, 0x11000002, "CVectorLine"},
        {0, 1, 3, 0x11000002, "CVectorLine"},
        {0x10000004, 0, 1, 0x11000002, "CVectorLine"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << std::hex << c.target << " split " << c.split);
        EXPECT_TRUE(IsConversionTargetAvailable(c.target));
        std::vector<std::unique_ptr<COutlines>> result;
        EXPECT_EQ(ConvertOutlineObject(source, nullptr, c.target, result, 2, c.split), 1);
        ASSERT_EQ(result.size(), c.objects);
        for (const auto& object : result) {
            EXPECT_EQ(object->ObjectType(), c.objectType);
            EXPECT_EQ(ClassOf(*object), c.className);
            EXPECT_EQ(object->GetColorInfoCopy().m_nColor, 0x123456);
        }
        // Objects of one part each start where their part starts; an object of all parts holds all three.
        std::vector<DigitizePoint*> points;
        result.front()->GetOutlinePoints(points);
        // Some kinds answer no points through GetOutlinePoints, so the full point lists are used
        // as a second source for the checks below.
        if (points.empty())
            result.front()->GetAllPointLists(points);
        // Split results and single unsplit results are checked by where they start: object i at x
        // = 200 * i, so 0, 200 and 400, or just 0 for one object. The other branch is a split
        // request answered with one object, which must hold all nine points.
        if (c.objects == 3 || !c.split) {
            for (std::size_t i = 0; i < result.size(); ++i) {
                std::vector<DigitizePoint*> own;
                result[i]->GetOutlinePoints(own);
                if (own.empty())
                    result[i]->GetAllPointLists(own);
                ASSERT_GE(own.size(), 3u);
                EXPECT_EQ(own.front()->GetPoint(), CPoint2D(200.0 * i, 0));
            }
        } else {
            EXPECT_GE(points.size(), 9u);
        }
    }
    // After all the conversions the source still has its nine points, so it can be converted again
    // and again.
    EXPECT_EQ(source.MainPoints().size(), 9u);
}

TEST(ObjectConversion, RunsAreMarkedAndManualStitchesStraight)
{
    auto source = RunThrough({{{0, 0}, 2}, {{100, 50}, 3}, {{200, 0}, 2}});
    std::vector<std::unique_ptr<COutlines>> runs;
    ConvertOutlineObject(*source, nullptr, ConversionTarget::kWalk, runs, 2, 1);
    ASSERT_EQ(runs.size(), 1u);
    auto* run = dynamic_cast<CWalk*>(runs.front().get());
    ASSERT_NE(run, nullptr);
    EXPECT_TRUE(run->StitchParam().m_nFlags & kConvertedRunFlag);
    // The curve point survives in a run, while the manual object made below from the same source
    // has corners throughout.
    EXPECT_EQ(run->MainPoints()[1]->GetType(), PointKind::Curve);

    std::vector<std::unique_ptr<COutlines>> manuals;
    ConvertOutlineObject(*source, nullptr, ConversionTarget::kManual, manuals, 2, 1);
    ASSERT_EQ(manuals.size(), 1u);
    for (const DigitizePoint* point : manuals.front()->MainPoints())
        EXPECT_EQ(point->GetType(), PointKind::Corner);
}

TEST(ObjectConversion, ARunEndingOnItsStartComesOutClosed)
{
    // The source is never marked closed; its last point merely lies on its first. The conversion
    // draws the closed state from that.
    auto source = RunThrough({{{0, 0}, 2}, {{100, 0}, 2}, {{100, 100}, 2}, {{0, 0}, 2}});
    std::vector<std::unique_ptr<COutlines>> result;
    ConvertOutlineObject(*source, nullptr, ConversionTarget::kWalk, result, 2, 1);
    ASSERT_EQ(result.size(), 1u);
    EXPECT_TRUE(result.front()->IsClosed());
}

TEST(ObjectConversion, APartedSourceGivesOneRunPerPartWhenSplit)
{
    RegisterDesignCoreClasses();
    ThreePartFill fill;
    std::vector<std::unique_ptr<COutlines>> split;
    ASSERT_EQ(ConvertOutlineObject(fill, nullptr, ConversionTarget::kWalk, split, 2, 1), 1);
    ASSERT_EQ(split.size(), 3u);
    for (std::size_t i = 0; i < split.size(); ++i) {
        ASSERT_EQ(split[i]->MainPoints().size(), 3u);
        EXPECT_EQ(split[i]->MainPoints().front()->GetPoint(), CPoint2D(200.0 * i, 0));
        // The start kind separates parts within one object. A run holds a single part, so its
        // first point comes out as an ordinary corner.
        EXPECT_EQ(split[i]->MainPoints().front()->GetType(), PointKind::Corner);
    }

    std::vector<std::unique_ptr<COutlines>> first;
    // Without splitting, a run takes the first part and leaves out the other two: three points,
    // not nine.
    ASSERT_EQ(ConvertOutlineObject(fill, nullptr, ConversionTarget::kWalk, first, 2, 0), 1);
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first.front()->MainPoints().size(), 3u);
}

TEST(ObjectConversion, ARunBecomesAnOutlineGroupAndItsOutlinesBecomeRuns)
{
    auto square = RunThrough({{{0, 0}, 2}, {{400, 0}, 2}, {{400, 400}, 2}, {{0, 400}, 2}});
    // The square has four different corners and no repeated first point, so it is closed by the
    // flag. The bounds are updated after that, before the entry is placed and the conversion reads
    // the run.
    square->m_bClosed = 1;
    square->UpdateVectorBounds(false);
    square->SetEntryPoint(CPoint2D(400, 400));
    std::vector<std::unique_ptr<COutlines>> groups;
    ASSERT_EQ(ConvertOutlineObject(*square, nullptr, ConversionTarget::kOutlineGroup, groups, 2, 1), 1);
    ASSERT_EQ(groups.size(), 1u);
    auto* group = dynamic_cast<COutlineGroup*>(groups.front().get());
    ASSERT_NE(group, nullptr);
    ASSERT_EQ(group->Children().size(), 1u);
    // At least four, as the group's outline may hold more points than the four corners of the run.
    EXPECT_GE(group->Children().front()->MainPoints().size(), 4u);
    // The run's entry and exit carry over; the fill keeps its entry in the point its exit accessor answers.
    EXPECT_EQ(group->GetExitPointPtr()->GetPoint(), CPoint2D(0, 0));
    EXPECT_EQ(group->GetEntryPointPtr()->GetPoint(), CPoint2D(400, 400));
    group->GenerateStitches(1);
    EXPECT_GT(group->GetStitchCount(), 100);
    PictureSurface surface(440, 440);
    // The picture is 400 units plus a margin of 20 on each side. The matrix turns y over, since
    // picture rows count downwards: (0, 0) lands at (20, 420) and (400, 400) at (420, 20).
    surface.SetTransform(SurfaceMatrix{1, 0, 0, -1, 20, 420});
    COutlineDrawParams params(surface, 100, std::vector<ColorRef>{MakeColorRef(0, 90, 200)});
    params.SetColor(MakeColorRef(0, 90, 200));
    group->Draw(params);
    const auto path = std::filesystem::path(::testing::TempDir()) / "runs-converted-outline-group.png";
    EXPECT_EQ(WritePng(surface.GetPicture(), path), "");

    // A second outline inside the first, so the conversion back has two outlines to turn into
    // runs. They come out in the group's order, the square first and the one starting at (100,
    // 100) second.
    group->AddFillOutline({{100, 100}, {200, 100}, {200, 200}});
    std::vector<std::unique_ptr<COutlines>> runs;
    ASSERT_EQ(ConvertOutlineObject(*group, nullptr, ConversionTarget::kWalk, runs, 2, 1), 1);
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_TRUE(runs[0]->IsClosed());
    EXPECT_EQ(runs[1]->MainPoints().front()->GetPoint(), CPoint2D(100, 100));

    // An open line of two points encloses no area, so it cannot become a group. The conversion
    // returns 0 and adds nothing to the result vector.
    auto line = RunThrough({{{0, 0}, 2}, {{100, 0}, 2}});
    std::vector<std::unique_ptr<COutlines>> none;
    EXPECT_EQ(ConvertOutlineObject(*line, nullptr, ConversionTarget::kOutlineGroup, none, 2, 1), 0);
    EXPECT_TRUE(none.empty());
}

/// Draws the object's stitches into a picture of the given size (20 units of margin) in the test folder.
void WritePicture(COutlines& object, int width, int height, const char* name)
{
    // The object has to be stitched before it is passed in, as nothing is generated here. With a
    // height of 100 the picture has 140 rows; y = 0 falls on row 120 and y = 100 on row 20, which
    // leaves the margin at both ends.
    PictureSurface surface(width + 40, height + 40);
    surface.SetTransform(SurfaceMatrix{1, 0, 0, -1, 20, static_cast<double>(height + 20)});
    COutlineDrawParams params(surface, 100, std::vector<ColorRef>{MakeColorRef(0, 90, 200)});
    params.SetColor(MakeColorRef(0, 90, 200));
    object.Draw(params);
    EXPECT_EQ(WritePng(surface.GetPicture(), std::filesystem::path(::testing::TempDir()) / name), "");
}

std::unique_ptr<CWalk> ClosedRectangle(double width, double height)
{
    auto run = RunThrough({{{0, 0}, 2}, {{width, 0}, 2}, {{width, height}, 2}, {{0, height}, 2}});
    run->m_bClosed = 1;
    run->UpdateVectorBounds(false);
    return run;
}

TEST(ObjectConversion, AComplexFillLaysItsDirectionAcrossTheMiddleByItsHeight)
{
    // The length of the direction line does not simply follow the height: 500 gives 150, but twice
    // that height gives 254 and not 300.
    struct Case {
        double height;
        double length;
    };
    for (const Case& c : {Case{1000, 254.0}, Case{500, 150.0}}) {
        SCOPED_TRACE(c.height);
        auto run = ClosedRectangle(400, c.height);
        // The entry is put on the corner opposite the start, so a conversion that mixed up entry
        // and exit would be noticed.
        run->SetEntryPoint(CPoint2D(400, c.height));
        std::vector<std::unique_ptr<COutlines>> result;
        ASSERT_EQ(ConvertOutlineObject(*run, nullptr, ConversionTarget::kComplexFill, result, 2, 1), 1);
        ASSERT_EQ(result.size(), 1u);
        auto* group = dynamic_cast<COutlineGroup*>(result.front().get());
        ASSERT_NE(group, nullptr);
        ASSERT_EQ(group->GetFillOutlineCount(), 1);
        ASSERT_EQ(group->DirectionList().size(), 1u);
        auto* direction = dynamic_cast<CVectorLine*>(group->DirectionList().front().get());
        ASSERT_NE(direction, nullptr);
        ASSERT_EQ(direction->MainPoints().size(), 2u);
        // The direction starts at the centre and runs level to the right. For a height of 500 it
        // goes from (200, 250) to (350, 250); for 1000 from (200, 500) to (454, 500), which is
        // beyond the right edge at 400.
        const CPoint2D centre(200, c.height / 2);
        EXPECT_EQ(direction->MainPoints().front()->GetPoint(), centre);
        EXPECT_EQ(direction->MainPoints().back()->GetPoint(), centre + CPoint2D(c.length, 0));
        // The run's entry and exit become the fill's.
        EXPECT_EQ(group->GetExitPointPtr()->GetPoint(), CPoint2D(0, 0));
        EXPECT_EQ(group->GetEntryPointPtr()->GetPoint(), CPoint2D(400, c.height));
        group->GenerateStitches(1);
        EXPECT_GT(group->GetStitchCount(), 100);
        WritePicture(*group, 400, static_cast<int>(c.height),
            c.height > 500 ? "runs-converted-complex-fill-tall.png" : "runs-converted-complex-fill.png");
    }
}

TEST(ObjectConversion, ASingleLineIsAsWideAsItsSourceAndNeverNarrowerThanTenUnits)
{
    RegisterDesignCoreClasses();
    // The line runs from (0, 0) to (300, 100), as do the runs in the table, so the middle is (150,
    // 50) for every case.
    auto lineOf = [](double width) {
        auto line = std::make_unique<CVectorLine>(nullptr);
        line->MainPoints().Append(CPoint2D(0, 0), PointKind::Corner);
        line->MainPoints().Append(CPoint2D(300, 100), PointKind::Corner);
        line->SetLineWidth(width);
        line->CalcWireframeAt({}, 4);
        return line;
    };
    CPrjDefaults wide;
    wide.SinglelineWidth = 30;
    struct Case {
        std::unique_ptr<COutlines> source;
        const CPrjDefaults* defaults;
        double width;
    };
    // A vector line brings its own width, which wins over the defaults: 12.5 stays 12.5 even where
    // they say 30, and 3 is raised to 10. A run has no such width, so it takes the 30 of the
    // defaults, or 10 when there are none.
    Case cases[] = {
        {lineOf(3.0), nullptr, 10.0},
        {lineOf(12.5), nullptr, 12.5},
        {lineOf(12.5), &wide, 12.5},
        {RunThrough({{{0, 0}, 2}, {{300, 100}, 2}}), nullptr, 10.0},
        {RunThrough({{{0, 0}, 2}, {{300, 100}, 2}}), &wide, 30.0},
    };
    // Taken by reference because a case owns its source through a unique_ptr and cannot be copied.
    for (Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.source->GetKindName() << " " << c.width);
        std::vector<std::unique_ptr<COutlines>> result;
        ASSERT_EQ(ConvertOutlineObject(*c.source, c.defaults, ConversionTarget::kSingleLine, result, 2, 1), 1);
        ASSERT_EQ(result.size(), 1u);
        auto* line = dynamic_cast<CSingleline*>(result.front().get());
        ASSERT_NE(line, nullptr);
        ASSERT_NE(line->WidthPoint1(), nullptr);
        ASSERT_NE(line->WidthPoint2(), nullptr);
        EXPECT_EQ(line->WidthPoint1()->GetPoint(), CPoint2D(150, 50));
        // The second width point lies to the side of the first by the width along x, although the
        // line itself slopes. For a width of 30 the x values are 150 and 180.
        EXPECT_DOUBLE_EQ(line->WidthPoint2()->GetPoint().x - line->WidthPoint1()->GetPoint().x, c.width);
        EXPECT_DOUBLE_EQ(line->GetWidth(), c.width);
        EXPECT_EQ(line->MainPoints().size(), 2u);
        line->GenerateStitches(1);
        EXPECT_GT(line->GetStitchCount(), 20);
        if (c.width == 30.0)
            WritePicture(*line, 300, 100, "runs-converted-single-line.png");

        // A single line converted again keeps its width.
        std::vector<std::unique_ptr<COutlines>> again;
        // No defaults are passed this time, so a width of 30 can have come from nowhere but the
        // line being converted.
        ASSERT_EQ(ConvertOutlineObject(*line, nullptr, ConversionTarget::kSingleLine, again, 2, 1), 1);
        EXPECT_DOUBLE_EQ(static_cast<CSingleline&>(*again.front()).GetWidth(), std::max(c.width, 10.0));
    }
}

TEST(ObjectConversion, RunsMadeOfAFillFromArtworkTakeTheArtworksOutlineColour)
{
    RegisterDesignCoreClasses();
    CVectorFill fill(nullptr);
    // Kind 30 opens an outline: a square of 400 units and a three-point shape inside it. The group
    // made from the fill therefore has two children, and the later conversions give two objects.
    for (const auto& [p, kind] : {std::pair{CPoint2D(0, 0), 30}, std::pair{CPoint2D(400, 0), 2},
             std::pair{CPoint2D(400, 400), 2}, std::pair{CPoint2D(0, 400), 2}, std::pair{CPoint2D(100, 100), 30},
             std::pair{CPoint2D(100, 200), 2}, std::pair{CPoint2D(200, 200), 2}})
        fill.MainPoints().Append(p, static_cast<short>(kind));
    // Fill, thread and pen get three different colours, so the colour of a result shows which of
    // them it was taken from.
    fill.SetFillColor(0x3366CC);
    CColorInfo thread;
    thread.m_nColor = 0x0000FF;
    thread.m_nColorIndex = 4;
    // The qualified name calls the base class version directly, whatever the fill class itself may
    // do with a colour. This sets the thread colour apart from the fill colour above.
    fill.COutlines::SetColorInfo(&thread, 0);
    CColorInfo pen;
    pen.m_nColor = 0x112233;
    pen.m_nColorIndex = 7;
    fill.Style().VectorParams.PenColor = pen;
    fill.CalcWireframeAt({}, 4);

    std::vector<std::unique_ptr<COutlines>> groups;
    ASSERT_EQ(ConvertOutlineObject(fill, nullptr, ConversionTarget::kVectorFill, groups, 2, 1), 1);
    ASSERT_EQ(groups.size(), 1u);
    auto* group = dynamic_cast<COutlineGroup*>(groups.front().get());
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->GetName().rfind("Complex Fill", 0), 0u) << group->GetName();
    ASSERT_EQ(group->Children().size(), 2u);
    for (const auto& child : group->Children())
        EXPECT_EQ(child->GetName(), "Outline");
    // No entry or exit was set on the artwork, unlike in the tests with runs, and the group
    // answers (32000, 32000) for both.
    EXPECT_EQ(group->GetExitPointPtr()->GetPoint(), CPoint2D(32000.0, 32000.0));
    EXPECT_EQ(group->GetEntryPointPtr()->GetPoint(), CPoint2D(32000.0, 32000.0));
    EXPECT_EQ(group->m_bVectorOrigin, 1);

    // The fill's own conversion keeps the look of the artwork.
    std::unique_ptr<COutlines> legacy = fill.ConvertLegacy(nullptr, 1);
    // From here on `group` points into `legacy`, which must stay alive until the last conversion
    // below. The group made earlier is no longer looked at.
    group = dynamic_cast<COutlineGroup*>(legacy.get());
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->m_bVectorOrigin, 1);
    EXPECT_EQ(group->m_vectorLineColor.m_nColor, 0x112233);
    EXPECT_EQ(group->m_vectorFillColor.m_nColor, 0x3366CC);

    struct Case {
        int target;
        int colour;
    };
    // Runs and single lines take the line colour kept from the artwork, 0x112233, while manual
    // stitches stay in the thread colour, 0x0000FF.
    for (const Case& c : {Case{ConversionTarget::kWalk, 0x112233}, Case{ConversionTarget::kSingleLine, 0x112233},
             Case{ConversionTarget::kManual, 0x0000FF}}) {
        std::vector<std::unique_ptr<COutlines>> result;
        ASSERT_EQ(ConvertOutlineObject(*group, nullptr, c.target, result, 2, 1), 1);
        ASSERT_EQ(result.size(), 2u);
        for (const auto& object : result)
            EXPECT_EQ(object->GetColorInfoCopy().m_nColor, c.colour) << std::hex << c.target;
    }
    // An outline colour that is no thread of the palette leaves the runs in the thread colour.
    group->m_vectorLineColor.m_nColorIndex = -1;
    std::vector<std::unique_ptr<COutlines>> runs;
    ASSERT_EQ(ConvertOutlineObject(*group, nullptr, ConversionTarget::kWalk, runs, 2, 1), 1);
    EXPECT_EQ(runs.front()->GetColorInfoCopy().m_nColor, 0x0000FF);
}

} // namespace
} // namespace corvantia
