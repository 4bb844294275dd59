#pragma once

#include <functional>
#include <memory>
#include <string>

namespace corvantia {

class CCustom;
class CCustomFactory;
class CCustomID;
class COru4Doc;
class CPrjDefaults;
class Prompts;

/// The kinds of custom that the pattern editor makes, which also name its window and keep its zoom apart.
namespace CustomEditKind {
inline constexpr int kDecorativeStitch = 281;
inline constexpr int kPatternFill = 282;
} // namespace CustomEditKind

/// A request to open the pattern editor for one kind of custom: a new one, or one of the library to draw again.
class CCustomEdit {
public:
    virtual ~CCustomEdit() = default;

    /// Opens the editor for a new decorative stitch (no id) or for the library's stitch of the id's name, its
    /// document starting from the source project defaults. Tells "Cannot find %s" and opens nothing when the
    /// library has no such stitch; false then, and when the program has no editor.
    bool EditSpecialStitch(CCustomFactory& library, const CPrjDefaults* source, const CCustomID* id);
    bool EditPatternFill(CCustomFactory& library, const CPrjDefaults* source, const CCustomID* id);

    /// The library custom being edited; null for a new one.
    CCustom* custom = nullptr;
    /// "Decorative Stitch" or "Pattern Fill": the window's title and the settings section of the editor's zoom.
    std::string title;
    int isSpecialStitch = 1;
    /// `CustomEditKind` of the editor's menus and tool bar; 0 until a kind is chosen.
    int resourceId = 0;

private:
    bool Prepare(CCustomFactory& library, const CCustomID* id, bool specialStitch);
};

/// Opens the editor window for a prepared request; false when it could not be opened. The program installs one;
/// without it no editor is available.
using CustomEditorOpener = std::function<bool(const CCustomEdit& request, const CPrjDefaults* source)>;
void SetCustomEditorOpener(CustomEditorOpener opener);
bool IsCustomEditorAvailable();

/// Makes a new editor document the editor's: a copy of the source project defaults, the custom's objects as
/// its design when the request names one, and for pattern fills the grid shown, so that the motif's repeat is
/// seen. Views are told afterwards.
void BeginCustomEditing(COru4Doc& document, const CCustomEdit& request, const CPrjDefaults* source);

/// Replaces the old decorative stitch, or pattern fill, by the new one in the document's objects, so that the
/// old one stops being in use there. Answers how many objects took the new one.
int ReplaceCustomInDocument(COru4Doc& document, CCustom& oldCustom, CCustom& newCustom);

} // namespace corvantia
