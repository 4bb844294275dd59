/*
 * Writes designs as condensed ".dav" files, reads them back with ImportFile and compares what
 * returns with what was written. DesignOfOutlines builds the mixed design, and OutlinesOf and
 * KindsOf reduce objects to plain lists that can be compared. WriteRecords makes files record by
 * record, for content that the writer under test did not produce. Straight outlines are compared
 * point by point, while curved ones are compared by PathLength and DistanceToPath, since a curve
 * may return with other points along the same path. The last test feeds in files that cannot be
 * read and expects the document to stay as it was.
 */
#include "DocumentFixtures.h"

#include "document/patterns/Custom.h"
#include "formats/dav/CondensedFile.h"
#include "formats/io/StitchFileIO.h"
#include "generator/params/ObjectTypeCodes.h"
#include "geometry/points/VectorMath.h"
#include "objects/columns/Column.h"
#include "objects/columns/Singleline.h"
#include "objects/core/ObjectTypes.h"
#include "objects/fills/FillOutline.h"
#include "objects/fills/OutlineGroup.h"
#include "objects/functions/MarkerFunctions.h"
#include "objects/runs/Manual.h"
#include "objects/runs/ObjectConversion.h"
#include "objects/runs/Walk.h"
#include "objects/vectors/VectorFill.h"
#include "stitches/condensed/EmbData.h"
#include "stitches/points/PointKinds.h"
#include "styles/PrjDefaults.h"
#include "styles/StyleDefaults.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <numbers>

namespace corvantia::testing {
namespace {

using Points = std::vector<CPoint2D>;

CColorInfo Thread(std::int32_t rgb, int index)
{
    CColorInfo colour;
    colour.m_nColor = rgb;
    colour.m_nColorIndex = index;
    return colour;
}

// Colours the object, computes its wireframe and then its stitches, and hands back the same
// object. Callers release a unique_ptr into the call and wrap the address of the result in a new
// one, so ownership passes through without a copy. Between those two steps no smart pointer holds
// the object.
template <typename T> T& Finished(T& object, const CColorInfo& colour)
{
    object.SetColorInfo(&colour, 0);
    object.CalcWireframeAt({}, 4);
    object.GenerateStitches(1);
    return object;
}

void Append(DigitizePointList& list, const Points& points, short kind = PointKind::Corner)
{
    for (const CPoint2D& p : points)
        list.Append(p, kind);
}

/// A design of every object kind that condensed files carry in their outline form, in two colours.
std::unique_ptr<CDesign> DesignOfOutlines()
{
    const CColorInfo red = Thread(0x0000C0, 0);
    const CColorInfo blue = Thread(0xC00000, 1);
    auto design = std::make_unique<CDesign>(0);

    auto walk = std::make_unique<CWalk>(nullptr);
    Append(walk->MainPoints(), {{0, 0}, {300, 0}, {300, 200}, {600, 200}});
    design->AddChild(std::unique_ptr<COutlines>(&Finished(*walk.release(), red)));

    auto pairs = std::make_unique<CColumn1>(nullptr);
    Append(pairs->Rail1Points(), {{0, 300}, {400, 300}, {700, 500}});
    Append(pairs->Rail2Points(), {{0, 360}, {370, 360}, {660, 550}});
    design->AddChild(std::unique_ptr<COutlines>(&Finished(*pairs.release(), red)));

    auto rails = std::make_unique<CColumn2>(nullptr);
    rails->Rail1Points().Append({0, 700}, PointKind::Corner);
    rails->Rail1Points().Append({300, 650}, PointKind::Curve);
    rails->Rail1Points().Append({600, 700}, PointKind::Corner);
    Append(rails->Rail2Points(), {{0, 780}, {600, 780}});
    design->AddChild(std::unique_ptr<COutlines>(&Finished(*rails.release(), red)));

    design->AddChild(std::make_unique<CTrim>(false, nullptr));

    // The objects from here on are blue, after a walk, two columns and a trim. Reading the file
    // back therefore gives a colour change at index 4, which the round trip test counts on.
    auto line = std::make_unique<CSingleline>(SinglelinePosition::kLeft, nullptr);
    Append(line->MainPoints(), {{800, 0}, {1000, 100}, {1200, 0}});
    // The two width points are 40 apart, from (800, 0) to (800, 40). That distance is the width
    // the test expects to read back.
    const CPoint2D w1(800, 0);
    const CPoint2D w2(800, 40);
    line->SetWidthPoint(&w1, WidthPointKind::kFirst);
    line->SetWidthPoint(&w2, WidthPointKind::kSecond);
    line->m_nDigitizeMode = SinglelineStage::kComplete;
    design->AddChild(std::unique_ptr<COutlines>(&Finished(*line.release(), blue)));

    auto group = std::make_unique<COutlineGroup>(nullptr);
    // The second rectangle lies wholly inside the first, so the fill has two outlines that must
    // both come back.
    group->AddFillOutline({{800, 300}, {1400, 300}, {1400, 800}, {800, 800}});
    group->AddFillOutline({{1000, 450}, {1200, 450}, {1200, 650}, {1000, 650}});
    group->AddDirectionLine({800, 300}, {1400, 800});
    group->Style().Params.MainFill.PartitionSequence = {0, 1, 2, 3, 9, 9, 9, 9};
    group->SetColorInfo(&blue, 0);
    group->CalcWireframeAt({}, 4);
    group->GenerateStitches(1);
    design->AddChild(std::move(group));

    auto stop = std::make_unique<CStop>();
    stop->SetColorInfo(&blue, 0);
    design->AddChild(std::move(stop));
    auto manual = std::make_unique<CManual>(nullptr);
    Append(manual->MainPoints(), {{1500, 0}, {1560, 40}, {1620, 0}, {1680, 40}});
    design->AddChild(std::unique_ptr<COutlines>(&Finished(*manual.release(), blue)));
    return design;
}

// Gives the object's points as plain lists that can be compared with ==. A group gives one list
// for each child's main points, and another object gives its main points and its two rails. Bezier
// handles are left out, and so are empty lists, so an object without points, such as a trim, gives
// no list at all.
std::vector<std::vector<CPoint2D>> OutlinesOf(COutlines& object)
{
    std::vector<std::vector<CPoint2D>> lists;
    auto take = [&lists](const DigitizePointList& list) {
        std::vector<CPoint2D> points;
        for (const DigitizePoint* p : list)
            if (!IsHandleKind(p->GetType()))
                points.push_back(p->GetPoint());
        if (!points.empty())
            lists.push_back(points);
    };
    if (auto* group = dynamic_cast<COutlineGroup*>(&object)) {
        for (const auto& child : group->Children())
            take(child->MainPoints());
        return lists;
    }
    take(object.MainPoints());
    take(object.Rail1Points());
    take(object.Rail2Points());
    return lists;
}

std::vector<int> KindsOf(const CDesign& design)
{
    std::vector<int> kinds;
    for (const auto& child : design.Children())
        kinds.push_back(child->ObjectType());
    return kinds;
}

TEST(CondensedFile, ADesignComesBackAsTheSameObjectsAndWritesTheSameRecords)
{
    RegisterDocumentFixtures();
    ScratchFolder folder("condensed");
    COru4Doc source;
    source.InsertDesign(false, DesignOfOutlines());
    const auto first = folder.Path() / "Outlines.dav";
    ASSERT_TRUE(source.WriteDavFile(first));

    COru4Doc reader;
    ASSERT_TRUE(reader.ImportFile(first));
    ASSERT_EQ(reader.GetDesignCount(), 1);
    CDesign& original = *source.GetDesign(0);
    CDesign& read = *reader.GetDesign(0);
    // A colour change stands where the colour changes. Condensed records have no form for a stop, so it does
    // not come back.
    std::vector<int> expected = KindsOf(original);
    // The original order is walk, two columns, trim, single line, group, stop and manual. The
    // colour change goes in at index 4, before the single line, and the stop then goes out, which
    // leaves eight kinds again.
    expected.insert(expected.begin() + 4, ObjectTypeCode::kColorChange);
    expected.erase(std::find(expected.begin(), expected.end(), ObjectTypeCode::kStop));
    EXPECT_EQ(KindsOf(read), expected);
    // i walks the original and j the design read, each stepping over what the other side lacks. At
    // i = 4 and j = 4 the colour change moves j to 5. At i = 6 the stop moves i to 7, and both
    // then stand at the manual object. The step over a stop relies on another object following it.
    for (int i = 0, j = 0; i < original.GetChildCount() && j < read.GetChildCount(); ++i, ++j) {
        if (original.GetChild(i)->ObjectType() == ObjectTypeCode::kStop)
            ++i;
        if (read.GetChild(j)->ObjectType() == ObjectTypeCode::kColorChange
            && original.GetChild(i)->ObjectType() != ObjectTypeCode::kColorChange)
            ++j;
        SCOPED_TRACE(i);
        EXPECT_EQ(OutlinesOf(*read.GetChild(j)), OutlinesOf(*original.GetChild(i)));
        // An object with a negative type code need not have stitches: the 1 added for it satisfies
        // the check.
        EXPECT_GT(read.GetChild(j)->GetStitchCount() + (read.GetChild(j)->ObjectType() < 0 ? 1 : 0), 0);
    }
    // The single line was child 4 and has moved to 5 behind the colour change.
    auto* line = dynamic_cast<CSingleline*>(read.GetChild(5));
    ASSERT_NE(line, nullptr);
    EXPECT_DOUBLE_EQ(line->GetWidth(), 40.0);
    EXPECT_EQ(line->m_nPosition, SinglelinePosition::kLeft);

    const auto second = folder.Path() / "Again.dav";
    ASSERT_TRUE(reader.WriteDavFile(second));
    // The objects read write the same records; only the fill's direction line, which the fill clips to its
    // outline, may move by a unit. The stop left nothing but a second needle-up record, which reading drops.
    const CondensedList written = ReadDavBytes(ReadFileBytes(first));
    std::vector<const CEmbData*> before;
    const auto isNeedleUp = [](const CEmbData& r) { return r.Byte(0) == 0x87 && r.Byte(1) == 9; };
    // Keeps the first record of a row of needle-up records and drops those directly after it, so
    // that this list has the length of the one written the second time. The pointers belong to
    // written, which must stay alive as long as before is used.
    for (const auto& record : written)
        if (before.empty() || !isNeedleUp(*record) || !isNeedleUp(*before.back()))
            before.push_back(record.get());
    const CondensedList after = ReadDavBytes(ReadFileBytes(second));
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t i = 0; i < before.size(); ++i) {
        SCOPED_TRACE(i);
        const CEmbData& a = *before[i];
        const CEmbData& b = *after[i];
        // The mask keeps the top bit and the low three bits of the lead byte, so 0x81 and 0xA1
        // both give 0x81. Records that give 0x86 or 0x87 must agree byte for byte. The others are
        // taken as points and may differ slightly in position.
        const int lead = a.Byte(0) & 0x87;
        EXPECT_EQ(b.Byte(0), a.Byte(0));
        if (lead == 0x86 || lead == 0x87) {
            EXPECT_EQ(b.GetBytes(), a.GetBytes());
            continue;
        }
        const IntPoint p = static_cast<const CCondensedPoint&>(a).GetPoint();
        const IntPoint q = static_cast<const CCondensedPoint&>(b).GetPoint();
        // The limit is on both offsets together: (3, 4) may return as (4, 4), but not as (4, 5),
        // whose offsets add up to 2.
        EXPECT_LE(std::abs(p.x - q.x) + std::abs(p.y - q.y), 1);
    }

    // The picture goes to the test framework's temporary folder and not to the scratch folder, and
    // its path is printed so that it can be looked at.
    const auto picture = std::filesystem::path(::testing::TempDir()) / "condensed-read-back.png";
    ASSERT_TRUE(reader.SaveDesignImage(picture));
    std::printf("picture: %s\n", picture.c_str());
}

/// Writes condensed records as a ".dav" file, as another program may have made it.
void WriteRecords(const std::filesystem::path& path, std::initializer_list<CCondensedPoint> records)
{
    // The file is the encoded records end to end, with nothing before or after them.
    std::vector<std::uint8_t> bytes;
    for (const CCondensedPoint& record : records) {
        const DavRecordBytes encoded = EncodeRecord(record);
        bytes.insert(bytes.end(), encoded.begin(), encoded.end());
    }
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // when the function returns.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

CCondensedPoint At(int code, int x, int y)
{
    return CCondensedPoint(code, IntPoint{x, y});
}

// Packs the function number into the high byte of the record's first value and b2 into the low
// byte: Function(17, 1) gives 0x1101 and Function(10) gives 0x0A00.
CCondensedPoint Function(int function, int b2 = 0)
{
    return CCondensedPoint(static_cast<char>(0x87), static_cast<std::int16_t>((function << 8) | b2), 0);
}

TEST(CondensedFile, SymbolsPatternsAndOneSidedCurvesBecomeObjects)
{
    RegisterDocumentFixtures();
    ScratchFolder folder("symbols");
    const auto path = folder.Path() / "Symbols.dav";
    // A stored symbol (an L-shaped walk) placed at (500, 500) pointing up; a column whose curve point lies on
    // one rail; a custom pattern that the last walk takes as its decoration.
    WriteRecords(path,
        {Function(16, 0), At(0x81, 0, 0), At(0x81, 100, 0), Function(10), At(0x81, 0, 0), At(0x81, 100, 0),
            At(0x81, 100, 50), At(0x84, 100, 50), Function(17, 0), Function(10), At(0x81, 500, 500), At(0x84, 500, 600),
            Function(9), Function(17, 1), Function(10), At(0x81, 0, 1000), At(0x82, 0, 1060), At(0x83, 100, 970),
            At(0x82, 200, 1000), At(0x82, 200, 1060), Function(9), Function(22, 0), At(0x81, 100, 100),
            At(0x81, 110, 110), At(0x81, 120, 100), At(0x83, 130, 100), Function(21, 1), Function(12), At(0x81, 0, 0),
            At(0x81, 300, 0), At(0x81, 300, 300)});
    COru4Doc reader;
    ASSERT_TRUE(reader.ImportFile(path));
    ASSERT_EQ(reader.GetDesignCount(), 1);
    const CDesign& read = *reader.GetDesign(0);
    // Only three objects come out: the stored symbol and the custom pattern are definitions and
    // add none of their own.
    ASSERT_EQ(KindsOf(read),
        (std::vector<int>{ObjectTypeCode::kWalk, ObjectTypeCode::kColumnMatched, ObjectTypeCode::kWalk}));

    // The symbol's walk, turned a quarter round about its origin and moved to the anchor.
    const std::vector<std::vector<CPoint2D>> placed = {{{500, 500}, {500, 600}, {450, 600}}};
    // The quarter turn takes (x, y) to (-y, x). The stored corner (100, 50) becomes (-50, 100),
    // and adding the anchor (500, 500) gives (450, 600).
    EXPECT_EQ(OutlinesOf(*read.GetChild(0)), placed);

    COutlines& column = *read.GetChild(1);
    // The file gives each rail its two end points and a single curve point, (100, 970), for both.
    // Three points on either rail show that the missing partner was made.
    ASSERT_EQ(column.Rail1Points().size(), 3u);
    ASSERT_EQ(column.Rail2Points().size(), 3u);
    EXPECT_EQ(column.Rail1Points()[1]->GetType(), PointKind::Curve);
    EXPECT_EQ(column.Rail2Points()[1]->GetType(), PointKind::Curve) << "the curve is repaired onto both rails";

    auto& walk = dynamic_cast<CWalk&>(*read.GetChild(2));
    EXPECT_EQ(walk.GetWalkType(), WalkKind::kDecorative);
    EXPECT_EQ(OutlinesOf(walk), (std::vector<std::vector<CPoint2D>>{{{0, 0}, {300, 0}, {300, 300}}}));
}

// Adds up the straight pieces between neighbouring points. No closing side is added, so a ring
// counts in full only when its last point repeats its first. A path of one point or none has
// length 0.
double PathLength(const DigitizePtArray& path)
{
    double length = 0;
    for (std::size_t k = 1; k < path.size(); ++k)
        length += path[k].GetPoint().Distance(path[k - 1].GetPoint());
    return length;
}

// Gives the shortest distance from the point to the path, taken piece by piece. It starts with the
// distance to the first point, so a path of one point also has an answer, but the path must not be
// empty. The foot point that the call asks for is not used here.
double DistanceToPath(const CPoint2D& at, const DigitizePtArray& path)
{
    double nearest = at.Distance(path.front().GetPoint());
    for (std::size_t k = 1; k < path.size(); ++k) {
        CPoint2D foot;
        nearest = std::min(nearest, PointToSegmentDistance(path[k - 1].GetPoint(), path[k].GetPoint(), at, foot));
    }
    return nearest;
}

TEST(CondensedFile, ClosedRunsAndLinesComeBackWithTheirCurvesSewingTheirWayBackToTheStart)
{
    RegisterDocumentFixtures();
    ScratchFolder folder("closed");
    const CPrjDefaults defaults;
    const CColorInfo red = Thread(0x0000C0, 0);
    // Shapes that close without repeating their first point: a square of corners, a circle of arcs and an ellipse
    // of Bezier curves whose handles stand in the list.
    CVectorFill square(&defaults);
    ASSERT_TRUE(CCustom::MakeRectangle(square, 0, 300, 300, 0));
    CVectorFill circle(&defaults);
    ASSERT_TRUE(CCustom::MakeCircle(circle, 700, 150, 850, 150));
    CVectorFill ellipse(&defaults);
    ASSERT_TRUE(CCustom::MakeEllipse(ellipse, 1000, 300, 1500, 0));
    auto design = std::make_unique<CDesign>(0);
    // The order matters further down: the three walks come first and the square before the other
    // shapes, so child 0 is the square as a walk.
    for (const int kind : {ObjectTypeCode::kWalk, ObjectTypeCode::kSingleLineColumn})
        for (CVectorFill* shape : {&square, &circle, &ellipse}) {
            std::vector<std::unique_ptr<COutlines>> made;
            ASSERT_EQ(ConvertOutlineObject(*shape, &defaults, kind, made, 2, 1), 1);
            ASSERT_EQ(made.size(), 1u);
            // Without this check a shape converted to an open path could pass the comparison below
            // and show nothing about closed ones.
            ASSERT_TRUE(made.front()->IsClosed());
            design->AddChild(std::unique_ptr<COutlines>(&Finished(*made.front().release(), red)));
        }
    COru4Doc source;
    source.InsertDesign(false, std::move(design));
    const auto path = folder.Path() / "Closed.dav";
    ASSERT_TRUE(source.WriteDavFile(path));

    COru4Doc reader;
    ASSERT_TRUE(reader.ImportFile(path));
    const CDesign& original = *source.GetDesign(0);
    const CDesign& read = *reader.GetDesign(0);
    ASSERT_EQ(KindsOf(read), KindsOf(original));
    for (int i = 0; i < original.GetChildCount(); ++i) {
        // What is read follows the whole path, closing side included, and nothing beside it.
        const DigitizePtArray& before = original.GetChild(i)->OutlinePoints(0);
        // The two measures complete each other. Points that lie near the old path do not show that
        // the whole path came back: a square of side 300 without its closing side would still have
        // them. Its length would then be 900 and not 1200, far beyond the 24 that the two percent
        // allow.
        const DigitizePtArray& after = read.GetChild(i)->OutlinePoints(0);
        ASSERT_GT(after.size(), 2u) << i;
        for (const DigitizePt& point : after)
            EXPECT_LE(DistanceToPath(point.GetPoint(), before), 1.5) << i;
        EXPECT_NEAR(PathLength(after), PathLength(before), 0.02 * PathLength(before)) << i;
    }
    const StitchArray& walk = read.GetChild(0)->Stitches();
    EXPECT_EQ(walk.back().GetPoint2D(), walk.front().GetPoint2D()) << "the run sews back to its start";
}

TEST(CondensedFile, AFillWhoseOutlineHoldsItsBezierHandlesComesBackAlongItsCurves)
{
    RegisterDocumentFixtures();
    ScratchFolder folder("curved");
    const CPrjDefaults defaults;
    CVectorFill ellipse(&defaults);
    ASSERT_TRUE(CCustom::MakeEllipse(ellipse, 0, 300, 500, 0));
    std::vector<std::unique_ptr<COutlines>> made;
    ASSERT_EQ(ConvertOutlineObject(ellipse, &defaults, ConversionTarget::kOutlineGroup, made, 2, 1), 1);
    ASSERT_EQ(made.size(), 1u);
    auto design = std::make_unique<CDesign>(0);
    design->AddChild(std::unique_ptr<COutlines>(&Finished(*made.front().release(), Thread(0x0000C0, 0))));
    COru4Doc source;
    source.InsertDesign(false, std::move(design));
    const auto path = folder.Path() / "Curved.dav";
    ASSERT_TRUE(source.WriteDavFile(path));

    COru4Doc reader;
    ASSERT_TRUE(reader.ImportFile(path));
    // The group is reached as a CDesign because its outlines are its children. A failed cast gives
    // null, which the check below catches before either pointer is used.
    auto* before = dynamic_cast<CDesign*>(source.GetDesign(0)->GetChild(0));
    ASSERT_EQ(KindsOf(*reader.GetDesign(0)), KindsOf(*source.GetDesign(0)));
    auto* after = dynamic_cast<CDesign*>(reader.GetDesign(0)->GetChild(0));
    ASSERT_TRUE(before && after);
    ASSERT_EQ(after->GetChildCount(), 1);
    const DigitizePtArray& outline = before->GetChild(0)->OutlinePoints(1);
    const DigitizePtArray& read = after->GetChild(0)->OutlinePoints(1);
    // A handful of points could lie on the ellipse while the path between them cuts across it. The
    // number of points and the length are therefore checked as well as the distance.
    ASSERT_GT(read.size(), 8u);
    for (const DigitizePt& point : read)
        EXPECT_LE(DistanceToPath(point.GetPoint(), outline), 1.5);
    EXPECT_NEAR(PathLength(read), PathLength(outline), 0.02 * PathLength(outline));
}

TEST(CondensedFile, ADamagedFileChangesNothing)
{
    RegisterDocumentFixtures();
    ScratchFolder folder("damaged");
    COru4Doc source;
    source.InsertDesign(false, DesignOfOutlines());
    const auto whole = folder.Path() / "Whole.dav";
    ASSERT_TRUE(source.WriteDavFile(whole));
    const std::vector<std::uint8_t> bytes = ReadFileBytes(whole);
    // Cut inside a column whose curve point lies on one rail: the reader needs the record after the cut.
    std::vector<std::uint8_t> curve;
    // The lead bytes run as for the column in the symbols test, 0x81, 0x82, 0x83, 0x82, but the
    // closing 0x82 record is left out.
    for (const CCondensedPoint& record : {CCondensedPoint(static_cast<char>(0x87), 10 << 8, 0),
             CCondensedPoint(0x81, IntPoint{0, 0}), CCondensedPoint(0x82, IntPoint{0, 60}),
             CCondensedPoint(0x83, IntPoint{100, -30}), CCondensedPoint(0x82, IntPoint{200, 0})}) {
        const DavRecordBytes encoded = EncodeRecord(record);
        curve.insert(curve.end(), encoded.begin(), encoded.end());
    }
    struct Case {
        const char* name;
        std::vector<std::uint8_t> content;
    };
    const Case cases[] = {{"Empty.dav", {}}, {"Short.dav", {0x81, 0, 0}},
        {"Functions.dav", {0x87, 77, 1, 2, 3, 0x87, 99, 0, 0, 0}}, {"CutRepair.dav", curve}};
    COru4Doc document;
    document.InsertDesign(false, DesignOfEveryKind());
    // Clears the flag after the design is inserted, so that IsModified at the end speaks only of
    // the imports.
    document.SetModifiedFlag(false);
    // Taken once for the whole loop: the cases share one document, so a change left behind by one
    // file would also show in the cases after it.
    const auto before = Snapshot(document);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto path = folder.Path() / c.name;
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(c.content.data()), static_cast<std::streamsize>(c.content.size()));
        EXPECT_FALSE(document.ImportFile(path));
        EXPECT_EQ(Snapshot(document), before);
    }
    EXPECT_FALSE(document.CanUndo());
    EXPECT_FALSE(document.IsModified());
    EXPECT_GT(bytes.size(), 100u);
}

} // namespace
} // namespace corvantia::testing
