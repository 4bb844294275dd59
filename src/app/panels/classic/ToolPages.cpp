#include "app/panels/classic/ToolPages.h"
#include "app/panels/classic/CrossStitchProp.h"

#include "app/panels/classic/AccordionProp.h"
#include "app/panels/classic/AlignProp.h"
#include "app/panels/classic/AppliqueProp.h"
#include "app/panels/classic/ColorOptionsProp.h"
#include "app/panels/classic/ColumnProp.h"
#include "app/panels/classic/CornersProp.h"
#include "app/panels/classic/DigitizePtProp.h"
#include "app/panels/classic/DropZoneProp.h"
#include "app/panels/classic/DsgnGeneralProp.h"
#include "app/panels/classic/FabricStylesProp.h"
#include "app/panels/classic/FillProp.h"
#include "app/panels/classic/GridProp.h"
#include "app/panels/classic/GridSnapProp.h"
#include "app/panels/classic/HoopProp.h"
#include "app/panels/classic/LetteringProp.h"
#include "app/panels/classic/LockStitchProp.h"
#include "app/panels/classic/NotesProp.h"
#include "app/panels/classic/PositionProp.h"
#include "app/panels/classic/PrjGeneralProp.h"
#include "app/panels/classic/ScaleProp.h"
#include "app/panels/classic/SinglelineProp.h"
#include "app/panels/classic/StatusProp.h"
#include "app/panels/classic/StitchProp.h"
#include "app/panels/classic/StitchProperties.h"
#include "app/panels/classic/StitchPtProp.h"
#include "app/panels/classic/TavorSettingsProp.h"
#include "app/panels/classic/VectorProp.h"
#include "app/panels/classic/ViewProp.h"
#include "document/Oru4Doc.h"
#include "document/pages/PageContext.h"
#include "objects/core/ObjectTypes.h"
#include "objects/core/Outlines.h"

#include <algorithm>
#include <array>
#include <map>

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
/// The view page, which shows the display aids of the objects or of the defaults, and the position, scale and
/// status pages, which a set shows only on a selection.
constexpr auto kPlacementPages = static_cast<std::uint32_t>(
    CViewProp::kPageId | CPositionProp::kPageId | CScaleProp::kPageId | CStatusProp::kPageId);
/// Aligning and spacing belong to a set on the selection only: the defaults have nothing to align.
constexpr auto kSelectionPages = static_cast<std::uint32_t>(CAlignProp::kPageId);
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

/// Appliques: the applique page with the lock page and the placement pages.
constexpr std::uint32_t kAppliqueKind = CAppliqueProp::kTypeMask;
constexpr auto kAppliquePages
    = static_cast<std::uint32_t>(CAppliqueProp::kPageId | CLockStitchProp::kPageId) | kPlacementPages;

/// The grid and origin buttons: the grid of the project, and snapping what is selected to it.
constexpr std::uint32_t kCrossStitchKind = CCrossStitchProp::kTypeMask;
constexpr auto kCrossStitchPages = static_cast<std::uint32_t>(CCrossStitchProp::kPageId >> 32);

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
    ToolPages{46005, kAppliqueKind, kAppliquePages, 0},
    ToolPages{46024, kCrossStitchKind, 0, kCrossStitchPages},
    ToolPages{32777, kEveryObjectKind, kGridPages, 0},
    ToolPages{32778, kEveryObjectKind, kGridPages, 0},
};

constexpr const char* kCaption = "Properties";
constexpr const char* kProjectCaption = "Project";
/// The set of Design Notes: the project settings and the grid beside the notes, which it opens on.
constexpr const char* kNotesCaption = "View";
constexpr const char* kColorCaption = "Color";
constexpr const char* kFabricStylesCaption = "Fabric Styles";
constexpr int kFabricStylesCommand = 46051;
/// The pages whose values a fabric style keeps: stitch, column, fill, lettering, lock and the multi-head machine.
constexpr auto kFabricStylePages = static_cast<std::uint32_t>(CStitchProp::kPageId | CColumnProp::kPageId
    | CFillProp::kPageId | CLetteringProp::kPageId | CLockStitchProp::kPageId | CTavorSettingsProp::kPageId);
/// The colour selection, options and background pages.
constexpr std::uint32_t kColorPagesLow = 0x1018000;
constexpr auto kNotesPagesLow = static_cast<std::uint32_t>(CPrjGeneralProp::kPageId | CGridProp::kPageId);

/// The pages of selected designs: their name and repeats, their display aids, placement and figures.
constexpr auto kDesignPages = static_cast<std::uint32_t>(CDsgnGeneralProp::kPageId) | kPlacementPages | kSelectionPages;
/// The pages of the whole project, with what the multi-head machine sews it with.
constexpr auto kProjectPages = static_cast<std::uint32_t>(CPrjGeneralProp::kPageId | CHoopProp::kPageId
    | CGridProp::kPageId | CViewProp::kPageId | CTavorSettingsProp::kPageId);

/// The document's edit mode in which single points and stitches are edited.
constexpr int kPointEditMode = 1;

bool HoldsPage(const ClassicPageSet& set, std::uint64_t pageId)
{
    return (set.pagesLow & static_cast<std::uint32_t>(pageId)) != 0
        || (set.pagesHigh & static_cast<std::uint32_t>(pageId >> 32)) != 0;
}

/// The user edits one stitch of the one selected object: the stitch point page has a stitch to show.
bool EditsOneStitch(COru4Doc& document)
{
    return document.GetEditMode() == kPointEditMode && document.Selection().size() == 1
        && document.SelectedStitches().size() == 1 && document.CurrentStitches().size() == 1;
}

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

/// Garment application areas, flat or three-dimensional, have the drop zone page.
bool IsDropZoneKind(int type)
{
    return type == ObjectTypeCode::kApplicationArea || type == ObjectTypeCode::kApplicationAreaFlagged
        || type == ObjectTypeCode::kApplicationArea3D;
}

/// Vector fills, lines and letterings have the vector page.
bool IsVectorPageKind(int type)
{
    return type == ObjectTypeCode::kVectorFill || type == ObjectTypeCode::kVectorLine
        || type == ObjectTypeCode::kVectorLettering;
}

} // namespace

void RegisterClassicPages()
{
    RegisterClassicPage(CCornersProp::kPageId, [] { return std::make_unique<CCornersProp>(); });
    RegisterClassicPage(CColorOptionsProp::kPageId, [] { return std::make_unique<CColorOptionsProp>(); });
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
    RegisterClassicPage(CDsgnGeneralProp::kPageId, [] { return std::make_unique<CDsgnGeneralProp>(); });
    RegisterClassicPage(CPrjGeneralProp::kPageId, [] { return std::make_unique<CPrjGeneralProp>(); });
    RegisterClassicPage(CHoopProp::kPageId, [] { return std::make_unique<CHoopProp>(); });
    RegisterClassicPage(CDigitizePtProp::kPageId, [] { return std::make_unique<CDigitizePtProp>(); });
    RegisterClassicPage(CStitchProperties::kPageId, [] { return std::make_unique<CStitchProperties>(); });
    RegisterClassicPage(CCrossStitchProp::kPageId, [] { return std::make_unique<CCrossStitchProp>(); });
    RegisterClassicPage(CTavorSettingsProp::kPageId, [] { return std::make_unique<CTavorSettingsProp>(); });
    RegisterClassicPage(CNotesProp::kPageId, [] { return std::make_unique<CNotesProp>(); });
    RegisterClassicPage(CVectorProp::kPageId, [] { return std::make_unique<CVectorProp>(); });
    RegisterClassicPage(CFabricStylesProp::kPageId, [] { return std::make_unique<CFabricStylesProp>(); });
    RegisterClassicPage(CDropZoneProp::kPageId, [] { return std::make_unique<CDropZoneProp>(); });
    RegisterClassicPage(CAppliqueProp::kPageId, [] { return std::make_unique<CAppliqueProp>(); });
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
    if (set.mode == PageMode::kSelection && (set.pagesLow & kPlacementPages) != 0)
        set.pagesLow |= kSelectionPages;
    set.document = &document;
    const auto last = LastPages().find(commandId);
    set.startPageId = last == LastPages().end() ? 0 : last->second;
    return set;
}

ClassicPageSet CrossStitchConversionPageSet(COru4Doc& document)
{
    ClassicPageSet set;
    set.caption = CCrossStitchProp::kCaption;
    set.pagesHigh = kCrossStitchPages;
    set.mode = PageMode::kGivenList;
    set.document = &document;
    return set;
}

bool OpenToolPages(int commandId, COru4Doc& document, QWidget* parent)
{
    std::optional<ClassicPageSet> set = ToolPageSet(commandId, document);
    if (!set)
        return false;
    OpenPageSet(commandId, std::move(*set), parent);
    return true;
}

std::optional<ClassicPageSet> PropertiesPageSet(COru4Doc& document, DigitizePoint* selectedPoint)
{
    const std::vector<COutlines*>& selection = document.Selection();
    if (selection.empty())
        return std::nullopt;
    ClassicPageSet set;
    set.caption = kCaption;
    set.document = &document;
    if (EditsOneStitch(document)) {
        set.pagesLow = static_cast<std::uint32_t>(CStitchPtProp::kPageId);
        set.mode = PageMode::kSelectionByPage;
    } else if (selectedPoint && selection.size() == 1 && document.GetEditMode() == kPointEditMode) {
        set.pagesLow = static_cast<std::uint32_t>(CDigitizePtProp::kPageId);
        set.mode = PageMode::kSelectionByPage;
        set.selectedPoint = selectedPoint;
    } else if (std::all_of(selection.begin(), selection.end(),
                   [](const COutlines* object) { return object && object->ObjectType() == ObjectTypeCode::kDesign; })) {
        set.pagesLow = kDesignPages;
        set.mode = PageMode::kSelection;
        set.startPageId = CDsgnGeneralProp::kPageId;
    } else if (std::all_of(selection.begin(), selection.end(),
                   [](const COutlines* object) { return object && IsDropZoneKind(object->ObjectType()); })) {
        set.pagesHigh = static_cast<std::uint32_t>(CDropZoneProp::kPageId >> 32);
        set.mode = PageMode::kSelection;
    } else if (std::all_of(selection.begin(), selection.end(),
                   [](const COutlines* object) { return object && IsVectorPageKind(object->ObjectType()); })) {
        set.pagesHigh = static_cast<std::uint32_t>(CVectorProp::kPageId >> 32);
        set.mode = PageMode::kSelection;
    } else {
        return std::nullopt;
    }
    return set;
}

ClassicPageSet ProjectPageSet(COru4Doc& document)
{
    ClassicPageSet set;
    set.caption = kProjectCaption;
    set.pagesLow = kProjectPages;
    set.mode = PageMode::kAllDesigns;
    set.document = &document;
    return set;
}

ClassicPageSet FabricStylesPageSet(COru4Doc& document)
{
    ClassicPageSet set;
    set.caption = kFabricStylesCaption;
    set.pagesLow = kFabricStylePages;
    set.pagesHigh = static_cast<std::uint32_t>(CFabricStylesProp::kPageId >> 32);
    // The pages load from the defaults and store nothing of their own: their values go into the style.
    set.mode = PageMode::kDefaults;
    set.document = &document;
    set.startPageId = CFabricStylesProp::kPageId;
    return set;
}

void OpenFabricStyles(COru4Doc& document, QWidget* parent)
{
    document.SetFabricStylesMode(true);
    OpenPageSet(kFabricStylesCommand, FabricStylesPageSet(document), parent);
    document.SetFabricStylesMode(false);
}

ClassicPageSet DesignNotesPageSet(COru4Doc& document)
{
    ClassicPageSet set;
    set.caption = kNotesCaption;
    set.pagesLow = kNotesPagesLow;
    set.pagesHigh = static_cast<std::uint32_t>(CNotesProp::kPageId >> 32);
    set.mode = PageMode::kAllDesigns;
    set.document = &document;
    set.startPageId = CNotesProp::kPageId;
    return set;
}

ClassicPageSet ColorPageSet(COru4Doc& document)
{
    ClassicPageSet set;
    set.caption = kColorCaption;
    set.pagesLow = kColorPagesLow;
    set.mode = PageMode::kAllDesigns;
    set.document = &document;
    return set;
}

void SetLastPage(int commandId, std::uint64_t pageId)
{
    LastPages()[commandId] = pageId;
}

void OpenPageSet(int commandId, ClassicPageSet set, QWidget* parent)
{
    RegisterClassicPages();
    set.parent = parent;
    // A command opens where its last set ended, when this set holds that page too.
    const auto last = LastPages().find(commandId);
    if (last != LastPages().end() && HoldsPage(set, last->second))
        set.startPageId = last->second;
    if (const std::uint64_t shown = BuildPropertyPages(set))
        LastPages()[commandId] = shown;
}

} // namespace corvantia
