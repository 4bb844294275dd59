/*
 * Assembles the commands a tool bar offers from fixed tables, and turns a bar's button list into
 * settings text and back. The bar id picks the tables, and an unknown id yields an empty list. The
 * two text functions undo each other for lists of non-negative numbers, and no state is kept
 * between calls.
 */
#include "app/frame/ToolBarButtons.h"

#include <charconv>

namespace corvantia {

namespace {

constexpr int kStandardBar = 59392;
constexpr int kViewBar = 143;
constexpr int kObjectBar = 145;

constexpr int kStandardButtons[]
    = {57600, 57601, 32785, 57603, 33415, 33423, 46311, 57635, 57634, 57637, 57643, 57644, 57607, 57667};
constexpr int kViewButtons[] = {33463, 32833, 32834, 32775, 32781, 33466, 46103, 32899, 32902, 33545, 32778, 32777,
    33529, 33099, 33471, 33619, 46453, 46454, 46455, 32770, 46222, 46017, 46018, 46019};
/// The object bar's own table, then the shuttle commands, then the buttons the bar starts with.
constexpr int kObjectButtons[] = {33528, 40154, 33616, 33617, 33595, 33417, 33416, 32804, 33067, 46140, 33594, 33539,
    33474, 45992, 40152, 40151, 40155, 40156};
constexpr int kObjectShuttleButtons[] = {46234, 46237, 46307, 46308, 46309, 46316, 46317, 46318, 46319};
constexpr int kObjectStartButtons[] = {33498, 32873, 33593, 40158, 40157};

// Taking the array by reference keeps its length N, so tables of different sizes need no separate
// count.
template <std::size_t N> void Append(std::vector<int>& list, const int (&buttons)[N])
{
    list.insert(list.end(), std::begin(buttons), std::end(buttons));
}

} // namespace

std::vector<int> OfferedButtons(int barId, bool shuttleMode)
{
    std::vector<int> offered;
    switch (barId) {
    case kStandardBar:
        Append(offered, kStandardButtons);
        break;
    case kViewBar:
        Append(offered, kViewButtons);
        break;
    case kObjectBar:
        Append(offered, kObjectButtons);
        // The shuttle commands go in before the start buttons, so those five end the list in both
        // modes.
        if (shuttleMode)
            Append(offered, kObjectShuttleButtons);
        Append(offered, kObjectStartButtons);
        break;
    default:
        break;
    }
    return offered;
}

std::string ButtonsText(std::span<const int> buttons)
{
    std::string text;
    for (const int id : buttons) {
        if (!text.empty())
            text += ',';
        text += std::to_string(id);
    }
    return text;
}

// Takes one item off the front per pass; empty text gives an empty list, not a failure.
std::optional<std::vector<int>> ParseButtonsText(std::string_view text)
{
    std::vector<int> buttons;
    while (!text.empty()) {
        const std::size_t comma = text.find(',');
        const std::string_view item = text.substr(0, comma);
        int id = 0;
        const auto [end, error] = std::from_chars(item.data(), item.data() + item.size(), id);
        // The number must fill the whole item: "12a", an empty item, a negative number and one too
        // large for int each reject the entire text.
        if (error != std::errc() || end != item.data() + item.size() || id < 0)
            return std::nullopt;
        buttons.push_back(id);
        // After the last item the view becomes empty and ends the loop; "5," therefore reads as
        // the single button 5.
        text = comma == std::string_view::npos ? std::string_view() : text.substr(comma + 1);
    }
    return buttons;
}

} // namespace corvantia
