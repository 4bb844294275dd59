/*
 * Collects the status page's numbers by letting designs or objects add themselves to one
 * accumulator, which is then copied into plain figures. The page context's mode decides who
 * contributes. A missing document or an unhandled mode returns the initial figures before anything
 * is copied.
 */
#include "document/pages/StatusFigures.h"

#include "document/Oru4Doc.h"
#include "document/pages/PageContext.h"
#include "objects/core/StatusInfo.h"
#include "objects/core/design/Design.h"

#include <cmath>
#include <numeric>

namespace corvantia {

StatusFigures StatusFigures::OfPageContext()
{
    StatusFigures figures;
    const CPageContext& context = PageContext();
    if (!context.document)
        return figures;
    COru4Doc& document = *context.document;
    CStatusInfo statistics;
    switch (context.mode) {
    case PageMode::kAllDesigns:
        for (const auto& design : document.Designs())
            design->AddToColorSequence(statistics);
        break;
    case PageMode::kWholeDesign:
        if (CDesign* root = PageRootDesign(document))
            root->AddToColorSequence(statistics);
        break;
    case PageMode::kSelection:
        if (CDesign* root = PageRootDesign(document); root && context.hasObjects)
            root->AddChildrenToColorSequence(statistics, &context.objects);
        break;
    default:
        return figures;
    }
    // Extents with left beyond right mean that no stitch was met, and position and length figures
    // then keep their zeros. Equal edges still count as stitches.
    figures.hasStitches = statistics.m_extents.left <= statistics.m_extents.right;
    if (figures.hasStitches) {
        figures.minimumX = statistics.m_extents.left;
        figures.maximumX = statistics.m_extents.right;
        figures.minimumY = statistics.m_extents.top;
        figures.maximumY = statistics.m_extents.bottom;
        figures.endX = statistics.m_previous.x;
        figures.endY = statistics.m_previous.y;
        // Lengths are rounded to whole points with halves going away from zero, so 12.5 becomes
        // 13.
        figures.shortest = static_cast<int>(std::lround(statistics.m_dShortestStitch));
        figures.longest = static_cast<int>(std::lround(statistics.m_dLongestStitch));
    }
    figures.colorStitches = statistics.m_stitchCounts;
    // The total is summed from the colour counts, so {120, 80} gives 200 and the two cannot
    // disagree.
    figures.total = std::accumulate(figures.colorStitches.begin(), figures.colorStitches.end(), 0);
    figures.locked = statistics.m_bLocked != 0;
    return figures;
}

} // namespace corvantia
