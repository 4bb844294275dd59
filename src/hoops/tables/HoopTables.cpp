/*
 * Maps the hoop database's tables to record classes and copies rows within or between databases.
 * Each DoFieldExchange ties columns to members, and each CopyFrom starts a new row with AddNew and
 * fills it, leaving the caller to store it with Update. Row numbers held in members refer to other
 * rows of the same database. A copy into another database therefore also copies the point and ring
 * rows, then replaces the old numbers with the new ones.
 */
#include "hoops/tables/HoopTables.h"

#include "platform/units/Measurements.h"

#include <algorithm>
#include <optional>

namespace corvantia {
namespace {

// The position in this list is the type number, so the order must match the stored hoop types.
constexpr const char* kHoopTypeNames[kHoopTypeCount] = {
    "Cap",
    "Wide Cap",
    "Oval",
    "Rectangular",
    "Circular",
    "Square",
    "Custom Shape",
    "Round Rectangular",
    "Sash",
    "Double Height Round Rect.",
    "Flat",
};

/// The name of a numbered column such as [X coordinate 3].
std::string NumberedColumn(const char* prefix, const char* suffix, int number)
{
    // The prefix and suffix carry their own spaces: "Ring ", " index" and 2 give [Ring 2 index].
    return std::string("[") + prefix + std::to_string(number) + suffix + "]";
}

} // namespace

const char* HoopTypeName(int type)
{
    // A type outside the list gives an empty string, so callers can show the result without a null
    // check.
    return type >= 0 && type < kHoopTypeCount ? kHoopTypeNames[type] : "";
}

void CRingTable::DoFieldExchange(CFieldExchange& exchange)
{
    exchange.Key("[Unique ID]", m_uniqueId);
    exchange.Single("[X Dimension]", m_xDimension);
    exchange.Single("[Y Dimension]", m_yDimension);
    exchange.Single("[X Offset]", m_xOffset);
    exchange.Single("[Y Offset]", m_yOffset);
    exchange.Long("[Ring Type]", m_ringType);
    exchange.Long("[Ring Shape]", m_ringShape);
}

// m_uniqueId is left alone, since it identifies the row and is not part of its content.
void CRingTable::Clear()
{
    m_xDimension = m_yDimension = m_xOffset = m_yOffset = 0.0f;
    m_ringType = 0;
    m_ringShape = 0;
}

// The key is not copied, because the new row gets its own. m_ringShape still holds the source's
// point row number; for another database, CopyPointsFrom has to replace it.
void CRingTable::CopyFrom(const CRingTable& source)
{
    AddNew();
    m_xDimension = source.m_xDimension;
    m_yDimension = source.m_yDimension;
    m_xOffset = source.m_xOffset;
    m_yOffset = source.m_yOffset;
    m_ringType = source.m_ringType;
    m_ringShape = source.m_ringShape;
}

/// Appends a copy of the source database's point row to the target database; the new row's number, or nothing
/// when the source holds no such row or the copy fails.
static std::optional<std::int32_t> CopyPointRow(
    std::int32_t pointId, SqlDatabase& sourceDatabase, SqlDatabase& targetDatabase)
{
    CPointTable source(sourceDatabase);
    if (!source.Open("[Unique ID] = ?", {std::int64_t{pointId}}) || source.IsEOF())
        return std::nullopt;
    CPointTable target(targetDatabase);
    if (!target.Open())
        return std::nullopt;
    target.CopyFrom(source);
    // The new row's number is read from the row itself, so the record must be stored and then made
    // current before m_uniqueId can be returned.
    if (!target.Update() || !target.MoveToLastModified())
        return std::nullopt;
    return target.m_uniqueId;
}

// Changes the member only, so the caller has to have the row in edit mode and store it afterwards.
// If the points cannot be copied, m_ringShape keeps its old value.
void CRingTable::CopyPointsFrom(std::int32_t pointId, SqlDatabase& sourceDatabase)
{
    if (const auto copied = CopyPointRow(pointId, sourceDatabase, Database()))
        m_ringShape = *copied;
}

// Stores the ring first, then reopens it for editing so that its shape number can be replaced. On
// success the row is still being edited and the caller must finish with Update, as CopyRingFrom
// does. A true result does not mean that points were copied: a ring without a point row succeeds
// as well.
bool CRingTable::CopyWithPointsFrom(const std::string& condition, const std::vector<SqlValue>& parameters,
    CRingTable& source, SqlDatabase& sourceDatabase)
{
    if (!source.Open(condition, parameters) || source.IsEOF())
        return false;
    CopyFrom(source);
    if (!Update() || !MoveToLastModified() || !Edit())
        return false;
    CopyPointsFrom(source.m_ringShape, sourceDatabase);
    return true;
}

void CPointTable::DoFieldExchange(CFieldExchange& exchange)
{
    exchange.Key("[Unique ID]", m_uniqueId);
    exchange.Long("[Number of points]", m_numberOfPoints);
    // Columns are numbered from 1 and the arrays from 0, hence i + 1. All kMaxPoints pairs are
    // exchanged, whatever m_numberOfPoints says.
    for (int i = 0; i < kMaxPoints; ++i) {
        exchange.Long(NumberedColumn("X coordinate ", "", i + 1).c_str(), m_x[i]);
        exchange.Long(NumberedColumn("Y coordinate ", "", i + 1).c_str(), m_y[i]);
    }
}

void CPointTable::CopyFrom(const CPointTable& source)
{
    AddNew();
    m_numberOfPoints = source.m_numberOfPoints;
    // The coordinate arrays are copied whole, including entries beyond m_numberOfPoints.
    m_x = source.m_x;
    m_y = source.m_y;
}

void CMultiRingTable::DoFieldExchange(CFieldExchange& exchange)
{
    exchange.Key("[Unique ID]", m_uniqueId);
    exchange.Long("[Number of rings]", m_numberOfRings);
    for (int i = 0; i < kMaxRings; ++i)
        exchange.Long(NumberedColumn("Ring ", " index", i + 1).c_str(), m_ringIndex[i]);
}

void CMultiRingTable::Clear()
{
    m_numberOfRings = 0;
    m_ringIndex.fill(0);
}

void CMultiRingTable::CopyFrom(const CMultiRingTable& source)
{
    AddNew();
    m_numberOfRings = source.m_numberOfRings;
    m_ringIndex = source.m_ringIndex;
}

// Opens all listed rings as one record set, which the caller then owns. Null stands for no rings
// listed, a failed open or no matching row, so callers must test for it.
std::unique_ptr<CRingTable> CMultiRingTable::OpenRings()
{
    if (m_numberOfRings <= 0)
        return nullptr;
    // The stored count may exceed the array, so it is capped before it is used as an index bound.
    const int count = std::min<int>(m_numberOfRings, kMaxRings);
    std::string condition;
    std::vector<SqlValue> parameters;
    for (int i = 0; i < count; ++i) {
        // Each ring adds one placeholder and one parameter in step; two rings give "[Unique ID] =
        // ? OR [Unique ID] = ?". The condition sets no order, so rows need not follow m_ringIndex.
        condition += i == 0 ? "[Unique ID] = ?" : " OR [Unique ID] = ?";
        parameters.emplace_back(std::int64_t{m_ringIndex[i]});
    }
    auto rings = std::make_unique<CRingTable>(Database());
    if (!rings->Open(condition, parameters) || rings->IsEOF())
        return nullptr;
    return rings;
}

void CHoopTable::DoFieldExchange(CFieldExchange& exchange)
{
    exchange.Key("[Unique ID]", m_uniqueId);
    exchange.Long("[Hoop ID]", m_hoopId);
    exchange.Text("[Hoop Name]", m_hoopName);
    exchange.Text("[Metric Name]", m_metricName);
    exchange.Single("[X Dimension]", m_xDimension);
    exchange.Single("[Y Dimension]", m_yDimension);
    exchange.Single("[X Offset]", m_xOffset);
    exchange.Single("[Y Offset]", m_yOffset);
    exchange.Long("[Speed Table]", m_speedTable);
    exchange.Single("[Hoop Width]", m_hoopWidth);
    exchange.Long("[Hoop Type]", m_hoopType);
    exchange.Long("[Hoop Shape]", m_hoopShape);
    exchange.Long("[Outer Hoop Def]", m_outerHoopDef);
    exchange.Long("[Sew Field Def]", m_sewFieldDef);
    exchange.Text("[Bitmap]", m_bitmap);
    exchange.Long("[Multi Ring Index]", m_multiRingIndex);
    exchange.Bool("[Editable]", m_editable);
    exchange.Bool("[NoSewField]", m_noSewField);
    exchange.Bool("[Selectable]", m_selectable);
    exchange.Long("[DefaultMargin]", m_defaultMargin);
}

// Shape, ring and multi-ring numbers are copied unchanged and so still point at the source
// database's rows. After a copy between databases, CopyShapePointsFrom and CopyRingFrom can
// replace the shape and ring numbers.
void CHoopTable::CopyFrom(const CHoopTable& source, bool copySelectable)
{
    AddNew();
    m_hoopId = source.m_hoopId;
    m_hoopName = source.m_hoopName;
    m_metricName = source.m_metricName;
    m_xDimension = source.m_xDimension;
    m_yDimension = source.m_yDimension;
    m_xOffset = source.m_xOffset;
    m_yOffset = source.m_yOffset;
    m_speedTable = source.m_speedTable;
    m_hoopWidth = source.m_hoopWidth;
    m_hoopType = source.m_hoopType;
    m_hoopShape = source.m_hoopShape;
    m_outerHoopDef = source.m_outerHoopDef;
    m_sewFieldDef = source.m_sewFieldDef;
    m_bitmap = source.m_bitmap;
    m_multiRingIndex = source.m_multiRingIndex;
    m_editable = source.m_editable;
    m_noSewField = source.m_noSewField;
    // Without copySelectable the new row keeps the value it had after AddNew.
    if (copySelectable)
        m_selectable = source.m_selectable;
    m_defaultMargin = source.m_defaultMargin;
}

std::string CHoopTable::GetDisplayName(const CMeasurements& units) const
{
    // The units are compared by their text, so any unit shown with the same text as inches selects
    // the inch name.
    const bool inches = units.GetUnitsText(units.GetUnits(PV_HOOPS)) == units.GetUnitsText(PU_INCHES);
    return inches ? m_hoopName : m_metricName;
}

// As with a ring's points, a failed copy leaves m_hoopShape unchanged, and the new number reaches
// the database only when the caller stores this row.
void CHoopTable::CopyShapePointsFrom(std::int32_t pointId, SqlDatabase& sourceDatabase)
{
    if (const auto copied = CopyPointRow(pointId, sourceDatabase, Database()))
        m_hoopShape = *copied;
}

// Copies a ring and its points, then enters the new ring's number in the field that the role
// selects. When a step fails, the function returns early and both ring numbers keep their values.
// This hoop row must be in edit mode and be stored by the caller.
void CHoopTable::CopyRingFrom(HoopRingRole role, std::int32_t ringId, SqlDatabase& sourceDatabase)
{
    CRingTable source(sourceDatabase);
    CRingTable target(Database());
    if (!target.Open())
        return;
    const bool copied = target.CopyWithPointsFrom("[Unique ID] = ?", {std::int64_t{ringId}}, source, sourceDatabase);
    // CopyWithPointsFrom leaves the ring in edit mode. If its shape number did not change there is
    // nothing to write, and the update is skipped without counting as a failure.
    if (target.HasChangedFields() && !target.Update())
        return;
    if (!copied)
        return;
    (role == HoopRingRole::OuterHoop ? m_outerHoopDef : m_sewFieldDef) = target.m_uniqueId;
}

// This table exchanges no key column; its rows are tied to a hoop through [Hoop ID] alone.
void CHoopPartNumberTable::DoFieldExchange(CFieldExchange& exchange)
{
    exchange.Long("[Hoop ID]", m_hoopId);
    exchange.Text("[Part Number]", m_partNumber);
}

void CHoopPartNumberTable::CopyFrom(const CHoopPartNumberTable& source)
{
    AddNew();
    m_hoopId = source.m_hoopId;
    m_partNumber = source.m_partNumber;
}

} // namespace corvantia
