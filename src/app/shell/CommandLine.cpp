/*
 * Sorts the start arguments into a shell command, a file name, a printer name and a few flags.
 * Parse strips the switch prefix and hands the arguments to ParseParam one by one; each call
 * builds on what the earlier ones stored, so their order matters. IsBatchRun reads the result
 * afterwards.
 */
#include "app/shell/CommandLine.h"

#include <algorithm>
#include <cctype>

namespace corvantia {

namespace {

constexpr const char* kBatchSwitch = "DavToZiv";

bool EqualIgnoringCase(const std::string& a, const std::string& b)
{
    // The sizes are compared first because std::equal reads as many characters from b as a has.
    // The casts keep negative char values away from std::tolower, for which they are undefined.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

} // namespace

void COru4CommandLineInfo::Parse(std::span<const std::string> arguments)
{
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // Paths start with "/" here, so only "-" and "--" mark a switch.
        const bool flag = argument.size() > 1 && argument[0] == '-';
        // "-p" and "--p" both become "p". A lone "-" is no switch and is passed on as a plain
        // argument.
        const std::size_t prefix = argument.rfind("--", 0) == 0 ? 2 : 1;
        ParseParam(flag ? argument.substr(prefix) : argument, flag, i + 1 == arguments.size());
    }
}

void COru4CommandLineInfo::ParseParam(const std::string& parameter, bool flag, bool last)
{
    if (flag) {
        if (EqualIgnoringCase(parameter, kBatchSwitch))
            m_bBatch = true;
        else if (EqualIgnoringCase(parameter, "p"))
            m_nShellCommand = ShellCommand::Print;
        else if (EqualIgnoringCase(parameter, "pt")) {
            m_nShellCommand = ShellCommand::PrintTo;
            m_bExpectPrinter = true;
        } else if (EqualIgnoringCase(parameter, "Embedding") || EqualIgnoringCase(parameter, "Automation")) {
            (EqualIgnoringCase(parameter, "Embedding") ? m_bRunEmbedded : m_bRunAutomated) = true;
            m_bShowSplash = false;
            m_nShellCommand = ShellCommand::Nothing;
        } else if (EqualIgnoringCase(parameter, "Register") || EqualIgnoringCase(parameter, "Regserver"))
            m_nShellCommand = ShellCommand::Register;
        else if (EqualIgnoringCase(parameter, "Unregister") || EqualIgnoringCase(parameter, "Unregserver"))
            m_nShellCommand = ShellCommand::Unregister;
        // Unknown switches end here without any effect.
        return;
    }
    // After "-pt", the first plain argument fills the file name and the second the printer: "-pt
    // a.ziv Lab" prints a.ziv to Lab. Further plain arguments are ignored.
    if (m_bExpectPrinter && !m_strFileName.empty() && m_strPrinterName.empty()) {
        m_strPrinterName = parameter;
        return;
    }
    if (m_strFileName.empty()) {
        m_strFileName = parameter;
        // Only the default command turns into Open, so "-p a.ziv" stays Print; "a.ziv -p" ends as
        // Print too, because the switch then overwrites Open.
        if (m_nShellCommand == ShellCommand::NewDocument)
            m_nShellCommand = ShellCommand::Open;
    }
    (void)last;
}

bool IsBatchRun(const COru4CommandLineInfo& commandLine, const std::string& executableName)
{
    return commandLine.m_bBatch || EqualIgnoringCase(executableName, kBatchExecutableName);
}

} // namespace corvantia
