#pragma once

namespace corvantia {

/// A region of the plane, asked point by point in whole units.
class CPointRegion {
public:
    virtual ~CPointRegion() = default;
    virtual bool ContainsPoint(int x, int y) const = 0;
};

/// The clip record of a column: a region where it lays no satin, eased in over the margin.
class CColumnClip {
public:
    double m_dMargin = 0.0;
    /// Not owned; null when the column has no region.
    const CPointRegion* m_pRegion = nullptr;
};

} // namespace corvantia
