#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace corvantia {

class CFillOutlineParams;
class CPoint2D;
class CStitchParam;
class CStitchPath;

/// Flags that the column end mode sets; the caller initialises them.
struct ColumnEndFlags {
    int centreRunOnly = 0;
    int returnRunOnly = 0;
    int forward = 0;
    int stopAfterFirstPass = 0;
};

/// What every generator is built from: the record being generated and, while a sub-generator stitches one
/// area or piece, that area's record, whose values replace some of the record's. Lives on the caller's stack
/// for one generation; the generators read the record only through it.
class CGeneratorContext {
public:
    explicit CGeneratorContext(const CStitchParam& record, const CFillOutlineParams* override = nullptr)
        : m_record(&record), m_override(override)
    {
    }

    const CStitchParam& Record() const { return *m_record; }
    const CFillOutlineParams* Override() const { return m_override; }
    void SetOverride(const CFillOutlineParams* override) { m_override = override; }

    /// The eight row-order bytes: the override's when there is one, else the record's.
    std::array<std::uint8_t, 8> GetRowOrder() const;
    /// The stitch length: the override's when there is one, else the record's.
    double StitchLength() const;
    /// The minimum stitch length of split stitches: the override's when there is one, else the record's.
    double MinStitchLength() const;

    bool HasEntryPoint() const;
    bool HasExitPoint() const;
    /// Positions of the record's entry and exit points; callers test that the point exists first.
    CPoint2D GetEntryPoint() const;
    CPoint2D GetExitPoint() const;

    /// Loads the record's motif into `first` (and its second outline into `second` when given); answers
    /// true when the record's outlines were used, false for the built-in motif.
    bool LoadMotif(CStitchPath& first, CStitchPath* second) const;
    /// Loads the record's profile outlines, or the six built-in ones; answers true for the record's.
    bool LoadProfileOutlines(std::vector<CStitchPath>& paths) const;
    void GetColumnEndFlags(ColumnEndFlags& flags) const;

private:
    const CStitchParam* m_record;
    const CFillOutlineParams* m_override;
};

/// Boundary mode of a complex fill's underlay layer for an underlay type.
int UnderlayMode(int underlayType);

/// Column spacing for a column width, interpolated in the record's table of spacings by width.
double SpacingForWidth(const CStitchParam& record, double width);

} // namespace corvantia
