#pragma once

#include <cstddef>
#include <numeric>
#include <utility>
#include <vector>

namespace corvantia {

/// The first and last band that an item of a banded index spans.
using BandSpan = std::pair<int, int>;

/// Lays items out band by band in one array: item i, given by `itemAt(i)`, stands in every band of `spans[i]`, and
/// each band's items form one stretch of `banded`, in the order of their indexes. `starts` gets where each of the
/// `bandCount` stretches begins, with the end last.
template <class Item, class ItemAt>
void LayOutInBands(std::size_t bandCount, const std::vector<BandSpan>& spans, ItemAt itemAt,
    std::vector<std::size_t>& starts, std::vector<Item>& banded)
{
    starts.assign(bandCount + 1, 0);
    for (const auto& [first, last] : spans)
        for (int band = first; band <= last; ++band)
            ++starts[static_cast<std::size_t>(band) + 1];
    std::partial_sum(starts.begin(), starts.end(), starts.begin());
    banded.resize(starts.back());
    std::vector<std::size_t> next(starts.begin(), starts.end() - 1);
    for (std::size_t i = 0; i < spans.size(); ++i)
        for (int band = spans[i].first; band <= spans[i].second; ++band)
            banded[next[static_cast<std::size_t>(band)]++] = itemAt(i);
}

} // namespace corvantia
