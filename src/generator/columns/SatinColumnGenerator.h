#pragma once

#include "generator/columns/ColumnGenerator.h"

namespace corvantia {

/// Satin, zigzag and edge-fill columns: a straight stitch across every rung, long ones split at staggered
/// points, short stitches on the inside of curves and, for doubled rungs, a stitch back across.
class CSatinColumnGenerator : public CColumnGenerator {
public:
    explicit CSatinColumnGenerator(CGeneratorContext& context);

    GenStatus StitchRung(const CPoint2D& a, const CPoint2D& b) override;
    GenStatus StitchRungWithCorner(
        const CPoint2D& a, const CPoint2D& b, const CPoint2D& previousA, const CPoint2D& previousB, int side) override;
    GenStatus StitchRungPlain(const CPoint2D& a, const CPoint2D& b) override;

protected:
    double PieceLength() const override;
    /// A stitch from p to q, as a split line when the column splits long stitches and it is long enough.
    void StitchAcross(const CPoint2D& p, const CPoint2D& q, int endCode = StitchCode::kPlainEnd);
    bool SplitsStitch(const CPoint2D& p, const CPoint2D& q) const;
    void StitchSplit(const CPoint2D& p, const CPoint2D& q);
};

/// E-stitch columns: rungs slanted by half a step between the two sides, never sewn back across.
class CEStitchColumnGenerator : public CSatinColumnGenerator {
public:
    explicit CEStitchColumnGenerator(CGeneratorContext& context);
    GenStatus Generate(int matchedSides) override;
};

/// Tackle columns are stitched as E-stitch columns.
class CTackleColumnGenerator : public CEStitchColumnGenerator {
public:
    using CEStitchColumnGenerator::CEStitchColumnGenerator;
};

} // namespace corvantia
