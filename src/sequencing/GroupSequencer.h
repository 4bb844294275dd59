#pragma once

namespace corvantia {

/// Lets objects resequence the lists they make (`GetObjectSequencer`) through the resequencer. Called once at
/// start-up with the other registrations.
void RegisterObjectSequencer();

} // namespace corvantia
