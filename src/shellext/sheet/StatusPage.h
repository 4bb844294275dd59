#pragma once

#include <QWidget>

#include <filesystem>

namespace corvantia::shellext {

class IDesignStatus;

/// The controls of the status page by their numbers; each widget is also named after its number ("value210").
namespace StatusControl {
inline constexpr int kUnitRepeat = 123;
inline constexpr int kPointsRepeat = 124;
inline constexpr int kPoints = 128;
inline constexpr int kUnit = 141;
inline constexpr int kTotal = 202;
inline constexpr int kColors = 204;
inline constexpr int kShortest = 205;
inline constexpr int kLongest = 206;
inline constexpr int kIcon = 209;
inline constexpr int kWidth = 210;
inline constexpr int kHeight = 211;
inline constexpr int kWidthPoints = 212;
inline constexpr int kHeightPoints = 213;
inline constexpr int kMinimumX = 214;
inline constexpr int kMinimumY = 215;
inline constexpr int kMaximumX = 216;
inline constexpr int kMaximumY = 217;
inline constexpr int kEndX = 218;
inline constexpr int kEndY = 219;
} // namespace StatusControl

/// The "Design Status" page of a design file: its size in the display unit and in points, its extents and end
/// point, and its stitch counts, the colours' in a list. Without a record it shows the file's icon alone.
class CStatusPage : public QWidget {
public:
    CStatusPage(
        const std::filesystem::path& file, const IDesignStatus* status, int pointsPerUnit, QWidget* parent = nullptr);
};

} // namespace corvantia::shellext
