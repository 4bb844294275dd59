#pragma once

#include <string>

namespace corvantia {

/// The library's trace log: while it is on, every export writes its name with the millisecond tick count.
/// It is on from EnableLogging with a path until the next EnableLogging.
namespace TraceLog {

/// Switches the log to the file at the path (UTF-8), appending to what it holds, or off for an empty path.
void Enable(const std::string& path);
bool IsOn();
/// One line "text *******\t\tTime: ticks"; nothing while the log is off. Write failures are ignored.
void WriteLine(const std::string& text);
/// A formatted progress line, as the export's own work reports it.
void WriteFormatted(const char* format, ...) __attribute__((format(printf, 1, 2)));

} // namespace TraceLog

} // namespace corvantia
