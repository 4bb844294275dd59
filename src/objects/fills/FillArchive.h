#pragma once

#include "objects/core/Outlines.h"
#include "platform/serial/Archive.h"

#include <memory>
#include <vector>

namespace corvantia {

/// Pieces of the class archive that the fill objects share.
namespace FillArchive {

/// Writes or reads one value by the archive's direction.
template <class T> void Exchange(CArchive& ar, T& value)
{
    if (ar.IsStoring())
        ar << value;
    else
        ar >> value;
}

/// A list of owned objects: a count, then each object. Reading refuses an object of another class (`badClass`),
/// since one read and thrown away would stay listed in the archive for later references; a stored null is skipped.
template <class T> void ExchangeObjects(CArchive& ar, std::vector<std::unique_ptr<T>>& list)
{
    if (ar.IsStoring()) {
        ar.WriteCount(list.size());
        for (const auto& object : list)
            ar.WriteObject(object.get());
        return;
    }
    list.clear();
    const std::size_t count = ar.ReadCount();
    for (std::size_t i = 0; i < count; ++i) {
        if (CObject* object = ar.ReadOwnedObject(&T::classRecord))
            list.emplace_back(static_cast<T*>(object));
    }
}

/// An entry or exit point: its object schema, then its body.
void ExchangePoint(CArchive& ar, DigitizePoint& point, std::uint32_t schema);

} // namespace FillArchive

} // namespace corvantia
