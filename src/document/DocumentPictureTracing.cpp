#include "document/Oru4Doc.h"

#include "artwork/picture/Image.h"
#include "document/PictureTracing.h"
#include "document/Undo.h"
#include "document/UpdateHints.h"
#include "geometry/transform/AffineTransformation.h"
#include "interpreter/interface/OIInterface.h"
#include "interpreter/interface/OIOutput.h"
#include "objects/core/ObjectTypes.h"
#include "objects/core/design/Design.h"
#include "objects/fills/OutlineGroup.h"
#include "objects/interpret/ControlPointObjects.h"
#include "platform/host/Host.h"
#include "platform/numbers/Rounding.h"
#include "platform/settings/ProfileSections.h"
#include "platform/settings/SettingsProfile.h"
#include "platform/text/StringTable.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

namespace corvantia {

namespace {

using interpreter::COIInterface;
using interpreter::IntRect;
using interpreter::OIOutputStruct;

/// The colour a clicked object takes when the interpreter reported none.
constexpr std::uint32_t kNoTracedColour = 0xFFFFFF;
/// The automatic complex fill, whose traced outlines get the engine's splices.
constexpr int kAutomaticComplexFill = 0x10000011;
/// Longer automatic splices than this leave the fill without splices.
constexpr double kLongestAutoSplice = 60.0;

struct FreeList {
    void operator()(OIOutputStruct* list) const { interpreter::FreeOutputList(list); }
};
using OutputList = std::unique_ptr<OIOutputStruct, FreeList>;

std::size_t NodeCount(const OIOutputStruct* list, std::size_t enough)
{
    std::size_t count = 0;
    for (const OIOutputStruct* node = list; node && count < enough; node = node->next)
        ++count;
    return count;
}

/// The picture's rectangle, its scale folded in, ordered and moved a unit to the right as the interpreter
/// expects it.
IntRect TraceRectangle(const CRect2D& rect)
{
    const IntRect whole{RoundToInt(rect.left), RoundToInt(rect.top), RoundToInt(rect.right), RoundToInt(rect.bottom)};
    IntRect ordered = whole.Normalized();
    ordered.left += 1;
    ordered.right += 1;
    return ordered;
}

/// A design point in picture coordinates, y down as the interpreter takes its seed, or nothing off the picture.
std::optional<IntPoint> PicturePoint(
    const CPoint2D& design, const CAffineTransformation& transformation, const IntRect& rect)
{
    CPoint2D point = design;
    transformation.InverseTransform(point);
    const IntPoint mapped{RoundToInt(point.x), RoundToInt(point.y)};
    if (mapped.x < rect.left || mapped.x > rect.right || mapped.y < rect.top || mapped.y > rect.bottom)
        return std::nullopt;
    return mapped;
}

/// Places a traced object on the picture: the interpreter answers with y up in the picture's rectangle, which
/// the picture's transformation takes with y down.
void PlaceOnPicture(COutlines& object, const CAffineTransformation& transformation)
{
    CAffineTransformation upsideDown;
    upsideDown.Scale(1.0, -1.0);
    object.Transform(upsideDown, 0);
    object.Transform(transformation, 0);
}

/// Automatic complex fills traced from a picture get the engine's splices, unless those run too long.
void PrepareTracedFill(COutlines& object)
{
    auto* group = dynamic_cast<COutlineGroup*>(&object);
    if (!group || group->GetTieIndex(false) != kAutomaticComplexFill)
        return;
    double longest = 0.0;
    group->GenerateAutoSplits(&longest);
    if (longest > kLongestAutoSplice)
        group->ClearSplicesAndDirections();
    else
        group->EvaluateRegions(0);
}

} // namespace

void RegisterPictureTracingTexts()
{
    static constexpr TextEntry kTexts[]
        = {{TracingText::kDeleteGraphic, "Delete graphic"}, {TracingText::kChangeGraphic, "Change graphic"}};
    AddTexts(kTexts);
}

bool COru4Doc::DeletePicture(CImage& picture)
{
    const auto held = std::find_if(m_project.pictures.begin(), m_project.pictures.end(),
        [&picture](const std::unique_ptr<CImage>& own) { return own.get() == &picture; });
    if (held == m_project.pictures.end())
        return false;
    auto step = std::make_unique<CActionOutlines>(*this, ActionMode::Project);
    std::erase(m_selectedPictures, &picture);
    m_project.pictures.erase(held);
    Commit(std::move(step), HintAll, 0, TracingText::kDeleteGraphic);
    return true;
}

bool COru4Doc::DeleteSelectedPictures()
{
    if (m_selectedPictures.empty())
        return false;
    auto step = std::make_unique<CActionOutlines>(*this, ActionMode::Project);
    for (const CImage* picture : std::exchange(m_selectedPictures, {}))
        std::erase_if(
            m_project.pictures, [picture](const std::unique_ptr<CImage>& own) { return own.get() == picture; });
    Commit(std::move(step), HintAll, 0, TracingText::kDeleteGraphic);
    return true;
}

std::unique_ptr<COutlines> COru4Doc::VectorizeArtwork(CImage& picture, PictureTraceRequest& request)
{
    COIInterface oi;
    CRect2D placed;
    CAffineTransformation transformation;
    picture.GetImageRect(placed, transformation, true);
    const IntRect rect = TraceRectangle(placed);

    std::optional<IntPoint> seed;
    if (request.click && !(seed = PicturePoint(*request.click, transformation, rect)))
        return nullptr;
    std::optional<std::vector<IntPoint>> polygon;
    if (request.polygon) {
        polygon.emplace();
        for (const CPoint2D& point : *request.polygon) {
            CPoint2D inside = point;
            transformation.InverseTransform(inside);
            polygon->push_back({RoundToInt(inside.x), RoundToInt(inside.y)});
        }
    }

    std::string processed;
    // The caller's choice of output is what the interpreter's options start from.
    oi.ImageParams().bVectorOutput = request.vectorOutput != 0 ? 1 : 0;
    // A metafile picture is traced from the pixels it draws.
    const Picture* pixels = picture.GetBitmap() ? picture.GetBitmap() : picture.GetDisplayPicture();
    oi.InitImage(picture.GetPathName(), rect, processed, request.vectorOutput, request.showOptions ? 1 : 0, pixels,
        seed ? &*seed : nullptr, polygon ? &*polygon : nullptr, 1);

    // The interpreter may hand back a processed copy of the picture, which takes the place of the old one at
    // the size the old one had.
    if (!processed.empty()) {
        auto step = std::make_unique<CActionOutlines>(*this, ActionMode::Project);
        const std::filesystem::path path = processed;
        const std::string title = picture.GetTitle();
        picture.LoadImageFile(&path, &title, false, nullptr, true);
        CRect2D bounds;
        if (picture.GetBoundRect(bounds) && bounds.Width() != 0.0 && bounds.Height() != 0.0)
            picture.ScalePercent(static_cast<int>(std::abs(placed.Width() / bounds.Width() * 100.0)),
                static_cast<int>(std::abs(placed.Height() / std::abs(bounds.Height()) * 100.0)));
        Commit(std::move(step), HintPictureChanged, 0, TracingText::kChangeGraphic);
    }

    const int bezierMode = CurrentHost().Profile().GetInt(
        ProfileSection::kOptions, kBezierDigitizingModeKey, kDefaultBezierDigitizingMode);
    OutputList list(oi.GetControlPoints(nullptr, bezierMode));
    if (NodeCount(list.get(), 2) < 2)
        return nullptr;

    ClearSelection(true);
    std::vector<ControlPointGroup> groups;
    std::vector<ControlPointBounds> bounds;
    std::vector<std::uint32_t> colours;
    ControlPointOptions options;
    options.defaults = &GetNewObjectDefaults();
    options.vectorOrigin = request.vectorOutput != 0;
    BuildObjectsFromControlPoints(groups, options, list.release(), bounds, &colours);

    if (request.click) {
        if (groups.empty() || groups.front().empty())
            return nullptr;
        std::unique_ptr<COutlines> traced = std::move(groups.front().front());
        // The list starts with the background; the object takes the colour of the area it was traced from.
        traced->m_colorInfo.m_nColor
            = static_cast<std::int32_t>(colours.size() > 1 ? colours[1] & kNoTracedColour : kNoTracedColour);
        PlaceOnPicture(*traced, transformation);
        traced->GenerateStitches(1);
        return traced;
    }

    if (request.vectorOutput != 0 && !request.polygon && !request.keepPicture)
        DeletePicture(picture);

    auto step = std::make_unique<CActionOutlines>(*this, ActionMode::Project);
    std::unique_ptr<CDesign> made;
    if (request.vectorOutput != 0)
        made = std::make_unique<CVectorDesign>(0);
    else
        made = std::make_unique<CDesign>(0);
    CDesign* design = InsertDesign(false, std::move(made));
    for (ControlPointGroup& group : groups)
        for (std::unique_ptr<COutlines>& object : group) {
            PlaceOnPicture(*object, transformation);
            if (request.vectorOutput == 0)
                PrepareTracedFill(*object);
            object->GenerateStitches(1);
            m_selection.push_back(object.get());
            design->AddChild(std::move(object));
        }
    if (request.vectorOutput != 0)
        ClearSelection(false);
    Commit(std::move(step), HintNewDesign, 0);
    return nullptr;
}

} // namespace corvantia
