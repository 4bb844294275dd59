/*
 * Takes fills apart along their contours, where contour 0 is the boundary. SplitAtSelection cuts
 * the boundary along a chord into two fills, or joins a hole to the boundary. SeparateParts copies
 * each outer contour, with the holes assigned to it, into a fill of its own through CopyFillPart.
 * The work is done on contour copies from ObjectContours, and the same contour numbers index both
 * those copies and the sub-outlines, so the two orders must agree.
 */
#include "objects/fills/FillOutline.h"
#include "objects/vectors/VectorFill.h"

#include <algorithm>
#include <numeric>

namespace corvantia {

namespace {

constexpr int kRecalculate = 4;
constexpr int kBezierMode = 1;
/// Points that a separated fill needs to be kept.
constexpr std::size_t kSmallestPart = 3;

/// Where a selected point stands: its contour and its place in it.
struct PointPlace {
    std::size_t contour = 0;
    std::size_t index = 0;
};

/// The lists that hold the fill's contours, one a contour, with the object that keeps each list's handles.
struct ContourLists {
    // The two vectors run in parallel: the same index names a contour's owner and its list.
    std::vector<COutlines*> owners;
    std::vector<DigitizePointList*> lists;
};

ContourLists ListsOf(CVectorFill& fill)
{
    ContourLists lists;
    for (CCmplxFillOutline* sub : fill.SubOutlines()) {
        lists.owners.push_back(sub);
        lists.lists.push_back(&sub->MainPoints());
    }
    return lists;
}

// A point that belongs to none of the lists gives false and leaves the place untouched.
bool FindPlace(const ContourLists& lists, const DigitizePoint* point, PointPlace& place)
{
    for (std::size_t c = 0; c < lists.lists.size(); ++c) {
        const int index = lists.lists[c]->IndexOf(point);
        if (index >= 0) {
            place = {c, static_cast<std::size_t>(index)};
            return true;
        }
    }
    return false;
}

bool IsStraight(const ContourPoint& point)
{
    return IsPointKindGroupA(point.kind) != 0;
}

/// Part starts inside a contour become corners, and a straight point on the position of the straight point
/// before it goes; the first point keeps its handles.
Contour Cleaned(Contour contour)
{
    Contour cleaned;
    for (std::size_t i = 0; i < contour.size(); ++i) {
        ContourPoint point = contour[i];
        if (i > 0 && IsPartStartKind(point.kind))
            point.kind = PointKind::Corner;
        // The comparison is with the last point kept, so a whole run of straight points on one
        // position shrinks to its first.
        if (!cleaned.empty() && IsStraight(point) && IsStraight(cleaned.back())
            && point.position == cleaned.back().position)
            continue;
        cleaned.push_back(point);
    }
    return cleaned;
}

/// A contour from the first to the last point given, closed by the chord back: the handles on the chord go.
Contour ChordPiece(Contour piece)
{
    // The closing chord runs from the last point to the first, so the first point's incoming and
    // the last point's outgoing handle would bend it.
    piece.front().in.reset();
    piece.back().out.reset();
    return Cleaned(std::move(piece));
}

} // namespace

// Needs exactly two selected points. Two on the boundary give a second fill, which the caller
// receives as owner; one on the boundary and one on a hole change this fill and return it without
// a new object. In other cases the result is empty. A successful split clears the selection, as
// its points belong to the replaced contours.
COutlines::SplitResult CVectorFill::SplitAtSelection(std::vector<DigitizePoint*>& selection)
{
    if (selection.size() != 2)
        return {};
    // Points still in the main list are in no sub-outline and could not be found by FindPlace.
    if (!m_mainPoints.empty())
        BuildContours();
    ContourLists lists = ListsOf(*this);
    PointPlace places[2];
    for (int i = 0; i < 2; ++i)
        if (!FindPlace(lists, selection[i], places[i]))
            return {};
    const bool onBoundary = places[0].contour == 0 || places[1].contour == 0;
    const bool curveSelected = std::any_of(
        selection.begin(), selection.end(), [](const DigitizePoint* p) { return p->GetType() == PointKind::Curve; });
    if (onBoundary && curveSelected) {
        // Older curve points become Bezier points first; the points at the same places are the selection then.
        for (CCmplxFillOutline* sub : SubOutlines())
            sub->SetDigitizingMode(kBezierMode, 0.0, 0);
        // The lists are fetched again after the conversion, and an index beyond a shortened list
        // is held at its last point.
        lists = ListsOf(*this);
        for (PointPlace& place : places)
            place.index = std::min(place.index, lists.lists[place.contour]->size() - 1);
    }
    // Two hole points, even on the same hole, offer no cut through the boundary.
    if (places[0].contour != 0 && places[1].contour != 0)
        return {};

    std::vector<Contour> contours = ObjectContours(*this);
    if (places[0].contour == 0 && places[1].contour == 0) {
        const std::size_t a = std::min(places[0].index, places[1].index);
        const std::size_t b = std::max(places[0].index, places[1].index);
        const Contour& outer = contours[0];
        Contour first(
            outer.begin() + static_cast<std::ptrdiff_t>(a), outer.begin() + static_cast<std::ptrdiff_t>(b) + 1);
        // The second piece runs backwards from A round the start of the boundary to B.
        Contour second = StartingAt(Reversed(outer), outer.size() - 1 - a);
        second.resize(outer.size() - (b - a) + 1);
        // Selecting the same point twice makes a first piece of one point and ends here, before
        // anything is changed.
        if (first.size() < 2 || second.size() < 2)
            return {};
        std::vector<Contour> firstFill{ChordPiece(first)};
        std::vector<Contour> secondFill{ChordPiece(second)};
        // The hole's first point alone decides which fill receives it.
        for (std::size_t h = 1; h < contours.size(); ++h)
            (InsidePolygon(secondFill.front(), contours[h].front().position) ? secondFill : firstFill)
                .push_back(Cleaned(contours[h]));
        const CPoint2D chordEnd = outer[b].position;

        std::unique_ptr<CVectorFill> created = WithLookOf(*this);
        created->CopyVectorAttributes(*this);
        created->CopySettingsFrom(*this);
        SetContours(firstFill);
        created->SetContours(secondFill);
        // This fill ends where the new one begins, at B on the common chord. The points are set
        // before the stitches are generated.
        m_exitPoint.SetPoint(chordEnd);
        created->m_entryPoint.SetPoint(chordEnd);
        GenerateStitches(1);
        created->GenerateStitches(1);
        selection.clear();
        COutlines* result = created.get();
        return {result, std::move(created)};
    }

    // A boundary point and a hole point: the hole joins the boundary along the path between the two.
    const PointPlace boundary = places[0].contour == 0 ? places[0] : places[1];
    const PointPlace hole = places[0].contour == 0 ? places[1] : places[0];
    Contour outer = StartingAt(contours[0], boundary.index);
    Contour inner = StartingAt(contours[hole.contour], hole.index);
    // A positive product means that both contours turn the same way; the hole must run against the
    // boundary for the joined outline to leave it open. Reversing moves the selected point to the
    // end, so H 1 2 becomes 2 1 H and is started again at index 2 as H 2 1.
    if (SignedArea(contours[0]) * SignedArea(contours[hole.contour]) > 0.0)
        inner = StartingAt(Reversed(inner), inner.size() - 1);
    Contour joined;
    // These copies close each loop and must be taken before the resets: the start keeps its
    // outgoing handle and the copy its incoming one, which leaves the joining path straight.
    ContourPoint boundaryEnd = outer.front();
    ContourPoint holeEnd = inner.front();
    outer.front().in.reset();
    boundaryEnd.out.reset();
    inner.front().in.reset();
    holeEnd.out.reset();
    // The order is boundary, boundary start again, hole, hole start again; closing the contour
    // then goes back along the same path. A boundary of four and a hole of three points give nine
    // before cleaning.
    joined.insert(joined.end(), outer.begin(), outer.end());
    joined.push_back(boundaryEnd);
    joined.insert(joined.end(), inner.begin(), inner.end());
    joined.push_back(holeEnd);
    std::vector<Contour> result{Cleaned(joined)};
    for (std::size_t h = 1; h < contours.size(); ++h)
        if (h != hole.contour)
            result.push_back(Cleaned(contours[h]));
    SetContours(result);
    GenerateStitches(1);
    selection.clear();
    return {this, nullptr};
}

// Appends one contour to the target's main list, so repeated calls collect an outer contour and
// its holes there. A part number out of range returns false and leaves the target as it is.
bool CopyFillPart(CVectorFill& source, CVectorFill& target, int part)
{
    const std::vector<Contour> contours = ObjectContours(source);
    if (part < 0 || static_cast<std::size_t>(part) >= contours.size())
        return false;
    const auto index = static_cast<std::size_t>(part);
    const Contour& contour = contours[index];
    for (std::size_t i = 0; i < contour.size(); ++i) {
        ContourPoint point = contour[i];
        // Only the first point may be a part start, since another one inside would divide the
        // contour in the shared list.
        point.kind = i == 0               ? static_cast<short>(PointKind::OutlineStart)
            : IsPartStartKind(point.kind) ? static_cast<short>(PointKind::Corner)
                                          : point.kind;
        AppendContourPoint(target, target.MainPoints(), point);
    }
    const std::vector<CCmplxFillOutline*> subs = source.SubOutlines();
    if (index < subs.size())
        for (const DigitizePoint* original : subs[index]->OriginalPoints())
            target.OriginalPoints().Append(original->GetPoint(), original->GetType());
    target.m_nCurveSmoothing = source.m_nCurveSmoothing;
    return true;
}

int CVectorFill::SeparateParts(std::vector<std::unique_ptr<COutlines>>& result)
{
    const std::vector<Contour> contours = ObjectContours(*this);
    const std::size_t points = std::accumulate(contours.begin(), contours.end(), std::size_t{0},
        [](std::size_t sum, const Contour& contour) { return sum + contour.size(); });
    // Fewer than four points in total return 1 with no parts added, while a single larger contour
    // returns 0.
    if (points < kSmallestPart + 1)
        return 1;
    if (contours.size() < 2)
        return 0;

    // A part all of whose points lie inside the rest of the shape is a hole; every other part an outer outline.
    std::vector<int> holeFlags(contours.size(), 0);
    for (std::size_t c = 0; c < contours.size(); ++c) {
        ContourQuery query;
        // A contour is tested against the others only. In an outline with a hole and an island
        // inside that hole, the hole's points lie in one other contour, which is odd, and the
        // island's in two, which is even, so the island becomes a part of its own.
        query.skipContour = static_cast<int>(c);
        holeFlags[c] = std::all_of(contours[c].begin(), contours[c].end(),
            [&](const ContourPoint& point) { return IsPointInside(point.position, FillRule::kOddEven, query) != 0; });
    }
    std::vector<std::vector<std::size_t>> holesOf(contours.size());
    bool anyHole = false;
    for (std::size_t c = 0; c < contours.size(); ++c) {
        if (!holeFlags[c])
            continue;
        anyHole = true;
        int enclosing = -1;
        ContourQuery query;
        query.skipContour = static_cast<int>(c);
        query.nearestContour = &enclosing;
        query.contourFlags = &holeFlags;
        // The call is made for the contour number it writes to enclosing, not for its result. The
        // -1 set before means that none was found, and a hole is assigned only to a contour that
        // is not itself a hole.
        IsPointInside(contours[c].front().position, FillRule::kNonZero, query);
        if (enclosing >= 0 && !holeFlags[static_cast<std::size_t>(enclosing)])
            holesOf[static_cast<std::size_t>(enclosing)].push_back(c);
    }

    for (std::size_t c = 0; c < contours.size(); ++c) {
        if (anyHole && holeFlags[c])
            continue;
        std::unique_ptr<CVectorFill> part = WithLookOf(*this);
        part->CopyVectorAttributes(*this);
        CopyFillPart(*this, *part, static_cast<int>(c));
        for (std::size_t h : holesOf[c])
            CopyFillPart(*this, *part, static_cast<int>(h));
        // The count covers the outer contour together with its copied holes.
        if (part->MainPoints().size() < kSmallestPart)
            continue;
        part->CalcWireframeAt({}, kRecalculate);
        result.push_back(std::move(part));
    }
    return 1;
}

} // namespace corvantia
