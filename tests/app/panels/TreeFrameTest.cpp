/*
 * Checks which tree width ends up in the settings once a frame is gone. Each inner block destroys
 * its frame at the closing brace, and the stored value is read only after that.
 */
#include "app/AppTesting.h"
#include "app/panels/stitches/Oru4Stitches.h"
#include "app/panels/tree/Oru4Tree.h"
#include "app/panels/tree/Oru4TreeFrame.h"
#include "platform/host/Host.h"
#include "platform/settings/SettingsProfile.h"

#include <QSplitter>
#include <QTest>

#include <gtest/gtest.h>

namespace corvantia::testing {
namespace {

int StoredTreeWidth()
{
    return CurrentHost().Profile().GetInt("Frame", "TreeSplitSize", -1);
}

TEST(TreeFrame, TheStitchColumnStartsHiddenAndTheTreeWidthIsKept)
{
    TestHome home;
    TestApplication();
    {
        COru4TreeFrame frame(nullptr);
        frame.resize(400, 300);
        frame.show();
        EXPECT_FALSE(frame.IsStitchColumnShown());
        EXPECT_FALSE(frame.Stitches()->isVisible());
        EXPECT_TRUE(frame.Tree()->isVisible());
    }
    // Closed without toggling, the default goes back.
    EXPECT_EQ(StoredTreeWidth(), COru4TreeFrame::kDefaultTreeWidth);
    {
        COru4TreeFrame frame(nullptr);
        frame.resize(400, 300);
        frame.show();
        frame.ToggleStitchColumn();
        EXPECT_TRUE(frame.Stitches()->isVisible());
        // Both columns show here, so the 400 pixels split into 180 for the tree and 220 for the
        // stitches. Hiding the column again must not replace the kept 180 with the full width.
        frame.findChild<QSplitter*>()->setSizes({180, 220});
        frame.ToggleStitchColumn();
        EXPECT_FALSE(frame.Stitches()->isVisible());
    }
    EXPECT_EQ(StoredTreeWidth(), 180);
}

} // namespace
} // namespace corvantia::testing
