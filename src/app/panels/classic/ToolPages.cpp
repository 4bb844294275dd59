#include "app/panels/classic/ToolPages.h"

#include "app/panels/classic/AccordionProp.h"
#include "app/panels/classic/AlignProp.h"
#include "app/panels/classic/ColumnProp.h"
#include "app/panels/classic/CornersProp.h"
#include "app/panels/classic/FillProp.h"
#include "app/panels/classic/GridProp.h"
#include "app/panels/classic/GridSnapProp.h"
#include "app/panels/classic/LetteringProp.h"
#include "app/panels/classic/LockStitchProp.h"
#include "app/panels/classic/PositionProp.h"
#include "app/panels/classic/ScaleProp.h"
#include "app/panels/classic/SinglelineProp.h"
#include "app/panels/classic/StatusProp.h"
#include "app/panels/classic/StitchProp.h"
#include "app/panels/classic/StitchPtProp.h"
#include "app/panels/classic/ViewProp.h"
#include "document/Oru4Doc.h"
#include "document/pages/PageContext.h"
#include "objects/core/ObjectTypes.h"
#include "objects/core/Outlines.h"

#include <algorithm>
#include <array>
#include <map>
#include <mutex>

namespace corvantia {

namespace {

/// What one tool makes and which pages edit it.
struct ToolPages {
    int commandId;
    /// Type code bits of the objects the tool makes.
    std::uint32_t objectMask;
    std::uint32_t pagesLow;
    std::uint32_t pagesHigh;
};

/// "Column 1", "Column 2" and the three single-line buttons.
constexpr std::uint32_t kColumnKinds = 0x1000000Eu;
/// The position, scale and status pages, which a set shows only on a selection.
constexpr auto kPlacementPages
    = static_cast<std::uint32_t>(CPositionProp::kPageId | CScaleProp::kPageId | CStatusProp::kPageId);
/// The column, corners and lock pages of columns.
constexpr auto kCornersPage
    = static_cast<std::uint32_t>(CColumnProp::kPageId | CCornersProp::kPageId | CLockStitchProp::kPageId)
    | kPlacementPages;

/// The single-line buttons add the single line page.
constexpr auto kSinglelinePages = kCornersPage | static_cast<std::uint32_t>(CSinglelineProp::kPageId);

/// Walks of every stitch type.
constexpr std::uint32_t kRunKinds = 0x10020001u;
/// The stitch and lock pages of walks.
constexpr auto kStitchPage
    = static_cast<std::uint32_t>(CStitchProp::kPageId | CLockStitchProp::kPageId) | kPlacementPages;
/// The lettering button, and the lettering page with the position page.
constexpr std::uint32_t kLetteringKind = 0x10000100u;
constexpr auto kLetteringPage = static_cast<std::uint32_t>(CLetteringProp::kPageId | CPositionProp::kPageId);

/// Fill areas: the complex fills of the older model and the fills that replace them.
constexpr std::uint32_t kFillKinds = 0x10000010u;
constexpr auto kFillPages = static_cast<std::uint32_t>(CFillProp::kPageId) | kPlacementPages;

/// The grid and origin buttons: the grid of the project, and snapping what is selected to it.
constexpr std::uint32_t kEveryObjectKind = 0x1FFFFFFFu;
constexpr auto kGridPages = static_cast<std::uint32_t>(CGridProp::kPageId | CGridSnapProp::kPageId);

constexpr std::array kToolPages{
    ToolPages{32799, kRunKinds, kStitchPage, 0},
    ToolPages{32879, kRunKinds, kStitchPage, 0},
    ToolPages{32885, kRunKinds, kStitchPage, 0},
    ToolPages{33487, kRunKinds, kStitchPage, 0},
    ToolPages{32800, kColumnKinds, kCornersPage, 0},
    ToolPages{32801, kColumnKinds, kCornersPage, 0},
    ToolPages{32828, kColumnKinds, kSinglelinePages, 0},
    ToolPages{32829, kColumnKinds, kSinglelinePages, 0},
    ToolPages{32831, kColumnKinds, kSinglelinePages, 0},
    ToolPages{33084, kLetteringKind, kLetteringPage, 0},
    ToolPages{32803, kFillKinds, kFillPages, 0},
    ToolPages{46403, kFillKinds, kFillPages, 0},
    ToolPages{46404, kFillKinds, kFillPages, 0},
    ToolPages{32777, kEveryObjectKind, kGridPages, 0},
    ToolPages{32778, kEveryObjectKind, kGridPages, 0},
};

constexpr const char* kCaption = "Properties";

/// The page each tool's set ended on, where it opens next time.
std::map<int, std::uint64_t>& LastPages()
{
    static std::map<int, std::uint64_t> pages;
    return pages;
}

bool HoldsKind(const std::vector<COutlines*>& selection, std::uint32_t mask)
{
    return std::any_of(selection.begin(), selection.end(), [mask](const COutlines* object) {
        const auto code = static_cast<std::uint32_t>(object ? object->ObjectType() : 0);
        // A fill keeps its outlines as a group does, yet it is the fill the fill tools make.
        if (code == static_cast<std::uint32_t>(ObjectTypeCode::kOutlineGroup) && object->IsStitchObject())
            return (mask & kFillKinds & 0xEFFFFFFFu) != 0;
        return (code & 0x10000000u) && (code & mask & 0xEFFFFFFFu);
    });
}

} // namespace

void RegisterClassicPages()
{
    static std::once_flag registered;
    std::call_once(registered, [] {
        RegisterClassicPage(CCornersProp::kPageId, [] { return std::make_unique<CCornersProp>(); });
        RegisterClassicPage(CPositionProp::kPageId, [] { return std::make_unique<CPositionProp>(); });
        RegisterClassicPage(CLetteringProp::kPageId, [] { return std::make_unique<CLetteringProp>(); });
        RegisterClassicPage(CStitchProp::kPageId, [] { return std::make_unique<CStitchProp>(); });
        RegisterClassicPage(CLockStitchProp::kPageId, [] { return std::make_unique<CLockStitchProp>(); });
        RegisterClassicPage(CScaleProp::kPageId, [] { return std::make_unique<CScaleProp>(); });
        RegisterClassicPage(CColumnProp::kPageId, [] { return std::make_unique<CColumnProp>(); });
        RegisterClassicPage(CSinglelineProp::kPageId, [] { return std::make_unique<CSinglelineProp>(); });
        RegisterClassicPage(CStitchPtProp::kPageId, [] { return std::make_unique<CStitchPtProp>(); });
        RegisterClassicPage(CStatusProp::kPageId, [] { return std::make_unique<CStatusProp>(); });
        RegisterClassicPage(CAlignProp::kPageId, [] { return std::make_unique<CAlignProp>(); });
        RegisterClassicPage(CAccordionProp::kPageId, [] { return std::make_unique<CAccordionProp>(); });
        RegisterClassicPage(CFillProp::kPageId, [] { return std::make_unique<CFillProp>(); });
        RegisterClassicPage(CGridProp::kPageId, [] { return std::make_unique<CGridProp>(); });
        RegisterClassicPage(CGridSnapProp::kPageId, [] { return std::make_unique<CGridSnapProp>(); });
        RegisterClassicPage(CViewProp::kPageId, [] { return std::make_unique<CViewProp>(); });
    });
}

std::optional<ClassicPageSet> ToolPageSet(int commandId, COru4Doc& document)
{
    const auto* tool = std::find_if(kToolPages.begin(), kToolPages.end(),
        [commandId](const ToolPages& each) { return each.commandId == commandId; });
    if (tool == kToolPages.end())
        return std::nullopt;
    ClassicPageSet set;
    set.caption = kCaption;
    set.pagesLow = tool->pagesLow;
    set.pagesHigh = tool->pagesHigh;
    set.mode = HoldsKind(document.Selection(), tool->objectMask) ? PageMode::kSelection : PageMode::kDefaults;
    set.document = &document;
    const auto last = LastPages().find(commandId);
    set.startPageId = last == LastPages().end() ? 0 : last->second;
    return set;
}

bool OpenToolPages(int commandId, COru4Doc& document, QWidget* parent)
{
    std::optional<ClassicPageSet> set = ToolPageSet(commandId, document);
    if (!set)
        return false;
    RegisterClassicPages();
    set->parent = parent;
    if (const std::uint64_t shown = BuildPropertyPages(*set))
        LastPages()[commandId] = shown;
    return true;
}

} // namespace corvantia
