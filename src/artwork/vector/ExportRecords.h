#pragma once

#include "geometry/points/Point2D.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace corvantia {

class COutlines;
class DigitizePoint;
class DigitizePointList;

/// What the rebuild and the merge of exported artwork share: the records' identifiers, the marked ends and the
/// side rails of a column's outline.
namespace export_records {

/// Entry and exit points nearer than this to where an object puts its own are left to the object.
inline constexpr double kEndPointTolerance = 1.0;
inline constexpr int kRecalculate = 4;
inline constexpr int kBezierDigitizing = 1;

/// The entry and exit points that the marker paths of one object gave.
struct MarkedEnds {
    std::optional<CPoint2D> entry;
    std::optional<CPoint2D> exit;
};

/// The two side rails of a column outline, as points of the outline in each rail's own order.
struct ColumnRails {
    std::vector<DigitizePoint*> first;
    std::vector<DigitizePoint*> second;
};

/// The export identifier in the first eight characters of a record; none for a record without one.
std::optional<std::uint32_t> IdentifierOf(std::string_view record);
/// The object type that an object's import record names; -1 without a record.
int RecordType(const COutlines& object);
bool IsMarkerType(int type);

/// Moves the point onto the marked position when it lies further from it than the tolerance.
void MoveEndAway(DigitizePoint* point, const std::optional<CPoint2D>& marked);

/// The outline points of an artwork object, one list for each of its contours.
std::vector<std::vector<DigitizePoint*>> ContoursOf(const COutlines& outline);

/// Splits one contour of the closed outline that a two-rail column was exported as into its side rails.
bool SplitOutlineIntoRails(ColumnRails& rails, std::span<DigitizePoint* const> points);

/// Whether the rails can carry a column of that type: at least two points each, and for a point-pair column
/// as many on each.
bool RailsFit(const ColumnRails& rails, int type);

/// Appends copies of rail points to a column's rail, each with the handles that one of the artwork objects
/// keeps for it; a rail that the outline walked backwards gets each point's handles the other way round.
void FillRail(COutlines& column, DigitizePointList& target, const std::vector<DigitizePoint*>& rail,
    std::span<COutlines* const> artwork, bool backwards);

} // namespace export_records
} // namespace corvantia
