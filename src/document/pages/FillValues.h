#pragma once

#include "document/pages/PageExchange.h"

#include <string>
#include <vector>

namespace corvantia {

class COutlineGroup;
class CPrjDefaults;

/// One named standard fill: row spacing, stitch length, row angle and the partition pattern of its rows.
struct CStandardFill {
    int number = 0;
    std::string name;
    /// Internal points.
    double density = 0.0;
    int stitchLength = 0;
    double lineAngle = 0.0;
    int partitions = 0;
    std::string sequence;
};

/// The sixteen standard fills every user has; `maxStitchLength` stands where a fill sews the longest stitch.
std::vector<CStandardFill> BuiltInStandardFills(int maxStitchLength);

/// How well a standard fill matches values in internal points: 1 each for density, stitch length and angle,
/// 50 each for the partition count and the sequence.
int StandardFillScore(const CStandardFill& fill, double density, double stitchLength, double lineAngle, int partitions,
    const std::string& sequence);
/// The first fill scoring highest with at least 100, or -1.
int BestStandardFill(const std::vector<CStandardFill>& fills, double density, double stitchLength, double lineAngle,
    int partitions, const std::string& sequence);

/// The values of the fill page: loaded from the defaults or merged over the selected fills, shown in display
/// units, and stored back without touching what stayed mixed (0, or the mixed marker for the values that may be
/// 0).
class CFillValues {
public:
    /// Fill type codes of the page.
    static constexpr int kNoType = 206;
    static constexpr int kStandard = 207;
    static constexpr int kPattern = 208;
    static constexpr int kDecorative = 209;
    static constexpr int kSatin = 210;
    /// Underlay list indices.
    static constexpr int kNoUnderlay = 0;
    static constexpr int kStandardUnderlay = 1;
    static constexpr int kEdgeWalk = 2;
    static constexpr int kMixedIndex = -1;
    /// Three-state checks.
    static constexpr int kMixedCheck = 2;

    struct Underlay {
        int index = kNoUnderlay;
        double stitchLength = 0.0;
        double margin = 0.0;
        double density = 0.0;
        double angle = 0.0;
        bool angleEdited = true;
    };

    /// The list index of a stored underlay code, and back.
    static int UnderlayIndex(int code);
    static int UnderlayCode(int index);

    void LoadFromDefaults(const CPrjDefaults& defaults);
    /// The first fill sets the values, later ones merge.
    void LoadFromFill(const COutlineGroup& fill);
    /// Turns the loaded values into display units.
    void ToDisplayUnits();
    void StoreToFill(COutlineGroup& fill) const;
    /// Stores the values into the fill members and carries them into the style's fill blocks, from which new
    /// fills are made.
    void StoreToDefaults(CPrjDefaults& defaults) const;

    std::string SequenceText() const { return FormatPartitionSequence(sequence); }
    void SetSequenceText(const std::string& text) { sequence = ParsePartitionSequence(text); }
    bool SequenceMixed() const { return sequence[0] == kMixedSequence; }

    static constexpr std::uint8_t kMixedSequence = 255;

    int fillType = kStandard;
    double density = 0.0;
    double stitchLength = 0.0;
    double lineAngle = 0.0;
    int partitions = 0;
    PartitionSequence sequence{};
    /// Rows of overlap; -1 mixed.
    int overlap = 0;
    double minStitchLength = 0.0;
    /// Whole degrees; the mixed marker leaves the edit blank.
    double stitchAngle = PageMixed::kDouble;
    double compensationPercent = PageMixed::kDouble;
    double pullCompensation = PageMixed::kDouble;
    int trapunto = 0;
    int traceBorder = 0;
    int interiorEntryExit = 0;
    Underlay primary;
    Underlay secondary;
    /// The standard fill entry the user chose on the page, -1 none.
    int chosenEntry = -1;
    bool loaded = false;

private:
    void Merge(const COutlineGroup& fill);
    bool m_inDisplayUnits = false;
};

} // namespace corvantia
