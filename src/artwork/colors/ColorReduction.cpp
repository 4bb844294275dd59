/*
 * Gathers colours from pixels, grid cells or design objects as leaves of an octree, shrinks that
 * tree and lists what is left as a palette against which other colours are matched. Reduce first
 * folds sibling leaves into their parent, then joins palette entries by their distance in L*u*v*.
 * The palette is held twice: as plain colours in m_palette and as raw pointers to tree nodes in
 * m_entries, whose group is the index of their colour, so a change to one must be carried to the
 * other. m_leafCount counts tree leaves until BuildPalette runs and palette colours afterwards.
 * The mapping methods need a palette that was built or set before.
 */
#include "artwork/colors/ColorReduction.h"
#include "artwork/colors/ColorReductionTree.h"

#include "artwork/picture/Image.h"
#include "colors/ColorInfo.h"
#include "colors/Oru4Palette.h"
#include "objects/core/ObjectTypes.h"
#include "objects/core/Outlines.h"
#include "objects/core/design/Design.h"
#include "objects/vectors/VectorObject.h"
#include "platform/graphics/Picture.h"

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <stdexcept>

namespace corvantia {

namespace {

// The leaf level is the number of top bits per channel that tell two leaves apart: at 6 values
// within a step of 4 share a leaf, at 4 values within a step of 16 (0 to 15, 16 to 31 and so on).
constexpr int kFineLeafLevel = 6;
constexpr int kLeafLevel = 4;
/// The tree phase merges down to no fewer colours than this; the pairwise phase goes on from there.
constexpr int kSmallestTreeLimit = 32;
/// The automatic target: many colours are smoothed and reduced harder than few.
constexpr int kManyColours = 30;
// A target of 0 or below is no count but a tolerance: the closer to 0, the larger the difference
// that MergeClosestPair still merges.
constexpr int kManyColoursThreshold = -20;
constexpr int kFewColoursThreshold = -50;
constexpr int kWeightedThreshold = -100;
/// Entries counted this often take no part as the first of a pair.
constexpr std::uint64_t kCountLimit = 2147483647;
// Equals 500 x 500 cells, the size at which the cost limit in MergeClosestPair stays unscaled.
constexpr double kReferenceArea = 250000.0;
// Cannot clash with a real colour, because Rgb leaves the top byte 0 and so never yields a
// negative value.
constexpr std::int32_t kNoColour = -1;

// Red is the lowest byte, the reverse of the ARGB order of Picture. kNoColour would unpack as 255
// in all three channels, that is as white, so it has to be filtered out beforehand.
int Red(std::int32_t c)
{
    return c & 0xFF;
}
int Green(std::int32_t c)
{
    return (c >> 8) & 0xFF;
}
int Blue(std::int32_t c)
{
    return (c >> 16) & 0xFF;
}
// Takes 64-bit values so that divided colour sums fit without a cast. Each channel is masked, not
// clamped: 256 would become 0.
std::int32_t Rgb(std::uint64_t r, std::uint64_t g, std::uint64_t b)
{
    return static_cast<std::int32_t>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}

// Uses the linear branch near black and the cube root above it; y = 1 gives 116 - 16 = 100, the
// top of the scale.
double Lightness(double y)
{
    return y <= 0.008856 ? 903.3 * y : std::max(0.0, 116.0 * std::cbrt(y) - 16.0);
}

struct Luv {
    double l = 0.0;
    double u = 0.0;
    double v = 0.0;
};

Luv ToLuv(double r, double g, double b)
{
    // With red raised to 0.01, black too has a d above 0, so for components from 0 to 255 the
    // divisions by d are always defined; the tests on d matter only for other input.
    if (r == 0.0)
        r = 0.01;
    r /= 255.0;
    g /= 255.0;
    b /= 255.0;
    const double x = 0.412453 * r + 0.357580 * g + 0.180423 * b;
    const double y = 0.212671 * r + 0.715160 * g + 0.072169 * b;
    const double z = 0.019334 * r + 0.119193 * g + 0.950227 * b;
    const double l = Lightness(y);
    const double d = x + 15.0 * y + 3.0 * z;
    const double u = d > 0.0 ? 4.0 * x / d : 0.0;
    const double v = d > 0.0 ? 9.0 * y / d : 0.0;
    return {l, 13.0 * l * (u - 4.0 / 19.0), 13.0 * l * (v - 9.0 / 19.0)};
}

/// Walks a grid's border cells: the first and last cell of every row, then every cell of the first and last row.
template <typename Visit> void ForEachBorderCell(const ColourGrid& grid, Visit visit)
{
    // Corners belong to a row end and to an outer row, so they are visited twice: a 3 x 3 grid
    // gives 12 visits for its 8 border cells. Callers use the visits as votes, in which corners
    // weigh double.
    for (const auto& row : grid) {
        if (row.empty())
            continue;
        visit(row.front());
        visit(row.back());
    }
    if (grid.empty())
        return;
    for (std::int32_t cell : grid.front())
        visit(cell);
    for (std::int32_t cell : grid.back())
        visit(cell);
}

/// The index with the highest count, the lower on ties; -1 when every count is 0.
int MostCounted(const std::vector<int>& counts, int from)
{
    // Starting at `from` lets a caller leave out low indices, such as the 0 that marks empty cells
    // in a mapped grid.
    int best = -1;
    for (int k = from; k < static_cast<int>(counts.size()); ++k)
        if (counts[k] > 0 && (best < 0 || counts[k] > counts[best]))
            best = k;
    return best;
}

// Swaps red and blue and makes the result opaque: 0x000000FF, pure red, becomes 0xFFFF0000.
std::uint32_t ToArgb(std::int32_t colour)
{
    return 0xFF000000u | (static_cast<std::uint32_t>(Red(colour)) << 16)
        | (static_cast<std::uint32_t>(Green(colour)) << 8) | static_cast<std::uint32_t>(Blue(colour));
}

// Drops the alpha, so a transparent pixel would pass as a colour; callers test the alpha first.
std::int32_t FromArgb(std::uint32_t argb)
{
    return Rgb((argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF);
}

/// The absolute area of a polygon through the points.
double PolygonArea(const DigitizePointList& points)
{
    // Sums the signed trapezoids under the edges, with the modulo closing the last point to the
    // first. The unit square sums to 2 or -2 depending on its direction, and either gives area 1.
    // An empty list gives 0.
    double sum = 0.0;
    for (std::size_t k = 0; k < points.size(); ++k) {
        const CPoint2D& a = points[k]->GetPoint();
        const CPoint2D& b = points[(k + 1) % points.size()]->GetPoint();
        sum += (b.x - a.x) * (b.y + a.y);
    }
    return std::abs(sum / 2.0);
}

// Measures the open line: unlike PolygonArea it adds no closing edge, and fewer than two points
// give 0.
double PolylineLength(const DigitizePointList& points)
{
    double length = 0.0;
    for (std::size_t k = 1; k < points.size(); ++k)
        length += points[k - 1]->GetPoint().Distance(points[k]->GetPoint());
    return length;
}

} // namespace

// Both are defined here because the header only declares OctTreeStruct, and the unique_ptr members
// need the complete type to delete their trees.
CColorReduction::CColorReduction() = default;
CColorReduction::~CColorReduction() = default;

// m_entries points into the tree at m_root, so both go together. m_savedTree, m_smoothing and the
// weighted colours survive, which lets ReduceInput start again from the kept tree.
void CColorReduction::Clear()
{
    m_palette.clear();
    m_entries.clear();
    m_root.reset();
    m_leafCount = 0;
}

// Symmetric, and 0 for equal colours. Lightness alone spans about 100 between black and white.
double CColorReduction::LuvDistance(double r1, double g1, double b1, double r2, double g2, double b2)
{
    const Luv a = ToLuv(r1, g1, b1);
    const Luv b = ToLuv(r2, g2, b2);
    return std::sqrt((a.l - b.l) * (a.l - b.l) + (a.u - b.u) * (a.u - b.u) + (a.v - b.v) * (a.v - b.v));
}

int CColorReduction::LeafLevelFor(int target) const
{
    return target == kFineTarget ? kFineLeafLevel : kLeafLevel;
}

// Walks from the root to the leaf of the colour, creating nodes on the way, and adds the weighted
// channel sums there. A missing root is created too, so callers may start right after Clear.
void CColorReduction::AddColor(
    std::unique_ptr<OctTreeStruct>& root, int r, int g, int b, int startLevel, int leafLevel, std::uint64_t weight)
{
    if (!root)
        root = std::make_unique<OctTreeStruct>();
    OctTreeStruct* node = root.get();
    for (int level = startLevel; level < leafLevel; ++level) {
        // Level 0 looks at the highest bit of each channel, level 1 at the next. For (200, 100,
        // 50) the top bits 1, 0, 0 select child 4, and the bits below, 1, 1, 0, select child 6.
        const auto bit = [level](int v) { return (v >> (7 - level)) & 1; };
        auto& child = node->children[4 * bit(r) + 2 * bit(g) + bit(b)];
        if (!child)
            child = std::make_unique<OctTreeStruct>();
        node = child.get();
    }
    // A count of 0 marks a leaf met for the first time, so m_leafCount has to be raised before the
    // weight is added.
    if (node->count == 0)
        ++m_leafCount;
    node->red += weight * static_cast<std::uint64_t>(r);
    node->green += weight * static_cast<std::uint64_t>(g);
    node->blue += weight * static_cast<std::uint64_t>(b);
    node->count += weight;
}

// Folds the children into the node, which becomes a leaf carrying their sums. Returns 0 and
// changes nothing when the limit forbids it. The children are destroyed, so pointers to them,
// m_entries included, are invalid afterwards.
int CColorReduction::MergeChildren(OctTreeStruct* node, int limit)
{
    // A merge trades up to eight leaves for one, a loss of at most seven, so the count cannot fall
    // below the limit. With limit 32, 39 leaves may still merge (39 - 7 = 32) but 38 may not, even
    // when the node has just two children.
    if (m_leafCount - 7 < limit)
        return 0;
    for (auto& child : node->children) {
        if (!child)
            continue;
        node->red += child->red;
        node->green += child->green;
        node->blue += child->blue;
        node->count += child->count;
        child.reset();
        --m_leafCount;
    }
    ++m_leafCount;
    return 1;
}

// m_leafCount restarts at 0 because BuildPaletteFrom uses it to number the entries. Without a
// root, as after reducing an empty set of weighted colours, the palette ends up empty.
void CColorReduction::BuildPalette()
{
    m_palette.clear();
    m_entries.clear();
    m_leafCount = 0;
    if (m_root)
        BuildPaletteFrom(m_root.get());
}

void CColorReduction::BuildPaletteFrom(OctTreeStruct* node)
{
    // A node with a count is a leaf and ends the descent, so anything below it would be ignored.
    // Its group is its position in m_palette, which holds as both lists grow in step.
    if (node->count != 0) {
        node->colour = node->Average();
        node->group = m_leafCount++;
        m_palette.push_back(node->colour);
        m_entries.push_back(node);
        return;
    }
    for (const auto& child : node->children)
        if (child)
            BuildPaletteFrom(child.get());
}

// Joins the palette groups of two entries. Both counts must be above 0 and the groups different,
// which MergeClosestPair ensures. Merged entries stay in m_entries, so several can share one
// group; each carries the totals of the whole group.
void CColorReduction::MergeEntries(std::size_t i, std::size_t j, int mergeMode)
{
    OctTreeStruct* a = m_entries[i];
    OctTreeStruct* b = m_entries[j];
    const int gi = a->group;
    const int gj = b->group;
    const std::uint64_t n = a->count + b->count;
    std::uint64_t red = a->red + b->red;
    std::uint64_t green = a->green + b->green;
    std::uint64_t blue = a->blue + b->blue;
    // Mode 0 keeps the colour of the larger group by scaling its average to the joint count; other
    // modes keep the pooled mean. With 3 pixels of red 200 and 1 of red 100, mode 0 gives 600 / 3
    // * 4 / 4 = 200 and the pooled sum 700 / 4 = 175.
    if (mergeMode == 0) {
        const OctTreeStruct* larger = a->count < b->count ? b : a;
        red = larger->red / larger->count * n;
        green = larger->green / larger->count * n;
        blue = larger->blue / larger->count * n;
    }
    // The lower index survives and the higher one is erased from the palette, so every group above
    // it moves down by one. Merging 2 and 5 leaves 2, and the former 6 becomes 5.
    const int low = std::min(gi, gj);
    const int high = std::max(gi, gj);
    for (OctTreeStruct* entry : m_entries) {
        if (entry->group == gi || entry->group == gj) {
            entry->red = red;
            entry->green = green;
            entry->blue = blue;
            entry->count = n;
            entry->group = low;
        } else if (entry->group > high) {
            --entry->group;
        }
    }
    m_palette[low] = Rgb(red / n, green / n, blue / n);
    m_palette.erase(m_palette.begin() + high);
    --m_leafCount;
}

bool CColorReduction::MergeClosestPair(int target, int mergeMode)
{
    double best = DBL_MAX;
    double bestDistance = 0.0;
    std::size_t bi = 0;
    std::size_t bj = 0;
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        const OctTreeStruct* a = m_entries[i];
        // Skipping zero counts here and for the second entry keeps the divisions in MergeEntries
        // defined.
        if (a->count >= kCountLimit || a->count == 0)
            continue;
        const std::int32_t ca = a->Average();
        for (std::size_t j = 0; j < m_entries.size(); ++j) {
            const OctTreeStruct* b = m_entries[j];
            if (a->group == b->group || b->count == 0)
                continue;
            const std::int32_t cb = b->Average();
            const double d = LuvDistance(Red(ca), Green(ca), Blue(ca), Red(cb), Green(cb), Blue(cb)) / 100.0;
            // The cost grows with the root of the first entry's count, so rare colours are
            // absorbed before common ones: at distance 0.1 a count of 100 costs 1 and a count of
            // 10000 costs 10. As the cost depends on which entry comes first, the loops visit
            // every pair in both orders.
            const double cost = std::sqrt(static_cast<double>(a->count)) * d;
            if (cost < best) {
                best = cost;
                bestDistance = d;
                bi = i;
                bj = j;
            }
        }
    }
    // No pair qualified, for instance because all entries already share one group.
    if (best == DBL_MAX)
        return false;
    // The tolerance -t shrinks both limits linearly: -20 gives a cost of 19.2 and a distance of
    // 0.16, -50 gives 12 and 0.1. A positive target skips these limits and merges the cheapest
    // pair however far apart it is.
    if (target <= 0) {
        const double t = -target;
        double limitCost = 24.0 * (1.0 - t / 100.0);
        double limitDistance = 0.2 * (1.0 - t / 100.0);
        if (m_width != 0 || m_height != 0) {
            const double area = static_cast<double>(m_width) * m_height;
            // Counts grow with the area, so the cost limit follows its root: at 1000000 cells the
            // divisor is 0.5 and the limit doubles, at 62500 it is 2 and the limit halves.
            if (area > 0.0)
                limitCost /= std::sqrt(kReferenceArea / area);
        }
        // The formula would give 0 for both limits at -100. Setting them after the area scaling
        // also keeps the size of an earlier picture from affecting weighted design colours.
        if (target == kWeightedThreshold) {
            limitCost = 4.8;
            limitDistance = 0.04;
        }
        // Merging stops only when both limits are exceeded, so a rare colour may still merge
        // across a visible distance, and a common one when it is very close.
        if (best > limitCost && bestDistance > limitDistance)
            return false;
    }
    MergeEntries(bi, bj, mergeMode);
    return true;
}

// Shrinks the tree, then the palette, and leaves m_palette, m_entries and m_leafCount in agreement
// on every path.
void CColorReduction::Reduce(int target, bool pairwise, int mergeMode, int fallback)
{
    // Leaves early when there is nothing to reduce. This also covers a tree without a root, since
    // its leaf count is 0, before the queue is built from it. m_smoothing keeps its earlier value
    // here.
    if (target >= m_leafCount || m_leafCount <= 1 || (!pairwise && m_leafCount <= 2)) {
        BuildPalette();
        return;
    }
    // Decided from the leaf count before any merge: 31 leaves turn smoothing on and select -20, 30
    // turn it off and select -50.
    if (target == kAutomaticTarget) {
        m_smoothing = m_leafCount > kManyColours;
        target = m_smoothing ? kManyColoursThreshold : kFewColoursThreshold;
    }
    int limit = target > 0 ? target : (fallback > 0 ? fallback : target);
    limit = std::max(limit, kSmallestTreeLimit);
    OctTreeMergeQueue queue(m_root.get());
    // For a negative target the second condition always holds, so the loop ends when the queue has
    // no candidate or MergeChildren refuses.
    while (m_leafCount > 1 && m_leafCount > target) {
        OctTreeStruct* candidate = queue.Top();
        if (!candidate)
            break;
        queue.Detach(candidate);
        if (!MergeChildren(candidate, limit))
            break;
        queue.Merged(candidate);
        // Only targets of 32 or more can be met here. With target 40, 47 leaves reach 40 by
        // folding eight siblings; folding two leaves 46, the next merge is refused (46 - 7 < 40),
        // and the pairwise phase does the rest.
        if (m_leafCount <= target) {
            BuildPalette();
            return;
        }
    }
    BuildPalette();
    while (m_leafCount > target && m_leafCount > 1)
        if (!MergeClosestPair(target, mergeMode))
            break;
}

// Puts the least used colour first and renumbers the groups to match; equal counts keep their
// order. It must run before a grid is mapped, since it changes the indices.
void CColorReduction::SortPaletteByCount()
{
    const int n = static_cast<int>(m_palette.size());
    std::vector<std::uint64_t> counts(n, 0);
    for (const OctTreeStruct* entry : m_entries)
        if (entry->group >= 0 && entry->group < n)
            counts[entry->group] = entry->count;
    std::vector<int> order(n);
    for (int k = 0; k < n; ++k)
        order[k] = k;
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return counts[a] < counts[b]; });
    // `order` leads from new to old position and `place` back again. Counts 50, 10, 30 give order
    // 1, 2, 0 and place 2, 0, 1.
    std::vector<int> place(n);
    std::vector<std::int32_t> sorted(n);
    for (int k = 0; k < n; ++k) {
        place[order[k]] = k;
        sorted[k] = m_palette[order[k]];
    }
    m_palette = std::move(sorted);
    for (OctTreeStruct* entry : m_entries)
        if (entry->group >= 0 && entry->group < n)
            entry->group = place[entry->group];
    std::stable_sort(m_entries.begin(), m_entries.end(),
        [](const OctTreeStruct* a, const OctTreeStruct* b) { return a->group < b->group; });
}

// Copies the whole subtree, so that merging, which frees nodes and overwrites their sums, cannot
// touch the other copy.
std::unique_ptr<CColorReduction::OctTreeStruct> CColorReduction::CloneTree(const OctTreeStruct* node)
{
    if (!node)
        return nullptr;
    auto copy = std::make_unique<OctTreeStruct>();
    copy->red = node->red;
    copy->green = node->green;
    copy->blue = node->blue;
    copy->count = node->count;
    copy->group = node->group;
    copy->colour = node->colour;
    for (std::size_t k = 0; k < node->children.size(); ++k)
        copy->children[k] = CloneTree(node->children[k].get());
    return copy;
}

void CColorReduction::ReduceInput(int target, const std::vector<std::int32_t>& colours)
{
    Clear();
    // Once a tree is kept, the colours passed in are ignored, and the leaf depth stays that of the
    // first target. The leaf count is restored with it because the clone does not carry it.
    if (m_savedTree) {
        m_root = CloneTree(m_savedTree.get());
        m_leafCount = m_savedLeafCount;
    } else {
        m_root = std::make_unique<OctTreeStruct>();
        for (std::int32_t colour : colours)
            AddColor(m_root, Red(colour), Green(colour), Blue(colour), 0, LeafLevelFor(target), 1);
        // The copy has to be taken before Reduce, which alters m_root.
        m_savedLeafCount = m_leafCount;
        m_savedTree = CloneTree(m_root.get());
    }
    Reduce(target, true, 1, 0);
    m_colourCount = m_leafCount;
    if (target != kFineTarget)
        SortPaletteByCount();
}

void CColorReduction::Quantize(const CImage* picture, ColourGrid* grid, int target, std::int32_t excluded, int mode)
{
    if (mode == 0 || mode == 1) {
        std::vector<std::int32_t> colours;
        if (grid) {
            if (grid->empty())
                throw std::invalid_argument("colour grid without rows");
            // Rows are stored as the width here, which does no harm because only the product of
            // the two is used, as the area in MergeClosestPair.
            m_width = static_cast<int>(grid->size());
            m_height = static_cast<int>(grid->front().size());
            if (!m_savedTree)
                for (const auto& row : *grid)
                    for (std::int32_t cell : row)
                        if (cell != kNoColour && !(target == kFineTarget && cell == excluded))
                            colours.push_back(cell);
        } else if (picture) {
            int width = 0;
            int height = 0;
            picture->GetImageSize(width, height, 100.0, nullptr, false);
            m_width = width;
            m_height = height;
            if (!m_savedTree)
                for (int x = 0; x < width; ++x)
                    for (int y = 0; y < height; ++y)
                        if (const std::int32_t cell = picture->GetPixelColor(x, y);
                            cell != kNoColour && !(target == kFineTarget && cell == excluded))
                            colours.push_back(cell);
        }
        ReduceInput(target, colours);
    }
    // Mapping replaces each colour by its index + 1, so a grid must not be mapped twice. With an
    // empty palette, cells that hold a colour keep it.
    if ((mode == 1 || mode == 2) && grid) {
        for (auto& row : *grid)
            for (std::int32_t& cell : row)
                if (cell == kNoColour)
                    cell = 0;
                else if (!m_palette.empty())
                    cell = FindNearestIndex(cell) + 1;
        // Runs after the mapping because it counts and renumbers indices, not colours.
        if (excluded == kRemoveBackground)
            RemoveBorderColour(*grid);
    }
}

// Passes no exclusion and maps nothing; RemapBitmap can apply the resulting palette.
void CColorReduction::Quantize(const Picture& picture, int target)
{
    m_width = picture.Width();
    m_height = picture.Height();
    std::vector<std::int32_t> colours;
    if (!m_savedTree)
        for (int x = 0; x < picture.Width(); ++x)
            for (int y = 0; y < picture.Height(); ++y)
                if (const std::uint32_t argb = picture.Pixel(x, y); (argb >> 24) != 0)
                    colours.push_back(FromArgb(argb));
    ReduceInput(target, colours);
}

void CColorReduction::RemoveBorderColour(ColourGrid& grid)
{
    // Slot 0 stands for empty cells and is left out by starting the search at 1. The range test
    // also ignores raw colours left in the grid when the palette is empty.
    std::vector<int> counts(m_palette.size() + 1, 0);
    ForEachBorderCell(grid, [&counts](std::int32_t cell) {
        if (cell >= 0 && cell < static_cast<std::int32_t>(counts.size()))
            ++counts[cell];
    });
    m_backgroundIndex = MostCounted(counts, 1);
    if (m_backgroundIndex < 1)
        return;
    // Cells of the background become empty and higher indices close the gap: with background 3, a
    // 3 becomes 0, a 5 becomes 4, and palette position 2 is erased.
    for (auto& row : grid)
        for (std::int32_t& cell : row)
            if (cell == m_backgroundIndex)
                cell = 0;
            else if (cell > m_backgroundIndex)
                --cell;
    const int removed = m_backgroundIndex - 1;
    m_palette.erase(m_palette.begin() + removed);
    // m_entries is empty after SetPalette, so the position may not exist there.
    if (removed < static_cast<int>(m_entries.size()))
        m_entries.erase(m_entries.begin() + removed);
    --m_leafCount;
    --m_colourCount;
    m_backgroundIndex = -1;
}

// Scans the whole palette and converts both colours for each comparison, so the time per call
// grows with the palette size. On equal distances the lower index wins.
int CColorReduction::FindNearestIndex(std::int32_t colour) const
{
    if (colour == kNoColour || m_palette.empty())
        return -1;
    int best = 0;
    double bestDistance = DBL_MAX;
    for (std::size_t k = 0; k < m_palette.size(); ++k) {
        const std::int32_t p = m_palette[k];
        const double d = LuvDistance(Red(colour), Green(colour), Blue(colour), Red(p), Green(p), Blue(p));
        if (d < bestDistance) {
            bestDistance = d;
            best = static_cast<int>(k);
        }
    }
    return best;
}

// Expects a grid that still holds colours, unlike RemoveBorderColour, which needs mapped indices.
// Empty cells give index -1 and cast no vote; without votes the answer is kNoColour.
std::int32_t CColorReduction::GetBackgroundColour(const ColourGrid& grid) const
{
    std::vector<int> counts(m_palette.size(), 0);
    ForEachBorderCell(grid, [&](std::int32_t cell) {
        if (const int index = FindNearestIndex(cell); index >= 0)
            ++counts[index];
    });
    const int best = MostCounted(counts, 0);
    return best < 0 ? kNoColour : m_palette[best];
}

// Successive calls add to the same tree until Clear. Keep one depth for a tree: a leaf at a
// shallower level would hide the deeper ones on its path from BuildPaletteFrom.
void CColorReduction::AddColours(const std::vector<std::int32_t>& colours, int depth)
{
    for (std::int32_t colour : colours)
        AddColor(m_root, Red(colour), Green(colour), Blue(colour), 0, depth, 1);
}

// Drops the entries, since their groups no longer describe this palette, but leaves the tree
// alone. A later BuildPalette would replace these colours with those of the tree.
void CColorReduction::SetPalette(const std::vector<std::int32_t>& colours)
{
    m_palette = colours;
    m_entries.clear();
    m_colourCount = m_leafCount = static_cast<int>(colours.size());
}

// Rebuilds the palette from the tree, so colours given by SetPalette are lost. Without leaves it
// answers kNoColour.
std::int32_t CColorReduction::GetPercentileColour(int mode)
{
    BuildPalette();
    std::vector<const OctTreeStruct*> entries(m_entries.begin(), m_entries.end());
    if (entries.empty())
        return kNoColour;
    auto lightness = [](const OctTreeStruct* e) {
        const std::int32_t c = e->Average();
        return ToLuv(Red(c), Green(c), Blue(c)).l;
    };
    std::stable_sort(entries.begin(), entries.end(),
        [&](const OctTreeStruct* a, const OctTreeStruct* b) { return lightness(a) > lightness(b); });
    std::uint64_t total = 0;
    for (const OctTreeStruct* e : entries)
        total += e->count;
    // Entries run from light to dark, and the last one with no more than the threshold before it
    // wins. Counts 30, 50, 20 have 0, 30 and 80 before them: threshold 25 (light) picks the first,
    // 50 (middle) and 75 (dark) the second.
    const std::uint64_t threshold = mode == 1 ? total / 4 : mode == -1 ? total * 3 / 4 : total / 2;
    const OctTreeStruct* chosen = entries.front();
    std::uint64_t before = 0;
    for (const OctTreeStruct* e : entries) {
        if (before <= threshold)
            chosen = e;
        before += e->count;
    }
    return chosen->Average();
}

int CColorReduction::ApplyNearestColour(COutlines& object) const
{
    // Working on a copy keeps the other colour details of the object. With an empty palette or no
    // colour the object is left untouched.
    CColorInfo colour = object.GetColorInfoCopy();
    if (const int index = FindNearestIndex(colour.m_nColor); index >= 0) {
        colour.m_nColor = m_palette[index];
        object.SetColorInfo(&colour, 0);
    }
    return 0;
}

// Reorders the palette, so indices obtained earlier no longer apply. Source and destination must
// be different objects, because the destination is replaced before the source is read.
void CColorReduction::RemapBitmap(const Picture& source, Picture& destination)
{
    // Sorting by the strongest channel places colours of similar brightness at neighbouring
    // indices, which gives the median of indices below its meaning.
    std::stable_sort(m_palette.begin(), m_palette.end(), [](std::int32_t a, std::int32_t b) {
        return std::max({Red(a), Green(a), Blue(a)}) > std::max({Red(b), Green(b), Blue(b)});
    });
    const int width = source.Width();
    const int height = source.Height();
    destination = Picture(width, height, 0);
    if (!m_smoothing) {
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const std::uint32_t argb = source.Pixel(x, y);
                // Transparent pixels, and all pixels when the palette is empty, are copied as they
                // are; the others become opaque.
                const int index = (argb >> 24) == 0 ? -1 : FindNearestIndex(FromArgb(argb));
                destination.SetPixel(x, y, index < 0 ? argb : ToArgb(m_palette[index]));
            }
        return;
    }
    // A margin of two zero cells on every side lets the 5 x 5 window reach past the picture
    // without range checks. Zero also marks transparent pixels, so neither kind takes part in the
    // median.
    constexpr int kBorder = 2;
    const int mapWidth = width + 2 * kBorder;
    std::vector<int> map(static_cast<std::size_t>(mapWidth) * (height + 2 * kBorder), 0);
    auto at = [&](int x, int y) -> int& { return map[static_cast<std::size_t>(y + kBorder) * mapWidth + x + kBorder]; };
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (const std::uint32_t argb = source.Pixel(x, y); (argb >> 24) != 0)
                at(x, y) = FindNearestIndex(FromArgb(argb)) + 1;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            if (at(x, y) == 0) {
                destination.SetPixel(x, y, 0);
                continue;
            }
            std::vector<int> histogram(m_palette.size() + 1, 0);
            int zeros = 0;
            for (int dy = -kBorder; dy <= kBorder; ++dy)
                for (int dx = -kBorder; dx <= kBorder; ++dx) {
                    const int value = at(x + dx, y + dy);
                    if (value == 0)
                        ++zeros;
                    else
                        ++histogram[value];
                }
            // Takes the median of the cells that hold a colour. A full window has half = 12, so
            // the 13th value decides: with 10 cells of index 1, 3 of index 2 and 12 of index 3,
            // the sum reaches 13 at index 2. In the corner of an opaque picture 9 cells count and
            // the 5th decides.
            const int half = (25 - zeros) / 2;
            int counted = 0;
            int median = 1;
            for (; median < static_cast<int>(histogram.size()); ++median) {
                counted += histogram[median];
                if (counted > half)
                    break;
            }
            median = std::min(median, static_cast<int>(m_palette.size()));
            destination.SetPixel(x, y, ToArgb(m_palette[median - 1]));
        }
}

// With a target of at least the number of colours they become the palette unchanged and m_entries
// stays empty. Otherwise they pass through the tree, where fractions of a weight are dropped.
int CColorReduction::ReduceWeightedColours(int target, int mergeMode)
{
    Clear();
    if (target >= static_cast<int>(m_weighted.size())) {
        for (const ColorStruct& entry : m_weighted)
            m_palette.push_back(entry.colour);
    } else {
        for (const ColorStruct& entry : m_weighted)
            if (entry.colour != kNoColour)
                AddColor(m_root, Red(entry.colour), Green(entry.colour), Blue(entry.colour), 0, kLeafLevel,
                    static_cast<std::uint64_t>(entry.weight));
        Reduce(target, true, mergeMode, 0);
    }
    m_targetCount = static_cast<int>(m_palette.size());
    return m_targetCount;
}

void CColorReduction::CollectDesignColours(CDesign& design)
{
    m_weighted.clear();
    m_colourSlots = 0;
    CColorInfo running;
    running.m_nColor = CColorInfo::NoColor;
    // Sums the weights of equal colours, so each colour is listed once in the order of its first
    // use. Objects without a colour or a positive weight add nothing.
    auto add = [this](std::int32_t colour, double weight) {
        if (weight <= 0.0 || colour == kNoColour)
            return;
        for (ColorStruct& entry : m_weighted)
            if (entry.colour == colour) {
                entry.weight += weight;
                return;
            }
        m_weighted.push_back({colour, weight});
    };
    for (const auto& child : design.Children()) {
        COutlines& object = *child;
        const int type = object.ObjectType();
        if (type == ObjectTypeCode::kColorChange)
            continue;
        const auto* vector = dynamic_cast<const CVectorObject*>(&object);
        // A fill counts by its area. One without a fill colour falls through to its outline, which
        // counts by length times width, with widths below 1 taken as 1.
        if (vector && type == ObjectTypeCode::kVectorFill && vector->GetFillColor() != kNoColour) {
            add(vector->GetFillColor(), PolygonArea(object.MainPoints()));
        } else if (vector && (type == ObjectTypeCode::kVectorFill || type == ObjectTypeCode::kVectorLine)) {
            add(vector->GetLineColor(), PolylineLength(object.MainPoints()) * std::max(1.0, vector->GetLineWidth()));
        } else {
            const double weight = type == ObjectTypeCode::kOutlineGroup ? std::abs(object.GetColumnWidthAt(0.0))
                                                                        : object.GetStitchCount();
            add(object.GetColorInfoCopy().m_nColor, weight);
        }
        // `running` is carried from object to object, so they must be visited in the order of the
        // design.
        m_colourSlots += object.MergeColorInfo(running);
    }
    // m_colourCount keeps the number of distinct colours, while the call below replaces
    // m_targetCount with the size of the reduced palette.
    m_colourCount = m_targetCount = static_cast<int>(m_weighted.size());
    ReduceWeightedColours(kWeightedThreshold, 0);
}

// Relies on CollectDesignColours having filled the weighted colours, the slots and the target
// count. The colours are handed over as copies, so m_weighted stays as collected.
bool CColorReduction::ApplyReduction(CDesign& design, bool showsPicture, IColourReducer* reducer, COru4Palette* palette)
{
    if (!reducer)
        return false;
    std::vector<std::int32_t> colours;
    std::vector<double> weights;
    for (const ColorStruct& entry : m_weighted) {
        colours.push_back(entry.colour);
        weights.push_back(entry.weight);
    }
    const bool vector = design.GetDesignType() == DesignType::Vector;
    const int count = reducer->ReduceColors(colours, weights, m_targetCount, vector);
    if (count <= 0 || showsPicture)
        return false;
    // The reducer may answer more than it was given, so the count is capped at the size of the
    // array.
    colours.resize(std::min<std::size_t>(colours.size(), static_cast<std::size_t>(count)));
    // Serves only for its nearest-colour search. Its palette equals `colours` in order, so an
    // index found there is valid in both.
    CColorReduction reduced;
    reduced.m_palette = colours;
    bool changed = false;
    if (vector) {
        for (const auto& child : design.Children()) {
            auto* object = dynamic_cast<CVectorObject*>(child.get());
            if (!object)
                continue;
            // The same choice between fill and line as in CollectDesignColours, so the colour
            // replaced is the one that was weighted.
            const bool filled
                = child->ObjectType() == ObjectTypeCode::kVectorFill && object->GetFillColor() != kNoColour;
            const std::int32_t own = filled ? object->GetFillColor() : object->GetLineColor();
            const int index = reduced.FindNearestIndex(own);
            if (index < 0)
                continue;
            if (filled)
                object->SetFillColor(colours[index]);
            else
                object->SetLineColor(colours[index]);
            changed = true;
        }
        return changed;
    }
    if (!palette)
        return false;
    // The bound is inclusive: 3 slots and an array of 10 recolour entries 0 to 3. An empty array
    // gives -1, so nothing runs and the answer is false.
    const int last = std::min(m_colourSlots, palette->GetArraySize() - 1);
    for (int n = 0; n <= last; ++n) {
        const int index = reduced.FindNearestIndex(palette->GetColor(n));
        if (index < 0)
            continue;
        palette->SetColor(n, colours[index]);
        changed = true;
    }
    return changed;
}

} // namespace corvantia
