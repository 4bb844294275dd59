#pragma once

#include "artwork/colors/ColorReduction.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace corvantia {

class CCrossStitchWalk;
class CImage;
class COru4Doc;
class COutlines;

/// Turns a picture into a new cross stitch: the picture is sampled on a grid of cells, the cell colours are
/// reduced to a number of threads, which the user may reorder, and each cell gets the number of its thread. A
/// picture that cannot be sampled as it lies (vector art, or turned off the axes), or none at all, is first drawn
/// with the selected objects into a picture of the program's own.
class CCrossStitchConversion {
public:
    /// Which lightness among a cell's pixels stands for the cell: the darker, the middle or the lighter.
    enum Filter { kLow = 0, kMedian = 1, kHigh = 2 };

    CCrossStitchConversion();
    ~CCrossStitchConversion();

    /// Samples the first picture of the list (or what the selection draws) on cells of the size, builds the
    /// palette of all cell colours and finds the background; false when there is nothing to sample.
    bool Start(COru4Doc& document, const std::vector<CImage*>& pictures, double cellWidth, double cellHeight);
    /// Samples the picture again, as cells of another size or another filter ask.
    void Resample(double cellWidth, double cellHeight);

    /// "Number of Colors:": the cells' colours reduced to that many threads.
    void SetColourCount(int count);
    int ColourCount() const { return m_nColors; }
    /// "Include Background": the background colour becomes one of the threads, or its cells stay empty.
    void SetIncludeBackground(bool include);
    bool IncludesBackground() const { return m_bIncludeBackground; }
    void SetFilter(int filter) { m_nFilter = filter; }
    int GetFilter() const { return m_nFilter; }
    /// The threads in the order shown, the background among them only when it is included.
    const std::vector<std::int32_t>& Colours() const { return m_colors; }
    /// The order the user dragged the threads into.
    void SetColourOrder(std::vector<std::int32_t> colours) { m_colors = std::move(colours); }
    std::int32_t Background() const { return m_nBackground; }

    /// The cells as sampled: columns of colours, -1 where a cell has none.
    const std::vector<std::vector<std::int32_t>>& Grid() const { return m_grid; }
    int OriginColumn() const { return m_originColumn; }
    int OriginRow() const { return m_originRow; }

    /// What Apply does besides making the object.
    struct ApplyOptions {
        /// The sheet opened with Ctrl held: the new object replaces the selection.
        bool replaceSelection = false;
        /// The cell size changed since sampling: sample again with the new object's cells.
        bool resample = false;
        /// Each thread becomes the nearest colour of the project palette.
        bool usePaletteColours = false;
    };
    /// Makes the cross stitch into the current design (a plain one, else a new design) as one undo step. `store`
    /// gives the new object the page's settings before its cells are made. The new object, or null.
    CCrossStitchWalk* Apply(
        COru4Doc& document, const std::function<void(CCrossStitchWalk&)>& store, const ApplyOptions& options);

private:
    /// Where the sampled pixels come from.
    struct Source;

    void Sample(const Source& source, double cellWidth, double cellHeight);
    void BuildPalette();
    /// Adds the background to the threads or takes it out, as "Include Background" asks.
    void SyncBackgroundColor();
    std::int32_t CellColour(const std::vector<std::int32_t>& pixels) const;

    std::unique_ptr<Source> m_source;
    CColorReduction m_reducer;
    std::vector<std::vector<std::int32_t>> m_grid;
    int m_originColumn = 0;
    int m_originRow = 0;
    std::vector<std::int32_t> m_colors;
    int m_nColors = 0;
    std::int32_t m_nBackground = -1;
    bool m_bBackgroundFixed = false;
    bool m_bIncludeBackground = false;
    int m_nFilter = kLow;
};

} // namespace corvantia
