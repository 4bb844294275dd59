#pragma once

namespace corvantia {

class CCrossStitchParams;
class CCrossStitchWalk;
class CPrjDefaults;

/// The values of the "Cross Stitch" page: overlap, thread thickness, the stitch shape of the four whole-cell
/// crosses, the cell size with its lock and the stitching mode. Loaded from the defaults or merged over the
/// cross stitches, where a value that differs becomes mixed (0, or -1 for a choice) and is not stored; lengths are
/// in display units once loading has finished.
class CCrossStitchValues {
public:
    static constexpr int kMixed = -1;
    /// The shapes the page offers: "Cross", "Star1", "Star2" and "Vertical Cross".
    static constexpr int kPageShapes = 4;

    /// First takes the record's values; a further record merges into them.
    void LoadParams(const CCrossStitchParams& params, bool first);
    void LoadFromDefaults(const CPrjDefaults& defaults);
    /// Pass 0 takes a cross stitch's values and its shape in use, pass 1 merges a further one, pass 2 (any object)
    /// ends loading.
    void LoadFromObject(const CCrossStitchWalk* object, int pass);
    void ToDisplayUnits();
    /// Writes the values that are not mixed into the record; answers whether the cell size changed.
    bool StoreParams(CCrossStitchParams& params) const;
    void StoreToDefaults(CPrjDefaults& defaults) const;
    /// Writes the values into the cross stitch, repaints its cells in a new shape, and sews it again; answers
    /// whether the cell size changed.
    bool StoreToObject(CCrossStitchWalk& object) const;
    /// The size typed into one box; with the lock the other box takes it too.
    void SetSize(bool x, double size);
    void SetLock(bool lock);

    double overlap = 0.0;
    /// The thread thickness as the index of "1" to "4".
    int thickness = 0;
    int shape = 0;
    double sizeX = 20.0;
    double sizeY = 20.0;
    bool lock = true;
    /// The stitching mode as the index of "1" to "4".
    int stitchingMode = kMixed;
};

} // namespace corvantia
