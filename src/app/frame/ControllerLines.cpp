#include "app/frame/ControllerLines.h"

#include <cstdlib>

namespace corvantia {

namespace {

/// No message of the controller is longer.
constexpr std::size_t kLongestLine = 256;

} // namespace

std::vector<ControllerLine> TakeControllerLines(std::string& buffer)
{
    std::vector<ControllerLine> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = buffer.find('\n', start)) != std::string::npos; start = end + 1) {
        const std::string line = buffer.substr(start, end - start);
        const std::size_t blank = line.find(' ');
        ControllerLine message{line.substr(0, blank), 0};
        if (blank != std::string::npos) {
            const std::string value = line.substr(blank + 1);
            char* rest = nullptr;
            const unsigned long number = std::strtoul(value.c_str(), &rest, 10);
            if (rest != value.c_str() && number <= 0xFFFFFFFFul)
                message.lParam = static_cast<std::uint32_t>(number);
        }
        if (!message.name.empty())
            lines.push_back(std::move(message));
    }
    buffer.erase(0, start);
    if (buffer.size() > kLongestLine)
        buffer.clear();
    return lines;
}

} // namespace corvantia
