/*
 * Tests placing library customs and built-in shapes through the Custom Shape menu, its category
 * flyout and mouse input in the view. Both the menu and a placement run event loops of their own
 * inside the call that starts them, so the fixture queues its later input on timers before making
 * that call. An input kind is started first, then a shape is chosen, then clicks give its size;
 * the kind decides what sort of object the shape becomes. The results are checked as outlines,
 * bounds and stitch positions, and several tests repeat the checks after undo, redo and reopening
 * from a file.
 */
#include "DesignProgram.h"

#include "app/view/CustomShapeMenu.h"
#include "app/view/InputKinds.h"
#include "document/patterns/Custom.h"
#include "document/patterns/CustomFactory.h"
#include "document/patterns/CustomShapePlacement.h"
#include "document/patterns/ShapePlacement.h"
#include "objects/core/ObjectTypes.h"
#include "objects/core/PatternLibrary.h"
#include "objects/core/design/Design.h"
#include "objects/fills/OutlineGroup.h"
#include "objects/vectors/VectorFill.h"

#include <QCursor>
#include <QListWidget>
#include <QMenu>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <numbers>

namespace corvantia {
namespace {

namespace fs = std::filesystem;
using testing::FileDialogAnswer;
using testing::NewDesignProgram;

// Position of an entry in the file dialog's filter list. Saving "badge" with it produces
// badge.dav, the name the test opens afterwards.
constexpr int kCondensedFilterEntry = 4;
// The first filter entry; saving "shapes" with it produces shapes.ziv.
constexpr int kProjectFilterEntry = 0;
// Distance in design units from the side of a fill's box to its entry or exit. A box with its left
// side at 100 has its entry at x 180.
constexpr double kEntryExitInset = 80;

/// The program with a custom of two shapes side by side in the user's library, placed with the Custom Shape menu.
class CustomShapesProgram : public NewDesignProgram {
protected:
    // Runs after the base class has started the program, since the pattern library it extends is
    // looked up there.
    void SetUp() override
    {
        NewDesignProgram::SetUp();
        auto* library = dynamic_cast<CCustomFactory*>(GetPatternLibrary());
        ASSERT_NE(library, nullptr);
        // The star ends at x 300 and the square begins at 400, so the star is the first and left
        // object and the square the second and right one. The placement test relies on this order.
        CVectorFill star(nullptr);
        CVectorFill square(nullptr);
        ASSERT_TRUE(CCustom::MakeStar(star, 0, 0, 300, 300, false));
        ASSERT_TRUE(CCustom::MakeRectangle(square, 400, 0, 600, 200));
        auto badge = std::make_unique<CPatternFill>();
        badge->SetOutlines({&star, &square}, 1.0);
        badge->SetNameAndDensity("Badge", 3.5);
        // The category becomes an item of the menu, next to the built-in Shapes.
        badge->m_categories = {"Emblems"};
        // The library takes over ownership, so badge is empty after this call.
        library->AddPatternFill(std::move(badge), nullptr);
    }

    // Looks among the top-level windows because the flyout is a window of its own and can outlive
    // the menu. Hidden flyouts are skipped; null means that none is showing.
    static CCustomShapeSelectionDlg* ShownFlyout()
    {
        for (QWidget* window : QApplication::topLevelWidgets())
            if (auto* flyout = dynamic_cast<CCustomShapeSelectionDlg*>(window); flyout && flyout->isVisible())
                return flyout;
        return nullptr;
    }

    static QAction* CategoryItem(QMenu& menu, const QString& category)
    {
        // Category items carry a tab and an arrow sign after their name, so the bare category
        // would match nothing.
        for (QAction* item : menu.actions())
            if (item->text() == category + "\t>")
                return item;
        return nullptr;
    }

    /// Rests the pointer on the category's item of the open menu, as the user's mouse does.
    static bool Highlight(QMenu& menu, const QString& category)
    {
        QAction* item = CategoryItem(menu, category);
        if (!item)
            return false;
        const QPoint at = menu.actionGeometry(item).center();
        QCursor::setPos(menu.mapToGlobal(at));
        QTest::mouseMove(&menu, at);
        return true;
    }

    static void Save(QWidget& widget, const std::string& name)
    {
        // Overwrites the picture of an earlier run in the temporary folder; a failed save is
        // ignored.
        widget.grab().save(QString::fromStdString((fs::temp_directory_path() / name).string()));
    }

    /// Opens Custom Shape's menu, rests on the category until its flyout shows and presses the entry in it, as
    /// the user does; false when the flyout or the entry did not show.
    bool ChooseFromFlyout(const QString& category, const QString& entry)
    {
        // The timers below capture this and the arguments by reference. That holds because
        // trigger() does not return until the menu has closed, so they run while this call is
        // still active.
        bool chosen = false;
        QTimer::singleShot(100, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu || !Highlight(*menu, category))
                return;
            // The margin of 150 ms on top of the flyout's own delay keeps a slow event loop from
            // failing the test.
            QTimer::singleShot(CCustomMenuDlg::kFlyoutDelayMs + 150, [&, menu] {
                CCustomShapeSelectionDlg* flyout = ShownFlyout();
                if (!flyout) {
                    // Without closing the menu, trigger() would never return and the test would
                    // hang instead of reporting false.
                    menu->close();
                    return;
                }
                const auto rows = flyout->List()->findItems(entry, Qt::MatchExactly);
                if (rows.empty()) {
                    menu->close();
                    return;
                }
                Save(*flyout, "custom-shape-flyout-" + category.toStdString() + ".png");
                QListWidget* list = flyout->List();
                // The open menu receives the mouse while it is up, so the press is sent to the
                // menu, with the middle of the row converted through screen coordinates into the
                // menu's own.
                const QPoint at = list->viewport()->mapToGlobal(list->visualItemRect(rows.front()).center());
                chosen = true;
                QTest::mousePress(menu, Qt::LeftButton, {}, menu->mapFromGlobal(at));
            });
        });
        // The menu takes no notice of a pointer that has not moved since it opened.
        QCursor::setPos(app.MainFrame()->mapToGlobal(QPoint(900, 700)));
        Command(CommandId::CustomShape)->trigger();
        QTest::qWait(50);
        // Success needs both: the entry was pressed, and the press took the flyout away.
        return chosen && !ShownFlyout();
    }

    /// Mouse steps of a placement, each on its own turn of the event loop once the first press has started the
    /// placement's own loop.
    struct Step {
        // The kind decides which of the other fields counts: key steps ignore the point, and mouse
        // steps ignore the key.
        enum Kind { Press, Release, Move, Key } kind;
        QPoint at;
        Qt::Key key = Qt::Key_unknown;
    };

    // The first press enters the placement's loop and may not return until the shape is finished,
    // so the steps must be queued before it. They run 100 ms apart: five steps fire at 100 to 500
    // ms, and the final wait of 650 ms outlasts the last of them.
    void Run(QPoint first, const std::vector<Step>& steps)
    {
        QWidget* target = view->viewport();
        int delay = 0;
        // The timer takes a copy of the step, so it does not refer to the list passed in.
        for (const Step& step : steps)
            QTimer::singleShot(delay += 100, target, [target, step] {
                switch (step.kind) {
                case Step::Press:
                    QTest::mousePress(target, Qt::LeftButton, {}, step.at);
                    break;
                case Step::Release:
                    QTest::mouseRelease(target, Qt::LeftButton, {}, step.at);
                    break;
                case Step::Move:
                    QTest::mouseMove(target, step.at);
                    break;
                case Step::Key:
                    QTest::keyClick(target, step.key);
                    break;
                }
            });
        QTest::mousePress(target, Qt::LeftButton, {}, first);
        QTest::qWait(delay + 150);
    }

    /// Click, drag and click: the shape spans the box between the two clicks.
    void ClickDragClick(QPoint from, QPoint to)
    {
        // Run makes the first press itself, so the list begins with its release. The move through
        // the midpoint gives the placement a drag to follow before the second click.
        Run(from,
            {{Step::Release, from}, {Step::Move, (from + to) / 2}, {Step::Move, to}, {Step::Press, to},
                {Step::Release, to}});
    }

    // Flattens the designs in document order, so the newest object is expected last. The pointers
    // belong to the document; tests fetch a new list after undo, redo or reopening.
    std::vector<COutlines*> Objects(COru4Doc& document)
    {
        std::vector<COutlines*> objects;
        for (const auto& each : document.Designs())
            for (const auto& child : each->Children())
                objects.push_back(child.get());
        return objects;
    }

    // Orders the sides so that left is not above right and top not above bottom, whichever way
    // round the object reports them. Widths and heights taken from the result are therefore never
    // negative. The initialiser goes left, right, top, bottom.
    static CRect2D Bounds(COutlines& object)
    {
        CRect2D r;
        object.GetBoundingRect(r, 0);
        return {
            std::min(r.left, r.right), std::max(r.left, r.right), std::min(r.top, r.bottom), std::max(r.top, r.bottom)};
    }

    void Screenshot(const std::string& name)
    {
        // Drawing everything and then waiting lets the view catch up before the window is grabbed.
        view->DrawAll();
        QTest::qWait(300);
        app.MainFrame()->grab().save(QString::fromStdString((fs::temp_directory_path() / name).string()));
    }
};

TEST_F(CustomShapesProgram, ACustomChosenFromTheMenuIsDraggedToSizeAsFillsThatUndoAndReopen)
{
    view->StartInputMethod(InputKind::kComplexFill);
    ASSERT_TRUE(Command(CommandId::CustomShape)->isVisible());
    ASSERT_TRUE(ChooseFromFlyout("Emblems", "Badge"));

    // Escape while sizing places nothing.
    Run({200, 150}, {{Step::Move, {500, 400}}, {Step::Key, {}, Qt::Key_Escape}});
    // Escape ends the sizing but not the choice: the next drag places the same custom without
    // opening the menu again.
    EXPECT_TRUE(Objects(Doc()).empty());

    // A press dragged far and released places the custom as well as two clicks do.
    const QPoint from(200, 150);
    const QPoint to(500, 400);
    // Here the press is held down all the way and a single release ends the placement, unlike the
    // two clicks of ClickDragClick.
    Run(from, {{Step::Move, to}, {Step::Release, to}});
    const std::vector<COutlines*> placed = Objects(Doc());
    ASSERT_EQ(placed.size(), 2u) << "each shape of the custom becomes an object";
    CRect2D all = Bounds(*placed[0]);
    // Joins the boxes of both objects, because it is the custom as a whole that must fill the
    // dragged box, not either shape alone.
    for (COutlines* object : placed) {
        EXPECT_EQ(object->ObjectType(), ObjectTypeCode::kOutlineGroup);
        EXPECT_GT(object->GetStitchCount(), 50);
        const CRect2D box = Bounds(*object);
        all = {std::min(all.left, box.left), std::max(all.right, box.right), std::min(all.top, box.top),
            std::max(all.bottom, box.bottom)};
    }
    // The two shapes together fill the dragged box, the square on the right.
    const CPoint2D a = view->DesignFromDevice(from.x(), from.y());
    const CPoint2D b = view->DesignFromDevice(to.x(), to.y());
    // The corners are ordered with min and max, so the check holds whichever way the design's y
    // axis runs against the screen's.
    EXPECT_NEAR(all.left, std::min(a.x, b.x), 3);
    EXPECT_NEAR(all.right, std::max(a.x, b.x), 3);
    EXPECT_NEAR(all.top, std::min(a.y, b.y), 3);
    EXPECT_NEAR(all.bottom, std::max(a.y, b.y), 3);
    // The second object is the square, so its right side must also be the right side of the whole.
    EXPECT_NEAR(Bounds(*placed[1]).right, all.right, 0.5);
    EXPECT_LT(Bounds(*placed[0]).left, Bounds(*placed[1]).left);
    Screenshot("custom-shape-placed.png");

    Command(CommandId::EditUndo)->trigger();
    EXPECT_TRUE(Objects(Doc()).empty()) << "one undo step takes the whole custom away";
    Command(CommandId::EditRedo)->trigger();
    // Fetched anew after redo, since the pointers in placed may no longer refer to live objects.
    const std::vector<COutlines*> redone = Objects(Doc());
    ASSERT_EQ(redone.size(), 2u);

    // The answer has to be waiting before the command opens the dialog. The name is given without
    // an extension; the chosen filter adds it.
    FileDialogAnswer answer(kCondensedFilterEntry, (home.Path() / "badge").string());
    Command(CommandId::FileSaveAs)->trigger();
    ASSERT_TRUE(answer.answered);
    auto* read = static_cast<CDesignDocument*>(app.OpenDocumentFile((home.Path() / "badge.dav").string()));
    ASSERT_NE(read, nullptr);
    const std::vector<COutlines*> reopened = Objects(read->Document());
    ASSERT_EQ(reopened.size(), 2u);
    for (std::size_t i = 0; i < reopened.size(); ++i) {
        EXPECT_EQ(reopened[i]->ObjectType(), ObjectTypeCode::kOutlineGroup);
        // Compared with the objects after redo, whose stitches are the ones that were saved. The
        // tolerance of 1 allows for rounding in the file.
        EXPECT_NEAR(Bounds(*reopened[i]).left, Bounds(*redone[i]).left, 1);
        EXPECT_NEAR(Bounds(*reopened[i]).right, Bounds(*redone[i]).right, 1);
    }
    EXPECT_TRUE(prompts.messages.empty());
}

TEST_F(CustomShapesProgram, TheShapesCategoryOffersTheBuiltInShapesWhoseFillsEnterAndLeaveInsideTheirBox)
{
    view->StartInputMethod(InputKind::kComplexFill);
    ASSERT_TRUE(ChooseFromFlyout("Shapes", "Star"));
    ClickDragClick({200, 150}, {500, 400});
    const std::vector<COutlines*> placed = Objects(Doc());
    ASSERT_EQ(placed.size(), 1u);
    auto* fill = dynamic_cast<COutlineGroup*>(placed[0]);
    ASSERT_NE(fill, nullptr);
    const CRect2D box = Bounds(*fill);
    // The fill keeps its entry in the point it archives as its exit.
    const CPoint2D entry = fill->GetExitPointPtr()->GetPoint();
    const CPoint2D exit = fill->GetEntryPointPtr()->GetPoint();
    // The entry lies on the top side 80 in from the left, the exit on the bottom side 80 in from
    // the right, so the two sit near opposite corners.
    EXPECT_NEAR(entry.x, box.left + kEntryExitInset, 0.5);
    EXPECT_NEAR(entry.y, box.top, 0.5);
    EXPECT_NEAR(exit.x, box.right - kEntryExitInset, 0.5);
    EXPECT_NEAR(exit.y, box.bottom, 0.5);
    Screenshot("custom-shape-star.png");
}

TEST_F(CustomShapesProgram, TheToolTipOfCustomShapeNamesTheShapeChosen)
{
    QAction* command = Command(CommandId::CustomShape);
    QToolButton* button = nullptr;
    // An action can be attached to menus and other widgets too, so the button wanted is the one
    // that has the command as its default action.
    for (QObject* associated : command->associatedObjects())
        if (auto* shown = qobject_cast<QToolButton*>(associated); shown && shown->defaultAction() == command)
            button = shown;
    ASSERT_NE(button, nullptr);
    // The tip is read as the pointer comes over the button.
    const auto tipOnHover = [button] {
        // The events are delivered directly, so the tip is up to date when read. The leave that
        // follows makes the next call count as a new arrival of the pointer.
        QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), button->mapToGlobal(QPointF(2, 2)));
        QApplication::sendEvent(button, &enter);
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(button, &leave);
        return button->toolTip();
    };
    view->StartInputMethod(InputKind::kComplexFill);
    ASSERT_TRUE(ChooseFromFlyout("Emblems", "Badge"));
    EXPECT_EQ(tipOnHover(), "Custom Shape - Badge");
    ASSERT_TRUE(ChooseFromFlyout("Shapes", "Star"));
    EXPECT_EQ(tipOnHover(), "Custom Shape - Star");
    // A second choice within the same category must change the tip as well, not just a change of
    // category.
    ASSERT_TRUE(ChooseFromFlyout("Shapes", "Ellipse"));
    EXPECT_EQ(tipOnHover(), "Custom Shape - Ellipse");
}

TEST_F(CustomShapesProgram, TheFlyoutShowsTheCategoryUnderThePointerHalfASecondAfterTheLastHighlight)
{
    view->StartInputMethod(InputKind::kComplexFill);
    QStringList items;
    // These start as true so that the test fails if the timers never get as far as setting them.
    bool shownEarly = true;
    bool shownBeforeItsDelay = true;
    std::string category;
    QStringList rows;
    int height = 0;
    // The timers are nested so that each wait counts from the step before it. Emblems is
    // highlighted first and Shapes 300 ms later. The second check comes 400 ms after that, 700 ms
    // after the first highlight, and the last check 650 ms after the second highlight. A
    // half-second wait that did not restart would show a flyout at the second check.
    QTimer::singleShot(100, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return;
        for (QAction* item : menu->actions())
            items << item->text();
        Highlight(*menu, "Emblems");
        QTimer::singleShot(300, [&, menu] {
            shownEarly = ShownFlyout() != nullptr;
            // Moving on to another category before the flyout shows restarts the wait.
            Highlight(*menu, "Shapes");
            QTimer::singleShot(400, [&, menu] {
                shownBeforeItsDelay = ShownFlyout() != nullptr;
                QTimer::singleShot(250, [&, menu] {
                    if (CCustomShapeSelectionDlg* flyout = ShownFlyout()) {
                        category = flyout->Category();
                        for (int row = 0; row < flyout->List()->count(); ++row)
                            rows << flyout->List()->item(row)->text();
                        height = flyout->height();
                        Save(*menu, "custom-shape-menu.png");
                        Save(*flyout, "custom-shape-flyout.png");
                    }
                    // Closing the menu ends its loop and lets trigger() return, whether or not the
                    // flyout appeared.
                    menu->close();
                });
            });
        });
    });
    QCursor::setPos(app.MainFrame()->mapToGlobal(QPoint(900, 700)));
    Command(CommandId::CustomShape)->trigger();
    QTest::qWait(50);

    EXPECT_EQ(items, QStringList({"Emblems\t>", "Shapes\t>"}));
    EXPECT_FALSE(shownEarly);
    EXPECT_FALSE(shownBeforeItsDelay) << "the wait starts again at the last highlight";
    EXPECT_EQ(category, "Shapes");
    EXPECT_EQ(rows, QStringList({"Square", "Rectangle", "Circle", "Ellipse", "Star"}));
    // Five rows of 16 pixels plus 4 make 84, so the flyout is just high enough for its list.
    EXPECT_EQ(height, 16 * 5 + 4);

    // The flyout outlives the menu; a press anywhere else closes it and goes no further.
    ASSERT_NE(ShownFlyout(), nullptr);
    // A press that went on to the view could begin a shape there. The checks below make sure that
    // no object was started, none was placed and the input mode did not change to custom shapes.
    QTest::mousePress(view->viewport(), Qt::LeftButton, {}, {300, 300});
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, {300, 300});
    QTest::qWait(50);
    EXPECT_EQ(ShownFlyout(), nullptr);
    EXPECT_EQ(view->ObjectBeingDigitized(), nullptr);
    EXPECT_TRUE(Objects(Doc()).empty());
    EXPECT_NE(view->GetInputMode(), InputModeCode::kCustomShape) << "closing the flyout chooses nothing";
}

TEST_F(CustomShapesProgram, ACircleTakesTwoClicksBackspaceStepsBackAndTheFillIsRoundAtTheSizeClicked)
{
    view->StartInputMethod(InputKind::kComplexFill);
    ASSERT_TRUE(ChooseFromFlyout("Shapes", "Circle"));
    const QPoint left(200, 300);
    const QPoint right(400, 300);
    // Half the span away from the line of the first two clicks, the third click keeps the circle round.
    const QPoint side(400, 400);
    // The click at 500 is taken back by Backspace and replaced by one at 400. The first two clicks
    // are then 200 pixels apart, and the third lies 100 below their line, half the span, which
    // gives a round shape.
    Run(left,
        {{Step::Release, left}, {Step::Move, {500, 300}}, {Step::Press, {500, 300}}, {Step::Release, {500, 300}},
            {Step::Move, {500, 360}}, {Step::Key, {}, Qt::Key_Backspace}, {Step::Move, right}, {Step::Press, right},
            {Step::Release, right}, {Step::Move, side}, {Step::Press, side}, {Step::Release, side}});
    const std::vector<COutlines*> placed = Objects(Doc());
    ASSERT_EQ(placed.size(), 1u);
    ASSERT_EQ(placed[0]->ObjectType(), ObjectTypeCode::kOutlineGroup);
    // The step back dropped the second click at 500: the circle spans the clicks at 200 and 400.
    const CPoint2D a = view->DesignFromDevice(left.x(), left.y());
    const CPoint2D b = view->DesignFromDevice(right.x(), right.y());
    const CPoint2D centre((a.x + b.x) / 2, (a.y + b.y) / 2);
    // The two clicks are opposite ends of a diameter, so the radius is half their distance. Had
    // the click at 500 survived, the box below would be half as wide again.
    const double radius = a.Distance(b) / 2;
    const CRect2D box = Bounds(*placed[0]);
    EXPECT_NEAR(box.right - box.left, 2 * radius, 3);
    EXPECT_NEAR(box.bottom - box.top, 2 * radius, 3);

    // The fill keeps its outline as a child object, so it is read through the design interface. A
    // cast to a reference throws if the object is of another type, which fails the test.
    auto& fill = dynamic_cast<CDesign&>(*placed[0]);
    ASSERT_EQ(fill.GetChildCount(), 1);
    const DigitizePtArray& outline = fill.GetChild(0)->OutlinePoints(1);
    // Requires a fair number of points, because the few corners of a coarse polygon could all lie
    // on the circle too.
    ASSERT_GT(outline.size(), 16u);
    for (const DigitizePt& point : outline)
        EXPECT_NEAR(point.GetPoint().Distance(centre), radius, 0.01 * radius);

    // The rows of the fill reach the circle all round: the farthest stitch in every tenth of a half turn lies on it.
    constexpr int kSectors = 36;
    // Sectors that receive no stitch stay at 0 and fail the check, so a gap in the fill is caught
    // as well as rows that end short.
    std::vector<double> farthest(kSectors, 0.0);
    for (const CExpandedPoint& stitch : placed[0]->Stitches()) {
        const CPoint2D at = stitch.GetPoint2D();
        // Maps the angle from the range of minus pi to pi onto 0 to 1. A stitch straight to the
        // right has angle 0, turn 0.5 and sector 18. An angle of exactly pi would give sector 36,
        // which the clamp brings back to 35.
        const double turn = std::atan2(at.y - centre.y, at.x - centre.x) / (2 * std::numbers::pi) + 0.5;
        const int sector = std::clamp(static_cast<int>(turn * kSectors), 0, kSectors - 1);
        farthest[sector] = std::max(farthest[sector], at.Distance(centre));
    }
    for (int sector = 0; sector < kSectors; ++sector)
        EXPECT_NEAR(farthest[sector], radius, 0.02 * radius) << "sector " << sector;
    Screenshot("custom-shape-circle.png");
}

TEST_F(CustomShapesProgram, ACircleStretchedByItsThirdClickIsTheEllipseItsRubberBandShowed)
{
    const QPoint left(200, 300);
    const QPoint right(400, 300);
    // The third click is 40 pixels off the line of the first two, less than half their span of
    // 200, so the shape becomes an ellipse 200 wide and 80 high instead of a circle.
    const QPoint side(300, 340);
    for (const int kind : {InputKind::kComplexFill, InputKind::kVectorFill}) {
        view->StartInputMethod(kind);
        ASSERT_TRUE(ChooseFromFlyout("Shapes", "Circle"));
        // Both kinds are placed at the same spot in one document, so the test counts from here and
        // looks at the last object.
        const std::size_t before = Objects(Doc()).size();
        Run(left,
            {{Step::Release, left}, {Step::Move, right}, {Step::Press, right}, {Step::Release, right},
                {Step::Move, side}, {Step::Press, side}, {Step::Release, side}});
        const std::vector<COutlines*> placed = Objects(Doc());
        ASSERT_EQ(placed.size(), before + 1);
        // The clicks span the long axis; the third click, 40 across, gives half the short one.
        const CPoint2D a = view->DesignFromDevice(left.x(), left.y());
        const CPoint2D b = view->DesignFromDevice(right.x(), right.y());
        const CPoint2D c = view->DesignFromDevice(side.x(), side.y());
        const CRect2D box = Bounds(*placed.back());
        EXPECT_NEAR(box.right - box.left, b.x - a.x, 3) << std::hex << kind;
        // The third click gives half the short axis, hence the factor of 2; 40 pixels off the line
        // stand for a height of 80.
        EXPECT_NEAR(box.bottom - box.top, 2 * std::abs(c.y - a.y), 3) << std::hex << kind;
        EXPECT_NEAR((box.left + box.right) / 2, (a.x + b.x) / 2, 3) << std::hex << kind;
        EXPECT_NEAR((box.top + box.bottom) / 2, a.y, 3) << std::hex << kind;
    }
    Screenshot("custom-shape-stretched-circle.png");
}

/// The stitch positions of each object, in the design's order.
std::vector<std::vector<CPoint2D>> SewnPositions(const std::vector<COutlines*>& objects)
{
    // Copies the positions, so they stay usable after undo has removed the objects or another
    // document has been opened. An object without stitches still gets an empty list, which keeps
    // the indices in step with the names.
    std::vector<std::vector<CPoint2D>> sewn;
    for (const COutlines* object : objects) {
        sewn.emplace_back();
        for (const CExpandedPoint& stitch : object->Stitches())
            sewn.back().push_back(stitch.GetPoint2D());
    }
    return sewn;
}

// Needs one name for each expected object, in the same order. The sizes are compared before any
// element is read, so a shorter result fails instead of reading past its end. A failed ASSERT
// leaves this function but not the test that called it.
void ExpectSewnAlike(const std::vector<std::vector<CPoint2D>>& expected,
    const std::vector<std::vector<CPoint2D>>& actual, const std::vector<std::string>& names, const char* after)
{
    ASSERT_EQ(actual.size(), expected.size()) << after;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        ASSERT_EQ(actual[i].size(), expected[i].size()) << names[i] << " after " << after;
        for (std::size_t k = 0; k < expected[i].size(); ++k)
            ASSERT_LT(actual[i][k].Distance(expected[i][k]), 0.5) << names[i] << " stitch " << k << " after " << after;
    }
}

TEST_F(CustomShapesProgram, EveryBuiltInShapeSewsAsPlacedAfterUndoRedoAndReopeningWhateverItWasPlacedAs)
{
    struct Way {
        int inputKind;
        const char* name;
    };
    const Way ways[]
        = {{InputKind::kComplexFill, "fill"}, {InputKind::kWalk, "walk"}, {InputKind::kSinglelineCentre, "single line"},
            {InputKind::kVectorFill, "vector fill"}, {InputKind::kApplique, "applique"}};
    const std::pair<int, const char*> shapes[]
        = {{BuiltInShape::kSquare, "Square"}, {BuiltInShape::kRectangle, "Rectangle"},
            {BuiltInShape::kCircle, "Circle"}, {BuiltInShape::kEllipse, "Ellipse"}, {BuiltInShape::kStar, "Star"}};
    std::vector<std::string> names;
    int row = 0;
    // Five ways times five shapes give 25 objects in one document, a row for each way and a column
    // for each shape.
    for (const Way& way : ways) {
        for (int column = 0; column < 5; ++column) {
            const auto& [shape, shapeName] = shapes[column];
            view->StartInputMethod(way.inputKind);
            // Sets the shape directly instead of going through the menu, which would add the
            // flyout delay 25 times. The input is selected afterwards, so that it starts with this
            // shape.
            CustomShapePlacement().SetCurrentShape({{}, 0, shape});
            view->SelectCustomShapeInput();
            // Shapes are 90 pixels wide and high on a raster of 120 by 110, leaving gaps of 30 and
            // 20 so that they do not touch. The last one spans (510, 460) to (600, 550).
            const QPoint from(30 + 120 * column, 20 + 110 * row);
            const QPoint to = from + QPoint(90, 90);
            // A circle is clicked across its middle, not corner to corner. The third click is 45
            // pixels below that line, half of the 90 pixel span, so the circle stays round and
            // fills the same square as the other shapes.
            const QPoint middleLeft(from.x(), from.y() + 45);
            const QPoint middleRight(to.x(), from.y() + 45);
            if (shape == BuiltInShape::kCircle)
                Run(middleLeft,
                    {{Step::Release, middleLeft}, {Step::Move, middleRight}, {Step::Press, middleRight},
                        {Step::Release, middleRight}, {Step::Move, to}, {Step::Press, to}, {Step::Release, to}});
            else
                ClickDragClick(from, to);
            names.push_back(std::string(shapeName) + " as " + way.name);
            // Checked after each placement so that a failure names the shape at fault, and so that
            // names and objects keep matching by index.
            ASSERT_EQ(Objects(Doc()).size(), names.size()) << names.back();
        }
        ++row;
    }
    const std::vector<std::vector<CPoint2D>> placed = SewnPositions(Objects(Doc()));
    Screenshot("custom-shape-every-way.png");

    Command(CommandId::EditUndo)->trigger();
    // One step takes back the last shape alone; the other 24 stay.
    EXPECT_EQ(Objects(Doc()).size(), names.size() - 1);
    Command(CommandId::EditRedo)->trigger();
    ExpectSewnAlike(placed, SewnPositions(Objects(Doc())), names, "undo and redo");

    FileDialogAnswer answer(kProjectFilterEntry, (home.Path() / "shapes").string());
    Command(CommandId::FileSaveAs)->trigger();
    ASSERT_TRUE(answer.answered);
    auto* read = static_cast<CDesignDocument*>(app.OpenDocumentFile((home.Path() / "shapes.ziv").string()));
    ASSERT_NE(read, nullptr);
    // The reopened stitches are held against those from before undo and saving, so a small drift
    // at either stage cannot go unnoticed by adding up.
    ExpectSewnAlike(placed, SewnPositions(Objects(read->Document())), names, "reopening");
    EXPECT_TRUE(prompts.messages.empty());
}

} // namespace
} // namespace corvantia
