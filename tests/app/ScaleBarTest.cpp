/*
 * Checks the scale bar and its percentage popup against the document: what they show for a
 * selection, and how values entered in them scale it. The fixture puts one walk into a new
 * document and selects it, and the tests compare the controls with bounds and stitch counts read
 * from the document and its objects. A selection or edit mode set directly on the document reaches
 * the bar through UpdateViews, followed by a short wait that lets events run. Scaling is also
 * checked through the undo count, which must grow by one for each change applied.
 */
#include "app/DesignProgram.h"
#include "app/bars/DynamicScaleBar.h"
#include "app/bars/DynamicScalePctPopup.h"
#include "app/panels/ScalePage.h"
#include "app/panels/SelectionProperties.h"
#include "document/UpdateHints.h"
#include "geometry/points/Rect2D.h"
#include "objects/core/ObjectTypes.h"
#include "objects/fills/Applique.h"
#include "objects/runs/Walk.h"
#include "stitches/points/PointKinds.h"
#include "styles/PrjDefaults.h"

#include <QCheckBox>
#include <QCursor>
#include <QLineEdit>
#include <QPointer>

#include <array>
#include <cstdlib>

namespace corvantia::testing {
namespace {

// Does nothing unless the environment variable names a folder. The result of saving is not looked
// at, so a picture that cannot be written changes no test's outcome.
void Screenshot(QWidget& window, const char* name)
{
    if (const char* folder = std::getenv("CORVANTIA_SCREENSHOT_DIR"))
        window.grab().save(QString("%1/%2.png").arg(folder, name));
}

// Searches the top-level windows and skips a popup that exists but is hidden. Null therefore means
// that none is on screen.
CDynamicScalePctPopup* OpenScalePopup()
{
    for (QWidget* window : QApplication::topLevelWidgets())
        if (auto* popup = dynamic_cast<CDynamicScalePctPopup*>(window); popup && popup->isVisible())
            return popup;
    return nullptr;
}

// Gives each test an open design with one selected walk. The object pointer does not own the walk;
// the document does, so the pointer is good only while the walk stays in it.
class ScaleBarProgram : public NewDesignProgram {
protected:
    void SetUp() override
    {
        // Has to come first, since the bar and the design used below belong to the program it sets
        // up.
        NewDesignProgram::SetUp();
        bar = app.MainFrame()->ScaleBar();
        ASSERT_NE(bar, nullptr);
        COru4Doc& document = design->Document();
        auto made = std::make_unique<CDesign>(0);
        auto walk = std::make_unique<CWalk>();
        // The corners span 400 by 200 units around the origin, so a scaling about the centre
        // leaves the middle at 0, 0.
        for (const CPoint2D p : {CPoint2D(-200, -100), CPoint2D(0, 100), CPoint2D(200, -100)})
            walk->m_mainPoints.Append(p, PointKind::Corner);
        walk->CalcWireframeAt({}, 4);
        walk->GenerateStitches(1);
        // The plain pointer is taken before the move, after which the local walk is empty.
        object = walk.get();
        made->AddChild(std::move(walk));
        document.InsertDesign(true, std::move(made));
        document.SetEditMode(1);
        document.Selection() = {object};
        document.UpdateViews(nullptr, HintSelectionChanged);
        QTest::qWait(20);
    }
    QLineEdit* Field(const char* key)
    {
        // The key has to name a control of this bar, as the lookup result is used directly. The
        // cast gives null if the control is not a line edit.
        return qobject_cast<QLineEdit*>(bar->Window(bar->FindControl(key)->controlId));
    }
    CRect2D Bounds()
    {
        CRect2D rect;
        design->Document().GetSelectionRect(rect);
        return rect;
    }

    CDynamicScaleBar* bar = nullptr;
    COutlines* object = nullptr;
};

TEST_F(ScaleBarProgram, ShowsTheSelectionsSizeWhileEditingAndTheMessageLineOtherwise)
{
    COru4Doc& document = design->Document();
    EXPECT_TRUE(bar->ShowsSize());
    // Compared exactly: the bar has to hold the document's own width, not a value read back from
    // rounded text.
    EXPECT_EQ(bar->GetDoubleValue(kSelectionWidthKey), Bounds().Width());
    EXPECT_EQ(bar->GetIntValue(kStitchCountKey), object->GetStitchCount());
    EXPECT_TRUE(Field(kStitchCountKey)->isReadOnly());
    Screenshot(*app.MainFrame(), "scale-bar");

    // While the view's outline tools are in use the bar shows their prompt, and the size again afterwards.
    view->ToggleEntryExitInput();
    QTest::qWait(20);
    ASSERT_EQ(view->GetInputKind(), InputKind::kOutlineTool);
    EXPECT_FALSE(bar->ShowsSize()) << "the entry and exit tool";
    view->ToggleEntryExitInput();
    QTest::qWait(20);
    EXPECT_TRUE(bar->ShowsSize());

    // The fixture's mode 1 shows the size. These modes must not, even though the walk is still
    // selected.
    for (const int mode : {0, 7, 12}) {
        document.SetEditMode(mode);
        document.UpdateViews(nullptr, HintSelectionChanged);
        QTest::qWait(10);
        EXPECT_FALSE(bar->ShowsSize()) << "edit mode " << mode;
    }
}

TEST_F(ScaleBarProgram, TheStitchCountOfASelectionWithAnAppliqueCountsTheAppliquesPasses)
{
    COru4Doc& document = design->Document();
    const CPrjDefaults defaults;
    auto made = std::make_unique<CApplique>(&defaults);
    const Contour square{{{300, 300}}, {{900, 300}}, {{900, 900}}, {{300, 900}}};
    made->SetContours({square});
    made->m_EnableTackdown = 1;
    made->m_EnableCoverStitch = 1;
    made->CalcWireframeAt({}, 4);
    made->GenerateStitches(1);
    CApplique* applique = made.get();
    document.GetDesign(document.GetDesignCount() - 1)->AddChild(std::move(made));
    ASSERT_GT(applique->GetStitchCount(), 0);
    // With its own list empty, the applique's count can only come from its passes. A bar that
    // counted just that list would add nothing for it.
    ASSERT_TRUE(applique->Stitches().empty()) << "the stitches lie in the passes";

    document.Selection() = {object, applique};
    document.UpdateViews(nullptr, HintSelectionChanged);
    QTest::qWait(20);
    EXPECT_EQ(bar->GetIntValue(kStitchCountKey), object->GetStitchCount() + applique->GetStitchCount());
    Screenshot(*app.MainFrame(), "scale-bar-applique");

    // The scale factors see the placement line as walk stitches and the tackdown and cover as column stitches;
    // the colour change between the passes is an other stitch.
    std::array<int, StitchCounts::kKinds> passes{};
    // Sorts the passes by object type independently of StitchCounts, so the expected sums do not
    // come from the code under test.
    for (const auto& part : applique->Parts()) {
        const int type = part->ObjectType();
        const auto kind = type == ObjectTypeCode::kWalk ? StitchCounts::kWalk
            : type == ObjectTypeCode::kSingleLineColumn ? StitchCounts::kColumn
                                                        : StitchCounts::kOther;
        passes[kind] += part->GetStitchCount();
    }
    ASSERT_GT(passes[StitchCounts::kWalk], 0);
    ASSERT_GT(passes[StitchCounts::kColumn], 0);
    StitchCounts counts;
    counts.Add(*object);
    counts.Add(*applique);
    // The fixture's walk adds to the walk count only, so the column and other counts must equal
    // those of the applique alone.
    EXPECT_EQ(counts.counts[StitchCounts::kWalk], object->GetStitchCount() + passes[StitchCounts::kWalk]);
    EXPECT_EQ(counts.counts[StitchCounts::kColumn], passes[StitchCounts::kColumn]);
    EXPECT_EQ(counts.counts[StitchCounts::kOther], passes[StitchCounts::kOther]);
    EXPECT_EQ(counts.counts[StitchCounts::kTotal], object->GetStitchCount() + applique->GetStitchCount());
}

TEST_F(ScaleBarProgram, ANewWidthScalesTheSelectionAboutItsCentreAsOneUndoStep)
{
    COru4Doc& document = design->Document();
    const CRect2D before = Bounds();
    const int steps = document.GetUndoCount();
    QLineEdit* width = Field(kSelectionWidthKey);
    // The field shows a number, then a space and more text, so only the part before the space is
    // converted. Doubling the shown number doubles the width whatever unit is displayed.
    const double shown = width->text().split(' ').front().toDouble();
    width->setFocus();
    // Selecting the old text makes the typed number replace it, and Return then commits the entry.
    width->selectAll();
    QTest::keyClicks(width, QString::number(shown * 2));
    QTest::keyClick(width, Qt::Key_Return);
    QTest::qWait(20);
    const CRect2D after = Bounds();
    EXPECT_NEAR(after.Width(), before.Width() * 2, 1.0);
    // The height must stay as it was, for a typed width scales one axis only. It is top minus
    // bottom because y grows upwards here.
    EXPECT_NEAR((after.top - after.bottom), (before.top - before.bottom), 0.01);
    EXPECT_NEAR(after.Centre().x, before.Centre().x, 0.01);
    EXPECT_EQ(document.GetUndoCount(), steps + 1);
}

TEST_F(ScaleBarProgram, ThePopupScalesByLockedPercentagesAndAClickOnItsFieldClosesIt)
{
    COru4Doc& document = design->Document();
    QLineEdit* width = Field(kSelectionWidthKey);
    QTest::mouseClick(width, Qt::LeftButton);
    CDynamicScalePctPopup* popup = OpenScalePopup();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->IsLocked());
    Screenshot(*app.MainFrame(), "scale-popup-frame");
    Screenshot(*popup, "scale-popup");

    // Locked, a width of 150 % makes the height 150 % too.
    popup->SetDoubleValue("scale.WidthPercent", 150.0, true, 0);
    // Setting a value does not by itself start the popup's reaction, so the test reports the
    // change as the control would. The lock then copies 150 to the height.
    popup->OnValueChanged("scale.WidthPercent");
    EXPECT_EQ(popup->GetDoubleValue("scale.HeightPercent"), 150.0);
    // Unlocking and locking again resets the height to the width.
    popup->SetDoubleValue("scale.HeightPercent", 120.0, true, 0);
    // The first call unlocks and the second locks again. The 120 was set without being reported,
    // so it stands until locking replaces it with the width's 150.
    popup->OnValueChanged("scale.LockXY");
    popup->OnValueChanged("scale.LockXY");
    EXPECT_EQ(popup->GetDoubleValue("scale.HeightPercent"), 150.0);

    const CRect2D before = Bounds();
    const int steps = document.GetUndoCount();
    QTest::keyClick(popup, Qt::Key_Return);
    const CRect2D after = Bounds();
    // At 150 % an outline of 400 by 200 units becomes 600 by 300, both axes within a single undo
    // step.
    EXPECT_NEAR(after.Width(), before.Width() * 1.5, 1.0);
    EXPECT_NEAR((after.top - after.bottom), (before.top - before.bottom) * 1.5, 1.0);
    EXPECT_NEAR(after.Centre().y, before.Centre().y, 0.5);
    EXPECT_EQ(document.GetUndoCount(), steps + 1);
    EXPECT_EQ(popup->GetDoubleValue("scale.WidthPercent"), 100.0) << "the fields go back to neutral";
    QTest::keyClick(popup, Qt::Key_Return);
    EXPECT_EQ(document.GetUndoCount(), steps + 1) << "neutral values apply nothing";

    // Clicking the field again closes the popup and opens no other.
    QPointer<CDynamicScalePctPopup> closing(popup);
    // The pointer is put on the field before the popup closes, as in a real click there, and the
    // click follows only after the close. That click must not open a new popup.
    QCursor::setPos(width->mapToGlobal(QPoint(5, 5)));
    popup->close();
    QTest::mouseClick(width, Qt::LeftButton);
    QTest::qWait(20);
    // A null guard pointer proves that the closed popup was destroyed, not just hidden. The search
    // after it would find a second one.
    EXPECT_TRUE(closing.isNull());
    EXPECT_EQ(OpenScalePopup(), nullptr);
}

} // namespace
} // namespace corvantia::testing
