/*
 * Checks which hoops the save dialog enables for a design's bounds, and which size and version it
 * reports after being accepted or rejected.
 */
#include "AppTesting.h"

#include "app/dialogs/HomeSaveDialog.h"

#include <QComboBox>
#include <QRadioButton>
#include <QTimer>

#include <gtest/gtest.h>

namespace corvantia {
namespace {

TEST(HomeSaveDialog, OffersTheHoopsTheDesignFitsAndTakesTheChoice)
{
    testing::TestApplication();
    // 120 mm square around its centre.
    CHomeSavePesDlg pes(HomeHoopChoice::Variant::Pes, {-600, 600, 600, -600});
    EXPECT_FALSE(pes.HoopButton(0)->isEnabled());
    EXPECT_TRUE(pes.HoopButton(1)->isEnabled());
    EXPECT_TRUE(pes.HoopButton(1)->isChecked());
    EXPECT_EQ(pes.VersionList()->count(), 5);
    EXPECT_EQ(pes.VersionList()->currentText(), "PES Version 6.0");
    pes.VersionList()->setCurrentIndex(2);
    pes.HoopButton(3)->setChecked(true);
    // Queued before exec, so that it runs inside the dialog's own loop.
    QTimer::singleShot(0, &pes, [&pes] { pes.accept(); });
    ASSERT_EQ(pes.exec(), QDialog::Accepted);
    int width = 0, height = 0;
    pes.GetHoopSize(width, height);
    EXPECT_EQ(width, 160);
    EXPECT_EQ(height, 260);
    EXPECT_EQ(pes.GetPesVersion(), 40);

    CHomeSavePesDlg jef(HomeHoopChoice::Variant::Jef, {-800, 100, 800, -100});
    EXPECT_TRUE(jef.VersionList()->isHidden());
    EXPECT_TRUE(jef.HoopButton(3)->isHidden());
    // No timer closes this dialog, so exec has to return by itself when no hoop fits.
    EXPECT_EQ(jef.exec(), QDialog::Rejected) << "a design too large for every hoop";
    // Both variables still hold the PES size, so the 0 shows that GetHoopSize overwrites them.
    jef.GetHoopSize(width, height);
    EXPECT_EQ(width, 0);
}

} // namespace
} // namespace corvantia
