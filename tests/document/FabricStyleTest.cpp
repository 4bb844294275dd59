/*
 * Checks how far a fabric style reaches when it is applied to a document: the selected objects,
 * the whole project or new objects only. The fixture stitches a column and a fill from the
 * document's defaults and notes their densities, and each test then applies one style and compares
 * against those notes. Undo, redo, saving and the alphabet warning are followed through the same
 * document. Profile settings and the current prompts are shared beyond a single test, so the tests
 * that change them also set them again.
 */
#include "PatternFixtures.h"

#include "document/pages/FabricStyleValues.h"
#include "lettering/alphabets/AlphabetFiles.h"
#include "lettering/object/Lettering.h"
#include "objects/columns/Column.h"
#include "objects/fills/OutlineGroup.h"
#include "platform/host/Prompts.h"
#include "platform/settings/ProfileSections.h"
#include "platform/settings/SettingsProfile.h"
#include "styles/FabricStyle.h"
#include "styles/PrjDefaults.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

namespace corvantia::testing {
namespace {

// The column and fill densities differ from each other, so a value that landed in the wrong kind
// of object would show.
constexpr double kStyleColumnDensity = 2.5;
constexpr double kStyleFillDensity = 6.0;

/// A column, a fill and a walk, each stitched from the document's defaults; the column is selected.
class FabricStyleDocument : public ::testing::Test {
protected:
    // Order matters here: the objects are built from the document's defaults before any style is
    // applied, and their densities are noted last. Those two numbers are what unchanged means in
    // the tests below.
    void SetUp() override
    {
        RegisterDocumentFixtures();
        document.InsertDesign(true);
        const CPrjDefaults* defaults = &document.GetNewObjectDefaults();
        auto column = std::make_unique<CColumn1>(defaults);
        // Each x adds a facing pair of rail points at y = 100 and y = 140, giving a column 40
        // units wide and 220 long.
        for (double x : {0.0, 100.0, 220.0}) {
            column->m_rail1Points.Append(CPoint2D(x, 100), PointKind::Corner);
            column->m_rail2Points.Append(CPoint2D(x, 140), PointKind::Corner);
        }
        // The local unique_ptr hides the member of the same name, so this-> is needed to reach the
        // fixture's pointer.
        this->column = Add(std::move(column));
        auto fill = std::make_unique<COutlineGroup>(defaults);
        fill->AddFillOutline({{0, 500}, {600, 500}, {600, 900}, {0, 900}});
        this->fill = static_cast<COutlineGroup*>(Add(std::move(fill)));
        // With only the column selected, a style applied to the selection must leave the fill as
        // it was.
        document.Selection() = {this->column};
        style.Name = "Denim";
        style.SewSpeed = 700;
        style.Defaults->StitchParams.m_dDensity = kStyleColumnDensity;
        style.Defaults->FillDensity = kStyleFillDensity;
        style.Defaults->Underlay1Type = CSGUnderlayParams::kEdgeWalk;
        columnDensity = this->column->m_stitchParam.m_dDensity;
        fillDensity = FillDensity();
    }

    // Stitches the object and hands it to the current design, which owns it from then on. The
    // returned pointer is only an observer, which is why tests look objects up in the document
    // again after an undo.
    COutlines* Add(std::unique_ptr<COutlines> object)
    {
        object->CalcWireframeAt({}, 4);
        object->GenerateStitches(1);
        COutlines* added = object.get();
        document.GetCurrentDesign()->AddChild(std::move(object));
        return added;
    }

    double FillDensity() const { return fill->Style().Params.MainFill.Density; }

    COru4Doc document;
    CFabricStyle style{nullptr};
    COutlines* column = nullptr;
    COutlineGroup* fill = nullptr;
    double columnDensity = 0.0;
    double fillDensity = 0.0;
};

TEST_F(FabricStyleDocument, OnTheSelectionItChangesOnlyTheSelectedObjectsInOneUndoStep)
{
    const double defaultsDensity = document.GetPrjDefaults().FillDensity;
    const int steps = document.GetUndoCount();
    document.SetFabricStyle(&style, FabricStyleApply::kSelection);
    ASSERT_NE(document.GetFabricStyle(), nullptr);
    EXPECT_NE(document.GetFabricStyle(), &style) << "the document keeps a copy of its own";
    EXPECT_EQ(document.GetFabricStyle()->GetName(), "Denim");
    // Values taken from the style are compared with a small tolerance, values that must not change
    // by DOUBLE_EQ.
    EXPECT_NEAR(column->m_stitchParam.m_dDensity, kStyleColumnDensity, 1e-6);
    EXPECT_DOUBLE_EQ(FillDensity(), fillDensity);
    EXPECT_DOUBLE_EQ(document.GetPrjDefaults().FillDensity, defaultsDensity);
    EXPECT_EQ(document.GetUndoCount(), steps + 1);

    document.Undo();
    EXPECT_EQ(document.GetFabricStyle(), nullptr);
    // The column was added first, so it is the front child. It is read through the document, since
    // undo may have replaced the object the fixture points at.
    const auto* restored = static_cast<CColumn*>(document.GetDesign(0)->Children().front().get());
    EXPECT_DOUBLE_EQ(restored->m_stitchParam.m_dDensity, columnDensity);
    document.Redo();
    ASSERT_NE(document.GetFabricStyle(), nullptr);
    EXPECT_EQ(document.GetFabricStyle()->SewSpeed, 700);
    const auto* redone = static_cast<CColumn*>(document.GetDesign(0)->Children().front().get());
    EXPECT_NEAR(redone->m_stitchParam.m_dDensity, kStyleColumnDensity, 1e-6);
}

TEST_F(FabricStyleDocument, OnTheProjectEveryObjectAndTheDefaultsTakeItAndGoBackTogether)
{
    const double defaultsDensity = document.GetPrjDefaults().FillDensity;
    // The selection is emptied so that the project setting cannot owe its effect to it.
    document.Selection().clear();
    const int steps = document.GetUndoCount();
    document.SetFabricStyle(&style, FabricStyleApply::kProject);
    EXPECT_NEAR(column->m_stitchParam.m_dDensity, kStyleColumnDensity, 1e-6);
    EXPECT_NEAR(FillDensity(), kStyleFillDensity, 1e-6);
    EXPECT_NEAR(document.GetPrjDefaults().FillDensity, kStyleFillDensity, 1e-6);
    EXPECT_GT(fill->GetStitchCount(), 0) << "the fill is stitched again";
    EXPECT_EQ(document.GetUndoCount(), steps + 1);

    document.Undo();
    // The defaults belong to the same undo step as the objects, so a single undo has to bring back
    // both.
    EXPECT_DOUBLE_EQ(document.GetPrjDefaults().FillDensity, defaultsDensity);
    const auto* restored = static_cast<COutlineGroup*>(document.GetDesign(0)->Children()[1].get());
    EXPECT_DOUBLE_EQ(restored->Style().Params.MainFill.Density, fillDensity);
}

TEST_F(FabricStyleDocument, ForNewObjectsOnlyTheDefaultsChangeAndANewObjectTakesThem)
{
    // The lettering bar has given new letterings values of the style's own.
    document.GetPrjDefaults().DefaultStyle.GetLetteringParams();
    // An arbitrary marker that lets the test recognise the style's lettering values when they
    // arrive in the defaults.
    constexpr int kDenimFabric = 5;
    style.Defaults->LetteringParams.FabricType = kDenimFabric;
    document.SetFabricStyle(&style, FabricStyleApply::kNewObjects);
    // Objects already in the design keep their own values; only the defaults move.
    EXPECT_DOUBLE_EQ(column->m_stitchParam.m_dDensity, columnDensity);
    EXPECT_DOUBLE_EQ(FillDensity(), fillDensity);
    EXPECT_EQ(document.GetNewObjectDefaults().NewLetteringParams().FabricType, kDenimFabric);
    // The new objects are neither stitched nor added to a design, so what they hold comes straight
    // from the constructor reading the defaults.
    const CColumn1 fresh(&document.GetNewObjectDefaults());
    EXPECT_NEAR(fresh.m_stitchParam.m_dDensity, kStyleColumnDensity, 1e-6);
    const COutlineGroup freshFill(&document.GetNewObjectDefaults());
    EXPECT_NEAR(freshFill.Style().Params.MainFill.Density, kStyleFillDensity, 1e-6);
    EXPECT_EQ(freshFill.Style().Params.PrimaryUnderlay.Type, CSGUnderlayParams::kEdgeWalk);
}

TEST_F(FabricStyleDocument, TheApplyTypeComesFromTheProfileAndNoStyleDropsTheOneHeld)
{
    // Calling SetFabricStyle without an apply type makes it read this entry. With kNewObjects
    // stored, the column must keep its density.
    CurrentHost().Profile().WriteInt(ProfileSection::kDefaults, "FabricStyleApplyType", FabricStyleApply::kNewObjects);
    document.SetFabricStyle(&style);
    EXPECT_DOUBLE_EQ(column->m_stitchParam.m_dDensity, columnDensity);
    // The profile outlives this document, so another value is stored for what follows. With
    // kProject in force the null style below could reach every object, which makes the unchanged
    // density a real check.
    CurrentHost().Profile().WriteInt(ProfileSection::kDefaults, "FabricStyleApplyType", FabricStyleApply::kProject);

    document.SetFabricStyle(nullptr);
    EXPECT_EQ(document.GetFabricStyle(), nullptr);
    EXPECT_DOUBLE_EQ(column->m_stitchParam.m_dDensity, columnDensity) << "dropping a style changes no object";
    // Dropping the style is an undo step too, so undoing it brings the held style back.
    document.Undo();
    ASSERT_NE(document.GetFabricStyle(), nullptr);
    EXPECT_EQ(document.GetFabricStyle()->GetName(), "Denim");
}

TEST_F(FabricStyleDocument, ASavedDesignReopensWithItsStyleAndAnOlderVersionKeepsNone)
{
    // The entry has a rating of 1, a name and a kind; FindAlphabet below looks it up by name and
    // kind and returns the 1.
    style.Alphabets.push_back({1, "Script", 2});
    document.SetFabricStyle(&style, FabricStyleApply::kNewObjects);
    TempFolder folder;
    ASSERT_TRUE(document.SaveDesignFile(folder.Path() / "Jacket.ziv"));
    // A second document has nothing in memory from the first, so whatever style it holds came out
    // of the file.
    COru4Doc reopened;
    ASSERT_EQ(reopened.OnOpenDocument(folder.Path() / "Jacket.ziv"), OpenResult::Opened);
    const CFabricStyle* kept = reopened.GetFabricStyle();
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->GetName(), "Denim");
    EXPECT_EQ(kept->SewSpeed, 700);
    EXPECT_EQ(kept->FindAlphabet("Script", 2), 1);
    ASSERT_NE(kept->Defaults, nullptr);
    EXPECT_DOUBLE_EQ(kept->Defaults->FillDensity, kStyleFillDensity);

    // Index 0 makes the next save use an older version of the format. The document still holds its
    // style at this point; only the file written below goes without it.
    document.SetDownRevIndex(0);
    ASSERT_TRUE(document.SaveDesignFile(folder.Path() / "Old.ziv"));
    COru4Doc old;
    ASSERT_EQ(old.OnOpenDocument(folder.Path() / "Old.ziv"), OpenResult::Opened);
    EXPECT_EQ(old.GetFabricStyle(), nullptr);
}

TEST_F(FabricStyleDocument, AStyleTellsOnceOfEachAlphabetItDoesNotRecommend)
{
    // Script is used by two letterings, yet the message may name it only once.
    for (const char* name : {"Fixture", "Script", "Script"}) {
        auto lettering = std::make_unique<CLettering>(&document.GetNewObjectDefaults());
        CAlphabetIdentifier alphabet;
        alphabet.AlphabetName = PadAlphabetName(name);
        alphabet.AlphabetType = CAlphabetMap::ofaType;
        lettering->SetAlphabet(alphabet, false);
        document.GetCurrentDesign()->AddChild(std::move(lettering));
    }
    RecordingPrompts prompts;
    // The recorder is a local object behind a global pointer, so the pointer must be cleared
    // before the test ends.
    SetCurrentPrompts(&prompts);
    document.SetFabricStyle(&style, FabricStyleApply::kNewObjects);
    EXPECT_TRUE(prompts.Messages().empty()) << "a style that judges no alphabet warns of none";

    // Fixture is recommended and Script, as a stitched alphabet, is not. The third entry
    // recommends a TrueType alphabet of the same name, which must not excuse the stitched one the
    // letterings use.
    style.Alphabets = {{1, "Fixture", FabricAlphabetKind::kStitched}, {0, "Script", FabricAlphabetKind::kStitched},
        {1, "Script", FabricAlphabetKind::kTrueType}};
    document.SetFabricStyle(&style, FabricStyleApply::kNewObjects);
    // Cleared before the ASSERT, because a failing ASSERT leaves the test at once and would leave
    // the pointer aimed at a destroyed recorder.
    SetCurrentPrompts(nullptr);
    ASSERT_EQ(prompts.Messages().size(), 1u);
    EXPECT_EQ(prompts.Messages().front().text,
        "The following alphabets have been detected and are not recommended for the selected fabric style:\n\n"
        "Script\n");
}

} // namespace
} // namespace corvantia::testing
