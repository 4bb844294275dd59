#pragma once

#include <cstdint>

namespace corvantia {

class CStitchParam;

/// How an object recomputes its wireframe after its points changed.
namespace WireframeMode {
inline constexpr int Recalculate = 4;
} // namespace WireframeMode

/// The array of an object's output sequence that a stitch lies in.
namespace StitchPart {
inline constexpr int Stitches = 0;
inline constexpr int TieIn = 1;
inline constexpr int TieOff = 2;
} // namespace StitchPart

/// The object stitch generator: fills the stitch array that the record points to and answers a status.
using StitchGeneratorEntry = std::uint16_t (*)(CStitchParam* params);

/// Sets the generator that objects call to make their stitches (the object stitch generator unless a
/// caller sets another); null makes nothing.
void SetStitchGenerator(StitchGeneratorEntry entry);
StitchGeneratorEntry GetStitchGenerator();

/// The two process-wide switches of stitch generation, both on at start: objects generate stitches only
/// while both are on. Tools that build objects for previews switch one off for their duration.
bool IsStitchGenerationEnabled();
void SetStitchGenerationEnabled(bool on);
bool IsStitchGenerationAllowed();
void SetStitchGenerationAllowed(bool on);

/// Switches generation off (or on) for a scope and puts the switch back as it was.
class StitchGenerationScope {
public:
    enum class Switch { Enabled, Allowed };
    StitchGenerationScope(Switch which, bool on);
    ~StitchGenerationScope();
    StitchGenerationScope(const StitchGenerationScope&) = delete;
    StitchGenerationScope& operator=(const StitchGenerationScope&) = delete;

private:
    Switch m_which;
    bool m_previous;
};

} // namespace corvantia
