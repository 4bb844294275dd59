#include "app/ui/NDib.h"

#include <QImage>

namespace corvantia {

namespace {

// Offsets of the fields of the information header.
constexpr std::size_t kHeaderSizeField = 0;
constexpr std::size_t kWidthField = 4;
constexpr std::size_t kHeightField = 8;
constexpr std::size_t kBitCountField = 14;
constexpr std::size_t kCompressionField = 16;
constexpr std::uint32_t kUncompressed = 0;
constexpr std::uint32_t kMaxPaletteColors = 256;
constexpr std::size_t kPaletteEntrySize = 4;
constexpr int kMaxSide = 1 << 15;

} // namespace

CNDib::CNDib(const std::uint8_t* bitmap, std::size_t size)
{
    if (bitmap && size >= kHeaderSize) {
        m_bitmap = bitmap;
        m_size = size;
    }
}

std::uint32_t CNDib::HeaderValue(std::size_t offset, std::size_t bytes) const
{
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < bytes; ++i)
        value |= static_cast<std::uint32_t>(m_bitmap[offset + i]) << (8 * i);
    return value;
}

int CNDib::Width() const
{
    return m_bitmap ? static_cast<int>(HeaderValue(kWidthField, 4)) : 0;
}

int CNDib::Height() const
{
    return m_bitmap ? static_cast<int>(HeaderValue(kHeightField, 4)) : 0;
}

int CNDib::BitCount() const
{
    return m_bitmap ? static_cast<int>(HeaderValue(kBitCountField, 2)) : 0;
}

std::uint32_t CNDib::GetColorCount() const
{
    if (!m_bitmap)
        return 0;
    return std::uint32_t{1} << (BitCount() & 0x1F);
}

std::uint32_t CNDib::GetPaletteSize() const
{
    const std::uint32_t colors = GetColorCount();
    return colors <= kMaxPaletteColors ? colors : 0;
}

const std::uint8_t* CNDib::GetBits() const
{
    if (!m_bitmap)
        return nullptr;
    const std::size_t offset = HeaderValue(kHeaderSizeField, 4) + kPaletteEntrySize * GetPaletteSize();
    return offset <= m_size ? m_bitmap + offset : nullptr;
}

bool CNDib::CreatePalette(LogicalPalette& palette) const
{
    const std::uint32_t entries = GetPaletteSize();
    if (entries == 0 || kHeaderSize + kPaletteEntrySize * entries > m_size)
        return false;
    palette.version = LogicalPalette::kVersion;
    palette.entries.clear();
    // The colour table follows the 40-byte header, each entry blue, green, red and a reserved byte.
    for (std::uint32_t i = 0; i < entries; ++i) {
        const std::uint8_t* quad = m_bitmap + kHeaderSize + kPaletteEntrySize * i;
        palette.entries.push_back({quad[2], quad[1], quad[0], 0});
    }
    return true;
}

QImage CNDib::CreateBitmap() const
{
    const std::uint8_t* bits = GetBits();
    const int bitCount = BitCount();
    const int width = Width();
    // A top-down bitmap states a negative height; the most negative one has no positive counterpart.
    const long long statedHeight = Height();
    const bool readable = bitCount == 1 || bitCount == 4 || bitCount == 8 || bitCount == 24 || bitCount == 32;
    if (!bits || !readable || HeaderValue(kCompressionField, 4) != kUncompressed || width <= 0 || width > kMaxSide
        || statedHeight == 0 || statedHeight < -kMaxSide || statedHeight > kMaxSide)
        return {};
    const int height = static_cast<int>(statedHeight < 0 ? -statedHeight : statedHeight);
    const std::size_t stride = ((static_cast<std::size_t>(width) * bitCount + 31) & ~std::size_t{31}) / 8;
    if (static_cast<std::size_t>(bits - m_bitmap) + stride * height > m_size)
        return {};
    std::vector<QRgb> table;
    for (std::uint32_t i = 0; i < GetPaletteSize() && bitCount <= 8; ++i) {
        const std::uint8_t* quad = m_bitmap + HeaderValue(kHeaderSizeField, 4) + kPaletteEntrySize * i;
        table.push_back(qRgb(quad[2], quad[1], quad[0]));
    }
    QImage image(width, height, QImage::Format_RGB32);
    // Rows are stored from the bottom up unless the height is negative.
    const bool bottomUp = Height() > 0;
    for (int row = 0; row < height; ++row) {
        const std::uint8_t* source = bits + stride * static_cast<std::size_t>(bottomUp ? height - 1 - row : row);
        auto* target = reinterpret_cast<QRgb*>(image.scanLine(row));
        for (int x = 0; x < width; ++x) {
            if (bitCount >= 24) {
                const std::uint8_t* pixel = source + static_cast<std::size_t>(x) * (bitCount / 8);
                target[x] = qRgb(pixel[2], pixel[1], pixel[0]);
                continue;
            }
            const std::size_t bit = static_cast<std::size_t>(x) * bitCount;
            const int shift = 8 - bitCount - static_cast<int>(bit % 8);
            const unsigned index = (source[bit / 8] >> shift) & ((1u << bitCount) - 1);
            target[x] = index < table.size() ? table[index] : qRgb(0, 0, 0);
        }
    }
    return image;
}

} // namespace corvantia
