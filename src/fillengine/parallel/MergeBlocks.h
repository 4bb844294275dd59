#pragma once

#include <algorithm>
#include <cstddef>

namespace corvantia {

namespace merge_detail {

template <class It> decltype(auto) At(It it, std::size_t k)
{
    return it[static_cast<std::ptrdiff_t>(k)];
}

template <class It> It Advance(It it, std::size_t k)
{
    return it + static_cast<std::ptrdiff_t>(k);
}

} // namespace merge_detail

/// How many elements of the first range the first `taken` elements of the stable merge of two sorted ranges hold:
/// of equal elements, those of the first range come first, as std::merge takes them.
template <class It, class Less>
std::size_t MergedFromFirst(
    It first, std::size_t firstSize, It second, std::size_t secondSize, std::size_t taken, const Less& less)
{
    std::size_t lo = taken > secondSize ? taken - secondSize : 0;
    std::size_t hi = std::min(taken, firstSize);
    while (lo < hi) {
        const std::size_t i = lo + (hi - lo) / 2;
        // With i taken from the first range, the last one taken from the second must go before first[i].
        if (less(merge_detail::At(second, taken - i - 1), merge_detail::At(first, i)))
            hi = i;
        else
            lo = i + 1;
    }
    return lo;
}

/// Writes the places [begin, end) of the stable merge of the sorted ranges `first` and `second` to out[begin, end),
/// each element as std::merge would place it; so the blocks of one merge can be written apart, on any thread.
template <class It, class Out, class Less>
void MergeBlock(It first, std::size_t firstSize, It second, std::size_t secondSize, Out out, std::size_t begin,
    std::size_t end, const Less& less)
{
    const std::size_t i0 = MergedFromFirst(first, firstSize, second, secondSize, begin, less);
    const std::size_t i1 = MergedFromFirst(first, firstSize, second, secondSize, end, less);
    using merge_detail::Advance;
    std::merge(Advance(first, i0), Advance(first, i1), Advance(second, begin - i0), Advance(second, end - i1),
        Advance(out, begin), less);
}

} // namespace corvantia
