#pragma once

#include "generator/core/ObjectGenerator.h"
#include "generator/path/StitchPath.h"

#include <vector>

namespace corvantia {

/// Plain walks and connectors: equal stitches along each section of the line, the last on its key point.
class CWalkGenerator : public CObjectGenerator {
public:
    explicit CWalkGenerator(CGeneratorContext& context);

    virtual GenStatus Generate();
    /// Brings the needle from the current point to the target.
    virtual GenStatus EmitSegment(CPoint2D target);

protected:
    /// The walk's line from its first point list.
    CStitchPath BuildLine() const;
    /// How often the needle passes each planned stitch.
    virtual int PassesPerStitch() const { return 1; }

private:
    void StitchSectionPlain(const CStitchPath& path, int section, double& distance, double stitchLength);
    void StitchSectionAdaptive(CStitchPath& path, int section, double stitchLength);
    bool UsesAdaptivePlacement() const;
};

/// Bean walks: every stitch sewn forward, back and forward again as often as the bean count asks.
class CBeanWalkGenerator : public CWalkGenerator {
public:
    using CWalkGenerator::CWalkGenerator;
    GenStatus EmitSegment(CPoint2D target) override;

protected:
    int PassesPerStitch() const override;
};

/// Pattern walks: a motif laid along the line again and again, stretched to each stitch unless it carries
/// sequins, which keep their own size.
class CPatternWalkGenerator : public CWalkGenerator {
public:
    explicit CPatternWalkGenerator(CGeneratorContext& context);

    GenStatus Generate() override;
    GenStatus EmitSegment(CPoint2D target) override;

private:
    void PrepareMotif();

    CStitchPath m_motif;
    /// The digitised type of every motif point: 2 a stitch point, 17 to 20 a sequin, others mark the point before.
    std::vector<int> m_motifTypes;
    double m_motifSpan = 0.0;
    bool m_scaleToStitch = true;
};

/// The vector (x, y) turned by the direction of (dx, dy).
CPoint2D RotateByDirection(const CPoint2D& vector, const CPoint2D& direction);

} // namespace corvantia
