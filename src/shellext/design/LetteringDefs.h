#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace corvantia::shellext {

/// A lettering stitched by the design library: its expanded stitches and the three values the library sets.
struct LetteringResult {
    std::vector<unsigned char> data;
    int width = 0;
    int height = 0;
    int reserved = 0;
};

/// The lettering service: stitches a text in a style, placed as its settings say.
class CLetteringDefs {
public:
    /// Characters of the text that the library takes.
    static constexpr std::size_t MaxTextLength = 255;

    CLetteringDefs() = default;
    virtual ~CLetteringDefs() = default;

    /// The stitch length and spacing, in design units (0 keeps the style's).
    void SetStitchValues(double length, double spacing);
    /// The scales (1 is 100 %), the rotation and slant in degrees, and the two mirror flags.
    void SetPlacement(double xScale, double yScale, double rotation, double slant, int mirrorX, int mirrorY);

    /// The lettering of the text in the style given as a style file's bytes; none when the library makes none,
    /// whose reason `ErrorText` then gives.
    std::unique_ptr<LetteringResult> CreateLettering(const std::u16string& alphabetFolder, const char* styleData,
        int styleSize, const std::u16string& text, double height);
    /// The same with the style read from its file; none for an empty or unreadable file.
    std::unique_ptr<LetteringResult> CreateLetteringFromStyleFile(const std::u16string& alphabetFolder,
        const std::filesystem::path& styleFile, const std::u16string& text, double height);

    const std::u16string& ErrorText() const { return m_errorText; }

private:
    std::u16string m_errorText;
    double m_stitchValues[2] = {0, 0};
    double m_xScale = 1.0;
    double m_yScale = 1.0;
    double m_rotationAndSlant[2] = {0, 0};
    int m_mirrorX = 0;
    int m_mirrorY = 0;
};

} // namespace corvantia::shellext
