#pragma once

#include "document/pages/PageExchange.h"

namespace corvantia {

class COutlines;
class CPrjDefaults;

/// The three corner switches of one kind of column as check states: 0 off, 1 on, 2 mixed.
struct CornerChecks {
    int cap = 0;
    int miter = 0;
    int smooth = 0;

    friend bool operator==(const CornerChecks&, const CornerChecks&) = default;
};

/// The checks that a corner flag word gives.
CornerChecks CornerChecksOf(int flags);
/// The corner flag word that the checks make of an object's or the defaults' word: a mixed check keeps the
/// word's bit, a checked miter takes the bit of the mitering method, and every other bit of the word is dropped.
int ComposeCornerFlags(int flags, const CornerChecks& checks, bool miterType2);

/// The values of the corners page: how single-line and "Column 1" columns turn their corners, loaded from the
/// defaults or merged over the objects, and stored back without touching what stayed mixed.
class CCornersValues {
public:
    /// A mixed overlap.
    static constexpr double kMixedOverlap = -100.0;
    /// The method list's entries.
    static constexpr int kMethodType1 = 0;
    static constexpr int kMethodType2 = 1;

    void LoadFromDefaults(const CPrjDefaults& defaults);
    /// Takes one object's values; the first loaded sets them, the others merge. False for an object that is no
    /// single-line or "Column 1" column.
    bool LoadFromObject(COutlines& object);
    /// Ends loading: a kind that nothing gave shows mixed, or in the all-designs mode the defaults' word; lengths
    /// turn into display units.
    void FinishLoading(const CPrjDefaults& defaults, bool allDesigns);

    void StoreToDefaults(CPrjDefaults& defaults) const;
    /// Stores into a column and regenerates it; false for other objects.
    bool StoreToObject(COutlines& object) const;

    /// The text id of the reason the values cannot be stored, or 0.
    int Problem() const;
    /// Any switch of a kind that was loaded is on or mixed.
    bool HasEffects() const;

    CornerChecks singleline;
    CornerChecks column1;
    /// Degrees, 0 mixed.
    float miterAngle = 0.0f;
    float capAngle = 0.0f;
    /// Display units of stitch lengths.
    double miterOverlap = 0.0;
    double capOverlap = 0.0;
    /// Display units; 0 mixed.
    double maxCapStitchLength = 0.0;
    int method = kMethodType1;
    bool singlelineLoaded = false;
    bool column1Loaded = false;
    bool loaded = false;

private:
    void TakeLengths(float miter, int miterOverlapPoints, float cap, int capOverlapPoints, int maxCapPoints);
    void MergeLengths(float miter, int miterOverlapPoints, float cap, int capOverlapPoints, int maxCapPoints);
    bool m_inPoints = true;
};

} // namespace corvantia
