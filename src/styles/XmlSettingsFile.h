#pragma once

#include <filesystem>
#include <memory>
#include <string>

namespace corvantia {

class CArchive;
class CMemFile;
class CXArchive;
class CXmlReadArchive;
class CXmlStoreArchive;

/// A named settings file of keyed XML, "Settings/<name>.xml": the user's own under the settings folder, or the
/// one for all users among the program's data. Between Open and Close the caller exchanges values through
/// `m_pArchive` inside the file's top object, which bears the file's name.
class CXmlSettingsFile {
public:
    static constexpr const char* kFolder = "Settings";
    static constexpr const char* kExtension = ".xml";

    CXmlSettingsFile();
    /// Closes what is still open.
    ~CXmlSettingsFile();
    CXmlSettingsFile(const CXmlSettingsFile&) = delete;
    CXmlSettingsFile& operator=(const CXmlSettingsFile&) = delete;

    /// Where the settings file of that name is.
    static std::filesystem::path PathOf(const std::string& name, bool perUser);

    /// Opens the file for reading or for writing and begins its top object; false when a file to read is missing
    /// or holds no top object of that name. A file written replaces the earlier one only at Close, once whole.
    bool Open(const std::string& name, bool read, bool perUser);
    /// Ends the top object and releases the archives; a file being written is written now. False when it could
    /// not be written; true after reading and when nothing was open.
    bool Close();

    /// The archive of the open file; null when none is open.
    CXArchive* m_pArchive = nullptr;

private:
    std::filesystem::path m_path;
    std::string m_bytes;
    std::unique_ptr<CXmlReadArchive> m_pReader;
    std::unique_ptr<CMemFile> m_pFile;
    std::unique_ptr<CArchive> m_pStoreArchive;
    std::unique_ptr<CXmlStoreArchive> m_pStore;
};

} // namespace corvantia
