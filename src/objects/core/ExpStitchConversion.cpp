#include "generator/recognizer/ExpandedStitchExports.h"
#include "interpreter/interface/OIOutput.h"
#include "objects/core/ExpStitch.h"
#include "objects/core/ObjectTypes.h"
#include "objects/core/StitchFunctions.h"
#include "objects/interpret/ControlPointObjects.h"
#include "stitches/wireframe/OutputNode.h"

#include <algorithm>

namespace corvantia {

namespace {

/// The recogniser's records as a list that the object builder plays; the recogniser's own list is freed.
interpreter::OIOutputStruct* ToBuilderList(OIOutputStruct* recognised)
{
    interpreter::OIOutputStruct* head = nullptr;
    interpreter::OIOutputStruct* tail = nullptr;
    for (const OIOutputStruct* node = recognised; node; node = node->next) {
        tail = interpreter::AppendOutputNode(tail, node->x, node->y, node->kind);
        if (!head)
            head = tail;
    }
    FreeOutputList(recognised);
    return head;
}

/// Records the recogniser reads; it passes over every other function, which would be lost with the stitches.
bool IsNeedleOrJump(const CExpandedPoint& stitch)
{
    const int function = stitch.GetFunctionCode() & 0xFF;
    return function == ExpandedFunction::Stitch || function == StitchFunction::Jump;
}

bool IsManual(const COutlines& object)
{
    return object.ObjectType() == ObjectTypeCode::kManual;
}

/// Lays the object's points out again and stitches them.
void Recalculate(COutlines& object)
{
    object.CalcWireframeAt({}, 4);
    object.GenerateStitches(1);
}

/// Joins each run of manual-stitch objects into its first one, which sews the points of all of them in turn.
void JoinManualRuns(std::vector<std::unique_ptr<COutlines>>& objects)
{
    for (std::size_t i = 0; i + 1 < objects.size();) {
        if (!IsManual(*objects[i]) || !IsManual(*objects[i + 1])) {
            ++i;
            continue;
        }
        DigitizePointList& into = objects[i]->MainPoints();
        for (const DigitizePoint* point : objects[i + 1]->MainPoints())
            into.Append(point->GetPoint(), point->GetType());
        objects.erase(objects.begin() + static_cast<std::ptrdiff_t>(i + 1));
        Recalculate(*objects[i]);
    }
}

} // namespace

std::vector<std::unique_ptr<COutlines>> CExpStitch::ConvertToWireframe(const CPrjDefaults* defaults) const
{
    if (!std::all_of(m_stitches.begin(), m_stitches.end(), IsNeedleOrJump))
        return {};
    std::vector<ControlPointGroup> groups;
    std::vector<ControlPointBounds> bounds;
    ControlPointOptions options;
    options.defaults = defaults;
    BuildObjectsFromControlPoints(
        groups, options, ToBuilderList(corvantia::ConvertExpandedToWireframe(&m_stitches)), bounds, nullptr);

    std::vector<std::unique_ptr<COutlines>> objects;
    for (ControlPointGroup& group : groups)
        for (std::unique_ptr<COutlines>& object : group)
            objects.push_back(std::move(object));
    const CColorInfo colour = GetColorInfoCopy();
    for (const std::unique_ptr<COutlines>& object : objects)
        object->SetColorInfo(&colour, -1);
    JoinManualRuns(objects);
    for (const std::unique_ptr<COutlines>& object : objects)
        Recalculate(*object);
    return objects;
}

} // namespace corvantia
