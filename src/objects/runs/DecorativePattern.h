#pragma once

#include "objects/runs/DecorativeObjects.h"
#include "styles/DecorativeParams.h"

#include <string>

namespace corvantia {

/// The design objects of a decorative record's list; elements that are not design objects are left out.
PatternView OutlinesOf(const CDecorativeParams::PatternObjects& objects);
/// Copies of the design objects of a decorative record's list.
PatternObjectList CopiesOf(const CDecorativeParams::PatternObjects& objects);
/// Replaces a decorative record's list by the objects, which it takes over.
void InstallObjects(CDecorativeParams::PatternObjects& list, PatternObjectList objects);

/// How an object lays out and has measured the pattern whose copies its decorative record holds: the layout
/// of the copies along the path and the pattern's measures. The record keeps the objects, the name of their
/// pattern, the scales applied to them and whether they were laid out.
class CDecorativePattern {
public:
    /// Sequin patterns are drawn for a sequin of this size; the shape's own size scales them.
    static constexpr double kReferenceSequinSize = 50.0;
    /// A change of the requested width factor smaller than this does not rescale the pattern.
    static constexpr double kScaleTolerance = 0.005;

    CDecorativePattern() = default;
    CDecorativePattern(const CDecorativePattern&) = delete;
    CDecorativePattern& operator=(const CDecorativePattern&) = delete;

    /// Installs copies of the pattern's objects in the record and measures them: the objects are stitched,
    /// moved so that their first plain stitch lies at the origin, and the pattern's width (its length along the
    /// path) and height are taken from their extent, beside the record's sequin shape. The record's layout is
    /// no longer current. Answers the height, 0 for an empty pattern.
    double CalcDecorativeSpacing(CDecorativeParams& record, const PatternObjectList& source);
    /// Measures the record's objects once more, as they now stand.
    void MeasureAgain(CDecorativeParams& record);
    /// Scales the record's objects, those of its reversed rows too, to the requested factors when they differ
    /// from those applied so far.
    static void ScaleTo(CDecorativeParams& record, double widthFactor, double heightFactor);
    /// Whether the requested factors ask for the pattern to be scaled from those applied so far.
    static bool AsksForScaling(const CDecorativeParams& record, double widthFactor, double heightFactor);

    DecorationLayout layout;
    /// The pattern's height as measured, before any scaling ("DecOriginalVerSpace").
    double patternHeight = 50.0;
    /// The pattern's width as measured, before any scaling ("DecOriginalHorSpace").
    double originalWidth = 50.0;
    /// The pattern name last asked for that the library does not hold; the installed objects stand in for it.
    std::string missingName;
    /// Set once a fill's row spacing was taken from the pattern; later patterns keep that spacing.
    int fillSpacingSet = 0;
    /// The pattern for which a fill's frame was read with the fill, laid out, scaled and turned; empty when the
    /// frame was not read. Installing that pattern keeps the frame and brings only the objects to their size.
    std::string storedFrameName;
};

} // namespace corvantia
