/*
 * Reads and writes the letters and character records of older letterings, and gives the older
 * layout its operations on a letter's objects. A character record points to an unbent and a placed
 * letter, and a letter points back to its record. Only the letter side of that link is written; on
 * loading, either side may bring in the other, and whoever receives an object that has no other
 * owner keeps it. Each nested read is followed by a reset of the archive's schema, because the
 * nested object leaves its own there.
 */
#include "lettering/object/OldLetter.h"

#include "lettering/object/Letter.h"
#include "objects/core/ObjectTypes.h"
#include "objects/core/SewingSequence.h"
#include "objects/core/design/Design.h"
#include "objects/runs/Connector.h"
#include "platform/serial/Archive.h"
#include "platform/serial/RuntimeClass.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace corvantia {

namespace {

/// Older versions stored character records in layout 3 up to version index 1, then in layout 4.
constexpr std::array<std::uint16_t, 7> kRecordDownRevSchemas{3, 3, 4, 4, 4, 4, 4};
// Every version index stores layout 2, the only one that SerializeRecord agrees to write.
constexpr std::array<std::uint16_t, 7> kLetterDownRevSchemas{2, 2, 2, 2, 2, 2, 2};
/// The oldest records derive the advance from the height.
constexpr double kOldestAdvancePerHeight = 0.0625;
constexpr double kSmallestWidthFactor = 1e-6;
constexpr std::size_t kPointBytes = 2 * sizeof(double);

// One call serves both directions, so the order of the calls is the stored field order for reading
// and writing alike.
template <class T> void Exchange(CArchive& ar, T& value)
{
    if (ar.IsStoring())
        ar << value;
    else
        ar >> value;
}

[[noreturn]] void BadLayout(CArchiveException::Cause cause, const char* what)
{
    throw CArchiveException(cause, what);
}

// The stream refers to letters as CLetter objects, while the records work with the older letter
// held inside. The result is borrowed from that CLetter and lives no longer than it; null or
// another class gives null.
COldLetter* OldLetterOf(CObject* object)
{
    auto* letter = dynamic_cast<CLetter*>(object);
    return letter ? letter->GetOldLetter() : nullptr;
}

} // namespace

const CRuntimeClass CLtr::classRecord{
    "CLtr", VersionableSchema | CurrentSchema, &CreateInstance<CLtr>, &CObject::classRecord, kRecordDownRevSchemas};

const CRuntimeClass* CLtr::GetRuntimeClass() const
{
    return &classRecord;
}

CLtr::~CLtr() = default;

// Layouts 1 to 4 can be read, but only 3 and 4 written. Fields that a layout lacks are set to zero
// or derived, so a loaded record doesn't keep values from before.
void CLtr::Serialize(CArchive& ar)
{
    const std::uint32_t schema = ar.IsStoring() ? ar.StoreSchemaOf(classRecord) : ar.GetObjectSchema();
    if (ar.IsStoring() && schema != 3 && schema != 4)
        BadLayout(CArchiveException::badIndex, "character record: this layout is not written");
    if (ar.IsLoading() && (schema < 1 || schema > 4))
        BadLayout(CArchiveException::badSchema, "character record: unknown stored layout");

    // The record repeats its schema; a reader goes by the class tag's.
    std::uint32_t schemaCopy = schema;
    Exchange(ar, schemaCopy);

    if (schema == 4) {
        std::uint16_t character = m_character;
        Exchange(ar, character);
        m_character = character;
    } else {
        // Layouts below 4 hold one byte per character, so a code above 0xFF loses its high part:
        // U+0141 is stored as 0x41.
        auto character = static_cast<std::uint8_t>(m_character);
        Exchange(ar, character);
        m_character = character;
    }

    if (ar.IsStoring()) {
        // The letters are linked again by the letter records that name this one.
        ar.WriteObject(nullptr);
        // Both references must be written even though they are null, since a reader expects two at
        // this place.
        ar.WriteObject(nullptr);
    } else {
        ReadLetterReferences(ar);
    }
    ExchangePoints(ar);

    if (schema >= 2) {
        Exchange(ar, m_boxLeft);
        Exchange(ar, m_boxBottom);
        Exchange(ar, m_boxRight);
        Exchange(ar, m_boxTop);
        // Layout 2 has one more number between the box and the advance. It must be read, or every
        // later field would shift by eight bytes.
        if (schema == 2) {
            double dropped = 0;
            ar >> dropped;
        }
        Exchange(ar, m_advanceX);
        if (schema >= 3)
            Exchange(ar, m_advanceY);
        else
            m_advanceY = 0;
    }
    for (double* value : {&m_angle, &m_width, &m_height, &m_widthFactor, &m_heightFactor, &m_positionX, &m_positionY,
             &m_offsetX, &m_offsetY})
        Exchange(ar, *value);

    // Layout 1 stores neither box nor advance, so both come from the fields just read. A height of
    // 16 gives an advance of 16 * 0.0625 = 1, and a width factor of 0.5 makes it 2. A factor close
    // to zero skips the division.
    if (schema == 1) {
        m_boxLeft = m_positionX;
        m_boxBottom = m_height;
        m_boxRight = m_width;
        m_boxTop = 0;
        m_advanceY = 0;
        m_advanceX = m_height * kOldestAdvancePerHeight;
        if (std::abs(m_widthFactor) > kSmallestWidthFactor)
            m_advanceX /= m_widthFactor;
    }
}

void CLtr::ReadLetterReferences(CArchive& ar)
{
    const std::uint32_t schema = ar.GetObjectSchema();
    std::unique_ptr<CObject> unbentKeeper;
    std::unique_ptr<CObject> placedKeeper;
    CObject* unbent = ar.ReadReferencedObject(&CLetter::classRecord, unbentKeeper);
    ar.SetObjectSchema(schema);
    CObject* placed = ar.ReadReferencedObject(&CLetter::classRecord, placedKeeper);
    ar.SetObjectSchema(schema);
    m_pUnbent = OldLetterOf(unbent);
    m_pPlaced = OldLetterOf(placed);
    // m_pUnbent and m_pPlaced are plain pointers into these letters, so a letter handed over to a
    // keeper must stay with the record or they would dangle.
    for (auto* keeper : {&unbentKeeper, &placedKeeper})
        if (*keeper)
            m_readLetters.push_back(std::move(*keeper));
}

void CLtr::ExchangePoints(CArchive& ar)
{
    auto count = static_cast<std::uint32_t>(m_points.size());
    Exchange(ar, count);
    if (ar.IsLoading()) {
        // The stored count is checked against the archive before memory is taken for it: 3 points
        // need 48 bytes. The product is formed in 64 bits so that a large count can't wrap round.
        ar.EnsureAvailable(std::uint64_t{count} * kPointBytes);
        m_points.assign(count, CPoint2D());
    }
    for (CPoint2D& point : m_points) {
        Exchange(ar, point.x);
        Exchange(ar, point.y);
    }
}

const CRuntimeClass COldLetter::classRecord{"COldLetter", VersionableSchema | CurrentSchema,
    &CreateInstance<COldLetter>, &CObject::classRecord, kLetterDownRevSchemas};

const CRuntimeClass* COldLetter::GetRuntimeClass() const
{
    return &classRecord;
}

COldLetter::COldLetter() = default;
COldLetter::~COldLetter() = default;

// Layout 1 ends after the variant; layout 2 adds the reference to the character record. Loading
// replaces the objects and the record link the letter had.
void COldLetter::SerializeRecord(CArchive& ar, std::uint32_t schema)
{
    if (ar.IsStoring() && schema != 2)
        BadLayout(CArchiveException::badIndex, "older letter: this layout is not written");
    if (ar.IsLoading() && schema != 1 && schema != 2)
        BadLayout(CArchiveException::badSchema, "older letter: unknown stored layout");

    if (ar.IsStoring()) {
        WriteObjects(ar);
        ar << m_variant;
        ar.WriteObject(m_pRecord);
        return;
    }

    m_objects.clear();
    const std::size_t count = ar.ReadCount();
    for (std::size_t i = 0; i < count; ++i) {
        std::unique_ptr<CObject> read(ar.ReadOwnedObject(&COutlines::classRecord));
        ar.SetObjectSchema(schema);
        // An object that isn't a COutlines stays with the local pointer and is deleted at the end
        // of the pass, so the list may end up shorter than the stored count.
        if (auto* object = dynamic_cast<COutlines*>(read.get())) {
            read.release();
            m_objects.emplace_back(object);
        }
    }
    ConvertLegacyObjects(m_objects);
    ar >> m_variant;
    // The link is cleared before the record it may point to is destroyed.
    m_pRecord = nullptr;
    m_ownRecord.reset();
    if (schema == 2) {
        // m_ownRecord takes the record if this read leaves its ownership here; m_pRecord is the
        // plain link in either case.
        CObject* record = ar.ReadReferencedObject(&CLtr::classRecord, m_ownRecord);
        ar.SetObjectSchema(schema);
        m_pRecord = dynamic_cast<CLtr*>(record);
    }
}

void COldLetter::WriteObjects(CArchive& ar)
{
    // An object of a class that the older version does not know goes in the older form that stands for it, when
    // it has one, and is left out when it has none.
    m_storedForms.clear();
    std::vector<const COutlines*> written;
    for (const auto& object : m_objects) {
        if (ar.StoreSchemaOf(*object->GetRuntimeClass()) != UnsavableSchema) {
            written.push_back(object.get());
            continue;
        }
        // The converted form is a new object and the letter's own object stays unchanged.
        // m_storedForms keeps the form alive after this loop, until the next write clears it.
        std::unique_ptr<COutlines> older = object->ConvertToLegacyFill();
        if (!older || ar.StoreSchemaOf(*older->GetRuntimeClass()) == UnsavableSchema)
            continue;
        written.push_back(older.get());
        m_storedForms.push_back(std::move(older));
    }
    // The count comes from the filtered list, since omitted objects would otherwise make a reader
    // expect too many.
    ar.WriteCount(written.size());
    for (const COutlines* object : written)
        ar.WriteObject(object);
}

// With a fill source, only complex fills change and params goes unused. Without one, walks and
// manual objects take just the stitch length, two-rail columns take everything, and other kinds
// keep their own.
void COldLetter::ApplyLettering(const CStitchParam& params, const CStitchParam* fillSource)
{
    for (const auto& object : m_objects) {
        const int type = object->ObjectType();
        CStitchParam& own = object->StitchParam();
        if (fillSource) {
            if (type == ObjectTypeCode::kComplexFill) {
                own.CopyParams(*fillSource);
                // The copied parameters may name another kind of object, so the object's own type
                // is put back.
                own.m_nObjectType = type;
            }
            continue;
        }
        if (type == ObjectTypeCode::kWalk || type == ObjectTypeCode::kManual) {
            own.m_dStitchLength = params.m_dStitchLength;
        } else if (IsTwoRailColumnType(type)) {
            own.CopyParams(params);
            own.m_nObjectType = type;
        }
    }
}

void COldLetter::RecalcWireframe()
{
    for (const auto& object : m_objects)
        object->CalcWireframeAt(CPoint2D(0, 0), WireframeMode::Recalculate);
}

// Joins the boxes of the objects, leaving connectors out. When no object has a box, the result is
// false and rect stays untouched.
bool COldLetter::GetBoundingRect(CRect2D& rect)
{
    bool any = false;
    for (const auto& object : m_objects) {
        if (dynamic_cast<const CConnector*>(object.get()))
            continue;
        // Columns and fills are stitched first, so measuring a letter also renews their stitches.
        if (object->IsColumnOrFill())
            object->GenerateStitches(0);
        CRect2D box;
        if (!object->GetBoundingRect(box, 0))
            continue;
        // Sides are put in order before joining, with top as the larger y: left 5, right 2, top 0,
        // bottom 8 becomes left 2, right 5, top 8, bottom 0.
        const CRect2D normal{std::min(box.left, box.right), std::max(box.left, box.right),
            std::max(box.top, box.bottom), std::min(box.top, box.bottom)};
        if (!any) {
            rect = normal;
            any = true;
            continue;
        }
        rect.left = std::min(rect.left, normal.left);
        rect.right = std::max(rect.right, normal.right);
        rect.top = std::max(rect.top, normal.top);
        rect.bottom = std::min(rect.bottom, normal.bottom);
    }
    return any;
}

void COldLetter::Move(double dx, double dy)
{
    for (const auto& object : m_objects)
        object->Move(dx, dy);
}

int COldLetter::CountColorChanges() const
{
    return static_cast<int>(std::count_if(m_objects.begin(), m_objects.end(),
        [](const auto& object) { return object->ObjectType() == ObjectTypeCode::kColorChange; }));
}

} // namespace corvantia
