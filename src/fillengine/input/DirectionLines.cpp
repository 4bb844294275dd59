/*
 * Collects direction lines and turns them into a mapping between design units and a frame in which
 * the rows run level. A line is built by BeginDirectionLine, AddPoint and EndDirectionLine, and
 * the last of these derives the angle and the bend, but only while there is a single line.
 * CalcWireframe goes into the level frame and CalcStitch comes back by the opposite steps in the
 * opposite order, so a change to one needs its counterpart in the other. A segment set through
 * SetCurrSeg takes over both.
 */
#include "fillengine/input/DirectionLines.h"

#include "fillengine/iterators/DirectionIterator.h"
#include "fillengine/transform/DirectionEffects.h"

#include <cmath>
#include <stdexcept>

namespace corvantia {

namespace {

// The line must have a point. When its ends coincide there is no direction, and the angle is 0.
double ChordAngle(const std::vector<CPoint2D>& line)
{
    const CPoint2D d = line.back() - line.front();
    return d.x == 0.0 && d.y == 0.0 ? 0.0 : std::atan2(d.y, d.x);
}

void Rotate(double& x, double& y, double angle)
{
    const CPoint2D p = CPoint2D(x, y).Rotate(angle);
    x = p.x;
    y = p.y;
}

} // namespace

// Defined here because the unique_ptr to CCurvedDirectionTrans needs the complete class to delete
// it.
CDirectionLines::State::State() = default;
CDirectionLines::State::~State() = default;

CDirectionLines::CDirectionLines() : m_state(std::make_shared<State>())
{
}

CDirectionLines::~CDirectionLines() = default;

void CDirectionLines::BeginDirectionLine(int kind)
{
    State& s = *m_state;
    s.currentKind = kind;
    (kind == 0 ? s.lines : s.lines1).emplace_back();
    // Several lines have no common angle, so the one taken from the first line is dropped.
    if (s.lines.size() + s.lines1.size() > 1)
        s.baseAngle = 0.0;
}

void CDirectionLines::AddPoint(double x, double y)
{
    auto& list = m_state->currentKind == 0 ? m_state->lines : m_state->lines1;
    if (list.empty())
        throw std::invalid_argument("no direction line begun");
    list.back().emplace_back(x, y);
}

void CDirectionLines::EndDirectionLine()
{
    State& s = *m_state;
    if (s.lines.size() == 1 && !s.lines.front().empty() && s.currentKind == 0) {
        const std::vector<CPoint2D>& line = s.lines.front();
        s.baseAngle = ChordAngle(line);
        constexpr std::size_t kCurvedLinePoints = 3;
        // Two points make a straight line, which the angle alone describes.
        if (line.size() < kCurvedLinePoints)
            return;
        // Turning by the negative chord angle lays the chord level. For (0,0), (5,8), (10,10) the
        // angle is 45 degrees, the ends become (0,0) and about (14.14,0), and the middle point
        // stands about 2.12 off the chord.
        const CPoint2D f = line.front().Rotate(-s.baseAngle);
        const CPoint2D l = line.back().Rotate(-s.baseAngle);
        auto curve = std::make_unique<CCurvedDirectionTrans>();
        curve->Init(f.x, f.y, l.x, l.y, f.x, l.x);
        curve->BeginAdding();
        for (const CPoint2D& p : line) {
            const CPoint2D r = p.Rotate(-s.baseAngle);
            curve->AddValue(r.x, r.y);
        }
        curve->EndAdding();
        s.curve = std::move(curve);
    } else if (s.lines.empty() && s.currentKind != 0 && s.lines1.size() == 1 && !s.lines1.front().empty()) {
        // A single line of another kind gives its angle only and is never bent.
        s.baseAngle = ChordAngle(s.lines1.front());
    }
}

void CDirectionLines::CalcWireframe(double& x, double& y)
{
    State& s = *m_state;
    if (s.currentSegment) {
        s.currentSegment->CalcWireframe(x, y);
        return;
    }
    Rotate(x, y, -(s.levelAngle + s.baseAngle));
    if (s.curve)
        s.curve->CalcWireframe(x, y);
    // The level offset is taken off last, so it is measured in the turned and straightened frame.
    if (s.levelX != 0.0 || s.levelY != 0.0) {
        x -= s.levelX;
        y -= s.levelY;
    }
}

void CDirectionLines::CalcStitch(double& x, double& y)
{
    State& s = *m_state;
    if (s.currentSegment) {
        s.currentSegment->CalcStitch(x, y);
        return;
    }
    if (s.levelX != 0.0 || s.levelY != 0.0) {
        x += s.levelX;
        y += s.levelY;
    }
    if (s.curve)
        s.curve->CalcStitch(x, y);
    Rotate(x, y, s.levelAngle + s.baseAngle);
}

bool CDirectionLines::IsMultiDirectionType() const
{
    // The automatic mode belongs to this handle, while the lines and the multiDirection flag are
    // shared with its copies.
    return NumberDirectionLines() > 1 || autoStitchDirection != kGivenDirection || m_state->multiDirection;
}

bool CDirectionLines::MapsWithoutChange() const
{
    return !m_state->currentSegment || m_state->currentSegment->MapsWithoutChange();
}

bool CDirectionLines::IsCurved() const
{
    if (m_state->currentSegment)
        return m_state->currentSegment->IsCurved();
    return m_state->curve != nullptr;
}

void CDirectionLines::SetMultiDirectionType()
{
    m_state->multiDirection = 1;
}

void CDirectionLines::SetCurrSeg(CSGTransformation* segment)
{
    // Kept in the shared state, so the segment takes over for copies as well; null restores the
    // lines' own mapping.
    m_state->currentSegment = segment;
}

int CDirectionLines::NumberDirectionLines() const
{
    return static_cast<int>(m_state->lines.size() + m_state->lines1.size());
}

CPolygonIterator* CDirectionLines::GetIterator()
{
    // The iterator gets a plain pointer, which does not keep the shared state alive.
    return new CDirectionIterator(m_state.get());
}

void CDirectionLines::SetLevel(double x, double y, double angle)
{
    m_state->levelX = x;
    m_state->levelY = y;
    m_state->levelAngle = angle;
}

void CDirectionLines::GetLevel(double& x, double& y, double& angle) const
{
    x = m_state->levelX;
    y = m_state->levelY;
    angle = m_state->levelAngle;
}

} // namespace corvantia
