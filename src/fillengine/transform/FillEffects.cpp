/*
 * Keeps the ordered list of mappings for one fill and runs points through it, forwards to the
 * wireframe and backwards to the stitches. Other methods run only the part before or after the
 * multi-direction lines, or ask the list what kinds of mapping it holds. CalcLevel uses the
 * mappings ahead of the direction lines to work out the angle and level point those lines should
 * use. Transformations are raw pointers, so each must outlive its stay in the list.
 */
#include "fillengine/transform/FillEffects.h"

#include "fillengine/input/DirectionLines.h"
#include "fillengine/params/CustDensParams.h"
#include "fillengine/transform/SGTransformation.h"

#include <cmath>
#include <deque>
#include <stdexcept>

namespace corvantia {

struct CSGFillEffects::State {
    std::deque<CSGTransformation*> transformations; ///< not owned
    CSGCustDensParams custDensity;
    double levelX = 0.0;
    double levelY = 0.0;
};

CSGFillEffects::CSGFillEffects() : m_state(std::make_shared<State>())
{
}

CSGFillEffects::~CSGFillEffects() = default;

CSGFillEffects CSGFillEffects::Isolated() const
{
    CSGFillEffects copy(*this);
    // Copying the handle alone would still share the state; the fresh State gives the copy its own
    // list, while the pointers in it lead to the same transformations.
    copy.m_state = std::make_shared<State>(*m_state);
    return copy;
}

bool CSGFillEffects::MapsWithoutChange() const
{
    for (const CSGTransformation* t : m_state->transformations)
        if (!t->MapsWithoutChange())
            return false;
    return true;
}

void CSGFillEffects::PushTransformation(CSGTransformation* t)
{
    m_state->transformations.push_back(t);
}

CSGTransformation* CSGFillEffects::PopTransformation()
{
    auto& list = m_state->transformations;
    if (list.empty())
        return nullptr;
    CSGTransformation* t = list.back();
    list.pop_back();
    return t;
}

void CSGFillEffects::PushTransformationToFront(CSGTransformation* t)
{
    m_state->transformations.push_front(t);
}

CSGTransformation* CSGFillEffects::PopTransformationFromFront()
{
    auto& list = m_state->transformations;
    if (list.empty())
        return nullptr;
    CSGTransformation* t = list.front();
    list.pop_front();
    return t;
}

void CSGFillEffects::CalcWireframe(double& x, double& y)
{
    for (CSGTransformation* t : m_state->transformations)
        t->CalcWireframe(x, y);
}

void CSGFillEffects::CalcStitch(double& x, double& y)
{
    const auto& list = m_state->transformations;
    // Last in, first undone: each mapping has to receive the point in the space that its own
    // CalcWireframe produced.
    for (auto it = list.rbegin(); it != list.rend(); ++it)
        (*it)->CalcStitch(x, y);
}

// Without a multi-direction entry the point goes through the whole chain and the answer is still
// true.
bool CSGFillEffects::CalcWireframeBeforeMultiDirection(double& x, double& y)
{
    if (m_state->transformations.empty())
        return false;
    for (CSGTransformation* t : m_state->transformations) {
        if (t->IsMultiDirectionType())
            break;
        t->CalcWireframe(x, y);
    }
    return true;
}

bool CSGFillEffects::CalcWireframeAfterMultiDirection(double& x, double& y)
{
    const auto& list = m_state->transformations;
    bool found = false;
    for (std::size_t i = 0; i < list.size(); ++i) {
        CSGTransformation* t = list[i];
        // An entry at the very end has nothing after it and does not count as a marker: for A, M,
        // B only B is applied and the answer is true, for A, M the point stays put and the answer
        // is false. Further markers in mid-chain are skipped, not applied.
        const bool marker = t->IsMultiDirectionType() && i + 1 < list.size();
        if (marker)
            found = true;
        else if (found)
            t->CalcWireframe(x, y);
    }
    return found;
}

bool CSGFillEffects::HasEffectsBeforeDirection() const
{
    const auto& list = m_state->transformations;
    // Only the front entry is looked at, so a non-empty chain without any direction lines also
    // answers true.
    return !list.empty() && !list.front()->IsDirectionType();
}

bool CSGFillEffects::IsCurvedStitching() const
{
    for (CSGTransformation* t : m_state->transformations)
        if (!t->HorizontalLinesPreserved())
            return true;
    return false;
}

CDirectionLines* CSGFillEffects::GetDirection() const
{
    for (CSGTransformation* t : m_state->transformations)
        if (t->IsDirectionType())
            return static_cast<CDirectionLines*>(t);
    return nullptr;
}

CSGTransformation* CSGFillEffects::GetMultiDirection() const
{
    for (CSGTransformation* t : m_state->transformations)
        if (t->IsMultiDirectionType())
            return t;
    return nullptr;
}

void CSGFillEffects::SetMultiDirectionTrans(CSGTransformation* t)
{
    // Only direction lines answer true to IsMultiDirectionType.
    if (CSGTransformation* multi = GetMultiDirection())
        static_cast<CDirectionLines*>(multi)->SetCurrSeg(t);
}

void CSGFillEffects::SetLevel(double x, double y)
{
    m_state->levelX = x;
    m_state->levelY = y;
}

void CSGFillEffects::GetLevel(double& x, double& y) const
{
    x = m_state->levelX;
    y = m_state->levelY;
}

void CSGFillEffects::SetCustDensityParams(CSGCustDensParams* params)
{
    // The parameters are copied, so the caller keeps its own object; params must not be null.
    m_state->custDensity = *params;
}

CSGCustDensParams* CSGFillEffects::GetCustDensityParams() const
{
    // The pointer leads into the shared state, so changes through it reach every handle that
    // shares the state, and it must not be kept beyond the last of them.
    return m_state->custDensity.Curve ? &m_state->custDensity : nullptr;
}

void CSGFillEffects::CalcLevel()
{
    CDirectionLines* lines = GetDirection();
    if (!lines)
        return;
    CDirectionLines::State& direction = lines->GetState();
    const auto& list = m_state->transformations;
    // Maps a point through the chain up to the direction lines, with or without the lines
    // themselves; what follows them never takes part.
    const auto throughEffectsAhead = [&](double& x, double& y, bool includeLines) {
        for (CSGTransformation* t : list) {
            if (t == lines && !includeLines)
                break;
            t->CalcWireframe(x, y);
            if (t == lines)
                break;
        }
    };
    double angle = 0.0;
    if (!direction.lines.empty() && direction.lines.front().size() >= 2) {
        // The ends are copied, so mapping them leaves the stored direction line as it is.
        CPoint2D first = direction.lines.front().front();
        CPoint2D last = direction.lines.front().back();
        throughEffectsAhead(first.x, first.y, false);
        throughEffectsAhead(last.x, last.y, false);
        const CPoint2D d = last - first;
        // The angle is taken relative to baseAngle: ends mapped to (0,0) and (10,10) with a base
        // of 0 give a quarter of pi.
        angle = (d.x == 0.0 && d.y == 0.0 ? 0.0 : std::atan2(d.y, d.x)) - direction.baseAngle;
        // The angle goes in with a zero level before the level point is mapped, because that
        // mapping runs through these same lines and would otherwise meet the values of an earlier
        // call.
        lines->SetLevel(0.0, 0.0, angle);
    }
    double x = m_state->levelX;
    double y = m_state->levelY;
    throughEffectsAhead(x, y, true);
    lines->SetLevel(x, y, angle);
}

int CSGFillEffects::NumberOfTransformations() const
{
    return static_cast<int>(m_state->transformations.size());
}

CSGTransformation* CSGFillEffects::GetTransformation(int index) const
{
    // Negative indexes are refused here as well, before the index is used as an unsigned one.
    if (index < 0 || index >= NumberOfTransformations())
        throw std::invalid_argument("effect index out of range");
    return m_state->transformations[index];
}

} // namespace corvantia
