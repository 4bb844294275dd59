#include "document/GarmentPreparation.h"

#include "archive/binary/XBinReadArchive.h"
#include "archive/binary/XBinStoreArchive.h"
#include "platform/serial/File.h"
#include "products/archive/GarmentArchiving.h"
#include "products/garment/ColorComboData.h"

namespace corvantia {

namespace {

constexpr std::string_view kRootKey = "GarmentPrep";
constexpr std::string_view kGarmentKey = "Views";
constexpr std::string_view kSelectionKey = "CurrGarmentSel";
constexpr std::string_view kNotesKey = "DesignNotes";

} // namespace

std::vector<std::uint8_t> WriteGarmentPreparation(
    const CGPColorComboData& garment, int currentView, const std::string& notes)
{
    CMemFile file;
    {
        CXBinStoreArchive ar;
        ar.OpenStream(&file);
        ar.WriteHeader();
        ar.ObjectBegin(kRootKey);
        // Storing only reads the object, which the archive interface takes as modifiable.
        CXObject* views = const_cast<CGPColorComboData*>(&garment);
        ar.Value(kGarmentKey, views);
        ar.Value(kSelectionKey, currentView);
        std::string text = notes;
        ar.Value(kNotesKey, text);
        ar.ObjectEnd();
        ar.Finalize();
    }
    return file.Detach();
}

bool ReadGarmentPreparation(std::vector<std::uint8_t> bytes, GarmentPreparation& preparation, std::string* error)
{
    CXBinReadArchive ar;
    if (!ar.OpenBuffer(std::move(bytes))) {
        if (error)
            *error = ar.LastError();
        return false;
    }
    GarmentPreparation read;
    if (ar.ObjectBegin(kRootKey)) {
        garment_archive::ExchangeOwnedObject(ar, kGarmentKey, read.garment);
        ar.Value(kSelectionKey, read.currentView);
        ar.Value(kNotesKey, read.notes);
        ar.ObjectEnd();
    }
    if (!read.garment) {
        if (error)
            *error = "the file holds no garment";
        return false;
    }
    if (!read.garment->ProductMaster)
        read.garment->ProductMaster = std::make_unique<CProductMaster>();
    preparation = std::move(read);
    return true;
}

} // namespace corvantia
