#pragma once

#include "archive/XArchive.h"

#include <filesystem>
#include <memory>

namespace corvantia {

class CFile;
struct CHTreeNode;

/// Writes the element tree of a keyed archive into a binary file: a 16-byte header, the value bytes as they arrive,
/// then at the end the interned element-name and class tables and the node records, where repeated objects of one
/// shape become short references to their first instance.
class CXBinStoreArchive : public CXArchive {
public:
    CXBinStoreArchive();
    ~CXBinStoreArchive() override;

    /// Writes the file under a temporary name beside it, renamed over the file when finalised, so that a save that
    /// fails (or is left by an exception) keeps the old file whole. False when it cannot be created.
    virtual bool OpenFile(const std::filesystem::path& path);
    /// Writes into a caller's stream instead of a file of its own.
    bool OpenStream(CFile* stream);
    /// The header with a zero table offset; the offset is filled in by Finalize.
    virtual bool WriteHeader();

    bool ObjectBegin(std::string_view name) override;
    bool AttributeBegin(std::string_view name) override { return ObjectBegin(name); }
    void AttributeEnd() override { ObjectEnd(); }
    void ObjectEnd() override;
    /// Writes the tables and the tree and completes the header. Raises CArchiveException when the file refuses the
    /// bytes. The destructor finalises an archive that was not finalised, swallowing such errors.
    void Finalize() override;
    int GetCurrentChildrenCount() override;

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
    void WriteBin(const void* bytes, std::size_t count) override;

    /// The class id of an object's class, given on first use from 50 up.
    std::uint16_t GetClassDataType(const CXObject& object);

private:
    struct State;
    void WriteValue(std::uint16_t type, const void* bytes, std::size_t count);
    void WriteObjectNode(CXObject& object);
    std::unique_ptr<State> m_state;
};

} // namespace corvantia
