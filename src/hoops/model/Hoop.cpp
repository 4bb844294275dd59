/*
 * Works out the rectangles of one hoop, tests points against its sew field and stores the hoop in
 * its database. CalcHoopRects sets the ring offset, then the outer and inner rectangles, and ends
 * with CalcSewField, which uses that offset. The scaling methods and the point test read the
 * rectangles left in the members, so the calculation has to run again after a change of size,
 * offset, ring or machine coordinates. The point test also keeps a custom outline between calls.
 * Adding and deleting a hoop each touch two tables and so run in a transaction.
 */
#include "hoops/model/Hoop.h"

#include "hoops/HoopDatabase.h"
#include "hoops/model/HoopOutline.h"
#include "hoops/tables/HoopTables.h"
#include "hoops/tables/MachineTables.h"
#include "platform/db/SqlTransaction.h"
#include "platform/units/Measurements.h"

#include <algorithm>
#include <cmath>

namespace corvantia {
namespace {

// Drops the fraction towards zero: 10.9 gives 10 and -10.9 gives -10, so edges on either side of
// the origin both move towards it.
int Trunc(double value)
{
    return static_cast<int>(value);
}

// The containment tests need the smaller value in left and in top. With top 750 and bottom -750
// unsorted, RectContains would find no point inside.
HoopRect Sorted(HoopRect r)
{
    if (r.left > r.right)
        std::swap(r.left, r.right);
    if (r.top > r.bottom)
        std::swap(r.top, r.bottom);
    return r;
}

/// The platform's rectangle rule: left and top edges inside, right and bottom edges outside.
bool RectContains(const HoopRect& sorted, int x, int y)
{
    return x >= sorted.left && x < sorted.right && y >= sorted.top && y < sorted.bottom;
}

/// A rectangle with corners of an ellipse `diameter` wide and high; like the platform's rounded rectangle, the
/// corner ellipse is no wider or higher than the rectangle itself.
bool RoundRectContains(const HoopRect& sorted, int diameter, int x, int y)
{
    if (!RectContains(sorted, x, y))
        return false;
    const double rx = std::min(diameter, sorted.right - sorted.left) / 2.0;
    const double ry = std::min(diameter, sorted.bottom - sorted.top) / 2.0;
    // A diameter of zero or less leaves no corner to round, and returning here also avoids
    // dividing by zero below.
    if (rx <= 0.0 || ry <= 0.0)
        return true;
    // The clamp finds the nearest centre of a corner ellipse; beside a straight edge it changes
    // one coordinate at most. In a square from 0 to 100 with diameter 40, the point (5, 5) is
    // measured from (20, 20) and gives 0.5625 + 0.5625, which is outside. The point (50, 5) is
    // measured from (50, 20) and gives 0.5625, which is inside.
    const double cx = std::clamp<double>(x, sorted.left + rx, sorted.right - rx);
    const double cy = std::clamp<double>(y, sorted.top + ry, sorted.bottom - ry);
    const double dx = (x - cx) / rx;
    const double dy = (y - cy) / ry;
    return dx * dx + dy * dy <= 1.0;
}

HoopRect Scaled(const HoopRect& r, float scale)
{
    return {Trunc(r.left * scale), Trunc(r.top * scale), Trunc(r.right * scale), Trunc(r.bottom * scale)};
}

constexpr HoopRect kMachineLimits{
    MachineLimits::kLeft, MachineLimits::kTop, MachineLimits::kRight, MachineLimits::kBottom};

} // namespace

CHoop::CHoop(CHoopDatabase* database) : m_pDatabase(database)
{
}

// The rectangles, the machine coordinates and the selected ring are not in the row and keep their
// defaults, so CalcHoopRects has to run before a rectangle is read.
CHoop::CHoop(const CHoopTable& row, CHoopDatabase* database)
    : m_nUniqueId(row.m_uniqueId), m_nHoopId(row.m_hoopId), m_strHoopName(row.m_hoopName),
      m_strMetricName(row.m_metricName), m_fXDimension(row.m_xDimension), m_fYDimension(row.m_yDimension),
      m_fXOffset(row.m_xOffset), m_fYOffset(row.m_yOffset), m_nSpeedTable(row.m_speedTable),
      m_fHoopWidth(row.m_hoopWidth), m_nHoopType(row.m_hoopType), m_nOuterHoopDef(row.m_outerHoopDef),
      m_nHoopShape(row.m_hoopShape), m_nSewFieldDef(row.m_sewFieldDef), m_strBitmap(row.m_bitmap),
      m_nMultiRingIndex(row.m_multiRingIndex), m_bEditable(row.m_editable), m_bNoSewField(row.m_noSewField),
      m_pDatabase(database), m_nDefaultMargin(row.m_defaultMargin)
{
}

std::string CHoop::GetDisplayName(const CMeasurements& units) const
{
    // Compares the texts of the units rather than their codes, so a setting that displays the same
    // text as PU_INCHES counts as inches too.
    const bool inches = units.GetUnitsText(units.GetUnits(PV_HOOPS)) == units.GetUnitsText(PU_INCHES);
    return inches ? m_strHoopName : m_strMetricName;
}

void CHoop::WriteToRow(CHoopTable& row) const
{
    row.m_hoopName = m_strHoopName;
    row.m_metricName = m_strMetricName;
    row.m_xDimension = m_fXDimension;
    row.m_yDimension = m_fYDimension;
    row.m_xOffset = m_fXOffset;
    row.m_yOffset = m_fYOffset;
    row.m_speedTable = m_nSpeedTable;
    row.m_hoopWidth = m_fHoopWidth;
    row.m_hoopType = m_nHoopType;
    row.m_outerHoopDef = m_nOuterHoopDef;
    row.m_hoopShape = m_nHoopShape;
    row.m_sewFieldDef = m_nSewFieldDef;
    row.m_bitmap = m_strBitmap;
    row.m_multiRingIndex = m_nMultiRingIndex;
    row.m_editable = m_bEditable;
    row.m_noSewField = m_bNoSewField;
    row.m_defaultMargin = m_nDefaultMargin;
    row.m_hoopId = m_nHoopId;
}

// Takes the offset of the selected ring for a multi-ring hoop in machine coordinates, and zero for
// other hoops. When the rows cannot be opened or there are fewer rings than m_nRing, the offset
// stays as it was.
void CHoop::UpdateRingOffset()
{
    if (m_nMultiRingIndex <= 0 || m_nMachineCoords == 0) {
        m_fRingXOffset = m_fRingYOffset = 0.0f;
        return;
    }
    if (!m_pDatabase)
        return;
    auto multiRing = m_pDatabase->OpenMultiRing(m_nMultiRingIndex);
    if (!multiRing)
        return;
    auto rings = multiRing->OpenRings();
    if (!rings)
        return;
    // Rings count from 1 and the recordset starts on the first, so ring 3 takes two steps.
    for (int i = 1; i < m_nRing && !rings->IsEOF(); ++i)
        rings->MoveNext();
    if (rings->IsEOF())
        return;
    m_fRingXOffset = rings->m_xOffset;
    m_fRingYOffset = rings->m_yOffset;
}

void CHoop::CalcHoopRects()
{
    // These kinds get no ring frame, so both frame rectangles are emptied, yet they may still have
    // a sew field.
    if (m_nHoopType == HOOP_TYPE_CAP || m_nHoopType == HOOP_TYPE_WIDE_CAP || m_nHoopType == HOOP_TYPE_SASH) {
        m_rcOuter = m_rcInner = HoopRect{};
        CalcSewField();
        return;
    }
    // The replacement goes into the member itself, so the sew field, the insets and a later save
    // use the width of 65 as well.
    if (m_fHoopWidth <= 0.0f)
        m_fHoopWidth = kDefaultHoopWidth;
    UpdateRingOffset();
    // The factor is 0 or 1, so without machine coordinates the offsets drop out and the hoop is
    // centred on the origin. With factor 1, a width of 1500 and a total x offset of 100, the outer
    // edges are -650 and 850.
    const float m = MachineFactor();
    const float cx = m * m_fXOffset + m * m_fRingXOffset;
    const float cy = m * m_fYOffset + m * m_fRingYOffset;
    m_rcOuter.right = Trunc(m_fXDimension / 2 + cx);
    m_rcOuter.left = Trunc(cx - m_fXDimension / 2);
    m_rcOuter.top = Trunc(m_fYDimension / 2 + cy);
    m_rcOuter.bottom = Trunc(cy - m_fYDimension / 2);
    // The ring's width goes inwards on each side, which with y up means adding it to bottom and
    // taking it from top. Outer edges of -650 and 850 with a width of 65 give inner edges of -585
    // and 785.
    m_rcInner.left = Trunc(m_rcOuter.left + m_fHoopWidth);
    m_rcInner.bottom = Trunc(m_rcOuter.bottom + m_fHoopWidth);
    m_rcInner.top = Trunc(m_rcOuter.top - m_fHoopWidth);
    m_rcInner.right = Trunc(m_rcOuter.right - m_fHoopWidth);
    CalcSewField();
}

void CHoop::CalcSewField()
{
    // The empty rectangle set here is what GetSewOrInnerRect recognises as having no sew field.
    if (m_nSewFieldDef <= 0 || (m_bNoSewField && m_nHoopType == HOOP_TYPE_CUSTOM_SHAPE)) {
        m_rcSewField = m_rcLimits = HoopRect{};
        return;
    }
    if (!m_pDatabase)
        return;
    auto ring = m_pDatabase->OpenRing(m_nSewFieldDef);
    if (!ring) {
        m_rcSewField = m_rcLimits = HoopRect{};
        return;
    }
    const float m = MachineFactor();
    // The sew-field ring's own offset counts in both placements, while those of the hoop and of
    // the selected ring count only in machine coordinates.
    const float cx = ring->m_xOffset + m * m_fXOffset + m * m_fRingXOffset;
    const float cy = ring->m_yOffset + m * m_fYOffset + m * m_fRingYOffset;
    float hx = ring->m_xDimension / 2;
    float hy = ring->m_yDimension / 2;
    // A ring with both sizes zero stands for the whole inside of the hoop ring: 1500 with a ring
    // width of 65 leaves 1370, so the half size is 685.
    if (ring->m_xDimension == 0.0f && ring->m_yDimension == 0.0f) {
        hx = (m_fXDimension - 2 * m_fHoopWidth) / 2;
        hy = (m_fYDimension - 2 * m_fHoopWidth) / 2;
    }
    m_rcSewField = HoopRect{Trunc(cx - hx), Trunc(cy + hy), Trunc(cx + hx), Trunc(cy - hy)};
    m_rcLimits = kMachineLimits;
}

void CHoop::GetSewFieldRect(HoopRect& sewField, HoopRect& limits, float scale) const
{
    sewField = Scaled(m_rcSewField, scale);
    // Without machine coordinates the field is not cut, and the caller's limits are left
    // untouched.
    if (m_nMachineCoords == 0)
        return;
    limits = Scaled(m_rcLimits, scale);
    // Each edge takes the value nearer the middle, given the larger y in top: a top of 900 against
    // a limit of 800 becomes 800.
    sewField.left = std::max(sewField.left, limits.left);
    sewField.right = std::min(sewField.right, limits.right);
    sewField.top = std::min(sewField.top, limits.top);
    sewField.bottom = std::max(sewField.bottom, limits.bottom);
}

void CHoop::ScaleHoopRects(float scale, HoopRect& inner, HoopRect& outer) const
{
    inner = Scaled(m_rcInner, scale);
    outer = Scaled(m_rcOuter, scale);
}

HoopRect CHoop::GetSewOrInnerRect() const
{
    // Both axes must be without extent; a field that is flat on one axis alone is still returned
    // as the sew field.
    const bool singlePoint = m_rcSewField.left == m_rcSewField.right && m_rcSewField.top == m_rcSewField.bottom;
    return singlePoint ? m_rcInner : m_rcSewField;
}

bool CHoop::IsPointInSewField(int x, int y, int sewFieldType, const std::vector<IntPoint>& ringOutline, bool plainTest)
{
    // Sorts the member and not a copy, so the smaller y stays in top until CalcSewField runs
    // again.
    m_rcSewField = Sorted(m_rcSewField);
    const HoopRect& r = m_rcSewField;
    const int cx = (r.left + r.right) / 2;
    const int cy = (r.top + r.bottom) / 2;
    switch (sewFieldType) {
    case HOOP_TYPE_CIRCULAR: {
        // The distance from the centre to the middle of the left edge.
        const double radius = cx - r.left;
        return std::hypot(double(x - cx), double(y - cy)) <= radius;
    }
    case HOOP_TYPE_OVAL: {
        const double ax = r.left - cx;
        const double ay = r.top - cy;
        const double dx2 = double(x - cx) * (x - cx);
        const double dy2 = double(y - cy) * (y - cy);
        // Tests the ellipse equation, leaving out the division for an axis of zero length. With
        // half axes of 300 and 200, a point 150 and 120 from the centre gives 0.25 + 0.36 and is
        // inside; one 240 and 160 away gives 0.64 + 0.64 and is outside.
        return (ax != 0.0 ? dx2 / (ax * ax) : dx2) + (ay != 0.0 ? dy2 / (ay * ay) : dy2) <= 1.0;
    }
    case HOOP_TYPE_CUSTOM_SHAPE:
        // The outline of the first call is kept and later ones are ignored. The branch for
        // custom-shaped hoops below shares this member, so ForgetPointTest must be called before
        // testing with another outline or kind of field.
        if (!m_testOutline)
            m_testOutline = ringOutline;
        return PolygonContains(*m_testOutline, x, y);
    default:
        break;
    }
    // Circular, oval and custom sew fields have returned by now, so the plain test makes a
    // difference only for rounded fields and custom-shaped hoops.
    if (plainTest)
        return RectContains(r, x, y);
    if (sewFieldType == HOOP_TYPE_ROUND_RECTANGULAR || sewFieldType == HOOP_TYPE_DOUBLE_HEIGHT_ROUND_RECT) {
        HoopRect field;
        HoopRect limits;
        GetSewFieldRect(field, limits, 1.0f);
        field = Sorted(field);
        // The corner ellipse is two thirds of the field's height: a field 900 high gets a diameter
        // of 600.
        const int diameter = Trunc((field.bottom - field.top) / 1.5);
        return RoundRectContains(field, diameter, x, y) && RectContains(r, x, y);
    }
    // The sew field is of another kind here but the hoop itself is custom, so a point must lie
    // both in the field's rectangle and in the inset hoop outline. A ring width of 65 gives an
    // inset of 65 + 85 = 150.
    if (m_nHoopType == HOOP_TYPE_CUSTOM_SHAPE) {
        if (!m_testOutline) {
            const auto outline = ReadPoints(m_nHoopShape);
            // An outline that cannot be read is kept as an empty one. The rectangle then decides
            // alone, and the rows are not read again for each point.
            m_testOutline
                = outline ? InsetOutline(*outline, m_fHoopWidth + kCustomSewFieldClearance) : std::vector<IntPoint>{};
        }
        return (m_testOutline->empty() || PolygonContains(*m_testOutline, x, y)) && RectContains(r, x, y);
    }
    return RectContains(r, x, y);
}

std::optional<std::vector<IntPoint>> CHoop::ReadPoints(std::int32_t pointId) const
{
    if (!m_pDatabase || !m_pDatabase->Database())
        return std::nullopt;
    CPointTable points(*m_pDatabase->Database());
    if (!points.Open("[Unique ID] = ?", {std::int64_t{pointId}}) || points.IsEOF() || points.m_numberOfPoints < 1)
        return std::nullopt;
    // The count comes from the row, so it is capped to keep the index within the coordinates that
    // a point row holds.
    const int count = std::min(points.m_numberOfPoints, CPointTable::kMaxPoints);
    std::vector<IntPoint> outline;
    for (int i = 0; i < count; ++i)
        outline.push_back(IntPoint{points.m_x[i], points.m_y[i]});
    return outline;
}

std::int32_t CHoop::GetRingShape(std::int32_t ringId) const
{
    auto ring = m_pDatabase ? m_pDatabase->OpenRing(ringId) : nullptr;
    // The result 0 stands both for a ring that cannot be opened and for one that names no shape.
    return ring ? ring->m_ringShape : 0;
}

std::vector<IntPoint> CHoop::InsetByHoopWidth(const std::vector<IntPoint>& outline) const
{
    return InsetOutline(outline, m_fHoopWidth);
}

std::vector<IntPoint> CHoop::InsetByHoopWidthAndMargin(const std::vector<IntPoint>& outline) const
{
    // With a margin of 146 and a ring width of 65 the outline moves by 211 points.
    return InsetOutline(outline, m_nDefaultMargin + m_fHoopWidth);
}

bool CHoop::ClipPointsToLimits(int kind)
{
    if (kind != HOOP_TYPE_CUSTOM_SHAPE)
        return true;
    // The limits are a rectangle, so an outline lies within them exactly when all its corners do.
    const bool inside = std::all_of(m_points.begin(), m_points.end(), [](const IntPoint& p) {
        return p.x >= MachineLimits::kLeft && p.x <= MachineLimits::kRight && p.y >= MachineLimits::kBottom
            && p.y <= MachineLimits::kTop;
    });
    // An empty outline counts as inside too, since all_of holds when there are no points.
    if (inside)
        return false;
    // Each pass cuts the result of the one before along one side, so all sides must be run through
    // before the outline lies within the limits.
    for (int side = 0; side < MachineLimits::kSideCount; ++side)
        m_points = ClipOutlineToLimitSide(m_points, side);
    return true;
}

void CHoop::CreateDefaultSewField()
{
    if (m_nSewFieldDef < 1)
        return;
    // Cap hoops may keep a margin of zero; other kinds get 146 in its place.
    if (m_nDefaultMargin <= 0 && m_nHoopType != HOOP_TYPE_CAP && m_nHoopType != HOOP_TYPE_WIDE_CAP)
        m_nDefaultMargin = kDefaultMargin;
    auto ring = m_pDatabase ? m_pDatabase->OpenRing(m_nSewFieldDef) : nullptr;
    if (!ring || !ring->Edit())
        return;
    ring->m_ringType = m_nHoopType;
    if (m_nHoopType == HOOP_TYPE_CUSTOM_SHAPE) {
        if (const auto outline = m_nHoopShape > 0 ? ReadPoints(m_nHoopShape) : std::nullopt) {
            std::vector<CPoint2D> working;
            for (const IntPoint& p : *outline)
                working.push_back(CPoint2D{double(p.x), double(p.y)});
            // The polygon is closed by repeating its first point before the offset, and the loop
            // below leaves that last point out.
            working.push_back(working.front());
            OffsetPolygon(working, -(m_fHoopWidth + m_nDefaultMargin));
            double minX = 0, maxX = 0, minY = 0, maxY = 0;
            for (size_t i = 0; i + 1 < working.size(); ++i) {
                // Using floor rounds negative coordinates to the nearest point as well: -10.6
                // gives -11, where adding a half and casting would give -10.
                const double x = std::floor(working[i].x + 0.5);
                const double y = std::floor(working[i].y + 0.5);
                minX = std::min(minX, x), maxX = std::max(maxX, x);
                minY = std::min(minY, y), maxY = std::max(maxY, y);
            }
            ring->m_ringType = HOOP_TYPE_RECTANGULAR;
            ring->m_xDimension = static_cast<float>(maxX - minX);
            ring->m_yDimension = static_cast<float>(maxY - minY);
            ring->m_ringShape = 0;
            // While this flag is set CalcSewField gives a custom-shaped hoop an empty field, so
            // the new ring would have no effect. The flag changes in memory only, until the hoop
            // is saved.
            m_bNoSewField = false;
        }
    } else {
        // Ring width and margin are taken off on both sides: 1500 - 130 - 292 = 1078 for a width
        // of 65 and a margin of 146.
        ring->m_xDimension = m_fXDimension - 2 * m_fHoopWidth - 2 * m_nDefaultMargin;
        ring->m_yDimension = m_fYDimension - 2 * m_fHoopWidth - 2 * m_nDefaultMargin;
        ring->m_ringShape = 0;
    }
    ring->m_xOffset = ring->m_yOffset = 0.0f;
    ring->Update();
}

bool CHoop::AddToDatabase()
{
    SqlDatabase* database = m_pDatabase ? m_pDatabase->Database() : nullptr;
    if (!database)
        return false;
    SqlTransaction change(*database);
    CHoopTable row(*database);
    if (!change.Begun() || !row.Open())
        return false;
    // New numbers start at 1000 and otherwise follow the last row, so a last hoop of 1004 gives
    // 1005. This relies on OpenAllHoops putting the highest number last.
    std::int32_t newId = kFirstUserHoopId;
    if (auto all = m_pDatabase->OpenAllHoops()) {
        all->MoveLast();
        if (all->m_hoopId > kFirstUserHoopId - 1)
            newId = all->m_hoopId + 1;
    }
    CRingTable ring(*database);
    if (!ring.Open())
        return false;
    // The ring is stored first, because the hoop row needs its row number.
    ring.AddNew();
    ring.m_ringType = m_nHoopType;
    if (!ring.Update() || !ring.MoveToLastModified())
        return false;

    row.AddNew();
    m_bEditable = true;
    WriteToRow(row);
    // These two must follow WriteToRow, which has just filled both fields from the members.
    row.m_sewFieldDef = ring.m_uniqueId;
    row.m_hoopId = newId;
    if (!row.Update() || !row.MoveToLastModified() || !change.Commit())
        return false;
    // The members take the new numbers only after the commit, so a refused add leaves the old ones
    // in place.
    m_nHoopId = newId;
    m_nUniqueId = row.m_uniqueId;
    return true;
}

bool CHoop::SaveToDatabase()
{
    SqlDatabase* database = m_pDatabase ? m_pDatabase->Database() : nullptr;
    if (!database)
        return false;
    CHoopTable row(*database);
    if (!row.Open("[Unique ID] = ?", {std::int64_t{m_nUniqueId}}) || row.IsEOF() || !row.Edit())
        return false;
    WriteToRow(row);
    return row.Update();
}

bool CHoop::DeleteFromDatabase()
{
    SqlDatabase* database = m_pDatabase ? m_pDatabase->Database() : nullptr;
    if (!database)
        return false;
    SqlTransaction change(*database);
    CHoopTable row(*database);
    if (!change.Begun() || !row.Open("[Unique ID] = ?", {std::int64_t{m_nUniqueId}}))
        return false;
    // A row that is already gone is no failure; the machine links are still removed.
    if (!row.IsEOF() && !row.Delete())
        return false;
    // The links go through the same connection and so belong to this transaction, which is
    // committed only when all of them could be deleted.
    return DeleteMachineLinks() && change.Commit();
}

bool CHoop::DeleteMachineLinks()
{
    SqlDatabase* database = m_pDatabase ? m_pDatabase->Database() : nullptr;
    if (!database)
        return false;
    CMachineToHoopTable links(*database);
    if (!links.Open("[Hoop ID] = ?", {std::int64_t{m_nHoopId}}))
        return false;
    // There is no MoveNext here: the loop counts on Delete to bring up the following row.
    while (!links.IsEOF())
        if (!links.Delete())
            return false;
    return true;
}

bool CHoop::LinkMachine(std::int32_t machineId)
{
    SqlDatabase* database = m_pDatabase ? m_pDatabase->Database() : nullptr;
    if (!database)
        return false;
    CMachineToHoopTable links(*database);
    if (!links.Open("[Machine ID] = ? AND [Hoop ID] = ?", {std::int64_t{machineId}, std::int64_t{m_nHoopId}}))
        return false;
    if (!links.IsEOF())
        return true;
    links.AddNew();
    links.m_machineId = machineId;
    // The link holds the hoop's number, so a new hoop has to be added to the database before it is
    // linked.
    links.m_hoopId = m_nHoopId;
    return links.Update();
}

} // namespace corvantia
