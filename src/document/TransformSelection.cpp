#include "document/Oru4Doc.h"

#include "document/Undo.h"
#include "document/UpdateHints.h"
#include "geometry/points/Rect2D.h"
#include "objects/core/Outlines.h"

#include <numbers>

namespace corvantia {
namespace {

constexpr int kWireframeFinished = 4;
constexpr int kGenerateAll = 1;
constexpr double kRadiansPerDegree = std::numbers::pi / 180.0;

} // namespace

bool COru4Doc::TransformSelection(int commandId, double angleDegrees, double scaleX, double scaleY, bool record)
{
    CRect2D rect;
    const bool unchanged = scaleX == 1.0 && scaleY == 1.0 && angleDegrees == 0.0;
    if (unchanged || scaleX <= 0.0 || scaleY <= 0.0 || !GetSelectionRect(rect))
        return false;
    std::unique_ptr<CActionOutlines> step;
    if (record && m_bKeepsUndo)
        step = std::make_unique<CActionOutlines>(*this, ActionMode::Objects, nullptr, &m_selection);
    // Locked objects are scaled or turned only when the user agrees to unlock them; the step then brings
    // back the lock with the old shape.
    if (!UnlockSelectionWithConsent())
        return false;
    const CPoint2D centre = rect.Centre();
    const bool scaled = scaleX != 1.0 || scaleY != 1.0;
    for (COutlines* object : m_selection) {
        if (!object)
            continue;
        if (scaled)
            object->Scale(scaleX, scaleY, &centre);
        if (angleDegrees != 0.0)
            object->Rotate(angleDegrees * kRadiansPerDegree, &centre);
        object->CalcWireframeAt(CPoint2D(), kWireframeFinished);
        // A turn carries stitches edited by hand along with the object; sewing them anew would lose the edits.
        if (scaled || object->GetEditingStitches() == 0)
            object->GenerateStitches(kGenerateAll);
    }
    if (step)
        Commit(std::move(step), HintObjectsChanged, commandId);
    else
        UpdateViews(nullptr, HintObjectsChanged);
    return true;
}

} // namespace corvantia
