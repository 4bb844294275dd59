#pragma once

#include "stitches/points/DigitizePoint.h"

#include <cstdint>
#include <vector>

namespace corvantia {

class CArchive;
class CXArchive;
class CGeneralTransformation;

/// The rails that a lettering underlay run covers, section by section: for every section the points of the
/// column's first rail and of its second rail, and a flag saying which rail the section was entered from.
/// A run carries it so that the lettering engine can lay the underlay again; the run itself only keeps it,
/// archives it and moves it with its points.
class CLetterUnderlayDefinition {
public:
    using Section = DigitizePtArray;

    /// The same sections, point kinds and positions, and flags.
    bool operator==(const CLetterUnderlayDefinition& other) const;

    /// Class archive form: the sections of the first rail (a count, then each section as a count and its
    /// points), those of the second rail the same way, then the section flags as a count and the values.
    void Serialize(CArchive& ar);
    /// Keyed form: the elements "FirstRail" and "SecondRail" with a "Section" of "Pt" elements each, and
    /// "SectionFlags" with one "Flag" a section.
    void Serialize(CXArchive& ar);
    void Transform(const CGeneralTransformation& transformation);

    std::vector<Section> m_firstRail;
    std::vector<Section> m_secondRail;
    std::vector<std::int32_t> m_sectionFlags;
};

} // namespace corvantia
