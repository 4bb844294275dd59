/*
 * Supplies a minimal stitch object, two colours and builders, so that container tests can set up
 * designs without calculating stitches. Stitched fills the object's stitch list directly, and
 * RegisterFixtures makes its class known to the runtime registry.
 */
#pragma once

#include "objects/core/ExpStitch.h"
#include "objects/core/KindRegistry.h"
#include "objects/core/ObjectTypes.h"
#include "objects/core/design/Design.h"
#include "platform/serial/Archive.h"

#include <initializer_list>
#include <memory>

namespace corvantia::testing {

/// A stitch object for the container tests: editable, with the stitches and colour it is given.
class FixtureStitchObject : public COutlines {
public:
    // Reports itself as a walk, so type checks in the tests expect kWalk for fixtures.
    FixtureStitchObject() : COutlines(ObjectTypeCode::kWalk) { }

    int GetEditFlags() const override { return 1; }
    int IsStitchObject() const override { return 1; }
    std::string GetKindName() const override { return "FixtureWalk"; }
    int GetBoundingRect(CRect2D& rect, int /*flags*/) override { return GetTransformedStitchRect(rect, nullptr); }
    const CRuntimeClass* GetRuntimeClass() const override { return &classRecord; }
    void Serialize(CArchive& ar) override
    {
        // The base schema is stored ahead of the base data and must be read back in the same
        // order, since it is set on the archive before COutlines::Serialize runs.
        std::uint32_t baseSchema = ar.IsStoring() ? ar.StoreSchemaOf(COutlines::classRecord) : 0;
        if (ar.IsStoring())
            ar << baseSchema;
        else
            ar >> baseSchema;
        ar.SetObjectSchema(baseSchema);
        COutlines::Serialize(ar);
    }
    static const CRuntimeClass classRecord;
};

// Inline, so that several test sources can include this header without duplicate definitions.
inline const CRuntimeClass FixtureStitchObject::classRecord{
    "FixtureStitchObject", VersionableSchema | 1, &CreateInstance<FixtureStitchObject>, &COutlines::classRecord, {}};

inline CColorInfo Colour(std::int32_t rgb)
{
    CColorInfo colour;
    colour.m_nColor = rgb;
    return colour;
}

// Red sits in the lowest byte and blue in the third.
inline constexpr std::int32_t kRed = 0x0000FF;
inline constexpr std::int32_t kBlue = 0xFF0000;

/// A stitch object of one colour whose stitches run through the points given.
inline std::unique_ptr<FixtureStitchObject> Stitched(std::int32_t rgb, std::initializer_list<CPoint2D> points)
{
    auto object = std::make_unique<FixtureStitchObject>();
    const CColorInfo colour = Colour(rgb);
    object->SetColorInfo(&colour, 0);
    for (const CPoint2D& p : points)
        object->m_stitches.emplace_back(ExpandedFunction::Stitch, p);
    return object;
}

inline void RegisterFixtures()
{
    // Several tests call this in one process, so registering again must stay harmless.
    RegisterDesignCoreClasses();
    RegisterExpandedStitchClasses();
    RegisterRuntimeClass(FixtureStitchObject::classRecord);
}

} // namespace corvantia::testing
