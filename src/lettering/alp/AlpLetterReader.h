#pragma once

#include "lettering/alp/AlpAlphabetMap.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace corvantia {

/// A condensed stitch record: a point (0x80 + point type, then X and Y as 16-bit values, high byte first) or a
/// function (0x87, function number, parameter, two data bytes).
using DavRecord = std::array<std::uint8_t, 5>;

namespace alp {
inline constexpr std::uint8_t FunctionByte = 0x87;
inline constexpr std::uint8_t PointByte = 0x80;
inline constexpr std::uint8_t NeedleUpFunction = 9;
inline constexpr std::uint8_t NormalStitchFunction = 10;
inline constexpr std::uint8_t ScaleFunction = 26;
inline constexpr DavRecord NeedleUp = {FunctionByte, NeedleUpFunction, 0, 0, 0};
inline constexpr DavRecord NormalStitch = {FunctionByte, NormalStitchFunction, 0, 0, 0};
/// The size of a letter unit, in the alphabet's own measure; half of it in a half-scale alphabet.
inline constexpr double FullBaseScale = 3048.0;
} // namespace alp

/// Reads the letters of one ALP alphabet, found by name through the ALP alphabet map, as condensed records with
/// absolute coordinates in alphabet units. A letter comes out as Needle Up and its first point, then, when it has
/// more, Normal Stitch and its other points and functions in file order.
class CAlpLetterReader {
public:
    CAlpLetterReader() = default;

    /// Makes the named alphabet current; an unknown name falls back to the fallback alphabet, and the name then
    /// holds the one used. False when neither is known. Puts the scale marker in front of the next letter.
    bool Open(std::string& name);
    /// Appends one letter's records, from the letter set asked for when the alphabet has companion sets; false,
    /// appending nothing, when the alphabet has no such letter. Case type and kind choose the stored code of a
    /// letter in an alphabet of folded case.
    bool ReadLetter(int code, int set, int caseType, int caseKind);
    /// The first point of the record list; (0, 0) when it holds none.
    std::pair<double, double> GetFirstPoint() const;

    /// The records read so far; the owner takes them and empties the list.
    std::vector<DavRecord>& Records() { return m_records; }
    /// The size of a letter unit: 3048, or half of it for a half-scale alphabet.
    double GetBaseScale() const { return m_baseScale; }
    const std::string& GetPath() const { return m_path; }
    const std::string& GetAlphabetName() const { return m_alphabetName; }

    /// Reads from the main file (set 0) or a companion file (1 ".CEN", 2 ".TOP", 3 ".BOT") of the alphabet.
    void SelectLetterFile(int set);
    /// Finds a letter in the letter table and prepares its records; false when absent or empty.
    bool FindLetter(int code, int set, bool companionSets);

private:
    enum class Item { none, point, function };
    Item NextItem();
    void AppendPoint();

    AlpBytes m_bytes;
    std::string m_path;
    std::string m_alphabetName;
    std::vector<DavRecord> m_records;
    DavRecord m_function{};
    int m_recordsLeft = 0;
    std::size_t m_readOffset = 0;
    double m_x = 0, m_y = 0;
    std::uint8_t m_type = 0;
    double m_outX = 0, m_outY = 0;
    double m_scaleX = 1, m_scaleY = 1;
    double m_baseScale = alp::FullBaseScale;
    int m_entryCount = 0;
    int m_firstCode = 0;
    std::uint8_t m_flags1 = 0;
    std::uint8_t m_flags2 = 0;
    bool m_companionSets = false;
    bool m_foldedCase = false;
    bool m_firstPointPending = false;
    bool m_pointPending = false;
    bool m_normalStitchPending = false;
    int m_companionSet = -1;
};

} // namespace corvantia
