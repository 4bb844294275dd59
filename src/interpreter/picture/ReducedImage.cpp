/*
 * Reduces a set of weighted colours to a short palette in two stages. Colours are summed in the
 * leaves of an octree, FoldTree then collapses sparse branches into their parents, and MergePairs
 * joins the closest remaining colours one pair at a time. BuildPalette stands between the stages:
 * it numbers the leaves and collects raw pointers to them, so it must run after the last fold and
 * before the first merge. Merging leaves the tree's shape alone and rewrites only sums and palette
 * indexes, so FindLeaf still leads a colour to its final palette entry.
 */
#include "interpreter/picture/ReducedImage.h"

#include "interpreter/picture/PixelPolygon.h"
#include "platform/graphics/Picture.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace corvantia::interpreter {

namespace {

// Four levels read the top four bits of each channel, so colours that agree in those bits share a
// leaf, and there are at most 8^4 = 4096 leaves.
constexpr int kTreeLevels = 4;
constexpr int kChildCount = 8;
/// Every fold candidate of a deeper level is cheaper than any of a shallower one.
constexpr std::uint64_t kLevelCost = 100000000;
constexpr int kCostDepth = 8;
/// The fold stage keeps at least this many colours (and the target) once a fold would take away a whole node.
constexpr int kFewestFoldedColours = 32;
// Folding eight leaves into an empty parent leaves one, a net loss of seven.
constexpr int kLargestFold = kChildCount - 1;
/// The unset target's sensitivity: a few colours stay apart more readily than many.
constexpr int kManyColours = 30;
constexpr int kFewColoursTarget = -50;
constexpr int kManyColoursTarget = -20;
/// Leaves counted this often take no part as the lighter one of a pair.
constexpr std::uint64_t kCountLimit = 0x7FFFFFFF;
/// The automatic stop: thresholds of the weighted and of the plain distance, the weighted one scaled to a
/// picture of this many pixels.
constexpr double kWeightedStop = 24.0;
constexpr double kDistanceStop = 0.2;
constexpr double kReferencePixels = 250000.0;
/// Weights are whole pixel counts; a larger one could not be summed.
constexpr double kLargestWeight = 1e12;

int Red(unsigned long c)
{
    return static_cast<int>(c & 0xFF);
}
int Green(unsigned long c)
{
    return static_cast<int>((c >> 8) & 0xFF);
}
int Blue(unsigned long c)
{
    return static_cast<int>((c >> 16) & 0xFF);
}

int ChildSlot(int red, int green, int blue, int level)
{
    // Level 0 reads the highest bit. The colour (200, 100, 50) has top bits 1, 0, 0 and goes to
    // slot 4; at level 1 its bits are 1, 1, 0, slot 6.
    const int bit = 7 - level;
    return ((red >> bit) & 1) * 4 + ((green >> bit) & 1) * 2 + ((blue >> bit) & 1);
}

std::uint64_t WholeWeight(double weight)
{
    // The negated test also catches NaN. Zero, negative and fractional weights below 1 count as
    // one pixel, because a leaf with count 0 would not be seen as a leaf.
    if (!(weight >= 1.0))
        return 1;
    return static_cast<std::uint64_t>(std::min(weight, kLargestWeight));
}

double Lightness(double y)
{
    // The CIE lightness curve: a cube root above the threshold and a straight line near black,
    // giving 100 for y = 1.
    if (y > 0.008856)
        return std::max(0.0, 116.0 * std::cbrt(y) - 16.0);
    return 903.3 * y;
}

struct Luv {
    double l;
    double u;
    double v;
};

Luv ToLuv(double r, double g, double b)
{
    // Pure black would make x, y and z zero and the divisions by d below 0/0; a trace of red keeps
    // d positive.
    if (r == 0.0)
        r = 0.01;
    // The coefficients already contain the division by 255, so channels go in as 0 to 255 and
    // white comes out with y close to 1.
    const double x = 0.0016174627450980393 * r + 0.0014022745098039215 * g + 0.0007075411764705883 * b;
    const double y = 0.0008340039215686274 * r + 0.002804549019607843 * g + 0.0002830156862745098 * b;
    const double z = 0.00007581960784313726 * r + 0.00046742352941176466 * g + 0.003726380392156863 * b;
    const double l = Lightness(y);
    const double d = x + 15.0 * y + 3.0 * z;
    return {l, 13.0 * l * (4.0 * x / d - 0.21052631578947367), 13.0 * l * (9.0 * y / d - 0.47368421052631576)};
}

} // namespace

/// Sums are 64-bit: a large picture of bright pixels overflows 32 bits.
struct CReducedImage::OctreeNode {
    std::uint64_t redSum = 0;
    std::uint64_t greenSum = 0;
    std::uint64_t blueSum = 0;
    // A count above 0 is what marks a node as a leaf throughout the reduction.
    std::uint64_t count = 0;
    // Stays -1 on inner nodes; BuildPalette numbers the leaves.
    int paletteIndex = -1;
    std::array<std::unique_ptr<OctreeNode>, kChildCount> children;

    std::uint32_t MeanColour() const
    {
        if (count == 0)
            return 0;
        // Each channel mean is truncated to a whole number and packed with red in the lowest byte.
        return static_cast<std::uint32_t>((redSum / count) | ((greenSum / count) << 8) | ((blueSum / count) << 16));
    }
};

namespace {

using Node = CReducedImage::OctreeNode;

/// Calls visit on every node in depth-first order, children in slot order.
template <typename Visit> void VisitDepthFirst(Node& root, Visit visit)
{
    std::vector<std::pair<Node*, int>> stack{{&root, 0}};
    while (!stack.empty()) {
        auto [node, depth] = stack.back();
        stack.pop_back();
        visit(*node, depth);
        // Slots are pushed from last to first so that slot 0 is popped first. This order decides
        // the palette numbering.
        for (int slot = kChildCount - 1; slot >= 0; --slot)
            if (node->children[slot])
                stack.emplace_back(node->children[slot].get(), depth + 1);
    }
}

/// The node whose direct children hold the fewest pixels, deepest first; null when no node has such children.
Node* FindFoldNode(Node& root)
{
    Node* best = nullptr;
    std::uint64_t bestCost = std::numeric_limits<std::uint64_t>::max();
    VisitDepthFirst(root, [&](Node& node, int depth) {
        bool holdsPixels = false;
        std::uint64_t pixels = 0;
        for (const auto& child : node.children)
            if (child && child->count > 0) {
                holdsPixels = true;
                pixels += child->count;
            }
        if (!holdsPixels)
            return;
        // A node at depth 3 with 500 pixels below it costs 500000500 and one at depth 2 with 10
        // pixels 600000010, so the deeper one folds first. On equal cost the node met first stays.
        const std::uint64_t cost = static_cast<std::uint64_t>(kCostDepth - depth) * kLevelCost + pixels;
        if (cost < bestCost) {
            bestCost = cost;
            best = &node;
        }
    });
    return best;
}

/// Takes every leaf below the node into the node itself; answers the number of leaves taken.
int FoldNode(Node& node)
{
    int taken = 0;
    for (auto& child : node.children) {
        if (!child)
            continue;
        VisitDepthFirst(*child, [&](Node& below, int) {
            if (below.count == 0)
                return;
            node.redSum += below.redSum;
            node.greenSum += below.greenSum;
            node.blueSum += below.blueSum;
            node.count += below.count;
            ++taken;
        });
        // Frees the subtree, so leaf pointers collected before a fold are no longer valid.
        child.reset();
    }
    return taken;
}

} // namespace

CReducedImage::CReducedImage() = default;
CReducedImage::~CReducedImage() = default;

void CReducedImage::Clear()
{
    // The leaf list points into the tree, so both are emptied together. The picture, its grid and
    // the pixel count stay.
    m_palette.clear();
    m_leaves.clear();
    m_pRoot.reset();
    m_nLeafCount = 0;
    m_nBackgroundIndex = -1;
    m_SewingOrder.clear();
    m_Positions.clear();
}

void CReducedImage::AddPixel(int red, int green, int blue)
{
    if (!m_pRoot)
        m_pRoot = std::make_unique<OctreeNode>();
    AddToTree(*m_pRoot, red, green, blue, 0, kTreeLevels, 1);
}

std::vector<std::pair<int, std::uint64_t>> CReducedImage::LeafWeights() const
{
    std::vector<std::pair<int, std::uint64_t>> weights;
    weights.reserve(m_leaves.size());
    // After a merge several leaves can share an index, and each carries the whole merged count, so
    // adding up their entries would count pixels more than once.
    for (const OctreeNode* leaf : m_leaves)
        weights.emplace_back(leaf->paletteIndex, leaf->count);
    return weights;
}

void CReducedImage::AddToTree(
    OctreeNode& node, int red, int green, int blue, int startLevel, int endLevel, std::uint64_t weight)
{
    OctreeNode* reached = &node;
    for (int level = startLevel; level < endLevel; ++level) {
        auto& child = reached->children[ChildSlot(red, green, blue, level)];
        if (!child)
            child = std::make_unique<OctreeNode>();
        reached = child.get();
    }
    // Tested before the count grows, so a leaf is counted once, on its first colour; this relies
    // on weights of at least 1.
    if (reached->count == 0)
        ++m_nLeafCount;
    reached->redSum += weight * static_cast<std::uint64_t>(red);
    reached->greenSum += weight * static_cast<std::uint64_t>(green);
    reached->blueSum += weight * static_cast<std::uint64_t>(blue);
    reached->count += weight;
}

int CReducedImage::FindLeaf(int red, int green, int blue) const
{
    const OctreeNode* node = m_pRoot.get();
    if (!node)
        return -1;
    for (int level = 0; level < kTreeLevels; ++level) {
        const OctreeNode* child = node->children[ChildSlot(red, green, blue, level)].get();
        // The path ends early at a folded branch, whose top node is the leaf, or at a colour the
        // tree never took in, where an inner node answers -1.
        if (!child)
            break;
        node = child;
    }
    return node->paletteIndex;
}

void CReducedImage::BuildPalette()
{
    m_palette.clear();
    m_leaves.clear();
    m_nLeafCount = 0;
    if (!m_pRoot)
        return;
    VisitDepthFirst(*m_pRoot, [&](OctreeNode& node, int) {
        if (node.count == 0)
            return;
        // Here an index equals the leaf's place in m_leaves; merging later breaks that match, so
        // the code after it goes by paletteIndex.
        node.paletteIndex = m_nLeafCount++;
        m_palette.push_back(node.MeanColour());
        m_leaves.push_back(&node);
    });
}

double CReducedImage::ColorDistance(double red1, double green1, double blue1, double red2, double green2, double blue2)
{
    const Luv a = ToLuv(red1, green1, blue1);
    const Luv b = ToLuv(red2, green2, blue2);
    const double dl = a.l - b.l;
    const double du = a.u - b.u;
    const double dv = a.v - b.v;
    // The result is a squared distance, so MergePairs takes its root. A lightness difference of
    // 100 alone gives about 0.96.
    return (dl * dl + du * du + dv * dv) * 0.00009615384615384615;
}

bool CReducedImage::FoldTree(int target)
{
    while (target < m_nLeafCount && m_nLeafCount >= 2) {
        OctreeNode* node = FindFoldNode(*m_pRoot);
        // Stops before a full fold could pass the floor. With a target of 10 the floor is 32: 39
        // leaves may still fold, 38 may not, since 38 - 7 = 31. Sensitivity targets are negative
        // and use the same floor.
        if (!node || m_nLeafCount - kLargestFold < std::max(target, kFewestFoldedColours))
            return false;
        const bool wasLeaf = node->count > 0;
        m_nLeafCount -= FoldNode(*node);
        // An empty parent turns into a leaf itself: folding three of 40 leaves gives 40 - 3 + 1 =
        // 38.
        if (!wasLeaf)
            ++m_nLeafCount;
    }
    return true;
}

void CReducedImage::ReducePalette(int target, int includeBackground, int mean)
{
    const int leaves = m_nLeafCount;
    // Nothing to reduce: the target is already met, there is at most one colour, or there are two
    // and the background is not included. Sensitivity targets never meet the first test.
    if (target >= leaves || leaves <= 1 || (leaves <= 2 && includeBackground == 0)) {
        BuildPalette();
        return;
    }
    if (target == kUnsetTarget)
        target = leaves <= kManyColours ? kFewColoursTarget : kManyColoursTarget;
    const bool reached = FoldTree(target);
    BuildPalette();
    if (!reached)
        MergePairs(target, mean);
}

void CReducedImage::MergePairs(int target, int mean)
{
    // Sensitivity 0 gives k = 1, 50 gives 0.5 and 100 gives 0, so a higher sensitivity stops the
    // merging earlier. A colour count as target does not use k.
    const double k = target <= 0 ? 1.0 + target * 0.01 : 0.0;
    // The stop grows with the root of the pixel count, as the weighted distances do: at k = 0.5 it
    // is 12 for 250000 pixels and 24 for a million. For a colour list it is 0, which leaves the
    // decision to the plain distance.
    const double weightedStop = m_nPixelCount > 0
        ? k * kWeightedStop / std::sqrt(kReferencePixels / static_cast<double>(m_nPixelCount))
        : 0.0;
    while (static_cast<int>(m_palette.size()) > std::max(target, 1)) {
        double bestWeighted = std::numeric_limits<double>::infinity();
        double bestDistance = 0.0;
        std::size_t bestI = 0;
        std::size_t bestJ = 0;
        bool found = false;
        for (std::size_t i = 0; i < m_leaves.size(); ++i) {
            const OctreeNode& a = *m_leaves[i];
            if (a.count >= kCountLimit)
                continue;
            const std::uint32_t ca = a.MeanColour();
            const double countRoot = std::sqrt(static_cast<double>(a.count));
            // Runs over all leaves, not just those after i, because the weight comes from the
            // first leaf alone and each pair has to be tried both ways round. At a distance of 0.1
            // a colour of 4 pixels weighs 0.2 and one of 10000 weighs 10, so rare colours are
            // absorbed first.
            for (std::size_t j = 0; j < m_leaves.size(); ++j) {
                const OctreeNode& b = *m_leaves[j];
                // Leaves with the same index were merged earlier and are one colour.
                if (a.paletteIndex == b.paletteIndex)
                    continue;
                const std::uint32_t cb = b.MeanColour();
                const double d = std::sqrt(ColorDistance(Red(ca), Green(ca), Blue(ca), Red(cb), Green(cb), Blue(cb)));
                const double w = d * countRoot;
                if (!found || w < bestWeighted) {
                    found = true;
                    bestWeighted = w;
                    bestDistance = d;
                    bestI = i;
                    bestJ = j;
                }
            }
        }
        // No pair is left when all leaves share one index or those below the count limit have no
        // partner; the palette may then stay above the target.
        if (!found)
            return;
        // Both limits must be exceeded to stop, so a rare colour still merges although it is
        // visibly different.
        if (target <= 0 && bestWeighted > weightedStop && bestDistance > k * kDistanceStop)
            return;
        MergeColors(bestI, bestJ, mean);
    }
}

void CReducedImage::MergeColors(std::size_t i, std::size_t j, int mean)
{
    const OctreeNode& first = *m_leaves[i];
    const OctreeNode& second = *m_leaves[j];
    // Indexes, total and sums are taken before the loop below, which overwrites the very leaves
    // that first and second refer to.
    const int a = first.paletteIndex;
    const int b = second.paletteIndex;
    const std::uint64_t n = first.count + second.count;
    std::uint64_t red = 0;
    std::uint64_t green = 0;
    std::uint64_t blue = 0;
    if (mean != 0) {
        red = first.redSum + second.redSum;
        green = first.greenSum + second.greenSum;
        blue = first.blueSum + second.blueSum;
    } else {
        // On equal counts the first colour wins. Multiplying its truncated mean by n makes the
        // later division return exactly that colour: a red sum of 602 over 3 pixels gives 200,
        // stored as 800 for n = 4.
        const OctreeNode& heavier = second.count > first.count ? second : first;
        red = heavier.redSum / heavier.count * n;
        green = heavier.greenSum / heavier.count * n;
        blue = heavier.blueSum / heavier.count * n;
    }
    const int kept = std::min(a, b);
    const int removed = std::max(a, b);
    // Visits all leaves, since earlier merges may have left several with either index. Merging 5
    // and 2 keeps 2 and moves 6 down to 5, in step with the erase from the palette below.
    for (OctreeNode* leaf : m_leaves) {
        if (leaf->paletteIndex == a || leaf->paletteIndex == b) {
            leaf->redSum = red;
            leaf->greenSum = green;
            leaf->blueSum = blue;
            leaf->count = n;
            leaf->paletteIndex = kept;
        } else if (leaf->paletteIndex > removed) {
            --leaf->paletteIndex;
        }
    }
    m_palette[kept] = static_cast<std::uint32_t>((red / n) | ((green / n) << 8) | ((blue / n) << 16));
    m_palette.erase(m_palette.begin() + removed);
    // From the first merge on this counts palette colours, while m_leaves keeps its length.
    --m_nLeafCount;
}

int CReducedImage::ReduceColorList(unsigned long* colours, const double* weights, int count, int target, int mean)
{
    Clear();
    // With no pixel count MergePairs sets its weighted stop to 0.
    m_nPixelCount = 0;
    m_pRoot = std::make_unique<OctreeNode>();
    // Without either array the result is an empty palette and 0, and nothing is written.
    if (!colours || !weights)
        count = 0;
    for (int n = 0; n < count; ++n) {
        const unsigned long colour = colours[n];
        if (colour == kNoColour)
            continue;
        AddToTree(*m_pRoot, Red(colour), Green(colour), Blue(colour), 0, kTreeLevels, WholeWeight(weights[n]));
    }
    ReducePalette(target, 1, mean);
    // The palette fits, as each entry adds at most one leaf. It comes in tree order, not input
    // order, and entries behind it keep their old values.
    std::copy(m_palette.begin(), m_palette.end(), colours);
    return static_cast<int>(m_palette.size());
}

} // namespace corvantia::interpreter
