#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <vector>

namespace corvantia {

class COru4Doc;
class CZIVDesignDocument;
class CStatusInfo;
struct CRect2D;

/// The library's windowless document, with the library's own quiet prompts.
std::unique_ptr<CZIVDesignDocument> NewLibraryDocument();

/// Reads a design file into the document by its extension: native files first as such (their objects without
/// stitches yet), then every file through the document's import. True when the document then holds at least one
/// design.
bool OpenDesignFile(CZIVDesignDocument& document, const std::filesystem::path& path);

/// A document made from a buffer in the design format of the code; null for a buffer or code it cannot read.
std::unique_ptr<CZIVDesignDocument> CreateDocumentFromBuffer(std::span<const std::uint8_t> data, int format);

/// Every object of every design makes its stitches again, with a trace line for each, and the design is brought
/// up to date.
void RegenerateDesignStitches(COru4Doc& document);

/// Moves other's designs into the document: before its first design (-1), after its last (-2) or after design
/// `position`, keeping the two colour sequences apart with a colour change at the junction and merging the
/// palettes in the same order. A document without designs takes a copy of other's project defaults. False, with
/// nothing moved, when `position` names no design.
bool MergeDocument(COru4Doc& document, COru4Doc& other, int position);

/// Design `index` with its colours taken out into a new document; null when there is no such design.
std::unique_ptr<CZIVDesignDocument> ExtractDesignDocument(COru4Doc& document, int index);

/// The colour changes of all designs, counted over one running colour as they are sewn.
int DocumentColorChanges(const COru4Doc& document);

/// The colours the designs are sewn in, one per colour change plus one, from the palette's first entries.
std::vector<std::int32_t> DocumentColorList(const COru4Doc& document);

/// A design made only of vector objects and colour changes; a document without objects counts as one.
bool IsVectorDocument(const COru4Doc& document);
/// The distinct colours of the vector objects in order of first appearance: of a vector fill or lettering its
/// fill colour, then its outline colour; of a vector line its outline colour.
std::vector<std::int32_t> VectorColors(const COru4Doc& document);
/// Every vector object whose fill or outline colour is `from` takes `to` in its place.
void ReplaceVectorColor(COru4Doc& document, std::int32_t from, std::int32_t to);

/// The smallest rectangle holding the bounds of every object (vector objects only in a vector design), ordered
/// so that left <= right and bottom <= top; false when nothing has bounds.
bool DocumentExtent(const COru4Doc& document, CRect2D& extent);

/// The statistics of all designs of the document.
void CollectDesignStatus(const COru4Doc& document, CStatusInfo& status);

} // namespace corvantia
