#pragma once

#include "fillengine/input/DirectionLines.h"
#include "fillengine/iterators/PolygonIterator.h"

namespace corvantia {

/// Reads the lines of a CDirectionLines: object 0 the lines of kind 0, object 1 the others.
/// It reads the lines' state and must not outlive them.
class CDirectionIterator : public CPolygonIterator {
public:
    explicit CDirectionIterator(CDirectionLines::State* lines);
    ~CDirectionIterator() override;

    int GetNumObjects() const override;
    int GetNumOutlines(int object) const override;
    int GetNumOutlinePoints(int object, int outline) const override;
    /// x and y only.
    void GetPoint(int object, int outline, int point, double& x, double& y, unsigned* userValue, unsigned* kind,
        unsigned* value, unsigned* segment) const override;

private:
    const std::vector<std::vector<CPoint2D>>* List(int object) const;
    CDirectionLines::State* m_lines;
};

/// One or two straight splice lines proposed for one critical point.
struct SpliceStruct {
    int pointCount = 0; ///< 0, 2 or 4
    CPoint2D points[4];
};

/// Reads automatically proposed splice lines: one object per proposal, one two-point outline per line.
class CSpliceIterator : public CPolygonIterator {
public:
    CSpliceIterator() = default;
    ~CSpliceIterator() override;

    int GetNumObjects() const override;
    int GetNumOutlines(int object) const override;
    int GetNumOutlinePoints(int object, int outline) const override;
    void GetPoint(int object, int outline, int point, double& x, double& y, unsigned* userValue, unsigned* kind,
        unsigned* value, unsigned* segment) const override;

    std::vector<SpliceStruct>& Splices() { return m_splices; }

private:
    const SpliceStruct& Record(int object) const;
    std::vector<SpliceStruct> m_splices;
};

} // namespace corvantia
