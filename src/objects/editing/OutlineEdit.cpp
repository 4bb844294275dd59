#include "objects/editing/OutlineEdit.h"

#include "geometry/curves/Bezier.h"
#include "geometry/points/PointKinds.h"
#include "geometry/points/VectorMath.h"
#include "geometry/transform/AffineTransformation.h"
#include "geometry/transform/GeneralTransformation.h"
#include "objects/columns/Singleline.h"
#include "objects/core/ObjectTypes.h"
#include "objects/core/Outlines.h"
#include "objects/core/design/Design.h"
#include "objects/editing/EditView.h"
#include "objects/fills/CmplxFill.h"
#include "objects/fills/DirectionPoints.h"
#include "objects/fills/FillOutline.h"
#include "objects/fills/OutlineGroup.h"
#include "objects/runs/Walk.h"
#include "objects/vectors/VectorLine.h"
#include "stitches/points/DigitizePointList.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace corvantia {

namespace {

/// Points are looked for within this many design units at zoom 100, and never closer than the floor.
constexpr double kPointRadiusAtFullZoom = 3000;
constexpr double kMinimumPointRadius = 30;
/// Segments are hit within this many design units at zoom 100.
constexpr double kSegmentToleranceAtFullZoom = 1000;

/// Point kinds that have no marker of their own in this editor's tables but share one.
constexpr int kStitchPoint = 1;
constexpr int kBreakPoint = 48;
constexpr int kWidthPoint1 = 41;
constexpr int kWidthPoint2 = 42;
constexpr int kLetteringHandle = 45;
constexpr int kOriginPoint = 58;
constexpr int kDraggedPoint = 62;

bool PointInTriangle(const CPoint2D& p, const CPoint2D& a, const CPoint2D& b, const CPoint2D& c)
{
    const auto side = [](const CPoint2D& p1, const CPoint2D& p2, const CPoint2D& p3) {
        return (p1.x - p3.x) * (p2.y - p3.y) - (p2.x - p3.x) * (p1.y - p3.y);
    };
    const double d1 = side(p, a, b);
    const double d2 = side(p, b, c);
    const double d3 = side(p, c, a);
    const bool negative = d1 < 0 || d2 < 0 || d3 < 0;
    const bool positive = d1 > 0 || d2 > 0 || d3 > 0;
    return !(negative && positive);
}

bool InSquare(const CPoint2D& p, const CPoint2D& c, double r)
{
    return std::abs(p.x - c.x) <= r && std::abs(p.y - c.y) <= r;
}

bool InCircle(const CPoint2D& p, const CPoint2D& c, double r)
{
    return std::hypot(p.x - c.x, p.y - c.y) <= r;
}

bool InDiamond(const CPoint2D& p, const CPoint2D& c, double r)
{
    return std::abs(p.x - c.x) + std::abs(p.y - c.y) <= r;
}

bool InRect(const CPoint2D& p, double left, double right, double bottom, double top)
{
    return left <= p.x && p.x <= right && bottom <= p.y && p.y <= top;
}

/// Whether a computed outline point stands for one of the list's digitised points.
bool CountsAsDigitised(int type)
{
    return type == PointKind::Corner || type == PointKind::Curve || type == kDraggedPoint
        || type == PointKind::OutlineStart || type == kBreakPoint || IsPointKindGroupA(type);
}

/// The outline of point lists that have no computed outline of their own, such as markers.
const DigitizePtArray kNoOutline;

bool IsBreak(int type)
{
    return type == PointKind::OutlineStart || type == kBreakPoint;
}

/// Whether the object computes the line through its points where its placement puts it, and marks the points
/// there, while it keeps them where they were digitised: runs, single lines (their width points too) and vector
/// lines (splice and direction lines too).
bool ComputesLinePlaced(const COutlines& object)
{
    const int type = object.ObjectType();
    return type == ObjectTypeCode::kVectorLine || type == ObjectTypeCode::kManual
        || type == ObjectTypeCode::kSingleLineColumn || dynamic_cast<const CWalk*>(&object) != nullptr;
}

/// The code a hit test answers while it only classifies the point under the pointer.
int ClassifyPointType(int type)
{
    switch (type) {
    case kOriginPoint:
        return EditResult::kOverOrigin;
    case PointKind::Curve:
    case PointKind::SmoothBezier:
        return EditResult::kOverCurvePoint;
    case PointKind::EntryPoint:
        return EditResult::kOverEntry;
    case PointKind::ExitPoint:
        return EditResult::kOverExit;
    case kWidthPoint1:
    case kWidthPoint2:
        return EditResult::kOverWidthPoint;
    case kLetteringHandle:
        return EditResult::kOverLetteringHandle;
    case PointKind::DirectionStart:
    case PointKind::DirectionEnd:
    case PointKind::RadialCentre:
    case PointKind::RadialRadius:
    case PointKind::BezierHandle:
    case PointKind::HandlePoint:
    case 47:
    case 49:
    case 59:
        return EditResult::kOverDirectionPoint;
    case PointKind::Corner:
    case PointKind::OutlineStart:
    case kBreakPoint:
    case PointKind::CuspBezier:
    case 9:
    case 11:
    case 50:
    case 51:
    case 57:
        return EditResult::kOverPoint;
    default:
        return EditResult::kNothing;
    }
}

} // namespace

COutlineEdit::COutlineEdit(COutlines& owner) : m_owner(owner)
{
}

COutlineEdit::~COutlineEdit() = default;

namespace {

void AddParts(COutlines& object, std::vector<COutlineEdit::EditablePart>& parts)
{
    const auto add = [&parts, &object](DigitizePointList& points, const DigitizePtArray& outline) {
        if (!points.empty())
            parts.push_back({&points, &outline, &object});
    };
    // Objects of one outline compute it into their first array, or, when they have no rails, into the rail's.
    const bool rails = !object.Rail1Points().empty() || !object.Rail2Points().empty();
    const DigitizePtArray& mainOutline
        = object.OutlinePoints(0).empty() && !rails ? object.OutlinePoints(1) : object.OutlinePoints(0);
    add(object.MainPoints(), mainOutline);
    add(object.Rail1Points(), object.OutlinePoints(1));
    add(object.Rail2Points(), object.OutlinePoints(2));
}

} // namespace

std::vector<COutlineEdit::EditablePart> COutlineEdit::EditableParts() const
{
    std::vector<EditablePart> parts;
    if (m_owner.ObjectType() == ObjectTypeCode::kOutlineGroup) {
        // A fill is edited through its outlines, its splice and direction lines and its direction markers.
        auto& group = static_cast<COutlineGroup&>(m_owner);
        for (const auto& member : group.Children())
            AddParts(*member, parts);
        for (const auto& splice : group.SpliceLines())
            AddParts(*splice, parts);
        for (COutlines* line : group.EditAttachedObjects())
            AddParts(*line, parts);
        if (!group.m_DirectionMarkers.empty())
            parts.push_back({&group.m_DirectionMarkers, &kNoOutline, &group});
        return parts;
    }
    AddParts(m_owner, parts);
    return parts;
}

COutlines& COutlineEdit::ObjectOfPoint(const DigitizePoint* point) const
{
    for (const EditablePart& part : InsertionParts()) {
        if (part.points->Contains(point))
            return *part.object;
        for (DigitizePoint* node : *part.points) {
            DigitizePoint* in = nullptr;
            DigitizePoint* out = nullptr;
            part.object->FindAttachedAtPoint(node, &in, &out);
            if (point && (in == point || out == point))
                return *part.object;
        }
    }
    return m_owner;
}

bool COutlineEdit::MarkerContains(
    int type, const CPoint2D& at, bool highlighted, int markerSize, int zoom, const CPoint2D& position)
{
    const int size = highlighted ? markerSize + markerSize / 3 : markerSize;
    const double m = static_cast<double>(size) * 100 / std::max(1, zoom);
    const double w = m / 2 + 1;
    const double o = m / 3 + 1;
    const double v = 2 * m / 3 + 1;
    const double q = 3 * (m / 3);
    const double m1 = m + 1;
    const double x = at.x;
    const double y = at.y;
    switch (type) {
    case kStitchPoint:
    case PointKind::Curve:
    case PointKind::BezierHandle:
    case PointKind::HandlePoint:
        return InCircle(position, at, w);
    case PointKind::Corner:
    case PointKind::OutlineStart:
    case kBreakPoint:
    case PointKind::CuspBezier:
        return PointInTriangle(position, {x, y + v}, {x - w, y - o}, {x + w, y - o});
    case 9:
    case 50:
    case 56:
    case kLetteringHandle:
        return InSquare(position, at, w);
    case 51:
        return InCircle(position, at, 1.5 * w);
    case PointKind::SmoothBezier:
        return InDiamond(position, at, w);
    case PointKind::DirectionStart:
    case PointKind::DirectionEnd:
    case kWidthPoint1:
    case kWidthPoint2:
    case PointKind::RadialCentre:
    case PointKind::RadialRadius:
    case 47:
    case 49:
    case 59:
        return InDiamond(position, at, q);
    case 57:
        return InCircle(position, at, v);
    case kOriginPoint:
        return InRect(position, x - 2 * w, x + 2 * w, y - o, y + o);
    case PointKind::EntryPoint:
        return InSquare(position, at, m1) || InRect(position, x - 2 * m1, x - m1, y - 2 * m1, y - m1);
    case PointKind::ExitPoint:
        return InSquare(position, at, m1) || InRect(position, x + m1, x + 2 * m1, y + m1, y + 2 * m1);
    default:
        return false;
    }
}

void COutlineEdit::ClearSelectedPoints(EditContext& context)
{
    context.selection.clear();
}

void COutlineEdit::SelectPoint(EditContext& context, DigitizePoint* point)
{
    if (m_owner.m_bLocked || !point)
        return;
    if (std::find(context.selection.begin(), context.selection.end(), point) == context.selection.end())
        context.selection.push_back(point);
}

int COutlineEdit::HitTest(
    EditContext& context, const CPoint2D& position, int mode, DigitizePoint** found, bool skipHandles)
{
    if (found)
        *found = nullptr;
    if (m_owner.m_bLocked)
        return EditResult::kNothing;
    if (const int result = HitTestCandidates(context, position, mode, found, skipHandles))
        return result;
    // Points that the object names by identity come last.
    std::vector<DigitizePoint*> ids;
    m_owner.GetPointIdList(ids);
    return HitTestListed(context, position, mode, found, ids);
}

int COutlineEdit::HitTestCandidates(
    EditContext& context, const CPoint2D& position, int mode, DigitizePoint** found, bool skipHandles)
{
    const int kind = m_owner.ObjectType();
    const int editMode = context.editMode;
    // Designs and colour changes offer only their entry and exit, in every mode.
    if (kind == ObjectTypeCode::kDesign || kind == ObjectTypeCode::kColorChange)
        return HitTestSpecialPoints(context, position, mode, found);
    if (kind == ObjectTypeCode::kExpandedStitches)
        return editMode == EditMode::kStitches ? HitTestStitches(context, position, mode, nullptr)
                                               : EditResult::kNothing;
    if (editMode == EditMode::kStitches)
        return HitTestStitches(context, position, mode, nullptr);
    if (editMode == EditMode::kDecorativeHandles) {
        if (kind == ObjectTypeCode::kComplexFill)
            return EditResult::kNothing;
        if (kind == ObjectTypeCode::kLettering)
            return HitTestPointLists(context, position, mode, found, skipHandles);
        if (kind == ObjectTypeCode::kLetter) {
            // A letter offers only its entry, exit and handle points here.
            std::vector<DigitizePoint*> points;
            for (const EditablePart& part : EditableParts())
                for (DigitizePoint* point : *part.points)
                    if (const int type = point->GetType();
                        type == PointKind::EntryPoint || type == PointKind::ExitPoint || type == kLetteringHandle)
                        points.push_back(point);
            return HitTestListed(context, position, mode, found, points);
        }
        return HitTestListed(context, position, mode, found, m_owner.EditFrameHandles());
    }
    if (editMode == EditMode::kStitchDirection
        && (kind == ObjectTypeCode::kWalk || kind == ObjectTypeCode::kManual || kind == ObjectTypeCode::kComplexFill))
        return EditResult::kNothing;
    if (kind == ObjectTypeCode::kComplexFill)
        return HitTestComplexFill(context, position, mode, found, skipHandles);
    // Direction editing offers a column's direction lines before its own points.
    if (editMode == EditMode::kStitchDirection) {
        std::vector<DigitizePoint*> directionEnds;
        m_owner.GetRailLists(directionEnds);
        if (const int result = HitTestListed(context, position, mode, found, directionEnds))
            return result;
    }
    if (const int result = HitTestPointLists(context, position, mode, found, skipHandles))
        return result;
    if (const int result = HitTestListed(context, position, mode, found, m_owner.EditFrameHandles()))
        return result;
    return HitTestSpecialPoints(context, position, mode, found);
}

int COutlineEdit::HitTestListed(EditContext& context, const CPoint2D& position, int mode, DigitizePoint** found,
    const std::vector<DigitizePoint*>& points)
{
    const double radius = std::max(kMinimumPointRadius, kPointRadiusAtFullZoom / std::max(1, context.zoom));
    for (DigitizePoint* point : points) {
        const CPoint2D at = ShownAt(*point);
        if (std::hypot(at.x - position.x, at.y - position.y) >= radius
            || !MarkerContains(point->GetType(), at, false, context.markerSize, context.zoom, position))
            continue;
        if (mode == SelectedOnly
            && std::find(context.selection.begin(), context.selection.end(), point) == context.selection.end())
            continue;
        if (const int result = ActOnHitPoint(context, position, mode, point, found))
            return result;
    }
    return EditResult::kNothing;
}

int COutlineEdit::HitTestPointLists(
    EditContext& context, const CPoint2D& position, int mode, DigitizePoint** found, bool skipHandles)
{
    // The points of the lists in order, each node followed by its handles.
    for (const EditablePart& part : EditableParts())
        for (DigitizePoint* point : *part.points) {
            std::vector<DigitizePoint*> candidates{point};
            if (!skipHandles) {
                DigitizePoint* in = nullptr;
                DigitizePoint* out = nullptr;
                part.object->FindAttachedAtPoint(point, &in, &out);
                for (DigitizePoint* handle : {in, out})
                    if (handle)
                        candidates.push_back(handle);
            }
            if (const int result = HitTestListed(context, position, mode, found, candidates))
                return result;
        }
    return EditResult::kNothing;
}

int COutlineEdit::HitTestSpecialPoints(EditContext& context, const CPoint2D& position, int mode, DigitizePoint** found)
{
    const auto special = SpecialPoints();
    return HitTestSpecial(context, position, mode, found, {special.begin(), special.end()});
}

int COutlineEdit::HitTestSpecial(EditContext& context, const CPoint2D& position, int mode, DigitizePoint** found,
    const std::vector<DigitizePoint*>& points)
{
    // Special points are hit on their marker alone, without the distance pre-filter, and only select or report.
    for (DigitizePoint* special : points) {
        if (!special)
            continue;
        if (!MarkerContains(special->GetType(), ShownAt(*special), false, context.markerSize, context.zoom, position))
            continue;
        if (mode == SelectedOnly
            && std::find(context.selection.begin(), context.selection.end(), special) == context.selection.end())
            continue;
        if (found)
            *found = special;
        if (mode == SelectOnly) {
            context.selection.assign(1, special);
            return EditResult::kSelected;
        }
        return ClassifyPointType(special->GetType());
    }
    return EditResult::kNothing;
}

int COutlineEdit::HitTestComplexFill(
    EditContext& context, const CPoint2D& position, int mode, DigitizePoint** found, bool skipHandles)
{
    if (const int result = HitTestPointLists(context, position, mode, found, skipHandles))
        return result;
    auto& fill = static_cast<CCmplxFill&>(m_owner);
    // While a companion satin stands for the fill, the fill's direction and outlines are edited through it.
    const bool satinStandsIn = fill.IsColumnOrFill() != 0;
    const COutlines* guide = fill.FirstGuide();
    const bool guideRefuses = guide && guide->IsLocked();
    DigitizePoint* entry = fill.GetEntryPointPtr();
    DigitizePoint* exit = fill.GetExitPointPtr();
    DigitizePoint* start = fill.GetDirectionStart();
    DigitizePoint* end = fill.GetDirectionEnd();
    // The entry, exit and direction are offered only once the fill has all four of them; the entry's kind is
    // tried before the exit's, whichever member keeps it.
    if (entry && exit && start && end) {
        if (entry->GetType() == PointKind::ExitPoint && exit->GetType() == PointKind::EntryPoint)
            std::swap(entry, exit);
        std::vector<DigitizePoint*> special{entry, exit};
        if (!satinStandsIn && !guideRefuses) {
            special.push_back(start);
            special.push_back(end);
        }
        if (const int result = HitTestSpecial(context, position, mode, found, special))
            return result;
    }
    const CCmplxFillOutline* inner = fill.GetRootFillOutline();
    if (satinStandsIn || !inner)
        return EditResult::kNothing;
    // The points of the inner outline, less any direction ends, then those of the guide line; a locked guide
    // keeps its points out of reach as it keeps its direction ends.
    std::vector<DigitizePoint*> outlinePoints;
    for (DigitizePoint* point : inner->MainPoints())
        if (point->GetType() != PointKind::DirectionStart && point->GetType() != PointKind::DirectionEnd)
            outlinePoints.push_back(point);
    if (guide && !guideRefuses)
        for (DigitizePoint* point : guide->MainPoints())
            outlinePoints.push_back(point);
    return HitTestSpecial(context, position, mode, found, outlinePoints);
}

namespace {

/// Where an object keeps an entry or exit point that has not been placed.
constexpr double kUnsetCoordinate = 32000.0;

bool IsSetPoint(const DigitizePoint* point)
{
    return point && (point->GetX() != kUnsetCoordinate || point->GetY() != kUnsetCoordinate);
}

} // namespace

std::array<DigitizePoint*, 4> COutlineEdit::SpecialPoints() const
{
    DigitizePoint* width1 = nullptr;
    DigitizePoint* width2 = nullptr;
    if (m_owner.ObjectType() == ObjectTypeCode::kSingleLineColumn) {
        const auto& line = static_cast<const CSingleline&>(m_owner);
        width1 = line.WidthPoint1();
        width2 = line.WidthPoint2();
    }
    DigitizePoint* entry = m_owner.GetEntryPointPtr();
    DigitizePoint* exit = m_owner.GetExitPointPtr();
    // A walk or manual object offers its entry and exit as a pair: one of them alone is not picked.
    const int kind = m_owner.ObjectType();
    if ((kind == ObjectTypeCode::kWalk || kind == ObjectTypeCode::kManual) && !(IsSetPoint(entry) && IsSetPoint(exit)))
        entry = exit = nullptr;
    return {width1, width2, entry, exit};
}

const CAffineTransformation* COutlineEdit::MarkPlacementOf(const DigitizePoint* point) const
{
    if (!point)
        return nullptr;
    if (point == m_owner.GetEntryPointPtr() || point == m_owner.GetExitPointPtr())
        return m_owner.GetEntryExitPlacement();
    if (m_pLetter || !m_owner.GetTransformation())
        return nullptr;
    // A fill keeps the points of its outlines, splice lines and direction lines where they were digitised and
    // marks them where its placement puts them, as those outlines and lines do when they are edited on their own.
    // Its direction markers lie where the records' ends are cached: beside the outline or splice line they lie on.
    const int type = m_owner.ObjectType();
    if (type == ObjectTypeCode::kOutlineGroup) {
        const auto& group = static_cast<const COutlineGroup&>(m_owner);
        const int marker = group.m_DirectionMarkers.IndexOf(point);
        return marker < 0 || group.IsDirectionMarkerPlaced(marker) ? m_owner.GetTransformation() : nullptr;
    }
    if (type == ObjectTypeCode::kComplexFillOutline || ComputesLinePlaced(m_owner))
        return m_owner.GetTransformation();
    // A column computes its rails where its placement puts them and marks their points there.
    if (!m_owner.IsColumnObject())
        return nullptr;
    const DigitizePoint* node = point->GetType() == PointKind::BezierHandle ? m_owner.FindDigitizePoint(point) : point;
    const DigitizePointList* list = node ? m_owner.FindPointList(node) : nullptr;
    const bool onRail = list && (list == &m_owner.Rail1Points() || list == &m_owner.Rail2Points());
    return onRail ? m_owner.GetTransformation() : nullptr;
}

CPoint2D COutlineEdit::ShownAt(const DigitizePoint& point) const
{
    return PlacedPoint(MarkPlacementOf(&point), point.GetPoint());
}

CPoint2D COutlineEdit::OwnSpaceOf(const DigitizePoint& point, const CPoint2D& shown) const
{
    return UnplacedPoint(MarkPlacementOf(&point), shown);
}

DigitizePoint* COutlineEdit::OtherWidthPoint(const DigitizePoint* point) const
{
    const auto special = SpecialPoints();
    if (point && point == special[0])
        return special[1];
    if (point && point == special[1])
        return special[0];
    return nullptr;
}

int COutlineEdit::ActOnHitPoint(
    EditContext& context, const CPoint2D& position, int mode, DigitizePoint* point, DigitizePoint** found)
{
    if (m_owner.m_bLocked || m_owner.m_bHidden || !point)
        return EditResult::kNothing;
    if (found)
        *found = point;
    const int type = point->GetType();
    const auto selected = std::find(context.selection.begin(), context.selection.end(), point);
    switch (mode) {
    case SelectOnly:
        ClearSelectedPoints(context);
        SelectPoint(context, point);
        return EditResult::kSelected;
    case SelectedOnly:
        if (selected == context.selection.end())
            return EditResult::kNothing;
        if (type == PointKind::Curve)
            return EditResult::kOverCurvePoint;
        return IsPointKindGroupA(type) ? EditResult::kOverPoint : EditResult::kNothing;
    case Toggle: {
        if (type == PointKind::SmoothBezier || type == PointKind::BezierHandle || IsPointKindGroupA(type)) {
            // A dragged handle is picked alone for the drag and gives the picked points back itself, less any
            // handle that the drag took off its node.
            const std::vector<DigitizePoint*> remembered = context.selection;
            const bool handle = type == PointKind::BezierHandle;
            if (!handle)
                context.selection.assign(1, point);
            // The drag starts where the press was, which for a placed object is not where the point is kept.
            if (DragPoints(context, position, point, !handle)) {
                if (!handle)
                    context.selection.assign(1, point);
                return EditResult::kWireframeChange;
            }
            if (!handle)
                context.selection = remembered;
        }
        const auto again = std::find(context.selection.begin(), context.selection.end(), point);
        if (again != context.selection.end()) {
            context.selection.erase(again);
            return EditResult::kDeselected;
        }
        SelectPoint(context, point);
        return EditResult::kSelected;
    }
    default:
        break;
    }
    return ClassifyPointType(type);
}

namespace {

/// Which of an object's point lists the segment search under the pointer walks.
enum class HitLists { Nothing, MainOutline, Rails, SingleLine, Members };

HitLists HitListsOf(int kind)
{
    using namespace ObjectTypeCode;
    constexpr int kLegacyRun = 3;
    constexpr int kLegacyColumnA = 4;
    constexpr int kLegacyColumnB = 5;
    switch (kind) {
    case kLegacyRun:
    case kWalk:
    case kComplexFill:
    case kManual:
    case kComplexFillOutline:
    case kApplique:
    case kCrossStitchWalk:
    case kVectorFill:
    case kVectorLine:
    case kDirectionPoints:
        return HitLists::MainOutline;
    case kLegacyColumnA:
    case kLegacyColumnB:
    case kColumnMatched:
    case kColumnFree:
    case kBridgeTransform:
    case kApplicationArea3D:
    case kTransGuide:
        return HitLists::Rails;
    case kSingleLineColumn:
        return HitLists::SingleLine;
    case kOutlineGroup:
        return HitLists::Members;
    default:
        return HitLists::Nothing;
    }
}

const DigitizePtArray& MainOutlineOf(COutlines& object)
{
    // Vector objects keep the curve through their points apart from a line's side outlines.
    if (auto* shape = dynamic_cast<CVectorObject*>(&object))
        return shape->CurvePoints();
    // The same choice as the editable parts make: objects without rails may compute into the rail's array.
    const bool rails = !object.Rail1Points().empty() || !object.Rail2Points().empty();
    return object.OutlinePoints(0).empty() && !rails ? object.OutlinePoints(1) : object.OutlinePoints(0);
}

} // namespace

std::vector<COutlineEdit::EditablePart> COutlineEdit::HitSearchParts(int editMode) const
{
    const bool direction = editMode == EditMode::kStitchDirection || editMode == EditMode::kSpliceLines;
    std::vector<EditablePart> parts;
    const auto add = [&parts, this](DigitizePointList& points, const DigitizePtArray& outline) {
        if (!points.empty())
            parts.push_back({&points, &outline, &m_owner});
    };
    const auto addRails = [&] {
        add(m_owner.Rail1Points(), m_owner.OutlinePoints(1));
        add(m_owner.Rail2Points(), m_owner.OutlinePoints(2));
    };
    const int kind = m_owner.ObjectType();
    switch (HitListsOf(kind)) {
    case HitLists::MainOutline:
        // Locked direction points keep their positions.
        if (kind == ObjectTypeCode::kDirectionPoints && m_owner.m_bLocked)
            break;
        add(m_owner.MainPoints(), MainOutlineOf(m_owner));
        // Splice and direction lines share the vector line's code but have no side lists.
        if (auto* line = dynamic_cast<CVectorLine*>(&m_owner)) {
            add(line->LeftPoints(), line->OutlinePoints(0));
            add(line->RightPoints(), line->OutlinePoints(2));
        }
        break;
    case HitLists::Rails:
        addRails();
        break;
    case HitLists::SingleLine:
        // Direction editing works on the rails that the centre line spans; otherwise the centre line is edited.
        if (direction)
            addRails();
        else
            add(m_owner.MainPoints(), m_owner.OutlinePoints(0));
        break;
    case HitLists::Members: {
        // The outlines ask for themselves (FindHitPart); what the fill keeps beside them is searched here.
        auto& group = static_cast<COutlineGroup&>(m_owner);
        for (const auto& splice : group.SpliceLines())
            AddParts(*splice, parts);
        for (COutlines* line : group.EditAttachedObjects())
            AddParts(*line, parts);
        if (!group.m_DirectionMarkers.empty())
            parts.push_back({&group.m_DirectionMarkers, &kNoOutline, &group});
        break;
    }
    case HitLists::Nothing:
        break;
    }
    return parts;
}

std::vector<COutlineEdit::EditablePart> COutlineEdit::FillOutlineParts() const
{
    std::vector<EditablePart> parts;
    auto* fill = dynamic_cast<CCmplxFill*>(&m_owner);
    // While a companion satin stands for the fill, the fill's outlines are edited through the companion.
    if (!fill || fill->IsColumnOrFill())
        return parts;
    // A locked guide line keeps the fill's shape as it is: neither the outline nor the guide takes a point.
    COutlines* guide = fill->FirstGuide();
    if (guide && guide->IsLocked())
        return parts;
    if (CCmplxFillOutline* inner = fill->GetRootFillOutline(); inner && !inner->MainPoints().empty())
        parts.push_back({&inner->MainPoints(), &MainOutlineOf(*inner), inner});
    if (guide && !guide->MainPoints().empty())
        parts.push_back({&guide->MainPoints(), &MainOutlineOf(*guide), guide});
    return parts;
}

std::vector<COutlineEdit::EditablePart> COutlineEdit::InsertionParts() const
{
    std::vector<EditablePart> parts = EditableParts();
    for (const EditablePart& part : FillOutlineParts())
        parts.push_back(part);
    return parts;
}

bool COutlineEdit::SegmentUnder(const EditablePart& part, const CPoint2D& position, int zoom, bool direction,
    DigitizePoint** first, DigitizePoint** second)
{
    InsertRequest request;
    request.position = position;
    request.zoom = zoom;
    request.points = part.points;
    request.outline = part.outline;
    request.object = part.object;
    request.reportOnly = true;
    request.direction = direction;
    PlaceRequest(*part.object, request);
    if (!InsertPointOnSegment(request))
        return false;
    if (first)
        *first = request.first;
    if (second)
        *second = request.second;
    return true;
}

int COutlineEdit::FindHitPart(
    const CPoint2D& position, EditContext& context, DigitizePoint** first, DigitizePoint** second)
{
    if (m_owner.m_bHidden)
        return PartNothing;
    const int kind = m_owner.ObjectType();
    // Stitches are edited only in expanded editing; the segments are those between the stitches, without
    // digitised ends.
    if (context.editMode == EditMode::kStitches)
        return InsertStitch(context, position, PointKind::Corner, true) ? PartSegment : PartNothing;
    if (kind == ObjectTypeCode::kExpandedStitches)
        return PartNothing;
    const bool direction = context.editMode == EditMode::kStitchDirection || context.editMode == EditMode::kSpliceLines;
    // A fill asks each of its outlines in turn, each by the rules of its own kind; the first hit wins.
    if (kind == ObjectTypeCode::kOutlineGroup)
        for (const auto& child : static_cast<COutlineGroup&>(m_owner).Children())
            if (COutlineEdit* editor = child->PointEditor())
                if (const int part = editor->FindHitPart(position, context, first, second))
                    return part;
    for (const EditablePart& part : HitSearchParts(context.editMode))
        if (SegmentUnder(part, position, context.zoom, direction, first, second))
            return PartSegment;
    // A complex fill without a hit on its own list tries its inner outline, then its guide line.
    for (const EditablePart& part : FillOutlineParts()) {
        if (!SegmentUnder(part, position, context.zoom, direction, first, second))
            continue;
        if (part.object != m_owner.GetRootFillOutline())
            return PartSegment;
        m_nPartFlag = 1;
        return PartInnerOutline;
    }
    return PartNothing;
}

void COutlineEdit::PlaceRequest(const COutlines& holder, InsertRequest& request) const
{
    const CAffineTransformation* placement = holder.GetTransformation();
    if (m_pLetter || !placement)
        return;
    // A fill outline is computed where it was digitised; a run, a splice or direction line where it is shown.
    if (holder.ObjectType() == ObjectTypeCode::kComplexFillOutline)
        request.outlinePlacement = request.placement = placement;
    else if (ComputesLinePlaced(holder))
        request.placement = placement;
}

bool COutlineEdit::StoresNegatedKinds(const COutlines& object)
{
    return object.IsColumnObject() && object.m_bHasDirectionPoints != 0;
}

int COutlineEdit::InsertColumnDirection(InsertRequest& request, COutlines& target)
{
    auto* column = dynamic_cast<CColumn*>(&target);
    if (!column || !column->AddDirectionPointAt(request.zoom, request.position))
        return 0;
    // The line's end handles are made afresh with the wireframe, so no point stays selected.
    if (request.selectionTarget)
        request.selectionTarget->clear();
    return 1;
}

int COutlineEdit::InsertPointOnSegment(InsertRequest& request)
{
    if (!request.points || !request.outline || request.outline->size() < 2 || request.points->empty())
        return 0;
    COutlines& target = request.object ? *request.object : m_owner;
    m_dMinimumGap = 1500.0 / std::max(1, request.zoom);
    const DigitizePtArray& outline = *request.outline;
    const DigitizePointList& points = *request.points;
    const double tolerance = kSegmentToleranceAtFullZoom / std::max(1, request.zoom);

    // Walks the computed outline, counting the digitised point that each segment leaves from. Where the digitised
    // points are stored negated, the positive kinds are direction-line vertices and do not count.
    const bool negated
        = !request.direction && target.ObjectType() != ObjectTypeCode::kSingleLineColumn && StoresNegatedKinds(target);
    const auto isDigitised
        = [negated](int type) { return negated ? IsBreak(type) || CountsAsDigitised(-type) : CountsAsDigitised(type); };
    int digitised = -1;
    int bestIndex = -1;
    int bestDigitised = -1;
    double bestDistance = 0;
    CPoint2D bestFoot;
    double walked = 0;
    const int count = static_cast<int>(outline.size());
    for (int i = 0; i + 1 < count; ++i) {
        if (i == 0 || isDigitised(outline[i].GetType()))
            ++digitised;
        const CPoint2D a = PlacedPoint(request.outlinePlacement, outline[i].GetPoint());
        const CPoint2D b = PlacedPoint(request.outlinePlacement, outline[i + 1].GetPoint());
        const double length = std::hypot(b.x - a.x, b.y - a.y);
        const bool pastLastPoint = digitised >= static_cast<int>(points.size()) && !request.direction;
        if (IsBreak(outline[i + 1].GetType()) || pastLastPoint) {
            walked += length;
            continue;
        }
        if (request.fixedPosition >= 0) {
            if (walked + length > request.fixedPosition && bestIndex < 0) {
                const double t = length > 0 ? (request.fixedPosition - walked) / length : 0;
                bestIndex = i;
                bestDigitised = digitised;
                bestFoot = CPoint2D(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t);
            }
            walked += length;
            continue;
        }
        CPoint2D foot;
        const double distance = PointToSegmentDistance(a, b, request.position, foot);
        if (distance <= tolerance && (bestIndex < 0 || distance < bestDistance)) {
            bestIndex = i;
            bestDigitised = digitised;
            bestDistance = distance;
            bestFoot = foot;
            // Direction editing takes the first segment near enough.
            if (request.reportOnly && request.direction)
                break;
        }
        walked += length;
    }
    if (bestIndex < 0 || bestDigitised < 0)
        return 0;
    // Past the last digitised point (direction editing walks there too) the segment belongs to the last one.
    bestDigitised = std::min(bestDigitised, static_cast<int>(points.size()) - 1);
    DigitizePoint* first = points[static_cast<std::size_t>(bestDigitised)];
    const std::size_t nextIndex = static_cast<std::size_t>(bestDigitised) + 1;
    DigitizePoint* second = nextIndex < points.size() ? points[nextIndex] : points.front();
    request.first = first;
    request.second = second;
    if (request.reportOnly)
        return 1;
    if (request.direction && target.IsColumnObject())
        return InsertColumnDirection(request, target);

    // The gap to the ends is a distance on screen, so it is measured where the press met the outline.
    const auto shown = [&request](const DigitizePoint* end) { return PlacedPoint(request.placement, end->GetPoint()); };
    const CPoint2D position = UnplacedPoint(request.placement, bestFoot);
    const double toFirst = bestFoot.Distance(shown(first));
    const double toSecond = bestFoot.Distance(shown(second));
    const bool farEnough = toFirst >= m_dMinimumGap && toSecond >= m_dMinimumGap;
    const bool nearAllowed = request.nearEndsAllowed && toFirst > 0 && toSecond > 0;
    if (!farEnough && request.fixedPosition < 0 && !nearAllowed)
        return 0;

    auto created = std::make_unique<DigitizePoint>(position, static_cast<short>(request.pointType));
    DigitizePoint* point = created.get();
    // Bezier segments are split so that the outline keeps its shape; plain segments take the button's kind.
    DigitizePoint* firstOut = nullptr;
    DigitizePoint* secondIn = nullptr;
    target.FindAttachedAtPoint(first, nullptr, &firstOut);
    target.FindAttachedAtPoint(second, &secondIn, nullptr);
    const bool bezierSegment = firstOut || secondIn;
    if (target.m_nDigitizingState != 0 && bezierSegment)
        point->SetType(request.pointType == PointKind::Curve ? PointKind::SmoothBezier : PointKind::CuspBezier);
    if (first->GetType() == kDraggedPoint || second->GetType() == kDraggedPoint)
        point->SetType(kDraggedPoint);
    request.points->InsertAt(nextIndex, std::move(created));

    if (target.m_nDigitizingState != 0 && bezierSegment) {
        // The cubic through the ends and their facing handles is cut at the parameter of the new point.
        const CPoint2D p0 = first->GetPoint();
        const CPoint2D p3 = second->GetPoint();
        const CubicBezier cubic{p0, firstOut ? firstOut->GetPoint() : p0, secondIn ? secondIn->GetPoint() : p3, p3};
        double t = 0.5;
        NearestPointOnCubic(position, cubic, &t);
        std::array<CPoint2D, 4> before;
        std::array<CPoint2D, 4> after;
        point->SetPoint(SubdivideBezier(cubic.data(), 3, t, before.data(), after.data()));
        DigitizePoint* firstIn = nullptr;
        DigitizePoint* secondOut = nullptr;
        target.FindAttachedAtPoint(first, &firstIn, nullptr);
        target.FindAttachedAtPoint(second, nullptr, &secondOut);
        const DigitizePoint newFirstOut(before[1], PointKind::BezierHandle);
        const DigitizePoint newIn(before[2], PointKind::BezierHandle);
        const DigitizePoint newOut(after[1], PointKind::BezierHandle);
        const DigitizePoint newSecondIn(after[2], PointKind::BezierHandle);
        const std::unique_ptr<DigitizePoint> keepFirstIn
            = firstIn ? std::make_unique<DigitizePoint>(*firstIn) : nullptr;
        const std::unique_ptr<DigitizePoint> keepSecondOut
            = secondOut ? std::make_unique<DigitizePoint>(*secondOut) : nullptr;
        target.AttachAtPoint(first, keepFirstIn.get(), &newFirstOut);
        target.AttachAtPoint(point, &newIn, &newOut);
        target.AttachAtPoint(second, &newSecondIn, keepSecondOut.get());
    } else if (target.m_nDigitizingState != 0 && request.pointType == PointKind::Curve
        && first->GetType() != PointKind::Curve && second->GetType() != PointKind::Curve) {
        // A curve point between two straight ends becomes a smooth node on two straight Bezier segments.
        point->SetType(PointKind::SmoothBezier);
        const CPoint2D p0 = first->GetPoint();
        const CPoint2D p3 = second->GetPoint();
        const auto along = [](const CPoint2D& a, const CPoint2D& b, double f) {
            return CPoint2D(a.x + (b.x - a.x) * f, a.y + (b.y - a.y) * f);
        };
        DigitizePoint* firstIn = nullptr;
        DigitizePoint* secondOut = nullptr;
        target.FindAttachedAtPoint(first, &firstIn, nullptr);
        target.FindAttachedAtPoint(second, nullptr, &secondOut);
        const std::unique_ptr<DigitizePoint> keepFirstIn
            = firstIn ? std::make_unique<DigitizePoint>(*firstIn) : nullptr;
        const std::unique_ptr<DigitizePoint> keepSecondOut
            = secondOut ? std::make_unique<DigitizePoint>(*secondOut) : nullptr;
        const DigitizePoint firstHandle(along(p0, position, 0.3333), PointKind::BezierHandle);
        const DigitizePoint inHandle(along(p0, position, 0.6666), PointKind::BezierHandle);
        const DigitizePoint outHandle(along(position, p3, 0.3333), PointKind::BezierHandle);
        const DigitizePoint secondHandle(along(position, p3, 0.6666), PointKind::BezierHandle);
        target.AttachAtPoint(first, keepFirstIn.get(), &firstHandle);
        target.AttachAtPoint(point, &inHandle, &outHandle);
        target.AttachAtPoint(second, &secondHandle, keepSecondOut.get());
    }
    request.index = bestDigitised;
    request.newPoint = point;
    target.CalcWireframeAt(CPoint2D(), 4);
    if (request.selectionTarget)
        request.selectionTarget->assign(1, point);
    return 1;
}

} // namespace corvantia
