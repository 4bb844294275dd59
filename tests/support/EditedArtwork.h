#pragma once

#include "geometry/points/Point2D.h"

#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace corvantia::testing {

/// A change a user of a drawing program makes to positions of exported artwork, in design units.
using PointEdit = std::function<CPoint2D(const CPoint2D&)>;

inline PointEdit Shift(double dx, double dy)
{
    return [dx, dy](const CPoint2D& p) { return CPoint2D(p.x + dx, p.y + dy); };
}

/// Rewrites the positions of exported Illustrator artwork: of the paths written for the objects whose record
/// (counted from 0 in file order) the choice names, or with no choice of every path, markers included.
inline std::string EditExportedPaths(
    const std::string& text, const PointEdit& edit, const std::function<bool(int)>& chosen = nullptr)
{
    constexpr double kPagePointsPerUnit = 72.0 / 254.0;
    constexpr double kPageCentreX = 306;
    constexpr double kPageCentreY = 396;
    std::istringstream in(text);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    const auto rewrite = [&](std::string& line) {
        std::istringstream words(line);
        std::vector<std::string> tokens;
        for (std::string word; words >> word;)
            tokens.push_back(word);
        const std::string op = tokens.empty() ? "" : tokens.back();
        if (op != "m" && op != "L" && op != "l" && op != "c" && op != "C")
            return;
        std::string rewritten;
        for (std::size_t t = 0; t + 1 < tokens.size(); t += 2) {
            const CPoint2D design((std::stod(tokens[t]) - kPageCentreX) / kPagePointsPerUnit,
                (std::stod(tokens[t + 1]) - kPageCentreY) / kPagePointsPerUnit);
            const CPoint2D moved = edit(design);
            rewritten += std::to_string(moved.x * kPagePointsPerUnit + kPageCentreX) + " "
                + std::to_string(moved.y * kPagePointsPerUnit + kPageCentreY) + " ";
        }
        line = rewritten + op + "\r";
    };
    std::size_t segment = 0;
    int records = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (!chosen) {
            rewrite(lines[i]);
            continue;
        }
        if (lines[i].find(") XT") == std::string::npos)
            continue;
        if (lines[i].find("/CorvantiaData") != std::string::npos && chosen(records++))
            for (std::size_t k = segment; k < i; ++k)
                rewrite(lines[k]);
        segment = i + 1;
    }
    std::string edited;
    for (const std::string& line : lines)
        edited += line + "\n";
    return edited;
}

/// The paths of the `index`-th object record alone.
inline std::string EditExportedObject(const std::string& text, int index, const PointEdit& edit)
{
    return EditExportedPaths(text, edit, [index](int record) { return record == index; });
}

} // namespace corvantia::testing
