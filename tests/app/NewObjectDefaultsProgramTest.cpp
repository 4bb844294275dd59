/*
 * Checks that settings made while nothing is selected become the defaults of the next object
 * drawn. Each test picks a drawing tool, changes a value on the context bar or in the properties
 * sheet, draws with simulated clicks and then selects the new object to read the value back. With
 * an empty selection the bar and the sheet work on the defaults, and with a selected object they
 * work on that object, so the tests clear the selection before they choose the next tool.
 */
#include "app/DesignProgram.h"
#include "app/bars/DynamicMainBar.h"
#include "app/panels/ObjectPropertiesDlg.h"
#include "app/panels/RunTreePages.h"
#include "app/panels/classic/LetteringProp.h"
#include "app/panels/classic/PropertySheet.h"
#include "document/UpdateHints.h"
#include "styles/PrjDefaults.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <cstdlib>
#include <functional>

namespace corvantia::testing {
namespace {

/// A value set on the context bar while a kind is being digitized, before its first point.
struct BarDefaultCase {
    const char* name;
    CommandId kind;
    const char* key;
    // Multiplies whatever the bar shows, so a case needs no knowledge of the default itself.
    double factor;
};

class NewObjectDefaultsProgram : public NewDesignProgram {
protected:
    void SetUp() override
    {
        NewDesignProgram::SetUp();
        bar = app.MainFrame()->ContextBar();
        ASSERT_NE(bar, nullptr);
        Doc().InsertDesign(true);
    }
    // The key has to be one the bar lists, since the record found is used straight away.
    QWidget* Control(const char* key) { return bar->Window(bar->FindControl(key)->controlId); }
    /// Types the shown value times the factor into the bar's field and returns the value the bar then holds.
    double SetOnBar(const char* key, double factor)
    {
        auto* field = qobject_cast<QLineEdit*>(Control(key));
        EXPECT_NE(field, nullptr);
        if (!field)
            return 0.0;
        // Only the part before the first space is read, so a text such as "4.0 mm" gives 4.0 and a
        // unit does not spoil the number.
        const double shown = field->text().split(' ').front().toDouble();
        field->setFocus();
        field->selectAll();
        QTest::keyClicks(field, QString::number(shown * factor, 'f', 2));
        // Return commits the typed text. The value is then read back from the bar and not computed
        // here, so rounding to two decimals cannot upset a later comparison: 0.45 times 1.5 is
        // typed as 0.68, or 0.67, and the bar's own figure is what counts.
        QTest::keyClick(field, Qt::Key_Return);
        QTest::qWait(30);
        return bar->GetDoubleValue(key);
    }
    // Clicks out one object of the given kind at fixed view positions. The tool must already be
    // active, because nothing here chooses it.
    void Draw(CommandId kind)
    {
        switch (kind) {
        case CommandId::InsertComplexFill:
            for (const QPoint at : {QPoint(560, 420), QPoint(560, 120), QPoint(900, 120), QPoint(900, 420)})
                Click(at);
            // The first four clicks give the rectangle's corners. After two Returns the tool takes
            // the remaining four clicks, which lie inside that rectangle, 10 pixels from its upper
            // and lower edges.
            QTest::keyClick(view, Qt::Key_Return);
            QTest::keyClick(view, Qt::Key_Return);
            for (const QPoint at : {QPoint(890, 410), QPoint(570, 130), QPoint(600, 410), QPoint(640, 130)})
                Click(at);
            break;
        case CommandId::InsertColumn1:
            // The clicks alternate between the lower and the upper side of the column, so they
            // form three pairs from left to right.
            for (const QPoint at : {QPoint(80, 300), QPoint(100, 240), QPoint(210, 320), QPoint(220, 250),
                     QPoint(330, 300), QPoint(320, 230)})
                Click(at);
            QTest::keyClick(view, Qt::Key_Return);
            break;
        // The timer is armed before the click because the click brings up a modal sheet. The
        // callback runs in the sheet's event loop, types the text and accepts it; an assertion
        // failing there leaves only the callback.
        case CommandId::InsertLettering:
            // A click places the lettering; its page then takes the text.
            QTimer::singleShot(200, [] {
                auto* sheet = dynamic_cast<COru4PropertySheet*>(QApplication::activeModalWidget());
                ASSERT_NE(sheet, nullptr);
                for (int i = 0; i < sheet->PageCount(); ++i)
                    if (auto* page = dynamic_cast<CLetteringProp*>(sheet->Page(i))) {
                        sheet->SetActivePage(i);
                        QTest::keyClicks(&page->TextEdit(), "Ab");
                    }
                sheet->accept();
            });
            Click(QPoint(400, 400));
            // Longer than the 200 ms delay, so the callback has run by the time the method goes
            // on, even if the click itself returned at once.
            QTest::qWait(400);
            break;
        default:
            for (const QPoint at : {QPoint(100, 300), QPoint(300, 200), QPoint(500, 300)})
                Click(at);
            QTest::keyClick(view, Qt::Key_Return);
            break;
        }
        QTest::qWait(30);
    }
    /// The object drawn last, alone in the selection as the user picks it.
    COutlines* SelectDrawn()
    {
        // The newest object is taken to be the last child of the last design. Null means that
        // there is no design or that it is empty, which callers assert on. The design keeps
        // ownership of the object returned.
        CDesign* current = Doc().GetDesign(Doc().GetDesignCount() - 1);
        if (!current || current->Children().empty())
            return nullptr;
        COutlines* drawn = current->Children().back().get();
        Doc().SetEditMode(1);
        Doc().Selection() = {drawn};
        // Writing to the selection alone tells nobody. The hint makes the views and the bar take
        // up the selected object, and the wait lets pending events run before values are read.
        Doc().UpdateViews(nullptr, HintSelectionChanged);
        QTest::qWait(30);
        return drawn;
    }

    CDynamicMainBar* bar = nullptr;
};

TEST_F(NewObjectDefaultsProgram, AValueSetOnTheBarBeforeDrawingIsTheValueTheDrawnObjectHas)
{
    const BarDefaultCase cases[] = {
        {"walk length", CommandId::InsertWalk, "walk.StLength", 1.5},
        {"fill density", CommandId::InsertComplexFill, "fill.Density", 1.5},
        {"fill pull", CommandId::InsertComplexFill, "pullcomp.PullComp", 1.5},
        {"lettering height", CommandId::InsertLettering, "lettering.letters.Height", 1.5},
        {"column density", CommandId::InsertColumn1, "fill.Density", 1.5},
        {"column pull", CommandId::InsertColumn1, "pullcomp.PullComp", 2.25},
    };
    // The rows share one document, so a later row starts from the defaults that earlier rows left
    // behind.
    for (const BarDefaultCase& row : cases) {
        SCOPED_TRACE(row.name);
        Command(row.kind)->trigger();
        QTest::qWait(30);
        // With an object selected the bar would show that object's value and the test would prove
        // nothing about defaults.
        ASSERT_TRUE(Doc().Selection().empty());
        ASSERT_TRUE(Control(row.key)->isVisible()) << "the bar shows the value for the kind being drawn";
        const double set = SetOnBar(row.key, row.factor);
        Draw(row.kind);
        ASSERT_NE(SelectDrawn(), nullptr);
        ASSERT_TRUE(Control(row.key)->isVisible());
        EXPECT_NEAR(bar->GetDoubleValue(row.key), set, 1e-3) << "the drawn object has what the bar showed";
        // Back to an empty selection, which the next row asserts after choosing its tool.
        Doc().SetEditMode(1);
        Doc().Selection().clear();
        Doc().UpdateViews(nullptr, HintSelectionChanged);
    }
}

TEST_F(NewObjectDefaultsProgram, ATieSwitchedForNewObjectsIsSewnByTheDrawnObject)
{
    struct TieCase {
        const char* name;
        CommandId kind;
        const char* key;
        int flag;
    };
    const TieCase cases[] = {
        {"walk tie in", CommandId::InsertWalk, "lock.TieIn", LockFlag::TieIn},
        {"fill tie off", CommandId::InsertComplexFill, "lock.TieOff", LockFlag::TieOff},
        {"column auto trim", CommandId::InsertColumn1, "lock.AutoTrim", LockFlag::AutoTrim},
        {"lettering tie in", CommandId::InsertLettering, "lock.TieIn", LockFlag::TieIn},
    };
    for (const TieCase& row : cases) {
        SCOPED_TRACE(row.name);
        Command(row.kind)->trigger();
        QTest::qWait(30);
        ASSERT_TRUE(Doc().Selection().empty());
        // The state before the click is remembered because the click toggles the box: if the flag
        // was off, the drawn object must have it, and if it was on, the object must lack it.
        const bool was = (Doc().GetPrjDefaults().LockFlags & static_cast<std::uint32_t>(row.flag)) != 0;
        CObjectPropertiesDlg* sheet = OpenSheetToApply();
        ASSERT_NE(sheet, nullptr);
        ASSERT_TRUE(sheet->SelectPageByName(CTieInAndOffTreeProp::kTreePath));
        CDynTreePageBase* page = sheet->ActivePage();
        const CDynamicControls::Record* record = page->FindControl(row.key);
        ASSERT_NE(record, nullptr);
        // The check box is the window under the record's label id, not under its control id.
        auto* box = qobject_cast<QCheckBox*>(page->Window(record->labelId));
        ASSERT_NE(box, nullptr);
        ASSERT_EQ(box->isChecked(), was) << "the page shows what new objects get";
        // Six pixels from the left edge hits the box's own square or its label, however wide the
        // widget has been laid out.
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
        QTest::mouseClick(sheet->ApplyButton(), Qt::LeftButton);
        if (const char* folder = std::getenv("CORVANTIA_RENDER_DIR"))
            sheet->grab().save(QString("%1/new-object-ties-%2.png").arg(folder).arg(static_cast<int>(row.kind)));
        sheet->close();
        QTest::qWait(30);

        // The tool is chosen again after the sheet has been closed, so that the clicks in Draw
        // reach an active tool.
        Command(row.kind)->trigger();
        QTest::qWait(30);
        Draw(row.kind);
        COutlines* drawn = SelectDrawn();
        ASSERT_NE(drawn, nullptr);
        EXPECT_EQ((drawn->m_nLockFlags & row.flag) != 0, !was) << "the drawn object has what the page showed";
        if (const char* folder = std::getenv("CORVANTIA_RENDER_DIR"))
            app.MainFrame()->grab().save(
                QString("%1/new-object-drawn-%2.png").arg(folder).arg(static_cast<int>(row.kind)));
        Doc().Selection().clear();
        Doc().UpdateViews(nullptr, HintSelectionChanged);
    }
}

TEST_F(NewObjectDefaultsProgram, ATieSavedFromTheSelectionToTheDefaultsIsSewnByTheNextObjectDrawn)
{
    Command(CommandId::InsertWalk)->trigger();
    QTest::qWait(30);
    Draw(CommandId::InsertWalk);
    COutlines* walk = SelectDrawn();
    ASSERT_NE(walk, nullptr);
    // The first walk starts without the tie, so a tie on the second walk has to come from the save
    // below.
    ASSERT_FALSE(walk->m_nLockFlags & LockFlag::TieIn);
    // Noted before the save, to show later that saving to the defaults leaves the current palette
    // colour alone.
    const auto paletteColour = Doc().GetPrjDefaults().LogicalPalette.GetCurrentColorInfo().m_nColor;

    CObjectPropertiesDlg* sheet = OpenSheetToApply();
    ASSERT_NE(sheet, nullptr);
    ASSERT_TRUE(sheet->SelectPageByName(CTieInAndOffTreeProp::kTreePath));
    CDynTreePageBase* page = sheet->ActivePage();
    const CDynamicControls::Record* record = page->FindControl("lock.TieIn");
    ASSERT_NE(record, nullptr);
    auto* box = qobject_cast<QCheckBox*>(page->Window(record->labelId));
    ASSERT_NE(box, nullptr);
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
    QTest::mouseClick(sheet->ApplyButton(), Qt::LeftButton);
    // With the walk selected, Apply changes the walk itself. Carrying the tie over to the defaults
    // is the separate step that follows.
    ASSERT_TRUE(walk->m_nLockFlags & LockFlag::TieIn);
    ASSERT_TRUE(sheet->SaveToDefaults(false));
    sheet->close();
    QTest::qWait(30);
    // Without this the bar would go on showing the old walk instead of the defaults.
    Doc().Selection().clear();
    Doc().UpdateViews(nullptr, HintSelectionChanged);

    // Choosing the tool shows its defaults on the bar, which exchanges them with the style once more.
    Command(CommandId::InsertWalk)->trigger();
    QTest::qWait(30);
    EXPECT_TRUE(Doc().GetPrjDefaults().LockFlags & LockFlag::TieIn) << "the project keeps the saved tie";
    Draw(CommandId::InsertWalk);
    COutlines* next = SelectDrawn();
    ASSERT_NE(next, nullptr);
    EXPECT_TRUE(next->m_nLockFlags & LockFlag::TieIn) << "the next walk is tied in";
    EXPECT_EQ(Doc().GetPrjDefaults().LogicalPalette.GetCurrentColorInfo().m_nColor, paletteColour)
        << "the palette keeps its current colour";
}

TEST_F(NewObjectDefaultsProgram, ColumnsAndFillsKeepTheirOwnBarValues)
{
    const auto choose = [this](CommandId kind) {
        Command(kind)->trigger();
        QTest::qWait(30);
    };
    // Draws an object of the kind and returns the density the bar shows for it while it is
    // selected, then clears the selection so the next tool shows defaults again.
    const auto drawAndRead = [this, &choose](CommandId kind) {
        choose(kind);
        Draw(kind);
        EXPECT_NE(SelectDrawn(), nullptr);
        const double drawn = bar->GetDoubleValue("fill.Density");
        Doc().Selection().clear();
        Doc().UpdateViews(nullptr, HintSelectionChanged);
        return drawn;
    };
    choose(CommandId::InsertComplexFill);
    const double fill = SetOnBar("fill.Density", 1.5);
    choose(CommandId::InsertColumn1);
    // A reference to the live defaults, so the check after the next bar entry sees the new density
    // without fetching them again.
    const CPrjDefaults& defaults = Doc().GetPrjDefaults();
    EXPECT_NEAR(bar->GetDoubleValue("fill.Density"), defaults.StitchParams.m_dDensity, 1e-3)
        << "with a column tool the bar shows the column density";
    // The factor differs from the fill's 1.5, which helps to tell the two densities apart.
    const double column = SetOnBar("fill.Density", 2.0);
    EXPECT_NEAR(defaults.StitchParams.m_dDensity, column, 1e-3) << "the classic column page shows it as well";
    choose(CommandId::InsertComplexFill);
    EXPECT_NEAR(bar->GetDoubleValue("fill.Density"), fill, 1e-3) << "the fill density is still the fill's";

    // Both values are set before either object is drawn, so a value leaking from one kind to the
    // other would show up here.
    EXPECT_NEAR(drawAndRead(CommandId::InsertComplexFill), fill, 1e-3);
    EXPECT_NEAR(drawAndRead(CommandId::InsertColumn1), column, 1e-3);
}

} // namespace
} // namespace corvantia::testing
