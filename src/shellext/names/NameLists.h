#pragma once

#include "shellext/names/GroupNamesStream.h"

#include <string>
#include <vector>

namespace corvantia::shellext {

/// How a selected name shows its available name.
enum NameMode : int { kBothNames = 0, kFirstName = 1, kLastName = 2 };
inline constexpr int kNameModeCount = 3;

/// What the design is produced with: designs and names in turn, names alone, a file per name, step and repeat.
enum OutputOption : int {
    kDesignNameDesignName = 0,
    kDesignNameName = 1,
    kNamesOnly = 2,
    kDesignOnly = 3,
    kFileForEachName = 4,
    kStepAndRepeat = 5,
    kStepAndRepeatNoNames = 6,
    kGroupNamesDisabled = 7,
};
inline constexpr int kOutputOptionCount = 8;

/// Whether the step-and-repeat fields apply to an output option.
bool UsesStepAndRepeat(int outputOption);

/// A name shortened by the mode: the text before its first space, after its first run of spaces, or whole.
std::string ShortenName(const std::string& name, int mode);

/// One entry of the selected list: its shown text and the available-list position it came from.
struct SelectedName {
    std::string text;
    int position = 0;
};

/// The two name lists of a design's group names with their modes, without a window. Names are UTF-8 text.
/// Each list holds at most `MaxNames` entries and each name at most `MaxNameBytes`: what goes beyond is left out, so
/// that no text or stream can make the lists grow without end.
class CNameLists {
public:
    static constexpr std::size_t MaxNames = 10000;
    static constexpr std::size_t MaxNameBytes = 255;

    const std::vector<std::string>& Available() const { return m_available; }
    const std::vector<SelectedName>& Selected() const { return m_selected; }
    int NameMode() const { return m_nameMode; }
    int OutputOption() const { return m_outputOption; }

    /// Appends the shortened text of each given available row, in list order.
    void AddSelected(std::vector<int> rows);
    void AddAll();
    /// Deletes the given rows of the selected list.
    void RemoveSelected(std::vector<int> rows);
    void RemoveAll() { m_selected.clear(); }
    /// False when the mode is the current one or out of range; the selected texts follow the mode.
    bool SetNameMode(int mode);
    bool SetOutputOption(int option);
    /// Deletes the given available rows with the selected entries that came from them; the entries left keep
    /// pointing at their names.
    void ClearAvailable(std::vector<int> rows);
    /// Adds the names of a typed, pasted or imported text: names end at a carriage return or a comma, a part in
    /// parentheses is skipped, and blank names are left out. A text with a carriage return that no line feed
    /// follows is refused whole.
    void ParseNames(const std::string& text);
    /// Gives a selected entry and its available name a new text; false when no entry shows exactly the old one.
    bool ChangeSelectedText(const std::string& before, const std::string& after, int* row = nullptr);

    /// One line per selected entry, ended by carriage return and line feed; with a file for each name, each line
    /// also names its row and available name in parentheses.
    std::string ClipboardText() const;
    /// Two digits of the row (from 1, modulo 100), then the available name as the list holds it; empty for a row
    /// out of range.
    std::string SelectedNameFile(int row) const;

    /// The record the stream stores: names in the 8-bit code page without trailing spaces.
    GroupNamesRecord ToRecord(const StepRepeat& stepRepeat) const;
    /// Replaces both lists and the modes by a stored record. Positions past the names are dropped, and a mode or
    /// option out of range takes its default.
    void Load(const GroupNamesRecord& record);

private:
    void ReShorten();
    void AppendName(const std::string& name);

    std::vector<std::string> m_available;
    std::vector<SelectedName> m_selected;
    int m_nameMode = kFirstName;
    int m_outputOption = kDesignNameDesignName;
};

/// The unit of the step-and-repeat spacings, by the language of the user's messages: centimetres for German,
/// Spanish, French, Italian and Portuguese, else inches.
bool SpacingInCentimetres();
/// Internal points per spacing unit: 100 or 254.
int SpacingPointsPerUnit();
/// A spacing in internal points as the field shows it, with three decimals and no leading zero: 127 points at 254
/// per unit is ".500".
std::string SpacingText(float points, int pointsPerUnit);
/// What a field holds back as a number: its first 9 characters read as far as they go, 0 when they hold none.
int FieldInteger(const std::string& text);
float FieldSpacing(const std::string& text, int pointsPerUnit);

} // namespace corvantia::shellext
