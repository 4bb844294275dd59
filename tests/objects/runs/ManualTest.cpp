/*
 * Builds manual stitch objects from a few points and checks what follows from them: the computed
 * outline, the stitches, hit testing, splitting, deleting, and the condensed and archived forms.
 * The digitised points are the source, the outline is computed from them, and the stitches are
 * generated last. A test that changes the placement therefore recomputes the outline before
 * reading it, and generates again before reading stitches. The fixture registers the design
 * classes ahead of every test, and its helper returns an object that is already stitched.
 */
#include "objects/runs/Manual.h"

#include "generator/params/ObjectTypeCodes.h"
#include "geometry/transform/AffineTransformation.h"
#include "objects/ArchiveHelpers.h"
#include "objects/core/KindRegistry.h"
#include "objects/core/Oru4Interfaces.h"
#include "objects/core/OutlineDrawParams.h"
#include "platform/graphics/RecordingSurface.h"
#include "platform/host/Prompts.h"
#include "stitches/condensed/DavFunc.h"
#include "stitches/points/PointKinds.h"
#include "styles/PrjDefaults.h"

#include <gtest/gtest.h>

namespace corvantia {
namespace {

constexpr int kZoom = 100;

class ManualTest : public ::testing::Test {
protected:
    void SetUp() override { RegisterDesignCoreClasses(); }

    // Adds the points in list order through CalcWireframeAt with action 2, then generates once at
    // the end. Callers may read Stitches() straight away, but must generate again after changing
    // the points or the placement.
    static std::unique_ptr<CManual> Through(std::initializer_list<CPoint2D> points)
    {
        auto manual = std::make_unique<CManual>();
        for (const CPoint2D& p : points)
            manual->CalcWireframeAt(p, 2);
        manual->GenerateStitches(1);
        return manual;
    }
};

/// Record classes of a condensed list, by name of their type.
std::vector<std::string> RecordKinds(const CondensedList& list)
{
    // The first cast that succeeds names the record, so a class derived from another one listed
    // here would have to be tested before its base. A record of no listed class gives "?", which
    // makes a comparison fail visibly instead of shortening the list.
    std::vector<std::string> kinds;
    for (const auto& record : list) {
        if (dynamic_cast<const CDavFunc06*>(record.get()))
            kinds.push_back("06");
        else if (dynamic_cast<const CDavFunc10*>(record.get()))
            kinds.push_back("10");
        else if (dynamic_cast<const CDavFunc20*>(record.get()))
            kinds.push_back("20");
        else if (dynamic_cast<const CDavFunc23*>(record.get()))
            kinds.push_back("23");
        else if (dynamic_cast<const CDavFunc25*>(record.get()))
            kinds.push_back("25");
        else if (dynamic_cast<const CCondensedPoint*>(record.get()))
            kinds.push_back("pt");
        else
            kinds.push_back("?");
    }
    return kinds;
}

TEST_F(ManualTest, APlacedObjectSewsWhereThePlacementPutsItAndAPointsOnlyMoveStays)
{
    CAffineTransformation placement;
    placement.Translate(1000.0, 500.0);
    auto manual = Through({{0, 0}, {200, 0}, {200, 100}});
    manual->SetTransformation(&placement);
    // Action 4 recomputes the outline with the placement applied and adds no point, hence still
    // three. The shift of (1000, 500) takes (0, 0) to (1000, 500) and (200, 100) to (1200, 600).
    manual->CalcWireframeAt({}, 4);
    ASSERT_EQ(manual->OutlinePoints(0).size(), 3u);
    EXPECT_EQ(manual->OutlinePoints(0).front().GetPoint(), CPoint2D(1000, 500));
    EXPECT_EQ(manual->OutlinePoints(0).back().GetPoint(), CPoint2D(1200, 600));
    EXPECT_EQ(manual->MainPoints().front()->GetPoint(), CPoint2D(0, 0)) << "the digitised points stay as they were";
    manual->GenerateStitches(1);
    ASSERT_FALSE(manual->Stitches().empty());
    EXPECT_NEAR(manual->Stitches().back().GetPoint2D().x, 1200.0, 1e-6);
    // The placement is taken off here, and the recomputation below brings the outline back to the
    // digitised points. The later shift of 50 then starts from (0, 0) and ends at (0, 50), not at
    // (1000, 550).
    manual->SetTransformation(nullptr);

    // Moving only the computed line keeps it moved.
    CAffineTransformation shift;
    shift.Translate(0.0, 50.0);
    manual->CalcWireframeAt({}, 4);
    manual->Transform(shift, 1);
    EXPECT_EQ(manual->OutlinePoints(0).front().GetPoint(), CPoint2D(0, 50));
    EXPECT_EQ(manual->MainPoints().front()->GetPoint(), CPoint2D(0, 0));
}

/// A document that edits single stitches.
class StitchEditingDocument : public COru4DocInterface {
public:
    bool HasSeparateTies() const override { return separateTies; }
    int GetPointDisplayLevel() const override { return 0; }
    int GetEditingMode() const override { return 3; }
    // Both accessors answer the same list, so in this document the current stitches and the
    // selected ones cannot differ. The list holds plain pointers and owns no stitch.
    std::vector<CExpandedPoint*>& CurrentStitches() override { return selected; }
    std::vector<CExpandedPoint*>& SelectedStitches() override { return selected; }
    bool separateTies = false;
    std::vector<CExpandedPoint*> selected;
};

TEST_F(ManualTest, StitchEditingMarksTheBeginAndEndStitchesWhenTheyAreShown)
{
    auto manual = Through({{0, 0}, {100, 0}});
    // Two begin stitches and three end stitches are put in by hand, so the test does not depend on
    // how ties are generated. Their sum is the five used in the last check.
    manual->TieInStitches().assign(2, manual->Stitches().front());
    manual->TieOffStitches().assign(3, manual->Stitches().back());
    // Draws the marks on a new surface with a new document and returns the number of recorded
    // calls. Starting fresh keeps calls of one run out of the count of the next, so the three
    // results can be compared directly.
    const auto drawnCalls = [&](int includeTies, bool separateTies) {
        manual->m_bShowTieInOff = includeTies;
        StitchEditingDocument document;
        document.separateTies = separateTies;
        RecordingSurface surface;
        COutlineDrawParams params(surface, 100, {kBlack});
        params.m_pDocument = &document;
        params.m_nSelected = 1;
        manual->DrawEntryExitMarks(params, 0, nullptr);
        return surface.Calls().size();
    };
    const std::size_t plain = drawnCalls(0, false);
    const std::size_t included = drawnCalls(1, false);
    // This has to hold before the remainder below means anything: a difference of zero would also
    // be divisible by five.
    EXPECT_GT(included, plain);
    // Ties can be shown through the object's own switch or through a document with separate ties.
    // Either way alone must draw the same number of calls.
    EXPECT_EQ(drawnCalls(0, true), included);
    EXPECT_EQ((included - plain) % 5, 0u) << "the same symbol for each of the five begin and end stitches";
}

TEST_F(ManualTest, NewManualObjectAndOneFromDefaults)
{
    CManual manual;
    EXPECT_EQ(manual.ObjectType(), ObjectTypeCode::kManual);
    EXPECT_EQ(manual.GetName(), "Manual Stitch");
    EXPECT_EQ(manual.GetKindName(), "Manual");
    EXPECT_EQ(manual.GetStitchLength(), 60.0);
    EXPECT_EQ(manual.GetMaxStitchLength(), 127);

    CPrjDefaults defaults;
    defaults.ConnectorStLength = 33;
    // m_nValue7 is the field that the constructor takes the maximum stitch length from, so 90
    // replaces the 127 of an object made without defaults.
    defaults.StitchParams.m_nValue7 = 90;
    CManual fromDefaults(&defaults);
    EXPECT_EQ(fromDefaults.GetStitchLength(), 33.0);
    EXPECT_EQ(fromDefaults.GetMaxStitchLength(), 90);
}

TEST_F(ManualTest, EveryPointIsAPenetrationAndLongStepsAreDivided)
{
    auto manual = Through({{0, 0}, {50, 0}, {50, 300}});
    const StitchArray& stitches = manual->Stitches();
    // The step from (50, 0) to (50, 300) is over the default maximum of 127, so at least one
    // stitch must fall between its ends. With the three digitised points that makes four or more.
    ASSERT_GE(stitches.size(), 4u);
    EXPECT_EQ(stitches.front().GetPoint2D(), CPoint2D(0, 0));
    EXPECT_EQ(stitches.back().GetPoint2D(), CPoint2D(50, 300));
    bool reachesCorner = false;
    for (const CExpandedPoint& stitch : stitches) {
        reachesCorner |= stitch.GetPoint2D() == CPoint2D(50, 0);
        EXPECT_LE(stitch.GetY2D(), 300.0);
    }
    EXPECT_TRUE(reachesCorner);
    // The 300 long step is longer than the machine allows and is cut into equal steps.
    EXPECT_GT(stitches.size(), 3u);
}

TEST_F(ManualTest, DigitizedClicksStayStraightPoints)
{
    CManual manual;
    // The last click repeats (80, 0), and the finished object has three points, so the repeated
    // point does not stay. The clicks ask for curve points but are stored as corners.
    for (const CPoint2D& p : {CPoint2D(0, 0), CPoint2D(40, 10), CPoint2D(80, 0), CPoint2D(80, 0)})
        manual.DigitizeClick(p, PointKind::Curve, 1, kZoom, nullptr, nullptr);
    ASSERT_EQ(manual.DigitizeComplete(nullptr, kZoom, nullptr, 0, 0), 1);
    ASSERT_EQ(manual.MainPoints().size(), 3u);
    for (const DigitizePoint* point : manual.MainPoints())
        EXPECT_EQ(point->GetType(), PointKind::Corner);
    manual.GenerateStitches(1);
    // The two steps are about 41 units long, below both the stitch length of 60 and the maximum of
    // 127, so nothing is divided and each point gives one stitch.
    EXPECT_EQ(manual.Stitches().size(), 3u);

    // A press of the curve button places the rubber point as a straight point too.
    CManual pressed;
    pressed.DigitizeClick(CPoint2D(0, 0), PointKind::Curve, 1, kZoom, nullptr, nullptr);
    pressed.DigitizeSetLastPoint(CPoint2D(60, 30), PointKind::Curve, nullptr);
    EXPECT_EQ(pressed.MainPoints().back()->GetPoint(), CPoint2D(60, 30));
    EXPECT_EQ(pressed.MainPoints().back()->GetType(), PointKind::Corner);
}

TEST_F(ManualTest, OnePointHasASquareRegionAndATwoUnitRectangle)
{
    auto manual = Through({{100, 100}});
    // A single point has no direction to widen, so the region is a square reaching 20 units each
    // way: (100, 100) gives the corners (120, 80) and (80, 120).
    const std::vector<IntPoint> region = manual->CreateHitBand();
    ASSERT_EQ(region.size(), 4u);
    EXPECT_EQ(region[0], (IntPoint{120, 80}));
    EXPECT_EQ(region[2], (IntPoint{80, 120}));
    CRect2D rect;
    manual->GetBoundingRect(rect, 0);
    EXPECT_EQ(rect.right - rect.left, 2);
    // Top is the larger value, since y grows upwards in design units. The rectangle of a single
    // point still has a size of 2, not 0.
    EXPECT_EQ(rect.top - rect.bottom, 2);

    auto line = Through({{0, 0}, {100, 0}});
    const std::vector<IntPoint> band = line->CreateHitBand();
    ASSERT_EQ(band.size(), 4u);
    // The band runs along one side of the line at -20 and returns along the other at +20, so its
    // corners come in order around the outline.
    EXPECT_EQ(band[0], (IntPoint{0, -20}));
    EXPECT_EQ(band[1], (IntPoint{100, -20}));
    EXPECT_EQ(band[2], (IntPoint{100, 20}));
}

TEST_F(ManualTest, HitToleranceFollowsTheZoom)
{
    auto manual = Through({{0, 0}, {1000, 0}});
    // The line lies on y = 0 and is tested above its middle, so the y value is the distance
    // itself. The pairs sit just inside and just outside each limit; the limit jumps from about 10
    // to 20 when the zoom goes from 199 to 200.
    struct Case {
        double distance;
        int zoom;
        int hit;
    };
    // 2000/199 is about 10.05 units; from 200 percent on 4000/zoom: 20 at 200.
    for (const Case& c : {Case{10.0, 199, 1}, Case{10.1, 199, 0}, Case{19.9, 200, 1}, Case{20.1, 200, 0},
             Case{19.9, 100, 1}, Case{20.1, 100, 0}})
        EXPECT_EQ(manual->HitTestPoint(CPoint2D(500, c.distance), c.zoom), c.hit) << c.distance << " " << c.zoom;
}

TEST_F(ManualTest, SplittingAtTheMiddlePointGivesTwoObjectsOfTwoPoints)
{
    auto manual = Through({{0, 0}, {100, 0}, {200, 0}});
    std::vector<DigitizePoint*> middle{manual->MainPoints()[1]};
    COutlines::SplitResult result = manual->SplitAtSelection(middle);
    ASSERT_TRUE(result.created);
    COutlines* second = result.created.get();
    // `created` owns the new object and `object` is a plain pointer to it, valid as long as the
    // result keeps it.
    EXPECT_EQ(result.object, second);
    // The point at (100, 0) ends the first object and starts the second, which is why three points
    // become two and two.
    EXPECT_EQ(manual->MainPoints().size(), 2u);
    EXPECT_EQ(second->MainPoints().size(), 2u);
    EXPECT_EQ(second->MainPoints().front()->GetPoint(), CPoint2D(100, 0));
    EXPECT_FALSE(second->Stitches().empty());
    // An end point, also of a line of two points, is refused with the reason.
    RecordingPrompts prompts;
    // The recorder catches the message of a refused split. It is a local, so the current prompts
    // are set back to null before it goes away.
    SetCurrentPrompts(&prompts);
    for (DigitizePoint* end : {manual->MainPoints()[0], manual->MainPoints()[1]}) {
        // Without clearing, the second refusal would find two messages and the count of one would
        // fail.
        prompts.Clear();
        std::vector<DigitizePoint*> selection{end};
        EXPECT_FALSE(manual->SplitAtSelection(selection).created);
        ASSERT_EQ(prompts.Messages().size(), 1u);
        EXPECT_EQ(prompts.Messages().front().text.rfind("Cannot split at selected point(s).", 0), 0u);
    }
    SetCurrentPrompts(nullptr);
    EXPECT_EQ(manual->MainPoints().size(), 2u);
}

TEST_F(ManualTest, DeletingKeepsAtLeastTwoPoints)
{
    auto manual = Through({{0, 0}, {100, 0}, {200, 0}});
    // Removing two of three points would leave one, so the call returns 0 and removes nothing at
    // all, not even the one point it could spare.
    std::vector<DigitizePoint*> selection{manual->MainPoints()[0], manual->MainPoints()[1]};
    EXPECT_EQ(manual->DeleteSelectedPoints(nullptr, selection), 0);
    EXPECT_EQ(manual->MainPoints().size(), 3u);

    selection = {manual->MainPoints()[1]};
    EXPECT_EQ(manual->DeleteSelectedPoints(nullptr, selection), 1);
    ASSERT_EQ(manual->MainPoints().size(), 2u);
    // The selection is changed by the call: it moves on from the deleted point to its successor at
    // (200, 0), so it does not keep a pointer to a point that is gone.
    ASSERT_EQ(selection.size(), 1u);
    EXPECT_EQ(selection.front()->GetPoint(), CPoint2D(200, 0));
}

TEST_F(ManualTest, CondensedRecordsCarryOnlyValuesOffTheirDefaults)
{
    auto manual = Through({{0, 0}, {100, 0}});
    // A new object has a length of 60, yet it is 38 that adds no record here. The default the
    // records are measured against is therefore not the one the constructor sets.
    manual->SetStitchLength(38.0);
    CondensedList plain;
    manual->GetColumnOutline(plain);
    EXPECT_EQ(RecordKinds(plain), (std::vector<std::string>{"06", "pt", "pt", "10"}));
    // Writing a second time must give the same bytes, which shows that GetColumnOutline leaves
    // nothing behind in the object that changes its next output.
    CondensedList again;
    manual->GetColumnOutline(again);
    ASSERT_EQ(again.size(), plain.size());
    for (std::size_t i = 0; i < plain.size(); ++i)
        EXPECT_EQ(again[i]->GetBytes(), plain[i]->GetBytes());

    manual->SetStitchLength(45.0);
    manual->SetMaxStitchLength(100);
    manual->SetRetrace(1);
    CondensedList full;
    manual->GetColumnOutline(full);
    EXPECT_EQ(RecordKinds(full), (std::vector<std::string>{"06", "23", "20", "25", "pt", "pt", "10", "23"}));
    EXPECT_EQ(manual->GetMaxStitchLength(), 100);
}

TEST_F(ManualTest, BothArchivesKeepTheObject)
{
    auto manual = Through({{0, 0}, {70, 20}, {140, 0}});
    manual->SetStitchLength(45.0);
    manual->SetRetrace(1);
    auto copy = testing::RoundTrip(*manual);
    ASSERT_TRUE(copy);
    EXPECT_TRUE(copy->Equals(*manual));
    EXPECT_EQ(copy->OutlinePoints(0).size(), manual->OutlinePoints(0).size());

    for (testing::KeyedForm form : {testing::KeyedForm::Xml, testing::KeyedForm::Binary}) {
        // The target starts with default values, so the length of 45 and the retrace setting have
        // to come from the archive.
        CManual keyed;
        testing::KeyedRoundTrip(*manual, keyed, form);
        EXPECT_TRUE(keyed.Equals(*manual));
        // Without hand-edited stitches the stitches are generated again on loading.
        EXPECT_EQ(keyed.Stitches().size(), manual->Stitches().size());
    }
}

TEST_F(ManualTest, KeyedArchiveKeepsHandEditedStitches)
{
    auto manual = Through({{0, 0}, {70, 20}, {140, 0}});
    // Dropping one stitch makes the list differ from what generating would give. If loading
    // generated again despite the editing mark, the loaded object would have one stitch more and
    // the sizes would not match.
    manual->Stitches().pop_back();
    manual->SetEditingStitches(1);
    CManual keyed;
    testing::KeyedRoundTrip(*manual, keyed, testing::KeyedForm::Xml);
    EXPECT_EQ(keyed.Stitches().size(), manual->Stitches().size());
}

TEST_F(ManualTest, AKeyedArchiveCanLeaveTheOutlineAndStitchesToItsCaller)
{
    auto manual = Through({{0, 0}, {70, 20}, {140, 0}});
    const std::string text = testing::KeyedXml(*manual);
    for (const int options : {0, 0x02}) {
        SCOPED_TRACE(options);
        CXmlReadArchive xml(text.data(), text.size());
        xml.SetOptions(options);
        CManual loaded;
        // The object has to be opened by its name before Serialize can read from inside it.
        ASSERT_TRUE(xml.ObjectBegin("Object"));
        loaded.Serialize(static_cast<CXArchive&>(xml));
        EXPECT_EQ(loaded.MainPoints().size(), 3u);
        // The digitised points are loaded in both passes. With option 0x02 the outline and the
        // stitches stay empty, and the caller has to compute them before using either.
        EXPECT_EQ(loaded.OutlinePoints(0).empty(), options != 0);
        EXPECT_EQ(loaded.Stitches().empty(), options != 0);
    }
}

} // namespace
} // namespace corvantia
