#pragma once

#include <memory>

namespace corvantia {

class CSGTransformation;
class CDirectionLines;
class CSGCustDensParams;

/// The ordered chain of mappings of one fill. Design points pass through it from first to last
/// (CalcWireframe), stitches from last to first (CalcStitch). The chain never owns its transformations:
/// whoever pushes one deletes it after the fill.
///
/// A handle: a copy shares the chain's state with the original.
class CSGFillEffects {
public:
    /// What the chain holds; the region engine reads it directly.
    struct State;

    CSGFillEffects();
    CSGFillEffects(const CSGFillEffects&) = default;
    CSGFillEffects& operator=(const CSGFillEffects&) = default;
    ~CSGFillEffects();

    /// A chain of its own with this one's transformations, custom density, level and selected segment, for work
    /// done apart from it, as on another thread: what the work pushes or pops leaves this one as it is. The two
    /// share the transformations themselves.
    CSGFillEffects Isolated() const;
    /// Whether mapping through the chain changes none of its transformations.
    bool MapsWithoutChange() const;

    virtual void PushTransformation(CSGTransformation* t);
    virtual CSGTransformation* PopTransformation();
    virtual void PushTransformationToFront(CSGTransformation* t);
    virtual CSGTransformation* PopTransformationFromFront();
    virtual void CalcWireframe(double& x, double& y);
    virtual void CalcStitch(double& x, double& y);

    /// Maps through every transformation ahead of the first multi-direction one; false on an empty chain.
    bool CalcWireframeBeforeMultiDirection(double& x, double& y);
    /// Maps through the transformations that follow a multi-direction one; answers whether there was one.
    bool CalcWireframeAfterMultiDirection(double& x, double& y);
    bool HasEffectsBeforeDirection() const;
    bool IsCurvedStitching() const;
    CDirectionLines* GetDirection() const;
    CSGTransformation* GetMultiDirection() const;
    /// Hands t to the multi-direction lines as their current segment mapping, when the chain has such lines.
    void SetMultiDirectionTrans(CSGTransformation* t);
    void SetLevel(double x, double y);
    void GetLevel(double& x, double& y) const;
    void SetCustDensityParams(CSGCustDensParams* params);
    /// The held custom density, or null while it has no curve.
    CSGCustDensParams* GetCustDensityParams() const;
    /// Levels the direction lines: their first line's angle after the effects ahead of them, and the
    /// chain's level point mapped up to and including them.
    void CalcLevel();

    int NumberOfTransformations() const;
    CSGTransformation* GetTransformation(int index) const;

    /// The fill-graph segment whose mapping the engine last set into the multi-direction lines; -2 for none.
    int currentSegmentIndex = -2;

private:
    std::shared_ptr<State> m_state;
};

} // namespace corvantia
