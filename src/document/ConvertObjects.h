#pragma once

#include <memory>
#include <vector>

namespace corvantia {

class COru4Doc;
class COutlines;
class CPrjDefaults;

/// The kinds that Change Element Type offers, by the object type codes they build.
namespace ElementTarget {
inline constexpr int kWalkNormal = 0x10000001;
/// A walk sewn with bean stitches; it converts as a walk after the walk type of the defaults is set.
inline constexpr int kWalkBean = 0x20000001;
inline constexpr int kManual = 0x10000020;
inline constexpr int kSingleLineCentre = 0x10000008;
inline constexpr int kColumn1 = 0x10000002;
inline constexpr int kColumn2 = 0x10000004;
inline constexpr int kComplexFill = 0x10000010;
/// A complex fill in the traditional input mode: a complex fill with its complex-satin companion.
inline constexpr int kTraditionalComplexFill = 0x20000010;
inline constexpr int kApplique = 0x10002000;
inline constexpr int kVectorFill = 0x11000001;
inline constexpr int kVectorLine = 0x11000002;
inline constexpr int kCrossStitchWalk = 0x10008000;
} // namespace ElementTarget

/// How the selected objects are converted.
struct ConvertOptions {
    /// Keep the source objects and add the results after them ("Add"), or put the results in their place.
    bool keepSources = false;
    /// The side value that every single-line result takes.
    int singleLineSide = 0;
    /// Complex-fill results get their complex-satin companion.
    bool traditionalComplexFill = false;
    /// A single-line source is converted from the outline round its two rails instead of its input line.
    bool useEdges = false;
    bool recordUndo = true;
};

/// The route from a complex fill of the older object model to columns, through the fill's complex-satin companion.
/// (An outline group that has stitches becomes columns through its own conversion.)
class IComplexFillToColumns {
public:
    virtual ~IComplexFillToColumns() = default;
    virtual bool Available() const = 0;
    /// The columns of the target kind (Column 1 or Column 2) that the fill becomes; empty when it becomes none.
    virtual std::vector<std::unique_ptr<COutlines>> Convert(COutlines& fill, int target, const CPrjDefaults& defaults)
        = 0;
};

/// The route in force: the fill's satin companion, unless a program installs its own.
IComplexFillToColumns& ComplexFillToColumns();
/// Installs the route (not owned); null puts back the companion's.
void SetComplexFillToColumns(IComplexFillToColumns* route);

/// Turns the selected objects (all objects of the current design without a selection) into objects of the target
/// kind. Objects that cannot become that kind are left as they are. The processed objects become the selection,
/// the document goes into edit mode and the design that received the results becomes current; with recording,
/// all of it is one undo step. When complex fills were to become columns and the route for that is not available,
/// the user is told so and the fills stay. Answers the number of objects converted.
int ConvertSelectedObjects(COru4Doc& document, int targetCode, const ConvertOptions& options);

} // namespace corvantia
