/*
 * Builds pictures and numbers their contents on demand from one counter shared by the whole
 * process.
 */
#include "platform/graphics/Picture.h"

#include <atomic>

namespace corvantia {

namespace {

std::atomic<std::uint64_t> g_lastRevision{0};

} // namespace

Picture::Picture(int width, int height, std::uint32_t fill)
    : m_width(width > 0 ? width : 0), m_height(height > 0 ? height : 0),
      m_pixels(static_cast<std::size_t>(m_width) * static_cast<std::size_t>(m_height), fill)
{
}

std::uint64_t Picture::Revision() const
{
    // Zero marks content without a number; the increment comes first, so numbering starts at 1.
    if (m_revision == 0)
        m_revision = ++g_lastRevision;
    return m_revision;
}

} // namespace corvantia
