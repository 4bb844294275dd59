#pragma once

#include "platform/serial/Object.h"

#include <memory>

namespace corvantia {

class CArchive;

/// How a design repeats itself.
enum class RepeatMode : int {
    Disabled = 0,
    StepAndRepeat = 1, ///< a grid of columns and rows
    FirstToLast = 2, ///< each copy starts where the previous one ends
    AlongPath = 3, ///< copies placed along a path object
};

/// The repeat settings of a design, from which it builds its positioned copies at run time.
class CRepeatParams : public CObject {
public:
    static constexpr int CurrentSchema = 1;
    static constexpr double DefaultSpacing = 254.0;

    RepeatMode mode = RepeatMode::Disabled;
    /// Least common multiple of the children's needle-pattern repeats.
    int needleRepeat = 2;
    int columns = 1;
    int rows = 1;
    double columnSpacing = DefaultSpacing;
    /// Distance between rows; in first-to-last mode the sum of the x and y differences between the
    /// first and the last stitch.
    double rowSpacing = DefaultSpacing;
    /// The object along which copies are placed; not owned.
    CObject* pathObject = nullptr;
    /// Holds a path object that a loaded archive stored here before any owner, so that it lives as long as the
    /// parameters that refer to it.
    std::shared_ptr<CObject> keptPathObject;
    /// When 0 the repeat count reported for statistics is 1.
    int counted = 1;

    CRepeatParams() = default;
    CRepeatParams(const CRepeatParams&) = default;
    CRepeatParams& operator=(const CRepeatParams&) = default;

    const CRuntimeClass* GetRuntimeClass() const override;
    static const CRuntimeClass classRecord;
    /// The fields after the schema word; schemas other than 1 raise badSchema (load) or badIndex (store).
    void Serialize(CArchive& ar) override;

    bool operator==(const CRepeatParams& other) const;
};

} // namespace corvantia
