/*
 * Tests the dialogs for needle tables, Tajima options and Solvane sizes: their titles and buttons,
 * how their controls follow each other, and which values survive OK or Cancel. Most checks set the
 * controls directly without showing the dialog; Close runs it modally where the way it ends
 * matters. The needle table maps a colour to a needle, with colour n at index n - 1 and in the
 * list row of the same index.
 */
#include "app/AppTesting.h"

#include "app/dialogs/DiskOptionsDlg.h"
#include "platform/host/Host.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>

#include <gtest/gtest.h>

namespace corvantia {
namespace {

std::array<int, 100> DefaultNeedles()
{
    std::array<int, 100> needles{};
    // Needles 1 to 7 repeat over the table: index 0 gives 1, index 6 gives 7, and index 8, which
    // is colour 9, gives 2.
    for (std::size_t i = 0; i < needles.size(); ++i)
        needles[i] = static_cast<int>(i % 7) + 1;
    return needles;
}

bool CancelVisible(QDialog& dialog)
{
    const auto* buttons = dialog.findChild<QDialogButtonBox*>();
    // isHidden() is used because the dialog has not been shown: isVisible() would be false for
    // every button, whereas isHidden() is true only for one hidden on purpose.
    return buttons && !buttons->button(QDialogButtonBox::Cancel)->isHidden();
}

int Close(QDialog& dialog, bool accept)
{
    // Queued before exec(), which blocks; the zero timer fires as soon as the dialog's event loop
    // runs. Naming the dialog as context drops the call if the dialog is destroyed first.
    QTimer::singleShot(0, &dialog, [&dialog, accept] { accept ? dialog.accept() : dialog.reject(); });
    return dialog.exec();
}

TEST(DiskOptionsDialogs, TheNeedleTableIsEditedColourByColourAndKeptOnlyThroughOk)
{
    testing::TestApplication();
    CFDROptions dialog(true, DefaultNeedles(), QString());
    EXPECT_EQ(dialog.windowTitle(), "Barudan Options");
    EXPECT_FALSE(CancelVisible(dialog));
    // The table has 100 entries, but the list shows 99 colours.
    ASSERT_EQ(dialog.List().count(), 99);
    EXPECT_EQ(dialog.List().item(0)->text(), "1 -- 1");
    EXPECT_EQ(dialog.List().item(8)->text(), "9 -- 2");
    EXPECT_EQ(dialog.Colour().value(), 1);
    EXPECT_EQ(dialog.Needle().value(), 1);

    // Colour field and list row follow each other in both directions: colour 9 selects row 8 here,
    // and selecting row 2 below sets colour 3.
    dialog.Colour().setValue(9);
    EXPECT_EQ(dialog.List().currentRow(), 8);
    EXPECT_EQ(dialog.Needle().value(), 2);
    dialog.Needle().setValue(7);
    EXPECT_EQ(dialog.List().item(8)->text(), "9 -- 7");
    dialog.List().setCurrentRow(2);
    EXPECT_EQ(dialog.Colour().value(), 3);
    EXPECT_EQ(dialog.Needle().value(), 3);
    // The spin box limits the value to its maximum, so 10 becomes 7.
    dialog.Needle().setValue(10);
    EXPECT_EQ(dialog.Needles()[2], 7) << "needles 1 to 7";
    ASSERT_EQ(Close(dialog, true), QDialog::Accepted);
    EXPECT_EQ(dialog.Needles()[8], 7);

    CFDROptions titled(false, DefaultNeedles(), "ZSK Options");
    EXPECT_EQ(titled.windowTitle(), "ZSK Options");
    EXPECT_TRUE(CancelVisible(titled));
}

// ZSK machines number their needles from 0: the field shows the needle the list shows, and one step up from
// needle 0 gives needle 1.
TEST(DiskOptionsDialogs, ANeedleTableCountedFromNoughtShowsItsNeedlesAsTheyAre)
{
    testing::TestApplication();
    std::array<int, 100> needles{};
    // Needles run from 0 to 6, so index 7, colour 8, starts again at 0.
    for (std::size_t i = 0; i < needles.size(); ++i)
        needles[i] = static_cast<int>(i % 7);
    CFDROptions dialog(false, needles, "ZSK Options");
    EXPECT_EQ(dialog.List().item(0)->text(), "1 -- 0");
    EXPECT_EQ(dialog.Needle().value(), 0);
    dialog.Colour().setValue(8);
    EXPECT_EQ(dialog.Needle().value(), 0) << "colour 8 takes needle 0 again";
    dialog.Needle().stepBy(1);
    EXPECT_EQ(dialog.Needles()[7], 1);
    EXPECT_EQ(dialog.List().item(7)->text(), "8 -- 1");
}

TEST(DiskOptionsDialogs, TajimaOptionsInTheWriteFormKeepTheBootRecord)
{
    testing::TestApplication();
    // The second argument selects the form: true hides Cancel and disables the boot record box,
    // false offers both.
    CTajOpt write({"ROSE", 6, false}, true);
    EXPECT_EQ(write.windowTitle(), "Tajima File Options");
    EXPECT_FALSE(CancelVisible(write));
    EXPECT_FALSE(write.UpdateBootRecord().isEnabled());
    EXPECT_EQ(write.InternalName().text(), "ROSE");
    EXPECT_EQ(write.JumpsPerTrim().text(), "6");

    CTajOpt disk({"", 6, false}, false);
    EXPECT_TRUE(CancelVisible(disk));
    EXPECT_TRUE(disk.UpdateBootRecord().isEnabled());
    disk.InternalName().setText("LEAF");
    disk.JumpsPerTrim().setText("12");
    disk.UpdateBootRecord().setChecked(true);
    const TajimaOptions options = disk.Options();
    EXPECT_EQ(options.internalName, "LEAF");
    EXPECT_EQ(options.jumpsPerTrim, 12) << "the disk keeps it within its limits";
    EXPECT_TRUE(options.updateBootRecord);
}

TEST(DiskOptionsDialogs, SolvaneSizesLoadAndSaveTheirDefaults)
{
    testing::TestApplication();
    testing::TestHome home;
    const SolvaneHeights saved{100, 200, 300, 400};
    // The stored defaults differ from the heights given to the dialog, so the test can tell which
    // of the two a field shows.
    saved.Save(CurrentHost().Profile());

    CSolvaneOptions dialog({1, 2, 3, 4});
    EXPECT_EQ(dialog.windowTitle(), "Solvane Sizes");
    EXPECT_EQ(dialog.Field(2).value(), 3);
    dialog.Default().click();
    EXPECT_EQ(dialog.Field(0).value(), 100);
    dialog.Field(3).setValue(450);
    dialog.SaveAsDefault().click();
    // Saving as default writes the current fields at once, including the edited 450, and does not
    // wait for OK.
    EXPECT_EQ(SolvaneHeights::Load(CurrentHost().Profile()), (SolvaneHeights{100, 200, 300, 450}));
    ASSERT_EQ(Close(dialog, false), QDialog::Rejected);
    // The heights are the four that the Default button loaded, neither the 1, 2, 3, 4 passed in
    // nor the later edit to 450.
    EXPECT_EQ(dialog.Heights(), saved) << "after Cancel, the values last loaded";

    CSolvaneOptions accepted({1, 2, 3, 4});
    accepted.Field(0).setValue(9);
    ASSERT_EQ(Close(accepted, true), QDialog::Accepted);
    EXPECT_EQ(accepted.Heights(), (SolvaneHeights{9, 2, 3, 4}));
}

} // namespace
} // namespace corvantia
