#include "document/Oru4Doc.h"

#include "document/Undo.h"
#include "document/UpdateHints.h"
#include "objects/core/ObjectTypes.h"
#include "objects/core/design/Design.h"
#include "objects/editing/SelGroups.h"
#include "objects/fills/FillElementsBoolean.h"
#include "objects/fills/OutlineGroup.h"
#include "objects/vectors/VectorBooleans.h"
#include "platform/host/Host.h"
#include "platform/numbers/NumberText.h"
#include "platform/settings/ProfileSections.h"
#include "platform/settings/SettingsProfile.h"

#include <algorithm>

namespace corvantia {

namespace {

constexpr std::string_view kSubtractOverlapKey = "VectorSubOverlap";

bool IsOutlineGroup(const COutlines* object)
{
    return object && object->ObjectType() == ObjectTypeCode::kOutlineGroup;
}

/// The design whose own child list holds the object, searched through nested designs.
CDesign* DirectParent(CDesign& design, const COutlines* object)
{
    if (design.IndexOfChild(object) >= 0)
        return &design;
    for (const auto& child : design.Children())
        if (auto* nested = dynamic_cast<CDesign*>(child.get());
            nested && nested->ObjectType() == ObjectTypeCode::kDesign)
            if (CDesign* found = DirectParent(*nested, object))
                return found;
    return nullptr;
}

/// The selection with the objects inside selected designs taken in their place.
std::vector<COutlines*> Flattened(const std::vector<COutlines*>& selection)
{
    std::vector<COutlines*> flat;
    for (COutlines* object : selection) {
        auto* design = dynamic_cast<CDesign*>(object);
        if (design && object->ObjectType() == ObjectTypeCode::kDesign) {
            for (COutlines* inner : Flattened([&] {
                     std::vector<COutlines*> children;
                     for (const auto& child : design->Children())
                         children.push_back(child.get());
                     return children;
                 }()))
                flat.push_back(inner);
        } else {
            flat.push_back(object);
        }
    }
    return flat;
}

double SubtractOverlap()
{
    const std::string text = CurrentHost().Profile().GetString(ProfileSection::kSettings, kSubtractOverlapKey, "0");
    return ParseNumber(text).value_or(0.0);
}

} // namespace

bool COru4Doc::ReplaceSelectionWith(
    const std::vector<COutlines*>& replaced, std::vector<std::unique_ptr<COutlines>> results)
{
    CDesign* holder = nullptr;
    for (const auto& design : m_project.designs)
        if ((holder = DirectParent(*design, replaced.front())))
            break;
    if (!holder)
        return false;
    int at = holder->IndexOfChild(replaced.front());
    std::vector<COutlines*> placed;
    for (auto& result : results) {
        placed.push_back(result.get());
        holder->InsertChild(at++, std::move(result));
    }
    SelGroups().RemoveObjects(replaced);
    for (COutlines* object : replaced)
        for (const auto& design : m_project.designs)
            if (CDesign* parent = DirectParent(*design, object)) {
                parent->TakeChild(object);
                break;
            }
    m_selection = placed;
    return true;
}

bool COru4Doc::ApplyFillBoolean(CommandBoolean kind, int commandId)
{
    if (m_selection.empty())
        return false;
    std::vector<COutlines*> replaced = m_selection;
    if (!IsOutlineGroup(replaced.front()))
        return ApplyVectorBoolean(kind, commandId);
    if (kind == CommandBoolean::Subtract)
        replaced = Flattened(replaced);
    std::vector<COutlines*> sources = replaced;
    std::vector<std::unique_ptr<COutlines>> results;
    auto step = std::make_unique<CActionOutlines>(*this, ActionMode::Project);
    bool done = false;
    switch (kind) {
    case CommandBoolean::Combine:
        done = CombineFillElements(sources, results, 0.0, 1.0);
        break;
    case CommandBoolean::Subtract:
        done = SubtractFillElements(sources, results, SubtractOverlap());
        break;
    case CommandBoolean::Break:
        done = BreakFillElements(sources, results);
        break;
    }
    if (!done || results.empty() || !ReplaceSelectionWith(replaced, std::move(results)))
        return false;
    Commit(std::move(step), HintReplacedElements, commandId);
    return true;
}

bool COru4Doc::ApplyVectorBoolean(CommandBoolean kind, int commandId)
{
    if (kind == CommandBoolean::Break || !GetOutlineShapeEvaluator())
        return false;
    CDesign* holder = nullptr;
    for (const auto& design : m_project.designs)
        if ((holder = DirectParent(*design, m_selection.front())))
            break;
    if (!holder)
        return false;
    auto step = std::make_unique<CActionOutlines>(*this, ActionMode::Project);
    std::vector<std::unique_ptr<COutlines>> list;
    while (holder->GetChildCount() > 0)
        list.push_back(holder->TakeChild(holder->GetChild(0)));
    std::vector<COutlines*> operands = m_selection;
    // The boolean frees the shapes it replaces, so their group numbers are read while they still exist.
    std::vector<int> groupNumbers;
    for (const COutlines* object : m_selection)
        groupNumbers.push_back(object->GetNameIndex());
    const int done = kind == CommandBoolean::Combine ? CombineVectorElements(list, operands)
                                                     : SubtractVectorElements(list, operands, SubtractOverlap());
    for (auto& object : list)
        holder->AddChild(std::move(object));
    if (!done)
        return false;
    SelGroups().RemoveObjects(m_selection, groupNumbers);
    m_selection = operands;
    Commit(std::move(step), HintReplacedElements, commandId);
    return true;
}

bool COru4Doc::CanApplyBoolean() const
{
    return !m_selection.empty() && (IsOutlineGroup(m_selection.front()) || GetOutlineShapeEvaluator() != nullptr);
}

bool COru4Doc::CanOffsetOutlines() const
{
    return std::any_of(m_selection.begin(), m_selection.end(), IsOutlineGroup);
}

bool COru4Doc::OffsetSelectedOutlines(double distance, int commandId)
{
    if (distance == 0.0 || !CanOffsetOutlines())
        return false;
    auto step = std::make_unique<CActionOutlines>(*this, ActionMode::Project);
    for (COutlines* object : m_selection)
        if (IsOutlineGroup(object))
            static_cast<COutlineGroup*>(object)->OffsetOutlines(distance);
    Commit(std::move(step), HintObjectsChanged, commandId);
    return true;
}

} // namespace corvantia
