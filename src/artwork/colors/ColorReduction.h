#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace corvantia {

class CDesign;
class CImage;
class COru4Palette;
class COutlines;
class Picture;

/// A grid of colour cells: rows of 32-bit values. Before mapping a cell holds a colour (0x00BBGGRR) or -1 for an
/// empty cell; after mapping the palette index + 1, or 0 for an empty or background cell.
using ColourGrid = std::vector<std::vector<std::int32_t>>;

/// An 8-bit indexed picture of a picture's reduced colours: index 0 is transparent, index i + 1 palette colour i.
struct ColourIndexMap {
    int width = 0;
    int height = 0;
    /// Row by row from the top.
    std::vector<std::uint8_t> indices;
    /// 0xAARRGGBB entries: fully transparent black first, then the palette colours, opaque.
    std::vector<std::uint32_t> colourTable;

    std::uint8_t At(int x, int y) const
    {
        return indices[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
    }
};

/// Reduces a colour array in place to the target count and answers the new count; `vector` tells that the colours
/// are those of vector artwork. The object interpreter provides this reduction.
class IColourReducer {
public:
    virtual ~IColourReducer() = default;
    virtual int ReduceColors(
        std::vector<std::int32_t>& colours, const std::vector<double>& weights, int target, bool vector)
        = 0;
};

/// Reduces a set of colours, taken from a picture, a grid of cells or the objects of a design weighted by how much
/// of the design they cover, to a small palette, and maps colours to it. A colour octree is merged from its deepest
/// and least used nodes up to 32 colours or the target; then the closest pairs of palette colours merge in the
/// L*u*v* colour space, down to the target or, for a negative target, until the closest pair differs visibly.
class CColorReduction {
public:
    struct OctTreeStruct;

    /// Asks `Quantize` to choose the number of colours itself.
    static constexpr int kAutomaticTarget = -10000;
    /// A target of this many colours builds a deeper tree, honours the excluded colour and keeps the palette's order.
    static constexpr int kFineTarget = 255;
    /// Excluded colours of `Quantize`: none, or the dominant border colour removed as background after mapping.
    static constexpr std::int32_t kExcludeNothing = -2;
    static constexpr std::int32_t kRemoveBackground = -1;

    CColorReduction();
    ~CColorReduction();
    CColorReduction(const CColorReduction&) = delete;
    CColorReduction& operator=(const CColorReduction&) = delete;

    /// Empties the palette and the current tree; the tree kept from the first input stays.
    void Clear();
    /// Mode 0 builds the palette from the picture or the grid, mode 1 builds it and maps the grid, mode 2 maps the
    /// grid with the present palette. The input is read once: later calls reduce the kept tree again. Throws
    /// std::invalid_argument for a grid without rows.
    void Quantize(const CImage* picture, ColourGrid* grid, int target, std::int32_t excluded, int mode);
    /// The same for a picture held in memory (ARGB pixels; transparent pixels take no part).
    void Quantize(const Picture& picture, int target);
    /// Reduces the weighted colours to the target and answers the palette size, which becomes the target count.
    int ReduceWeightedColours(int target, int mergeMode);
    /// Collects the thread colours of the design weighted by their use and proposes a target count.
    void CollectDesignColours(CDesign& design);
    /// Reduces the collected colours to the target count through the reducer and recolours the design: vector
    /// artwork takes the nearest reduced colours itself, stitches through the entries of the palette's colour
    /// slots. False when no reducer is given (the reduction is not available) or nothing was recoloured.
    bool ApplyReduction(CDesign& design, bool showsPicture, IColourReducer* reducer, COru4Palette* palette);

    /// Adds the colours to the tree as leaves at the depth, without reducing it: the pixels of one sampled cell,
    /// told apart as far as the depth allows.
    void AddColours(const std::vector<std::int32_t>& colours, int depth);
    /// Makes the palette the colours in their order, for mapping a grid with `Quantize` mode 2.
    void SetPalette(const std::vector<std::int32_t>& colours);
    /// The colour of the palette entry at a lightness quantile: mode 1 light, -1 dark, otherwise the middle.
    std::int32_t GetPercentileColour(int mode);
    /// Gives the object the palette colour nearest to its own; answers 0.
    int ApplyNearestColour(COutlines& object) const;
    /// Index of the nearest palette colour; -1 for -1 or an empty palette.
    int FindNearestIndex(std::int32_t colour) const;
    /// The palette colour most frequent along the grid's border.
    std::int32_t GetBackgroundColour(const ColourGrid& grid) const;
    /// Writes the picture with every visible pixel replaced by its nearest palette colour.
    void RemapBitmap(const Picture& source, Picture& destination);

    /// Counts the colours of a picture's visible pixels into a fresh tree and reduces them: a tolerance of 0 or
    /// more merges colours that differ less than it allows (10000 lets the number of colours choose the
    /// tolerance), a negative one -n asks for n colours; `least` is the fewest colours the tree phase leaves. Two
    /// merged colours take the colour of the one with more pixels. Every leaf then takes the palette colour nearest
    /// to the colour it was collected with. Answers the number of palette colours.
    int ReduceBitmap(const Picture& picture, int tolerance, int least);
    /// Gives every visible pixel of reduced colour `index` the red, green and blue of the colour, keeping its
    /// alpha, and answers how many changed. With an index map the map decides instead: pixels whose map value is
    /// index + 1 change, and the answer is 0; a map of another size changes nothing. Needs ReduceBitmap to have
    /// run on the same picture.
    int ReplaceBitmapColor(Picture& picture, int index, std::uint32_t colour, const ColourIndexMap* map) const;
    /// The index map of the picture's reduced colours; nothing when the palette has more colours than one byte
    /// numbers beside the transparent index.
    std::optional<ColourIndexMap> MakeColourIndexMap(const Picture& picture) const;
    /// The deepest node of the tree on the colour's path, from the start node (the root when null) at `level`;
    /// null without a tree.
    const OctTreeStruct* FindLeaf(const OctTreeStruct* start, int red, int green, int blue, int level) const;
    /// The palette index of a node, -1 for none or a node that carries no colour.
    static int PaletteIndexOf(const OctTreeStruct* node);

    /// The distance of two colours in L*u*v*, components 0 to 255.
    static double LuvDistance(double r1, double g1, double b1, double r2, double g2, double b2);

    const std::vector<std::int32_t>& Palette() const { return m_palette; }
    int GetColourCount() const { return m_colourCount; }
    int GetTargetCount() const { return m_targetCount; }
    void SetTargetCount(int count) { m_targetCount = count; }
    bool IsSmoothing() const { return m_smoothing; }

    /// A colour with the weight of its use.
    struct ColorStruct {
        std::int32_t colour = -1;
        double weight = 0.0;
    };
    const std::vector<ColorStruct>& WeightedColours() const { return m_weighted; }
    int GetColourSlots() const { return m_colourSlots; }

private:
    void AddColor(
        std::unique_ptr<OctTreeStruct>& node, int r, int g, int b, int startLevel, int leafLevel, std::uint64_t weight);
    int MergeChildren(OctTreeStruct* node, int limit);
    void Reduce(int target, bool pairwise, int mergeMode, int fallback);
    void BuildPalette();
    void BuildPaletteFrom(OctTreeStruct* node);
    void MergeEntries(std::size_t i, std::size_t j, int mergeMode);
    /// Finds and merges the closest pair of palette groups; false when the pair differs visibly (threshold mode)
    /// or there is none.
    bool MergeClosestPair(int target, int mergeMode);
    void SortPaletteByCount();
    void RemoveBorderColour(ColourGrid& grid);
    static std::unique_ptr<OctTreeStruct> CloneTree(const OctTreeStruct* node);
    int LeafLevelFor(int target) const;
    void ReduceInput(int target, const std::vector<std::int32_t>& colours);

    int m_colourCount = 0;
    int m_targetCount = 0;
    int m_colourSlots = 0;
    std::vector<ColorStruct> m_weighted;
    std::unique_ptr<OctTreeStruct> m_root;
    std::unique_ptr<OctTreeStruct> m_savedTree;
    int m_savedLeafCount = 0;
    int m_leafCount = 0;
    int m_width = 0;
    int m_height = 0;
    bool m_smoothing = false;
    int m_backgroundIndex = -1;
    std::vector<std::int32_t> m_palette;
    std::vector<OctTreeStruct*> m_entries;
};

} // namespace corvantia
