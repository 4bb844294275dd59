#pragma once

#include "objects/core/Outlines.h"

#include <cstdint>
#include <span>

namespace corvantia {

class CStyleTextValueParams;

/// What machine functions and markers share: no outline of their own, no stitches of their own unless
/// they say so, no tracker editing, and the class-archive base step that writes nothing at all for a
/// program version that does not know the class.
class CMachineFunctionObject : public COutlines {
public:
    using COutlines::COutlines;

    int IsStitchObject() const override { return 0; }
    void GenerateStitches(int /*mode*/) override { }
    void ApplyTrackerChange(const CRect2D&, const CRect2D&, int, int) override { }
    /// The keyed form of the object base, then the values the class keeps under their property keys.
    bool Serialize(CXArchive& ar) override;
    using COutlines::Serialize;
    /// Equal as objects and in the values of their class.
    bool Equals(const CXObject& other) const override;

protected:
    /// The class's own values in keyed archives; most markers carry none there.
    virtual void ExchangeKeyedValues(CXArchive& /*ar*/) { }
    /// Whether another object of the same class holds the same values.
    virtual bool SameValues(const CMachineFunctionObject& /*other*/) const { return true; }
    /// Stores or loads the base part under the class's schema and answers that schema; 0xFFFF means
    /// the archive's version does not know the class, and nothing was written or read.
    std::uint32_t SerializeBase(CArchive& ar, const CRuntimeClass& cls);
    /// The machine-function values of the object's style record (bore width, speed and the like), made on
    /// first use like the record itself.
    CStyleTextValueParams& TextValues() const;
};

/// Raises the archive fault for a schema that the class cannot read (loading) or write (storing).
[[noreturn]] void ThrowSchemaFault(const CArchive& ar);

} // namespace corvantia
