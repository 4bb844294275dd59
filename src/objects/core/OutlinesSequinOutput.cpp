#include "objects/core/ObjectTypes.h"
#include "objects/core/Outlines.h"
#include "objects/core/SewingSequence.h"
#include "objects/runs/SequinObject.h"
#include "platform/numbers/Rounding.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>

namespace corvantia {

namespace {

constexpr int kNormalStitch = 0;
constexpr int kSequinDrop = 16;
/// A stitch that runs on almost straight between close neighbours, over a dropped sequin, is left out.
constexpr double kStraightTurnDegrees = 165.0;
constexpr double kCloseNeighbours = 60.0;

int Code(const CExpandedPoint& stitch)
{
    return stitch.GetFunctionCode() & 0xFF;
}

/// The angle in degrees between the directions from p to a and from p to b; 0 when either has no length.
double TurnAngle(const CPoint2D& p, const CPoint2D& a, const CPoint2D& b)
{
    const CPoint2D u = a - p;
    const CPoint2D v = b - p;
    const double lengths = std::hypot(u.x, u.y) * std::hypot(v.x, v.y);
    if (lengths == 0.0)
        return 0.0;
    const double cosine = std::clamp((u.x * v.x + u.y * v.y) / lengths, -1.0, 1.0);
    return std::acos(cosine) * 180.0 / std::numbers::pi;
}

std::optional<CPoint2D> NextNormalStitch(const StitchArray& stitches, std::size_t after)
{
    for (std::size_t j = after + 1; j < stitches.size(); ++j)
        if (Code(stitches[j]) == kNormalStitch)
            return stitches[j].GetPoint2D();
    return std::nullopt;
}

} // namespace

void COutlines::UpdateSequinOutput()
{
    if (!m_pSequin)
        return;
    CSequinObject& sequin = *m_pSequin;
    sequin.SetLinkedObject(nullptr);
    sequin.CalcWireframeAt(CPoint2D(0, 0), WireframeMode::Recalculate);
    sequin.GenerateStitches(1);
    CRect2D area;
    GetBoundingRect(area, 0);
    sequin.InitDropGrid(
        TruncateToInt(area.left), TruncateToInt(area.top), TruncateToInt(area.right), TruncateToInt(area.bottom));

    const bool walk = ObjectType() == ObjectTypeCode::kWalk;
    bool dropOpen = false;
    bool afterFirstDrop = false;
    std::optional<CPoint2D> previous;
    for (std::size_t i = 0; i < m_stitches.size();) {
        const CExpandedPoint& stitch = m_stitches[i];
        const int code = Code(stitch);
        if (code == kSequinDrop) {
            dropOpen = true;
            afterFirstDrop = true;
            ++i;
            continue;
        }
        // The stitch after a drop is where the sequin lies. It fixes the sequin, so it is never taken out as a
        // stitch that would pierce it.
        const bool dropPosition = dropOpen;
        if (dropOpen) {
            sequin.AddDropPosition(stitch.GetPoint2D());
            dropOpen = false;
        }
        if (code == kNormalStitch && afterFirstDrop && !dropPosition) {
            const CPoint2D at = stitch.GetPoint2D();
            const std::optional<CPoint2D> next = NextNormalStitch(m_stitches, i);
            const bool runsOn = next && previous && !walk && TurnAngle(at, *next, *previous) > kStraightTurnDegrees
                && previous->Distance(*next) < kCloseNeighbours;
            if (runsOn) {
                if (sequin.HitTestStitch(stitch, true, nullptr)) {
                    m_stitches.erase(m_stitches.begin() + static_cast<std::ptrdiff_t>(i));
                    continue;
                }
            } else {
                sequin.HitTestStitch(stitch, false, nullptr);
            }
        }
        if (code == kNormalStitch)
            previous = stitch.GetPoint2D();
        ++i;
    }
}

void COutlines::UpdateSequinList(std::vector<CSequinObject*>& list)
{
    if (m_pSequin)
        m_pSequin->UpdateSequinList(list);
}

} // namespace corvantia
