#pragma once

#include "geometry/transform/GeneralTransformation.h"

#include <memory>
#include <vector>

namespace corvantia {

/// A chain of transformations, each applied forwards or inverted, first to last.
/// The chain only looks at the entries it is given: the caller keeps them alive while the chain is used.
class CMultiTransformation : public CGeneralTransformation {
public:
    void Add(CGeneralTransformation* transformation, bool inverted);
    void RemoveAll()
    {
        m_entries.clear();
        m_loaded.clear();
    }
    /// Takes the last entry off the chain, as a drawing pass does when it leaves what it entered.
    void RemoveLast()
    {
        if (!m_entries.empty())
            m_entries.pop_back();
    }
    std::size_t GetCount() const { return m_entries.size(); }

    void TransformPoint(CPoint2D& point) const override;
    /// Only the entries applied forwards take part; inverted entries are skipped.
    void TransformPointEx(CPoint2D& point, Vector3* position, Vector3* normal) const override;
    /// The entries in reverse order, each the other way round.
    void InverseTransform(CPoint2D& point) const override;

    using CGeneralTransformation::Serialize;
    /// The class archive keeps the chain as its list of transformations, each with its class; whether an entry is
    /// inverted is not kept, so that every entry read is applied forwards. Transformations have no class of their
    /// own, so the archive can store only an empty chain and refuses any other (`badClass`). Entries read are
    /// owned by the chain, as no caller holds them; a stored object that is no transformation is refused.
    void Serialize(CArchive& ar) override;

private:
    struct Entry {
        CGeneralTransformation* transformation;
        bool inverted;
    };
    std::vector<Entry> m_entries;
    /// The entries that loading made; copies of the chain share them.
    std::vector<std::shared_ptr<CGeneralTransformation>> m_loaded;
};

} // namespace corvantia
