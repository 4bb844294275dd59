#pragma once

#include <string>
#include <vector>

namespace corvantia {

class DigitizePt;

// The text form of stitch arrays is StitchListText, declared with the object base: "x y " pairs rounded to
// one decimal, with an "F<code> " token wherever the function code changes (plain stitches at the start
// carry none).

/// The same form for wireframe points, with the point kind in place of the function code.
int WireframeListText(bool store, std::vector<DigitizePt>& points, std::string& text);

} // namespace corvantia
