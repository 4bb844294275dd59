#pragma once

// Every machine format the program writes, as one table: how a design is written in it and read back the way the
// program imports it, and what the format makes of the functions it cannot carry.

#include "colors/ColorInfo.h"
#include "formats/save/BaseSave.h"
#include "objects/DesignFixtures.h"
#include "stitches/expanded/ExpandedPoint.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace corvantia::testing {

using Bytes = std::vector<std::uint8_t>;
using Points = std::vector<CExpandedPoint>;

/// Gives the object a colour of the design's colour sequence, as the document does before output.
template <class Object> std::unique_ptr<Object> InColour(std::unique_ptr<Object> object, std::int32_t rgb, int index)
{
    const CColorInfo colour = Colour(rgb);
    object->SetColorInfo(&colour, 0);
    object->GetColorInfo(0)->m_nColorIndex = index;
    return object;
}

/// The way back to the origin has a test of its own; here every format ends where the design ends.
CSaveParams NoWayBack();

/// The ".exp" bytes read back as points; a fault fails the test.
Points FromExp(const Bytes& bytes);
/// The condensed records read back as points: stitch records as stitches, function records by their negated number.
Points FromDav(const Bytes& bytes);
/// The JEF image that the conversion makes of the ".exp" bytes, its colours left unnumbered; empty when the
/// conversion fails.
Bytes JefFromExp(const Bytes& exp);

inline constexpr int kJump = 4;
inline constexpr int kColourChangeRecord = -45;
inline constexpr int kNeedleUpRecord = -9;

/// What a format makes of a sequin drop.
enum class SequinAs { Dropped, Stitch };

struct MachineFormat {
    const char* name;
    /// Writes the design into the folder and reads it back; nothing when the writer refused the design, with
    /// refusal telling what the writer answered (0 when it wrote the design).
    std::function<std::optional<Points>(CDesign& design, const std::filesystem::path& folder, int& refusal)> write;
    bool keepsTrims;
    SequinAs sequin;
    /// The longest move of one record.
    int reach;
    /// How far from the origin a position can lie.
    int positionReach;
    /// Where the format puts the design's origin.
    bool fromLowerLeft = false;
    int colourChangeCode = ExpandedFunction::ColorChange;
    /// How often the end of a run of jumps comes back as a stitch record.
    int jumpEnds = 0;
};

/// The formats and layouts of machine files, each writing the designs it is given.
std::vector<MachineFormat> MachineFormats();

std::vector<IntPoint> Positions(const Points& points, int function);
int Count(const Points& points, int function);
/// The longest move between two records read back, in either direction.
int LongestMove(const Points& points);
std::string Listing(const Points& points);

/// The needle points that a format sews for the collected stream, in sewing order.
std::vector<IntPoint> ExpectedNeedlePoints(const Points& collected, const MachineFormat& format, IntPoint shift);
/// For each needle point, whether the frame travelled to it with the needle up since the point before.
std::vector<bool> ArrivalsByJump(const Points& points);
/// Empty when the two lists hold the same points; else where and how they first differ.
std::string FirstDifference(const std::vector<IntPoint>& read, const std::vector<IntPoint>& expected);

} // namespace corvantia::testing
