#include "designlib/TraceLog.h"

#include <chrono>
#include <cstdarg>
#include <cstdio>

namespace corvantia::TraceLog {

namespace {

struct LogState {
    std::FILE* file = nullptr;
    std::string path;
    ~LogState()
    {
        if (file)
            std::fclose(file);
    }
};

LogState& State()
{
    static LogState state;
    return state;
}

long long TickCount()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

} // namespace

void Enable(const std::string& path)
{
    LogState& state = State();
    state.path = path;
    if (state.file) {
        std::fclose(state.file);
        state.file = nullptr;
    }
    if (!path.empty())
        state.file = std::fopen(path.c_str(), "a");
}

bool IsOn()
{
    return State().file != nullptr;
}

void WriteLine(const std::string& text)
{
    std::FILE* file = State().file;
    if (!file)
        return;
    std::fprintf(file, "%s *******\t\tTime: %d\r\n", text.c_str(), static_cast<int>(TickCount()));
    std::fflush(file);
}

void WriteFormatted(const char* format, ...)
{
    if (!IsOn())
        return;
    char line[512];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(line, sizeof line, format, arguments);
    va_end(arguments);
    WriteLine(line);
}

} // namespace corvantia::TraceLog
