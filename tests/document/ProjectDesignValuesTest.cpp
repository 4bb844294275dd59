/*
 * Checks how page values are read from designs and project defaults, merged, and written back. The
 * design tests work on bare CDesign objects. The project tests share a fixture whose document
 * holds one sewn walk, so an applied value can be judged by the defaults, the stitches and the
 * undo count. The last test goes through the host's settings profile and takes three keys out of
 * it again at its end.
 */
#include "DocumentFixtures.h"

#include "document/pages/DesignValues.h"
#include "document/pages/ProjectValues.h"
#include "objects/runs/Walk.h"
#include "platform/host/Host.h"
#include "platform/settings/ProfileSections.h"
#include "platform/settings/SettingsProfile.h"
#include "platform/units/Measurements.h"
#include "styles/PrjDefaults.h"

#include <gtest/gtest.h>

namespace corvantia::testing {
namespace {

// Turns points into the unit that the page fields hold, so the tests can fill a field and expect
// plain points in the defaults whatever unit the host shows.
double Shown(int kind, double points)
{
    return CurrentHost().Units().FromPoints(kind, points, nullptr, false);
}

// The wireframe is calculated between adding the points and generating the stitches. The line is
// 1000 long, so a longest stitch of 20 has room to add stitches.
std::unique_ptr<CWalk> LongWalk()
{
    auto walk = std::make_unique<CWalk>();
    for (const CPoint2D& p : {CPoint2D(0, 0), CPoint2D(1000, 0)})
        walk->m_mainPoints.Append(p, PointKind::Corner);
    walk->CalcWireframeAt({}, 4);
    walk->GenerateStitches(1);
    return walk;
}

TEST(DesignValues, DesignsMergeToMixedAndStoreOnlyWhatTheyShare)
{
    CDesign first;
    CDesign second;
    first.SetName("Left");
    second.SetName("Right");
    first.RepeatParams().columns = 2;
    second.RepeatParams().columns = 3;
    second.RepeatParams().rows = 1;
    CDesignValues values;
    // The flag true starts the values afresh and false merges a further design in, so the order of
    // the two calls matters. Counts of 2 and 3 merge to the mixed marker.
    values.Load(first, true);
    values.Load(second, false);
    EXPECT_EQ(values.countAcross, PageMixed::kInt) << "the counts across differ";
    // The first design never sets its rows, so this also relies on a new design having one row.
    EXPECT_EQ(values.countDown, 1);
    EXPECT_TRUE(values.name.empty());
    EXPECT_EQ(values.across, CDesignValues::Across::Count);

    values.repeatKind = static_cast<int>(RepeatMode::StepAndRepeat);
    values.countDown = 2;
    values.Store(first);
    values.Store(second);
    EXPECT_EQ(first.RepeatParams().columns, 2) << "a mixed count stays as each design had it";
    EXPECT_EQ(second.RepeatParams().columns, 3);
    EXPECT_EQ(second.RepeatParams().rows, 2);
    EXPECT_EQ(first.GetName(), "Left") << "an empty name renames nothing";
    EXPECT_EQ(second.RepeatParams().mode, RepeatMode::StepAndRepeat);
}

TEST(DesignValues, NoCopiesAcrossStoreOneColumnAndNeedlesShowInQuarters)
{
    CDesign design;
    design.RepeatParams().columns = 4;
    CDesignValues values;
    values.Load(design, true);
    // The choice outweighs the loaded count: countAcross still holds 4, yet one column is stored.
    values.across = CDesignValues::Across::Disabled;
    values.name = "Border";
    values.Store(design);
    EXPECT_EQ(design.RepeatParams().columns, 1);
    EXPECT_EQ(design.GetName(), "Border");
    // Three needles are twelve quarters, 3 * 4 = 12.
    EXPECT_EQ(CDesignValues::NeedleText(3), "Needles (12/4)");
    EXPECT_EQ(CDesignValues::NeedleText(0), "Needles (Disabled)");
}

class ProjectValues : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterDocumentFixtures();
        auto design = std::make_unique<CDesign>(0);
        auto walk = LongWalk();
        // Taken before the move. The document owns the walk from then on, so this pointer must not
        // be used after a step that rebuilds the design.
        walkObject = walk.get();
        design->AddChild(std::move(walk));
        document.InsertDesign(false, std::move(design));
        values.Load(document.GetPrjDefaults());
    }

    COru4Doc document;
    CWalk* walkObject = nullptr;
    CProjectValues values;
};

TEST_F(ProjectValues, OnlyReturnToOriginIsOneDefaultsStepThatStitchesNothingAgain)
{
    const int stitches = walkObject->GetStitchCount();
    // Flipped rather than set, so the value differs from the loaded one whatever the default is.
    values.returnToOrigin = !values.returnToOrigin;
    const int steps = document.GetUndoCount();
    values.Apply(document, document.GetPrjDefaults());
    EXPECT_EQ(document.GetUndoCount(), steps + 1);
    EXPECT_EQ(document.GetPrjDefaults().ReturnToOrigin, values.returnToOrigin ? 1 : 0);
    EXPECT_EQ(walkObject->GetStitchCount(), stitches);

    values.Apply(document, document.GetPrjDefaults());
    EXPECT_EQ(document.GetUndoCount(), steps + 1) << "applying the same values records nothing";
}

TEST_F(ProjectValues, AShorterLongestStitchResewsTheObjectsInOneStepThatUndoes)
{
    CPrjDefaults& defaults = document.GetPrjDefaults();
    // Both numbers are read before the apply, because they are the reference after the undo.
    const int stitches = walkObject->GetStitchCount();
    const int longest = walkObject->StitchParam().m_nValue7;
    values.maxStitch = Shown(PV_STITCH_LEN, 20);
    values.width = Shown(PV_DESIGN_SIZE, 3000);
    values.Apply(document, defaults);
    EXPECT_EQ(defaults.StitchParams.m_nValue7, 20);
    EXPECT_EQ(defaults.ProjectWidth, 3000) << "the other values go with it";
    // Fetched again from the document, since applying or undoing may have replaced the object
    // behind walkObject.
    auto* walk = static_cast<CWalk*>(document.GetDesign(0)->GetChild(0));
    EXPECT_EQ(walk->StitchParam().m_nValue7, 20);
    EXPECT_GT(walk->GetStitchCount(), stitches);

    document.Undo();
    walk = static_cast<CWalk*>(document.GetDesign(0)->GetChild(0));
    EXPECT_EQ(walk->StitchParam().m_nValue7, longest);
    EXPECT_EQ(walk->GetStitchCount(), stitches);
}

TEST_F(ProjectValues, SaveAsDefaultIsWhatNewDocumentsTake)
{
    values.connector = Shown(PV_STITCH_LEN, 30);
    values.returnToOrigin = false;
    CPrjDefaults application;
    values.SaveAsDefault(document, document.GetPrjDefaults(), &application);
    EXPECT_EQ(application.ConnectorStLength, 30);
    EXPECT_EQ(document.GetPrjDefaults().ConnectorStLength, 30);

    // Filled from the profile alone, which proves that the values went through the settings and
    // not just into the two defaults objects.
    CPrjDefaults fresh;
    CProjectValues::LoadNewDocumentSettings(CurrentHost().Profile(), fresh);
    EXPECT_EQ(fresh.ConnectorStLength, 30);
    EXPECT_EQ(fresh.ReturnToOrigin, 0);
    EXPECT_EQ(fresh.StitchParams.m_nValue7, document.GetPrjDefaults().StitchParams.m_nValue7);
    // The profile belongs to the host, so keys left here would reach the defaults of later tests.
    for (const char* key : {"MaxStLength", "ConnectorStLength", "ReturnToOrigin"})
        CurrentHost().Profile().RemoveKey(ProfileSection::kSettings, key);
}

} // namespace
} // namespace corvantia::testing
