/*
 * Feeds hand-made paths into the converter's list and checks the objects built from them, with no
 * SVG text involved. A path may carry a record, a string of hex digits that names the object type
 * to build. The first test covers the decoding of records alone; the others show how a record
 * changes the result, since plain artwork is tidied and recorded objects keep their points.
 */
#include "artwork/vector/ObjectRecord.h"
#include "artwork/vector/VectorConversion.h"
#include "objects/core/ObjectTypes.h"
#include "objects/fills/OutlineGroup.h"
#include "objects/vectors/VectorLine.h"
#include "stitches/points/PointKinds.h"
#include "styles/PrjDefaults.h"

#include <gtest/gtest.h>

namespace corvantia {
namespace {

// Each point gets the same kind and no handles. A fill's first point is then marked as the start
// of its outline, so a fill needs at least one point.
std::unique_ptr<ImportedPath> Path(ImportedPath::Kind kind, std::initializer_list<CPoint2D> points, short kind2 = 2)
{
    auto path = std::make_unique<ImportedPath>();
    path->kind = kind;
    for (const CPoint2D& p : points)
        path->points.push_back({p, kind2, {}, {}});
    if (kind == ImportedPath::Kind::Fill)
        path->points.front().kind = PointKind::OutlineStart;
    return path;
}

// Building empties the converter's list, so a second call on the same converter needs new paths.
std::vector<std::unique_ptr<COutlines>> Built(CVectorConversion& conversion)
{
    CPrjDefaults defaults;
    std::vector<std::unique_ptr<COutlines>> output;
    conversion.BuildVectorObjects(output, 1.0, 0.0, 0.0, nullptr, defaults);
    return output;
}

TEST(ObjectRecord, EveryKindNamesItsObjectType)
{
    // Several kinds may share a type, as 2 and 3 do, while 17 and 18 stand for themselves. 0 and
    // 20 lie just outside the range and give -1.
    const std::pair<int, int> kinds[] = {{2, ObjectTypeCode::kWalk}, {3, ObjectTypeCode::kWalk},
        {4, ObjectTypeCode::kColumnMatched}, {5, ObjectTypeCode::kColumnFree}, {6, ObjectTypeCode::kSingleLineColumn},
        {7, ObjectTypeCode::kComplexFill}, {16, ObjectTypeCode::kComplexFill}, {8, ObjectTypeCode::kManual},
        {9, ObjectTypeCode::kExpandedStitches}, {10, ObjectTypeCode::kLettering}, {11, ObjectTypeCode::kApplique},
        {12, ObjectTypeCode::kCrossStitchWalk}, {13, ObjectTypeCode::kVectorFill}, {14, ObjectTypeCode::kVectorLine},
        {15, ObjectTypeCode::kVectorLettering}, {17, 17}, {18, 18}, {19, ObjectTypeCode::kComplexFillOutline}, {0, -1},
        {20, -1}};
    for (const auto& [kind, type] : kinds) {
        SCOPED_TRACE(kind);
        EXPECT_EQ(IllustratorTypeFromKind(kind), type);
        // Room for 26 digits and the terminating zero.
        char record[27];
        // The kind is written as two hex digits after the first eight, so 10 becomes "0A" and 16
        // becomes "10".
        std::snprintf(record, sizeof record, "0000002A%02X000003E8010205FF", kind);
        int decoded = 0;
        EXPECT_EQ(DecodeObjectRecord(record, decoded), 5);
        EXPECT_EQ(decoded, type);
    }
    // A short record is read only as far as it goes.
    int type = 0;
    // The kind is still within this record and is decoded, although the result is 0; the next one
    // ends before its kind and sets the type to -1.
    EXPECT_EQ(DecodeObjectRecord("0000002A04", type), 0);
    EXPECT_EQ(type, ObjectTypeCode::kColumnMatched);
    EXPECT_EQ(DecodeObjectRecord("00", type), 0);
    EXPECT_EQ(type, -1);
}

TEST(VectorBuild, ColoursFollowWhatThePathHas)
{
    CVectorConversion conversion;
    auto bare = Path(ImportedPath::Kind::Fill, {{0, 0}, {100, 0}, {100, 100}});
    auto outlined = Path(ImportedPath::Kind::Fill, {{0, 0}, {100, 0}, {100, 100}});
    outlined->lineColor = 0x00FF00;
    conversion.Paths().push_back(std::move(bare));
    conversion.Paths().push_back(std::move(outlined));
    const auto output = Built(conversion);
    ASSERT_EQ(output.size(), 2u);
    // Neither path sets a fill colour: the first has no colour to fall back on, while the second
    // takes that of its line.
    EXPECT_EQ(output[0]->GetColorInfoCopy().m_nColor, -1);
    EXPECT_EQ(output[1]->GetColorInfoCopy().m_nColor, 0x00FF00);
    EXPECT_TRUE(conversion.Paths().empty());
}

TEST(VectorBuild, PlainArtworkIsTidiedAndRecordsKeepTheirPoints)
{
    for (const bool withRecord : {false, true}) {
        SCOPED_TRACE(withRecord);
        CVectorConversion conversion;
        auto line = Path(ImportedPath::Kind::Line, {{0, 0}, {10, 0}, {20, 0}, {30, 0}, {40, 0}});
        line->lineColor = 0;
        // The kind in this record is 0E, or 14, a vector line, so both runs build a line and
        // differ only in the tidying.
        if (withRecord)
            line->record = "0000002A0E000003E8";
        conversion.Paths().push_back(std::move(line));
        const auto output = Built(conversion);
        ASSERT_EQ(output.size(), 1u);
        // Five points in a row shrink to the two ends, unless the record keeps them all.
        EXPECT_EQ(output[0]->MainPoints().size(), withRecord ? 5u : 2u);
    }
}

TEST(VectorBuild, SideSeparatorsStayOnlyInColumns)
{
    // Kind 04 is a matched column, which keeps the separator as it is; in the other run the middle
    // point turns into a corner.
    for (const auto& [record, kind] : {std::pair{"", static_cast<int>(PointKind::Corner)},
             std::pair{"0000002A04000003E8", static_cast<int>(PointKind::LegacyNode10)}}) {
        SCOPED_TRACE(record);
        CVectorConversion conversion;
        auto line = Path(ImportedPath::Kind::Line, {{0, 0}, {10, 5}, {20, 0}}, PointKind::LegacyNode10);
        line->lineColor = 0;
        line->record = record;
        conversion.Paths().push_back(std::move(line));
        const auto output = Built(conversion);
        ASSERT_EQ(output.size(), 1u);
        EXPECT_EQ(output[0]->MainPoints()[1]->GetType(), kind);
    }
}

TEST(VectorBuild, DegeneratePathsAreDropped)
{
    CVectorConversion conversion;
    conversion.Paths().push_back(Path(ImportedPath::Kind::Line, {{5, 5}}));
    // Three points in one place have no extent, so they count for no more than the single point
    // above.
    conversion.Paths().push_back(Path(ImportedPath::Kind::Line, {{5, 5}, {5, 5}, {5, 5}}));
    EXPECT_TRUE(Built(conversion).empty());
}

} // namespace
} // namespace corvantia
