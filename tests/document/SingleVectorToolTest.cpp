#include "DocumentFixtures.h"

#include "document/SingleVectorTool.h"
#include "document/UpdateHints.h"
#include "generator/params/ObjectTypeCodes.h"
#include "lettering/alphabets/AlphabetFiles.h"
#include "lettering/object/Lettering.h"
#include "lettering/vector/VectorLettering.h"
#include "objects/columns/Singleline.h"
#include "objects/core/ObjectTypes.h"
#include "objects/fills/OutlineGroup.h"
#include "objects/runs/Walk.h"
#include "styles/PrjDefaults.h"
#include "styles/StyleDefaults.h"

#include <cmath>
#include <fstream>

#include <gtest/gtest.h>

namespace corvantia::testing {
namespace {

/// A filled square, a stroke 3 wide and one 8 wide, a unit per user unit.
constexpr const char* kDrawing = "<svg width=\"100mm\" height=\"100mm\" viewBox=\"0 0 1000 1000\" "
                                 "xmlns=\"http://www.w3.org/2000/svg\">"
                                 "<path fill=\"#3a6\" d=\"M100 100 h400 v300 h-400 z\"/>"
                                 "<path fill=\"none\" stroke=\"#a0a\" stroke-width=\"3\" d=\"M100 600 L700 650\"/>"
                                 "<path fill=\"none\" stroke=\"#036\" stroke-width=\"8\" d=\"M100 800 L700 800\"/>"
                                 "</svg>";
/// Two filled shapes, the second lying over the right half of the first and reaching beyond it above and below.
constexpr const char* kOverlapping = "<svg width=\"100mm\" height=\"100mm\" viewBox=\"0 0 1000 1000\" "
                                     "xmlns=\"http://www.w3.org/2000/svg\">"
                                     "<path fill=\"#3a6\" d=\"M100 100 h400 v400 h-400 z\"/>"
                                     "<path fill=\"#a36\" d=\"M300 50 h400 v500 h-400 z\"/></svg>";

constexpr double kSmallestSingleLine = 5.0;

class SingleVectorTool : public ::testing::Test {
protected:
    SingleVectorTool() : folder("singlevector") { RegisterDocumentFixtures(); }

    /// The document holding the drawing as a vector layer, with the layer selected.
    CDesign& Import(const char* drawing)
    {
        const auto path = folder.Path() / "Drawing.svg";
        std::ofstream(path) << drawing;
        document.GetPrjDefaults().VectorOptions.MinSingleLineWidth = kSmallestSingleLine;
        EXPECT_TRUE(document.ImportFile(path));
        CDesign& layer = *document.GetDesign(document.GetDesignCount() - 1);
        document.Selection() = {&layer};
        return layer;
    }
    CDesign* Embroidery() const
    {
        for (const auto& design : document.Designs())
            if (design->GetDesignType() != DesignType::Vector)
                return design.get();
        return nullptr;
    }

    ScratchFolder folder;
    COru4Doc document;
};

// A whole layer converted at once: the fill as its shape suggests, the narrow stroke a bean run, the wide one a
// single line as wide as the stroke; the results are selected, and no tool is left behind.
TEST_F(SingleVectorTool, ALayerBecomesStitchObjectsInOneGo)
{
    CDesign& layer = Import(kDrawing);
    auto& fill = dynamic_cast<COutlineGroup&>(*layer.GetChild(0));
    const int suggested = fill.GetTieIndex(false);
    const std::size_t steps = document.UndoSteps().size();
    document.StartSingleVector(
        true, true, CSingleVectorTool::kAutomatic, false, false, CSingleVectorTool::kKeepOverlap);

    EXPECT_EQ(document.GetSingleVectorTool(), nullptr);
    EXPECT_EQ(layer.GetChildCount(), 3) << "the artwork stays";
    CDesign* embroidery = Embroidery();
    ASSERT_NE(embroidery, nullptr);
    ASSERT_EQ(embroidery->GetChildCount(), 3);
    auto* group = dynamic_cast<COutlineGroup*>(embroidery->GetChild(0));
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->GetTieIndex(), suggested);
    EXPECT_EQ(group->m_bVectorOrigin, 0);
    EXPECT_GT(group->GetStitchCount(), 0);
    auto* bean = dynamic_cast<CWalk*>(embroidery->GetChild(1));
    ASSERT_NE(bean, nullptr);
    EXPECT_EQ(bean->GetWalkType(), WalkKind::kBean);
    auto* line = dynamic_cast<CSingleline*>(embroidery->GetChild(2));
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(document.GetPrjDefaults().SinglelineWidth, 8);
    EXPECT_GT(line->GetStitchCount(), 0);
    EXPECT_EQ(document.Selection().size(), 3u);
    for (const auto& child : embroidery->Children())
        EXPECT_EQ(child->m_nVectWizardState, CSingleVectorTool::kNotInvolved);
    EXPECT_EQ(document.UndoSteps().size(), steps + 1);
}

// One fill made a complex fill stays interactive: the shape waits marked in its layer, the result is marked and
// selected; Finish lets go of the tool and of the marks on the result.
TEST_F(SingleVectorTool, OneFillStaysInteractiveUntilFinish)
{
    CDesign& layer = Import(kDrawing);
    COutlines* shape = layer.GetChild(0);
    document.Selection() = {shape};
    document.StartSingleVector(
        true, false, CSingleVectorTool::kComplexFill, true, false, CSingleVectorTool::kKeepOverlap);

    CSingleVectorTool* tool = document.GetSingleVectorTool();
    ASSERT_NE(tool, nullptr);
    EXPECT_EQ(shape->m_nVectWizardState, CSingleVectorTool::kSourceMark);
    COutlines* result = tool->FindCurrentObject();
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->m_nVectWizardState, CSingleVectorTool::kResultMark);
    EXPECT_EQ(result->GetTieIndex(), CSingleVectorTool::kComplexFill);
    ASSERT_EQ(document.Selection().size(), 1u);
    EXPECT_EQ(document.Selection().front(), result);

    // While the result stays selected the tool stays.
    document.UpdateSingleVectorTool();
    ASSERT_NE(document.GetSingleVectorTool(), nullptr);
    document.SingleVectorCommand("SingleVector.Finish");
    EXPECT_EQ(document.GetSingleVectorTool(), nullptr);
    EXPECT_EQ(result->m_nVectWizardState, CSingleVectorTool::kNotInvolved);
}

// Next lets the tool go, empties the selection and waits for a click on the next shape; selecting something the
// tool did not make ends it as well.
TEST_F(SingleVectorTool, NextWaitsForTheNextShapeAndAnotherSelectionEndsTheTool)
{
    CDesign& layer = Import(kDrawing);
    document.Selection() = {layer.GetChild(0)};
    document.StartSingleVector(true, false, CSingleVectorTool::kComplexFill, true, false, 0.0);
    ASSERT_NE(document.GetSingleVectorTool(), nullptr);
    document.SingleVectorCommand("SingleVector.Next");
    EXPECT_EQ(document.GetSingleVectorTool(), nullptr);
    EXPECT_TRUE(document.Selection().empty());
    EXPECT_EQ(document.GetEditMode(), 6);

    document.Selection() = {layer.GetChild(0)};
    document.StartSingleVector(true, false, CSingleVectorTool::kComplexFill, true, false, 0.0);
    ASSERT_NE(document.GetSingleVectorTool(), nullptr);
    // In the mode of the next shape the result takes the palette's current colour.
    EXPECT_EQ(document.Selection().front()->GetLastColorInfo().m_nColor,
        document.GetProjectPalette()->GetCurrentColorInfo().m_nColor);
    document.Selection() = {layer.GetChild(1)};
    document.UpdateSingleVectorTool();
    EXPECT_EQ(document.GetSingleVectorTool(), nullptr);
}

// Flattening cuts the shapes stacked above the converted one out of its result, shrunk by the overlap, as one
// undo step; the pieces stay marked as the current result.
TEST_F(SingleVectorTool, FlatteningCutsTheShapesAboveOutOfTheResult)
{
    for (const double overlap : {0.0, 5.0}) {
        SCOPED_TRACE(overlap);
        CDesign& layer = Import(kOverlapping);
        document.Selection() = {layer.GetChild(0)};
        document.StartSingleVector(true, false, CSingleVectorTool::kComplexFill, true, false, overlap);
        CSingleVectorTool* tool = document.GetSingleVectorTool();
        ASSERT_NE(tool, nullptr);
        const std::size_t steps = document.UndoSteps().size();
        const std::int32_t colour = document.Selection().front()->GetLastColorInfo().m_nColor;
        document.SingleVectorCommand("SingleVector.Flatten");
        ASSERT_NE(document.GetSingleVectorTool(), nullptr);
        ASSERT_EQ(document.Selection().size(), 1u);
        COutlines* piece = document.Selection().front();
        EXPECT_EQ(piece->m_nVectWizardState, CSingleVectorTool::kResultMark);
        EXPECT_EQ(piece->GetLastColorInfo().m_nColor, colour) << "the piece sews as the result did";
        EXPECT_NE(piece->Style().Params.AutoStitchType, 0);
        CRect2D bounds;
        piece->GetBoundingRect(bounds, 0);
        EXPECT_NEAR(std::min(bounds.left, bounds.right), 100.0, 1.0);
        EXPECT_NEAR(std::max(bounds.left, bounds.right), 300.0 + overlap, 1.0);
        EXPECT_EQ(document.UndoSteps().size(), steps + 1);
        document.SingleVectorCommand("SingleVector.Finish");
        document.DeleteContents();
    }
}

} // namespace
} // namespace corvantia::testing

namespace corvantia::testing {
namespace {

// Converting with Flatten cuts each fill by the shapes stacked above it before it becomes stitches: the lower
// square keeps its uncovered part, the upper one stays whole.
TEST_F(SingleVectorTool, ConvertingFlattenedLeavesOnlyWhatShows)
{
    Import(kOverlapping);
    document.StartSingleVector(true, false, CSingleVectorTool::kAutomatic, false, true, 0.0);
    CDesign* embroidery = Embroidery();
    ASSERT_NE(embroidery, nullptr);
    ASSERT_EQ(embroidery->GetChildCount(), 2);
    const struct {
        double left;
        double right;
    } expected[] = {{100.0, 300.0}, {300.0, 700.0}};
    for (int i = 0; i < 2; ++i) {
        CRect2D bounds;
        embroidery->GetChild(i)->GetBoundingRect(bounds, 0);
        EXPECT_NEAR(std::min(bounds.left, bounds.right), expected[i].left, 1.0) << i;
        EXPECT_NEAR(std::max(bounds.left, bounds.right), expected[i].right, 1.0) << i;
        EXPECT_GT(embroidery->GetChild(i)->GetStitchCount(), 0) << i;
    }
}

} // namespace
} // namespace corvantia::testing

namespace corvantia::testing {
namespace {

// Another type for the current result converts it in place; it stays the tool's result, and giving it the type it
// already has changes nothing.
TEST_F(SingleVectorTool, TheResultTakesAnotherType)
{
    CDesign& layer = Import(kDrawing);
    document.Selection() = {layer.GetChild(0)};
    document.StartSingleVector(true, false, CSingleVectorTool::kComplexFill, true, false, 0.0);
    CSingleVectorTool* tool = document.GetSingleVectorTool();
    ASSERT_NE(tool, nullptr);
    const std::size_t steps = document.UndoSteps().size();
    tool->SetEmbroideryType(CSingleVectorTool::kComplexFill);
    EXPECT_EQ(document.UndoSteps().size(), steps);

    tool->SetEmbroideryType(CSingleVectorTool::kBeanRun);
    ASSERT_EQ(document.Selection().size(), 1u);
    auto* run = dynamic_cast<CWalk*>(document.Selection().front());
    ASSERT_NE(run, nullptr);
    EXPECT_EQ(run->GetWalkType(), WalkKind::kBean);
    EXPECT_EQ(run->m_nVectWizardState, CSingleVectorTool::kResultMark);
    EXPECT_EQ(tool->FindCurrentObject(), run);
    EXPECT_EQ(document.UndoSteps().size(), steps + 1);
}

/// Text in vector art, "AB" in an installed font, red, alone in a vector layer that is selected.
CVectorLettering& InsertVectorText(COru4Doc& document)
{
    auto text = std::make_unique<CVectorLettering>(nullptr, &document.GetPrjDefaults());
    text->SetFillColor(0x0000FF);
    CLettering& inner = *text->Lettering();
    CAlphabetIdentifier font;
    font.AlphabetName = "DejaVu Sans";
    font.AlphabetType = CAlphabetMap::trueTypeType;
    inner.LockLayout(true);
    inner.SetAlphabet(font, false);
    inner.SetHeight(150.0);
    inner.SetText(u"AB");
    inner.LockLayout(false);
    inner.GenerateStitches(0);
    CVectorLettering& kept = *text;
    auto layer = std::make_unique<CDesign>(0);
    layer->SetDesignType(DesignType::Vector);
    layer->AddChild(std::move(text));
    document.InsertDesign(false, std::move(layer));
    document.Selection() = {document.GetDesign(document.GetDesignCount() - 1)};
    return kept;
}

// Vector text becomes real lettering in its fill colour at once; asked for runs, its letters' shapes become runs.
TEST_F(SingleVectorTool, VectorTextBecomesLetteringOrTheKindAskedFor)
{
    InsertVectorText(document);
    document.StartSingleVector(
        true, true, CSingleVectorTool::kAutomatic, false, false, CSingleVectorTool::kKeepOverlap);
    EXPECT_EQ(document.GetSingleVectorTool(), nullptr) << "one vector text converts in one go";
    CDesign* embroidery = Embroidery();
    ASSERT_NE(embroidery, nullptr);
    ASSERT_EQ(embroidery->GetChildCount(), 1);
    auto* lettering = dynamic_cast<CLettering*>(embroidery->GetChild(0));
    ASSERT_NE(lettering, nullptr);
    EXPECT_EQ(lettering->GetText(), u"AB");
    EXPECT_EQ(lettering->GetColorInfoCopy().m_nColor, 0x0000FFu);
    EXPECT_GT(lettering->GetStitchCount(), 100);

    COru4Doc runs;
    InsertVectorText(runs);
    runs.StartSingleVector(true, true, CSingleVectorTool::kRun, false, false, CSingleVectorTool::kKeepOverlap);
    CDesign* made = nullptr;
    for (const auto& design : runs.Designs())
        if (design->GetDesignType() != DesignType::Vector)
            made = design.get();
    ASSERT_NE(made, nullptr);
    EXPECT_GE(made->GetChildCount(), 2);
    for (const auto& child : made->Children())
        EXPECT_NE(dynamic_cast<CWalk*>(child.get()), nullptr) << child->GetKindName();
}

// The text of a drawing imports as vector text in its colour and size, and converts into a lettering.
TEST_F(SingleVectorTool, TheTextOfADrawingImportsAsVectorTextAndBecomesLettering)
{
    CDesign& layer = Import("<svg width=\"100mm\" height=\"100mm\" viewBox=\"0 0 1000 1000\" "
                            "xmlns=\"http://www.w3.org/2000/svg\">"
                            "<path fill=\"#3a6\" d=\"M100 100 h400 v300 h-400 z\"/>"
                            "<text x=\"100\" y=\"700\" fill=\"#f00\" style=\"font-size:80px\">Hi</text></svg>");
    ASSERT_EQ(layer.GetChildCount(), 2);
    auto* text = dynamic_cast<CVectorLettering*>(layer.GetChild(1));
    ASSERT_NE(text, nullptr);
    ASSERT_NE(text->Lettering(), nullptr);
    EXPECT_EQ(text->Lettering()->GetText(), u"Hi");
    EXPECT_EQ(text->FontSize(), 80.0);
    EXPECT_EQ(text->GetFillColor(), 0x0000FF);
    CRect2D square;
    CRect2D letters;
    ASSERT_TRUE(layer.GetChild(0)->GetBoundingRect(square, 0));
    ASSERT_TRUE(text->GetBoundingRect(letters, 0));
    // The text stands below the square, beginning at its left side, about 60 user units high.
    EXPECT_NEAR(std::min(letters.left, letters.right), std::min(square.left, square.right), 20.0);
    EXPECT_LT(std::max(letters.top, letters.bottom), std::min(square.top, square.bottom));
    EXPECT_NEAR(std::abs(letters.bottom - letters.top), 60.0, 25.0);

    document.Selection() = {text};
    document.StartSingleVector(
        true, true, CSingleVectorTool::kAutomatic, false, false, CSingleVectorTool::kKeepOverlap);
    CDesign* embroidery = Embroidery();
    ASSERT_NE(embroidery, nullptr);
    ASSERT_EQ(embroidery->GetChildCount(), 1);
    auto* lettering = dynamic_cast<CLettering*>(embroidery->GetChild(0));
    ASSERT_NE(lettering, nullptr);
    EXPECT_EQ(lettering->GetText(), u"Hi");
}

} // namespace
} // namespace corvantia::testing
