#pragma once

#include "colors/NeedlePattern.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace corvantia {

/// The companion files that a schiffli machine file keeps beside it under its own base name: the needle-pattern
/// file ".npf", which tells the machine which positions of the needle bar carry each thread colour, and the
/// comment file ".cmn", whose lines hold the texts of the design's comments.
namespace schiffli {

/// The zero bytes that open a needle-pattern file, and the size of each pattern record after them.
inline constexpr std::size_t kNeedleFileHeaderSize = 128;
inline constexpr std::size_t kNeedleRecordSize = 128;
/// A record holds a two-byte position count and one bit for each of at most this many positions.
inline constexpr int kMaxNeedlePositions = 1008;

/// The comment file has exactly this many lines; comment number n of a design sits on line n + kCommentLineOffset.
inline constexpr int kCommentLineCount = 256;
inline constexpr int kCommentLineOffset = 30;
inline constexpr std::size_t kMaxCommentText = 68;

/// The bytes of a needle-pattern file for the palette's patterns in palette order; an entry without a pattern
/// (null) gets an empty record when a later entry has one, and none otherwise. Positions beyond the record's
/// bitmap are left out.
std::vector<std::uint8_t> EncodeNeedlePatterns(const std::vector<const CNeedlePattern*>& palettePatterns);

/// One pattern read from a needle-pattern file, for the palette entry of its record's place in the file.
struct DecodedNeedlePattern {
    int paletteIndex = 0;
    CNeedlePattern pattern;
};

/// The patterns of a needle-pattern file: each record of non-zero length gives its palette entry a pattern of
/// that length, needle 1 at every set bit. A file cut short keeps the records that are whole.
std::vector<DecodedNeedlePattern> DecodeNeedlePatterns(const std::vector<std::uint8_t>& bytes);

/// The 256 lines of a comment file before any comment of the design is put in: the file's character set, the
/// names of the machine's own comments, the lines kept by the machine maker and "Empty" for the rest.
std::vector<std::string> DefaultCommentLines();

/// Puts the text of comment number n on its line as the file keeps it: in the file's character set, Latin-1, where
/// "?" stands for a character it lacks, cut to 68 characters and with its line breaks as spaces. False, with the
/// lines unchanged, when that line lies outside the file.
bool SetCommentText(std::vector<std::string>& lines, int number, const std::string& text);

/// The comment-file line that the record of comment number n names: the record keeps n + 30 in one byte, so the
/// numbers that the machine's own lines 1 to 30 are read as (the line less 30, kept as a byte) name those lines
/// again. 0 for the number whose line no record can name.
constexpr int CommentLine(std::uint8_t number)
{
    return static_cast<std::uint8_t>(number + kCommentLineOffset);
}

/// The companion path of a machine file: its path before the last "." with the given extension.
std::filesystem::path CompanionPath(const std::filesystem::path& machineFile, const char* extension);

/// The companion of a machine file as a reader finds it: the companion path, or when nothing bears that name, a file
/// beside the machine file whose name differs from it only in case, as machine disks write names in capitals.
std::filesystem::path FindCompanion(const std::filesystem::path& machineFile, const char* extension);

/// Writes a file whole through a temporary beside it, so that a failure leaves an older file as it was. False
/// when the file cannot be written.
bool WriteWholeFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes);
/// The comment lines as the file holds them, each ended by "\r\n".
std::vector<std::uint8_t> CommentFileBytes(const std::vector<std::string>& lines);

/// The lines of a comment file, read as Latin-1, without their line ends; at most the file's 256 lines are kept.
/// Nothing when the file cannot be read.
std::optional<std::vector<std::string>> ReadCommentLines(const std::filesystem::path& commentFile);
/// Line n (from 1) of a comment file, read as Latin-1, without its line end; nothing when the file or the line is
/// missing.
std::optional<std::string> ReadCommentLine(const std::filesystem::path& commentFile, int line);

/// Whether a machine file name suits the machine: the part before its last "." has at most 8 characters.
bool IsValidName(const std::string& name);

} // namespace schiffli
} // namespace corvantia
