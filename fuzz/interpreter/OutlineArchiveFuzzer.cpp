// Loads an outline set (and an interface object) from arbitrary bytes; a set that loads is then measured and
// triangulated, which must neither crash nor hang on whatever shape it holds.
#include "interpreter/columns/ColumnInterpreter.h"
#include "interpreter/interface/ArchiveVersion.h"
#include "interpreter/interface/InterpreterClasses.h"
#include "interpreter/interface/OIInterface.h"
#include "interpreter/interface/OIOutput.h"
#include "interpreter/outline/OutlinePoints.h"
#include "interpreter/outline/PointArchive.h"
#include "interpreter/processor/ComplexFillInterpreter.h"
#include "interpreter/processor/CriticalPoint.h"
#include "platform/serial/Archive.h"
#include "platform/serial/File.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

using namespace corvantia;
using namespace corvantia::interpreter;

/// The first byte picks the layout version and what is read, the rest is the archive.
void LoadOutlines(const std::uint8_t* data, std::size_t size)
{
    const int version = (data[0] & 1) != 0 ? kLatestArchiveVersion : 3;
    const ArchiveVersionScope scope(version);
    CMemFile file(data + 1, size - 1);
    CArchive ar(&file, CArchive::load);
    if ((data[0] & 2) != 0) {
        COIInterface oi;
        oi.Serialize(ar, version);
        return;
    }
    COutlinePoints set;
    set.Serialize(ar);
    if ((data[0] & 0x40) != 0) {
        // A column piece of the set, read after it, then analysed and written as the output walk does.
        std::vector<CColumnInterpreter> columns(1);
        CColumnInterpreter& column = columns[0];
        column.Serialize(ar);
        column.FindSides(0, 1.0, nullptr, data[0] >> 2 & 3, -1, -1);
        column.Interpret(1);
        column.m_pEntry = column.m_pEntryA = &column.m_ptLast;
        OIOutputStruct head;
        CDPoint entry;
        column.OutputWalk(&head, 0, 0, 1.0, columns, entry, 1, 0, nullptr);
        FreeOutputList(head.next);
        return;
    }
    if ((data[0] & 0x20) != 0) {
        // The analysis that refers into the set: a junction and a complex-fill region, read as a processor
        // reads them after its outline set, with no pool in scope, so that a point the set does not own is
        // refused rather than linked into the set's rings.
        std::vector<CCriticalPoint> junctions(1);
        junctions[0].Serialize(ar);
        junctions[0].FindValidArrangement(junctions, 1, &set, 0, nullptr);
        CComplexFillInterpreter fill;
        fill.Serialize(ar);
        OIOutputStruct head;
        fill.WriteControlPoints(&head, 0, 0, 1.0);
        FreeOutputList(head.next);
        return;
    }
    set.BuildEdgeRows();
    (void)set.PointInShape(1.0, 1.0);
    set.m_nMode = data[0] >> 2 & 3;
    (void)set.Triangulate(0, data[0] >> 4 & 1);
    FreeOutputList(set.GetConvexHull());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    RegisterInterpreterClasses();
    if (size < 1)
        return 0;
    try {
        LoadOutlines(data, size);
    } catch (const CArchiveException&) {
    }
    return 0;
}
