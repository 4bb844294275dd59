#pragma once

#include <array>
#include <cstdint>

namespace corvantia::shcopt {

/// One record of the bore and stitch pass with its place and heading in the pattern.
struct RingEntry {
    int code = 0;
    std::uint16_t first = 0;
    std::uint16_t second = 0;
    /// The code that will be written.
    int working = 0;
    std::int32_t x = 0;
    std::int32_t y = 0;
    /// Heading of the displacement, [0, 2pi), and its change against the previous entry, (-pi, pi].
    double direction = 0.0;
    double turn = 0.0;
    double squaredLength = 0.0;
};

/// One group of like records.
struct GroupEntry {
    std::int64_t firstRecord = 0;
    int count = 0;
    double direction = 0.0;
    double turn = 0.0;
    double averageSquaredLength = 0.0;
    int kind = 0;
};

/// A ring of fixed size addressed by a running number: entry n lives at n modulo the size.
template <class Entry, std::size_t Size> class Ring {
public:
    static constexpr std::int64_t kSize = static_cast<std::int64_t>(Size);
    Entry& operator[](std::int64_t n) { return m_entries[static_cast<std::size_t>(((n % kSize) + kSize) % kSize)]; }
    const Entry& operator[](std::int64_t n) const
    {
        return m_entries[static_cast<std::size_t>(((n % kSize) + kSize) % kSize)];
    }

private:
    std::array<Entry, Size> m_entries{};
};

inline constexpr std::size_t kRecordRingSize = 1024;
inline constexpr std::size_t kGroupRingSize = 512;
using RecordRing = Ring<RingEntry, kRecordRingSize>;
using GroupRing = Ring<GroupEntry, kGroupRingSize>;

/// The heading of a displacement in [0, 2pi): straight up for a zero horizontal part, as the pass measures it.
double DirectionOf(double dx, double dy);
/// An angle folded into (-pi, pi].
double FoldTurn(double turn);

} // namespace corvantia::shcopt
