/*
 * Adds the captions and messages of the design pages and name lists to the string table, keyed by
 * number. Code that looks up one of these numbers needs RegisterShellTexts() to have run first.
 */
#include "shellext/ShellTexts.h"

#include "platform/text/StringTable.h"

#include <mutex>

namespace corvantia::shellext {

void RegisterShellTexts()
{
    // Static, so the lambda below can use it without a capture. The numbers must fit the ranges in
    // ShellText: caption 36130 belongs to control 36130 - 35988 = 142, so renumbering it would
    // move the text to another control.
    static constexpr TextEntry kTexts[] = {
        {ShellText::kAvailableNames, "Available Names"},
        {ShellText::kAdd, "Add"},
        {ShellText::kClear, "Clear"},
        {ShellText::kPaste, "Paste"},
        {ShellText::kImport, "Import"},
        {ShellText::kSelectedNames, "Selected Names"},
        {ShellText::kFirst, "First"},
        {ShellText::kLast, "Last"},
        {ShellText::kBoth, "Both"},
        {ShellText::kCopyToClipboard, "Copy to Clipboard"},
        {ShellText::kOutputOptions, "Output Options"},
        {36108, "Design, Name, Design, Name . . ."},
        {36109, "Design, Name, Name . . ."},
        {36110, "Name, Name . . ."},
        {36111, "Design Only"},
        {36112, "File for each Selected Name"},
        {36403, "Step and Repeat"},
        {36404, "Step and Repeat No Names"},
        {36405, "Disable Group Names"},
        {ShellText::kDesignStatus, "Design Status"},
        {36115, "Size"},
        {36116, "pt."},
        {36117, "Point distance from origin"},
        {36118, "Minimum:"},
        {36119, "Maximum:"},
        {36120, "End:"},
        {36121, "Stitches"},
        {36122, "Total:"},
        {36123, "Shortest:"},
        {36124, "Longest:"},
        {36125, "by Color:"},
        {ShellText::kInches, "in."},
        {36130, "Width"},
        {36131, "Height"},
        {ShellText::kCentimetres, "cm"},
        {ShellText::kGroupNames, "Group Names"},
        {ShellText::kImportFilter, "Group Names File\n*.txt\nAll Files\n*.*\n"},
        {ShellText::kWriteFailedTitle, "Is file read-only or disk full?"},
        {ShellText::kWriteFailed, "Failed to write %s"},
    };
    // Concurrent callers wait for the first to finish, so the texts are present when any call
    // returns.
    static std::once_flag once;
    std::call_once(once, [] { AddTexts(kTexts); });
}

} // namespace corvantia::shellext
