/*
 * Tests a bar of tabbed pages without the rest of the program: hiding and showing pages, choosing
 * the tab that follows a hidden one, and storing the state in a settings profile. Pages keep their
 * index while hidden, but tabs are counted among the visible ones only, so the two numbers drift
 * apart once a page is hidden.
 */
#include "AppTesting.h"

#include "app/bars/SizingTabCtrlBar.h"
#include "platform/settings/SettingsProfile.h"

#include <QLabel>
#include <QPixmap>

#include <gtest/gtest.h>

namespace corvantia {
namespace {

/// A bar with the pages "Project", "Stitches" and "Navigator".
std::unique_ptr<CSizingTabCtrlBar> ThreePageBar()
{
    // Qt needs its application object before the first widget is made.
    testing::TestApplication();
    auto bar = std::make_unique<CSizingTabCtrlBar>("Project", 101, nullptr);
    QPixmap square(16, 15);
    square.fill(Qt::blue);
    // Two pictures make 0 and 1 the valid image indexes, so -1 and 2 just miss on either side.
    bar->SetImages({QIcon(square), QIcon()});
    for (const char* title : {"Project", "Stitches", "Navigator"})
        EXPECT_TRUE(bar->AddPage(title, 0, new QLabel(title)));
    // An image index outside the bar's pictures is refused.
    for (const int image : {-1, 2})
        EXPECT_FALSE(bar->AddPage("Broken", image, new QLabel("x")));
    return bar;
}

TEST(TabbedBar, TheFirstTabStaysAndAHiddenCurrentTabHandsOver)
{
    auto bar = ThreePageBar();
    EXPECT_EQ(bar->GetActivePage(), bar->GetPage(0));
    bar->TogglePage(0);
    EXPECT_TRUE(bar->IsPageVisible(0)) << "the first tab is never removed";

    bar->SelectPage(2);
    bar->TogglePage(2);
    EXPECT_FALSE(bar->IsPageVisible(2));
    EXPECT_EQ(bar->CurrentTab(), 1) << "the last tab takes the place of the hidden last tab";
    EXPECT_EQ(bar->GetActivePage(), bar->GetPage(1));

    // Only page 0 is left after this line; the next two calls bring back page 2 and then page 1
    // between them.
    bar->TogglePage(1);
    bar->TogglePage(2);
    EXPECT_EQ(bar->TabCount(), 2);
    bar->TogglePage(1);
    EXPECT_EQ(bar->TabCount(), 3) << "a middle page comes back between its neighbours";
    EXPECT_TRUE(bar->IsPageVisible(1));
    // A tab that does not exist is ignored.
    bar->SelectPage(7);
    EXPECT_EQ(bar->TabCount(), 3);
}

TEST(TabbedBar, StateRoundTripsAndIgnoresAnotherPageCount)
{
    SettingsProfile profile;
    {
        auto bar = ThreePageBar();
        bar->TogglePage(1);
        // With page 1 hidden, tab 1 is page 2, which is the page the loaded bar has to show.
        bar->SelectPage(1);
        bar->SaveState(profile, "Frame", "STC1101");
    }
    // The default passed is 1, so a 0 proves that the value was really written.
    EXPECT_EQ(profile.GetInt("Frame\\STC1101", "View1", 1), 0);
    auto bar = ThreePageBar();
    bar->LoadState(profile, "Frame", "STC1101");
    EXPECT_FALSE(bar->IsPageVisible(1));
    EXPECT_EQ(bar->CurrentTab(), 1);
    EXPECT_EQ(bar->GetActivePage(), bar->GetPage(2));

    // The bar has three pages, so a stored count of 5 makes it ignore the whole state, and page 1
    // shows although View1 is still 0.
    profile.WriteInt("Frame\\STC1101", "Count", 5);
    auto other = ThreePageBar();
    other->LoadState(profile, "Frame", "STC1101");
    EXPECT_TRUE(other->IsPageVisible(1));
}

} // namespace
} // namespace corvantia
