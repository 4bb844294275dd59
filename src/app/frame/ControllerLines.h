#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace corvantia {

/// One message of the controller: its name and its value.
struct ControllerLine {
    std::string name;
    std::uint32_t lParam = 0;
};

/// Takes the whole lines "name lParam" out of what the controller sent so far, leaving a partial line in the
/// buffer; a partial line longer than any message is dropped, and a value that is no number counts as 0.
std::vector<ControllerLine> TakeControllerLines(std::string& buffer);

} // namespace corvantia
