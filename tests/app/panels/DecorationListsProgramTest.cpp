/*
 * Runs the whole program window with a library of two made-up stitches and a selected rectangular
 * fill, then picks the other stitch from the context bar's list as a user would. The fixture
 * builds and stitches the fill, puts it in the open document and announces the selection so that
 * the bar shows its controls. The test follows the choice from the list to the fill's style and
 * its needle points, and back again through one undo.
 */
#include "app/DesignProgram.h"
#include "app/bars/DynamicMainBar.h"
#include "document/UpdateHints.h"
#include "fillengine/params/StitchParams.h"
#include "objects/FakePatternLibrary.h"
#include "objects/fills/OutlineGroup.h"
#include "objects/runs/Manual.h"
#include "styles/DecorativeParams.h"
#include "styles/StyleDefaults.h"

#include <QAbstractItemView>
#include <QGuiApplication>
#include <QScreen>

#include <cstdlib>

namespace corvantia::testing {
namespace {

constexpr int kDecorativeStitch = 2;
constexpr const char* kPatternKey = "fill.decorative.DecorativePattern";

/// A decorative stitch of one zigzag: `teeth` points up and down, `pitch` apart and `height` high.
FakePattern::Objects Zigzag(int teeth, double pitch, double height)
{
    FakePattern::Objects objects;
    auto zigzag = std::make_unique<CManual>();
    // The loop includes its upper bound, so there is one point more than teeth. Zigzag(4, 10, 20)
    // gives (0,0), (10,20), (20,0), (30,20), (40,0): odd points sit at the full height, even ones
    // on the base line.
    for (int i = 0; i <= teeth; ++i)
        zigzag->CalcWireframeAt(CPoint2D(pitch * i, (i % 2) * height), 2);
    objects.push_back(std::move(zigzag));
    return objects;
}

// Does nothing unless the environment variable names a folder, so ordinary runs write no files.
void Screenshot(const char* name)
{
    // The open list is a window of its own, so the whole screen is taken.
    if (const char* folder = std::getenv("CORVANTIA_SCREENSHOT_DIR"))
        QGuiApplication::primaryScreen()->grabWindow(0).save(QString("%1/%2.png").arg(folder, name));
}

class DecorationListsProgram : public NewDesignProgram {
protected:
    void SetUp() override
    {
        // The base set-up comes first, since the program window and the design used below come
        // from it.
        NewDesignProgram::SetUp();
        app.MainFrame()->resize(QSize(1400, 900));
        // Both stitches are in the library before the fill is generated, as the fill refers to its
        // stitch by name alone.
        library.Add(kDecorativeStitch, "Bead", [] { return Zigzag(4, 10, 20); });
        library.Add(kDecorativeStitch, "Rope", [] { return Zigzag(6, 12, 34); });
        bar = app.MainFrame()->ContextBar();
        // A fatal failure during set-up makes the test framework skip the test body, so the tests
        // may use the bar without checking it.
        ASSERT_NE(bar, nullptr);

        auto fill = std::make_unique<COutlineGroup>(nullptr);
        fill->AddFillOutline({{0, 0}, {400, 0}, {400, 300}, {0, 300}});
        fill->Style().Params.MainFill.StitchType = CSGFillParams::kDecorative;
        fill->Style().GetFillDecorativeParams()->m_strDecorativePattern = "Bead";
        fill->CalcWireframeAt({}, 4);
        fill->GenerateStitches(1);
        auto made = std::make_unique<CDesign>(0);
        made->AddChild(std::move(fill));
        COru4Doc& document = design->Document();
        document.InsertDesign(true, std::move(made));
        document.SetEditMode(1);
        document.Selection() = {Fill()};
        // Sends the views the news of the selection that was assigned directly above. The wait
        // that follows lets pending events run before a test looks at the bar.
        document.UpdateViews(nullptr, HintSelectionChanged);
        QTest::qWait(30);
    }
    // Searches the document afresh on each call, so no pointer is carried across the restitching
    // or the undo. It returns null if no design holds such a fill.
    COutlineGroup* Fill()
    {
        for (const auto& each : design->Document().Designs())
            for (int i = 0; i < each->GetChildCount(); ++i)
                if (auto* group = dynamic_cast<COutlineGroup*>(each->GetChild(i)))
                    return group;
        return nullptr;
    }
    // Keeps the positions alone, so two stitchings compare equal when their needle points match in
    // number, order and place.
    std::vector<CPoint2D> NeedlePoints()
    {
        std::vector<CPoint2D> points;
        for (const CExpandedPoint& stitch : Fill()->Stitches())
            points.push_back(stitch.GetPoint2D());
        return points;
    }
    // The key has to be on the bar, because the record is used without a null check. The result is
    // null if the window is not a combo box.
    QComboBox* PatternCombo()
    {
        return qobject_cast<QComboBox*>(bar->Window(bar->FindControl(kPatternKey)->controlId));
    }

    FakePatternLibrary library;
    CDynamicMainBar* bar = nullptr;
};

TEST_F(DecorationListsProgram, TheBarListsTheLibrarysStitchesAndAChosenOneRestitchesTheFillAsOneUndoStep)
{
    COru4Doc& document = design->Document();
    QComboBox* combo = PatternCombo();
    ASSERT_NE(combo, nullptr);
    ASSERT_TRUE(combo->isVisible());
    EXPECT_EQ(combo->currentText(), "Bead");
    const std::vector<CPoint2D> before = NeedlePoints();
    // Without stitches at the start, the later comparisons would say little.
    ASSERT_FALSE(before.empty());
    const int steps = document.GetUndoCount();

    combo->showPopup();
    QTest::qWait(50);
    // Stops the test here if the list is not filled as expected, because the click below needs a
    // second row.
    ASSERT_EQ(combo->count(), 2);
    EXPECT_EQ(combo->itemText(0), "Bead");
    EXPECT_EQ(combo->itemText(1), "Rope");
    EXPECT_EQ(combo->currentIndex(), 0) << "the fill's own stitch is selected in the open list";
    Screenshot("decorative-pattern-list");

    // The user clicks the second stitch in the open list.
    QAbstractItemView* list = combo->view();
    const QRect item = list->visualRect(list->model()->index(1, 0));
    // The rectangle is in the coordinates of the list's viewport, so the click goes to the
    // viewport and not to the list itself.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, item.center());
    QTest::qWait(50);
    EXPECT_FALSE(list->isVisible()) << "the list closes on the click";

    EXPECT_EQ(Fill()->Style().GetFillDecorativeParams()->m_strDecorativePattern, "Rope");
    // The changed style and the new stitches count as one step together, so the single undo below
    // has to bring both back.
    EXPECT_EQ(document.GetUndoCount(), steps + 1);
    EXPECT_NE(NeedlePoints(), before) << "the fill is stitched with the chosen stitch";
    EXPECT_EQ(PatternCombo()->currentText(), "Rope");
    Screenshot("decorative-pattern-chosen");

    document.Undo();
    QTest::qWait(30);
    EXPECT_EQ(Fill()->Style().GetFillDecorativeParams()->m_strDecorativePattern, "Bead");
    EXPECT_EQ(NeedlePoints(), before);
}

} // namespace
} // namespace corvantia::testing
