#pragma once

#include "geometry/points/Point2D.h"
#include "stitches/expanded/ExpandedPoint.h"
#include "stitches/wireframe/OutputNode.h"

#include <filesystem>
#include <memory>
#include <vector>

namespace corvantia::test {

inline constexpr int kStitch = 0;
inline constexpr int kJump = 4;

using Stitches = std::vector<CExpandedPoint>;

/// A satin column as a machine file holds it: stitches alternating between two straight sides.
Stitches ZigzagColumn(CPoint2D start, double length, double width, double spacing);
/// A tatami fill: horizontal rows laid back and forth, the needle points of each row shifted by a third of the
/// stitch length against the row before, so that they form slanted lines repeating every three rows. A slanted
/// fill shifts whole rows (a parallelogram with rows of equal stitches); otherwise the rows span one rectangle,
/// with a shorter stitch at either end, and neighbouring rows are joined by a stitch across at the row ends.
Stitches RowFill(CPoint2D start, double width, int rows, double rowDistance, double stitchLength, bool slanted);
/// A walk of equal stitches along the polyline.
Stitches Walk(const std::vector<CPoint2D>& corners, double stitchLength);
/// Appends `part` to `design`, joined by a jump to its first point.
void AppendJoinedByJump(Stitches& design, const Stitches& part);

/// A node list that deletes itself.
struct OutputList {
    explicit OutputList(OIOutputStruct* list) : head(list) { }
    ~OutputList() { FreeOutputList(head); }
    OutputList(const OutputList&) = delete;
    std::vector<const OIOutputStruct*> Nodes() const;
    /// The kinds of the structure header records (x = -1, kinds 1000 to 1012), in order.
    std::vector<int> Headers() const;

    OIOutputStruct* head;
};

/// Draws the outlines of the wireframe's structures (each column side apart) as lines on a white picture.
void RenderWireframe(const OutputList& wireframe, const std::filesystem::path& file, double scale);

/// Rows of a fill whose rows run along x: stretches of stitches that keep their direction along x.
int RowCount(const Stitches& stitches);
int PlainStitchCount(const Stitches& stitches);

} // namespace corvantia::test
