#pragma once

#include "interpreter/interface/IntRect.h"

#include <cstdint>
#include <string>
#include <vector>

namespace corvantia {
class Picture;
}

namespace corvantia::interpreter {

class OIDragInput;

/// The settings of tracing a picture, in design units unless said otherwise. The defaults of the three fields the
/// options dialog derives from its filter level are those of the default level 50.
struct OITraceParams {
    int nMaxColumnWidth = 80;
    double dWidthVariation = 30.0;
    double dOverlap = 5.0;
    int nMinWidth = 60;
    int nRemovalArea = 100;
    int nMinArea = 1600;
    int nFilterQuotient = 2;
    int bBezier = 0;
};

/// What a picture is and how it is reduced.
struct OIImageParams {
    /// The colour setting that has not been chosen yet.
    static constexpr int kUnsetColors = -10000;

    std::string path;
    IntRect rect;
    int nVectorMode = -1;
    /// Above 0: the exact number of colours; 0 or less: minus the sensitivity of the automatic reduction.
    int nColors = kUnsetColors;
    int nFilterLevel = 50;
    int bLaunchEditor = 0;
    int bIncludeBackground = 0;
    int bVectorOutput = 1;
    /// The picture given as pixels instead of a file; borrowed.
    const Picture* bitmap = nullptr;
};

/// The callbacks through which the interpreter draws into the caller's view. `point` is a `CPoint2D` in device
/// units: code 0 starts a polyline, 4 continues it; for the hit query -100 it is two consecutive points (marker,
/// then test point) and a non-zero answer means a hit.
using OIDrawCallback = int (*)(int code, void* point, void* userData);
/// Turns a design point (0.1 mm) into device coordinates in place.
using OITransformCallback = void (*)(double& x, double& y, void* userData);

/// How the analysis is drawn for one call.
struct OIDrawParams {
    double dScale = 3.5277777777777777;
    int nPercentage = 100;
    int nXOffset = 0;
    int nYOffset = 0;
    int bJunctions = 0;
    /// 0: outline, junctions and columns; 2: outline and junctions; any other: outline and columns.
    int nDrawMode = 0;
    OIDrawCallback draw = nullptr;
    OITransformCallback transform = nullptr;
    void* userData = nullptr;
    /// Where the drags that start in a hit test take their events from; without it no drag starts.
    OIDragInput* input = nullptr;
};

/// How a font places a text's characters: the text, for each character the glyph it begins and its advance and
/// caret position (in points of the font's size), and the glyphs in the order they are drawn.
struct OIPlacementResult {
    std::u16string outString;
    std::vector<unsigned> order;
    std::vector<int> dx;
    std::vector<int> caretPos;
    std::vector<std::uint16_t> glyphs;
    int nGlyphs = 0;
    int nMaxFit = 0;
};

/// What a font can do to a text's placement, as the answer of a placement query gives it.
namespace OIPlacementInfo {
inline constexpr int kReorder = 0x0002;
inline constexpr int kKerning = 0x0008;
inline constexpr int kGlyphShape = 0x0010;
inline constexpr int kLigate = 0x0020;
} // namespace OIPlacementInfo

/// A letter's settings, filled by the caller.
struct OITrueTypeParams {
    int bBold = 0;
    int bItalic = 0;
    double dJoinLimit = 0.0;
    int bSingleOutline = 0;
    int nJunctionOption = 0;
    /// When set, the letter's placement in this text is computed instead of a glyph.
    const std::u16string* pPlacementText = nullptr;
    /// When set, receives the placement of the placement text, or of the letter's character.
    OIPlacementResult* pPlacementResult = nullptr;
};

/// The options a complex satin's border is evaluated under, in design units and radians: the corner values of the
/// calling object, then the eight values of the basic evaluation that the argument form of the start takes.
struct OIEvalOptions {
    double m_dMiterOverlap = 0.0;
    double m_dCapOverlap = 0.0;
    double m_dMaxCapStitchLength = 0.0;
    double m_dMiterAngle = 0.0;
    double m_dCapAngle = 0.0;
    int m_nMultiOutline = 0;
    double m_dEntryX = 0.0;
    double m_dEntryY = 0.0;
    double m_dExitX = 0.0;
    double m_dExitY = 0.0;
    IntRect m_rectBounds;
    int m_nBorderKind = 0;
    int m_nOption = 0;

    OIEvalOptions() = default;
    OIEvalOptions(int multiOutline, double entryX, double entryY, double exitX, double exitY, IntRect bounds,
        int borderKind, int option, double miterAngle, double capAngle, double miterOverlap, double capOverlap,
        double maxCapStitchLength)
    {
        Set(multiOutline, entryX, entryY, exitX, exitY, bounds, borderKind, option, miterAngle, capAngle, miterOverlap,
            capOverlap, maxCapStitchLength);
    }

    /// Stores every value as it is; the basic evaluation's values come first, then the angles, then the lengths.
    void Set(int multiOutline, double entryX, double entryY, double exitX, double exitY, IntRect bounds, int borderKind,
        int option, double miterAngle, double capAngle, double miterOverlap, double capOverlap,
        double maxCapStitchLength)
    {
        m_nMultiOutline = multiOutline;
        m_dEntryX = entryX;
        m_dEntryY = entryY;
        m_dExitX = exitX;
        m_dExitY = exitY;
        m_rectBounds = bounds;
        m_nBorderKind = borderKind;
        m_nOption = option;
        m_dMiterAngle = miterAngle;
        m_dCapAngle = capAngle;
        m_dMiterOverlap = miterOverlap;
        m_dCapOverlap = capOverlap;
        m_dMaxCapStitchLength = maxCapStitchLength;
    }
};

} // namespace corvantia::interpreter
