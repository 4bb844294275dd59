#pragma once

#include <vector>

namespace corvantia {

class COru4Doc;
class COutlines;
class ILibraryPattern;

/// The library patterns that the object sews: whatever its stitch kind takes by name from the library. A file
/// keeps copies of these with the design.
std::vector<ILibraryPattern*> PatternsSewnBy(COutlines& object);

/// True when an object of an open document sews the pattern of that library kind, or takes its layout from it as
/// it regenerates, so that the library must keep it. Objects take patterns by name: while the library holds
/// another of the same name and kind, that one would take its place, and the pattern is not needed.
bool OpenDocumentUses(const ILibraryPattern& pattern, int kind);

/// Documents count as open from their construction to their destruction.
void AddOpenDocument(COru4Doc& document);
void RemoveOpenDocument(COru4Doc& document);

} // namespace corvantia
