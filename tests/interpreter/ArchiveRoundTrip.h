#pragma once

#include "interpreter/interface/ArchiveVersion.h"
#include "interpreter/interface/InterpreterClasses.h"
#include "platform/serial/Archive.h"
#include "platform/serial/File.h"

#include <cstdint>
#include <vector>

namespace corvantia::interpreter::testing {

/// Stores anything with a `Serialize(CArchive&)` under the given archive version and returns the bytes.
template <typename Stored> std::vector<std::uint8_t> Store(Stored& stored, int version)
{
    RegisterInterpreterClasses();
    const ArchiveVersionScope scope(version);
    CMemFile file;
    CArchive ar(&file, CArchive::store);
    stored.Serialize(ar);
    ar.Flush();
    return file.Bytes();
}

/// Loads bytes written by `Store` back into `loaded` under the same archive version.
template <typename Loaded> void Load(Loaded& loaded, const std::vector<std::uint8_t>& bytes, int version)
{
    const ArchiveVersionScope scope(version);
    CMemFile file(bytes);
    CArchive ar(&file, CArchive::load);
    loaded.Serialize(ar);
}

} // namespace corvantia::interpreter::testing
