/*
 * Drives the context bar and the input bar through the running program: objects are placed in a
 * document, selected or digitized, and the tests look at which controls show and what they hold.
 * Select is the usual route, as it changes the document's selection and then tells the views,
 * which is what makes the bars follow. Edits are typed into the bar's own fields and ended with
 * Return, so they pass through regeneration and undo as a user's would. Short waits after each
 * step let pending events run before anything is checked.
 */
#include "app/DesignProgram.h"
#include "app/bars/DynToolbar.h"
#include "app/bars/DynamicInputBar.h"
#include "app/bars/DynamicMainBar.h"
#include "app/bars/DynamicUnderlayPopup.h"
#include "document/UpdateHints.h"
#include "lettering/alphabets/AlphabetFiles.h"
#include "lettering/object/Lettering.h"
#include "objects/columns/Column.h"
#include "objects/fills/OutlineGroup.h"
#include "objects/runs/Walk.h"
#include "objects/vectors/VectorFill.h"
#include "stitches/points/PointKinds.h"
#include "styles/PrjDefaults.h"
#include "styles/StyleDefaults.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QToolBar>

#include <cstdlib>

namespace corvantia::testing {
namespace {

// Does nothing unless the screenshot folder is set in the environment, so calls can stay in the
// tests.
void Screenshot(QWidget& window, const char* name)
{
    if (const char* folder = std::getenv("CORVANTIA_SCREENSHOT_DIR"))
        window.grab().save(QString("%1/%2.png").arg(folder, name));
}

// A walk over three corners, 400 wide and 200 high, moved along y by the shift so that two of them
// do not coincide. The wireframe is calculated before the stitches.
std::unique_ptr<CWalk> MakeWalk(double shift)
{
    auto walk = std::make_unique<CWalk>();
    for (const CPoint2D p : {CPoint2D(-200, -100 + shift), CPoint2D(0, 100 + shift), CPoint2D(200, -100 + shift)})
        walk->m_mainPoints.Append(p, PointKind::Corner);
    walk->CalcWireframeAt({}, 4);
    walk->GenerateStitches(1);
    return walk;
}

// Starts each test with a new design window that holds a single walk, already selected.
class ContextBarProgram : public NewDesignProgram {
protected:
    void SetUp() override
    {
        NewDesignProgram::SetUp();
        bar = app.MainFrame()->ContextBar();
        // A fatal failure here makes GoogleTest skip the test body, so the tests can use the bar
        // without checking it.
        ASSERT_NE(bar, nullptr);
        auto made = std::make_unique<CDesign>(0);
        auto walk = MakeWalk(0.0);
        // The address is taken before ownership moves to the design; from then on the document
        // decides how long the walk lives.
        object = walk.get();
        made->AddChild(std::move(walk));
        design->Document().InsertDesign(true, std::move(made));
        design->Document().SetEditMode(1);
        Select({object});
    }
    // Replaces the selection and announces it; setting the selection without the update would
    // leave the bar unaware of it. The pointers are not owned, and an empty list clears the
    // selection.
    void Select(std::vector<COutlines*> objects)
    {
        design->Document().Selection() = std::move(objects);
        design->Document().UpdateViews(nullptr, HintSelectionChanged);
        QTest::qWait(20);
    }
    // The key must belong to a control of the bar, since the result of the lookup is used
    // unchecked.
    QWidget* Control(const char* key) { return bar->Window(bar->FindControl(key)->controlId); }

    CDynamicMainBar* bar = nullptr;
    COutlines* object = nullptr;
};

TEST_F(ContextBarProgram, ASelectedWalkShowsItsGroupAndNothingElse)
{
    EXPECT_TRUE(Control("walk.StLength")->isVisible());
    EXPECT_TRUE(Control("walk.Type")->isVisible());
    EXPECT_FALSE(Control("fill.Density")->isVisible());
    EXPECT_FALSE(Control("function.Stop.Count")->isVisible());
    std::vector<std::string> names;
    std::vector<int> values;
    bar->GetComboItems("walk.Type", names, values);
    EXPECT_GT(names.size(), 1U) << "the walk kinds are listed";
    Screenshot(*app.MainFrame(), "context-bar-walk");

    // With nothing selected there is nothing to edit: the bar lets go of the walk and keeps its controls as they
    // were.
    Select({});
    EXPECT_TRUE(Control("walk.StLength")->isVisible());
    EXPECT_EQ(bar->PropertyManager(), nullptr);
}

TEST_F(ContextBarProgram, AnOutlineGroupKeptAsVectorArtShowsNoFillControls)
{
    auto art = std::make_unique<COutlineGroup>(nullptr);
    art->AddFillOutline({CPoint2D(-300, -300), CPoint2D(300, -300), CPoint2D(300, 300), CPoint2D(-300, 300)});
    // This flag is what makes the group count as vector art; its outline is a closed shape like
    // that of any fill.
    art->m_InVectorList = 1;
    COutlines* group = art.get();
    design->Document().GetDesign(0)->AddChild(std::move(art));
    // Tried alone and together with the walk, so that a mixed selection does not bring the fill
    // controls back either.
    for (const std::vector<COutlines*>& selection :
        {std::vector<COutlines*>{group}, std::vector<COutlines*>{group, object}}) {
        SCOPED_TRACE(selection.size());
        Select(selection);
        EXPECT_FALSE(Control("fill.Density")->isVisible());
    }
    // The loop ended with two objects selected, so the group is selected alone again before its
    // pen width is looked for.
    Select({group});
    EXPECT_TRUE(Control("vector.PenWidth")->isVisible());
}

TEST_F(ContextBarProgram, ANewStitchLengthRegeneratesTheWalkAsOneUndoStep)
{
    COru4Doc& document = design->Document();
    auto* walk = static_cast<CWalk*>(object);
    const std::size_t stitchesBefore = walk->Stitches().size();
    const double lengthBefore = bar->GetDoubleValue("walk.StLength");
    const int steps = document.GetUndoCount();
    auto* field = qobject_cast<QLineEdit*>(Control("walk.StLength"));
    ASSERT_NE(field, nullptr);
    // The field shows a number and its unit, separated by a blank. Only the number is converted,
    // and the new length is typed back in that same unit.
    const double shown = field->text().split(' ').front().toDouble();
    field->setFocus();
    field->selectAll();
    QTest::keyClicks(field, QString::number(shown / 2));
    QTest::keyClick(field, Qt::Key_Return);
    QTest::qWait(30);
    // The whole edit, new length and new stitches together, must be taken back by a single Undo.
    EXPECT_EQ(document.GetUndoCount(), steps + 1);
    EXPECT_GT(walk->Stitches().size(), stitchesBefore) << "shorter stitches give more of them";
    // The tolerance takes up what is lost by going through the rounded text of the field.
    EXPECT_NEAR(bar->GetDoubleValue("walk.StLength"), lengthBefore / 2, 1.0) << "the bar shows the new length";
    Screenshot(*app.MainFrame(), "context-bar-edited");

    document.Undo();
    QTest::qWait(30);
    // Looked up again through the document's designs, because Undo may put a different object in
    // place of the one that was edited.
    const CWalk* restored = nullptr;
    for (const auto& made : document.Designs())
        for (int i = 0; i < made->GetChildCount(); ++i)
            if (const auto* found = dynamic_cast<const CWalk*>(made->GetChild(i)))
                restored = found;
    ASSERT_NE(restored, nullptr);
    EXPECT_EQ(restored->Stitches().size(), stitchesBefore);
}

TEST_F(ContextBarProgram, ANewStitchLengthLetsGoOfTheStitchesPickedFromTheOldStitches)
{
    COru4Doc& document = design->Document();
    auto* walk = static_cast<CWalk*>(object);
    ASSERT_GT(walk->GetStitchCount(), 2);
    // Picks stitches 1 and 2 straight from the walk, which is why more than two are required.
    // Regenerating replaces those stitches, so a pick that was kept would refer to something that
    // no longer exists.
    document.SelectedStitches() = {walk->GetStitchAndPart(1, nullptr)};
    document.CurrentStitches() = {walk->GetStitchAndPart(2, nullptr)};
    auto* field = qobject_cast<QLineEdit*>(Control("walk.StLength"));
    ASSERT_NE(field, nullptr);
    const double shown = field->text().split(' ').front().toDouble();
    field->setFocus();
    field->selectAll();
    QTest::keyClicks(field, QString::number(shown / 4));
    QTest::keyClick(field, Qt::Key_Return);
    QTest::qWait(30);
    // Checked before the picks, so that their absence cannot be put down to a walk left without
    // stitches.
    ASSERT_GT(walk->GetStitchCount(), 2) << "the walk is stitched again";
    EXPECT_TRUE(document.SelectedStitches().empty()) << "no pick points into the walk's former stitches";
    EXPECT_TRUE(document.CurrentStitches().empty());
}

TEST_F(ContextBarProgram, WhileAKindIsDigitizedTheBarsShowItAndEditItsDefaultsAsOneUndoStep)
{
    COru4Doc& document = design->Document();
    CDynamicInputBar* input = app.MainFrame()->InputBar();
    ASSERT_NE(input, nullptr);
    ASSERT_TRUE(Command(CommandId::ViewInputBar)->isChecked()) << "the input bar shows from the start";
    Command(CommandId::InsertWalk)->trigger();
    QTest::qWait(30);
    // With nothing selected, the length shown can only be the default for new walks, not that of
    // the fixture's walk.
    ASSERT_TRUE(document.Selection().empty());
    EXPECT_TRUE(Control("walk.StLength")->isVisible()) << "the walk being digitized shows its defaults";
    EXPECT_TRUE(input->Strip(CDynamicInputBar::kInputtingStrip)->isVisible()) << "a walk is drawn as an outline";
    EXPECT_FALSE(input->Strip(CDynamicInputBar::kEditStrip)->isVisible());
    Screenshot(*app.MainFrame(), "context-bar-digitizing-walk");

    const double length = bar->GetDoubleValue("walk.StLength");
    const int steps = document.GetUndoCount();
    auto* field = qobject_cast<QLineEdit*>(Control("walk.StLength"));
    ASSERT_NE(field, nullptr);
    field->setFocus();
    field->selectAll();
    // The current number is read before the first key arrives, so typing over the selected text
    // does not disturb the calculation.
    QTest::keyClicks(field, QString::number(field->text().split(' ').front().toDouble() / 2));
    QTest::keyClick(field, Qt::Key_Return);
    QTest::qWait(30);
    EXPECT_EQ(document.GetUndoCount(), steps + 1) << "the defaults change as one undo step";
    EXPECT_NEAR(bar->GetDoubleValue("walk.StLength"), length / 2, 1.0);
    // Digitizes a second walk after the change, to see whether the edited default reaches a new
    // object.
    for (const QPoint at : {QPoint(100, 300), QPoint(300, 200), QPoint(500, 300)})
        Click(at);
    QTest::keyClick(view, Qt::Key_Return);
    QTest::qWait(30);
    const CWalk* made = nullptr;
    for (const auto& each : document.Designs())
        for (const auto& child : each->Children())
            if (child.get() != object)
                if (const auto* walk = dynamic_cast<const CWalk*>(child.get()))
                    made = walk;
    ASSERT_NE(made, nullptr);
    // Compared with the style's own value, not the bar's, so the new length is known to have
    // arrived in the object.
    EXPECT_NEAR(made->Style().Params.StitchLine.StLength, length / 2, 1.0) << "a new walk takes the new length";

    // Another kind while already digitizing shows that kind's properties.
    Command(CommandId::InsertColumn1)->trigger();
    QTest::qWait(30);
    EXPECT_FALSE(Control("walk.StLength")->isVisible());
    EXPECT_TRUE(Control("pullcomp.PullComp")->isVisible()) << "a column shows its top stitching";
}

// A selection whose bar runs longer than the screen is wide cuts the bar off at the window's edge: the window keeps
// its width, so the bars and panels on its right stay on the screen.
TEST_F(ContextBarProgram, ABarLongerThanTheWindowNeverWidensIt)
{
    constexpr int kScreenWidth = 1280;
    CMainFrame& frame = *app.MainFrame();
    // Design and main windows may start out maximised, and a maximised window would not keep the
    // size set next.
    frame.showNormal();
    frame.resize(kScreenWidth, 800);
    auto made = std::make_unique<CDesign>(0);
    auto lettering = std::make_unique<CLettering>(&design->Document().GetNewObjectDefaults());
    COutlines* letters = lettering.get();
    made->AddChild(std::move(lettering));
    design->Document().InsertDesign(true, std::move(made));
    Select({letters});
    QTest::qWait(30);
    ASSERT_TRUE(Control("fill.Density")->isVisible()) << "a lettering shows its stitching beside its letters";
    // Makes sure that the case is real: were the bar to fit into 1280, the checks below would
    // prove nothing.
    ASSERT_GT(bar->width(), kScreenWidth) << "the bar of a lettering is longer than the screen is wide";
    // A layout that demanded more than this would make the window grow, whatever size it was
    // given.
    EXPECT_LE(frame.minimumSizeHint().width(), kScreenWidth);
    EXPECT_EQ(frame.width(), kScreenWidth);
    EXPECT_TRUE(Control("fill.Density")->isVisible()) << "the bar's start stays in its row";
    Screenshot(frame, "context-bar-lettering-1280");
}

TEST_F(ContextBarProgram, SeveralObjectsShowTheKindTheyShare)
{
    // These objects never enter the document. SelectionKind is static and works from the pointers
    // alone, so the owners only have to outlive the table of cases.
    auto second = MakeWalk(300.0);
    auto column = std::make_unique<CColumn1>();
    // A template outline sewn as a walk counts as a walk, alone or with walks; a plain vector fill does not.
    auto sewn = std::make_unique<CVectorFill>();
    // Both flags are set on this outline and neither on the plain one, which is what separates the
    // two vector fills in the table.
    sewn->m_bTemplate = 1;
    sewn->m_bTemplateStitching = 1;
    auto art = std::make_unique<CVectorFill>();
    // Objects of one kind give the same code however many there are, while an empty or mixed
    // selection gives 0. Listing the column twice is enough to make a selection of two columns.
    const std::vector<std::pair<std::vector<COutlines*>, int>> cases{
        {{sewn.get()}, 0x10000001},
        {{sewn.get(), object}, 0x10000001},
        {{art.get()}, 0x11000001},
        {{}, 0},
        {{object}, 0x10000001},
        {{object, second.get()}, 0x10000001},
        {{column.get()}, 0x10000002},
        {{column.get(), column.get()}, 0x10000002},
        {{object, column.get()}, 0},
    };
    for (const auto& [selection, kind] : cases)
        EXPECT_EQ(CDynamicMainBar::SelectionKind(selection), kind) << selection.size() << " objects";
}

TEST_F(ContextBarProgram, TheUnderlayPopupOpensFromTheBarAndFollowsTheSelection)
{
    // Calls the bar's handler directly with the opener as the widget clicked, so no mouse position
    // is needed.
    QWidget* opener = Control(CDynamicMainBar::kUnderlayOpener);
    bar->OnControlClicked(CDynamicMainBar::kUnderlayOpener, opener);
    QTest::qWait(20);
    // The member is a guarded pointer, so it can be tested again after the popup has closed.
    auto* popup = qobject_cast<CDynamicUnderlayPopup*>(bar->m_openPopup.data());
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->isVisible());
    QStringList texts;
    for (const QLabel* label : popup->findChildren<QLabel*>())
        texts << label->text();
    EXPECT_TRUE(texts.contains("%")) << "the popup shows units beside its fields";
    Screenshot(*popup, "underlay-popup");

    // A new selection reaches the open popup; underlay it does not supply folds away.
    Select({});
    EXPECT_TRUE(bar->m_openPopup);
    // An empty selection supplies no underlay, so both boxes must carry the collapsed flag
    // although the popup itself stays open.
    for (const char* box : {"PrimaryUnderlay", "SecondaryUnderlay"})
        EXPECT_TRUE(popup->FindControl(box)->flags & CDynamicControls::kCollapsed) << box;
    popup->close();
    QTest::qWait(20);
    // Closing must also clear the bar's pointer, or the bar would go on treating the popup as
    // open.
    EXPECT_FALSE(bar->m_openPopup);
}

TEST_F(ContextBarProgram, TheInputBarDockedAlongTheTopShowsItsHorizontalStrips)
{
    CDynamicInputBar* input = app.MainFrame()->InputBar();
    ASSERT_NE(input, nullptr);
    ASSERT_TRUE(Command(CommandId::ViewInputBar)->isChecked()) << "the input bar shows from the start";
    // The input bar sits inside a tool bar, and it is this parent that is docked elsewhere.
    auto* bar = qobject_cast<QToolBar*>(input->parentWidget());
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(input->IsVertical());
    // Remembered so that the way back to the left edge can be checked for restoring the very same
    // size.
    const QSize vertical = input->size();

    // Adding a tool bar that the window already manages moves it to the new area instead of making
    // a second one.
    app.MainFrame()->addToolBar(Qt::TopToolBarArea, bar);
    QTest::qWait(50);
    EXPECT_FALSE(input->IsVertical());
    CDynToolbar* strip = input->Strip(CDynamicInputBar::kMainStrip);
    ASSERT_NE(strip, nullptr);
    EXPECT_TRUE(strip->isVisible());
    EXPECT_GT(input->width(), input->height()) << "the strips stand side by side";
    Screenshot(*app.MainFrame(), "input-bar-horizontal");

    app.MainFrame()->addToolBar(Qt::LeftToolBarArea, bar);
    QTest::qWait(50);
    EXPECT_TRUE(input->IsVertical());
    EXPECT_EQ(input->size(), vertical);
}

TEST_F(ContextBarProgram, TheInputBarFollowsTheEditMode)
{
    CDynamicInputBar* input = app.MainFrame()->InputBar();
    ASSERT_NE(input, nullptr);
    ASSERT_TRUE(Command(CommandId::ViewInputBar)->isChecked()) << "the input bar shows from the start";
    QTest::qWait(20);
    COru4Doc& document = design->Document();
    EXPECT_TRUE(input->Strip(CDynamicInputBar::kMainStrip)->isVisible());
    EXPECT_TRUE(input->Strip(CDynamicInputBar::kEditStrip)->isVisible());
    EXPECT_FALSE(input->Strip(CDynamicInputBar::kInputtingStrip)->isVisible());
    EXPECT_FALSE(input->Strip(CDynamicInputBar::kLiteStrip)->isVisible());
    Screenshot(*app.MainFrame(), "input-bar-editing");

    // The mode comes first, because the Select that follows sends the update on which the bar
    // reads it.
    document.SetEditMode(CDynamicInputBar::kDigitizingMode);
    Select({});
    EXPECT_TRUE(input->Strip(CDynamicInputBar::kMainStrip)->isVisible());
    // The edit strip goes with the mode and the selection, while the main strip stays in both.
    EXPECT_FALSE(input->Strip(CDynamicInputBar::kEditStrip)->isVisible());
}

} // namespace
} // namespace corvantia::testing

namespace corvantia::testing {
namespace {

// Makes a stitched lettering "Ab" in an installed TrueType font. Alphabet, baseline and text are
// set while the layout is locked; placing and stitching wait until it is unlocked, when all three
// are known.
std::unique_ptr<CLettering> FontLettering(CPrjDefaults& defaults, const char* font, int baseline, double shift)
{
    auto lettering = std::make_unique<CLettering>(&defaults);
    CAlphabetIdentifier alphabet;
    alphabet.AlphabetName = font;
    alphabet.AlphabetType = CAlphabetMap::trueTypeType;
    lettering->LockLayout(true);
    lettering->SetAlphabet(alphabet, false);
    lettering->SetBaselineType(baseline);
    lettering->SetText(u"Ab");
    lettering->LockLayout(false);
    lettering->PlaceAt(CPoint2D(0.0, shift));
    lettering->GenerateStitches(0);
    return lettering;
}

TEST_F(ContextBarProgram, LetteringsThatDifferShowNoAlphabetOrBaselineOfEitherOne)
{
    CPrjDefaults& defaults = design->Document().GetPrjDefaults();
    auto straight = FontLettering(defaults, "DejaVu Sans", BaselineKind::Straight, 0.0);
    // Differs from the first in font and baseline but not in height, so one comparison covers
    // fields that must go blank and one that must not.
    auto arc = FontLettering(defaults, "DejaVu Serif", BaselineKind::Arc, -600.0);
    // The plain pointers are collected before both owners are moved into the design.
    const std::vector<COutlines*> both{straight.get(), arc.get()};
    CDesign* holder = design->Document().GetDesign(0);
    holder->AddChild(std::move(straight));
    holder->AddChild(std::move(arc));
    const auto shown = [this](const char* key) { return qobject_cast<QComboBox*>(Control(key))->currentText(); };

    // One lettering alone shows its font, which proves that the blank seen afterwards comes from
    // the disagreement.
    Select({both[0]});
    EXPECT_EQ(shown("lettering.Alphabets"), "DejaVu Sans");
    Select(both);
    EXPECT_EQ(shown("lettering.Alphabets"), "");
    EXPECT_EQ(shown("lettering.baseline.Type"), "");
    // Guards against blanking everything for a mixed selection: a value that both letterings share
    // is still shown.
    EXPECT_FALSE(qobject_cast<QLineEdit*>(Control("lettering.letters.Height"))->text().isEmpty())
        << "the heights agree";
}

} // namespace
} // namespace corvantia::testing

namespace corvantia::testing {
namespace {

// Opening the alphabet list keeps the lettering's alphabet shown, and picked in the list, though the lettering
// holds its name padded with blanks as alphabet files do.
TEST_F(ContextBarProgram, OpeningTheAlphabetListKeepsTheLetteringsAlphabetChosen)
{
    CPrjDefaults& defaults = design->Document().GetPrjDefaults();
    auto lettering = FontLettering(defaults, "DejaVu Sans", BaselineKind::Straight, 0.0);
    // Starts from the alphabet already in use and changes only the name, so that the padding is
    // the sole difference.
    CAlphabetIdentifier padded = lettering->GetCommonAlphabet();
    padded.AlphabetName = "DejaVu Sans     ";
    lettering->SetAlphabet(padded, true);
    COutlines* letters = lettering.get();
    design->Document().GetDesign(0)->AddChild(std::move(lettering));
    Select({letters});
    auto* box = qobject_cast<QComboBox*>(Control("lettering.Alphabets"));
    ASSERT_NE(box, nullptr);
    // Trimmed, because the box may still show the padded name before the list is opened.
    ASSERT_EQ(box->currentText().trimmed(), "DejaVu Sans");

    // Showing the list fills it with fonts, and that is the moment when the current choice could
    // be lost.
    box->showPopup();
    QTest::qWait(50);
    EXPECT_GT(box->count(), 1) << "the list holds the installed fonts";
    // A combo box reports -1 when no entry is chosen, so this shows that the padded name was
    // matched to one in the list.
    EXPECT_GE(box->currentIndex(), 0);
    EXPECT_EQ(box->currentText(), "DejaVu Sans");
    box->hidePopup();
    // Closing the list without picking anything must not change the choice either.
    EXPECT_EQ(box->currentText(), "DejaVu Sans");
}

} // namespace
} // namespace corvantia::testing
