#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace corvantia {

/// Base64 with the standard alphabet and "=" padding, in lines of 72 characters ending in CR LF; the text always
/// ends with CR LF. Input may come in pieces.
class CBase64Encoder {
public:
    void Encode(const void* bytes, std::size_t count, std::string& out);
    /// Writes the last partial group and the closing CR LF.
    void Finish(std::string& out);

private:
    int m_step = 0;
    std::uint8_t m_carry = 0;
    int m_groupsOnLine = 0;
};

/// Decodes Base64, skipping every character outside the alphabet ("=", line breaks included). Input may come in
/// pieces; a final partial group gives the bytes completed so far.
class CBase64Decoder {
public:
    /// Decodes the text into the buffer, writing at most capacity bytes in all; answers the bytes written so far.
    std::size_t Decode(std::string_view text, std::uint8_t* buffer, std::size_t capacity);

private:
    int m_step = 0;
    std::uint8_t m_partial = 0;
    std::size_t m_written = 0;
};

std::string Base64Encode(const void* bytes, std::size_t count);
std::vector<std::uint8_t> Base64Decode(std::string_view text);

} // namespace corvantia
