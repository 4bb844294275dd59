#pragma once

#include <cstdint>

namespace corvantia {

class COru4Doc;
class COutlines;

/// The stitches of the priced objects, by the kind of stitching they are sewn with.
struct StitchCategories {
    int total = 0;
    int column = 0;
    /// Columns sewn with the fill stitch.
    int columnFill = 0;
    int fill = 0;
    int walk = 0;
    int other = 0;
};

/// Percentages by which the stitch values of the priced objects change; 100 keeps a value.
struct CostFactorPercents {
    static constexpr int kFull = 100;

    int columnDensity = kFull;
    int walkLength = kFull;
    int fillDensity = kFull;
    int fillLength = kFull;
    int columnFillDensity = kFull;
    int columnFillLength = kFull;

    bool AllFull() const;
};

/// Which factors can change anything: those of the stitch kinds that the priced objects hold.
struct EnabledFactors {
    bool walkLength = false;
    bool columnDensity = false;
    bool columnFill = false;
    bool fill = false;
};

/// The price of a design and how it follows the cost factors: the stitch count that the factors would give,
/// and the factors that would bring the design to a target count or price.
class CCostEstimate {
public:
    /// Counts the stitches of what the document's design mode prices, and starts over at factors of 100 with
    /// the new stitch count and cost equal to the current ones (whole cents, halves going up).
    void GatherStatistics(const COru4Doc& document);
    /// Takes the stitch counts as given, as `GatherStatistics` does with the ones it counts.
    void Reset(const StitchCategories& counts);

    /// A new cost per 1000 stitches or additional charge: both costs follow, not cut to cents.
    void UpdateCosts();
    /// The stitch count that the new cost buys; the factors are solved for it.
    void TargetCost(double cost);
    /// A target stitch count: the new cost follows and the factors are solved for it.
    void TargetStitches(int stitches);
    /// The stitch count and cost that the present factors give.
    void EstimateStitches();
    /// Solves the factors for the new stitch count.
    void SolveFactors();

    EnabledFactors Enabled() const;
    double CostOf(int stitches) const;
    static double RoundedCost(int stitches, double costPer1000, double additionalCharge);

    const StitchCategories& Counts() const { return m_counts; }
    int Mode() const { return m_mode; }

    CostFactorPercents factors;
    double costPer1000 = 1.0;
    double additionalCharge = 0.0;
    double currentCost = 0.0;
    double newCost = 0.0;
    int newStitches = 0;

private:
    StitchCategories m_counts;
    int m_mode = 0;
};

/// Changes the stitch values of one object by the factors and sews it again; objects without an editable
/// outline, and kinds that have no such values, are left alone.
void ApplyCostFactors(const CostFactorPercents& factors, COutlines& object);

/// Applies the factors to what the design mode prices, as one undo step. Nothing happens, and no step is
/// recorded, when every factor is 100; false then.
bool ApplyCostFactors(COru4Doc& document, int designMode, const CostFactorPercents& factors);

} // namespace corvantia
