#include "GarmentProgram.h"

#include "platform/settings/ProfileSections.h"

#include <QMenu>
#include <QMenuBar>

namespace corvantia::testing {
namespace {

constexpr int kObjectBarId = 145;
constexpr int kSlowRedrawBarId = 995;
constexpr int kContextBarId = 1057;
constexpr int kMiniPaletteBarId = 1075;

class GarmentModeProgram : public GarmentProgram {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(started);
        app.MainFrame()->resize(1280, 800);
        app.MainFrame()->show();
        WriteJpeg(home.Path() / "front.jpg", GarmentPicture());
    }

    CMainFrame& Frame() { return *app.MainFrame(); }
    bool Shown(int barId) { return !Frame().ToolBar(barId)->isHidden(); }
    /// The bars of editing that garment mode puts away, by whether each is shown.
    std::vector<bool> EditingBarsShown()
    {
        return {Shown(kObjectBarId), Shown(kContextBarId), Shown(kInputBarId), Shown(kMiniPaletteBarId)};
    }
    bool GarmentBarShown() { return Frame().GarmentBar() && !Frame().GarmentBar()->isHidden(); }
    CDesignDocument* NewDesign()
    {
        Command(CommandId::FileNew)->trigger();
        return Designs().ActiveDesign();
    }
    void Activate(CDesignDocument& design)
    {
        Area().setActiveSubWindow(design.Window());
        QTest::qWait(20);
    }
    void SaveScreenshot(const std::string& name)
    {
        if (const char* folder = std::getenv("CORVANTIA_RENDER_DIR")) {
            QTest::qWait(50);
            Frame().grab().save(QString::fromStdString((fs::path(folder) / name).string()));
        }
    }
};

// The bars follow the active window: a garment document shows the garment bar in place of the bars of digitizing
// and object editing, a plain design brings those back as they were, and the garment sheet goes with its mode.
TEST_F(GarmentModeProgram, TheBarsFollowWhetherTheActiveDesignIsAGarment)
{
    const std::vector<bool> editing{true, true, true, true};
    // A bar the user had put away stays away after garment mode.
    Command(CommandId::ViewSlowRedrawBar)->trigger();
    ASSERT_FALSE(Shown(kSlowRedrawBarId));
    CDesignDocument* plain = NewDesign();
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(EditingBarsShown(), editing);
    EXPECT_FALSE(Frame().IsProductMode());
    EXPECT_EQ(Frame().GarmentBar(), nullptr) << "made on the first switch";

    CDesignDocument* garment = NewDesign();
    InsertView(home.Path() / "front.jpg");
    ASSERT_TRUE(garment->HoldsProductData());
    EXPECT_TRUE(Frame().IsProductMode());
    EXPECT_TRUE(GarmentBarShown());
    EXPECT_EQ(EditingBarsShown(), std::vector<bool>(4, false));
    EXPECT_TRUE(Shown(CMainFrame::kStandardBarId));
    EXPECT_FALSE(Command(CommandId::ViewInputBar)->isChecked());
    garment->Window()->showMaximized();
    Command(CommandId::ViewFitWindow)->trigger();
    Command(CommandId::GarmentProperties)->trigger();
    CGarmentPropertiesDlg* sheet = Frame().findChild<CGarmentPropertiesDlg*>();
    ASSERT_TRUE(sheet && sheet->isVisible());
    sheet->hide();
    SaveScreenshot("garment-mode-bars.png");
    sheet->show();

    Activate(*plain);
    EXPECT_FALSE(Frame().IsProductMode());
    EXPECT_FALSE(GarmentBarShown());
    EXPECT_EQ(EditingBarsShown(), editing);
    EXPECT_FALSE(Shown(kSlowRedrawBarId));
    EXPECT_FALSE(sheet->isVisible()) << "the garment sheet belongs to garment mode";
    SaveScreenshot("garment-mode-left.png");

    // The object sheet, open over the plain design, makes way for the garment's.
    AddStitches(plain->Document());
    Command(CommandId::EditSelectAll)->trigger();
    Command(CommandId::EditProperties)->trigger();
    CObjectPropertiesDlg* objectSheet = ShownPropertiesSheet();
    ASSERT_NE(objectSheet, nullptr);
    Activate(*garment);
    EXPECT_TRUE(Frame().IsProductMode());
    EXPECT_TRUE(GarmentBarShown());
    EXPECT_FALSE(objectSheet->isVisible());

    // A garment saved, closed and opened again: closing leaves the plain design's bars, opening shows the garment's.
    FileDialogAnswer saveAs(0, (home.Path() / "shirt").string());
    Command(CommandId::FileSaveAs)->trigger();
    ASSERT_TRUE(fs::exists(home.Path() / "shirt.gfm"));
    Command(CommandId::FileClose)->trigger();
    Settle();
    ASSERT_NE(Designs().ActiveDesign(), nullptr);
    EXPECT_FALSE(Designs().ActiveDesign()->HoldsProductData());
    EXPECT_FALSE(Frame().IsProductMode());
    EXPECT_EQ(EditingBarsShown(), editing);
    ASSERT_NE(app.OpenDocumentFile((home.Path() / "shirt.gfm").string()), nullptr);
    Settle();
    EXPECT_TRUE(Frame().IsProductMode());
    EXPECT_TRUE(GarmentBarShown());

    // With no window left the editing bars come back.
    Command(CommandId::WindowCloseAll)->trigger();
    Settle();
    ASSERT_EQ(Designs().ActiveDesign(), nullptr);
    EXPECT_FALSE(Frame().IsProductMode());
    EXPECT_FALSE(GarmentBarShown());
    EXPECT_EQ(EditingBarsShown(), editing);
}

// What the garment bar draws is selected and edited without the input bar: Insert/Edit Mode leaves the drawing
// tool, a click selects the shape and Delete removes it; the right button opens no menu of the view.
TEST_F(GarmentModeProgram, ShapesDrawnInGarmentModeAreSelectedFromTheMenuAndDeletedWithTheKey)
{
    constexpr int kEditMode = 1;
    CDesignDocument* garment = NewDesign();
    InsertView(home.Path() / "front.jpg");
    ASSERT_TRUE(Frame().IsProductMode());
    garment->Window()->showMaximized();
    Command(CommandId::ViewFitWindow)->trigger();
    QTest::qWait(50);
    COru4View& view = *garment->View();
    QWidget* canvas = view.viewport();
    COru4Doc& document = garment->Document();

    ASSERT_TRUE(Frame().GarmentBar()->actions().contains(Command(CommandId::InsertVectorFill)));
    Command(CommandId::InsertVectorFill)->trigger();
    for (const QPoint at : {QPoint(300, 200), QPoint(500, 200), QPoint(500, 400), QPoint(300, 400)})
        QTest::mouseClick(canvas, Qt::LeftButton, {}, at);
    QTest::keyClick(&view, Qt::Key_Return);
    CDesign* layer = document.GetCurrentDesign();
    ASSERT_NE(layer, nullptr);
    ASSERT_EQ(layer->GetChildCount(), 1);
    SaveScreenshot("garment-mode-drawn.png");

    QAction* editMode = Command(CommandId::EditMode);
    bool inMenu = false;
    for (QAction* menu : Frame().menuBar()->actions())
        if (menu->menu() && menu->menu()->actions().contains(editMode))
            inMenu = true;
    ASSERT_TRUE(inMenu && editMode->isVisible() && editMode->isEnabled());
    editMode->trigger();
    EXPECT_EQ(document.GetEditMode(), kEditMode);
    ClickAsUser(canvas, Qt::LeftButton, QPoint(400, 300));
    ASSERT_EQ(document.Selection().size(), 1u) << "a click inside the shape selects it";
    bool menuShown = false;
    QTimer::singleShot(200, [&] {
        for (QWidget* window : QApplication::topLevelWidgets())
            if (qobject_cast<QMenu*>(window) && window->isVisible()) {
                menuShown = true;
                window->close();
            }
    });
    ClickAsUser(canvas, Qt::RightButton, QPoint(700, 600));
    QTest::qWait(300);
    EXPECT_FALSE(menuShown);
    const int designs = document.GetDesignCount();
    QTest::keyClick(&view, Qt::Key_Delete);
    EXPECT_TRUE(document.Selection().empty());
    EXPECT_EQ(document.GetDesignCount(), designs - 1) << "the layer that the deletion empties goes with its shape";
}

// The layout the bars have in garment mode is not kept: closing in garment mode leaves the stored layout as it was.
TEST_F(GarmentModeProgram, ClosingInGarmentModeKeepsTheStoredBarLayout)
{
    SettingsProfile& profile = CurrentHost().Profile();
    profile.WriteString(ProfileSection::kFrame, "General", "stored");
    profile.WriteInt(ProfileSection::kFrame, "TBVersion", 7);
    NewDesign();
    InsertView(home.Path() / "front.jpg");
    ASSERT_TRUE(Frame().IsProductMode());
    Frame().close();
    EXPECT_EQ(profile.GetString(ProfileSection::kFrame, "General", ""), "stored");
    EXPECT_EQ(profile.GetInt(ProfileSection::kFrame, "TBVersion", 0), 7);
}

} // namespace
} // namespace corvantia::testing
