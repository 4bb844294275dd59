/*
 * Counts the visible pixels of a picture in a colour octree, reduces the tree to a palette, and
 * then uses both to repaint or index pixels. ReduceBitmap has to run first, because the other
 * methods look colours up in the tree and palette it leaves behind. A pixel's colour leads through
 * the tree to a node, and that node's group is its palette index. Pixels hold red in bits 16 to
 * 23, while palette colours hold it in the low byte.
 */
#include "artwork/colors/ColorReduction.h"
#include "artwork/colors/ColorReductionTree.h"

#include "platform/graphics/Picture.h"

#include <cfloat>

namespace corvantia {

namespace {

/// The deepest level colours are counted down to.
constexpr int kBitmapLeafLevel = 6;
// One level for each bit of an 8-bit channel, from the highest bit down.
constexpr int kLevels = 8;
/// Merged colours take the colour of the one with more pixels, not their average.
constexpr int kKeepLargerColour = 0;
constexpr std::uint32_t kTransparentEntry = 0;
// An index map stores palette index + 1 in a byte, so the last of 255 colours, index 254, is
// stored as 255.
constexpr std::size_t kMaxMappedColours = 255;

bool Visible(std::uint32_t argb)
{
    return (argb >> 24) != 0;
}

int ArgbRed(std::uint32_t argb)
{
    return static_cast<int>(argb >> 16 & 0xFF);
}

int ArgbGreen(std::uint32_t argb)
{
    return static_cast<int>(argb >> 8 & 0xFF);
}

int ArgbBlue(std::uint32_t argb)
{
    return static_cast<int>(argb & 0xFF);
}

/// The pixel with the colour's red, green and blue in place of its own, alpha kept.
std::uint32_t Recoloured(std::uint32_t argb, std::uint32_t colour)
{
    // Red and blue trade places between the two layouts: pixel 0x80112233 with colour 0x00C08040
    // becomes 0x804080C0.
    return (argb & 0xFF000000u) | (colour & 0xFF) << 16 | (colour >> 8 & 0xFF) << 8 | (colour >> 16 & 0xFF);
}

std::uint32_t OpaqueArgb(std::int32_t colour)
{
    const auto c = static_cast<std::uint32_t>(colour);
    return 0xFF000000u | (c & 0xFF) << 16 | (c >> 8 & 0xFF) << 8 | (c >> 16 & 0xFF);
}

} // namespace

int CColorReduction::ReduceBitmap(const Picture& picture, int tolerance, int least)
{
    Clear();
    m_width = picture.Width();
    m_height = picture.Height();
    m_leafCount = 0;
    if (!m_root)
        m_root = std::make_unique<OctTreeStruct>();
    for (int y = 0; y < picture.Height(); ++y)
        for (int x = 0; x < picture.Width(); ++x)
            if (const std::uint32_t argb = picture.Pixel(x, y); Visible(argb))
                AddColor(m_root, ArgbRed(argb), ArgbGreen(argb), ArgbBlue(argb), 0, kBitmapLeafLevel, 1);
    Reduce(-tolerance, true, kKeepLargerColour, least);

    // Each collected leaf joins the nearest palette colour, measured from the average it had when
    // collected. The strict comparison keeps the lower index when two palette colours are equally
    // near.
    for (OctTreeStruct* leaf : m_entries) {
        const std::int32_t c = leaf->colour;
        double best = DBL_MAX;
        for (std::size_t k = 0; k < m_palette.size(); ++k) {
            const std::int32_t p = m_palette[k];
            const double d
                = LuvDistance(c & 0xFF, c >> 8 & 0xFF, c >> 16 & 0xFF, p & 0xFF, p >> 8 & 0xFF, p >> 16 & 0xFF);
            if (d < best) {
                best = d;
                leaf->group = static_cast<int>(k);
            }
        }
    }
    m_colourCount = m_leafCount;
    return static_cast<int>(m_palette.size());
}

int CColorReduction::ReplaceBitmapColor(
    Picture& picture, int index, std::uint32_t colour, const ColourIndexMap* map) const
{
    // The map finds pixels by position, so earlier repainting doesn't affect the match. Without
    // it, a pixel is looked up by the colour it has now. The result counts changed pixels only
    // when no map is given.
    if (map) {
        if (map->width != picture.Width() || map->height != picture.Height())
            return 0;
        for (int y = 0; y < picture.Height(); ++y)
            for (int x = 0; x < picture.Width(); ++x)
                if (map->At(x, y) == index + 1)
                    picture.SetPixel(x, y, Recoloured(picture.Pixel(x, y), colour));
        return 0;
    }
    int changed = 0;
    for (int y = 0; y < picture.Height(); ++y) {
        for (int x = 0; x < picture.Width(); ++x) {
            const std::uint32_t argb = picture.Pixel(x, y);
            if (!Visible(argb))
                continue;
            if (PaletteIndexOf(FindLeaf(nullptr, ArgbRed(argb), ArgbGreen(argb), ArgbBlue(argb), 0)) != index)
                continue;
            picture.SetPixel(x, y, Recoloured(argb, colour));
            ++changed;
        }
    }
    return changed;
}

std::optional<ColourIndexMap> CColorReduction::MakeColourIndexMap(const Picture& picture) const
{
    if (m_palette.size() > kMaxMappedColours)
        return std::nullopt;
    ColourIndexMap map;
    map.width = picture.Width();
    map.height = picture.Height();
    map.indices.reserve(static_cast<std::size_t>(map.width) * static_cast<std::size_t>(map.height));
    for (int y = 0; y < map.height; ++y) {
        for (int x = 0; x < map.width; ++x) {
            const std::uint32_t argb = picture.Pixel(x, y);
            // 0 stands for a transparent pixel, and also for a colour whose node has no palette
            // index, as -1 + 1 is 0.
            int value = 0;
            if (Visible(argb))
                value = PaletteIndexOf(FindLeaf(nullptr, ArgbRed(argb), ArgbGreen(argb), ArgbBlue(argb), 0)) + 1;
            map.indices.push_back(static_cast<std::uint8_t>(value));
        }
    }
    // The transparent entry goes first, so that the stored values index the colour table directly.
    map.colourTable.push_back(kTransparentEntry);
    for (const std::int32_t colour : m_palette)
        map.colourTable.push_back(OpaqueArgb(colour));
    return map;
}

const CColorReduction::OctTreeStruct* CColorReduction::FindLeaf(
    const OctTreeStruct* start, int red, int green, int blue, int level) const
{
    const OctTreeStruct* node = start ? start : m_root.get();
    if (!node)
        return nullptr;
    // `level` must be the depth of the starting node. At level 0 the top bits choose the child:
    // red 200, green 100, blue 50 give bits 1, 0, 0 and child 4, and at level 1 bits 1, 1, 0 and
    // child 6. The walk ends at the first missing child, so a colour never counted still gets its
    // deepest existing ancestor.
    for (; level >= 0 && level < kLevels; ++level) {
        const auto bit = [level](int v) { return (v >> (7 - level)) & 1; };
        const OctTreeStruct* child = node->children[4 * bit(red) + 2 * bit(green) + bit(blue)].get();
        if (!child)
            break;
        node = child;
    }
    return node;
}

int CColorReduction::PaletteIndexOf(const OctTreeStruct* node)
{
    return node ? node->group : -1;
}

} // namespace corvantia
