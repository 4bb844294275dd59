/*
 * Feeds short, hand-written lists of condensed records to the converter and checks the design
 * objects that come out. P, F and D pack points, functions and fill data into records. Convert
 * registers the object classes, runs a list through a new converter and returns the design, which
 * KindsOf and PointsOf reduce to plain values that can be compared. Tests that need another mode,
 * a setting or several lists drive the converter themselves.
 */
#include "objects/condensed/DavToWf.h"
#include "generator/params/ObjectTypeCodes.h"
#include "objects/columns/Column.h"
#include "objects/columns/Singleline.h"
#include "objects/core/KindRegistry.h"
#include "objects/core/ObjectTypes.h"
#include "objects/core/Outlines.h"
#include "objects/fills/FillClasses.h"
#include "objects/functions/MachineFunctions.h"
#include "objects/runs/RunClasses.h"
#include "objects/runs/Walk.h"
#include "stitches/points/PointKinds.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <string>
#include <vector>

namespace corvantia {
namespace {

// In the walks and columns below, 0x81 opens a run or adds a run point, 0x82 adds a column point,
// 0x83 a curve point and 0x84 a curve point of one rail; the symbol test uses 0x83 and 0x84 for
// size and direction.
CCondensedPoint P(int code, int x, int y)
{
    return CCondensedPoint(code, IntPoint{x, y});
}

/// A function record: the function number and bytes 2 to 4.
CCondensedPoint F(int function, int b2 = 0, int b3 = 0, int b4 = 0)
{
    // The function number fills the high byte of the first value and b2 its low byte; b3 and b4
    // share the second value the same way. F(20, 0, 1, 4) gives 0x1400 and 0x0104. Function
    // numbers from 0x80 up set the sign bit, so the first value turns negative but keeps its bits.
    return CCondensedPoint(static_cast<char>(0x87), static_cast<std::int16_t>((function << 8) | b2),
        static_cast<std::int16_t>((b3 << 8) | b4));
}

/// A complex-fill data record.
CCondensedPoint D(int function, int b2, int value)
{
    // The value is split into two 7-bit halves, the upper one in the high byte: 380 becomes 2 and
    // 124, since 2 * 128 + 124 = 380. It must lie within 0 to 16383 for both halves to stay 7 bits
    // wide.
    return CCondensedPoint(static_cast<char>(0x86), static_cast<std::int16_t>((function << 8) | b2),
        static_cast<std::int16_t>(((value >> 7) << 8) | (value & 0x7F)));
}

/// Stored symbols and custom patterns copy objects through the class archive.
void RegisterObjectClasses()
{
    RegisterDesignCoreClasses();
    RegisterRunClasses();
    RegisterColumnClasses();
    RegisterFillClasses();
    RegisterMachineFunctionClasses();
}

// Returns the design even when the conversion fails, so a test can look at what was made up to
// that point. A failure goes unnoticed unless the caller passes ok.
std::unique_ptr<CDesign> Convert(std::initializer_list<CCondensedPoint> list, bool* ok = nullptr)
{
    RegisterObjectClasses();
    CondensedRecords records(list);
    auto design = std::make_unique<CDesign>();
    CDavToWf converter;
    const bool converted = converter.ConvertList(records, *design, CDavToWf::kWholeNoLink);
    if (ok)
        *ok = converted;
    return design;
}

// Takes the top-level children in design order and does not look inside groups, so comparing with
// an expected list pins count and order as well.
std::vector<int> KindsOf(const CDesign& design)
{
    std::vector<int> kinds;
    for (const auto& child : design.Children())
        kinds.push_back(child->ObjectType());
    return kinds;
}

struct Pt {
    int x, y, type;
    bool operator==(const Pt&) const = default;
};

// The casts cut fractions off toward zero, so 0.5 compares as 0 and points are matched to whole
// units only.
std::vector<Pt> PointsOf(const DigitizePointList& list)
{
    std::vector<Pt> points;
    for (const DigitizePoint* p : list)
        points.push_back({static_cast<int>(p->GetX()), static_cast<int>(p->GetY()), p->GetType()});
    return points;
}

constexpr int kCorner = PointKind::Corner;
constexpr int kCurve = PointKind::Curve;

TEST(DavToWf, EachRecordKindBuildsItsObject)
{
    struct Case {
        std::string name;
        std::vector<CCondensedPoint> records;
        std::vector<int> kinds;
    };
    // A 0x84 record makes a column free where pairs of 0x82 records alone give a matched one. A
    // list without a leading F(10) still gives a walk, so sewing is on from the start; a run after
    // F(9) is dropped. F(13) gives a trim with bytes 7 and 10 but nothing with 4 and 13 or 11 and
    // 0.
    const Case cases[] = {
        {"walk", {F(10), P(0x81, 0, 0), P(0x81, 100, 0), P(0x81, 100, 100)}, {ObjectTypeCode::kWalk}},
        {"manual run", {F(6), P(0x81, 0, 0), P(0x81, 30, 0), P(0x81, 30, 30), F(10)}, {ObjectTypeCode::kManual}},
        {"point-pair column",
            {F(10), P(0x81, 0, 0), P(0x82, 0, 50), P(0x82, 100, 0), P(0x82, 100, 50), P(0x82, 200, 0),
                P(0x82, 200, 50)},
            {ObjectTypeCode::kColumnMatched}},
        {"two-rail column",
            {F(10), P(0x81, 0, 0), P(0x82, 0, 50), P(0x84, 100, -10), P(0x82, 200, 0), P(0x84, 100, 60),
                P(0x82, 200, 50)},
            {ObjectTypeCode::kColumnFree}},
        {"single line",
            {F(26, 0, 21, 1), F(32, 18, 0, 30), F(26, 0, 22, 1), P(0x81, 0, 0), P(0x81, 100, 0), P(0x81, 100, 100),
                F(26, 0, 21, 0)},
            {ObjectTypeCode::kSingleLineColumn}},
        {"machine functions",
            {P(0x81, 0, 0), P(0x81, 50, 0), F(45), F(9), F(10), P(0x81, 60, 0), P(0x81, 90, 0), F(13, 7, 10), F(9),
                F(10), P(0x81, 100, 0), P(0x81, 150, 0), F(29)},
            {ObjectTypeCode::kWalk, ObjectTypeCode::kColorChange, ObjectTypeCode::kWalk, ObjectTypeCode::kTrim,
                ObjectTypeCode::kWalk, ObjectTypeCode::kReturnOrigin}},
        {"machine functions that give nothing", {F(13, 4, 13), F(13, 11, 0), F(25, 20, 0, 5)}, {}},
        {"needle-up run is dropped", {F(9), P(0x81, 0, 0), P(0x81, 50, 0), F(10)}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CondensedRecords records(c.records.begin(), c.records.end());
        CDesign design;
        CDavToWf converter;
        converter.SetPreserveConnector(false);
        EXPECT_TRUE(converter.ConvertList(records, design, CDavToWf::kWholeNoLink));
        EXPECT_EQ(KindsOf(design), c.kinds);
    }
}

TEST(DavToWf, WalksKeepTheirPointsAndCurves)
{
    // Two curve records in a row: the second one is a corner. A lone curve record before a run point goes.
    auto design = Convert(
        {F(10), P(0x81, 0, 0), P(0x83, 50, 20), P(0x83, 100, 0), P(0x81, 150, 0), P(0x83, 160, 10), P(0x81, 200, 0)});
    // Asserted rather than expected, because the next line fetches child 0 and must not run on an
    // empty design.
    ASSERT_EQ(KindsOf(*design), std::vector<int>{ObjectTypeCode::kWalk});
    const auto points = PointsOf(design->GetChild(0)->MainPoints());
    const std::vector<Pt> expected{
        {0, 0, kCorner}, {50, 20, kCurve}, {100, 0, kCorner}, {150, 0, kCorner}, {200, 0, kCorner}};
    EXPECT_EQ(points, expected);
}

TEST(DavToWf, StitchLengthAndDensityReachTheObjects)
{
    // Several stitch-length records in a row: only the last one counts.
    auto design = Convert({F(10), F(20, 0, 0, 100), F(20, 0, 1, 4), P(0x81, 0, 0), P(0x81, 100, 0), F(9), F(10),
        F(19, 0, 0, 35), P(0x81, 0, 0), P(0x82, 0, 50), P(0x82, 100, 0), P(0x82, 100, 50)});
    ASSERT_EQ(design->GetChildCount(), 2);
    // The second record holds 1 and 4, so 1 * 128 + 4 = 132 tenths, or 13.2; had the first one
    // counted, the result would be 10.0.
    EXPECT_DOUBLE_EQ(design->GetChild(0)->StitchParam().m_dStitchLength, 13.2);
    EXPECT_DOUBLE_EQ(design->GetChild(1)->StitchParam().m_dDensity, 3.5);
}

TEST(DavToWf, ColumnsTakeTheirRails)
{
    // In the first column the records alternate between the rails, so (100, -20) and (100, 30) are
    // the curve points of rail 1 and rail 2. In the second, the 0x84 record belongs to rail 1
    // alone, and rail 2 keeps just its two ends.
    auto design = Convert(
        {F(10), P(0x81, 0, 0), P(0x82, 0, 50), P(0x83, 100, -20), P(0x83, 100, 30), P(0x82, 200, 0), P(0x82, 200, 50),
            F(9), F(10), P(0x81, 0, 200), P(0x82, 0, 250), P(0x84, 100, 180), P(0x82, 200, 200), P(0x82, 200, 250)});
    ASSERT_EQ(KindsOf(*design), (std::vector<int>{ObjectTypeCode::kColumnMatched, ObjectTypeCode::kColumnFree}));
    COutlines& pairs = *design->GetChild(0);
    EXPECT_EQ(PointsOf(pairs.Rail1Points()), (std::vector<Pt>{{0, 0, kCorner}, {100, -20, kCurve}, {200, 0, kCorner}}));
    EXPECT_EQ(
        PointsOf(pairs.Rail2Points()), (std::vector<Pt>{{0, 50, kCorner}, {100, 30, kCurve}, {200, 50, kCorner}}));
    COutlines& rails = *design->GetChild(1);
    EXPECT_EQ(
        PointsOf(rails.Rail1Points()), (std::vector<Pt>{{0, 200, kCorner}, {100, 180, kCurve}, {200, 200, kCorner}}));
    EXPECT_EQ(PointsOf(rails.Rail2Points()), (std::vector<Pt>{{0, 250, kCorner}, {200, 250, kCorner}}));
}

TEST(DavToWf, TwoCurvedPairsInARowGainPointsOnTheArcOfEachRail)
{
    struct Case {
        const char* name;
        int bend;
        Pt arcPoint;
    };
    // A rail through (0, 0), (1000, bend) and (2000, 0). A real bend puts the new point half way round the arc from
    // the first point; a rail as good as straight has no arc, and the point is the midpoint of the first two.
    const Case cases[] = {{"bent", 300, {478, 224, kCurve}}, {"almost straight", 1, {500, 0, kCurve}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto design = Convert({F(10), P(0x81, 0, 0), P(0x82, 0, 60), P(0x83, 1000, c.bend), P(0x83, 1000, c.bend + 60),
            P(0x83, 2000, 0), P(0x83, 2000, 60), P(0x82, 3000, 0), P(0x82, 3000, 60)});
        ASSERT_EQ(KindsOf(*design), std::vector<int>{ObjectTypeCode::kColumnMatched});
        const auto a = PointsOf(design->GetChild(0)->Rail1Points());
        // Four pairs were given, so six points mean that two were added to the rail.
        ASSERT_EQ(a.size(), 6u);
        // For the bend of 300 the circle has its centre near (1000, -1517) and a radius of about
        // 1817. The middle of the first arc lies near (478, 223.4), and the whole units pinned
        // here are (478, 224). The straight case has its midpoint at (500, 0.5), which is compared
        // as 0.
        EXPECT_EQ(a[1], c.arcPoint);
        EXPECT_EQ(a[2], (Pt{1000, c.bend, kCorner}));
    }
}

TEST(DavToWf, AnOddPointPairColumnLosesItsLastRecord)
{
    auto design = Convert({F(10), P(0x81, 0, 0), P(0x82, 0, 50), P(0x82, 100, 0), P(0x82, 100, 50), P(0x82, 200, 0)});
    ASSERT_EQ(KindsOf(*design), std::vector<int>{ObjectTypeCode::kColumnMatched});
    // Rail 1 had a third point at (200, 0) with no partner on rail 2; it goes, so that both rails
    // end with the same count.
    EXPECT_EQ(design->GetChild(0)->Rail1Points().size(), 2u);
    EXPECT_EQ(design->GetChild(0)->Rail2Points().size(), 2u);
}

TEST(DavToWf, ACurveOnOneRailIsRepairedOntoBoth)
{
    // A0, B0, one curve point on rail A only, then A1, B1: each rail gets a curve point between its pair points.
    auto design = Convert({F(10), P(0x81, 0, 0), P(0x82, 0, 60), P(0x83, 100, -30), P(0x82, 200, 0), P(0x82, 200, 60)});
    ASSERT_EQ(KindsOf(*design), std::vector<int>{ObjectTypeCode::kColumnMatched});
    const auto a = PointsOf(design->GetChild(0)->Rail1Points());
    const auto b = PointsOf(design->GetChild(0)->Rail2Points());
    ASSERT_EQ(a.size(), 3u);
    ASSERT_EQ(b.size(), 3u);
    EXPECT_EQ(a[1].type, kCurve);
    EXPECT_EQ(b[1].type, kCurve);
    // Rail A runs along y = 0 and rail B along y = 60, so a smaller y on both means that they bend
    // the same way. The exact points are left open; the last check keeps the rails from crossing.
    EXPECT_LT(a[1].y, 0) << "rail A bends the way its curve point does";
    EXPECT_LT(b[1].y, 60) << "rail B follows it";
    EXPECT_GT(b[1].y, a[1].y);
}

TEST(DavToWf, AStreamEndingInsideARepairFailsAndKeepsWhatWasMade)
{
    bool ok = true;
    // The second run is like the one-rail curve of the repair test above but stops at (200, 100),
    // before the record that would end rail B. The walk ahead of it is complete and must survive.
    auto design = Convert({F(10), P(0x81, 0, 0), P(0x81, 50, 0), F(9), F(10), P(0x81, 0, 100), P(0x82, 0, 160),
                              P(0x83, 100, 70), P(0x82, 200, 100)},
        &ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(KindsOf(*design), std::vector<int>{ObjectTypeCode::kWalk});
}

TEST(DavToWf, ASingleLineKeepsItsWidthAndSide)
{
    // A curve record after a lone curve record is a corner.
    auto design = Convert({F(26, 0, 21, 1), F(32, 18, 0, 45), F(26, 0, 22, 2), P(0x81, 0, 0), P(0x83, 50, 40),
        P(0x83, 100, 0), F(26, 0, 21, 0)});
    ASSERT_EQ(KindsOf(*design), std::vector<int>{ObjectTypeCode::kSingleLineColumn});
    // The cast is unchecked and relies on the kind asserted above.
    auto& line = static_cast<CSingleline&>(*design->GetChild(0));
    // The width is taken as it stands, 45 and not 4.5, unlike stitch length and density, which are
    // stored in tenths.
    EXPECT_DOUBLE_EQ(line.GetWidth(), 45.0);
    EXPECT_EQ(line.m_nPosition, SinglelinePosition::kRight);
    EXPECT_EQ(PointsOf(line.MainPoints()), (std::vector<Pt>{{0, 0, kCorner}, {50, 40, kCurve}, {100, 0, kCorner}}));
}

// Builds a block from its opening record to the closing F(0x84): settings, a rectangle of 400 by
// 300 as outline, then the marks 121, 122 and 123, each followed by its point or points. Without
// the entry, mark 121 and its point are left out and the rest stays the same, so that gap alone
// makes the block incomplete.
std::vector<CCondensedPoint> FillBlock(bool withEntry)
{
    std::vector<CCondensedPoint> block{F(0x80, 0, 0, 1), D(7, 1, 40), D(7, 20, 380), D(7, 21, 450), D(24, 0, 0),
        D(24, 1, 9 << 7 | 9), D(24, 2, 9 << 7 | 9), D(24, 3, 9 << 7 | 9), F(0x81, 0, 0, 0), D(7, 1, 0), D(7, 20, 0),
        D(7, 21, 0), F(0x80, 1, 0, 1), P(0x81, 0, 0), P(0x81, 400, 0), P(0x81, 400, 300), P(0x81, 0, 300)};
    // The packed partition pairs above hold two 7-bit entries each.
    block[5] = D(24, 1, (9 << 7) | 9);
    if (withEntry) {
        block.push_back(F(0x83, 0, 0, 121));
        block.push_back(P(0x81, 10, 10));
    }
    block.push_back(F(0x83, 0, 0, 122));
    block.push_back(P(0x81, 390, 290));
    block.push_back(F(0x83, 0, 0, 123));
    block.push_back(P(0x81, 0, 150));
    block.push_back(P(0x81, 400, 150));
    block.push_back(F(0x84));
    return block;
}

TEST(DavToWf, AComplexFillBlockBecomesAFillAndAnIncompleteOneNothing)
{
    for (const bool complete : {true, false}) {
        SCOPED_TRACE(complete);
        const std::vector<CCondensedPoint> block = FillBlock(complete);
        CondensedRecords records(block.begin(), block.end());
        CDesign design;
        CDavToWf converter;
        converter.ConvertList(records, design, CDavToWf::kWholeNoLink);
        if (!complete) {
            EXPECT_EQ(design.GetChildCount(), 0);
            continue;
        }
        ASSERT_EQ(design.GetChildCount(), 1);
        COutlines& fill = *design.GetChild(0);
        EXPECT_NE(fill.ObjectType(), ObjectTypeCode::kComplexFill) << "the older fill is replaced by its group";
        CRect2D bounds;
        ASSERT_TRUE(fill.GetBoundingRect(bounds, 0));
        // The outline runs from x = 0 to x = 400. The stitch count below is a lower bound only, so
        // it does not pin the spacing.
        EXPECT_NEAR(bounds.right - bounds.left, 400, 1);
        EXPECT_GT(fill.GetStitchCount(), 100);
    }
}

TEST(DavToWf, TheFirstRunModeStopsAfterOneRun)
{
    CondensedRecords records{F(10), P(0x81, 0, 0), P(0x81, 50, 0), F(9), F(10), P(0x81, 0, 100), P(0x81, 50, 100)};
    CDesign design;
    CDavToWf converter;
    converter.ConvertList(records, design, CDavToWf::kFirstRun);
    // Two runs stand in the list, parted by F(9) and F(10); in the whole-list mode the
    // stitch-length test gets two objects from runs parted this way.
    EXPECT_EQ(design.GetChildCount(), 1);
}

TEST(DavToWf, AStoredSymbolIsPlacedTurnedAndScaled)
{
    // The symbol: origin (0, 0), direction (100, 0), then an L of a walk; a rail record closes the definition.
    // It is placed at (500, 500) turned to point up, once at its own size and once with a size record twice as
    // far from the anchor as the references lie apart.
    auto design = Convert({F(16, 0), P(0x81, 0, 0), P(0x81, 100, 0), F(10), P(0x81, 0, 0), P(0x81, 100, 0),
        P(0x81, 100, 50), P(0x84, 100, 50), F(17, 0), F(10), P(0x81, 500, 500), P(0x84, 500, 600), F(9), F(10),
        P(0x81, 800, 500), P(0x83, 800, 700), P(0x84, 800, 600)});
    // The definition adds no object of its own; the two children are the two placements.
    ASSERT_EQ(design->GetChildCount(), 2);
    CRect2D turned;
    ASSERT_TRUE(design->GetChild(0)->GetBoundingRect(turned, 0));
    EXPECT_NEAR(turned.right - turned.left, 50, 1) << "the symbol's 100 along x now runs along y";
    EXPECT_NEAR(std::fabs(turned.top - turned.bottom), 100, 1);
    // The symbol's origin lands on the anchor at y = 500 and the drawing grows upward from there.
    // Taking the smaller of top and bottom makes the check hold whichever of them is the larger.
    EXPECT_NEAR(std::min(turned.top, turned.bottom), 500, 1);
    CRect2D scaled;
    ASSERT_TRUE(design->GetChild(1)->GetBoundingRect(scaled, 0));
    // The size point is 200 from the anchor and the symbol's references are 100 apart, which gives
    // a factor of 2, so the length of 100 becomes 200.
    EXPECT_NEAR(std::fabs(scaled.top - scaled.bottom), 200, 2) << "twice as large";
}

TEST(DavToWf, ACustomPatternDecoratesTheWalksThatSelectIt)
{
    // Pattern A: a small zigzag ending on a curve record; pattern mode 1 and a pattern-walk record select it.
    auto design = Convert({F(22, 0), P(0x81, 100, 100), P(0x81, 110, 110), P(0x81, 120, 100), P(0x83, 130, 100),
        F(21, 1), F(12), P(0x81, 0, 0), P(0x81, 300, 0), P(0x81, 300, 300)});
    ASSERT_EQ(KindsOf(*design), std::vector<int>{ObjectTypeCode::kWalk});
    auto& walk = static_cast<CWalk&>(*design->GetChild(0));
    EXPECT_EQ(walk.GetWalkType(), WalkKind::kDecorative);
    // Being decorative is not enough; the walk must also carry the pattern's content.
    EXPECT_FALSE(walk.PatternRecord().m_pattern.empty());
    EXPECT_GT(walk.GetStitchCount(), 20);
}

TEST(DavToWf, ValueDecoders)
{
    EXPECT_EQ(CDavToWf::Decode14(F(20, 0, 0x02, 0x7C)), 380);
    // The value is signed over 14 bits: with all of them set, 16383 reads as -1.
    EXPECT_EQ(CDavToWf::Decode14(F(20, 0, 0x7F, 0x7F)), -1);
    int selector = 0;
    // Byte 2 is 19. Its low two bits become bits 14 and 15 of the value, and the rest, 19 >> 2 =
    // 4, is the selector; 3 * 16384 + 16383 = 65535.
    EXPECT_EQ(CDavToWf::Decode16(F(39, (4 << 2) | 3, 0x7F, 0x7F), selector), 0xFFFF);
    EXPECT_EQ(selector, 4);
}

} // namespace
} // namespace corvantia
