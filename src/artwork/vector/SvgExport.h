#pragma once

#include "colors/ColorInfo.h"
#include "objects/core/VectorExporter.h"

#include <filesystem>
#include <string>
#include <vector>

namespace corvantia {

class CDesign;
class CFile;
class CXArchive;
struct CRect2D;

/// Writes the paths that design objects export as SVG path elements, grouped by design and by thread colour.
/// One SVG user unit is one design unit; y is flipped inside the exported area so that the drawing keeps its
/// place with the SVG y axis pointing down.
class CSVGVectorExporter : public CVectorExporter {
public:
    explicit CSVGVectorExporter(CXArchive& archive) : m_archive(archive) { m_colorInfo.m_nColor = kNoThread; }

    void SetFlip(double bottom, double top)
    {
        m_flipBottom = bottom;
        m_flipTop = top;
    }
    void SetConvertStitchObjects(bool convert) { m_bConvertStitchObjects = convert; }
    bool ConvertsStitchObjects() const { return m_bConvertStitchObjects; }

    void BeginGroup(const void* tag) override;
    void MoveTo(double x, double y) override;
    void LineTo(double x, double y) override;
    void CurveTo(double x1, double y1, double x2, double y2, double x3, double y3) override;
    void ClosePath() override;
    void EndGroup() override;
    void EndPath(int filled, int evenOdd) override;
    void SetColorInfo(const CColorInfo& info) override { m_colorInfo = info; }
    void SetLineWidth(double width) override { m_lineWidth = width; }
    void SetFillColor(ColorRef colour) override { m_fillColor = colour; }
    void SetLineColor(ColorRef colour) override { m_lineColor = colour; }
    void SetColorGroup(int mode, const CColorInfo* info) override;
    void CloseAllGroups() override;

private:
    /// A colour value that matches no thread, so that the first thread opens a colour group.
    static constexpr int kNoThread = -2;

    void AppendPoint(double x, double y);
    double FlippedY(double y) const { return m_flipBottom - y + m_flipTop; }

    CXArchive& m_archive;
    bool m_bConvertStitchObjects = false;
    ColorRef m_fillColor = 0;
    ColorRef m_lineColor = 0;
    double m_lineWidth = 1.0;
    CColorInfo m_colorInfo;
    int m_nGroupDepth = 0;
    std::string m_path;
    bool m_bColorGroupOpen = false;
    double m_flipBottom = 0.0;
    double m_flipTop = 0.0;
};

/// Writes the designs as an SVG 1.1 drawing into the file: a view box of whole centimetres that covers every
/// object and the rectangle (when given), one group per design, and every object's outline paths. With
/// `convertStitchObjects` the stitches of expanded-stitch objects are drawn as stroked runs.
int ExportDesignSVG(
    const std::vector<CDesign*>& designs, CFile& target, const CRect2D* rect, bool convertStitchObjects);

/// Writes the designs to an ".svg" file, or compressed as one gzip member to an ".svgz" file, through a
/// temporary name, covering the design grown by 5 units on every side. Empty on success, else what went wrong;
/// an earlier file at the path is then left whole.
std::string ExportSvgFile(const std::vector<CDesign*>& designs, const std::filesystem::path& path);

} // namespace corvantia
