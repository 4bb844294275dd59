/*
 * Tests the system report from its single formatters up to the finished file. Speeds, sizes,
 * processor names and signatures are checked as plain functions with fixed input. Gather then
 * fills the fields and WriteReport puts them out as 36 lines, each ended by CR LF. The last test
 * takes the same path through the program's command and also checks the message in the status bar.
 */
#include "AppTesting.h"
#include "DesignProgram.h"

#include "app/shell/SystemInfo.h"

#include <fstream>
#include <iterator>

namespace corvantia::testing {
namespace {

// Binary mode keeps the CR LF pairs as they are on disk. A file that cannot be opened gives an
// empty string, which the line counts then catch.
std::string FileText(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Only text ended by CR LF counts as a line: "a\r\nb" gives just "a". A count of 36 therefore
// means 36 finished lines.
std::vector<std::string> CrLfLines(const std::string& text)
{
    std::vector<std::string> lines;
    for (std::size_t at = 0, end; (end = text.find("\r\n", at)) != std::string::npos; at = end + 2)
        lines.push_back(text.substr(at, end - at));
    return lines;
}

TEST(SystemInfo, ClockSpeedsAndSizesReadAsTheReportWritesThem)
{
    // Below 1000 the number is shown in MHz; from 1000 on it is divided by 1000 and given three
    // decimals, so 2394 reads 2.394 GHz.
    const std::pair<std::uint64_t, const char*> speeds[]
        = {{999, "999 MHz"}, {1000, "1.000 GHz"}, {2394, "2.394 GHz"}, {12345, "12.345 GHz"}};
    for (const auto& [megahertz, text] : speeds)
        EXPECT_EQ(COru4SystemInfo::FormatCpuSpeed(megahertz), text) << megahertz;
    // The unit changes above 1000 but the divisor is 1024, so 1000 is still bytes while 1001
    // becomes 1001 / 1024, or 0.98 KB. Terabytes are the largest unit, which is why 3 times 2 to
    // the power of 50 reads 3072 TB.
    const std::pair<std::uint64_t, const char*> sizes[] = {{512 + COru4SystemInfo::kConventionalMemory, "640.50 KB"},
        {1000, "1000.00 bytes"}, {1001, "0.98 KB"}, {(std::uint64_t{6} << 30), "6.00 GB"},
        // Near 4 GB the sum with the added amount does not wrap round to a few hundred kilobytes.
        {(std::uint64_t{4} << 30) - 1 + COru4SystemInfo::kConventionalMemory, "4.00 GB"},
        {(std::uint64_t{3} << 40), "3.00 TB"}, {(std::uint64_t{3} << 50), "3072.00 TB"}};
    for (const auto& [count, text] : sizes)
        EXPECT_EQ(COru4SystemInfo::FormatBytes(count), text) << count;
}

TEST(SystemInfo, ProcessorsAreNamedByVendorFamilyAndModel)
{
    struct Case {
        const char* vendor;
        int family, model, extendedFamily, extendedModel;
        const char* name;
    };
    // The extended numbers take part in the choice. Intel family 15, model 1 is a Pentium IV with
    // both at 0, an Itanium 2 with extended family 1 and unknown with extended model 4. Cyrix and
    // Centaur go by the vendor alone, and an unlisted vendor stays unknown even with numbers that
    // name an Intel processor.
    const Case cases[] = {
        {"GenuineIntel", 6, 15, 0, 0, "INTEL Itanium"},
        {"GenuineIntel", 6, 8, 0, 0, "INTEL  Pentium III Coppermine"},
        {"GenuineIntel", 4, 6, 0, 0, "Unknown"},
        {"GenuineIntel", 7, 0, 0, 0, "INTEL Itanium"},
        {"GenuineIntel", 15, 2, 0, 1, "INTEL Pentium IV (0.13 \u00b5m)"},
        {"GenuineIntel", 15, 1, 0, 0, "INTEL Pentium IV (0.18 \u00b5m)"},
        {"GenuineIntel", 15, 1, 1, 0, "INTEL Itanium 2 (IA-64)"},
        {"GenuineIntel", 15, 1, 0, 4, "Unknown"},
        {"AuthenticAMD", 5, 2, 0, 0, "AMD K5"},
        {"AuthenticAMD", 15, 0, 0, 5, "AMD Athlon 64FX Operon"},
        {"AuthenticAMD", 15, 0, 0, 0, "Unknown"},
        {"AuthenticAMD", 15, 0, 1, 4, "Unknown"},
        {"AuthenticAMD", 8, 0, 0, 0, "Unknown"},
        {"CyrixInstead", 9, 9, 0, 0, "Cyrix"},
        {"CentaurHauls", 0, 0, 0, 0, "Centaur"},
        {"SomeoneElse", 6, 8, 0, 0, "Unknown"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(COru4SystemInfo::GetCpuName(c.vendor, c.family, c.model, c.extendedFamily, c.extendedModel), c.name)
            << c.vendor << " " << c.family << " " << c.model;
    EXPECT_EQ(COru4SystemInfo::CalendarName(7), "Thai");
    EXPECT_EQ(COru4SystemInfo::CalendarName(13), "Unknown");
}

TEST(SystemInfo, SignaturesAndTimeFormatsAreReadAsTheirMakersMeanThem)
{
    struct Case {
        std::uint32_t signature;
        int family, model;
    };
    // A 486, a Pentium III, a recent Intel processor whose model needs the extended bits, and an AMD processor
    // whose family does.
    const Case cases[] = {{0x00000435, 4, 3}, {0x00000686, 6, 8}, {0x000906EA, 6, 0x9E}, {0x00800F11, 23, 1}};
    for (const Case& c : cases) {
        const COru4SystemInfo::ProcessorIdentity identity = COru4SystemInfo::DecodeSignature(c.signature);
        EXPECT_EQ(identity.family, c.family) << std::hex << c.signature;
        EXPECT_EQ(identity.model, c.model) << std::hex << c.signature;
    }
    EXPECT_TRUE(COru4SystemInfo::IsTwelveHourFormat("%r"));
    EXPECT_TRUE(COru4SystemInfo::IsTwelveHourFormat("%I:%M %p"));
    EXPECT_FALSE(COru4SystemInfo::IsTwelveHourFormat("%H:%M:%S"));
    EXPECT_FALSE(COru4SystemInfo::IsTwelveHourFormat("%T"));
}

TEST(SystemInfo, TheReportHasItsThirtySixLinesWithTheFactsGathered)
{
    TestHome home;
    COru4SystemInfo info;
    EXPECT_EQ(info.Gather(), 0);
    EXPECT_NE(info.m_cpuSpeed.find("Hz"), std::string::npos);
    EXPECT_NE(info.m_totalRam.find("B"), std::string::npos);
    EXPECT_FALSE(info.m_operatingSystem.empty());
    EXPECT_EQ(info.m_programVersion, "9.00.098");
    // Set by hand after Gather, so the non-ASCII case is tested whatever country the machine is
    // set to.
    info.m_country = "\u00d6sterreich";

    const std::filesystem::path file = COru4SystemInfo::ReportFile();
    EXPECT_EQ(file, CurrentHost().UserFolder(DataKind::Program, false) / COru4SystemInfo::kReportName);
    // The old content is longer than the lines that replace it, so any part left over would show
    // behind the new text.
    std::ofstream(file) << "an older, longer report that the new one replaces entirely\n" << std::string(4000, 'x');
    ASSERT_TRUE(info.WriteReport(file));
    const std::string text = FileText(file);
    const std::vector<std::string> lines = CrLfLines(text);
    ASSERT_EQ(lines.size(), 36u);
    // CrLfLines drops an unfinished tail without a word, so this check is what shows that nothing
    // follows the last line.
    EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
    EXPECT_EQ(lines[1], "Computer Information");
    EXPECT_EQ(lines[3], "        CPU Speed: " + info.m_cpuSpeed);
    EXPECT_EQ(lines[10], "  Avaialable Virtual Memory: " + info.m_availableVirtual);
    EXPECT_EQ(lines[13], "Windows OS Information");
    EXPECT_EQ(lines[23], "                Country: \u00d6sterreich") << "every byte of a non-ASCII name is written";
    EXPECT_EQ(lines[24], "          Country Code : " + std::to_string(info.m_countryCode));
    EXPECT_EQ(lines[33], std::string(19, '-'));
    EXPECT_EQ(lines[34], " Corvantia software version: 9.00.098");

    // Neither parent folder exists. Writing has to fail and must not create them on the way.
    const std::filesystem::path nowhere = home.Path() / "missing" / "folder" / COru4SystemInfo::kReportName;
    EXPECT_FALSE(info.WriteReport(nowhere));
    EXPECT_FALSE(std::filesystem::exists(nowhere.parent_path()));
}

TEST_F(DesignProgram, SystemInformationWritesTheReportToTheDataFolder)
{
    const std::filesystem::path file = COru4SystemInfo::ReportFile();
    // An earlier report is removed first, so the lines read below can only come from this command.
    std::filesystem::remove(file);
    QAction* command = Command(CommandId::ToolsSystemInfo);
    ASSERT_TRUE(command->isVisible());
    EXPECT_EQ(command->toolTip(), "Get System Info");
    command->trigger();
    const std::vector<std::string> lines = CrLfLines(FileText(file));
    ASSERT_EQ(lines.size(), 36u);
    EXPECT_EQ(lines[1], "Computer Information");
    EXPECT_EQ(app.MainFrame()->StatusPaneText(CMainFrame::kPromptPane).toStdString(),
        "System information written to " + file.string());
}

} // namespace
} // namespace corvantia::testing
