#pragma once

#include "fillengine/params/StitchParams.h"
#include "geometry/points/Point2D.h"

#include <memory>
#include <vector>

namespace corvantia {

class CIslandOutline;

/// The request that travels with a fill through the engine: the fill's parameters (which the engine may change:
/// automatic presets, the object's median width), entry and exit, decorative patterns and the split regions.
/// A handle: copies share the request.
class CSGFillInformation {
public:
    /// The angle of a decorative pattern until one is added: a quarter turn's half.
    static constexpr double kDefaultDecAngle = 0.785398163397448279;

    struct State {
        State();
        State(const State&);
        ~State();
        CSGStitchParams params;
        CPoint2D entryPoint;
        CPoint2D exitPoint;
        int genUnderlay = -1;
        std::shared_ptr<CIslandOutline> splitRoot; ///< the whole fill; made with the first split
        CIslandOutline* currentSplit = nullptr;
        double decAngle = kDefaultDecAngle;
        std::vector<std::vector<CPoint2D>> decStitches;
        std::vector<std::vector<int>> decFlags;
    };

    CSGFillInformation();
    CSGFillInformation(const CSGFillInformation&) = default;
    CSGFillInformation& operator=(const CSGFillInformation&) = default;
    ~CSGFillInformation();

    /// A request of its own holding what this one holds, for work done apart from it, as on another thread: what
    /// the work changes in it leaves this one as it is. The two share the splits, which neither may change then.
    CSGFillInformation Isolated() const;

    void InitializeFillParams(const CSGStitchParams* params);
    CSGStitchParams* GetStitchParams() const { return &m_state->params; }
    CSGFillParams* GetFillParams() const { return &m_state->params.MainFill; }
    CSGFilterParams* GetFilterParams() const { return &m_state->params.StitchFilter; }
    CSGPullCompParams* GetPullCompParams() const { return &m_state->params.PullCompensation; }
    void SetGenUnderlay(int value) { m_state->genUnderlay = value; }
    int GetGenUnderlay() const { return m_state->genUnderlay; }

    void SetEntryPoint(double x, double y);
    void SetExitPoint(double x, double y);
    void GetEntryPoint(double& x, double& y) const;
    void GetExitPoint(double& x, double& y) const;

    /// The which-th active underlay, primary counted first; null when there is none.
    CSGUnderlayParams* GetUnderlay(int which) const;
    /// 0 for decorative and sequin fills, else the number of active underlays.
    int HasUnderlay() const;
    /// Chooses the automatic fill and underlays for an object of the given median width. Returns 0.
    int CalcAutoStitchType(double width);
    /// Whether CalcAutoStitchType may change the fill or its underlays; otherwise it leaves the request as it is.
    bool ChoosesByWidth() const;

    void BeginAddDecorative(double angle);
    /// Throws std::invalid_argument when no pattern was begun.
    void AddStitch(double x, double y, int flag);
    void EndAddDecorative() { }
    int GetNumDecStitches(int pattern) const;
    void GetDecStitch(int pattern, int stitch, double& x, double& y, int& flag) const;
    /// 0 without patterns; otherwise the pattern's bounding box and 1.
    int GetDecRect(int pattern, double& minX, double& maxY, double& maxX, double& minY) const;
    double GetDecAngle() const { return m_state->decAngle; }
    int GetNumDecPatterns() const { return static_cast<int>(m_state->decStitches.size()); }

    /// Splits are described depth first: begin, settings, outlines (boundary first, then holes), nested splits, end.
    void BeginSplit(int kind, int mode);
    void SetSplitFillParams(const CSGStitchLineParams* params);
    void SetSplitTiled(int tiled, double ax, double ay, double bx, double by);
    void BeginSplitOutline();
    void AddSplitPoint(double x, double y);
    void EndSplitOutline();
    void EndSplit();
    int HasSplits() const { return m_state->splitRoot != nullptr; }
    CIslandOutline* GetSplitRoot() const { return m_state->splitRoot.get(); }

    State& GetState() const { return *m_state; }

private:
    CIslandOutline& CurrentSplit() const;
    std::shared_ptr<State> m_state;
};

} // namespace corvantia
