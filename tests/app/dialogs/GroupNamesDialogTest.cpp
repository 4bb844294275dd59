#include "app/AppTesting.h"
#include "app/panels/classic/GroupNamesProp.h"
#include "document/DocumentClasses.h"
#include "document/pages/GroupNameLists.h"
#include "lettering/alphabets/AlphabetFiles.h"
#include "lettering/object/LetterSource.h"
#include "lettering/object/Lettering.h"
#include "styles/PrjDefaults.h"
#include "support/FixtureAlphabet.h"
#include "support/TempFolder.h"

#include <QApplication>
#include <QButtonGroup>
#include <QClipboard>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <fstream>

#include <gtest/gtest.h>

namespace corvantia::testing {
namespace {

class GroupNamesDialog : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        TestApplication();
        RegisterDocumentClasses();
    }
    void SetUp() override
    {
        ASSERT_TRUE(WriteFixtureAlphabet(folder / "Fixture.ofa", defaults));
        SetCurrentLetterSource(&source);
        lettering = std::make_unique<CLettering>(&defaults);
        CAlphabetIdentifier alphabet;
        alphabet.AlphabetName = "Fixture";
        alphabet.AlphabetType = CAlphabetMap::ofaType;
        lettering->SetAlphabet(alphabet, false);
        lettering->SetText(u"ABE");
        lettering->GenerateStitches(0);
        dialog.SetSource(CGroupNamesParams(), nullptr, lettering.get());
    }
    void TearDown() override { SetCurrentLetterSource(nullptr); }

    std::vector<std::string> Texts(const QListWidget& list) const
    {
        std::vector<std::string> texts;
        for (int i = 0; i < list.count(); ++i)
            texts.push_back(list.item(i)->text().toStdString());
        return texts;
    }

    void Type(const QString& names)
    {
        dialog.Button("Add").click();
        dialog.AddEdit().setText(names);
        dialog.Button("Add").click();
    }

    TempFolder folder;
    CPrjDefaults defaults;
    CAlphabetMap map{folder.Path()};
    CAlphabetLetterSource source{map};
    std::unique_ptr<CLettering> lettering;
    CGroupNamesProp dialog{nullptr};
};

TEST_F(GroupNamesDialog, TypedNamesSplitAtCommasAndChosenNamesAreShortenedButKeptWhole)
{
    Type("Ann Lee Smith,Bob, Cy");
    EXPECT_EQ(Texts(dialog.AvailableList()), (std::vector<std::string>{"Ann Lee Smith", "Bob", " Cy"}))
        << "the pieces keep their blanks";
    dialog.AvailableList().item(0)->setSelected(true);
    dialog.AvailableList().item(1)->setSelected(true);
    dialog.Button(">").click();
    dialog.ModeButtons().button(1)->click();
    EXPECT_EQ(Texts(dialog.SelectedList()), (std::vector<std::string>{"Ann", "Bob"}));
    dialog.ModeButtons().button(2)->click();
    EXPECT_EQ(dialog.SelectedList().item(0)->text(), "Smith");
    dialog.SelectedList().item(0)->setSelected(true);
    EXPECT_EQ(dialog.PreviewText(), u"Smith") << "the chosen name is previewed";
    dialog.accept();
    EXPECT_EQ(dialog.Params().SelectedNames, (std::vector<std::string>{"Ann Lee Smith", "Bob"}));
    EXPECT_EQ(dialog.Params().NameOutputMode, 2);

    CGroupNamesParams applied;
    EXPECT_TRUE(dialog.ApplyToLettering(*lettering, applied));
    EXPECT_EQ(lettering->GetText(), u"Smith");
    EXPECT_EQ(applied.AvailableNames.size(), 3u);
}

TEST_F(GroupNamesDialog, RemovingTheLastChosenNameGivesTheLetteringItsTitleBack)
{
    CGroupNamesParams names;
    names.Title = "TEAM";
    lettering->SetGroupNames(names);
    Type("Ann,Bob");
    dialog.Button(">").click();
    EXPECT_TRUE(dialog.SelectedList().count() == 0) << "nothing was selected to move";
    dialog.AvailableList().item(1)->setSelected(true);
    dialog.Button(">").click();
    ASSERT_EQ(Texts(dialog.SelectedList()), std::vector<std::string>{"Bob"});
    dialog.SelectedList().item(0)->setSelected(true);
    dialog.Button("<").click();
    EXPECT_EQ(dialog.SelectedList().count(), 0);
    EXPECT_EQ(lettering->GetText(), u"TEAM");
}

TEST_F(GroupNamesDialog, NamesComeFromTheClipboardAndTheFirstKilobyteOfAFile)
{
    QApplication::clipboard()->setText("Carl\r\n\r\nDora\nEve");
    dialog.Button("Paste").click();
    EXPECT_EQ(Texts(dialog.AvailableList()), (std::vector<std::string>{"Carl", "Dora", "Eve"}));

    const auto path = folder / "names.txt";
    {
        std::ofstream out(path, std::ios::binary);
        out << "J\xE9r\xF4me\r\n";
        for (int i = 0; i < 200; ++i)
            out << "Name" << i << "\r\n";
    }
    const std::string read = CGroupNamesProp::ReadNamesFile(path);
    EXPECT_EQ(read.size(), kNamesTextBytes + 2) << "1024 bytes, two of them in two-byte letters";
    EXPECT_EQ(read.substr(0, 8), "J\xC3\xA9r\xC3\xB4me") << "Windows-1252 text";

    for (int i = 0; i < 3; ++i)
        dialog.AvailableList().item(i)->setSelected(true);
    dialog.Button(">").click();
    for (int i = 0; i < 3; ++i)
        dialog.SelectedList().item(i)->setSelected(true);
    dialog.Button("Copy to Clipboard").click();
    EXPECT_EQ(QApplication::clipboard()->text(), "Carl\r\nDora\r\nEve\r\n");
}

TEST_F(GroupNamesDialog, AGroupFileHoldsALetteringWithItsNamesAndABadOneIsRefused)
{
    Type("Ann,Bob");
    dialog.Button(">>").click();
    const auto path = folder / "Team.grn";
    ASSERT_TRUE(dialog.SaveGroupFile(path));

    CGroupNamesProp other(nullptr);
    std::string error;
    ASSERT_TRUE(other.OpenGroupFile(path, error)) << error;
    EXPECT_EQ(Texts(other.AvailableList()), (std::vector<std::string>{"Ann", "Bob"}));
    EXPECT_EQ(Texts(other.SelectedList()), (std::vector<std::string>{"Ann", "Bob"}));
    EXPECT_EQ(other.PreviewText(), u"Ann") << "the group's lettering shows its first name";
    CGroupNamesParams applied;
    auto target = std::make_unique<CLettering>(&defaults);
    EXPECT_TRUE(other.ApplyToLettering(*target, applied));
    EXPECT_EQ(target->GetText(), u"Ann");
    EXPECT_EQ(target->GetGroupNames().AvailableNames.size(), 2u) << "it takes the group's lettering settings";

    const auto bad = folder / "Bad.grn";
    std::ofstream(bad, std::ios::binary) << "not a group";
    EXPECT_FALSE(other.OpenGroupFile(bad, error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(Texts(other.AvailableList()), (std::vector<std::string>{"Ann", "Bob"})) << "the dialog is left as it was";
}

} // namespace
} // namespace corvantia::testing
