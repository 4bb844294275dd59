/*
 * Stores a design's notes as marked 16-bit text and loads them from marked, unmarked or
 * single-byte text; it also registers the style classes. Both directions walk the same sequence: a
 * schema word, a filler that depends on the schema, a byte count and the text. Loading hands the
 * raw bytes to DecodeNotes, which picks the encoding from the bytes themselves.
 */
#include "styles/DesignNotes.h"

#include "generator/params/CrossStitchParams.h"
#include "platform/serial/Archive.h"
#include "styles/DecorativeParams.h"
#include "styles/FabricStyle.h"
#include "styles/Grid.h"
#include "styles/PrjDefaults.h"
#include "styles/SpecialEffects.h"

#include <vector>

namespace corvantia {
namespace {

constexpr std::uint16_t kDownLevelSchemas[] = {1, 1, 2, 2, 2, 2, 2};
constexpr std::uint8_t kByteOrderMark[] = {0xFF, 0xFE};
constexpr std::size_t kMarkBytes = sizeof kByteOrderMark;
constexpr std::uint8_t kLeadByte = 0;
constexpr std::uint16_t kLeadWord = 0xFFFF;
constexpr std::uint8_t kTrailByte = 1;

CObject* CreateDesignNotes()
{
    return new CDesignNotes;
}

bool StartsWithMark(const std::vector<std::uint8_t>& bytes)
{
    return bytes.size() >= kMarkBytes && bytes[0] == kByteOrderMark[0] && bytes[1] == kByteOrderMark[1];
}

// Joins byte pairs, low byte first, up to a zero unit or maxUnits. A last odd byte is dropped: 41
// 00 42 00 43 gives "AB", because at i = 4 there is no partner byte.
std::u16string WideText(const std::vector<std::uint8_t>& bytes, std::size_t from, std::size_t maxUnits)
{
    std::u16string text;
    for (std::size_t i = from; i + 1 < bytes.size() && text.size() < maxUnits; i += 2) {
        const auto unit = static_cast<char16_t>(bytes[i] | (bytes[i + 1] << 8));
        if (unit == 0)
            break;
        text.push_back(unit);
    }
    return text;
}

// Each byte becomes the unit of the same number, without a code page: 0xE9 becomes U+00E9.
std::u16string ByteText(const std::vector<std::uint8_t>& bytes)
{
    std::u16string text;
    for (std::uint8_t byte : bytes) {
        if (byte == 0)
            break;
        text.push_back(static_cast<char16_t>(byte));
    }
    return text;
}

std::u16string DecodeNotes(const std::vector<std::uint8_t>& bytes, bool unmarkedWide)
{
    const std::size_t n = bytes.size();
    // The mark needs two bytes, so n / 2 - 1 cannot go below zero here; six bytes leave two units
    // after the mark.
    if (StartsWithMark(bytes))
        return WideText(bytes, kMarkBytes, n / 2 - 1);
    // Without a mark, a zero second byte after a non-zero first one is taken as 16-bit text.
    // Schema 1 never asks for this test.
    if (unmarkedWide && n > 3 && bytes[1] == 0 && bytes[0] != 0)
        return WideText(bytes, 0, n / 2);
    return ByteText(bytes);
}

} // namespace

const CRuntimeClass CDesignNotes::classRecord{"CDesignNotes", VersionableSchema | CDesignNotes::CurrentSchema,
    &CreateDesignNotes, &CObject::classRecord, kDownLevelSchemas};

void CDesignNotes::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        const std::uint32_t schema = ar.StoreSchemaOf(classRecord);
        if (schema != 1 && schema != 2)
            throw CArchiveException(CArchiveException::badIndex, "design notes: layout cannot be written");
        ar << schema;
        if (schema == 1)
            ar << std::string();
        else
            ar << kLeadByte << kLeadWord << kTrailByte;
        // The count is in bytes and includes the mark: three units give 8, and empty notes give 2.
        ar << static_cast<std::uint32_t>(2 * m_notes.size() + kMarkBytes);
        ar.Write(kByteOrderMark, kMarkBytes);
        for (char16_t unit : m_notes)
            ar << static_cast<std::uint16_t>(unit);
        return;
    }
    const std::uint32_t schema = ar.GetObjectSchema();
    if (schema != 1 && schema != 2)
        throw CArchiveException(CArchiveException::badSchema, "design notes: unknown stored layout");
    ar.ReadValue<std::uint32_t>(); // the stored schema word; the class tag decides
    if (schema == 1) {
        std::string ignored;
        ar >> ignored;
    } else {
        ar.ReadValue<std::uint8_t>();
        ar.ReadValue<std::uint16_t>();
        ar.ReadValue<std::uint8_t>();
    }
    const auto count = ar.ReadValue<std::uint32_t>();
    if (count == 0)
        return;
    // The count goes to the archive before a buffer of that size is allocated. Keep this order,
    // since a damaged 32-bit count could ask for almost 4 GB.
    ar.EnsureAvailable(count);
    std::vector<std::uint8_t> bytes(count);
    ar.ReadExact(bytes.data(), count);
    m_notes = DecodeNotes(bytes, schema == 2);
}

void RegisterStyleClasses()
{
    for (const CRuntimeClass* record :
        {&CDesignNotes::classRecord, &CPrjDefaults::classRecord, &CSpecialEffects::classRecord,
            &CTieParams::classRecord, &CCustomID::classRecord, &COru4Grid::classRecord, &CDecorativeParams::classRecord,
            &CCrossStitchParams::classRecord, &CLetteringStyles::classRecord, &CFabricStyle::classRecord})
        RegisterRuntimeClass(*record);
}

} // namespace corvantia
