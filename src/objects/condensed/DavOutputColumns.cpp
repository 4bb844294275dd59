/*
 * Turns the two rails of a column into pairs of condensed points, and assembles the record block
 * of a complex fill. The two column writers empty the list, refuse rails with fewer than two
 * points and test whether the digitised points can be written as they stand; if not, they hand the
 * rail arrays to a resampler. Both resamplers measure the rails as paths and share one stepping
 * routine, which moves a cursor along each rail and keeps the two level by the share of length
 * covered. The fill block runs in a set order: values, underlay values, outlines, then entry, exit
 * and direction points.
 */
#include "objects/condensed/DavOutput.h"

#include "geometry/paths/MeasuredPath.h"
#include "geometry/points/VectorMath.h"
#include "objects/core/Outlines.h"
#include "platform/numbers/Rounding.h"
#include "stitches/condensed/DavFunc.h"
#include "stitches/condensed/EmbData.h"
#include "stitches/points/PointKinds.h"

#include <algorithm>
#include <cmath>

namespace corvantia {

namespace {

using namespace CondensedCode;

/// A resampled rail advances while its chord stays within this distance of the rail.
constexpr double kResampleEndRoom = 10.0;
constexpr double kShortSection = 0.01;

bool IsCornerLike(int type)
{
    return IsPointKindGroupA(type) != 0;
}

CMeasuredPath PathOf(const DigitizePtArray& rail)
{
    std::vector<TypedPoint> typed;
    typed.reserve(rail.size());
    for (const DigitizePt& p : rail)
        typed.push_back({p.GetPoint(), p.GetType()});
    return CMeasuredPath(typed);
}

IntPoint Rounded(const CPoint2D& p)
{
    return {RoundToInt(p.x), RoundToInt(p.y)};
}

/// One rail being walked by arc length while the column is resampled.
struct RailCursor {
    // Held by reference, so the path has to outlive the cursor; the resamplers declare both paths
    // before their cursors.
    const CMeasuredPath& path;
    int vertex = 0;
    // Arc length from the start of the path. WritePairedStretch sets it from the vertex on entry,
    // so between stretches the vertex alone carries the progress.
    double position = 0.0;

    double Length(int from, int to) const { return path.GetLength(to) - path.GetLength(from); }
};

/// The first key vertex after the vertex, or end when none comes before it.
int NextKeyVertex(const CMeasuredPath& path, int vertex, int end)
{
    for (int v = vertex + 1; v < end; ++v)
        if (path.IsKeyVertex(v))
            return v;
    return end;
}

/// Writes pairs along one stretch of both rails: from the cursors' vertices up to the end vertices. Each rail
/// advances as far as a straight step allows; the rail that advanced less, relative to its stretch, sets how
/// far the other one goes, and a pair is written unless both points are near the last ones written. With
/// stopAtKeys a step ends at the rail's next key vertex, so that every corner of a rail is reached.
void WritePairedStretch(RailCursor& a, RailCursor& b, int endA, int endB, IntPoint& lastA, IntPoint& lastB,
    CondensedList& list, bool stopAtKeys = false)
{
    // A rail already at its end answers that end, so its share counts as complete and the other
    // rail sets the pace.
    const auto stepOf = [stopAtKeys](const RailCursor& rail, int end) {
        if (rail.vertex >= end)
            return end;
        return rail.path.SimplifyStep(rail.vertex, stopAtKeys ? NextKeyVertex(rail.path, rail.vertex, end) : end);
    };
    const double startA = a.path.GetLength(a.vertex);
    const double startB = b.path.GetLength(b.vertex);
    const double lengthA = a.path.GetLength(endA) - startA;
    const double lengthB = b.path.GetLength(endB) - startB;
    a.position = startA;
    b.position = startB;
    while (a.vertex < endA || b.vertex < endB) {
        const int stepA = stepOf(a, endA);
        const int stepB = stepOf(b, endB);
        // Shares of the stretch, not lengths, are compared. With A 200 long and a step reaching
        // 50, the share is 0.25; with B 100 long and a step reaching 60, it is 0.6. A is behind,
        // so A goes to 50 and B to 25. A stretch of 0.01 or less counts as complete, which also
        // avoids dividing by zero.
        const double advanceA = lengthA > kShortSection ? (a.path.GetLength(stepA) - startA) / lengthA : 1.0;
        const double advanceB = lengthB > kShortSection ? (b.path.GetLength(stepB) - startB) / lengthB : 1.0;
        double newA = 0.0;
        double newB = 0.0;
        if (advanceA < advanceB) {
            newA = a.path.GetLength(stepA);
            newB = startB + advanceA * lengthB;
        } else {
            newB = b.path.GetLength(stepB);
            newA = startA + advanceB * lengthA;
        }
        // Never stand still: a step that gains nothing on both rails ends the stretch.
        if (newA <= a.position && newB <= b.position)
            break;
        // One rail may gain nothing while the other moves on; the maximum keeps its position from
        // sliding back.
        a.position = std::max(newA, a.position);
        b.position = std::max(newB, b.position);
        // The search starts at the old vertex, and the clamp keeps the vertex from going back or
        // passing the end of the stretch, which the loop condition relies on.
        a.vertex = std::clamp(a.path.FindSegment(a.position, a.vertex), a.vertex, endA);
        b.vertex = std::clamp(b.path.FindSegment(b.position, b.vertex), b.vertex, endB);
        // Both rails are within 10 units of their ends: the caller writes the end pair itself, and
        // a pair here would crowd it.
        if (a.path.GetLength(endA) - a.position < kResampleEndRoom
            && b.path.GetLength(endB) - b.position < kResampleEndRoom)
            break;
        const IntPoint pa = Rounded(a.path.GetPointAtDistance(a.position, a.vertex));
        const IntPoint pb = Rounded(b.path.GetPointAtDistance(b.position, b.vertex));
        const auto near = [](const IntPoint& p, const IntPoint& q) {
            return std::hypot(double(p.x - q.x), double(p.y - q.y)) < kResampleEndRoom;
        };
        // The cursors have already moved, so skipping the pair still makes progress. One rail
        // standing nearly still, as on the inside of a tight turn, is not enough to skip.
        if (near(pa, lastA) && near(pb, lastB))
            continue;
        DavOutputStruct::AppendPoint(list, kColumnPoint, pa);
        DavOutputStruct::AppendPoint(list, kColumnPoint, pb);
        lastA = pa;
        lastB = pb;
    }
    // After an early break too, the cursors are put on the end vertices, where the next section
    // has to begin.
    a.vertex = endA;
    b.vertex = endB;
}

} // namespace

int DavOutputStruct::WriteColumn(const OutlinePoints& railA, const OutlinePoints& railB, const DigitizePtArray& arrayA,
    const DigitizePtArray& arrayB, CondensedList& list)
{
    list.clear();
    if (railA.size() < 2 || railB.size() < 2)
        return 2;
    // Direct output needs rails that match point for point: equal counts and, between the ends,
    // equal types and no attached handles, since both points of a pair are written with one code.
    bool direct = railA.size() == railB.size();
    for (std::size_t i = 1; direct && i + 1 < railA.size(); ++i) {
        direct = railA[i]->GetType() == railB[i]->GetType() && !HasHandles(railA[i]) && !HasHandles(railB[i]);
        // Two neighbouring curve points between the ends also lead to resampling. Looking at rail
        // A is enough, because the types at each index were found equal on both rails. Starting at
        // 2 leaves the first point of the rail out of the comparison.
        if (direct && i >= 2)
            direct = !(railA[i]->GetType() == PointKind::Curve && railA[i - 1]->GetType() == PointKind::Curve);
    }
    if (!direct) {
        WriteColumnResampled(arrayA, arrayB, list);
        return 0;
    }
    // The run code on the first point opens the column; its partner on rail B already has the
    // column code.
    AppendPoint(list, kRunPoint, railA.front()->GetPoint());
    AppendPoint(list, kColumnPoint, railB.front()->GetPoint());
    for (std::size_t i = 1; i + 1 < railA.size(); ++i) {
        const int code = IsCornerLike(railA[i]->GetType()) ? kColumnPoint : kCurvePoint;
        AppendPoint(list, code, railA[i]->GetPoint());
        AppendPoint(list, code, railB[i]->GetPoint());
    }
    AppendPoint(list, kColumnPoint, railA.back()->GetPoint());
    AppendPoint(list, kColumnPoint, railB.back()->GetPoint());
    return 0;
}

int DavOutputStruct::WriteColumn2(const OutlinePoints& railA, const OutlinePoints& railB, const DigitizePtArray& arrayA,
    const DigitizePtArray& arrayB, CondensedList& list)
{
    list.clear();
    if (railA.size() < 2 || railB.size() < 2)
        return 2;
    // A rail can be written on its own when no point has handles and no point between its ends is
    // corner-like. The two rails are not compared, so their point counts may differ.
    auto plain = [this](const OutlinePoints& rail) {
        for (std::size_t i = 0; i < rail.size(); ++i) {
            if (HasHandles(rail[i]))
                return false;
            if (i > 0 && i + 1 < rail.size() && IsCornerLike(rail[i]->GetType()))
                return false;
        }
        return true;
    };
    if (!plain(railA) || !plain(railB)) {
        WriteColumn2Resampled(arrayA, arrayB, list);
        return 0;
    }
    AppendPoint(list, kRunPoint, railA.front()->GetPoint());
    AppendPoint(list, kColumnPoint, railB.front()->GetPoint());
    // The points between the ends follow rail by rail, and the column code on a rail's last point
    // closes that rail. Rails of 4 and 3 points give the codes 81 82, 84 84 82, 84 82 in
    // hexadecimal.
    for (std::size_t i = 1; i + 1 < railA.size(); ++i)
        AppendPoint(list, kRailPoint, railA[i]->GetPoint());
    AppendPoint(list, kColumnPoint, railA.back()->GetPoint());
    for (std::size_t i = 1; i + 1 < railB.size(); ++i)
        AppendPoint(list, kRailPoint, railB[i]->GetPoint());
    AppendPoint(list, kColumnPoint, railB.back()->GetPoint());
    return 0;
}

void DavOutputStruct::WriteColumnResampled(
    const DigitizePtArray& arrayA, const DigitizePtArray& arrayB, CondensedList& list)
{
    // The list stays as it is when a rail is empty, since there is no first point to open the
    // column with.
    if (arrayA.empty() || arrayB.empty())
        return;
    const CMeasuredPath pathA = PathOf(arrayA);
    const CMeasuredPath pathB = PathOf(arrayB);
    IntPoint lastA = Rounded(pathA.GetFirstPoint());
    IntPoint lastB = Rounded(pathB.GetFirstPoint());
    AppendPoint(list, kRunPoint, lastA);
    AppendPoint(list, kColumnPoint, lastB);
    RailCursor a{pathA};
    RailCursor b{pathB};
    // Sections between key vertices are paired by index, so the end of a section on one rail meets
    // the end of the same section on the other.
    const int sections = std::min(pathA.GetSectionCount(), pathB.GetSectionCount());
    for (int s = 0; s < sections; ++s) {
        const int endA = pathA.GetKeyIndex(s + 1);
        const int endB = pathB.GetKeyIndex(s + 1);
        WritePairedStretch(a, b, endA, endB, lastA, lastB, list);
        // The end pair becomes the last pair written, so the next stretch measures its nearness
        // test from here.
        lastA = Rounded(pathA.GetPoint(endA));
        lastB = Rounded(pathB.GetPoint(endB));
        AppendPoint(list, kColumnPoint, lastA);
        AppendPoint(list, kColumnPoint, lastB);
    }
}

void DavOutputStruct::WriteColumn2Resampled(
    const DigitizePtArray& arrayA, const DigitizePtArray& arrayB, CondensedList& list)
{
    if (arrayA.empty() || arrayB.empty())
        return;
    const CMeasuredPath pathA = PathOf(arrayA);
    const CMeasuredPath pathB = PathOf(arrayB);
    IntPoint lastA = Rounded(pathA.GetFirstPoint());
    IntPoint lastB = Rounded(pathB.GetFirstPoint());
    AppendPoint(list, kRunPoint, lastA);
    AppendPoint(list, kColumnPoint, lastB);
    RailCursor a{pathA};
    RailCursor b{pathB};
    // The whole of both rails is one stretch here, so their sections need not correspond; stopping
    // at key vertices keeps the corners that the sections would have kept.
    WritePairedStretch(a, b, pathA.GetPointCount() - 1, pathB.GetPointCount() - 1, lastA, lastB, list, true);
    AppendPoint(list, kColumnPoint, pathA.GetLastPoint());
    AppendPoint(list, kColumnPoint, pathB.GetLastPoint());
}

void DavOutputStruct::WriteComplexFill(const ComplexFillValues& v, CondensedList& list, const OutlinePoints& points,
    const CPoint2D& entry, const CPoint2D& exit, const CPoint2D& directionStart, const CPoint2D& directionEnd,
    bool flatten)
{
    constexpr int kStitchLengthCode = 20;
    constexpr int kValue21Code = 21;
    constexpr int kEntryMark = 121;
    constexpr int kExitMark = 122;
    constexpr int kDirectionMark = 123;
    // Stores tenths in 14 bits, cut off rather than rounded and held to 0..16383. A stitch length
    // of 38.0 becomes 380, which is 2 * 128 + 124, so the record gets the bytes 2 and 124.
    auto data = [&list](int code, double value) {
        const std::uint16_t packed = Pack14(std::clamp(TruncateToInt(value * 10), 0, 16383));
        list.push_back(std::make_unique<CDav86Func07>(
            static_cast<char>(code), static_cast<char>(packed >> 8), static_cast<char>(packed & 0xFF)));
    };
    list.push_back(std::make_unique<CDavFunc80>(0, v.fillType));
    // The density has no code of its own: its record goes under the fill type.
    data(v.fillType, v.density);
    data(kStitchLengthCode, v.stitchLength);
    data(kValue21Code, v.value21);
    // Four records carry the eight places two at a time: the record for s = 1 has places 2 and 3.
    for (int s = 0; s < 4; ++s)
        list.push_back(std::make_unique<CDav86Func24>(s, v.partitionOrder[2 * s], v.partitionOrder[2 * s + 1]));
    // The underlay records are written without an underlay too, with density and stitch length 0,
    // so the number of value records does not depend on it.
    list.push_back(std::make_unique<CDavFunc81>(v.underlay ? 1 : 0));
    data(v.fillType, v.underlay ? v.underlayDensity : 0.0);
    data(kStitchLengthCode, v.underlay ? v.underlayStitchLength : 0.0);
    data(kValue21Code, v.underlayValue21);
    if (flatten)
        WriteFlattenedFillOutlines(list, points);
    else
        WriteFillOutlines(list, points);
    // The outline writers leave the closing point of the last outline in the list. It is dropped
    // here, provided the last record is a point and not a function or fill-data record.
    if (!list.empty() && list.back()->Byte(0) != kFunction && list.back()->Byte(0) != kFillData)
        list.pop_back();
    list.push_back(std::make_unique<CDavFunc83>(kEntryMark));
    AppendPoint(list, kRunPoint, entry);
    list.push_back(std::make_unique<CDavFunc83>(kExitMark));
    AppendPoint(list, kRunPoint, exit);
    // One mark covers both direction points, unlike entry and exit, which have a mark each; the
    // reader has to take two points after it.
    list.push_back(std::make_unique<CDavFunc83>(kDirectionMark));
    AppendPoint(list, kRunPoint, directionStart);
    AppendPoint(list, kRunPoint, directionEnd);
    list.push_back(std::make_unique<CDavFunc84>());
}

} // namespace corvantia
