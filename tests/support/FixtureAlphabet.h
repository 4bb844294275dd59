#pragma once

#include "lettering/container/OfaFile.h"
#include "lettering/letters/LetterPayload.h"
#include "lettering/letters/LetterSave.h"
#include "objects/runs/Walk.h"
#include "stitches/points/PointKinds.h"

#include <filesystem>
#include <map>
#include <memory>
#include <vector>

namespace corvantia::testing {

/// The capitals of the fixture alphabet are this high above the baseline.
inline constexpr double kFixtureCapitalHeight = 100.0;

/// Writes the OFA alphabet of stroked capitals A, B, C, D, E and H, each one to three walks, to the file; the
/// classes of runs and letters must be registered. False when the file cannot be made.
inline bool WriteFixtureAlphabet(const std::filesystem::path& file, const CPrjDefaults& defaults)
{
    using Stroke = std::vector<CPoint2D>;
    const std::map<char16_t, std::vector<Stroke>> shapes{
        {u'A', {{{0, 0}, {30, 100}, {60, 0}}, {{12, 40}, {48, 40}}}},
        {u'B', {{{0, 0}, {0, 100}, {35, 100}, {50, 75}, {35, 52}, {0, 52}, {40, 52}, {55, 25}, {40, 0}, {0, 0}}}},
        {u'C', {{{55, 85}, {40, 100}, {15, 100}, {0, 75}, {0, 25}, {15, 0}, {40, 0}, {55, 15}}}},
        {u'D', {{{0, 0}, {0, 100}, {30, 100}, {55, 75}, {55, 25}, {30, 0}, {0, 0}}}},
        {u'E', {{{50, 0}, {0, 0}, {0, 100}, {50, 100}}, {{0, 50}, {40, 50}}}},
        {u'H', {{{0, 0}, {0, 100}}, {{0, 50}, {55, 50}}, {{55, 100}, {55, 0}}}},
    };
    COfaFile container;
    if (!container.Create(file, u""))
        return false;
    for (const auto& [code, strokes] : shapes) {
        CLetterSave letter;
        for (const Stroke& stroke : strokes) {
            auto walk = std::make_unique<CWalk>(&defaults);
            for (const CPoint2D& p : stroke)
                walk->m_mainPoints.Append(p, PointKind::Corner);
            letter.GetObjects().push_back(std::move(walk));
        }
        container.WriteLetter(code, WriteLetterPayload(letter, &defaults), false);
    }
    container.WriteIndex();
    return true;
}

} // namespace corvantia::testing
