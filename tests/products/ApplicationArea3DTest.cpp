/*
 * Tests a zone whose flat rectangle is bent onto a picture between two rails of paired points.
 * SetRails fills the rails and then calls CalcWireframeAt, which derives the flat rectangle, the
 * window cut out by the percents and the surface; a change to the percents takes effect through
 * another such call. Drawing goes to recording surfaces and renderers, so the tests can count
 * lines and stitches. Preview designs come from an installed reader that is called while drawing,
 * and the fixture removes it after each test. Further tests cover point deletion, archives and the
 * exchange of properties.
 */
#include "products/GarmentFixtures.h"

#include "colors/Oru4Palette.h"
#include "objects/ArchiveHelpers.h"
#include "objects/RecordingRenderer.h"
#include "objects/core/ExpStitch.h"
#include "objects/core/ObjectTypes.h"
#include "objects/core/OutlineDrawParams.h"
#include "platform/graphics/RecordingSurface.h"
#include "platform/host/Prompts.h"
#include "products/areas/ApplicationArea3D.h"
#include "properties/store/PropManagerBase.h"
#include "properties/store/PropertyGroup.h"
#include "properties/values/Markers.h"
#include "properties/values/ValueDef.h"
#include "styles/PrjDefaults.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace corvantia::testing {
namespace {

/// A sleeve seen at a slant: the upper rail is twice as long on the picture as the lower one.
void SetRails(CApplicationArea3D& zone, std::initializer_list<CPoint2D> upper, std::initializer_list<CPoint2D> lower)
{
    // Clearing first lets a test give new rails to a zone that already has some. The list called
    // upper goes into LowerRail() and the one called lower into UpperRail().
    zone.LowerRail().clear();
    zone.UpperRail().clear();
    for (const CPoint2D& p : upper)
        zone.LowerRail().Append(p, PointKind::Corner);
    for (const CPoint2D& p : lower)
        zone.UpperRail().Append(p, PointKind::Corner);
    zone.CalcWireframeAt({}, 4);
}

std::unique_ptr<CApplicationArea3D> Sleeve()
{
    auto zone = std::make_unique<CApplicationArea3D>();
    // The rails span x from -200 to 200 and y from -100 to 140, which gives the flat size of 400
    // by 240 that the tests expect.
    SetRails(*zone, {{-200, 100}, {0, 140}, {200, 100}}, {{-100, -100}, {0, -80}, {100, -100}});
    return zone;
}

double Distance(const CPoint2D& a, const CPoint2D& b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

/// A design of one expanded-stitch object: a run of stitches across the extent.
PreviewDesignFile RunDesign(const CRect2D& extent)
{
    auto stitches = std::make_unique<CExpStitch>();
    // Eleven points make ten stitches between them, the number counted when the small preview is
    // drawn.
    for (int i = 0; i <= 10; ++i)
        stitches->m_stitches.emplace_back(ExpandedFunction::Stitch,
            CPoint2D(extent.left + (extent.right - extent.left) * i / 10, (extent.top + extent.bottom) / 2));
    auto design = std::make_unique<CDesign>();
    design->AddChild(std::move(stitches));
    PreviewDesignFile file;
    file.designs.push_back(std::move(design));
    file.extent = extent;
    file.palette = std::make_unique<COru4Palette>();
    return file;
}

class ApplicationArea3DTest : public ::testing::Test {
protected:
    void SetUp() override { RegisterGarmentFixtures(); }
    // A reader may capture a test's local variables by reference, so it must not stay installed
    // once the test has ended.
    void TearDown() override { SetPreviewDesignReader(nullptr); }
};

TEST_F(ApplicationArea3DTest, TheFirstOutlineTakesTheFlatRectangleFromTheRailsAndThePercentsCutTheWindow)
{
    auto zone = Sleeve();
    EXPECT_EQ(zone->ObjectType(), ObjectTypeCode::kApplicationArea3D);
    EXPECT_EQ(zone->GetCapabilities(), 0x40ULL << 32);
    EXPECT_EQ(zone->GetName(), "Application Area");
    EXPECT_DOUBLE_EQ(zone->FlatArea().GetWidth(), 400);
    EXPECT_DOUBLE_EQ(zone->FlatArea().GetHeight(), 240);
    EXPECT_EQ(zone->GetRect(), CRect2D(-200, 200, -120, 120));

    zone->XFromPct = 50;
    zone->YToPct = 75;
    zone->CalcWireframeAt({}, 4);
    // With a flat area of 400 by 240 about the origin, 50 % of the width gives the left edge -200
    // + 200 = 0, and 75 % of the height gives -120 + 180 = 60.
    EXPECT_EQ(zone->GetRect(), CRect2D(0, 200, -120, 60));
    // Later outlines keep the flat rectangle, however the rails move.
    SetRails(*zone, {{-300, 100}, {300, 100}}, {{-100, -100}, {100, -100}});
    // The new upper rail is 600 wide, yet the flat width stays at the 400 taken from the first
    // outline.
    EXPECT_DOUBLE_EQ(zone->FlatArea().GetWidth(), 400);
}

TEST_F(ApplicationArea3DTest, TheSurfaceRunsFromRailToRailSectionBySection)
{
    auto zone = Sleeve();
    // Two sections of 201 samples each, which share the middle one.
    EXPECT_EQ(zone->UpperSurfaceEdge().size(), 401u);
    EXPECT_EQ(zone->GetFocus(), 1000.0);
    EXPECT_GT(zone->GetSurfaceHeight(), 0);
    EXPECT_LT(zone->GetNearDepth(), zone->GetFarDepth());
    struct Case {
        CPoint2D window;
        CPoint2D picture;
    };
    const CRect2D& rect = zone->GetRect();
    // The window's top edge, y = -120, lands on the points in UpperRail() and its bottom edge, y =
    // 120, on those in LowerRail(). The case in the middle checks the point that the two sections
    // share.
    for (const Case& c : {Case{{rect.left, rect.top}, {-100, -100}}, Case{{rect.right, rect.top}, {100, -100}},
             Case{{rect.left, rect.bottom}, {-200, 100}}, Case{{0, rect.bottom}, {0, 140}},
             Case{{rect.right, rect.bottom}, {200, 100}}}) {
        // TransformCopy leaves c.window as it was, so the failure message can still print it.
        const CPoint2D p = zone->GetSurface().TransformCopy(c.window);
        EXPECT_LT(Distance(p, c.picture), 0.5) << c.window.x << "," << c.window.y;
    }
}

TEST_F(ApplicationArea3DTest, TheSurfaceGridIsDrawnOnlyInTheThreeDimensionalView)
{
    auto zone = Sleeve();
    RecordingSurface surface;
    COutlineDrawParams params(surface, 100, {});
    CallRecorder renderer;
    EXPECT_EQ(zone->Draw(params), 1);
    params.SetRenderer(&renderer);
    zone->Draw(params);
    // 41 columns of 10 pieces and 11 rows of 40.
    ASSERT_EQ(renderer.lines.size(), 41u * 10 + 11u * 40);
    // The first ten lines are the first column, which follows the left edge from (-100, -100) to
    // (-200, 100).
    EXPECT_LT(Distance(renderer.lines.front().first, {-100, -100}), 0.5);
    EXPECT_LT(Distance(renderer.lines[9].second, {-200, 100}), 0.5);
    zone->m_bHidden = 1;
    renderer.lines.clear();
    zone->Draw(params);
    EXPECT_TRUE(renderer.lines.empty());
}

TEST_F(ApplicationArea3DTest, RungsJoinThePairedRailPoints)
{
    auto zone = Sleeve();
    RecordingSurface surface;
    COutlineDrawParams params(surface, 200, {});
    CallRecorder renderer;
    params.SetRenderer(&renderer);
    zone->DrawEntryExitMarks(params, 0, nullptr);
    ASSERT_EQ(renderer.lines.size(), 3u);
    // The second rung joins the points at index 1 of both rails, beginning at LowerRail().
    EXPECT_EQ(renderer.lines[1], std::pair(CPoint2D(0, 140), CPoint2D(0, -80)));
    EXPECT_EQ(renderer.calls.front(), "line 16711680 0") << "blue with large markers";
}

TEST_F(ApplicationArea3DTest, PointsAreDeletedInPairsWhileTwoPairsRemain)
{
    RecordingPrompts prompts;
    // The zone reports a refusal through the current prompts. They point at a local object here,
    // so they are reset to nullptr before the test ends.
    SetCurrentPrompts(&prompts);
    auto zone = Sleeve();
    std::vector<DigitizePoint*> selection{zone->LowerRail()[1]};
    EXPECT_EQ(zone->DeleteSelectedPoints(nullptr, selection), 1);
    EXPECT_EQ(zone->LowerRail().size(), 2u);
    EXPECT_EQ(zone->UpperRail().size(), 2u);
    // The pair at index 1 went from both rails, so the former third point has moved up to index 1.
    EXPECT_EQ(zone->UpperRail()[1]->GetPoint(), CPoint2D(100, -100));
    ASSERT_EQ(selection.size(), 1u) << "the neighbour is selected";
    // The selection held a pointer to a deleted point. It now names a point that still exists.
    EXPECT_EQ(selection.front(), zone->UpperRail()[0]);

    // Two pairs are left, so this request is refused: the result is 0, there is one beep and the
    // rails stay as they are.
    selection = {zone->UpperRail()[0]};
    EXPECT_EQ(zone->DeleteSelectedPoints(nullptr, selection), 0);
    EXPECT_EQ(prompts.BeepCount(), 1);
    EXPECT_EQ(zone->LowerRail().size(), 2u);
    SetCurrentPrompts(nullptr);
}

TEST_F(ApplicationArea3DTest, AZoneComesBackFromEachArchive)
{
    auto zone = Sleeve();
    zone->FlatArea().SetAreaName("Sleeve");
    zone->FlatArea().SetOutputs(1, 0);
    zone->FlatArea().SetWidth(300);
    zone->Left = 1;
    zone->XFromPct = 10;
    zone->XToPct = 90;
    // Percents below 0 and above 100 make the window larger than the flat area, and they must
    // survive the archives unclamped.
    zone->YFromPct = -20;
    zone->YToPct = 120;
    zone->Preview = 1;
    zone->PreviewFile = "/designs/logo.ziv";
    zone->FromPixels.Scale(0.5, -0.5);
    zone->CalcWireframeAt({}, 4);
    // The flag separates the two kinds of archive: the class archive brings back the width of 300
    // set above, while a keyed copy has 400 again, the width of its rails.
    const auto check = [&](CApplicationArea3D& copy, bool flatSizeKept) {
        EXPECT_EQ(copy.FlatArea().GetAreaName(), "Sleeve");
        EXPECT_EQ(copy.FlatArea().GetLineColor(), CApplicationArea::kEmbroideryPen);
        EXPECT_EQ(copy.Left, 1);
        EXPECT_EQ(copy.XFromPct, 10);
        EXPECT_EQ(copy.XToPct, 90);
        EXPECT_EQ(copy.YFromPct, -20);
        EXPECT_EQ(copy.YToPct, 120);
        EXPECT_EQ(copy.Preview, 1);
        EXPECT_EQ(copy.PreviewFile, "/designs/logo.ziv");
        EXPECT_EQ(copy.FromPixels, zone->FromPixels);
        EXPECT_EQ(copy.GetFocus(), 1000.0);
        ASSERT_EQ(copy.LowerRail().size(), 3u);
        EXPECT_EQ(copy.UpperRail()[1]->GetPoint(), CPoint2D(0, -80));
        EXPECT_EQ(copy.UpperSurfaceEdge().size(), zone->UpperSurfaceEdge().size());
        EXPECT_DOUBLE_EQ(copy.FlatArea().GetWidth(), flatSizeKept ? 300 : 400);
        // For a keyed copy, 10 to 90 % of 400 runs from -160 to 160, and -20 to 120 % of 240 from
        // -120 - 48 = -168 to -120 + 288 = 168.
        EXPECT_EQ(copy.GetRect(), flatSizeKept ? zone->GetRect() : CRect2D(-160, 160, -168, 168));
    };
    for (const KeyedForm form : {KeyedForm::Xml, KeyedForm::Binary}) {
        SCOPED_TRACE(form == KeyedForm::Xml ? "xml" : "binary");
        CApplicationArea3D copy;
        KeyedRoundTrip(*zone, copy, form);
        check(copy, false);
    }
    SCOPED_TRACE("class archive");
    const std::unique_ptr<CApplicationArea3D> copy = RoundTrip(*zone);
    ASSERT_TRUE(copy);
    check(*copy, true);
}

TEST_F(ApplicationArea3DTest, APreviewIsReadOnceForEachNameAndFittedIntoTheWindow)
{
    int reads = 0;
    CRect2D extent(-1000, 1000, 100, -100);
    // reads and extent are captured by reference, so the test can count the calls and give a later
    // file another size.
    SetPreviewDesignReader([&](const std::filesystem::path& path) -> std::optional<PreviewDesignFile> {
        ++reads;
        if (path == "missing.ziv")
            return std::nullopt;
        return RunDesign(extent);
    });
    auto zone = Sleeve();
    RecordingSurface surface;
    COutlineDrawParams params(surface, 100, {});
    CallRecorder renderer;
    params.SetRenderer(&renderer);
    zone->SetPreviewFile("missing.ziv");
    zone->Draw(params);
    zone->Draw(params);
    // Two drawings led to one read: a name that could not be read is not tried again.
    EXPECT_EQ(reads, 1);
    EXPECT_TRUE(zone->PreviewDesigns().empty());

    zone->SetPreviewFile("logo.ziv");
    zone->Draw(params);
    EXPECT_EQ(reads, 2);
    // The design is read although Preview is still 0; that setting decides only whether its
    // stitches are drawn.
    ASSERT_EQ(zone->PreviewDesigns().size(), 1u);
    // A design five times as wide as the window is made 0.98 times the window's width, about its middle.
    const auto* run = static_cast<const CExpStitch*>(zone->PreviewDesigns()[0]->Children()[0].get());
    // The extent is 2000 wide and the window 400. The fitted width is 0.98 * 400 = 392, so the
    // stitches run from -196 to 196.
    EXPECT_NEAR(run->m_stitches.front().GetX2D(), -0.98 * 200, 0.01);
    EXPECT_NEAR(run->m_stitches.back().GetX2D(), 0.98 * 200, 0.01);
    EXPECT_TRUE(std::none_of(renderer.calls.begin(), renderer.calls.end(), [](const std::string& call) {
        return call == "stitch";
    })) << "the preview shows only when asked for";

    zone->Preview = 1;
    renderer.calls.clear();
    zone->Draw(params);
    EXPECT_NE(std::find(renderer.calls.begin(), renderer.calls.end(), std::string("stitch")), renderer.calls.end());
    EXPECT_EQ(params.m_transformation.GetCount(), 0u) << "the pass gets its transformations back";

    // A design smaller than the window keeps its size and is only centred.
    extent = CRect2D(500, 540, 310, 290);
    zone->SetPreviewFile("small.ziv");
    renderer.calls.clear();
    renderer.lines.clear();
    zone->Draw(params);
    EXPECT_EQ(std::count(renderer.calls.begin(), renderer.calls.end(), std::string("stitch")), 10);
    const auto* small = static_cast<const CExpStitch*>(zone->PreviewDesigns()[0]->Children()[0].get());
    // The stitches keep their own coordinates here. The centring is done by the affine stage of
    // the surface, which takes the design's middle to the origin.
    EXPECT_DOUBLE_EQ(small->m_stitches.front().GetX2D(), 500);
    CPoint2D middle(520, 300);
    zone->GetSurface().GetAffineStage().TransformPoint(middle);
    EXPECT_EQ(middle, CPoint2D(0, 0));
}

TEST_F(ApplicationArea3DTest, PropertiesEditTheFlatAreaTheWindowAndThePreview)
{
    CPrjDefaults defaults;
    auto zone = Sleeve();
    zone->PreviewFile = "a.ziv";
    CPropManager manager;
    // While defining, the exchange fills the manager from the zone. With defining off, the same
    // call carries the manager's values back into the zone.
    manager.SetDefining(true);
    manager.BeginObject();
    ExchangeApplicationArea3DProperties(manager, zone.get(), &defaults, nullptr);
    EXPECT_EQ(manager.GetDouble("Width"), 400);
    EXPECT_EQ(manager.GetDouble("XPctTo"), 100);
    EXPECT_EQ(manager.GetString("PreviewFileName"), "a.ziv");

    SetPreviewDesignReader([](const std::filesystem::path&) { return std::optional(RunDesign({0, 10, 10, 0})); });
    RecordingSurface surface;
    COutlineDrawParams params(surface, 100, {});
    // Loads the preview first, so that the later check shows the new name dropping a design that
    // was there.
    zone->Draw(params);
    ASSERT_TRUE(zone->IsPreviewLoaded());
    for (CValueDef* definition : manager.FindGroup("Main::Application Area")->definitions)
        if (definition->Key() == "XPctFrom")
            static_cast<CDoubleValueDef*>(definition)->value = 12.7;
    manager.SetInt("PreviewFile", 1);
    manager.SetString("PreviewFileName", "b.ziv");
    manager.SetDefining(false);
    manager.SetKeyFilterMode(kKeyFilterAll);
    ExchangeApplicationArea3DProperties(manager, zone.get(), &defaults, nullptr);
    EXPECT_EQ(zone->XFromPct, 12) << "percents are kept whole";
    EXPECT_EQ(zone->Preview, 1);
    EXPECT_EQ(zone->PreviewFile, "b.ziv");
    EXPECT_FALSE(zone->IsPreviewLoaded()) << "a new file is read at the next drawing";

    // Without a zone the defaults' record is exchanged, compared with the reference.
    CPrjDefaults reference;
    // Only defaults is changed, so its YPctTo of 80 differs from the one in reference, and the
    // manager must show the changed value.
    defaults.ApplicationAreaParams.YPctTo = 80;
    CPropManager defining;
    defining.SetDefining(true);
    defining.BeginObject();
    ExchangeApplicationArea3DProperties(defining, nullptr, &defaults, &reference);
    EXPECT_EQ(defining.GetDouble("YPctTo"), 80);
}

} // namespace
} // namespace corvantia::testing
