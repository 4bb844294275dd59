#pragma once

namespace corvantia::interpreter {

/// The newest stored layout of the interpreter's classes; 4 added source outlines and curve segments.
inline constexpr int kLatestArchiveVersion = 4;
inline constexpr int kSourceOutlinesVersion = 4;

/// The layout version that the interpreter's classes store and load on this thread: the one the caller gave the
/// interface's Serialize while it runs, else the newest.
int ArchiveVersionInForce();

/// Puts a layout version in force on this thread for its lifetime.
class ArchiveVersionScope {
public:
    explicit ArchiveVersionScope(int version);
    ~ArchiveVersionScope();
    ArchiveVersionScope(const ArchiveVersionScope&) = delete;
    ArchiveVersionScope& operator=(const ArchiveVersionScope&) = delete;

private:
    int m_previous;
};

} // namespace corvantia::interpreter
