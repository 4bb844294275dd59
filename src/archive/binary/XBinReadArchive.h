#pragma once

#include "archive/XArchive.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace corvantia {

struct CHTreeNode;

/// Reads a binary keyed archive back. The whole tree is read and checked when the file is opened; a damaged file
/// is refused with a message, and no count in it can make the reader allocate more than the file justifies.
class CXBinReadArchive : public CXArchive {
public:
    CXBinReadArchive();
    ~CXBinReadArchive() override;

    /// Reads the file and its tree; false when it cannot be read or is damaged (see LastError).
    virtual bool OpenFile(const std::filesystem::path& path);
    /// The same for the bytes of an archive held in memory.
    bool OpenBuffer(std::vector<std::uint8_t> bytes);
    const std::string& LastError() const { return m_error; }

    /// Makes the children of the node and of every node below it visitable from the first again.
    virtual void ResetIter(CHTreeNode* node);

    std::string BeginFirstChild() override;
    std::string NextElement() override;
    bool ObjectBegin(std::string_view name) override;
    bool AttributeBegin(std::string_view name) override { return ObjectBegin(name); }
    void AttributeEnd() override { ObjectEnd(); }
    void ObjectEnd() override;
    int GetCurrentChildrenCount() override;
    void ResetCurrIter() override;

    using CXArchive::Read;
    bool Read(CXObject*& object) override;
    bool Read(unsigned char& value) override;
    bool Read(char& value) override;
    bool Read(short& value) override;
    bool Read(unsigned short& value) override;
    bool Read(unsigned int& value) override;
    bool Read(int& value) override;
    bool Read(float& value) override;
    bool Read(double& value) override;
    bool Read(std::string& text) override;
    bool Read(CXObject& object) override;
    /// Reads the current element as a reference to an object read before from this archive, or to no object; never
    /// makes one. False, the pointer untouched, when the element names an object not read yet.
    bool ReadKnownObject(CXObject*& object);
    bool ReadBin(void* bytes, std::size_t& count) override;

protected:
    std::size_t AvailableBinBytes() override;
    bool LoadNumber(std::string_view key, unsigned char& value) override;
    bool LoadNumber(std::string_view key, char& value) override;
    bool LoadNumber(std::string_view key, short& value) override;
    bool LoadNumber(std::string_view key, unsigned short& value) override;
    bool LoadNumber(std::string_view key, unsigned int& value) override;
    bool LoadNumber(std::string_view key, int& value) override;
    bool LoadNumber(std::string_view key, float& value) override;
    bool LoadNumber(std::string_view key, double& value) override;

private:
    struct State;
    template <class T> bool ReadNumber(std::uint16_t type, T& value);
    template <class T> bool LoadKeyedNumber(std::string_view key, std::uint16_t type, T& value);
    std::string NameOf(const CHTreeNode* node) const;
    std::unique_ptr<State> m_state;
    std::string m_error;
};

} // namespace corvantia
