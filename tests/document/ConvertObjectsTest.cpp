/*
 * Converts selected objects to other kinds with ConvertSelectedObjects and checks what takes their
 * place in the design. WalkDocument, SinglelineDocument and LetteringToConvert set up a document
 * with sources whose wireframes and stitches are already made. A test selects children, converts
 * them, and then looks at kinds, geometry, stitches, selection and undo steps. The number returned
 * counts the sources converted and not the objects made, so a fill cut into several columns or a
 * lettering of many parts gives 1. Where the environment names a render folder, some tests also
 * save pictures there.
 */
#include "DocumentFixtures.h"

#include "document/ConvertObjects.h"
#include "document/Undo.h"
#include "fillengine/regions/FillFixtures.h"
#include "lettering/alphabets/AlphabetFiles.h"
#include "lettering/object/Letter.h"
#include "lettering/object/LetterSource.h"
#include "lettering/object/Lettering.h"
#include "objects/columns/Column.h"
#include "objects/columns/Singleline.h"
#include "objects/core/ObjectTypes.h"
#include "objects/core/OutlineRects.h"
#include "objects/editing/SelGroups.h"
#include "objects/fills/CmplxFill.h"
#include "objects/fills/FillOutline.h"
#include "objects/fills/OutlineGroup.h"
#include "objects/runs/Walk.h"
#include "objects/vectors/VectorFill.h"
#include "stitches/points/PointKinds.h"
#include "styles/PrjDefaults.h"
#include "support/FixtureAlphabet.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

namespace corvantia::testing {
namespace {

// Builds a finished walk with a corner at each point, coloured before its wireframe and stitches
// are made. Giving the first point again at the end makes the walk a closed one, as the square in
// WalkDocument does.
std::unique_ptr<CWalk> WalkThrough(std::initializer_list<CPoint2D> points, std::int32_t rgb = kRed)
{
    auto walk = std::make_unique<CWalk>();
    for (const CPoint2D& p : points)
        walk->m_mainPoints.Append(p, PointKind::Corner);
    CColorInfo colour;
    colour.m_nColor = rgb;
    walk->SetColorInfo(&colour, -1);
    walk->CalcWireframeAt({}, 4);
    walk->GenerateStitches(1);
    return walk;
}

/// A document with one design holding an open walk, a closed square walk and a second open walk, all selected.
struct WalkDocument {
    COru4Doc document;

    WalkDocument()
    {
        RegisterDocumentFixtures();
        auto design = std::make_unique<CDesign>(0);
        design->AddChild(WalkThrough({{0, 0}, {300, 100}, {600, 0}}));
        design->AddChild(WalkThrough({{0, 0}, {400, 0}, {400, 400}, {0, 400}, {0, 0}}, kBlue));
        design->AddChild(WalkThrough({{0, 500}, {600, 600}}));
        document.InsertDesign(false, std::move(design));
    }
    // Looks the design up in the document at each call, so tests can go on using it after a
    // conversion or an undo.
    CDesign& Design(int index = 0) { return *document.GetDesign(index); }
    // Replaces the selection with the children at these indexes, in the order given. The indexes
    // are those of the moment, so a conversion that adds or removes objects shifts what they mean.
    void Select(std::initializer_list<int> children)
    {
        document.Selection().clear();
        for (const int child : children)
            document.Selection().push_back(Design().GetChild(child));
    }
    std::vector<int> Types(int design = 0)
    {
        std::vector<int> types;
        for (const auto& child : Design(design).Children())
            types.push_back(child->ObjectType());
        return types;
    }
};

TEST(ChangeElementType, TheObjectsOfferedAreThoseOfTheFirstObjectsKind)
{
    WalkDocument f;
    f.Design().AddChild(std::make_unique<CTrim>());
    f.Design().AddChild(std::make_unique<CVectorFill>());
    COutlines* trim = f.Design().GetChild(3);
    // The type codes are bit flags, so one value can name several kinds, as the two vector kinds
    // joined below do.
    constexpr int kWalks = ObjectTypeCode::kWalk;
    constexpr int kVectors = ObjectTypeCode::kVectorFill | ObjectTypeCode::kVectorLine;
    // The first selected object decides. With {0, 3, 2} it is a walk, so the trim at 3 is left
    // out. With {3, 0} it is a trim, so nothing is offered although a walk follows. With {4, 1} it
    // is a vector fill, which stands for both vector kinds and leaves out the walk. With nothing
    // selected, the three walks of the design are offered.
    const struct {
        std::vector<int> selected;
        int kind;
        std::vector<int> offered;
    } cases[] = {
        {{0, 3, 2}, kWalks, {0, 2}},
        {{3, 0}, 0, {}},
        {{4, 1}, kVectors, {4}},
        {{}, kWalks, {0, 1, 2}},
    };
    for (const auto& c : cases) {
        f.document.Selection().clear();
        for (const int child : c.selected)
            f.document.Selection().push_back(f.Design().GetChild(child));
        std::vector<COutlines*> expected;
        for (const int child : c.offered)
            expected.push_back(f.Design().GetChild(child));
        // The list starts with a trim in it, so the comparison also shows that the call replaces
        // the contents and does not add to them.
        std::vector<COutlines*> offered{trim};
        EXPECT_EQ(f.document.GetConvertibleSelection(&offered), c.kind) << c.selected.size();
        EXPECT_EQ(offered, expected);
        // Null in place of the list asks for the kind alone.
        EXPECT_EQ(f.document.GetConvertibleSelection(nullptr), c.kind);
    }
}

TEST(ChangeElementType, ReplacingTurnsAClosedWalkIntoAFillInItsPlaceAsOneUndoStep)
{
    WalkDocument fixture;
    COru4Doc& document = fixture.document;
    fixture.Select({1});
    // With the options left at their defaults the result replaces its source.
    ConvertOptions replace;
    EXPECT_EQ(ConvertSelectedObjects(document, ElementTarget::kComplexFill, replace), 1);
    EXPECT_EQ(fixture.Types(),
        (std::vector<int>{ObjectTypeCode::kWalk, ObjectTypeCode::kOutlineGroup, ObjectTypeCode::kWalk}));
    COutlines* fill = fixture.Design().GetChild(1);
    // The selection moves from the source to its result, so a further command acts on the new
    // object.
    EXPECT_EQ(document.Selection(), (std::vector<COutlines*>{fill}));
    EXPECT_EQ(fill->GetColorInfo(0)->m_nColor, kBlue) << "the result takes the source's colour";
    EXPECT_FALSE(fill->Stitches().empty()) << "and is stitched";
    EXPECT_EQ(document.GetEditMode(), 1);
    // Removing the walk, adding the fill and stitching it make up one step, which the undo below
    // takes back as a whole.
    EXPECT_EQ(document.GetUndoCount(), 1);

    document.Undo();
    EXPECT_EQ(fixture.Types(), (std::vector<int>{ObjectTypeCode::kWalk, ObjectTypeCode::kWalk, ObjectTypeCode::kWalk}));
}

TEST(ChangeElementType, WalksBecomeSingleLinesAndAClosedWalkAnApplique)
{
    WalkDocument fixture;
    COru4Doc& document = fixture.document;
    fixture.Select({0, 2});
    ConvertOptions replace;
    EXPECT_EQ(ConvertSelectedObjects(document, ElementTarget::kSingleLineCentre, replace), 2);
    // Index 1 still means the square walk, because the two results took the places of their
    // sources.
    fixture.Select({1});
    EXPECT_EQ(ConvertSelectedObjects(document, ElementTarget::kApplique, replace), 1);
    EXPECT_EQ(fixture.Types(),
        (std::vector<int>{
            ObjectTypeCode::kSingleLineColumn, ObjectTypeCode::kApplique, ObjectTypeCode::kSingleLineColumn}));
    for (int child : {0, 2}) {
        auto& line = static_cast<CSingleline&>(*fixture.Design().GetChild(child));
        EXPECT_EQ(line.GetColorInfo(0)->m_nColor, kRed);
        EXPECT_GE(line.GetWidth(), 10.0);
        EXPECT_FALSE(line.Stitches().empty());
    }
    EXPECT_GT(fixture.Design().GetChild(1)->GetStitchCount(), 0);
}

TEST(ChangeElementType, AddingKeepsTheSourceAndStartsTheResultAtItsExit)
{
    WalkDocument fixture;
    COru4Doc& document = fixture.document;
    fixture.Select({0});
    ConvertOptions add;
    // Keeping the source makes four children out of three, with the result at index 1 and the
    // other walks moved up by one.
    add.keepSources = true;
    ASSERT_EQ(ConvertSelectedObjects(document, ElementTarget::kWalkNormal, add), 1);
    ASSERT_EQ(fixture.Design().Children().size(), 4u);
    COutlines* source = fixture.Design().GetChild(0);
    COutlines* result = fixture.Design().GetChild(1);
    EXPECT_EQ(document.Selection(), (std::vector<COutlines*>{result})) << "the result comes right after its source";
    // The result begins where the source ends, so sewing passes from one to the other without a
    // jump.
    EXPECT_EQ(result->GetEntryPointPtr()->GetPoint(), source->GetExitPointPtr()->GetPoint());
}

TEST(ChangeElementType, VectorResultsGoToAVectorDesignAndWalksKeepTheirKindAsTheWalkTypeChanges)
{
    WalkDocument fixture;
    COru4Doc& document = fixture.document;
    fixture.Select({2});
    ConvertOptions replace;
    ASSERT_EQ(ConvertSelectedObjects(document, ElementTarget::kVectorLine, replace), 1);
    // A vector result does not stay among the stitched objects. It gets a design of the vector
    // type, which becomes the current one, and the walk it came from leaves the first design.
    ASSERT_EQ(document.GetDesignCount(), 2);
    CDesign& vectors = fixture.Design(1);
    EXPECT_EQ(vectors.GetDesignType(), DesignType::Vector);
    EXPECT_EQ(fixture.Types(1), (std::vector<int>{ObjectTypeCode::kVectorLine}));
    EXPECT_EQ(fixture.Types(0), (std::vector<int>{ObjectTypeCode::kWalk, ObjectTypeCode::kWalk}));
    EXPECT_EQ(document.GetCurrentDesign(), &vectors);

    // With the defaults at bean stitch, walks become bean-stitch walks; kinds that a walk cannot become stay.
    document.SetCurrentDesign(&fixture.Design(0));
    document.GetPrjDefaults().SetWalkType(WalkKind::kBean, nullptr, nullptr);
    fixture.Select({0, 1});
    // Walks asked to become walks still count as converted, because the walk type is taken from
    // the defaults set just above.
    EXPECT_EQ(ConvertSelectedObjects(document, ElementTarget::kWalkNormal, replace), 2);
    for (const auto& child : fixture.Design().Children())
        EXPECT_EQ(dynamic_cast<CWalk&>(*child).GetWalkType(), WalkKind::kBean);
    fixture.Select({0});
    const int steps = document.GetUndoCount();
    // An open walk cannot become this kind of column, so the count is 0 and the walks stay. The
    // attempt still adds an undo step, as the last check here holds.
    EXPECT_EQ(ConvertSelectedObjects(document, ElementTarget::kColumn1, replace), 0);
    EXPECT_EQ(fixture.Types(0), (std::vector<int>{ObjectTypeCode::kWalk, ObjectTypeCode::kWalk}));
    EXPECT_EQ(document.GetUndoCount(), steps + 1);
}

TEST(ChangeElementType, ColumnsChangeKindKeepingTheirRailsWhenTheyPairUp)
{
    RegisterDocumentFixtures();
    COru4Doc document;
    auto design = std::make_unique<CDesign>(0);
    // The first column has three points on each rail, at x = 0, 200 and 400. The second has two on
    // its first rail and, with the point at 500, three on its second.
    for (const int pairs : {3, 2}) {
        auto column = std::make_unique<CColumn2>();
        for (int i = 0; i < pairs; ++i) {
            column->m_rail1Points.Append(CPoint2D(200.0 * i, 0), PointKind::Corner);
            column->m_rail2Points.Append(CPoint2D(200.0 * i, 60), PointKind::Corner);
        }
        // The second column's rails do not pair up: its second rail has one point more.
        if (pairs == 2)
            column->m_rail2Points.Append(CPoint2D(500, 60), PointKind::Corner);
        column->CalcWireframeAt({}, 4);
        column->GenerateStitches(1);
        design->AddChild(std::move(column));
    }
    CDesign* inserted = document.InsertDesign(false, std::move(design));
    document.Selection() = {inserted->GetChild(0), inserted->GetChild(1)};

    ConvertOptions replace;
    EXPECT_EQ(ConvertSelectedObjects(document, ElementTarget::kColumn1, replace), 2);
    CDesign& result = *document.GetDesign(0);
    ASSERT_EQ(result.Children().size(), 2u);
    auto* pairColumn = dynamic_cast<CColumn1*>(result.GetChild(0));
    ASSERT_NE(pairColumn, nullptr);
    // Rails that pair up are taken over point for point, so the three points remain three.
    EXPECT_EQ(pairColumn->m_rail2Points.size(), 3u);
    EXPECT_FALSE(pairColumn->Stitches().empty());
    // Rails that do not pair up are fitted anew, as rails of as many points each.
    auto* fitted = dynamic_cast<CColumn1*>(result.GetChild(1));
    ASSERT_NE(fitted, nullptr);
    EXPECT_EQ(fitted->m_rail1Points.size(), fitted->m_rail2Points.size());
    EXPECT_GE(fitted->m_rail1Points.size(), 2u);
    EXPECT_FALSE(fitted->Stitches().empty());
    CRect2D fittedBounds;
    // A curve fitted only as far as the shorter rail would end near x = 200, while the longer rail
    // runs to 500.
    ASSERT_TRUE(fitted->GetBoundingRect(fittedBounds, 0));
    EXPECT_NEAR(fittedBounds.right, 500.0, 2.0) << "the fitted rails run to the end of the longer rail";

    // An open column becomes one fill outline round its rails, with a direction line across each end.
    document.Selection() = {result.GetChild(0)};
    EXPECT_EQ(ConvertSelectedObjects(document, ElementTarget::kComplexFill, replace), 1);
    auto* fill = dynamic_cast<COutlineGroup*>(document.GetDesign(0)->GetChild(0));
    ASSERT_NE(fill, nullptr);
    // Counts only children that are fill outlines, so that a child of another kind would not be
    // taken for one.
    int outlines = 0;
    for (const auto& child : fill->Children())
        outlines += dynamic_cast<CCmplxFillOutline*>(child.get()) ? 1 : 0;
    EXPECT_EQ(outlines, 1);
    EXPECT_EQ(fill->DirectionList().size(), 2u);
    EXPECT_FALSE(fill->Stitches().empty());
    // Every stitch lies inside the column's outline.
    for (const CExpandedPoint& stitch : fill->Stitches()) {
        const CPoint2D at = stitch.GetPoint2D();
        // The first column covers x from 0 to 400 and y from 0 to 60, and one unit is allowed
        // beyond each side.
        EXPECT_TRUE(at.x > -1.0 && at.x < 401.0 && at.y > -1.0 && at.y < 61.0) << at.x << "," << at.y;
    }
    // Runs only when the variable is set, since getenv gives null otherwise. The other column is
    // deleted first so that the picture shows the fill alone, which is why this comes after the
    // checks.
    if (const char* folder = std::getenv("CORVANTIA_RENDER_DIR")) {
        document.Selection() = {document.GetDesign(0)->GetChild(1)};
        document.DeleteSelection();
        document.SaveDesignImage(std::filesystem::path(folder) / "column-to-fill.png");
    }
}

// A closed column round a hole, with direction lines of its own across it, becomes a fill of the ring with a
// line across its start and those lines, and sews within the ring. The fill keeps the column's least row width;
// rows widened to it ran across the square hole and out of the ring. In the round ring the rails of the long
// piece end on the bottom line a rounding error beyond it, which counted as a second turn past that line, and the
// rows of the top ran out past the ring's right side.
TEST(ChangeElementType, AClosedColumnWithDirectionLinesBecomesAFillThatStaysInTheRing)
{
    RegisterDocumentFixtures();
    using Line = std::pair<CPoint2D, CPoint2D>;
    // Gives sides + 1 points, the last equal to the first. Taking i % sides brings the last angle
    // back to exactly the first one: for 24 sides, i = 24 counts as 0, and no rounding of a full
    // turn leaves a gap.
    const auto ring = [](double radius, int sides, double firstAngle) {
        fixtures::Polygon points;
        for (int i = 0; i <= sides; ++i) {
            const double angle = firstAngle + 2.0 * std::numbers::pi * (i % sides) / sides;
            points.emplace_back(radius * std::cos(angle), radius * std::sin(angle));
        }
        return points;
    };
    const fixtures::Polygon square{{-300, -300}, {300, -300}, {300, 300}, {-300, 300}, {-300, -300}};
    const fixtures::Polygon squareHole{{-150, -150}, {150, -150}, {150, 150}, {-150, 150}, {-150, -150}};
    // One closed column and what its fill must have. The value in lines is the number of direction
    // lines drawn plus one, for the line across the column's start: one drawn gives 2, three give
    // 4 and two give 3.
    struct ClosedColumn {
        const char* name;
        fixtures::Polygon outer;
        fixtures::Polygon hole;
        std::vector<Line> drawn;
        std::size_t lines;
    };
    // Each line drawn reaches past both edges of the ring. The one at x = 100 runs from y = -320,
    // outside the outer edge at -300, to -130, inside the hole whose edge is at -150.
    const ClosedColumn columns[] = {
        {"square-ring-one-line", square, squareHole, {{{100, -320}, {100, -130}}}, 2},
        {"square-ring-three-lines", square, squareHole,
            {{{100, -320}, {100, -130}}, {{320, 0}, {130, 0}}, {{0, 320}, {0, 130}}}, 4},
        {"round-ring-two-lines", ring(300, 24, 0.3), ring(150, 24, 0.3),
            {{{0, -320}, {0, -130}}, {{-320, 0}, {-130, 0}}}, 3},
    };
    for (const ClosedColumn& source : columns) {
        SCOPED_TRACE(source.name);
        auto column = std::make_unique<CColumn2>();
        for (const CPoint2D& p : source.outer)
            column->m_rail1Points.Append(p, PointKind::Corner);
        for (const CPoint2D& p : source.hole)
            column->m_rail2Points.Append(p, PointKind::Corner);
        // The direction lines are inserted into a column that already has its wireframe. The
        // wireframe is then computed again, so that the stitches are made from one that holds the
        // lines.
        column->CalcWireframeAt({}, 4);
        for (const Line& line : source.drawn)
            ASSERT_TRUE(column->InsertDirectionLineAt(line.first, line.second));
        column->CalcWireframeAt({}, 4);
        column->GenerateStitches(1);
        COru4Doc document;
        CDesign* design = document.InsertDesign(false, std::make_unique<CDesign>(0));
        design->AddChild(std::move(column));
        document.Selection() = {design->GetChild(0)};

        ASSERT_EQ(ConvertSelectedObjects(document, ElementTarget::kComplexFill, ConvertOptions{}), 1);
        auto* fill = dynamic_cast<COutlineGroup*>(document.GetDesign(0)->GetChild(0));
        ASSERT_NE(fill, nullptr);
        EXPECT_EQ(fill->DirectionList().size(), source.lines);
        std::vector<CPoint2D> stitches;
        for (const CExpandedPoint& stitch : fill->Stitches())
            stitches.push_back(stitch.GetPoint2D());
        // The distance check that follows would have nothing to measure with few or no stitches,
        // so a real amount of sewing is required first.
        ASSERT_GT(stitches.size(), 500u);
        // The hole is passed along with the outer edge, so a stitch that strays into the hole
        // counts as outside just as one beyond the rim does.
        EXPECT_LE(fixtures::FarthestOutside({source.outer, source.hole}, stitches), 1.0);
        constexpr double kCovered = 25.0;
        // This is the counterpart of the check above: that one keeps stitches from leaving the
        // ring, and this one keeps parts of the ring from staying bare.
        EXPECT_LE(fixtures::WidestGap({source.outer, source.hole}, stitches, kCovered), kCovered);
        if (const char* folder = std::getenv("CORVANTIA_RENDER_DIR"))
            document.SaveDesignImage(std::filesystem::path(folder) / (std::string(source.name) + "-to-fill.png"));
    }
}

// A complex fill becomes the columns its satin companion cuts it into, of either kind.
TEST(ChangeElementType, AComplexFillBecomesTheColumnsOfItsSatin)
{
    RegisterDocumentFixtures();
    for (const int target : {ElementTarget::kColumn1, ElementTarget::kColumn2}) {
        SCOPED_TRACE(target);
        COru4Doc document;
        const CPrjDefaults defaults;
        auto fill = std::make_unique<CCmplxFill>(&defaults);
        // The outline is a Y: a stem 60 wide from y = 0 to 300, with two arms that part at (0,
        // 354). No single column can follow it, so the satin has to cut it into pieces.
        const std::vector<CPoint2D> y{
            {-30, 0}, {30, 0}, {30, 300}, {250, 520}, {208, 562}, {0, 354}, {-208, 562}, {-250, 520}, {-30, 300}};
        for (std::size_t i = 0; i < y.size(); ++i)
            fill->AddManualPoint(
                std::make_unique<DigitizePoint>(y[i], i == 0 ? PointKind::OutlineStart : PointKind::Corner));
        fill->SetEntryPoint({0, 0});
        // The exit is the middle of the right arm's end, halfway between (250, 520) and (208,
        // 562). The entry is the middle of the stem's foot.
        fill->SetExitPoint({229, 541});
        fill->CalcWireframeAt({}, 4);
        auto design = std::make_unique<CDesign>(0);
        design->AddChild(std::move(fill));
        CDesign* inserted = document.InsertDesign(false, std::move(design));
        document.Selection() = {inserted->GetChild(0)};
        ConvertOptions replace;
        // One source was converted, so the count is 1, although at least two columns stand in the
        // design afterwards.
        ASSERT_EQ(ConvertSelectedObjects(document, target, replace), 1);
        ASSERT_GE(inserted->GetChildCount(), 2);
        for (const auto& child : inserted->Children()) {
            // This comparison works because, for the two column kinds, the conversion target has
            // the same value as the object type code.
            EXPECT_EQ(child->ObjectType(), target);
            EXPECT_FALSE(child->Stitches().empty());
        }
    }
}

TEST(ChangeElementType, ColumnsAndSingleLinesBecomeTheirOwnVectorArt)
{
    RegisterDocumentFixtures();
    COru4Doc document;
    auto design = std::make_unique<CDesign>(0);
    auto column = std::make_unique<CColumn2>();
    for (const double x : {0.0, 200.0, 400.0}) {
        column->m_rail1Points.Append(CPoint2D(x, 0), PointKind::Corner);
        column->m_rail2Points.Append(CPoint2D(x, 60), PointKind::Corner);
    }
    auto line = std::make_unique<CSingleline>(SinglelinePosition::kCentre, nullptr);
    for (const CPoint2D& p : {CPoint2D(0, 200), CPoint2D(300, 200)})
        line->MainPoints().Append(p, PointKind::Corner);
    // The objects are finished through plain pointers while the unique_ptrs still own them. They
    // are handed to the design only after the loop.
    for (COutlines* object : std::initializer_list<COutlines*>{column.get(), line.get()}) {
        object->CalcWireframeAt({}, 4);
        object->GenerateStitches(1);
    }
    design->AddChild(std::move(column));
    design->AddChild(std::move(line));
    CDesign* stitches = document.InsertDesign(false, std::move(design));

    // A column's art is a fill round its rails; asked for a line, it stays as it is.
    ConvertOptions replace;
    document.Selection() = {stitches->GetChild(0), stitches->GetChild(1)};
    // Two objects are selected but only the column gives a fill, so the count is 1. The single
    // line stays in its design and is converted to a vector line further down.
    EXPECT_EQ(ConvertSelectedObjects(document, ElementTarget::kVectorFill, replace), 1);
    ASSERT_EQ(document.GetDesignCount(), 2);
    CDesign& vectors = *document.GetCurrentDesign();
    ASSERT_EQ(vectors.GetDesignType(), DesignType::Vector);
    ASSERT_EQ(vectors.Children().size(), 1u);
    EXPECT_EQ(vectors.GetChild(0)->ObjectType(), ObjectTypeCode::kVectorFill);
    CRect2D bounds;
    ASSERT_TRUE(vectors.GetChild(0)->GetBoundingRect(bounds, 0));
    // The art follows the rails themselves, from x = 0 to 400, with no width added around them.
    EXPECT_NEAR(bounds.left, 0.0, 1e-6);
    EXPECT_NEAR(bounds.right, 400.0, 1e-6);

    // Picks whichever of the two designs is not the vector one, so the test does not depend on the
    // order in which the document keeps them.
    CDesign& remaining = *document.GetDesign(&vectors == document.GetDesign(0) ? 1 : 0);
    ASSERT_EQ(remaining.Children().size(), 1u);
    document.Selection() = {remaining.GetChild(0)};
    EXPECT_EQ(ConvertSelectedObjects(document, ElementTarget::kVectorLine, replace), 1);
    // The second vector result joins the vector design that is already there, so the same
    // reference now shows two children.
    EXPECT_EQ(vectors.Children().size(), 2u);
    EXPECT_EQ(vectors.GetChild(1)->ObjectType(), ObjectTypeCode::kVectorLine);
    // The design stays in the document even when its last object has been converted away.
    EXPECT_TRUE(remaining.Children().empty());
}

/// A design of one single line through the points, 40 wide, on the given side; closed when it ends where it
/// starts.
struct SinglelineDocument {
    COru4Doc document;
    CSingleline* line = nullptr;

    // Sets the width before the wireframe is computed, so that the edges lie 20 to either side of
    // a centred line.
    SinglelineDocument(std::initializer_list<CPoint2D> points, std::uint32_t side = SinglelinePosition::kCentre)
    {
        RegisterDocumentFixtures();
        auto design = std::make_unique<CDesign>(0);
        auto made = std::make_unique<CSingleline>(side, nullptr);
        for (const CPoint2D& p : points)
            made->MainPoints().Append(p, PointKind::Corner);
        made->m_fWidth = 40.0;
        made->CalcWireframeAt({}, 4);
        made->GenerateStitches(1);
        // Kept before ownership moves to the design, where the object stays at the same address.
        // It means the original line, so the tests read from it before they convert.
        line = made.get();
        design->AddChild(std::move(made));
        document.Selection() = {document.InsertDesign(false, std::move(design))->GetChild(0)};
    }
    // The first child of the current design: the line itself before a conversion and its
    // replacement afterwards.
    COutlines* Result() const { return document.GetCurrentDesign()->GetChild(0); }
    // Counts the fill outlines of the result, and gives 0 when the result is not a group.
    int FillOutlines() const
    {
        int outlines = 0;
        if (auto* group = dynamic_cast<COutlineGroup*>(Result()))
            for (const auto& child : group->Children())
                outlines += dynamic_cast<CCmplxFillOutline*>(child.get()) ? 1 : 0;
        return outlines;
    }
};

TEST(ChangeElementType, WithEdgeASingleLineBecomesAFillRoundBothEdges)
{
    ConvertOptions edges;
    edges.useEdges = true;
    {
        SinglelineDocument open({{0, 0}, {300, 0}, {600, 100}});
        // Read before the conversion replaces the line, to be compared with the entry of the fill.
        const CPoint2D entry = open.line->GetEntryPointPtr()->GetPoint();
        EXPECT_EQ(ConvertSelectedObjects(open.document, ElementTarget::kComplexFill, edges), 1);
        ASSERT_NE(dynamic_cast<COutlineGroup*>(open.Result()), nullptr);
        EXPECT_EQ(open.FillOutlines(), 1);
        CRect2D bounds;
        ASSERT_TRUE(open.Result()->GetBoundingRect(bounds, 0));
        // The points span 100 in y, and half the width of 40 lies beyond them on either side,
        // which makes 140. The tolerance covers the slanted end: at a slope of 100 in 300 the edge
        // there rises only about 19 above the last point.
        EXPECT_NEAR(std::abs(bounds.bottom - bounds.top), 140.0, 4.0) << "the fill is as wide as the line";
        EXPECT_FALSE(open.Result()->Stitches().empty());
        EXPECT_EQ(open.Result()->GetEntryPointPtr()->GetPoint(), entry);
        if (const char* folder = std::getenv("CORVANTIA_RENDER_DIR"))
            open.document.SaveDesignImage(std::filesystem::path(folder) / "singleline-edge-fill.png");
    }
    {
        // A closed line's edges are two rings: the fill has the inside of the line as its hole.
        SinglelineDocument closed({{0, 0}, {400, 0}, {400, 400}, {0, 400}, {0, 0}});
        // The fifth point repeats the first, and that is what makes this line closed. An open line
        // would give one outline and not two.
        ASSERT_TRUE(closed.line->IsClosed());
        EXPECT_EQ(ConvertSelectedObjects(closed.document, ElementTarget::kComplexFill, edges), 1);
        EXPECT_EQ(closed.FillOutlines(), 2);
        EXPECT_FALSE(closed.Result()->Stitches().empty());
        for (const CExpandedPoint& stitch : closed.Result()->Stitches()) {
            const CPoint2D at = stitch.GetPoint2D();
            // The inner edge of the line runs 20 inside the square, from 20 to 380. The checked
            // area starts another 10 further in, so stitches on the edge itself are not counted as
            // being in the hole.
            EXPECT_FALSE(at.x > 30 && at.x < 370 && at.y > 30 && at.y < 370) << "no stitch in the hole";
        }
        if (const char* folder = std::getenv("CORVANTIA_RENDER_DIR"))
            closed.document.SaveDesignImage(std::filesystem::path(folder) / "singleline-edge-ring.png");
    }
}

TEST(ChangeElementType, ASingleLineBecomesAColumnOnItsEdges)
{
    for (const int target : {ElementTarget::kColumn1, ElementTarget::kColumn2}) {
        SinglelineDocument fixture({{0, 0}, {300, 0}, {600, 100}});
        ConvertOptions replace;
        EXPECT_EQ(ConvertSelectedObjects(fixture.document, target, replace), 1);
        auto* column = dynamic_cast<CColumn*>(fixture.Result());
        ASSERT_NE(column, nullptr);
        EXPECT_EQ(column->ObjectType(), target);
        EXPECT_EQ(dynamic_cast<CSingleline*>(column), nullptr);
        // Only the first kind of column keeps its points in pairs. The rails of the other may
        // differ in number, as those of the unpaired column do in the test above.
        if (target == ElementTarget::kColumn1) {
            EXPECT_EQ(column->m_rail1Points.size(), column->m_rail2Points.size());
        }
        CRect2D bounds;
        ASSERT_TRUE(column->GetBoundingRect(bounds, 0));
        EXPECT_NEAR(std::abs(bounds.bottom - bounds.top), 140.0, 4.0);
        EXPECT_FALSE(column->Stitches().empty());
        // The column stands in place of the line, so the design still holds one object.
        EXPECT_EQ(fixture.document.GetCurrentDesign()->Children().size(), 1u);
    }
}

TEST(ChangeElementType, SingleLineResultsTakeTheSideAskedFor)
{
    // A single line on the right asked to be centred changes although it is a single line already.
    SinglelineDocument fixture({{0, 0}, {600, 0}}, SinglelinePosition::kRight);
    ConvertOptions centre;
    EXPECT_EQ(ConvertSelectedObjects(fixture.document, ElementTarget::kSingleLineCentre, centre), 1);
    auto* line = dynamic_cast<CSingleline*>(fixture.Result());
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->m_nPosition, SinglelinePosition::kCentre);
    // The line is selected explicitly, and a repeat of the same request must then find nothing to
    // change.
    fixture.document.Selection() = {line};
    EXPECT_EQ(ConvertSelectedObjects(fixture.document, ElementTarget::kSingleLineCentre, centre), 0)
        << "already centred: nothing to do";

    WalkDocument walks;
    walks.Select({0});
    ConvertOptions left;
    // The side in the options wins over the centre that the target names, so the walk becomes a
    // line on the left.
    left.singleLineSide = static_cast<int>(SinglelinePosition::kLeft);
    EXPECT_EQ(ConvertSelectedObjects(walks.document, ElementTarget::kSingleLineCentre, left), 1);
    auto* fromWalk = dynamic_cast<CSingleline*>(walks.Design().GetChild(0));
    ASSERT_NE(fromWalk, nullptr);
    EXPECT_EQ(fromWalk->m_nPosition, SinglelinePosition::kLeft);
}

TEST(ChangeElementType, AStitchedOutlineGroupBecomesVectorArtAndAColourlessOneAFill)
{
    WalkDocument fixture;
    fixture.Select({1});
    ConvertOptions replace;
    ASSERT_EQ(ConvertSelectedObjects(fixture.document, ElementTarget::kComplexFill, replace), 1);
    auto* group = dynamic_cast<COutlineGroup*>(fixture.Design().GetChild(1));
    ASSERT_NE(group, nullptr);
    fixture.document.Selection() = {group};
    // A group that is already a fill has nothing to become, and the count is 0.
    EXPECT_EQ(ConvertSelectedObjects(fixture.document, ElementTarget::kComplexFill, replace), 0);
    // The same group and the same request give different answers depending on this field: nothing
    // is converted while it is 1, and the group is converted once it is 0 again.
    group->m_InVectorList = 1;
    EXPECT_EQ(ConvertSelectedObjects(fixture.document, ElementTarget::kVectorFill, replace), 0);
    EXPECT_EQ(fixture.document.GetDesignCount(), 1) << "a conversion of nothing leaves no empty design behind";
    EXPECT_EQ(fixture.document.GetCurrentDesign(), &fixture.Design());
    group->m_InVectorList = 0;
    EXPECT_EQ(ConvertSelectedObjects(fixture.document, ElementTarget::kVectorFill, replace), 1);
}

TEST(ChangeElementType, AReplacedObjectLeavesItsSelectionGroup)
{
    WalkDocument fixture;
    fixture.Select({0, 2});
    // The number stands for the group from here on, and its member list is looked up again after
    // the conversion. A negative number would mean that no group was made.
    const int number = fixture.document.SelGroups().GroupObjects(fixture.document.Selection());
    ASSERT_GE(number, 0);
    fixture.Select({0});
    ConvertOptions replace;
    ASSERT_EQ(ConvertSelectedObjects(fixture.document, ElementTarget::kSingleLineCentre, replace), 1);
    const OutlineList* members = fixture.document.SelGroups().FindList(number);
    ASSERT_NE(members, nullptr);
    // The replaced walk is gone from the group and the single line made from it has not been taken
    // in, so only the other walk remains.
    EXPECT_EQ(*members, (OutlineList{fixture.Design().GetChild(2)}));
}

} // namespace
} // namespace corvantia::testing

namespace corvantia::testing {
namespace {

/// The fixture alphabet at hand for letterings made in documents of their own.
class LetteringToConvert : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterDocumentFixtures();
        // The alphabet is written after the map has been set up on its folder and before a
        // lettering asks for it. If the writing fails, the test stops here without setting the
        // letter source.
        ASSERT_TRUE(WriteFixtureAlphabet(alphabets.Path() / "Fixture.ofa", CPrjDefaults()));
        SetCurrentLetterSource(&letters);
    }
    // The current letter source is a plain pointer shared beyond this class. It is cleared here,
    // before the members are destroyed, so that it does not outlive the object it points to.
    void TearDown() override { SetCurrentLetterSource(nullptr); }

    /// A new design of the document holding the lettering of the text, 200 high, selected.
    static CLettering& AddLettering(COru4Doc& document, const char* alphabet, int kind, const std::u16string& text)
    {
        document.InsertDesign(true);
        auto lettering = std::make_unique<CLettering>(&document.GetNewObjectDefaults());
        // Alphabet, height and text are set while the layout is locked, and stitches are made only
        // after it is unlocked, from letters laid out with all three.
        lettering->LockLayout(true);
        CAlphabetIdentifier identifier;
        identifier.AlphabetName = alphabet;
        identifier.AlphabetType = kind;
        lettering->SetAlphabet(identifier, false);
        lettering->SetHeight(200.0);
        lettering->SetText(text);
        lettering->LockLayout(false);
        lettering->GenerateStitches(1);
        // The reference is taken before the pointer is moved. The design then owns the lettering
        // at the same address, so the reference stays good until the lettering is replaced.
        CLettering& added = *lettering;
        document.GetCurrentDesign()->AddChild(std::move(lettering));
        document.Selection() = {&added};
        return added;
    }
    // Gives the object's rectangle with its edges put in order, so that the sides can be compared
    // one by one before and after a conversion.
    static CRect2D Bounds(COutlines& object)
    {
        CRect2D rect;
        EXPECT_TRUE(object.GetBoundingRect(rect, 0));
        return Normalized(rect);
    }

    // The order of these three members matters: the map is built on the folder and the letter
    // source on the map. They are destroyed in the opposite order.
    TempFolder alphabets;
    CAlphabetMap map{alphabets.Path()};
    CAlphabetLetterSource letters{map};
};

// The letters' objects become objects of the kind asked for, in sewing order and in the lettering's place: all of
// them, even while one letter is picked. A short run between the parts of a letter stays a run rather than become a
// fill that sews nothing. Undo brings the lettering back.
TEST_F(LetteringToConvert, ALetteringBecomesTheObjectsOfItsLettersInTheKindAskedFor)
{
    struct Case {
        const char* alphabet;
        int kind;
        int target;
        int expected;
        /// How far the results may reach beyond the letters: a single line has its width on either side.
        double margin;
    };
    for (const Case& c :
        {Case{"Fixture", CAlphabetMap::ofaType, ElementTarget::kWalkNormal, ObjectTypeCode::kWalk, 1.0},
            Case{"Fixture", CAlphabetMap::ofaType, ElementTarget::kSingleLineCentre, ObjectTypeCode::kSingleLineColumn,
                40.0},
            Case{"DejaVu Sans", CAlphabetMap::trueTypeType, ElementTarget::kComplexFill, ObjectTypeCode::kOutlineGroup,
                5.0}}) {
        SCOPED_TRACE(c.alphabet);
        COru4Doc document;
        CLettering& lettering = AddLettering(document, c.alphabet, c.kind, u"ADE");
        // The letters' objects are counted before the conversion, because the lettering that makes
        // them is gone from the design afterwards.
        OutlineList sewn;
        lettering.GetLetterObjects(sewn);
        // The short runs between the parts of a font's letter may stay runs; every other object changes kind.
        const auto others = std::count_if(sewn.begin(), sewn.end(),
            [](const COutlines* object) { return object->ObjectType() != ObjectTypeCode::kWalk; });
        std::vector<CLetter*> picked;
        lettering.GetLetters(picked);
        // Picks the D of "ADE", which must not narrow the conversion down to that letter.
        picked[1]->SetSelected(true);
        // This is the last use of the lettering: the conversion below replaces it, so its bounds
        // are kept by value.
        const CRect2D before = Bounds(lettering);

        ConvertOptions replace;
        // One lettering was converted, so the count is 1, however many objects its letters give.
        ASSERT_EQ(ConvertSelectedObjects(document, c.target, replace), 1);
        const CDesign& design = *document.GetDesign(0);
        ASSERT_EQ(design.Children().size(), sewn.size()) << "one object for each of the letters' objects";
        EXPECT_EQ(document.Selection().size(), sewn.size());
        RectUnion after;
        long changed = 0;
        for (const auto& child : design.Children()) {
            EXPECT_GT(child->GetStitchCount(), 0);
            after.Add(Bounds(*child));
            // An object that did not change kind must be a walk. Other leftovers fail here,
            // whatever their number.
            if (child->ObjectType() == c.expected)
                ++changed;
            else
                EXPECT_EQ(child->ObjectType(), ObjectTypeCode::kWalk);
        }
        // For fills, at least the objects that were not short runs must have changed. For the
        // other two targets the count must reach the full number of the letters' objects.
        EXPECT_GE(changed, c.target == ElementTarget::kComplexFill ? others : static_cast<long>(sewn.size()));
        EXPECT_NEAR(after.Get().left, before.left, c.margin) << "the objects stand where the letters stood";
        EXPECT_NEAR(after.Get().right, before.right, c.margin);
        EXPECT_NEAR(after.Get().top, before.top, c.margin);
        EXPECT_NEAR(after.Get().bottom, before.bottom, c.margin);

        // A single undo removes the many results and puts the one lettering back.
        document.Undo();
        ASSERT_EQ(document.GetDesign(0)->Children().size(), 1u);
        EXPECT_EQ(document.GetDesign(0)->GetChild(0)->ObjectType(), ObjectTypeCode::kLettering);
    }
}

} // namespace
} // namespace corvantia::testing
