/*
 * Checks how the group filter of the properties panel is derived from a selection.
 * GroupFilterEntries turns the selection's groups and kinds into a list of entries,
 * ChooseGroupFilterEntry picks an index in that list for the current group, and StyleGroupOf finds
 * the group whose defaults apply. All are tested as plain functions, without widgets.
 */
#include "app/panels/PropertyGroupFilter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace corvantia {
namespace {

// Reduces entries to their visible texts, so that order and indentation can be compared in one
// step.
std::vector<std::string> Texts(const std::vector<GroupFilterEntry>& entries)
{
    std::vector<std::string> texts;
    for (const GroupFilterEntry& entry : entries)
        texts.push_back(entry.text);
    return texts;
}

TEST(PropertyGroupFilter, EntriesFollowTheGroupsAndKindsOfTheSelection)
{
    struct Case {
        const char* what;
        SelectionGroups selection;
        std::vector<std::string> texts;
    };
    // Sub-entries need two stitch types within a kind, and All Elements needs two kinds. The order
    // is fixed by the filter, not by the selection: Walk.Bean is given first, yet Normal is listed
    // before Bean.
    const Case cases[] = {
        {"two fills of two stitch types are one kind", {{"Fill", "Fill.Satin", "Fill.Tackle"}, {"Fill"}},
            {"Multi-Stitch Line Element", "   Satin", "   Tackle"}},
        {"one stitch type offers no sub-entries", {{"Fill", "Fill.Satin"}, {"Fill"}}, {"Multi-Stitch Line Element"}},
        {"a walk and a fill are two kinds", {{"Fill", "Fill.Fill", "Walk", "Walk.Normal"}, {"Fill", "Walk"}},
            {"All Elements", "Multi-Stitch Line Element", "Walk"}},
        {"two walk types", {{"Walk", "Walk.Bean", "Walk.Normal"}, {"Walk"}}, {"Walk", "   Normal", "   Bean"}},
        {"groups of their own", {{"Singleline", "Applique", "Vector"}, {"Singleline", "Applique", "Vector"}},
            {"All Elements", "Single Line", "Applique", "Vector"}},
        {"a fill block without a stitch type is not offered", {{"Fill"}, {"Fill"}}, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Texts(GroupFilterEntries(c.selection, false)), c.texts) << c.what;
    EXPECT_EQ(GroupFilterEntries({}, true).size(), 23u) << "the project defaults offer every entry";
}

TEST(PropertyGroupFilter, TheCurrentGroupChoosesItsEntryOrTheLastThatContainsIt)
{
    // Walk has one stitch type and so gets no sub-entry, which puts Tackle at index 3 and Walk at
    // index 4.
    const std::vector<GroupFilterEntry> entries
        = GroupFilterEntries({{"Fill", "Fill.Satin", "Fill.Tackle", "Walk", "Walk.Normal"}, {"Fill", "Walk"}}, false);
    ASSERT_EQ(Texts(entries),
        (std::vector<std::string>{"All Elements", "Multi-Stitch Line Element", "   Satin", "   Tackle", "Walk"}));
    EXPECT_EQ(ChooseGroupFilterEntry(entries, "Fill.Tackle"), 3);
    EXPECT_EQ(ChooseGroupFilterEntry(entries, "Fill.Sequin"), 1) << "an absent stitch type falls back to its block";
    EXPECT_EQ(ChooseGroupFilterEntry(entries, "Lettering"), 0) << "every group lies within All Elements";
    // With no entries there is nothing to choose, and the result is -1 instead of an index.
    EXPECT_EQ(ChooseGroupFilterEntry({}, "Walk"), -1);
}

TEST(PropertyGroupFilter, FillAndWalkDefaultsComeFromTheLastStitchTypeOfTheSelection)
{
    // The set is sorted, so Fill.Tackle comes after Fill.Satin and is the last one found for Fill.
    // Walk has no dotted group here and is returned as it is, as are a dotted name and an empty
    // one.
    const std::set<std::string> groups{"Fill", "Fill.Satin", "Fill.Tackle", "Walk"};
    EXPECT_EQ(StyleGroupOf("Fill", groups), "Fill.Tackle");
    EXPECT_EQ(StyleGroupOf("Walk", groups), "Walk");
    EXPECT_EQ(StyleGroupOf("Fill.Satin", groups), "Fill.Satin");
    EXPECT_EQ(StyleGroupOf("", groups), "");
}

} // namespace
} // namespace corvantia
