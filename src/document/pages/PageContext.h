#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace corvantia {

class CDesign;
class CImage;
class COru4Doc;
class COutlines;
class CPrjDefaults;
class DigitizePoint;
struct CRect2D;

/// What a set of classic parameter pages edits.
namespace PageMode {
inline constexpr int kNone = 0;
/// The project defaults.
inline constexpr int kDefaults = 1;
/// The children of every design, stored after the defaults.
inline constexpr int kAllDesigns = 2;
/// The children of the root design.
inline constexpr int kWholeDesign = 3;
inline constexpr int kSelection = 4;
/// The selection, which the page itself loads and stores.
inline constexpr int kSelectionByPage = 5;
/// A list handed over by the caller; the pages show the defaults and store nothing.
inline constexpr int kGivenList = 6;
/// One object handed over by the caller.
inline constexpr int kGivenObject = 7;
} // namespace PageMode

/// A page id: the page's bit in the first flag word of a page set in the low half, or in the second in the high
/// half.
constexpr std::uint64_t MakePageId(std::uint32_t low, std::uint32_t high)
{
    return static_cast<std::uint64_t>(high) << 32 | low;
}

/// The one record that ties an open page set to the document whose objects or defaults it edits.
struct CPageContext {
    int mode = PageMode::kNone;
    COru4Doc* document = nullptr;
    /// The defaults the pages load from and store into: the caller's, else the document's own.
    CPrjDefaults* defaults = nullptr;
    /// Mode 7: the object handed over.
    COutlines* givenObject = nullptr;
    /// Mode 6: the list handed over.
    const std::vector<COutlines*>* givenList = nullptr;
    /// Mode 6: the background pictures that the picture pages edit.
    std::vector<CImage*> pictures;
    /// Modes 3 to 5: the objects the pages work on.
    std::vector<COutlines*> objects;
    /// Mode 5: the one digitised point selected in the view, or null.
    DigitizePoint* selectedPoint = nullptr;
    /// Mode 2: some design has a child; modes 3 to 5: the object list is not empty.
    bool hasObjects = false;
    /// The page last activated, where the set opens next time.
    std::uint64_t activePageId = 0;
    /// Save As Default was used: the application's defaults are saved when the context is reset.
    bool saveApplicationDefaults = false;
    /// The set shows the fabric styles: the pages load from the defaults, never from the objects.
    bool fabricStyles = false;
    bool active = false;
};

/// The process-wide page context.
CPageContext& PageContext();

/// Starts a context for a page set over the document (or its defaults) by mode.
void SetPageContext(int mode, COru4Doc* document, CPrjDefaults* defaults, COutlines* givenObject = nullptr,
    const std::vector<COutlines*>* givenList = nullptr);
/// Clears the context; first saves the application's defaults when Save As Default asked for it.
void ResetPageContext();
/// Keeps the context aside for a nested page set and marks it inactive.
void PushPageContext();
/// Takes back the context that the last push kept; nothing when none is kept.
void PopPageContext();

/// The design whose children a whole-design page set edits: the current design, else the first.
CDesign* PageRootDesign(COru4Doc& document);

/// The rectangle round the context's pictures in mode 6, else round its objects, or round every design's
/// children without an object list; false
/// when there is nothing to bound.
bool GetPageContextRect(CRect2D& rect);

/// What saves the application's defaults when a context that asked for it is reset; the program installs it.
void SetApplicationDefaultsSaver(std::function<void()> saver);

} // namespace corvantia
