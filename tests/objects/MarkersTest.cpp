/*
 * Checks the smaller marker objects and the bore, from storage to drawing. The marker tests pick
 * values at the edge of a field's width or sign, so a field written too narrow or read with the
 * wrong sign shows up. The bore tests cover its older byte layout, its extent and hit test, and
 * its drawn shape. Drawing goes to a recording surface that keeps each call as text, and the tests
 * compare those strings, so both the order of the corners and their rounding matter.
 */
#include "ArchiveHelpers.h"
#include "DesignFixtures.h"
#include "ScriptedEditView.h"

#include "geometry/transform/DistortionTransformation.h"
#include "objects/core/OutlineDrawParams.h"
#include "objects/functions/Borer.h"
#include "objects/functions/Markers.h"
#include "platform/graphics/RecordingSurface.h"
#include "styles/PrjDefaults.h"
#include "styles/StyleSubRecords.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace corvantia::testing {
namespace {

// These are indexes handed to the archive as downRev, not schema numbers. CMirror is unknown at
// index 2 and known at index 3, and the bore still uses its older layout at index 3.
constexpr int kVersionIndex2 = 2;
constexpr int kVersionIndex3 = 3;

// Writes through WriteObject instead of calling Serialize, so the bytes start with the class tag.
// That tag is there even when the object itself writes nothing.
template <class T> std::vector<std::uint8_t> StoreOne(T& object, int downRev)
{
    return Store([&](CArchive& ar) { ar.WriteObject(&object); }, downRev);
}

TEST(Markers, ValuesRoundTripAtTheCurrentSchema)
{
    RegisterFixtures();
    CComment comment;
    comment.SetCode(7);
    // -300 fits neither an unsigned field nor a single byte, so it checks both the sign and the
    // width of the argument.
    comment.SetArgument(-300);
    comment.SetText("Rahmen");
    const auto commentCopy = RoundTrip(comment);
    EXPECT_EQ(commentCopy->GetCode(), 7);
    EXPECT_EQ(commentCopy->GetArgument(), -300);
    EXPECT_EQ(commentCopy->GetText(), "Rahmen");

    CCord cord;
    // 0x1FF is 511; its low byte is 0xFF, hence the 255 read back.
    cord.SetValue(0x1FF);
    EXPECT_EQ(RoundTrip(cord)->GetValue(), 255) << "a switch travels as one byte";

    CBlockEnd end;
    end.m_nFirst = 3;
    end.m_nSecond = -4;
    const auto endCopy = RoundTrip(end);
    EXPECT_EQ(endCopy->m_nFirst, 3);
    EXPECT_EQ(endCopy->m_nSecond, -4);

    CNeedlePosition needle;
    // 200 comes back only if the byte is read as unsigned, and -2 only if the word is read as
    // signed.
    needle.m_nByte = 200;
    needle.m_nWord = -2;
    const auto needleCopy = RoundTrip(needle);
    EXPECT_EQ(needleCopy->m_nByte, 200);
    EXPECT_EQ(needleCopy->m_nWord, -2);
}

TEST(Markers, OlderVersionsThatDoNotKnowAMarkerGetNothing)
{
    RegisterFixtures();
    CMirror mirror;
    mirror.m_nValue = 12;
    const auto older = StoreOne(mirror, kVersionIndex2);
    const auto known = StoreOne(mirror, kVersionIndex3);
    EXPECT_LT(older.size() + 2, known.size()) << "index 2 writes the class tag and nothing of the object";
    const auto copy = RoundTrip(mirror, kVersionIndex3);
    EXPECT_EQ(copy->m_nValue, 12);
}

TEST(Markers, OnlyBlockMarkersCountAsStitchObjects)
{
    RegisterFixtures();
    EXPECT_TRUE(CArrangeBlock().IsStitchObject());
    EXPECT_TRUE(CBlockEnd().IsStitchObject());
    EXPECT_FALSE(CMirror().IsStitchObject());
    EXPECT_FALSE(CComment().IsStitchObject());
    EXPECT_EQ(CComment().GetName(), "Comment");
    EXPECT_EQ(CCord().GetCapabilities(), 1u);
}

TEST(Markers, StyleValuesComeFromTheDefaultsAndTravelInsideTheStyle)
{
    RegisterFixtures();
    CPrjDefaults defaults;
    CStyleTextValueParams& values = *defaults.DefaultStyle.GetTextValueParams();
    // The low byte of 0x101 is 1, the same result as a plain 1, so the high byte must be dropped
    // and not clamped.
    values.CordValue = 0x101;
    values.FestoonValue = 1;
    // The comment keeps 16 bits of the argument: 0x18000 loses its top bit and leaves 0x8000,
    // which is -32768 as a signed word.
    values.Argument = 0x18000;
    values.CommentText = "Rapport";
    EXPECT_EQ(CCord(&defaults).GetValue(), 1) << "a switch takes the low byte of the default";
    EXPECT_EQ(CFestoon(&defaults).GetValue(), 1);
    // Its default was not set above, so 0 shows that the cord and festoon values do not leak into
    // a neighbouring switch.
    EXPECT_EQ(CAutoBlattStitch(&defaults).GetValue(), 0);
    const CComment comment(&defaults);
    EXPECT_EQ(comment.GetArgument(), -32768);
    EXPECT_EQ(comment.GetText(), "Rapport");

    CCord cord;
    cord.SetValue(1);
    const std::string text = KeyedXml(cord);
    EXPECT_LT(text.find("<function.Cord>"), text.find("</Style>")) << "the switch lives in the style";
    CCord cordCopy;
    ReadKeyedXml(text, cordCopy);
    EXPECT_EQ(cordCopy.GetValue(), 1);
    CComment keyedComment;
    keyedComment.SetArgument(-5);
    keyedComment.SetText("Rahmen");
    CComment commentCopy;
    ReadKeyedXml(KeyedXml(keyedComment), commentCopy);
    EXPECT_EQ(commentCopy.GetArgument(), -5);
    EXPECT_EQ(commentCopy.GetText(), "Rahmen");
}

TEST(Borer, OlderLayoutKeepsStitchesAsBigEndianWords)
{
    RegisterFixtures();
    CBorer borer;
    // The fractions lie on either side of one half, so rounding and truncation give different
    // results for y.
    borer.SetCenter(10.4, 20.6);
    borer.SetWidth(30);
    borer.GenerateStitches(1);
    // A second, plain stitch follows the generated bore point. It gives the byte check a known
    // tail, and the count of 2 after loading shows that the bore point is neither lost nor added
    // twice.
    borer.m_stitches.emplace_back(0, CPoint2D(-2, 5));
    const auto bytes = StoreOne(borer, kVersionIndex3);
    // the last stitch: function 0, x -2 high byte first, y 5
    const std::vector<std::uint8_t> tail(bytes.end() - 5, bytes.end());
    EXPECT_EQ(tail, (std::vector<std::uint8_t>{0, 0xFF, 0xFE, 0, 5}));

    const auto copy = RoundTrip(borer, kVersionIndex3);
    ASSERT_EQ(copy->m_stitches.size(), 2u);
    EXPECT_EQ(copy->m_stitches[1].GetPoint2D(), CPoint2D(-2, 5));
    // The older layout holds the centre in whole units, rounded to the nearest: 10.4 becomes 10
    // and 20.6 becomes 21. The current layout below keeps the fractions.
    EXPECT_EQ(copy->GetCenter(), CPoint2D(10, 21));
    const auto current = RoundTrip(borer);
    EXPECT_EQ(current->GetCenter(), CPoint2D(10.4, 20.6));
    EXPECT_EQ(current->m_stitches.size(), 2u);
}

TEST(Borer, BorePointAndExtent)
{
    CBorer borer;
    borer.SetCenter(100, 100);
    borer.SetWidth(20);
    borer.GenerateStitches(1);
    ASSERT_EQ(borer.m_stitches.size(), 1u);
    EXPECT_EQ(borer.m_stitches[0].GetFunctionCode(), CBorer::BoreFunction);
    EXPECT_EQ(borer.m_stitches[0].GetAttribute(), 20);
    CRect2D rect;
    ASSERT_EQ(borer.GetBoundingRect(rect, 0), 1);
    // Half the width, 10, lies on each side of the centre. The order is left, top, right, bottom
    // with y growing upwards, so top is 110 and bottom 90.
    EXPECT_EQ(rect, CRect2D(90, 110, 110, 90));
    EXPECT_TRUE(borer.HitTestPoint(CPoint2D(100, 108)));
    // This point is a corner of the bounding rectangle but lies outside the bore, so the hit test
    // must not simply reuse the rectangle. The point before it is 8 from the centre, within the
    // half width of 10.
    EXPECT_FALSE(borer.HitTestPoint(CPoint2D(110, 110)));
    borer.Move(5.5, 0);
    EXPECT_EQ(borer.GetCenter(), CPoint2D(105.5, 100));
}

} // namespace
} // namespace corvantia::testing

namespace corvantia::testing {
namespace {

TEST(Borer, DrawsItsBoreAsADiamond)
{
    RecordingSurface surface;
    COutlineDrawParams params(surface, 200, {kRed});
    CBorer borer;
    borer.SetCenter(10, 20);
    borer.SetWidth(8);
    // With half a width of 4, the corners in design units are (10, 16), (6, 20), (10, 24) and (14,
    // 20). Zoom 200 doubles them.
    EXPECT_EQ(borer.DrawDesign(params), 1);
    const auto& calls = surface.Calls();
    const auto polygon
        = std::find_if(calls.begin(), calls.end(), [](const std::string& c) { return c.rfind("Polygon", 0) == 0; });
    // Must come before the iterator is dereferenced, since a surface with no polygon call gives
    // end().
    ASSERT_NE(polygon, calls.end());
    // corners at twice the design position: (20, 32), (12, 40), (20, 48), (28, 40)
    EXPECT_EQ(*polygon, "Polygon 20 32 12 40 20 48 28 40");
}

} // namespace
} // namespace corvantia::testing

namespace corvantia::testing {
namespace {

TEST(Borer, RepeatsUnderEveryUsedNeedleInView)
{
    RecordingSurface surface;
    COutlineDrawParams params(surface, 100, {kRed});
    params.m_bNeedleRepeat = 1;
    params.m_visibleRect = CRect2D(0, 1000, 500, 0);
    CBorer borer;
    borer.SetCenter(100, 100);
    borer.SetWidth(20);
    CNeedlePattern pattern;
    pattern.SetLength(1);
    // A pattern of length 1 has index 0 as its only valid entry, so the length is set before the
    // needle.
    pattern.SetNeedle(0, 3);
    borer.m_colorInfo.SetNeedlePattern(&pattern);
    borer.DrawDesign(params);
    const auto& calls = surface.Calls();
    const auto polygons
        = std::count_if(calls.begin(), calls.end(), [](const std::string& c) { return c.rfind("Polygon", 0) == 0; });
    // one needle used of one: a copy every 270.06 units from left of the view to its right
    EXPECT_GE(polygons, 5);
    params.m_bNeedleRepeat = 0;
    // The surface keeps adding to its list of calls, so without clearing it the polygons of the
    // first drawing would be counted again.
    surface.Clear();
    borer.DrawDesign(params);
    EXPECT_EQ(std::count_if(surface.Calls().begin(), surface.Calls().end(),
                  [](const std::string& c) { return c.rfind("Polygon", 0) == 0; }),
        1);
}

} // namespace
} // namespace corvantia::testing

namespace corvantia::testing {
namespace {

TEST(Borer, AClickPlacesTheBoreAndSelectionMarksItsDiamond)
{
    ScriptedEditView view;
    CBorer borer;
    borer.SetWidth(8);
    // One click is enough: it sets the centre and also generates the bore point, as the stitch
    // check below shows without any call to GenerateStitches.
    EXPECT_EQ(borer.BeginCreateAt(view, nullptr, CPoint2D(10, 20), 0), 1);
    EXPECT_EQ(borer.GetCenter(), CPoint2D(10, 20));
    ASSERT_EQ(borer.m_stitches.size(), 1u);
    EXPECT_EQ(borer.m_stitches[0].GetPoint2D(), CPoint2D(10, 20));

    RecordingSurface surface;
    COutlineDrawParams params(surface, 200, {kRed});
    // Switches off the object's own request for marks, so that only the highlight set further down
    // can cause drawing.
    borer.m_bShowExitPoints = 0;
    borer.DrawEntryExitMarks(params, 0, nullptr);
    EXPECT_TRUE(surface.Calls().empty()) << "no marks unless the object, the parameters or a placement ask";
    params.m_nHighlight = 1;
    borer.DrawEntryExitMarks(params, 0, nullptr);
    // Exactly one call is expected, so the marks draw the diamond and nothing else. Its corners
    // match those of the normal drawing, as centre, width and zoom are the same.
    ASSERT_EQ(surface.Calls().size(), 1u);
    EXPECT_EQ(surface.Calls().front(), "Polygon 20 32 12 40 20 48 28 40");

    // In bore-function mode a distortion leaves the bore alone; it moves only real bore stitches.
    DistortionEnvelope envelope;
    borer.ApplyDistortion(envelope);
    EXPECT_EQ(borer.GetCenter(), CPoint2D(10, 20));
}

} // namespace
} // namespace corvantia::testing
