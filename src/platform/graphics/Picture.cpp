#include "platform/graphics/Picture.h"

namespace corvantia {

Picture::Picture(int width, int height, std::uint32_t fill)
    : m_width(width > 0 ? width : 0), m_height(height > 0 ? height : 0),
      m_pixels(static_cast<std::size_t>(m_width) * static_cast<std::size_t>(m_height), fill)
{
}

} // namespace corvantia
