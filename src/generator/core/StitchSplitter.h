#pragma once

#include <cstdint>
#include <vector>

namespace corvantia {

class CExpandedPoint;
class CGeneratorContext;

/// The stitch-length policy of one object being generated. `AppendRun` reads it for every move; generators
/// change it for the duration of their own work and restore it. Lengths are whole units held as doubles.
class CStitchSplitter {
public:
    /// Mode in which moves are cut at the scaled stitch length; other modes cut only over-long moves.
    static constexpr int kPlainMoves = 1;
    /// No stitch is shorter than this, in whole units.
    static constexpr int kMinimumStitchLength = 4;

    explicit CStitchSplitter(const CGeneratorContext& context);
    virtual ~CStitchSplitter();
    CStitchSplitter(const CStitchSplitter&) = delete;
    CStitchSplitter& operator=(const CStitchSplitter&) = delete;

    /// The value truncated to whole units, times the factor truncated again, and never below the minimum.
    double ScaledLength(double value, double factor) const;
    /// Sets the scaled stitch length; answers the factored length held before.
    double SetStitchLength(double length);
    int SetMode(int mode);
    int Mode() const { return m_mode; }
    bool IsPlain() const { return m_mode == kPlainMoves; }

    int GetMaxLength() const { return m_maxLength; }
    void SetMaxLength(int length) { m_maxLength = length; }
    int GetMinLength() const { return m_minLength; }
    void SetJumpFlag(bool on) { m_jumpFlag = on; }
    bool JumpFlag() const { return m_jumpFlag; }
    bool ConnectorFlag() const { return m_connectorFlag; }

    double StitchLength() const { return m_stitchLength; }
    double ScaledStitchLength() const { return m_scaledStitchLength; }
    void SetScaledStitchLength(double length) { m_scaledStitchLength = length; }
    double FactoredLength() const { return m_factoredLength; }
    double LengthFactorA() const { return m_lengthFactorA; }
    void SetLengthFactorA(double factor) { m_lengthFactorA = factor; }
    double LengthFactorB() const { return m_lengthFactorB; }
    void SetLengthFactorB(double factor) { m_lengthFactorB = factor; }

private:
    std::vector<CExpandedPoint>* m_output;
    int m_mode = 0;
    double m_stitchLength;
    double m_lengthFactorA = 1.0;
    double m_lengthFactorB = 1.0;
    double m_scaledStitchLength = 0.0;
    bool m_connectorFlag;
    bool m_jumpFlag;
    double m_factoredLength = 0.0;
    int m_maxLength;
    int m_minLength = kMinimumStitchLength;
};

/// The splitter of plain runs: walks, connectors, manual objects, underlay runs.
class CPlainSplitter : public CStitchSplitter {
public:
    using CStitchSplitter::CStitchSplitter;
};

/// The splitter of the fill column and the grid region stitcher.
class CColumnSplitter : public CStitchSplitter {
public:
    using CStitchSplitter::CStitchSplitter;
};

/// The splitter of bean and pattern walks: pattern walks keep their stitch length unrounded.
class CPatternSplitter : public CPlainSplitter {
public:
    explicit CPatternSplitter(const CGeneratorContext& context);
};

} // namespace corvantia
