#include "generator/recognizer/RecognizerFixtures.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace corvantia::test {

Stitches ZigzagColumn(CPoint2D start, double length, double width, double spacing)
{
    Stitches out;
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
            for (double x = std::fmod(shift, stitchLength) + stitchLength; x < width - stitchLength / 3.0;
                 x += stitchLength)
                xs.push_back(x);
            xs.push_back(width);
        }
        if (r % 2 == 1)
            std::reverse(xs.begin(), xs.end());
        for (double x : xs)
            out.emplace_back(kStitch, CPoint2D{start.x + x, y});
    }
    return out;
}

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

void AppendJoinedByJump(Stitches& design, const Stitches& part)
{
    if (!design.empty())
        design.emplace_back(kJump, part.front().GetPoint2D());
    design.insert(design.end(), part.begin(), part.end());
}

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
