/*
 * Sends small designs through an Illustrator export, edits the exported text and reads it back,
 * checking that the edit lands in the objects already in the open design. The builder functions
 * make a run, a fill and a column, each with settings that differ enough to be recognised
 * afterwards. The fixture holds the design, the loose artwork and the merge request, so Export,
 * the edit and Import have to follow one another within a test. Import offers the design's
 * children as candidates, lets the merge take what it can and rebuilds what is left over.
 */
#include "artwork/vector/EmbroideryRestore.h"
#include "artwork/vector/IllustratorExport.h"
#include "artwork/vector/IllustratorImport.h"
#include "artwork/vector/VectorConversion.h"
#include "colors/Oru4Palette.h"
#include "generator/params/ObjectTypeCodes.h"
#include "geometry/points/PointKinds.h"
#include "geometry/points/Rect2D.h"
#include "objects/columns/Column.h"
#include "objects/core/KindRegistry.h"
#include "objects/core/design/Design.h"
#include "objects/fills/FillOutline.h"
#include "objects/fills/OutlineGroup.h"
#include "objects/runs/Walk.h"
#include "objects/vectors/VectorFill.h"
#include "platform/serial/File.h"
#include "styles/PrjDefaults.h"
#include "support/EditedArtwork.h"

#include <gtest/gtest.h>

#include <string>

namespace corvantia {
namespace {

using testing::EditExportedObject;
using testing::Shift;

// One instance serves the objects and the import alike. Being a function-local static, it is built
// on first use and outlives the tests, so the address handed out stays valid.
const CPrjDefaults& Defaults()
{
    static const CPrjDefaults defaults;
    return defaults;
}

std::unique_ptr<CWalk> Walk()
{
    auto walk = std::make_unique<CWalk>(&Defaults());
    for (const CPoint2D& p : {CPoint2D(0, 0), CPoint2D(120, 10), CPoint2D(240, -30)})
        walk->MainPoints().Append(p, PointKind::Corner);
    // The length of 27 is looked for again after the merge, to show that the object kept its
    // settings and took over new points alone.
    walk->StitchParam().m_dStitchLength = 27;
    walk->CalcWireframeAt({}, 4);
    walk->SetDefaultEntryExit(0);
    return walk;
}

// Builds a rectangle 300 wide and 200 high, with entry and exit placed 10 units inside two
// opposite corners. It lies at y 500 to 700, clear of the run from Walk, which stays between -30
// and 10.
std::unique_ptr<COutlineGroup> Fill()
{
    auto group = std::make_unique<COutlineGroup>(&Defaults());
    group->AddFillOutline({{0, 500}, {300, 500}, {300, 700}, {0, 700}});
    group->StitchParam().m_dDensity = 4.5;
    group->GetEntryPointPtr()->SetPoint({10, 510});
    group->GetExitPointPtr()->SetPoint({290, 690});
    group->CalcWireframeAt({}, 4);
    return group;
}

// Builds a column from two rails given point by point. The callers pass rails of equal length, so
// that point i of the first rail pairs with point i of the second.
std::unique_ptr<CColumn1> Column(const std::vector<CPoint2D>& first, const std::vector<CPoint2D>& second)
{
    auto column = std::make_unique<CColumn1>(&Defaults());
    for (const CPoint2D& p : first)
        column->Rail1Points().Append(p, PointKind::Corner);
    for (const CPoint2D& p : second)
        column->Rail2Points().Append(p, PointKind::Corner);
    column->StitchParam().m_dDensity = 4.0;
    column->CalcWireframeAt({}, 4);
    column->SetDefaultEntryExit(0);
    return column;
}

std::vector<CPoint2D> PositionsOf(const DigitizePointList& list)
{
    std::vector<CPoint2D> positions;
    for (const DigitizePoint* point : list)
        positions.push_back(point->GetPoint());
    return positions;
}

// Compares point lists within 0.05 units, since the coordinates have passed through decimal text.
// The size check guards the indexing below it. A failed ASSERT leaves this helper but not the test
// that called it, so the test runs on.
void ExpectNear(const std::vector<CPoint2D>& actual, const std::vector<CPoint2D>& expected)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i) {
        EXPECT_NEAR(actual[i].x, expected[i].x, 0.05) << i;
        EXPECT_NEAR(actual[i].y, expected[i].y, 0.05) << i;
    }
}

class OutlineMergeTest : public ::testing::Test {
protected:
    void SetUp() override { RegisterDesignCoreClasses(); }

    std::string Export()
    {
        CMemFile file;
        // EXPECT is used because ASSERT returns without a value, which a function returning a
        // string does not allow.
        EXPECT_TRUE(WriteIllustratorFile({&m_design}, m_palette, file, {}));
        return std::string(file.Bytes().begin(), file.Bytes().end());
    }

    /// Imports the artwork with the user's answer to the merge question; answers the objects rebuilt beside.
    std::vector<std::unique_ptr<COutlines>> Import(const std::string& text, bool merge)
    {
        IllustratorReadOptions options;
        options.defaults = &Defaults();
        CVectorConversion context;
        const std::span bytes(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
        EXPECT_EQ(ReadIllustratorFile(context, bytes, options, &m_artwork, nullptr), kIllustratorRead);
        // Starts from an empty request, so that candidates and results of an earlier import do not
        // carry over. The question counter is left alone and would add up over several imports.
        m_merge = {};
        for (const auto& child : m_design.Children())
            m_merge.candidates.push_back(child.get());
        // The answer is captured by value because the callback is stored in the fixture and
        // outlives this call's parameter.
        m_merge.confirm = [this, merge] {
            ++m_questions;
            return merge;
        };
        // Merge has to come before Rebuild: what finds its object in the design must be gone
        // before the remainder is made into new objects. The tests look at m_artwork afterwards to
        // see which art was left unclaimed.
        RecordedArtwork recorded(m_artwork);
        recorded.Merge(m_merge);
        return recorded.Rebuild(Defaults());
    }

    COutlines& Child(int index) { return *m_design.GetChild(index); }

    CDesign m_design;
    COru4Palette m_palette;
    std::vector<std::unique_ptr<COutlines>> m_artwork;
    OutlineMerge m_merge;
    int m_questions = 0;
};

TEST_F(OutlineMergeTest, MovedAndReshapedObjectsTakeTheirEditedOutlinesInPlace)
{
    m_design.AddChild(Walk());
    m_design.AddChild(Fill());
    // The ends are copied before the import, because the merge changes this same object in place.
    const CPoint2D entry = Child(0).GetEntryPointPtr()->GetPoint();
    const CPoint2D exit = Child(0).GetExitPointPtr()->GetPoint();
    // The second edit works on the text returned by the first, so one import sees both changes.
    std::string text = EditExportedObject(Export(), 0, Shift(100, 50));
    // The fill's top right corner is pulled out.
    text = EditExportedObject(
        text, 1, [](const CPoint2D& p) { return p.x > 250 && p.y > 650 ? CPoint2D(p.x + 80, p.y + 40) : p; });
    const auto rebuilt = Import(text, true);

    EXPECT_EQ(m_questions, 1);
    // Nothing merged comes back a second time, as a new object or as art.
    EXPECT_TRUE(rebuilt.empty());
    EXPECT_TRUE(m_artwork.empty());
    ASSERT_EQ(m_merge.merged.size(), 2u);
    ASSERT_EQ(m_design.GetChildCount(), 2);
    COutlines& walk = Child(0);
    // Each corner moved by (100, 50): the middle one goes from (120, 10) to (220, 60).
    ExpectNear(PositionsOf(walk.MainPoints()), {{100, 50}, {220, 60}, {340, 20}});
    EXPECT_DOUBLE_EQ(walk.StitchParam().m_dStitchLength, 27);
    // The run's ends stay at its ends.
    EXPECT_NEAR(walk.GetEntryPointPtr()->GetPoint().x, entry.x + 100, 0.05);
    EXPECT_NEAR(walk.GetExitPointPtr()->GetPoint().x, exit.x + 100, 0.05);
    EXPECT_GT(walk.GetStitchCount(), 0);

    auto& fill = static_cast<COutlineGroup&>(Child(1));
    EXPECT_DOUBLE_EQ(fill.StitchParam().m_dDensity, 4.5);
    CRect2D bounds;
    ASSERT_TRUE(fill.GetBoundingRect(bounds, 0));
    // Of the four corners the edit moves just (300, 700), to (380, 740), which sets the new
    // extremes. Taking the larger of each pair of sides keeps the check independent of which side
    // the rectangle stores first.
    EXPECT_NEAR(std::max(bounds.left, bounds.right), 380, 0.5);
    EXPECT_NEAR(std::max(bounds.top, bounds.bottom), 740, 0.5);
    // One child means that the edited outline replaced the old one and was not added beside it.
    EXPECT_EQ(fill.GetChildCount(), 1);
    EXPECT_GT(fill.GetStitchCount(), 0);
}

// The shape has both a fill and a pen of another colour, so its one contour could return as two
// paintings. The shift by (-50, 70) puts the left side at -50 and the upper one at 100 + 70 = 170.
TEST_F(OutlineMergeTest, VectorArtMovesToo)
{
    auto shape = std::make_unique<CVectorFill>(&Defaults());
    shape->SetContours({{{{0, 0}}, {{200, 0}}, {{200, 100}}, {{0, 100}}}});
    shape->SetFillColor(0xFF0000);
    shape->SetLineColor(0x0000FF);
    m_design.AddChild(std::move(shape));
    const auto rebuilt = Import(EditExportedObject(Export(), 0, Shift(-50, 70)), true);
    EXPECT_TRUE(rebuilt.empty());
    EXPECT_TRUE(m_artwork.empty());
    ASSERT_EQ(m_merge.merged.size(), 1u);
    CRect2D bounds;
    ASSERT_TRUE(Child(0).GetBoundingRect(bounds, 0));
    // A vector fill's box is kept in whole units.
    EXPECT_NEAR(std::min(bounds.left, bounds.right), -50, 1.0);
    EXPECT_NEAR(std::max(bounds.top, bounds.bottom), 170, 1.0);
    // Its outline pen does not bring the contour back twice.
    auto& fill = static_cast<CVectorFill&>(Child(0));
    ASSERT_EQ(fill.SubOutlines().size(), 1u);
    EXPECT_EQ(fill.SubOutlines()[0]->MainPoints().size(), 4u);
}

// The user is still asked once, but answers no. The candidate then keeps its points, and the moved
// run arrives as a separate object starting at 0 + 100.
TEST_F(OutlineMergeTest, AddingToANewDesignLeavesTheOpenDesignAsItWas)
{
    m_design.AddChild(Walk());
    const auto rebuilt = Import(EditExportedObject(Export(), 0, Shift(100, 50)), false);
    EXPECT_EQ(m_questions, 1);
    EXPECT_TRUE(m_merge.merged.empty());
    ExpectNear(PositionsOf(Child(0).MainPoints()), {{0, 0}, {120, 10}, {240, -30}});
    ASSERT_EQ(rebuilt.size(), 1u);
    EXPECT_NEAR(rebuilt[0]->MainPoints()[0]->GetPoint().x, 100, 0.05);
}

TEST_F(OutlineMergeTest, AFoldedColumnComesBackAsOneColumnWhoseRailsJoinItsPieces)
{
    // Folds at its second and third pairs: exported as three outlines sharing one record.
    m_design.AddChild(Column({{0, 0}, {200, 0}, {0, 100}, {200, 100}}, {{0, 40}, {200, 40}, {0, 140}, {200, 140}}));
    const auto rebuilt = Import(EditExportedObject(Export(), 0, Shift(30, 20)), true);
    EXPECT_TRUE(rebuilt.empty());
    EXPECT_TRUE(m_artwork.empty());
    ASSERT_EQ(m_design.GetChildCount(), 1);
    COutlines& column = Child(0);
    // The pieces meet at the shared pairs, and each of those must come back as one rail point,
    // giving four per rail and not six. The third point goes from (0, 100) to (30, 120).
    ExpectNear(PositionsOf(column.Rail1Points()), {{30, 20}, {230, 20}, {30, 120}, {230, 120}});
    ExpectNear(PositionsOf(column.Rail2Points()), {{30, 60}, {230, 60}, {30, 160}, {230, 160}});
    EXPECT_DOUBLE_EQ(column.StitchParam().m_dDensity, 4.0);
    EXPECT_GT(column.GetStitchCount(), 0);
}

TEST_F(OutlineMergeTest, AColumnWhoseRailsNoLongerPairStaysAsItWas)
{
    m_design.AddChild(Column({{0, 0}, {200, 0}, {400, 50}}, {{0, 60}, {200, 60}, {400, 110}}));
    std::string text = Export();
    // One more point on the first rail: the outline's first straight run is cut in two.
    const std::string from = "306.0000 396.0000 m";
    // The search has to succeed before the insertion, whose position is worked out from it.
    const std::size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos);
    // Inserting after the line break makes this the first segment after the starting point. The
    // step of 28.3465 points is 100 design units, halfway along the run from 0 to 200, so the
    // shape is unchanged while the first rail has four points against three.
    text.insert(text.find('\n', at) + 1, "334.3465 396.0000 L\r\n");
    const auto rebuilt = Import(text, true);
    EXPECT_TRUE(m_merge.merged.empty());
    EXPECT_TRUE(rebuilt.empty());
    ExpectNear(PositionsOf(Child(0).Rail1Points()), {{0, 0}, {200, 0}, {400, 50}});
    // The outline stays as art, its start marked.
    ASSERT_EQ(m_artwork.size(), 1u);
    std::vector<DigitizePoint*> points;
    m_artwork[0]->GetOutlinePoints(points);
    ASSERT_FALSE(points.empty());
    EXPECT_EQ(points.front()->GetType(), PointKind::OutlineStart);
}

} // namespace
} // namespace corvantia
