/*
 * Clones pattern objects out of and into a record's lists, and fills its two general pattern names
 * from the sequin or decorative ones.
 */
#include "lettering/decorative/MotifPattern.h"

#include "styles/PatternObject.h"

namespace corvantia::MotifPattern {

// Entries that aren't outlines, or whose Clone gives null, are left out, so the result can be
// shorter than the list.
ObjectCopies Objects(const CDecorativeParams::PatternObjects& list)
{
    ObjectCopies copies;
    for (const auto& object : list)
        if (const auto* outlines = dynamic_cast<const COutlines*>(object.get()))
            if (std::unique_ptr<COutlines> copy = outlines->Clone())
                copies.push_back(std::move(copy));
    return copies;
}

void Store(CDecorativeParams::PatternObjects& list, const ObjectCopies& objects)
{
    CDecorativeParams::PatternObjects copies;
    for (const auto& object : objects)
        copies.push_back(object->ClonePatternObject());
    list = std::move(copies);
}

} // namespace corvantia::MotifPattern

namespace corvantia {

void NameCarriedPatterns(CDecorativeParams& record)
{
    record.m_strPattern1 = record.IsSequin() ? record.m_strSequinPattern : record.m_strDecorativePattern;
    // Without a sequin the second name is emptied, so none lingers from before.
    record.m_strPattern2 = record.IsSequin() ? record.m_strSequinShape : std::string();
}

} // namespace corvantia
