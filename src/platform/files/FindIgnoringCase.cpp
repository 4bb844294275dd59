/*
 * Walks the relative path one component at a time, resolving each inside the folder found so far,
 * so a missing component ends the search. A path without components gives the folder itself,
 * unchecked.
 */
#include "platform/files/FindIgnoringCase.h"

#include <algorithm>
#include <string>
#include <vector>

namespace corvantia {

namespace {

bool SameIgnoringCase(const std::string& a, const std::string& b)
{
    // Bytes outside A to Z must match exactly. The size test comes first because std::equal reads
    // as many bytes of b as a has.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        return lower(x) == lower(y);
    });
}

std::optional<std::filesystem::path> FindEntry(const std::filesystem::path& folder, const std::string& name)
{
    std::error_code error;
    const std::filesystem::path exact = folder / name;
    if (std::filesystem::exists(exact, error))
        return exact;
    std::vector<std::string> matches;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        std::string candidate = it->path().filename().string();
        if (SameIgnoringCase(candidate, name))
            matches.push_back(std::move(candidate));
    }
    if (matches.empty())
        return std::nullopt;
    // Listing order varies, so the smallest name is taken: "Block" before "block", as 'B' is 66
    // and 'b' 98.
    return folder / *std::min_element(matches.begin(), matches.end());
}

} // namespace

std::optional<std::filesystem::path> FindIgnoringCase(
    const std::filesystem::path& folder, const std::filesystem::path& relative)
{
    if (relative.is_absolute())
        return std::nullopt;
    std::filesystem::path found = folder;
    for (const std::filesystem::path& part : relative.lexically_normal()) {
        const std::string name = part.string();
        if (name.empty() || name == ".")
            continue;
        // Normalizing has already reduced "a/../b" to "b"; a ".." still left leads out of the
        // folder.
        if (name == "..")
            return std::nullopt;
        std::optional<std::filesystem::path> next = FindEntry(found, name);
        if (!next)
            return std::nullopt;
        found = std::move(*next);
    }
    return found;
}

} // namespace corvantia
