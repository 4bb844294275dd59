/*
 * Does nothing in every mapping; Adjust leaves px and py unwritten, so they must start at zero.
 */
#include "fillengine/transform/SGTransformation.h"

namespace corvantia {

CSGTransformation::~CSGTransformation() = default;

void CSGTransformation::CalcWireframe(double&, double&)
{
}

void CSGTransformation::CalcStitch(double&, double&)
{
}

void CSGTransformation::Adjust(double, double, double&, double&)
{
}

} // namespace corvantia
