/*
 * Operates the object properties sheet by keyboard, mouse and signals, then compares the objects,
 * the undo count and what the sheet shows. Small fixtures build a document with one design, select
 * its objects and hand the document to the sheet with SetSelection, which has to be called again
 * after the selection or an object was changed from outside. Edits reach the objects at once with
 * auto apply on, otherwise when Apply Now is clicked. Lengths are typed in millimetres and stored
 * as ten times that, so "3.0" stands for 30.0. Each test that opens the sheet creates a TestHome
 * first.
 */
#include "app/panels/ObjectPropertiesDlg.h"

#include "app/AppTesting.h"
#include "app/dialogs/SaveDefaultsDlg.h"
#include "app/panels/ColorPickerButton.h"
#include "app/panels/FunctionPages.h"
#include "app/panels/OutlinePages.h"
#include "app/panels/PropertyHelp.h"
#include "app/panels/RunTreePages.h"
#include "document/DocumentClasses.h"
#include "document/Oru4Doc.h"
#include "objects/core/design/Design.h"
#include "objects/functions/Borer.h"
#include "objects/functions/MarkerFunctions.h"
#include "objects/runs/Walk.h"
#include "objects/vectors/VectorLine.h"
#include "platform/host/Host.h"
#include "platform/host/Prompts.h"
#include "platform/settings/SettingsProfile.h"
#include "properties/store/PropManagerBase.h"
#include "stitches/points/PointKinds.h"
#include "styles/DecorativeParams.h"
#include "styles/PrjDefaults.h"
#include "styles/StyleDefaults.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <numbers>

namespace corvantia::testing {
namespace {

/// A document with one design holding one selected walk of 3 mm stitches.
struct WalkDocument {
    WalkDocument() : document(&prompts)
    {
        TestApplication();
        RegisterDocumentClasses();
        auto design = std::make_unique<CDesign>(0);
        auto walk = std::make_unique<CWalk>();
        walk->m_mainPoints.Append(CPoint2D(0, 0), PointKind::Corner);
        // The line is 600 units long, so 20 stitches of 30 units fit on it, and 10 once the length
        // is 60.
        walk->m_mainPoints.Append(CPoint2D(600, 0), PointKind::Corner);
        walk->SetStitchLength(30.0);
        // The wireframe is calculated from the points first, then the stitches are generated, and
        // both happen before the design goes into the document.
        walk->CalcWireframeAt({}, 4);
        walk->GenerateStitches(1);
        design->AddChild(std::move(walk));
        document.InsertDesign(false, std::move(design));
        Select();
    }
    // Replaces the selection with the walk as the design holds it now. Tests call it again after
    // changes instead of keeping an old pointer.
    void Select() { document.Selection() = {Walk()}; }
    // Needs a design with at least one child. The result is null if the first child is not a walk.
    CWalk* Walk() const { return dynamic_cast<CWalk*>(document.GetDesign(0)->Children().front().get()); }

    // Declared before the document, which is given its address: it exists first and is destroyed
    // last.
    RecordingPrompts prompts;
    COru4Doc document;
};

// Null when the walk's page is not listed. Once the page is there, the key is taken for granted
// and its record is used without a test.
QLineEdit* LengthEdit(CObjectPropertiesDlg& sheet)
{
    CDynTreePageBase* page = sheet.ListedPage(CWalkTreeProp::kTreePath);
    if (!page)
        return nullptr;
    return qobject_cast<QLineEdit*>(page->Window(page->FindControl("walk.StLength")->controlId));
}

// Enters a value as a user would. Selecting the old text makes the keys replace it, and Tab takes
// the focus away, which is when a QLineEdit reports that editing has finished. The text is in the
// unit shown, so "6" becomes a stitch length of 60.0.
void Type(QLineEdit* edit, const char* text)
{
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, text);
    QTest::keyClick(edit, Qt::Key_Tab);
}

TEST(ObjectProperties, AChangedStitchLengthWaitsForApplyNowAndIsOneUndoStep)
{
    TestHome home;
    WalkDocument fixture;
    CObjectPropertiesDlg sheet;
    sheet.SetAutoApply(false);
    sheet.show();
    sheet.SetSelection(&fixture.document);
    QLineEdit* edit = LengthEdit(sheet);
    // The layout and the keyboard focus are relied on below, so the window has to be on screen
    // first.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&sheet));
    EXPECT_EQ(edit->text(), "3.0");
    // The decorative and sequin boxes of a plain walk fold away and leave no gap.
    CDynTreePageBase* page = sheet.ListedPage(CWalkTreeProp::kTreePath);
    const QWidget* type = page->Window(page->FindControl("walk.Type")->controlId);
    // The length field must begin less than two field heights below the type field. A folded box
    // that still took up room would push it further down.
    EXPECT_LT(edit->geometry().top() - type->geometry().bottom(), 2 * type->height());

    // Both counts are taken just before the edit, so the checks depend on the change alone and not
    // on the steps the fixture left behind.
    const std::size_t before = fixture.Walk()->Stitches().size();
    const int undoSteps = fixture.document.GetUndoCount();
    Type(edit, "6");
    EXPECT_EQ(fixture.Walk()->GetStitchLength(), 30.0) << "nothing reaches the walk before Apply Now";
    ASSERT_TRUE(sheet.ApplyButton()->isEnabled());
    QTest::mouseClick(sheet.ApplyButton(), Qt::LeftButton);
    EXPECT_EQ(fixture.Walk()->GetStitchLength(), 60.0);
    // Doubling the stitch length on the same line must leave fewer stitches, which shows that the
    // walk was stitched again and not merely given a new number.
    EXPECT_LT(fixture.Walk()->Stitches().size(), before);
    EXPECT_EQ(fixture.document.GetUndoCount(), undoSteps + 1);
    EXPECT_EQ(edit->text(), "6.0");

    fixture.document.Undo();
    EXPECT_EQ(fixture.Walk()->GetStitchLength(), 30.0);
    fixture.document.Redo();
    EXPECT_EQ(fixture.Walk()->GetStitchLength(), 60.0);
    QImage shot = sheet.grab().toImage();
    shot.save("/tmp/panels-sheet.png");
}

TEST(ObjectProperties, ChoosingAGroupInTheFilterAppliesPendingChangesFirstAndBecomesTheDocumentsGroup)
{
    TestHome home;
    WalkDocument fixture;
    CObjectPropertiesDlg sheet;
    sheet.SetAutoApply(false);
    sheet.show();
    sheet.SetSelection(&fixture.document);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&sheet));
    QComboBox* filter = sheet.GroupFilter();
    ASSERT_FALSE(sheet.FilterKeys().empty());
    EXPECT_EQ(filter->count(), static_cast<int>(sheet.FilterKeys().size()));
    EXPECT_EQ(filter->currentIndex(), 0) << "without a group of the document the first entry is chosen";
    EXPECT_EQ(fixture.document.GetCurrentGroup(), "");

    // One step is expected in the end, for the stitch length. Choosing another group adds none of
    // its own.
    const int steps = fixture.document.GetUndoCount();
    Type(LengthEdit(sheet), "6");
    const int last = filter->count() - 1;
    // Copied as a string, so it stays valid whatever the choice does to the list of keys.
    const std::string group = sheet.FilterKeys()[last];
    // Emitting the signal does not move the combo box. The check of its current index further down
    // therefore shows that the sheet moved it.
    emit filter->activated(last);
    EXPECT_EQ(fixture.Walk()->GetStitchLength(), 60.0) << "the pending change is applied first";
    EXPECT_EQ(fixture.document.GetUndoCount(), steps + 1);
    EXPECT_EQ(fixture.document.GetCurrentGroup(), group);
    EXPECT_EQ(filter->currentIndex(), last);

    // Another selection of the same kind shows the document's group again.
    sheet.SetSelection(&fixture.document);
    EXPECT_EQ(filter->currentIndex(), last);
}

TEST(ObjectProperties, WithAutoApplyAChangeReachesTheObjectAtOnceAndOutOfRangeIsClamped)
{
    TestHome home;
    WalkDocument fixture;
    // The validation message goes to the current prompts, so the fixture's recorder is installed
    // here. It is taken out again at the end, before the fixture is destroyed.
    SetCurrentPrompts(&fixture.prompts);
    CObjectPropertiesDlg sheet;
    sheet.SetAutoApply(true);
    sheet.show();
    sheet.SetSelection(&fixture.document);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&sheet));
    Type(LengthEdit(sheet), "4");
    EXPECT_EQ(fixture.Walk()->GetStitchLength(), 40.0);

    fixture.Select();
    sheet.SetSelection(&fixture.document);
    // 500 mm would be stored as 5000.0. The walk gets 1000.0 instead, which is 100 mm, and a
    // message is recorded.
    Type(LengthEdit(sheet), "500");
    EXPECT_EQ(fixture.Walk()->GetStitchLength(), 1000.0) << "clamped to the upper limit";
    // Asserted, because taking the last message of an empty list would be undefined.
    ASSERT_FALSE(fixture.prompts.Messages().empty());
    EXPECT_NE(
        fixture.prompts.Messages().back().text.find("Data Validation Error on \"Stitch Length:\""), std::string::npos);
    SetCurrentPrompts(nullptr);
}

TEST(ObjectProperties, ASequinWalkShowsItsSequinColourWithNoColourAsTheDefaultEntry)
{
    TestHome home;
    WalkDocument fixture;
    // The kind of walk is set on the walk and in its style's stitch line, and both are done before
    // the sheet sees the selection. The change back to a plain walk below sets the same two.
    fixture.Walk()->SetWalkType(WalkTypeCode::kSequin);
    fixture.Walk()->Style().Params.StitchLine.Type = CSGStitchLineParams::kWalkSequin;
    fixture.Walk()->Style().GetWalkSequinParams()->m_nSequinColor = 0x0000FF;
    CObjectPropertiesDlg sheet;
    sheet.show();
    sheet.SetSelection(&fixture.document);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&sheet));
    ASSERT_TRUE(sheet.SelectPageByName("Walk"));
    CDynTreePageBase* page = sheet.ActivePage();
    const auto* colour = page->FindControl("walk.sequin.SequinColor");
    ASSERT_NE(colour, nullptr);
    auto* button = dynamic_cast<CColorPickerButton*>(page->Window(colour->controlId));
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->isVisible());
    EXPECT_STREQ(button->DefaultText(), "No Color");
    EXPECT_EQ(page->GetIntValue("walk.sequin.SequinColor"), 0x0000FF);

    // A plain walk has no sequins: the row folds away.
    fixture.Walk()->SetWalkType(WalkTypeCode::kNormal);
    fixture.Walk()->Style().Params.StitchLine.Type = CSGStitchLineParams::kWalkNormal;
    // The walk was changed behind the sheet's back, so the selection is handed over again and the
    // page is fetched anew.
    sheet.SetSelection(&fixture.document);
    ASSERT_TRUE(sheet.SelectPageByName("Walk"));
    page = sheet.ActivePage();
    // The record can still be found on the page. Folding shows in its flags, not in the record
    // being absent.
    EXPECT_TRUE(page->FindControl("walk.sequin.SequinColor")->flags & CDynamicControls::kCollapsed);
}

TEST(ObjectProperties, AWalkListsOnlyThePagesOfItsGroupsAndAnUnknownPageNameShowsTheFirst)
{
    TestHome home;
    WalkDocument fixture;
    CObjectPropertiesDlg sheet;
    sheet.show();
    sheet.SetSelection(&fixture.document);
    const std::vector<std::string> listed = sheet.ListedPaths();
    ASSERT_FALSE(listed.empty());
    EXPECT_EQ(listed.front(), CWalkTreeProp::kTreePath);
    for (const std::string& path : listed)
        EXPECT_EQ(path.find("Top Stitching"), std::string::npos) << "a walk has no satin pages: " << path;

    // An unknown name still counts as success as long as a page is listed, since the first one is
    // shown instead. With an empty list, as after the null selection below, even a real path gives
    // false.
    ASSERT_TRUE(sheet.SelectPageByName("No Such Page"));
    ASSERT_NE(sheet.ActivePage(), nullptr);
    EXPECT_EQ(sheet.ActivePage()->TreePath(), listed.front());

    sheet.SetSelection(nullptr);
    EXPECT_TRUE(sheet.ListedPaths().empty());
    EXPECT_FALSE(sheet.SelectPageByName(CWalkTreeProp::kTreePath));
}

/// A document with one design holding the given objects, all selected.
struct ObjectsDocument {
    // The pointers are moved out of the vector, so the design owns the objects and the test has to
    // reach them through the document.
    explicit ObjectsDocument(std::vector<std::unique_ptr<COutlines>> objects) : document(&prompts)
    {
        TestApplication();
        RegisterDocumentClasses();
        auto design = std::make_unique<CDesign>(0);
        for (auto& object : objects)
            design->AddChild(std::move(object));
        document.InsertDesign(false, std::move(design));
        Select();
    }
    // Selects the design's children in their order. The old entries are cleared first, otherwise a
    // second call would list objects twice.
    void Select()
    {
        document.Selection().clear();
        for (const auto& child : document.GetDesign(0)->Children())
            document.Selection().push_back(child.get());
    }
    // Finds the first child of the given kind, or null if there is none. Tests call it afresh
    // after an undo instead of holding on to the pointer.
    template <class Kind> Kind* First() const
    {
        for (const auto& child : document.GetDesign(0)->Children())
            if (auto* found = dynamic_cast<Kind*>(child.get()))
                return found;
        return nullptr;
    }

    RecordingPrompts prompts;
    COru4Doc document;
};

/// One object alone in a document, shown on a sheet that applies each change at once.
struct SingleObjectSheet {
    // Auto apply is switched on before the selection is handed over, so the sheet never shows the
    // object in the waiting mode.
    explicit SingleObjectSheet(std::unique_ptr<COutlines> object) : fixture(Alone(std::move(object)))
    {
        sheet.SetAutoApply(true);
        sheet.show();
        sheet.SetSelection(&fixture.document);
    }
    // A vector of unique pointers cannot be made from a braced list, which would have to copy
    // them, so the one object is moved in here.
    static std::vector<std::unique_ptr<COutlines>> Alone(std::unique_ptr<COutlines> object)
    {
        std::vector<std::unique_ptr<COutlines>> objects;
        objects.push_back(std::move(object));
        return objects;
    }
    /// The line edit of a key on the page being shown, or null.
    QLineEdit* ActiveEdit(const char* key)
    {
        CDynTreePageBase* page = sheet.ActivePage();
        const CDynamicControls::Record* record = page ? page->FindControl(key) : nullptr;
        return record ? qobject_cast<QLineEdit*>(page->Window(record->controlId)) : nullptr;
    }

    // The order of these two members matters. The sheet is destroyed before the document it shows,
    // and tests unpack the struct by position as fixture and sheet.
    ObjectsDocument fixture;
    CObjectPropertiesDlg sheet;
};

TEST(ObjectProperties, ABorersWidthIsEditedOnItsOwnPageAndStitchedAgain)
{
    TestHome home;
    auto borer = std::make_unique<CBorer>();
    borer->SetCenter(100, 100);
    borer->SetWidth(30);
    borer->GenerateStitches(1);
    SingleObjectSheet shown(std::move(borer));
    auto& [fixture, sheet] = shown;
    // Comparing the whole list shows that no other page is offered for a borer.
    EXPECT_EQ(sheet.ListedPaths(), std::vector<std::string>{CBorerTreeProp::kTreePath});
    QLineEdit* edit = shown.ActiveEdit("function.Borer.Width");
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->text(), "3.0");
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&sheet));
    const int steps = fixture.document.GetUndoCount();
    // The width follows the same scale as lengths: 30 is shown as "3.0", and a typed 5 is stored
    // as 50.
    Type(edit, "5");
    EXPECT_EQ(fixture.First<CBorer>()->GetWidth(), 50);
    EXPECT_EQ(fixture.document.GetUndoCount(), steps + 1);
    fixture.document.Undo();
    EXPECT_EQ(fixture.First<CBorer>()->GetWidth(), 30);
}

TEST(ObjectProperties, AThreadFeedIsEditedOnItsOwnPage)
{
    TestHome home;
    auto feed = std::make_unique<CThreadFeed>();
    feed->SetValue(4);
    SingleObjectSheet shown(std::move(feed));
    auto& [fixture, sheet] = shown;
    EXPECT_EQ(sheet.ListedPaths(), std::vector<std::string>{CThreadFeedTreeProp::kTreePath});
    QLineEdit* edit = shown.ActiveEdit("function.ThreadFeed.Value");
    ASSERT_NE(edit, nullptr);
    // This value is a plain number without the factor of ten: 4 is shown as "4", and a typed 9 is
    // stored as 9.
    EXPECT_EQ(edit->text(), "4");
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&sheet));
    Type(edit, "9");
    EXPECT_EQ(fixture.First<CThreadFeed>()->GetValue(), 9);
    fixture.document.Undo();
    EXPECT_EQ(fixture.First<CThreadFeed>()->GetValue(), 4);
}

// Lays points on a circle of radius 300 around (x, 500), one for each 5 degrees. The loop includes
// the last step, which gives 73 points, the final one back at the start so that the outline
// closes.
std::unique_ptr<CVectorLine> DenseCircle(double x)
{
    auto line = std::make_unique<CVectorLine>();
    constexpr int kSteps = 72;
    for (int i = 0; i <= kSteps; ++i) {
        const double a = 2.0 * std::numbers::pi * i / kSteps;
        line->MainPoints().Append(CPoint2D(x + 300 * std::cos(a), 500 + 300 * std::sin(a)), PointKind::Corner);
    }
    line->CalcWireframeAt({}, 4);
    return line;
}

TEST(ObjectProperties, DraggingTheSmoothingSliderSmoothsBothLinesAndUndoBringsBackTheirLevel)
{
    TestHome home;
    std::vector<std::unique_ptr<COutlines>> objects;
    objects.push_back(DenseCircle(500));
    // The centres are 900 apart and the radii add up to 600, so the two circles do not touch.
    objects.push_back(DenseCircle(1400));
    ObjectsDocument fixture(std::move(objects));
    // Read from the first line alone. It serves for both, because they are built in the same way.
    const int before = fixture.First<CVectorLine>()->m_nCurveSmoothing;
    CObjectPropertiesDlg sheet;
    sheet.SetAutoApply(true);
    sheet.show();
    sheet.SetSelection(&fixture.document);
    ASSERT_TRUE(sheet.SelectPageByName("Vector"));
    CDynTreePageBase* page = sheet.ActivePage();
    ASSERT_EQ(page->TreePath(), CVectorTreeProp::kTreePath);
    auto* slider = qobject_cast<QSlider*>(page->Window(page->FindControl(CVectorTreeProp::kSmoothingKey)->controlId));
    ASSERT_NE(slider, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&sheet));
    sheet.grab().save("/tmp/sheet-vector.png");

    const int steps = fixture.document.GetUndoCount();
    // The target must differ from the starting level, or the drag would change nothing and leave
    // no step to count.
    const int target = before == 90 ? 20 : 90;
    // With the slider held down, setSliderPosition acts like a drag by the mouse and emits
    // sliderMoved. Letting go emits sliderReleased, and that is where the single undo step for
    // both lines is expected.
    slider->setSliderDown(true);
    slider->setSliderPosition(target);
    for (const auto& child : fixture.document.GetDesign(0)->Children())
        EXPECT_EQ(static_cast<CVectorLine*>(child.get())->m_nCurveSmoothing, target) << "both follow the drag";
    EXPECT_EQ(fixture.document.GetUndoCount(), steps) << "nothing is recorded while dragging";
    slider->setSliderDown(false);
    EXPECT_EQ(fixture.document.GetUndoCount(), steps + 1);
    for (const auto& child : fixture.document.GetDesign(0)->Children())
        EXPECT_EQ(static_cast<CVectorLine*>(child.get())->m_nCurveSmoothing, target);
    // One undo has to bring back the level from before the drag, not one that was passed on the
    // way.
    fixture.document.Undo();
    for (const auto& child : fixture.document.GetDesign(0)->Children())
        EXPECT_EQ(static_cast<CVectorLine*>(child.get())->m_nCurveSmoothing, before) << "the level before the drag";
}

// Makes a straight walk of 600 units at the given height, so that several can lie side by side and
// differ in stitch length.
std::unique_ptr<CWalk> WalkOfLength(double length, double y)
{
    auto walk = std::make_unique<CWalk>();
    walk->m_mainPoints.Append(CPoint2D(0, y), PointKind::Corner);
    walk->m_mainPoints.Append(CPoint2D(600, y), PointKind::Corner);
    walk->SetStitchLength(length);
    walk->CalcWireframeAt({}, 4);
    walk->GenerateStitches(1);
    return walk;
}

TEST(ObjectProperties, CopiedPropertiesPasteOntoAnotherSelectionAsOneUndoStepEachTime)
{
    TestHome home;
    std::vector<std::unique_ptr<COutlines>> objects;
    objects.push_back(WalkOfLength(30.0, 0));
    objects.push_back(WalkOfLength(45.0, 200));
    ObjectsDocument fixture(std::move(objects));
    COru4Doc& document = fixture.document;
    // Looks the walk up by its place at each call, so the checks read what the design holds after
    // a paste or an undo.
    const auto walk = [&document](int index) { return dynamic_cast<CWalk*>(document.GetDesign(0)->GetChild(index)); };
    CObjectPropertiesDlg sheet;
    sheet.show();
    document.Selection() = {walk(0)};
    sheet.SetSelection(&document);
    EXPECT_TRUE(sheet.CopyAction()->isEnabled());
    EXPECT_FALSE(sheet.PasteAction()->isEnabled()) << "nothing copied yet";
    sheet.CopyAction()->trigger();
    EXPECT_TRUE(sheet.PasteAction()->isEnabled());

    document.Selection() = {walk(1)};
    sheet.SetSelection(&document);
    // Counted after copying and selecting, so just the pastes add to it.
    const int steps = document.GetUndoCount();
    sheet.PasteAction()->trigger();
    EXPECT_EQ(walk(1)->GetStitchLength(), 30.0);
    EXPECT_EQ(document.GetUndoCount(), steps + 1);
    EXPECT_EQ(LengthEdit(sheet)->text(), "3.0") << "the sheet shows the pasted values";

    // Set directly on the walk, which records no undo step. The total of two steps below therefore
    // comes from the two pastes.
    walk(1)->SetStitchLength(45.0);
    document.Selection() = {walk(1)};
    sheet.SetSelection(&document);
    sheet.PasteAction()->trigger();
    EXPECT_EQ(walk(1)->GetStitchLength(), 30.0) << "the copy stays for a second paste";
    EXPECT_EQ(document.GetUndoCount(), steps + 2);
    // Takes back the second paste alone. The walk returns to the 45.0 that was set by hand just
    // before it.
    document.Undo();
    EXPECT_EQ(walk(1)->GetStitchLength(), 45.0);
}

TEST(ObjectProperties, ResetReturnsAPropertyToTheProjectDefaults)
{
    TestHome home;
    WalkDocument fixture;
    const double byDefault = fixture.document.GetPrjDefaults().DefaultStyle.Params.StitchLine.StLength;
    // The walk starts at 30.0, so the default has to be another value for the reset to show.
    ASSERT_NE(byDefault, 30.0);
    CObjectPropertiesDlg sheet;
    sheet.SetAutoApply(true);
    sheet.show();
    sheet.SetSelection(&fixture.document);
    const int steps = fixture.document.GetUndoCount();
    // An unknown key is refused. The count of one step at the end shows that this attempt recorded
    // nothing.
    EXPECT_FALSE(sheet.ResetProperty(CWalkTreeProp::kTreePath, "walk.NoSuchKey"));
    ASSERT_TRUE(sheet.ResetProperty(CWalkTreeProp::kTreePath, "walk.StLength"));
    EXPECT_DOUBLE_EQ(fixture.Walk()->GetStitchLength(), byDefault);
    EXPECT_EQ(fixture.document.GetUndoCount(), steps + 1);
}

/// Whether the label of a key on the walk's page is drawn in the emphasis font.
bool ShownBold(CObjectPropertiesDlg& sheet, const std::string& key)
{
    CDynTreePageBase* page = sheet.ListedPage(CWalkTreeProp::kTreePath);
    const CDynamicControls::Record* record = page ? page->FindControl(key) : nullptr;
    const QWidget* label = record ? page->Window(record->labelId) : nullptr;
    // A missing page, key or label also gives false, the same as a label in the plain font.
    return label && label->font().bold();
}

TEST(ObjectProperties, ValuesThatDifferFromTheDefaultsAreShownBold)
{
    TestHome home;
    WalkDocument fixture;
    // The label can only stand out if the walk's 30.0 differs from the default.
    ASSERT_NE(fixture.document.GetPrjDefaults().DefaultStyle.Params.StitchLine.StLength, 30.0);
    CObjectPropertiesDlg sheet;
    sheet.SetAutoApply(true);
    sheet.show();
    sheet.SetSelection(&fixture.document);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&sheet));
    EXPECT_TRUE(ShownBold(sheet, "walk.StLength")) << "the walk's own stitch length overrides the default";
    EXPECT_FALSE(ShownBold(sheet, "walk.Type")) << "a walk type left as the defaults give it";
    sheet.grab().toImage().save("/tmp/panels-sheet-bold.png");
    ASSERT_TRUE(sheet.ResetProperty(CWalkTreeProp::kTreePath, "walk.StLength"));
    EXPECT_FALSE(ShownBold(sheet, "walk.StLength")) << "reset to the default";

    // With nothing selected an edit not yet applied stands out against the stored defaults.
    fixture.document.Selection().clear();
    // From here on the sheet edits the project defaults. Auto apply is off so that there is a
    // moment when the typed value and the stored one differ.
    sheet.SetAutoApply(false);
    sheet.SetSelection(&fixture.document);
    const std::vector<std::string>& keys = sheet.FilterKeys();
    const auto walk = std::find(keys.begin(), keys.end(), "Walk");
    ASSERT_NE(walk, keys.end());
    // The position of the key in the list is also the position of its entry in the filter box. The
    // signal is emitted by hand to act as the user's choice.
    emit sheet.GroupFilter()->activated(static_cast<int>(walk - keys.begin()));
    ASSERT_TRUE(sheet.SelectPageByName(CWalkTreeProp::kTreePath));
    EXPECT_FALSE(ShownBold(sheet, "walk.StLength"));
    // The typed value is compared with the stored default, so the label turns bold. Apply Now then
    // stores 40.0 as the default, the difference is gone and the label is plain again.
    Type(LengthEdit(sheet), "4");
    EXPECT_TRUE(ShownBold(sheet, "walk.StLength"));
    QTest::mouseClick(sheet.ApplyButton(), Qt::LeftButton);
    EXPECT_FALSE(ShownBold(sheet, "walk.StLength")) << "applied: the defaults hold the value";
}

TEST(ObjectProperties, HelpNamesThePropertyUnderTheMouse)
{
    TestHome home;
    WalkDocument fixture;
    CObjectPropertiesDlg sheet;
    sheet.show();
    sheet.SetSelection(&fixture.document);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&sheet));
    ASSERT_TRUE(sheet.SelectPageByName(CWalkTreeProp::kTreePath));
    QLineEdit* edit = LengthEdit(sheet);
    ASSERT_NE(edit, nullptr);
    // Help is looked up by screen position, so points inside a widget are mapped to global
    // coordinates first.
    const QPoint onEdit = edit->mapToGlobal(edit->rect().center());
    EXPECT_EQ(sheet.HelpTextAt(onEdit), "walk.StLength");
    // Takes the first check box found in the sheet and counts on it being the one for auto apply.
    // Its help key is the dialog's Apply Now key, while the Apply button itself has no help text.
    const QCheckBox* autoApply = sheet.findChild<QCheckBox*>();
    ASSERT_NE(autoApply, nullptr);
    EXPECT_EQ(sheet.HelpTextAt(autoApply->mapToGlobal(autoApply->rect().center())), "dialog.ApplyNow");
    EXPECT_EQ(sheet.HelpTextAt(sheet.GroupFilter()->mapToGlobal(QPoint(5, 5))), "dialog.SelectionFilter");
    EXPECT_TRUE(sheet.HelpTextAt(sheet.ApplyButton()->mapToGlobal(QPoint(2, 2))).empty());

    ASSERT_TRUE(sheet.ShowHelpAt(onEdit));
    // The popup is a child of the sheet and is found by its object name. Its text is the same key
    // that HelpTextAt gives for that position.
    auto* shown = sheet.findChild<QLabel*>(kHelpPopupName);
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->isVisible());
    EXPECT_EQ(shown->text(), "walk.StLength");
    if (const char* folder = std::getenv("CORVANTIA_SCREENSHOT_DIR"))
        shown->grab().save(QString("%1/property-help.png").arg(folder));
    shown->close();
}

TEST(ObjectProperties, HelpKeysDropPrefixesAndAutomaticLevelsAndLongLinesBreak)
{
    // Each row holds a key, the prefix to drop and the expected help key. A level such as auto2
    // disappears from the middle, and the prefix is removed only where the key begins with it, so
    // "walk.StLength" is left alone.
    const struct {
        const char* key;
        const char* prefix;
        const char* help;
    } keys[] = {
        {"underlay.auto2.primary.Type", "", "underlay.primary.Type"},
        {"autoborders.fill.Density", "autoborders.", "fill.Density"},
        {"fill.auto1.StitchType", "", "fill.StitchType"},
        {"walk.StLength", "autoborders.", "walk.StLength"},
    };
    for (const auto& [key, prefix, help] : keys)
        EXPECT_EQ(PropertyHelpKey(key, prefix), help) << key;
    std::string line;
    for (int word = 0; word < 30; ++word)
        line += "word ";
    // Thirty words of five characters make 150, and dropping the last space leaves 149.
    line.pop_back();
    ASSERT_EQ(line.size(), 149u);
    const std::string wrapped = WrapHelpText(line);
    // The spaces stand at positions 4, 9 and so on up to 64 and 69. The one at 64 does not yet
    // break the line, so the break falls at 69.
    EXPECT_EQ(wrapped.find("\r\n"), 69u) << "the first space after 64 characters breaks the line";
    // The character reference for a line feed becomes a carriage return and line feed pair, the
    // same break that wrapping inserts.
    EXPECT_EQ(WrapHelpText("one&#10;two"), "one\r\ntwo");
}

/// The stitch length that new walks take from the project defaults.
double DefaultWalkLength(COru4Doc& document)
{
    // Without a manager for the group the result is 0.0, which the test below rules out by
    // asserting a default above zero.
    CPropManagerBase* walks = document.GetPrjDefaults().DefaultStyle.GetGroupManagerFor("Walk", -1);
    return walks ? walks->GetDouble("walk.StLength") : 0.0;
}

TEST(ObjectProperties, WithNothingSelectedTheChosenGroupsDefaultsAreEditedAsOneUndoStep)
{
    TestHome home;
    WalkDocument fixture;
    // Cleared before the sheet gets the document. An empty selection is what puts the sheet on the
    // project level.
    fixture.document.Selection().clear();
    const double byDefault = DefaultWalkLength(fixture.document);
    ASSERT_GT(byDefault, 0.0);
    CObjectPropertiesDlg sheet;
    sheet.SetAutoApply(false);
    sheet.show();
    sheet.SetSelection(&fixture.document);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&sheet));
    ASSERT_TRUE(sheet.IsProjectLevel());
    const std::vector<std::string>& keys = sheet.FilterKeys();
    EXPECT_EQ(keys.size(), 23u) << "the project offers every group";
    EXPECT_EQ(sheet.GroupFilter()->currentIndex(), 0);
    EXPECT_EQ(sheet.GroupFilter()->currentText(), "All Elements");
    EXPECT_FALSE(sheet.CopyAction()->isEnabled());
    EXPECT_FALSE(sheet.SaveDefaultsAction()->isEnabled());

    const auto walk = std::find(keys.begin(), keys.end(), "Walk");
    ASSERT_NE(walk, keys.end());
    const int walkEntry = static_cast<int>(walk - keys.begin());
    emit sheet.GroupFilter()->activated(walkEntry);
    ASSERT_TRUE(sheet.SelectPageByName(CWalkTreeProp::kTreePath));
    QLineEdit* edit = LengthEdit(sheet);
    ASSERT_NE(edit, nullptr) << "the walk's page lists the defaults of new walks";
    // Taken after the group and page were chosen, so the one step expected later belongs to Apply
    // Now.
    const int steps = fixture.document.GetUndoCount();
    Type(edit, "4");
    EXPECT_DOUBLE_EQ(DefaultWalkLength(fixture.document), byDefault) << "nothing is stored before Apply Now";
    QTest::mouseClick(sheet.ApplyButton(), Qt::LeftButton);
    EXPECT_DOUBLE_EQ(DefaultWalkLength(fixture.document), 40.0);
    EXPECT_EQ(fixture.document.GetUndoCount(), steps + 1);
    // The walk was made with its own length of 30.0, and a new default of 40.0 must not alter
    // existing objects.
    EXPECT_EQ(fixture.Walk()->GetStitchLength(), 30.0) << "objects keep their own values";
    EXPECT_EQ(sheet.GroupFilter()->currentIndex(), walkEntry) << "the chosen group stays shown";
    EXPECT_EQ(LengthEdit(sheet)->text(), "4.0");
    EXPECT_EQ(fixture.document.GetCurrentGroup(), "") << "the project's choice is not the objects' group";
    sheet.grab().toImage().save("/tmp/panels-sheet-project.png");

    fixture.document.Undo();
    EXPECT_DOUBLE_EQ(DefaultWalkLength(fixture.document), byDefault);
    // Selecting the walk again leaves the project level, and the field goes back from the defaults
    // to the walk's own 3.0.
    fixture.Select();
    sheet.SetSelection(&fixture.document);
    EXPECT_FALSE(sheet.IsProjectLevel());
    EXPECT_EQ(LengthEdit(sheet)->text(), "3.0");
}

TEST(ObjectProperties, TheSheetOpensWhereItWasLastPlaced)
{
    TestHome home;
    TestApplication();
    {
        CObjectPropertiesDlg sheet;
        sheet.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&sheet));
        sheet.setGeometry(130, 110, 700, 540);
        // Gives the window system's move and resize events time to arrive before the sheet goes
        // away.
        QTest::qWait(20);
    }
    SettingsProfile& profile = CurrentHost().Profile();
    EXPECT_EQ(profile.GetInt("Frame", "PropLeft", -1), 130);
    EXPECT_EQ(profile.GetInt("Frame", "PropTop", -1), 110);
    // The far edges are stored as position plus size: 130 + 700 is 830 and 110 + 540 is 650. That
    // is one more than QRect::right() and QRect::bottom() would give. The fallback of -1 makes a
    // missing entry fail the check.
    EXPECT_EQ(profile.GetInt("Frame", "PropRight", -1), 830);
    EXPECT_EQ(profile.GetInt("Frame", "PropBottom", -1), 650);
    CObjectPropertiesDlg again;
    again.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&again));
    EXPECT_EQ(again.geometry(), QRect(130, 110, 700, 540));
}

TEST(ObjectProperties, SaveToDefaultsStoresTheShownValuesForTheDocumentOrPermanently)
{
    TestHome home;
    WalkDocument fixture;
    CPrjDefaults& defaults = fixture.document.GetPrjDefaults();
    // The default must start out different from the walk's 30.0, or storing the shown value could
    // not be told from doing nothing.
    ASSERT_NE(defaults.DefaultStyle.Params.StitchLine.StLength, 30.0);
    CObjectPropertiesDlg sheet;
    sheet.show();
    sheet.SetSelection(&fixture.document);
    ASSERT_TRUE(sheet.SaveDefaultsAction()->isEnabled());
    const int steps = fixture.document.GetUndoCount();
    // The flag tells whether to keep the values permanently. With false the document's defaults
    // change as one undo step, and the folder for fabric styles must not even be created.
    ASSERT_TRUE(sheet.SaveToDefaults(false));
    EXPECT_DOUBLE_EQ(defaults.DefaultStyle.Params.StitchLine.StLength, 30.0);
    EXPECT_EQ(fixture.document.GetUndoCount(), steps + 1);
    EXPECT_FALSE(std::filesystem::exists(FabricStylesFolder())) << "nothing is written for this document only";
    fixture.document.Undo();
    EXPECT_NE(defaults.DefaultStyle.Params.StitchLine.StLength, 30.0);

    // After the undo the walk is selected again, so that the second save starts from the same
    // values as the first.
    fixture.Select();
    sheet.SetSelection(&fixture.document);
    // Remembered because the permanent save also changes the document's defaults: the stitch
    // length follows the walk, while this parameter must stay as it was.
    const int automatic = defaults.DefaultStyle.Params.AutoStitchType;
    ASSERT_TRUE(sheet.SaveToDefaults(true));
    EXPECT_DOUBLE_EQ(defaults.DefaultStyle.Params.StitchLine.StLength, 30.0);
    EXPECT_EQ(defaults.DefaultStyle.Params.AutoStitchType, automatic) << "the document's defaults stay as stored";
    // Read into a fresh object by the style's name, so the values must come from what was written
    // and not from the document.
    CStyleDefaults read;
    EXPECT_TRUE(read.LoadFabricStyle(CObjectPropertiesDlg::kDefaultsStyleName)) << "written as a fabric style";
}

TEST(SaveDefaultsDialog, StartsOnItsPresetChoiceAndGivesBackTheChosenOne)
{
    TestApplication();
    CSaveDefaultsDlg dialog;
    // Set before the dialog is shown, since the preset has to be in place when the buttons are
    // first checked.
    dialog.m_saveFor = CSaveDefaultsDlg::kPermanently;
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    // Finds a radio button by the choice key plus a dot and its index. The button is the window
    // under the record's label id, not its control id. Index 0 is the current document and 1 is
    // permanently.
    const auto option = [&dialog](int index) {
        const auto* record
            = dialog.FindControl(std::string(CSaveDefaultsDlg::kChoiceKey) + "." + std::to_string(index));
        return qobject_cast<QRadioButton*>(dialog.Window(record->labelId));
    };
    EXPECT_TRUE(option(1)->isChecked());
    EXPECT_FALSE(dialog.SaveAsDefaultsButton().isVisible());
    dialog.grab().save("/tmp/save-defaults.png");
    QTest::mouseClick(option(0), Qt::LeftButton);
    // The choice is read from the member after accepting, which is when the clicked button has to
    // have replaced the preset.
    dialog.accept();
    EXPECT_EQ(dialog.m_saveFor, CSaveDefaultsDlg::kCurrentDocument);
}

TEST(TreePagePaths, SplitAtEverySeparator)
{
    // The split happens at "::" alone. Brackets and spaces stay inside their part, so "Cover(Top
    // Stitching)" is not broken up.
    EXPECT_EQ(SplitTreePath("Applique::Cover(Top Stitching)::Pull Comp"),
        (std::vector<std::string>{"Applique", "Cover(Top Stitching)", "Pull Comp"}));
    // A path without a separator is its own last part.
    EXPECT_EQ(LastPathPart("Walk"), "Walk");
    EXPECT_EQ(LastPathPart("Top Stitching::Underlay"), "Underlay");
}

} // namespace
} // namespace corvantia::testing
