#pragma once

#include "generator/columns/ColumnGenerator.h"

#include <array>
#include <cstdint>

namespace corvantia {

/// Fill columns: every rung is a row of fill stitches of the record's stitch length, the rows offset from
/// each other by the row-offset cycle, like a fill laid across the column.
class CFillColumnGenerator : public CColumnGenerator {
public:
    explicit CFillColumnGenerator(CGeneratorContext& context);

    GenStatus StitchFillRow(CPoint2D start, CPoint2D end, CPoint2D third);
    GenStatus StitchRung(const CPoint2D& a, const CPoint2D& b) override;
    GenStatus StitchRungWithCorner(
        const CPoint2D& a, const CPoint2D& b, const CPoint2D& previousA, const CPoint2D& previousB, int side) override;
    GenStatus StitchRungPlain(const CPoint2D& a, const CPoint2D& b) override;

protected:
    double PieceLength() const override { return m_stitchLength; }

private:
    std::array<std::uint8_t, 8> m_rowOrder;
    double m_stitchLength;
    bool m_pendingStart = false;
    CPoint2D m_pendingStartPoint;
    int m_rowsInCycle;
    CPoint2D m_lastPoint;
};

} // namespace corvantia
