/*
 * Derives a catalogued file's extension, title and date from its path, and shortens texts by their
 * UTF-16 length.
 */
#include "designdb/DesignFiles.h"

#include "designdb/WideText.h"
#include "platform/serial/TextCodec.h"

#include <string_view>

namespace corvantia {

PathParts SplitPath(const std::string& path)
{
    PathParts parts;
    const size_t stop = path.rfind('.');
    if (stop == std::string::npos)
        return parts;
    // For "/a/rose.v2.ziv" the extension is "ziv" and the title "rose.v2"; without a separator the
    // title stays empty.
    parts.extension = path.substr(stop + 1);
    const size_t separator = path.find_last_of("/\\", stop);
    if (separator != std::string::npos)
        parts.title = path.substr(separator + 1, stop - separator - 1);
    return parts;
}

std::string FirstCharacters(const std::string& text, size_t count)
{
    const std::u16string wide = Utf8ToUtf16(text);
    return wide.size() <= count ? text : Utf16ToUtf8(std::u16string_view(wide).substr(0, count));
}

double FileDate(const std::filesystem::path& path)
{
    const std::int64_t seconds = FileChangeSeconds(path);
    // Negative seconds mean that the time could not be read.
    return seconds < 0 ? 0.0 : OleDateFromTime(seconds);
}

} // namespace corvantia
