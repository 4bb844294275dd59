#pragma once

#include "interpreter/interface/IntRect.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace corvantia {
class Picture;
}

namespace corvantia::interpreter {

class PixelPolygon;

/// A pixel of the working picture, counted from its top left corner.
struct PixelPoint {
    int x = 0;
    int y = 0;
};

/// A picture on its way to being traced, and the reduction of its colours. Colours are 0x00BBGGRR.
///
/// The picture is loaded, scaled and smoothed, then reduced to a few colours; a grid of colour numbers (palette
/// indexes with the background left out, -1 for no colour) with a frame of two cells on every side says which
/// colour each pixel counts as. The colours get a sewing order in which a colour lying inside another comes after
/// it, and layer masks say which earlier colours reach under a pixel of a later one.
///
/// To reduce, an octree four levels deep collects the colours and folds its least used branches until a few dozen
/// remain; then the closest palette colours merge pairwise, by their L*u*v* distance weighted with their pixel count,
/// down to the target or, for a sensitivity target, until the closest pair differs visibly.
class CReducedImage {
public:
    /// A target of this value lets the reduction choose its sensitivity from the number of colours.
    static constexpr int kUnsetTarget = -10000;
    /// The entry of a colour list that takes no part, and the colour where there is none.
    static constexpr unsigned long kNoColour = 0xFFFFFFFF;
    /// A grid cell, or a pixel, that counts as no colour.
    static constexpr int kNoCell = -1;
    /// The cells around the picture on every side of the grid.
    static constexpr int kFrame = 2;
    /// Background modes of BuildGrid: find the background and leave it out, or trace it like any colour.
    static constexpr int kFindBackground = -1;
    static constexpr int kIncludeBackground = -2;
    /// The sewing position GetPixelLayer asks for to learn the last position present in a cell.
    static constexpr int kTopLayer = -100;

    CReducedImage();
    ~CReducedImage();
    CReducedImage(const CReducedImage&) = delete;
    CReducedImage& operator=(const CReducedImage&) = delete;

    /// Reduces count weighted colours to the target (a count above 0; 0 or below is minus a sensitivity from 0 to
    /// 100) and writes the palette over the first entries of the colour array. `mean` non-zero gives a merged pair
    /// their weighted mean, zero the colour of the heavier one. Answers the palette size.
    int ReduceColorList(unsigned long* colours, const double* weights, int count, int target, int mean);

    /// Empties the palette, the leaf list and the sewing order and deletes the tree.
    void Clear();

    // The picture.

    /// Loads the picture from the bitmap when one is given, else from the file. A metafile (a path ending in "emf"
    /// or "wmf") has no player here: the bitmap is its caller's rendering, taken at about 250,000 pixels over the
    /// rectangle's size, and without one it does not load. Transparent pixels are taken as lying on white.
    /// Non-zero when a picture is held.
    int Load(const std::string& path, const IntRect& rect, const Picture* bitmap);
    bool HasPicture() const { return m_pPicture != nullptr; }
    /// The picture held, or null.
    const Picture* GetPicture() const { return m_pPicture.get(); }
    /// Holds a copy of a picture already loaded and prepared.
    void SetPicture(const Picture& picture);
    /// The picture's width and height in pixels; 0 and 0 without one.
    void GetSize(int& width, int& height) const;
    /// Resamples the picture to (width x factor + 1, height x factor + 1) pixels, truncated.
    void Resize(double factor);
    /// Smooths the picture over a square window whose size grows with the filter level; below 34 nothing.
    void Prefilter(int level);
    /// The colour of a pixel, y counted from the top; -1 outside the clip region.
    int GetPixelColor(int x, int y) const;
    /// The palette index of a pixel's colour, -1 outside the picture; `withoutBackground` makes it a colour number.
    int GetPixelIndex(int x, int y, bool withoutBackground) const;

    /// Only pixels inside the region are reduced and traced; null takes the region away.
    void SetClipRegion(std::unique_ptr<PixelPolygon> region);
    /// The pixel whose connected area alone the next reduction keeps; nothing for the whole picture.
    void SetSeed(std::optional<PixelPoint> seed) { m_seed = seed; }
    /// The distance in design units that an earlier colour reaches under a later one.
    void SetOverlap(int overlap) { m_nOverlap = overlap; }

    // The reduced grid.

    /// Reduces the picture to the colour setting (above 0 a number of colours, else minus a sensitivity) and fills
    /// the grid: with `trace` every cell gets its colour number and the colours are ordered; without it every row
    /// keeps only what lies between its first and its last pixel that is not the background. The filter level and
    /// quotient are accepted and not read.
    void BuildGrid(int colours, int backgroundMode, int filterLevel, int filterQuotient, int trace);
    /// The background is the palette colour that the border pixels show most often.
    void ChooseBackground();
    /// Keeps only the cells of the seed's colour connected to it, as colour 0 of a one-colour palette.
    void FillFromSeed(int x, int y);
    /// A median filter of the grid's colour numbers over 3 x 3 or 5 x 5 cells; below 34 nothing.
    void ModeFilter(int level);
    /// The number of colours traced: the palette without the background.
    int GetColorCount() const;
    /// The colour sewn at a position, or with -1 the background colour; kNoColour for none.
    unsigned long GetColor(int position) const;
    /// The colour number of a cell, -1 outside the grid.
    int GetGridIndex(int column, int row) const;
    int GridWidth() const { return m_nGridWidth; }
    int GridHeight() const { return m_nGridHeight; }
    /// The grid as a picture, each cell's value as a colour and cells without one transparent; null without a grid.
    std::unique_ptr<Picture> ToBitmap() const;
    /// Writes the grid, frame included, as a 24-bit BMP file of the reduced colours, cells without colour in the
    /// background colour (white without one); false without a grid or when the file cannot be written.
    bool SaveBitmap(const std::filesystem::path& path) const;

    // Colour order and layers.

    /// Orders the colours for sewing so that a colour enclosed by another comes after it, else the larger first.
    void OrderColors();
    /// position -> colour number.
    const std::vector<int>& SewingOrder() const { return m_SewingOrder; }
    /// Sews the colours in the order of the list, each found by its palette colour; an order that does not name
    /// every colour once leaves the order as it was.
    void SetOrderFromColours(const std::vector<unsigned long>& colours);
    /// Fills the layer masks for the design rectangle that the picture covers (design units).
    void ComputeOverlap(int left, int top, int right, int bottom);
    /// For a cell of the grid and a sewing position: the position when the cell is of that colour, or of a later
    /// one the position's colour reaches under (then `overlap` is 1); with kTopLayer the last position present in
    /// the cell; -1 otherwise, outside the grid and on a cell without colour.
    int GetPixelLayer(int column, int row, int position, int& overlap) const;

    /// The palette index of the deepest node the colour reaches; -1 without a tree.
    int FindLeaf(int red, int green, int blue) const;
    const std::vector<std::uint32_t>& Palette() const { return m_palette; }
    int GetLeafCount() const { return m_nLeafCount; }

    /// The squared perceptual distance of two colours, channels 0 to 255 taken as linear RGB.
    static double ColorDistance(double red1, double green1, double blue1, double red2, double green2, double blue2);

    /// A node of the colour tree; defined with the reduction.
    struct OctreeNode;

private:
    void AddToTree(OctreeNode& node, int red, int green, int blue, int startLevel, int endLevel, std::uint64_t weight);
    void BuildPalette();
    void ReducePalette(int target, int includeBackground, int mean);
    /// Folds the tree's least used branches while more than a few dozen colours stay; false when it stopped
    /// before reaching the target, so that pairwise merging has to go on.
    bool FoldTree(int target);
    void MergePairs(int target, int mean);
    void MergeColors(std::size_t i, std::size_t j, int mean);
    /// Counts one pixel of the colour in the tree, which it makes when there is none.
    void AddPixel(int red, int green, int blue);
    /// The palette index and pixel count of every leaf, in leaf-list order.
    std::vector<std::pair<int, std::uint64_t>> LeafWeights() const;
    /// A colour number's palette index.
    int PaletteIndexOf(int colourNumber) const;
    std::int64_t& Cell(int column, int row)
    {
        return m_Grid[static_cast<std::size_t>(column) * static_cast<std::size_t>(m_nGridHeight)
            + static_cast<std::size_t>(row)];
    }
    std::int64_t CellValue(int column, int row) const
    {
        return m_Grid[static_cast<std::size_t>(column) * static_cast<std::size_t>(m_nGridHeight)
            + static_cast<std::size_t>(row)];
    }
    bool InGrid(int column, int row) const
    {
        return column >= 0 && row >= 0 && column < m_nGridWidth && row < m_nGridHeight;
    }
    void SizeGrid(int width, int height);
    void FillTracedGrid(int width, int height, bool withoutBackground);
    void FillFilteredGrid(int width, int height);
    /// The sewing position of a colour number, -1 for none.
    int PositionOf(int colourNumber) const;

    std::unique_ptr<OctreeNode> m_pRoot;
    int m_nLeafCount = 0;
    std::vector<std::uint32_t> m_palette;
    std::vector<OctreeNode*> m_leaves;
    int m_nBackgroundIndex = -1;
    /// The pixels of the loaded picture; 0 for a colour list.
    std::int64_t m_nPixelCount = 0;

    std::vector<int> m_SewingOrder;
    /// colour number -> sewing position.
    std::vector<int> m_Positions;
    std::unique_ptr<Picture> m_pPicture;
    int m_nOverlap = 0;
    /// Columns of cells, (width + 4) columns of (height + 4) cells.
    std::vector<std::int64_t> m_Grid;
    int m_nGridWidth = 0;
    int m_nGridHeight = 0;
    std::string m_path;
    /// One mask per grid cell: bit 0 for no colour, bit p + 1 for sewing position p.
    std::vector<std::uint64_t> m_LayerMasks;
    std::unique_ptr<PixelPolygon> m_pClip;
    std::optional<PixelPoint> m_seed;
};

} // namespace corvantia::interpreter
