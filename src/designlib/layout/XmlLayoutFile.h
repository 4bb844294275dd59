#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct AlphabetList;

namespace corvantia {

/// One lettering block of a layout: a line of text to stitch in an alphabet, with its placement and colour.
struct CLayoutLettering {
    double xScale = 1;
    double yScale = 1;
    /// Red | green << 8 | blue << 16; taken from the layout only when all three components are given.
    std::uint32_t color = 0;
    double yOffset = 0;
    double xOffset = 0;
    int italic = 0;
    int bold = 0;
    /// Whole degrees, counter-clockwise.
    int rotation = 0;
    double height = 127;
    int counterClockwise = 0;
    double arcRadius = 762;
    int baselineType = 0;
    /// As written in the layout, character references and all; see CXmlLayoutFile::DecodedText.
    std::u16string text;
    std::u16string alphabetName;
    int alphabetType = 0;
    int justification = 0;
};

/// One design block of a layout: a design file to insert and place, and the letterings that go with it.
struct CLayoutDesign {
    int count = 1;
    double yOffset = 0;
    double xOffset = 0;
    int vMirror = 0;
    int hMirror = 0;
    /// Whole degrees; a positive angle turns clockwise.
    int angle = 0;
    double yScale = 1;
    double xScale = 1;
    /// Empty for a design of letterings alone.
    std::u16string designPath;
    std::vector<std::unique_ptr<CLayoutLettering>> letterings;

    int GetLetteringCount() const { return static_cast<int>(letterings.size()); }
    /// The lettering at the index, or null beyond the end.
    const CLayoutLettering* GetLettering(int index) const;
};

/// The reader of a layout file or buffer. It reads line by line and looks on each line for the tags it knows,
/// taking a tag's value from the text between the line's first ">" and the next "<": every element stands on a
/// line of its own. The text is UTF-16 of either byte order with its mark, or 8-bit text without one.
class CXmlLayoutFile {
public:
    void SetLayoutPath(std::filesystem::path path) { m_layoutPath = std::move(path); }
    void SetDataFolder(std::filesystem::path folder) { m_dataFolder = std::move(folder); }
    void SetColorChartPath(std::filesystem::path path) { m_colorChartPath = std::move(path); }
    /// The caller's list of styles, which stays the caller's; null to read styles from the data folder.
    void SetStyles(const AlphabetList* styles) { m_styles = styles; }
    /// A layout held in memory, which stays the caller's and is read instead of the file while it is set.
    void SetBuffer(const void* buffer, std::size_t size);

    const std::filesystem::path& GetLayoutPath() const { return m_layoutPath; }
    const std::filesystem::path& GetDataFolder() const { return m_dataFolder; }
    const std::filesystem::path& GetColorChartPath() const { return m_colorChartPath; }
    const AlphabetList* GetStyles() const { return m_styles; }
    const void* GetBuffer() const { return m_buffer; }
    std::size_t GetBufferSize() const { return m_bufferSize; }

    const std::vector<std::u16string>& GetLines() const { return m_lines; }
    int GetExpandedFile() const { return m_expandedFile; }
    int GetGenerateFiles() const { return m_generateFiles; }
    const std::u16string& GetOutputPath() const { return m_outputPath; }

    int GetDesignCount() const { return static_cast<int>(m_designs.size()); }
    /// The layout design at the index, or null beyond the end.
    const CLayoutDesign* GetDesign(int index) const;

    /// Reads the layout once; later calls change nothing. A file that cannot be read gives a layout without
    /// designs.
    void Parse();

    /// The lettering's text with its character references replaced and CDATA markers removed.
    static std::u16string DecodedText(const CLayoutLettering& lettering);
    /// The text as a layout holds it, so that `DecodedText` gives it back: "&", "<", ">" and line feeds become
    /// character references.
    static std::u16string EscapedText(std::u16string_view text);

private:
    void ReadLines();
    void SplitLines(const std::uint8_t* data, std::size_t size);
    void ReadTopLevelElements();
    void ReadBlocks();

    std::vector<std::u16string> m_lines;
    std::filesystem::path m_colorChartPath;
    std::filesystem::path m_dataFolder;
    int m_expandedFile = 0;
    int m_generateFiles = 0;
    std::u16string m_outputPath;
    std::filesystem::path m_layoutPath;
    std::size_t m_bufferSize = 0;
    const void* m_buffer = nullptr;
    const AlphabetList* m_styles = nullptr;
    std::vector<std::unique_ptr<CLayoutDesign>> m_designs;
    bool m_parsed = false;
};

} // namespace corvantia
