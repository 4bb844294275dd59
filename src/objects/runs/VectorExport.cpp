#include "generator/params/ObjectTypeCodes.h"
#include "geometry/transform/AffineTransformation.h"
#include "objects/core/OutlineDrawParams.h"
#include "objects/runs/Manual.h"
#include "objects/runs/Walk.h"
#include "objects/vectors/OutlinePath.h"
#include "objects/vectors/VectorLine.h"
#include "stitches/points/PointKinds.h"

namespace corvantia {

namespace {

constexpr int kRecalculate = 4;
constexpr double kExportPenWidth = 1.0;

/// A vector line drawn in the colour of the drawing pass (when there is one), without a fill.
std::unique_ptr<CVectorLine> NewExportLine(const COutlines& source, const COutlineDrawParams* params)
{
    auto line = std::make_unique<CVectorLine>();
    line->SetFillColor(CVectorObject::kNoColor);
    if (params)
        line->SetLineColor(static_cast<int>(params->GetColor()));
    line->SetLineWidth(kExportPenWidth);
    // The line keeps the thread colour of the source as its own, drawn in the colour of the pass.
    const CColorInfo colour = source.GetColorInfoCopy();
    line->COutlines::SetColorInfo(&colour, 0);
    return line;
}

void CopyStitchesAsPoints(const StitchArray& stitches, CVectorLine& line)
{
    for (const CExpandedPoint& stitch : stitches)
        line.MainPoints().Append(stitch.GetPoint2D(), PointKind::Corner);
}

/// Copies of the path points with their kinds and curve handles.
void CopyPathPoints(COutlines& source, CVectorLine& line)
{
    for (DigitizePoint* point : source.MainPoints()) {
        DigitizePoint* copy = line.MainPoints().Append(point->GetPoint(), point->GetType());
        DigitizePoint* in = nullptr;
        DigitizePoint* out = nullptr;
        if (source.FindAttachedAtPoint(point, &in, &out) && (in || out))
            line.AttachAtPoint(copy, in, out);
    }
}

/// The object's thread colour goes first to a receiver of path elements.
void SendColorGroup(const COutlines& object, const OutlinePathTarget& target)
{
    if (!target.elements)
        return;
    const CColorInfo colour = object.GetColorInfoCopy();
    target.elements(PathElement::kColorGroup, &colour);
}

/// A line in the thread's colour, one unit wide, without a fill.
OutlinePathStyle ThreadLine(const COutlines& object)
{
    OutlinePathStyle style;
    style.penColor = static_cast<int>(object.GetColorInfoCopy().m_nColor);
    style.penWidth = kExportPenWidth;
    return style;
}

} // namespace

bool CWalk::WriteOutlinePath(const OutlinePathTarget& target)
{
    if (m_stitchParam.m_nStitchKind == WalkKind::kJump)
        return false;
    SendColorGroup(*this, target);
    OutlinePathTarget own = target;
    own.object = this;
    own.splitIndex = -1;
    if (const CAffineTransformation* placement = GetTransformation())
        own.transformation = placement;
    return corvantia::WriteOutlinePath(m_mainPoints, ThreadLine(*this), own);
}

bool CManual::WriteOutlinePath(const OutlinePathTarget& target)
{
    SendColorGroup(*this, target);
    OutlinePathTarget own = target;
    own.object = this;
    own.splitIndex = -1;
    if (const CAffineTransformation* placement = GetTransformation())
        own.transformation = placement;
    if (m_mainPoints.size() == 1) {
        // A single point is written as a line onto itself.
        DigitizePoint* twin = m_mainPoints.Append(m_mainPoints.front()->GetPoint(), PointKind::Corner);
        const bool written = corvantia::WriteOutlinePath(m_mainPoints, ThreadLine(*this), own);
        m_mainPoints.Remove(twin);
        return written;
    }
    int marks = 0;
    ClosePointList(true, &marks, true);
    const bool written = corvantia::WriteOutlinePath(m_mainPoints, ThreadLine(*this), own);
    ClosePointList(false, &marks, true);
    return written;
}

int CWalk::ConvertToStitchList(const COutlineDrawParams* params, std::vector<std::unique_ptr<COutlines>>& list)
{
    if (m_stitchParam.m_nStitchKind == WalkKind::kJump)
        return 0;
    std::unique_ptr<CVectorLine> line = NewExportLine(*this, params);
    line->m_outlineParams.m_nFlag = IsClosed();
    if (m_stitchParam.m_nStitchKind == WalkKind::kDecorative)
        CopyStitchesAsPoints(m_stitches, *line);
    else
        CopyPathPoints(*this, *line);
    line->CalcWireframeAt(CPoint2D(), kRecalculate);
    list.push_back(std::move(line));
    return 1;
}

int CManual::ConvertToStitchList(const COutlineDrawParams* params, std::vector<std::unique_ptr<COutlines>>& list)
{
    std::unique_ptr<CVectorLine> line = NewExportLine(*this, params);
    if (m_stitchParam.m_nStitchKind == kPatternStitchType)
        CopyStitchesAsPoints(m_stitches, *line);
    else
        CopyPathPoints(*this, *line);
    // The line stands where the object is shown.
    if (const CAffineTransformation* placement = GetTransformation())
        line->Transform(*placement, 0);
    line->CalcWireframeAt(CPoint2D(), kRecalculate);
    list.push_back(std::move(line));
    return 1;
}

} // namespace corvantia
