#include "DesignProgram.h"

#include "app/view/Oru4View.h"
#include "document/Oru4Doc.h"
#include "formats/save/ExpandedFileSave.h"
#include "objects/columns/Singleline.h"
#include "objects/core/design/Design.h"
#include "objects/editing/OutlineEdit.h"
#include "objects/fills/FillOutline.h"
#include "objects/fills/OutlineGroup.h"
#include "platform/input/InputSource.h"
#include "styles/PrjDefaults.h"
#include "styles/StyleDefaults.h"

#include <QMdiSubWindow>

#include <cstdio>
#include <filesystem>

namespace corvantia {
namespace {

namespace fs = std::filesystem;
using testing::FileDialogAnswer;
using testing::NewDesignProgram;

/// Stitch positions read back from a machine file may differ from the design's by this much: 0.1 mm.
constexpr double kMachineFileTolerance = 1.0;
/// The fill's row spacing the user sets, apart from the default.
constexpr double kChangedDensity = 6.5;
/// The place of the condensed file among the types of the save dialog.
constexpr int kCondensedFilterEntry = 4;

/// The stitch positions of every object of the document, in sewing order.
std::vector<CPoint2D> Positions(const COru4Doc& document)
{
    std::vector<CExpandedPoint> stitches;
    for (const auto& design : document.Designs())
        design->AppendStitches(stitches);
    std::vector<CPoint2D> positions;
    for (const CExpandedPoint& stitch : stitches)
        if (stitch.GetFunction() == ExpandedFunction::Stitch)
            positions.emplace_back(stitch.GetX2D(), stitch.GetY2D());
    return positions;
}

/// The needle points a machine file of the document carries: its stitches as the stitch filter leaves them.
std::vector<CPoint2D> MachineFilePositions(const COru4Doc& document)
{
    std::vector<CDesign*> designs;
    for (const auto& design : document.Designs())
        designs.push_back(design.get());
    std::vector<CExpandedPoint> stitches;
    CExpandedFileSave().CollectDesign(stitches, designs, nullptr, StitchFilter::On);
    std::vector<CPoint2D> positions;
    for (const CExpandedPoint& stitch : stitches)
        if (stitch.GetFunction() == ExpandedFunction::Stitch)
            positions.emplace_back(stitch.GetX2D(), stitch.GetY2D());
    return positions;
}

/// The kinds of the objects that sew, in order: machine functions left out.
std::vector<int> SewingKinds(const COru4Doc& document)
{
    std::vector<int> kinds;
    for (const auto& design : document.Designs())
        for (const auto& child : design->Children())
            if (child->ObjectType() > 0)
                kinds.push_back(child->ObjectType());
    return kinds;
}

double Density(const COutlines& fill)
{
    return fill.Style().Params.MainFill.Density;
}

/// A new design in which a single line and a fill with a hole are digitised by clicks and keys, as the user does.
class FillRoundTripProgram : public NewDesignProgram {
protected:
    /// The shapes reach 900 pixels across: the window is made large enough for the view to show all of them,
    /// since a drag applies only what the pointer does inside the view.
    void SetUp() override
    {
        NewDesignProgram::SetUp();
        SizeDesignArea(kDesignArea);
        QTest::qWait(50);
    }
    /// A press in edit mode: the view follows the button inside the press, so the release comes from a timer.
    void Press(QPoint at)
    {
        QWidget* canvas = view->viewport();
        QTimer::singleShot(60, canvas, [canvas, at] { QTest::mouseRelease(canvas, Qt::LeftButton, {}, at); });
        QTest::mousePress(canvas, Qt::LeftButton, {}, at);
        QTest::qWait(120);
    }
    CPoint2D Design(QPoint at) const { return view->DesignFromDevice(at.x(), at.y()); }
    void Enter() { QTest::keyClick(view, Qt::Key_Return); }
    void Screenshot(const char* name)
    {
        view->DrawAll();
        QTest::qWait(20);
        app.MainFrame()->grab().save(QString::fromStdString((fs::temp_directory_path() / name).string()));
    }
    void DigitizeSingleline()
    {
        Command(CommandId::InsertSinglelineCentre)->trigger();
        for (const QPoint at : {QPoint(120, 600), QPoint(300, 450), QPoint(480, 600)})
            Click(at);
        Enter();
        Click({520, 600});
        Click({520, 550});
    }
    /// The outline, Enter, the hole, Enter, Enter again to leave the outlines, then exit, entry and the two ends
    /// of the direction line.
    void DigitizeFillWithHole(bool withHole = true)
    {
        Command(CommandId::InsertComplexFill)->trigger();
        for (const QPoint at : {QPoint(560, 420), QPoint(560, 120), QPoint(900, 120), QPoint(900, 420)})
            Click(at);
        Enter();
        if (withHole) {
            for (const QPoint at : kHole)
                Click(at);
            Enter();
        }
        Enter();
        for (const QPoint at : {QPoint(890, 410), QPoint(570, 130), QPoint(600, 410), QPoint(640, 130)})
            Click(at);
    }
    COutlineGroup* Fill(int index = 0)
    {
        int found = 0;
        for (const auto& each : Doc().Designs())
            for (const auto& child : each->Children())
                if (auto* group = dynamic_cast<COutlineGroup*>(child.get()); group && found++ == index)
                    return group;
        return nullptr;
    }
    int FillCount()
    {
        int count = 0;
        while (Fill(count))
            ++count;
        return count;
    }
    /// The hole's corners in design units.
    std::pair<CPoint2D, CPoint2D> HoleBounds()
    {
        CPoint2D low = view->DesignFromDevice(kHole[0].x(), kHole[0].y());
        CPoint2D high = view->DesignFromDevice(kHole[2].x(), kHole[2].y());
        return {CPoint2D(std::min(low.x, high.x), std::min(low.y, high.y)),
            CPoint2D(std::max(low.x, high.x), std::max(low.y, high.y))};
    }

    static constexpr QSize kDesignArea{1092, 755};
    static constexpr QPoint kHole[] = {QPoint(660, 200), QPoint(660, 340), QPoint(800, 340), QPoint(800, 200)};
};

TEST_F(FillRoundTripProgram, ALineAndAFillWithAHoleKeepTheirStitchesAndSettingsThroughEditsFilesAndMachineFiles)
{
    DigitizeSingleline();
    DigitizeFillWithHole();
    Screenshot("roundtrip-1-digitized.png");
    COutlineGroup* fill = Fill();
    ASSERT_NE(fill, nullptr) << "the fill input leaves an outline group";
    EXPECT_EQ(fill->GetFillOutlineCount(), 2);
    ASSERT_GT(fill->GetStitchCount(), 100);
    const auto [holeLow, holeHigh] = HoleBounds();
    constexpr double kInset = 15.0;
    int inHole = 0;
    for (const CPoint2D& at : Positions(Doc()))
        inHole += at.x > holeLow.x + kInset && at.x < holeHigh.x - kInset && at.y > holeLow.y + kInset
            && at.y < holeHigh.y - kInset;
    EXPECT_EQ(inHole, 0) << "no stitch falls inside the hole";
    const std::vector<CPoint2D> digitized = Positions(Doc());
    fill->GenerateStitches(1);
    EXPECT_EQ(Positions(Doc()), digitized) << "generated again, the fresh fill sews the same stitches";

    // The sheet has no fill page: the spacing is changed on the fill, which is then stitched again.
    const int before = fill->GetStitchCount();
    fill->Style().Params.MainFill.Density = kChangedDensity;
    fill->GenerateStitches(0);
    const int sparse = fill->GetStitchCount();
    EXPECT_LT(sparse, before) << "wider rows give fewer stitches";
    Doc().SetModifiedFlag(true);
    Screenshot("roundtrip-2-sparse.png");

    Command(CommandId::EditMode)->trigger();
    Press({580, 400});
    ASSERT_EQ(Doc().Selection().size(), 1U) << "a click on the fill selects it";
    ASSERT_EQ(Doc().Selection().front(), fill);
    Command(CommandId::EditCopy)->trigger();
    Command(CommandId::EditPaste)->trigger();
    ASSERT_EQ(FillCount(), 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_DOUBLE_EQ(Density(*Fill(i)), kChangedDensity) << i;
        EXPECT_EQ(Fill(i)->GetStitchCount(), sparse) << i;
    }
    Command(CommandId::EditUndo)->trigger();
    EXPECT_EQ(FillCount(), 1);
    Command(CommandId::EditRedo)->trigger();
    ASSERT_EQ(FillCount(), 2);
    EXPECT_DOUBLE_EQ(Density(*Fill(1)), kChangedDensity);
    EXPECT_EQ(Fill(1)->GetStitchCount(), sparse);
    Screenshot("roundtrip-3-pasted.png");

    const fs::path native = home.Path() / "roundtrip.ziv";
    ASSERT_TRUE(design->SaveTo(native));
    std::vector<std::unique_ptr<COutlines>> saved;
    for (const auto& each : Doc().Designs())
        saved.push_back(each->Clone());
    design->Window()->close();
    Settle();
    design = static_cast<CDesignDocument*>(app.OpenDocumentFile(native.string()));
    ASSERT_NE(design, nullptr);
    design->Window()->showMaximized();
    view = design->View();
    ASSERT_EQ(Doc().GetDesignCount(), static_cast<int>(saved.size()));
    for (std::size_t i = 0; i < saved.size(); ++i)
        EXPECT_TRUE(Doc().GetDesign(static_cast<int>(i))->Equals(*saved[i]));
    ASSERT_EQ(FillCount(), 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_DOUBLE_EQ(Density(*Fill(i)), kChangedDensity) << i;
        EXPECT_EQ(Fill(i)->GetStitchCount(), sparse) << i;
    }
    Screenshot("roundtrip-4-reopened.png");

    const std::vector<CPoint2D> expected = MachineFilePositions(Doc());
    ASSERT_GT(expected.size(), Positions(Doc()).size() - 10) << "the filter takes out only a few short stitches";
    struct Case {
        int filterEntry;
        const char* written;
    };
    for (const Case& c : {Case{2, "roundtrip.exp"}, Case{3, "roundtrip.dst"}}) {
        SCOPED_TRACE(c.written);
        FileDialogAnswer answer(c.filterEntry, (home.Path() / "roundtrip").string());
        Command(CommandId::FileSaveAs)->trigger();
        ASSERT_TRUE(answer.answered);
        auto* read = static_cast<CDesignDocument*>(app.OpenDocumentFile((home.Path() / c.written).string()));
        ASSERT_NE(read, nullptr);
        const std::vector<CPoint2D> positions = Positions(read->Document());
        ASSERT_EQ(positions.size(), expected.size());
        int far = 0;
        for (std::size_t i = 0; i < positions.size(); ++i)
            far += std::abs(positions[i].x - expected[i].x) > kMachineFileTolerance
                || std::abs(positions[i].y - expected[i].y) > kMachineFileTolerance;
        EXPECT_EQ(far, 0) << "stitches further than 0.1 mm from the design's";
        read->Window()->showMaximized();
        view = read->View();
        Screenshot(c.filterEntry == 2 ? "roundtrip-5-exp.png" : "roundtrip-6-dst.png");
        view = design->View();
        Area().setActiveSubWindow(design->Window());
    }

    // A condensed file carries the objects themselves: they open again as the same kinds, with stitches.
    FileDialogAnswer answer(kCondensedFilterEntry, (home.Path() / "roundtrip").string());
    Command(CommandId::FileSaveAs)->trigger();
    ASSERT_TRUE(answer.answered);
    auto* read = static_cast<CDesignDocument*>(app.OpenDocumentFile((home.Path() / "roundtrip.dav").string()));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(SewingKinds(read->Document()), SewingKinds(Doc()));
    EXPECT_GT(Positions(read->Document()).size(), expected.size() / 2);
    read->Window()->showMaximized();
    view = read->View();
    // The view draws the opened objects in steps; the picture is taken once it has finished.
    QTest::qWait(1000);
    Screenshot("roundtrip-7-dav.png");
    view = design->View();
    Area().setActiveSubWindow(design->Window());

    EXPECT_TRUE(prompts.messages.empty());
    std::printf("screenshots: %s\n", fs::temp_directory_path().c_str());
}

TEST_F(FillRoundTripProgram, AnOutlinePointAndAHolePointOfAFillAreDraggedAndUndone)
{
    DigitizeFillWithHole();
    ASSERT_NE(Fill(), nullptr);
    Command(CommandId::EditMode)->trigger();
    Press({580, 400});
    ASSERT_EQ(Doc().Selection().size(), 1U) << "a click on the fill selects it";
    Screenshot("fill-edit-1-selected.png");

    const auto pointAt = [this](int child, QPoint at) -> DigitizePoint* {
        for (DigitizePoint* point : Fill()->Children()[child]->MainPoints())
            if (point->GetPoint().Distance(Design(at)) < 1.0)
                return point;
        return nullptr;
    };
    constexpr QPoint kOuterCorner(560, 420);
    constexpr QPoint kHoleCorner = kHole[3];
    ASSERT_NE(pointAt(0, kOuterCorner), nullptr);
    ASSERT_NE(pointAt(1, kHoleCorner), nullptr);
    const int steps = Doc().GetUndoCount();
    // A fresh fill's first pass turns its straight direction into records, so the stitches that undo brings
    // back are those of a second pass.
    Fill()->GenerateStitches(1);
    const int stitches = Fill()->GetStitchCount();

    // The outer outline's corner goes down and to the left; the fill grows with it.
    const QPoint outerTarget = kOuterCorner + QPoint(-60, 60);
    Drag(kOuterCorner, {kOuterCorner + QPoint(-20, 20), kOuterCorner + QPoint(-40, 40), outerTarget});
    EXPECT_NE(pointAt(0, outerTarget), nullptr) << "the corner followed the mouse";
    EXPECT_EQ(pointAt(0, kOuterCorner), nullptr);
    EXPECT_EQ(Doc().GetUndoCount(), steps + 1) << "one undo step for the drag";
    EXPECT_GT(Fill()->GetStitchCount(), stitches) << "the larger fill has more stitches";
    Screenshot("fill-edit-2-outline-dragged.png");

    // The hole's corner goes towards the middle of the hole: the hole is smaller, the fill has more stitches.
    const int grown = Fill()->GetStitchCount();
    const QPoint holeTarget = kHoleCorner + QPoint(-50, 50);
    Drag(kHoleCorner, {kHoleCorner + QPoint(-20, 20), kHoleCorner + QPoint(-40, 40), holeTarget});
    EXPECT_NE(pointAt(1, holeTarget), nullptr) << "the hole's corner followed the mouse";
    EXPECT_NE(pointAt(0, outerTarget), nullptr) << "the outer outline stays";
    EXPECT_EQ(Doc().GetUndoCount(), steps + 2);
    EXPECT_GT(Fill()->GetStitchCount(), grown);
    Screenshot("fill-edit-3-hole-dragged.png");

    Command(CommandId::EditUndo)->trigger();
    EXPECT_NE(pointAt(1, kHoleCorner), nullptr) << "undo puts the hole's corner back";
    EXPECT_NE(pointAt(0, outerTarget), nullptr);
    EXPECT_EQ(Fill()->GetStitchCount(), grown);
    Command(CommandId::EditUndo)->trigger();
    EXPECT_NE(pointAt(0, kOuterCorner), nullptr) << "and then the outer corner";
    EXPECT_EQ(Fill()->GetStitchCount(), stitches);
    Screenshot("fill-edit-4-undone.png");
    std::printf("screenshots: %s\n", fs::temp_directory_path().c_str());
}

TEST_F(FillRoundTripProgram, DraggingADirectionMarkerTurnsTheFillsRows)
{
    DigitizeFillWithHole();
    ASSERT_NE(Fill(), nullptr);
    Command(CommandId::EditMode)->trigger();
    Press({580, 400});
    ASSERT_EQ(Doc().Selection().size(), 1U);
    // The fill's first pass laid its direction as a record with a marker at each end.
    ASSERT_EQ(Fill()->m_DirectionMarkers.size(), 2U);
    const double angle = Fill()->GetStitchAngle();
    const CPoint2D end = Fill()->m_DirectionMarkers[1]->GetPoint();
    double x = 0;
    double y = 0;
    view->DeviceFromDesign(end, x, y);
    const QPoint marker(static_cast<int>(std::floor(x + 0.5)), static_cast<int>(std::floor(y + 0.5)));
    Screenshot("fill-direction-1-before.png");
    Drag(marker, {marker + QPoint(60, 0), marker + QPoint(120, 0), marker + QPoint(160, 0)});
    std::printf("stitch angle %.1f, after the marker's drag %.1f\n", angle, Fill()->GetStitchAngle());
    EXPECT_GT(std::abs(Fill()->GetStitchAngle() - angle), 10.0) << "the rows turned with the marker";
    EXPECT_GT(Fill()->GetStitchCount(), 0);
    Screenshot("fill-direction-2-turned.png");
    Command(CommandId::EditUndo)->trigger();
    EXPECT_NEAR(Fill()->GetStitchAngle(), angle, 1e-6);
}

TEST_F(FillRoundTripProgram, DeletingAllButOneCornerOfAHoleAsksFirstThenFillsItAndUndoGivesItBack)
{
    // A fill with a triangular hole: two of the hole's corners lie along its top, the third below them.
    Command(CommandId::InsertComplexFill)->trigger();
    for (const QPoint at : {QPoint(560, 420), QPoint(560, 120), QPoint(900, 120), QPoint(900, 420)})
        Click(at);
    Enter();
    for (const QPoint at : {QPoint(600, 200), QPoint(650, 340), QPoint(700, 200)})
        Click(at);
    Enter();
    Enter();
    for (const QPoint at : {QPoint(890, 410), QPoint(570, 130), QPoint(600, 410), QPoint(640, 130)})
        Click(at);
    ASSERT_NE(Fill(), nullptr);
    ASSERT_EQ(Fill()->GetChildCount(), 2);
    Command(CommandId::EditMode)->trigger();
    Press({580, 400});
    ASSERT_EQ(Doc().Selection().size(), 1U);
    Fill()->GenerateStitches(1);
    const int withHole = Fill()->GetStitchCount();
    const int steps = Doc().GetUndoCount();

    // A band drawn with Shift round the two top corners picks them; Delete would leave the hole one point. The
    // band starts beside the fill: a Shift press on the fill's frame would scale the fill instead.
    ScriptedInputSource script;
    script.Add({InputEventKind::MouseMove, 610.0, 220.0, 0, 0, 150});
    script.Add({InputEventKind::MouseMove, 715.0, 260.0, 0, 0, 300});
    script.Add({InputEventKind::LeftUp, 715.0, 260.0, 0, 0, 350});
    script.SetTime(0);
    view->SetInputSource(&script);
    QTest::mousePress(view->viewport(), Qt::LeftButton, Qt::ShiftModifier, {505, 180});
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, Qt::ShiftModifier, {715, 260});
    view->SetInputSource(nullptr);
    ASSERT_EQ(view->SelectedPoints().size(), 2U);
    Screenshot("fill-delete-1-picked.png");
    prompts.messages.clear();
    QTest::keyClick(view, Qt::Key_Delete);

    EXPECT_EQ(prompts.messages, std::vector<std::string>{"Delete this outline?"}) << "the outer outline stays";
    ASSERT_EQ(Fill()->GetChildCount(), 1) << "the hole went with the answer Yes";
    EXPECT_GT(Fill()->GetStitchCount(), withHole) << "where the hole was is filled";
    EXPECT_EQ(Doc().GetUndoCount(), steps + 1);
    Screenshot("fill-delete-2-hole-gone.png");

    Command(CommandId::EditUndo)->trigger();
    ASSERT_EQ(Fill()->GetChildCount(), 2);
    EXPECT_EQ(Fill()->Children()[1]->MainPoints().size(), 3U);
    EXPECT_EQ(Fill()->GetStitchCount(), withHole);
    Screenshot("fill-delete-3-undone.png");
}

TEST_F(FillRoundTripProgram, NormalDirectionAndNormalSpliceLayLinesAcrossTheFillWithTheMouse)
{
    DigitizeFillWithHole();
    Command(CommandId::EditMode)->trigger();
    Press({580, 400});
    ASSERT_EQ(Doc().Selection().size(), 1U);
    QTest::qWait(20);
    ASSERT_TRUE(Command(CommandId::NormalDirection)->isEnabled());
    ASSERT_TRUE(Command(CommandId::NormalSplice)->isEnabled());

    // In direction editing a drag across the fill, from outside it, lays a new stitch direction.
    Command(CommandId::NormalDirection)->trigger();
    EXPECT_EQ(Doc().GetEditMode(), EditMode::kStitchDirection);
    EXPECT_TRUE(Command(CommandId::NormalDirection)->isChecked());
    const std::vector<CPoint2D> before = Positions(Doc());
    const int steps = Doc().GetUndoCount();
    const std::size_t markers = Fill()->m_DirectionMarkers.size();
    Drag({530, 300}, {{560, 340}, {600, 400}, {640, 450}});
    EXPECT_GT(Fill()->m_DirectionMarkers.size(), markers) << "a second direction joins the first";
    EXPECT_EQ(Doc().GetUndoCount(), steps + 1);
    EXPECT_NE(Positions(Doc()), before) << "the rows follow the new direction";
    EXPECT_GT(Fill()->GetStitchCount(), 100);
    Screenshot("fill-lines-1-direction.png");

    // In splice editing a drag from one side of the fill to the other cuts it with a splice line.
    ASSERT_EQ(Doc().Selection().size(), 1U);
    Command(CommandId::NormalSplice)->trigger();
    EXPECT_EQ(Doc().GetEditMode(), EditMode::kSpliceLines);
    EXPECT_FALSE(Command(CommandId::NormalDirection)->isChecked());
    Drag({610, 124}, {{610, 200}, {610, 330}, {610, 416}});
    EXPECT_EQ(Fill()->SpliceLines().size(), 1U);
    EXPECT_EQ(Doc().GetUndoCount(), steps + 2);
    EXPECT_GT(Fill()->GetStitchCount(), 100);
    Screenshot("fill-lines-2-splice.png");

    // The command again goes back to editing objects.
    Command(CommandId::NormalSplice)->trigger();
    EXPECT_EQ(Doc().GetEditMode(), EditMode::kWireframe);
    Command(CommandId::EditUndo)->trigger();
    EXPECT_TRUE(Fill()->SpliceLines().empty());
}

TEST_F(FillRoundTripProgram, InsertEntryExitPutsTheFillsEntryAndExitWhereTheUserClicks)
{
    DigitizeFillWithHole();
    Command(CommandId::EditMode)->trigger();
    Press({580, 400});
    ASSERT_EQ(Doc().Selection().size(), 1U);
    QTest::qWait(20);
    ASSERT_TRUE(Command(CommandId::InsertEntryExit)->isEnabled());
    Command(CommandId::InsertEntryExit)->trigger();
    EXPECT_TRUE(Command(CommandId::InsertEntryExit)->isChecked());
    const int steps = Doc().GetUndoCount();

    // The first press is the entry, the second the exit; each is one undo step, and the fill sews from one to
    // the other.
    const QPoint entry(900, 130);
    const QPoint exit(570, 410);
    Press(entry);
    EXPECT_EQ(Doc().GetUndoCount(), steps + 1);
    Press(exit);
    EXPECT_EQ(Doc().GetUndoCount(), steps + 2);
    EXPECT_FALSE(Command(CommandId::InsertEntryExit)->isChecked());
    EXPECT_EQ(Doc().GetEditMode(), EditMode::kStitchDirection) << "a fill goes on to its directions";
    COutlineGroup* fill = Fill();
    EXPECT_LT(fill->GetEntryPointPtr()->GetPoint().Distance(Design(entry)), 1.0);
    EXPECT_LT(fill->GetExitPointPtr()->GetPoint().Distance(Design(exit)), 1.0);
    const std::vector<CPoint2D> sewn = Positions(Doc());
    ASSERT_FALSE(sewn.empty());
    const double near = 40.0;
    EXPECT_LT(sewn.front().Distance(Design(entry)), near);
    EXPECT_LT(sewn.back().Distance(Design(exit)), near);
    Screenshot("fill-entry-exit.png");
    Command(CommandId::EditUndo)->trigger();
    EXPECT_GT(Fill()->GetExitPointPtr()->GetPoint().Distance(Design(exit)), 1.0);
}

TEST_F(FillRoundTripProgram, FillTypesTurnTheHoleIntoAnIslandOfTheirStitchOrASplit)
{
    DigitizeFillWithHole();
    Command(CommandId::EditMode)->trigger();
    Press({580, 400});
    ASSERT_EQ(Doc().Selection().size(), 1U);
    QTest::qWait(20);
    const auto hole = [this] { return static_cast<CCmplxFillOutline*>(Fill()->GetChild(1)); };
    ASSERT_EQ(Fill()->GetChildCount(), 2);
    ASSERT_EQ(hole()->GetOutlineKind(), OutlineType::kHole);
    EXPECT_TRUE(Command(CommandId::SatinFill)->isEnabled());
    EXPECT_FALSE(Command(CommandId::FillHole)->isEnabled()) << "a fill's inner outlines are islands or splits";
    EXPECT_TRUE(Command(CommandId::FillSplit)->isChecked()) << "a hole reads as a split";
    const int stitches = Fill()->GetStitchCount();
    const int steps = Doc().GetUndoCount();

    // Satin Fill: the hole becomes an island sewn in satin, and its area is stitched too.
    Command(CommandId::SatinFill)->trigger();
    EXPECT_EQ(Doc().GetUndoCount(), steps + 1);
    EXPECT_EQ(hole()->GetOutlineKind(), OutlineType::kFill);
    EXPECT_EQ(hole()->m_Params.m_nFillKind, FillPatternCode::kStandardAlt);
    EXPECT_GT(Fill()->GetStitchCount(), stitches);
    EXPECT_TRUE(Command(CommandId::SatinFill)->isChecked());
    EXPECT_FALSE(Command(CommandId::StandardFill)->isChecked());
    Screenshot("fill-types-1-satin-island.png");

    Command(CommandId::StandardFill)->trigger();
    EXPECT_EQ(hole()->m_Params.m_nFillKind, FillPatternCode::kStandard);
    EXPECT_TRUE(Command(CommandId::StandardFill)->isChecked());
    Command(CommandId::FillSplit)->trigger();
    EXPECT_EQ(hole()->GetOutlineKind(), OutlineType::kSplit);
    EXPECT_GT(Fill()->GetStitchCount(), 0);
    Screenshot("fill-types-2-split.png");

    // Tiled lays a tile frame over the split; the command again takes it away.
    ASSERT_TRUE(Command(CommandId::FillTiled)->isEnabled());
    EXPECT_FALSE(Command(CommandId::FillTiled)->isChecked());
    Command(CommandId::FillTiled)->trigger();
    EXPECT_EQ(hole()->GetSplitKind(), SplitKind::kTiled);
    EXPECT_TRUE(Command(CommandId::FillTiled)->isChecked());
    Screenshot("fill-types-3-tiled.png");
    Command(CommandId::EditUndo)->trigger();
    EXPECT_EQ(hole()->GetSplitKind(), SplitKind::kNone);

    for (int i = 0; i < 3; ++i)
        Command(CommandId::EditUndo)->trigger();
    EXPECT_EQ(hole()->GetOutlineKind(), OutlineType::kHole);
    EXPECT_EQ(Fill()->GetStitchCount(), stitches);
}

TEST_F(FillRoundTripProgram, OutlineToolsDrawHolesSplitsIslandsAndCurvedLinesIntoTheSelectedFill)
{
    DigitizeFillWithHole(false);
    Command(CommandId::EditMode)->trigger();
    Press({580, 400});
    ASSERT_EQ(Doc().Selection().size(), 1U);
    ASSERT_EQ(Fill()->GetChildCount(), 1);
    QTest::qWait(20);
    const int plainStitches = Fill()->GetStitchCount();

    // Each insertion tool draws an outline with clicks and Enter; the fill takes it as an inner outline of the
    // tool's type in one undo step, and the tool stays on for the next one.
    struct Insertion {
        CommandId command;
        int outlineType;
        const char* picture;
    };
    for (const Insertion& insertion : {Insertion{CommandId::InsertHole, OutlineType::kHole, "outline-tool-hole.png"},
             Insertion{CommandId::InsertSplit, OutlineType::kSplit, "outline-tool-split.png"},
             Insertion{CommandId::InsertIsland, OutlineType::kFill, "outline-tool-island.png"}}) {
        SCOPED_TRACE(insertion.picture);
        // Undo gives the design back as it was, without a selection.
        if (Doc().Selection().empty())
            Press({580, 400});
        QTest::qWait(20);
        ASSERT_TRUE(Command(insertion.command)->isEnabled());
        Command(insertion.command)->trigger();
        EXPECT_TRUE(Command(insertion.command)->isChecked());
        const int steps = Doc().GetUndoCount();
        for (const QPoint at : kHole)
            Click(at);
        Enter();
        EXPECT_EQ(Doc().GetUndoCount(), steps + 1);
        ASSERT_EQ(Fill()->GetChildCount(), 2);
        const auto* inner = static_cast<CCmplxFillOutline*>(Fill()->GetChild(1));
        EXPECT_EQ(inner->GetOutlineKind(), insertion.outlineType);
        // Its corners are where the user clicked.
        const auto [low, high] = HoleBounds();
        double lowX = 1e9;
        double highY = -1e9;
        for (const auto& point : inner->MainPoints()) {
            lowX = std::min(lowX, point->GetPoint().x);
            highY = std::max(highY, point->GetPoint().y);
        }
        EXPECT_NEAR(lowX, low.x, 1.0);
        EXPECT_NEAR(highY, high.y, 1.0);
        EXPECT_GT(Fill()->GetStitchCount(), 0);
        if (insertion.outlineType == OutlineType::kHole) {
            EXPECT_LT(Fill()->GetStitchCount(), plainStitches) << "the hole's area is left unstitched";
        }
        EXPECT_TRUE(Command(insertion.command)->isChecked()) << "the tool stays on";
        Screenshot(insertion.picture);
        Command(CommandId::EditUndo)->trigger();
        EXPECT_EQ(Fill()->GetChildCount(), 1);
        EXPECT_EQ(Fill()->GetStitchCount(), plainStitches);
        Command(insertion.command)->trigger();
        EXPECT_FALSE(Command(insertion.command)->isChecked());
    }

    // The hole tool leaves its edit mode behind; the curved lines are drawn while editing.
    EXPECT_EQ(Doc().GetEditMode(), 14);
    Command(CommandId::EditMode)->trigger();
    // A curved direction is drawn point by point across the fill and turns its rows.
    Press({580, 400});
    QTest::qWait(20);
    ASSERT_EQ(Doc().Selection().size(), 1U);
    ASSERT_TRUE(Command(CommandId::CurvedDirection)->isEnabled());
    Command(CommandId::CurvedDirection)->trigger();
    EXPECT_TRUE(Command(CommandId::CurvedDirection)->isChecked());
    const std::size_t directions = Fill()->DirectionList().size();
    const std::vector<CPoint2D> rows = Positions(Doc());
    for (const QPoint at : {QPoint(600, 150), QPoint(720, 260), QPoint(860, 400)})
        Click(at);
    Enter();
    EXPECT_EQ(Fill()->DirectionList().size(), directions + 1);
    EXPECT_NE(Positions(Doc()), rows);
    Screenshot("outline-tool-curved-direction.png");
    Command(CommandId::CurvedDirection)->trigger();
    EXPECT_FALSE(Command(CommandId::CurvedDirection)->isChecked());

    // A curved splice runs from one side of the fill to the other.
    Command(CommandId::CurvedSplice)->trigger();
    EXPECT_TRUE(Command(CommandId::CurvedSplice)->isChecked());
    for (const QPoint at : {QPoint(700, 120), QPoint(660, 270), QPoint(700, 420)})
        Click(at);
    Enter();
    EXPECT_EQ(Fill()->SpliceLines().size(), 1U);
    EXPECT_GT(Fill()->GetStitchCount(), 100);
    Screenshot("outline-tool-curved-splice.png");
    Command(CommandId::EditUndo)->trigger();
    EXPECT_TRUE(Fill()->SpliceLines().empty());

    // Modify End Points, offered while editing, draws a line that the fill takes in as the kind of outline inserted
    // last (here an island), in one undo step.
    if (Doc().Selection().empty())
        Press({580, 400});
    QTest::qWait(20);
    QAction* endPoints = Command(CommandId::ModifyEndPoints);
    ASSERT_TRUE(endPoints->isEnabled());
    endPoints->trigger();
    EXPECT_TRUE(endPoints->isChecked());
    const int steps = Doc().GetUndoCount();
    for (const QPoint at : kHole)
        Click(at);
    Enter();
    EXPECT_EQ(Doc().GetUndoCount(), steps + 1);
    ASSERT_EQ(Fill()->GetChildCount(), 2);
    EXPECT_EQ(static_cast<CCmplxFillOutline*>(Fill()->GetChild(1))->GetOutlineKind(), OutlineType::kFill);
    endPoints->trigger();
    EXPECT_FALSE(endPoints->isChecked());
    EXPECT_EQ(view->GetToolStep(), 0);
    Command(CommandId::EditUndo)->trigger();
    EXPECT_EQ(Fill()->GetChildCount(), 1);
    Press({200, 600});
    ASSERT_TRUE(Doc().Selection().empty());
    EXPECT_FALSE(endPoints->isEnabled()) << "it needs one selected fill";
}

} // namespace
} // namespace corvantia
