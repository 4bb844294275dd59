/*
 * Writes the run's progress texts to the log file, turning them from UTF-8 to Latin-1 on the way;
 * without an open file the output operators do nothing.
 */
#include "tools/threadoptimiser/ThOptimizerLog.h"

#include <string>

namespace corvantia::thopti {

namespace {

/// The texts are written in UTF-8 here and kept as Latin-1 in the file, one byte per character.
std::string ToLatin1(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if ((byte & 0xE0) == 0xC0 && i + 1 < text.size()) {
            const auto next = static_cast<unsigned char>(text[i + 1]);
            // Joins five bits of the lead byte and six of the next: C3 A4, "ä", gives 3 * 64 + 36
            // = 228, which is E4 in Latin-1.
            const unsigned code = ((byte & 0x1Fu) << 6) | (next & 0x3Fu);
            out += code <= 0xFF ? static_cast<char>(code) : '?';
            ++i;
        } else if (byte == '\n') {
            out += "\r\n";
        } else {
            out += static_cast<char>(byte);
        }
    }
    return out;
}

} // namespace

void ThOptimizerLog::Open(const std::filesystem::path& path)
{
    // Binary mode keeps the "\r\n" made above from being expanded again on Windows.
    if (!m_file.is_open())
        m_file.open(path, std::ios::binary | std::ios::app);
}

void ThOptimizerLog::Close()
{
    if (m_file.is_open())
        m_file.close();
}

ThOptimizerLog& ThOptimizerLog::operator<<(std::string_view text)
{
    if (m_file.is_open())
        m_file << ToLatin1(text);
    return *this;
}

ThOptimizerLog& ThOptimizerLog::operator<<(std::int64_t number)
{
    if (m_file.is_open())
        m_file << std::to_string(number);
    return *this;
}

} // namespace corvantia::thopti
