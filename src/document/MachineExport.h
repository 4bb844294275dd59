#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace corvantia {

class COru4Doc;

/// The output format codes that the batch conversion and the fabric-style converter share. Codes that name no
/// format of their own write native design files.
namespace ExportCode {
inline constexpr int Condensed = 0;
inline constexpr int Expanded = 1;
inline constexpr int Tajima = 2;
inline constexpr int BarudanFdr = 3;
inline constexpr int BarudanFmc = 4;
inline constexpr int Zsk = 5;
inline constexpr int Native = 18;
/// Native files in the layouts of older program versions: 19 saves for version 6, 25 for version 0.
inline constexpr int FirstDownLevel = 19;
inline constexpr int LastDownLevel = 25;
} // namespace ExportCode

/// How one format code is written.
enum class ExportWriter { Condensed, Expanded, Tajima, BarudanFdr, BarudanFmc, Zsk, HomeFormat, Native };

struct ExportFormat {
    int code;
    /// The three lower-case letters the output file ends with.
    std::string_view extension;
    ExportWriter writer;
    /// Whether expanded stitches may first become wireframe objects.
    bool wireframeOption = false;
    /// A file the user chose not to replace counts as written: the one there already stands for it.
    bool declinedCountsAsWritten = false;
};

/// The format a code writes; a code without a format of its own writes a native design file.
ExportFormat FindExportFormat(int code);

/// The stitch format of a path's extension, compared without regard to case: the condensed, expanded, Tajima,
/// FDR, FMC and ZSK files that the program writes itself; none for another extension.
std::optional<ExportFormat> FindStitchFormatOf(const std::filesystem::path& path);

/// The older version a code saves native files for, or -1 for the current one.
int DownLevelVersionFor(int code);

/// The output path: the source's file name with its last three characters replaced by the extension, in the
/// destination folder.
std::filesystem::path ExportOutputPath(
    const std::string& sourcePath, const std::string& destinationFolder, std::string_view extension);

/// Writes the document in one format at the path, under the older version that the code names; true when the
/// writer reports the file written.
bool WriteExportFormat(COru4Doc& document, const ExportFormat& format, const std::filesystem::path& path);

/// A converter dialog that shows the name of the file being converted.
class CConversionDisplay {
public:
    virtual ~CConversionDisplay() = default;
    virtual void ShowConverting(const std::string& name) = 0;
};

/// Writes a loaded design for the batch conversion into the destination folder in the format of the code,
/// named after the source. An existing output file is replaced only when the user agrees. With wireframe set,
/// the native and condensed formats first turn expanded stitches into wireframe objects. A failed write leaves
/// no output file. True when the file counts as written.
bool ExportConvertedDesign(COru4Doc& document, std::string sourcePath, std::string destinationFolder, int code,
    bool wireframe, CConversionDisplay* batchDialog);

/// Writes a loaded design for the fabric-style converter: expanded, Tajima or native files only. A missing
/// destination folder is created with its parents, and an existing output file is replaced without a question.
bool ExportStyledDesign(COru4Doc& document, std::string sourcePath, std::string destinationFolder, int code,
    CConversionDisplay* styleDialog);

} // namespace corvantia
