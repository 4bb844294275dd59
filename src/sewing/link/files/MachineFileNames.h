#pragma once

#include <filesystem>
#include <string>

namespace corvantia::sewing {

/// False for a missing name or one that holds a character file names cannot hold: " * / : < > ? \ |.
bool IsValidFileName(const char* name);
/// True when every byte is printable: 0x20 to 0x7F or 0xA0 to 0xFF.
bool IsPrintableName(const char* name);
/// True when a file or folder of that name exists; false for a missing path or one of 260 characters or more.
bool FileExists(const char* path);
/// Lower-cases the ASCII letters in place; other bytes stay as they are.
void MakeLower(std::string& text);
/// The text after the last ".", lower-cased; empty without a ".".
std::string GetExtensionLower(const char* name);
/// The text before the last ".", lower-cased; the name unchanged without a ".".
std::string GetNameWithoutExtension(const char* name);
/// The name of this computer's file for a machine name: machine names are Latin-1, file names here UTF-8.
std::filesystem::path PcFileName(const std::string& machineName);
/// The machine name of this computer's file name: characters beyond Latin-1 become "?" and clear complete. A
/// name that is not UTF-8 is taken to be Latin-1 already.
std::string MachineFileName(const std::string& pcName, bool* complete = nullptr);
/// The system's text for an error number.
std::string GetSystemErrorText(int error);
/// Deletes the folder's files and sub-folders depth first, then the folder; links are removed, not followed.
/// True when the folder itself went.
bool DeleteFolderTree(const std::filesystem::path& folder);
/// Deletes a file, or a folder with DeleteFolderTree; false, with errno ENOENT, when nothing has that name.
bool DeletePath(const std::filesystem::path& path);

} // namespace corvantia::sewing
