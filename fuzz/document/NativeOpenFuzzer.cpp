#include "document/DesignUpdate.h"
#include "document/DocumentClasses.h"
#include "document/NativeDesignFile.h"
#include "document/patterns/CustomFactory.h"
#include "objects/core/ObjectTypes.h"
#include "objects/core/PatternLibrary.h"
#include "objects/core/design/Design.h"
#include "styles/PrjDefaults.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <vector>

namespace {

/// A library of its own for each input, which brings in the patterns the file carries and writes no file.
class InputLibrary {
public:
    InputLibrary() { corvantia::SetPatternLibrary(&m_library); }
    ~InputLibrary() { corvantia::SetPatternLibrary(nullptr); }
    InputLibrary(const InputLibrary&) = delete;
    InputLibrary& operator=(const InputLibrary&) = delete;

private:
    corvantia::CCustomFactory m_library{std::filesystem::path()};
};

} // namespace

/// Opens any bytes as a document does: reads the native design file, brings the patterns it carries into the
/// library, turns older objects into their current kinds, generates the stitches of every design, rebuilds the
/// automatic trims, links the connections and ties the objects in their sewing order.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace corvantia;
    static const bool registered = (RegisterDocumentClasses(), true);
    (void)registered;
    InputLibrary library;
    NativeProject project;
    CPrjDefaults defaults;
    if (!ReadNativeDesignFile(std::vector<std::uint8_t>(data, data + size), project, nullptr, &defaults))
        return 0;
    for (const auto& design : project.designs) {
        for (int i = 0; i < design->GetChildCount(); ++i) {
            COutlines* child = design->GetChild(i);
            if (child->ObjectType() != ObjectTypeCode::kComplexFill)
                continue;
            if (std::unique_ptr<COutlines> converted = child->ConvertLegacy(&defaults, 1)) {
                design->TakeChild(child);
                design->InsertChild(i, std::move(converted));
            }
        }
        design->GenerateStitches(1);
    }
    RebuildAutomaticTrims(project.designs);
    LinkConnections(project.designs, defaults.ConnectorStLength);
    TieInSewingOrder(project.designs);
    FirstSewnPoint(project.designs);
    return 0;
}
