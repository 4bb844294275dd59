#pragma once

namespace corvantia::shellext {

/// The texts of the design pages and the name lists, by their numbers in the string table.
namespace ShellText {
inline constexpr int kAvailableNames = 36097;
inline constexpr int kAdd = 36098;
inline constexpr int kClear = 36099;
inline constexpr int kPaste = 36100;
inline constexpr int kImport = 36101;
inline constexpr int kSelectedNames = 36102;
inline constexpr int kFirst = 36103;
inline constexpr int kLast = 36104;
inline constexpr int kBoth = 36105;
inline constexpr int kCopyToClipboard = 36106;
inline constexpr int kOutputOptions = 36107;
/// The first five output options; the last three follow from kMoreOutputOptions.
inline constexpr int kFirstOutputOption = 36108;
inline constexpr int kMoreOutputOptions = 36403;
inline constexpr int kDesignStatus = 36113;
/// The captions of the status page, 36115 to 36131, each shown in the control 35988 below its number.
inline constexpr int kFirstStatusCaption = 36115;
inline constexpr int kLastStatusCaption = 36131;
inline constexpr int kStatusCaptionControlOffset = 35988;
inline constexpr int kInches = 36129;
inline constexpr int kCentimetres = 36132;
inline constexpr int kGroupNames = 36133;
inline constexpr int kImportFilter = 36134;
inline constexpr int kWriteFailedTitle = 36135;
inline constexpr int kWriteFailed = 36136;
} // namespace ShellText

/// Adds these texts to the built-in texts once.
void RegisterShellTexts();

} // namespace corvantia::shellext
