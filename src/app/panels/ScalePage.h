#pragma once

#include "app/panels/DynTreePageBase.h"

#include <array>
#include <span>
#include <vector>

namespace corvantia {

class COru4Doc;
class COutlines;
struct NumberBinding;

/// The selection's stitches by the kind of stitching that scale factors act on.
struct StitchCounts {
    enum Kind { kTotal, kColumn, kColumnFill, kFill, kWalk, kOther, kKinds };
    std::array<int, kKinds> counts{};

    /// Adds an object's stitches (a design's by its children) under the kind of its stitching.
    void Add(const COutlines& object);
    int Breakdown() const;
};

/// The "Scale" page: the selection's size in percent and in length units, the column width and pull compensation
/// adjustments, the pull compensation of fills, and the factors by which densities and stitch lengths follow a
/// resize. The factors of kinds of stitching the selection lacks are greyed.
class CStatusTreeProp : public CDynTreePageBase {
public:
    static constexpr const char* kTreePath = "Scale";
    /// The stitch counts of the selection, total first, in the order of StitchCounts::Kind.
    static constexpr std::array<const char*, StitchCounts::kKinds> kCountKeys{"scale.StitchCount",
        "scale.ColumnStitchCount", "scale.ColumnFillStitchCount", "scale.FillStitchCount", "scale.WalkStitchCount",
        "scale.OtherStitchCount"};

    /// The dialog's "Advanced..." button, which the page never shows.
    static constexpr int kAdvancedButton = 4073;

    explicit CStatusTreeProp(QWidget* parent = nullptr);
    void BuildControls() override;
    void RefreshControl(Record* record = nullptr) override;

private:
    void BindNumbers(std::span<const NumberBinding> bindings);
    /// The breakdown of a total that the selection supplied without one, from the document's objects.
    StitchCounts CountSelection(int total) const;
};

} // namespace corvantia
