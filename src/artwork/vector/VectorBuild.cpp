#include "artwork/vector/ObjectRecord.h"
#include "artwork/vector/VectorConversion.h"

#include "geometry/curves/Bezier.h"
#include "geometry/points/PointKinds.h"
#include "geometry/points/VectorMath.h"
#include "geometry/transform/AffineTransformation.h"
#include "objects/core/ObjectTypes.h"
#include "objects/fills/FillOutline.h"
#include "objects/vectors/CurvePoints.h"
#include "objects/vectors/CurveSmoothing.h"
#include "objects/vectors/VectorBooleans.h"
#include "objects/vectors/VectorContours.h"
#include "objects/vectors/VectorFill.h"
#include "objects/vectors/VectorLine.h"
#include "stitches/points/PointKinds.h"

#include <algorithm>
#include <cmath>

namespace corvantia {

namespace {

using Points = std::vector<ContourPoint>;

constexpr int kRecalculate = 4;
/// The closing cleanup cuts a curved end a little before the point nearest to the last point.
constexpr double kCurveCutBack = 0.01;
constexpr double kLeastCurveCut = 0.02;

bool NamesColumn(int type)
{
    return type == ObjectTypeCode::kColumnMatched || type == ObjectTypeCode::kColumnFree;
}

/// Drops the second-last point of a closed outline where it overshoots the last one: along a straight end when
/// the last point lies within the cleanup distance beside the end's segment, and on a curved end by cutting the
/// curve back to just before the point nearest to the last one.
void TrimClosingOvershoot(Points& points)
{
    if (points.size() <= 3)
        return;
    const ContourPoint& last = points[points.size() - 1];
    ContourPoint& p = points[points.size() - 2];
    ContourPoint& q = points[points.size() - 3];
    if (!p.in && !q.out) {
        CPoint2D foot;
        const double distance = PointToSegmentDistance(p.position, q.position, last.position, foot);
        const double span = PointDistance(p.position, q.position);
        if (distance < CVectorConversion::kClosingOvershoot && span > PointDistance(foot, p.position)
            && span > PointDistance(foot, q.position))
            points.erase(points.end() - 2);
        return;
    }
    const CubicBezier cubic{q.position, q.out.value_or(q.position), p.in.value_or(p.position), p.position};
    double t = std::numeric_limits<double>::max();
    const CPoint2D nearest = NearestPointOnCubic(last.position, cubic, &t);
    if (PointDistance(nearest, last.position) >= CVectorConversion::kClosingOvershoot || !(t > kLeastCurveCut)
        || !(t < 1.0))
        return;
    CPoint2D half[4];
    SubdivideBezier(cubic.data(), 3, t - kCurveCutBack, half, nullptr);
    p.position = half[3];
    p.in = half[2];
    q.out = half[1];
}

} // namespace

int FindFarthestChordPoint(const std::vector<ContourPoint>& points, int start, int last, int step)
{
    int found = start + step;
    for (int j = start + 2 * step; j <= last; j += step) {
        const CPoint2D& a = points[static_cast<std::size_t>(start)].position;
        const CPoint2D& b = points[static_cast<std::size_t>(j)].position;
        bool close = true;
        for (int i = start + step; i < j && close; i += step) {
            CPoint2D foot;
            close = PointToSegmentDistance(a, b, points[static_cast<std::size_t>(i)].position, foot)
                < CVectorConversion::kRunTolerance;
        }
        if (!close)
            break;
        found = j;
    }
    return found;
}

namespace {

/// Keeps of every run of straight points only those that the chord test needs: a run goes on from a point
/// without an incoming handle over points without handles, up to a point that starts another contour.
void SimplifyStraightRuns(Points& points)
{
    Points kept;
    kept.reserve(points.size());
    std::size_t start = 0;
    while (start < points.size()) {
        std::size_t end = start;
        if (!points[start].in) {
            while (end + 1 < points.size() && !points[end].out && !points[end + 1].in && !points[end + 1].out
                && !IsPartStartKind(points[end + 1].kind))
                ++end;
        }
        kept.push_back(points[start]);
        int k = static_cast<int>(start);
        const int last = static_cast<int>(end);
        while (k < last) {
            k = FindFarthestChordPoint(points, k, last, 1);
            kept.push_back(points[static_cast<std::size_t>(k)]);
        }
        start = end + 1;
    }
    points = std::move(kept);
}

/// A contour's last point closes it within this distance of its first; farther, a straight closing point follows.
constexpr double kClosingDistance = 0.01;

/// Splits a fill's points into contours at its part starts, the first point always starting one, and closes each:
/// a last point near the first moves onto it, any other gets a straight closing point after it. The closing point
/// carries the handle with which the contour comes back to its start.
std::vector<Contour> ContoursOf(const Points& points)
{
    std::vector<Contour> contours;
    for (const ContourPoint& point : points) {
        if (contours.empty() || IsPartStartKind(point.kind))
            contours.emplace_back();
        contours.back().push_back(point);
    }
    for (Contour& contour : contours) {
        if (contour.size() < 2)
            continue;
        if (PointDistance(contour.back().position, contour.front().position) > kClosingDistance)
            contour.push_back({contour.front().position, static_cast<short>(PointKind::Corner), {}, {}});
        else
            contour.back().position = contour.front().position;
    }
    return contours;
}

bool IsFinite(const CPoint2D& p)
{
    return std::isfinite(p.x) && std::isfinite(p.y);
}

/// Whether every point and handle of the path has a place: transformations far out of range leave some without.
bool HasFinitePoints(const ImportedPath& path)
{
    return std::all_of(path.points.begin(), path.points.end(), [](const ContourPoint& point) {
        return IsFinite(point.position) && (!point.in || IsFinite(*point.in)) && (!point.out || IsFinite(*point.out));
    });
}

/// Pieces merge only when at least two seams join the first part to further ones.
constexpr std::size_t kFewestMergingParts = 3;

/// Artwork that arrives as many small touching pieces, as hatching does, becomes whole shapes: each fill made of
/// pieces that merge is replaced by the paths of the merged fills, in their order and its group.
void MergeTouchingPieces(CVectorConversion::PathList& paths)
{
    CVectorConversion::PathList merged;
    for (auto& path : paths) {
        std::vector<Contour> contours = path->IsFill() ? ContoursOf(path->points) : std::vector<Contour>{};
        if (contours.size() < kFewestMergingParts) {
            merged.push_back(std::move(path));
            continue;
        }
        CVectorFill fill(nullptr);
        fill.SetContours(contours);
        std::vector<std::unique_ptr<COutlines>> pieces;
        if (fill.MergeTouchingParts(pieces) == 0) {
            merged.push_back(std::move(path));
            continue;
        }
        for (const auto& piece : pieces) {
            auto* shape = dynamic_cast<CVectorFill*>(piece.get());
            if (!shape)
                continue;
            auto replacement = std::make_unique<ImportedPath>(*path);
            replacement->points.clear();
            for (const Contour& contour : ObjectContours(*shape))
                for (std::size_t i = 0; i < contour.size(); ++i) {
                    ContourPoint point = contour[i];
                    if (i == 0)
                        point.kind = PointKind::OutlineStart;
                    replacement->points.push_back(point);
                }
            merged.push_back(std::move(replacement));
        }
    }
    paths = std::move(merged);
}

void TakeLook(CVectorObject& object, const ImportedPath& path)
{
    object.m_brush.style = path.fillColor == ImportedPath::kNoColor ? VectorBrush::kNone : VectorBrush::kSolid;
    if (path.fillColor >= 0)
        object.m_brush.color = path.fillColor;
    object.m_pen.style = path.lineColor == ImportedPath::kNoColor ? VectorPen::kNone : VectorPen::kSolid;
    if (path.lineColor >= 0)
        object.m_pen.color = path.lineColor;
    object.m_dPenWidth = path.lineWidth == ImportedPath::kWidthNotSet ? 1.0 : path.lineWidth;
    object.m_nFillRule = path.fillRule;
}

std::unique_ptr<CVectorFill> NewFill(const ImportedPath& path, const CPrjDefaults& defaults)
{
    auto fill = std::make_unique<CVectorFill>(&defaults);
    if (path.fillColor == ImportedPath::kNoColor && path.lineColor == ImportedPath::kNoColor) {
        fill->m_colorInfo.m_nColor = -1;
    } else if (path.fillColor == ImportedPath::kNoColor) {
        fill->SetLineColor(path.lineColor);
        fill->m_colorInfo.m_nColor = path.lineColor;
        fill->SetFillColor(ImportedPath::kNoColor);
    } else {
        fill->SetFillColor(path.fillColor);
        fill->SetLineColor(path.lineColor);
    }
    TakeLook(*fill, path);
    return fill;
}

std::unique_ptr<CVectorLine> NewLine(const ImportedPath& path, const CPrjDefaults& defaults)
{
    auto line = std::make_unique<CVectorLine>(&defaults);
    line->SetLineColor(path.lineColor);
    TakeLook(*line, path);
    return line;
}

/// Types the curve points of every contour by their tangents.
void ClassifyContours(CVectorObject& object)
{
    if (object.Companion()) {
        for (CCmplxFillOutline* sub : object.SubOutlines())
            ClassifyCurvePoints(sub->MainPoints(), sub);
    } else {
        ClassifyCurvePoints(object.MainPoints(), &object);
    }
}

/// A filled shape with a wide outline of another colour keeps its area; each contour's outline becomes a line of
/// its own, appended after it.
void SplitWideOutline(CVectorFill& fill, std::vector<std::unique_ptr<COutlines>>& output)
{
    const int fillColor = fill.GetFillColor();
    const int lineColor = fill.GetLineColor();
    if (fillColor == CVectorObject::kNoColor || lineColor == CVectorObject::kNoColor || fillColor == lineColor
        || fill.GetLineWidth() < CVectorConversion::kOutlineSplitWidth)
        return;
    for (const Contour& contour : ObjectContours(fill)) {
        auto line = std::make_unique<CVectorLine>();
        line->CopyVectorAttributes(fill);
        line->SetFillColor(CVectorObject::kNoColor);
        line->m_colorInfo.m_nColor = lineColor;
        for (const ContourPoint& point : contour) {
            ContourPoint copy = point;
            copy.kind = IsPartStartKind(copy.kind) ? static_cast<short>(PointKind::Corner) : copy.kind;
            AppendContourPoint(*line, line->MainPoints(), copy);
        }
        line->DrawFillOutline();
        output.push_back(std::move(line));
    }
    fill.SetLineColor(CVectorObject::kNoColor);
    fill.SetLineWidth(1.0);
}

void FinishLine(CVectorLine& line)
{
    if (line.MainPoints().empty())
        return;
    line.SetStartPointKind();
    line.MainPoints().front()->SetType(PointKind::Corner);
    if (!line.Rail1Points().empty())
        line.Rail1Points().front()->SetType(PointKind::Corner);
}

} // namespace

void FinishImportedObjects(std::vector<std::unique_ptr<COutlines>>& objects, bool placeEndPoints)
{
    for (const auto& object : objects) {
        CRect2D bounds;
        object->GetBoundingRect(bounds, 0);
        if (placeEndPoints) {
            if (DigitizePoint* entry = object->GetEntryPointPtr())
                entry->SetPoint({bounds.left, bounds.top});
            if (DigitizePoint* exit = object->GetExitPointPtr())
                exit->SetPoint({bounds.right, bounds.bottom});
        }
        if (auto* vector = dynamic_cast<CVectorObject*>(object.get()))
            vector->RebuildCurves();
    }
}

void CVectorConversion::BuildVectorObjects(std::vector<std::unique_ptr<COutlines>>& output, double scale,
    double offsetX, double offsetY, const CAffineTransformation* transformation, const CPrjDefaults& defaults)
{
    std::erase_if(m_paths, [](const std::unique_ptr<ImportedPath>& path) { return !HasFinitePoints(*path); });
    for (const auto& path : m_paths)
        FoldControlPoints(*path);
    MergeTouchingPieces(m_paths);
    // Paths that cannot make an object go first.
    std::erase_if(m_paths, [](const std::unique_ptr<ImportedPath>& path) {
        if (path->points.size() < 2)
            return true;
        return !path->IsFill() && path->record.empty()
            && std::all_of(path->points.begin(), path->points.end(),
                [&](const ContourPoint& p) { return p.position == path->points.front().position; });
    });

    const std::size_t firstBuilt = output.size();
    for (const auto& path : m_paths) {
        int recordType = -1;
        if (!path->record.empty())
            DecodeObjectRecord(path->record, recordType);
        const auto place = [&](CPoint2D& p) {
            p = {scale * p.x + offsetX, scale * p.y + offsetY};
            if (transformation)
                transformation->TransformPoint(p);
        };
        Points points = path->points;
        for (ContourPoint& point : points) {
            if (point.kind == PointKind::LegacyNode10 && !NamesColumn(recordType))
                point.kind = PointKind::Corner;
            place(point.position);
            if (point.in)
                place(*point.in);
            if (point.out)
                place(*point.out);
        }
        if (path->IsFill() && !points.empty())
            points.front().kind = PointKind::OutlineStart;
        const bool plain = path->record.empty();
        if (plain) {
            if (path->IsFill())
                TrimClosingOvershoot(points);
            SimplifyStraightRuns(points);
        }

        std::unique_ptr<CVectorObject> object;
        if (path->IsFill()) {
            auto fill = NewFill(*path, defaults);
            fill->SetContours(ContoursOf(points));
            object = std::move(fill);
        } else {
            auto line = NewLine(*path, defaults);
            for (const ContourPoint& point : points)
                AppendContourPoint(*line, line->MainPoints(), point);
            object = std::move(line);
        }
        object->m_strImportRecord = path->record;
        if (m_bSmoothing)
            SmoothVectorOutline(*object, *object, kImportSmoothingLevel);
        ClassifyContours(*object);
        auto* line = dynamic_cast<CVectorLine*>(object.get());
        if (line && path->closed)
            line->DrawFillOutline();
        object->CalcWireframeAt({}, kRecalculate);
        if (line)
            FinishLine(*line);
        auto* fill = dynamic_cast<CVectorFill*>(object.get());
        output.push_back(std::move(object));
        if (fill)
            SplitWideOutline(*fill, output);
    }
    m_paths.clear();
    CAffineTransformation textPlacement;
    textPlacement.Scale(scale, scale);
    textPlacement.Translate(offsetX, offsetY);
    for (auto& text : m_texts) {
        text->Transform(textPlacement, 0);
        if (transformation)
            text->Transform(*transformation, 0);
        output.push_back(std::move(text));
    }
    m_texts.clear();

    std::vector<std::unique_ptr<COutlines>> built;
    for (std::size_t i = firstBuilt; i < output.size(); ++i)
        built.push_back(std::move(output[i]));
    output.resize(firstBuilt);
    FinishImportedObjects(built, true);
    for (auto& object : built) {
        // A marker path of exported embroidery is one point: it stays the fill it was read as.
        int recordType = -1;
        DecodeObjectRecord(object->m_strImportRecord, recordType);
        const bool marker = recordType == kEntryMarkerKind || recordType == kExitMarkerKind;
        if (object->ObjectType() == ObjectTypeCode::kVectorFill && !marker)
            if (auto group = object->ConvertLegacy(&defaults, 1)) {
                group->m_strImportRecord = object->m_strImportRecord;
                object = std::move(group);
            }
        object->CalcWireframeAt({}, kRecalculate);
        output.push_back(std::move(object));
    }
}

} // namespace corvantia
