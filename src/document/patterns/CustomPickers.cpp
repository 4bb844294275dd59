#include "document/patterns/CustomFactory.h"

#include "colors/Oru4Palette.h"
#include "document/patterns/PatternPreview.h"
#include "generator/params/ObjectTypeCodes.h"
#include "objects/core/Oru4Interfaces.h"
#include "objects/fills/CmplxFill.h"
#include "objects/runs/Walk.h"
#include "platform/host/Prompts.h"
#include "platform/host/SelectByImage.h"
#include "styles/DecorativeParams.h"
#include "styles/StyleDefaults.h"
#include "styles/TieParams.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

namespace corvantia {

namespace {

constexpr const char* kSelectDecorativeStitchTitle = "Select Decorative Stitch";
constexpr const char* kSelectPatternFillTitle = "Select Pattern Fill";
/// A pattern fill is shown sewn over a square of 20 mm.
constexpr int kPatternCellSize = 200;
/// Picture cells are laid out in design units (tenths of a millimetre) and shown at 96 pixels an inch.
constexpr double kPixelsPerUnit = 96.0 / 254.0;
constexpr int kSmallestCell = 150;
constexpr int kCellMargin = 10;
constexpr double kFullPercent = 100.0;
constexpr short kCornerPoint = 2;

constexpr const char* kInUseRefusal = "%s \ncan NOT be deleted.\nIt is currently being used.";

std::string InUseText(const std::string& name)
{
    const std::string format = kInUseRefusal;
    const std::size_t at = format.find("%s");
    return format.substr(0, at) + name + format.substr(at + 2);
}

/// The entry a picker item shows: the n-th of the list, or with a type the n-th pattern fill of that type.
CCustom* PickerEntry(const CCustomFactory& library, bool specialStitches, int item, int typeFilter)
{
    if (item < 0)
        return nullptr;
    if (specialStitches)
        return library.GetSpecialStitchAt(item);
    int index = item;
    for (const auto& fill : library.PatternFills())
        if ((typeFilter < 0 || fill->m_nType == typeFilter) && index-- == 0)
            return fill.get();
    return nullptr;
}

int ToPixels(int units)
{
    return static_cast<int>(std::lround(units * kPixelsPerUnit));
}

/// The cell that holds one repeat of the longest stitch, as high as the farthest reach above or below the path,
/// with a margin; never below the smallest cell.
struct StitchCell {
    int width = kSmallestCell;
    int height = kSmallestCell;
};

StitchCell MeasureStitchCell(const CustomList<CSpecialStitch>& stitches)
{
    int longest = 0;
    int top = 0;
    int bottom = 0;
    for (const auto& stitch : stitches) {
        if (!stitch->IsLoaded())
            stitch->LoadPattern();
        longest = std::max(longest, stitch->GetWidthInt());
        const SizedPoints& natural = stitch->Variants().front();
        top = std::max(top, natural.highestY);
        bottom = std::min(bottom, natural.lowestY);
    }
    const int width = longest + (longest % 2 != 0 ? 1 : 0) + kCellMargin;
    const int height = 2 * std::max(top, -bottom) + kCellMargin;
    return StitchCell{std::max(width, kSmallestCell), std::max(height, kSmallestCell)};
}

/// One repeat of the stitch at its own size on the middle line of a cell, drawn as the document shows stitches.
Picture DecorativeStitchPicture(CSpecialStitch& stitch, const StitchCell& cell, COru4DocInterface* document)
{
    const int length = stitch.GetWidthInt();
    CWalk sample;
    sample.SetWalkType(WalkKind::kDecorative);
    sample.ValidateStitchType();
    CDecorativeParams& record = *sample.Style().GetWalkDecorativeParams();
    record.m_dTargetX = kFullPercent;
    record.m_dTargetY = kFullPercent;
    sample.m_patternWidthPercent = kFullPercent;
    sample.m_patternHeightPercent = kFullPercent;
    sample.m_mainPoints.Append(CPoint2D(-length / 2.0, 0.0), kCornerPoint);
    sample.m_mainPoints.Append(CPoint2D(length / 2.0, 0.0), kCornerPoint);
    sample.UpdateVectorBounds(false);
    sample.CalcWireframeAt({}, 4);
    if (!sample.SetPattern(&stitch, false))
        throw std::invalid_argument("decorative stitch without stitches: " + stitch.m_strName);
    sample.GenerateStitches(1);
    Picture picture;
    DrawOutlinePreview(picture, ToPixels(cell.width), ToPixels(cell.height), {&sample}, document);
    return picture;
}

/// The two-line text under a picture: the name with the time the pattern was made.
std::string PickerLabel(const CCustom& custom)
{
    return custom.PatternId() ? custom.PatternId()->GetDisplayText(true) : custom.m_strName;
}

/// The pattern fill sewn over the sample square at its own density and size, drawn as the document shows stitches.
Picture PatternFillPicture(CPatternFill& fill, CCmplxFill& sample, COru4DocInterface* document)
{
    if (!fill.IsLoaded())
        fill.LoadPattern();
    fill.AddUser(&sample);
    const PatternFillProfiles profiles(fill);
    SewPatternSample(sample, fill, profiles, fill.m_dDensity, fill.GetHeight(), fill.GetWidth());
    Picture picture;
    DrawOutlinePreview(picture, ToPixels(kPatternCellSize), ToPixels(kPatternCellSize), {&sample}, document);
    sample.SetPattern(nullptr, false);
    fill.RemoveUser(&sample);
    return picture;
}

} // namespace

CPatternFill* CCustomFactory::SelectPatternFill(COru4DocInterface* document, bool& listChanged, int typeFilter)
{
    listChanged = false;
    SelectByImageRequest request;
    request.title = kSelectPatternFillTitle;
    if (const COru4Palette* palette = document ? document->GetProjectPalette() : nullptr)
        request.background = static_cast<ColorRef>(palette->GetColor(COru4Palette::BackgroundIndex));
    request.pictureWidth = ToPixels(kPatternCellSize);
    request.pictureHeight = ToPixels(kPatternCellSize);
    {
        const WaitCursor wait;
        // The sample square, centred on the cell.
        const double half = kPatternCellSize / 2.0;
        const std::unique_ptr<CCmplxFill> sample = MakePatternSampleFill(CRect2D(-half, half, half, -half));
        for (const auto& fill : m_patternFills) {
            if (typeFilter >= 0 && fill->m_nType != typeFilter)
                continue;
            request.names.push_back(PickerLabel(*fill));
            request.pictures.push_back(PatternFillPicture(*fill, *sample, document));
        }
    }
    std::unique_ptr<CSelectByImageDlgInterface> picker = CreateSelectByImageDlg(request);
    if (!picker || picker->DoModal() != CSelectByImageDlgInterface::kOk)
        return nullptr;
    return static_cast<CPatternFill*>(TakePickerResult(*picker, false, listChanged, typeFilter));
}

CSpecialStitch* CCustomFactory::SelectSpecialStitch(COru4DocInterface* document, bool& listChanged)
{
    listChanged = false;
    if (m_specialStitches.empty())
        return nullptr;
    SelectByImageRequest request;
    request.title = kSelectDecorativeStitchTitle;
    if (const COru4Palette* palette = document ? document->GetProjectPalette() : nullptr)
        request.background = static_cast<ColorRef>(palette->GetColor(COru4Palette::BackgroundIndex));
    {
        const WaitCursor wait;
        const StitchCell cell = MeasureStitchCell(m_specialStitches);
        request.pictureWidth = ToPixels(cell.width);
        request.pictureHeight = ToPixels(cell.height);
        for (const auto& stitch : m_specialStitches) {
            if (!stitch->Variants().front().forward)
                throw std::invalid_argument("decorative stitch without stitches: " + stitch->m_strName);
            request.pictures.push_back(DecorativeStitchPicture(*stitch, cell, document));
            request.names.push_back(stitch->m_strName);
        }
    }
    std::unique_ptr<CSelectByImageDlgInterface> picker = CreateSelectByImageDlg(request);
    if (!picker || picker->DoModal() != CSelectByImageDlgInterface::kOk)
        return nullptr;
    return static_cast<CSpecialStitch*>(TakePickerResult(*picker, true, listChanged, -1));
}

ILibraryPattern* CCustomFactory::PickPattern(int type, COru4DocInterface* document, bool& listChanged)
{
    listChanged = false;
    if (type == PatternKind::kDecorativeStitch)
        return SelectSpecialStitch(document, listChanged);
    if (type == PatternKind::kSequinShape || type == PatternKind::kSequinPattern)
        return SelectPatternFill(document, listChanged, type);
    return nullptr;
}

CCustom* CCustomFactory::TakePickerResult(
    const CSelectByImageDlgInterface& picker, bool specialStitches, bool& listChanged, int typeFilter)
{
    CCustom* chosen = PickerEntry(*this, specialStitches, picker.GetSelection(), typeFilter);
    listChanged = false;
    const std::vector<int>& marks = picker.DeleteMarks();
    // Entries are found by their place before any of them leaves, so removal runs from the last to the first.
    std::vector<CCustom*> marked;
    for (int item = 0; item < static_cast<int>(marks.size()); ++item)
        if (marks[static_cast<std::size_t>(item)] != 0)
            marked.push_back(PickerEntry(*this, specialStitches, item, typeFilter));
    for (auto it = marked.rbegin(); it != marked.rend(); ++it) {
        CCustom* custom = *it;
        if (!custom)
            continue;
        if (custom->IsInUse()) {
            Prompts& prompts = m_pPrompts ? *m_pPrompts : CurrentPrompts();
            prompts.Ask(PromptMessage{InUseText(custom->m_strName), PromptButtons::Ok, PromptIcon::None, 0, {}});
            continue;
        }
        if (custom == chosen)
            chosen = nullptr;
        if (RemoveFromList(custom))
            listChanged = true;
    }
    return chosen;
}

} // namespace corvantia
