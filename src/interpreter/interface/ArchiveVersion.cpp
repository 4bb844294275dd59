/*
 * Keeps one version number per thread; scopes must end in reverse order, since each puts back the
 * number it found.
 */
#include "interpreter/interface/ArchiveVersion.h"

namespace corvantia::interpreter {

namespace {
thread_local int t_version = kLatestArchiveVersion;
}

int ArchiveVersionInForce()
{
    return t_version;
}

ArchiveVersionScope::ArchiveVersionScope(int version) : m_previous(t_version)
{
    t_version = version;
}

ArchiveVersionScope::~ArchiveVersionScope()
{
    t_version = m_previous;
}

} // namespace corvantia::interpreter
