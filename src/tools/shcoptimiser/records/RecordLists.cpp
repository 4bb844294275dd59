/*
 * Reads one optimisation's input records in order through a cursor and turns each pass's output
 * into the next pass's input.
 */
#include "tools/shcoptimiser/records/RecordLists.h"

namespace corvantia::shcopt {

bool RecordLists::ReadNext(ShcRecord& record)
{
    if (m_cursor >= m_input.size())
        return false;
    record = m_input[m_cursor++];
    return true;
}

void RecordLists::MoveOutputToInput()
{
    if (m_output.empty())
        return;
    m_input = std::move(m_output);
    // A moved-from vector's content is unspecified, so it is emptied here.
    m_output.clear();
    m_cursor = 0;
}

void RecordLists::Clear()
{
    m_input.clear();
    m_output.clear();
    m_cursor = 0;
}

RecordLists& LibraryLists()
{
    static RecordLists lists;
    return lists;
}

} // namespace corvantia::shcopt
