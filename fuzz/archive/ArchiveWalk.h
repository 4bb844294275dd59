#pragma once

namespace corvantia {

class CXArchive;

/// Reads everything a keyed archive holds: every element by walking the children, every value kind, blocks, and
/// objects created by class name (the probe class is registered under the name "Probe").
void WalkArchive(CXArchive& ar);

} // namespace corvantia
