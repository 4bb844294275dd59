#pragma once

#include "generator/cmplxfill/FillContour.h"
#include "geometry/points/Point2D.h"

#include <cstdint>
#include <vector>

namespace corvantia {

class CFillRegion;
class CStitchParam;

/// Kinds of fill outline set: the main fill and the two underlays.
namespace FillLayer {
inline constexpr int kMain = 0;
inline constexpr int kPrimaryUnderlay = 1;
inline constexpr int kSecondaryUnderlay = 2;
} // namespace FillLayer

/// A contour vertex at which the rows of the fill start, split, merge or end.
struct FillEvent {
    enum Kind { kOpening = 0, kClosing = 1 };

    CPoint2D position;
    /// Index of the event in its own crossing list; -1 until the crossings are sorted.
    int crossingIndex = -1;
    int kind = kOpening;
    CFillRegion* first = nullptr;
    CFillRegion* second = nullptr;
};

/// The outline and holes of one complex fill turned into the row frame of one layer, with the grid of scan
/// rows, the sorted positions where each row crosses the contours and the events where the rows change.
class CFillOutlineSet {
public:
    /// Scan rows lie at most this far apart.
    static constexpr double kLargestRowStep = 2.5;

    CFillOutlineSet(const CStitchParam& record, int kind, int underlayCode);

    void BuildRows();
    void SortCrossings();

    /// The point of the fill nearest to `p`: on the rows, the nearer end of the nearest row segment; on the
    /// contours (all of them for a negative `contour`), the nearest edge point. `end` receives the point that a
    /// planner starts or ends at.
    CPoint2D NearestPoint(
        const CPoint2D& p, int& contour, int& segment, double& fraction, bool rowsOnly, CPoint2D* end) const;
    /// Whether the point lies inside the fill or on one of its edges.
    bool Contains(const CPoint2D& p) const;
    void ClipAllBelow(double y);
    /// The row-frame point in design coordinates, and back.
    CPoint2D ToDesign(const CPoint2D& p) const { return p.Rotate(m_rowAngle); }
    CPoint2D ToRowFrame(const CPoint2D& p) const { return p.Rotate(-m_rowAngle); }

    const CStitchParam& Record() const { return *m_record; }
    int Kind() const { return m_kind; }
    int UnderlayCode() const { return m_underlayCode; }
    double RowAngle() const { return m_rowAngle; }
    double RowSpacing() const { return m_rowSpacing; }
    double UnderlayMargin() const { return m_underlayMargin; }
    int RowSubdivision() const { return m_rowSubdivision; }
    double RowOrigin() const { return m_rowOrigin; }
    double RowStep() const { return m_rowStep; }
    const CPoint2D& EntryPoint() const { return m_entry; }
    const CPoint2D& ExitPoint() const { return m_exit; }
    void SetEntryPoint(const CPoint2D& p) { m_entry = p; }
    void SetExitPoint(const CPoint2D& p) { m_exit = p; }
    const CPoint2D& TopMost() const { return m_top; }
    const CPoint2D& BottomMost() const { return m_bottom; }
    const std::vector<CFillContour>& Contours() const { return m_contours; }
    std::vector<std::vector<double>>& Rows() { return m_rows; }
    const std::vector<std::vector<double>>& Rows() const { return m_rows; }
    std::vector<FillEvent>& Events() { return m_events; }
    const std::vector<FillEvent>& Events() const { return m_events; }
    const std::vector<std::vector<double>>& EventCrossings() const { return m_eventCrossings; }

private:
    void LoadContours();
    /// Lists each contour's edges by bands of rows, so that the inside test looks only at the edges near a point.
    void BuildEdgeBands();
    void ComputeExtremes();
    void CollectEvents();

    const CStitchParam* m_record;
    CPoint2D m_entry;
    CPoint2D m_exit;
    double m_rowAngle = 0.0;
    double m_rowSpacing = 0.0;
    int m_kind;
    double m_underlayMargin = 0.0;
    int m_rowSubdivision = 1;
    double m_rowOrigin = 0.0;
    double m_rowStep = kLargestRowStep;
    int m_underlayCode;
    std::vector<CFillContour> m_contours;
    std::vector<std::vector<double>> m_rows;
    std::vector<std::vector<double>> m_eventCrossings;
    std::vector<FillEvent> m_events;
    CPoint2D m_top;
    CPoint2D m_bottom;
    CPoint2D m_right;
    CPoint2D m_left;
    int m_halfRowCount = 0;
    /// Per contour and band, the edges whose heights reach into the band; empty until the rows are built.
    std::vector<std::vector<std::vector<std::uint32_t>>> m_edgeBands;
    std::vector<char> m_clockwise;
    double m_bandBase = 0.0;
};

} // namespace corvantia
