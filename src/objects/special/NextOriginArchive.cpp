// The class archive of the next-origin frame.
#include "geometry/points/PointArchive.h"
#include "interpreter/interface/OIInterface.h"
#include "objects/special/NextOrigin.h"
#include "platform/serial/Archive.h"

namespace corvantia {

namespace {

constexpr std::uint32_t kObjectListSince = 2;
constexpr std::uint32_t kReferenceHeightSince = 3;
/// The layout of the interpreter's own archive inside the frame's.
constexpr int kInterpreterLayout = 3;

} // namespace

const CRuntimeClass CNextOrigin::classRecord{"CNextOrigin", VersionableSchema | CNextOrigin::CurrentSchema,
    &CreateInstance<CNextOrigin>, &COutlines::classRecord, CNextOrigin::DownLevelSchemas};

const CRuntimeClass* CNextOrigin::GetRuntimeClass() const
{
    return &classRecord;
}

void CNextOrigin::Serialize(CArchive& ar)
{
    const std::uint32_t schema
        = ar.IsStoring() ? ar.StoreSchemaOf(classRecord) & ~VersionableSchema : ar.GetObjectSchema();
    if (schema < 1 || schema > CurrentSchema)
        throw CArchiveException(ar.IsStoring() ? CArchiveException::badIndex : CArchiveException::badSchema,
            "next-origin frame: unknown layout");
    // The outline part goes under the outline's own schema; the vector layer between keeps nothing here.
    std::uint32_t baseSchema = ar.IsStoring() ? ar.StoreSchemaOf(COutlines::classRecord) & ~VersionableSchema : 0;
    if (ar.IsStoring())
        ar << baseSchema;
    else
        ar >> baseSchema;
    ar.SetObjectSchema(baseSchema);
    COutlines::Serialize(ar);
    ar.SetObjectSchema(schema);
    m_placement.Serialize(ar);

    if (ar.IsStoring()) {
        if (schema >= kObjectListSince) {
            ar.WriteCount(m_objects.size());
            for (const std::unique_ptr<COutlines>& object : m_objects)
                ar.WriteObject(object.get());
        }
        ar << m_nextOrigin.GetPoint();
        ar << static_cast<std::int32_t>(m_pInterpreter ? 1 : 0);
        if (m_pInterpreter)
            m_pInterpreter->Serialize(ar, kInterpreterLayout);
        if (schema >= kReferenceHeightSince)
            ar << m_dReferenceHeight;
        return;
    }

    m_objects.clear();
    if (schema >= kObjectListSince) {
        const std::size_t count = ar.ReadCount();
        for (std::size_t i = 0; i < count; ++i) {
            std::unique_ptr<CObject> object(ar.ReadOwnedObject(&COutlines::classRecord));
            if (auto* outline = dynamic_cast<COutlines*>(object.get())) {
                static_cast<void>(object.release());
                m_objects.emplace_back(outline);
            }
        }
    }
    CPoint2D origin;
    ar >> origin;
    m_nextOrigin.SetPoint(origin);
    std::int32_t hasInterpreter = 0;
    ar >> hasInterpreter;
    m_pInterpreter.reset();
    if (hasInterpreter) {
        auto loaded = std::make_unique<interpreter::COIInterface>();
        loaded->Serialize(ar, kInterpreterLayout);
        m_pInterpreter = std::move(loaded);
    }
    m_dReferenceHeight = kDefaultHeight;
    if (schema >= kReferenceHeightSince)
        ar >> m_dReferenceHeight;
    // The height handle is not kept: it stands at the letter's height, so that the next drag scales the
    // letter by the drag alone.
    m_heightHandle.SetPoint(CPoint2D(0.0, m_dReferenceHeight));
}

} // namespace corvantia
