#pragma once

#include "generator/cross/CrossStitchGraph.h"
#include "generator/cross/CrossWalkGenerator.h"
#include "generator/params/CrossStitchParams.h"

#include <list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace corvantia {

class Prompts;

/// Sews the cell grid of a cross-stitch object: the cells' legs become an undirected graph of cell points, and
/// each colour, in ascending number, is planned into one walk (parts joined, odd points paired, an Euler walk
/// that prefers the edge the stitching mode scores highest) and sewn, with trims where the walk jumps and a
/// colour change between colours. Grids of more than 4000 points show the progress window, which can cancel.
class CCrossGridGenerator : public CCrossWalkGenerator {
public:
    /// Answered by `Generate` when the user cancelled.
    static constexpr GenStatus kCancelled = 1;
    /// Grids with more points than this show the progress window.
    static constexpr std::size_t kProgressVertexCount = 4000;

    explicit CCrossGridGenerator(CGeneratorContext& context);
    ~CCrossGridGenerator() override;

    GenStatus Generate() override;

    /// Design units to grid units, and back; the two differ by half a cell.
    CPoint2D ToGridUnits(CPoint2D point) const;
    CPoint2D FromGridUnits(CPoint2D point) const;

    // The graph, built once.
    void BuildGraph();
    void AddCellEdges(int column, int row, const CCrossStitchParams::Cell& cell, int& counter);
    CStitchGraphVertex* AddVertex(int column, int row, int& counter, int code);
    CStitchGraphEdge* AddEdge(CStitchGraphVertex* from, CStitchGraphVertex* to);

    // The planning of one colour.
    void PrepareColour();
    void ConnectColour(CStitchGraphVertex* start, CStitchGraphVertex*& end);
    CStitchGraphVertex* ConnectNextPart(int partStamp, const std::vector<CStitchGraphVertex*>& visited);
    bool IsOddVertex(
        const CStitchGraphVertex& vertex, const CStitchGraphVertex* start, const CStitchGraphVertex* end) const;
    void SizeDistanceMatrix();
    void PairOddVertices(const CStitchGraphVertex* start, const CStitchGraphVertex* end);
    int MatchOddVertices(std::vector<CStitchGraphVertex*>& odd);
    std::vector<CStitchGraphVertex*> OrderGroup(CStitchGraphVertex* first);
    float GetDistance(const CStitchGraphVertex& from, const CStitchGraphVertex& to);
    /// The distance when it is at most `bound`; infinity when it is farther.
    float DistanceWithin(const CStitchGraphVertex& from, const CStitchGraphVertex& to, float bound);
    /// Runs the shortest-path search from the source until `to` is reached for good, or until what is left lies
    /// farther than `bound`.
    void ComputeDistances(const CStitchGraphVertex& source, const CStitchGraphVertex& to, float bound);
    /// The edges of a shortest way from `from` to `to`, in order; false when there is none.
    bool TracePath(CStitchGraphVertex* from, CStitchGraphVertex* to, std::vector<CStitchGraphEdge*>& edges);
    void BuildStitchPath(CStitchGraphVertex* start, CStitchGraphVertex* end);
    void WalkEulerPath(CStitchGraphVertex* first);
    int ScoreEdge(const CStitchGraphVertex& previous, const CStitchGraphVertex& current,
        const CStitchGraphVertex& candidate) const;

    const std::vector<std::unique_ptr<CStitchGraphVertex>>& Vertices() const { return m_vertices; }
    const std::vector<std::unique_ptr<CStitchGraphEdge>>& Edges() const { return m_edges; }
    /// The walk of the colour being planned, in walk order.
    const std::list<CStitchPathStep>& Path() const { return m_path; }
    void SetCurrentColour(int colour) { m_colour = colour; }

private:
    static constexpr int kWalkedStamp = 30000;
    using Step = std::list<CStitchPathStep>::iterator;

    void OpenProgress();
    /// Shows the status text and lets the window take the user's input; false when the user cancelled.
    bool ReportStatus(const std::string& text);
    void PumpMessages(long long step);
    CStitchGraphVertex* NearestWithColour(CPoint2D point) const;
    bool Reachable(const CStitchGraphVertex& from, const CStitchGraphVertex& to);
    /// The representative of the vertex's connected part of the graph, edges of every colour and kind counted.
    int PartOf(int vertex);
    CStitchGraphEdge* AppendEdge(std::unique_ptr<CStitchGraphEdge> edge, bool attach);
    int OrderMode() const;
    /// Whether the colour's walk has still to take the edge.
    static bool Usable(const CStitchGraphEdge& edge) { return edge.m_flag && edge.m_used != kWalkedStamp; }
    int ScoreStep(
        const CStitchGraphVertex* previous, const CStitchGraphVertex& current, const CStitchGraphEdge& edge) const;
    /// The step after which the walk goes on when it is stuck, or none when every edge has been walked.
    std::optional<Step> FindResumeStep(CStitchGraphVertex*& current, CStitchGraphVertex*& previous);
    /// Adds the step to the walk after `after` (at its end when none) and answers it.
    Step InsertStep(std::optional<Step> after, const CStitchPathStep& step);
    /// Spreads the labels around a step whose neighbours left it no room.
    void Relabel(Step crowded);
    void NoteLive(Step step);
    void EdgeWalked(const CStitchGraphEdge& edge);
    void ReplaceTravelSteps();
    void EmitPath(bool reversed, CPoint2D& lastPoint);
    void ClearPlanning();

    std::list<CStitchPathStep> m_path;
    std::vector<std::unique_ptr<CStitchGraphVertex>> m_vertices;
    std::vector<CStitchGraphVertex*> m_vertexIndex;
    std::vector<std::unique_ptr<CStitchGraphEdge>> m_edges;
    std::vector<std::unique_ptr<CStitchGraphEdge>> m_pairingEdges;
    int m_colour = 1;
    CPoint2D m_entry;
    CPoint2D m_exit;
    Prompts* m_progress = nullptr;

    /// A shortest-path search from one vertex, run only as far as the distances asked of it so far. It sees the
    /// edges there were when it began, as a search run whole at that moment would.
    struct DistanceSearch {
        std::vector<float> distance;
        std::vector<char> finished;
        std::vector<std::pair<float, int>> frontier;
        int edgesSeen = -1;
    };
    DistanceSearch& SearchFrom(const CStitchGraphVertex& source);
    /// Finishes the nearest vertex on the search's frontier and answers it; -1 when nothing is left to reach.
    int SettleNext(DistanceSearch& search);
    /// The distance from the vertex to the nearest odd vertex of another group of odd size; FLT_MAX for none.
    float NearestOtherGroup(const CStitchGraphVertex& from, const std::vector<CStitchGraphVertex*>& odd,
        const std::vector<int>& groupOf, const std::vector<std::vector<CStitchGraphVertex*>>& groups);

    // Per colour.
    std::vector<DistanceSearch> m_searches;
    int m_edgesMade = 0;
    /// Which vertices have an edge of the colour being planned.
    std::vector<char> m_hasColour;
    std::vector<unsigned> m_searchMarks;
    /// The connected parts of the graph while a colour's parts are joined, as a forest of vertex indices.
    std::vector<int> m_partParent;
    unsigned m_searchGeneration = 0;
    // While a colour is walked: the edges each vertex has left, and the steps at vertices that have some.
    std::vector<int> m_usable;
    std::map<std::uint64_t, Step> m_live;
    std::vector<std::vector<Step>> m_stepsAt;
};

} // namespace corvantia
