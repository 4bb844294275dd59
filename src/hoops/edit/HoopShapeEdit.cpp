/*
 * Loads one shape of a hoop into editable values and writes it back. In Hoop mode the shape lives
 * in the hoop itself, in the other modes in a ring row that the hoop refers to by number; a custom
 * outline has a point row of its own. Apply checks the points, lets the hoop validate the shape,
 * and then saves inside one transaction. The save steps change the hoop object as they go, so a
 * failed save puts back a copy and loads the rows again.
 */
#include "hoops/edit/HoopShapeEdit.h"

#include "hoops/HoopDatabase.h"
#include "hoops/edit/HoopOutlineCheck.h"
#include "hoops/model/Hoop.h"
#include "hoops/tables/HoopTables.h"
#include "platform/db/SqlDatabase.h"
#include "platform/db/SqlTransaction.h"
#include "platform/host/Prompts.h"
#include "platform/units/Measurements.h"

#include <algorithm>

namespace corvantia {
namespace {

constexpr const char* kReorderQuestion
    = "The points you entered do not form a simple polygon.  Would you like these points to be automatically "
      "re-ordered?  If you select no, your changes will not be recorded.";
constexpr const char* kNotConvex
    = "The points you entered do not form a convex polygon.  Your changes will not be recorded.";
constexpr const char* kNotSaved = "The hoop shape could not be saved, so the hoop database is unchanged:\n";

/// An outline needs this many points before its extents replace the typed size.
constexpr size_t kPointsWithExtents = 3;

// Null when the hoop belongs to no database; callers must test for it, except those that run
// inside Apply's transaction, where it has already been tested.
SqlDatabase* Connection(const CHoop& hoop)
{
    return hoop.m_pDatabase ? hoop.m_pDatabase->Database() : nullptr;
}

} // namespace

std::vector<IntPoint> HoopShapeValues::Outline() const
{
    std::vector<IntPoint> outline;
    const int count = std::clamp(pointCount, 0, kMaxPoints);
    for (int i = 0; i < count; ++i)
        outline.push_back({x[i], y[i]});
    return outline;
}

CHoopShapeEdit::CHoopShapeEdit(CHoop& hoop, HoopShapeMode mode, const CMeasurements& units)
    : m_hoop(hoop), m_mode(mode), m_units(units)
{
    Load();
}

// Defined here because the header only forward-declares CRingTable, and unique_ptr needs the
// complete type to delete it.
CHoopShapeEdit::~CHoopShapeEdit() = default;

bool CHoopShapeEdit::Editable() const
{
    return m_hoop.m_bEditable;
}

int CHoopShapeEdit::OfferedTypeCount() const
{
    return Editable() ? kFirstFixedHoopType : kHoopTypeCount;
}

float CHoopShapeEdit::ToPoints(float value) const
{
    return static_cast<float>(m_units.ToPoints(PV_HOOPS, static_cast<double>(value)));
}

float CHoopShapeEdit::FromPoints(float value) const
{
    return static_cast<float>(m_units.FromPoints(PV_HOOPS, static_cast<double>(value), nullptr, false));
}

// Hands out a reference into the hoop, so SaveRing can store a new ring's number through it. Only
// the two ring modes may call this, since every mode but OuterHoop yields the sew field's number.
std::int32_t& CHoopShapeEdit::RingReference() const
{
    return m_mode == HoopShapeMode::OuterHoop ? m_hoop.m_nOuterHoopDef : m_hoop.m_nSewFieldDef;
}

void CHoopShapeEdit::Load()
{
    // Starting from empty values means that a missing ring or point row simply shows as zeros.
    values = HoopShapeValues{};
    m_ring.reset();
    if (m_mode == HoopShapeMode::Hoop) {
        values.type = m_hoop.m_nHoopType;
        values.xDimension = FromPoints(m_hoop.m_fXDimension);
        values.yDimension = FromPoints(m_hoop.m_fYDimension);
        values.xOffset = FromPoints(m_hoop.m_fXOffset);
        values.yOffset = FromPoints(m_hoop.m_fYOffset);
        LoadPoints(m_hoop.m_nHoopShape);
        return;
    }
    LoadRing();
    // Must follow LoadRing, which sets the type from the ring. While the hoop is flagged as having
    // no sew field, the hoop's own type is shown instead, though size and offset still come from a
    // ring if there is one.
    if (m_mode == HoopShapeMode::SewField && m_hoop.m_bNoSewField)
        values.type = m_hoop.m_nHoopType;
    if (m_ring)
        LoadPoints(m_ring->m_ringShape);
}

void CHoopShapeEdit::LoadRing()
{
    const std::int32_t reference = RingReference();
    if (reference == 0 || !m_hoop.m_pDatabase)
        return;
    m_ring = m_hoop.m_pDatabase->OpenRing(reference);
    if (!m_ring)
        return;
    values.type = m_ring->m_ringType;
    values.xDimension = FromPoints(m_ring->m_xDimension);
    values.yDimension = FromPoints(m_ring->m_yDimension);
    values.xOffset = FromPoints(m_ring->m_xOffset);
    values.yOffset = FromPoints(m_ring->m_yOffset);
}

void CHoopShapeEdit::LoadPoints(std::int32_t pointId)
{
    SqlDatabase* connection = Connection(m_hoop);
    if (pointId == 0 || !connection)
        return;
    CPointTable points(*connection);
    if (!points.Open("[Unique ID] = ?", {std::int64_t{pointId}}) || points.IsEOF())
        return;
    // The stored count is held to the 32 slots of the arrays, so a row that claims 40 points shows
    // 32. The coordinates are copied whole, whatever the count.
    values.pointCount = std::clamp(points.m_numberOfPoints, 0, HoopShapeValues::kMaxPoints);
    std::copy(points.m_x.begin(), points.m_x.end(), values.x.begin());
    std::copy(points.m_y.begin(), points.m_y.end(), values.y.begin());
}

HoopShapeApply CHoopShapeEdit::Apply()
{
    if (values.type == HOOP_TYPE_CUSTOM_SHAPE && values.pointCount == 0)
        return HoopShapeApply::NoPoints;
    std::vector<IntPoint> outline = values.Outline();
    if (values.type == HOOP_TYPE_CUSTOM_SHAPE && !outline.empty() && !CheckPoints(outline))
        return HoopShapeApply::PointsRefused;

    // Taken before the save steps, which write sizes, types and row numbers into m_hoop before the
    // database has accepted them.
    const CHoop before = m_hoop;
    // A hoop flagged as having no sew field is not validated here. Offsets count only for a sew
    // field; for the other modes the check sees 0.
    if (!m_hoop.m_bNoSewField) {
        const bool sewField = m_mode == HoopShapeMode::SewField;
        if (!m_hoop.ValidateShape(static_cast<int>(m_mode), values.type, values.xDimension, values.yDimension,
                sewField ? values.xOffset : 0.0f, sewField ? values.yOffset : 0.0f, outline, m_units))
            return HoopShapeApply::ShapeRefused;
    }
    SqlDatabase* connection = Connection(m_hoop);
    if (!connection)
        return HoopShapeApply::Failed;
    // The inner block ends the transaction before the failure path reads the rows again. Commit is
    // reached only when the transaction began and the save succeeded.
    bool saved = false;
    {
        SqlTransaction change(*connection);
        saved = change.Begun() && (m_mode == HoopShapeMode::Hoop ? SaveHoop(outline) : SaveRing(outline))
            && change.Commit();
    }
    if (saved)
        return HoopShapeApply::Applied;
    // Fetched before Load, which uses the same connection again and could replace the error text.
    const std::string reason = connection->LastError();
    const HoopShapeValues typed = values;
    // The hoop goes back first because Load follows its row numbers, and Load also drops an m_ring
    // that may stand on a row that was never committed. Load overwrites values, so they are
    // restored last.
    m_hoop = before;
    Load();
    values = typed;
    CurrentPrompts().Tell(kNotSaved + reason, PromptIcon::Error);
    return HoopShapeApply::Failed;
}

bool CHoopShapeEdit::CheckPoints(std::vector<IntPoint>& outline)
{
    const std::vector<IntPoint> ordered = OrderedHoopOutline(outline);
    // The points (0,0), (10,10), (10,0), (0,10) become (0,0), (10,0), (10,10), (0,10). A clockwise
    // outline, or one that does not start at its lowest point, differs too and brings up the
    // question.
    if (ordered != outline) {
        if (CurrentPrompts().Ask({kReorderQuestion, PromptButtons::YesNo, PromptIcon::Question, 0, {}})
            != PromptAnswer::Yes)
            return false;
        // Both copies must change together: SavePoints takes the number of points from the outline
        // but the coordinates from values. The new order stays in values even when the convexity
        // test then refuses the points.
        outline = ordered;
        for (size_t i = 0; i < outline.size(); ++i) {
            values.x[i] = outline[i].x;
            values.y[i] = outline[i].y;
        }
    }
    if (!IsConvexOutline(outline)) {
        CurrentPrompts().Ask({kNotConvex, PromptButtons::Ok, PromptIcon::Warning, 0, {}});
        return false;
    }
    return true;
}

std::optional<std::int32_t> CHoopShapeEdit::SavePoints(std::int32_t pointId, const std::vector<IntPoint>& outline)
{
    SqlDatabase* connection = Connection(m_hoop);
    if (!connection)
        return std::nullopt;
    CPointTable points(*connection);
    if (!points.Open("[Unique ID] = ?", {std::int64_t{pointId}}))
        return std::nullopt;
    // A number whose row no longer exists is treated like 0: a new row is appended, and the caller
    // stores the number returned.
    const bool isNew = pointId == 0 || points.IsEOF();
    if (isNew)
        points.AddNew();
    else
        points.Edit();
    points.m_numberOfPoints = static_cast<std::int32_t>(outline.size());
    std::copy(values.x.begin(), values.x.end(), points.m_x.begin());
    std::copy(values.y.begin(), values.y.end(), points.m_y.begin());
    // A new row has to be made current again before its m_uniqueId can be read below.
    if (!points.Update() || (isNew && !points.MoveToLastModified()))
        return std::nullopt;

    const std::int32_t saved = points.m_uniqueId;
    // The typed size stands when the outline has fewer than three points or cannot be read back.
    m_savedWidth = ToPoints(values.xDimension);
    m_savedHeight = ToPoints(values.yDimension);
    const auto stored = m_hoop.ReadPoints(saved);
    if (stored && stored->size() >= kPointsWithExtents) {
        const auto [minX, maxX] = std::minmax_element(
            stored->begin(), stored->end(), [](const IntPoint& a, const IntPoint& b) { return a.x < b.x; });
        const auto [minY, maxY] = std::minmax_element(
            stored->begin(), stored->end(), [](const IntPoint& a, const IntPoint& b) { return a.y < b.y; });
        // Stored points running from x 10 to 110 and y 0 to 50 give a size of 100 by 50. This is
        // in points already, so only the copy shown in values is converted.
        m_savedWidth = static_cast<float>(maxX->x - minX->x);
        m_savedHeight = static_cast<float>(maxY->y - minY->y);
        values.xDimension = FromPoints(m_savedWidth);
        values.yDimension = FromPoints(m_savedHeight);
    }
    return saved;
}

bool CHoopShapeEdit::SaveRing(const std::vector<IntPoint>& outline)
{
    SqlDatabase& connection = *Connection(m_hoop);
    // Remembered because saving a sew field clears the flag, and that change alone calls for
    // writing the hoop row.
    const bool hadNoSewField = m_hoop.m_bNoSewField;
    if (m_mode == HoopShapeMode::SewField)
        m_hoop.m_bNoSewField = false;
    const bool isNew = !m_ring;
    if (isNew) {
        m_ring = std::make_unique<CRingTable>(connection);
        if (!m_ring->Open("[Unique ID] = ?", {std::int64_t{0}}))
            return false;
        m_ring->AddNew();
    } else if (!m_ring->Edit()) {
        return false;
    }
    CRingTable& ring = *m_ring;
    if (values.type == HOOP_TYPE_CUSTOM_SHAPE) {
        // The point row is saved before the ring because the ring stores its number and the
        // extents that SavePoints leaves in m_savedWidth and m_savedHeight.
        const auto saved = SavePoints(isNew ? 0 : ring.m_ringShape, outline);
        if (!saved)
            return false;
        ring.m_ringShape = *saved;
        ring.m_xDimension = m_savedWidth;
        ring.m_yDimension = m_savedHeight;
    } else {
        // Any other kind lets go of the outline; the point row itself is not deleted here.
        ring.m_ringShape = 0;
        ring.m_xDimension = ToPoints(values.xDimension);
        ring.m_yDimension = ToPoints(values.yDimension);
    }
    ring.m_xOffset = ToPoints(values.xOffset);
    ring.m_yOffset = ToPoints(values.yOffset);
    ring.m_ringType = values.type;
    if (!ring.Update() || !ring.MoveToLastModified())
        return false;
    if (isNew)
        RingReference() = ring.m_uniqueId;
    // An existing ring keeps its number, so the hoop row is written only for a new ring or a
    // changed flag.
    const bool hoopChanged = isNew || hadNoSewField != m_hoop.m_bNoSewField;
    return !hoopChanged || m_hoop.SaveToDatabase();
}

bool CHoopShapeEdit::SaveHoop(const std::vector<IntPoint>& outline)
{
    m_hoop.m_fXOffset = ToPoints(values.xOffset);
    m_hoop.m_fYOffset = ToPoints(values.yOffset);
    m_hoop.m_nHoopType = values.type;
    if (values.type == HOOP_TYPE_CUSTOM_SHAPE) {
        const auto saved = SavePoints(m_hoop.m_nHoopShape, outline);
        if (!saved)
            return false;
        m_hoop.m_nHoopShape = *saved;
        m_hoop.m_fXDimension = m_savedWidth;
        m_hoop.m_fYDimension = m_savedHeight;
    } else {
        m_hoop.m_fXDimension = ToPoints(values.xDimension);
        m_hoop.m_fYDimension = ToPoints(values.yDimension);
    }
    if (!m_hoop.SaveToDatabase())
        return false;
    // Runs after the hoop is saved, so the default sew field is made from the new shape, still
    // inside Apply's transaction.
    if (m_hoop.m_bNoSewField)
        m_hoop.CreateDefaultSewField();
    return true;
}

void CHoopShapeEdit::ResetToDefaultSewField()
{
    if (SqlDatabase* connection = Connection(m_hoop)) {
        SqlTransaction change(*connection);
        m_hoop.CreateDefaultSewField();
        change.Commit();
    }
    // Loads even without a connection, so values that were typed but not applied are dropped.
    Load();
}

} // namespace corvantia
