/*
 * Runs the icon update over scratch folders of designs and checks which shadow files it writes,
 * what it reports and when it stops. A run counts the stale files first and then goes through the
 * folders again to update them, so several expected numbers are twice the number of files.
 * WatchingListener records what the run shows and also steers it through its stop settings.
 * DesignTree lays out files whose times decide what is stale, so designs are dated back after all
 * of them are written. The last test checks the small rules for times, free room and file names
 * directly.
 */
#include "DocumentFixtures.h"

#include "document/DesignCounters.h"
#include "document/IconUpdate.h"
#include "document/NativeDesignFile.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <map>
#include <stdexcept>

namespace corvantia::testing {
namespace {

namespace fs = std::filesystem;

/// Keeps what a run shows, and asks it to stop once a number of files were updated.
class WatchingListener final : public IconUpdateListener {
public:
    void ShowFolder(const std::string& shown) override { folder = shown; }
    void ShowCount(int format, int count) override { counts[format] = count; }
    // Both file paths and closing messages arrive here. A text counts as an updated file only if
    // it ends in a known design extension, so "Update Complete        Total processed:  3" changes
    // status but adds nothing to updated.
    void ShowStatus(const std::string& text) override
    {
        status = text;
        if (IconFormatOf(text) >= 0)
            updated.push_back(fs::path(text).filename().string());
    }
    // The range is set once counting is over, so this call also marks the start of the second pass
    // for stopWhenProcessing.
    void SetProgressRange(int low, int high) override
    {
        range = {low, high};
        processing = true;
    }
    void SetProgress(int position) override { progress = position; }
    bool StopRequested() override
    {
        // A stopAfter of 0 asks for a stop at the first question, since 0 >= 0 holds with no file
        // updated. The default of -1 switches this condition off.
        return (stopAfter >= 0 && static_cast<int>(updated.size()) >= stopAfter) || (stopWhenProcessing && processing);
    }
    void Warn(const std::string& text) override { warnings.push_back(text); }

    // Finds the format by its label and gives the last count shown for it. The result is -1 when
    // the label is unknown or no count was ever shown, which keeps "shown as 0" apart from "not
    // shown".
    int Count(const char* label) const
    {
        for (int format = 0; format < kIconFormatCount; ++format)
            if (kIconFormats[static_cast<std::size_t>(format)].label == label)
                return counts.count(format) ? counts.at(format) : -1;
        return -1;
    }

    std::string folder;
    // Keyed by the index into kIconFormats. A later count replaces the earlier one, so after a run
    // this holds the final state of each counter.
    std::map<int, int> counts;
    std::string status;
    // File names without folders, in the order the run announced them.
    std::vector<std::string> updated;
    std::pair<int, int> range;
    int progress = -1;
    int stopAfter = -1;
    bool stopWhenProcessing = false;
    bool processing = false;
    std::vector<std::string> warnings;
};

// Forty stitches 12 units apart, from x = 0 to x = 468, with y switching between 0 and 40.
std::unique_ptr<CDesign> Zigzag()
{
    auto design = std::make_unique<CDesign>(0);
    auto expanded = std::make_unique<CExpStitch>();
    for (int i = 0; i < 40; ++i)
        expanded->m_stitches.emplace_back(ExpandedFunction::Stitch, CPoint2D(i * 12.0, (i % 2) * 40.0));
    design->AddChild(std::move(expanded));
    return design;
}

/// A design written an hour ago, so that a shadow file written now is newer.
void BackDate(const fs::path& file)
{
    fs::last_write_time(file, fs::file_time_type::clock::now() - std::chrono::hours(1));
}

/// Saves the document's design in the older native layout, which carries a picture only when given one.
void SaveOlderLayout(const COru4Doc& document, const fs::path& file, bool withPicture)
{
    CMemFile memory;
    WriteOldLayoutDesign(
        memory, document.Designs(), withPicture ? std::vector<std::uint8_t>{1, 2, 3} : std::vector<std::uint8_t>{});
    const std::vector<std::uint8_t> bytes = memory.Detach();
    // The stream is a temporary that closes at the end of this statement. The bytes are therefore
    // on disk before the file is dated back; a later flush would renew its time.
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

/// A tree of designs: machine files with and without up-to-date shadow files, native files of both layouts with
/// and without their own picture, a hidden folder, a link back up the tree and a file of no design format.
struct DesignTree {
    // The checks here are EXPECT ones because the ASSERT macros return from the function, which a
    // constructor does not allow.
    explicit DesignTree(const fs::path& root) : root(root)
    {
        COru4Doc document;
        document.InsertDesign(false, Zigzag());
        fs::create_directories(root / "sub" / "deeper");
        fs::create_directories(root / ".hidden");
        EXPECT_TRUE(document.ExportDesignFile(root / "DESIGN.DST"));
        EXPECT_TRUE(document.ExportDesignFile(root / "kept.dst"));
        // Writes kept.dsts, the one shadow file that exists before a run.
        EXPECT_TRUE(document.WriteIconData(root / "kept.dst"));
        EXPECT_TRUE(document.ExportDesignFile(root / "sub" / "deeper" / "run.exp"));
        EXPECT_TRUE(document.ExportDesignFile(root / ".hidden" / "hidden.dst"));
        EXPECT_TRUE(document.SaveToPath(root / "sub" / "present.ziv", true));
        SaveOlderLayout(document, root / "sub" / "older.ziv", false);
        SaveOlderLayout(document, root / "sub" / "pictured.ziv", true);
        std::ofstream(root / "notes.txt") << "not a design";
        // This link leads back to the root, so a walk that followed it without remembering visited
        // folders would go round in circles.
        fs::create_directory_symlink(root, root / "sub" / "up");
        // Done after all the designs are written, since writing sets a new time. kept.dsts is left
        // out on purpose: it stays about an hour newer than kept.dst and so counts as up to date.
        for (const fs::path& file : {root / "DESIGN.DST", root / "kept.dst", root / "sub" / "deeper" / "run.exp",
                 root / ".hidden" / "hidden.dst", root / "sub" / "present.ziv", root / "sub" / "older.ziv",
                 root / "sub" / "pictured.ziv"})
            BackDate(file);
        keptShadow = fs::last_write_time(root / "kept.dsts");
    }

    fs::path root;
    fs::file_time_type keptShadow;
};

TEST(IconUpdate, CountsStaleFilesPerFormatThenWritesTheirShadowFilesOnce)
{
    RegisterDocumentFixtures();
    ScratchFolder folder("icon-update");
    CurrentHostScope host(folder.Path());
    const DesignTree tree(folder.Path() / "designs");

    WatchingListener listener;
    CIconUpdate update(listener);
    const IconUpdateResult first = update.Run(tree.root.string());
    EXPECT_EQ(listener.folder, tree.root.string() + "/");
    EXPECT_EQ(first.text, "Update Complete");
    // The three are DESIGN.DST, run.exp and older.ziv. kept.dst has a newer shadow, and the other
    // files are passed over.
    EXPECT_EQ(first.processed, 3);
    EXPECT_EQ(listener.status, "Update Complete        Total processed:  3");
    // Counting three files fills the lower half of the scale, so the second pass runs from 3 to 6
    // and ends at 6.
    EXPECT_EQ(listener.range, std::make_pair(3, 6));
    EXPECT_EQ(listener.progress, 6);
    EXPECT_EQ(listener.updated, (std::vector<std::string>{"DESIGN.DST", "run.exp", "older.ziv"}));
    EXPECT_EQ(update.Missing(), 6) << "three missing shadow files, seen in both passes";
    EXPECT_EQ(update.Failures(), 0);
    // DAV and OEF have no files in the tree, yet their counters must be shown as 0; a counter that
    // was never shown would give -1.
    for (const char* label : {"ZIV:", "DST:", "EXP:", "DAV:", "OEF:"})
        EXPECT_EQ(listener.Count(label), 0) << label << " counts down to nothing";

    // The shadow's name depends on the format: .DST gains an s and keeps its case, .ziv becomes
    // .zpf and .exp becomes .epf.
    for (const fs::path& shadow :
        {tree.root / "DESIGN.DSTs", tree.root / "sub" / "older.zpf", tree.root / "sub" / "deeper" / "run.epf"}) {
        SCOPED_TRACE(shadow);
        std::ifstream in(shadow, std::ios::binary);
        std::vector<char> header(4);
        ASSERT_TRUE(in.read(header.data(), 4));
        EXPECT_EQ(header, (std::vector<char>{1, 1, 0, 0}));
    }
    EXPECT_EQ(fs::last_write_time(tree.root / "kept.dsts"), tree.keptShadow) << "an up-to-date shadow stays";
    // Each name has its own reason to be missing: a hidden folder, two native files that carry
    // their own picture, and a file of no design format.
    for (const char* untouched : {".hidden/hidden.dsts", "sub/present.zpf", "sub/pictured.zpf", "notes.txts"})
        EXPECT_FALSE(fs::exists(tree.root / untouched)) << untouched;

    // The shadow files just written are newer than the dated-back designs, so nothing is stale
    // now. The trailing slash shows that the folder may be given either way.
    WatchingListener again;
    const IconUpdateResult second = CIconUpdate(again).Run(tree.root.string() + "/");
    EXPECT_EQ(second.processed, 0);
    EXPECT_EQ(again.status, "Update Complete        Total processed:  0");
    EXPECT_TRUE(again.updated.empty());
}

TEST(IconUpdate, WalksEveryFolderOnceHoweverLinksJoinThem)
{
    RegisterDocumentFixtures();
    ScratchFolder folder("icon-update-links");
    CurrentHostScope host(folder.Path());
    const fs::path root = folder.Path() / "designs";
    COru4Doc document;
    document.InsertDesign(false, Zigzag());
    fs::create_directories(root / "caps");
    fs::create_directories(root / "shirts");
    ASSERT_TRUE(document.ExportDesignFile(root / "caps" / "cap.dst"));
    ASSERT_TRUE(document.ExportDesignFile(root / "shirts" / "shirt.dst"));
    // Two folders that lead into each other, and a second way into one of them.
    fs::create_directory_symlink(root / "shirts", root / "caps" / "to-shirts");
    // shirt.dst can now be reached through its own folder and through two links, yet it must be
    // counted and updated once.
    fs::create_directory_symlink(root / "shirts", root / "caps" / "also-shirts");
    fs::create_directory_symlink(root / "caps", root / "shirts" / "to-caps");

    WatchingListener listener;
    CIconUpdate update(listener);
    const IconUpdateResult result = update.Run(root.string());
    EXPECT_EQ(result.processed, 2);
    // Two files give a range of 2 to 4. These designs are not dated back, because a design without
    // any shadow file is stale whatever its time.
    EXPECT_EQ(listener.range, std::make_pair(2, 4));
    EXPECT_EQ(listener.updated.size(), 2u);
    EXPECT_EQ(listener.Count("DST:"), 0);
    EXPECT_EQ(update.Missing(), 4);
    EXPECT_TRUE(fs::exists(root / "caps" / "cap.dsts"));
    EXPECT_TRUE(fs::exists(root / "shirts" / "shirt.dsts"));
}

TEST(IconUpdate, AStopWhileCountingWritesNothing)
{
    RegisterDocumentFixtures();
    ScratchFolder folder("icon-update-counting");
    CurrentHostScope host(folder.Path());
    const DesignTree tree(folder.Path() / "designs");

    WatchingListener listener;
    listener.stopAfter = 0;
    const IconUpdateResult atOnce = CIconUpdate(listener).Run(tree.root.string());
    EXPECT_TRUE(atOnce.stopped);
    EXPECT_EQ(atOnce.processed, 0);
    // A result of 0 and not -1 shows that the counters are displayed as empty before the first
    // file is counted.
    EXPECT_EQ(listener.Count("DST:"), 0);

    // Stopped when the count is whole: the counters show what is still to update.
    listener.stopAfter = -1;
    listener.stopWhenProcessing = true;
    // The listener is used again, so processing must still be false here. Had the first run set a
    // range, this one would stop before counting and the counts of 1 below would fail.
    const IconUpdateResult counted = CIconUpdate(listener).Run(tree.root.string());
    EXPECT_TRUE(counted.stopped);
    EXPECT_EQ(counted.processed, 0);
    for (const char* label : {"DST:", "EXP:", "ZIV:"})
        EXPECT_EQ(listener.Count(label), 1) << label;
    EXPECT_EQ(listener.Count("DAV:"), 0);
    EXPECT_FALSE(fs::exists(tree.root / "DESIGN.DSTs"));
}

TEST(IconUpdate, StopsAfterTheFileItIsUpdating)
{
    RegisterDocumentFixtures();
    ScratchFolder folder("icon-update-stop");
    CurrentHostScope host(folder.Path());
    const DesignTree tree(folder.Path() / "designs");

    WatchingListener listener;
    // The file's path is shown before its shadow is written, so the stop is already asked for
    // during the first file. DESIGN.DSTs must still be completed, and the counters for the other
    // two stay at 1.
    listener.stopAfter = 1;
    const IconUpdateResult result = CIconUpdate(listener).Run(tree.root.string());
    EXPECT_TRUE(result.stopped);
    EXPECT_EQ(result.processed, 1);
    EXPECT_EQ(listener.status, "Update Complete        Total processed:  1");
    EXPECT_TRUE(fs::exists(tree.root / "DESIGN.DSTs"));
    EXPECT_FALSE(fs::exists(tree.root / "sub" / "older.zpf"));
    EXPECT_EQ(listener.Count("ZIV:"), 1) << "the files not reached are still to update";
    EXPECT_EQ(listener.Count("EXP:"), 1);
}

TEST(IconUpdate, PassesOverUnreadableFilesAndWarnsOfUnexpectedFailures)
{
    RegisterDocumentFixtures();
    ScratchFolder folder("icon-update-unreadable");
    CurrentHostScope host(folder.Path());
    const fs::path root = folder.Path() / "designs";
    fs::create_directories(root);
    std::ofstream(root / "broken.dst") << "no stitches here";
    // Opening and closing the stream creates a file of no bytes.
    std::ofstream(root / "empty.exp");
    std::ofstream(root / "odd.pes") << "a format this program cannot read";

    WatchingListener listener;
    CIconUpdate update(listener);
    const IconUpdateResult result = update.Run(root.string());
    EXPECT_EQ(result.processed, 3) << "the counters move for files that cannot be read";
    EXPECT_EQ(update.Failures(), 3);
    EXPECT_TRUE(listener.warnings.empty());
    for (const char* shadow : {"broken.dsts", "empty.epf", "odd.pess"})
        EXPECT_FALSE(fs::exists(root / shadow)) << shadow;
    // No shadow file was written for them, so the next run finds the same three stale again.
    EXPECT_EQ(CIconUpdate(listener).Run(root.string()).processed, 3) << "they stay to update";

    // An error that reading a design does not expect is told, and the run goes on with the next file.
    int asked = 0;
    // The function given here takes the place of the real refresh. It throws for the first file
    // and reports the others as written without touching the disk, so only the run's own handling
    // is tested.
    CIconUpdate failing(listener, [&asked](const fs::path&) {
        if (++asked == 1)
            throw std::runtime_error("lost");
        return IconRefresh::Written;
    });
    listener.warnings.clear();
    EXPECT_EQ(failing.Run(root.string()).processed, 3);
    EXPECT_EQ(asked, 3);
    // One throw must give exactly one warning, while all three files still count as processed.
    EXPECT_EQ(listener.warnings,
        (std::vector<std::string>{"Corvantia connection error.\nTry opening named file with Corvantia."}));
}

TEST(IconUpdate, TellsWhenShadowFilesCouldNotBeWritten)
{
    RegisterDocumentFixtures();
    ScratchFolder folder("icon-update-unwritable");
    CurrentHostScope host(folder.Path());
    const fs::path root = folder.Path() / "designs";
    fs::create_directories(root);
    COru4Doc document;
    document.InsertDesign(false, Zigzag());
    ASSERT_TRUE(document.ExportDesignFile(root / "DESIGN.DST"));
    ASSERT_TRUE(document.ExportDesignFile(root / "fine.dst"));
    // A folder where the shadow file would go, older than the design, stands for any place the user may not write.
    fs::create_directory(root / "DESIGN.DSTs");
    // The design is one hour old, so the folder is set to two hours. With its fresh time it would
    // pass for an up-to-date shadow, and no write would be tried.
    fs::last_write_time(root / "DESIGN.DSTs", fs::file_time_type::clock::now() - std::chrono::hours(2));
    BackDate(root / "DESIGN.DST");

    WatchingListener listener;
    CIconUpdate update(listener);
    const IconUpdateResult result = update.Run(root.string());
    // A failed write still counts as processed; it shows up in Failures and in the closing text.
    EXPECT_EQ(result.processed, 2);
    EXPECT_EQ(update.Failures(), 1);
    EXPECT_EQ(result.text, "Insufficient disk space or non-writeable media");
    EXPECT_TRUE(fs::exists(root / "fine.dsts")) << "the files that can be written still are";

    // Files that cannot be read as designs are passed over without it.
    fs::remove(root / "DESIGN.DSTs");
    // With the folder removed, DESIGN.DST can get its shadow and broken.dst is the only failure. A
    // failed read leaves the closing text alone; only a failed write changes it.
    std::ofstream(root / "broken.dst") << "no stitches here";
    EXPECT_EQ(CIconUpdate(listener).Run(root.string()).text, "Update Complete");
}

TEST(IconUpdate, RefusesAFolderThatIsNotThere)
{
    ScratchFolder folder("icon-update-path");
    // An empty text and a folder that does not exist are refused with the same message, and the
    // total of 0 is still shown.
    for (const std::string& text : {std::string(), (folder.Path() / "gone").string()}) {
        SCOPED_TRACE(text);
        WatchingListener listener;
        const IconUpdateResult result = CIconUpdate(listener).Run(text);
        EXPECT_EQ(result.text, "Bad command line path");
        EXPECT_EQ(listener.status, "Bad command line path        Total processed:  0");
    }
    WatchingListener listener;
    EXPECT_EQ(CIconUpdate(listener).Run(folder.Path().string()).text, "Update Complete") << "an empty folder";
}

TEST(IconUpdate, JudgesShadowFilesByTheirTimeAndTheRoomLeft)
{
    ScratchFolder folder("icon-update-rules");
    const fs::path shadow = folder.Path() / "a.dsts";
    std::ofstream(shadow) << "shadow";
    const fs::file_time_type written = fs::last_write_time(shadow);
    struct Case {
        const char* what;
        fs::file_time_type designTime;
        bool stale;
    };
    // A shadow is current only when it is strictly newer than its design. Equal times count as
    // stale, and a design one nanosecond older than the shadow is enough to make it current.
    for (const Case& c : {Case{"written at the same time", written, true},
             Case{"written later", written + std::chrono::nanoseconds(1), true},
             Case{"written earlier", written - std::chrono::nanoseconds(1), false}}) {
        const ShadowState state = CheckShadowFile(shadow, c.designTime);
        EXPECT_EQ(state.stale, c.stale) << c.what;
        EXPECT_FALSE(state.missing) << c.what;
    }
    // A missing shadow reports both flags, so callers that test only stale also catch it.
    const ShadowState missing = CheckShadowFile(folder.Path() / "b.dsts", written);
    EXPECT_TRUE(missing.stale);
    EXPECT_TRUE(missing.missing);

    EXPECT_TRUE(HasRoomForShadows(std::nullopt, 5)) << "a disk that cannot be asked";
    // The first number must be greater than the second: 6 against 5 passes, 5 against 5 does not.
    // With no number at all the answer is yes, so a disk that cannot be asked does not block the
    // run.
    EXPECT_TRUE(HasRoomForShadows(6, 5));
    EXPECT_FALSE(HasRoomForShadows(5, 5));
    EXPECT_FALSE(HasRoomForShadows(0, 0)) << "a full or read-only disk";
    // A path that does not exist gives an empty optional, not zero; zero would mean that no room
    // is left.
    EXPECT_FALSE(FreeBlocks(folder.Path() / "gone").has_value());
    EXPECT_GT(FreeBlocks(folder.Path()).value_or(0), 0u);

    // Adds a closing slash only where one is lacking and leaves an empty text empty, so it does
    // not turn into the root folder "/".
    EXPECT_EQ(PassFolder("/designs"), "/designs/");
    EXPECT_EQ(PassFolder("/designs/"), "/designs/");
    EXPECT_EQ(PassFolder(""), "");
    // The result is the position in the format table, or -1, and case does not matter. The whole
    // extension must match, so .dsts is not taken for .dst. A name that is only an extension, such
    // as .gnc, counts, but dst without a dot does not.
    EXPECT_EQ(IconFormatOf("/d/A.DST"), 3);
    EXPECT_EQ(IconFormatOf("/d/a.Ziv"), 0);
    EXPECT_EQ(IconFormatOf("/d/.gnc"), 19);
    EXPECT_EQ(IconFormatOf("/d/a.dsts"), -1);
    EXPECT_EQ(IconFormatOf("/d/dst"), -1);
}

} // namespace
} // namespace corvantia::testing
