#pragma once

#include "platform/graphics/ColorRef.h"

namespace corvantia {

class CColorInfo;

/// Receives the outline paths of design objects for a vector drawing: groups for designs and thread colours,
/// and paths of moves, lines and cubics that are stroked or filled. Design objects export themselves to it
/// through `COutlines::CollectMachineFunctions`.
class CVectorExporter {
public:
    /// Modes of SetColorGroup.
    static constexpr int kNoColorGroup = 0;
    static constexpr int kThreadColorGroup = 1;
    /// A colour change: the next stitch object starts another colour group.
    static constexpr int kColorChangeGroup = 2;

    virtual ~CVectorExporter() = default;

    virtual void BeginGroup(const void* tag) = 0;
    virtual void MoveTo(double x, double y) = 0;
    virtual void LineTo(double x, double y) = 0;
    /// A cubic from the current point through two control points to the end point.
    virtual void CurveTo(double x1, double y1, double x2, double y2, double x3, double y3) = 0;
    virtual void ClosePath() = 0;
    virtual void EndGroup() = 0;
    /// Paints the path: filled (by the even-odd or the non-zero rule) or stroked.
    virtual void EndPath(int filled, int evenOdd) = 0;
    virtual void SetColorInfo(const CColorInfo& info) = 0;
    virtual void SetLineWidth(double width) = 0;
    virtual void SetFillColor(ColorRef colour) = 0;
    virtual void SetLineColor(ColorRef colour) = 0;
    /// Groups what follows by thread colour: a mode of the constants above, with the thread when there is one.
    virtual void SetColorGroup(int mode, const CColorInfo* info) = 0;
    virtual void CloseAllGroups() = 0;
};

} // namespace corvantia
