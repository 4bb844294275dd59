#pragma once

#include "sewing/link/protocol/MachineLimits.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace corvantia::sewing {

/// A design waiting to be sent: its machine file name, its destination slot and its JEF image.
struct SendRecord {
    std::string name;
    int number = 0;
    std::vector<std::uint8_t> image;
};

inline constexpr int kDestinationNumbers = 100;

/// Formats "%s%02d#%c.jef" with a letter group mark, else "%s#%d.jef".
std::string NumberedDesignName(const std::string& base, int sequence, std::uint8_t groupMark);
/// The name without its extension, as typed (no lower-casing).
std::string BaseName(const std::string& name);
bool IsGroupLetter(std::uint8_t mark);
/// The file name a design goes under: "Untitled.jef" for none, and always with the extension ".jef".
std::string JefDesignName(const char* given);

/// The designs a send dialog sends, in order. The group mark is written into each numbered design.
class SendList {
public:
    explicit SendList(std::uint8_t groupMark) : m_groupMark(groupMark), m_nextGroupMark(groupMark) { }

    /// One design as one record, named as given or, with a mark and a sequence, as its numbered name; false when
    /// the image does not load or is over the machine's limits.
    bool AddDesign(const std::uint8_t* image, int size, const std::string& name, std::uint8_t mark, int sequence);
    /// The image whole, or cut into pieces named "%s#%d.jef" that each fit the limits and the machine's hoops.
    bool AddSplitDesign(const std::uint8_t* image, int size, const std::string& designName);

    std::vector<SendRecord>& Records() { return m_records; }
    const std::vector<SendRecord>& Records() const { return m_records; }
    std::uint8_t GroupMark() const { return m_groupMark; }
    /// The mark the caller keeps for the next design: one on after a split design.
    std::uint8_t NextGroupMark() const { return m_nextGroupMark; }
    bool WasSplit() const { return m_split; }

private:
    std::uint8_t m_groupMark;
    std::uint8_t m_nextGroupMark;
    bool m_split = false;
    std::vector<SendRecord> m_records;
};

/// How the destination numbers 1 to 100 are in use: by a design on the machine, by the send list, or both.
class DestinationNumbers {
public:
    enum Use : std::uint8_t { kFree = 0, kOnMachine = 1, kInSendList = 2, kBoth = 3 };

    void Clear() { m_use.fill(kFree); }
    Use At(int number) const { return InRange(number) ? static_cast<Use>(m_use[number - 1]) : kFree; }
    void MarkOnMachine(int number);
    void Take(int number);
    void Release(int number);
    /// The lowest free number, or 0 when all are used.
    int LowestFree() const;
    /// The lowest free number above after, else the lowest from 1; 0 when none is free.
    int FreeAfter(int after) const;
    /// The first free number above from, else the first from 1 up to from; 0 when none is free.
    int SearchFrom(int from) const;
    /// n when it is free, else the next free number in the direction, wrapping round; 0 when none is free.
    int NextFree(int n, bool up) const;
    /// Gives each record its number in turn: the first free one, then each time the next free one above the last.
    void Number(std::vector<SendRecord>& records);

    static bool InRange(int number) { return number >= 1 && number <= kDestinationNumbers; }

private:
    std::array<std::uint8_t, kDestinationNumbers> m_use{};
};

} // namespace corvantia::sewing
