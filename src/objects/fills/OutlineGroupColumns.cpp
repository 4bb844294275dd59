/*
 * Converts a fill into separate column objects that take over its shape, directions and sewing
 * order. The outlines are evaluated with the group's direction ends and auxiliary lines, and the
 * resulting fill is split by the engine into pieces. The path commands of the pieces become
 * columns with two rails, and the engine's directions become records on those rails. The finished
 * columns are put in sequence between the fill's start and end, regenerated and appended to the
 * caller's list.
 */
#include "fillengine/PolygonProcessor.h"
#include "fillengine/input/DirectionLines.h"
#include "fillengine/iterators/PolygonIterator.h"
#include "fillengine/request/FillInformation.h"
#include "fillengine/result/StitchFill.h"
#include "fillengine/transform/FillEffects.h"
#include "geometry/paths/MeasuredPath.h"
#include "objects/columns/Column.h"
#include "objects/core/ObjectSequencer.h"
#include "objects/core/ObjectTypes.h"
#include "objects/core/SewingEnds.h"
#include "objects/fills/OutlineGroup.h"
#include "objects/fills/OutlineWireframes.h"
#include "objects/vectors/CurvePoints.h"
#include "stitches/points/PointKinds.h"
#include "styles/StyleDefaults.h"

namespace corvantia {

namespace {

constexpr int kOrdinaryDirection = 0;
constexpr int kFixedDirection = 1;
constexpr int kWireframeFinished = 4;
/// A direction end is looked for on its rail within this distance of the section the engine named.
constexpr double kDirectionEndTolerance = 1.0;

/// Gives the node the handle on one side at `at`, keeping the handle on the other side.
void SetHandle(COutlines& column, DigitizePoint* node, const CPoint2D& at, bool outgoing)
{
    DigitizePoint* in = nullptr;
    DigitizePoint* out = nullptr;
    // AttachAtPoint takes both sides at once, so the present handles are read first and the
    // untouched one is passed back.
    column.FindAttachedAtPoint(node, &in, &out);
    const DigitizePoint handle(at, PointKind::BezierHandle);
    column.AttachAtPoint(node, outgoing ? in : &handle, outgoing ? &handle : out);
}

/// Builds the columns of the pieces from the iterator's path commands.
std::vector<std::unique_ptr<CColumn2>> ReadColumns(CPolygonIterator& pieces, const CStyleDefaults& style)
{
    // A new object command opens a column, its first move starts rail 1, and any later move leads
    // to rail 2. Lines and curves extend the rail that is current.
    std::vector<std::unique_ptr<CColumn2>> columns;
    int rail = -1;
    double x[3] = {};
    double y[3] = {};
    int code = 0;
    unsigned user = 0;
    unsigned value = 0;
    while (pieces.GetNextSegment(x, y, code, &user, &value)) {
        if (code == kNewObject) {
            auto column = std::make_unique<CColumn2>();
            column->Style() = style;
            // The style has to be assigned first, because the parameters are read for the column's
            // own style.
            column->GetParamsRecord(column->Style(), column->ObjectType(), 0, 0);
            column->m_bRailsGiven = 1;
            columns.push_back(std::move(column));
            // The count restarts for each column, so its first move brings it to 0 and selects
            // rail 1.
            rail = -1;
            continue;
        }
        // Commands ahead of the first new object have no column to go to and are skipped.
        if (columns.empty())
            continue;
        CColumn2& column = *columns.back();
        if (code == kMoveTo)
            ++rail;
        DigitizePointList& points = rail > 0 ? column.m_rail2Points : column.m_rail1Points;
        const CPoint2D p0(x[0], y[0]);
        if (code == kMoveTo || code == kLineTo) {
            points.Append(p0, PointKind::Corner);
        } else if (code == kCubicTo && !points.empty()) {
            // Entries 0 and 1 are the control points and entry 2 is the end. A control point that
            // coincides with its node adds no handle: from (0,0), a curve with (0,0), (7,3) and
            // (10,0) gives just the end node one, at (7,3).
            DigitizePoint* from = points.back();
            DigitizePoint* to = points.Append(CPoint2D(x[2], y[2]), PointKind::Corner);
            if (p0 != from->GetPoint())
                SetHandle(column, from, p0, true);
            if (const CPoint2D p1(x[1], y[1]); p1 != to->GetPoint())
                SetHandle(column, to, p1, false);
        }
    }
    return columns;
}

std::vector<TypedPoint> TypedPoints(const DigitizePtArray& points)
{
    std::vector<TypedPoint> typed;
    typed.reserve(points.size());
    for (const DigitizePt& p : points)
        typed.push_back({p.GetPoint(), p.GetKind()});
    return typed;
}

/// The iterator's directions whose two ends lie on the column, as direction-points records on its rails.
void AddPieceDirections(CColumn2& column, int index, CPolygonIterator& pieces)
{
    // The paths are measured on the outline points, so the column's wireframe must have been
    // calculated before this call.
    const CMeasuredPath first(TypedPoints(column.m_outlinePts1));
    const CMeasuredPath second(TypedPoints(column.m_outlinePts2));
    for (int d = 0; d < pieces.GetNumDirections(); ++d) {
        int objectA = 0;
        int outlineA = 0;
        int segmentA = 0;
        int objectB = 0;
        int outlineB = 0;
        int segmentB = 0;
        double x1 = 0.0;
        double y1 = 0.0;
        double x2 = 0.0;
        double y2 = 0.0;
        if (!pieces.GetDirection(d, objectA, outlineA, segmentA, x1, y1, objectB, outlineB, segmentB, x2, y2))
            continue;
        // Both ends must lie on this column; a direction that joins two pieces is left out. The
        // index is the column's position in the order ReadColumns created them, which has to match
        // the iterator's object numbers.
        if (objectA != index || objectB != index || segmentA < 0 || segmentB < 0)
            continue;
        DirectionPoints record;
        double distance = 0.0;
        // Object 0 stands for the first rail and 1 for the second. The engine's segment is where
        // PointAt starts, and the call can update both segment and fraction.
        record.first = {0, segmentA, 0.0};
        first.PointAt(
            CPoint2D(x1, y1), record.first.segment, record.first.fraction, true, &distance, kDirectionEndTolerance);
        record.second = {1, segmentB, 0.0};
        second.PointAt(
            CPoint2D(x2, y2), record.second.segment, record.second.fraction, true, &distance, kDirectionEndTolerance);
        column.m_directionPoints.push_back(record);
    }
}

} // namespace

// Appends the columns to the result, which stays unchanged when the evaluation, the fill or the
// conversion yields nothing.
void COutlineGroup::ConvertToColumns(std::vector<std::unique_ptr<COutlines>>& result)
{
    std::unique_ptr<CPolygonIterator> evaluation = EvaluateFillOutlines();
    if (!evaluation)
        return;
    CSGFillInformation request;
    CSGFillEffects effects;
    CDirectionLines lines;
    // The list of ends is brought to one entry per direction record before each entry is sent to
    // the engine as a two-point line.
    m_DirectionEnds.resize(m_directionPoints.size());
    for (const DirectionEnds& ends : m_DirectionEnds) {
        lines.BeginDirectionLine(ends.fixed == 1 ? kFixedDirection : kOrdinaryDirection);
        lines.AddPoint(ends.end1.x, ends.end1.y);
        lines.AddPoint(ends.end2.x, ends.end2.y);
        lines.EndDirectionLine();
    }
    for (const auto& object : m_auxList) {
        const COutlines* line = DirectionLineOf(object.get());
        if (!line || line->ObjectType() == ObjectTypeCode::kDirectionPoints)
            continue;
        lines.BeginDirectionLine(kOrdinaryDirection);
        for (const DigitizePt& pt : DirectionWireframe(*line))
            lines.AddPoint(pt.GetPoint().x, pt.GetPoint().y);
        lines.EndDirectionLine();
    }
    request.InitializeFillParams(&Style().Params);
    request.GetFillParams()->MedianWidth = 0.0;
    request.SetEntryPoint(m_entryPoint.GetX(), m_entryPoint.GetY());
    request.SetExitPoint(m_exitPoint.GetX(), m_exitPoint.GetY());
    effects.PushTransformation(&lines);
    int flag = 1;
    const std::unique_ptr<CStitchFill> fill(
        CPolygonProcessor::EvaluateFill(evaluation.get(), &effects, &request, &flag));
    const std::unique_ptr<CPolygonIterator> pieces(fill ? fill->ConvertToColumn(&effects) : nullptr);
    // The direction lines stay in the effects until the conversion is done, since it is given the
    // same effects as the fill. They are removed before the check so that this also happens on
    // failure.
    effects.PopTransformation();
    if (!pieces)
        return;

    std::vector<std::unique_ptr<CColumn2>> columns = ReadColumns(*pieces, Style());
    std::vector<std::unique_ptr<COutlines>> made;
    for (std::size_t c = 0; c < columns.size(); ++c) {
        CColumn2& column = *columns[c];
        // The first calculation provides the outline points on which the directions are located.
        // The second, below, follows the classification of the rail points, and stitches come
        // last.
        column.CalcWireframeAt(CPoint2D(), kWireframeFinished);
        column.m_bHasDirectionPoints = 1;
        AddPieceDirections(column, static_cast<int>(c), *pieces);
        ClassifyCurvePoints(column.m_rail1Points, &column);
        ClassifyCurvePoints(column.m_rail2Points, &column);
        column.CalcWireframeAt(CPoint2D(), kWireframeFinished);
        column.GenerateStitches(1);
        // Moving the pointer out leaves an empty entry but does not shift the others, so c keeps
        // matching the engine's object numbers.
        made.push_back(std::move(columns[c]));
    }
    // The columns are sewn from where the fill began to where it ended.
    if (IObjectSequencer* sequencer = GetObjectSequencer(); sequencer && !made.empty()) {
        const DigitizePoint* start = SewingStartPoint(*this);
        const DigitizePoint* end = SewingEndPoint(*this);
        const CPoint2D from = start ? start->GetPoint() : CPoint2D();
        const CPoint2D to = end ? end->GetPoint() : CPoint2D();
        // A missing start or end is passed as null, so the sequencer doesn't take the default
        // point for a real position.
        sequencer->Resequence(made, start ? &from : nullptr, end ? &to : nullptr);
        for (auto& object : made) {
            // Wireframes and stitches are made again because they were generated before the
            // sequencer worked on the columns.
            object->CalcWireframeAt(CPoint2D(), kWireframeFinished);
            object->GenerateStitches(1);
        }
    }
    for (auto& object : made)
        result.push_back(std::move(object));
}

} // namespace corvantia
