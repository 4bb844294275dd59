/*
 * Measures how far a list of records takes the needle from the origin and tells the user when that
 * is too far for a machine file. StitchFileExtent does the measuring, and the other functions
 * compare its result with the limit or put it into words. Distances stay in 0.1 mm until
 * Millimetres formats them.
 */
#include "formats/save/StitchFileReach.h"

#include "formats/io/RecordPosition.h"
#include "platform/host/Prompts.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace corvantia {

namespace {

constexpr double kUnitsPerMillimetre = 10.0;

// Colour change is tested as a bit, so codes that combine it with others are left out too; a trim
// has to match the whole code.
bool MovesNeedle(const CExpandedPoint& record)
{
    const int function = record.GetFunctionCode();
    return (function & ExpandedFunction::ColorChange) == 0 && function != ExpandedFunction::Trim;
}

// Rounds to whole millimetres: 1204 units give "120 mm".
std::string Millimetres(double units)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.0f mm", units / kUnitsPerMillimetre);
    return text;
}

} // namespace

double StitchFileExtent(std::span<const CExpandedPoint> records)
{
    double extent = 0.0;
    for (const CExpandedPoint& record : records) {
        if (!MovesNeedle(record))
            continue;
        const CPoint2D& p = record.GetPoint2D();
        // A position that is not a number lies beyond any reach.
        if (!std::isfinite(p.x) || !std::isfinite(p.y))
            return HUGE_VAL;
        // The larger axis counts, not the diagonal: a record at (300, -400) gives 400, not 500.
        // Converting to double before fabs avoids overflow for the lowest int.
        const IntPoint at = RecordPosition(record);
        extent = std::max({extent, std::fabs(static_cast<double>(at.x)), std::fabs(static_cast<double>(at.y))});
    }
    return extent;
}

bool FitsStitchFile(std::span<const CExpandedPoint> records)
{
    return StitchFileExtent(records) <= kStitchFileReach;
}

void TellBeyondStitchFileReach(const std::string& path, double extent, double reach)
{
    PromptMessage message;
    // The infinite extent that stands for a non-finite position has no length to print, so it gets
    // its own wording.
    const std::string reaches = std::isfinite(extent) ? "reaches " + Millimetres(extent) + " from its origin"
                                                      : "holds a position that is not a number";
    message.text = "Failed to write " + path + "\nThe design " + reaches + "; this kind of machine file holds nothing "
        + "beyond " + Millimetres(reach) + ". Move the design's objects closer together.";
    message.icon = PromptIcon::Error;
    CurrentPrompts().Ask(message);
}

bool StitchFileCanHold(std::span<const CExpandedPoint> records, const std::string& path)
{
    const double extent = StitchFileExtent(records);
    // A design exactly at the limit still fits.
    if (extent <= kStitchFileReach)
        return true;
    TellBeyondStitchFileReach(path, extent);
    return false;
}

} // namespace corvantia
