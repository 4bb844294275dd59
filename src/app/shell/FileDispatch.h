#pragma once

#include <string>
#include <string_view>

namespace corvantia {

/// What opening a file does, decided by its extension.
enum class OpenAction {
    NativeProject,
    EncipheredProject,
    CondensedStitches,
    ExpandedStitches,
    OefDesign,
    Artwork,
    HomeFormat,
    Tajima,
    Fdr,
    Fmc,
    Zsk,
    ShcPattern,
    Unknown,
};

/// The parts of a path that opening looks at.
struct OpenFileName {
    std::string path; ///< without trailing white space
    std::string fileName; ///< after the last folder separator
    std::string extension; ///< after the last dot of the file name; empty when the dot is its first character
};

/// Trims trailing white space and splits off the file name and its extension.
OpenFileName SplitOpenFileName(std::string_view path);

/// Whether an extension (without dot, any case) names a home sewing-machine format or "pec".
bool IsHomeFormatExtension(std::string_view extension);

/// The action for an extension, compared without regard to case in the order of the dispatch table.
OpenAction OpenActionFor(std::string_view extension);

/// Whether the reader of an action leaves the document in edit mode only after it succeeded.
bool EditModeOnlyAfterSuccess(OpenAction action);

/// Whether a file begins with the signature of a compound file, as enciphered projects do.
bool IsCompoundFile(const std::string& path);

} // namespace corvantia
