/*
 * Keeps, compares, moves and archives the rail sections and flags of a lettering underlay. The
 * binary form is a bare sequence of counts and values, so its reader must follow the writer's
 * order exactly, while the keyed form finds its parts by element name. Both loaders replace what
 * the object held before. The helpers for the two archive kinds share their names and are told
 * apart by the archive type.
 */
#include "objects/runs/LetterUnderlayDefinition.h"

#include "archive/XArchive.h"
#include "geometry/points/PointArchive.h"
#include "geometry/transform/GeneralTransformation.h"
#include "platform/serial/Archive.h"

#include <algorithm>
#include <string>

namespace corvantia {

namespace {

/// A section point holds its kind and its position: 20 bytes.
constexpr std::size_t kPointBytes = 20;
// The smallest stored section is an empty one, which is just its count, so this is the element
// size given when the number of sections is read.
constexpr std::size_t kCountBytes = 2;

void StoreSections(CArchive& ar, const std::vector<CLetterUnderlayDefinition::Section>& sections)
{
    ar.WriteCount(sections.size());
    for (const auto& section : sections) {
        ar.WriteCount(section.size());
        // The kind is cast to a fixed 32 bits, so a point takes 4 bytes plus two 8-byte
        // coordinates, the 20 bytes that the reader counts with.
        for (const DigitizePt& point : section)
            ar << static_cast<std::int32_t>(point.GetKind()) << point.GetPoint();
    }
}

void LoadSections(CArchive& ar, std::vector<CLetterUnderlayDefinition::Section>& sections)
{
    // Assigning discards all earlier sections, so loading into a used object leaves none of them
    // behind.
    sections.assign(ar.ReadCount(kCountBytes), {});
    for (auto& section : sections) {
        section.resize(ar.ReadCount(kPointBytes));
        for (DigitizePt& point : section) {
            point.SetType(ar.ReadValue<std::int32_t>());
            CPoint2D position;
            ar >> position;
            point.SetPoint(position);
        }
    }
}

// Serves both directions: the locals start with the point's values, the archive writes or replaces
// them, and they go back into the point. When storing, this leaves the point as it was.
void ExchangeSectionPoint(CXArchive& ar, DigitizePt& point)
{
    CPoint2D position = point.GetPoint();
    int kind = point.GetKind();
    ar.Value("X", position.x);
    ar.Value("Y", position.y);
    ar.Value("Type", kind);
    point.SetPoint(position);
    point.SetType(kind);
}

void StoreSections(CXArchive& ar, std::string_view name, std::vector<CLetterUnderlayDefinition::Section>& sections)
{
    if (!ar.ObjectBegin(name))
        return;
    for (auto& section : sections) {
        // Each element begun is ended at the same level; a missing end would nest the next point
        // or section inside this one.
        ar.ObjectBegin("Section");
        for (DigitizePt& point : section) {
            ar.ObjectBegin("Pt");
            ExchangeSectionPoint(ar, point);
            ar.ObjectEnd();
        }
        ar.ObjectEnd();
    }
    ar.ObjectEnd();
}

/// Calls `take` inside every child element of that name, leaving the others.
template <class Take> void ForEachChild(CXArchive& ar, std::string_view name, Take take)
{
    // Every child is entered and has to be left before the next is asked for, whatever its name.
    // `take` must therefore close anything it opens, as the nested use for points does. An empty
    // name ends the loop.
    for (std::string child = ar.BeginFirstChild(); !child.empty(); child = ar.NextElement()) {
        if (child == name)
            take();
        ar.ObjectEnd();
    }
}

void LoadSections(CXArchive& ar, std::string_view name, std::vector<CLetterUnderlayDefinition::Section>& sections)
{
    // Cleared before the element is looked for, so a missing rail loads as an empty one.
    sections.clear();
    if (!ar.ObjectBegin(name))
        return;
    ForEachChild(ar, "Section", [&] {
        // The reference stays valid while the points are read, because only this section grows and
        // not the list of sections.
        auto& section = sections.emplace_back();
        ForEachChild(ar, "Pt", [&] { ExchangeSectionPoint(ar, section.emplace_back()); });
    });
    ar.ObjectEnd();
}

bool SameSections(
    const std::vector<CLetterUnderlayDefinition::Section>& a, const std::vector<CLetterUnderlayDefinition::Section>& b)
{
    const auto samePoint = [](const DigitizePt& p, const DigitizePt& q) {
        return p.GetKind() == q.GetKind() && p.GetPoint() == q.GetPoint();
    };
    const auto sameSection
        = [&](const CLetterUnderlayDefinition::Section& s, const CLetterUnderlayDefinition::Section& t) {
              // Given both ends of both ranges, the comparison also fails for sections of
              // different length. Positions must match exactly, with no tolerance.
              return std::equal(s.begin(), s.end(), t.begin(), t.end(), samePoint);
          };
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), sameSection);
}

} // namespace

bool CLetterUnderlayDefinition::operator==(const CLetterUnderlayDefinition& other) const
{
    return SameSections(m_firstRail, other.m_firstRail) && SameSections(m_secondRail, other.m_secondRail)
        && m_sectionFlags == other.m_sectionFlags;
}

void CLetterUnderlayDefinition::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        // First rail, second rail, flags: nothing in the stream marks the parts, so loading
        // repeats this order.
        StoreSections(ar, m_firstRail);
        StoreSections(ar, m_secondRail);
        ar.WriteCount(m_sectionFlags.size());
        for (std::int32_t flag : m_sectionFlags)
            ar << flag;
        return;
    }
    LoadSections(ar, m_firstRail);
    LoadSections(ar, m_secondRail);
    m_sectionFlags.resize(ar.ReadCount(sizeof(std::int32_t)));
    for (std::int32_t& flag : m_sectionFlags)
        flag = ar.ReadValue<std::int32_t>();
}

void CLetterUnderlayDefinition::Serialize(CXArchive& ar)
{
    if (ar.IsStoring()) {
        StoreSections(ar, "FirstRail", m_firstRail);
        StoreSections(ar, "SecondRail", m_secondRail);
        if (ar.ObjectBegin("SectionFlags")) {
            for (std::int32_t& flag : m_sectionFlags)
                ar.Value("Flag", flag);
            ar.ObjectEnd();
        }
        return;
    }
    LoadSections(ar, "FirstRail", m_firstRail);
    LoadSections(ar, "SecondRail", m_secondRail);
    m_sectionFlags.clear();
    if (ar.ObjectBegin("SectionFlags")) {
        // The loop is already inside the "Flag" element, so the value is read without a name,
        // straight into the new entry.
        ForEachChild(ar, "Flag", [&] { ar.Read(m_sectionFlags.emplace_back()); });
        ar.ObjectEnd();
    }
}

void CLetterUnderlayDefinition::Transform(const CGeneralTransformation& transformation)
{
    for (auto* rail : {&m_firstRail, &m_secondRail})
        for (Section& section : *rail)
            for (DigitizePt& point : section) {
                // Only positions change; point kinds and section flags stay, so the sections
                // remain matched to their flags.
                CPoint2D position = point.GetPoint();
                transformation.TransformPoint(position);
                point.SetPoint(position);
            }
}

} // namespace corvantia
