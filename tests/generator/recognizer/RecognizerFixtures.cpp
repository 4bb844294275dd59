/*
 * Builds synthetic stitch designs and reads results back for the recognizer tests. The builders
 * return plain stitches, which AppendJoinedByJump chains into one design; the readers count
 * stitches and rows, or walk an output list through Nodes, on which both Headers and
 * RenderWireframe rest.
 */
#include "generator/recognizer/RecognizerFixtures.h"

#include "platform/graphics/Picture.h"
#include "platform/graphics/PngFile.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <set>

namespace corvantia::test {

Stitches ZigzagColumn(CPoint2D start, double length, double width, double spacing)
{
    Stitches out;
    // The division is cut to a whole number and both ends are included, so length 200 at spacing 4
    // gives 51 points. A length that is not a multiple ends short: 10 at spacing 4 stops at 8.
    const int count = static_cast<int>(length / spacing);
    for (int i = 0; i <= count; ++i) {
        const double y = (i % 2 == 0) ? 0.0 : width;
        out.emplace_back(kStitch, CPoint2D{start.x + i * spacing, start.y + y});
    }
    return out;
}

Stitches RowFill(CPoint2D start, double width, int rows, double rowDistance, double stitchLength, bool slanted)
{
    Stitches out;
    // Only slanted rows use this count. Width 300 with stitches of 40 gives 7.5, rounded to 8, so
    // the real stitch is 37.5. The minimum of 1 prevents a division by zero for narrow fills.
    const int stitches = std::max(1, static_cast<int>(std::lround(width / stitchLength)));
    for (int r = 0; r < rows; ++r) {
        const double y = start.y + r * rowDistance;
        const double shift = r * stitchLength / 3.0;
        std::vector<double> xs;
        if (slanted) {
            for (int k = 0; k <= stitches; ++k)
                xs.push_back(shift + k * width / stitches);
        } else {
            xs.push_back(0.0);
            // Inner points start at least one stitch length in and stop more than a third of one
            // before the far edge, which keeps very short stitches away from the ends. With width
            // 300 and length 40, row 1 runs from 53.3 to 253.3 between its end points 0 and 300.
            for (double x = std::fmod(shift, stitchLength) + stitchLength; x < width - stitchLength / 3.0;
                 x += stitchLength)
                xs.push_back(x);
            xs.push_back(width);
        }
        // Odd rows are reversed so that each row begins on the side where the previous one ended.
        if (r % 2 == 1)
            std::reverse(xs.begin(), xs.end());
        for (double x : xs)
            out.emplace_back(kStitch, CPoint2D{start.x + x, y});
    }
    return out;
}

void RenderWireframe(const OutputList& wireframe, const std::filesystem::path& file, double scale)
{
    // Polylines of outline points, a new one at every header; a column's points alternate between its sides.
    std::vector<std::vector<CPoint2D>> lines;
    bool column = false;
    for (const OIOutputStruct* n : wireframe.Nodes()) {
        // An x of -1 together with a kind in this range marks a header. Column kinds open two
        // lines, one for each side, and the others open one.
        if (n->x == -1.0 && n->kind >= 1000 && n->kind <= 1012) {
            column = n->kind == 1001 || n->kind == 1011 || n->kind == 1012;
            lines.emplace_back();
            if (column)
                lines.emplace_back();
            continue;
        }
        if ((n->kind == 2 || n->kind == 3) && !lines.empty()) {
            // A column point goes to the second side only while that side is shorter than the
            // first. Both start empty, so points go first, second, first, second.
            auto& line = column && lines.back().size() < lines[lines.size() - 2].size() ? lines.back()
                : column                                                                ? lines[lines.size() - 2]
                                                                                        : lines.back();
            line.push_back({n->x, n->y});
        }
    }
    double minX = DBL_MAX, minY = DBL_MAX, maxX = -DBL_MAX, maxY = -DBL_MAX;
    for (const auto& line : lines)
        for (const CPoint2D& p : line) {
            minX = std::min(minX, p.x);
            maxX = std::max(maxX, p.x);
            minY = std::min(minY, p.y);
            maxY = std::max(maxY, p.y);
        }
    // Without any outline point the limits keep their starting values, and no file is written.
    if (minX > maxX)
        return;
    constexpr int kMargin = 10;
    Picture picture(static_cast<int>((maxX - minX) * scale) + 2 * kMargin,
        static_cast<int>((maxY - minY) * scale) + 2 * kMargin, 0xffffffff);
    auto plot = [&](const CPoint2D& p, std::uint32_t colour) {
        const int x = static_cast<int>((p.x - minX) * scale) + kMargin;
        // The y axis is flipped, so larger y values appear higher in the picture.
        const int y = static_cast<int>((maxY - p.y) * scale) + kMargin;
        if (picture.Contains(x, y))
            picture.SetPixel(x, y, colour);
    };
    for (const auto& line : lines) {
        for (std::size_t i = 1; i < line.size(); ++i) {
            // About one step per pixel leaves no gaps in the line. The minimum of 1 avoids
            // dividing by zero when two points coincide.
            const int steps = std::max(1, static_cast<int>(line[i - 1].Distance(line[i]) * scale));
            for (int k = 0; k <= steps; ++k)
                plot(line[i - 1] + (line[i] - line[i - 1]).Scale(static_cast<double>(k) / steps), 0xff106020);
        }
        for (const CPoint2D& p : line)
            for (int dy = -2; dy <= 2; ++dy)
                for (int dx = -2; dx <= 2; ++dx)
                    plot(p + CPoint2D{dx / scale, dy / scale}, 0xffd02020);
    }
    WritePng(picture, file);
}

// Counts changes of direction along x. Steps shorter than 1 in x or steeper than 45 degrees are
// skipped without resetting the direction, so the step up between rows adds nothing. The direction
// starts at 0, which makes the first usable step count as a row. Jumps are treated like stitches.
int RowCount(const Stitches& stitches)
{
    int rows = 0;
    int direction = 0;
    for (std::size_t i = 1; i < stitches.size(); ++i) {
        const double dx = stitches[i].GetX2D() - stitches[i - 1].GetX2D();
        const double dy = stitches[i].GetY2D() - stitches[i - 1].GetY2D();
        if (std::fabs(dx) < 1.0 || std::fabs(dy) > std::fabs(dx))
            continue;
        const int now = dx > 0 ? 1 : -1;
        if (now != direction)
            ++rows;
        direction = now;
    }
    return rows;
}

// Needs at least one corner. Each leg is divided into the fewest equal stitches no longer than
// stitchLength: a leg of 110 at 20 gives six of 18.3. Counting from k = 1 keeps a shared corner
// from appearing twice.
Stitches Walk(const std::vector<CPoint2D>& corners, double stitchLength)
{
    Stitches out{CExpandedPoint(kStitch, corners.front())};
    for (std::size_t i = 1; i < corners.size(); ++i) {
        const CPoint2D a = corners[i - 1];
        const CPoint2D b = corners[i];
        const int count = std::max(1, static_cast<int>(std::ceil(a.Distance(b) / stitchLength)));
        for (int k = 1; k <= count; ++k)
            out.emplace_back(kStitch, a + (b - a).Scale(static_cast<double>(k) / count));
    }
    return out;
}

// An empty design gets no jump, so it starts directly with the part's first stitch. Otherwise the
// part must not be empty, because its first point is read. The part must be a different vector
// from the design, since insert may not copy a vector's own range into itself.
void AppendJoinedByJump(Stitches& design, const Stitches& part)
{
    if (!design.empty())
        design.emplace_back(kJump, part.front().GetPoint2D());
    design.insert(design.end(), part.begin(), part.end());
}

// The pointers refer to nodes still owned by the list and are valid only while this OutputList
// exists.
std::vector<const OIOutputStruct*> OutputList::Nodes() const
{
    std::vector<const OIOutputStruct*> nodes;
    for (const OIOutputStruct* n = head; n; n = n->next)
        nodes.push_back(n);
    return nodes;
}

std::vector<int> OutputList::Headers() const
{
    std::vector<int> kinds;
    for (const OIOutputStruct* n : Nodes())
        if (n->kind >= 1000 && n->kind <= 1012 && n->x == -1.0)
            kinds.push_back(n->kind);
    return kinds;
}

int PlainStitchCount(const Stitches& stitches)
{
    return static_cast<int>(std::count_if(
        stitches.begin(), stitches.end(), [](const CExpandedPoint& s) { return s.GetFunction() == kStitch; }));
}

} // namespace corvantia::test
