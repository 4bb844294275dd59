// Any bytes as a design's stored preview picture: the palette and the picture are read without touching a byte
// outside the block, and a picture that is made has the size the header states.
#include "app/ui/NDib.h"

#include <QImage>

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const corvantia::CNDib dib(data, size);
    corvantia::LogicalPalette palette;
    if (dib.CreatePalette(palette) && palette.entries.size() != dib.GetPaletteSize())
        std::abort();
    const QImage image = dib.CreateBitmap();
    if (!image.isNull() && (image.width() != dib.Width() || image.height() != std::abs(dib.Height())))
        std::abort();
    return 0;
}
