/*
 * Builds a synthetic design in memory: a grid of zigzag objects, twenty to a row, each with the
 * same number of stitches.
 */
#include "support/ZigzagDesign.h"

#include "objects/core/ExpStitch.h"
#include "objects/core/design/Design.h"

namespace corvantia::bench {

namespace {
constexpr int kObjectsPerColour = 40;
constexpr int kColumns = 20;
constexpr double kColumnPitch = 60.0;
constexpr double kRowPitch = 120.0;
constexpr double kZigzagWidth = 50.0;
constexpr double kZigzagStep = 0.1;
constexpr unsigned kColourStep = 0x203040;
} // namespace

std::unique_ptr<CDesign> MakeZigzagDesign(int objects, int stitches)
{
    auto design = std::make_unique<CDesign>(0);
    // Integer division drops the remainder: 1000 stitches over 300 objects give 3 each, 900 in
    // all. The number of objects must not be zero.
    const int perObject = stitches / objects;
    for (int i = 0; i < objects; ++i) {
        auto object = std::make_unique<CExpStitch>();
        CColorInfo colour;
        // Objects 0 to 39 get 0x203040, objects 40 to 79 get 0x406080, and so on.
        colour.m_nColor = kColourStep * (1 + i / kObjectsPerColour);
        object->SetColorInfo(&colour, 0);
        const double left = (i % kColumns) * kColumnPitch;
        const double top = (i / kColumns) * kRowPitch;
        for (int k = 0; k < perObject; ++k)
            object->m_stitches.emplace_back(
                ExpandedFunction::Stitch, CPoint2D(left + (k % 2) * kZigzagWidth, top + k * kZigzagStep));
        design->AddChild(std::move(object));
    }
    return design;
}

} // namespace corvantia::bench
