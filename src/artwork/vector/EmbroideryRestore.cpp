#include "artwork/vector/EmbroideryRestore.h"

#include "artwork/vector/ObjectRecord.h"
#include "geometry/points/Point2D.h"
#include "geometry/points/Rect2D.h"
#include "objects/core/ObjectTypes.h"
#include "objects/core/Outlines.h"
#include "objects/runs/ObjectConversion.h"
#include "stitches/points/DigitizePoint.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <optional>
#include <string_view>

namespace corvantia {

namespace {

/// Entry and exit points nearer than this to where an object puts its own are left to the object.
constexpr double kEndPointTolerance = 1.0;
/// Conversion of an artwork outline: close every part, and one object a part.
constexpr int kCloseEveryPart = 2;
constexpr int kOneObjectEachPart = 1;
constexpr std::size_t kIdentifierDigits = 8;

/// The entry and exit points that the marker paths of one object gave.
struct MarkedEnds {
    std::optional<CPoint2D> entry;
    std::optional<CPoint2D> exit;
};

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

void MoveEndAway(DigitizePoint* point, const std::optional<CPoint2D>& marked)
{
    if (!point || !marked)
        return;
    const CPoint2D& own = point->GetPoint();
    if (std::hypot(own.x - marked->x, own.y - marked->y) > kEndPointTolerance)
        point->SetPoint(*marked);
}

/// The embroidery objects that one recorded artwork object becomes; none when it stays as it is.
std::vector<std::unique_ptr<COutlines>> Rebuild(
    COutlines& artwork, int type, const MarkedEnds* ends, const CPrjDefaults& defaults)
{
    std::vector<std::unique_ptr<COutlines>> created;
    if (type == ObjectTypeCode::kLettering || IsTwoRailColumnType(type))
        return created;
    if (!ConvertOutlineObject(artwork, &defaults, type, created, kCloseEveryPart, kOneObjectEachPart))
        created.clear();
    for (auto& object : created) {
        int recorded = -1;
        DecodeObjectRecord(artwork.m_strImportRecord, recorded, object.get());
        object->m_strImportRecord = artwork.m_strImportRecord;
    }
    if (created.size() == 1 && ends) {
        COutlines& object = *created.front();
        if (object.IsColumnOrFill() || object.ObjectType() == ObjectTypeCode::kComplexFill) {
            object.SetDefaultEntryExit(0);
            MoveEndAway(object.GetEntryPointPtr(), ends->entry);
            MoveEndAway(object.GetExitPointPtr(), ends->exit);
        }
    }
    for (auto& object : created) {
        object->CalcWireframeAt({}, 4);
        object->GenerateStitches(1);
    }
    return created;
}

} // namespace

std::vector<std::unique_ptr<COutlines>> RestoreEmbroideryObjects(
    std::vector<std::unique_ptr<COutlines>>& objects, const CPrjDefaults& defaults)
{
    const std::map<const COutlines*, MarkedEnds> ends = TakeMarkers(objects);
    std::vector<std::unique_ptr<COutlines>> restored;
    std::vector<std::unique_ptr<COutlines>> kept;
    for (auto& object : objects) {
        const int type = RecordType(*object);
        if (type == -1 || IsVectorKind(type)) {
            kept.push_back(std::move(object));
            continue;
        }
        // Lettering is not rebuilt from its outlines; its artwork goes.
        if (type == ObjectTypeCode::kLettering)
            continue;
        const auto marked = ends.find(object.get());
        auto created = Rebuild(*object, type, marked == ends.end() ? nullptr : &marked->second, defaults);
        if (created.empty()) {
            kept.push_back(std::move(object));
            continue;
        }
        for (auto& made : created)
            restored.push_back(std::move(made));
    }
    objects = std::move(kept);
    return restored;
}

} // namespace corvantia
