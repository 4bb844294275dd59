#pragma once

#include "geometry/points/Point2D.h"

#include <vector>

namespace corvantia {

class CStitchPath;

/// How the rungs of one run are shared out over the sections of a column: each section weighs its longer
/// side (or its centre line at a sharp corner), and gap sections cut the column into groups.
struct SectionPlan {
    /// Cumulative weights at the start of every section, and the total at the end; not normalised.
    std::vector<double> weights{0.0};
    std::vector<int> corners;
    std::vector<int> gaps;
    double total = 0.0;
    int sections = 0;

    double WeightAt(int section) const { return weights[static_cast<std::size_t>(section)]; }
    bool IsCorner(int section) const { return corners[static_cast<std::size_t>(section)] != 0; }
};

SectionPlan BuildSectionPlan(const CStitchPath& first, const CStitchPath& second, bool matched, int keyCount);

/// The point of a part at one of its key points.
CPoint2D PointAtKey(const CStitchPath& part, int key);

/// The section and fraction of a weighted distance: the last section of the group that starts below it.
void LocateInSections(
    const SectionPlan& plan, double distance, int firstSection, int closingSection, int& section, double& fraction);

} // namespace corvantia
