#include "app/AppTesting.h"

#include "app/dialogs/ExpandedAnalyzerDlg.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <gtest/gtest.h>

#include <cstdlib>

namespace corvantia {
namespace {

TEST(ExpandedAnalyzerDialog, OffersTheOffsetAndThreeSensitivitiesAndRefusesANonNumber)
{
    testing::TestApplication();
    CExpandedAnalyzerDlg dialog;
    dialog.show();
    if (const char* folder = std::getenv("CORVANTIA_SCREENSHOT_DIR"))
        dialog.grab().save(QString("%1/proximity-filter-dialog.png").arg(folder));
    EXPECT_EQ(dialog.windowTitle(), "Stitch Proximity Filter");
    double offset = 0.0;
    ASSERT_TRUE(dialog.GetMaxOffset(offset));
    EXPECT_DOUBLE_EQ(offset, 1.5);
    ASSERT_EQ(dialog.Sensitivity().count(), 3);
    EXPECT_EQ(dialog.Sensitivity().itemText(0), "Low");
    EXPECT_EQ(dialog.Sensitivity().itemText(1), "Medium");
    EXPECT_EQ(dialog.Sensitivity().itemText(2), "High");
    EXPECT_EQ(dialog.GetSensitivity(), 0);
    bool labelled = false;
    for (const QLabel* label : dialog.findChildren<QLabel*>())
        labelled = labelled || label->text() == "Max Offset dist:";
    EXPECT_TRUE(labelled);

    dialog.MaxOffset().setText("wide");
    dialog.accept();
    EXPECT_TRUE(dialog.isVisible()) << "a text that is no number keeps the dialog open";
    dialog.MaxOffset().setText("0.5");
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

} // namespace
} // namespace corvantia
