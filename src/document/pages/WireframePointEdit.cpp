/*
 * Reads the selected wireframe point into plain numbers and writes the edited numbers back.
 * `FromPageContext` fills the edit from the shared page context, and `Apply` goes to that context
 * again for the document and the objects of the undo step. The edit holds bare pointers to the
 * object and the point, so both must still exist when it is applied. Positions are relative to the
 * truncated design origin in both directions.
 */
#include "document/pages/WireframePointEdit.h"

#include "document/Oru4Doc.h"
#include "document/Undo.h"
#include "document/UpdateHints.h"
#include "document/pages/PageContext.h"
#include "objects/core/ObjectTypes.h"
#include "objects/core/Outlines.h"
#include "stitches/points/DigitizePoint.h"
#include "stitches/points/DigitizePointList.h"
#include "stitches/points/PointKinds.h"

#include <cmath>
#include <memory>

namespace corvantia {

namespace {

/// The end mark kind the object places itself with again.
constexpr int kRecalculate = 4;

bool IsTwoSidedColumn(int type)
{
    return type == ObjectTypeCode::kColumnMatched || type == ObjectTypeCode::kColumnFree;
}

/// Whether the user may switch the point between straight and curve.
bool KindIsEditable(COutlines& object, DigitizePoint& point)
{
    const int kind = point.GetType();
    const bool smoothCurves = object.m_bSmoothCurves != 0;
    const bool bendable = kind == PointKind::Corner || kind == PointKind::Curve || kind == PointKind::SmoothBezier
        || kind == PointKind::CuspBezier
        || (smoothCurves && (kind == PointKind::OutlineStart || kind == PointKind::OutlineStartB));
    if (!bendable)
        return false;
    // The point where a list starts has no bend: the rails of a two-sided column, the outline of the others.
    const DigitizePointList* list = object.FindPointList(&point);
    // A point found in no list counts as one that does not start a list, so it stays editable.
    if (!list || list->front() != &point)
        return true;
    const int type = object.ObjectType();
    if (IsTwoSidedColumn(type))
        return list == &object.m_mainPoints;
    // Only the first point of the main list is fixed here; lettering is exempt even from that.
    return type == ObjectTypeCode::kLettering || list != &object.m_mainPoints;
}

// The object's curve mode picks the curve kind. Going straight, a smooth Bezier point becomes a
// cusp, and an outline start keeps its kind so that the outline still has its start.
int NewKind(const COutlines& object, int oldKind, int choice)
{
    if (choice == WireframePointEdit::kCurve)
        return object.m_bSmoothCurves != 0 ? PointKind::SmoothBezier : PointKind::Curve;
    if (oldKind == PointKind::SmoothBezier)
        return PointKind::CuspBezier;
    return oldKind == PointKind::OutlineStart ? oldKind : PointKind::Corner;
}

} // namespace

WireframePointEdit WireframePointEdit::FromPageContext()
{
    WireframePointEdit edit;
    const CPageContext& context = PageContext();
    // The edit returned here has no object or point, which makes `Apply` return false.
    if (context.mode != PageMode::kSelectionByPage || context.objects.empty() || !context.selectedPoint
        || !context.document)
        return edit;
    double originX = 0;
    double originY = 0;
    double stepX = 0;
    double stepY = 0;
    bool snap = false;
    context.document->GetOriginInfo(originX, originY, stepX, stepY, snap);
    edit.origin = CPoint2D(std::trunc(originX), std::trunc(originY));
    edit.object = context.objects.front();
    edit.point = context.selectedPoint;
    const CPoint2D at = edit.point->GetPoint();
    // Halves round up: a point at 12.5 with origin 10 shows as 3, and applying it unchanged puts
    // it at 13.
    edit.x = static_cast<int>(std::floor(at.x + 0.5 - edit.origin.x));
    edit.y = static_cast<int>(std::floor(at.y + 0.5 - edit.origin.y));
    const int kind = edit.point->GetType();
    if (!KindIsEditable(*edit.object, *edit.point))
        edit.kind = kFixedKind;
    else
        edit.kind = kind == PointKind::Curve || kind == PointKind::SmoothBezier ? kCurve : kStraight;
    return edit;
}

bool WireframePointEdit::Apply() const
{
    CPageContext& context = PageContext();
    if (!object || !point || !context.document)
        return false;
    COru4Doc& document = *context.document;
    // The step is built while the objects are still unchanged, and it is handed over only once the
    // edit is done. A refusal below drops it without a commit.
    auto step
        = std::make_unique<CActionOutlines>(document, PageMode::kSelection, PageRootDesign(document), &context.objects);
    // Every object of the context must allow the change, though only one is edited, because the
    // undo step covers them all.
    for (COutlines* each : context.objects)
        if (each && !each->HasEditableOutline(false))
            return false;
    point->SetPoint(CPoint2D(x + origin.x, y + origin.y));
    if (kind != kFixedKind)
        point->SetType(static_cast<short>(NewKind(*object, point->GetType(), kind)));
    // The wireframe is placed from the new point before the stitches are generated from it.
    object->CalcWireframeAt(CPoint2D(0, 0), kRecalculate);
    object->GenerateStitches(1);
    document.Commit(std::move(step), HintObjectsChanged, 0);
    return true;
}

} // namespace corvantia
