#pragma once

#include "platform/serial/Object.h"
#include "stitches/points/DigitizePoint.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace corvantia {

class CArchive;
class CSGCustDensParams;
class CSGStitchLineParams;

/// The effects settings of an object: its custom density profile, drawn as control points in a plane of
/// its own and sampled into a curve, and the random-edge width.
class CSpecialEffects : public CObject {
public:
    static constexpr int CurrentSchema = 2;
    static constexpr std::uint32_t kCustomDensityOn = 0x4;
    /// The sides that the random edge roughens, and the blend of the custom density.
    static constexpr std::uint32_t kRandomEdgeSides = 0x03;
    static constexpr std::uint32_t kBlendOn = 0x80;
    /// Types from here on are the five profile types reversed.
    static constexpr int kFirstReversedType = 7;
    static constexpr int kReversedOffset = 6;

    CSpecialEffects() = default;
    CSpecialEffects(const CSpecialEffects& other);
    CSpecialEffects& operator=(const CSpecialEffects& other);
    ~CSpecialEffects() override;

    void SetCustomDensityType(int type);
    int GetCustomDensityType() const { return m_nType; }
    void ClearCustomDensity();
    void ClearCurve();
    const std::vector<std::unique_ptr<DigitizePoint>>& GetCurvePoints() const { return m_controlPoints; }
    const std::vector<DigitizePt>& GetCurve() const { return m_curve; }
    void CopyCurvePoints(const std::vector<std::unique_ptr<DigitizePoint>>& points);
    /// Replaces the curve by points given in the curve plane (the smoothed wireframe of the profile).
    void TakeCurveFromPlane(const std::vector<DigitizePt>& planePoints);
    /// Samples the control points into the curve through the registered curve builder.
    void RebuildCurve();
    /// Rebuilds the engine's custom density curve from the control points, which hold spacings: each becomes a
    /// part of the profile's range in percent, a smooth point where the control point is a curve point.
    void WriteCurveInto(CSGCustDensParams& density) const;

    double GetEdgeWidth() const { return m_dEdgeWidth; }
    void SetEdgeWidth(double width) { m_dEdgeWidth = width; }
    double GetMinDensity() const { return m_dMinDensity; }
    double GetMaxDensity() const { return m_dMaxDensity; }
    /// Stores a density given in internal points.
    void SetMinDensity(double points) { m_dMinDensity = points; }
    void SetMaxDensity(double points) { m_dMaxDensity = points; }
    void SetCurveScaleX(double scale) { m_dScaleX = scale; }
    void SetCurveScaleY(double scale) { m_dScaleY = scale; }
    void SetCurveOffsetY(double offset) { m_dOffsetY = offset; }
    void ToCurve(DigitizePt& point) const;
    void FromCurve(DigitizePt& point) const;

    /// Moves the profile's type and limits into the fill engine's record (`toEngine`) or back; the blend
    /// switch travels in bit 0x80 of the owner's stitch flags.
    void ExchangeCustomDensity(CSGCustDensParams& params, int& stitchFlags, bool toEngine);

    /// A style keeps these effects as its custom density record and the random edge of its fill: the profile's
    /// type, range and switches and the edge's sides and width go there, or come back from there.
    void ExchangeWithStyle(CSGCustDensParams& density, CSGStitchLineParams& fill, bool toStyle);

    const CRuntimeClass* GetRuntimeClass() const override { return &classRecord; }
    void Serialize(CArchive& ar) override;
    static const CRuntimeClass classRecord;

    std::uint32_t m_nFlags = 0;

private:
    int m_nType = 0;
    double m_dEdgeWidth = 0.0;
    double m_dMinDensity = 3.0;
    double m_dMaxDensity = 20.0;
    double m_dScaleX = 1.0;
    double m_dScaleY = 1.0;
    double m_dOffsetY = 0.0;
    std::vector<std::unique_ptr<DigitizePoint>> m_controlPoints;
    std::vector<DigitizePt> m_curve;
};

/// Smooths control points given in the curve plane into the wireframe of a plain curve. The design objects
/// register the walk's curve evaluation here; without one a curve cannot be rebuilt.
using CurveBuilder = std::vector<DigitizePt> (*)(const std::vector<DigitizePt>& planePoints);
void SetEffectCurveBuilder(CurveBuilder builder);

/// Writes or reads the schema word in front of an embedded record; 0xFFFF writes nothing and answers 0.
std::uint32_t SerializeRecordSchema(std::uint32_t schema, CArchive& ar);

/// Cap and miter settings of corners.
class CCapMiterParams {
public:
    double MiterAngle = 75.0; ///< "Miter.Angle"
    int MiterOverlap = 20; ///< "Miter.Overlap"
    double CapAngle = 45.0; ///< "Cap.Angle"
    int CapOverlap = 3; ///< "Cap.Overlap"
    double CapMaxStLen = 127.0; ///< "Cap.MaxStLen"
    int Miter = 0; ///< "Miter"
    int Cap = 0; ///< "Cap"
    int Smooth = 0; ///< "Smooth"
    int MiterType = 0; ///< "Miter.Type"

    void Serialize(CArchive& ar);
};

} // namespace corvantia
