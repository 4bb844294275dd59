#pragma once

#include "geometry/points/Point2D.h"

#include <vector>

namespace corvantia {

class CExpandedPoint;

/// The settings of one end's tie that the built-in styles read.
struct TieSettings {
    int style = 0;
    double width = 4.0; ///< tie length in design units
    int numStitches = 0; ///< 0 or less lets the style choose
};

/// The geometry of a column-like object at one end: a polyline along its middle starting at that end,
/// the centre point of the end, the unit direction along the object and the distances to both rails.
struct TieEndGeometry {
    std::vector<CPoint2D> path;
    CPoint2D centre;
    CPoint2D direction;
    double railDistance[2] = {0.0, 0.0};
};

/// Sequin handling of a tie-off, decided before the tie is built.
enum class TieSequinForm {
    None,
    ShortenedEnd, ///< the last stitch was a sequin drop: the tie runs along a shortened last stitch
    TurnedEnd, ///< as ShortenedEnd, with the direction turned by a quarter turn
};

/// Builds the tie-in of the built-in styles 0 to 4 in front of a stitch array. The target is
/// emptied first. Every tie stitch carries attribute 1; copied stitches keep their function code.
void BuildBuiltInTieIn(const std::vector<CExpandedPoint>& stitches, const TieSettings& settings,
    const TieEndGeometry* geometry, std::vector<CExpandedPoint>& target);

/// Builds the tie-off of the built-in styles 0 to 4 behind a stitch array. The target may already
/// hold the one stitch moved over from a sequin end; the built stitches are appended after it.
void BuildBuiltInTieOff(const std::vector<CExpandedPoint>& stitches, const TieSettings& settings,
    const TieEndGeometry* geometry, TieSequinForm sequin, std::vector<CExpandedPoint>& target);

/// Tie attribute carried by every built tie stitch.
inline constexpr int kTieStitchAttribute = 1;

/// Highest built-in tie style; the styles above it up to kLastTieStyle are custom ties.
inline constexpr int kLastBuiltInTieStyle = 4;
inline constexpr int kLastTieStyle = 10;

} // namespace corvantia
