/*
 * Builds small fill groups from exact shapes and checks what the group then reports: its stitches,
 * titles, hit tests, archived copies, vector art and reactions to bad input. Most tests take the
 * same path: add outlines, splice lines and direction lines, calculate the wireframe, generate
 * stitches, then read counts or positions back. The archive tests send a group through the keyed
 * XML or the class archive and compare the copy with its source. Two pieces of global state are
 * touched along the way, the current prompts and the group transform flag, and the tests that set
 * them put them back at their end.
 */
#include "objects/fills/OutlineGroup.h"
#include "objects/ArchiveHelpers.h"
#include "objects/core/KindRegistry.h"
#include "objects/core/ObjectBaseClasses.h"
#include "objects/fills/DirectionPoints.h"
#include "objects/fills/FillArchive.h"
#include "objects/fills/FillClasses.h"
#include "objects/fills/FillOutline.h"
#include "objects/runs/DecorativePattern.h"
#include "objects/runs/Walk.h"
#include "objects/vectors/OutlinePath.h"
#include "objects/vectors/VectorLine.h"
#include "platform/host/Prompts.h"
#include "platform/serial/Archive.h"
#include "platform/serial/File.h"
#include "styles/PrjDefaults.h"
#include "styles/StyleDefaults.h"
#include "styles/StyleSubRecords.h"

#include "geometry/transform/AffineTransformation.h"

#include <algorithm>
#include <gtest/gtest.h>

#include <numbers>

#include <cmath>

namespace corvantia {
namespace {

using Points = std::vector<CPoint2D>;

// Gives four corners without repeating the first, so the contour closes implicitly. With x0 < x1
// and y0 < y1 they run counter-clockwise in a y-up system, and index 0 is the lower corner and
// index 2 the upper one, which InsideRect relies on.
Points Rectangle(double x0, double y0, double x1, double y1)
{
    return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
}

/// A 150 x 100 mm outline with two square holes, a splice line across its middle and one or two direction lines.
std::unique_ptr<COutlineGroup> HolesSpliceAndDirections(int directions)
{
    // Coordinates are in tenths of a millimetre: 1500 x 1000 units are the 150 x 100 mm named
    // above.
    auto group = std::make_unique<COutlineGroup>(nullptr);
    group->AddFillOutline(Rectangle(0, 0, 1500, 1000));
    group->AddFillOutline(Rectangle(200, 300, 500, 700));
    group->AddFillOutline(Rectangle(1000, 300, 1300, 700));
    // The splice stands at x = 750, between the holes that end at 500 and begin at 1000, and runs
    // 50 units past the outline at both ends, so it cuts the fill from edge to edge.
    group->AddSpliceLine({{750, -50}, {750, 1050}});
    // The number of direction lines matters to callers: a single straight line is turned into
    // direction records by the first generation, while two lines are still in the direction list
    // afterwards.
    group->AddDirectionLine({100, 100}, {400, 900});
    if (directions == 2)
        group->AddDirectionLine({1100, 100}, {1400, 900});
    group->CalcWireframeAt({}, 4);
    return group;
}

// Reads only corners 0 and 2 of r, so a caller may leave the other two empty. A positive tolerance
// widens the rectangle on all four sides, and points exactly on the border count as inside.
bool InsideRect(const CPoint2D& p, const Points& r, double tolerance)
{
    return p.x >= r[0].x - tolerance && p.x <= r[2].x + tolerance && p.y >= r[0].y - tolerance
        && p.y <= r[2].y + tolerance;
}

TEST(OutlineGroup, FillsAroundItsHolesThroughTheFillEngine)
{
    RegisterFillClasses();
    auto group = HolesSpliceAndDirections(1);
    EXPECT_EQ(group->GetFillOutlineCount(), 3);
    group->GenerateStitches(1);
    const StitchArray& stitches = group->Stitches();
    // Stops the test when the fill is nearly empty, because the loop below would pass without
    // checking anything if there were no stitches.
    ASSERT_GT(stitches.size(), 1000u);
    const Points outer = Rectangle(0, 0, 1500, 1000);
    const Points holes[] = {Rectangle(200, 300, 500, 700), Rectangle(1000, 300, 1300, 700)};
    int inHoles = 0;
    for (const CExpandedPoint& stitch : stitches) {
        const CPoint2D p(stitch.GetX2D(), stitch.GetY2D());
        // Stitches may lie up to 2 units, a fifth of a millimetre, outside the outline.
        EXPECT_TRUE(InsideRect(p, outer, 2.0)) << p.x << " " << p.y;
        // Each hole is shrunk by 5 units per side before the test, so that stitches on or just
        // over its edge are not counted. The first hole, 200 to 500 by 300 to 700, becomes 205 to
        // 495 by 305 to 695. Only the two corners InsideRect reads are filled in.
        for (const Points& hole : holes)
            if (InsideRect(p, {{hole[0].x + 5, hole[0].y + 5}, {}, {hole[2].x - 5, hole[2].y - 5}, {}}, 0.0))
                ++inHoles;
    }
    EXPECT_EQ(inHoles, 0);
    // The default entry and exit lie at a tenth and nine tenths of the bounding rectangle, and stay.
    EXPECT_TRUE(COutlineGroup::IsSet(*group->GetEntryPointPtr()));
    EXPECT_TRUE(COutlineGroup::IsSet(*group->GetExitPointPtr()));

    // Two generations give the same stitches.
    const StitchArray first = stitches;
    // The comparison uses the copy made above and not the `stitches` reference, which keeps the
    // first result independent of whatever this second run does to the group's array.
    group->GenerateStitches(1);
    // The sizes have to agree before the loop, since one index walks both arrays.
    ASSERT_EQ(group->Stitches().size(), first.size());
    for (std::size_t i = 0; i < first.size(); ++i)
        ASSERT_EQ(group->Stitches()[i].GetPoint2D(), first[i].GetPoint2D()) << i;
}

TEST(OutlineGroup, AGroupOfVectorFormTakesTheVectorStyle)
{
    COutlineGroup group(nullptr);
    // The stitch kind stays at 1 for both checks, so the second one shows that the vector flag
    // takes precedence over it when the style key is chosen.
    group.m_stitchParam.m_nStitchKind = 1;
    EXPECT_EQ(group.GetStyleKey(), "Fill.Fill");
    group.m_InVectorList = 1;
    EXPECT_EQ(group.GetStyleKey(), "Vector");
}

TEST(OutlineGroup, NothingToStitchGivesNoStitches)
{
    struct Case {
        const char* name;
        int vector;
        int inputting;
        bool outlines;
    };
    // Each case has one reason alone for giving no stitches: the first two have a valid 300 x 300
    // outline and differ in one flag, the third has both flags clear and no outline.
    for (const Case& c :
        {Case{"vector shape", 1, 0, true}, Case{"still being input", 0, 1, true}, Case{"no outlines", 0, 0, false}}) {
        SCOPED_TRACE(c.name);
        COutlineGroup group(nullptr);
        if (c.outlines)
            group.AddFillOutline(Rectangle(0, 0, 300, 300));
        group.m_InVectorList = c.vector;
        group.m_CurrInputting = c.inputting;
        group.CalcWireframeAt({}, 4);
        group.GenerateStitches(1);
        EXPECT_TRUE(group.Stitches().empty());
    }
    // An outline left with a single point is no part of the fill any more.
    COutlineGroup single(nullptr);
    // One point encloses no area. After the wireframe calculation the child is gone from the
    // group, and generating with no children left has to end quietly with an empty result.
    single.AddFillOutline({{0, 0}});
    single.CalcWireframeAt({}, 4);
    EXPECT_EQ(single.GetChildCount(), 0);
    single.GenerateStitches(1);
    EXPECT_TRUE(single.Stitches().empty());
}

TEST(OutlineGroup, TitleFollowsTheStitchType)
{
    RegisterFillClasses();
    COutlineGroup group(nullptr);
    // A new group already carries the vector title. The title is checked after a call of
    // ValidateStitchType each time, because that call brings it in line with the stitch type and
    // the vector flag.
    EXPECT_EQ(group.GetName(), "Vector Fill");
    group.ValidateStitchType();
    EXPECT_EQ(group.GetName(), "Complex Fill - (Fill)");
    // A type that yields no name leaves the parentheses empty and does not fail.
    group.Style().Params.MainFill.StitchType = 5;
    group.ValidateStitchType();
    EXPECT_EQ(group.GetName(), "Complex Fill - ()");
    // The stitch type is still 5 here, so the vector flag alone decides the title.
    group.m_InVectorList = 1;
    group.ValidateStitchType();
    EXPECT_EQ(group.GetName(), "Vector Fill");
}

TEST(OutlineGroup, TheHandlesOfAPointGoToTheOutlineOrSpliceLineThatHoldsIt)
{
    auto group = HolesSpliceAndDirections(1);
    // Child 0 is the outer outline, so child 1 is the first of the two holes.
    COutlines& hole = *group->Children()[1];
    COutlines& splice = *group->SpliceLines().front();
    const DigitizePoint in({180, 320}, PointKind::BezierHandle);
    const DigitizePoint out({220, 280}, PointKind::BezierHandle);
    // The handles are always attached through the group, which has to find the part holding the
    // point. They are then looked up twice, once from that part and once from the group, and both
    // must give the same answer.
    for (COutlines* holder : {&hole, &splice}) {
        DigitizePoint* point = holder->MainPoints().front();
        EXPECT_EQ(group->AttachAtPoint(point, &in, &out), 1);
        for (COutlines* asked : {holder, static_cast<COutlines*>(group.get())}) {
            DigitizePoint* foundIn = nullptr;
            DigitizePoint* foundOut = nullptr;
            EXPECT_EQ(asked->FindAttachedAtPoint(point, &foundIn, &foundOut), 1);
            ASSERT_NE(foundOut, nullptr) << "the part that holds the point keeps its handles";
            // Compares positions and not addresses, so the test does not settle whether the part
            // stores the handle it was given or one of its own.
            EXPECT_EQ(foundOut->GetPoint(), out.GetPoint());
        }
    }
    // This point belongs to no outline or splice line of the group, so the lookup has to report 0
    // for it.
    DigitizePoint stranger({5, 5}, PointKind::Corner);
    DigitizePoint* none = nullptr;
    EXPECT_EQ(group->FindAttachedAtPoint(&stranger, &none, &none), 0);
}

TEST(OutlineGroup, DigitizedFiguresBecomeFillOutlines)
{
    COutlineGroup group(nullptr);
    // The outer figure comes in through the digitizing calls, one starting point and three clicks,
    // whereas the hole is appended straight to the main points. Completion has to split that one
    // list into two outlines.
    group.DigitizeAddPoint({0, 0}, nullptr);
    for (const CPoint2D& p : Points{{400, 0}, {400, 400}, {0, 400}})
        group.DigitizeClick(p, 1, 0, 100, nullptr, nullptr);
    // A point of kind 30 starts a further figure: the hole.
    group.MainPoints().Append(CPoint2D(100, 100), PointKind::OutlineStart);
    // The last corner is given twice in a row, so the hole arrives with a repeated point and still
    // has to become a single usable outline.
    for (const CPoint2D& p : Points{{300, 100}, {300, 300}, {100, 300}, {100, 300}})
        group.MainPoints().Append(p, PointKind::Corner);
    // Completion moves the digitized points into child outlines: afterwards the group's own point
    // list is empty and two fill outlines exist.
    ASSERT_EQ(group.DigitizeComplete(nullptr, 100, nullptr, 0, 1), 1);
    EXPECT_TRUE(group.MainPoints().empty());
    ASSERT_EQ(group.GetFillOutlineCount(), 2);
    // The start mark only separates figures in the digitized list. Once the hole is an outline of
    // its own, its first point is an ordinary corner.
    EXPECT_EQ(group.GetChild(1)->MainPoints().front()->GetType(), PointKind::Corner);
    group.GenerateStitches(1);
    EXPECT_GT(group.Stitches().size(), 100u);
    // The hole spans 100 to 300 both ways, so (200, 200) lies in it, while (50, 200) lies in the
    // band between the hole and the outer outline.
    EXPECT_EQ(group.IsInsideFill({200, 200}, -1, nullptr), 0) << "the hole";
    EXPECT_NE(group.IsInsideFill({50, 200}, -1, nullptr), 0);
}

TEST(OutlineGroup, KeyedArchiveKeepsOutlinesSplicesAndDirections)
{
    RegisterFillClasses();
    auto group = HolesSpliceAndDirections(2);
    // Set before generating, so that the source's stitches already depend on the density. The copy
    // can match them point for point only if the value comes back too.
    group->Style().Params.MainFill.Density = 3.5;
    group->GenerateStitches(1);
    COutlineGroup copy;
    testing::ReadKeyedXml(testing::KeyedXml(*group), copy);
    EXPECT_EQ(copy.GetFillOutlineCount(), 3);
    EXPECT_EQ(copy.SpliceLines().size(), 1u);
    // Both direction lines are still in the list although the source has been stitched. Compare
    // the class archive test, where a single line has become records.
    ASSERT_EQ(copy.DirectionList().size(), 2u);
    // The list holds base pointers. The cast shows that the entry was rebuilt as a vector line,
    // and the point kinds show that its two ends kept their roles.
    auto* line = dynamic_cast<CVectorLine*>(copy.DirectionList().front().get());
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->MainPoints().front()->GetType(), PointKind::DirectionStart);
    EXPECT_EQ(line->MainPoints().back()->GetType(), PointKind::DirectionEnd);
    EXPECT_EQ(copy.GetEntryPointPtr()->GetPoint(), group->GetEntryPointPtr()->GetPoint());
    EXPECT_DOUBLE_EQ(copy.Style().Params.MainFill.Density, 3.5);
    // Regenerating from the loaded data and comparing every point covers inputs of the fill that
    // have no check of their own above.
    copy.GenerateStitches(1);
    ASSERT_EQ(copy.Stitches().size(), group->Stitches().size());
    for (std::size_t i = 0; i < copy.Stitches().size(); ++i)
        ASSERT_EQ(copy.Stitches()[i].GetPoint2D(), group->Stitches()[i].GetPoint2D()) << i;
}

TEST(OutlineGroup, KeyedArchiveKeepsTheReversedPatternOfADecorativeFill)
{
    RegisterFillClasses();
    auto group = HolesSpliceAndDirections(1);
    group->Style().Params.MainFill.StitchType = CSGFillParams::kDecorative;
    group->GenerateStitches(1);
    // Makes a two-point walk that starts at x = 0 and rises 5 units over 30. The y value keeps the
    // walks apart.
    const auto walkOf = [](double y) {
        auto walk = std::make_unique<CWalk>();
        walk->m_mainPoints.Append(CPoint2D(0, y), PointKind::Corner);
        walk->m_mainPoints.Append(CPoint2D(30, y + 5), PointKind::Corner);
        return walk;
    };
    // A reference into the group's own style, so the walks added here, and the clearing near the
    // end, change what the next KeyedXml call writes.
    CDecorativeParams& record = *group->Style().GetFillDecorativeParams();
    record.m_pattern.push_back(walkOf(0));
    // One pattern walk against two reversed objects: the different counts would reveal a reader
    // that mixed up the two lists.
    record.m_objects.push_back(walkOf(10));
    record.m_objects.push_back(walkOf(20));
    const std::string xml = testing::KeyedXml(*group);
    EXPECT_NE(xml.find("ReverseDecOutlines"), std::string::npos);
    COutlineGroup copy;
    testing::ReadKeyedXml(xml, copy);
    const CDecorativeParams& read = *copy.Style().GetFillDecorativeParams();
    EXPECT_EQ(read.m_pattern.size(), 1u);
    EXPECT_EQ(read.m_objects.size(), 2u);

    // Without reversed objects the element is left out.
    record.m_objects.clear();
    EXPECT_EQ(testing::KeyedXml(*group).find("ReverseDecOutlines"), std::string::npos);
}

TEST(OutlineGroup, AKeyedLoadLeavesTheOutlineToTheCallerWhenAskedTo)
{
    RegisterFillClasses();
    auto group = HolesSpliceAndDirections(1);
    group->GenerateStitches(1);
    const std::string xml = testing::KeyedXml(*group);
    // Loads the same text twice, differing only in the reader's option. The colour count is the
    // witness: it is reset to begin with and must still be 0 after loading only when the outline
    // is left to the caller.
    for (const bool leave : {false, true}) {
        SCOPED_TRACE(leave ? "left to the caller" : "computed");
        COutlineGroup copy;
        copy.ResetColorCount();
        CXmlReadArchive reader(xml.data(), xml.size());
        reader.SetOptions(leave ? 0x02 : 0);
        // The reader has to be inside the object's element before Serialize is called directly,
        // and the options have to be set before that call for them to take effect on it.
        ASSERT_TRUE(reader.ObjectBegin("Object"));
        // The cast names the keyed archive's interface. Serialize also exists for CArchive, as
        // OlderLayoutGroup below shows.
        copy.Serialize(static_cast<CXArchive&>(reader));
        EXPECT_EQ(copy.m_nColorCount == 0, leave);
    }
}

TEST(OutlineGroup, ClassArchiveKeepsThePartsAndLeavesOlderVersionsOut)
{
    RegisterFillClasses();
    auto group = HolesSpliceAndDirections(1);
    // An explicit entry point, so that the archive has a chosen position to carry.
    group->SetEntryPoint(10.0, 20.0);
    group->GenerateStitches(1);
    auto copy = testing::RoundTrip<COutlineGroup>(*group);
    ASSERT_NE(copy, nullptr);
    // Equality is asked for before the copy is stitched again. The separate checks after it name
    // the part that differs if it fails.
    EXPECT_TRUE(copy->Equals(*group));
    EXPECT_EQ(copy->GetFillOutlineCount(), 3);
    EXPECT_EQ(copy->SpliceLines().size(), 1u);
    // The straight direction line became records attached to the outlines at the first generation.
    EXPECT_TRUE(group->DirectionList().empty());
    EXPECT_FALSE(group->m_directionPoints.empty());
    // The list is empty on both sides at this point, so the direction of the fill travels in the
    // records compared next.
    EXPECT_EQ(copy->DirectionList().size(), group->DirectionList().size());
    EXPECT_EQ(copy->m_directionPoints, group->m_directionPoints);
    copy->GenerateStitches(1);
    EXPECT_EQ(copy->Stitches().size(), group->Stitches().size());
    // Older versions keep fills in another form: the group has no layout for them.
    EXPECT_EQ(COutlineGroup::classRecord.StoreSchema(0), UnsavableSchema);
}

/// A group that writes itself in the first or second stored layout, as older files hold it: after the design
/// body, for the second layout the stitch settings (here with a stitch length of 33 and the fabric "Denim"), then the
/// direction list, entry and exit, a copy of the project defaults, a list of points, the point pairs and the fill rule.
class OlderLayoutGroup : public COutlineGroup {
public:
    // Overrides nothing but the class archive's Serialize and declares no class record of its own,
    // so WriteObject stores it under the name COutlineGroup and the current schema. The test has
    // to patch the schema number in the bytes afterwards.
    explicit OlderLayoutGroup(std::uint32_t layout) : COutlineGroup(nullptr), m_layout(layout) { }

    // The order of the writes is the stored format: the reader takes the values back by position
    // alone, so moving, adding or dropping one would shift everything after it.
    void Serialize(CArchive& ar) override
    {
        // The base body is written by a direct call, so its schema number is put in front of it by
        // hand. The versionable flag is masked off to leave the plain number.
        ar << static_cast<std::int32_t>(ar.StoreSchemaOf(CDesign::classRecord) & ~VersionableSchema);
        CDesign::Serialize(ar);
        if (m_layout == 2) {
            // Works on a copy, so the group's own style keeps the stitch length of 40 set by the
            // test, and only this block carries 33. That difference tells which of the two the
            // reader let stand.
            CStyleDefaults style = Style();
            style.FabricStyleName = "Denim";
            style.Params.MainFill.StLength = 33.0;
            ar << std::int32_t{1} << style.FabricStyleName << style.Params.ParamsHeader;
            style.Params.StitchLine.Serialize(ar);
            style.Params.MainFill.Serialize(ar);
            style.Params.PrimaryUnderlay.Serialize(ar);
            style.Params.SecondaryUnderlay.Serialize(ar);
            style.Params.PullCompensation.Serialize(ar);
            style.Params.StitchFilter.Serialize(ar);
            style.GetTieParams()->Serialize(ar);
            style.GetViewParams()->Serialize(ar);
        }
        // The count comes first and then that many objects, which is also the form of the point
        // list further down.
        ar.WriteCount(m_auxList.size());
        for (const auto& line : m_auxList)
            ar.WriteObject(line.get());
        // The layout number is passed along because the form of a stored point can depend on it.
        FillArchive::ExchangePoint(ar, m_entryPoint, m_layout);
        FillArchive::ExchangePoint(ar, m_exitPoint, m_layout);
        CPrjDefaults defaults;
        ar << static_cast<std::int32_t>(ar.StoreSchemaOf(CPrjDefaults::classRecord) & ~VersionableSchema);
        defaults.Serialize(ar);
        DigitizePoint loose({5, 5}, PointKind::Corner);
        // A list with a single point, so that the reader has to step over a real object to reach
        // the values behind it. The list of point pairs after it is empty.
        ar.WriteCount(1);
        ar.WriteObject(&loose);
        ar.WriteCount(0);
        // The last value is the fill rule. The test expects it to be read as the odd-even rule,
        // which also shows that the reader was still in step at the end of the record.
        ar << std::int32_t{0};
    }

private:
    std::uint32_t m_layout;
};

TEST(OutlineGroup, TheTwoOlderStoredLayoutsAreReadWithTheirOutlinesDirectionsEntryAndExit)
{
    RegisterFillClasses();
    RegisterObjectBaseClasses();
    for (const std::uint32_t layout : {1u, 2u}) {
        SCOPED_TRACE(layout);
        OlderLayoutGroup older(layout);
        older.AddFillOutline(Rectangle(0, 0, 1500, 1000));
        older.AddFillOutline(Rectangle(200, 300, 500, 700));
        older.AddDirectionLine({100, 100}, {400, 900});
        older.GetEntryPointPtr()->SetPoint({50, 60});
        older.GetExitPointPtr()->SetPoint({1400, 900});
        // This goes into the object's own record. The first layout has no later settings block, so
        // 40 is read back for it, against 33 for the second.
        older.Style().Params.MainFill.StLength = 40.0;
        older.CalcWireframeAt({}, 4);
        // The whole object is written with its class tag and not only its body, since the reader
        // picks the layout by the schema number in that tag.
        auto bytes = testing::Store([&](CArchive& ar) { ar.WriteObject(&older); });
        // The class tag carries the layout right before the class name's length and the name.
        const std::string name = "COutlineGroup";
        const auto at = std::search(bytes.begin(), bytes.end(), name.begin(), name.end());
        ASSERT_NE(at, bytes.end());
        // Two 16-bit values, the schema and the name's length, stand before the name, so the
        // schema begins 4 bytes earlier: with the name at offset 6 the tag is at offset 2. The low
        // byte comes first and is the only one replaced. The check beforehand makes sure that it
        // really holds the current schema.
        const auto tag = at - static_cast<std::ptrdiff_t>(sizeof(std::uint16_t) * 2);
        ASSERT_EQ(*tag, COutlineGroup::CurrentSchema);
        *tag = static_cast<std::uint8_t>(layout);

        std::unique_ptr<COutlineGroup> group;
        // ReadObjectOf hands over a raw pointer, which the unique_ptr takes charge of at once.
        testing::Load(bytes, [&](CArchive& ar) { group.reset(ar.ReadObjectOf<COutlineGroup>()); });
        ASSERT_NE(group, nullptr);
        EXPECT_EQ(group->GetFillOutlineCount(), 2);
        // The straight line is still in the list because nothing has been stitched since loading.
        EXPECT_EQ(group->DirectionList().size(), 1u);
        EXPECT_EQ(group->GetEntryPointPtr()->GetPoint(), CPoint2D(50, 60));
        EXPECT_EQ(group->GetExitPointPtr()->GetPoint(), CPoint2D(1400, 900));
        EXPECT_EQ(group->m_nFillRule, COutlineGroup::kOddEvenRule);
        // The second layout's stitch settings come after the object's own record and stand.
        EXPECT_EQ(group->Style().FabricStyleName, layout == 2 ? "Denim" : "");
        EXPECT_EQ(group->Style().Params.MainFill.StLength, layout == 2 ? 33.0 : 40.0);
        group->GenerateStitches(1);
        EXPECT_GT(group->GetStitchCount(), 1000);
    }
}

TEST(OutlineGroup, AsVectorArtTheFillKeepsOnlyItsOutlines)
{
    // The vector art is a copy made through the class archive, which reads digitised points.
    RegisterObjectBaseClasses();
    RegisterFillClasses();
    auto group = HolesSpliceAndDirections(2);
    group->SetEntryPoint(10.0, 20.0);
    group->GenerateStitches(1);
    std::vector<std::unique_ptr<COutlines>> created;
    // This overload makes new objects. The group comes back as one object holding all three
    // outlines, so the holes stay holes, and everything that only serves stitching is gone.
    ASSERT_EQ(group->ConvertToVectorObjects(created), 1);
    ASSERT_EQ(created.size(), 1u);
    auto* art = dynamic_cast<COutlineGroup*>(created.front().get());
    ASSERT_NE(art, nullptr);
    EXPECT_EQ(art->GetFillOutlineCount(), 3);
    EXPECT_TRUE(art->Stitches().empty());
    EXPECT_TRUE(art->SpliceLines().empty());
    EXPECT_TRUE(art->DirectionList().empty());
    EXPECT_TRUE(art->m_directionPoints.empty());
    // The source had a set entry point at (10, 20), so the unset position shows that the
    // conversion cleared it.
    EXPECT_EQ(art->GetEntryPointPtr()->GetPoint(), CPoint2D(CDesign::UnsetPosition, CDesign::UnsetPosition));
    EXPECT_EQ(art->m_InVectorList, 1);
    // The original is untouched.
    EXPECT_EQ(group->SpliceLines().size(), 1u);

    // As a path: the thread colour first, then one area of three contours in it.
    std::vector<int> codes;
    int moves = 0;
    std::vector<int> colours;
    OutlinePathTarget target;
    // Receives the path piece by piece. What `values` points to depends on the code: it is read as
    // an int only for a colour element. Each contour begins with one move, so the number of moves
    // is the number of contours.
    target.elements = [&](int code, const void* values) {
        codes.push_back(code);
        moves += code == PathElement::kMoveTo ? 1 : 0;
        if (code == PathElement::kColor)
            colours.push_back(*static_cast<const int*>(values));
    };
    EXPECT_EQ(group->ConvertToVectorObjects(target), 1);
    // Needed before front(), which must not be called on an empty vector.
    ASSERT_FALSE(codes.empty());
    EXPECT_EQ(codes.front(), PathElement::kColorGroup);
    EXPECT_EQ(moves, 3);
    for (int colour : colours)
        EXPECT_EQ(colour, static_cast<int>(group->GetColorInfoCopy().m_nColor));
}

TEST(OutlineGroup, KindRegistryMakesTheGroup)
{
    RegisterFillClasses();
    std::unique_ptr<COutlines> made = CreateObjectOfKind("CmplxFill", nullptr);
    // The registry returns a base pointer. The cast proves the class, and the lines after it check
    // that the kind name and the class name both lead back to the same type.
    ASSERT_NE(dynamic_cast<COutlineGroup*>(made.get()), nullptr);
    EXPECT_EQ(made->GetKindName(), "CmplxFill");
    EXPECT_EQ(FindRuntimeClass("COutlineGroup"), &COutlineGroup::classRecord);
}

} // namespace
} // namespace corvantia

namespace corvantia {
namespace {

TEST(OutlineGroupHitTest, HitsTheFillButNotItsHolesAndMeasuresOutlines)
{
    COutlineGroup group(nullptr);
    group.AddFillOutline(Rectangle(0, 0, 400, 400));
    group.AddFillOutline(Rectangle(100, 100, 300, 300));
    group.CalcWireframeAt({}, 4);
    EXPECT_TRUE(group.HitTestPoint({50, 200}));
    // Both outlines enclose (200, 200). Two is even, so the odd-even rule leaves the point
    // unfilled.
    EXPECT_FALSE(group.HitTestPoint({200, 200})) << "inside the hole, odd-even";
    EXPECT_FALSE(group.HitTestPoint({500, 200}));
    // Both rectangles run the same way round, so their windings add up to 2 at that point. That is
    // not zero, and the hole counts as filled.
    group.m_nFillRule = COutlineGroup::kNonZeroRule;
    EXPECT_TRUE(group.HitTestPoint({200, 200})) << "a hole running the same way round is filled under non-zero";
    // Counter-clockwise in a y-up system: a positive area.
    EXPECT_DOUBLE_EQ(group.GetColumnWidthAt(0), 160000.0);
    EXPECT_DOUBLE_EQ(group.GetColumnWidthAt(2), 0.0);
    // Put back before asking for the centre: under the non-zero rule the middle would be filled
    // and would not have to give way to an outline point.
    group.m_nFillRule = COutlineGroup::kOddEvenRule;
    // The centre lies in the hole: the nearest outline point stands for it.
    const CPoint2D centre = group.GetCenter();
    // The hole's edges run at 100 and 300, each 100 units from (200, 200). All four are equally
    // near, so the distance is checked and not the point.
    EXPECT_DOUBLE_EQ(centre.Distance({200, 200}), 100.0);
}

TEST(OutlineGroupHitTest, ARubberBandSelectsTheOutlinesLyingWhollyInIt)
{
    COutlineGroup group(nullptr);
    group.AddFillOutline(Rectangle(0, 0, 400, 400));
    CCmplxFillOutline* hole = group.AddFillOutline(Rectangle(100, 100, 300, 300));
    group.CalcWireframeAt({}, 4);
    // The band takes the ranges as lowest and highest x, then lowest and highest y. From 50 to 350
    // it encloses the hole, 100 to 300, but not the outer outline, which is therefore not
    // selected.
    EXPECT_EQ(group.HitTestVector(nullptr, CRect2D(50, 350, 50, 350)), 45313);
    ASSERT_EQ(group.m_SubSelection.size(), 1u);
    EXPECT_EQ(group.m_SubSelection.front(), hole);
    EXPECT_EQ(group.HitTestVector(nullptr, CRect2D(500, 600, 500, 600)), 0);
    // A band that catches nothing also clears the selection left by the call before.
    EXPECT_TRUE(group.m_SubSelection.empty());
}

TEST(OutlineGroupHitTest, ABandSelectsThePointsOfTheOutlinesUntilAWholeOutlineLiesInIt)
{
    COutlineGroup group(nullptr);
    CCmplxFillOutline* outer = group.AddFillOutline(Rectangle(0, 0, 400, 400));
    group.AddFillOutline(Rectangle(100, 100, 300, 300));
    group.CalcWireframeAt({}, 4);
    std::vector<DigitizePoint*> points;
    // Round the lower edge: the outer outline's two corners there, and no outline lies whole in the band.
    EXPECT_EQ(group.HitTestVector(nullptr, points, CRect2D(-10, 410, -10, 10)), 45400);
    EXPECT_EQ(points, (std::vector<DigitizePoint*>{outer->MainPoints()[0], outer->MainPoints()[1]}));
    EXPECT_TRUE(group.m_SubSelection.empty());
    // Round the hole: the hole is taken whole, and none of the points in the band besides.
    EXPECT_EQ(group.HitTestVector(nullptr, points, CRect2D(50, 350, 50, 350)), 45313);
    EXPECT_EQ(group.m_SubSelection.size(), 1u);
    EXPECT_TRUE(points.empty());
    // An empty band lets the points selected before go.
    points = {outer->MainPoints()[2]};
    // The band misses everything, but a point was selected before. The result is a third value,
    // different from the 45400 returned when points are caught.
    EXPECT_EQ(group.HitTestVector(nullptr, points, CRect2D(500, 600, 500, 600)), 45401);
    EXPECT_TRUE(points.empty());
}

TEST(OutlineGroupHitTest, ABandOffersTheLastCornerOfAContourUnlessItStandsOnTheFirst)
{
    // Digitised outlines start their contour with an outline-start point; the contour closes implicitly or
    // through a last point on the first one, which the first stands for.
    const std::vector<Points> contours = {
        {{0, 0}, {400, 0}, {0, 400}},
        {{0, 0}, {400, 0}, {0, 400}, {0, 0}},
    };
    for (const Points& corners : contours) {
        SCOPED_TRACE(corners.size());
        COutlineGroup group(nullptr);
        CCmplxFillOutline* outline = group.AddFillOutline(corners);
        // AddFillOutline is given plain coordinates, so the start mark of a digitised contour is
        // set by hand.
        outline->MainPoints().front()->SetType(PointKind::OutlineStart);
        group.CalcWireframeAt({}, 4);
        std::vector<DigitizePoint*> points;
        // Round the left edge: the first and the third corner.
        EXPECT_EQ(group.HitTestVector(nullptr, points, CRect2D(-10, 10, -10, 410)), 45400);
        EXPECT_EQ(points, (std::vector<DigitizePoint*>{outline->MainPoints()[0], outline->MainPoints()[2]}));
    }
}

} // namespace
} // namespace corvantia

namespace corvantia {
namespace {

TEST(OutlineGroupTransform, TiledSplitsMoveRigidlyAndKeepTheirPeriods)
{
    struct Case {
        const char* name;
        CAffineTransformation t;
    };
    CAffineTransformation rotate;
    // A turn of 30 degrees, which moves the points off the axes, so that only distances can be
    // compared afterwards.
    rotate.Rotate(std::numbers::pi / 6.0);
    CAffineTransformation scale;
    scale.Scale(2.0, 2.0);
    CAffineTransformation move;
    move.Translate(100.0, -50.0);
    // A tiled split follows the centre of the transformation but keeps its size and tile spacing.
    // Under the scaling by 2 its first edge stays 200 long and does not become 400, and the
    // spacings stay 50 and 40.
    for (const Case& c : {Case{"rotate", rotate}, Case{"scale", scale}, Case{"move", move}}) {
        SCOPED_TRACE(c.name);
        COutlineGroup group(nullptr);
        group.AddFillOutline(Rectangle(0, 0, 1000, 1000));
        auto split = std::make_unique<CCmplxFillOutline>(OutlineType::kSplit);
        for (const CPoint2D& p : Rectangle(200, 200, 400, 400))
            split->MainPoints().Append(p, PointKind::Corner);
        split->m_Params.m_bTiled = SplitKind::kTiled;
        split->m_CenterTilePoint.SetPoint({300, 300});
        split->m_XTilePoint.SetPoint({350, 300});
        split->m_YTilePoint.SetPoint({300, 340});
        // Taken before the outline is moved into the group. The group owns it from then on, and
        // this pointer serves only to look at it.
        CCmplxFillOutline* tiled = split.get();
        group.AddChild(std::move(split));
        group.CalcWireframeAt({}, 4);

        group.Transform(c.t, 0);
        CPoint2D centre(300, 300);
        // TransformPoint changes its argument in place, so `centre` holds the expected position
        // from here on.
        c.t.TransformPoint(centre);
        EXPECT_NEAR(tiled->m_CenterTilePoint.GetPoint().Distance(centre), 0.0, 1e-9);
        EXPECT_NEAR(tiled->m_XTilePoint.GetPoint().Distance(tiled->m_CenterTilePoint.GetPoint()), 50.0, 1e-9);
        EXPECT_NEAR(tiled->m_YTilePoint.GetPoint().Distance(tiled->m_CenterTilePoint.GetPoint()), 40.0, 1e-9);
        const CPoint2D first = tiled->MainPoints()[0]->GetPoint();
        const CPoint2D second = tiled->MainPoints()[1]->GetPoint();
        // Points are kept to a thousandth of a unit.
        EXPECT_NEAR(first.Distance(second), 200.0, 0.002) << "the split keeps its size";
        // While this global flag is set, tile frames do not follow direction changes, so Transform
        // must not leave it set behind.
        EXPECT_EQ(g_bGroupTransformActive, 0);
    }
}

} // namespace
} // namespace corvantia

namespace corvantia {
namespace {

TEST(FillOutlineTree, HolesAreOutsideAndTheInnermostOutlineIsFound)
{
    RegisterFillClasses();
    // The base has the same type as its hole. Its title comes from its place in the tree: without
    // a parent it is the base outline, below one it is a hole.
    CCmplxFillOutline base(OutlineType::kHole);
    for (const CPoint2D& p : Rectangle(0, 0, 400, 400))
        base.MainPoints().Append(p, PointKind::Corner);
    base.MainPoints().front()->SetType(PointKind::OutlineStart);
    // An outline built by hand is marked closed explicitly, as these tests need an area to be
    // inside of.
    base.m_bClosed = 1;
    auto hole = std::make_unique<CCmplxFillOutline>(OutlineType::kHole);
    for (const CPoint2D& p : Rectangle(100, 100, 200, 200))
        hole->MainPoints().Append(p, PointKind::Corner);
    hole->m_bClosed = 1;
    // The tree takes ownership of the hole and returns a plain pointer, used below to recognise
    // it.
    CCmplxFillOutline* inner = base.AddChildOutline(std::move(hole));
    base.CalcWireframeAt({}, 4);
    EXPECT_EQ(base.GetTreeTitle(nullptr), "Base Outline");
    EXPECT_EQ(inner->GetTreeTitle(nullptr), "Hole");

    EXPECT_TRUE(base.HitTestPoint({300, 300}));
    EXPECT_FALSE(base.HitTestPoint({150, 150})) << "inside the hole";
    double distance = 0.0;
    // The point lies in both outlines, and the inner one is returned. The distance is to its
    // nearest edge: from 150 to 100 or 200 is 50.
    EXPECT_EQ(base.FindOutlineAt({150, 150}, distance), inner);
    EXPECT_DOUBLE_EQ(distance, 50.0);
    EXPECT_EQ(base.FindOutlineAt({300, 300}, distance), &base);
    // Outside the base there is no outline to find, and the result is null.
    EXPECT_EQ(base.FindOutlineAt({500, 300}, distance), nullptr);

    std::vector<CCmplxFillOutline*> caught;
    // The band from 50 to 250 holds the whole hole, 100 to 200, but only a part of the base, which
    // is not collected.
    EXPECT_EQ(base.CollectOutlinesInRect(caught, CRect2D(50, 250, 50, 250)), 45313);
    ASSERT_EQ(caught.size(), 1u);
    EXPECT_EQ(caught.front(), inner);
}

} // namespace
} // namespace corvantia

namespace corvantia {
namespace {

TEST(FillOutlineTree, ATileFrameLiesOverItsSplitAndTurnsWithTheDirection)
{
    CCmplxFillOutline split(OutlineType::kSplit);
    for (const CPoint2D& p : Rectangle(0, 0, 200, 100))
        split.MainPoints().Append(p, PointKind::Corner);
    split.m_bClosed = 1;
    // The frame is laid out from the split's own rectangle of 200 x 100: the centre is (100, 50),
    // the x point lies one width to the right at (300, 50), and the y point one height up at (100,
    // 150).
    split.SetSplitType(SplitKind::kTiled, {}, {}, nullptr);
    EXPECT_TRUE(split.IsTileFrameShown());
    EXPECT_EQ(split.m_CenterTilePoint.GetPoint(), CPoint2D(100, 50));
    EXPECT_EQ(split.m_XTilePoint.GetPoint(), CPoint2D(300, 50));
    EXPECT_EQ(split.m_YTilePoint.GetPoint(), CPoint2D(100, 150));
    EXPECT_EQ(split.m_CenterTilePoint.GetType(), 0) << "a tiled split's centre is no handle";

    // Turning the direction to the y axis swings the x arm of 200 units upright. The absolute
    // value leaves open whether it points up or down.
    split.SetRelativeDirection({0.0, 1.0});
    const CPoint2D x = split.m_XTilePoint.GetPoint() - split.m_CenterTilePoint.GetPoint();
    EXPECT_NEAR(x.x, 0.0, 1e-9);
    EXPECT_NEAR(std::abs(x.y), 200.0, 1e-9);

    // Set by hand to act as a group transformation in progress. It is global, so it has to go back
    // to 0 for the tests that follow.
    g_bGroupTransformActive = 1;
    const CPoint2D before = split.m_XTilePoint.GetPoint();
    // Without the flag this direction would lay the x arm flat again, so an unchanged point proves
    // that the call left the frame alone.
    split.SetRelativeDirection({1.0, 0.0});
    EXPECT_EQ(split.m_XTilePoint.GetPoint(), before) << "frames stay while a group transforms";
    g_bGroupTransformActive = 0;

    // The contrast to the tiled split above: a pattern frame does give its centre a handle type.
    CCmplxFillOutline frame(OutlineType::kParent);
    frame.SetSplitType(SplitKind::kPatternFrame, {}, {}, nullptr);
    EXPECT_EQ(frame.m_CenterTilePoint.GetType(), CCmplxFillOutline::kTileCentreHandle);
}

} // namespace
} // namespace corvantia

namespace corvantia {
namespace {

TEST(OutlineGroupDirections, RecordEndsFollowTheOutlinesTheyReferTo)
{
    COutlineGroup group(nullptr);
    group.AddFillOutline(Rectangle(0, 0, 400, 400));
    group.AddSpliceLine({{0, 100}, {400, 100}});
    DirectionPoints record;
    // Each end names an outline, an edge of it and a fraction along that edge. Edge 0 runs from
    // (0, 0) to (400, 0), so 0.5 gives (200, 0).
    record.first = {0, 0, 0.5}; // halfway along the bottom edge
    // The index bit says that the number counts splice lines and not outlines. A quarter of the
    // way from (0, 100) to (400, 100) is (100, 100).
    record.second = {COutlineGroup::kSpliceLineIndexBit, 0, 0.25}; // a quarter along the splice line
    group.m_directionPoints.push_back(record);
    group.CalcWireframeAt({}, 4);
    ASSERT_EQ(group.DirectionEndPositions().size(), 1u);
    EXPECT_EQ(group.DirectionEndPositions()[0].end1, CPoint2D(200, 0));
    EXPECT_EQ(group.DirectionEndPositions()[0].end2, CPoint2D(100, 100));
    // From (200, 0) to (100, 100) the line points along (-100, 100), which is 135 degrees. The
    // stitch angle is 90 minus that, -45, brought into the positive range as 315.
    EXPECT_DOUBLE_EQ(group.GetStitchAngle(), 90.0 - 135.0 + 360.0);

    // A moved outline moves the record's end with it.
    group.GetChild(0)->MainPoints()[1]->SetPoint({600, 0});
    group.CalcWireframeAt({}, 4);
    EXPECT_EQ(group.DirectionEndPositions()[0].end1, CPoint2D(300, 0));
    group.GenerateStitches(1);
    EXPECT_GT(group.GetStitchCount(), 100);
}

} // namespace
} // namespace corvantia

namespace corvantia {
namespace {

TEST(OutlineGroup, OutlinesFromDamagedDataFailForThatFillAlone)
{
    RegisterFillClasses();
    RecordingPrompts prompts;
    // Replaces the prompts used by the whole program with a recorder, so that messages are
    // collected instead of shown. The recorder is a local object, which is why the pointer is
    // cleared at the end.
    SetCurrentPrompts(&prompts);
    // The third is a strip 7 mm wide and 11 m long: beyond the largest workspace, which no hoop reaches.
    const Points cases[]
        = {{{0, 0}, {NAN, 0}, {100, 100}}, {{0, 0}, {1e300, 0}, {1e300, 1e300}}, Rectangle(-35, -35, 35, 1.1e5)};
    // The outlines fail in different ways: a coordinate that is no number, finite ones far too
    // large to calculate with, and ordinary ones that exceed the workspace. Each has to end with
    // no stitches and one message.
    for (const Points& outline : cases) {
        COutlineGroup broken(nullptr);
        broken.AddFillOutline(outline);
        broken.CalcWireframeAt({}, 4);
        broken.GenerateStitches(1);
        EXPECT_EQ(broken.GetStitchCount(), 0);
    }
    ASSERT_EQ(prompts.Messages().size(), 3u);
    // The last message belongs to the strip, whose coordinates are valid numbers, so its text
    // speaks of the size.
    EXPECT_NE(prompts.Messages().back().text.find("outside any embroidery area"), std::string::npos);
    // A proper outline after the broken ones shows that their failure left nothing behind that
    // stops the next fill.
    COutlineGroup sound(nullptr);
    sound.AddFillOutline(Rectangle(0, 0, 300, 300));
    sound.CalcWireframeAt({}, 4);
    sound.GenerateStitches(1);
    EXPECT_GT(sound.GetStitchCount(), 100);
    SetCurrentPrompts(nullptr);
}

} // namespace
} // namespace corvantia

namespace corvantia {
namespace {

TEST(OutlineGroup, IndexesPartsAndKeepsSmallAngleChangesOut)
{
    COutlineGroup group(nullptr);
    CCmplxFillOutline* outline = group.AddFillOutline(Rectangle(0, 0, 300, 300));
    for (double y : {50.0, 100.0, 150.0})
        group.AddSpliceLine({{0, y}, {300, y}});
    EXPECT_EQ(group.IndexOfObject(outline), 0);
    // Splice lines are counted on their own from 0 and marked with the index bit, so the third one
    // gives 2 with the bit set and cannot be taken for child 2. Direction records use the same
    // form.
    EXPECT_EQ(group.IndexOfObject(group.SpliceLines()[2].get()), 2 | COutlineGroup::kSpliceLineIndexBit);
    COutlineGroup other(nullptr);
    EXPECT_EQ(group.IndexOfObject(&other), -1);

    group.m_dStitchAngle = 45.0;
    // A step of 0.3 degrees counts as no change and the old angle stays. The step to 46 is large
    // enough to be taken over.
    group.SetStitchAngleValue(45.3);
    EXPECT_DOUBLE_EQ(group.m_dStitchAngle, 45.0);
    // A lone record would set the direction by itself, so an accepted angle has to remove it.
    group.m_directionPoints.push_back(DirectionPoints{});
    group.SetStitchAngleValue(46.0);
    EXPECT_DOUBLE_EQ(group.m_dStitchAngle, 46.0);
    EXPECT_TRUE(group.m_directionPoints.empty()) << "the explicit angle rules";

    // An effect line is no direction line: beside one, the lone record gives way to the typed angle too.
    group.m_auxList.push_back(std::make_unique<CDirectionPoints>());
    group.m_directionPoints.push_back(DirectionPoints{});
    group.SetStitchAngleValue(80.0);
    EXPECT_DOUBLE_EQ(group.m_dStitchAngle, 80.0);
    EXPECT_TRUE(group.m_directionPoints.empty());
}

} // namespace
} // namespace corvantia

namespace corvantia {
namespace {

TEST(OutlineGroup, AVectorShapeSuggestsAnEmbroideryTypeByTheRectangleOfItsPerimeterAndArea)
{
    struct Case {
        double width;
        double height;
        int suggested;
    };
    // 1000 x 20 and 200 x 50 are narrow; a square and 200 x 200 are broad (their perimeter squared is 16 areas).
    for (const Case& c : {Case{1000, 20, COutlineGroup::kAutomaticFillType},
             Case{200, 50, COutlineGroup::kAutomaticFillType}, Case{100, 100, COutlineGroup::kSingleDirectionFillType},
             Case{200, 200, COutlineGroup::kSingleDirectionFillType},
             Case{500, 150, COutlineGroup::kSingleDirectionFillType}}) {
        // Long shapes have a large perimeter squared for their area. 200 x 50 gives 500 squared
        // over 10000 = 25 and counts as narrow, while 500 x 150 gives 1300 squared over 75000,
        // about 22.5, and counts as broad. These two cases hold the limit between them.
        SCOPED_TRACE(c.width);
        COutlineGroup group(nullptr);
        group.AddFillOutline(Rectangle(0, 0, c.width, c.height));
        group.CalcWireframeAt({}, 4);
        EXPECT_EQ(group.GetTieIndex(false), c.suggested);
        EXPECT_EQ(group.GetTieIndex(true), COutlineGroup::kManualFillType);
    }
    COutlineGroup outline(nullptr);
    outline.AddFillOutline(Rectangle(0, 0, 100, 100));
    // A brush colour of -1 means no fill. The pen colour is set, so the shape is still drawn, but
    // only as a line.
    outline.Style().VectorParams.BrushColor.m_nColor = -1;
    outline.Style().VectorParams.PenColor.m_nColor = 0x102030;
    EXPECT_EQ(outline.GetTieIndex(true), COutlines::NoTieIndex) << "an outline without fill is no fill";
}

TEST(OutlineGroup, RemovingAChildRestitchesAndAnIndexBeyondTheChildrenChangesNothing)
{
    RegisterFillClasses();
    COutlineGroup group(nullptr);
    group.AddFillOutline(Rectangle(0, 0, 400, 400));
    group.AddFillOutline(Rectangle(100, 100, 300, 300));
    group.CalcWireframeAt({}, 4);
    group.GenerateStitches(1);
    // The return value is 0 for a valid index as well, so the child count is what tells whether
    // something was removed.
    EXPECT_EQ(group.RemoveChildAt(2), 0);
    EXPECT_EQ(group.RemoveChildAt(-1), 0);
    ASSERT_EQ(group.GetChildCount(), 2);
    const std::size_t withHole = group.Stitches().size();
    // There is no call to generate after this one: removing the child has to renew the stitches by
    // itself.
    EXPECT_EQ(group.RemoveChildAt(1), 0);
    EXPECT_EQ(group.GetChildCount(), 1);
    EXPECT_GT(group.Stitches().size(), withHole) << "the hole's area is sewn now";
}

TEST(OutlineGroupStitches, TheNeedleGoesOverToTheOtherSideOfASpliceWhereTheSidesMeet)
{
    // A splice along the rows through the middle of a star: the two sides meet along the whole splice. The first
    // side ended at one end of the splice and the second was entered at the other, reached by one straight
    // stitch through the star, 56 mm long, that a machine file sews as jumps over the fill.
    RegisterFillClasses();
    constexpr int kSpikes = 30;
    std::vector<CPoint2D> star;
    // Sixty points, 6 degrees apart, alternate between radius 300 and 60, which gives thirty
    // narrow spikes with deep notches between them.
    for (int k = 0; k < 2 * kSpikes; ++k) {
        const double a = std::numbers::pi * k / kSpikes;
        star.push_back(CPoint2D(std::cos(a), std::sin(a)) * (k % 2 == 0 ? 300.0 : 60.0));
    }
    COutlineGroup group(nullptr);
    group.AddFillOutline(star);
    // The entry is the point furthest to the lower left, the spike at 228 degrees near (-201,
    // -223). The exit is the point furthest from it, the opposite spike at 48 degrees, so the
    // sewing has to cross the whole star.
    const CPoint2D entry = *std::min_element(
        star.begin(), star.end(), [](const CPoint2D& a, const CPoint2D& b) { return a.x + a.y < b.x + b.y; });
    const CPoint2D exit = *std::max_element(star.begin(), star.end(),
        [&entry](const CPoint2D& a, const CPoint2D& b) { return a.Distance(entry) < b.Distance(entry); });
    group.GetEntryPointPtr()->SetPoint(entry);
    group.GetExitPointPtr()->SetPoint(exit);
    const double rows = 60 * std::numbers::pi / 180;
    // At 400 units to each side of the centre the splice reaches past the spikes of 300. The
    // direction line is parallel to it at half the length, so the rows run along the splice.
    const CPoint2D along(std::cos(rows) * 400, std::sin(rows) * 400);
    group.AddDirectionLine(-along * 0.5, along * 0.5);
    group.AddSpliceLine({-along, along});
    group.CalcWireframeAt({}, 4);
    group.GenerateStitches(1);
    ASSERT_GT(group.Stitches().size(), 1000u);
    double longest = 0.0;
    // Starts at 1 because each stitch is measured against the one before it.
    for (std::size_t i = 1; i < group.Stitches().size(); ++i)
        longest = std::max(longest, group.Stitches()[i].GetPoint2D().Distance(group.Stitches()[i - 1].GetPoint2D()));
    // Two stitch lengths leave room for an ordinary step from one side to the other, but not for
    // one long stitch through the star.
    EXPECT_LE(longest, 2 * group.Style().Params.MainFill.GetStitchLength());
}

} // namespace
} // namespace corvantia
