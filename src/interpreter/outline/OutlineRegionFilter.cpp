// The filter that leaves out regions traced from a picture that cannot or need not be sewn.
#include "interpreter/interface/OIParams.h"
#include "interpreter/outline/OutlinePoints.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace corvantia::interpreter {

namespace {

/// Design units to points, and square design units to square points: the parameters are in 0.1 mm.
constexpr double kToPoints = 0.28346456692913385;
constexpr double kToSquarePoints = 0.0803521607043214;
/// Thin regions below this many square points are tested for their width.
constexpr double kThinArea = 500.0;
/// Regions are sampled every this many pixels.
constexpr int kSampleStep = 2;
constexpr int kEnclosingOutline = 2;

/// The pixel grid laid over the set's bounds, and back.
class PixelGrid {
public:
    PixelGrid(const IntRect& bounds, const PixelLayerSource& picture)
        : m_left(std::trunc(bounds.left * kToPoints)), m_top(std::trunc(bounds.top * kToPoints)),
          m_right(std::trunc(bounds.right * kToPoints)), m_bottom(std::trunc(bounds.bottom * kToPoints)),
          m_width(std::max(1, picture.GridWidth())), m_height(std::max(1, picture.GridHeight()))
    {
    }

    CDPoint ToDesign(int px, int py) const
    {
        return CDPoint(static_cast<double>(px) / m_width * (m_right - m_left) + m_left,
            static_cast<double>(py) / m_height * (m_bottom - m_top) + m_top);
    }
    int ColumnOf(double x) const { return Truncated((x - m_left) / SpanOr1(m_right - m_left) * m_width); }
    int RowOf(double y) const { return Truncated((y - m_top) / SpanOr1(m_bottom - m_top) * m_height); }

private:
    static double SpanOr1(double span) { return span != 0.0 ? span : 1.0; }
    static int Truncated(double v)
    {
        constexpr double kLimit = static_cast<double>(std::numeric_limits<int>::max() / 2);
        return std::isfinite(v) ? static_cast<int>(std::clamp(v, -kLimit, kLimit)) : 0;
    }

    double m_left, m_top, m_right, m_bottom;
    int m_width, m_height;
};

struct PixelBox {
    int left = std::numeric_limits<int>::max();
    int top = std::numeric_limits<int>::max();
    int right = std::numeric_limits<int>::min();
    int bottom = std::numeric_limits<int>::min();
};

/// What sampling the cells of an outline found: whether any lay inside it, and whether every one passed.
struct Sampling {
    bool inside = false;
    bool passed = true;
};

} // namespace

void COutlinePoints::RemoveSmallRegions(
    const OITraceParams& params, const PixelLayerSource& picture, int layer, int skipColour)
{
    ComputeArcLengths(kAll);
    const PixelGrid grid(m_Bounds, picture);
    const int height = picture.PictureHeight();
    const auto sample = [&](int n, const PixelBox& box, auto fails) {
        Sampling result;
        for (int py = box.top; py <= box.bottom && result.passed; py += kSampleStep)
            for (int px = box.left; px <= box.right; px += kSampleStep) {
                const CDPoint at = grid.ToDesign(px, py);
                if (PointInShape(at.x, at.y, n) == 0)
                    continue;
                result.inside = true;
                if (fails(picture.GetPixelLayer(px, height - py))) {
                    result.passed = false;
                    break;
                }
            }
        return result;
    };

    std::vector<int> removed;
    for (int n = GetOutlineCount() - 1; n >= 0; --n) {
        const auto at = static_cast<std::size_t>(n);
        const int enclosed = at < m_OutlineInfo.size() ? m_OutlineInfo[at].enclosed : 0;
        const double area = std::abs(SignedArea(n));
        PixelBox box;
        if (!skipColour)
            ForEachPoint(n, [&](const CDPoint* p) {
                box.left = std::min(box.left, grid.ColumnOf(p->x));
                box.right = std::max(box.right, grid.ColumnOf(p->x));
                box.top = std::min(box.top, grid.RowOf(p->y));
                box.bottom = std::max(box.bottom, grid.RowOf(p->y));
            });
        bool keep = false;
        if (!skipColour && enclosed == kEnclosingOutline) {
            const CDPoint* head = GetHead(n);
            double perimeter = 0.0;
            ForEachPoint(n, [&](const CDPoint* p) { perimeter += PointDistance(*p, *p->m_pNext); });
            const double t = perimeter / 2.0;
            const double width = (t - std::sqrt(std::max(0.0, t * t - 4.0 * area))) / 2.0;
            const bool small = params.nMinArea * kToSquarePoints > area;
            if (head && (small || (area < kThinArea && width < params.nMinWidth * kToPoints))) {
                // Cells of a layer sewn later, or of none, lie under the region.
                const Sampling s = sample(n, box, [layer](int value) { return value <= -1 || value < layer; });
                if (s.inside && s.passed && small) {
                    removed.push_back(n);
                    continue;
                }
                if (s.inside && s.passed && at < m_OutlineInfo.size())
                    m_OutlineInfo[at].marked = 1;
            }
        }
        if (params.nRemovalArea * kToSquarePoints > area) {
            keep = true;
            removed.push_back(n);
        }
        if (skipColour || keep || enclosed != 0)
            continue;
        // A hole is left out when no cell under it belongs to this layer or an earlier one.
        const Sampling s = sample(n, box, [layer](int value) { return value <= layer; });
        if (s.inside && s.passed)
            removed.push_back(n);
    }
    DeleteOutlines(removed);
}

} // namespace corvantia::interpreter
