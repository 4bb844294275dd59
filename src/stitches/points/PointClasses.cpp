/*
 * Enters the class records of DigitizePoint and DigitizePt in the runtime class registry.
 */
#include "stitches/points/PointClasses.h"

#include "stitches/points/DigitizePoint.h"

namespace corvantia {

void RegisterDigitizedPointClasses()
{
    RegisterRuntimeClass(DigitizePoint::classRecord);
    RegisterRuntimeClass(DigitizePt::classRecord);
}

} // namespace corvantia
