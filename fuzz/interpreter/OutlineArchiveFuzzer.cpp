// Loads an outline set (and an interface object) from arbitrary bytes; a set that loads is then measured and
// triangulated, which must neither crash nor hang on whatever shape it holds.
#include "interpreter/interface/ArchiveVersion.h"
#include "interpreter/interface/InterpreterClasses.h"
#include "interpreter/interface/OIInterface.h"
#include "interpreter/interface/OIOutput.h"
#include "interpreter/outline/OutlinePoints.h"
#include "platform/serial/Archive.h"
#include "platform/serial/File.h"

#include <cstddef>
#include <cstdint>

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
