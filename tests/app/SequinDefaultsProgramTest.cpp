/*
 * Opens the sequin defaults dialog from the design view, picks a sequin in it from a timer, and
 * checks that the choice reaches both the program's pattern library and its settings.
 */
#include "DesignProgram.h"

#include "app/dialogs/SequinDefaultDlg.h"
#include "document/PatternFixtures.h"
#include "document/patterns/CustomFactory.h"
#include "objects/core/PatternLibrary.h"
#include "platform/host/Host.h"
#include "platform/settings/SettingsProfile.h"

#include <cstdlib>

namespace corvantia {
namespace {

using SequinDefaultsProgram = testing::NewDesignProgram;

TEST_F(SequinDefaultsProgram, TheChosenSequinBecomesTheDefaultAndIsKeptInTheSettings)
{
    CCustomFactory* library = app.PatternLibrary();
    ASSERT_NE(library, nullptr);
    testing::AddSequinPatterns(*library);
    // With no default beforehand, the pointer checked at the end must come from the dialog.
    library->m_pDefaultSequinShape = nullptr;

    // Stays -1 if the dialog never shows, so the later check on the count fails in that case too.
    int offered = -1;
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            auto* dialog = qobject_cast<CSequinDefaultDlg*>(window);
            if (!dialog || !dialog->isVisible())
                continue;
            answer.stop();
            offered = dialog->SequinList().count();
            dialog->SequinList().setCurrentIndex(dialog->SequinList().findText("Square"));
            if (const char* folder = std::getenv("CORVANTIA_SCREENSHOT_DIR"))
                dialog->grab().save(QString("%1/sequin-defaults.png").arg(folder));
            dialog->accept();
        }
    });
    // The timer has to run before the dialog is opened, because the answer is given while
    // EditSequinDefaults is still running.
    answer.start(50);
    view->EditSequinDefaults();

    EXPECT_GE(offered, 1);
    ASSERT_NE(library->m_pDefaultSequinShape, nullptr);
    EXPECT_EQ(library->m_pDefaultSequinShape->m_strName, "Square");
    EXPECT_EQ(CurrentHost().Profile().GetString("Settings", "DefaultSequin", ""), "Square");
}

} // namespace
} // namespace corvantia
