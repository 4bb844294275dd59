/*
 * Holds the one installed sequencer as an atomic, non-owning pointer, so threads can install and
 * fetch it concurrently.
 */
#include "objects/core/ObjectSequencer.h"

#include <atomic>

namespace corvantia {

namespace {

std::atomic<IObjectSequencer*> g_sequencer{nullptr};

} // namespace

void SetObjectSequencer(IObjectSequencer* sequencer)
{
    g_sequencer.store(sequencer);
}

IObjectSequencer* GetObjectSequencer()
{
    return g_sequencer.load();
}

} // namespace corvantia
