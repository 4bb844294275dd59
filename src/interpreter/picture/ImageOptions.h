#pragma once

#include "interpreter/picture/ColourOrderGrid.h"

#include <string>
#include <vector>

namespace corvantia {
struct IntPoint;
}

namespace corvantia::interpreter {

class CImageInterpreter;
struct OIImageParams;
struct OITraceParams;

/// The choices of "Image Processing Options" over a freshly loaded picture: how many colours it is reduced to,
/// how strongly it is filtered, how far colours overlap, whether the background is traced, whether the desktop's
/// bitmap editor is started, and whether the result becomes vector outlines or embroidery; with the reduced
/// colours in sewing order, which the user may drag into another order. A dialog shows and edits these values;
/// changes to the colour choices run the preview again at once.
class CImageOptions {
public:
    static constexpr int kLeastColours = 1;
    static constexpr int kMostColours = 100;
    static constexpr int kLargestOverlap = 30;
    static constexpr int kLargestFilterLevel = 100;
    static constexpr int kLargestSensitivity = 100;
    /// `m_nOutput` choices.
    static constexpr int kVectorOutput = 0;
    static constexpr int kEmbroideryOutput = 1;

    CImageOptions(CImageInterpreter& interpreter, OIImageParams& image, OITraceParams& trace, bool allowVector);

    /// The seed point and polygon the previews and the final run are traced with; borrowed.
    void SetTraceArea(const IntPoint* seed, const std::vector<IntPoint>* polygon);

    /// Takes the values from the records.
    void Load();
    /// Writes the values back, derives the filter thresholds from the filter level, takes the colour order from
    /// the grid and runs the whole tracing; answers the run's result.
    int Store(std::string& editedPath);
    /// Reduces the picture again with the colour choices (the filter level, the overlap and the editor take effect
    /// on Store) and shows the colours in the grid.
    void RefreshPreview();
    /// Shows the reduced colours in sewing order in the grid.
    void FillColourWindow();
    /// What is wrong with the values as they stand, or empty when they can be stored.
    std::string Validate() const;

    bool AllowsVector() const { return m_bAllowVector; }
    CColourOrderGrid& Grid() { return m_Grid; }
    const CColourOrderGrid& Grid() const { return m_Grid; }

    int m_nFilterLevel = 50;
    int m_nColourCount = 1;
    int m_nSensitivity = 50;
    bool m_bSpecify = false;
    int m_nOverlap = 0;
    bool m_bLaunchEditor = false;
    bool m_bIncludeBackground = false;
    int m_nOutput = kVectorOutput;

private:
    int ColourSetting() const;
    int VectorOutput() const;

    bool m_bAllowVector;
    CImageInterpreter& m_interpreter;
    OIImageParams& m_image;
    OITraceParams& m_trace;
    CColourOrderGrid m_Grid;
    const IntPoint* m_pSeed = nullptr;
    const std::vector<IntPoint>* m_pPolygon = nullptr;
};

} // namespace corvantia::interpreter
