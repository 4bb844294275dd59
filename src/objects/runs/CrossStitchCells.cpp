#include "objects/runs/CrossStitchCells.h"

namespace corvantia {

namespace {

/// Before the cross-stitch objects are registered no object has cells: nothing waits and nothing is computed.
class CNoCrossStitchCells final : public ICrossStitchCells {
public:
    bool CellsPending(const COutlines&) const override { return false; }
    bool GenerateCells(COutlines&) override { return false; }
};

ICrossStitchCells* g_cells = nullptr;

} // namespace

ICrossStitchCells& CrossStitchCells()
{
    static CNoCrossStitchCells none;
    return g_cells ? *g_cells : none;
}

void SetCrossStitchCells(ICrossStitchCells* cells)
{
    g_cells = cells;
}

} // namespace corvantia
