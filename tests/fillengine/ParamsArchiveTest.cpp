/*
 * Checks that parameter sets survive a trip through an archive, byte for byte and field by field.
 * Store runs a Serialize call into a memory file and hands back the bytes; Load runs the same kind
 * of call over such bytes. ScrambledSet supplies a set filled with values that can be told apart,
 * so a stored size, a reloaded field and a second store can be held against known numbers. Other
 * cases write first-version records by hand, cut a record short, or take the custom density curve
 * through its presets before storing it.
 */
#include "fillengine/params/CustDensParams.h"
#include "fillengine/params/StitchParams.h"
#include "platform/serial/Archive.h"
#include "platform/serial/File.h"

#include <gtest/gtest.h>

#include <functional>

namespace corvantia {
namespace {

// Record sizes in bytes: header words, stitch line, fill with its line, underlay, pull compensation, filter,
// and one automatic underlay band (its width limit and two underlays).
constexpr std::size_t kHeader = 20;
constexpr std::size_t kLine = 116;
constexpr std::size_t kFill = 208 + kLine;
constexpr std::size_t kUnderlay = 60;
constexpr std::size_t kPull = 64;
constexpr std::size_t kFilter = 20;
// A band is 8 + 2 * 60 = 128 bytes, so the four in a whole set take 512.
constexpr std::size_t kBand = 8 + 2 * kUnderlay;

std::vector<std::uint8_t> Store(const std::function<void(CArchive&)>& serialize)
{
    CMemFile file;
    {
        // The inner scope ends the archive before Detach takes the buffer. Closing has to come
        // first, so that output still waiting in the archive reaches the file.
        CArchive ar(&file, CArchive::store);
        serialize(ar);
        ar.Close();
    }
    return file.Detach();
}

// Takes its own copy of the bytes and moves it into the file, so a caller can still compare its
// vector afterwards. An exception raised by serialize leaves through here, which the truncation
// test relies on.
void Load(std::vector<std::uint8_t> bytes, const std::function<void(CArchive&)>& serialize)
{
    CMemFile file(std::move(bytes));
    CArchive ar(&file, CArchive::load);
    serialize(ar);
}

/// Gives every stored field of a fill a value of its own, so that a misplaced field shows.
void Scramble(CSGFillParams& f, double base)
{
    f.Type = int(base) + 1;
    f.RandomFill = int(base) + 2;
    f.RandomFillType = int(base) + 3;
    f.RandomFillFactor = base + 0.25;
    f.MinLineStitchLength = base + 0.5;
    f.PartLineAngle = base + 0.75;
    f.NumPartLine = int(base) + 4;
    f.StLength = base + 1.25;
    // The last byte wraps modulo 256: bases 100 and 200 fit, while 300 becomes 44.
    f.PartitionSequence = {7, 6, 5, 4, 3, 2, 1, std::uint8_t(base)};
    f.BeanThickness = int(base) + 5;
    f.Retrace = int(base) + 6;
    f.RetraceOffset = base + 1.5;
    f.CurveCompensation = int(base) + 7;
    f.LineOptionA = int(base) + 8;
    f.SatinValue = base + 1.75;
    f.LineValueA = base + 2.25;
    f.RandomEdge = int(base) + 9;
    f.RandomEdgeWidth = base + 2.5;
    f.RandomEdgeType = int(base) + 10;
    f.StitchType = int(base) + 11;
    f.ShortStitch = int(base) + 12;
    f.AutoDensity = int(base) + 13;
    // Entry 11 for base 300 is 300 + 10 + 11 = 321, the number the round-trip test looks for.
    for (int i = 0; i < CSGFillParams::kAutoDensityEntries; ++i)
        f.AutoDensityTable[i] = base + 10 + i;
    f.FillOptionA = int(base) + 14;
    f.Density = base + 2.75;
    f.AllowInteriorEntryExit = int(base) + 15;
    f.Trapunto = int(base) + 16;
    f.TraceTrapuntoBorder = int(base) + 17;
    f.NumOverlapLines = int(base) + 18;
    f.TravelLength = base + 3.25;
    f.ShortStitchScale = base + 3.5;
    f.ShortStitchThreshold = base + 3.75;
    f.FillOptionC = int(base) + 19;
    f.AutoStitchDirection = int(base) + 20;
    f.SpliceOverlap = base + 4.25;
    f.FillOptionB = int(base) + 21;
    f.DecorativeStitchMode = int(base) + 22;
    f.ShortStitchWidthThreshold = base + 4.5;
    f.StitchAngle = base + 4.75;
    f.SingleDirectionObject = int(base) + 23;
    // The archive does not hold this field or the two line options set below it. Their non-default
    // values let a test see that a reload leaves the defaults in place.
    f.MedianWidth = base + 5.25;
    f.LineOptionB = 1;
    f.LineOptionC = 1;
}

// Offsets stay below 5, so bases that lie 10 apart, as in ScrambledSet, never give two underlays a
// value in common.
void Scramble(CSGUnderlayParams& u, double base)
{
    u.Type = int(base);
    u.WidthType = int(base) + 1;
    u.WidthTypeEdgeWalk = int(base) + 2;
    u.WidthPct = base + 0.5;
    u.BorderMargin = base + 1.5;
    u.StLength = base + 2.5;
    u.Density = base + 3.5;
    u.Angle = base + 4.5;
    u.UnderlayOption = int(base) + 3;
}

CSGStitchParams ScrambledSet()
{
    CSGStitchParams p;
    p.ParamsHeader = 9;
    p.AutoStitchType = 1;
    p.AutoStitchTypeThreshold = 61.5;
    p.AutoUnderlay = 1;
    Scramble(p.MainFill, 100);
    Scramble(p.AutoFill1, 200);
    Scramble(p.AutoFill2, 300);
    // Copies only the line part of the fill. Type is set after the copy, so that 77 tells the
    // stitch line from that fill, whose own Type is 301.
    static_cast<CSGStitchLineParams&>(p.StitchLine) = static_cast<const CSGStitchLineParams&>(p.AutoFill2);
    p.StitchLine.Type = 77;
    Scramble(p.PrimaryUnderlay, 400);
    Scramble(p.SecondaryUnderlay, 410);
    for (int k = 0; k < CSGStitchParams::kWidthBands; ++k) {
        p.WidthVal[k] = 1.5 + k;
        // Band 3 gets the bases 530 and 630, so its secondary angle is 630 + 4.5 = 634.5.
        Scramble(p.AutoPrimaryUnderlays[k], 500 + 10 * k);
        Scramble(p.AutoSecondaryUnderlays[k], 600 + 10 * k);
    }
    p.PullCompensation = {101, 102, 103, 104, 105, 0, 107, 108, 1, 21, 111};
    p.StitchFilter = {1.5, 40.5};
    return p;
}

TEST(ParamsArchive, WholeSetRoundTripsEveryStoredField)
{
    CSGStitchParams stored = ScrambledSet();
    const auto bytes = Store([&](CArchive& ar) { stored.Serialize(ar, kStitchParamsAll); });
    // The sum is 20 + 116 + 3 * 324 + 2 * 60 + 64 + 4 * 128 + 20 = 1824 bytes.
    EXPECT_EQ(bytes.size(), kHeader + kLine + 3 * kFill + 2 * kUnderlay + kPull + 4 * kBand + kFilter);

    CSGStitchParams loaded;
    Load(bytes, [&](CArchive& ar) { loaded.Serialize(ar, kStitchParamsAll); });
    // Storing the loaded set again compares all stored fields at once: one that the load skipped
    // or put elsewhere would change the bytes. A swap made alike in both directions would not
    // show, hence the named fields below.
    EXPECT_EQ(Store([&](CArchive& ar) { loaded.Serialize(ar, kStitchParamsAll); }), bytes);
    EXPECT_EQ(loaded.MainFill.FillOptionC, 119);
    EXPECT_EQ(loaded.AutoFill2.AutoDensityTable[11], 321);
    EXPECT_EQ(loaded.AutoSecondaryUnderlays[3].Angle, 634.5);
    EXPECT_EQ(loaded.PullCompensation.MaxColWidth, 108);
    // What the archive leaves out keeps its default.
    EXPECT_EQ(loaded.MainFill.MedianWidth, 0.0);
    EXPECT_EQ(loaded.MainFill.LineOptionB, 0);
    EXPECT_EQ(loaded.AutoFill1.LineOptionC, 0);
    EXPECT_EQ(loaded.PullCompensation.SmallColumnPullComp, 0);
    EXPECT_EQ(loaded.PullCompensation.SmallColumnPullScale, 110.0);
}

TEST(ParamsArchive, PartsHoldTheirOwnRecords)
{
    const CSGStitchParams stored = ScrambledSet();
    CSGStitchParams copy = stored;
    const auto line = Store([&](CArchive& ar) { copy.Serialize(ar, kStitchParamsLine); });
    const auto fill = Store([&](CArchive& ar) { copy.Serialize(ar, kStitchParamsFill); });
    // The line part is 804 bytes: it has no underlay, pull compensation or band, but it does carry
    // both automatic fills. The fill part comes to 1708.
    EXPECT_EQ(line.size(), kHeader + kLine + kFilter + 2 * kFill);
    EXPECT_EQ(fill.size(), kHeader + kFill + 2 * kUnderlay + kPull + 4 * kBand + kFilter + 2 * kFill);
    CSGStitchParams loaded;
    Load(line, [&](CArchive& ar) { loaded.Serialize(ar, kStitchParamsLine); });
    EXPECT_EQ(loaded.StitchLine.Type, 77);
    // The main fill is not in the line part, so it keeps its default stitch type although the
    // stored set had 111 there.
    EXPECT_EQ(loaded.MainFill.StitchType, CSGFillParams::kFill);
    EXPECT_EQ(loaded.AutoFill1.Density, 202.75);
}

TEST(ParamsArchive, FirstVersionsLoadWhatTheyHeld)
{
    CSGFillParams fill;
    // Version 1 has no place for this field or the next, so the values set here must still be
    // there after the load.
    fill.StitchAngle = 33.0;
    fill.FillOptionB = 5;
    const auto bytes = Store([&](CArchive& ar) {
        // The casts fix the width of each item, since the stream operator writes as many bytes as
        // the type of its argument has. The leading 1 is the record's version.
        ar << std::uint32_t(1) << std::int32_t(0) << std::int32_t(1) << std::int32_t(0);
        for (int i = 0; i < CSGFillParams::kAutoDensityEntries; ++i)
            ar << double(i);
        ar << std::int32_t(2) << 3.5 << std::int32_t(0) << std::int32_t(1) << std::int32_t(0);
        ar << 12.5 << std::int32_t(1); // the stitch line's satin value and alternation
        // The load has to read past the 9.9, or the 140.0 behind it would not arrive as the short
        // stitch scale.
        ar << std::int32_t(4) << 22.0 << 9.9; // overlap lines, travel length, and a value since dropped
        ar << 140.0 << 60.0;
        // A second version number opens the nested line record, whose first integer, 105, ends up
        // as the fill's Type.
        ar << std::uint32_t(1) << std::int32_t(105) << std::int32_t(0) << std::int32_t(0) << 0.0 << 8.0 << 45.0
           << std::int32_t(3) << 55.0;
        for (int i = 0; i < 8; ++i)
            ar << std::uint8_t(i);
        ar << std::int32_t(5) << std::int32_t(0) << 0.0 << std::int32_t(0);
    });
    Load(bytes, [&](CArchive& ar) { fill.Serialize(ar); });
    EXPECT_EQ(fill.SatinValue, 12.5);
    EXPECT_EQ(fill.LineOptionA, 1);
    EXPECT_EQ(fill.TravelLength, 22.0);
    EXPECT_EQ(fill.ShortStitchScale, 140.0);
    EXPECT_EQ(fill.StitchAngle, 33.0);
    EXPECT_EQ(fill.FillOptionB, 5);
    EXPECT_EQ(fill.Type, 105);
    EXPECT_EQ(fill.BeanThickness, 5);

    CSGUnderlayParams underlay;
    // Underlays follow the same rule: version 1 does not hold the option, so it keeps its 6.
    underlay.UnderlayOption = 6;
    Load(Store([](CArchive& ar) {
        ar << std::uint32_t(1) << std::int32_t(2) << 1.0 << 2.0 << std::int32_t(1) << 3.0 << 4.0 << 5.0;
    }),
        [&](CArchive& ar) { underlay.Serialize(ar); });
    EXPECT_EQ(underlay.Type, 2);
    EXPECT_EQ(underlay.Angle, 5.0);
    EXPECT_EQ(underlay.UnderlayOption, 6);
    EXPECT_EQ(underlay.WidthTypeEdgeWalk, 1);
}

TEST(ParamsArchive, TruncatedRecordsRaiseAndKeepWhatWasRead)
{
    CSGStitchParams stored = ScrambledSet();
    auto bytes = Store([&](CArchive& ar) { stored.Serialize(ar, kStitchParamsAll); });
    // 64 bytes cover the 20-byte header and 44 bytes of the stitch line. That is enough for its
    // Type but ends before the main fill, whose density therefore still has its default of 4.0
    // when the exception arrives.
    bytes.resize(24 + 40);
    CSGStitchParams loaded;
    EXPECT_THROW(Load(bytes, [&](CArchive& ar) { loaded.Serialize(ar, kStitchParamsAll); }), CArchiveException);
    EXPECT_EQ(loaded.StitchLine.Type, 77);
    EXPECT_EQ(loaded.MainFill.Density, 4.0);
}

TEST(CustomDensity, ProfilesRoundTripAndPresetsSample)
{
    CSGCustDensParams params;
    params.VerifyInitialized();
    // The reference is read again after later VerifyInitialized calls, so those must refill the
    // same curve object and not replace it.
    const auto& data = params.Curve->Data();
    EXPECT_EQ(data.stamp, 1);
    ASSERT_EQ(data.splinePoints.size(), 2u);
    EXPECT_EQ(data.splinePoints[0], CPoint2D(0, 1));
    EXPECT_EQ(data.splinePoints[1], CPoint2D(100, 100));

    // Reversing takes the stamp from 1 to 21, and the curve now starts at 100 where it started at
    // 1.
    params.CustomDensityReverse = 1;
    params.VerifyInitialized();
    EXPECT_EQ(data.stamp, 21);
    EXPECT_EQ(data.nodes[0].y, 100);
    params.CustomDensityType = CSGCustDensParams::kExponential;
    params.VerifyInitialized();
    EXPECT_EQ(data.nodes[1].x, 30);
    params.CustomDensityType = CSGCustDensParams::kConvex;
    params.CustomDensityReverse = 0;
    params.VerifyInitialized();
    EXPECT_EQ(data.splinePoints.size(), 101u);

    params.CustomDensityMin = 3.5;
    // Set by hand so that the archive has values to carry. The archive keeps them, while copying
    // the parameters, as done further down, leaves them behind.
    params.Curve->Data().values = {1.0, 2.0};
    const auto bytes = Store([&](CArchive& ar) { params.Serialize(ar); });
    CSGCustDensParams loaded;
    Load(bytes, [&](CArchive& ar) { loaded.Serialize(ar); });
    EXPECT_TRUE(*loaded.Curve == *params.Curve);
    EXPECT_EQ(loaded.Curve->Data().splinePoints, data.splinePoints);
    EXPECT_EQ(loaded.Curve->Data().values.size(), 2u);
    EXPECT_EQ(loaded.CustomDensityMin, 3.5);
    EXPECT_EQ(Store([&](CArchive& ar) { loaded.Serialize(ar); }), bytes);

    const CSGCustDensParams copy = params;
    // A copy owns a curve of its own, so a change to one set's curve does not reach the other.
    EXPECT_NE(copy.Curve.get(), params.Curve.get());
    EXPECT_TRUE(copy.Curve->Data().values.empty());

    CSGCustDensParams flat;
    // With equal minimum and maximum there is no range to place a sample in, and each one is
    // expected at 50. The size check after the loop matters, as the loop would also pass with no
    // points at all.
    flat.CustomDensityMin = flat.CustomDensityMax = 6.0;
    flat.ReverseForBlend();
    for (const CPoint2D& p : flat.Curve->Data().splinePoints)
        EXPECT_EQ(p.y, 50.0);
    EXPECT_EQ(flat.Curve->Data().splinePoints.size(), 100u);
}

} // namespace
} // namespace corvantia
