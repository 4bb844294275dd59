/*
 * Checks how runs and fills take patterns from the registered library, sew them and carry them
 * through design files. The fixture registers a library of its own, and the file tests swap it for
 * null or for another one to see what a design brings along. Those tests make an object, bind and
 * sew it, copy its stitches or count, hand it to a document to save, then reopen the file and
 * compare. The library that an opening is meant to use has to be registered before the file is
 * opened.
 */
#include "PatternFixtures.h"

#include "document/patterns/Custom.h"
#include "document/patterns/CustomFactory.h"
#include "fillengine/params/StitchParams.h"
#include "objects/condensed/DavToWf.h"
#include "objects/core/OutlineDrawParams.h"
#include "objects/core/PatternLibrary.h"
#include "objects/fills/OutlineGroup.h"
#include "objects/functions/MachineFunctions.h"
#include "objects/runs/RunTexts.h"
#include "objects/runs/SequinObject.h"
#include "objects/runs/Walk.h"
#include "objects/vectors/VectorFill.h"
#include "platform/graphics/PictureSurface.h"
#include "platform/graphics/PngFile.h"
#include "platform/host/Prompts.h"
#include "platform/serial/Archive.h"
#include "platform/serial/File.h"
#include "platform/text/StringTable.h"
#include "stitches/expanded/ExpandedPoint.h"
#include "stitches/points/PointKinds.h"
#include "styles/DecorativeParams.h"
#include "styles/StyleDefaults.h"
#include "styles/TieParams.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace corvantia::testing {
namespace {

/// Saves the object as the only one of a design, in a ".ziv" file of that name in the folder.
std::filesystem::path SaveAlone(std::unique_ptr<COutlines> object, const ScratchFolder& files, const char* name)
{
    // The document lives only for this call and takes the object with it, so a caller that wants
    // to compare stitches later must copy them first. A failed save is recorded as a test failure,
    // but the path is returned all the same.
    RecordingPrompts prompts;
    COru4Doc document(&prompts);
    auto design = std::make_unique<CDesign>(0);
    design->AddChild(std::move(object));
    document.InsertDesign(false, std::move(design));
    const auto path = files.Path() / name;
    EXPECT_TRUE(document.SaveDesignFile(path));
    return path;
}

// The y axis grows upwards in these boxes, so top less bottom is the height: a box from y 0 to y
// 200 gives 200.
double Span(const CRect2D& box)
{
    return box.top - box.bottom;
}

// Each comparison adds 1 for a stitch with the Sequin function code and 0 for one without, so the
// result is the number of sequins dropped, not the number of stitches around them.
int CountDrops(const StitchArray& stitches)
{
    int drops = 0;
    for (const CExpandedPoint& stitch : stitches)
        drops += stitch.GetFunctionCode() == ExpandedFunction::Sequin;
    return drops;
}

/// Registers a library for the life of the fixture and takes it away again.
class RunPatternLibrary : public ::testing::Test {
protected:
    // GoogleTest makes a new fixture object for each test, so patterns that one test files or
    // imports into the library do not reach the next.
    void SetUp() override
    {
        RegisterDocumentFixtures();
        RegisterRunTexts();
        AddFixturePatterns(library);
        SetPatternLibrary(&library);
    }
    // Clears whichever library a test left registered. The registration is a pointer and the
    // library object belongs to the fixture or the test, so it must not stay set once they are
    // gone.
    void TearDown() override { SetPatternLibrary(nullptr); }

    static CRect2D StitchBounds(const CWalk& walk)
    {
        // The box starts inside out, with left and bottom at 1e9 and right and top at -1e9, so the
        // first stitch sets all four sides. A walk without stitches gets this starting box back,
        // which is why the callers check the stitch count as well.
        CRect2D box(1e9, -1e9, -1e9, 1e9);
        for (const CExpandedPoint& stitch : walk.Stitches()) {
            const CPoint2D p = stitch.GetPoint2D();
            box.left = std::min(box.left, p.x);
            box.right = std::max(box.right, p.x);
            box.top = std::max(box.top, p.y);
            box.bottom = std::min(box.bottom, p.y);
        }
        return box;
    }

    // The folder is declared before the library because members are built in order and destroyed
    // in reverse: the library needs the path when it is made, and the folder outlives it.
    TempFolder folder;
    CCustomFactory library{folder.Path()};
};

TEST_F(RunPatternLibrary, LibraryPatternIsLaidAlongThePathAndTheDesignKeepsIt)
{
    auto walk = RunThrough(WalkKind::kDecorative, {{0, 0}, {400, 0}, {400, 200}});
    ILibraryPattern* pattern = library.FindPattern("Zigzag", kDecorativeStitch);
    ASSERT_NE(pattern, nullptr);
    // The checks below read stitches without another GenerateStitches, so this call with true is
    // relied on to leave the run sewn with the pattern. The sequin tests pass false and sew the
    // run themselves.
    ASSERT_TRUE(walk->SetPattern(pattern, true));

    EXPECT_EQ(walk->GetPattern(), pattern);
    ASSERT_NE(walk->m_pPatternId, nullptr);
    EXPECT_EQ(walk->m_pPatternId->m_strName, "Zigzag");
    EXPECT_EQ(walk->Style().GetWalkDecorativeParams()->m_strDecorativePattern, "Zigzag");
    EXPECT_NEAR(walk->m_decorative.layout.patternWidth, 58.0, 1e-6) << "the motif's extent less the margin";
    // Copies of a 60-unit motif along 600 units of path, each as tall as the motif.
    ASSERT_GT(walk->Stitches().size(), 40u);
    const CRect2D box = StitchBounds(*walk);
    // The path ends at x 400 and y 200, so 380 and 150 leave room for a last motif that stops
    // short. The path alone is 200 units high, so a greater height shows that the motif stands out
    // from it.
    EXPECT_GT(box.right, 380.0);
    EXPECT_GT(box.top, 150.0);
    EXPECT_GT(box.top - box.bottom, 200.0);

    PictureSurface surface(480, 300);
    // The -1 turns the y axis over, since the surface counts downwards: the design point (0, 0)
    // lands on (40, 260) and (400, 200) on (440, 60), both inside the 480 by 300 picture.
    surface.SetTransform(SurfaceMatrix{1, 0, 0, -1, 40, 260});
    COutlineDrawParams params(surface, 100, {0x0000C0});
    params.SetColor(0x0000C0);
    walk->m_bShowWireframeLines = 1;
    walk->DrawWireframe(walk->m_mainPoints, walk->m_outlinePts0, params, nullptr, nullptr);
    EXPECT_EQ(walk->DrawDesign(params), 1);
    const auto picture = std::filesystem::path(::testing::TempDir()) / "decorative-run.png";
    EXPECT_EQ(WritePng(surface.GetPicture(), picture), "");
    std::printf("picture: %s\n", picture.c_str());

    ScratchFolder files("decorative-run");
    RecordingPrompts prompts;
    COru4Doc document(&prompts);
    auto design = std::make_unique<CDesign>(0);
    // Counted now because the next line moves the walk into the design and leaves this pointer
    // empty.
    const std::size_t stitchCount = walk->Stitches().size();
    design->AddChild(std::move(walk));
    document.InsertDesign(false, std::move(design));
    const auto path = files.Path() / "Decorative.ziv";
    ASSERT_TRUE(document.SaveDesignFile(path));

    // The file carries the pattern: without a library the run sews as it was saved.
    SetPatternLibrary(nullptr);
    for (const bool withLibrary : {false, true}) {
        SetPatternLibrary(withLibrary ? &library : nullptr);
        COru4Doc reopened(&prompts);
        ASSERT_EQ(reopened.OnOpenDocument(path), OpenResult::Opened);
        const ChildList& opened = reopened.GetDesign(0)->Children();
        ASSERT_EQ(opened.size(), 1u);
        auto* openedWalk = dynamic_cast<CWalk*>(opened[0].get());
        ASSERT_NE(openedWalk, nullptr);
        // Equals comes before GenerateStitches, so it judges the object as it was read from the
        // file and not as it was sewn afterwards.
        EXPECT_TRUE(openedWalk->Equals(*document.GetDesign(0)->Children()[0])) << withLibrary;
        openedWalk->GenerateStitches(1);
        EXPECT_EQ(openedWalk->Stitches().size(), stitchCount) << withLibrary;
    }
}

TEST_F(RunPatternLibrary, ADesignBringsItsStitchIntoALibraryThatLacksIt)
{
    auto walk = RunThrough(WalkKind::kDecorative, {{0, 0}, {400, 0}, {400, 200}});
    ASSERT_TRUE(walk->SetPattern(library.FindPattern("Zigzag", kDecorativeStitch), true));
    // A copy, not a reference: SaveAlone takes the walk, and these points are compared with the
    // reopened run much later.
    const StitchArray saved = walk->Stitches();
    ASSERT_GT(saved.size(), 40u);

    ScratchFolder files("carried-stitch");
    RecordingPrompts prompts;
    const auto path = SaveAlone(std::move(walk), files, "Carried.ziv");

    // Another user's library, which has never held the stitch; the file is opened twice.
    TempFolder otherFolder;
    CCustomFactory other(otherFolder.Path());
    SetPatternLibrary(&other);
    // Both openings use the same library. The first has to file the stitch as "*Zigzag"; the
    // second has to recognise that entry, so the count stays at 1.
    for (int opening = 0; opening < 2; ++opening) {
        SCOPED_TRACE(opening);
        COru4Doc reopened(&prompts);
        ASSERT_EQ(reopened.OnOpenDocument(path), OpenResult::Opened);
        ASSERT_EQ(other.GetSpecialStitchCount(), 1) << "a file opened again brings no second copy";
        CSpecialStitch* imported = other.GetSpecialStitchAt(0);
        EXPECT_EQ(imported->m_strName, "*Zigzag");
        EXPECT_TRUE(std::filesystem::is_empty(otherFolder.Path())) << "an imported stitch writes no file";

        // The star belongs to the library entry alone. The run's record still says "Zigzag", so
        // looking up the plain name has to reach the marked stitch when the library has no
        // unmarked one.
        auto* opened = dynamic_cast<CWalk*>(reopened.GetDesign(0)->Children().at(0).get());
        ASSERT_NE(opened, nullptr);
        EXPECT_EQ(opened->GetPattern(), imported) << "the walk finds the stitch under the name it was made with";
        EXPECT_EQ(opened->Style().GetWalkDecorativeParams()->m_strDecorativePattern, "Zigzag");
        opened->GenerateStitches(1);
        // The sizes must agree before the loop indexes both arrays with the same counter, hence an
        // assertion that ends the test.
        ASSERT_EQ(opened->Stitches().size(), saved.size());
        for (std::size_t i = 0; i < saved.size(); ++i)
            EXPECT_NEAR(opened->Stitches()[i].GetPoint2D().Distance(saved[i].GetPoint2D()), 0.0, 1e-6) << i;
    }

    // Saved again from there, the file carries the stitch under its own name, not the marked one.
    COru4Doc again(&prompts);
    ASSERT_EQ(again.OnOpenDocument(path), OpenResult::Opened);
    // This saves over the same path while the second library is still registered, so the run being
    // written is bound to the marked entry. Opening the result with a third, empty library then
    // shows which name went into the file.
    ASSERT_TRUE(again.SaveDesignFile(path));
    TempFolder thirdFolder;
    CCustomFactory third(thirdFolder.Path());
    SetPatternLibrary(&third);
    COru4Doc last(&prompts);
    ASSERT_EQ(last.OnOpenDocument(path), OpenResult::Opened);
    ASSERT_EQ(third.GetSpecialStitchCount(), 1);
    EXPECT_EQ(third.GetSpecialStitchAt(0)->m_strName, "*Zigzag");

    // The user's own stitch of that name comes before the one the design brought in.
    SetPatternLibrary(&library);
    COru4Doc home(&prompts);
    ASSERT_EQ(home.OnOpenDocument(path), OpenResult::Opened);
    // The library had its own Zigzag at index 0, so the imported copy comes second. Both answer to
    // the name "Zigzag", and the lookup has to settle on index 0.
    ASSERT_EQ(library.GetSpecialStitchCount(), 2);
    EXPECT_EQ(library.GetSpecialStitchAt(1)->m_strName, "*Zigzag");
    EXPECT_EQ(library.FindPattern("Zigzag", kDecorativeStitch), library.GetSpecialStitchAt(0));
}

TEST_F(RunPatternLibrary, AFillOpenedWhereTheLibraryLacksItsPatternsSewsAsSaved)
{
    // One fill type with the number of patterns it should add to an empty library. A decorative
    // fill brings one special stitch; a sequin fill names a pattern and a shape, so it brings two
    // pattern fills and no special stitch.
    struct Case {
        const char* name;
        int stitchType;
        int stitchesBroughtIn;
        int fillsBroughtIn;
    };
    for (const Case& c :
        {Case{"decorative", CSGFillParams::kDecorative, 1, 0}, Case{"sequin", CSGFillParams::kSequin, 0, 2}}) {
        SCOPED_TRACE(c.name);
        // The round before ends with its own library registered, so the fixture's library is put
        // back before the next fill is made and sewn from the patterns it holds.
        SetPatternLibrary(&library);
        auto group = PatternedFill(c.stitchType);
        group->GenerateStitches(1);
        const StitchArray saved = group->Stitches();
        ASSERT_GT(saved.size(), 100u);

        ScratchFolder files("carried-fill");
        RecordingPrompts prompts;
        const auto path = SaveAlone(std::move(group), files, "Fill.ziv");

        TempFolder otherFolder;
        CCustomFactory other(otherFolder.Path());
        SetPatternLibrary(&other);
        for (int opening = 0; opening < 2; ++opening) {
            COru4Doc reopened(&prompts);
            ASSERT_EQ(reopened.OnOpenDocument(path), OpenResult::Opened);
            // The expected numbers are the same for both openings, so patterns that are already
            // there must be found again and not added a second time.
            EXPECT_EQ(other.GetSpecialStitchCount(), c.stitchesBroughtIn) << opening;
            EXPECT_EQ(static_cast<int>(other.PatternFills().size()), c.fillsBroughtIn) << opening;
            EXPECT_TRUE(std::filesystem::is_empty(otherFolder.Path())) << "brought-in patterns write no file";
            COutlines* opened = reopened.GetDesign(0)->Children().at(0).get();
            opened->GenerateStitches(1);
            // Pictures are written only when the variable names a folder. The file name depends on
            // the case alone, so the second opening overwrites the picture of the first, and the
            // result of the write is not part of the test.
            if (const char* pictures = std::getenv("CORVANTIA_RENDER_DIR")) {
                PictureSurface surface(440, 440);
                surface.SetTransform(SurfaceMatrix{1, 0, 0, -1, 20, 420});
                COutlineDrawParams params(surface, 100, {0x804000});
                params.SetColor(0x804000);
                opened->DrawDesign(params);
                WritePng(surface.GetPicture(),
                    std::filesystem::path(pictures) / (std::string("carried-") + c.name + ".png"));
            }
            ASSERT_EQ(opened->Stitches().size(), saved.size()) << opening;
            for (std::size_t i = 0; i < saved.size(); ++i) {
                // The function codes are compared as well as the positions, because a sequin drop
                // and a plain stitch can lie on the same point.
                ASSERT_EQ(opened->Stitches()[i].GetFunctionCode(), saved[i].GetFunctionCode()) << i;
                ASSERT_NEAR(opened->Stitches()[i].GetPoint2D().Distance(saved[i].GetPoint2D()), 0.0, 1e-6) << i;
            }
        }
        // The decorative case leaves this list empty and the loop does nothing; for the sequin
        // case it checks the mark on both names.
        for (const auto& fill : other.PatternFills())
            EXPECT_EQ(fill->m_strName.front(), CCustomFactory::ImportedMark) << fill->m_strName;
    }
}

/// A condensed function record: the function number and bytes 2 to 4.
CCondensedPoint Function(int function, int b2 = 0)
{
    // The function number goes into the high byte and b2 into the low one: Function(21, 1) gives
    // 21 * 256 + 1 = 5377. A b2 above 255 would run into the function number.
    return CCondensedPoint(static_cast<char>(0x87), static_cast<std::int16_t>((function << 8) | b2), 0);
}

// The counterpart of Function for records that carry a position: the code says what the record is,
// and the point takes the place of the packed function word.
CCondensedPoint RunPoint(int code, int x, int y)
{
    return CCondensedPoint(code, IntPoint{x, y});
}

/// The objects of a condensed stream that defines pattern A as a zigzag of the given height and sews one walk
/// that takes it.
std::unique_ptr<CDesign> ReadStreamWithItsOwnPattern(int height)
{
    // The four points between Function(22, 0) and Function(21, 1) are the pattern: with height 40
    // they rise from y 100 to 140 at x 110 and come back to 100. The three points after
    // Function(12) are the walk, 300 units along x and then 300 along y.
    CondensedRecords records{Function(22, 0), RunPoint(0x81, 100, 100), RunPoint(0x81, 110, 100 + height),
        RunPoint(0x81, 120, 100), RunPoint(0x83, 130, 100), Function(21, 1), Function(12), RunPoint(0x81, 0, 0),
        RunPoint(0x81, 300, 0), RunPoint(0x81, 300, 300)};
    auto design = std::make_unique<CDesign>();
    CDavToWf converter;
    // A failed conversion is recorded but the design is still returned, so the caller has to check
    // the child count before it uses a child.
    EXPECT_TRUE(converter.ConvertList(records, *design, CDavToWf::kWholeNoLink));
    return design;
}

/// The height of the objects' common bounding rectangle.
double HeightOf(const std::vector<std::unique_ptr<COutlines>>& objects)
{
    // The limits start the wrong way round so that the first rectangle replaces both. Objects
    // without a bounding rectangle are skipped, and if none has one the result is -2e9, which no
    // height comparison accepts.
    double top = -1e9;
    double bottom = 1e9;
    for (const auto& object : objects) {
        CRect2D rect;
        if (object->GetBoundingRect(rect, 0)) {
            // Taking the larger and the smaller of the two sides makes the result independent of
            // which way up a rectangle is stored.
            top = std::max(top, std::max(rect.top, rect.bottom));
            bottom = std::min(bottom, std::min(rect.top, rect.bottom));
        }
    }
    return top - bottom;
}

TEST_F(RunPatternLibrary, APatternThatACondensedStreamDefinesIsFiledInTheLibraryForItsWalks)
{
    // A second stream that defines the pattern of the same name anew sews its own, not the one filed before.
    for (const int height : {10, 40}) {
        SCOPED_TRACE(height);
        const auto design = ReadStreamWithItsOwnPattern(height);
        ASSERT_EQ(design->GetChildCount(), 1);
        auto& walk = dynamic_cast<CWalk&>(*design->GetChild(0));
        ILibraryPattern* filed = library.FindPattern("DAV Special A", kDecorativeStitch);
        ASSERT_NE(filed, nullptr);
        // A pattern filed from a stream is written to disk, unlike the ones that opening a design
        // brings in. The static_cast is not checked at run time and relies on the library handing
        // out a CCustom for this name.
        EXPECT_TRUE(std::filesystem::exists(static_cast<CCustom*>(filed)->GetFileName()));
        std::vector<std::unique_ptr<COutlines>> motif;
        filed->CopyPatternObjects(motif);
        // Both rounds use the same name, so the height is what tells the definitions apart: the
        // second round must find 40 here, not the 10 filed in the first.
        EXPECT_NEAR(HeightOf(motif), height, 1e-6);

        EXPECT_EQ(walk.GetWalkType(), WalkKind::kDecorative);
        EXPECT_EQ(walk.GetPattern(), filed) << "the walk takes its pattern from the library";
        // The walk keeps a copy of the motif in its own record, so that copy is measured
        // separately from the library entry it was taken from.
        EXPECT_NEAR(HeightOf(CopiesOf(walk.PatternRecord().m_pattern)), height, 1e-6);
        EXPECT_GT(walk.GetStitchCount(), 20);
    }
    EXPECT_THROW(library.AddBuiltInSpecialStitch(CWalk(), 2), std::invalid_argument);
}

TEST_F(RunPatternLibrary, RunWhosePatternIsMissingBecomesANormalRun)
{
    // This test reads the shared prompts and not a local recorder, because InstancePattern is not
    // given one. They are cleared first so that the single message counted below comes from this
    // test.
    auto* prompts = dynamic_cast<RecordingPrompts*>(&CurrentPrompts());
    ASSERT_NE(prompts, nullptr);
    prompts->Clear();

    auto walk = RunThrough(WalkKind::kDecorative, {{0, 0}, {200, 0}});
    walk->SetPattern(library.FindPattern("Zigzag", kDecorativeStitch), false);
    EXPECT_TRUE(walk->InstancePattern());
    EXPECT_EQ(walk->GetWalkType(), WalkKind::kDecorative);

    // Changing the stored name has the effect of a library that lost the pattern. InstancePattern
    // looks the name up, finds nothing, turns the run into a normal one, drops the identity and
    // shows one message.
    walk->m_pPatternId->m_strName = "Gone";
    EXPECT_FALSE(walk->InstancePattern());
    EXPECT_EQ(walk->GetWalkType(), WalkKind::kNormal);
    EXPECT_EQ(walk->m_pPatternId, nullptr);
    ASSERT_EQ(prompts->Messages().size(), 1u);
    EXPECT_EQ(prompts->Messages()[0].text, LookupText(TextId::DecorativeStitchMissing));

    // Without a pattern the run forgets its identity; a sequin run never loses its kind here.
    auto sequin = RunThrough(WalkKind::kSequin, {{0, 0}, {200, 0}});
    EXPECT_TRUE(sequin->InstancePattern());
    // The failed lookup above already took the identity away, so this also checks that passing
    // null is accepted by a run that has none.
    walk->SetPattern(nullptr, false);
    EXPECT_EQ(walk->m_pPatternId, nullptr);
}

TEST_F(RunPatternLibrary, ABoundRunHoldsASizeOfItsStitchThatWidensItsHitBandUntilItLetsGo)
{
    auto* stitch = dynamic_cast<CSpecialStitch*>(library.FindPattern("Zigzag", kDecorativeStitch));
    ASSERT_NE(stitch, nullptr);
    // The fixture's stitch may hold sizes already, so the checks below count from this number and
    // not from zero.
    const std::size_t sizesBefore = stitch->Variants().size();
    {
        // The walk lives in an inner scope so that its destructor has run before the last check,
        // which expects its size to be given back. The length is set before the binding because
        // the size is made for the repeat length in force at that moment.
        auto walk = RunThrough(WalkKind::kDecorative, {{0, 0}, {300, 0}});
        walk->SetStitchLength(90.0);
        ASSERT_TRUE(walk->SetPattern(stitch, true));
        const DigitizePtArray* instance = walk->PatternInstance();
        ASSERT_NE(instance, nullptr);
        EXPECT_EQ(stitch->Variants().size(), sizesBefore + 1) << "a 90-unit repeat is a size of its own";
        int lowest = 0;
        int highest = 0;
        ASSERT_TRUE(stitch->GetInstanceExtent(instance, lowest, highest));
        EXPECT_GT(highest, 20);
        const CWalk::HitBand band = walk->GetHitBand();
        // Each side is 10 units plus the reach of the motif on that side. A motif from -5 to 30
        // gives 15 below and 40 above; lowest is subtracted because it is negative when the motif
        // dips under the path.
        EXPECT_DOUBLE_EQ(band.below, 10.0 - lowest);
        EXPECT_DOUBLE_EQ(band.above, 10.0 + highest);

        // Below the path, away from every stitch, the wider side of the band still counts.
        const CPoint2D below(150, -(20.0 + (band.above - 20.0) / 2));
        // The point lies halfway between 20 and band.above, but under the path: with 40 above it
        // is at y -30. The bound run takes the hit although its stitches are elsewhere, and a
        // plain run on the same path must not.
        EXPECT_EQ(walk->HitTestPoint(below, 100), 1);
        auto plain = RunThrough(WalkKind::kNormal, {{0, 0}, {300, 0}});
        EXPECT_EQ(plain->HitTestPoint(below, 100), 0);
        // The region is in whole units, so its highest point is compared with the band cut to an
        // integer: 40.7 would give 40. The start of -1000 lies below the points of the region, so
        // the first one replaces it.
        int top = -1000;
        const std::vector<IntPoint> region = walk->CreateHitBand();
        for (const IntPoint& p : region)
            top = std::max(top, p.y);
        EXPECT_EQ(top, static_cast<int>(band.above));

        // The run with the outline of its hit region around it.
        PictureSurface surface(360, 160);
        surface.SetTransform(SurfaceMatrix{1, 0, 0, -1, 30, 100});
        COutlineDrawParams params(surface, 100, {0x0000C0});
        params.SetColor(0x0000C0);
        EXPECT_EQ(walk->DrawDesign(params), 1);
        std::vector<SurfacePoint> outline;
        for (const IntPoint& p : region)
            outline.push_back({p.x, p.y});
        // A polyline joins its points in order and does not close by itself, so the first point is
        // repeated at the end.
        outline.push_back(outline.front());
        surface.SetPen(Pen{0x008000, 1, PenStyle::Solid});
        surface.Polyline(outline);
        const auto picture = std::filesystem::path(::testing::TempDir()) / "decorative-run-hit-band.png";
        EXPECT_EQ(WritePng(surface.GetPicture(), picture), "");
        std::printf("picture: %s\n", picture.c_str());

        // Binding again gives the old size back before taking the new one.
        ASSERT_TRUE(walk->InstancePattern());
        EXPECT_EQ(stitch->Variants().size(), sizesBefore + 1);
    }
    EXPECT_EQ(stitch->Variants().size(), sizesBefore) << "the last user's size goes with it";
}

TEST_F(RunPatternLibrary, NameThatTheLibraryLacksKeepsTheCarriedPattern)
{
    auto walk = RunThrough(WalkKind::kDecorative, {{0, 0}, {300, 0}});
    walk->SetPattern(library.FindPattern("Zigzag", kDecorativeStitch), true);
    const std::size_t before = walk->Stitches().size();
    const double height = Span(StitchBounds(*walk));
    ASSERT_GT(before, 0u);
    // Only the name in the style changes; the run still holds the motif it took from the library.
    // As the new name is not found there, sewing has to fall back on that motif.
    walk->Style().GetWalkDecorativeParams()->m_strDecorativePattern = "Elsewhere";
    walk->GenerateStitches(1);
    // The second pass is deliberate: if sewing scaled the carried motif in place, the change would
    // build up with each pass and show in the count or the height.
    walk->GenerateStitches(1);
    EXPECT_EQ(walk->Stitches().size(), before);
    EXPECT_DOUBLE_EQ(Span(StitchBounds(*walk)), height) << "the carried motif is not scaled again";
}

TEST_F(RunPatternLibrary, SequinRunSetsTheLibrarySequinAlongItsPath)
{
    auto walk = RunThrough(WalkKind::kSequin, {{0, 0}, {500, 0}});
    ILibraryPattern* pattern = library.FindPattern("Cup", CustomType::kSequinPattern);
    ILibraryPattern* shape = library.FindPattern("Square", CustomType::kSequinShape);
    ASSERT_NE(pattern, nullptr);
    ASSERT_NE(shape, nullptr);
    // A sequin run takes two library entries, the pattern that holds the sequin down and, as the
    // third argument, the shape of the sequin itself. Each is looked up under its own type.
    ASSERT_TRUE(walk->SetPattern(pattern, false, shape));
    const CDecorativeParams& record = *walk->Style().GetWalkSequinParams();
    EXPECT_EQ(record.m_strSequinPattern, "Cup");
    EXPECT_EQ(record.m_strSequinShape, "Square");
    EXPECT_EQ(walk->m_pPatternId, nullptr) << "a sequin run keeps its identities in the sequin record";

    walk->GenerateStitches(1);
    // The object is fetched after sewing, and again after the next GenerateStitches below, because
    // sewing can put a new one in its place and a pointer kept from before would be stale.
    CSequinObject* sequin = walk->GetSequinObject();
    ASSERT_NE(sequin, nullptr);
    EXPECT_EQ(sequin->m_strShapeName, "Square");
    EXPECT_EQ(sequin->m_nShapeWidth, 40);
    const int drops = CountDrops(walk->Stitches());
    // 500 units at a shape width of 40 have room for 12.5 sequins, so 13 is the most when they sit
    // edge to edge, and 9 allows a spacing of up to about 55 units.
    EXPECT_GE(drops, 9) << "sequins every shape width or so along 500 units";
    EXPECT_LE(drops, 13);
    const CRect2D box = StitchBounds(*walk);
    EXPECT_GT(box.right, 450.0);
    // The path is flat, so the whole height comes from the stitches that hold the sequins: 40 for
    // the shape and 5 to spare.
    EXPECT_LT(box.top - box.bottom, 45.0) << "the stitches stay on the path within the sequin";

    PictureSurface surface(560, 120);
    surface.SetTransform(SurfaceMatrix{1, 0, 0, -1, 30, 60});
    COutlineDrawParams params(surface, 100, {0x00A000});
    params.SetColor(0x00A000);
    EXPECT_EQ(walk->DrawDesign(params), 1);
    const auto picture = std::filesystem::path(::testing::TempDir()) / "sequin-run.png";
    EXPECT_EQ(WritePng(surface.GetPicture(), picture), "");
    std::printf("picture: %s\n", picture.c_str());

    // A name the library lacks leaves a new, empty sequin object and no stitches.
    walk->Style().GetWalkSequinParams()->m_strSequinShape = "Missing";
    walk->GenerateStitches(1);
    ASSERT_NE(walk->GetSequinObject(), nullptr);
    EXPECT_TRUE(walk->GetSequinObject()->PatternObjects().empty());
}

TEST_F(RunPatternLibrary, SequinRunKeepsItsSequinThroughTheDesignFile)
{
    auto walk = RunThrough(WalkKind::kSequin, {{0, 0}, {300, 100}});
    walk->SetPattern(library.FindPattern("Cup", CustomType::kSequinPattern), false,
        library.FindPattern("Square", CustomType::kSequinShape));
    walk->GenerateStitches(1);
    ASSERT_NE(walk->GetSequinObject(), nullptr);
    // The stitches and the width are copied while the walk is still at hand; it is moved into the
    // design further down.
    const StitchArray saved = walk->Stitches();
    const int savedWidth = walk->GetSequinObject()->m_nShapeWidth;
    ASSERT_GT(CountDrops(saved), 0);

    ScratchFolder files("sequin-run");
    RecordingPrompts prompts;
    COru4Doc document(&prompts);
    auto design = std::make_unique<CDesign>(0);
    design->AddChild(std::move(walk));
    document.InsertDesign(false, std::move(design));
    const auto path = files.Path() / "Sequins.ziv";
    ASSERT_TRUE(document.SaveDesignFile(path));

    SetPatternLibrary(nullptr);
    COru4Doc reopened(&prompts);
    ASSERT_EQ(reopened.OnOpenDocument(path), OpenResult::Opened);
    auto* opened = dynamic_cast<CWalk*>(reopened.GetDesign(0)->Children().at(0).get());
    ASSERT_NE(opened, nullptr);
    // Read before any sewing, with no library registered, so the sequin object can only have come
    // from the file.
    CSequinObject* sequin = opened->GetSequinObject();
    ASSERT_NE(sequin, nullptr) << "the sequin travels with the run";
    EXPECT_EQ(sequin->m_nShapeWidth, savedWidth);
    EXPECT_EQ(sequin->PatternObjects().size(), 3u);
    opened->GenerateStitches(1);
    ASSERT_EQ(opened->Stitches().size(), saved.size());
    for (std::size_t i = 0; i < saved.size(); ++i) {
        EXPECT_EQ(opened->Stitches()[i].GetFunctionCode(), saved[i].GetFunctionCode()) << i;
        EXPECT_NEAR(opened->Stitches()[i].GetPoint2D().Distance(saved[i].GetPoint2D()), 0.0, 1e-6) << i;
    }
}

} // namespace
} // namespace corvantia::testing

namespace corvantia::testing {
namespace {

// Reads the file in binary and byte by byte, so neither line ends nor white space are changed. A
// file that cannot be opened gives an empty vector, so the caller asserts that each save worked
// before it compares.
std::vector<char> FileBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

/// A decorative run, a decorative fill and a sequin fill, as the design file of the earlier record layout holds
/// them.
std::unique_ptr<CDesign> DecoratedDesign(CCustomFactory& library)
{
    auto design = std::make_unique<CDesign>(0);
    auto walk = RunThrough(WalkKind::kDecorative, {{0, 0}, {400, 0}, {400, 200}});
    walk->SetPattern(library.FindPattern("Zigzag", kDecorativeStitch), true);
    design->AddChild(std::move(walk));
    design->AddChild(PatternedFill(CSGFillParams::kDecorative));
    design->AddChild(PatternedFill(CSGFillParams::kSequin));
    // The three objects are sewn together at the end, so the design holds stitches for its
    // patterns before a document takes it. PatternedFill is given no library, so the caller keeps
    // the fixture's one registered.
    for (const auto& child : design->Children())
        child->GenerateStitches(1);
    return design;
}

// The folder comes from a macro that the build has to define as a string. The tests only read this
// file; what they save goes to a scratch folder.
const std::filesystem::path kEarlierLayoutDesign
    = std::filesystem::path(CORVANTIA_TEST_DATA) / "document" / "earlier-decorative-records.ziv";

TEST_F(RunPatternLibrary, ADesignOfTheEarlierRecordLayoutOpensWithItsRecordsAndSewsAsSaved)
{
    RecordingPrompts prompts;
    COru4Doc opened(&prompts);
    ASSERT_EQ(opened.OnOpenDocument(kEarlierLayoutDesign), OpenResult::Opened);
    const ChildList& objects = opened.GetDesign(0)->Children();
    ASSERT_EQ(objects.size(), 3u);
    // The objects come in the order in which DecoratedDesign adds its own: run, decorative fill,
    // sequin fill. The index therefore decides which of the style's records is read.
    const CDecorativeParams& run = *objects[0]->Style().GetWalkDecorativeParams();
    EXPECT_EQ(run.m_strDecorativePattern, "Zigzag");
    EXPECT_EQ(run.m_nScalePercent, 0) << "the value stored, not the record's default";
    EXPECT_EQ(run.m_nSequinColor, 0);
    EXPECT_EQ(objects[1]->Style().GetFillDecorativeParams()->m_strDecorativePattern, "Zigzag");
    const CDecorativeParams& sequin = *objects[2]->Style().GetFillSequinParams();
    EXPECT_EQ(sequin.m_strSequinPattern, "Cup");
    EXPECT_EQ(sequin.m_strSequinShape, "Square");
    EXPECT_EQ(sequin.m_nKind, CDecorativeParams::kSequinKind);
    EXPECT_EQ(sequin.m_nAutoAdjust, 1);
    for (const auto& object : objects) {
        // The stitches read from the file are copied before GenerateStitches replaces them. The
        // distance must be exactly 0.0 here, where the other tests allow 1e-6, so the sewing has
        // to repeat the saved points to the last bit.
        const StitchArray saved = object->Stitches();
        ASSERT_GT(saved.size(), 50u);
        object->GenerateStitches(1);
        ASSERT_EQ(object->Stitches().size(), saved.size()) << object->GetKindName();
        for (std::size_t i = 0; i < saved.size(); ++i)
            ASSERT_EQ(object->Stitches()[i].GetPoint2D().Distance(saved[i].GetPoint2D()), 0.0) << i;
    }
}

/// The objects of the document's first design, each as the class archive writes it.
std::vector<std::vector<std::uint8_t>> ObjectBytes(const COru4Doc& document)
{
    // Every object gets a memory file and an archive of its own, so its bytes do not depend on the
    // objects written before it, and a difference points to one index.
    std::vector<std::vector<std::uint8_t>> bytes;
    for (const auto& object : document.GetDesign(0)->Children()) {
        CMemFile file;
        {
            // The archive is flushed and leaves its scope before Detach takes the buffer, so no
            // bytes are still waiting in it.
            CArchive ar(&file, CArchive::store);
            ar.WriteObject(object.get());
            ar.Flush();
        }
        bytes.push_back(file.Detach());
    }
    return bytes;
}

TEST_F(RunPatternLibrary, DecoratedDesignsSaveReopenAndSaveAgainToTheSameBytes)
{
    ScratchFolder files("decorative-records");
    RecordingPrompts prompts;
    for (const bool earlier : {true, false}) {
        SCOPED_TRACE(earlier ? "earlier layout" : "made here");
        // The first document starts either from the stored file or from a design made here; after
        // that both go through the same chain of saves, Once to Twice to Thrice.
        COru4Doc first(&prompts);
        if (earlier) {
            ASSERT_EQ(first.OnOpenDocument(kEarlierLayoutDesign), OpenResult::Opened);
        } else {
            first.InsertDesign(false, DecoratedDesign(library));
            // As after any edit, the document brings its trims, connections and colour table up to date.
            first.UpdateDesign();
        }
        const auto once = files.Path() / "Once.ziv";
        const auto twice = files.Path() / "Twice.ziv";
        const auto thrice = files.Path() / "Thrice.ziv";
        ASSERT_TRUE(first.SaveDesignFile(once));
        COru4Doc second(&prompts);
        ASSERT_EQ(second.OnOpenDocument(once), OpenResult::Opened);
        // Comparing the objects one by one as well as the files tells a change in an object from a
        // change in the rest of the document.
        EXPECT_EQ(ObjectBytes(second), ObjectBytes(first));
        ASSERT_TRUE(second.SaveDesignFile(twice));
        COru4Doc third(&prompts);
        ASSERT_EQ(third.OnOpenDocument(twice), OpenResult::Opened);
        ASSERT_TRUE(third.SaveDesignFile(thrice));
        // With this check and the next, a failure shows where the change comes in: if only the
        // next one fails, the first trip through a file alters something and later trips are
        // stable.
        EXPECT_EQ(FileBytes(twice), FileBytes(thrice));
        EXPECT_EQ(FileBytes(once), FileBytes(twice));
        // Equal bytes would also come from a design that lost its patterns in the first save, so
        // the names are read from the last document too.
        const ChildList& objects = third.GetDesign(0)->Children();
        ASSERT_EQ(objects.size(), 3u);
        EXPECT_EQ(objects[0]->Style().GetWalkDecorativeParams()->m_strDecorativePattern, "Zigzag");
        EXPECT_EQ(objects[2]->Style().GetFillSequinParams()->m_strSequinShape, "Square");
    }
}

} // namespace
} // namespace corvantia::testing
