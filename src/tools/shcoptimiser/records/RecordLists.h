#pragma once

#include "tools/shcoptimiser/records/ShcRecord.h"

#include <cstddef>
#include <vector>

namespace corvantia::shcopt {

/// The two lists through which the passes of one optimisation hand records to each other: each pass reads the
/// input list and fills the output list.
class RecordLists {
public:
    std::vector<ShcRecord>& Input() { return m_input; }
    std::vector<ShcRecord>& Output() { return m_output; }

    /// Puts the pass's cursor on the first input record.
    void Rewind() { m_cursor = 0; }
    /// The record at the cursor, which moves on; false at the end of the input.
    bool ReadNext(ShcRecord& record);
    void Append(int code, std::uint16_t first, std::uint16_t second) { m_output.emplace_back(code, first, second); }
    /// The output becomes the input for the next pass; without output the input stays.
    void MoveOutputToInput();
    void Clear();

private:
    std::vector<ShcRecord> m_input;
    std::vector<ShcRecord> m_output;
    std::size_t m_cursor = 0;
};

/// The lists of the library, shared by its passes.
RecordLists& LibraryLists();

} // namespace corvantia::shcopt
