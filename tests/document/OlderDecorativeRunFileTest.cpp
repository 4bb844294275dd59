/*
 * Saves a decorative run in an older file version, opens it again and checks that it is still the
 * same run. A fake library supplies the pattern, the run is generated and counted, and the counts
 * are compared with those of the run read back. A further write and read then shows that the file
 * has stopped changing.
 */
#include "document/DocumentClasses.h"
#include "document/NativeDesignFile.h"
#include "generator/params/ObjectTypeCodes.h"
#include "objects/FakePatternLibrary.h"
#include "objects/core/design/Design.h"
#include "objects/runs/Manual.h"
#include "objects/runs/Walk.h"
#include "stitches/points/PointKinds.h"
#include "styles/DecorativeParams.h"
#include "styles/PrjDefaults.h"
#include "styles/StyleDefaults.h"

#include <gtest/gtest.h>

#include <string>

namespace corvantia::testing {
namespace {

/// The newest older version, which keeps decorative runs in their older form.
constexpr int kNewestOlderVersion = 6;

TEST(OlderDecorativeRunFile, ADecorativeRunSavedForTheNewestOlderVersionOpensAsTheSameRun)
{
    RegisterDocumentClasses();
    FakePatternLibrary library;
    library.Add(PatternKind::kDecorativeStitch, "Wave", [] {
        FakePattern::Objects objects;
        auto wave = std::make_unique<CManual>();
        // The wave starts and ends at height 0 and is 60 wide, so copies laid end to end join up.
        for (const CPoint2D& p :
            {CPoint2D(0, 0), CPoint2D(15, 25), CPoint2D(30, 0), CPoint2D(45, -25), CPoint2D(60, 0)})
            wave->CalcWireframeAt(p, 2);
        objects.push_back(std::move(wave));
        return objects;
    });
    const CPrjDefaults defaults;
    NativeProject project;
    project.designs.push_back(std::make_unique<CDesign>(0));
    auto run = std::make_unique<CWalk>();
    run->SetWalkType(WalkKind::kDecorative);
    run->ValidateStitchType();
    run->SetPattern(library.FindPattern("Wave", PatternKind::kDecorativeStitch), false);
    for (const CPoint2D& p : {CPoint2D(0, 0), CPoint2D(300, 200), CPoint2D(600, 0)})
        run->m_mainPoints.Append(p, PointKind::Corner);
    run->CalcWireframeAt({}, 4);
    run->GenerateStitches(1);
    // Both counts are taken now because run is null once it has moved into the design. The two
    // legs are about 361 long each, 721 in all, with room for some 12 waves of 60, so more than 10
    // copies is a fair floor.
    const std::size_t copies = run->m_decorations.m_copies.size();
    const std::size_t stitches = run->Stitches().size();
    ASSERT_GT(copies, 10u);
    project.designs[0]->AddChild(std::move(run));

    const std::vector<std::uint8_t> bytes = WriteNativeDesignFile(project, kNewestOlderVersion, &defaults);
    // The class name stands in the bytes as plain text. The string is built from both ends of the
    // data, so zero bytes do not cut the search short.
    EXPECT_NE(std::string(bytes.begin(), bytes.end()).find("CDecorativeWalk"), std::string::npos);
    NativeProject read;
    std::string error;
    ASSERT_TRUE(ReadNativeDesignFile(bytes, read, &error)) << error;
    ASSERT_EQ(read.designs.size(), 1u);
    ASSERT_EQ(read.designs[0]->Children().size(), 1u);
    const auto* opened = dynamic_cast<const CWalk*>(read.designs[0]->Children()[0].get());
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened->GetWalkType(), WalkKind::kDecorative);
    EXPECT_EQ(opened->m_decorations.m_copies.size(), copies);
    EXPECT_EQ(opened->Stitches().size(), stitches);
    // The older form keeps no stitch length or bean passes of its own: the run opened takes the lettering's, and is
    // written the same from then on.
    const std::vector<std::uint8_t> again = WriteNativeDesignFile(read, kNewestOlderVersion, &defaults);
    NativeProject reopened;
    ASSERT_TRUE(ReadNativeDesignFile(again, reopened, &error)) << error;
    // The comparison is with the second file, not the first, because opening the first may already
    // have replaced values the older form does not hold.
    EXPECT_EQ(WriteNativeDesignFile(reopened, kNewestOlderVersion, &defaults), again);
}

} // namespace
} // namespace corvantia::testing
