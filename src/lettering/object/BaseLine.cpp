/*
 * Places letters along a baseline and bends the band that lettering is fitted into. For a letter's
 * slot, meaning its distance along the line, its size and its line number, the baseline answers a
 * position and a rotation on a straight, vertical, arc or custom line. StartDistance gives the
 * distance at which a justified line begins. The distortion baseline holds a top and a bottom rail
 * over a rectangle, and reshaping them ends in SetRails, which sets up the grid anew. Angles are
 * in radians, with y pointing up.
 */
#include "lettering/object/BaseLine.h"

#include "geometry/transform/AffineTransformation.h"
#include "geometry/transform/MultiTransformation.h"
#include "platform/serial/Archive.h"
#include "platform/serial/RuntimeClass.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace corvantia {

namespace {

constexpr double kQuarterTurn = std::numbers::pi / 2.0;
/// An arc this close to a straight line is laid as one, so that letters never meet a circle through infinity.
constexpr double kSmallestRadius = 1.0;

CPoint2D Along(double angle, double length)
{
    return {std::cos(angle) * length, std::sin(angle) * length};
}

/// A rail of fewer points is divided into at least this many before an envelope bends it, so that it follows the
/// envelope's curve and not only its ends.
constexpr std::size_t kBentRailPoints = 65;
constexpr std::size_t kRailPointBytes = 2 * sizeof(double);

std::vector<CPoint2D> DividedRail(const std::vector<CPoint2D>& rail)
{
    // This also keeps a rail of no or one point from reaching the division by its number of
    // segments.
    if (rail.size() < 2 || rail.size() >= kBentRailPoints)
        return rail;
    const std::size_t segments = rail.size() - 1;
    // Rounded up, so that the result has at least 65 points: 2 points give 64 parts and 65 points,
    // 4 points give 22 parts for each of 3 segments and 67 points.
    const std::size_t parts = (kBentRailPoints - 1 + segments - 1) / segments;
    std::vector<CPoint2D> divided;
    divided.reserve(segments * parts + 1);
    for (std::size_t i = 0; i < segments; ++i)
        for (std::size_t k = 0; k < parts; ++k)
            divided.push_back(rail[i] + (rail[i + 1] - rail[i]) * (static_cast<double>(k) / parts));
    // The loops stop short of each segment's end, which is the next one's start; only the last
    // point is still to be added.
    divided.push_back(rail.back());
    return divided;
}

// The backward flag is left out on purpose of the match: a backward envelope has to equal the
// forward one it takes back. The comparison is exact, without tolerance.
bool SameEnvelope(const DistortionEnvelope& a, const DistortionEnvelope& b)
{
    return a.firstRail == b.firstRail && a.secondRail == b.secondRail && a.bounds == b.bounds;
}

/// The rectangle with left less than right and the larger y on top, as the band's grid takes it.
CRect2D BandRect(const CRect2D& rect)
{
    return {std::min(rect.left, rect.right), std::max(rect.left, rect.right), std::max(rect.top, rect.bottom),
        std::min(rect.top, rect.bottom)};
}

void ExchangeRail(CArchive& ar, std::vector<CPoint2D>& rail)
{
    if (ar.IsStoring()) {
        ar.WriteCount(rail.size());
        for (const CPoint2D& p : rail)
            ar << p.x << p.y;
        return;
    }
    rail.assign(ar.ReadCount(kRailPointBytes), {});
    for (CPoint2D& p : rail)
        ar >> p.x >> p.y;
}

} // namespace

const CRuntimeClass CLetteringDistortionBaseLine::classRecord{"CLetteringDistortionBaseLine",
    VersionableSchema | CurrentSchema, &CreateInstance<CLetteringDistortionBaseLine>, &CObject::classRecord};

CLetteringDistortionBaseLine::CLetteringDistortionBaseLine(const CLetteringDistortionBaseLine& other)
    : CObject(other), m_topRail(other.m_topRail), m_bottomRail(other.m_bottomRail), m_distortion(other.m_distortion),
      m_last(other.m_last)
{
}

CLetteringDistortionBaseLine& CLetteringDistortionBaseLine::operator=(const CLetteringDistortionBaseLine& other)
{
    m_topRail = other.m_topRail;
    m_bottomRail = other.m_bottomRail;
    m_distortion = other.m_distortion;
    m_last = other.m_last;
    return *this;
}

CLetteringDistortionBaseLine::~CLetteringDistortionBaseLine() = default;

const CRuntimeClass* CLetteringDistortionBaseLine::GetRuntimeClass() const
{
    return &classRecord;
}

bool CLetteringDistortionBaseLine::IsSet() const
{
    // A band needs two rails of at least two points and a rectangle with width and with top above
    // bottom; FitTo and Move rely on this test.
    const CRect2D& rect = GetRect();
    return m_topRail.size() >= 2 && m_bottomRail.size() >= 2 && rect.Width() > 0.0 && rect.top > rect.bottom;
}

void CLetteringDistortionBaseLine::Clear()
{
    m_topRail.clear();
    m_bottomRail.clear();
    m_distortion = CDistortionTransformation();
    m_last.reset();
}

// Lays both rails straight along the rectangle's edges, which gives a band without any bend.
void CLetteringDistortionBaseLine::Reset(const CRect2D& rect)
{
    const CRect2D band = BandRect(rect);
    // The remembered envelope holds rails of the old band, which must not come back into the new
    // one.
    m_last.reset();
    SetRails(
        {{band.left, band.top}, {band.right, band.top}}, {{band.left, band.bottom}, {band.right, band.bottom}}, band);
}

void CLetteringDistortionBaseLine::SetBand(std::vector<CPoint2D> top, std::vector<CPoint2D> bottom, const CRect2D& rect)
{
    m_last.reset();
    SetRails(std::move(top), std::move(bottom), BandRect(rect));
}

void CLetteringDistortionBaseLine::SetRails(
    std::vector<CPoint2D> top, std::vector<CPoint2D> bottom, const CRect2D& rect)
{
    m_topRail = std::move(top);
    m_bottomRail = std::move(bottom);
    // The first rail stands at the rectangle's top, the second at its bottom.
    CDistortionTransformation::GridSetup setup;
    // The setup points at the member rails, so they have to be in place before the grid is set up.
    setup.firstPoints = &m_topRail;
    setup.secondPoints = &m_bottomRail;
    setup.rect = &rect;
    m_distortion.SetupGrid(setup);
}

// Bends the rails by an envelope, or takes the last one back. Only one step is remembered: a
// backward envelope equal to it restores the saved rails exactly, and other backward envelopes are
// computed like forward ones.
void CLetteringDistortionBaseLine::ApplyEnvelope(
    const DistortionEnvelope& envelope, const CAffineTransformation& placement)
{
    if (envelope.backward && m_last && SameEnvelope(m_last->envelope, envelope)) {
        // Taken out before the reset, which destroys the remembered step.
        Rails before = std::move(m_last->before);
        m_last.reset();
        SetRails(std::move(before.top), std::move(before.bottom), GetRect());
        return;
    }
    // The envelope bends the design: the rails go into the design, through it, and back into the lettering.
    CDistortionTransformation bend;
    bend.SetupGrid(envelope);
    CAffineTransformation place = placement;
    CMultiTransformation chain;
    chain.Add(&place, false);
    chain.Add(&bend, false);
    chain.Add(&place, true);
    // Saved before they are divided, so that taking the envelope back returns the 2 points of a
    // straight rail and not 65.
    Rails before{m_topRail, m_bottomRail};
    std::vector<CPoint2D> top = DividedRail(m_topRail);
    std::vector<CPoint2D> bottom = DividedRail(m_bottomRail);
    for (std::vector<CPoint2D>* rail : {&top, &bottom})
        for (CPoint2D& p : *rail)
            chain.TransformPoint(p);
    SetRails(std::move(top), std::move(bottom), GetRect());
    if (envelope.backward)
        m_last.reset();
    else
        m_last = LastEnvelope{envelope, std::move(before)};
}

// Moves and stretches the band into the rectangle and keeps the bends of its rails; without a band
// it starts a straight one.
void CLetteringDistortionBaseLine::FitTo(const CRect2D& rect)
{
    const CRect2D target = BandRect(rect);
    if (!IsSet()) {
        Reset(target);
        return;
    }
    // Returning here keeps the remembered envelope, so it can still be taken back after a fit that
    // changes nothing.
    if (target == GetRect())
        return;
    CAffineTransformation fit;
    fit.MapRectToRect(target, GetRect());
    for (std::vector<CPoint2D>* rail : {&m_topRail, &m_bottomRail})
        for (CPoint2D& p : *rail)
            fit.TransformPoint(p);
    // The saved rails lie in the old rectangle and would not suit the new one.
    m_last.reset();
    SetRails(std::move(m_topRail), std::move(m_bottomRail), target);
}

void CLetteringDistortionBaseLine::Serialize(CArchive& ar)
{
    // Checked before anything is read, so a stream of another layout leaves the rails as they
    // were.
    if (ar.IsLoading() && ar.GetObjectSchema() != CurrentSchema)
        throw CArchiveException(CArchiveException::badSchema, "distortion baseline: unknown stored layout");
    // The order is the stored layout: top rail, bottom rail, then the distortion, whose rectangle
    // is needed to rebuild the grid on loading.
    ExchangeRail(ar, m_topRail);
    ExchangeRail(ar, m_bottomRail);
    m_distortion.SerializeData(ar, true);
    if (ar.IsLoading()) {
        // The distortion's own stream drops its rails: they come back from the baseline's.
        m_last.reset();
        SetRails(std::move(m_topRail), std::move(m_bottomRail), BandRect(m_distortion.GetRect()));
    }
}

void CLetteringCustomBaseLine::SetPoints(std::vector<CPoint2D> points)
{
    SetPoints(std::move(points), {});
}

void CLetteringCustomBaseLine::SetPoints(std::vector<CPoint2D> points, std::vector<int> kinds)
{
    // Keeps one kind for each point: missing kinds become corners and surplus ones are cut. Three
    // points with one kind get two corners added.
    kinds.resize(points.size(), PointKind::Corner);
    m_points = std::move(points);
    m_kinds = std::move(kinds);
}

void CLetteringCustomBaseLine::AddPoint(const CPoint2D& point, int kind)
{
    m_points.push_back(point);
    m_kinds.push_back(kind);
}

double CLetteringCustomBaseLine::Length() const
{
    double length = 0.0;
    // Starting at 1 gives the length 0 for a path of no or one point.
    for (std::size_t i = 1; i < m_points.size(); ++i)
        length += m_points[i - 1].Distance(m_points[i]);
    return length;
}

// Walks the segments up to the one that holds the distance, then goes along it by what remains. On
// (0,0), (10,0), (10,10) the distance 15 leaves 5 for the second segment and gives (10,5) with a
// direction of a quarter turn. A negative distance runs backward from the first point along the
// first segment. The direction may be null.
CPoint2D CLetteringCustomBaseLine::PointAt(double distance, double* direction) const
{
    if (m_points.empty()) {
        if (direction)
            *direction = 0.0;
        return {};
    }
    // A single point acts as the start of a level line.
    if (m_points.size() == 1) {
        if (direction)
            *direction = 0.0;
        return m_points.front() + CPoint2D(distance, 0.0);
    }
    std::size_t segment = 0;
    double start = 0.0;
    // The segment that holds the distance; past the end the last one goes on.
    while (segment + 2 < m_points.size()) {
        const double length = m_points[segment].Distance(m_points[segment + 1]);
        if (distance < start + length)
            break;
        start += length;
        ++segment;
    }
    const CPoint2D& a = m_points[segment];
    const CPoint2D& b = m_points[segment + 1];
    const double length = a.Distance(b);
    // Two points in the same place have no direction; the segment is then taken as level.
    const double angle = length > 0.0 ? std::atan2(b.y - a.y, b.x - a.x) : 0.0;
    if (direction)
        *direction = angle;
    return a + Along(angle, distance - start);
}

double CLetteringCustomBaseLine::NormalAngleAt(double distance) const
{
    double direction = 0.0;
    PointAt(distance, &direction);
    return direction + kQuarterTurn;
}

void CLetteringCustomBaseLine::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar.WriteCount(m_points.size());
        for (const CPoint2D& p : m_points)
            ar << p.x << p.y;
        return;
    }
    constexpr std::size_t kPointBytes = 2 * sizeof(double);
    const std::size_t count = ar.ReadCount(kPointBytes);
    m_points.assign(count, {});
    // The stream holds no kinds, so loaded points are all corners.
    m_kinds.assign(count, PointKind::Corner);
    for (CPoint2D& p : m_points)
        ar >> p.x >> p.y;
}

void CLetteringBaseLine::SetArc(double radius, double angle, bool counterClockwise)
{
    m_radius = radius;
    m_angle = angle;
    m_counterClockwise = counterClockwise;
}

CPoint2D CLetteringBaseLine::GetArcCentre() const
{
    // The origin lies on the circle itself: at its bottom when counter-clockwise, with the centre
    // above, and at its top when clockwise.
    return m_origin + CPoint2D(0.0, m_counterClockwise ? m_radius : -m_radius);
}

double CLetteringBaseLine::StartDistance(double lineLength, int justification) const
{
    // A custom path is filled from its start; the others are justified about their origin.
    const double room = m_kind == BaselineKind::Custom ? m_custom.Length() : 0.0;
    switch (justification) {
    case Justification::Left:
        return 0.0;
    case Justification::Right:
        return room - lineLength;
    default:
        return (room - lineLength) / 2.0;
    }
}

// An arc with a radius below 1 and a path of fewer than two points cannot carry letters and are
// laid straight, as is a kind not known here.
LetterPlace CLetteringBaseLine::Place(const LetterSlot& slot, double pitch) const
{
    switch (m_kind) {
    case BaselineKind::Vertical:
        return PlaceVertical(slot, pitch);
    case BaselineKind::Arc:
        return std::fabs(m_radius) >= kSmallestRadius ? PlaceOnArc(slot, pitch) : PlaceStraight(slot, pitch);
    case BaselineKind::Custom:
        return m_custom.Points().size() >= 2 ? PlaceOnPath(slot, pitch) : PlaceStraight(slot, pitch);
    default:
        return PlaceStraight(slot, pitch);
    }
}

LetterPlace CLetteringBaseLine::PlaceStraight(const LetterSlot& slot, double pitch) const
{
    // Each further line lies one pitch lower.
    return {m_origin + CPoint2D(slot.distance, -pitch * slot.line), 0.0};
}

LetterPlace CLetteringBaseLine::PlaceVertical(const LetterSlot& slot, double pitch) const
{
    // Letters stand one below the other, each centred on its column; columns follow each other to the right.
    const CPoint2D top = m_origin + CPoint2D(pitch * slot.line, 0.0);
    // Distance runs downward here and the place is the letter's lower left corner: at distance 10
    // a letter 5 high stands at -15 and reaches up to -10.
    return {top + CPoint2D(-slot.width / 2.0, -slot.distance - slot.height), 0.0};
}

LetterPlace CLetteringBaseLine::PlaceOnArc(const LetterSlot& slot, double pitch) const
{
    // Clockwise the letters stand on the top of the circle, counter-clockwise they hang under its bottom; the
    // middle of the text sits at the baseline angle from there.
    const double radius = m_counterClockwise ? m_radius + pitch * slot.line : m_radius - pitch * slot.line;
    const double middle = slot.distance + slot.width / 2.0;
    // Divided by the line's own radius, so that distances are measured along the arc of that line.
    // The lower limit keeps the division sound when further lines shrink the radius to nothing.
    const double sweep = middle / std::max(std::fabs(radius), kSmallestRadius);
    // Text advances to the right, so the angle falls along the top of the circle and grows along
    // its bottom.
    const double at = m_counterClockwise ? -kQuarterTurn + m_angle + sweep : kQuarterTurn + m_angle - sweep;
    const double rotation = m_counterClockwise ? at + kQuarterTurn : at - kQuarterTurn;
    const CPoint2D onCircle = GetArcCentre() + Along(at, radius);
    // Half a width back along the tangent, so that the letter's middle touches the circle.
    // Clockwise with angle 0, a letter 10 wide at distance -5 has its middle at 0, lands on the
    // origin and is placed 5 to its left, just as on a straight line.
    return {onCircle - Along(rotation, slot.width / 2.0), rotation};
}

LetterPlace CLetteringBaseLine::PlaceOnPath(const LetterSlot& slot, double pitch) const
{
    double direction = 0.0;
    const CPoint2D middle = m_custom.PointAt(slot.distance + slot.width / 2.0, &direction);
    // Further lines lie on the path moved along its normal, away from the side the letters stand on.
    const CPoint2D shifted = middle - Along(direction + kQuarterTurn, pitch * slot.line);
    // The path is met at the letter's middle and the place is its left end, hence half a width
    // back along the direction.
    return {shifted - Along(direction, slot.width / 2.0), direction};
}

// Shifts the origin, the custom path and the distortion band together, so that lettering keeps its
// shape.
void CLetteringBaseLine::Move(const CPoint2D& offset)
{
    m_origin = m_origin + offset;
    std::vector<CPoint2D> points = m_custom.Points();
    for (CPoint2D& p : points)
        p = p + offset;
    m_custom.SetPoints(std::move(points), m_custom.Kinds());
    // Without this test FitTo would lay a new straight band where there was none.
    if (m_distortion.IsSet()) {
        CRect2D rect = m_distortion.GetRect();
        rect.left += offset.x;
        rect.right += offset.x;
        rect.top += offset.y;
        rect.bottom += offset.y;
        m_distortion.FitTo(rect);
    }
}

void CLetteringBaseLine::Serialize(CArchive& ar)
{
    // The flag is stored as a 32-bit integer; on loading, a value other than 0 counts as set.
    std::int32_t ccw = m_counterClockwise ? 1 : 0;
    if (ar.IsStoring())
        ar << static_cast<std::int32_t>(m_kind) << m_origin.x << m_origin.y << m_radius << m_angle << ccw;
    else {
        std::int32_t kind = 0;
        ar >> kind >> m_origin.x >> m_origin.y >> m_radius >> m_angle >> ccw;
        m_kind = kind;
        m_counterClockwise = ccw != 0;
    }
    // Follows the fixed fields for each kind of baseline, so the layout does not depend on the
    // kind.
    m_custom.Serialize(ar);
}

} // namespace corvantia
