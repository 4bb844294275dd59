#pragma once

#include <string_view>

namespace corvantia {

class CArchive;
class CXArchive;
class CPoint2D;
struct CRect2D;

/// A point in a class archive: x then y, each an 8-byte little-endian double, 16 bytes with no header.
CArchive& operator<<(CArchive& ar, const CPoint2D& point);
CArchive& operator>>(CArchive& ar, CPoint2D& point);
/// A rectangle in a class archive: left, right, top, bottom as doubles.
CArchive& operator<<(CArchive& ar, const CRect2D& rect);
CArchive& operator>>(CArchive& ar, CRect2D& rect);

/// A point as the named element of a keyed archive with the attributes "X" and "Y". Loading answers false, and
/// takes nothing, when the element or either attribute is missing.
bool SerializePoint(CXArchive& ar, std::string_view name, CPoint2D& point);

} // namespace corvantia
