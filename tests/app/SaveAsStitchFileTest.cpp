/*
 * Saves designs under new names and as machine files, through the Save As command or straight
 * through ExportTo, then checks the files on disk, the messages told and the stitches read back.
 * Each test builds a document, saves it as a project file and opens that file in the program, so
 * what gets exported has been through a load first. A FileDialogAnswer has to stand ready before
 * the command is triggered, and its answered flag shows afterwards that the dialog took it. The
 * fixture collects messages in one list, so the tests check that it is empty or clear it before
 * they count.
 */
#include "DesignProgram.h"

#include "app/panels/tree/ObjectTreeModel.h"
#include "app/panels/tree/Oru4Tree.h"

#include "document/Oru4Doc.h"
#include "lettering/alphabets/AlphabetFiles.h"
#include "lettering/object/Lettering.h"
#include "objects/core/ExpStitch.h"
#include "objects/runs/Walk.h"
#include "stitches/points/PointKinds.h"

#include <cerrno>
#include <cstring>
#include <fstream>

namespace corvantia {
namespace {

namespace fs = std::filesystem;
using testing::AddStitches;
using testing::DesignProgram;
using testing::FileDialogAnswer;

/// The stitch positions of every object of the document, in sewing order.
std::vector<std::pair<double, double>> Positions(const COru4Doc& document)
{
    std::vector<CExpandedPoint> stitches;
    for (const auto& design : document.Designs())
        design->AppendStitches(stitches);
    std::vector<std::pair<double, double>> positions;
    // Points with any other function are left out, so two designs compare by their sewn points
    // alone, even where a file format expresses the rest differently.
    for (const CExpandedPoint& stitch : stitches)
        if (stitch.GetFunction() == ExpandedFunction::Stitch)
            positions.emplace_back(stitch.GetX2D(), stitch.GetY2D());
    return positions;
}

// The project tree names the file the design is kept in, also after Save As gave it a new name.
TEST_F(DesignProgram, TheProjectItemNamesTheFileTheDesignIsSavedAs)
{
    // A fatal check, because everything after it uses the running program.
    ASSERT_TRUE(started);
    app.MainFrame()->show();
    const fs::path native = home.Path() / "rose.ziv";
    {
        COru4Doc source;
        AddStitches(source);
        ASSERT_TRUE(source.SaveDesignFile(native));
    }
    ASSERT_NE(app.OpenDocumentFile(native.string()), nullptr);
    // Lets the event loop run, so that work queued by the opening is done before the tree is read.
    QTest::qWait(20);
    COru4Tree* tree = app.MainFrame()->GetTreeView();
    ASSERT_NE(tree, nullptr);
    // Asks the model anew at each call, so the second call sees the name as it stands after Save
    // As.
    const auto projectItem = [tree] {
        ObjectTreeModel& model = tree->Model();
        return model.data(model.IndexOf(model.Root()), Qt::DisplayRole).toString().toStdString();
    };
    EXPECT_EQ(projectItem(), "rose.ziv");
    // The name is answered without an extension while tulip.ziv is expected on disk, so saving has
    // to add the extension of the chosen type.
    FileDialogAnswer answer(1, (home.Path() / "tulip").string());
    Command(CommandId::FileSaveAs)->trigger();
    ASSERT_TRUE(answer.answered);
    ASSERT_TRUE(fs::exists(home.Path() / "tulip.ziv"));
    EXPECT_EQ(projectItem(), "tulip.ziv");
}

TEST_F(DesignProgram, SaveAsWritesMachineFilesThatReadBackWithTheSameStitches)
{
    ASSERT_TRUE(started);
    const fs::path native = home.Path() / "rose.ziv";
    {
        COru4Doc source;
        AddStitches(source);
        ASSERT_TRUE(source.SaveDesignFile(native));
    }
    // The cast keeps a null pointer null, so a failed opening is still caught by the check that
    // follows.
    auto* design = static_cast<CDesignDocument*>(app.OpenDocumentFile(native.string()));
    ASSERT_NE(design, nullptr);
    // Taken from the opened design, which is the one exported below. An empty list would let the
    // comparison pass without comparing anything, hence the check.
    const auto expected = Positions(design->Document());
    ASSERT_FALSE(expected.empty());

    // The entries of the save dialog's type list: the project file, then the expanded and Tajima files.
    struct Case {
        // The entry decides the extension: the same typed "rose-copy" becomes rose-copy.exp with
        // entry 2 and rose-copy.dst with entry 3.
        int filterEntry;
        const char* typed;
        const char* written;
    };
    for (const Case& c : {Case{2, "rose-copy", "rose-copy.exp"}, Case{3, "rose-copy", "rose-copy.dst"}}) {
        SCOPED_TRACE(c.written);
        FileDialogAnswer answer(c.filterEntry, (home.Path() / c.typed).string());
        Command(CommandId::FileSaveAs)->trigger();
        ASSERT_TRUE(answer.answered);
        const fs::path written = home.Path() / c.written;
        ASSERT_TRUE(fs::exists(written));
        EXPECT_EQ(design->Document().GetPathName(), native) << "the design stays with its own project file";

        auto* read = static_cast<CDesignDocument*>(app.OpenDocumentFile(written.string()));
        ASSERT_NE(read, nullptr);
        // The written file must open as a document of its own. If the open design were handed
        // back, its stitches would be compared with themselves.
        ASSERT_NE(read, design);
        const auto positions = Positions(read->Document());
        // Fatal, because the loop uses the same index for both lists.
        ASSERT_EQ(positions.size(), expected.size());
        for (std::size_t i = 0; i < positions.size(); ++i) {
            // Each axis may be off by one unit, which is 0.1 mm given that 20000 units are two
            // metres. A position of 12.4 that comes back as 12 passes, one that comes back as 14
            // does not.
            EXPECT_NEAR(positions[i].first, expected[i].first, 1.0) << i;
            EXPECT_NEAR(positions[i].second, expected[i].second, 1.0) << i;
        }
        // The file just read has a window too. Save As works on the active one, so the design is
        // brought back before the next case.
        Area().setActiveSubWindow(design->Window());
    }
    // Besides proving that both exports were silent, this makes the count of one below belong to
    // the failed export alone.
    EXPECT_TRUE(prompts.messages.empty());

    const fs::path unwritable = home.Path() / "no-such-folder" / "rose.dst";
    EXPECT_FALSE(design->ExportTo(unwritable));
    ASSERT_EQ(prompts.messages.size(), 1U) << "a failed write is told, not passed over";
    EXPECT_NE(prompts.messages[0].find(unwritable.string()), std::string::npos);
}

// A design whose lettering has its group names on is written name by name: with separate files, each name goes
// to a numbered file of its own beside the typed name, and the typed name holds nothing.
TEST_F(DesignProgram, SaveAsWritesOneMachineFilePerNameOfANamesLettering)
{
    ASSERT_TRUE(started);
    const fs::path native = home.Path() / "team.ziv";
    {
        COru4Doc source;
        // The lettering is added to the current design further down, so there has to be one first.
        source.InsertDesign(false);
        auto lettering = std::make_unique<CLettering>(&source.GetPrjDefaults());
        CAlphabetIdentifier font;
        font.AlphabetName = "DejaVu Sans";
        font.AlphabetType = CAlphabetMap::trueTypeType;
        lettering->LockLayout(true);
        lettering->SetAlphabet(font, false);
        lettering->SetText(u"NAME");
        lettering->LockLayout(false);
        CGroupNamesParams names;
        names.Enable = 1;
        names.AvailableNames = {"Ann", "Bob"};
        // Both names are selected, so two files are expected. Their place in the list gives the
        // number in front: Ann goes to 01Ann.exp and Bob to 02Bob.exp, with neither "team" nor the
        // text "NAME" in the file name.
        names.SelectedNames = names.AvailableNames;
        names.OutputType = CGroupNamesParams::kSeparateFiles;
        lettering->SetGroupNames(names);
        // Stitches are generated once font, text and names are all set, and before the move hands
        // the lettering over to the design.
        lettering->GenerateStitches(1);
        source.GetCurrentDesign()->AddChild(std::move(lettering));
        ASSERT_TRUE(source.SaveDesignFile(native));
    }
    auto* design = static_cast<CDesignDocument*>(app.OpenDocumentFile(native.string()));
    ASSERT_NE(design, nullptr);
    FileDialogAnswer answer(2, (home.Path() / "team").string());
    Command(CommandId::FileSaveAs)->trigger();
    ASSERT_TRUE(answer.answered);
    EXPECT_FALSE(fs::exists(home.Path() / "team.exp"));
    for (const char* file : {"01Ann.exp", "02Bob.exp"}) {
        SCOPED_TRACE(file);
        // A missing file fails here as well, since file_size throws for it. The lower limit tells
        // a file with stitches in it from one that was merely created.
        EXPECT_GT(fs::file_size(home.Path() / file), 100u);
    }
    EXPECT_TRUE(prompts.messages.empty());
}

/// Opens a design of one walk from the origin to the given distance along x.
CDesignDocument* OpenWalk(COru4App& app, const fs::path& native, double length)
{
    {
        // The document lives only in this block, so it is gone by the time the program opens the
        // file. A failed save gives null, as a failed opening does, and callers check for that one
        // value.
        COru4Doc source;
        source.InsertDesign(false);
        auto walk = std::make_unique<CWalk>();
        for (const CPoint2D p : {CPoint2D(0, 0), CPoint2D(length, 0)})
            walk->m_mainPoints.Append(p, PointKind::Corner);
        // The wireframe is calculated from the corner points before the stitches are generated, so
        // both calls come after the points are in.
        walk->CalcWireframeAt({}, 4);
        walk->GenerateStitches(1);
        source.GetCurrentDesign()->AddChild(std::move(walk));
        if (!source.SaveDesignFile(native))
            return nullptr;
    }
    return static_cast<CDesignDocument*>(app.OpenDocumentFile(native.string()));
}

// Crosses three extensions with three reasons for refusal. Each of the nine exports must return
// false and tell exactly one message, holding both the full path and the cause.
TEST_F(DesignProgram, AMachineFileThatIsNotWrittenIsToldOnceWithItsCause)
{
    ASSERT_TRUE(started);
    CDesignDocument* near = OpenWalk(app, home.Path() / "near.ziv", 300);
    // Two metres out: beyond what any machine file holds.
    CDesignDocument* far = OpenWalk(app, home.Path() / "far.ziv", 20000);
    ASSERT_NE(near, nullptr);
    ASSERT_NE(far, nullptr);
    const std::string kExpandedCause = "Is file read-only or disk full?";

    enum class Refusal { BeyondReach, MissingFolder, ReadOnly };
    struct Case {
        const char* extension;
        Refusal refusal;
        std::string cause;
    };
    // The expected cause depends on the writer: .exp and .dav tell one fixed question, while .dst
    // tells the system's own error text. That text comes from strerror here too, so it follows the
    // wording of the platform.
    const Case cases[] = {
        {".exp", Refusal::BeyondReach, "this kind of machine file holds nothing beyond"},
        {".exp", Refusal::MissingFolder, kExpandedCause},
        {".exp", Refusal::ReadOnly, kExpandedCause},
        {".dst", Refusal::BeyondReach, "this kind of machine file holds nothing beyond"},
        {".dst", Refusal::MissingFolder, std::strerror(ENOENT)},
        {".dst", Refusal::ReadOnly, std::strerror(EACCES)},
        {".dav", Refusal::BeyondReach, "this kind of machine file holds nothing beyond"},
        {".dav", Refusal::MissingFolder, kExpandedCause},
        {".dav", Refusal::ReadOnly, kExpandedCause},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.extension << " refusal " << static_cast<int>(c.refusal));
        fs::path path = home.Path() / (std::string("copy") + c.extension);
        // Only the reach cases use the long walk. The others use the walk of 300 units, or 30 mm,
        // so that the folder or the permission is the one thing that can stop them.
        CDesignDocument* design = c.refusal == Refusal::BeyondReach ? far : near;
        if (c.refusal == Refusal::MissingFolder)
            path = home.Path() / "no-such-folder" / path.filename();
        constexpr const char* kKept = "kept as it was";
        if (c.refusal == Refusal::ReadOnly) {
            // The temporary stream is closed at the end of this statement, so the text is on disk
            // before the write permission is taken away.
            std::ofstream(path) << kKept;
            fs::permissions(path, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
        }
        // Starts each case from an empty list, so the count of one holds for this export alone.
        prompts.messages.clear();
        EXPECT_FALSE(design->ExportTo(path));
        ASSERT_EQ(prompts.messages.size(), 1U);
        const std::string& told = prompts.messages.front();
        EXPECT_NE(told.find(path.string()), std::string::npos) << told;
        EXPECT_NE(told.find(c.cause), std::string::npos) << told;
        if (c.refusal == Refusal::ReadOnly) {
            std::ifstream read(path);
            // A refused export must leave the content of an existing file as it was, not cut it
            // short before failing.
            EXPECT_EQ(std::string(std::istreambuf_iterator<char>(read), {}), kKept);
            fs::permissions(path, fs::perms::owner_write, fs::perm_options::add);
            fs::remove(path);
        } else {
            // Holds for the reach cases too, where the folder can be written: no partly written
            // file may stay behind.
            EXPECT_FALSE(fs::exists(path));
        }
    }

    // Save As to a machine file of a design beyond reach tells the reach alone.
    prompts.messages.clear();
    // Both walks are open, and Save As takes the design of the active window.
    Area().setActiveSubWindow(far->Window());
    FileDialogAnswer answer(3, (home.Path() / "far-copy").string());
    Command(CommandId::FileSaveAs)->trigger();
    ASSERT_TRUE(answer.answered);
    EXPECT_FALSE(fs::exists(home.Path() / "far-copy.dst"));
    ASSERT_EQ(prompts.messages.size(), 1U);
    EXPECT_NE(prompts.messages.front().find("reaches"), std::string::npos) << prompts.messages.front();
}

// The extension in the typed name picks the writer here, both in the dialog and in ExportTo.
// LACE.PAT and copy.pat are both written, so the case of the letters does not matter for this
// format.
TEST_F(DesignProgram, SaveAsWritesEveryTypedNameWithItsOwnWriterOrRefusesIt)
{
    ASSERT_TRUE(started);
    const fs::path native = home.Path() / "rose.ziv";
    {
        COru4Doc source;
        AddStitches(source);
        ASSERT_TRUE(source.SaveDesignFile(native));
    }
    auto* design = static_cast<CDesignDocument*>(app.OpenDocumentFile(native.string()));
    ASSERT_NE(design, nullptr);
    const std::size_t stitches = Positions(design->Document()).size();

    // A schiffli machine file typed with its extension: written as one, with its needle-pattern file beside it,
    // and it opens again as the same stitches.
    {
        // Each answer has a block of its own, so it is gone before the next one is made.
        FileDialogAnswer answer(0, (home.Path() / "LACE.PAT").string());
        Command(CommandId::FileSaveAs)->trigger();
        ASSERT_TRUE(answer.answered);
        EXPECT_FALSE(answer.refused) << (prompts.messages.empty() ? "" : prompts.messages.front());
    }
    ASSERT_TRUE(fs::exists(home.Path() / "LACE.PAT"));
    // The second file takes the typed base name, with its own extension in lower case.
    EXPECT_TRUE(fs::exists(home.Path() / "LACE.npf"));
    EXPECT_EQ(design->Document().GetPathName(), native) << "the design stays with its own project file";
    EXPECT_FALSE(COru4Doc().LoadDesignFile(home.Path() / "LACE.PAT")) << "a project file under a foreign name";
    auto* read = static_cast<CDesignDocument*>(app.OpenDocumentFile((home.Path() / "LACE.PAT").string()));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(Positions(read->Document()).size(), stitches);
    Area().setActiveSubWindow(design->Window());
    // Nothing has been told so far, so the single message counted further down comes from the
    // refused name.
    EXPECT_TRUE(prompts.messages.empty());

    // A machine format the program reads but cannot write is refused by the dialog, and nothing is written.
    {
        FileDialogAnswer answer(0, (home.Path() / "LACE.PES").string());
        Command(CommandId::FileSaveAs)->trigger();
        ASSERT_TRUE(answer.answered);
        EXPECT_TRUE(answer.refused);
    }
    EXPECT_FALSE(fs::exists(home.Path() / "LACE.PES"));
    ASSERT_EQ(prompts.messages.size(), 1U);
    EXPECT_EQ(prompts.messages.front(), "Invalid file type, please check your file extension !");

    // A copy asked for by name alone goes to the writer of its extension, or is refused with the same message.
    struct Case {
        const char* name;
        bool written;
    };
    // The refused names cover extensions with no writer, one of them in capitals, and a name with
    // no extension at all. ExportTo adds none to "copy", unlike Save As, which completed
    // "rose-copy" from the chosen type.
    for (const Case& c : {Case{"copy.pat", true}, Case{"copy.svg", true}, Case{"copy.CMX", false},
             Case{"copy.jef", false}, Case{"copy.xyz", false}, Case{"copy", false}}) {
        SCOPED_TRACE(c.name);
        prompts.messages.clear();
        const fs::path path = home.Path() / c.name;
        EXPECT_EQ(design->ExportTo(path), c.written);
        EXPECT_EQ(fs::exists(path), c.written);
        if (c.written) {
            EXPECT_TRUE(prompts.messages.empty());
            // The copy must not load as a project, which shows that it was not simply saved as
            // project data under another extension.
            EXPECT_FALSE(COru4Doc().LoadDesignFile(path));
        } else {
            ASSERT_EQ(prompts.messages.size(), 1U);
            EXPECT_EQ(prompts.messages.front(), "Invalid file type, please check your file extension !");
        }
    }
}

} // namespace
} // namespace corvantia
