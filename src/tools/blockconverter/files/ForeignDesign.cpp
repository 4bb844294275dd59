// Object design files turned into blocks: each object record becomes one block with the object's parameters and
// point lists, each single-stitch record a function block, and every block takes its stitches from the companion
// stitch file.

#include "tools/blockconverter/design/RefDesign.h"
#include "tools/blockconverter/files/FileHelpers.h"
#include "tools/blockconverter/files/ObjectRecordFile.h"
#include "tools/blockconverter/files/StitchFile.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <numbers>

namespace corvantia::kestrol {

namespace {

using tools::PlanePoint;

// A header scale at or below this, or one that is not a number, is replaced by 1.0 in LoadForeign.
constexpr double kSmallestScale = 1e-6;
constexpr std::size_t kNameParam = 132;
constexpr std::size_t kNameLength = 26;
// Offsets of the list counts in the object's parameter record; PairList explains how such a count
// is read.
constexpr std::size_t kOutlineCountParam = 0, kKeyCountParam = 2, kExtraCountParam = 12, kFurtherCountParam = 16;
constexpr std::size_t kListFlagsParam = 90;
constexpr std::int16_t kExtraPresent = 4;

// A second value that closes a group, recognised in the extra list only, beside kGroupEnd.
constexpr std::int16_t kExtraGroupEnd = -29992;
struct ExtraMarker {
    std::int16_t value;
    std::uint8_t marker;
};
// X values in the extra list that stand for a marker instead of a coordinate. Each value is its
// marker minus 30000, as in 28 - 30000 = -29972.
constexpr ExtraMarker kExtraMarkers[] = {{-29972, 28}, {-29970, 30}, {-29960, 40}, {-29959, 41}};

// Bits of the outline flags and of the option word.
constexpr std::uint8_t kFlagCorner = 1, kFlagShort = 2, kFlagOption100 = 0x10, kFlagByte1 = 0x40, kFlagByte2 = 0x80;
constexpr std::int16_t kOptionShort = 0x20, kOption100 = 0x100;
// No entry of kParamCopies writes this byte, so it stays 0 unless the first outline flag sets it
// to 1 or 2.
constexpr std::size_t kFillFormByte = 135;
/// The point flag of the contours that follow the outline's second group end.
constexpr std::uint8_t kAfterSecondEnd = 2;
constexpr std::int16_t kSatinStitchKind = 4, kRunStitchKind = 1;

/// One value of the object's parameter record placed in the block's stitch parameters.
enum class Form { Short, Tenth, Float, Byte, ShortNo100 };
// Here `to` is an offset in the block's stitch parameters and `from` one in the object's record.
// Tenth and Float fill four bytes at the target, the Short forms two, Byte one; a new entry must
// not overlap its neighbours.
struct ParamCopy {
    std::size_t to;
    Form form;
    std::size_t from;
};
// The targets rise, but the sources jump about, and two are used twice: 30 goes to 54 and 138, 18
// goes to 24 and 152.
constexpr ParamCopy kParamCopies[] = {{2, Form::Tenth, 4}, {6, Form::Tenth, 126}, {10, Form::Tenth, 128},
    {14, Form::Tenth, 6}, {18, Form::Short, 8}, {20, Form::Short, 10}, {22, Form::Short, 14}, {24, Form::Short, 18},
    {26, Form::Short, 20}, {28, Form::Short, 22}, {30, Form::Short, 24}, {32, Form::Short, 52}, {34, Form::Short, 54},
    {36, Form::Short, 56}, {38, Form::Short, 58}, {40, Form::Short, 64}, {42, Form::Short, 124}, {44, Form::Short, 110},
    {46, Form::Short, 112}, {48, Form::Short, 26}, {50, Form::Tenth, 28}, {54, Form::Short, 30}, {56, Form::Tenth, 32},
    {60, Form::Short, 60}, {64, Form::Short, 62}, {66, Form::Float, 66}, {70, Form::Float, 70}, {74, Form::Short, 100},
    {76, Form::Short, 102}, {78, Form::Short, 104}, {80, Form::Short, 106}, {82, Form::Short, 108},
    {84, Form::Short, 94}, {86, Form::Short, 96}, {88, Form::Short, 82}, {90, Form::Short, 80}, {92, Form::Short, 122},
    {94, Form::Short, 74}, {96, Form::Short, 76}, {98, Form::Short, 78}, {100, Form::Short, 84},
    {102, Form::Tenth, 116}, {106, Form::Short, 92}, {108, Form::Short, 98}, {110, Form::Short, 118},
    {112, Form::Short, 120}, {114, Form::Short, 130}, {116, Form::Byte, 141}, {118, Form::Short, 142},
    {120, Form::Short, 144}, {122, Form::Short, 146}, {124, Form::Byte, 148}, {125, Form::Byte, 149},
    {126, Form::Short, 150}, {128, Form::Byte, 152}, {130, Form::ShortNo100, 114}, {132, Form::Byte, 153},
    {133, Form::Byte, 154}, {134, Form::Byte, 155}, {138, Form::Short, 30}, {152, Form::Short, 18}};
constexpr std::size_t kConstantThreeAt = 140;

// Tenth turns a stored 25 into 2.5, while Float copies a value that is a float already. ShortNo100
// drops bit 0x100 from the copied word; the converter sets that option from the first outline flag
// instead.
void CopyObjectParameters(const CObjectRecordFile& file, std::int16_t objectKind, StitchParams& params)
{
    // Targets without an entry in the table must read as zero, so everything is cleared before the
    // copying starts.
    params.bytes.fill(0);
    params.SetInt16At(0, objectKind);
    for (const ParamCopy& copy : kParamCopies) {
        switch (copy.form) {
        case Form::Short:
            params.SetInt16At(copy.to, file.Param(copy.from));
            break;
        case Form::Tenth:
            params.SetFloatAt(copy.to, float(file.Param(copy.from)) / 10.0f);
            break;
        case Form::Float:
            params.SetFloatAt(copy.to, file.ParamFloat(copy.from));
            break;
        case Form::Byte:
            params.bytes[copy.to] = file.params[copy.from];
            break;
        case Form::ShortNo100:
            params.SetInt16At(copy.to, std::int16_t(file.Param(copy.from) & ~kOption100));
            break;
        }
    }
    params.SetInt16At(kConstantThreeAt, 3);
}

/// The pairs of a list read with count n: those at 0, 2, ... n, within the list.
struct PairList {
    std::span<const std::int16_t> values;
    std::int32_t count;

    // The count is the index of the last pair's x value, not a number of pairs: 0 gives one pair
    // and 4 gives three, at 0, 2 and 4. A negative count gives none, and the length of the list
    // caps the result.
    std::size_t Pairs() const
    {
        if (count < 0)
            return 0;
        return std::min(std::size_t(count) / 2 + 1, values.size() / 2);
    }
    std::int16_t X(std::size_t pair) const { return values[2 * pair]; }
    std::int16_t Y(std::size_t pair) const { return values[2 * pair + 1]; }
};

/// Calls `onGroup(first, end, afterSecondEnd)` for every non-empty group of pairs, cut where `isEnd` holds.
template <typename IsEnd, typename OnGroup> void ForEachGroup(const PairList& list, IsEnd isEnd, OnGroup onGroup)
{
    // With x values 5, 6, end, end, 7 the groups are [0, 2) and [4, 5); the empty group between
    // the two ends is skipped. End pairs themselves are never handed on.
    std::size_t start = 0;
    bool afterSecond = false, nextAfterSecond = false;
    const std::size_t pairs = list.Pairs();
    // Running one step past the last pair closes a final group that has no end value. The test for
    // p == pairs must come first, since X(p) would read behind the counted pairs there.
    for (std::size_t p = 0; p <= pairs; ++p) {
        const bool end = p == pairs || isEnd(list.X(p));
        if (!end)
            continue;
        if (p > start)
            onGroup(start, p, afterSecond);
        if (p < pairs)
            nextAfterSecond = list.X(p) == CObjectRecordFile::kOutlineGroupEnd;
        // The flag describes the end value just before a group. For A, outline end, B, plain end,
        // C, only B is reported as following the outline end.
        afterSecond = nextAfterSecond;
        start = p + 1;
    }
}

bool IsGroupEnd(std::int16_t x)
{
    return x == CObjectRecordFile::kGroupEnd;
}

bool IsOutlineEnd(std::int16_t x)
{
    return x == CObjectRecordFile::kGroupEnd || x == CObjectRecordFile::kOutlineGroupEnd;
}

std::string ObjectName(const CObjectRecordFile& file)
{
    const auto* start = reinterpret_cast<const char*>(file.params.data() + kNameParam);
    // The name need not be zero-ended within its field, so the search stops after kNameLength
    // bytes.
    return std::string(start, strnlen(start, kNameLength));
}

// Fills one block from the record the file object currently holds. It keeps references to both and
// takes the outline count when constructed, so the object must have been read before, and the file
// must not move on while Convert runs.
class ObjectConverter {
public:
    ObjectConverter(CObjectRecordFile& file, AnalysedBlock& block)
        : m_file(file), m_block(block), m_outline{file.OutlineList(), file.Param(kOutlineCountParam)}
    {
    }

    // The steps depend on their order. The parameters are copied first because the later steps
    // read and change the stitch kind and options in them. The geometry follows, and the further
    // and extra lists come last, since the further list is sorted by the final stitch kind.
    void Convert(std::uint16_t kind, std::int16_t objectKind)
    {
        m_block.SetKind(kind);
        CopyObjectParameters(m_file, objectKind, *m_block.params);
        const std::uint16_t arcForm = TakeArcForm(kind);
        // This tests the kind left after the arc form was removed. A stored run with kind 104 has
        // become 4 by now, so it ends as kind 1 with the short option set.
        if ((kind == AnalysedBlock::kColumn || kind == AnalysedBlock::kStoredArea || kind == AnalysedBlock::kStoredRun)
            && Params().StitchKind() == kSatinStitchKind) {
            Params().SetStitchKind(kRunStitchKind);
            SetOption(kOptionShort);
        }
        // The first four key values are the entry and exit points; values from index 4 on are read
        // as rungs by the area kinds.
        const auto keys = m_file.KeyPointList();
        Geometry().entryPoint = {float(keys[0]), float(keys[1])};
        Geometry().exitPoint = {float(keys[2]), float(keys[3])};
        switch (kind) {
        case AnalysedBlock::kFillArea:
            TakeContours(false);
            TakeDirectionLine();
            break;
        case AnalysedBlock::kRun:
            TakeContours(false);
            break;
        case AnalysedBlock::kColumn:
            TakeColumnRungs();
            break;
        case AnalysedBlock::kStoredArea:
            TakeContours(true);
            TakeKeyRungs();
            break;
        default:
            TakeArcPoints(arcForm);
            break;
        }
        TakeFurtherList(kind);
        TakeExtraList(kind);
    }

private:
    StitchParams& Params() { return *m_block.params; }
    BlockGeometry& Geometry() { return *m_block.geometry; }
    // Adds to the option word without clearing bits that the copied parameters or earlier points
    // have set.
    void SetOption(std::int16_t bit) { Params().SetOptions(std::int16_t(Params().Options() | bit)); }
    std::uint8_t OutlineFlag(std::size_t pair) const { return m_file.OutlineFlags()[pair]; }

    // The first outline point's flag holds settings for the whole object. When both fill form bits
    // are set, 0x80 wins because it is tested last.
    void TakeFirstFlagOptions()
    {
        const std::uint8_t first = OutlineFlag(0);
        if (first & kFlagOption100)
            SetOption(kOption100);
        if (first & kFlagByte1)
            Params().bytes[kFillFormByte] = 1;
        if (first & kFlagByte2)
            Params().bytes[kFillFormByte] = 2;
    }

    // Points of all contours go into one list, and contourSizes tells where each contour stops, so
    // the two must grow together. With `firstGroupOnly` the groups after the first non-empty one
    // are ignored, including their flags.
    void TakeContours(bool firstGroupOnly)
    {
        bool taken = false;
        ForEachGroup(m_outline, IsOutlineEnd, [&](std::size_t first, std::size_t end, bool afterSecond) {
            if (firstGroupOnly && taken)
                return;
            taken = true;
            for (std::size_t p = first; p < end; ++p) {
                const std::uint8_t flag = OutlineFlag(p);
                if (flag & kFlagShort)
                    SetOption(kOptionShort);
                // The result is 0 to 3: bit 1 marks a corner, and 2 is added in a group that
                // directly follows the outline group end.
                const auto pointFlag = std::uint8_t((flag & kFlagCorner) + (afterSecond ? kAfterSecondEnd : 0));
                Geometry().points.push_back({float(m_outline.X(p)), float(m_outline.Y(p)), pointFlag, 0});
            }
            Geometry().contourSizes.push_back(std::int32_t(end - first));
        });
        TakeFirstFlagOptions();
    }

    // Both rails, their flags and the widths are parallel lists sharing one pair index. The groups
    // are cut by the first rail's end values alone, and the second rail is read at the same
    // indexes.
    void TakeColumnRungs()
    {
        const PairList rail{m_file.SecondRailList(), m_outline.count};
        const auto railFlags = m_file.SecondRailFlags();
        const auto widths = m_file.WidthList();
        ForEachGroup(m_outline, IsGroupEnd, [&](std::size_t first, std::size_t end, bool) {
            for (std::size_t p = first; p < end; ++p) {
                const std::uint8_t left = OutlineFlag(p), right = railFlags[p];
                if ((left | right) & kFlagShort)
                    SetOption(kOptionShort);
                // Only the corner bit of each side's flag is kept in the rung. A stored width of
                // 25 is then kept as the bits of the float 2.5, so a reader has to cast the bits
                // back instead of converting the integer.
                Rung rung{float(m_outline.X(p)), float(m_outline.Y(p)), float(rail.X(p)), float(rail.Y(p)),
                    std::int16_t(left & kFlagCorner), std::int16_t(right & kFlagCorner), 0};
                // The rung's spare field carries the column's width at this rung.
                rung.spare = std::bit_cast<std::uint32_t>(float(widths[p]) / 10.0f);
                Geometry().rungs.push_back(rung);
            }
            Geometry().rungCount.push_back(std::int32_t(end - first));
        });
        if (OutlineFlag(0) & kFlagOption100)
            SetOption(kOption100);
    }

    // Skips the entry and exit points and takes each further set of four key values as one rung. A
    // count of 10 means six pairs or twelve values, which gives two rungs, at 4 and 8. A rung that
    // would be incomplete is left out.
    void TakeKeyRungs()
    {
        const auto keys = m_file.KeyPointList();
        const PairList keyPairs{keys, m_file.Param(kKeyCountParam)};
        const std::size_t count = 2 * keyPairs.Pairs();
        std::int32_t rungs = 0;
        for (std::size_t v = 4; v + 3 < count && v + 3 < keys.size(); v += 4, ++rungs)
            Geometry().rungs.push_back(
                {float(keys[v]), float(keys[v + 1]), float(keys[v + 2]), float(keys[v + 3]), 0, 0, 0});
        // The group is recorded even when it holds no rungs, so the block still gets its one
        // count.
        Geometry().rungCount.push_back(rungs);
    }

    // The direction is stored as a single rung, from the point at key values 4 and 5 to the one at
    // 6 and 7.
    void TakeDirectionLine()
    {
        const auto keys = m_file.KeyPointList();
        Geometry().rungs.push_back({float(keys[4]), float(keys[5]), float(keys[6]), float(keys[7]), 0, 0, 0});
        Geometry().rungCount.push_back(1);
    }

    /// For a run with an arc: the stored stitch kind loses its arc form, which is returned.
    std::uint16_t TakeArcForm(std::uint16_t kind)
    {
        // The hundreds of the stitch kind are the arc form: 104 gives form 1 and kind 4, 311 gives
        // form 3 and kind 11. Form 2 always leaves kind 21, whatever its last digits. From form 4
        // on just 400 is taken off, so 415 becomes 15. Other block kinds keep their stitch kind
        // and report form 0.
        if (kind != AnalysedBlock::kStoredRun)
            return 0;
        const auto s = std::uint16_t(Params().StitchKind());
        const std::uint16_t form = s / 100;
        const int stored = form == 2 ? 21 : form >= 4 ? s - 400 : s - 100 * form;
        Params().SetStitchKind(std::int16_t(stored));
        return form;
    }

    // Arc points are picked by fixed index, so a short list yields the origin instead of a read
    // past its end. The bound is the list's length, not the outline count.
    PlanePoint OutlinePoint(std::size_t pair) const
    {
        if (2 * pair + 1 >= m_outline.values.size())
            return {0.0, 0.0};
        return {double(m_outline.X(pair)), double(m_outline.Y(pair))};
    }

    static PlanePoint Snapped(PlanePoint p) { return {tools::SnapTiny(p.x), tools::SnapTiny(p.y)}; }

    // Finds the centre of the circle through outline points 0, 2 and 3 by crossing two
    // perpendicular bisectors. Each bisector runs through a chord's midpoint and the chord's end
    // turned 90 degrees about it. Points (0,0), (2,0) and (2,2) give the lines x = 1 and y = 1, so
    // the centre is (1,1).
    PlanePoint ArcCentre() const
    {
        const PlanePoint p0 = OutlinePoint(0), p2 = OutlinePoint(2), p3 = OutlinePoint(3);
        const PlanePoint m1{(p0.x + p2.x) / 2, (p0.y + p2.y) / 2}, m2{(p2.x + p3.x) / 2, (p2.y + p3.y) / 2};
        PlanePoint q1 = p2, q2 = p3;
        tools::RotateAbout(q1.x, q1.y, m1, std::numbers::pi / 2);
        tools::RotateAbout(q2.x, q2.y, m2, std::numbers::pi / 2);
        PlanePoint centre{0.0, 0.0};
        // When the intersection reports failure the origin is used, whatever was left in `centre`.
        if (tools::LineIntersection(m1, q1, m2, q2, centre) != 0)
            centre = {0.0, 0.0};
        return Snapped(centre);
    }

    // The number and order of the points depend on the form. Where a centre is computed it comes
    // first. Form 1 uses outline point 2 only for the centre, and the forms from 4 on use points 2
    // and 3 only for it.
    void TakeArcPoints(std::uint16_t form)
    {
        std::vector<PlanePoint> points;
        const PlanePoint p0 = OutlinePoint(0), p1 = OutlinePoint(1);
        switch (form) {
        case 0:
            points = {p0, p1, OutlinePoint(2)};
            break;
        case 1:
            points = {ArcCentre(), p0, p1, OutlinePoint(3), OutlinePoint(4)};
            break;
        case 2: {
            // The third point continues the line beyond p1 by half its length: from (0,0) and
            // (4,0) the midpoint (2,0) turns about p1 to (6,0).
            PlanePoint far{(p0.x + p1.x) / 2, (p0.y + p1.y) / 2};
            tools::RotateAbout(far.x, far.y, p1, std::numbers::pi);
            points = {p0, p1, Snapped(far)};
            break;
        }
        case 3:
            points = {p0, p1};
            break;
        default:
            points = {ArcCentre(), p0, p1, OutlinePoint(4), OutlinePoint(5)};
            break;
        }
        for (const PlanePoint& p : points)
            Geometry().points.push_back({float(p.x), float(p.y), 0, 0});
        // All arc points count as one contour, with their flags left at zero.
        Geometry().contourSizes.push_back(std::int32_t(points.size()));
    }

    void TakeFurtherList(std::uint16_t kind)
    {
        if (kind == AnalysedBlock::kRun)
            return;
        const PairList further{m_file.FurtherList(), m_file.Param(kFurtherCountParam)};
        const auto flags = m_file.FurtherFlags();
        const std::int16_t stitchKind = Params().StitchKind();
        // The same file list has two destinations, chosen by the stitch kind as changed earlier in
        // Convert: an arc run stored as 115 counts as 15 here.
        const bool asOneList
            = kind == AnalysedBlock::kFillArea ? stitchKind == 11 : stitchKind == 10 || stitchKind == 15;
        BlockGeometry& g = Geometry();
        // All groups are joined under a single size, and flag 1 on a group's first point keeps the
        // borders visible. Groups of three and two points give the size 5 with flags at points 0
        // and 3. Without any groups a size of 0 is still added.
        if (asOneList) {
            std::int32_t total = 0;
            ForEachGroup(further, IsGroupEnd, [&](std::size_t first, std::size_t end, bool) {
                for (std::size_t p = first; p < end; ++p)
                    g.listA.push_back({float(further.X(p)), float(further.Y(p)), std::uint8_t(p == first), 0});
                total += std::int32_t(end - first);
            });
            g.listASizes.push_back(total);
            return;
        }
        // Here each group keeps its own size and the points keep the file's flags.
        ForEachGroup(further, IsGroupEnd, [&](std::size_t first, std::size_t end, bool) {
            for (std::size_t p = first; p < end; ++p)
                g.inner.push_back({float(further.X(p)), float(further.Y(p)), flags[p], 0});
            g.innerSizes.push_back(std::int32_t(end - first));
        });
        // The object's name is added once for the whole block, not once per group, and only if a
        // group was found.
        if (!g.innerSizes.empty())
            g.namesA.push_back(ObjectName(m_file));
    }

    void TakeExtraList(std::uint16_t kind)
    {
        // Fill areas and runs read the list whatever the flag word says; the other kinds need the
        // kExtraPresent bit.
        const bool always = kind == AnalysedBlock::kFillArea || kind == AnalysedBlock::kRun;
        if (!always && !(m_file.Param(kListFlagsParam) & kExtraPresent))
            return;
        const PairList extra{m_file.ExtraList(), m_file.Param(kExtraCountParam)};
        BlockGeometry& g = Geometry();
        const auto isEnd = [](std::int16_t x) { return x == CObjectRecordFile::kGroupEnd || x == kExtraGroupEnd; };
        ForEachGroup(extra, isEnd, [&](std::size_t first, std::size_t end, bool) {
            for (std::size_t p = first; p < end; ++p) {
                // A pair whose x value is a marker becomes a point at (0,0) carrying the marker
                // number, and its y value is dropped. Such pairs still count towards the size of
                // their group.
                const auto marker = std::find_if(std::begin(kExtraMarkers), std::end(kExtraMarkers),
                    [&](const ExtraMarker& m) { return m.value == extra.X(p); });
                if (marker != std::end(kExtraMarkers))
                    g.listB.push_back({0.0f, 0.0f, marker->marker, 0});
                else
                    g.listB.push_back({float(extra.X(p)), float(extra.Y(p)), 0, 0});
            }
            g.listBSizes.push_back(std::int32_t(end - first));
        });
        if (!g.listBSizes.empty())
            g.namesB.push_back(ObjectName(m_file));
    }

    CObjectRecordFile& m_file;
    AnalysedBlock& m_block;
    PairList m_outline;
};

/// The block kind an object of the mapped type becomes; 0 for a type without blocks.
std::uint16_t KindOfType(std::int16_t type)
{
    // The listed types have the same number as their block kind, so a cast is enough. Any other
    // type gives kSingle, for which the caller skips the conversion but keeps the block and its
    // stitches.
    switch (type) {
    case 10:
    case 4:
    case 2:
    case 6:
    case 5:
        return std::uint16_t(type);
    default:
        return AnalysedBlock::kSingle;
    }
}

} // namespace

// Both ends are included, so 3 to 5 copies three stitches. A range that is not wholly inside the
// raw stitches copies nothing; it is not trimmed to fit.
void CRefDesign::CopyStitchRange(AnalysedBlock& block, std::int32_t first, std::int32_t last) const
{
    const auto count = std::int64_t(m_rawStitches.size());
    if (first < 0 || first > last || first >= count || last >= count)
        return;
    block.stitches.insert(block.stitches.end(), m_rawStitches.begin() + first, m_rawStitches.begin() + last + 1);
}

// Walks the records one by one. Failing to reach the first record returns 0; a later stop ends the
// loop, keeps the blocks made so far and still returns 1.
int CRefDesign::BuildBlocksFromObjects(CObjectRecordFile& file)
{
    if (!file.SeekRecord(0, 0))
        return 0;
    for (;;) {
        const std::int32_t start = file.GetPosition();
        std::int32_t first = 0, last = 0;
        if (!file.PeekStitchRange(first, last))
            break;
        // The block is added before the body is read, so a record with a body of unknown length,
        // or one that fails halfway, still leaves a block with its stitches.
        m_blocks.push_back(std::make_unique<AnalysedBlock>());
        AnalysedBlock& block = *m_blocks.back();
        if (!StitchesInvalid)
            CopyStitchRange(block, first, last);
        std::int32_t length = 0;
        if (!file.ReadInt(length))
            break;
        if (length >= CObjectRecordFile::kObjectBodyMinimum) {
            std::array<std::uint8_t, CObjectRecordFile::kObjectHeadSize> head{};
            if (!file.ReadObjectHead(head))
                break;
            // Bytes 2 and 4 of the head hold the type and the object kind. Both are stored before
            // ReadObject, while KindOfType looks at the type only afterwards.
            std::memcpy(&file.objectType, head.data() + 2, sizeof file.objectType);
            std::memcpy(&ObjectKind, head.data() + 4, sizeof ObjectKind);
            // An object that cannot be read leaves its block unconverted and the walk goes on,
            // unlike a failed head or single stitch, which ends it.
            if (file.ReadObject()) {
                if (const std::uint16_t kind = KindOfType(file.objectType); kind != AnalysedBlock::kSingle)
                    ObjectConverter(file, block).Convert(kind, ObjectKind);
            }
        } else if (length == CObjectRecordFile::kSingleStitchBody) {
            if (!file.ReadSingleStitch())
                break;
            block.position = {float(file.stitchX), float(file.stitchY)};
            block.functionCode = std::uint8_t(file.stitchCode);
        }
        // Whatever the record's body held, the next record starts behind its trailing length.
        if (!file.Seek(start) || !file.NextRecord())
            break;
    }
    return 1;
}

// The stitch file is read before the blocks are built because each block copies its range from the
// raw stitches. Trouble with that file only sets StitchesInvalid: the objects are still converted,
// but their blocks stay without stitches.
int CRefDesign::LoadForeign(const std::string& path)
{
    CObjectRecordFile file(path.c_str());
    ObjectFileHeader header;
    if (!file.ReadHeader(header))
        return 0;
    DesignName.assign(header.name.data(), strnlen(header.name.data(), header.name.size()));
    OriginX = header.OriginX();
    OriginY = header.OriginY();
    Scale = header.scale > kSmallestScale ? header.scale : 1.0;

    // Eight spare bytes hold ".xxx" and the ending zero even when the path has no extension to
    // replace.
    std::vector<char> stitchPath(path.size() + 8, '\0');
    std::copy(path.begin(), path.end(), stitchPath.begin());
    ReplaceExtension(stitchPath.data(), stitchPath.size(), "xxx");
    const std::uint32_t size = GetFileLength(stitchPath.data());
    if (size == 0)
        StitchesInvalid = 1;
    else {
        // A size of 0 in the header means there is nothing to compare. On a mismatch the file is
        // still read, although the flag is set.
        if (header.stitchFileSize != 0 && std::uint32_t(header.stitchFileSize) != size)
            StitchesInvalid = 1;
        if (!ReadStitchFile(*this, stitchPath.data()))
            StitchesInvalid = 1;
    }
    if (!BuildBlocksFromObjects(file))
        return 0;
    NormaliseStitchCodes();
    return 1;
}

} // namespace corvantia::kestrol
