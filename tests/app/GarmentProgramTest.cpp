/*
 * Drives the running program through its commands, bars, sheets and dialogs, then checks the
 * outcome in the document, in the pixels of the shown picture and in the files written. A test
 * that needs a garment writes a small picture, inserts it as a view, draws layers over that
 * picture and calls RefreshGarmentView before it acts. Since a command that opens a dialog returns
 * after the dialog has closed, the answer is armed first, as a timer or a FileDialogAnswer, and
 * the command is triggered second. A layer's colours are selected by number, with 0 for its own
 * colour and stored colours counted from 1. When CORVANTIA_RENDER_DIR is set, tests also leave
 * pictures there for a person to look at.
 */
#include "GarmentProgram.h"

#include "app/panels/ObjectPropertiesDlg.h"
#include "app/panels/garment/GarmentColorsPage.h"
#include "app/view/OnScreenRuler.h"
#include "document/Undo.h"
#include "document/UpdateHints.h"
#include "products/areas/ApplicationArea3D.h"

#include <QMenu>
#include <QToolButton>

namespace corvantia::testing {
namespace {

/// Gives the garment's shown view the layers "Body", in red, green and navy, and "Collar", in white and gold.
CGPColorComboData& AddColouredBodyAndCollar(COru4Doc& document)
{
    // The view must already be inserted, because AddLayer measures the first picture and places
    // the layer by fractions of it. Body spans 10 to 90 percent of the width and 25 to 95 percent
    // of the height; Collar ends at 25 percent, where Body begins, so the two meet without
    // overlapping.
    AddLayer(document, "Body", 0.1, 0.25, 0.9, 0.95);
    AddLayer(document, "Collar", 0.3, 0.05, 0.7, 0.25);
    CGPColorComboData& garment = *document.GetGarment();
    // These colours hold blue in the high byte and red in the low one: 0x0000C0 is a pure red, and
    // 0x602010 is navy with blue 0x60, green 0x20 and red 0x10. The order of adding fixes the
    // selection numbers, Red 1, Green 2 and Navy 3.
    for (const auto& [name, color] : {std::pair{"Red", 0x0000C0u}, {"Green", 0x20A020u}, {"Navy", 0x602010u}})
        AddSet(*garment.FindLayer("Body", true), name, "", color);
    for (const auto& [name, color] : {std::pair{"White", 0xF0F0F0u}, {"Gold", 0x20B0E0u}})
        AddSet(*garment.FindLayer("Collar", true), name, "", color);
    // The reference points into the document's own garment, so it must not outlive the document.
    // The view has not been refreshed at this point; callers do that once their other changes to
    // the garment are in.
    return garment;
}

// A picture inserted as a garment view makes the design a garment document; its layers are recoloured on screen,
// its previews and product files are written, and it saves and opens again as a garment file.
TEST_F(GarmentProgram, AGarmentIsPreviewedExportedSavedAndOpenedAgain)
{
    ASSERT_TRUE(started);
    RegisterGarmentFixtures();
    app.MainFrame()->resize(1024, 768);
    app.MainFrame()->show();
    // The file names matter: InsertView types the stem as the view's name, so "front" and "back"
    // return below as document titles and as the last part of the exported file names.
    WriteJpeg(home.Path() / "front.jpg", GarmentPicture());
    WriteJpeg(home.Path() / "back.jpg", Picture(200, 160, 0xFF3050A0));

    InsertView(home.Path() / "front.jpg");
    auto* design = dynamic_cast<CDesignDocument*>(app.Documents().ActiveDocument());
    ASSERT_NE(design, nullptr);
    COru4Doc& document = design->Document();
    ASSERT_TRUE(document.HoldsProductData());
    EXPECT_TRUE(design->HoldsProductData());
    ASSERT_EQ(document.Pictures().size(), 1u);
    EXPECT_TRUE(Command(CommandId::SaveGarmentJpegs)->isEnabled());

    AddLayer(document, "Body", 0.1, 0.25, 0.9, 0.95);
    AddLayer(document, "Collar", 0.3, 0.05, 0.7, 0.25);
    // This reference is kept while a view is inserted, deleted and restored by Undo, so the test
    // also relies on the document keeping the same garment object through those steps.
    CGPColorComboData& garment = *document.GetGarment();
    // The third argument is the colour code, which ends up in the exported file names: Green on
    // the body with Black on the collar gives "GR-BK".
    AddSet(*garment.FindLayer("Body", true), "Red", "RD", 0x0000C0);
    AddSet(*garment.FindLayer("Body", true), "Green", "GR", 0x20A020);
    AddSet(*garment.FindLayer("Collar", true), "White", "WH", 0xF0F0F0);
    AddSet(*garment.FindLayer("Collar", true), "Black", "BK", 0x202020);
    AddSet(*garment.FindLayer("Collar", true), "Gold", "GD", 0x20B0E0);
    document.RefreshGarmentView();
    // Stored colours count from 1, so Body 1 is Red and Collar 3 is Gold, the third one added.
    document.SelectGarmentColor("Body", 1);
    document.SelectGarmentColor("Collar", 3);
    design->Window()->showMaximized();
    Command(CommandId::ViewFitWindow)->trigger();
    Screenshot(app, *design, "garment-front-layers.png");
    if (const char* folder = std::getenv("CORVANTIA_RENDER_DIR"))
        document.Pictures().front()->SaveToFile(fs::path(folder) / "garment-front-red-gold.png", true, 72);
    // Bitmap pixels carry red in bits 16 to 23 and blue in the low byte, the reverse of the
    // colours given to AddSet. Red has to lead blue by more than 40 instead of matching an exact
    // value, because the JPEG step and the recolouring both shift the numbers.
    const std::uint32_t body = document.Pictures().front()->GetBitmap()->Pixel(100, 100);
    EXPECT_GT(body >> 16 & 0xFF, (body & 0xFF) + 40) << "the body is red on screen";

    // With a garment already open, the insert adds a second view to it and shows that view. The
    // front's layers leave the document's design list while the back is shown, which is why the
    // count drops to 0.
    InsertView(home.Path() / "back.jpg");
    ASSERT_EQ(garment.Views.size(), 2u);
    EXPECT_EQ(document.GetGarmentViewIndex(), 1);
    EXPECT_EQ(document.GetDesignCount(), 0) << "the back has no layers yet";
    // AddLayer now measures the back's picture. The layer bears the name Body again, so it belongs
    // to the same colour layer as the one on the front; the back gets no collar.
    AddLayer(document, "Body", 0.1, 0.1, 0.9, 0.9);
    ASSERT_TRUE(document.ShowGarmentView(0));
    EXPECT_EQ(document.GetDesignCount(), 2) << "the front comes back with its layers";

    // Delete Garment View takes the front away; Undo shows it again with its layers and colours.
    Command(CommandId::DeleteGarmentView)->trigger();
    ASSERT_EQ(garment.Views.size(), 1u);
    EXPECT_EQ(document.GetTitle(), "back");
    // Lets pending events run after the deletion before the state of the Undo command is read.
    QTest::qWait(50);
    ASSERT_TRUE(Command(CommandId::EditUndo)->isEnabled());
    Command(CommandId::EditUndo)->trigger();
    ASSERT_EQ(garment.Views.size(), 2u);
    EXPECT_EQ(document.GetGarmentViewIndex(), 0);
    EXPECT_EQ(document.GetDesignCount(), 2);
    Command(CommandId::ViewFitWindow)->trigger();
    Screenshot(app, *design, "garment-view-undeleted.png");

    // Both the folder and the typed name are awkward on purpose: "shop.2" contains a dot and
    // "shirt.jpg2" has an extension that is not a picture's. The files must still land in this
    // folder with names starting at plain "shirt".
    const fs::path shop = home.Path() / "shop.2";
    fs::create_directories(shop);
    FileDialogAnswer all(2, (shop / "shirt.jpg2").string());
    Command(CommandId::SaveGarmentJpegs)->trigger();
    ASSERT_TRUE(all.answered);
    // Two body colours times three collar colours make six combinations, and two views make twelve
    // files. The back has no collar layer, yet it is still expected once per combination.
    EXPECT_EQ(FileNames(shop, ".jpg").size(), 12u) << "two views in six combinations";
    // FileNames sorts its result, so the comparison does not depend on the order in which the
    // folder is read.
    EXPECT_EQ(FileNames(shop, ".xml"), (std::vector<std::string>{"shirt-productdata.xml", "shirt-view.xml"}));
    // Green with Black is not the pair on screen, which is Red with Gold, so this shows that the
    // export goes through the combinations and does not just write the current one.
    EXPECT_TRUE(fs::exists(shop / "shirt_GR-BK_front.jpg"));

    // Moves the collar from Gold to Black just before saving, so that the 2 found after reopening
    // must come from the saved file.
    document.SelectGarmentColor("Collar", 2);
    // The name is given without an extension; the program has to add ".gfm" itself.
    FileDialogAnswer saveAs(0, (home.Path() / "shirt").string());
    Command(CommandId::FileSaveAs)->trigger();
    ASSERT_TRUE(saveAs.answered);
    ASSERT_TRUE(fs::exists(home.Path() / "shirt.gfm"));
    // The references taken from this document are not used after the close; what follows works on
    // the reopened one. The short wait lets events left over from closing run first.
    Command(CommandId::FileClose)->trigger();
    QTest::qWait(20);

    CShellDocument* opened = app.OpenDocumentFile((home.Path() / "shirt.gfm").string());
    ASSERT_NE(opened, nullptr);
    COru4Doc& reopened = static_cast<CDesignDocument*>(opened)->Document();
    ASSERT_TRUE(reopened.HoldsProductData());
    EXPECT_EQ(reopened.GetGarment()->Views.size(), 2u);
    EXPECT_EQ(reopened.GetTitle(), "front");
    EXPECT_EQ(reopened.GetDesignCount(), 2);
    EXPECT_EQ(reopened.GetGarment()->GetLayerSelection("Collar"), 2) << "the colours it was saved in";
    static_cast<CDesignDocument*>(opened)->Window()->showMaximized();
    QTest::qWait(20);
    Command(CommandId::ViewFitWindow)->trigger();
    Screenshot(app, *static_cast<CDesignDocument*>(opened), "garment-reopened.png");

    // A garment auto-save left by a run that did not end opens as recovery opens it.
    const fs::path autosave = home.Path() / "~AS7.gfm";
    fs::copy_file(home.Path() / "shirt.gfm", autosave);
    CShellDocument* recovered = app.OpenDocumentFile(autosave.string());
    ASSERT_NE(recovered, nullptr);
    EXPECT_TRUE(recovered->HoldsProductData());
    // The prompts gathered during the whole test are checked here, so an unexpected message from
    // exporting, saving or opening fails the test as well, with its text shown.
    EXPECT_TRUE(prompts.messages.empty()) << (prompts.messages.empty() ? "" : prompts.messages.front());
}

// The garment bar comes up with the first garment: its lists switch views and masks, and Add new color gives the
// current mask's layer a colour made with the sliders, shown on the preview before it is added.
TEST_F(GarmentProgram, TheBarSwitchesViewsAndMasksAndAddsColours)
{
    ASSERT_TRUE(started);
    RegisterGarmentFixtures();
    app.MainFrame()->resize(1280, 800);
    app.MainFrame()->show();
    WriteJpeg(home.Path() / "front.jpg", GarmentPicture());
    WriteJpeg(home.Path() / "back.jpg", Picture(200, 160, 0xFF3050A0));
    // The bar is created with the first garment, so the pointer used below can be fetched only
    // after the first InsertView.
    EXPECT_EQ(app.MainFrame()->findChild<CGarmentToolbar*>(), nullptr) << "no garment yet";

    InsertView(home.Path() / "front.jpg");
    auto* bar = app.MainFrame()->findChild<CGarmentToolbar*>();
    ASSERT_NE(bar, nullptr);
    auto* design = dynamic_cast<CDesignDocument*>(app.Documents().ActiveDocument());
    ASSERT_NE(design, nullptr);
    COru4Doc& document = design->Document();
    AddLayer(document, "Body", 0.1, 0.25, 0.9, 0.95);
    AddLayer(document, "Collar", 0.3, 0.05, 0.7, 0.25);
    document.RefreshGarmentView();
    InsertView(home.Path() / "back.jpg");
    EXPECT_TRUE(bar->isVisible());
    ASSERT_EQ(bar->ViewList()->count(), 2);
    EXPECT_EQ(bar->ViewList()->currentText(), "back");

    bar->ViewList()->setCurrentIndex(0);
    // In Qt, setCurrentIndex changes the list without sending activated, which is reserved for a
    // choice made by the user. The test therefore sends the signal itself; without it the bar
    // would not switch the view.
    emit bar->ViewList()->activated(0);
    EXPECT_EQ(document.GetGarmentViewIndex(), 0);
    EXPECT_EQ(document.GetTitle(), "front");
    // The mask list follows the shown view: the back has no layers, and the front has two in the
    // order they were added, so index 1 is Collar.
    ASSERT_EQ(bar->MaskList()->count(), 2);
    bar->MaskList()->setCurrentIndex(1);
    emit bar->MaskList()->activated(1);
    ASSERT_NE(document.GetCurrentDesign(), nullptr);
    EXPECT_EQ(document.GetCurrentDesign()->GetName(), "Collar");
    EXPECT_EQ(document.Selection().size(), 1u) << "the mask's outline is selected";

    bool seen = false;
    // Set before the command is triggered, because the command does not return while its dialog is
    // open. The timer fires inside the dialog's own event loop, works the controls and closes it.
    QTimer::singleShot(100, [&] {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            auto* dialog = qobject_cast<CChangeColorDialog*>(window);
            if (!dialog || !dialog->isVisible())
                continue;
            seen = true;
            EXPECT_EQ(dialog->SliderValues(), ColorAdjustment{}) << "the target starts as the layer's own colour";
            dialog->HueSlider().setValue(40);
            dialog->SaturationSlider().setValue(80);
            // Setting a slider's value in code does not count as letting go of it, so the release
            // is sent by hand for the dialog to react as it does at the end of a drag.
            emit dialog->SaturationSlider().sliderReleased();
            dialog->CodeEdit().setText("GD");
            if (const char* folder = std::getenv("CORVANTIA_RENDER_DIR"))
                dialog->grab().save(QString::fromStdString((fs::path(folder) / "garment-change-color.png").string()));
            // Add stores the colour and leaves the dialog open, so it still has to be closed.
            // Closing by reject must neither take the stored colour back nor add a second one.
            dialog->AddButton().click();
            dialog->reject();
        }
    });
    Command(CommandId::AddGarmentColor)->trigger();
    ASSERT_TRUE(seen);
    const CGPColorLayer* collar = document.GetGarment()->FindLayer("Collar");
    ASSERT_NE(collar, nullptr);
    // No AddSet was called for the collar in this test, so the colour made in the dialog is its
    // first stored one. It sits at index 0 of Colors but has selection number 1.
    ASSERT_EQ(collar->Colors.size(), 1u) << "Add stored it; Exit added nothing more";
    EXPECT_EQ(collar->Colors[0]->ColorCode, "GD");
    EXPECT_EQ(collar->CurrSelected, 1);
    const std::uint32_t shown = document.Pictures().front()->GetBitmap()->Pixel(100, 20);
    EXPECT_NE(shown & 0xFFFFFF, 0xE0E0D0u) << "the collar shows its new colour";
    // The palette follows the current mask, here Collar. Entry 0 is the layer's own colour, so
    // entry 1 must equal the first stored colour.
    EXPECT_EQ(static_cast<ColorRef>(document.GetProjectPalette()->GetColorRGB(1)), collar->Colors[0]->TargetColor)
        << "the palette lists the layer's colours after its own";
    design->Window()->showMaximized();
    Command(CommandId::ViewFitWindow)->trigger();
    Screenshot(app, *design, "garment-bar.png");
}

// At 1280 pixels wide the garment bar holds every one of its commands on its own row, each as a picture button,
// so that none waits behind the bar's extension.
TEST_F(GarmentProgram, TheBarShowsEveryCommandOnItsRowAt1280PixelsWide)
{
    ASSERT_TRUE(started);
    RegisterGarmentFixtures();
    app.MainFrame()->resize(1280, 800);
    app.MainFrame()->show();
    WriteJpeg(home.Path() / "front.jpg", GarmentPicture());
    InsertView(home.Path() / "front.jpg");
    auto* bar = app.MainFrame()->findChild<CGarmentToolbar*>();
    ASSERT_NE(bar, nullptr);
    // Gives the tool bar time to lay itself out; before that, the visibility of its buttons says
    // nothing about which of them fit.
    QTest::qWait(20);
    int commands = 0;
    for (QAction* action : bar->actions()) {
        if (action->isSeparator() || !action->isVisible())
            continue;
        // Names the action in any failure below, since the checks in the loop look alike for each
        // button.
        SCOPED_TRACE(action->iconText().toStdString());
        // QToolBar hides the widgets of actions that do not fit and moves those actions to its
        // extension menu, so a hidden widget here means that the row was too narrow.
        QWidget* shown = bar->widgetForAction(action);
        ASSERT_NE(shown, nullptr);
        EXPECT_TRUE(shown->isVisible()) << "on the bar, not behind its extension";
        // The view and mask lists are not tool buttons, so they pass the visibility check but are
        // left out of the count.
        if (auto* button = qobject_cast<QToolButton*>(shown)) {
            ++commands;
            EXPECT_FALSE(button->icon().isNull()) << "a picture button";
        }
    }
    // This number has to change together with the bar whenever a command is added to it or
    // removed.
    EXPECT_EQ(commands, 18) << "the garment bar's commands besides its two lists";
}

// Add texture element lays a picture chosen in the texture dialog over the current mask's layer as a new colour of
// that layer, which the preview then shows.
TEST_F(GarmentProgram, ATextureElementCoversTheMasksLayer)
{
    ASSERT_TRUE(started);
    RegisterGarmentFixtures();
    app.MainFrame()->resize(1280, 800);
    app.MainFrame()->show();
    WriteJpeg(home.Path() / "front.jpg", GarmentPicture());
    // PNG keeps transparency, which JPEG cannot, and the dark squares of the checker are half
    // transparent.
    const auto png = EncodePicture(CheckerTexture(), "image/png");
    ASSERT_TRUE(png);
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the dialog reads it.
    std::ofstream(home.Path() / "checker.png", std::ios::binary)
        .write(reinterpret_cast<const char*>(png->data()), static_cast<std::streamsize>(png->size()));

    InsertView(home.Path() / "front.jpg");
    auto* design = dynamic_cast<CDesignDocument*>(app.Documents().ActiveDocument());
    ASSERT_NE(design, nullptr);
    COru4Doc& document = design->Document();
    AddLayer(document, "Body", 0.1, 0.25, 0.9, 0.95);
    document.RefreshGarmentView();
    auto* bar = app.MainFrame()->findChild<CGarmentToolbar*>();
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(bar->MaskList()->count(), 1);
    // Choosing the single entry makes Body the current mask, the layer that the texture command
    // works on. The signal is sent by hand because nobody clicks the list.
    emit bar->MaskList()->activated(0);
    ASSERT_TRUE(Command(CommandId::AddTextureElement)->isEnabled());
    const std::uint32_t before = document.Pictures().front()->GetBitmap()->Pixel(100, 100);

    bool seen = false;
    QTimer::singleShot(100, [&] {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            auto* dialog = qobject_cast<CGPTextureDialog*>(window);
            if (!dialog || !dialog->isVisible())
                continue;
            seen = true;
            // Browse asks this function for a file instead of opening a file dialog, so it must be
            // set before Browse is called. Returning true means that a file was chosen.
            dialog->chooseFile = [&](std::string& path) {
                path = (home.Path() / "checker.png").string();
                return true;
            };
            dialog->Browse();
            dialog->BlendList().setCurrentIndex(TextureElementChoice::kCopy);
            if (const char* folder = std::getenv("CORVANTIA_RENDER_DIR"))
                dialog->grab().save(QString::fromStdString((fs::path(folder) / "garment-texture-dialog.png").string()));
            dialog->accept();
        }
    });
    Command(CommandId::AddTextureElement)->trigger();
    ASSERT_TRUE(seen);
    const CGPColorLayer* body = document.GetGarment()->FindLayer("Body");
    ASSERT_NE(body, nullptr);
    ASSERT_EQ(body->Colors.size(), 1u) << "the layer had no colour to join";
    EXPECT_EQ(body->CurrSelected, 1);
    // Child 0 is the rectangle drawn by AddLayer and child 1 is the area that carries the texture,
    // so the texture is added to the mask beside its outline and does not replace it.
    ASSERT_EQ(document.GetCurrentDesign()->GetChildCount(), 2);
    EXPECT_EQ(document.GetCurrentDesign()->GetChild(1)->ObjectType(), ObjectTypeCode::kApplicationAreaFlagged);
    EXPECT_NE(document.Pictures().front()->GetBitmap()->Pixel(100, 100), before) << "the checker shows on the body";
    // The dialog keeps the chosen path in the settings profile.
    EXPECT_EQ(CurrentHost().Profile().GetString(CGPTextureDialog::kSection, "m_strFileName", ""),
        (home.Path() / "checker.png").string());
    design->Window()->showMaximized();
    Command(CommandId::ViewFitWindow)->trigger();
    Screenshot(app, *design, "garment-texture.png");
    if (const char* folder = std::getenv("CORVANTIA_RENDER_DIR"))
        document.Pictures().front()->SaveToFile(fs::path(folder) / "garment-textured.png", true, 72);
}

// The garment sheet edits the sizes, after checking them, and makes every combination of the layers' colours;
// choosing one on the page shows the garment in it.
// Add Product View offers the usual view names and the user's own, which it keeps.
TEST_F(GarmentProgram, AddedViewNamesAreOfferedAgain)
{
    ASSERT_TRUE(started);
    SettingsProfile& profile = CurrentHost().Profile();
    {
        // The inner block destroys this dialog before the second one is built, so "Sleeve" can
        // reach the second dialog only through the shared profile.
        CProductViewDlg dialog(profile);
        EXPECT_EQ(dialog.NameList().count(), 4);
        EXPECT_FALSE(dialog.AddButton().isEnabled());
        // The list already has "Front"; names are compared without regard to case, so adding
        // "front" must leave the count at 4.
        dialog.NameList().setEditText("front");
        dialog.AddTypedName();
        EXPECT_EQ(dialog.NameList().count(), 4) << "\"Front\" is there in another case";
        dialog.NameList().setEditText("Sleeve");
        dialog.AddTypedName();
        dialog.accept();
        EXPECT_EQ(dialog.ViewName(), "Sleeve");
    }
    CProductViewDlg again(profile);
    // The four usual names come first at indexes 0 to 3, which puts the user's own name at index
    // 4.
    ASSERT_EQ(again.NameList().count(), 5);
    EXPECT_EQ(again.NameList().itemText(4), "Sleeve");
}

// Insert Garment Layer names the new mask through the mask name dialog and can be undone in one step.
/// The smallest rectangle holding every pixel where two pictures of one size differ; empty when they are equal.
QRect DifferingArea(const QImage& a, const QImage& b)
{
    // Starts as a null rectangle, and uniting that with a first pixel gives just that pixel.
    // Differences at (3, 4) and (7, 4), for example, give the rectangle at (3, 4) that is 5 wide
    // and 1 high. The loops run over the size of a, so b must be at least as large.
    QRect area;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                area |= QRect(x, y, 1, 1);
    return area;
}

// A layer drawn with the vector-fill tool keeps the tool's brush in the file, but over the garment it shows as an
// outline, and hiding the vectors takes it away.
TEST_F(GarmentProgram, LayersAreOutlinedOverTheGarmentAndHideWithTheVectors)
{
    ASSERT_TRUE(started);
    app.MainFrame()->resize(1024, 768);
    app.MainFrame()->show();
    WriteJpeg(home.Path() / "front.jpg", GarmentPicture());
    InsertView(home.Path() / "front.jpg");
    auto* design = dynamic_cast<CDesignDocument*>(app.Documents().ActiveDocument());
    ASSERT_NE(design, nullptr);
    COru4Doc& document = design->Document();
    // The window is maximised and fitted before the first capture, since a later change of size or
    // zoom would make every comparison with it meaningless.
    design->Window()->showMaximized();
    Command(CommandId::ViewFitWindow)->trigger();
    COru4View& view = *design->View();
    // Forces a full redraw before the capture, so that a picture left from the previous state is
    // not compared with itself.
    const auto shown = [&] {
        view.InvalidateDevice(nullptr);
        view.DrawAll();
        QTest::qWait(50);
        return view.viewport()->grab().toImage();
    };
    const QImage bare = shown();

    // The other layers in these tests lose their brush in AddLayer. This one keeps it, because the
    // point is that the view leaves the brush undrawn over a garment.
    AddLayer(document, "Body", 0.1, 0.25, 0.9, 0.95, KeepBrush::Yes);
    document.RefreshGarmentView();
    const QImage layered = shown();
    Screenshot(app, *design, "garment-layer-outlined.png");
    const QRect outline = DifferingArea(bare, layered);
    ASSERT_FALSE(outline.isEmpty()) << "the layer's outline is drawn";
    EXPECT_GT(outline.width(), 100);
    // The centre of the changed area lies well inside the layer's rectangle. A drawn fill would
    // change this pixel, while an outline leaves it as it was.
    const QPoint inside = outline.center();
    EXPECT_EQ(layered.pixel(inside), bare.pixel(inside)) << "the garment shows inside the layer";

    view.SetVectorsShown(false);
    EXPECT_TRUE(DifferingArea(bare, shown()).isEmpty()) << "hidden vectors leave the garment as it was";
    view.SetVectorsShown(true);
    // Showing the vectors again must bring back the same changed area, not merely some outline.
    EXPECT_EQ(DifferingArea(bare, shown()), outline);
}

TEST_F(GarmentProgram, InsertGarmentLayerAddsANamedMaskAsOneUndoStep)
{
    ASSERT_TRUE(started);
    app.MainFrame()->resize(1024, 768);
    app.MainFrame()->show();
    QAction* insert = Command(CommandId::InsertGarmentLayer);
    EXPECT_TRUE(insert->isVisible());
    WriteJpeg(home.Path() / "front.jpg", GarmentPicture());
    InsertView(home.Path() / "front.jpg");
    auto* design = dynamic_cast<CDesignDocument*>(app.Documents().ActiveDocument());
    ASSERT_NE(design, nullptr);
    COru4Doc& document = design->Document();
    EXPECT_TRUE(insert->isEnabled());
    // Counts are taken after the view is inserted and compared relatively, so steps that the
    // insertion itself may have recorded do not matter.
    const int designs = document.GetDesignCount();
    const int steps = document.GetUndoCount();

    bool named = false;
    // This timer repeats, so it finds the dialog however long it takes to open. The named flag
    // keeps later ticks from typing into it again, and the timer is stopped as soon as the command
    // returns.
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
        for (QWidget* window : QApplication::topLevelWidgets())
            if (auto* dialog = qobject_cast<CMaskNameDlg*>(window); dialog && dialog->isVisible() && !named) {
                named = true;
                dialog->NameList().setEditText("Sleeve");
                dialog->AddTypedName();
                dialog->accept();
            }
    });
    answer.start(50);
    insert->trigger();
    answer.stop();
    ASSERT_TRUE(named);
    ASSERT_EQ(document.GetDesignCount(), designs + 1);
    ASSERT_NE(document.GetCurrentDesign(), nullptr);
    EXPECT_EQ(document.GetCurrentDesign()->GetName(), "Sleeve");
    Screenshot(app, *design, "garment-inserted-layer.png");
    EXPECT_EQ(document.GetUndoCount(), steps + 1);
    EXPECT_EQ(CurrentHost().Profile().GetString("Product", "mask1", ""), "Sleeve");
    document.Undo();
    EXPECT_EQ(document.GetDesignCount(), designs);

    // Delete Garment Layer on the bar takes the mask away as a step of its own, which Undo puts back.
    document.Redo();
    // A new mask goes to the end, so the count from before the insertion is its index: with no
    // layers before, designs is 0 and the new mask is number 0.
    ASSERT_TRUE(document.SelectGarmentMask(designs));
    ASSERT_EQ(document.GetCurrentDesign()->GetName(), "Sleeve");
    QAction* remove = Command(CommandId::DeleteGarmentLayer);
    ASSERT_TRUE(remove->isEnabled());
    remove->trigger();
    EXPECT_EQ(document.GetDesignCount(), designs);
    // One step is the insertion brought back by Redo, the other is the deletion.
    ASSERT_EQ(document.GetUndoCount(), steps + 2);
    EXPECT_EQ(document.UndoSteps().back()->GetText(), "Delete Garment Layer");
    Command(CommandId::EditUndo)->trigger();
    ASSERT_EQ(document.GetDesignCount(), designs + 1);
    // Undo has to put the mask back at its old index, not just somewhere in the list.
    EXPECT_EQ(document.GetDesign(designs)->GetName(), "Sleeve");
}

TEST_F(GarmentProgram, TheSheetEditsSizesAndMakesEveryCombination)
{
    ASSERT_TRUE(started);
    RegisterGarmentFixtures();
    app.MainFrame()->resize(1280, 800);
    app.MainFrame()->show();
    WriteJpeg(home.Path() / "front.jpg", GarmentPicture());
    InsertView(home.Path() / "front.jpg");
    auto* design = dynamic_cast<CDesignDocument*>(app.Documents().ActiveDocument());
    ASSERT_NE(design, nullptr);
    COru4Doc& document = design->Document();
    CGPColorComboData& garment = AddColouredBodyAndCollar(document);
    document.RefreshGarmentView();

    Command(CommandId::GarmentProperties)->trigger();
    CGarmentPropertiesDlg* sheet = app.MainFrame()->findChild<CGarmentPropertiesDlg*>();
    ASSERT_NE(sheet, nullptr);
    ASSERT_TRUE(sheet->isVisible());
    ASSERT_TRUE(sheet->SelectPage("Product::Color Combos"));
    CGarmentPage& combos = *sheet->ActivePage();
    // There are no sizes yet, so the button must report that and leave the combinations untouched.
    Press(combos, "AddAll");
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0], "No Size specified, aborting");
    EXPECT_TRUE(garment.ValidColors.empty());

    ASSERT_TRUE(sheet->SelectPage("Product::Sizes"));
    bool edited = false;
    QTimer::singleShot(100, [&] {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            auto* dialog = qobject_cast<CProductSizeDlg*>(window);
            if (!dialog || !dialog->isVisible())
                continue;
            edited = true;
            dialog->CodeEdit().setText("L");
            EXPECT_FALSE(dialog->AddSize()) << "no size name";
            // The refused attempt leaves the typed code "L" in its field, so adding the size name
            // is enough to complete the entry.
            dialog->SizeEdit().setText("Large");
            dialog->WeightEdit().setText("0.3");
            dialog->PriceEdit().setText("12.5");
            EXPECT_TRUE(dialog->AddSize());
            // Weight and price are not typed for this size, and it must be accepted all the same.
            dialog->SizeEdit().setText("Medium");
            dialog->CodeEdit().setText("M");
            EXPECT_TRUE(dialog->AddSize());
            dialog->accept();
        }
    });
    Press(*sheet->ActivePage(), "EditSizes");
    ASSERT_TRUE(edited);
    ASSERT_GE(prompts.messages.size(), 2u);
    EXPECT_EQ(prompts.messages[1], "Validation Error on Field: \"Size:\", The field is empty");
    ASSERT_EQ(garment.ProductMaster->SizeData.size(), 2u);

    ASSERT_TRUE(sheet->SelectPage("Product::Color Combos"));
    Press(*sheet->ActivePage(), "AddAll");
    // Sizes do not multiply the combinations: three body colours times two collar colours stay six
    // with two sizes, and a row lists its sizes together, as in "(L,M)".
    ASSERT_EQ(garment.ValidColors.size(), 6u) << "three colours by two";
    QListWidget* list = sheet->ActivePage()->List(CGPColorComboProp::kCombosKey);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->count(), 6);
    EXPECT_EQ(list->item(0)->text(), "*Red/White (L,M)");
    // The combinations run from Red/White in row 0 to Navy/Gold in row 5. Navy is the body's third
    // colour and Gold the collar's second, hence the selections 3 and 2.
    list->setCurrentRow(5);
    EXPECT_EQ(garment.GetLayerSelection("Body"), 3) << "choosing a combination shows it";
    EXPECT_EQ(garment.GetLayerSelection("Collar"), 2);
    if (const char* folder = std::getenv("CORVANTIA_RENDER_DIR"))
        sheet->grab().save(QString::fromStdString((fs::path(folder) / "garment-sheet-combos.png").string()));
    design->Window()->showMaximized();
    Command(CommandId::ViewFitWindow)->trigger();
    Screenshot(app, *design, "garment-navy-gold.png");
}

// The object sheet of a garment document lists the garment's product pages beside the object pages; they act on
// the garment as those of the garment sheet do, and a plain design does not list them.
TEST_F(GarmentProgram, TheObjectSheetListsTheGarmentPages)
{
    ASSERT_TRUE(started);
    RegisterGarmentFixtures();
    app.MainFrame()->resize(1280, 800);
    app.MainFrame()->show();
    // A plain design comes first, to see the sheet without garment pages. The same sheet object is
    // used again once a garment is active, so it must rebuild its list of pages.
    Command(CommandId::FileNew)->trigger();
    Command(CommandId::EditProperties)->trigger();
    auto* sheet = app.MainFrame()->findChild<CObjectPropertiesDlg*>();
    ASSERT_NE(sheet, nullptr);
    const std::vector<std::string> plain = sheet->ListedPaths();
    EXPECT_EQ(std::count(plain.begin(), plain.end(), CGPViewProp::kTreePath), 0) << "a plain design has no views";

    WriteJpeg(home.Path() / "front.jpg", GarmentPicture());
    InsertView(home.Path() / "front.jpg");
    auto* design = dynamic_cast<CDesignDocument*>(app.Documents().ActiveDocument());
    ASSERT_NE(design, nullptr);
    COru4Doc& document = design->Document();
    CGPColorComboData& garment = AddColouredBodyAndCollar(document);
    // Adding all combinations is refused while the product has no size, so one is put straight
    // into the garment here without going through the size dialog.
    garment.ProductMaster->SizeData.push_back({});
    garment.ProductMaster->SizeData.back().Size = "Large";
    garment.ProductMaster->SizeData.back().SizeCode = "L";
    document.RefreshGarmentView();

    Command(CommandId::EditProperties)->trigger();
    ASSERT_TRUE(sheet->isVisible());
    const std::vector<std::string> listed = sheet->ListedPaths();
    for (const char* path : {CGPProductDataProp::kTreePath, CGPViewProp::kTreePath, CGPColorsProp::kTreePath,
             CGPSizeProp::kTreePath, CGPColorComboProp::kTreePath})
        EXPECT_EQ(std::count(listed.begin(), listed.end(), path), 1) << path;

    // The product's name and codes keep to the lengths that item codes are made for.
    ASSERT_TRUE(sheet->SelectPageByName("Info"));
    auto* info = dynamic_cast<CGarmentPage*>(sheet->ActivePage());
    ASSERT_NE(info, nullptr);
    // Each row holds a key, the typed text and what must remain: 40 letters are cut to 34, and the
    // 13 characters of "TS-RD-WHITE-L" are cut to 10, "TS-RD-WHIT".
    for (const auto& [key, typed, kept] : {std::tuple{"Product", std::string(40, 'T'), std::string(34, 'T')},
             {"ProductCode", std::string("TS-RD-WHITE-L"), std::string("TS-RD-WHIT")}}) {
        auto* edit = qobject_cast<QLineEdit*>(info->Window(info->FindControl(key)->controlId));
        ASSERT_NE(edit, nullptr) << key;
        edit->clear();
        // The text is entered key by key, so the length limit is met as it is by a person typing.
        QTest::keyClicks(edit, QString::fromStdString(typed));
        EXPECT_EQ(edit->text().toStdString(), kept) << key;
        // Tells the page that this field changed, so that it takes the text over into the product
        // data checked after the loop.
        Press(*info, key);
    }
    EXPECT_EQ(garment.ProductMaster->Product, std::string(34, 'T'));
    EXPECT_EQ(garment.ProductMaster->ProductCode, "TS-RD-WHIT");

    ASSERT_TRUE(sheet->SelectPageByName("Color Combos"));
    auto* combos = dynamic_cast<CGarmentPage*>(sheet->ActivePage());
    ASSERT_NE(combos, nullptr);
    ClickButton(*combos, "AddAll");
    EXPECT_EQ(garment.ValidColors.size(), 6u) << "three colours by two";
    QListWidget* list = combos->List(CGPColorComboProp::kCombosKey);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->count(), 6) << "the page shows the combinations it made";
    // Changes the garment behind the page's back. The page learns of it through the UpdateViews
    // call that follows, which any code changing the garment directly has to make.
    garment.ValidColors.pop_back();
    document.UpdateViews(nullptr, HintDesignChanged);
    EXPECT_EQ(list->count(), 5) << "the page follows changes made elsewhere";

    // The views page runs Insert Garment View of the program.
    WriteJpeg(home.Path() / "back.jpg", Picture(200, 160, 0xFF3050A0));
    ASSERT_TRUE(sheet->SelectPageByName("Views"));
    auto* views = dynamic_cast<CGarmentPage*>(sheet->ActivePage());
    ASSERT_NE(views, nullptr);
    // The button leads to two dialogs in turn: this object answers the file dialog and the timer
    // answers the view name dialog. InsertView cannot be used, as it would trigger the command
    // itself instead of going through the page.
    FileDialogAnswer answer(0, (home.Path() / "back.jpg").string());
    QTimer names;
    QObject::connect(&names, &QTimer::timeout, [&] {
        for (QWidget* window : QApplication::topLevelWidgets())
            if (auto* dialog = qobject_cast<CProductViewDlg*>(window); dialog && dialog->isVisible()) {
                dialog->NameList().setEditText("back");
                dialog->accept();
            }
    });
    names.start(50);
    ClickButton(*views, "AddView");
    names.stop();
    EXPECT_TRUE(answer.answered);
    ASSERT_EQ(garment.Views.size(), 2u);
    ASSERT_EQ(views->List(CGPViewProp::kViewsKey)->count(), 2) << "the page shows the new view";
    if (const char* folder = std::getenv("CORVANTIA_RENDER_DIR"))
        sheet->grab().save(QString::fromStdString((fs::path(folder) / "object-sheet-garment-views.png").string()));
}

/// The first object of the kind in the current design, or null.
template <class Kind> Kind* FirstInCurrentDesign(COru4Doc& document)
{
    CDesign* mask = document.GetCurrentDesign();
    // Without a current design the loop does not run and the result is null. Children are searched
    // in index order, so the earliest match wins, and an object of a type derived from Kind
    // matches too.
    for (int i = 0; mask && i < mask->GetChildCount(); ++i)
        if (auto* found = dynamic_cast<Kind*>(mask->GetChild(i)))
            return found;
    return nullptr;
}

// On a garment a dragged rectangle marks a flat drop zone, and a column drawn with its two rails marks a zone on a
// curved surface; each is one undo step in the current mask, and both reach the view's drop zone file.
TEST_F(GarmentProgram, DropZonesAreDrawnOnTheGarment)
{
    ASSERT_TRUE(started);
    RegisterGarmentFixtures();
    app.MainFrame()->resize(1280, 800);
    app.MainFrame()->show();
    WriteJpeg(home.Path() / "front.jpg", GarmentPicture());
    InsertView(home.Path() / "front.jpg");
    auto* design = dynamic_cast<CDesignDocument*>(app.Documents().ActiveDocument());
    ASSERT_NE(design, nullptr);
    COru4Doc& document = design->Document();
    AddLayer(document, "Body", 0.1, 0.25, 0.9, 0.95);
    document.RefreshGarmentView();
    // Zones go into the current mask, and FirstInCurrentDesign looks there as well, so the Body
    // layer is made current before anything is drawn.
    document.SetCurrentDesign(document.GetDesign(0));
    design->Window()->showMaximized();
    Command(CommandId::ViewFitWindow)->trigger();
    COru4View* view = design->View();
    QWidget* target = view->viewport();
    const auto click = [target](QPoint at) { QTest::mouseClick(target, Qt::LeftButton, {}, at); };
    CRect2D bounds;
    ASSERT_TRUE(document.Pictures().front()->GetBoundRect(bounds));
    double x = 0;
    double y = 0;
    // The conversion depends on zoom and window size, so it comes after maximising and fitting.
    // From here on the drawing is done relative to the picture's centre in viewport pixels.
    view->DeviceFromDesign(CPoint2D((bounds.left + bounds.right) / 2, (bounds.top + bounds.bottom) / 2), x, y);
    const QPoint middle(static_cast<int>(x), static_cast<int>(y));

    QAction* insertArea = Command(CommandId::InsertApplicationArea);
    ASSERT_TRUE(insertArea->isVisible());
    auto* bar = app.MainFrame()->findChild<CGarmentToolbar*>();
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->actions().contains(insertArea)) << "the garment bar offers it";
    insertArea->trigger();
    ClickAsUser(target, Qt::LeftButton, middle);
    EXPECT_EQ(FirstInCurrentDesign<CApplicationArea>(document), nullptr) << "a click marks no area";
    // The moves and the release are scheduled before the press, so they arrive even while the
    // press is still being handled. The drag runs from 60 left and 40 above the middle to the
    // opposite corner, with the release at 360 milliseconds, inside the wait of 420.
    QTimer::singleShot(150, target, [target, middle] { QTest::mouseMove(target, middle); });
    QTimer::singleShot(300, target, [target, middle] { QTest::mouseMove(target, middle + QPoint(60, 40)); });
    QTimer::singleShot(
        360, target, [target, middle] { QTest::mouseRelease(target, Qt::LeftButton, {}, middle + QPoint(60, 40)); });
    QTest::mousePress(target, Qt::LeftButton, {}, middle - QPoint(60, 40));
    QTest::qWait(420);
    CApplicationArea* area = FirstInCurrentDesign<CApplicationArea>(document);
    ASSERT_NE(area, nullptr);
    // The drag covers 120 by 80 pixels. Subtracting two converted points cancels the view's offset
    // and leaves the design length of 120 pixels; the height follows as 80/120 of it.
    const double width = view->DesignFromDevice(120, 0).x - view->DesignFromDevice(0, 0).x;
    EXPECT_NEAR(area->GetWidth(), width, 2.0);
    EXPECT_NEAR(area->GetHeight(), width * 80 / 120, 2.0);
    EXPECT_NEAR((area->Point1.x + area->Point2.x) / 2, (bounds.left + bounds.right) / 2, 2.0);

    Command(CommandId::InsertColumn1)->trigger();
    // Three pairs of clicks from left to right, the two points of a pair 60 pixels apart in
    // height. The middle pair sits 20 pixels higher than the outer ones, which bends the column,
    // and the Return key finishes it. Each rail thus gets three points.
    for (const QPoint step :
        {QPoint(-150, -90), QPoint(-150, -30), QPoint(0, -110), QPoint(0, -50), QPoint(150, -90), QPoint(150, -30)})
        click(middle + step);
    QTest::keyClick(view, Qt::Key_Return);
    auto* zone = FirstInCurrentDesign<CApplicationArea3D>(document);
    ASSERT_NE(zone, nullptr) << "the column became a zone on the garment";
    EXPECT_EQ(zone->LowerRail().size(), 3u);
    EXPECT_EQ(zone->UpperRail().size(), 3u);
    // Three clicked points per rail cannot give this many, so the edge must have been computed
    // along the curve.
    EXPECT_GT(zone->UpperSurfaceEdge().size(), 100u) << "its surface was rebuilt along the rails";
    EXPECT_GT(zone->GetSurfaceHeight(), 0.0);
    Screenshot(app, *design, "garment-drop-zones.png");

    const fs::path shop = home.Path() / "shop";
    fs::create_directories(shop);
    FileDialogAnswer xml(4, (shop / "shirt.xml").string());
    Command(CommandId::SaveGarmentJpegs)->trigger();
    ASSERT_TRUE(xml.answered);
    std::ifstream file(shop / "shirt-view.xml", std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("DropZone3D"), std::string::npos);
    // The mask holds two zones but the expected count is 1, because the curved zone is written
    // under its own name, DropZone3D.
    EXPECT_NE(text.find("<DropZones Count=\"1\""), std::string::npos) << text.substr(0, 400);

    const int zones = document.GetCurrentDesign()->GetChildCount();
    Command(CommandId::EditUndo)->trigger();
    // The last step is still the curved zone, so writing the file must not have added a step of
    // its own. The next Undo then removes the flat zone.
    EXPECT_EQ(document.GetCurrentDesign()->GetChildCount(), zones - 1);
    EXPECT_EQ(FirstInCurrentDesign<CApplicationArea3D>(document), nullptr);
    Command(CommandId::EditUndo)->trigger();
    EXPECT_EQ(FirstInCurrentDesign<CApplicationArea>(document), nullptr) << "each zone was one step";

    // Beside the garment the right button opens no menu of the view.
    Command(CommandId::EditMode)->trigger();
    bool menuShown = false;
    QTimer menus;
    QObject::connect(&menus, &QTimer::timeout, [&] {
        for (QWidget* window : QApplication::topLevelWidgets())
            if (auto* menu = qobject_cast<QMenu*>(window); menu && menu->isVisible()) {
                menuShown = true;
                menu->close();
            }
    });
    menus.start(30);
    ClickAsUser(target, Qt::RightButton, QPoint(10, 10));
    QTest::qWait(100);
    EXPECT_FALSE(menuShown);
}

// The ruler brings a garment to its real size: the garment's picture grows about its own centre, its layers about
// the design origin, and the project grows to hold the picture.
TEST_F(GarmentProgram, TheRulerGivesTheGarmentItsRealSize)
{
    ASSERT_TRUE(started);
    RegisterGarmentFixtures();
    WriteJpeg(home.Path() / "front.jpg", GarmentPicture());
    InsertView(home.Path() / "front.jpg");
    auto* design = dynamic_cast<CDesignDocument*>(app.Documents().ActiveDocument());
    ASSERT_NE(design, nullptr);
    COru4Doc& document = design->Document();
    AddLayer(document, "Body", 0.1, 0.25, 0.9, 0.95);
    CImage& picture = *document.Pictures().front();
    CAffineTransformation moved;
    // Moves the picture away from the origin. If it were centred there, growing about its own
    // centre and growing about the design origin would give the same result, and the checks below
    // could not tell them apart.
    moved.Translate(300, 100);
    picture.Transform(moved);
    CRect2D before;
    ASSERT_TRUE(picture.GetBoundRect(before));
    CRect2D layerBefore;
    document.GetDesign(0)->GetChild(0)->GetBoundingRect(layerBefore, 0);
    // Makes the project far too small on purpose, so that its growth can be seen.
    document.SetProjectSize(100, 100);

    RulerRescale rescale;
    rescale.factor = 2.0;
    rescale.productMode = true;
    RescaleToRuler(document, CPoint2D(0, 0), CPoint2D(100, 0), rescale);
    CRect2D after;
    ASSERT_TRUE(picture.GetBoundRect(after));
    EXPECT_NEAR(after.right - after.left, 2 * (before.right - before.left), 2.0);
    EXPECT_NEAR((after.left + after.right) / 2, (before.left + before.right) / 2, 1.0) << "about its centre";
    CRect2D layerAfter;
    document.GetDesign(0)->GetChild(0)->GetBoundingRect(layerAfter, 0);
    // Scaling by 2 about the origin doubles the coordinates themselves: a left edge at -80 would
    // go to -160. Scaling about the layer's own centre would move that edge by half the layer's
    // width instead.
    EXPECT_NEAR(layerAfter.left, 2 * layerBefore.left, 2.0) << "about the design origin";
    int width = 0;
    int height = 0;
    document.GetProjectSize(width, height);
    // The project is centred on the origin, so it has to reach the farther edge on both sides,
    // plus 50 in total. A picture from 100 to 500, for example, needs 2 * 500 + 50 = 1050.
    EXPECT_EQ(width, static_cast<int>(2 * std::max(std::fabs(after.left), std::fabs(after.right))) + 50);
    EXPECT_EQ(height, static_cast<int>(2 * std::max(std::fabs(after.top), std::fabs(after.bottom))) + 50);
}

} // namespace
} // namespace corvantia::testing
