#pragma once

#include "platform/serial/Object.h"

#include <array>
#include <cstdint>
#include <vector>

namespace corvantia {

class CArchive;
class CParamStream;
class CPoint2D;
class DigitizePt;

/// Kinds of `CFillOutlineParams::m_nOutlineType`.
namespace OutlineType {
inline constexpr int kHole = 0; ///< an outline of its parent area
inline constexpr int kFill = 1; ///< an area with its own stitching
inline constexpr int kSplit = 2; ///< an area without a stitcher of its own
inline constexpr int kParent = 3; ///< own stitching; its line range is its containment test
inline constexpr int kSatin = 6;
} // namespace OutlineType

/// The parameters of one inner outline of a complex fill, or of one nested area of a column or fill. Areas
/// form a tree below the root record that `CStitchParam::m_pAreaParams` names; while a sub-generator stitches
/// one area, the area's record overrides the object's own values.
class CFillOutlineParams : public CObject {
public:
    static constexpr int kSchema = 5;

    /// Copies every value but the working references and the child list.
    void CopyFrom(const CFillOutlineParams& source);
    void Serialize(CParamStream& stream, int schema);
    void Serialize(CArchive& ar) override;
    const CRuntimeClass* GetRuntimeClass() const override { return &classRecord; }
    static const CRuntimeClass classRecord;

    int m_nOutlineType = OutlineType::kHole; ///< "OutlineType"
    /// Two lattice vectors (x, y of the first, then of the second) on which tiled outlines repeat.
    std::array<double, 4> m_fillDoubles{0.0, 0.0, 0.0, 0.0};
    int m_nFillKind = 207; ///< stitch subtype of the area: 207 fill, 210 satin
    std::array<std::uint8_t, 8> m_partitionSequence{0, 1, 2, 3, 9, 9, 9, 9};
    int m_nNumPartLines = 4;
    double m_dPartLineAngle = 90.0;
    double m_dMinLineStitchLength = 8.0;
    double m_dStitchLength = 60.0;
    int m_nRandomFillType = 0;
    int m_bRandomFill = 0;
    int m_bAlternateSplit = 0;
    double m_dRandomFillFactor = 0.0;
    /// Whether the satin value applies; the generator reads it as the area's edge switch.
    int m_bUseSatinValue = 0;
    /// "SatinValue"; the generator reads it as the area's split length.
    double m_dSatinValue = 70.0;
    double m_dBlur = 0.0;
    int m_bTiled = 0; ///< the outlines repeat on the lattice
    /// The area's outline points, set by its owner for the time of a generation.
    const std::vector<DigitizePt>* m_pOutlinePoints = nullptr;
    int m_nOutlineWork2 = 0;
    /// The parent area while the tree is readied for a generation; null at the root. Not owned.
    const CFillOutlineParams* m_pParentParams = nullptr;
    /// The child areas; not owned.
    std::vector<CFillOutlineParams*> m_children;
};

} // namespace corvantia
