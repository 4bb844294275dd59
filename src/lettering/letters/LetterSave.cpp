/*
 * Keeps a letter's outlines, moves them to and from two kinds of archive, and scales them. Loading
 * from either archive replaces the objects the letter held. ScaleToHeight only works out a factor
 * and leaves the scaling to ScaleBy, which changes the objects in place.
 */
#include "lettering/letters/LetterSave.h"

#include "archive/XArchive.h"
#include "lettering/object/LetterBounds.h"
#include "objects/core/KindRegistry.h"
#include "objects/core/Outlines.h"
#include "platform/serial/Archive.h"
#include "platform/serial/RuntimeClass.h"

#include <cmath>

namespace corvantia {

namespace {

constexpr const char* ObjectListElement = "ObjectList";

} // namespace

const CRuntimeClass CLetterSave::classRecord{"CLetterSave", VersionableSchema | CLetterSave::CurrentSchema,
    &CreateInstance<CLetterSave>, &CXObject::classRecord};

CLetterSave::CLetterSave() = default;
CLetterSave::~CLetterSave() = default;

const CRuntimeClass* CLetterSave::GetRuntimeClass() const
{
    return &classRecord;
}

void CLetterSave::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar.WriteCount(m_objects.size());
        for (const auto& object : m_objects)
            ar.WriteObject(object.get());
        return;
    }
    m_objects.clear();
    const std::size_t count = ar.ReadCount();
    // An entry that reads as null is skipped, so the list can end up shorter than the stored
    // count. The letter takes ownership of each object kept.
    for (std::size_t i = 0; i < count; ++i)
        if (CObject* object = ar.ReadOwnedObject(&COutlines::classRecord))
            m_objects.emplace_back(static_cast<COutlines*>(object));
}

bool CLetterSave::Serialize(CXArchive& ar)
{
    // The list call below serves both directions, so only loading may empty the list first.
    if (!ar.IsStoring())
        m_objects.clear();
    SerializeNamedObjectList(ar, ObjectListElement, m_objects);
    return true;
}

double CLetterSave::ScaleToHeight(double height)
{
    // The letter is measured as the layout measures it, by its outlines alone, so that it is edited at the
    // height asked for and not at that height less its runs' stitch margins.
    const LetterBounds bounds = MeasureOutlines(m_objects);
    const double current = bounds.Rect().bottom - bounds.Rect().top;
    if (!bounds.Any() || current <= 0 || !std::isfinite(height) || height <= 0)
        return 1.0;
    // A letter 4 high asked to be 10 high gets the factor 2.5.
    const double factor = height / current;
    ScaleBy(factor);
    return factor;
}

void CLetterSave::ScaleBy(double factor)
{
    if (!std::isfinite(factor) || factor <= 0 || factor == 1.0)
        return;
    // One shared origin for all objects keeps their places relative to each other.
    const CPoint2D origin(0.0, 0.0);
    for (const auto& object : m_objects)
        object->Scale(factor, factor, &origin);
}

void RegisterLetterClasses()
{
    RegisterRuntimeClass(CLetterSave::classRecord);
}

} // namespace corvantia
