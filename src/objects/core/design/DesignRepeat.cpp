/*
 * Turns a design's repeat settings into a list of linked copies, each made of a base design and a
 * placement. Clearing m_bRepeatListValid makes the next CalcWireframeAt rebuild the list as a
 * grid, as a chain from last stitch to first, or along a path object. The chain and the path read
 * the design's end stitches at the moment of the rebuild, so they depend on the stitches present
 * then.
 */
#include "objects/core/design/Design.h"

#include "objects/core/SewingSequence.h"

#include "objects/core/ObjectTypes.h"

#include "geometry/paths/MeasuredPath.h"
#include "geometry/points/Rect2D.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace corvantia {

namespace {

/// A repeat direction shorter than this falls back to the default direction.
constexpr double kShortestDirection = 0.00001;

CPoint2D Difference(const DigitizePoint& to, const DigitizePoint& from)
{
    return to.GetPoint() - from.GetPoint();
}

CPoint2D ToPoint2D(IntPoint p)
{
    return {static_cast<double>(p.x), static_cast<double>(p.y)};
}

} // namespace

// With counted at 0, or in a mode without repeats, the answer is 1, the design itself. A grid of 3
// rows and 4 columns gives 12.
int CDesign::GetRepeatCount() const
{
    if (m_repeat.counted == 0)
        return 1;
    switch (m_repeat.mode) {
    case RepeatMode::StepAndRepeat:
        return m_repeat.rows * m_repeat.columns;
    case RepeatMode::FirstToLast:
    case RepeatMode::AlongPath:
        return m_repeat.rows;
    default:
        return 1;
    }
}

// The reverse of ApplyRepeatSpacing: there the spacings move the handle points, here the handle
// points give the spacings. Other modes keep the values they have.
void CDesign::UpdateRepeatSpacing()
{
    if (m_repeat.mode != RepeatMode::StepAndRepeat)
        return;
    m_repeat.rowSpacing = m_repeatOrigin.GetPoint().Distance(m_rowPoint.GetPoint());
    m_repeat.columnSpacing = m_repeatOrigin.GetPoint().Distance(m_columnPoint.GetPoint());
}

void CDesign::ApplyRepeatSpacing()
{
    if (m_repeat.mode == RepeatMode::StepAndRepeat) {
        const auto place = [this](DigitizePoint& point, double spacing, CPoint2D fallback) {
            CPoint2D direction = Difference(point, m_repeatOrigin);
            const double length = std::hypot(direction.x, direction.y);
            // The handle keeps its direction and moves to the new distance: from an origin at (0,
            // 0), a handle at (30, 40) with spacing 100 has length 50 and direction (0.6, 0.8),
            // and lands at (60, 80). A handle on the origin has no direction to keep, and the
            // fallback avoids dividing by zero.
            direction = length < kShortestDirection ? fallback : direction.Scale(1.0 / length);
            point.SetPoint(m_repeatOrigin.GetPoint() + direction.Scale(spacing));
        };
        place(m_rowPoint, m_repeat.rowSpacing, CPoint2D(0, -1));
        place(m_columnPoint, m_repeat.columnSpacing, CPoint2D(1, 0));
    }
    // Cleared before the wireframe call, which rebuilds the list only when it is invalid. Stitches
    // come last because GenerateStitches walks the rebuilt copies too.
    m_bRepeatListValid = 0;
    CalcWireframeAt(CPoint2D(0, 0), WireframeMode::Recalculate);
    GenerateStitches(1);
}

CPoint2D CDesign::RowStep() const
{
    return Difference(m_rowPoint, m_repeatOrigin);
}

CPoint2D CDesign::ColumnStep() const
{
    return Difference(m_columnPoint, m_repeatOrigin);
}

bool CDesign::RepeatAddsCopies() const
{
    switch (m_repeat.mode) {
    case RepeatMode::StepAndRepeat:
        return m_repeat.columns > 1 || m_repeat.rows > 1;
    case RepeatMode::FirstToLast:
        return m_repeat.rows > 1;
    case RepeatMode::AlongPath:
        return true;
    default:
        return false;
    }
}

void CDesign::CalcWireframeAt(const CPoint2D& offset, int flags)
{
    m_bBoundsValid = 0;
    for (auto& child : m_children)
        child->CalcWireframeAt(offset, flags);
    for (auto& copy : m_repeatList) {
        copy->SetBaseDesign(this);
        copy->SetLinkedObject(GetLinkedObject());
        // The children already carry the offset and the copies draw through them, so the copies
        // are called with a zero one.
        copy->CalcWireframeAt(CPoint2D(0, 0), WireframeMode::Recalculate);
    }
    // Comes after the loop over the children, so the rebuild reads them as recalculated.
    if (!m_bRepeatListValid)
        RebuildRepeatList(flags);
}

void CDesign::RebuildRepeatList(int /*flags*/)
{
    // Destroys the old copies, so no pointer to a copy survives a rebuild.
    m_repeatList.clear();
    if (m_repeat.mode == RepeatMode::AlongPath && m_repeat.pathObject) {
        if (auto* path = dynamic_cast<COutlines*>(m_repeat.pathObject))
            RepeatAlongPath(*path);
        m_bRepeatListValid = 1;
        return;
    }

    const bool grid = m_repeat.mode == RepeatMode::StepAndRepeat;
    const bool rowsCount = grid || m_repeat.mode == RepeatMode::FirstToLast;
    // Counts of zero or less are taken as 1, and a repeat of one cell leaves the list empty.
    const int rows = rowsCount && m_repeat.rows > 0 ? m_repeat.rows : 1;
    const int columns = grid && m_repeat.columns > 0 ? m_repeat.columns : 1;
    if (columns <= 1 && rows < 2) {
        m_bRepeatListValid = 1;
        return;
    }

    const CPoint2D columnStep(m_repeat.columnSpacing, 0);
    CPoint2D rowStep(0, -m_repeat.rowSpacing);
    if (m_repeat.mode == RepeatMode::FirstToLast) {
        // Each copy starts where the one before it ended: with the first stitch at (10, 0) and the
        // last at (110, 20) the step is (100, 20), and the copy for j = 2 is shifted by (200, 40).
        const CPoint2D first = ToPoint2D(GetFirstStitchPoint());
        const CPoint2D last = ToPoint2D(GetLastStitchPoint());
        rowStep = last - first;
        m_repeat.rowSpacing = rowStep.x + rowStep.y;
    }

    // This entry keeps its initial placement and stands for row 0, column 0, the cell that the
    // loops skip.
    auto identity = std::make_unique<CLinkedDesign>(this);
    m_repeatList.push_back(std::move(identity));
    // Taken before the loops because the list grows inside them; a bound read from the list itself
    // would never be reached.
    const std::size_t templates = m_repeatList.size();
    for (int i = 0; i < columns; ++i) {
        for (int j = 0; j < rows; ++j) {
            if (i == 0 && j == 0)
                continue;
            // With a row spacing of 50 and a column spacing of 80, i = 2 and j = 1 give a shift of
            // (160, -50).
            const CPoint2D shift = rowStep.Scale(j) + columnStep.Scale(i);
            for (std::size_t t = 0; t < templates; ++t) {
                auto copy = std::make_unique<CLinkedDesign>(this);
                CAffineTransformation translation;
                translation.Translate(shift.x, shift.y);
                copy->Placement() = m_repeatList[t]->Placement().Multiply(translation);
                m_repeatList.push_back(std::move(copy));
            }
        }
    }
    m_bRepeatListValid = 1;
}

namespace {

/// Inner points that turn by more than this (the angle between the ways to their neighbours is below it) end a
/// run of copies.
constexpr double kCornerAngle = 155.0 * std::numbers::pi / 180.0;
constexpr double kDefaultCopyLength = 254.0;
constexpr double kFullTurn = 2 * std::numbers::pi;

/// Arc positions of the path's corners: both ends, and the inner corner points that turn sharply.
std::vector<double> CornerPositions(const CMeasuredPath& path)
{
    std::vector<double> corners;
    const int count = path.GetPointCount();
    for (int i = 0; i < count; ++i) {
        if (i > 0 && i + 1 < count) {
            const int kind = path.GetType(i);
            if (!IsPointKindGroupA(kind) || kind == PointKind::SmoothBezier)
                continue;
            const CPoint2D back = path.GetPoint(i - 1) - path.GetPoint(i);
            const CPoint2D ahead = path.GetPoint(i + 1) - path.GetPoint(i);
            const double lengths = std::hypot(back.x, back.y) * std::hypot(ahead.x, ahead.y);
            // A neighbour on the same spot leaves no angle to measure, and the division below
            // would be by zero.
            if (lengths == 0)
                continue;
            // Rounding can push the quotient just past 1, where acos has no result, hence the
            // clamp. A path going straight on gives 180 degrees and is no corner; a right-angled
            // turn gives 90 and is one.
            const double angle = std::acos(std::clamp((back.x * ahead.x + back.y * ahead.y) / lengths, -1.0, 1.0));
            if (angle >= kCornerAngle)
                continue;
        }
        corners.push_back(path.GetLength(i));
    }
    return corners;
}

// Brings the angle into the range from 0 up to a full turn: (0, -1) gives minus a quarter turn
// from atan2 and three quarters here. A zero vector counts as 0.
double DirectionOf(const CPoint2D& v)
{
    const double angle = v.x == 0 && v.y == 0 ? 0.0 : std::atan2(v.y, v.x);
    return angle < 0 ? angle + kFullTurn : angle;
}

} // namespace

void CDesign::RepeatAlongPath(COutlines& pathObject)
{
    DigitizePtArray curve;
    pathObject.CalcWireframePoints(pathObject.MainPoints(), curve, 1.0, false);
    std::vector<TypedPoint> typed;
    for (const DigitizePt& point : curve)
        typed.push_back({point.GetPoint(), point.GetType()});
    CMeasuredPath path(typed);

    const CPoint2D first = ToPoint2D(GetFirstStitchPoint());
    const CPoint2D direction = ToPoint2D(GetLastStitchPoint()) - first;
    double length = std::hypot(direction.x, direction.y);
    // When the first and last stitches coincide, the larger side of the bounds serves as length,
    // and the default if that is 0 too. The divisions by length below depend on it not being 0.
    if (length == 0) {
        CRect2D bounds;
        if (GetBoundingRect(bounds, 0))
            length = std::max(std::fabs(bounds.right - bounds.left), std::fabs(bounds.top - bounds.bottom));
        if (length == 0)
            length = kDefaultCopyLength;
    }
    const double ownAngle = DirectionOf(direction);

    const std::vector<double> corners = CornerPositions(path);
    for (std::size_t c = 0; c + 1 < corners.size(); ++c) {
        const double span = corners[c + 1] - corners[c];
        // Rounds to the nearest whole number of copies. A span of 1000 with length 300 gives 3
        // copies at steps of about 333.3; a span of 140 gives 0, so a stretch shorter than half a
        // copy stays empty.
        const int copies = static_cast<int>(std::floor(span / length + 0.5));
        if (copies <= 0)
            continue;
        const double step = span / copies;
        for (int k = 1; k <= copies; ++k) {
            const CPoint2D start = path.GetPointAtDistance(corners[c] + (k - 1) * step, -1);
            const CPoint2D end = path.GetPointAtDistance(corners[c] + k * step, -1);
            // On a curve the chord is shorter than the step along the path. Scaling by the chord
            // makes the copy's last stitch meet the path where the next copy starts.
            const CPoint2D chord = end - start;
            double turn = DirectionOf(chord) - ownAngle;
            if (turn < 0)
                turn += kFullTurn;
            auto copy = std::make_unique<CLinkedDesign>(this);
            CAffineTransformation& placement = copy->Placement();
            // The order matters: the first stitch goes to the origin, so that scaling and turning
            // leave it there, and only then to its place on the path.
            placement.Translate(-first.x, -first.y);
            const double scale = std::hypot(chord.x, chord.y) / length;
            placement.Scale(scale, scale);
            placement.Rotate(turn);
            placement.Translate(start.x, start.y);
            m_repeatList.push_back(std::move(copy));
        }
    }
    // Set before the call below; otherwise CalcWireframeAt would rebuild the list and come back
    // here without end.
    m_bRepeatListValid = 1;
    CalcWireframeAt(CPoint2D(0, 0), WireframeMode::Recalculate);
}

CLinkedDesign::CLinkedDesign(CDesign* base) : m_pBase(base)
{
}

void CLinkedDesign::CalcWireframeAt(const CPoint2D&, int)
{
}

void CLinkedDesign::Transform(const CGeneralTransformation& transformation, int /*pointsOnly*/)
{
    // The placement holds an affine transformation, so any other kind leaves the copy where it is.
    if (const auto* affine = dynamic_cast<const CAffineTransformation*>(&transformation))
        m_placement = affine->Multiply(m_placement);
}

int CLinkedDesign::GetBoundingRect(CRect2D& rect, int /*flags*/)
{
    if (!m_pBase)
        return 0;
    return m_pBase->GetTransformedStitchRect(rect, &m_placement);
}

} // namespace corvantia
