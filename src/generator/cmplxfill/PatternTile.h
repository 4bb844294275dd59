#pragma once

#include "geometry/points/Point2D.h"

#include <vector>

namespace corvantia {

/// A user pattern repeated over the plane in tiles: each row of a fill is penetrated where it crosses the
/// pattern's lines. The tile is cut into rows half a row spacing apart with the sorted crossings of each; a fill
/// row that lies on a tile row reads them there, any other row crosses the lines themselves.
class CPatternTile {
public:
    /// The pattern's polylines, scaled into the tile by `Build`.
    std::vector<std::vector<CPoint2D>> shapes;

    /// Scales the shapes into a tile of the given size and finds the crossings of its rows; answers true when
    /// no tile row is left (the pattern crosses none), false otherwise, also when nothing could be built.
    bool Build(double width, double height, double rowSpacing);
    /// Chooses the tile row of a fill row at height y, or none when y lies between tile rows.
    void SelectRow(double y);
    void SetForward(bool forward) { m_forward = forward; }
    /// The distance along the row from x to the next crossing in the current direction.
    double DistanceToNextCrossing(double x, double y) const;
    /// The nearest crossing of the pattern with the line at height y after (before) x.
    double NextCrossingRight(double x, double y) const;
    double NextCrossingLeft(double x, double y) const;

    int RowCount() const { return m_rowCount; }
    int CurrentRow() const { return m_currentRow; }
    double TileWidth() const { return m_tileWidth; }
    double TileHeight() const { return m_tileHeight; }
    const std::vector<std::vector<double>>& TileRows() const { return m_tileRows; }

private:
    /// The crossings of the shapes with the line at tile height y.
    std::vector<double> CrossingsAt(double y) const;

    int m_rowCount = 0;
    int m_currentRow = -1;
    bool m_forward = true;
    double m_tileWidth = 0.0;
    double m_tileHeight = 0.0;
    double m_tilePitch = 0.0;
    std::vector<std::vector<double>> m_tileRows;
};

} // namespace corvantia
