#include "document/pages/PositionChange.h"

#include "document/Oru4Doc.h"
#include "document/Undo.h"
#include "document/UpdateHints.h"
#include "document/pages/PageContext.h"
#include "geometry/points/Rect2D.h"
#include "objects/core/design/Design.h"
#include "objects/editing/EditTexts.h"
#include "platform/host/Host.h"
#include "platform/host/Prompts.h"
#include "platform/text/StringTable.h"
#include "platform/units/Measurements.h"

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

namespace corvantia {

namespace {

/// "Position"
constexpr int kPositionUndoText = 33432;
constexpr int kFirstMirroredOrientation = 4;
constexpr int kWireframeFinished = 4;
constexpr int kGenerateAll = 1;

/// The objects that a locked one among would stop the change.
std::vector<COutlines*> ObjectsToUnlock(COru4Doc& document)
{
    if (!document.IsProjectSelected())
        return document.Selection();
    std::vector<COutlines*> all;
    for (const auto& design : document.Designs())
        for (const auto& child : design->Children())
            all.push_back(child.get());
    return all;
}

/// Whether the orientation only mirrors, across the vertical line or, with a half turn, the horizontal one.
bool MirrorsAcrossAnAxis(int orientation)
{
    return OrientationMirrors(orientation) && orientation % 2 == 0;
}

/// The one point that the whole change turns and mirrors the objects about: the whole point at the middle of their
/// rectangle. A mirror across an axis goes about the middle itself, a whole or half point: it still maps whole
/// points to whole points, lays the rectangle onto itself, and a second one gives the objects back where they were,
/// where a middle rounded to a whole point would move them a point aside each time.
CPoint2D TransformCentre(const CRect2D& rect, int orientation)
{
    const CPoint2D middle((rect.left + rect.right) / 2.0, (rect.top + rect.bottom) / 2.0);
    if (MirrorsAcrossAnAxis(orientation))
        return middle;
    return {std::trunc(middle.x), std::trunc(middle.y)};
}

void Transform(
    COutlines& object, const PositionChange& change, const CPoint2D& centre, double turn, double dx, double dy)
{
    if (OrientationMirrors(change.orientation))
        object.MirrorAt(centre.x);
    if (turn != 0.0)
        object.Rotate(turn, &centre);
    if (dx != 0.0 || dy != 0.0)
        object.Move(dx, dy);
    if (!object.HasArchiveContext()) {
        object.CalcWireframeAt(CPoint2D(), kWireframeFinished);
        object.GenerateStitches(kGenerateAll);
    }
}

} // namespace

bool UnlockPageObjectsWithConsent(COru4Doc& document)
{
    std::vector<COutlines*> objects = ObjectsToUnlock(document);
    const auto locked = [](const COutlines* object) { return object && object->m_bLocked; };
    if (std::none_of(objects.begin(), objects.end(), locked))
        return true;
    const PromptMessage question{
        LookupText(EditText::kLockedQuestion), PromptButtons::OkCancel, PromptIcon::Warning, 0, {}};
    if (CurrentPrompts().Ask(question) != PromptAnswer::Ok)
        return false;
    for (COutlines* object : objects)
        if (object)
            object->m_bLocked = 0;
    return true;
}

bool OrientationMirrors(int orientation)
{
    return orientation >= kFirstMirroredOrientation;
}

double OrientationTurn(int orientation)
{
    const int quarters = orientation % kFirstMirroredOrientation;
    const double sign = OrientationMirrors(orientation) ? 1.0 : -1.0;
    return sign * quarters * std::numbers::pi / 2.0;
}

PositionResult ApplyPositionChange(const PositionChange& change)
{
    CPageContext& context = PageContext();
    if (!context.document)
        return PositionResult::NothingToMove;
    COru4Doc& document = *context.document;
    if (!UnlockPageObjectsWithConsent(document))
        return PositionResult::Cancelled;
    const CMeasurements& units = CurrentHost().Units();
    const double dx = std::trunc(units.ToPoints(PV_DESIGN_SIZE, change.offsetX));
    const double dy = std::trunc(units.ToPoints(PV_DESIGN_SIZE, change.offsetY));
    CRect2D rect;
    if (!GetPageContextRect(rect))
        return PositionResult::NothingToMove;
    const CPoint2D centre = TransformCentre(rect, change.orientation);
    const double turn = -change.rotation * std::numbers::pi / 180.0 + OrientationTurn(change.orientation);

    std::unique_ptr<CActionOutlines> step;
    if (context.mode == PageMode::kAllDesigns) {
        step = std::make_unique<CActionOutlines>(document, ActionMode::Project);
        for (const auto& design : document.Designs())
            for (const auto& child : design->Children())
                Transform(*child, change, centre, turn, dx, dy);
    } else {
        step = std::make_unique<CActionOutlines>(document, context.mode, PageRootDesign(document), &context.objects);
        for (COutlines* object : context.objects)
            if (object)
                Transform(*object, change, centre, turn, dx, dy);
    }
    document.Commit(std::move(step), HintObjectsChanged, kPositionUndoText);
    return PositionResult::Applied;
}

} // namespace corvantia
