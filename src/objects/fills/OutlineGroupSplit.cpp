/*
 * Cuts and offsets the outlines of a fill by passing them through the polygon engine and
 * rebuilding outlines from what comes back. Outlines go in as one polygon object,
 * BuildGroupsFromPolygons turns the resulting segments into groups with child outlines, and the
 * callers then set style and wireframe. SplitIntoGroups also hands splice lines and stitch
 * directions on to the pieces, while OffsetOutlines reshapes the existing children and refits the
 * direction records to them. The other methods remove a child, choose a fill type from the shape
 * and test a line against the outlines.
 */
#include "fillengine/PolygonProcessor.h"
#include "fillengine/input/PolygonObject.h"
#include "fillengine/iterators/PolygonIterator.h"
#include "geometry/points/PointKinds.h"
#include "geometry/points/SegmentIntersection.h"
#include "geometry/points/VectorMath.h"
#include "objects/fills/FillOutline.h"
#include "objects/fills/OutlineGroup.h"
#include "objects/fills/OutlineWireframes.h"
#include "objects/vectors/CurvePoints.h"
#include "objects/vectors/VectorLine.h"
#include "styles/StyleDefaults.h"
#include "styles/StyleSubRecords.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <tuple>

namespace corvantia {

namespace {

constexpr int kWireframeFinished = 4;
/// Anchors of handed-over splice lines are found as at full size.
constexpr int kAnchorZoom = 100;
/// Identifiers of the split's polygon points count down from here, one per corner.
constexpr int kFirstIdentifier = 0xFFFFF;
/// Pieces smaller than this many square units are dropped.
constexpr double kLeastPieceArea = 1.0;
/// A point this close to its neighbours' chord adds nothing to an outline.
constexpr double kRedundantPoint = 0.01;

/// The wireframe points of the outline, each tagged with the identifier of the corner it follows, and the
/// midpoint between two consecutive corners, so that the engine's pieces can be traced back.
void AddTaggedOutline(CPolygonObject& polygon, const DigitizePtArray& points, int& identifier)
{
    polygon.BeginOutline();
    for (std::size_t i = 0; i < points.size(); ++i) {
        const CPoint2D& p = points[i].GetPoint();
        const bool corner = IsKeyPointKind(points[i].GetKind() & 0xFFFF);
        // Counting down before use gives the first corner 0xFFFFE. The count runs on into the
        // caller's next outline, so no two corners of a polygon share an identifier.
        if (corner)
            --identifier;
        polygon.AddPoint(p.x, p.y, corner ? 1 : 0, identifier, nullptr, nullptr);
        if (corner && i + 1 < points.size() && IsKeyPointKind(points[i + 1].GetKind() & 0xFFFF)) {
            const CPoint2D middle = (p + points[i + 1].GetPoint()).Scale(0.5);
            polygon.AddPoint(middle.x, middle.y, 0, identifier, nullptr, nullptr);
        }
    }
    polygon.EndOutline();
}

/// The outline's points as the group keeps them: closed, rounded and with its wireframe.
void FinishOutline(CCmplxFillOutline* outline)
{
    if (!outline)
        return;
    // The engine repeats the first point at the end; a closed outline holds it once, the closing curve's
    // incoming handle passing to the first point.
    DigitizePointList& points = outline->MainPoints();
    // An outline of two points keeps a repeated end, as removing it would leave a single point.
    if (points.size() > 2 && points.back()->GetPoint() == points.front()->GetPoint()) {
        DigitizePoint* closingIn = nullptr;
        DigitizePoint* firstOut = nullptr;
        outline->FindAttachedAtPoint(points.back(), &closingIn, nullptr);
        outline->FindAttachedAtPoint(points.front(), nullptr, &firstOut);
        if (closingIn) {
            // Copies are passed on, because the call below sets the handles of the very point that
            // the outgoing one belongs to.
            const DigitizePoint in = *closingIn;
            const DigitizePoint out = firstOut ? *firstOut : DigitizePoint();
            outline->AttachAtPoint(points.front(), &in, firstOut ? &out : nullptr);
        }
        // The handles are addressed through their point, so they are cleared while that point
        // still exists.
        outline->AttachHandles(points.back(), nullptr, nullptr);
        points.RemoveBack();
    }
    ClassifyCurvePoints(points, outline);
    outline->m_bClosed = 1;
    outline->CalcWireframeAt({}, kWireframeFinished);
}

// Every point starts as a corner; FinishOutline calls ClassifyCurvePoints once all points and
// handles of the outline are in place.
std::unique_ptr<DigitizePoint> PointWithValues(double x, double y, unsigned userValue, unsigned value)
{
    auto point = std::make_unique<DigitizePoint>(CPoint2D(x, y), PointKind::Corner);
    point->SetData(userValue);
    point->SetFlags(value);
    return point;
}

/// Drops the main points that lie on their neighbours' chord and carry no handles there.
void RemoveRedundantPoints(COutlines& piece)
{
    DigitizePointList& points = piece.MainPoints();
    std::size_t k = 0;
    // The first and the last point are never the middle one of three, so they always stay.
    while (k + 2 < points.size()) {
        DigitizePoint* before = points[k];
        DigitizePoint* middle = points[k + 1];
        DigitizePoint* after = points[k + 2];
        DigitizePoint* in = nullptr;
        DigitizePoint* out = nullptr;
        piece.FindAttachedAtPoint(before, nullptr, &out);
        // Noted as a flag, because the next call reuses the pointer.
        const bool beforeOut = out != nullptr;
        piece.FindAttachedAtPoint(middle, &in, &out);
        const bool middleHandles = in || out;
        piece.FindAttachedAtPoint(after, &in, nullptr);
        const bool afterIn = in != nullptr;
        CPoint2D foot;
        const bool redundant = middle->GetPoint().Distance(before->GetPoint()) < kRedundantPoint
            || middle->GetPoint().Distance(after->GetPoint()) < kRedundantPoint
            || PointToSegmentDistance(before->GetPoint(), after->GetPoint(), middle->GetPoint(), foot)
                < kRedundantPoint;
        // A handle on either stretch means a curve, where the chord says nothing about the line.
        // After a removal k stays, so the same point is tested with its next neighbours: (0,0),
        // (5,0), (9,0), (12,0) shrinks to its two ends.
        if (!beforeOut && !middleHandles && !afterIn && redundant)
            piece.MainPoints().Remove(middle);
        else
            ++k;
    }
}

/// A place on a group's outline ordered by object, then section, then parameter.
auto OrderKey(const COutlineGroup::OutlinePosition& p)
{
    // Tuples compare from left to right, so section 4 at 0.9 comes before section 5 at 0.1 on the
    // same object. The overload below uses the same order, which lets places of both types be
    // compared.
    return std::tuple(p.object, p.segment, p.parameter);
}

auto OrderKey(const DirectionPoints::Position& p)
{
    return std::tuple(p.outline, p.segment, p.fraction);
}

/// Whether the group has a free record with an end on the object both between and outside the two places:
/// a splice or fixed direction there would cut it.
bool WouldCutFreeRecord(
    const COutlineGroup& group, const COutlineGroup::OutlinePosition& a, const COutlineGroup::OutlinePosition& b)
{
    const auto low = std::min(OrderKey(a), OrderKey(b));
    const auto high = std::max(OrderKey(a), OrderKey(b));
    int between = 0;
    int outside = 0;
    for (const DirectionPoints& record : group.m_directionPoints) {
        if (record.type != 0)
            continue;
        for (const DirectionPoints::Position* end : {&record.first, &record.second}) {
            if (end->outline != a.object && end->outline != b.object)
                continue;
            // Only a place strictly between the two counts as between; an end exactly on one of
            // them counts as outside.
            const auto key = OrderKey(*end);
            (key > low && key < high ? between : outside) += 1;
        }
    }
    return between != 0 && outside != 0;
}

/// The group whose outline lies nearest to both points, with the two places found on it; null when none.
COutlineGroup* NearestGroup(const COutlineGroup::GroupList& groups, const CPoint2D& s, const CPoint2D& e,
    bool sameObject, COutlineGroup::OutlinePosition& atS, COutlineGroup::OutlinePosition& atE)
{
    COutlineGroup* best = nullptr;
    double bestSum = std::numeric_limits<double>::max();
    for (const auto& group : groups) {
        COutlineGroup::OutlinePosition ps;
        COutlineGroup::OutlinePosition pe;
        if (!group->FindNearestOutlinePosition(s, ps, false) || !group->FindNearestOutlinePosition(e, pe, false))
            continue;
        // TransferDirectionPoints asks for both places on one outline, while a splice line may
        // join two different ones.
        if ((sameObject && ps.object != pe.object) || WouldCutFreeRecord(*group, ps, pe))
            continue;
        const double sum = s.Distance(ps.position) + e.Distance(pe.position);
        // On equal sums the earlier group wins. The caller's places are written only here, so they
        // hold no result when null is returned.
        if (sum < bestSum) {
            bestSum = sum;
            best = group.get();
            atS = ps;
            atE = pe;
        }
    }
    return best;
}

} // namespace

// Reads the segments one by one: an object opens a group, a move opens an outline in it, and lines
// and curves lengthen that outline. An outline is finished when the next outline or object begins,
// or after the last segment, because only then are all its points known. The bare pointers to the
// current group and outline own nothing; the groups belong to the output list and the outlines to
// their group.
void COutlineGroup::BuildGroupsFromPolygons(CPolygonIterator& polygons, GroupList& out, const COutlineGroup* source)
{
    COutlineGroup* group = nullptr;
    CCmplxFillOutline* outline = nullptr;
    double x[3] = {};
    double y[3] = {};
    int code = 0;
    unsigned userValue = 0;
    unsigned value = 0;
    while (polygons.GetNextSegment(x, y, code, &userValue, &value)) {
        switch (code) {
        case kNewObject: {
            FinishOutline(outline);
            outline = nullptr;
            auto created = std::make_unique<COutlineGroup>();
            // The style is set first, because the record below is asked for with it.
            if (source)
                created->Style() = source->Style();
            // The record, the source's or a fresh one, gives the new fill its settings.
            created->GetParamsRecord(created->Style(), created->ObjectType(), 0, 0);
            if (source) {
                created->m_InVectorList = source->m_InVectorList;
                created->m_nTieIndex = source->m_nTieIndex;
            }
            created->m_nFillRule = kOddEvenRule;
            group = created.get();
            out.push_back(std::move(created));
            break;
        }
        case kMoveTo: {
            FinishOutline(outline);
            outline = nullptr;
            // An outline that comes before any object has no group to hold it, so it is skipped
            // together with the lines and curves that follow it.
            if (!group)
                break;
            auto created = std::make_unique<CCmplxFillOutline>(OutlineType::kHole);
            created->MainPoints().Append(PointWithValues(x[0], y[0], userValue, value));
            outline = created.get();
            group->AddChild(std::move(created));
            break;
        }
        case kLineTo:
            if (outline)
                outline->MainPoints().Append(PointWithValues(x[0], y[0], userValue, value));
            break;
        case kCubicTo: {
            if (!outline)
                break;
            // There is always a last point here, since an outline is created together with the
            // point of its move.
            DigitizePoint* previous = outline->MainPoints().back();
            DigitizePoint* point = outline->MainPoints().Append(PointWithValues(x[2], y[2], userValue, value));
            // The control positions become the facing handles, unless one sits on its point.
            DigitizePoint* previousIn = nullptr;
            // The previous point may have an incoming handle from the curve before it. The
            // attaching call takes both handles, so the old one is copied and passed along with
            // the new outgoing one.
            outline->FindAttachedAtPoint(previous, &previousIn, nullptr);
            const DigitizePoint keptIn = previousIn ? *previousIn : DigitizePoint();
            const DigitizePoint out1(CPoint2D(x[0], y[0]), PointKind::BezierHandle);
            const DigitizePoint in2(CPoint2D(x[1], y[1]), PointKind::BezierHandle);
            const bool firstControl = !(out1.GetPoint() == previous->GetPoint());
            const bool secondControl = !(in2.GetPoint() == point->GetPoint());
            if (firstControl)
                outline->AttachAtPoint(previous, previousIn ? &keptIn : nullptr, &out1);
            if (secondControl)
                outline->AttachAtPoint(point, &in2, nullptr);
            break;
        }
        default:
            break;
        }
    }
    FinishOutline(outline);
}

// All outlines go into one polygon, so that crossings between them count too. Returns 0 with the
// result list untouched when there is nothing to split, otherwise 1 with the pieces appended. This
// group keeps its own outlines either way; putting the pieces in its place is left to the caller.
int COutlineGroup::SplitIntoGroups(GroupList& result)
{
    CPolygonObject polygon(1, 1.0);
    polygon.BeginObject(0, m_nFillRule);
    int identifier = kFirstIdentifier;
    for (const auto& child : m_children)
        if (const auto* outline = dynamic_cast<const CVectorObject*>(child.get()); outline && !IsSplitLine(outline))
            AddTaggedOutline(polygon, outline->CurvePoints(), identifier);
    polygon.EndObject();
    int flag = 1;
    std::unique_ptr<CPolygonIterator> evaluation(
        CPolygonProcessor::EvaluateOutlines(&polygon, nullptr, 0, 0.0, 0, &flag));
    // A single object is accepted only if the flag has come back as zero; with two or more objects
    // the flag does not matter.
    if (!evaluation || (flag && evaluation->GetNumObjects() <= 1))
        return 0;

    const CPoint2D exit = GetExitPointPtr()->GetPoint();
    const CPoint2D entry = GetEntryPointPtr()->GetPoint();
    GroupList pieces;
    BuildGroupsFromPolygons(*evaluation, pieces, this);
    // The area is read through GetColumnWidthAt(0) once the piece has its wireframe, and is
    // compared without its sign.
    std::erase_if(pieces, [&](const std::unique_ptr<COutlineGroup>& piece) {
        piece->CalcWireframeAt({}, kWireframeFinished);
        const double area = piece->GetColumnWidthAt(0);
        piece->Style() = Style();
        piece->m_nFillRule = kOddEvenRule;
        return std::abs(area) < kLeastPieceArea;
    });
    // Counted after the small pieces are gone: a fill still in one piece keeps its entry and exit,
    // while several pieces could not share them.
    if (pieces.size() == 1) {
        pieces.front()->GetExitPointPtr()->SetPoint(exit);
        pieces.front()->GetEntryPointPtr()->SetPoint(entry);
    }
    // Redundant points go before the transfers below, which record places by object, section and
    // parameter; removing points later would leave those places wrong.
    for (const auto& piece : pieces) {
        for (const auto& child : piece->Children())
            RemoveRedundantPoints(*child);
        piece->CalcWireframeAt({}, kWireframeFinished);
    }
    TransferSpliceLines(pieces, *this);
    TransferDirectionPoints(pieces, *this);
    for (auto& piece : pieces) {
        // A piece that got a record or has a direction line keeps to that. The others try the
        // source's remaining directions, and fall back on its first one if none fits.
        if (piece->m_directionPoints.empty() && !piece->HasDirectionLines())
            piece->TakeOverDirections(*this, true);
        result.push_back(std::move(piece));
    }
    return 1;
}

void COutlineGroup::MakeOffsetGroups(double distance, GroupList& result)
{
    const double area = std::abs(GetColumnWidthAt(0));
    // The second test bounds how far an outline may shrink: with an area of 200 a distance of -10
    // still runs, as 100 is not above 100, while -11 gives 121 and stops here. Growing has no such
    // bound.
    if (area < kLeastPieceArea || (distance < 0.0 && distance * distance > area / 2.0))
        return;
    CPolygonObject polygon(1, 1.0);
    polygon.BeginObject(0, m_nFillRule);
    for (const auto& child : m_children) {
        if (IsSplitLine(child.get()))
            continue;
        const auto* outline = dynamic_cast<const CVectorObject*>(child.get());
        int marks = 0;
        // This call and the one with false form a pair around the reading and share the marks, so
        // neither works without the other.
        child->ClosePointList(true, &marks, true);
        AddOutlineToPolygon(polygon, *child, outline ? outline->CurvePoints() : child->OutlinePoints(1));
        child->ClosePointList(false, &marks, true);
    }
    polygon.EndObject();
    std::unique_ptr<CPolygonIterator> evaluation(
        CPolygonProcessor::EvaluateOutlines(&polygon, nullptr, 0, distance, 1, nullptr));
    if (!m_SpliceLines.empty()) {
        m_SpliceLines.clear();
        ClearDirectionLines();
    }
    if (!evaluation)
        return;
    GroupList made;
    // No source is passed, so the new groups take over only the style, set below; the vector list
    // setting and the tie index are not copied.
    BuildGroupsFromPolygons(*evaluation, made, nullptr);
    for (auto& group : made) {
        group->Style() = Style();
        group->CalcWireframeAt({}, kWireframeFinished);
        result.push_back(std::move(group));
    }
}

int COutlineGroup::OffsetOutlines(double distance)
{
    if (!m_SpliceLines.empty()) {
        // The fill keeps its stitches at its own angle once the splices and their directions are gone.
        const int inputting = m_CurrInputting;
        // The inputting state is saved before this call and put back after it, so that clearing
        // leaves no trace there.
        ClearSplicesAndDirections();
        m_CurrInputting = inputting;
    }
    // Selected outlines all take the distance as given, so with a distance of 5 a selected hole
    // gets 5, where without a selection it would get -5.
    if (!m_SubSelection.empty()) {
        for (COutlines* outline : m_SubSelection)
            OffsetOutline(*outline, distance);
    } else {
        // The first child grows by the distance, the holes after it shrink by it.
        double sign = 1.0;
        for (const auto& child : m_children) {
            if (!IsSplitLine(child.get()))
                OffsetOutline(*child, sign * distance);
            // Switched after the first child even if that is a split, so each later child gets the
            // opposite sign.
            sign = -1.0;
        }
    }
    // The records name places on the old outlines, so each is fitted to the new ones or dropped.
    // The loop runs from the back because removing a record moves the later ones down.
    for (std::size_t r = m_directionPoints.size(); r-- > 0;)
        if (!RefitDirectionPoints(static_cast<int>(r), 0))
            RemoveDirectionRecord(r);
    CalcWireframeAt({}, kWireframeFinished);
    GenerateStitches(1);
    return 1;
}

// Works on one outline alone and swaps its points, not the object, so that pointers to it, such as
// those in the sub-selection, stay valid. When nothing usable comes back, the outline keeps its
// points.
void COutlineGroup::OffsetOutline(COutlines& outline, double distance)
{
    CPolygonObject polygon(1, 1.0);
    polygon.BeginObject(0, kOddEvenRule);
    int marks = 0;
    outline.ClosePointList(true, &marks, true);
    const auto* vector = dynamic_cast<const CVectorObject*>(&outline);
    AddOutlineToPolygon(polygon, outline, vector ? vector->CurvePoints() : outline.OutlinePoints(1));
    outline.ClosePointList(false, &marks, true);
    polygon.EndObject();
    std::unique_ptr<CPolygonIterator> evaluation(
        CPolygonProcessor::EvaluateOutlines(&polygon, nullptr, 0, distance, 1, nullptr));
    if (!evaluation)
        return;
    GroupList groups;
    BuildGroupsFromPolygons(*evaluation, groups, nullptr);
    COutlines* chosen = nullptr;
    // An offset can break one outline into several. With areas of 40 and 250 the second wins, and
    // only its first outline is used. Starting below zero lets even a piece without area be
    // chosen.
    double largest = -1.0;
    for (const auto& group : groups) {
        group->CalcWireframeAt({}, kWireframeFinished);
        if (group->GetChildCount() == 0)
            continue;
        const double area = std::abs(group->GetColumnWidthAt(0));
        if (area > largest) {
            largest = area;
            chosen = group->GetChild(0);
        }
    }
    if (!chosen)
        return;
    // The old points go only now that a replacement is known. The chosen outline still belongs to
    // the local groups, which live until the method ends.
    outline.DeletePointObjects();
    outline.MainPoints().clear();
    for (DigitizePoint* point : chosen->MainPoints()) {
        DigitizePoint* copy = outline.MainPoints().Append(point->GetPoint(), point->GetType());
        DigitizePoint* in = nullptr;
        DigitizePoint* out = nullptr;
        if (chosen->FindAttachedAtPoint(point, &in, &out))
            outline.AttachAtPoint(copy, in, out);
    }
    outline.CalcWireframeAt({}, kWireframeFinished);
}

int COutlineGroup::TransferSpliceLines(GroupList& groups, const COutlineGroup& source)
{
    int handed = 0;
    for (const auto& splice : source.m_SpliceLines) {
        const DigitizePointList& points = splice->MainPoints();
        if (points.size() < 2)
            continue;
        OutlinePosition atS;
        OutlinePosition atE;
        COutlineGroup* target
            = NearestGroup(groups, points.front()->GetPoint(), points.back()->GetPoint(), false, atS, atE);
        if (!target || !target->AddSpliceBetween(kAnchorZoom, atS.position, atE.position))
            continue;
        // The line just added is taken from the back of the target's list, so nothing else may be
        // added in between.
        CVectorLine& line = *target->m_SpliceLines.back();
        // The inner points of the source line follow the new first point, with their handles.
        for (std::size_t k = 1; k + 1 < points.size(); ++k) {
            // The index is the same in both lines: from a source of four points, points 1 and 2 go
            // in at 1 and 2, ahead of the new line's own last point. The ends are not copied, as
            // the new line has its own on the target's outline.
            auto copy = std::make_unique<DigitizePoint>(points[k]->GetPoint(), points[k]->GetType());
            DigitizePoint* added = line.MainPoints().InsertAt(k, std::move(copy));
            DigitizePoint* in = nullptr;
            DigitizePoint* out = nullptr;
            if (splice->FindAttachedAtPoint(points[k], &in, &out))
                line.AttachAtPoint(added, in, out);
        }
        line.CalcWireframeAt({}, kWireframeFinished);
        handed = 1;
    }
    return handed;
}

int COutlineGroup::TransferDirectionPoints(GroupList& groups, const COutlineGroup& source)
{
    int handed = 0;
    // The two lists run in parallel, entry r of one belonging to entry r of the other, so entries
    // beyond the shorter one are left out.
    const std::size_t count = std::min(source.m_directionPoints.size(), source.m_DirectionEnds.size());
    for (std::size_t r = 0; r < count; ++r) {
        const DirectionPoints& record = source.m_directionPoints[r];
        // Records of other types are left to TakeOverDirections, which in turn skips type 1.
        if (record.type != 1)
            continue;
        const DirectionEnds& ends = source.m_DirectionEnds[r];
        OutlinePosition at1;
        OutlinePosition at2;
        COutlineGroup* target = NearestGroup(groups, ends.end1, ends.end2, true, at1, at2);
        if (!target)
            continue;
        DirectionPoints copy = record;
        // Object and section numbers of the source mean nothing on the piece, so the places found
        // there replace them; the end positions pass on unchanged.
        copy.first = {at1.object, at1.segment, at1.parameter};
        copy.second = {at2.object, at2.segment, at2.parameter};
        target->AppendDirectionRecord(copy, ends.end1, ends.end2);
        target->CalcWireframeAt({}, kWireframeFinished);
        target->GenerateStitches(1);
        handed = 1;
    }
    return handed;
}

int COutlineGroup::RemoveChildAt(int index)
{
    if (index < 0 || index >= GetChildCount())
        return 0;
    // This has to come before the erase, while the index still names the child that goes. The
    // result is 0 whether or not a child was removed.
    DeleteOutlineRecords(index);
    m_children.erase(m_children.begin() + index);
    Recompute();
    return 0;
}

// A stored choice wins, then the colours, then the caller's wish for manual; the shape is measured
// only if none of these decides.
int COutlineGroup::GetTieIndex(bool preferManual)
{
    constexpr int kDefaultChoice = -1;
    const int stored = COutlines::GetTieIndex();
    if (stored != kDefaultChoice && stored != NoTieIndex)
        return stored;
    if (Style().VectorParams.BrushColor.m_nColor == -1 && Style().VectorParams.PenColor.m_nColor != -1)
        return NoTieIndex;
    if (preferManual)
        return kManualFillType;
    double perimeter = 0.0;
    // Holes count as well, so they lengthen the perimeter and make the shape look narrower.
    for (const auto& child : m_children) {
        const auto* outline = dynamic_cast<const CVectorObject*>(child.get());
        if (!outline || IsSplitLine(child.get()))
            continue;
        const DigitizePtArray& points = outline->CurvePoints();
        for (std::size_t i = 1; i < points.size(); ++i)
            perimeter += points[i].GetPoint().Distance(points[i - 1].GetPoint());
    }
    double area = 0.0;
    GetNearestOutlinePoint(nullptr, &area);
    // The sides of the rectangle that has this perimeter and area.
    const double discriminant = perimeter * perimeter - 16.0 * area;
    // A square gives exactly 0 and a circle less, as its squared perimeter is only about 12.6
    // times its area. Such compact shapes match no elongated rectangle, and a negative value would
    // have no real root.
    if (discriminant <= 0.0)
        return kSingleDirectionFillType;
    // A shape of 100 by 20 has perimeter 240 and area 2000, so the root is 160, the length 400 / 4
    // = 100 and the width 8000 / 400 = 20.
    const double root = std::sqrt(discriminant);
    const double length = (perimeter + root) / 4.0;
    const double width = 4.0 * area / (perimeter + root);
    const double narrow = std::min(length, width);
    const double broad = std::max(length, width);
    constexpr double kNarrow = 30.0;
    constexpr double kRatherNarrow = 60.0;
    constexpr double kElongated = 0.5;
    // A width of 20 is automatic at once. A shape of 80 by 40 is below 60, but its ratio is
    // exactly 0.5, which is not less, so it gets the single direction.
    return narrow < kNarrow || (narrow < kRatherNarrow && narrow / broad < kElongated) ? kAutomaticFillType
                                                                                       : kSingleDirectionFillType;
}

// Tests the sections of this group's wireframes against those of the other and stops at the first
// crossing. A line that lies wholly inside the fill crosses nothing and gives 0.
int COutlineGroup::IntersectsOutline(const COutlines& other) const
{
    const DigitizePtArray& theirs = DirectionWireframe(other);
    for (const AttachableWireframe& wireframe : AttachableWireframes(*this, SpliceLists::None))
        for (int i = 0; i + 1 < wireframe.path.GetPointCount(); ++i)
            for (std::size_t k = 0; k + 1 < theirs.size(); ++k) {
                CPoint2D crossing;
                double t1 = 0.0;
                double t2 = 0.0;
                if (IntersectSegments(wireframe.path.GetPoint(i), wireframe.path.GetPoint(i + 1), theirs[k].GetPoint(),
                        theirs[k + 1].GetPoint(), crossing, t1, t2))
                    return 1;
            }
    return 0;
}

// Tries records whose midpoint lies inside this fill, then direction lines that cross its outline,
// then, if asked, a line made from the source's first direction. The source has to be another
// group, because the loop over its direction lines appends to this group's list. The stitch angle
// is taken over even when the result is 0.
int COutlineGroup::TakeOverDirections(const COutlineGroup& source, bool fallback)
{
    SetStitchAngleValue(source.GetStitchAngle());
    bool taken = false;
    const std::size_t count = std::min(source.m_directionPoints.size(), source.m_DirectionEnds.size());
    for (std::size_t r = 0; r < count; ++r) {
        const DirectionPoints& record = source.m_directionPoints[r];
        const DirectionEnds& ends = source.m_DirectionEnds[r];
        if (record.type == 1 || !IsInsideFill((ends.end1 + ends.end2).Scale(0.5), m_nFillRule, nullptr))
            continue;
        AppendDirectionRecord(record, ends.end1, ends.end2);
        // Refitting addresses a record by its index, so the record is appended first and taken out
        // again if it does not fit.
        if (RefitDirectionPoints(static_cast<int>(m_directionPoints.size()) - 1, 0))
            taken = true;
        else
            RemoveDirectionRecord(m_directionPoints.size() - 1);
    }
    for (const auto& object : source.m_auxList)
        if (const COutlines* line = DirectionLineOf(object.get()); line && IntersectsOutline(*line)) {
            m_auxList.push_back(line->Clone());
            taken = true;
        }
    const bool sourceHasInput = !source.m_directionPoints.empty() || source.HasDirectionLines();
    // Applies only if the source had directions and none of them found a place here; a source
    // without any leaves just its angle.
    if (fallback && sourceHasInput && m_directionPoints.empty() && !HasDirectionLines()) {
        CPoint2D from;
        CPoint2D to(1.0, 0.0);
        if (!source.m_DirectionEnds.empty()) {
            from = source.m_DirectionEnds.front().end1;
            to = source.m_DirectionEnds.front().end2;
        } else {
            // Only the first direction line is looked at; if it has no points, the line from (0,0)
            // to (1,0) stands.
            for (const auto& object : source.m_auxList)
                if (const COutlines* line = DirectionLineOf(object.get())) {
                    if (!line->MainPoints().empty()) {
                        from = line->MainPoints().front()->GetPoint();
                        to = line->MainPoints().back()->GetPoint();
                    }
                    break;
                }
        }
        // This line is not tested against the outline, so it may lie outside the fill.
        auto line = std::make_unique<CVectorLine>();
        line->MainPoints().Append(from, PointKind::Corner);
        line->MainPoints().Append(to, PointKind::Corner);
        line->CalcWireframeAt({}, kWireframeFinished);
        m_auxList.push_back(std::move(line));
        taken = true;
    }
    if (!taken)
        return 0;
    CalcWireframeAt({}, kWireframeFinished);
    GenerateStitches(1);
    return 1;
}

} // namespace corvantia
