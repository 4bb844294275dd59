/*
 * Tests fabric styles through their property sheet and through the box on the toolbar: saving and
 * deleting style files, applying a style to objects, and following it through undo, redo and a
 * saved design. Setup registers the property pages and enables the feature in the profile before
 * the commands are refreshed. The sheet is reached in two ways, by the real command with a polling
 * timer that answers it, or shown directly and owned by the fixture. Column density is the measure
 * used to tell whether a style reached an object.
 */
#include "DesignProgram.h"

#include "app/panels/classic/ColumnProp.h"
#include "app/panels/classic/FabricStylesProp.h"
#include "app/panels/classic/PropertyPages.h"
#include "app/panels/classic/PropertySheet.h"
#include "app/panels/classic/ToolPages.h"
#include "document/UpdateHints.h"
#include "document/pages/PageContext.h"
#include "objects/columns/Column.h"
#include "platform/settings/ProfileSections.h"
#include "platform/settings/SettingsProfile.h"
#include "stitches/points/PointKinds.h"
#include "styles/FabricStyle.h"
#include "styles/PrjDefaults.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QTabWidget>

#include <filesystem>

namespace corvantia {
namespace {

namespace fs = std::filesystem;
using testing::NewDesignProgram;

/// A column density the style keeps, far from the factory's, in internal points.
constexpr double kCanvasDensity = 9.0;

// These pictures go to the system's temporary folder on every run, without a setting to turn them
// on.
QString Shot(const char* name)
{
    return QString::fromStdString((fs::temp_directory_path() / name).string());
}

class FabricStylesProgram : public NewDesignProgram {
protected:
    void SetUp() override
    {
        NewDesignProgram::SetUp();
        RegisterClassicPages();
        // The setting has to be in the profile before the commands are updated, as the first test
        // expects the command to be visible.
        app.MainFrame()->Profile().WriteInt(ProfileSection::kSettings, "FabricStyles", 1);
        app.MainFrame()->UpdateFabricStyleCommands();
    }
    void TearDown() override
    {
        // The sheet and its pages go first, before the page context is reset beneath them.
        prepared.reset();
        ResetPageContext();
    }

    /// A column across the design at that height, stitched from the new-object defaults.
    COutlines* AddColumn(double top = 0.0)
    {
        auto column = std::make_unique<CColumn1>(&Doc().GetNewObjectDefaults());
        // The rails run side by side through x = 0, 300 and 600 with 120 between them. Columns
        // added at heights 0, 300 and 600 therefore do not overlap.
        for (double x : {0.0, 300.0, 600.0}) {
            column->m_rail1Points.Append(CPoint2D(x, top), PointKind::Corner);
            column->m_rail2Points.Append(CPoint2D(x, top + 120), PointKind::Corner);
        }
        column->CalcWireframeAt({}, 4);
        column->GenerateStitches(1);
        // Taken before the move. Tests that undo or apply a style afterwards read the column
        // through `Object` instead, which looks it up again.
        COutlines* added = column.get();
        if (!Doc().GetCurrentDesign())
            Doc().InsertDesign(false);
        // Added straight to the design with no undo action around it, so adding a column leaves
        // the undo count alone.
        Doc().GetCurrentDesign()->AddChild(std::move(column));
        Doc().UpdateViews(nullptr, HintAll);
        return added;
    }
    // Fetches the child from the first design at each call, so it shows what a style, Undo or Redo
    // has left there. The index must be valid.
    COutlines* Object(int index) const { return design->Document().GetDesign(0)->GetChild(index); }
    static double Density(const COutlines* object) { return object->m_stitchParam.m_dDensity; }

    void ShotView(const char* name)
    {
        Command(CommandId::ViewFitWindow)->trigger();
        view->DrawAll();
        QTest::qWait(50);
        view->viewport()->grab().save(Shot(name));
    }

    /// Runs "Fabric Styles..."; `answer` sees the sheet once it shows and closes it.
    void RunCommand(const std::function<void(COru4PropertySheet&)>& answer)
    {
        // The answer may process events while the sheet is still up, and a later tick would then
        // call it a second time; this flag prevents that.
        bool seen = false;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* sheet = dynamic_cast<COru4PropertySheet*>(QApplication::activeModalWidget());
            if (!sheet || seen || !sheet->isVisible())
                return;
            seen = true;
            answer(*sheet);
        });
        // Started before the command, because `trigger` does not return while the sheet runs its
        // modal loop and the ticks arrive inside that loop. `answer` therefore has to close the
        // sheet.
        poll.start(60);
        Command(CommandId::FabricStyles)->trigger();
        poll.stop();
        EXPECT_TRUE(seen);
    }

    /// The fabric styles' set on the active design, shown without a loop of its own.
    CFabricStylesProp& Open()
    {
        // Stays on after this returns; a test that calls `Open` switches it off again at its end.
        Doc().SetFabricStylesMode(true);
        // Kept in the fixture, so the page returned below stays alive for the rest of the test.
        prepared = std::make_unique<PreparedPageSet>(PreparePropertyPages(FabricStylesPageSet(Doc())));
        prepared->sheet->show();
        QTest::qWait(20);
        return *Page<CFabricStylesProp>(*prepared->sheet);
    }

    // Finds the first page of a kind, or null when the set has none.
    template <class Kind> static Kind* Page(const COru4PropertySheet& sheet)
    {
        for (int i = 0; i < sheet.PageCount(); ++i)
            if (auto* page = dynamic_cast<Kind*>(sheet.Page(i)))
                return page;
        return nullptr;
    }
    // Does nothing when there is no such page. The short wait lets the page appear before keys or
    // clicks are sent to it.
    template <class Kind> static void Show(COru4PropertySheet& sheet)
    {
        for (int i = 0; i < sheet.PageCount(); ++i)
            if (dynamic_cast<Kind*>(sheet.Page(i)))
                sheet.SetActivePage(i);
        QTest::qWait(20);
    }
    static void TypeName(CFabricStylesProp& page, const char* name)
    {
        // Selecting first makes the keys replace the old name. An empty `name` sends no keys, so
        // the old text would stay.
        page.StyleBox().lineEdit()->selectAll();
        QTest::keyClicks(page.StyleBox().lineEdit(), name);
    }
    static void Type(QLineEdit& edit, const QString& text)
    {
        edit.selectAll();
        QTest::keyClicks(&edit, text);
    }

    /// A style file "Canvas" whose columns are as dense as `kCanvasDensity`.
    void WriteCanvasStyle()
    {
        CFabricStyle canvas(&Doc().GetPrjDefaults());
        // The density and the sewing speed are the marks by which a test recognises this style;
        // the rest comes from the project's defaults.
        canvas.Defaults->StitchParams.m_dDensity = kCanvasDensity;
        canvas.SewSpeed = 650;
        // A failed assertion here leaves this helper, but the test that called it runs on.
        ASSERT_TRUE(canvas.SaveStyleFile("Canvas"));
    }

    std::unique_ptr<PreparedPageSet> prepared;
};

TEST_F(FabricStylesProgram, AStyleSavedFromThePagesGoesToTheSelectionAsOneUndoStep)
{
    ASSERT_TRUE(Command(CommandId::FabricStyles)->isVisible());
    COutlines* column = AddColumn();
    AddColumn(300.0);
    // Just the first column is selected; the second shows whether the style spreads further than
    // it should.
    Doc().Selection() = {column};
    Doc().UpdateViews(nullptr, HintSelectionChanged);
    ShotView("fabric-styles-before.png");
    const double before = Density(column);
    const int steps = Doc().GetUndoCount();

    RunCommand([&](COru4PropertySheet& sheet) {
        EXPECT_EQ(sheet.windowTitle(), "Fabric Styles");
        QStringList captions;
        for (int i = 0; i < sheet.PageCount(); ++i)
            captions << QString::fromStdString(sheet.Page(i)->Caption());
        EXPECT_EQ(captions.size(), 7) << captions.join(", ").toStdString();
        CFabricStylesProp* page = Page<CFabricStylesProp>(sheet);
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(sheet.ActivePage(), page);
        EXPECT_EQ(page->StyleBox().itemText(0), "No Fabric Style");
        EXPECT_EQ(page->Style(), nullptr);
        // With no style chosen, the list starts with every alphabet ticked.
        for (int row = 0; row < page->AlphabetList().count(); ++row)
            EXPECT_EQ(page->AlphabetList().item(row)->checkState(), Qt::Checked);

        Show<CColumnProp>(sheet);
        auto* columns = Page<CColumnProp>(sheet);
        const double shown = columns->DensityEdit().text().toDouble();
        // Doubles the number the page shows, whatever unit it is in. The test later asks merely
        // that the density differs, so it needs no conversion to internal points.
        Type(columns->DensityEdit(), QString::number(shown * 2.0));
        Show<CFabricStylesProp>(sheet);
        TypeName(*page, "Canvas");
        QTest::mouseClick(&page->SaveButton(), Qt::LeftButton);
        EXPECT_TRUE(fs::exists(FabricStyleFolder() / "Canvas.FAB"));
        EXPECT_EQ(page->StyleBox().currentText(), "Canvas");
        // Limits the style to the selection; the number behind this button is also what the
        // profile is expected to hold afterwards.
        page->ApplyTypeGroup().button(FabricStyleApply::kSelection)->click();
        sheet.grab().save(Shot("fabric-styles-page.png"));
        sheet.accept();
    });

    ASSERT_NE(Doc().GetFabricStyle(), nullptr);
    EXPECT_EQ(Doc().GetFabricStyle()->GetName(), "Canvas");
    EXPECT_EQ(Doc().GetUndoCount(), steps + 1);
    // Read through the index and not through `column`, as applying the style may have replaced the
    // object.
    const double styled = Density(Object(0));
    EXPECT_NE(styled, before) << "the density typed on the column page";
    EXPECT_DOUBLE_EQ(Density(Object(1)), before) << "the column left unselected keeps its density";
    // The choice is remembered in the profile, so it also governs a style picked later from the
    // toolbar's box.
    EXPECT_EQ(app.MainFrame()->Profile().GetInt(ProfileSection::kDefaults, "FabricStyleApplyType", 0), 1);
    ShotView("fabric-styles-after.png");

    // A single Undo has to remove the document's style and restore the column's density together.
    Command(CommandId::EditUndo)->trigger();
    EXPECT_EQ(Doc().GetFabricStyle(), nullptr);
    EXPECT_DOUBLE_EQ(Density(Object(0)), before);
    Command(CommandId::EditRedo)->trigger();
    ASSERT_NE(Doc().GetFabricStyle(), nullptr);
    EXPECT_DOUBLE_EQ(Density(Object(0)), styled);
}

TEST_F(FabricStylesProgram, TheBarsBoxGivesTheProjectItsStyleNewObjectsTakeItAndTheSavedDesignKeepsIt)
{
    WriteCanvasStyle();
    AddColumn();
    AddColumn(300.0);
    // Set in advance because the toolbar's box has no buttons for it. With the whole project as
    // target, both columns change though neither is selected.
    app.MainFrame()->Profile().WriteInt(ProfileSection::kDefaults, "FabricStyleApplyType", FabricStyleApply::kProject);
    Command(CommandId::ViewFabricStyleBar)->trigger();
    // Reads the styles again, so the file written at the start of the test appears in the box.
    app.MainFrame()->ReloadFabricStyles();
    QComboBox* box = app.MainFrame()->FabricStyleBox();
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(box->isVisible());
    // The entry for no style and the one saved file.
    ASSERT_EQ(box->count(), 2);
    EXPECT_EQ(box->itemText(1), "Canvas");
    const int steps = Doc().GetUndoCount();

    box->setFocus();
    // Moves from the first entry to "Canvas" as a user would, which applies the style.
    QTest::keyClick(box, Qt::Key_Down);
    ASSERT_NE(Doc().GetFabricStyle(), nullptr);
    EXPECT_EQ(Doc().GetFabricStyle()->SewSpeed, 650);
    EXPECT_EQ(Doc().GetUndoCount(), steps + 1);
    EXPECT_NEAR(Density(Object(0)), kCanvasDensity, 1e-6);
    EXPECT_NEAR(Density(Object(1)), kCanvasDensity, 1e-6);
    // The column is built from the new-object defaults, so this shows that the style reached those
    // as well as the existing objects.
    EXPECT_NEAR(Density(AddColumn(600.0)), kCanvasDensity, 1e-6) << "a new column starts from the style";
    app.MainFrame()->grab().save(Shot("fabric-styles-bar.png"));

    const fs::path path = home.Path() / "Styled.ziv";
    ASSERT_TRUE(Doc().SaveDesignFile(path));
    COru4Doc reopened;
    // Opens the file as the program does when the user opens a document, and the style must come
    // with it.
    ASSERT_EQ(reopened.OnOpenDocument(path), OpenResult::Opened);
    ASSERT_NE(reopened.GetFabricStyle(), nullptr);
    EXPECT_EQ(reopened.GetFabricStyle()->GetName(), "Canvas");

    // Adding the third column made no undo step, so this takes back the style itself.
    Command(CommandId::EditUndo)->trigger();
    EXPECT_EQ(Doc().GetFabricStyle(), nullptr);
    EXPECT_NE(Density(Object(0)), kCanvasDensity);
}

TEST_F(FabricStylesProgram, TheBarsBoxShowsTheStyleThatUndoAndRedoLeave)
{
    WriteCanvasStyle();
    CFabricStyle twill(&Doc().GetPrjDefaults());
    ASSERT_TRUE(twill.SaveStyleFile("Twill"));
    AddColumn();
    Command(CommandId::ViewFabricStyleBar)->trigger();
    app.MainFrame()->ReloadFabricStyles();
    QComboBox* box = app.MainFrame()->FabricStyleBox();
    ASSERT_NE(box, nullptr);
    // No style, "Canvas" and "Twill", in that order, which the two key presses below rely on.
    ASSERT_EQ(box->count(), 3);
    box->setFocus();
    // Each press applies a style of its own and so makes its own step: first "Canvas", then
    // "Twill".
    QTest::keyClick(box, Qt::Key_Down);
    QTest::keyClick(box, Qt::Key_Down);
    ASSERT_EQ(box->currentText(), "Twill");

    struct Step {
        CommandId command;
        const char* shown;
    };
    // The walk goes back over both steps and forward again: from "Twill" to "Canvas", to none, to
    // "Canvas" and to "Twill".
    for (const Step& step : {Step{CommandId::EditUndo, "Canvas"}, Step{CommandId::EditUndo, "No Fabric Style"},
             Step{CommandId::EditRedo, "Canvas"}, Step{CommandId::EditRedo, "Twill"}}) {
        Command(step.command)->trigger();
        QTest::qWait(10);
        const CFabricStyle* held = Doc().GetFabricStyle();
        // The document has a null style where the box shows a text, so null is turned into that
        // text before comparing.
        EXPECT_EQ(held ? held->GetName() : std::string("No Fabric Style"), step.shown);
        EXPECT_EQ(box->currentText().toStdString(), step.shown);
    }
    app.MainFrame()->grab().save(Shot("fabric-styles-redo.png"));
}

TEST_F(FabricStylesProgram, ReservedNamesAreRefusedDeletingTheLastStyleLeavesNoneAndUseAllLocksThePages)
{
    CFabricStylesProp& page = Open();
    TypeName(page, "denim");
    QTest::mouseClick(&page.SaveButton(), Qt::LeftButton);
    // The fixture collects messages instead of showing them, so a refusal can be read here without
    // a dialog to close.
    ASSERT_FALSE(prompts.messages.empty());
    EXPECT_EQ(prompts.messages.back(),
        "denim is a name that is reserved by Varno.\nPlease select another name for your fabric style.");
    EXPECT_FALSE(fs::exists(FabricStyleFolder() / "denim.FAB"));

    prompts.messages.clear();
    TypeName(page, "");
    // Typing an empty name leaves the old text in place, so the field is cleared by hand to reach
    // the check for a missing name.
    page.StyleBox().lineEdit()->clear();
    QTest::mouseClick(&page.SaveButton(), Qt::LeftButton);
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages.back(), "Please enter a fabric style name.");

    TypeName(page, "Cap Mesh");
    QTest::mouseClick(&page.SaveButton(), Qt::LeftButton);
    // The accepted name joins the entry for no style and becomes the current one.
    ASSERT_EQ(page.StyleBox().count(), 2);
    EXPECT_EQ(page.StyleBox().currentIndex(), 1);
    page.StyleBox().setCurrentIndex(1);
    QTest::mouseClick(&page.DeleteButton(), Qt::LeftButton);
    EXPECT_FALSE(fs::exists(FabricStyleFolder() / "Cap Mesh.FAB"));
    // Deleting the one saved style removes its file and its entry, and the box falls back to no
    // style.
    EXPECT_EQ(page.StyleBox().count(), 1);
    EXPECT_EQ(page.StyleBox().currentIndex(), 0);
    EXPECT_EQ(page.Style(), nullptr);

    // Aims at the tick mark near the left edge, because a click in the middle of a wide check box
    // can miss the part that reacts.
    QTest::mouseClick(&page.UseAllCheck(), Qt::LeftButton, {}, QPoint(6, page.UseAllCheck().height() / 2));
    Show<CColumnProp>(*prepared->sheet);
    EXPECT_FALSE(Page<CColumnProp>(*prepared->sheet)->DensityEdit().isEnabled());
    Show<CFabricStylesProp>(*prepared->sheet);
    // A second click clears the box, and the column page has to become editable again.
    QTest::mouseClick(&page.UseAllCheck(), Qt::LeftButton, {}, QPoint(6, page.UseAllCheck().height() / 2));
    Show<CColumnProp>(*prepared->sheet);
    EXPECT_TRUE(Page<CColumnProp>(*prepared->sheet)->DensityEdit().isEnabled());

    // Apply with no style hands the document none.
    EXPECT_TRUE(prepared->sheet->ApplyPages());
    EXPECT_EQ(Doc().GetFabricStyle(), nullptr);
    // Undoes the mode that `Open` switched on in the document.
    Doc().SetFabricStylesMode(false);
}

} // namespace
} // namespace corvantia
