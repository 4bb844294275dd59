#pragma once

#include "archive/XArchive.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace corvantia {

class CReplacementFile;

/// The library's own XML store archive: writes the keyed tree straight into a file as UTF-16 text after the
/// byte-order mark FF FE, with line feeds and a tab per level. An element holding text or nothing stays on one line
/// and is never written in the short empty form. Reals are rounded to thousandths; unsigned values are written as
/// their signed 32-bit reading. The file takes the place of an older one when the archive closes.
class CXmlFileStoreArchive : public CXArchive {
public:
    CXmlFileStoreArchive();
    ~CXmlFileStoreArchive() override;

    bool IsXML() const override { return true; }
    /// Creates the file and writes the byte-order mark; false when it cannot be created.
    bool OpenFile(const std::filesystem::path& path);
    /// The XML declaration, without a line break after it.
    void WriteHeader();
    /// Puts the file in place; elements still open stay open. False when the file could not be written.
    bool Close();

    bool ObjectBegin(std::string_view name) override;
    bool AttributeBegin(std::string_view name) override;
    void AttributeEnd() override;
    void ObjectEnd() override;

    using CXArchive::Write;
    void Write(unsigned char value) override;
    void Write(char value) override;
    void Write(short value) override;
    void Write(unsigned short value) override;
    void Write(unsigned int value) override;
    void Write(int value) override;
    void Write(float value) override;
    void Write(double value) override;
    void Write(const std::string& text) override;
    void Write(CXObject& object) override;
    void Write(CXObject* object) override;
    /// Binary blocks leave their element empty.
    void WriteBin(const void* bytes, std::size_t count) override;

private:
    void Put(std::string_view text);
    void PutEscaped(std::string_view text);
    void PutLineBreak(int tabs);
    void ClosePendingStartTag();
    void PutValue(const std::string& text);

    std::unique_ptr<CReplacementFile> m_file;
    std::vector<std::string> m_open;
    int m_lastIndent = 0;
    bool m_startTagPending = false;
    bool m_inAttribute = false;
    bool m_failed = false;
};

} // namespace corvantia
