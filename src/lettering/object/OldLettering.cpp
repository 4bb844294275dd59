/*
 * Reads and writes the stored form of an older lettering through one archive. Reading runs in a
 * fixed order: two embedded parameter sets, the character records, the placed and then the unbent
 * letters, and last the placement values. Links between records and letters are settled only once
 * both letter arrays are in. Writing follows the same sequence for layouts 4 to 6 and lends each
 * letter to a letter record while it is stored. The archive's object schema is shared state, so
 * the reading code sets it back after each nested object.
 */
#include "lettering/object/OldLettering.h"

#include "generator/params/StitchParam.h"
#include "lettering/object/Letter.h"
#include "objects/columns/TransGuide.h"
#include "platform/serial/Archive.h"
#include "platform/serial/TextCodec.h"
#include "styles/LetteringParams.h"

#include <algorithm>
#include <cmath>

namespace corvantia {

namespace {

/// An embedded member stored with this schema word has no fields.
constexpr std::uint32_t kNoFieldsSchema = 0xFFFF;
/// The smallest stored character record: its class tag, schema copy, character, two references and count.
constexpr std::size_t kSmallestRecordBytes = 12;
constexpr int kArcBaseline = 3;
constexpr int kArcAroundStart = 4;
constexpr std::size_t kAlphabetNameLength = CAlphabetIdentifier::kNameLength;

// The member's own schema goes in front of its fields, and the archive carries that schema while
// the member is stored. The outer schema is put back at the end because the fields that follow
// belong to the enclosing record.
template <class Record> void WriteEmbedded(CArchive& ar, Record& record, std::uint32_t outer)
{
    const std::uint32_t schema = ar.StoreSchemaOf(Record::classRecord);
    ar << schema;
    ar.SetObjectSchema(schema);
    if (schema != kNoFieldsSchema)
        record.Serialize(ar);
    ar.SetObjectSchema(outer);
}

// Counterpart of WriteEmbedded. A schema word of 0 or 0xFFFF means that no fields follow, so the
// record keeps the values it had before the call.
template <class Record> void ReadEmbedded(CArchive& ar, Record& record, std::uint32_t outer)
{
    const auto schema = ar.ReadValue<std::uint32_t>();
    ar.SetObjectSchema(schema);
    if (schema != kNoFieldsSchema && schema != 0)
        record.Serialize(ar);
    ar.SetObjectSchema(outer);
}

[[noreturn]] void Damaged(CArchiveException::Cause cause, const char* what)
{
    throw CArchiveException(cause, what);
}

} // namespace

COldLettering::COldLettering() = default;
COldLettering::~COldLettering() = default;

void COldLettering::ReadRecord(CArchive& ar, std::uint32_t schema)
{
    if (schema < kFirstSchema || schema > kLastSchema)
        Damaged(CArchiveException::badSchema, "older lettering: unknown stored layout");
    ar.SetObjectSchema(schema);
    ReadEmbedded(ar, m_letterParam, schema);
    ReadEmbedded(ar, m_stitchParam, schema);
    ReadRecords(ar, schema);
    // The placed letters must be read before the unbent ones, since both arrays are stored one
    // after the other and draw on the same pool of letter records.
    ReadLetters(ar, schema, m_letters);
    ReadLetters(ar, schema, m_unbentLetters);
    // Letters that neither array claimed are destroyed here with their wrappers, so a character
    // record can now hold the address of a letter that is gone. ForgetUnlistedLetters must
    // therefore run before anything follows those pointers; it compares addresses only.
    m_readWrappers.clear();
    ForgetUnlistedLetters();
    ReadPlacement(ar, schema);
    if (schema == 1)
        LinkOldestRecords();
    FinishReading(schema);
}

void COldLettering::WriteRecord(CArchive& ar, std::uint32_t schema)
{
    if (schema < kFirstWrittenSchema || schema > kLastSchema)
        Damaged(CArchiveException::badIndex, "older lettering: this layout is not written");
    ar.SetObjectSchema(schema);
    WriteEmbedded(ar, m_letterParam, schema);
    WriteEmbedded(ar, m_stitchParam, schema);
    ar.WriteCount(m_records.size());
    for (const auto& record : m_records)
        ar.WriteObject(record.get());
    WriteLetters(ar, m_letters);
    WriteLetters(ar, m_unbentLetters);
    WritePlacement(ar, schema);
}

void COldLettering::WriteLetters(CArchive& ar, std::vector<std::unique_ptr<COldLetter>>& letters)
{
    // Each letter goes inside a letter record of the older layout, which holds nothing else; the records are
    // kept while the lettering lives, so that no other object is stored under their address meanwhile.
    const std::size_t first = m_letterWrappers.size();
    // Moving the letters out leaves empty slots, but the vector keeps its size, so the count and
    // the indices below still fit. The wrappers of this call start at `first`: if the placed array
    // had 3 letters on a first write, the unbent ones begin at wrapper 3.
    for (auto& letter : letters) {
        auto wrapper = std::make_unique<CLetter>();
        wrapper->SetOldLetter(std::move(letter));
        m_letterWrappers.push_back(std::move(wrapper));
    }
    ar.WriteCount(letters.size());
    for (std::size_t i = 0; i < letters.size(); ++i)
        ar.WriteObject(m_letterWrappers[first + i].get());
    for (std::size_t i = 0; i < letters.size(); ++i)
        letters[i] = m_letterWrappers[first + i]->TakeOldLetter();
}

void COldLettering::WritePlacement(CArchive& ar, std::uint32_t schema)
{
    // The order of these values is the stored format and must match ReadPlacement, including
    // m_storedB ahead of m_storedA.
    ar << m_text;
    for (double value :
        {m_storedB, m_storedA, m_height, m_horizontalScale, m_verticalScale, m_start.x, m_start.y, m_rotation})
        ar << value;
    for (std::int32_t side : m_envelopeBox)
        ar << side;
    ar.WriteObject(m_envelope.get());
    ar.SetObjectSchema(schema);
    if (schema >= 5)
        ar << m_arcCentre.x << m_arcCentre.y;
    // The interpreter of TrueType letters is never written.
    if (schema == 6)
        ar << std::uint32_t{0};
}

void COldLettering::ReadRecords(CArchive& ar, std::uint32_t schema)
{
    m_records.clear();
    const std::size_t count = ar.ReadCount(kSmallestRecordBytes);
    for (std::size_t i = 0; i < count; ++i) {
        std::unique_ptr<CObject> read(ar.ReadOwnedObject(&CLtr::classRecord));
        ar.SetObjectSchema(schema);
        // The cast gives null both for an absent object and for one of another class, so either is
        // refused before ownership passes to m_records.
        auto* record = dynamic_cast<CLtr*>(read.get());
        if (!record)
            Damaged(CArchiveException::badIndex, "older lettering: a character record is missing");
        read.release();
        m_records.emplace_back(record);
        // Letters that first appear inside a record belong to the letter arrays that follow.
        for (auto& letter : record->m_readLetters)
            m_readWrappers.push_back(std::move(letter));
        record->m_readLetters.clear();
    }
}

void COldLettering::ReadLetters(CArchive& ar, std::uint32_t schema, std::vector<std::unique_ptr<COldLetter>>& letters)
{
    letters.clear();
    const std::size_t count = ar.ReadCount(2);
    for (std::size_t i = 0; i < count; ++i) {
        std::unique_ptr<CObject> keeper;
        CObject* read = ar.ReadReferencedObject(&CLetter::classRecord, keeper);
        ar.SetObjectSchema(schema);
        // The keeper is filled when the letter record appears here for the first time. Otherwise
        // the archive gave a reference to an object read earlier, which is accepted only if it is
        // already among the collected wrappers, for example one that came in with a character
        // record.
        if (keeper) {
            m_readWrappers.push_back(std::move(keeper));
        } else if (std::none_of(m_readWrappers.begin(), m_readWrappers.end(),
                       [read](const auto& wrapper) { return wrapper.get() == read; })) {
            Damaged(CArchiveException::badIndex, "older lettering: a letter is not the lettering's");
        }
        auto* wrapper = dynamic_cast<CLetter*>(read);
        // Taking the letter empties its wrapper, so a second listing of the same wrapper, in this
        // array or the other, finds no letter and is refused.
        std::unique_ptr<COldLetter> letter = wrapper ? wrapper->TakeOldLetter() : nullptr;
        if (!letter)
            Damaged(CArchiveException::badIndex, "older lettering: a letter is missing or listed twice");
        letters.push_back(std::move(letter));
    }
}

void COldLettering::ReadPlacement(CArchive& ar, std::uint32_t schema)
{
    ar >> m_text;
    for (double* value :
        {&m_storedB, &m_storedA, &m_height, &m_horizontalScale, &m_verticalScale, &m_start.x, &m_start.y, &m_rotation})
        ar >> *value;
    // Layout 1 stores no envelope box; zeroes replace whatever the object held before.
    if (schema >= 2) {
        for (std::int32_t& side : m_envelopeBox)
            ar >> side;
    } else {
        std::fill(std::begin(m_envelopeBox), std::end(m_envelopeBox), 0);
    }
    // Layout 3 alone carries these two words. Reading them for another layout would shift every
    // field after them.
    if (schema == 3)
        ar >> m_outlineValues[0] >> m_outlineValues[1];
    std::unique_ptr<CObject> envelope(ar.ReadOwnedObject(&CTransGuide::classRecord));
    ar.SetObjectSchema(schema);
    m_envelope.reset(dynamic_cast<CTransGuide*>(envelope.release()));
    if (schema >= 5)
        ar >> m_arcCentre.x >> m_arcCentre.y;
    if (schema == 6) {
        const auto trueType = ar.ReadValue<std::uint32_t>();
        // The interpreter's record is of its own making and cannot be stepped over.
        if (trueType != 0)
            Damaged(CArchiveException::badSchema, "older lettering: TrueType letters of this layout are not read");
    }
}

void COldLettering::ForgetUnlistedLetters()
{
    const auto listed = [](const std::vector<std::unique_ptr<COldLetter>>& letters, const COldLetter* letter) {
        return std::any_of(letters.begin(), letters.end(), [letter](const auto& held) { return held.get() == letter; });
    };
    // Two passes: first, pointers to letters that are not in the matching array are cleared; then
    // an empty pointer is filled from the letters whose record it is. The second pass relies on
    // the first, because only a null pointer is filled and a valid link is left alone. Where
    // several letters show one record, the first in the array wins.
    for (const auto& record : m_records) {
        if (!listed(m_letters, record->m_pPlaced))
            record->m_pPlaced = nullptr;
        if (!listed(m_unbentLetters, record->m_pUnbent))
            record->m_pUnbent = nullptr;
    }
    // A record that names no letter itself is named by the letters that show it.
    const auto owned = [this](const CLtr* record) {
        return std::any_of(
            m_records.begin(), m_records.end(), [record](const auto& held) { return held.get() == record; });
    };
    for (const auto& letter : m_letters)
        if (CLtr* record = letter->GetRecord(); record && owned(record) && !record->m_pPlaced)
            record->m_pPlaced = letter.get();
    for (const auto& letter : m_unbentLetters)
        if (CLtr* record = letter->GetRecord(); record && owned(record) && !record->m_pUnbent)
            record->m_pUnbent = letter.get();
}

void COldLettering::LinkOldestRecords()
{
    // In layout 1 the position is the link: record k belongs to letter k of both arrays, and links
    // found earlier are overwritten. Extra letters without a record are accepted, extra records
    // are not.
    for (std::size_t k = 0; k < m_records.size(); ++k) {
        if (k >= m_letters.size() || k >= m_unbentLetters.size())
            Damaged(CArchiveException::badIndex, "older lettering: more character records than letters");
        m_records[k]->m_pPlaced = m_letters[k].get();
        m_records[k]->m_pUnbent = m_unbentLetters[k].get();
        m_letters[k]->SetRecord(m_records[k].get());
        m_unbentLetters[k]->SetRecord(m_records[k].get());
    }
}

void COldLettering::FinishReading(std::uint32_t schema)
{
    std::string& alphabet = m_letterParam.m_strText;
    if (alphabet.size() < kAlphabetNameLength && !m_letterParam.m_bAlphabetKind1)
        alphabet.resize(kAlphabetNameLength, ' ');

    const int baseline = m_letterParam.m_nBaselineKind;
    // Layouts before 5 store no arc centre, so it is derived from the start point, which lies on
    // the arc. With start (100, 0), radius 50, vertical scale 2 and an angle of a quarter turn,
    // the radius becomes 25 and the centre (100, -25).
    if (schema < 5 && baseline == kArcBaseline) {
        const double angle = m_letterParam.m_dBaselineAngle;
        const double radius = m_letterParam.m_dBaselineRadius / m_verticalScale;
        m_arcCentre = CPoint2D(m_start.x - radius * std::cos(angle), m_start.y - radius * std::sin(angle));
    } else if (schema < 5 && baseline == kArcAroundStart) {
        m_arcCentre = m_start;
    }

    // Without stored records one is made for each UTF-16 unit of the text, with a width of 80
    // percent giving the factor 0.8. Linking has already run by now, so these records name no
    // letters.
    if (m_records.empty() && !m_letters.empty() && !m_text.empty()) {
        for (char16_t character : Utf8ToUtf16Replacing(m_text)) {
            auto record = std::make_unique<CLtr>(character);
            record->m_height = m_letterParam.m_dHeight;
            record->m_widthFactor = m_letterParam.m_dWidthPercent / 100.0;
            m_records.push_back(std::move(record));
        }
    }
}

} // namespace corvantia
