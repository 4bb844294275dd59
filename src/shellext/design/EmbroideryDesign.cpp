/*
 * Wraps a design handle of the design library in an object that owns and frees it. The open
 * methods each obtain a handle and pass it through Opened(), which closes the earlier design,
 * stores the error and reads the size and counts. Lettering takes a longer path: its parameters
 * become layout text, then UTF-16 bytes, then an XML layout buffer. The geometry methods change
 * the design in the library and then call Refresh(), because the getters in the header return only
 * the cached values.
 */
#include "shellext/design/EmbroideryDesign.h"

#include "designlib/layout/XmlLayoutFile.h"
#include "shellext/design/LetteringResources.h"

#include <charconv>
#include <cstdio>
#include <cstring>

namespace corvantia::shellext {

namespace {

constexpr char16_t kByteOrderMark = 0xFEFF;

// Widens each byte to the UTF-16 unit of the same value. Without the unsigned cast, a byte such as
// 0xE9 could be sign-extended to 0xFFE9 instead of 0x00E9.
std::u16string Latin(const char* text)
{
    std::u16string wide;
    for (const char* c = text; *c; ++c)
        wide += static_cast<unsigned char>(*c);
    return wide;
}

/// Two decimals with a point, whatever the locale says.
std::string Fixed2(double value)
{
    char text[64];
    // 1.5 becomes "1.50". Even the largest float, with 39 digits before the point, fits into the
    // 64 bytes. to_chars writes no terminator, so result.ptr marks the end.
    const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 2);
    return std::string(text, result.ptr);
}

} // namespace

CEmbroideryDesign::~CEmbroideryDesign()
{
    Close();
}

bool CEmbroideryDesign::Opened(void* handle, int error)
{
    // The design held before gives way to the one just opened, whether or not that opening succeeded.
    Close();
    m_handle = handle;
    m_lastError = error;
    if (m_handle)
        Refresh();
    return error == CORV_OK;
}

void CEmbroideryDesign::Refresh()
{
    GetDesignData(m_handle, &m_width, &m_height, &m_colors, &m_stitches);
}

bool CEmbroideryDesign::OpenDesignFile(const std::u16string& path)
{
    int error = 0;
    void* handle = GetDesignHandleFromFile(path.c_str(), DataFolder().c_str(), &error);
    return Opened(handle, error);
}

bool CEmbroideryDesign::OpenBuffer(const unsigned char* data, int size, int type)
{
    int error = 0;
    void* handle = GetDesignHandleFromDesignDataBuffer(
        const_cast<unsigned char*>(data), size, type, DataFolder().c_str(), &error);
    return Opened(handle, error);
}

bool CEmbroideryDesign::OpenXmlLayoutFile(const std::u16string& path)
{
    int error = 0;
    void* handle = GetDesignHandleFromXMLLayoutFile(
        path.c_str(), AlphabetFolder().c_str(), DataFolder().c_str(), Alphabets(), Styles(), &error);
    return Opened(handle, error);
}

bool CEmbroideryDesign::OpenXmlLayoutBuffer(const unsigned char* data, int size)
{
    int error = 0;
    void* handle = GetDesignHandleFromXMLLayoutFileBuffer(const_cast<unsigned char*>(data), size,
        AlphabetFolder().c_str(), DataFolder().c_str(), Alphabets(), Styles(), &error);
    return Opened(handle, error);
}

bool CEmbroideryDesign::OpenLettering(const LetteringParameters& parameters)
{
    std::u16string layout(1, kByteOrderMark);
    layout += LetteringLayout(parameters);
    // Two bytes for each unit, low byte first on any machine. The leading mark 0xFEFF becomes FF
    // FE, which announces little-endian UTF-16.
    std::vector<unsigned char> bytes(layout.size() * 2);
    for (std::size_t i = 0; i < layout.size(); ++i) {
        bytes[2 * i] = static_cast<unsigned char>(layout[i] & 0xFF);
        bytes[2 * i + 1] = static_cast<unsigned char>(layout[i] >> 8);
    }
    return OpenXmlLayoutBuffer(bytes.data(), static_cast<int>(bytes.size()));
}

void CEmbroideryDesign::Close()
{
    if (m_handle)
        FreeDesignHandle(m_handle);
    // Makes a second Close(), or the destructor after it, do nothing.
    m_handle = nullptr;
}

std::u16string CEmbroideryDesign::GetColorData() const
{
    const int size = GetColorDataSize(m_handle);
    if (size <= 0)
        return {};
    // One unit more than the reported size keeps a zero at the end when the library fills all of
    // it; the resize then cuts the text at the first zero.
    std::u16string text(static_cast<std::size_t>(size) + 1, u'\0');
    WriteColorData(m_handle, text.data());
    text.resize(std::char_traits<char16_t>::length(text.c_str()));
    return text;
}

void CEmbroideryDesign::SaveDesign(const std::u16string& path) const
{
    SaveDesignFile(m_handle, path.c_str());
}

void CEmbroideryDesign::SavePng(const std::u16string& path, int size) const
{
    SavePNGGraphicFile(m_handle, path.c_str(), size);
}

void CEmbroideryDesign::SaveThumbnailFile(const std::u16string& path, int size) const
{
    SaveThumbnail(m_handle, path.c_str(), size);
}

std::unique_ptr<unsigned char[]> CEmbroideryDesign::GetDesignBytes(int format, int& size) const
{
    size = GetDesignDataSize(m_handle, format);
    // A size of zero or less still allocates one byte, so the pointer is never null and the caller
    // has to look at size to see whether there is data.
    auto bytes = std::make_unique<unsigned char[]>(static_cast<std::size_t>(std::max(size, 0)) + 1);
    if (size > 0)
        WriteDesignToDesignData(m_handle, bytes.get(), format);
    return bytes;
}

std::unique_ptr<BGRAQuad[]> CEmbroideryDesign::Get32bppBitmap(int& width, int& height, int size) const
{
    width = 0;
    height = 0;
    GetBitmapDataDimensions(m_handle, &width, &height, size);
    if (width <= 0 || height <= 0)
        return nullptr;
    // Both factors are widened before multiplying, so a large picture does not overflow int. The
    // buffer is measured for this size, so the write below must be given the same one.
    auto pixels = std::make_unique<BGRAQuad[]>(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    WriteBitmapto32bppBuffer(m_handle, pixels.get(), size);
    return pixels;
}

void CEmbroideryDesign::SetColor(int index, ThreadColor color)
{
    SetDesignColor(m_handle, index, &color);
}

ThreadColor CEmbroideryDesign::GetColor(int index) const
{
    return GetDesignColor(m_handle, index);
}

void CEmbroideryDesign::GetRect(float& left, float& right, float& top, float& bottom)
{
    GetDesignRect(m_handle, &left, &right, &top, &bottom);
    // Reading the size and counts again is what keeps this method from being const.
    Refresh();
}

void CEmbroideryDesign::Scale(float sx, float sy)
{
    ScaleDesign(m_handle, sx, sy);
    Refresh();
}

void CEmbroideryDesign::Move(int dx, int dy)
{
    MoveDesign(m_handle, static_cast<float>(dx), static_cast<float>(dy));
    Refresh();
}

void CEmbroideryDesign::Rotate(float angle)
{
    RotateDesign(m_handle, angle);
    Refresh();
}

void CEmbroideryDesign::Transform(float m11, float m12, float m21, float m22, float dx, float dy)
{
    TransformDesign(m_handle, m11, m12, m21, m22, dx, dy);
    Refresh();
}

void CEmbroideryDesign::Append(CEmbroideryDesign& other)
{
    // Appending a design to itself would end with its own handle cleared below, and an empty one
    // has nothing to give.
    if (&other == this || !other.m_handle)
        return;
    if (m_handle)
        AppendDesign(m_handle, other.m_handle);
    else
        m_handle = other.m_handle;
    // Cleared without freeing: the handle now belongs to this object or was handed to
    // AppendDesign, and the other's destructor must not free it too.
    other.m_handle = nullptr;
    Refresh();
}

std::vector<BGRAQuad> CEmbroideryDesign::RenderThumbnail(int size, std::vector<BGRAQuad> buffer, QImage* picture) const
{
    const std::size_t count = static_cast<std::size_t>(size) * static_cast<std::size_t>(size);
    // A buffer that is large enough is used again with its old contents; a smaller one is replaced
    // by fresh pixels. A caller can move its buffer in and keep the returned one for the next
    // call.
    if (buffer.size() < count)
        buffer.assign(count, BGRAQuad{});
    WriteDesignToThumbnailBitmap(m_handle, buffer.data(), size);
    // A picture of another size is left untouched. Rows are copied one at a time through scanLine,
    // so nothing depends on how the picture lays them out.
    if (picture && picture->width() == size && picture->height() == size) {
        // BGRA bytes in memory are what a 32-bit ARGB picture keeps on a little-endian machine.
        for (int y = 0; y < size; ++y)
            std::memcpy(picture->scanLine(y), buffer.data() + static_cast<std::size_t>(y) * size,
                static_cast<std::size_t>(size) * sizeof(BGRAQuad));
    }
    return buffer;
}

std::u16string LetteringLayout(const LetteringParameters& p)
{
    char numbers[512];
    // Without a colour the default ThreadColor is written.
    const ThreadColor color = p.color ? *p.color : ThreadColor{};
    // The scales go through Fixed2 because %f would follow the locale's decimal sign. Bold and
    // italic count by their low byte only: 1 gives 1, 256 gives 0.
    std::snprintf(numbers, sizeof numbers,
        "<JUSTIFICATION>%d</JUSTIFICATION>\n<TYPE>%d</TYPE>\n<ARCRAD>%d</ARCRAD>\n<CCW>%d</CCW>\n<HEIGHT>%d</HEIGHT>\n"
        "<ROTANG>%d</ROTANG>\n<BOLD>%d</BOLD>\n<ITALIC>%d</ITALIC>\n<XOFFSET>%d</XOFFSET>\n<YOFFSET>%d</YOFFSET>\n"
        "<XSCALE>%s</XSCALE>\n<YSCALE>%s</YSCALE>\n<COLORR>%d</COLORR>\n<COLORG>%d</COLORG>\n"
        "<COLORB>%d</COLORB>\n</LETTERING>",
        p.justification, p.type, p.arcRadius, p.counterClockwise, p.height, p.rotation, (p.bold & 0xFF) ? 1 : 0,
        (p.italic & 0xFF) ? 1 : 0, p.xOffset, p.yOffset, Fixed2(p.xScale).c_str(), Fixed2(p.yScale).c_str(), color.red,
        color.green, color.blue);
    // Only the two free texts can contain markup characters, so only they are escaped. The numbers
    // already carry the closing LETTERING tag and must come last.
    return u"<LETTERING>\n<ALPTYPE>0</ALPTYPE>\n<ALPNAME>" + CXmlLayoutFile::EscapedText(p.alphabetName)
        + u"</ALPNAME>\n<TEXT>" + CXmlLayoutFile::EscapedText(p.text) + u"</TEXT>\n" + Latin(numbers);
}

} // namespace corvantia::shellext
