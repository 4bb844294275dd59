#pragma once

#include "archive/XArchive.h"

#include <string>
#include <vector>

namespace corvantia {

class CArchive;

/// Writes the element tree of a keyed archive as XML into a class archive: indented with tabs, CR LF line ends,
/// emitted as UTF-8 after a byte-order mark when finalised. Doubles keep three decimals and six significant digits;
/// objects are written in full at every occurrence, with their per-archive number as "id".
class CXmlStoreArchive : public CXArchive {
public:
    CXmlStoreArchive(CArchive* target, bool indent);
    ~CXmlStoreArchive() override;

    bool IsXML() const override { return true; }

    /// Discards the collected text: nothing is emitted.
    virtual void Cancel();
    /// The target is given at construction; answers true.
    virtual bool OpenFile(const std::string& path);
    /// Writes the text as it is, before the root element.
    virtual bool WriteHeader(const std::string& header);
    /// Writes the XML declaration.
    virtual bool WriteHeader();
    /// Closes a pending start tag as a value does, then writes the text (escaped when asked).
    void WriteRawString(const std::string& text, bool escape);

    bool ObjectBegin(std::string_view name) override;
    bool AttributeBegin(std::string_view name) override;
    void AttributeEnd() override;
    void ObjectEnd() override;
    /// Emits the document to the target archive; afterwards the archive has no text and does nothing.
    void Finalize() override;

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

    /// When cleared, an element that received nothing is left out entirely.
    bool m_bWriteEmptyElements = true;
    /// When set, the document is preceded by its byte count as a 32-bit word.
    bool m_bLengthPrefix = false;

private:
    void Put(std::string_view text) { m_text.append(text); }
    void PutEscaped(std::string_view text);
    void PutTabs(int count);
    void FlushStartTag();
    void PrepWriteData();
    void PutNumber(long long value);
    void PutObject(CXObject* object);

    CArchive* m_target;
    bool m_indent;
    bool m_hasText = true;
    std::string m_text;
    bool m_startTagPending = false;
    bool m_noChildYet = false;
    bool m_inAttribute = false;
    bool m_startTagOpen = false;
    int m_depth = 0;
    std::string m_openName;
    std::string m_attributeName;
    std::vector<std::string> m_enclosing;
};

} // namespace corvantia
