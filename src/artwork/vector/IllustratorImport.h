#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <vector>

namespace corvantia {

class CAffineTransformation;
class CDesign;
class COutlines;
class CPrjDefaults;
class CVectorConversion;
struct OutlineMerge;

/// How an Illustrator or EPS file is read.
struct IllustratorReadOptions {
    /// Draws the artwork into an enhanced metafile (0.1 mm, y up) instead of making objects.
    bool metafileMode = false;
    /// An EPS file, which must name Illustrator as its creator.
    bool eps = false;
    /// Places the page's centre, not the bounding box's, on the design origin, as exported designs need.
    bool keepPagePosition = false;
    /// Applied to the objects after the file's own placement.
    const CAffineTransformation* transformation = nullptr;
    /// The defaults of new objects; fresh ones when none are given.
    const CPrjDefaults* defaults = nullptr;
};

/// The results of `ReadIllustratorFile`.
inline constexpr int kIllustratorRead = 1;
inline constexpr int kIllustratorNotRead = 0;

/// Reads the PostScript artwork of an Illustrator file (also wrapped as EPS, or a PDF document whose first line
/// names PDF) through the conversion context. In objects mode the paths become vector objects appended to
/// `output`, each path that carried an object record keeping it; in metafile mode the artwork is drawn into
/// `metafile`. 1 when read; 0 for an EPS file of another creator, or a PDF document without a readable structure.
int ReadIllustratorFile(CVectorConversion& context, std::span<const std::uint8_t> file,
    const IllustratorReadOptions& options, std::vector<std::unique_ptr<COutlines>>* output,
    std::vector<std::uint8_t>* metafile);

/// Reads an Illustrator (".ai") or EPS (".eps") file into the target design as vector objects; an EPS file must
/// be Illustrator's. With an embroidery design, the paths that carry the records of an embroidery export become
/// embroidery objects of that design instead; with a merge as well, those whose objects the open design still
/// holds may give those objects their edited outlines first (`RecordedArtwork::Merge`). False, leaving the
/// designs as they were, when the file cannot be read or holds no artwork.
bool ImportIllustratorArtwork(const std::filesystem::path& path, CDesign& target, const CPrjDefaults& defaults,
    CDesign* embroidery = nullptr, OutlineMerge* merge = nullptr);

/// The same for Illustrator artwork that another program put on the clipboard ("ADOBE AI3"): never EPS, and
/// placed by its page as exported designs are.
bool ImportIllustratorClipboard(std::span<const std::uint8_t> bytes, CDesign& target, const CPrjDefaults& defaults,
    CDesign* embroidery = nullptr, OutlineMerge* merge = nullptr);

/// Whether the path names a file that the Illustrator reader takes: ".ai" or ".eps", in any case.
bool IsIllustratorFile(const std::filesystem::path& path);

} // namespace corvantia
