#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace corvantia {

/// A persistent class as design files know it: the name written into archives and its current schema number.
/// A fixed schema must match exactly on loading; a versionable one accepts older numbers.
struct PersistentClassEntry {
    std::string_view name;
    std::uint32_t schema;
    bool fixed;
};

/// Every class that the program registers at start-up, with the schema it saves. Names and numbers are written
/// into design files, so this table is a contract with every file ever saved.
std::span<const PersistentClassEntry> PersistentClasses();

/// The entry of a class name, or null.
const PersistentClassEntry* FindPersistentClass(std::string_view name);

/// Compares the registered classes with the table: one line for each class that is missing, or registered with
/// another schema or versionability. Empty when every class is registered as the table says.
std::vector<std::string> CheckPersistentClasses();

} // namespace corvantia
