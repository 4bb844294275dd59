#pragma once

#include <cstdint>

namespace corvantia {

/// The program's own 15-bit pseudo-random sequence: s = s * 214013 + 2531011, and each draw is bits 16 to 30 of s.
/// The same seed always gives the same numbers on every machine, so generated stitches are reproducible.
class Random15 {
public:
    static constexpr int kMax = 0x7fff;
    static constexpr std::uint32_t kDefaultSeed = 1;

    explicit Random15(std::uint32_t seed = kDefaultSeed) : m_state(seed) { }

    void Seed(std::uint32_t seed) { m_state = seed; }

    /// The next number, 0 to kMax.
    int Next()
    {
        m_state = m_state * 214013u + 2531011u;
        return static_cast<int>((m_state >> 16) & kMax);
    }

private:
    std::uint32_t m_state;
};

/// The calling thread's own generator; every thread starts from Random15::kDefaultSeed.
Random15& ThreadRandom();

/// The next number of the calling thread's generator.
inline int NextRandom15()
{
    return ThreadRandom().Next();
}

/// Restarts the calling thread's generator, so a test sees a known sequence.
inline void SeedRandom15(std::uint32_t seed)
{
    ThreadRandom().Seed(seed);
}

} // namespace corvantia
