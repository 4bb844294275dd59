/*
 * Keeps texts by number in one process-wide table, filled by AddTexts under an exclusive lock and
 * read by LookupText under a shared one.
 */
#include "platform/text/StringTable.h"

#include <mutex>
#include <shared_mutex>
#include <unordered_map>

namespace corvantia {

namespace {

struct Table {
    std::shared_mutex mutex;
    std::unordered_map<int, std::string> texts;
};

Table& TheTable()
{
    // Built on the first call, so texts can be added even during static initialization.
    static Table table;
    return table;
}

} // namespace

void AddTexts(std::span<const TextEntry> entries)
{
    Table& table = TheTable();
    std::unique_lock lock(table.mutex);
    // A number added again takes the later text.
    for (const TextEntry& entry : entries)
        table.texts.insert_or_assign(entry.id, std::string(entry.text));
}

std::string LookupText(int id)
{
    Table& table = TheTable();
    std::shared_lock lock(table.mutex);
    const auto found = table.texts.find(id);
    return found == table.texts.end() ? std::string() : found->second;
}

std::string FilledText(std::string text, std::string_view value)
{
    constexpr std::string_view kPlaceholder = "%s";
    // Only the first placeholder is replaced, and a "%s" inside the value stays.
    if (const std::size_t at = text.find(kPlaceholder); at != std::string::npos)
        text.replace(at, kPlaceholder.size(), value);
    return text;
}

} // namespace corvantia
