/*
 * Supplies the hoop page's lists and rules as functions that depend only on their arguments and
 * keep no state. The caller passes in what it knows of the current hoop, and for the fit test a
 * callback that decides whether a point lies inside.
 */
#include "document/pages/HoopValues.h"

#include "hoops/tables/HoopTables.h"
#include "stitches/expanded/ExpandedPoint.h"

#include <array>
#include <cmath>

namespace corvantia {

namespace {

// Ids are not positions: 8 is skipped, and the first two entries share 0, so an id does not always
// lead back to one name.
constexpr std::array kManufacturers{
    MachineManufacturer{"Arc - Varno", 0},
    MachineManufacturer{"Varno - Arc", 0},
    MachineManufacturer{"Tajima", 1},
    MachineManufacturer{"Barudan", 2},
    MachineManufacturer{"Brother", 3},
    MachineManufacturer{"Singer", 4},
    MachineManufacturer{"Viking", 5},
    MachineManufacturer{"Mitsubishi", 6},
    MachineManufacturer{"Pfaff", 7},
    MachineManufacturer{"Baby Lock", 9},
    MachineManufacturer{"Dravon", 10},
    MachineManufacturer{"Elna", 11},
    MachineManufacturer{"Terlin", 12},
    MachineManufacturer{"Poem", 13},
};

constexpr int kStitchFunction = 0;
constexpr int kSecondNeedleFunction = 4;

} // namespace

std::span<const MachineManufacturer> MachineManufacturers()
{
    // The array has static storage, so the span stays valid after the call.
    return kManufacturers;
}

std::vector<int> OfferedHoopTypes(int shownType, bool hasHoop, bool userDefined)
{
    std::vector<int> types;
    for (int type = HOOP_TYPE_CAP; type < HOOP_TYPE_CUSTOM_SHAPE; ++type)
        types.push_back(type);
    // Without a hoop the userDefined flag is ignored and the full list is offered.
    const bool builtIn = !hasHoop || !userDefined;
    // A user's hoop that already has the custom shape keeps that entry, so the list can still show
    // its type.
    if (shownType == HOOP_TYPE_CUSTOM_SHAPE || builtIn)
        types.push_back(HOOP_TYPE_CUSTOM_SHAPE);
    if (builtIn)
        for (int type = kFirstFixedHoopType; type < kHoopTypeCount; ++type)
            types.push_back(type);
    return types;
}

HoopControlStates HoopPageControlStates(bool hasHoop, bool userDefined, bool listEmpty, bool customType, bool multiRing)
{
    HoopControlStates states;
    states.shape = userDefined && !listEmpty;
    states.dimensions = userDefined && !customType && !listEmpty;
    states.hoopTools = !listEmpty;
    states.margin = hasHoop && userDefined && !listEmpty;
    // A built-in hoop can use this too if it is a multi-ring hoop.
    states.multiRing = hasHoop && (multiRing || userDefined) && !listEmpty;
    return states;
}

std::pair<std::int32_t, std::int32_t> ProjectSizeForHoop(float hoopWidth, float hoopHeight)
{
    // The fraction is dropped before doubling: a width of 100.9 gives 2 * 100 + 2 = 202, not 203.
    return {2 * static_cast<std::int32_t>(hoopWidth) + 2, 2 * static_cast<std::int32_t>(hoopHeight) + 2};
}

bool DesignFitsHoop(const std::vector<CExpandedPoint>& stitches, const std::function<bool(int x, int y)>& inside)
{
    // An empty list or a single stitch therefore fits.
    for (std::size_t i = 1; i < stitches.size(); ++i) {
        const int function = stitches[i].GetFunction();
        if (function != kStitchFunction && function != kSecondNeedleFunction)
            continue;
        const IntPoint point = stitches[i].GetPoint();
        if (!inside(point.x, point.y))
            return false;
    }
    return true;
}

} // namespace corvantia
