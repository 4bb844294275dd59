#include "artwork/vector/EmbroideryRestore.h"

#include "artwork/vector/ExportRecords.h"
#include "artwork/vector/ObjectRecord.h"
#include "geometry/points/Point2D.h"
#include "geometry/points/PointKinds.h"
#include "geometry/points/Rect2D.h"
#include "objects/columns/Column.h"
#include "objects/core/ObjectTypes.h"
#include "objects/core/Outlines.h"
#include "objects/runs/ObjectConversion.h"
#include "stitches/points/DigitizePoint.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <deque>
#include <map>
#include <optional>
#include <span>
#include <string_view>

namespace corvantia {

namespace export_records {

namespace {

constexpr std::size_t kIdentifierDigits = 8;
/// Two points of a column outline closer than this are one.
constexpr double kSamePointDistance = 0.00001;
/// The fewest points other than control points that a rail of a rebuilt column holds.
constexpr std::size_t kFewestRailPoints = 2;

std::size_t CountNonControlPoints(const std::vector<DigitizePoint*>& points)
{
    return static_cast<std::size_t>(std::count_if(points.begin(), points.end(),
        [](const DigitizePoint* point) { return point->GetType() != PointKind::BezierHandle; }));
}

} // namespace

std::optional<std::uint32_t> IdentifierOf(std::string_view record)
{
    if (record.size() < kIdentifierDigits)
        return std::nullopt;
    std::uint32_t identifier = 0;
    const auto [end, error] = std::from_chars(record.data(), record.data() + kIdentifierDigits, identifier, 16);
    if (error != std::errc() || end != record.data() + kIdentifierDigits)
        return std::nullopt;
    return identifier;
}

int RecordType(const COutlines& object)
{
    int type = -1;
    if (!object.m_strImportRecord.empty())
        DecodeObjectRecord(object.m_strImportRecord, type);
    return type;
}

bool IsMarkerType(int type)
{
    return type == kEntryMarkerKind || type == kExitMarkerKind;
}

void MoveEndAway(DigitizePoint* point, const std::optional<CPoint2D>& marked)
{
    if (!point || !marked)
        return;
    const CPoint2D& own = point->GetPoint();
    if (std::hypot(own.x - marked->x, own.y - marked->y) > kEndPointTolerance)
        point->SetPoint(*marked);
}

/// The outline runs along the first rail, across, back along the second and across again; its separator
/// points (kind 10, each between two corners) end the parts. The points stay the outline's: the rails only name
/// them, the second rail in its own direction. An outline that starts inside the first rail gives that rail's
/// beginning as a third part.
bool SplitOutlineIntoRails(ColumnRails& rails, std::span<DigitizePoint* const> points)
{
    std::deque<DigitizePoint*> second;
    std::vector<DigitizePoint*> third;
    const auto cornerAt
        = [&points](std::size_t i) { return i < points.size() && points[i]->GetType() == PointKind::Corner; };
    int part = 0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        DigitizePoint* point = points[i];
        const bool last = i + 1 == points.size();
        if (point->GetType() == PointKind::LegacyNode10 && last) {
            if (part == 0)
                second.push_front(points.front());
            else if (part == 1)
                third.push_back(points.front());
            else
                return false;
            ++part;
            continue;
        }
        if (point->GetType() == PointKind::LegacyNode10 && i > 0 && cornerAt(i - 1) && cornerAt(i + 1)) {
            if (++part > 2)
                return false;
            continue;
        }
        if (part == 0)
            rails.first.push_back(point);
        else if (part == 1)
            second.push_front(point);
        else
            third.push_back(point);
    }
    if (!third.empty() && !rails.first.empty()) {
        const CPoint2D& end = third.back()->GetPoint();
        const CPoint2D& start = rails.first.front()->GetPoint();
        if (std::hypot(end.x - start.x, end.y - start.y) < kSamePointDistance)
            third.pop_back();
    }
    rails.first.insert(rails.first.begin(), third.begin(), third.end());
    rails.second.assign(second.begin(), second.end());
    return true;
}

std::vector<std::vector<DigitizePoint*>> ContoursOf(const COutlines& outline)
{
    std::vector<DigitizePoint*> points;
    outline.GetOutlinePoints(points);
    std::vector<std::vector<DigitizePoint*>> contours;
    for (DigitizePoint* point : points) {
        if (contours.empty() || point->GetType() == PointKind::OutlineStart)
            contours.emplace_back();
        contours.back().push_back(point);
    }
    return contours;
}

bool RailsFit(const ColumnRails& rails, int type)
{
    const std::size_t first = CountNonControlPoints(rails.first);
    const std::size_t second = CountNonControlPoints(rails.second);
    if (first < kFewestRailPoints || second < kFewestRailPoints)
        return false;
    return type != ObjectTypeCode::kColumnMatched || first == second;
}

void FillRail(COutlines& column, DigitizePointList& target, const std::vector<DigitizePoint*>& rail,
    std::span<COutlines* const> artwork, bool backwards)
{
    for (const DigitizePoint* point : rail) {
        const short kind = point->GetType() == PointKind::OutlineStart ? PointKind::Corner : point->GetType();
        DigitizePoint* copy = target.Append(point->GetPoint(), kind);
        for (COutlines* owner : artwork) {
            DigitizePoint* in = nullptr;
            DigitizePoint* out = nullptr;
            if (!owner->FindAttachedAtPoint(point, &in, &out))
                continue;
            if (backwards)
                std::swap(in, out);
            if (in || out)
                column.AttachAtPoint(copy, in, out);
            break;
        }
    }
}

} // namespace export_records

using namespace export_records;

namespace {

/// Conversion of an artwork outline: close every part, and one object a part.
constexpr int kCloseEveryPart = 2;
constexpr int kOneObjectEachPart = 1;

bool IsVectorKind(int type)
{
    return type == ObjectTypeCode::kVectorFill || type == ObjectTypeCode::kVectorLine
        || type == ObjectTypeCode::kVectorLettering;
}

/// The centre of the box round a marker path's points; a marker path is one point drawn twice.
std::optional<CPoint2D> CentreOf(const COutlines& object)
{
    std::vector<DigitizePoint*> points;
    object.GetOutlinePoints(points);
    if (points.empty())
        return std::nullopt;
    CPoint2D low = points.front()->GetPoint();
    CPoint2D high = low;
    for (const DigitizePoint* point : points) {
        low = {std::min(low.x, point->GetPoint().x), std::min(low.y, point->GetPoint().y)};
        high = {std::max(high.x, point->GetPoint().x), std::max(high.y, point->GetPoint().y)};
    }
    return CPoint2D((low.x + high.x) / 2.0, (low.y + high.y) / 2.0);
}

/// The object a marker belongs to: the last one before it with the marker's identifier, else the first after it.
COutlines* MarkedObject(
    const std::vector<std::unique_ptr<COutlines>>& objects, std::size_t marker, std::uint32_t identifier)
{
    const auto owns = [identifier](const COutlines& object) {
        const int type = RecordType(object);
        return type != -1 && !IsMarkerType(type) && IdentifierOf(object.m_strImportRecord) == identifier;
    };
    for (std::size_t i = marker; i-- > 0;)
        if (owns(*objects[i]))
            return objects[i].get();
    for (std::size_t i = marker + 1; i < objects.size(); ++i)
        if (owns(*objects[i]))
            return objects[i].get();
    return nullptr;
}

/// Takes the marker paths out of the list, noting the ends they mark on the objects they belong to.
std::map<const COutlines*, MarkedEnds> TakeMarkers(std::vector<std::unique_ptr<COutlines>>& objects)
{
    std::map<const COutlines*, MarkedEnds> ends;
    for (std::size_t i = 0; i < objects.size(); ++i) {
        const int type = RecordType(*objects[i]);
        const auto identifier = IdentifierOf(objects[i]->m_strImportRecord);
        if (!IsMarkerType(type) || !identifier)
            continue;
        if (COutlines* owner = MarkedObject(objects, i, *identifier)) {
            MarkedEnds& marked = ends[owner];
            (type == kEntryMarkerKind ? marked.entry : marked.exit) = CentreOf(*objects[i]);
        }
    }
    std::erase_if(objects, [](const std::unique_ptr<COutlines>& object) { return IsMarkerType(RecordType(*object)); });
    return ends;
}

std::unique_ptr<CColumn> MakeColumn(int type, const CPrjDefaults& defaults)
{
    if (type == ObjectTypeCode::kColumnMatched)
        return std::make_unique<CColumn1>(&defaults);
    return std::make_unique<CColumn2>(&defaults);
}

/// The column that the rails of an exported column outline give back, or none when they do not fit.
std::unique_ptr<COutlines> RebuildColumn(
    COutlines& artwork, const ColumnRails& rails, int type, const CPrjDefaults& defaults)
{
    if (!RailsFit(rails, type))
        return nullptr;
    std::unique_ptr<CColumn> column = MakeColumn(type, defaults);
    const CColorInfo colour = artwork.GetColorInfoCopy();
    column->SetColorInfo(&colour, 0);
    column->m_nDigitizingState = kBezierDigitizing;
    COutlines* const owner[] = {&artwork};
    FillRail(*column, column->Rail1Points(), rails.first, owner, false);
    FillRail(*column, column->Rail2Points(), rails.second, owner, true);
    column->CalcWireframeAt({}, kRecalculate);
    column->SetDefaultEntryExit(0);
    return column;
}

/// The columns of an exported column outline: one, or for a point-pair column written in several pieces, one
/// for each piece, in order. None when any outline does not part into rails that fit.
std::vector<std::unique_ptr<COutlines>> RebuildColumnPieces(COutlines& artwork, int type, const CPrjDefaults& defaults)
{
    int recorded = -1;
    const int pieces = DecodeObjectRecord(artwork.m_strImportRecord, recorded);
    const std::vector<std::vector<DigitizePoint*>> contours = ContoursOf(artwork);
    std::vector<std::unique_ptr<COutlines>> columns;
    if (contours.size() > 1 && (type != ObjectTypeCode::kColumnMatched || pieces < 2))
        return columns;
    for (const auto& contour : contours) {
        ColumnRails rails;
        auto column = SplitOutlineIntoRails(rails, contour) ? RebuildColumn(artwork, rails, type, defaults) : nullptr;
        if (!column)
            return {};
        columns.push_back(std::move(column));
    }
    return columns;
}

/// The pieces of a column are sewn one after the other: each starts where the one before ends. The marked
/// entry goes to the first piece and the marked exit to the last.
void FollowOnePieceAnother(std::vector<std::unique_ptr<COutlines>>& pieces, const MarkedEnds* ends)
{
    if (pieces.empty())
        return;
    for (auto& piece : pieces)
        piece->SetDefaultEntryExit(0);
    for (std::size_t k = 1; k < pieces.size(); ++k)
        pieces[k]->GetEntryPointPtr()->SetPoint(pieces[k - 1]->GetExitPointPtr()->GetPoint());
    if (!ends)
        return;
    MoveEndAway(pieces.front()->GetEntryPointPtr(), ends->entry);
    MoveEndAway(pieces.back()->GetExitPointPtr(), ends->exit);
}

/// The embroidery objects that one recorded artwork object becomes; none when it stays as it is.
std::vector<std::unique_ptr<COutlines>> RebuildObject(
    COutlines& artwork, int type, const MarkedEnds* ends, const CPrjDefaults& defaults)
{
    std::vector<std::unique_ptr<COutlines>> created;
    if (type == ObjectTypeCode::kLettering)
        return created;
    if (IsTwoRailColumnType(type)) {
        created = RebuildColumnPieces(artwork, type, defaults);
    } else if (!ConvertOutlineObject(artwork, &defaults, type, created, kCloseEveryPart, kOneObjectEachPart)) {
        created.clear();
    }
    for (auto& object : created) {
        int recorded = -1;
        DecodeObjectRecord(artwork.m_strImportRecord, recorded, object.get());
        object->m_strImportRecord = artwork.m_strImportRecord;
    }
    if (IsTwoRailColumnType(type))
        FollowOnePieceAnother(created, ends);
    else if (created.size() == 1 && ends) {
        COutlines& object = *created.front();
        if (object.IsColumnOrFill() || object.ObjectType() == ObjectTypeCode::kComplexFill) {
            object.SetDefaultEntryExit(0);
            MoveEndAway(object.GetEntryPointPtr(), ends->entry);
            MoveEndAway(object.GetExitPointPtr(), ends->exit);
        }
    }
    for (auto& object : created) {
        object->CalcWireframeAt({}, kRecalculate);
        object->GenerateStitches(1);
    }
    return created;
}

} // namespace

RecordedArtwork::RecordedArtwork(std::vector<std::unique_ptr<COutlines>>& objects)
    : m_objects(objects), m_ends(TakeMarkers(objects))
{
    // A later object with the same identifier takes the place of an earlier one.
    for (const auto& object : m_objects)
        if (RecordType(*object) != -1)
            if (const auto identifier = IdentifierOf(object->m_strImportRecord))
                m_byIdentifier[*identifier] = object.get();
}

RecordedArtwork::~RecordedArtwork() = default;

const MarkedEnds* RecordedArtwork::EndsOf(const COutlines& artwork) const
{
    const auto found = m_ends.find(&artwork);
    return found == m_ends.end() ? nullptr : &found->second;
}

COutlines* RecordedArtwork::Find(std::uint32_t identifier) const
{
    const auto found = m_byIdentifier.find(identifier);
    return found == m_byIdentifier.end() ? nullptr : found->second;
}

void RecordedArtwork::Remove(const COutlines& artwork)
{
    m_ends.erase(&artwork);
    std::erase_if(m_byIdentifier, [&artwork](const auto& entry) { return entry.second == &artwork; });
    std::erase_if(m_objects, [&artwork](const std::unique_ptr<COutlines>& object) { return object.get() == &artwork; });
}

std::vector<std::unique_ptr<COutlines>> RecordedArtwork::Rebuild(const CPrjDefaults& defaults)
{
    std::vector<std::unique_ptr<COutlines>> restored;
    std::vector<std::unique_ptr<COutlines>> kept;
    for (auto& object : m_objects) {
        const int type = RecordType(*object);
        if (type == -1 || IsVectorKind(type)) {
            kept.push_back(std::move(object));
            continue;
        }
        // Lettering is not rebuilt from its outlines; its artwork goes.
        if (type == ObjectTypeCode::kLettering)
            continue;
        auto created = RebuildObject(*object, type, EndsOf(*object), defaults);
        if (created.empty()) {
            kept.push_back(std::move(object));
            continue;
        }
        for (auto& made : created)
            restored.push_back(std::move(made));
    }
    m_objects = std::move(kept);
    m_ends.clear();
    m_byIdentifier.clear();
    return restored;
}

std::vector<std::unique_ptr<COutlines>> RestoreEmbroideryObjects(
    std::vector<std::unique_ptr<COutlines>>& objects, const CPrjDefaults& defaults)
{
    return RecordedArtwork(objects).Rebuild(defaults);
}

std::uint32_t ExportIdentifierOf(const COutlines& object)
{
    return object.m_nExportId != 0 ? object.m_nExportId : static_cast<std::uint32_t>(object.GetObjectId());
}

} // namespace corvantia
