#include "fillengine/request/FillInformation.h"
#include "fillengine/result/StitchFill.h"
#include "fillengine/transform/FillEffects.h"
#include "geometry/points/VectorMath.h"
#include "geometry/transform/AffineTransformation.h"
#include "objects/core/DecorativeOutput.h"
#include "objects/core/PatternLibrary.h"
#include "objects/fills/FillOutline.h"
#include "objects/fills/FillTexts.h"
#include "objects/fills/OutlineGroup.h"
#include "objects/runs/DecorativeObjects.h"
#include "objects/runs/DecorativePattern.h"
#include "objects/runs/SequinObject.h"
#include "platform/host/Prompts.h"
#include "platform/text/StringTable.h"
#include "stitches/points/PointKinds.h"
#include "styles/DecorativeParams.h"
#include "styles/StyleDefaults.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <mutex>
#include <numbers>
#include <optional>
#include <set>
#include <utility>

namespace corvantia {

namespace {

/// Library kinds of the patterns fills repeat.
constexpr int kDecorativePatternType = 2;
constexpr int kSequinShapeType = 3;
constexpr int kSequinPatternType = 4;
constexpr int kRecalculate = 4;
constexpr double kFullPercent = 100.0;
/// How far below a whole percentage a measured period may fall and still count as it: turning the frame to the
/// fill's direction leaves its length that much short of the one laid out.
constexpr double kPercentRounding = 1e-6;
/// "None" of the auto-adjust switch: for fills it asks for offset rows.
constexpr int kOffsetRows = 2;
/// A frame turned less than this from the fill's direction is left as it is, radians.
constexpr double kAlignmentTolerance = 0.01;
/// Function codes of a sequin run in the engine's stitches: its ends, and the places between.
constexpr int kSequinRunEnd = 50;
constexpr int kSequinRunStep = 51;
constexpr int kPlainStitch = 0;
constexpr double kDefaultSequinWidth = 50.0;

/// The way along the path `way` from its start towards `to`: the start and the path's points that come before the
/// point of the path nearest `to`.
std::vector<CPoint2D> WayAlongTo(const std::vector<CPoint2D>& way, const CPoint2D& to)
{
    std::size_t before = 1;
    double nearest = std::numeric_limits<double>::max();
    for (std::size_t k = 1; k < way.size(); ++k) {
        CPoint2D foot;
        if (const double d = PointToSegmentDistance(way[k - 1], way[k], to, foot); d < nearest) {
            nearest = d;
            before = k;
        }
    }
    return {way.begin(), way.begin() + static_cast<std::ptrdiff_t>(before)};
}

/// A spacing percentage as a factor: 0 and 100 both leave the period unchanged.
double SpacingFactor(double percent)
{
    return percent == 0.0 || percent == kFullPercent ? 1.0 : percent / kFullPercent;
}

CPoint2D RotatedAbout(const CPoint2D& p, const CPoint2D& centre, double angle)
{
    const CPoint2D d = p - centre;
    return {centre.x + d.x * std::cos(angle) - d.y * std::sin(angle),
        centre.y + d.x * std::sin(angle) + d.y * std::cos(angle)};
}

/// The distance of p from the line through a and b, taken on whole coordinates.
double WholeDistanceFromLine(CPoint2D p, CPoint2D a, CPoint2D b)
{
    for (CPoint2D* q : {&p, &a, &b})
        *q = CPoint2D(std::floor(q->x + 0.5), std::floor(q->y + 0.5));
    const CPoint2D ab = b - a;
    const double length = std::hypot(ab.x, ab.y);
    if (length == 0.0)
        return std::hypot(p.x - a.x, p.y - a.y);
    return std::abs(ab.x * (p.y - a.y) - ab.y * (p.x - a.x)) / length;
}

/// Tells the user that a fill's pattern is missing and its rows are sewn as plain stitches: once for each text and
/// name while the program runs, however many fills name it and however often they are sewn. No name, no message:
/// nothing was chosen.
void TellMissingPattern(int text, const std::string& name)
{
    static std::mutex guard;
    static std::set<std::pair<int, std::string>> told;
    if (name.empty())
        return;
    {
        const std::lock_guard lock(guard);
        if (!told.emplace(text, name).second)
            return;
    }
    CurrentPrompts().Tell(FilledText(LookupText(text), name), PromptIcon::Warning);
}

/// The objects of a library pattern; none when the library lacks it.
std::optional<std::vector<std::unique_ptr<COutlines>>> LibraryObjects(const std::string& name, int type)
{
    ILibraryPattern* pattern = FindLibraryPattern(name, type);
    if (!pattern)
        return std::nullopt;
    std::vector<std::unique_ptr<COutlines>> objects;
    pattern->CopyPatternObjects(objects);
    return objects;
}

} // namespace

CDecorativePattern& COutlineGroup::DecorativePatternRecord()
{
    if (!m_pDecorativePattern)
        m_pDecorativePattern = std::make_unique<CDecorativePattern>();
    return *m_pDecorativePattern;
}

void COutlineGroup::PrepareDecorativeLevel()
{
    const int type = Style().Params.MainFill.StitchType;
    if (type != CSGFillParams::kSequin && type != CSGFillParams::kDecorative) {
        m_pRootFillOutline.reset();
        m_pCurrentFillOutline = nullptr;
        return;
    }
    const bool sequins = type == CSGFillParams::kSequin;
    CDecorativeParams& record = sequins ? *Style().GetFillSequinParams() : *Style().GetFillDecorativeParams();
    if (!(sequins ? ReloadSequinPattern(record) : ReloadDecorativePattern(record)))
        return;

    if (!record.IsPatternCurrent()) {
        record.SetPatternCurrent(true);
        LayOutPatternFrame(record, sequins);
    }
    ScalePattern(record, sequins);
    AlignPatternFrame();
    WriteBackPatternPeriods(record);
}

bool COutlineGroup::ReloadSequinPattern(CDecorativeParams& record)
{
    DecorativePatternRecord();
    // A sequin read from a file comes without its measures; the library's pattern gives them again.
    const bool measured = m_pSequin && m_pSequin->m_dPatternWidth > 0.0;
    const bool current = HoldsSequinPattern(record) && m_pSequin->m_strShapeName == record.m_strSequinShape && measured;
    if (current)
        return true;
    auto objects = LibraryObjects(record.m_strSequinPattern, kSequinPatternType);
    auto shapes = LibraryObjects(record.m_strSequinShape, kSequinShapeType);
    if (objects && shapes) {
        CreateSequinObject(*objects, *shapes, 1);
        m_pSequin->m_strPatternName = record.m_strSequinPattern;
        m_pSequin->m_strShapeName = record.m_strSequinShape;
        m_pSequin->GenerateStitches(1);
        record.SetPatternCurrent(false);
        record.m_dSpacingX = 1.0;
        record.m_dSpacingY = 1.0;
        KeepStoredPatternFrame(record, true);
    }
    // A sequin kept with the fill still serves when the library lacks its shape or pattern.
    if (HoldsSequinPattern(record))
        return true;
    if (!objects)
        TellMissingPattern(FillTextId::SequinMissing, record.m_strSequinPattern);
    if (!shapes)
        TellMissingPattern(FillTextId::SequinShapeMissing, record.m_strSequinShape);
    return false;
}

bool COutlineGroup::HoldsSequinPattern(const CDecorativeParams& record) const
{
    return m_pSequin && m_pSequin->m_strPatternName == record.m_strSequinPattern;
}

bool COutlineGroup::ReloadDecorativePattern(CDecorativeParams& record)
{
    CDecorativePattern& pattern = DecorativePatternRecord();
    if (record.m_strPattern1 != record.m_strDecorativePattern) {
        bool installed = false;
        if (auto objects = LibraryObjects(record.m_strDecorativePattern, kDecorativePatternType)) {
            pattern.CalcDecorativeSpacing(record, *objects);
            PatternObjectList reversed;
            FindLibraryPattern(record.m_strDecorativePattern, kDecorativePatternType)->CopyReversedObjects(reversed);
            InstallObjects(record.m_objects, std::move(reversed));
            record.m_strPattern1 = record.m_strDecorativePattern;
            installed = true;
        }
        record.SetPatternCurrent(false);
        record.m_dSpacingX = 1.0;
        record.m_dSpacingY = 1.0;
        if (installed)
            KeepStoredPatternFrame(record, false);
    }
    if (record.m_strPattern1 == record.m_strDecorativePattern)
        return true;
    TellMissingPattern(FillTextId::DecorativeMissing, record.m_strDecorativePattern);
    return false;
}

void COutlineGroup::KeepStoredPatternFrame(CDecorativeParams& record, bool sequins)
{
    // The frame read with the fill is that of this pattern at its stored size: laying it out again from the
    // written-back spacings would not give it back, since the row spacing was measured on whole coordinates.
    CDecorativePattern& pattern = DecorativePatternRecord();
    const std::string& name = sequins ? record.m_strSequinPattern : record.m_strDecorativePattern;
    const bool stored = m_pRootFillOutline && pattern.storedFrameName == name;
    pattern.storedFrameName.clear();
    if (!stored)
        return;
    const double sx = record.m_dTargetX / kFullPercent;
    const double sy = record.m_dTargetY / kFullPercent;
    if (!sequins) {
        CDecorativePattern::ScaleTo(record, sx, sy);
    } else {
        // The frame's periods are measured against the sequin's base spaces, as when it was laid out.
        pattern.layout.patternWidth = m_pSequin->m_dPatternWidth;
        pattern.patternHeight = m_pSequin->m_dPatternHeight;
        if (CDecorativePattern::AsksForScaling(record, sx, sy)) {
            // The sequin is taken afresh at its library size, that is at the applied factors of one.
            CAffineTransformation scaling;
            scaling.Scale(sx, sy);
            m_pSequin->Transform(scaling, 0);
            record.m_dSpacingX = sx;
            record.m_dSpacingY = sy;
        }
    }
    record.SetPatternCurrent(true);
}

void COutlineGroup::NoteStoredPatternFrame()
{
    if (!m_pRootFillOutline)
        return;
    const int type = Style().Params.MainFill.StitchType;
    if (type == CSGFillParams::kDecorative)
        DecorativePatternRecord().storedFrameName = Style().GetFillDecorativeParams()->m_strDecorativePattern;
    else if (type == CSGFillParams::kSequin)
        DecorativePatternRecord().storedFrameName = Style().GetFillSequinParams()->m_strSequinPattern;
}

void COutlineGroup::LayOutPatternFrame(const CDecorativeParams& record, bool sequins)
{
    CDecorativePattern& pattern = DecorativePatternRecord();
    // The base spaces of one repeat: the sequin's extent, or the decorative pattern's length and height.
    if (sequins) {
        pattern.layout.patternWidth = m_pSequin->m_dPatternWidth;
        pattern.patternHeight = m_pSequin->m_dPatternHeight;
    }
    const double width = pattern.layout.patternWidth;
    const double height = pattern.patternHeight;
    const double period = width * SpacingFactor(record.m_nScalePercent);
    const double rows = height * SpacingFactor(record.m_dHeightPercent);
    const bool offset = record.m_nKind != CDecorativeParams::kSequinKind || record.m_nAutoAdjust == kOffsetRows;
    double shift = 0.0;
    if (offset)
        shift = sequins ? rows / 2.0
                        : rows * std::cos(Style().Params.StitchLine.PartLineAngle * std::numbers::pi / 180.0);

    if (!m_pRootFillOutline)
        m_pRootFillOutline = std::make_unique<CCmplxFillOutline>(OutlineType::kParent);
    CCmplxFillOutline& frame = *m_pRootFillOutline;
    frame.SetSplitType(offset ? SplitKind::kPatternFrame : SplitKind::kPatternFrameB, CPoint2D(period, 0.0),
        CPoint2D(shift, rows), nullptr);
    CRect2D bounds;
    if (GetBoundingRect(bounds, 1)) {
        const CPoint2D centre(
            std::trunc((bounds.left + bounds.right) / 2.0), std::trunc((bounds.top + bounds.bottom) / 2.0));
        const CPoint2D move = centre - frame.m_CenterTilePoint.GetPoint();
        for (DigitizePoint* handle : {&frame.m_CenterTilePoint, &frame.m_XTilePoint, &frame.m_YTilePoint})
            handle->SetPoint(handle->GetPoint() + move);
    }
    CalcWireframeAt(CPoint2D(), kRecalculate);
    Style().Params.MainFill.Density = 2.0 * height;
    m_stitchParam.m_dDensity = 2.0 * height;
}

void COutlineGroup::ScalePattern(CDecorativeParams& record, bool sequins)
{
    const double sx = record.m_dTargetX / kFullPercent;
    const double sy = record.m_dTargetY / kFullPercent;
    if (!CDecorativePattern::AsksForScaling(record, sx, sy))
        return;
    const double fx = sx / record.m_dSpacingX;
    const double fy = sy / record.m_dSpacingY;
    if (sequins) {
        CAffineTransformation scaling;
        scaling.Scale(fx, fy);
        m_pSequin->Transform(scaling, 0);
        record.m_dSpacingX = sx;
        record.m_dSpacingY = sy;
    } else {
        CDecorativePattern::ScaleTo(record, sx, sy);
    }
    if (!m_pRootFillOutline)
        return;
    CCmplxFillOutline& frame = *m_pRootFillOutline;
    const CPoint2D o = frame.m_CenterTilePoint.GetPoint();
    const CPoint2D a = frame.m_XTilePoint.GetPoint() - o;
    const CPoint2D b = frame.m_YTilePoint.GetPoint() - o;
    frame.m_XTilePoint.SetPoint(o + CPoint2D(a.x * fx, a.y * fx));
    frame.m_YTilePoint.SetPoint(o + CPoint2D(b.x * fy, b.y * fy));
}

void COutlineGroup::AlignPatternFrame()
{
    if (!m_pRootFillOutline)
        return;
    std::optional<CPoint2D> direction;
    if (!m_directionPoints.empty() && !m_DirectionEnds.empty()) {
        direction = m_DirectionEnds.front().end2 - m_DirectionEnds.front().end1;
    } else if (!m_auxList.empty()) {
        const auto* line = dynamic_cast<const COutlines*>(m_auxList.front().get());
        if (line && line->m_mainPoints.size() >= 2)
            direction = line->m_mainPoints.back()->GetPoint() - line->m_mainPoints.front()->GetPoint();
    }
    if (!direction)
        return;
    CCmplxFillOutline& frame = *m_pRootFillOutline;
    const CPoint2D o = frame.m_CenterTilePoint.GetPoint();
    const CPoint2D a = frame.m_XTilePoint.GetPoint() - o;
    const CPoint2D d = *direction;
    const double lengths = std::hypot(d.x, d.y) * std::hypot(a.x, a.y);
    if (lengths == 0.0)
        return;
    double angle = std::acos(std::clamp((d.x * a.x + d.y * a.y) / lengths, -1.0, 1.0));
    if (std::abs(angle) <= kAlignmentTolerance)
        return;
    if (d.x * a.y - a.x * d.y < 0.0)
        angle = 2.0 * std::numbers::pi - angle;
    frame.m_XTilePoint.SetPoint(RotatedAbout(frame.m_XTilePoint.GetPoint(), o, -angle));
    frame.m_YTilePoint.SetPoint(RotatedAbout(frame.m_YTilePoint.GetPoint(), o, -angle));
}

void COutlineGroup::WriteBackPatternPeriods(CDecorativeParams& record)
{
    if (!m_pRootFillOutline)
        return;
    const CDecorativePattern& pattern = DecorativePatternRecord();
    const CCmplxFillOutline& frame = *m_pRootFillOutline;
    const CPoint2D o = frame.m_CenterTilePoint.GetPoint();
    const CPoint2D a = frame.m_XTilePoint.GetPoint();
    const double along = std::hypot(a.x - o.x, a.y - o.y);
    const double across = WholeDistanceFromLine(frame.m_YTilePoint.GetPoint(), o, a);
    // The record carries the base spaces that the frame is laid out from; its values are measured against them
    // when they are exchanged with the frame.
    record.m_dPatternLength = pattern.layout.patternWidth;
    record.m_dPatternHeight = pattern.patternHeight;
    const double baseAlong = pattern.layout.patternWidth * record.m_dSpacingX;
    const double baseAcross = pattern.patternHeight * record.m_dSpacingY;
    if (baseAlong > 0.0)
        record.m_nScalePercent = static_cast<int>(std::floor(along / baseAlong * kFullPercent + kPercentRounding));
    if (baseAcross > 0.0)
        record.m_dHeightPercent = across / baseAcross * kFullPercent;
    // The fill's own line parameters carry the periods: the engine lays one repeat per stitch length.
    Style().Params.MainFill.StLength = along;
    Style().Params.MainFill.Density = 2.0 * across;
}

void COutlineGroup::AddDecorativeInput(CSGFillInformation& request, CSGFillEffects& effects)
{
    CSGFillParams& fill = Style().Params.MainFill;
    const CCmplxFillOutline* frame = m_pRootFillOutline.get();
    // The pattern frame is kept where the fill outlines were digitised; the fill is laid out where it is sewn.
    const CAffineTransformation* placement = GetTransformation();
    const auto placed = [placement](const DigitizePoint& point) { return PlacedPoint(placement, point.GetPoint()); };
    if (fill.StitchType == CSGFillParams::kSequin) {
        const CDecorativeParams& record = *Style().GetFillSequinParams();
        if (HoldsSequinPattern(record) && frame) {
            const CPoint2D c = placed(frame->m_CenterTilePoint);
            effects.SetLevel(c.x, c.y);
        }
        fill.DecorativeStitchMode = record.m_nSubType;
        return;
    }
    if (fill.StitchType != CSGFillParams::kDecorative)
        return;
    const CDecorativeParams& record = *Style().GetFillDecorativeParams();
    if (record.m_strPattern1 != record.m_strDecorativePattern)
        return;
    double angle = std::numbers::pi / 2.0;
    if (frame) {
        const CPoint2D c = placed(frame->m_CenterTilePoint);
        effects.SetLevel(c.x, c.y);
        const CPoint2D a = placed(frame->m_XTilePoint) - c;
        const CPoint2D b = placed(frame->m_YTilePoint) - c;
        const double lengths = std::hypot(a.x, a.y) * std::hypot(b.x, b.y);
        if (lengths > 0.0)
            angle = std::acos(std::clamp((a.x * b.x + a.y * b.y) / lengths, -1.0, 1.0));
    }
    // The reversed objects, when the pattern has them, are a second pattern for the rows sewn the other way.
    for (const CDecorativeParams::PatternObjects* objects : {&record.m_pattern, &record.m_objects}) {
        if (objects == &record.m_objects && objects->empty())
            break;
        request.BeginAddDecorative(angle);
        for (COutlines* object : OutlinesOf(*objects)) {
            object->GenerateStitches(1);
            for (const CExpandedPoint& stitch : object->Stitches())
                request.AddStitch(stitch.GetX2D(), stitch.GetY2D(), stitch.GetFunctionCode());
        }
        request.EndAddDecorative();
    }
    fill.DecorativeStitchMode = record.m_nSubType;
}

std::size_t COutlineGroup::TakeSequinRun(const CStitchFill& fill, std::size_t start, int count)
{
    // The run's points: its ends and the places between, laid out as sequins instead of being sewn.
    double x = 0.0;
    double y = 0.0;
    int code = 0;
    fill.GetStitch(static_cast<int>(start), x, y, code);
    DigitizePtArray points;
    points.emplace_back(CPoint2D(x, y), PointKind::Corner);
    std::size_t j = start + 1;
    for (; j < static_cast<std::size_t>(count); ++j) {
        fill.GetStitch(static_cast<int>(j), x, y, code);
        const bool goesOn = code == kSequinRunStep && j + 1 < static_cast<std::size_t>(count);
        points.emplace_back(CPoint2D(x, y), goesOn ? PointKind::Curve : PointKind::Corner);
        if (!goesOn)
            break;
    }
    const double spacing = m_pSequin ? m_pSequin->m_dPatternWidth : kDefaultSequinWidth;
    BuildDecorativeObjects(*this, points, *Style().GetFillSequinParams(), spacing);
    return j;
}

void COutlineGroup::LeadIntoSequinRun(const CStitchFill& fill, std::size_t start, std::size_t end, std::size_t base)
{
    // The sequins of a run begin where their pattern fits, which may lie along the run from its start, and a run
    // too short for one lays none. The fill begins at the run's start, its entry, and is sewn along the run from
    // there to its first stitch, or the whole run where it laid nothing.
    std::vector<CPoint2D> run;
    const std::size_t last = std::min(end, static_cast<std::size_t>(fill.NumberOfStitches()) - 1);
    for (std::size_t k = start; k <= last; ++k) {
        double x = 0.0;
        double y = 0.0;
        int code = 0;
        fill.GetStitch(static_cast<int>(k), x, y, code);
        if (run.empty() || run.back() != CPoint2D(x, y))
            run.emplace_back(x, y);
    }
    const bool laidNothing = m_stitches.size() <= base;
    if (!laidNothing && run.front() == m_stitches[base].GetPoint2D())
        return;
    const std::vector<CPoint2D> lead = laidNothing ? run : WayAlongTo(run, m_stitches[base].GetPoint2D());
    std::vector<CExpandedPoint> stitches;
    for (const CPoint2D& p : lead)
        stitches.emplace_back(kPlainStitch, p, 0);
    m_stitches.insert(m_stitches.begin() + static_cast<std::ptrdiff_t>(base), stitches.begin(), stitches.end());
    // The decorations keep the fill's stitches in the order they are sewn, and nothing was sewn before this run:
    // the lead is held first.
    if (CDecorativeObjects* holder = CreateDecorativeObjects(*this)) {
        for (const CPoint2D& p : lead)
            holder->m_path.emplace_back(p, PointKind::Corner);
        std::rotate(m_DecorativeObjects.begin(), m_DecorativeObjects.end() - 1, m_DecorativeObjects.end());
    }
}

bool COutlineGroup::IsSequinRunStart(int code) const
{
    return code == kSequinRunEnd && m_SequinRunState == 0;
}

} // namespace corvantia
