#include "document/patterns/CustomShapePlacement.h"

namespace corvantia {

namespace {

/// Answers every question with "not available" and places nothing.
class CUnavailableShapePlacement final : public ICustomShapePlacement {
public:
    bool HasCurrentShape() const override { return false; }
    bool CanPlaceClipboard() const override { return false; }
    bool CanPlaceIntoObject() const override { return false; }
    bool Place(CEditView&, COutlines*, const CPoint2D&, int, int, bool, const CPrjDefaults*,
        std::vector<std::unique_ptr<COutlines>>&) override
    {
        return false;
    }
};

} // namespace

ICustomShapePlacement& CustomShapePlacement()
{
    static CUnavailableShapePlacement placement;
    return placement;
}

} // namespace corvantia
