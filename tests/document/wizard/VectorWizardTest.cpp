#include "../DocumentFixtures.h"
#include "support/TempFolder.h"

#include "document/DesignCounters.h"
#include "document/Undo.h"
#include "document/wizard/VectorWizard.h"
#include "formats/dst/DstFile.h"
#include "formats/exp/ExpFile.h"
#include "objects/fills/FillClasses.h"
#include "objects/fills/OutlineGroup.h"
#include "styles/PrjDefaults.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>

namespace corvantia::testing {
namespace {

constexpr std::uint32_t kWhite = 0xFFFFFFFF;
constexpr std::uint32_t kRed = 0xFFE01010;
constexpr std::uint32_t kBlue = 0xFF1010E0;

/// A white picture, one design unit a pixel, with red squares at the left, in the middle and at the right, and
/// a blue bar under them.
CImage& AddThreeSquares(COru4Doc& document)
{
    Picture pixels(300, 120, kWhite);
    for (int left : {20, 130, 240})
        for (int y = 20; y < 60; ++y)
            for (int x = left; x < left + 40; ++x)
                pixels.SetPixel(x, y, kRed);
    for (int y = 80; y < 100; ++y)
        for (int x = 20; x < 280; ++x)
            pixels.SetPixel(x, y, kBlue);
    auto picture = std::make_unique<CImage>();
    picture->SetBitmap(std::move(pixels));
    return *document.AddPicture(std::move(picture));
}

double CentreX(COutlines& object)
{
    CRect2D rect;
    object.GetBoundingRect(rect, 0);
    return (rect.left + rect.right) / 2.0;
}

/// The design point over a picture pixel.
CPoint2D PointOnPixel(const CImage& picture, int x, int y)
{
    CRect2D rect;
    CAffineTransformation placement;
    picture.GetImageRect(rect, placement, false);
    const Picture* pixels = picture.GetDisplayPicture();
    CPoint2D point(rect.left + (x + 0.5) * (rect.right - rect.left) / pixels->Width(),
        rect.top + (y + 0.5) * (rect.bottom - rect.top) / pixels->Height());
    placement.TransformPoint(point);
    return point;
}

class VectorWizard : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterDocumentFixtures();
        RegisterFillClasses();
    }
    CVectorDigitizingWizard& Start()
    {
        EXPECT_TRUE(document.RunVectorWizard(true));
        return *document.GetVectorWizard();
    }
    /// The three red squares picked, committed and sequenced as they come: the wizard stands in the line step.
    CVectorDigitizingWizard& StartLineStep(std::vector<COutlines*>& run)
    {
        CImage& picture = AddThreeSquares(document);
        CVectorDigitizingWizard& wizard = Start();
        document.VectorWizardNext();
        EXPECT_TRUE(wizard.OnClick(PointOnPixel(picture, 25, 25), WizardTool::kEyedropper, 100, 0, true));
        document.VectorWizardNext();
        document.VectorWizardNext();
        EXPECT_EQ(wizard.GetStep(), WizardStep::kLines);
        CVectorDigitizingWizard::CollectColorRun(wizard.GetStitchDesign(), &run);
        std::sort(run.begin(), run.end(), [](COutlines* a, COutlines* b) { return CentreX(*a) < CentreX(*b); });
        return wizard;
    }
    /// A drawing imported as the document's artwork layer.
    CDesign& ImportArtwork(const char* drawing)
    {
        const auto path = folder.Path() / "Artwork.svg";
        std::ofstream(path) << drawing;
        EXPECT_TRUE(document.ImportFile(path));
        return *document.GetDesign(document.GetDesignCount() - 1);
    }
    TempFolder folder;
    COru4Doc document;
};

/// The fills of a run that follow a shared line of the line step.
int FollowersOf(const std::vector<COutlines*>& run)
{
    int count = 0;
    for (COutlines* object : run)
        if (auto* group = dynamic_cast<COutlineGroup*>(object))
            count += group->m_AuxDirectionLines.empty() ? 0 : 1;
    return count;
}

TEST_F(VectorWizard, APictureIsReducedAndAPickedColourBecomesOneFillAnArea)
{
    CImage& picture = AddThreeSquares(document);
    CVectorDigitizingWizard& wizard = Start();
    EXPECT_EQ(wizard.GetStep(), WizardStep::kReduceColours);
    EXPECT_EQ(wizard.GetColorCount(), 3);
    document.VectorWizardNext();
    ASSERT_EQ(wizard.GetStep(), WizardStep::kPickColour);
    EXPECT_FALSE(wizard.HasOverlay());

    // Beside the picture the pick is not taken.
    EXPECT_FALSE(wizard.OnClick(PointOnPixel(picture, -50, 10), WizardTool::kEyedropper, 100, 0, true));
    ASSERT_TRUE(wizard.OnClick(PointOnPixel(picture, 25, 25), WizardTool::kEyedropper, 100, 0, true));
    EXPECT_EQ(wizard.GetStep(), WizardStep::kTweakColour);
    ASSERT_TRUE(wizard.HasOverlay());

    // Previous right after the pick takes it back.
    document.VectorWizardPrevious();
    EXPECT_EQ(wizard.GetStep(), WizardStep::kPickColour);
    EXPECT_FALSE(wizard.HasOverlay());
    ASSERT_TRUE(wizard.OnClick(PointOnPixel(picture, 25, 25), WizardTool::kEyedropper, 100, 0, true));

    document.VectorWizardNext();
    ASSERT_EQ(wizard.GetStep(), WizardStep::kSequence);
    CDesign* stitches = wizard.GetStitchDesign();
    ASSERT_NE(stitches, nullptr);
    std::vector<COutlines*> run;
    CVectorDigitizingWizard::CollectColorRun(stitches, &run);
    ASSERT_EQ(run.size(), 3u);
    for (COutlines* object : run) {
        auto* group = dynamic_cast<COutlineGroup*>(object);
        ASSERT_NE(group, nullptr);
        EXPECT_EQ(group->GetChildCount(), 1);
        EXPECT_NEAR(std::abs(group->GetColumnWidthAt(0)), 40.0 * 40.0, 200.0);
        EXPECT_FALSE(group->m_bHidden);
    }
}

TEST_F(VectorWizard, ClicksSequenceTheRunThenLinesAndTheNextPass)
{
    CImage& picture = AddThreeSquares(document);
    CVectorDigitizingWizard& wizard = Start();
    document.VectorWizardNext();
    ASSERT_TRUE(wizard.OnClick(PointOnPixel(picture, 25, 25), WizardTool::kEyedropper, 100, 0, true));
    document.VectorWizardNext();
    CDesign* stitches = wizard.GetStitchDesign();
    std::vector<COutlines*> run;
    CVectorDigitizingWizard::CollectColorRun(stitches, &run);
    ASSERT_EQ(run.size(), 3u);
    std::sort(run.begin(), run.end(), [](COutlines* a, COutlines* b) { return CentreX(*a) < CentreX(*b); });
    COutlines* a = run[0];
    COutlines* b = run[1];
    COutlines* c = run[2];
    for (COutlines* clicked : {c, a, b})
        EXPECT_TRUE(wizard.PickObject(stitches, clicked, WizardTool::kManualSequence));
    // The object placed last cannot be placed again.
    EXPECT_FALSE(wizard.PickObject(stitches, b, WizardTool::kManualSequence));
    const int first = stitches->IndexOfChild(c);
    EXPECT_EQ(stitches->IndexOfChild(a), first + 1);
    EXPECT_EQ(stitches->IndexOfChild(b), first + 2);
    EXPECT_EQ(c->m_nVectWizardNumber, 1);
    EXPECT_EQ(b->m_nVectWizardNumber, 3);

    document.VectorWizardNext();
    ASSERT_EQ(wizard.GetStep(), WizardStep::kLines);
    ASSERT_NE(wizard.TempGroup(), nullptr);
    CRect2D bounds;
    ASSERT_TRUE(a->GetBoundingRect(bounds, 0));
    const double y = (bounds.top + bounds.bottom) / 2.0;
    EXPECT_TRUE(wizard.AddTempLine({bounds.left - 400.0, y - 30.0}, {bounds.left + 400.0, y + 30.0}));
    // The fills wait for their direction to be given; the line gives it to every fill it crosses.
    for (COutlines* object : {a, b, c})
        EXPECT_GT(object->GetStitchCount(), 0);

    document.VectorWizardNext();
    EXPECT_EQ(wizard.GetStep(), WizardStep::kPickColour);
    EXPECT_EQ(wizard.GetPass(), 2);
    EXPECT_FALSE(wizard.HasOverlay());
    EXPECT_FALSE(wizard.IsFirstColour());

    // The second colour, the bar, traces apart from the squares and is committed after them.
    ASSERT_TRUE(wizard.OnClick(PointOnPixel(picture, 100, 90), WizardTool::kEyedropper, 100, 0, true));
    document.VectorWizardNext();
    std::vector<COutlines*> bar;
    CVectorDigitizingWizard::CollectColorRun(wizard.GetStitchDesign(), &bar);
    EXPECT_EQ(bar.size(), 1u);

    // Ending the wizard leaves every fill sewn, the bar too, which got no direction of its own.
    document.RunVectorWizard(false);
    EXPECT_EQ(document.GetVectorWizard(), nullptr);
    for (const auto& child : document.Designs().back()->Children()) {
        EXPECT_EQ(child->m_nVectWizardState, 0);
        EXPECT_FALSE(child->m_bLocked);
        EXPECT_GT(child->GetStitchCount(), 0);
    }
}

// Undoing a sequencing click puts a new project in place: the wizard follows its picture and goes on.
TEST_F(VectorWizard, UndoWhileSequencingKeepsThePicture)
{
    CImage& picture = AddThreeSquares(document);
    picture.SetStoredInternally(true);
    picture.SaveToStream();
    CVectorDigitizingWizard& wizard = Start();
    document.VectorWizardNext();
    ASSERT_TRUE(wizard.OnClick(PointOnPixel(picture, 25, 25), WizardTool::kEyedropper, 100, 0, true));
    document.VectorWizardNext();
    std::vector<COutlines*> run;
    CVectorDigitizingWizard::CollectColorRun(wizard.GetStitchDesign(), &run);
    ASSERT_EQ(run.size(), 3u);
    ASSERT_TRUE(wizard.PickObject(wizard.GetStitchDesign(), run.back(), WizardTool::kManualSequence));
    ASSERT_TRUE(wizard.PickObject(wizard.GetStitchDesign(), run.front(), WizardTool::kManualSequence));
    ASSERT_TRUE(document.CanUndo());
    document.Undo();
    ASSERT_EQ(document.Pictures().size(), 1u);
    EXPECT_EQ(wizard.Picture(), document.Pictures().front().get());
    document.VectorWizardPrevious();
    EXPECT_EQ(wizard.GetStep(), WizardStep::kTweakColour);
    EXPECT_TRUE(wizard.HasOverlay());
}

TEST_F(VectorWizard, RegionToolsAddRemoveAndFillHoles)
{
    // A red ring round a white hole, and a red dot apart.
    Picture pixels(100, 60, kWhite);
    for (int y = 10; y < 50; ++y)
        for (int x = 10; x < 50; ++x)
            if (x < 18 || x >= 42 || y < 18 || y >= 42)
                pixels.SetPixel(x, y, kRed);
    for (int y = 20; y < 30; ++y)
        for (int x = 70; x < 80; ++x)
            pixels.SetPixel(x, y, kRed);
    auto owned = std::make_unique<CImage>();
    owned->SetBitmap(std::move(pixels));
    CImage& picture = *document.AddPicture(std::move(owned));
    CVectorDigitizingWizard& wizard = Start();
    document.VectorWizardNext();
    ASSERT_TRUE(wizard.OnClick(PointOnPixel(picture, 12, 12), WizardTool::kEyedropper, 100, 0, true));

    const auto workingCells = [&] {
        const std::uint32_t working = static_cast<std::uint32_t>(wizard.GetPictureColor()) | 0xFF000000u;
        return std::count(wizard.Overlay().begin(), wizard.Overlay().end(), working);
    };
    const auto ring = workingCells();
    // Removing the dot's region takes only its cells back.
    EXPECT_TRUE(wizard.OnClick(PointOnPixel(picture, 75, 25), WizardTool::kExclude, 100, 0, true));
    const auto withoutDot = workingCells();
    EXPECT_NEAR(static_cast<double>(ring - withoutDot), 4.0 * 10 * 10, 60.0);
    // Filling the ring's holes adds its inside; adding a region already of the colour changes nothing.
    EXPECT_TRUE(wizard.OnClick(PointOnPixel(picture, 12, 12), WizardTool::kFillHoles, 100, 0, true));
    const auto filled = workingCells();
    EXPECT_NEAR(static_cast<double>(filled - withoutDot), 4.0 * 24 * 24, 150.0);
    EXPECT_TRUE(wizard.OnClick(PointOnPixel(picture, 12, 12), WizardTool::kInclude, 100, 0, true));
    EXPECT_EQ(workingCells(), filled);

    document.VectorWizardNext();
    std::vector<COutlines*> run;
    CVectorDigitizingWizard::CollectColorRun(wizard.GetStitchDesign(), &run);
    ASSERT_EQ(run.size(), 1u);
    EXPECT_EQ(dynamic_cast<COutlineGroup*>(run.front())->GetChildCount(), 1);
}

TEST_F(VectorWizard, WithoutArtworkItDoesNotStartAndBackEndsItOverAPicture)
{
    EXPECT_FALSE(document.RunVectorWizard(true));
    EXPECT_EQ(document.GetVectorWizard(), nullptr);
    AddThreeSquares(document);
    CVectorDigitizingWizard& wizard = Start();
    EXPECT_EQ(document.GetPrjDefaults().Grid.m_bShowGrid, 1);
    wizard.DoCommand("Back");
    EXPECT_EQ(document.GetVectorWizard(), nullptr);
    EXPECT_EQ(document.GetPrjDefaults().Grid.m_bShowGrid, 0);
    ASSERT_TRUE(document.RunVectorWizard(true));
    document.GetVectorWizard()->DoCommand("Exit3");
    EXPECT_EQ(document.GetVectorWizard(), nullptr);
}

TEST_F(VectorWizard, StateSurvivesItsArchiveAndSnapshots)
{
    CImage& picture = AddThreeSquares(document);
    CVectorDigitizingWizard& wizard = Start();
    document.VectorWizardNext();
    ASSERT_TRUE(wizard.OnClick(PointOnPixel(picture, 25, 25), WizardTool::kEyedropper, 100, 0, true));
    EXPECT_EQ(wizard.GetSnapshotCount(), 2);
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        wizard.Serialize(ar);
        ar.Flush();
    }
    const std::int32_t colour = wizard.GetPictureColor();
    document.VectorWizardPrevious();
    document.VectorWizardPrevious();
    EXPECT_EQ(wizard.GetStep(), WizardStep::kReduceColours);
    EXPECT_EQ(wizard.GetSnapshotCount(), 0);
    document.VectorWizardPrevious();
    EXPECT_EQ(wizard.GetStep(), WizardStep::kReduceColours);
    CMemFile back(file.Detach());
    CArchive ar(&back, CArchive::load);
    wizard.Serialize(ar);
    EXPECT_EQ(wizard.GetStep(), WizardStep::kTweakColour);
    EXPECT_EQ(wizard.GetPictureColor(), colour);
}

} // namespace
} // namespace corvantia::testing

namespace corvantia::testing {
namespace {

// A line drawn in the line step is one line that every fill of the colour follows: it is edited and deleted on
// its own, undone with the fills, and each fill keeps its own copy when the step ends.
TEST_F(VectorWizard, TheLineStepSharesItsLinesWithEveryFill)
{
    std::vector<COutlines*> run;
    CVectorDigitizingWizard& wizard = StartLineStep(run);
    ASSERT_EQ(run.size(), 3u);
    CRect2D first;
    CRect2D last;
    ASSERT_TRUE(run.front()->GetBoundingRect(first, 0));
    ASSERT_TRUE(run.back()->GetBoundingRect(last, 0));
    const double y = (first.top + first.bottom) / 2.0;
    ASSERT_TRUE(wizard.AddTempLine({first.left - 50.0, y - 10.0}, {last.right + 50.0, y + 10.0}));
    ASSERT_EQ(wizard.TempGroup()->DirectionList().size(), 1u);
    EXPECT_EQ(FollowersOf(run), 3);
    for (COutlines* object : run)
        EXPECT_FALSE(dynamic_cast<COutlineGroup*>(object)->HasDirectionLines()) << "the line is not the fill's own";

    document.Undo();
    EXPECT_TRUE(wizard.TempGroup()->DirectionList().empty());
    document.Redo();
    ASSERT_EQ(wizard.TempGroup()->DirectionList().size(), 1u);
    run.clear();
    CVectorDigitizingWizard::CollectColorRun(wizard.GetStitchDesign(), &run);
    EXPECT_EQ(FollowersOf(run), 3) << "fills put back by redo follow the line again";

    // Deleting the line's selected end takes the line from every fill, undoably.
    auto* line = dynamic_cast<COutlines*>(wizard.TempGroup()->DirectionList().front().get());
    ASSERT_NE(line, nullptr);
    std::vector<DigitizePoint*> selection{line->MainPoints().front()};
    ASSERT_TRUE(wizard.ApplyEdit(selection));
    EXPECT_TRUE(wizard.TempGroup()->DirectionList().empty());
    EXPECT_EQ(FollowersOf(run), 0);
    document.Undo();
    EXPECT_EQ(wizard.TempGroup()->DirectionList().size(), 1u);
    EXPECT_EQ(FollowersOf(run), 3);

    document.VectorWizardNext();
    for (const auto& child : wizard.GetStitchDesign()->Children())
        EXPECT_TRUE(dynamic_cast<COutlineGroup*>(child.get())->HasDirectionLines());
}

TEST_F(VectorWizard, ASpliceLineSplitsOnlyTheFillsItCrosses)
{
    std::vector<COutlines*> run;
    CVectorDigitizingWizard& wizard = StartLineStep(run);
    ASSERT_EQ(run.size(), 3u);
    CRect2D middle;
    ASSERT_TRUE(run[1]->GetBoundingRect(middle, 0));
    const double x = (middle.left + middle.right) / 2.0;
    const double low = std::min(middle.top, middle.bottom);
    const double high = std::max(middle.top, middle.bottom);
    ASSERT_TRUE(wizard.AddSpliceToRun({x, low - 30.0}, {x + 5.0, high + 30.0}, 100));
    run.clear();
    CVectorDigitizingWizard::CollectColorRun(wizard.GetStitchDesign(), &run);
    std::sort(run.begin(), run.end(), [](COutlines* a, COutlines* b) { return CentreX(*a) < CentreX(*b); });
    const std::size_t expected[] = {0, 1, 0};
    for (std::size_t i = 0; i < run.size(); ++i)
        EXPECT_EQ(dynamic_cast<COutlineGroup*>(run[i])->SpliceLines().size(), expected[i]) << i;
    // A line beside every fill splits none.
    EXPECT_FALSE(wizard.AddSpliceToRun({x, high + 100.0}, {x + 300.0, high + 120.0}, 100));
}

/// A green square with a hole, a green square beside it in the same shape, a second green shape and a red one.
constexpr const char* kLayer = "<svg width=\"100mm\" height=\"100mm\" viewBox=\"0 0 1000 1000\" "
                               "xmlns=\"http://www.w3.org/2000/svg\">"
                               "<path fill=\"#0a0\" fill-rule=\"evenodd\" d=\"M100 100 h300 v300 h-300 z "
                               "M200 200 h100 v100 h-100 z M500 100 h200 v200 h-200 z\"/>"
                               "<path fill=\"#0a0\" d=\"M100 600 h200 v200 h-200 z\"/>"
                               "<path fill=\"#a00\" d=\"M600 600 h200 v200 h-200 z\"/></svg>";

/// The design point of a drawing point of `kLayer` (a tenth of a millimetre a user unit, y turned up).
CPoint2D OnLayer(const CDesign& layer, double x, double y)
{
    CRect2D bounds;
    const_cast<CDesign&>(layer).GetBoundingRect(bounds, 0);
    // The drawing's shapes span x 100..800 and y 100..800; the layer keeps that span.
    const double left = std::min(bounds.left, bounds.right);
    const double top = std::max(bounds.top, bounds.bottom);
    return {left + (x - 100.0), top - (y - 100.0)};
}

TEST_F(VectorWizard, ArtworkToolsUndoTheirMarksAndTakeOnlyInnerRegions)
{
    CDesign& layer = ImportArtwork(kLayer);
    ASSERT_EQ(layer.GetDesignType(), DesignType::Vector);
    ASSERT_EQ(layer.GetChildCount(), 3);
    CVectorDigitizingWizard& wizard = Start();
    wizard.SetFlatten(false);
    document.VectorWizardNext();
    ASSERT_EQ(wizard.GetStep(), WizardStep::kPickColour);
    ASSERT_TRUE(wizard.PickObject(wizard.GetArtworkLayer(), wizard.GetArtworkLayer()->GetChild(0), 0));
    CDesign& artwork = *wizard.GetArtworkLayer();
    COutlines* second = artwork.GetChild(1);
    ASSERT_TRUE(second->m_nVectWizardState & WizardState::kWorkingColour);
    ASSERT_EQ(wizard.ConvertedObjects()->GetChildCount(), 2);

    // Excluding the second green shape, and undoing that, brings its mark back with the converted objects.
    ASSERT_TRUE(wizard.OnClick(OnLayer(artwork, 200, 700), WizardTool::kExclude, 100, 0, true));
    EXPECT_FALSE(wizard.GetArtworkLayer()->GetChild(1)->m_nVectWizardState & WizardState::kWorkingColour);
    EXPECT_EQ(wizard.ConvertedObjects()->GetChildCount(), 1);
    document.Undo();
    EXPECT_TRUE(wizard.GetArtworkLayer()->GetChild(1)->m_nVectWizardState & WizardState::kWorkingColour);
    EXPECT_EQ(wizard.ConvertedObjects()->GetChildCount(), 2);

    // Deleting the holes of the first shape takes its hole, not the square that lies beside it.
    ASSERT_TRUE(wizard.OnClick(OnLayer(artwork, 150, 150), WizardTool::kFillHoles, 100, 0, true));
    document.VectorWizardNext();
    std::vector<COutlines*> run;
    CVectorDigitizingWizard::CollectColorRun(wizard.GetStitchDesign(), &run);
    std::vector<int> outlines;
    for (COutlines* object : run)
        if (auto* group = dynamic_cast<COutlineGroup*>(object))
            outlines.push_back(group->GetChildCount());
    EXPECT_EQ(outlines, (std::vector<int>{1, 1, 1})) << "the first shape filled, the square beside it and the second";

    // Rebuilding the fills without the deleted holes puts no connections into the run: its pieces have no entry
    // or exit points yet, and nothing may lead out to where an unplaced point lies.
    EXPECT_EQ(run.size(), outlines.size()) << "the run holds the fills alone";
    CRect2D drawing;
    artwork.GetBoundingRect(drawing, 0);
    for (COutlines* object : run) {
        CRect2D rect;
        object->GetBoundingRect(rect, 0);
        EXPECT_GE(std::min(rect.left, rect.right), std::min(drawing.left, drawing.right));
        EXPECT_LE(std::max(rect.left, rect.right), std::max(drawing.left, drawing.right));
        EXPECT_GE(std::min(rect.top, rect.bottom), std::min(drawing.top, drawing.bottom));
        EXPECT_LE(std::max(rect.top, rect.bottom), std::max(drawing.top, drawing.bottom));
    }
}

} // namespace
} // namespace corvantia::testing

namespace corvantia::testing {
namespace {

/// The stitches that objects sew themselves, machine functions aside.
std::size_t StitchesOf(const CDesign& design)
{
    std::size_t count = 0;
    for (const auto& child : design.Children())
        count += child->ObjectType() > 0 ? static_cast<std::size_t>(child->GetStitchCount()) : 0u;
    return count;
}

// Artwork drawn in from a file is what the assistant converts: the machine file of a colour converted straight
// after the import sews the converted objects alone, not the artwork layer as well.
TEST_F(VectorWizard, AColourConvertedFromImportedArtworkIsSewnOnce)
{
    CDesign& layer = ImportArtwork(kLayer);
    EXPECT_EQ(StitchesOf(layer), 0u) << "the artwork layer itself is not sewn";
    CVectorDigitizingWizard& wizard = Start();
    document.VectorWizardNext();
    ASSERT_TRUE(wizard.PickObject(wizard.GetArtworkLayer(), wizard.GetArtworkLayer()->GetChild(2), 0));
    document.VectorWizardNext();
    document.VectorWizardNext();
    document.VectorWizardNext();
    document.RunVectorWizard(false);
    CDesign* stitches = nullptr;
    for (int i = 0; i < document.GetDesignCount(); ++i)
        if (document.GetDesign(i)->GetDesignType() != DesignType::Vector)
            stitches = document.GetDesign(i);
    ASSERT_NE(stitches, nullptr);
    const std::size_t converted = StitchesOf(*stitches);
    EXPECT_GT(converted, 50u);
    EXPECT_EQ(StitchesOf(*document.GetDesign(0)), 0u);
}

} // namespace
} // namespace corvantia::testing

namespace corvantia::testing {
namespace {

/// The needle stitches of the Tajima and the expanded machine file written from the document; both must agree.
std::size_t SewnInMachineFiles(COru4Doc& document, const std::filesystem::path& folder)
{
    const auto sewn = [](const std::vector<CExpandedPoint>& records) {
        return static_cast<std::size_t>(std::count_if(records.begin(), records.end(),
            [](const CExpandedPoint& record) { return record.GetFunction() == ExpandedFunction::Stitch; }));
    };
    EXPECT_TRUE(document.WriteDstFile(folder / "Sewn.dst"));
    EXPECT_TRUE(document.SaveExpFile(folder / "Sewn.exp"));
    std::vector<CExpandedPoint> expanded;
    EXPECT_TRUE(ReadExpFile(folder / "Sewn.exp", expanded));
    const std::size_t tajima = sewn(ReadDstFile(folder / "Sewn.dst"));
    EXPECT_EQ(sewn(expanded), tajima) << "both machine files sew the same";
    // The design's counters, which a native file and a machine file's shadow file keep, count what is sewn.
    const std::vector<std::uint8_t> counters = DesignCounterRecord(document.Designs(), CounterLayout::Native);
    const std::uint32_t counted = counters[0] | counters[1] << 8 | counters[2] << 16 | counters[3] << 24;
    EXPECT_NEAR(static_cast<double>(counted), static_cast<double>(tajima), 0.1 * static_cast<double>(tajima));
    return tajima;
}

CDesign* StitchDesignOf(COru4Doc& document)
{
    for (int i = 0; i < document.GetDesignCount(); ++i)
        if (document.GetDesign(i)->GetDesignType() != DesignType::Vector)
            return document.GetDesign(i);
    return nullptr;
}

// Imported artwork is what the assistant converts, so its layer sews nothing in any machine file: straight after
// the import, after the design is saved and opened again, after a step is undone, and after the
// assistant, whose converted objects alone are sewn. Every state is written twice, once more after a reopening.
TEST_F(VectorWizard, ImportedArtworkSewsTheSameBeforeAndAfterAReopeningAnUndoAndTheAssistant)
{
    ImportArtwork(kLayer);
    const auto saved = folder.Path() / "Artwork.ziv";
    const auto reopen = [&] {
        ASSERT_TRUE(document.SaveToPath(saved, true));
        ASSERT_EQ(document.OnOpenDocument(saved), OpenResult::Opened);
    };
    const auto assistant = [&] {
        CVectorDigitizingWizard& wizard = Start();
        document.VectorWizardNext();
        ASSERT_TRUE(wizard.PickObject(wizard.GetArtworkLayer(), wizard.GetArtworkLayer()->GetChild(2), 0));
        for (int step = 0; step < 3; ++step)
            document.VectorWizardNext();
        document.RunVectorWizard(false);
    };
    const struct {
        const char* state;
        std::function<void()> reach;
        bool converted;
    } states[] = {
        {"imported", [] {}, false},
        {"saved and opened again", reopen, false},
        {"turned, then the turn undone",
            [&] {
                document.SelectAll();
                ASSERT_TRUE(document.TransformSelection(0, 90.0, 1.0, 1.0, true));
                document.Undo();
            },
            false},
        {"converted by the assistant", assistant, true},
    };
    for (const auto& entry : states) {
        SCOPED_TRACE(entry.state);
        entry.reach();
        const std::size_t sewn = SewnInMachineFiles(document, folder.Path());
        if (!entry.converted) {
            EXPECT_EQ(sewn, 0u) << "the artwork layer is not sewn";
        } else {
            CDesign* stitches = StitchDesignOf(document);
            ASSERT_NE(stitches, nullptr);
            const double converted = static_cast<double>(StitchesOf(*stitches));
            EXPECT_GT(converted, 50.0);
            EXPECT_NEAR(static_cast<double>(sewn), converted, converted * 0.1) << "the converted objects, once";
        }
        reopen();
        EXPECT_EQ(SewnInMachineFiles(document, folder.Path()), sewn) << "the same once saved and opened again";
    }
}

} // namespace
} // namespace corvantia::testing
