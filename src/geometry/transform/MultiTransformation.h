#pragma once

#include "geometry/transform/GeneralTransformation.h"

#include <vector>

namespace corvantia {

/// A chain of transformations, each applied forwards or inverted, first to last.
/// The chain only looks at its entries: the caller keeps them alive while the chain is used.
class CMultiTransformation : public CGeneralTransformation {
public:
    void Add(CGeneralTransformation* transformation, bool inverted);
    void RemoveAll() { m_entries.clear(); }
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

private:
    struct Entry {
        CGeneralTransformation* transformation;
        bool inverted;
    };
    std::vector<Entry> m_entries;
};

} // namespace corvantia
