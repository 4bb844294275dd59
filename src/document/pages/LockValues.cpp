/*
 * Holds the lock stitch and trim settings of a page, loads them from the defaults or merges them
 * over several outline objects, and stores them back. Tie flags are folded into a single choice,
 * with trimming kept apart as its own switch. Loading works in internal points; FinishLoading then
 * turns the lengths into display units, which validating and storing expect. Lengths and widths
 * use zero as their mixed marker, and library ties appear as style numbers above the built-in
 * ones.
 */
#include "document/pages/LockValues.h"

#include "document/pages/PageExchange.h"
#include "objects/core/Outlines.h"
#include "objects/core/PatternLibrary.h"
#include "platform/host/Host.h"
#include "platform/units/Measurements.h"
#include "styles/CustomLibrary.h"
#include "styles/PrjDefaults.h"
#include "styles/StyleDefaults.h"
#include "styles/StyleSubRecords.h"
#include "styles/TieParams.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace corvantia {

namespace {

// The flags that may appear together and still count as tying at both ends.
constexpr int kTieBits = LockFlag::TieInAfterTrim | LockFlag::TieOffBeforeTrim | LockFlag::TieIn | LockFlag::TieOff;
// What is written for "tie in and off"; either of these two flags alone is read back as that
// choice.
constexpr int kBothEnds = LockFlag::TieInAfterTrim | LockFlag::TieOffBeforeTrim;

double ToDisplay(int kind, double points)
{
    return CurrentHost().Units().FromPoints(kind, points, nullptr, false);
}

double ToPoints(int kind, double display)
{
    return CurrentHost().Units().ToPoints(kind, display);
}

// The order of this list gives library ties their style numbers, so a number is meaningful only
// against the same list. Without a library the list is empty.
std::vector<std::string> LibraryTies(bool tieInEnd)
{
    std::vector<std::string> names;
    if (IPatternLibrary* library = GetPatternLibrary())
        library->AppendPatternNames(tieInEnd ? PatternKind::kTieIn : PatternKind::kTieOut, names);
    return names;
}

// Widths stay in points here. A library tie is looked up by name and its style number worked out
// again from its present position: the third name in the list becomes kBuiltInStyles + 2.
TieChoice ChoiceOf(const CTieParams& tie, bool tieInEnd)
{
    TieChoice choice;
    choice.style = tie.Style;
    choice.width = tie.Width;
    choice.count = tie.NumStitches;
    if (tie.Style >= CLockValues::kBuiltInStyles) {
        choice.libraryName = tie.m_strCustomName;
        const std::vector<std::string> names = LibraryTies(tieInEnd);
        const auto found = std::find(names.begin(), names.end(), tie.m_strCustomName);
        if (found != names.end())
            choice.style = CLockValues::kBuiltInStyles + static_cast<int>(found - names.begin());
    }
    return choice;
}

// A mixed value stays mixed, as later ordinary values differ from the marker too.
template <class T> void MergeValue(T& value, const T& other, const T& mixed)
{
    if (value != other)
        value = mixed;
}

/// Gives the tie the chosen style: a library tie with its stitches when asked for, a built-in one without any.
void StoreTieStyle(const TieChoice& choice, bool tieInEnd, CTieParams& tie, bool withStitches)
{
    tie.Style = choice.style;
    if (choice.style >= CLockValues::kBuiltInStyles) {
        const std::vector<std::string> names = LibraryTies(tieInEnd);
        const auto index = static_cast<std::size_t>(choice.style - CLockValues::kBuiltInStyles);
        // Beyond the end of the list, as when no library is available, the name carried in the
        // choice is used.
        const std::string name = index < names.size() ? names[index] : choice.libraryName;
        const PatternListKind kind = tieInEnd ? PatternListKind::TieIn : PatternListKind::TieOff;
        if (withStitches) {
            LoadCustomTie(kind, name, tie);
        } else {
            tie.m_strCustomName = name;
        }
        const ILibraryPattern* pattern
            = FindLibraryPattern(name, tieInEnd ? PatternKind::kTieIn : PatternKind::kTieOut);
        // The tie owns its own copy of the identifier, independent of the library's pattern.
        if (pattern && pattern->PatternId())
            tie.m_pCustomId = std::make_unique<CCustomID>(*pattern->PatternId());
    } else {
        // A built-in tie must not keep traces of a library tie, so the name, stitches and
        // identifier all go.
        tie.m_strCustomName.clear();
        tie.m_customStitches.clear();
        tie.m_pCustomId.reset();
    }
}

} // namespace

// Trimming is masked out first, so AutoTrim with TieIn reads as a plain tie-in. Combinations the
// page has no choice for, such as AutoTie with TieIn, come out as mixed.
int CLockValues::ChoiceOfFlags(int flags)
{
    const int ties = flags & ~LockFlag::AutoTrim;
    if (ties == 0)
        return LockChoice::kNone;
    // One of the after-trim or before-trim flags is enough, provided no flag outside the tie group
    // is set.
    if ((ties & kBothEnds) && (ties & ~kTieBits) == 0)
        return LockChoice::kTieInAndOff;
    switch (ties) {
    case LockFlag::AutoTie:
        return LockChoice::kAfterLongConnector;
    case LockFlag::TieIn | LockFlag::TieOff:
        return LockChoice::kTieInAndOff;
    case LockFlag::TieIn:
        return LockChoice::kTieIn;
    case LockFlag::TieOff:
        return LockChoice::kTieOff;
    default:
        return LockChoice::kMixed;
    }
}

// Not an exact inverse: TieIn with TieOff loads as "in and off" but is written as the two
// trim-related flags. Mixed also gives 0 here, so callers test for it first.
int CLockValues::FlagsOfChoice(int choice)
{
    switch (choice) {
    case LockChoice::kTieInAndOff:
        return kBothEnds;
    case LockChoice::kTieIn:
        return LockFlag::TieIn;
    case LockChoice::kTieOff:
        return LockFlag::TieOff;
    case LockChoice::kAfterLongConnector:
        return LockFlag::AutoTie;
    default:
        return 0;
    }
}

double CLockValues::LargestLength()
{
    return ToDisplay(PV_CONNECTORS, kLargestLengthPoints);
}

// Copies everything in points and leaves `loaded` and the unit state to the caller, which lets
// LoadFromObject use it for a temporary as well.
void CLockValues::Take(int flags, int when, double lock, double trimmed, const CTieParams& in, const CTieParams& off)
{
    choice = ChoiceOfFlags(flags);
    trim = (flags & LockFlag::AutoTrim) ? 1 : 0;
    whenToTie = when;
    lockLength = lock;
    trimLength = trimmed;
    tieIn = ChoiceOf(in, true);
    tieOff = ChoiceOf(off, false);
}

void CLockValues::LoadFromDefaults(const CPrjDefaults& defaults)
{
    Take(static_cast<int>(defaults.LockFlags), defaults.WhenToLock, defaults.AutoTieLength, defaults.AutoTrimLength,
        defaults.TieInParams, defaults.TieOffParams);
    loaded = true;
    m_inPoints = true;
    FinishLoading();
}

// The first object is copied and later ones are merged. Call FinishLoading after the last object
// and not in between, since the merge compares points with points.
void CLockValues::LoadFromObject(const COutlines& object)
{
    if (!loaded) {
        Take(object.m_nLockFlags, object.m_nWhenToTie, object.m_nLockLength, object.m_nTrimLength, object.m_tieIn,
            object.m_tieOff);
        loaded = true;
        m_inPoints = true;
        return;
    }
    CLockValues other;
    other.Take(object.m_nLockFlags, object.m_nWhenToTie, object.m_nLockLength, object.m_nTrimLength, object.m_tieIn,
        object.m_tieOff);
    MergeValue(choice, other.choice, LockChoice::kMixed);
    MergeValue(trim, other.trim, kMixedCheck);
    MergeValue(whenToTie, other.whenToTie, kMixed);
    MergeValue(lockLength, other.lockLength, 0.0);
    MergeValue(trimLength, other.trimLength, 0.0);
    for (auto [tie, source] : {std::pair{&tieIn, &other.tieIn}, std::pair{&tieOff, &other.tieOff}}) {
        // Two library ties count as equal only if their names match as well as their numbers.
        if (tie->style != source->style || tie->libraryName != source->libraryName)
            tie->style = kMixed;
        MergeValue(tie->width, source->width, 0.0);
        MergeValue(tie->count, source->count, kMixed);
    }
}

// The unit flag makes a second call harmless; without it, lengths would be converted twice.
void CLockValues::FinishLoading()
{
    if (!m_inPoints)
        return;
    for (double* length : {&lockLength, &trimLength})
        if (*length != 0.0)
            *length = ToDisplay(PV_CONNECTORS, *length);
    for (TieChoice* tie : {&tieIn, &tieOff})
        if (tie->width != 0.0)
            tie->width = ToDisplay(PV_STITCH_LEN, tie->width);
    m_inPoints = false;
}

// Both limits are in display units, like the lengths. Zero, the mixed marker, lies within the
// range, and the trim length is checked only once the lock length has passed.
bool CLockValues::Validate() const
{
    const double largest = LargestLength();
    return CheckRange(lockLength, 0.0, largest) && CheckRange(trimLength, 0.0, largest);
}

void CLockValues::StoreTie(const TieChoice& choice, bool tieInEnd, CTieParams& tie, bool withStitches) const
{
    // A mixed style leaves each object its own tie, library stitches included.
    if (choice.style != kMixed)
        StoreTieStyle(choice, tieInEnd, tie, withStitches);
    // Width and count follow the style, so a value chosen on the page has the last word over what
    // loading a library tie puts there.
    if (choice.width != 0.0)
        tie.Width = ToPoints(PV_STITCH_LEN, choice.width);
    if (choice.count != kMixed)
        tie.NumStitches = choice.count;
}

// Returns false and changes nothing when the object has no editable outline.
bool CLockValues::StoreToObject(COutlines& object) const
{
    if (!object.HasEditableOutline(false))
        return false;
    if (choice != LockChoice::kMixed)
        object.m_nLockFlags = FlagsOfChoice(choice);
    if (trim != kMixedCheck)
        object.m_nLockFlags
            = trim ? (object.m_nLockFlags | LockFlag::AutoTrim) : (object.m_nLockFlags & ~LockFlag::AutoTrim);
    if (lockLength != 0.0)
        object.m_nLockLength = static_cast<int>(ToPoints(PV_CONNECTORS, lockLength));
    if (trimLength != 0.0)
        object.m_nTrimLength = static_cast<int>(ToPoints(PV_CONNECTORS, trimLength));
    if (whenToTie != kMixed)
        object.m_nWhenToTie = whenToTie;
    StoreTie(tieIn, true, object.m_tieIn, true);
    StoreTie(tieOff, false, object.m_tieOff, true);
    // These calls come after all the fields are written, so the new stitches are made from the new
    // settings.
    object.GetParamsRecord(object.Style(), object.ObjectType(), 1, 0);
    object.GenerateStitches(1);
    return true;
}

void CLockValues::StoreToDefaults(CPrjDefaults& defaults) const
{
    int flags = static_cast<int>(defaults.LockFlags);
    if (choice != LockChoice::kMixed)
        flags = FlagsOfChoice(choice);
    if (trim != kMixedCheck)
        flags = trim ? (flags | LockFlag::AutoTrim) : (flags & ~LockFlag::AutoTrim);
    defaults.LockFlags = static_cast<std::uint32_t>(flags);
    if (lockLength != 0.0)
        defaults.AutoTieLength = static_cast<int>(ToPoints(PV_CONNECTORS, lockLength));
    if (trimLength != 0.0)
        defaults.AutoTrimLength = static_cast<int>(ToPoints(PV_CONNECTORS, trimLength));
    if (whenToTie != kMixed)
        defaults.WhenToLock = whenToTie;
    // Defaults record a library tie by name without loading its stitches; StoreToObject loads them
    // when the tie goes into an object.
    StoreTie(tieIn, true, defaults.TieInParams, false);
    StoreTie(tieOff, false, defaults.TieOffParams, false);
}

} // namespace corvantia
