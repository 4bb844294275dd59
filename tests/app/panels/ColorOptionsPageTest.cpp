/*
 * Tests the colour options page inside a running program: what it shows for an empty profile, what
 * Apply and Save As Default write, and how the palette bar opens it. The four settings go to the
 * profile, while the colour count belongs to the document's palette and is changed with an undo
 * step. Each test starts with the four profile keys removed and opens the page through Open, which
 * keeps the sheet in the fixture until TearDown.
 */
#include "app/DesignProgram.h"
#include "app/panels/PaletteControl.h"
#include "app/panels/PaletteDialogBar.h"
#include "app/panels/classic/ColorOptionsProp.h"
#include "app/panels/classic/PropertyPages.h"
#include "app/panels/classic/PropertySheet.h"
#include "app/panels/classic/ToolPages.h"
#include "colors/Oru4Palette.h"
#include "document/pages/PageContext.h"
#include "platform/host/Host.h"
#include "platform/settings/SettingsProfile.h"
#include "styles/PrjDefaults.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimer>

#include <cstdlib>

namespace corvantia::testing {
namespace {

// Returned for a key that is missing from the profile, so a test can tell "never written" from a
// written 0 or 1.
constexpr int kUnset = -7;

int Setting(const char* key)
{
    return CurrentHost().Profile().GetInt(CColorOptionsProp::kSection, key, kUnset);
}

class ColorOptionsPage : public NewDesignProgram {
protected:
    void SetUp() override
    {
        // The base fixture comes first, because the keys removed below are in the profile of the
        // host it sets up.
        NewDesignProgram::SetUp();
        RegisterClassicPages();
        for (const char* key : {CColorOptionsProp::kAutoIncrementKey, CColorOptionsProp::kLeftClickKey,
                 CColorOptionsProp::kBackgroundButtonKey, CColorOptionsProp::kWalkButtonKey})
            CurrentHost().Profile().RemoveKey(CColorOptionsProp::kSection, key);
    }
    void TearDown() override
    {
        // The set goes first, since closing a set still changes the page context and leaves its
        // last page id there. Resetting afterwards gives the next test a clean context.
        prepared.reset();
        ResetPageContext();
    }

    // The returned page belongs to the prepared set, so the reference ends with the next Open or
    // with TearDown. The short wait lets the sheet process its show events before a test clicks on
    // it.
    CColorOptionsProp& Open()
    {
        ClassicPageSet set = ColorPageSet(Doc());
        prepared = std::make_unique<PreparedPageSet>(PreparePropertyPages(set));
        EXPECT_EQ(prepared->pages.size(), 1u) << "the options are the one colour page the program has";
        prepared->sheet->show();
        QTest::qWait(20);
        return static_cast<CColorOptionsProp&>(*prepared->pages.front());
    }
    void Apply() { QTest::mouseClick(prepared->sheet->ApplyButton(), Qt::LeftButton); }
    // Clicks near the left edge, on the box itself. The default target is the widget's centre,
    // which in a wide check box can lie beyond the label, where Qt ignores the click.
    static void ClickBox(QAbstractButton& box)
    {
        QTest::mouseClick(&box, Qt::LeftButton, {}, QPoint(8, box.height() / 2));
    }
    // Counts the colours in the document's own palette and not in the application's defaults.
    int PaletteCount() const
    {
        return const_cast<ColorOptionsPage*>(this)->Doc().GetPrjDefaults().LogicalPalette.GetNumColors();
    }

    std::unique_ptr<PreparedPageSet> prepared;
};

TEST_F(ColorOptionsPage, ANewProfileShowsItsDefaultsAndAnUntouchedApplyWritesNothing)
{
    CColorOptionsProp& page = Open();
    EXPECT_EQ(prepared->sheet->windowTitle(), "Color");
    EXPECT_EQ(prepared->sheet->Tabs().tabText(0), "Options");
    EXPECT_FALSE(page.AutoIncrementBox().isChecked());
    EXPECT_TRUE(page.BackgroundButtonBox().isChecked());
    EXPECT_TRUE(page.WalkButtonBox().isChecked());
    EXPECT_EQ(page.LeftClickGroup().checkedId(), CColorOptionsProp::kToggleShown);
    EXPECT_EQ(page.ColourCountBox().value(), PaletteCount());
    if (const char* folder = std::getenv("CORVANTIA_SCREENSHOT_DIR"))
        prepared->sheet->grab().save(QString("%1/color-options-page.png").arg(folder));

    // Undo steps are compared with this starting count, so the test does not depend on what
    // opening the design recorded.
    const int steps = Doc().GetUndoCount();
    Apply();
    EXPECT_EQ(Setting(CColorOptionsProp::kLeftClickKey), kUnset);
    EXPECT_EQ(Doc().GetUndoCount(), steps);
}

TEST_F(ColorOptionsPage, ApplyWritesEverySettingAndChangesTheCountInOneUndoStep)
{
    CPaletteDialogBar* bar = app.MainFrame()->PaletteBar();
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(bar->ShowsBackgroundButton());
    CColorOptionsProp& page = Open();
    const int steps = Doc().GetUndoCount();
    const int count = PaletteCount();
    // One changed box is enough for Apply to write all four settings. The colour count is
    // untouched, so no undo step may appear.
    ClickBox(page.BackgroundButtonBox());
    Apply();
    EXPECT_EQ(Setting(CColorOptionsProp::kBackgroundButtonKey), 0);
    EXPECT_EQ(Setting(CColorOptionsProp::kWalkButtonKey), 1) << "every setting is written";
    EXPECT_EQ(Setting(CColorOptionsProp::kAutoIncrementKey), 0);
    EXPECT_EQ(Setting(CColorOptionsProp::kLeftClickKey), CColorOptionsProp::kToggleShown);
    EXPECT_EQ(Doc().GetUndoCount(), steps) << "the count stayed";
    EXPECT_FALSE(bar->ShowsBackgroundButton()) << "the bar reads its settings again";
    EXPECT_FALSE(bar->BackgroundSwatch().isVisible());
    if (const char* folder = std::getenv("CORVANTIA_SCREENSHOT_DIR")) {
        const QPixmap closeUp = bar->grab();
        closeUp.scaled(closeUp.size() * 3).save(QString("%1/palette-without-background.png").arg(folder));
    }

    // Now only the count differs from the document, and this Apply must add exactly one step,
    // which a single Undo takes back.
    page.ColourCountBox().setValue(count - 5);
    Apply();
    EXPECT_EQ(PaletteCount(), count - 5);
    EXPECT_EQ(Doc().GetUndoCount(), steps + 1);
    Doc().Undo();
    EXPECT_EQ(PaletteCount(), count);
}

TEST_F(ColorOptionsPage, SaveAsDefaultChangesTheApplicationsCountToo)
{
    CPrjDefaults* application = ApplicationPageDefaults();
    ASSERT_NE(application, nullptr);
    CColorOptionsProp& page = Open();
    const int steps = Doc().GetUndoCount();
    // Makes the application's count equal to the document's, so the first click finds nothing to
    // change in either palette.
    application->LogicalPalette.SetNumColors(PaletteCount());
    QTest::mouseClick(&page.SaveAsDefaultButton(), Qt::LeftButton);
    EXPECT_EQ(Doc().GetUndoCount(), steps) << "both palettes have the count already";

    page.ColourCountBox().setValue(PaletteCount() - 3);
    // Read back from the box, so the test compares with the value the box accepted.
    const int wanted = page.ColourCountBox().value();
    QTest::mouseClick(&page.SaveAsDefaultButton(), Qt::LeftButton);
    EXPECT_EQ(PaletteCount(), wanted);
    EXPECT_EQ(application->LogicalPalette.GetNumColors(), wanted);
    EXPECT_EQ(Doc().GetUndoCount(), steps + 1);
    EXPECT_EQ(Setting(CColorOptionsProp::kLeftClickKey), kUnset) << "only Apply writes the settings";
}

TEST_F(ColorOptionsPage, ThePaletteBarsPropertiesOpenTheColourSheet)
{
    CPaletteDialogBar* bar = app.MainFrame()->PaletteBar();
    ASSERT_NE(bar, nullptr);
    bool offered = false;
    // Stands in for the user's choice in the context menu. It notes whether the colour entry is
    // present and visible, then picks it.
    bar->SetMenuChooser([&](QMenu& menu) {
        for (QAction* action : menu.actions())
            offered |= action->data().toInt() == CPaletteDialogBar::kColorProperties && action->isVisible();
        return static_cast<int>(CPaletteDialogBar::kColorProperties);
    });
    QString tab;
    // Must be started before the click, because the sheet is modal and the click does not return
    // until it closes. The timer fires inside the sheet's event loop, reads the tab and rejects
    // the sheet. If no sheet is open, tab stays empty and the last check fails.
    QTimer::singleShot(200, [&] {
        auto* sheet = dynamic_cast<COru4PropertySheet*>(QApplication::activeModalWidget());
        if (!sheet)
            return;
        tab = sheet->Tabs().tabText(sheet->Tabs().currentIndex());
        if (const char* folder = std::getenv("CORVANTIA_SCREENSHOT_DIR"))
            sheet->grab().save(QString("%1/color-sheet.png").arg(folder));
        sheet->reject();
    });
    CPaletteControl& table = bar->TableSwatches();
    QTest::mouseClick(&table, Qt::RightButton, {}, table.GetCellRect(0, 0).center());
    // The chooser refers to local variables of this test, so it is removed before they go out of
    // scope.
    bar->SetMenuChooser(nullptr);
    EXPECT_TRUE(offered);
    EXPECT_EQ(tab, "Options");
}

} // namespace
} // namespace corvantia::testing
