/*
 * Tests COutlines in memory, in the versioned binary archive and as path or stitch text.
 * RichObject supplies an object with many fields set, and RoundTrip, Store and Load carry objects
 * through a CArchive, at the current layout or at an older version. EarlyRecord and
 * PaletteColourRecord instead build a layout's bytes field by field; such a record has no class
 * header, so the test sets the schema on the archive before calling Serialize. Further tests cut
 * or alter stored data and expect a CArchiveException, in several places with a given cause.
 */
#include "ArchiveHelpers.h"

#include "colors/Oru4Palette.h"
#include "objects/core/KindRegistry.h"
#include "objects/core/ObjectTypes.h"
#include "objects/core/Outlines.h"
#include "objects/fills/FillOutline.h"
#include "objects/runs/Walk.h"
#include "stitches/points/PointKinds.h"
#include "styles/SpecialEffects.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <iterator>

namespace corvantia {
namespace {

using testing::Load;
using testing::RoundTrip;
using testing::Store;

// The chart name is the same for every colour made here, so the tests tell colours apart by value,
// code and name only.
CColorInfo Thread(int rgb, int code, const char* name)
{
    CColorInfo c;
    c.m_nColor = rgb;
    c.m_nCode = code;
    c.m_strName = name;
    c.m_strType = "Polyester";
    return c;
}

/// An object with something in every stored field that the base keeps.
std::unique_ptr<COutlines> RichObject()
{
    auto o = std::make_unique<COutlines>();
    DigitizePoint* a = o->m_mainPoints.Append({0, 0}, PointKind::Corner);
    DigitizePoint* b = o->m_mainPoints.Append({100, 50}, PointKind::SmoothBezier);
    o->m_mainPoints.Append({200, 0}, PointKind::Corner);
    const DigitizePoint out({30, 40}, PointKind::BezierHandle);
    const DigitizePoint in({70, 60}, PointKind::BezierHandle);
    // The second argument is the incoming handle and the third the outgoing one, with null for a
    // side that has none. The first point gets only an outgoing handle and the second only an
    // incoming one, which together shape the curve between them.
    o->AttachAtPoint(a, nullptr, &out);
    o->AttachAtPoint(b, &in, nullptr);
    o->m_rail1Points.Append({5, 5}, PointKind::Corner);
    o->m_curveLists.emplace_back();
    // This single point matters to the version test: layouts written from classic input take their
    // main points from this list, so they read back 1 point instead of 3.
    o->m_curveLists.back().Append({9, 9}, PointKind::Curve);
    o->m_colorInfo = Thread(0x0000FF, 1800, "Red");
    o->m_extraColors = {Thread(0x00FF00, 1801, "Green"), Thread(0xFF0000, 1802, "Blue")};
    o->m_bHidden = 1;
    o->m_bShowWireframeLines = 1;
    // Together these flags make 0x22. The older versions tried in OlderVersionsGetTheirLayouts
    // bring back only 0x02 of it.
    o->m_nLockFlags = LockFlag::TieIn | LockFlag::TieOffBeforeTrim;
    o->m_nLockLength = 80;
    o->m_nTrimLength = 120;
    o->m_nGroupNumber = 4;
    o->m_bLocked = 1;
    o->m_nWhenToTie = 1;
    o->m_bClosed = 1;
    o->m_nDigitizingState = 1;
    o->m_nTreeFlag = 3;
    o->m_nStoredIndex = 17;
    o->m_nStoredValue3 = 5;
    o->m_tieIn.Style = 2;
    o->m_tieIn.Width = 6.5;
    o->m_tieOff.NumStitches = 3;
    o->m_tieOff.m_strCustomName = "Knot";
    o->m_tieOff.m_customStitches = {CExpandedPoint(0, {1, 2}, 1), CExpandedPoint(0, {3, 4}, 1)};
    return o;
}

TEST(Outlines, StartsEmptyWithOneColourAndNoGroup)
{
    const COutlines o;
    EXPECT_EQ(o.ObjectType(), 0);
    EXPECT_EQ(o.GetColorCount(), 1);
    EXPECT_EQ(o.GetStitchCount(), 0);
    EXPECT_EQ(o.GetNameIndex(), -1);
    EXPECT_EQ(o.GetName(), "");
    EXPECT_EQ(o.GetTieIndex(), -2);
    EXPECT_EQ(o.GetCapabilities(), 0x2000008u);
    EXPECT_EQ(o.m_nLockLength, 64);
    // The stitch parameters point into the arrays of the object that holds them. After a load the
    // pointers must lead to the new object's own arrays, which the archive test checks again on
    // the copy.
    EXPECT_EQ(o.m_stitchParam.m_pStitches, &o.m_stitches);
    EXPECT_EQ(o.m_stitchParam.m_pOutlinePts1, &o.m_outlinePts1);
    const COutlines typed(ObjectTypeCode::kColumnMatched);
    EXPECT_EQ(typed.ObjectType(), ObjectTypeCode::kColumnMatched);
    EXPECT_EQ(typed.m_nDigitizeRail, 7);
    EXPECT_NE(o.GetObjectId(), typed.GetObjectId());
}

TEST(Outlines, StitchCountFollowsTheTieSwitch)
{
    COutlines o;
    o.m_stitches.resize(10);
    o.m_tieInStitches.resize(2);
    o.m_tieOffStitches.resize(3);
    // The count is 2 + 10 + 3 = 15. Indexes 0 and 1 are the tie-in, 2 to 11 the stitches and 12 to
    // 14 the tie-off.
    EXPECT_EQ(o.GetStitchCount(), 15);
    EXPECT_EQ(o.GetStitch(0), &o.m_tieInStitches[0]);
    EXPECT_EQ(o.GetStitch(14), &o.m_tieOffStitches[2]);
    // With the ties switched off, their arrays stay filled but no longer take part in counting or
    // indexing. Index 0 is now the first real stitch, and index 10, one past the last, gives null.
    o.m_bShowTieInOff = 0;
    EXPECT_EQ(o.GetStitchCount(), 10);
    EXPECT_EQ(o.GetStitch(0), &o.m_stitches[0]);
    EXPECT_EQ(o.GetStitch(10), nullptr);
}

TEST(Outlines, GroupNumberPrefixesTheName)
{
    COutlines o;
    o.SetNameIndex(3);
    o.SetName("Leaf");
    // The prefix appears because an index was set. A new object has index -1 and an empty name
    // without any prefix.
    EXPECT_EQ(o.GetName(), "#3 Leaf");
}

TEST(Outlines, PointListOperations)
{
    COutlines o;
    DigitizePointList& list = o.m_mainPoints;
    EXPECT_EQ(o.GetLastPoint(nullptr), nullptr);
    DigitizePoint* first = list.Append({0, 0}, PointKind::OutlineStart);
    DigitizePoint* out = nullptr;
    // The optional argument receives the outgoing handle of the last point, and is set to null
    // here because that point has none.
    EXPECT_EQ(o.GetLastPoint(&out), first);
    EXPECT_EQ(out, nullptr);

    DigitizePoint* middle = list.Append({10, 0}, PointKind::SmoothBezier);
    DigitizePoint* last = list.Append({20, 0}, PointKind::Corner);
    const DigitizePoint in({8, 2}, PointKind::BezierHandle);
    const DigitizePoint outgoing({12, -2}, PointKind::BezierHandle);
    o.AttachAtPoint(middle, &in, &outgoing);
    EXPECT_EQ(o.GetPreviousPoint(nullptr), middle);
    EXPECT_EQ(o.FindPointList(middle), &list);

    // Reversing reorders the same point objects, so the pointers held here stay valid. The start
    // kind belongs to the front position, not to a point: the former last point becomes
    // OutlineStart and the former first point takes its Corner kind.
    o.ReversePointList(list);
    EXPECT_EQ(list.front(), last);
    EXPECT_EQ(list.front()->GetType(), PointKind::OutlineStart);
    EXPECT_EQ(first->GetType(), PointKind::Corner);
    DigitizePoint* newIn = nullptr;
    DigitizePoint* newOut = nullptr;
    ASSERT_TRUE(o.FindAttachedAtPoint(middle, &newIn, &newOut));
    EXPECT_EQ(newIn->GetPoint(), CPoint2D(12, -2)); // handles swap sides
    EXPECT_EQ(newOut->GetPoint(), CPoint2D(8, 2));
    // A handle leads back to the node it is attached to.
    EXPECT_EQ(o.FindDigitizePoint(newOut), middle);

    // Finishing a list whose last point has an outgoing handle keeps the point and drops the handle.
    o.ReversePointList(list);
    // The second reversal restored the order 0, 10, 20 and the sides of the handles. Removing (20,
    // 0) makes the middle node the last one, with (12, -2) as its outgoing handle again.
    list.RemoveBack();
    EXPECT_EQ(o.FinishPointList(list), 1);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(middle->GetType(), PointKind::CuspBezier);
    o.FindAttachedAtPoint(middle, &newIn, &newOut);
    EXPECT_NE(newIn, nullptr);
    EXPECT_EQ(newOut, nullptr);
    // Without one the rubber point goes, and a handle before it too.
    list.Append({30, 0}, PointKind::BezierHandle);
    list.Append({40, 0}, PointKind::Corner);
    // The list grew from 2 to 4 points. The corner at (40, 0) goes as the rubber point and the
    // handle at (30, 0) before it goes too, which leaves 2.
    o.FinishPointList(list);
    EXPECT_EQ(list.size(), 2u);
    // An empty list has nothing to finish and gives 0.
    EXPECT_EQ(o.FinishPointList(o.m_rail1Points), 0);
}

TEST(Outlines, HandlesRemovedLeaveTheNodeWithoutIdentifier)
{
    COutlines o;
    DigitizePoint* node = o.m_mainPoints.Append({0, 0}, PointKind::SmoothBezier);
    const DigitizePoint h({1, 1}, PointKind::BezierHandle);
    o.AttachAtPoint(node, &h, nullptr);
    // The identifier is the key of the node's handle record in m_pointObjects, and 0 means that
    // there is no record. Detaching both handles must therefore clear the identifier and remove
    // the record together.
    EXPECT_NE(node->GetId(), 0);
    EXPECT_EQ(o.FindObjectForPoint(node), node);
    o.AttachAtPoint(node, nullptr, nullptr);
    EXPECT_EQ(node->GetId(), 0);
    EXPECT_TRUE(o.m_pointObjects.empty());
    // A node carrying an identifier this object does not know is refused.
    node->SetId(77);
    EXPECT_EQ(o.AttachAtPoint(node, &h, nullptr), 0);
}

TEST(Outlines, ColourSteps)
{
    COutlines o;
    // An object with a single colour keeps no usage flags, so this call changes nothing. Index -1
    // then still finds that one colour.
    o.SetColorUsed(0, 1);
    EXPECT_TRUE(o.m_colorFlags.empty());
    EXPECT_EQ(o.IsColorUsed(0), 0);
    EXPECT_EQ(o.GetColorInfo(-1), &o.m_colorInfo);

    const CColorInfo red = Thread(0x0000FF, 1800, "Red");
    // The result tells whether something changed: 1 for a new colour, 0 when the same colour is
    // set again, and 0 for step 3, which this object does not have.
    EXPECT_EQ(o.SetColorInfo(&red, 0), 1);
    EXPECT_EQ(o.SetColorInfo(&red, 0), 0);
    EXPECT_EQ(o.SetColorInfo(&red, 3), 0);

    o.m_extraColors = {Thread(1, 1, "a"), Thread(2, 2, "b")};
    EXPECT_EQ(o.GetColorCount(), 3);
    // Step 0 is m_colorInfo and step n is m_extraColors[n - 1], so step 2 is the second extra
    // colour. Once a step is marked as used, index -1 means that step and no longer the first
    // colour.
    o.SetColorUsed(2, 1);
    EXPECT_EQ(o.GetColorInfo(-1), &o.m_extraColors[1]);
    EXPECT_EQ(o.CountUsedColors(), 1);
    EXPECT_THROW(o.SetColorUsed(-1, 1), std::invalid_argument);
    // A negative number changes the used colours only.
    const CColorInfo green = Thread(0x00FF00, 5, "Green");
    EXPECT_EQ(o.SetColorInfo(&green, -1), 1);
    EXPECT_EQ(o.m_extraColors[1].m_nColor, 0x00FF00);
    EXPECT_EQ(o.m_colorInfo.m_nColor, 0x0000FF);
    CColorInfo copy;
    // The colour travels from the object into the argument here, the opposite direction to
    // SetColorInfo. Index -1 again picks the used step, which has just become green.
    EXPECT_EQ(o.ApplyColorInfo(&copy, -1), 1);
    EXPECT_EQ(copy.m_strName, "Green");
    EXPECT_EQ(o.GetLastColorInfo().m_strName, "Green");
}

TEST(Outlines, ShowAndHideByColour)
{
    COutlines o;
    o.m_colorInfo = Thread(0x0000FF, 1, "Red");
    o.m_extraColors = {Thread(0x00FF00, 2, "Green")};
    const CColorInfo red = o.m_colorInfo;
    OutlineList list;
    o.SelectByColor(red, ColorAction::SelectMatching, list);
    // Selecting the same object again must not add it to the list twice.
    o.SelectByColor(red, ColorAction::SelectMatching, list);
    EXPECT_EQ(list.size(), 1u);
    // Red is step 0, so the other block, number 1, goes into the hidden list and the object as a
    // whole stays visible.
    o.SelectByColor(red, ColorAction::HideOthers, list);
    EXPECT_EQ(o.m_hiddenBlocks, std::vector<int>{1});
    EXPECT_TRUE(o.IsColorBlockVisible(0));
    EXPECT_FALSE(o.IsColorBlockVisible(1));
    o.SelectByColor(red, ColorAction::ShowAll, list);
    EXPECT_TRUE(o.m_hiddenBlocks.empty());
    // This call does more than look up an index: with these arguments, block 0 is hidden
    // afterwards.
    o.FindColorIndex(0, 1);
    EXPECT_FALSE(o.IsColorBlockVisible(0));

    // With one colour there are no separate blocks to hide, so the actions work on m_bHidden of
    // the whole object.
    COutlines single;
    single.m_colorInfo = red;
    single.SelectByColor(red, ColorAction::HideMatching, list);
    EXPECT_EQ(single.m_bHidden, 1);
    // A colour that the object does not have leaves it hidden. Only the matching colour in the
    // next call shows it again.
    single.SelectByColor(Thread(0x00FF00, 9, "x"), ColorAction::ShowOnlyMatching, list);
    EXPECT_EQ(single.m_bHidden, 1);
    single.SelectByColor(red, ColorAction::ShowOnlyMatching, list);
    EXPECT_EQ(single.m_bHidden, 0);
}

TEST(Outlines, ColourSequenceNumbersTheColours)
{
    COutlines a;
    a.m_colorInfo = Thread(0x0000FF, 1, "Red");
    COutlines b;
    b.m_colorInfo = Thread(0x0000FF, 1, "Red");
    b.m_extraColors = {Thread(0x00FF00, 2, "Green")};
    ColorSequenceArray sequence;
    a.CollectColorSequence(sequence, 0, 0, 0);
    // Numbering goes on where the first object stopped: a has index 0, and b gets 1 and 2 although
    // its first colour equals that of a.
    b.CollectColorSequence(sequence, 0, 0, 0);
    ASSERT_EQ(sequence.size(), 3u); // several colours list even a repeated one in mode 0
    EXPECT_EQ(a.m_colorInfo.m_nColorIndex, 0);
    EXPECT_EQ(b.m_colorInfo.m_nColorIndex, 1);
    EXPECT_EQ(b.m_extraColors[0].m_nColorIndex, 2);
    ColorSequenceArray merged;
    // With -1 as the mode, equal colours share an entry, so two passes over the same object leave
    // a single one.
    a.CollectColorSequence(merged, -1, 0, 0);
    a.CollectColorSequence(merged, -1, 0, 0);
    EXPECT_EQ(merged.size(), 1u);
}

TEST(Outlines, DistanceToStitches)
{
    COutlines o;
    EXPECT_EQ(o.DistanceToPoint({0, 0}), DBL_MAX);
    // Stitches with function code 1 give no line to measure to, so an object holding nothing else
    // answers like an empty one.
    o.m_stitches = {CExpandedPoint(1, {0, 0}), CExpandedPoint(1, {5, 5})};
    EXPECT_EQ(o.DistanceToPoint({0, 0}), DBL_MAX);
    // The middle stitch has code 1 and must be left out, which makes the line run straight from
    // (0, 0) to (100, 0). The point (50, 0) then lies on it. If (50, 50) took part, the distance
    // would be about 35.4 instead of 0.
    o.m_stitches = {CExpandedPoint(0, {0, 0}), CExpandedPoint(1, {50, 50}), CExpandedPoint(0, {100, 0})};
    EXPECT_EQ(o.DistanceToPoint({50, 0}), 0.0);
    EXPECT_DOUBLE_EQ(o.DistanceToPoint({50, 10}), 10.0);
}

TEST(Outlines, OutlineCentroidIsLengthWeighted)
{
    COutlines o;
    // The first outline has length 100 and midpoint (50, 0), the second length 20 and midpoint (0,
    // 20). Weighted over 120, this gives about (41.67, 3.33). The gap between the two outlines
    // adds no length.
    o.m_outlinePts0 = {DigitizePt({0, 0}, 2), DigitizePt({100, 0}, 2)};
    o.m_outlinePts1 = {DigitizePt({0, 10}, 2), DigitizePt({0, 30}, 2)};
    // The start value of -1 shows that the call really writes the width, which comes back as 0.
    double width = -1;
    const CPoint2D c = o.GetOutlineCentroid(&width);
    EXPECT_DOUBLE_EQ(c.x, 100.0 * 50.0 / 120.0);
    EXPECT_DOUBLE_EQ(c.y, 20.0 * 20.0 / 120.0);
    EXPECT_EQ(width, 0.0);
    COutlines lone;
    // One point has no length to weigh, so the result is the origin and not the point itself.
    lone.m_outlinePts0 = {DigitizePt({7, 7}, 2)};
    EXPECT_EQ(lone.GetOutlineCentroid(nullptr), CPoint2D(0, 0));
}

TEST(OutlinesArchive, CurrentLayoutKeepsEveryStoredMember)
{
    const auto original = RichObject();
    // This switch does not survive storing: the copy comes back with 1. Equals still holds between
    // the two, so it does not compare the switch.
    original->m_bShowTieInOff = 0;
    const auto copy = RoundTrip(*original);
    ASSERT_TRUE(copy);
    EXPECT_TRUE(copy->Equals(*original));
    EXPECT_TRUE(copy->m_tieOff == original->m_tieOff);
    EXPECT_TRUE(copy->m_colorInfo.IsEqual(original->m_colorInfo));
    EXPECT_EQ(copy->m_pointObjects.size(), original->m_pointObjects.size());
    EXPECT_EQ(copy->m_nLockFlags, original->m_nLockFlags);
    EXPECT_EQ(copy->m_bShowTieInOff, 1);
    // The identifier is part of the record, so a loaded copy carries the same one as its source,
    // unlike two objects made by the constructor.
    EXPECT_EQ(copy->m_nObjectId, original->m_nObjectId);
    // RichObject sets no name, and the group prefix keeps its trailing space.
    EXPECT_EQ(copy->GetName(), "#4 ");
    ASSERT_EQ(copy->m_mainPoints.size(), 3u);
    DigitizePoint* in = nullptr;
    DigitizePoint* out = nullptr;
    ASSERT_TRUE(copy->FindAttachedAtPoint(copy->m_mainPoints[1], &in, &out));
    EXPECT_EQ(in->GetPoint(), CPoint2D(70, 60));
    EXPECT_EQ(copy->FindObjectForPoint(copy->m_mainPoints[1]), copy->m_mainPoints[1]);
    EXPECT_EQ(copy->m_stitchParam.m_pStitches, &copy->m_stitches);
}

TEST(OutlinesArchive, OlderVersionsGetTheirLayouts)
{
    struct Case {
        // The version to write for, where -1 means the current layout. The other members give what
        // must come back after that layout has dropped or replaced what it cannot hold.
        int downRev;
        int lockFlags; ///< read back
        int groupNumber; ///< read back
        int digitizing; ///< read back
        double tieWidth; ///< read back
        bool curveLists; ///< kept
        bool customTie; ///< kept
    };
    // Layouts 6, 8, 9, 10, 12, 16, 20 for versions 0 to 6.
    for (const Case& c : {Case{0, 0x02, -1, 0, 4.0, false, false}, Case{1, 0x02, 4, 0, 4.0, false, false},
             Case{4, 0x02, 4, 0, 4.0, false, false}, Case{5, 0x02, 4, 0, 6.5, false, false},
             Case{6, 0x02, 4, 1, 6.5, true, false}, Case{-1, 0x22, 4, 1, 6.5, true, true}}) {
        SCOPED_TRACE(c.downRev);
        const auto copy = RoundTrip(*RichObject(), c.downRev);
        ASSERT_TRUE(copy);
        EXPECT_EQ(copy->m_nLockFlags, c.lockFlags);
        // Version 0 writes layout 6, which has no field for the group. The copy therefore keeps
        // the default of -1, while the later versions bring back 4.
        EXPECT_EQ(copy->m_nGroupNumber, c.groupNumber);
        EXPECT_EQ(copy->m_nDigitizingState, c.digitizing);
        // Tie widths entered the record with layout 16. Version 4 (layout 12) thus reads back the
        // default of 4.0, and version 5 (layout 16) the stored 6.5.
        EXPECT_EQ(copy->m_tieIn.Width, c.tieWidth);
        EXPECT_EQ(copy->m_curveLists.size(), c.curveLists ? 1u : 0u);
        EXPECT_EQ(copy->m_tieOff.m_strCustomName, c.customTie ? "Knot" : "");
        // Up to layout 16 the object is written from classic input: the kept classic form of its lists.
        EXPECT_EQ(copy->m_mainPoints.size(), c.downRev >= 0 && c.downRev <= 5 ? 1u : 3u);
    }
}

TEST(OutlinesArchive, OlderColumnsPairTheirRailsWithoutChangingThem)
{
    // The rails get 5 and 3 points on purpose. Version 3 writes layout 10, in which both rails
    // must come out equally long.
    COutlines column(ObjectTypeCode::kColumnMatched);
    for (int i = 0; i < 5; ++i)
        column.m_rail1Points.Append({0, i * 10.0}, PointKind::Corner);
    for (int i = 0; i < 3; ++i)
        column.m_rail2Points.Append({30, i * 10.0}, PointKind::Curve);
    const auto copy = RoundTrip(column, 3);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->m_rail1Points.size(), 5u);
    ASSERT_EQ(copy->m_rail2Points.size(), 5u);
    // The short rail ends at index 2 with (30, 20). Index 4 repeats that point and its kind, so
    // the rail is filled up from its last point.
    EXPECT_EQ(copy->m_rail2Points[4]->GetPoint(), CPoint2D(30, 20));
    EXPECT_EQ(copy->m_rail2Points[4]->GetType(), PointKind::Curve);
    // The filling is meant for the stream only, so the source must still have 5 and 3 points after
    // it was written.
    EXPECT_EQ(column.m_rail1Points.size(), 5u);
    EXPECT_EQ(column.m_rail2Points.size(), 3u);
    // The current layout stores the rails as they are.
    Store([&](CArchive& ar) { ar.WriteObject(&column); });
    // Points made to fill a rail for an older version must not stay in the object once the current
    // layout has been written.
    EXPECT_TRUE(column.m_paddingPoints.empty());
}

/// The bytes of the base part in an early layout, written field by field as that version wrote them.
std::vector<std::uint8_t> EarlyRecord(int schema, int lockFlags, int effectsKind = 0)
{
    // The record has no field names, so the order of these statements is the order of the bytes.
    // Each condition adds a field in the layout that introduced it, or writes one that a later
    // layout no longer has. Moving a statement would shift everything read after it.
    return Store([&](CArchive& ar) {
        for (int list = 0; list < 3; ++list)
            ar.WriteCount(0);
        if (schema == 5) {
            // The control points of the custom density that layout kept in place of an effects record.
            DigitizePointList density;
            density.Append({0, 10}, PointKind::Corner);
            density.Append({100, 20}, PointKind::Corner);
            density.Serialize(ar);
        }
        // The name is written for the reader to pass over: the objects loaded from these records
        // have an empty name.
        if (schema <= 7)
            ar << std::string("old name");
        for (int flag = 0; flag < 7; ++flag)
            ar << std::int32_t{0};
        if (schema >= 3)
            ar << std::int32_t{lockFlags};
        // The 40 is read back as the lock length. Layouts before 4 have no such field and leave
        // the default of 64.
        if (schema >= 4)
            ar << std::int32_t{40} << std::int32_t{50};
        if (schema == 5)
            ar << std::int32_t{effectsKind};
        if (schema >= 6)
            ar.WriteObject(nullptr);
        // A group number of -1 means no group, which keeps GetName free of a prefix.
        if (schema >= 7)
            ar << std::int32_t{-1};
        if (schema >= 9)
            ar << std::int32_t{0} << std::int32_t{0} << std::int32_t{0};
        if (schema >= 10)
            ar << std::int32_t{0};
        if (schema >= 11)
            ar << std::int32_t{0};
        if (schema >= 12)
            ar << std::int32_t{0};
        if (schema >= 13) {
            ar << std::int32_t{0};
            for (int i = 0; i < 4; ++i)
                ar << std::int32_t{0};
            ar.WriteObject(nullptr);
            ar << std::int32_t{0};
        }
        if (schema >= 14)
            ar.WriteObject(nullptr);
        if (schema >= 15)
            ar << std::int32_t{0};
        if (schema >= 16)
            ar << 4.0 << 4.0;
        if (schema >= 17) {
            ar << std::int32_t{0};
        }
        // The third value takes the place of the object identifier, after the two tie counts.
        if (schema >= 18)
            ar << std::int32_t{0} << std::int32_t{0} << std::int32_t{1234};
        if (schema >= 20)
            ar << std::int32_t{0} << std::int32_t{0} << std::int32_t{0} << std::int32_t{0} << std::int32_t{0}
               << std::int32_t{0} << std::int32_t{0} << std::int32_t{0};
    });
}

TEST(OutlinesArchive, EarlyLockFlagsAreBroughtUpToDate)
{
    // The stored flags are translated on loading, not taken over. In layout 3, 0x06 becomes 0x21;
    // in layout 10, 0x08 becomes 0x0E and 0x01 becomes 0x21. Layout 2 has no flags field at all,
    // so its 0x06 is never written and the result is 0.
    struct Case {
        int schema;
        int stored;
        int loaded;
    };
    for (const Case& c : {Case{2, 0x06, 0x00}, Case{3, 0x06, 0x21}, Case{10, 0x08, 0x0E}, Case{10, 0x01, 0x21}}) {
        SCOPED_TRACE(c.schema);
        COutlines o;
        Load(EarlyRecord(c.schema, c.stored), [&](CArchive& ar) {
            ar.SetObjectSchema(static_cast<std::uint32_t>(c.schema));
            o.Serialize(ar);
            // Nothing may be left over. A reader that skipped a field of this layout would leave
            // bytes behind here.
            EXPECT_EQ(ar.BytesLeft(), 0u);
        });
        EXPECT_EQ(o.m_nLockFlags, c.loaded);
        EXPECT_EQ(o.m_nLockLength, c.schema >= 4 ? 40 : 64);
        EXPECT_EQ(o.GetName(), "");
    }
}

TEST(OutlinesArchive, EffectsAreKeptAndTheOldestLayoutsKnowOneKindForSeveral)
{
    RegisterObjectBaseClasses();
    COutlines object;
    object.m_pEffects = std::make_unique<CSpecialEffects>();
    object.m_pEffects->SetCustomDensityType(4);
    object.m_pEffects->SetEdgeWidth(8.0);
    object.m_pEffects->m_nFlags |= 0x01;
    const auto copy = RoundTrip(object);
    ASSERT_TRUE(copy && copy->m_pEffects);
    EXPECT_TRUE(copy->Equals(object));
    EXPECT_EQ(copy->m_pEffects->GetCustomDensityType(), 4);
    // The edge width and the curve pointer in the stitch parameters are set up from the effects
    // during loading. The pointer has to lead to the curve of the copy's own effects.
    EXPECT_EQ(copy->StitchParam().m_dEdgeWidth, 8.0);
    EXPECT_EQ(copy->StitchParam().m_pEffectCurve, &copy->m_pEffects->GetCurve());

    // Layout 8 (version 1) writes kind 4 as 5 and reads it so; the object itself keeps its kind.
    const auto older = RoundTrip(object, 1);
    ASSERT_TRUE(older && older->m_pEffects);
    EXPECT_EQ(older->m_pEffects->GetCustomDensityType(), 5);
    EXPECT_EQ(object.m_pEffects->GetCustomDensityType(), 4);
    EXPECT_EQ(object.StitchParam().m_dLegacyEdgeWidth, 8.0) << "the random edge goes where those versions read it";

    // Layout 5 kept the density's control points and its kind without a record of their own.
    COutlines early;
    // The record holds two density points and kind 3 but no effects object, so the reader must
    // create the effects itself and move both into them.
    Load(EarlyRecord(5, 0, 3), [&](CArchive& ar) {
        ar.SetObjectSchema(5);
        early.Serialize(ar);
        EXPECT_EQ(ar.BytesLeft(), 0u);
    });
    ASSERT_NE(early.m_pEffects, nullptr);
    EXPECT_EQ(early.m_pEffects->GetCurvePoints().size(), 2u);
    EXPECT_EQ(early.m_pEffects->GetCustomDensityType(), 3);
}

/// The base part in layout 21, which kept one palette entry in place of the colour records.
std::vector<std::uint8_t> PaletteColourRecord(const CPaletteColor& entry)
{
    constexpr int kSchema = 21;
    return Store([&](CArchive& ar) {
        for (int list = 0; list < 3; ++list)
            ar.WriteCount(0);
        ar.WriteCount(0); // handle records
        // The palette entry is embedded: its schema number comes first and its fields follow
        // directly, instead of going through WriteObject like the null pointers further down.
        ar << ar.StoreSchemaOf(CPaletteColor::classRecord);
        // Serialize runs on a temporary copy, so the caller's const entry is not touched.
        CPaletteColor(entry).Serialize(ar);
        ar.WriteCount(0); // curve lists
        for (int flag = 0; flag < 7; ++flag)
            ar << std::int32_t{0};
        ar << std::int32_t{0} << std::int32_t{64} << std::int32_t{64}; // lock flags and lengths
        ar.WriteObject(nullptr); // effects
        ar << std::int32_t{-1} << std::int32_t{0} << std::int32_t{0} << std::int32_t{0}; // group, lock, tie types
        ar << std::int32_t{0} << std::int32_t{0} << std::int32_t{1}; // when to tie, edited stitches, show ties
        ar << std::int32_t{0}; // no decorative parameters
        for (int i = 0; i < 4; ++i)
            ar << std::int32_t{0};
        ar.WriteObject(nullptr); // shadow parameters
        ar << std::int32_t{0};
        ar.WriteObject(nullptr); // fill outline
        ar << std::int32_t{0} << 4.0 << 4.0 << std::int32_t{0}; // closed, tie widths, digitizing state
        ar << std::int32_t{0} << std::int32_t{0} << std::int32_t{77}; // tie counts, object id
        ar << std::int32_t{0} << std::int32_t{kSchema}; // no obsolete block, tree flag
    });
}

TEST(OutlinesArchive, TheLayoutsWithAPaletteEntryGiveItsColourToTheFirstStep)
{
    struct Case {
        // The flags of the entry decide whether its chart name is taken over: it is with 1 and 2,
        // but with 3 it is dropped. Colour value, code and name come through in all three cases.
        std::int32_t flags;
        const char* chart; ///< read back
    };
    for (const Case& c : {Case{1, "Poly 40"}, Case{2, "Poly 40"}, Case{3, ""}}) {
        SCOPED_TRACE(c.flags);
        CPaletteColor entry(0x3366CC, 1805, "Poly 40", "Sky");
        entry.m_nFlags = c.flags;
        COutlines o;
        Load(PaletteColourRecord(entry), [&](CArchive& ar) {
            ar.SetObjectSchema(21);
            o.Serialize(ar);
            EXPECT_EQ(ar.BytesLeft(), 0u);
        });
        const CColorInfo colour = o.GetColorInfoCopy();
        EXPECT_EQ(colour.m_nColor, 0x3366CC);
        EXPECT_EQ(colour.m_nCode, 1805);
        EXPECT_EQ(colour.m_strName, "Sky");
        EXPECT_EQ(colour.m_strType, c.chart);
        EXPECT_EQ(o.m_nObjectId, 77);
    }
}

TEST(OutlinesArchive, VersionsWithoutHandlesGetCurvesAsClassicPoints)
{
    RegisterDesignCoreClasses();
    CWalk walk(nullptr);
    DigitizePoint* from = walk.m_mainPoints.Append({0, 0}, PointKind::CuspBezier);
    DigitizePoint* to = walk.m_mainPoints.Append({300, 0}, PointKind::CuspBezier);
    const DigitizePoint out({0, 200}, PointKind::BezierHandle);
    const DigitizePoint in({300, 200}, PointKind::BezierHandle);
    walk.AttachAtPoint(from, nullptr, &out);
    walk.AttachAtPoint(to, &in, nullptr);
    walk.m_nDigitizingState = 1;
    walk.CalcWireframeAt({}, 4);
    // Counts the points of either Bezier kind, to tell a list of nodes from one made of classic
    // points.
    const auto countBezierNodes = [](const DigitizePointList& list) {
        return std::count_if(list.begin(), list.end(), [](const DigitizePoint* p) {
            return p->GetType() == PointKind::CuspBezier || p->GetType() == PointKind::SmoothBezier;
        });
    };
    // Version 5 writes layout 16, which keeps no handles: the curve goes as classic curve points (which the
    // reader fits again), where the two nodes alone would have come back as a straight line.
    const auto copy = RoundTrip(walk, 5);
    ASSERT_TRUE(copy);
    EXPECT_GT(copy->m_mainPoints.size(), 2u);
    double highest = 0;
    for (const DigitizePoint* p : copy->m_mainPoints)
        highest = std::max(highest, p->GetPoint().y);
    // Halfway along this cubic the height is (3 * 200 + 3 * 200) / 8 = 150. The limit of 140
    // allows for curve points that do not fall exactly on the top, while a straight line would
    // stay at 0.
    EXPECT_GT(highest, 140.0) << "a cubic with both handles 200 up rises 150";
    EXPECT_EQ(copy->m_mainPoints.back()->GetPoint(), CPoint2D(300, 0));
    // The object goes back to Bezier input with its own nodes and handles.
    EXPECT_EQ(walk.m_nDigitizingState, 1);
    // Writing version 5 puts classic points in place of the nodes for a time. Exactly the two
    // nodes and their handles must be back afterwards, or storing for an older version would
    // change the design.
    ASSERT_EQ(walk.m_mainPoints.size(), 2u);
    EXPECT_EQ(countBezierNodes(walk.m_mainPoints), 2);
    EXPECT_NE(walk.FindHandles(walk.m_mainPoints[0]), nullptr);
    // Version 6 writes layout 20, which keeps the handles.
    const auto newer = RoundTrip(walk, 6);
    ASSERT_TRUE(newer);
    EXPECT_EQ(countBezierNodes(newer->m_mainPoints), 2);
}

TEST(OutlinesArchive, LayoutsOutsideTheRangeAreRefused)
{
    // One number lies below the accepted range and one above it. The bytes are a layout 3 record
    // both times, so only the schema set on the archive differs from a readable case.
    for (int schema : {1, 24}) {
        COutlines o;
        Load(EarlyRecord(3, 0), [&](CArchive& ar) {
            ar.SetObjectSchema(static_cast<std::uint32_t>(schema));
            try {
                o.Serialize(ar);
                FAIL() << schema;
            } catch (const CArchiveException& e) {
                EXPECT_EQ(e.m_cause, CArchiveException::badSchema);
            }
        });
    }
}

TEST(OutlinesArchive, DamagedStreamsFailCleanly)
{
    RegisterObjectBaseClasses();
    const auto original = RichObject();
    const auto bytes = Store([&](CArchive& ar) { ar.WriteObject(original.get()); });
    // Every length tried is shorter than the full record, starting with an empty stream. The odd
    // step of 7 moves the cut through different offsets, so it also falls inside fields of 4 or 8
    // bytes.
    for (std::size_t cut = 0; cut < bytes.size(); cut += 7) {
        const std::vector<std::uint8_t> part(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(cut));
        Load(part, [&](CArchive& ar) {
            // The unique_ptr takes over the object if the read should succeed after all, so a
            // failing check does not leak it.
            EXPECT_THROW(std::unique_ptr<COutlines>(ar.ReadObjectOf<COutlines>()), CArchiveException) << cut;
        });
    }
}

TEST(OutlinesArchive, StitchArraysAreStoredStitchesFirstThenTheTies)
{
    COutlines original;
    original.m_stitches = {CExpandedPoint(0, {10, 20}), CExpandedPoint(32, {30, 40})};
    const auto bytes = Store([&](CArchive& ar) { original.SerializeStitches(ar, 7); });
    // A 32-bit count, then each stitch behind its schema word; the empty tie arrays are two counts of 0.
    ASSERT_GE(bytes.size(), 12u);
    EXPECT_EQ(bytes[0], 2);
    EXPECT_EQ(bytes[1] | bytes[2] | bytes[3], 0);
    EXPECT_EQ(bytes[4], CExpandedPoint::CurrentSchema);
    EXPECT_EQ(std::vector<std::uint8_t>(bytes.end() - 8, bytes.end()), std::vector<std::uint8_t>(8, 0));

    // The three arrays hold different stitches, so a reader that mixed up their order would fail
    // the comparisons below.
    original.m_tieInStitches = {CExpandedPoint(0, {1, 2}, 1)};
    original.m_tieOffStitches = {CExpandedPoint(0, {3, 4}, 1), CExpandedPoint(0, {5, 6}, 1)};
    COutlines copy;
    Load(Store([&](CArchive& ar) { original.SerializeStitches(ar, 7); }), [&](CArchive& ar) {
        copy.SerializeStitches(ar, 7);
        EXPECT_EQ(ar.GetObjectSchema(), 7u) << "the object's schema is set back after the stitches";
    });
    // StitchListText writes with true and reads with false through the same parameters, which is
    // why the array comes in as a non-const reference.
    const auto text = [](StitchArray& stitches) {
        std::string form;
        StitchListText(true, stitches, form);
        return form;
    };
    EXPECT_EQ(text(copy.m_stitches), text(original.m_stitches));
    EXPECT_EQ(text(copy.m_tieInStitches), text(original.m_tieInStitches));
    EXPECT_EQ(text(copy.m_tieOffStitches), text(original.m_tieOffStitches));

    // A count larger than the stored data ends the read with the archive's exception.
    auto cut = Store([&](CArchive& ar) { original.SerializeStitches(ar, 7); });
    // Six bytes go from the end of the data, while the tie-off count further up still announces 2
    // stitches.
    cut.resize(cut.size() - 6);
    Load(cut, [&](CArchive& ar) { EXPECT_THROW(copy.SerializeStitches(ar, 7), CArchiveException); });
}

TEST(Outlines, SwitchingThePointFormSwitchesTheAttachedFillOutlineToo)
{
    CWalk walk;
    walk.m_mainPoints.Append({0, 0}, PointKind::Corner);
    walk.m_mainPoints.Append({100, 0}, PointKind::Corner);
    walk.CreateFillOutline();
    CCmplxFillOutline& outline = *walk.GetRootFillOutline();
    for (CPoint2D p : {CPoint2D(0, 0), CPoint2D(50, 40), CPoint2D(100, 0)})
        outline.MainPoints().Append(p, PointKind::Corner);
    // The switch is called on the walk alone, and the outline attached to it has to follow.
    // Otherwise the two would hold their points in different forms.
    walk.SetDigitizingMode(1, 0.0, 0);
    EXPECT_EQ(outline.m_nDigitizingState, 1) << "Bezier input";
    EXPECT_FALSE(outline.m_curveLists.empty()) << "the outline keeps its classic points for the way back";
}

TEST(Outlines, TheAttachedFillOutlineFollowsTheObjectsPointFormAndLink)
{
    for (int bezier : {0, 1}) {
        SCOPED_TRACE(bezier);
        CWalk walk;
        walk.m_nDigitizingState = bezier;
        walk.CreateFillOutline();
        ASSERT_NE(walk.GetRootFillOutline(), nullptr);
        EXPECT_EQ(walk.GetRootFillOutline()->m_nDigitizingState, bezier);
        // The second call adds an outline below the root and makes it the current one. It must
        // take the point form of the walk just as the root did.
        walk.CreateFillOutline();
        EXPECT_EQ(walk.GetCurrentFillOutline()->m_nDigitizingState, bezier) << "a hole under the root as well";
    }
    CWalk walk;
    CWalk link;
    walk.CreateFillOutline();
    // The outline exists before the link is set, so SetLinkedObject has to pass the link on to it.
    // Clearing the link with null must reach the outline in the same way.
    walk.SetLinkedObject(&link);
    EXPECT_EQ(walk.GetLinkedObject(), &link);
    EXPECT_EQ(walk.GetRootFillOutline()->GetLinkedObject(), &link);
    walk.SetLinkedObject(nullptr);
    EXPECT_EQ(walk.GetRootFillOutline()->GetLinkedObject(), nullptr);
}

TEST(OutlinesText, PathTextKeepsKindsAndHandles)
{
    const auto original = RichObject();
    original->m_mainPoints[2]->SetData(9);
    std::string text;
    original->PathText(true, original->m_mainPoints, text, false);
    // The curve lists the outgoing handle of the first point, the incoming handle of the second
    // and then the second point itself, followed by c for a smooth node. L marks a corner, and the
    // 9 before S is the data value set on the third point.
    EXPECT_EQ(text, "0 0 m 30 40 70 60 100 50 c 200 0 L 9 S ");
    COutlines read;
    read.PathText(false, read.m_mainPoints, text, false);
    ASSERT_EQ(read.m_mainPoints.size(), 3u);
    EXPECT_EQ(read.m_mainPoints[1]->GetType(), PointKind::SmoothBezier);
    EXPECT_EQ(read.m_mainPoints[2]->GetType(), PointKind::Corner);
    EXPECT_EQ(read.m_mainPoints[2]->GetData(), 9u);
    DigitizePoint* in = nullptr;
    DigitizePoint* out = nullptr;
    read.FindAttachedAtPoint(read.m_mainPoints[0], &in, &out);
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(out->GetPoint(), CPoint2D(30, 40));
    EXPECT_EQ(in, nullptr);
    EXPECT_EQ(read.m_bSmoothCurves, 1);

    COutlines older;
    // In Bezier input closing leaves the points as read (classic input would turn the curve points into nodes).
    older.m_nDigitizingState = 1;
    // This text mixes a line break with blanks as separators, uses "a" for a classic curve point
    // and has a second "m" in the middle, which gives another OutlineStart in the same list. The
    // single 9 before cp has no partner and makes no point, so 4 points remain.
    std::string olderText = "1.5 2 m 3 4 a\r\n5 6 L 7 8 m 9 cp";
    older.PathText(false, older.m_mainPoints, olderText, false);
    ASSERT_EQ(older.m_mainPoints.size(), 4u);
    EXPECT_EQ(older.m_mainPoints[1]->GetType(), PointKind::Curve);
    EXPECT_EQ(older.m_mainPoints[3]->GetType(), PointKind::OutlineStart);
    EXPECT_EQ(older.m_bClosed, 1);
    EXPECT_EQ(older.m_bSmoothCurves, 0);
}

// Lets m_bClosed alone decide whether the outline counts as closed, so the test can close one by
// setting the field.
class ClosedOutline : public COutlines {
public:
    int IsClosed() const override { return m_bClosed; }
};

TEST(OutlinesText, AClosingCurveReadsBackAsTheFirstPointsHandle)
{
    ClosedOutline original;
    DigitizePoint* first = original.m_mainPoints.Append({0, 0}, PointKind::Corner);
    original.m_mainPoints.Append({100, 0}, PointKind::Corner);
    original.m_mainPoints.Append({100, 100}, PointKind::Corner);
    const DigitizePoint in({-20, 20}, PointKind::BezierHandle);
    original.AttachAtPoint(first, &in, nullptr);
    original.m_bClosed = 1;
    std::string text;
    original.PathText(true, original.m_mainPoints, text, false);
    // The closing curve starts from (100, 100), which has no outgoing handle, so the point's own
    // position stands in as the first control point. Then come the incoming handle (-20, 20) and
    // the first point, and cp closes the path.
    EXPECT_EQ(text, "0 0 m 100 0 L 100 100 L 100 100 -20 20 0 0 C cp ");

    ClosedOutline read;
    read.m_nDigitizingState = 1;
    read.PathText(false, read.m_mainPoints, text, false);
    // The end of the closing curve is the first point again and must not be added as a fourth one.
    // Only its handle is new, and it goes to the first point as the incoming side.
    ASSERT_EQ(read.m_mainPoints.size(), 3u);
    EXPECT_EQ(read.m_bClosed, 1);
    DigitizePoint* readIn = nullptr;
    DigitizePoint* readOut = nullptr;
    read.FindAttachedAtPoint(read.m_mainPoints[0], &readIn, &readOut);
    ASSERT_NE(readIn, nullptr);
    EXPECT_EQ(readIn->GetPoint(), CPoint2D(-20, 20));
    EXPECT_EQ(readOut, nullptr);
}

TEST(OutlinesText, StitchTextRoundTrip)
{
    StitchArray stitches{CExpandedPoint(0, {1.4, 2.6}), CExpandedPoint(0, {3, 4}), CExpandedPoint(32, {5, 6})};
    std::string text;
    StitchListText(true, stitches, text);
    // The function code is written as F32 in front of the coordinates. The two stitches with code
    // 0 have no such mark.
    EXPECT_EQ(text, "1.4 2.6 3 4 F32 5 6 ");
    StitchArray read;
    // A last number without a second coordinate must not become a stitch, so the count stays at 3.
    text += " 7";
    StitchListText(false, read, text);
    ASSERT_EQ(read.size(), 3u);
    EXPECT_EQ(read[2].GetFunctionCode(), 32);
    EXPECT_EQ(read[0].GetPoint2D(), CPoint2D(1.4, 2.6));
}

} // namespace
} // namespace corvantia

namespace corvantia {
namespace {

// Answers as a column whatever type code it is built with, so the parameter test can use the
// column types without the real column classes.
class ColumnLike : public COutlines {
public:
    using COutlines::COutlines;
    int IsColumnObject() const override { return 1; }
};

TEST(OutlinesParams, ParameterGroupsFollowTheKind)
{
    struct Case {
        int type;
        int stitchKind;
        std::set<std::string> all;
        std::set<std::string> primary;
    };
    // Type and stitch kind decide together: a walk has the group Walk.Jump with kind 107 but not
    // with kind 300. The primary set holds just the leading group, so a single line column lists
    // three groups but has one primary. A trim has none.
    const Case cases[] = {
        {ObjectTypeCode::kWalk, 107, {"Walk", "Walk.Jump"}, {"Walk"}},
        {ObjectTypeCode::kWalk, 300, {"Walk"}, {"Walk"}},
        {ObjectTypeCode::kColumnMatched, 3, {"Fill", "Fill.ZigZag"}, {"Fill"}},
        {ObjectTypeCode::kSingleLineColumn, 0, {"Singleline", "Fill", "Fill.Satin"}, {"Singleline"}},
        {ObjectTypeCode::kStop, 0, {"function.Stop"}, {"function.Stop"}},
        {ObjectTypeCode::kTrim, 0, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        ColumnLike column(c.type);
        COutlines plain(c.type);
        // Both objects are built on each pass, and o refers to the one that fits. The two column
        // types need the class that answers IsColumnObject with 1.
        COutlines& o = c.type == ObjectTypeCode::kColumnMatched || c.type == ObjectTypeCode::kSingleLineColumn
            ? static_cast<COutlines&>(column)
            : plain;
        o.m_stitchParam.m_nStitchKind = c.stitchKind;
        std::set<std::string> all;
        std::set<std::string> primary;
        o.CollectParamNames(all, &primary);
        EXPECT_EQ(all, c.all);
        EXPECT_EQ(primary, c.primary);
    }
}

TEST(OutlinesParams, CustomTiesAreListedOnce)
{
    COutlines o;
    o.m_tieIn.Style = 5;
    o.m_tieIn.m_strCustomName = "Knot";
    o.m_tieIn.m_customStitches.resize(2);
    o.m_tieOff.Style = 5; // a custom tie without stitches is not listed
    std::vector<CustomPatternRef> references;
    o.CollectSubParams(references);
    // The second call gets the list that the first one filled and must find the tie already there.
    o.CollectSubParams(references);
    ASSERT_EQ(references.size(), 1u);
    EXPECT_EQ(references[0].kind, CustomPatternRef::TieIn);
    EXPECT_EQ(references[0].name, "Knot");
}

} // namespace
} // namespace corvantia

namespace corvantia {
namespace {

TEST(OutlinesArchive, APointReferredToTwiceIsRefused)
{
    RegisterObjectBaseClasses();
    COutlines o;
    DigitizePoint* node = o.m_mainPoints.Append({0, 0}, PointKind::SmoothBezier);
    DigitizePoint* other = o.m_mainPoints.Append({10, 0}, PointKind::Corner);
    const DigitizePoint handle({5, 5}, PointKind::BezierHandle);
    o.AttachAtPoint(node, &handle, nullptr);
    // A damaged file: the handle record names a point of the main list instead of a handle of its own.
    BezierStruct& record = *o.m_pointObjects.begin()->second;
    // The record's own handle is set aside first, because reset would otherwise delete it. From
    // here on both the record and the main list hold the pointer to the other point.
    std::unique_ptr<DigitizePoint> own = std::move(record.m_pIn);
    record.m_pIn.reset(other);
    const auto bytes = testing::Store([&](CArchive& ar) { ar.WriteObject(&o); });
    // The borrowed point must be released before the real handle moves back. Assigning over it
    // would delete a point that the main list still owns.
    record.m_pIn.release();
    record.m_pIn = std::move(own);
    testing::Load(bytes, [](CArchive& ar) {
        try {
            std::unique_ptr<COutlines>(ar.ReadObjectOf<COutlines>());
            FAIL() << "a shared point was accepted";
        } catch (const CArchiveException& e) {
            EXPECT_EQ(e.m_cause, CArchiveException::badClass);
        }
    });
}

} // namespace
} // namespace corvantia

namespace corvantia {
namespace {

TEST(OutlinesArchive, TwoHandleRecordsForOnePointAreRefused)
{
    RegisterObjectBaseClasses();
    COutlines o;
    const DigitizePoint handle({5, 5}, PointKind::BezierHandle);
    o.AttachAtPoint(o.m_mainPoints.Append({0, 0}, PointKind::SmoothBezier), &handle, nullptr);
    o.AttachAtPoint(o.m_mainPoints.Append({10, 0}, PointKind::SmoothBezier), &handle, nullptr);
    ASSERT_EQ(o.m_pointObjects.size(), 2u);
    // Storing the second record under two different ids shows where its id lies; a damaged file repeats the first.
    const auto storeWithSecondId = [&](std::uint16_t id) {
        // Extracting the map node allows its key to be changed while the record stays as it is.
        // The point itself keeps its identifier; only the key written with the record changes.
        auto second = o.m_pointObjects.extract(std::next(o.m_pointObjects.begin()));
        second.key() = id;
        o.m_pointObjects.insert(std::move(second));
        return testing::Store([&](CArchive& ar) { ar.WriteObject(&o); });
    };
    const std::uint16_t first = o.m_pointObjects.begin()->first;
    // The two ids differ by 1, so their low bytes always differ, and in little-endian order the
    // low byte comes first. The first place where the two streams differ is therefore the start of
    // the id.
    const auto a = storeWithSecondId(first + 100);
    auto damaged = storeWithSecondId(first + 101);
    const auto at = std::mismatch(a.begin(), a.end(), damaged.begin()).first - a.begin();
    // Makes sure that a difference was found before two bytes are overwritten at that place.
    ASSERT_LT(static_cast<std::size_t>(at), a.size());
    // The ids come from a counter shared by every point made before, so the whole little-endian id is written.
    damaged[static_cast<std::size_t>(at)] = static_cast<std::uint8_t>(first & 0xFF);
    damaged[static_cast<std::size_t>(at) + 1] = static_cast<std::uint8_t>(first >> 8);
    testing::Load(damaged, [](CArchive& ar) {
        try {
            std::unique_ptr<COutlines>(ar.ReadObjectOf<COutlines>());
            FAIL() << "a repeated point id was accepted";
        } catch (const CArchiveException& e) {
            // A repeated id is reported as a bad index, whereas the shared point in the test
            // before gives badClass.
            EXPECT_EQ(e.m_cause, CArchiveException::badIndex);
        }
    });
}

} // namespace
} // namespace corvantia
