/*
 * Works out which property groups a selection supplies and which entries the group filter offers
 * for them. CollectSelectionGroups turns each object into a main group and, for fills and walks, a
 * refinement by stitch type. GroupFilterEntries tests a fixed table against those sets,
 * ChooseGroupFilterEntry finds the entry that keeps the current group, and StyleGroupOf turns a
 * chosen block into a refinement the selection has. Group names are matched by prefix throughout,
 * so "Fill.Satin" belongs to "Fill".
 */
#include "app/panels/PropertyGroupFilter.h"

#include "objects/columns/Column.h"
#include "objects/columns/Singleline.h"
#include "objects/core/ObjectTypes.h"
#include "objects/fills/Applique.h"
#include "objects/fills/OutlineGroup.h"
#include "objects/runs/Manual.h"
#include "objects/runs/Walk.h"
#include "objects/vectors/VectorObject.h"
#include "styles/StyleDefaults.h"

#include <algorithm>

namespace corvantia {

namespace {

constexpr const char* kFillGroup = "Fill";
constexpr const char* kWalkGroup = "Walk";
constexpr const char* kSubEntryIndent = "   ";

/// When an entry is offered.
enum class Shown {
    kSeveralKinds, ///< the selection has more than one kind of object
    kGroup, ///< the selection supplies the entry's group
    kBlock, ///< the selection supplies the group and refines it at least once
    kRefinement, ///< the selection refines the entry's block more than once and supplies the entry's group
};

// The block is read only for kBlock and kRefinement rows and may be null in the others. The key is
// compared for each row outside project mode, so it must be a string even when empty.
struct EntryRow {
    const char* text;
    const char* key;
    Shown shown;
    const char* block;
};

// Table order is display order, and ChooseGroupFilterEntry relies on it too: the empty key comes
// first and each block stands before its refinements. Texts may repeat, as "Decorative" does under
// both blocks; the key tells them apart.
constexpr EntryRow kEntries[] = {
    {"All Elements", "", Shown::kSeveralKinds, nullptr},
    {"Lettering", "Lettering", Shown::kGroup, nullptr},
    {"Single Line", "Singleline", Shown::kGroup, nullptr},
    {"Multi-Stitch Line Element", kFillGroup, Shown::kBlock, kFillGroup},
    {"Satin", "Fill.Satin", Shown::kRefinement, kFillGroup},
    {"Fill", "Fill.Fill", Shown::kRefinement, kFillGroup},
    {"Zigzag", "Fill.ZigZag", Shown::kRefinement, kFillGroup},
    {"E Stitch", "Fill.EStitch", Shown::kRefinement, kFillGroup},
    {"Tackle", "Fill.Tackle", Shown::kRefinement, kFillGroup},
    {"Edge Fill", "Fill.EdgeFill", Shown::kRefinement, kFillGroup},
    {"Decorative", "Fill.Decorative", Shown::kRefinement, kFillGroup},
    {"Sequin", "Fill.Sequin", Shown::kRefinement, kFillGroup},
    {"Walk", kWalkGroup, Shown::kBlock, kWalkGroup},
    {"Normal", "Walk.Normal", Shown::kRefinement, kWalkGroup},
    {"Jump", "Walk.Jump", Shown::kRefinement, kWalkGroup},
    {"Bean", "Walk.Bean", Shown::kRefinement, kWalkGroup},
    {"Decorative", "Walk.Decorative", Shown::kRefinement, kWalkGroup},
    {"Sequin", "Walk.Sequin", Shown::kRefinement, kWalkGroup},
    {"Cross Stitch", "CrossStitch", Shown::kGroup, nullptr},
    {"Applique", "Applique", Shown::kGroup, nullptr},
    {"Expanded", "ExpandedObj", Shown::kGroup, nullptr},
    {"Manual", "Manual", Shown::kGroup, nullptr},
    {"Vector", "Vector", Shown::kGroup, nullptr},
};

bool StartsWith(const std::string& text, const std::string& start)
{
    return text.compare(0, start.size(), start) == 0;
}

/// A group that begins with the block's name and is longer ("Fill.Satin" refines "Fill").
bool Refines(const std::string& group, const std::string& block)
{
    // No dot is required after the block's name, so any longer group starting with "Fill" or
    // "Walk" counts as a refinement.
    return group.size() > block.size() && StartsWith(group, block);
}

int Refinements(const std::set<std::string>& groups, const std::string& block)
{
    return static_cast<int>(
        std::count_if(groups.begin(), groups.end(), [&block](const std::string& g) { return Refines(g, block); }));
}

bool IsShown(const EntryRow& row, const SelectionGroups& selection, bool project)
{
    // Project defaults have no selection to narrow the list, so the whole table is offered.
    if (project)
        return true;
    const bool supplied = selection.groups.contains(row.key);
    switch (row.shown) {
    case Shown::kSeveralKinds:
        return selection.kinds.size() > 1;
    case Shown::kGroup:
        return supplied;
    case Shown::kBlock:
        return supplied && Refinements(selection.groups, row.block) >= 1;
    case Shown::kRefinement:
        // A single refinement would only repeat its block. Satin columns alone supply "Fill" and
        // "Fill.Satin", one refinement, so just the block entry appears; adding zigzag columns
        // makes two, and "Satin" and "Zigzag" appear below it.
        return supplied && Refinements(selection.groups, row.block) > 1;
    }
    return false;
}

/// The refinement of an object's group by its stitch type ("Fill.Satin", "Walk.Bean"), or empty.
std::string TypeGroupOf(const COutlines& object, const std::string& group)
{
    if (group == kFillGroup)
        return object.Style().GetFillTypeGroupName();
    if (group == kWalkGroup)
        return object.Style().GetWalkTypeGroupName();
    return {};
}

} // namespace

std::string ObjectPropertyGroup(const COutlines& object)
{
    // The first matching test decides, and a dynamic_cast also succeeds for derived classes. A
    // class derived from another one tested here therefore needs its test placed earlier.
    if (dynamic_cast<const CSingleline*>(&object))
        return "Singleline";
    if (dynamic_cast<const CColumn*>(&object))
        return kFillGroup;
    if (const auto* group = dynamic_cast<const COutlineGroup*>(&object))
        return group->m_InVectorList ? "Vector" : kFillGroup;
    if (dynamic_cast<const CApplique*>(&object))
        return "Applique";
    if (dynamic_cast<const CVectorObject*>(&object))
        return "Vector";
    if (dynamic_cast<const CWalk*>(&object))
        return kWalkGroup;
    if (dynamic_cast<const CManual*>(&object))
        return "Manual";
    if (object.ObjectType() == ObjectTypeCode::kExpandedStitches)
        return "ExpandedObj";
    return object.StyleGroupName();
}

SelectionGroups CollectSelectionGroups(const std::vector<COutlines*>& selection)
{
    SelectionGroups collected;
    for (const COutlines* object : selection) {
        if (!object)
            continue;
        const std::string group = ObjectPropertyGroup(*object);
        if (group.empty())
            continue;
        // Only the main group counts as a kind. Satin and zigzag columns together are one kind,
        // "Fill", and do not bring up "All Elements".
        collected.kinds.insert(group);
        collected.groups.insert(group);
        if (const std::string typeGroup = TypeGroupOf(*object, group); !typeGroup.empty())
            collected.groups.insert(typeGroup);
    }
    return collected;
}

std::vector<GroupFilterEntry> GroupFilterEntries(const SelectionGroups& selection, bool project)
{
    std::vector<GroupFilterEntry> entries;
    for (const EntryRow& row : kEntries)
        if (IsShown(row, selection, project))
            entries.push_back(
                {row.shown == Shown::kRefinement ? kSubEntryIndent + std::string(row.text) : row.text, row.key});
    return entries;
}

int ChooseGroupFilterEntry(const std::vector<GroupFilterEntry>& entries, const std::string& currentGroup)
{
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (entries[i].key == currentGroup)
            return static_cast<int>(i);
    // With no exact match, the last entry whose key begins the current group wins. For
    // "Fill.Satin" with entries "" and "Fill", index 0 matches first because the empty key begins
    // everything, then index 1 replaces it. The result stays -1 if nothing matches.
    int chosen = -1;
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (StartsWith(currentGroup, entries[i].key))
            chosen = static_cast<int>(i);
    return chosen;
}

std::string StyleGroupOf(const std::string& group, const std::set<std::string>& selectionGroups)
{
    std::string found = group;
    // Only the two blocks are narrowed; other groups come back unchanged, as does a block without
    // refinements. The set is sorted and the loop runs to its end, so among several refinements
    // the alphabetically last is returned: "Fill.Fill" and "Fill.Satin" give "Fill.Satin".
    if (group == kFillGroup || group == kWalkGroup)
        for (const std::string& candidate : selectionGroups)
            if (Refines(candidate, group))
                found = candidate;
    return found;
}

} // namespace corvantia
