#include "document/DocumentClasses.h"
#include "document/Oru4Doc.h"

#include <cstddef>
#include <cstdint>
#include <vector>

/// Opens any bytes as a garment preparation, as the program opens a ".gfm": the garment is read, its current view
/// shown with its picture made from the bytes it keeps, its layer mask built and the view recoloured; then the
/// view is stored back as a save does.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace corvantia;
    static const bool registered = (RegisterDocumentClasses(), true);
    (void)registered;
    CZIVDesignDocument document;
    if (document.LoadGarmentPreparation(std::vector<std::uint8_t>(data, data + size)))
        (void)document.GarmentPreparationBytes();
    return 0;
}
