#pragma once

#include "geometry/points/Rect2D.h"
#include "geometry/transform/DistortionTransformation.h"
#include "objects/vectors/VectorObject.h"

namespace corvantia {

/// An envelope shaped like a bridge: a lower and an upper rail of digitised points whose ends are joined by
/// straight lines. Its source rectangle maps onto the band between the rails, and objects are warped through that
/// mapping. The selection tracker's envelope is one: it is made around the selection, the user reshapes its
/// rails, and the selected objects follow.
class CBridgeTransform : public CVectorObject {
public:
    static constexpr int CurrentSchema = 1;
    /// Schemas written for each older program version, oldest first: the five oldest do not know the class.
    static constexpr std::uint16_t DownLevelSchemas[7] = {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 1, 1};
    /// The edit lists of `GetEditList`.
    static constexpr int kLowerRailList = 2;
    static constexpr int kUpperRailList = 4;

    CBridgeTransform();
    ~CBridgeTransform() override;

    using CVectorObject::Serialize;
    const CRuntimeClass* GetRuntimeClass() const override;
    static const CRuntimeClass classRecord;
    void Serialize(CArchive& ar) override;

    int ObjectType() const override;
    std::string GetKindName() const override { return "BridgeTransform"; }

    /// Straight rails along the bottom and the top of the rectangle (design units, in any order), which becomes
    /// the source rectangle.
    void SetRectangle(const CRect2D& rect);
    /// The rails' curve points from their point lists.
    void CalcWireframeAt(const CPoint2D& position, int kind) override;
    /// The box of both rails' curve points; 0 without any.
    int GetBoundingRect(CRect2D& rect, int flags) override;
    /// Whether the point lies in the band: the closed polygon of the lower rail and the upper rail backwards,
    /// by the non-zero winding rule.
    int HitTestPoint(const CPoint2D& position) override;
    /// Both rails and the two joining lines, inverted over what lies below; the lines are red while flipped.
    void DrawEntryExitMarks(
        COutlineDrawParams& params, int force, const CGeneralTransformation* transformation) override;

    /// The lower rail's list for `kLowerRailList`, the upper's for `kUpperRailList`, otherwise none.
    DigitizePointList* GetEditList(int kind);
    DigitizePointList& LowerRail() { return m_rail1Points; }
    DigitizePointList& UpperRail() { return m_rail2Points; }
    const DigitizePtArray& LowerCurve() const { return m_outlinePts1; }
    const DigitizePtArray& UpperCurve() const { return m_outlinePts2; }
    const CRect2D& SourceRect() const { return m_source; }
    bool IsFlipped() const { return m_bFlip != 0; }

    /// The distortion before becomes the previous one, turned to take its warp back; the distortion is set up
    /// afresh from the rails, the source rectangle and the flip flag.
    void UpdateDistortion();
    /// Turns the flip flag over and updates the distortion.
    void ToggleFlip();
    /// Warps the object: the previous warp is taken back first, when there was one, then the distortion applies.
    /// Each warp reaches the object as an envelope, so that an object that keeps a bend of its own takes it in.
    void ApplyTo(COutlines& object) const;

private:
    CDistortionTransformation m_previous;
    CDistortionTransformation m_distortion;
    /// What set the two distortions up, as the warped objects take it: the previous one handed backward.
    DistortionEnvelope m_previousEnvelope;
    DistortionEnvelope m_envelope;
    /// Whether the distortion has been set up, and whether the previous one was when it was copied.
    bool m_bDistortionSet = false;
    bool m_bPreviousSet = false;
    /// The source rectangle, ordered: least x, greatest x, least y, greatest y.
    CRect2D m_source;
    std::int32_t m_bFlip = 0;
};

} // namespace corvantia
