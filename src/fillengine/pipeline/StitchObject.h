#pragma once

#include <array>
#include <memory>
#include <vector>

namespace corvantia {

class CCustomDensDirectionTrans;
class CFillGraph;
class COutlineRegion;
class CScanOutlines;
class CSGFillEffects;
class CSGFillInformation;
class CStitchFill;
class CSegmentRegionList;
struct CColumnRet;

/// The engine's working record for one fill object: its outline after the effect chain (the wireframe) and the
/// graphs of its three layers, first underlay, second underlay and top stitching.
class CStitchObject {
public:
    CStitchObject();
    ~CStitchObject();
    CStitchObject(const CStitchObject&) = delete;
    CStitchObject& operator=(const CStitchObject&) = delete;

    /// Takes the counter's value as the object's number, maps the region's rings into fill space and advances it.
    void BuildWireframe(COutlineRegion& region, CSGFillEffects* effects, CSGFillInformation* request, int& counter);
    /// Maps the rings of a region that no direction chords cut into strips into fill space, as BuildWireframe does
    /// for it, without numbering the object: its number, which the wireframe does not depend on, is given after.
    void BuildPlainWireframe(COutlineRegion& region, CSGFillEffects* effects, CSGFillInformation* request);
    /// Takes the counter's value as the number of an object whose wireframe was built plain and advances it by
    /// one, as BuildWireframe does for such an object.
    void TakeNumber(int& counter);
    /// (Re)creates the three graphs from the wireframe.
    void BuildGraphs(COutlineRegion& region, CSGFillInformation* request, CSGFillEffects* effects);
    /// Lets every graph of the object map its points back to design space through `effects`.
    void MapGraphsThrough(CSGFillEffects* effects);
    /// Stitches this object alone, layer after layer, each starting where the one before ended: its underlays
    /// back to where they began, then the top layer to the exit, with its rows spread by the region's custom
    /// density when it has one. With the request's underlay-only switch set the top layer is left out.
    void StitchSingle(CStitchFill* output, CSGFillInformation* request, CSGFillEffects* effects,
        const CCustomDensDirectionTrans* customDensity = nullptr);

    /// Appends the object's outline as pairs of side chains: the columns of its segment regions, or each ring
    /// cut at its lowest and highest row into two arcs that run the same way.
    void ConvertToColumn(
        COutlineRegion& region, std::vector<std::unique_ptr<CColumnRet>>& out, CSGFillEffects* effects) const;

    /// Prepares an underlay layer (0 first, 1 second) for stitching: its stitch line is made while the request
    /// names that underlay, and a fill underlay built on an outline or edge-fill strip that was already held
    /// in keeps its rows' full length.
    void PrepareUnderlay(int layer, CStitchFill* output, CSGFillInformation* request, CSGFillEffects* effects);
    /// Prepares the top layer for stitching: its rows spread by the region's custom density, or laid at an edge
    /// fill's own spacing, round a closed strip as one climbing row.
    void PrepareTopLayer(CStitchFill* output, CSGFillInformation* request, CSGFillEffects* effects,
        const CCustomDensDirectionTrans* customDensity);

    CFillGraph* TopGraph() const { return m_topGraph.get(); }
    CFillGraph* FirstUnderlayGraph() const { return m_underlay1Graph.get(); }
    CFillGraph* SecondUnderlayGraph() const { return m_underlay2Graph.get(); }
    /// The graph of underlay layer 0 (first) or 1 (second); null when the object has none.
    CFillGraph* UnderlayGraph(int layer) const { return layer == 0 ? FirstUnderlayGraph() : SecondUnderlayGraph(); }
    int Number() const { return m_number; }
    /// The segment regions of a fill whose rows follow several direction lines; null otherwise.
    CSegmentRegionList* SegmentRegions() const { return m_segments.get(); }
    /// Bit 0: the first underlay was built on the plain path, from the wireframe without custom density.
    int Flags() const { return m_flags; }

private:
    /// What an underlay layer is built from: the request's underlay it names, and for a fill underlay the border
    /// mode and travel length its graph takes (an edge walk sewn with it raises the mode by one and lends its
    /// stitch length).
    struct UnderlayBuild {
        int selector = 0;
        int borderMode = 0;
        double travel = 0.0;
    };

    void BuildTopGraph(COutlineRegion& region, CSGFillInformation* request, CSGFillEffects* effects);
    /// The top layer's graph laid from the wireframe with the request's fill as it stands.
    std::unique_ptr<CFillGraph> BuildPlainTopGraph(
        COutlineRegion& region, CSGFillInformation* request, CSGFillEffects* effects) const;
    /// The underlays of the request: a fill underlay with an edge walk is one graph sewn in two passes.
    void BuildUnderlayGraphs(CSGFillInformation* request, CSGFillEffects* effects);
    std::unique_ptr<CFillGraph> BuildUnderlay(
        int layer, const UnderlayBuild& build, CSGFillInformation* request, CSGFillEffects* effects);
    void BuildSegmentTopGraph(CSGFillInformation* request, CSGFillEffects* effects);
    /// An underlay over the strips of the segment regions; the graph is built but not yet tagged.
    void BuildSegmentUnderlay(int layer, CFillGraph& graph, CSGFillInformation* request, CSGFillEffects* effects);
    /// Cuts a region crossed by direction chords into segment regions and writes their strips; false when the
    /// region has no chords or they cut no region.
    bool BuildSegmentRegions(
        COutlineRegion& region, CSGFillEffects* effects, CSGFillInformation* request, int& counter);

    std::unique_ptr<CSegmentRegionList> m_segments;
    std::unique_ptr<CScanOutlines> m_wireframe;
    std::unique_ptr<CScanOutlines> m_plainWireframe; ///< without custom density, for underlays
    /// The rings of an object cut into strips between direction lines, in the lines' level frame: for a fill
    /// underlay that keeps to an angle of its own.
    std::unique_ptr<CScanOutlines> m_ownAngleWireframe;
    std::array<std::unique_ptr<CScanOutlines>, 2> m_turnedWireframes; ///< of fill underlays at an angle
    std::array<int, 2> m_underlaySelectors{0, 1}; ///< the request's underlay that each layer sews
    std::array<bool, 2> m_heldIn{}; ///< the layer's fill underlay was built on an outline or strip held in
    std::unique_ptr<CFillGraph> m_underlay1Graph;
    std::unique_ptr<CFillGraph> m_underlay2Graph;
    std::unique_ptr<CFillGraph> m_topGraph;
    int m_flags = 0;
    int m_number = 0;
};

} // namespace corvantia
