#pragma once

#include "platform/graphics/Picture.h"

#include <cstdint>
#include <vector>

namespace corvantia {

class CGPColorChangeImageData;
class CGPColorComboData;
class CGPColorSet;

/// A small copy of a view for previews: its picture and its own pixels, from which it is recoloured.
struct ReducedView {
    Picture picture;
    /// Three bytes a pixel in blue, green, red order, as the view keeps its pixels.
    std::vector<std::uint8_t> pixels;
};

/// The view's own pixels sampled by nearest pixel into a side x side picture; empty without pixels.
ReducedView ReduceView(const CGPColorChangeImageData& view, int side);
/// Recolours the copy from its own pixels in the garment's colours, the preview set shown in place of its layer's
/// choice; false when the copy does not fit the view.
bool RecolorReducedView(const CGPColorComboData& garment, const CGPColorChangeImageData& view, ReducedView& reduced,
    const CGPColorSet* preview);

} // namespace corvantia
