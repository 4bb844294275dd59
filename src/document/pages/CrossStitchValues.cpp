/*
 * Holds the cross stitch page's values between the settings and the controls. Loading takes points
 * from the defaults or merges several objects, marks what differs as mixed, and converts to
 * display units at the end. Storing converts back and skips mixed values, so each object keeps its
 * own setting there.
 */
#include "document/pages/CrossStitchValues.h"

#include "generator/params/CrossStitchParams.h"
#include "objects/special/CrossStitchWalk.h"
#include "platform/host/Host.h"
#include "platform/units/Measurements.h"
#include "styles/PrjDefaults.h"

namespace corvantia {

namespace {

// A mixed member stays mixed: any other value differs from it and sets the marker again.
template <class T> void Merge(T& member, T value, T mixed)
{
    if (member != value)
        member = mixed;
}

// Zero is the mixed marker for lengths and passes through unconverted.
double FromPoints(int kind, double points)
{
    return points != 0.0 ? CurrentHost().Units().FromPoints(kind, points, nullptr, false) : points;
}

double ToPoints(int kind, double display)
{
    return CurrentHost().Units().ToPoints(kind, display);
}

} // namespace

void CCrossStitchValues::LoadParams(const CCrossStitchParams& params, bool first)
{
    if (first) {
        overlap = params.Overlap;
        shape = params.ShapeType;
        // Thickness and stitching mode count from 1 in the parameters and from 0 here; StoreParams
        // adds the 1 back.
        thickness = params.Thickness - 1;
        sizeX = params.XGridDimensions;
        sizeY = params.YGridDimensions;
        stitchingMode = params.StitchingMode - 1;
        // Unequal sizes release the lock, for instance 3 by 2.5, or one mixed size beside a common
        // one. Loading never sets it again.
        if (sizeX != sizeY)
            lock = false;
    } else {
        Merge(overlap, params.Overlap, 0.0);
        Merge(shape, static_cast<int>(params.ShapeType), kMixed);
        Merge(thickness, params.Thickness - 1, kMixed);
        Merge(sizeX, params.XGridDimensions, 0.0);
        Merge(sizeY, params.YGridDimensions, 0.0);
        Merge(stitchingMode, params.StitchingMode - 1, kMixed);
        if (sizeX != sizeY)
            lock = false;
    }
    if (shape < 0 || shape >= kPageShapes)
        shape = kMixed;
}

void CCrossStitchValues::LoadFromDefaults(const CPrjDefaults& defaults)
{
    LoadParams(defaults.CrossStitchParams, true);
    ToDisplayUnits();
}

// Pass 0 sets the values, pass 2 ends loading and ignores the object, and any other pass merges.
// Pass 2 has to come once, after all objects, because merging compares points and a second
// conversion would scale the lengths twice.
void CCrossStitchValues::LoadFromObject(const CCrossStitchWalk* object, int pass)
{
    if (pass == 2) {
        ToDisplayUnits();
        return;
    }
    if (!object)
        return;
    LoadParams(object->Params(), pass == 0);
    // The shape in use overrides the parameter's shape for the first object; later objects must
    // agree in both, or the shape turns mixed.
    const int inUse = object->ShapeInUse();
    if (pass == 0)
        shape = inUse >= 0 && inUse < kPageShapes ? inUse : kMixed;
    else if (inUse != shape)
        shape = kMixed;
}

void CCrossStitchValues::ToDisplayUnits()
{
    overlap = FromPoints(PV_DENSITY, overlap);
    sizeX = FromPoints(PV_STITCH_LEN, sizeX);
    sizeY = FromPoints(PV_STITCH_LEN, sizeY);
}

bool CCrossStitchValues::StoreParams(CCrossStitchParams& params) const
{
    // Read before the parameters are overwritten; the result tells whether either cell size
    // changed, by exact comparison.
    const double oldX = params.XGridDimensions;
    const double oldY = params.YGridDimensions;
    if (overlap != 0.0)
        params.Overlap = ToPoints(PV_DENSITY, overlap);
    if (shape >= 0)
        params.ShapeType = shape;
    if (thickness >= 0)
        params.Thickness = thickness + 1;
    if (sizeX != 0.0)
        params.XGridDimensions = ToPoints(PV_STITCH_LEN, sizeX);
    if (sizeY != 0.0)
        params.YGridDimensions = ToPoints(PV_STITCH_LEN, sizeY);
    if (stitchingMode >= 0)
        params.StitchingMode = stitchingMode + 1;
    return params.XGridDimensions != oldX || params.YGridDimensions != oldY;
}

void CCrossStitchValues::StoreToDefaults(CPrjDefaults& defaults) const
{
    StoreParams(defaults.CrossStitchParams);
}

bool CCrossStitchValues::StoreToObject(CCrossStitchWalk& object) const
{
    const bool resized = StoreParams(object.Params());
    // The wireframe is recalculated with the new parameters before the shape in use is compared,
    // and stitches are generated only after the shape has been applied.
    object.CalcWireframeAt({}, 4);
    if (shape >= 0 && shape != object.ShapeInUse())
        object.ApplyShapeToAll(shape);
    object.GenerateStitches(1);
    object.GenerateCrossStitches();
    return resized;
}

void CCrossStitchValues::SetSize(bool x, double size)
{
    (x ? sizeX : sizeY) = size;
    // While locked, both sizes take the new value, whichever one was edited.
    if (lock)
        (x ? sizeY : sizeX) = size;
}

void CCrossStitchValues::SetLock(bool locked)
{
    lock = locked;
    // Locking makes the cells square by the X size; the previous Y size is lost.
    if (lock)
        sizeY = sizeX;
}

} // namespace corvantia
