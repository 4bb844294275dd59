#pragma once

#include "colors/ColorInfo.h"

#include <cstdint>
#include <vector>

namespace corvantia {

class CExpandedPoint;
class CPoint2D;
class Surface;

/// How closely the needle penetrations of a design crowd together: a density of one byte a design unit over the
/// extent of the stitches, to which every plain stitch adds a weight that falls off with the distance. It draws
/// as a coloured plot over the design, and it thins out and moves penetrations that crowd too closely.
class CExpandedAnalyzer {
public:
    /// One collected expanded record: its rounded position, its place among the records and its function.
    struct DensityStruct {
        int x = 0;
        int y = 0;
        int index = 0;
        int function = 0;
    };
    /// The sensitivities of the filter and the densities above which a penetration is moved.
    enum Sensitivity { kLow = 0, kMedium = 1, kHigh = 2 };
    static constexpr double kDefaultMaxOffset = 1.5;

    CExpandedAnalyzer() = default;
    virtual ~CExpandedAnalyzer() = default;

    /// Rebuilds the density and the plot from the records of a design in sewing order and the thread colours of
    /// its colour blocks. False when the plot would be too large to hold; the density is then empty.
    bool Analyze(const std::vector<CExpandedPoint>& records, const std::vector<CColorInfo>& blockColours);
    /// Drops penetrations that add nothing and moves every one in a too dense spot to a nearby spot of lower
    /// density, no farther than the offset (at least 1).
    void ThinAndMove(double maxOffset, int sensitivity);
    /// The records as they stand after filtering.
    std::vector<CExpandedPoint> Records() const;

    /// The weight that a penetration at p adds to the cell at c.
    double GetWeight(const CPoint2D& cell, const CPoint2D& p) const;
    /// The density of the cell of a design position; 0 where it has none.
    int DensityAt(int x, int y) const;
    /// Draws the plot over the part of the view (design units) that is drawn, at the view's zoom percentage.
    void Draw(Surface& surface, int left, int top, int right, int bottom, int zoom) const;
    /// Draws the pixel image over a view that shows threads in 3D: densities in the ramp's colours, the rest
    /// transparent, over the whole plot rectangle at the view's zoom percentage.
    void DrawPixels(Surface& surface, int zoom) const;

    bool HasPlot() const { return !m_density.empty(); }
    const std::vector<DensityStruct>& DensityRecords() const { return m_records; }
    const std::vector<CColorInfo>& BlockColours() const { return m_blockColours; }
    /// The plot as 32-bit pixels (red, green, blue, alpha), a row a design unit from the smallest y, for views
    /// that draw pixels; transparent where there is no density.
    const std::vector<std::uint8_t>& ColourImage() const { return m_colourImage; }
    void GetPlotRect(int& left, int& top, int& right, int& bottom) const;
    /// The plot colour of a density, 0x00BBGGRR.
    std::int32_t RampColour(int density) const;
    /// Refills the pixel image from the density.
    void FillColourImage();

private:
    int Width() const { return m_right - m_left; }
    int Height() const { return m_bottom - m_top; }
    int Stride() const { return (Width() + 3) / 4 * 4; }
    std::uint8_t* Cell(int x, int y);
    /// Adds (sign 1) or takes away (sign -1) a penetration's weights over its disc.
    void Spread(int x, int y, int sign);
    /// The cost of putting a penetration at (x, y): the distance weighted by `factor` and the squared densities it
    /// would make over its disc.
    double PlacementCost(int x, int y, int fromX, int fromY, double factor) const;
    void ThinOut();
    void MoveCrowded(double offset, int threshold);

    std::vector<DensityStruct> m_records;
    int m_left = 0;
    int m_top = 0;
    int m_right = 0;
    int m_bottom = 0;
    std::vector<std::uint8_t> m_density;
    double m_radius = 3.0;
    double m_rampScale = 1.0;
    std::vector<std::uint8_t> m_colourImage;
    std::vector<CColorInfo> m_blockColours;
};

} // namespace corvantia
