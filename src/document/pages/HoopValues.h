#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

namespace corvantia {

class CExpandedPoint;

/// A maker of machines as the hoop page lists them; two names may share one id.
struct MachineManufacturer {
    std::string_view name;
    std::int32_t id;
};

/// The makers of machines in the order the page adds them.
std::span<const MachineManufacturer> MachineManufacturers();

/// The hoop types the type list offers: the plain shapes, "Custom Shape" when the shown type is custom or the hoop
/// is built in (or there is none), and the fixed types only for a built-in hoop or none.
std::vector<int> OfferedHoopTypes(int shownType, bool hasHoop, bool userDefined);

/// Which controls of the hoop page can be used.
struct HoopControlStates {
    bool shape = false; ///< type list, offsets, thickness, Delete, bitmap file, Change Associated Machines
    bool dimensions = false; ///< width and height
    bool hoopTools = false; ///< Edit Hoop Shape, Outer Hoop Shape, Sew Field Shape, Save As Default, Trace
    bool margin = false;
    bool multiRing = false;
};

/// The states for the current hoop (if any), whether the user made it, whether the list shows no hoop, whether
/// the selected type is the custom shape, and whether the hoop is a multi-ring hoop.
HoopControlStates HoopPageControlStates(
    bool hasHoop, bool userDefined, bool listEmpty, bool customType, bool multiRing);

/// The workspace that a hoop of that size (internal points) gives a project: twice each side in whole points,
/// and 2 more.
std::pair<std::int32_t, std::int32_t> ProjectSizeForHoop(float hoopWidth, float hoopHeight);

/// Whether the stitches fit in the sew field: every needle point (function 0 or 4) from the second stitch on,
/// each coordinate rounded to the nearest point, lies inside. The first stitch is where the frame starts.
bool DesignFitsHoop(const std::vector<CExpandedPoint>& stitches, const std::function<bool(int x, int y)>& inside);

} // namespace corvantia
