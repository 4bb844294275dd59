#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace corvantia {

/// Whether an extension (without the dot, any case) names a home sewing-machine format.
bool IsHomeFormat(std::string_view extension);
/// A home format, or the stitch-only "pec".
bool IsHomeFormatOrPec(std::string_view extension);

/// The shipped default colour list of a home format; false with an empty path for other extensions.
bool GetDefaultColorChart(std::string_view extension, std::filesystem::path& path);

/// Result codes of the home-format bridge.
namespace GnError {
inline constexpr int NoStitches = -17001;
inline constexpr int InvalidFileType = -17002;
inline constexpr int OutOfMemory = -17003;
inline constexpr int Field100x100 = -17004;
inline constexpr int Field115x120 = -17005;
inline constexpr int Field122x88 = -17006;
inline constexpr int Field260x160 = -17007;
inline constexpr int FileNotFound = -17008;
inline constexpr int Untranslatable = -17009;
inline constexpr int UnknownFormat = -17010;
inline constexpr int UntranslatableToo = -17011;
inline constexpr int Field140x200 = -17012;
} // namespace GnError

/// The message for a bridge result, or empty when there is nothing to say (one file written without an error).
std::string GnErrorText(int code, int filesWritten);
/// Shows GnErrorText: an error, or the note that the design was split into several files.
void ReportGnError(int code, int filesWritten);

/// The choice of hoop (and for PES of the format version) before a design is saved in a home format: which of
/// the format's hoops the design fits, centred, and which one the user takes.
class HomeHoopChoice {
public:
    enum class Variant { Pes = 1, Jef = 2 };
    struct Hoop {
        int width;
        int height;
    };
    struct Version {
        const char* text;
        int number;
    };
    /// The design's extent around its centre, in 0.1 mm.
    struct Extent {
        int left, top, right, bottom;
    };
    static constexpr int kMaxHoops = 9;
    static constexpr std::array<Version, 5> kPesVersions = {{{"PES Version 6.0", 60}, {"PES Version 5.6", 56},
        {"PES Version 4.0", 40}, {"PES Version 2.0", 20}, {"PES Version 1.0", 10}}};

    HomeHoopChoice(Variant variant, const Extent& extent);

    Variant GetVariant() const { return m_variant; }
    std::string Title() const;
    const std::vector<Hoop>& Hoops() const { return m_hoops; }
    bool Fits(int hoop) const;
    /// The text of a hoop's button, its width and height in the user's unit.
    std::string HoopText(int hoop) const;
    /// The first hoop the design fits, or -1 when it fits none.
    int FirstFitting() const;

    void Choose(int hoop, int pesVersion);
    int ChosenHoop() const { return m_chosen; }
    /// The chosen hoop in whole millimetres, or (0, 0).
    void GetHoopSize(int& width, int& height) const;
    int GetPesVersion() const { return m_pesVersion; }

private:
    Variant m_variant;
    Extent m_extent;
    std::vector<Hoop> m_hoops;
    int m_chosen = -1;
    int m_pesVersion = kPesVersions[0].number;
};

} // namespace corvantia
