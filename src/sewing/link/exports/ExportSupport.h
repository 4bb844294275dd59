#pragma once

#include "sewing/link/KavoUsbA.h"
#include "sewing/link/protocol/MachinePort.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace corvantia::sewing {

/// Copies a name into a caller's buffer of kNameBufferSize bytes, cut to fit.
void CopyName(const std::string& name, char* buffer);
/// A name from a fixed field that may lack its terminator.
std::string NameOf(const char* field, std::size_t size);

/// Hands bytes out as a block of the C heap that the caller frees with FreeData; null when there are none or
/// memory runs out.
std::uint8_t* HandOut(const std::uint8_t* bytes, std::size_t size);

/// The records of a machine listing, read record by record with every length checked.
struct ListingRecord {
    std::int32_t number = 0;
    std::string name;
    /// Where the record begins in the listing and how long it is.
    std::size_t at = 0;
    std::size_t length = 0;
};
/// The count the listing announces and the records that lie wholly inside it; the walk ends at a record shorter
/// than its header and name, one that reaches past the block, or a name without its terminator.
std::vector<ListingRecord> ReadListingRecords(
    std::span<const std::uint8_t> listing, std::uint32_t* announced = nullptr);
/// The records without the leading count, as the listing exports hand them out, with the count they answer.
int HandOutListing(const std::vector<std::uint8_t>& listing, std::uint8_t** out);

/// The selected machine's link name (SetMachine).
std::string SelectedMachineLinkName();
void SetSelectedMachineLinkName(const std::string& name);

} // namespace corvantia::sewing
