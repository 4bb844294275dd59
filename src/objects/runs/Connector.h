#pragma once

#include "objects/core/Outlines.h"

#include <string>

namespace corvantia {

/// The straight move from one place of a design to the next: from one object's last stitch to the next one's
/// first, from letter to letter, or to the machine origin. It is laid in steps no longer than its stitch length
/// and has no stitches at all when one step covers the move, unless it is made to stitch always.
class CConnector : public COutlines {
public:
    static constexpr int CurrentSchema = 1;

    /// Made by the archive; the points come with the object's point list.
    CConnector();
    CConnector(int beginX, int beginY, int endX, int endY, int length, int always);
    ~CConnector() override;

    using COutlines::Serialize;
    const CRuntimeClass* GetRuntimeClass() const override;
    static const CRuntimeClass classRecord;
    void Serialize(CArchive& ar) override;

    std::string GetKindName() const override { return "Connector"; }
    void GenerateStitches(int notify) override;
    /// Mode 2 appends a straight point at the position; every mode rebuilds the wireframe from the points.
    void CalcWireframeAt(const CPoint2D& point, int mode) override;
    void CalcVectorBounds() override;
    int GetBoundingRect(CRect2D& rect, int flags) override;
    int GetColumnOutline(CondensedList& list) override;
    /// One black pixel per stitch, or at both ends while the move has no stitches; in a 3-D view the steps as
    /// lines from stitch to stitch.
    int Draw(COutlineDrawParams& params) override;

    IntPoint m_end;
    IntPoint m_begin;
    CRect2D m_bounds;
    int m_always = 0;
};

} // namespace corvantia
