/*
 * Checks that plain expanded stitches are turned back into the walks and columns they sew, both as
 * a command on an open document and during a batch export. The stitches come from real objects:
 * WalkAndColumnStitches generates a walk and a column and keeps nothing but their stitches, which
 * ImportStitchList then brings in as one object. The first test converts the selection and
 * compares kinds, colour, extent and undo. The second exports two designs and reads the written
 * file again to see which one was converted.
 */
#include "DocumentFixtures.h"

#include "document/MachineExport.h"
#include "objects/columns/Column.h"
#include "objects/core/ObjectTypes.h"
#include "objects/core/design/Design.h"
#include "objects/runs/Walk.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace corvantia::testing {
namespace {

/// The stitches of a walk of three sides and, after it, of a satin column 60 mm long and 8 mm wide, as a machine
/// file brings them in.
std::vector<CExpandedPoint> WalkAndColumnStitches()
{
    auto design = std::make_unique<CDesign>(0);
    auto walk = std::make_unique<CWalk>();
    // Ten units make a millimetre, so the column's 600 by 80 is the stated 60 mm by 8 mm. The walk
    // lies between y -300 and -100, clear of the column, which starts at y 0.
    for (const CPoint2D& p : {CPoint2D(0, -300), CPoint2D(300, -300), CPoint2D(300, -100), CPoint2D(0, -100)})
        walk->m_mainPoints.Append(p, PointKind::Corner);
    walk->CalcWireframeAt({}, 4);
    walk->GenerateStitches(1);
    design->AddChild(std::move(walk));
    auto column = std::make_unique<CColumn2>(nullptr);
    column->Rail1Points().Append({0, 0}, PointKind::Corner);
    column->Rail1Points().Append({600, 0}, PointKind::Corner);
    column->Rail2Points().Append({0, 80}, PointKind::Corner);
    column->Rail2Points().Append({600, 80}, PointKind::Corner);
    column->CalcWireframeAt({}, 4);
    column->GenerateStitches(1);
    design->AddChild(std::move(column));
    // The stitches are copied out because the design and its objects end with this function. A
    // caller gets no trace of which object a stitch came from.
    std::vector<CExpandedPoint> stitches;
    design->AppendStitches(stitches);
    return stitches;
}

CRect2D NeedleExtent(const std::vector<CExpandedPoint>& stitches)
{
    // The limits start inside out, left at 1e9 and right at -1e9, so that the first needle point
    // sets all four. Without any needle point the rectangle stays inside out.
    CRect2D extent(1e9, -1e9, -1e9, 1e9);
    for (const CExpandedPoint& stitch : stitches) {
        // Other codes, such as jumps and trims, are left out: the converted objects may travel
        // differently between the same needle points.
        if (stitch.GetFunctionCode() != ExpandedFunction::Stitch)
            continue;
        const CPoint2D p = stitch.GetPoint2D();
        extent.left = std::min(extent.left, p.x);
        extent.right = std::max(extent.right, p.x);
        extent.bottom = std::min(extent.bottom, p.y);
        extent.top = std::max(extent.top, p.y);
    }
    return extent;
}

TEST(StitchesToObjects, ExpandedStitchesBecomeTheRunsAndColumnsTheySewAsOneUndoStep)
{
    RegisterDocumentFixtures();
    RecordingPrompts prompts;
    COru4Doc document(&prompts);
    const std::vector<CExpandedPoint> stitches = WalkAndColumnStitches();
    ASSERT_TRUE(document.ImportStitchList(stitches));
    CDesign* design = document.GetDesign(0);
    ASSERT_EQ(design->GetChildCount(), 1);
    COutlines* imported = design->GetChild(0);
    // The colour is given to the imported object before the conversion so that the new objects can
    // be seen to take it over.
    const CColorInfo blue = Colour(kBlue);
    imported->SetColorInfo(&blue, -1);
    document.Selection() = {imported};
    // Taken after the colour and the selection are set, so that undoing the conversion alone has
    // to lead back to exactly this state.
    const auto before = Snapshot(document);
    const int steps = document.GetUndoCount();

    ASSERT_TRUE(document.ConvertExpandedToWireframe());
    EXPECT_FALSE(document.HasExpStitch());
    EXPECT_TRUE(document.Selection().empty()) << "the replaced object is gone";
    EXPECT_EQ(document.GetUndoCount(), steps + 1);
    // Fetched again, because the pointers from before the conversion need not outlive it; the
    // imported object itself has been replaced.
    design = document.GetDesign(0);
    std::vector<int> kinds;
    for (const auto& child : design->Children()) {
        kinds.push_back(child->ObjectType());
        EXPECT_GT(child->GetStitchCount(), 0) << std::hex << child->ObjectType();
        EXPECT_EQ(child->GetColorInfoCopy().m_nColor, kBlue);
    }
    EXPECT_NE(std::find(kinds.begin(), kinds.end(), ObjectTypeCode::kWalk), kinds.end());
    // Either kind of column is accepted, since the stitches alone do not say which one made them.
    EXPECT_TRUE(std::any_of(kinds.begin(), kinds.end(), [](int kind) {
        return kind == ObjectTypeCode::kColumnMatched || kind == ObjectTypeCode::kColumnFree;
    })) << "the satin column";

    // The objects sew where the stitches were.
    std::vector<CExpandedPoint> sewn;
    design->AppendStitches(sewn);
    const CRect2D was = NeedleExtent(stitches);
    const CRect2D now = NeedleExtent(sewn);
    // Ten units are 1 mm: the new objects generate their own stitches, which need not fall on the
    // old points.
    constexpr double kTolerance = 10;
    EXPECT_NEAR(now.left, was.left, kTolerance);
    EXPECT_NEAR(now.right, was.right, kTolerance);
    EXPECT_NEAR(now.bottom, was.bottom, kTolerance);
    EXPECT_NEAR(now.top, was.top, kTolerance);

    document.Undo();
    EXPECT_EQ(Snapshot(document), before);
    document.Redo();
    EXPECT_FALSE(document.HasExpStitch());

    // With no expanded stitches left there is nothing to convert and no step.
    const int after = document.GetUndoCount();
    // Redo has just converted the stitches again, so the command finds nothing to do. It must
    // report that and leave the undo count alone.
    EXPECT_FALSE(document.ConvertExpandedToWireframe());
    EXPECT_EQ(document.GetUndoCount(), after);
}

// A colour change or trim inside the stitches would be lost with them: such an object stays as it is, while the
// batch conversion's wireframe option writes the others as the objects they sew.
TEST(StitchesToObjects, StitchesHoldingAColourChangeStayWhileTheBatchWritesTheOthersAsObjects)
{
    RegisterDocumentFixtures();
    RecordingPrompts prompts;
    COru4Doc document(&prompts);
    auto design = std::make_unique<CDesign>(0);
    auto changing = std::make_unique<CExpStitch>();
    // A zigzag in steps of 10 from x 0 to 290, with y changing between 0 and 30. The colour change
    // and one more stitch follow, so the change lies inside the stitches and not at their end.
    for (int i = 0; i < 30; ++i)
        changing->m_stitches.emplace_back(ExpandedFunction::Stitch, CPoint2D(i * 10.0, (i % 2) * 30.0));
    changing->m_stitches.emplace_back(ExpandedFunction::ColorChange, CPoint2D(290.0, 0.0));
    changing->m_stitches.emplace_back(ExpandedFunction::Stitch, CPoint2D(290.0, 50.0));
    // Copied before the object moves into the design, to compare with what is read back from the
    // file.
    const StitchArray held = changing->m_stitches;
    design->AddChild(std::move(changing));
    // Inserted first, so this design has index 0 and the imported stitches become design 1. The
    // checks on the written file rely on that order.
    document.InsertDesign(false, std::move(design));
    ASSERT_TRUE(document.ImportStitchList(WalkAndColumnStitches()));

    const TempFolder folder;
    // The source path supplies the name of the output: Rose.dst is written as Rose.ziv in the
    // temporary folder.
    ASSERT_TRUE(
        ExportConvertedDesign(document, "/in/Rose.dst", folder.Path().string(), ExportCode::Native, true, nullptr));
    CZIVDesignDocument written;
    ASSERT_TRUE(written.LoadDesignFile(folder.Path() / "Rose.ziv"));
    ASSERT_EQ(written.GetDesignCount(), 2);
    ASSERT_EQ(written.GetDesign(0)->GetChildCount(), 1);
    const auto* kept = dynamic_cast<const CExpStitch*>(written.GetDesign(0)->GetChild(0));
    ASSERT_NE(kept, nullptr);
    ASSERT_EQ(kept->m_stitches.size(), held.size());
    for (std::size_t i = 0; i < held.size(); ++i) {
        EXPECT_EQ(kept->m_stitches[i].GetFunctionCode(), held[i].GetFunctionCode()) << i;
        EXPECT_EQ(kept->m_stitches[i].GetPoint(), held[i].GetPoint()) << i;
    }
    const CDesign& converted = *written.GetDesign(1);
    // The walk and the column give at least two objects. More are allowed, as the conversion may
    // split the stitches further.
    EXPECT_GE(converted.GetChildCount(), 2);
    for (const auto& child : converted.Children())
        EXPECT_EQ(dynamic_cast<const CExpStitch*>(child.get()), nullptr);
}

} // namespace
} // namespace corvantia::testing
