/*
 * Keeps stitch patterns as lists of owned outlines with an identity, and reads and writes them in
 * several archive layouts. The base class handles the outlines, name, file and categories; pattern
 * fills add density, size and users, and special stitches add variants for each size in use.
 * Content is read late: many getters call `LoadPattern` when the pattern is not loaded yet. A
 * pattern built in memory instead gets a new identity and is marked as read by its naming method.
 * Raw pointers to outlines or their points last only until the outlines are deleted or replaced.
 */
#include "document/patterns/Custom.h"

#include "document/PatternUse.h"
#include "document/patterns/CustomFactory.h"
#include "objects/core/ObjectTypes.h"
#include "objects/core/Outlines.h"
#include "objects/core/SewingSequence.h"
#include "objects/fills/FillOutline.h"
#include "objects/runs/ObjectConversion.h"
#include "platform/files/RenameWithoutReplacing.h"
#include "platform/graphics/Picture.h"
#include "platform/serial/Archive.h"
#include "platform/serial/RuntimeClass.h"
#include "platform/time/Clock.h"
#include "styles/TieParams.h"

#include <algorithm>
#include <chrono>
#include <ctime>

namespace corvantia {

namespace {

/// Schemas of the base data and of the two kinds for the seven older program versions, oldest first.
constexpr int kBaseDownRev[] = {1, 1, 1, 1, 1, 1, 2};
// The five oldest versions get schema 1, which ends after density, height and width. The last two
// get schema 5, which lacks only the tie kind and `m_bR1`.
constexpr std::uint16_t kPatternFillDownRev[] = {1, 1, 1, 1, 1, 5, 5};
constexpr std::uint16_t kSpecialStitchDownRev[] = {2, 2, 2, 2, 2, 2, 2};
constexpr int kOldestBaseSchema = 1;
constexpr int kOldestSpecialStitchSchema = 1;
constexpr char kPatternExtension[] = ".ziv";
/// Conversion of an old pattern fill's objects into fill outlines: one outline per part, closed as fills.
constexpr int kConvertCloseMode = 2;
constexpr int kConvertSplit = 1;
/// Split kinds of the converted outlines: a tiled outline, and the group that holds several of them.
constexpr int kTiledSplit = 1;
constexpr int kSplitGroup = 3;

CObject* CreatePatternFill()
{
    return new CPatternFill();
}
CObject* CreateSpecialStitch()
{
    return new CSpecialStitch();
}

/// The objects go as the archive's version knows them: one of a kind that version cannot hold is left out, as
/// the designs leave it out.
void StoreOutlineList(CArchive& ar, const CustomOutlineList& outlines)
{
    // The objects are filtered before anything is written, because the count goes first and must
    // match the number of objects that follow.
    std::vector<const COutlines*> kept;
    for (const auto& outline : outlines)
        if (ar.StoreSchemaOf(*outline->GetRuntimeClass()) != UnsavableSchema)
            kept.push_back(outline.get());
    ar.WriteCount(kept.size());
    for (const COutlines* outline : kept)
        ar.WriteObject(outline);
}

void LoadOutlineList(CArchive& ar, CustomOutlineList& outlines)
{
    // The list is built aside and moved in at the end, so a read that throws leaves the previous
    // outlines in place.
    CustomOutlineList loaded;
    const std::size_t count = ar.ReadCount(2);
    for (std::size_t i = 0; i < count; ++i)
        if (CObject* object = ar.ReadOwnedObject(&COutlines::classRecord))
            loaded.emplace_back(static_cast<COutlines*>(object));
    outlines = std::move(loaded);
}

void StoreStrings(CArchive& ar, const std::vector<std::string>& strings)
{
    ar.WriteCount(strings.size());
    for (const auto& text : strings)
        ar << text;
}

void LoadStrings(CArchive& ar, std::vector<std::string>& strings)
{
    // A stored string takes at least its length byte.
    const std::size_t count = ar.ReadCount(1);
    std::vector<std::string> loaded(count);
    for (auto& text : loaded)
        ar >> text;
    strings = std::move(loaded);
}

std::int32_t AsInt(bool flag)
{
    return flag ? 1 : 0;
}

void DeepCopy(const CustomOutlineList& source, CustomOutlineList& copies)
{
    CopyObjectList(copies, source, true);
}

} // namespace

// Without a schema or a create function, the base itself is never made from an archive; only the
// two derived kinds are.
const CRuntimeClass CCustom::classRecord{"CCustom", NoSchema, nullptr, &CObject::classRecord, {}};
const CRuntimeClass CPatternFill::classRecord{"CPatternFill", VersionableSchema | CPatternFill::CurrentSchema,
    &CreatePatternFill, &CCustom::classRecord, kPatternFillDownRev};
const CRuntimeClass CSpecialStitch::classRecord{"CSpecialStitch", VersionableSchema | CSpecialStitch::CurrentSchema,
    &CreateSpecialStitch, &CCustom::classRecord, kSpecialStitchDownRev};

void RegisterCustomClasses()
{
    RegisterRuntimeClass(CPatternFill::classRecord);
    RegisterRuntimeClass(CSpecialStitch::classRecord);
}

// Joins the name with the current local time, so that two patterns of one name made at different
// moments have different identities.
std::unique_ptr<CCustomID> MakeCustomId(const std::string& name)
{
    auto id = std::make_unique<CCustomID>();
    id->m_strName = name;
    const auto now = CurrentClock().Now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    // The milliseconds come from the same clock reading as the seconds, so the two cannot fall on
    // different sides of a second.
    const auto milliseconds
        = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm local{};
    localtime_r(&seconds, &local);
    // The order is year, month, weekday, day, hour, minute, second, millisecond. `std::tm` counts
    // years from 1900 and months from 0, hence the two additions.
    SetCustomIdTime(*id,
        {static_cast<std::uint16_t>(local.tm_year + 1900), static_cast<std::uint16_t>(local.tm_mon + 1),
            static_cast<std::uint16_t>(local.tm_wday), static_cast<std::uint16_t>(local.tm_mday),
            static_cast<std::uint16_t>(local.tm_hour), static_cast<std::uint16_t>(local.tm_min),
            static_cast<std::uint16_t>(local.tm_sec), static_cast<std::uint16_t>(milliseconds)});
    return id;
}

void SetCustomIdTime(CCustomID& id, const CustomIdTime& time)
{
    // The identity keeps the eight 16-bit time fields in pairs, the first of each pair in the low half.
    for (int i = 0; i < 4; ++i)
        id.m_nValues[i] = static_cast<int>(time.fields[2 * i] | (std::uint32_t{time.fields[2 * i + 1]} << 16));
}

CCustom::CCustom() = default;

CCustom::CCustom(std::filesystem::path path, std::string name) : m_strName(std::move(name)), m_strPath(std::move(path))
{
}

CCustom::~CCustom() = default;

void CCustom::KeepThumbnail(const Picture& picture)
{
    m_pThumbnail = std::make_unique<Picture>(picture);
}

const CRuntimeClass* CCustom::GetRuntimeClass() const
{
    return &classRecord;
}

// The base data carries its own layout number, separate from the schema of the derived class, so
// both can change independently.
void CCustom::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        const int index = ar.GetDownRevIndex();
        // A negative index means the current layout. An index past the table takes its last entry:
        // 9 is cut to 6 and gives schema 2.
        const int schema = index < 0 ? BaseSchema : kBaseDownRev[std::min<int>(index, std::size(kBaseDownRev) - 1)];
        ar << static_cast<std::int32_t>(schema);
        StoreOutlineList(ar, m_outlines);
        ar.WriteObject(m_pID.get());
        return;
    }
    const auto schema = ar.ReadValue<std::int32_t>();
    if (schema < kOldestBaseSchema || schema > BaseSchema)
        throw CArchiveException(CArchiveException::badSchema, "pattern: unknown base layout");
    LoadOutlineList(ar, m_outlines);
    m_pID.reset(ar.ReadOwnedObjectOf<CCustomID>());
    // The name in the identity replaces the one given at construction; without an identity that
    // name stays.
    if (m_pID)
        m_strName = m_pID->m_strName;
}

bool CCustom::IsSingleFillOutline()
{
    if (!IsLoaded())
        LoadPattern();
    return m_outlines.size() == 1 && m_outlines.front()->ObjectType() == ObjectTypeCode::kComplexFillOutline;
}

// Appends pointers that the pattern still owns; they dangle once `DeleteOutlines` runs.
void CCustom::GetOutlines(std::vector<COutlines*>& pointers)
{
    if (!IsLoaded())
        LoadPattern();
    for (const auto& outline : m_outlines)
        pointers.push_back(outline.get());
}

// Copies the outlines just as they are stored, whereas `CopyPatternObjects` goes through
// `CopyOutlines`, where a special stitch trims its ends.
void CCustom::GetOutlineCopies(CustomOutlineList& copies)
{
    if (!IsLoaded())
        LoadPattern();
    DeepCopy(m_outlines, copies);
}

void CCustom::CopyPatternObjects(CustomOutlineList& copies)
{
    if (!IsLoaded())
        LoadPattern();
    CopyOutlines(copies);
}

void CCustom::DeleteOutlines()
{
    m_outlines.clear();
    // An emptied pattern must not go on counting as read.
    m_bContentRead = false;
}

void CCustom::SetTypeAndAnchor(int type, int x, int y)
{
    m_nType = type;
    m_ptAnchor[0] = x;
    m_ptAnchor[1] = y;
}

// Changes only the identity, not `m_strName` or the file; a pattern without an identity is left as
// it is.
void CCustom::SetIDName(const std::string& name)
{
    if (m_pID)
        m_pID->m_strName = name;
}

// Name and path change only after the file was renamed, so a failure leaves the pattern pointing
// at its old file. The name in the identity is not touched; `SetIDName` does that.
bool CCustom::RenameFile(const std::string& newName)
{
    if (newName == m_strName)
        return true;
    const std::filesystem::path folder = m_strPath.parent_path();
    if (folder.empty())
        return false;
    // The file keeps its own extension, whatever its case.
    const std::string extension = m_strPath.has_extension() ? m_strPath.extension().string() : kPatternExtension;
    const std::filesystem::path target = folder / (CustomFileStem(newName) + extension);
    // A true result is an error, such as a target that already exists.
    if (RenameWithoutReplacing(m_strPath, target))
        return false;
    m_strName = newName;
    m_strPath = target;
    return true;
}

void CCustom::GetCategories(std::vector<std::string>& out) const
{
    out.insert(out.end(), m_categories.begin(), m_categories.end());
}

void CCustom::RemoveCategory(const std::string& name)
{
    if (auto it = std::find(m_categories.begin(), m_categories.end(), name); it != m_categories.end())
        m_categories.erase(it);
}

bool CCustom::HasCategory(const std::string& name) const
{
    return std::find(m_categories.begin(), m_categories.end(), name) != m_categories.end();
}

// Looks only at the outlines in memory and loads nothing, so a pattern that has not been read
// answers false.
bool CCustom::HasSplitOutlines() const
{
    return std::any_of(m_outlines.begin(), m_outlines.end(),
        [](const auto& outline) { return outline->ObjectType() == ObjectTypeCode::kComplexFillOutline; });
}

// The old outlines go before the copies are made, so `source` must not point at this pattern's own
// outlines.
void CCustom::TakeCopiesOf(const std::vector<const COutlines*>& source)
{
    DeleteOutlines();
    for (const COutlines* object : source)
        m_outlines.push_back(object->Clone());
    // Numbers run on across the outlines: if the first yields two parts and the second three, they
    // get 1, 2 and then 3, 4, 5.
    int place = 0;
    for (const auto& outline : m_outlines) {
        OutlineList parts;
        outline->CollectObjects(parts);
        for (COutlines* part : parts)
            part->m_nObjectId = ++place;
    }
}

void CCustom::RegenerateFreshOutlines()
{
    for (const auto& outline : m_outlines)
        if (outline->HasArchiveContext() == 0)
            outline->GenerateStitches(0);
}

void CCustom::RegenerateAll()
{
    for (const auto& outline : m_outlines)
        outline->GenerateStitches(0);
}

CPatternFill::~CPatternFill() = default;

const CRuntimeClass* CPatternFill::GetRuntimeClass() const
{
    return &classRecord;
}

// Storing and loading test the same schema steps in the same order, and a new field needs its step
// in both. Schema 5 holds the base data, density, height, width, two shape flags, type, anchor and
// then the categories. Fields that an older schema lacks keep the values they had before loading.
void CPatternFill::Serialize(CArchive& ar)
{
    const std::uint32_t schema = ar.IsStoring() ? ar.StoreSchemaOf(classRecord) : ar.GetObjectSchema();
    if (schema < 1 || schema > CurrentSchema)
        throw CArchiveException(ar.IsStoring() ? CArchiveException::badIndex : CArchiveException::badSchema,
            "pattern fill: unknown layout");
    CCustom::Serialize(ar);
    if (ar.IsStoring()) {
        ar << m_dDensity << m_dHeight << m_dWidth;
        if (schema >= 3)
            ar << AsInt(m_bOriginalShape) << AsInt(m_bVarnoShape);
        if (schema >= 4)
            ar << static_cast<std::int32_t>(m_nType);
        if (schema >= 5)
            ar << static_cast<std::int32_t>(m_ptAnchor[0]) << static_cast<std::int32_t>(m_ptAnchor[1]);
        if (schema >= 6)
            ar << static_cast<std::int32_t>(m_nTieKind) << AsInt(m_bR1);
        // The categories date from schema 3 but stand last, so fields of later schemas go in front
        // of them.
        if (schema >= 3)
            StoreStrings(ar, m_categories);
        return;
    }
    ar >> m_dDensity >> m_dHeight >> m_dWidth;
    if (schema >= 3) {
        m_bOriginalShape = ar.ReadValue<std::int32_t>() != 0;
        m_bVarnoShape = ar.ReadValue<std::int32_t>() != 0;
    }
    if (schema >= 4)
        m_nType = ar.ReadValue<std::int32_t>();
    if (schema >= 5) {
        m_ptAnchor[0] = ar.ReadValue<std::int32_t>();
        m_ptAnchor[1] = ar.ReadValue<std::int32_t>();
    }
    if (schema >= 6) {
        m_nTieKind = ar.ReadValue<std::int32_t>();
        m_bR1 = ar.ReadValue<std::int32_t>() != 0;
    }
    if (schema >= 3)
        LoadStrings(ar, m_categories);
    // Conversion replaces the outlines, so the boundaries, which point into them, are collected
    // afterwards.
    if (schema == 1)
        ConvertToFillOutlines();
    CollectBoundaries();
}

void CPatternFill::ConvertToFillOutlines()
{
    // The oldest pattern fills held plain objects: they become fill outlines, gathered in one group of splits
    // when there are several.
    CustomOutlineList converted;
    for (auto& outline : m_outlines)
        ConvertOutlineObject(
            *outline, nullptr, ConversionTarget::kFillOutline, converted, kConvertCloseMode, kConvertSplit);
    m_outlines.clear();
    if (converted.empty())
        return;
    const CPoint2D none;
    if (converted.size() == 1) {
        if (auto* fill = dynamic_cast<CCmplxFillOutline*>(converted.front().get()))
            fill->SetSplitType(kTiledSplit, none, none, nullptr);
        m_outlines = std::move(converted);
        return;
    }
    auto group = std::make_unique<CCmplxFillOutline>(kSplitGroup);
    for (auto& part : converted) {
        if (auto* fill = dynamic_cast<CCmplxFillOutline*>(part.get())) {
            // Ownership passes to the group only once the cast has succeeded. A part of another
            // type stays in `converted` and is destroyed with it.
            part.release();
            group->AddChildOutline(std::unique_ptr<CCmplxFillOutline>(fill));
        }
    }
    group->SetSplitType(kTiledSplit, none, none, nullptr);
    m_outlines.push_back(std::move(group));
}

// The boundaries are pointers to the outlines' own point lists, so this has to run again whenever
// `m_outlines` changes.
void CPatternFill::CollectBoundaries()
{
    m_boundaries.clear();
    for (const auto& outline : m_outlines)
        m_boundaries.push_back(&outline->MainPoints());
}

void CPatternFill::CopyOutlines(CustomOutlineList& copies)
{
    DeepCopy(m_outlines, copies);
}

void CPatternFill::DeleteOutlines()
{
    // Cleared first, so that no boundary is left pointing into a deleted outline.
    m_boundaries.clear();
    CCustom::DeleteOutlines();
}

double CPatternFill::GetWidth()
{
    if (!IsLoaded())
        LoadPattern();
    return m_dWidth;
}

double CPatternFill::GetHeight()
{
    if (!IsLoaded())
        LoadPattern();
    return m_dHeight;
}

// A pattern counts as used through a registered user or through an open document that refers to it
// under its type.
bool CPatternFill::IsInUse() const
{
    return !m_users.empty() || OpenDocumentUses(*this, m_nType);
}

// The same user may be listed several times; `RemoveUser` takes off one entry per call, so each
// adding needs its own removal.
void CPatternFill::AddUser(const CObject* user)
{
    if (!IsLoaded())
        LoadPattern();
    m_users.push_back(user);
}

void CPatternFill::RemoveUser(const CObject* user)
{
    if (!IsLoaded())
        LoadPattern();
    if (auto it = std::find(m_users.begin(), m_users.end(), user); it != m_users.end())
        m_users.erase(it);
}

void CPatternFill::SetNameAndDensity(const std::string& name, double density)
{
    m_pID = MakeCustomId(name);
    m_dDensity = density;
    // Marked as read, because the content is built in memory and a later getter must not load over
    // it.
    m_bContentRead = true;
    m_strName = name;
}

const CRuntimeClass* CSpecialStitch::GetRuntimeClass() const
{
    return &classRecord;
}

void CSpecialStitch::Serialize(CArchive& ar)
{
    const std::uint32_t schema = ar.IsStoring() ? ar.StoreSchemaOf(classRecord) : ar.GetObjectSchema();
    if (schema == CurrentSchema) {
        CCustom::Serialize(ar);
        return;
    }
    // Schema 1 can be read but is no longer written.
    if (schema != kOldestSpecialStitchSchema || ar.IsStoring())
        throw CArchiveException(ar.IsStoring() ? CArchiveException::badIndex : CArchiveException::badSchema,
            "special stitch: unknown layout");
    // The first layout had no base layout number, and its name was not taken from the identity.
    LoadOutlineList(ar, m_outlines);
    m_pID.reset(ar.ReadOwnedObjectOf<CCustomID>());
}

void CSpecialStitch::CopyOutlines(CustomOutlineList& copies)
{
    // Marks where this pattern's copies begin, so that objects already in the list are left alone.
    const std::size_t first = copies.size();
    DeepCopy(m_outlines, copies);
    if (copies.size() == first)
        return;
    // A copy starts without a lead-in and ends without a trailing connector, so it can be placed
    // next to other copies. With 2 objects already listed and 3 copied, the last a connector, the
    // list ends at 4.
    copies[first]->SetConnector(nullptr);
    if (copies.back()->ObjectType() == ObjectTypeCode::kConnector && copies.size() > first)
        copies.pop_back();
}

void CSpecialStitch::SetName(const std::string& name)
{
    // Only the base variant, at index 0, is kept or created; the sized ones are dropped.
    m_variants.resize(1);
    m_pID = MakeCustomId(name);
    m_strName = name;
    m_bContentRead = true;
}

void CSpecialStitch::SetOutlines(const std::vector<const COutlines*>& source)
{
    TakeCopiesOf(source);
    if (m_outlines.empty())
        return;
    // Only outlines without an archive context are generated here; the others keep the stitches
    // they came with.
    RegenerateFreshOutlines();
    // The pattern starts where its first stitching object starts: that object's lead-in goes.
    COutlines* first = m_outlines.back().get();
    // The first outline with edit flags is taken; if there is none, the last outline stays the
    // choice.
    for (const auto& outline : m_outlines)
        if (outline->GetEditFlags() != 0) {
            first = outline.get();
            break;
        }
    first->SetConnector(nullptr);
    // Measuring needs stitches, so generation is switched on for the rest of this method when it
    // was off, and all outlines are stitched again. The old state comes back at the end.
    const bool generationWasOn = IsStitchGenerationEnabled();
    if (!generationWasOn) {
        SetStitchGenerationEnabled(true);
        RegenerateAll();
    }

    // Every size in use is made again from the new content; its users stay.
    MeasureBaseVariant();
    SizedPoints& base = m_variants.front();
    // A negative length means the base could not be measured: its points are emptied and the other
    // sizes get empty lists instead of outdated stitches.
    if (base.length < 0)
        base.forward->clear();
    // Counts down and stops before the base: with 4 variants it visits 3, 2 and 1, and with only
    // the base it does nothing.
    for (std::size_t i = m_variants.size(); i-- > 1;) {
        m_variants[i].forward = std::make_unique<SizedPoints::Points>();
        if (base.length >= 0)
            BuildVariant(m_variants[i]);
    }
    if (!generationWasOn)
        SetStitchGenerationEnabled(false);
}

} // namespace corvantia
