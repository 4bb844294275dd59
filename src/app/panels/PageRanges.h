/*
 * Gives the property pages one set of control sizes and number ranges, so that pages using the
 * same constant offer the same limits. Being inline constexpr, the constants can be included by
 * many source files without clashing definitions.
 */
#pragma once

#include "app/panels/DynamicControls.h"
#include "platform/units/Measurements.h"

// Sizes and value limits that several property pages share. Lengths are internal units; the shown unit is the
// user's.

namespace corvantia {

inline constexpr int kWideCombo = 120;
inline constexpr int kNarrowCombo = 70;
inline constexpr int kBeanCombo = 50;
inline constexpr int kComboListHeight = 160;

inline constexpr NumberEditRange kScalePercent{100.0, -100.0, 500.0, 0, PV_PERCENT, 1.0, 1.0};
inline constexpr NumberEditRange kPullPercent{100.0, 1.0, 10000.0, 0, PV_PERCENT, 1.0, 1.0};
inline constexpr NumberEditRange kStitchLength{45.0, 1.0, 1000.0, 0, PV_STITCH_LEN, 1.0, 1.0};
// Equal to kStitchLength except for the second number, which is 0 in place of 1.
inline constexpr NumberEditRange kStitchLengthFromZero{45.0, 0.0, 1000.0, 0, PV_STITCH_LEN, 1.0, 1.0};
inline constexpr NumberEditRange kConnectorLength{45.0, 1.0, 1000.0, 0, PV_CONNECTORS, 1.0, 1.0};
inline constexpr NumberEditRange kColumnWidth{45.0, 0.0, 1000.0, 0, PV_COLUMN_WIDTH, 1.0, 1.0};
inline constexpr NumberEditRange kColumnWidthFromOne{45.0, 1.0, 1000.0, 0, PV_COLUMN_WIDTH, 1.0, 1.0};
inline constexpr NumberEditRange kSignedColumnWidth{45.0, -1000.0, 1000.0, 0, PV_COLUMN_WIDTH, 1.0, 1.0};
inline constexpr NumberEditRange kOverlap{4.0, 1.0, 400.0, 0, PV_COLUMN_WIDTH, 1.0, 1.0};
inline constexpr NumberEditRange kAngle{0.0, -360.0, 360.0, 0, PV_ANGLE, 1.0, 1.0};
inline constexpr NumberEditRange kDensity{4.0, 1.0, 400.0, 1, PV_DENSITY, 0.1, 1.0};
// Copied from kDensity, so a change there alters both ranges.
inline constexpr NumberEditRange kUnderlayDensity = kDensity;

} // namespace corvantia
