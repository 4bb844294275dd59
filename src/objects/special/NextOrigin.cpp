/*
 * Rebuilds and rescales a letter from its frame. Regenerate turns the held interpreter into
 * objects, places them with m_placement and hands them to the first design. ApplyHeightScale
 * scales the objects already in the designs and folds the same factor into m_placement, so a later
 * rebuild comes out at the new size. The height handle's y over m_dReferenceHeight is the scale
 * still to be applied. Regenerate opens its own undo step, while ApplyHeightScale leaves that to
 * its caller.
 */
#include "objects/special/NextOrigin.h"

#include "interpreter/interface/OIInterface.h"
#include "objects/core/ObjectTypes.h"
#include "objects/core/Oru4Interfaces.h"
#include "objects/core/OutlineRects.h"
#include "objects/core/design/Design.h"
#include "objects/interpret/TrueTypeLetter.h"
#include "styles/PrjDefaults.h"

#include <algorithm>
#include <cmath>

namespace corvantia {

namespace {

/// The undo step that a rebuild or a height change records: the whole set of designs, and the frame with it.
constexpr int kDesignSetStep = 1;
constexpr int kReplacedElements = 45305;
constexpr int kRecalculate = 4;
constexpr int kGenerateAll = 1;

} // namespace

CNextOrigin::CNextOrigin() : CVectorObject(ObjectTypeCode::kNextOrigin)
{
}

CNextOrigin::CNextOrigin(double nextOriginX, const CAffineTransformation& placement, double height) : CNextOrigin()
{
    m_nextOrigin.SetPoint(CPoint2D(nextOriginX, 0.0));
    m_placement = placement;
    m_dReferenceHeight = height;
    // With the handle at the reference height the factor is 1, so nothing scales until the handle
    // is dragged.
    m_heightHandle.SetPoint(CPoint2D(0.0, height));
}

CNextOrigin::~CNextOrigin() = default;

int CNextOrigin::ObjectType() const
{
    return ObjectTypeCode::kNextOrigin;
}

void CNextOrigin::SetInterpreter(std::unique_ptr<interpreter::COIInterface> interpreter)
{
    m_pInterpreter = std::move(interpreter);
}

int CNextOrigin::AddPointAt(DigitizePoint* point, double dx, double dy)
{
    // The handles are recognised by address, so the limit holds for these two members and not for
    // a copy of them.
    if (point == &m_heightHandle)
        dx = 0.0;
    else if (point == &m_nextOrigin)
        dy = 0.0;
    return CVectorObject::AddPointAt(point, dx, dy);
}

int CNextOrigin::GetBoundingRect(CRect2D& rect, int /*flags*/)
{
    // Without main points the square lies around the origin: left -50, right 50, top 50, bottom
    // -50.
    const CPoint2D centre = m_mainPoints.empty() ? CPoint2D() : m_mainPoints.front()->GetPoint();
    // Normalised as y points up: the top holds the larger y.
    rect = CRect2D(
        centre.x - kBoundsHalfSide, centre.x + kBoundsHalfSide, centre.y + kBoundsHalfSide, centre.y - kBoundsHalfSide);
    if (m_pInterpreter) {
        const interpreter::IntRect bounds = m_pInterpreter->GetBoundingRect();
        CPoint2D first(bounds.left, bounds.top);
        CPoint2D second(bounds.right, bounds.bottom);
        m_placement.TransformPoint(first);
        m_placement.TransformPoint(second);
        // The placement can mirror the corners, so each side is taken from both of them, and the
        // square stays inside the result.
        rect.left = std::min({rect.left, first.x, second.x});
        rect.right = std::max({rect.right, first.x, second.x});
        rect.top = std::max({rect.top, first.y, second.y});
        rect.bottom = std::min({rect.bottom, first.y, second.y});
    }
    return 1;
}

void CNextOrigin::ReleaseObjects()
{
    // The new owner holds the objects now: the list lets go of them without deleting them.
    for (std::unique_ptr<COutlines>& object : m_objects)
        static_cast<void>(object.release());
    m_objects.clear();
    m_pInterpreter.reset();
}

void CNextOrigin::Regenerate(COru4DocInterface& document)
{
    if (!m_pInterpreter)
        return;
    CDesign* design = document.GetDesign(0);
    if (!design)
        return;
    // The step opens only after the early returns, so it always reaches its EndUndoAction.
    document.BeginUndoAction(kDesignSetStep);
    const CPrjDefaults* defaults = document.GetProjectDefaults();
    const CPrjDefaults fallback;
    CollectingLetter letter((defaults ? *defaults : fallback).StitchParams);
    CreateObjectsFromOutline(letter, m_pInterpreter.get(), nullptr, nullptr, LetterType::kCurrentState, nullptr,
        nullptr, 0, nullptr, LetterFeed::kNone);
    for (const std::unique_ptr<COutlines>& object : letter.m_objects) {
        // Placing comes first, so that the wireframe and stitches are worked out where the letter
        // stands.
        object->Transform(m_placement, 0);
        object->CalcWireframeAt({}, kRecalculate);
        object->GenerateStitches(kGenerateAll);
    }
    document.ReplaceDesignObjects(*design, std::move(letter.m_objects));
    document.EndUndoAction(false, 0, kReplacedElements);
}

void CNextOrigin::ApplyHeightScale(COru4DocInterface& document)
{
    // With a reference of 254 and the handle dragged to 381 the factor is 1.5: a next-origin x of
    // 200 becomes 300 and the reference 381. A reference of 0 gives infinity or NaN, and NaN
    // passes the <= 0 test, hence the check for a finite value.
    const double factor = m_heightHandle.GetY() / m_dReferenceHeight;
    if (factor <= 0.0 || !std::isfinite(factor)) {
        // A letter can be neither flattened away nor turned upside down: the handle goes back to where the
        // letter's height stands.
        m_heightHandle.SetPoint(CPoint2D(m_heightHandle.GetX(), m_dReferenceHeight));
        return;
    }
    CAffineTransformation scale;
    scale.Scale(factor, factor);
    for (int d = 0; d < document.GetDesignCount(); ++d)
        if (CDesign* design = document.GetDesign(d))
            for (const std::unique_ptr<COutlines>& object : design->Children()) {
                object->Transform(scale, 0);
                object->GenerateStitches(kGenerateAll);
            }
    m_placement = scale.Multiply(m_placement);
    m_nextOrigin.SetPoint(CPoint2D(m_nextOrigin.GetX() * factor, m_nextOrigin.GetY()));
    // The reference now equals the handle's height, so a second call scales by 1.
    m_dReferenceHeight *= factor;
}

} // namespace corvantia
