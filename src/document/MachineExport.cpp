/*
 * Turns a format code into a row that names an extension and a writer, then has the document write
 * itself through that writer. Both converters run the same path: check the source name, show it,
 * prepare the document, find the format, build the output path, write, and clean up after a
 * failure. They differ in which codes keep a stitch format, in whether a replacement is asked
 * about, and in who creates the folder. Nothing is kept between calls except the older save
 * version, which is set on the document around a native write.
 */
#include "document/MachineExport.h"

#include "document/Oru4Doc.h"
#include "platform/host/Prompts.h"
#include "platform/text/StringTable.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace corvantia {

namespace {

using W = ExportWriter;

// Looked up by code, so gaps are allowed: 16 to 25 and 29 to 32 have no row and fall through to
// the native format. The trailing flags are wireframeOption, then declinedCountsAsWritten. Each
// extension must stay three characters long, because ExportOutputPath cuts as many characters from
// the source name as it adds.
constexpr std::array kFormats = {
    ExportFormat{ExportCode::Condensed, "dav", W::Condensed, true},
    ExportFormat{ExportCode::Expanded, "exp", W::Expanded},
    ExportFormat{ExportCode::Tajima, "dst", W::Tajima},
    ExportFormat{ExportCode::BarudanFdr, "fdr", W::BarudanFdr, false, true},
    ExportFormat{ExportCode::BarudanFmc, "fmc", W::BarudanFmc, false, true},
    ExportFormat{ExportCode::Zsk, "zsk", W::Zsk, false, true},
    ExportFormat{6, "pes", W::HomeFormat},
    ExportFormat{7, "pec", W::HomeFormat},
    ExportFormat{8, "sew", W::HomeFormat},
    ExportFormat{9, "jef", W::HomeFormat},
    ExportFormat{10, "pcs", W::HomeFormat},
    ExportFormat{11, "pcm", W::HomeFormat},
    ExportFormat{12, "csd", W::HomeFormat},
    ExportFormat{13, "xxx", W::HomeFormat},
    ExportFormat{14, "hus", W::HomeFormat},
    ExportFormat{15, "oef", W::HomeFormat},
    ExportFormat{26, "gnc", W::HomeFormat},
    ExportFormat{27, "emd", W::HomeFormat},
    ExportFormat{28, "shv", W::HomeFormat},
    ExportFormat{33, "vip", W::HomeFormat},
};

constexpr std::string_view kNativeExtension = "ziv";
constexpr const char* kReplaceQuestion = "%s already exists, Do you want to replace it?";

/// The part of the path after its last separator.
std::string FileNameOf(const std::string& path)
{
    const std::size_t separator = path.find_last_of('/');
    return separator == std::string::npos ? path : path.substr(separator + 1);
}

bool FileExists(const std::filesystem::path& path)
{
    // With an error code the lookup does not throw; one that fails counts as no file.
    std::error_code error;
    return std::filesystem::exists(path, error);
}

void RemoveQuietly(const std::filesystem::path& path)
{
    // A failed removal is dropped, so the caller still reports the result of the write itself.
    std::error_code error;
    std::filesystem::remove(path, error);
}

bool UserAgreesToReplace(const std::filesystem::path& path)
{
    const std::string question = FilledText(kReplaceQuestion, path.string());
    return CurrentPrompts().Ask({question, PromptButtons::YesNo, PromptIcon::None, 0, {}}) == PromptAnswer::Yes;
}

/// Removes what a failed write left at a path where no file was before. The writers replace a file only once the
/// new one is whole, so a file that was there already is still the old one and stays.
void RemoveLeftOver(const std::filesystem::path& path)
{
    if (FileExists(path))
        RemoveQuietly(path);
}

/// Sets the document's older save version for the time of one write.
class DownLevelScope {
public:
    // The destructor sets -1, the current version, rather than the value found here, so scopes
    // must not be nested on one document. It also runs when the write throws. A copy would reset
    // the version early, hence the deleted copy operations.
    DownLevelScope(COru4Doc& document, int version) : m_document(document) { m_document.SetDownRevIndex(version); }
    ~DownLevelScope() { m_document.SetDownRevIndex(-1); }
    DownLevelScope(const DownLevelScope&) = delete;
    DownLevelScope& operator=(const DownLevelScope&) = delete;

private:
    COru4Doc& m_document;
};

/// The fabric-style converter writes only these; every other code gives a native file.
ExportFormat StyledFormat(int code)
{
    if (code == ExportCode::Expanded || code == ExportCode::Tajima)
        return FindExportFormat(code);
    // The code is kept in the row so that WriteExportFormat can still derive an older version from
    // it: 21 saves for version 4, while 3 gives a plain native file.
    return {code, kNativeExtension, W::Native};
}

} // namespace

ExportFormat FindExportFormat(int code)
{
    for (const ExportFormat& format : kFormats)
        if (format.code == code)
            return format;
    // Of the codes without a row, only 18 to 25 allow the wireframe step; 16 or 30 writes a native
    // file without it.
    const bool convertible
        = code == ExportCode::Native || (code >= ExportCode::FirstDownLevel && code <= ExportCode::LastDownLevel);
    return {code, kNativeExtension, W::Native, convertible};
}

std::optional<ExportFormat> FindStitchFormatOf(const std::filesystem::path& path)
{
    std::string extension = path.extension().string();
    if (extension.empty())
        return std::nullopt;
    extension.erase(0, 1);
    // Taking the character as unsigned matters, since std::tolower is undefined for negative
    // values other than EOF.
    std::transform(extension.begin(), extension.end(), extension.begin(),
        [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (const ExportFormat& format : kFormats)
        if (format.writer != W::HomeFormat && format.extension == extension)
            return format;
    return std::nullopt;
}

int DownLevelVersionFor(int code)
{
    // Codes count up as versions count down: 19 gives 25 - 19 = 6 and 25 gives 0.
    if (code < ExportCode::FirstDownLevel || code > ExportCode::LastDownLevel)
        return -1;
    return ExportCode::LastDownLevel - code;
}

std::filesystem::path ExportOutputPath(
    const std::string& sourcePath, const std::string& destinationFolder, std::string_view extension)
{
    std::string name = FileNameOf(sourcePath);
    // The dot stays in place: "rose.ziv" shrinks to "rose." and becomes "rose.dst". A name shorter
    // than the extension is dropped whole, which also keeps the unsigned subtraction from
    // wrapping.
    name.resize(name.size() < extension.size() ? 0 : name.size() - extension.size());
    name += extension;
    return destinationFolder + "/" + name;
}

bool WriteExportFormat(COru4Doc& document, const ExportFormat& format, const std::filesystem::path& path)
{
    switch (format.writer) {
    case W::Condensed:
        return document.WriteDavFile(path);
    case W::Expanded:
        return document.SaveExpFile(path);
    case W::Tajima:
        return document.WriteDstFile(path);
    case W::BarudanFdr:
        return document.WriteFdrFile(path);
    case W::BarudanFmc:
        return document.WriteFmcFile(path);
    case W::Zsk:
        return document.WriteZskFile(path);
    case W::HomeFormat:
        // Many codes share this writer, so the extension is what tells it which format to write.
        return document.WriteGnFile(path, std::string(format.extension));
    case W::Native: {
        // The scope lasts until the return expression has been evaluated, so the whole write sees
        // the older version.
        DownLevelScope scope(document, DownLevelVersionFor(format.code));
        return document.ExportDesignFile(path);
    }
    }
    return false;
}

bool ExportConvertedDesign(COru4Doc& document, std::string sourcePath, std::string destinationFolder, int code,
    bool wireframe, CConversionDisplay* batchDialog)
{
    const std::string name = FileNameOf(sourcePath);
    // A source path ending in a slash has no file name and fails here, before the document is
    // touched.
    if (name.empty())
        return false;
    if (batchDialog)
        batchDialog->ShowConverting(name);
    document.PrepareStitchExport();
    const ExportFormat format = FindExportFormat(code);
    // This runs before the replace question, so the conversion has been done even if the user then
    // declines.
    if (wireframe && format.wireframeOption)
        document.ConvertExpandedToWireframe();
    const std::filesystem::path output = ExportOutputPath(sourcePath, destinationFolder, format.extension);
    // Must be read before the write: afterwards a leftover could not be told from a file that was
    // there already.
    const bool existed = FileExists(output);
    const bool declined = existed && !UserAgreesToReplace(output);
    // Declining gives true for FDR, FMC and ZSK and false for the other formats; nothing is
    // written either way.
    if (declined)
        return format.declinedCountsAsWritten;
    const bool written = WriteExportFormat(document, format, output);
    if (!written && !existed)
        RemoveLeftOver(output);
    return written;
}

bool ExportStyledDesign(COru4Doc& document, std::string sourcePath, std::string destinationFolder, int code,
    CConversionDisplay* styleDialog)
{
    const std::string name = FileNameOf(sourcePath);
    if (name.empty())
        return false;
    if (styleDialog)
        styleDialog->ShowConverting(name);
    document.PrepareStitchExport();
    const std::filesystem::path folder = destinationFolder;
    // The folder must exist before the write, and failing to create it ends the export.
    // ExportConvertedDesign has no such step.
    if (!FileExists(folder)) {
        std::error_code error;
        std::filesystem::create_directories(folder, error);
        if (error)
            return false;
    }
    const ExportFormat format = StyledFormat(code);
    const std::filesystem::path output = ExportOutputPath(sourcePath, destinationFolder, format.extension);
    // No question is asked here; the flag only decides whether a failed write is cleaned up.
    const bool existed = FileExists(output);
    if (WriteExportFormat(document, format, output))
        return true;
    if (!existed)
        RemoveLeftOver(output);
    return false;
}

} // namespace corvantia
