#pragma once

#include "lettering/alp/AlpLetterReader.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

namespace corvantia {

/// One letter of an oldest-form letter file while its ties are removed: its raw 4-byte point records, the same
/// as condensed 5-byte records with absolute positions, and a working copy from which tie stitches are deleted.
class CAlpLetter {
public:
    using PointRecord = std::array<std::uint8_t, 4>;
    /// Tie stitches lie closer together than this, in the letter file's units divided by six.
    static constexpr double kTieThreshold = 35.0;

    int code = 0;
    std::int16_t endX = 0;
    std::int16_t endY = 0;
    std::vector<PointRecord> points;
    std::vector<DavRecord> condensed;
    std::vector<DavRecord> work;

    /// The condensed records of the point records, in order.
    void BuildCondensed();
    /// The condensed record of one point record; false when it gives none (an offset, or a record the condensed
    /// form has no code for, which is reported).
    bool ConvertPoint(const PointRecord& point, DavRecord& out);
    /// Deletes from the working copy the stitches that tie in at the start and after a needle-up function, and
    /// those that tie off at the end and before a function that lifts the needle.
    void RemoveTies(double threshold = kTieThreshold);
    /// The point records again from the working copy, positions scaled for the height; the last position becomes
    /// the end point.
    void Rebuild(int height);
    /// The distance of two working records' positions, divided by six.
    double Distance(std::size_t a, std::size_t b) const;

private:
    void MarkTieIn(std::size_t from);
    void MarkTieOff(std::size_t from);
    double m_threshold = kTieThreshold;
    int m_x = 0;
    int m_y = 0;
    int m_pendingX = 0;
    int m_pendingY = 0;
    bool m_pending = false;
};

/// An oldest-form letter file (".ALP", ".TOP", ".CEN"): its 92-byte header and its letters, read, freed of ties
/// and written back with 6-byte index entries.
class CAlphabetFile {
public:
    static constexpr std::size_t kHeaderBytes = 92;
    /// The reference height of the run: 2.0 × 6 × 254.
    static constexpr int kReferenceHeight = 3048;

    bool Read(const std::filesystem::path& path);
    /// Reads from bytes already in memory.
    bool Read(std::span<const std::uint8_t> bytes);
    /// Marks the header for the rewrite: no extra letter bytes, 6-byte index entries, ties removed.
    void MarkProcessed();
    void ProcessLetters();
    /// The file as it is written.
    std::vector<std::uint8_t> Bytes() const;
    bool Write(const std::filesystem::path& path) const;

    std::array<std::uint8_t, kHeaderBytes>& Header() { return m_header; }
    std::vector<CAlpLetter>& Letters() { return m_letters; }
    /// Whether the header says the ties were removed already.
    bool IsProcessed() const;

private:
    std::array<std::uint8_t, kHeaderBytes> m_header{};
    std::vector<CAlpLetter> m_letters;
};

/// Whether a file is a letter file of the oldest form by its extension ("ALP", "TOP", "CEN", any case).
bool IsOldestLetterFile(const std::filesystem::path& path);

/// The folder inside an alphabet folder that keeps the letter files as they were before their ties went.
std::filesystem::path AlphabetBackupFolder(const std::filesystem::path& alphabetFolder);
/// The letter files of the folder whose ties have not been removed yet, by name.
std::vector<std::filesystem::path> FilesWithTies(const std::filesystem::path& alphabetFolder);
/// Backs the file up once into the backup folder, then rewrites it without its ties; false when it could not be
/// read or holds no letter.
bool RemoveTiesFromFile(const std::filesystem::path& file);
/// The backed-up letter files, by name.
std::vector<std::filesystem::path> BackedUpFiles(const std::filesystem::path& alphabetFolder);
/// Copies one backed-up file back over the alphabet folder's file of that name; false when it could not.
bool RestoreBackedUpFile(const std::filesystem::path& backup, const std::filesystem::path& alphabetFolder);

} // namespace corvantia
