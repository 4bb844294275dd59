#include "objects/runs/CrossStitchCells.h"

namespace corvantia {

namespace {

/// No object has cells of its own: nothing waits and nothing is computed.
class CUnavailableCrossStitchCells final : public ICrossStitchCells {
public:
    bool CellsPending(const COutlines&) const override { return false; }
    bool GenerateCells(COutlines&) override { return false; }
};

} // namespace

ICrossStitchCells& CrossStitchCells()
{
    static CUnavailableCrossStitchCells cells;
    return cells;
}

} // namespace corvantia
