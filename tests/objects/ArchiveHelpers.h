#pragma once

#include "archive/XObject.h"
#include "archive/binary/XBinReadArchive.h"
#include "archive/binary/XBinStoreArchive.h"
#include "archive/xml/XmlReadArchive.h"
#include "archive/xml/XmlStoreArchive.h"
#include "objects/core/ObjectBaseClasses.h"
#include "platform/serial/Archive.h"
#include "platform/serial/File.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace corvantia::testing {

/// Bytes written by `write` into a store archive made for the older version `downRev` (-1: current).
inline std::vector<std::uint8_t> Store(const std::function<void(CArchive&)>& write, int downRev = -1)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        ar.SetDownRevIndex(downRev);
        write(ar);
        ar.Flush();
    }
    return file.Detach();
}

/// Runs `read` on a load archive over the bytes.
inline void Load(const std::vector<std::uint8_t>& bytes, const std::function<void(CArchive&)>& read)
{
    CMemFile file(bytes);
    CArchive ar(&file, CArchive::load);
    read(ar);
}

/// An object written through the object mechanism and read back as a new object.
template <class T> std::unique_ptr<T> RoundTrip(const T& object, int downRev = -1)
{
    RegisterObjectBaseClasses();
    const auto bytes = Store([&](CArchive& ar) { ar.WriteObject(&object); }, downRev);
    std::unique_ptr<T> copy;
    Load(bytes, [&](CArchive& ar) { copy.reset(ar.ReadObjectOf<T>()); });
    return copy;
}

/// One object written into a keyed archive of either form under the element "Object" and read back into another.
enum class KeyedForm { Xml, Binary };

/// The XML text of one object written under the element "Object".
inline std::string KeyedXml(CXObject& original)
{
    CMemFile file;
    {
        CArchive target(&file, CArchive::store);
        CXmlStoreArchive xml(&target, true);
        xml.WriteHeader();
        xml.ObjectBegin("Object");
        original.Serialize(static_cast<CXArchive&>(xml));
        xml.ObjectEnd();
        xml.Finalize();
        target.Flush();
    }
    const auto bytes = file.Detach();
    return std::string(bytes.begin(), bytes.end());
}

inline void ReadKeyedXml(const std::string& text, CXObject& copy)
{
    CXmlReadArchive xml(text.data(), text.size());
    if (xml.ObjectBegin("Object"))
        copy.Serialize(static_cast<CXArchive&>(xml));
}

/// The bytes of one object written into a keyed archive of either form under the element "Object".
inline std::vector<std::uint8_t> KeyedBytes(CXObject& original, KeyedForm form)
{
    if (form == KeyedForm::Xml) {
        const std::string text = KeyedXml(original);
        return {text.begin(), text.end()};
    }
    CMemFile file;
    {
        CXBinStoreArchive ar;
        ar.OpenStream(&file);
        ar.WriteHeader();
        ar.ObjectBegin("Object");
        original.Serialize(static_cast<CXArchive&>(ar));
        ar.ObjectEnd();
        ar.Finalize();
    }
    return file.Detach();
}

/// Reads the element "Object" of keyed bytes of either form into the object.
inline void ReadKeyed(const std::vector<std::uint8_t>& bytes, CXObject& copy, KeyedForm form)
{
    if (form == KeyedForm::Xml) {
        ReadKeyedXml(std::string(bytes.begin(), bytes.end()), copy);
        return;
    }
    CXBinReadArchive ar;
    if (ar.OpenBuffer(bytes) && ar.ObjectBegin("Object"))
        copy.Serialize(static_cast<CXArchive&>(ar));
}

inline void KeyedRoundTrip(CXObject& original, CXObject& copy, KeyedForm form)
{
    ReadKeyed(KeyedBytes(original, form), copy, form);
}

} // namespace corvantia::testing
