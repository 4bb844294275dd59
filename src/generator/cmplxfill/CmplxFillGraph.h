#pragma once

#include "generator/cmplxfill/FillRegion.h"
#include "generator/cmplxfill/RouteGraph.h"
#include "geometry/points/Point2D.h"

#include <memory>
#include <vector>

namespace corvantia {

class CFillOutlineSet;
class CGeneratorContext;
class CRegionStitcher;
class CStitchParam;

/// Whether a complex fill sews in a single pass (column end mode 1): one run from the entry to the exit over
/// the sides and middles of its regions, its rows inset from the outline, without travel rows.
bool IsSinglePass(const CStitchParam& record);

/// One step of a fill's stitching: a region whose rows are sewn, or crossed without sewing them.
struct StitchJob {
    enum Action { kStitch = 1, kPass = 2 };
    enum Direction { kUp = 1, kDown = 2 };

    CFillRegion* region = nullptr;
    int action = kStitch;
    int direction = kUp;
};

/// One item of a route's stitch plan: a region sewn or run over, upwards (1) or downwards (2).
struct StitchPlanItem {
    CFillRegion* region = nullptr;
    int action = StitchJob::kStitch;
    int direction = StitchJob::kUp;
};

/// The regions of one layer of a complex fill, their order and the stitch jobs that sew them. It owns its
/// regions, the travel graph whose finer rows lead travel through the inside of the fill, and the region
/// stitcher while it holds one; the stitcher passes from layer to layer so that one object sews in one run.
class CCmplxFillGraph {
public:
    CCmplxFillGraph(CFillOutlineSet& set, CGeneratorContext& context);
    ~CCmplxFillGraph();
    CCmplxFillGraph(const CCmplxFillGraph&) = delete;
    CCmplxFillGraph& operator=(const CCmplxFillGraph&) = delete;

    void BuildRegions();
    void AdjustRowEnds();
    void PlanSequence();
    /// Readies the stitcher and, when the output already holds stitches, continues the run from the point.
    void SetStartPoint(const CPoint2D& point);
    void BuildStitchJobs();
    void JoinFirstJob();
    void FindMainStart();
    void EmitStitchJobs();

    /// The points by which the needle goes from one row-frame point to another without leaving the fill: the
    /// end alone when the straight line stays inside.
    std::vector<CPoint2D> InsidePath(const CPoint2D& from, const CPoint2D& to) const;
    /// The way from one point to another along the outline they both lie nearest to; empty when there is none.
    std::vector<CPoint2D> AlongOutline(const CPoint2D& from, const CPoint2D& to) const;
    /// Whether the straight line between two row-frame points stays inside the fill.
    bool RunsInside(const CPoint2D& a, const CPoint2D& b) const;

    /// Whether no row end of the fill row nearest to height y lies between a and b; otherwise `hit` receives
    /// the first row end met going from a towards b. Asked of the travel graph.
    bool ClearRun(double a, double b, double y, double& hit) const;
    /// The region and relative row of the travel graph's row at height y with these ends.
    bool FindTravelRow(double left, double right, double y, const CFillRegion*& region, int& row) const;
    /// A path between two rows of one of this graph's regions along the travel graph's finer rows: 0 when it
    /// wrote one, 1 when the way is straight (or cannot be found) and `path` stays empty.
    int RouteThroughTravelGraph(const CFillRegion& region, int startRow, int endRow, const CPoint2D& start,
        const CPoint2D& end, std::vector<CPoint2D>& path) const;
    const CRouteGraph& RouteGraph() const { return m_routeGraph; }
    const CPoint2D& LeadInPoint() const { return m_leadInPoint; }
    const CPoint2D& LeadOutPoint() const { return m_leadOutPoint; }

    /// Sews the regions beyond a region of a decorative fill that are not yet sewn, below it (`below`) or above
    /// it, stopping at the next region of the sequence, and ends with the region's own end row on that side.
    void WalkBranches(CFillRegion* region, CFillRegion* next, int side, bool below);
    /// Travel from a region to its neighbour along the outline between their first (last) rows.
    void TravelAroundGap(CFillRegion* from, CFillRegion* to, int side, bool firstRows);

    bool HasRegions() const { return !m_regions.empty(); }
    const std::vector<std::unique_ptr<CFillRegion>>& Regions() const { return m_regions; }
    const std::vector<StitchJob>& Jobs() const { return m_jobs; }
    std::vector<StitchJob>& Visits() { return m_jobs; }
    CFillOutlineSet& OutlineSet() const { return *m_set; }
    CGeneratorContext& Context() const { return *m_context; }
    const CStitchParam& Record() const;
    CRegionStitcher* Stitcher() const { return m_stitcher.get(); }
    std::unique_ptr<CRegionStitcher> TakeStitcher();
    void GiveStitcher(std::unique_ptr<CRegionStitcher> stitcher);
    /// Replaces the stitcher by a new grid stitcher, prepared as every stitcher a graph creates.
    void UseGridStitcher();
    void SetTravelGraph(std::unique_ptr<CCmplxFillGraph> graph, int divisor);
    CCmplxFillGraph* TravelGraph() const { return m_travelGraph.get(); }

    const CPoint2D& StartPoint() const { return m_startPoint; }
    const CPoint2D& MainStart() const { return m_mainStart; }
    double HalfSpacing() const { return m_halfSpacing; }
    double BottomRowY() const { return m_bottomRowY; }
    bool IsUnderlay() const { return m_kind != 0; }
    bool IsDecorative() const { return m_decorative != 0; }
    bool IsLinkedEnds() const { return m_linkedEnds; }
    bool HasSplitChildren() const { return m_splitChildren; }
    bool FromOverlapSweep() const { return m_fallback != 0; }
    void SetLeadInSwitch(int on) { m_leadInSwitch = on; }
    void SetFirstRegionSwitch(int on) { m_firstRegionSwitch = on; }

private:
    void CleanRowEnds();
    /// Moves the first and last row ends by the record's random edge, when its flags ask for one.
    void RandomiseRowEnds();
    bool EventSweep();
    void RemoveEmptyRegions();
    void OverlapSweep();
    void InsetUnderlayRows();
    void InsetRow(double& left, double& right, double y, double margin) const;
    /// The single pass keeps a fixed distance from the ends of rows long enough, and collapses the others.
    static void InsetSinglePassRow(double& left, double& right);
    bool InsetEnd(double& end, double other, double y, double margin) const;
    double DistanceToContours(const CPoint2D& p, CPoint2D& nearest) const;
    void CreateStitcher();
    void ResetStitcher();

    CFillRegion* LocateEnd(const CPoint2D& p, bool entry, CFillRegion* region, CFillRegion*& upper, bool update = true);
    void FindLeadPoints();
    CPoint2D InRowBand(CPoint2D p) const;

    // Corners of the regions and the links between them, which the linked-ends plan routes over.
    void AddCorners(CFillRegion* region, int end);
    CRouteNode* CornerOf(const CFillRegion* region, int side) const;
    void AddLink(CFillRegion* a, int sideA, CFillRegion* b, int sideB, int kind, const CPoint2D& at);
    void DropCorners(const CFillRegion* region);
    CRouteNode* FindCorner(const CFillRegion* region, int side, int end) const;

    // The linked-ends plan: a route over the corners, sewn directly.
    void PlanByGraphRoute();
    void FindRouteEnds(CRouteNode*& start, CRouteNode*& end);
    CRouteNode* SplitForRouteEnd(const CPoint2D& point, CFillRegion* region, bool entry, CFillRegion** lower);
    void PrepareRouteGraph();
    void AddSideEdges(CFillRegion* region, bool singlePass);
    void BuildEdgePath(CRouteEdge& edge, bool singlePass) const;
    void MergePatternRows();
    void StitchRouteDirect();
    void StitchRouteAlongPaths();
    void StitchSideEdgeStep(const CRouteStep& step);
    void StitchRowEdgeStep(const CRouteStep& step);
    void TravelAlongPath(const std::vector<CPoint2D>& path, bool forward);
    void TravelAlongRegionSide(const CRouteEdge& side, int a, int b);

    // The sequenced plan: a route over the regions' middle nodes, turned into stitch jobs.
    void PlanByRegionRoute();
    void BuildRouteNodes(CFillRegion* startRegion, CFillRegion* endRegion, CRouteNode*& start, CRouteNode*& end);
    void JoinRouteComponents(CRouteNode* start);
    void BuildStitchPlanFromRoute();
    void JobsFromPlan();
    void FindPath(CFillRegion* from, CFillRegion* to);
    bool FindPathFrom(CFillRegion* region, CFillRegion* target);
    void AttachBranches(CFillRegion* region);
    void ClearMarks();

    void LinkOverlaps();
    void SewDecorativeSequence();
    void SewLeadOut(const CFillRegion& region);
    void KeepInside(std::vector<CPoint2D>& path) const;
    void SimplifyInside(std::vector<CPoint2D>& path) const;
    CFillRegion* RegionAt(const CPoint2D& p) const;
    std::vector<CFillRegion*> RegionChain(CFillRegion* from, CFillRegion* to) const;
    CPoint2D NearestRowPoint(const CPoint2D& p) const;

    CFillOutlineSet* m_set;
    CGeneratorContext* m_context;
    std::unique_ptr<CRegionStitcher> m_stitcher;
    double m_topRowY = 0.0;
    double m_bottomRowY = 0.0;
    double m_halfSpacing = 0.0;
    double m_step = 0.0;
    int m_firstRegionSwitch = 0;
    int m_leadInSwitch = 0;
    CPoint2D m_leadInPoint;
    CPoint2D m_leadOutPoint;
    int m_kind = 0;
    int m_underlayCode = 0;
    double m_underlayMargin = -1.0;
    double m_underlaySpacing = -1.0;
    double m_underlayStitchLength = -1.0;
    int m_decorative = 0;
    int m_startAtBottom = 0;
    int m_endAtBottom = 0;
    int m_exitOnRight = 0;
    int m_firstRow = 1;
    int m_turn = 0;
    int m_entrySide = 0;
    double m_rowWidthFactor = 1.0;
    double m_rowEndExtension = 0.0;
    CFillRegion* m_exitRegion = nullptr;
    CFillRegion* m_startRegion = nullptr;
    CPoint2D m_startPoint;
    CPoint2D m_mainStart;
    int m_fallback = 0;
    std::vector<std::unique_ptr<CFillRegion>> m_regions;
    std::vector<CFillRegion*> m_sequence;
    std::vector<StitchJob> m_jobs;
    CRouteGraph m_routeGraph;
    std::vector<StitchPlanItem> m_plan;
    /// Set when a planner over the route graph planned the regions; the first job is then joined to the start.
    bool m_routePlanned = false;
    /// Regions get corners and links while they are built, and the route over them sews the fill.
    bool m_linkedEnds = false;
    /// The fill holds parameter areas of its own: rows are sewn area by area.
    bool m_splitChildren = false;
    /// The row the last direct route step sewed, for the piece that leads to the exit.
    double m_lastRowY = 0.0;
    double m_lastRowFrom = 0.0;
    double m_lastRowTo = 0.0;
    bool m_sewedRow = false;
    int m_travelDivisor = 0;
    std::unique_ptr<CCmplxFillGraph> m_travelGraph;
};

} // namespace corvantia
