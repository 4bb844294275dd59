#include "DesignProgram.h"

#include "app/bars/DynamicMainBar.h"
#include "artwork/picture/Image.h"
#include "document/wizard/VectorWizard.h"
#include "objects/fills/OutlineGroup.h"
#include "platform/graphics/Picture.h"

#include <QAbstractButton>

#include <cstdlib>
#include <filesystem>

namespace corvantia::testing {
namespace {

namespace fs = std::filesystem;

constexpr std::uint32_t kRed = 0xFFD02020;
constexpr std::uint32_t kBlue = 0xFF2040C0;
constexpr int kSquareLefts[] = {40, 260, 480};
constexpr int kSquareSize = 120;

/// A design window over a white picture, a design unit a pixel, with three red squares in a row and a blue bar
/// under them.
class VectorWizardProgram : public NewDesignProgram {
protected:
    void SetUp() override
    {
        NewDesignProgram::SetUp();
        Picture pixels(640, 360, 0xFFFFFFFF);
        for (int left : kSquareLefts)
            for (int y = 40; y < 40 + kSquareSize; ++y)
                for (int x = left; x < left + kSquareSize; ++x)
                    pixels.SetPixel(x, y, kRed);
        for (int y = 240; y < 300; ++y)
            for (int x = 40; x < 600; ++x)
                pixels.SetPixel(x, y, kBlue);
        auto picture = std::make_unique<CImage>();
        picture->SetBitmap(std::move(pixels));
        picture->Show(true);
        image = Doc().AddPicture(std::move(picture));
        Doc().UpdateViews(nullptr, 0);
        Command(CommandId::ViewFitWindow)->trigger();
        bar = app.MainFrame()->ContextBar();
        QTest::qWait(30);
    }

    CVectorDigitizingWizard* Wizard() { return Doc().GetVectorWizard(); }
    /// The device point over a pixel of the picture.
    QPoint OnPixel(int x, int y) const
    {
        CRect2D rect;
        CAffineTransformation placement;
        image->GetImageRect(rect, placement, false);
        CPoint2D point(rect.left + x + 0.5, rect.top + y + 0.5);
        placement.TransformPoint(point);
        double dx = 0, dy = 0;
        view->DeviceFromDesign(point, dx, dy);
        return {static_cast<int>(std::lround(dx)), static_cast<int>(std::lround(dy))};
    }
    QPoint OnDesign(const CPoint2D& point) const
    {
        double dx = 0, dy = 0;
        view->DeviceFromDesign(point, dx, dy);
        return {static_cast<int>(std::lround(dx)), static_cast<int>(std::lround(dy))};
    }
    /// Presses a button of the context bar's shown page.
    void Press(const char* key)
    {
        const CDynamicControls::Record* record = bar->FindControl(key);
        ASSERT_NE(record, nullptr) << key;
        auto* button
            = qobject_cast<QAbstractButton*>(bar->Window(record->controlId ? record->controlId : record->labelId));
        ASSERT_NE(button, nullptr) << key;
        ASSERT_TRUE(button->isVisible()) << key;
        QTest::mouseClick(button, Qt::LeftButton);
        QTest::qWait(40);
    }
    void Screenshot(const std::string& name)
    {
        view->DrawAll();
        QTest::qWait(60);
        if (const char* folder = std::getenv("CORVANTIA_RENDER_DIR"))
            app.MainFrame()->grab().save(QString::fromStdString((fs::path(folder) / (name + ".png")).string()));
    }
    std::vector<COutlines*> Run()
    {
        std::vector<COutlines*> run;
        CVectorDigitizingWizard::CollectColorRun(Wizard()->GetStitchDesign(), &run);
        return run;
    }

    void ClickAt(QPoint at)
    {
        Click(at);
        QTest::qWait(40);
    }

    CImage* image = nullptr;
    CDynamicMainBar* bar = nullptr;
};

// One colour in three areas: picked, committed by Next, sequenced by clicks C, A, B, given a direction line in
// step 5, and the next pass starts at the colour pick without an overlay.
TEST_F(VectorWizardProgram, APictureBecomesFillsColourByColour)
{
    QAction* assistant = Command(CommandId::GraphicToEmbroidery);
    ASSERT_TRUE(assistant->isVisible());
    ASSERT_TRUE(assistant->isEnabled());
    assistant->trigger();
    QTest::qWait(40);
    ASSERT_NE(Wizard(), nullptr);
    Screenshot("wizard-1-reduce");
    Press("1.Next");
    ASSERT_EQ(Wizard()->GetStep(), WizardStep::kPickColour);

    ClickAt(OnPixel(kSquareLefts[0] + 30, 70));
    ASSERT_EQ(Wizard()->GetStep(), WizardStep::kTweakColour);
    ASSERT_TRUE(Wizard()->HasOverlay());
    Screenshot("wizard-3-picked");
    Press("3.Previous");
    EXPECT_EQ(Wizard()->GetStep(), WizardStep::kPickColour) << "Previous after a pick undoes it";
    EXPECT_FALSE(Wizard()->HasOverlay());
    ClickAt(OnPixel(kSquareLefts[0] + 30, 70));
    ASSERT_EQ(Wizard()->GetStep(), WizardStep::kTweakColour);

    Press("3.Next");
    ASSERT_EQ(Wizard()->GetStep(), WizardStep::kSequence);
    std::vector<COutlines*> run = Run();
    ASSERT_EQ(run.size(), 3u);
    std::sort(run.begin(), run.end(), [](COutlines* a, COutlines* b) { return a->GetCenter().x < b->GetCenter().x; });
    EXPECT_EQ(Doc().GetWizardTool(), WizardTool::kManualSequence);
    for (int index : {2, 0, 1})
        ClickAt(OnDesign(run[index]->GetCenter()));
    const std::vector<COutlines*> ordered = Run();
    ASSERT_EQ(ordered.size(), 3u);
    EXPECT_EQ(ordered[0], run[2]);
    EXPECT_EQ(ordered[1], run[0]);
    EXPECT_EQ(ordered[2], run[1]);
    Screenshot("wizard-4-sequenced");

    Press("4.Next");
    ASSERT_EQ(Wizard()->GetStep(), WizardStep::kLines);
    Command(CommandId::NormalDirection)->trigger();
    EXPECT_EQ(Doc().GetEditMode(), 7);
    const CPoint2D from = run[0]->GetCenter();
    const CPoint2D to = run[2]->GetCenter();
    Drag(OnDesign({from.x - 80, from.y - 60}), {OnDesign({to.x + 80, to.y + 60})});
    for (COutlines* object : run)
        EXPECT_GT(object->GetStitchCount(), 0) << "the line gives every fill it crosses its direction";
    Screenshot("wizard-5-direction");

    Press("5.Next");
    ASSERT_EQ(Wizard()->GetStep(), WizardStep::kPickColour);
    EXPECT_EQ(Wizard()->GetPass(), 2);
    EXPECT_FALSE(Wizard()->HasOverlay());
    Screenshot("wizard-2-next-pass");
    Press("Exit2");
    EXPECT_EQ(Wizard(), nullptr);
    Screenshot("wizard-done");
}

} // namespace
} // namespace corvantia::testing
