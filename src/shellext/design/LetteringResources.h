#pragma once

#include "designlib/CorvantiaDLL.h"

#include <filesystem>
#include <string>

namespace corvantia::shellext {

/// The alphabets and lettering styles, and the two folder texts, that the design library's layout opens take.
/// They are kept once for the whole program; the nodes and their memory belong to it.
const std::u16string& AlphabetFolder();
const std::u16string& DataFolder();
void SetAlphabetFolder(std::u16string folder);
void SetDataFolder(std::u16string folder);

AlphabetList* Alphabets();
StyleList* Styles();

/// Frees both lists and keeps the given heads, whose nodes were made by this module's list builder.
void SetLetteringResources(AlphabetList* alphabets, StyleList* styles);
/// Frees every node of both lists with its name and data.
void FreeLetteringResources();
/// Builds both lists from a folder: its alphabet files, and the ".ST2" styles of its "Styles" folder, named
/// without folder and extension; then hands them to the library once.
void LoadLetteringResources(const std::filesystem::path& folder);

/// Whether a file name names an alphabet file (its last three characters, in any case).
bool IsAlphabetFileName(const std::string& fileName);
/// The name by which a style file is listed: without folder and without the text from its last ".".
std::u16string StyleNodeName(const std::filesystem::path& file);

} // namespace corvantia::shellext
