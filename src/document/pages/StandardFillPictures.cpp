/*
 * Renders the sample square of a library fill and deletes the library entries the user marked. For
 * a picture, a temporary outline group takes the entry's values into its style, generates stitches
 * from them and is drawn on an off-screen surface. For a deletion, the marks are walked beside the
 * library's entries, and each refusal is reported through the prompts. The two tasks share no
 * state.
 */
#include "document/pages/StandardFillPictures.h"

#include "colors/ColorInfo.h"
#include "document/pages/FillValues.h"
#include "document/pages/PageExchange.h"
#include "document/pages/StandardFillLibrary.h"
#include "objects/core/OutlineDrawParams.h"
#include "objects/fills/OutlineGroup.h"
#include "platform/graphics/PictureSurface.h"
#include "platform/host/Prompts.h"
#include "styles/PrjDefaults.h"

#include <string>

namespace corvantia {

namespace {

constexpr double kDirectionLength = 100.0;
constexpr int kDrawZoom = 100;
constexpr const char* kBuiltInRefusal = "%s \ncan NOT be deleted.\nIt is a standard default.";

// The name is spliced in as plain text, so a percent sign inside it has no effect; the 2 skips the
// two characters of the placeholder.
std::string RefusalText(const std::string& name)
{
    const std::string format = kBuiltInRefusal;
    const std::size_t at = format.find("%s");
    return format.substr(0, at) + name + format.substr(at + 2);
}

} // namespace

Picture StandardFillPicture(const CStandardFill& entry, int pixels, ColorRef background, ColorRef colour)
{
    const double side = kStandardFillPictureSquare;
    const CPrjDefaults defaults;
    COutlineGroup group(&defaults);
    group.AddFillOutline({{0.0, side}, {side, side}, {side, 0.0}, {0.0, 0.0}});
    group.AddDirectionLine({0.0, 0.0}, {kDirectionLength, 0.0});
    group.SetEntryPoint(0.0, side);
    group.SetExitPoint(side, 0.0);
    // These references write straight into the group's style, so the values must be in place
    // before the wireframe and the stitches are calculated below.
    CSGStitchParams& params = group.Style().Params;
    CSGFillParams& fill = params.MainFill;
    fill.StitchType = CSGFillParams::kFill;
    fill.Density = entry.density;
    fill.StLength = entry.stitchLength;
    params.StitchLine.StLength = fill.StLength;
    fill.PartLineAngle = entry.lineAngle;
    fill.NumPartLine = entry.partitions;
    fill.PartitionSequence = ParsePartitionSequence(entry.sequence);
    group.CalcWireframeAt({}, 4);
    group.GenerateStitches(1);
    CColorInfo info;
    info.m_nColor = static_cast<std::int32_t>(colour);
    group.SetColorInfo(&info, 0);

    PictureSurface surface(pixels, pixels, background);
    // With 50 pixels the scale is 50 / 200 = 0.25, so design y 200 lands on row 0 and design y 0
    // on row 50.
    const double scale = pixels / side;
    // Design y grows upwards, picture rows downwards.
    surface.SetTransform(SurfaceMatrix{scale, 0, 0, -scale, 0, scale * side});
    COutlineDrawParams draw(surface, kDrawZoom, {colour});
    draw.SetColor(colour);
    group.Draw(draw);
    return surface.GetPicture();
}

int RemoveMarkedStandardFills(
    CStandardFillLibrary& library, const std::vector<int>& marks, int chosen, Prompts& prompts)
{
    for (int index = static_cast<int>(marks.size()) - 1; index >= 0; --index) {
        // The size is read afresh since it shrinks with each removal; marks beyond the last entry
        // are passed over.
        if (marks[static_cast<std::size_t>(index)] == 0 || index >= static_cast<int>(library.Entries().size()))
            continue;
        const std::string name = library.Entries()[static_cast<std::size_t>(index)].name;
        if (!library.Remove(index)) {
            prompts.Ask(PromptMessage{RefusalText(name), PromptButtons::Ok, PromptIcon::None, 0, {}});
            continue;
        }
        if (index == chosen)
            chosen = -1;
        else if (index < chosen)
            --chosen;
    }
    return chosen;
}

} // namespace corvantia
