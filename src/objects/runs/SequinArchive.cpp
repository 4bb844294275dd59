/*
 * Stores and loads sequin objects in two forms, a versioned binary layout and a keyed one. In the
 * binary form the order of the exchanges is the layout, and one routine serves both directions.
 * Objects the target version cannot hold are replaced by older forms whose ownership stays with
 * the sequin. After loading, the shape size, path and, where needed, stitches are rebuilt from
 * what was read.
 */
#include "archive/XArchive.h"
#include "objects/core/KindRegistry.h"
#include "objects/core/design/Design.h"
#include "objects/runs/SequinObject.h"
#include "platform/serial/Archive.h"
#include "stitches/expanded/ExpandedPoint.h"

namespace corvantia {

namespace {

constexpr std::uint32_t kStartAnalysisSince = 2;
constexpr std::uint32_t kEditedStitchesSince = 3;
constexpr std::uint32_t kSpaceSince = 4;

// One call both writes and reads, so the two directions cannot drift apart in field order.
template <class T> void Exchange(CArchive& ar, T& value)
{
    if (ar.IsStoring())
        ar << value;
    else
        ar >> value;
}

/// The objects of a list as the archive's version can read them: a class it does not know goes in the older
/// form that stands for it (kept alive in `copies` while the archive refers to it), or is left out.
std::vector<const COutlines*> StorableObjects(CArchive& ar, const SequinObjectList& list, SequinObjectList& copies)
{
    std::vector<const COutlines*> storable;
    for (const auto& object : list) {
        const COutlines* stored = object.get();
        if (ar.StoreSchemaOf(*stored->GetRuntimeClass()) == UnsavableSchema) {
            std::unique_ptr<COutlines> older = stored->ConvertToLegacyFill();
            // An object is left out when it has no older form or when that form cannot be stored
            // either.
            if (!older || ar.StoreSchemaOf(*older->GetRuntimeClass()) == UnsavableSchema)
                continue;
            // The raw pointer stays valid after the move, because moving the unique_ptr does not
            // move the object it owns.
            stored = older.get();
            copies.push_back(std::move(older));
        }
        storable.push_back(stored);
    }
    return storable;
}

void StoreObjects(CArchive& ar, const std::vector<const COutlines*>& objects)
{
    // The count is that of the storable objects, which can be smaller than the sequin's own list.
    ar.WriteCount(objects.size());
    for (const COutlines* object : objects)
        ar.WriteObject(object);
}

void LoadObjects(CArchive& ar, SequinObjectList& list)
{
    list.clear();
    // Null entries are skipped, so the list can end up shorter than the stored count.
    const std::size_t count = ar.ReadCount();
    for (std::size_t i = 0; i < count; ++i)
        if (std::unique_ptr<COutlines> object{ar.ReadOwnedObjectOf<COutlines>()})
            list.push_back(std::move(object));
}

void ExchangeRect(CArchive& ar, SequinRect& rect)
{
    Exchange(ar, rect.left);
    Exchange(ar, rect.top);
    Exchange(ar, rect.right);
    Exchange(ar, rect.bottom);
    if (ar.IsLoading())
        rect.KeepWithinReach();
}

void ExchangeStitches(CArchive& ar, StitchArray& stitches)
{
    std::uint32_t count = static_cast<std::uint32_t>(stitches.size());
    Exchange(ar, count);
    if (ar.IsLoading()) {
        // The count is checked against the remaining data, at four bytes a stitch, before the list
        // is sized, so a damaged count cannot force a huge allocation.
        ar.EnsureAvailable(static_cast<std::uint64_t>(count) * sizeof(std::uint32_t));
        stitches.assign(count, CExpandedPoint());
    }
    const std::uint32_t schema = ar.GetObjectSchema();
    for (CExpandedPoint& stitch : stitches) {
        if (CExpandedPoint::SerializeSchema(ar.IsStoring() ? CExpandedPoint::StoreSchema(ar) : 0, ar) != 0)
            stitch.Serialize(ar);
        // Handling a stitch can change the archive's current schema; it is put back before the
        // next one.
        ar.SetObjectSchema(schema);
    }
}

void ExchangeKeyedRect(CXArchive& ar, const char* name, SequinRect& rect)
{
    // If the group cannot be opened, the rectangle keeps its present values.
    if (!ar.ObjectBegin(name))
        return;
    ar.Value("Left", rect.left);
    ar.Value("Top", rect.top);
    ar.Value("Right", rect.right);
    ar.Value("Bottom", rect.bottom);
    ar.ObjectEnd();
    if (ar.IsLoading())
        rect.KeepWithinReach();
}

} // namespace

void CSequinObject::TakeShapeSize()
{
    // Shapes measured from their outlines keep a unit to spare on every side of the rectangle.
    const int spare = m_shapeObjects.empty() ? 0 : 2;
    // Needs the shape list and rectangle in place first. A rectangle 52 wide gives 50 with shapes
    // and 52 without; the size does not fall below 0.
    m_nShapeWidth = std::max(0, m_shapeRect.Width() - spare);
    m_nShapeHeight = std::max(0, m_shapeRect.Height() - spare);
}

const CRuntimeClass CSequinObject::classRecord{"CSequinObject", VersionableSchema | CSequinObject::CurrentSchema,
    &CreateInstance<CSequinObject>, &COutlines::classRecord, CSequinObject::DownLevelSchemas};

const CRuntimeClass* CSequinObject::GetRuntimeClass() const
{
    return &classRecord;
}

void CSequinObject::SerializeBody(CArchive& ar, std::uint32_t schema)
{
    // An unknown layout is refused before any field is read or written.
    if (schema < 1 || schema > CurrentSchema)
        throw CArchiveException(
            ar.IsStoring() ? CArchiveException::badSchema : CArchiveException::badIndex, "sequin: unknown layout");
    // The older forms are made before anything is written, so that none of them can take the place of an object
    // the archive has already seen.
    std::vector<const COutlines*> patterns;
    std::vector<const COutlines*> shapes;
    if (ar.IsStoring()) {
        // The copies sit in a member, so they outlive this call; they are released at the next
        // store.
        m_storedCopies.clear();
        patterns = StorableObjects(ar, m_patternObjects, m_storedCopies);
        shapes = StorableObjects(ar, m_shapeObjects, m_storedCopies);
    }
    // The base class has a schema of its own, written ahead of its data so that loading can set it
    // before the base part is read.
    std::uint32_t baseSchema = ar.IsStoring() ? ar.StoreSchemaOf(COutlines::classRecord) : 0;
    Exchange(ar, baseSchema);
    ar.SetObjectSchema(baseSchema);
    COutlines::Serialize(ar);
    // The base part used the archive's schema slot, so this class's number is put back; the same
    // is done after the lists.
    ar.SetObjectSchema(schema);
    if (ar.IsStoring()) {
        StoreObjects(ar, patterns);
        StoreObjects(ar, shapes);
    } else {
        LoadObjects(ar, m_patternObjects);
        LoadObjects(ar, m_shapeObjects);
    }
    ar.SetObjectSchema(schema);
    Exchange(ar, m_dSequinHeight);
    ExchangeRect(ar, m_shapeRect);
    // Later fields are gated by schema. Layout 2, for example, carries these two but neither
    // edited stitches nor the space, which then keeps the value it had before loading.
    if (schema >= kStartAnalysisSince) {
        Exchange(ar, m_bFixesBack);
        Exchange(ar, m_nStartsLeft);
    }
    if (schema >= kEditedStitchesSince && m_nEditingStitches)
        ExchangeStitches(ar, m_stitches);
    if (schema >= kSpaceSince)
        Exchange(ar, m_dSequinSpace);
    if (ar.IsLoading()) {
        // Lists of the older layouts hold objects of the older kinds, which stand for the current ones.
        if (schema < kSpaceSince) {
            ConvertLegacyObjects(m_patternObjects);
            ConvertLegacyObjects(m_shapeObjects);
        }
        // The order matters: the path follows the sizes, and the stitches follow the path. Edited
        // stitches are not regenerated, as that would replace them.
        TakeShapeSize();
        CalcWireframeAt({}, 4);
        if (!m_nEditingStitches)
            GenerateStitches(1);
    }
}

void CSequinObject::Serialize(CArchive& ar)
{
    // The flag bit is masked off when storing, because SerializeBody compares the plain number
    // with its range.
    const std::uint32_t schema
        = ar.IsStoring() ? ar.StoreSchemaOf(classRecord) & ~VersionableSchema : ar.GetObjectSchema();
    SerializeBody(ar, schema);
}

bool CSequinObject::Serialize(CXArchive& ar)
{
    SerializeNamedObjectList(ar, "SequinPatternOutlines", m_patternObjects);
    SerializeNamedObjectList(ar, "SequinShape", m_shapeObjects);
    ar.Value("SequinHeight", m_dSequinHeight);
    ar.Value("SequinFixesBackInternal", m_bFixesBack);
    ar.Value("SequinStartsLeftInternal", m_nStartsLeft);
    ExchangeKeyedRect(ar, "SequinBoundRect", m_shapeRect);
    ar.Value("SequinShapeName", m_strShapeName);
    ar.Value("SequinPatternName", m_strPatternName);
    ar.Value("SequinSpace", m_dSequinSpace);
    // No schema gates the keyed form, and it regenerates the stitches after each load.
    if (ar.IsLoading()) {
        TakeShapeSize();
        CalcWireframeAt({}, 4);
        GenerateStitches(1);
    }
    return true;
}

} // namespace corvantia
