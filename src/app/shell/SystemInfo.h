#pragma once

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

namespace corvantia {

/// The facts about the computer that support asks for, gathered once and written as a plain-text report: the
/// processor, the memory, the operating system, the locale and the program's version. Nothing in it names the
/// user, the machine or anything they keep.
class COru4SystemInfo {
public:
    /// The report's file name, in the user's data folder.
    static constexpr const char* kReportName = "KvSysInfo.txt";
    /// Added to every memory amount, as the report always has.
    static constexpr std::uint64_t kConventionalMemory = 0xA0000;

    virtual ~COru4SystemInfo() = default;

    /// Reads every fact; takes about a second, the time the processor's clock is measured over. Answers 0.
    int Gather();
    /// Writes the report to the file, replacing what it held; false, with nothing written, when it cannot be made.
    bool WriteReport(const std::filesystem::path& file) const;
    /// The lines of the report, without their line ends.
    std::vector<std::string> ReportLines() const;
    /// The report's file in the user's data folder.
    static std::filesystem::path ReportFile();
    /// Writes every byte of the text, with no terminator.
    static void WriteLine(std::ostream& file, const std::string& text);

    /// A size as "%0.2f" with " bytes", " KB", " MB", " GB" or " TB", dividing by 1024 while above 1000.
    static std::string FormatBytes(std::uint64_t count);
    /// A clock in MHz: "999 MHz", "1.000 GHz", "2.394 GHz".
    static std::string FormatCpuSpeed(std::uint64_t megahertz);
    /// The processor's name from its vendor text, family and model.
    static std::string GetCpuName(
        const std::string& vendor, int family, int model, int extendedFamily, int extendedModel);
    /// The text of a calendar type number; "Unknown" for numbers outside 1 to 12.
    static std::string CalendarName(int type);

    /// The family and model that a processor signature (identification leaf 1, register EAX) shows, the extended
    /// fields folded in where the processor's maker says they count.
    struct ProcessorIdentity {
        int family = 0;
        int model = 0;
    };
    static ProcessorIdentity DecodeSignature(std::uint32_t signature);
    /// Whether a locale's time format counts the hours from 1 to 12.
    static bool IsTwelveHourFormat(const std::string& timeFormat);

    // The gathered facts.
    std::string m_programVersion;
    int m_family = 0;
    int m_model = 0;
    std::string m_cpuName;
    std::string m_cpuSpeed;
    std::string m_cpuVendor;
    std::string m_totalRam;
    std::string m_availableRam;
    std::string m_totalVirtual;
    std::string m_availableVirtual;
    std::string m_operatingSystem;
    std::string m_osVersion;
    int m_countryCode = 0;
    int m_oemCodePage = 0;
    int m_codePage = 0;
    std::string m_calendarType;
    std::string m_language;
    std::string m_dateFormat;
    std::string m_country;
    std::string m_timeFormat;
    std::string m_currency;
    std::string m_timeFormatSpecifier;
    std::string m_localLanguage;
    std::string m_timezone;

private:
    void ReadProcessorInfo();
    void ReadMemory();
    void ReadOsVersion();
    void ReadLocale();
};

} // namespace corvantia
