/*
 * Follows a property edit from a property store through the document to the objects it changes.
 * WalkThrough makes sewn walks, and EditedWalkLength fills a store from such a walk, as a page
 * would hand it over. DefineProperties then shows what can be edited and SetProperty applies the
 * named keys, to the selection or, with nothing selected, to the project defaults. The tests
 * compare lengths, stitches and undo steps before and after.
 */
#include "DocumentFixtures.h"

#include "document/Undo.h"
#include "objects/core/ObjectTypes.h"
#include "objects/runs/RunProperties.h"
#include "objects/runs/Walk.h"
#include "platform/host/Prompts.h"
#include "properties/store/PropManagerBase.h"
#include "stitches/points/PointKinds.h"
#include "styles/PrjDefaults.h"

#include <gtest/gtest.h>

namespace corvantia::testing {
namespace {

// The stitch length has to be set before GenerateStitches, which sews with it. Tests pass 20 for
// the starting walk and 40 for the edit, so an applied edit shows as fewer stitches.
std::unique_ptr<CWalk> WalkThrough(std::initializer_list<CPoint2D> points, double stitchLength)
{
    auto walk = std::make_unique<CWalk>();
    for (const CPoint2D& p : points)
        walk->m_mainPoints.Append(p, PointKind::Corner);
    walk->SetStitchLength(stitchLength);
    walk->CalcWireframeAt({}, 4);
    walk->GenerateStitches(1);
    return walk;
}

/// A store holding the walk values of a walk with that stitch length, ready to be applied.
void EditedWalkLength(CPropManager& store, double stitchLength)
{
    // This walk serves only to fill the store and is gone when the function returns.
    auto source = WalkThrough({{0, 0}, {300, 0}}, stitchLength);
    ApplyWalkProperties(store, source.get(), nullptr);
    // The store was being defined until here; SetProperty gets it with defining switched off.
    store.SetDefining(false);
}

TEST(PropertyDispatch, AnEditReachesTheSelectedObjectsAsOneUndoStep)
{
    RegisterDocumentFixtures();
    COru4Doc document;
    auto design = std::make_unique<CDesign>(0);
    design->AddChild(WalkThrough({{0, 0}, {600, 0}}, 20.0));
    design->AddChild(WalkThrough({{0, 100}, {600, 100}}, 20.0));
    CDesign* inserted = document.InsertDesign(false, std::move(design));
    auto* first = dynamic_cast<CWalk*>(inserted->GetChild(0));
    auto* second = dynamic_cast<CWalk*>(inserted->GetChild(1));
    document.Selection() = {first, second};

    CPropManager shown;
    ASSERT_TRUE(document.DefineProperties(shown));
    EXPECT_TRUE(shown.HasKey("walk.StLength"));

    CPropManager store;
    EditedWalkLength(store, 40.0);
    // Copied as a number now, since the edit sews the stitches again.
    const std::size_t before = first->Stitches().size();
    // The store holds the other walk values too, but the list names the one key to apply.
    ASSERT_TRUE(document.SetProperty(store, {"walk.StLength"}));
    EXPECT_EQ(first->GetStitchLength(), 40.0);
    EXPECT_EQ(second->GetStitchLength(), 40.0);
    EXPECT_LT(first->Stitches().size(), before) << "the walk regenerated with longer stitches";
    EXPECT_EQ(document.GetUndoCount(), 1);
    EXPECT_TRUE(document.IsModified());

    document.Undo();
    // The second object is checked, which shows that the one undo reached further than the first.
    // It is fetched anew because the undo may have rebuilt the design.
    const auto* restored = dynamic_cast<const CWalk*>(document.GetDesign(0)->GetChild(1));
    ASSERT_NE(restored, nullptr);
    EXPECT_EQ(restored->GetStitchLength(), 20.0);
}

TEST(PropertyDispatch, AnObjectWithHandEditedStitchesAsksBeforeAnEditSewsItAgain)
{
    /// Answers the edit warning as it is told and counts how often it was asked.
    class WarningAnswer final : public Prompts {
    public:
        PromptAnswer Ask(const PromptMessage&) override
        {
            ++asked;
            return answer;
        }
        int Choose(const std::string&, const std::vector<std::string>&, int defaultIndex) override
        {
            return defaultIndex;
        }
        void BeginProgress(const std::string&) override { }
        bool Progress(long long, long long) override { return true; }
        void EndProgress() override { }
        void BeginWait() override { }
        void EndWait() override { }
        void Beep() override { }
        PromptAnswer answer = PromptAnswer::No;
        int asked = 0;
    } prompts;
    RegisterDocumentFixtures();
    // The prompts object is a local of this test, so the pointer is cleared again at the end,
    // before the object goes away.
    SetCurrentPrompts(&prompts);
    COru4Doc document;
    auto design = std::make_unique<CDesign>(0);
    design->AddChild(WalkThrough({{0, 0}, {600, 0}}, 20.0));
    CDesign* inserted = document.InsertDesign(false, std::move(design));
    COutlines* walk = inserted->GetChild(0);
    // Marks the stitches as edited by hand, which is what makes the later edit ask. The stitch
    // moved next gives the test a position that sewing again would lose.
    walk->SetArchiveContext(1);
    walk->Stitches()[3].SetPoint2D(walk->Stitches()[3].GetPoint2D() + CPoint2D(0, 50));
    const auto positions = [](const COutlines& object) {
        std::vector<CPoint2D> all;
        for (const CExpandedPoint& stitch : object.Stitches())
            all.push_back(stitch.GetPoint2D());
        return all;
    };
    // A copy of the positions, so it stays valid when the walk is replaced or sewn again.
    const std::vector<CPoint2D> edited = positions(*walk);
    document.Selection() = {walk};
    CPropManager store;
    EditedWalkLength(store, 40.0);

    // No keeps the hand-edited stitches and the length, and records nothing.
    EXPECT_FALSE(document.SetProperty(store, {"walk.StLength"}));
    EXPECT_EQ(prompts.asked, 1);
    // Looked up again after each SetProperty, because the call may leave another object in this
    // place.
    walk = document.GetDesign(0)->GetChild(0);
    EXPECT_EQ(dynamic_cast<CWalk*>(walk)->GetStitchLength(), 20.0);
    EXPECT_TRUE(positions(*walk) == edited);
    EXPECT_NE(walk->GetEditingStitches(), 0);
    EXPECT_EQ(document.GetUndoCount(), 0);

    // Yes gives them up: the walk is sewn again with the new length and no longer keeps edited stitches.
    prompts.answer = PromptAnswer::Yes;
    EXPECT_TRUE(document.SetProperty(store, {"walk.StLength"}));
    EXPECT_EQ(prompts.asked, 2);
    walk = document.GetDesign(0)->GetChild(0);
    EXPECT_EQ(dynamic_cast<CWalk*>(walk)->GetStitchLength(), 40.0);
    EXPECT_LT(walk->Stitches().size(), edited.size());
    EXPECT_EQ(walk->GetEditingStitches(), 0);
    SetCurrentPrompts(nullptr);
}

TEST(PropertyDispatch, WithNothingSelectedTheProjectDefaultsOfTheShownKindAreEdited)
{
    RegisterDocumentFixtures();
    COru4Doc document;
    CPrjDefaults& defaults = document.GetPrjDefaults();
    const double factory = defaults.DefaultStyle.Params.StitchLine.StLength;
    // The edit must change something: if the default were already 37, the checks below would pass
    // without it.
    ASSERT_NE(factory, 37.0);

    CPropManager shown;
    // With an empty selection the kind passed here decides which defaults are shown.
    ASSERT_TRUE(document.DefineProperties(shown, ObjectTypeCode::kWalk));
    EXPECT_TRUE(shown.HasKey("walk.StLength")) << "the walk defaults are shown";
    EXPECT_EQ(defaults.StyleHasChanged, 0) << "showing the defaults changes nothing";

    CPropManager store;
    EditedWalkLength(store, 37.0);
    ASSERT_TRUE(document.SetProperty(store, {"walk.StLength"}, ObjectTypeCode::kWalk));
    EXPECT_EQ(defaults.DefaultStyle.Params.StitchLine.StLength, 37.0);
    EXPECT_EQ(defaults.StyleHasChanged, 1);
    ASSERT_EQ(document.GetUndoCount(), 1);
    // The step carries the command of a defaults change, which tells it from an edit of objects.
    EXPECT_EQ(document.UndoSteps().back()->GetCommandId(), COru4Doc::kChangeDefaultsCommand);

    document.Undo();
    // Read through the document again and not through the reference taken at the start, so the
    // check holds even if the undo puts another defaults object in place.
    EXPECT_EQ(document.GetPrjDefaults().DefaultStyle.Params.StitchLine.StLength, factory);
    EXPECT_EQ(document.GetPrjDefaults().StyleHasChanged, 0);
    document.Redo();
    EXPECT_EQ(document.GetPrjDefaults().DefaultStyle.Params.StitchLine.StLength, 37.0);
}

} // namespace
} // namespace corvantia::testing
