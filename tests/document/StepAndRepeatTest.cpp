#include "DocumentFixtures.h"

#include "document/StepAndRepeat.h"
#include "hoops/HoopDatabase.h"
#include "hoops/tables/HoopTables.h"
#include "lettering/alphabets/AlphabetFiles.h"
#include "lettering/object/LetterSource.h"
#include "lettering/object/Lettering.h"
#include "objects/core/design/Design.h"
#include "objects/runs/Walk.h"
#include "platform/host/Host.h"
#include "platform/host/WindowlessHost.h"
#include "platform/serial/TextCodec.h"
#include "platform/units/Measurements.h"
#include "styles/PrjDefaults.h"
#include "support/FixtureAlphabet.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace corvantia::testing {
namespace {

/// A document of one design, a walk round three sides of a square of 100 by 100 points.
class StepAndRepeat : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterDocumentFixtures();
        auto design = std::make_unique<CDesign>(0);
        auto square = std::make_unique<CWalk>();
        for (const CPoint2D& p : {CPoint2D(0, 0), CPoint2D(100, 0), CPoint2D(100, 100), CPoint2D(0, 100)})
            square->m_mainPoints.Append(p, PointKind::Corner);
        square->CalcWireframeAt({}, 4);
        square->GenerateStitches(1);
        design->AddChild(std::move(square));
        document.InsertDesign(false, std::move(design));
    }

    /// Where each design of the document lies, by its first stitch, in document order.
    std::vector<IntPoint> Places() const
    {
        std::vector<IntPoint> places;
        for (const auto& design : document.Designs())
            places.push_back(design->GetChild(0)->GetFirstStitchPoint());
        return places;
    }

    COru4Doc document;
};

TEST_F(StepAndRepeat, ThreeByTwoSnakesFromTheSourceInTheFirstCellAsOneUndoStep)
{
    CStepAndRepeat repeat(document);
    repeat.Prepare(std::nullopt);
    EXPECT_FALSE(repeat.hoopCentre) << "no hoop: the grid is not centred";
    repeat.columns = 3;
    repeat.rows = 2;
    repeat.columnSpace = repeat.rowSpace = CurrentHost().Units().FromPoints(PV_DESIGN_SIZE, 20.0, nullptr, false);
    const StepRepeatLayout layout = repeat.BuildLayout();
    EXPECT_DOUBLE_EQ(layout.columnPitch, 120.0) << "gaps between copies";
    const int steps = document.GetUndoCount();
    repeat.Apply(layout);

    // Row 1 left to right one pitch below the source; row 2 right to left where the source was.
    EXPECT_EQ(Places(), (std::vector<IntPoint>{{0, -120}, {120, -120}, {240, -120}, {240, 0}, {120, 0}, {0, 0}}));
    EXPECT_EQ(document.GetUndoCount(), steps + 1);
    document.Undo();
    EXPECT_EQ(Places(), (std::vector<IntPoint>{{0, 0}}));
}

TEST_F(StepAndRepeat, ALastRowCountLeavesTheRestOfThatRowEmpty)
{
    StepRepeatLayout layout;
    layout.columns = 4;
    layout.rows = 3;
    layout.lastRowCount = 2;
    layout.columnPitch = layout.rowPitch = 100;
    int last = 0;
    for (int column = 1; column <= 4; ++column)
        last += layout.CopyOffset(3, column) ? 1 : 0;
    EXPECT_EQ(last, 2);
    CStepAndRepeat(document).Apply(layout);
    EXPECT_EQ(document.GetDesignCount(), 10);

    CStepAndRepeat(document).ApplyLayout(1, 1, 0, 100, 100);
    EXPECT_EQ(document.GetDesignCount(), 10) << "one copy is no repeat";
}

TEST_F(StepAndRepeat, TheHoopFitPrefersMoreCopiesInOneColumnToTwoInARow)
{
    CStepAndRepeat repeat(document);
    repeat.Prepare(std::nullopt);
    repeat.columnSpace = repeat.rowSpace = 0;
    // Around the centre (0, 0): two copies fit in a row, three in a column, two columns never take a second row.
    StepRepeatField field{
        -1000, 1000, 1000, -1000, [](int x, int y) { return x >= -100 && y <= 150 && !(x <= -100 && y > 50); }};
    repeat.FitToHoop(field);
    EXPECT_EQ(repeat.columns, 1);
    EXPECT_EQ(repeat.rows, 3);
    ASSERT_TRUE(repeat.hoopCentre);
    EXPECT_EQ(*repeat.hoopCentre, (IntPoint{0, 0}));

    // The grid is centred on the hoop: one copy wide, three high.
    const StepRepeatLayout layout = repeat.BuildLayout();
    EXPECT_EQ(layout.offsetX, -50);
    EXPECT_EQ(layout.offsetY, 50);
}

TEST_F(StepAndRepeat, TheProjectsHoopGivesTheSewFieldTheGridMustFit)
{
    TempFolder folder;
    WindowlessHost host(folder / "config", CORVANTIA_DATA, folder / "data");
    CHoopDatabase database(host);
    ASSERT_TRUE(database.IsOpen());
    // A hoop of 100 by 100 mm whose oval sew field is 80 by 60 mm about the hoop's centre.
    CRingTable ring(*database.Database());
    ASSERT_TRUE(ring.Open());
    ring.AddNew();
    ring.m_ringType = HOOP_TYPE_OVAL;
    ring.m_xDimension = 800;
    ring.m_yDimension = 600;
    ASSERT_TRUE(ring.Update());
    ASSERT_TRUE(ring.MoveToLastModified());
    CHoopTable hoop(*database.Database());
    ASSERT_TRUE(hoop.Open());
    hoop.AddNew();
    hoop.m_hoopId = 5;
    hoop.m_hoopName = hoop.m_metricName = "Square 100";
    hoop.m_xDimension = hoop.m_yDimension = 1000;
    hoop.m_hoopWidth = 50;
    hoop.m_hoopType = HOOP_TYPE_SQUARE;
    hoop.m_sewFieldDef = ring.m_uniqueId;
    ASSERT_TRUE(hoop.Update());
    document.GetPrjDefaults().HoopID = 5;

    const std::optional<StepRepeatField> field = CStepAndRepeat::HoopField(document, &database);
    ASSERT_TRUE(field);
    EXPECT_EQ(std::abs(field->right - field->left), 800);
    EXPECT_EQ(std::abs(field->top - field->bottom), 600);
    EXPECT_TRUE(field->contains(0, 0));
    // The corner of the field's rectangle lies outside the oval.
    EXPECT_FALSE(field->contains(390, 290));

    CStepAndRepeat repeat(document);
    repeat.Prepare(field);
    EXPECT_GT(repeat.columns, 0);
    EXPECT_GT(repeat.rows, 0);
    EXPECT_TRUE(repeat.hoopCentre);
}

/// The lettering of the design's second object, or of the first object of the groups it stands in.
const CLettering* SecondObjectLettering(const CDesign& design)
{
    if (design.GetChildCount() < 2)
        return nullptr;
    const COutlines* object = design.GetChild(1);
    while (const auto* group = dynamic_cast<const CDesign*>(object))
        object = group->GetChildCount() > 0 ? group->GetChild(0) : nullptr;
    return dynamic_cast<const CLettering*>(object);
}

/// A lettering of three names, `depth` groups deep in the design, repeated 2 by 2: the copies carry the names
/// in cell order, wrapping round, and no copy goes on through the names.
void RepeatThreeNames(COru4Doc& document, int depth)
{
    TempFolder folder;
    CPrjDefaults defaults;
    ASSERT_TRUE(WriteFixtureAlphabet(folder.Path() / "Fixture.ofa", defaults));
    CAlphabetMap map(folder.Path());
    CAlphabetLetterSource source(map);
    ScopedLetterSource letters(source);
    auto lettering = std::make_unique<CLettering>(&defaults);
    CAlphabetIdentifier alphabet;
    alphabet.AlphabetName = "Fixture";
    alphabet.AlphabetType = CAlphabetMap::ofaType;
    lettering->SetAlphabet(alphabet, false);
    lettering->SetHeight(100);
    lettering->SetText(u"ACE");
    CGroupNamesParams names;
    names.Enable = 1;
    names.SelectedNames = {"ACE", "CAE", "EAC"};
    lettering->SetGroupNames(names);
    lettering->RebuildLetters();
    lettering->GenerateStitches(1);
    std::unique_ptr<COutlines> placed = std::move(lettering);
    for (int level = 0; level < depth; ++level) {
        auto group = std::make_unique<CDesign>();
        group->AddChild(std::move(placed));
        placed = std::move(group);
    }
    document.GetDesign(0)->AddChild(std::move(placed));
    ASSERT_NE(document.FindActiveLettering(), nullptr);

    StepRepeatLayout layout;
    layout.columns = layout.rows = 2;
    layout.columnPitch = layout.rowPitch = 400;
    CStepAndRepeat(document).Apply(layout);

    std::vector<std::string> texts;
    for (const auto& design : document.Designs()) {
        const CLettering* copy = SecondObjectLettering(*design);
        ASSERT_NE(copy, nullptr);
        texts.push_back(Utf16ToUtf8(copy->GetText()));
        EXPECT_EQ(copy->GetGroupNames().Enable, 0) << "each copy sews its own name";
        EXPECT_GT(copy->GetStitchCount(), 0);
    }
    EXPECT_EQ(texts, (std::vector<std::string>{"ACE", "CAE", "EAC", "ACE"}));
    EXPECT_EQ(document.FindActiveLettering(), nullptr);
    if (const char* target = std::getenv("CORVANTIA_RENDER_DIR"))
        document.SaveDesignImage(
            std::filesystem::path(target) / ("step-repeat-names-" + std::to_string(depth) + ".png"));
    document.Undo();
    ASSERT_EQ(document.GetDesignCount(), 1);
    EXPECT_NE(document.FindActiveLettering(), nullptr);
}

TEST_F(StepAndRepeat, ThreeNamesInTwoByTwoGoToTheCopiesInCellOrderAndWrap)
{
    RepeatThreeNames(document, 0);
}

TEST_F(StepAndRepeat, ALetteringInAGroupInAGroupGivesTheCopiesTheNamesToo)
{
    RepeatThreeNames(document, 2);
}

} // namespace
} // namespace corvantia::testing
