/*
 * Carries colours, pen width and smoothing between the page and either the project defaults or a
 * set of vector objects. Loading goes through numbered passes that also list the objects, and the
 * previews work on that list. `Preview`, `KeepPreview` and `CancelPreview` share `m_previewing`,
 * which tells whether the objects hold a backup of their points. Pass 2 has to come before a
 * preview, since it records the smoothing that a cancel returns to.
 */
#include "document/pages/VectorValues.h"

#include "objects/core/ObjectTypes.h"
#include "objects/vectors/VectorObject.h"
#include "styles/PrjDefaults.h"

#include <array>
#include <cmath>

namespace corvantia {

namespace {

// Red lies in the lowest byte: Rgb(0, 128, 255) is 128 * 256 + 255 * 65536 = 16744448.
constexpr int Rgb(int r, int g, int b)
{
    return r | (g << 8) | (b << 16);
}

/// "Black", "Gray", "White", "Red", "Green", "Blue", "Yellow".
constexpr std::array<int, CVectorValues::kNamedColours> kNamed{Rgb(0, 0, 0), Rgb(127, 127, 127), Rgb(255, 255, 255),
    Rgb(255, 0, 0), Rgb(0, 255, 0), Rgb(0, 128, 255), Rgb(255, 255, 0)};

// Halves go up: 0.25 becomes floor(2.5 + 0.5) / 10 = 0.3.
double RoundedWidth(double width)
{
    return std::floor(width * 10.0 + 0.5) / 10.0;
}

} // namespace

// An entry outside 0 to 6 gives `kClear`, "Other" included, so a caller has to handle that entry
// itself.
int CVectorValues::NamedColour(int entry)
{
    return entry >= 0 && entry < kNamedColours ? kNamed[static_cast<std::size_t>(entry)] : kClear;
}

int CVectorValues::EntryOf(int colour)
{
    if (colour == kMixedColour)
        return -1;
    if (colour == kClear)
        return kClearEntry;
    // Only an exact match counts: Rgb(0, 0, 254) is "Other", not "Blue".
    for (int entry = 0; entry < kNamedColours; ++entry)
        if (kNamed[static_cast<std::size_t>(entry)] == colour)
            return entry;
    return kOtherEntry;
}

void CVectorValues::LoadFromDefaults(const CPrjDefaults& defaults)
{
    // With an empty list the preview methods have no objects to change.
    m_objects.clear();
    brush = defaults.VectorFillColor;
    pen = defaults.VectorLineColor;
    width = RoundedWidth(defaults.VectorPenWidth);
}

void CVectorValues::StoreToDefaults(CPrjDefaults& defaults) const
{
    if (brush != kMixedColour)
        defaults.VectorFillColor = brush;
    if (pen != kMixedColour)
        defaults.VectorLineColor = pen;
    if (width != kMixedWidth)
        defaults.VectorPenWidth = width;
}

void CVectorValues::LoadFromObject(COutlines* object, int pass)
{
    if (pass == 2) {
        restoreSmoothing = smoothing;
        return;
    }
    auto* vector = dynamic_cast<CVectorObject*>(object);
    if (!vector)
        return;
    if (pass == 0) {
        linePage = vector->ObjectType() == ObjectTypeCode::kVectorLine;
        m_previewing = false;
        m_objects.assign(1, vector);
        brush = vector->GetFillColor();
        pen = vector->GetLineColor();
        width = RoundedWidth(vector->GetLineWidth());
        smoothing = vector->m_nCurveSmoothing;
        return;
    }
    // One fill among the objects is enough to show the fill's controls.
    if (vector->ObjectType() == ObjectTypeCode::kVectorFill)
        linePage = false;
    m_objects.push_back(vector);
    if (vector->GetFillColor() != brush)
        brush = kMixedColour;
    if (vector->GetLineColor() != pen)
        pen = kMixedColour;
    // The unrounded width is compared with the rounded one kept: two widths of 0.25 are mixed.
    if (vector->GetLineWidth() != width)
        width = kMixedWidth;
    if (vector->m_nCurveSmoothing != smoothing)
        smoothing = kMixedSmoothing;
}

void CVectorValues::StoreToObject(COutlines& object) const
{
    auto* vector = dynamic_cast<CVectorObject*>(&object);
    if (!vector)
        return;
    if (brush != kMixedColour)
        vector->SetFillColor(brush);
    if (pen != kMixedColour)
        vector->SetLineColor(pen);
    if (width != kMixedWidth)
        vector->SetLineWidth(width);
    // Smoothing is written only after a preview or on request; otherwise storing a colour would
    // also smooth the outlines again.
    if ((m_previewing || applySmoothing) && smoothing != kNoSmoothing)
        vector->SetSmoothingLevel(smoothing);
}

void CVectorValues::Preview()
{
    // The backup is taken once, before the first smoothing. Taking it at each slider move would
    // replace the original points with smoothed ones.
    if (!m_previewing) {
        m_previewing = true;
        for (CVectorObject* object : m_objects)
            object->BackupPoints(-1);
    }
    if (smoothing == kNoSmoothing)
        return;
    for (CVectorObject* object : m_objects)
        object->SetSmoothingLevel(smoothing);
}

void CVectorValues::KeepPreview()
{
    if (!m_previewing)
        return;
    for (CVectorObject* object : m_objects)
        object->BackupPoints(2);
    m_previewing = false;
}

void CVectorValues::CancelPreview()
{
    if (!m_previewing)
        return;
    for (CVectorObject* object : m_objects) {
        // A shape whose contours stand in its companion is refitted from its original points instead.
        if (object->Companion()) {
            if (restoreSmoothing != kNoSmoothing)
                object->SetSmoothingLevel(restoreSmoothing);
            continue;
        }
        // The points come back from the backup, so the level is set as a plain field;
        // `SetSmoothingLevel` would smooth the restored outline again.
        object->BackupPoints(1);
        if (restoreSmoothing != kNoSmoothing)
            object->m_nCurveSmoothing = restoreSmoothing;
    }
    m_previewing = false;
}

} // namespace corvantia
