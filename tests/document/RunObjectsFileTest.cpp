/*
 * Sews a walk and a manual run, saves them in one design file, opens that file in a second
 * document and compares the two object by object. Through hands back an object whose wireframe and
 * stitches are already calculated. The first document stays alive to the end, because its own
 * children are what the opened ones are measured against.
 */
#include "DocumentFixtures.h"

#include "objects/runs/Manual.h"
#include "objects/runs/Walk.h"
#include "platform/host/Prompts.h"
#include "stitches/points/PointKinds.h"

#include <gtest/gtest.h>

namespace corvantia::testing {
namespace {

template <class T> std::unique_ptr<T> Through(std::initializer_list<CPoint2D> points)
{
    auto object = std::make_unique<T>();
    for (const CPoint2D& p : points)
        object->m_mainPoints.Append(p, PointKind::Corner);
    object->CalcWireframeAt({}, 4);
    object->GenerateStitches(1);
    return object;
}

TEST(RunObjectsFile, RunsAndManualStitchesOpenAgainAsSaved)
{
    RegisterDocumentFixtures();
    ScratchFolder folder("runs");
    RecordingPrompts prompts;
    COru4Doc document(&prompts);
    auto design = std::make_unique<CDesign>(0);
    auto walk = Through<CWalk>({{0, 0}, {300, 100}, {600, 0}});
    walk->SetWalkType(105);
    walk->SetStitchLength(25.0);
    walk->ValidateStitchType();
    // Through sewed the walk before its type and length were set, so it is sewn again for the file
    // to hold stitches that match.
    walk->GenerateStitches(1);
    design->AddChild(std::move(walk));
    design->AddChild(Through<CManual>({{0, 200}, {80, 260}, {160, 200}}));
    document.InsertDesign(false, std::move(design));
    const auto path = folder.Path() / "Runs.ziv";
    ASSERT_TRUE(document.SaveDesignFile(path));

    COru4Doc reopened(&prompts);
    ASSERT_EQ(reopened.OnOpenDocument(path), OpenResult::Opened);
    ASSERT_EQ(reopened.GetDesignCount(), 1);
    const ChildList& saved = document.GetDesign(0)->Children();
    const ChildList& opened = reopened.GetDesign(0)->Children();
    ASSERT_EQ(opened.size(), saved.size());
    for (std::size_t i = 0; i < saved.size(); ++i)
        EXPECT_TRUE(opened[i]->Equals(*saved[i])) << i;
    auto* openedWalk = dynamic_cast<CWalk*>(opened[0].get());
    ASSERT_NE(openedWalk, nullptr);
    EXPECT_EQ(openedWalk->GetName(), "Walk Bean Stitch");
    // Sewing from the settings read back must give the stitch count of the walk that was saved.
    openedWalk->GenerateStitches(1);
    EXPECT_EQ(openedWalk->Stitches().size(), saved[0]->Stitches().size());
}

} // namespace
} // namespace corvantia::testing
