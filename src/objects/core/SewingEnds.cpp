/*
 * Chooses the accessor that yields an object's real sewing start or end, by testing its class at
 * run time.
 */
#include "objects/core/SewingEnds.h"

#include "objects/core/Outlines.h"
#include "objects/runs/Walk.h"
#include "objects/vectors/VectorObject.h"

namespace corvantia {

namespace {

// The casts also match classes derived from these two.
bool KeepsEndsSwapped(const COutlines& object)
{
    return dynamic_cast<const CWalk*>(&object) || dynamic_cast<const CVectorObject*>(&object);
}

} // namespace

DigitizePoint* SewingStartPoint(COutlines& object)
{
    return KeepsEndsSwapped(object) ? object.GetExitPointPtr() : object.GetEntryPointPtr();
}

DigitizePoint* SewingEndPoint(COutlines& object)
{
    return KeepsEndsSwapped(object) ? object.GetEntryPointPtr() : object.GetExitPointPtr();
}

} // namespace corvantia
