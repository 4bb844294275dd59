#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>

struct RetDataStruct;

namespace corvantia {

class COru4Doc;
class COutlines;
class CXmlLayoutFile;

/// Builds a parsed layout in one pass: each layout design's file inserted and placed, each lettering made in its
/// alphabet, style and colour and placed, then, as the layout asks, the project written as a native file and as a
/// machine file of the output type (a design format code 0 to 19; any other writes none).
///
/// With a request the document given is built (and its `bitmapResolution` replaces `resolution`); without one a
/// new document is built and dropped afterwards, and a picture of every lettering is written beside the output.
/// Answers the project's stitch count, or the first fault: CORV_STYLE_NOT_FOUND, CORV_DESIGN_NOT_OPENED or
/// CORV_LETTERING_NOT_GENERATED, the document keeping what was built before it.
int BuildLayoutProject(COru4Doc& document, const CXmlLayoutFile& reader, int type, int resolution, int flags,
    const RetDataStruct* request);

/// The older project build: a new document; design sizes are target sizes in design units, the first design's
/// centre is the reference of every later offset, the mirror elements swap their meaning, letterings take no
/// style and lie at their offsets from that reference, and their pictures are always written. A design file that
/// cannot be inserted ends the build without a word.
void BuildOlderLayoutProject(const CXmlLayoutFile& reader, int type);

/// Draws the lettering alone, in the colour, into a picture file at the resolution (dots per inch); the
/// lettering is lent for the drawing and handed back.
void SaveLetteringImage(std::unique_ptr<COutlines>& lettering, std::int32_t colour, const std::filesystem::path& path,
    int resolution, int flags);

} // namespace corvantia
