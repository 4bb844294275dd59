#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace corvantia::interpreter {

/// Reduces the colours of a picture, or of a weighted list of colours, to a small palette. Colours are 0x00BBGGRR.
/// An octree four levels deep collects the colours and folds its least used branches until a few dozen remain; then
/// the closest palette colours merge pairwise, by their L*u*v* distance weighted with their pixel count, down to the
/// target or, for a sensitivity target, until the closest pair differs visibly.
class CReducedImage {
public:
    /// A target of this value lets the reduction choose its sensitivity from the number of colours.
    static constexpr int kUnsetTarget = -10000;
    /// The entry of a colour list that takes no part.
    static constexpr unsigned long kNoColour = 0xFFFFFFFF;

    CReducedImage();
    ~CReducedImage();
    CReducedImage(const CReducedImage&) = delete;
    CReducedImage& operator=(const CReducedImage&) = delete;

    /// Reduces count weighted colours to the target (a count above 0; 0 or below is minus a sensitivity from 0 to
    /// 100) and writes the palette over the first entries of the colour array. `mean` non-zero gives a merged pair
    /// their weighted mean, zero the colour of the heavier one. Answers the palette size.
    int ReduceColorList(unsigned long* colours, const double* weights, int count, int target, int mean);

    /// Empties the palette and the leaf list and deletes the tree.
    void Clear();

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

    std::unique_ptr<OctreeNode> m_pRoot;
    int m_nLeafCount = 0;
    std::vector<std::uint32_t> m_palette;
    std::vector<OctreeNode*> m_leaves;
    int m_nBackgroundIndex = -1;
    /// The pixels of the loaded picture; 0 for a colour list.
    std::int64_t m_nPixelCount = 0;
};

} // namespace corvantia::interpreter
