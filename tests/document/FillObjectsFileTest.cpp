/*
 * Follows fills, older complex fills and appliques through everything that stores or copies them:
 * native files, condensed and machine files, pattern files, the clipboard and undo. Tests
 * typically build an object, calculate its wireframe, stitch it and insert it into a document,
 * then compare what a second document or a later lookup gives back. Stitch counts act as a
 * fingerprint, since a lost setting or point tends to change them. A wireframe is calculated
 * before stitches are generated, and objects are fetched from the document again after each undo
 * or redo.
 */
#include "DocumentFixtures.h"

#include "document/AppliqueOutlines.h"
#include "document/Clipboard.h"
#include "document/patterns/CustomFactory.h"
#include "formats/exp/ExpFile.h"
#include "objects/columns/CmplxSatin.h"
#include "objects/fills/Applique.h"
#include "objects/fills/CmplxFill.h"
#include "objects/fills/FillOutline.h"
#include "objects/fills/OutlineGroup.h"
#include "platform/host/Prompts.h"
#include "styles/PrjDefaults.h"
#include "styles/StyleDefaults.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace corvantia::testing {
namespace {

// Corners run from (x, y) round the square, without repeating the first one at the end.
std::vector<CPoint2D> Square(double x, double y, double size)
{
    return {{x, y}, {x + size, y}, {x + size, y + size}, {x, y + size}};
}

TEST(FillObjectsFile, AnOutlineGroupOpensAgainAsSavedAndUndoes)
{
    RegisterDocumentFixtures();
    ScratchFolder folder("fills");
    RecordingPrompts prompts;
    COru4Doc document(&prompts);
    auto design = std::make_unique<CDesign>(0);
    auto group = std::make_unique<COutlineGroup>(nullptr);
    // The two smaller squares lie wholly inside the 800-unit one and apart from each other, from
    // 200 to 400 and from 500 to 650, so they act as holes.
    group->AddFillOutline(Square(0, 0, 800));
    group->AddFillOutline(Square(200, 200, 200));
    group->AddFillOutline(Square(500, 500, 150));
    // The line runs from y = -20 to y = 820, beyond the outline at both ends, so it crosses the
    // whole fill.
    group->AddSpliceLine({{400, -20}, {400, 820}});
    group->AddDirectionLine({0, 0}, {300, 800});
    group->CalcWireframeAt({}, 4);
    group->GenerateStitches(1);
    // Rules out an empty or nearly empty fill, with which the count comparison after reopening
    // would prove little.
    ASSERT_GT(group->GetStitchCount(), 500);
    design->AddChild(std::move(group));
    document.InsertDesign(false, std::move(design));
    const auto path = folder.Path() / "Fill.ziv";
    ASSERT_TRUE(document.SaveDesignFile(path));

    COru4Doc reopened(&prompts);
    ASSERT_EQ(reopened.OnOpenDocument(path), OpenResult::Opened);
    const ChildList& saved = document.GetDesign(0)->Children();
    const ChildList& opened = reopened.GetDesign(0)->Children();
    ASSERT_EQ(opened.size(), 1u);
    auto* openedGroup = dynamic_cast<COutlineGroup*>(opened[0].get());
    ASSERT_NE(openedGroup, nullptr);
    // Compared before the reopened group is stitched again, so that the equality speaks for what
    // was read and not for what generation writes into the object.
    EXPECT_TRUE(openedGroup->Equals(*saved[0]));
    EXPECT_EQ(openedGroup->GetFillOutlineCount(), 3);
    // Stitching again from the stored data must give the saved count, which shows that the
    // outlines, lines and settings the stitches depend on came through the file.
    openedGroup->GenerateStitches(1);
    EXPECT_EQ(openedGroup->GetStitchCount(), saved[0]->GetStitchCount());

    // A change to the group is one undo step that brings its outlines back.
    document.BeginUndoAction(1);
    // The object is changed between the begin and end calls and looked up afresh on each side of
    // them, so no pointer is carried across an undo step.
    document.GetDesign(0)->GetChild(0)->Move(100.0, 0.0);
    document.EndUndoAction(false, 0);
    const auto* moved = dynamic_cast<COutlineGroup*>(document.GetDesign(0)->GetChild(0));
    // The first outline started at (0, 0), so a move by 100 along x puts its first point at (100,
    // 0).
    EXPECT_EQ(moved->GetChild(0)->MainPoints().front()->GetPoint(), CPoint2D(100, 0));
    document.Undo();
    auto* undone = dynamic_cast<COutlineGroup*>(document.GetDesign(0)->GetChild(0));
    ASSERT_NE(undone, nullptr);
    EXPECT_EQ(undone->GetChild(0)->MainPoints().front()->GetPoint(), CPoint2D(0, 0));
    // The splice line is stored apart from the outlines, so its return is checked on its own.
    EXPECT_EQ(undone->SpliceLines().size(), 1u);
}

/// A document holding one complex fill of the older kind: an outline with a hole, its entry and exit, and an
/// upright direction line.
void InsertComplexFill(COru4Doc& document)
{
    auto fill = std::make_unique<CCmplxFill>(nullptr);
    // Eight points go in as one sequence. An OutlineStart at the first point of each square tells
    // the fill where the hole begins; without it the hole's corners would continue the outer
    // outline.
    for (const std::vector<CPoint2D>& outline : {Square(0, 0, 800), Square(200, 200, 200)})
        for (std::size_t i = 0; i < outline.size(); ++i)
            fill->AddManualPoint(
                std::make_unique<DigitizePoint>(outline[i], i == 0 ? PointKind::OutlineStart : PointKind::Corner));
    // The stage argument says which special point is being set. The entry at (10, 10) and the
    // direction line from (0, 0) to (0, 500) are looked for again after the fill has been
    // converted.
    fill->SetSpecialPoint({10, 10}, CCmplxFill::kStageEntry);
    fill->SetSpecialPoint({790, 790}, CCmplxFill::kStageExit);
    fill->SetSpecialPoint({0, 0}, CCmplxFill::kStageDirectionStart);
    fill->SetSpecialPoint({0, 500}, CCmplxFill::kStageDirectionEnd);
    fill->CalcWireframeAt({}, 4);
    auto design = std::make_unique<CDesign>(0);
    design->AddChild(std::move(fill));
    document.InsertDesign(false, std::move(design));
}

TEST(FillObjectsFile, ADecorativeStitchStoresAnOlderFillAsTheOutlineGroupThatStandsForIt)
{
    RegisterDocumentFixtures();
    ScratchFolder folder("stitch");
    RecordingPrompts prompts;
    COru4Doc holder(&prompts);
    InsertComplexFill(holder);
    auto stitch = std::make_unique<CSpecialStitch>();
    stitch->SetOutlines({holder.GetDesign(0)->GetChild(0)});
    stitch->SetName("Tile");
    // The reference is taken before ownership passes to the library; the unique_ptr is empty after
    // the call below.
    CSpecialStitch& added = *stitch;
    CCustomFactory library(folder.Path());
    library.AddSpecialStitch(std::move(stitch), nullptr);

    // The stitch keeps what it stored, and its file gives the same back.
    ASSERT_EQ(added.m_outlines.size(), 1u);
    EXPECT_NE(dynamic_cast<COutlineGroup*>(added.m_outlines.front().get()), nullptr);
    EXPECT_GT(added.m_outlines.front()->GetStitchCount(), 100) << "stored with its stitches";
    // Built from the file name alone, this object has no link to the one in the library.
    // LoadPattern has to run before its outlines can be read.
    CSpecialStitch reread(added.GetFileName(), "Tile");
    reread.LoadPattern();
    ASSERT_EQ(reread.m_outlines.size(), 1u);
    auto* group = dynamic_cast<COutlineGroup*>(reread.m_outlines.front().get());
    ASSERT_NE(group, nullptr);
    // One child for the outline and one for the hole, so the conversion kept both.
    EXPECT_EQ(group->GetChildCount(), 2);
}

TEST(FillObjectsFile, AComplexFillOpenedOrImportedBecomesAnOutlineGroup)
{
    RegisterDocumentFixtures();
    ScratchFolder folder("complex");
    RecordingPrompts prompts;
    COru4Doc source(&prompts);
    InsertComplexFill(source);
    const auto native = folder.Path() / "Complex.ziv";
    const auto condensed = folder.Path() / "Complex.dav";
    // The same document is written in both formats, so any difference between the cases below
    // comes from the way of reading and not from the source.
    ASSERT_TRUE(source.SaveDesignFile(native));
    ASSERT_TRUE(source.WriteDavFile(condensed));

    struct Case {
        const char* name;
        std::filesystem::path path;
        bool import;
    };
    // The native file is read twice, opened as a document and imported into an empty one, because
    // the conversion has to happen on both routes.
    for (const Case& c : {Case{"opened", native, false}, Case{"imported", native, true},
             Case{"imported from condensed records", condensed, true}}) {
        SCOPED_TRACE(c.name);
        COru4Doc document(&prompts);
        if (c.import)
            ASSERT_TRUE(document.ImportFile(c.path));
        else
            ASSERT_EQ(document.OnOpenDocument(c.path), OpenResult::Opened);
        // The design read is taken from the end of the list, so the test does not depend on
        // whether the document holds others before it.
        ASSERT_GE(document.GetDesignCount(), 1);
        const ChildList& read = document.GetDesign(document.GetDesignCount() - 1)->Children();
        ASSERT_EQ(read.size(), 1u);
        auto* group = dynamic_cast<COutlineGroup*>(read[0].get());
        ASSERT_NE(group, nullptr);
        ASSERT_EQ(group->GetChildCount(), 2);
        for (const auto& child : group->Children()) {
            EXPECT_EQ(child->GetName(), "Outline");
            // Four points for each square show that the closing point is not repeated and that no
            // corner was lost.
            EXPECT_EQ(child->MainPoints().size(), 4u);
        }
        // The direction line is there, as a line or, once the fill was stitched, as the record it becomes.
        std::vector<CPoint2D> ends;
        if (const COutlines* line = group->FirstDirectionLine())
            ends = {line->MainPoints().front()->GetPoint(), line->MainPoints().back()->GetPoint()};
        else if (group->DirectionEndPositions().size() == 1)
            ends = {group->DirectionEndPositions()[0].end1, group->DirectionEndPositions()[0].end2};
        // Both forms are reduced to two end points, so the checks below need not know which one
        // was found. If there was neither, the vector is empty and the test stops before indexing
        // it.
        ASSERT_EQ(ends.size(), 2u);
        // Lines and records together must make one; a line kept beside the record made from it
        // would count twice.
        EXPECT_EQ(group->DirectionList().size() + group->m_directionPoints.size(), 1u);
        EXPECT_NEAR(ends[0].x, ends[1].x, 1.0) << "the line stays upright";
        // The length is checked as well, since a line shrunk to a point would also pass as
        // upright.
        EXPECT_GT(std::abs(ends[1].y - ends[0].y), 100.0);
        EXPECT_EQ(group->GetEntryPointPtr()->GetPoint(), CPoint2D(10, 10));
        EXPECT_GT(group->GetStitchCount(), 500) << "the group is stitched once it is read";
    }
}

TEST(FillObjectsFile, AComplexFillSewnAsASatinOpensAsTheSatinsColumns)
{
    RegisterDocumentFixtures();
    ScratchFolder folder("satin");
    RecordingPrompts prompts;
    COru4Doc source(&prompts);
    const CPrjDefaults defaults;
    auto fill = std::make_unique<CCmplxFill>(&defaults);
    // A Y whose stem is 60 units wide and whose arms are nearly as wide: an arm ends between (250,
    // 520) and (208, 562), 42 units on each axis or about 59 across. Strokes this even can be sewn
    // as satin columns.
    const std::vector<CPoint2D> y{
        {-30, 0}, {30, 0}, {30, 300}, {250, 520}, {208, 562}, {0, 354}, {-208, 562}, {-250, 520}, {-30, 300}};
    for (std::size_t i = 0; i < y.size(); ++i)
        fill->AddManualPoint(
            std::make_unique<DigitizePoint>(y[i], i == 0 ? PointKind::OutlineStart : PointKind::Corner));
    // Entry and exit sit in the middle of stroke ends: (0, 0) halfway along the foot, and (229,
    // 541) halfway between (250, 520) and (208, 562).
    fill->SetEntryPoint({0, 0});
    fill->SetExitPoint({229, 541});
    fill->CalcWireframeAt({}, 4);
    // The satin is turned on between the wireframe and the stitches, and its pieces are counted
    // only after generation.
    fill->UseComplexSatin(true, &defaults, SatinKind::kColumns);
    fill->GenerateStitches(1);
    const std::size_t pieces = fill->GetComplexSatin()->Pieces().size();
    ASSERT_GE(pieces, 2u);
    // The colour and the piece count are read now because the fill is moved into the design next
    // and the local pointer is then empty.
    const int colour = fill->GetColorInfoCopy().m_nColorIndex;
    auto design = std::make_unique<CDesign>(0);
    design->AddChild(std::move(fill));
    source.InsertDesign(false, std::move(design));
    const auto path = folder.Path() / "Satin.ziv";
    ASSERT_TRUE(source.SaveDesignFile(path));

    COru4Doc document(&prompts);
    ASSERT_EQ(document.OnOpenDocument(path), OpenResult::Opened);
    const ChildList& read = document.GetDesign(document.GetDesignCount() - 1)->Children();
    // Each piece of the satin comes back as an object of its own, in place of the single fill that
    // was saved.
    ASSERT_EQ(read.size(), pieces);
    int columns = 0;
    for (const auto& object : read) {
        // IsColumnObject adds 0 or 1, so the sum counts the columns. Other pieces are allowed,
        // which is why the test asks for at least two and not for all.
        columns += object->IsColumnObject();
        EXPECT_EQ(object->GetColorInfoCopy().m_nColorIndex, colour);
        EXPECT_GT(object->GetStitchCount(), 20);
    }
    EXPECT_GE(columns, 2);
}

TEST(FillObjectsFile, AnOutlineThatCannotBeFilledLeavesTheRestOfTheDesignSewnSavedAndDrawn)
{
    RegisterDocumentFixtures();
    ScratchFolder folder("unfillable");
    RecordingPrompts prompts;
    COru4Doc document(&prompts);
    struct Case {
        const char* name;
        std::vector<CPoint2D> outline;
    };
    // Each outline breaks a fill in its own way: coordinates that are no number or far too large,
    // or hardly any area. The sliver, for instance, is 400 long and at most 0.002 high, about 0.6
    // square units in all. The spike returns to its start along the same line.
    const Case unfillable[] = {
        {"a point not a number", {{0, 0}, {NAN, 0}, {100, 100}}},
        {"beyond every machine", {{0, 0}, {1e300, 0}, {1e300, 1e300}}},
        {"points on one line", {{0, 0}, {100, 0}, {300, 0}, {200, 0}}},
        {"one place repeated", {{50, 50}, {50, 50}, {50, 50}}},
        {"a sliver without area", {{0, 0}, {400, 0}, {400, 0.001}, {0, 0.002}}},
        {"a spike there and back", {{0, 0}, {300, 300}, {0, 0}}},
    };
    auto design = std::make_unique<CDesign>(0);
    for (const Case& c : unfillable) {
        auto group = std::make_unique<COutlineGroup>(nullptr);
        group->AddFillOutline(c.outline);
        group->CalcWireframeAt({}, 4);
        design->AddChild(std::move(group));
    }
    // The one good fill goes in last, so it gets its stitches only if none of the outlines before
    // it stops the run. It lies from x = 1000 to 1400, clear of the ordinary coordinates in the
    // bad outlines.
    auto sound = std::make_unique<COutlineGroup>(nullptr);
    sound->AddFillOutline(Square(1000, 0, 400));
    sound->CalcWireframeAt({}, 4);
    design->AddChild(std::move(sound));
    document.InsertDesign(false, std::move(design));
    document.RegenerateAllStitches();

    const CDesign& read = *document.GetDesign(0);
    // The bad outlines take indices 0 to 5, so the table's size is also the index of the good
    // fill.
    const int soundIndex = static_cast<int>(std::size(unfillable));
    for (int i = 0; i < soundIndex; ++i) {
        SCOPED_TRACE(unfillable[i].name);
        EXPECT_EQ(read.GetChild(i)->GetStitchCount(), 0);
    }
    const int sewn = read.GetChild(soundIndex)->GetStitchCount();
    // Every later comparison leans on this count, so the test stops here if the fill came out
    // nearly empty.
    ASSERT_GT(sewn, 500);
    // The machine file holds the sound fill's stitches alone, after the moves that bring the needle there.
    const auto machineFile = folder.Path() / "Unfillable.exp";
    ASSERT_TRUE(document.SaveExpFile(machineFile));
    std::vector<CExpandedPoint> exported;
    ASSERT_TRUE(ReadExpFile(machineFile, exported));
    // The box is the fill's area of 1000 to 1400 by 0 to 400 with a margin of 10 units all round,
    // which leaves room for stitches just past the edge.
    const auto inSound = [](const CExpandedPoint& stitch) {
        const CPoint2D p = stitch.GetPoint2D();
        return p.x > 990 && p.x < 1410 && p.y > -10 && p.y < 410;
    };
    const auto first = std::find_if(exported.begin(), exported.end(), inSound);
    // Needed before the iterator is used: with no stitch in the box, the range searched next would
    // start at the end.
    ASSERT_NE(first, exported.end());
    EXPECT_LT(first - exported.begin(), 12) << "only the approach from the origin lies before the fill";
    // A loose bound, as the machine file need not hold the same number of records as the object.
    // It still fails if most of the fill went missing.
    EXPECT_GT(exported.end() - first, sewn / 2);
    // After the fill the needle only moves back to the origin.
    const auto afterFill = std::find_if_not(first, exported.end(), inSound);
    // From the first record outside the box to the end, every one must carry function 4, so a
    // return to sew elsewhere or in the fill again would fail. An empty tail would pass too, but
    // the check below rules it out: the last record lies at the origin, outside the box.
    EXPECT_TRUE(std::all_of(afterFill, exported.end(), [](const CExpandedPoint& p) { return p.GetFunction() == 4; }));
    EXPECT_EQ(exported.back().GetPoint(), IntPoint{});

    // The design saves, opens again with every object, draws, and takes further edits.
    const auto path = folder.Path() / "Unfillable.ziv";
    ASSERT_TRUE(document.SaveDesignFile(path));
    COru4Doc reopened(&prompts);
    ASSERT_EQ(reopened.OnOpenDocument(path), OpenResult::Opened);
    ASSERT_EQ(reopened.GetDesign(0)->GetChildCount(), soundIndex + 1);
    // Read without stitching again, so the count comes from the file.
    EXPECT_EQ(reopened.GetDesign(0)->GetChild(soundIndex)->GetStitchCount(), sewn);
    EXPECT_TRUE(reopened.SaveDesignImage(folder.Path() / "Unfillable.png"));
    reopened.BeginUndoAction(1);
    // The move and the new stitches form one edit. The object is looked up for each call instead
    // of being held across the undo action.
    reopened.GetDesign(0)->GetChild(soundIndex)->Move(0.0, 100.0);
    reopened.GetDesign(0)->GetChild(soundIndex)->GenerateStitches(1);
    reopened.EndUndoAction(false, 0);
    // A moved fill may round a little differently, so a fiftieth of the count is allowed: 20
    // stitches either way for a fill of 1000.
    EXPECT_NEAR(reopened.GetDesign(0)->GetChild(soundIndex)->GetStitchCount(), sewn, sewn / 50);
    // The fill's lower edge moved from y = 0 to y = 100; 5 units of slack cover stitches just past
    // the edge.
    EXPECT_GE(reopened.GetDesign(0)->GetChild(soundIndex)->GetFirstStitchPoint().y, 95);
}

double DensityOf(const COutlines* object)
{
    return object->Style().Params.MainFill.Density;
}

TEST(FillObjectsFile, AFillsStitchSettingsSurviveCopyPasteUndoAndRedo)
{
    RegisterDocumentFixtures();
    COru4Doc document;
    auto design = std::make_unique<CDesign>(0);
    auto group = std::make_unique<COutlineGroup>(nullptr);
    group->AddFillOutline(Square(0, 0, 400));
    group->CalcWireframeAt({}, 4);
    design->AddChild(std::move(group));
    CDesign* inserted = document.InsertDesign(false, std::move(design));
    // The first generation writes the engine's choices back into the fill; from then on its
    // stitches follow from what it stores.
    inserted->GetChild(0)->GenerateStitches(1);
    inserted->GetChild(0)->GenerateStitches(1);
    // The count that the undo further down has to bring back.
    const int defaultStitches = inserted->GetChild(0)->GetStitchCount();

    // A denser fill, as one edit.
    constexpr double kDenser = 2.0;
    document.BeginUndoAction(1);
    COutlines* fill = document.GetDesign(0)->GetChild(0);
    fill->Style().Params.MainFill.Density = kDenser;
    fill->GenerateStitches(1);
    document.EndUndoAction(false, 0);
    const int denseStitches = document.GetDesign(0)->GetChild(0)->GetStitchCount();
    // The denser setting must really change the count, or the comparisons after paste and undo
    // could not tell the two states apart.
    ASSERT_GT(denseStitches, defaultStitches);

    // The clipboard is built over a store in memory, so the test neither reads nor disturbs the
    // desktop's own clipboard.
    CMemoryClipboard system;
    COru4Clipboard clipboard(system);
    document.Selection() = {document.GetDesign(0)->GetChild(0)};
    ASSERT_TRUE(CopySelection(document, clipboard));
    ASSERT_EQ(PasteObjects(document, clipboard), 1);
    // The copy lands directly behind the original, at index 1.
    COutlines* pasted = document.GetDesign(0)->GetChild(1);
    // The setting is checked before the copy is stitched, then the count after it. Together they
    // show that the density was carried over and that stitching uses it.
    EXPECT_DOUBLE_EQ(DensityOf(pasted), kDenser);
    pasted->GenerateStitches(1);
    EXPECT_EQ(pasted->GetStitchCount(), denseStitches);

    document.Undo(); // the paste
    document.Undo(); // the density
    ASSERT_EQ(document.GetDesign(0)->GetChildCount(), 1);
    // A fresh CStyleDefaults supplies the expected density, as the group was made without project
    // defaults.
    EXPECT_DOUBLE_EQ(DensityOf(document.GetDesign(0)->GetChild(0)), CStyleDefaults().Params.MainFill.Density);
    // No stitches are generated after the undo, so the count shows that the step restored the
    // stitched state along with the setting.
    EXPECT_EQ(document.GetDesign(0)->GetChild(0)->GetStitchCount(), defaultStitches);
    document.Redo();
    EXPECT_DOUBLE_EQ(DensityOf(document.GetDesign(0)->GetChild(0)), kDenser);
    EXPECT_EQ(document.GetDesign(0)->GetChild(0)->GetStitchCount(), denseStitches);
    // Redo goes through the steps in their original order: the first brought back the density,
    // this one the pasted fill.
    document.Redo();
    ASSERT_EQ(document.GetDesign(0)->GetChildCount(), 2);
    EXPECT_DOUBLE_EQ(DensityOf(document.GetDesign(0)->GetChild(1)), kDenser);
}

} // namespace
} // namespace corvantia::testing

namespace corvantia::testing {
namespace {

TEST(FillObjectsFile, AnAppliqueOpensAgainWithItsShapeAndPasses)
{
    RegisterDocumentFixtures();
    ScratchFolder folder("applique");
    RecordingPrompts prompts;
    COru4Doc document(&prompts);
    const CPrjDefaults defaults;
    auto applique = std::make_unique<CApplique>(&defaults);
    // An 800-unit square with a 200-unit square inside it, from 300 to 500. Only positions are
    // given; the other members of each point keep their defaults.
    applique->SetContours(
        {{{{0, 0}}, {{800, 0}}, {{800, 800}}, {{0, 800}}}, {{{300, 300}}, {{500, 300}}, {{500, 500}}, {{300, 500}}}});
    // Both settings are made before the stitches are generated, so they shape the count that the
    // reopened applique has to match.
    applique->m_ColorChangeAfterTackdown = 1;
    applique->m_CoverColumnWidth = 50;
    applique->CalcWireframeAt({}, 4);
    applique->GenerateStitches(1);
    const int stitches = applique->GetStitchCount();
    ASSERT_GT(stitches, 500);
    auto design = std::make_unique<CDesign>(0);
    design->AddChild(std::move(applique));
    document.InsertDesign(false, std::move(design));
    const auto path = folder.Path() / "Applique.ziv";
    ASSERT_TRUE(document.SaveDesignFile(path));

    COru4Doc reopened(&prompts);
    ASSERT_EQ(reopened.OnOpenDocument(path), OpenResult::Opened);
    const ChildList& opened = reopened.GetDesign(0)->Children();
    ASSERT_EQ(opened.size(), 1u);
    auto* openedApplique = dynamic_cast<CApplique*>(opened[0].get());
    ASSERT_NE(openedApplique, nullptr);
    // The stored settings and outlines are checked before anything is stitched again, so a
    // mismatch points at the file and not at the generation.
    EXPECT_EQ(openedApplique->m_CoverColumnWidth, 50);
    EXPECT_EQ(openedApplique->m_ColorChangeAfterTackdown, 1);
    EXPECT_EQ(openedApplique->SubOutlines().size(), 2u);
    openedApplique->GenerateStitches(1);
    // The parts are counted after the stitches have been generated again, together with the total,
    // so a pass lost in the file would show in either number.
    EXPECT_EQ(openedApplique->Parts().size(), 8u);
    EXPECT_EQ(openedApplique->GetStitchCount(), stitches);
}

TEST(FillObjectsFile, TheAppliqueOutlinesAreThePlacementLinesOfEveryApplique)
{
    RegisterDocumentFixtures();
    RecordingPrompts prompts;
    COru4Doc document(&prompts);
    const CPrjDefaults defaults;
    auto design = std::make_unique<CDesign>(0);
    // Two appliques of the same shape, 1000 units apart. The first ends at x = 800, so a walk's
    // position alone tells which applique it belongs to.
    for (const double x : {0.0, 1000.0}) {
        auto applique = std::make_unique<CApplique>(&defaults);
        applique->SetContours({{{{x, 0}}, {{x + 800, 0}}, {{x + 800, 800}}, {{x, 800}}},
            {{{x + 300, 300}}, {{x + 500, 300}}, {{x + 500, 500}}, {{x + 300, 500}}}});
        applique->CalcWireframeAt({}, 4);
        applique->GenerateStitches(1);
        design->AddChild(std::move(applique));
    }
    // An object that is no applique, added to show that it contributes no outline.
    design->AddChild(Stitched(kRed, {{0, 0}, {10, 5}}));
    document.InsertDesign(false, std::move(design));

    const std::unique_ptr<CDesign> outlines = BuildAppliqueOutlines(document);
    // Two appliques with two contours each make 2 * 2 = 4 walks.
    ASSERT_EQ(outlines->Children().size(), 4u) << "two outlines of each applique";
    for (const auto& walk : outlines->Children()) {
        EXPECT_EQ(walk->ObjectType(), ObjectTypeCode::kWalk);
        // The walks are stitched here to show that each is a usable object and not just an
        // outline.
        walk->GenerateStitches(1);
        EXPECT_GT(walk->GetStitchCount(), 10);
    }
    CRect2D second;
    ASSERT_TRUE(outlines->Children()[2]->GetBoundingRect(second, 0));
    // Walks 0 and 1 belong to the first applique, so walk 2 is the first of the second and must
    // start near x = 1000, with 10 units of slack. Taking the smaller of left and right avoids
    // relying on which way round the rectangle is stored.
    EXPECT_GE(std::min(second.left, second.right), 990.0) << "in sewing order, where the appliques lie";
}

} // namespace
} // namespace corvantia::testing
