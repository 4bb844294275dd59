#pragma once

#include "designlib/CorvantiaDLL.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace corvantia {

class COru4Doc;
class Picture;

/// The design data last made for a document, kept until it is asked for in another format or the design changes.
struct DesignDataCache {
    std::vector<std::uint8_t> bytes;
    int format = -1;
    bool valid = false;

    void Clear() { *this = DesignDataCache(); }
};

/// Fills the request from the document: the summary always, then the services its flags ask for. A size pass
/// only reports the sizes that buffers must have; a write pass fills the caller's buffers that are large enough.
/// Answers the total stitch count. A save that was asked for and wrote nothing sets `saveFailed` when given.
int DesignInfoRequest(
    COru4Doc& document, DesignDataCache& cache, RetDataStruct& request, bool sizePass, bool* saveFailed = nullptr);

/// The colour text: "name-r|g|b" for each colour entry, separated by commas.
std::u16string ColorText(const COru4Doc& document);

/// How a design is drawn into a picture.
struct DesignImageRequest {
    /// A square picture of `thumbnailSize` pixels (100 when not positive) rather than one at a resolution.
    bool thumbnail = false;
    int thumbnailSize = 0;
    /// Dots per inch when no request gives them.
    int resolution = 0;
    /// Bit 2 draws at the final size instead of twice as large.
    int options = 0;
};
inline constexpr int kNoSupersampling = 0x4;

/// Renders the design as the request or the arguments ask: into the request's buffers (sizes only in a size pass
/// without buffer), or, without a request, into a picture file at the path by its extension. False when a file
/// could not be written.
bool RenderDesignImage(COru4Doc& document, const DesignImageRequest& image, RetDataStruct* request, bool sizePass,
    const std::filesystem::path& path);

} // namespace corvantia
