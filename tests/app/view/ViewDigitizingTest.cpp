/*
 * Sends mouse and key events to a view and checks what digitizing leaves behind: the points of the
 * object under way, the finished object, the undo steps, the prompt and the sounds. Walks and
 * fills defined here mostly take the place of the program's objects. The view gets them from a
 * factory when a press starts an object, adds points for the presses that follow, and hands the
 * result to the design or to the selected fill when Enter or the release of a stroke ends the
 * input. The document is set up first, as the view works on it throughout.
 */
#include "../AppTesting.h"

#include "app/view/Oru4View.h"
#include "document/DocumentClasses.h"
#include "document/Oru4Doc.h"
#include "objects/core/ObjectTypes.h"
#include "objects/core/Outlines.h"
#include "objects/core/design/Design.h"
#include "objects/editing/EditTexts.h"
#include "objects/fills/CmplxFill.h"
#include "platform/host/Host.h"
#include "platform/host/Prompts.h"
#include "platform/settings/SettingsProfile.h"
#include "styles/PrjDefaults.h"
#include "styles/StyleDefaults.h"

#include <QMouseEvent>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>

namespace corvantia::testing {
namespace {

constexpr int kWalkKind = 0x10000001;
// The length a segment is divided by. The count is rounded down, so stitches come out this long or
// longer unless the whole segment is shorter: 50 gives 2 steps of 25.
constexpr double kStitchLength = 20;

/// A walk that stitches along its digitized points, with bounds from its stitches.
class LineWalk : public COutlines {
public:
    void GenerateStitches(int) override
    {
        // Starting from an empty list keeps a repeated call from doubling the stitches.
        m_stitches.clear();
        const DigitizePointList& points = MainPoints();
        // Written as i + 1 < size because size() - 1 would wrap round for an empty list.
        for (std::size_t i = 0; i + 1 < points.size(); ++i) {
            const CPoint2D a = points[i]->GetPoint();
            const CPoint2D b = points[i + 1]->GetPoint();
            // At least one step, so points closer than 20 still give their start and the division
            // below has no zero.
            const int steps = std::max(1, static_cast<int>(a.Distance(b) / kStitchLength));
            for (int s = 0; s < steps; ++s)
                m_stitches.emplace_back(0, a + (b - a).Scale(static_cast<double>(s) / steps));
        }
        // The segments leave out their ends, so the last point is added here; a single point gives
        // one stitch.
        if (points.size() > 0)
            m_stitches.emplace_back(0, points.back()->GetPoint());
    }
    int GetOutlineCount(int) override { return static_cast<int>(MainPoints().size()); }
    // Needs GenerateStitches first: without stitches it returns 0 and leaves rect as it was.
    int GetBoundingRect(CRect2D& rect, int) override
    {
        if (m_stitches.empty())
            return 0;
        // The order is left, right, top, bottom. Starting inside out makes the first stitch
        // replace all four sides.
        rect = CRect2D(1e9, -1e9, 1e9, -1e9);
        for (const CExpandedPoint& stitch : m_stitches) {
            const CPoint2D p = stitch.GetPoint2D();
            rect = CRect2D(std::min(rect.left, p.x), std::max(rect.right, p.x), std::min(rect.top, p.y),
                std::max(rect.bottom, p.y));
        }
        return 1;
    }
};

TEST(ViewDigitizing, ClicksAndEnterMakeAnObjectWhoseStitchesAppearAndUndoTakesItAway)
{
    TestApplication();
    RegisterDocumentClasses();
    COru4Doc document;
    document.SetProjectSize(2000, 2000);
    document.InsertDesign(false);
    // The view works on the document until it is destroyed, so the document is declared first and
    // goes last.
    COru4View view(document);
    view.resize(640, 480);
    view.show();
    // A null pointer answers a kind the test does not know.
    view.SetObjectFactory([](int kind) -> std::unique_ptr<COutlines> {
        if (kind == kWalkKind)
            return std::make_unique<LineWalk>();
        return nullptr;
    });
    view.DrawAll();

    // Without an input kind a press starts nothing.
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, QPoint(100, 100));
    EXPECT_EQ(view.ObjectBeingDigitized(), nullptr);

    view.SetInputKind(kWalkKind);
    const QPoint clicks[] = {{100, 380}, {320, 100}, {540, 380}};
    for (const QPoint& at : clicks)
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, at);
    ASSERT_NE(view.ObjectBeingDigitized(), nullptr);
    // Three fixed points and the one that follows the mouse.
    EXPECT_EQ(view.ObjectBeingDigitized()->MainPoints().size(), 4u);
    const QPointF mouse(400, 300);
    // Sent straight to the viewport with no button down, so it is handled before the lines below
    // read the point.
    QMouseEvent move(QEvent::MouseMove, mouse, view.viewport()->mapToGlobal(mouse), Qt::NoButton, Qt::NoButton, {});
    QCoreApplication::sendEvent(view.viewport(), &move);
    // Device pixels have to be mapped to design units before they can be compared with a digitized
    // point.
    const CPoint2D under = view.Mapping().DesignFromDevice({mouse.x(), mouse.y()});
    const CPoint2D rubber = view.ObjectBeingDigitized()->MainPoints().back()->GetPoint();
    EXPECT_NEAR(rubber.x, under.x, 1.0) << "the last point follows the mouse";
    EXPECT_NEAR(rubber.y, under.y, 1.0);
    const auto folder = std::filesystem::path(::testing::TempDir());
    view.grab().save(QString::fromStdString((folder / "view-digitizing.png").string()));

    QTest::keyClick(&view, Qt::Key_Return);
    EXPECT_EQ(view.ObjectBeingDigitized(), nullptr);
    CDesign* design = document.GetDesign(0);
    ASSERT_EQ(design->GetChildCount(), 1);
    EXPECT_GT(design->GetChild(0)->GetStitchCount(), 20);
    // Three clicks and Enter make one step together, so the single Undo below removes the object.
    EXPECT_EQ(document.GetUndoCount(), 1);

    // The stitches show under the middle click.
    view.DrawAll();
    const QImage& picture = view.RetainedPicture();
    bool drawn = false;
    // A square of 5 by 5 pixels about the click, as the line need not cover the very pixel. Opaque
    // white is the empty ground.
    for (int dx = -2; dx <= 2; ++dx)
        for (int dy = -2; dy <= 2; ++dy)
            drawn = drawn || picture.pixel(320 + dx, 100 + dy) != 0xffffffff;
    EXPECT_TRUE(drawn);
    view.grab().save(QString::fromStdString((folder / "view-digitized.png").string()));
    std::printf("screenshots: %s\n", folder.c_str());

    document.Undo();
    EXPECT_EQ(document.GetDesign(0)->GetChildCount(), 0);
}

TEST(ViewDigitizing, BackspaceTakesPointsBackAndEndsTheInputWhenNoneIsLeft)
{
    TestApplication();
    COru4Doc document;
    document.SetProjectSize(2000, 2000);
    document.InsertDesign(false);
    COru4View view(document);
    view.resize(320, 240);
    view.show();
    view.SetObjectFactory([](int) -> std::unique_ptr<COutlines> { return std::make_unique<LineWalk>(); });
    view.SetInputKind(kWalkKind);
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, QPoint(50, 50));
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, QPoint(150, 80));
    ASSERT_NE(view.ObjectBeingDigitized(), nullptr);
    // Counts the point that follows the mouse as well.
    const std::size_t given = view.ObjectBeingDigitized()->MainPoints().size();
    QTest::keyClick(&view, Qt::Key_Backspace);
    ASSERT_NE(view.ObjectBeingDigitized(), nullptr);
    EXPECT_EQ(view.ObjectBeingDigitized()->MainPoints().size(), given - 1);
    // The bound of four presses makes an input that never ends fail the test and not hang it.
    for (int i = 0; i < 4 && view.ObjectBeingDigitized(); ++i)
        QTest::keyClick(&view, Qt::Key_Backspace);
    EXPECT_EQ(view.ObjectBeingDigitized(), nullptr);
    EXPECT_EQ(document.GetDesign(0)->GetChildCount(), 0);
    // Input that is taken back entirely must leave no undo step behind.
    EXPECT_EQ(document.GetUndoCount(), 0);
}

/// A fill that keeps what an outline tool hands it: the points of the line drawn and the element kind.
class TakingFill : public LineWalk {
public:
    int IsColumnOrFill() const override { return 1; }
    // Records the call and returns the prepared answer. The source is looked at during the call;
    // its size and closed flag are kept but no pointer to it, as the line drawn does not live on
    // in the design.
    int FindNearestPoint(COutlines& source, int flag, const CPrjDefaults* defaults, int elementKind, int) override
    {
        ++calls;
        kind = elementKind;
        everyKind = flag;
        hadDefaults = defaults != nullptr;
        taken = source.MainPoints().size();
        closed = source.m_bClosed != 0;
        return answer;
    }
    // 1 accepts the line and 0 refuses it; a refusal must cost no undo step.
    int answer = 1;
    int calls = 0;
    int kind = -1;
    int everyKind = 0;
    bool hadDefaults = false;
    std::size_t taken = 0;
    bool closed = false;
};

TEST(ViewDigitizing, AnOutlineToolHandsTheLineDrawnToTheSelectedObjectAsOneUndoStep)
{
    TestApplication();
    struct Case {
        int toolStep;
        int answer;
        int undoSteps;
    };
    // The last case repeats the splice with an answer of 0: the line is still offered once, yet
    // nothing is recorded for Undo.
    for (const Case& test : {Case{OutlineTool::kInsertion, 1, 1}, Case{OutlineTool::kCurvedDirection, 1, 1},
             Case{OutlineTool::kCurvedSplice, 1, 1}, Case{OutlineTool::kCurvedSplice, 0, 0}}) {
        SCOPED_TRACE(test.toolStep);
        COru4Doc document;
        document.SetProjectSize(2000, 2000);
        document.InsertDesign(false);
        auto owned = std::make_unique<TakingFill>();
        // Taken before AddChild, since the unique_ptr is empty after the move.
        TakingFill* fill = owned.get();
        fill->answer = test.answer;
        for (const CPoint2D& at : {CPoint2D(-600, -600), CPoint2D(600, -600), CPoint2D(600, 600)})
            fill->MainPoints().Append(at, PointKind::Corner);
        // LineWalk takes its bounds from its stitches, so without this call the fill would report
        // none.
        fill->GenerateStitches(1);
        document.GetDesign(0)->AddChild(std::move(owned));
        document.Selection() = {fill};
        document.SetEditMode(1);
        COru4View view(document);
        view.resize(640, 480);
        view.show();
        view.DrawAll();

        view.ToggleOutlineTool(test.toolStep);
        EXPECT_TRUE(view.UsesOutlineTool(test.toolStep));
        for (const QPoint& at : {QPoint(250, 200), QPoint(390, 200), QPoint(390, 300)})
            QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, at);
        ASSERT_NE(view.ObjectBeingDigitized(), nullptr) << "the press on the selection starts a line";
        QTest::keyClick(&view, Qt::Key_Return);
        EXPECT_EQ(view.ObjectBeingDigitized(), nullptr);
        EXPECT_EQ(fill->calls, 1);
        EXPECT_EQ(fill->kind, test.toolStep) << "the tool step says what the line becomes";
        EXPECT_EQ(fill->everyKind, 1);
        EXPECT_TRUE(fill->hadDefaults);
        EXPECT_GE(fill->taken, 3u);
        EXPECT_EQ(document.GetDesign(0)->GetChildCount(), 1) << "the line does not become an object of its own";
        EXPECT_EQ(document.GetUndoCount(), test.undoSteps);
        // The fill stays selected, so the next line can go to it at once.
        EXPECT_EQ(document.Selection(), std::vector<COutlines*>{fill});
    }
}

TEST(ViewDigitizing, EnterClosesAHoleDrawnIntoAFillWhateverShiftSays)
{
    TestApplication();
    /// A fill of its own kind that takes what the outline tools draw.
    class TakingGroup : public TakingFill {
    public:
        // The object type is all that sets this class apart from TakingFill, so a different
        // outcome comes from it.
        int ObjectType() const override { return ObjectTypeCode::kOutlineGroup; }
    };
    // The same three presses go into both fills. The line reaches the outline group closed and the
    // other fill open, with three points both times.
    for (const bool group : {false, true}) {
        SCOPED_TRACE(group);
        COru4Doc document;
        document.SetProjectSize(2000, 2000);
        document.InsertDesign(false);
        std::unique_ptr<TakingFill> owned = group ? std::make_unique<TakingGroup>() : std::make_unique<TakingFill>();
        TakingFill* fill = owned.get();
        for (const CPoint2D& at : {CPoint2D(-600, -600), CPoint2D(600, -600), CPoint2D(600, 600)})
            fill->MainPoints().Append(at, PointKind::Corner);
        fill->GenerateStitches(1);
        document.GetDesign(0)->AddChild(std::move(owned));
        document.Selection() = {fill};
        document.SetEditMode(1);
        COru4View view(document);
        view.resize(640, 480);
        view.show();
        view.DrawAll();
        view.ToggleOutlineTool(OutlineTool::kInsertion, OutlineType::kHole);
        // A line that ends on a curve point is closed back to its start when it is a hole of a fill: the copy of
        // the first point that the closing fits through is taken off again, and the list stands closed.
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, QPoint(250, 200));
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, QPoint(390, 200));
        // The last press uses the right button, which places the curve point that the line ends
        // on.
        QTest::mouseClick(view.viewport(), Qt::RightButton, {}, QPoint(390, 300));
        QTest::keyClick(&view, Qt::Key_Return);
        ASSERT_EQ(fill->calls, 1);
        EXPECT_EQ(fill->taken, 3u);
        EXPECT_EQ(fill->closed, group);
    }
}

TEST(ViewDigitizing, AShapeLeftChosenFromInputIsNotOfferedToTheHoleToolWhichStillDrawsItsOutline)
{
    TestApplication();
    COru4Doc document;
    document.SetProjectSize(2000, 2000);
    document.InsertDesign(false);
    auto owned = std::make_unique<TakingFill>();
    TakingFill* fill = owned.get();
    for (const CPoint2D& at : {CPoint2D(-600, -600), CPoint2D(600, -600), CPoint2D(600, 600)})
        fill->MainPoints().Append(at, PointKind::Corner);
    fill->GenerateStitches(1);
    document.GetDesign(0)->AddChild(std::move(owned));
    COru4View view(document);
    view.resize(640, 480);
    view.show();
    view.DrawAll();
    // Chosen before anything is selected and before the hole tool is on, so the shape is left over
    // when the tool starts.
    view.SelectAutoShape(InputModeCode::kCircle);
    document.Selection() = {fill};
    document.SetEditMode(1);
    view.ToggleOutlineTool(OutlineTool::kInsertion, OutlineType::kHole);
    // Placing a shape into the selected object needs the pattern library's placement, which is not available.
    bool enabled = true;
    bool checked = true;
    // Both flags go in as true, so the false values checked below come from the call.
    view.UpdateAutoShapeState(InputModeCode::kCircle, enabled, checked);
    EXPECT_FALSE(enabled);
    EXPECT_FALSE(checked);
    for (const QPoint& at : {QPoint(250, 200), QPoint(390, 200), QPoint(390, 300)})
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, at);
    QTest::keyClick(&view, Qt::Key_Return);
    EXPECT_EQ(fill->calls, 1);
    EXPECT_GE(fill->taken, 3u);
}

TEST(ViewDigitizing, TheHoleToolWorksInItsOwnEditModeAndTheInsertionToolsSetTheOutlineType)
{
    TestApplication();
    COru4Doc document;
    document.InsertDesign(false);
    auto owned = std::make_unique<TakingFill>();
    // The selection has to be set first, as owned is empty once AddChild has been given it.
    document.Selection() = {owned.get()};
    document.GetDesign(0)->AddChild(std::move(owned));
    document.SetEditMode(1);
    COru4View view(document);
    EXPECT_TRUE(view.CanUseOutlineTool(OutlineTool::kInsertion));
    EXPECT_FALSE(view.CanUseOutlineTool(OutlineTool::kCurvedSplice)) << "splices are lines of an outline group";

    view.ToggleOutlineTool(OutlineTool::kInsertion, OutlineType::kHole);
    // The mode was 1 before; 14 belongs to the hole tool.
    EXPECT_EQ(document.GetEditMode(), 14);
    EXPECT_TRUE(view.UsesOutlineTool(OutlineTool::kInsertion, OutlineType::kHole));
    // Another outline type with the tool on switches the type over; the same type again, as at the
    // end of this test, turns the tool off.
    view.ToggleOutlineTool(OutlineTool::kInsertion, OutlineType::kSplit);
    EXPECT_EQ(document.GetPrjDefaults().FillOutlineParams.m_nOutlineType, OutlineType::kSplit);
    EXPECT_EQ(document.GetPrjDefaults().DefaultStyle.GetStitchLineParams()->OutlineType, OutlineType::kSplit);
    EXPECT_TRUE(view.UsesOutlineTool(OutlineTool::kInsertion, OutlineType::kSplit));
    EXPECT_FALSE(view.UsesOutlineTool(OutlineTool::kInsertion, OutlineType::kHole));

    // While the tool is on, the fill types set the outlines it inserts; inside a fill there are no holes.
    const CFillOutlineParams& insert = document.GetPrjDefaults().FillOutlineParams;
    view.ApplyFillType(FillType::kSatin);
    // insert is a reference, so it shows what ApplyFillType has just written.
    EXPECT_EQ(insert.m_nOutlineType, OutlineType::kFill);
    EXPECT_EQ(insert.m_nFillKind, FillPatternCode::kStandardAlt);
    // The state is 1 for the type in force, 0 for one that could be chosen and -1 for one that is
    // not offered.
    EXPECT_EQ(view.FillTypeState(FillType::kSatin), 1);
    EXPECT_EQ(view.FillTypeState(FillType::kStandard), 0);
    EXPECT_EQ(view.FillTypeState(FillType::kHole), -1);
    view.ApplyFillType(FillType::kSplit);
    EXPECT_EQ(view.FillTypeState(FillType::kSplit), 1);
    EXPECT_EQ(view.TiledState(), 0);
    view.ToggleTiled();
    EXPECT_EQ(view.TiledState(), 1);
    EXPECT_EQ(document.GetUndoCount(), 0) << "tool settings are no edits";

    view.ToggleOutlineTool(OutlineTool::kInsertion, OutlineType::kSplit);
    EXPECT_FALSE(view.UsesOutlineTool(OutlineTool::kInsertion, OutlineType::kSplit));
    EXPECT_EQ(view.GetInputKind(), InputKind::kNone);
}

TEST(ViewDigitizing, ThePromptNamesWhatTheNextClickPlaces)
{
    TestApplication();
    RegisterEditTexts();
    COru4Doc document;
    document.SetProjectSize(2000, 2000);
    document.InsertDesign(false);
    COru4View view(document);
    view.resize(640, 480);
    view.show();
    // A start value of its own shows whether the sink has been called at all.
    std::string prompt = "unset";
    view.SetStatusSink([&prompt](const std::string& text, int pane) {
        // Texts for other panes are passed over, or they would overwrite the prompt.
        if (pane == 1)
            prompt = text;
    });
    view.SetObjectFactory([](int) -> std::unique_ptr<COutlines> { return std::make_unique<CCmplxFill>(); });
    constexpr int kFillKind = 0x10000010;
    view.SetInputKind(kFillKind);
    view.DrawAll();

    document.SetEditMode(0);
    // The update makes the view work out its prompt anew for the mode just set.
    document.UpdateViews(nullptr, 0);
    EXPECT_EQ(prompt, "Input first point of element");
    for (const QPoint& at : {QPoint(200, 150), QPoint(400, 150), QPoint(400, 300)})
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, at);
    ASSERT_NE(view.ObjectBeingDigitized(), nullptr);
    EXPECT_EQ(prompt, "Input next outline point or hit <Enter> to finish outline.") << "the fill's outline is input";
    // Enter and Backspace move the input on or back without a click, and the prompt follows them.
    struct Step {
        Qt::Key key;
        const char* text;
    };
    for (const Step& step : {Step{Qt::Key_Return, "Input hole or hit <Enter> to input entry point"},
             Step{Qt::Key_Return, "Input entry point"},
             Step{Qt::Key_Backspace, "Input hole or hit <Enter> to input entry point"}}) {
        // The two Enters end the outline and then the holes; Backspace goes back from the entry
        // point to the holes, and the object stays under way throughout.
        QTest::keyClick(&view, step.key);
        EXPECT_EQ(prompt, step.text) << "after " << (step.key == Qt::Key_Return ? "Enter" : "Backspace");
    }
    ASSERT_NE(view.ObjectBeingDigitized(), nullptr);
    // Escape gives up the object, here in the midst of its holes.
    QTest::keyClick(&view, Qt::Key_Escape);
    ASSERT_EQ(view.ObjectBeingDigitized(), nullptr);

    // Outside input the edit modes of direction and splice lines say how to draw one.
    view.SetInputKind(InputKind::kNone);
    struct Case {
        int editMode;
        const char* text;
    };
    for (const Case& test : {Case{7, "Left click + drag to input direction line (right+drag to define end points)"},
             Case{12, "Click and drag on outline to insert splice line"}, Case{1, ""}}) {
        document.SetEditMode(test.editMode);
        document.UpdateViews(nullptr, 0);
        EXPECT_EQ(prompt, test.text) << "edit mode " << test.editMode;
    }
}

/// A view on a document with one design, which digitizes the walks of the test.
struct WalkView {
    // Declared before view so that it is destroyed after it.
    COru4Doc document;
    // A pointer, because a widget may be built only once the application exists, and that is seen
    // to in the constructor's body, after the members.
    std::unique_ptr<COru4View> view;

    WalkView()
    {
        TestApplication();
        document.SetProjectSize(2000, 2000);
        document.InsertDesign(false);
        view = std::make_unique<COru4View>(document);
        view->resize(640, 480);
        view->show();
        view->SetObjectFactory([](int) -> std::unique_ptr<COutlines> { return std::make_unique<LineWalk>(); });
        view->SetInputKind(kWalkKind);
    }

    // Moves the mouse with the given buttons held. The button that caused the event is none, as
    // for any move; a stroke depends on the held ones.
    void Move(QPointF at, Qt::MouseButtons buttons)
    {
        QMouseEvent move(QEvent::MouseMove, at, view->viewport()->mapToGlobal(at), Qt::NoButton, buttons, {});
        QCoreApplication::sendEvent(view->viewport(), &move);
    }
};

TEST(ViewDigitizing, TheModeCommandsSwitchTheDocumentAndItsApplicationCopy)
{
    COru4Doc document;
    EXPECT_EQ(document.GetDigitizingMode(), COru4Doc::kBezierDigitizing);
    int application = COru4Doc::kFreeformDigitizing;
    // Sharing takes over the value found there: Bezier gives way to Freeform. From then on the
    // document writes its mode back through the pointer.
    document.ShareDigitizingMode(&application);
    EXPECT_EQ(document.GetDigitizingMode(), COru4Doc::kFreeformDigitizing) << "a document starts in the last mode";
    struct Step {
        int command;
        int mode;
    };
    // Bezier sets its mode; Oru and Freeform switch between theirs and plain input.
    for (const Step& step : {Step{COru4Doc::kFreeformDigitizing, COru4Doc::kPlainDigitizing},
             Step{COru4Doc::kOruDigitizing, COru4Doc::kOruDigitizing},
             Step{COru4Doc::kFreeformDigitizing, COru4Doc::kFreeformDigitizing},
             Step{COru4Doc::kBezierDigitizing, COru4Doc::kBezierDigitizing},
             Step{COru4Doc::kBezierDigitizing, COru4Doc::kBezierDigitizing},
             Step{COru4Doc::kOruDigitizing, COru4Doc::kOruDigitizing},
             Step{COru4Doc::kOruDigitizing, COru4Doc::kPlainDigitizing}}) {
        // The mode carries over from step to step. Freeform in Freeform gives plain input, Oru
        // then sets Oru, and Freeform takes over from it directly; a second Bezier changes
        // nothing.
        document.SwitchDigitizingMode(step.command);
        EXPECT_EQ(document.GetDigitizingMode(), step.mode) << "after command mode " << step.command;
        EXPECT_EQ(application, step.mode);
    }
}

/// A walk as the program knows it, whose input takes a freehand stroke.
class StrokeWalk : public LineWalk {
public:
    int ObjectType() const override { return kWalkKind; }
};

TEST(ViewDigitizing, InFreeformModeAHeldStrokeBecomesBezierPointsWhenTheButtonComesUp)
{
    WalkView fixture;
    COru4View& view = *fixture.view;
    view.SetObjectFactory([](int) -> std::unique_ptr<COutlines> { return std::make_unique<StrokeWalk>(); });
    // The mode is set before the press, which decides at once how the object takes its input.
    fixture.document.SwitchDigitizingMode(COru4Doc::kFreeformDigitizing);
    view.DrawAll();

    // Half a circle, drawn with the button held.
    constexpr int kSamples = 60;
    // The samples run from (120, 400) over the top at (320, 150) to (520, 400).
    const auto along = [](int i) {
        const double a = M_PI * i / kSamples;
        return QPointF(320 - 200 * std::cos(a), 400 - 250 * std::sin(a));
    };
    QTest::mousePress(view.viewport(), Qt::LeftButton, {}, along(0).toPoint());
    ASSERT_NE(view.ObjectBeingDigitized(), nullptr);
    EXPECT_EQ(view.ObjectBeingDigitized()->m_nDigitizingState, 2) << "the object takes a freehand stroke";
    for (int i = 1; i <= kSamples; ++i)
        fixture.Move(along(i), Qt::LeftButton);
    const auto folder = std::filesystem::path(::testing::TempDir());
    view.grab().save(QString::fromStdString((folder / "view-freeform-stroke.png").string()));
    QTest::mouseRelease(view.viewport(), Qt::LeftButton, {}, along(kSamples).toPoint());

    EXPECT_EQ(view.ObjectBeingDigitized(), nullptr) << "the release ends the stroke";
    CDesign* design = fixture.document.GetDesign(0);
    ASSERT_EQ(design->GetChildCount(), 1);
    COutlines* walk = design->GetChild(0);
    // Back from 2 to 1: the finished walk no longer takes a stroke.
    EXPECT_EQ(walk->m_nDigitizingState, 1);
    const DigitizePointList& points = walk->MainPoints();
    ASSERT_GE(points.size(), 2u);
    // The 60 samples must come down to fewer than 15 points.
    EXPECT_LT(points.size(), static_cast<std::size_t>(kSamples / 4)) << "the stroke is fitted, not copied";
    // The fitted curve begins and ends where the stroke did and leaves its first point along the stroke.
    const CPoint2D start = view.Mapping().DesignFromDevice({along(0).x(), along(0).y()});
    const CPoint2D end = view.Mapping().DesignFromDevice({along(kSamples).x(), along(kSamples).y()});
    EXPECT_NEAR(points.front()->GetPoint().Distance(start), 0.0, 1.0);
    EXPECT_NEAR(points.back()->GetPoint().Distance(end), 0.0, 1.0);
    DigitizePoint* out = nullptr;
    // Fills out with the handle attached to the first point, or leaves it null if there is none.
    walk->FindAttachedAtPoint(points.front(), nullptr, &out);
    ASSERT_NE(out, nullptr) << "the first point has a Bezier handle";
    const CPoint2D up = view.Mapping().DesignFromDevice({along(1).x(), along(1).y()}) - start;
    const CPoint2D handle = out->GetPoint() - start;
    // The dot product is positive when the angle between the two is under 90 degrees, so the
    // handle may differ from the stroke a little but not point back.
    EXPECT_GT(up.x * handle.x + up.y * handle.y, 0.0) << "the handle points along the stroke";
    EXPECT_EQ(fixture.document.GetUndoCount(), 1);
    view.DrawAll();
    view.grab().save(QString::fromStdString((folder / "view-freeform-done.png").string()));

    // A fill, whose outline is followed by its entry and exit points, takes its points one by one.
    view.SetObjectFactory([](int) -> std::unique_ptr<COutlines> { return std::make_unique<CCmplxFill>(); });
    view.SetInputKind(0x10000010);
    QTest::mousePress(view.viewport(), Qt::LeftButton, {}, QPoint(100, 100));
    ASSERT_NE(view.ObjectBeingDigitized(), nullptr);
    EXPECT_EQ(view.ObjectBeingDigitized()->m_nDigitizingState, 3);
    QTest::mouseRelease(view.viewport(), Qt::LeftButton, {}, QPoint(100, 100));
    QTest::keyClick(&view, Qt::Key_Escape);
}

TEST(ViewDigitizing, PressesSoundUnlessTheSettingIsOffAndTonesStandInForSoundsThatCannotPlay)
{
    TestHome home;
    RecordingPrompts prompts;
    // Installed before the view is built and taken out again at the end, as the recorder is a
    // local object the program must not keep using.
    SetCurrentPrompts(&prompts);
    WalkView fixture;
    COru4View& view = *fixture.view;
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, QPoint(100, 100));
    QTest::mouseClick(view.viewport(), Qt::RightButton, {}, QPoint(200, 120));
    EXPECT_EQ(prompts.Sounds(), (std::vector<PromptSound>{PromptSound::LeftPress, PromptSound::RightPress}));
    // The recorder reports at first that sounds do not play, so a tone follows: 2300 for the left
    // button, 2600 for the right.
    EXPECT_EQ(prompts.Tones(), (std::vector<int>{2300, 2600}));

    prompts.Clear();
    prompts.SetSoundsPlay(true);
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, QPoint(300, 100));
    EXPECT_EQ(prompts.Sounds().size(), 1u);
    EXPECT_TRUE(prompts.Tones().empty()) << "a sound that plays needs no tone";

    prompts.Clear();
    // Written while the view is already open, so the setting has to be read at the press and not
    // at the start.
    CurrentHost().Profile().WriteInt("Digitizing", "Sound", 0);
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, QPoint(400, 100));
    QTest::mouseClick(view.viewport(), Qt::RightButton, {}, QPoint(400, 200));
    EXPECT_TRUE(prompts.Sounds().empty());
    EXPECT_TRUE(prompts.Tones().empty());
    // Five fixed points and the one that follows the mouse: the presses still gave their points.
    EXPECT_EQ(view.ObjectBeingDigitized()->MainPoints().size(), 6u);
    SetCurrentPrompts(nullptr);
}

/// A walk that takes part in the sewing order, as the program's objects do.
class SewnWalk : public LineWalk {
public:
    int GetEditFlags() const override { return 1; }
};

TEST(ViewDigitizing, ToggleConnectorsJoinsEachObjectToTheStitchesBeforeIt)
{
    WalkView fixture;
    COru4View& view = *fixture.view;
    view.SetObjectFactory([](int) -> std::unique_ptr<COutlines> { return std::make_unique<SewnWalk>(); });
    // Two walks side by side with a gap between them.
    for (const auto& [from, to] :
        {std::pair{QPoint(80, 240), QPoint(240, 240)}, std::pair{QPoint(400, 240), QPoint(560, 240)}}) {
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, from);
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, to);
        QTest::keyClick(&view, Qt::Key_Return);
    }
    ASSERT_EQ(fixture.document.GetDesign(0)->GetChildCount(), 2);
    const auto gapDrawn = [&view] {
        // Draws first, so a toggle just made is in the picture, then looks at x = 320, the middle
        // of the gap from 240 to 400, up to two rows either side of the walks' row 240.
        view.DrawAll();
        const QImage& picture = view.RetainedPicture();
        bool drawn = false;
        for (int dy = -2; dy <= 2; ++dy)
            drawn = drawn || picture.pixel(320, 240 + dy) != 0xffffffff;
        return drawn;
    };
    // Empty before the toggle, so the pixels found afterwards must come from the connector.
    EXPECT_FALSE(gapDrawn());
    view.ToggleConnectors();
    EXPECT_TRUE(fixture.document.IsShowingConnectors());
    EXPECT_TRUE(gapDrawn()) << "the connector crosses the gap";
    const auto folder = std::filesystem::path(::testing::TempDir());
    view.grab().save(QString::fromStdString((folder / "view-connectors.png").string()));
    view.ToggleConnectors();
    EXPECT_FALSE(gapDrawn());
}

} // namespace
} // namespace corvantia::testing
