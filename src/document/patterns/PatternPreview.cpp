/*
 * Draws small pictures of design objects and sews the sample that shows a pattern fill at work.
 * DrawShapeThumbnail scales the objects to fill the picture, while DrawOutlinePreview shows them
 * at actual size around the centre. For the sample, MakePatternSampleFill supplies a rectangle,
 * PatternFillProfiles holds copies of the pattern's boundaries, and SewPatternSample joins the
 * two. The sample keeps only a pointer to the profiles, so they have to outlive its use of them.
 */
#include "document/patterns/PatternPreview.h"

#include "colors/Oru4Palette.h"
#include "document/patterns/Custom.h"
#include "generator/params/StitchParam.h"
#include "objects/core/ObjectTypes.h"
#include "objects/core/Oru4Interfaces.h"
#include "objects/core/OutlineDrawParams.h"
#include "objects/core/Outlines.h"
#include "objects/fills/CmplxFill.h"
#include "platform/graphics/Picture.h"
#include "platform/graphics/PictureSurface.h"
#include "platform/numbers/Rounding.h"
#include "stitches/points/DigitizePointList.h"
#include "stitches/points/PointKinds.h"

#include <algorithm>

namespace corvantia {

namespace {

/// Design units are tenths of a millimetre; the screen shows 96 pixels an inch of 254 tenths.
constexpr double kPixelsPerUnit = 96.0 / 254.0;
constexpr int kActualSize = 100;
/// Every colour of the source is drawn; objects show their second pass and their decorations.
constexpr int kEveryColour = -1;
constexpr int kNoHighlight = 0;
constexpr int kShown = 1;
constexpr int kRecalculate = 4;
constexpr int kRegenerate = 1;

// White stands in when there is no source or the source has no palette.
ColorRef BackgroundOf(COru4DocInterface* source)
{
    const COru4Palette* palette = source ? source->GetProjectPalette() : nullptr;
    return palette ? static_cast<ColorRef>(palette->GetColor(COru4Palette::BackgroundIndex)) : kWhite;
}

/// The joint box of the objects that have one, x left to right and y upwards; false when none has.
bool JointBox(const std::vector<COutlines*>& objects, CRect2D& joint)
{
    bool any = false;
    for (COutlines* object : objects) {
        CRect2D box;
        if (!object || !object->GetBoundingRect(box, 0))
            continue;
        // The sides are sorted before they are joined, so a box with top 30 and bottom 10 becomes
        // top 10 and bottom 30. Afterwards the minimum and maximum fit every box.
        const CRect2D normal{std::min(box.left, box.right), std::max(box.left, box.right),
            std::min(box.top, box.bottom), std::max(box.top, box.bottom)};
        // The first box is taken as it is; joining it with the caller's initial box would stretch
        // the result to that one.
        joint = any ? CRect2D{std::min(joint.left, normal.left), std::max(joint.right, normal.right),
                    std::min(joint.top, normal.top), std::max(joint.bottom, normal.bottom)}
                    : normal;
        any = true;
    }
    return any;
}

/// Draws the object's outlines, its main line and its rails, as the wireframe gives them.
void DrawObjectOutline(COutlines& object, Surface& surface)
{
    constexpr int kOutlineLists = 3;
    bool calculated = false;
    for (int list = 0; list < kOutlineLists && !calculated; ++list)
        calculated = !object.OutlinePoints(list).empty();
    // The wireframe is calculated only if all three lists are empty; a single filled list counts
    // as calculated.
    if (!calculated)
        object.CalcWireframeAt({}, kRecalculate);
    for (int list = 0; list < kOutlineLists; ++list) {
        // Points are rounded to whole design units, and the surface's matrix scales them
        // afterwards. A list with fewer than two points draws nothing.
        std::vector<SurfacePoint> line;
        for (const DigitizePt& point : object.OutlinePoints(list))
            line.push_back({RoundToInt(point.GetPoint().x), RoundToInt(point.GetPoint().y)});
        if (line.size() > 1)
            surface.Polyline(line);
    }
}

} // namespace

// Draws the objects on white, scaled to fit. If the size is not positive or no object has a box,
// the picture stays blank.
Picture DrawShapeThumbnail(const std::vector<COutlines*>& objects, COru4DocInterface* source, int width, int height)
{
    PictureSurface surface(width, height, kWhite);
    CRect2D box;
    if (width <= 0 || height <= 0 || !JointBox(objects, box))
        return surface.GetPicture();
    // The box fills the picture along its longer side; a point or a line still shows at the centre.
    const double span = std::max(box.Width() / (width - 1), box.Height() / (height - 1));
    // For a picture of 101 by 101 and a box of 200 by 50, the span is the larger of 2 and 0.5. The
    // scale is then 0.5 and the box becomes 100 pixels wide.
    const double scale = span > 0 ? 1.0 / span : 1.0;
    const CPoint2D centre = box.Centre();
    // The shifts bring the centre of the box to the centre of the picture. With scale 0.5, height
    // 101 and a centre at y 40, the row is 50 + 20 - 20 = 50.
    surface.SetTransform(SurfaceMatrix{
        scale, 0, 0, -scale, (width - 1) / 2.0 - scale * centre.x, (height - 1) / 2.0 + scale * centre.y});
    const COru4Palette* palette = source ? source->GetProjectPalette() : nullptr;
    int colour = 0;
    // Sets the pen to the current palette colour, or to black if there is no palette or it is
    // empty.
    const auto pen = [&] {
        const ColorRef ink
            = palette && palette->GetNumColors() > 0 ? static_cast<ColorRef>(palette->GetColorRGB(colour)) : kBlack;
        surface.SetPen(Pen{ink});
    };
    pen();
    COutlineDrawParams params(
        nullptr, surface, source, kEveryColour, kActualSize, kNoHighlight, nullptr, kShown, kShown);
    for (COutlines* object : objects) {
        if (!object)
            continue;
        const int type = object->ObjectType();
        // A colour change draws nothing itself; it moves the objects after it on to the next
        // palette colour.
        if (type == ObjectTypeCode::kColorChange) {
            ++colour;
            pen();
        } else if (type == ObjectTypeCode::kExpandedStitches) {
            object->Draw(params);
            // Draw works on the same surface and may leave another pen there, so the current one
            // is set again.
            pen();
        } else if ((type & ObjectTypeCode::kStitchFamily) == ObjectTypeCode::kStitchFamily) {
            // All bits of the family must be present in the type; sharing some of them is not
            // enough.
            DrawObjectOutline(*object, surface);
        }
    }
    return surface.GetPicture();
}

// Draws the objects over the source's background colour. Without objects the picture shows the
// background alone.
void DrawOutlinePreview(
    Picture& picture, int width, int height, const std::vector<COutlines*>& objects, COru4DocInterface* source)
{
    // A picture that already exists keeps its size, and the width and height passed in count only
    // for an empty one.
    if (!picture.IsEmpty()) {
        width = picture.Width();
        height = picture.Height();
    }
    if (width <= 0 || height <= 0)
        return;
    PictureSurface surface(width, height, BackgroundOf(source));
    if (!objects.empty()) {
        // Design y grows upwards, picture rows downwards; the design's origin is the picture's centre.
        surface.SetTransform(SurfaceMatrix{kPixelsPerUnit, 0, 0, -kPixelsPerUnit, width / 2.0, height / 2.0});
        COutlineDrawParams params(
            nullptr, surface, source, kEveryColour, kActualSize, kNoHighlight, nullptr, kShown, kShown);
        for (COutlines* object : objects)
            if (object)
                object->Draw(params);
    }
    picture = surface.GetPicture();
}

// Copies every boundary point, so the profiles do not depend on the pattern's own lists
// afterwards.
PatternFillProfiles::PatternFillProfiles(const CPatternFill& pattern)
{
    for (const DigitizePointList* boundary : pattern.Boundaries()) {
        std::vector<DigitizePt>& profile = m_profiles.emplace_back();
        for (std::size_t i = 0; i < boundary->size(); ++i)
            profile.emplace_back(*(*boundary)[i]);
    }
    // The pointers are collected in a second pass, because adding profiles could move the earlier
    // ones and leave pointers to them dangling.
    for (const auto& profile : m_profiles)
        m_list.push_back(&profile);
}

// Builds a closed rectangle set up for a pattern fill, but without a pattern or stitches;
// SewPatternSample adds those.
std::unique_ptr<CCmplxFill> MakePatternSampleFill(const CRect2D& area)
{
    const double left = area.left;
    const double right = area.right;
    const double top = area.top;
    const double bottom = area.bottom;
    auto fill = std::make_unique<CCmplxFill>();
    fill->AddManualPoint(DigitizePoint(CPoint2D(left, top), PointKind::OutlineStart));
    // The last corner repeats the starting point, which closes the outline.
    for (const CPoint2D& corner :
        {CPoint2D(right, top), CPoint2D(right, bottom), CPoint2D(left, bottom), CPoint2D(left, top)})
        fill->AddManualPoint(DigitizePoint(corner, PointKind::Corner));
    fill->SetSpecialPoint(CPoint2D(left, top), CCmplxFill::kStageExit);
    fill->SetSpecialPoint(CPoint2D(right, bottom), CCmplxFill::kStageEntry);
    // The direction line runs along the bottom edge from left to right, so it is horizontal.
    fill->SetSpecialPoint(CPoint2D(left, bottom), CCmplxFill::kStageDirectionStart);
    fill->SetSpecialPoint(CPoint2D(right, bottom), CCmplxFill::kStageDirectionEnd);
    // The wireframe follows from the outline and the special points, so it is calculated once all
    // of them are set.
    fill->CalcWireframeAt({}, kRecalculate);
    fill->StitchParam().m_nStitchKind = CCmplxFill::kPatternFill;
    return fill;
}

// Gives the sample its pattern, density and tile size, and then stitches it. Density and sizes are
// expected in design units, as the form converts them beforehand.
void SewPatternSample(CCmplxFill& sample, CPatternFill& pattern, const PatternFillProfiles& profiles, double density,
    double height, double width)
{
    sample.SetPattern(&pattern, false);
    CStitchParam& record = sample.StitchParam();
    record.m_dDensity = density;
    sample.PatternHeight() = height;
    sample.PatternWidth() = width;
    // The pattern's outlines are the rows of the fill's tile; the fill keeps no copy of its own.
    record.m_pPatternOutlines = profiles.IsEmpty() ? nullptr : &profiles.List();
    // Without profiles the pointer has been cleared and no stitches are generated.
    if (!profiles.IsEmpty())
        sample.GenerateStitches(kRegenerate);
}

} // namespace corvantia
