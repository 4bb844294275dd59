#include "DesignProgram.h"

#include "app/dialogs/ShadowDlg.h"
#include "document/UpdateHints.h"
#include "objects/fills/ShadowFill.h"

#include <QComboBox>
#include <QDoubleSpinBox>

#include <cstdlib>
#include <filesystem>

namespace corvantia {
namespace {

using ShadowProgram = testing::NewDesignProgram;

void Screenshot(QWidget& window, const char* name)
{
    if (const char* folder = std::getenv("CORVANTIA_SCREENSHOT_DIR"))
        window.grab().save(QString("%1/%2.png").arg(folder, name));
}

/// Answers the shadow dialog when it shows: the angle given, then OK.
class ShadowDialogAnswer {
public:
    explicit ShadowDialogAnswer(double angle)
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this, angle] {
            for (QWidget* window : QApplication::topLevelWidgets()) {
                auto* dialog = qobject_cast<CShadowDlg*>(window);
                if (!dialog || !dialog->isVisible())
                    continue;
                m_timer.stop();
                fillOnly = !dialog->StitchTypeList().isEnabled()
                    && dialog->StitchTypeList().currentIndex() == ShadowChoices::kFill;
                dialog->AngleEdit().setValue(angle);
                if (const char* folder = std::getenv("CORVANTIA_SCREENSHOT_DIR"))
                    dialog->grab().save(QString("%1/shadow-dialog.png").arg(folder));
                dialog->accept();
                return;
            }
        });
        m_timer.start(50);
    }
    bool fillOnly = false;

private:
    QTimer m_timer;
};

TEST_F(ShadowProgram, AFillGetsAShadowFillSewnFirstThatIsUndoneAndKeptInTheFile)
{
    DigitizeFill();
    ASSERT_EQ(Doc().GetDesign(0)->GetChildCount(), 1);
    COutlines* fill = Doc().GetDesign(0)->GetChild(0);
    Doc().Selection() = {fill};
    Doc().UpdateViews(nullptr, HintSelectionChanged);
    QAction* command = Command(CommandId::CreateShadow);
    ASSERT_NE(command, nullptr);
    ASSERT_TRUE(command->isVisible());
    ASSERT_TRUE(command->isEnabled());
    {
        ShadowDialogAnswer answer(-45.0);
        command->trigger();
        EXPECT_TRUE(answer.fillOnly) << "a fill alone offers only a shadow fill";
    }
    ASSERT_EQ(Doc().GetDesign(0)->GetChildCount(), 2);
    auto* shadow = dynamic_cast<CShadowFill2*>(Doc().GetDesign(0)->GetChild(0));
    ASSERT_NE(shadow, nullptr);
    const std::size_t sewn = shadow->Stitches().size();
    EXPECT_GT(sewn, 0u);
    Command(CommandId::ViewFitWindow)->trigger();
    view->DrawAll();
    QTest::qWait(50);
    Screenshot(*app.MainFrame(), "shadow-fill");

    const std::filesystem::path file = home.Path() / "shadowed.ziv";
    ASSERT_TRUE(design->SaveTo(file));
    Command(CommandId::EditUndo)->trigger();
    EXPECT_EQ(Doc().GetDesign(0)->GetChildCount(), 1);
    Command(CommandId::FileClose)->trigger();
    QTest::qWait(50);
    ASSERT_NE(app.OpenDocumentFile(file.string()), nullptr);
    CDesignDocument* reopened = Designs().ActiveDesign();
    ASSERT_NE(reopened, nullptr);
    ASSERT_EQ(reopened->Document().GetDesign(0)->GetChildCount(), 2);
    auto* read = dynamic_cast<CShadowFill2*>(reopened->Document().GetDesign(0)->GetChild(0));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->Stitches().size(), sewn);
}

} // namespace
} // namespace corvantia
