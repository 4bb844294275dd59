#pragma once

#include "geometry/points/Point2D.h"

namespace corvantia {

/// The short-stitch state of a column: on the inside of a curve, where one side is much shorter than the
/// other, it decides which rungs stop short of the short side and where they end.
class CShortStitcher {
public:
    CShortStitcher(bool fillColumn, double shortStitchFactor, double minimumWidth);

    /// Sets the state for the stretch that comes next, given its two side lengths.
    void Prepare(double lengthA, double lengthB);
    /// True when the next rung is to be shortened.
    bool Advance();
    /// The end of the shortened rung from A towards B, given the previous rung.
    CPoint2D ShortenRung(
        const CPoint2D& a, const CPoint2D& b, const CPoint2D& previousA, const CPoint2D& previousB, bool midpointStart);

    bool IsActive() const { return m_active; }
    bool SecondSideLonger() const { return m_secondSideLonger; }
    /// The ends of the last rung, kept by the column generators.
    void SetLastRung(const CPoint2D& a, const CPoint2D& b)
    {
        m_lastA = a;
        m_lastB = b;
    }
    void SetLastPoint(const CPoint2D& point) { m_lastPoint = point; }

private:
    bool m_active = false;
    bool m_secondSideLonger = false;
    bool m_fillColumn;
    int m_cycle = 0;
    CPoint2D m_lastA;
    CPoint2D m_lastB;
    CPoint2D m_lastPoint;
    double m_minimumWidth;
    double m_ratio = 1.0;
    double m_accumulator = 0.0;
    double m_factor;
};

} // namespace corvantia
