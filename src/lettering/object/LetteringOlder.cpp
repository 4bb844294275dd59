#include "archive/XArchive.h"
#include "lettering/object/Letter.h"
#include "lettering/object/Lettering.h"
#include "lettering/object/OldLettering.h"
#include "objects/core/ObjectTypes.h"
#include "platform/serial/Archive.h"
#include "platform/serial/TextCodec.h"

#include <algorithm>

namespace corvantia {

namespace {

constexpr char16_t kCarriageReturn = u'\r';

/// Takes the letter out of the list it is held in; null when the list does not hold it.
std::unique_ptr<COldLetter> TakeFrom(std::vector<std::unique_ptr<COldLetter>>& letters, const COldLetter* letter)
{
    const auto found = std::find_if(
        letters.begin(), letters.end(), [letter](const auto& held) { return letter && held.get() == letter; });
    if (found == letters.end())
        return nullptr;
    std::unique_ptr<COldLetter> taken = std::move(*found);
    letters.erase(found);
    return taken;
}

} // namespace

void CLettering::ReadOlderLettering(CArchive& ar, std::uint32_t schema)
{
    std::uint32_t baseSchema = 0;
    ar >> baseSchema;
    ar.SetObjectSchema(baseSchema);
    COutlines::Serialize(ar);
    COldLettering older;
    older.ReadRecord(ar, schema);
    TakeOlderLettering(older);
    ar.SetObjectSchema(schema);
}

void CLettering::TakeOlderLettering(COldLettering& older)
{
    ConvertLetterParam(older.m_letterParam, m_params);
    m_stitchParam.CopyParams(older.m_stitchParam);
    m_stitchParam.m_nObjectType = ObjectTypeCode::kLettering;

    // Letters that no character record names keep their stitch order for the characters that need outlines.
    std::vector<COldLetter*> unnamed;
    for (const auto& letter : older.m_letters)
        if (std::none_of(older.m_records.begin(), older.m_records.end(),
                [&letter](const auto& record) { return record->m_pPlaced == letter.get(); }))
            unnamed.push_back(letter.get());
    auto nextUnnamed = unnamed.begin();

    m_letterList.clear();
    const std::u16string text = Utf8ToUtf16Replacing(older.m_text);
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == kCarriageReturn)
            continue;
        auto letter = std::make_unique<CLetter>();
        letter->SetLettering(this);
        letter->SetCode(text[i]);
        letter->SetAlphabet(m_params.LetterParams.Alphabet);
        const CLtr* record = i < older.m_records.size() ? older.m_records[i].get() : nullptr;
        COldLetter* placed = record ? record->m_pPlaced : nullptr;
        const bool outlined = !letter->IsControl() && text[i] != LetterControl::Space;
        if (!placed && outlined && nextUnnamed != unnamed.end())
            placed = *nextUnnamed++;
        if (std::unique_ptr<COldLetter> shown = TakeFrom(older.m_letters, placed))
            letter->AdoptPlacedObjects(std::move(shown->Objects()));
        if (std::unique_ptr<COldLetter> unbent
            = TakeFrom(older.m_unbentLetters, record ? record->m_pUnbent : nullptr)) {
            // The character records go with the older lettering.
            unbent->SetRecord(nullptr);
            letter->SetOldLetter(std::move(unbent));
        }
        m_letterList.push_back(std::move(letter));
    }
    m_layoutPending = false;
    MarkControls();
    GenerateStitches(0);
}

} // namespace corvantia
