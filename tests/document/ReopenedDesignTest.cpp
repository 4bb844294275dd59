/*
 * Checks that designs survive saving, reopening, undo, redo and regeneration without loss. The
 * fixture fills a document with many kinds of object, and helpers edit an object through its
 * property page, collect stitch positions or list the threads in sewing order. Most checks save a
 * reference file first, take the document or a reopened copy along some path, save again and
 * compare the bytes. Where bytes cannot tell enough, stitches, colours, pattern measures or
 * picture places are compared. Objects are fetched again after an undo or redo, since these can
 * rebuild the design.
 */
#include "DigitizedDocumentFixture.h"

#include "objects/columns/Column.h"
#include "objects/columns/Singleline.h"
#include "objects/fills/Applique.h"
#include "objects/fills/CmplxFill.h"
#include "objects/runs/Manual.h"
#include "objects/runs/Walk.h"
#include "objects/special/CrossStitchWalk.h"
#include "platform/graphics/Picture.h"
#include "platform/graphics/PngFile.h"
#include "properties/store/PropManagerBase.h"
#include "styles/PrjDefaults.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <typeinfo>

namespace corvantia::testing {
namespace {

/// A design of every kind the program digitises, as the user makes it.
class ReopenedDesign : public DigitizedDocument {
protected:
    ReopenedDesign() : DigitizedDocument("reopened") { }

    /// Walk, column, fill, decorative run, sequin fill, lettering, cross stitch and a picture kept in the file.
    void AddEveryKind()
    {
        document.InsertDesign(true);
        // The objects below are built from these defaults, except the cross stitch, which is made
        // without them. Both the runs and the sequin fill come from fixture helpers.
        const CPrjDefaults* defaults = &document.GetNewObjectDefaults();

        auto walk = std::make_unique<CWalk>(defaults);
        AppendCorners(walk->m_mainPoints, {{0, 0}, {120, 10}, {240, -30}});
        Add(std::move(walk));

        // The rails get their points in pairs with the same x, so the column is 40 wide all along,
        // from y 100 to y 140.
        auto column = std::make_unique<CColumn1>(defaults);
        for (double x : {0.0, 100.0, 220.0}) {
            column->m_rail1Points.Append(CPoint2D(x, 100), PointKind::Corner);
            column->m_rail2Points.Append(CPoint2D(x, 140), PointKind::Corner);
        }
        // Digitising finishes a column in curve form.
        column->SetDigitizingMode(kCurveForm, 0.0, 0);
        Add(std::move(column));

        auto fill = std::make_unique<COutlineGroup>(defaults);
        fill->AddFillOutline({{0, 500}, {600, 500}, {600, 900}, {0, 900}});
        // This outline lies wholly within the first one, so the saved fill has more than one
        // contour to keep.
        fill->AddFillOutline({{200, 600}, {400, 600}, {400, 800}, {200, 800}});
        Add(std::move(fill));

        auto run = RunThrough(WalkKind::kDecorative, {{0, 1000}, {400, 1000}, {400, 1200}});
        // Asserted because a pattern absent from the library would leave a run that tests nothing
        // decorative.
        ASSERT_TRUE(run->SetPattern(library.FindPattern("Zigzag", kDecorativeStitch), true));
        Add(std::move(run));

        Add(PatternedFill(CSGFillParams::kSequin, {700, 0}));

        Add(FixtureLettering(defaults));

        auto cross = std::make_unique<CCrossStitchWalk>();
        // The painted cells (1, 1) and (2, 1) lie side by side inside this range and differ in
        // their last argument.
        cross->SetRange({0, 0, 4, 3});
        cross->PaintCell(1, 1, 1);
        cross->PaintCell(2, 1, 2);
        // Enter sews the painted cells.
        cross->GenerateCrossStitches();
        Add(std::move(cross));

        // A fatal failure inside the helper ends just the helper. The wrapper makes it end this
        // function as well.
        ASSERT_NO_FATAL_FAILURE(AddPictureKeptInside());

        // The colour table in the user's order, with a lock and a colour that nothing sews yet.
        CColorInfo spare;
        spare.m_nColor = 0x3399cc;
        document.AppendColor(spare, true);
        // The new colour was appended last and moves to the front. The entry that was first is now
        // entry 1, and that is the one locked next. Swapping the two calls would lock a different
        // thread.
        document.MoveColor(document.GetColorTableSize() - 1, 0);
        document.ToggleColorLocked(1);
    }
};

TEST_F(ReopenedDesign, ANewDesignOfEveryKindSavesAsItsReopenedFileSavesAgain)
{
    AddEveryKind();
    // The walk, column, fill, decorative run, sequin fill, lettering and cross stitch make seven.
    // The picture is kept in the document's own list and does not count as a child.
    ASSERT_EQ(document.GetCurrentDesign()->GetChildCount(), 7);
    const auto first = files.Path() / "First.ziv";
    ASSERT_TRUE(document.SaveDesignFile(first));

    // Saving must not change the document, or the file compared further down would depend on how
    // often it was saved.
    const auto twice = files.Path() / "Twice.ziv";
    ASSERT_TRUE(document.SaveDesignFile(twice));
    EXPECT_TRUE(FileBytes(twice) == FileBytes(first)) << "a second save writes the same bytes";

    const int steps = document.GetUndoCount();
    // At least one step for each of the seven objects. The exact count is left open, as the
    // picture and the colour changes may add their own.
    ASSERT_GE(steps, 7);
    // Going all the way back before going forward makes the redo build the design up again from
    // its start, so the stored form of every step takes part in the saved bytes.
    for (int i = 0; i < steps; ++i)
        document.Undo();
    for (int i = 0; i < steps; ++i)
        document.Redo();
    const auto redone = files.Path() / "Redone.ziv";
    ASSERT_TRUE(document.SaveDesignFile(redone));
    EXPECT_TRUE(FileBytes(redone) == FileBytes(first)) << "every step undone and redone, the file is the same";

    COru4Doc reopened(&prompts);
    ASSERT_EQ(reopened.OnOpenDocument(first), OpenResult::Opened);
    // Compared before the bytes, so that a lost object is reported as such and not just as a
    // differing file.
    ASSERT_EQ(reopened.GetDesign(0)->GetChildCount(), document.GetDesign(0)->GetChildCount());
    const auto again = files.Path() / "Again.ziv";
    ASSERT_TRUE(reopened.SaveDesignFile(again));
    EXPECT_TRUE(FileBytes(again) == FileBytes(first)) << "reopened and saved, the file is the same";
    ASSERT_EQ(reopened.GetColorTableSize(), document.GetColorTableSize());
    EXPECT_EQ(reopened.ColorTable()[0].m_nColor, 0x3399cc) << "the table keeps its order";
    // The spare thread is sewn by nothing. Reading must neither drop it from the table nor count a
    // use for it.
    EXPECT_EQ(reopened.ColorTable()[0].UseCount, 0);
    EXPECT_EQ(reopened.ColorTable()[1].Locked, 1);
    ASSERT_EQ(reopened.Pictures().size(), 1u);
    EXPECT_TRUE(reopened.Pictures()[0]->IsStoredInternally());
}

/// A setting each kind shows on its property page, and a value for it that differs from the default.
struct ShownSetting {
    const char* key;
    double value;
};
// The order decides: the first key that an object shows is the one edited, so an object showing
// both fill.Density and a later key gets its density changed.
constexpr ShownSetting kEditedSettings[]
    = {{"fill.Density", 7.5}, {"walk.StLength", 41.0}, {"crossstitch.Overlap", 3.0}, {"applique.ColumnWidth", 45}};

/// Selects the object, shows its properties as the page does and applies an edit of the first setting it shows.
bool EditThroughItsPage(COru4Doc& document, COutlines* object)
{
    // The document edits what is selected, so the selection is replaced here and stays on this
    // object after the return.
    document.Selection() = {object};
    CPropManager shown;
    // False also comes back below when none of the listed keys is shown. One caller takes that as
    // a failure, the other passes over the object.
    if (!document.DefineProperties(shown))
        return false;
    for (const ShownSetting& setting : kEditedSettings) {
        if (!shown.HasKey(setting.key))
            continue;
        // A store of its own with the single key, so that nothing else the page showed is applied
        // along with it.
        CPropManager edited;
        edited.DefineDouble(setting.key, setting.value, 0);
        edited.SetDefining(false);
        return document.SetProperty(edited, {setting.key});
    }
    return false;
}

/// Saves the design, which opens and saves again as it was, then for each of its objects opens the file twice: once to
/// edit the object through its page and undo the edit, once to regenerate it. Either way the file saved again holds the
/// bytes that were opened.
void ExpectEachObjectEditedAndUndoneOrRegeneratedSavesAsOpened(
    COru4Doc& document, RecordingPrompts& prompts, const std::filesystem::path& folder)
{
    const auto opened = folder / "Opened.ziv";
    ASSERT_TRUE(document.SaveDesignFile(opened));
    {
        // The plain round trip comes first and is asserted. If opening and saving alone changed
        // the bytes, the comparisons for the single objects below could not tell what an edit or a
        // regeneration did.
        COru4Doc reopened(&prompts);
        ASSERT_EQ(reopened.OnOpenDocument(opened), OpenResult::Opened);
        const auto again = folder / "Again.ziv";
        ASSERT_TRUE(reopened.SaveDesignFile(again));
        ASSERT_TRUE(FileBytes(again) == FileBytes(opened)) << "opened and saved";
    }
    const int count = document.GetDesign(0)->GetChildCount();
    for (int i = 0; i < count; ++i) {
        // With the object dereferenced, typeid gives its real class and not the base class, so a
        // failure names the kind concerned.
        const std::string kind = typeid(*document.GetDesign(0)->GetChild(i)).name();
        SCOPED_TRACE(kind);
        {
            // This copy is closed at the end of the block. The regeneration below starts from the
            // file again and is not influenced by the edit or its undo.
            COru4Doc reopened(&prompts);
            ASSERT_EQ(reopened.OnOpenDocument(opened), OpenResult::Opened);
            ASSERT_TRUE(EditThroughItsPage(reopened, reopened.GetDesign(0)->GetChild(i)));
            // Exactly one step, because the single Undo that follows has to take back the whole
            // edit.
            ASSERT_EQ(reopened.GetUndoCount(), 1);
            reopened.Undo();
            const auto undone = folder / "Undone.ziv";
            ASSERT_TRUE(reopened.SaveDesignFile(undone));
            EXPECT_TRUE(FileBytes(undone) == FileBytes(opened)) << "edited and undone";
        }
        COru4Doc reopened(&prompts);
        ASSERT_EQ(reopened.OnOpenDocument(opened), OpenResult::Opened);
        // As after any change, the design then ties its objects in sewing order.
        reopened.GetDesign(0)->GetChild(i)->Regenerate();
        reopened.UpdateDesign();
        const auto regenerated = folder / "Regenerated.ziv";
        ASSERT_TRUE(reopened.SaveDesignFile(regenerated));
        EXPECT_TRUE(FileBytes(regenerated) == FileBytes(opened)) << "regenerated";
    }
}

TEST_F(ReopenedDesign, ASequinFillWhoseDirectionBecameARecordSavesAsItsReopenedFileSavesAgain)
{
    // Its rows slant, so its widest row crosses the fill and its first generation turns that row into a record,
    // which turns the sequins' frame to it.
    document.InsertDesign(true);
    auto fill = PatternedFill(CSGFillParams::kSequin, {700, 0});
    // Set before the fill is added, since the direction record asserted below must come from its
    // first generation.
    fill->m_dStitchAngle = 45.0;
    Add(std::move(fill));
    const auto& sewn = static_cast<const COutlineGroup&>(*document.GetCurrentDesign()->Children().front());
    // A precondition of the test: without the record, the comparisons below would pass without
    // having tried the case. The reference is not used after this line, because the undo removes
    // the fill.
    ASSERT_FALSE(sewn.m_directionPoints.empty());
    const auto first = files.Path() / "First.ziv";
    ASSERT_TRUE(document.SaveDesignFile(first));

    // The redo brings the fill back from its stored form, so the record and the turned frame must
    // both be part of it.
    document.Undo();
    document.Redo();
    const auto redone = files.Path() / "Redone.ziv";
    ASSERT_TRUE(document.SaveDesignFile(redone));
    EXPECT_TRUE(FileBytes(redone) == FileBytes(first)) << "undone and redone, the file is the same";

    COru4Doc reopened(&prompts);
    ASSERT_EQ(reopened.OnOpenDocument(first), OpenResult::Opened);
    const auto again = files.Path() / "Again.ziv";
    ASSERT_TRUE(reopened.SaveDesignFile(again));
    EXPECT_TRUE(FileBytes(again) == FileBytes(first)) << "reopened and saved, the file is the same";
}

/// Every stitch position of the objects of the first design, in sewing order.
std::vector<CPoint2D> StitchPositions(const COru4Doc& document)
{
    std::vector<CPoint2D> positions;
    for (const auto& child : document.GetDesign(0)->Children()) {
        // A new array for each child, whose positions are then added behind those of the children
        // before it. Positions are kept as doubles, and the callers compare them exactly, so both
        // the order and the number of stitches count.
        StitchArray stitches;
        child->AppendStitches(stitches);
        for (const CExpandedPoint& stitch : stitches)
            positions.emplace_back(stitch.GetX2D(), stitch.GetY2D());
    }
    return positions;
}

TEST_F(ReopenedDesign, ColumnsSewAlongTheirDirectionLinesAfterAReopening)
{
    document.InsertDesign(true);
    const CPrjDefaults* defaults = &document.GetNewObjectDefaults();
    // A bend, where a slanted direction line turns the stitches away from the rails' own pairing.
    auto column = std::make_unique<CColumn2>(defaults);
    AppendCorners(column->m_rail1Points, {{0, 0}, {300, 0}, {300, 300}});
    AppendCorners(column->m_rail2Points, {{0, 60}, {240, 60}, {240, 300}});
    Add(std::move(column));
    // The same column without a direction line gives the reference. It is then undone, so the
    // second column is sewn alone and the two lists cover the same shape.
    const std::vector<CPoint2D> withoutLine = StitchPositions(document);
    document.Undo();
    // The first column was moved into the document, so an identical one is made from the same
    // corners.
    column = std::make_unique<CColumn2>(defaults);
    AppendCorners(column->m_rail1Points, {{0, 0}, {300, 0}, {300, 300}});
    AppendCorners(column->m_rail2Points, {{0, 60}, {240, 60}, {240, 300}});
    // Calculated before the direction line is inserted, so that the column has its shape when the
    // line is placed on it.
    column->CalcWireframeAt({}, 4);
    // The line has to cross both rails. From (150, -20) to (60, 80) it meets the rail at y 0 at x
    // 132 and the rail at y 60 at x 78, both within the straight part before the bend.
    ASSERT_TRUE(column->InsertDirectionLineAt({150, -20}, {60, 80}));
    Add(std::move(column));
    const std::vector<CPoint2D> sewn = StitchPositions(document);
    // Guards the final check: if the line changed nothing, a file that lost it would still give
    // equal stitches.
    ASSERT_NE(sewn, withoutLine) << "the line changes the stitches";

    const auto path = files.Path() / "Directed.ziv";
    ASSERT_TRUE(document.SaveDesignFile(path));
    COru4Doc reopened(&prompts);
    ASSERT_EQ(reopened.OnOpenDocument(path), OpenResult::Opened);
    EXPECT_EQ(StitchPositions(reopened), sewn);
}

TEST_F(ReopenedDesign, AnEditUndoneOrAnObjectRegeneratedSavesTheBytesThatWereOpened)
{
    AddEveryKind();
    // The saved file also holds the picture and the reordered, partly locked colour table, so an
    // undo or a regeneration that disturbs those fails here too.
    ExpectEachObjectEditedAndUndoneOrRegeneratedSavesAsOpened(document, prompts, files.Path());
}

TEST_F(ReopenedDesign, TheOtherKindsWithAStyleSaveAsOpenedAfterAnEditUndoneOrARegeneration)
{
    // The design is filled with the kinds AddEveryKind leaves out, each of which must show one of
    // the keys in kEditedSettings, as the helper asserts that the edit succeeds.
    document.InsertDesign(true);
    const CPrjDefaults* defaults = &document.GetNewObjectDefaults();

    auto line = std::make_unique<CSingleline>(SinglelinePosition::kCentre, defaults);
    AppendCorners(line->m_mainPoints, {{0, 300}, {200, 300}});
    const CPoint2D first(0, 300);
    const CPoint2D second(0, 330);
    // The first width point lies on the start of the line and the second 30 away from it, which
    // sets the width of the column sewn along the line.
    line->SetWidthPoint(&first, WidthPointKind::kFirst);
    line->SetWidthPoint(&second, WidthPointKind::kSecond);
    line->SetDigitizingMode(kCurveForm, 0.0, 0);
    Add(std::move(line));

    auto freeColumn = std::make_unique<CColumn2>(defaults);
    // As with the other column, the points go in as pairs with equal x, here 50 apart.
    for (double x : {0.0, 100.0, 220.0}) {
        freeColumn->m_rail1Points.Append(CPoint2D(x, 100), PointKind::Corner);
        freeColumn->m_rail2Points.Append(CPoint2D(x, 150), PointKind::Corner);
    }
    freeColumn->SetDigitizingMode(kCurveForm, 0.0, 0);
    Add(std::move(freeColumn));

    auto manual = std::make_unique<CManual>(defaults);
    // A manual object takes its points one at a time through CalcWireframeAt and not by appending
    // them to a point list.
    for (const CPoint2D& p : {CPoint2D(10, 400), CPoint2D(60, 420), CPoint2D(90, 380)})
        manual->CalcWireframeAt(p, 2);
    Add(std::move(manual));

    auto bean = RunThrough(WalkKind::kBean, {{0, 600}, {200, 620}});
    bean->SetBeanPasses(3);
    Add(std::move(bean));

    auto applique = std::make_unique<CApplique>(defaults);
    // One contour of four corners, a square with sides of 200. The closing side is not given as a
    // fifth point.
    applique->SetContours({{{{600, 0}}, {{800, 0}}, {{800, 200}}, {{600, 200}}}});
    Add(std::move(applique));

    ExpectEachObjectEditedAndUndoneOrRegeneratedSavesAsOpened(document, prompts, files.Path());
}

/// Edits every object of the thread through its page, expecting the object to keep the thread, then saves, reopens
/// and does the same in the reopened file.
void ExpectEachObjectKeepsItsThreadThroughAPageEditAndAReopening(
    COru4Doc& document, RecordingPrompts& prompts, const std::filesystem::path& path, std::int32_t rgb, int least)
{
    // The same check runs on the document and on its reopened file, so a thread lost by the edit
    // can be told from one lost by the file.
    const auto expectKept = [rgb, least](COru4Doc& doc) {
        // Counts the objects found in the thread. Without it the check would pass when no object
        // carries the thread at all.
        int sewn = 0;
        for (int i = 0; i < doc.GetDesign(0)->GetChildCount(); ++i) {
            COutlines* object = doc.GetDesign(0)->GetChild(i);
            if (object->GetColorInfoCopy().m_nColor != rgb)
                continue;
            ++sewn;
            SCOPED_TRACE(typeid(*object).name());
            // A page edit hands the object's settings back to it; its thread goes with them.
            if (EditThroughItsPage(doc, object)) {
                // Fetched by its index again, since the edit may have put another object in the
                // place of the one edited.
                EXPECT_EQ(doc.GetDesign(0)->GetChild(i)->GetColorInfoCopy().m_nColor, rgb);
                // Takes the edit back so that the next object is tried on an otherwise unchanged
                // design, and so that the file saved afterwards holds no edits.
                doc.Undo();
            }
        }
        EXPECT_GE(sewn, least);
    };
    expectKept(document);
    ASSERT_TRUE(document.SaveDesignFile(path));
    COru4Doc reopened(&prompts);
    ASSERT_EQ(reopened.OnOpenDocument(path), OpenResult::Opened);
    expectKept(reopened);
}

// Gives the index of the first entry equal to the thread, or -1 if the table has none. Callers
// must rule out -1 before they use it as an index.
int TableEntryOf(COru4Doc& document, const CColorInfo& thread)
{
    const auto& table = document.ColorTable();
    const auto found
        = std::find_if(table.begin(), table.end(), [&](const CActiveColors& entry) { return entry.IsEqual(thread); });
    return found == table.end() ? -1 : static_cast<int>(found - table.begin());
}

TEST_F(ReopenedDesign, AThreadReplacedInTheColourTableStaysWithItsObjectsThroughAPageEditAndAReopening)
{
    AddEveryKind();
    // The walk's thread is looked up, since the fixture has moved the table entries and a fixed
    // index would be fragile.
    const int entry = TableEntryOf(document, document.GetDesign(0)->GetChild(0)->GetColorInfoCopy());
    ASSERT_GE(entry, 0);
    // A copy of the whole entry in which only the colour changes, so the other thread data stay as
    // they were.
    CColorInfo olive = document.ColorTable()[static_cast<std::size_t>(entry)];
    olive.m_nColor = 0x226633;
    document.SetColor(entry, olive, COru4Doc::kKeepLocked, true, false);
    // The replacement has to reach at least three objects, because the table entry is shared and
    // not the walk's alone.
    ExpectEachObjectKeepsItsThreadThroughAPageEditAndAReopening(
        document, prompts, files.Path() / "Replaced.ziv", olive.m_nColor, 3);
}

TEST_F(ReopenedDesign, ATableThreadGivenToTheSelectionStaysWithItsObjectsThroughAPageEditAndAReopening)
{
    AddEveryKind();
    // AddEveryKind moved this thread to the front, and no object sews it yet. Finding it on
    // objects later therefore proves that the selection took it.
    ASSERT_EQ(document.ColorTable()[0].m_nColor, 0x3399cc) << "the table's spare thread";
    document.Selection().clear();
    // The selection holds plain pointers to the children, which the design goes on owning.
    for (const auto& child : document.GetDesign(0)->Children())
        document.Selection().push_back(child.get());
    ASSERT_TRUE(document.SetColorOfSelection(0, true));
    // At least four objects must turn up with the thread, both in the document and after
    // reopening.
    ExpectEachObjectKeepsItsThreadThroughAPageEditAndAReopening(
        document, prompts, files.Path() / "Given.ziv", 0x3399cc, 4);
}

TEST_F(ReopenedDesign, ADensityGivenToAColumnAndAFillTogetherThenUndoneSavesTheBytesThatWereOpened)
{
    AddEveryKind();
    const auto opened = files.Path() / "Opened.ziv";
    ASSERT_TRUE(document.SaveDesignFile(opened));
    COru4Doc reopened(&prompts);
    ASSERT_EQ(reopened.OnOpenDocument(opened), OpenResult::Opened);
    CDesign& design = *reopened.GetDesign(0);
    // These positions follow the order in AddEveryKind, the column second and the fill third. The
    // casts below catch a change of that order.
    COutlines* column = design.GetChild(1);
    COutlines* fill = design.GetChild(2);
    ASSERT_NE(dynamic_cast<CColumn*>(column), nullptr);
    ASSERT_NE(dynamic_cast<COutlineGroup*>(fill), nullptr);
    reopened.Selection() = {column, fill};
    CPropManager shown;
    // The properties are defined for both objects together before the edit, as a page would do.
    // The store itself is not looked at further.
    ASSERT_TRUE(reopened.DefineProperties(shown));
    CPropManager edited;
    edited.DefineDouble("fill.Density", 7.5, 0);
    edited.SetDefining(false);
    ASSERT_TRUE(reopened.SetProperty(edited, {"fill.Density"}));
    // One undo has to restore both objects. If the edit were recorded separately for each, one of
    // them would keep the density 7.5 and the bytes would differ.
    reopened.Undo();
    const auto undone = files.Path() / "Undone.ziv";
    ASSERT_TRUE(reopened.SaveDesignFile(undone));
    EXPECT_TRUE(FileBytes(undone) == FileBytes(opened));
}

/// A thread as the runs compare it: its colour and its number.
using Thread = std::pair<std::int32_t, std::int32_t>;

/// The threads of the design's stitch objects in sewing order, through nested designs, one entry for each run of
/// one thread.
void AddColourRuns(const CDesign& design, std::vector<Thread>& runs)
{
    // Nested designs add to the same list, so a thread that carries on across the border of a
    // nested design stays one run. Objects sewing red, red, blue, red give three entries: red,
    // blue, red.
    for (const auto& child : design.Children()) {
        // A fill group is a design of its outlines, and carries the colour itself.
        if (typeid(*child) == typeid(CDesign)) {
            AddColourRuns(static_cast<const CDesign&>(*child), runs);
            continue;
        }
        // Machine functions sew nothing; the colour changes among them are what the runs show.
        constexpr std::uint32_t kFunctionBit = 0x80000000;
        // Compared as unsigned, since the bit tested is the highest of the 32 and would be the
        // sign of a signed value.
        if (static_cast<std::uint32_t>(child->ObjectType()) & kFunctionBit)
            continue;
        const CColorInfo colour = child->GetColorInfoCopy();
        const Thread thread{colour.m_nColor, colour.m_nCode};
        // Colour and number both count, so two threads of the same colour with different numbers
        // are separate runs.
        if (runs.empty() || runs.back() != thread)
            runs.push_back(thread);
    }
}

std::vector<Thread> ColourRuns(const CDesign& design)
{
    std::vector<Thread> runs;
    AddColourRuns(design, runs);
    return runs;
}

TEST_F(ReopenedDesign, EachObjectKeepsItsThreadColourInAFileForAnOlderVersion)
{
    document.InsertDesign(true);
    const CPrjDefaults* defaults = &document.GetNewObjectDefaults();
    // Holds the object until it is added, together with the colour it gets and the name used for
    // its thread.
    struct Kind {
        const char* name;
        std::int32_t colour;
        std::unique_ptr<COutlines> object;
    };
    std::vector<Kind> kinds;
    auto walk = std::make_unique<CWalk>(defaults);
    AppendCorners(walk->m_mainPoints, {{0, 0}, {120, 10}, {240, -30}});
    kinds.push_back({"walk", 0xff0000, std::move(walk)});
    auto column = std::make_unique<CColumn1>(defaults);
    for (double x : {0.0, 100.0, 220.0}) {
        column->m_rail1Points.Append(CPoint2D(x, 100), PointKind::Corner);
        column->m_rail2Points.Append(CPoint2D(x, 140), PointKind::Corner);
    }
    column->SetDigitizingMode(kCurveForm, 0.0, 0);
    kinds.push_back({"column", 0x00ff00, std::move(column)});
    auto fill = std::make_unique<CCmplxFill>(defaults);
    const CPoint2D corners[] = {{0, 300}, {300, 300}, {300, 450}, {0, 450}};
    // The loop variable is a reference, so its address equals the start of the array for the first
    // corner alone. That corner opens the outline and the other three continue it. With a copy in
    // its place the comparison would never be true.
    for (const CPoint2D& p : corners)
        fill->AddManualPoint(
            std::make_unique<DigitizePoint>(p, &p == corners ? PointKind::OutlineStart : PointKind::Corner));
    kinds.push_back({"fill", 0x0000ff, std::move(fill)});
    auto group = std::make_unique<COutlineGroup>(defaults);
    group->AddFillOutline({{0, 500}, {600, 500}, {600, 900}, {0, 900}});
    group->AddFillOutline({{200, 600}, {400, 600}, {400, 800}, {200, 800}});
    kinds.push_back({"complex fill", 0xffff00, std::move(group)});
    kinds.push_back({"lettering", 0x00ffff, FixtureLettering(defaults)});
    auto sequins = RunThrough(WalkKind::kSequin, {{0, 1000}, {400, 1000}, {400, 1200}});
    kinds.push_back({"sequin run", 0xff00ff, std::move(sequins)});

    std::vector<Thread> expected;
    for (Kind& kind : kinds) {
        CColorInfo colour = Colour(kind.colour);
        // The size is read before this thread is appended, so the walk gets 1000, the column 1001
        // and so on up to 1005 for the sequin run. Distinct numbers show a mix-up of threads even
        // where an older file keeps a colour.
        colour.m_nCode = 1000 + static_cast<int>(expected.size());
        colour.m_strName = kind.name;
        // The colour is given before the object goes into the document, while this code still owns
        // it.
        kind.object->SetColorInfo(&colour, 0);
        expected.emplace_back(colour.m_nColor, colour.m_nCode);
        Add(std::move(kind.object));
    }
    // Checked before the first save, so that a wrong order or merged threads here are not put down
    // to the older formats.
    ASSERT_EQ(ColourRuns(*document.GetDesign(0)), expected);
    // A second design sews on in a thread of its own.
    document.InsertDesign(true);
    auto second = std::make_unique<CWalk>(defaults);
    AppendCorners(second->m_mainPoints, {{0, 1400}, {200, 1400}});
    CColorInfo olive = Colour(0x008080);
    olive.m_nCode = 2000;
    second->SetColorInfo(&olive, 0);
    Add(std::move(second));
    const std::vector<Thread> secondRuns{{0x008080, 2000}};
    // A copy, so that it stays as the reference while the document is saved again and again in the
    // loop.
    const COru4Palette palette = document.Project().palette;

    for (int version = 0; version <= 6; ++version) {
        SCOPED_TRACE(version);
        const auto path = files.Path() / ("Older" + std::to_string(version) + ".ziv");
        // The setting stays on the document between saves, so it is set anew for each version and
        // put back to -1 after the loop. The document is not changed otherwise, and each version
        // starts from the same design.
        document.SetDownRevIndex(version);
        ASSERT_TRUE(document.SaveToPath(path));
        COru4Doc reopened(&prompts);
        ASSERT_EQ(reopened.OnOpenDocument(path), OpenResult::Opened);
        ASSERT_EQ(reopened.GetDesignCount(), 2);
        // Each design is compared on its own, so a thread that slipped from the end of one into
        // the start of the other is noticed.
        EXPECT_EQ(ColourRuns(*reopened.GetDesign(0)), expected);
        EXPECT_EQ(ColourRuns(*reopened.GetDesign(1)), secondRuns);
        EXPECT_TRUE(reopened.Project().palette == palette) << "the palette comes back as it was";
    }
    document.SetDownRevIndex(-1);
}

/// The measures a decorative or sequin run lays its pattern out from.
struct PatternMeasures {
    double width, originalWidth, height;
    // Compares the three numbers exactly, with no tolerance. A measure that comes back merely
    // close counts as changed.
    bool operator==(const PatternMeasures&) const = default;
};

PatternMeasures MeasuresOf(const COutlines* object)
{
    // The cast to a reference throws if the object is not a walk, so a wrong child ends the test
    // and never yields made-up measures.
    const CDecorativePattern& pattern = dynamic_cast<const CWalk&>(*object).m_decorative;
    return {pattern.layout.patternWidth, pattern.originalWidth, pattern.patternHeight};
}

TEST_F(ReopenedDesign, DecorativeAndSequinRunsKeepTheirPatternMeasuresWhenReopenedUndoneOrRegenerated)
{
    document.InsertDesign(true);
    auto run = RunThrough(WalkKind::kDecorative, {{0, 1000}, {400, 1000}, {400, 1200}});
    ASSERT_TRUE(run->SetPattern(library.FindPattern("Zigzag", kDecorativeStitch), true));
    Add(std::move(run));
    auto sequins = RunThrough(WalkKind::kSequin, {{1500, 1000}, {1900, 1000}, {1900, 1300}});
    // The pattern and shape are named before the run is added, so the measures taken below belong
    // to these sequins.
    sequins->Style().GetWalkSequinParams()->m_strSequinPattern = "Cup";
    sequins->Style().GetWalkSequinParams()->m_strSequinShape = "Square";
    Add(std::move(sequins));
    // Stored as plain numbers, which stay valid when the undo and redo below replace the objects.
    const std::vector<PatternMeasures> fresh
        = {MeasuresOf(document.GetDesign(0)->GetChild(0)), MeasuresOf(document.GetDesign(0)->GetChild(1))};
    const auto first = files.Path() / "First.ziv";
    ASSERT_TRUE(document.SaveDesignFile(first));

    {
        COru4Doc reopened(&prompts);
        ASSERT_EQ(reopened.OnOpenDocument(first), OpenResult::Opened);
        ASSERT_EQ(reopened.GetDesign(0)->GetChildCount(), 2);
        for (int i = 0; i < 2; ++i)
            EXPECT_TRUE(MeasuresOf(reopened.GetDesign(0)->GetChild(i)) == fresh[i]) << "reopened, object " << i;
        const auto again = files.Path() / "Again.ziv";
        ASSERT_TRUE(reopened.SaveDesignFile(again));
        EXPECT_TRUE(FileBytes(again) == FileBytes(first)) << "reopened and saved";
    }

    // Undoing a step of the objects makes the design again from its stored form.
    document.Undo();
    document.Redo();
    for (int i = 0; i < 2; ++i)
        EXPECT_TRUE(MeasuresOf(document.GetDesign(0)->GetChild(i)) == fresh[i]) << "undone and redone, object " << i;
    const auto redone = files.Path() / "Redone.ziv";
    ASSERT_TRUE(document.SaveDesignFile(redone));
    EXPECT_TRUE(FileBytes(redone) == FileBytes(first)) << "undone and redone";

    // The regenerations add up: the second file is saved with both runs regenerated, and it must
    // still equal the first file.
    for (int i = 0; i < 2; ++i) {
        document.GetDesign(0)->GetChild(i)->Regenerate();
        const auto regenerated = files.Path() / "Regenerated.ziv";
        ASSERT_TRUE(document.SaveDesignFile(regenerated));
        EXPECT_TRUE(FileBytes(regenerated) == FileBytes(first)) << "regenerated, object " << i;
    }
}

TEST_F(ReopenedDesign, ALetteringsHandEditedStitchesStayThroughAReopeningAndAnUndoneStep)
{
    document.InsertDesign(true);
    Add(FixtureLettering(&document.GetNewObjectDefaults()));
    // Copies the positions, so that lists taken before and after a change can be compared even
    // when the object is gone.
    const auto stitchesOf = [](const COutlines& object) {
        std::vector<CPoint2D> positions;
        for (const CExpandedPoint& stitch : object.Stitches())
            positions.push_back(stitch.GetPoint2D());
        return positions;
    };
    const std::vector<CPoint2D> sewn = stitchesOf(*document.GetDesign(0)->GetChild(0));
    // Makes sure that stitch 5, moved below, exists.
    ASSERT_GT(sewn.size(), 10u);

    // A stitch dragged in expanded editing, one undo step, as the view records it.
    document.BeginUndoAction(kWholeDesignSet);
    COutlines& lettering = *document.GetDesign(0)->GetChild(0);
    // Marks the lettering as having stitches edited by hand. The reopened lettering is asked for
    // this mark as well as for its stitches.
    lettering.SetArchiveContext(1);
    CExpandedPoint& moved = lettering.Stitches()[5];
    moved.SetPoint2D(moved.GetPoint2D() + CPoint2D(0, 40));
    document.EndUndoAction(false, kInsertObjectCommand, kElementInsertedHint);
    const std::vector<CPoint2D> edited = stitchesOf(lettering);
    // Without a real difference the comparisons after reopening and undo could not tell edited
    // stitches from newly sewn ones.
    ASSERT_NE(edited, sewn);

    const auto path = files.Path() / "Edited.ziv";
    ASSERT_TRUE(document.SaveDesignFile(path));
    COru4Doc reopened(&prompts);
    ASSERT_EQ(reopened.OnOpenDocument(path), OpenResult::Opened);
    EXPECT_TRUE(stitchesOf(*reopened.GetDesign(0)->GetChild(0)) == edited) << "reopened";
    EXPECT_NE(reopened.GetDesign(0)->GetChild(0)->HasArchiveContext(), 0);

    // The design is looked up anew after each step, and the reference to the lettering is not used
    // again.
    document.Undo();
    EXPECT_TRUE(stitchesOf(*document.GetDesign(0)->GetChild(0)) == sewn) << "undone";
    document.Redo();
    EXPECT_TRUE(stitchesOf(*document.GetDesign(0)->GetChild(0)) == edited) << "redone";
}

TEST_F(ReopenedDesign, ALetteringsStitchesMarkedInExpandedEditingAreDeletedAsOneStepAndStayDeleted)
{
    document.InsertDesign(true);
    Add(FixtureLettering(&document.GetNewObjectDefaults()));
    COutlines* lettering = document.GetDesign(0)->GetChild(0);
    const std::size_t sewn = lettering->Stitches().size();
    ASSERT_GT(sewn, 10u);
    // The position of the stitch right behind the two deleted ones. With 5 and 6 gone, the stitch
    // that was 7 has to be found at index 5.
    const CPoint2D following = lettering->Stitches()[7].GetPoint2D();
    document.Selection() = {lettering};
    document.SetEditMode(3);
    // These point into the lettering's own stitch array, so nothing may rebuild or resize the
    // array between here and the deletion.
    document.SelectedStitches() = {&lettering->Stitches()[5], &lettering->Stitches()[6]};
    const int steps = document.GetUndoCount();

    ASSERT_TRUE(document.DeleteSelection());
    // The old pointer may no longer be valid after the deletion, so the lettering is fetched by
    // its place.
    lettering = document.GetDesign(0)->GetChild(0);
    ASSERT_EQ(lettering->Stitches().size(), sewn - 2);
    EXPECT_EQ(lettering->Stitches()[5].GetPoint2D(), following);
    // Two stitches are deleted, yet one step is recorded, so the single undo at the end brings
    // back both.
    EXPECT_EQ(document.GetUndoCount(), steps + 1);
    ASSERT_EQ(document.SelectedStitches().size(), 1u) << "the stitch after the deleted ones is marked";

    const auto path = files.Path() / "Deleted.ziv";
    ASSERT_TRUE(document.SaveDesignFile(path));
    COru4Doc reopened(&prompts);
    ASSERT_EQ(reopened.OnOpenDocument(path), OpenResult::Opened);
    EXPECT_EQ(reopened.GetDesign(0)->GetChild(0)->Stitches().size(), sewn - 2);
    document.Undo();
    EXPECT_EQ(document.GetDesign(0)->GetChild(0)->Stitches().size(), sewn);
}

TEST_F(ReopenedDesign, UndoAfterAPictureImportTakesThePictureBackAlone)
{
    document.InsertDesign(true);
    auto walk = std::make_unique<CWalk>(&document.GetNewObjectDefaults());
    AppendCorners(walk->m_mainPoints, {{0, 0}, {120, 10}});
    Add(std::move(walk));
    const auto path = files.Path() / "Backdrop.png";
    ASSERT_EQ(WritePng(Picture(8, 8, 0xff808080), path), "");
    // The import is recorded as a step after the walk's, so the first undo concerns the picture
    // and the second the walk.
    ASSERT_TRUE(document.ImportPictureFile(path));

    document.Undo();
    EXPECT_TRUE(document.Pictures().empty());
    EXPECT_EQ(document.GetDesign(0)->GetChildCount(), 1) << "the walk digitised before stays";
    document.Undo();
    EXPECT_EQ(document.GetDesign(0)->GetChildCount(), 0);
    // Two redos for the two undos, in the order of the original steps: the walk returns first,
    // then the picture.
    document.Redo();
    document.Redo();
    EXPECT_EQ(document.GetDesign(0)->GetChildCount(), 1);
    EXPECT_EQ(document.Pictures().size(), 1u);
}

/// The picture's place in the design, and whether it has pixels to show there.
struct ShownPicture {
    bool shown = false;
    CRect2D bounds;
};

ShownPicture ShownPictureOf(const CImage& picture)
{
    ShownPicture result;
    // The bounds are asked for only when there is an image. A picture without one gives false and
    // leaves the bounds as they were created.
    result.shown = picture.HasImage() && picture.GetBoundRect(result.bounds);
    return result;
}

void ExpectSamePlace(const CRect2D& a, const CRect2D& b)
{
    // The places are compared with a tolerance of 0.01, since a picture's position goes through
    // calculations and a file. A shift as small as the 10 used below is far outside it.
    EXPECT_NEAR(a.left, b.left, 0.01);
    EXPECT_NEAR(a.right, b.right, 0.01);
    EXPECT_NEAR(a.top, b.top, 0.01);
    EXPECT_NEAR(a.bottom, b.bottom, 0.01);
}

// A picture that the design refers to by its file, or keeps inside, shows again where the user put it when the
// design is opened again and when an undone step brings it back, and it can still be moved there.
TEST_F(ReopenedDesign, APictureShowsAgainWhereItWasAfterAReopeningOrAnUndoneStepAndStillMoves)
{
    document.InsertDesign(true);
    const auto path = files.Path() / "Backdrop.png";
    ASSERT_EQ(WritePng(Picture(40, 20, 0xff808080), path), "");
    // Both ways run in the same document. The first picture is still there in the second pass, so
    // the list then holds two, and the one just imported is taken from its end.
    for (const bool inside : {false, true}) {
        SCOPED_TRACE(inside ? "kept inside" : "by its file");
        ASSERT_TRUE(document.ImportPictureFile(path));
        CImage& picture = *document.Pictures().back();
        picture.SetStoredInternally(inside);
        // Taken before the move, because the place of the import and the place after the move are
        // each needed later, one for the redo and one for the reopened file.
        const ShownPicture imported = ShownPictureOf(picture);
        picture.Move(100, 50);
        const ShownPicture placed = ShownPictureOf(picture);
        ASSERT_TRUE(placed.shown);

        const auto saved = files.Path() / "WithPicture.ziv";
        ASSERT_TRUE(document.SaveDesignFile(saved));
        COru4Doc reopened(&prompts);
        ASSERT_EQ(reopened.OnOpenDocument(saved), OpenResult::Opened);
        // Asserted before the last picture is taken, as calling back() on an empty list is
        // undefined.
        ASSERT_EQ(reopened.Pictures().size(), document.Pictures().size());
        CImage& read = *reopened.Pictures().back();
        const ShownPicture back = ShownPictureOf(read);
        ASSERT_TRUE(back.shown);
        ExpectSamePlace(back.bounds, placed.bounds);
        // Moves the picture in the reopened document alone, so the place of the one in the first
        // document is unaffected.
        read.Move(10, 0);
        EXPECT_NEAR(ShownPictureOf(read).bounds.left, placed.bounds.left + 10, 0.01) << "the picture moves";

        // The move was no step of its own: the redone import puts the picture where it came in.
        document.Undo();
        document.Redo();
        // The undo took the imported picture away, so the earlier reference must not be used here
        // and the picture is read from the list again.
        const ShownPicture redone = ShownPictureOf(*document.Pictures().back());
        ASSERT_TRUE(redone.shown);
        ExpectSamePlace(redone.bounds, imported.bounds);
    }
}

} // namespace
} // namespace corvantia::testing
