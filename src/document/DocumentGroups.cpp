/*
 * Grouping rests on two records that must agree: the group number each object carries, negative
 * when it is in no group, and the member lists kept in the project's group table. SelGroups() is
 * the way to that table here and prunes stale members on each call. Grouping and ungrouping change
 * both records inside one undo action, while selecting a group changes the selection and, for a
 * number without a list, clears that leftover number.
 */
#include "document/Oru4Doc.h"

#include "document/Undo.h"
#include "document/UpdateHints.h"
#include "objects/core/design/Design.h"
#include "objects/editing/SelGroups.h"

#include <algorithm>

namespace corvantia {

namespace {

/// The objects that can be selected and grouped: the children of the top-level designs.
OutlineList SelectableObjects(const std::vector<std::unique_ptr<CDesign>>& designs)
{
    OutlineList objects;
    for (const auto& design : designs)
        for (const auto& child : design->Children())
            objects.push_back(child.get());
    return objects;
}

bool Contains(const OutlineList& list, const COutlines* object)
{
    return std::find(list.begin(), list.end(), object) != list.end();
}

} // namespace

CSelGroups& COru4Doc::SelGroups()
{
    CSelGroups& groups = *m_project.selGroups;
    // The lists hold bare pointers, so members that have left the designs are dropped before a
    // caller can follow one.
    groups.DropMissingMembers(SelectableObjects(m_project.designs));
    return groups;
}

void COru4Doc::AttachRestoredToGroups()
{
    SelGroups().AttachObjects(SelectableObjects(m_project.designs));
}

bool COru4Doc::CanUngroupSelection() const
{
    return std::any_of(
        m_selection.begin(), m_selection.end(), [](const COutlines* object) { return object->GetNameIndex() >= 0; });
}

int COru4Doc::GroupSelection()
{
    if (!CanGroupSelection())
        return CSelGroups::NoGroup;
    CSelGroups& groups = SelGroups();
    BeginUndoAction(ActionMode::Objects);
    const int number = groups.GroupObjects(m_selection);
    EndUndoAction(number < 0, GroupCommand, HintDesignChanged);
    return number;
}

int COru4Doc::UngroupSelection()
{
    if (!CanUngroupSelection())
        return 0;
    // The table is fetched, and so pruned, before the undo action begins.
    CSelGroups& groups = SelGroups();
    std::vector<int> numbers;
    // Collects each group number once: a selection numbered 2, 2, -1, 5 gives 2 and 5.
    for (const COutlines* object : m_selection)
        if (const int number = object->GetNameIndex();
            number >= 0 && std::find(numbers.begin(), numbers.end(), number) == numbers.end())
            numbers.push_back(number);
    // The members may lie in designs that hold no selected object, so the whole project is recorded.
    BeginUndoAction(ActionMode::Project);
    for (int number : numbers)
        groups.DeleteGroup(number);
    int cleared = 0;
    // Walks all selectable objects, since group members outside the selection must lose their
    // number too; the returned count can therefore exceed the selection's size.
    for (COutlines* object : SelectableObjects(m_project.designs))
        if (std::find(numbers.begin(), numbers.end(), object->GetNameIndex()) != numbers.end()) {
            object->SetNameIndex(CSelGroups::NoGroup);
            ++cleared;
        }
    EndUndoAction(false, UngroupCommand, HintDesignChanged);
    return cleared;
}

int COru4Doc::SelectGroup(int number)
{
    // A negative number marks ungrouped objects, so matching on it would select them as if they
    // formed a group.
    if (number < 0)
        return 0;
    ClearSelection();
    for (COutlines* object : SelectableObjects(m_project.designs))
        if (object->GetNameIndex() == number && !Contains(m_selection, object))
            m_selection.push_back(object);
    UpdateViews(nullptr, HintDesignChanged);
    return static_cast<int>(m_selection.size());
}

int COru4Doc::SelectGroupOf(COutlines* object)
{
    if (!object)
        return 0;
    int added = 0;
    const auto add = [this, &added](COutlines* member) {
        if (!Contains(m_selection, member)) {
            m_selection.push_back(member);
            ++added;
        }
    };
    // The object itself goes in first, so an ungrouped one is still selected; the result counts
    // only objects that were not selected before.
    add(object);
    if (object->GetNameIndex() < 0)
        return added;
    CSelGroups& groups = SelGroups();
    const OutlineList* members = groups.FindList(object->GetNameIndex());
    if (!members) {
        // A number left behind by a dissolved group: the object counts as ungrouped and loses it.
        groups.RemoveObject(object);
        return added;
    }
    for (COutlines* member : OutlineList(*members))
        add(member);
    return added;
}

} // namespace corvantia
