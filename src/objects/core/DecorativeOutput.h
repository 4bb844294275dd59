#pragma once

#include "stitches/points/DigitizePoint.h"

#include <memory>
#include <vector>

namespace corvantia {

class COutlines;
class CDecorativeObjects;
class CDecorativeParams;

/// The stitch state of an object while decorations are built from its stitches.
inline constexpr int kBuildingDecorations = 10;
/// The editing-stitches mode of stitches that carry decorations placed or moved by hand.
inline constexpr int kDecorationsPlacedByHand = 2;

/// Object kinds that keep collections of decorations beside their stitches (columns and fills).
class IDecorationStore {
public:
    virtual ~IDecorationStore() = default;
    /// The collections in the order they were made; owned by the object.
    virtual std::vector<std::unique_ptr<CDecorativeObjects>>& Decorations() = 0;
};

/// Generates the object's stitches in its decorative mode; in sequin mode their marked runs become sequins.
/// Of the created objects, manual stitches without points are dropped and the rest regenerated.
void ApplyDecorativeParams(COutlines& object, std::vector<std::unique_ptr<COutlines>>& created);
/// Turns the runs that the object's stitches mark into laid-out decorations, or sequins when the object has a
/// sequin object. Stitches without such marks are kept as they are.
void BuildDecorativeOutput(COutlines& object);
/// A new empty collection kept by the object, whose path gathers points; null for kinds that keep none.
CDecorativeObjects* CreateDecorativeObjects(COutlines& object);
/// Lays decorations along the points with the parameters, writes their stitches into the object's stitches
/// (sequins with the object's sequin object) and keeps the collection.
void BuildDecorativeObjects(
    COutlines& object, const DigitizePtArray& points, const CDecorativeParams& params, double spacing);
/// The decorative record whose pattern objects the object's decorations are made of; null when it has none.
const CDecorativeParams* PatternRecordOf(const COutlines& object);
/// The pattern lists an object lends its decorations: its pattern's objects, none while it sets sequins.
std::vector<std::vector<COutlines*>> HeldPatternLists(const COutlines& object);
/// Appends the object's collections in order; answers how many it keeps.
int GetDecorationList(COutlines& object, std::vector<CDecorativeObjects*>& list);
/// Places the decorations that the user moved by their handles and stitches the object again.
void RecalcDecorations(COutlines& object);

} // namespace corvantia
