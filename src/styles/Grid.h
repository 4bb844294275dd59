#pragma once

#include "platform/serial/Object.h"

#include <cstdint>

namespace corvantia {

/// The grid and origin settings of a design: lines or dots with main lines and subdivisions, and the two
/// origin axes. The project defaults hold one; the view draws from it.
class COru4Grid : public CObject {
public:
    static constexpr int CurrentSchema = 4;
    enum LineType { kLine = 0, kDot = 1 };
    enum DrawDirection { kHorizontalOnly = 0, kVerticalOnly = 1, kBoth = 2 };
    enum OriginPlace { kCenter = 0, kFirstStitch = 1 };
    /// Half a grid unit, but never less than 5 mm.
    static constexpr double kMinimumSpacing = 50.0;

    const CRuntimeClass* GetRuntimeClass() const override { return &classRecord; }
    /// The class archive form inside the project defaults: a schema word, then the layout of that schema
    /// (2 with whole-point spacings, 3 with double spacings, 4 adding subdivisions, snap and origin).
    void Serialize(CArchive& ar) override;
    static const CRuntimeClass classRecord;

    std::int32_t m_bShowGrid = 0;
    std::int32_t m_nOriginLineType = kLine;
    std::uint32_t m_crOriginColor = 0x0000FF; // red, as 0x00BBGGRR
    std::int32_t m_bShowOrigin = 0;
    std::int32_t m_nGridLineType = kLine;
    std::uint32_t m_crGridColor = 0x808080;
    std::int32_t m_nDrawDirection = kBoth;
    double m_dSpaceX = kMinimumSpacing;
    double m_dSpaceY = kMinimumSpacing;
    std::int32_t m_bSnapToGrid = 0;
    std::int32_t m_bGridAboveObjects = 0;
    std::int32_t m_nSubdivisions = 10;
    std::int32_t m_nPlaceOriginAt = kCenter;
    /// (0, 0) means none: the design origin is used.
    std::int32_t m_ptGridOriginX = 0;
    std::int32_t m_ptGridOriginY = 0;
};

} // namespace corvantia
