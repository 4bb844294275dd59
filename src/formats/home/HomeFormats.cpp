#include "formats/home/HomeFormats.h"

#include "platform/host/Host.h"
#include "platform/host/Prompts.h"
#include "platform/units/Measurements.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace corvantia {

namespace {

constexpr std::array kHomeFormats
    = {"pes", "csd", "hus", "pcs", "pcm", "jef", "jef+", "xxx", "sew", "gnc", "emd", "shv", "pec", "vip"};
/// Sizes are shown as the user measures the hoop.
constexpr int kHoopSizeKind = 6;

struct ColorChart {
    const char* extension;
    const char* list;
};
constexpr ColorChart kColorCharts[] = {{"pes", "- PES Default Colors.clr"}, {"pec", "- PES Default Colors.clr"},
    {"csd", "- CSD Default Colors.clr"}, {"hus", "- HUS Default Colors.clr"}, {"pcs", "- PCS Default Colors.clr"},
    {"pcm", "- PCS Default Colors.clr"}, {"xxx", "- XXX Default Colors.clr"}, {"sew", "- SEW Default Colors.clr"},
    {"jef", "- SEW Default Colors.clr"}, {"jef+", "- SEW Default Colors.clr"}};

struct SewingField {
    int code;
    int width;
    int height;
};
/// The sewing fields, in 0.1 mm, that a bridge result says the design exceeds.
constexpr SewingField kSewingFields[] = {{GnError::Field140x200, 1400, 2000}, {GnError::Field260x160, 2600, 1600},
    {GnError::Field122x88, 1220, 880}, {GnError::Field115x120, 1150, 1200}, {GnError::Field100x100, 1000, 1000}};

constexpr HomeHoopChoice::Hoop kPesHoops[] = {{1000, 1000}, {1300, 1800}, {1800, 1300}, {1600, 2600}, {2600, 1600},
    {1800, 3000}, {3000, 1800}, {2000, 3000}, {3000, 2000}};
constexpr HomeHoopChoice::Hoop kJefHoops[] = {{500, 500}, {1100, 1100}, {1400, 2000}};

std::string Lower(std::string_view text)
{
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    return lower;
}

std::string Size(int points)
{
    std::string text;
    CurrentHost().Units().FromPoints(kHoopSizeKind, points, &text, true);
    return text;
}

std::string SizeText(const char* format, int width, int height)
{
    const std::string w = Size(width);
    const std::string h = Size(height);
    std::vector<char> text(std::char_traits<char>::length(format) + w.size() + h.size() + 1);
    std::snprintf(text.data(), text.size(), format, w.c_str(), h.c_str());
    return text.data();
}

} // namespace

bool IsHomeFormat(std::string_view extension)
{
    const std::string lower = Lower(extension);
    return std::find(kHomeFormats.begin(), kHomeFormats.end(), lower) != kHomeFormats.end();
}

bool IsHomeFormatOrPec(std::string_view extension)
{
    return IsHomeFormat(extension) || Lower(extension) == "pec";
}

bool GetDefaultColorChart(std::string_view extension, std::filesystem::path& path)
{
    const std::string lower = Lower(extension);
    for (const ColorChart& chart : kColorCharts) {
        if (lower == chart.extension) {
            path = CurrentHost().ShippedFolder(DataKind::ColorData) / chart.list;
            return true;
        }
    }
    path.clear();
    return false;
}

std::string GnErrorText(int code, int filesWritten)
{
    for (const SewingField& field : kSewingFields)
        if (field.code == code)
            return SizeText("Unable to save because design size exceeds the sewing field of %s  x  %s.\n\nHint:  Make "
                            "sure design is centered.",
                field.width, field.height);
    switch (code) {
    case GnError::UnknownFormat:
        return "Unknown format.";
    case GnError::FileNotFound:
        return "The file specified can not be found.";
    case GnError::OutOfMemory:
        return "Out of memory\\n";
    case GnError::InvalidFileType:
        return "Invalid file type, please check your file extension !";
    case GnError::NoStitches:
        return "There are not any stitches in the file.";
    case GnError::Untranslatable:
    case GnError::UntranslatableToo:
        return "Unable to translate data.";
    default:
        break;
    }
    if (filesWritten == 1)
        return {};
    if (filesWritten > 1)
        return "To save in the selected format, the design had to be split into\n" + std::to_string(filesWritten)
            + " files\nwith \"_A\", \"_B\", etc. added to the filename.\nWhen open the \"_A\" file, all of the files "
              "will be loaded.";
    return "Unknown error";
}

void ReportGnError(int code, int filesWritten)
{
    const std::string text = GnErrorText(code, filesWritten);
    if (text.empty())
        return;
    const bool known = code >= GnError::Field140x200 && code <= GnError::NoStitches;
    const bool split = !known && filesWritten > 1;
    PromptMessage message;
    message.text = text;
    message.icon = split ? PromptIcon::Information : PromptIcon::Error;
    CurrentPrompts().Ask(message);
}

HomeHoopChoice::HomeHoopChoice(Variant variant, const Extent& extent) : m_variant(variant), m_extent(extent)
{
    if (variant == Variant::Pes)
        m_hoops.assign(std::begin(kPesHoops), std::end(kPesHoops));
    else
        m_hoops.assign(std::begin(kJefHoops), std::end(kJefHoops));
}

std::string HomeHoopChoice::Title() const
{
    return m_variant == Variant::Pes ? "Baby Lock, Vellora, Brother (*.pes)" : "Terlin (*.jef)";
}

bool HomeHoopChoice::Fits(int hoop) const
{
    if (hoop < 0 || hoop >= static_cast<int>(m_hoops.size()))
        return false;
    const int halfWidth = m_hoops[hoop].width / 2;
    const int halfHeight = m_hoops[hoop].height / 2;
    return m_extent.left >= -halfWidth && m_extent.right <= halfWidth && m_extent.top <= halfHeight
        && m_extent.bottom >= -halfHeight;
}

std::string HomeHoopChoice::HoopText(int hoop) const
{
    return SizeText("%s x %s", m_hoops.at(hoop).width, m_hoops.at(hoop).height);
}

int HomeHoopChoice::FirstFitting() const
{
    for (int i = 0; i < static_cast<int>(m_hoops.size()); ++i)
        if (Fits(i))
            return i;
    return -1;
}

void HomeHoopChoice::Choose(int hoop, int pesVersion)
{
    m_chosen = Fits(hoop) ? hoop : -1;
    if (m_variant == Variant::Pes)
        m_pesVersion = pesVersion;
}

void HomeHoopChoice::GetHoopSize(int& width, int& height) const
{
    width = m_chosen < 0 ? 0 : m_hoops[m_chosen].width / 10;
    height = m_chosen < 0 ? 0 : m_hoops[m_chosen].height / 10;
}

} // namespace corvantia
