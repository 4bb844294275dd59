/*
 * Gives ties to a digitised fill and a digitised walk through the properties sheet of the running
 * program, and checks the style, the stitches and the undo history. The fixture adds a custom
 * tie-in to a pattern library, draws the objects by clicks and finds the page's controls by their
 * keys. A change passes from the control through Apply into the object's style and from there into
 * its lock flags or tie stitches. Objects are looked up again after Apply and Undo, so that the
 * checks read what the design holds by then.
 */
#include "app/DesignProgram.h"

#include "app/dialogs/SmallObjectDlgs.h"
#include "app/panels/ObjectPropertiesDlg.h"
#include "app/panels/RunTreePages.h"
#include "document/Oru4Doc.h"
#include "document/UpdateHints.h"
#include "objects/FakePatternLibrary.h"
#include "objects/core/PatternLibrary.h"
#include "objects/core/design/Design.h"
#include "objects/fills/OutlineGroup.h"
#include "objects/runs/Manual.h"
#include "objects/runs/Walk.h"
#include "styles/StyleDefaults.h"
#include "styles/StyleSubRecords.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>

namespace corvantia {
namespace {

using testing::NewDesignProgram;

// Keys name a page's controls. The style list of the tie-in has its own key and can be used only
// while the tie-in switch is on.
constexpr const char* kTieInKey = "lock.TieIn";
constexpr const char* kTieInStyleKey = "lock.TieInParams.Style";
constexpr const char* kCustomTie = "Loop";

/// A fill and a walk digitised by clicks, given ties on the "Tie In And Tie Off" page of the properties sheet.
class TiePageProgram : public NewDesignProgram {
protected:
    void SetUp() override
    {
        NewDesignProgram::SetUp();
        // A small square loop of manual stitches from the origin, offered as a library tie-in.
        library.Add(PatternKind::kTieIn, kCustomTie, [] {
            // Builds the objects anew on each call and hands them over to the caller, so the
            // library keeps no shared copy.
            std::vector<std::unique_ptr<COutlines>> objects;
            auto loop = std::make_unique<CManual>();
            // The last point repeats the first to close the square: five points, which become the
            // five tie stitches counted later.
            for (const CPoint2D p : {CPoint2D(0, 0), CPoint2D(0, 8), CPoint2D(6, 8), CPoint2D(6, 0), CPoint2D(0, 0)})
                loop->CalcWireframeAt(p, 2);
            objects.push_back(std::move(loop));
            return objects;
        });
    }

    void DigitizeWalk()
    {
        Command(CommandId::InsertWalk)->trigger();
        for (const QPoint at : {QPoint(120, 300), QPoint(240, 100), QPoint(360, 300), QPoint(480, 100)})
            Click(at);
        // Return ends the walk after its four points.
        QTest::keyClick(view, Qt::Key_Return);
    }
    void SelectOnly(COutlines* object)
    {
        Command(CommandId::EditMode)->trigger();
        // Sets the selection directly, which by itself tells no view; the update below passes the
        // news on.
        Doc().Selection() = {object};
        Doc().UpdateViews(nullptr, HintSelectionChanged);
        QTest::qWait(20);
    }
    // Gives null both when no sheet opens and when the page is not listed, so callers need one
    // check before they use it.
    CObjectPropertiesDlg* OpenTiePage()
    {
        CObjectPropertiesDlg* sheet = OpenSheetToApply();
        return sheet && sheet->SelectPageByName(CTieInAndOffTreeProp::kTreePath) ? sheet : nullptr;
    }
    // Check boxes and push buttons live in the label's window, lists and edits in the control's,
    // and the flag chooses between them. The result is null when there is no page, no such key or
    // a widget of another type.
    template <class Widget> Widget* Control(CObjectPropertiesDlg& sheet, const char* key, bool label)
    {
        CDynTreePageBase* page = sheet.ActivePage();
        const CDynamicControls::Record* record = page ? page->FindControl(key) : nullptr;
        return record ? qobject_cast<Widget*>(page->Window(label ? record->labelId : record->controlId)) : nullptr;
    }
    testing::FakePatternLibrary library;
};

TEST_F(TiePageProgram, EachTieSwitchOfAFillOrAWalkStaysAsTickedAndReachesWhatItSews)
{
    DigitizeFill();
    DigitizeWalk();
    struct Switch {
        const char* key;
        /// The setting that the switch offers once it is on.
        const char* offered;
        // A pointer to the member lets one loop read four different switches of the same record.
        std::int32_t CStyleLockParams::*member;
        // The bit in the object's lock flags that has to agree with the style's switch.
        int flag;
    };
    const Switch switches[] = {
        {kTieInKey, kTieInStyleKey, &CStyleLockParams::TieIn, LockFlag::TieIn},
        {"lock.TieOff", "lock.TieOffParams.Style", &CStyleLockParams::TieOff, LockFlag::TieOff},
        {"lock.AutoTrim", "lock.AutoTrimLength", &CStyleLockParams::AutoTrim, LockFlag::AutoTrim},
        {"lock.AutoTie", "lock.AutoTieLength", &CStyleLockParams::AutoTie, LockFlag::AutoTie},
    };
    // Two objects with four switches each make eight rounds. A round undoes its change and closes
    // its sheet, so the next one starts from the same design.
    for (const bool fill : {true, false})
        for (const Switch& each : switches) {
            SCOPED_TRACE(::testing::Message() << (fill ? "fill " : "walk ") << each.key);
            // Searches the design on each call instead of keeping a reference, so it still finds
            // the right object after Apply or Undo.
            const auto object = [&]() -> COutlines& {
                return fill ? static_cast<COutlines&>(*First<COutlineGroup>()) : *First<CWalk>();
            };
            // Reads the switch from the style and checks on the way that the lock flags say the
            // same, so each use tests both.
            const auto on = [&] {
                const bool styled = object().Style().GetTieParams()->*each.member != 0;
                EXPECT_EQ(styled, (object().m_nLockFlags & each.flag) != 0) << "the style and what is sewn agree";
                return styled;
            };
            // The starting state is read, not assumed: a switch may be on by default, and the
            // round then turns it off and expects the reverse.
            const bool was = on();
            SelectOnly(&object());
            CObjectPropertiesDlg* sheet = OpenTiePage();
            ASSERT_NE(sheet, nullptr);
            auto* box = Control<QCheckBox>(*sheet, each.key, true);
            ASSERT_NE(box, nullptr);
            ASSERT_EQ(box->isChecked(), was);
            ASSERT_NE(Control<QWidget>(*sheet, each.offered, false), nullptr);
            // The dependent setting follows the switch: greyed while it is off, open while it is
            // on.
            EXPECT_EQ(Control<QWidget>(*sheet, each.offered, false)->isEnabled(), was);

            // Clicks near the left edge, where the tick box is. The middle of a wide widget may
            // lie beyond its text, where a check box ignores the click.
            QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
            EXPECT_EQ(box->isChecked(), !was);
            // Counted after the tick and before Apply, so the one new step belongs to Apply.
            const int steps = Doc().GetUndoCount();
            ASSERT_TRUE(sheet->ApplyButton()->isEnabled());
            QTest::mouseClick(sheet->ApplyButton(), Qt::LeftButton);
            EXPECT_EQ(Doc().GetUndoCount(), steps + 1);
            EXPECT_EQ(on(), !was);
            EXPECT_EQ(Control<QCheckBox>(*sheet, each.key, true)->isChecked(), !was)
                << "the page shows what the object now holds";
            // The controls are looked up again here, so the check does not depend on the widgets
            // from before Apply.
            EXPECT_EQ(Control<QWidget>(*sheet, each.offered, false)->isEnabled(), !was);

            Command(CommandId::EditUndo)->trigger();
            EXPECT_EQ(on(), was) << "undo gives the switch back";
            sheet->close();
            QTest::qWait(20);
        }
}

// "Show Tie Types..." stays enabled whatever is selected and shows the pictures of the built-in tie styles.
TEST_F(TiePageProgram, ShowTieTypesShowsTheLockStitchStyles)
{
    DigitizeWalk();
    SelectOnly(First<CWalk>());
    CObjectPropertiesDlg* sheet = OpenTiePage();
    ASSERT_NE(sheet, nullptr);
    auto* button = Control<QPushButton>(*sheet, CTieInAndOffTreeProp::kViewStylesKey, true);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text(), "Show Tie Types...");
    EXPECT_TRUE(button->isEnabled());
    bool shown = false;
    // Set before the click because the dialog holds that call until it closes. The timer fires in
    // the dialog's own event loop, notes that it showed and rejects it.
    QTimer::singleShot(100, [&] {
        for (QWidget* window : QApplication::topLevelWidgets())
            if (auto* styles = qobject_cast<CLockStStyleDlg*>(window); styles && styles->isVisible()) {
                shown = true;
                if (const char* folder = std::getenv("CORVANTIA_RENDER_DIR"))
                    styles->grab().save(QString(folder) + "/tie-types.png");
                styles->reject();
            }
    });
    const int steps = Doc().GetUndoCount();
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_TRUE(shown);
    EXPECT_EQ(Doc().GetUndoCount(), steps) << "looking at the styles changes nothing";
    sheet->close();
}

TEST_F(TiePageProgram, ACustomTieInPickedForAFillIsSewnAtTheFillsStart)
{
    DigitizeFill();
    COutlineGroup* fill = First<COutlineGroup>();
    ASSERT_NE(fill, nullptr);
    SelectOnly(fill);
    CObjectPropertiesDlg* sheet = OpenTiePage();
    ASSERT_NE(sheet, nullptr);
    auto* box = Control<QCheckBox>(*sheet, kTieInKey, true);
    ASSERT_NE(box, nullptr);
    // The tie-in has to be on and applied first, since its style list is disabled until then.
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
    QTest::mouseClick(sheet->ApplyButton(), Qt::LeftButton);

    auto* type = Control<QComboBox>(*sheet, kTieInStyleKey, false);
    ASSERT_NE(type, nullptr);
    ASSERT_TRUE(type->isEnabled());
    // The list has to be open before an entry's place can be clicked in its view.
    type->showPopup();
    const int index = type->findText(kCustomTie);
    ASSERT_GE(index, 0) << "the library's tie is listed after the presets";
    QAbstractItemView* list = type->view();
    // Picks the entry with the mouse at its drawn position, as setting the index in code would not
    // count as a user's choice.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(index, 0)).center());
    QTest::qWait(30);
    const int steps = Doc().GetUndoCount();
    ASSERT_TRUE(sheet->ApplyButton()->isEnabled());
    QTest::mouseClick(sheet->ApplyButton(), Qt::LeftButton);
    EXPECT_EQ(Doc().GetUndoCount(), steps + 1);

    // Fetched again after Apply, before any of its ties are read.
    fill = First<COutlineGroup>();
    const CTieParams& tie = fill->Style().GetTieParams()->TieInParams;
    EXPECT_EQ(tie.m_strCustomName, kCustomTie);
    ASSERT_EQ(tie.m_customStitches.size(), 5u);
    // The style holds the choice and the fill its own copy of the tie in use; both have to carry
    // the name.
    EXPECT_EQ(fill->m_tieIn.m_strCustomName, kCustomTie);
    // The loop's five stitches are sewn as the fill's tie-in, next to and before the fill's own first stitch.
    ASSERT_EQ(fill->m_tieInStitches.size(), tie.m_customStitches.size());
    ASSERT_FALSE(fill->m_stitches.empty());
    StitchArray sewn;
    fill->AppendStitches(sewn);
    // More stitches than the tie has means that the fill's own ones follow it in the sewing order.
    ASSERT_GT(sewn.size(), fill->m_tieInStitches.size());
    const CPoint2D start = fill->m_stitches.front().GetPoint2D();
    for (std::size_t i = 0; i < fill->m_tieInStitches.size(); ++i) {
        EXPECT_EQ(sewn[i].GetPoint2D(), fill->m_tieInStitches[i].GetPoint2D()) << i;
        // The loop's far corner (6, 8) lies 10 from its origin, so a bound of 20 leaves room for
        // its placing but fails a tie sewn elsewhere.
        EXPECT_LT(sewn[i].GetPoint2D().Distance(start), 20.0) << i;
    }
    sheet->close();
}

} // namespace
} // namespace corvantia
