/*
 * Drives the options dialog as a user would and checks what ends up in the settings profile, in
 * the desktop's file associations and in the callbacks that tell the program of a change. A case
 * sets the callbacks it wants to watch, opens the sheet on one page, works its controls, and
 * closes or applies it. Values are then read back from the profile or through a second sheet,
 * which shows that they were really stored. The profile and units are reached through the current
 * host, so stored values written before opening determine what a page shows.
 */
#include "app/panels/options/OptionSheet.h"

#include "app/AppTesting.h"
#include "app/panels/options/AutoSaveProp.h"
#include "app/panels/options/EditProp.h"
#include "app/panels/options/FileAssocDlg.h"
#include "app/panels/options/MeasurementProp.h"
#include "app/panels/options/TabletDialog.h"
#include "app/shell/DigitizingTablet.h"
#include "app/shell/FileAssociations.h"
#include "document/pages/PageExchange.h"
#include "platform/host/Prompts.h"
#include "platform/settings/ProfileSections.h"
#include "platform/settings/SettingsProfile.h"
#include "platform/units/Measurements.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTabWidget>
#include <QTest>

#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

namespace corvantia::testing {
namespace {

using ProfileSection::kOptions;

// The values are tab positions and are passed on as the page to open. The sheet has a sixth tab,
// Barcode Options, at index 5, which has no name here because no case opens it.
enum SheetPage { kFileOptions, kUnits, kTablet, kPreferences, kAssociations };

// Holds the objects a sheet needs for its whole life. Sheets are local to the cases and so are
// gone before these members are destroyed.
class OptionSheet : public ::testing::Test {
protected:
    // The application must exist before any widget is made. Units are loaded again as metric for
    // each case, so a unit chosen in one case does not carry over into the next.
    void SetUp() override
    {
        TestApplication();
        RegisterPageTexts();
        SetCurrentPrompts(&prompts);
        CurrentHost().Units().Load(CurrentHost().Profile(), MeasurementSystem::Metric);
    }
    void TearDown() override { SetCurrentPrompts(nullptr); }

    // Callbacks have to be assigned to effects before this call, since the sheet receives them
    // when it is built. The short wait lets Qt handle the events of showing the window before
    // controls are used. The caller owns the sheet, so it can still be examined after it has been
    // closed.
    std::unique_ptr<COptionSheet> Open(int page)
    {
        auto sheet = std::make_unique<COptionSheet>(COptionSheet::kCaption, nullptr, page, effects);
        sheet->show();
        QTest::qWait(10);
        return sheet;
    }
    // Page has to be the class of the page that is active at the moment, so call it after the
    // sheet has opened on the wanted tab.
    template <typename Page> Page& Shown(COptionSheet& sheet) { return *dynamic_cast<Page*>(sheet.ActivePage()); }
    // Selecting everything first makes the keys replace the old text instead of adding to it. Real
    // key events are sent, so the field reacts as it does to typing.
    static void Type(QLineEdit& edit, const QString& text)
    {
        edit.selectAll();
        QTest::keyClicks(&edit, text);
    }
    // Works for the buttons of the standard button box, such as Ok and Cancel; Apply is reached
    // through ApplyButton.
    static void Press(QDialogButtonBox::StandardButton which, COptionSheet& sheet)
    {
        sheet.findChild<QDialogButtonBox*>()->button(which)->click();
        QTest::qWait(5);
    }
    // A missing key gives -99, a value none of the cases expects, so a setting that was not
    // written cannot pass for a stored 0 or 1.
    int Option(std::string_view key) const { return CurrentHost().Profile().GetInt(kOptions, key, -99); }
    // Gives an empty text when nothing was reported, so a comparison with an expected message
    // fails cleanly instead of reading from an empty list.
    std::string LastMessage() const
    {
        const auto messages = prompts.Messages();
        return messages.empty() ? std::string() : messages.back().text;
    }

    TestHome home;
    RecordingPrompts prompts;
    OptionEffects effects;
};

// Pages are set up when they are first shown: opened on tab 1, the sheet has initialised that page
// but not page 0. Apply stays disabled as long as nothing has been changed.
TEST_F(OptionSheet, HoldsTheOptionPagesAndOpensOnTheChosenOne)
{
    auto sheet = Open(1);
    EXPECT_EQ(sheet->windowTitle(), "Options");
    ASSERT_EQ(sheet->PageCount(), 6);
    const char* captions[] = {"File Options", "Measurement Units", "Digitizing Properties", "Preferences",
        "File Associations", "Barcode Options"};
    for (int index = 0; index < 6; ++index)
        EXPECT_EQ(sheet->Tabs().tabText(index), captions[index]);
    EXPECT_EQ(sheet->Tabs().currentIndex(), 1);
    EXPECT_FALSE(sheet->Page(0)->IsInitialized());
    EXPECT_TRUE(sheet->Page(1)->IsInitialized());
    EXPECT_FALSE(sheet->ApplyButton()->isEnabled());
}

// With an empty profile the page shows its built-in defaults. The interval field shows 3 but is
// disabled, because it depends on the autosave box.
TEST_F(OptionSheet, FileOptionsOfAFreshProfile)
{
    auto sheet = Open(0);
    auto& page = Shown<CAutoSaveProp>(*sheet);
    EXPECT_FALSE(page.AutosaveBox().isChecked());
    EXPECT_EQ(page.IntervalEdit().text(), "3");
    EXPECT_FALSE(page.IntervalEdit().isEnabled());
    EXPECT_EQ(page.ZoomEdit().text(), "100");
    EXPECT_EQ(page.JumpsEdit().text(), "3");
    EXPECT_EQ(page.DpiEdit().text(), "254");
    EXPECT_EQ(page.OpenFileAtList().currentText(), "Actual Size");
}

// A single OK must do two things: write the values to the profile and report autosave and zoom to
// the running program through the callbacks.
TEST_F(OptionSheet, FileOptionsStoreOnOkAndReachTheProgram)
{
    bool autosave = false;
    int zoom = 0;
    effects.autosaveChanged = [&](bool on) { autosave = on; };
    effects.actualSizeZoomChanged = [&](int value) { zoom = value; };
    auto sheet = Open(0);
    auto& page = Shown<CAutoSaveProp>(*sheet);
    QTest::mouseClick(&page.AutosaveBox(), Qt::LeftButton);
    EXPECT_TRUE(page.IntervalEdit().isEnabled());
    EXPECT_TRUE(sheet->ApplyButton()->isEnabled());
    Type(page.IntervalEdit(), "10");
    Type(page.ZoomEdit(), "150");
    page.OpenFileAtList().setCurrentIndex(CAutoSaveProp::kFillScreen);
    Press(QDialogButtonBox::Ok, *sheet);

    EXPECT_EQ(sheet->result(), QDialog::Accepted);
    EXPECT_EQ(Option("AutosaveEnable"), 1);
    EXPECT_EQ(Option("AutosaveInterval"), 10);
    EXPECT_EQ(Option("OpenFileAt"), 2);
    EXPECT_EQ(Option("ActualSizeZoom"), 150);
    // Written along with the rest although its control was not touched; the fallback of -1 shows
    // that the key really exists.
    EXPECT_EQ(CurrentHost().Profile().GetInt(ProfileSection::kFile, "Use Stored Resolution", -1), 1);
    EXPECT_TRUE(autosave);
    EXPECT_EQ(zoom, 150);
}

// The interval is tried on both sides of its range of 1 to 60 and with text that is no number, the
// resolution just above its limit of 100000. One wrong field must hold back the whole page,
// including the valid change to the autosave box.
TEST_F(OptionSheet, OutOfRangeValuesKeepTheSheetOpenAndStoreNothing)
{
    // The dpi flag selects the field the text is typed into: the resolution if true, the autosave
    // interval if false.
    struct Case {
        const char* text;
        bool dpi;
        const char* message;
    };
    const Case cases[]
        = {{"0", false, "Enter a number between 1 and 60."}, {"61", false, "Enter a number between 1 and 60."},
            {"12a", false, "Enter a valid number"}, {"100001", true, "Enter a number between 1 and 100000."}};
    for (const Case& test : cases) {
        SCOPED_TRACE(test.text);
        auto sheet = Open(0);
        auto& page = Shown<CAutoSaveProp>(*sheet);
        // Ticked first because the interval field is disabled otherwise. It also gives the page a
        // valid change whose key must still be missing after the refused OK.
        QTest::mouseClick(&page.AutosaveBox(), Qt::LeftButton);
        Type(test.dpi ? page.DpiEdit() : page.IntervalEdit(), test.text);
        Press(QDialogButtonBox::Ok, *sheet);
        EXPECT_TRUE(sheet->isVisible());
        EXPECT_EQ(LastMessage(), test.message);
        EXPECT_FALSE(CurrentHost().Profile().HasKey(kOptions, "AutosaveEnable"));
        // Nor may another tab be shown while the value is wrong.
        sheet->Tabs().setCurrentIndex(kPreferences);
        EXPECT_EQ(sheet->Tabs().currentIndex(), 0);
    }
}

// Choosing a unit changes the page alone. Until Apply or OK the program's units stay as they were,
// and Cancel must neither change them nor report anything.
TEST_F(OptionSheet, CancelKeepsTheUnits)
{
    int changes = 0;
    effects.unitsChanged = [&] { ++changes; };
    const PointUnits before = CurrentHost().Units().GetUnits(PV_DENSITY);
    auto sheet = Open(1);
    auto& page = Shown<CMeasurementProp>(*sheet);
    EXPECT_TRUE(page.Button(PV_DENSITY, before).isChecked());
    QTest::mouseClick(&page.Button(PV_DENSITY, PU_INCHES), Qt::LeftButton);
    Press(QDialogButtonBox::Cancel, *sheet);
    EXPECT_EQ(CurrentHost().Units().GetUnits(PV_DENSITY), before);
    EXPECT_EQ(changes, 0);
}

// Each kind of value offers its own choice of units, and unsuitable buttons are hidden: a hoop can
// be given in centimetres but not in points or millimetres.
TEST_F(OptionSheet, ApplyStoresTheChosenUnitAndTellsTheViews)
{
    int changes = 0;
    effects.unitsChanged = [&] { ++changes; };
    auto sheet = Open(1);
    auto& page = Shown<CMeasurementProp>(*sheet);
    EXPECT_TRUE(page.Button(PV_HOOPS, PU_POINTS).isHidden());
    EXPECT_TRUE(page.Button(PV_HOOPS, PU_MM).isHidden());
    EXPECT_FALSE(page.Button(PV_HOOPS, PU_CM).isHidden());
    EXPECT_TRUE(page.Button(PV_PATTERN_FILL_SIZE, PU_CM).isHidden());
    QTest::mouseClick(&page.Button(PV_RULER, PU_INCHES), Qt::LeftButton);
    sheet->ApplyButton()->click();
    EXPECT_EQ(CurrentHost().Units().GetUnits(PV_RULER), PU_INCHES);
    // A second, independent set of units is loaded from the profile, which shows that the choice
    // was stored and not merely changed in memory.
    CMeasurements stored;
    stored.Load(CurrentHost().Profile(), MeasurementSystem::Metric);
    EXPECT_EQ(stored.GetUnits(PV_RULER), PU_INCHES);
    EXPECT_EQ(changes, 1);
    EXPECT_FALSE(sheet->ApplyButton()->isEnabled());
    // A second Apply without a change stores nothing more.
    sheet->ApplyButton()->click();
    EXPECT_EQ(changes, 1);
}

// The cursor is the one value written beforehand, as 9, and the page comes up with the arrow. The
// other controls show their defaults.
TEST_F(OptionSheet, PreferencesWithoutStoredValues)
{
    CurrentHost().Profile().WriteInt(kOptions, "Digitizing_Cursor", 9);
    auto sheet = Open(kPreferences);
    auto& page = Shown<CEditProp>(*sheet);
    EXPECT_EQ(page.PointSizeSlider().value(), 12);
    EXPECT_EQ(page.PointSizeSlider().minimum(), 9);
    EXPECT_EQ(page.PointSizeSlider().maximum(), 18);
    EXPECT_EQ(page.AngleEdit().text(), "15");
    EXPECT_TRUE(page.AutoScrollBox().isChecked());
    EXPECT_EQ(page.SpeedEdit().text(), "7");
    EXPECT_EQ(page.Cursors().checkedId(), CEditProp::kArrow);
}

// The profile holds whole numbers, so the angle is stored multiplied by 1000: 7.5 becomes 7500,
// and a reopened page turns it back into 7.5. Four settings change here, but the views are told
// once.
TEST_F(OptionSheet, PreferencesStoreTheAngleInThousandths)
{
    int redraws = 0;
    effects.viewOptionsChanged = [&] { ++redraws; };
    auto sheet = Open(kPreferences);
    auto& page = Shown<CEditProp>(*sheet);
    Type(page.AngleEdit(), "7.5");
    // On the button's mark: a radio button takes clicks only on its mark and text, not on the rest of its column.
    QAbstractButton* largeEye = page.Cursors().button(CEditProp::kLargeEyeCrosshair);
    QTest::mouseClick(largeEye, Qt::LeftButton, {}, QPoint(8, largeEye->height() / 2));
    // Moves the slider up by one page step from its default of 12. The check below asks for more
    // than 12, so it does not depend on the size of the step.
    page.PointSizeSlider().triggerAction(QSlider::SliderPageStepAdd);
    QTest::mouseClick(&page.AutoScrollBox(), Qt::LeftButton);
    Press(QDialogButtonBox::Ok, *sheet);
    EXPECT_EQ(Option("ConstraintLinex1000"), 7500);
    EXPECT_EQ(Option("Digitizing_Cursor"), CEditProp::kLargeEyeCrosshair);
    EXPECT_EQ(Option("AutoScroll"), 0);
    EXPECT_GT(Option("PointSize"), 12);
    EXPECT_EQ(redraws, 1);

    auto again = Open(kPreferences);
    EXPECT_EQ(Shown<CEditProp>(*again).AngleEdit().text(), "7.5");
}

// The limit is 100, so 101 is the first value refused. The sheet stays open and the key is not
// written.
TEST_F(OptionSheet, PreferencesRefuseASpeedOutOfRange)
{
    auto sheet = Open(kPreferences);
    auto& page = Shown<CEditProp>(*sheet);
    Type(page.SpeedEdit(), "101");
    Press(QDialogButtonBox::Ok, *sheet);
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_EQ(LastMessage(), "Enter a number between 1 and 100.");
    EXPECT_FALSE(CurrentHost().Profile().HasKey(kOptions, "AutoScrollSpeed"));
}

// Finds the position that CFileAssocDlg::Box expects for an extension given with its dot, or -1 if
// the list has none. Wrapping one side in a string_view compares the text and not the pointers.
int TypeIndex(const char* extension)
{
    const auto types = AssociableTypes();
    for (std::size_t index = 0; index < types.size(); ++index)
        if (std::string_view(types[index].extension) == extension)
            return static_cast<int>(index);
    return -1;
}

// Returns the whole file with its line breaks, so that a comparison covers order and blank lines
// as well.
std::string ReadAll(const std::filesystem::path& file)
{
    std::ifstream in(file);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The file is shared with other programs, so their entries and sections must come through
// unchanged. For .dst the program is put in front of the earlier one, .jef gets a new line, and
// the .pes line disappears because no other program was listed in it.
TEST_F(OptionSheet, FileAssociationsReadAndWriteTheDesktopDefaults)
{
    const std::filesystem::path list = CDesktopDefaults::File();
    // Opening a file for writing does not create its folders, so they are made first.
    std::filesystem::create_directories(list.parent_path());
    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // before the sheet reads it.
    std::ofstream(list) << "[Added Associations]\ntext/plain=editor.desktop;\n\n[Default Applications]\n"
                           "application/x-embroidery-dst=other.desktop;\n"
                           "application/x-embroidery-hus=other.desktop;\n"
                           "application/x-embroidery-pes=corvantia.desktop;\n";
    auto sheet = Open(kAssociations);
    auto& page = Shown<CFileAssocDlg>(*sheet);
    EXPECT_TRUE(page.Box(TypeIndex(".pes"))->isChecked());
    EXPECT_FALSE(page.Box(TypeIndex(".dst"))->isChecked());
    EXPECT_EQ(page.Box(TypeIndex(".shc")), nullptr);
    EXPECT_EQ(page.Box(TypeIndex(".dst"))->text(), "(*.dst) Tajima File");

    page.Box(TypeIndex(".dst"))->click();
    page.Box(TypeIndex(".jef"))->click();
    page.Box(TypeIndex(".pes"))->click();
    EXPECT_TRUE(sheet->ApplyButton()->isEnabled());
    Press(QDialogButtonBox::Ok, *sheet);

    EXPECT_EQ(ReadAll(list),
        "[Added Associations]\ntext/plain=editor.desktop;\n\n[Default Applications]\n"
        "application/x-embroidery-dst=corvantia.desktop;other.desktop;\n"
        "application/x-embroidery-hus=other.desktop;\n"
        "application/x-corvantia-project=corvantia.desktop;\n"
        "application/x-embroidery-jef=corvantia.desktop;\n");
    EXPECT_EQ(Option("FileAssociation"), 1);

    // Read back, the page shows what it stored; Remove All gives the types back without touching the others'.
    auto again = Open(kAssociations);
    auto& reopened = Shown<CFileAssocDlg>(*again);
    EXPECT_TRUE(reopened.Box(TypeIndex(".dst"))->isChecked());
    EXPECT_TRUE(reopened.Box(TypeIndex(".jef"))->isChecked());
    EXPECT_FALSE(reopened.Box(TypeIndex(".pes"))->isChecked());
    reopened.RemoveAllButton().click();
    again->ApplyButton()->click();
    EXPECT_EQ(ReadAll(list),
        "[Added Associations]\ntext/plain=editor.desktop;\n\n[Default Applications]\n"
        "application/x-embroidery-dst=other.desktop;\n"
        "application/x-embroidery-hus=other.desktop;\n"
        "application/x-corvantia-project=corvantia.desktop;\n");
}

// The defaults are read after OK into a new object, so the check covers what was written to the
// file. A failure names the extension concerned.
TEST_F(OptionSheet, AddAllMakesTheProgramOpenEveryStitchType)
{
    auto sheet = Open(kAssociations);
    Shown<CFileAssocDlg>(*sheet).AddAllButton().click();
    Press(QDialogButtonBox::Ok, *sheet);
    const CDesktopDefaults defaults;
    for (const AssociableType& type : AssociableTypes())
        EXPECT_TRUE(defaults.IsProgramDefault(type.mimeType)) << type.extension;
}

// The sound box is ticked from the start while the tablet itself counts as absent. Port and button
// lists show their defaults but stay disabled until the tablet is marked as present.
TEST_F(OptionSheet, TabletSettingsOfAFreshProfile)
{
    auto sheet = Open(kTablet);
    auto& page = Shown<CTabletDialog>(*sheet);
    EXPECT_FALSE(page.PresentBox().isChecked());
    EXPECT_TRUE(page.SoundBox().isChecked());
    EXPECT_EQ(page.PortList().currentText(), "2");
    EXPECT_EQ(page.ScaleEdit().text(), "1.00");
    const char* functions[] = {"Straight", "Enter", "Curve", "Move Menu"};
    for (int button = 0; button < CTabletDialog::kPuckButtons; ++button)
        EXPECT_EQ(page.ButtonList(button).currentText(), functions[button]);
    EXPECT_FALSE(page.PortList().isEnabled());
    page.PresentBox().click();
    EXPECT_TRUE(page.PortList().isEnabled());
    EXPECT_TRUE(page.ButtonList(3).isEnabled());
}

// Lists count from 0 but the profile from 1: list index 3 is stored as port 4, and for the second
// button, index 1, choice 4 is stored under Button2 as 5. Each Apply reports once, with the state
// of the box at that moment.
TEST_F(OptionSheet, ApplyingTheTabletSettingsConnectsAgain)
{
    std::vector<bool> connections;
    effects.tabletChanged = [&](bool present) { connections.push_back(present); };
    auto sheet = Open(kTablet);
    auto& page = Shown<CTabletDialog>(*sheet);
    page.PresentBox().click();
    page.PortList().setCurrentIndex(3);
    page.ButtonList(1).setCurrentIndex(4);
    Type(page.ScaleEdit(), "1.25");
    sheet->ApplyButton()->click();
    const SettingsProfile& profile = CurrentHost().Profile();
    EXPECT_EQ(profile.GetInt(ProfileSection::kDigitizingTablet, "Present", 0), 1);
    EXPECT_EQ(profile.GetInt(ProfileSection::kDigitizingTablet, "Port", 0), 4);
    EXPECT_EQ(profile.GetString(ProfileSection::kDigitizingTablet, "Scale", ""), "1.25");
    EXPECT_EQ(profile.GetInt("Digitizing\\Tablet\\Puck", "Button2", 0), 5);
    page.PresentBox().click();
    sheet->ApplyButton()->click();
    EXPECT_EQ(connections, (std::vector<bool>{true, false}));
}

// Creating a CDigitizingTablet makes the connection attempt, reading the port from the profile
// each time. Without a factory there is no attempt to record; with one, the default port is tried
// first and refused, and then the stored port 4 succeeds.
TEST_F(OptionSheet, ATabletConnectsOnTheStoredPort)
{
    // Stands in for the device: it notes each port it is asked for and accepts 4 alone. The list
    // is held by reference because every attempt creates a new tablet, while the record has to
    // cover all of them.
    struct ScriptedTablet final : CTablet {
        explicit ScriptedTablet(std::vector<int>& ports) : ports(ports) { }
        bool Connect(int port) override
        {
            ports.push_back(port);
            return port == 4;
        }
        int QueryPort(TabletData&) override { return kNothing; }
        std::vector<int>& ports;
    };
    EXPECT_FALSE(CDigitizingTablet().IsConnected());
    std::vector<int> ports;
    SetTabletFactory([&] { return std::make_unique<ScriptedTablet>(ports); });
    EXPECT_FALSE(CDigitizingTablet().IsConnected());
    CurrentHost().Profile().WriteInt(ProfileSection::kDigitizingTablet, "Port", 4);
    EXPECT_TRUE(CDigitizingTablet().IsConnected());
    // The factory refers to the local list of ports and would otherwise stay registered after the
    // case has ended.
    SetTabletFactory(nullptr);
    EXPECT_EQ(ports, (std::vector<int>{CDigitizingTablet::kDefaultPort, 4}));
}

} // namespace
} // namespace corvantia::testing
