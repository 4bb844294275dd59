/*
 * Checks how the disk kinds ask for their options and how the answers reach the files, boot
 * sectors and settings they write. The disks call a dialogs object installed for each test, which
 * logs every opening as a short text and hands back values set beforehand. A host with its profile
 * in a temporary folder is installed beside it, so kept settings can be planted and read. The
 * shared design has two colours with a trim between them, which gives the written bytes a colour
 * change and jumps to look for. A disk is given its design before WriteDesign, whose last argument
 * is true here for a write to a file path.
 */
#include "formats/disks/DiskOptions.h"
#include "formats/disks/fdr/FdrDisk.h"
#include "formats/disks/fmc/FmcDisk.h"
#include "formats/disks/solvane/SolvaneDisk.h"
#include "formats/disks/tajima/TajimaDisk.h"
#include "formats/disks/varno/VarnoDisk.h"
#include "formats/disks/zsk/ZskDisk.h"
#include "objects/functions/MachineFunctions.h"
#include "platform/host/Prompts.h"
#include "platform/host/WindowlessHost.h"
#include "platform/settings/SettingsProfile.h"

#include "DiskImageFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>

namespace corvantia {
namespace {

/// Dialogs that note how they were opened and answer as the test asks, with the values the test gives.
class ScriptedDialogs final : public DiskOptionsDialogs {
public:
    bool ShowFdrOptions(std::array<int, 100>& needles, bool hideCancel, const std::string& title) override
    {
        // The log text holds both arguments: hideCancel with an empty title gives "needles without
        // Cancel", and the title "ZSK Options" with Cancel shown gives "needles: ZSK Options".
        calls.push_back(
            "needles" + std::string(hideCancel ? " without Cancel" : "") + (title.empty() ? "" : ": ") + title);
        // Cancel leaves the caller's table untouched. Only entry 0, the needle of the first
        // colour, is changed.
        if (ok)
            needles[0] = firstNeedle;
        return ok;
    }
    bool ShowTajimaOptions(TajimaOptions& options, bool writeForm) override
    {
        calls.push_back(writeForm ? "tajima write form" : "tajima");
        // Noted before the options are replaced, so it holds the value the disk passed in and not
        // the one handed back.
        shownJumps = options.jumpsPerTrim;
        if (ok)
            options = tajima;
        return ok;
    }
    bool ShowSolvaneOptions(SolvaneHeights& heights) override
    {
        calls.push_back("solvane");
        // Copied on Cancel as well, unlike in the other two dialogs; the Solvane test at the end
        // depends on this.
        heights = solvane;
        return ok;
    }

    std::vector<std::string> calls;
    // False plays the Cancel button for whichever dialog opens next.
    bool ok = true;
    int firstNeedle = 5;
    TajimaOptions tajima;
    int shownJumps = 0;
    SolvaneHeights solvane;
};

class DiskOptions : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetCurrentDiskOptions(&m_dialogs);
        SetCurrentHost(&m_host);
        m_design = std::make_unique<CDesign>();
        auto red = testing::Stitched(testing::kRed, {{0, 0}, {30, 0}});
        red->GetColorInfo(0)->m_nColorIndex = 0;
        auto blue = testing::Stitched(testing::kBlue, {{30, 30}, {60, 30}});
        blue->GetColorInfo(0)->m_nColorIndex = 1;
        m_design->AddChild(std::move(red));
        // The trim lies between the end of red at (30, 0) and the start of blue at (30, 30). The
        // Tajima test counts the jumps it turns into.
        m_design->AddChild(std::make_unique<CTrim>());
        m_design->AddChild(std::move(blue));
    }
    void TearDown() override
    {
        // Both pointers lead to members of the fixture, so they are taken back before it is
        // destroyed.
        SetCurrentHost(nullptr);
        SetCurrentDiskOptions(nullptr);
    }
    // A file that cannot be opened reads as empty, so tests that need content check the size or
    // search the bytes.
    std::vector<std::uint8_t> Bytes(const std::filesystem::path& path) const
    {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }

    testing::TempFolder m_folder;
    // Built from m_folder, so it has to stay declared after it: members are initialised in the
    // order of their declaration.
    WindowlessHost m_host{m_folder / "config", m_folder / "shipped", m_folder / "user"};
    ScriptedDialogs m_dialogs;
    std::unique_ptr<CDesign> m_design;
};

TEST_F(DiskOptions, EveryKindWithOptionsOpensItsDialog)
{
    struct Case {
        const char* name;
        std::unique_ptr<CFDisk> disk;
        const char* call;
    };
    Case cases[] = {{"FDR", std::make_unique<CBarFDR>(), "needles"}, {"FMC", std::make_unique<CBarFMC>(), "needles"},
        {"ZSK", std::make_unique<CZSK>(), "needles: ZSK Options"}, {"Tajima", std::make_unique<CTajimaFD>(), "tajima"},
        {"older family", std::make_unique<CSolvane>(), "solvane"}};
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_dialogs.calls.clear();
        EXPECT_TRUE(c.disk->HasOptions());
        EXPECT_EQ(c.disk->ShowOptions(0, false), 0);
        // Compares the whole log, so a dialog opened twice, or another one besides it, fails too.
        EXPECT_EQ(m_dialogs.calls, std::vector<std::string>{c.call});
    }
    EXPECT_FALSE(CVarnoFD().HasOptions());
}

TEST_F(DiskOptions, FilesOfNeedleFormatsAskForTheNeedlesFirstAndUseThem)
{
    struct Case {
        const char* name;
        std::unique_ptr<CFDisk> disk;
        const char* call;
        // Number of bytes to skip before the three-byte records start.
        std::size_t header;
        // Place of the function byte within a record, from 0 to 2: first for FDR and FMC, last for
        // ZSK.
        std::size_t codeAt;
        // The complete byte to find. Needle 5 makes it 0x8D for FDR and FMC, and 0x8E for ZSK.
        std::uint8_t colourChange;
    };
    // The first colour change takes the needle chosen for colour 1: FDR and FMC add it to 0x88, ZSK writes
    // needle 5 as 2 x 5 + 4.
    Case cases[] = {{"FDR", std::make_unique<CBarFDR>(), "needles without Cancel", 256, 0, 0x88 + 5},
        {"FMC", std::make_unique<CBarFMC>(), "needles without Cancel", 126, 0, 0x88 + 5},
        {"ZSK", std::make_unique<CZSK>(), "needles: ZSK Options", 2, 2, 0x80 | 14}};
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_dialogs.calls.clear();
        const auto path = m_folder / (std::string(c.name) + ".file");
        c.disk->SetTargetDesigns({m_design.get()});
        // These kinds answer 1 for a file written, whereas the Tajima disk below answers 0.
        ASSERT_EQ(c.disk->WriteDesign(0, 0, path.string(), true), 1);
        EXPECT_EQ(m_dialogs.calls, std::vector<std::string>{c.call});
        const std::vector<std::uint8_t> bytes = Bytes(path);
        bool found = false;
        // Steps by whole records, and the bound keeps the function byte inside the file. A file no
        // longer than its header leaves found false and fails the check.
        for (std::size_t at = c.header; at + 3 <= bytes.size() && !found; at += 3)
            found = bytes[at + c.codeAt] == c.colourChange;
        EXPECT_TRUE(found) << "the colour change takes the needle chosen";
    }
}

TEST_F(DiskOptions, CancellingTheZskOptionsWritesNoFileAndSaysSo)
{
    RecordingPrompts prompts;
    SetCurrentPrompts(&prompts);
    const auto path = m_folder / "design.zsk";
    const std::vector<std::uint8_t> earlier{1, 2, 3};
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(earlier.data()), 3);
    CZSK disk;
    disk.SetTargetDesigns({m_design.get()});
    // Cancel makes the write answer 0, which for this kind means that no file was written.
    m_dialogs.ok = false;
    EXPECT_EQ(disk.WriteDesign(0, 0, path.string(), true), 0);
    EXPECT_EQ(Bytes(path), earlier) << "the file there is left as it was";
    ASSERT_EQ(prompts.Messages().size(), 1u);
    EXPECT_EQ(prompts.Messages()[0].text, path.string() + " was not saved: the ZSK Options were cancelled.");

    // Without a window nothing is asked and the file is written with the table as it stands.
    prompts.Clear();
    std::filesystem::remove(path);
    // The scripted answer is still Cancel, so a write that reached the dialog would fail. The 1
    // answered next shows that it was not asked.
    SetCurrentDiskOptions(nullptr);
    EXPECT_EQ(disk.WriteDesign(0, 0, path.string(), true), 1);
    EXPECT_TRUE(std::filesystem::exists(path));
    EXPECT_TRUE(prompts.Messages().empty());
    // The prompts are a local of this test and the fixture's TearDown does not clear them, so the
    // pointer is taken back here.
    SetCurrentPrompts(nullptr);
}

TEST_F(DiskOptions, TajimaOptionsKeepTheJumpsPerTrimAndTheLabel)
{
    m_host.Profile().WriteInt("Ixport", "TajCnt", 4);
    // 40 lies above the range on purpose: the profile has to end up with 10, neither the 40 given
    // nor the 4 it started with.
    m_dialogs.tajima = {"ROSE", 40, true};
    CTajimaFD disk;
    disk.SetTargetDesigns({m_design.get()});
    // The jumps counted below are the trim's alone, so the design ends where it ends.
    CSaveParams settings;
    settings.returnToOrigin = false;
    disk.SetTargetSettings(settings);
    const auto path = m_folder / "rose.dst";
    // The file is read back from the plain path, so the text from the equals sign on does not
    // become part of its name.
    ASSERT_EQ(disk.WriteDesign(0, 0, path.string() + "=ignored", true), 0);
    EXPECT_EQ(m_dialogs.calls, std::vector<std::string>{"tajima write form"});
    EXPECT_EQ(m_dialogs.shownJumps, 4) << "the dialog shows the jumps kept in the profile";
    EXPECT_EQ(m_host.Profile().GetInt("Ixport", "TajCnt", 0), 10) << "OK keeps them within 2 to 10";
    const std::vector<std::uint8_t> file = Bytes(path);
    ASSERT_GT(file.size(), 512u);
    // Three characters of "LA:" and a label padded with spaces to 16 make the 19 compared: ROSE
    // takes 4 and the padding 12.
    EXPECT_EQ(std::string(file.begin(), file.begin() + 19), std::string("LA:ROSE            "));
    // The opening jump, then the trim as five jumps out and five back.
    std::vector<CExpandedPoint> points;
    // The stitch records start after the 512-byte header, which would otherwise be decoded as
    // points.
    ASSERT_TRUE(DecodeDstPoints(std::span(file).subspan(512), points));
    // Function code 4 is the jump. With 10 jumps per trim, half go out and half come back, and the
    // opening jump makes 11.
    EXPECT_EQ(
        std::count_if(points.begin(), points.end(), [](const auto& p) { return p.GetFunctionCode() == 4; }), 1 + 10);

    // Without the dialog, writes take the profile's value as it stands; a quiet disk asks nothing.
    m_dialogs.calls.clear();
    m_host.Profile().WriteInt("Ixport", "TajCnt", 2);
    // The scripted dialogs stay installed, so the empty log shows that the disk itself held back
    // from asking.
    CTajimaFD quiet(true);
    quiet.SetTargetDesigns({m_design.get()});
    ASSERT_EQ(quiet.WriteDesign(0, 0, path.string(), true), 0);
    EXPECT_TRUE(m_dialogs.calls.empty());
    EXPECT_EQ(quiet.JumpsPerTrim(), 2);
}

TEST_F(DiskOptions, TheTajimaBootRecordIsRewrittenOnlyWhenAsked)
{
    CTajimaFD disk;
    disk.InsertImage(0, m_folder / "tajima.img");
    // A medium laid out as 720 KB, its boot sector still the formatter's filler.
    ASSERT_EQ(disk.SetFormat(DiskFormat::Dd720K, 0), 0);
    // Formats track by track instead of calling Format, so that the boot sector is still unwritten
    // when the options are tried.
    for (int cylinder = 0; cylinder < FloppyImage::kCylinders; ++cylinder)
        for (int head = 0; head < FloppyImage::kHeads; ++head)
            ASSERT_EQ(disk.FormatTrack(0, cylinder, head), 0);
    // Sets the 720 KB format again before each read, so the result does not depend on the format
    // ShowOptions left set.
    const auto boot = [&] {
        std::array<std::uint8_t, 512> sector{};
        EXPECT_EQ(disk.SetFormat(DiskFormat::Dd720K, 0), 0);
        EXPECT_EQ(disk.ReadSector(sector.data(), 0, 0, 1, 0), 0);
        return sector;
    };
    const auto blank = boot();
    m_dialogs.tajima = {"", 6, false};
    ASSERT_EQ(disk.ShowOptions(0, false), 0);
    EXPECT_EQ(boot(), blank);
    m_dialogs.tajima.updateBootRecord = true;
    // The flag alone is not enough: a rewrite needs updateBootRecord set and the write form off.
    // The calls before and after this one each change one of the two.
    ASSERT_EQ(disk.ShowOptions(0, true), 0);
    EXPECT_EQ(boot(), blank) << "not in the write form";
    ASSERT_EQ(disk.ShowOptions(0, false), 0);
    const auto rewritten = boot();
    // Bytes 3 to 10 of a FAT boot sector hold the eight-character name of the system that
    // formatted it, hence the padding.
    EXPECT_EQ(std::string(rewritten.begin() + 3, rewritten.begin() + 11), "VARNO   ");
    // Byte 21 is the FAT media descriptor, and 0xF9 is the value used for 720 KB disks.
    EXPECT_EQ(rewritten[21], 0xF9);
    EXPECT_EQ(rewritten[511], 0xE5);

    // A 1.44 MB disk cannot be read as 720 KB media: the boot record stays and the status says why.
    CTajimaFD high;
    high.InsertImage(0, m_folder / "high.img");
    ASSERT_EQ(high.Format(0), 0);
    // The flag is still set from the steps above, so this call does try to reach the boot record
    // and stops at the format.
    EXPECT_EQ(high.ShowOptions(0, false), DiskStatus::UnknownMedia);
    // The refused rewrite leaves the disk recognisable under its own format.
    EXPECT_EQ(high.DetectFormat(0), DiskStatus::Detected);
}

TEST_F(DiskOptions, SolvaneSizesComeBackFromTheDialog)
{
    CSolvane disk;
    m_dialogs.solvane = {10, 20, 30, 40};
    m_dialogs.ok = false;
    // The status is left unchecked because the test is about the heights, which the disk takes
    // over even when the dialog answers false.
    disk.ShowOptions(0, false);
    EXPECT_EQ(disk.Heights(), m_dialogs.solvane) << "the values the dialog shows when it closes, after Cancel too";
}

} // namespace
} // namespace corvantia
