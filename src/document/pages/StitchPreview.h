#pragma once

#include "stitches/expanded/ExpandedPoint.h"

#include <memory>
#include <vector>

namespace corvantia {

class CStitchValues;
class CWalk;

/// The sample line of the stitch page: a straight run, as long as the preview is wide, sewn with the page's
/// pattern at the page's size and spacing.
class CStitchPreview {
public:
    /// The stitch length taken when neither the page nor a pattern gives one, in points.
    static constexpr double kFallbackStitchLength = 60.0;

    explicit CStitchPreview(double widthPoints);
    ~CStitchPreview();

    /// Sews the sample with the values. Blank sizes become 100 percent and a blank stitch length the pattern's
    /// repeat; with `resetSpacing` a decorative pattern shows its natural spacing. Answers whether any value
    /// of the page was filled in; false, with no stitches, while no pattern is chosen.
    bool Refresh(CStitchValues& values, bool resetSpacing);
    const std::vector<CExpandedPoint>& Stitches() const;
    double Width() const { return m_width; }
    /// The length of one repeat of the decorative pattern at its own size, in points; 0 for sequins and
    /// before a pattern was sewn.
    double PatternRepeat() const;

private:
    void LayLine(double length);

    std::unique_ptr<CWalk> m_run;
    double m_width;
};

} // namespace corvantia
