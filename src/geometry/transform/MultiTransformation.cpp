/*
 * Runs one point through a list of mappings in place, so each entry works on what the one before
 * it left. The way back walks the same list from its end and swaps each entry's direction. Entries
 * are plain pointers in both cases; those made by loading are also held in a second list that
 * keeps them alive.
 */
#include "geometry/transform/MultiTransformation.h"

#include "platform/serial/Archive.h"

namespace corvantia {

void CMultiTransformation::Add(CGeneralTransformation* transformation, bool inverted)
{
    // A null is dropped here, so the loops below can dereference every entry without a test.
    if (transformation)
        m_entries.push_back({transformation, inverted});
}

void CMultiTransformation::TransformPoint(CPoint2D& point) const
{
    for (const Entry& entry : m_entries) {
        if (entry.inverted)
            entry.transformation->InverseTransform(point);
        else
            entry.transformation->TransformPoint(point);
    }
}

void CMultiTransformation::TransformPointEx(CPoint2D& point, Vector3* position, Vector3* normal) const
{
    for (const Entry& entry : m_entries) {
        if (!entry.inverted)
            entry.transformation->TransformPointEx(point, position, normal);
    }
}

void CMultiTransformation::InverseTransform(CPoint2D& point) const
{
    // With A forwards and then B inverted, the forward way is A, then B's inverse; undoing it
    // takes B forwards first, then A's inverse.
    for (auto it = m_entries.rbegin(); it != m_entries.rend(); ++it) {
        if (it->inverted)
            it->transformation->TransformPoint(point);
        else
            it->transformation->InverseTransform(point);
    }
}

void CMultiTransformation::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar.WriteCount(m_entries.size());
        for (const Entry& entry : m_entries)
            ar.WriteObject(entry.transformation);
        return;
    }
    RemoveAll();
    // A stored object takes at least its two-byte class tag.
    const std::size_t count = ar.ReadCount(2);
    for (std::size_t i = 0; i < count; ++i) {
        // The unique pointer holds the object until its type is known, so the throw below frees
        // it. A null object fails the cast and is refused as well.
        std::unique_ptr<CObject> object(ar.ReadOwnedObject(nullptr));
        auto* transformation = dynamic_cast<CGeneralTransformation*>(object.get());
        if (!transformation)
            throw CArchiveException(CArchiveException::badClass, "transformation chain: an entry is no transformation");
        object.release();
        m_loaded.emplace_back(transformation);
        m_entries.push_back({transformation, false});
    }
}

} // namespace corvantia
