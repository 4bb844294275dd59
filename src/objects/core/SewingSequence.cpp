/*
 * Holds the stitch generator entry and two independent generation switches in file-wide variables,
 * reached through plain getters and setters. StitchGenerationScope changes one switch for the
 * length of a block.
 */
#include "objects/core/SewingSequence.h"

#include "generator/GenerateStitches.h"

namespace corvantia {

namespace {

// Everything that generates stitches runs on the user-interface thread.
StitchGeneratorEntry g_generator = &GenerateStitches;
bool g_generationEnabled = true;
bool g_generationAllowed = true;

} // namespace

void SetStitchGenerator(StitchGeneratorEntry entry)
{
    g_generator = entry;
}
StitchGeneratorEntry GetStitchGenerator()
{
    return g_generator;
}

bool IsStitchGenerationEnabled()
{
    return g_generationEnabled;
}
void SetStitchGenerationEnabled(bool on)
{
    g_generationEnabled = on;
}
bool IsStitchGenerationAllowed()
{
    return g_generationAllowed;
}
void SetStitchGenerationAllowed(bool on)
{
    g_generationAllowed = on;
}

// The old value is read in the initialiser list, before the body overwrites it.
StitchGenerationScope::StitchGenerationScope(Switch which, bool on)
    : m_which(which), m_previous(which == Switch::Enabled ? g_generationEnabled : g_generationAllowed)
{
    (which == Switch::Enabled ? g_generationEnabled : g_generationAllowed) = on;
}

// Puts back the saved value, not simply true, so nested scopes on one switch unwind in order.
StitchGenerationScope::~StitchGenerationScope()
{
    (m_which == Switch::Enabled ? g_generationEnabled : g_generationAllowed) = m_previous;
}

} // namespace corvantia
