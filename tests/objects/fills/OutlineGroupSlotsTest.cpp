/*
 * Covers what an outline group does beyond sewing: converting older curve points, saving its
 * shadow settings, answering queries on behalf of its parts, placing a new outline and measuring
 * its full rectangle. Most tests start from one shared group with a hole, a splice line and a
 * direction line, then change a single state and ask again. Saving is checked by writing keyed XML
 * and reading it into a fresh group. The rectangle test needs a current host, because the size of
 * the entry mark comes from the host's profile, and its fixture sets one up and takes it away.
 */
#include "generator/params/LetterParams.h"
#include "objects/ArchiveHelpers.h"
#include "objects/core/ObjectTexts.h"
#include "objects/fills/FillClasses.h"
#include "objects/fills/FillOutline.h"
#include "objects/fills/OutlineGroup.h"
#include "objects/runs/SequinObject.h"
#include "objects/vectors/VectorLine.h"
#include "platform/host/WindowlessHost.h"
#include "platform/serial/Archive.h"
#include "platform/serial/File.h"
#include "platform/settings/ProfileSections.h"
#include "platform/settings/SettingsProfile.h"
#include "styles/StyleDefaults.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace corvantia {
namespace {

using Points = std::vector<CPoint2D>;

Points Rectangle(double x0, double y0, double x1, double y1)
{
    return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
}

/// An outline with one hole, a splice line and a direction line.
std::unique_ptr<COutlineGroup> HoleSpliceAndDirection()
{
    // Child 0 is the outer outline and child 1 the hole, and the tests below address them by these
    // numbers. Parts added later as children follow them.
    auto group = std::make_unique<COutlineGroup>(nullptr);
    group->AddFillOutline(Rectangle(0, 0, 1000, 600));
    group->AddFillOutline(Rectangle(300, 200, 600, 400));
    group->AddSpliceLine({{800, -20}, {800, 620}});
    group->AddDirectionLine({100, 100}, {200, 500});
    group->CalcWireframeAt({}, 4);
    return group;
}

/// Gives the outer outline a run of points of the older curve form in the older point form.
void MakeOlderCurves(COutlines& outline)
{
    // State 0 marks the outline as not yet converted; after a conversion the tests expect 1.
    outline.m_nDigitizingState = 0;
    DigitizePointList& points = outline.MainPoints();
    points.clear();
    for (const CPoint2D& p : Points{{0, 0}, {500, -40}, {1000, 0}, {1040, 300}, {1000, 600}, {0, 600}})
        outline.AddPointToList(points, std::make_unique<DigitizePoint>(p, PointKind::Corner), 0);
    // Points 1 and 3, at (500, -40) and (1040, 300), bulge 40 units beyond the rectangle. Their
    // type is changed after all points have been added, so AddPointToList sees corners only.
    points[1]->SetType(PointKind::Curve);
    points[3]->SetType(PointKind::Curve);
    // The points were replaced, so a wireframe from the earlier ones would no longer match.
    outline.CalcWireframeAt({}, 4);
}

bool HasOlderCurvePoints(COutlines& outline)
{
    const DigitizePointList& points = outline.MainPoints();
    return std::any_of(
        points.begin(), points.end(), [](const DigitizePoint* p) { return p->GetType() == PointKind::Curve; });
}

TEST(OutlineGroupPointForm, OutlinesNotReadFromAFileAreBroughtIntoCurveFormBeforeTheyAreStitched)
{
    RegisterFillClasses();
    auto group = HoleSpliceAndDirection();
    COutlines& outer = *group->GetChild(0);
    MakeOlderCurves(outer);
    // Without this precondition the check after generation would pass even if nothing had been
    // converted.
    ASSERT_TRUE(HasOlderCurvePoints(outer));
    group->GenerateStitches(1);
    EXPECT_FALSE(HasOlderCurvePoints(outer));
    EXPECT_EQ(outer.m_nDigitizingState, 1);
    EXPECT_FALSE(group->Stitches().empty());

    // A group read from a design file is marked as such, its lines take the mark, and generation leaves its
    // outlines' points as they are.
    COutlineGroup copy;
    testing::ReadKeyedXml(testing::KeyedXml(*HoleSpliceAndDirection()), copy);
    EXPECT_EQ(copy.m_nDigitizingState, 1);
    ASSERT_FALSE(copy.DirectionList().empty());
    EXPECT_EQ(dynamic_cast<COutlines*>(copy.DirectionList().front().get())->m_nDigitizingState, 1);
    COutlines& readOuter = *copy.GetChild(0);
    // This puts the outline's own state back to 0, as in the first case. The points are still left
    // alone, so it is the mark on the group that decides.
    MakeOlderCurves(readOuter);
    copy.GenerateStitches(1);
    EXPECT_TRUE(HasOlderCurvePoints(readOuter));
}

TEST(OutlineGroupShadow, ADesignFileKeepsTheShadowStateAndSettings)
{
    RegisterFillClasses();
    RegisterObjectTexts();
    auto group = HoleSpliceAndDirection();
    // The values come back below as an overlap of 2.5, a stitch type of 3 and 1 for the other
    // three. Angle and offset are not among the constructor's arguments and are set afterwards.
    group->MatchLetterParams(std::make_unique<CShadowParams>(2.5, 1, 1, 3, 1), 1);
    group->m_pShadowParams->m_dShadowAngle = 30.0;
    group->m_pShadowParams->m_dShadowOffset = 12.0;
    EXPECT_NE(group->GetName().find(" - Shadow"), std::string::npos);

    COutlineGroup copy;
    testing::ReadKeyedXml(testing::KeyedXml(*group), copy);
    EXPECT_EQ(copy.m_bIsShadow, 1);
    const CShadowParams* read = copy.GetShadowParams();
    // Asserted because the checks that follow read through the pointer.
    ASSERT_NE(read, nullptr);
    EXPECT_DOUBLE_EQ(read->m_dShadowOverlap, 2.5);
    EXPECT_DOUBLE_EQ(read->m_dShadowAngle, 30.0);
    EXPECT_DOUBLE_EQ(read->m_dShadowOffset, 12.0);
    EXPECT_EQ(read->m_nAlternate, 1);
    EXPECT_EQ(read->m_nColorChange, 1);
    EXPECT_EQ(read->m_nStitchType, 3);
    EXPECT_EQ(read->m_nStitchTop, 1);
    // The identifier is not chosen by the test, so it is compared with that of the group that was
    // saved.
    EXPECT_EQ(read->m_nUniqueId, group->GetShadowParams()->m_nUniqueId);

    // Without a shadow nothing is written, and clearing the state takes the word off the name again.
    group->MatchLetterParams(nullptr, 0);
    EXPECT_EQ(group->GetName().find(" - Shadow"), std::string::npos);
    const std::string text = testing::KeyedXml(*group);
    // The text is searched for the keys themselves, so even an entry with a default value would
    // fail.
    EXPECT_EQ(text.find("IsShadow"), std::string::npos);
    EXPECT_EQ(text.find("ShadowParams"), std::string::npos);
}

TEST(OutlineGroupSlots, PartsAnswerForTheGroupAsItsSlotTableSays)
{
    RegisterFillClasses();
    auto group = HoleSpliceAndDirection();
    COutlines linked;
    group->SetLinkedObject(&linked);
    EXPECT_EQ(group->GetLinkedObject(), &linked);
    // The link is set on the group alone, yet the last child, the splice line and the direction
    // line must all report it.
    EXPECT_EQ(group->GetChild(group->GetChildCount() - 1)->GetLinkedObject(), &linked);
    EXPECT_EQ(group->SpliceLines().front()->GetLinkedObject(), &linked);
    EXPECT_EQ(dynamic_cast<COutlines*>(group->DirectionList().front().get())->GetLinkedObject(), &linked);
    // The linked object is declared after the group and is therefore destroyed first, so the link
    // is taken off while both still exist.
    group->SetLinkedObject(nullptr);

    // Sequin handles only with a sequin object and the sequin stitch type.
    group->Style().Params.MainFill.StitchType = CSGFillParams::kSequin;
    // The stitch type alone is not enough, and with the type changed back further down, neither is
    // the sequin object alone.
    EXPECT_EQ(group->IsDecorativeMode1(), 0);
    group->m_pSequin = std::make_unique<CSequinObject>();
    EXPECT_EQ(group->IsDecorativeMode1(), 1);
    group->Style().Params.MainFill.StitchType = CSGFillParams::kFill;
    EXPECT_EQ(group->IsDecorativeMode1(), 0);

    // The wireframes asked of the group are those of its last fill outline, never of a split line.
    group->AddChild(std::make_unique<CCmplxFillOutline>(OutlineType::kSplit));
    DigitizePtArray* rail0 = nullptr;
    group->GetRailArrays(&rail0, nullptr, nullptr);
    DigitizePtArray* hole = nullptr;
    group->GetChild(1)->GetRailArrays(&hole, nullptr, nullptr);
    // The same array is expected, not an equal one. The split was added behind the hole, yet the
    // hole at index 1 is the one that answers.
    EXPECT_EQ(rail0, hole);

    CColorInfo running;
    running.m_nColor = CColorInfo::NoColor;
    // With this flag set the group takes no part in merging: the call returns 0 and the running
    // colour stays unset.
    group->m_InVectorList = 1;
    EXPECT_EQ(group->MergeColorInfo(running), 0);
    EXPECT_EQ(running.m_nColor, CColorInfo::NoColor);
}

TEST(OutlineGroupSlots, ANewOutlineGoesIntoTheOneChosenSplitElseIntoTheGroup)
{
    RegisterFillClasses();
    auto group = HoleSpliceAndDirection();
    auto owned = std::make_unique<CCmplxFillOutline>(OutlineType::kSplit);
    // The plain pointer is kept because ownership moves to the group on the next line, while the
    // test still needs the split for choosing and checking.
    CCmplxFillOutline* split = owned.get();
    group->AddChild(std::move(owned));
    const int before = group->GetChildCount();

    auto first = std::make_unique<CCmplxFillOutline>(OutlineType::kHole);
    group->m_SubSelection = {split};
    EXPECT_NE(group->PrepareFillOutline(first), 0);
    // The outline went into the split, so the group's own count must not change.
    EXPECT_EQ(group->GetChildCount(), before);
    EXPECT_EQ(split->ChildOutlines().size(), 1u);

    // A chosen hole takes no outline: the new one becomes a part of the group.
    auto second = std::make_unique<CCmplxFillOutline>(OutlineType::kHole);
    // Unlike the first outline, which had no points, this one is a square at (700, 100), clear of
    // the hole and the splice line.
    for (const CPoint2D& p : Rectangle(700, 100, 750, 150))
        second->AddPointToList(second->MainPoints(), std::make_unique<DigitizePoint>(p, PointKind::Corner), 0);
    group->m_SubSelection = {group->GetChild(1)};
    EXPECT_EQ(group->PrepareFillOutline(second), 1);
    EXPECT_EQ(group->GetChildCount(), before + 1);
}

// Makes a host that works on a temporary folder the current one for the length of a test.
class OutlineGroupBounds : public ::testing::Test {
protected:
    OutlineGroupBounds() : m_host(m_folder / "config", m_folder / "shipped", m_folder / "user")
    {
        SetCurrentHost(&m_host);
    }
    // The host is taken away before the members are destroyed, so no pointer to a dead host is
    // left behind.
    ~OutlineGroupBounds() override { SetCurrentHost(nullptr); }

    // The order matters: the folder must exist before the host is built from its paths, and it
    // outlives the host on destruction.
    testing::TempFolder m_folder;
    WindowlessHost m_host;
};

TEST_F(OutlineGroupBounds, TheFullRectangleHoldsEveryPartAndTheEntryMarkAtTheMarkerSize)
{
    RegisterFillClasses();
    auto group = HoleSpliceAndDirection();
    group->DirectionList().clear();
    // The new line ends at (1200, 700), outside the outline of 1000 by 600, so it alone accounts
    // for the right and top limits checked below.
    group->AddDirectionLine({100, 100}, {1200, 700});
    // The attached fill outline holds a split reaching beyond the fill.
    group->m_pRootFillOutline = std::make_unique<CCmplxFillOutline>(OutlineType::kParent);
    auto split = std::make_unique<CCmplxFillOutline>(OutlineType::kSplit);
    for (const CPoint2D& p : Rectangle(-300, -200, 100, 100))
        split->AddPointToList(split->MainPoints(), std::make_unique<DigitizePoint>(p, PointKind::Corner), 0);
    split->m_bClosed = 1;
    // The split gets its own wireframe before it is handed over, as the group is not calculated
    // again afterwards.
    split->CalcWireframeAt({}, 4);
    group->m_pRootFillOutline->AddChildOutline(std::move(split));

    CRect2D rect;
    ASSERT_EQ(group->GetFullBoundingRect(rect), 1);
    // Left and bottom come from the split at (-300, -200). The y axis runs up, so bottom is the
    // smaller value.
    EXPECT_LE(rect.left, -300);
    EXPECT_LE(rect.bottom, -200);
    EXPECT_GE(rect.right, 1200);
    EXPECT_GE(rect.top, 700);

    // An entry near the right edge widens the rectangle by six marker sizes; the size is the user's setting.
    group->SetEntryPoint(1190, 300);
    ASSERT_EQ(group->GetFullBoundingRect(rect), 1);
    EXPECT_EQ(rect.right, 1190 + 6 * 12);
    // The new size must count on the very next call, with no recalculation between: 1190 + 120 =
    // 1310.
    m_host.Profile().WriteInt(ProfileSection::kOptions, "PointSize", 20);
    ASSERT_EQ(group->GetFullBoundingRect(rect), 1);
    EXPECT_EQ(rect.right, 1190 + 6 * 20);
}

} // namespace
} // namespace corvantia
