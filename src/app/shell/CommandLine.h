#pragma once

#include <span>
#include <string>

namespace corvantia {

/// What the program was asked to do when it started.
enum class ShellCommand { NewDocument, Open, Print, PrintTo, Register, Unregister, Nothing };

/// The program's command line: the usual switches of a document program, a design file to open, and the switch
/// of batch conversion.
class COru4CommandLineInfo {
public:
    /// Parses the arguments after the program's name. A switch starts with "-" or "--".
    void Parse(std::span<const std::string> arguments);

    /// One argument, as Parse hands it over; flag when it was given with a switch prefix (which is removed).
    void ParseParam(const std::string& parameter, bool flag, bool last);

    bool m_bBatch = false;
    bool m_bShowSplash = true;
    bool m_bRunEmbedded = false;
    bool m_bRunAutomated = false;
    ShellCommand m_nShellCommand = ShellCommand::NewDocument;
    std::string m_strFileName;
    std::string m_strPrinterName;

private:
    bool m_bExpectPrinter = false;
};

/// The name of the batch converter's executable, which selects batch conversion like the switch.
inline constexpr const char* kBatchExecutableName = "DavToZivBatch";

/// Whether the program runs as the batch converter: the switch was given, or the executable is so named.
bool IsBatchRun(const COru4CommandLineInfo& commandLine, const std::string& executableName);

} // namespace corvantia
