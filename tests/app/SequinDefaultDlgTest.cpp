/*
 * Runs the default sequin dialog directly on a library and settings, without the main window. It
 * is accepted once with no default set and once with one, to show that accepting writes the chosen
 * sequin to the library and its name to the settings.
 */
#include "AppTesting.h"

#include "app/dialogs/SequinDefaultDlg.h"
#include "document/PatternFixtures.h"
#include "document/patterns/CustomFactory.h"
#include "platform/host/Host.h"
#include "platform/settings/SettingsProfile.h"

#include <QComboBox>

#include <gtest/gtest.h>

namespace corvantia {
namespace {

TEST(SequinDefaultDlg, OffersTheLibrarysSequinsAndOkKeepsTheChoiceInTheSettings)
{
    testing::TestApplication();
    testing::TestHome home;
    testing::RegisterDocumentFixtures();
    CCustomFactory library(home.Path() / "library");
    testing::AddSequinPatterns(library);
    SettingsProfile& settings = CurrentHost().Profile();

    // One sequin and no default: nothing is chosen, and OK changes nothing.
    {
        // Index -1 is Qt's value for no current item, so accepting has no sequin to store and the
        // default stays null.
        CSequinDefaultDlg dialog(library, settings);
        ASSERT_EQ(dialog.SequinList().count(), 1);
        EXPECT_EQ(dialog.SequinList().currentIndex(), -1);
        dialog.accept();
        EXPECT_EQ(library.m_pDefaultSequinShape, nullptr);
    }
    CPatternFill* square = library.GetPatternFillAt(1, PatternFillFilter{"", 0, 0, PatternKind::kSequinShape});
    ASSERT_NE(square, nullptr);
    library.m_pDefaultSequinShape = square;
    CSequinDefaultDlg dialog(library, settings);
    EXPECT_EQ(dialog.SequinList().currentText(), "Square") << "the default sequin is chosen";
    // Clearing the default after the dialog has picked up Square means the pointer found below
    // must have been written by accept.
    library.m_pDefaultSequinShape = nullptr;
    dialog.accept();
    EXPECT_EQ(library.m_pDefaultSequinShape, square);
    EXPECT_EQ(settings.GetString("Settings", "DefaultSequin", ""), "Square");
}

} // namespace
} // namespace corvantia
