#pragma once

#include "geometry/transform/AffineTransformation.h"
#include "geometry/transform/RailGrid.h"

#include <vector>

namespace corvantia {

/// Two rails and the rectangle that the band between them replaces, as an envelope hands them to the objects it
/// bends. `backward` maps the band back onto the rectangle, as content is unbent before it is fitted to new rails.
struct DistortionEnvelope {
    std::vector<CPoint2D> firstRail;
    std::vector<CPoint2D> secondRail;
    CRect2D bounds;
    bool backward = false;
    /// Rails in perspective, on the surface reconstructed between them.
    bool perspective = false;
};

/// Bends a rectangle of the design into the band between two rails, optionally in perspective: an affine first
/// stage, then the rail grid. Owners build the rails from their control outlines and map their content through
/// it. The grid is prepared lazily: any change marks it out of date, and the next mapping brings it up to date.
/// Mappings update the grid's lookup caches, so one distortion must not be used by two threads at once.
class CDistortionTransformation : public CGeneralTransformation {
public:
    /// What `SetupGrid` takes; every member is optional.
    struct GridSetup {
        const std::vector<CPoint2D>* secondPoints = nullptr;
        const std::vector<CPoint2D>* firstPoints = nullptr;
        const CRect2D* rect = nullptr;
        /// A grid whose depth and rail points replace this one's.
        const CTransformation* source = nullptr;
        bool perspective = false;
        const std::vector<CTransformation::DPoint>* secondPoints3D = nullptr;
        const std::vector<CTransformation::DPoint>* firstPoints3D = nullptr;
        const double* depth = nullptr;
        const std::vector<int>* secondCorners = nullptr;
        const std::vector<int>* firstCorners = nullptr;
        /// Stored with the rectangle: segments are clipped to it before they are drawn.
        int clip = 0;
        const double* extraA = nullptr;
        const double* extraB = nullptr;
    };

    CDistortionTransformation() = default;
    CDistortionTransformation(const CDistortionTransformation& other);
    CDistortionTransformation& operator=(const CDistortionTransformation& other);
    ~CDistortionTransformation() override = default;

    /// Sets the rectangle and the rails. With a rectangle equal to the current one and neither rail nor depth
    /// given nothing changes; otherwise the distortion is out of date afterwards.
    void SetupGrid(const GridSetup& setup);
    /// The envelope's rails and bounds; a backward envelope maps the band back onto the bounds.
    void SetupGrid(const DistortionEnvelope& envelope);
    /// Copies the rectangle, the affine stage, both rails' points, the depth and the grid's two maps; corners,
    /// switches, exponents and flags stay as they are.
    void CopyFrom(const CDistortionTransformation& other);
    /// Moves both rails' points through a transformation (their weights stay).
    void TransformRails(const CGeneralTransformation& transformation);
    /// Brings the grid up to date with the rectangle and the rails.
    void Prepare() const;

    void TransformPoint(CPoint2D& point) const override;
    void TransformPointEx(CPoint2D& point, Vector3* position, Vector3* normal) const override;
    void InverseTransform(CPoint2D& point) const override;
    /// With clipping on, shortens the segment to the rectangle; false when it lies wholly outside.
    bool CheckSegment(CPoint2D& a, CPoint2D& b, int* clipped) const override;
    bool IsClipping() const override { return m_nClip != 0; }
    void SetMatrix(const CAffineTransformation& matrix) override;

    /// The stream form that owners write: the affine stage, both rails as points and the rectangle (four doubles,
    /// or with `doubleRect` false four whole numbers left, top, right, bottom). Loading drops the rails, which
    /// the owner rebuilds.
    virtual void SerializeData(CArchive& ar, bool doubleRect);
    /// "AffineTransformation" as text and the "Rectangle"; the rails are not kept. Answers true.
    using CGeneralTransformation::Serialize;
    bool Serialize(CXArchive& ar) override;

    const CRect2D& GetRect() const { return m_rect; }
    const CAffineTransformation& GetAffineStage() const { return m_affine; }
    CTransformation& Grid() { return m_grid; }
    const CTransformation& Grid() const { return m_grid; }
    bool IsOutOfDate() const { return m_bOutOfDate; }
    void MarkOutOfDate() { m_bOutOfDate = true; }
    /// Forward mappings use the inverse.
    int m_nInverted = 0;

private:
    void StoreRail(CArchive& ar, const CTransformation::GuideCurve& rail) const;
    static void SkipRail(CArchive& ar);

    mutable bool m_bOutOfDate = true;
    int m_nClip = 0;
    CRect2D m_rect;
    CAffineTransformation m_affine;
    mutable CTransformation m_grid;
};

} // namespace corvantia
