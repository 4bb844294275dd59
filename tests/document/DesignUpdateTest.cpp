/*
 * Checks what a document brings up to date by itself when an edit ends: automatic trims, the way
 * back of a return to origin, the start point and the pending property refresh. Most tests insert
 * small designs, set the trim flag on chosen objects and then close an undo step, since closing it
 * is what sets off the update. The results are read from the order of the design's children, from
 * the hints an observer collects and from exported files read back. Raw pointers to children are
 * borrowed from the design that owns them.
 */
#include "DocumentFixtures.h"

#include "document/DocumentObserver.h"
#include "document/Undo.h"
#include "document/UpdateHints.h"
#include "formats/exp/ExpFile.h"
#include "objects/runs/Connector.h"
#include "styles/PrjDefaults.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace corvantia::testing {
namespace {

// Keeps the hints in the order they arrive, so the back of the list is the latest one. Tests clear
// the list when they want to judge a single edit.
class RecordingObserver : public CDocumentObserver {
public:
    void OnUpdate(COru4Doc&, const CDocumentObserver*, int hint, COutlines*) override { hints.push_back(hint); }
    bool Heard(int hint) const { return std::find(hints.begin(), hints.end(), hint) != hints.end(); }
    std::vector<int> hints;
};

/// One edit of the selection, as a command of the document.
void Edit(COru4Doc& document, const std::vector<COutlines*>& objects, const std::function<void()>& change = {})
{
    // The selection is set before the step opens. With no change given the step is still opened
    // and closed, which is enough to make the document update its trims, connectors and start
    // point.
    document.Selection() = objects;
    document.BeginUndoAction(ActionMode::Objects);
    if (change)
        change();
    document.EndUndoAction(false, 0, HintObjectsChanged);
}

/// Stitches that the object keeps as they are through files and undo steps.
std::unique_ptr<CExpStitch> Sewn(std::int32_t rgb, std::initializer_list<CPoint2D> points)
{
    auto object = std::make_unique<CExpStitch>();
    const CColorInfo colour = Colour(rgb);
    object->SetColorInfo(&colour, 0);
    for (const CPoint2D& p : points)
        object->m_stitches.emplace_back(ExpandedFunction::Stitch, p);
    return object;
}

// Gives null for an index past the last child, for a child that is no trim and for a trim the user
// put in, so one check covers all three. The index must not be negative.
const CTrim* AutomaticTrimAt(const CDesign& design, int index)
{
    const auto* trim = index < design.GetChildCount() ? dynamic_cast<const CTrim*>(design.GetChild(index)) : nullptr;
    return trim && trim->IsAutomatic() ? trim : nullptr;
}

TEST(DesignUpdate, AJumpAsLongAsTheTrimLengthGetsOneAutomaticTrimThatGoesWhenTheOptionIsOff)
{
    RegisterDocumentFixtures();
    COru4Doc document;
    RecordingObserver view;
    document.AddObserver(&view);
    // Read from the document's defaults, so the gaps built below follow whatever length is set
    // there.
    const int trimLength = document.GetPrjDefaults().AutoTrimLength;
    auto made = std::make_unique<CDesign>(0);
    made->AddChild(Sewn(kRed, {{0, 0}, {100, 0}}));
    // The jump to the second object is exactly the trim length; to the third it is shorter.
    made->AddChild(Sewn(kRed, {{100.0 + trimLength, 0}, {300, 0}}));
    // The second object ends at x 300 and this one starts at 300 + trimLength - 1, one unit short
    // of the limit. The gap before the second object, from 100 to 100 + trimLength, just reaches
    // it.
    made->AddChild(Sewn(kRed, {{300.0 + trimLength - 1, 0}, {500, 0}}));
    CDesign* design = document.InsertDesign(false, std::move(made));
    for (int i = 0; i < design->GetChildCount(); ++i) {
        // Every object gets the same flag and length, so the missing trim before the third object
        // can be due to the shorter jump alone.
        design->GetChild(i)->m_nLockFlags = LockFlag::AutoTrim;
        design->GetChild(i)->m_nTrimLength = trimLength;
    }
    COutlines* second = design->GetChild(1);

    Edit(document, {second});
    // Three objects and one trim: the trim takes index 1, and the second object moves from 1 to 2.
    ASSERT_EQ(design->GetChildCount(), 4);
    const CTrim* trim = AutomaticTrimAt(*design, 1);
    ASSERT_NE(trim, nullptr) << "the long jump is trimmed";
    EXPECT_EQ(design->GetChild(2), second);
    EXPECT_EQ(view.hints.back(), HintReplacedElements) << "the objects after the trim moved in the list";
    EXPECT_EQ(document.CountColorChanges(), 0) << "the trim sews in the colour of the object before it";
    EXPECT_EQ(document.GetColorTableSize(), 1);
    {
        // The same must hold in the exported file: read back, it has one trim and no colour
        // change.
        TempFolder folder;
        std::vector<CExpandedPoint> sewn;
        ASSERT_TRUE(document.SaveExpFile(folder.Path() / "Trimmed.exp"));
        ASSERT_TRUE(ReadExpFile(folder.Path() / "Trimmed.exp", sewn));
        EXPECT_EQ(std::count_if(sewn.begin(), sewn.end(),
                      [](const CExpandedPoint& p) { return p.GetFunctionCode() == ExpandedFunction::ColorChange; }),
            0);
        EXPECT_EQ(std::count_if(sewn.begin(), sewn.end(),
                      [](const CExpandedPoint& p) { return p.GetFunctionCode() == ExpandedFunction::Trim; }),
            1);
    }

    // The same edit again, with nothing changed. Comparing the pointer shows that the trim was
    // kept, not removed and made anew, and the last hint is the one the edit passed in, as no
    // child moved.
    Edit(document, {second});
    EXPECT_EQ(design->GetChildCount(), 4) << "running again keeps exactly one trim";
    EXPECT_EQ(AutomaticTrimAt(*design, 1), trim) << "the trim still needed stays as it is";
    EXPECT_EQ(view.hints.back(), HintObjectsChanged);

    // With the option off the trim goes, and nothing keeps pointing at it.
    auto* trimObject = design->GetChild(1);
    // The trim is put into the selection, and its first stitch into the current stitches, so that
    // both lists hold pointers into an object about to go.
    document.Selection() = {trimObject, second};
    document.BeginUndoAction(ActionMode::Objects);
    // The flag is cleared on the second object alone. The first still carries it, so it is the
    // object a jump leads to that decides about the trim.
    second->m_nLockFlags = 0;
    if (!trimObject->Stitches().empty())
        document.CurrentStitches() = {&trimObject->Stitches().front()};
    document.EndUndoAction(false, 0, HintObjectsChanged);
    EXPECT_EQ(design->GetChildCount(), 3);
    EXPECT_EQ(AutomaticTrimAt(*design, 1), nullptr);
    EXPECT_EQ(document.Selection(), std::vector<COutlines*>{second});
    EXPECT_TRUE(document.CurrentStitches().empty());

    // From here on the design is fetched from the document again after each step, not through the
    // earlier pointer.
    document.Undo();
    ASSERT_EQ(document.GetDesign(0)->GetChildCount(), 4) << "undoing the change brings the trim back";
    EXPECT_NE(AutomaticTrimAt(*document.GetDesign(0), 1), nullptr);
    document.Redo();
    EXPECT_EQ(document.GetDesign(0)->GetChildCount(), 3);
}

TEST(DesignUpdate, AnOpenedDesignKeepsTheTrimsItNeeds)
{
    RegisterDocumentFixtures();
    TempFolder folder;
    const auto path = folder.Path() / "Trimmed.ziv";
    {
        // This document lives in a block of its own, so it is gone before the file is opened and
        // the trim can come from the file only.
        COru4Doc document;
        auto made = std::make_unique<CDesign>(0);
        made->AddChild(Sewn(kBlue, {{0, 0}, {100, 0}}));
        made->AddChild(Sewn(kBlue, {{1000, 0}, {1100, 0}}));
        CDesign* design = document.InsertDesign(false, std::move(made));
        design->GetChild(1)->m_nLockFlags = LockFlag::AutoTrim;
        design->GetChild(1)->m_nTrimLength = document.GetPrjDefaults().AutoTrimLength;
        // The edit selects the first object although the flag sits on the second: the update looks
        // beyond the selected objects.
        Edit(document, {design->GetChild(0)});
        ASSERT_EQ(design->GetChildCount(), 3);
        ASSERT_TRUE(document.SaveDesignFile(path));
    }
    COru4Doc reopened;
    ASSERT_EQ(reopened.OnOpenDocument(path), OpenResult::Opened);
    // Three again, not four: opening the file neither drops the saved trim nor adds another beside
    // it.
    ASSERT_EQ(reopened.GetDesign(0)->GetChildCount(), 3);
    EXPECT_NE(AutomaticTrimAt(*reopened.GetDesign(0), 1), nullptr);
}

TEST(DesignUpdate, AReturnToOriginShowsItsWayBackFromTheObjectSewnBeforeIt)
{
    RegisterDocumentFixtures();
    COru4Doc document;
    auto first = std::make_unique<CDesign>(0);
    first->AddChild(Stitched(kRed, {{0, 0}, {300, 200}}));
    first->AddChild(std::make_unique<CTrim>());
    auto second = std::make_unique<CDesign>(0);
    // The return to origin stands alone in its design, so the object sewn before it has to be
    // found in the design ahead.
    second->AddChild(std::make_unique<CReturnOrigin>());
    COutlines* sewn = document.InsertDesign(false, std::move(first))->GetChild(0);
    COutlines* back = document.InsertDesign(false, std::move(second))->GetChild(0);

    // Just the stitched object is edited, yet the connector checked next belongs to an object in
    // the other design.
    Edit(document, {sewn});
    const auto* connector = dynamic_cast<const CConnector*>(back->GetConnector());
    ASSERT_NE(connector, nullptr) << "the trim between is passed over, and so is the end of the first design";
    // The way back starts at the last point of the stitched object, (300, 200), and ends at the
    // origin.
    EXPECT_EQ(connector->m_begin, (IntPoint{300, 200}));
    EXPECT_EQ(connector->m_end, (IntPoint{0, 0}));
}

TEST(DesignUpdate, TheStartPointIsTheFirstStitchOfTheFirstObjectThatSews)
{
    RegisterDocumentFixtures();
    COru4Doc document;
    RecordingObserver view;
    document.AddObserver(&view);
    // An empty document has no start point, which is told apart from a start point at (0, 0).
    EXPECT_FALSE(document.GetStartPoint().has_value());

    auto made = std::make_unique<CDesign>(0);
    made->AddChild(std::make_unique<CColorChange>());
    made->AddChild(Stitched(kRed, {{40, 70}, {100, 0}}));
    made->AddChild(Stitched(kRed, {{120, 0}, {200, 0}}));
    CDesign* design = document.InsertDesign(false, std::move(made));
    Edit(document, {design->GetChild(1)});
    EXPECT_EQ(document.GetStartPoint(), (IntPoint{40, 70})) << "the colour change ahead does not sew";
    EXPECT_TRUE(view.Heard(HintStartPoint));

    // Without this the hint from the first edit would still be in the list and the next check
    // would fail.
    view.hints.clear();
    Edit(document, {design->GetChild(2)});
    EXPECT_FALSE(view.Heard(HintStartPoint)) << "told only when it moves";

    // With both stitched objects deleted there is no start point left, and losing it is told to
    // the observers like a move.
    document.Selection() = {design->GetChild(1), design->GetChild(2)};
    ASSERT_TRUE(document.DeleteSelection());
    EXPECT_FALSE(document.GetStartPoint().has_value());
    EXPECT_TRUE(view.Heard(HintStartPoint));
}

TEST(DesignUpdate, ChangesThatAskForItLeaveAPropertyRefreshForTheIdleProgram)
{
    RegisterDocumentFixtures();
    COru4Doc document;
    std::vector<const COru4Doc*> refreshed;
    // The refresher is set for the class, not for one document, and it captures a local list by
    // reference. It therefore has to be taken out again before the test ends.
    COru4Doc::SetPropertyRefresher([&](COru4Doc& of) { refreshed.push_back(&of); });
    for (const int hint : {HintObjectSelected, HintDesignChanged, HintAll})
        document.UpdateViews(nullptr, hint);
    EXPECT_FALSE(document.HasPendingPropertyRefresh());
    // With nothing pending, this call must not reach the refresher.
    document.RefreshPendingProperties();
    EXPECT_TRUE(refreshed.empty()) << "nothing asked for it";

    // Each of the five hints is sent twice and followed by two refresh calls. The second hint
    // finds the mark already set and the second call finds it gone, so each round adds one entry,
    // five in all.
    for (const int hint :
        {HintSelectionChanged, HintColorChanged, HintObjectsChanged, HintObjectEdited, HintStitchesChanged}) {
        document.UpdateViews(nullptr, hint);
        EXPECT_TRUE(document.HasPendingPropertyRefresh()) << hint;
        document.UpdateViews(nullptr, hint);
        document.RefreshPendingProperties();
        document.RefreshPendingProperties();
    }
    EXPECT_EQ(refreshed.size(), 5u) << "one refresh for each change however often it was told";
    COru4Doc::SetPropertyRefresher(nullptr);
    document.UpdateViews(nullptr, HintObjectsChanged);
    document.RefreshPendingProperties();
    EXPECT_FALSE(document.HasPendingPropertyRefresh()) << "without a sheet to fill the mark still goes";
}

TEST(DesignUpdate, AKeptTrimTakesUpTheNewColourOfTheObjectsAroundIt)
{
    RegisterDocumentFixtures();
    COru4Doc document;
    const int trimLength = document.GetPrjDefaults().AutoTrimLength;
    auto made = std::make_unique<CDesign>(0);
    made->AddChild(Sewn(kRed, {{0, 0}, {100, 0}}));
    made->AddChild(Sewn(kRed, {{100.0 + trimLength, 0}, {300, 0}}));
    CDesign* design = document.InsertDesign(false, std::move(made));
    std::vector<COutlines*> both{design->GetChild(0), design->GetChild(1)};
    // Only the flag is set here; the trim length stays as the objects were made with it.
    for (COutlines* object : both)
        object->m_nLockFlags = LockFlag::AutoTrim;
    Edit(document, both);
    ASSERT_NE(AutomaticTrimAt(*design, 1), nullptr);

    // Both neighbours change colour in one step: the trim is still needed and stays, in their new colour.
    document.Selection() = both;
    const CColorInfo blue = Colour(kBlue);
    ASSERT_TRUE(document.SetColorOfSelection(-1, false, &blue));
    ASSERT_NE(AutomaticTrimAt(*design, 1), nullptr);
    // The trim was not in the selection, so its new colour comes from the update and not from the
    // colour command itself.
    EXPECT_EQ(design->GetChild(1)->GetLastColorInfo().m_nColor, kBlue);
    // A trim left red between two blue objects would break the run of one colour, here and in the
    // exported file.
    EXPECT_EQ(document.CountColorChanges(), 0);
    TempFolder folder;
    std::vector<CExpandedPoint> sewn;
    ASSERT_TRUE(document.SaveExpFile(folder.Path() / "Recoloured.exp"));
    ASSERT_TRUE(ReadExpFile(folder.Path() / "Recoloured.exp", sewn));
    EXPECT_EQ(std::count_if(sewn.begin(), sewn.end(),
                  [](const CExpandedPoint& p) { return p.GetFunctionCode() == ExpandedFunction::ColorChange; }),
        0);
}

TEST(DesignUpdate, ATrimThatGoesLeavesTheListsWhenANewTrimIsMadeInTheSameUpdate)
{
    RegisterDocumentFixtures();
    COru4Doc document;
    const int trimLength = document.GetPrjDefaults().AutoTrimLength;
    // The first design has a trim that goes in the edit; the second gets a new one in the same update, which may
    // well be made at the address the old one had.
    auto one = std::make_unique<CDesign>(0);
    one->AddChild(Sewn(kRed, {{0, 0}, {100, 0}}));
    one->AddChild(Sewn(kRed, {{100.0 + trimLength, 0}, {300, 0}}));
    auto two = std::make_unique<CDesign>(0);
    two->AddChild(Sewn(kRed, {{5000, 0}, {5100, 0}}));
    two->AddChild(Sewn(kRed, {{5100.0 + trimLength, 0}, {5300, 0}}));
    CDesign* first = document.InsertDesign(false, std::move(one));
    CDesign* second = document.InsertDesign(false, std::move(two));
    first->GetChild(1)->m_nLockFlags = LockFlag::AutoTrim;
    // Gives the first design its trim, so its children are now the first object, the trim and the
    // object after it.
    Edit(document, {first->GetChild(1)});
    ASSERT_EQ(first->GetChildCount(), 3);
    COutlines* trim = first->GetChild(1);
    COutlines* later = first->GetChild(2);
    COutlines* fourth = second->GetChild(1);

    // The selection names the trim that goes and one object from each design; those two must stay
    // selected, in this order.
    document.Selection() = {trim, later, fourth};
    document.BeginUndoAction(ActionMode::Objects);
    document.CurrentStitches() = {&trim->Stitches().front()};
    // One flag is cleared and the other set within the same step, so a single update has to remove
    // one trim and make another.
    later->m_nLockFlags = 0;
    fourth->m_nLockFlags = LockFlag::AutoTrim;
    document.EndUndoAction(false, 0, HintObjectsChanged);
    ASSERT_EQ(first->GetChildCount(), 2);
    ASSERT_EQ(second->GetChildCount(), 3);
    // The whole list is compared because an entry left over for the old trim could pass for the
    // new one if both had the same address.
    EXPECT_EQ(document.Selection(), (std::vector<COutlines*>{later, fourth}));
    EXPECT_TRUE(document.CurrentStitches().empty());
}

} // namespace
} // namespace corvantia::testing
