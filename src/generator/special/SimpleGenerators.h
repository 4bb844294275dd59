#pragma once

#include "generator/core/ObjectGenerator.h"

namespace corvantia {

/// Manual objects: every key point is a needle penetration; moves longer than the maximum are cut by jumps.
class CManualGenerator : public CObjectGenerator {
public:
    explicit CManualGenerator(CGeneratorContext& context);
    GenStatus Generate();
};

/// Borer objects: an opening code, a securing figure that depends on the hole size, and a closing code.
class CBorerGenerator : public CObjectGenerator {
public:
    /// Answered by `Generate` for a borer without a position.
    static constexpr GenStatus kNoPosition = static_cast<GenStatus>(-1);

    using CObjectGenerator::CObjectGenerator;
    GenStatus Generate();
};

/// The object kind that has no stitches.
class CEmptyGenerator : public CObjectGenerator {
public:
    using CObjectGenerator::CObjectGenerator;
    GenStatus Generate() { return kGenOk; }
};

} // namespace corvantia
