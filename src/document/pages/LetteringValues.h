#pragma once

#include "document/pages/PageExchange.h"
#include "styles/LetteringParams.h"

#include <array>
#include <optional>
#include <string>

namespace corvantia {

class CLettering;
class CPrjDefaults;

/// Texts of the lettering page.
namespace LetteringText {
inline constexpr int kEnterText = 36484;
inline constexpr int kMissingCharacters = 36218;
inline constexpr int kNoPdfViewer = 37100;
inline constexpr int kCodeSheetCaption = 37101;
inline constexpr int kAsDigitized = 37031;
inline constexpr int kBottomConnect = 37032;
inline constexpr int kClosestPoint = 37033;
inline constexpr int kStraightLine = 37034;
inline constexpr int kVerticalLine = 37035;
inline constexpr int kArc = 37036;
inline constexpr int kCustom = 37037;
inline constexpr int kPerspective = 37038;
inline constexpr int kBridged = 37039;
inline constexpr int kUndoText = 33431;
inline constexpr int kReplaceStyle = 36025;
inline constexpr int kFirstOutputType = 37052;
inline constexpr int kLastOutputType = 37056;
inline constexpr int kGroupFileFilter = 33092;
inline constexpr int kNamesTextFilter = 36134;
inline constexpr int kBadGroupFile = 37057;
inline constexpr int kGroupFileNotSaved = 37058;
/// The text of a lettering whose group names are switched on while it has no title.
inline constexpr const char* kGroupNamesTitle = "GROUP NAMES";
inline constexpr int kNonSerif = 37070;
inline constexpr int kSerif = 37071;
} // namespace LetteringText

/// Alphabet kinds as the lettering page and the alphabet box know them.
namespace PageAlphabetKind {
inline constexpr int kStitched = 0;
inline constexpr int kTrueType = 1;
/// An alphabet the page may not change.
inline constexpr int kFixed = 9;
} // namespace PageAlphabetKind

/// The values of the lettering page: loaded from the lettering defaults or merged over the selected letterings,
/// each with its mixed marker, and stored back without touching what stayed mixed. Lengths are internal points
/// here; the page converts them for its edits.
class CLetteringValues {
public:
    /// Mixed markers of the choices.
    static constexpr int kMixedChoice = -1;
    static constexpr int kMixedCheck = 2;
    static constexpr int kMixedJustification = 3;
    static constexpr int kMixedOrder = 0;
    static constexpr int kMixedFabric = -2;
    /// Two heights this close count as the same.
    static constexpr double kHeightTolerance = 0.1;

    void LoadFromDefaults(const CPrjDefaults& defaults);
    /// Takes one lettering's values; with `merge` differing values become mixed.
    void LoadFromObject(CLettering& lettering, bool merge);
    /// Stores the values that are not mixed into the lettering members, and into the style's lettering values
    /// when it has them, which new letterings then take.
    void StoreToDefaults(CPrjDefaults& defaults) const;
    /// Writes the values into the lettering and rebuilds it: letters sized, placed, joined and stitched.
    void StoreToObject(CLettering& lettering) const;
    /// With group names on and a text that differs from the one loaded, the group name that showed the loaded
    /// text takes the new one, and the new text counts as loaded.
    void RenameGroupNameToText();
    /// The text with its line breaks as the edit shows them.
    void SetText(const std::u16string& text) { m_text = text; }
    const std::u16string& GetText() const { return m_text; }

    /// The text of the reason the values cannot be applied, or 0.
    int Problem() const;

    std::string alphabetName;
    int alphabetKind = PageAlphabetKind::kStitched;
    int alphabetClosestPoint = 0;
    int alphabetMonogram = 0;
    bool bold = false;
    bool italic = false;
    /// The text edit is locked: defaults, several letterings or selected letters.
    bool textLocked = false;
    double height = 0.0;
    /// Percent.
    double width = 100.0;
    /// Degrees.
    double slant = 0.0;
    double stitchLength = 30.0;
    /// 0 as digitized, 1 bottom connect, 2 closest point.
    int connections = 0;
    int baseline = 0;
    double radius = 762.0;
    /// Degrees.
    double angle = 0.0;
    int direction = 0;
    int justification = 1;
    int horizontalOrder = 1;
    int verticalOrder = 8;
    double lineSpacing = 0.0;
    double horizontalSpacing = 0.0;
    double verticalSpacing = 0.0;
    int autoKern = 0;
    /// Percent of the letter height.
    double autoKernSpace = 10.0;
    double wordSpace = 60.0;
    int useDefaultWordSpace = 1;
    int autoBorders = 0;
    /// The automatic border parameters as loaded (from the defaults or the first lettering); they are stored whole
    /// only once the border dialog has changed them, so that letterings of a selection keep their own otherwise.
    CAutoBorderParams autoBorderParams;
    bool autoBorderParamsEdited = false;
    int monogram = 0;
    /// The heights and densities of the first, middle and last letter of a monogram; mixed as kMixed.
    std::array<double, 3> monogramHeights{254.0, 254.0, 254.0};
    std::array<double, 3> monogramDensities{4.2, 4.2, 4.2};
    int fabricType = -1;
    int sizeRange = -1;
    /// How TrueType letters are made; values that differ among letterings are mixed.
    CTrueTypeParams trueType;
    /// The group names of the one lettering on the page, and whether they are on.
    CGroupNamesParams groupNames;
    int groupNamesOn = 0;
    bool loaded = false;

private:
    std::u16string m_text;
    /// The text as the lettering had it when loaded, which names its group name.
    std::u16string m_textAtLoad;
    bool m_textMixed = false;
};

/// Puts the TrueType parameters into the defaults of the page set (and the application's, when given) as one
/// step the user can undo; values that are mixed are left as they were.
void StoreTrueTypeDefaults(const CTrueTypeParams& params, CPrjDefaults* applicationDefaults);

/// What a fabric adjustment gives the column page of the letterings: the values that suit a fabric for letters of
/// one size range. Density and stitch length in internal points.
struct FabricColumnValues {
    double density = 0.0;
    /// The column width adjustment in both directions, percent.
    double pullCompensationPercent = 0.0;
    /// Position of the primary underlay in the column page's underlay list.
    int underlayPosition = 0;
    double underlayStitchLength = 0.0;
    double underlayWidthPercent = 0.0;
};

/// The column values for the fabric (0 light knit to 6 wovens) and letter size range (0 to 3); none for a
/// fabric or range outside the table.
std::optional<FabricColumnValues> FabricColumnAdjustment(int fabric, int sizeRange);

/// Makes the lettering page's texts known. Called once at start-up.
void RegisterLetteringPageTexts();

/// The named destination of an alphabet in the code sheet: the name without trailing blanks, each double quote
/// an underscore.
std::string CodeSheetDestination(const std::string& alphabetName);
/// The code sheet's file, "alphabets.pdf" in the program's data folder, with the alphabet's destination as the
/// fragment, percent-encoded.
std::string CodeSheetAddress(const std::string& folder, const std::string& alphabetName);

} // namespace corvantia
