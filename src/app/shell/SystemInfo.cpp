/*
 * Collects facts about the processor, memory, operating system and locale into the public fields
 * of one object and turns them into a text report. Gather runs the private Read steps and the free
 * helpers above them, and ReportLines only puts labels before what the fields then hold, so Gather
 * has to run before WriteReport for the values to appear. The processor step comes first because
 * the name lookup needs its family and model. A source that cannot be read mostly leaves its
 * fields as they were instead of stopping the run. The formatting and decoding functions are
 * static and touch no fields, so they can be called by themselves.
 */
#include "app/shell/SystemInfo.h"

#include "app/frame/MainFrameInterface.h"
#include "platform/host/Host.h"

#include <langinfo.h>
#include <locale.h>
#include <sys/sysinfo.h>
#include <sys/utsname.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <iterator>
#include <map>
#include <utility>

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#include <x86intrin.h>
#define CORVANTIA_X86 1
#endif

namespace corvantia {

namespace {

constexpr const char* kUnknown = "Unknown";
// WriteReport adds this to each line and opens its stream in binary mode, so both characters reach
// the file exactly as written here.
constexpr const char* kLineEnd = "\r\n";
constexpr std::uint64_t kHertzPerMegahertz = 1000000;
constexpr std::uint64_t kBytesPerKilobyte = 1024;

// The processor names by vendor and family, then by model.
using ModelNames = std::map<int, const char*>;

// The map is built on the first call and lives until the program ends. GetCpuName compares an
// iterator from one call with end() from another, which is valid only because each call returns
// the same object.
const std::map<std::pair<std::string, int>, ModelNames>& CpuNames()
{
    static const std::map<std::pair<std::string, int>, ModelNames> names = {
        {{"GenuineIntel", 4},
            {{0, "INTEL 486 DX-25/33"}, {1, "INTEL 486 DX-50"}, {2, "INTEL 486 SX"}, {3, "INTEL 486 DX2"},
                {4, "INTEL 486 SL"}, {5, "INTEL 486 SX2"}, {7, "INTEL 486 DX2-WB"}, {8, "INTEL 486 DX4"},
                {9, "INTEL 486 DX4-WB"}}},
        {{"GenuineIntel", 5},
            {{0, "INTEL Pentium 60/66 A-step"}, {1, "INTEL Pentium 60/66"}, {2, "INTEL Pentium 75-200"},
                {3, "INTEL OverDrive PODP5V83"}, {4, "INTEL Pentium MMX"}, {7, "INTEL Mobile Pentium 75-200"},
                {8, "INTEL Mobile Pentium MMX"}}},
        {{"GenuineIntel", 6},
            {{1, "INTEL  Pentium Pro A-Step"}, {2, "INTEL  Pentium Pro"}, {3, "INTEL  Pentium II Klamath"},
                {5, "INTEL  Pentium II Deschutes"}, {6, "INTEL  Celeron Mendocino"}, {7, "INTEL  Pentium III Katmai"},
                {8, "INTEL  Pentium III Coppermine"}, {9, "INTEL  Mobile Pentium III"},
                {10, "INTEL  Pentium III (0.18um)"}, {11, "INTEL  Pentium III (0.13um)"}}},
        {{"AuthenticAMD", 4},
            {{3, "AMD 486 DX2"}, {7, "AMD 486 DX2-WB"}, {8, "AMD 486 DX4"}, {9, "AMD 486 DX4-WB"},
                {14, "AMD Am5x86-WT"}, {15, "AMD Am5x86-WB"}}},
        {{"AuthenticAMD", 5},
            {{0, "AMD K5 SSA5"}, {1, "AMD K5"}, {2, "AMD K5"}, {3, "AMD K5"}, {6, "AMD K6"}, {7, "AMD K6"},
                {8, "AMD K6-2"}, {9, "AMD K6-3"}, {13, "AMD K6-3+"}}},
        {{"AuthenticAMD", 6},
            {{0, "AMD Athlon (25um)"}, {1, "AMD Athlon (25um)"}, {2, "AMD Athlon (18um)"}, {3, "AMD Duron"},
                {4, "AMD Athlon Thunderbird"}, {6, "AMD Athlon Palamino"}, {7, "AMD Duron Morgan"},
                {8, "AMD Athlon Thoroughbred"}, {10, "AMD Athlon Barton"}}},
    };
    return names;
}

std::string IntelFamily15(int model, int extendedFamily, int extendedModel)
{
    // Within this range the model picks the process size: 2 gives 0.13, 3 gives 0.09, and any
    // other model falls through to 0.18. Extended models above 3 skip the block and end as
    // "Unknown", unless the extended family is 1.
    if (extendedFamily == 0 && extendedModel >= 0 && extendedModel <= 3) {
        if (model == 2)
            return "INTEL Pentium IV (0.13 \u00b5m)";
        if (model == 3)
            return "INTEL Pentium IV (0.09 \u00b5m)";
        return "INTEL Pentium IV (0.18 \u00b5m)";
    }
    return extendedFamily == 1 ? "INTEL Itanium 2 (IA-64)" : kUnknown;
}

std::string AmdFamily15(int extendedFamily, int extendedModel)
{
    // The name hangs on the extended model alone; the plain model number is not looked at in this
    // family.
    if (extendedFamily != 0)
        return kUnknown;
    if (extendedModel == 4)
        return "AMD Athlon 64";
    if (extendedModel == 5)
        return "AMD Athlon 64FX Operon";
    return kUnknown;
}

/// The value of a "key: value" or "KEY=value" line of a system file, without quotes; empty when it has none.
std::string FileValue(const char* file, const std::string& key, char separator)
{
    // A file that cannot be opened makes the first getline fail, so the result is the same empty
    // string as for a missing key.
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        // Only the first separator splits the line, so a value may contain the character again.
        const std::size_t at = line.find(separator);
        if (at == std::string::npos)
            continue;
        std::string name = line.substr(0, at);
        // /proc/cpuinfo pads its keys with tabs before the colon, so the name is trimmed at its
        // end before it is compared. A line holding "cpu MHz", two tabs and ": 2394.500" thus
        // gives the name "cpu MHz" and the value "2394.500".
        while (!name.empty() && (name.back() == ' ' || name.back() == '\t'))
            name.pop_back();
        if (name != key)
            continue;
        const std::string value = line.substr(at + 1);
        const std::size_t first = value.find_first_not_of(" \t\"");
        const std::size_t last = value.find_last_not_of(" \t\"");
        // The first line with the key decides, even if its value is empty. A value of nothing but
        // blanks and quotes has no first character to keep, and calling substr with npos would
        // throw, hence the test.
        return first == std::string::npos ? std::string() : value.substr(first, last - first + 1);
    }
    return {};
}

/// The processor's clock: its time-stamp counter counted over one second, or what the kernel says elsewhere.
std::uint64_t MeasureCpuSpeed()
{
#ifdef CORVANTIA_X86
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    const std::uint64_t t0 = __rdtsc();
    // Waits by spinning rather than sleeping, so the calling thread is busy for the whole second.
    // The steady clock is used because it is not moved when the system time is set.
    while (Clock::now() - start < std::chrono::seconds(1)) { }
    const std::uint64_t t1 = __rdtsc();
    // Ticks in one second divided by a million are megahertz: 2,394,000,000 ticks give 2394, which
    // FormatCpuSpeed shows as "2.394 GHz".
    return (t1 - t0) / kHertzPerMegahertz;
#else
    // The conversion stops at the decimal point, so "2394.500" gives 2394; an empty value gives 0.
    return std::strtoull(FileValue("/proc/cpuinfo", "cpu MHz", ':').c_str(), nullptr, 10);
#endif
}

std::string GetCpuVendor()
{
#ifdef CORVANTIA_X86
    unsigned int eax = 0, ebx = 0, ecx = 0, edx = 0;
    if (!__get_cpuid(0, &eax, &ebx, &ecx, &edx))
        return {};
    std::string vendor;
    // Leaf 0 spreads the twelve characters over EBX, EDX and ECX in that order, lowest byte first:
    // "Genu", "ineI", "ntel". Taking the registers in alphabetical order would scramble the text,
    // and no comparison in GetCpuName would succeed.
    for (const unsigned int part : {ebx, edx, ecx})
        for (int byte = 0; byte < 4; ++byte)
            vendor += static_cast<char>((part >> (8 * byte)) & 0xFF);
    return vendor;
#else
    return FileValue("/proc/cpuinfo", "vendor_id", ':');
#endif
}

/// The code page number that support tools know a character set by; 0 when it has none.
int CodePageOf(const std::string& codeset)
{
    static const std::map<std::string, int> pages
        = {{"UTF-8", 65001}, {"ANSI_X3.4-1968", 20127}, {"ISO-8859-1", 28591}, {"ISO-8859-2", 28592},
            {"ISO-8859-5", 28595}, {"ISO-8859-7", 28597}, {"ISO-8859-9", 28599}, {"ISO-8859-15", 28605},
            {"KOI8-R", 20866}, {"EUC-JP", 20932}, {"GB2312", 936}, {"BIG5", 950}, {"EUC-KR", 949}, {"CP1252", 1252}};
    // The lookup is exact and case-sensitive, so the keys have to be spelled as nl_langinfo
    // reports them; "ANSI_X3.4-1968" is what glibc reports for the "C" locale.
    const auto found = pages.find(codeset);
    return found != pages.end() ? found->second : 0;
}

std::string LocaleItem(locale_t locale, nl_item item)
{
    // The text belongs to the locale object, so it is copied into a string here, before the
    // callers free the locale.
    const char* text = nl_langinfo_l(item, locale);
    return text ? text : "";
}

/// The language of a locale name ("de_DE.UTF-8" gives "German"); empty when the locale is not installed.
std::string LanguageOfLocale(const std::string& name)
{
    // An empty name has to be turned away here, because newlocale takes "" to mean the locale of
    // the environment and would answer with the user's language instead of the system's.
    if (name.empty())
        return {};
    locale_t locale = newlocale(LC_ALL_MASK, name.c_str(), nullptr);
    if (!locale)
        return {};
    std::string language = LocaleItem(locale, _NL_IDENTIFICATION_LANGUAGE);
    freelocale(locale);
    return language;
}

} // namespace

std::string COru4SystemInfo::FormatBytes(std::uint64_t count)
{
    static constexpr const char* kUnits[] = {" bytes", " KB", " MB", " GB", " TB"};
    constexpr double kStep = 1.0 / 1024.0;
    constexpr std::size_t kLastUnit = std::size(kUnits) - 1;
    double x = static_cast<double>(count);
    std::size_t unit = 0;
    // The step to the next unit comes above 1000, not at 1024: 1000 prints as "1000.00 bytes",
    // while 1001 becomes 0.9775 and prints as "0.98 KB". At the last unit the loop stops, so
    // larger amounts simply show more digits before " TB".
    while (x > 1000.0 && unit < kLastUnit) {
        x *= kStep;
        ++unit;
    }
    char text[64];
    std::snprintf(text, sizeof text, "%0.2f%s", x, kUnits[unit]);
    return text;
}

std::string COru4SystemInfo::FormatCpuSpeed(std::uint64_t megahertz)
{
    constexpr std::uint64_t kMegahertzPerGigahertz = 1000;
    constexpr std::size_t kFractionDigits = 3;
    const std::string digits = std::to_string(megahertz);
    if (megahertz < kMegahertzPerGigahertz)
        return digits + " MHz";
    // Puts the point before the last three digits. The early return for values below 1000
    // guarantees at least four digits, so the subtraction cannot wrap and something stands before
    // the point: "1000" becomes "1.000 GHz".
    const std::size_t point = digits.size() - kFractionDigits;
    return digits.substr(0, point) + "." + digits.substr(point) + " GHz";
}

// Vendors with one name for all their processors are settled first, then the families that are not
// in the table, and only then the table is searched by vendor and family and after that by model.
// The two extended arguments matter only for family 15.
std::string COru4SystemInfo::GetCpuName(
    const std::string& vendor, int family, int model, int extendedFamily, int extendedModel)
{
    if (vendor == "CyrixInstead")
        return "Cyrix";
    if (vendor == "CentaurHauls")
        return "Centaur";
    if (vendor == "GenuineIntel") {
        if (family == 7)
            return "INTEL Itanium";
        if (family == 15)
            return IntelFamily15(model, extendedFamily, extendedModel);
    }
    if (vendor == "AuthenticAMD" && family == 15)
        return AmdFamily15(extendedFamily, extendedModel);
    const auto names = CpuNames().find({vendor, family});
    if (names == CpuNames().end())
        return kUnknown;
    const auto name = names->second.find(model);
    if (name != names->second.end())
        return name->second;
    // Of Intel's family 6 every model without a name of its own is taken for an Itanium.
    return vendor == "GenuineIntel" && family == 6 ? "INTEL Itanium" : kUnknown;
}

std::string COru4SystemInfo::CalendarName(int type)
{
    static constexpr const char* kCalendars[] = {"Gregorian - Localized", "Gregorian - English strings always",
        "Year of the Emperor - Japan", "Year of Taiwan", "Tangun Era - Korea", "Hijri - Arabic lunar", "Thai",
        "Hebrew - Lunar", "Gregorian Middle East French", "Gregorian Arabic", "Gregorian Transliterated English",
        "Gregorian Transliterated French"};
    // Type numbers start at 1 and the array at 0, so the range is checked before 1 is taken off:
    // type 1 reads entry 0 and type 12 the last one.
    if (type < 1 || type > static_cast<int>(std::size(kCalendars)))
        return kUnknown;
    return kCalendars[type - 1];
}

// Cuts the signature into its bit fields and joins them. 0x000306C3 has base family 6, base model
// 12 and extended model 3, which gives family 6 and model 3 * 16 + 12 = 60. 0x00800F11 has base
// family 15 and extended family 8, which gives family 23 and model 1.
COru4SystemInfo::ProcessorIdentity COru4SystemInfo::DecodeSignature(std::uint32_t signature)
{
    constexpr int kExtendedFamilyMark = 0xF;
    const int baseFamily = static_cast<int>((signature >> 8) & 0xF);
    const int baseModel = static_cast<int>((signature >> 4) & 0xF);
    const int extendedFamily = static_cast<int>((signature >> 20) & 0xFF);
    const int extendedModel = static_cast<int>((signature >> 16) & 0xF);
    ProcessorIdentity identity;
    // The extended family counts only when the four base bits are full, since they cannot express
    // more than 15.
    identity.family = baseFamily == kExtendedFamilyMark ? baseFamily + extendedFamily : baseFamily;
    // The test uses the base family, not the sum, so every family above 15 also gets its extended
    // model.
    const bool modelExtended = baseFamily == 6 || baseFamily == kExtendedFamilyMark;
    identity.model = modelExtended ? (extendedModel << 4) + baseModel : baseModel;
    return identity;
}

bool COru4SystemInfo::IsTwelveHourFormat(const std::string& timeFormat)
{
    // One of these conversions is enough: "%I:%M:%S %p" is a 12-hour format, while "%H:%M:%S" and
    // "%T" contain none of them. "%r" stands for a whole 12-hour time.
    for (const char* hours : {"%I", "%l", "%r", "%p"})
        if (timeFormat.find(hours) != std::string::npos)
            return true;
    return false;
}

int COru4SystemInfo::Gather()
{
    // Has to run before GetCpuName, which reads m_family and m_model; the vendor has to be stored
    // before that call too.
    ReadProcessorInfo();
    m_cpuSpeed = FormatCpuSpeed(MeasureCpuSpeed());
    m_cpuVendor = GetCpuVendor();
    m_cpuName = GetCpuName(m_cpuVendor, m_family, m_model, 0, 0);
    ReadMemory();
    ReadOsVersion();
    ReadLocale();
    m_programVersion = CMainFrameInterface::kVersionString;
    return 0;
}

void COru4SystemInfo::ReadProcessorInfo()
{
    // Only processors of the x86 line report a family and model.
#ifdef CORVANTIA_X86
    unsigned int eax = 0, ebx = 0, ecx = 0, edx = 0;
    // When the processor does not offer leaf 1, family and model keep their values. In a new
    // object these are 0, for which the name table has no entry.
    if (!__get_cpuid(1, &eax, &ebx, &ecx, &edx))
        return;
    const ProcessorIdentity identity = DecodeSignature(eax);
    m_family = identity.family;
    m_model = identity.model;
#endif
}

void COru4SystemInfo::ReadMemory()
{
    struct sysinfo facts { };
    if (sysinfo(&facts) != 0)
        return;
    // The kernel gives its amounts in multiples of mem_unit; a unit of 0 is read as 1, so the
    // amounts then count as bytes.
    const std::uint64_t unit = facts.mem_unit ? facts.mem_unit : 1;
    const std::uint64_t total = facts.totalram * unit;
    // What programs can still have, the page cache included, where the kernel says so.
    std::uint64_t available = facts.freeram * unit;
    // The value reads like "16384 kB". strtoull stops at the blank, and the product with 1024
    // brings it to bytes like the other amounts, here 16,777,216. Without the entry the free
    // memory from sysinfo stands.
    const std::string reported = FileValue("/proc/meminfo", "MemAvailable", ':');
    if (!reported.empty())
        available = std::strtoull(reported.c_str(), nullptr, 10) * kBytesPerKilobyte;
    const std::uint64_t swap = facts.totalswap * unit;
    const std::uint64_t freeSwap = facts.freeswap * unit;
    // The sums are 64-bit, so amounts near 4 GB do not wrap round.
    m_totalRam = FormatBytes(total + kConventionalMemory);
    m_availableRam = FormatBytes(available + kConventionalMemory);
    m_totalVirtual = FormatBytes(total + swap + kConventionalMemory);
    m_availableVirtual = FormatBytes(available + freeSwap + kConventionalMemory);
}

void COru4SystemInfo::ReadOsVersion()
{
    struct utsname name { };
    if (uname(&name) != 0)
        return;
    std::string distribution = FileValue("/etc/os-release", "PRETTY_NAME", '=');
    // The file in /etc goes first, and the one in /usr/lib is read only when that gives no name.
    // If both fail, the report shows the kernel's description alone.
    if (distribution.empty())
        distribution = FileValue("/usr/lib/os-release", "PRETTY_NAME", '=');
    const std::string kernel = std::string(name.sysname) + " " + name.release + " " + name.machine;
    m_operatingSystem = distribution.empty() ? kernel : distribution + " (" + kernel + ")";
    m_osVersion = std::string("Version ") + name.release;
}

void COru4SystemInfo::ReadLocale()
{
    // The locale the user works in, as the session's environment sets it.
    locale_t locale = newlocale(LC_ALL_MASK, "", nullptr);
    // newlocale fails when the environment names a locale that is not installed. The "C" locale
    // then stands in, so the fields are still filled.
    if (!locale)
        locale = newlocale(LC_ALL_MASK, "C", nullptr);
    if (locale) {
        m_codePage = CodePageOf(LocaleItem(locale, CODESET));
        m_oemCodePage = m_codePage;
        m_country = LocaleItem(locale, _NL_IDENTIFICATION_TERRITORY);
        // atoi gives 0 for a locale without a prefix, the same value the field starts with.
        m_countryCode = std::atoi(LocaleItem(locale, _NL_TELEPHONE_INT_PREFIX).c_str());
        m_language = LocaleItem(locale, _NL_IDENTIFICATION_LANGUAGE);
        m_timeFormat = LocaleItem(locale, T_FMT);
        m_dateFormat = LocaleItem(locale, D_FMT);
        m_currency = LocaleItem(locale, CURRENCY_SYMBOL);
        m_timeFormatSpecifier = IsTwelveHourFormat(m_timeFormat) ? "AM / PM 12-hour format" : "24-hour format";
        // The locales of this system all count years as the Gregorian calendar does, in their own words.
        m_calendarType = CalendarName(1);
        // The fields hold copies by now, so the locale can go.
        freelocale(locale);
    }

    // The system's own language, as the administrator set it for every user.
    std::string system = FileValue("/etc/locale.conf", "LANG", '=');
    if (system.empty())
        system = FileValue("/etc/default/locale", "LANG", '=');
    m_localLanguage = LanguageOfLocale(system);

    // tzname is only set up once tzset has read the zone. Its first entry is the name for standard
    // time, which is reported even while daylight saving time is in force.
    tzset();
    if (tzname[0])
        m_timezone = tzname[0];
}

std::vector<std::string> COru4SystemInfo::ReportLines() const
{
    // Numbers need a conversion of their own, because adding an int to a character pointer would
    // move the pointer instead of appending digits.
    const auto number = [](const char* label, int value) { return label + std::to_string(value); };
    return {
        "",
        "Computer Information",
        "--------------------",
        "        CPU Speed: " + m_cpuSpeed,
        "         CPU Name: " + m_cpuName,
        "  CPU Vendor Name: " + m_cpuVendor,
        "",
        "                 Total RAM: " + m_totalRam,
        "             Available RAM: " + m_availableRam,
        "      Total Virtual Memory: " + m_totalVirtual,
        "  Avaialable Virtual Memory: " + m_availableVirtual,
        "",
        "",
        "Windows OS Information",
        "----------------------",
        "  Operating System: " + m_operatingSystem,
        "        OS Version: " + m_osVersion,
        "",
        number("              Code Page: ", m_codePage),
        "          Calendar Type: " + m_calendarType,
        number("          OEM Code Page: ", m_oemCodePage),
        "               Language: " + m_language,
        "            Date Format: " + m_dateFormat,
        "                Country: " + m_country,
        number("          Country Code : ", m_countryCode),
        "            Time Format: " + m_timeFormat,
        "               Currency: " + m_currency,
        "  Time Format Specifier: " + m_timeFormatSpecifier,
        "         Local Language: " + m_localLanguage,
        "               Timezone: " + m_timezone,
        "",
        "",
        "Corvantia Information",
        "-------------------",
        " Corvantia software version: " + m_programVersion,
        "",
    };
}

void COru4SystemInfo::WriteLine(std::ostream& file, const std::string& text)
{
    // The report is in UTF-8, the character set of every locale here, so each byte goes out as it is.
    file.write(text.data(), static_cast<std::streamsize>(text.size()));
}

bool COru4SystemInfo::WriteReport(const std::filesystem::path& file) const
{
    // Binary mode keeps the stream from altering the line ends, and trunc drops a longer earlier
    // report that would otherwise leave its tail behind.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (!out)
        return false;
    for (const std::string& line : ReportLines())
        WriteLine(out, line + kLineEnd);
    // Buffered text may fail only when it reaches the disk, so the stream is flushed before its
    // state becomes the answer. A full disk thus yields false, though part of the report may be in
    // the file.
    out.flush();
    return static_cast<bool>(out);
}

std::filesystem::path COru4SystemInfo::ReportFile()
{
    return CurrentHost().UserFolder(DataKind::Program, true) / kReportName;
}

} // namespace corvantia
