/*
 * Builds a small design in memory, saves it as a native file, opens that in the running program,
 * exports it as a pattern file and opens the export through the File Open command. What comes back
 * is then compared with what was put in. Each stage feeds on the file of the one before, so the
 * order is fixed. The helpers at the top make the input colours and stitch runs and collect
 * objects by type from the document that was read.
 */
#include "DesignProgram.h"

#include "document/Oru4Doc.h"
#include "objects/core/ExpStitch.h"
#include "objects/core/design/Design.h"
#include "objects/functions/Borer.h"
#include "objects/functions/MarkerFunctions.h"
#include "objects/functions/Markers.h"

#include <QMainWindow>

#include <cstdio>

namespace corvantia {
namespace {

namespace fs = std::filesystem;
using testing::DesignProgram;
using testing::FileDialogAnswer;

CColorInfo PatternColour(std::int32_t rgb, std::initializer_list<int> needles)
{
    CColorInfo colour;
    colour.m_nColor = rgb;
    CNeedlePattern pattern;
    // With needles {1, 4, 7}, positions 1, 4 and 7 of the 12 hold 1 and position 0 is set to 0.
    pattern.SetLength(12);
    pattern.SetNeedle(0, 0);
    for (int p : needles)
        pattern.SetNeedle(p, 1);
    colour.SetNeedlePattern(&pattern);
    return colour;
}

// Points lie 15 apart in x while y alternates between 0 and 60. Twenty points from x0 = 0 end at
// (285, 60), which leaves room for the borer at x 350 before the second run starts at 400.
std::unique_ptr<CExpStitch> Zigzag(const CColorInfo& colour, double x0, int count)
{
    auto run = std::make_unique<CExpStitch>();
    for (int i = 0; i < count; ++i)
        run->m_stitches.emplace_back(ExpandedFunction::Stitch, CPoint2D(x0 + i * 15.0, (i % 2) * 60.0));
    run->SetColorInfo(&colour, 0);
    return run;
}

/// The objects of a kind in the document, through every design.
template <class T> std::vector<const T*> All(const COru4Doc& document)
{
    // The pointers are borrowed from the document and must not outlive it. Only the direct
    // children of each design are looked at, in their order there.
    std::vector<const T*> found;
    for (const auto& design : document.Designs())
        for (const auto& child : design->Children())
            if (const auto* object = dynamic_cast<const T*>(child.get()))
                found.push_back(object);
    return found;
}

TEST_F(DesignProgram, ASchiffliFileOpensAgainWithItsNeedlePatternsBorerStopAndComments)
{
    ASSERT_TRUE(started);
    const CColorInfo red = PatternColour(0x2020D0, {1, 4, 7});
    const CColorInfo green = PatternColour(0x20A020, {2, 9});
    const fs::path native = home.Path() / "lace.ziv";
    {
        // The source document lives only in this block, so nothing read later can come from it
        // instead of the file.
        COru4Doc source;
        CDesign* design = source.InsertDesign(false);
        // The red run goes in first and the green one last; the checks on patterns[0] and
        // patterns[1] rely on that order.
        design->AddChild(Zigzag(red, 0, 20));
        auto borer = std::make_unique<CBorer>();
        borer->SetCenter(350, 30);
        borer->SetWidth(40);
        borer->SetColorInfo(&red, 0);
        design->AddChild(std::move(borer));
        auto stop = std::make_unique<CStop>();
        stop->SetValue(3);
        design->AddChild(std::move(stop));
        auto comment = std::make_unique<CComment>();
        comment->SetCode(2);
        comment->SetText("Change to the fine borer");
        design->AddChild(std::move(comment));
        design->AddChild(Zigzag(green, 400, 20));
        ASSERT_TRUE(source.SaveDesignFile(native));
    }
    auto* opened = static_cast<CDesignDocument*>(app.OpenDocumentFile(native.string()));
    ASSERT_NE(opened, nullptr);
    const fs::path exported = home.Path() / "LACE.PAT";
    ASSERT_TRUE(opened->Document().ExportDesignFile(exported));
    // The export must leave a second file beside the first, with the same stem.
    ASSERT_TRUE(fs::exists(home.Path() / "LACE.npf"));

    const std::size_t before = Designs().Documents().size();
    {
        FileDialogAnswer answer(0, exported.string());
        Command(CommandId::FileOpen)->trigger();
        ASSERT_TRUE(answer.answered);
    }
    // One more document, and an active one other than the first, shows that the export was really
    // read and the design already open was not just brought forward.
    ASSERT_EQ(Designs().Documents().size(), before + 1);
    auto* read = static_cast<CDesignDocument*>(Designs().ActiveDocument());
    ASSERT_NE(read, opened);
    const COru4Doc& document = read->Document();
    ASSERT_EQ(document.GetDesignCount(), 1);

    std::vector<CNeedlePattern> patterns;
    std::size_t stitches = 0;
    for (const CExpStitch* run : All<CExpStitch>(document)) {
        ASSERT_NE(run->GetNeedlePattern(0), nullptr);
        patterns.push_back(*run->GetNeedlePattern(0));
        for (const CExpandedPoint& point : run->m_stitches)
            stitches += point.GetFunctionCode() == ExpandedFunction::Stitch ? 1 : 0;
    }
    ASSERT_EQ(patterns.size(), 2u);
    EXPECT_EQ(patterns[0], *red.GetNeedlePattern());
    EXPECT_EQ(patterns[1], *green.GetNeedlePattern());
    // Two runs of 20 stitches make 40; the reader may add stitches but must not lose any.
    EXPECT_GE(stitches, 40u);
    ASSERT_EQ(All<CBorer>(document).size(), 1u);
    EXPECT_EQ(All<CBorer>(document)[0]->GetWidth(), 40);
    ASSERT_EQ(All<CStop>(document).size(), 1u);
    EXPECT_EQ(All<CStop>(document)[0]->GetValue(), 3);
    ASSERT_EQ(All<CComment>(document).size(), 1u);
    EXPECT_EQ(All<CComment>(document)[0]->GetText(), "Change to the fine borer");
    EXPECT_TRUE(prompts.messages.empty());

    read->Window()->showMaximized();
    QTest::qWait(100);
    const QString shot = QString::fromStdString(::testing::TempDir()) + "schiffli-opened.png";
    if (app.MainFrame()->grab().save(shot))
        std::printf("screenshot: %s\n", qPrintable(shot));
}

} // namespace
} // namespace corvantia
