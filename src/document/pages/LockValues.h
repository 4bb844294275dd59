#pragma once

#include <string>

namespace corvantia {

class COutlines;
class CPrjDefaults;
class CTieParams;

/// The lock choices of the "Lock / Trim" page, in the order of its radio buttons.
namespace LockChoice {
inline constexpr int kMixed = -1;
inline constexpr int kNone = 0;
inline constexpr int kTieInAndOff = 1;
inline constexpr int kTieIn = 2;
inline constexpr int kTieOff = 3;
inline constexpr int kAfterLongConnector = 4;
} // namespace LockChoice

/// One end's tie as the page shows it.
struct TieChoice {
    /// 0 to 4 the built-in styles, 5 and above the library's ties of that end in list order; -1 when the objects'
    /// styles differ.
    int style = 0;
    /// The library tie's name for a style from 5 on.
    std::string libraryName;
    /// Display units of stitch lengths; 0 mixed.
    double width = 0.0;
    /// 0 the default count, 1 to 4 stitches; -1 mixed.
    int count = 0;
};

/// The values of the lock and trim page: whether objects tie in and off, when, after how long a connector
/// they lock or trim, and with which ties. Loaded from the defaults or merged over the objects; lengths are in
/// display units once loading has finished.
class CLockValues {
public:
    static constexpr int kMixed = -1;
    static constexpr int kMixedCheck = 2;
    static constexpr int kBuiltInStyles = 5;
    /// The longest lock or trim length, in points.
    static constexpr double kLargestLengthPoints = 5000.0;

    /// The radio choice that a tie flag word shows; the trim bit is ignored.
    static int ChoiceOfFlags(int flags);
    /// The flag word of a choice, without the trim bit.
    static int FlagsOfChoice(int choice);
    /// The largest lock or trim length in display units.
    static double LargestLength();

    void LoadFromDefaults(const CPrjDefaults& defaults);
    /// Takes any stitch object: the first sets the values, later ones merge.
    void LoadFromObject(const COutlines& object);
    void FinishLoading();
    /// Checks both lengths against the largest, telling the user what failed.
    bool Validate() const;
    /// Writes the values that are not mixed into the object; false when it takes no edits.
    bool StoreToObject(COutlines& object) const;
    void StoreToDefaults(CPrjDefaults& defaults) const;

    int choice = LockChoice::kNone;
    int trim = 0;
    int whenToTie = 0;
    /// Display units of connector lengths; 0 mixed.
    double lockLength = 0.0;
    double trimLength = 0.0;
    TieChoice tieIn;
    TieChoice tieOff;
    bool loaded = false;

private:
    void Take(int flags, int when, double lock, double trimmed, const CTieParams& in, const CTieParams& off);
    void StoreTie(const TieChoice& choice, bool tieInEnd, CTieParams& tie, bool withStitches) const;
    bool m_inPoints = false;
};

} // namespace corvantia
