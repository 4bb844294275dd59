/*
 * Stores and reads letterings and their letters, in the current layout and in the older ones, and
 * registers their classes and object kinds. A lettering record below schema 7 goes to the
 * older-layout code; any other moves base object, parameters, baseline, placement and letters
 * through one fixed sequence for both directions, followed by parts that depend on the archive's
 * layout revision. The letters are nested objects that carry their own outlines. Once everything
 * is read, the lettering bends its letters if its baseline asks for it and generates stitches,
 * which need the letters in place. Keyed archives wrap the same record as binary bytes.
 */
#include "archive/XArchive.h"
#include "lettering/decorative/DecorativeWalk.h"
#include "lettering/letters/LetterSave.h"
#include "lettering/letters/TrueTypeLetters.h"
#include "lettering/object/FontLetters.h"
#include "lettering/object/Letter.h"
#include "lettering/object/Lettering.h"
#include "lettering/object/LetteringProperties.h"
#include "lettering/object/OldLetter.h"
#include "lettering/vector/VectorLettering.h"
#include "objects/core/KindRegistry.h"
#include "objects/core/ObjectTypes.h"
#include "platform/serial/Archive.h"
#include "platform/serial/File.h"
#include "platform/serial/RuntimeClass.h"
#include "styles/EmbeddedRecord.h"

namespace corvantia {

namespace {

/// The smallest stored letter: its code, an empty alphabet name, the alphabet's numbers and its fixed values.
constexpr std::size_t kSmallestLetterBytes = 16;
// Both element names are part of the stored form: with another name, records already kept would no
// longer be found.
constexpr const char* kRecordElement = "Record";
constexpr const char* kRecordRevisionElement = "RecordLayout";
/// The letter layouts of older letterings.
constexpr std::uint32_t kOlderLetterSchemas[] = {1, 2};
/// The layouts written for the seven older versions: the four oldest keep letterings in the older layout, whose
/// letters are letter records of layout 2 that hold nothing but the older letter.
constexpr std::uint16_t kLetteringDownRevSchemas[] = {4, 4, 6, 6, 13, 13, 13};
// Read side by side with the table above: the same index means the same older version. Index 2
// writes a lettering of layout 6 with letters of layout 2, index 4 a lettering of 13 with letters
// of 14.
constexpr std::uint16_t kLetterDownRevSchemas[] = {2, 2, 2, 2, 14, 14, 14};
// The last entry must be the current schema, so raising either CurrentSchema stops the build until
// its table is brought along.
static_assert(kLetteringDownRevSchemas[6] == CLettering::CurrentSchema);
static_assert(kLetterDownRevSchemas[6] == CLetter::CurrentSchema);

// One call serves both directions, so a field sequence written once cannot differ between storing
// and loading. The width in the file is that of T.
template <class T> void Exchange(CArchive& ar, T& value)
{
    if (ar.IsStoring())
        ar << value;
    else
        ar >> value;
}

void ExchangeMatrix(CArchive& ar, CAffineTransformation& matrix)
{
    // Filled from the matrix even when loading, which gives the array defined values before the
    // archive overwrites them; the matrix itself changes only after all six have been read.
    double values[6];
    matrix.GetMatrixValues(values);
    for (double& value : values)
        Exchange(ar, value);
    if (ar.IsLoading())
        matrix.SetMatrixValues(values[0], values[1], values[2], values[3], values[4], values[5]);
}

// The order left, right, top, bottom is the stored format; swapping two lines would silently
// exchange sides in existing records.
void ExchangeRect(CArchive& ar, CRect2D& rect)
{
    Exchange(ar, rect.left);
    Exchange(ar, rect.right);
    Exchange(ar, rect.top);
    Exchange(ar, rect.bottom);
}

/// The base object's part of a stored object, with its own schema word.
void SerializeOutlinesBase(CArchive& ar, COutlines& object, std::uint32_t schema)
{
    // The 0 is only a placeholder when loading, replaced by the word read next. The archive holds
    // one object schema at a time, so the base's is set for its part and the caller's put back
    // afterwards.
    std::uint32_t baseSchema = ar.IsStoring() ? ar.StoreSchemaOf(COutlines::classRecord) : 0;
    Exchange(ar, baseSchema);
    ar.SetObjectSchema(baseSchema);
    // The qualified name bypasses virtual dispatch; a plain call would enter the derived Serialize
    // again and recurse without end.
    object.COutlines::Serialize(ar);
    ar.SetObjectSchema(schema);
}

// Checks loading only; storing passes whatever the archive's schema is. It must run before the
// first field is read, as the fields after it assume the current layout.
void RequireSchema(const CArchive& ar, std::uint32_t schema, const char* what)
{
    if (ar.IsLoading() && ar.GetObjectSchema() != schema)
        throw CArchiveException(CArchiveException::badSchema, std::string(what) + ": unknown stored layout");
}

/// A keyed archive keeps the object as its class-archive record, in one binary element, beside the layout
/// revision the record was written in. Records kept before the revision was written have the layout that came
/// before letterings held their hand-edited stitches.
template <class Object> bool SerializeAsRecord(CXArchive& ar, Object& object)
{
    std::vector<std::uint8_t> bytes;
    if (ar.IsStoring()) {
        CMemFile file;
        {
            // The archive is flushed and destroyed in this inner scope before the file gives up
            // its bytes, so nothing is left in the archive's buffer when they are taken.
            CArchive store(&file, CArchive::store);
            store.SetObjectSchema(Object::CurrentSchema);
            object.Serialize(store);
            store.Flush();
        }
        bytes = file.Detach();
        int revision = CArchive::kCurrentLayoutRevision;
        ar.Value(kRecordRevisionElement, revision);
        return ar.ValueBin(kRecordElement, bytes);
    }
    // Stands for the layout of records that have no revision element, so it must stay at this old
    // value and not follow the current revision.
    int revision = CArchive::kRunPatternMeasuresRevision;
    ar.Value(kRecordRevisionElement, revision);
    // Without a record the object is left as it was and the caller gets false; a record with a
    // revision out of range throws instead.
    if (!ar.ValueBin(kRecordElement, bytes))
        return false;
    if (revision < CArchive::kFirstLayoutRevision || revision > CArchive::kCurrentLayoutRevision)
        throw CArchiveException(CArchiveException::badSchema, "lettering: unknown record layout");
    CMemFile file(bytes);
    CArchive load(&file, CArchive::load);
    // Has to be set before Serialize, because the lettering asks the archive for the revision to
    // decide which parts at the end of the record exist.
    load.SetLayoutRevision(revision);
    load.SetObjectSchema(Object::CurrentSchema);
    object.Serialize(load);
    return true;
}

std::unique_ptr<COutlines> MakeLettering(const CPrjDefaults* defaults)
{
    return std::make_unique<CLettering>(defaults);
}

std::unique_ptr<COutlines> MakeVectorLettering(const CPrjDefaults* defaults)
{
    return std::make_unique<CVectorLettering>(nullptr, defaults);
}

// A letter takes nothing from the defaults; the parameter is there so that the function fits the
// same registration as the two above.
std::unique_ptr<COutlines> MakeLetter(const CPrjDefaults*)
{
    return std::make_unique<CLetter>();
}

} // namespace

const CRuntimeClass CLetter::classRecord{"CLetter", VersionableSchema | CurrentSchema, &CreateInstance<CLetter>,
    &COutlines::classRecord, kLetterDownRevSchemas};

const CRuntimeClass* CLetter::GetRuntimeClass() const
{
    return &classRecord;
}

void CLetter::Serialize(CArchive& ar)
{
    // The older layouts hold nothing but the letter of an older lettering.
    const std::uint32_t schema = ar.IsStoring() ? ar.StoreSchemaOf(classRecord) : ar.GetObjectSchema();
    // Layouts 1 and 2 leave here; beyond this branch a loaded letter must have schema 14, so 3 to
    // 13 throw.
    if (schema == kOlderLetterSchemas[0] || schema == kOlderLetterSchemas[1]) {
        if (ar.IsStoring()) {
            if (!m_oldLetter)
                throw CArchiveException(CArchiveException::badIndex, "letter: no older letter to store");
            m_oldLetter->SerializeRecord(ar, schema);
            return;
        }
        // Read into a local first: if the record throws halfway, the letter keeps the older letter
        // it had.
        auto letter = std::make_unique<COldLetter>();
        letter->SerializeRecord(ar, schema);
        m_oldLetter = std::move(letter);
        return;
    }
    RequireSchema(ar, CurrentSchema, "letter");
    // Passing through a 16-bit local fixes the stored width at two bytes, whatever type the member
    // has.
    std::uint16_t code = m_code;
    Exchange(ar, code);
    m_code = code;
    m_alphabet.Serialize(ar);
    ExchangeMatrix(ar, m_placement);
    ExchangeRect(ar, m_letterBox);
    Exchange(ar, m_scaleX);
    Exchange(ar, m_scaleY);
    Exchange(ar, m_rotation);
    Exchange(ar, m_bSelected);
    Exchange(ar, m_nColorStep);
    Exchange(ar, m_bTrimBefore);
    // A bent letter keeps its straight objects: its lettering bends them again when it is read.
    if (ar.IsStoring()) {
        const auto& objects = GetStraightObjects();
        ar.WriteCount(objects.size());
        for (const auto& object : objects)
            ar.WriteObject(object.get());
        return;
    }
    // The bend is dropped before the objects are replaced, so that no bent state made from the
    // former outlines outlives them.
    DropBend();
    m_objects.clear();
    const std::size_t count = ar.ReadCount();
    for (std::size_t i = 0; i < count; ++i) {
        std::unique_ptr<CObject> read(ar.ReadOwnedObject(&COutlines::classRecord));
        // The letter continues under its own schema, whatever reading the nested object left in
        // the archive.
        ar.SetObjectSchema(CurrentSchema);
        // Ownership passes to the list only when the object is an outline. A null or an object of
        // another class is skipped, so a count of 3 with one null gives two objects.
        if (auto* object = dynamic_cast<COutlines*>(read.get())) {
            read.release();
            m_objects.emplace_back(object);
        }
    }
}

bool CLetter::Serialize(CXArchive& ar)
{
    return SerializeAsRecord(ar, *this);
}

const CRuntimeClass CLettering::classRecord{"CLettering", VersionableSchema | CurrentSchema,
    &CreateInstance<CLettering>, &COutlines::classRecord, kLetteringDownRevSchemas};

const CRuntimeClass* CLettering::GetRuntimeClass() const
{
    return &classRecord;
}

void CLettering::Serialize(CArchive& ar)
{
    // With the limit at 7, schema 6 is read as an older lettering, 13 goes on below, and 7 to 12
    // are refused by RequireSchema.
    if (ar.IsLoading() && ar.GetObjectSchema() < kFirstCurrentLayoutSchema) {
        ReadOlderLettering(ar, ar.GetObjectSchema());
        return;
    }
    // The schema comes from the down-revision table: the four oldest targets give 4 or 6 and end
    // here, the other three give 13 and use the current layout.
    if (ar.IsStoring() && ar.StoreSchemaOf(classRecord) < kFirstCurrentLayoutSchema) {
        WriteOlderLettering(ar, ar.StoreSchemaOf(classRecord));
        return;
    }
    RequireSchema(ar, CurrentSchema, "lettering");
    SerializeOutlinesBase(ar, *this, CurrentSchema);
    SerializeEmbedded(ar, m_params, CLetteringParams::CurrentSchema);
    m_baseline.Serialize(ar);
    ExchangeMatrix(ar, m_placement);
    SerializeLetters(ar);
    // Records of the same schema written before group names were kept end with their letters.
    ar.SetObjectSchema(CurrentSchema);
    // From here on a part missing from an older record is reset, not skipped, so that loading into
    // a lettering already in use does not leave its former group names or envelope behind.
    if (ar.GetLayoutRevision() >= CArchive::kLetteringGroupNamesRevision)
        SerializeEmbedded(ar, m_groupNames, CGroupNamesParams::CurrentSchema);
    else if (ar.IsLoading())
        m_groupNames = CGroupNamesParams();
    if (ar.GetLayoutRevision() >= CArchive::kLetteringEnvelopeRevision)
        SerializeEnvelope(ar);
    else if (ar.IsLoading())
        m_baseline.Distortion().Clear();
    // Decided once and used twice: it tells whether the record ends with the stitches, and below
    // whether those stitches must survive the sewing of the letters.
    const bool editedStitches
        = HasArchiveContext() != 0 && ar.GetLayoutRevision() >= CArchive::kLetteringEditedStitchesRevision;
    if (editedStitches)
        SerializeStitches(ar, CurrentSchema);
    if (ar.IsLoading()) {
        m_stitchParam.m_nObjectType = ObjectTypeCode::kLettering;
        // The letters arrive with their stored placements, so no waiting layout is carried over
        // from before the load.
        m_layoutPending = false;
        MarkControls();
        // The letters were kept straight: the envelope bends them as it did when they were stored.
        if (m_baseline.GetKind() == BaselineKind::Distortion) {
            // Bending comes first because the connections are made between the letters as they
            // then stand, and the stitches are generated last from the result.
            BendLetters();
            ConnectLetters();
        }
        if (editedStitches)
            SewLettersKeepingEditedStitches();
        else
            GenerateStitches(0);
    }
}

void CLettering::SewLettersKeepingEditedStitches()
{
    // GenerateStitches would replace the lettering's own three arrays, so they are moved aside and
    // put back afterwards. What remains of the run is what it gives the letters; its result for
    // the lettering is discarded.
    StitchArray stitches = std::move(m_stitches);
    StitchArray tieIn = std::move(m_tieInStitches);
    StitchArray tieOff = std::move(m_tieOffStitches);
    GenerateStitches(0);
    m_stitches = std::move(stitches);
    m_tieInStitches = std::move(tieIn);
    m_tieOffStitches = std::move(tieOff);
}

void CLettering::SerializeEnvelope(CArchive& ar)
{
    CLetteringDistortionBaseLine& envelope = m_baseline.Distortion();
    if (ar.IsStoring()) {
        // A null object marks an envelope that has not been made, which keeps the record's
        // sequence the same in both cases; loading turns it back into a cleared envelope.
        ar.WriteObject(envelope.IsSet() ? &envelope : nullptr);
        return;
    }
    std::unique_ptr<CLetteringDistortionBaseLine> read(ar.ReadOwnedObjectOf<CLetteringDistortionBaseLine>());
    ar.SetObjectSchema(CurrentSchema);
    // The values are copied into the baseline's own envelope object, and the one read from the
    // archive is freed on return.
    if (read)
        envelope = *read;
    else
        envelope.Clear();
}

void CLettering::SerializeLetters(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar.WriteCount(m_letterList.size());
        for (const auto& letter : m_letterList)
            ar.WriteObject(letter.get());
        return;
    }
    m_letterList.clear();
    const std::size_t count = ar.ReadCount(kSmallestLetterBytes);
    for (std::size_t i = 0; i < count; ++i) {
        std::unique_ptr<CLetter> letter(ar.ReadOwnedObjectOf<CLetter>());
        ar.SetObjectSchema(CurrentSchema);
        // Stricter than the outlines inside a letter, which may be skipped: letters stand for the
        // characters of the text, so a gap would change it. Letters read before the failure stay
        // in the list.
        if (!letter)
            throw CArchiveException(CArchiveException::badIndex, "lettering: a letter is missing");
        // The link back to the lettering is not part of the letter's record and has to be set here
        // for each letter read.
        letter->SetLettering(this);
        m_letterList.push_back(std::move(letter));
    }
}

bool CLettering::Serialize(CXArchive& ar)
{
    return SerializeAsRecord(ar, *this);
}

// Has to run before records are read or kinds are made by name, since both depend on these
// entries. Runtime classes serve the class archive; the kind names map to the factory functions
// above.
void RegisterLetteringClasses()
{
    RegisterLetterClasses();
    RegisterLetteringTexts();
    RegisterRuntimeClass(CLettering::classRecord);
    RegisterRuntimeClass(CLetter::classRecord);
    RegisterRuntimeClass(CLetteringDistortionBaseLine::classRecord);
    RegisterRuntimeClass(CLtr::classRecord);
    RegisterRuntimeClass(COldLetter::classRecord);
    RegisterObjectKind("Lettering", &MakeLettering);
    RegisterObjectKind("Letter", &MakeLetter);
    RegisterRuntimeClass(CVectorLettering::classRecord);
    RegisterDecorativeWalkClass();
    RegisterObjectKind("VectorLettering", &MakeVectorLettering);
    RegisterLetteringPropertyExchange();
    // TrueType letters come from the object interpreter unless another maker is in place.
    if (!HasTrueTypeLetterMaker())
        SetTrueTypeLetterMaker(&MakeFontLetter);
}

} // namespace corvantia
