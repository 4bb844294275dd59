/*
 * Applies a fabric style to existing objects or to a set of defaults. Five groups of values are
 * loaded from the style's defaults on construction, and each object is then given those that suit
 * its kind. Designs are walked down to their children, lettering takes a chosen part of its
 * values, and other objects are tried as fill, column and plain stitch object in that order. The
 * lock values go last to each object that is not a design.
 */
#include "document/pages/FabricStyleValues.h"

#include "lettering/object/Lettering.h"
#include "objects/core/ObjectTypes.h"
#include "objects/core/Outlines.h"
#include "objects/core/design/Design.h"
#include "objects/fills/OutlineGroup.h"
#include "styles/PrjDefaults.h"

namespace corvantia {

namespace {

/// A fill of the current object model: an outline group sewn as a fill.
COutlineGroup* FillOf(COutlines& object)
{
    if (object.ObjectType() != ObjectTypeCode::kOutlineGroup || !object.IsStitchObject())
        return nullptr;
    return dynamic_cast<COutlineGroup*>(&object);
}

} // namespace

CFabricStyleValues::CFabricStyleValues(const CPrjDefaults& styleDefaults)
{
    m_stitch.LoadFromDefaults(styleDefaults);
    m_column.LoadFromDefaults(styleDefaults);
    m_fill.LoadFromDefaults(styleDefaults);
    m_lock.LoadFromDefaults(styleDefaults);
    m_lettering.LoadFromDefaults(styleDefaults);
}

void CFabricStyleValues::StoreToObjects(const std::vector<COutlines*>& objects) const
{
    for (COutlines* object : objects)
        if (object)
            StoreToObject(*object);
}

void CFabricStyleValues::StoreToObject(COutlines& object) const
{
    // Comes before the design case, so a locked design keeps its children from being changed as
    // well.
    if (object.IsLocked())
        return;
    if (object.ObjectType() == ObjectTypeCode::kDesign) {
        // Designs inside designs are followed to any depth, and each child's own lock is checked
        // on the way.
        for (const auto& child : static_cast<CDesign&>(object).Children())
            StoreToObject(*child);
        return;
    }
    if (auto* lettering = dynamic_cast<CLettering*>(&object)) {
        CLetteringValues values;
        // The lettering's own values are loaded first, so that whatever is not replaced below is
        // stored back as it was.
        values.LoadFromObject(*lettering, false);
        // The alphabet stays: an empty name leaves it as it is.
        values.alphabetName.clear();
        values.stitchLength = m_lettering.stitchLength;
        values.connections = m_lettering.connections;
        values.horizontalOrder = m_lettering.horizontalOrder;
        values.verticalOrder = m_lettering.verticalOrder;
        values.fabricType = m_lettering.fabricType;
        values.sizeRange = m_lettering.sizeRange;
        values.StoreToObject(*lettering);
        m_lock.StoreToObject(object);
        return;
    }
    // Only one of the three groups is applied: the column store answers false for an object it
    // does not take, and just then the plain stitch values are used.
    if (COutlineGroup* fill = FillOf(object))
        m_fill.StoreToFill(*fill);
    else if (!m_column.StoreToObject(object, false))
        m_stitch.StoreToObject(object);
    m_lock.StoreToObject(object);
}

void CFabricStyleValues::StoreToDefaults(CPrjDefaults& defaults) const
{
    m_lettering.StoreToDefaults(defaults);
    m_stitch.StoreToDefaults(defaults);
    m_column.StoreToDefaults(defaults);
    m_lock.StoreToDefaults(defaults);
    m_fill.StoreToDefaults(defaults);
}

} // namespace corvantia
