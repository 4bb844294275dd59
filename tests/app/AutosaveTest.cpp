/*
 * Checks how auto-saves are named, timed and recovered, working on real files in a temporary
 * folder. The recovery tests start from a folder refilled before each of them; the scan's list, or
 * one written by hand, goes to RecoverAutosaves together with a prompt and a callback that opens
 * files. That callback decides, by returning a document or null, whether a file is renamed or
 * deleted. The countdown test runs the minute step over a single stub document, which records the
 * saves, the minutes left and the auto-save name it is given.
 */
#include "app/shell/Autosave.h"
#include "app/shell/DesignDocuments.h"
#include "app/shell/ShellTexts.h"
#include "platform/host/Prompts.h"
#include "platform/settings/SettingsProfile.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>

namespace corvantia {
namespace {

namespace fs = std::filesystem;

/// A document that only counts what auto-save and recovery do to it.
class CountingDocument final : public CShellDocument {
public:
    COru4DocInterface* DocumentInterface() override { return nullptr; }
    bool IsModified() const override { return modified; }
    void SetModified(bool value) override { modified = value; }
    void SetPathName(const fs::path&) override { }
    void ClearPathName() override { }
    bool ReadFailed() const override { return false; }
    bool HoldsProductData() const override { return false; }
    void UpdateAllViews(int) override { }
    bool Import(OpenAction, const fs::path&, const std::string&) override { return false; }
    void EnterEditMode() override { }
    void ClearSelection() override { }
    void Close() override { }
    int AutosaveCountdown() const override { return countdown; }
    void SetAutosaveCountdown(int minutes) override { countdown = minutes; }
    void Autosave(const fs::path&) override { ++saves; }
    void SetAutosaveFileName(const fs::path& path) override { autosaveName = path; }

    // Starts as true because the minute step passes over unmodified documents; the countdown test
    // clears it by hand at the end, since Autosave here does not.
    bool modified = true;
    // Differs from the interval of 5 that the countdown test sets, so an untouched countdown can
    // be told from one that has been restarted.
    int countdown = 3;
    int saves = 0;
    fs::path autosaveName;
};

// An application with exactly one document, returned by every lookup. It keeps a reference only,
// so the document must outlive it.
class OneDocument final : public CShellDocuments {
public:
    explicit OneDocument(CountingDocument& document) : m_document(document) { }
    bool Available() const override { return true; }
    CShellDocument* OpenDocumentFile(const fs::path&) override { return &m_document; }
    CShellDocument* NewDocument() override { return &m_document; }
    CShellDocument* ActiveDocument() override { return &m_document; }
    std::vector<CShellDocument*> Documents() override { return {&m_document}; }
    bool RedrawViewsStep(bool, int) override { return false; }
    bool SaveAllModified() override { return true; }

private:
    CountingDocument& m_document;
};

void Touch(const fs::path& path)
{
    // The stream is a temporary, so the file is written and closed by the end of the statement,
    // before a scan or a rename looks at it.
    std::ofstream(path) << "x";
}

// GoogleTest builds a new fixture for each test, so files that one test renames or deletes are
// back for the next.
class Recovery : public ::testing::Test {
protected:
    void SetUp() override
    {
        // One of the tests looks for words in the recovery question, so the texts are registered
        // before any recovery runs.
        RegisterShellTexts();
        folder = temp / "Temp";
        fs::create_directories(folder);
        // Two names that count as auto-saves, one unrelated file, and one that differs by case
        // only. The last has a number of its own, so it does not collide with the others even
        // where file names ignore case.
        for (const char* name : {"~AS0.ziv", "~AS1.ziv", "notes.txt", "~as2.ziv"})
            Touch(folder / name);
    }
    testing::TempFolder temp;
    fs::path folder;
};

TEST_F(Recovery, StartUpListsTheAutosavesAndDeletesEverythingElse)
{
    const auto list = ScanAutosaveFolder(folder);
    ASSERT_TRUE(list.has_value());
    // The order matters as well as the names, because recovery works through this list from its
    // end.
    EXPECT_EQ(*list, (RecoveryList{folder / "~AS0.ziv", folder / "~AS1.ziv"}));
    EXPECT_FALSE(fs::exists(folder / "notes.txt"));
    EXPECT_FALSE(fs::exists(folder / "~as2.ziv")) << "the prefix is case-sensitive";

    // A folder that is not there yet is created, and the scan then returns no list at all instead
    // of an empty one.
    const fs::path fresh = temp / "fresh";
    EXPECT_FALSE(ScanAutosaveFolder(fresh).has_value());
    EXPECT_TRUE(fs::is_directory(fresh));
    // The mask keeps the nine read, write and execute bits, so this asks for full access for the
    // owner and none for group or others.
    EXPECT_EQ(fs::status(fresh).permissions() & fs::perms::all, fs::perms::owner_all);
}

TEST_F(Recovery, YesOpensTheLastFirstAndRenamesWhatOpened)
{
    // The optional can be read without a check because SetUp has already created the folder.
    RecoveryList list = *ScanAutosaveFolder(folder);
    CountingDocument document;
    std::vector<fs::path> opened;
    RecordingPrompts prompts;
    // RecordingPrompts answers with the default button: Yes.
    RecoverAutosaves(list, prompts, [&](const fs::path& path) -> CShellDocument* {
        opened.push_back(path);
        // Returning null for ~AS0.ziv plays a file that cannot be opened, so one run covers both
        // outcomes.
        return path.filename() == "~AS1.ziv" ? &document : nullptr;
    });
    // Two files are waiting, yet the question is asked once for the whole list.
    ASSERT_EQ(prompts.Messages().size(), 1u);
    EXPECT_NE(prompts.Messages()[0].text.find("recover auto saved files"), std::string::npos);
    EXPECT_EQ(opened, (std::vector<fs::path>{folder / "~AS1.ziv", folder / "~AS0.ziv"}));
    // The H goes in before the extension, ~AS1.ziv becoming ~AS1H.ziv, and the document must be
    // told the new name so that it matches the file on disk.
    EXPECT_TRUE(fs::exists(folder / "~AS1H.ziv"));
    EXPECT_EQ(document.autosaveName, folder / "~AS1H.ziv");
    EXPECT_FALSE(fs::exists(folder / "~AS0.ziv")) << "a file that did not open is deleted";
    EXPECT_TRUE(list.empty());
}

TEST_F(Recovery, ARenameNeverReplacesAnEarlierRecoveredFile)
{
    std::ofstream(folder / "~AS1H.ziv") << "earlier";
    // Written by hand instead of scanned, so that the file already occupying the target name is
    // not itself offered for recovery.
    RecoveryList list{folder / "~AS1.ziv"};
    CountingDocument document;
    RecordingPrompts prompts;
    RecoverAutosaves(list, prompts, [&](const fs::path&) -> CShellDocument* { return &document; });

    std::ifstream earlier(folder / "~AS1H.ziv");
    std::string text;
    earlier >> text;
    EXPECT_EQ(text, "earlier");
    EXPECT_TRUE(fs::exists(folder / "~AS1.ziv")) << "the file that could not be renamed stays under its own name";
    // A rename that fails must not leave the document pointing at ~AS1H.ziv, which holds somebody
    // else's work.
    EXPECT_TRUE(document.autosaveName.empty());
}

TEST_F(Recovery, NoDeletesThemAll)
{
    RecoveryList list = *ScanAutosaveFolder(folder);
    // Only the answer No matters here; the other overrides are there because Prompts requires
    // them.
    class NoPrompts final : public Prompts {
        PromptAnswer Ask(const PromptMessage&) override { return PromptAnswer::No; }
        int Choose(const std::string&, const std::vector<std::string>&, int) override { return -1; }
        void BeginProgress(const std::string&) override { }
        bool Progress(long long, long long) override { return true; }
        void EndProgress() override { }
        void BeginWait() override { }
        void EndWait() override { }
        void Beep() override { }
    } prompts;
    int opens = 0;
    RecoverAutosaves(list, prompts, [&](const fs::path&) -> CShellDocument* {
        ++opens;
        return nullptr;
    });
    EXPECT_EQ(opens, 0);
    // The scan has already removed notes.txt and ~as2.ziv, so an empty folder means that recovery
    // deleted the two auto-saves.
    EXPECT_TRUE(fs::is_empty(folder));
}

TEST(Autosave, NamesSkipTakenFilesAndModifiedDocumentsCountDown)
{
    testing::TempFolder temp;
    const fs::path first = NextAutosaveName(temp.Path(), false);
    Touch(first);
    const fs::path second = NextAutosaveName(temp.Path(), true);
    EXPECT_NE(first, second);
    EXPECT_TRUE(first.filename().string().starts_with("~AS"));
    EXPECT_EQ(second.extension(), ".gfm");
    // Only the name is worked out: the folder /t is not set up by the test.
    EXPECT_EQ(RecoveredAutosaveName("/t/~AS3.ziv"), fs::path("/t/~AS3H.ziv"));

    // With nothing written to the profile, auto-save counts as off, and the step must leave the
    // countdown at 3.
    SettingsProfile profile;
    CountingDocument document;
    OneDocument documents(document);
    AutosaveMinuteStep(documents, profile, temp.Path());
    EXPECT_EQ(document.countdown, 3) << "auto-save off: no countdown";
    profile.WriteInt("Options", "AutosaveEnable", 1);
    profile.WriteInt("Options", "AutosaveInterval", 5);
    // From 3 the countdown goes to 2 and 1; the third step saves once and restarts it at the
    // interval, 5. A save on an earlier step would leave less than 5.
    for (int minute = 0; minute < 3; ++minute)
        AutosaveMinuteStep(documents, profile, temp.Path());
    EXPECT_EQ(document.saves, 1);
    EXPECT_EQ(document.countdown, 5);
    document.modified = false;
    AutosaveMinuteStep(documents, profile, temp.Path());
    EXPECT_EQ(document.countdown, 5) << "an unmodified document does not count down";
}

} // namespace
} // namespace corvantia
