/*
 * Drives the properties sheet of an application area through the running program, once for a flat
 * area and once for a three-dimensional zone, and checks both what the page shows and what OK
 * writes back to the object. The fixture puts one object into the document and selects it, so that
 * the properties command acts on it. An answerer must exist before the command is triggered: its
 * timer finds the sheet, runs the test's work on the page and closes the sheet. The tests then
 * look the object up in the document again and compare it with the one they added.
 */
#include "DesignProgram.h"

#include "app/panels/classic/DropZoneProp.h"
#include "app/panels/classic/PropertySheet.h"
#include "objects/core/design/Design.h"
#include "platform/host/Host.h"
#include "platform/units/Measurements.h"
#include "products/areas/ApplicationArea.h"
#include "products/areas/ApplicationArea3D.h"
#include "stitches/points/PointKinds.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <cstdlib>
#include <filesystem>
#include <functional>

namespace corvantia::testing {
namespace {

/// Answers the page set that opens: lets the test work on its drop zone page, then presses OK or Cancel.
class DropZoneSheetAnswer {
public:
    // `work` and `picture` are copied into the timer's handler, so temporaries may be passed;
    // whatever `work` captures by reference must outlive the answer.
    DropZoneSheetAnswer(bool ok, std::function<void(CDropZoneProp&)> work, std::string picture = {})
    {
        // Polling works whether the command blocks until the sheet closes or returns at once,
        // since the timer fires inside a nested event loop too. The timer is a member, so
        // destroying the answer ends the ticks that use `this`.
        QObject::connect(&m_timer, &QTimer::timeout, [this, ok, work, picture] {
            for (QWidget* window : QApplication::topLevelWidgets()) {
                auto* sheet = dynamic_cast<COru4PropertySheet*>(window);
                if (!sheet || !sheet->isVisible())
                    continue;
                // Stopped before the work runs, because anything there that processes events could
                // otherwise let a second tick enter this handler.
                m_timer.stop();
                for (QWidget* child : sheet->findChildren<QWidget*>())
                    if (auto* page = dynamic_cast<CDropZoneProp*>(child)) {
                        work(*page);
                        // Read while the sheet is still open; the tests compare it after the sheet
                        // has gone.
                        caption = sheet->windowTitle();
                        const char* folder = std::getenv("CORVANTIA_RENDER_DIR");
                        if (folder && !picture.empty())
                            sheet->grab().save(
                                QString::fromStdString((std::filesystem::path(folder) / picture).string()));
                        // Stays false when the sheet has no drop zone page. The sheet is closed
                        // even then, so the test fails on its assertion and does not hang in the
                        // sheet.
                        answered = true;
                        break;
                    }
                if (ok)
                    sheet->accept();
                else
                    sheet->reject();
                return;
            }
        });
        m_timer.start(50);
    }
    bool answered = false;
    QString caption;

private:
    QTimer m_timer;
};

// Formats a length with the host's current units, so the expected texts do not depend on which
// unit is set.
QString SizeText(double points)
{
    std::string text;
    CurrentHost().Units().FromPoints(PV_DESIGN_SIZE, points, &text, false);
    return QString::fromStdString(text);
}

class DropZonePageProgram : public NewDesignProgram {
protected:
    template <class Kind> Kind& Add(std::unique_ptr<Kind> object)
    {
        // Taken before the move: the object stays where it is on the heap, so the reference
        // remains good while the document holds that object.
        Kind& kept = *object;
        Doc().InsertDesign(false)->AddChild(std::move(object));
        Doc().Selection().assign(1, &kept);
        Doc().UpdateViews(nullptr, 0);
        return kept;
    }

    CApplicationArea& AddArea()
    {
        auto area = std::make_unique<CApplicationArea>();
        // Opposite corners about the origin give a width of 200 and a height of 100, so a scaling
        // about the centre leaves the origin where it is.
        area->Point1 = {-100, -50};
        area->Point2 = {100, 50};
        area->SetAreaName("Chest");
        area->CalcWireframeAt({}, 0);
        return Add(std::move(area));
    }

    CApplicationArea3D& AddZone()
    {
        auto zone = std::make_unique<CApplicationArea3D>();
        // The middle point of each rail is offset from its ends, by 40 here and by 20 below, so
        // both rails are bent.
        for (const CPoint2D& p : {CPoint2D(-200, 100), CPoint2D(0, 140), CPoint2D(200, 100)})
            zone->LowerRail().Append(p, PointKind::Corner);
        for (const CPoint2D& p : {CPoint2D(-100, -100), CPoint2D(0, -80), CPoint2D(100, -100)})
            zone->UpperRail().Append(p, PointKind::Corner);
        zone->PreviewFile = "sleeve.ziv";
        zone->CalcWireframeAt({}, 4);
        zone->FlatArea().SetAreaName("Sleeve");
        return Add(std::move(zone));
    }
};

// Properties on an area open its drop zone page; doubling the width scales the area about its centre, as one undo
// step, and Undo takes it back.
TEST_F(DropZonePageProgram, DoublingTheWidthScalesTheAreaAboutItsCentre)
{
    CApplicationArea& area = AddArea();
    // Counted after the area was added, so that the difference later is the sheet's own doing.
    const int undoSteps = Doc().GetUndoCount();
    DropZoneSheetAnswer answer(
        true,
        [&](CDropZoneProp& page) {
            EXPECT_TRUE(page.AreaTypeButton(CDropZoneValues::kDropZone).isChecked());
            EXPECT_EQ(page.AreaIdEdit().text(), "Chest");
            EXPECT_EQ(page.WidthEdit().text(), SizeText(200));
            EXPECT_FALSE(page.Enable3DBox().isChecked());
            EXPECT_FALSE(page.GraphicsButton().isEnabled()) << "outside a garment no picture can be given";
            // `setText` does not emit `textEdited`, which Qt keeps for typing by the user, so the
            // signal is emitted by hand to make the page treat the text as an edit.
            page.WidthEdit().setText(SizeText(400));
            emit page.WidthEdit().textEdited(page.WidthEdit().text());
        },
        "drop-zone-page.png");
    Command(CommandId::EditProperties)->trigger();
    // Two timer periods, in case the command returned before the sheet was answered.
    QTest::qWait(100);
    ASSERT_TRUE(answer.answered);
    EXPECT_EQ(answer.caption, "Properties");
    auto* kept = dynamic_cast<CApplicationArea*>(Doc().GetDesign(0)->GetChild(0));
    ASSERT_EQ(kept, &area);
    // The width goes from 200 to 400, a factor of 2 about x = 0, so -100 becomes -200 and 100
    // becomes 200. The y values stay, as the height does not follow the width.
    EXPECT_EQ(area.Point1, CPoint2D(-200, -50));
    EXPECT_EQ(area.Point2, CPoint2D(200, 50));
    EXPECT_EQ(Doc().GetUndoCount(), undoSteps + 1);
    Doc().Undo();
    // Looked up afresh, because Undo may put another object in the tree; `area` is not read after
    // it.
    auto* restored = dynamic_cast<CApplicationArea*>(Doc().GetDesign(0)->GetChild(0));
    ASSERT_NE(restored, nullptr);
    EXPECT_DOUBLE_EQ(restored->GetWidth(), 200);
}

// A three-dimensional zone shows its 3-D properties and takes the preview design chosen with "...".
TEST_F(DropZonePageProgram, AZoneTakesANewPreviewDesign)
{
    CApplicationArea3D& zone = AddZone();
    DropZoneSheetAnswer answer(
        true,
        [&](CDropZoneProp& page) {
            EXPECT_TRUE(page.Enable3DBox().isChecked());
            EXPECT_EQ(page.PictureEdit().text(), "sleeve.ziv");
            EXPECT_EQ(page.AreaIdEdit().text(), "Sleeve");
            // Replaces the page's way of asking for a file, so no dialog opens; true reports that
            // a path was chosen.
            page.choosePicture = [](std::string& path) {
                path = "/designs/cap.ziv";
                return true;
            };
            page.PictureButton().click();
            page.PreviewBox().click();
        },
        "drop-zone-page-3d.png");
    Command(CommandId::EditProperties)->trigger();
    QTest::qWait(100);
    ASSERT_TRUE(answer.answered);
    auto* kept = dynamic_cast<CApplicationArea3D*>(Doc().GetDesign(0)->GetChild(0));
    // OK has to change the zone in place, otherwise the reads through `zone` below would not show
    // the page's values.
    ASSERT_EQ(kept, &zone);
    EXPECT_EQ(zone.PreviewFile, "/designs/cap.ziv");
    EXPECT_EQ(zone.Preview, 1);
}

} // namespace
} // namespace corvantia::testing
