#include "designdb/WideText.h"

#include "platform/serial/TextCodec.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>

namespace corvantia {
namespace {

constexpr double kSecondsPerDay = 86400.0;
/// Days from 30 December 1899 to 1 January 1970.
constexpr double kOleDateOfUnixEpoch = 25569.0;
/// Room for a date and time in any locale's short forms.
constexpr size_t kDateTextRoom = 128;

} // namespace

std::string FromWide(const char16_t* text)
{
    return text ? Utf16ToUtf8(text) : std::string();
}

bool FitsWide(const std::string& text, int length)
{
    return length > 0 && static_cast<size_t>(length) > Utf8ToUtf16(text).size();
}

bool CopyWide(const std::string& text, char16_t* buffer, int length)
{
    const std::u16string wide = Utf8ToUtf16(text);
    if (!buffer || length <= 0 || static_cast<size_t>(length) <= wide.size())
        return false;
    std::copy(wide.begin(), wide.end(), buffer);
    buffer[wide.size()] = u'\0';
    return true;
}

double OleDateFromTime(std::int64_t seconds)
{
    // The local wall-clock time, counted as if it were UTC, gives the local date's days and fraction.
    const std::time_t time = static_cast<std::time_t>(seconds);
    std::tm local{};
    localtime_r(&time, &local);
    const std::int64_t wallClock = seconds + local.tm_gmtoff;
    return kOleDateOfUnixEpoch + static_cast<double>(wallClock) / kSecondsPerDay;
}

std::string OleDateText(double date)
{
    // The date holds local wall-clock time, so it is broken down as if it were UTC.
    const auto seconds = static_cast<std::time_t>(std::llround((date - kOleDateOfUnixEpoch) * kSecondsPerDay));
    std::tm wallClock{};
    gmtime_r(&seconds, &wallClock);
    char text[kDateTextRoom];
    const size_t length = std::strftime(text, sizeof text, "%x %X", &wallClock);
    return std::string(text, length);
}

std::int64_t FileChangeSeconds(const std::filesystem::path& path)
{
    std::error_code error;
    const auto written = std::filesystem::last_write_time(path, error);
    if (error)
        return -1;
    const auto system = std::chrono::file_clock::to_sys(written);
    return std::chrono::duration_cast<std::chrono::seconds>(system.time_since_epoch()).count();
}

} // namespace corvantia
