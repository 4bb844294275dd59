#include "app/AppTesting.h"
#include "document/DocumentFixtures.h"

#include "app/dialogs/BatchFileConverter.h"
#include "document/Oru4Doc.h"
#include "objects/core/ExpStitch.h"
#include "objects/core/design/Design.h"
#include "platform/settings/ProfileSections.h"
#include "platform/settings/SettingsProfile.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <fstream>

namespace corvantia {
namespace {

namespace fs = std::filesystem;

/// Writes a two-colour design into the folder as title plus the extension of the output code.
void WriteDesign(const fs::path& folder, const std::string& title, int code)
{
    auto design = std::make_unique<CDesign>(0);
    auto expanded = std::make_unique<CExpStitch>();
    for (int i = 0; i < 40; ++i)
        expanded->m_stitches.emplace_back(ExpandedFunction::Stitch, CPoint2D(i * 12.0, (i % 2) * 40.0));
    expanded->m_stitches.emplace_back(ExpandedFunction::ColorChange, CPoint2D(468.0, 0.0));
    for (int i = 0; i < 20; ++i)
        expanded->m_stitches.emplace_back(ExpandedFunction::Stitch, CPoint2D(468.0 - i * 10.0, 60.0));
    design->AddChild(std::move(expanded));
    COru4Doc document;
    document.InsertDesign(false, std::move(design));
    ASSERT_TRUE(
        ExportConvertedDesign(document, (folder / (title + ".ziv")).string(), folder.string(), code, false, nullptr));
}

bool OpensAgain(const fs::path& native)
{
    CZIVDesignDocument document;
    return document.LoadDesignFile(native) && document.GetDesignCount() == 1;
}

void SelectCode(QComboBox& list, int code)
{
    list.setCurrentIndex(list.findData(code));
    emit list.activated(list.currentIndex());
}

struct Fixture {
    Fixture()
    {
        testing::TestApplication();
        testing::RegisterDocumentFixtures();
        fs::create_directories(source);
        fs::create_directories(destination);
        WriteDesign(source, "Rose", ExportCode::Tajima);
        WriteDesign(source, "Tulip", ExportCode::Tajima);
        WriteDesign(source, "Leaf", ExportCode::Expanded);
        std::ofstream(source / "notes.txt") << "not a design\n";
    }

    testing::TestHome home;
    fs::path source = home.Path() / "designs";
    fs::path destination = home.Path() / "converted";
    SettingsProfile profile{home.Path() / "profile.ini"};
    std::vector<std::string> picked;
};

TEST(BatchFileConverter, StartsFromTheStoredFoldersWithTheFormatListsAndOptions)
{
    Fixture fixture;
    {
        CBatchFileConverter first(fixture.profile, nullptr, nullptr);
        EXPECT_EQ(fs::path(first.SourceEdit().text().toStdString()), fixture.home.Path())
            << "before any folder is stored the home folder is offered";
        EXPECT_EQ(fs::path(first.DestinationEdit().text().toStdString()), fixture.home.Path());
    }
    fixture.profile.WriteString(ProfileSection::kFile, "SourceFilePath", "C:");
    fixture.profile.WriteString(ProfileSection::kFile, "DestFilePath", "/work/out");
    fixture.profile.WriteString(ProfileSection::kFile, "FilePath", "/work/last");
    CBatchFileConverter dialog(fixture.profile, nullptr, nullptr);

    EXPECT_EQ(dialog.windowTitle(), "Varno Batch File Converter");
    EXPECT_EQ(dialog.SourceEdit().text(), "/work/last");
    EXPECT_EQ(dialog.DestinationEdit().text(), "/work/out");
    ASSERT_EQ(dialog.InputTypes().count(), 21);
    EXPECT_EQ(dialog.InputTypes().currentText(), "Varno Ziv (*.ziv)");
    ASSERT_EQ(dialog.OutputTypes().count(), 19);
    EXPECT_EQ(dialog.OutputTypes().itemData(0).toInt(), ExportCode::Native);
    EXPECT_EQ(dialog.OutputTypes().itemText(15), "Viking (*.hus)");
    EXPECT_EQ(dialog.OutputTypes().itemData(18).toInt(), 33);
    EXPECT_EQ(dialog.OutputTypes().findData(15), -1);
    EXPECT_FALSE(dialog.CancelButton().isEnabled());
    EXPECT_FALSE(dialog.WireframeBox().isChecked());
    // Expanded stitches become objects only in the files that carry objects.
    EXPECT_TRUE(dialog.WireframeBox().isEnabled());

    SelectCode(dialog.OutputTypes(), ExportCode::Tajima);
    EXPECT_FALSE(dialog.ColorTables().isEnabled());
    EXPECT_FALSE(dialog.WireframeBox().isEnabled());
    SelectCode(dialog.OutputTypes(), ExportCode::Condensed);
    EXPECT_TRUE(dialog.ColorTables().isEnabled());
    EXPECT_TRUE(dialog.WireframeBox().isEnabled());
    SelectCode(dialog.InputTypes(), BatchInput::Zsk);
    EXPECT_FALSE(dialog.ColorTables().isEnabled());
}

TEST(BatchFileConverter, ConvertsAFolderThenPickedFilesOfMixedFormatsIntoDesignsThatOpenAgain)
{
    Fixture fixture;
    CBatchFileConverter dialog(
        fixture.profile, nullptr, [&](const std::string&, const std::string&) { return fixture.picked; });
    dialog.show();
    dialog.SourceEdit().setText(QString::fromStdString(fixture.source.string()));
    dialog.DestinationEdit().setText(QString::fromStdString(fixture.destination.string()));
    SelectCode(dialog.InputTypes(), BatchInput::Tajima);

    dialog.ConvertButton().click();
    EXPECT_EQ(dialog.ConvertedCount(), 2);
    EXPECT_EQ(dialog.TotalText().text(), "of 2");
    EXPECT_EQ(dialog.StatusText().text(), "Conversion Complete");
    EXPECT_FALSE(dialog.ConvertingLabel().isVisible());
    EXPECT_TRUE(OpensAgain(fixture.destination / "Rose.ziv"));
    EXPECT_TRUE(OpensAgain(fixture.destination / "Tulip.ziv"));
    EXPECT_FALSE(fs::exists(fixture.destination / "Leaf.ziv"));
    EXPECT_EQ(fixture.profile.GetString(ProfileSection::kFile, "DestFilePath", ""), fixture.destination.string());

    // Two picks add up; a text file and a name without an extension are passed over without an entry.
    fs::remove_all(fixture.destination);
    fs::create_directories(fixture.destination);
    fixture.picked = {(fixture.source / "Leaf.exp").string(), (fixture.source / "notes.txt").string()};
    dialog.SelectFilesButton().click();
    fixture.picked = {(fixture.source / "Rose.DST").string(), (fixture.source / "README").string()};
    fs::rename(fixture.source / "Rose.dst", fixture.source / "Rose.DST");
    dialog.SelectFilesButton().click();
    EXPECT_EQ(dialog.SelectedPaths().size(), 4u);
    EXPECT_FALSE(dialog.InputTypes().isEnabled());
    EXPECT_FALSE(dialog.SourceEdit().isEnabled());
    EXPECT_EQ(fixture.profile.GetString(ProfileSection::kFile, "FilePath", ""), fixture.source.string() + "/");

    dialog.ConvertButton().click();
    EXPECT_EQ(dialog.ConvertedCount(), 2);
    EXPECT_EQ(dialog.TotalText().text(), "of 4");
    EXPECT_EQ(dialog.UnconvertedList().count(), 0);
    EXPECT_EQ(dialog.StatusText().text(), "Conversion Complete");
    EXPECT_TRUE(OpensAgain(fixture.destination / "Leaf.ziv"));
    EXPECT_TRUE(OpensAgain(fixture.destination / "Rose.ziv"));
    EXPECT_TRUE(dialog.SelectedPaths().empty());
    EXPECT_TRUE(dialog.InputTypes().isEnabled());
}

TEST(BatchFileConverter, CancelDuringPickedFilesEndsAfterTheFileInHand)
{
    Fixture fixture;
    fixture.picked = {(fixture.source / "Rose.dst").string(), (fixture.source / "Tulip.dst").string(),
        (fixture.source / "Leaf.exp").string()};
    CBatchFileConverter dialog(
        fixture.profile, nullptr, [&](const std::string&, const std::string&) { return fixture.picked; });
    dialog.show();
    dialog.DestinationEdit().setText(QString::fromStdString(fixture.destination.string()));
    dialog.SelectFilesButton().click();

    QTimer::singleShot(0, &dialog.CancelButton(), &QPushButton::click);
    dialog.ConvertButton().click();
    EXPECT_EQ(dialog.ConvertedCount(), 1);
    EXPECT_EQ(dialog.StatusText().text(), "***** Cancelled before completed converting all files! *****");
    EXPECT_TRUE(dialog.ConvertingLabel().isVisible());
    EXPECT_FALSE(dialog.CancelButton().isEnabled());
    EXPECT_TRUE(dialog.ConvertButton().isEnabled());
    EXPECT_TRUE(dialog.CloseButton().isEnabled());
    EXPECT_FALSE(fs::exists(fixture.destination / "Leaf.ziv"));
}

TEST(BatchFileConverter, ConvertColorDataWithoutAColorTableStartsNoRunAndAsksForOne)
{
    Fixture fixture;
    WriteDesign(fixture.source, "Daisy", ExportCode::Native);
    CBatchFileConverter dialog(
        fixture.profile, nullptr, [&](const std::string&, const std::string&) { return fixture.picked; });
    dialog.show();
    dialog.SourceEdit().setText(QString::fromStdString(fixture.source.string()));
    dialog.DestinationEdit().setText(QString::fromStdString(fixture.destination.string()));
    dialog.MapColorsBox().setChecked(true);
    dialog.ColorTables().setCurrentIndex(-1);
    const QString asked = "Choose a colour table to convert the colour data, or clear Convert Color Data.";

    // The colour-table list may have been left disabled by an earlier choice of formats.
    dialog.ColorTables().setEnabled(false);
    dialog.ConvertButton().click();
    EXPECT_EQ(dialog.StatusText().text(), asked);
    EXPECT_TRUE(dialog.ColorTables().isEnabled());
    EXPECT_EQ(dialog.TotalText().text(), "") << "no run started";
    EXPECT_TRUE(dialog.ConvertButton().isEnabled());
    EXPECT_FALSE(fs::exists(fixture.destination / "Daisy.ziv"));

    fixture.picked = {(fixture.source / "Rose.dst").string(), (fixture.source / "Daisy.ziv").string()};
    dialog.SelectFilesButton().click();
    dialog.ConvertButton().click();
    EXPECT_EQ(dialog.StatusText().text(), asked);
    EXPECT_EQ(dialog.SelectedPaths().size(), 2u) << "the picked files wait for the next Convert";
    EXPECT_FALSE(fs::exists(fixture.destination / "Rose.ziv"));

    dialog.MapColorsBox().setChecked(false);
    dialog.ConvertButton().click();
    EXPECT_EQ(dialog.StatusText().text(), "Conversion Complete");
    EXPECT_TRUE(fs::exists(fixture.destination / "Daisy.ziv"));

    // Files without colours to map, and outputs that keep no colours, need no colour table.
    dialog.MapColorsBox().setChecked(true);
    struct Case {
        const char* name;
        const char* picked;
        int outputCode;
        const char* written;
    };
    const Case cases[] = {{"a stitch file", "Tulip.dst", ExportCode::Native, "Tulip.ziv"},
        {"a project file to Tajima", "Daisy.ziv", ExportCode::Tajima, "Daisy.dst"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fixture.picked = {(fixture.source / c.picked).string()};
        dialog.SelectFilesButton().click();
        SelectCode(dialog.OutputTypes(), c.outputCode);
        dialog.ConvertButton().click();
        EXPECT_EQ(dialog.StatusText().text(), "Conversion Complete");
        EXPECT_TRUE(fs::exists(fixture.destination / c.written));
    }
}

} // namespace
} // namespace corvantia
