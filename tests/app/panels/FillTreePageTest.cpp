/*
 * Asks four fill tree pages for their combo entries, each through keys carrying that page's
 * prefix, and expects the same lists from all of them. One style file is written to the
 * top-stitching folder before the pages are built, so the partition key has a single entry to
 * find.
 */
#include "app/panels/FillTreePage.h"

#include "app/AppTesting.h"
#include "app/dialogs/FillTypePreviewDlg.h"
#include "app/panels/TreePageVariants.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

namespace corvantia::testing {
namespace {

TEST(FillTreePage, ThePartsOfAnAppliqueListStylesAndPatternsUnderTheirOwnKeys)
{
    TestHome home;
    TestApplication();
    std::filesystem::create_directories(TopStitchingStyleFolder());
    std::ofstream(TopStitchingStylePath("Satin Border")) << "<Style/>";

    struct Case {
        std::unique_ptr<CFillTreeProp> page;
        std::string prefix;
    };
    Case cases[] = {{std::make_unique<CFillTreeProp>(), ""},
        {std::make_unique<CAppliqueTackdownFillTreeProp>(), "applique.tackdown."},
        {std::make_unique<CAppliqueCoverFillTreeProp>(), "applique.cover."},
        {std::make_unique<CAutoBordersFillTreeProp>(), "autoborders."}};
    for (Case& c : cases) {
        std::vector<std::string> names;
        std::vector<int> values;
        // The shared key follows the prefix, so the cover page is asked for "applique.cover." plus
        // kPartitionPatternKey. The sole style comes back with value 1.
        EXPECT_EQ(c.page->GetComboItems(c.prefix + CFillTreeProp::kPartitionPatternKey, names, values), 1);
        EXPECT_EQ(names, std::vector<std::string>{"Satin Border"}) << c.prefix;
        EXPECT_EQ(values, std::vector<int>{1});
        names.clear();
        values.clear();
        EXPECT_EQ(c.page->GetComboItems(c.prefix + CFillTreeProp::kPatternFillKey, names, values), 1);
        // Calling front() on an empty vector is undefined, so an empty list has to end the test
        // here.
        ASSERT_FALSE(names.empty()) << c.prefix;
        EXPECT_EQ(names.front(), "*None");
        EXPECT_EQ(values.front(), 0);
        EXPECT_NE(LastPathPart(c.page->TreePath()).find("Top Stitching"), std::string::npos)
            << "the page is named after the fill page: " << c.page->TreePath();
    }
}

} // namespace
} // namespace corvantia::testing
