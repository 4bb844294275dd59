#include "artwork/vector/EmbroideryRestore.h"
#include "artwork/vector/ExportRecords.h"
#include "artwork/vector/ObjectRecord.h"
#include "generator/params/ObjectTypeCodes.h"
#include "geometry/points/PointKinds.h"
#include "geometry/points/Rect2D.h"
#include "geometry/transform/AffineTransformation.h"
#include "objects/core/ObjectTypes.h"
#include "objects/core/Outlines.h"
#include "objects/fills/CmplxFill.h"
#include "objects/fills/OutlineGroup.h"
#include "objects/vectors/VectorContours.h"
#include "objects/vectors/VectorFill.h"
#include "objects/vectors/VectorObject.h"
#include "stitches/points/DigitizePoint.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace corvantia {

using namespace export_records;

namespace {

/// A lettering's outline in exported artwork is a marker path of three points: one unit above a corner, the
/// corner, and one unit to its right. How the edited artwork moved them says how the lettering was scaled,
/// slanted and turned.
constexpr std::size_t kLetteringMarkerPoints = 3;
/// Sides of the marker path that stay within this of their exported length and direction are unchanged: the
/// file keeps positions to four decimals of a page point.
constexpr double kUnchangedMarker = 0.001;
/// The artwork closes every part of a fill it hands over.
constexpr int kCloseEveryPart = 2;

std::vector<DigitizePoint*> OutlinePointsOf(const COutlines& object)
{
    std::vector<DigitizePoint*> points;
    object.GetOutlinePoints(points);
    return points;
}

/// The centre of an object's bounding rectangle in whole units, as the merge measures displacements.
std::optional<CPoint2D> WholeCentre(COutlines& object)
{
    CRect2D bounds;
    if (!object.GetBoundingRect(bounds, 0))
        return std::nullopt;
    const long left = std::lround(bounds.left);
    const long right = std::lround(bounds.right);
    const long top = std::lround(bounds.top);
    const long bottom = std::lround(bounds.bottom);
    return CPoint2D(static_cast<double>((left + right) / 2), static_cast<double>((top + bottom) / 2));
}

/// Moves the object by the displacement from its own centre to the artwork's.
void MoveOnto(COutlines& object, COutlines& artwork)
{
    const std::optional<CPoint2D> own = WholeCentre(object);
    const std::optional<CPoint2D> edited = WholeCentre(artwork);
    if (!own || !edited || (own->x == edited->x && own->y == edited->y))
        return;
    CAffineTransformation move;
    move.Translate(edited->x - own->x, edited->y - own->y);
    object.Transform(move, 0);
}

/// The artwork's points and handles are placed in the design; an object shown under a placement keeps its own
/// points where they lie before it.
class OwnFrame {
public:
    explicit OwnFrame(const COutlines& object)
    {
        if (const CAffineTransformation* placement = object.GetTransformation()) {
            m_unplace = *placement;
            m_unplace.Invert();
            m_placed = true;
        }
    }

    CPoint2D operator()(const CPoint2D& point) const
    {
        CPoint2D own = point;
        if (m_placed)
            m_unplace.TransformPoint(own);
        return own;
    }

    /// A copy of a handle in the object's frame; null stays null.
    std::unique_ptr<DigitizePoint> Handle(const DigitizePoint* handle) const
    {
        if (!handle)
            return nullptr;
        return std::make_unique<DigitizePoint>((*this)(handle->GetPoint()), handle->GetType());
    }

private:
    CAffineTransformation m_unplace;
    bool m_placed = false;
};

/// One point of the artwork as the object takes it: a new point of the kind, with copies of the handles that
/// the artwork keeps for it.
struct TakenPoint {
    DigitizePoint point;
    std::unique_ptr<DigitizePoint> in;
    std::unique_ptr<DigitizePoint> out;
};

std::vector<TakenPoint> TakePoints(COutlines& artwork, const OwnFrame& frame, bool keepPartStarts)
{
    std::vector<TakenPoint> taken;
    for (DigitizePoint* point : OutlinePointsOf(artwork)) {
        short kind = point->GetType();
        if (!keepPartStarts && kind == PointKind::OutlineStart)
            kind = PointKind::Corner;
        DigitizePoint* in = nullptr;
        DigitizePoint* out = nullptr;
        if (!artwork.FindAttachedAtPoint(point, &in, &out))
            in = out = nullptr;
        taken.push_back({DigitizePoint(frame(point->GetPoint()), kind), frame.Handle(in), frame.Handle(out)});
    }
    return taken;
}

/// Deletes the points of one of the object's lists with their handles.
void DropPoints(COutlines& object, DigitizePointList& list)
{
    for (DigitizePoint* point : list)
        object.AttachAtPoint(point, nullptr, nullptr);
    list.clear();
}

void AppendPoints(COutlines& object, DigitizePointList& list, const std::vector<TakenPoint>& points)
{
    for (const TakenPoint& taken : points) {
        DigitizePoint* copy = list.Append(taken.point.GetPoint(), taken.point.GetType());
        if (taken.in || taken.out)
            object.AttachAtPoint(copy, taken.in.get(), taken.out.get());
    }
}

/// Hands the points to a fill as a file would, closing each part before the next one starts.
void HandPointsToFill(COutlines& fill, const std::vector<TakenPoint>& points)
{
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (i > 0 && points[i].point.GetType() == PointKind::OutlineStart)
            fill.DrawFillOutline(kCloseEveryPart, nullptr, 0);
        fill.AddManualPointWithHandles(points[i].point, points[i].in.get(), points[i].out.get());
    }
    if (!points.empty())
        fill.DrawFillOutline(kCloseEveryPart, nullptr, 0);
}

/// The points as the contours of a vector fill: each part start begins one.
std::vector<Contour> VectorContoursOf(const std::vector<TakenPoint>& points)
{
    std::vector<Contour> contours;
    for (const TakenPoint& taken : points) {
        if (contours.empty() || taken.point.GetType() == PointKind::OutlineStart)
            contours.emplace_back();
        ContourPoint point{taken.point.GetPoint(), taken.point.GetType()};
        if (taken.in)
            point.in = taken.in->GetPoint();
        if (taken.out)
            point.out = taken.out->GetPoint();
        contours.back().push_back(point);
    }
    return contours;
}

void CopyVectorLook(COutlines& target, const COutlines& artwork)
{
    auto* vector = dynamic_cast<CVectorObject*>(&target);
    const auto* source = dynamic_cast<const CVectorObject*>(&artwork);
    if (vector && source)
        vector->CopyVectorAttributes(*source);
}

void TakeMarkedEnds(COutlines& object, const MarkedEnds* ends)
{
    if (!ends)
        return;
    if (DigitizePoint* entry = object.GetEntryPointPtr(); entry && ends->entry)
        entry->SetPoint(*ends->entry);
    if (DigitizePoint* exit = object.GetExitPointPtr(); exit && ends->exit)
        exit->SetPoint(*ends->exit);
}

/// What the edited marker path of a lettering says.
struct LetteringChange {
    /// The path was collapsed (its points coincide, or all three lie on one line): it tells nothing, and the
    /// lettering stays as it was.
    bool collapsed = false;
    /// The scaling, slant and turn that carried the path from its exported shape to the edited one; none when it
    /// is unchanged.
    std::optional<CAffineTransformation> change;
};

LetteringChange ReadLetteringChange(const COutlines& artwork)
{
    const std::vector<DigitizePoint*> points = OutlinePointsOf(artwork);
    // Points that came to coincide are read as one.
    if (points.size() < kLetteringMarkerPoints)
        return {true, std::nullopt};
    const CPoint2D p1 = points[0]->GetPoint();
    const CPoint2D p2 = points[1]->GetPoint();
    const CPoint2D p3 = points[2]->GetPoint();
    const CPoint2D up(p1.x - p2.x, p1.y - p2.y);
    const CPoint2D along(p3.x - p2.x, p3.y - p2.y);
    const bool unchanged
        = std::hypot(up.x, up.y - 1.0) < kUnchangedMarker && std::hypot(along.x - 1.0, along.y) < kUnchangedMarker;
    if (unchanged)
        return {};
    if (up.x * along.y - up.y * along.x == 0.0)
        return {true, std::nullopt};
    const double height = std::hypot(up.x, up.y);
    const double width = std::hypot(along.x, along.y);
    const double between = std::acos(std::clamp((up.x * along.x + up.y * along.y) / (height * width), -1.0, 1.0));
    CAffineTransformation change;
    change.Scale(width, height);
    change.Shear(std::tan(std::numbers::pi / 2 - between), 0.0);
    change.Rotate(std::atan2(along.y, along.x));
    return {false, change};
}

bool IsLettering(const COutlines& object)
{
    return object.ObjectType() == ObjectTypeCode::kLettering;
}

} // namespace

void RecordedArtwork::Merge(OutlineMerge& merge)
{
    if (!merge.confirm || m_byIdentifier.empty())
        return;
    for (COutlines* candidate : merge.candidates) {
        COutlines* artwork = Find(ExportIdentifierOf(*candidate));
        if (!artwork)
            continue;
        if (!merge.asked) {
            merge.asked = true;
            if (!merge.confirm())
                return;
        }
        if (IsLettering(*candidate)) {
            MergeLettering(*candidate, *artwork, merge);
            continue;
        }
        if (MergeObject(*candidate, *artwork, false)) {
            merge.merged.push_back(candidate);
            Remove(*artwork);
        }
    }
}

void RecordedArtwork::MergeLettering(COutlines& lettering, COutlines& artwork, OutlineMerge& merge)
{
    const LetteringChange read = ReadLetteringChange(artwork);
    if (read.collapsed)
        return;
    if (read.change)
        lettering.Transform(*read.change, 0);
    Remove(artwork);
    OutlineList letters;
    lettering.CollectObjects(letters);
    bool moved = false;
    for (COutlines* letter : letters) {
        COutlines* edited = Find(ExportIdentifierOf(*letter));
        if (!edited)
            continue;
        // The letters move together: the first one found carries the whole lettering to where it now lies.
        if (!moved) {
            const std::optional<CPoint2D> own = WholeCentre(*letter);
            const std::optional<CPoint2D> there = WholeCentre(*edited);
            if (own && there && (own->x != there->x || own->y != there->y)) {
                CAffineTransformation move;
                move.Translate(there->x - own->x, there->y - own->y);
                lettering.Transform(move, 0);
            }
            lettering.CalcWireframeAt({}, kRecalculate);
            moved = true;
        }
        if (MergeObject(*letter, *edited, true))
            Remove(*edited);
    }
    lettering.CalcWireframeAt({}, kRecalculate);
    lettering.GenerateStitches(1);
    merge.merged.push_back(&lettering);
}

std::vector<COutlines*> RecordedArtwork::PiecesOf(const COutlines& artwork) const
{
    int type = -1;
    const int pieces = DecodeObjectRecord(artwork.m_strImportRecord, type);
    std::vector<COutlines*> found;
    if (pieces > 1 && type == ObjectTypeCode::kColumnMatched) {
        for (const auto& object : m_objects)
            if (object->m_strImportRecord == artwork.m_strImportRecord)
                found.push_back(object.get());
        return found;
    }
    found.push_back(const_cast<COutlines*>(&artwork));
    return found;
}

bool RecordedArtwork::MergeColumn(COutlines& column, COutlines& artwork)
{
    int recorded = -1;
    const bool inPieces
        = DecodeObjectRecord(artwork.m_strImportRecord, recorded) > 1 && recorded == ObjectTypeCode::kColumnMatched;
    const std::vector<COutlines*> pieces = PiecesOf(artwork);
    // A column written in pieces comes back whole: each further piece starts where the one before ends.
    ColumnRails joined;
    bool split = true;
    for (COutlines* piece : pieces) {
        const std::vector<std::vector<DigitizePoint*>> contours = ContoursOf(*piece);
        if (!inPieces && contours.size() != 1) {
            split = false;
            break;
        }
        for (const auto& contour : contours) {
            ColumnRails rails;
            if (!SplitOutlineIntoRails(rails, contour)) {
                split = false;
                break;
            }
            const bool further = !joined.first.empty();
            joined.first.insert(
                joined.first.end(), rails.first.begin() + (further && !rails.first.empty() ? 1 : 0), rails.first.end());
            joined.second.insert(joined.second.end(), rails.second.begin() + (further && !rails.second.empty() ? 1 : 0),
                rails.second.end());
        }
    }
    if (!split || !RailsFit(joined, column.ObjectType())) {
        // The outline stays as artwork, marked where its contour starts; the column keeps its shape.
        if (const std::vector<DigitizePoint*> points = OutlinePointsOf(artwork); !points.empty())
            points.front()->SetType(PointKind::OutlineStart);
        return false;
    }
    DropPoints(column, column.Rail1Points());
    DropPoints(column, column.Rail2Points());
    FillRail(column, column.Rail1Points(), joined.first, pieces, false);
    FillRail(column, column.Rail2Points(), joined.second, pieces, true);
    column.m_nDigitizingState = kBezierDigitizing;
    TakeMarkedEnds(column, EndsOf(artwork));
    column.CalcWireframeAt({}, kRecalculate);
    column.GenerateStitches(1);
    for (COutlines* piece : pieces)
        if (piece != &artwork)
            Remove(*piece);
    return true;
}

bool RecordedArtwork::MergeObject(COutlines& target, COutlines& artwork, bool letter)
{
    const int type = target.ObjectType();
    if (IsTwoRailColumnType(type))
        return MergeColumn(target, artwork);
    const MarkedEnds* ends = EndsOf(artwork);
    const OwnFrame frame(target);
    if (type == ObjectTypeCode::kComplexFill || type == ObjectTypeCode::kOutlineGroup) {
        const std::vector<TakenPoint> points = TakePoints(artwork, frame, true);
        if (points.empty())
            return false;
        if (!letter)
            MoveOnto(target, artwork);
        if (auto* fill = dynamic_cast<CCmplxFill*>(&target)) {
            fill->RemoveOutlines();
            HandPointsToFill(*fill, points);
        } else {
            // A group takes its fill outlines from its own point list, one for each part, as digitizing does.
            auto& group = static_cast<COutlineGroup&>(target);
            group.DeleteChildren();
            DropPoints(group, group.MainPoints());
            AppendPoints(group, group.MainPoints(), points);
            group.TakeOverMainPoints();
        }
        TakeMarkedEnds(target, ends);
        target.CalcWireframeAt({}, kRecalculate);
        target.GenerateStitches(1);
        return true;
    }
    if (auto* vectorFill = dynamic_cast<CVectorFill*>(&target)) {
        const std::vector<TakenPoint> points = TakePoints(artwork, frame, true);
        if (points.empty())
            return false;
        if (!letter)
            MoveOnto(target, artwork);
        vectorFill->SetContours(VectorContoursOf(points));
        CopyVectorLook(target, artwork);
        target.CalcWireframeAt({}, kRecalculate);
        target.GenerateStitches(1);
        return true;
    }
    if (target.MainPoints().empty())
        return false;
    const std::vector<TakenPoint> points = TakePoints(artwork, frame, target.IsVectorObject() != 0);
    if (points.empty())
        return false;
    if (!letter)
        MoveOnto(target, artwork);
    DropPoints(target, target.MainPoints());
    AppendPoints(target, target.MainPoints(), points);
    CopyVectorLook(target, artwork);
    target.CalcWireframeAt({}, kRecalculate);
    if (type == ObjectTypeCode::kWalk) {
        target.SetDefaultEntryExit(0);
    } else if (target.IsColumnOrFill() && ends) {
        target.SetDefaultEntryExit(0);
        MoveEndAway(target.GetEntryPointPtr(), ends->entry);
        MoveEndAway(target.GetExitPointPtr(), ends->exit);
    }
    target.GenerateStitches(1);
    return true;
}

} // namespace corvantia
