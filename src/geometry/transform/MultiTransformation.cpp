#include "geometry/transform/MultiTransformation.h"

namespace corvantia {

void CMultiTransformation::Add(CGeneralTransformation* transformation, bool inverted)
{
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
    for (auto it = m_entries.rbegin(); it != m_entries.rend(); ++it) {
        if (it->inverted)
            it->transformation->TransformPoint(point);
        else
            it->transformation->InverseTransform(point);
    }
}

} // namespace corvantia
