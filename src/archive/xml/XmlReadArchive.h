#pragma once

#include "archive/XArchive.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace corvantia {

/// Text encodings a document without a byte-order mark may be given in.
namespace XmlEncodingHint {
inline constexpr int Utf16 = 0;
inline constexpr int Utf8 = 2;
/// Any other value: Windows-1252.
inline constexpr int Cp1252 = -1;
} // namespace XmlEncodingHint

/// Parses XML from a buffer and answers the reads of a keyed archive: what the XML store archive writes, and other
/// XML such as settings files. Accepts UTF-16 of either byte order and UTF-8 by their byte-order marks; without one
/// the hint decides. An attribute whose value is empty counts as absent.
class CXmlReadArchive : public CXArchive {
public:
    /// Elements nest at most this deep, the root counting as the first level; a deeper document is refused.
    static constexpr int MaxDepth = 512;

    /// The buffer belongs to the caller and may be freed afterwards.
    CXmlReadArchive(const void* bytes, std::size_t count, int encodingHint = XmlEncodingHint::Cp1252);
    ~CXmlReadArchive() override;

    /// The document is always read from the buffer given at construction; answers false.
    virtual bool OpenFile(const std::string& path);
    /// Empty when the text parsed; otherwise why it did not (the archive then has no root).
    const std::string& ParseError() const { return m_parseError; }
    /// Lenient UTF-8 decoding, as text comes out of these documents.
    static std::u16string UTF8ToUnicode(const std::uint8_t* bytes, std::size_t count);

    std::string BeginFirstChild() override;
    std::string NextElement() override;
    bool ObjectBegin(std::string_view name) override;
    bool AttributeBegin(std::string_view name) override;
    void AttributeEnd() override;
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
    bool ReadBin(void* bytes, std::size_t& count) override;

protected:
    std::size_t AvailableBinBytes() override;

private:
    struct Tree;
    const std::string_view* CurrentText() const;
    bool ReadNumber(double& number) const;
    template <class T> bool ReadWhole(T& value);

    std::unique_ptr<Tree> m_tree;
    /// The value of the attribute that AttributeBegin entered; it lies in the parsed document.
    std::string_view m_selectedAttribute;
    bool m_hasSelectedAttribute = false;
    std::string m_parseError;
};

} // namespace corvantia
