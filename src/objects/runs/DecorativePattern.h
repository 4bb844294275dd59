#pragma once

#include "objects/runs/DecorativeObjects.h"

#include <string>

namespace corvantia {

/// The decorative pattern of an object: private copies of the pattern's objects (and of a sequin shape's
/// outlines), how the copies are laid along the path, and the pattern's measures.
class CDecorativePattern {
public:
    /// Sequin patterns are drawn for a sequin of this size; the shape's own size scales them.
    static constexpr double kReferenceSequinSize = 50.0;
    /// A change of the requested width factor smaller than this does not rescale the pattern.
    static constexpr double kScaleTolerance = 0.005;

    CDecorativePattern() = default;
    CDecorativePattern(const CDecorativePattern&) = delete;
    CDecorativePattern& operator=(const CDecorativePattern&) = delete;

    /// Installs copies of the pattern's objects and measures them: the objects are stitched, moved so that
    /// their first plain stitch lies at the origin, and the pattern's width (its length along the path) and
    /// height are taken from their extent. Answers the height, 0 for an empty pattern.
    double CalcDecorativeSpacing(const PatternObjectList& source);
    /// Measures the installed objects once more, as they now stand.
    void MeasureAgain();
    /// Scales the pattern's objects to the requested factors when they differ from those applied so far.
    void ScaleTo(double widthFactor, double heightFactor);

    PatternObjectList objects;
    /// The pattern's objects for the rows sewn the other way ("ReverseDecOutlines"); empty for most patterns.
    PatternObjectList reversedObjects;
    PatternObjectList sequinShape;
    DecorationLayout layout;
    /// The pattern's height as measured, before any scaling ("DecOriginalVerSpace").
    double patternHeight = 50.0;
    /// The pattern's width as measured, before any scaling ("DecOriginalHorSpace").
    double originalWidth = 50.0;
    double appliedScaleX = 1.0;
    double appliedScaleY = 1.0;
    /// The library name of the installed pattern; empty while it came from elsewhere.
    std::string loadedName;
    /// The pattern name last asked for that the library does not hold; the installed objects stand in for it.
    std::string missingName;
    /// Set while the installed objects are the pattern that was asked for.
    int patternCurrent = 1;
    /// Set once a fill's row spacing was taken from the pattern; later patterns keep that spacing.
    int fillSpacingSet = 0;
    /// The pattern for which a fill's frame was read with the fill, laid out, scaled and turned; empty when the
    /// frame was not read. Installing that pattern keeps the frame and brings only the objects to their size.
    std::string storedFrameName;
};

} // namespace corvantia
