#pragma once

#include <cstdint>
#include <vector>

namespace corvantia {

class CArchive;

/// The values a multi-head machine sews one colour with, or a whole design with: thread feeds, material
/// thickness, speed, the tail and trim, break detection and the automatic feed.
struct CVrColorSetting {
    static constexpr std::int32_t kNoFeedControl = -1;

    std::int32_t columnFeed = 40;
    std::int32_t runFillFeed = 100;
    std::int32_t materialFeed = 3;
    std::int32_t speed = 1200;
    std::int32_t layerThickness = 1;
    /// 0 long, 1 medium, 2 short.
    std::int32_t tailLength = 1;
    /// 0 normal, 1 metallic.
    std::int32_t trimType = 0;
    std::int32_t threadBreakDetection = 1;
    std::int32_t bobbinBreakDetection = 1;
    /// 0 standard, 1 automatic, `kNoFeedControl` when none is chosen.
    std::int32_t feedControlMode = kNoFeedControl;
    std::int32_t autofeedLowerLimit = 1;
    std::int32_t autofeedUpperLimit = 40;
    std::int32_t autofeedUpperLimitAdjust = 0;

    bool operator==(const CVrColorSetting&) const = default;
    void Serialize(CArchive& ar);
};

/// The multi-head machine values of a design: its own, and one setting per colour step when it is sewn by
/// colour. A design without settings per colour keeps the list empty.
struct CMachineSettings {
    CVrColorSetting values;
    bool settingsByColor = false;
    std::vector<CVrColorSetting> colorSettings;

    bool operator==(const CMachineSettings&) const = default;
    /// Writes or reads the values; a count beyond the bytes left is refused before anything is made.
    void Serialize(CArchive& ar);
};

} // namespace corvantia
