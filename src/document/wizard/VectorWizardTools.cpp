#include "document/wizard/VectorWizard.h"
#include "document/wizard/VectorWizardParts.h"

#include "artwork/picture/Image.h"
#include "colors/ColorInfo.h"
#include "colors/Oru4Palette.h"
#include "document/Oru4Doc.h"
#include "document/UpdateHints.h"
#include "document/wizard/VectorWizardAction.h"
#include "objects/core/ObjectTypes.h"
#include "objects/core/design/Design.h"
#include "objects/fills/FillOutline.h"
#include "objects/fills/OutlineGroup.h"
#include "objects/vectors/VectorObject.h"
#include "platform/host/Prompts.h"
#include "styles/PrjDefaults.h"

#include <algorithm>
#include <cfloat>
#include <deque>

namespace corvantia {
namespace {

/// Temporary marks of the region tools, never left in the overlay.
constexpr std::uint32_t kClickedRegion = 0xABCDEF;
constexpr std::uint32_t kReachedOther = 0xABCDEE;
constexpr std::uint32_t kReachedWorking = 0xABCDED;
constexpr std::uint32_t kEnclosedHole = 0xABCDEC;
constexpr int kRegionHitZoom = 100;

COutlineGroup* FrontGroupAt(CDesign& layer, const CPoint2D& point)
{
    for (int index = layer.GetChildCount() - 1; index >= 0; --index)
        if (auto* group = dynamic_cast<COutlineGroup*>(layer.GetChild(index)); group && group->HitTestPoint(point))
            return group;
    return nullptr;
}

std::int32_t RegionChecksum(COutlines& region)
{
    return static_cast<std::int32_t>(
        ComputeOutlineChecksum(false, region.MainPoints(), nullptr, ChecksumMode{}, &region, nullptr));
}

std::int32_t GroupChecksum(COutlineGroup& group)
{
    ChecksumSums sums;
    std::uint32_t sum = 0;
    for (const auto& child : group.Children())
        sum = ComputeOutlineChecksum(false, child->MainPoints(), &sums, ChecksumMode{}, child.get(), nullptr);
    return static_cast<std::int32_t>(sum);
}

/// Whether the point lies inside the closed curve, by the crossings of a ray to the right.
bool InsideCurve(const DigitizePtArray& curve, const CPoint2D& point)
{
    bool inside = false;
    const std::size_t count = curve.size();
    for (std::size_t i = 0, j = count - 1; i < count; j = i++) {
        const CPoint2D a = curve[i].GetPoint();
        const CPoint2D b = curve[j].GetPoint();
        if ((a.y > point.y) != (b.y > point.y) && point.x < a.x + (point.y - a.y) * (b.x - a.x) / (b.y - a.y))
            inside = !inside;
    }
    return inside;
}

} // namespace

bool CVectorDigitizingWizard::OnClick(
    const CPoint2D& point, int tool, int zoom, std::int32_t checksum, bool snapshot, CEditView* view)
{
    DropLostPicture();
    switch (m_nStep) {
    case WizardStep::kReduceColours:
        return ClickReduceStep(point, tool);
    case WizardStep::kPickColour:
        return m_pImage && PickPictureColour(point, snapshot);
    case WizardStep::kTweakColour:
        if (m_pImage)
            return ClickPictureTweak(point, tool);
        return ClickLayerTweak(point, tool, zoom, checksum);
    case WizardStep::kSequence:
        return tool == WizardTool::kManualSequence && ClickSequence(point, zoom);
    case WizardStep::kLines:
        return ClickLines(point, tool, zoom, view);
    default:
        return false;
    }
}

// Step 1: the eyedropper takes a colour, the paint bucket pours it

bool CVectorDigitizingWizard::ClickReduceStep(const CPoint2D& point, int tool)
{
    if (tool != WizardTool::kEyedropper && tool != WizardTool::kPaintBucket)
        return false;
    CPrjDefaults& defaults = m_doc.GetPrjDefaults();
    COru4Palette& palette = *m_doc.GetProjectPalette();
    const auto takeColour = [&](std::int32_t colourRef) {
        CColorInfo colour = palette.GetCurrentColorInfo();
        colour.m_nColor = colourRef;
        palette.SetCurrentColorInfo(colour);
        defaults.DefaultStyle.Color.Copy(palette.GetCurrentColorInfo());
        m_doc.UpdateViews(nullptr, HintColorChanged);
    };
    if (!m_reduced.IsEmpty() && m_pImage) {
        const IntPoint pixel = wizard::PixelUnder(*m_pImage, m_reduced, point);
        if (!m_reduced.Contains(pixel.x, pixel.y))
            return false;
        const std::uint32_t value = m_reduced.Pixel(pixel.x, pixel.y);
        if (tool == WizardTool::kEyedropper) {
            takeColour(static_cast<std::int32_t>(ColorOfArgb(value)));
            return true;
        }
        const std::uint32_t poured = ArgbOf(static_cast<ColorRef>(palette.GetCurrentColorInfo().m_nColor));
        if (poured == value)
            return true;
        std::deque<IntPoint> queue{pixel};
        m_reduced.SetPixel(pixel.x, pixel.y, poured);
        while (!queue.empty()) {
            const IntPoint at = queue.front();
            queue.pop_front();
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const int x = at.x + dx;
                    const int y = at.y + dy;
                    if (m_reduced.Contains(x, y) && m_reduced.Pixel(x, y) == value) {
                        m_reduced.SetPixel(x, y, poured);
                        queue.push_back({x, y});
                    }
                }
        }
        m_doc.UpdateViews(nullptr, HintPictureChanged);
        return true;
    }
    CDesign* layer = GetArtworkLayer();
    COutlineGroup* group = layer ? FrontGroupAt(*layer, wizard::Rounded(point)) : nullptr;
    if (!group)
        return false;
    if (tool == WizardTool::kEyedropper) {
        takeColour(group->GetColorInfoCopy().m_nColor);
        return true;
    }
    std::vector<COutlines*> objects{group};
    auto step = std::make_unique<CActionOutlines>(m_doc, ActionMode::Objects, nullptr, &objects);
    const CColorInfo colour = palette.GetCurrentColorInfo();
    group->SetColorInfo(&colour, -1);
    m_doc.Commit(std::move(step), HintObjectsChanged, 0);
    return true;
}

// Step 2: the colour pick on the picture

bool CVectorDigitizingWizard::PickPictureColour(const CPoint2D& point, bool snapshot)
{
    if (m_reduced.IsEmpty())
        return false;
    const IntPoint pixel = wizard::PixelUnder(*m_pImage, m_reduced, point);
    if (!m_reduced.Contains(pixel.x, pixel.y) || (m_reduced.Pixel(pixel.x, pixel.y) >> 24) == 0)
        return false;
    if (snapshot)
        PushSnapshot();
    ResetCellRect();
    m_ptPicked = point;
    m_crPictureColor = static_cast<std::int32_t>(ColorOfArgb(m_reduced.Pixel(pixel.x, pixel.y)));
    BuildOverlay();
    ++m_nStep;
    m_doc.UpdateViews(nullptr, HintDesignChanged);
    return true;
}

// Step 3 over the picture: regions of cells join or leave the working colour

void CVectorDigitizingWizard::FloodCells(int i, int j, std::uint32_t from, std::uint32_t to)
{
    if (from == to)
        return;
    OverlayCell(i, j) = to;
    std::deque<IntPoint> queue{{i, j}};
    while (!queue.empty()) {
        const IntPoint at = queue.front();
        queue.pop_front();
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                const int x = at.x + dx;
                const int y = at.y + dy;
                if (x >= 0 && y >= 0 && x < CellWidth() && y < CellHeight() && OverlayCell(x, y) == from) {
                    OverlayCell(x, y) = to;
                    queue.push_back({x, y});
                }
            }
    }
}

bool CVectorDigitizingWizard::ClickPictureTweak(const CPoint2D& point, int tool)
{
    int i = 0;
    int j = 0;
    if (m_overlay.empty() || !CellOf(point, i, j))
        return true;
    const std::uint32_t working = WorkingCell();
    switch (tool) {
    case WizardTool::kPaintBucket:
    case WizardTool::kInclude:
        FloodCells(i, j, OverlayCell(i, j), working);
        break;
    case WizardTool::kExclude:
    case WizardTool::kFillHoles:
        if (OverlayCell(i, j) == working)
            RemoveRegionOrFillHoles(i, j, tool == WizardTool::kFillHoles);
        break;
    default:
        return false;
    }
    m_doc.UpdateViews(nullptr, HintDesignChanged);
    return true;
}

void CVectorDigitizingWizard::RemoveRegionOrFillHoles(int i, int j, bool fillHoles)
{
    const WaitCursor wait;
    const std::uint32_t working = WorkingCell();
    FloodCells(i, j, working, kClickedRegion);
    const int width = CellWidth();
    const int height = CellHeight();
    if (fillHoles) {
        // Every area apart from the clicked region is flooded once; an area that never reaches the border is
        // enclosed by the region, and becomes its hole.
        std::vector<IntPoint> holes;
        for (int x = 0; x < width; ++x)
            for (int y = 0; y < height; ++y) {
                const std::uint32_t start = OverlayCell(x, y);
                if (start == kClickedRegion || start == kReachedOther || start == kReachedWorking)
                    continue;
                bool border = false;
                const auto mark = [&](int cx, int cy) {
                    OverlayCell(cx, cy) = OverlayCell(cx, cy) == working ? kReachedWorking : kReachedOther;
                    if (cx == 0 || cy == 0 || cx == width - 1 || cy == height - 1)
                        border = true;
                };
                mark(x, y);
                std::deque<IntPoint> queue{{x, y}};
                while (!queue.empty()) {
                    const IntPoint at = queue.front();
                    queue.pop_front();
                    for (int dy = -1; dy <= 1; ++dy)
                        for (int dx = -1; dx <= 1; ++dx) {
                            const int nx = at.x + dx;
                            const int ny = at.y + dy;
                            if (nx < 0 || ny < 0 || nx >= width || ny >= height)
                                continue;
                            const std::uint32_t cell = OverlayCell(nx, ny);
                            if (cell == kClickedRegion || cell == kReachedOther || cell == kReachedWorking)
                                continue;
                            mark(nx, ny);
                            queue.push_back({nx, ny});
                        }
                }
                if (!border)
                    holes.push_back({x, y});
            }
        for (const IntPoint& hole : holes) {
            const std::uint32_t value = OverlayCell(hole.x, hole.y);
            if (value == kEnclosedHole)
                continue;
            // The hole's area holds both reached marks; it is flooded over either of them.
            OverlayCell(hole.x, hole.y) = kEnclosedHole;
            std::deque<IntPoint> queue{hole};
            while (!queue.empty()) {
                const IntPoint at = queue.front();
                queue.pop_front();
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int nx = at.x + dx;
                        const int ny = at.y + dy;
                        if (nx < 0 || ny < 0 || nx >= width || ny >= height)
                            continue;
                        const std::uint32_t cell = OverlayCell(nx, ny);
                        if (cell == kReachedOther || cell == kReachedWorking) {
                            OverlayCell(nx, ny) = kEnclosedHole;
                            queue.push_back({nx, ny});
                        }
                    }
            }
        }
    }
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            std::uint32_t& cell = OverlayCell(x, y);
            if (cell == kEnclosedHole || cell == kReachedWorking)
                cell = working;
            else if (cell == kClickedRegion)
                cell = fillHoles ? working : DimmedCell(x, y);
            else if (cell == kReachedOther)
                cell = DimmedCell(x, y);
        }
}

// Step 3 over an artwork layer: objects join or leave the colour, regions of the converted fills go

bool CVectorDigitizingWizard::ClickLayerTweak(const CPoint2D& point, int tool, int zoom, std::int32_t checksum)
{
    if (!m_pLayer)
        return false;
    const CPoint2D at = wizard::Rounded(point);
    if (tool == WizardTool::kInclude || tool == WizardTool::kExclude) {
        COutlines* hit = nullptr;
        for (int index = m_pLayer->GetChildCount() - 1; index >= 0 && !hit; --index)
            if (m_pLayer->GetChild(index)->HitTestPoint(at))
                hit = m_pLayer->GetChild(index);
        if (!hit)
            return false;
        CActionVectorWizard step(m_doc, *this);
        int& state = hit->m_nVectWizardState;
        if (tool == WizardTool::kExclude)
            state = (state & WizardState::kWorkingColour) ? state & ~WizardState::kWorkingColour
                                                          : state | WizardState::kExcluded;
        else
            state = (state & WizardState::kExcluded) ? state & ~WizardState::kExcluded
                                                     : state | WizardState::kWorkingColour;
        ConvertColor(m_pLayer);
        step.Commit(HintObjectsChanged);
        return true;
    }
    if (!m_pConverted || (tool != WizardTool::kPaintBucket && tool != WizardTool::kFillHoles))
        return false;

    // The region nearest the point among the groups that do not hold it.
    COutlines* nearest = nullptr;
    COutlineGroup* nearestGroup = nullptr;
    double best = DBL_MAX;
    COutlineGroup* holder = nullptr;
    for (int index = m_pConverted->GetChildCount() - 1; index >= 0; --index) {
        auto* group = dynamic_cast<COutlineGroup*>(m_pConverted->GetChild(index));
        if (!group)
            continue;
        if (group->HitTestPoint(at)) {
            if (!holder)
                holder = group;
            continue;
        }
        for (const auto& child : group->Children()) {
            if (child->ObjectType() != ObjectTypeCode::kComplexFillOutline || !child->HitTestPoint(at))
                continue;
            CRect2D rect;
            child->GetBoundingRect(rect, 0);
            const double distance = std::hypot(rect.Centre().x - at.x, rect.Centre().y - at.y);
            if (distance < best) {
                best = distance;
                nearest = child.get();
                nearestGroup = group;
            }
        }
    }
    (void)kRegionHitZoom;
    (void)zoom;
    if (tool == WizardTool::kPaintBucket) {
        if (!nearest)
            return false;
        CActionVectorWizard step(m_doc, *this);
        const std::int32_t identity = RegionChecksum(*nearest);
        if (checksum == 0) {
            nearest->m_nVectWizardState ^= WizardState::kRegionRemoved;
            m_Clicks.push_back({WizardTool::kPaintBucket, point, identity, zoom});
        } else if (checksum == identity) {
            nearest->m_nVectWizardState ^= WizardState::kRegionRemoved;
        }
        step.Commit(HintObjectsChanged);
        return true;
    }
    COutlineGroup* target = holder ? holder : nearestGroup;
    if (!target)
        return false;
    CActionVectorWizard step(m_doc, *this);
    const std::int32_t identity = GroupChecksum(*target);
    if (checksum == 0) {
        target->m_nVectWizardState ^= WizardState::kInnerRegionsRemoved;
        m_Clicks.push_back({WizardTool::kFillHoles, point, identity, zoom});
    } else if (checksum != identity) {
        step.Discard();
        return true;
    } else {
        target->m_nVectWizardState ^= WizardState::kInnerRegionsRemoved;
    }
    // The inner regions are those whose first point lies inside another region: holes and the islands in them,
    // not parts of the fill that lie beside the first one.
    const bool removed = target->m_nVectWizardState & WizardState::kInnerRegionsRemoved;
    const auto inner = [&](COutlines& region) {
        const CPoint2D first = region.MainPoints().front()->GetPoint();
        return std::any_of(target->Children().begin(), target->Children().end(), [&](const auto& other) {
            const auto* outline = dynamic_cast<const CVectorObject*>(other.get());
            return outline && other.get() != &region && InsideCurve(outline->CurvePoints(), first);
        });
    };
    for (const auto& child : target->Children()) {
        COutlines* region = child.get();
        if (region->MainPoints().empty() || !inner(*region))
            continue;
        if (removed)
            region->m_nVectWizardState |= WizardState::kRegionRemoved;
        else
            region->m_nVectWizardState &= ~WizardState::kRegionRemoved;
    }
    step.Commit(HintObjectsChanged);
    return true;
}

} // namespace corvantia
