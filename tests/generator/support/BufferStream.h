/*
 * Keeps a parameter stream in memory so that tests can write values, look at the bytes and read
 * them back. The constructor fixes the direction: a default stream appends, one built from bytes
 * consumes them from the front. Values carry no type marks, so reads must follow the order of the
 * writes.
 */
#pragma once

#include "generator/params/ParamStream.h"

#include <cstring>
#include <stdexcept>
#include <vector>

namespace corvantia::test {

/// A parameter stream over a byte buffer, in the little-endian layout of the class archive.
class BufferStream : public CParamStream {
public:
    // Carries the fault itself, because the message text is the same for every cause.
    struct Failure : std::runtime_error {
        explicit Failure(Fault cause) : std::runtime_error("archive fault"), cause(cause) { }
        Fault cause;
    };

    BufferStream() = default;
    explicit BufferStream(std::vector<std::uint8_t> bytes) : m_bytes(std::move(bytes)), m_loading(true) { }

    bool IsLoading() const override { return m_loading; }
    void Int32(std::int32_t& value) override { Exchange(&value, sizeof value); }
    void Double(double& value) override { Exchange(&value, sizeof value); }
    void Bytes(std::uint8_t* data, std::size_t count) override { Exchange(data, count); }
    void Text(std::string& text) override
    {
        // Stores a four-byte length and then the characters without a terminator, so "abc" takes 7
        // bytes. When loading, Exchange replaces the initial size.
        std::uint32_t size = static_cast<std::uint32_t>(text.size());
        Exchange(&size, sizeof size);
        if (m_loading) {
            // Checked before resize, so a damaged length throws instead of allocating up to 4 GB.
            if (size > m_bytes.size() - m_read)
                throw std::out_of_range("text past the end");
            text.resize(size);
        }
        Exchange(text.data(), size);
    }
    void Skip(std::uint32_t count) override
    {
        if (count > m_bytes.size() - m_read)
            throw std::out_of_range("skip past the end");
        m_read += count;
    }
    void NullObjectReference() override
    {
        // Writes two zero bytes; when loading, it consumes two bytes and ignores their value.
        std::uint16_t tag = 0;
        Exchange(&tag, sizeof tag);
    }
    [[noreturn]] void Fail(Fault cause) override { throw Failure(cause); }

    const std::vector<std::uint8_t>& bytes() const { return m_bytes; }
    std::size_t unread() const { return m_bytes.size() - m_read; }

private:
    void Exchange(void* data, std::size_t count)
    {
        if (!m_loading) {
            const auto* begin = static_cast<const std::uint8_t*>(data);
            m_bytes.insert(m_bytes.end(), begin, begin + count);
            return;
        }
        // m_read never passes the size, so the subtraction cannot wrap. Throwing before the copy
        // leaves the target and the read position untouched.
        if (count > m_bytes.size() - m_read)
            throw std::out_of_range("read past the end");
        std::memcpy(data, m_bytes.data() + m_read, count);
        m_read += count;
    }

    std::vector<std::uint8_t> m_bytes;
    std::size_t m_read = 0;
    bool m_loading = false;
};

} // namespace corvantia::test
