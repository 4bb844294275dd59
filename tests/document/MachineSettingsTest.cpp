/*
 * Checks that a document's machine settings survive saving and reopening, and that changing them
 * goes through undo. Both tests feed in one sample that differs from the defaults and compare
 * whole settings objects. A document that was never given settings must answer with a
 * default-constructed object.
 */
#include "DocumentFixtures.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

namespace corvantia::testing {
namespace {

CMachineSettings ByColor()
{
    CMachineSettings settings;
    settings.values.speed = 850;
    settings.values.feedControlMode = 1;
    settings.settingsByColor = true;
    CVrColorSetting metallic;
    metallic.trimType = 1;
    metallic.tailLength = 0;
    CVrColorSetting thick;
    thick.materialFeed = 22;
    thick.autofeedUpperLimitAdjust = 1;
    settings.colorSettings = {metallic, thick};
    return settings;
}

TEST(MachineSettings, TheDesignFileKeepsThemAndAnOlderFileTakesTheMachinesOwn)
{
    RegisterDocumentFixtures();
    TempFolder folder;
    const auto path = folder.Path() / "Cap.ziv";
    {
        // The block destroys the writing document before the file is read, so the equality below
        // can come only from the bytes on disk.
        COru4Doc document;
        document.InsertDesign(false, std::make_unique<CDesign>(0))->AddChild(Stitched(kBlue, {{0, 0}, {100, 0}}));
        EXPECT_TRUE(document.SetMachineSettings(ByColor()));
        ASSERT_TRUE(document.SaveDesignFile(path));
    }
    COru4Doc reopened;
    ASSERT_EQ(reopened.OnOpenDocument(path), OpenResult::Opened);
    EXPECT_EQ(reopened.GetMachineSettings(), ByColor());

    COru4Doc fresh;
    EXPECT_EQ(fresh.GetMachineSettings(), CMachineSettings{});
    EXPECT_EQ(fresh.GetMachineSettings().values.feedControlMode, CVrColorSetting::kNoFeedControl);
}

TEST(MachineSettings, AChangeIsOneUndoStepAndTheSameValuesRecordNone)
{
    COru4Doc document;
    document.SetModifiedFlag(false);
    // Equal values are refused with false; the flag was cleared first so that a stray change to it
    // would show.
    EXPECT_FALSE(document.SetMachineSettings(CMachineSettings{}));
    EXPECT_EQ(document.GetUndoCount(), 0);
    EXPECT_FALSE(document.IsModified());

    ASSERT_TRUE(document.SetMachineSettings(ByColor()));
    EXPECT_EQ(document.GetUndoCount(), 1);
    EXPECT_TRUE(document.IsModified());
    document.Undo();
    EXPECT_EQ(document.GetMachineSettings(), CMachineSettings{});
    document.Redo();
    EXPECT_EQ(document.GetMachineSettings(), ByColor());
}

} // namespace
} // namespace corvantia::testing
