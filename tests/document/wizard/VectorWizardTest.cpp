#include "../DocumentFixtures.h"

#include "document/Undo.h"
#include "document/wizard/VectorWizard.h"
#include "objects/fills/FillClasses.h"
#include "objects/fills/OutlineGroup.h"
#include "styles/PrjDefaults.h"

#include <gtest/gtest.h>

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
    COru4Doc document;
};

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
    EXPECT_TRUE(wizard.AddLineToRun({bounds.left - 400.0, y - 30.0}, {bounds.left + 400.0, y + 30.0}, 7));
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
