#pragma once

#include "document/pages/PageExchange.h"

#include <array>
#include <cfloat>
#include <vector>

namespace corvantia {

class COutlines;
class CPrjDefaults;
class CStitchParam;

/// Column stitch types as the column page lists them.
namespace ColumnStitch {
inline constexpr int kMixed = -1;
inline constexpr int kSatin = 0;
inline constexpr int kFill = 1;
inline constexpr int kEStitch = 2;
inline constexpr int kZigzag = 3;
inline constexpr int kEdgeFill = 4;
inline constexpr int kTackle = 5;
inline constexpr int kCustomEStitch = 6;
inline constexpr int kCustomEdgeFill = 7;
inline constexpr int kCount = 8;
} // namespace ColumnStitch

/// Underlay codes of the column page; the parameter record stores no underlay as -1.
namespace ColumnUnderlay {
inline constexpr int kMixed = -1;
inline constexpr int kNone = 5;
} // namespace ColumnUnderlay

/// One underlay of the column page.
struct ColumnUnderlayValues {
    /// `UnderlayType` codes, `ColumnUnderlay::kNone` for none, `kMixed` mixed.
    int type = ColumnUnderlay::kNone;
    /// Percent; 0 mixed.
    double width = 0.0;
    /// Display units of densities; 0 mixed.
    double density = 0.0;
    /// Display units of stitch lengths; 0 mixed.
    double stitchLength = 0.0;
};

/// The values of the column page: the stitch type, density, automatic density, short stitches, partitions, the
/// two underlays, the column width adjustment, auto-split and the shortest stitch of columns, loaded from the
/// defaults or merged over the selected columns and stored back without touching what stayed mixed. Lengths
/// are in display units once loading has finished.
class CColumnValues {
public:
    static constexpr double kMixedWidth = DBL_MAX;
    static constexpr int kMixedCheck = 2;
    static constexpr int kMixedOverlap = -1;
    static constexpr std::uint8_t kMixedSequence = 255;
    static constexpr int kAutoDensityEntries = 11;
    /// Bits of the column effects word.
    static constexpr int kEffectsBits = 0x3;
    static constexpr int kCustomDensityBit = 0x4;
    static constexpr int kAutoDensityBit = 0x10;

    /// Whether the page edits the object: columns and single lines.
    static bool IsEditedColumn(const COutlines& object);

    void LoadFromDefaults(const CPrjDefaults& defaults);
    /// The first column sets the values, later ones merge; false for objects the page leaves alone.
    bool LoadFromObject(const COutlines& object);
    /// Ends loading: lengths turn into display units. In the all-designs mode the defaults' corner flags of
    /// the kinds not loaded count as effects.
    void FinishLoading(const CPrjDefaults& defaults, bool allDesigns);

    /// Loads the same stitch record of several objects that are no columns themselves, such as the passes of
    /// appliques: the first sets the values, later ones merge, and lengths end in display units.
    void LoadFromRecords(const std::vector<const CStitchParam*>& records);

    /// Checks the ranges; the user is told what failed.
    bool Validate() const;
    /// Writes the values that are not mixed into a parameter record.
    void StoreToRecord(CStitchParam& record) const;
    /// Writes the values that are not mixed into a column's record, densities and lengths included.
    void StoreToColumnRecord(CStitchParam& record) const;
    /// Writes the values into a column and stitches it again. A column switching to or from Tackle turns its
    /// mitred corners into the mitering method of Tackle unless the corners page was opened.
    bool StoreToObject(COutlines& object, bool cornersPageOpen) const;
    void StoreToDefaults(CPrjDefaults& defaults) const;

    int type = ColumnStitch::kSatin;
    double density = 0.0;
    int autoDensity = 0;
    std::array<double, kAutoDensityEntries> autoDensityTable{};
    int shortStitches = 0;
    /// Percent; 0 mixed.
    int shortStitchWidth = 0;
    double stitchLength = 0.0;
    int partitions = 0;
    PartitionSequence sequence{0, 1, 2, 3, 9, 9, 9, 9};
    int overlap = 0;
    int interiorEntryExit = 0;
    ColumnUnderlayValues underlay1;
    ColumnUnderlayValues underlay2;
    double widthXPercent = kMixedWidth;
    double widthYPercent = kMixedWidth;
    double widthX = kMixedWidth;
    double widthY = kMixedWidth;
    double minimumWidth = kMixedWidth;
    double maximumWidth = kMixedWidth;
    bool lockXY = true;
    int autoSplit = 0;
    double maximumLength = 0.0;
    double minimumStitchLength = 0.0;

    /// The loaded objects or the defaults carry corner effects.
    bool effects = false;
    bool decorativePresent = false;
    /// The column effects word: effects taken from the records, custom and automatic density.
    int effectsWord = 0;
    bool loaded = false;
    /// The type codes of the loaded objects, ORed.
    int loadedTypes = 0;

private:
    void TakeRecord(const CStitchParam& record);
    void MergeRecord(const CStitchParam& record);
    void TakeEffectsBits(const CStitchParam& record);
    /// Ends merging: the width lock follows the loaded widths and the underlay codes become the page's.
    void EndMerging();
    void ToDisplayUnits();
    bool m_inPoints = false;
};

} // namespace corvantia
