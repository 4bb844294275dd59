#include "document/Oru4Doc.h"

#include "document/PictureTracing.h"
#include "document/TemplateOutlineCommand.h"
#include "document/Undo.h"
#include "document/UpdateHints.h"
#include "geometry/points/Point2D.h"
#include "interpreter/interface/OIInterface.h"
#include "objects/core/design/Design.h"
#include "objects/fills/OutlineGroup.h"
#include "objects/interpret/ControlPointObjects.h"
#include "objects/vectors/CurveSmoothing.h"
#include "objects/vectors/OutlineOffset.h"
#include "objects/vectors/VectorContours.h"
#include "objects/vectors/VectorFill.h"
#include "platform/host/Prompts.h"
#include "stitches/expanded/ExpandedPoint.h"

#include <cmath>
#include <set>

namespace corvantia {

namespace {

constexpr int kWireframeFinished = 4;
/// Points closer than this are one point of the hull.
constexpr double kSamePoint = 0.00001;
/// The kind every point of an offset template takes: a curve point.
constexpr short kCurvePoint = 2;
constexpr int kTemplateSmoothing = 85;
/// The hull point flags the interpreter is given.
constexpr int kHullPointKind = 2;

/// Feeds the needle points of every stitch (function code 0) of a design's objects to the interpreter.
void AddStitchPoints(interpreter::COIInterface& oi, const CDesign& design, int& count)
{
    for (const auto& child : design.Children()) {
        int first = 1;
        for (const CExpandedPoint& stitch : child->Stitches()) {
            if (stitch.GetFunctionCode() != 0)
                continue;
            const IntPoint at = stitch.GetPoint();
            oi.AddComplexSatinPoint(at.x, at.y, kHullPointKind, first, 0, 1, 0, 0, 0, 0, nullptr, nullptr);
            first = 0;
            ++count;
        }
    }
}

/// The template's outline points: the outer contour of a vector fill, or the main points of a group's first
/// outline.
DigitizePtArray OutlineOf(COutlines& object)
{
    DigitizePtArray points;
    const auto add = [&points](const CPoint2D& at, int kind) {
        if (points.empty() || points.back().GetPoint().Distance(at) >= kSamePoint)
            points.emplace_back(at, kind);
    };
    if (auto* fill = dynamic_cast<CVectorFill*>(&object)) {
        const std::vector<Contour> contours = ObjectContours(*fill);
        if (!contours.empty())
            for (const ContourPoint& point : contours.front())
                add(point.position, point.kind);
    } else if (auto* group = dynamic_cast<COutlineGroup*>(&object); group && group->GetChildCount() > 0) {
        for (const DigitizePoint* point : group->GetChild(0)->MainPoints())
            add(point->GetPoint(), point->GetType());
    }
    return points;
}

/// Gives the template the outline: a vector fill as its one contour, a group as its first outline.
void SetOutline(COutlines& object, const DigitizePtArray& points)
{
    if (auto* fill = dynamic_cast<CVectorFill*>(&object)) {
        Contour contour;
        for (const DigitizePt& point : points)
            contour.push_back({point.GetPoint(), kCurvePoint});
        // A contour leads back to its first point without repeating it.
        if (contour.size() > 1 && contour.back().position.Distance(contour.front().position) < kSamePoint)
            contour.pop_back();
        fill->SetContours({contour});
    } else if (auto* group = dynamic_cast<COutlineGroup*>(&object); group && group->GetChildCount() > 0) {
        DigitizePointList& list = group->GetChild(0)->MainPoints();
        list.clear();
        for (const DigitizePt& point : points)
            list.Append(point.GetPoint(), kCurvePoint);
    }
}

/// Moves the outline out by the offset, as a closed run of curve points, and smooths it.
void OffsetTemplate(COutlines& object, DigitizePtArray points, double offset)
{
    // The offset takes the outline closed, ending on its first point.
    if (points.back().GetPoint().Distance(points.front().GetPoint()) >= kSamePoint)
        points.emplace_back(points.front().GetPoint(), points.back().GetKind());
    else
        points.back() = DigitizePt(points.front().GetPoint(), points.back().GetKind());
    // Our offset grows an area for a positive distance, whichever way the hull runs.
    OffsetOutline(offset, points, true);
    if (points.empty())
        return;
    SetOutline(object, points);
    object.CalcWireframeAt({}, kWireframeFinished);
    if (auto* vector = dynamic_cast<CVectorObject*>(&object)) {
        SmoothVectorOutline(*vector, *vector, kTemplateSmoothing);
        object.CalcWireframeAt({}, kWireframeFinished);
    }
}

} // namespace

COutlines* GenerateTemplateOutline(COru4Doc& document, double offset, bool vectorFill)
{
    const WaitCursor wait;
    interpreter::COIInterface oi;
    int count = 0;
    if (CDesign* current = document.GetCurrentDesign())
        AddStitchPoints(oi, *current, count);
    else
        for (const auto& design : document.Designs())
            AddStitchPoints(oi, *design, count);
    if (count <= 2)
        return nullptr;

    std::vector<ControlPointGroup> groups;
    std::vector<ControlPointBounds> bounds;
    ControlPointOptions options;
    options.defaults = &document.GetNewObjectDefaults();
    options.vectorOrigin = true;
    options.vectorFill = vectorFill;
    BuildObjectsFromControlPoints(groups, options, oi.GetConvexHull(), bounds, nullptr);

    CDesign* target = document.GetCurrentDesign();
    if (!target)
        target = document.GetDesign(document.GetDesignCount() - 1);
    if (!target)
        return nullptr;
    COutlines* last = nullptr;
    for (ControlPointGroup& group : groups)
        for (std::unique_ptr<COutlines>& object : group) {
            object->GenerateStitches(1);
            if (auto* fill = dynamic_cast<CVectorFill*>(object.get())) {
                fill->SetFillColor(CVectorObject::kNoColor);
                fill->SetLineColor(0);
            }
            DigitizePtArray points = OutlineOf(*object);
            if (offset != 0.0 && !points.empty()) {
                OffsetTemplate(*object, std::move(points), offset);
                points = OutlineOf(*object);
            }
            if (points.size() > 3) {
                object->CalcWireframeAt({}, kWireframeFinished);
                last = object.get();
                target->AddChild(std::move(object));
            }
        }
    return last;
}

namespace {

bool IsTemplate(const COutlines& object)
{
    const auto* fill = dynamic_cast<const CVectorFill*>(&object);
    return fill && fill->IsTemplateOutline();
}

std::set<const COutlines*> TopLevelObjects(const COru4Doc& document)
{
    std::set<const COutlines*> objects;
    for (const auto& design : document.Designs())
        for (const auto& child : design->Children())
            objects.insert(child.get());
    return objects;
}

int RemoveTemplates(COru4Doc& document)
{
    int removed = 0;
    for (const auto& design : document.Designs()) {
        std::vector<const COutlines*> templates;
        for (const auto& child : design->Children())
            if (IsTemplate(*child))
                templates.push_back(child.get());
        for (const COutlines* outline : templates)
            design->TakeChild(outline);
        removed += static_cast<int>(templates.size());
    }
    return removed;
}

int MakeTemplates(COru4Doc& document, const TemplateOutlineRequest& request)
{
    const std::set<const COutlines*> before = TopLevelObjects(document);
    if (!GenerateTemplateOutline(document, request.offset, true))
        return 0;
    int made = 0;
    for (const auto& design : document.Designs())
        for (const auto& child : design->Children())
            if (auto* fill = dynamic_cast<CVectorFill*>(child.get()); fill && !before.contains(fill)) {
                fill->MakeTemplateOutline(request.bean, request.stitchLength, nullptr);
                fill->GenerateStitches(1);
                ++made;
            }
    return made;
}

} // namespace

bool HasTemplateOutlines(const COru4Doc& document)
{
    for (const auto& design : document.Designs())
        for (const auto& child : design->Children())
            if (IsTemplate(*child))
                return true;
    return false;
}

int RunTemplateOutlineCommand(COru4Doc& document, const TemplateOutlineRequest& request)
{
    document.ClearSelection(true);
    document.BeginUndoAction(ActionMode::Project);
    const int changed = request.remove ? RemoveTemplates(document) : MakeTemplates(document, request);
    document.EndUndoAction(changed == 0, TemplateOutlineRequest::kCommand, HintDesignChanged);
    return changed;
}

} // namespace corvantia
