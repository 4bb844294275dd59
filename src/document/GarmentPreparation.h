#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace corvantia {

class CGPColorComboData;

/// What a garment preparation file (".gfm") keeps: the garment with its views, the current view and the design
/// notes. Its layout is a binary keyed archive with the root "GarmentPrep".
struct GarmentPreparation {
    std::unique_ptr<CGPColorComboData> garment;
    int currentView = 0;
    std::string notes;
};

/// The bytes of the file; the garment is written as it stands, so the view being edited is to be stored first.
std::vector<std::uint8_t> WriteGarmentPreparation(
    const CGPColorComboData& garment, int currentView, const std::string& notes);
/// Reads the file's bytes; false, with a reason, when they are no garment preparation holding a garment.
bool ReadGarmentPreparation(
    std::vector<std::uint8_t> bytes, GarmentPreparation& preparation, std::string* error = nullptr);

} // namespace corvantia
