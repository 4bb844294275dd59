#include "DocumentFixtures.h"

#include "document/ConvertObjects.h"
#include "document/Undo.h"
#include "objects/columns/Column.h"
#include "objects/columns/Singleline.h"
#include "objects/core/ObjectTypes.h"
#include "objects/fills/FillOutline.h"
#include "objects/fills/OutlineGroup.h"
#include "objects/runs/Walk.h"
#include "objects/vectors/VectorFill.h"
#include "stitches/points/PointKinds.h"
#include "styles/PrjDefaults.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace corvantia::testing {
namespace {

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
    CDesign& Design(int index = 0) { return *document.GetDesign(index); }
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
    constexpr int kWalks = ObjectTypeCode::kWalk;
    constexpr int kVectors = ObjectTypeCode::kVectorFill | ObjectTypeCode::kVectorLine;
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
        std::vector<COutlines*> offered{trim};
        EXPECT_EQ(f.document.GetConvertibleSelection(&offered), c.kind) << c.selected.size();
        EXPECT_EQ(offered, expected);
        EXPECT_EQ(f.document.GetConvertibleSelection(nullptr), c.kind);
    }
}

TEST(ChangeElementType, ReplacingTurnsAClosedWalkIntoAFillInItsPlaceAsOneUndoStep)
{
    WalkDocument fixture;
    COru4Doc& document = fixture.document;
    fixture.Select({1});
    ConvertOptions replace;
    EXPECT_EQ(ConvertSelectedObjects(document, ElementTarget::kComplexFill, replace), 1);
    EXPECT_EQ(fixture.Types(),
        (std::vector<int>{ObjectTypeCode::kWalk, ObjectTypeCode::kOutlineGroup, ObjectTypeCode::kWalk}));
    COutlines* fill = fixture.Design().GetChild(1);
    EXPECT_EQ(document.Selection(), (std::vector<COutlines*>{fill}));
    EXPECT_EQ(fill->GetColorInfo(0)->m_nColor, kBlue) << "the result takes the source's colour";
    EXPECT_FALSE(fill->Stitches().empty()) << "and is stitched";
    EXPECT_EQ(document.GetEditMode(), 1);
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
    add.keepSources = true;
    ASSERT_EQ(ConvertSelectedObjects(document, ElementTarget::kWalkNormal, add), 1);
    ASSERT_EQ(fixture.Design().Children().size(), 4u);
    COutlines* source = fixture.Design().GetChild(0);
    COutlines* result = fixture.Design().GetChild(1);
    EXPECT_EQ(document.Selection(), (std::vector<COutlines*>{result})) << "the result comes right after its source";
    EXPECT_EQ(result->GetEntryPointPtr()->GetPoint(), source->GetExitPointPtr()->GetPoint());
}

TEST(ChangeElementType, VectorResultsGoToAVectorDesignAndWalksKeepTheirKindAsTheWalkTypeChanges)
{
    WalkDocument fixture;
    COru4Doc& document = fixture.document;
    fixture.Select({2});
    ConvertOptions replace;
    ASSERT_EQ(ConvertSelectedObjects(document, ElementTarget::kVectorLine, replace), 1);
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
    EXPECT_EQ(ConvertSelectedObjects(document, ElementTarget::kWalkNormal, replace), 2);
    for (const auto& child : fixture.Design().Children())
        EXPECT_EQ(dynamic_cast<CWalk&>(*child).GetWalkType(), WalkKind::kBean);
    fixture.Select({0});
    const int steps = document.GetUndoCount();
    EXPECT_EQ(ConvertSelectedObjects(document, ElementTarget::kColumn1, replace), 0);
    EXPECT_EQ(fixture.Types(0), (std::vector<int>{ObjectTypeCode::kWalk, ObjectTypeCode::kWalk}));
    EXPECT_EQ(document.GetUndoCount(), steps + 1);
}

TEST(ChangeElementType, ColumnsChangeKindKeepingTheirRailsWhenTheyPairUp)
{
    RegisterDocumentFixtures();
    COru4Doc document;
    auto design = std::make_unique<CDesign>(0);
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
    EXPECT_EQ(ConvertSelectedObjects(document, ElementTarget::kColumn1, replace), 1);
    CDesign& result = *document.GetDesign(0);
    ASSERT_EQ(result.Children().size(), 2u);
    auto* pairColumn = dynamic_cast<CColumn1*>(result.GetChild(0));
    ASSERT_NE(pairColumn, nullptr);
    EXPECT_EQ(pairColumn->m_rail2Points.size(), 3u);
    EXPECT_FALSE(pairColumn->Stitches().empty());
    EXPECT_NE(dynamic_cast<CColumn2*>(result.GetChild(1)), nullptr) << "rails that do not pair up stay two rails";

    // An open column becomes one fill outline round its rails, with a direction line across each end.
    document.Selection() = {result.GetChild(0)};
    EXPECT_EQ(ConvertSelectedObjects(document, ElementTarget::kComplexFill, replace), 1);
    auto* fill = dynamic_cast<COutlineGroup*>(document.GetDesign(0)->GetChild(0));
    ASSERT_NE(fill, nullptr);
    int outlines = 0;
    for (const auto& child : fill->Children())
        outlines += dynamic_cast<CCmplxFillOutline*>(child.get()) ? 1 : 0;
    EXPECT_EQ(outlines, 1);
    EXPECT_EQ(fill->DirectionList().size(), 2u);
    EXPECT_FALSE(fill->Stitches().empty());
    // Every stitch lies inside the column's outline.
    for (const CExpandedPoint& stitch : fill->Stitches()) {
        const CPoint2D at = stitch.GetPoint2D();
        EXPECT_TRUE(at.x > -1.0 && at.x < 401.0 && at.y > -1.0 && at.y < 61.0) << at.x << "," << at.y;
    }
    if (const char* folder = std::getenv("CORVANTIA_RENDER_DIR")) {
        document.Selection() = {document.GetDesign(0)->GetChild(1)};
        document.DeleteSelection();
        document.SaveDesignImage(std::filesystem::path(folder) / "column-to-fill.png");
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
    EXPECT_EQ(ConvertSelectedObjects(document, ElementTarget::kVectorFill, replace), 1);
    ASSERT_EQ(document.GetDesignCount(), 2);
    CDesign& vectors = *document.GetCurrentDesign();
    ASSERT_EQ(vectors.GetDesignType(), DesignType::Vector);
    ASSERT_EQ(vectors.Children().size(), 1u);
    EXPECT_EQ(vectors.GetChild(0)->ObjectType(), ObjectTypeCode::kVectorFill);
    CRect2D bounds;
    ASSERT_TRUE(vectors.GetChild(0)->GetBoundingRect(bounds, 0));
    EXPECT_NEAR(bounds.left, 0.0, 1e-6);
    EXPECT_NEAR(bounds.right, 400.0, 1e-6);

    CDesign& remaining = *document.GetDesign(&vectors == document.GetDesign(0) ? 1 : 0);
    ASSERT_EQ(remaining.Children().size(), 1u);
    document.Selection() = {remaining.GetChild(0)};
    EXPECT_EQ(ConvertSelectedObjects(document, ElementTarget::kVectorLine, replace), 1);
    EXPECT_EQ(vectors.Children().size(), 2u);
    EXPECT_EQ(vectors.GetChild(1)->ObjectType(), ObjectTypeCode::kVectorLine);
    EXPECT_TRUE(remaining.Children().empty());
}

} // namespace
} // namespace corvantia::testing
