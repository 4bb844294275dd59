#pragma once

namespace corvantia {

class CStyleDefaults;

/// The class archive's styles keep how an object of a pattern kind lays its pattern in the fill's decorative stitch
/// mode; the style's pattern record, whose "StitchMode" the object follows, takes it from there when the style is
/// read. Styles of walks, groups and complex fills are left as they are.
void TakeStoredPatternLayout(CStyleDefaults& style, int objectType);

} // namespace corvantia
