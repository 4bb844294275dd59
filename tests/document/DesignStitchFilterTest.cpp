/*
 * Runs the stitch filter on a document holding two stitch objects of the same shape, first with
 * one selected and then with none. Stitch counts show which object was filtered, and the undo
 * count shows that each run is a single step.
 */
#include "document/DocumentFixtures.h"
#include "document/Oru4Doc.h"
#include "objects/core/ExpStitch.h"
#include "objects/core/design/Design.h"
#include "platform/host/Prompts.h"
#include "stitches/expanded/ExpandedPoint.h"

#include <gtest/gtest.h>

namespace corvantia {
namespace {

// The design takes ownership; the returned pointer is a borrowed one, for selecting the object and
// reading its stitches later.
CExpStitch* AddStitchObject(CDesign& design, std::initializer_list<IntPoint> points)
{
    auto object = std::make_unique<CExpStitch>();
    for (const IntPoint& p : points) {
        CExpandedPoint record;
        record.SetPoint(p);
        object->Stitches().push_back(record);
    }
    CExpStitch* added = object.get();
    design.AddChild(std::move(object));
    return added;
}

TEST(DesignStitchFilter, FiltersTheSelectedObjectsOrAllInOneUndoStep)
{
    testing::RegisterDocumentFixtures();
    RecordingPrompts prompts;
    COru4Doc document(&prompts);
    EXPECT_FALSE(document.FilterDesignStitches()) << "a design without stitch objects";

    auto design = std::make_unique<CDesign>(0);
    // A stitch longer than the longest one allowed (12.7 mm) is split by jump steps.
    CExpStitch* first = AddStitchObject(*design, {{0, 0}, {50, 0}, {400, 0}, {450, 0}});
    CExpStitch* second = AddStitchObject(*design, {{0, 100}, {50, 100}, {400, 100}, {450, 100}});
    document.InsertDesign(false, std::move(design));
    // Taken after the insertion, like the undo count below, so that the comparisons measure the
    // filter alone.
    const std::size_t before = first->Stitches().size();
    const int steps = document.GetUndoCount();

    document.Selection() = {second};
    ASSERT_TRUE(document.FilterDesignStitches());
    EXPECT_EQ(first->Stitches().size(), before) << "only the selected object is filtered";
    EXPECT_GT(second->Stitches().size(), before);
    EXPECT_EQ(document.GetUndoCount(), steps + 1);

    // With nothing selected the filter still runs, and it adds an undo step of its own.
    document.Selection().clear();
    ASSERT_TRUE(document.FilterDesignStitches());
    EXPECT_EQ(document.GetUndoCount(), steps + 2);
    // Takes back the second run; the stitch count is then read through the document instead of the
    // older pointer.
    document.Undo();
    const CDesign* restored = document.GetDesign(document.GetDesignCount() - 1);
    ASSERT_EQ(restored->GetChildCount(), 2);
    EXPECT_EQ(dynamic_cast<const CExpStitch*>(restored->GetChild(0))->Stitches().size(), before);
}

} // namespace
} // namespace corvantia
