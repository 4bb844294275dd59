#include "document/patterns/CustomShapePlacement.h"

#include "document/patterns/Custom.h"
#include "document/patterns/CustomFactory.h"
#include "document/patterns/ShapePlacement.h"
#include "objects/core/PatternLibrary.h"

namespace corvantia {

namespace {

CCustomFactory* Library()
{
    return dynamic_cast<CCustomFactory*>(GetPatternLibrary());
}

/// Places the library's chosen custom or a built-in shape as new objects. The clipboard and placing into a
/// selected object are not available.
class CLibraryShapePlacement final : public ICustomShapePlacement {
public:
    bool HasCurrentShape() const override { return m_current.builtInShape != 0 || CurrentCustom(); }
    bool HasPlaceableShapes() const override
    {
        const CCustomFactory* library = Library();
        return library && !library->PatternFills().empty();
    }
    const CurrentCustomShape& CurrentShape() const override { return m_current; }
    void SetCurrentShape(const CurrentCustomShape& shape) override { m_current = shape; }
    bool CanPlaceClipboard() const override { return false; }
    bool CanPlaceIntoObject() const override { return false; }

    bool Place(CEditView& view, COutlines* container, const CPoint2D& click, int targetType, int shapeKind, bool paste,
        const CPrjDefaults* defaults, std::vector<std::unique_ptr<COutlines>>& results) override
    {
        if (container || paste)
            return false;
        if (shapeKind != 0)
            return PlaceBuiltInShape(view, shapeKind, click, targetType, defaults, results);
        CCustom* custom = CurrentCustom();
        return custom && PlaceCustom(view, *custom, click, targetType, defaults, results);
    }

private:
    /// The chosen custom, looked up afresh so that a custom the library has since deleted is never placed.
    CCustom* CurrentCustom() const
    {
        const CCustomFactory* library = Library();
        if (!library || m_current.builtInShape != 0 || m_current.name.empty())
            return nullptr;
        return library->FindCustom(m_current.name, m_current.type);
    }

    CurrentCustomShape m_current;
};

} // namespace

ICustomShapePlacement& CustomShapePlacement()
{
    static CLibraryShapePlacement placement;
    return placement;
}

} // namespace corvantia
