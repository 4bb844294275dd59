#pragma once

#include <string>
#include <vector>

namespace corvantia {

class COru4Doc;
class COutlines;
class CDesign;
class ILibraryPattern;

/// A library pattern as an object names it: objects find their patterns in the library by name and kind.
struct PatternName {
    /// The kind of a pattern fill that a complex fill lays its outlines out from, found by name in its category.
    static constexpr int kLayoutFill = -1;

    std::string name;
    int kind = 0;

    bool operator==(const PatternName&) const = default;
    /// The pattern of the library that goes by this name now; null when there is none.
    ILibraryPattern* Find() const;
};

/// The library patterns that the object sews: whatever its stitch kind takes by name from the library. A file
/// keeps copies of these with the design.
std::vector<ILibraryPattern*> PatternsSewnBy(COutlines& object);

/// Adds the names of the patterns that the designs' objects sew or lay their outlines out from, each name once.
void AppendPatternsNamedBy(const std::vector<CDesign*>& designs, std::vector<PatternName>& names);

/// True when an object of an open document sews the pattern of that library kind, or takes its layout from it as
/// it regenerates, so that the library must keep it; objects that the document's undo or redo would bring back
/// count as well. Objects take patterns by name: while the library holds another of the same name and kind, that
/// one would take its place, and the pattern is not needed.
bool OpenDocumentUses(const ILibraryPattern& pattern, int kind);

/// Documents count as open from their construction to their destruction.
void AddOpenDocument(COru4Doc& document);
void RemoveOpenDocument(COru4Doc& document);

} // namespace corvantia
