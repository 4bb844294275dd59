#pragma once

#include <set>
#include <string>
#include <vector>

namespace corvantia {

class COutlines;

/// One entry of the object sheet's group filter: its text and the property group it stands for ("" for every
/// element).
struct GroupFilterEntry {
    std::string text;
    std::string key;
};

/// The property groups a selection supplies ("Fill", "Fill.Satin", "Walk.Bean", ...) and the kinds of its objects
/// ("Fill", "Walk", "Singleline", ...).
struct SelectionGroups {
    std::set<std::string> groups;
    std::set<std::string> kinds;
};

/// The property group through which an object's parameters are edited.
std::string ObjectPropertyGroup(const COutlines& object);
SelectionGroups CollectSelectionGroups(const std::vector<COutlines*>& selection);

/// The entries the filter offers for a selection, in their fixed order; with `project` every entry.
std::vector<GroupFilterEntry> GroupFilterEntries(const SelectionGroups& selection, bool project);

/// Which entry a document's current group chooses: the entry of that group, else the last entry whose group is a
/// prefix of it; -1 when none is.
int ChooseGroupFilterEntry(const std::vector<GroupFilterEntry>& entries, const std::string& currentGroup);

/// The group of the project defaults that holds the defaults of a filter group: "Fill" and "Walk" become the
/// last group of the selection that refines them ("Fill.Tackle"); empty for none.
std::string StyleGroupOf(const std::string& group, const std::set<std::string>& selectionGroups);

} // namespace corvantia
