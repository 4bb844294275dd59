#pragma once

#include "platform/serial/Object.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

namespace corvantia {

class CArchive;
class CParamStream;

/// The letter parameters of the older formats, which the project defaults convert their lettering record to
/// and from.
class CLetterParam : public CObject {
public:
    static constexpr int kSchema = 4;

    void Copy(const CLetterParam& source) { *this = source; }
    void Serialize(CParamStream& stream, int schema);
    void Serialize(CArchive& ar) override;
    const CRuntimeClass* GetRuntimeClass() const override { return &classRecord; }
    static const CRuntimeClass classRecord;

    int GetConnectFlag() const { return m_nConnectFlag; }
    void SetConnectFlag(int flag) { m_nConnectFlag = flag; }

    std::string m_strText;
    int m_bMonogramMode = 0;
    int m_nLetter2 = 0;
    int m_nLetter3 = 0;
    int m_bClockwise = 1;
    int m_bAlphabetKind1 = 0;
    /// 0 left, 1 centre, 2 right; stored as 16 bits.
    int m_nJustification = 1;
    double m_dLinePitch = 279.4;
    double m_dHorizontalSpacing = 0.0;
    double m_dVerticalSpacing = 0.0;
    double m_dBaselineAngle = 1.570796327;
    double m_dBaselineRadius = 762.0;
    double m_dHeight = 254.0;
    double m_dSlantAngle = 0.0;
    double m_dWidthPercent = 100.0;
    std::array<double, 3> m_monogramDensity{4.2, 4.2, 4.2};
    std::array<double, 3> m_monogramHeight{254.0, 254.0, 254.0};
    int m_nFabricType = -1;
    int m_nFabricSize = -1;
    /// A carried value, stored as 32 bits.
    std::int32_t m_pLetter9 = 0;
    int m_nBaselineKind = 2;
    int m_nStitchOrder = 9;
    int m_nConnectFlag = 1;
};

/// The shadow of a lettering or design object: offset, angle, overlap and how it is stitched.
class CShadowParams : public CObject {
public:
    static constexpr int kSchema = 4;

    CShadowParams();
    CShadowParams(double overlap, int alternate, int colorChange, int stitchType, int stitchTop);
    ~CShadowParams() override;
    /// A record of the same stored settings and identifier; what the owner built from them is not copied.
    std::unique_ptr<CShadowParams> CopySettings() const;

    void Serialize(CParamStream& stream, int schema);
    void Serialize(CArchive& ar) override;
    const CRuntimeClass* GetRuntimeClass() const override { return &classRecord; }
    static const CRuntimeClass classRecord;

    double m_dShadowOverlap = 0.0;
    double m_dShadowOffset = 25.0;
    double m_dShadowAngle = -45.0;
    int m_nAlternate = 0;
    std::uint32_t m_nUniqueId = 0;
    int m_nColorChange = 0;
    /// The shadow's own object, built by its owner; never stored.
    std::unique_ptr<CObject> m_pShadowObject;
    int m_nShadowWork1 = 0;
    int m_nStitchType = 0;
    int m_bPending = 0;
    int m_nStitchTop = 0;
    int m_nShadowWork2 = 0;
};

/// A shadow identifier made from the local time and the milliseconds the program has run.
std::uint32_t MakeShadowUniqueId();

} // namespace corvantia
