/*
 * Drives the running application through its garment sheet, toolbar, dialogs and mouse input, then
 * checks the document behind them. The fixture inserts a picture as a garment view, adds two mask
 * layers and opens the sheet; its helpers find page controls by key and raise the signals that a
 * user's hand would. Modal dialogs and file dialogs are answered by objects set up before the
 * button or command that opens them, so that order must be kept. Results are read from the
 * document, the undo count, the prompts, rendered pixels and written files. The template outline
 * test and the long user test prepare their own documents instead of calling StartGarment.
 */
#include "GarmentProgram.h"

#include "app/dialogs/GenerateTemplateDlg.h"
#include "app/dialogs/ProductAddGroupDlg.h"
#include "app/panels/OutlinePages.h"
#include "app/panels/garment/GarmentColorsPage.h"
#include "app/view/InputKinds.h"
#include "app/view/Oru4View.h"
#include "objects/vectors/VectorFill.h"
#include "products/areas/TextureElement.h"

#include <QCheckBox>

namespace corvantia::testing {
namespace {

// Holds the document and sheet under test, which StartGarment fills in for most tests. The helpers
// act on widgets rather than on the data, so an edit takes the same path through the page as a
// user's edit does.
class GarmentSheetProgram : public GarmentProgram {
protected:
    /// The program with a garment of one view, its layers "Body" and "Collar", the Body mask current with its
    /// outline selected, and the garment sheet open.
    COru4Doc& StartGarment()
    {
        RegisterGarmentFixtures();
        app.MainFrame()->resize(1280, 800);
        app.MainFrame()->show();
        // The picture has to be on disk before InsertView, which is given only its path.
        WriteJpeg(home.Path() / "front.jpg", GarmentPicture());
        InsertView(home.Path() / "front.jpg");
        design = dynamic_cast<CDesignDocument*>(app.Documents().ActiveDocument());
        // Fatal assertions return from the function without a value, which a function returning a
        // reference cannot do, so the checks here are EXPECT ones.
        EXPECT_NE(design, nullptr);
        COru4Doc& document = design->Document();
        // Body is added first and so is mask 0. ChooseMask(0) and the row order Body, Collar in
        // the combination dialog rest on this order.
        AddLayer(document, "Body", 0.1, 0.25, 0.9, 0.95);
        AddLayer(document, "Collar", 0.3, 0.05, 0.7, 0.25);
        document.RefreshGarmentView();
        // The mask is chosen before the sheet opens, so its outline is already selected when the
        // sheet first decides which pages to list. The mask page test relies on that without a
        // Reload.
        ChooseMask(0);
        Command(CommandId::GarmentProperties)->trigger();
        sheet = app.MainFrame()->findChild<CGarmentPropertiesDlg*>();
        EXPECT_NE(sheet, nullptr);
        return document;
    }

    // Makes a mask current through the toolbar list. QComboBox emits activated only for a user's
    // choice, not for setCurrentIndex, so the signal is raised by hand; that also makes choosing
    // the index that is already current count as a choice.
    void ChooseMask(int index)
    {
        auto* bar = app.MainFrame()->findChild<CGarmentToolbar*>();
        ASSERT_NE(bar, nullptr);
        bar->MaskList()->setCurrentIndex(index);
        emit bar->MaskList()->activated(index);
    }

    // Finds the page's record for the key and returns its window as the widget type asked for. A
    // record whose controlId is zero is looked up by its labelId instead. A missing key or a
    // widget of another type is reported with the key.
    template <class Widget> Widget& Control(CDynamicControls& page, const std::string& key)
    {
        const CDynamicControls::Record* record = page.FindControl(key);
        EXPECT_NE(record, nullptr) << key;
        auto* widget = qobject_cast<Widget*>(page.Window(record->controlId ? record->controlId : record->labelId));
        EXPECT_NE(widget, nullptr) << key;
        return *widget;
    }

    /// Lets go of the slider at the position, as a user's drag ends.
    void ReleaseSlider(CDynamicControls& page, const std::string& key, int position)
    {
        // setValue on a slider that is not held down emits valueChanged but neither sliderMoved
        // nor sliderReleased, so both are raised here in the order of a real drag. setValue also
        // clamps to the slider's range while sliderMoved carries the number as given, so pass a
        // position inside the range or the two will differ.
        QSlider& slider = Control<QSlider>(page, key);
        slider.setValue(position);
        emit slider.sliderMoved(position);
        emit slider.sliderReleased();
    }

    // Saves a picture of the window only when CORVANTIA_RENDER_DIR is set, and otherwise does
    // nothing, so no check may depend on it. The folder must already exist, because saving does
    // not create it. The short wait lets pending paint events run before the grab.
    void Shot(QWidget& window, const std::string& name)
    {
        if (const char* folder = std::getenv("CORVANTIA_RENDER_DIR")) {
            QTest::qWait(30);
            window.grab().save(QString::fromStdString((fs::path(folder) / name).string()));
        }
    }

    // Not owned. Set by StartGarment or by the user test itself, and null in the template outline
    // test.
    CDesignDocument* design = nullptr;
    // Not owned: the sheet is found as a child of the main frame. It stays null until the garment
    // properties command has run.
    CGarmentPropertiesDlg* sheet = nullptr;
};

// A colour is made on the Colors page from the layer's own with the sliders, refused until its code and name are
// fit for file names, stored, edited again and shown; deleting it is one undo step.
TEST_F(GarmentSheetProgram, TheColorsPageMakesChecksEditsAndDeletesColours)
{
    ASSERT_TRUE(started);
    COru4Doc& document = StartGarment();
    ASSERT_TRUE(sheet && sheet->SelectPage(CGPColorsProp::kTreePath));
    CGPColorsProp& page = sheet->ColorsPage();
    EXPECT_EQ(Control<QComboBox>(page, CGPColorsProp::kMasksKey).currentText(), "Body");
    EXPECT_EQ(Control<QListWidget>(page, CGPColorsProp::kColorsKey).count(), 0);

    ClickButton(page, "AddColor");
    ASSERT_EQ(page.EditingState(), CGPColorsProp::kNewColor);
    EXPECT_EQ(page.WorkingColor(), page.BaseColor()) << "a new colour starts as the layer's own";
    EXPECT_EQ(Control<QSlider>(page, CGPColorsProp::kSatVarKey).value(), 100);
    ReleaseSlider(page, CGPColorsProp::kHueKey, 100);
    ReleaseSlider(page, CGPColorsProp::kBrightnessKey, 40);
    // Kept to compare with the stored TargetColor further down, which shows that the colour seen
    // while editing is the one that is saved.
    const ColorRef made = page.WorkingColor();
    EXPECT_NE(made, page.BaseColor());
    EXPECT_TRUE(Control<QLabel>(page, CGPColorsProp::kPreviewKey).pixmap().width() > 0) << "the small preview shows";
    Control<QLineEdit>(page, CGPColorsProp::kNameKey).setText("Plum");
    Shot(*sheet, "garment-sheet-colors-edit.png");

    // The count is taken before the click to show that one refusal gives exactly one message. The
    // name is already filled in, so only the empty code can be the cause.
    const std::size_t said = prompts.messages.size();
    ClickButton(page, "FinishEdit");
    ASSERT_EQ(prompts.messages.size(), said + 1);
    EXPECT_EQ(prompts.messages.back(), "Validation Error on Field: \"Color Code:\", The field is empty");
    // PL/1 is not empty, so it gets past the first check and is refused for its slash alone.
    Control<QLineEdit>(page, CGPColorsProp::kCodeKey).setText("PL/1");
    ClickButton(page, "FinishEdit");
    EXPECT_EQ(prompts.messages.back(), "Color Code: Contains Illegal Characters (/\\:*?\"<>)");
    EXPECT_EQ(page.EditingState(), CGPColorsProp::kNewColor) << "a refused colour stays in the editing";
    Control<QLineEdit>(page, CGPColorsProp::kCodeKey).setText("PL");
    ClickButton(page, "FinishEdit");
    EXPECT_EQ(page.EditingState(), CGPColorsProp::kListMode);
    // This pointer is read again after the colour is deleted and after the undo, so both must work
    // on this same layer object rather than put a new one in its place.
    const CGPColorLayer* body = document.GetGarment()->FindLayer("Body");
    ASSERT_TRUE(body && body->Colors.size() == 1);
    EXPECT_EQ(body->Colors[0]->ColorName, "Plum");
    EXPECT_EQ(body->Colors[0]->ColorCode, "PL");
    EXPECT_EQ(body->Colors[0]->TargetColor, made);
    QListWidget& colors = Control<QListWidget>(page, CGPColorsProp::kColorsKey);
    ASSERT_EQ(colors.count(), 1);
    EXPECT_EQ(colors.item(0)->text(), "Plum");

    colors.setCurrentRow(0);
    ClickButton(page, "EditColor");
    EXPECT_EQ(page.EditingState(), 0);
    EXPECT_EQ(Control<QSlider>(page, CGPColorsProp::kHueKey).value(), 100) << "the sliders show how it was made";
    EXPECT_EQ(Control<QLineEdit>(page, CGPColorsProp::kCodeKey).text(), "PL");
    ClickButton(page, "Cancel");
    EXPECT_EQ(page.EditingState(), CGPColorsProp::kListMode);

    // Read before the colour is loaded, as loading redraws the picture. The point has to lie
    // inside Body's outline, or the comparison below would say nothing about the layer's colour.
    const std::uint32_t before = document.Pictures().front()->GetBitmap()->Pixel(100, 100);
    Control<QListWidget>(page, CGPColorsProp::kColorsKey).setCurrentRow(0);
    ClickButton(page, "LoadColor");
    // CurrSelected counts from 1, so 1 stands for Colors[0].
    EXPECT_EQ(body->CurrSelected, 1);
    EXPECT_NE(document.Pictures().front()->GetBitmap()->Pixel(100, 100), before) << "the body shows the colour";
    design->Window()->showMaximized();
    Command(CommandId::ViewFitWindow)->trigger();
    Screenshot(app, *design, "garment-sheet-colors-loaded.png");
    Shot(*sheet, "garment-sheet-colors-list.png");

    // Counted after the colour was loaded, so that only the deletion can account for the one step
    // expected below.
    const int steps = document.GetUndoCount();
    Control<QListWidget>(page, CGPColorsProp::kColorsKey).setCurrentRow(0);
    ClickButton(page, "DeleteColor");
    EXPECT_TRUE(body->Colors.empty());
    EXPECT_EQ(Control<QListWidget>(page, CGPColorsProp::kColorsKey).count(), 0);
    ASSERT_EQ(document.GetUndoCount(), steps + 1);
    Command(CommandId::EditUndo)->trigger();
    ASSERT_EQ(body->Colors.size(), 1u);
    // The undo has to restore which colour was selected as well as the colour itself.
    EXPECT_EQ(body->CurrSelected, 1);
    // The undo changed the document from outside the sheet, so the page is refilled before its
    // list is counted.
    sheet->Reload();
    EXPECT_EQ(Control<QListWidget>(page, CGPColorsProp::kColorsKey).count(), 1);
}

// The mask and application-area pages are listed while the selection has their properties, and an edit on either
// reaches the selected objects as one undo step.
TEST_F(GarmentSheetProgram, TheMaskAndAreaPagesEditTheSelectionAsUndoSteps)
{
    ASSERT_TRUE(started);
    COru4Doc& document = StartGarment();
    ASSERT_TRUE(sheet);
    EXPECT_TRUE(sheet->IsListed(CMaskTreeProp::kTreePath)) << "the mask's outline is selected";
    EXPECT_FALSE(sheet->IsListed(CApplicationAreaTreeProp::kTreePath));
    ASSERT_TRUE(sheet->SelectPage(CMaskTreeProp::kTreePath));
    CDynTreePageBase& mask = *sheet->ActiveTreePage();
    auto* outline = dynamic_cast<CVectorObject*>(document.GetCurrentDesign()->GetChild(0));
    ASSERT_NE(outline, nullptr);
    // Remembered so that the undo can be checked against the level the outline really started
    // with, not an assumed default.
    const int level = outline->m_nCurveSmoothing;
    EXPECT_EQ(Control<QSlider>(mask, CVectorTreeProp::kSmoothingKey).value(), level);
    const int steps = document.GetUndoCount();
    // One drag raises several slider signals, yet the edit must add a single undo step.
    ReleaseSlider(mask, CVectorTreeProp::kSmoothingKey, 80);
    EXPECT_EQ(outline->m_nCurveSmoothing, 80);
    EXPECT_EQ(document.GetUndoCount(), steps + 1);
    Shot(*sheet, "garment-sheet-mask.png");
    Command(CommandId::EditUndo)->trigger();
    // The outline is looked up again by its place in the design, because an undo may put another
    // object there and the old pointer must not be relied on.
    outline = dynamic_cast<CVectorObject*>(document.GetCurrentDesign()->GetChild(0));
    ASSERT_NE(outline, nullptr);
    EXPECT_EQ(outline->m_nCurveSmoothing, level);

    const auto png = EncodePicture(CheckerTexture(), "image/png");
    ASSERT_TRUE(png);
    // The stream is a temporary that closes at the end of the statement, so the whole file is
    // written before AddGarmentTexture is given its path. Binary mode keeps the PNG bytes from
    // being altered as line ends.
    std::ofstream(home.Path() / "checker.png", std::ios::binary)
        .write(reinterpret_cast<const char*>(png->data()), static_cast<std::streamsize>(png->size()));
    ChooseMask(0);
    TextureElementChoice choice;
    choice.FileName = home.Path() / "checker.png";
    ASSERT_TRUE(document.AddGarmentTexture(choice));
    document.ClearSelection();
    // Child 0 is the mask's outline, so the texture's area, added after it, is child 1.
    auto* area = dynamic_cast<CApplicationArea*>(document.GetCurrentDesign()->GetChild(1));
    ASSERT_NE(area, nullptr);
    // The selection is filled directly, without a click in the view, so the sheet needs the Reload
    // that follows before its list of pages matches.
    document.Selection().push_back(area);
    sheet->Reload();
    ASSERT_TRUE(sheet->IsListed(CApplicationAreaTreeProp::kTreePath));
    EXPECT_FALSE(sheet->IsListed(CMaskTreeProp::kTreePath)) << "an area has no curve smoothing";
    ASSERT_TRUE(sheet->SelectPage(CApplicationAreaTreeProp::kTreePath));
    CDynTreePageBase& areaPage = *sheet->ActiveTreePage();
    const int areaSteps = document.GetUndoCount();
    QLineEdit& name = Control<QLineEdit>(areaPage, "Name");
    name.setText("Chest");
    // QLineEdit emits editingFinished on Return or on losing focus, not for setText, so the end of
    // the typing is signalled by hand.
    emit name.editingFinished();
    EXPECT_EQ(document.GetUndoCount(), areaSteps + 1);
    area = dynamic_cast<CApplicationArea*>(document.GetCurrentDesign()->GetChild(1));
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(area->Params.ID, "Chest");
    // The page is asked for again instead of reusing areaPage, so the test does not depend on the
    // page object outliving the name edit.
    QCheckBox& locked = Control<QCheckBox>(*sheet->ActiveTreePage(), "Locked");
    ASSERT_TRUE(locked.isEnabled());
    EXPECT_FALSE(locked.isChecked());
    // A click toggles the box and emits clicked as a user's press does, which setChecked would
    // not. The expected count of areaSteps + 2 is one step for the name and one for the lock.
    locked.click();
    area = dynamic_cast<CApplicationArea*>(document.GetCurrentDesign()->GetChild(1));
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(area->Params.Locked, 1);
    EXPECT_EQ(document.GetUndoCount(), areaSteps + 2);
    Shot(*sheet, "garment-sheet-area.png");
}

// Add/Edit Combo builds a combination of one colour of each layer in the sizes ticked; the same colours replace
// the combination, and the combination chosen on the page is where the dialog starts.
TEST_F(GarmentSheetProgram, AddItemGroupBuildsCombinationsFromTheLayersColours)
{
    ASSERT_TRUE(started);
    COru4Doc& document = StartGarment();
    CGPColorComboData& garment = *document.GetGarment();
    // Only the first element spells out std::tuple; it fixes the element type and the braces after
    // it are converted to that. The colours go straight into the garment's data, as making them on
    // the page is tested elsewhere.
    for (const auto& [name, code, color] : {std::tuple{"Red", "RD", 0x0000C0u}, {"Green", "GR", 0x20A020u}})
        AddSet(*garment.FindLayer("Body", true), name, code, color);
    for (const auto& [name, code, color] : {std::tuple{"White", "WH", 0xF0F0F0u}, {"Gold", "GD", 0x20B0E0u}})
        AddSet(*garment.FindLayer("Collar", true), name, code, color);
    for (const auto& [size, code] : {std::pair{"Large", "L"}, {"Medium", "M"}}) {
        CProductSizeData& added = garment.ProductMaster->SizeData.emplace_back();
        added.Size = size;
        added.SizeCode = code;
    }
    ASSERT_TRUE(sheet && sheet->SelectPage("Product::Color Combos"));
    CGarmentPage& combos = *sheet->ActivePage();

    QTimer answer;
    bool seen = false;
    // The lambda runs while the click further down is still being handled, so it must be set up
    // first. A dialog that never appears would skip every check inside it without a failure, which
    // is why seen is asserted after the click.
    WhenShown<CProductAddGroupDlg>(
        answer,
        [&](CProductAddGroupDlg& dialog) {
            ASSERT_EQ(dialog.RowCount(), 2);
            EXPECT_EQ(dialog.RowLabel(0).text(), "Body");
            EXPECT_EQ(dialog.ColorList(1).count(), 2);
            // The garment has two layers, so the colour list of the third row exists but has
            // nothing to choose and is disabled.
            EXPECT_FALSE(dialog.ColorList(2).isEnabled());
            ASSERT_EQ(dialog.SizeList().count(), 2);
            EXPECT_EQ(dialog.SizeList().item(1)->text(), "  Medium");
            // Every size is cleared first, to show that building without a size is refused with a
            // message and makes no combination.
            for (int i = 0; i < 2; ++i)
                dialog.SizeList().item(i)->setCheckState(Qt::Unchecked);
            EXPECT_FALSE(dialog.BuildItems());
            EXPECT_EQ(prompts.messages.back(), "No Size specified, aborting");
            // With Large ticked, index 1 for Body is Green, and Collar stays at its first colour,
            // White. That gives the item "*Green/White (L)" checked below.
            dialog.SizeList().item(0)->setCheckState(Qt::Checked);
            dialog.ColorList(0).setCurrentIndex(1);
            EXPECT_TRUE(dialog.BuildItems());
            // The format is typed after the first build, so it can reach ItemCodeTemplate only
            // through accept, which also builds the same colours a second time.
            dialog.CodeFormatEdit().setText("<pc>-<cc>");
            Shot(dialog, "garment-add-item-group.png");
            dialog.accept();
        },
        seen);
    ClickButton(combos, "AddCombo");
    ASSERT_TRUE(seen);
    ASSERT_EQ(garment.ValidColors.size(), 1u) << "the same colours built twice make one combination";
    const CGPValidColor& built = *garment.ValidColors[0];
    EXPECT_EQ(built.IsDefault, 1) << "the only combination is the default";
    ASSERT_EQ(built.Colors.size(), 2u);
    EXPECT_EQ(built.Colors[0]->ColorName, "Green");
    EXPECT_EQ(built.Sizes, std::vector<std::string>{"L"});
    EXPECT_EQ(garment.ProductMaster->ItemCodeTemplate, "<pc>-<cc>");
    QListWidget* list = combos.List(CGPColorComboProp::kCombosKey);
    ASSERT_TRUE(list && list->count() == 1);
    // The star marks the default combination, the colours follow in layer order with a slash
    // between them, and the code of each size stands in the brackets.
    EXPECT_EQ(list->item(0)->text(), "*Green/White (L)");

    list->setCurrentRow(0);
    // Cleared because the same flag served the first dialog; left true, it would hide a second
    // dialog that never opened.
    seen = false;
    WhenShown<CProductAddGroupDlg>(
        answer,
        [&](CProductAddGroupDlg& dialog) {
            EXPECT_EQ(dialog.ColorList(0).currentText(), "Green") << "the chosen combination's colours";
            EXPECT_EQ(dialog.SizeList().item(1)->checkState(), Qt::Unchecked) << "and only its sizes";
            // Gold is chosen so that the dialog holds a new combination, Green with Gold. If
            // rejecting still built it, the garment would have two.
            dialog.ColorList(1).setCurrentIndex(1);
            dialog.reject();
        },
        seen);
    ClickButton(combos, "AddCombo");
    ASSERT_TRUE(seen);
    EXPECT_EQ(garment.ValidColors.size(), 1u) << "Cancel builds nothing";
}

// Tools/Generate Template Outline draws a template outline round the design's stitches with the walk chosen, as one
// undo step, remembers the values, and offers Remove Templates while there are templates.
TEST_F(GarmentSheetProgram, GenerateTemplateOutlineDrawsAndRemovesTemplates)
{
    ASSERT_TRUE(started);
    app.MainFrame()->resize(1024, 768);
    app.MainFrame()->show();
    // This test needs a plain design with stitches and no garment, so it does not call
    // StartGarment.
    Command(CommandId::FileNew)->trigger();
    CDesignDocument* active = Designs().ActiveDesign();
    ASSERT_NE(active, nullptr);
    COru4Doc& document = active->Document();
    AddStitches(document);
    QAction* command = Command(CommandId::GenerateTemplate);
    ASSERT_TRUE(command->isVisible());
    // Searches the direct children of every design for vector fills marked as template outlines.
    // The pointers hold only until the document changes, so each check calls it afresh instead of
    // keeping a result.
    const auto templates = [&] {
        std::vector<const CVectorFill*> found;
        for (const auto& each : document.Designs())
            for (const auto& child : each->Children())
                if (auto* fill = dynamic_cast<const CVectorFill*>(child.get()); fill && fill->IsTemplateOutline())
                    found.push_back(fill);
        return found;
    };

    QTimer answer;
    bool seen = false;
    WhenShown<CGenerateTemplateDlg>(
        answer,
        [&](CGenerateTemplateDlg& dialog) {
            EXPECT_FALSE(dialog.RemoveBox().isEnabled()) << "nothing to remove yet";
            dialog.StitchTypeList().setCurrentIndex(1);
            // A refused value must leave the dialog open after accept. The later accept with 3
            // then closes it and gives the length that the second dialog is expected to show.
            dialog.StitchLengthEdit().setText("99999");
            dialog.accept();
            EXPECT_TRUE(dialog.isVisible()) << "a stitch length past the range is refused";
            dialog.StitchLengthEdit().setText("3");
            Shot(dialog, "generate-template.png");
            dialog.accept();
        },
        seen);
    // The dialog's lambda has not run yet at this point, as it waits for the command below, so
    // this is the count before the outline is drawn.
    const int steps = document.GetUndoCount();
    command->trigger();
    ASSERT_TRUE(seen);
    ASSERT_EQ(templates().size(), 1u);
    EXPECT_EQ(document.GetUndoCount(), steps + 1);
    // The fallback is 0, so reading 1 shows that the chosen walk was really stored in the profile.
    EXPECT_EQ(
        CurrentHost().Profile().GetInt(CGenerateTemplateDlg::kSection, CGenerateTemplateDlg::kStitchTypeKey, 0), 1);
    active->Window()->showMaximized();
    Command(CommandId::ViewFitWindow)->trigger();
    Screenshot(app, *active, "generate-template-outline.png");

    seen = false;
    WhenShown<CGenerateTemplateDlg>(
        answer,
        [&](CGenerateTemplateDlg& dialog) {
            EXPECT_EQ(dialog.StitchTypeList().currentIndex(), 1) << "the values confirmed last";
            // Compared as a number, because the dialog may write the length with other digits than
            // the 3 that was typed.
            EXPECT_EQ(dialog.StitchLengthEdit().text().toDouble(), 3.0);
            ASSERT_TRUE(dialog.RemoveBox().isEnabled());
            dialog.RemoveBox().setChecked(true);
            // Removing templates draws nothing, so the box disables the offset.
            EXPECT_FALSE(dialog.OffsetEdit().isEnabled());
            dialog.accept();
        },
        seen);
    command->trigger();
    ASSERT_TRUE(seen);
    EXPECT_TRUE(templates().empty());
    Command(CommandId::EditUndo)->trigger();
    EXPECT_EQ(templates().size(), 1u) << "removing them is one undo step too";
}

// As a user: a picture becomes a garment view, two layers are drawn on it as masks, their colours are made on the
// Colors page, a size in Edit Sizes, every combination with Add All; another view is added and the bar switches back,
// and Save Garment Jpegs writes every view in every combination with the product files.
TEST_F(GarmentSheetProgram, AUserPreparesAGarmentFromDrawnLayersToItsPictures)
{
    ASSERT_TRUE(started);
    RegisterGarmentFixtures();
    app.MainFrame()->resize(1280, 800);
    app.MainFrame()->show();
    WriteJpeg(home.Path() / "front.jpg", GarmentPicture());
    WriteJpeg(home.Path() / "back.jpg", Picture(200, 160, 0xFF3050A0));
    InsertView(home.Path() / "front.jpg");
    design = dynamic_cast<CDesignDocument*>(app.Documents().ActiveDocument());
    ASSERT_NE(design, nullptr);
    COru4Doc& document = design->Document();
    ASSERT_TRUE(document.HoldsProductData());
    design->Window()->showMaximized();
    Command(CommandId::ViewFitWindow)->trigger();
    // Lets the maximized window and the fitted view settle, since the points computed below depend
    // on the final zoom and scroll position.
    QTest::qWait(50);

    // Each layer is a named mask with a rectangle drawn over its part of the picture.
    CRect2D picture;
    ASSERT_TRUE(document.Pictures().front()->GetBoundRect(picture));
    // Turns fractions of the picture's width and height into a point in the view's pixels. With a
    // left edge of 0 and a right edge of 200, an fx of 0.1 is 20 in design units before the view
    // maps it. The result holds only for the current zoom and scroll, so neither may change
    // between computing a point and drawing with it.
    const auto at = [&](double fx, double fy) {
        double x = 0;
        double y = 0;
        design->View()->DeviceFromDesign(
            {picture.left + (picture.right - picture.left) * fx, picture.top + (picture.bottom - picture.top) * fy}, x,
            y);
        return QPoint(static_cast<int>(x), static_cast<int>(y));
    };
    // Adds a mask by the name typed in its dialog, then draws a rectangle on it by dragging from
    // one corner to the other in the view. The mask must come first, because the rectangle goes
    // into the mask that is current.
    const auto drawLayer = [&](const std::string& name, QPoint from, QPoint to) {
        QTimer answer;
        bool named = false;
        WhenShown<CMaskNameDlg>(
            answer,
            [&](CMaskNameDlg& dialog) {
                dialog.NameList().setEditText(QString::fromStdString(name));
                dialog.AddTypedName();
                dialog.accept();
            },
            named);
        Command(CommandId::InsertGarmentLayer)->trigger();
        ASSERT_TRUE(named);
        document.EnterInputMode();
        design->View()->StartInputMethod(InputKind::kVectorFill);
        Command(CommandId::ShapeRectangle)->trigger();
        QWidget* target = design->View()->viewport();
        // The moves and the release are queued before the press, so they arrive even if handling
        // the press does not return until the button is let go. They fire at 100, 200 and 300 ms,
        // and the 400 ms wait after the press outlasts the last of them.
        QTimer::singleShot(100, target, [target, from, to] { QTest::mouseMove(target, (from + to) / 2); });
        QTimer::singleShot(200, target, [target, to] { QTest::mouseMove(target, to); });
        QTimer::singleShot(300, target, [target, to] { QTest::mouseRelease(target, Qt::LeftButton, {}, to); });
        QTest::mousePress(target, Qt::LeftButton, {}, from);
        QTest::qWait(400);
        Command(CommandId::ShapeRectangle)->trigger();
    };
    // The picture's y runs down the screen from its top, which is the design's greatest y.
    drawLayer("Body", at(0.1, 0.95), at(0.9, 0.3));
    // 0.97 - 0.9 is 0.07, so Collar covers 7 to 25 percent of the picture's height and stays clear
    // of Body, which begins at 30 percent.
    drawLayer("Collar", at(0.3, 0.25), at(0.7, 0.97 - 0.9));
    ASSERT_EQ(document.GetDesignCount(), 2);
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(document.GetDesign(i)->GetChildCount(), 1) << document.GetDesign(i)->GetName();
    const CGPColorChangeImageData* front = document.GetGarment()->ActiveView(document);
    ASSERT_NE(front, nullptr);
    EXPECT_EQ(front->LayerNames, (std::vector<std::string>{"Body", "Collar"})) << "the drawn layers mask the view";
    Screenshot(app, *design, "garment-user-layers.png");

    // Colours of each layer on the Colors page; a colour without a code is refused.
    Command(CommandId::GarmentProperties)->trigger();
    sheet = app.MainFrame()->findChild<CGarmentPropertiesDlg*>();
    ASSERT_TRUE(sheet && sheet->SelectPage(CGPColorsProp::kTreePath));
    CGPColorsProp& colors = sheet->ColorsPage();
    // Fills in and finishes one colour for the current mask without checking that it was accepted.
    // A refused colour leaves the page in editing, so the caller has to press Cancel before adding
    // the next one.
    const auto addColor = [&](const char* name, const char* code, int hue) {
        ClickButton(colors, "AddColor");
        ReleaseSlider(colors, CGPColorsProp::kHueKey, hue);
        ReleaseSlider(colors, CGPColorsProp::kSaturationKey, 60);
        Control<QLineEdit>(colors, CGPColorsProp::kNameKey).setText(name);
        Control<QLineEdit>(colors, CGPColorsProp::kCodeKey).setText(code);
        ClickButton(colors, "FinishEdit");
    };
    // Picks a mask on the page itself, raising activated by hand because setCurrentIndex does not.
    // The choice must also make that mask the document's current design, as checked after Collar
    // is chosen.
    const auto chooseMask = [&](int index) {
        QComboBox& masks = Control<QComboBox>(colors, CGPColorsProp::kMasksKey);
        masks.setCurrentIndex(index);
        emit masks.activated(index);
    };
    chooseMask(0);
    addColor("Red", "", 130);
    EXPECT_EQ(prompts.messages.back(), "Validation Error on Field: \"Color Code:\", The field is empty");
    ClickButton(colors, "Cancel");
    addColor("Red", "RD", 130);
    addColor("Green", "GR", 250);
    addColor("Navy", "NV", 10);
    chooseMask(1);
    EXPECT_EQ(document.GetCurrentDesign()->GetName(), "Collar");
    addColor("White", "WH", 0);
    addColor("Gold", "GD", 200);
    const CGPColorComboData& garment = *document.GetGarment();
    ASSERT_EQ(garment.GetLayerColorCount("Body"), 3);
    ASSERT_EQ(garment.GetLayerColorCount("Collar"), 2);

    // A size, then every combination.
    ASSERT_TRUE(sheet->SelectPage("Product::Sizes"));
    QTimer sizes;
    bool edited = false;
    WhenShown<CProductSizeDlg>(
        sizes,
        [&](CProductSizeDlg& dialog) {
            dialog.CodeEdit().setText("L");
            dialog.WeightEdit().setText("0.3");
            dialog.PriceEdit().setText("12.5");
            // Code, weight and price are filled in, so the refusal can only be about the missing
            // size name. The second try adds just the name, which shows that the refusal kept the
            // other fields.
            EXPECT_FALSE(dialog.AddSize());
            EXPECT_EQ(prompts.messages.back(), "Validation Error on Field: \"Size:\", The field is empty");
            dialog.SizeEdit().setText("Large");
            EXPECT_TRUE(dialog.AddSize());
            dialog.accept();
        },
        edited);
    ClickButton(*sheet->ActivePage(), "EditSizes");
    ASSERT_TRUE(edited);
    ASSERT_TRUE(sheet->SelectPage("Product::Color Combos"));
    ClickButton(*sheet->ActivePage(), "AddAll");
    ASSERT_EQ(garment.ValidColors.size(), 6u) << "three colours by two";
    QListWidget* combos = sheet->ActivePage()->List(CGPColorComboProp::kCombosKey);
    ASSERT_TRUE(combos && combos->count() == 6);
    EXPECT_EQ(combos->item(0)->text(), "*Red/White (L)");
    // The last layer changes fastest: rows 0 and 1 are Red with White and Gold, rows 2 and 3 are
    // Green, and row 4 is Navy with White. Navy is Body's third colour, and selections count from
    // 1, hence 3.
    combos->setCurrentRow(4);
    EXPECT_EQ(garment.GetLayerSelection("Body"), 3);
    Shot(*sheet, "garment-user-combos.png");
    Screenshot(app, *design, "garment-user-navy-white.png");
    if (const char* folder = std::getenv("CORVANTIA_RENDER_DIR"))
        document.Pictures().front()->SaveToFile(fs::path(folder) / "garment-user-navy-white-picture.png", true, 72);
    // Both points are in the bitmap's own pixels, one in the part covered by Body and one higher
    // up under Collar. The comparisons mask off the top byte, so only the colour counts.
    const std::uint32_t body = document.Pictures().front()->GetBitmap()->Pixel(100, 120);
    const std::uint32_t collar = document.Pictures().front()->GetBitmap()->Pixel(100, 20);
    EXPECT_NE(body & 0xFFFFFF, 0x3050A0u) << "the drawn body shows its colour";
    EXPECT_NE(collar & 0xFFFFFF, body & 0xFFFFFF);

    // A second view; the bar brings the first back with its layers.
    InsertView(home.Path() / "back.jpg");
    auto* bar = app.MainFrame()->findChild<CGarmentToolbar*>();
    ASSERT_TRUE(bar && bar->isVisible());
    ASSERT_EQ(bar->ViewList()->count(), 2);
    // Masks belong to a view, so the new one starts with none. The two drawn on the first view
    // return when the bar switches back to it.
    EXPECT_EQ(document.GetDesignCount(), 0);
    bar->ViewList()->setCurrentIndex(0);
    emit bar->ViewList()->activated(0);
    EXPECT_EQ(document.GetGarmentViewIndex(), 0);
    EXPECT_EQ(document.GetTitle(), "front");
    EXPECT_EQ(document.GetDesignCount(), 2);
    EXPECT_EQ(bar->MaskList()->count(), 2);

    const fs::path shop = home.Path() / "shop";
    fs::create_directories(shop);
    // Must exist before the command runs, as it answers the file dialog that the command opens.
    FileDialogAnswer all(2, (shop / "shirt.jpg2").string());
    Command(CommandId::SaveGarmentJpegs)->trigger();
    ASSERT_TRUE(all.answered);
    EXPECT_EQ(FileNames(shop, ".jpg").size(), 12u) << "two views in six combinations";
    // The name is built from the typed stem, the colour codes in layer order and the view's title.
    // This is why a colour needs a code without characters that file names forbid.
    EXPECT_TRUE(fs::exists(shop / "shirt_NV-GD_front.jpg"));
    EXPECT_EQ(FileNames(shop, ".xml"), (std::vector<std::string>{"shirt-productdata.xml", "shirt-view.xml"}));
    if (const char* folder = std::getenv("CORVANTIA_RENDER_DIR"))
        fs::copy_file(shop / "shirt_NV-GD_front.jpg", fs::path(folder) / "garment-user-NV-GD-front.jpg",
            fs::copy_options::overwrite_existing);
}

// Change View Graphic gives the chosen view another picture: the layers drawn over the old one go, and a file that
// is no picture changes nothing.
TEST_F(GarmentSheetProgram, ChangeViewGraphicGivesTheViewAnotherPicture)
{
    ASSERT_TRUE(started);
    COru4Doc& document = StartGarment();
    ASSERT_TRUE(sheet && sheet->SelectPage("Product::Views"));
    CGarmentPage& views = *sheet->ActivePage();
    QListWidget* list = views.List(CGPViewProp::kViewsKey);
    ASSERT_TRUE(list && list->count() == 1);
    list->setCurrentRow(0);
    // The name ends in .png but the content is text, so the refusal must come from reading the
    // file and not from its extension.
    std::ofstream(home.Path() / "notes.png") << "not a picture";
    {
        // The inner scope ends this answer before the second one is set up for the next file
        // dialog.
        FileDialogAnswer answer(0, (home.Path() / "notes.png").string());
        ClickButton(views, "ChangeViewGraphic");
        ASSERT_TRUE(answer.answered);
    }
    EXPECT_EQ(prompts.messages.back(), "The picture " + (home.Path() / "notes.png").string() + " cannot be read.");
    EXPECT_EQ(document.GetDesign(0)->GetChildCount(), 1) << "nothing changed";

    // The width of 300 is what later tells this picture from the one it replaces.
    WriteJpeg(home.Path() / "wide.jpg", Picture(300, 120, 0xFF206040));
    list->setCurrentRow(0);
    FileDialogAnswer answer(0, (home.Path() / "wide.jpg").string());
    ClickButton(views, "ChangeViewGraphic");
    ASSERT_TRUE(answer.answered);
    ASSERT_EQ(document.Pictures().size(), 1u);
    const Picture* shown = document.Pictures().front()->GetBitmap();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->Width(), 300);
    EXPECT_EQ(document.GetDesignCount(), 2) << "the masks stay";
    EXPECT_EQ(document.GetDesign(0)->GetChildCount(), 0) << "their outlines were drawn over the old picture";
    // The view keeps the title it got from front.jpg, although its picture now comes from
    // wide.jpg.
    EXPECT_EQ(document.GetTitle(), "front");
    Screenshot(app, *design, "garment-changed-view-graphic.png");
}

} // namespace
} // namespace corvantia::testing
