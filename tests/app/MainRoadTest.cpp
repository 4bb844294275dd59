/*
 * Follows a design through the program from mouse clicks to files and back. Objects are digitized
 * in the view, then undone, copied, saved, reopened and exported, and the stitches read back from
 * the machine files are compared with those of the document. Further tests follow thread colours
 * from the palette into a DST file and the life of the undo file. The fixture's helpers work on
 * its current design and view, so a test that moves to another document must reassign both before
 * calling them again.
 */
#include "DesignProgram.h"

#include "app/panels/PaletteControl.h"
#include "app/panels/PaletteDialogBar.h"
#include "app/view/InputKinds.h"
#include "app/view/Oru4View.h"
#include "document/Oru4Doc.h"
#include "document/Undo.h"
#include "document/UpdateHints.h"
#include "formats/dst/DstFile.h"
#include "objects/core/ObjectTypes.h"
#include "objects/core/Outlines.h"
#include "objects/core/design/Design.h"

#include <QMdiSubWindow>

#include <algorithm>

namespace corvantia {
namespace {

namespace fs = std::filesystem;
using testing::NewDesignProgram;

/// The positions of the needle stitches among the records.
std::vector<std::pair<double, double>> Positions(const std::vector<CExpandedPoint>& stitches)
{
    // Other records, such as colour changes, are left out and the order is kept, so two lists can
    // be compared index by index even where files differ in those records.
    std::vector<std::pair<double, double>> positions;
    for (const CExpandedPoint& stitch : stitches)
        if (stitch.GetFunction() == ExpandedFunction::Stitch)
            positions.emplace_back(stitch.GetX2D(), stitch.GetY2D());
    return positions;
}

/// The positions of the stitches of every object of the document, in sewing order.
std::vector<std::pair<double, double>> Stitches(const COru4Doc& document)
{
    std::vector<CExpandedPoint> stitches;
    for (const auto& design : document.Designs())
        design->AppendStitches(stitches);
    return Positions(stitches);
}

/// The program with one new design window, driven with the mouse and keys as a user does.
class MainRoad : public NewDesignProgram {
protected:
    // Return ends the input of a walk or a column. For a complex fill it ends just the outline,
    // and the caller has to supply the remaining steps.
    void Digitize(int kind, std::initializer_list<QPoint> points)
    {
        view->StartInputMethod(kind);
        for (const QPoint at : points)
            Click(at);
        QTest::keyClick(view, Qt::Key_Return);
    }
    void Screenshot(const char* name)
    {
        // The view is redrawn and given a moment before the window is grabbed. The picture goes to
        // the system's temporary folder and replaces one of the same name.
        view->DrawAll();
        QTest::qWait(20);
        app.MainFrame()->grab().save(QString::fromStdString((fs::temp_directory_path() / name).string()));
    }
    COru4Doc& Document() { return design->Document(); }
    // Counts the direct children of each design; objects nested deeper are not included.
    int ObjectCount()
    {
        int count = 0;
        for (const auto& each : Document().Designs())
            count += each->GetChildCount();
        return count;
    }
};

TEST_F(MainRoad, ObjectsDigitizedInTheProgramAreSavedAndReadBack)
{
    Screenshot("road-0-start.png");
    Digitize(InputKind::kWalk, {{100, 400}, {200, 150}, {300, 400}});
    ASSERT_EQ(ObjectCount(), 1);
    Digitize(InputKind::kColumn1, {{350, 400}, {370, 330}, {450, 410}, {460, 320}, {550, 400}, {540, 310}});
    ASSERT_EQ(ObjectCount(), 2);
    Digitize(InputKind::kComplexFill, {{150, 600}, {150, 450}, {450, 450}, {450, 600}});
    // The fill goes on with its exit, entry and stitch direction after Enter on an empty second outline.
    QTest::keyClick(view, Qt::Key_Return);
    // Two clicks for exit and entry, then two for the stitch direction; the object exists after
    // the fourth.
    for (const QPoint at : {QPoint(440, 590), QPoint(160, 460), QPoint(200, 580), QPoint(400, 470)})
        Click(at);
    ASSERT_EQ(ObjectCount(), 3);
    Screenshot("road-1-digitized.png");

    Command(CommandId::EditUndo)->trigger();
    EXPECT_EQ(ObjectCount(), 2) << "Undo takes back the fill";
    Command(CommandId::EditRedo)->trigger();
    ASSERT_EQ(ObjectCount(), 3) << "Redo brings it back";
    Command(CommandId::EditSelectAll)->trigger();
    ASSERT_EQ(Document().Selection().size(), 3U);
    Command(CommandId::EditCopy)->trigger();
    Command(CommandId::EditPaste)->trigger();
    EXPECT_EQ(ObjectCount(), 6) << "the copied objects are pasted beside them";
    Screenshot("road-1-pasted.png");
    // The paste of three objects is a single undo step, so one undo goes from 6 back to 3.
    Command(CommandId::EditUndo)->trigger();
    ASSERT_EQ(ObjectCount(), 3);

    const fs::path path = home.Path() / "road.ziv";
    ASSERT_TRUE(design->SaveTo(path));
    // Clones are taken because closing the window takes the document's own designs with it, and
    // the reopened file is compared with them afterwards.
    std::vector<std::unique_ptr<COutlines>> saved;
    for (const auto& each : Document().Designs())
        saved.push_back(each->Clone());
    design->Window()->close();
    Settle();
    auto* reopened = static_cast<CDesignDocument*>(app.OpenDocumentFile(path.string()));
    ASSERT_NE(reopened, nullptr);
    ASSERT_EQ(reopened->Document().GetDesignCount(), static_cast<int>(saved.size()));
    for (std::size_t i = 0; i < saved.size(); ++i)
        EXPECT_TRUE(reopened->Document().GetDesign(static_cast<int>(i))->Equals(*saved[i]));
    // The old design and view went with the closed window, so the helpers are pointed at the
    // reopened one before the next screenshot.
    design = reopened;
    view = reopened->View();
    Screenshot("road-2-reopened.png");

    // A machine file gets the stitches through the filter that leaves out the shortest ones.
    const auto expected = Positions(reopened->Document().CollectStitches());
    // A floor on the count, so that the comparison below does not pass on a nearly empty design.
    ASSERT_GT(expected.size(), 300U);
    for (const char* name : {"road.dst", "road.exp"}) {
        SCOPED_TRACE(name);
        const fs::path machineFile = home.Path() / name;
        ASSERT_TRUE(reopened->ExportTo(machineFile));
        auto* imported = static_cast<CDesignDocument*>(app.OpenDocumentFile(machineFile.string()));
        ASSERT_NE(imported, nullptr);
        const auto read = Stitches(imported->Document());
        // The sizes must agree before the loop, which uses an index into one list to read the
        // other.
        ASSERT_EQ(read.size(), expected.size());
        for (std::size_t i = 0; i < read.size(); ++i) {
            // One unit of play on each axis leaves room for positions rounded in the machine file.
            EXPECT_NEAR(read[i].first, expected[i].first, 1.0) << i;
            EXPECT_NEAR(read[i].second, expected[i].second, 1.0) << i;
        }
        design = imported;
        view = imported->View();
        Screenshot(std::string(name) == "road.dst" ? "road-3-dst.png" : "road-3-exp.png");
    }
    EXPECT_TRUE(prompts.messages.empty());
}

/// The middle of a swatch of the palette bar.
QPoint SwatchCentre(const CPaletteControl& control, int index)
{
    // Searches the cells for the index instead of working out its place. Mind the argument order:
    // GetCellIndex takes the column first, GetCellRect the row. An index that no cell has gives
    // the point (0, 0).
    for (int row = 0; row < control.m_rows; ++row)
        for (int column = 0; column < control.m_columns; ++column)
            if (control.GetCellIndex(column, row) == index)
                return control.GetCellRect(row, column).center();
    return {};
}

TEST_F(MainRoad, DigitizedObjectsSewInTheCurrentColourAndTheMachineFileChangesThreadBetweenColours)
{
    // Held as a copy, so the palette click further down cannot change what later walks are
    // compared with.
    const CColorInfo current = Document().GetProjectPalette()->GetCurrentColorInfo();
    Digitize(InputKind::kWalk, {{100, 150}, {250, 100}, {400, 150}});
    ASSERT_EQ(ObjectCount(), 1);
    COutlines* first = Document().GetDesign(0)->GetChild(0);
    EXPECT_TRUE(first->GetColorInfo(0)->IsEqual(current)) << "the new walk takes the palette's current colour";

    // The first walk is given another palette colour, then a walk digitized with nothing selected takes the
    // current colour and one digitized after the first walk goes on in the first walk's colour.
    Document().Selection() = {first};
    // The selection was set directly in the document, so the views have to be told before the
    // swatch is clicked.
    Document().UpdateViews(nullptr, HintSelectionChanged);
    CPaletteControl& swatches = app.MainFrame()->PaletteBar()->PaletteSwatches();
    QTest::mouseClick(&swatches, Qt::LeftButton, {}, SwatchCentre(swatches, 4));
    const std::int32_t chosen = Document().GetProjectPalette()->GetColor(4);
    ASSERT_EQ(first->GetColorInfo(0)->m_nColor, chosen);
    // If both colours were the same, the checks on inheriting a colour and on the thread change
    // would mean nothing.
    ASSERT_NE(chosen, current.m_nColor);
    Document().ClearSelection(false);
    Digitize(InputKind::kWalk, {{100, 550}, {250, 500}, {400, 550}});
    Document().Selection() = {first};
    Digitize(InputKind::kWalk, {{100, 350}, {250, 300}, {400, 350}});
    ASSERT_EQ(ObjectCount(), 3);
    // The children are in sewing order, not in the order they were made: the first walk, then the
    // third one inserted after it, then the second. The colours run chosen, chosen, current, which
    // gives the single change expected in the file.
    const CDesign& made = *Document().GetDesign(0);
    EXPECT_EQ(made.GetChild(1)->GetColorInfo(0)->m_nColor, chosen) << "after the first walk, in its colour";
    EXPECT_TRUE(made.GetChild(2)->GetColorInfo(0)->IsEqual(current));
    Screenshot("road-colours.png");

    const fs::path machineFile = home.Path() / "colours.dst";
    ASSERT_TRUE(design->ExportTo(machineFile));
    const std::vector<CExpandedPoint> sewn = ReadDstFile(machineFile);
    const auto changes = std::count_if(sewn.begin(), sewn.end(),
        [](const CExpandedPoint& point) { return point.GetFunction() == ExpandedFunction::ColorChange; });
    EXPECT_EQ(changes, 1) << "one change, from the two walks of the chosen colour to the third";
    EXPECT_TRUE(prompts.messages.empty());
}

TEST_F(MainRoad, TheUndoFileGoesWhenTheWindowCloses)
{
    Digitize(InputKind::kWalk, {{100, 150}, {250, 100}, {400, 150}});
    ASSERT_EQ(ObjectCount(), 1);
    // The path is copied now, since the document that knows it is gone once the window has closed.
    const fs::path undoFile = Document().UndoFile().GetPath();
    ASSERT_TRUE(fs::exists(undoFile));
    EXPECT_GT(fs::file_size(undoFile), 0u) << "the new walk's step keeps the design before it";
    design->Window()->close();
    Settle();
    const auto open = Designs().Documents();
    // The design pointer is compared and not followed, because the object behind it may already be
    // deleted.
    EXPECT_EQ(std::find(open.begin(), open.end(), design), open.end()) << "the design is closed without saving";
    EXPECT_FALSE(fs::exists(undoFile));
}

} // namespace
} // namespace corvantia
