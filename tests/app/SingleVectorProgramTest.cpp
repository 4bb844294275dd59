/*
 * Drives the running program through its context bar to turn an SVG drawing into stitch objects,
 * then checks what the document holds. The fixture writes and opens the drawing; its helpers
 * select objects, press bar controls and run the event loop before a test looks at the outcome.
 * Design 0 is the vector layer that conversions read, and the stitch objects land in a design of
 * another type, found by Embroidery(). Design lengths are tenths of a millimetre, while the
 * dialogs take millimetres. Undo steps are counted just before an action, so a rise of one belongs
 * to that action alone.
 */
#include "DesignProgram.h"

#include "app/bars/DynToolbar.h"
#include "app/bars/DynamicMainBar.h"
#include "app/dialogs/VectorConversionDlgs.h"
#include "document/SingleVectorTool.h"
#include "document/UpdateHints.h"
#include "objects/columns/Singleline.h"
#include "objects/core/ObjectTypes.h"
#include "objects/fills/OutlineGroup.h"
#include "objects/runs/Walk.h"
#include "platform/input/InputSource.h"
#include "styles/PrjDefaults.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTimer>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace corvantia::testing {
namespace {

namespace fs = std::filesystem;

// The value CWalk::GetWalkType() must give for the run made from the stroke 3 wide.
constexpr int kWalkBean = 105;

/// The program with a drawing opened as a vector layer: two filled shapes and strokes 3 and 8 wide, a unit per
/// user unit, the smallest single line 5 wide.
class SingleVectorProgram : public DesignProgram {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(started);
        app.MainFrame()->resize(1400, 900);
        app.MainFrame()->show();
        const fs::path path = home.Path() / "Drawing.svg";
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before the program opens the file. 100 mm over 1000 user units makes a unit 0.1 mm. The
        // order of the paths matters, since the tests find the converted objects by index: fill,
        // narrow stroke, wide stroke, fill.
        std::ofstream(path) << "<svg width=\"100mm\" height=\"100mm\" viewBox=\"0 0 1000 1000\" "
                               "xmlns=\"http://www.w3.org/2000/svg\">"
                               "<path fill=\"#3a6\" d=\"M100 100 h400 v300 h-400 z\"/>"
                               "<path fill=\"none\" stroke=\"#a0a\" stroke-width=\"3\" d=\"M100 600 L700 650\"/>"
                               "<path fill=\"none\" stroke=\"#036\" stroke-width=\"8\" d=\"M100 800 L700 800\"/>"
                               "<path fill=\"#c63\" d=\"M600 100 h300 v300 h-300 z\"/></svg>";
        CShellDocument* opened = app.OpenDocumentFile(path.string());
        ASSERT_NE(opened, nullptr);
        design = static_cast<CDesignDocument*>(opened);
        design->Window()->showMaximized();
        // Fitting the drawing to the window keeps its shapes inside the viewport, which a click
        // placed through Device() depends on.
        Command(CommandId::ViewFitWindow)->trigger();
        // The limit lies between the two stroke widths: 3 is below 5 and becomes a run, 8 is above
        // it and becomes a single line. It has to be set before a test converts anything.
        Doc().GetPrjDefaults().VectorOptions.MinSingleLineWidth = 5.0;
        bar = app.MainFrame()->ContextBar();
        ASSERT_NE(bar, nullptr);
        QTest::qWait(50);
    }

    COru4Doc& Doc() { return design->Document(); }
    // The opened drawing's vector layer; conversions leave it at index 0, so a test can select it
    // again.
    CDesign& Layer() { return *Doc().GetDesign(0); }
    // Returns the first design that isn't a vector layer, or null while nothing has been
    // converted. Tests call it again after an undo instead of keeping an earlier pointer.
    CDesign* Embroidery()
    {
        for (const auto& made : Doc().Designs())
            if (made->GetDesignType() != DesignType::Vector)
                return made.get();
        return nullptr;
    }
    // Replaces the whole selection. Writing to the list alone tells no view about it, so the hint
    // is sent by hand, and the wait lets the bar react before a test presses its controls.
    void Select(std::vector<COutlines*> objects)
    {
        Doc().Selection() = std::move(objects);
        Doc().UpdateViews(nullptr, HintSelectionChanged);
        QTest::qWait(30);
    }
    // The key must be one the bar knows, because its record is read at once. A record whose
    // controlId is 0 is reached through its label's id instead.
    QWidget* Control(const char* key)
    {
        const CDynamicControls::Record* record = bar->FindControl(key);
        return bar->Window(record->controlId ? record->controlId : record->labelId);
    }
    // Returns nothing because the ASSERT macros need a void function. The visibility check makes a
    // click count only if a user could have made it, so the selection must first bring up the
    // right controls.
    void Click(const char* key)
    {
        auto* button = qobject_cast<QAbstractButton*>(Control(key));
        ASSERT_NE(button, nullptr) << key;
        ASSERT_TRUE(button->isVisible()) << key;
        QTest::mouseClick(button, Qt::LeftButton);
        QTest::qWait(30);
    }
    /// Chooses the item of that value in a list of the bar, filled with what the bar lists for it.
    void Choose(const char* key, int value)
    {
        auto* combo = qobject_cast<QComboBox*>(Control(key));
        ASSERT_NE(combo, nullptr);
        std::vector<std::string> names;
        std::vector<int> values;
        bar->GetComboItems(key, names, values);
        // The list is filled here from the bar's own items, so that findData() below has values to
        // search; a value that isn't offered gives -1 and fails the check.
        bar->SetComboItems(key, names, values);
        const int index = combo->findData(value);
        ASSERT_GE(index, 0);
        combo->setCurrentIndex(index);
        // setCurrentIndex() doesn't emit activated(), which Qt keeps for a choice by the user, so
        // the signal is sent by hand.
        emit combo->activated(index);
        QTest::qWait(30);
    }
    // Turns a design point into whole viewport pixels, rounded to the nearest, for use with mouse
    // events.
    QPoint Device(const CPoint2D& point) const
    {
        double x = 0;
        double y = 0;
        design->View()->DeviceFromDesign(point, x, y);
        return {static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y))};
    }
    void Screenshot(const std::string& name)
    {
        // Pictures are written only when this variable names a folder; an ordinary run returns
        // here and leaves no files.
        const char* folder = std::getenv("CORVANTIA_RENDER_DIR");
        if (!folder)
            return;
        design->View()->DrawAll();
        QTest::qWait(50);
        app.MainFrame()->grab().save(QString::fromStdString((fs::path(folder) / (name + ".png")).string()));
        Doc().SaveDesignImage(fs::path(folder) / (name + "-stitches.png"), 768);
    }

    CDesignDocument* design = nullptr;
    CDynamicMainBar* bar = nullptr;
};

// The selected layer converts at once: each fill as its shape suggests, the narrow stroke a bean run, the wide one a
// single line 8 wide; the results are selected, and no tool stays.
TEST_F(SingleVectorProgram, ConvertTurnsTheSelectedLayerIntoStitchObjects)
{
    auto& shape = dynamic_cast<COutlineGroup&>(*Layer().GetChild(0));
    // Read from the source shape before the conversion, to be compared with the tie index of the
    // fill made from it.
    const int suggested = shape.GetTieIndex(false);
    Select({&Layer()});
    Screenshot("single-vector-layer-selected");
    const std::size_t steps = Doc().UndoSteps().size();
    Click("SingleVector.ConvertToEmbroidery");

    EXPECT_EQ(Doc().GetSingleVectorTool(), nullptr);
    CDesign* embroidery = Embroidery();
    ASSERT_NE(embroidery, nullptr);
    // Four paths give four objects in the order of the drawing, so indexes 0 to 3 below match the
    // paths one to one.
    ASSERT_EQ(embroidery->GetChildCount(), 4);
    EXPECT_EQ(embroidery->GetChild(3)->ObjectType(), ObjectTypeCode::kOutlineGroup);
    auto* fill = dynamic_cast<COutlineGroup*>(embroidery->GetChild(0));
    ASSERT_NE(fill, nullptr);
    EXPECT_EQ(fill->GetTieIndex(), suggested);
    auto* bean = dynamic_cast<CWalk*>(embroidery->GetChild(1));
    ASSERT_NE(bean, nullptr);
    EXPECT_EQ(bean->GetWalkType(), kWalkBean);
    auto* line = dynamic_cast<CSingleline*>(embroidery->GetChild(2));
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(Doc().GetPrjDefaults().SinglelineWidth, 8);
    EXPECT_NEAR(line->GetWidth(), 8.0, 1e-9) << "the stroke's own width, above the smallest single line";
    // The bounds show the sewn width as well as the stored one: the stroke runs level, so the
    // height of its box is its width. The absolute value makes the check independent of which way
    // the vertical axis runs, and 0.5 leaves room for stitch placement.
    CRect2D sewn;
    ASSERT_TRUE(line->GetBoundingRect(sewn, 0));
    EXPECT_NEAR(std::abs(sewn.top - sewn.bottom), 8.0, 0.5) << "the horizontal stroke sews 8 wide";
    EXPECT_EQ(Doc().Selection().size(), 4u);
    // Four objects were made, yet the count rises by one, so a single undo must take them all
    // back.
    EXPECT_EQ(Doc().UndoSteps().size(), steps + 1);
    Screenshot("single-vector-converted");

    // The two converted fills, selected in edit mode, combine from the context bar's strip as one undo step.
    Doc().SetEditMode(1);
    Select({embroidery->GetChild(0), embroidery->GetChild(3)});
    QWidget* combine = bar->Strip(CDynamicMainBar::kCombineStrip);
    ASSERT_NE(combine, nullptr);
    ASSERT_TRUE(combine->isVisible());
    QAction* union_ = Command(CommandId::CombineElements);
    ASSERT_TRUE(union_->isEnabled());
    // Counted anew, because the conversion has already added its own step.
    const std::size_t beforeCombine = Doc().UndoSteps().size();
    union_->trigger();
    QTest::qWait(30);
    EXPECT_EQ(Doc().UndoSteps().size(), beforeCombine + 1);
    // The two squares lie apart: their union is the two areas again, each a fill of its own.
    ASSERT_EQ(Doc().Selection().size(), 2u);
    // The first fill ends at 500 across and the other starts at 600, so the gap of 100 keeps the
    // areas apart.
    for (COutlines* combined : Doc().Selection())
        EXPECT_EQ(combined->ObjectType(), ObjectTypeCode::kOutlineGroup);
    Screenshot("single-vector-combined");
    Command(CommandId::EditUndo)->trigger();
    QTest::qWait(30);
    // The first undo takes back the union alone and must leave the four converted objects in
    // place.
    EXPECT_EQ(Embroidery()->GetChildCount(), 4);

    Command(CommandId::EditUndo)->trigger();
    QTest::qWait(30);
    // Undoing the conversion may remove the stitch design or leave it empty; both count as undone.
    EXPECT_TRUE(Embroidery() == nullptr || Embroidery()->GetChildCount() == 0);
}

// One fill made a complex fill keeps the tool: the shape waits marked 1024, the result is marked 512 and the bar
// shows the tool's buttons. Flatten, Next and a click on the shape, then Finish, act as the tool says.
TEST_F(SingleVectorProgram, OneFillStaysUnderTheToolUntilFinish)
{
    COutlines* shape = Layer().GetChild(0);
    Select({shape});
    // The type has to be chosen before the button is pressed, since the conversion starts with
    // that click.
    Choose("SingleVector.ConvertToEmbroideryType2", CSingleVectorTool::kComplexFill);
    Click("SingleVector.ConvertToEmbroidery");

    CSingleVectorTool* tool = Doc().GetSingleVectorTool();
    ASSERT_NE(tool, nullptr);
    // Source and result carry different marks, which tell the shape that was converted from the
    // fill made out of it.
    EXPECT_EQ(shape->m_nVectWizardState, CSingleVectorTool::kSourceMark);
    ASSERT_EQ(Doc().Selection().size(), 1u);
    EXPECT_EQ(Doc().Selection().front()->m_nVectWizardState, CSingleVectorTool::kResultMark);
    QTest::qWait(30);
    EXPECT_TRUE(Control("SingleVector.Next")->isVisible());
    EXPECT_TRUE(Control("SingleVector.Finish")->isVisible());
    auto* stitchType = qobject_cast<QComboBox*>(Control("fill.StitchType"));
    ASSERT_NE(stitchType, nullptr);
    EXPECT_TRUE(stitchType->isVisible());
    EXPECT_FALSE(stitchType->currentText().isEmpty()) << "the fill's stitch type is shown";
    Screenshot("single-vector-tool");

    // Nothing covers the fill but strokes and a fill beside it, which cut nothing: one piece, as one undo step.
    const std::size_t steps = Doc().UndoSteps().size();
    Click("SingleVector.Flatten");
    ASSERT_EQ(Doc().Selection().size(), 1u);
    EXPECT_EQ(Doc().Selection().front()->m_nVectWizardState, CSingleVectorTool::kResultMark);
    EXPECT_EQ(Doc().UndoSteps().size(), steps + 1);
    ASSERT_NE(Doc().GetSingleVectorTool(), nullptr);

    // Next ends the tool and empties the selection but leaves the document in a mode where the
    // next click picks a shape. Finish, further down, ends the tool as well.
    Click("SingleVector.Next");
    EXPECT_EQ(Doc().GetSingleVectorTool(), nullptr);
    EXPECT_TRUE(Doc().Selection().empty());
    EXPECT_EQ(Doc().GetEditMode(), CDynamicMainBar::kNextVectorShapeMode);

    // A click on another filled shape starts a fresh conversion of it as a complex fill.
    const QPoint at = Device({750.0, 750.0});
    ScriptedInputSource release;
    // The button's release is queued before the press is sent, so that a press handler reading
    // from the input source finds it at the same pixel.
    release.Add({InputEventKind::LeftUp, double(at.x()), double(at.y()), 0, 0, 50});
    design->View()->SetInputSource(&release);
    QTest::mousePress(design->View()->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseRelease(design->View()->viewport(), Qt::LeftButton, {}, at);
    // The view is given a pointer to a local object, so it is detached before that object goes out
    // of scope.
    design->View()->SetInputSource(nullptr);
    QTest::qWait(30);
    ASSERT_NE(Doc().GetSingleVectorTool(), nullptr);
    // One piece from the flattened fill and one from the shape just clicked.
    EXPECT_EQ(Embroidery()->GetChildCount(), 2);
    Click("SingleVector.Finish");
    EXPECT_EQ(Doc().GetSingleVectorTool(), nullptr);
    // After Finish no stitch object may still carry a mark, neither the one from the first round
    // nor the one from the second.
    for (const auto& child : Embroidery()->Children())
        EXPECT_EQ(child->m_nVectWizardState, CSingleVectorTool::kNotInvolved);
    Screenshot("single-vector-finished");
}

// "Options..." edits the document's vector conversion options, with the tool running or not; Cancel keeps them.
TEST_F(SingleVectorProgram, OptionsEditTheDocumentsConversionOptions)
{
    Select({&Layer()});
    // Queues the reply before the dialog exists. The click that opens a modal dialog doesn't
    // return until it closes, so the reply has to run inside the dialog's own event loop, which
    // the zero timer does.
    const auto answer = [](bool accept, const char* width) {
        // Captured by value, because the outer call has returned by the time the timer fires.
        QTimer::singleShot(0, [accept, width] {
            auto* dialog = dynamic_cast<CVectorConversionOptionsDlg*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            const auto* record = dialog->FindControl(VectorConversionKeys::kStitchSingleline);
            qobject_cast<QLineEdit*>(dialog->Window(record->controlId))->setText(width);
            if (accept)
                dialog->accept();
            else
                dialog->reject();
        });
    };
    const double before = Doc().GetPrjDefaults().VectorOptions.SingleLineWidth;
    answer(false, "4");
    Click("SingleVector.Options");
    // The text was changed to 4 before the dialog was rejected, so an exact match shows that the
    // edit was dropped.
    EXPECT_EQ(Doc().GetPrjDefaults().VectorOptions.SingleLineWidth, before);
    answer(true, "4");
    Click("SingleVector.Options");
    // 4 mm at ten units to the millimetre is 40.
    EXPECT_DOUBLE_EQ(Doc().GetPrjDefaults().VectorOptions.SingleLineWidth, 40.0) << "4 mm";
}

// Offset Outline grows a converted fill by the distance asked for, as one undo step; 0 changes nothing.
TEST_F(SingleVectorProgram, OffsetOutlineGrowsTheSelectedFill)
{
    Select({&Layer()});
    Click("SingleVector.ConvertToEmbroidery");
    auto* fill = dynamic_cast<COutlineGroup*>(Embroidery()->GetChild(0));
    ASSERT_NE(fill, nullptr);
    Doc().SetEditMode(1);
    Select({fill});
    QAction* offset = Command(CommandId::OffsetOutline);
    ASSERT_TRUE(offset->isVisible());
    ASSERT_TRUE(offset->isEnabled());
    CRect2D before;
    ASSERT_TRUE(fill->GetBoundingRect(before, 0));
    // As with the options dialog, the reply is queued first and runs once the modal dialog is up;
    // the distance is typed in millimetres.
    const auto answer = [](const char* distance) {
        QTimer::singleShot(0, [distance] {
            auto* dialog = dynamic_cast<CVectorOffsetDlg*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            const auto* record = dialog->FindControl(VectorConversionKeys::kOffset);
            qobject_cast<QLineEdit*>(dialog->Window(record->controlId))->setText(distance);
            dialog->accept();
        });
    };
    const std::size_t steps = Doc().UndoSteps().size();
    answer("0");
    offset->trigger();
    QTest::qWait(30);
    // The dialog is accepted with 0, not cancelled, and still must add no undo step.
    EXPECT_EQ(Doc().UndoSteps().size(), steps) << "an offset of 0 is ignored";
    answer("2");
    offset->trigger();
    QTest::qWait(30);
    EXPECT_EQ(Doc().UndoSteps().size(), steps + 1);
    CRect2D after;
    // Measures through the pointer taken before the offset, so the check relies on the command
    // changing this fill in place.
    ASSERT_TRUE(fill->GetBoundingRect(after, 0));
    // 2 mm is 20 units, added on the left and on the right: 40 in all.
    EXPECT_NEAR(after.Width() - before.Width(), 40.0, 1.0) << "2 mm on each side";
    Screenshot("offset-outline");
}

// Converting the layer twice gives two sets of stitch objects; one undo takes the second set back. Saved and opened
// again, the design holds the first set with its kinds, and its export draws every object.
TEST_F(SingleVectorProgram, ConvertedObjectsSurviveUndoSaveAndReopen)
{
    Select({&Layer()});
    Click("SingleVector.ConvertToEmbroidery");
    Select({&Layer()});
    Click("SingleVector.ConvertToEmbroidery");
    // Sums over all designs that aren't vector layers, so the total holds whether the second set
    // joins the first design or gets its own: 4 + 4 = 8.
    std::size_t made = 0;
    for (const auto& child : Doc().Designs())
        if (child->GetDesignType() != DesignType::Vector)
            made += child->GetChildCount();
    EXPECT_EQ(made, 8u);
    Command(CommandId::EditUndo)->trigger();
    QTest::qWait(30);
    ASSERT_NE(Embroidery(), nullptr);
    ASSERT_EQ(Embroidery()->GetChildCount(), 4);
    // The kinds are noted in order before saving, so the reopened objects can be compared index by
    // index.
    std::vector<int> kinds;
    for (const auto& child : Embroidery()->Children())
        kinds.push_back(child->ObjectType());

    const int designs = Doc().GetDesignCount();
    const fs::path saved = home.Path() / "Converted.ziv";
    ASSERT_TRUE(design->SaveTo(saved));
    auto* again = static_cast<CDesignDocument*>(app.OpenDocumentFile(saved.string()));
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->Document().GetDesignCount(), designs);
    CDesign* reopened = nullptr;
    for (const auto& child : again->Document().Designs())
        if (child->GetDesignType() != DesignType::Vector)
            reopened = child.get();
    // Checked before the loop, which would otherwise read children of a design that wasn't found.
    ASSERT_NE(reopened, nullptr);
    ASSERT_EQ(reopened->GetChildCount(), 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(reopened->GetChild(i)->ObjectType(), kinds[static_cast<std::size_t>(i)]) << i;

    const fs::path exported = home.Path() / "Converted.svg";
    ASSERT_TRUE(again->ExportTo(exported));
    std::ifstream in(exported);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::size_t paths = 0;
    // Searching on from at + 1 steps past the match just counted; searching from at would find it
    // for ever.
    for (std::size_t at = text.find("<path"); at != std::string::npos; at = text.find("<path", at + 1))
        ++paths;
    // A lower bound, since an object may be drawn with more than one path; on failure the whole
    // file is printed.
    EXPECT_GE(paths, 4u) << text;
    // Without overwrite_existing the copy would throw when an earlier run has left its file there.
    if (const char* folder = std::getenv("CORVANTIA_RENDER_DIR"))
        fs::copy_file(exported, fs::path(folder) / "converted-export.svg", fs::copy_options::overwrite_existing);
}

} // namespace
} // namespace corvantia::testing
