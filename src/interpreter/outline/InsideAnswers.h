#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <unordered_map>

namespace corvantia::interpreter {

/// The answers of one inside test by the exact position it was asked at, for a pass that asks it again and again
/// while nothing the test reads changes: points at one position share their links, so the same midpoints and
/// centroids come up many times. A position is known by the bits of its coordinates, so only the very same
/// doubles share an answer.
template <class Answer> class InsideAnswers {
public:
    /// The answer at (x, y): `ask()` the first time, the kept answer after.
    template <class Ask> const Answer& At(double x, double y, Ask ask)
    {
        const Position at{std::bit_cast<std::uint64_t>(x), std::bit_cast<std::uint64_t>(y)};
        if (const auto known = m_answers.find(at); known != m_answers.end())
            return known->second;
        return m_answers.emplace(at, ask()).first->second;
    }

private:
    struct Position {
        std::uint64_t x;
        std::uint64_t y;
        bool operator==(const Position&) const = default;
    };
    struct PositionHash {
        std::size_t operator()(const Position& p) const
        {
            return static_cast<std::size_t>(p.x * 0x9E3779B97F4A7C15ull ^ std::rotl(p.y, 29));
        }
    };
    std::unordered_map<Position, Answer, PositionHash> m_answers;
};

} // namespace corvantia::interpreter
