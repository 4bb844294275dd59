#pragma once

#include <memory>

namespace corvantia {

class CDesign;

namespace bench {

/// A design of `objects` expanded-stitch zigzags, five colours in turn, `stitches` stitches in all: the large
/// machine-file content the document and thumbnail benchmarks measure.
std::unique_ptr<CDesign> MakeZigzagDesign(int objects, int stitches);

} // namespace bench
} // namespace corvantia
