/*
 * Runs the sewing of a cross-stitch grid, one colour after another. For each colour, Generate
 * marks its vertices, joins its parts, pairs its odd vertices and builds the walk, then EmitPath
 * turns the walk into stitches and trims. The order matters, since each stage works on what the
 * one before left in the graph and in m_path. Vertices are held in grid units and stitches go out
 * in design units, so points are converted at that border. A cancel is answered between the
 * phases, before the colour's walk is emitted.
 */
#include "generator/cross/CrossGridGenerator.h"

#include "generator/core/GeneratorContext.h"
#include "generator/params/StitchParam.h"
#include "platform/host/Prompts.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace corvantia {

namespace {

constexpr char kProgressCaption[] = "Stitching Cross Stitch Element";
/// The window takes the user's input every so many steps of a long loop.
constexpr long long kPumpInterval = 500;
/// A turn smaller than this at a cell centre leaves no needle point there.
constexpr double kStraightThrough = 0.00001;
constexpr int kReverseEmissionMode = 1;

double TurnBetween(CPoint2D a, CPoint2D b)
{
    const double lengths = std::hypot(a.x, a.y) * std::hypot(b.x, b.y);
    if (lengths == 0)
        return 0.0;
    // Rounding can push the quotient slightly past 1, for which acos gives no number. (1,0) and
    // (1,1) give about 0.785 radians.
    const double cosine = std::clamp((a.x * b.x + a.y * b.y) / lengths, -1.0, 1.0);
    return std::acos(cosine);
}

std::string ColourStatus(int colour, int colours, const char* phase)
{
    return "Color: " + std::to_string(colour) + " of " + std::to_string(colours) + " Phase:" + phase;
}

} // namespace

CCrossGridGenerator::CCrossGridGenerator(CGeneratorContext& context) : CCrossWalkGenerator(context)
{
    if (context.HasEntryPoint())
        m_entry = ToGridUnits(context.GetEntryPoint());
    if (context.HasExitPoint())
        m_exit = ToGridUnits(context.GetExitPoint());
}

CCrossGridGenerator::~CCrossGridGenerator()
{
    // Closes the window when Generate is left early. The other places that end it clear the
    // pointer, so it is not ended twice.
    if (m_progress)
        m_progress->EndProgress();
}

int CCrossGridGenerator::OrderMode() const
{
    return CrossParams().StitchingMode;
}

void CCrossGridGenerator::OpenProgress()
{
    m_progress = &CurrentPrompts();
    m_progress->BeginProgress(kProgressCaption);
    m_progress->SetProgressStatus(kProgressCaption);
}

bool CCrossGridGenerator::ReportStatus(const std::string& text)
{
    // Small grids have no window and so cannot be cancelled here.
    if (!m_progress)
        return true;
    m_progress->SetProgressStatus(text);
    if (m_progress->Progress(0, 0))
        return true;
    m_progress->EndProgress();
    m_progress = nullptr;
    return false;
}

void CCrossGridGenerator::PumpMessages(long long step)
{
    // The answer is not looked at here; only a false from ReportStatus stops the run.
    if (m_progress && step % kPumpInterval == 0)
        m_progress->Progress(0, 0);
}

CStitchGraphVertex* CCrossGridGenerator::NearestWithColour(CPoint2D point) const
{
    CStitchGraphVertex* nearest = nullptr;
    double best = 0;
    for (const auto& vertex : m_vertices) {
        // When no vertex has the colour the result is null, and Generate then skips the planning.
        if (!m_hasColour[vertex->m_index])
            continue;
        const double distance = vertex->Position().Distance(point);
        if (!nearest || distance < best) {
            nearest = vertex.get();
            best = distance;
        }
    }
    return nearest;
}

GenStatus CCrossGridGenerator::Generate()
{
    if (!CrossParams().Cells)
        return kGenOk;
    BuildGraph();
    const int colours = std::max(1, CrossParams().ColorTotal);
    for (int colour = 1; colour <= colours; ++colour) {
        m_colour = colour;
        if (!ReportStatus(ColourStatus(colour, colours, "1 of 3")))
            return kCancelled;
        PrepareColour();
        SizeDistanceMatrix();
        CStitchGraphVertex* start = NearestWithColour(m_entry);
        CStitchGraphVertex* end = NearestWithColour(m_exit);
        // With several colours, the last one is given the vertex nearest the exit as both its
        // start and its end.
        if (colour == colours && colours > 1)
            start = end;
        CPoint2D lastPoint;
        if (start) {
            // The earlier colours have no set end; the next one is planned from wherever they
            // finish.
            if (colour < colours)
                end = nullptr;
            const bool reversed = OrderMode() == kReverseEmissionMode;
            // BuildStitchPath begins at end, so the swap makes a walk sewn forwards begin at the
            // entry side. A reversed walk begins at the exit side and is turned round when sewn.
            if (!reversed && end)
                std::swap(start, end);
            ConnectColour(start, end);
            PairOddVertices(start, end);
            if (!ReportStatus(ColourStatus(colour, colours, "2 of 3")))
                return kCancelled;
            BuildStitchPath(start, end);
            if (!ReportStatus(ColourStatus(colour, colours, " 3 of 3")))
                return kCancelled;
            EmitPath(reversed, lastPoint);
        }
        if (colour < colours) {
            EmitStitch(CPoint2D{}, StitchCode::kColourChange);
            ForceNextStitch();
            // lastPoint is in design units, while the search for the nearest vertex measures in
            // grid units.
            m_entry = ToGridUnits(lastPoint);
        }
        ClearPlanning();
    }
    if (m_progress) {
        m_progress->EndProgress();
        m_progress = nullptr;
    }
    return kGenOk;
}

void CCrossGridGenerator::EmitPath(bool reversed, CPoint2D& lastPoint)
{
    std::vector<const CStitchPathStep*> steps;
    steps.reserve(m_path.size());
    for (const CStitchPathStep& step : m_path)
        steps.push_back(&step);
    if (reversed)
        std::reverse(steps.begin(), steps.end());

    const CGeneratorContext& context = Context();
    CPoint2D previous = context.HasEntryPoint() ? context.GetEntryPoint() : CPoint2D{};
    bool earlier = false;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        PumpMessages(static_cast<long long>(i) + 1);
        const CStitchPathStep& step = *steps[i];
        const bool hasNext = i + 1 < steps.size();
        const CPoint2D point = FromGridUnits(step.vertex->Position());
        const CPoint2D next = hasNext ? FromGridUnits(steps[i + 1]->vertex->Position())
                                      : (context.HasExitPoint() ? context.GetExitPoint() : CPoint2D{});
        // Asking for a next and an earlier step keeps the first and last points and stops the
        // placeholder neighbours from being measured. The centre (1,1) between (0,0) and (2,2) is
        // left out, but between (0,0) and (2,0) the thread turns there and it is sewn.
        const bool passesThrough = hasNext && earlier && step.vertex->m_code == CellCode::kCentre
            && TurnBetween(next - point, point - previous) < kStraightThrough;
        // A jump belongs between a step and the one before it in walk order.
        const bool trimBefore = !reversed && step.trim && hasNext;
        // Sewn backwards, the step before in walk order comes next. For the walk A, B, C with the
        // trim on B, the output is C, B, trim, A.
        const bool trimAfter = reversed && step.trim && hasNext;
        if (trimBefore) {
            EmitStitch(CPoint2D{}, StitchCode::kTrim);
            ForceNextStitch();
        }
        if (!passesThrough)
            StitchTo(point);
        if (trimAfter) {
            EmitStitch(CPoint2D{}, StitchCode::kTrim);
            ForceNextStitch();
        }
        previous = point;
        earlier = true;
        lastPoint = point;
    }
}

} // namespace corvantia
