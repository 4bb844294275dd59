#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

namespace corvantia {

/// A set of integer or pointer keys in one open-addressed table: it allocates only as it grows and keeps its room
/// when cleared, so a set filled again and again, as the graph passes fill theirs, costs no allocation per key.
template <class Key> class FlatKeySet {
    static_assert(std::is_integral_v<Key> || std::is_pointer_v<Key>, "keys are integers or pointers");

public:
    /// Adds the key; true when it was not in the set yet.
    bool Insert(Key key)
    {
        if ((m_count + 1) * kLoadDivisor > m_keys.size() * kLoadNumerator)
            Grow();
        std::size_t slot = Home(key);
        while (m_used[slot]) {
            if (m_keys[slot] == key)
                return false;
            slot = (slot + 1) & (m_keys.size() - 1);
        }
        m_used[slot] = 1;
        m_keys[slot] = key;
        ++m_count;
        return true;
    }

    bool Contains(Key key) const
    {
        if (m_count == 0)
            return false;
        for (std::size_t slot = Home(key); m_used[slot]; slot = (slot + 1) & (m_keys.size() - 1))
            if (m_keys[slot] == key)
                return true;
        return false;
    }

    /// Empties the set and keeps its room.
    void Clear()
    {
        if (m_count == 0)
            return;
        m_used.assign(m_used.size(), 0);
        m_count = 0;
    }

    std::size_t Size() const { return m_count; }

private:
    // At most half the slots are taken.
    static constexpr std::size_t kLoadNumerator = 1;
    static constexpr std::size_t kLoadDivisor = 2;
    static constexpr std::size_t kFirstSlots = 64;

    std::size_t Home(Key key) const
    {
        // The finaliser of a 64-bit mix, so that pointers, whose low bits are alike, spread over the table.
        std::uint64_t x;
        if constexpr (std::is_pointer_v<Key>)
            x = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(key));
        else
            x = static_cast<std::uint64_t>(key);
        x ^= x >> 33;
        x *= 0xff51afd7ed558ccdULL;
        x ^= x >> 33;
        return static_cast<std::size_t>(x) & (m_keys.size() - 1);
    }

    void Grow()
    {
        std::vector<Key> keys;
        std::vector<unsigned char> used;
        keys.swap(m_keys);
        used.swap(m_used);
        const std::size_t slots = keys.empty() ? kFirstSlots : keys.size() * 2;
        m_keys.assign(slots, Key{});
        m_used.assign(slots, 0);
        m_count = 0;
        for (std::size_t i = 0; i < keys.size(); ++i)
            if (used[i])
                Insert(keys[i]);
    }

    std::vector<Key> m_keys;
    std::vector<unsigned char> m_used;
    std::size_t m_count = 0;
};

} // namespace corvantia
