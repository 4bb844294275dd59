#pragma once

#include <string>
#include <vector>

namespace corvantia {

class CCustomID;
class CDynamicListDef;
class CListDef;
class CTieParams;

/// What the project defaults ask of the custom pattern library: whether a pattern id is still held, and the
/// first entry of each list. The library registers itself when it is present; until then the defaults treat
/// every custom pattern as unknown and fall back to the plain walk and fill.
class ICustomLibrary {
public:
    /// The library's two lists: patterns added by pattern fills, and sequins with custom fill patterns.
    enum ListKind { kPatternList = 0, kSequinList = 1 };

    struct Entry {
        const CCustomID* id = nullptr;
        double stitchLength = 0.0;
        double density = 0.0;
        double patternValue1 = 0.0;
        double patternValue2 = 0.0;
    };

    virtual ~ICustomLibrary() = default;
    virtual bool Contains(ListKind list, const CCustomID& id) const = 0;
    /// The first entry of a list; false when the list is empty.
    virtual bool FirstEntry(ListKind list, Entry& out) const = 0;
    virtual void SetSequinSelection(int selection) = 0;
};

/// The library in use, or null when no library is available.
ICustomLibrary* GetCustomLibrary();
void SetCustomLibrary(ICustomLibrary* library);

/// The pattern lists of the style pages, by the kind of pattern they offer.
enum class PatternListKind : int {
    TieIn = 0,
    TieOff = 1,
    DecorativeStitch = 2,
    SequinPattern = 3,
    SequinShape = 4,
};

/// Bits of the custom-list change word (CustomListChanges) that the pattern lists watch: the decoration lists
/// share one, the tie lists the other.
inline constexpr int kDecorationListsChangeBit = 0;
inline constexpr int kTieListsChangeBit = 1;

/// Appends the names of the library's patterns of a kind, in the library's order.
using PatternNameLister = void (*)(PatternListKind kind, std::vector<std::string>& names);
/// Installed by the pattern library while one is in use; null offers no patterns.
void SetPatternNameLister(PatternNameLister lister);

/// Adds one item per library pattern of the kind to the list, numbered on from firstValue.
void AppendLibraryPatterns(CListDef& list, PatternListKind kind, int firstValue);

/// The preset tie styles that the tie lists offer before the library's ties, "Style 1" to "Style 5".
inline constexpr int kPresetTieStyles = 5;
std::string PresetTieStyleName(int index);

/// The fill routine of the pattern library's property lists, whose user data is the list's PatternListKind: a tie
/// list offers the preset styles, numbered by their index, and then the library's ties of its kind; a decorative
/// stitch, sequin pattern or sequin shape list offers the library's patterns of its kind numbered from 1. A list of
/// any other kind stays empty.
void FillCustomListDef(CDynamicListDef* list, void* kind);

/// Takes the stitches of the library's tie of that name and kind (tie-in or tie-off), sewn from the origin,
/// into the tie record with the tie's name and how it is fitted; false, the record untouched, when the library
/// has no such tie.
using CustomTieLoader = bool (*)(PatternListKind kind, const std::string& name, CTieParams& tie);
/// Installed by the pattern library while one is in use.
void SetCustomTieLoader(CustomTieLoader loader);
bool LoadCustomTie(PatternListKind kind, const std::string& name, CTieParams& tie);

} // namespace corvantia
