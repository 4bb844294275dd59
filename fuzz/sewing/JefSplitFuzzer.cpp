// Any bytes as a JEF design, cut into pieces and split for the two-area hoop: the pieces advance through the
// design and every one that is made loads as a part.
#include "formats/jef/JefDesign.h"

#include <climits>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace corvantia;
    if (size < 2 || size > INT_MAX / 2)
        return 0;
    const int limit = 8 + data[0] * 4;
    const int colours = 1 + data[1] % 4;
    CJefDocument design;
    if (!design.LoadWithEnhancement(data + 2, static_cast<int>(size - 2)))
        return 0;
    int position = 0;
    while (position < design.StitchUnits()) {
        CJefDesignEx piece;
        const int before = position;
        if (!design.ExtractPiece(limit, colours, &position, 0, 0, piece))
            break;
        if (position <= before || !piece.IsLoaded() || piece.Colors() > colours)
            std::abort();
    }
    design.SplitForTwoAreaHoop(design.StitchUnits() / 2);
    return 0;
}
