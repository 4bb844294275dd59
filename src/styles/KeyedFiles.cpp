/*
 * Moves whole keyed documents between files and XML archives: writing builds the document in
 * memory first, and reading loads the whole file before parsing it.
 */
#include "styles/KeyedFiles.h"

#include "archive/xml/XmlReadArchive.h"
#include "archive/xml/XmlStoreArchive.h"
#include "platform/files/UserFolders.h"
#include "platform/serial/Archive.h"
#include "platform/serial/File.h"

#include <fstream>
#include <iterator>

namespace corvantia {

std::optional<std::string> ReadWholeFile(const std::filesystem::path& path)
{
    // Binary mode keeps the bytes unchanged. An empty file gives an empty string, not a missing
    // value.
    std::ifstream stream(path, std::ios::binary);
    if (!stream)
        return std::nullopt;
    return std::string((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
}

bool WriteKeyedDocument(
    const std::filesystem::path& path, const std::string& root, const std::function<void(CXArchive&)>& fill)
{
    CMemFile memory;
    {
        // The inner block ends both archives before the memory file's bytes are taken, after
        // Finalize and Flush have run.
        CArchive archive(&memory, CArchive::store);
        CXmlStoreArchive xml(&archive, true);
        xml.m_bWriteEmptyElements = false;
        xml.ObjectBegin(root);
        fill(xml);
        xml.ObjectEnd();
        xml.Finalize();
        archive.Flush();
    }
    const std::vector<std::uint8_t>& bytes = memory.Bytes();
    // An empty result from the atomic writer counts as success.
    return WriteFileAtomically(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()))
        .empty();
}

bool ReadKeyedDocument(
    const std::filesystem::path& path, const std::string& root, const std::function<void(CXArchive&)>& read)
{
    const std::optional<std::string> bytes = ReadWholeFile(path);
    if (!bytes)
        return false;
    CXmlReadArchive xml(bytes->data(), bytes->size(), XmlEncodingHint::Utf8);
    if (!xml.ObjectBegin(root))
        return false;
    read(xml);
    xml.ObjectEnd();
    return true;
}

} // namespace corvantia
