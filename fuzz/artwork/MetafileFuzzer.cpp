#include "artwork/metafile/WindowsMetafile.h"
#include "artwork/picture/MetafilePicture.h"
#include "artwork/picture/MetafileRaster.h"
#include "artwork/vector/VectorConversion.h"
#include "objects/core/Outlines.h"
#include "styles/PrjDefaults.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

/// Plays any bytes as an enhanced metafile: into vector objects, counted, and drawn as a picture.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace corvantia;
    static const CPrjDefaults defaults;
    const std::span<const std::uint8_t> bytes(data, size);
    CVectorConversion conversion;
    conversion.PlayMetafile(bytes, {-500, 500, -300, 300});
    conversion.MergeRetracedOutlines();
    conversion.TidyPlayedObjects();
    std::vector<std::unique_ptr<COutlines>> objects;
    const auto frame = conversion.Frame();
    conversion.BuildVectorObjects(objects, frame.scale, frame.origin.x, frame.origin.y, nullptr, defaults);
    CountVectorRecords(bytes);
    RenderMetafile(bytes);
    // The same bytes as the records of a Windows metafile, translated and played.
    MetafilePicture windows;
    windows.format = MetafilePicture::Format::Windows;
    windows.records.assign(bytes.begin(), bytes.end());
    windows.placeable = size % 2 == 0;
    windows.width = 1000;
    windows.height = 500;
    const std::vector<std::uint8_t> enhanced = EnhancedFromWindowsMetafile(windows);
    CountVectorRecords(enhanced);
    return 0;
}
