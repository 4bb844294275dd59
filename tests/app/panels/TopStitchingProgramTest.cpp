/*
 * Runs the whole program on digitised columns, fills, walks and single lines, and edits their
 * stitch settings through the context bar, the properties sheet and the editors opened from it. An
 * entry waits on its page until Apply Now, or is stored at once with Auto-Apply or a type chosen
 * in the group filter. The tests then compare styles, stitch counts and the number of undo steps,
 * and mostly undo the change to see the old values again. Modal windows hold the click that opens
 * them, so timers set before the click answer them. Pages and objects are mostly fetched anew
 * after Apply, because earlier pointers need not be current.
 */
#include "app/DesignProgram.h"

#include "app/TopStitchingStyleFiles.h"
#include "app/bars/DynToolbar.h"
#include "app/bars/DynamicMainBar.h"
#include "app/bars/DynamicUnderlayPopup.h"
#include "app/dialogs/FillTypePreviewDlg.h"

#include "app/panels/CustDensityView.h"
#include "app/panels/EffectsPages.h"
#include "app/panels/FillTreePage.h"
#include "app/panels/ObjectPropertiesDlg.h"
#include "app/panels/ProjectStyleProperties.h"
#include "app/panels/RunTreePages.h"
#include "app/panels/ScalePage.h"
#include "app/panels/TopStitchingPages.h"
#include "app/view/Oru4View.h"
#include "archive/XArchive.h"
#include "document/Oru4Doc.h"
#include "document/UpdateHints.h"
#include "fillengine/params/CustDensParams.h"
#include "geometry/points/Rect2D.h"
#include "objects/columns/Column.h"
#include "objects/columns/Singleline.h"
#include "objects/core/design/Design.h"
#include "objects/fills/OutlineGroup.h"
#include "objects/runs/Walk.h"
#include "properties/store/PropManagerBase.h"
#include "styles/KeyedFiles.h"
#include "styles/PrjDefaults.h"
#include "styles/StyleDefaults.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

#include <filesystem>
#include <fstream>

namespace corvantia {
namespace {

namespace fs = std::filesystem;
using testing::NewDesignProgram;

// In internal units of 0.1 mm, so the edit is given 3.2. The tests first make sure that the object
// has another density, or the change would prove nothing.
constexpr double kNewUnderlayDensity = 32.0;
// Typed as it stands, without the division by ten that lengths need.
constexpr double kNewPullComp = 140.0;

double UnderlayDensity(const COutlines& object)
{
    return object.Style().Params.PrimaryUnderlay.Density;
}

double PullComp(const COutlines& object)
{
    return object.Style().Params.PullCompensation.XPullComp;
}

/// A column and a fill digitised by clicks, both selected, edited on the underlay and pull compensation pages of
/// the object properties sheet.
class TopStitchingProgram : public NewDesignProgram {
protected:
    // The clicks come in pairs, one on each side of the column: (100, 300) with (100, 240), and so
    // on for three pairs. Return ends the column.
    void DigitizeColumn()
    {
        Command(CommandId::InsertColumn1)->trigger();
        for (const QPoint at : {QPoint(100, 300), QPoint(100, 240), QPoint(260, 320), QPoint(260, 250),
                 QPoint(420, 300), QPoint(420, 230)})
            Click(at);
        QTest::keyClick(view, Qt::Key_Return);
    }
    /// Types a value in the user's unit into the edit of a key on a listed page, and leaves the edit.
    void TypeInto(CObjectPropertiesDlg& sheet, const char* path, const char* key, const QString& text)
    {
        // Pages are chosen by the last part of their path. A name alone may fit another page, so
        // the full path is compared below before anything is typed.
        ASSERT_TRUE(sheet.SelectPageByName(LastPathPart(path)));
        CDynTreePageBase* page = sheet.ActivePage();
        ASSERT_NE(page, nullptr);
        ASSERT_EQ(page->TreePath(), path);
        const CDynamicControls::Record* record = page->FindControl(key);
        ASSERT_NE(record, nullptr) << key;
        auto* edit = qobject_cast<QLineEdit*>(page->Window(record->controlId));
        ASSERT_NE(edit, nullptr);
        ASSERT_TRUE(edit->isEnabled()) << key;
        // A list that was open took the activation; the sheet gets it back as after a click into it.
        sheet.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&sheet));
        // Focus and selection come first so that the keys replace the old text instead of adding
        // to it.
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, text);
        // Leaving the edit ends the entry; only then does the page take the value, check it and,
        // with Auto-Apply, store it.
        QTest::keyClick(edit, Qt::Key_Tab);
    }
    /// Opens the list of an enumeration key on a listed page and picks a choice by its name.
    void Choose(CObjectPropertiesDlg& sheet, const char* path, const char* key, const QString& choice)
    {
        ASSERT_TRUE(sheet.SelectPageByName(LastPathPart(path)));
        CDynTreePageBase* page = sheet.ActivePage();
        const CDynamicControls::Record* record = page->FindControl(key);
        ASSERT_NE(record, nullptr) << key;
        auto* combo = qobject_cast<QComboBox*>(page->Window(record->controlId));
        ASSERT_NE(combo, nullptr);
        // The list is opened as a user would, and the choice is then confirmed in its view.
        // Changing the index in code would not send the signal of a user's choice.
        combo->showPopup();
        // The text has to match an entry exactly in one language; a choice that is missing ends
        // the helper here, before anything is picked.
        const int index = combo->findText(choice);
        ASSERT_GE(index, 0) << choice.toStdString();
        combo->view()->setCurrentIndex(combo->model()->index(index, 0));
        QTest::keyClick(combo->view(), Qt::Key_Return);
    }
    void Screenshot(QWidget& window, const char* name)
    {
        // Redraws the design first so the picture shows its current state. The file goes to the
        // system's temporary folder and replaces that of an earlier run.
        view->DrawAll();
        QTest::qWait(20);
        window.grab().save(QString::fromStdString((fs::temp_directory_path() / name).string()));
    }
};

/// Opens a list button of a strip and picks the item of that name.
void PickFromList(QToolButton& button, const QString& item)
{
    QMenu* menu = button.menu();
    ASSERT_NE(menu, nullptr);
    // Sends the signal that opening the menu would send, so a menu filled on opening has its items
    // without being shown.
    emit menu->aboutToShow();
    for (QAction* action : menu->actions())
        if (action->text() == item) {
            // Leaves at the first match; reaching the end of the list means that the item is
            // missing, and that fails the test.
            action->trigger();
            return;
        }
    FAIL() << "no item " << item.toStdString();
}

TEST_F(TopStitchingProgram, TheContextBarsFillButtonsSetShortStitchesAndApplyAStoredStyleAsOneUndoStepEach)
{
    constexpr double kStyleDensity = 21.0;
    // The style file has to exist before the button's list is filled, as that list offers the
    // stored files by name.
    testing::WriteTopStitchingStyle("Dense", kStyleDensity);
    DigitizeColumn();
    Command(CommandId::EditMode)->trigger();
    Command(CommandId::EditSelectAll)->trigger();
    QTest::qWait(20);
    CDynamicMainBar* bar = app.MainFrame()->ContextBar();
    CDynToolbar* strip = bar->Strip(CDynamicMainBar::kFillPropertiesStrip);
    ASSERT_NE(strip, nullptr);
    EXPECT_TRUE(strip->isVisible()) << "a column shows the fill buttons";
    EXPECT_FALSE(bar->Strip(CDynamicMainBar::kAlignStrip)->isVisible()) << "one object has nothing to align";

    QToolButton* shortStitch = strip->PropertyButton(CDynamicMainBar::kShortStitchKey);
    ASSERT_NE(shortStitch, nullptr);
    // Read from the object because the default may be either; the click is then expected to turn
    // it round.
    const bool had = First<CColumn>()->Style().Params.MainFill.ShortStitch != 0;
    EXPECT_EQ(shortStitch->isChecked(), had);
    int steps = Doc().GetUndoCount();
    QTest::mouseClick(shortStitch, Qt::LeftButton);
    EXPECT_EQ(First<CColumn>()->Style().Params.MainFill.ShortStitch != 0, !had);
    EXPECT_EQ(Doc().GetUndoCount(), steps + 1);
    QTest::qWait(20);
    // The button is looked up again after the bar has had time to refresh, so the check reads the
    // bar's new state.
    EXPECT_EQ(strip->PropertyButton(CDynamicMainBar::kShortStitchKey)->isChecked(), !had) << "the bar follows";

    QToolButton* styles = strip->PropertyButton(CDynamicMainBar::kPartitionPatternKey);
    ASSERT_NE(styles, nullptr);
    // Without this difference, finding 21 after the pick would not show that the style was
    // applied.
    ASSERT_NE(First<CColumn>()->Style().Params.AutoFill1.Density, kStyleDensity);
    steps = Doc().GetUndoCount();
    PickFromList(*styles, "Dense");
    const CColumn* column = First<CColumn>();
    EXPECT_EQ(Doc().GetUndoCount(), steps + 1);
    // The style file sets the density of both automatic fills, so both are compared.
    EXPECT_DOUBLE_EQ(column->Style().Params.AutoFill1.Density, kStyleDensity);
    EXPECT_DOUBLE_EQ(column->Style().Params.AutoFill2.Density, kStyleDensity);
    EXPECT_EQ(column->Style().PartitionPattern, "Dense");
    QTest::qWait(20);
    EXPECT_EQ(strip->GetButtonText(CDynamicMainBar::kPartitionPatternKey), "Dense");
    Screenshot(*app.MainFrame(), "context-bar-fill-buttons.png");

    // A style that cannot be read leaves the column as it was.
    std::ofstream(TopStitchingStylePath("Broken")) << "not a style";
    // Counted again after the good style was applied, since the broken one must add no step to
    // that number.
    steps = Doc().GetUndoCount();
    PickFromList(*strip->PropertyButton(CDynamicMainBar::kPartitionPatternKey), "Broken");
    EXPECT_EQ(Doc().GetUndoCount(), steps);

    // The failed pick left no step behind, so this Undo goes straight to the good style and takes
    // its density away.
    Command(CommandId::EditUndo)->trigger();
    EXPECT_NE(First<CColumn>()->Style().Params.AutoFill1.Density, kStyleDensity);
}

TEST_F(TopStitchingProgram, UnderlayAndPullCompOfAColumnAndAFillApplyAsOneUndoStep)
{
    DigitizeColumn();
    DigitizeFill();
    CColumn* column = First<CColumn>();
    COutlineGroup* fill = First<COutlineGroup>();
    ASSERT_NE(column, nullptr);
    ASSERT_NE(fill, nullptr);
    // Kept for the check after Undo; the assertion makes sure that the new value is a real change.
    const double oldPull = PullComp(*column);
    ASSERT_NE(oldPull, kNewPullComp);

    Command(CommandId::EditSelectAll)->trigger();
    ASSERT_EQ(Doc().Selection().size(), 2u);
    CObjectPropertiesDlg* sheet = OpenSheetToApply();
    ASSERT_NE(sheet, nullptr);
    const std::vector<std::string> listed = sheet->ListedPaths();
    for (const char* path : {CUnderlayTreeProp::kTreePath, CPullCompTreeProp::kTreePath})
        EXPECT_NE(std::find(listed.begin(), listed.end(), path), listed.end()) << path;

    // Both take a zigzag primary underlay first, which has a density.
    Choose(*sheet, CUnderlayTreeProp::kTreePath, "underlay.primary.Type", "ZigZag");
    // Applied separately, so that this change of type has its own undo step and is not counted
    // with the two edits below.
    QTest::mouseClick(sheet->ApplyButton(), Qt::LeftButton);
    column = First<CColumn>();
    fill = First<COutlineGroup>();
    EXPECT_EQ(column->Style().Params.PrimaryUnderlay.Type, CSGUnderlayParams::kZigZag);
    EXPECT_EQ(fill->Style().Params.PrimaryUnderlay.Type, CSGUnderlayParams::kZigZag);
    // Taken after the change to zigzag, which may bring a density of its own. This is the value
    // that Undo must restore.
    const double oldDensity = UnderlayDensity(*column);
    ASSERT_NE(oldDensity, kNewUnderlayDensity);

    // Step and stitch counts are taken just before the edits, so that the differences below come
    // from those edits alone.
    const int steps = Doc().GetUndoCount();
    const int columnStitches = column->GetStitchCount();
    const int fillStitches = fill->GetStitchCount();
    // The density edit shows millimetres (internal units of 0.1 mm).
    TypeInto(
        *sheet, CUnderlayTreeProp::kTreePath, "underlay.primary.Density", QString::number(kNewUnderlayDensity / 10.0));
    Screenshot(*sheet, "sheet-underlay.png");
    // The underlay page is left without Apply, so its entry has to survive the change to another
    // page.
    TypeInto(*sheet, CPullCompTreeProp::kTreePath, "pullcomp.PullComp", QString::number(kNewPullComp));
    Screenshot(*sheet, "sheet-pullcomp.png");
    EXPECT_EQ(UnderlayDensity(*column), oldDensity) << "nothing reaches the objects before Apply Now";
    ASSERT_TRUE(sheet->ApplyButton()->isEnabled());
    QTest::mouseClick(sheet->ApplyButton(), Qt::LeftButton);

    // Both pointers are renewed before they are used, as after the first Apply.
    column = First<CColumn>();
    fill = First<COutlineGroup>();
    EXPECT_EQ(Doc().GetUndoCount(), steps + 1) << "both changes are one undo step";
    EXPECT_DOUBLE_EQ(UnderlayDensity(*column), kNewUnderlayDensity);
    EXPECT_DOUBLE_EQ(UnderlayDensity(*fill), kNewUnderlayDensity);
    EXPECT_DOUBLE_EQ(PullComp(*column), kNewPullComp);
    // The style alone would not show that anything is sewn differently; another stitch count
    // proves that the stitches were made again.
    EXPECT_NE(column->GetStitchCount(), columnStitches) << "the column was stitched again";
    EXPECT_NE(fill->GetStitchCount(), fillStitches) << "the fill was stitched again";
    Screenshot(*app.MainFrame(), "sheet-applied.png");

    // One Undo has to give back the density, the pull compensation and the old number of stitches
    // together, and Redo has to bring both values in again.
    Command(CommandId::EditUndo)->trigger();
    column = First<CColumn>();
    EXPECT_DOUBLE_EQ(UnderlayDensity(*column), oldDensity);
    EXPECT_DOUBLE_EQ(PullComp(*column), oldPull);
    EXPECT_EQ(column->GetStitchCount(), columnStitches);
    Command(CommandId::EditRedo)->trigger();
    EXPECT_DOUBLE_EQ(UnderlayDensity(*First<CColumn>()), kNewUnderlayDensity);
    EXPECT_DOUBLE_EQ(PullComp(*First<CColumn>()), kNewPullComp);
}

// A single line has its own page for the width and is listed with the corners page as well. With
// Auto-Apply on, leaving the edit stores the value, so Apply is not pressed.
TEST_F(TopStitchingProgram, ASingleLinesWidthIsEditedOnItsPageAndItsCornersPageIsListed)
{
    Command(CommandId::InsertSinglelineCentre)->trigger();
    for (const QPoint at : {QPoint(120, 600), QPoint(300, 450), QPoint(480, 600)})
        Click(at);
    QTest::keyClick(view, Qt::Key_Return);
    Click({520, 600});
    Click({520, 550});
    CSingleline* line = First<CSingleline>();
    ASSERT_NE(line, nullptr);
    Command(CommandId::EditSelectAll)->trigger();
    CObjectPropertiesDlg* sheet = OpenSheet();
    ASSERT_NE(sheet, nullptr);
    sheet->SetAutoApply(true);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(sheet));
    const std::vector<std::string> listed = sheet->ListedPaths();
    for (const char* path : {CSinglelineTreeProp::kTreePath, CCornersTreeProp::kTreePath})
        EXPECT_NE(std::find(listed.begin(), listed.end(), path), listed.end()) << path;
    ASSERT_TRUE(sheet->SelectPageByName("Corners"));
    Screenshot(*sheet, "sheet-corners.png");

    const double width = line->GetWidth();
    const int steps = Doc().GetUndoCount();
    // The edit takes millimetres: a width of 30 is typed as 3 + 1 = 4 and comes back as 40, which
    // is 10 more.
    TypeInto(*sheet, CSinglelineTreeProp::kTreePath, "singleline.Width", QString::number(width / 10.0 + 1.0));
    Screenshot(*sheet, "sheet-singleline.png");
    line = First<CSingleline>();
    // Allows a small error because the width passes through text with a limited number of digits.
    EXPECT_NEAR(line->GetWidth(), width + 10.0, 0.01) << "Auto-Apply stores the width at once";
    EXPECT_EQ(Doc().GetUndoCount(), steps + 1);
    sheet->SetAutoApply(false);
}

TEST_F(TopStitchingProgram, AFillsStitchLengthIsEditedOnTheTopStitchingPageAndItsListsOfferStylesAndPatterns)
{
    DigitizeFill();
    COutlineGroup* fill = First<COutlineGroup>();
    ASSERT_NE(fill, nullptr);
    Command(CommandId::EditSelectAll)->trigger();
    CObjectPropertiesDlg* sheet = OpenSheetToApply();
    ASSERT_NE(sheet, nullptr);
    const std::vector<std::string> listed = sheet->ListedPaths();
    ASSERT_NE(std::find(listed.begin(), listed.end(), CFillTreeProp::kTreePath), listed.end());
    ASSERT_TRUE(sheet->SelectPageByName(CFillTreeProp::kTreePath));
    CDynTreePageBase* page = sheet->ActivePage();
    ASSERT_EQ(page->TreePath(), CFillTreeProp::kTreePath);
    Screenshot(*sheet, "sheet-top-stitching.png");

    // The stitch type shows the fill's own choice, and the pattern list starts with its "none" entry.
    const auto* type = qobject_cast<QComboBox*>(page->Window(page->FindControl("fill.StitchType")->controlId));
    ASSERT_NE(type, nullptr);
    // The list shows the stored choice by its display name, not by its number.
    EXPECT_EQ(type->currentText(), "Fill");
    std::vector<std::string> names;
    std::vector<int> values;
    EXPECT_EQ(page->GetComboItems(CFillTreeProp::kPatternFillKey, names, values), 1);
    ASSERT_FALSE(names.empty());
    EXPECT_EQ(names.front(), "*None");

    const double length = fill->Style().Params.MainFill.StLength;
    // Ten internal units are 1 mm, enough for the number of stitches to fall clearly.
    const double newLength = length + 10.0;
    const int steps = Doc().GetUndoCount();
    const int stitches = fill->GetStitchCount();
    TypeInto(*sheet, CFillTreeProp::kTreePath, "fill.StitchLine.StLength", QString::number(newLength / 10.0));
    EXPECT_DOUBLE_EQ(First<COutlineGroup>()->Style().Params.MainFill.StLength, length) << "not before Apply Now";
    // Nothing has reached the fill up to this point; the check above still reads the old length
    // from its style.
    QTest::mouseClick(sheet->ApplyButton(), Qt::LeftButton);
    fill = First<COutlineGroup>();
    EXPECT_EQ(Doc().GetUndoCount(), steps + 1);
    EXPECT_DOUBLE_EQ(fill->Style().Params.MainFill.StLength, newLength);
    EXPECT_LT(fill->GetStitchCount(), stitches) << "longer stitches make fewer of them";
    Screenshot(*app.MainFrame(), "sheet-top-stitching-applied.png");

    // Undo restores the stitches as well as the length, so the count has to be the same as before
    // the edit.
    Command(CommandId::EditUndo)->trigger();
    EXPECT_DOUBLE_EQ(First<COutlineGroup>()->Style().Params.MainFill.StLength, length);
    EXPECT_EQ(First<COutlineGroup>()->GetStitchCount(), stitches);

    // The "..." beside the partition styles shows them as pictures; the one picked is the fill's new style.
    fs::create_directories(TopStitchingStyleFolder());
    // A bare root element is enough for the file to be offered and picked by name.
    std::ofstream(TopStitchingStylePath("Open Rows")) << "<Style/>";
    // Selected again, as the test goes on after an Undo with a new visit to the sheet.
    Command(CommandId::EditSelectAll)->trigger();
    sheet = OpenSheet();
    ASSERT_NE(sheet, nullptr);
    ASSERT_TRUE(sheet->SelectPageByName(CFillTreeProp::kTreePath));
    page = sheet->ActivePage();
    // A button's window is its label's.
    auto* preview
        = qobject_cast<QPushButton*>(page->Window(page->FindControl(CFillTreeProp::kPartitionPreviewKey)->labelId));
    ASSERT_NE(preview, nullptr);
    ASSERT_TRUE(preview->isEnabled());
    // Starts at -1 so that a dialog that never came up differs from one with an empty list, which
    // would give 0.
    int shown = -1;
    // The picture dialog runs modally: it is answered from the event loop once it shows.
    QTimer answer;
    // Looks for the dialog every 50 ms, since it is not known when it will show. The timer is
    // stopped before the dialog is accepted, so no later tick handles it twice.
    QObject::connect(&answer, &QTimer::timeout, [&shown, &answer] {
        for (QWidget* window : QApplication::topLevelWidgets())
            if (auto* dialog = dynamic_cast<CFillTypePreviewDlg*>(window); dialog && dialog->isVisible()) {
                answer.stop();
                shown = dialog->List()->count();
                dialog->List()->setCurrentRow(0);
                dialog->accept();
            }
    });
    // Has to run before the click, because that call comes back only when the dialog is closed.
    answer.start(50);
    const int before = Doc().GetUndoCount();
    QTest::mouseClick(preview, Qt::LeftButton);
    // Exactly one picture means that the style folder holds just the file written above; another
    // style there would change the count.
    EXPECT_EQ(shown, 1);
    ASSERT_TRUE(sheet->ApplyButton()->isEnabled());
    QTest::mouseClick(sheet->ApplyButton(), Qt::LeftButton);
    // Choosing a picture is an ordinary page edit: the name reaches the fill through Apply and
    // makes one undo step.
    EXPECT_EQ(First<COutlineGroup>()->Style().PartitionPattern, "Open Rows");
    EXPECT_EQ(Doc().GetUndoCount(), before + 1);
}

TEST_F(TopStitchingProgram, AFillKeepsTheTravelLengthSetOnItsAdvancedPage)
{
    DigitizeFill();
    Command(CommandId::EditSelectAll)->trigger();
    CObjectPropertiesDlg* sheet = OpenSheetToApply();
    ASSERT_NE(sheet, nullptr);
    const double travel = First<COutlineGroup>()->Style().Params.MainFill.TravelLength;
    // 1.5 mm more is 15 internal units more, the difference expected below in the style as well as
    // in the fill's own stitch parameters.
    TypeInto(*sheet, CFilterTreeProp::kTreePath, "advanced.TravelLength", QString::number(travel / 10.0 + 1.5));
    const int steps = Doc().GetUndoCount();
    QTest::mouseClick(sheet->ApplyButton(), Qt::LeftButton);
    EXPECT_EQ(Doc().GetUndoCount(), steps + 1);
    // Storing the fill for its undo step keeps the length: the fill holds it as the page set it.
    COutlineGroup* fill = First<COutlineGroup>();
    EXPECT_DOUBLE_EQ(fill->Style().Params.MainFill.TravelLength, travel + 15.0);
    // The style and the parameters used for stitching are separate copies, and a value kept in
    // only one of them would be lost the next time it is taken from the other.
    EXPECT_DOUBLE_EQ(fill->StitchParam().m_dTravelLength, travel + 15.0);
}

// Choosing a type in the filter changes how the page works: a new stitch type is then stored at
// once, without Apply. The name of the current group has to move along, or the filter would point
// at a type that no longer exists in the selection.
TEST_F(TopStitchingProgram, WithAStitchTypeChosenInTheGroupFilterANewStitchTypeIsAppliedAtOnce)
{
    DigitizeColumn();
    DigitizeFill();
    Command(CommandId::EditSelectAll)->trigger();
    CObjectPropertiesDlg* sheet = OpenSheetToApply();
    ASSERT_NE(sheet, nullptr);
    QComboBox* filter = sheet->GroupFilter();
    // The entries are compared as a whole, with their order and the three leading spaces that set
    // the types under their kind.
    std::vector<QString> entries;
    for (int i = 0; i < filter->count(); ++i)
        entries.push_back(filter->itemText(i));
    EXPECT_EQ(entries, (std::vector<QString>{"Multi-Stitch Line Element", "   Satin", "   Fill"}))
        << "a satin column and a fill are one kind of element with two stitch types";

    const int fillEntry = filter->findText("   Fill");
    // The signal is sent by hand because a combo box emits it only for a user's choice, not when
    // code changes its index.
    emit filter->activated(fillEntry);
    EXPECT_EQ(Doc().GetCurrentGroup(), "Fill.Fill");
    const int steps = Doc().GetUndoCount();
    Choose(*sheet, CFillTreeProp::kTreePath, "fill.StitchType", "Tackle");
    EXPECT_EQ(Doc().GetUndoCount(), steps + 1) << "applied without Apply Now";
    // The column was satin and the filter named the fill type, yet the new type reaches both
    // selected objects.
    EXPECT_EQ(First<CColumn>()->Style().Params.MainFill.StitchType, CSGFillParams::kTackle);
    EXPECT_EQ(First<COutlineGroup>()->Style().Params.MainFill.StitchType, CSGFillParams::kTackle);
    EXPECT_EQ(Doc().GetCurrentGroup(), "Fill.Tackle") << "the chosen group follows the new stitch type";
    // Nothing is left waiting once the type is stored, so the button is off.
    EXPECT_FALSE(sheet->ApplyButton()->isEnabled());
    Screenshot(*sheet, "sheet-group-filter.png");
}

TEST_F(TopStitchingProgram, WithAWalkTypeChosenInTheGroupFilterANewWalkTypeIsAppliedAtOnce)
{
    // A normal and a bean walk: the group filter offers each walk type.
    for (const auto& [command, y] :
        {std::pair{CommandId::InsertWalk, 300}, std::pair{CommandId::InsertWalkBean, 450}}) {
        // Both walks are drawn with the same three points, the second one 150 pixels lower.
        Command(command)->trigger();
        for (const QPoint at : {QPoint(100, y), QPoint(300, y - 100), QPoint(500, y)})
            Click(at);
        QTest::keyClick(view, Qt::Key_Return);
    }
    Command(CommandId::EditSelectAll)->trigger();
    CObjectPropertiesDlg* sheet = OpenSheetToApply();
    ASSERT_NE(sheet, nullptr);
    CWalk* walk = First<CWalk>();
    ASSERT_NE(walk, nullptr);
    // The first walk is the normal one; it is the one that has to change, as the second is a bean
    // walk from the start.
    ASSERT_EQ(walk->Style().Params.StitchLine.Type, CSGStitchLineParams::kWalkNormal);
    QComboBox* filter = sheet->GroupFilter();
    const int normalEntry = filter->findText("   Normal");
    // A missing entry would give -1, which must not be sent on as a choice.
    ASSERT_GE(normalEntry, 0);
    emit filter->activated(normalEntry);
    EXPECT_EQ(Doc().GetCurrentGroup(), "Walk.Normal");

    const int steps = Doc().GetUndoCount();
    Choose(*sheet, CWalkTreeProp::kTreePath, "walk.Type", "Bean");
    EXPECT_EQ(Doc().GetUndoCount(), steps + 1) << "applied without Apply Now";
    // Goes through all children so that both walks are checked, not just the first one.
    for (const auto& child : Doc().GetDesign(0)->Children())
        if (const auto* made = dynamic_cast<const CWalk*>(child.get()))
            EXPECT_EQ(made->Style().Params.StitchLine.Type, CSGStitchLineParams::kWalkBean);
    EXPECT_EQ(Doc().GetCurrentGroup(), "Walk.Bean") << "the chosen group follows the new walk type";
    EXPECT_FALSE(sheet->ApplyButton()->isEnabled());
}

// Factors and size are entered on one page but act differently: a factor waits for the next
// resize, while a new percentage causes one. After the resize the percentages start again at 100.
TEST_F(TopStitchingProgram, TheScalePageResizesTheSelectionProportionallyAndItsFactorsFollowTheResize)
{
    DigitizeColumn();
    DigitizeFill();
    Command(CommandId::EditSelectAll)->trigger();
    CObjectPropertiesDlg* sheet = OpenSheetToApply();
    ASSERT_NE(sheet, nullptr);
    ASSERT_TRUE(sheet->SelectPageByName(CStatusTreeProp::kTreePath));
    CDynTreePageBase* page = sheet->ActivePage();
    ASSERT_EQ(page->TreePath(), CStatusTreeProp::kTreePath);
    Screenshot(*sheet, "sheet-scale.png");
    // The page's dialog places its controls; its "Advanced..." button never shows.
    EXPECT_TRUE(page->FindChildWindow(CStatusTreeProp::kAdvancedButton)->isHidden());
    // Keeps the page it was made with, so it is meant for use before Apply, after which the page
    // is fetched again.
    auto placeOf = [page](const char* key) { return page->Window(page->FindControl(key)->controlId)->geometry(); };
    // The two edits share a left edge and the height stands below the width, as the page's dialog
    // places them.
    EXPECT_EQ(placeOf("scale.WidthPercent").x(), placeOf("scale.HeightPercent").x());
    EXPECT_GT(placeOf("scale.HeightPercent").y(), placeOf("scale.WidthPercent").bottom());

    // The stitches of a satin column and a fill: the factors of fill-stitched columns have nothing to act on.
    EXPECT_GT(page->GetIntValue("scale.ColumnStitchCount"), 0);
    EXPECT_GT(page->GetIntValue("scale.FillStitchCount"), 0);
    EXPECT_EQ(page->GetIntValue("scale.ColumnFillStitchCount"), 0);
    // Reads the state of an edit by its key. Factors for stitches that the selection does not have
    // are expected to be greyed.
    auto enabled = [page](const char* key) { return page->Window(page->FindControl(key)->controlId)->isEnabled(); };
    EXPECT_TRUE(enabled("scale.ColumnDensity"));
    EXPECT_TRUE(enabled("scale.WalkStitchLength"));
    EXPECT_TRUE(enabled("scale.FillDensity"));
    EXPECT_FALSE(enabled("scale.ColumnFillDensity"));
    EXPECT_FALSE(enabled("scale.ColumnFillStitchLength"));

    // Size and density before the resize are the base for all the factors checked below.
    CRect2D before;
    ASSERT_TRUE(Doc().GetSelectionRect(before));
    const double density = First<COutlineGroup>()->Style().Params.MainFill.Density;
    // A factor alone changes nothing yet; it acts on the next resize.
    int steps = Doc().GetUndoCount();
    // Half the density is asked for, but the sheet stores nothing yet: neither the undo count nor
    // the fill's density may move.
    TypeInto(*sheet, CStatusTreeProp::kTreePath, "scale.FillDensity", "50");
    QTest::mouseClick(sheet->ApplyButton(), Qt::LeftButton);
    EXPECT_EQ(Doc().GetUndoCount(), steps);
    EXPECT_DOUBLE_EQ(First<COutlineGroup>()->Style().Params.MainFill.Density, density);

    // Only the width is entered, and the height has to grow by the same factor. A selection 400
    // wide becomes 600.
    TypeInto(*sheet, CStatusTreeProp::kTreePath, "scale.WidthPercent", "150");
    QTest::mouseClick(sheet->ApplyButton(), Qt::LeftButton);
    EXPECT_EQ(Doc().GetUndoCount(), steps + 1) << "the resize and the factors are one undo step";
    CRect2D after;
    ASSERT_TRUE(Doc().GetSelectionRect(after));
    EXPECT_NEAR(after.Width(), before.Width() * 1.5, 1.0);
    // Top minus bottom is the height, as y grows upwards in the design.
    EXPECT_NEAR(after.top - after.bottom, (before.top - before.bottom) * 1.5, 1.0) << "proportional";
    // The stored number is the distance between rows, so a factor of 50 % divides it by 0.5: a
    // spacing of 4 becomes 8.
    EXPECT_DOUBLE_EQ(First<COutlineGroup>()->Style().Params.MainFill.Density, density * 2.0)
        << "half the fill density: twice the row spacing";
    // The stitches shown are those of the new parameters: sewing the fill again changes nothing.
    COutlineGroup* resized = First<COutlineGroup>();
    // Compared with a second run of the stitching. A difference would mean that the resize left
    // stitches made from the old parameters.
    const int resizedStitches = resized->GetStitchCount();
    resized->CalcWireframeAt({}, 4);
    resized->GenerateStitches(1);
    EXPECT_EQ(resized->GetStitchCount(), resizedStitches);
    // Renewed after Apply, so that the percentages and sizes are read from the current page.
    page = sheet->ActivePage();
    EXPECT_DOUBLE_EQ(page->GetDoubleValue("scale.WidthPercent"), 100.0) << "the new size is the new 100 %";
    EXPECT_NEAR(page->GetDoubleValue("scale.SelectionWidth"), after.Width(), 0.01);
    Screenshot(*app.MainFrame(), "sheet-scale-applied.png");

    // The objects are selected again after Undo, because the size is measured on the selection.
    Command(CommandId::EditUndo)->trigger();
    Command(CommandId::EditSelectAll)->trigger();
    CRect2D undone;
    ASSERT_TRUE(Doc().GetSelectionRect(undone));
    EXPECT_NEAR(undone.Width(), before.Width(), 0.01);
    EXPECT_DOUBLE_EQ(First<COutlineGroup>()->Style().Params.MainFill.Density, density);
}

// Two objects that disagree on a setting, or of which only one has it, are shown on the same
// pages. It also turns on custom density, edits its curve and enters a value out of range, with
// Auto-Apply storing each change.
TEST_F(TopStitchingProgram, AColumnAndAFillShowTheirDifferencesAsMixedAndAnOutOfRangeEntryIsClamped)
{
    DigitizeColumn();
    DigitizeFill();
    // New columns and fills both take the short stitch scale from the design's style, so the column is given
    // one of its own for the two to differ.
    First<CColumn>()->m_stitchParam.m_shortStitch.m_nShortStitchScale = 160;
    Command(CommandId::EditSelectAll)->trigger();
    CObjectPropertiesDlg* sheet = OpenSheet();
    ASSERT_NE(sheet, nullptr);
    // From here on each finished edit is an undo step at once, which the counts below rely on.
    sheet->SetAutoApply(true);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(sheet));
    const std::vector<std::string> listed = sheet->ListedPaths();
    for (const char* path : {CEffectsTreeProp::kTreePath, CFilterTreeProp::kTreePath})
        ASSERT_NE(std::find(listed.begin(), listed.end(), path), listed.end()) << path;

    // The short stitch width differs between a column and a fill: its edit is empty but open for a value both
    // take. The winding of automatic processing belongs to fills alone, so its row folds away.
    ASSERT_TRUE(sheet->SelectPageByName("Advanced"));
    CDynTreePageBase* page = sheet->ActivePage();
    const auto* scale = page->FindControl("advanced.ShortStitchScale");
    ASSERT_NE(scale, nullptr);
    auto* scaleEdit = qobject_cast<QLineEdit*>(page->Window(scale->controlId));
    EXPECT_EQ(scaleEdit->text(), "") << "mixed";
    EXPECT_TRUE(scaleEdit->isEnabled());
    const auto* winding = page->FindControl("advanced.Winding");
    ASSERT_NE(winding, nullptr);
    // A setting that only some of the selected objects supply is collapsed, so its control must be
    // hidden too and not merely greyed.
    EXPECT_TRUE(winding->flags & CDynamicControls::kCollapsed) << "only the fill supplies the winding";
    EXPECT_FALSE(page->Window(winding->controlId)->isVisible());
    Screenshot(*sheet, "sheet-advanced-mixed.png");

    // The effects page lists the enumerations by name, and the curve folds away while custom density is off.
    ASSERT_TRUE(sheet->SelectPageByName("Effects"));
    page = sheet->ActivePage();
    const auto* distortion = page->FindControl("effects.DistortionEffect");
    ASSERT_NE(distortion, nullptr);
    EXPECT_EQ(qobject_cast<QComboBox*>(page->Window(distortion->controlId))->currentText(), "None");
    EXPECT_TRUE(page->FindControl(CEffectsTreeProp::kCurveKey)->flags & CDynamicControls::kCollapsed);

    // Turning custom density on shows its curve, which the user then reshapes with the mouse.
    const auto* density = page->FindControl("effects.CustomDensity");
    ASSERT_NE(density, nullptr);
    // The check box is found through its label's window, as with the page's buttons.
    QTest::mouseClick(page->Window(density->labelId), Qt::LeftButton);
    // The click has stored a value, so the page is fetched again before its curve is looked for.
    page = sheet->ActivePage();
    ASSERT_EQ(page->TreePath(), CEffectsTreeProp::kTreePath);
    EXPECT_NE(First<CColumn>()->Style().GetEffectsParams()->CustDens->CustomDensity, 0);
    // The path was compared just above, which is what makes this cast to the effects page valid.
    auto* curve = static_cast<CEffectsTreeProp*>(page)->CurveView();
    ASSERT_NE(curve, nullptr);
    EXPECT_FALSE(page->FindControl(CEffectsTreeProp::kCurveKey)->flags & CDynamicControls::kCollapsed);
    EXPECT_TRUE(curve->isVisible());
    ASSERT_FALSE(curve->ControlPoints().empty());
    const int steps = Doc().GetUndoCount();
    // A click on the curve changes its points. It counts as a complete edit, so Auto-Apply stores
    // it as one step.
    QTest::mouseClick(curve, Qt::RightButton, {}, QPoint(60, 30));
    EXPECT_EQ(Doc().GetUndoCount(), steps + 1) << "a curve edit is applied like any other";
    const auto& nodes = First<CColumn>()->Style().GetEffectsParams()->CustDens->Curve->Data().nodes;
    // The view and the stored curve have to hold the same number of points after the edit.
    EXPECT_EQ(nodes.size(), curve->ControlPoints().size());
    EXPECT_EQ(First<CColumn>()->Style().GetEffectsParams()->CustDens->CustomDensityType, CSGCustDensParams::kCustom)
        << "a drawn curve is a custom profile";
    Screenshot(*sheet, "sheet-effects.png");

    // Cleared so that the last message can only come from the entry below.
    prompts.messages.clear();
    const int before = Doc().GetUndoCount();
    // 500 is above the upper limit of 400. The user gets a message, and 400 is stored in both
    // objects, which also ends the difference made by the column's own 160.
    TypeInto(*sheet, CFilterTreeProp::kTreePath, "advanced.ShortStitchScale", "500");
    ASSERT_FALSE(prompts.messages.empty());
    EXPECT_NE(prompts.messages.back().find("Data Validation Error"), std::string::npos) << prompts.messages.back();
    EXPECT_EQ(Doc().GetUndoCount(), before + 1) << "Auto-Apply stores the clamped value at once, as one step";
    EXPECT_DOUBLE_EQ(First<CColumn>()->Style().Params.MainFill.ShortStitchScale, 400.0);
    EXPECT_DOUBLE_EQ(First<COutlineGroup>()->Style().Params.MainFill.ShortStitchScale, 400.0);
    sheet->SetAutoApply(false);
}

/// The modal window that a click opened, once it shows.
CObjectPropertiesDlg* OpenEditor()
{
    // The editor has the same class as the properties sheet it was opened from, so the class alone
    // does not tell them apart. The result is null when no modal window is open or when it is not
    // a style editor.
    auto* editor = dynamic_cast<CObjectPropertiesDlg*>(QApplication::activeModalWidget());
    return editor && editor->IsStyleEditor() ? editor : nullptr;
}

// The editor works on a style record of its own. Rejecting it leaves the page unmodified,
// accepting it makes the page modified, and the column changes only when the sheet is applied.
TEST_F(TopStitchingProgram, TheUnderlayBandsAreEditedInTheirOwnEditorAndTakenBackOnApplyAsOneUndoStep)
{
    DigitizeColumn();
    Command(CommandId::EditSelectAll)->trigger();
    CObjectPropertiesDlg* sheet = OpenSheetToApply();
    ASSERT_NE(sheet, nullptr);
    ASSERT_TRUE(sheet->SelectPageByName("Underlay"));
    CDynTreePageBase* page = sheet->ActivePage();
    ASSERT_EQ(page->TreePath(), CUnderlayTreeProp::kTreePath);
    ASSERT_NE(page->FindControl(CUnderlayTreeProp::kAutoUnderlayKey), nullptr);
    auto* automatic
        = qobject_cast<QCheckBox*>(page->Window(page->FindControl(CUnderlayTreeProp::kAutoUnderlayKey)->labelId));
    ASSERT_NE(automatic, nullptr);
    // Holds page by reference, so it follows the new page assigned after Apply and looks the
    // button up on each call.
    const auto editButton = [&page] {
        return qobject_cast<QPushButton*>(
            page->Window(page->FindControl(CUnderlayTreeProp::kAutoUnderlayEditKey)->labelId));
    };
    // The default may already be on. Turning it off first gives a known start and lets the test
    // see the button hidden, then shown.
    if (automatic->isChecked()) {
        QTest::mouseClick(automatic, Qt::LeftButton);
        QTest::mouseClick(sheet->ApplyButton(), Qt::LeftButton);
    }
    EXPECT_FALSE(editButton()->isVisible()) << "without automatic underlay there are no bands to edit";
    QTest::mouseClick(automatic, Qt::LeftButton);
    QTest::mouseClick(sheet->ApplyButton(), Qt::LeftButton);
    ASSERT_NE(First<CColumn>()->Style().Params.AutoUnderlay, 0);
    page = sheet->ActivePage();
    ASSERT_TRUE(editButton()->isVisible());

    // A copy, not a reference: it has to keep the old values while the column changes.
    const CSGStitchParams before = First<CColumn>()->Style().Params;
    const int steps = Doc().GetUndoCount();
    // Cancel hands nothing back.
    QTimer::singleShot(0, [] {
        // The timer was set before the click and runs inside the editor's event loop; the click
        // returns only after this reject.
        if (CObjectPropertiesDlg* editor = OpenEditor())
            editor->reject();
    });
    QTest::mouseClick(editButton(), Qt::LeftButton);
    // A cancelled editor leaves nothing to apply, and the page does not count as changed.
    EXPECT_FALSE(sheet->ApplyButton()->isEnabled());
    EXPECT_FALSE(page->IsModified());

    // Both variables live outside the timer's function because they are compared after the editor
    // has closed.
    double returnedBound = 0.0;
    std::vector<std::string> editorPages;
    QTimer::singleShot(0, [&, this] {
        CObjectPropertiesDlg* editor = OpenEditor();
        // Without an editor the function stops here, and the list of pages stays empty and fails
        // the check after the click.
        if (!editor)
            return;
        editorPages = editor->ListedPaths();
        // The entry "underlay.auto.Range1b" edits this bound. It is raised by 1 mm from its own
        // value, so the new one differs whatever the default is.
        const double bound = editor->StyleRecord().Params.WidthVal[2];
        TypeInto(*editor, CUnderlayTreeProp::kTreePath, "underlay.auto.Range1b", QString::number(bound / 10.0 + 1.0));
        Choose(*editor, CUnderlayTreeProp::kTreePath, "underlay.auto0.primary.Type", "ZigZag");
        // Read back from the editor's record, so the later checks compare the column with what the
        // editor really held and not with the typed text.
        returnedBound = editor->StyleRecord().Params.WidthVal[2];
        Screenshot(*editor, "underlay-style-editor.png");
        editor->accept();
    });
    QTest::mouseClick(editButton(), Qt::LeftButton);
    // The editor lists just the underlay page, although the sheet it came from lists more.
    EXPECT_EQ(editorPages, (std::vector<std::string>{CUnderlayTreeProp::kTreePath}));
    EXPECT_NE(returnedBound, before.WidthVal[2]);
    EXPECT_TRUE(page->IsModified());
    EXPECT_EQ(Doc().GetUndoCount(), steps) << "the bands wait for Apply Now like any change";
    ASSERT_TRUE(sheet->ApplyButton()->isEnabled());
    QTest::mouseClick(sheet->ApplyButton(), Qt::LeftButton);
    EXPECT_EQ(Doc().GetUndoCount(), steps + 1);
    // Refers into the column's style and is used up before the Undo below.
    const CSGStitchParams& after = First<CColumn>()->Style().Params;
    EXPECT_DOUBLE_EQ(after.WidthVal[2], returnedBound);
    EXPECT_EQ(after.AutoPrimaryUnderlays[0].Type, CSGUnderlayParams::kZigZag);
    EXPECT_NE(after.AutoUnderlay, 0) << "the column keeps choosing its underlay by width";

    // The bound and the type came in as one step, so one Undo returns both to the saved copy.
    Command(CommandId::EditUndo)->trigger();
    EXPECT_DOUBLE_EQ(First<CColumn>()->Style().Params.WidthVal[2], before.WidthVal[2]);
    EXPECT_EQ(First<CColumn>()->Style().Params.AutoPrimaryUnderlays[0].Type, before.AutoPrimaryUnderlays[0].Type);
}

// Follows the course of the underlay bands, with one more result: storing the settings also
// chooses the stitch type again from the object's width.
TEST_F(TopStitchingProgram, TheFillsByWidthAreEditedInTheirOwnEditorAndChosenByEachObjectsWidthOnApply)
{
    DigitizeColumn();
    Command(CommandId::EditSelectAll)->trigger();
    CObjectPropertiesDlg* sheet = OpenSheetToApply();
    ASSERT_NE(sheet, nullptr);
    ASSERT_TRUE(sheet->SelectPageByName(CFillTreeProp::kTreePath));
    CDynTreePageBase* page = sheet->ActivePage();
    ASSERT_EQ(page->TreePath(), CFillTreeProp::kTreePath);
    // Finds a check box or button by its key and gives null when the page has no such record. It
    // holds page by reference, so it works on after page is renewed.
    const auto control = [&page](const char* key) {
        const CDynamicControls::Record* record = page->FindControl(key);
        return record ? page->Window(record->labelId) : nullptr;
    };
    auto* automatic = qobject_cast<QCheckBox*>(control(CFillTreeProp::kAutoStitchTypeKey));
    ASSERT_NE(automatic, nullptr);
    if (automatic->isChecked()) {
        QTest::mouseClick(automatic, Qt::LeftButton);
        QTest::mouseClick(sheet->ApplyButton(), Qt::LeftButton);
    }
    ASSERT_EQ(First<CColumn>()->Style().Params.AutoStitchType, 0);
    ASSERT_NE(control(CFillTreeProp::kAutoStitchTypeEditKey), nullptr);
    EXPECT_FALSE(control(CFillTreeProp::kAutoStitchTypeEditKey)->isVisible())
        << "without the choice by width there is nothing to edit";
    QTest::mouseClick(automatic, Qt::LeftButton);
    QTest::mouseClick(sheet->ApplyButton(), Qt::LeftButton);
    ASSERT_NE(First<CColumn>()->Style().Params.AutoStitchType, 0);
    page = sheet->ActivePage();
    auto* editButton = qobject_cast<QPushButton*>(control(CFillTreeProp::kAutoStitchTypeEditKey));
    ASSERT_NE(editButton, nullptr);
    ASSERT_TRUE(editButton->isVisible());

    const CSGStitchParams before = First<CColumn>()->Style().Params;
    // The wide settings must not be zigzag already, or finding zigzag later would prove nothing.
    ASSERT_NE(before.AutoFill2.StitchType, CSGFillParams::kZigZag);
    const int steps = Doc().GetUndoCount();
    QTimer::singleShot(0, [] {
        if (CObjectPropertiesDlg* editor = OpenEditor())
            editor->reject();
    });
    QTest::mouseClick(editButton, Qt::LeftButton);
    EXPECT_FALSE(sheet->ApplyButton()->isEnabled()) << "Cancel hands nothing back";
    EXPECT_FALSE(page->IsModified());

    std::vector<std::string> editorPages;
    // Starts as false, so the check fails as well if the editor never opens or the edit is not
    // found.
    bool narrowStartReadOnly = false;
    double returnedThreshold = 0.0;
    QTimer::singleShot(0, [&, this] {
        CObjectPropertiesDlg* editor = OpenEditor();
        if (!editor)
            return;
        editorPages = editor->ListedPaths();
        ASSERT_TRUE(editor->SelectPageByName(CFillTreeProp::kTreePath));
        CDynTreePageBase* editorPage = editor->ActivePage();
        EXPECT_EQ(editorPage->FindControl("fill.Density"), nullptr) << "the editor shows no fill of the objects";
        const CDynamicControls::Record* start = editorPage->FindControl(CFillTreeProp::kNarrowStartKey);
        ASSERT_NE(start, nullptr);
        auto* startEdit = qobject_cast<QLineEdit*>(editorPage->Window(start->controlId));
        narrowStartReadOnly = startEdit && startEdit->isReadOnly();
        // Every width from a tenth of a millimetre up is wide: the column takes the wide settings.
        TypeInto(*editor, CFillTreeProp::kTreePath, CFillTreeProp::kThresholdKey, "0.1");
        Choose(*editor, CFillTreeProp::kTreePath, "fill.auto2.StitchType", "ZigZag");
        // The threshold is kept in internal units, so 0.1 mm is stored as 1.
        returnedThreshold = editor->StyleRecord().Params.AutoStitchTypeThreshold;
        Screenshot(*editor, "fill-style-editor.png");
        editor->accept();
    });
    QTest::mouseClick(editButton, Qt::LeftButton);
    EXPECT_EQ(editorPages, (std::vector<std::string>{CFillTreeProp::kTreePath}));
    EXPECT_TRUE(narrowStartReadOnly) << "the narrow range starts at nothing";
    EXPECT_NE(returnedThreshold, before.AutoStitchTypeThreshold);
    EXPECT_TRUE(page->IsModified());
    // Accepting the editor only marks the page as changed; the document's history does not move
    // before Apply.
    EXPECT_EQ(Doc().GetUndoCount(), steps) << "the settings wait for Apply Now like any change";
    ASSERT_TRUE(sheet->ApplyButton()->isEnabled());
    QTest::mouseClick(sheet->ApplyButton(), Qt::LeftButton);
    EXPECT_EQ(Doc().GetUndoCount(), steps + 1);
    const CSGStitchParams& after = First<CColumn>()->Style().Params;
    EXPECT_DOUBLE_EQ(after.AutoStitchTypeThreshold, returnedThreshold);
    EXPECT_EQ(after.AutoFill2.StitchType, CSGFillParams::kZigZag);
    // The main fill is the one in use. A column drawn many units wide is above a threshold of 1,
    // so it takes the type of the wide settings.
    EXPECT_EQ(after.MainFill.StitchType, CSGFillParams::kZigZag) << "the column is wider than the threshold";
    EXPECT_NE(after.AutoStitchType, 0) << "the column keeps choosing its stitch type by width";
    Screenshot(*sheet, "fill-style-returned.png");

    Command(CommandId::EditUndo)->trigger();
    // Three values have to return, among them the main fill's type, which nobody typed but which
    // followed from the threshold.
    const CSGStitchParams& undone = First<CColumn>()->Style().Params;
    EXPECT_DOUBLE_EQ(undone.AutoStitchTypeThreshold, before.AutoStitchTypeThreshold);
    EXPECT_EQ(undone.AutoFill2.StitchType, before.AutoFill2.StitchType);
    EXPECT_EQ(undone.MainFill.StitchType, before.MainFill.StitchType);
}

// With an empty selection the sheet edits the project's defaults instead of objects. The editor
// and Apply work the same way, and the result is read from the default style that new objects
// start from.
TEST_F(TopStitchingProgram, WithNothingSelectedTheFillsByWidthOfTheDefaultsAreEditedInTheStyleEditor)
{
    Doc().Selection().clear();
    CObjectPropertiesDlg* opened = OpenSheetToApply();
    ASSERT_NE(opened, nullptr);
    CObjectPropertiesDlg& sheet = *opened;
    ASSERT_TRUE(sheet.IsProjectLevel());
    // The keys stand in the same order as the filter's entries, so the position of "Fill" among
    // them is also the index to choose.
    const std::vector<std::string>& keys = sheet.FilterKeys();
    const auto fill = std::find(keys.begin(), keys.end(), "Fill");
    ASSERT_NE(fill, keys.end());
    emit sheet.GroupFilter()->activated(static_cast<int>(fill - keys.begin()));
    ASSERT_TRUE(sheet.SelectPageByName(CFillTreeProp::kTreePath));
    CDynTreePageBase* page = sheet.ActivePage();
    const auto control = [&page](const char* key) {
        const CDynamicControls::Record* record = page->FindControl(key);
        return record ? page->Window(record->labelId) : nullptr;
    };
    auto* automatic = qobject_cast<QCheckBox*>(control(CFillTreeProp::kAutoStitchTypeKey));
    ASSERT_NE(automatic, nullptr);
    // Only needs the switch to be on, so it clicks just when it is off. The edit button has to
    // appear at once, without an Apply in between.
    if (!automatic->isChecked())
        QTest::mouseClick(automatic, Qt::LeftButton);
    auto* editButton = qobject_cast<QPushButton*>(control(CFillTreeProp::kAutoStitchTypeEditKey));
    ASSERT_NE(editButton, nullptr);
    ASSERT_TRUE(editButton->isVisible());

    const int steps = Doc().GetUndoCount();
    // Set before the click, as the editor holds that call until it is accepted here.
    QTimer::singleShot(0, [&, this] {
        if (CObjectPropertiesDlg* editor = OpenEditor()) {
            // The editor takes the activation once it has shown.
            QTest::qWait(50);
            TypeInto(*editor, CFillTreeProp::kTreePath, CFillTreeProp::kThresholdKey, "4.5");
            Choose(*editor, CFillTreeProp::kTreePath, "fill.auto2.StitchType", "ZigZag");
            editor->accept();
        }
    });
    QTest::mouseClick(editButton, Qt::LeftButton);
    // Accepting the editor has not touched the defaults yet; they change with the Apply below.
    EXPECT_EQ(Doc().GetUndoCount(), steps);
    ASSERT_TRUE(sheet.ApplyButton()->isEnabled());
    QTest::mouseClick(sheet.ApplyButton(), Qt::LeftButton);
    EXPECT_EQ(Doc().GetUndoCount(), steps + 1) << "the defaults take the returned settings as one undo step";
    CPropManager shown;
    // Works on a copy of the default style and fills a property list from it for the "Fill" group,
    // so the values can be read by the same keys as on the page.
    CStyleDefaults style = Doc().GetPrjDefaults().DefaultStyle;
    DefineStyleGroupProperties(style, "Fill", shown);
    EXPECT_EQ(shown.GetInt("fill.auto2.StitchType"), CSGFillParams::kZigZag) << "new fills take the wide settings";
    // 4.5 mm typed in the editor is 45 internal units of 0.1 mm.
    EXPECT_DOUBLE_EQ(shown.GetDouble(CFillTreeProp::kThresholdKey), 45.0) << "parted at the width typed in mm";
}

TEST_F(TopStitchingProgram, TheUnderlayPopupShowsTheColumnsUnderlayInTwoBoxes)
{
    DigitizeColumn();
    CColumn* column = First<CColumn>();
    ASSERT_NE(column, nullptr);
    // Selected directly, with an update afterwards so that the context bar learns of it and shows
    // its underlay button.
    Doc().Selection() = {column};
    Doc().UpdateViews(nullptr, HintSelectionChanged);
    QTest::qWait(20);
    CDynamicMainBar* bar = app.MainFrame()->ContextBar();
    QWidget* opener = bar->Window(bar->FindControl(CDynamicMainBar::kUnderlayOpener)->controlId);
    ASSERT_TRUE(opener->isVisible());
    // Calls the bar's handler for the button directly, with the button as the widget that was
    // clicked.
    bar->OnControlClicked(CDynamicMainBar::kUnderlayOpener, opener);
    QTest::qWait(20);
    // The bar keeps hold of the popup it opened; the cast gives null if there is none or if it is
    // of another kind.
    auto* popup = qobject_cast<CDynamicUnderlayPopup*>(bar->m_openPopup.data());
    ASSERT_NE(popup, nullptr);
    for (const char* key : {"underlay.primary.Type", "underlay.secondary.Type"}) {
        QWidget* type = popup->Window(popup->FindControl(key)->controlId);
        EXPECT_TRUE(type->isVisible()) << key;
    }
    // The arranged size counts all rows, the popup's height only those in use. Less than half of
    // it shows that folded rows leave no empty space.
    EXPECT_LT(popup->height(), popup->ArrangedSize().height() / 2)
        << "the rows a column without underlay does not supply fold away and take no room";
    Screenshot(*popup, "underlay-popup-column.png");
    popup->close();
}

} // namespace
} // namespace corvantia
