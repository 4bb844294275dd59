#pragma once

#include "generator/core/StitchEnds.h"
#include "geometry/points/Point2D.h"

#include <cstdint>
#include <memory>

namespace corvantia {

class CGeneratorContext;
class CStitchParam;
class CStitchSplitter;

/// Status of generator operations; 0 is success.
using GenStatus = std::uint16_t;
inline constexpr GenStatus kGenOk = 0;

/// Function codes that generators write into expanded stitches.
namespace StitchCode {
inline constexpr int kStitch = 0;
inline constexpr int kColourChange = 1;
inline constexpr int kJump = 4;
inline constexpr int kBorerOpen = 8;
inline constexpr int kSequin = 16;
inline constexpr int kTrim = 32;
inline constexpr int kBorerClose = 64;
/// Default end code of a move: a plain stitch.
inline constexpr int kPlainEnd = -1;
/// End codes that place a stitch even for a move of length 0.
inline constexpr int kForcedEnd = 50;
inline constexpr int kForcedEndAlt = 51;
/// Requested codes 17 to 20 place a sequin with attribute 1 to 4.
inline constexpr int kFirstSequinRequest = 17;
inline constexpr int kLastSequinRequest = 20;
} // namespace StitchCode

/// Base of every object generator: the context it reads, the needle's position and the owned splitter, with
/// the three operations through which stitches reach the record's output array.
class CObjectGenerator {
public:
    explicit CObjectGenerator(CGeneratorContext& context);
    virtual ~CObjectGenerator();
    CObjectGenerator(const CObjectGenerator&) = delete;
    CObjectGenerator& operator=(const CObjectGenerator&) = delete;

    /// Places the first stitch of a run at the point (a jump for connectors).
    GenStatus StartRun(const CPoint2D& point);
    /// Moves the needle to the target in the fewest equal stitches the splitter allows; `endCode` marks the last.
    GenStatus AppendRun(const CPoint2D& target, int endCode);
    /// Appends one stitch to the output array.
    GenStatus EmitStitch(CPoint2D point, int code);

    double SetStitchLength(double length);
    /// a * b, but never below the generator's minimum factor.
    double ClampedProduct(double a, double b) const;

    const CPoint2D& CurrentPoint() const { return m_current; }
    bool Started() const { return m_started; }
    CGeneratorContext& Context() const { return *m_context; }
    const CStitchParam& Record() const;
    CStitchSplitter& Splitter() const { return *m_splitter; }

protected:
    void SetSplitter(std::unique_ptr<CStitchSplitter> splitter);
    /// Continues a run that another generator sewed up to `point`: the next move starts there.
    void ContinueFrom(const CPoint2D& point)
    {
        m_current = point;
        m_started = true;
    }
    /// The generator's minimum for spacings and factors.
    double MinimumFactor() const { return m_minimumFactor; }

private:
    double m_minimumFactor = 0.5;
    CPoint2D m_current;
    CGeneratorContext* m_context;
    std::unique_ptr<CStitchSplitter> m_splitter;
    bool m_started = false;
};

} // namespace corvantia
