/*
 * Reads or writes one XML settings file through a common archive pointer. Reading parses the whole
 * file from memory; writing stacks an XML archive on a binary archive on a memory file, and Close
 * puts the collected bytes on disk. A non-null m_pArchive is what marks the object as open.
 */
#include "styles/XmlSettingsFile.h"

#include "archive/xml/XmlReadArchive.h"
#include "archive/xml/XmlStoreArchive.h"
#include "platform/files/UserFolders.h"
#include "platform/host/Host.h"
#include "platform/serial/Archive.h"
#include "platform/serial/File.h"
#include "styles/KeyedFiles.h"

namespace corvantia {

CXmlSettingsFile::CXmlSettingsFile() = default;

CXmlSettingsFile::~CXmlSettingsFile()
{
    // The result is lost here, so a caller who must know whether the file was written calls Close
    // itself.
    Close();
}

std::filesystem::path CXmlSettingsFile::PathOf(const std::string& name, bool perUser)
{
    const std::filesystem::path folder = perUser ? UserConfigFolder() : CurrentHost().ShippedFolder(DataKind::Program);
    return folder / kFolder / (name + kExtension);
}

bool CXmlSettingsFile::Open(const std::string& name, bool read, bool perUser)
{
    Close();
    m_path = PathOf(name, perUser);
    if (read) {
        std::optional<std::string> bytes = ReadWholeFile(m_path);
        if (!bytes)
            return false;
        // The reader is given a pointer into this member, so the text is moved here before the
        // reader is made.
        m_bytes = std::move(*bytes);
        m_pReader = std::make_unique<CXmlReadArchive>(m_bytes.data(), m_bytes.size(), XmlEncodingHint::Utf8);
        if (!m_pReader->ObjectBegin(name)) {
            m_pReader.reset();
            return false;
        }
        m_pArchive = m_pReader.get();
        return true;
    }
    m_pFile = std::make_unique<CMemFile>();
    m_pStoreArchive = std::make_unique<CArchive>(m_pFile.get(), CArchive::store);
    m_pStore = std::make_unique<CXmlStoreArchive>(m_pStoreArchive.get(), true);
    m_pStore->ObjectBegin(name);
    m_pArchive = m_pStore.get();
    return true;
}

bool CXmlSettingsFile::Close()
{
    if (m_pArchive == nullptr)
        return true;
    m_pArchive->ObjectEnd();
    m_pArchive = nullptr;
    bool written = true;
    if (m_pStore) {
        // The upper layer is finished before the lower one is flushed; only then does the memory
        // file hold the whole document.
        m_pStore->Finalize();
        m_pStoreArchive->Flush();
        const std::vector<std::uint8_t>& bytes = m_pFile->Bytes();
        written
            = WriteFileAtomically(m_path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()))
                  .empty();
    }
    m_pReader.reset();
    m_bytes.clear();
    // Released from the top down, since each layer was given a raw pointer to the one below.
    m_pStore.reset();
    m_pStoreArchive.reset();
    m_pFile.reset();
    return written;
}

} // namespace corvantia
