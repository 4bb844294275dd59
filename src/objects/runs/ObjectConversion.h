#pragma once

#include "geometry/points/Point2D.h"

#include <memory>
#include <vector>

namespace corvantia {

class CColorInfo;
class COutlines;
class CPrjDefaults;
class DigitizePoint;

/// Target codes of `ConvertOutlineObject`: the object type codes of the kinds that it builds.
namespace ConversionTarget {
inline constexpr int kWalk = 0x10000001;
inline constexpr int kComplexFill = 0x10000002;
inline constexpr int kSingleLine = 0x10000008;
inline constexpr int kOutlineGroup = 0x10000010;
inline constexpr int kManual = 0x10000020;
inline constexpr int kFillOutline = 0x10001000;
inline constexpr int kApplique = 0x10002000;
inline constexpr int kVectorFill = 0x11000001;
/// Every code that names no other target builds a vector line.
inline constexpr int kVectorLine = 0x11000002;
} // namespace ConversionTarget

/// How the conversion builds and finishes the objects of one target kind. The object families register the
/// kinds they provide; a target that nobody registered is not available.
struct ConversionKind {
    /// A new object of the kind, from the defaults (may be null), with the source's winding flag.
    std::unique_ptr<COutlines> (*create)(const CPrjDefaults* defaults, int winding) = nullptr;
    /// Fill-like kinds start every part with a part start (kind 30) and need three points a part.
    bool fillLike = false;
    /// Closes the current part of the new object; null when the kind has no parts to close.
    void (*closePart)(COutlines& object, int closeMode, const CPrjDefaults* defaults) = nullptr;
    /// Whatever the kind needs once its points are in (special points, width points); may be null.
    void (*finish)(COutlines& object, COutlines& source, const CPrjDefaults* defaults, double singleLineWidth)
        = nullptr;
    /// Appends a copy of a point, with copies of its handles, where the kind keeps its points; null for the
    /// main point list.
    void (*append)(COutlines& object, const CPoint2D& at, short kind, const DigitizePoint* in, const DigitizePoint* out)
        = nullptr;
    /// Gives the object that replaced a new one in its legacy conversion what it must keep of the source;
    /// may be null.
    void (*adoptReplacement)(COutlines& replacement, int winding) = nullptr;
};

/// What the conversion reads of a source kind beyond its main point list. Kinds without an entry have
/// winding 1 (columns 0) and no outline list.
struct ConversionSource {
    /// The winding flag of the source.
    int (*winding)(COutlines& source) = nullptr;
    /// The outlines of the source, one object per part, whose main point lists are the parts.
    std::vector<COutlines*> (*outlines)(COutlines& source) = nullptr;
    /// The single-line width a vector or single-line source gives; null for the common rule.
    double (*singleLineWidth)(COutlines& source, const CPrjDefaults* defaults) = nullptr;
    /// The colour that runs and single lines made of the source take in place of its thread colour; null
    /// (the hook or its answer) for the thread colour.
    const CColorInfo* (*lineColour)(COutlines& source) = nullptr;
};

void RegisterConversionKind(int targetCode, const ConversionKind& kind);
void RegisterConversionSource(int objectType, const ConversionSource& source);
/// Whether `ConvertOutlineObject` can build objects for the target: its commands stay hidden otherwise.
bool IsConversionTargetAvailable(int targetCode);

/// Builds objects of the target kind from the digitised points of the source and appends them to `result`,
/// one per part when `split` is set, else one from the first part. The source is not changed. Answers 1 when
/// every part was converted, 0 when it stopped at a part too small for a fill-like target or when the target
/// is not available (nothing is appended then).
int ConvertOutlineObject(COutlines& source, const CPrjDefaults* defaults, int targetCode,
    std::vector<std::unique_ptr<COutlines>>& result, int closeMode, int split);

/// Registers the run and manual-stitch targets, and the outline group as a target and a source. Called with
/// the run classes.
void RegisterRunConversions();
void RegisterFillConversions();
void RegisterSinglelineConversions();

} // namespace corvantia
