/*
 * Exchanges a design's name and measured sizes with a property manager, in one of two directions
 * per call. While the manager is defining, values are bound to keys; otherwise the name is read
 * back and a matching repeat key makes the design apply its spacing. The sizes are computed from
 * the bounding rectangle and the end stitches, and are not read back here.
 */
#include "objects/core/design/Design.h"
#include "properties/store/PropManagerBase.h"

namespace corvantia {

namespace {

/// The bounds that the pages show for the design's sizes and frame moves.
struct DesignSizeLimits {
    double minimum = 0.0;
    double maximum = 10000.0;
    double step = 200.0;
    double minimumRange = 0.0;
    double maximumRange = 100000.0;
    int measurement = 6;
    int decimals = 0;
};

constexpr DesignSizeLimits kSizeLimits{};
/// Flags of the design's name: shown as it is while it is the default name, editable once it differs.
constexpr int kDefaultNameFlags = 0;
constexpr int kOwnNameFlags = 2;
/// Flags of shown lengths: what is written back to them changes nothing.
constexpr int kShownLengthFlags = 1;
constexpr const char* kMixed = "*NULL*";

bool HasNeedlePattern(const CDesign& design)
{
    for (const auto& child : design.Children())
        if (child->GetNeedlePattern(0))
            return true;
    return false;
}

void BindFrameMovement(CPropManagerBase& manager, CDesign& design)
{
    CRect2D rect;
    design.GetBoundingRect(rect, 1);
    // The edges are sorted first, so width and height cannot come out negative whichever way round
    // the rectangle is stored.
    const double left = std::min(rect.left, rect.right);
    const double right = std::max(rect.left, rect.right);
    const double lower = std::min(rect.top, rect.bottom);
    const double upper = std::max(rect.top, rect.bottom);
    const COutlines* first = nullptr;
    const COutlines* last = nullptr;
    // Children without edit flags are passed over. If none has them, both points stay at the same
    // default and the two deltas are 0.
    for (const auto& child : design.Children())
        if (child->HasEditFlags()) {
            if (!first)
                first = child.get();
            last = child.get();
        }
    const IntPoint f = first ? first->GetFirstStitchPoint() : IntPoint{};
    const IntPoint l = last ? last->GetLastStitchPoint() : IntPoint{};
    // The frame moves run from the first stitch to each edge. With edges at -100 and 300 and a
    // first stitch at x 50, west is 150 and east 250, together the width of 400.
    const struct {
        const char* key;
        double value;
    } lengths[] = {
        {"DesignWidth", right - left},
        {"DesignHeight", upper - lower},
        {"FrameMoveWest", f.x - left},
        {"FrameMoveEast", right - f.x},
        {"FrameMoveNorth", upper - f.y},
        {"FrameMoveSouth", f.y - lower},
        {"FrameMoveDeltaX", static_cast<double>(l.x - f.x)},
        {"FrameMoveDeltaY", static_cast<double>(l.y - f.y)},
    };
    for (const auto& length : lengths)
        manager.BindUnits(length.key, length.value, &kSizeLimits, kShownLengthFlags);
}

} // namespace

void ExchangeDesignProperties(CPropManagerBase& manager, CDesign& design)
{
    manager.BeginGroup("Design", true);
    if (manager.IsDefining()) {
        const std::string name = design.GetName();
        manager.BindString("Name", name, name == "Design" ? kDefaultNameFlags : kOwnNameFlags);
        if (design.GetChildCount() > 0 && HasNeedlePattern(design))
            BindFrameMovement(manager, design);
        return;
    }
    const std::string name = manager.GetString("Name");
    // An empty text or the mixed marker is not taken as a name, so the design keeps the one it
    // has.
    if (!name.empty() && name != kMixed)
        design.SetName(name);
    if (manager.HasMatchingKey("Repeat", "ShiffliRepeat"))
        design.ApplyRepeatSpacing();
}

} // namespace corvantia
