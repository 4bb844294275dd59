#pragma once

#include "geometry/transform/RailGrid.h"
#include "objects/columns/Column.h"

#include <array>
#include <vector>

namespace corvantia {

/// An envelope that bends other design content: a two-rail column whose first rail is one edge and whose second
/// rail is the other edge of a band, with a source rectangle that the band transformation maps onto the band.
/// Besides its rail points the user drags a pivot, a rotation handle and a move handle, which rotate or move
/// the whole guide. Content is refitted by mapping it back into the source rectangle through the rails it was
/// last fitted to, and forward through the current rails.
///
/// Rectangles of the guide are kept with `top` the edge of the first rail and `bottom` that of the second.
class CTransGuide : public CColumn2 {
public:
    static constexpr int CurrentSchema = 2;
    static constexpr int kTypeCode = 0x11111111;
    /// The built-in text that shows the angle of a rotation by the handle.
    static constexpr int kAngleText = 36015;

    CTransGuide();
    ~CTransGuide() override;

    using CColumn2::Serialize;
    const CRuntimeClass* GetRuntimeClass() const override;
    static const CRuntimeClass classRecord;
    void Serialize(CArchive& ar) override;

    /// Builds the guide on a rectangle widened by one unit: straight corners, two points a rail.
    void InitFromRect(const CRect2D& rect);
    /// Builds the guide on the given rails, their points joined straight, and the source rectangle that the band
    /// takes onto them (`top` the edge of the first rail). Each rail needs two points or more.
    void InitFromRails(const std::vector<CPoint2D>& first, const std::vector<CPoint2D>& second, const CRect2D& source);
    /// The pivot at the rectangle's centre and the rotation handle beyond the first rail's edge, both in the band.
    void SetHandlesFromRect(double left, double top, double right, double bottom);
    /// The same from the source rectangle, the rotation handle a zoom-dependent distance beyond the edge.
    void SetHandlesForZoom(int zoom);
    /// Applies a move or a rotation given by the handles to the rails.
    void ApplyDrag();
    /// The rails become those that the content is fitted to; the handles' start copies follow them.
    void SnapshotRails();
    /// Maps the content back through the rails it was fitted to and forward through the current rails.
    void RefitObject(COutlines& content);
    /// Moves the four corners for a new source rectangle, by whole-number scale factors.
    void ScaleCorners(const CRect2D& newRect, const CRect2D& oldRect);
    void OffsetGuide(float dx, float dy);
    double GetMeanHeight() const;
    double GetMeanLength() const;
    bool IsCorner(const DigitizePoint* point) const;
    /// Removes the point from its rail and answers 1, unless it is a handle or a corner (0).
    int DeletePointIfFree(DigitizePoint* point);
    /// The pivot or the rotation handle under the position, or null.
    DigitizePoint* HitTestPivotHandles(const CPoint2D& position, int zoom);
    bool HitTestCorners(const CPoint2D& position, int zoom) const;
    /// Which cursor the position asks for: 1 pivot, 2 rotation handle, 3 a straight point, 4 a curve point, 5 a
    /// segment of a rail, 8 inside the band (the guide can be moved), -1 elsewhere.
    int GetCursorCode(const CPoint2D& position, int zoom);
    /// After a click on a rail point, adds its partner on the other rail to the selection; 1 when there is one.
    int SelectPartnerPoint(const DigitizePoint* hit, std::vector<DigitizePoint*>& selection);
    /// The rectangle to repaint, in device units of the zoom: the guide's bounds and its two handles.
    CRect2D GetInvalidateRect(int zoom);

    void ApplyDistortion(const DistortionEnvelope& envelope) override;
    int GetBoundingRect(CRect2D& rect, int flags) override;
    /// Deletes the selected rail points other than corners and handles; the selection is emptied. Answers
    /// whether anything went.
    int DeleteSelectedPoints(std::vector<DigitizePoint*>& selection);
    int DeleteSelectedPoints(COru4DocInterface* document, std::vector<DigitizePoint*>& selection) override;
    /// Selects the rail points inside the rectangle; answers the selection hint.
    int SelectRailPoints(const CRect2D& rect, std::vector<DigitizePoint*>& selection);
    /// A moved handle is applied to the rails before they are recomputed; the guide never takes a point here.
    void CalcWireframeAt(const CPoint2D& position, int kind) override;
    void FitToRect(const CRect2D& target, const CRect2D& source, int mode) override;
    void Rotate(double angle, const CPoint2D* centre) override;
    void Mirror(const MirrorDescription& mirror);
    /// A guide shapes other content and is not sewn.
    void GenerateStitches(int reason) override;
    /// The rails in red joined by black ends, every point's marker and the two handles in magenta.
    void DrawGuide(COutlineDrawParams& params);

    int m_nGuideFlags = 0;
    /// The content that the guide bends; not owned.
    COutlines* m_pOwnerLettering = nullptr;
    CRect2D m_rcGuide;
    CRect2D m_rcSource;
    CTransformation m_Transformation;
    DigitizePoint m_Pivot;
    DigitizePoint m_RotateHandle;
    DigitizePoint m_MoveHandle;
    DigitizePoint m_MoveHandleStart;
    int m_nGuideState = 0;
    CPoint2D m_ptGuide;
    int m_bShowAngle = 0;
    DigitizePoint m_PivotStart;
    DigitizePoint m_RotateHandleStart;
    std::vector<DigitizePoint> m_DragStartPoints;
    std::array<DigitizePoint*, 4> m_Corners{};
    DigitizePtArray m_AppliedRail1;
    DigitizePtArray m_AppliedRail2;
    double m_dAngle = 0.0;
    int m_nMarkerSize = DefaultPointSize;

private:
    void TakeHandleStarts();
    void SetCorners();
    /// The band transformation on the source rectangle and the given rails.
    void PrepareBand(CTransformation& band, const DigitizePtArray& first, const DigitizePtArray& second) const;
    void DrawGuidePoint(COutlineDrawParams& params, const DigitizePoint& point, bool selected);
    void DrawHandle(COutlineDrawParams& params, const DigitizePoint& handle);
    std::vector<DigitizePoint*> RailPoints() const;
};

} // namespace corvantia
