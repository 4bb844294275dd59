/*
 * Supplies the transformation that bends an object's stitches along its direction walks, and keeps
 * the walks in m_auxList in step with the asked effect. Two-rail effects need two walks, radial
 * effects one, and other kinds none, so walks are added, reset or removed before
 * CreateEffectTransformation is called. The call therefore changes the object even when it answers
 * null.
 */
#include "fillengine/transform/SGTransformation.h"
#include "geometry/transform/AffineTransformation.h"
#include "objects/core/Outlines.h"
#include "objects/core/SewingSequence.h"
#include "objects/fills/DirectionPoints.h"
#include "objects/fills/EffectTransformations.h"
#include "stitches/points/PointKinds.h"

#include <algorithm>
#include <cmath>

namespace corvantia {

namespace {

/// Two direction walks laid along the object are drawn out this much beyond its rectangle when a direction line
/// turns them.
constexpr double kTurnedWalkScale = 1.4;

bool IsTwoRailEffect(int kind)
{
    return kind == 1 || kind == 2;
}

bool IsRadialEffect(int kind)
{
    return kind == 3 || kind == 4;
}

// Replaces the walk's points and recalculates its wireframe at once, so that it matches them
// before the walk is used.
void SetPoints(CDirectionPoints& walk, std::initializer_list<std::pair<CPoint2D, int>> points)
{
    walk.MainPoints().clear();
    for (const auto& [position, kind] : points)
        walk.MainPoints().Append(position, static_cast<short>(kind));
    walk.CalcWireframeAt({}, WireframeMode::Recalculate);
}

} // namespace

std::unique_ptr<CSGTransformation> COutlines::GetDirectionTransformation(int kind)
{
    // The object's direction walks, and the first other entry of its direction list: a line that turns them.
    std::vector<CDirectionPoints*> walks;
    const COutlines* turningLine = nullptr;
    // An entry that is no outline leaves turningLine null, so the search goes on with the next
    // one.
    for (const auto& entry : m_auxList) {
        if (auto* walk = dynamic_cast<CDirectionPoints*>(entry.get()))
            walks.push_back(walk);
        else if (!turningLine)
            turningLine = dynamic_cast<const COutlines*>(entry.get());
    }
    // The list owns its walks, so removal destroys the walk, and pointers to it must not be used
    // afterwards.
    const auto remove = [this](CDirectionPoints* walk) {
        std::erase_if(m_auxList, [walk](const std::unique_ptr<CObject>& entry) { return entry.get() == walk; });
    };
    const auto add = [this](int state, int radial) {
        auto walk = std::make_unique<CDirectionPoints>(radial);
        walk->m_nDigitizingState = state;
        // The plain pointer is taken before ownership moves into the list. It stays valid when the
        // list grows, because only the owning pointers move.
        CDirectionPoints* added = walk.get();
        m_auxList.push_back(std::move(walk));
        return added;
    };
    CDirectionPoints* first = walks.size() > 0 ? walks[0] : nullptr;
    CDirectionPoints* second = walks.size() > 1 ? walks[1] : nullptr;

    CRect2D bounds;
    const bool haveBounds = GetBoundingRect(bounds, 1) != 0;
    const int left = static_cast<int>(std::min(bounds.left, bounds.right));
    const int right = static_cast<int>(std::max(bounds.left, bounds.right));
    const int top = static_cast<int>(std::min(bounds.top, bounds.bottom));
    const int bottom = static_cast<int>(std::max(bounds.top, bounds.bottom));
    // Halved in whole numbers: edges at 10 and 25 give 17.
    const CPoint2D centre((left + right) / 2, (top + bottom) / 2);

    if (IsTwoRailEffect(kind)) {
        bool fresh = false;
        for (CDirectionPoints** walk : {&first, &second}) {
            if (!*walk) {
                *walk = add(m_nDigitizingState, 0);
                fresh = true;
            } else if ((*walk)->IsRadial()) {
                (*walk)->SetRadial(0);
                fresh = true;
            }
        }
        // One missing or formerly radial walk resets both, so the pair lies along the top and
        // bottom edges together. Walks that already fit keep their points.
        if (fresh && haveBounds) {
            SetPoints(*first,
                {{CPoint2D(left, top), PointKind::DirectionStart}, {CPoint2D(right, top), PointKind::DirectionEnd}});
            SetPoints(*second,
                {{CPoint2D(left, bottom), PointKind::DirectionStart},
                    {CPoint2D(right, bottom), PointKind::DirectionEnd}});
            const DigitizePointList* line = turningLine ? &turningLine->MainPoints() : nullptr;
            if (line && line->size() >= 2) {
                const CPoint2D from = line->front()->GetPoint();
                const CPoint2D to = line->back()->GetPoint();
                // Turns about the centre of the rectangle. With a rectangle from 0 to 100 across
                // and 0 to 50 down, and a level line from left to right, the top walk comes to run
                // from -20 to 120 at height -10.
                CAffineTransformation turn;
                turn.Translate(-centre.x, -centre.y);
                turn.Scale(kTurnedWalkScale, kTurnedWalkScale);
                turn.Rotate(std::atan2(to.y - from.y, to.x - from.x));
                turn.Translate(centre.x, centre.y);
                first->Transform(turn, 0);
                second->Transform(turn, 0);
            }
        }
        if (!haveBounds || first->MainPoints().size() < 2 || second->MainPoints().size() < 2)
            return nullptr;
        return CreateEffectTransformation(first, second, kind, left, top, right, bottom);
    }
    if (IsRadialEffect(kind)) {
        if (second)
            remove(second);
        if (!first)
            first = add(1, 0);
        // A walk just added is not radial yet and so gets its centre and radius points here, the
        // radius reaching to the left edge. One that is already radial keeps its own.
        if (!first->IsRadial()) {
            first->SetRadial(1);
            SetPoints(*first, {{centre, PointKind::RadialCentre}, {CPoint2D(left, centre.y), PointKind::RadialRadius}});
        }
        return haveBounds ? CreateEffectTransformation(first, nullptr, kind, left, top, right, bottom) : nullptr;
    }
    // Other kinds use no walks, so the first two are dropped and do not carry over to a later
    // effect.
    for (CDirectionPoints* walk : {first, second})
        if (walk)
            remove(walk);
    return nullptr;
}

} // namespace corvantia
