#include "ViewTesting.h"

#include "app/view/InputKinds.h"
#include "app/view/Oru4View.h"
#include "document/DocumentClasses.h"
#include "document/DocumentObserver.h"
#include "document/Oru4Doc.h"
#include "document/UpdateHints.h"
#include "objects/columns/Column.h"
#include "objects/core/ObjectTypes.h"
#include "objects/core/Outlines.h"
#include "objects/core/design/Design.h"
#include "objects/editing/OutlineEdit.h"
#include "objects/fills/OutlineGroup.h"
#include "objects/functions/MachineFunctions.h"
#include "platform/host/Prompts.h"
#include "platform/input/InputSource.h"
#include "stitches/expanded/ExpandedPoint.h"
#include "styles/PrjDefaults.h"

#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <utility>
#include <vector>

namespace corvantia::testing {
namespace {

/// A design window with the clicks and drags of the editing tests.
struct ViewFixture : DesignWindow {
    void Click(QPoint at, Qt::MouseButton button = Qt::LeftButton)
    {
        QTest::mouseClick(view.viewport(), button, {}, at);
    }
    /// Clicks out a walk through the points and finishes it; the walk made.
    COutlines* DigitizeWalk(std::initializer_list<QPoint> points)
    {
        view.StartInputMethod(InputKind::kWalk);
        for (const QPoint at : points)
            Click(at);
        QTest::keyClick(&view, Qt::Key_Return);
        CDesign* design = document.GetDesign(0);
        return design->GetChild(design->GetChildCount() - 1);
    }
    /// A press whose drag the script plays: moves through the points, each some milliseconds after the one
    /// before, and the release 50 ms after the last.
    void Drag(
        QPoint from, std::initializer_list<QPoint> through, unsigned stepMs = 150, Qt::KeyboardModifiers modifiers = {})
    {
        unsigned time = 0;
        for (const QPoint at : through) {
            time += stepMs;
            script.Add({InputEventKind::MouseMove, double(at.x()), double(at.y()), 0, 0, time});
        }
        const QPoint last = through.size() ? *(through.end() - 1) : from;
        script.Add({InputEventKind::LeftUp, double(last.x()), double(last.y()), 0, 0, time + 50});
        script.SetTime(0);
        view.SetInputSource(&script);
        QTest::mousePress(view.viewport(), Qt::LeftButton, modifiers, from);
        QTest::mouseRelease(view.viewport(), Qt::LeftButton, modifiers, last);
        view.SetInputSource(nullptr);
    }
    CPoint2D Design(QPoint device) const { return view.DesignFromDevice(device.x(), device.y()); }
};

void ExpectNear(const CPoint2D& actual, const CPoint2D& expected, double tolerance = 1.0)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}

TEST(ViewEditing, TheWalkInputDigitizesARealWalkFromTheProjectDefaults)
{
    ViewFixture f;
    ASSERT_TRUE(IsInputKindAvailable(InputKind::kWalk));
    f.view.StartInputMethod(InputKind::kWalk);
    EXPECT_EQ(f.document.GetEditMode(), 0);
    for (const QPoint at : {QPoint(120, 360), QPoint(260, 120), QPoint(400, 360), QPoint(540, 120)})
        f.Click(at);
    QTest::keyClick(&f.view, Qt::Key_Return);
    ASSERT_EQ(f.view.ObjectBeingDigitized(), nullptr);
    CDesign* design = f.document.GetDesign(0);
    ASSERT_EQ(design->GetChildCount(), 1);
    COutlines* walk = design->GetChild(0);
    EXPECT_EQ(walk->ObjectType(), InputKind::kWalk);
    EXPECT_EQ(walk->MainPoints().size(), 4u);
    EXPECT_GT(walk->GetStitchCount(), 20);
    f.Screenshot("view-walk.png");
}

TEST(ViewEditing, TheColumnInputDigitizesARealColumnFromPointPairs)
{
    ViewFixture f;
    ASSERT_TRUE(IsInputKindAvailable(InputKind::kColumn1));
    f.view.StartInputMethod(InputKind::kColumn1);
    for (const QPoint at :
        {QPoint(150, 300), QPoint(170, 200), QPoint(300, 320), QPoint(310, 210), QPoint(450, 300), QPoint(440, 190)})
        f.Click(at);
    QTest::keyClick(&f.view, Qt::Key_Return);
    ASSERT_EQ(f.view.ObjectBeingDigitized(), nullptr);
    CDesign* design = f.document.GetDesign(0);
    ASSERT_EQ(design->GetChildCount(), 1);
    COutlines* column = design->GetChild(0);
    EXPECT_EQ(column->ObjectType(), InputKind::kColumn1);
    EXPECT_GT(column->GetStitchCount(), 20);
    f.Screenshot("view-column.png");
}

/// Pixels of the image in pure blue, the colour of a selected object's lines, in a column around a device x.
int BluePixelsInColumn(const QImage& image, int x)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int dx = -1; dx <= 1; ++dx) {
            const QColor c(image.pixel(x + dx, y));
            count += c.blue() >= 200 && c.red() <= 60 && c.green() <= 60 ? 1 : 0;
        }
    return count;
}

TEST(ViewEditing, ASelectedFillShowsItsSpliceLineOverItsStitches)
{
    ViewFixture f;
    auto group = std::make_unique<COutlineGroup>(nullptr);
    group->AddFillOutline({{-600, -400}, {600, -400}, {600, 400}, {-600, 400}});
    group->AddFillOutline({{-400, -150}, {-150, -150}, {-150, 150}, {-400, 150}});
    group->AddSpliceLine({{200, -400}, {200, 400}});
    group->AddDirectionLine({300, -300}, {450, 300});
    group->CalcWireframeAt({}, 4);
    group->GenerateStitches(1);
    ASSERT_GT(group->GetStitchCount(), 500);
    f.document.GetDesign(0)->AddChild(std::move(group));
    f.view.Redraw();
    f.view.DrawAll();
    double x = 0;
    double y = 0;
    f.view.DeviceFromDesign({200, 0}, x, y);
    const int column = static_cast<int>(std::floor(x + 0.5));
    EXPECT_EQ(BluePixelsInColumn(f.view.grab().toImage(), column), 0) << "unselected, the fill shows its stitches";

    f.document.SelectAll();
    f.view.StartEditMode();
    f.Screenshot("view-fill-overlay.png");
    f.view.DeviceFromDesign({200, 0}, x, y);
    const int shown = static_cast<int>(std::floor(x + 0.5));
    EXPECT_EQ(BluePixelsInColumn(f.view.RetainedPicture(), shown), 0) << "the picture holds the stitches alone";
    EXPECT_GT(BluePixelsInColumn(f.view.grab().toImage(), shown), 100) << "the splice line is drawn over them";
}

/// An element of a given type that counts how often it is asked for its marks.
class MarksCounter final : public COutlines {
public:
    explicit MarksCounter(int type) : COutlines(type) { }
    void DrawEntryExitMarks(COutlineDrawParams&, int, const CGeneralTransformation*) override { ++asked; }
    int asked = 0;
};

/// Pure blue pixels of the image, the colour of highlighted outlines.
int BluePixels(const QImage& image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c(image.pixel(x, y));
            count += c.blue() >= 200 && c.red() <= 60 && c.green() <= 60 ? 1 : 0;
        }
    return count;
}

TEST(ViewEditing, MarkerElementsLayTheirMarksOverThePictureEvenWhenHidden)
{
    ViewFixture f;
    struct Case {
        int type;
        bool asked;
    };
    for (const Case c :
        {Case{ObjectTypeCode::kSequin, true}, Case{ObjectTypeCode::kBorer, true}, Case{ObjectTypeCode::kTrim, false}}) {
        SCOPED_TRACE(c.type);
        auto element = std::make_unique<MarksCounter>(c.type);
        element->m_bHidden = 1;
        MarksCounter* counter = element.get();
        f.document.GetDesign(0)->AddChild(std::move(element));
        f.view.grab();
        EXPECT_EQ(counter->asked > 0, c.asked);
        f.document.GetDesign(0)->TakeChild(counter);
    }
}

TEST(ViewEditing, ASelectedDesignShowsItsObjectsHighlightedOverThePicture)
{
    ViewFixture f;
    f.DigitizeWalk({QPoint(120, 360), QPoint(260, 120), QPoint(400, 360)});
    CDesign* design = f.document.GetDesign(0);
    design->AddChild(std::make_unique<CColorChange>());
    f.DigitizeWalk({QPoint(440, 120), QPoint(520, 360), QPoint(600, 120)});
    auto sequin = std::make_unique<CSequin>(CSequin::DefaultDiameter, CSequin::DefaultFunctionType);
    sequin->Move(300, -300);
    design->AddChild(std::move(sequin));
    f.view.StartEditMode();
    f.document.ClearSelection();
    f.view.Redraw();
    EXPECT_EQ(BluePixels(f.view.grab().toImage()), 0) << "nothing selected, nothing is highlighted";

    f.document.Selection() = {design};
    f.Screenshot("view-selected-design.png");
    EXPECT_GT(BluePixels(f.view.grab().toImage()), 400) << "both walks are drawn highlighted";

    f.document.Selection() = {design, design->GetChild(1)};
    EXPECT_EQ(BluePixels(f.view.grab().toImage()), 0) << "with a colour change beside it the design is not alone";
}

TEST(ViewEditing, TheComplexFillInputDigitizesAnOutlineGroupThatTheTrackerMoves)
{
    ViewFixture f;
    ASSERT_TRUE(IsInputKindAvailable(InputKind::kComplexFill));
    f.view.StartInputMethod(InputKind::kComplexFill);
    for (const QPoint at : {QPoint(150, 350), QPoint(150, 130), QPoint(450, 130), QPoint(450, 350)})
        f.Click(at);
    // Enter closes the outline; Enter on the empty next outline goes on to the exit, the entry and the two ends of
    // the stitch direction, and the last of these clicks puts the fill into the design.
    QTest::keyClick(&f.view, Qt::Key_Return);
    QTest::keyClick(&f.view, Qt::Key_Return);
    ASSERT_NE(f.view.ObjectBeingDigitized(), nullptr);
    for (const QPoint at : {QPoint(440, 340), QPoint(160, 140), QPoint(200, 320)})
        f.Click(at);
    QTest::mouseMove(f.view.viewport(), QPoint(220, 200));
    f.Screenshot("view-fill-direction.png");
    f.Click({200, 160});
    ASSERT_EQ(f.view.ObjectBeingDigitized(), nullptr);
    CDesign* design = f.document.GetDesign(0);
    ASSERT_EQ(design->GetChildCount(), 1);
    COutlines* group = design->GetChild(0);
    EXPECT_EQ(group->ObjectType(), ObjectTypeCode::kOutlineGroup);
    EXPECT_GT(group->GetStitchCount(), 100);
    // One "Outline" for the one outline digitized, and the guide as the fill's direction line.
    auto* fill = static_cast<COutlineGroup*>(group);
    ASSERT_EQ(fill->GetChildCount(), 1);
    EXPECT_EQ(fill->GetChild(0)->GetName(), "Outline");
    EXPECT_EQ(fill->DirectionList().size() + fill->m_directionPoints.size(), 1u);
    // The upright direction line gives the stitch angle that the next fill starts from.
    const double angle = static_cast<COutlineGroup*>(group)->GetStitchAngle();
    EXPECT_NEAR(angle, 0.0, 1.0);
    EXPECT_EQ(f.document.GetPrjDefaults().FillAngle, angle);
    EXPECT_EQ(f.document.GetPrjDefaults().DefaultStyle.Params.MainFill.StitchAngle, angle);
    f.Screenshot("view-fill.png");

    // Edit Mode selects the object that the input finished last.
    f.view.StartEditMode();
    ASSERT_EQ(f.document.Selection().size(), 1u);
    EXPECT_EQ(f.document.Selection().front(), group);
    CRect2D before;
    group->GetBoundingRect(before, 0);
    f.Drag({300, 240}, {{320, 240}, {360, 240}});
    CRect2D after;
    group->GetBoundingRect(after, 0);
    EXPECT_NEAR(after.left - before.left, f.Design({360, 0}).x - f.Design({300, 0}).x, 2.0);
    EXPECT_GT(group->GetStitchCount(), 100);
    f.Screenshot("view-fill-moved.png");

    // A corner of the fill's outline is dragged out, and the fill follows it.
    const int stitches = group->GetStitchCount();
    const QPoint corner(360 + 150 - 300, 130);
    f.Drag(corner, {{corner.x() - 10, corner.y() - 10}, {corner.x() - 40, corner.y() - 40}});
    CRect2D reshaped;
    group->GetBoundingRect(reshaped, 0);
    EXPECT_GT(std::abs(reshaped.Width()), std::abs(after.Width()) + 50);
    EXPECT_NE(group->GetStitchCount(), stitches);
    f.Screenshot("view-fill-reshaped.png");
}

TEST(ViewEditing, TheMiddleButtonFinishesAnObjectAndThenLeavesTheInputForEditing)
{
    ViewFixture f;
    f.view.StartInputMethod(InputKind::kWalk);
    f.Click({100, 100});
    f.Click({300, 200});
    f.Click({300, 200}, Qt::MiddleButton);
    EXPECT_EQ(f.view.ObjectBeingDigitized(), nullptr);
    EXPECT_EQ(f.document.GetDesign(0)->GetChildCount(), 1);
    EXPECT_EQ(f.document.GetEditMode(), 0);
    f.Click({300, 200}, Qt::MiddleButton);
    EXPECT_EQ(f.document.GetEditMode(), 1);
    EXPECT_EQ(f.view.GetInputKind(), InputKind::kNone);
}

TEST(ViewEditing, EditModeSelectsTheLastObjectInputFinishedWhileTheDesignHoldsIt)
{
    ViewFixture f;
    f.DigitizeWalk({{120, 360}, {260, 120}});
    COutlines* second = f.DigitizeWalk({{300, 360}, {440, 120}});
    f.view.StartEditMode();
    EXPECT_EQ(f.document.Selection(), std::vector<COutlines*>{second});
    // Once used, the memory is gone: leaving input again selects nothing.
    f.view.StartInputMethod(InputKind::kWalk);
    f.view.StartEditMode();
    EXPECT_TRUE(f.document.Selection().empty());

    // An object taken away again by undo is not selected.
    f.DigitizeWalk({{120, 420}, {440, 420}});
    f.document.Undo();
    f.view.StartEditMode();
    EXPECT_TRUE(f.document.Selection().empty());
}

TEST(ViewEditing, AClickSelectsAndATrackerDragMovesTheWalkAsOneUndoStep)
{
    ViewFixture f;
    COutlines* walk = f.DigitizeWalk({{120, 360}, {260, 120}, {400, 360}, {540, 120}});
    const CPoint2D first = walk->MainPoints()[0]->GetPoint();
    // Edit Mode selects the walk just made; a click outside its frame empties the selection. Then a click on the
    // stitches selects the walk and a click beside them does not.
    f.view.StartEditMode();
    ASSERT_EQ(f.document.Selection().size(), 1u);
    EXPECT_EQ(f.document.Selection().front(), walk);
    f.Drag({620, 420}, {});
    EXPECT_TRUE(f.document.Selection().empty());
    f.Drag({260, 300}, {});
    EXPECT_TRUE(f.document.Selection().empty());
    f.Drag({190, 240}, {});
    ASSERT_EQ(f.document.Selection().size(), 1u);
    EXPECT_EQ(f.document.Selection().front(), walk);
    f.Screenshot("view-selected.png");

    const int steps = f.document.GetUndoCount();
    f.Drag({260, 300}, {{280, 300}, {320, 280}});
    EXPECT_EQ(f.document.GetUndoCount(), steps + 1);
    const CPoint2D moved = walk->MainPoints()[0]->GetPoint();
    const CPoint2D expected = first + (f.Design({320, 280}) - f.Design({260, 300}));
    ExpectNear(moved, expected, 2.0);
    EXPECT_GT(walk->GetStitchCount(), 20);
    f.Screenshot("view-moved.png");

    // A press released at once is a click and moves nothing.
    f.Drag({300, 300}, {{340, 300}}, 20);
    EXPECT_EQ(f.document.GetUndoCount(), steps + 1);

    f.document.Undo();
    COutlines* restored = f.document.GetDesign(0)->GetChild(0);
    ExpectNear(restored->MainPoints()[0]->GetPoint(), first);
}

TEST(ViewEditing, PointsOfTheSelectedWalkAreDraggedAndInsertedWithTheRightButton)
{
    ViewFixture f;
    COutlines* walk = f.DigitizeWalk({{120, 360}, {260, 120}, {400, 360}, {540, 120}});
    f.view.StartEditMode();
    ASSERT_EQ(f.document.Selection().size(), 1u);

    // The second point is grabbed at its marker and follows the mouse once the drag has lasted long enough.
    const int steps = f.document.GetUndoCount();
    f.Drag({260, 121}, {{270, 140}, {300, 170}});
    EXPECT_EQ(f.document.GetUndoCount(), steps + 1);
    ExpectNear(walk->MainPoints()[1]->GetPoint(), f.Design({300, 170}), 2.0);
    ASSERT_EQ(f.view.SelectedPoints().size(), 1u);
    EXPECT_EQ(f.view.SelectedPoints().front(), walk->MainPoints()[1]);
    f.Screenshot("view-point-dragged.png");

    // A right click on the first segment inserts a curve point there.
    const CPoint2D a = walk->MainPoints()[0]->GetPoint();
    const CPoint2D b = walk->MainPoints()[1]->GetPoint();
    const CPoint2D middle((a.x + b.x) / 2, (a.y + b.y) / 2);
    double x = 0;
    double y = 0;
    f.view.DeviceFromDesign(middle, x, y);
    testing::ClickAsUser(f.view.viewport(), Qt::RightButton, QPoint(int(x + 0.5), int(y + 0.5)));
    ASSERT_EQ(walk->MainPoints().size(), 5u);
    EXPECT_EQ(f.document.GetUndoCount(), steps + 2);
    ExpectNear(walk->MainPoints()[1]->GetPoint(), middle, 2.0);
    f.Screenshot("view-point-inserted.png");

    // Ctrl with a click adds the first point to the point selection and takes it away again.
    f.Drag({120, 359}, {}, 150, Qt::ControlModifier);
    EXPECT_EQ(f.view.SelectedPoints().size(), 2u);
    f.Drag({120, 359}, {}, 150, Qt::ControlModifier);
    EXPECT_EQ(f.view.SelectedPoints().size(), 1u);
    // Ctrl with the right button on the last segment makes it a curve with two handles.
    const CPoint2D c = walk->MainPoints()[3]->GetPoint();
    const CPoint2D d = walk->MainPoints()[4]->GetPoint();
    f.view.DeviceFromDesign(CPoint2D((c.x + d.x) / 2, (c.y + d.y) / 2), x, y);
    QTest::mouseClick(f.view.viewport(), Qt::RightButton, Qt::ControlModifier, QPoint(int(x + 0.5), int(y + 0.5)));
    DigitizePoint* out = nullptr;
    walk->FindAttachedAtPoint(walk->MainPoints()[3], nullptr, &out);
    EXPECT_NE(out, nullptr);
    EXPECT_EQ(f.document.GetUndoCount(), steps + 3);
    f.document.Undo();

    f.document.Undo();
    EXPECT_EQ(f.document.GetDesign(0)->GetChild(0)->MainPoints().size(), 4u);
    f.document.Undo();
    ExpectNear(f.document.GetDesign(0)->GetChild(0)->MainPoints()[1]->GetPoint(), f.Design({260, 120}), 2.0);
}

TEST(ViewEditing, ARubberBandSelectsTheObjectsInsideItAndTheTrackerScalesThem)
{
    ViewFixture f;
    f.DigitizeWalk({{100, 100}, {200, 200}});
    f.DigitizeWalk({{300, 100}, {400, 200}});
    f.view.StartEditMode();
    f.Drag({50, 50}, {{300, 150}, {450, 250}});
    ASSERT_EQ(f.document.Selection().size(), 2u);
    f.Screenshot("view-band.png");

    // The bottom right handle dragged outwards doubles the width of the pair about its top left corner.
    const TrackerRect rect = f.view.Tracker().m_rect;
    const QPoint corner(rect.right, rect.bottom);
    f.Drag(corner, {{rect.right + 50, rect.bottom}, {rect.right + rect.Width(), rect.bottom}});
    COutlines* second = f.document.Selection().back();
    CRect2D bounds;
    second->GetBoundingRect(bounds, 0);
    EXPECT_NEAR(std::abs(bounds.right - bounds.left), 2 * std::abs(f.Design({400, 0}).x - f.Design({300, 0}).x), 4.0);
    f.Screenshot("view-scaled.png");
}

TEST(ViewEditing, ShiftWithTheArrowsNudgesTheSelectionAsOneUndoStep)
{
    ViewFixture f;
    COutlines* walk = f.DigitizeWalk({{120, 360}, {260, 120}, {400, 360}});
    const CPoint2D first = walk->MainPoints()[0]->GetPoint();
    f.view.StartEditMode();
    ASSERT_EQ(f.document.Selection().size(), 1u);
    const int steps = f.document.GetUndoCount();
    // Three presses of one unit and one of a hundred with Ctrl, then the release.
    for (int i = 0; i < 3; ++i)
        QTest::keyPress(&f.view, Qt::Key_Right, Qt::ShiftModifier);
    QTest::keyPress(&f.view, Qt::Key_Up, Qt::ShiftModifier | Qt::ControlModifier);
    EXPECT_EQ(f.document.GetUndoCount(), steps) << "nothing is committed while the keys are held";
    QTest::keyRelease(&f.view, Qt::Key_Up, Qt::ShiftModifier);
    EXPECT_EQ(f.document.GetUndoCount(), steps + 1);
    ExpectNear(walk->MainPoints()[0]->GetPoint(), first + CPoint2D(3, 100), 1e-9);

    // Without Shift the arrows step the selection to the next object, of which there is none.
    QTest::keyClick(&f.view, Qt::Key_Right);
    EXPECT_EQ(f.document.Selection().front(), walk);
    f.document.Undo();
    ExpectNear(f.document.GetDesign(0)->GetChild(0)->MainPoints()[0]->GetPoint(), first, 1e-9);
}

TEST(ViewEditing, ANudgedPointOfHandEditedStitchesAsksBeforeTheStitchesAreLaidOutAgain)
{
    ViewFixture f;
    COutlines* walk = f.DigitizeWalk({{120, 360}, {260, 120}, {400, 360}});
    f.view.StartEditMode();
    ASSERT_EQ(f.document.Selection().size(), 1u);
    walk->SetEditingStitches(1);
    f.view.SelectedPoints().assign(1, walk->MainPoints()[1]);
    RecordingPrompts prompts;
    SetCurrentPrompts(&prompts);
    QTest::keyPress(&f.view, Qt::Key_Right, Qt::ShiftModifier);
    QTest::keyRelease(&f.view, Qt::Key_Right, Qt::ShiftModifier);
    // The user agreed: the hand edits are let go and the walk is stitched along its new outline.
    EXPECT_EQ(prompts.Messages().size(), 1u);
    EXPECT_EQ(walk->GetEditingStitches(), 0);
    SetCurrentPrompts(nullptr);
}

TEST(ViewEditing, TheArrowsStepTheSelectionToTheNeighbouringObject)
{
    ViewFixture f;
    COutlines* first = f.DigitizeWalk({{120, 360}, {260, 120}});
    COutlines* second = f.DigitizeWalk({{300, 360}, {440, 120}});
    f.view.StartEditMode();
    f.document.Selection().assign(1, first);
    QTest::keyClick(&f.view, Qt::Key_Right);
    ASSERT_EQ(f.document.Selection().size(), 1u);
    EXPECT_EQ(f.document.Selection().front(), second);
    QTest::keyClick(&f.view, Qt::Key_Right);
    EXPECT_EQ(f.document.Selection().front(), second) << "the last object has no neighbour after it";
    QTest::keyClick(&f.view, Qt::Key_Left);
    EXPECT_EQ(f.document.Selection().front(), first);
}

TEST(ViewEditing, ThePlainArrowsStepThePickedPointAndEveryViewMovesItsHighlightThere)
{
    struct HintLog final : CDocumentObserver {
        void OnUpdate(COru4Doc&, const CDocumentObserver*, int hint, COutlines* object) override
        {
            hints.emplace_back(hint, object);
        }
        std::vector<std::pair<int, COutlines*>> hints;
    };
    ViewFixture f;
    COutlines* walk = f.DigitizeWalk({{120, 360}, {260, 120}, {400, 360}});
    f.view.StartEditMode();
    ASSERT_EQ(f.document.Selection().size(), 1u);
    HintLog other;
    f.document.AddObserver(&other);
    f.view.SelectedPoints().assign(1, walk->MainPoints()[0]);
    QTest::keyClick(&f.view, Qt::Key_Right);
    f.document.RemoveObserver(&other);
    const DigitizePoint* picked = walk->MainPoints()[1];
    ASSERT_EQ(f.view.SelectedPoints(), std::vector<DigitizePoint*>{walk->MainPoints()[1]});
    const std::vector<std::pair<int, COutlines*>> expected{{HintStitchesSelected, walk}};
    EXPECT_EQ(other.hints, expected);
    ASSERT_TRUE(f.view.HighlightRect().has_value());
    const CRect2D& highlight = *f.view.HighlightRect();
    EXPECT_TRUE(highlight.left <= picked->GetX() && picked->GetX() <= highlight.right);
    EXPECT_TRUE(std::min(highlight.top, highlight.bottom) <= picked->GetY()
        && picked->GetY() <= std::max(highlight.top, highlight.bottom));
}

TEST(ViewEditing, InExpandedEditingAnArrowThatStepsTheCurrentStitchTellsEveryViewOfTheObject)
{
    struct HintLog final : CDocumentObserver {
        void OnUpdate(COru4Doc&, const CDocumentObserver*, int hint, COutlines* object) override
        {
            hints.emplace_back(hint, object);
        }
        std::vector<std::pair<int, COutlines*>> hints;
    };
    ViewFixture f;
    COutlines* walk = f.DigitizeWalk({{120, 360}, {260, 120}, {400, 360}});
    f.view.StartEditMode();
    f.view.ToggleExpandedEditing();
    ASSERT_EQ(f.document.GetEditMode(), 3);
    const StitchArray& stitches = walk->Stitches();
    ASSERT_GT(stitches.size(), 4u);
    f.document.SelectedStitches().assign(1, const_cast<CExpandedPoint*>(&stitches[2]));
    HintLog other;
    f.document.AddObserver(&other);
    QTest::keyClick(&f.view, Qt::Key_Right);
    f.document.RemoveObserver(&other);
    ASSERT_EQ(f.document.SelectedStitches().size(), 1u);
    EXPECT_EQ(f.document.SelectedStitches().front(), &stitches[3]);
    const std::pair<int, COutlines*> stepped{HintStitchesSelected, walk};
    EXPECT_NE(std::find(other.hints.begin(), other.hints.end(), stepped), other.hints.end());
}

TEST(ViewEditing, InExpandedEditingTheArrowsStepAndNudgeTheCurrentStitchAndEscapeLeavesIt)
{
    ViewFixture f;
    COutlines* walk = f.DigitizeWalk({{120, 360}, {260, 120}, {400, 360}});
    f.view.StartEditMode();
    ASSERT_EQ(f.document.Selection().size(), 1u);
    f.view.ToggleExpandedEditing();
    ASSERT_EQ(f.document.GetEditMode(), 3);
    const StitchArray& stitches = walk->Stitches();
    ASSERT_GT(stitches.size(), 20u);
    f.document.SelectedStitches().assign(1, const_cast<CExpandedPoint*>(&stitches[2]));

    // Right steps by one, Alt+Right by ten, Ctrl+Right by a hundred (up to the last stitch), Left back.
    struct Step {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        std::size_t expected;
    };
    for (const Step& step : {Step{Qt::Key_Right, {}, 3}, Step{Qt::Key_Right, Qt::AltModifier, 13},
             Step{Qt::Key_Left, {}, 12}, Step{Qt::Key_Right, Qt::ControlModifier, stitches.size() - 1}}) {
        QTest::keyClick(&f.view, step.key, step.modifiers);
        ASSERT_EQ(f.document.SelectedStitches().size(), 1u);
        EXPECT_EQ(f.document.SelectedStitches().front(), &stitches[step.expected]);
    }
    EXPECT_EQ(f.document.Selection().front(), walk) << "the selection stays on the walk";

    // Shift with the arrows moves the current stitch alone, one undo step at the release; the outline stays.
    f.document.SelectedStitches().assign(1, const_cast<CExpandedPoint*>(&stitches[5]));
    const CPoint2D before = stitches[5].GetPoint2D();
    const CPoint2D neighbour = stitches[6].GetPoint2D();
    const CPoint2D point = walk->MainPoints()[1]->GetPoint();
    const int steps = f.document.GetUndoCount();
    for (int i = 0; i < 2; ++i)
        QTest::keyPress(&f.view, Qt::Key_Up, Qt::ShiftModifier);
    QTest::keyRelease(&f.view, Qt::Key_Up, Qt::ShiftModifier);
    EXPECT_EQ(f.document.GetUndoCount(), steps + 1);
    walk = f.document.GetDesign(0)->GetChild(0);
    ExpectNear(walk->Stitches()[5].GetPoint2D(), CPoint2D(std::floor(before.x + 0.5), std::floor(before.y + 0.5) + 2));
    ExpectNear(walk->Stitches()[6].GetPoint2D(), neighbour, 1e-9);
    ExpectNear(walk->MainPoints()[1]->GetPoint(), point, 1e-9);

    // Escape leaves expanded editing for editing objects, with no stitch marked.
    QTest::keyClick(&f.view, Qt::Key_Escape);
    EXPECT_EQ(f.document.GetEditMode(), 1);
    EXPECT_TRUE(f.document.SelectedStitches().empty());
}

TEST(ViewEditing, TheCurrentStitchMarkerInvertsWhatLiesUnderItAndSkipsMachineFunctions)
{
    ViewFixture f;
    COutlines* walk = f.DigitizeWalk({{100, 420}, {420, 100}});
    f.view.StartEditMode();
    ASSERT_EQ(f.document.Selection().size(), 1u);
    StitchArray& stitches = walk->Stitches();
    ASSERT_GT(stitches.size(), 10u);
    CExpandedPoint& stitch = stitches[stitches.size() / 2];
    double x = 0;
    double y = 0;
    f.view.DeviceFromDesign(stitch.GetPoint2D(), x, y);
    // A block inside the upper right arrow head, across the walk's line.
    const QRect block(static_cast<int>(std::floor(x + 0.5)) + 27, static_cast<int>(std::floor(y + 0.5)) - 33, 7, 7);
    const auto grabBlock = [&] {
        f.view.DrawAll();
        return f.view.viewport()->grab().toImage().copy(block);
    };
    const QImage before = grabBlock();

    f.document.SelectedStitches().assign(1, &stitch);
    f.document.UpdateViews(nullptr, HintStitchesSelected, walk);
    const QImage marked = grabBlock();
    f.Screenshot("view-stitch-marker.png");
    int onTheLine = 0;
    for (int j = 0; j < block.height(); ++j)
        for (int i = 0; i < block.width(); ++i) {
            const QRgb under = before.pixel(i, j) & 0xFFFFFFu;
            onTheLine += under != 0xFFFFFFu;
            EXPECT_EQ(marked.pixel(i, j) & 0xFFFFFFu, ~(0xC3C3C3u ^ under) & 0xFFFFFFu) << i << "," << j;
        }
    EXPECT_GT(onTheLine, 0) << "the block crosses the walk's stitches";

    for (const int function : {ExpandedFunction::ColorChange, ExpandedFunction::Trim, ExpandedFunction::Sequin}) {
        SCOPED_TRACE(function);
        stitch.SetFunction(function);
        EXPECT_EQ(f.view.MarkedStitch(), nullptr);
        EXPECT_EQ(grabBlock(), before);
    }
}

/// Answers OK or Cancel as told, and keeps the texts asked.
class OkCancelPrompts final : public Prompts {
public:
    PromptAnswer Ask(const PromptMessage& message) override
    {
        asked.push_back(message.text);
        return message.buttons == PromptButtons::OkCancel ? answer : DefaultAnswer(message);
    }
    int Choose(const std::string&, const std::vector<std::string>&, int defaultIndex) override { return defaultIndex; }
    void BeginProgress(const std::string&) override { }
    bool Progress(long long, long long) override { return true; }
    void EndProgress() override { }
    void BeginWait() override { }
    void EndWait() override { }
    void Beep() override { }

    std::vector<std::string> asked;
    PromptAnswer answer = PromptAnswer::Cancel;
};

TEST(ViewEditing, SelectionGroupsComeAndGoWholeAndMovingLockedMembersNeedsTheUsersOk)
{
    ViewFixture f;
    COutlines* first = f.DigitizeWalk({{100, 100}, {150, 150}});
    COutlines* alone = f.DigitizeWalk({{300, 100}, {350, 150}});
    COutlines* partner = f.DigitizeWalk({{100, 300}, {150, 350}});
    f.view.StartEditMode();
    f.document.Selection() = {first, partner};
    ASSERT_GE(f.document.GroupSelection(), 0);
    f.document.ClearSelection();

    // A band round the first walk alone brings its partner; the walk outside the band and the group stays out.
    f.Drag({80, 80}, {{120, 120}, {170, 170}});
    EXPECT_EQ(f.document.Selection(), (std::vector<COutlines*>{first, partner}));
    // Ctrl with a click on a selected member lets the whole group go.
    QTest::mouseClick(f.view.viewport(), Qt::LeftButton, Qt::ControlModifier, {125, 125});
    EXPECT_TRUE(f.document.Selection().empty());
    (void)alone;

    // With the partner locked, a drag of the tracker asks first: Cancel leaves everything as it was.
    partner->m_bLocked = 1;
    f.Drag({80, 80}, {{120, 120}, {170, 170}});
    ASSERT_EQ(f.document.Selection().size(), 2u);
    OkCancelPrompts prompts;
    SetCurrentPrompts(&prompts);
    const CPoint2D firstAt = first->MainPoints()[0]->GetPoint();
    const CPoint2D partnerAt = partner->MainPoints()[0]->GetPoint();
    const int steps = f.document.GetUndoCount();
    f.Drag({125, 125}, {{175, 125}, {225, 125}});
    ASSERT_EQ(prompts.asked.size(), 1u);
    EXPECT_NE(prompts.asked.front().find("locked"), std::string::npos);
    ExpectNear(first->MainPoints()[0]->GetPoint(), firstAt, 1e-9);
    ExpectNear(partner->MainPoints()[0]->GetPoint(), partnerAt, 1e-9);
    EXPECT_EQ(partner->m_bLocked, 1);
    EXPECT_EQ(f.document.GetUndoCount(), steps);

    // OK unlocks the partner and moves both as one undo step.
    prompts.answer = PromptAnswer::Ok;
    f.Drag({125, 125}, {{175, 125}, {225, 125}});
    SetCurrentPrompts(nullptr);
    EXPECT_EQ(prompts.asked.size(), 2u);
    first = f.document.GetDesign(0)->GetChild(0);
    partner = f.document.GetDesign(0)->GetChild(2);
    const double moved = f.Design({225, 0}).x - f.Design({125, 0}).x;
    ExpectNear(first->MainPoints()[0]->GetPoint(), firstAt + CPoint2D(moved, 0), 2.0);
    ExpectNear(partner->MainPoints()[0]->GetPoint(), partnerAt + CPoint2D(moved, 0), 2.0);
    EXPECT_EQ(partner->m_bLocked, 0);
    EXPECT_EQ(f.document.GetUndoCount(), steps + 1);
    f.Screenshot("view-group-moved.png");
}

TEST(ViewEditing, EscapeGivesUpTheObjectAndThePointsAndTheKeypadZoomsOnlyInInput)
{
    ViewFixture f;
    f.view.StartInputMethod(InputKind::kWalk);
    f.Click({120, 360});
    f.Click({260, 120});
    ASSERT_NE(f.view.ObjectBeingDigitized(), nullptr);
    QTest::keyClick(&f.view, Qt::Key_Escape);
    EXPECT_EQ(f.view.ObjectBeingDigitized(), nullptr);
    EXPECT_EQ(f.document.GetDesign(0)->GetChildCount(), 0);
    EXPECT_EQ(f.document.GetEditMode(), 0) << "the input itself goes on";

    const int zoom = f.view.GetZoomPercent();
    QTest::keyClick(&f.view, Qt::Key_Plus, Qt::KeypadModifier);
    EXPECT_EQ(f.view.GetZoomPercent(), zoom + zoom / 2);
    QTest::keyClick(&f.view, Qt::Key_Minus, Qt::KeypadModifier);
    const int back = f.view.GetZoomPercent();
    EXPECT_EQ(back, (zoom + zoom / 2) - (zoom + zoom / 2) * 33 / 100);

    COutlines* walk = f.DigitizeWalk({{120, 360}, {260, 120}, {400, 360}});
    f.view.StartEditMode();
    QTest::keyClick(&f.view, Qt::Key_Plus, Qt::KeypadModifier);
    EXPECT_EQ(f.view.GetZoomPercent(), back) << "no keypad zoom outside input";
    f.Drag({190, 240}, {});
    f.Drag({260, 120}, {}, 150, Qt::ControlModifier);
    ASSERT_FALSE(f.view.SelectedPoints().empty());
    QTest::keyClick(&f.view, Qt::Key_Escape);
    EXPECT_TRUE(f.view.SelectedPoints().empty());
    EXPECT_EQ(f.document.Selection().front(), walk);
}

TEST(ViewEditing, ATwoRailColumnLeadsIntoItsDirectionsAndEnterMovesOnToTheNextColumn)
{
    ViewFixture f;
    ASSERT_TRUE(IsInputKindAvailable(InputKind::kColumn2));
    f.view.StartInputMethod(InputKind::kColumn2);
    for (const QPoint at : {QPoint(150, 300), QPoint(300, 320), QPoint(450, 300)})
        f.Click(at);
    QTest::keyClick(&f.view, Qt::Key_Return);
    for (const QPoint at : {QPoint(150, 200), QPoint(300, 210), QPoint(450, 190)})
        f.Click(at);
    QTest::keyClick(&f.view, Qt::Key_Return);
    ASSERT_EQ(f.view.ObjectBeingDigitized(), nullptr);
    CDesign* design = f.document.GetDesign(0);
    ASSERT_EQ(design->GetChildCount(), 1);
    COutlines* column = design->GetChild(0);
    EXPECT_EQ(column->ObjectType(), InputKind::kColumn2);
    EXPECT_EQ(f.document.GetEditMode(), 7) << "stitch directions are edited next";
    EXPECT_EQ(f.document.Selection(), std::vector<COutlines*>{column});

    // Enter moves the guided input on: the next two-rail column is digitized.
    QTest::keyClick(&f.view, Qt::Key_Return);
    EXPECT_EQ(f.document.GetEditMode(), 0);
    EXPECT_EQ(f.view.GetInputKind(), InputKind::kColumn2);
    EXPECT_TRUE(f.document.Selection().empty());
    // Without a guided follow-up Enter does nothing more.
    QTest::keyClick(&f.view, Qt::Key_Return);
    EXPECT_EQ(f.document.GetEditMode(), 0);
}

/// Plays a press at `at` that the view sees released at once, followed by a second click at `next` that belongs
/// to no press the view has handled; answers how many of the script's events are left unread.
int PressFollowedByAnotherClick(ViewFixture& f, QPoint at, QPoint next)
{
    f.script.Add({InputEventKind::LeftUp, double(at.x()), double(at.y()), 0, 0, 100});
    f.script.Add({InputEventKind::MouseMove, double(next.x()), double(next.y()), 0, 0, 400});
    f.script.Add({InputEventKind::LeftDown, double(next.x()), double(next.y()), 0, 0, 500});
    f.script.Add({InputEventKind::LeftUp, double(next.x()), double(next.y()), 0, 0, 600});
    f.script.SetTime(0);
    f.view.SetInputSource(&f.script);
    QTest::mousePress(f.view.viewport(), Qt::LeftButton, {}, at);
    QTest::mouseRelease(f.view.viewport(), Qt::LeftButton, {}, at);
    f.view.SetInputSource(nullptr);
    int left = 0;
    for (; !f.script.Empty(); ++left)
        f.script.NextEvent();
    return left;
}

TEST(ViewEditing, AClickOnARailThatLaysNoDirectionLineEndsWithItsRelease)
{
    // A two-rail column just digitized is in direction editing with its direction lines not yet switched on, so a
    // click on its first rail lays no line. The click ends there: no line follows the pointer to the next click.
    ViewFixture f;
    f.view.StartInputMethod(InputKind::kColumn2);
    for (const QPoint at : {QPoint(150, 300), QPoint(300, 300), QPoint(450, 300)})
        f.Click(at);
    QTest::keyClick(&f.view, Qt::Key_Return);
    for (const QPoint at : {QPoint(150, 200), QPoint(300, 200), QPoint(450, 200)})
        f.Click(at);
    QTest::keyClick(&f.view, Qt::Key_Return);
    ASSERT_EQ(f.document.GetEditMode(), 7);
    auto* column = dynamic_cast<CColumn*>(f.document.GetDesign(0)->GetChild(0));
    ASSERT_NE(column, nullptr);
    const std::size_t lines = column->m_directionPoints.size();
    const int steps = f.document.GetUndoCount();
    const CPoint2D corner = column->Rail1Points()[1]->GetPoint();

    EXPECT_EQ(PressFollowedByAnotherClick(f, {225, 300}, {240, 120}), 3) << "the next click is left to itself";
    EXPECT_EQ(column->m_directionPoints.size(), lines) << "no line is laid";
    EXPECT_EQ(f.document.GetUndoCount(), steps);
    EXPECT_EQ(f.document.GetEditMode(), 7);
    EXPECT_EQ(column->Rail1Points().size(), 3u);
    ExpectNear(column->Rail1Points()[1]->GetPoint(), corner, 0.0);
    f.Screenshot("view-column2-refused-direction-press.png");
}

TEST(ViewEditing, TheFirstDirectionLineDrawnAcrossATwoRailColumnLiesWhereItWasDrawn)
{
    // The second rail has a point more than the first; the line crosses it beyond that point.
    ViewFixture f;
    f.view.StartInputMethod(InputKind::kColumn2);
    for (const QPoint at : {QPoint(150, 300), QPoint(450, 300)})
        f.Click(at);
    QTest::keyClick(&f.view, Qt::Key_Return);
    for (const QPoint at : {QPoint(150, 200), QPoint(225, 200), QPoint(525, 200)})
        f.Click(at);
    QTest::keyClick(&f.view, Qt::Key_Return);
    ASSERT_EQ(f.document.GetEditMode(), 7);
    auto* column = dynamic_cast<CColumn*>(f.document.GetDesign(0)->GetChild(0));
    ASSERT_NE(column, nullptr);
    ASSERT_TRUE(column->m_directionPoints.empty());
    const int steps = f.document.GetUndoCount();

    f.Drag({400, 150}, {{400, 250}, {400, 350}});
    ASSERT_EQ(column->m_directionPoints.size(), 1u);
    ASSERT_EQ(column->DirectionHandles().size(), 2u);
    EXPECT_NEAR(column->DirectionHandles()[0]->GetPoint().x, f.Design({400, 0}).x, 1.0);
    EXPECT_NEAR(column->DirectionHandles()[1]->GetPoint().x, f.Design({400, 0}).x, 1.0);
    EXPECT_EQ(f.document.GetUndoCount(), steps + 1);
    f.view.DrawAll();
    f.Screenshot("view-column2-first-direction-line.png");
}

TEST(ViewEditing, AClickInsideAFillInDirectionEditingLeavesItsDirectionsAndStitches)
{
    // A click without a drag draws a direction line of no length: it lays nothing and is no undo step.
    ViewFixture f;
    f.view.StartInputMethod(InputKind::kComplexFill);
    for (const QPoint at : {QPoint(150, 350), QPoint(150, 130), QPoint(450, 130), QPoint(450, 350)})
        f.Click(at);
    QTest::keyClick(&f.view, Qt::Key_Return);
    QTest::keyClick(&f.view, Qt::Key_Return);
    for (const QPoint at : {QPoint(440, 340), QPoint(160, 140), QPoint(200, 320), QPoint(200, 160)})
        f.Click(at);
    f.view.StartEditMode();
    auto* fill = dynamic_cast<COutlineGroup*>(f.document.GetDesign(0)->GetChild(0));
    ASSERT_NE(fill, nullptr);
    ASSERT_EQ(f.document.Selection(), std::vector<COutlines*>{fill});
    f.view.ToggleLineEditing(7);
    ASSERT_EQ(f.document.GetEditMode(), 7);
    const std::size_t records = fill->m_directionPoints.size();
    const std::size_t lines = fill->DirectionList().size();
    const int stitches = fill->GetStitchCount();
    const int steps = f.document.GetUndoCount();

    EXPECT_EQ(PressFollowedByAnotherClick(f, {250, 300}, {400, 200}), 3) << "the next click is left to itself";
    EXPECT_EQ(fill->m_directionPoints.size(), records);
    EXPECT_EQ(fill->DirectionList().size(), lines);
    EXPECT_EQ(fill->GetStitchCount(), stitches);
    EXPECT_EQ(f.document.GetUndoCount(), steps) << "no undo step";
    EXPECT_EQ(f.document.GetEditMode(), 7);
    EXPECT_EQ(f.document.Selection(), std::vector<COutlines*>{fill});
    f.Screenshot("view-fill-direction-click.png");
}

TEST(ViewEditing, AClickOnAnOutlineTooNearItsPointToTakeANewOneLeavesTheTrackerStill)
{
    // A press on the walk's second segment close to its point, but off the point's marker: it inserts nothing, and
    // its release has been read by the segment's drag. The walk does not follow the pointer after it.
    ViewFixture f;
    COutlines* walk = f.DigitizeWalk({{120, 360}, {200, 120}, {400, 360}, {540, 120}});
    f.view.StartEditMode();
    ASSERT_EQ(f.document.Selection(), std::vector<COutlines*>{walk});
    const int steps = f.document.GetUndoCount();
    std::vector<CPoint2D> before;
    for (const DigitizePoint* point : walk->MainPoints())
        before.push_back(point->GetPoint());

    // Along the segment from the point, farther than its marker reaches and nearer than a new point may lie.
    const CPoint2D from = before[1];
    const CPoint2D along = before[2] - from;
    const double length = std::hypot(along.x, along.y);
    const double reach = 1100.0 / f.view.GetZoomPercent();
    double x = 0;
    double y = 0;
    f.view.DeviceFromDesign(from + along * (reach / length), x, y);
    const QPoint press(static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)));

    EXPECT_EQ(PressFollowedByAnotherClick(f, press, {300, 420}), 3) << "the next click is left to itself";
    ASSERT_EQ(walk->MainPoints().size(), before.size()) << "no point is inserted";
    for (std::size_t i = 0; i < before.size(); ++i)
        ExpectNear(walk->MainPoints()[i]->GetPoint(), before[i], 0.0);
    EXPECT_EQ(f.document.GetUndoCount(), steps);
}

TEST(ViewEditing, InPointByPointInputTheRightButtonAndTheSpaceBarMakeCurvePoints)
{
    ViewFixture f;
    f.document.SwitchDigitizingMode(COru4Doc::kOruDigitizing);
    f.view.StartInputMethod(InputKind::kWalk);
    f.Click({100, 300});
    f.Click({200, 200}, Qt::RightButton);
    QTest::keyPress(&f.view, Qt::Key_Space);
    f.Click({300, 250});
    QTest::keyRelease(&f.view, Qt::Key_Space);
    f.Click({400, 300});
    QTest::keyClick(&f.view, Qt::Key_Return);
    CDesign* design = f.document.GetDesign(0);
    ASSERT_EQ(design->GetChildCount(), 1);
    // The curve points become smooth nodes of the curve through them once the walk is finished.
    const DigitizePointList& points = design->GetChild(0)->MainPoints();
    ASSERT_EQ(points.size(), 4u);
    EXPECT_EQ(points[1]->GetType(), PointKind::SmoothBezier);
    EXPECT_EQ(points[2]->GetType(), PointKind::SmoothBezier) << "the space bar held";
    ExpectNear(points[1]->GetPoint(), f.Design({200, 200}));

    // The same clicks with the left button alone give corners.
    COutlines* straight = f.DigitizeWalk({{100, 400}, {200, 300}, {300, 350}, {400, 400}});
    for (const DigitizePoint* point : straight->MainPoints())
        EXPECT_EQ(point->GetType(), PointKind::Corner);
    f.Screenshot("view-oru-curve-points.png");
}

TEST(ViewEditing, TheOriginGoesToTheLastRightPressAndANewDesignTakesTheNextObjects)
{
    ViewFixture f;
    f.DigitizeWalk({{120, 360}, {260, 120}, {400, 360}});
    f.view.StartEditMode();
    f.Click({500, 100}, Qt::RightButton);
    f.view.PlaceOriginAtLastRightClick();
    double x = 0;
    double y = 0;
    f.document.GetGridOrigin(x, y);
    const CPoint2D pressed = f.Design({500, 100});
    EXPECT_EQ(x, std::floor(pressed.x + 0.5));
    EXPECT_EQ(y, std::floor(pressed.y + 0.5));

    const int steps = f.document.GetUndoCount();
    f.view.StartNewDesign();
    ASSERT_EQ(f.document.GetDesignCount(), 2);
    EXPECT_EQ(f.document.GetUndoCount(), steps + 1);
    f.DigitizeWalk({{120, 400}, {400, 400}});
    EXPECT_EQ(f.document.GetDesign(0)->GetChildCount(), 1);
    ASSERT_EQ(f.document.GetDesign(1)->GetChildCount(), 1) << "the new design takes the next object";
    f.document.Undo();
    f.document.Undo();
    EXPECT_EQ(f.document.GetDesignCount(), 1);
}

TEST(ViewEditing, NextElementWalksTheObjectsUnderTheLastClickAndStitchesHideAndShow)
{
    ViewFixture f;
    COutlines* lower = f.DigitizeWalk({{100, 300}, {500, 100}});
    COutlines* upper = f.DigitizeWalk({{100, 100}, {500, 300}});
    f.view.StartEditMode();
    EXPECT_EQ(f.document.Selection().front(), upper);
    f.Drag({300, 380}, {});
    ASSERT_TRUE(f.document.Selection().empty());
    // The walks cross at (300, 200); the click takes the one on top, the later one.
    f.Drag({300, 200}, {});
    ASSERT_EQ(f.document.Selection().size(), 1u);
    EXPECT_EQ(f.document.Selection().front(), upper);
    EXPECT_TRUE(f.view.SelectNextUnderCursor(false));
    EXPECT_EQ(f.document.Selection().front(), lower);
    EXPECT_FALSE(f.view.SelectNextUnderCursor(false)) << "no wrap-around";
    EXPECT_EQ(f.document.Selection().front(), lower);

    const int steps = f.document.GetUndoCount();
    f.view.ToggleStitches();
    EXPECT_EQ(lower->m_bShowStitches, 0);
    EXPECT_EQ(upper->m_bShowStitches, 1);
    EXPECT_EQ(f.document.GetUndoCount(), steps + 1);
    EXPECT_EQ(f.view.ToggleSelectionVisibility(-1, true), 1) << "a hidden selection is shown next";
    f.view.ToggleStitches();
    EXPECT_EQ(lower->m_bShowStitches, 1);
}

} // namespace
} // namespace corvantia::testing

namespace corvantia::testing {
namespace {

TEST(ViewEditing, ShiftPullsABezierHandleOutOfTheSelectedPointAsOneUndoStep)
{
    ViewFixture f;
    COutlines* walk = f.DigitizeWalk({{120, 360}, {260, 120}, {400, 360}});
    f.view.StartEditMode();
    ASSERT_EQ(f.document.Selection().size(), 1u);
    f.Drag({260, 121}, {});
    ASSERT_EQ(f.view.SelectedPoints().size(), 1u);
    DigitizePoint* middle = walk->MainPoints()[1];

    // A pull of no more than 15 logical units (0.1 mm at the actual size) leaves the point as it is.
    const int steps = f.document.GetUndoCount();
    f.Drag({260, 121}, {{261, 122}, {262, 122}}, 150, Qt::ShiftModifier);
    DigitizePoint* in = nullptr;
    DigitizePoint* out = nullptr;
    walk->FindAttachedAtPoint(middle, &in, &out);
    EXPECT_EQ(in, nullptr);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(f.document.GetUndoCount(), steps);
    // What pulled nothing was a Shift click, which takes the walk out of the selection.
    EXPECT_TRUE(f.document.Selection().empty());
    f.Drag({190, 240}, {});
    f.Drag({260, 121}, {});
    ASSERT_EQ(f.view.SelectedPoints().size(), 1u);

    // Pulled towards the next point, the outgoing handle comes out and follows the mouse.
    f.Drag({260, 121}, {{280, 150}, {320, 200}}, 150, Qt::ShiftModifier);
    walk = f.document.GetDesign(0)->GetChild(0);
    middle = walk->MainPoints()[1];
    walk->FindAttachedAtPoint(middle, &in, &out);
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(in, nullptr);
    ExpectNear(out->GetPoint(), f.Design({320, 200}), 2.0);
    EXPECT_EQ(f.document.GetUndoCount(), steps + 1);
    f.Screenshot("view-handle-pulled.png");
    f.document.Undo();
    walk = f.document.GetDesign(0)->GetChild(0);
    walk->FindAttachedAtPoint(walk->MainPoints()[1], &in, &out);
    EXPECT_EQ(out, nullptr);
}

TEST(ViewEditing, TheDesignsStartAndTheEndOfTheObjectBeforeAnEditedFillAreMarked)
{
    ViewFixture f;
    COutlines* walk = f.DigitizeWalk({QPoint(100, 420), QPoint(300, 440), QPoint(520, 420)});
    f.view.StartInputMethod(InputKind::kComplexFill);
    for (const QPoint at : {QPoint(150, 350), QPoint(150, 130), QPoint(450, 130), QPoint(450, 350)})
        f.Click(at);
    QTest::keyClick(&f.view, Qt::Key_Return);
    QTest::keyClick(&f.view, Qt::Key_Return);
    for (const QPoint at : {QPoint(440, 340), QPoint(160, 140), QPoint(200, 320), QPoint(200, 160)})
        f.Click(at);
    f.view.StartEditMode();
    CDesign* design = f.document.GetDesign(0);
    ASSERT_EQ(design->GetChildCount(), 2);
    ASSERT_EQ(f.document.Selection().size(), 1u);
    ASSERT_EQ(f.document.Selection().front(), design->GetChild(1));
    ASSERT_TRUE(f.document.GetStartPoint().has_value());

    // The colour a little above the middle of a marker centred on a design point: the marker's fill.
    const auto markerColour = [&](const IntPoint& point) {
        double x = 0;
        double y = 0;
        f.view.DeviceFromDesign(CPoint2D(point.x, point.y), x, y);
        return f.view.grab().toImage().pixel(std::lround(x), std::lround(y) - 5) & 0xFFFFFFu;
    };
    constexpr QRgb kStartGreen = 0x1E9E3C;
    constexpr QRgb kEndRed = 0xD42A2A;
    // The selected fill marks where the walk before it ends.
    f.view.DrawAll();
    f.Screenshot("view-start-and-end-markers.png");
    EXPECT_EQ(markerColour(*f.document.GetStartPoint()), kStartGreen);
    EXPECT_EQ(markerColour(walk->GetLastStitchPoint()), kEndRed);
    // Neither stitch editing nor input shows it; the start stays marked.
    for (const int mode : {EditMode::kStitches, 0}) {
        SCOPED_TRACE(mode);
        f.document.SetEditMode(mode);
        f.view.Redraw();
        EXPECT_EQ(markerColour(*f.document.GetStartPoint()), kStartGreen);
        EXPECT_NE(markerColour(walk->GetLastStitchPoint()), kEndRed);
    }
}

} // namespace
} // namespace corvantia::testing
