#pragma once

#include <cfloat>

namespace corvantia {

class COutlines;
class CPoint2D;
class CPrjDefaults;

/// Which stitch kinds the objects of a page context carry; the scale page offers the factors of those.
struct ScaleKinds {
    int column = 0;
    int columnFill = 0;
    int fill = 0;
    int walk = 0;
    /// Columns, single lines, expanded stitches, lettering or outline groups: the column width applies.
    bool columnWidth = false;
    /// Complex fills or expanded stitches: the pull compensation applies.
    bool pullCompensation = false;
    bool expandedStitches = false;
    /// Only expanded stitches and machine functions: the column width travels in the settings profile.
    bool onlyExpanded = false;
};

/// The values of the scale page: the new size of the context's objects, typed as a size or as percentages,
/// and how their stitch parameters follow: densities and stitch lengths per kind, the column width
/// adjustment and the pull compensation of complex fills. Sizes are in display units of design sizes, column
/// widths in display units of column widths.
class CScaleValues {
public:
    static constexpr double kMixed = DBL_MAX;
    static constexpr double kFullPercent = 100.0;
    static constexpr double kLargestSize = 20000.0;

    /// The kinds the objects of the page context carry.
    static ScaleKinds KindsOfContext();
    /// The size of the context's objects becomes the starting size and the typed size; the percentages
    /// return to 100. False when the context has nothing to bound.
    bool TakeContextSize();
    /// The column width adjustment and the pull compensation from the defaults, or from the settings profile
    /// when the context holds only expanded stitches and machine functions.
    void LoadFromDefaults(const CPrjDefaults& defaults, bool onlyExpanded);
    void StoreToDefaults(CPrjDefaults& defaults, bool onlyExpanded) const;

    // The linked fields: a typed value updates the others.
    void HorizontalChanged();
    void VerticalChanged();
    void WidthChanged();
    void HeightChanged();
    /// Ticking Proportional with differing percentages makes them equal.
    void ProportionalTicked();
    /// Checks every range, telling the user what failed; the number of the failing field, or 0.
    int Validate() const;

    /// The stitch adjustments of one object: its column width, pull compensation, densities and stitch lengths.
    void AdjustObject(COutlines& object) const;
    /// Scales the context's objects about the centre of their common rectangle, with their stitch
    /// adjustments, as one undo step. False when the user would not unlock locked objects.
    bool Apply();

    double width = 0.0;
    double height = 0.0;
    double startWidth = 0.0;
    double startHeight = 0.0;
    double horizontal = kFullPercent;
    double vertical = kFullPercent;
    bool proportional = true;
    bool expandedProcessing = false;
    int columnDensity = 100;
    int walkLength = 100;
    int fillDensity = 100;
    int fillLength = 100;
    int columnFillDensity = 100;
    int columnFillLength = 100;
    double columnX = kFullPercent;
    double columnY = kFullPercent;
    double columnXOffset = 0.0;
    double columnYOffset = 0.0;
    double minimumWidth = 0.0;
    bool lockXY = true;
    /// Complex fills; `kMixed` leaves them alone.
    double pullPercent = kFullPercent;
    /// Points.
    double pullOffset = 0.0;

private:
    void ScaleObject(COutlines& object, const CPoint2D& reference) const;
    bool NeutralColumnWidth() const;
};

} // namespace corvantia
